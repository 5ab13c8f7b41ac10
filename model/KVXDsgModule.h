// The module: one document being designed. It holds the design root (never owning it), names the
// root's components, resolves component references and frame modules for the host, keeps the
// records of event handlers that designed event properties refer to, and owns the process-wide
// registries of modules and component-change procedures.
//
// [SECTION] Types and events
// [SECTION] Event handler records and the traits strategy
// [SECTION] TKVXModule
// [SECTION] Unit routines
#pragma once

#include "classes/Classes.h"
#include "controls/Controls.h"
#include "controls/Forms.h"
#include "rtl/Lists.h"

#include <memory>
#include <unordered_map>
#include <vector>

class TKVXModule;
class TStrings;
class IModuleTraits;

// [SECTION] Types and events
// ---------------------------------------------------------------------

DECLARE_EXCEPTION(EKVXModule, Exception);
// Carries a host's cancel out of an event walk; never leaves the module.
DECLARE_EXCEPTION(ECancelHandlerValidation, Exception);

enum TKVXModuleStateItem { msReading, msWriting, msEvtHdrRenaming };
using TKVXModuleState = TSet<TKVXModuleStateItem>;
DECLARE_TYPEINFO(TKVXModuleStateItem);
DECLARE_TYPEINFO(TKVXModuleState);

enum TKVXModuleFrameQueryKind { fqkGetModule, fqkLoadBase };
DECLARE_TYPEINFO(TKVXModuleFrameQueryKind);

// Listens to a module: the designer deactivates on RootChange and rebuilds its list of all
// components on RootReloaded.
class IKVXModuleNotifier {
 public:
  // After Root received a different value (nil included).
  virtual void RootChange(TKVXModule* AModule) = 0;
  // After the root's content was replaced from a stream; the root object is the same.
  virtual void RootReloaded(TKVXModule* AModule) = 0;

 protected:
  ~IKVXModuleNotifier() = default;
};

// What an event property of a designed component refers to: a handler owned by the root (or an
// inline frame on it) and its name. An empty name is no handler; a nil owner stands for the root.
struct TKVXEventValue {
  TComponent* Owner = nullptr;
  String Name;
};

// One question to the host about frame modules, alive for one OnQueryFrameData call. The host
// reads the first four values and answers through Handled and the result of the kind.
class TKVXModuleFrameContext : public TObject {
  DECLARE_CLASS(TKVXModuleFrameContext, TObject)
 public:
  TKVXModuleFrameContext(TKVXModule* AOwnedModule, TKVXModuleFrameQueryKind AQueryKind,
                         const String& AFrameModuleName, TComponent* AFrameOwner);

  TKVXModule* GetOwnedModule() const { return FOwnedModule; }
  TKVXModuleFrameQueryKind GetQueryKind() const { return FQueryKind; }
  const String& GetFrameModuleName() const { return FFrameModuleName; }
  // Only for fqkLoadBase: the component that is to own the created frame.
  TComponent* GetFrameOwner() const { return FFrameOwner; }
  bool GetHandled() const { return FHandled; }
  void SetHandled(bool AValue) { FHandled = AValue; }
  // The answer to fqkGetModule.
  TKVXModule* GetResultFrameModule() const { return FResultFrameModule; }
  void SetResultFrameModule(TKVXModule* AValue) { FResultFrameModule = AValue; }
  // The answer to fqkLoadBase.
  TCustomFrame* GetResultFrame() const { return FResultFrame; }
  void SetResultFrame(TCustomFrame* AValue) { FResultFrame = AValue; }

 private:
  TKVXModule* FOwnedModule;
  TKVXModuleFrameQueryKind FQueryKind;
  String FFrameModuleName;
  TComponent* FFrameOwner;
  bool FHandled = false;
  TKVXModule* FResultFrameModule = nullptr;
  TCustomFrame* FResultFrame = nullptr;
};

// The module's events. Sender is the module; a reference parameter is one the handler may change.
using TKVXModuleOnGetUniqueCompName =
    TEvent<void(TObject* Sender, const String& ABaseName, String& AUniqueName)>;
using TKVXModuleOnValidateCompName =
    TEvent<void(TObject* Sender, TComponent* AComponent, const String& AName, bool& AIsValidName,
                String& AErrorMsg)>;
using TKVXModuleOnGetCompRef =
    TEvent<void(TObject* Sender, const String& ACompName, TComponent*& AComponent)>;
using TKVXOnGetLoadingCompRef =
    TEvent<void(TObject* Sender, const String& Name, TComponent*& Instance)>;
using TKVXModuleOnGetCompRefName =
    TEvent<void(TObject* Sender, TComponent* AComponent, String& AName)>;
using TKVXModuleOnGetCompRefList = TEvent<void(TObject* Sender, TClass AClass, TList* AResult)>;
using TKVXModuleOnValidateEventHandlerName =
    TEvent<void(TObject* Sender, const String& AName, bool& AIsValidName)>;
using TKVXModuleOnGetEventHandlerName =
    TEvent<void(TObject* Sender, TPersistent* AInstance, const String& AEventName,
                PTypeInfo AEventTypeInfo, String& AName)>;
using TKVXModuleOnGetEventHandlerList =
    TEvent<void(TObject* Sender, PTypeInfo AEventTypeInfo, TStrings* AResult)>;
using TKVXModuleOnEnsureEventHandlerSource =
    TEvent<void(TObject* Sender, const String& AName, const String& AOldName,
                PTypeInfo AEventTypeInfo, bool AShowSource, bool& AIsRenamed)>;
using TKVXModuleOnValidateEventHandler =
    TEvent<void(TObject* Sender, TPersistent* AInstance, PPropInfo APropInfo,
                const String& AHandlerName, bool& ACancel)>;
using TKVXModuleOnHookEvent =
    TEvent<void(TObject* Sender, TPersistent* AInstance, PPropInfo APropInfo,
                const TKVXEventValue& AEventHandler)>;
using TKVXModuleOnQueryFrameData =
    TEvent<void(TObject* Sender, const String& AFrameModuleName,
                TKVXModuleFrameQueryKind AQueryKind, TKVXModuleFrameContext* AContext)>;
using TKVXModuleOnLoadError = TEvent<void(TObject* Sender, const String& AMessage, bool& AHandled)>;

DECLARE_TYPEINFO(TKVXModuleOnGetUniqueCompName);
DECLARE_TYPEINFO(TKVXModuleOnValidateCompName);
DECLARE_TYPEINFO(TKVXModuleOnGetCompRef);
DECLARE_TYPEINFO(TKVXOnGetLoadingCompRef);
DECLARE_TYPEINFO(TKVXModuleOnGetCompRefName);
DECLARE_TYPEINFO(TKVXModuleOnGetCompRefList);
DECLARE_TYPEINFO(TKVXModuleOnValidateEventHandlerName);
DECLARE_TYPEINFO(TKVXModuleOnGetEventHandlerName);
DECLARE_TYPEINFO(TKVXModuleOnGetEventHandlerList);
DECLARE_TYPEINFO(TKVXModuleOnEnsureEventHandlerSource);
DECLARE_TYPEINFO(TKVXModuleOnValidateEventHandler);
DECLARE_TYPEINFO(TKVXModuleOnHookEvent);
DECLARE_TYPEINFO(TKVXModuleOnQueryFrameData);
DECLARE_TYPEINFO(TKVXModuleOnLoadError);

// A component-change procedure: AChangedComps lists what changed (components, or persistents such
// as collection items).
using TKVXComponentChangeNotification = TEvent<void(TObject* Sender, TList* AChangedComps)>;

// Filled by the designer layer when it starts: after a load or a paste into ARoot, lets the active
// designer of ARoot refresh its markers of non-visual components. Unset, nothing happens.
using TKVXDesignerRefreshHook = void (*)(TWinControl* ARoot);
// Installs AHook and returns the one installed before, so that it can be put back.
TKVXDesignerRefreshHook SetDesignerRefreshHook(TKVXDesignerRefreshHook AHook);
TKVXDesignerRefreshHook GetDesignerRefreshHook();

// [SECTION] Event handler records and the traits strategy
// -------------------------------------------------

// One named event handler. An event property refers to it by holding Id as its code part (and
// nil as its data part); ids are 1 to 65535 and never reused by a module.
class TEventHandler {
 public:
  TEventHandler(TComponent* AOwner, const String& AName, Integer AId)
      : Owner(AOwner), Name(AName), Id(AId) {}

  TComponent* Owner;
  // Compared case-sensitively when a handler is looked up. Changed only by the module, which
  // indexes its records by name.
  String Name;
  Integer Id;
  bool MarkFlag = false;
};

// How event references are stored in properties and how they travel through the stream reader
// and writer. Owned by its module.
class IModuleTraits : public TObject {
  DECLARE_CLASS(IModuleTraits, TObject)
 public:
  // Drops storage kept for AOwner's handlers (nil: all).
  virtual void ClearEventHandlers(TComponent* AOwner) = 0;
  // Sets MarkFlag of every handler that some event property of the root's graph refers to.
  virtual void MarkEventHandlers() = 0;
  // Records of AClass are written under ANewName until the outermost write ends.
  virtual void ReplaceClassName(TClass AClass, const String& ANewName) = 0;
  virtual void BeforeRead(Integer ALevel, TReader* AReader) = 0;
  virtual void AfterRead(Integer ALevel) = 0;
  virtual void BeforeWrite(Integer ALevel, TWriter* AWriter) = 0;
  virtual void AfterWrite(Integer ALevel) = 0;
  // The handler the property refers to, or nil (no handler, or real compiled code).
  virtual TEventHandler* GetEventProp(TPersistent* AInstance, PPropInfo APropInfo) = 0;
  // Refers the property to AEventHandler; nil clears it.
  virtual void SetEventProp(TPersistent* AInstance, PPropInfo APropInfo,
                            TEventHandler* AEventHandler) = 0;
};

using TEventIteratorProc = TEvent<void(TPersistent* AInstance, PPropInfo APropInfo)>;

// Visits every event property reachable from a root: the root, then what it owns in ownership
// order; each object once; an object's class- and method-type properties in name order, objects
// held by class-type properties visited where they are met; then a collection's items or a
// component's owned components.
class TEventIterator {
 public:
  static void Iterate(TComponent* ARoot, TEventIteratorProc AProc);
  // The same with any callable taking (TPersistent*, PPropInfo).
  template <class F>
  static void ForEach(TComponent* ARoot, F&& AFn) {
    TEventIterator It;
    It.Run(ARoot, [&AFn](TPersistent* I, PPropInfo P) { AFn(I, P); });
  }

 private:
  using TVisit = void (*)(void* AData, TPersistent* AInstance, PPropInfo APropInfo);
  template <class F>
  void Run(TComponent* ARoot, F&& AFn) {
    Walk(ARoot, &AFn, [](void* D, TPersistent* I, PPropInfo P) { (*static_cast<F*>(D))(I, P); });
  }
  void Walk(TComponent* ARoot, void* AData, TVisit AVisit);
};

// [SECTION] TKVXModule
// ---------------------------------------------------------------------------

class TNameReplaces;

class TKVXModule : public TComponent {
  DECLARE_CLASS(TKVXModule, TComponent)
 public:
  explicit TKVXModule(TComponent* AOwner);

  // TObject overrides
  void Destroy() override;

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  // [Root and notifiers]

  TWinControl* GetRoot() const { return FRoot; }
  // Clears the event handler records and the frame map, watches the new root, then RootChange.
  void SetRoot(TWinControl* AValue);
  // When not empty, the root is written under this class name.
  const String& GetModuleName() const { return FModuleName; }
  void SetModuleName(const String& AValue);
  TKVXModuleState GetState() const { return FState; }

  void AddNotifier(IKVXModuleNotifier* ANotifier);
  // Harmless during destruction.
  void RemoveNotifier(IKVXModuleNotifier* ANotifier);

  // Through the root; both need one (assertion "Root is not assigned.").
  TPoint ClientToScreen(TPoint APoint) const;
  TPoint ScreenToClient(TPoint APoint) const;

  // [Component names] Names are compared ignoring case, among the components the root owns.

  // True without a root.
  bool IsUniqueCompName(const String& AName) const;
  // The identifier test first; only a syntactically valid name is offered to OnValidateCompName.
  bool IsValidCompName(TComponent* AComponent, const String& AName, String& AErrorMsg);
  // Accepts an empty name; raises EKVXModule for an invalid one.
  void CheckCompName(TComponent* AComponent, const String& AName);
  // OnGetUniqueCompName's answer if it gives one; otherwise the stem (ABaseName without a leading
  // T or t when it has two characters or more) followed by the smallest number from 1 up that
  // makes a unique name.
  String GetUniqueCompName(const String& ABaseName);

  // [Component references]

  TComponent* GetCompRef(const String& ACompName);
  String GetCompRefName(TComponent* AComponent);
  // Appends the root's components of AClass (or a descendant) in ownership order.
  void GetCompRefList(TClass AClass, TList* AResult);

  // [Frames]

  // The mapped frame module name, else AFrame's class name.
  String GetFrameModuleName(TCustomFrame* AFrame) const;
  void SetFrameModuleName(TCustomFrame* AFrame, const String& AValue);
  // Asks the host to create a frame of that frame module, owned by the root.
  TCustomFrame* InsertFrame(const String& AFrameModuleName);

  // [Read and write brackets] Around every reading and writing operation; they nest.

  void BeginRead(TComponent* AOwner, TReader* AReader);
  void EndRead();
  void BeginWrite(TWriter* AWriter);
  void EndWrite();
  Integer GetReadLevel() const { return FReadLevel; }
  Integer GetWriteLevel() const { return FWriteLevel; }
  // The owner given to handlers met while reading: normally the root.
  TComponent* GetReadingEventOwner() const { return FReadingEventOwner; }

  // [Streaming] Whole-root saves and loads, and the designer's clipboard fragments. Each needs a
  // root (assertion "Root is not assigned.").

  // Text form for sofUnknown and sofText, the same behind a byte-order mark for sofUTF8Text,
  // binary behind a resource header for sofBinary.
  void SaveToStream(TStream* AStream, TStreamOriginalFormat AFormat);
  // Replaces the root's content by the stored one (text, UTF-8 text with a byte-order mark, or
  // binary behind a resource header). A load that fails raises and puts the root's former
  // content back; when the failure came while reading, that content is made of new objects and
  // the notifiers hear RootReloaded as after a load.
  void LoadFromStream(TStream* AStream);
  // Writes a new file next to AFileName and puts it in place only once it is complete; on failure
  // the old file is untouched.
  void SaveToFile(const String& AFileName, TStreamOriginalFormat AFormat);
  void LoadFromFile(const String& AFileName);
  // The listed components as one binary fragment, written relative to the root.
  void ClipboardSave(TStream* AStream, TList* AComponents);
  // Reads a fragment: each component read is owned by the root, placed under AParent, and passed
  // to AProc; stored names already taken in the root are made unique, and references inside the
  // fragment follow those renames. A fragment that fails to read (damaged, cut short, not a
  // fragment, a class neither the platform nor the host supplies) raises and leaves the root as
  // it was: the components read before the failure are freed. AProc may already have been called
  // for some of them; a caller that kept them (a selection) must drop them when this raises.
  void ClipboardLoad(TStream* AStream, TComponent* AParent, TReadComponentsProc AProc);

  // [Event handlers]

  TKVXEventValue GetEventProp(TPersistent* AInstance, PPropInfo APropInfo);
  void SetEventProp(TPersistent* AInstance, PPropInfo APropInfo, const TKVXEventValue& AValue);
  void CheckEventHandler(const TKVXEventValue& AValue);
  bool IsValidEventHandlerName(const String& AName);
  String GetEventHandlerName(TPersistent* AInstance, const String& AEventName,
                             PTypeInfo AEventTypeInfo);
  void GetEventHandlerList(PTypeInfo AEventTypeInfo, TStrings* AResult);
  void EnsureEventHandlerSource(const String& AName, const String& AOldName,
                                PTypeInfo AEventTypeInfo, bool AShowSource);
  // False when the host cancelled.
  bool ValidateEventHandlers();
  void HookEvents();

  // The handler records, for the traits and for tools that list them.
  Integer GetEventHandlerCount() const { return static_cast<Integer>(FEventHandlers.size()); }
  TEventHandler* GetEventHandler(Integer AIndex) const;
  // Exact owner and case-sensitive name; nil when there is none.
  TEventHandler* FindEventHandler(TComponent* AOwner, const String& AName) const;
  TEventHandler* FindEventHandlerById(Integer AId) const;
  // Finds the record or creates it (sweeping unreferenced records first when the count is a
  // multiple of 32).
  TEventHandler* GetOrCreateEventHandler(TComponent* AOwner, const String& AName);
  IModuleTraits* GetTraits() const { return FTraits; }

  // [Events]

  TKVXModuleOnGetUniqueCompName GetOnGetUniqueCompName() const { return FOnGetUniqueCompName; }
  void SetOnGetUniqueCompName(TKVXModuleOnGetUniqueCompName A) { FOnGetUniqueCompName = A; }
  TKVXModuleOnValidateCompName GetOnValidateCompName() const { return FOnValidateCompName; }
  void SetOnValidateCompName(TKVXModuleOnValidateCompName A) { FOnValidateCompName = A; }
  TKVXModuleOnGetCompRef GetOnGetCompRef() const { return FOnGetCompRef; }
  void SetOnGetCompRef(TKVXModuleOnGetCompRef A) { FOnGetCompRef = A; }
  TKVXOnGetLoadingCompRef GetOnGetLoadingCompRef() const { return FOnGetLoadingCompRef; }
  void SetOnGetLoadingCompRef(TKVXOnGetLoadingCompRef A) { FOnGetLoadingCompRef = A; }
  TKVXModuleOnGetCompRefName GetOnGetCompRefName() const { return FOnGetCompRefName; }
  void SetOnGetCompRefName(TKVXModuleOnGetCompRefName A) { FOnGetCompRefName = A; }
  TKVXModuleOnGetCompRefList GetOnGetCompRefList() const { return FOnGetCompRefList; }
  void SetOnGetCompRefList(TKVXModuleOnGetCompRefList A) { FOnGetCompRefList = A; }
  TKVXModuleOnValidateEventHandlerName GetOnValidateEventHandlerName() const {
    return FOnValidateEventHandlerName;
  }
  void SetOnValidateEventHandlerName(TKVXModuleOnValidateEventHandlerName A) {
    FOnValidateEventHandlerName = A;
  }
  TKVXModuleOnGetEventHandlerName GetOnGetEventHandlerName() const {
    return FOnGetEventHandlerName;
  }
  void SetOnGetEventHandlerName(TKVXModuleOnGetEventHandlerName A) { FOnGetEventHandlerName = A; }
  TKVXModuleOnGetEventHandlerList GetOnGetEventHandlerList() const {
    return FOnGetEventHandlerList;
  }
  void SetOnGetEventHandlerList(TKVXModuleOnGetEventHandlerList A) { FOnGetEventHandlerList = A; }
  TKVXModuleOnEnsureEventHandlerSource GetOnEnsureEventHandlerSource() const {
    return FOnEnsureEventHandlerSource;
  }
  void SetOnEnsureEventHandlerSource(TKVXModuleOnEnsureEventHandlerSource A) {
    FOnEnsureEventHandlerSource = A;
  }
  TKVXModuleOnValidateEventHandler GetOnValidateEventHandler() const {
    return FOnValidateEventHandler;
  }
  void SetOnValidateEventHandler(TKVXModuleOnValidateEventHandler A) {
    FOnValidateEventHandler = A;
  }
  TKVXModuleOnHookEvent GetOnHookEvent() const { return FOnHookEvent; }
  void SetOnHookEvent(TKVXModuleOnHookEvent A) { FOnHookEvent = A; }
  TKVXModuleOnQueryFrameData GetOnQueryFrameData() const { return FOnQueryFrameData; }
  void SetOnQueryFrameData(TKVXModuleOnQueryFrameData A) { FOnQueryFrameData = A; }
  TKVXModuleOnLoadError GetOnLoadError() const { return FOnLoadError; }
  void SetOnLoadError(TKVXModuleOnLoadError A) { FOnLoadError = A; }
  TNotifyEvent GetOnCompsModified() const { return FOnCompsModified; }
  void SetOnCompsModified(TNotifyEvent A) { FOnCompsModified = A; }

 protected:
  ~TKVXModule() override;

  virtual void DoRootChange();
  virtual void DoRootReloaded();
  virtual void DoCompsModified();

  // A frame query to the host; false when nobody handled it. AResult receives the context's
  // answers (the caller reads the one of its kind).
  bool QueryFrameData(TKVXModuleFrameQueryKind AKind, const String& AFrameModuleName,
                      TComponent* AFrameOwner, TKVXModule*& AResultModule,
                      TCustomFrame*& AResultFrame);
  // Clears every handler record (and the properties that use them while the root lives).
  void ClearEventHandlers();
  // Asks the designer layer to refresh the active designer of the root (after a load or paste).
  void RefreshDesigner();

 private:
  struct TFrameMapItem {
    TCustomFrame* Frame;
    String ModuleName;
  };
  struct TNameHint;

  // The procedure the module registers on the component-change list.
  void CompsChanged(TObject* ASender, TList* AChangedComps);
  void RemoveFrameMapItem(TCustomFrame* AFrame);
  void ClearFrameMap();
  void ClearNameHints();
  void DeleteEventHandler(Integer AIndex);
  void IndexHandlerName(TEventHandler* AHandler, bool AAdd);
  void DeleteEventHandlersOf(TComponent* AOwner);
  void SweepEventHandlers();
  void RenameEventHandler(const String& AOldName, const String& AName);
  bool IsOwnerWatched(TComponent* AComponent) const;
  void Unwatch(TComponent* AComponent);
  [[noreturn]] void RootNotAssigned(Integer ALine) const;
  void RequireRoot(Integer ALine) const;
  // The streaming steps shared by saves, loads and the snapshot a load takes first.
  void WriteRootBinary(TStream* AStream);
  void ReadRootBinary(TStream* AStream);
  void ClearRootContent();
  // The reader and writer hooks of the brackets.
  void ReaderSetName(TReader* AReader, TComponent* AComponent, String& AName);
  void ReaderReferenceName(TReader* AReader, String& AName);
  void ReaderError(TReader* AReader, const String& AMessage, bool& AHandled);
  void ReaderFindComponentInstance(TReader* AReader, const String& AName, TComponent*& AInstance);
  void ReaderFindComponentClass(TReader* AReader, const String& AClassName,
                                TComponentClass& AComponentClass);
  void ReaderCreateComponent(TReader* AReader, TComponentClass AComponentClass,
                             TComponent*& AComponent);
  void WriterFindAncestor(TWriter* AWriter, TComponent* AComponent, const String& AName,
                          TComponent*& AAncestor, TComponent*& ARootAncestor);

  TKVXModuleState FState;
  TWinControl* FRoot = nullptr;
  Integer FReadLevel = 0;
  Integer FWriteLevel = 0;
  TComponent* FReadingEventOwner = nullptr;
  // The reading owners of the enclosing read brackets.
  std::vector<TComponent*> FSavedReadingOwners;
  String FCreateCompClassName;
  String FModuleName;
  IModuleTraits* FTraits = nullptr;
  std::vector<TFrameMapItem> FFramesMap;
  std::vector<TComponent*> FAncestoredComps;
  std::vector<std::unique_ptr<TEventHandler>> FEventHandlers;
  TEventHandler* FRenamingOld = nullptr;
  TEventHandler* FRenamingNew = nullptr;
  Word FNextEventHandlerId = 1;
  TNameReplaces* FReaderNameReplaces = nullptr;
  struct TNotifiers;
  std::unique_ptr<TNotifiers> FNotifiers;
  // Handler ids to records, and how many records each owner has.
  std::unordered_map<Integer, TEventHandler*> FHandlersById;
  std::unordered_map<TComponent*, Integer> FHandlerOwners;
  // Records by exact name (a form read with thousands of handlers looks each one up).
  std::unordered_map<String, std::vector<TEventHandler*>> FHandlersByName;
  // Per upper-cased stem: the numbers below Next are known to be taken.
  std::unordered_map<String, Integer> FNameHints;

  TKVXModuleOnGetUniqueCompName FOnGetUniqueCompName;
  TKVXModuleOnValidateCompName FOnValidateCompName;
  TKVXModuleOnGetCompRef FOnGetCompRef;
  TKVXOnGetLoadingCompRef FOnGetLoadingCompRef;
  TKVXModuleOnGetCompRefName FOnGetCompRefName;
  TKVXModuleOnGetCompRefList FOnGetCompRefList;
  TKVXModuleOnValidateEventHandlerName FOnValidateEventHandlerName;
  TKVXModuleOnGetEventHandlerName FOnGetEventHandlerName;
  TKVXModuleOnGetEventHandlerList FOnGetEventHandlerList;
  TKVXModuleOnEnsureEventHandlerSource FOnEnsureEventHandlerSource;
  TKVXModuleOnValidateEventHandler FOnValidateEventHandler;
  TKVXModuleOnHookEvent FOnHookEvent;
  TKVXModuleOnQueryFrameData FOnQueryFrameData;
  TKVXModuleOnLoadError FOnLoadError;
  TNotifyEvent FOnCompsModified;
};

// [SECTION] Unit routines
// ------------------------------------------------------------------------

// The module whose root is AItem or the first windowed control on AItem's GetOwner chain (which
// leads from a collection item to its collection and on to the owning component); nil if none.
TKVXModule* FindControlModule(TPersistent* AItem);
// Every live module, in creation order.
Integer GetModuleCount();
TKVXModule* GetModule(Integer AIndex);

// At most one procedure per key; registering a known key replaces its procedure in place.
void RegisterCompChangeNotification(TObject* AKey, TKVXComponentChangeNotification AProc);
void UnregisterCompChangeNotification(TObject* AKey);
// Calls every registered procedure in registration order. A procedure may register, unregister
// or free anybody (itself included) while it runs.
void NotifyCompsChanged(TObject* Sender, TList* AComps);
void NotifyCompChanged(TObject* Sender, TPersistent* AItem);

// APersistent if it is a component, else the first component on its GetOwner chain, else nil.
TComponent* FindOwnerComponent(TPersistent* APersistent);
// Replaces each item by FindOwnerComponent of it.
void ResolveToComponents(TList* AList);
// Some non-nil item of AList1 is also in AList2.
bool ListsIntersect(TList* AList1, TList* AList2);
// ARoot is not nil and is AComponent or on its GetOwner chain.
bool IsOwnedBy(TPersistent* AComponent, TComponent* ARoot);
// A frame embedded inline (csInline).
bool IsInlineFrame(TComponent* AComponent);
// AControl's owner is an inline frame.
bool IsInInlineFrame(TControl* AControl);
// AOwner is ARoot, or an inline frame whose owner passes the same test.
bool IsHandlerOwnerOf(TComponent* ARoot, TComponent* AOwner);
// Gives AInstance's default event (OnCreate over OnChange over OnChanged over OnClick, else the
// first event by name) a root-owned handler, reusing the one it has, and asks the host for its
// source; with ANotify the change is announced.
void CreateDefaultEventHandler(TPersistent* AInstance, bool ANotify);
