// The designer component: its settings, activation, the lists it keeps and the events it raises.
//
// [SECTION] Type information
// [SECTION] Unit state: the designers and the registered messages
// [SECTION] TKVXDesignerGrid
// [SECTION] TKVXDesignerHiddenClasses
// [SECTION] Notifiers, editor utilities, captions font, menu items
// [SECTION] TKVXCustomDesigner: life and references
// [SECTION] TKVXCustomDesigner: activation
// [SECTION] TKVXCustomDesigner: settings
// [SECTION] TKVXCustomDesigner: operations
// [SECTION] TKVXCustomDesigner: overridable operations and events
// [SECTION] TKVXCustomDesigner: context menu
// [SECTION] TKVXCustomDesigner: streaming
// [SECTION] Registration

#include "designer/KVXDsgDesigner_p.h"

#include "classes/Reader.h"
#include "rtl/SysUtils.h"

#include <algorithm>

// [SECTION] Type information ----------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TKVXDesignerLockModeItem, lmNoMove, lmNoResize, lmNoDelete, lmNoInsertIn,
                     lmNoCopy, lmCustom1, lmCustom2, lmCustom3, lmCustom4, lmCustom5, lmCustom6,
                     lmCustom7, lmCustom8)
DEFINE_SET_TYPEINFO(TKVXDesignerLockMode, TKVXDesignerLockModeItem)
DEFINE_ENUM_TYPEINFO(TKVXDesignerAlignType, atNoChanges, atLeftTop, atRightBottom, atSpaceEqually,
                     atCenter, atCenterInWindow)
DEFINE_ENUM_TYPEINFO(TKVXDesignerHint, dhComponent, dhSize, dhMove, dhInsert)
DEFINE_SET_TYPEINFO(TKVXDesignerHints, TKVXDesignerHint)
DEFINE_ENUM_TYPEINFO(TKVXDesignerMenuOption, dmoAddDefaultItems, dmoAddCompEditorItems)
DEFINE_SET_TYPEINFO(TKVXDesignerMenuOptions, TKVXDesignerMenuOption)
DEFINE_ENUM_TYPEINFO(TKVXDesignerServiceOption, dsoUseCompInsertionService, dsoUseCompImageService,
                     dsoUseObjEditService)
DEFINE_SET_TYPEINFO(TKVXDesignerServiceOptions, TKVXDesignerServiceOption)
DEFINE_ENUM_TYPEINFO(TKVXDesignerClipboardOption, dcoCut, dcoCopy, dcoPaste)
DEFINE_SET_TYPEINFO(TKVXDesignerClipboardOptions, TKVXDesignerClipboardOption)
DEFINE_ORDINAL_TYPEINFO(TKVXDesignerGridSize, tkInteger, otUByte, KVXMinGridSize, KVXMaxGridSize)

DEFINE_METHOD_TYPEINFO(TKVXDesignerOnComponentInsertingEvent,
                       "Sender: TObject; var AComponentClass: TComponentClass")
DEFINE_METHOD_TYPEINFO(TKVXDesignerOnComponentInsertedEvent,
                       "Sender: TObject; AComponent: TComponent")
DEFINE_METHOD_TYPEINFO(TKVXDesignerOnNotificationEvent,
                       "Sender: TObject; AnObject: TPersistent; Operation: TOperation")
DEFINE_METHOD_TYPEINFO(TKVXDesignerOnComponentHintEvent,
                       "Sender: TObject; AComponent: TComponent; var AHint: string")
DEFINE_METHOD_TYPEINFO(TKVXDesignerOnGetTransparence,
                       "Sender: TObject; AControl: TControl; var ATransparent: Boolean")
DEFINE_METHOD_TYPEINFO(
    TKVXDesignerOnGetImageIndex,
    "Sender: TObject; AComponentClass: TComponentClass; var AImageIndex: Integer")
DEFINE_METHOD_TYPEINFO(TKVXDesignerOnShowNonvisualComponent,
                       "Sender: TObject; AComponent: TComponent; var AShowComponent: Boolean")

DEFINE_CLASS(IKVXDesignerNotifier, "KVXDsgDesigner") {}
DEFINE_CLASS(IKVXCompInsService, "KVXDsgDesigner") {}
DEFINE_CLASS(IKVXCompImageService, "KVXDsgDesigner") {}
DEFINE_CLASS(IKVXObjEditService, "KVXDsgDesigner") {}

// [SECTION] Unit state: the designers and the registered messages ---------------------------------

namespace {

// Every designer alive, in creation order.
std::vector<TKVXCustomDesigner*>& Designers() {
  // The constructor appends to this list and Destroy erases from it. GetRootDesigner follows the
  // pointers without further checks, so a designer must be out of the list before its parts are
  // freed.
  static std::vector<TKVXCustomDesigner*> List;
  return List;
}

// The names carry the module instance and the thread, so that two programs (or threads) never
// share an id. Registered on first use: the window system exists by then.
UINT RegisterDesignerMessage(const char* ABase) {
  // RegisterWindowMessage gives the same id for the same text throughout the session, so the text
  // decides who shares a message. With the module at 0x00400000 and thread 0x1A2C the sizing name
  // ends in 0040000000001A2C, eight hex digits for each number. In a 64-bit program only the low
  // half of the module address goes in.
  auto Instance = static_cast<Cardinal>(reinterpret_cast<uintptr_t>(GetModuleHandle(nullptr)));
  String Name = Format(String(ABase) + "%.8X%.8X", {static_cast<Integer>(Instance),
                                                    static_cast<Integer>(GetCurrentThreadId())});
  return RegisterWindowMessage(Name.c_str());
}

// After a load or a paste into a root, its active designer shows the new non-visual components.
void RefreshRootDesigner(TWinControl* ARoot) {
  // The hook is handed only a root. A root that no active designer works on is passed over, and
  // UpdateNonvisualComponents itself tests whether markers are shown.
  if (TKVXCustomDesigner* D = GetRootDesigner(ARoot)) D->UpdateNonvisualComponents();
}

}  // namespace

UINT KVX_RM_DsgnrSizing() {
  // The id is worked out at the first call and kept, so the name carries the thread of that call
  // and later callers get the same number. The two functions below work the same way.
  static UINT Id = RegisterDesignerMessage("KVX_RM_DsgnrSizing");
  return Id;
}

UINT KVX_RM_DsgnrCancel() {
  static UINT Id = RegisterDesignerMessage("KVX_RM_DsgnrCancel");
  return Id;
}

UINT KVX_RM_DsgnrSCUpd() {
  static UINT Id = RegisterDesignerMessage("KVX_RM_DsgnrSCUpd");
  return Id;
}

// Walks the designers in creation order and returns the first active one whose module holds this
// root. An inactive designer isn't found even if its module has the root, so after a deactivation
// the callers get nil. A nil root is answered at once; otherwise it would match a module without a
// root if the active test were ever dropped.
TKVXCustomDesigner* GetRootDesigner(TComponent* ARoot) {
  if (!ARoot) return nullptr;
  for (TKVXCustomDesigner* D : Designers())
    if (D->GetActive() && D->GetModule() && D->GetModule()->GetRoot() == ARoot) return D;
  return nullptr;
}

TKVXEditorWindowManager* GetRootEditorWindows(TComponent* ARoot) {
  // Going through the designer means that the editor windows of a root can be reached only while
  // that root is being designed.
  TKVXCustomDesigner* D = GetRootDesigner(ARoot);
  return D ? D->GetEditorWindows() : nullptr;
}

// [SECTION] TKVXDesignerGrid ----------------------------------------------------------------------

namespace {
// Brings a step into the range that the type information declares too. The setters store the
// clamped value instead of refusing a bad one, so the step read back can differ from the step that
// was set.
TKVXDesignerGridSize ClampGridStep(TKVXDesignerGridSize AValue) {
  return std::clamp(AValue, KVXMinGridSize, KVXMaxGridSize);
}
}  // namespace

TKVXDesignerGrid::TKVXDesignerGrid(TKVXCustomDesigner* ADesigner) : FDesigner(ADesigner) {}

void TKVXDesignerGrid::Assign(TPersistent* ASource) {
  if (auto* G = dynamic_cast<TKVXDesignerGrid*>(ASource)) {
    FVisible = G->FVisible;
    FYStep = G->FYStep;
    FXStep = G->FXStep;
    FColor = G->FColor;
    return;
  }
  inherited::Assign(ASource);
}

void TKVXDesignerGrid::SetVisible(bool AValue) {
  // Setting the value that is already there ends here and asks for no refresh. The other setters
  // of the grid start with the same test.
  if (FVisible == AValue) return;
  FVisible = AValue;
  Changed();
}

void TKVXDesignerGrid::SetYStep(TKVXDesignerGridSize AValue) {
  if (FYStep == AValue) return;
  FYStep = ClampGridStep(AValue);
  Changed();
}

void TKVXDesignerGrid::SetXStep(TKVXDesignerGridSize AValue) {
  if (FXStep == AValue) return;
  FXStep = ClampGridStep(AValue);
  Changed();
}

void TKVXDesignerGrid::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  Changed();
}

void TKVXDesignerGrid::Changed() {
  // The grid holds a plain pointer to its designer, which frees it in Destroy. A grid made without
  // a designer just keeps its values.
  if (FDesigner) FDesigner->GridChanged();
}

// [SECTION] TKVXDesignerHiddenClasses -------------------------------------------------------------

Integer TKVXDesignerHiddenClasses::IndexOf(TComponentClass AClass) const {
  // Compares class references for equality, so hiding a class doesn't hide its descendants: each
  // of them has to be in the list itself. The -1 for a miss is what Add, Remove and
  // IsNonvisualComponentShown test for.
  auto It = std::find(FItems.begin(), FItems.end(), AClass);
  return It == FItems.end() ? -1 : static_cast<Integer>(It - FItems.begin());
}

// A class is held once. Adding A, B and A again returns 0, 1 and 0, and only the first two calls
// report a change.
Integer TKVXDesignerHiddenClasses::Add(TComponentClass AClass) {
  Integer I = IndexOf(AClass);
  if (I >= 0) return I;
  FItems.push_back(AClass);
  Change();
  return Count() - 1;
}

// A bad index is an error here, whereas Remove quietly ignores a class that isn't in the list.
void TKVXDesignerHiddenClasses::Delete(Integer AI) {
  if (AI < 0 || AI >= Count()) throw EListError(Format("List index out of bounds (%d)", {AI}));
  FItems.erase(FItems.begin() + AI);
  Change();
}

void TKVXDesignerHiddenClasses::Remove(TComponentClass AClass) {
  Integer I = IndexOf(AClass);
  if (I >= 0) Delete(I);
}

TComponentClass TKVXDesignerHiddenClasses::Items(Integer AI) const {
  if (AI < 0 || AI >= Count()) throw EListError(Format("List index out of bounds (%d)", {AI}));
  return FItems[static_cast<size_t>(AI)];
}

void TKVXDesignerHiddenClasses::GetClasses(std::vector<TComponentClass>& AResult) const {
  // Replaces whatever AResult held with a copy, so the caller can edit it and hand it back through
  // SetClasses without touching the list in between.
  AResult = FItems;
}

// Replaces the content as one change. Outside an update bracket, Clear and each Add would make the
// designer refresh its markers: for three different classes four times instead of once. The catch
// closes the bracket on an exception as well, since a bracket left open would hold back every
// later notification.
void TKVXDesignerHiddenClasses::SetClasses(const std::vector<TComponentClass>& AClasses) {
  BeginUpdate();
  try {
    Clear();
    for (TComponentClass C : AClasses) Add(C);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TKVXDesignerHiddenClasses::Clear() {
  FItems.clear();
  Change();
}

void TKVXDesignerHiddenClasses::EndUpdate() {
  // The count stops at zero, so one EndUpdate too many doesn't disturb the next bracket. In nested
  // brackets only the outermost one brings the count to zero and passes on the change, and a
  // bracket in which nothing changed passes on nothing.
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0 && FChanged) {
    FChanged = false;
    Change();
  }
}

void TKVXDesignerHiddenClasses::Change() {
  // Inside a bracket a change is only remembered, however many there are; EndUpdate calls this
  // method again once the count is zero.
  if (FUpdateCount > 0) {
    FChanged = true;
    return;
  }
  if (FDesigner) FDesigner->HiddenClassesChanged();
}

// [SECTION] Notifiers, editor utilities, captions font, menu items
// ---------------------------------

void TDesignerModuleNotifier::RootChange(TKVXModule*) { FDesigner->SetActive(false); }

// A reload leaves the designer active and only has the list of all components filled again.
// RootChange above has to deactivate instead, because the engine was created for the root that is
// being replaced.
void TDesignerModuleNotifier::RootReloaded(TKVXModule*) {
  FDesigner->UpdateAllComponentsCollection();
}

void TDesignerSelnNotifier::Changed(TKVXDesignObjects*) {
  // Changes that others make to the Selection list reach the engine here. Without an engine
  // nothing is lost, since Activate pulls the list itself.
  if (TEngine* E = FDesigner->GetEngine()) E->PullSelection();
}

// Every method below asks this before it uses the designer. The order of the tests matters: after
// a reset the designer pointer isn't followed any more. A true answer also means that there is an
// engine, which MarkModified relies on.
bool TEditorUtils::CanAct() const { return !GetIsReset() && FDesigner && FDesigner->GetActive(); }

void TEditorUtils::GetObjects(TList* AResult) {
  // AResult is left as it was when the designer can't act or has no selection list, so a caller
  // should pass in an empty list to read that case as nothing selected.
  if (!CanAct() || !FDesigner->GetSelection()) return;
  FDesigner->GetSelection()->GetItems(AResult);
}

void TEditorUtils::SetObjects(TList* AObjects) {
  // The objects go into the Selection component, not straight into the engine.
  // TDesignerSelnNotifier then carries the change over, the same way as for a selection set by the
  // program.
  if (!CanAct() || !FDesigner->GetSelection()) return;
  FDesigner->GetSelection()->SetItems(AObjects);
}

void TEditorUtils::MarkModified() {
  if (CanAct()) FDesigner->GetEngine()->Modified();
}

String TEditorUtils::GetUniqueCompName(TComponent* AComp) {
  String Name;
  // The module is asked first, by class name. The inherited method steps in when the designer is
  // inactive, there is no component or module, or the module returns an empty name.
  if (CanAct() && AComp && FDesigner->GetModule())
    Name = FDesigner->GetModule()->GetUniqueCompName(AComp->ClassName());
  if (Name.empty()) Name = inherited::GetUniqueCompName(AComp);
  return Name;
}

// The captions font refreshes the markers when it changes while the designer is active.
class TDesignerCaptionsFont : public TFont {
  DECLARE_CLASS(TDesignerCaptionsFont, TFont)
 public:
  explicit TDesignerCaptionsFont(TKVXCustomDesigner* ADesigner) : FDesigner(ADesigner) {}
  void Changed() override {
    // The font's own handling of the change comes first, then the markers are brought up to date.
    // An inactive designer has no engine, so the change simply stays in the font.
    inherited::Changed();
    if (FDesigner && FDesigner->GetEngine()) FDesigner->GetEngine()->UpdateAllMarkers();
  }
  TKVXCustomDesigner* FDesigner;
};
DEFINE_CLASS(TDesignerCaptionsFont, "KVXDsgDesigner") {}

TDesignerMenuItem::TDesignerMenuItem(TComponent* AOwner, TKVXCustomDesigner* ADesigner,
                                     TDesignerMenuItemAction AAction)
    : TMenuItem(AOwner), Designer(ADesigner), Action(AAction) {
  // The enabled state is taken once, when the item is made, and doesn't follow later changes.
  // ContextPopup therefore replaces the items before each popup, so that Paste, for example,
  // reflects the clipboard at that moment.
  switch (AAction) {
    case miaCut:
      SetEnabled(ADesigner->CanCutToClipboard());
      break;
    case miaCopy:
      SetEnabled(ADesigner->CanCopyToClipboard());
      break;
    case miaPaste:
      SetEnabled(ADesigner->CanPasteFromClipboard());
      break;
    case miaSelectAll:
      SetEnabled(true);
      break;
    case miaNone:
      break;
  }
}

void TDesignerMenuItem::Click() {
  // Runs before the designer's own operation, so a click handler attached to the item sees the
  // state from before the cut or paste.
  inherited::Click();
  switch (Action) {
    case miaCut:
      Designer->CutToClipboard();
      break;
    case miaCopy:
      Designer->CopyToClipboard();
      break;
    case miaPaste:
      Designer->PasteFromClipboard();
      break;
    case miaSelectAll:
      Designer->SelectAll();
      break;
    case miaNone:
      break;
  }
}

// [SECTION] TKVXCustomDesigner: life and references -----------------------------------------------

TKVXCustomDesigner::TKVXCustomDesigner(TComponent* AOwner) : TComponent(AOwner) {
  // The helpers created here keep a plain pointer to the designer, and Destroy frees them by hand.
  FGrid = TKVXDesignerGrid::Create(this);
  FHiddenClasses = TKVXDesignerHiddenClasses::Create(this);
  FModuleNotifier = TDesignerModuleNotifier::Create(this);
  FSelnNotifier = TDesignerSelnNotifier::Create(this);
  FEditorUtils = TEditorUtils::Create(this);
  // The utilities are reference counted. This is the designer's own reference, taken before the
  // window manager receives the object and given back in Destroy by Release.
  FEditorUtils->AddRef();
  FEditorWindows = TKVXEditorWindowManager::Create(this, FEditorUtils);
  FComponentCaptionsFont = TDesignerCaptionsFont::Create(this);
  FNonvisualCompImagesChangeLink = TChangeLink::Create();
  FNonvisualCompImagesChangeLink->SetOnChange(
      TNotifyEvent::Bind<&TKVXCustomDesigner::ImagesChanged>(this));
  // The designer makes itself known to the outside, here and in the global list, only after its
  // parts exist: CompsChanged and the callers of GetRootDesigner use the editor windows.
  RegisterCompChangeNotification(
      this, TKVXComponentChangeNotification::Bind<&TKVXCustomDesigner::CompsChanged>(this));
  Designers().push_back(this);
  // The first designer installs the hook, and one that is already set is left alone. It needn't be
  // removed with that designer, because it is a free function that searches the list of living
  // designers at each call.
  if (!GetDesignerRefreshHook()) SetDesignerRefreshHook(&RefreshRootDesigner);
}

void TKVXCustomDesigner::Destroy() {
  // Editor windows go first, while the engine, the module and the selection are still there for
  // them.
  FEditorWindows->DestroyAll();
  // Has to come before the setters below: SetModule, SetSelection and SetAllComponents throw while
  // the designer is active. They are called with nil so that they take off their notifiers and
  // free notifications.
  SetActive(false);
  SetServiceProvider(nullptr);
  SetModule(nullptr);
  SetSelection(nullptr);
  SetAllComponents(nullptr);
  SetNonvisualComponentImages(nullptr);
  // Both ways by which others find this designer, the change notification and the global list, are
  // closed before its parts are freed. Otherwise a change arriving in between would use freed
  // objects.
  UnregisterCompChangeNotification(this);
  auto& L = Designers();
  L.erase(std::remove(L.begin(), L.end(), this), L.end());
  FreeAndNil(FGrid);
  FreeAndNil(FModuleNotifier);
  FreeAndNil(FSelnNotifier);
  FreeAndNil(FHiddenClasses);
  FreeAndNil(FNonvisualCompImagesChangeLink);
  FreeAndNil(FComponentCaptionsFont);
  FreeAndNil(FTempMenu);
  FreeAndNil(FEditorWindows);
  // The field is cleared before the release, so that code reached meanwhile through the designer
  // doesn't find the object. The window manager was created with these utilities and is therefore
  // freed before them.
  TKVXEditorUtils* Utils = FEditorUtils;
  FEditorUtils = nullptr;
  Utils->Release(true);
  inherited::Destroy();
}

// Drops each reference to a component that is being destroyed. The setters do this rather than a
// plain assignment, because they also detach the notifiers; the popup menu has none, so clearing
// the field is enough.
void TKVXCustomDesigner::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation != opRemove || !AComponent) return;
  // The lists, the module and the panel are frozen while active: they can only go after the
  // designer let go of them.
  if (AComponent == FDesignPanel) {
    SetActive(false);
    SetDesignPanel(nullptr);
  }
  if (AComponent == FSelection) {
    SetActive(false);
    SetSelection(nullptr);
  }
  if (AComponent == FAllComponents) {
    SetActive(false);
    SetAllComponents(nullptr);
  }
  if (AComponent == FModule) {
    SetActive(false);
    SetModule(nullptr);
  }
  // The provider, the menu and the images may be changed while designing, so the designer stays
  // active when one of them goes.
  if (AComponent == FServiceProvider) SetServiceProvider(nullptr);
  if (AComponent == FPopupMenu) FPopupMenu = nullptr;
  if (AComponent == FNonvisualComponentImages) SetNonvisualComponentImages(nullptr);
}

// Guards the methods that use FEng without testing it. That works because the two fields change
// together: Activate sets the engine and then the flag, and Deactivate clears both before the
// engine is freed.
void TKVXCustomDesigner::CheckActive() const {
  if (!FActive) throw EKVXDesigner("Designer must be active");
}

// Keeps the lists, the module and the panel fixed as long as an engine works with them. The
// setters call this before they compare, so that even assigning the present value throws while
// active.
void TKVXCustomDesigner::CheckInactive() const {
  if (FActive) throw EKVXDesigner("Designer must be inactive");
}

void TKVXCustomDesigner::SetServiceProvider(TKVXServiceProvider* AValue) {
  SetComponentServiceProvider(this, FServiceProvider, AValue);
}

void TKVXCustomDesigner::SetSelection(TKVXDesignObjects* AValue) {
  CheckInactive();
  // One list holds the user's choice and the other is refilled by UpdateAllComponents, so a shared
  // component would have its content overwritten. SetAllComponents makes the same test from its
  // side, so the rule holds whichever is set first. Two nil values are allowed.
  if (AValue && AValue == FAllComponents)
    throw EKVXDesigner("Selection and RootChildren must not refer to the same component.");
  if (AValue == FSelection) return;
  // The old list is let go completely before the new one is taken, so just the current list
  // reports to the engine and a list no longer in use can be freed without deactivating the
  // designer.
  if (FSelection) {
    FSelection->RemoveNotifier(FSelnNotifier);
    FSelection->RemoveFreeNotification(this);
  }
  FSelection = AValue;
  if (FSelection) {
    FSelection->FreeNotification(this);
    FSelection->AddNotifier(FSelnNotifier);
  }
}

void TKVXCustomDesigner::SetAllComponents(TKVXDesignObjects* AValue) {
  CheckInactive();
  if (AValue && AValue == FSelection)
    throw EKVXDesigner("Selection and RootChildren must not refer to the same component.");
  if (AValue == FAllComponents) return;
  if (FAllComponents) FAllComponents->RemoveFreeNotification(this);
  FAllComponents = AValue;
  // Unlike for the selection, no notifier is attached: the designer has this list filled and
  // doesn't listen to changes that others make in it.
  if (FAllComponents) FAllComponents->FreeNotification(this);
}

void TKVXCustomDesigner::SetModule(TKVXModule* AValue) {
  CheckInactive();
  if (AValue == FModule) return;
  if (FModule) {
    FModule->RemoveNotifier(FModuleNotifier);
    FModule->RemoveFreeNotification(this);
  }
  FModule = AValue;
  if (FModule) {
    FModule->FreeNotification(this);
    // Through this notifier a change of root deactivates the designer and a reload refills the
    // list of all components. The free notification alone would report only the end of the module.
    FModule->AddNotifier(FModuleNotifier);
  }
}

void TKVXCustomDesigner::SetDesignPanel(TKVXCustomDesignPanel* AValue) {
  CheckInactive();
  if (AValue == FDesignPanel) return;
  if (FDesignPanel) FDesignPanel->RemoveFreeNotification(this);
  FDesignPanel = AValue;
  if (FDesignPanel) FDesignPanel->FreeNotification(this);
}

void TKVXCustomDesigner::SetPopupMenu(TPopupMenu* AValue) {
  // There is no check for an inactive designer, since ContextPopup asks for the menu each time it
  // needs one and a swap while designing takes effect at the next popup.
  if (AValue == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = AValue;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

void TKVXCustomDesigner::SetNonvisualComponentImages(TCustomImageList* AValue) {
  // The change link moves along with the list, so that later edits inside the new list arrive in
  // ImagesChanged. A false result means that there is nothing to repaint.
  if (!SwitchImageList(this, FNonvisualCompImagesChangeLink, FNonvisualComponentImages, AValue))
    return;
  if (FEng) FEng->RepaintAllMarkers();
}

void TKVXCustomDesigner::ImagesChanged(TObject*) {
  if (FEng) FEng->RepaintAllMarkers();
}

// [SECTION] TKVXCustomDesigner: activation --------------------------------------------------------

void TKVXCustomDesigner::SetActive(bool AValue) {
  // Asking for the present state does nothing, which lets Destroy and Notification switch the
  // designer off without looking first.
  if (AValue == FActive) return;
  if (AValue)
    Activate();
  else
    Deactivate();
}

void TKVXCustomDesigner::Activate() {
  // All requirements are tested before any field changes, so a refused activation leaves the
  // designer as it was. The root comes from the module; the service provider and the list of all
  // components aren't demanded here.
  TWinControl* Root = FModule ? FModule->GetRoot() : nullptr;
  if (!Root) throw EKVXDesigner("Design control not specified");
  if (!FSelection) throw EKVXDesigner("Selection component not specified");
  // A form can serve as the design window itself. Any other control needs a panel to be placed in,
  // and it must not already sit in a parent.
  if (!dynamic_cast<TCustomForm*>(Root)) {
    if (Root->GetParent()) throw EKVXDesigner("Design control parent must be nil");
    if (!FDesignPanel) throw EKVXDesigner("Design panel not specified");
  }
  // A panel serves one designer at a time. This is tested for a form root as well, as soon as a
  // panel is assigned.
  if (FDesignPanel && FDesignPanel->IsUsed())
    throw EKVXDesigner(
        Format("Design panel '%s' is used by another designer", {FDesignPanel->GetName()}));
  // A failed creation leaves no engine behind: the designer stays inactive.
  TEngine* Eng = TEngine::Create(this, FDesignPanel, Root);
  // From here on the designer counts as active for everything the next calls may ask it. Old locks
  // are cleared first, then the selection comes in from its list and the list of all components is
  // filled. Listeners are told last, when all of this is in place.
  FEng = Eng;
  FActive = true;
  FEng->ClearAllLocks();
  FEng->PullSelection();
  FEng->UpdateAllComponents();
  NotifyActiveChanged();
}

void TKVXCustomDesigner::Deactivate() {
  // The engine is moved to a local and the field cleared first, so that the methods testing FEng
  // take their inactive path while the engine is being freed. The listeners hear of it only when
  // the engine is gone.
  TEngine* Eng = FEng;
  FEng = nullptr;
  // The engine's teardown still reaches the designer through its own pointer; the designer
  // already counts as inactive for everything that asks meanwhile.
  FActive = false;
  if (Eng) Eng->Free();
  NotifyActiveChanged();
}

void TKVXCustomDesigner::NotifyActiveChanged() {
  if (!FServiceProvider) return;
  // The list returned here has to be freed by this method. The catch does so when a listener
  // throws, and then lets the exception go on; the listeners after that one aren't called. DoFocus
  // follows the same pattern.
  TList* L = FServiceProvider->GetNotifiers()->GetList(IKVXDesignerNotifier::StaticClass());
  try {
    for (Integer I = 0; I < L->GetCount(); ++I)
      static_cast<IKVXDesignerNotifier*>(static_cast<TObject*>(L->Get(I)))->ActiveChanged(this);
  } catch (...) {
    L->Free();
    throw;
  }
  L->Free();
  // When the design form has the focus at activation, the listeners get a Focus call too, after
  // all of them have heard of the activation.
  if (FActive && GetFocused()) DoFocus();
}

bool TKVXCustomDesigner::GetFocused() const { return FEng && FEng->DesignFormFocused(); }

bool TKVXCustomDesigner::GetRootVisible() const {
  CheckActive();
  TWinControl* Root = FEng->GetRootControl();
  // A root whose window doesn't exist yet counts as hidden. HandleAllocated is asked first because
  // GetHandle would create the window just to answer the question.
  return Root->HandleAllocated() && IsWindowVisible(Root->GetHandle());
}

void TKVXCustomDesigner::SetRootVisible(bool AValue) {
  CheckActive();
  TWinControl* Root = FEng->GetRootControl();
  // Works on the window directly and leaves the Visible property of the root alone, so hiding the
  // root this way isn't recorded as a change to the design. The designer stays active.
  ShowWindow(Root->GetHandle(), AValue ? SW_SHOW : SW_HIDE);
}

// [SECTION] TKVXCustomDesigner: settings ----------------------------------------------------------

void TKVXCustomDesigner::SetServiceOptions(TKVXDesignerServiceOptions AValue) {
  if (AValue == FServiceOptions) return;
  FServiceOptions = AValue;
  // The options decide whether DoGetImageParams asks the image service, so the markers may need
  // different pictures now.
  if (FEng) FEng->RepaintAllMarkers();
}

void TKVXCustomDesigner::SetExcludeRoot(bool AValue) {
  if (AValue == FExcludeRoot) return;
  FExcludeRoot = AValue;
  // The setting decides what belongs in the list of all components, so the list is filled again at
  // once.
  if (FEng) FEng->UpdateAllComponents();
}

void TKVXCustomDesigner::SetShowRootResizers(bool AValue) {
  if (FShowRootResizers == AValue) return;
  FShowRootResizers = AValue;
  if (FEng) FEng->GetSelCtrls()->UpdateAllHandles();
}

// The field comes in by reference, so one body can serve several colour settings: compare, store,
// refresh the handles.
void TKVXCustomDesigner::SetHandleColorField(TColor& AField, TColor AValue) {
  if (AField == AValue) return;
  AField = AValue;
  if (FEng) FEng->GetSelCtrls()->UpdateAllHandles();
}

void TKVXCustomDesigner::SetClipboardFormat(const String& AValue) {
  if (AValue == FClipboardFormat) return;
  FClipboardFormat = AValue;
  // The flag is dropped before the new name is registered. If that fails, the format counts as
  // unregistered and ClipboardFormatId tries again at its next call.
  FClipbrdFormatRegistered = false;
  RegisterClipboardFormatName();
}

void TKVXCustomDesigner::RegisterClipboardFormatName() {
  // Registered formats have ids from 0xC000 to 0xFFFF, so the cast to Word loses nothing, and 0
  // reports a failure. A name that is already registered gives its existing id, which lets several
  // programs exchange data under the same name.
  FClipboardFormatWord = static_cast<Word>(RegisterClipboardFormat(FClipboardFormat.c_str()));
  FClipbrdFormatRegistered = FClipboardFormatWord != 0;
}

Word TKVXCustomDesigner::ClipboardFormatId() {
  if (!FClipbrdFormatRegistered) RegisterClipboardFormatName();
  return FClipboardFormatWord;
}

void TKVXCustomDesigner::SetShowNonvisualComponents(bool AValue) {
  if (AValue == FShowNonvisualComponents) return;
  FShowNonvisualComponents = AValue;
  // While inactive only the setting is stored; markers exist only with an engine.
  if (!FEng) return;
  if (AValue)
    FEng->CreateAllMarkers();
  else
    FEng->DestroyAllMarkers();
}

void TKVXCustomDesigner::SetShowComponentCaptions(bool AValue) {
  if (AValue == FShowComponentCaptions) return;
  FShowComponentCaptions = AValue;
  if (FEng) FEng->UpdateAllMarkers();
}

TFont* TKVXCustomDesigner::GetComponentCaptionsFont() const { return FComponentCaptionsFont; }

void TKVXCustomDesigner::SetComponentCaptionsFont(TFont* AValue) {
  FComponentCaptionsFont->Assign(AValue);
}

void TKVXCustomDesigner::SetNonvisualComponentWidth(Integer AValue) {
  if (AValue == FNonvisualComponentWidth) return;
  FNonvisualComponentWidth = AValue;
  if (FEng) FEng->UpdateAllMarkers();
}

void TKVXCustomDesigner::SetNonvisualComponentHeight(Integer AValue) {
  if (AValue == FNonvisualComponentHeight) return;
  FNonvisualComponentHeight = AValue;
  if (FEng) FEng->UpdateAllMarkers();
}

void TKVXCustomDesigner::SetStyleElements(TStyleElements AValue) {
  if (AValue == FStyleElements) return;
  FStyleElements = AValue;
  if (FEng) FEng->GridChanged();
}

void TKVXCustomDesigner::GridChanged() {
  if (FEng) FEng->GridChanged();
}

void TKVXCustomDesigner::HiddenClassesChanged() {
  // Markers that are switched off need no refresh. A whole SetClasses call arrives here as one
  // change.
  if (FEng && FShowNonvisualComponents) FEng->CreateAllMarkers();
}

// The class list gives the first answer and the event has the last word: it receives that answer
// by reference and can show a component of a hidden class or hide one of a class that isn't
// listed.
bool TKVXCustomDesigner::IsNonvisualComponentShown(TComponent* AComponent) {
  bool Show = FHiddenClasses->IndexOf(AComponent->ClassType()) < 0;
  DoShowNonvisualComponent(AComponent, Show);
  return Show;
}

void TKVXCustomDesigner::CompsChanged(TObject* Sender, TList* AChangedComps) {
  // DoChange sends its notification with the designer as Sender, and it comes back here as well.
  // Changes of the designer's own are ignored this way.
  if (Sender == this || !FEng || !AChangedComps) return;
  TComponent* Root = FEng->GetRootControl();
  for (Integer I = 0; I < AChangedComps->GetCount(); ++I) {
    auto* C = dynamic_cast<TComponent*>(static_cast<TObject*>(AChangedComps->Get(I)));
    // Climbs the chain of owners: a component belongs to the design if it is the root or the root
    // is among its owners. For a button owned by a frame that the root owns, the third step
    // matches. Entries that aren't components become nil in the cast and skip the loop.
    for (; C; C = C->GetOwner())
      if (C == Root) {
        // One component of this design is enough to refresh everything, so the remaining entries
        // needn't be looked at.
        FEng->GetSelCtrls()->UpdateAllHandles();
        FEng->UpdateAllMarkers();
        FEditorWindows->UpdateAll();
        return;
      }
  }
}

// [SECTION] TKVXCustomDesigner: operations --------------------------------------------------------

void TKVXCustomDesigner::DragDrop(TObject* ASource, Integer AX, Integer AY) {
  if (FOnDragDrop) FOnDragDrop(this, ASource, AX, AY);
}

TComponent* TKVXCustomDesigner::ComponentAtPos(TPoint APos) {
  CheckActive();
  return FEng->ComponentAtPos(APos);
}

bool TKVXCustomDesigner::CanFocus() const {
  // Answers false for an inactive designer where SetFocus throws, so a caller can ask this first.
  return FEng && FEng->GetForm()->HandleAllocated() && FEng->GetForm()->CanFocus();
}

void TKVXCustomDesigner::SetFocus() {
  CheckActive();
  FEng->FocusDesignForm();
}

bool TKVXCustomDesigner::IsDesignComponent(TComponent* AComponent) {
  CheckActive();
  TControl* C = FEng->ControlOf(AComponent);
  return C && FEng->IsSelectable(C);
}

void TKVXCustomDesigner::GetComponentPosition(TComponent* AComponent, Integer& ALeft,
                                              Integer& ATop) {
  CheckActive();
  // A component without a control yields 0, 0, the same as one that is really placed there.
  // IsDesignComponent can be asked first where the difference matters.
  ALeft = 0;
  ATop = 0;
  if (TControl* C = FEng->ControlOf(AComponent)) {
    ALeft = C->GetLeft();
    ATop = C->GetTop();
  }
}

void TKVXCustomDesigner::SetComponentPosition(TComponent* AComponent, Integer ALeft, Integer ATop) {
  CheckActive();
  TControl* C = FEng->ControlOf(AComponent);
  // Unknown components, the root and controls that can't be selected are left where they are,
  // without an error. For the others the size is kept and the design is marked as modified.
  if (!C || C == FEng->GetRootControl() || !FEng->IsSelectable(C)) return;
  C->SetBounds(ALeft, ATop, C->GetWidth(), C->GetHeight());
  FEng->Modified();
}

void TKVXCustomDesigner::CancelMode() {
  CheckActive();
  FEng->CancelDrag();
}

void TKVXCustomDesigner::UpdateComponent(Integer AIndex) {
  CheckActive();
  FEng->GetSelCtrls()->UpdateHandles(AIndex);
}

void TKVXCustomDesigner::UpdateSelected() {
  CheckActive();
  FEng->GetSelCtrls()->UpdateAllHandles();
}

void TKVXCustomDesigner::UpdateNonvisualComponents() {
  // Called after loads and pastes through RefreshRootDesigner, and does nothing while the designer
  // is inactive or the markers are switched off.
  if (FEng && FShowNonvisualComponents) FEng->CreateAllMarkers();
}

void TKVXCustomDesigner::UpdateAllComponentsCollection() {
  if (FEng) FEng->UpdateAllComponents();
}

// [SECTION] TKVXCustomDesigner: overridable operations and events ---------------------------------

namespace {
template <class S>
S* FindService(TKVXServiceProvider* AProvider) {
  // Starts as nil, so a lookup that finds nothing reads as no service, which the callers treat as
  // an ordinary case. The service is looked up at each use and not kept, so one that is added or
  // removed later is noticed.
  S* Service = nullptr;
  LookupService(AProvider, Service);
  return Service;
}
}  // namespace

// Tells the other listeners about the components of the design first and raises OnChange
// afterwards. Without an engine only the event is raised. The list is this method's own and is
// freed on both ways out.
void TKVXCustomDesigner::DoChange() {
  if (FEng) {
    TList* L = TList::Create();
    try {
      FEng->CollectDesignComponents(L, true);
      NotifyCompsChanged(this, L);
    } catch (...) {
      L->Free();
      throw;
    }
    L->Free();
  }
  if (FOnChange) FOnChange(this);
}

// The class is passed by reference to the service and then to the event. Either can replace it,
// and the event sees what the service chose and so decides in the end.
void TKVXCustomDesigner::DoComponentInserting(TComponentClass& AClass) {
  if (FServiceOptions.Contains(dsoUseCompInsertionService))
    if (auto* S = FindService<IKVXCompInsService>(FServiceProvider)) S->Inserting(this, AClass);
  if (FOnComponentInserting) FOnComponentInserting(this, AClass);
}

// The order is service, OnComponentInserted, OnComponentInsertedEx. The first two are told only
// which designer is meant; the last one also gets the new component.
void TKVXCustomDesigner::DoComponentInserted(TComponent* AComponent) {
  if (FServiceOptions.Contains(dsoUseCompInsertionService))
    if (auto* S = FindService<IKVXCompInsService>(FServiceProvider)) S->Inserted(this);
  if (FOnComponentInserted) FOnComponentInserted(this);
  if (FOnComponentInsertedEx) FOnComponentInsertedEx(this, AComponent);
}

void TKVXCustomDesigner::DoNotification(TPersistent* AnObject, TOperation Operation) {
  if (FOnNotification) FOnNotification(this, AnObject, Operation);
}

void TKVXCustomDesigner::DoFocus() {
  if (!FServiceProvider) return;
  TList* L = FServiceProvider->GetNotifiers()->GetList(IKVXDesignerNotifier::StaticClass());
  try {
    for (Integer I = 0; I < L->GetCount(); ++I)
      static_cast<IKVXDesignerNotifier*>(static_cast<TObject*>(L->Get(I)))->Focus(this);
  } catch (...) {
    L->Free();
    throw;
  }
  L->Free();
}

void TKVXCustomDesigner::DoComponentHint(TComponent* AComponent, String& AHint) {
  if (FOnComponentHint) FOnComponentHint(this, AComponent, AHint);
}

void TKVXCustomDesigner::DoDesignFormClose(TCloseAction& Action) {
  if (FOnDesignFormClose) FOnDesignFormClose(this, Action);
}

// The key goes to the handler by reference, so what the handler writes there returns to the
// caller. Without a handler it comes back unchanged. KeyPress and KeyUp do the same.
void TKVXCustomDesigner::KeyDown(Word& Key, TShiftState Shift) {
  if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

void TKVXCustomDesigner::KeyPress(Char& Key) {
  if (FOnKeyPress) FOnKeyPress(this, Key);
}

void TKVXCustomDesigner::KeyUp(Word& Key, TShiftState Shift) {
  if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
}

void TKVXCustomDesigner::DblClick() {
  // The service is called only if the option is on, the designer is active, the engine names a
  // component and a provider offers the service. The event below doesn't depend on any of this and
  // follows the service.
  if (FServiceOptions.Contains(dsoUseObjEditService) && FEng)
    if (TComponent* Current = FEng->DefComp())
      if (auto* S = FindService<IKVXObjEditService>(FServiceProvider)) S->DblClicked(this, Current);
  if (FOnDblClick) FOnDblClick(this);
}

void TKVXCustomDesigner::Click() {
  if (FOnClick) FOnClick(this);
}

bool TKVXCustomDesigner::DoGetTransparence(TControl* AControl) {
  bool Transparent = false;
  if (FOnGetTransparence) FOnGetTransparence(this, AControl, Transparent);
  return Transparent;
}

void TKVXCustomDesigner::DoGetImageParams(TComponentClass AClass, TCustomImageList*& AImageList,
                                          Integer& AImageIndex) {
  // If neither the service nor the event answers, the caller gets the designer's own list, which
  // may be nil, and the index -1. The service may replace both, and its index then counts in the
  // list it returns.
  AImageList = FNonvisualComponentImages;
  AImageIndex = -1;
  if (FServiceOptions.Contains(dsoUseCompImageService))
    if (auto* S = FindService<IKVXCompImageService>(FServiceProvider))
      S->GetCompImageParams(this, AClass, AImageList, AImageIndex);
  // The index event only speaks for the designer's own image list.
  if (AImageList == FNonvisualComponentImages && FOnGetImageIndex)
    FOnGetImageIndex(this, AClass, AImageIndex);
}

void TKVXCustomDesigner::DoShowNonvisualComponent(TComponent* AComponent, bool& AShow) {
  if (FOnShowNonvisualComponent) FOnShowNonvisualComponent(this, AComponent, AShow);
}

void TKVXCustomDesigner::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (FOnContextPopup) FOnContextPopup(this, MousePos, Handled);
}

void TKVXCustomDesigner::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TKVXCustomDesigner::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TKVXCustomDesigner::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

bool TKVXCustomDesigner::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  bool Handled = false;
  // This handler comes first. A turn that it handles isn't added to the accumulator and raises no
  // up or down event.
  if (FOnMouseWheel) FOnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
  if (Handled) return true;
  // Collects partial turns until a full notch of WHEEL_DELTA, which is 120, is reached. Three
  // turns of 50 make 50, 100 and 150: the third raises one up event and leaves 30 for the next
  // time. A single delta of -240 raises two down events and leaves 0.
  FWheelAccumulator += WheelDelta;
  bool Result = false;
  while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
    bool Down = FWheelAccumulator < 0;
    // Moves the sum towards zero by one notch, so the remainder keeps its sign and the loop ends.
    FWheelAccumulator += Down ? WHEEL_DELTA : -WHEEL_DELTA;
    Result = Down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
  }
  return Result;
}

bool TKVXCustomDesigner::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool Handled = false;
  if (FOnMouseWheelDown) FOnMouseWheelDown(this, Shift, MousePos, Handled);
  return Handled;
}

bool TKVXCustomDesigner::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool Handled = false;
  if (FOnMouseWheelUp) FOnMouseWheelUp(this, Shift, MousePos, Handled);
  return Handled;
}

void TKVXCustomDesigner::DragOver(TObject* Source, Integer X, Integer Y, TDragState State,
                                  bool& Accept) {
  // Without a handler nothing can be dropped on the design. With one, the answer starts as true,
  // so a handler has to refuse only what it doesn't want.
  Accept = false;
  if (FOnDragOver) {
    Accept = true;
    FOnDragOver(this, Source, X, Y, State, Accept);
  }
}

// [SECTION] TKVXCustomDesigner: context menu ------------------------------------------------------

namespace {

// Takes the designer's own items out of a menu, at every level; other items stay.
void RemoveDesignerItems(TMenuItem* AParent) {
  // Runs from the end, because freeing an item takes it out of its parent and moves the later ones
  // down; going forwards would step over the neighbour. The class of an item tells whether it is
  // the designer's. Any other item is kept and searched in turn.
  for (Integer I = AParent->GetCount() - 1; I >= 0; --I) {
    TMenuItem* Item = AParent->GetItems(I);
    if (dynamic_cast<TDesignerMenuItem*>(Item))
      Item->Free();
    else
      RemoveDesignerItems(Item);
  }
}

}  // namespace

void TKVXCustomDesigner::ContextPopup(TPoint AMousePos) {
  // The menu made for the previous popup is freed only now and not right after its Popup, so a
  // click that is delivered late still finds its item. Destroy frees the last one.
  FreeAndNil(FTempMenu);
  bool Handled = false;
  DoContextPopup(AMousePos, Handled);
  // A handler that shows a menu of its own sets Handled, and the designer then builds none.
  if (Handled) return;
  TPopupMenu* Menu = GetPopupMenu();
  bool Created = false;
  if (!Menu) {
    // Without an owner, so that FTempMenu is the only thing that decides when it goes.
    FTempMenu = TPopupMenu::Create(nullptr);
    Menu = FTempMenu;
    Created = true;
  }
  if (!Menu->GetAutoPopup()) return;
  TPoint P = AMousePos;
  // Windows reports -1, -1 when the menu is asked for from the keyboard. With one control
  // selected, other than the root, the menu then opens at its top right corner: for a control 80
  // wide that is its client point 80, 0 turned into screen coordinates. In the other cases it
  // opens at the client origin of the design form.
  if (P.x == -1 && P.y == -1 && FEng) {
    TSelCtrls* Sel = FEng->GetSelCtrls();
    TControl* One = Sel->Count() == 1 ? Sel->Items(0) : nullptr;
    if (FComponentContextPopup && One && One != FEng->GetRootControl())
      P = One->ClientToScreen(TPoint{One->GetWidth(), 0});
    else
      P = FEng->GetForm()->ClientToScreen(TPoint{0, 0});
  }
  TMenuItem* Items = Menu->GetItems();
  // A menu made here gets the default items in any case, as it would be empty without them; a menu
  // of the program gets them if the option is set. The items of an earlier popup are taken out
  // first, or a reused menu would collect a new set each time.
  if (Created || FMenuOptions.Contains(dmoAddDefaultItems)) {
    RemoveDesignerItems(Items);
    Integer Count = Items->GetCount();
    auto AddItem = [&](const char* ACaption, TDesignerMenuItemAction AAction) {
      // The menu owns the item, so the items of the temporary menu go with it when it is freed.
      auto* Item = TDesignerMenuItem::Create(Menu, this, AAction);
      Item->SetCaption(ACaption);
      Items->Add(Item);
    };
    AddItem("Cut", miaCut);
    AddItem("Copy", miaCopy);
    AddItem("Paste", miaPaste);
    AddItem("-", miaNone);
    AddItem("Select all", miaSelectAll);
    if (Count > 0) AddItem("-", miaNone);
  } else {
    // The option may have been switched off since the last popup, and the items added then are
    // still in the program's menu.
    RemoveDesignerItems(Items);
  }
  // Runs after the default items are in place, so the service sees the menu as it will be shown.
  // It needs both options, and it gets nil for the component when there is no engine.
  if (FMenuOptions.Contains(dmoAddCompEditorItems) &&
      FServiceOptions.Contains(dsoUseObjEditService))
    if (auto* S = FindService<IKVXObjEditService>(FServiceProvider))
      S->AdjustMenu(this, FEng ? FEng->DefComp() : nullptr, Menu);
  // Lets a click handler on the menu find out for which designer it was opened, which matters when
  // several designers share one menu.
  Menu->SetPopupComponent(this);
  Menu->Popup(P.x, P.y);
}

// [SECTION] TKVXCustomDesigner: streaming ---------------------------------------------------------

void TKVXCustomDesigner::SkipRetiredValue(TReader* AReader) { AReader->SkipValue(); }

void TKVXCustomDesigner::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  // Event properties that older designers published: their values (nil or a handler name) are
  // read and dropped, and never written.
  static const char* const Retired[] = {
      "OnChangeSelection",        "OnValidateName",
      "OnGetUniqueName",          "OnReadError",
      "OnReadFindMethod",         "OnReadSetName",
      "OnReadReferenceName",      "OnReadCreateComponent",
      "OnReadFindComponentClass", "OnClipboardFindComponentClass"};
  // The false says that there is nothing to write, so the empty writer isn't called on saving. On
  // loading, SkipValue passes over the value whatever its kind, and the reader stays in step with
  // the properties that follow.
  for (const char* Name : Retired)
    AFiler->DefineProperty(Name, TReaderProc::Bind<&TKVXCustomDesigner::SkipRetiredValue>(this),
                           TWriterProc(), false);
}

// [SECTION] Registration --------------------------------------------------------------------------

REGISTER_CLASS(TKVXDesignerGrid, "KVXDsgDesigner") {
  // The entries name the same getters and setters that code uses, so a step set by name is clamped
  // and refreshes the grid like any other.
  B.Property("Visible", TypeInfo(Boolean), &TKVXDesignerGrid::GetVisible,
             &TKVXDesignerGrid::SetVisible)
      .Default(1);
  B.Property("YStep", TypeInfo(TKVXDesignerGridSize), &TKVXDesignerGrid::GetYStep,
             &TKVXDesignerGrid::SetYStep)
      .Default(8);
  B.Property("XStep", TypeInfo(TKVXDesignerGridSize), &TKVXDesignerGrid::GetXStep,
             &TKVXDesignerGrid::SetXStep)
      .Default(8);
  B.Property("Color", TypeInfo(TColor), &TKVXDesignerGrid::GetColor, &TKVXDesignerGrid::SetColor)
      .Default(clBlack);
}

DEFINE_CLASS(TKVXDesignerHiddenClasses, "KVXDsgDesigner") {}
DEFINE_CLASS(TDesignerModuleNotifier, "KVXDsgDesigner") {}
DEFINE_CLASS(TDesignerSelnNotifier, "KVXDsgDesigner") {}
DEFINE_CLASS(TEditorUtils, "KVXDsgDesigner") {}
DEFINE_CLASS(TDesignerMenuItem, "KVXDsgDesigner") {}
DEFINE_CLASS(TKVXCustomDesigner, "KVXDsgDesigner") {}

namespace {
// Turns members of a set into the number its default is given as: the member with ordinal n is bit
// n. SetBits({0, 2}) is 1 | 4, which is 5. The order in the list doesn't matter and a repeated
// member changes nothing, but each ordinal has to be smaller than the number of bits in an
// Integer.
constexpr Integer SetBits(std::initializer_list<Integer> AItems) {
  Integer Bits = 0;
  for (Integer I : AItems) Bits |= 1 << I;
  return Bits;
}
}  // namespace

// The properties go through the setters of TKVXCustomDesigner, so setting one by name follows the
// same rules as in code: Selection, AllComponents, Module and DesignPanel throw while the designer
// is active. The table has no entry for the active state, so the program has to call SetActive
// after these links are made.
REGISTER_CLASS(TKVXDesigner, "KVXDsgDesigner") {
  using D = TKVXCustomDesigner;
  B.Property("ServiceProvider", &D::GetServiceProvider, &D::SetServiceProvider);
  B.Property("ServiceOptions", TypeInfo(TKVXDesignerServiceOptions), &D::GetServiceOptions,
             &D::SetServiceOptions)
      .Default(SetBits({dsoUseCompInsertionService, dsoUseCompImageService, dsoUseObjEditService}));
  B.Property("ClipboardOptions", TypeInfo(TKVXDesignerClipboardOptions), &D::GetClipboardOptions,
             &D::SetClipboardOptions)
      .Default(SetBits({dcoCut, dcoCopy, dcoPaste}));
  B.Property("Selection", &D::GetSelection, &D::SetSelection);
  B.Property("AllComponents", &D::GetAllComponents, &D::SetAllComponents);
  B.Property("ExcludeRoot", TypeInfo(Boolean), &D::GetExcludeRoot, &D::SetExcludeRoot).Default(0);
  B.Property("ShowRootResizers", TypeInfo(Boolean), &D::GetShowRootResizers,
             &D::SetShowRootResizers)
      .Default(0);
  B.Property("Module", &D::GetModule, &D::SetModule);
  B.Property("DesignPanel", &D::GetDesignPanel, &D::SetDesignPanel);
  B.Property("Grid", &D::GetGrid, &D::SetGrid);
  B.Property("SnapToGrid", TypeInfo(Boolean), &D::GetSnapToGrid, &D::SetSnapToGrid).Default(1);
  B.Property("ShowAlignLines", TypeInfo(Boolean), &D::GetShowAlignLines, &D::SetShowAlignLines)
      .Default(1);
  B.Property("Hints", TypeInfo(TKVXDesignerHints), &D::GetHints, &D::SetHints)
      .Default(SetBits({dhComponent, dhSize, dhMove, dhInsert}));
  B.Property("PopupMenu", &D::GetPopupMenuProp, &D::SetPopupMenu);
  B.Property("MenuOptions", TypeInfo(TKVXDesignerMenuOptions), &D::GetMenuOptions,
             &D::SetMenuOptions)
      .Default(SetBits({dmoAddCompEditorItems}));
  B.Property("HandleColor", TypeInfo(TColor), &D::GetHandleColor, &D::SetHandleColor)
      .Default(clBlack);
  B.Property("HandleBorderColor", TypeInfo(TColor), &D::GetHandleBorderColor,
             &D::SetHandleBorderColor)
      .Default(clBlack);
  B.Property("MultiSelectHandleColor", TypeInfo(TColor), &D::GetMultiSelectHandleColor,
             &D::SetMultiSelectHandleColor)
      .Default(clGray);
  B.Property("MultiSelectHandleBorderColor", TypeInfo(TColor), &D::GetMultiSelectHandleBorderColor,
             &D::SetMultiSelectHandleBorderColor)
      .Default(clGray);
  B.Property("InactiveHandleColor", TypeInfo(TColor), &D::GetInactiveHandleColor,
             &D::SetInactiveHandleColor)
      .Default(clGray);
  B.Property("InactiveHandleBorderColor", TypeInfo(TColor), &D::GetInactiveHandleBorderColor,
             &D::SetInactiveHandleBorderColor)
      .Default(clBlack);
  B.Property("LockedHandleColor", TypeInfo(TColor), &D::GetLockedHandleColor,
             &D::SetLockedHandleColor)
      .Default(clRed);
  // Has a test in place of a fixed default: IsClipboardFormatStored decides whether the name is
  // saved.
  B.Property("ClipboardFormat", TypeInfo(String), &D::GetClipboardFormat, &D::SetClipboardFormat)
      .Stored(&D::IsClipboardFormatStored);
  B.Property("ComponentContextPopup", TypeInfo(Boolean), &D::GetComponentContextPopup,
             &D::SetComponentContextPopup)
      .Default(1);
  B.Property("ShowNonvisualComponents", TypeInfo(Boolean), &D::GetShowNonvisualComponents,
             &D::SetShowNonvisualComponents)
      .Default(0);
  B.Property("ShowComponentCaptions", TypeInfo(Boolean), &D::GetShowComponentCaptions,
             &D::SetShowComponentCaptions)
      .Default(0);
  B.Property("ComponentCaptionsFont", &D::GetComponentCaptionsFont, &D::SetComponentCaptionsFont);
  B.Property("NonvisualComponentImages", &D::GetNonvisualComponentImages,
             &D::SetNonvisualComponentImages);
  B.Property("NonvisualComponentWidth", TypeInfo(Integer), &D::GetNonvisualComponentWidth,
             &D::SetNonvisualComponentWidth)
      .Default(28);
  B.Property("NonvisualComponentHeight", TypeInfo(Integer), &D::GetNonvisualComponentHeight,
             &D::SetNonvisualComponentHeight)
      .Default(28);
  B.Property("StyleElements", TypeInfo(TStyleElements), &D::GetStyleElements, &D::SetStyleElements)
      .Default(SetBits({seFont, seClient, seBorder}));
  B.Property("OnChange", TypeInfo(TNotifyEvent), &D::GetOnChange, &D::SetOnChange);
  B.Property("OnComponentInserting", TypeInfo(TKVXDesignerOnComponentInsertingEvent),
             &D::GetOnComponentInserting, &D::SetOnComponentInserting);
  B.Property("OnComponentInserted", TypeInfo(TNotifyEvent), &D::GetOnComponentInserted,
             &D::SetOnComponentInserted);
  B.Property("OnComponentInsertedEx", TypeInfo(TKVXDesignerOnComponentInsertedEvent),
             &D::GetOnComponentInsertedEx, &D::SetOnComponentInsertedEx);
  B.Property("OnNotification", TypeInfo(TKVXDesignerOnNotificationEvent), &D::GetOnNotification,
             &D::SetOnNotification);
  B.Property("OnComponentHint", TypeInfo(TKVXDesignerOnComponentHintEvent), &D::GetOnComponentHint,
             &D::SetOnComponentHint);
  B.Property("OnDesignFormClose", TypeInfo(TCloseEvent), &D::GetOnDesignFormClose,
             &D::SetOnDesignFormClose);
  B.Property("OnGetTransparence", TypeInfo(TKVXDesignerOnGetTransparence), &D::GetOnGetTransparence,
             &D::SetOnGetTransparence);
  B.Property("OnGetImageIndex", TypeInfo(TKVXDesignerOnGetImageIndex), &D::GetOnGetImageIndex,
             &D::SetOnGetImageIndex);
  B.Property("OnShowNonvisualComponent", TypeInfo(TKVXDesignerOnShowNonvisualComponent),
             &D::GetOnShowNonvisualComponent, &D::SetOnShowNonvisualComponent);
  B.Property("OnContextPopup", TypeInfo(TContextPopupEvent), &D::GetOnContextPopup,
             &D::SetOnContextPopup);
  B.Property("OnKeyDown", TypeInfo(TKeyEvent), &D::GetOnKeyDown, &D::SetOnKeyDown);
  B.Property("OnKeyUp", TypeInfo(TKeyEvent), &D::GetOnKeyUp, &D::SetOnKeyUp);
  B.Property("OnKeyPress", TypeInfo(TKeyPressEvent), &D::GetOnKeyPress, &D::SetOnKeyPress);
  B.Property("OnMouseDown", TypeInfo(TMouseEvent), &D::GetOnMouseDown, &D::SetOnMouseDown);
  B.Property("OnMouseUp", TypeInfo(TMouseEvent), &D::GetOnMouseUp, &D::SetOnMouseUp);
  B.Property("OnMouseMove", TypeInfo(TMouseMoveEvent), &D::GetOnMouseMove, &D::SetOnMouseMove);
  B.Property("OnMouseWheel", TypeInfo(TMouseWheelEvent), &D::GetOnMouseWheel, &D::SetOnMouseWheel);
  B.Property("OnMouseWheelUp", TypeInfo(TMouseWheelUpDownEvent), &D::GetOnMouseWheelUp,
             &D::SetOnMouseWheelUp);
  B.Property("OnMouseWheelDown", TypeInfo(TMouseWheelUpDownEvent), &D::GetOnMouseWheelDown,
             &D::SetOnMouseWheelDown);
  B.Property("OnClick", TypeInfo(TNotifyEvent), &D::GetOnClick, &D::SetOnClick);
  B.Property("OnDblClick", TypeInfo(TNotifyEvent), &D::GetOnDblClick, &D::SetOnDblClick);
  B.Property("OnDragDrop", TypeInfo(TDragDropEvent), &D::GetOnDragDrop, &D::SetOnDragDrop);
  B.Property("OnDragOver", TypeInfo(TDragOverEvent), &D::GetOnDragOver, &D::SetOnDragOver);
}
