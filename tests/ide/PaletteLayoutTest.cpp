// The palette's pages and classes, its published defaults, and where the strip's buttons go.

#include "PaletteTestSupport.h"

#include "rtl/TypInfo.h"
#include "stdctrls/Bevel.h"

namespace palette_test {
namespace {

// Page names in tab order, with the tabs the control shows: "Standard|Extra".
String PageNames(TKVXComponentPalette* P) {
  // The separator goes before each name but the first, so two pages give "Standard|Extra" and a
  // palette without pages gives an empty string.
  String S;
  for (Integer I = 0; I < P->PageCount(); ++I) S += (I ? "|" : "") + P->GetPages(I)->GetName();
  return S;
}
// Reads the tab control's own list instead of the pages. Tests compare both strings with the same
// literal, so tabs that fall out of step with the pages show up.
String TabNames(TKVXComponentPalette* P) {
  String S;
  for (Integer I = 0; I < P->GetTabs()->GetCount(); ++I) S += (I ? "|" : "") + P->GetTabs()->Get(I);
  return S;
}

TEST_F(PaletteTest, PublishesItsPropertiesWithTheirDefaults) {
  // No owner and no parent: the defaults are those of the bare constructor, and the test has to
  // free the palette itself.
  TKVXComponentPalette* Fresh = TKVXComponentPalette::Create(nullptr);
  EXPECT_EQ(Fresh->GetHeight(), 65);
  EXPECT_EQ(Fresh->GetStandardPage(), "Standard");
  EXPECT_FALSE(Fresh->IsStandardPageStored());
  EXPECT_TRUE(Fresh->GetComponentHints());
  EXPECT_EQ(PageNames(Fresh), "Standard");
  EXPECT_EQ(Fresh->GetActivePage(), Fresh->GetPages(0));
  EXPECT_EQ(Fresh->GetSelectedClass(), nullptr);
  // This proves only that each name is published; the values are not looked at here.
  for (const char* Name :
       {"StandardPage", "Images", "ServiceProvider", "ComponentHints", "OnComponentHint",
        "OnGetDropItemCaption", "Height", "TabHeight", "Align", "Font", "OnMouseDown", "PopupMenu"})
    EXPECT_NE(GetPropInfo(Fresh, Name), nullptr) << Name;
  // The stored flag follows the name: false while it is the default "Standard", true once it is
  // "Basics".
  Fresh->SetStandardPage("Basics");
  EXPECT_TRUE(Fresh->IsStandardPageStored());
  Fresh->Free();
}

TEST_F(PaletteTest, RegistersClassesOnPagesFoundByNameInAnyCase) {
  // The lower-case "standard" has to land on the page that exists already, and that page keeps its
  // own spelling. The overload without a page name uses the standard page, so that page ends with
  // two classes, TButton and TEdit.
  Palette->RegisterComponent("standard", TButton::StaticClass(), 3);
  Palette->RegisterComponent("Extra", TPanel::StaticClass(), 10);
  Palette->RegisterComponent(TEdit::StaticClass(), 1);
  ControlPump();
  EXPECT_EQ(PageNames(Palette), "Standard|Extra");
  EXPECT_EQ(TabNames(Palette), "Standard|Extra");
  EXPECT_EQ(Palette->GetPages(0)->Count(), 2);
  TKVXCompPalettePageItem* Item = Palette->FindItem(TPanel::StaticClass());
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->GetPage(), Palette->GetPages(1));
  EXPECT_EQ(Item->GetImageIndex(), 10);
  // The caption is the class name without its leading T.
  EXPECT_EQ(Item->GetCaption(), "Panel");
  EXPECT_EQ(Palette->FindItem(TMemo::StaticClass()), nullptr);
  EXPECT_EQ(GetClass("TPanel"), TPanel::StaticClass());
}

TEST_F(PaletteTest, RefusesAClassRegisteredTwiceAndStaysAsItWas) {
  Palette->RegisterComponent(TButton::StaticClass(), 3);
  // One name is the page that already holds the class, the other a page that does not exist. The
  // refusal must come before anything changes: no page "Other" may be left behind, and the image
  // index must stay 3 instead of becoming 5.
  for (const char* Page : {"Standard", "Other"}) {
    try {
      Palette->RegisterComponent(Page, TButton::StaticClass(), 5);
      ADD_FAILURE() << "no exception on " << Page;
    } catch (const EKVXComponentPalette& E) {
      EXPECT_STREQ(E.what(), "Component class TButton already registered.");
    }
    EXPECT_EQ(PageNames(Palette), "Standard") << Page;
    EXPECT_EQ(Palette->GetPages(0)->Count(), 1);
    EXPECT_EQ(Palette->FindItem(TButton::StaticClass())->GetImageIndex(), 3);
  }
}

TEST_F(PaletteTest, UnregisteringRemovesEmptyPagesButTheStandardOne) {
  Palette->RegisterComponent(TButton::StaticClass(), 3);
  Palette->RegisterComponent("Extra", TPanel::StaticClass(), 10);
  // Choosing the panel also brings up its page, so the removal below takes away the chosen item
  // and the active page together. The palette must then fall back to the first page with nothing
  // chosen.
  Palette->SetSelectedItem(Palette->FindItem(TPanel::StaticClass()));
  Palette->UnregisterComponent(TPanel::StaticClass());
  EXPECT_EQ(PageNames(Palette), "Standard");
  EXPECT_EQ(Palette->GetActivePage(), Palette->GetPages(0));
  EXPECT_EQ(Palette->GetSelectedItem(), nullptr);
  // The standard page loses its last class here but stays, unlike "Extra" above.
  Palette->UnregisterComponent(TButton::StaticClass());
  Palette->UnregisterComponent(TMemo::StaticClass());  // never registered: nothing happens
  EXPECT_EQ(PageNames(Palette), "Standard");
  EXPECT_EQ(Palette->GetPages(0)->Count(), 0);
  // The class registry keeps what the palette registered.
  EXPECT_EQ(GetClass("TButton"), TButton::StaticClass());
  // Only the arrow button is left.
  ASSERT_EQ(Palette->GetButtons().size(), 1u);
}

TEST_F(PaletteTest, StandardPageAssignmentRenamesReusesOrCreatesPages) {
  struct TCase {
    const char* Name;
    bool StandardHasItem;  // the old standard page keeps a class
    const char* NewName;
    const char* Pages;
  };
  // An empty old standard page is renamed, or dropped when the new name finds another page or is
  // empty; a used one stays. A new page goes in first: "Basics|Standard|Extra". A page that is
  // found keeps its place but takes the new spelling, so "Extra" becomes "extra" at index 1.
  const TCase Cases[] = {
      {"new name, old page empty", false, "Basics", "Basics|Extra"},
      {"new name, old page used", true, "Basics", "Basics|Standard|Extra"},
      {"existing page in other case", false, "EXTRA", "EXTRA"},
      {"existing page, old page used", true, "extra", "Standard|extra"},
      {"empty name", false, "", "Extra"},
      {"same name", false, "Standard", "Standard|Extra"},
  };
  for (const TCase& C : Cases) {
    // Each case needs a palette of its own, because the assignment changes the pages for good.
    TKVXComponentPalette* P = TKVXComponentPalette::Create(Form);
    P->SetParent(Form);
    if (C.StandardHasItem) P->RegisterComponent(TButton::StaticClass(), 0);
    P->RegisterComponent("Extra", TPanel::StaticClass(), 0);
    P->SetStandardPage(C.NewName);
    EXPECT_EQ(PageNames(P), C.Pages) << C.Name;
    EXPECT_EQ(TabNames(P), C.Pages) << C.Name;
    EXPECT_EQ(P->GetStandardPage(), C.NewName) << C.Name;
    // "Extra" holds a class and so survives in every case, which means there is always a page to
    // be active.
    ASSERT_NE(P->GetActivePage(), nullptr) << C.Name;
    P->Free();
  }
}

TEST_F(PaletteTest, ActivePageAndSelectedItemFollowTheRules) {
  RegisterThirteen();
  Palette->RegisterComponent("Extra", TBevel::StaticClass(), -1);
  TKVXCompPalettePage* Extra = Palette->GetPages(1);
  // Choosing an item of another page shows that page.
  Palette->SetSelectedItem(Extra->GetItems(0));
  EXPECT_EQ(Palette->GetActivePage(), Extra);
  EXPECT_EQ(Palette->GetTabIndex(), 1);
  // Button 0 is the arrow, so the page's first class is button 1.
  EXPECT_EQ(DownButton(), 1);
  // Changing the page from code keeps the chosen class.
  Palette->SetActivePage(nullptr);
  // A null page stands for the first one.
  EXPECT_EQ(Palette->GetActivePage(), Palette->GetPages(0));
  EXPECT_EQ(Palette->GetTabIndex(), 0);
  EXPECT_EQ(Palette->GetSelectedItem(), Extra->GetItems(0));
  // The chosen class is on the other page, so none of its buttons can be down here; the arrow is
  // up too, because a class is still chosen.
  EXPECT_EQ(DownButton(), -1);

  TKVXComponentPalette* Other = TKVXComponentPalette::Create(nullptr);
  try {
    Palette->SetActivePage(Other->GetPages(0));
    ADD_FAILURE() << "a foreign page was activated";
  } catch (const EAssertionFailed& E) {
    // The text is searched for inside the message, so anything the assertion adds around it does
    // not matter.
    EXPECT_NE(String(E.what()).find("Can't activate page from another palette."), String::npos);
  }
  EXPECT_EQ(Palette->GetActivePage(), Palette->GetPages(0));
  Other->Free();
}

// Where the strip's buttons go for the room A that the component buttons have (13 classes).
TEST_F(PaletteTest, LaysOutTheStripForTheRoomItHas) {
  RegisterThirteen();
  struct TCase {
    Integer Room;
    Integer Buttons;  // component buttons
    bool DropDown;
  };
  // Thirteen buttons of 28 pixels need 364. With less room, 15 pixels are set aside for the
  // drop-down button before counting: 295 - 15 = 280 gives ten buttons, 294 - 15 = 279 only nine.
  // At 28 one button would fit by itself, but 13 pixels are left after the drop-down's share, so
  // none is shown.
  const TCase Cases[] = {{364, 13, false}, {400, 13, false}, {363, 12, true}, {300, 10, true},
                         {295, 10, true},  {294, 9, true},   {290, 9, true},  {28, 0, true},
                         {14, 0, true},    {0, 0, true}};
  for (const TCase& C : Cases) {
    SetStripRoom(C.Room);
    const TRect D = Display();
    // The component buttons start 43 pixels in: a margin of 3, the arrow's 28 and a gap of 12.
    ASSERT_EQ(D.right - (D.left + 43), C.Room) << "the test could not size the palette";
    const auto& B = Palette->GetButtons();
    // Fatal on mismatch, because the checks below index into the list.
    ASSERT_EQ(B.size(), static_cast<size_t>(1 + C.Buttons + (C.DropDown ? 1 : 0))) << C.Room;
    EXPECT_EQ(Palette->GetComponentButtonCount(), C.Buttons) << C.Room;
    EXPECT_EQ(B[0].Kind, pbkArrow);
    EXPECT_EQ(B[0].Bounds, (TRect{D.left + 3, D.top + 3, D.left + 31, D.top + 31})) << C.Room;
    const Integer X = D.left + 43;
    for (Integer I = 1; I <= C.Buttons; ++I) {
      EXPECT_EQ(B[I].Kind, pbkComponent);
      EXPECT_EQ(B[I].Bounds, (TRect{X + (I - 1) * 28, D.top + 3, X + I * 28, D.top + 31}))
          << C.Room << " button " << I;
      EXPECT_EQ(B[I].PageItem, Palette->GetActivePage()->GetItems(I - 1));
    }
    if (C.DropDown) {
      EXPECT_EQ(B.back().Kind, pbkDropDown);
      // The drop-down button follows the last component button directly and is not aligned to the
      // right edge. With room 300 it covers 280 to 292 from X, leaving 8 pixels free.
      const Integer L = X + C.Buttons * 28;
      EXPECT_EQ(B.back().Bounds, (TRect{L, D.top + 3, L + 12, D.top + 31})) << C.Room;
      EXPECT_EQ(B.back().PageItem, nullptr);
    }
  }
}

TEST_F(PaletteTest, AnEmptyPaletteShowsOnlyTheArrow) {
  // The only page is empty, so taking away the standard name removes it and leaves no page to
  // activate.
  Palette->SetStandardPage("");
  ControlPump();
  EXPECT_EQ(Palette->PageCount(), 0);
  EXPECT_EQ(Palette->GetActivePage(), nullptr);
  ASSERT_EQ(Palette->GetButtons().size(), 1u);
  EXPECT_EQ(Palette->GetButtons()[0].Kind, pbkArrow);
}

TEST_F(PaletteTest, JoinsAndLeavesItsProviderAndForgetsWhatIsFreed) {
  TKVXServiceProvider* Provider = TKVXServiceProvider::Create(nullptr);
  Palette->SetServiceProvider(Provider);
  EXPECT_TRUE(Provider->GetMembers()->IsMember(Palette));
  EXPECT_EQ(Provider->GetMembers()->FindFirst<TKVXComponentPalette>(), Palette);
  Palette->SetServiceProvider(nullptr);
  EXPECT_FALSE(Provider->GetMembers()->IsMember(Palette));
  Palette->SetServiceProvider(Provider);
  // The provider is freed while the palette is still joined to it; the palette must drop its
  // pointer and not keep a dead one.
  Provider->Free();
  EXPECT_EQ(Palette->GetServiceProvider(), nullptr);

  TImageList* Images = MakePaletteImages(nullptr);
  Palette->SetImages(Images);
  Images->Free();
  EXPECT_EQ(Palette->GetImages(), nullptr);
  ControlPump();  // paints without the list
}

}  // namespace
}  // namespace palette_test
