// The IDE manager.

#include "shell/KVXIdeManager.h"

#include "commands/KVXIdeActns.h"
#include "designer/KVXDsgDesigner.h"
#include "ide/KVXIdeCompPltte.h"
#include "shell/KVXScriptDebugger.h"

// FIXME: belongs with the designer actions' source once it exists; until then the one unit that
// registers the service gives it its class reference.
DEFINE_CLASS(IKVXCurDesignerService, "KVXIdeActns") {}

DEFINE_ENUM_TYPEINFO(TKVXIdeManagerServiceOption, imsoAutoConnectObjectComboBox,
                     imsoAutoConnectPropInsp, imsoAutoConnectObjectEditorMgr,
                     imsoAutoConnectCompTree, imsoAutoConnectAlignPalette,
                     imsoAutoConnectDebuggerSources, imsoProvideCompInsertionService,
                     imsoProvideCompImageService, imsoProvideObjEditService,
                     amsoProvideCurDesignerService)
DEFINE_SET_TYPEINFO(TKVXIdeManagerServiceOptions, TKVXIdeManagerServiceOption)

// [SECTION] Adapters
// -------------------------------------------------------------------------------

// Each adapter forwards to its manager; none holds state of its own.

class TServicesNotifier : public IKVXServicesNotifier {
  DECLARE_CLASS(TServicesNotifier, IKVXServicesNotifier)
 public:
  explicit TServicesNotifier(TKVXIdeManager* AIdeManager) : FMgr(AIdeManager) {}
  void AfterMemberAddition(TObject* AMember) override { FMgr->MemberAdded(AMember); }
  void BeforeMemberRemoving(TObject* AMember) override { FMgr->MemberRemoving(AMember); }

 private:
  // Not owned. The manager creates this adapter in its constructor and frees it in Destroy, so the
  // pointer stays good for the adapter's whole life; the same holds for the other adapters below.
  TKVXIdeManager* FMgr;
};
DEFINE_CLASS(TServicesNotifier, "KVXIdeManager") {}

// The two notices are treated differently by the manager: Focus counts only while
// AutoCurrentDesigner is on, whereas ActiveChanged is acted on whatever that setting is.
class TDesignerNotifier : public IKVXDesignerNotifier {
  DECLARE_CLASS(TDesignerNotifier, IKVXDesignerNotifier)
 public:
  explicit TDesignerNotifier(TKVXIdeManager* AIdeManager) : FMgr(AIdeManager) {}
  void Focus(TKVXCustomDesigner* ASender) override { FMgr->DesignerFocused(ASender); }
  void ActiveChanged(TKVXCustomDesigner* ASender) override { FMgr->DesignerActiveChanged(ASender); }

 private:
  TKVXIdeManager* FMgr;
};
DEFINE_CLASS(TDesignerNotifier, "KVXIdeManager") {}

class TScriptDebuggerNotifier : public IKVXScriptDebuggerNotifier {
  DECLARE_CLASS(TScriptDebuggerNotifier, IKVXScriptDebuggerNotifier)
 public:
  explicit TScriptDebuggerNotifier(TKVXIdeManager* AIdeManager) : FMgr(AIdeManager) {}
  void Breaked(TKVXScriptDebugger* ADebugger) override { FMgr->DebuggerBreaked(ADebugger); }
  void Resumed(TKVXScriptDebugger* ADebugger) override { FMgr->DebuggerResumed(ADebugger); }
  // A new name, a log line or a changed breakpoint has no bearing on which debugger is current, so
  // these three forward nothing.
  void DebugNameChanged(TKVXScriptDebugger*) override {}
  void LogMessage(TKVXScriptDebugger*, const String&) override {}
  void BreakpointsChanged(TKVXScriptDebugger*) override {}

 private:
  TKVXIdeManager* FMgr;
};
DEFINE_CLASS(TScriptDebuggerNotifier, "KVXIdeManager") {}

namespace {
// Looked up afresh on each call instead of being cached, so a palette may join or leave the
// provider at any time. Gives null without a provider or without a palette among its members;
// callers must test for that.
TKVXComponentPalette* FindPalette(TKVXServiceProvider* AProvider) {
  return AProvider ? AProvider->GetMembers()->FindFirst<TKVXComponentPalette>() : nullptr;
}
}  // namespace

// FIXME: the component bar is asked after the palette once it exists.
class TCompInsService : public IKVXCompInsService {
  DECLARE_CLASS(TCompInsService, IKVXCompInsService)
 public:
  explicit TCompInsService(TKVXIdeManager* AIdeManager) : FMgr(AIdeManager) {}
  // AComponentClass is both input and output: the palette's selected class replaces what the
  // caller passed, and without a palette the caller's value stands.
  void Inserting(TObject*, TComponentClass& AComponentClass) override {
    if (TKVXComponentPalette* P = FindPalette(FMgr->FServiceProvider))
      AComponentClass = P->GetSelectedClass();
  }
  void Inserted(TKVXCustomDesigner*) override {
    // The palette returns to its arrow button.
    if (TKVXComponentPalette* P = FindPalette(FMgr->FServiceProvider)) P->SetSelectedItem(nullptr);
  }

 private:
  TKVXIdeManager* FMgr;
};
DEFINE_CLASS(TCompInsService, "KVXIdeManager") {}

class TCompImageService : public IKVXCompImageService {
  DECLARE_CLASS(TCompImageService, IKVXCompImageService)
 public:
  explicit TCompImageService(TKVXIdeManager* AIdeManager) : FMgr(AIdeManager) {}
  // The list and the index are set together or not at all, since the index means something only
  // within that palette's list. With no palette, or no item for the class, both keep the values
  // the caller put in.
  void GetCompImageParams(TObject*, TComponentClass AComponentClass, TCustomImageList*& AImageList,
                          Integer& AImageIndex) override {
    TKVXComponentPalette* P = FindPalette(FMgr->FServiceProvider);
    if (!P) return;
    if (TKVXCompPalettePageItem* Item = P->FindItem(AComponentClass)) {
      AImageList = P->GetImages();
      AImageIndex = Item->GetImageIndex();
    }
  }

 private:
  TKVXIdeManager* FMgr;
};
DEFINE_CLASS(TCompImageService, "KVXIdeManager") {}

class TCurDesignerService : public IKVXCurDesignerService {
  DECLARE_CLASS(TCurDesignerService, IKVXCurDesignerService)
 public:
  explicit TCurDesignerService(TKVXIdeManager* AIdeManager) : FMgr(AIdeManager) {}
  // Asks the manager each time, so the answer follows every change of the current designer and is
  // null while there is none.
  TKVXDesigner* GetCurrentDesigner() override { return FMgr->GetCurrentDesigner(); }

 private:
  TKVXIdeManager* FMgr;
};
DEFINE_CLASS(TCurDesignerService, "KVXIdeManager") {}

// [SECTION] TKVXIdeManager: life
// -------------------------------------------------------------------

TKVXIdeManager::TKVXIdeManager(TComponent* AOwner) : TComponent(AOwner) {
  // All six adapters must exist before a provider can be set, because Attach and Detach pass these
  // pointers on without testing them.
  FServicesNotifier = TServicesNotifier::Create(this);
  FDesignerNotifier = TDesignerNotifier::Create(this);
  FDebuggerNotifier = TScriptDebuggerNotifier::Create(this);
  FCompInsService = TCompInsService::Create(this);
  FCompImageService = TCompImageService::Create(this);
  FCurDesignerService = TCurDesignerService::Create(this);
}

// The order matters. Letting go of the provider runs Detach, which still needs the adapters to
// unregister them, so they are freed only afterwards. Clearing the current designer and debugger
// goes through the setters, so the change events still fire here if one was set.
void TKVXIdeManager::Destroy() {
  SetServiceProvider(nullptr);
  SetCurrentDesigner(nullptr);
  SetCurrentDebugger(nullptr);
  FreeAndNil(FServicesNotifier);
  FreeAndNil(FDesignerNotifier);
  FreeAndNil(FDebuggerNotifier);
  FreeAndNil(FCompInsService);
  FreeAndNil(FCompImageService);
  FreeAndNil(FCurDesignerService);
  inherited::Destroy();
}

// Lets go of a provider that is being destroyed. SetServiceProvider(nullptr) runs Detach, which
// still calls the provider for its notifier and service lists, so those must be alive when this
// notice arrives.
void TKVXIdeManager::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent && AComponent == FServiceProvider)
    SetServiceProvider(nullptr);
}

// [SECTION] TKVXIdeManager: provider and options
// ---------------------------------------------------

void TKVXIdeManager::Attach() {
  TKVXNotifiers* N = FServiceProvider->GetNotifiers();
  // The notifiers are registered whatever the options say: tracking the current designer and
  // debugger depends on them. Only the services below are optional.
  N->RegisterNotifier(FServicesNotifier);
  N->RegisterNotifier(FDesignerNotifier);
  N->RegisterNotifier(FDebuggerNotifier);
  TKVXServices* S = FServiceProvider->GetServices();
  // The options are read only while attaching. Changing them later has no effect on the provider
  // until it is attached again, which is why SetServiceOptions does so.
  if (FServiceOptions.Contains(imsoProvideCompInsertionService))
    S->RegisterService(FCompInsService);
  if (FServiceOptions.Contains(imsoProvideCompImageService)) S->RegisterService(FCompImageService);
  // FIXME: imsoProvideObjEditService registers the object-edit service once the object editor
  // manager exists to forward to.
  if (FServiceOptions.Contains(amsoProvideCurDesignerService))
    S->RegisterService(FCurDesignerService);
}

// Takes out everything without looking at the options, so it fits any set of options and also an
// Attach that stopped halfway. Needs FServiceProvider to be set.
void TKVXIdeManager::Detach() {
  TKVXNotifiers* N = FServiceProvider->GetNotifiers();
  N->UnregisterNotifier(FServicesNotifier);
  N->UnregisterNotifier(FDesignerNotifier);
  N->UnregisterNotifier(FDebuggerNotifier);
  // Unregistering a service that was never registered does nothing.
  TKVXServices* S = FServiceProvider->GetServices();
  S->UnregisterService(FCompInsService);
  S->UnregisterService(FCompImageService);
  S->UnregisterService(FCurDesignerService);
}

void TKVXIdeManager::SetServiceProvider(TKVXServiceProvider* AValue) {
  if (AValue == FServiceProvider) return;
  if (FServiceProvider) {
    RemoveFreeNotification(FServiceProvider);
    Detach();
  }
  // Set before Attach, which reads the field, and after Detach, which needed the old value.
  FServiceProvider = AValue;
  if (!FServiceProvider) return;
  FreeNotification(FServiceProvider);
  try {
    Attach();
  } catch (...) {
    // Half attached is worse than not attached: take back whatever did get registered.
    RemoveFreeNotification(FServiceProvider);
    // Must run while the field still names the new provider. The manager then ends up with no
    // provider; the previous one, already detached above, is not put back.
    Detach();
    FServiceProvider = nullptr;
    throw;
  }
}

// With a provider set, the change is made by detaching, storing and attaching again. For example,
// dropping imsoProvideCompImageService unregisters all three services and registers only those
// still in the set. If attaching raises, the new options stay and the provider is null.
void TKVXIdeManager::SetServiceOptions(TKVXIdeManagerServiceOptions AValue) {
  if (AValue == FServiceOptions) return;
  if (!FServiceProvider) {
    FServiceOptions = AValue;
    return;
  }
  // Kept in a local because the next call clears the field.
  TKVXServiceProvider* Provider = FServiceProvider;
  SetServiceProvider(nullptr);
  FServiceOptions = AValue;
  SetServiceProvider(Provider);
}

// [SECTION] TKVXIdeManager: current designer and debugger
// ------------------------------------------

void TKVXIdeManager::SetCurrentDesigner(TKVXDesigner* ADesigner) {
  // Setting the same designer again fires no event. The check for an active designer comes before
  // any change, so a refused one leaves the current designer as it was; null is accepted and means
  // none.
  if (ADesigner == FCurrentDesigner) return;
  if (ADesigner && !ADesigner->GetActive()) throw EKVXIdeManager("Current designer must be active");
  FCurrentDesigner = ADesigner;
  // Runs after the field is set, as does the event, so an event handler that asks for the current
  // designer gets the new one.
  ConnectDesignerPanels();
  DoCurrentDesignerChange();
}

void TKVXIdeManager::SetCurrentDebugger(TKVXScriptDebugger* ADebugger) {
  // Follows the same pattern as SetCurrentDesigner, with the rule that a current debugger must be
  // stopped: a break kind of sbkNone is refused before anything changes.
  if (ADebugger == FCurrentDebugger) return;
  if (ADebugger && ADebugger->GetBreakKind() == sbkNone)
    throw EKVXIdeManager("Current debugger must be in Break.");
  FCurrentDebugger = ADebugger;
  ConnectDebuggerSources();
  DoCurrentDebuggerChange();
}

// Only ever clears, never picks a replacement: the current designer is dropped when there is no
// provider or when it is not among the provider's members.
void TKVXIdeManager::CheckCurrentDesigner() {
  if (FCurrentDesigner &&
      (!FServiceProvider || !FServiceProvider->GetMembers()->IsMember(FCurrentDesigner)))
    SetCurrentDesigner(nullptr);
}

void TKVXIdeManager::CheckCurrentDebugger() {
  if (FCurrentDebugger &&
      (!FServiceProvider || !FServiceProvider->GetMembers()->IsMember(FCurrentDebugger)))
    SetCurrentDebugger(nullptr);
}

void TKVXIdeManager::DoCurrentDesignerChange() {
  if (FOnCurrentDesignerChange) FOnCurrentDesignerChange(this);
}

void TKVXIdeManager::DoCurrentDebuggerChange() {
  if (FOnCurrentDebuggerChange) FOnCurrentDebuggerChange(this);
}

// [SECTION] TKVXIdeManager: notifications
// ----------------------------------------------------------

void TKVXIdeManager::MemberAdded(TObject* AMember) {
  // FIXME: the connection tests of the panels come first once the panels exist.
  if (dynamic_cast<TKVXDesigner*>(AMember)) CheckCurrentDesigner();
  // A debugger that joins is not made current here; that happens when it breaks. Its arrival only
  // prompts a re-check of the one already current.
  if (dynamic_cast<TKVXScriptDebugger*>(AMember)) CheckCurrentDebugger();
}

void TKVXIdeManager::MemberRemoving(TObject* AMember) {
  // The leaving member is still listed, so the re-check alone would keep it. A designer
  // deactivates before it leaves and is let go through ActiveChanged; a debugger has no such
  // notice, and keeping it would leave a dangling current debugger once it is freed.
  if (AMember == FCurrentDebugger) SetCurrentDebugger(nullptr);
  // Does nothing for a designer already let go on deactivation, since the field no longer names
  // it.
  if (AMember == FCurrentDesigner) SetCurrentDesigner(nullptr);
  // By now the leaving member is not current, so this tests whichever other designer still is.
  if (dynamic_cast<TKVXDesigner*>(AMember)) CheckCurrentDesigner();
  if (dynamic_cast<TKVXScriptDebugger*>(AMember)) CheckCurrentDebugger();
}

// A null sender clears the current designer, while a designer of another class raises an invalid
// cast. With AutoCurrentDesigner off, neither happens.
void TKVXIdeManager::DesignerFocused(TKVXCustomDesigner* ASender) {
  if (!FAutoCurrentDesigner) return;
  auto* Designer = dynamic_cast<TKVXDesigner*>(ASender);
  if (ASender && !Designer) RaiseInvalidCast();
  SetCurrentDesigner(Designer);
}

void TKVXIdeManager::DesignerActiveChanged(TKVXCustomDesigner* ASender) {
  // Not tied to AutoCurrentDesigner: a current designer must be active however it was chosen.
  // Other designers going inactive are ignored.
  if (ASender && ASender == FCurrentDesigner && !ASender->GetActive()) SetCurrentDesigner(nullptr);
}

// The debugger must already report its break kind when it sends this, or SetCurrentDebugger
// raises. The latest one to break takes over.
void TKVXIdeManager::DebuggerBreaked(TKVXScriptDebugger* ADebugger) {
  if (FAutoCurrentDebugger) SetCurrentDebugger(ADebugger);
}

void TKVXIdeManager::DebuggerResumed(TKVXScriptDebugger* ADebugger) {
  // Only the current debugger's resume counts. If A breaks and then B, B is current; A resuming
  // changes nothing, and B resuming leaves none, even if A is still stopped.
  if (FAutoCurrentDebugger && ADebugger == FCurrentDebugger) SetCurrentDebugger(nullptr);
}

REGISTER_CLASS(TKVXIdeManager, "KVXIdeManager") {
  using M = TKVXIdeManager;
  // This and ServiceOptions may be set in either order: options set first are stored and used on
  // attaching, and options set later attach the provider again.
  B.Property("ServiceProvider", &M::GetServiceProvider, &M::SetServiceProvider);
  // The default 0x3ff is 1023, the ten lowest bits, one for each of the ten options: everything
  // switched on. A new option needs this value widened to be on by default.
  B.Property("ServiceOptions", TypeInfo(TKVXIdeManagerServiceOptions), &M::GetServiceOptions,
             &M::SetServiceOptions)
      .Default(0x3ff);
  B.Property("OnCurrentDesignerChange", TypeInfo(TNotifyEvent), &M::GetOnCurrentDesignerChange,
             &M::SetOnCurrentDesignerChange);
  B.Property("OnCurrentDebuggerChange", TypeInfo(TNotifyEvent), &M::GetOnCurrentDebuggerChange,
             &M::SetOnCurrentDebuggerChange);
  B.Property("AutoCurrentDesigner", TypeInfo(Boolean), &M::GetAutoCurrentDesigner,
             &M::SetAutoCurrentDesigner)
      .Default(1);
  B.Property("AutoCurrentDebugger", TypeInfo(Boolean), &M::GetAutoCurrentDebugger,
             &M::SetAutoCurrentDebugger)
      .Default(1);
}
