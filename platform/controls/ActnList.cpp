// Actions and action lists.
//
// Handlers may free the action, its list or the form that holds both. Every run that calls
// handlers and goes on afterwards keeps a guard on the stack: an action's TRunGuard, a list's
// TWalk. Freeing marks them, and a marked run touches nothing of the freed object again.
//
// [SECTION] Registration
// [SECTION] The targets of an action
// [SECTION] TContainedAction
// [SECTION] TCustomAction
// [SECTION] TActionLink
// [SECTION] TCustomActionList

#include "controls/ActnList.h"

#include "classes/Reader.h"
#include "controls/Application.h"
#include "controls/Screen.h"

#include <algorithm>

// Runs an action's execute and update requests through a chain of handlers and keeps linked
// clients in step with the action's properties. A request goes to the action list's event, then to
// the application hooks, then to the action's inherited handling, and last to controls of the
// active and main form; the first to report it handled ends the chain. Setters such as SetCaption
// pass the new value to the links, then store it, then call Change. The list's state gates the
// chain: outside asNormal no request runs, and asSuspendedEnabled shows actions enabled while
// their own values wait in FSavedEnabled.
TApplicationActionHooks ApplicationActionHooks;

// [SECTION] Registration ------------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TActionListState, asNormal, asSuspended, asSuspendedEnabled)
DEFINE_METHOD_TYPEINFO(THintEvent, "var HintStr: string; var CanShow: Boolean")

REGISTER_CLASS(TContainedAction, "ActnList") {
  B.Property("Category", TypeInfo(String), &TContainedAction::GetCategory,
             &TContainedAction::SetCategory);
}

DEFINE_CLASS(TCustomAction, "ActnList") {}

// TAction publishes what TCustomAction and TBasicAction implement. A value equal to its default is
// left out of the stream, so a default here must match what a new action starts with, or a saved
// action would load differently.
REGISTER_CLASS(TAction, "ActnList") {
  B.Property("AutoCheck", TypeInfo(Boolean), &TCustomAction::GetAutoCheck,
             &TCustomAction::SetAutoCheck)
      .Default(0);
  B.Property("Caption", TypeInfo(String), &TCustomAction::GetCaption, &TCustomAction::SetCaption);
  B.Property("Checked", TypeInfo(Boolean), &TCustomAction::GetChecked, &TCustomAction::SetChecked)
      .Default(0);
  B.Property("Enabled", TypeInfo(Boolean), &TCustomAction::GetEnabled, &TCustomAction::SetEnabled)
      .Default(1);
  B.Property("GroupIndex", TypeInfo(Integer), &TCustomAction::GetGroupIndex,
             &TCustomAction::SetGroupIndex)
      .Default(0);
  B.Property("HelpContext", TypeInfo(THelpContext), &TCustomAction::GetHelpContext,
             &TCustomAction::SetHelpContext)
      .Default(0);
  B.Property("HelpKeyword", TypeInfo(String), &TCustomAction::GetHelpKeyword,
             &TCustomAction::SetHelpKeyword);
  B.Property("HelpType", TypeInfo(THelpType), &TCustomAction::GetHelpType,
             &TCustomAction::SetHelpType)
      .Default(htKeyword);
  B.Property("Hint", TypeInfo(String), &TCustomAction::GetHint, &TCustomAction::SetHint);
  B.Property("ImageIndex", TypeInfo(TImageIndex), &TCustomAction::GetImageIndex,
             &TCustomAction::SetImageIndex)
      .Default(-1);
  B.Property("ShortCut", TypeInfo(TShortCut), &TCustomAction::GetShortCut,
             &TCustomAction::SetShortCut)
      .Default(0);
  // An object property has no default to compare with, so the stored test keeps an absent or empty
  // list out of the stream.
  B.Property("SecondaryShortCuts", &TCustomAction::GetSecondaryShortCuts,
             &TCustomAction::SetSecondaryShortCuts)
      .Stored(&TCustomAction::IsSecondaryShortCutsStored);
  B.Property("Visible", TypeInfo(Boolean), &TCustomAction::GetVisible, &TCustomAction::SetVisible)
      .Default(1);
  B.Property("OnExecute", TypeInfo(TNotifyEvent), &TBasicAction::GetOnExecute,
             &TBasicAction::SetOnExecute);
  B.Property("OnHint", TypeInfo(THintEvent), &TCustomAction::GetOnHint, &TCustomAction::SetOnHint);
  B.Property("OnUpdate", TypeInfo(TNotifyEvent), &TBasicAction::GetOnUpdate,
             &TBasicAction::SetOnUpdate);
}

DEFINE_CLASS(TActionLink, "ActnList") {}

DEFINE_CLASS(TCustomActionList, "ActnList") {}

REGISTER_CLASS(TActionList, "ActnList") {
  B.Property("Images", &TCustomActionList::GetImages, &TCustomActionList::SetImages);
  B.Property("State", TypeInfo(TActionListState), &TCustomActionList::GetState,
             &TCustomActionList::SetState)
      .Default(asNormal);
  B.Property("OnChange", TypeInfo(TNotifyEvent), &TCustomActionList::GetOnChange,
             &TCustomActionList::SetOnChange);
  B.Property("OnExecute", TypeInfo(TActionEvent), &TCustomActionList::GetOnExecute,
             &TCustomActionList::SetOnExecute);
  B.Property("OnStateChange", TypeInfo(TNotifyEvent), &TCustomActionList::GetOnStateChange,
             &TCustomActionList::SetOnStateChange);
  B.Property("OnUpdate", TypeInfo(TActionEvent), &TCustomActionList::GetOnUpdate,
             &TCustomActionList::SetOnUpdate);
}

// [SECTION] The targets of an action -------------------------------------------------------------

namespace {

// One target: the control's own answer to the message, else the action's own target test.
bool TargetHandles(TControl* AControl, UINT AMsg, TBasicAction* AAction) {
  // A null control is an ordinary case: FormHandles passes the active control without checking
  // that there is one.
  if (!AControl || AControl->IsDesigning() || AControl->IsDestroying()) return false;
  if (AControl->Perform(AMsg, 0, reinterpret_cast<LPARAM>(AAction)) != 0) return true;
  if (!AAction->HandlesTarget(AControl)) return false;
  // AMsg has two uses here, so whatever is not CM_ACTIONEXECUTE counts as an update.
  if (AMsg == CM_ACTIONEXECUTE)
    AAction->ExecuteTarget(AControl);
  else
    AAction->UpdateTarget(AControl);
  // Once HandlesTarget has accepted the control, the request counts as handled, whatever
  // ExecuteTarget or UpdateTarget did.
  return true;
}

// The active control is asked before its form, so the more specific target wins. A form being
// designed blocks its active control as well.
bool FormHandles(TCustomForm* AForm, UINT AMsg, TBasicAction* AAction) {
  if (!AForm || AForm->IsDesigning()) return false;
  return TargetHandles(AForm->GetActiveControl(), AMsg, AAction) ||
         TargetHandles(AForm, AMsg, AAction);
}

// The last step of the chains: the active form's active control and the form, then the main form
// when it is another one.
bool DispatchToTargets(UINT AMsg, TBasicAction* AAction) {
  if (!Screen) return false;
  TCustomForm* Active = Screen->GetActiveCustomForm();
  if (FormHandles(Active, AMsg, AAction)) return true;
  if (!Application) return false;
  TCustomForm* Main = Application->GetMainForm();
  // The comparison keeps one form from being asked twice: when the main form is the active one,
  // its refusal above already ends the search.
  return Main && Main != Active && FormHandles(Main, AMsg, AAction);
}

}  // namespace

// [SECTION] TContainedAction ----------------------------------------------------------------------

void TContainedAction::Destroy() {
  // FRuns heads a chain of the guards now on the stack, linked outwards by FOuter. Marking each
  // one lets nested runs, such as an Update inside an Execute, all stop as they unwind.
  for (TRunGuard* Run = FRuns; Run; Run = Run->FOuter) Run->FFreed = true;
  FRuns = nullptr;
  // Must come before the inherited destructor: it takes the pointer out of the list and blanks it
  // in walks under way, so a running ForEachAction skips this action.
  if (FActionList) FActionList->RemoveAction(this);
  inherited::Destroy();
}

TComponent* TContainedAction::GetParentComponent() const {
  return FActionList ? FActionList : inherited::GetParentComponent();
}

bool TContainedAction::HasParent() const { return FActionList ? true : inherited::HasParent(); }

// While loading, the parent is taken from the reader in ReadState instead. A value that is not an
// action list, null included, is ignored, so this cannot take an action out of its list.
void TContainedAction::SetParentComponent(TComponent* AValue) {
  if (IsLoading()) return;
  if (auto* List = dynamic_cast<TCustomActionList*>(AValue)) SetActionList(List);
}

// Joins the list after the inherited read, so that AddAction works with the Enabled value the
// action was loaded with.
void TContainedAction::ReadState(TReader* AReader) {
  inherited::ReadState(AReader);
  if (auto* List = dynamic_cast<TCustomActionList*>(AReader->GetParent())) SetActionList(List);
}

// Both suspended states count, and an action without a list is never suspended.
bool TContainedAction::Suspended() const { return FActionList && FActionList->FState != asNormal; }

// Walks the chain until a step returns true. Each step may free this action, so the guard is
// tested before the next step touches a member; a freed action reports true, which also stops
// callers from looking further.
bool TContainedAction::Execute() {
  if (Suspended()) return false;
  TRunGuard Run(this);
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  // A handler that freed the action has done all there is to do.
  if (Run.Freed()) return true;
  if (ApplicationActionHooks.ExecuteAction && ApplicationActionHooks.ExecuteAction(this))
    return true;
  if (Run.Freed()) return true;
  if (inherited::Execute()) return true;
  if (Run.Freed()) return true;
  return DispatchToTargets(CM_ACTIONEXECUTE, this);
}

// The same chain as Execute, with the update handlers. TCustomAction::Update reads a false result
// as "nobody handled it" and may then disable the action.
bool TContainedAction::Update() {
  if (Suspended()) return false;
  TRunGuard Run(this);
  if (FActionList && FActionList->UpdateAction(this)) return true;
  if (Run.Freed()) return true;
  if (ApplicationActionHooks.UpdateAction && ApplicationActionHooks.UpdateAction(this)) return true;
  if (Run.Freed()) return true;
  if (inherited::Update()) return true;
  if (Run.Freed()) return true;
  return DispatchToTargets(CM_ACTIONUPDATE, this);
}

// IsShortCut passes this result on as its own answer, so a matching but disabled TCustomAction
// leaves the key unhandled.
bool TContainedAction::HandleShortCut() { return Execute(); }

// FActionList is not written here: RemoveAction and AddAction keep it and the list's vector in
// step. Setting the same list again returns early and so keeps the action's position.
void TContainedAction::SetActionList(TCustomActionList* AValue) {
  if (AValue == FActionList) return;
  if (FActionList) FActionList->RemoveAction(this);
  if (AValue) AValue->AddAction(this);
}

Integer TContainedAction::GetIndex() const {
  if (!FActionList) return -1;
  const auto& L = FActionList->FActions;
  return static_cast<Integer>(std::find(L.begin(), L.end(), this) - L.begin());
}

void TContainedAction::SetIndex(Integer AValue) {
  Integer Cur = GetIndex();
  if (Cur < 0) return;
  auto& L = FActionList->FActions;
  Integer Last = static_cast<Integer>(L.size()) - 1;
  // Out-of-range positions are pulled to the nearest end: with three actions, -5 becomes 0 and 7
  // becomes 2.
  AValue = std::clamp(AValue, 0, Last);
  if (AValue == Cur) return;
  L.erase(L.begin() + Cur);
  // AValue is the final position, counted after the removal. Moving the first of three actions to
  // 2 leaves two entries, and inserting at offset 2 puts it last.
  L.insert(L.begin() + AValue, this);
}

// [SECTION] TCustomAction -------------------------------------------------------------------------

void TCustomAction::Destroy() {
  FreeAndNil(FSecondaryShortCuts);
  inherited::Destroy();
}

// Gives each TActionLink client to AFunc, working on a copy of FClients. A false result means the
// action was freed on the way, and the caller must return without touching a member.
template <class F>
bool TCustomAction::ForEachActionLink(F AFunc) {
  TRunGuard Run(this);
  // Links may leave while they are told; each is told only while it is still a client.
  std::vector<TBasicActionLink*> Clients = FClients;
  for (TBasicActionLink* Link : Clients) {
    if (std::find(FClients.begin(), FClients.end(), Link) == FClients.end()) continue;
    if (auto* L = dynamic_cast<TActionLink*>(Link)) AFunc(L);
    // Has to be tested before the next round, which reads FClients of this action again.
    if (Run.Freed()) return false;
  }
  return true;
}

bool TCustomAction::Execute() {
  if (Suspended()) return false;
  TRunGuard Run(this);
  // Brings Enabled up to date first, since an update handler may change it; the result of Update
  // itself does not matter here. The check mark then changes before the handlers run, so they see
  // the new Checked.
  Update();
  if (Run.Freed() || !FEnabled) return false;
  // A checked member of a radio group stays checked: another member unchecks it.
  if (FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
  if (Run.Freed()) return false;
  return inherited::Execute();
}

bool TCustomAction::Update() {
  TRunGuard Run(this);
  bool Handled = inherited::Update();
  // Suspended is asked again because a handler may have changed the list's state during the
  // inherited call.
  if (Handled || Run.Freed() || Suspended()) return Handled;
  // A designed action keeps what the designer set: its Enabled is stored with the form.
  if (IsDesigning()) return false;
  // Reached when no step handled the update. The result stays false even if this disables the
  // action, because the request itself was not handled.
  if (FEnabled && FDisableIfNoHandler && !GetOnExecute().Assigned()) SetEnabled(false);
  return false;
}

bool TCustomAction::DoHint(String& AHintStr) {
  // Starts as true, so the hint is shown unless a handler clears it.
  bool CanShow = true;
  FOnHint(AHintStr, CanShow);
  return CanShow;
}

void TCustomAction::SetCaption(const String& AValue) {
  if (AValue == FCaption) return;
  // The links hear the new caption while FCaption still holds the old one. On false the action is
  // gone, so neither the field nor Change may follow. The other setters that tell links keep the
  // same order.
  if (!ForEachActionLink([&](TActionLink* L) { L->SetCaption(AValue); })) return;
  FCaption = AValue;
  Change();
}

// Keeps FChecking set for one change of Checked or GroupIndex, also when a handler raises.
struct TCustomAction::TCheckingScope {
  TCheckingScope(TCustomAction* AAction, const TRunGuard& ARun) : Action(AAction), Run(ARun) {
    Action->FChecking = true;
  }
  TCheckingScope(const TCheckingScope&) = delete;
  TCheckingScope& operator=(const TCheckingScope&) = delete;
  ~TCheckingScope() {
    if (!Run.Freed()) Action->FChecking = false;
  }
  TCustomAction* Action;
  // A reference, so the guard must be declared before the scope: locals die in reverse order, and
  // the destructor above still reads it.
  const TRunGuard& Run;
};

void TCustomAction::SetChecked(bool AValue) {
  // Unchecking the group's others comes back here for each of them; none of them starts again.
  if (FChecking || AValue == FChecked) return;
  // Declared outside the inner block so that it outlives TCheckingScope and still covers the step
  // that ends the scope.
  TRunGuard Run(this);
  {
    TCheckingScope Checking(this, Run);
    if (!ForEachActionLink([&](TActionLink* L) { L->SetChecked(AValue); })) return;
    FChecked = AValue;
    // FChecked is already set when the others are told. With two actions in group 1 and the first
    // checked, checking the second calls SetChecked(false) on the first, which skips this line
    // because its new value is false.
    if (FChecked && FGroupIndex > 0) UncheckGroup();
    if (Run.Freed()) return;
  }
  // FChecking is clear again by now, so a handler run by Change can set Checked on this action.
  Change();
}

void TCustomAction::UncheckGroup() {
  TCustomActionList* List = GetActionList();
  // Groups exist within one list: without a list, checked actions with equal GroupIndex do not
  // affect each other.
  if (!List) return;
  // The copy lets the walk go on if a handler frees this action: the lambda then only compares the
  // pointer and reads no field through it.
  Integer Group = FGroupIndex;
  List->ForEachAction([this, Group](TContainedAction* A) {
    auto* Other = dynamic_cast<TCustomAction*>(A);
    if (Other && Other != this && Other->FGroupIndex == Group) Other->SetChecked(false);
  });
}

// While the list shows its actions enabled, a new value is just remembered. Setting false then
// leaves FEnabled true until SetState or RemoveAction applies the saved false.
void TCustomAction::SetEnabled(bool AValue) {
  if (GetActionList() && GetActionList()->GetState() == asSuspendedEnabled) {
    FSavedEnabled = AValue;
    return;
  }
  ApplyEnabled(AValue);
}

// Changes Enabled without looking at the list's state. The list needs this to force true and to
// restore the saved value, where SetEnabled would merely store it.
void TCustomAction::ApplyEnabled(bool AValue) {
  if (AValue == FEnabled) return;
  if (!ForEachActionLink([&](TActionLink* L) { L->SetEnabled(AValue); })) return;
  FEnabled = AValue;
  Change();
}

void TCustomAction::SetVisible(bool AValue) {
  if (AValue == FVisible) return;
  if (!ForEachActionLink([&](TActionLink* L) { L->SetVisible(AValue); })) return;
  FVisible = AValue;
  Change();
}

void TCustomAction::SetHint(const String& AValue) {
  if (AValue == FHint) return;
  if (!ForEachActionLink([&](TActionLink* L) { L->SetHint(AValue); })) return;
  FHint = AValue;
  Change();
}

void TCustomAction::SetImageIndex(TImageIndex AValue) {
  if (AValue == FImageIndex) return;
  if (!ForEachActionLink([&](TActionLink* L) { L->SetImageIndex(AValue); })) return;
  FImageIndex = AValue;
  Change();
}

void TCustomAction::SetShortCut(TShortCut AValue) {
  if (AValue == FShortCut) return;
  if (!ForEachActionLink([&](TActionLink* L) { L->SetShortCut(AValue); })) return;
  FShortCut = AValue;
  Change();
}

// Creates the list on first use, and Destroy frees it. Code that only wants to know whether there
// are secondary shortcuts tests the field instead, to avoid creating an empty list.
TShortCutList* TCustomAction::GetSecondaryShortCuts() const {
  if (!FSecondaryShortCuts) FSecondaryShortCuts = TShortCutList::Create();
  return FSecondaryShortCuts;
}

void TCustomAction::SetSecondaryShortCuts(TShortCutList* AValue) {
  // Nothing to clear, and no list is created for it. This test also guarantees that the Clear
  // branch below has a list.
  if (!AValue && !FSecondaryShortCuts) return;
  if (AValue)
    GetSecondaryShortCuts()->Assign(AValue);
  else
    FSecondaryShortCuts->Clear();
}

bool TCustomAction::IsSecondaryShortCutsStored() const {
  return FSecondaryShortCuts && FSecondaryShortCuts->GetCount() > 0;
}

bool TCustomAction::MatchesShortCut(TShortCut AShortCut) const {
  // Without this, a request for scNone would match an action whose own shortcut is scNone.
  if (AShortCut == scNone) return false;
  if (FShortCut == AShortCut) return true;
  return FSecondaryShortCuts && FSecondaryShortCuts->IndexOfShortCut(AShortCut) >= 0;
}

void TCustomAction::SetAutoCheck(bool AValue) {
  if (AValue == FAutoCheck) return;
  if (!ForEachActionLink([&](TActionLink* L) { L->SetAutoCheck(AValue); })) return;
  FAutoCheck = AValue;
  Change();
}

void TCustomAction::SetGroupIndex(Integer AValue) {
  if (AValue == FGroupIndex) return;
  TRunGuard Run(this);
  if (!ForEachActionLink([&](TActionLink* L) { L->SetGroupIndex(AValue); })) return;
  FGroupIndex = AValue;
  // A checked action that enters a group wins: going from group 0 to 2 while checked unchecks the
  // other members of group 2. Group 0 means no group, so nothing is unchecked there.
  if (FChecked && FGroupIndex > 0) {
    TCheckingScope Checking(this, Run);
    UncheckGroup();
    // The scope's destructor still runs on this return; it sees the same guard and leaves
    // FChecking alone.
    if (Run.Freed()) return;
  }
  Change();
}

void TCustomAction::SetHelpContext(THelpContext AValue) {
  if (AValue == FHelpContext) return;
  if (!ForEachActionLink([&](TActionLink* L) { L->SetHelpContext(AValue); })) return;
  FHelpContext = AValue;
  Change();
}

void TCustomAction::SetHelpKeyword(const String& AValue) {
  if (AValue == FHelpKeyword) return;
  if (!ForEachActionLink([&](TActionLink* L) { L->SetHelpKeyword(AValue); })) return;
  FHelpKeyword = AValue;
  Change();
}

void TCustomAction::SetHelpType(THelpType AValue) {
  if (AValue == FHelpType) return;
  if (!ForEachActionLink([&](TActionLink* L) { L->SetHelpType(AValue); })) return;
  FHelpType = AValue;
  Change();
}

void TCustomAction::AssignTo(TPersistent* ADest) {
  auto* D = dynamic_cast<TCustomAction*>(ADest);
  if (!D) {
    inherited::AssignTo(ADest);
    return;
  }
  // Each setter may run handlers that free the destination; the guard stops the copy then.
  TRunGuard Run(D);
  // Wraps each copy so that the guard is tested before D is used again. Going through the setters
  // also tells the destination's links.
  auto Step = [&](auto AApply) {
    if (!Run.Freed()) AApply();
  };
  Step([&] { D->SetAutoCheck(FAutoCheck); });
  Step([&] { D->SetCaption(FCaption); });
  Step([&] { D->SetChecked(FChecked); });
  Step([&] { D->SetEnabled(FEnabled); });
  // Comes after Checked, so a checked source moving the destination into group 2 makes
  // SetGroupIndex uncheck that group's other members in the destination's list.
  Step([&] { D->SetGroupIndex(FGroupIndex); });
  Step([&] { D->SetHelpContext(FHelpContext); });
  Step([&] { D->SetHelpKeyword(FHelpKeyword); });
  Step([&] { D->SetHelpType(FHelpType); });
  Step([&] { D->SetHint(FHint); });
  Step([&] { D->SetImageIndex(FImageIndex); });
  Step([&] { D->SetShortCut(FShortCut); });
  // The field is passed as it is: null clears the destination's list if it has one, and creates
  // none on either side.
  Step([&] { D->SetSecondaryShortCuts(FSecondaryShortCuts); });
  Step([&] { D->SetVisible(FVisible); });
  Step([&] { D->SetDisableIfNoHandler(FDisableIfNoHandler); });
  Step([&] { D->SetOnExecute(GetOnExecute()); });
  Step([&] { D->SetOnUpdate(GetOnUpdate()); });
  Step([&] { D->SetOnHint(FOnHint); });
}

// [SECTION] TActionLink ---------------------------------------------------------------------------

TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }

// These tests all ask whether the linked action is a TCustomAction. With no action, or one of
// another kind, the cast gives null and the link follows none of these properties.
bool TActionLink::IsAutoCheckLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCaptionLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsGroupIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHelpContextLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHelpLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() { return CustomAction() != nullptr; }

// [SECTION] TCustomActionList
// ----------------------------------------------------------------------

TCustomActionList::TWalk::TWalk(TCustomActionList* AList)
    : List(AList), Outer(AList->FWalks), Actions(AList->FActions) {
  // Pushes this walk on the list's chain, where Detach and Destroy find it. Walks live on the
  // stack, so the innermost is at the head and the destructor can simply restore Outer.
  AList->FWalks = this;
}

TCustomActionList::TWalk::~TWalk() {
  if (!Freed) List->FWalks = Outer;
}

// Iterates over the walk's own copy, so handlers may add, move or remove actions; ones added
// meanwhile are not visited. False means the list was freed, and the caller must not touch it
// again.
template <class F>
bool TCustomActionList::ForEachAction(F AFunc) {
  TWalk Walk(this);
  for (size_t I = 0; I < Walk.Actions.size(); ++I) {
    // Cleared when the action left the list (or was freed) during an earlier call.
    TContainedAction* A = Walk.Actions[I];
    if (!A) continue;
    AFunc(A);
    if (Walk.Freed) return false;
  }
  return true;
}

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {
  FImageChangeLink = TChangeLink::Create();
  FImageChangeLink->SetOnChange(TNotifyEvent::Bind<&TCustomActionList::ImageListChange>(this));
}

void TCustomActionList::Destroy() {
  for (TWalk* Walk = FWalks; Walk; Walk = Walk->Outer) Walk->Freed = true;
  FWalks = nullptr;
  // The change link leaves the image list when it is freed.
  FreeAndNil(FImageChangeLink);
  FImages = nullptr;
  // Cuts the remaining actions loose without freeing them. Each loses its FActionList, so its own
  // Destroy will not call back into this list. Saved Enabled values are not restored on this path,
  // unlike in RemoveAction.
  while (!FActions.empty()) {
    TContainedAction* A = FActions.back();
    FActions.pop_back();
    A->FActionList = nullptr;
  }
  inherited::Destroy();
}

TContainedAction* TCustomActionList::GetActions(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetActionCount())
    throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return FActions[static_cast<size_t>(AIndex)];
}

void TCustomActionList::AddAction(TContainedAction* AAction) {
  // An action already in this list is left alone, so it never gets a second entry or loses its
  // place.
  if (!AAction || AAction->FActionList == this) return;
  // Leaving the old list first lets that list give back the action's own Enabled before this one
  // may save it.
  if (AAction->FActionList) AAction->FActionList->RemoveAction(AAction);
  FActions.push_back(AAction);
  AAction->FActionList = this;
  // An action joining a list that shows every action enabled keeps its own value for later.
  if (FState == asSuspendedEnabled)
    if (auto* C = dynamic_cast<TCustomAction*>(AAction)) {
      // Must come before ApplyEnabled overwrites FEnabled: a disabled action joins with
      // FSavedEnabled false and FEnabled true.
      C->FSavedEnabled = C->FEnabled;
      C->ApplyEnabled(true);
    }
}

void TCustomActionList::RemoveAction(TContainedAction* AAction) {
  if (!AAction || AAction->FActionList != this) return;
  // Done first, so handlers run by ApplyEnabled already find the action outside the list.
  Detach(AAction);
  // An action that leaves a list that showed it enabled takes its own value back.
  if (FState == asSuspendedEnabled && !AAction->IsDestroying())
    if (auto* C = dynamic_cast<TCustomAction*>(AAction)) C->ApplyEnabled(C->FSavedEnabled);
}

void TCustomActionList::Detach(TContainedAction* AAction) {
  auto It = std::find(FActions.begin(), FActions.end(), AAction);
  if (It != FActions.end()) FActions.erase(It);
  AAction->FActionList = nullptr;
  // Entries are blanked rather than erased, so the index of a running ForEachAction keeps its
  // place in the copy.
  for (TWalk* Walk = FWalks; Walk; Walk = Walk->Outer)
    std::replace(Walk->Actions.begin(), Walk->Actions.end(), AAction,
                 static_cast<TContainedAction*>(nullptr));
}

void TCustomActionList::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  // Works on a copy because AProc may change the list. Actions whose owner is not ARoot are passed
  // over.
  for (TContainedAction* A : std::vector<TContainedAction*>(FActions))
    if (A->GetOwner() == ARoot) AProc(A);
}

void TCustomActionList::SetChildOrder(TComponent* AChild, Integer AOrder) {
  auto* A = dynamic_cast<TContainedAction*>(AChild);
  if (A && A->FActionList == this) A->SetIndex(AOrder);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation != opRemove || !AComponent || AComponent != FImages) return;
  // Cleared before the change is announced, so handlers do not find the departing image list in
  // Images.
  FImages = nullptr;
  if (!IsDestroying()) ImageListChange(nullptr);
}

void TCustomActionList::SetImages(TCustomImageList* AValue) {
  if (AValue == FImages) return;
  // The old image list must drop the link before the new one takes it, or its changes would still
  // reach this list.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
  FImages = AValue;
  if (FImages) {
    FImages->RegisterChanges(FImageChangeLink);
    // Asks to be told when the image list is freed; Notification then clears FImages.
    FImages->FreeNotification(this);
  }
  ImageListChange(FImages);
}

void TCustomActionList::ImageListChange(TObject*) {
  // The clients draw the actions' images: a change of the images is a change of every action.
  TWalk Walk(this);
  // The walk above serves purely as a guard here: an OnChange handler may free the list, and
  // ForEachAction would then start on a dead object.
  Change();
  if (Walk.Freed) return;
  ForEachAction([](TContainedAction* A) { A->Change(); });
}

void TCustomActionList::Change() { FOnChange(this); }

void TCustomActionList::SetState(TActionListState AValue) {
  if (AValue == FState) return;
  TActionListState Old = FState;
  // Set before the walk, so a handler that calls SetEnabled meets the new state: on entering
  // asSuspendedEnabled its value is saved, on leaving it is applied at once.
  FState = AValue;
  // Stays true for a change between asNormal and asSuspended, which walks no actions.
  bool Alive = true;
  if (AValue == asSuspendedEnabled) {
    Alive = ForEachAction([](TContainedAction* A) {
      if (auto* C = dynamic_cast<TCustomAction*>(A)) {
        // Saves before forcing: a disabled action gets FSavedEnabled false and FEnabled true, and
        // leaving the state applies the saved false again. Nothing touches the action after
        // ApplyEnabled, whose handlers may free it.
        C->FSavedEnabled = C->FEnabled;
        C->ApplyEnabled(true);
      }
    });
  } else if (Old == asSuspendedEnabled) {
    Alive = ForEachAction([](TContainedAction* A) {
      if (auto* C = dynamic_cast<TCustomAction*>(A)) C->ApplyEnabled(C->FSavedEnabled);
    });
  }
  if (Alive) FOnStateChange(this);
}

bool TCustomActionList::ExecuteAction(TBasicAction* AAction) {
  // Unless a handler sets Handled, the action goes on to the next step of its chain.
  bool Handled = false;
  FOnExecute(AAction, Handled);
  return Handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* AAction) {
  bool Handled = false;
  FOnUpdate(AAction, Handled);
  return Handled;
}

bool TCustomActionList::IsShortCut(TWMKey& AMessage) {
  if (FState != asNormal || IsDesigning()) return false;
  TShortCut Key = ShortCut(AMessage.CharCode(), KeyDataToShiftState(AMessage.KeyData()));
  if (Key == scNone) return false;
  // Runs in list order, so when two actions share a shortcut the one with the lower index gets the
  // key, even if it is disabled.
  for (TContainedAction* A : FActions) {
    auto* C = dynamic_cast<TCustomAction*>(A);
    // Only the first match is asked; nothing of the list is touched after it ran.
    if (C && C->MatchesShortCut(Key)) return C->HandleShortCut();
  }
  return false;
}

void TCustomActionList::UpdateActions() {
  if (FState != asNormal || IsDesigning()) return;
  // Goes through ForEachAction because update handlers may remove actions or free the list.
  ForEachAction([](TContainedAction* A) { A->Update(); });
}

// The form plays no part in the decision: the list's own state and actions settle it.
bool TCustomActionList::FormShortCut(TCustomForm*, TWMKey& AMessage) {
  return IsShortCut(AMessage);
}

void TCustomActionList::FormUpdateActions(TCustomForm*) { UpdateActions(); }
