// Check boxes and radio buttons: TCustomCheckBox / TCheckBox (State, AllowGrayed, Alignment) and
// TRadioButton (one checked button per parent).
//
// A check box cycles Unchecked -> Checked -> Unchecked on a click and on Space, with Grayed after
// Checked when AllowGrayed. A radio button is checked by a click, Space or its accelerator, and
// checking one unchecks the other radio buttons of its parent; the arrow keys move the focus to
// the previous or next radio button of the parent (in tab order, wrapping) and check it. Both fire
// OnClick for every change of their state, by the user or by code (not while loading, and not for
// the change an action link makes: the action already knows). A checked radio button is a tab
// stop, an unchecked one is not, so Tab enters a group at its checked button.
#pragma once

#include "controls/Alignments.h"
#include "stdctrls/Button.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
DECLARE_TYPEINFO(TCheckBoxState);

// [SECTION] TCustomCheckBox and TCheckBox ---------------------------------------------------------

class TCustomCheckBox : public TButtonControl {
  DECLARE_CLASS(TCustomCheckBox, TButtonControl)
 public:
  explicit TCustomCheckBox(TComponent* AOwner);

  // The next state of the cycle of the unit comment.
  virtual void Toggle();

  TLeftRight GetAlignment() const { return FAlignment; }
  void SetAlignment(TLeftRight AValue);
  bool GetAllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool AValue) { FAllowGrayed = AValue; }
  // Every change fires OnClick (not while loading, not while clicks are disabled).
  TCheckBoxState GetState() const { return FState; }
  void SetState(TCheckBoxState AValue);
  // State is cbChecked; setting it sets cbChecked or cbUnchecked.
  bool GetChecked() const override { return FState == cbChecked; }
  void SetChecked(bool AValue) override;

 protected:
  void ButtonClicked() override { Toggle(); }
  void Paint() override;
  // The accelerator focuses the box and toggles it.
  void CMDialogChar(TCMDialogChar& Message) override;

 private:
  TCheckBoxState FState = cbUnchecked;
  TLeftRight FAlignment = taRightJustify;
  bool FAllowGrayed = false;
};

class TCheckBox : public TCustomCheckBox {
  DECLARE_CLASS(TCheckBox, TCustomCheckBox)
 public:
  explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

// [SECTION] TRadioButton --------------------------------------------------------------------------

class TRadioButton : public TButtonControl {
  DECLARE_CLASS(TRadioButton, TButtonControl)
 public:
  explicit TRadioButton(TComponent* AOwner);

  // Checking unchecks the parent's other radio buttons and fires OnClick; unchecking fires
  // nothing. The button is a tab stop exactly while it is checked.
  bool GetChecked() const override { return FChecked; }
  void SetChecked(bool AValue) override;
  TLeftRight GetAlignment() const { return FAlignment; }
  void SetAlignment(TLeftRight AValue);

 protected:
  void ButtonClicked() override { SetChecked(true); }
  void Paint() override;
  // The arrows stay with the button: they move among the parent's radio buttons.
  LRESULT DialogCode() override { return DLGC_WANTARROWS | DLGC_RADIOBUTTON; }
  bool ControlKeyDown(Word AKey) override;
  // The accelerator focuses and checks the button.
  void CMDialogChar(TCMDialogChar& Message) override;

 private:
  void TurnSiblingsOff();
  // The parent's radio button before or after this one in tab order that can take the focus
  // (wrapping); nil when there is no other.
  TRadioButton* SiblingButton(bool AForward);

  TLeftRight FAlignment = taRightJustify;
  bool FChecked = false;
};
