// Check boxes: the cycle of states by mouse, Space and accelerator, OnClick on every change of
// the state (by the user or by code, not while loading, not from the action), and design state.

#include "ButtonTestSupport.h"

#include <gtest/gtest.h>

namespace buttons_test {
namespace {

String StateName(TCheckBoxState AState) {
  return AState == cbChecked ? "C" : AState == cbGrayed ? "G" : "U";
}

struct TCycleCase {
  const char* Name;
  bool AllowGrayed;
  char Input;  // 'm' mouse click, 's' Space, 'a' Alt+accelerator
  // The state after each of four inputs.
  const char* States;
};

class CheckBoxCycleTest : public ButtonFormTest,
                          public ::testing::WithParamInterface<TCycleCase> {};

TEST_P(CheckBoxCycleTest, EachInputMovesToTheNextState) {
  const TCycleCase& C = GetParam();
  TCheckBox* Box = Add<TCheckBox>("Box", 20, 20);
  Box->SetCaption("&Box");
  Box->SetAllowGrayed(C.AllowGrayed);
  auto* Other = Add<TButton>("Other", 20, 60);
  Other->SetFocus();
  String States;
  for (int I = 0; I < 4; ++I) {
    if (C.Input == 'm') ControlClick(Box, POINT{5, 8});
    if (C.Input == 's') {
      Box->SetFocus();
      ControlKey(VK_SPACE);
    }
    if (C.Input == 'a') ControlKey('B', {VK_MENU});
    States += StateName(Box->GetState());
    TestScreen().AdvanceClock(1000);
  }
  EXPECT_EQ(States, C.States) << C.Name;
  // Every change fired OnClick, and the box took the focus.
  EXPECT_EQ(Log.Take(), "click(Box) click(Box) click(Box) click(Box)") << C.Name;
  EXPECT_TRUE(Box->Focused()) << C.Name;
}

INSTANTIATE_TEST_SUITE_P(Table, CheckBoxCycleTest,
                         ::testing::Values(TCycleCase{"Mouse", false, 'm', "CUCU"},
                                           TCycleCase{"MouseGrayed", true, 'm', "CGUC"},
                                           TCycleCase{"Space", false, 's', "CUCU"},
                                           TCycleCase{"SpaceGrayed", true, 's', "CGUC"},
                                           TCycleCase{"Accelerator", false, 'a', "CUCU"},
                                           TCycleCase{"AcceleratorGrayed", true, 'a', "CGUC"}),
                         [](const auto& AInfo) { return String(AInfo.param.Name); });

TEST_F(ButtonFormTest, CodeThatChangesTheStateFiresOnClickOncePerChange) {
  TCheckBox* Box = Add<TCheckBox>("Box", 20, 20);
  Box->SetChecked(true);
  Box->SetChecked(true);
  EXPECT_EQ(Box->GetState(), cbChecked);
  Box->SetState(cbGrayed);
  EXPECT_FALSE(Box->GetChecked());
  Box->SetChecked(false);
  EXPECT_EQ(Box->GetState(), cbUnchecked);
  EXPECT_EQ(Log.Take(), "click(Box) click(Box) click(Box)");
  // Not while loading.
  Box->IncludeState(csLoading);
  Box->SetChecked(true);
  Box->ExcludeState(csLoading);
  EXPECT_EQ(Log.Take(), "");
  // The defaults: 97 x 17, a tab stop, the caption right of the box.
  EXPECT_EQ(Box->GetWidth(), 97);
  EXPECT_EQ(Box->GetHeight(), 17);
  EXPECT_TRUE(Box->GetTabStop());
  EXPECT_EQ(Box->GetAlignment(), taRightJustify);
  EXPECT_EQ(Box->GetCaption(), "Box");
}

TEST_F(ButtonFormTest, ACheckBoxFollowsItsActionsCheckedWithoutRunningIt) {
  TAction* A = TAction::Create(Form);
  A->SetName("actBold");
  A->SetCaption("Bold");
  A->SetOnExecute(Log.Execute());
  TCheckBox* Box = Add<TCheckBox>("Box", 20, 20);
  Box->SetOnClick(nullptr);
  Box->SetAction(A);
  EXPECT_EQ(Box->GetCaption(), "Bold");
  A->SetChecked(true);
  EXPECT_TRUE(Box->GetChecked());
  EXPECT_EQ(Log.Take(), "");
  EXPECT_FALSE(IsStoredProp(Box, GetPropInfo(Box->ClassType(), "Checked")));
  // The user's click toggles the box and runs the action.
  ControlClick(Box, POINT{5, 8});
  EXPECT_FALSE(Box->GetChecked());
  EXPECT_EQ(Log.Take(), "execute(actBold)");
}

TEST_F(ButtonFormTest, InDesignStateACheckBoxIgnoresMouseAndKeys) {
  TCheckBox* Box = Add<TCheckBox>("Box", 20, 20);
  Box->SetCaption("&Box");
  Box->SetFocus();
  DesignWithGreedyHook();
  ControlClick(Box, POINT{5, 8});
  ControlKey(VK_SPACE);
  ControlKey('B', {VK_MENU});
  EXPECT_EQ(Box->GetState(), cbUnchecked);
  EXPECT_EQ(Log.Take(), "");
}

}  // namespace
}  // namespace buttons_test
