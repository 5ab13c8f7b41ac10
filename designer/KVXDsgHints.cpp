// The design hint: when it shows and goes, where it sits below the cursor, and the messages that
// end it.
//
// [SECTION] Life
// [SECTION] Showing and hiding
// [SECTION] Messages that end a hint

#include "designer/KVXDsgDesigner_p.h"

#include "controls/Application.h"
#include "controls/HintWindow.h"
#include "controls/Screen.h"
#include "controls/Timer.h"

#include <vector>

namespace {

// How far below the hot spot the current cursor's picture reaches, so that a hint under the
// cursor is not covered by it: from the hot spot to the lowest opaque row of the AND mask, or,
// when that mask is transparent throughout, to the lowest set row of the XOR mask below it. A
// cursor whose picture cannot be read or has colours gets the system's cursor height.
Integer CursorMargin() {
  const Integer Fallback = GetSystemMetrics(SM_CYCURSOR);
  HCURSOR Cursor = GetCursor();
  ICONINFO Info{};
  if (!Cursor || !GetIconInfo(Cursor, &Info)) return Fallback;
  Integer Result = Fallback;
  BITMAP Bm{};
  if (!Info.hbmColor && Info.hbmMask && GetObject(Info.hbmMask, sizeof(Bm), &Bm) &&
      Bm.bmBitsPixel == 1 && Bm.bmWidthBytes > 0 && Bm.bmHeight > 1) {
    const Integer Stride = Bm.bmWidthBytes;
    const Integer Height = Bm.bmHeight / 2;
    std::vector<Byte> Bits(static_cast<size_t>(Stride) * static_cast<size_t>(Bm.bmHeight));
    if (GetBitmapBits(Info.hbmMask, static_cast<LONG>(Bits.size()), Bits.data())) {
      // The lowest row of one mask that has a byte other than AEmpty; -1 when none.
      const auto LowestRow = [&](Integer AFirstRow, Byte AEmpty) {
        for (Integer Y = Height - 1; Y >= 0; --Y)
          for (Integer X = 0; X < Stride; ++X)
            if (Bits[static_cast<size_t>((AFirstRow + Y) * Stride + X)] != AEmpty) return Y;
        return -1;
      };
      Integer Lowest = LowestRow(0, 0xFF);
      if (Lowest < 0) Lowest = LowestRow(Height, 0x00);
      if (Lowest >= 0) Result = Lowest + 1 - static_cast<Integer>(Info.yHotspot);
    }
  }
  if (Info.hbmMask) DeleteObject(Info.hbmMask);
  if (Info.hbmColor) DeleteObject(Info.hbmColor);
  return Result > 0 ? Result : Fallback;
}

TPoint CursorPos() {
  POINT P{};
  GetCursorPos(&P);
  return TPoint{P.x, P.y};
}

}  // namespace

// [SECTION] Life ----------------------------------------------------------------------------------

void TEngHint::AfterConstruction() {
  inherited::AfterConstruction();
  FTimer = TTimer::Create(nullptr);
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer(TNotifyEvent::Bind<&TEngHint::TimerTick>(this));
}

void TEngHint::Destroy() {
  CancelHint();
  FreeAndNil(FTimer);
  FreeAndNil(FHintWindow);
  inherited::Destroy();
}

TKVXMessageHook TEngHint::Hook() { return TKVXMessageHook::Bind<&TEngHint::IsHintMsg>(this); }

THintWindow* TEngHint::Window() {
  // Made without a window: it classes messages before any hint shows.
  if (!FHintWindow) FHintWindow = Application->GetHintWindowClass().Create(nullptr);
  return FHintWindow;
}

bool TEngHint::TimerEnabled() const { return FTimer && FTimer->GetEnabled(); }

// [SECTION] Showing and hiding --------------------------------------------------------------------

void TEngHint::ActivateHint(bool APauseBeforeShow, bool AHideAfterPause, bool AUseHooks,
                            TControl* ACheckControl, const String& AStr) {
  FNeedStartHideTimer = AHideAfterPause;
  FCheckControl = ACheckControl;
  FUseHooks = AUseHooks;
  FStr = AStr;
  if (APauseBeforeShow)
    StartTimer(Application->GetHintPause(), tmShow);
  else
    Show();
}

void TEngHint::StartTimer(Integer AInterval, TEngHintTimerMode AMode) {
  FTimer->SetEnabled(false);
  FTimerMode = AMode;
  // An interval of 0 would stop the timer instead of firing at once.
  FTimer->SetInterval(static_cast<Cardinal>(std::max(AInterval, 1)));
  FTimer->SetEnabled(true);
}

void TEngHint::TimerTick(TObject*) {
  if (FTimerMode == tmShow)
    Show();
  else
    CancelHint();
}

void TEngHint::Show() {
  const TPoint P = CursorPos();
  // The cursor left the control while the hint waited: nothing shows.
  if (FCheckControl && FEng->FindDesignControl(FindDragTarget(P, true)) != FCheckControl) {
    CancelHint();
    return;
  }
  FTimer->SetEnabled(false);
  if (!FHooked) {
    AddMessageHook(Hook());
    FHooked = true;
  }
  Window();
  FHintWindow->SetColor(Application->GetHintColor());
  FHintWindow->GetFont()->Assign(Screen->GetHintFont());
  TRect R = FHintWindow->CalcHintRect(Screen->GetWidth(), FStr, nullptr);
  OffsetRect(&R, P.x, P.y + CursorMargin());
  FHintWindow->ActivateHint(R, FStr);
  FHintWindow->Update();
  if (FNeedStartHideTimer) StartTimer(Application->GetHintHidePause(), tmHide);
  FActive = true;
}

void TEngHint::CancelHint() {
  if (FTimer) FTimer->SetEnabled(false);
  if (FHintWindow && FHintWindow->HandleAllocated()) ShowWindow(FHintWindow->GetHandle(), SW_HIDE);
  if (FHooked) {
    FHooked = false;
    RemoveMessageHook(Hook());
  }
  FActive = false;
}

void TEngHint::ControlRemoved(TControl* AControl) {
  if (AControl && FCheckControl == AControl) {
    CancelHint();
    FCheckControl = nullptr;
  }
}

// [SECTION] Messages that end a hint --------------------------------------------------------------

void TEngHint::IsHintMsg(TMsg& AMsg) {
  if (FUseHooks && Window()->IsHintMsg(AMsg)) CancelHint();
}

void TEngHint::CheckMessage(const TMessage& AMessage) {
  // Nothing listens while no hint is shown or pending.
  if (!FActive && !TimerEnabled()) return;
  TMsg M{};
  M.message = AMessage.Msg;
  M.wParam = AMessage.WParam;
  M.lParam = AMessage.LParam;
  IsHintMsg(M);
}

DEFINE_CLASS(TEngHint, "KVXDsgDesigner") {}
