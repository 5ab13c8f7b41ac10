// Speed buttons: the press, exclusive groups, the action link, flat and themed faces.
//
// [SECTION] Registration
// [SECTION] TSpeedButtonActionLink
// [SECTION] TSpeedButton: life, action and properties
// [SECTION] TSpeedButton: groups
// [SECTION] TSpeedButton: mouse and messages
// [SECTION] TSpeedButton: painting
#include "stdctrls/SpeedButton.h"

#include "stdctrls/Button_p.h"

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_CLASS(TSpeedButtonActionLink, "Buttons") {}

// The framework's published order of TSpeedButton.
REGISTER_CLASS(TSpeedButton, "Buttons") {
  PublishControlProperties(B, {"Action"});
  PublishControlProperties(B, {"Align"});
  B.Property("AllowAllUp", TypeInfo(Boolean), &TSpeedButton::GetAllowAllUp,
             &TSpeedButton::SetAllowAllUp)
      .Default(0);
  PublishControlProperties(B, {"Anchors"});
  PublishControlProperties(B, {"BiDiMode", "Constraints"});
  B.Property("GroupIndex", TypeInfo(Integer), &TSpeedButton::GetGroupIndex,
             &TSpeedButton::SetGroupIndex)
      .Default(0)
      .Stored(&TSpeedButton::IsGroupIndexStored);
  // Down comes after GroupIndex because SetDown turns true into false while the group is 0;
  // applied the other way round, a stored Down would be lost.
  B.Property("Down", TypeInfo(Boolean), &TSpeedButton::GetDown, &TSpeedButton::SetDown)
      .Default(0)
      .Stored(&TSpeedButton::IsCheckedStored);
  PublishControlProperties(B, {"Caption"});
  PublishControlProperties(B, {"Enabled"});
  B.Property("Flat", TypeInfo(Boolean), &TSpeedButton::GetFlat, &TSpeedButton::SetFlat).Default(0);
  PublishControlProperties(B, {"Font"});
  B.Property("Glyph", &TSpeedButton::GetGlyph, &TSpeedButton::SetGlyph);
  B.Property("Layout", TypeInfo(TButtonLayout), &TSpeedButton::GetLayout, &TSpeedButton::SetLayout)
      .Default(blGlyphLeft);
  B.Property("Margin", TypeInfo(Integer), &TSpeedButton::GetMargin, &TSpeedButton::SetMargin)
      .Default(-1);
  B.Property("NumGlyphs", TypeInfo(TNumGlyphs), &TSpeedButton::GetNumGlyphs,
             &TSpeedButton::SetNumGlyphs)
      .Default(1);
  PublishControlProperties(B, {"ParentFont", "ParentShowHint", "ParentBiDiMode"});
  PublishControlProperties(B, {"PopupMenu"});
  PublishControlProperties(B, {"ShowHint"});
  B.Property("Spacing", TypeInfo(Integer), &TSpeedButton::GetSpacing, &TSpeedButton::SetSpacing)
      .Default(4);
  B.Property("Transparent", TypeInfo(Boolean), &TSpeedButton::GetTransparent,
             &TSpeedButton::SetTransparent)
      .Default(1);
  PublishControlProperties(B, {"Visible"});
  PublishControlProperties(B, {"StyleElements"});
  PublishControlProperties(B, {"OnClick"});
  PublishControlProperties(
      B, {"OnDblClick", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp"});
}

// [SECTION] TSpeedButtonActionLink ----------------------------------------------------------------

std::optional<bool> TSpeedButtonActionLink::CheckedOf() const {
  // The cast relies on GetActionLinkClass, which hands this link class out for speed buttons.
  return static_cast<TSpeedButton*>(FClient)->GetDown();
}

void TSpeedButtonActionLink::SetCheckedOf(bool AValue) {
  // Goes through SetDown, so the group rules hold for the action too: Checked has no effect on a
  // button without a group, and unchecking does not raise the down button of a group without
  // AllowAllUp.
  static_cast<TSpeedButton*>(FClient)->SetDown(AValue);
}

std::optional<Integer> TSpeedButtonActionLink::GroupIndexOf() const {
  return static_cast<TSpeedButton*>(FClient)->GetGroupIndex();
}

void TSpeedButtonActionLink::SetGroupIndexOf(Integer AValue) {
  static_cast<TSpeedButton*>(FClient)->SetGroupIndex(AValue);
}

// [SECTION] TSpeedButton: life, action and properties ---------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // No csSetCaption: a speed button starts without a caption, whatever its name.
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
  // csOpaque is left out of the style set above to match FTransparent, which starts as true;
  // SetTransparent keeps the two in step.
  SetBounds(0, 0, 23, 22);
  FGlyph = TButtonGlyph::Create();
  FGlyph->SetOnChange(TNotifyEvent::Bind<&TSpeedButton::GlyphChanged>(this));
}

void TSpeedButton::Destroy() {
  FreeAndNil(FGlyph);
  inherited::Destroy();
}

void TSpeedButton::Loaded() {
  inherited::Loaded();
  // While the properties were being read, the parent or some siblings may not have been in place,
  // so the group is told again. If two buttons of a group were loaded down, the one whose Loaded
  // runs first raises the other, which then has nothing to announce.
  if (FDown) UpdateExclusive();
}

TControlActionLinkClass TSpeedButton::GetActionLinkClass() const {
  return TSpeedButtonActionLink::StaticClass();
}

// With ACheckDefaults, the action fills in only what is still at its default: a button with
// GroupIndex 2 keeps it, and one that is already down is not touched. The group is set before
// Down, since SetDown refuses true while the group is 0.
void TSpeedButton::ActionChange(TObject* Sender, bool ACheckDefaults) {
  inherited::ActionChange(Sender, ACheckDefaults);
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  if (!A) return;
  if (!ACheckDefaults || FGroupIndex == 0) SetGroupIndex(A->GetGroupIndex());
  if (!ACheckDefaults || !FDown) SetDown(A->GetChecked());
}

void TSpeedButton::GlyphChanged(TObject*) { Invalidate(); }

void TSpeedButton::SetFlat(bool AValue) {
  if (FFlat == AValue) return;
  FFlat = AValue;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout AValue) {
  if (FGlyph->SetLayout(AValue)) Invalidate();
}

void TSpeedButton::SetMargin(Integer AValue) {
  if (FGlyph->SetMargin(AValue)) Invalidate();
}

void TSpeedButton::SetSpacing(Integer AValue) {
  if (FGlyph->SetSpacing(AValue)) Invalidate();
}

void TSpeedButton::SetTransparent(bool AValue) {
  if (FTransparent == AValue) return;
  FTransparent = AValue;
  // An opaque control promises to cover its whole area, which a see-through face does not. Paint
  // consults FTransparent for flat buttons only; the raised face fills its background either way.
  AValue ? FControlStyle.Exclude(csOpaque) : FControlStyle.Include(csOpaque);
  Invalidate();
}

// The order of the tests sets the priority: a disabled button shows the disabled image even when
// it is down, and a down button keeps the exclusive image while it is pressed.
TButtonState TSpeedButton::GetState() const {
  if (!GetEnabled()) return bsDisabled;
  if (FDown) return bsExclusive;
  return FPressedOver ? bsDown : bsUp;
}

bool TSpeedButton::IsCheckedStored() const {
  TControlActionLink* Link = GetActionLink();
  // Without a link there is no action to take the value from, so the button stores its own.
  return !Link || !Link->IsCheckedLinked();
}
bool TSpeedButton::IsGroupIndexStored() const {
  TControlActionLink* Link = GetActionLink();
  return !Link || !Link->IsGroupIndexLinked();
}

// [SECTION] TSpeedButton: groups ------------------------------------------------------------------

void TSpeedButton::SetDown(bool AValue) {
  // Forced before the comparison, so that setting true on a button without a group ends as "no
  // change" in the next line.
  if (FGroupIndex == 0) AValue = false;
  if (AValue == FDown) return;
  // The down button of a group without AllowAllUp stays down until another one goes down.
  if (FDown && !FAllowAllUp) return;
  // The field changes before the group is told, because GroupChanged reads the sender's FDown.
  // Raising a button needs no broadcast: no sibling's state depends on it.
  SetDownQuiet(AValue);
  if (AValue) UpdateExclusive();
}

// Changes the field and repaints, with neither the AllowAllUp test nor a broadcast. GroupChanged
// needs both left out: SetDown would refuse to raise the old button, and a broadcast from each
// sibling would go round the group again.
void TSpeedButton::SetDownQuiet(bool AValue) {
  if (FDown == AValue) return;
  FDown = AValue;
  Invalidate();
}

void TSpeedButton::SetAllowAllUp(bool AValue) {
  if (FAllowAllUp == AValue) return;
  FAllowAllUp = AValue;
  UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(Integer AValue) {
  if (FGroupIndex == AValue) return;
  FGroupIndex = AValue;
  // A button that joins a group passes its own AllowAllUp on to the members and, if it is down,
  // raises the one that was down there.
  UpdateExclusive();
}

// Walks the direct children of the parent, so equal GroupIndex values under different parents do
// not affect each other. Without a parent or a group nothing happens; Loaded makes up for calls
// that came too early.
void TSpeedButton::UpdateExclusive() {
  TWinControl* P = GetParent();
  if (FGroupIndex == 0 || !P) return;
  for (Integer I = 0; I < P->GetControlCount(); ++I)
    if (auto* S = dynamic_cast<TSpeedButton*>(P->GetControls(I));
        S && S != this && S->FGroupIndex == FGroupIndex)
      S->GroupChanged(this);
}

void TSpeedButton::GroupChanged(TSpeedButton* ASender) {
  FAllowAllUp = ASender->FAllowAllUp;
  // Only a sender that is down raises this button; a mere change of AllowAllUp leaves Down alone.
  // With A down and B clicked, B sets its own FDown first, then A arrives here and goes up.
  if (ASender->FDown && FDown) SetDownQuiet(false);
}

// Shared by the mouse release and the accelerator key, so both treat the group alike. Clicking the
// down button of a group without AllowAllUp changes no state but still reaches Click. The group is
// settled first, so an OnClick handler reads the new Down.
void TSpeedButton::ButtonClicked() {
  if (FGroupIndex != 0) {
    if (!FDown)
      SetDown(true);
    else if (FAllowAllUp)
      SetDown(false);
  }
  Click();
}

// [SECTION] TSpeedButton: mouse and messages ------------------------------------------------------

void TSpeedButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_DIALOGCHAR: {
      TCMDialogChar V(Message);
      TWinControl* P = GetParent();
      // A graphic control has no window of its own, so its visibility and that of its parent are
      // both tested here. A key that does not match goes on to the inherited handler.
      if (fw_detail::CaptionHasAccel(V.CharCode(), GetCaption()) && GetEnabled() && GetVisible() &&
          P && P->GetShowing()) {
        V.SetResult(1);
        ButtonClicked();
        return;
      }
      break;
    }
    case CM_BUTTONPRESSED: {
      // Another control of the parent speaks for a group (WParam: its index; LParam: itself).
      auto* S = dynamic_cast<TSpeedButton*>(reinterpret_cast<TControl*>(Message.LParam));
      // LParam has to carry a TControl pointer, as the cast above takes it at its word. A sender
      // that is not a speed button, or that names another group, is ignored.
      if (S && S != this && static_cast<Integer>(Message.WParam) == FGroupIndex) GroupChanged(S);
      return;
    }
    default:
      break;
  }
  inherited::Dispatch(Message);
}

namespace {
// PtInRect leaves out the right and bottom edges: in a client area 23 wide, X = 22 is inside and X
// = 23 is not.
bool Inside(const TControl* AControl, Integer X, Integer Y) {
  TRect R = AControl->GetClientRect();
  POINT P{X, Y};
  return PtInRect(&R, P) != FALSE;
}
}  // namespace

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // Tested after the inherited call, so a button that its OnMouseDown handler disables does not
  // start a press.
  if (Button != mbLeft || !GetEnabled()) return;
  FDragging = true;
  FPressedOver = true;
  Invalidate();
}

void TSpeedButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  // The press ended elsewhere (the capture went away): nothing is pressed any more.
  bool Over = Shift.Contains(ssLeft) && Inside(this, X, Y);
  if (!Shift.Contains(ssLeft)) FDragging = false;
  // Repaints only when the mouse crosses the edge, not on every move. Sliding off shows the button
  // up while FDragging stays set, so sliding back presses it again.
  if (Over != FPressedOver) {
    FPressedOver = Over;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  // FDragging is read after the inherited call: if an OnMouseUp handler disables the button,
  // CMEnabledChanged clears the flag and no click follows.
  if (Button != mbLeft || !FDragging) return;
  FDragging = false;
  bool Over = Inside(this, X, Y);
  if (FPressedOver) {
    // The pressed look ends before ButtonClicked, so the button does not stay pressed while a long
    // OnClick handler runs.
    FPressedOver = false;
    Invalidate();
  }
  if (Over) ButtonClicked();
}

void TSpeedButton::WMLButtonDblClk(TWMMouse& Message) {
  // Read before the inherited call, whose handlers may change Down. In a group, the first click of
  // the pair has already put an up button down, so its double click counts; with AllowAllUp, a
  // button that began down was raised by that click, and it does not.
  bool WasDown = FDown;
  inherited::WMLButtonDblClk(Message);
  if (WasDown) DblClick();
}

void TSpeedButton::CMEnabledChanged(TMessage& Message) {
  // Ends a press in progress, so that a release after the change finds FDragging false and does
  // not click.
  FDragging = false;
  FPressedOver = false;
  inherited::CMEnabledChanged(Message);
}

void TSpeedButton::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  Invalidate();
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
  inherited::CMMouseEnter(Message);
  // Paint gives a disabled button no hot look, so the mouse coming or going changes nothing to
  // draw there.
  if (Message.LParam == 0 && GetEnabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
  inherited::CMMouseLeave(Message);
  if (Message.LParam == 0 && GetEnabled()) Invalidate();
}

// [SECTION] TSpeedButton: painting ----------------------------------------------------------------

void TSpeedButton::Paint() {
  TCanvas* C = GetCanvas();
  TRect R = GetClientRect();
  HDC DC = C->GetHandle();
  bool Enabled = GetEnabled();
  bool Hot = GetMouseInClient() && Enabled && !IsDesigning();
  TCustomStyleServices* Style = StyleServices();
  if (FFlat) {
    if (!FTransparent) {
      C->GetBrush()->SetStyle(bsSolid);
      C->GetBrush()->SetColor(GetColor());
      C->FillRect(R);
    }
    // A flat button shows a frame only while it matters: under the mouse, pressed or down.
    bool Frame = true;
    TThemedToolBar State = ttbButtonNormal;
    // Down outranks pressed, and pressed outranks hot. The ttbButtonNormal above is never drawn,
    // since the idle case clears Frame.
    if (FDown)
      State = Hot ? ttbButtonCheckedHot : ttbButtonChecked;
    else if (FPressedOver)
      State = ttbButtonPressed;
    else if (Hot)
      State = ttbButtonHot;
    else
      Frame = false;
    // The classic edge is the fallback for both cases: styles switched off, or a style that could
    // not draw the element.
    if (Frame &&
        (!Style->Enabled() || !Style->DrawElement(DC, Style->GetElementDetails(State), R))) {
      TRect E = R;
      DrawEdge(DC, &E, FDown || FPressedOver ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    if (!Frame && IsDesigning()) {
      // At design time an idle flat button would be invisible: a dotted outline shows it.
      C->GetPen()->SetStyle(psDot);
      C->GetPen()->SetColor(clBtnShadow);
      C->GetBrush()->SetStyle(bsClear);
      C->Rectangle(R);
      // Put back so that the dotted style does not carry over to later drawing on this canvas.
      C->GetPen()->SetStyle(psSolid);
    }
  } else {
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(GetColor());
    C->FillRect(R);
    bool Pushed = FDown || FPressedOver;
    TThemedButton State = !Enabled ? tbPushButtonDisabled
                          : Pushed ? tbPushButtonPressed
                          : Hot    ? tbPushButtonHot
                                   : tbPushButtonNormal;
    // The themed state names one condition, with disabled first; the classic frame combines flags,
    // so a disabled button that is down is drawn both pushed and inactive.
    if (!Style->Enabled() || !Style->DrawElement(DC, Style->GetElementDetails(State), R)) {
      TRect E = R;
      DrawFrameControl(
          DC, &E, DFC_BUTTON,
          DFCS_BUTTONPUSH | (Pushed ? DFCS_PUSHED : 0) | (Enabled ? 0 : DFCS_INACTIVE));
    }
  }
  C->SetFont(GetFont());
  C->GetBrush()->SetStyle(bsClear);
  TRect Content = R;
  // Keeps the glyph and caption off the frame: a 23 by 22 button leaves 19 by 18 for them.
  InflateRect(&Content, -2, -2);
  UINT Flags = DT_SINGLELINE;
  if (UseRightToLeftReading()) Flags |= DT_RTLREADING;
  FGlyph->Draw(C, Content, GetCaption(), GetState(), Flags, UseRightToLeftAlignment());
}
