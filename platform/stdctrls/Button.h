// Push buttons and the base of every button-like windowed control: TButtonControl (the press by
// mouse and Space, Checked, WordWrap), TButtonActionLink, TCustomButton and
// TButton (Default, Cancel, ModalResult).
//
// How a button control is pressed (TButtonControl, one state machine for push buttons, check
// boxes and radio buttons):
//
//   | Input                         | Condition             | Result |
//   |-------------------------------|-----------------------|---------------------------------------|
//   | left press (or double click)  | enabled               | focus, capture, pressed look | |
//   mouse move                    | left press held       | pressed look only while over it       |
//   | left release                  | left press held       | over it: ButtonClicked (after the |
//   |                               |                       | capture went), else nothing | | Space
//   down                    | no left press held    | pressed look                          | |
//   Space up                      | Space down seen       | ButtonClicked                         |
//   | focus lost, capture lost,     | a press held          | the press ends without a click | |
//   disabled                      |                       |                                       |
//
// ButtonClicked is the control's answer: a push button clicks, a check box toggles, a radio
// button checks itself.
//
// Default and Cancel (TCustomButton): Enter reaches the form as CM_DIALOGKEY (unless the focused
// control wants it, as a memo with WantReturns does) and the form broadcasts it; the "active"
// button answers: the focused button while a button has the focus, otherwise the Default button.
// Escape clicks a Cancel button wherever the focus is. A click first sets the parent form's
// ModalResult to the button's, which ends a ShowModal loop when it is not mrNone.
#pragma once

#include "controls/ActnList.h"
#include "controls/Controls.h"
#include "controls/Forms.h"

class TButtonControl;

// [SECTION] TButtonActionLink ---------------------------------------------------------------------

// The link of a button control to its action: the control link, with the action's Checked as the
// control's checked state (set without a click event).
class TButtonActionLink : public TControlActionLink {
  DECLARE_CLASS(TButtonActionLink, TControlActionLink)
 public:
  explicit TButtonActionLink(TObject* AClient) : TControlActionLink(AClient) {}

 protected:
  // TControlActionLink overrides
  std::optional<bool> CheckedOf() const override;
  void SetCheckedOf(bool AValue) override;
};

using TButtonActionLinkClass = TClassOf<TButtonActionLink>;

// [SECTION] TButtonControl ------------------------------------------------------------------------

// The base of push buttons, check boxes and radio buttons: a windowed control that paints itself,
// is pressed by the mouse and by Space (the table of the unit comment), may follow an action, and
// has a checked state that descendants give a meaning.
class TButtonControl : public TCustomControl {
  DECLARE_CLASS(TButtonControl, TCustomControl)
 public:
  explicit TButtonControl(TComponent* AOwner);

  // TControl overrides
  void Dispatch(TMessage& Message) override;

  // [Properties]
  // The caption wraps at the control's width instead of being cut.
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  // The control is drawn pressed: a left press over it, or Space held down.
  bool GetPressed() const { return FPressed; }

  // [Stored tests]: Checked is not stored while it follows the action (TControl has the others).
  bool IsCheckedStored() const;

 protected:
  ~TButtonControl() override = default;

  // What a release after a press means (see the unit comment): nothing here.
  virtual void ButtonClicked() {}
  // The checked state; the base keeps none.
  virtual bool GetChecked() const { return false; }
  virtual void SetChecked(bool) {}
  // While set, a change of the checked state does not fire OnClick (the action link sets it).
  bool GetClicksDisabled() const { return FClicksDisabled; }
  void SetClicksDisabled(bool AValue) { FClicksDisabled = AValue; }
  // TControl overrides
  // The control's values, then the action's Checked (no click).
  void ActionChange(TObject* Sender, bool ACheckDefaults) override;
  TControlActionLinkClass GetActionLinkClass() const override;
  // Ends a press without a click (capture lost, focus lost, disabled).
  void CancelPress();

  // [Painting helpers]
  // The canvas set up for text: the control's font, a clear brush, the text colour (grey when
  // disabled).
  void PrepareTextCanvas(TCanvas* ACanvas, bool AEnabled);
  // DrawText flags for the caption: the prefix, word wrap or one line, right-to-left reading.
  UINT CaptionFlags(UINT AFlags) const;
  // Draws the caption in ARect (vertically centred also when it wraps); returns the rectangle the
  // text took.
  TRect DrawCaption(TCanvas* ACanvas, const TRect& ARect, UINT AHorzFlags);
  // The rectangle the caption takes inside AArea.
  TRect CaptionRect(TCanvas* ACanvas, const TRect& AArea, UINT AHorzFlags);

  // [Message handlers]
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMMouseMove(TWMMouse& Message) override;
  void WMCancelMode(TWMCancelMode& Message) override;
  void WMCaptureChanged(TMessage& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMKeyUp(TWMKey& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  // WM_GETDLGCODE: what keys the control keeps for itself (none here).
  virtual LRESULT DialogCode() { return 0; }
  // The control's own use of a key that OnKeyDown left: Space presses the control. True when
  // the key was used.
  virtual bool ControlKeyDown(Word AKey);
  // Draws a check box or radio button: the box in the state (ACheck 0 unchecked, 1 checked,
  // 2 mixed), the caption beside it (on its left with ACaptionLeft), the focus frame.
  void PaintCheckLike(TCanvas* ACanvas, bool ARadio, Integer ACheck, bool ACaptionLeft);

 private:
  friend class TButtonActionLink;
  void BeginPress(const TWMMouse& Message);
  // Sets the checked state without a click event.
  void SetCheckedQuiet(bool AValue);

  bool FWordWrap : 1 = false;
  bool FClicksDisabled : 1 = false;
  bool FPressed : 1 = false;
  // A left press began over the control and has not been released.
  bool FMouseDown : 1 = false;
  // Space went down while the control had the focus and has not come up.
  bool FSpaceDown : 1 = false;
};

// [SECTION] TCustomButton and TButton -------------------------------------------------------------

// A push button. Clicking it (mouse, Space, Enter while it is the active button, Escape when it is
// the Cancel button, its accelerator) sets the parent form's ModalResult to its own and then runs
// OnClick or its action.
class TCustomButton : public TButtonControl {
  DECLARE_CLASS(TCustomButton, TButtonControl)
 public:
  explicit TCustomButton(TComponent* AOwner);

  // TControl overrides
  // ModalResult into the parent form first, then OnClick or the action.
  void Click() override;

  // The button that answers Enter now: this one while it has the focus; while another button has
  // it, not this one; otherwise the Default button.
  bool GetActive() const;
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool AValue);
  bool GetCancel() const { return FCancel; }
  void SetCancel(bool AValue) { FCancel = AValue; }
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult AValue) { FModalResult = AValue; }

 protected:
  void ButtonClicked() override { Click(); }
  void Paint() override;
  // The themed face of the push button in its state; descendants draw their content on it.
  void PaintFace(TCanvas* ACanvas);
  void CMDialogKey(TCMDialogKey& Message) override;
  void CMDialogChar(TCMDialogChar& Message) override;
  // TWinControl overrides
  // A Default button shows whether it is the active one: any focus change on the form repaints
  // it.
  void CMFocusChanged(TCMFocusChanged& Message) override;

 private:
  TModalResult FModalResult = mrNone;
  bool FDefault = false;
  bool FCancel = false;
};

class TButton : public TCustomButton {
  DECLARE_CLASS(TButton, TCustomButton)
 public:
  explicit TButton(TComponent* AOwner) : TCustomButton(AOwner) {}
};
