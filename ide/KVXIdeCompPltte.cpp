// The component palette: registration, pages and items, properties and life. Layout and
// painting, mouse handling, the drop-down list and the hints have sources of their own.
//
// [SECTION] Registration
// [SECTION] Items
// [SECTION] Pages
// [SECTION] Palette: life
// [SECTION] Palette: classes and pages
// [SECTION] Palette: properties

#include "ide/KVXIdeCompPltte.h"

#include "controls/HintWindow.h"

#include <algorithm>

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TKVXCompPaletteBtnKind, pbkArrow, pbkComponent, pbkDropDown)
DEFINE_METHOD_TYPEINFO(TKVXCompPaletteOnComponentHint,
                       "Sender: TObject; AItem: TKVXCompPalettePageItem; var AHint: string")
DEFINE_METHOD_TYPEINFO(TKVXCompPaletteOnGetDropItemCaption,
                       "Sender: TObject; AItem: TKVXCompPalettePageItem; var ACaption: string")

DEFINE_CLASS(TKVXCompPalettePageItem, "KVXIdeCompPltte") {}
DEFINE_CLASS(TKVXCompPalettePage, "KVXIdeCompPltte") {}
DEFINE_CLASS(TPaletteHint, "KVXIdeCompPltte") {}
DEFINE_CLASS(TDropListMenuItem, "KVXIdeCompPltte") {}

REGISTER_CLASS(TKVXComponentPalette, "KVXIdeCompPltte") {
  PublishControlProperties(
      B, {"Align",     "Anchors",        "BiDiMode",      "Color",      "Constraints",
          "Ctl3D",     "DragCursor",     "DragKind",      "DragMode",   "Enabled",
          "Font",      "ParentBiDiMode", "ParentColor",   "ParentFont", "ParentShowHint",
          "PopupMenu", "ShowHint",       "StyleElements", "TabOrder",   "Visible"});
  // This default has to agree with the height the constructor sets. A value equal to its default
  // is not written when streaming, so if the two differed, a palette 65 high would come back with
  // another height.
  B.Republish("Height").Default(65);
  B.Property("TabHeight", TypeInfo(SmallInt), &TKVXComponentPalette::GetTabHeight,
             &TKVXComponentPalette::SetTabHeight)
      .Default(0);
  B.Property("StandardPage", TypeInfo(String), &TKVXComponentPalette::GetStandardPage,
             &TKVXComponentPalette::SetStandardPage)
      .Stored(&TKVXComponentPalette::IsStandardPageStored);
  B.Property("Images", &TKVXComponentPalette::GetImages, &TKVXComponentPalette::SetImages);
  B.Property("ServiceProvider", &TKVXComponentPalette::GetServiceProvider,
             &TKVXComponentPalette::SetServiceProvider);
  B.Property("ComponentHints", TypeInfo(Boolean), &TKVXComponentPalette::GetComponentHints,
             &TKVXComponentPalette::SetComponentHints)
      .Default(1);
  B.Property("OnComponentHint", TypeInfo(TKVXCompPaletteOnComponentHint),
             &TKVXComponentPalette::GetOnComponentHint, &TKVXComponentPalette::SetOnComponentHint);
  B.Property("OnGetDropItemCaption", TypeInfo(TKVXCompPaletteOnGetDropItemCaption),
             &TKVXComponentPalette::GetOnGetDropItemCaption,
             &TKVXComponentPalette::SetOnGetDropItemCaption);
  PublishControlProperties(
      B, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
          "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
          "OnMouseUp", "OnMouseWheelDown", "OnMouseWheelUp", "OnStartDrag"});
}

// [SECTION] Items ---------------------------------------------------------------------------------

TKVXCompPalettePageItem::TKVXCompPalettePageItem(TKVXCompPalettePage* APage, TComponentClass AClass,
                                                 Integer AImageIndex)
    : FPage(APage), FClass(AClass), FImageIndex(AImageIndex) {}

void TKVXCompPalettePageItem::Destroy() {
  if (FPage) {
    auto& L = FPage->FItems;
    // The item takes itself out of its page; the loop in the page's Destroy ends because of this.
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    TKVXComponentPalette* P = FPage->GetPalette();
    // The selection is dropped as well, so GetSelectedClass cannot read a freed item.
    if (P && P->FSelectedItem == this) P->FSelectedItem = nullptr;
    // The strip must never point at a freed item, even before the next layout.
    if (P) {
      auto& B = P->FButtons;
      auto Gone = std::remove_if(B.begin(), B.end(), [this](const TKVXCompPaletteBtnInfo& I) {
        return I.PageItem == this;
      });
      if (Gone != B.end()) {
        B.erase(Gone, B.end());
        --P->FComponentButtonCount;
        if (P->FHotButton >= static_cast<Integer>(B.size())) P->FHotButton = -1;
      }
    }
  }
  inherited::Destroy();
}

String TKVXCompPalettePageItem::GetCaption() const {
  String N = FClass ? FClass->ClassName() : String();
  // A leading T goes, in either case, provided something follows it: TButton gives Button, while a
  // class named just T keeps its name.
  if (N.size() >= 2 && (N[0] == 'T' || N[0] == 't')) return N.substr(1);
  return N;
}

// [SECTION] Pages ---------------------------------------------------------------------------------

TKVXCompPalettePage::TKVXCompPalettePage(TKVXComponentPalette* APalette, const String& AName,
                                         Integer AIndex)
    : FPalette(APalette), FName(AName) {
  auto& L = APalette->FPages;
  // An index below 0 or above the number of pages appends, so RegisterComponent passes -1 for a
  // page at the end. With three pages, 0 puts the new one in front and 3 puts it last.
  if (AIndex < 0 || AIndex > static_cast<Integer>(L.size()))
    L.push_back(this);
  else
    L.insert(L.begin() + AIndex, this);
  // The first page becomes active before RebuildTabs runs, so the tabs are built with an active
  // page in place.
  if (!APalette->FActivePage) APalette->FActivePage = this;
  APalette->RebuildTabs();
}

void TKVXCompPalettePage::Destroy() {
  // The page leaves the palette first, so the palette settles on another active page before any
  // item is freed. FPalette stays set, because the items still reach through it to clear the
  // selection and the button strip.
  if (FPalette) FPalette->RemovePage(this);
  while (!FItems.empty()) FItems.back()->Free();
  inherited::Destroy();
}

TKVXCompPalettePageItem* TKVXCompPalettePage::GetItems(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return FItems[static_cast<size_t>(AIndex)];
}

Integer TKVXCompPalettePage::IndexOf(const TKVXCompPalettePageItem* AItem) const {
  auto It = std::find(FItems.begin(), FItems.end(), AItem);
  return It == FItems.end() ? -1 : static_cast<Integer>(It - FItems.begin());
}

// [SECTION] Palette: life -------------------------------------------------------------------------

const char* TKVXComponentPalette::DefaultStandardPage() { return "Standard"; }

TKVXComponentPalette::TKVXComponentPalette(TComponent* AOwner) : TCustomTabControl(AOwner) {
  // The palette holds no child controls.
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
  FHint = TPaletteHint::Create(this);
  FImageChangeLink = TChangeLink::Create();
  FImageChangeLink->SetOnChange(TNotifyEvent::Bind<&TKVXComponentPalette::ImageListChange>(this));
  SetHeight(65);
  // Going through the setter also creates the page, so a new palette starts with one empty page,
  // which is the active one.
  SetStandardPage(DefaultStandardPage());
}

void TKVXComponentPalette::Destroy() {
  // The order matters: the provider is left while the palette is whole, the pages go while their
  // items can still update the button strip, and the images are let go before the change link that
  // SetImages hands to SwitchImageList.
  SetServiceProvider(nullptr);
  while (!FPages.empty()) FPages.back()->Free();
  SetImages(nullptr);
  if (FHint) FHint->CancelHint();
  FreeAndNil(FHint);
  FreeAndNil(FImageChangeLink);
  FreeAndNil(FArrowGlyph);
  FreeAndNil(FDropDownGlyph);
  FreeAndNil(FDropList);
  inherited::Destroy();
}

void TKVXComponentPalette::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  // The setters are used instead of clearing the fields, so that the links made along with the
  // pointer are undone too.
  if (AComponent == FServiceProvider) SetServiceProvider(nullptr);
  if (AComponent == FImages) SetImages(nullptr);
}

void TKVXComponentPalette::CreateWnd() {
  inherited::CreateWnd();
  // Pages can exist before there is a window, the standard page from the constructor on, so the
  // tabs are built again once the window is there. The same holds when the window is recreated.
  RebuildTabs();
}

void TKVXComponentPalette::WMSize(TWMSize& Message) {
  inherited::WMSize(Message);
  // The layout depends on the new size, so it runs after the base class has handled the message.
  LayoutButtons();
}

// [SECTION] Palette: classes and pages ------------------------------------------------------------

void TKVXComponentPalette::RegisterComponent(const String& APageName, TComponentClass AClass,
                                             Integer AImageIndex) {
  Assert(AClass != nullptr, "Component class is not assigned.");
  // FindItem looks through every page, so a class can stand in the palette once: registering it
  // again under another page name throws as well.
  if (FindItem(AClass))
    throw EKVXComponentPalette::CreateFmt("Component class %s already registered.",
                                          {AClass->ClassName()});
  // Streaming must be able to create what the palette offers: a class the registry refuses
  // (another class of the same name) is refused here too, before the palette changes.
  RegisterClass(AClass);
  TKVXCompPalettePage* Page = FindPage(APageName);
  // FindPage ignores case, so a name that differs in case alone joins the existing page.
  if (!Page) Page = TKVXCompPalettePage::Create(this, APageName, -1);
  // The item's constructor stores the page but does not enter the item in its list, so that is
  // done here; the item's Destroy does take it out.
  Page->FItems.push_back(TKVXCompPalettePageItem::Create(Page, AClass, AImageIndex));
  LayoutButtons();
}

void TKVXComponentPalette::RegisterComponent(TComponentClass AClass, Integer AImageIndex) {
  RegisterComponent(FStandardPage, AClass, AImageIndex);
}

void TKVXComponentPalette::UnregisterComponent(TComponentClass AClass) {
  if (TKVXCompPalettePageItem* Item = FindItem(AClass)) {
    // Read before the item is freed, since the page is still needed afterwards.
    TKVXCompPalettePage* Page = Item->GetPage();
    Item->Free();
    // An emptied page goes too, except the standard one. The comparison is exact, which works
    // because SetStandardPage copies the new spelling into a page it finds in another case.
    if (Page->Count() == 0 && Page->GetName() != FStandardPage) Page->Free();
  }
  LayoutButtons();
}

TKVXCompPalettePageItem* TKVXComponentPalette::FindItem(TComponentClass AClass) const {
  if (!AClass) return nullptr;
  for (TKVXCompPalettePage* P : FPages)
    for (TKVXCompPalettePageItem* I : P->FItems)
      if (I->GetClass_() == AClass) return I;
  return nullptr;
}

TKVXCompPalettePage* TKVXComponentPalette::GetPages(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= PageCount())
    throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return FPages[static_cast<size_t>(AIndex)];
}

TKVXCompPalettePage* TKVXComponentPalette::FindPage(const String& AName) const {
  for (TKVXCompPalettePage* P : FPages)
    if (SameText(P->GetName(), AName)) return P;
  return nullptr;
}

void TKVXComponentPalette::RemovePage(TKVXCompPalettePage* APage) {
  auto It = std::find(FPages.begin(), FPages.end(), APage);
  if (It == FPages.end()) return;
  // Only the entry in the list goes here; freeing the page is left to the caller, which is the
  // page's own Destroy.
  FPages.erase(It);
  // The first remaining page takes over, or none when the last one has left.
  if (FActivePage == APage) FActivePage = FPages.empty() ? nullptr : FPages.front();
  RebuildTabs();
}

void TKVXComponentPalette::SetActivePage(TKVXCompPalettePage* AValue) {
  if (AValue == FActivePage) return;
  Assert(!AValue || AValue->GetPalette() == this, "Can't activate page from another palette.");
  // While there are pages, one of them is active: null is turned into the first page. This comes
  // after the comparison above, so the tabs are rebuilt even if that page was active already.
  if (!AValue && !FPages.empty()) AValue = FPages.front();
  FActivePage = AValue;
  RebuildTabs();
}

void TKVXComponentPalette::SetSelectedItem(TKVXCompPalettePageItem* AValue) {
  if (AValue == FSelectedItem) return;
  // The item's page is brought up first, so the selection lies on the active page when the buttons
  // are laid out. Passing null clears the selection and leaves the page as it is.
  if (AValue) SetActivePage(AValue->GetPage());
  FSelectedItem = AValue;
  LayoutButtons();
}

TComponentClass TKVXComponentPalette::GetSelectedClass() const {
  return FSelectedItem ? FSelectedItem->GetClass_() : nullptr;
}

// [SECTION] Palette: properties -------------------------------------------------------------------

void TKVXComponentPalette::SetStandardPage(const String& AValue) {
  if (AValue == FStandardPage) return;
  // The old standard page goes only if it is empty; with items it stays as an ordinary page.
  // Changing from Standard to Basic with nothing registered frees Standard and creates Basic at
  // index 0, as the first tab.
  if (TKVXCompPalettePage* Old = FindPage(FStandardPage); Old && Old->Count() == 0) Old->Free();
  FStandardPage = AValue;
  if (!AValue.empty()) {
    // A page that already has this name, in whatever case, takes the new spelling and stays at its
    // position.
    if (TKVXCompPalettePage* P = FindPage(AValue))
      P->FName = AValue;
    else
      TKVXCompPalettePage::Create(this, AValue, 0);
  }
  RebuildTabs();
}

bool TKVXComponentPalette::IsStandardPageStored() const {
  // The constructor already sets the default name, so leaving it out of the stream loses nothing.
  return FStandardPage != DefaultStandardPage();
}

void TKVXComponentPalette::SetImages(TCustomImageList* AValue) {
  if (!SwitchImageList(this, FImageChangeLink, FImages, AValue)) return;
  if (HandleAllocated()) Invalidate();
}

void TKVXComponentPalette::ImageListChange(TObject*) {
  // Without a window there is nothing to repaint yet.
  if (HandleAllocated()) Invalidate();
}

void TKVXComponentPalette::SetServiceProvider(TKVXServiceProvider* AValue) {
  if (AValue == FServiceProvider) return;
  if (FServiceProvider) {
    // Both calls go through the old provider, so they come before the field changes. Membership
    // and free notification are separate links: both are undone here and both are made again for
    // the new provider.
    FServiceProvider->GetMembers()->UnregisterMember(this);
    FServiceProvider->RemoveFreeNotification(this);
  }
  FServiceProvider = AValue;
  if (FServiceProvider) {
    FServiceProvider->GetMembers()->RegisterMember(this);
    FServiceProvider->FreeNotification(this);
  }
}

void TKVXComponentPalette::SetComponentHints(bool AValue) {
  if (AValue == FComponentHints) return;
  FComponentHints = AValue;
  // A hint turned on again shows for the button under the mouse, not only for the next one.
  FLastHintButton = -1;
  UpdateComponentHint();
}

void TKVXComponentPalette::DoComponentHint(TKVXCompPalettePageItem* AItem, String& AHint) {
  // The handler may change AHint in place; without a handler the text stays as the caller passed
  // it.
  if (FOnComponentHint) FOnComponentHint(this, AItem, AHint);
}
