// The scroll-bar control: its range and position, the parts' geometry, painting through the
// window system's scroll-bar painter, the mouse (held arrows and pages repeat on a timer, the
// thumb drags) and the keyboard.
#include "stdctrls/ScrollBar.h"

#include "win/FramePainter.h"

#include <algorithm>

// Keeps a position within a range and turns mouse presses, timer ticks and keys into moves of it.
// User moves go through DoScroll, which calls OnScroll and then SetPosition; the range and
// position setters end in SetParams, which limits the position and fires OnChange if it moved. The
// geometry methods derive the parts from the client area on each call, so painting and hit testing
// agree. A press stores its part in FPressed, and EndTracking clears it. During a thumb drag
// FPosition stays put and FTrackPos follows the pointer until the drag ends.
DEFINE_ENUM_TYPEINFO(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack,
                     scTop, scBottom, scEndScroll)
DEFINE_METHOD_TYPEINFO(TScrollEvent,
                       "Sender: TObject; ScrollCode: TScrollCode; var ScrollPos: Integer")

// The framework's published order of TScrollBar.
REGISTER_CLASS(TScrollBar, "StdCtrls") {
  PublishControlProperties(B, {"Align", "Anchors", "BiDiMode", "Constraints", "Ctl3D",
                               "DoubleBuffered", "DragCursor", "DragKind", "DragMode", "Enabled"});
  B.Property("Kind", TypeInfo(TScrollBarKind), &TScrollBar::GetKind, &TScrollBar::SetKind)
      .Default(sbHorizontal);
  B.Property("LargeChange", TypeInfo(TScrollBarInc), &TScrollBar::GetLargeChange,
             &TScrollBar::SetLargeChange)
      .Default(1);
  // The defaults here have to match the initial values of the fields. A Max of 100 equals its
  // default and can be left out of the stream, so a new bar must already hold 100.
  B.Property("Max", TypeInfo(Integer), &TScrollBar::GetMax, &TScrollBar::SetMax).Default(100);
  B.Property("Min", TypeInfo(Integer), &TScrollBar::GetMin, &TScrollBar::SetMin).Default(0);
  // No default: the framework always writes it.
  B.Property("PageSize", TypeInfo(Integer), &TScrollBar::GetPageSize, &TScrollBar::SetPageSize);
  PublishControlProperties(B, {"ParentBiDiMode", "ParentCtl3D", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  B.Property("Position", TypeInfo(Integer), &TScrollBar::GetPosition, &TScrollBar::SetPosition)
      .Default(0);
  PublishControlProperties(B, {"ShowHint"});
  B.Property("SmallChange", TypeInfo(TScrollBarInc), &TScrollBar::GetSmallChange,
             &TScrollBar::SetSmallChange)
      .Default(1);
  PublishControlProperties(B, {"StyleElements", "TabOrder", "TabStop"});
  B.Default(1);
  PublishControlProperties(B, {"Visible"});
  B.Property("OnChange", TypeInfo(TNotifyEvent), &TScrollBar::GetOnChange,
             &TScrollBar::SetOnChange);
  PublishControlProperties(B, {"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter",
                               "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
  B.Property("OnScroll", TypeInfo(TScrollEvent), &TScrollBar::GetOnScroll,
             &TScrollBar::SetOnScroll);
  PublishControlProperties(B, {"OnStartDrag"});
}

namespace {
constexpr UINT_PTR RepeatTimer = 1;
// The first repeat waits, the others follow quickly, as the window system's bars do.
constexpr UINT FirstRepeat = 400;
// Dispatch sets the same timer again with this period, so after the first wait a held part steps
// about 20 times a second.
constexpr UINT NextRepeat = 50;
}  // namespace

// [SECTION] Life and properties -------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csFramed, csDoubleClicks, csOpaque};
  FWidth = 121;
  FHeight = GetSystemMetrics(SM_CYHSCROLL);
  FTabStop = true;
}

// The timer belongs to the window, so it is stopped while the handle still exists, before the
// inherited call.
void TScrollBar::Destroy() {
  if (HandleAllocated()) KillTimer(FHandle, RepeatTimer);
  inherited::Destroy();
}

// SetParams takes streamed values without limiting them, so the position is brought into range
// here, once the whole range is known. OnChange does not fire for this.
void TScrollBar::Loaded() {
  inherited::Loaded();
  FPosition = std::clamp(FPosition, FMin, MaxPosition());
  Invalidate();
}

void TScrollBar::SetKind(TScrollBarKind AValue) {
  if (FKind == AValue) return;
  FKind = AValue;
  // The old height becomes the width and the reverse: 121 by 17 turns into 17 by 121. A stream
  // brings its own size for the new kind, so nothing is swapped while loading.
  if (!IsLoading()) SetBounds(FLeft, FTop, FHeight, FWidth);
  Invalidate();
}

// A page may cover the whole range but no more: 0 to 100 holds 101 positions, so a page of 101
// passes and 102 raises. Callers check before they store anything, which leaves the old values
// intact on failure.
void TScrollBar::CheckRange(Integer AMin, Integer AMax, Integer APage) const {
  if (AMax < AMin || APage < 0 || APage > AMax - AMin + 1)
    throw EInvalidOperation("Scrollbar property out of range");
}

// With Max 100 and a page of 11 the last position is 90, where the page shows 90 to 100. Pages of
// 0 and 1 both give Max. The result is never below FMin, which std::clamp relies on when it is
// used as the upper bound.
Integer TScrollBar::MaxPosition() const {
  return std::max(FMin, FMax - std::max(FPageSize - 1, 0));
}

void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax) {
  // While the stream is read the values come one by one: each is taken as it is.
  if (!IsLoading()) CheckRange(AMin, AMax, FPageSize);
  bool Moved = false;
  FMin = AMin;
  FMax = AMax;
  if (!IsLoading()) APosition = std::clamp(APosition, FMin, MaxPosition());
  if (APosition != FPosition) {
    FPosition = APosition;
    Moved = true;
  }
  Invalidate();
  if (Moved && !IsLoading()) Change();
}

// Each setter checks its new value against the other end as it stands. Going from 0..100 to
// 200..300 by SetMin(200) first raises, since 200 is above 100; SetParams can move both ends
// together.
void TScrollBar::SetMin(Integer AValue) { SetParams(FPosition, AValue, FMax); }
void TScrollBar::SetMax(Integer AValue) { SetParams(FPosition, FMin, AValue); }
void TScrollBar::SetPosition(Integer AValue) { SetParams(AValue, FMin, FMax); }

void TScrollBar::SetPageSize(Integer AValue) {
  if (AValue == FPageSize) return;
  if (!IsLoading()) CheckRange(FMin, FMax, AValue);
  FPageSize = AValue;
  // A larger page lowers MaxPosition, so the position is limited again and OnChange may fire: at
  // position 95 of 0..100, a page of 11 moves it to 90.
  if (!IsLoading()) SetParams(FPosition, FMin, FMax);
  Invalidate();
}

void TScrollBar::Change() { FOnChange(this); }

void TScrollBar::Scroll(TScrollCode AScrollCode, Integer& AScrollPos) {
  FOnScroll(this, AScrollCode, AScrollPos);
}

// The handler sees a target already in range, and SetPosition limits whatever it puts there
// instead. A step at the end of the range still fires OnScroll, but not OnChange, as the position
// stays the same.
void TScrollBar::DoScroll(TScrollCode ACode, Integer APos) {
  APos = std::clamp(APos, FMin, MaxPosition());
  Scroll(ACode, APos);
  SetPosition(APos);
}

// [SECTION] Geometry ------------------------------------------------------------------------------

TRect TScrollBar::ArrowRect(bool ASecond) const {
  TRect C = GetClientRect();
  if (FKind == sbHorizontal) {
    // Half the bar is the limit, so the arrows never overlap. With 17-pixel arrows a bar 20 pixels
    // wide gets two of 10 and an empty track.
    Integer A = std::min<Integer>(GetSystemMetrics(SM_CXHSCROLL), C.right / 2);
    return ASecond ? Rect(C.right - A, 0, C.right, C.bottom) : Rect(0, 0, A, C.bottom);
  }
  Integer A = std::min<Integer>(GetSystemMetrics(SM_CYVSCROLL), C.bottom / 2);
  return ASecond ? Rect(0, C.bottom - A, C.right, C.bottom) : Rect(0, 0, C.right, A);
}

TRect TScrollBar::TrackRect() const {
  TRect C = GetClientRect();
  TRect A1 = ArrowRect(false), A2 = ArrowRect(true);
  if (FKind == sbHorizontal) return Rect(A1.right, 0, A2.left, C.bottom);
  return Rect(0, A1.bottom, C.right, A2.top);
}

// The thumb's share of the track is the page's share of the range, and its start is the position's
// share of the free space. For 0..100 with a page of 11 and a track of 202 pixels, the size is 202
// * 11 / 101 = 22; position 45 of 90 starts at 180 * 45 / 90 = 90. The products are taken in 64
// bits because length times range can exceed an Integer.
TRect TScrollBar::ThumbRect() const {
  TRect T = TrackRect();
  const bool H = FKind == sbHorizontal;
  Integer Len = H ? T.Width() : T.Height();
  Integer Range = FMax - FMin + 1;
  Integer MaxPos = MaxPosition();
  if (MaxPos <= FMin || Len <= 0) return TRect();
  Integer Least = GetSystemMetrics(H ? SM_CXHTHUMB : SM_CYVTHUMB) / 2;
  Integer Size = FPageSize > 0 ? static_cast<Integer>(static_cast<Int64>(Len) * FPageSize / Range)
                               : GetSystemMetrics(H ? SM_CXHTHUMB : SM_CYVTHUMB);
  Size = std::max(Size, Least);
  // A thumb that fills the track has no room to move, so none is shown; PartAt then finds no page
  // parts either.
  if (Size >= Len) return TRect();
  Integer Pos = FPressed == spThumb ? FTrackPos : FPosition;
  Integer Start =
      static_cast<Integer>(static_cast<Int64>(Len - Size) * (Pos - FMin) / (MaxPos - FMin));
  return H ? Rect(T.left + Start, 0, T.left + Start + Size, T.bottom)
           : Rect(0, T.top + Start, T.right, T.top + Start + Size);
}

// The reverse of ThumbRect. With 180 free pixels and positions 0 to 90, an offset of 91 gives (91
// * 90 + 90) / 180 = 46. Offsets beyond the track are limited first, so dragging past an end stays
// on the end position.
Integer TScrollBar::PosFromThumb(Integer AThumbStart) const {
  TRect T = TrackRect(), Th = ThumbRect();
  const bool H = FKind == sbHorizontal;
  Integer Free = (H ? T.Width() - Th.Width() : T.Height() - Th.Height());
  if (Free <= 0) return FPosition;
  Integer Offset = std::clamp(AThumbStart - (H ? T.left : T.top), 0, Free);
  Integer MaxPos = MaxPosition();
  // Rounded to the nearest position.
  return FMin +
         static_cast<Integer>((static_cast<Int64>(Offset) * (MaxPos - FMin) + Free / 2) / Free);
}

TScrollBar::TPart TScrollBar::PartAt(TPoint P) const {
  TRect C = GetClientRect();
  if (!PtInRect(&C, P)) return spNone;
  TRect A1 = ArrowRect(false), A2 = ArrowRect(true), Th = ThumbRect();
  if (PtInRect(&A1, P)) return spArrow1;
  if (PtInRect(&A2, P)) return spArrow2;
  if (IsRectEmpty(&Th)) return spNone;
  if (PtInRect(&Th, P)) return spThumb;
  bool Before = FKind == sbHorizontal ? P.x < Th.left : P.y < Th.top;
  return Before ? spPage1 : spPage2;
}

// [SECTION] Painting ------------------------------------------------------------------------------

void TScrollBar::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // WMSize invalidates the whole bar itself, so the class styles that do this are not needed.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TScrollBar::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.SetResult(1); }

void TScrollBar::WMPaint(TWMPaint& Message) {
  PAINTSTRUCT PS;
  // A DC that comes with the message belongs to the sender; BeginPaint and EndPaint are paired
  // only when there is none, also when Paint throws.
  HDC DC = Message.DC() ? Message.DC() : BeginPaint(FHandle, &PS);
  try {
    Paint(DC);
  } catch (...) {
    if (!Message.DC()) EndPaint(FHandle, &PS);
    throw;
  }
  if (!Message.DC()) EndPaint(FHandle, &PS);
}

void TScrollBar::Paint(HDC DC) {
  TScrollBarPaint B;
  B.Vertical = FKind == sbVertical;
  B.Bar = GetClientRect();
  B.Arrow1 = ArrowRect(false);
  B.Arrow2 = ArrowRect(true);
  B.Thumb = ThumbRect();
  B.Enabled = (GetEnabled() || IsDesigning()) && !IsRectEmpty(&B.Thumb);
  B.Arrow1Disabled = FPosition <= FMin;
  B.Arrow2Disabled = FPosition >= MaxPosition();
  // A held arrow or page part looks pressed only while the pointer is on it. The thumb stays
  // pressed wherever the pointer goes.
  const bool Over = PartAt(FMouse) == FPressed;
  switch (FPressed) {
    case spArrow1:
      B.PressedPart = Over ? SB_LINEUP : -1;
      break;
    case spArrow2:
      B.PressedPart = Over ? SB_LINEDOWN : -1;
      break;
    case spPage1:
      B.PressedPart = Over ? SB_PAGEUP : -1;
      break;
    case spPage2:
      B.PressedPart = Over ? SB_PAGEDOWN : -1;
      break;
    case spThumb:
      B.PressedPart = SB_THUMBTRACK;
      break;
    default:
      break;
  }
  TFrameState S;
  S.Wnd = FHandle;
  S.Style = static_cast<DWORD>(GetWindowLong(FHandle, GWL_STYLE));
  S.Active = true;
  GetFramePainter()->DrawScrollBar(DC, B, S);
  // The focus shows on the thumb.
  if (Focused() && !IsRectEmpty(&B.Thumb)) {
    TRect F = B.Thumb;
    InflateRect(&F, -2, -2);
    if (F.right > F.left && F.bottom > F.top) DrawFocusRect(DC, &F);
  }
}

void TScrollBar::WMSize(TWMSize& Message) {
  inherited::WMSize(Message);
  Invalidate();
}

void TScrollBar::WMSetFocus(TWMSetFocus& Message) {
  inherited::WMSetFocus(Message);
  Invalidate();
}

void TScrollBar::WMKillFocus(TWMKillFocus& Message) {
  inherited::WMKillFocus(Message);
  EndTracking(true);
  Invalidate();
}

void TScrollBar::CMEnabledChanged(TMessage& Message) {
  inherited::CMEnabledChanged(Message);
  if (!GetEnabled()) EndTracking(true);
  Invalidate();
}

// [SECTION] Mouse ---------------------------------------------------------------------------------

void TScrollBar::StepPressed() {
  // Steps pause while the pointer is off the pressed part and resume when it returns. This also
  // stops paging once the thumb has come under the pointer.
  if (PartAt(FMouse) != FPressed) return;
  switch (FPressed) {
    case spArrow1:
      DoScroll(scLineUp, FPosition - FSmallChange);
      break;
    case spArrow2:
      DoScroll(scLineDown, FPosition + FSmallChange);
      break;
    case spPage1:
      DoScroll(scPageUp, FPosition - FLargeChange);
      break;
    case spPage2:
      DoScroll(scPageDown, FPosition + FLargeChange);
      break;
    default:
      break;
  }
}

void TScrollBar::WMLButtonDown(TWMMouse& Message) {
  if (!Focused() && CanFocus() && FTabStop) SetFocus();
  FMouse = Message.Point();
  TPart Part = PartAt(FMouse);
  if (Part != spNone && GetEnabled()) {
    FPressed = Part;
    // Capture brings the moves and the release here even when the pointer leaves the bar.
    SetCapture(FHandle);
    if (Part == spThumb) {
      TRect Th = ThumbRect();
      FGrabOffset = FKind == sbHorizontal ? FMouse.x - Th.left : FMouse.y - Th.top;
      FTrackPos = FPosition;
    } else {
      StepPressed();
      SetTimer(FHandle, RepeatTimer, FirstRepeat, nullptr);
    }
    Invalidate();
  }
  DoMouseDown(Message, mbLeft, {});
}

// The second of two quick presses arrives as a double click; handling it as a press lets each one
// step.
void TScrollBar::WMLButtonDblClk(TWMMouse& Message) { WMLButtonDown(Message); }

void TScrollBar::WMMouseMove(TWMMouse& Message) {
  FMouse = Message.Point();
  if (FPressed == spThumb) {
    Integer Start = (FKind == sbHorizontal ? FMouse.x : FMouse.y) - FGrabOffset;
    Integer Pos = PosFromThumb(Start);
    // Several pixels can fall on one position, so scTrack is sent only when the position differs
    // from the last one.
    if (Pos != FTrackPos) {
      FTrackPos = Pos;
      Integer P = Pos;
      Scroll(scTrack, P);
      Invalidate();
    }
  } else if (FPressed != spNone) {
    Invalidate();
  }
  inherited::WMMouseMove(Message);
}

void TScrollBar::EndTracking(bool AReport) {
  if (FPressed == spNone) return;
  TPart Was = FPressed;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: the nested call then
  // finds nothing pressed, and the end is reported only once.
  FPressed = spNone;
  if (HandleAllocated()) KillTimer(FHandle, RepeatTimer);
  if (HandleAllocated() && GetCapture() == FHandle) ReleaseCapture();
  Invalidate();
  if (!AReport) return;
  // The drag reaches FPosition only here, also when lost focus or a cancelled mode ended it.
  if (Was == spThumb) DoScroll(scPosition, FTrackPos);
  Integer P = FPosition;
  Scroll(scEndScroll, P);
}

void TScrollBar::WMLButtonUp(TWMMouse& Message) {
  FMouse = Message.Point();
  EndTracking(true);
  DoMouseUp(Message, mbLeft);
}

void TScrollBar::WMCancelMode(TWMCancelMode& Message) {
  EndTracking(true);
  inherited::WMCancelMode(Message);
}

void TScrollBar::WMCaptureChanged(TMessage& Message) {
  if (FPressed != spNone && reinterpret_cast<HWND>(Message.LParam) != FHandle) EndTracking(true);
  inherited::WMCaptureChanged(Message);
}

// [SECTION] Keyboard and messages -----------------------------------------------------------------

void TScrollBar::WMKeyDown(TWMKey& Message) {
  if (DoKeyDown(Message)) return;
  switch (Message.CharCode()) {
    case VK_LEFT:
    case VK_UP:
      // Left and Up both step back whatever the bar's kind, as Right and Down both step forward.
      DoScroll(scLineUp, FPosition - FSmallChange);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      DoScroll(scLineDown, FPosition + FSmallChange);
      break;
    case VK_PRIOR:
      DoScroll(scPageUp, FPosition - FLargeChange);
      break;
    case VK_NEXT:
      DoScroll(scPageDown, FPosition + FLargeChange);
      break;
    case VK_HOME:
      DoScroll(scTop, FMin);
      break;
    case VK_END:
      DoScroll(scBottom, MaxPosition());
      break;
    default:
      DefaultHandler(Message.Message);
      break;
  }
}

// Letting go of a moving key ends the move.
void TScrollBar::WMKeyUp(TWMKey& Message) {
  if (DoKeyUp(Message)) return;
  switch (Message.CharCode()) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: {
      Integer P = FPosition;
      Scroll(scEndScroll, P);
      break;
    }
    default:
      DefaultHandler(Message.Message);
      break;
  }
}

void TScrollBar::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move the focus between controls.
      Message.Result = DLGC_WANTARROWS;
      return;
    case WM_TIMER:
      if (Message.WParam == RepeatTimer && FPressed != spNone && FPressed != spThumb) {
        // Setting a timer with the same id replaces it, which turns the first long wait into the
        // short period. It is done before the step, so a handler that ends the press also stops
        // this timer.
        SetTimer(FHandle, RepeatTimer, NextRepeat, nullptr);
        StepPressed();
        return;
      }
      break;
    case WM_MOUSELEAVE:
      FMouseOver = false;
      break;
    default:
      break;
  }
  inherited::Dispatch(Message);
}
