// Radio buttons: one checked button per parent, the arrows among a parent's radio buttons, Tab
// entering a group at its checked button, accelerators, OnClick only for the button that becomes
// checked, and design state.

#include "ButtonTestSupport.h"

#include <gtest/gtest.h>

namespace buttons_test {
namespace {

class RadioButtonTest : public ButtonFormTest {
 protected:
  void SetUp() override {
    ButtonFormTest::SetUp();
    Edit = TFocusBox::Create(Form);
    Edit->SetName("Edit");
    Edit->SetParent(Form);
    R1 = Add<TRadioButton>("R1", 20, 40);
    R2 = Add<TRadioButton>("R2", 20, 60);
    R3 = Add<TRadioButton>("R3", 20, 80);
    Group = Add<TGroupBox>("Group", 200, 20);
    G1 = Add<TRadioButton>("G1", 10, 20, Group);
    G2 = Add<TRadioButton>("G2", 10, 40, Group);
    Done = Add<TButton>("Done", 20, 200);
    ControlPump();
  }
  // The checked state of R1 R2 R3 G1 G2, e.g. "01010".
  String Checks() const {
    String S;
    for (TRadioButton* R : {R1, R2, R3, G1, G2}) S += R->GetChecked() ? "1" : "0";
    return S;
  }
  TFocusBox* Edit = nullptr;
  TRadioButton* R1 = nullptr;
  TRadioButton* R2 = nullptr;
  TRadioButton* R3 = nullptr;
  TGroupBox* Group = nullptr;
  TRadioButton* G1 = nullptr;
  TRadioButton* G2 = nullptr;
  TButton* Done = nullptr;
};

TEST_F(RadioButtonTest, CheckingOneUnchecksTheOthersOfItsParentOnly) {
  G1->SetChecked(true);
  R1->SetChecked(true);
  EXPECT_EQ(Checks(), "10010");
  ControlClick(R2, POINT{5, 8});
  EXPECT_EQ(Checks(), "01010");
  // OnClick for each button that became checked, none for those that were unchecked or for a
  // click on the checked one.
  ControlClick(R2, POINT{5, 8});
  EXPECT_EQ(Log.Take(), "click(G1) click(R1) click(R2)");
  R2->SetChecked(false);
  EXPECT_EQ(Checks(), "00010");
  EXPECT_EQ(Log.Take(), "");
  // Only the checked button is a tab stop.
  R3->SetChecked(true);
  EXPECT_FALSE(R1->GetTabStop());
  EXPECT_FALSE(R2->GetTabStop());
  EXPECT_TRUE(R3->GetTabStop());
  // Defaults: 113 x 17, no tab stop while unchecked.
  auto* Fresh = TRadioButton::Create(Form);
  EXPECT_EQ(Fresh->GetWidth(), 113);
  EXPECT_EQ(Fresh->GetHeight(), 17);
  EXPECT_FALSE(Fresh->GetTabStop());
}

struct TArrowCase {
  const char* Name;
  const char* Start;
  BYTE Key;
  const char* Focus;
  const char* Checks;
};

class RadioArrowTest : public RadioButtonTest, public ::testing::WithParamInterface<TArrowCase> {};

TEST_P(RadioArrowTest, ArrowsMoveToTheNeighbourAndCheckIt) {
  const TArrowCase& C = GetParam();
  auto* Start = dynamic_cast<TRadioButton*>(Form->FindComponent(C.Start));
  ASSERT_NE(Start, nullptr);
  Start->SetChecked(true);
  Start->SetFocus();
  Log.Take();
  ControlKey(C.Key);
  auto* Focused = dynamic_cast<TComponent*>(Form->GetActiveControl());
  ASSERT_NE(Focused, nullptr) << C.Name;
  EXPECT_EQ(Focused->GetName(), C.Focus) << C.Name;
  EXPECT_EQ(Checks(), C.Checks) << C.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RadioArrowTest,
    ::testing::Values(TArrowCase{"DownMovesOn", "R1", VK_DOWN, "R2", "01000"},
                      TArrowCase{"RightMovesOn", "R2", VK_RIGHT, "R3", "00100"},
                      TArrowCase{"DownWrapsToTheFirst", "R3", VK_DOWN, "R1", "10000"},
                      TArrowCase{"UpWrapsToTheLast", "R1", VK_UP, "R3", "00100"},
                      TArrowCase{"LeftMovesBack", "R2", VK_LEFT, "R1", "10000"},
                      TArrowCase{"TheGroupsButtonsAreTheirOwn", "G1", VK_DOWN, "G2", "00001"}),
    [](const auto& AInfo) { return String(AInfo.param.Name); });

TEST_F(RadioButtonTest, ArrowsSkipDisabledButtons) {
  R1->SetChecked(true);
  R2->SetEnabled(false);
  R1->SetFocus();
  ControlKey(VK_DOWN);
  EXPECT_TRUE(R3->Focused());
  EXPECT_EQ(Checks(), "00100");
}

TEST_F(RadioButtonTest, TabEntersTheGroupAtItsCheckedButton) {
  R2->SetChecked(true);
  Edit->SetFocus();
  ControlKey(VK_TAB);
  EXPECT_TRUE(R2->Focused());
  ControlKey(VK_TAB);
  EXPECT_TRUE(Done->Focused());
}

TEST_F(RadioButtonTest, TheAcceleratorFocusesAndChecks) {
  R3->SetCaption("Th&ird");
  Done->SetFocus();
  ControlKey('I', {VK_MENU});
  EXPECT_TRUE(R3->Focused());
  EXPECT_EQ(Checks(), "00100");
  EXPECT_EQ(Log.Take(), "click(R3)");
  // Space checks the focused button too.
  R1->SetFocus();
  ControlKey(VK_SPACE);
  EXPECT_EQ(Checks(), "10000");
}

TEST_F(RadioButtonTest, InDesignStateARadioButtonIgnoresMouseAndKeys) {
  R1->SetChecked(true);
  R1->SetFocus();
  Log.Take();
  DesignWithGreedyHook();
  ControlClick(R2, POINT{5, 8});
  ControlKey(VK_DOWN);
  ControlKey(VK_SPACE);
  EXPECT_EQ(Checks(), "10000");
  EXPECT_EQ(Log.Take(), "");
}

}  // namespace
}  // namespace buttons_test
