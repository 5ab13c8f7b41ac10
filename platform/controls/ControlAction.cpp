// A control's action (TControl::Action with TControlActionLink) and the caption that follows the
// control's name at design time.
//
// [SECTION] TControlActionLink
// [SECTION] TControl: the action
// [SECTION] TControl: the caption that follows the name
#include "controls/ActnList.h"
#include "controls/Controls.h"

// Ties a control to an action so that the two share caption, enabled state, hint, help context,
// visibility and click handler. SetAction creates the link on first use, hands it the action and
// lets ActionChange copy the action's values into the control. After that the link's setters pass
// single changes on, but only for a property that still matches the action. The same match tests
// decide whether the control's own values count as stored, and Click chooses between the control's
// handler and the action. ChangeName separately keeps a caption equal to the name through a
// rename.
DEFINE_CLASS(TControlActionLink, "Controls") {}

// [SECTION] TControlActionLink --------------------------------------------------------------------

void TControlActionLink::AssignClient(TObject* AClient) { FClient = As<TControl>(AClient); }

// The link is judged by comparing current values, with no flag kept. If the action says "Save" and
// the control is changed to "Store", the caption is no longer linked and SetCaption leaves it
// alone. A setter must therefore run while the action still holds its old value, or the comparison
// already fails.
bool TControlActionLink::IsCaptionLinked() {
  return inherited::IsCaptionLinked() && FClient->GetCaption() == CustomAction()->GetCaption();
}

// A client that offers no checked value counts as linked here, so SetChecked has to test for the
// value itself.
bool TControlActionLink::IsCheckedLinked() {
  if (!inherited::IsCheckedLinked()) return false;
  std::optional<bool> Checked = CheckedOf();
  return !Checked || *Checked == CustomAction()->GetChecked();
}

bool TControlActionLink::IsEnabledLinked() {
  return inherited::IsEnabledLinked() && FClient->GetEnabled() == CustomAction()->GetEnabled();
}

bool TControlActionLink::IsGroupIndexLinked() {
  if (!inherited::IsGroupIndexLinked()) return false;
  std::optional<Integer> Group = GroupIndexOf();
  return !Group || *Group == CustomAction()->GetGroupIndex();
}

bool TControlActionLink::IsHelpContextLinked() {
  return inherited::IsHelpContextLinked() &&
         FClient->GetHelpContext() == CustomAction()->GetHelpContext();
}

bool TControlActionLink::IsHintLinked() {
  return inherited::IsHintLinked() && FClient->GetHint() == CustomAction()->GetHint();
}

bool TControlActionLink::IsImageIndexLinked() {
  if (!inherited::IsImageIndexLinked()) return false;
  std::optional<TImageIndex> Image = ImageIndexOf();
  return !Image || *Image == CustomAction()->GetImageIndex();
}

bool TControlActionLink::IsVisibleLinked() {
  return inherited::IsVisibleLinked() && FClient->GetVisible() == CustomAction()->GetVisible();
}

bool TControlActionLink::IsOnExecuteLinked() {
  return inherited::IsOnExecuteLinked() && FAction &&
         FClient->GetOnClick() == FAction->GetOnExecute();
}

void TControlActionLink::SetCaption(const String& AValue) {
  if (IsCaptionLinked()) FClient->SetCaption(AValue);
}

void TControlActionLink::SetChecked(bool AValue) {
  // The first test asks whether a value is present, not whether it is true: an optional holding
  // false still passes.
  if (CheckedOf() && IsCheckedLinked()) SetCheckedOf(AValue);
}

void TControlActionLink::SetEnabled(bool AValue) {
  if (IsEnabledLinked()) FClient->SetEnabled(AValue);
}

void TControlActionLink::SetGroupIndex(Integer AValue) {
  if (GroupIndexOf() && IsGroupIndexLinked()) SetGroupIndexOf(AValue);
}

void TControlActionLink::SetHelpContext(THelpContext AValue) {
  if (IsHelpContextLinked()) FClient->SetHelpContext(AValue);
}

void TControlActionLink::SetHint(const String& AValue) {
  if (IsHintLinked()) FClient->SetHint(AValue);
}

void TControlActionLink::SetImageIndex(TImageIndex AValue) {
  if (ImageIndexOf() && IsImageIndexLinked()) SetImageIndexOf(AValue);
}

void TControlActionLink::SetVisible(bool AValue) {
  if (IsVisibleLinked()) FClient->SetVisible(AValue);
}

void TControlActionLink::SetOnExecute(TNotifyEvent AValue) {
  if (IsOnExecuteLinked()) FClient->SetOnClick(AValue);
}

// [SECTION] TControl: the action ------------------------------------------------------------------

TBasicAction* TControl::GetAction() const {
  TControlActionLink* Link = GetActionLink();
  return Link ? Link->GetAction() : nullptr;
}

TControlActionLink* TControl::GetActionLink() const {
  return FExtra ? FExtra->ActionLink : nullptr;
}

TControlActionLinkClass TControl::GetActionLinkClass() const {
  return TControlActionLink::StaticClass();
}

void TControl::SetAction(TBasicAction* AValue) {
  if (!AValue) {
    // Only the link goes; values copied earlier from the action stay in the control.
    if (FExtra && FExtra->ActionLink) FreeAndNil(FExtra->ActionLink);
    FControlStyle.Exclude(csActionClient);
    return;
  }
  FControlStyle.Include(csActionClient);
  // A reference, so the assignment below puts the new link where GetActionLink looks for it.
  TControlActionLink*& Link = Extra().ActionLink;
  if (!Link) {
    Link = GetActionLinkClass().Create(static_cast<TObject*>(this));
    Link->SetOnChange(TNotifyEvent::Bind<&TControl::DoActionChange>(this));
  }
  Link->SetAction(AValue);
  // While either side is loading, values the control already has are respected; otherwise the
  // action overwrites them.
  ActionChange(AValue, AValue->IsLoading() || IsLoading());
}

void TControl::DoActionChange(TObject* Sender) {
  // A notification from anything but the current action is ignored.
  if (Sender == GetAction()) ActionChange(Sender, false);
}

// With ACheckDefaults, a property is taken over only while it looks untouched: a hint "Print now"
// survives, an empty one is replaced, and a control already disabled or hidden stays so. Without
// it, all six are overwritten. A sender that is not a TCustomAction changes nothing.
void TControl::ActionChange(TObject* Sender, bool ACheckDefaults) {
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  if (!A) return;
  // A caption that still shows the control's name is no caption of its own.
  if (!ACheckDefaults || GetCaption().empty() || GetCaption() == GetName())
    SetCaption(A->GetCaption());
  if (!ACheckDefaults || GetEnabled()) SetEnabled(A->GetEnabled());
  if (!ACheckDefaults || GetHint().empty()) SetHint(A->GetHint());
  if (!ACheckDefaults || GetHelpContext() == 0) SetHelpContext(A->GetHelpContext());
  if (!ACheckDefaults || GetVisible()) SetVisible(A->GetVisible());
  if (!ACheckDefaults || !GetOnClick().Assigned()) SetOnClick(A->GetOnExecute());
}

// True without a link or once the caption differs from the action's; the other Is...Stored methods
// follow the same pattern.
bool TControl::IsCaptionStored() const {
  TControlActionLink* Link = GetActionLink();
  return !Link || !Link->IsCaptionLinked();
}

bool TControl::IsEnabledStored() const {
  TControlActionLink* Link = GetActionLink();
  return !Link || !Link->IsEnabledLinked();
}

bool TControl::IsHintStored() const {
  TControlActionLink* Link = GetActionLink();
  return !Link || !Link->IsHintLinked();
}

bool TControl::IsHelpContextStored() const {
  TControlActionLink* Link = GetActionLink();
  return !Link || !Link->IsHelpContextLinked();
}

bool TControl::IsVisibleStored() const {
  TControlActionLink* Link = GetActionLink();
  return !Link || !Link->IsVisibleLinked();
}

bool TControl::IsOnClickStored() const {
  TControlActionLink* Link = GetActionLink();
  return !Link || !Link->IsOnExecuteLinked();
}

void TControl::Click() {
  TControlActionLink* Link = GetActionLink();
  TBasicAction* A = Link ? Link->GetAction() : nullptr;
  // A handler of the control's own replaces the action, which is then not executed. If the handler
  // is merely the action's OnExecute, the click goes through the link instead, except at design
  // time.
  if (FOnClick.Assigned() && A && !(FOnClick == A->GetOnExecute()))
    FOnClick(this);
  else if (!IsDesigning() && A)
    Link->Execute(this);
  else
    FOnClick(this);
}

// [SECTION] TControl: the caption that follows the name -------------------------------------------

void TControl::ChangeName(const String& ANewName) {
  // While anything is read the stream brings the control's own text.
  TComponent* O = GetOwner();
  // Must be worked out before the inherited call, while GetName still gives the old name. Renaming
  // Button1 to SaveBtn turns the text "Button1" into "SaveBtn", but a text of "Save" is kept.
  bool Follow = FControlStyle.Contains(csSetCaption) && !IsLoading() &&
                !GetComponentState().Contains(csReading) && !(O && O->IsLoading()) &&
                GetText() == GetName();
  inherited::ChangeName(ANewName);
  if (Follow) SetText(ANewName);
}
