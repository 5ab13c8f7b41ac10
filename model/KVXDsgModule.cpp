// The module: the design root, its component names and references, frame modules, the read and
// write brackets, and the process-wide lists of modules and component-change procedures.
//
// [SECTION] Process-wide registries
// [SECTION] Registration and small types
// [SECTION] Construction and destruction
// [SECTION] Root and notifiers
// [SECTION] Component names
// [SECTION] Component references and frames
// [SECTION] Read and write brackets
// [SECTION] Unit routines

#include "model/KVXDsgModule.h"

#include "model/KVXDsgModule_p.h"
#include "model/KVXDsgObjects.h"
#include "model/KVXWin32Traits.h"

// [SECTION] Process-wide registries
// ----------------------------------------------------------

namespace {

// Key identifies the registrant: registering again under the same Key replaces Proc, and
// unregistering looks the entry up by Key alone. Proc is never compared.
struct TCompChangeNotifItem {
  TObject* Key;
  TKVXComponentChangeNotification Proc;
};

// Both lists live until the process ends, so that a module or listener freed by a static
// destructor after this unit's statics still finds them. The call lists tolerate entries
// registered, unregistered or freed while they are being called.
TKVXCallList<TKVXModule*>& ModuleList() {
  static auto* List = new TKVXCallList<TKVXModule*>();
  return *List;
}

TKVXCallList<TCompChangeNotifItem>& CompChangeList() {
  static auto* List = new TKVXCallList<TCompChangeNotifItem>();
  return *List;
}

// Returns a reference to the one static slot, so the same accessor serves to read the hook and to
// assign it.
TKVXDesignerRefreshHook& DesignerRefreshHook() {
  static TKVXDesignerRefreshHook Hook = nullptr;
  return Hook;
}

constexpr const char* SRootNotAssigned = "Root is not assigned.";

}  // namespace

// The old value is read before the slot is overwritten, which lets a caller install a hook for a
// while and then put the former one back.
TKVXDesignerRefreshHook SetDesignerRefreshHook(TKVXDesignerRefreshHook AHook) {
  TKVXDesignerRefreshHook Old = DesignerRefreshHook();
  DesignerRefreshHook() = AHook;
  return Old;
}

TKVXDesignerRefreshHook GetDesignerRefreshHook() { return DesignerRefreshHook(); }

// One shared object, made on the first call and handed out by every later one. WriterFindAncestor
// gives it to the writer as the ancestor of frame content for which no real ancestor is known.
// Callers borrow it and must not free it.
TComponent* WriterDummyAncestor() {
  struct THolder {
    // Created without an owner, so nothing else frees it; the holder's destructor does so when the
    // statics are torn down.
    TComponent* Ancestor = TWriterDummyAncestor::Create(nullptr);
    ~THolder() { FreeAndNil(Ancestor); }
  };
  static THolder Holder;
  return Holder.Ancestor;
}

// Throws in every case, so code after a call to it does not run. The unit name is fixed here,
// which means ALine should be a line of this unit.
void ModuleAssertionFailed(const char* AText, Integer ALine) {
  throw EAssertionFailed(AText, "KVXDsgModule", ALine);
}

// [SECTION] Registration and small types
// ------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TKVXModuleStateItem, msReading, msWriting, msEvtHdrRenaming)
DEFINE_SET_TYPEINFO(TKVXModuleState, TKVXModuleStateItem)
DEFINE_ENUM_TYPEINFO(TKVXModuleFrameQueryKind, fqkGetModule, fqkLoadBase)

DEFINE_METHOD_TYPEINFO(TKVXModuleOnGetUniqueCompName,
                       "Sender: TObject; const ABaseName: string; var AUniqueName: string")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnValidateCompName,
                       "Sender: TObject; AComponent: TComponent; const AName: string; "
                       "var AIsValidName: Boolean; var AErrorMsg: string")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnGetCompRef,
                       "Sender: TObject; const ACompName: string; var AComponent: TComponent")
DEFINE_METHOD_TYPEINFO(TKVXOnGetLoadingCompRef,
                       "Sender: TObject; const Name: string; var Instance: TComponent")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnGetCompRefName,
                       "Sender: TObject; AComponent: TComponent; var AName: string")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnGetCompRefList,
                       "Sender: TObject; AClass: TClass; AResult: TList")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnValidateEventHandlerName,
                       "Sender: TObject; const AName: string; var AIsValidName: Boolean")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnGetEventHandlerName,
                       "Sender: TObject; AInstance: TPersistent; const AEventName: string; "
                       "AEventTypeInfo: PTypeInfo; var AName: string")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnGetEventHandlerList,
                       "Sender: TObject; AEventTypeInfo: PTypeInfo; AResult: TStrings")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnEnsureEventHandlerSource,
                       "Sender: TObject; const AName: string; const AOldName: string; "
                       "AEventTypeInfo: PTypeInfo; AShowSource: Boolean; var AIsRenamed: Boolean")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnValidateEventHandler,
                       "Sender: TObject; AInstance: TPersistent; APropInfo: PPropInfo; "
                       "const AHandlerName: string; var ACancel: Boolean")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnHookEvent,
                       "Sender: TObject; AInstance: TPersistent; APropInfo: PPropInfo; "
                       "const AEventHandler: TKVXEventValue")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnQueryFrameData,
                       "Sender: TObject; const AFrameModuleName: string; "
                       "AQueryKind: TKVXModuleFrameQueryKind; AContext: TKVXModuleFrameContext")
DEFINE_METHOD_TYPEINFO(TKVXModuleOnLoadError,
                       "Sender: TObject; const AMessage: string; var AHandled: Boolean")

REGISTER_CLASS(TKVXModule, "KVXDsgModule") {
  using M = TKVXModule;
  B.Property("OnGetUniqueCompName", TypeInfo(TKVXModuleOnGetUniqueCompName),
             &M::GetOnGetUniqueCompName, &M::SetOnGetUniqueCompName);
  B.Property("OnValidateCompName", TypeInfo(TKVXModuleOnValidateCompName),
             &M::GetOnValidateCompName, &M::SetOnValidateCompName);
  B.Property("OnGetCompRef", TypeInfo(TKVXModuleOnGetCompRef), &M::GetOnGetCompRef,
             &M::SetOnGetCompRef);
  B.Property("OnGetLoadingCompRef", TypeInfo(TKVXOnGetLoadingCompRef), &M::GetOnGetLoadingCompRef,
             &M::SetOnGetLoadingCompRef);
  B.Property("OnGetCompRefName", TypeInfo(TKVXModuleOnGetCompRefName), &M::GetOnGetCompRefName,
             &M::SetOnGetCompRefName);
  B.Property("OnGetCompRefList", TypeInfo(TKVXModuleOnGetCompRefList), &M::GetOnGetCompRefList,
             &M::SetOnGetCompRefList);
  B.Property("OnValidateEventHandlerName", TypeInfo(TKVXModuleOnValidateEventHandlerName),
             &M::GetOnValidateEventHandlerName, &M::SetOnValidateEventHandlerName);
  B.Property("OnGetEventHandlerName", TypeInfo(TKVXModuleOnGetEventHandlerName),
             &M::GetOnGetEventHandlerName, &M::SetOnGetEventHandlerName);
  B.Property("OnGetEventHandlerList", TypeInfo(TKVXModuleOnGetEventHandlerList),
             &M::GetOnGetEventHandlerList, &M::SetOnGetEventHandlerList);
  B.Property("OnEnsureEventHandlerSource", TypeInfo(TKVXModuleOnEnsureEventHandlerSource),
             &M::GetOnEnsureEventHandlerSource, &M::SetOnEnsureEventHandlerSource);
  B.Property("OnValidateEventHandler", TypeInfo(TKVXModuleOnValidateEventHandler),
             &M::GetOnValidateEventHandler, &M::SetOnValidateEventHandler);
  B.Property("OnHookEvent", TypeInfo(TKVXModuleOnHookEvent), &M::GetOnHookEvent,
             &M::SetOnHookEvent);
  B.Property("OnQueryFrameData", TypeInfo(TKVXModuleOnQueryFrameData), &M::GetOnQueryFrameData,
             &M::SetOnQueryFrameData);
  B.Property("OnLoadError", TypeInfo(TKVXModuleOnLoadError), &M::GetOnLoadError,
             &M::SetOnLoadError);
  // This event is a plain TNotifyEvent, which is why no method type info is defined for it among
  // those above.
  B.Property("OnCompsModified", TypeInfo(TNotifyEvent), &M::GetOnCompsModified,
             &M::SetOnCompsModified);
}

DEFINE_CLASS(TKVXModuleFrameContext, "KVXDsgModule") {}
// A placeholder class. ReaderFindComponentClass hands it to the reader for a class name the reader
// could not resolve, and ReaderCreateComponent recognises it and asks the host for a frame
// instead.
DEFINE_CLASS(TReaderUnknownMark, "KVXDsgModule") {}
DEFINE_CLASS(TWriterDummyAncestor, "KVXDsgModule") {}

// Fills in only the question. Handled starts false and both results start nil, so a handler that
// does nothing counts as no answer. The module name is kept as the context's own copy.
TKVXModuleFrameContext::TKVXModuleFrameContext(TKVXModule* AOwnedModule,
                                               TKVXModuleFrameQueryKind AQueryKind,
                                               const String& AFrameModuleName,
                                               TComponent* AFrameOwner)
    : FOwnedModule(AOwnedModule),
      FQueryKind(AQueryKind),
      FFrameModuleName(AFrameModuleName),
      FFrameOwner(AFrameOwner) {}

void TNameReplaces::Add(const String& ASourceName, const String& ADestName) {
  FSourceNames.push_back(ASourceName);
  FDestNames.push_back(ADestName);
}

// Ignores case, as component names do. The result is meant for DestName; -1 means that the name
// was not replaced.
Integer TNameReplaces::IndexOf(const String& ASourceName) const {
  for (size_t I = 0; I < FSourceNames.size(); ++I)
    if (SameText(FSourceNames[I], ASourceName)) return static_cast<Integer>(I);
  return -1;
}

void TNameReplaces::Clear() {
  FSourceNames.clear();
  FDestNames.clear();
}

// Defined here so that the header needs only a forward declaration. The constructor and destructor
// of the module must therefore stay below this line, where the type held by the unique_ptr is
// complete.
struct TKVXModule::TNotifiers : TKVXNotifierList<IKVXModuleNotifier> {};

// [SECTION] Construction and destruction
// ------------------------------------------------------

TKVXModule::TKVXModule(TComponent* AOwner)
    : TComponent(AOwner), FNotifiers(std::make_unique<TNotifiers>()) {
  // The traits exist before the module enters either process-wide list, so whoever finds it there
  // meets a module that already has them.
  FTraits = TWin32Traits::Create(this);
  ModuleList().Append(this);
  // The module is its own key, which is what Destroy uses to take the procedure off the list
  // again.
  RegisterCompChangeNotification(
      this, TKVXComponentChangeNotification::Bind<&TKVXModule::CompsChanged>(this));
}

// Empty because Destroy does the teardown. It is defined here and not in the header because
// destroying FNotifiers needs the complete TNotifiers.
TKVXModule::~TKVXModule() = default;

void TKVXModule::Destroy() {
  Destroying();
  // The module leaves both process-wide lists before anything is torn down, so that
  // FindControlModule cannot return it and a component change announced during the teardown does
  // not reach it.
  TKVXCallList<TKVXModule*>& Modules = ModuleList();
  Integer I = Modules.IndexWhere([this](TKVXModule* M) { return M == this; });
  if (I >= 0) Modules.RemoveAt(I);
  UnregisterCompChangeNotification(this);
  // The notifiers still registered hear that the root goes.
  SetRoot(nullptr);
  // SetRoot returns at once when there was no root, so the records and the frame map are cleared
  // here as well. This has to happen while the traits still exist.
  ClearEventHandlers();
  ClearFrameMap();
  // A write still open when the module goes must not leave its frames flagged or the root
  // class with a borrowed method table (the traits put that back as they go).
  FreeAndNil(FTraits);
  // Takes back the csAncestor flags that WriterFindAncestor set for a write whose EndWrite never
  // came.
  for (TComponent* C : FAncestoredComps) C->SetAncestor(false);
  FAncestoredComps.clear();
  FNameHints.clear();
  // From here on FNotifiers is nil, which AddNotifier, RemoveNotifier and the Do methods test for.
  // A listener that removes itself during the inherited teardown is therefore harmless.
  FNotifiers.reset();
  inherited::Destroy();
}

// Drops every pointer the module holds to a component that is being freed. It relies on
// FreeNotification having been called for whatever the module stores, since the module does not
// own these components.
void TKVXModule::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation != opRemove || AComponent == this) return;
  // SetRoot already clears the handler records, the frame map and the hints, so nothing of the
  // steps below is left to do for the root.
  if (AComponent == FRoot) {
    SetRoot(nullptr);
    return;
  }
  // Whatever goes may have held a name the hints count as taken.
  ClearNameHints();
  if (FHandlerOwners.count(AComponent)) DeleteEventHandlersOf(AComponent);
  if (auto* Frame = dynamic_cast<TCustomFrame*>(AComponent)) RemoveFrameMapItem(Frame);
  std::erase(FAncestoredComps, AComponent);
}

// [SECTION] Root and notifiers
// ----------------------------------------------------------------

void TKVXModule::SetRoot(TWinControl* AValue) {
  // Setting the same root again keeps the handler records and the frame map, and the notifiers
  // hear nothing.
  if (AValue == FRoot) return;
  // Must run while FRoot still holds the old root, because the event properties that use the
  // records are cleared along with them only as long as that root is reachable.
  ClearEventHandlers();
  ClearFrameMap();
  ClearNameHints();
  TWinControl* Old = FRoot;
  // FRoot is emptied before Unwatch on purpose: Unwatch leaves a component alone while
  // IsOwnerWatched finds it in use, and being FRoot counts as use. With the old value still in
  // place the link to the old root would stay.
  FRoot = nullptr;
  if (Old) Unwatch(Old);
  FRoot = AValue;
  if (FRoot) FRoot->FreeNotification(this);
  // Comes last, so a notifier that calls GetRoot sees the new value, with the old records already
  // gone.
  DoRootChange();
}

void TKVXModule::SetModuleName(const String& AValue) {
  if (FModuleName != AValue) FModuleName = AValue;
}

void TKVXModule::AddNotifier(IKVXModuleNotifier* ANotifier) {
  if (FNotifiers) FNotifiers->Add(ANotifier);
}

void TKVXModule::RemoveNotifier(IKVXModuleNotifier* ANotifier) {
  if (FNotifiers) FNotifiers->Remove(ANotifier);
}

void TKVXModule::DoRootChange() {
  if (FNotifiers) FNotifiers->ForEach([this](IKVXModuleNotifier* N) { N->RootChange(this); });
}

void TKVXModule::DoRootReloaded() {
  if (FNotifiers) FNotifiers->ForEach([this](IKVXModuleNotifier* N) { N->RootReloaded(this); });
}

void TKVXModule::DoCompsModified() {
  if (FOnCompsModified) FOnCompsModified(this);
}

void TKVXModule::CompsChanged(TObject* ASender, TList* AChangedComps) {
  // A change may have renamed a component, which the name hints cannot see by themselves.
  ClearNameHints();
  // Changes announced by the module itself do not raise OnCompsModified. The hints are cleared
  // before this test because such a change can rename components too.
  if (ASender == this || !FRoot || !AChangedComps) return;
  // One announcement raises the event at most once: with three changed components of which two
  // belong to the root, the first match fires it and ends the loop. The untyped items are taken to
  // be TPersistent pointers, and nil items are skipped.
  for (Pointer P : *AChangedComps)
    if (P && IsOwnedBy(static_cast<TPersistent*>(P), FRoot)) {
      DoCompsModified();
      return;
    }
}

void TKVXModule::RefreshDesigner() {
  if (FRoot && DesignerRefreshHook()) DesignerRefreshHook()(FRoot);
}

void TKVXModule::RootNotAssigned(Integer ALine) const {
  ModuleAssertionFailed(SRootNotAssigned, ALine);
}

// ALine is the caller's __LINE__, so the assertion names the method that needed the root and not
// this helper.
void TKVXModule::RequireRoot(Integer ALine) const {
  if (!FRoot) RootNotAssigned(ALine);
}

TPoint TKVXModule::ClientToScreen(TPoint APoint) const {
  RequireRoot(__LINE__);
  return FRoot->ClientToScreen(APoint);
}

TPoint TKVXModule::ScreenToClient(TPoint APoint) const {
  RequireRoot(__LINE__);
  return FRoot->ScreenToClient(APoint);
}

// Lists the lasting reasons for keeping a free notification on a component: it is the root, it
// owns handler records, or it is in the frame map. A new kind of stored component pointer that is
// released through Unwatch has to be tested here too.
bool TKVXModule::IsOwnerWatched(TComponent* AComponent) const {
  if (AComponent == FRoot || FHandlerOwners.count(AComponent)) return true;
  for (const TFrameMapItem& Item : FFramesMap)
    if (Item.Frame == AComponent) return true;
  return false;
}

// Several uses share one notification link, so it may be cut only when the last of them has ended.
// Callers must delete their own record first, as RemoveFrameMapItem does, or the component still
// counts as watched and the link stays.
void TKVXModule::Unwatch(TComponent* AComponent) {
  if (!AComponent || IsOwnerWatched(AComponent)) return;
  AComponent->RemoveFreeNotification(this);
  // The link may also have been the one that tells the hints of a name holder going.
  ClearNameHints();
}

// [SECTION] Component names
// -------------------------------------------------------------------

bool TKVXModule::IsUniqueCompName(const String& AName) const {
  // FindComponent searches what the root owns, so a name used inside an embedded frame, whose
  // components belong to the frame, does not clash with the root's names.
  return !FRoot || !FRoot->FindComponent(AName);
}

bool TKVXModule::IsValidCompName(TComponent* AComponent, const String& AName, String& AErrorMsg) {
  // The handler starts from True and may turn it down. When the identifier test fails, AErrorMsg
  // is left as the caller passed it, and CheckCompName then supplies its own text.
  bool Valid = IsValidIdent(AName);
  if (Valid && FOnValidateCompName) FOnValidateCompName(this, AComponent, AName, Valid, AErrorMsg);
  return Valid;
}

void TKVXModule::CheckCompName(TComponent* AComponent, const String& AName) {
  // An empty name means an unnamed component, which is allowed, so it passes without asking the
  // host.
  if (AName.empty()) return;
  String Msg;
  if (IsValidCompName(AComponent, AName, Msg)) return;
  if (Msg.empty()) throw EKVXModule::CreateFmt("''%s'' is not a valid component name", {AName});
  throw EKVXModule(Msg);
}

void TKVXModule::ClearNameHints() {
  if (!FNameHints.empty()) FNameHints.clear();
}

// Naming many components of one class in a row would rescan every taken number each time; the
// hint remembers, per stem, the numbers below which every candidate was found taken. The hint
// holds while those names stay taken: the module watches each holder it met, and forgets all
// hints when a watched component goes, when the root changes or is read into, and when a
// component change is announced (a rename through the designer or the inspector is announced).
// The candidate returned is always checked, so a name given is unique whatever happened.
String TKVXModule::GetUniqueCompName(const String& ABaseName) {
  // The host's answer is returned as it stands, without a test that it is unique in the root. An
  // empty answer falls through to the numbering below.
  if (FOnGetUniqueCompName) {
    String Result;
    FOnGetUniqueCompName(this, ABaseName, Result);
    if (!Result.empty()) return Result;
  }
  // "TButton" becomes "Button", while a lone "T" is kept so that the stem is not empty. The test
  // looks only at the first letter, so "table" gives "able".
  String Stem = ABaseName;
  if (Stem.size() >= 2 && (Stem[0] == 'T' || Stem[0] == 't')) Stem.erase(0, 1);
  // Without a root there are no names to collide with, so the first number is always free and no
  // hint is stored.
  if (!FRoot) return Format("%s%d", {Stem, 1});
  // Upper-cased because names are compared ignoring case: "Button" and "BUTTON" compete for the
  // same numbers and must share one hint.
  const String Key = UpperCase(Stem);
  auto Hint = FNameHints.find(Key);
  Integer Next = Hint == FNameHints.end() ? 1 : Hint->second;
  // With Button1 and Button2 taken, the first call tries 1, 2 and 3, returns "Button3" and stores
  // 3 for BUTTON. Once Button3 exists, the next call starts at 3, finds it taken and returns
  // "Button4".
  for (;; ++Next) {
    String Candidate = Format("%s%d", {Stem, Next});
    TComponent* Holder = FRoot->FindComponent(Candidate);
    if (!Holder) {
      // Stores the number just offered, not the one after it: the caller may not use the name, and
      // the same number should then be offered again.
      FNameHints[Key] = Next;
      return Candidate;
    }
    // Asks to be told when the holder goes, so that Notification can drop the hints and its number
    // can be given out again. The module can itself be a component of the root and needs no link
    // to itself.
    if (Holder != this) Holder->FreeNotification(this);
  }
}

// [SECTION] Component references and frames
// ---------------------------------------------------

TComponent* TKVXModule::GetCompRef(const String& ACompName) {
  TComponent* Result = FRoot ? FRoot->FindComponent(ACompName) : nullptr;
  // The host is asked even when the root has a match, and receives that match, so it can replace
  // the component or clear it as well as supply a missing one.
  if (FOnGetCompRef) FOnGetCompRef(this, ACompName, Result);
  return Result;
}

String TKVXModule::GetCompRefName(TComponent* AComponent) {
  String Result = AComponent ? AComponent->GetName() : String();
  if (FOnGetCompRefName) FOnGetCompRefName(this, AComponent, Result);
  return Result;
}

void TKVXModule::GetCompRefList(TClass AClass, TList* AResult) {
  if (FRoot && AResult)
    for (Integer I = 0; I < FRoot->GetComponentCount(); ++I) {
      TComponent* C = FRoot->GetComponents(I);
      if (C->InheritsFrom(AClass)) AResult->Add(C);
    }
  // Runs without a root too, so a host can offer components from elsewhere. What it adds comes
  // after the root's own.
  if (FOnGetCompRefList) FOnGetCompRefList(this, AClass, AResult);
}

String TKVXModule::GetFrameModuleName(TCustomFrame* AFrame) const {
  for (const TFrameMapItem& Item : FFramesMap)
    if (Item.Frame == AFrame) return Item.ModuleName;
  return AFrame ? AFrame->ClassName() : String();
}

void TKVXModule::SetFrameModuleName(TCustomFrame* AFrame, const String& AValue) {
  if (AValue.empty()) ModuleAssertionFailed("Can't insert frame module with empty name.", __LINE__);
  // Compares with the name in effect, not with the map alone. An unmapped frame of class TFrame1
  // that is given the name "TFrame1" therefore gets no item, since its class name already answers.
  if (!AFrame || GetFrameModuleName(AFrame) == AValue) return;
  // The old item is removed first, which keeps at most one item per frame. The removal may also
  // cut the notification link, so FreeNotification has to come after it.
  RemoveFrameMapItem(AFrame);
  FFramesMap.push_back({AFrame, AValue});
  AFrame->FreeNotification(this);
}

void TKVXModule::RemoveFrameMapItem(TCustomFrame* AFrame) {
  for (size_t I = 0; I < FFramesMap.size(); ++I)
    if (FFramesMap[I].Frame == AFrame) {
      // Erased before Unwatch, which would otherwise still find the frame in the map and keep
      // watching it.
      FFramesMap.erase(FFramesMap.begin() + static_cast<std::ptrdiff_t>(I));
      Unwatch(AFrame);
      return;
    }
}

// Goes through RemoveFrameMapItem so that each frame is also unwatched. The loop ends because
// every call erases the item whose frame it is given.
void TKVXModule::ClearFrameMap() {
  while (!FFramesMap.empty()) RemoveFrameMapItem(FFramesMap.back().Frame);
}

bool TKVXModule::QueryFrameData(TKVXModuleFrameQueryKind AKind, const String& AFrameModuleName,
                                TComponent* AFrameOwner, TKVXModule*& AResultModule,
                                TCustomFrame*& AResultFrame) {
  // Both results are cleared before anything else, so callers may pass uninitialised variables and
  // read them even when the answer is False.
  AResultModule = nullptr;
  AResultFrame = nullptr;
  if (!FOnQueryFrameData) return false;
  // The deleter calls Free, as for any TObject, and runs also when the host's handler throws. The
  // frame owner is passed on only for fqkLoadBase, the query in which a frame is created.
  std::unique_ptr<TKVXModuleFrameContext, void (*)(TKVXModuleFrameContext*)> Context(
      TKVXModuleFrameContext::Create(this, AKind, AFrameModuleName,
                                     AKind == fqkLoadBase ? AFrameOwner : nullptr),
      [](TKVXModuleFrameContext* C) { C->Free(); });
  FOnQueryFrameData(this, AFrameModuleName, AKind, Context.get());
  // A result set without Handled is ignored. The reverse is possible: a handled query may still
  // leave the result nil, so a caller that needs one must test it.
  if (!Context->GetHandled()) return false;
  AResultModule = Context->GetResultFrameModule();
  AResultFrame = Context->GetResultFrame();
  return true;
}

TCustomFrame* TKVXModule::InsertFrame(const String& AFrameModuleName) {
  RequireRoot(__LINE__);
  if (AFrameModuleName.empty())
    ModuleAssertionFailed("Frame module name can't be empty.", __LINE__);
  TKVXModule* Module;
  TCustomFrame* Frame;
  if (!QueryFrameData(fqkLoadBase, AFrameModuleName, FRoot, Module, Frame))
    throw EKVXModule::CreateFmt("Frame module %s is not found.", {AFrameModuleName});
  // Nil when the host handled the query but set no frame; the exception above is raised only for a
  // query nobody handled.
  return Frame;
}

// [SECTION] Read and write brackets
// -----------------------------------------------------------

void TKVXModule::BeginRead(TComponent* AOwner, TReader* AReader) {
  if (FReadLevel == 0) FState.Include(msReading);
  // Reading renames and replaces components behind the hints' back.
  ClearNameHints();
  TComponent* SavedOwner = FReadingEventOwner;
  // Saved and replaced at every level, so a nested read can give its handlers another owner. If a
  // read for the root encloses one for Frame1, the inner EndRead brings back the root and the
  // outer one whatever was set before.
  FReadingEventOwner = AOwner ? AOwner : FRoot;
  FSavedReadingOwners.push_back(SavedOwner);
  if (AReader) {
    AReader->SetOnSetName(TSetNameEvent::Bind<&TKVXModule::ReaderSetName>(this));
    AReader->SetOnReferenceName(TReferenceNameEvent::Bind<&TKVXModule::ReaderReferenceName>(this));
    AReader->SetOnError(TReaderError::Bind<&TKVXModule::ReaderError>(this));
    AReader->SetOnFindComponentInstance(
        TFindComponentInstanceEvent::Bind<&TKVXModule::ReaderFindComponentInstance>(this));
    AReader->SetOnFindComponentClass(
        TFindComponentClassEvent::Bind<&TKVXModule::ReaderFindComponentClass>(this));
    AReader->SetOnCreateComponent(
        TCreateComponentEvent::Bind<&TKVXModule::ReaderCreateComponent>(this));
  }
  // The traits get the level before it is raised, and AfterRead gets it after it is lowered, so
  // both see the same number for one bracket: 0 for the outermost, 1 for the first nested one.
  if (FTraits) FTraits->BeforeRead(FReadLevel, AReader);
  ++FReadLevel;
}

void TKVXModule::EndRead() {
  // A surplus EndRead does nothing, so the level cannot fall below zero and no owner is popped
  // that was not pushed.
  if (FReadLevel <= 0) return;
  --FReadLevel;
  if (FTraits) FTraits->AfterRead(FReadLevel);
  if (!FSavedReadingOwners.empty()) {
    FReadingEventOwner = FSavedReadingOwners.back();
    FSavedReadingOwners.pop_back();
  }
  if (FReadLevel == 0) FState.Exclude(msReading);
  ClearNameHints();
}

void TKVXModule::BeginWrite(TWriter* AWriter) {
  if (FWriteLevel == 0) FState.Include(msWriting);
  if (AWriter)
    AWriter->SetOnFindAncestor(TFindAncestorEvent::Bind<&TKVXModule::WriterFindAncestor>(this));
  if (FTraits) {
    FTraits->BeforeWrite(FWriteLevel, AWriter);
    // Only the outermost write sets the root's stored class name, and only when a module name was
    // given. Otherwise the root is written under its real class.
    if (FWriteLevel == 0 && !FModuleName.empty() && FRoot)
      FTraits->ReplaceClassName(FRoot->ClassType(), FModuleName);
  }
  ++FWriteLevel;
}

void TKVXModule::EndWrite() {
  if (FWriteLevel <= 0) return;
  --FWriteLevel;
  if (FTraits) FTraits->AfterWrite(FWriteLevel);
  if (FWriteLevel == 0) {
    // The list is swapped out first, so FAncestoredComps is already empty while the flags are
    // taken back, and nothing that happens during the loop can change the vector being walked.
    std::vector<TComponent*> Flagged;
    Flagged.swap(FAncestoredComps);
    for (TComponent* C : Flagged) C->SetAncestor(false);
    FState.Exclude(msWriting);
  }
}

void TKVXModule::ReaderSetName(TReader* /*AReader*/, TComponent* AComponent, String& AName) {
  // Only the root's own components share its names; those of an embedded frame are named inside
  // the frame.
  if (!FReaderNameReplaces || AComponent->GetOwner() != FRoot || IsUniqueCompName(AName)) return;
  // The new name comes from the class and not from the stored name: if "OkButton" of class TButton
  // is taken, the component becomes, say, "Button3". The pair is recorded so that
  // ReaderReferenceName can redirect references to it.
  String NewName = GetUniqueCompName(AComponent->ClassName());
  FReaderNameReplaces->Add(AName, NewName);
  AName = NewName;
}

void TKVXModule::ReaderReferenceName(TReader* /*AReader*/, String& AName) {
  if (!FReaderNameReplaces) return;
  // A reference into a renamed frame ("Frame1.Button1") follows the frame's new name.
  size_t Dot = AName.find('.');
  // Only the part before the first dot is looked up, because only the root's own components are
  // renamed. With Frame1 replaced by Frame2, "Frame1.Button1" looks up "Frame1" and becomes
  // "Frame2.Button1"; a plain "Button1" is looked up whole.
  Integer I = FReaderNameReplaces->IndexOf(Dot == String::npos ? AName : AName.substr(0, Dot));
  if (I >= 0)
    AName = Dot == String::npos ? FReaderNameReplaces->DestName(I)
                                : FReaderNameReplaces->DestName(I) + AName.substr(Dot);
}

void TKVXModule::ReaderError(TReader* /*AReader*/, const String& AMessage, bool& AHandled) {
  // Without a handler AHandled stays as the reader passed it, so the reader alone decides what
  // happens to the error.
  if (FOnLoadError) FOnLoadError(this, AMessage, AHandled);
}

void TKVXModule::ReaderFindComponentInstance(TReader* /*AReader*/, const String& AName,
                                             TComponent*& AInstance) {
  if (FOnGetLoadingCompRef) FOnGetLoadingCompRef(this, AName, AInstance);
}

void TKVXModule::ReaderFindComponentClass(TReader* /*AReader*/, const String& AClassName,
                                          TComponentClass& AComponentClass) {
  // A class the reader resolved is left alone. For any other the placeholder keeps the read going,
  // and the name is kept in FCreateCompClassName because the create hook receives only the class.
  // The field holds one name, the latest unresolved one.
  if (AComponentClass) return;
  AComponentClass = TReaderUnknownMark::StaticClass();
  FCreateCompClassName = AClassName;
}

void TKVXModule::ReaderCreateComponent(TReader* AReader, TComponentClass AComponentClass,
                                       TComponent*& AComponent) {
  // Components of known classes are left to the reader, which creates them itself when AComponent
  // stays as it was.
  if (AComponentClass != TReaderUnknownMark::StaticClass()) return;
  TKVXModule* Module;
  TCustomFrame* Frame;
  if (QueryFrameData(fqkLoadBase, FCreateCompClassName, AReader ? AReader->GetOwner() : nullptr,
                     Module, Frame))
    AComponent = Frame;
  // Reached with nothing created when the host has no handler, did not handle the query or set no
  // frame. The stored name then stands for no class at all, and the read fails here.
  if (!AComponent) throw EClassNotFound::CreateFmt("Class %s not found", {FCreateCompClassName});
  // The stored class name is the frame's module: the next save must write it under that name
  // again, not under the class the host happened to build it from.
  if (Frame && AComponent == Frame && Frame->ClassName() != FCreateCompClassName)
    SetFrameModuleName(Frame, FCreateCompClassName);
}

void TKVXModule::WriterFindAncestor(TWriter* /*AWriter*/, TComponent* AComponent,
                                    const String& /*AName*/, TComponent*& AAncestor,
                                    TComponent*& ARootAncestor) {
  // The root gets its stored class name from BeginWrite and needs no ancestor from here.
  if (!AComponent || AComponent == FRoot) return;
  if (IsInlineFrame(AComponent)) {
    auto* Frame = static_cast<TCustomFrame*>(AComponent);
    String FrameModuleName = GetFrameModuleName(Frame);
    // An ancestor the writer already found is kept. Otherwise the root of the frame's module
    // serves, so the frame is written against it, or the shared dummy when the host knows no such
    // module or the module has no root.
    if (!AAncestor) {
      TKVXModule* Module;
      TCustomFrame* Unused;
      if (QueryFrameData(fqkGetModule, FrameModuleName, nullptr, Module, Unused) && Module &&
          Module->GetRoot()) {
        TWinControl* ModuleRoot = Module->GetRoot();
        // A frame can be compared with the module's root only if it is of that class or a
        // descendant. Any other answer from the host stops the write.
        if (!Frame->InheritsFrom(ModuleRoot->ClassType()))
          throw EKVXModule::CreateFmt(
              "Frame-copy '%s' is not inherits from provided frame module '%s' root class.",
              {Frame->GetName(), FrameModuleName});
        AAncestor = ModuleRoot;
        ARootAncestor = ModuleRoot;
      } else {
        AAncestor = WriterDummyAncestor();
        ARootAncestor = AAncestor;
      }
    }
    // Done whether or not an ancestor was given, so the stored class name is the frame module's
    // name, the one ReaderFindComponentClass later meets and passes to the host.
    if (FTraits) FTraits->ReplaceClassName(Frame->ClassType(), FrameModuleName);
  }
  TComponent* Owner = AComponent->GetOwner();
  if (Owner && IsInlineFrame(Owner)) {
    // A frame nested in another inline frame is flagged as inherited for the duration of the
    // write. Only frames flagged here are remembered, so EndWrite does not clear a csAncestor that
    // was set before.
    if (IsInlineFrame(AComponent) && !AComponent->GetComponentState().Contains(csAncestor)) {
      AComponent->SetAncestor(true);
      FAncestoredComps.push_back(AComponent);
      // Should the frame be freed before the write ends, Notification takes it off the list, and
      // EndWrite does not touch a dead object.
      AComponent->FreeNotification(this);
    }
    if (!AAncestor) {
      AAncestor = WriterDummyAncestor();
      ARootAncestor = AAncestor;
    }
  }
}

// [SECTION] Unit routines
// ---------------------------------------------------------------------

TKVXModule* FindControlModule(TPersistent* AItem) {
  TKVXCallList<TKVXModule*>& Modules = ModuleList();
  // The walk does not stop at the first windowed control but goes on up the owners until one of
  // them is some module's root. The nearest such root wins when designs are nested.
  for (TPersistent* P = AItem; P; P = P->GetOwner()) {
    auto* Control = dynamic_cast<TWinControl*>(P);
    if (!Control) continue;
    Integer I = Modules.IndexWhere([Control](TKVXModule* M) { return M->GetRoot() == Control; });
    if (I >= 0) return Modules[I];
  }
  return nullptr;
}

Integer GetModuleCount() { return ModuleList().Count(); }

TKVXModule* GetModule(Integer AIndex) {
  if (AIndex < 0 || AIndex >= ModuleList().Count())
    throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return ModuleList()[AIndex];
}

void RegisterCompChangeNotification(TObject* AKey, TKVXComponentChangeNotification AProc) {
  TKVXCallList<TCompChangeNotifItem>& List = CompChangeList();
  Integer I = List.IndexWhere([AKey](const TCompChangeNotifItem& E) { return E.Key == AKey; });
  // Replacing in place keeps the key's position and so the order in which the procedures are
  // called.
  if (I >= 0)
    List[I].Proc = AProc;
  else
    List.Append({AKey, AProc});
}

void UnregisterCompChangeNotification(TObject* AKey) {
  TKVXCallList<TCompChangeNotifItem>& List = CompChangeList();
  Integer I = List.IndexWhere([AKey](const TCompChangeNotifItem& E) { return E.Key == AKey; });
  if (I >= 0) List.RemoveAt(I);
}

void NotifyCompsChanged(TObject* Sender, TList* AComps) {
  CompChangeList().ForEach([&](const TCompChangeNotifItem& E) { E.Proc(Sender, AComps); });
}

void NotifyCompChanged(TObject* Sender, TPersistent* AItem) {
  // The list lives only for this call and is freed even if a procedure throws. A procedure that
  // needs the items later must copy them.
  std::unique_ptr<TList, void (*)(TList*)> List(TList::Create(), [](TList* L) { L->Free(); });
  List->Add(AItem);
  NotifyCompsChanged(Sender, List.get());
}

TComponent* FindOwnerComponent(TPersistent* APersistent) {
  for (TPersistent* P = APersistent; P; P = P->GetOwner())
    if (auto* C = dynamic_cast<TComponent*>(P)) return C;
  return nullptr;
}

// The list keeps its length and order: an item with no component on its owner chain becomes nil,
// and two items of one collection become the same component twice. Callers must expect both.
void ResolveToComponents(TList* AList) {
  if (!AList) return;
  for (Integer I = 0; I < AList->Count(); ++I)
    AList->Put(I, FindOwnerComponent(static_cast<TPersistent*>(AList->Get(I))));
}

bool ListsIntersect(TList* AList1, TList* AList2) {
  if (!AList1 || !AList2) return false;
  // Nil items are passed over, so two lists that share nothing but the nils left by
  // ResolveToComponents do not intersect.
  for (Pointer P : *AList1)
    if (P && AList2->IndexOf(P) >= 0) return true;
  return false;
}

bool IsOwnedBy(TPersistent* AComponent, TComponent* ARoot) {
  if (!ARoot) return false;
  // The walk starts at AComponent itself, so the root counts as owned by itself, and a change to
  // the root passes the test in CompsChanged.
  for (TPersistent* P = AComponent; P; P = P->GetOwner())
    if (P == ARoot) return true;
  return false;
}

bool IsInlineFrame(TComponent* AComponent) {
  return AComponent && Is<TCustomFrame>(AComponent) &&
         AComponent->GetComponentState().Contains(csInline);
}

bool IsInInlineFrame(TControl* AControl) { return AControl && IsInlineFrame(AControl->GetOwner()); }

bool IsHandlerOwnerOf(TComponent* ARoot, TComponent* AOwner) {
  // Every step below the root must be an inline frame. A frame inside a frame on the root passes;
  // a button owned by the root fails at once, because it is neither the root nor a frame. A nil
  // owner gives False.
  for (TComponent* C = AOwner; C; C = C->GetOwner()) {
    if (C == ARoot) return true;
    if (!IsInlineFrame(C)) return false;
  }
  return false;
}
