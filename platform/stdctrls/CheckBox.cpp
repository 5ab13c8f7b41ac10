// Check boxes and radio buttons: their states, the radio group of a parent, the arrow keys among
// radio buttons, accelerators and the themed boxes.
//
// [SECTION] Registration
// [SECTION] Painting a box with its caption
// [SECTION] TCustomCheckBox
// [SECTION] TRadioButton
#include "stdctrls/CheckBox.h"

#include "stdctrls/Button_p.h"

#include <vector>

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)

DEFINE_CLASS(TCustomCheckBox, "StdCtrls") {}

// The framework's published order of TCheckBox.
REGISTER_CLASS(TCheckBox, "StdCtrls") {
  PublishControlProperties(B, {"Action"});
  PublishControlProperties(B, {"Align"});
  // The default repeats the initial value of FAlignment in the header; change the two together.
  B.Property("Alignment", TypeInfo(TLeftRight), &TCustomCheckBox::GetAlignment,
             &TCustomCheckBox::SetAlignment)
      .Default(taRightJustify);
  B.Property("AllowGrayed", TypeInfo(Boolean), &TCustomCheckBox::GetAllowGrayed,
             &TCustomCheckBox::SetAllowGrayed)
      .Default(0);
  PublishControlProperties(B, {"Anchors"});
  PublishControlProperties(B, {"BiDiMode"});
  PublishControlProperties(B, {"Caption"});
  B.Property("Checked", TypeInfo(Boolean), &TCustomCheckBox::GetChecked,
             &TCustomCheckBox::SetChecked)
      .Default(0)
      .Stored(&TButtonControl::IsCheckedStored);
  PublishControlProperties(
      B, {"Color", "Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind", "DragMode"});
  PublishControlProperties(B, {"Enabled"});
  PublishControlProperties(
      B, {"Font", "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  PublishControlProperties(B, {"ShowHint"});
  // State can express cbGrayed, which Checked cannot: setting Checked gives cbChecked or
  // cbUnchecked.
  B.Property("State", TypeInfo(TCheckBoxState), &TCustomCheckBox::GetState,
             &TCustomCheckBox::SetState)
      .Default(cbUnchecked);
  PublishControlProperties(B, {"TabOrder"});
  // Published here with its own default because the constructor turns FTabStop on. The radio
  // button below takes the common definition, as its TabStop follows Checked.
  B.Property("TabStop", TypeInfo(Boolean), &TWinControl::GetTabStop, &TWinControl::SetTabStop)
      .Default(1);
  PublishControlProperties(B, {"Visible"});
  B.Property("WordWrap", TypeInfo(Boolean), &TButtonControl::GetWordWrap,
             &TButtonControl::SetWordWrap)
      .Default(0);
  PublishControlProperties(B, {"StyleElements"});
  PublishControlProperties(B, {"OnClick"});
  PublishControlProperties(
      B, {"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
          "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter", "OnMouseLeave",
          "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

// The framework's published order of TRadioButton.
REGISTER_CLASS(TRadioButton, "StdCtrls") {
  PublishControlProperties(B, {"Action"});
  PublishControlProperties(B, {"Align"});
  B.Property("Alignment", TypeInfo(TLeftRight), &TRadioButton::GetAlignment,
             &TRadioButton::SetAlignment)
      .Default(taRightJustify);
  PublishControlProperties(B, {"Anchors"});
  PublishControlProperties(B, {"BiDiMode"});
  PublishControlProperties(B, {"Caption"});
  B.Property("Checked", TypeInfo(Boolean), &TRadioButton::GetChecked, &TRadioButton::SetChecked)
      .Default(0)
      .Stored(&TButtonControl::IsCheckedStored);
  PublishControlProperties(
      B, {"Color", "Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind", "DragMode"});
  PublishControlProperties(B, {"Enabled"});
  PublishControlProperties(
      B, {"Font", "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  PublishControlProperties(B, {"ShowHint", "TabOrder", "TabStop"});
  PublishControlProperties(B, {"Visible"});
  B.Property("WordWrap", TypeInfo(Boolean), &TButtonControl::GetWordWrap,
             &TButtonControl::SetWordWrap)
      .Default(0);
  PublishControlProperties(B, {"StyleElements"});
  PublishControlProperties(B, {"OnClick"});
  PublishControlProperties(
      B, {"OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter",
          "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter",
          "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

// [SECTION] Painting a box with its caption -------------------------------------------------------

void TButtonControl::PaintCheckLike(TCanvas* ACanvas, bool ARadio, Integer ACheck,
                                    bool ACaptionLeft) {
  // Shared by both kinds of button. ACheck is 0 for unchecked, 1 for checked and 2 for mixed;
  // ACaptionLeft is the Alignment before right-to-left mirroring.
  TRect R = GetClientRect();
  ACanvas->GetBrush()->SetStyle(bsSolid);
  ACanvas->GetBrush()->SetColor(GetColor());
  ACanvas->FillRect(R);
  HDC DC = ACanvas->GetHandle();

  // The theme's states go normal, hot, pressed, disabled for each of unchecked, checked, mixed.
  Integer Sub = !GetEnabled()                            ? 3
                : GetPressed()                           ? 2
                : (GetMouseInClient() && !IsDesigning()) ? 1
                                                         : 0;
  TThemedButton First = ARadio ? tbRadioButtonUncheckedNormal : tbCheckBoxUncheckedNormal;
  // A checked box under the mouse is 1 * 4 + 1 = 5 places after the unchecked normal one. The sum
  // relies on the order of the theme's constants, with four states for each check value.
  TThemedElementDetails Details =
      StyleServices()->GetElementDetails(static_cast<TThemedButton>(First + ACheck * 4 + Sub));
  // 13 by 13 is the starting size, used as it is if the theme leaves Box untouched.
  TSize Box{13, 13};
  StyleServices()->GetElementSize(DC, Details, esActual, Box);

  // True when the caption is on the left and the box at the right edge. Right-to-left alignment
  // swaps the sides, so a left caption together with right-to-left puts the box back on the left.
  bool Left = ACaptionLeft != UseRightToLeftAlignment();
  TRect BoxRect;
  // In a 17 pixel high control a 13 pixel box covers rows 2 to 14.
  BoxRect.top = R.top + (R.Height() - Box.cy) / 2;
  BoxRect.bottom = BoxRect.top + Box.cy;
  BoxRect.left = Left ? R.right - Box.cx : R.left;
  BoxRect.right = BoxRect.left + Box.cx;
  // The classic frame is the fallback both for themes that are off and for a theme that fails to
  // draw the part.
  if (!StyleServices()->Enabled() || !StyleServices()->DrawElement(DC, Details, BoxRect)) {
    UINT Flags = ARadio ? DFCS_BUTTONRADIO : ACheck == 2 ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK;
    // The mixed state sets the checked flag as well, on top of the three-state style, so it shows
    // a mark.
    if (ACheck != 0) Flags |= DFCS_CHECKED;
    if (Sub == 2) Flags |= DFCS_PUSHED;
    if (Sub == 3) Flags |= DFCS_INACTIVE;
    DrawFrameControl(DC, &BoxRect, DFC_BUTTON, Flags);
  }

  // The caption keeps a small gap from the box; it reads from the left unless right to left.
  constexpr Integer Gap = 4;
  TRect TextArea = Left ? Rect(R.left, R.top, BoxRect.left - Gap, R.bottom)
                        : Rect(BoxRect.right + Gap, R.top, R.right, R.bottom);
  PrepareTextCanvas(ACanvas, GetEnabled());
  TRect Text = DrawCaption(ACanvas, TextArea, UseRightToLeftReading() ? DT_RIGHT : DT_LEFT);
  // The focus frame surrounds the text that was drawn, not the whole area. Without a caption it
  // goes round the box, so the focus stays visible; clipping to the client area keeps the widened
  // frame inside the control.
  if (Focused()) {
    TRect F = Text;
    if (GetCaption().empty()) F = BoxRect;
    InflateRect(&F, 2, 1);
    IntersectRect(&F, &F, &R);
    StyleServices()->DrawFocusRect(DC, F);
  }
}

// [SECTION] TCustomCheckBox -----------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  FTabStop = true;
}

// Goes through SetState, so that each step repaints and fires like a change from code. A grayed
// box moves on to unchecked even when AllowGrayed is off, since code can set cbGrayed regardless.
void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked:
      SetState(cbChecked);
      break;
    case cbChecked:
      SetState(FAllowGrayed ? cbGrayed : cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbUnchecked);
      break;
  }
}

// An enum variable can hold a number outside its constants, so the range is checked before
// anything changes. The new state is stored before Click, so a handler reads the new value, and
// setting that same value again inside the handler returns at once instead of firing again.
void TCustomCheckBox::SetState(TCheckBoxState AValue) {
  if (AValue < cbUnchecked || AValue > cbGrayed)
    throw ERangeError(Format("Invalid check box state %d", {static_cast<Integer>(AValue)}));
  if (FState == AValue) return;
  FState = AValue;
  Invalidate();
  if (!GetClicksDisabled() && !IsLoading()) Click();
}

// A grayed box changes with either value, so both true and false fire there.
void TCustomCheckBox::SetChecked(bool AValue) { SetState(AValue ? cbChecked : cbUnchecked); }

void TCustomCheckBox::SetAlignment(TLeftRight AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  Invalidate();
}

void TCustomCheckBox::Paint() {
  PaintCheckLike(GetCanvas(), false, static_cast<Integer>(FState), FAlignment == taLeftJustify);
}

void TCustomCheckBox::CMDialogChar(TCMDialogChar& Message) {
  // A box that cannot take the focus leaves the character to the inherited handling, so another
  // control may use the same letter.
  if (fw_detail::CaptionHasAccel(Message.CharCode(), GetCaption()) && CanFocus()) {
    Message.SetResult(1);
    SetFocus();
    // SetFocus can fail or an event handler can move the focus on, so the box toggles only if the
    // focus really arrived.
    if (Focused()) Toggle();
    return;
  }
  inherited::CMDialogChar(Message);
}

// [SECTION] TRadioButton --------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 113, 17);
}

// Siblings are switched off through this same method, but with false, which skips the block at the
// end; the recursion stops after one level and they fire no Click.
void TRadioButton::SetChecked(bool AValue) {
  if (FChecked == AValue) return;
  FChecked = AValue;
  // Keeps the checked button as the tab stop. A TabStop set by hand lasts until the next change of
  // Checked.
  SetTabStop(AValue);
  Invalidate();
  if (AValue) {
    // Comes before Click, so that a handler asking the siblings already finds them unchecked. It
    // also runs while loading, when Click is held back.
    TurnSiblingsOff();
    if (!GetClicksDisabled() && !IsLoading()) Click();
  }
}

// The group is formed by the direct children of one parent, so separate groups need separate
// containers.
void TRadioButton::TurnSiblingsOff() {
  TWinControl* P = GetParent();
  if (!P) return;
  for (Integer I = 0; I < P->GetControlCount(); ++I)
    if (auto* R = dynamic_cast<TRadioButton*>(P->GetControls(I)); R && R != this)
      R->SetChecked(false);
}

void TRadioButton::SetAlignment(TLeftRight AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  Invalidate();
}

// The tab order list may reach into nested containers, hence the test of the parent. This button
// is let in even if it cannot take the focus, because its position is the starting point.
TRadioButton* TRadioButton::SiblingButton(bool AForward) {
  TWinControl* P = GetParent();
  if (!P) return nullptr;
  std::vector<TWinControl*> All;
  P->GetTabOrderList(All);
  std::vector<TRadioButton*> Group;
  for (TWinControl* W : All)
    if (auto* R = dynamic_cast<TRadioButton*>(W);
        R && R->GetParent() == P && (R == this || R->CanFocus()))
      Group.push_back(R);
  auto Self = std::find(Group.begin(), Group.end(), this);
  // With one member the wrap would lead back to this button, so there is no sibling to return.
  if (Group.size() < 2 || Self == Group.end()) return nullptr;
  size_t I = static_cast<size_t>(Self - Group.begin());
  size_t N = Group.size();
  // Adding N before subtracting keeps the unsigned index from going below zero: from the first of
  // three, backward is (0 + 3 - 1) % 3 = 2.
  return Group[AForward ? (I + 1) % N : (I + N - 1) % N];
}

bool TRadioButton::ControlKeyDown(Word AKey) {
  if (AKey == VK_LEFT || AKey == VK_UP || AKey == VK_RIGHT || AKey == VK_DOWN) {
    // Right and Down go forward, Left and Up backward. The neighbour is checked once it has the
    // focus, and its SetChecked then unchecks this one.
    if (TRadioButton* Next = SiblingButton(AKey == VK_RIGHT || AKey == VK_DOWN)) {
      Next->SetFocus();
      if (Next->Focused()) Next->SetChecked(true);
    }
    // The arrow counts as handled even when there is no sibling to go to.
    return true;
  }
  return inherited::ControlKeyDown(AKey);
}

void TRadioButton::Paint() {
  PaintCheckLike(GetCanvas(), true, FChecked ? 1 : 0, FAlignment == taLeftJustify);
}

void TRadioButton::CMDialogChar(TCMDialogChar& Message) {
  if (fw_detail::CaptionHasAccel(Message.CharCode(), GetCaption()) && CanFocus()) {
    Message.SetResult(1);
    SetFocus();
    // On a button that is already checked this does nothing, so the accelerator then moves the
    // focus without firing Click.
    if (Focused()) SetChecked(true);
    return;
  }
  inherited::CMDialogChar(Message);
}
