// The hints of the palette's component buttons: when they come, where, what they say, and what
// ends them.

#include "PaletteTestSupport.h"

#include "stdctrls/Bevel.h"

namespace palette_test {
namespace {

class PaletteHintTest : public PaletteTest {
 protected:
  THintWindow* HintWindow() { return Palette->GetHint()->GetHintWindow(); }
  bool Showing() { return HintWindow() && HintWindow()->IsHintShowing(); }
  // Where the hint of a button should stand: 2 pixels below its bottom-left corner.
  POINT HintPlace(Integer AButton) {
    const TRect& R = Palette->GetButtons()[static_cast<size_t>(AButton)].Bounds;
    return TestToScreen(PaletteWnd(), POINT{R.left, R.bottom + 2});
  }
  POINT WindowOrigin() {
    RECT R{};
    GetWindowRect(HintWindow()->GetHandle(), &R);
    return POINT{R.left, R.top};
  }
  void ShowHintOf(Integer AButton) {
    TestMouseMove(PaletteWnd(), CenterOf(AButton));
    TestAdvance(static_cast<DWORD>(Application->GetHintPause()));
  }
};

// A descendant's say in the hint text.
struct THintHook {
  void Hook(TObject*, TKVXCompPalettePageItem* AItem, String& AHint) {
    if (AItem->GetClass_() == TMemo::StaticClass()) AHint = "Multi-line text";
  }
};

TEST_F(PaletteHintTest, ShowsAfterTheHintPauseBelowTheButton) {
  RegisterThirteen();
  TestMouseMove(PaletteWnd(), CenterOf(4));
  TestAdvance(static_cast<DWORD>(Application->GetHintPause()) - 1);
  EXPECT_FALSE(Palette->GetHint()->GetActive());
  EXPECT_FALSE(Showing());
  TestAdvance(1);
  ASSERT_TRUE(Palette->GetHint()->GetActive());
  ASSERT_TRUE(Showing());
  EXPECT_EQ(Palette->GetHint()->GetText(), "Button");
  EXPECT_EQ(WindowOrigin(), HintPlace(4));
  EXPECT_EQ(HintWindow()->GetColor(), Application->GetHintColor());
  TestScreen().SaveArtifact(TestScreen().Capture(HintWindow()->GetHandle()),
                            "ide/look-palette-hint.png");

  // Moving on to another component button moves the hint at once.
  TestMouseMove(PaletteWnd(), CenterOf(5));
  ASSERT_TRUE(Showing());
  EXPECT_EQ(Palette->GetHint()->GetText(), "CheckBox");
  EXPECT_EQ(WindowOrigin(), HintPlace(5));
  // The arrow button has no hint; nor does the gap.
  TestMouseMove(PaletteWnd(), CenterOf(0));
  EXPECT_FALSE(Showing());
  // It goes by itself after the hide pause.
  ShowHintOf(2);
  ASSERT_TRUE(Showing());
  TestAdvance(static_cast<DWORD>(Application->GetHintHidePause()));
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(Palette->GetHint()->GetActive());
}

TEST_F(PaletteHintTest, GoesWhenTheUserTypesOrClicks) {
  RegisterThirteen();
  struct TCase {
    const char* What;
    std::function<void()> Do;
  };
  const TCase Cases[] = {
      {"a key", [] { TestKey('A'); }},
      {"the left button", [this] { TestMouseDown(PaletteWnd(), CenterOf(6)); }},
      {"the right button elsewhere",
       [this] {
         TestMouseDown(Form->GetHandle(), POINT{300, 150}, wmbRight);
       }},
  };
  for (const TCase& C : Cases) {
    ShowHintOf(6);
    ASSERT_TRUE(Showing()) << C.What;
    C.Do();
    EXPECT_FALSE(Showing()) << C.What;
    EXPECT_FALSE(Palette->GetHint()->GetActive()) << C.What;
    TestScreen().ReleaseButton(wmbLeft);
    TestScreen().ReleaseButton(wmbRight);
    ControlPump();
    TestMouseMove(Form->GetHandle(), POINT{300, 200});
  }
}

TEST_F(PaletteHintTest, FollowsComponentHintsAndTheHintEvent) {
  RegisterThirteen();
  THintHook Hook;
  Palette->SetOnComponentHint(TKVXCompPaletteOnComponentHint::Bind<&THintHook::Hook>(&Hook));
  ShowHintOf(3);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(Palette->GetHint()->GetText(), "Multi-line text");
  // Switching hints off hides the hint at once; on again, it comes back after the pause.
  Palette->SetComponentHints(false);
  EXPECT_FALSE(Showing());
  TestAdvance(static_cast<DWORD>(Application->GetHintPause()));
  EXPECT_FALSE(Showing());
  Palette->SetComponentHints(true);
  TestAdvance(static_cast<DWORD>(Application->GetHintPause()));
  EXPECT_TRUE(Showing());
  // A palette freed while its hint shows takes the hint, its timer and its hook with it.
  Palette->Free();
  Palette = nullptr;
  TestAdvance(static_cast<DWORD>(Application->GetHintHidePause()));
  TestKey('A');
}

TEST_F(PaletteHintTest, FollowsTheStripWhenItIsLaidOutAgain) {
  RegisterThirteen();
  Palette->RegisterComponent("Additional", TBevel::StaticClass(), -1);
  ShowHintOf(1);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(Palette->GetHint()->GetText(), "Label");
  // Another page comes up under the resting mouse: its button there gets the hint.
  Palette->SetSelectedItem(Palette->FindItem(TBevel::StaticClass()));
  ControlPump();
  ASSERT_TRUE(Showing());
  EXPECT_EQ(Palette->GetHint()->GetText(), "Bevel");
  // The page's only button is under the mouse no more once the strip changes below it.
  Palette->SetActivePage(Palette->GetPages(0));
  Palette->UnregisterComponent(TLabel::StaticClass());
  ControlPump();
  EXPECT_EQ(Palette->GetHint()->GetText(), "Edit");
}

}  // namespace
}  // namespace palette_test
