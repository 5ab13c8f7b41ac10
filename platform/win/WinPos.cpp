// Window position related functions: SetWindowPos and its batches, ShowWindow, z-order,
// coordinates and the windows at a point.
//
// A position change runs in three steps, which a batch (EndDeferWindowPos) runs for all its
// windows at once: prepare (complete the request, WM_WINDOWPOSCHANGING), apply (geometry,
// WM_NCCALCSIZE, z-order, visibility, what must be repainted), finish (activation, the back end,
// WM_WINDOWPOSCHANGED).

#include "win/Win_p.h"

#include <algorithm>
#include <deque>
#include <map>

namespace {

// One window's pass through Prepare, Apply and Finish. Pos is the request and also the record
// passed to the window's messages, so its flags change on the way: each step adds the SWP_NO...
// bits for parts that turn out not to change, and Finish reads them. The Old... fields are taken
// in Prepare, before any message is sent.
struct TPosChange {
  TWnd* Wnd = nullptr;
  WINDOWPOS Pos;
  RECT OldWindow;
  RECT OldClient;
  bool WasVisible = false;
  // Set only when Prepare runs to its end. It stays false for a window destroyed during
  // WM_WINDOWPOSCHANGING, and a batch then leaves that window out of the later steps.
  bool Prepared = false;
};

// What a set of changes uncovers and moves, invalidated in one go: the exposed parts of each parent
// (client coordinates of the parent) and the windows to repaint whole.
struct TRepaint {
  // Keyed by parent, so that many children moving within one parent in a batch cause one
  // invalidation of that parent rather than one for each child.
  std::map<TWnd*, std::vector<RECT>> Exposed;
  std::vector<TWnd*> Whole;
  // Siblings that now lie above a window that went down, with the part they cover (parent
  // coordinates).
  std::vector<std::pair<TWnd*, RECT>> Uncovered;

  // Runs after the geometry of all the changed windows is in place, since visibility and client
  // offsets are read here and not when the entries were collected. A window that was destroyed or
  // is not really visible by now is skipped.
  void Flush() {
    for (auto& [P, Rects] : Exposed) {
      TWndPin Pin(P);
      if (!P->Destroyed && WndReallyVisible(P))
        PaintInvalidate(P, TRgnData::FromRects(Rects),
                        RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    for (auto& [S, R] : Uncovered) {
      if (S->Destroyed || !WndReallyVisible(S)) continue;
      // The covered part is in the parent's client coordinates; taking away the sibling's client
      // origin turns it into the sibling's own. With a client at (50, 20), a part starting at (60,
      // 25) becomes (10, 5).
      TRgnData Part(RectOffset(R, -S->Client.left, -S->Client.top));
      PaintInvalidate(S, Part, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    for (TWnd* W : Whole) {
      if (W->Destroyed || !WndReallyVisible(W)) continue;
      TFrameLayout L = NcLayoutOf(W);
      // Moves the whole window rectangle into client coordinates, where the frame has negative
      // positions. For a window at (10, 10) with its client at (14, 30) the shift is (-4, -20), so
      // RDW_FRAME has the border and caption inside the region.
      RECT All = RectOffset(L.Window, -(W->Client.left - W->Window.left),
                            -(W->Client.top - W->Window.top));
      PaintInvalidate(W, TRgnData(All), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  }
};

int Width(const RECT& R) { return R.right - R.left; }
int Height(const RECT& R) { return R.bottom - R.top; }

// The sibling AWnd would go below, or nil for the top of its band; false when the z-order stays.
bool ResolveZOrder(TWnd* AWnd, HWND AAfter, TWnd*& ABelow, int& ATopmost) {
  ATopmost = 0;  // 1 sets WS_EX_TOPMOST, -1 clears it
  bool TopLevel = AWnd->IsTopLevel();
  bool IsTopmost = (AWnd->ExStyle & WS_EX_TOPMOST) != 0;
  // The topmost windows stand first in the desktop's child list, so the normal band starts at the
  // first window without WS_EX_TOPMOST. Child windows have no bands and use the plain first child.
  auto FirstInBand = [&](bool ATopmostBand) -> TWnd* {
    TWnd* C = AWnd->Parent->FirstChild;
    if (TopLevel && !ATopmostBand)
      while (C && (C->ExStyle & WS_EX_TOPMOST)) C = C->Next;
    return C;
  };
  if (AAfter == HWND_TOPMOST) {
    // Topmost status exists for top-level windows only; for a child the request falls through to
    // the HWND_TOP case below.
    if (!TopLevel)
      AAfter = HWND_TOP;
    else {
      if (!IsTopmost) ATopmost = 1;
      ABelow = nullptr;
      // A window that is already topmost still has a change to make unless it is the very first
      // one.
      return ATopmost != 0 || AWnd->Parent->FirstChild != AWnd;
    }
  }
  if (AAfter == HWND_NOTOPMOST) {
    // Without topmost status there is nothing to take away, and the window keeps its place.
    if (!TopLevel || !IsTopmost) return false;
    ATopmost = -1;
    ABelow = nullptr;
    return true;
  }
  if (AAfter == HWND_TOP) {
    ABelow = nullptr;
    // A plain HWND_TOP stays within the window's own band: a normal window goes to the front of
    // the normal windows, below the topmost ones.
    return FirstInBand(IsTopmost) != AWnd;
  }
  if (AAfter == HWND_BOTTOM) {
    // A topmost window sent to the bottom loses its topmost status.
    if (TopLevel && IsTopmost) ATopmost = -1;
    // The window is unlinked before it is linked again, so it can't serve as its own anchor. If it
    // is last already, the one before it is used; this matters when only the topmost status
    // changes.
    ABelow = AWnd->Parent->LastChild == AWnd ? AWnd->Prev : AWnd->Parent->LastChild;
    return ATopmost != 0 || AWnd->Parent->LastChild != AWnd;
  }
  TWnd* A = WndFind(AAfter);
  // An unknown handle, the window itself or a window with another parent leaves the z-order alone,
  // and the rest of the request still goes through.
  if (!A || A == AWnd || A->Parent != AWnd->Parent) return false;
  // Already directly below A, so relinking would only cause a needless repaint and message.
  if (AWnd->Prev == A) return false;
  ABelow = A;
  return true;
}

// Completes and normalises the request without moving anything. Returns false when the window was
// destroyed by its own WM_WINDOWPOSCHANGING handler; the caller must hold a pin, as the window is
// still read after the message.
bool Prepare(TPosChange& AC) {
  TWnd* W = AC.Wnd;
  WINDOWPOS& P = AC.Pos;
  AC.OldWindow = W->Window;
  AC.OldClient = W->Client;
  AC.WasVisible = W->Visible();
  // Showing a visible window or hiding a hidden one is no change, so the bit goes. From here on,
  // SWP_SHOWWINDOW and SWP_HIDEWINDOW mean a real change of visibility.
  if (AC.WasVisible)
    P.flags &= ~SWP_SHOWWINDOW;
  else
    P.flags &= ~SWP_HIDEWINDOW;
  if ((P.flags & SWP_SHOWWINDOW) && (P.flags & SWP_HIDEWINDOW)) P.flags &= ~SWP_HIDEWINDOW;
  // The record carries the current values for the parts that do not change.
  if (P.flags & SWP_NOMOVE) {
    P.x = W->Window.left;
    P.y = W->Window.top;
  }
  if (P.flags & SWP_NOSIZE) {
    P.cx = Width(W->Window);
    P.cy = Height(W->Window);
  }
  P.cx = std::max(P.cx, 0);
  P.cy = std::max(P.cy, 0);
  // Rule: WM_WINDOWPOSCHANGING first; the window may change the request.
  if (!(P.flags & SWP_NOSENDCHANGING)) {
    WndSend(W, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&P));
    if (W->Destroyed) return false;
  }
  // Clamped a second time, because the handler may have written a negative size into the record.
  P.cx = std::max(P.cx, 0);
  P.cy = std::max(P.cy, 0);
  // A request for the present position or size becomes "no move" or "no size". A window placed
  // exactly where it already is then needs no new layout, no back end call and, if nothing else
  // changes, no WM_WINDOWPOSCHANGED.
  if (P.x == W->Window.left && P.y == W->Window.top) P.flags |= SWP_NOMOVE;
  if (P.cx == Width(W->Window) && P.cy == Height(W->Window)) P.flags |= SWP_NOSIZE;
  AC.Prepared = true;
  return true;
}

// Puts the prepared request into the window and collects in ARepaint what must be drawn, without
// painting yet, so that a batch can move every window first. WM_NCCALCSIZE may destroy the window;
// Apply then stops and Finish checks for it again.
void Apply(TPosChange& AC, TRepaint& ARepaint) {
  TWnd* W = AC.Wnd;
  WINDOWPOS& P = AC.Pos;
  if (W->Destroyed) return;
  TWndPin Pin(W);

  // Z-order.
  bool ZChanged = false;
  if (!(P.flags & SWP_NOZORDER)) {
    TWnd* Below = nullptr;
    int Topmost = 0;
    if (ResolveZOrder(W, P.hwndInsertAfter, Below, Topmost)) {
      // The style bit is changed before the window is linked again, so that the list and the
      // topmost status agree when the window takes its new place.
      if (Topmost > 0) W->ExStyle |= WS_EX_TOPMOST;
      if (Topmost < 0) W->ExStyle &= ~WS_EX_TOPMOST;
      WndUnlink(W);
      if (W->IsTopLevel())
        WndLinkTopLevel(W, Below);
      else
        WndLinkAfter(W, Below);
      ZChanged = true;
    } else {
      // Recorded so that Finish neither restacks the surface nor counts a z-order change.
      P.flags |= SWP_NOZORDER;
    }
  }

  // Geometry: the client area follows from WM_NCCALCSIZE when the size or the frame changes.
  RECT NewWindow{P.x, P.y, P.x + P.cx, P.y + P.cy};
  bool Sized = !(P.flags & SWP_NOSIZE);
  bool Moved = !(P.flags & SWP_NOMOVE);
  RECT NewClient;
  if (Sized || (P.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS NC;
    // On entry the three rectangles are the new window, the old window and the old client area;
    // the handler puts the new client area in the first. All are in the coordinates of W->Window,
    // that is, relative to the parent.
    NC.rgrc[0] = NewWindow;
    NC.rgrc[1] = AC.OldWindow;
    NC.rgrc[2] = AC.OldClient;
    NC.lppos = &P;
    WndSend(W, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&NC));
    if (W->Destroyed) return;
    NewClient = NC.rgrc[0];
    // A window smaller than its frame would give an inverted client area; it is made empty
    // instead.
    NewClient.right = std::max(NewClient.right, NewClient.left);
    NewClient.bottom = std::max(NewClient.bottom, NewClient.top);
  } else {
    // A pure move carries the client area along without asking the window: from (10, 10) to (30,
    // 15), the client shifts by (20, 5).
    NewClient = RectOffset(AC.OldClient, NewWindow.left - AC.OldWindow.left,
                           NewWindow.top - AC.OldWindow.top);
  }
  if (Width(NewClient) == Width(AC.OldClient) && Height(NewClient) == Height(AC.OldClient))
    P.flags |= SWP_NOCLIENTSIZE;
  if (NewClient.left == AC.OldClient.left && NewClient.top == AC.OldClient.top)
    P.flags |= SWP_NOCLIENTMOVE;
  W->Window = NewWindow;
  W->Client = NewClient;
  // Remembers the place to return to on restore. WinPosShow sets the minimised or maximised style
  // before it calls WinPosSet, so those special rectangles don't overwrite it here.
  if (!(W->Style & (WS_MINIMIZE | WS_MAXIMIZE))) W->NormalRect = NewWindow;
  if (W->Surface && Sized) W->Surface->Resize(P.cx, P.cy);

  bool Shown = (P.flags & SWP_SHOWWINDOW) != 0;
  bool Hidden = (P.flags & SWP_HIDEWINDOW) != 0;
  if (Shown) W->Style |= WS_VISIBLE;
  if (Hidden) {
    W->Style &= ~WS_VISIBLE;
    // Drops the pending paint of a window that is no longer shown.
    PaintValidate(W, nullptr);
  }
  // Reached only after style, links and rectangles are all final, and before the early return for
  // SWP_NOREDRAW, as a change of geometry counts even when nothing is to be repainted.
  if (Sized || Moved || Shown || Hidden || ZChanged || (P.flags & SWP_FRAMECHANGED))
    WndGeometryChanged();

  // What must be drawn again. A moved child window is drawn at its new place; a moved top-level
  // window keeps its picture.
  if (P.flags & SWP_NOREDRAW) return;
  bool Visible = W->Visible();
  TWnd* Parent = W->Parent;
  if (Parent && !Parent->Desktop && AC.WasVisible && (Moved || Sized || Hidden)) {
    // The part of the old place that the window no longer covers. A child moved from 0..100 to
    // 20..120 across leaves a strip 20 pixels wide; a hidden child leaves its whole old rectangle.
    // Children of the desktop are left out.
    TRgnData Gone(AC.OldWindow);
    if (Visible) Gone.Subtract(NewWindow);
    auto& List = ARepaint.Exposed[Parent];
    for (const RECT& R : Gone.Rects()) List.push_back(R);
  }
  // A window that went down is covered where the siblings now above it overlap it: they paint
  // there again (a window that went up paints itself whole).
  if (ZChanged && Visible && Parent && !Parent->Desktop)
    for (TWnd* S = W->Prev; S; S = S->Prev)
      if (S->Visible()) {
        RECT O = RectIntersection(S->Window, NewWindow);
        if (!RectEmpty(O)) ARepaint.Uncovered.emplace_back(S, O);
      }
  bool TopLevel = Parent && Parent->Desktop;
  if (Visible &&
      (Shown || Sized || ZChanged || (P.flags & SWP_FRAMECHANGED) || (Moved && !TopLevel)))
    ARepaint.Whole.push_back(W);
}

// Last step, after repainting has been requested: activation, then the window's surface, then the
// closing message. Handlers run in between and may destroy the window, hence the repeated checks.
void Finish(TPosChange& AC) {
  TWnd* W = AC.Wnd;
  WINDOWPOS& P = AC.Pos;
  if (W->Destroyed || !AC.Prepared) return;
  TWndPin Pin(W);
  // Rule: activation comes before WM_WINDOWPOSCHANGED.
  if (!(P.flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW))) {
    if (W->IsChild())
      WndSend(W, WM_CHILDACTIVATE, 0, 0);
    else if (W != GWinActive)
      FocusActivate(W, WA_ACTIVE);
    if (W->Destroyed) return;
  }
  if ((P.flags & SWP_HIDEWINDOW) && GWinActive == W) FocusWindowGone(W, false);
  if (W->Destroyed) return;

  if (W->Surface && W->IsTopLevel()) {
    if (!(P.flags & SWP_NOMOVE) || !(P.flags & SWP_NOSIZE))
      Drv()->MoveSurface_sys(W->Handle, W->Window);
    // Prev is the sibling directly above, or null when the window is at the front.
    if (!(P.flags & SWP_NOZORDER))
      Drv()->ZOrderSurface_sys(W->Handle, W->Prev ? W->Prev->Handle : nullptr);
    if (P.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))
      Drv()->ShowSurface_sys(W->Handle, W->Visible(), !(P.flags & SWP_NOACTIVATE));
  }

  // Rule: WM_WINDOWPOSCHANGED reports each real change, with the final position.
  constexpr UINT NoChange =
      SWP_NOSIZE | SWP_NOMOVE | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE | SWP_NOZORDER;
  bool Changed = (P.flags & NoChange) != NoChange ||
                 (P.flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0;
  if (Changed) {
    // Read back from the window, since activation may have run handlers that moved it again.
    P.x = W->Window.left;
    P.y = W->Window.top;
    P.cx = Width(W->Window);
    P.cy = Height(W->Window);
    WndSend(W, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&P));
  }
}

// [SECTION] Batches -------------------------------------------------------------------------------

struct TBatch {
  // Kept in the order the windows were first named, which is also the order in which they are
  // applied. Index holds positions and not pointers, so it stays valid when the vector grows.
  std::vector<WINDOWPOS> Items;
  std::unordered_map<HWND, size_t> Index;  // the item of each window
};

std::unordered_map<HDWP, std::unique_ptr<TBatch>>& Batches() {
  static std::unordered_map<HDWP, std::unique_ptr<TBatch>> Map;
  return Map;
}

// Raised by 4 before each use, so the first handle is 0x5004 and never null, which stands for
// failure.
uintptr_t GNextBatch = 0x5000;

}  // namespace

// The three steps for a single window. Flush comes before Finish, so that the repaint is already
// requested when WM_WINDOWPOSCHANGED arrives. False means no window to move, or one destroyed
// during WM_WINDOWPOSCHANGING; a window destroyed later still gives true.
bool WinPosSet(TWnd* AWnd, HWND AInsertAfter, int AX, int AY, int ACX, int ACY, UINT AFlags) {
  if (!AWnd || AWnd->Desktop || AWnd->Destroyed) return false;
  TWndPin Pin(AWnd);
  TPosChange C;
  C.Wnd = AWnd;
  C.Pos = WINDOWPOS{AWnd->Handle, AInsertAfter, AX, AY, ACX, ACY, AFlags};
  if (!Prepare(C)) return false;
  TRepaint Repaint;
  Apply(C, Repaint);
  Repaint.Flush();
  Finish(C);
  return true;
}

BOOL SetWindowPos(HWND AWnd, HWND AInsertAfter, int AX, int AY, int ACX, int ACY, UINT AFlags) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  if (W->Desktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return WinPosSet(W, AInsertAfter, AX, AY, ACX, ACY, AFlags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND AWnd, int AX, int AY, int AWidth, int AHeight, BOOL ARepaint) {
  return SetWindowPos(AWnd, nullptr, AX, AY, AWidth, AHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (ARepaint ? 0 : SWP_NOREDRAW));
}

HDWP BeginDeferWindowPos(int ANumWindows) {
  if (ANumWindows < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GNextBatch += 4;
  HDWP H = reinterpret_cast<HDWP>(GNextBatch);
  auto B = std::make_unique<TBatch>();
  // The count is only a hint for the storage; a batch may take more windows or fewer.
  B->Items.reserve(static_cast<size_t>(ANumWindows));
  Batches()[H] = std::move(B);
  return H;
}

// Only records the request; no window changes or receives a message before EndDeferWindowPos.
// Callers must go on with the returned handle, which is null on failure.
HDWP DeferWindowPos(HDWP ABatch, HWND AWnd, HWND AInsertAfter, int AX, int AY, int ACX, int ACY,
                    UINT AFlags) {
  auto& M = Batches();
  auto It = M.find(ABatch);
  if (It == M.end()) {
    SetLastError(ERROR_INVALID_DWP_HANDLE);
    return nullptr;
  }
  TWnd* W = WndFind(AWnd);
  if (!W || W->Desktop) {
    // The batch is abandoned, as the caller may not end it after a failure.
    M.erase(It);
    SetLastError(W ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto& Items = It->second->Items;
  auto Found = It->second->Index.find(AWnd);
  if (Found != It->second->Index.end()) {
    WINDOWPOS& P = Items[Found->second];
    // A second entry for a window merges into the first.
    if (!(AFlags & SWP_NOZORDER)) {
      P.hwndInsertAfter = AInsertAfter;
      P.flags &= ~SWP_NOZORDER;
    }
    // Position, size and z-order merge separately. If the first call moves a window to (10, 10)
    // with SWP_NOSIZE and the second sizes it to 200 by 100 with SWP_NOMOVE, the item ends up with
    // both.
    if (!(AFlags & SWP_NOMOVE)) {
      P.x = AX;
      P.y = AY;
      P.flags &= ~SWP_NOMOVE;
    }
    if (!(AFlags & SWP_NOSIZE)) {
      P.cx = ACX;
      P.cy = ACY;
      P.flags &= ~SWP_NOSIZE;
    }
    UINT Keep = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
    P.flags = (P.flags & (Keep | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS)) |
              (AFlags & ~(Keep | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS)) |
              (P.flags & AFlags & (SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS));
    if (AFlags & SWP_SHOWWINDOW) P.flags &= ~SWP_HIDEWINDOW;
    if (AFlags & SWP_HIDEWINDOW) P.flags &= ~SWP_SHOWWINDOW;
    return ABatch;
  }
  It->second->Index[AWnd] = Items.size();
  Items.push_back(WINDOWPOS{AWnd, AInsertAfter, AX, AY, ACX, ACY, AFlags});
  return ABatch;
}

BOOL EndDeferWindowPos(HDWP ABatch) {
  auto& M = Batches();
  auto It = M.find(ABatch);
  if (It == M.end()) {
    SetLastError(ERROR_INVALID_DWP_HANDLE);
    return FALSE;
  }
  // Taken out of the map before any message is sent: handlers may begin or end batches of their
  // own, and this handle can't be ended twice.
  std::unique_ptr<TBatch> B = std::move(It->second);
  M.erase(It);
  std::vector<TPosChange> Changes;
  Changes.reserve(B->Items.size());
  // A deque: pins stay where they are made, and thousands of them need no allocation each.
  std::deque<TWndPin> Pins;
  for (const WINDOWPOS& P : B->Items) {
    // Looked up again by handle, as a window may have been destroyed since it was deferred. Such a
    // window is dropped and the others still move.
    TWnd* W = WndFind(P.hwnd);
    if (!W) continue;
    Pins.emplace_back(W);
    TPosChange C;
    C.Wnd = W;
    C.Pos = P;
    Changes.push_back(C);
  }
  // Every window hears of its change first, then all move together, then each hears it moved.
  for (TPosChange& C : Changes)
    if (!C.Wnd->Destroyed) Prepare(C);
  TRepaint Repaint;
  for (TPosChange& C : Changes)
    if (C.Prepared) Apply(C, Repaint);
  Repaint.Flush();
  for (TPosChange& C : Changes) Finish(C);
  return TRUE;
}

// [SECTION] Showing -------------------------------------------------------------------------------

bool WinPosShow(TWnd* AWnd, int ACmdShow) {
  TWnd* W = AWnd;
  bool WasVisible = W->Visible();
  TWndPin Pin(W);
  UINT Swp = 0;
  RECT NewRect = W->Window;
  bool Geometry = false;
  // The three helpers do nothing if the window is already in the state asked for. Otherwise they
  // switch the style at once, choose NewRect and set Geometry, without which the position and size
  // are left alone.
  auto Minimised = [&] {
    if (!(W->Style & WS_MINIMIZE)) {
      // Only a normal window has a rectangle worth keeping; a maximised one keeps the rectangle
      // saved earlier.
      if (!(W->Style & WS_MAXIMIZE)) W->NormalRect = W->Window;
      W->Style = (W->Style & ~WS_MAXIMIZE) | WS_MINIMIZE;
      int CX = GetSystemMetrics(SM_CXMINIMIZED), CY = GetSystemMetrics(SM_CYMINIMIZED);
      if (W->IsTopLevel()) {
        // Minimised top-level windows are parked far off the screen, at the position Win32 uses.
        NewRect = RECT{-32000, -32000, -32000 + CX, -32000 + CY};
      } else {
        int PH = W->Parent ? W->Parent->ClientHeight() : 0;
        // A minimised child sits in the lower left corner of its parent: with a client height of
        // 600 and a minimised height of 30, its top is at 570.
        NewRect = RECT{0, PH - CY, CX, PH};
      }
      Geometry = true;
      Swp |= SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_STATECHANGED;
    }
  };
  auto Maximised = [&] {
    if (!(W->Style & WS_MAXIMIZE)) {
      if (!(W->Style & WS_MINIMIZE)) W->NormalRect = W->Window;
      W->Style = (W->Style & ~WS_MINIMIZE) | WS_MAXIMIZE;
      MINMAXINFO MMI;
      if (W->IsTopLevel()) {
        RECT Work = Drv()->WorkArea_sys();
        MMI.ptMaxPosition = POINT{Work.left, Work.top};
        MMI.ptMaxSize = POINT{Work.right - Work.left, Work.bottom - Work.top};
      } else {
        // A maximised child fills its parent's client area with its border outside it.
        TFrameLayout L = NcLayout(W, 100, 100);
        int B = L.BorderWidth;
        MMI.ptMaxPosition = POINT{-B, -B};
        // With a parent client area of 400 by 300 and a border of 4, the child is placed at (-4,
        // -4) with a size of 408 by 308, so only its border falls outside.
        MMI.ptMaxSize = POINT{W->Parent->ClientWidth() + 2 * B, W->Parent->ClientHeight() + 2 * B};
      }
      MMI.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
      MMI.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
      // The window may replace the proposed position and size, which is why NewRect is built only
      // afterwards.
      WndSend(W, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&MMI));
      NewRect = RECT{MMI.ptMaxPosition.x, MMI.ptMaxPosition.y,
                     MMI.ptMaxPosition.x + MMI.ptMaxSize.x, MMI.ptMaxPosition.y + MMI.ptMaxSize.y};
      Geometry = true;
      Swp |= SWP_FRAMECHANGED | SWP_STATECHANGED;
    }
  };
  auto Restored = [&] {
    if (W->Style & (WS_MINIMIZE | WS_MAXIMIZE)) {
      W->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
      NewRect = W->NormalRect;
      Geometry = true;
      Swp |= SWP_FRAMECHANGED | SWP_STATECHANGED;
    }
  };

  switch (ACmdShow) {
    case SW_HIDE:
      // Hiding a hidden window ends here, before any message.
      if (!WasVisible) return false;
      Swp |= SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
      Minimised();
      Swp |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
      break;
    case SW_SHOWMINIMIZED:
      Minimised();
      Swp |= SWP_SHOWWINDOW;
      break;
    case SW_SHOWMAXIMIZED:
      Maximised();
      Swp |= SWP_SHOWWINDOW;
      break;
    case SW_SHOWNA:
      // Shows the window as it is, minimised or maximised included, while SW_SHOWNOACTIVATE
      // restores it first.
      Swp |= SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
      break;
    case SW_SHOW:
      Swp |= SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      break;
    case SW_SHOWNOACTIVATE:
      Restored();
      Swp |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
      Restored();
      Swp |= SWP_SHOWWINDOW;
      break;
    default:
      SetLastError(ERROR_INVALID_SHOWWIN_COMMAND);
      return WasVisible;
  }
  if (!Geometry) Swp |= SWP_NOSIZE | SWP_NOMOVE;
  // A child window neither activates nor changes its z-order when shown.
  if (W->IsChild()) Swp |= SWP_NOACTIVATE | SWP_NOZORDER;
  // A window the user cannot reach is never activated.
  if (!W->Enabled() || (W->ExStyle & WS_EX_NOACTIVATE)) Swp |= SWP_NOACTIVATE;

  bool Show = ACmdShow != SW_HIDE;
  // Rule: WM_SHOWWINDOW comes before the change of visibility, and only with a change.
  if (Show != WasVisible) {
    WndSend(W, WM_SHOWWINDOW, Show ? TRUE : FALSE, 0);
    if (W->Destroyed) return WasVisible;
  }
  TWnd* Parent = W->Parent;
  // A change of geometry still takes the full path below, as the new rectangle has to be stored
  // even while the parent is hidden.
  if (W->IsChild() && Parent && !Parent->Desktop && !WndReallyVisible(Parent) && !Geometry) {
    // Rule: in a hidden parent only the style changes; the window appears with its parent.
    if (Show)
      W->Style |= WS_VISIBLE;
    else
      W->Style &= ~WS_VISIBLE;
    WndGeometryChanged();
  } else {
    WinPosSet(W, HWND_TOP, NewRect.left, NewRect.top, NewRect.right - NewRect.left,
              NewRect.bottom - NewRect.top, Swp);
  }
  if (W->Destroyed) return WasVisible;
  if (!Show) {
    // Rule: a hidden window gives the focus back to its parent.
    if (GWinFocus && (GWinFocus == W || WndIsDescendant(W, GWinFocus))) {
      // A child passes the focus to its parent; for a top-level window, or a direct child of the
      // desktop, the focus is cleared.
      TWnd* P = W->IsChild() && W->Parent && !W->Parent->Desktop ? W->Parent : nullptr;
      SetFocus(P ? P->Handle : nullptr);
    }
    if (GWinActive == W) FocusWindowGone(W, false);
  }
  return WasVisible;
}

BOOL ShowWindow(HWND AWnd, int ACmdShow) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W || W->Desktop) return FALSE;
  return WinPosShow(W, ACmdShow) ? TRUE : FALSE;
}

BOOL ShowOwnedPopups(HWND AOwner, BOOL AShow) {
  TWnd* O = WndFromHandle(AOwner);
  if (!O) return FALSE;
  // Handles are collected first, because showing and hiding sends messages that may change the
  // desktop's list or destroy some of the popups.
  std::vector<HWND> Popups;
  for (TWnd* C = WndDesktop()->FirstChild; C; C = C->Next)
    if (C->Owner == O) Popups.push_back(C->Handle);
  for (HWND H : Popups) ShowWindow(H, AShow ? SW_SHOWNA : SW_HIDE);
  return TRUE;
}

BOOL BringWindowToTop(HWND AWnd) {
  // SWP_NOACTIVATE is left out on purpose of the flags here: Finish also activates a top-level
  // window, even if it is at the top already.
  return SetWindowPos(AWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ShowWindow returns the earlier visibility, so FALSE from it is no failure; IsWindow then
// decides.
BOOL CloseWindow(HWND AWnd) { return ShowWindow(AWnd, SW_MINIMIZE) || IsWindow(AWnd); }

BOOL GetWindowPlacement(HWND AWnd, WINDOWPLACEMENT* APlacement) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !APlacement) return FALSE;
  APlacement->flags = 0;
  // The minimised and maximised states are reported even for a hidden window; SW_HIDE appears only
  // for a hidden window in the normal state.
  if (W->Style & WS_MINIMIZE)
    APlacement->showCmd = SW_SHOWMINIMIZED;
  else if (W->Style & WS_MAXIMIZE)
    APlacement->showCmd = SW_SHOWMAXIMIZED;
  else
    APlacement->showCmd = W->Visible() ? SW_SHOWNORMAL : SW_HIDE;
  APlacement->ptMinPosition = POINT{-1, -1};
  APlacement->ptMaxPosition = POINT{-1, -1};
  APlacement->rcNormalPosition =
      (W->Style & (WS_MINIMIZE | WS_MAXIMIZE)) ? W->NormalRect : W->Window;
  return TRUE;
}

BOOL SetWindowPlacement(HWND AWnd, const WINDOWPLACEMENT* APlacement) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !APlacement) return FALSE;
  const RECT& R = APlacement->rcNormalPosition;
  // A minimised or maximised window only gets a new rectangle to return to. A normal one is moved
  // first, so that a maximise through showCmd then saves this rectangle as the normal one.
  if (W->Style & (WS_MINIMIZE | WS_MAXIMIZE))
    W->NormalRect = R;
  else
    SetWindowPos(AWnd, nullptr, R.left, R.top, R.right - R.left, R.bottom - R.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(AWnd, static_cast<int>(APlacement->showCmd));
  return TRUE;
}

// [SECTION] Coordinates ---------------------------------------------------------------------------

BOOL GetWindowRect(HWND AWnd, LPRECT ARect) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !ARect) return FALSE;
  *ARect = W->Desktop ? W->Window : WndScreenWindowRect(W);
  return TRUE;
}

BOOL GetClientRect(HWND AWnd, LPRECT ARect) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !ARect) return FALSE;
  *ARect = RECT{0, 0, W->ClientWidth(), W->ClientHeight()};
  return TRUE;
}

BOOL ClientToScreen(HWND AWnd, LPPOINT APoint) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !APoint) return FALSE;
  POINT O = WndClientOrigin(W);
  APoint->x += O.x;
  APoint->y += O.y;
  return TRUE;
}

BOOL ScreenToClient(HWND AWnd, LPPOINT APoint) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !APoint) return FALSE;
  POINT O = WndClientOrigin(W);
  APoint->x -= O.x;
  APoint->y -= O.y;
  return TRUE;
}

int MapWindowPoints(HWND AFrom, HWND ATo, LPPOINT APoints, UINT ACount) {
  // A null handle stands for the desktop, so its points are screen coordinates.
  TWnd* From = AFrom ? WndFromHandle(AFrom) : WndDesktop();
  TWnd* To = ATo ? WndFromHandle(ATo) : WndDesktop();
  if (!From || !To) return 0;
  POINT A = WndClientOrigin(From), B = WndClientOrigin(To);
  // With client origins at (100, 50) and (30, 20), each point shifts by (70, 30), and the result
  // packs 70 in the low word and 30 in the high word.
  int DX = A.x - B.x, DY = A.y - B.y;
  for (UINT I = 0; I < ACount && APoints; ++I) {
    APoints[I].x += DX;
    APoints[I].y += DY;
  }
  // Zero is also the proper result when both origins agree; a cleared error code lets the caller
  // tell this from a failure.
  SetLastError(0);
  return static_cast<int>(MAKELONG(static_cast<WORD>(DX), static_cast<WORD>(DY)));
}

// Goes from front to back, so the first match is the uppermost child. APoint is in the parent's
// client coordinates; only direct children are searched, and their frames count as part of them.
TWnd* WinPosChildAt(TWnd* AParent, POINT APoint, UINT ACwpFlags) {
  for (TWnd* C = AParent->FirstChild; C; C = C->Next) {
    if ((ACwpFlags & CWP_SKIPINVISIBLE) && !C->Visible()) continue;
    if ((ACwpFlags & CWP_SKIPDISABLED) && !C->Enabled()) continue;
    if ((ACwpFlags & CWP_SKIPTRANSPARENT) && (C->ExStyle & WS_EX_TRANSPARENT)) continue;
    if (RectContains(C->Window, APoint)) return C;
  }
  return nullptr;
}

HWND WindowFromPoint(POINT APoint) {
  LRESULT Hit = 0;
  TWnd* W = InputHitTest(APoint, Hit);
  return W ? W->Handle : nullptr;
}

HWND ChildWindowFromPointEx(HWND AParent, POINT APoint, UINT AFlags) {
  TWnd* P = WndFromHandle(AParent);
  if (!P) return nullptr;
  if (!P->Desktop && !RectContains(RECT{0, 0, P->ClientWidth(), P->ClientHeight()}, APoint))
    return nullptr;
  TWnd* C = WinPosChildAt(P, APoint, AFlags);
  // A point inside the parent but on no matching child gives the parent itself; null is left for
  // points outside its client area.
  return C ? C->Handle : P->Handle;
}

HWND ChildWindowFromPoint(HWND AParent, POINT APoint) {
  return ChildWindowFromPointEx(AParent, APoint, CWP_ALL);
}

HWND RealChildWindowFromPoint(HWND AParent, POINT APoint) {
  TWnd* P = WndFromHandle(AParent);
  if (!P) return nullptr;
  // Two forms of the point are needed: child rectangles are relative to the parent, while
  // WM_NCHITTEST takes screen coordinates.
  POINT Screen = APoint;
  POINT O = WndClientOrigin(P);
  Screen.x += O.x;
  Screen.y += O.y;
  for (TWnd* C = P->FirstChild; C; C = C->Next) {
    if (!C->Visible() || !RectContains(C->Window, APoint)) continue;
    // A child that answers HTTRANSPARENT lets the point through to the siblings below it.
    if (WndSend(C, WM_NCHITTEST, 0, PointToLParam(Screen)) == HTTRANSPARENT) continue;
    return C->Handle;
  }
  return P->Handle;
}

BOOL AdjustWindowRectEx(LPRECT ARect, DWORD AStyle, BOOL AMenu, DWORD AExStyle) {
  if (!ARect) return FALSE;
  // The frame a window of this style has here: a child's own frame, or for a top-level window the
  // part the window system draws (the desktop draws captions and sizing borders outside).
  TWnd Probe;
  Probe.Style = AStyle;
  Probe.ExStyle = AExStyle;
  TWnd FakeParent;
  // Only a window without WS_CHILD is laid out as a child of the desktop, which selects the
  // top-level frame.
  FakeParent.Desktop = !(AStyle & WS_CHILD);
  Probe.Parent = &FakeParent;
  // Id carries the menu flag into the layout, and a child window never gets a menu bar.
  Probe.Id = AMenu && !(AStyle & WS_CHILD) ? 1 : 0;
  // Scroll bars are not part of the result; as in Win32, the caller adds room for them.
  Probe.Style &= ~(WS_VSCROLL | WS_HSCROLL);
  TFrameLayout L = NcLayout(&Probe, 1000, 1000);
  // The frame is measured on a window of 1000 by 1000. If its client area were 4, 30, 996, 996,
  // the rectangle would grow by 4 at the left, 30 at the top and 4 at the right and bottom.
  ARect->left -= L.Client.left;
  ARect->top -= L.Client.top;
  ARect->right += 1000 - L.Client.right;
  ARect->bottom += 1000 - L.Client.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT ARect, DWORD AStyle, BOOL AMenu) {
  return AdjustWindowRectEx(ARect, AStyle, AMenu, 0);
}
