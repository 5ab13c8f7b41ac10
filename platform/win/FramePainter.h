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

class TFramePainter {
 public:
  virtual ~TFramePainter() = default;
  // The outer border from the window edge inwards by Layout.BorderWidth.
  virtual void DrawBorder(HDC ADC, const TFrameLayout& ALayout, const TFrameState& AState);
  // The title bar background and text; the buttons are drawn by DrawCaptionButton afterwards.
  virtual void DrawCaption(HDC ADC, const TFrameLayout& ALayout, const TFrameState& AState);
  virtual void DrawCaptionButton(HDC ADC, const RECT& ARect, TFrameButton AButton,
                                 TFrameButtonState AButtonState, const TFrameState& AState);
  virtual void DrawMenuBar(HDC ADC, const RECT& ARect, const TFrameState& AState);
  virtual void DrawClientEdge(HDC ADC, const TFrameLayout& ALayout, const TFrameState& AState);
  virtual void DrawScrollBar(HDC ADC, const TScrollBarPaint& ABar, const TFrameState& AState);
  virtual void DrawSizeBox(HDC ADC, const RECT& ARect, const TFrameState& AState);
};

// The painter in use; never nil.
TFramePainter* GetFramePainter();
// Installs APainter (not owned; it must outlive its use); nil restores the default.
void SetFramePainter(TFramePainter* APainter);
