// A window's own scroll bars: their state, SetScrollInfo and friends, their geometry, and the
// nested loop that tracks a press on them (arrows and pages repeat, the thumb tracks).

#include "win/Win_p.h"

#include <algorithm>

namespace {

// Keeps a range, page and position for each of a window's two bars and turns them into rectangles,
// hit codes and scroll messages. The setters funnel into SetScrollInfo, which clamps the values,
// shows or hides the bar through its style bit and repaints. NcScrollBarPaint derives arrows and
// thumb from that state, and NcScrollPartAt reads the same rectangles, so what is drawn and what
// is hit agree. ScrollTrack runs its own message loop for a press and shares GTrack with the
// repeat timer. GDefault stands in when a bar exists but no values were set for it.
TScrollBarState GDefault;

// A page that covers the whole range leaves nowhere to go: for 0..99 a page of 100 fails (100 <=
// 99 is false) and a page of 99 passes. Page 0 means no page was given, so a non-empty range is
// enough.
bool CanScroll(const TScrollBarState& S) {
  if (S.Max <= S.Min) return false;
  return S.Page == 0 || S.Page <= S.Max - S.Min;
}

// The last position still shows a full page: range 0..99 with page 10 gives 99 - 9 = 90. Pages 0
// and 1 both give Max.
int MaxPos(const TScrollBarState& S) { return S.Max - std::max(S.Page - 1, 0); }

bool BarStyle(const TWnd* AWnd, bool AVertical) {
  return (AWnd->Style & (AVertical ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

void SetBarStyle(TWnd* AWnd, bool AVertical, bool AShow) {
  DWORD Bit = AVertical ? WS_VSCROLL : WS_HSCROLL;
  // Leaving early when the bit already fits avoids a frame change, and the layout work that goes
  // with it, on every range update.
  if (((AWnd->Style & Bit) != 0) == AShow) return;
  if (AShow)
    AWnd->Style |= Bit;
  else
    AWnd->Style &= ~Bit;
  // The client area changes with the frame.
  WinPosSet(AWnd, nullptr, 0, 0, 0, 0,
            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void RedrawBars(TWnd* AWnd) {
  if (!AWnd->Destroyed && WndReallyVisible(AWnd)) NcPaint(AWnd, nullptr);
}

// Maps SB_HORZ and SB_VERT to the flag the other helpers take. For other values, SB_CTL and
// SB_BOTH among them, it returns false and leaves AVertical unset, so test the result first.
bool Bars(int ABar, bool& AVertical) {
  if (ABar == SB_HORZ)
    AVertical = false;
  else if (ABar == SB_VERT)
    AVertical = true;
  else
    return false;
  return true;
}

}  // namespace

// The state is made on first need and owned by the window. Without ACreate the result is null for
// a bar nobody has set, and callers must handle that.
TScrollBarState* ScrollState(TWnd* AWnd, bool AVertical, bool ACreate) {
  auto& P = AVertical ? AWnd->VScroll : AWnd->HScroll;
  if (!P && ACreate) P = std::make_unique<TScrollBarState>();
  return P.get();
}

int SetScrollInfo(HWND AWnd, int ABar, LPCSCROLLINFO AInfo, BOOL ARedraw) {
  TWnd* W = WndFromHandle(AWnd);
  bool V;
  if (!W || !AInfo || !Bars(ABar, V)) {
    if (W) SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  TScrollBarState& S = *ScrollState(W, V, true);
  // This copy is compared with the new state at the end to decide whether a repaint is needed.
  const TScrollBarState Was = S;
  const bool HadBar = BarStyle(W, V);
  UINT M = AInfo->fMask;
  if (M & SIF_RANGE) {
    S.Min = AInfo->nMin;
    S.Max = AInfo->nMax;
  }
  // nPage is unsigned; capping it before the cast keeps a huge value from turning negative.
  if (M & SIF_PAGE) S.Page = static_cast<int>(std::min<UINT>(AInfo->nPage, 0x7FFFFFFF));
  if (M & SIF_POS) S.Pos = AInfo->nPos;
  // The page fits the range and the position fits the page.
  S.Page = std::clamp(S.Page, 0, std::max(0, S.Max - S.Min + 1));
  // The page must be clamped first because MaxPos reads it. With 0..99, page 10 and an asked
  // position of 95, the result is 90. The inner max keeps the bounds in order when the range is
  // empty.
  S.Pos = std::clamp(S.Pos, S.Min, std::max(S.Min, MaxPos(S)));
  // A call that sets just the position never shows or hides the bar.
  if (M & (SIF_RANGE | SIF_PAGE)) {
    // Rule: a bar that cannot scroll is hidden, or shown disabled with SIF_DISABLENOSCROLL.
    if (CanScroll(S)) {
      // A range that can scroll again lifts a full disable, while a single disabled arrow stays
      // disabled.
      if (S.DisabledArrows == ESB_DISABLE_BOTH) S.DisabledArrows = ESB_ENABLE_BOTH;
      SetBarStyle(W, V, true);
    } else if (M & SIF_DISABLENOSCROLL) {
      SetBarStyle(W, V, true);
    } else {
      SetBarStyle(W, V, false);
    }
  }
  // Rule: the redraw asked for is skipped when the bar stays as it was: it would paint the same
  // pixels, and a layout that sets the same range after every change of many children would
  // repaint the whole frame each time. A bar that came or went has been redrawn with the frame.
  const bool Same = S.Min == Was.Min && S.Max == Was.Max && S.Page == Was.Page &&
                    S.Pos == Was.Pos && S.DisabledArrows == Was.DisabledArrows &&
                    BarStyle(W, V) == HadBar;
  if (ARedraw && !Same) RedrawBars(W);
  // The caller gets the clamped position, which can differ from the one it passed.
  return S.Pos;
}

BOOL GetScrollInfo(HWND AWnd, int ABar, LPSCROLLINFO AInfo) {
  TWnd* W = WndFromHandle(AWnd);
  bool V;
  if (!W || !AInfo || !Bars(ABar, V)) return FALSE;
  TScrollBarState* S = ScrollState(W, V, false);
  if (!S) {
    // No state and no style bit means there is no bar to report on. With the style bit alone the
    // defaults are reported.
    if (!BarStyle(W, V)) {
      SetLastError(ERROR_NO_SCROLLBARS);
      return FALSE;
    }
    S = &GDefault;
  }
  if (AInfo->fMask & SIF_RANGE) {
    AInfo->nMin = S->Min;
    AInfo->nMax = S->Max;
  }
  if (AInfo->fMask & SIF_PAGE) AInfo->nPage = static_cast<UINT>(S->Page);
  if (AInfo->fMask & SIF_POS) AInfo->nPos = S->Pos;
  // During a thumb drag this gives the full 32-bit drag position, which the scroll message can
  // carry only in 16 bits.
  if (AInfo->fMask & SIF_TRACKPOS) AInfo->nTrackPos = S->Tracking ? S->TrackPos : S->Pos;
  return TRUE;
}

int SetScrollPos(HWND AWnd, int ABar, int APos, BOOL ARedraw) {
  SCROLLINFO I;
  I.fMask = SIF_POS;
  if (!GetScrollInfo(AWnd, ABar, &I)) {
    TWnd* W = WndFind(AWnd);
    if (!W) return 0;
    // A window without this bar reports an old position of 0, and the new position is still handed
    // on.
    I.nPos = 0;
  }
  int Old = I.nPos;
  I.fMask = SIF_POS;
  I.nPos = APos;
  SetScrollInfo(AWnd, ABar, &I, ARedraw);
  return Old;
}

int GetScrollPos(HWND AWnd, int ABar) {
  SCROLLINFO I;
  I.fMask = SIF_POS;
  return GetScrollInfo(AWnd, ABar, &I) ? I.nPos : 0;
}

BOOL SetScrollRange(HWND AWnd, int ABar, int AMin, int AMax, BOOL ARedraw) {
  // The subtraction is done in 64 bits because it can overflow an int: -2000000000..2000000000
  // spans 4000000000 and is refused.
  if (static_cast<Int64>(AMax) - AMin > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_SCROLLBAR_RANGE);
    return FALSE;
  }
  SCROLLINFO I;
  I.fMask = SIF_RANGE;
  I.nMin = AMin;
  I.nMax = AMax;
  if (!WndFromHandle(AWnd)) return FALSE;
  SetScrollInfo(AWnd, ABar, &I, ARedraw);
  return TRUE;
}

BOOL GetScrollRange(HWND AWnd, int ABar, LPINT AMin, LPINT AMax) {
  SCROLLINFO I;
  I.fMask = SIF_RANGE;
  if (!GetScrollInfo(AWnd, ABar, &I)) {
    if (AMin) *AMin = 0;
    if (AMax) *AMax = 0;
    return FALSE;
  }
  if (AMin) *AMin = I.nMin;
  if (AMax) *AMax = I.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND AWnd, int ABar, BOOL AShow) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  if (ABar == SB_CTL) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  // Changing the frame for the first bar can run window code that destroys the window. The pin is
  // there so that Destroyed can still be read before the second bar is touched.
  TWndPin Pin(W);
  if (ABar == SB_HORZ || ABar == SB_BOTH) SetBarStyle(W, false, AShow != FALSE);
  if (!W->Destroyed && (ABar == SB_VERT || ABar == SB_BOTH)) SetBarStyle(W, true, AShow != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND AWnd, UINT ABar, UINT AArrows) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  bool Changed = false;
  for (bool V : {false, true}) {
    // SB_BOTH passes on both rounds, SB_HORZ and SB_VERT on one. The result is TRUE only if some
    // bar's arrow flags really changed.
    if (!((ABar == SB_BOTH) || (ABar == static_cast<UINT>(V ? SB_VERT : SB_HORZ)))) continue;
    TScrollBarState* S = ScrollState(W, V, true);
    if (S->DisabledArrows != AArrows) Changed = true;
    S->DisabledArrows = AArrows;
  }
  if (Changed) RedrawBars(W);
  return Changed ? TRUE : FALSE;
}

// [SECTION] Geometry ------------------------------------------------------------------------------

TScrollBarPaint NcScrollBarPaint(TWnd* AWnd, const TFrameLayout& ALayout, bool AVertical) {
  TScrollBarPaint B;
  B.Vertical = AVertical;
  B.Bar = AVertical ? ALayout.VScroll : ALayout.HScroll;
  if (RectEmpty(B.Bar)) return B;
  TScrollBarState* SP = ScrollState(AWnd, AVertical, false);
  const TScrollBarState& S = SP ? *SP : GDefault;
  int Len = AVertical ? B.Bar.bottom - B.Bar.top : B.Bar.right - B.Bar.left;
  // On a bar too short for two full arrows each takes half: a length of 20 gives two arrows of 10
  // and no track.
  int Arrow = std::min(GetSystemMetrics(AVertical ? SM_CYVSCROLL : SM_CXHSCROLL), Len / 2);
  if (AVertical) {
    B.Arrow1 = RECT{B.Bar.left, B.Bar.top, B.Bar.right, B.Bar.top + Arrow};
    B.Arrow2 = RECT{B.Bar.left, B.Bar.bottom - Arrow, B.Bar.right, B.Bar.bottom};
  } else {
    B.Arrow1 = RECT{B.Bar.left, B.Bar.top, B.Bar.left + Arrow, B.Bar.bottom};
    B.Arrow2 = RECT{B.Bar.right - Arrow, B.Bar.top, B.Bar.right, B.Bar.bottom};
  }
  B.Enabled = CanScroll(S) && S.DisabledArrows != ESB_DISABLE_BOTH && AWnd->Enabled();
  B.Arrow1Disabled = (S.DisabledArrows & ESB_DISABLE_LTUP) != 0;
  B.Arrow2Disabled = (S.DisabledArrows & ESB_DISABLE_RTDN) != 0;
  B.PressedPart = S.PressedPart;
  int Track = Len - 2 * Arrow;
  // Leaving here keeps the thumb rectangle unset, which NcScrollPartAt tests for.
  if (!B.Enabled || Track <= 0) return B;
  int Range = S.Max - S.Min + 1;
  // The thumb's share of the track is the page's share of the range, at least 8 pixels. A bar of
  // 200 with arrows of 17 has a track of 166, so page 10 of 0..99 gives 166 * 10 / 100 = 16.
  int Thumb = S.Page ? std::max(8, static_cast<int>(static_cast<Int64>(Track) * S.Page / Range))
                     : GetSystemMetrics(AVertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  if (Track - Thumb < 0) return B;
  // While the thumb is dragged it is drawn at the drag position, even if the program has not
  // stored that position.
  int Pos = S.Tracking ? S.TrackPos : S.Pos;
  int MP = MaxPos(S);
  int Offset =
      MP > S.Min
          ? static_cast<int>(static_cast<Int64>(Track - Thumb) * (Pos - S.Min) / (MP - S.Min))
          : 0;
  // Continuing the example, position 45 of at most 90 gives an offset of (166 - 16) * 45 / 90 =
  // 75, so the thumb starts at 92.
  int Start = Arrow + Offset;
  if (AVertical)
    B.Thumb = RECT{B.Bar.left, B.Bar.top + Start, B.Bar.right, B.Bar.top + Start + Thumb};
  else
    B.Thumb = RECT{B.Bar.left + Start, B.Bar.top, B.Bar.left + Start + Thumb, B.Bar.bottom};
  return B;
}

int NcScrollPartAt(TWnd* AWnd, bool AVertical, POINT AWindowPt) {
  TScrollBarPaint B = NcScrollBarPaint(AWnd, NcLayoutOf(AWnd), AVertical);
  if (!RectContains(B.Bar, AWindowPt)) return -1;
  if (RectContains(B.Arrow1, AWindowPt)) return SB_LINEUP;
  if (RectContains(B.Arrow2, AWindowPt)) return SB_LINEDOWN;
  // Without a thumb the track has no page areas, so a point on it hits nothing.
  if (RectEmpty(B.Thumb)) return -1;
  if (RectContains(B.Thumb, AWindowPt)) return SB_THUMBTRACK;
  int C = AVertical ? AWindowPt.y : AWindowPt.x;
  int T = AVertical ? B.Thumb.top : B.Thumb.left;
  return C < T ? SB_PAGEUP : SB_PAGEDOWN;
}

// [SECTION] Tracking ------------------------------------------------------------------------------

namespace {

// The press in progress. The timer callback receives no window, so it finds everything here; a
// null Wnd means no press is being tracked.
struct TTracking {
  TWnd* Wnd = nullptr;
  bool Vertical = true;
  int Part = -1;
  bool Inside = true;
  // The last mouse position in screen coordinates, converted afresh at each use because the window
  // may move.
  POINT Mouse;
  UINT_PTR Timer = 0;
  bool First = true;
} GTrack;

// The position travels in the high word and is cut to 16 bits: 70000 arrives as 4464. A handler
// with a larger range should read SIF_TRACKPOS instead.
void SendScroll(TWnd* AWnd, bool AVertical, WORD ACode, int APos = 0) {
  WndSend(AWnd, AVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(ACode, static_cast<WORD>(APos)), 0);
}

POINT WindowPoint(TWnd* AWnd, POINT AScreen) {
  POINT O = WndWindowOrigin(AWnd);
  return POINT{AScreen.x - O.x, AScreen.y - O.y};
}

void RepeatTimer(UINT_PTR) {
  TWnd* W = GTrack.Wnd;
  if (!W || W->Destroyed) return;
  if (GTrack.First) {
    // After the first delay the repeats come faster.
    GTrack.First = false;
    // The timer is replaced to change its interval from 200 to 50, and the new id is stored so
    // that ScrollTrack stops the right one.
    TimerKillSystem(GTrack.Timer);
    GTrack.Timer = TimerSetSystem(50, RepeatTimer, 0);
  }
  // A page request repeats while the thumb has not reached the mouse.
  int Now = NcScrollPartAt(W, GTrack.Vertical, WindowPoint(W, GTrack.Mouse));
  // Nothing is sent while the mouse is off the pressed part. Paging stops by itself once the thumb
  // lies under the mouse, as the part there is then SB_THUMBTRACK.
  if (Now == GTrack.Part) SendScroll(W, GTrack.Vertical, static_cast<WORD>(GTrack.Part));
}

}  // namespace

void ScrollTrack(TWnd* AWnd, bool AVertical, POINT AScreen) {
  TWndPin Pin(AWnd);
  int Part = NcScrollPartAt(AWnd, AVertical, WindowPoint(AWnd, AScreen));
  if (Part < 0) return;
  TScrollBarState* S = ScrollState(AWnd, AVertical, true);
  TScrollBarPaint B = NcScrollBarPaint(AWnd, NcLayoutOf(AWnd), AVertical);
  if (!B.Enabled) return;
  // Capture keeps moves and the button release coming to this window when the mouse leaves it.
  SetCapture(AWnd->Handle);
  S->PressedPart = Part;
  GTrack = TTracking{AWnd, AVertical, Part, true, AScreen, 0, true};
  int Grab = 0;
  int Track = 0, ThumbLen = 0, TrackStart = 0;
  if (Part == SB_THUMBTRACK) {
    S->Tracking = true;
    // Starting from the stored position keeps the thumb in place until the mouse moves.
    S->TrackPos = S->Pos;
    POINT WP = WindowPoint(AWnd, AScreen);
    // Where inside the thumb it was gripped, so that the thumb does not jump to put its edge under
    // the mouse.
    Grab = AVertical ? WP.y - B.Thumb.top : WP.x - B.Thumb.left;
    int Len = AVertical ? B.Bar.bottom - B.Bar.top : B.Bar.right - B.Bar.left;
    int Arrow = AVertical ? B.Arrow1.bottom - B.Arrow1.top : B.Arrow1.right - B.Arrow1.left;
    ThumbLen = AVertical ? B.Thumb.bottom - B.Thumb.top : B.Thumb.right - B.Thumb.left;
    // How far the thumb can travel, not the length of the track.
    Track = Len - 2 * Arrow - ThumbLen;
    TrackStart = (AVertical ? B.Bar.top : B.Bar.left) + Arrow;
  } else {
    SendScroll(AWnd, AVertical, static_cast<WORD>(Part));
    GTrack.Timer = TimerSetSystem(200, RepeatTimer, 0);
  }
  RedrawBars(AWnd);
  MSG M;
  for (;;) {
    if (AWnd->Destroyed) break;
    if (!GetMessage(&M, nullptr, 0, 0)) {
      // The quit message ends this nested loop and is posted again so that the outer loop sees it
      // too.
      PostQuitMessage(static_cast<int>(M.wParam));
      break;
    }
    if (AWnd->Destroyed) break;
    if (M.message == WM_LBUTTONUP) {
      if (Part == SB_THUMBTRACK) SendScroll(AWnd, AVertical, SB_THUMBPOSITION, S->TrackPos);
      break;
    }
    if (M.message == WM_MOUSEMOVE) {
      GTrack.Mouse = M.pt;
      if (Part == SB_THUMBTRACK) {
        POINT WP = WindowPoint(AWnd, M.pt);
        // With a grip of 5, a track start of 17 and the mouse at 97 the offset is 75; a travel of
        // 150 over 0..90 turns that into position 45.
        int At = (AVertical ? WP.y : WP.x) - Grab - TrackStart;
        int MP = S->Max - std::max(S->Page - 1, 0);
        int Pos = Track > 0
                      ? S->Min + static_cast<int>(static_cast<Int64>(std::clamp(At, 0, Track)) *
                                                  (MP - S->Min) / Track)
                      : S->Min;
        // Several pixels can map to one position, so a message goes out only when the position
        // changes.
        if (Pos != S->TrackPos) {
          S->TrackPos = Pos;
          SendScroll(AWnd, AVertical, SB_THUMBTRACK, Pos);
          RedrawBars(AWnd);
        }
      } else {
        bool Inside = NcScrollPartAt(AWnd, AVertical, WindowPoint(AWnd, M.pt)) == Part;
        if (Inside != GTrack.Inside) {
          GTrack.Inside = Inside;
          S->PressedPart = Inside ? Part : -1;
          RedrawBars(AWnd);
        }
      }
      continue;
    }
    // Escape ends the drag without SB_THUMBPOSITION, but SB_ENDSCROLL still follows.
    if (M.message == WM_KEYDOWN && M.wParam == VK_ESCAPE) break;
    TranslateMessage(&M);
    DispatchMessage(&M);
    if (AWnd->Destroyed || GetCapture() != AWnd->Handle) break;
  }
  // The timer is stopped before the Destroyed test, so it does not outlive a window destroyed
  // during the press.
  if (GTrack.Timer) TimerKillSystem(GTrack.Timer);
  GTrack = TTracking{};
  if (AWnd->Destroyed) return;
  S = ScrollState(AWnd, AVertical, true);
  // Tracking must end before SB_ENDSCROLL and the repaint: both then use the stored position, and
  // a thumb whose drag the program ignored goes back.
  S->Tracking = false;
  S->PressedPart = -1;
  if (GetCapture() == AWnd->Handle) ReleaseCapture();
  SendScroll(AWnd, AVertical, SB_ENDSCROLL);
  RedrawBars(AWnd);
}
