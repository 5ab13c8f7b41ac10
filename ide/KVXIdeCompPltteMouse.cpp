// The component palette's mouse: hot-tracking, picking a class on button down, the user's tab
// changes, and the messages that end a hint.

#include "ide/KVXIdeCompPltte.h"

// Keeps the hot button, the chosen item and the hint in step with the mouse. WndProc, MouseMove
// and MouseDown all call UpdateHotButton, which reads the cursor position itself, finds the button
// under it in FButtons, repaints what changed and then updates the hint. On a click it also sets
// FSelectedItem, or returns true so that MouseDown opens the overflow list. A tab change switches
// the active page, lays out its strip and clears the choice.
bool TKVXComponentPalette::UpdateHotButton(bool ARepaint, bool AClick) {
  if (!HandleAllocated()) return false;
  POINT P{};
  GetCursorPos(&P);
  const TPoint C = ScreenToClient(P);
  const Integer H0 = FHotButton;
  const Integer Count = static_cast<Integer>(FButtons.size());
  // The arrow button's item is null, so with nothing chosen this finds the arrow, index 0. The
  // result is -1 when the chosen item has no button, as after a pick from the overflow list.
  auto ChosenIndex = [this, Count]() {
    for (Integer I = 0; I < Count; ++I)
      if (FButtons[static_cast<size_t>(I)].Kind != pbkDropDown &&
          FButtons[static_cast<size_t>(I)].PageItem == FSelectedItem)
        return I;
    return Integer(-1);
  };
  // Must be read before the click below changes FSelectedItem, or the button that loses the choice
  // would not be repainted.
  const Integer S0 = ChosenIndex();
  Integer H = -1;
  for (Integer I = 0; I < Count && H < 0; ++I)
    if (PtInRect(&FButtons[static_cast<size_t>(I)].Bounds, C)) H = I;
  FHotButton = H;

  bool DropDown = false;
  if (AClick && H >= 0) {
    const TKVXCompPaletteBtnInfo& B = FButtons[static_cast<size_t>(H)];
    if (B.Kind == pbkDropDown)
      DropDown = true;
    else
      FSelectedItem = B.PageItem;
  }
  if (ARepaint) {
    const Integer S = ChosenIndex();
    // Clicking hot button 3 while the arrow is chosen gives H0 = H = 3, S0 = 0 and S = 3: buttons
    // 0 and 3 are repainted.
    if (H0 != H && H0 < Count) InvalidateButton(H0);
    if (S0 != S && S0 < Count) InvalidateButton(S0);
    if (H0 != H || S0 != S) InvalidateButton(H);
  }
  UpdateComponentHint();
  return DropDown;
}

void TKVXComponentPalette::WndProc(TMessage& Message) {
  const UINT M = Message.Msg;
  if ((M >= WM_MOUSEFIRST && M <= WM_MOUSELAST) || M == CM_MOUSEENTER || M == CM_MOUSELEAVE ||
      M == WM_MOUSELEAVE)
    UpdateHotButton(true, false);
  inherited::WndProc(Message);
}

void TKVXComponentPalette::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  UpdateHotButton(true, false);
}

void TKVXComponentPalette::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // UpdateHotButton comes last in the test because it makes the choice: other mouse buttons and a
  // disabled palette must not reach it.
  if (Button == mbLeft && GetEnabled() && UpdateHotButton(true, true)) ShowDropList();
}

void TKVXComponentPalette::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST:
      // The display area is the palette's own: its buttons take the mouse there.
      Message.Result = HTCLIENT;
      return;
    case CM_CANCELMODE:
    case WM_CANCELMODE:
      inherited::Dispatch(Message);
      if (FHint) FHint->CancelHint();
      return;
    default:
      inherited::Dispatch(Message);
  }
}

void TKVXComponentPalette::Change() {
  const Integer I = GetTabIndex();
  // RebuildTabs adds the tabs in FPages order, so a tab's index is its page's index; -1, no tab,
  // leaves no active page.
  FActivePage = I >= 0 && I < PageCount() ? FPages[static_cast<size_t>(I)] : nullptr;
  LayoutButtons();
  FSelectedItem = nullptr;
  FHotButton = -1;
  inherited::Change();
}
