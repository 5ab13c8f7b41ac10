// The palette under the mouse: hot-tracking, picking classes on button down, the user's tab
// changes and the overflow list.

#include "PaletteTestSupport.h"

#include "stdctrls/Bevel.h"

namespace palette_test {
namespace {

// Marks the caption of one class in the drop-down list.
struct TCaptionHook {
  void Hook(TObject*, TKVXCompPalettePageItem* AItem, String& ACaption) {
    if (AItem->GetClass_() == TActionList::StaticClass()) ACaption += "!";
  }
};

TEST_F(PaletteTest, TracksTheButtonUnderTheMouse) {
  RegisterThirteen();
  SetStripRoom(300);  // ten component buttons and the drop-down button (index 11)
  const TRect D = Display();
  struct TCase {
    const char* Where;
    POINT At;
    Integer Hot;
  };
  const TCase Cases[] = {
      {"arrow", POINT{D.left + 3, D.top + 3}, 0},
      {"arrow's last pixel", POINT{D.left + 30, D.top + 30}, 0},
      {"gap after the arrow", POINT{D.left + 35, D.top + 10}, -1},
      {"first component button", POINT{D.left + 43, D.top + 10}, 1},
      {"between buttons 1 and 2", POINT{D.left + 71, D.top + 10}, 2},
      {"last component button", POINT{D.left + 43 + 279, D.top + 30}, 10},
      {"drop-down button", POINT{D.left + 43 + 285, D.top + 20}, 11},
      {"below the strip", POINT{D.left + 50, D.top + 31}, -1},
      {"over the tabs", POINT{D.left + 10, D.top - 5}, -1},
  };
  for (const TCase& C : Cases) {
    TestMouseMove(PaletteWnd(), C.At);
    EXPECT_EQ(Palette->GetHotButton(), C.Hot) << C.Where;
  }
  TestMouseMove(PaletteWnd(), CenterOf(3));
  EXPECT_EQ(Palette->GetHotButton(), 3);
  // Leaving the palette leaves no button hot.
  TestMouseMove(Form->GetHandle(), POINT{300, 200});
  EXPECT_EQ(Palette->GetHotButton(), -1);
}

TEST_F(PaletteTest, PicksOnButtonDownAndTheArrowClearsThePick) {
  RegisterThirteen();
  EXPECT_EQ(DownButton(), 0);  // nothing chosen: the arrow is down
  struct TStep {
    const char* What;
    Integer Button;
    const char* Class;  // chosen afterwards, "" for none
  };
  const TStep Steps[] = {{"a class", 4, "TButton"},      {"the same class again", 4, "TButton"},
                         {"another class", 1, "TLabel"}, {"the arrow", 0, ""},
                         {"the arrow again", 0, ""},     {"the last class", 13, "TPageControl"}};
  for (const TStep& S : Steps) {
    TestMouseDown(PaletteWnd(), CenterOf(S.Button));
    // The pick happens on the press, before the release.
    TComponentClass C = Palette->GetSelectedClass();
    EXPECT_EQ(C ? C->ClassName() : String(), S.Class) << S.What;
    EXPECT_EQ(DownButton(), S.Button) << S.What;
    TestMouseUp(PaletteWnd(), CenterOf(S.Button));
    C = Palette->GetSelectedClass();
    EXPECT_EQ(C ? C->ClassName() : String(), S.Class) << S.What;
  }
  // The right button and a disabled palette pick nothing.
  TestMouseDown(PaletteWnd(), CenterOf(2), wmbRight);
  TestMouseUp(PaletteWnd(), CenterOf(2), wmbRight);
  EXPECT_EQ(Palette->GetSelectedClass(), TPageControl::StaticClass());
  Palette->SetEnabled(false);
  Press(2);
  EXPECT_EQ(Palette->GetSelectedClass(), TPageControl::StaticClass());
  // What the IDE manager does after an insertion returns the palette to its arrow.
  Palette->SetSelectedItem(nullptr);
  EXPECT_EQ(Palette->GetSelectedClass(), nullptr);
  EXPECT_EQ(DownButton(), 0);
}

TEST_F(PaletteTest, AUsersTabChangeLeavesNoClassChosen) {
  RegisterThirteen();
  Palette->RegisterComponent("Extra", TBevel::StaticClass(), -1);
  ControlPump();
  Press(4);
  ASSERT_EQ(Palette->GetSelectedClass(), TButton::StaticClass());
  const TRect Tab = Palette->TabRect(1);
  TestClick(PaletteWnd(), POINT{(Tab.left + Tab.right) / 2, (Tab.top + Tab.bottom) / 2});
  EXPECT_EQ(Palette->GetActivePage(), Palette->GetPages(1));
  EXPECT_EQ(Palette->GetSelectedClass(), nullptr);
  EXPECT_EQ(DownButton(), 0);
  ASSERT_EQ(Palette->GetButtons().size(), 2u);
  EXPECT_EQ(Palette->GetButtons()[1].PageItem->GetClass_(), TBevel::StaticClass());
}

TEST_F(PaletteTest, TheDropDownButtonListsTheClassesThatDidNotFit) {
  RegisterThirteen();
  TCaptionHook Hook;
  Palette->SetOnGetDropItemCaption(
      TKVXCompPaletteOnGetDropItemCaption::Bind<&TCaptionHook::Hook>(&Hook));
  SetStripRoom(300);  // buttons for the first ten classes
  Press(4);
  ASSERT_EQ(Palette->GetSelectedClass(), TButton::StaticClass());
  const Integer Drop = static_cast<Integer>(Palette->GetButtons().size()) - 1;
  ASSERT_EQ(Palette->GetButtons()[static_cast<size_t>(Drop)].Kind, pbkDropDown);

  std::vector<String> Captions;
  TComponentClass DuringMenu = nullptr;
  TestScreen().PushStep([&] {
    TPopupMenu* M = Palette->GetDropList();
    ASSERT_NE(M, nullptr);
    for (Integer I = 0; I < M->GetItems()->GetCount(); ++I)
      Captions.push_back(M->GetItems()->GetItems(I)->GetCaption());
    DuringMenu = Palette->GetSelectedClass();
    RECT R{};
    ASSERT_TRUE(GetMenuItemRect(nullptr, M->GetItems()->GetHandle(), 0, &R));
    // The entries show their pictures and captions as the strip would.
    HWND Popup = WindowFromPoint(POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
    ASSERT_NE(Popup, nullptr);
    TWinPicture Shot = TestScreen().Capture(Popup);
    TestScreen().SaveArtifact(Shot, "ide/look-palette-droplist.png");
    TestScreen().MoveMouse(POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
    TestScreen().PressButton(wmbLeft);
    TestScreen().ReleaseButton(wmbLeft);
  });
  TestMouseDown(PaletteWnd(), CenterOf(Drop));
  TestMouseUp(PaletteWnd(), CenterOf(Drop));
  EXPECT_EQ(TestScreen().PendingSteps(), 0u);
  EXPECT_EQ(Captions, (std::vector<String>{"Panel", "ActionList!", "PageControl"}));
  // Opening the list keeps the chosen class; picking from it chooses, with no button down.
  EXPECT_EQ(DuringMenu, TButton::StaticClass());
  EXPECT_EQ(Palette->GetSelectedClass(), TPanel::StaticClass());
  EXPECT_EQ(Palette->GetActivePage(), Palette->GetPages(0));
  EXPECT_EQ(DownButton(), -1);
}

TEST_F(PaletteTest, TabsThatDoNotFitScrollToThePageOfTheChosenClass) {
  Palette->SetAlign(alNone);
  Palette->SetWidth(200);
  const std::vector<TComponentClass> Classes = ThirteenClasses();
  for (Integer I = 0; I < 8; ++I)
    Palette->RegisterComponent("Page" + std::to_string(I + 1), Classes[static_cast<size_t>(I)], -1);
  ControlPump();
  ASSERT_EQ(Palette->PageCount(), 9);  // Standard and eight more
  const TRect Hidden = Palette->TabRect(8);
  EXPECT_TRUE(IsRectEmpty(&Hidden));
  Palette->SetSelectedItem(Palette->FindItem(Classes[7]));
  ControlPump();
  EXPECT_EQ(Palette->GetTabIndex(), 8);
  const TRect Last = Palette->TabRect(8);
  EXPECT_FALSE(IsRectEmpty(&Last));
  EXPECT_LE(Last.right, Palette->GetClientWidth());
  const TRect First = Palette->TabRect(0);
  EXPECT_TRUE(IsRectEmpty(&First));
  EXPECT_EQ(DownButton(), 1);
  // A click on a tab still visible changes the page as the user asked.
  const TRect Before = Palette->TabRect(7);
  ASSERT_FALSE(IsRectEmpty(&Before));
  TestClick(PaletteWnd(),
            POINT{(Before.left + Before.right) / 2, (Before.top + Before.bottom) / 2});
  EXPECT_EQ(Palette->GetActivePage(), Palette->GetPages(7));
  EXPECT_EQ(Palette->GetSelectedClass(), nullptr);
}

}  // namespace
}  // namespace palette_test
