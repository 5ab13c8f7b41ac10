//
//  W A R N I N G
//  -------------
//
// This file is not part of the window system's API. It exists for the convenience of the
// window system's own units (and its back ends in platform/win/headless and platform/win/qt).
// It may change from version to version without notice, or even be removed.
//
// The internals the window system's units share, sectioned by the unit that defines them.
#pragma once

#include <functional>

#include "win/FramePainter.h"
#include "win/WinDriver.h"
#include "win/Windows.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

// [SECTION] Region.cpp ----------------------------------------------------------------------------

// A set of pixels as y-x banded rectangles: bands of equal top and bottom, sorted from the top,
// rectangles in a band sorted from the left, never touching; vertically adjacent bands with the
// same rectangles are merged. Equal regions therefore have equal rectangle lists.
class TRgnData {
 public:
  TRgnData() = default;
  explicit TRgnData(const RECT& ARect);
  // The union of any rectangles (empty ones are skipped).
  static TRgnData FromRects(const std::vector<RECT>& ARects);

  bool IsEmpty() const { return FRects.empty(); }
  const RECT& Bounds() const { return FBounds; }
  const std::vector<RECT>& Rects() const { return FRects; }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  bool Contains(int AX, int AY) const;
  bool Intersects(const RECT& ARect) const;
  bool IsRect() const { return FRects.size() == 1; }

  void Clear();
  void SetRect(const RECT& ARect);
  void Offset(int ADX, int ADY);
  // RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF.
  TRgnData Combine(const TRgnData& AOther, int AMode) const;
  void Union(const TRgnData& AOther) { *this = Combine(AOther, RGN_OR); }
  void Intersect(const TRgnData& AOther) { *this = Combine(AOther, RGN_AND); }
  void Subtract(const TRgnData& AOther) { *this = Combine(AOther, RGN_DIFF); }
  void Union(const RECT& ARect);
  void Intersect(const RECT& ARect);
  void Subtract(const RECT& ARect) { Subtract(TRgnData(ARect)); }
  // The part inside a rectangle, without copying the rest first.
  TRgnData Clipped(const RECT& ARect) const;

  friend bool operator==(const TRgnData& A, const TRgnData& B) { return A.FRects == B.FRects; }

 private:
  friend struct TRgnBuilder;
  void UpdateBounds();
  std::vector<RECT> FRects;
  RECT FBounds;
};

RECT RectIntersection(const RECT& A, const RECT& B);
RECT RectUnion(const RECT& A, const RECT& B);  // empty rectangles are ignored
inline bool RectEmpty(const RECT& A) { return A.right <= A.left || A.bottom <= A.top; }
inline RECT RectOffset(RECT A, int ADX, int ADY) {
  A.left += ADX;
  A.right += ADX;
  A.top += ADY;
  A.bottom += ADY;
  return A;
}
inline bool RectContains(const RECT& A, POINT P) {
  return P.x >= A.left && P.x < A.right && P.y >= A.top && P.y < A.bottom;
}

// The region behind an HRGN (nil for other handles).
TRgnData* RgnData(HRGN ARgn);
HRGN RgnCreate(const TRgnData& AData);

// [SECTION] Window.cpp ----------------------------------------------------------------------------

struct TWndClass {
  String Name;
  ATOM Atom = 0;
  UINT Style = 0;
  WNDPROC Proc = nullptr;
  int ClsExtra = 0;
  int WndExtra = 0;
  HINSTANCE Instance = nullptr;
  HICON Icon = nullptr;
  HICON IconSm = nullptr;
  HCURSOR Cursor = nullptr;
  HBRUSH Background = nullptr;
  String MenuName;
  std::vector<BYTE> Extra;
  int Windows = 0;  // windows alive of this class
  bool System = false;
};

// A top-level window's picture. Pixels are 0xFFRRGGBB, row after row from the top.
struct TSurface {
  std::vector<uint32_t> Pixels;
  int Width = 0;
  int Height = 0;
  RECT Dirty;  // drawn since the last presentation (window coordinates); empty when nothing
  void Resize(int AWidth, int AHeight);
  void MarkDirty(const RECT& ARect);
};

struct TScrollBarState {
  int Min = 0;
  int Max = 100;
  int Page = 0;
  int Pos = 0;
  int TrackPos = 0;
  UINT DisabledArrows = 0;  // ESB_DISABLE_* bits
  bool Tracking = false;
  int PressedPart = -1;
};

struct TWnd {
  HWND Handle = nullptr;
  TWndClass* Class = nullptr;
  WNDPROC Proc = nullptr;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  LONG_PTR Id = 0;  // child windows: the id; top-level windows: the menu
  LONG_PTR UserData = 0;
  HINSTANCE Instance = nullptr;
  std::vector<BYTE> Extra;
  String Text;
  HICON IconSmall = nullptr;
  HICON IconBig = nullptr;

  // The tree: the parent (the desktop for top-level windows), the owner of a top-level window,
  // and the children in z-order, topmost first.
  TWnd* Parent = nullptr;
  TWnd* Owner = nullptr;
  // How many live windows have this one as their owner: destroying a window that owns none need
  // not look through every window for its owned ones.
  int OwnedCount = 0;
  TWnd* FirstChild = nullptr;
  TWnd* LastChild = nullptr;
  TWnd* Next = nullptr;  // the sibling below
  TWnd* Prev = nullptr;  // the sibling above
  int ChildCount = 0;
  // The place in the z-order index of its parent's children (Dce.cpp), valid for one geometry.
  int IndexZ = 0;
  UInt64 IndexGen = 0;

  // Both in the parent's client coordinates.
  RECT Window;
  RECT Client;
  RECT NormalRect;  // where SW_RESTORE puts a minimised or maximised window

  // What needs painting, in client coordinates (the non-client area lies outside 0, 0 to the
  // client size).
  TRgnData Update;
  bool NeedErase = false;
  bool NeedNcPaint = false;
  bool InternalPaint = false;
  bool Counted = false;  // counted among the windows that need painting
  int PaintTree = 0;     // windows in this subtree that need painting (itself included)
  // The search for the next window to paint resumes here among the children: every child after
  // it (lower in the z-order) has nothing to paint. Null starts at the lowest child; anything
  // that may break that (a child given something to paint, this one unlinked) sets it back.
  TWnd* PaintScan = nullptr;

  bool Desktop = false;
  bool Destroying = false;
  bool Destroyed = false;
  bool NcCreated = false;
  bool NcActive = false;
  bool RedrawOff = false;
  int Pins = 0;

  std::unique_ptr<TSurface> Surface;  // top-level windows only
  std::unique_ptr<TScrollBarState> HScroll;
  std::unique_ptr<TScrollBarState> VScroll;
  std::vector<std::pair<String, HANDLE>> Props;
  HDC OwnDC = nullptr;

  bool IsChild() const { return (Style & WS_CHILD) != 0; }
  bool IsTopLevel() const { return Parent != nullptr && Parent->Desktop; }
  bool Visible() const { return (Style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (Style & WS_DISABLED) == 0; }
  int ClientWidth() const { return Client.right - Client.left; }
  int ClientHeight() const { return Client.bottom - Client.top; }
};

// Keeps a window's memory alive while code that called out (sent a message) still uses it; a
// destroyed window is freed when its last pin goes.
class TWndPin {
 public:
  explicit TWndPin(TWnd* AWnd) : FWnd(AWnd) {
    if (FWnd) ++FWnd->Pins;
  }
  ~TWndPin();
  TWndPin(const TWndPin&) = delete;
  TWndPin& operator=(const TWndPin&) = delete;

 private:
  TWnd* FWnd;
};

// The window of a handle, nil (with ERROR_INVALID_WINDOW_HANDLE) when there is none.
TWnd* WndFromHandle(HWND AWnd);
// The same without setting the last error.
TWnd* WndFind(HWND AWnd);
TWnd* WndDesktop();
// Registers a class of the window system's own, which UnregisterClass refuses (the existing one
// when it is registered already).
ATOM WndRegisterSystemClass(const WNDCLASS& AClass);
// Every window alive, the desktop excluded (for the leftover check).
std::vector<HWND> WndAll();
// Screen coordinates of the client and window origins.
POINT WndClientOrigin(const TWnd* AWnd);
POINT WndWindowOrigin(const TWnd* AWnd);
RECT WndScreenWindowRect(const TWnd* AWnd);
RECT WndScreenClientRect(const TWnd* AWnd);
TWnd* WndTopLevel(TWnd* AWnd);  // the top-level ancestor (itself for a top-level window)
// Visible with all its ancestors.
bool WndReallyVisible(const TWnd* AWnd);
bool WndIsDescendant(const TWnd* AAncestor, const TWnd* AWnd);
// Unlinks from the sibling list / links below AAfter (nil: at the top).
void WndUnlink(TWnd* AWnd);
void WndLinkAfter(TWnd* AWnd, TWnd* AAfter);
// Topmost top-level windows stay above the others.
void WndLinkTopLevel(TWnd* AWnd, TWnd* AAfter);
// Sends a message to a window that may die during the call (the pin keeps the memory).
LRESULT WndSend(TWnd* AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
// Counts every change of window geometry or visibility, so contexts know their visible region is
// stale.
extern UInt64 GWinGeometryGen;
void WndGeometryChanged();

// [SECTION] WinProc.cpp ---------------------------------------------------------------------------

// The one path of every sent message: WH_CALLWNDPROC, the window procedure, WH_CALLWNDPROCRET.
LRESULT WinProcSend(TWnd* AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
// A dispatched (queued) message: only the window procedure.
LRESULT WinProcDispatch(TWnd* AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
extern int GWinSendDepth;

// [SECTION] Message.cpp ---------------------------------------------------------------------------

struct TInputEvent {
  enum TKind { ieMouseMove, ieMouseButton, ieMouseWheel, ieKey, ieChar };
  TKind Kind = ieMouseMove;
  POINT Pt;
  DWORD Time = 0;
  WORD Keys = 0;  // MK_* at the time of the event
  int Button = 0;
  bool Down = false;
  int Delta = 0;
  bool Horizontal = false;
  BYTE Vk = 0;
  WORD Scan = 0;
  bool Extended = false;
  bool Repeat = false;
  bool Alt = false;
  char16_t Char = 0;
  UInt64 Seq = 0;  // given by the queue
};

void MsgQueueInput(const TInputEvent& AEvent);
// Takes an input event out of the queue; InputTakeMessage does it before the side effects of a
// removal (which may run nested loops).
void MsgDropInput(UInt64 ASeq);
// Drops every queued message for a window (it is being destroyed).
void MsgRemoveWindow(HWND AWnd);
// Leftovers: posted messages and input not taken yet.
size_t MsgPendingCount();
void MsgClearAll();
DWORD MsgTime();
// WaitMessage for a nested loop that may also have to end for reasons other than a message (what
// ran meanwhile ended the menu, took the capture, destroyed the owner): FALSE when AStop answered
// true after a turn of the back end.
BOOL MsgWait(bool (*AStop)(void*), void* AData);

// [SECTION] Timer.cpp -----------------------------------------------------------------------------

// The next due WM_TIMER for the filter, removing nothing but rescheduling the timer when ARemove.
bool TimerTakeDue(HWND AFilter, bool ARemove, MSG& AMsg);
// Milliseconds until the next timer is due; INFINITE when there is none.
DWORD TimerTimeToNext();
void TimerRemoveWindow(HWND AWnd);
size_t TimerCount();
void TimerKillAll();
// The end of a test: kills every timer but those of the windows AKeep answers true for (and the
// window system's own timers), and says how many went.
size_t TimerKillAllExcept(const std::function<bool(HWND)>& AKeep);
// After the clock was reset: every timer becomes due one interval from now.
void TimerRestartAll();
bool TimerProcKnown(TIMERPROC AProc);
// A window system timer of its own (caret blink, scroll repeat, hover): AFunc runs when due.
using TSysTimerFunc = void (*)(UINT_PTR AData);
UINT_PTR TimerSetSystem(DWORD AElapse, TSysTimerFunc AFunc, UINT_PTR AData);
void TimerKillSystem(UINT_PTR AId);
// Runs due system timers; true when one ran.
bool TimerRunSystem();

// [SECTION] Hook.cpp ------------------------------------------------------------------------------

bool HookActive(int AIdHook);
// Runs the chain from its newest hook.
LRESULT HookCall(int AIdHook, int ACode, WPARAM AWParam, LPARAM ALParam);
size_t HookCount();
void HookRemoveAll();

// [SECTION] Focus.cpp -----------------------------------------------------------------------------

extern TWnd* GWinFocus;
extern TWnd* GWinActive;
// Activation from the window system (click, show, destroy): WA_ACTIVE or WA_CLICKACTIVE.
bool FocusActivate(TWnd* AWnd, WORD AHow);
// A window hides or dies: activation and focus leave it.
void FocusWindowGone(TWnd* AWnd, bool ADestroying);
void FocusReset();

// [SECTION] Input.cpp -----------------------------------------------------------------------------

extern TWnd* GWinCapture;
POINT InputCursorPos();
// Turns an input event into a message for its window (hit test, WH_MOUSE or WH_KEYBOARD,
// activation, WM_SETCURSOR); false when the event was eaten (AEaten) or does not fit the filter.
// With ARemove the event leaves the queue (MsgDropInput) when it fits.
bool InputTakeMessage(const TInputEvent& AEvent, HWND AFilter, UINT AMin, UINT AMax, bool ARemove,
                      MSG& AMsg, bool& AEaten);
void InputWindowGone(TWnd* AWnd);
// True (once) when AVk (VK_MENU or VK_F10) went down and up with no other key or button between:
// the key that enters the menu bar.
bool InputLoneKeyUp(int AVk);
void InputReset();
// The window under a screen point as the mouse sees it, and the hit code.
TWnd* InputHitTest(POINT AScreen, LRESULT& AHit);
// Updates the thread's key state as a message is taken.
void InputUpdateKeyState(const MSG& AMsg);
// Runs the mouse-hover and -leave tracking for a move.
void InputTrackMove(TWnd* AWnd, LRESULT AHit, POINT AScreen);
WORD InputKeyFlags();

// [SECTION] WinPos.cpp ----------------------------------------------------------------------------

// Places AWnd, as SetWindowPos does; AWindowPosOut gets the final position record.
bool WinPosSet(TWnd* AWnd, HWND AInsertAfter, int AX, int AY, int ACX, int ACY, UINT AFlags);
// Hides and shows without the checks of ShowWindow (destruction, tracking).
bool WinPosShow(TWnd* AWnd, int ACmdShow);
// The window under a point among AParent's children (client coordinates of AParent).
TWnd* WinPosChildAt(TWnd* AParent, POINT APoint, UINT ACwpFlags);

// [SECTION] NonClient.cpp -------------------------------------------------------------------------

// The frame's layout for a window of this style and window size: all in window coordinates.
TFrameLayout NcLayout(const TWnd* AWnd, int AWidth, int AHeight);
TFrameLayout NcLayoutOf(const TWnd* AWnd);
// True when a top-level window gets its caption and sizing border from the desktop.
bool NcHasDesktopFrame(DWORD AStyle, DWORD AExStyle, bool ATopLevel);
// The client rectangle for a window rectangle (both in the same coordinates).
RECT NcClientFromWindow(const TWnd* AWnd, const RECT& AWindow);
LRESULT NcHitTest(TWnd* AWnd, POINT AScreen);
void NcPaint(TWnd* AWnd, HRGN AClip);
LRESULT NcDefMessage(TWnd* AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam, bool& AHandled);
// The nested loop of WM_SYSCOMMAND SC_MOVE and SC_SIZE (side in the low four bits).
void NcMoveSize(TWnd* AWnd, WPARAM ACommand, POINT AStart);
// The part of a window scroll bar at a window point: SB_LINEUP etc., -1 for none.
int NcScrollPartAt(TWnd* AWnd, bool AVertical, POINT AWindowPt);
TScrollBarPaint NcScrollBarPaint(TWnd* AWnd, const TFrameLayout& ALayout, bool AVertical);

// [SECTION] Menu.cpp, MenuTrack.cpp and MenuPaint.cpp --------------------------------------------

// One item of a menu. Its rectangle is laid out for the way the menu shows: in a popup menu's
// window (window coordinates) or in the menu bar (relative to the bar's top-left corner).
struct TMenuItemRec {
  UINT Type = MFT_STRING;  // MFT_* (MFT_BITMAP items show TypeBitmap)
  UINT State = 0;          // MFS_*
  UINT Id = 0;
  HMENU SubMenu = nullptr;
  HBITMAP Checked = nullptr;
  HBITMAP Unchecked = nullptr;
  ULONG_PTR Data = 0;
  String Text;
  HBITMAP Bitmap = nullptr;      // hbmpItem
  HBITMAP TypeBitmap = nullptr;  // the picture of an MFT_BITMAP item
  RECT Rect;
  int TabX = 0;  // popup: where its column's shortcut texts start (window coordinates)
  bool IsSeparator() const { return (Type & MFT_SEPARATOR) != 0; }
  bool IsDisabled() const { return (State & MFS_GRAYED) != 0; }
};

struct TMenuObj {
  HMENU Handle = nullptr;
  bool Popup = false;  // made by CreatePopupMenu
  bool Destroying = false;
  std::vector<TMenuItemRec> Items;
  // The layout: valid while not Dirty, for a popup window or for a bar of LayoutWidth pixels.
  bool Dirty = true;
  enum TLayoutKind { lkNone, lkPopup, lkBar } LayoutKind = lkNone;
  int LayoutWidth = 0;
  SIZE Size;       // popup: the window's size; bar: the width and the height of all rows
  int Gutter = 0;  // popup: the check-mark column
  bool InLayout = false;
  HWND Wnd = nullptr;  // the popup window showing it
};

// Popup entries: the text starts this far after the gutter.
constexpr int MenuTextPad = 6;

TMenuObj* MenuFind(HMENU AMenu);
// The same, setting ERROR_INVALID_MENU_HANDLE when there is none.
TMenuObj* MenuFromHandle(HMENU AMenu);
// The item at a position, or with a command (searched through submenus): the menu holding it and
// its index there.
TMenuItemRec* MenuFindItem(TMenuObj* AMenu, UINT AItem, UINT AFlags, TMenuObj** AHolder = nullptr,
                           int* AIndex = nullptr);
// Lays a menu out as a popup menu (AOwner answers WM_MEASUREITEM) or as a bar of AWidth pixels.
void MenuLayoutPopup(TMenuObj* AMenu, HWND AOwner);
void MenuLayoutBar(TMenuObj* AMenu, HWND AOwner, int AWidth);
// The height of the menu bar of a top-level window AWidth pixels wide (a handle that is no menu
// counts as one row).
int MenuBarHeight(const TWnd* AWnd, int AWidth);
// The menu bar's rectangle in screen coordinates (empty without a bar).
RECT MenuBarScreenRect(TWnd* AWnd);
// Repaints the bar (through WM_NCPAINT).
void MenuBarInvalidate(TWnd* AWnd);
// The menu font (Segoe UI -12 of SPI_GETNONCLIENTMETRICS), bold for default items; the caller
// deletes it.
HFONT MenuCreateFont(bool ABold);
// The text of an item before and after its tab.
String MenuItemLabel(const TMenuItemRec& AItem);
String MenuItemShortCut(const TMenuItemRec& AItem);
// The mnemonic after '&' in a text, lower case; 0 for none.
char16_t MenuMnemonic(const String& AText);
// The item of a laid-out menu at a point (window coordinates of a popup, bar coordinates of a bar);
// -1 for none.
int MenuItemAt(const TMenuObj* AMenu, POINT APoint);
// DestroyWindow: the window's menu goes with it.
void MenuWindowGone(TWnd* AWnd);
// Leftovers: menus alive, and destroying them all with the menu state (between tests).
size_t MenuCount();
void MenuDestroyAll();

// MenuPaint.cpp: the menu bar in WM_NCPAINT, and the class of popup menu windows.
void MenuBarPaint(TWnd* AWnd, HDC ADC, const TFrameLayout& ALayout, const TFrameState& AState);
const char* MenuPopupClass();

// MenuTrack.cpp: the menu loop.
// WM_SYSCOMMAND SC_KEYMENU and SC_MOUSEMENU of DefWindowProc.
void MenuSysCommand(TWnd* AWnd, WPARAM ACommand, LPARAM ALParam);
// WM_CANCELMODE: a menu that AWnd owns closes.
void MenuCancelMode(TWnd* AWnd);
bool MenuTracking();
// The window that gets the notifications of the menu that runs (nil when none).
HWND MenuTrackOwner();
// The hot entry of a menu bar under the mouse while no menu runs: follows each mouse move.
void MenuBarHotTrack(TWnd* AWnd, LRESULT AHit, POINT AScreen);
// The bar entry drawn hot (-1 for none).
int MenuBarHotItem(const TWnd* AWnd);
// The bar entry whose drop-down shows or that the mouse holds (-1 for none).
int MenuBarOpenItem(const TWnd* AWnd);
// A window goes: the bar's hot entry forgets it.
void MenuTrackWindowGone(TWnd* AWnd);
void MenuTrackReset();

// [SECTION] ScrollBar.cpp -------------------------------------------------------------------------

TScrollBarState* ScrollState(TWnd* AWnd, bool AVertical, bool ACreate);
// A window scroll bar's nested tracking loop after a press on it (WM_SYSCOMMAND SC_VSCROLL or
// SC_HSCROLL).
void ScrollTrack(TWnd* AWnd, bool AVertical, POINT AScreen);

// [SECTION] Painting.cpp --------------------------------------------------------------------------

// Adds a region (client coordinates, may reach into the non-client area) to the update region.
void PaintInvalidate(TWnd* AWnd, const TRgnData& ARgn, UINT ARdwFlags);
void PaintValidate(TWnd* AWnd, const TRgnData* ARgn);
// The next window that needs WM_PAINT (parents before children, topmost first).
TWnd* PaintFindWindow(HWND AFilter);
bool PaintPending();
// Keeps the count of windows that need painting right after a change of their state.
void PaintUpdateCount(TWnd* AWnd);
// Forgets where the paint search stopped in AParent and its ancestors (a child of AParent may
// have been given something to paint).
void PaintScanReset(TWnd* AParent);
// Sends WM_NCPAINT and WM_ERASEBKGND now when due.
void PaintEraseNow(TWnd* AWnd);
// Shows what changed on every top-level window (the back end's Present_sys).
void PaintPresentAll();
void PaintWindowGone(TWnd* AWnd);

// [SECTION] Dce.cpp -------------------------------------------------------------------------------

class TQtPainter;  // Raster.cpp: the lazily begun painter of a context
struct TQtPainterDeleter {
  void operator()(TQtPainter* APainter) const;
};

// The pixels a context draws into.
struct TTarget {
  uint32_t* Bits = nullptr;  // the pixel of row 0 (the top row)
  int Width = 0;
  int Height = 0;
  int Stride = 0;  // pixels between rows; negative for bottom-up DIB sections
  bool Mono = false;
  TSurface* Surface = nullptr;  // for window contexts: the top-level's surface
  uint32_t* Pixel(int AX, int AY) const { return Bits + static_cast<ptrdiff_t>(AY) * Stride + AX; }
};

struct TDCAttrs {
  HPEN Pen = nullptr;
  HBRUSH Brush = nullptr;
  HFONT Font = nullptr;
  HBITMAP Bitmap = nullptr;
  HPALETTE Palette = nullptr;
  COLORREF TextColor = 0x000000;
  COLORREF BkColor = 0xFFFFFF;
  COLORREF DCBrushColor = 0xFFFFFF;
  COLORREF DCPenColor = 0x000000;
  int BkMode = OPAQUE;
  int Rop2 = R2_COPYPEN;
  UINT TextAlign = TA_LEFT | TA_TOP;
  int CharExtra = 0;
  int PolyFillMode = ALTERNATE;
  int StretchMode = BLACKONWHITE;
  int GraphicsMode = GM_COMPATIBLE;
  POINT BrushOrg;
  POINT CurPos;
  POINT WindowOrg;
  POINT ViewportOrg;
  // The context's own clip region in device units; absent when HasClip is false.
  bool HasClip = false;
  TRgnData Clip;
};

struct TDC {
  HDC Handle = nullptr;
  enum TKind { dckWindow, dckMemory, dckScreen } Kind = dckMemory;
  HWND Wnd = nullptr;
  DWORD Flags = 0;       // DCX_* for window contexts
  bool OwnDC = false;    // CS_OWNDC: kept with the window
  bool InPaint = false;  // made by BeginPaint
  TRgnData ExtraClip;    // DCX_INTERSECTRGN / DCX_EXCLUDERGN region, screen coordinates
  DWORD ExtraMode = 0;   // DCX_INTERSECTRGN or DCX_EXCLUDERGN or 0
  TDCAttrs A;
  std::vector<TDCAttrs> Saved;

  // Derived, refreshed by DcPrepare when the geometry changed.
  UInt64 Gen = ~UInt64(0);
  POINT Origin;      // device (0, 0) in target coordinates
  TRgnData Vis;      // visible region, target coordinates
  TRgnData EffClip;  // Vis ∩ the context's clip, target coordinates
  bool EffValid = false;
  UInt64 ClipSerial = 0;  // counts recomputations of EffClip
  TTarget Target;
  std::unique_ptr<TQtPainter, TQtPainterDeleter> Painter;
  int StylePos = 0;  // the dash position of the line being drawn
  ~TDC();
};

TDC* DcFromHandle(HDC ADC);
// Refreshes the target, the origin and the effective clip; false when there is nothing to draw on.
bool DcPrepare(TDC* ADC);
// The device point of a logical point.
inline POINT DcToDevice(const TDC* ADC, POINT P) {
  return POINT{P.x - ADC->A.WindowOrg.x + ADC->A.ViewportOrg.x,
               P.y - ADC->A.WindowOrg.y + ADC->A.ViewportOrg.y};
}
// The target point of a logical point.
inline POINT DcToTarget(const TDC* ADC, POINT P) {
  POINT D = DcToDevice(ADC, P);
  return POINT{D.x + ADC->Origin.x, D.y + ADC->Origin.y};
}
inline RECT DcRectToTarget(const TDC* ADC, const RECT& R) {
  POINT A = DcToTarget(ADC, POINT{R.left, R.top});
  return RECT{A.x, A.y, A.x + (R.right - R.left), A.y + (R.bottom - R.top)};
}
// The clip changed (SelectClipRgn and friends).
void DcClipChanged(TDC* ADC);
// Drawing happened in a target rectangle: marks the surface dirty.
void DcTouched(TDC* ADC, const RECT& ATargetRect);
// The visible region of a window context with these DCX_ flags, in target (surface) coordinates,
// and the device origin in the same coordinates.
TRgnData DceVisibleRegion(TWnd* AWnd, DWORD AFlags, POINT& AOrigin);
HDC DceGet(TWnd* AWnd, HRGN AClip, DWORD AFlags);
void DceWindowGone(TWnd* AWnd);
size_t DcCount();
void DcRelease(TDC* ADC);
// Ends every context's painter (a surface's pixels are about to move).
void DcDropPainters();

// [SECTION] GdiObj.cpp ----------------------------------------------------------------------------

struct TGdiBitmap;
struct TGdiFont;

struct TGdiObj {
  DWORD Type = 0;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_PAL, OBJ_EXTPEN
  bool Stock = false;
  bool DeletePending = false;
  int Selected = 0;  // how many contexts hold it
  virtual ~TGdiObj() = default;
};

struct TGdiPen : TGdiObj {
  UINT Style = PS_SOLID;  // PS_STYLE_MASK part
  UINT EndCap = PS_ENDCAP_ROUND;
  UINT Join = PS_JOIN_ROUND;
  bool Geometric = false;
  int Width = 1;
  COLORREF Color = 0;
  bool DCPen = false;
  std::vector<DWORD> UserStyle;
};

struct TGdiBitmap : TGdiObj {
  int Width = 0;
  int Height = 0;
  int BitsPixel = 32;  // 1 or 32 in memory
  bool DibSection = false;
  bool TopDown = true;           // DIB sections may be bottom-up
  std::vector<uint32_t> Pixels;  // DDBs and top-down-converted monochrome
  uint32_t* DibBits = nullptr;   // DIB sections: the caller's pixels
  BITMAPINFOHEADER DibHeader;
  std::unique_ptr<uint32_t[]> DibStore;
  HDC SelectedIn = nullptr;
  SIZE Dimension;
  TTarget Target();
};

struct TGdiBrush : TGdiObj {
  UINT Style = BS_SOLID;
  COLORREF Color = 0;
  int Hatch = 0;
  bool DCBrush = false;
  bool SysColor = false;
  // Pattern brushes keep their own copy of the pattern.
  int PatWidth = 0;
  int PatHeight = 0;
  bool PatMono = false;
  std::vector<uint32_t> Pattern;
};

struct TGdiRegion : TGdiObj {
  TRgnData Data;
};

struct TGdiPalette : TGdiObj {};

HGDIOBJ GdiAdd(TGdiObj* AObject);  // takes ownership
TGdiObj* GdiFind(HGDIOBJ AHandle, DWORD AType = 0);
template <class T>
T* GdiGet(HGDIOBJ AHandle, DWORD AType) {
  return static_cast<T*>(GdiFind(AHandle, AType));
}
void GdiSelectRef(HGDIOBJ AHandle, int ADelta);
// The 1 x 1 monochrome bitmap a memory context starts with.
HBITMAP GdiDefaultBitmap();
// The pixels (0xFFRRGGBB, rows from the top) of ALines DIB rows starting at scan line AStart.
bool DibDecode(const BITMAPINFO* AInfo, const void* ABits, UINT AStart, UINT ALines,
               std::vector<uint32_t>& AOut, int& AWidth, int& AHeight);
// The pixels of a packed DIB, after its colour table.
const BYTE* DibBitsOf(const BITMAPINFO* AInfo);
size_t GdiObjectCount();
// The brush a class background names: a brush, or a COLOR_ index + 1.
HBRUSH GdiResolveBrush(HBRUSH ABrush);

// [SECTION] Text.cpp ------------------------------------------------------------------------------

struct TGdiFont : TGdiObj {
  LOGFONT Log;
  String Family;  // the installed family it maps to
  struct TQtFont;
  std::unique_ptr<TQtFont> Qt;
  ~TGdiFont() override;
};
String FontMapFamily(const String& AFace, BYTE APitchAndFamily);
void FontDestroyQt(TGdiFont* AFont);

// [SECTION] SysMetrics.cpp ------------------------------------------------------------------------

// 0xFFRRGGBB of a COLORREF.
inline uint32_t ColorToPixel(COLORREF AColor) {
  return 0xFF000000u | ((AColor & 0xFFu) << 16) | (AColor & 0xFF00u) | ((AColor >> 16) & 0xFFu);
}
inline COLORREF PixelToColor(uint32_t APixel) {
  return ((APixel >> 16) & 0xFFu) | (APixel & 0xFF00u) | ((APixel & 0xFFu) << 16);
}
void SysLogFont(int AWhich,
                LOGFONT& AFont);  // 0 caption, 1 small caption, 2 menu, 3 status, 4 message

// [SECTION] Cursor.cpp ----------------------------------------------------------------------------

struct TCursorObj {
  HICON Handle = nullptr;
  bool Icon = false;
  bool Shared = false;
  LPCSTR StandardId = nullptr;
  POINT HotSpot;
  int Width = 0;
  int Height = 0;
  // Colour (0xFFRRGGBB, or 0 where the mask is transparent) with the AND and XOR masks.
  std::vector<uint32_t> Color;
  std::vector<BYTE> AndMask;  // 1: screen kept
  std::vector<BYTE> XorMask;  // monochrome cursors: 1 inverts (with AND 1) or white (with AND 0)
  bool HasColor = false;
};
TCursorObj* CursorFind(HICON AHandle);
extern HCURSOR GWinCursor;
void CaretWindowGone(TWnd* AWnd);
// BeginPaint hides the caret, EndPaint shows it again.
void CaretPaintHide(TWnd* AWnd);
void CaretPaintShow(TWnd* AWnd);
// Back to no cursor and no caret (between tests).
void CursorReset();

// [SECTION] Clipboard.cpp -------------------------------------------------------------------------

size_t ClipboardFormatCount();
void ClipboardClearAll();
void ClipboardWindowGone(TWnd* AWnd);
// The atom table behind registered messages, clipboard formats and atoms (Atom.cpp).
ATOM AtomAdd(const String& AName);
ATOM AtomFind(const String& AName);
String AtomName(ATOM AAtom);
// Text: a name, or an atom in the low word (MAKEINTATOM).
String NameOrAtom(LPCSTR AName);

// [SECTION] Base.cpp ------------------------------------------------------------------------------

size_t GlobalBlockCount();

// [SECTION] Driver.cpp ----------------------------------------------------------------------------

TWinDriver* Drv();
DWORD DrvTick();
// Treats exceptions of back ends as the window system's failures: none so far.

// [SECTION] Draw.cpp and Raster.cpp ---------------------------------------------------------------

// Applies a ROP2 code to pixel D with pen colour P (both 0xFFRRGGBB).
inline uint32_t Rop2Apply(int ARop2, uint32_t AP, uint32_t AD) {
  const unsigned F = static_cast<unsigned>(ARop2 - 1) & 15u;
  uint32_t R = 0;
  if (F & 1u) R |= ~AP & ~AD;
  if (F & 2u) R |= ~AP & AD;
  if (F & 4u) R |= AP & ~AD;
  if (F & 8u) R |= AP & AD;
  return R | 0xFF000000u;
}
// Applies a ROP3 index (the high word's low byte of a raster code) to pattern, source and dest.
uint32_t Rop3Apply(BYTE ARop3, uint32_t AP, uint32_t AS, uint32_t AD);

// A run of pixels to combine with a colour through ROP2, clipped by the context.
void RasterFillRgnSolid(TDC* ADC, const TRgnData& ATargetRgn, uint32_t AColor, int ARop2);
// Fills a region (target coordinates) with a brush through ROP2 (pattern aligned to the brush
// origin), clipped by the context.
void RasterFillRgnBrush(TDC* ADC, const TRgnData& ATargetRgn, const TGdiBrush* ABrush, int ARop2);
// The same for a few disjoint rectangles, without making a region of them.
void RasterFillRectsSolid(TDC* ADC, const RECT* ARects, size_t ACount, uint32_t AColor, int ARop2);
void RasterFillRectsBrush(TDC* ADC, const RECT* ARects, size_t ACount, const TGdiBrush* ABrush,
                          int ARop2);
// The selected pen and brush of a context (DC pen and brush resolved).
TGdiPen* DcPen(TDC* ADC);
TGdiBrush* DcBrush(TDC* ADC);
