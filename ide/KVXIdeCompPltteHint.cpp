// The hint of a component button: when the palette asks for it, how long it waits and stays,
// and the messages that end it.

#include "ide/KVXIdeCompPltte.h"

#include "controls/Application.h"
#include "controls/HintWindow.h"
#include "controls/Screen.h"

// [SECTION] The palette's side --------------------------------------------------------------------

void TKVXComponentPalette::UpdateComponentHint() {
  if (!HandleAllocated() || !FHint) return;
  const bool OnComponent = FHotButton >= 0 && FHotButton < static_cast<Integer>(FButtons.size()) &&
                           FButtons[static_cast<size_t>(FHotButton)].Kind == pbkComponent &&
                           FButtons[static_cast<size_t>(FHotButton)].PageItem;
  // The arrow and drop-down buttons have no hint, so moving onto one ends a hint that shows or
  // waits. Moving within one component button reaches neither branch, and its pause or display
  // time runs on.
  if (!FComponentHints || !OnComponent) {
    FHint->CancelHint();
  } else if (FHotButton != FLastHintButton) {
    const TKVXCompPaletteBtnInfo& B = FButtons[static_cast<size_t>(FHotButton)];
    const TPoint Pos = ClientToScreen(TPoint{B.Bounds.left, B.Bounds.bottom + 2});
    String Text = B.PageItem->GetCaption();
    DoComponentHint(B.PageItem, Text);
    FHint->UpdateHint(Pos, Text);
  }
  // Recorded for buttons without a hint too: going from button 3 to the arrow (0) and back to 3
  // counts as a change and asks for the hint again.
  FLastHintButton = FHotButton;
}

// [SECTION] TPaletteHint --------------------------------------------------------------------------

TPaletteHint::TPaletteHint(TKVXComponentPalette* APalette) : FPalette(APalette) {
  FTimer = TTimer::Create(nullptr);
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer(TNotifyEvent::Bind<&TPaletteHint::TimerExpired>(this));
}

void TPaletteHint::Destroy() {
  // Must come before the frees: it takes out the message hook, which is bound to this object, and
  // still uses the timer and the window.
  CancelHint();
  FreeAndNil(FTimer);
  FreeAndNil(FHintWindow);
  inherited::Destroy();
}

TKVXMessageHook TPaletteHint::Hook() {
  return TKVXMessageHook::Bind<&TPaletteHint::IsHintMsg>(this);
}

// One timer serves both the wait and the display time; FTimerMode tells TimerExpired which of them
// ended. Switching it off and on makes the new interval count from its start.
void TPaletteHint::StartTimer(Integer AInterval, TPaletteHintTimerMode AMode) {
  FTimer->SetEnabled(false);
  FTimerMode = AMode;
  // The floor of 1 also guards the cast: -1 would otherwise become 4294967295 milliseconds.
  FTimer->SetInterval(static_cast<Cardinal>(std::max(AInterval, 1)));
  FTimer->SetEnabled(true);
}

void TPaletteHint::UpdateHint(TPoint APos, const String& AMsg) {
  FPos = APos;
  FText = AMsg;
  // While the hint still waits, each call starts the pause over with the new text and position.
  if (FActive)
    ShowHint();
  else
    StartTimer(Application->GetHintPause(), tmShow);
}

void TPaletteHint::TimerExpired(TObject*) {
  if (FTimerMode == tmShow)
    ShowHint();
  else
    CancelHint();
}

void TPaletteHint::ShowHint() {
  FTimer->SetEnabled(false);
  // The flag keeps the hook single when a visible hint moves from button to button and this runs
  // again without a CancelHint between.
  if (!FHooked) {
    AddMessageHook(Hook());
    FHooked = true;
  }
  if (!FHintWindow) FHintWindow = Application->GetHintWindowClass().Create(nullptr);
  FHintWindow->SetColor(Application->GetHintColor());
  FHintWindow->GetFont()->Assign(Screen->GetHintFont());
  TRect R = FHintWindow->CalcHintRect(Screen->GetWidth(), FText, nullptr);
  OffsetRect(&R, FPos.x, FPos.y);
  FHintWindow->ActivateHint(R, FText);
  FHintWindow->Update();
  StartTimer(Application->GetHintHidePause(), tmHide);
  FActive = true;
}

void TPaletteHint::CancelHint() {
  if (FTimer) FTimer->SetEnabled(false);
  // Only the window's handle goes; the object stays for the next ShowHint.
  if (FHintWindow) FHintWindow->ReleaseHandle();
  if (FHooked) {
    RemoveMessageHook(Hook());
    FHooked = false;
  }
  FActive = false;
}

void TPaletteHint::IsHintMsg(TMsg& AMsg) {
  if (FHintWindow && FHintWindow->IsHintMsg(AMsg)) CancelHint();
}
