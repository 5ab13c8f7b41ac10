// The module's event handler records: what designed event properties refer to, their names,
// validation, renames, the sweep of unused records, and the default handler of an instance.
//
// [SECTION] The event iterator
// [SECTION] Handler records
// [SECTION] Event properties
// [SECTION] Names and the host's events
// [SECTION] The default handler of an instance

#include "model/KVXDsgModule.h"

#include "model/KVXDsgModule_p.h"

#include <unordered_set>

// [SECTION] The event iterator
// ----------------------------------------------------------------

namespace {

// One walk over an object graph. It reports method properties through a plain function pointer
// plus a data pointer, and carries the set of visited objects, so a fresh instance is needed for
// each walk.
class TEventWalk {
 public:
  TEventWalk(void* AData, void (*AVisit)(void*, TPersistent*, PPropInfo))
      : FData(AData), FVisit(AVisit) {}

  void Visit(TPersistent* AObject) {
    // The insert doubles as the visited test: its second member is false when the object was
    // already there. Without it, two objects whose properties refer to each other would recurse
    // forever, and an object reached by two paths would report its events twice.
    if (!AObject || !FVisited.insert(AObject).second) return;
    for (PPropInfo Prop : GetPropList(AObject, TTypeKinds{tkClass, tkMethod}, true)) {
      if (!Prop->HasGetter()) continue;
      if (Prop->PropType->Kind == tkMethod) {
        FVisit(FData, AObject, Prop);
      } else if (auto* Sub = dynamic_cast<TPersistent*>(GetObjectProp(AObject, Prop))) {
        // The reference is followed whoever owns the object, so the walk can reach objects outside
        // the root's own component tree.
        Visit(Sub);
      }
    }
    // Collection items and owned components are visited by index, after the object's own
    // properties. The count is read again on each pass.
    if (auto* Collection = dynamic_cast<TCollection*>(AObject)) {
      for (Integer I = 0; I < Collection->GetCount(); ++I) Visit(Collection->GetItem(I));
    } else if (auto* Component = dynamic_cast<TComponent*>(AObject)) {
      for (Integer I = 0; I < Component->GetComponentCount(); ++I)
        Visit(Component->GetComponents(I));
    }
  }

 private:
  void* FData;
  void (*FVisit)(void*, TPersistent*, PPropInfo);
  std::unordered_set<TPersistent*> FVisited;
};

}  // namespace

void TEventIterator::Walk(TComponent* ARoot, void* AData, TVisit AVisit) {
  if (!ARoot) return;
  TEventWalk Walk(AData, AVisit);
  // The root, then what it owns; visiting the root reaches its owned components in order.
  Walk.Visit(ARoot);
}

void TEventIterator::Iterate(TComponent* ARoot, TEventIteratorProc AProc) {
  ForEach(ARoot, [&AProc](TPersistent* I, PPropInfo P) { AProc(I, P); });
}

// [SECTION] Handler records
// -------------------------------------------------------------------

TEventHandler* TKVXModule::GetEventHandler(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetEventHandlerCount())
    throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return FEventHandlers[static_cast<size_t>(AIndex)].get();
}

// The name index maps a name to a list of records, because two owners may each have a handler of
// the same name. The owner decides which one matches.
TEventHandler* TKVXModule::FindEventHandler(TComponent* AOwner, const String& AName) const {
  auto It = FHandlersByName.find(AName);
  if (It == FHandlersByName.end()) return nullptr;
  for (TEventHandler* H : It->second)
    if (H->Owner == AOwner) return H;
  return nullptr;
}

// Adding and removing both use the record's current Name as the key. To change a name, remove the
// record first, then assign the name, then add it again; otherwise the old entry would stay behind
// and point to the record under the wrong name.
void TKVXModule::IndexHandlerName(TEventHandler* AHandler, bool AAdd) {
  if (AAdd) {
    FHandlersByName[AHandler->Name].push_back(AHandler);
    return;
  }
  auto It = FHandlersByName.find(AHandler->Name);
  if (It == FHandlersByName.end()) return;
  std::erase(It->second, AHandler);
  // An empty list is dropped, so names no longer in use do not pile up in the index.
  if (It->second.empty()) FHandlersByName.erase(It);
}

TEventHandler* TKVXModule::FindEventHandlerById(Integer AId) const {
  auto It = FHandlersById.find(AId);
  return It == FHandlersById.end() ? nullptr : It->second;
}

TEventHandler* TKVXModule::GetOrCreateEventHandler(TComponent* AOwner, const String& AName) {
  if (TEventHandler* Found = FindEventHandler(AOwner, AName)) return Found;
  // A sweep is tried when the count is a multiple of 32, for example before the 33rd record is
  // added. It has to run before the new record exists, since no property refers to that record yet
  // and the sweep would delete it.
  if (FEventHandlers.size() % 32 == 0) SweepEventHandlers();
  // The 16-bit counter is never reset: past 65535 an id would either read as "no handler" (0) or
  // alias a record that properties may still hold, so the module refuses instead.
  if (FNextEventHandlerId == 0)
    throw EKVXModule::CreateFmt("Too many event handlers were created for %s.",
                                {FRoot ? FRoot->GetName() : String()});
  auto Handler = std::make_unique<TEventHandler>(AOwner, AName, FNextEventHandlerId);
  // Id 65535 is still handed out; this increment then wraps the counter to 0, which the check
  // above takes as exhausted.
  ++FNextEventHandlerId;
  TEventHandler* Result = Handler.get();
  FEventHandlers.push_back(std::move(Handler));
  FHandlersById[Result->Id] = Result;
  IndexHandlerName(Result, true);
  // Counts the records per owner, so that DeleteEventHandler knows when the last one goes and the
  // owner need no longer be watched.
  ++FHandlerOwners[AOwner];
  // Records keep a bare pointer to their owner, so the module asks to be told when that component
  // is freed.
  if (AOwner && AOwner != this) AOwner->FreeNotification(this);
  return Result;
}

void TKVXModule::DeleteEventHandler(Integer AIndex) {
  // The record is moved out of the list first and lives until this method returns, because the
  // steps below still read its Id, Name and Owner. The index is not checked here; callers must
  // pass a valid one.
  std::unique_ptr<TEventHandler> Handler = std::move(FEventHandlers[static_cast<size_t>(AIndex)]);
  FEventHandlers.erase(FEventHandlers.begin() + AIndex);
  FHandlersById.erase(Handler->Id);
  IndexHandlerName(Handler.get(), false);
  // A rename in progress must not keep a pointer to a record that is about to be freed.
  if (FRenamingOld == Handler.get()) FRenamingOld = nullptr;
  if (FRenamingNew == Handler.get()) FRenamingNew = nullptr;
  auto It = FHandlerOwners.find(Handler->Owner);
  if (It != FHandlerOwners.end() && --It->second == 0) {
    FHandlerOwners.erase(It);
    if (Handler->Owner != this) Unwatch(Handler->Owner);
  }
}

void TKVXModule::DeleteEventHandlersOf(TComponent* AOwner) {
  if (FTraits) FTraits->ClearEventHandlers(AOwner);
  // Counting down keeps the indexes still to be visited valid when a deletion shifts the later
  // records.
  for (Integer I = GetEventHandlerCount() - 1; I >= 0; --I)
    if (FEventHandlers[static_cast<size_t>(I)]->Owner == AOwner) DeleteEventHandler(I);
}

void TKVXModule::SweepEventHandlers() {
  // Without traits nothing would mark the records, and the loop below would delete them all.
  // Sweeping is also held off while the module is reading or a rename is under way.
  if (!FRoot || FState.Contains(msReading) || FState.Contains(msEvtHdrRenaming) || !FTraits) return;
  FTraits->MarkEventHandlers();
  for (Integer I = GetEventHandlerCount() - 1; I >= 0; --I) {
    TEventHandler* H = FEventHandlers[static_cast<size_t>(I)].get();
    // A marked record survives, and its flag is cleared so that the next sweep starts from
    // unmarked records.
    if (H->MarkFlag)
      H->MarkFlag = false;
    else
      DeleteEventHandler(I);
  }
}

void TKVXModule::ClearEventHandlers() {
  // Properties are set to null while the records still exist, and only when the root is not being
  // destroyed.
  if (FRoot && !FRoot->IsDestroying() && FTraits && !FEventHandlers.empty()) {
    IModuleTraits* Traits = FTraits;
    TEventIterator::ForEach(FRoot, [Traits](TPersistent* AInstance, PPropInfo AProp) {
      // The walk promises only a getter, so a property must be checked for a setter before it is
      // written.
      if (AProp->HasSetter() && Traits->GetEventProp(AInstance, AProp))
        Traits->SetEventProp(AInstance, AProp, nullptr);
    });
  }
  if (FTraits) FTraits->ClearEventHandlers(nullptr);
  while (!FEventHandlers.empty()) DeleteEventHandler(0);
}

// [SECTION] Event properties
// ------------------------------------------------------------------

TKVXEventValue TKVXModule::GetEventProp(TPersistent* AInstance, PPropInfo APropInfo) {
  // No root, no traits and no handler all give the same default value, so callers cannot tell them
  // apart.
  TKVXEventValue Result;
  if (!FRoot || !FTraits) return Result;
  if (TEventHandler* H = FTraits->GetEventProp(AInstance, APropInfo)) {
    Result.Owner = H->Owner;
    Result.Name = H->Name;
  }
  return Result;
}

void TKVXModule::SetEventProp(TPersistent* AInstance, PPropInfo APropInfo,
                              const TKVXEventValue& AValue) {
  RequireRoot(__LINE__);
  // The check comes before a record is created, so a rejected value throws without leaving a
  // record or changing the property. A null owner stands for the root, and an empty name clears
  // the property.
  CheckEventHandler(AValue);
  TComponent* Owner = AValue.Owner ? AValue.Owner : FRoot;
  TEventHandler* Handler =
      AValue.Name.empty() ? nullptr : GetOrCreateEventHandler(Owner, AValue.Name);
  FTraits->SetEventProp(AInstance, APropInfo, Handler);
}

void TKVXModule::CheckEventHandler(const TKVXEventValue& AValue) {
  TComponent* Owner = AValue.Owner ? AValue.Owner : FRoot;
  // The owner is checked even when the name is empty, so clearing a property with a foreign owner
  // in the value throws as well.
  if (!FRoot || !IsHandlerOwnerOf(FRoot, Owner))
    throw EKVXModule::CreateFmt("'%s' has invalid event handler owner.", {AValue.Name});
  if (!AValue.Name.empty() && !IsValidEventHandlerName(AValue.Name))
    throw EKVXModule::CreateFmt("'%s' is not a valid event handler name.", {AValue.Name});
}

bool TKVXModule::IsValidEventHandlerName(const String& AName) {
  bool Valid = IsValidIdent(AName);
  // A name that the root's class already has as a method is refused. The host is asked last, and
  // only about names that have passed both earlier tests.
  if (Valid && FRoot && FRoot->ClassType()->FindMethod(AName)) Valid = false;
  if (Valid && FOnValidateEventHandlerName) FOnValidateEventHandlerName(this, AName, Valid);
  return Valid;
}

bool TKVXModule::ValidateEventHandlers() {
  RequireRoot(__LINE__);
  try {
    TEventIterator::ForEach(FRoot, [this](TPersistent* AInstance, PPropInfo AProp) {
      TEventHandler* H = FTraits->GetEventProp(AInstance, AProp);
      // Only named handlers owned by the root are put to the host. With no host event assigned,
      // the result is true.
      if (!H || H->Owner != FRoot || H->Name.empty() || !FOnValidateEventHandler) return;
      bool Cancel = false;
      FOnValidateEventHandler(this, AInstance, AProp, H->Name, Cancel);
      // The walk has no way to stop early, so an exception carries the cancel out of it and is
      // turned into false below.
      if (Cancel) throw ECancelHandlerValidation("");
    });
  } catch (const ECancelHandlerValidation&) {
    return false;
  }
  return true;
}

void TKVXModule::HookEvents() {
  RequireRoot(__LINE__);
  TEventIterator::ForEach(FRoot, [this](TPersistent* AInstance, PPropInfo AProp) {
    TEventHandler* H = FTraits->GetEventProp(AInstance, AProp);
    // Unlike validation, this passes on handlers of every owner, which is why the value carries
    // the owner along with the name.
    if (!H || !FOnHookEvent) return;
    TKVXEventValue Value{H->Owner, H->Name};
    FOnHookEvent(this, AInstance, AProp, Value);
  });
}

// [SECTION] Names and the host's events
// -------------------------------------------------------

String MakeEventHandlerName(TKVXModule* AModule, TPersistent* AInstance, const String& AEventName) {
  // The root gives its class name without a leading T, and other instances give their name path
  // without punctuation. OnCreate on a root of class TForm1 becomes Form1Create; OnClick on
  // Panel1.Items[0] becomes Panel1Items0Click.
  String Prefix;
  if (AInstance && AModule && AInstance == AModule->GetRoot()) {
    Prefix = AInstance->ClassName();
    if (!Prefix.empty() && Prefix[0] == 'T') Prefix.erase(0, 1);
  } else if (AInstance) {
    for (char C : AInstance->GetNamePath())
      if (C != '-' && C != '.' && C != '>' && C != '[' && C != ']') Prefix += C;
  }
  String Suffix = AEventName;
  // A leading "On" is dropped in any letter case. An event named just "On" leaves an empty suffix,
  // so the result is the prefix alone.
  if (Suffix.size() > 1 && (Suffix[0] == 'O' || Suffix[0] == 'o') &&
      (Suffix[1] == 'N' || Suffix[1] == 'n'))
    Suffix.erase(0, 2);
  return Prefix + Suffix;
}

String TKVXModule::GetEventHandlerName(TPersistent* AInstance, const String& AEventName,
                                       PTypeInfo AEventTypeInfo) {
  String Result = MakeEventHandlerName(this, AInstance, AEventName);
  if (FOnGetEventHandlerName)
    FOnGetEventHandlerName(this, AInstance, AEventName, AEventTypeInfo, Result);
  return Result;
}

void TKVXModule::GetEventHandlerList(PTypeInfo AEventTypeInfo, TStrings* AResult) {
  if (FOnGetEventHandlerList) FOnGetEventHandlerList(this, AEventTypeInfo, AResult);
}

void TKVXModule::EnsureEventHandlerSource(const String& AName, const String& AOldName,
                                          PTypeInfo AEventTypeInfo, bool AShowSource) {
  if (!FOnEnsureEventHandlerSource) return;
  bool Renamed = false;
  FOnEnsureEventHandlerSource(this, AName, AOldName, AEventTypeInfo, AShowSource, Renamed);
  // Records are renamed only when the host reports a rename and gives two different, non-empty
  // names.
  if (Renamed && !AName.empty() && !AOldName.empty() && AName != AOldName)
    RenameEventHandler(AOldName, AName);
}

void TKVXModule::RenameEventHandler(const String& AOldName, const String& AName) {
  // The guard resets the state flag and both pointers on every way out, including the early
  // returns and an exception from a property setter.
  struct TRenaming {
    TKVXModule* M;
    ~TRenaming() {
      M->FState.Exclude(msEvtHdrRenaming);
      M->FRenamingOld = nullptr;
      M->FRenamingNew = nullptr;
    }
  } Guard{this};
  FState.Include(msEvtHdrRenaming);
  // Both names are looked up under the root only; handlers of the same name under other owners
  // keep theirs.
  FRenamingOld = FindEventHandler(FRoot, AOldName);
  FRenamingNew = FindEventHandler(FRoot, AName);
  // Nothing happens when the old name has no record, or when both names lead to the same one.
  if (!FRenamingOld || FRenamingOld == FRenamingNew) return;
  if (!FRenamingNew) {
    // Properties hold the id, so they all show the new name at once.
    IndexHandlerName(FRenamingOld, false);
    FRenamingOld->Name = AName;
    IndexHandlerName(FRenamingOld, true);
    return;
  }
  // Both names exist: every user of the old handler moves to the other one; the old record is
  // left for the next sweep.
  TEventHandler* Old = FRenamingOld;
  TEventHandler* New = FRenamingNew;
  TEventIterator::ForEach(FRoot, [this, Old, New](TPersistent* AInstance, PPropInfo AProp) {
    if (AProp->HasSetter() && FTraits->GetEventProp(AInstance, AProp) == Old)
      FTraits->SetEventProp(AInstance, AProp, New);
  });
}

// [SECTION] The default handler of an instance
// ------------------------------------------------

void CreateDefaultEventHandler(TPersistent* AInstance, bool ANotify) {
  TKVXModule* Module = FindControlModule(AInstance);
  if (!Module || !Module->GetRoot()) return;
  // Later names in this list win over earlier ones; with none of them the first event by name.
  static const char* const Preferred[] = {"onclick", "onchanged", "onchange", "oncreate"};
  PPropInfo Event = nullptr;
  // Unlisted events rank -1. The first event is taken whatever its rank, and after that only a
  // strictly higher rank replaces it: with OnChange (2) followed by OnClick (0), OnChange stays.
  int EventRank = -1;
  for (PPropInfo Prop : GetPropList(AInstance, TTypeKinds{tkMethod}, true)) {
    int Rank = -1;
    for (int I = 0; I < 4; ++I)
      if (SameText(Prop->Name, Preferred[I])) Rank = I;
    if (!Event || Rank > EventRank) {
      Event = Prop;
      EventRank = Rank;
    }
  }
  if (!Event) return;
  TKVXEventValue Value = Module->GetEventProp(AInstance, Event);
  // A handler that belongs to another owner counts as none here, so the event gets a new name
  // under the root.
  if (Value.Owner != Module->GetRoot()) Value.Name.clear();
  if (Value.Name.empty()) {
    Value.Owner = Module->GetRoot();
    Value.Name = Module->GetEventHandlerName(AInstance, Event->Name, Event->PropType);
  }
  // The property is set before the source is requested, so a name that fails the check throws
  // before the host is asked to write anything.
  Module->SetEventProp(AInstance, Event, Value);
  // The empty old name means this call never leads to a rename.
  Module->EnsureEventHandlerSource(Value.Name, String(), Event->PropType, true);
  if (ANotify) NotifyCompChanged(nullptr, FindOwnerComponent(AInstance));
}
