// The painter DefWindowProc draws non-client frames and window scroll bars with: a plain default
// that the style services of the graphics layer replace. The window system lays the frame out
// (the same rectangles answer WM_NCHITTEST); the painter only draws the parts it is given.
#pragma once

#include "win/WinTypes.h"

enum TFrameButton { fbClose, fbMaximize, fbRestore, fbMinimize, fbHelp };
enum TFrameButtonState { fbsNormal, fbsHot, fbsPushed, fbsDisabled };

// The kinds of outer border, thickest last.
enum TFrameBorder { fbrNone, fbrThin, fbrDialog, fbrSizing };

// One frame, in the coordinates of the window's own rectangle (0, 0 at its top-left corner). An
// empty rectangle means the part is absent.
struct TFrameLayout {
  RECT Window;  // the whole window
  TFrameBorder Border = fbrNone;
  int BorderWidth = 0;  // of the outer border on each side
  RECT Caption;         // title bar, buttons included
  bool ToolCaption = false;
  RECT SysIcon;  // the system menu's icon at the left of the caption
  RECT CloseButton;
  RECT MaxButton;  // maximise or restore
  RECT MinButton;
  RECT HelpButton;
  RECT MenuBar;
  RECT EdgeOuter;     // the outer rectangle of the client edge
  int EdgeWidth = 0;  // 2 for WS_EX_CLIENTEDGE, 1 for WS_EX_STATICEDGE
  RECT VScroll;
  RECT HScroll;
  RECT SizeBox;  // the corner between two scroll bars
  RECT Client;
};

// What a painter needs to draw a frame besides its layout.
struct TFrameState {
  HWND Wnd = nullptr;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  bool Active = false;     // WM_NCACTIVATE state
  bool Maximized = false;  // the max button shows "restore"
  String Text;
  HICON SmallIcon = nullptr;
  // The button under the pressed mouse while a caption button is tracked.
  int PushedButton = -1;  // a TFrameButton value or -1
};

// One scroll bar, in the same window coordinates.
struct TScrollBarPaint {
  bool Vertical = true;
  RECT Bar;
  RECT Arrow1;  // up or left
  RECT Arrow2;  // down or right
  RECT Thumb;   // empty when the bar cannot scroll
  bool Enabled = true;
  bool Arrow1Disabled = false;
  bool Arrow2Disabled = false;
  // The part held down while the bar is tracked: HTSCROLL parts as SB_LINEUP (arrow 1),
  // SB_LINEDOWN (arrow 2), SB_PAGEUP, SB_PAGEDOWN, SB_THUMBTRACK, or -1.
  int PressedPart = -1;
};

// The look of one menu entry, as flags.
enum TMenuItemLook : unsigned {
  milChecked = 0x001,    // MFS_CHECKED
  milRadio = 0x002,      // MFT_RADIOCHECK: a bullet instead of a tick
  milDisabled = 0x004,   // MFS_GRAYED
  milDefault = 0x008,    // MFS_DEFAULT (the bold font is selected already)
  milSelected = 0x010,   // the highlighted entry (MFS_HILITE)
  milHot = 0x020,        // a bar entry under the mouse while no menu runs
  milOpen = 0x040,       // a bar entry whose drop-down shows, or that the mouse holds down
  milSubMenu = 0x080,    // a popup entry that opens a submenu
  milSeparator = 0x100,  // a popup menu's separator
};

// One entry of a menu bar or of a popup menu, in the coordinates of the context. The menu font
// (bold for the default entry) is selected; the window system lays the entries out.
struct TMenuItemPaint {
  RECT Item;
  String Text;      // the text before the tab, with its & prefix
  String ShortCut;  // the text after the tab
  unsigned Look = 0;
  int Gutter = 0;            // popup entries: the width of the column for check marks and bitmaps
  int TextX = 0;             // popup entries: where the text starts
  int ShortCutX = 0;         // popup entries: where the shortcut column starts
  HBITMAP Bitmap = nullptr;  // the entry's bitmap (drawn in the gutter of popup entries)
  HBITMAP CheckBitmap = nullptr;  // the entry's own check-mark bitmap for its state, if any
};

class TFramePainter {
 public:
  virtual ~TFramePainter() = default;
  // The outer border from the window edge inwards by Layout.BorderWidth.
  virtual void DrawBorder(HDC ADC, const TFrameLayout& ALayout, const TFrameState& AState);
  // The title bar background and text; the buttons are drawn by DrawCaptionButton afterwards.
  virtual void DrawCaption(HDC ADC, const TFrameLayout& ALayout, const TFrameState& AState);
  virtual void DrawCaptionButton(HDC ADC, const RECT& ARect, TFrameButton AButton,
                                 TFrameButtonState AButtonState, const TFrameState& AState);
  // The menu bar's background (all its rows); DrawMenuBarItem then draws each entry.
  virtual void DrawMenuBar(HDC ADC, const RECT& ARect, const TFrameState& AState);
  virtual void DrawMenuBarItem(HDC ADC, const TMenuItemPaint& AItem, const TFrameState& AState);
  // A popup menu window: its background and border (AWindow is the whole window), then each
  // entry that is not owner-drawn.
  virtual void DrawMenuPopup(HDC ADC, const RECT& AWindow);
  virtual void DrawMenuItem(HDC ADC, const TMenuItemPaint& AItem);
  virtual void DrawClientEdge(HDC ADC, const TFrameLayout& ALayout, const TFrameState& AState);
  virtual void DrawScrollBar(HDC ADC, const TScrollBarPaint& ABar, const TFrameState& AState);
  virtual void DrawSizeBox(HDC ADC, const RECT& ARect, const TFrameState& AState);
};

// The painter in use; never nil.
TFramePainter* GetFramePainter();
// Installs APainter (not owned; it must outlive its use); nil restores the default.
void SetFramePainter(TFramePainter* APainter);
