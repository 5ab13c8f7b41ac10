// Push buttons: the press by mouse and Space, Enter for the active button and Escape for the
// Cancel button (the focused control may keep Enter), ModalResult ending a modal loop,
// accelerators, the caption following the name, the action link, and design state.

#include "ButtonTestSupport.h"

#include <gtest/gtest.h>

namespace buttons_test {

DEFINE_CLASS(TFocusBox, "ButtonTest") {}

namespace {

// [SECTION] The mouse
// ------------------------------------------------------------------------------

// One mouse step: press, move or release the left button at a point (in the button's client
// coordinates; negative points lie outside the button, on the form).
struct TMouseStep {
  char Kind;  // 'D' down, 'M' move, 'U' up
  Integer X, Y;
};

struct TMouseCase {
  const char* Name;
  std::vector<TMouseStep> Steps;
  // GetPressed after each step, "1" or "0".
  const char* Pressed;
  const char* Events;
};

class ButtonMouseTest : public ButtonFormTest, public ::testing::WithParamInterface<TMouseCase> {};

TEST_P(ButtonMouseTest, AReleaseOverTheButtonAfterAPressOverItClicks) {
  const TMouseCase& C = GetParam();
  TButton* B = Add<TButton>("Button1", 100, 100);
  ControlPump();
  String Pressed;
  for (const TMouseStep& S : C.Steps) {
    POINT P{S.X, S.Y};
    if (S.Kind == 'D') ControlDown(B, P);
    if (S.Kind == 'M') ControlMove(B, P);
    if (S.Kind == 'U') ControlUp(B, P);
    Pressed += B->GetPressed() ? "1" : "0";
  }
  EXPECT_EQ(Pressed, C.Pressed) << C.Name;
  EXPECT_EQ(Log.Take(), C.Events) << C.Name;
  EXPECT_EQ(GetCapture(), nullptr) << C.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonMouseTest,
    ::testing::Values(TMouseCase{"press and release inside",
                                 {{'D', 10, 10}, {'U', 12, 12}},
                                 "10",
                                 "click(Button1)"},
                      TMouseCase{"dragged off and released outside",
                                 {{'D', 10, 10}, {'M', -20, 10}, {'U', -20, 10}},
                                 "100",
                                 ""},
                      TMouseCase{"dragged off and back",
                                 {{'D', 10, 10}, {'M', 10, 60}, {'M', 20, 10}, {'U', 20, 10}},
                                 "1010",
                                 "click(Button1)"},
                      TMouseCase{"pressed outside, released inside",
                                 {{'D', -30, -30}, {'M', 10, 10}, {'U', 10, 10}},
                                 "000",
                                 ""}),
    [](const auto& AInfo) {
      String N = AInfo.param.Name;
      for (char& Ch : N)
        if (!isalnum(static_cast<unsigned char>(Ch))) Ch = '_';
      return N;
    });

TEST_F(ButtonFormTest, APressFocusesTheButtonAndADoubleClickIsTwoClicks) {
  TButton* B = Add<TButton>("Button1", 10, 10);
  TButton* Other = Add<TButton>("Button2", 10, 50);
  Other->SetFocus();
  ControlDown(B, Middle(B));
  EXPECT_TRUE(B->Focused());
  ControlUp(B, Middle(B));
  TestScreen().AdvanceClock(50);
  ControlClick(B, Middle(B));
  EXPECT_EQ(Log.Take(), "click(Button1) click(Button1)");
  // The right button presses nothing.
  ControlClick(B, Middle(B), wmbRight);
  EXPECT_EQ(Log.Take(), "");
}

// [SECTION] Space
// ----------------------------------------------------------------------------------

TEST_F(ButtonFormTest, SpacePressesOnKeyDownAndClicksOnKeyUp) {
  TButton* B = Add<TButton>("Button1", 10, 10);
  B->SetFocus();
  TestScreen().KeyDown(VK_SPACE);
  ControlPump();
  EXPECT_TRUE(B->GetPressed());
  EXPECT_EQ(Log.Take(), "");
  TestScreen().KeyUp(VK_SPACE);
  ControlPump();
  EXPECT_FALSE(B->GetPressed());
  EXPECT_EQ(Log.Take(), "click(Button1)");
  // Losing the focus in the middle ends the press without a click.
  TButton* Other = Add<TButton>("Button2", 10, 50);
  TestScreen().KeyDown(VK_SPACE);
  ControlPump();
  Other->SetFocus();
  TestScreen().KeyUp(VK_SPACE);
  ControlPump();
  EXPECT_FALSE(B->GetPressed());
  EXPECT_EQ(Log.Take(), "");
  // OnKeyDown may take Space away from the button.
  struct TEater {
    void KeyDown(TObject*, Word& Key, TShiftState) {
      if (Key == VK_SPACE) Key = 0;
    }
  } Eater;
  B->SetOnKeyDown(TKeyEvent::Bind<&TEater::KeyDown>(&Eater));
  B->SetFocus();
  ControlKey(VK_SPACE);
  EXPECT_EQ(Log.Take(), "");
}

// [SECTION] Enter and Escape
// -----------------------------------------------------------------------

struct TDialogKeyCase {
  const char* Name;
  const char* Focus;  // the control that has the focus
  BYTE Key;
  std::vector<BYTE> Modifiers;
  const char* Events;
};

class ButtonDialogKeyTest : public ButtonFormTest,
                            public ::testing::WithParamInterface<TDialogKeyCase> {
 protected:
  void SetUp() override {
    ButtonFormTest::SetUp();
    Edit = TFocusBox::Create(Form);
    Edit->SetName("Edit");
    Edit->SetBounds(10, 10, 100, 20);
    Edit->SetParent(Form);
    Memo = TFocusBox::Create(Form);
    Memo->SetName("Memo");
    Memo->SetBounds(10, 40, 100, 40);
    Memo->SetParent(Form);
    // A memo with WantReturns keeps Enter (and Escape) for itself.
    Memo->DlgCode = DLGC_WANTALLKEYS;
    Ok = Add<TButton>("Ok", 200, 10);
    Ok->SetDefault(true);
    Apply = Add<TButton>("Apply", 200, 40);
    Cancel = Add<TButton>("Cancel", 200, 70);
    Cancel->SetCancel(true);
  }
  TFocusBox* Edit = nullptr;
  TFocusBox* Memo = nullptr;
  TButton* Ok = nullptr;
  TButton* Apply = nullptr;
  TButton* Cancel = nullptr;
};

TEST_P(ButtonDialogKeyTest, TheActiveButtonTakesEnterAndTheCancelButtonEscape) {
  const TDialogKeyCase& C = GetParam();
  auto* Focus = dynamic_cast<TWinControl*>(Form->FindComponent(C.Focus));
  ASSERT_NE(Focus, nullptr);
  Focus->SetFocus();
  ControlPump();
  // The Default button shows itself as the active one unless another button has the focus.
  EXPECT_EQ(Ok->GetActive(), Focus == Ok || !dynamic_cast<TButton*>(Focus)) << C.Name;
  EXPECT_EQ(Apply->GetActive(), Focus == Apply) << C.Name;
  for (BYTE M : C.Modifiers) TestScreen().KeyDown(M);
  TestScreen().Key(C.Key);
  for (auto It = C.Modifiers.rbegin(); It != C.Modifiers.rend(); ++It) TestScreen().KeyUp(*It);
  ControlPump();
  EXPECT_EQ(Log.Take(), C.Events) << C.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonDialogKeyTest,
    ::testing::Values(
        TDialogKeyCase{"EnterInAnEditClicksTheDefault", "Edit", VK_RETURN, {}, "click(Ok)"},
        TDialogKeyCase{"EnterOnAnotherButtonClicksThatOne", "Apply", VK_RETURN, {}, "click(Apply)"},
        TDialogKeyCase{"EnterOnTheCancelButtonClicksIt", "Cancel", VK_RETURN, {}, "click(Cancel)"},
        TDialogKeyCase{"EnterOnTheDefaultClicksIt", "Ok", VK_RETURN, {}, "click(Ok)"},
        TDialogKeyCase{"AMemoWithWantReturnsKeepsEnter", "Memo", VK_RETURN, {}, ""},
        TDialogKeyCase{"ShiftEnterIsNoDialogKey", "Edit", VK_RETURN, {VK_SHIFT}, ""},
        TDialogKeyCase{"EscapeInAnEditClicksCancel", "Edit", VK_ESCAPE, {}, "click(Cancel)"},
        TDialogKeyCase{
            "EscapeOnAnotherButtonClicksCancel", "Apply", VK_ESCAPE, {}, "click(Cancel)"}),
    [](const auto& AInfo) { return String(AInfo.param.Name); });

TEST_F(ButtonFormTest, ADisabledOrHiddenDefaultButtonDoesNotAnswer) {
  auto* Edit = TFocusBox::Create(Form);
  Edit->SetParent(Form);
  TButton* Ok = Add<TButton>("Ok", 200, 10);
  Ok->SetDefault(true);
  Edit->SetFocus();
  Ok->SetEnabled(false);
  ControlKey(VK_RETURN);
  Ok->SetEnabled(true);
  Ok->SetVisible(false);
  ControlKey(VK_RETURN);
  EXPECT_EQ(Log.Take(), "");
  Ok->SetVisible(true);
  ControlKey(VK_RETURN);
  EXPECT_EQ(Log.Take(), "click(Ok)");
}

// [SECTION] ModalResult
// ----------------------------------------------------------------------------

TEST_F(ButtonFormTest, AClickedButtonEndsItsFormsModalLoopWithItsModalResult) {
  TForm* Dialog = NewTestForm(240, 120);
  auto* OkButton = TButton::Create(Dialog);
  OkButton->SetParent(Dialog);
  OkButton->SetBounds(10, 10, 75, 25);
  OkButton->SetModalResult(mrOk);
  OkButton->SetDefault(true);
  auto* CancelButton = TButton::Create(Dialog);
  CancelButton->SetParent(Dialog);
  CancelButton->SetBounds(100, 10, 75, 25);
  CancelButton->SetModalResult(mrCancel);
  CancelButton->SetCancel(true);
  OkButton->SetOnClick(Log.Click());
  // A click of the mouse: the result is set before OnClick runs.
  TestScreen().PushStep([&] { ControlClick(OkButton, Middle(OkButton)); });
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  EXPECT_EQ(Log.Take(), "click(TButton)");
  // Escape reaches the Cancel button, Enter the default.
  TestScreen().PushStep([&] { ControlKey(VK_ESCAPE); });
  EXPECT_EQ(Dialog->ShowModal(), mrCancel);
  TestScreen().PushStep([&] { ControlKey(VK_RETURN); });
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  // A button without a result leaves the loop running.
  OkButton->SetModalResult(mrNone);
  TestScreen().PushStep([&] { ControlKey(VK_RETURN); });
  TestScreen().PushStep([&] {
    EXPECT_TRUE(Dialog->GetVisible());
    Dialog->SetModalResult(mrAbort);
  });
  EXPECT_EQ(Dialog->ShowModal(), mrAbort);
  Dialog->Free();
}

// [SECTION] Accelerators
// ---------------------------------------------------------------------------

TEST_F(ButtonFormTest, TheAcceleratorClicksAndFocusesTheButton) {
  auto* Edit = TFocusBox::Create(Form);
  Edit->SetParent(Form);
  // The test edit keeps its characters, as an edit does.
  Edit->DlgCode = DLGC_WANTCHARS;
  TButton* Save = Add<TButton>("Save", 200, 10);
  Save->SetCaption("&Save");
  TButton* Plain = Add<TButton>("Plain", 200, 40);
  Plain->SetCaption("Sa&&ve");
  Edit->SetFocus();
  // In an edit a plain letter is typed; Alt+letter is the accelerator.
  ControlKey('S');
  EXPECT_EQ(Log.Take(), "");
  ControlKey('S', {VK_MENU});
  EXPECT_EQ(Log.Take(), "click(Save)");
  EXPECT_TRUE(Save->Focused());
  // On a control that does not want characters the plain letter is enough.
  Plain->SetFocus();
  ControlKey('S');
  EXPECT_EQ(Log.Take(), "click(Save)");
  // "&&" is no accelerator.
  ControlKey('V', {VK_MENU});
  EXPECT_EQ(Log.Take(), "");
}

// [SECTION] Caption and name
// -----------------------------------------------------------------------

TEST_F(ButtonFormTest, TheCaptionFollowsTheNameWhileTheyAreTheSame) {
  TButton* B = TButton::Create(Form);
  B->SetName("Button1");
  EXPECT_EQ(B->GetCaption(), "Button1");
  B->SetName("OkButton");
  EXPECT_EQ(B->GetCaption(), "OkButton");
  B->SetCaption("OK");
  B->SetName("Other");
  EXPECT_EQ(B->GetCaption(), "OK");
  // Default size, tab stop.
  EXPECT_EQ(B->GetWidth(), 75);
  EXPECT_EQ(B->GetHeight(), 25);
  EXPECT_TRUE(B->GetTabStop());
}

// [SECTION] Actions
// --------------------------------------------------------------------------------

class ButtonActionTest : public ButtonFormTest {
 protected:
  void SetUp() override {
    ButtonFormTest::SetUp();
    List = TActionList::Create(Form);
    Action = TAction::Create(Form);
    Action->SetName("actSave");
    Action->SetActionList(List);
    Action->SetCaption("&Save");
    Action->SetHint("Saves the file");
    Action->SetOnExecute(Log.Execute());
  }
  TActionList* List = nullptr;
  TAction* Action = nullptr;
};

TEST_F(ButtonActionTest, AButtonTakesTheActionsStateAndRunsItOnClick) {
  TButton* B = Add<TButton>("Button1", 10, 10);
  B->SetOnClick(nullptr);
  B->SetAction(Action);
  EXPECT_EQ(B->GetCaption(), "&Save");
  EXPECT_EQ(B->GetHint(), "Saves the file");
  EXPECT_TRUE(B->GetOnClick() == Action->GetOnExecute());
  // The action's changes reach the button.
  Action->SetCaption("Save &all");
  Action->SetEnabled(false);
  EXPECT_EQ(B->GetCaption(), "Save &all");
  EXPECT_FALSE(B->GetEnabled());
  Action->SetEnabled(true);
  Action->SetVisible(false);
  EXPECT_FALSE(B->GetVisible());
  Action->SetVisible(true);
  // A click runs the action.
  ControlClick(B, Middle(B));
  EXPECT_EQ(Log.Take(), "execute(actSave)");
  // Properties that follow the action are not stored; one changed on the button is.
  PPropInfo Caption = GetPropInfo(B->ClassType(), "Caption");
  PPropInfo Hint = GetPropInfo(B->ClassType(), "Hint");
  PPropInfo OnClick = GetPropInfo(B->ClassType(), "OnClick");
  EXPECT_FALSE(IsStoredProp(B, Caption));
  EXPECT_FALSE(IsStoredProp(B, Hint));
  EXPECT_FALSE(IsStoredProp(B, OnClick));
  B->SetCaption("Mine");
  EXPECT_TRUE(IsStoredProp(B, Caption));
  Action->SetCaption("Not mine");
  EXPECT_EQ(B->GetCaption(), "Mine");
  // An OnClick of the button's own wins over the action.
  B->SetOnClick(Log.Click());
  ControlClick(B, Middle(B));
  EXPECT_EQ(Log.Take(), "click(Button1)");
  // Freeing the action leaves the button without one.
  Action->Free();
  Action = nullptr;
  EXPECT_EQ(B->GetAction(), nullptr);
  ControlClick(B, Middle(B));
  EXPECT_EQ(Log.Take(), "click(Button1)");
}

TEST_F(ButtonActionTest, AnActionAssignedWhileLoadingFillsOnlyWhatIsStillDefault) {
  TButton* B = Add<TButton>("Button1", 10, 10);
  B->SetCaption("Own");
  B->SetOnClick(nullptr);
  B->IncludeState(csLoading);
  B->SetAction(Action);
  B->ExcludeState(csLoading);
  EXPECT_EQ(B->GetCaption(), "Own");
  EXPECT_EQ(B->GetHint(), "Saves the file");
  EXPECT_TRUE(B->GetOnClick() == Action->GetOnExecute());
}

// [SECTION] Design state
// ---------------------------------------------------------------------------

TEST_F(ButtonFormTest, InDesignStateMouseAndKeysChangeNothing) {
  TButton* B = Add<TButton>("Button1", 10, 10);
  B->SetDefault(true);
  B->SetCancel(true);
  TButton* Other = Add<TButton>("Button2", 10, 50);
  Other->SetFocus();
  DesignWithGreedyHook();
  ControlDown(B, Middle(B));
  EXPECT_FALSE(B->GetPressed());
  ControlUp(B, Middle(B));
  ControlKey(VK_SPACE);
  ControlKey(VK_RETURN);
  ControlKey(VK_ESCAPE);
  ControlKey('B', {VK_MENU});
  EXPECT_EQ(Log.Take(), "");
  EXPECT_FALSE(B->Focused());
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace buttons_test
