// Menu items: their properties, the sub-item list and its rules, the action link, the command
// ids, the handles built from the items, and the items' part of the component stream. The menus
// themselves, owner drawing and the windows menus run on are in MenusWindow.cpp.
//
// [SECTION] Registration
// [SECTION] Command ids
// [SECTION] Free functions
// [SECTION] TMenuActionLink
// [SECTION] TMenuItem: life and stream
// [SECTION] TMenuItem: sub-items
// [SECTION] TMenuItem: properties
// [SECTION] TMenuItem: running and actions
// [SECTION] TMenuItem: the handle

#include "controls/Menus.h"

#include "classes/Reader.h"

#include <algorithm>

// Builds a menu as a tree of items and mirrors it into native Windows menus. An item holds its
// sub-items, a command id from one shared pool and, once GetHandle has been called, the native
// menu of its sub-level. Setters that affect the display call MenuChanged, which passes to the
// level the item stands in; LevelChanged then empties and refills the handles that already exist
// and tells the owning menu. Actions supply values in two ways: ActionChange copies them in bulk,
// and TMenuActionLink passes on single changes while the item still agrees with its action.
// Reading a stored menu joins items to their parents in ReadState and fills gaps from the action
// in Loaded.
PTypeInfo PopupMenuTypeInfo() { return TPopupMenu::ClassInfo(); }

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TMenuBreak, mbNone, mbBreak, mbBarBreak)
DEFINE_ENUM_TYPEINFO(TMenuItemAutoFlag, maAutomatic, maManual, maParent)
DEFINE_SUBRANGE_TYPEINFO(TMenuAutoFlag, TMenuItemAutoFlag, maAutomatic, maManual)
DEFINE_ENUM_TYPEINFO(TFindItemKind, fkCommand, fkHandle, fkShortCut)
DEFINE_ENUM_TYPEINFO(TPopupAlignment, paLeft, paRight, paCenter)
DEFINE_ENUM_TYPEINFO(TTrackButton, tbRightButton, tbLeftButton)
DEFINE_ENUM_TYPEINFO(TOwnerDrawStateItem, odSelected, odGrayed, odDisabled, odChecked, odFocused,
                     odDefault, odHotLight, odInactive, odNoAccel, odNoFocusRect, odReserved1,
                     odReserved2, odComboBoxEdit)
DEFINE_SET_TYPEINFO(TOwnerDrawState, TOwnerDrawStateItem)
DEFINE_METHOD_TYPEINFO(TMenuChangeEvent, "Sender: TObject; Source: TMenuItem; Rebuild: Boolean")
DEFINE_METHOD_TYPEINFO(TMenuDrawItemEvent,
                       "Sender: TObject; ACanvas: TCanvas; ARect: TRect; Selected: Boolean")
DEFINE_METHOD_TYPEINFO(TAdvancedMenuDrawItemEvent,
                       "Sender: TObject; ACanvas: TCanvas; ARect: TRect; State: TOwnerDrawState")
DEFINE_METHOD_TYPEINFO(TMenuMeasureItemEvent,
                       "Sender: TObject; ACanvas: TCanvas; var Width, Height: Integer")

DEFINE_CLASS(TMenuActionLink, "Menus") {}

// The properties with a Stored test are the ones ActionChange can copy from an action. A value
// that still equals the action's is left out of the stream, and Loaded fetches it from the action
// again.
REGISTER_CLASS(TMenuItem, "Menus") {
  B.Property("Action", &TMenuItem::GetAction, &TMenuItem::SetAction);
  B.Property("AutoCheck", TypeInfo(Boolean), &TMenuItem::GetAutoCheck, &TMenuItem::SetAutoCheck)
      .Default(0)
      .Stored(&TMenuItem::IsAutoCheckStored);
  B.Property("AutoHotkeys", TypeInfo(TMenuItemAutoFlag), &TMenuItem::GetAutoHotkeys,
             &TMenuItem::SetAutoHotkeys)
      .Default(maParent);
  B.Property("AutoLineReduction", TypeInfo(TMenuItemAutoFlag), &TMenuItem::GetAutoLineReduction,
             &TMenuItem::SetAutoLineReduction)
      .Default(maParent);
  B.Property("Break", TypeInfo(TMenuBreak), &TMenuItem::GetBreak, &TMenuItem::SetBreak)
      .Default(mbNone);
  B.Property("Caption", TypeInfo(TCaption), &TMenuItem::GetCaption, &TMenuItem::SetCaption)
      .Stored(&TMenuItem::IsCaptionStored);
  B.Property("Checked", TypeInfo(Boolean), &TMenuItem::GetChecked, &TMenuItem::SetChecked)
      .Default(0)
      .Stored(&TMenuItem::IsCheckedStored);
  B.Property("Default", TypeInfo(Boolean), &TMenuItem::GetDefault, &TMenuItem::SetDefault)
      .Default(0);
  B.Property("Enabled", TypeInfo(Boolean), &TMenuItem::GetEnabled, &TMenuItem::SetEnabled)
      .Default(1)
      .Stored(&TMenuItem::IsEnabledStored);
  B.Property("GroupIndex", TypeInfo(Byte), &TMenuItem::GetGroupIndex, &TMenuItem::SetGroupIndex)
      .Default(0)
      .Stored(&TMenuItem::IsGroupIndexStored);
  B.Property("HelpContext", TypeInfo(THelpContext), &TMenuItem::GetHelpContext,
             &TMenuItem::SetHelpContext)
      .Default(0)
      .Stored(&TMenuItem::IsHelpContextStored);
  B.Property("Hint", TypeInfo(String), &TMenuItem::GetHint, &TMenuItem::SetHint)
      .Stored(&TMenuItem::IsHintStored);
  B.Property("ImageIndex", TypeInfo(TImageIndex), &TMenuItem::GetImageIndex,
             &TMenuItem::SetImageIndex)
      .Default(-1)
      .Stored(&TMenuItem::IsImageIndexStored);
  B.Property("RadioItem", TypeInfo(Boolean), &TMenuItem::GetRadioItem, &TMenuItem::SetRadioItem)
      .Default(0);
  B.Property("ShortCut", TypeInfo(TShortCut), &TMenuItem::GetShortCut, &TMenuItem::SetShortCut)
      .Default(0)
      .Stored(&TMenuItem::IsShortCutStored);
  B.Property("Visible", TypeInfo(Boolean), &TMenuItem::GetVisible, &TMenuItem::SetVisible)
      .Default(1)
      .Stored(&TMenuItem::IsVisibleStored);
  B.Property("OnAdvancedDrawItem", TypeInfo(TAdvancedMenuDrawItemEvent),
             &TMenuItem::GetOnAdvancedDrawItem, &TMenuItem::SetOnAdvancedDrawItem);
  B.Property("OnClick", TypeInfo(TNotifyEvent), &TMenuItem::GetOnClick, &TMenuItem::SetOnClick)
      .Stored(&TMenuItem::IsOnClickStored);
  B.Property("OnDrawItem", TypeInfo(TMenuDrawItemEvent), &TMenuItem::GetOnDrawItem,
             &TMenuItem::SetOnDrawItem);
  B.Property("OnMeasureItem", TypeInfo(TMenuMeasureItemEvent), &TMenuItem::GetOnMeasureItem,
             &TMenuItem::SetOnMeasureItem);
}

// [SECTION] Command ids ---------------------------------------------------------------------------

namespace {

// The ids in use; 0 is never given out. The search for a free id goes on from the last one given,
// so that an id comes back only after all others were used: a WM_COMMAND still queued for a freed
// item then finds no item instead of a new one.
struct TCommandPool {
  // One flag for each value a Word can hold, so an id indexes the vector directly; flag 0 stays
  // false because the search starts at 1.
  std::vector<bool> InUse = std::vector<bool>(65536, false);
  size_t Next = 1;
};

// The pool is built on the first call, so an item created during static initialisation of another
// source file already finds it ready.
TCommandPool& Commands() {
  static TCommandPool Pool;
  return Pool;
}

Word AllocateCommand() {
  TCommandPool& P = Commands();
  // At most 65535 steps, so each id from 1 to 65535 is tried once before giving up. With Next at
  // 65535 and that id free, the item gets 65535 and the next search begins at 1.
  for (size_t N = 0; N < 65535; ++N) {
    size_t C = P.Next;
    P.Next = P.Next >= 65535 ? 1 : P.Next + 1;
    if (!P.InUse[C]) {
      P.InUse[C] = true;
      return static_cast<Word>(C);
    }
  }
  throw EMenuError("There are no menu command ids left");
}

void ReleaseCommand(Word ACommand) {
  // Id 0 means the item holds none, as after Destroy, so there is nothing to give back.
  if (ACommand) Commands().InUse[ACommand] = false;
}

const char* const SMenuIndexError = "Menu index out of range";
const char* const SMenuReinserted = "Menu inserted twice";
const char* const SMenuNotFound = "Sub-menu is not in menu";
const char* const SMenuIntoItself =
    "A menu item cannot be inserted into itself or one of its sub-items";
const char* const SGroupIndexTooLow =
    "GroupIndex cannot be less than a previous menu item's GroupIndex";

}  // namespace

// [SECTION] Free functions ------------------------------------------------------------------------

String StripHotkey(const String& AText) {
  // "&Save && Exit" becomes "Save & Exit". A single '&' at the very end is dropped as well. Going
  // byte by byte is enough for UTF-8, where '&' never occurs inside a longer sequence.
  String R;
  R.reserve(AText.size());
  for (size_t I = 0; I < AText.size(); ++I) {
    if (AText[I] == '&') {
      // "&&" is a plain '&'; a single '&' only marks the next character.
      if (I + 1 < AText.size() && AText[I + 1] == '&') {
        R += '&';
        ++I;
      }
      continue;
    }
    R += AText[I];
  }
  return R;
}

String GetHotkey(const String& AText) {
  // The bound leaves out the last byte, since an '&' there has no character to mark. In "Save &&
  // E&xit" the pair is skipped and the result is "x"; the first marked character wins.
  for (size_t I = 0; I + 1 < AText.size(); ++I) {
    if (AText[I] != '&') continue;
    if (AText[I + 1] == '&') {
      // Steps over the second '&' of the pair, which would otherwise be taken as the mark of the
      // character after it.
      ++I;
      continue;
    }
    // One character, whole: a UTF-8 sequence is its lead byte and the continuation bytes.
    size_t End = I + 2;
    while (End < AText.size() && (static_cast<unsigned char>(AText[End]) & 0xC0) == 0x80) ++End;
    // The length leaves out the '&' itself: for a two-byte character marked at I = 0, End is 3 and
    // two bytes are copied. Lower case lets callers compare hotkeys without regard to case.
    return AnsiLowerCase(AText.substr(I + 1, End - I - 1));
  }
  return String();
}

TMenuItem* NewItem(const String& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   TNotifyEvent AOnClick, THelpContext AHelpContext, const String& AName) {
  // The item has no owner. Once added to a parent item it is freed with that parent; until then
  // the caller has to free it.
  TMenuItem* Item = TMenuItem::Create(nullptr);
  try {
    // The name is set first and under guard because a rejected name throws, and an item without an
    // owner would then be lost.
    Item->SetName(AName);
  } catch (...) {
    Item->Free();
    throw;
  }
  Item->SetCaption(ACaption);
  Item->SetShortCut(AShortCut);
  Item->SetChecked(AChecked);
  Item->SetEnabled(AEnabled);
  Item->SetOnClick(AOnClick);
  Item->SetHelpContext(AHelpContext);
  return Item;
}

TMenuItem* NewLine() {
  TMenuItem* Item = TMenuItem::Create(nullptr);
  Item->SetCaption(cLineCaption);
  return Item;
}

TMenuItem* NewSubMenu(const String& ACaption, THelpContext AHelpContext, const String& AName,
                      std::initializer_list<TMenuItem*> AItems, bool AEnabled) {
  TMenuItem* Item = TMenuItem::Create(nullptr);
  try {
    Item->SetName(AName);
    // Add can throw part way through the list. Freeing Item then also frees the sub-items already
    // added, while the one that failed and those after it remain with the caller.
    Item->Add(AItems);
  } catch (...) {
    Item->Free();
    throw;
  }
  Item->SetCaption(ACaption);
  Item->SetHelpContext(AHelpContext);
  Item->SetEnabled(AEnabled);
  return Item;
}

// [SECTION] TMenuActionLink -----------------------------------------------------------------------

void TMenuActionLink::AssignClient(TObject* AClient) { FClient = As<TMenuItem>(AClient); }

// A property counts as linked while the base class says so and the item's value equals the
// action's current one. An item captioned "Save As" on an action captioned "Save" is therefore not
// linked for its caption, and the other tests below work the same way.
bool TMenuActionLink::IsAutoCheckLinked() {
  return inherited::IsAutoCheckLinked() &&
         FClient->GetAutoCheck() == CustomAction()->GetAutoCheck();
}

bool TMenuActionLink::IsCaptionLinked() {
  return inherited::IsCaptionLinked() && FClient->GetCaption() == CustomAction()->GetCaption();
}

bool TMenuActionLink::IsCheckedLinked() {
  return inherited::IsCheckedLinked() && FClient->GetChecked() == CustomAction()->GetChecked();
}

bool TMenuActionLink::IsEnabledLinked() {
  return inherited::IsEnabledLinked() && FClient->GetEnabled() == CustomAction()->GetEnabled();
}

// Only a radio item takes part in its action's group.
bool TMenuActionLink::IsGroupIndexLinked() {
  return FClient->GetRadioItem() && inherited::IsGroupIndexLinked() &&
         FClient->GetGroupIndex() == CustomAction()->GetGroupIndex();
}

bool TMenuActionLink::IsHelpContextLinked() {
  return inherited::IsHelpContextLinked() &&
         FClient->GetHelpContext() == CustomAction()->GetHelpContext();
}

bool TMenuActionLink::IsHintLinked() {
  return inherited::IsHintLinked() && FClient->GetHint() == CustomAction()->GetHint();
}

bool TMenuActionLink::IsImageIndexLinked() {
  return inherited::IsImageIndexLinked() &&
         FClient->GetImageIndex() == CustomAction()->GetImageIndex();
}

bool TMenuActionLink::IsShortCutLinked() {
  return inherited::IsShortCutLinked() && FClient->GetShortCut() == CustomAction()->GetShortCut();
}

bool TMenuActionLink::IsVisibleLinked() {
  return inherited::IsVisibleLinked() && FClient->GetVisible() == CustomAction()->GetVisible();
}

// Compares the handlers themselves: an item whose OnClick differs from the action's OnExecute
// keeps its own handler when the action's changes.
bool TMenuActionLink::IsOnExecuteLinked() {
  return inherited::IsOnExecuteLinked() && FAction &&
         FClient->GetOnClick() == FAction->GetOnExecute();
}

// This and the setters below pass on a new value only while the property is linked. The test reads
// the action's current value, so the call has to come before the action takes the new value;
// afterwards the item's old value would look like one of its own.
void TMenuActionLink::SetAutoCheck(bool AValue) {
  if (IsAutoCheckLinked()) FClient->SetAutoCheck(AValue);
}

void TMenuActionLink::SetCaption(const String& AValue) {
  if (IsCaptionLinked()) FClient->SetCaption(AValue);
}

void TMenuActionLink::SetChecked(bool AValue) {
  if (IsCheckedLinked()) FClient->SetChecked(AValue);
}

void TMenuActionLink::SetEnabled(bool AValue) {
  if (IsEnabledLinked()) FClient->SetEnabled(AValue);
}

// The order rule of the level still applies here. Unlike ActionChange, this lets the EMenuError
// for a group the level does not allow pass to the caller.
void TMenuActionLink::SetGroupIndex(Integer AValue) {
  if (IsGroupIndexLinked()) FClient->SetGroupIndex(static_cast<Byte>(AValue));
}

void TMenuActionLink::SetHelpContext(THelpContext AValue) {
  if (IsHelpContextLinked()) FClient->SetHelpContext(AValue);
}

void TMenuActionLink::SetHint(const String& AValue) {
  if (IsHintLinked()) FClient->SetHint(AValue);
}

void TMenuActionLink::SetImageIndex(TImageIndex AValue) {
  if (IsImageIndexLinked()) FClient->SetImageIndex(AValue);
}

void TMenuActionLink::SetShortCut(TShortCut AValue) {
  if (IsShortCutLinked()) FClient->SetShortCut(AValue);
}

void TMenuActionLink::SetVisible(bool AValue) {
  if (IsVisibleLinked()) FClient->SetVisible(AValue);
}

void TMenuActionLink::SetOnExecute(TNotifyEvent AValue) {
  if (IsOnExecuteLinked()) FClient->SetOnClick(AValue);
}

// [SECTION] TMenuItem: life and stream ------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) { FCommand = AllocateCommand(); }

TMenuItem::~TMenuItem() = default;

void TMenuItem::Destroy() {
  // From here on no change of this item rebuilds anything: its level goes with it.
  FFreeing = true;
  // Leaving the parent comes first: the parent refills its native menu without this entry while
  // this item's handle is still valid. It also shortens the parent's list, which the loops that
  // free the last sub-item until none is left depend on.
  if (FParent) FParent->Remove(this);
  while (!FItems.empty()) FItems.back()->Free();
  if (FActionLink) FreeAndNil(FActionLink);
  if (FHandle) {
    // The sub-items' handles left with them; what is left is this handle alone.
    if (IsMenu(FHandle)) {
      while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
      // DestroyMenu also destroys the sub-menus still attached to a menu, which is why the entries
      // are taken out beforehand.
      DestroyMenu(FHandle);
    }
    FHandle = nullptr;
  }
  // The id goes back only after the entry has left the parent's native menu, so no two entries
  // there share it.
  ReleaseCommand(FCommand);
  FCommand = 0;
  inherited::Destroy();
}

void TMenuItem::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  // A handler may change the list while the writer works: a copy is walked.
  std::vector<TMenuItem*> Items = FItems;
  // Only items owned by the component being written belong to its stream; items created in code
  // with another owner, or with none, are skipped.
  for (TMenuItem* I : Items)
    if (I->GetOwner() == ARoot) AProc(I);
}

// Children of another kind or another parent are ignored. SetMenuIndex limits the position to the
// list, but may throw if the move would break the group order.
void TMenuItem::SetChildOrder(TComponent* AChild, Integer AOrder) {
  auto* Item = dynamic_cast<TMenuItem*>(AChild);
  if (Item && Item->FParent == this) Item->SetMenuIndex(AOrder);
}

TComponent* TMenuItem::GetParentComponent() const {
  // The top item of a menu is internal to it, so its direct sub-items name the menu itself as
  // parent. SetParentComponent makes the reverse step from a menu to its top item.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* AValue) {
  // While the item is read, ReadState joins the parent once the properties are known.
  if (IsLoading()) return;
  TMenuItem* Target = nullptr;
  if (auto* Menu = dynamic_cast<TMenu*>(AValue))
    Target = Menu->GetItems();
  else
    Target = dynamic_cast<TMenuItem*>(AValue);
  // Setting the same parent again changes nothing, so the item keeps its position instead of
  // moving to the end. A null parent, or one that is neither a menu nor an item, only detaches it.
  if (Target == FParent) return;
  if (FParent) FParent->Remove(this);
  if (Target) Target->Add(this);
}

void TMenuItem::ReadState(TReader* AReader) {
  inherited::ReadState(AReader);
  // An item that already has a parent, such as one from an ancestor's layout that is read again
  // for a descendant, must not be added twice: Insert would throw.
  if (FParent) return;
  if (auto* Menu = dynamic_cast<TMenu*>(AReader->GetParent()))
    Menu->GetItems()->Add(this);
  else if (auto* Item = dynamic_cast<TMenuItem*>(AReader->GetParent()))
    Item->Add(this);
}

void TMenuItem::Loaded() {
  inherited::Loaded();
  // With true, only properties still at their defaults take the action's values, so what the
  // layout stored for the item wins.
  if (TBasicAction* A = GetAction()) ActionChange(A, true);
}

// [SECTION] TMenuItem: sub-items ------------------------------------------------------------------

TMenuItem* TMenuItem::GetItems(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) throw EMenuError(SMenuIndexError);
  return FItems[static_cast<size_t>(AIndex)];
}

Integer TMenuItem::IndexOf(const TMenuItem* AItem) const {
  auto It = std::find(FItems.begin(), FItems.end(), AItem);
  return It == FItems.end() ? -1 : static_cast<Integer>(It - FItems.begin());
}

// Appending raises the item's group to that of the last item when it is lower, so Add does not
// fail over the group order.
void TMenuItem::Add(TMenuItem* AItem) { Insert(GetCount(), AItem); }

void TMenuItem::Add(std::initializer_list<TMenuItem*> AItems) {
  for (TMenuItem* I : AItems) Add(I);
}

// Rule: the group indexes of a level never go down from one item to the next (menus merge and
// radio groups work by them).
void TMenuItem::VerifyGroupIndex(Integer AIndex, Byte AGroup, const TMenuItem* AIgnore) const {
  // Items before AIndex may not have a higher group, and those from AIndex on may not have a lower
  // one. With groups 0, 1, 3, group 2 fits at index 2, but group 4 does not because 3 would follow
  // it. AIgnore leaves out an item whose own group is about to change.
  for (Integer I = 0; I < GetCount(); ++I) {
    const TMenuItem* Other = FItems[static_cast<size_t>(I)];
    if (Other == AIgnore) continue;
    if (I < AIndex ? Other->FGroupIndex > AGroup : Other->FGroupIndex < AGroup)
      throw EMenuError(SGroupIndexTooLow);
  }
}

void TMenuItem::Insert(Integer AIndex, TMenuItem* AItem) {
  if (!AItem) throw EMenuError("Cannot insert a nil menu item");
  // An item with FMenu set is the top item of a menu and can't become a sub-item. All checks run
  // before anything is changed, so a refused insert leaves both items as they were.
  if (AItem->FParent || AItem->FMenu) throw EMenuError(SMenuReinserted);
  // Walks from this item up to the top; meeting AItem on the way would close the tree into a ring,
  // and walks such as RootMenu would never end.
  for (const TMenuItem* P = this; P; P = P->FParent)
    if (P == AItem) throw EMenuError(SMenuIntoItself);
  if (AIndex < 0 || AIndex > GetCount()) throw EMenuError(SMenuIndexError);
  // An item takes at least the group of the item before it; the items after it must not be in a
  // lower group than the one it ends up in.
  Byte Group = AItem->FGroupIndex;
  // For example, an item of group 0 inserted after one of group 2 becomes group 2. If the item
  // after it has group 1, the check below throws.
  if (AIndex > 0) Group = std::max(Group, FItems[static_cast<size_t>(AIndex - 1)]->FGroupIndex);
  VerifyGroupIndex(AIndex, Group, nullptr);
  AItem->FGroupIndex = Group;
  InsertChecked(AIndex, AItem);
}

void TMenuItem::InsertChecked(Integer AIndex, TMenuItem* AItem) {
  FItems.insert(FItems.begin() + AIndex, AItem);
  AItem->FParent = this;
  // Needs FParent, as TurnSiblingsOff does nothing without it. A checked radio item that joins a
  // level takes the check from the one of its group that had it.
  if (AItem->FChecked && AItem->FRadioItem) AItem->TurnSiblingsOff();
  LevelChanged(true);
}

// Only detaches the item and does not free it, so the caller has to free it or insert it
// elsewhere.
void TMenuItem::Delete(Integer AIndex) {
  if (AIndex < 0 || AIndex >= GetCount()) throw EMenuError(SMenuIndexError);
  TMenuItem* Item = FItems[static_cast<size_t>(AIndex)];
  FItems.erase(FItems.begin() + AIndex);
  Item->FParent = nullptr;
  LevelChanged(true);
}

void TMenuItem::Remove(TMenuItem* AItem) {
  Integer I = IndexOf(AItem);
  if (I < 0) throw EMenuError(SMenuNotFound);
  Delete(I);
}

// Frees the sub-items, unlike Delete. Each one removes itself from the list as it is destroyed,
// and that ends the loop.
void TMenuItem::Clear() {
  while (!FItems.empty()) FItems.back()->Free();
}

TMenuItem* TMenuItem::Find(const String& ACaption) const {
  // Hotkey marks are ignored on both sides and so is case, so "&Open" finds "O&pen". Only direct
  // sub-items are searched, and the first match wins.
  String Wanted = StripHotkey(ACaption);
  for (TMenuItem* I : FItems)
    if (AnsiSameText(Wanted, StripHotkey(I->FCaption))) return I;
  return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const { return RootMenu(); }

TMenu* TMenuItem::RootMenu() const {
  const TMenuItem* Root = this;
  while (Root->FParent) Root = Root->FParent;
  // Null for a tree that has not been put into a menu.
  return Root->FMenu;
}

bool TMenuItem::IsTopLevelOfBar() const {
  return FParent && FParent->FMenu && FParent->FMenu->IsBarMenu();
}

Integer TMenuItem::GetMenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(Integer AValue) {
  if (!FParent) return;
  Integer Count = FParent->GetCount();
  // Positions outside the list move to its nearest end: with four items, 99 becomes 3. Count is at
  // least 1 because this item is in the list.
  AValue = std::clamp(AValue, 0, Count - 1);
  Integer Old = GetMenuIndex();
  if (AValue == Old) return;
  // The place is checked as the list will be without this item, before anything moves.
  std::vector<TMenuItem*>& L = FParent->FItems;
  std::vector<TMenuItem*> After = L;
  // AValue is the position the item has after the move. Moving A in A B C D from 0 to 2 gives B C
  // A D.
  After.erase(After.begin() + Old);
  After.insert(After.begin() + AValue, this);
  for (size_t I = 1; I < After.size(); ++I)
    if (After[I]->FGroupIndex < After[I - 1]->FGroupIndex) throw EMenuError(SGroupIndexTooLow);
  // Reached only when the new order is valid, so a refused move leaves the list and the handles
  // untouched.
  L = std::move(After);
  FParent->LevelChanged(true);
}

bool TMenuItem::HasVisibleItems() const {
  return std::any_of(FItems.begin(), FItems.end(), [](TMenuItem* I) { return I->FVisible; });
}

// [SECTION] TMenuItem: properties -----------------------------------------------------------------

void TMenuItem::SetCaption(const String& AValue) {
  if (FCaption == AValue) return;
  FCaption = AValue;
  // False because only this item's entry changes; the level above keeps the same sub-menu.
  MenuChanged(false);
}

void TMenuItem::SetChecked(bool AValue) {
  if (FChecked == AValue) return;
  FChecked = AValue;
  // FChecked is already set at this point. The siblings are cleared through SetChecked(false),
  // which does not come back here, so the calls end.
  if (AValue && FRadioItem) TurnSiblingsOff();
  MenuChanged(false);
}

void TMenuItem::TurnSiblingsOff() {
  if (!FParent) return;
  // Walks a copy, since each SetChecked notifies the menu, whose handlers may change the list.
  // Only checked radio items with the same group index are cleared.
  for (TMenuItem* I : std::vector<TMenuItem*>(FParent->FItems))
    if (I != this && I->FRadioItem && I->FGroupIndex == FGroupIndex && I->FChecked)
      I->SetChecked(false);
}

void TMenuItem::SetDefault(bool AValue) {
  if (FDefault == AValue) return;
  // A level has one default item. The siblings' flags are cleared directly, without a notice for
  // each, because the single MenuChanged below refills the whole level.
  if (AValue && FParent)
    for (TMenuItem* I : FParent->FItems)
      if (I != this) I->FDefault = false;
  FDefault = AValue;
  MenuChanged(false);
}

void TMenuItem::SetEnabled(bool AValue) {
  if (FEnabled == AValue) return;
  FEnabled = AValue;
  MenuChanged(false);
}

void TMenuItem::SetGroupIndex(Byte AValue) {
  if (FGroupIndex == AValue) return;
  // The item itself is ignored, as its old group is about to be replaced. The check comes before
  // the assignment, so a refused value changes nothing.
  if (FParent) FParent->VerifyGroupIndex(FParent->IndexOf(this), AValue, this);
  FGroupIndex = AValue;
  // A checked radio item that moves to another group takes over that group's check.
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged(false);
}

void TMenuItem::SetImageIndex(TImageIndex AValue) {
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  MenuChanged(false);
}

void TMenuItem::SetRadioItem(bool AValue) {
  if (FRadioItem == AValue) return;
  FRadioItem = AValue;
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged(false);
}

void TMenuItem::SetShortCut(TShortCut AValue) {
  if (FShortCut == AValue) return;
  FShortCut = AValue;
  MenuChanged(false);
}

void TMenuItem::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  // True because showing or hiding an item can decide whether its parent's entry has a sub-menu at
  // all.
  MenuChanged(true);
}

// No MenuChanged: AppendTo does not use AutoCheck, so the native entry stays the same.
void TMenuItem::SetAutoCheck(bool AValue) { FAutoCheck = AValue; }

void TMenuItem::SetBreak(TMenuBreak AValue) {
  if (GetBreak() == AValue) return;
  FBreak = AValue;
  MenuChanged(true);
}

void TMenuItem::SetOnDrawItem(TMenuDrawItemEvent AValue) {
  FOnDrawItem = AValue;
  MenuChanged(true);
}

void TMenuItem::SetOnAdvancedDrawItem(TAdvancedMenuDrawItemEvent AValue) {
  FOnAdvancedDrawItem = AValue;
  MenuChanged(true);
}

void TMenuItem::SetOnMeasureItem(TMenuMeasureItemEvent AValue) {
  FOnMeasureItem = AValue;
  MenuChanged(true);
}

// Without an action link the value is always the item's own and may be stored. The tests below
// follow the same rule, and the link's test decides for each property.
bool TMenuItem::IsAutoCheckStored() const {
  return !FActionLink || !FActionLink->IsAutoCheckLinked();
}
bool TMenuItem::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
bool TMenuItem::IsCheckedStored() const { return !FActionLink || !FActionLink->IsCheckedLinked(); }
bool TMenuItem::IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TMenuItem::IsGroupIndexStored() const {
  return !FActionLink || !FActionLink->IsGroupIndexLinked();
}
bool TMenuItem::IsHelpContextStored() const {
  return !FActionLink || !FActionLink->IsHelpContextLinked();
}
bool TMenuItem::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TMenuItem::IsImageIndexStored() const {
  return !FActionLink || !FActionLink->IsImageIndexLinked();
}
bool TMenuItem::IsShortCutStored() const {
  return !FActionLink || !FActionLink->IsShortCutLinked();
}
bool TMenuItem::IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
bool TMenuItem::IsOnClickStored() const {
  return !FActionLink || !FActionLink->IsOnExecuteLinked();
}

// [SECTION] TMenuItem: running and actions --------------------------------------------------------

void TMenuItem::Click() {
  // A disabled item neither toggles its check nor runs a handler. Otherwise the check changes
  // before the handler runs, so OnClick sees the new state; a radio item that is already checked
  // stays checked.
  if (!FEnabled) return;
  // An AutoCheck that follows the action's is the action's to toggle when it runs.
  if (FAutoCheck && !IsDesigning() && !(FActionLink && FActionLink->IsAutoCheckLinked()) &&
      !(FRadioItem && FChecked))
    SetChecked(!FChecked);
  TBasicAction* A = GetAction();
  // OnClick of its own wins over the action; otherwise the action runs (not in design state).
  if (FOnClick.Assigned() && A && !(FOnClick == A->GetOnExecute()))
    FOnClick(this);
  else if (!IsDesigning() && A)
    FActionLink->Execute(this);
  else
    FOnClick(this);
}

void TMenuItem::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

void TMenuItem::InitiateActions() {
  // An update may remove or free items of this level. The copy keeps the walk valid, and IndexOf
  // compares pointers only, so an item that has gone is skipped without being touched.
  for (TMenuItem* I : std::vector<TMenuItem*>(FItems))
    if (IndexOf(I) >= 0) I->InitiateAction();
}

TBasicAction* TMenuItem::GetAction() const {
  return FActionLink ? FActionLink->GetAction() : nullptr;
}

TMenuActionLinkClass TMenuItem::GetActionLinkClass() const {
  return TMenuActionLink::StaticClass();
}

void TMenuItem::SetAction(TBasicAction* AValue) {
  if (!AValue) {
    // Only the link goes; the values copied from the action stay in the item.
    if (FActionLink) FreeAndNil(FActionLink);
    return;
  }
  if (!FActionLink) {
    FActionLink = GetActionLinkClass().Create(static_cast<TObject*>(this));
    // The handler is bound before the action is set, and the link is reused when one action
    // replaces another.
    FActionLink->SetOnChange(TNotifyEvent::Bind<&TMenuItem::DoActionChange>(this));
  }
  FActionLink->SetAction(AValue);
  // While either side is loading, only defaults are filled in, so values read for the item are not
  // overwritten. An action assigned at run time replaces them all.
  ActionChange(AValue, AValue->IsLoading() || IsLoading());
}

void TMenuItem::DoActionChange(TObject* Sender) {
  // A notice from anything but the current action is ignored. A real one overwrites all copied
  // properties, including those the item had changed for itself.
  if (Sender == GetAction()) ActionChange(Sender, false);
}

void TMenuItem::ActionChange(TObject* Sender, bool ACheckDefaults) {
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  if (!A) return;
  // With ACheckDefaults, a property counts as unset while it has its default: a stored caption
  // "Open" stays, while an empty hint takes the action's. Enabled and Visible start true, so for
  // them true is the unset state.
  if (!ACheckDefaults || !FAutoCheck) SetAutoCheck(A->GetAutoCheck());
  if (!ACheckDefaults || FCaption.empty()) SetCaption(A->GetCaption());
  if (!ACheckDefaults || !FChecked) SetChecked(A->GetChecked());
  if (!ACheckDefaults || FEnabled) SetEnabled(A->GetEnabled());
  if (!ACheckDefaults || FHelpContext == 0) SetHelpContext(A->GetHelpContext());
  if (!ACheckDefaults || FHint.empty()) SetHint(A->GetHint());
  if (FRadioItem && (!ACheckDefaults || FGroupIndex == 0)) {
    // A group the level's order does not allow stays the item's own.
    try {
      SetGroupIndex(static_cast<Byte>(A->GetGroupIndex()));
    } catch (const EMenuError&) {
    }
  }
  if (!ACheckDefaults || FImageIndex == -1) SetImageIndex(A->GetImageIndex());
  if (!ACheckDefaults || FShortCut == scNone) SetShortCut(A->GetShortCut());
  if (!ACheckDefaults || FVisible) SetVisible(A->GetVisible());
  if (!ACheckDefaults || !FOnClick.Assigned()) SetOnClick(A->GetOnExecute());
}

// [SECTION] TMenuItem: the handle -----------------------------------------------------------------

// A change of this item's own entry: the level it stands in shows it again. A change of its
// sub-item list (ARebuild) also rebuilds its own level, and its entry may gain or lose its
// sub-menu.
void TMenuItem::MenuChanged(bool ARebuild) {
  if (FFreeing) return;
  if (FParent)
    FParent->LevelChanged(ARebuild);
  else if (FMenu)
    LevelChanged(ARebuild);
}

void TMenuItem::LevelChanged(bool ARebuild) {
  if (FFreeing) return;
  // Covers this item's own sub-level; the parent's handle also has to be refilled when the entry's
  // sub-menu may come or go. Hiding the last visible sub-item, for example, empties this handle
  // and makes the parent's entry a plain one.
  RebuildHandle();
  if (ARebuild && FParent) FParent->RebuildHandle();
  // Nobody hears of the items that go with a form being freed.
  TMenu* M = RootMenu();
  if (M && !M->IsLoading() && !M->IsDestroying()) M->MenuChanged(M, this, ARebuild);
}

bool TMenuItem::HandleAllocated() const { return FHandle && IsMenu(FHandle); }

HMENU TMenuItem::GetHandle() {
  // A window's menu bar goes with the window, and its sub-menus with it: such a handle is made
  // again.
  if (FHandle && !IsMenu(FHandle)) FHandle = nullptr;
  if (!FHandle) {
    // The top item gets the kind of menu its TMenu makes, and other items get a pop-up. FHandle
    // has to be set before RebuildHandle, which does nothing without one.
    FHandle = FMenu ? FMenu->CreateMenuHandle() : CreatePopupMenu();
    if (!FHandle) RaiseLastOSError();
    RebuildHandle();
  }
  return FHandle;
}

void TMenuItem::RebuildHandle() {
  // Handles are made on demand: changes to a level without one cost nothing here, and GetHandle
  // fills it from the current items later.
  if (!FHandle || FFreeing) return;
  if (!IsMenu(FHandle)) {
    FHandle = nullptr;
    return;
  }
  // RemoveMenu keeps the sub-menus: they belong to the sub-items.
  while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
  bool Bar = FMenu && FMenu->IsBarMenu();
  // Hidden items get no entry, so native positions can differ from item indexes: with the middle
  // one of three hidden, the item at index 2 stands at position 1.
  for (TMenuItem* I : FItems)
    if (I->FVisible) I->AppendTo(FHandle, Bar);
}

String TMenuItem::EntryText(bool ABarEntry) const {
  // Entries of a menu bar show no shortcut text. Elsewhere the tab puts it in the right-hand
  // column, as in "Open", a tab, then "Ctrl+O".
  if (ABarEntry || FShortCut == scNone) return FCaption;
  String Keys = ShortCutToText(FShortCut);
  return Keys.empty() ? FCaption : FCaption + "\t" + Keys;
}

void TMenuItem::AppendTo(HMENU AMenu, bool ABarEntry) {
  UINT Type = MFT_STRING;
  if (IsLine()) Type |= MFT_SEPARATOR;
  if (FRadioItem) Type |= MFT_RADIOCHECK;
  if (GetBreak() == mbBreak) Type |= MFT_MENUBREAK;
  if (GetBreak() == mbBarBreak) Type |= MFT_MENUBARBREAK;
  if (IsOwnerDraw()) Type |= MFT_OWNERDRAW;
  UINT State = 0;
  if (FChecked) State |= MFS_CHECKED;
  if (!FEnabled) State |= MFS_GRAYED;
  if (FDefault) State |= MFS_DEFAULT;
  String Text = EntryText(ABarEntry);
  MENUITEMINFO MII;
  MII.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_SUBMENU | MIIM_STRING;
  MII.fType = Type;
  MII.fState = State;
  MII.wID = FCommand;
  // Lets code that receives a native entry find its item. The pointer stays valid because a
  // destroyed item first leaves its parent, which refills the menu.
  MII.dwItemData = reinterpret_cast<ULONG_PTR>(this);
  // GetHandle fills the sub-item's own menu through RebuildHandle and so comes back here, building
  // the visible tree downwards. An item whose sub-items are all hidden gets no sub-menu.
  MII.hSubMenu = HasVisibleItems() ? GetHandle() : nullptr;
  MII.dwTypeData = Text.data();
  MII.cch = static_cast<UINT>(Text.size());
  // TRUE makes the number a position, and the current entry count is the position after the last
  // entry, so entries keep the order of the calls. Windows copies the text, so the local string
  // may go afterwards.
  InsertMenuItem(AMenu, static_cast<UINT>(GetMenuItemCount(AMenu)), TRUE, &MII);
}
