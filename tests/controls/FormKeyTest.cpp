// The form's side of the key path: shortcuts (OnShortCut, then the action handlers the form
// knows) reached from a focused control, KeyPreview, and the same keys from a control in design
// state, which the designer hook sees first.

#include "FormsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The route a key takes, as one string: "short(S)" for the form's OnShortCut, "handler(S)" for
// an action handler, "preview(S)" for the form's OnKeyDown, "key(S)" for the control's.
struct TKeyRoute {
  String Trace;
  Word Take = 0;
  bool HandlerTakes = false;
  bool PreviewEats = false;

  static String Key(Word AKey) {
    if (AKey >= 'A' && AKey <= 'Z') return String(1, static_cast<char>(AKey));
    return IntToStr(AKey);
  }
  void Add(const String& A) { Trace += A + " "; }
  void ShortCut(TWMKey& Msg, bool& Handled) {
    if (Msg.CharCode() == VK_CONTROL || Msg.CharCode() == VK_SHIFT) return;
    Add("short(" + Key(Msg.CharCode()) + ")");
    Handled = Msg.CharCode() == Take;
  }
  void Preview(TObject*, Word& AKey, TShiftState) {
    if (AKey == VK_CONTROL || AKey == VK_SHIFT) return;
    Add("preview(" + Key(AKey) + ")");
    if (PreviewEats) AKey = 0;
  }
  void ControlKey(TObject*, Word& AKey, TShiftState) {
    if (AKey == VK_CONTROL || AKey == VK_SHIFT) return;
    Add("key(" + Key(AKey) + ")");
  }
};

// What the actions unit's lists are to a form: asked after OnShortCut, updated when idle.
class TKeyHandler : public TComponent, public IFormActionHandler {
  DECLARE_CLASS(TKeyHandler, TComponent)
 public:
  using TComponent::TComponent;
  TKeyRoute* Route = nullptr;
  Word Takes = 0;
  bool FormShortCut(TCustomForm*, TWMKey& AMessage) override {
    if (AMessage.CharCode() == VK_CONTROL) return false;
    Route->Add("handler(" + TKeyRoute::Key(AMessage.CharCode()) + ")");
    return AMessage.CharCode() == Takes;
  }
  void FormUpdateActions(TCustomForm*) override {}
};
DEFINE_CLASS(TKeyHandler, "FormKeyTest") {}

class FormKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = NewTestForm();
    Box = TFormTestBox::Create(Form);
    Box->SetName("Box");
    Box->SetParent(Form);
    Box->SetBounds(10, 10, 100, 30);
    Box->SetOnKeyDown(TKeyEvent::Bind<&TKeyRoute::ControlKey>(&Route));
    Form->SetOnShortCut(TShortCutEvent::Bind<&TKeyRoute::ShortCut>(&Route));
    Form->SetOnKeyDown(TKeyEvent::Bind<&TKeyRoute::Preview>(&Route));
    Form->Show();
    Box->SetFocus();
    AppPump();
    Route.Trace.clear();
  }
  void TearDown() override { Form->Free(); }

  // A key press with modifiers through the application's loop (and so the key path).
  void Press(BYTE AKey, std::initializer_list<BYTE> AModifiers = {}) {
    for (BYTE M : AModifiers) TestScreen().KeyDown(M);
    TestScreen().Key(AKey);
    for (auto It = AModifiers.end(); It != AModifiers.begin();) TestScreen().KeyUp(*--It);
    AppPump();
  }

  TForm* Form = nullptr;
  TFormTestBox* Box = nullptr;
  TKeyRoute Route;
};

TEST_F(FormKeyTest, AShortCutTakenByTheFormNeverReachesTheControl) {
  Route.Take = 'S';
  Press('S', {VK_CONTROL});
  EXPECT_EQ(Route.Trace, "short(S) ");
  // A key the form does not take goes on to the control.
  Route.Trace.clear();
  Press('D', {VK_CONTROL});
  EXPECT_EQ(Route.Trace, "short(D) key(D) ");
}

TEST_F(FormKeyTest, ATakenShortCutAnswersTheKeyNotificationWithANonzeroResult) {
  Route.Take = 'S';
  TestScreen().KeyDown(VK_CONTROL);
  AppPump();
  EXPECT_NE(Box->Perform(CN_KEYDOWN, 'S', 0), 0);
  EXPECT_EQ(Route.Trace, "short(S) ");
  Route.Trace.clear();
  // Not a shortcut, not a dialog key: zero, and the key would be dispatched.
  EXPECT_EQ(Box->Perform(CN_KEYDOWN, 'D', 0), 0);
  EXPECT_EQ(Route.Trace, "short(D) ");
  TestScreen().KeyUp(VK_CONTROL);
  AppPump();
}

TEST_F(FormKeyTest, ActionHandlersAnswerAfterOnShortCutInTheOrderTheyJoined) {
  // An owned component that implements the handler joins by being inserted; another joins by
  // hand.
  auto* Owned = TKeyHandler::Create(Form);
  Owned->Route = &Route;
  Owned->Takes = 'Q';
  auto* Outside = TKeyHandler::Create(nullptr);
  Outside->Route = &Route;
  Outside->Takes = 'W';
  Form->AddActionHandler(Outside);
  Press('Q', {VK_CONTROL});
  EXPECT_EQ(Route.Trace, "short(Q) handler(Q) ");
  Route.Trace.clear();
  Press('W', {VK_CONTROL});
  EXPECT_EQ(Route.Trace, "short(W) handler(W) handler(W) ");
  Route.Trace.clear();
  // A freed owned handler leaves the form's list.
  Owned->Free();
  Form->RemoveActionHandler(Outside);
  Press('Q', {VK_CONTROL});
  EXPECT_EQ(Route.Trace, "short(Q) key(Q) ");
  Outside->Free();
}

TEST_F(FormKeyTest, KeyPreviewLetsTheFormSeeKeysFirstAndUseThemUp) {
  Press('K');
  EXPECT_EQ(Route.Trace, "short(K) key(K) ");
  Form->SetKeyPreview(true);
  Route.Trace.clear();
  Press('K');
  EXPECT_EQ(Route.Trace, "short(K) preview(K) key(K) ");
  Route.PreviewEats = true;
  Route.Trace.clear();
  Press('K');
  EXPECT_EQ(Route.Trace, "short(K) preview(K) ");
}

TEST_F(FormKeyTest, InDesignStateTheHookSeesTheKeyFirstAndNoShortCutRuns) {
  TFormTestDesigner Hook;
  Hook.Form = Form;
  Hook.OnDesignMsg = [&](TControl* Sender, TMessage& M) {
    if (M.Msg == CN_KEYDOWN || M.Msg == WM_KEYDOWN) {
      if (M.WParam == VK_CONTROL) return false;
      Route.Add(String(M.Msg == CN_KEYDOWN ? "hook-cn(" : "hook-wm(") +
                TKeyRoute::Key(static_cast<Word>(M.WParam)) + "," + Sender->GetName() + ")");
    }
    return false;
  };
  Form->SetDesigning(true);
  Form->SetDesigner(&Hook);
  Route.Take = 'S';
  Press('S', {VK_CONTROL});
  // The hook hears the key notification before anything else; a control in design state runs
  // no shortcut search, so the form's OnShortCut stays silent.
  ASSERT_FALSE(Route.Trace.empty());
  EXPECT_EQ(Route.Trace.rfind("hook-cn(S,Box)", 0), 0u) << Route.Trace;
  EXPECT_EQ(Route.Trace.find("short("), String::npos) << Route.Trace;
  // A hook that consumes the key messages (as a designer does) keeps the control from the key.
  Route.Trace.clear();
  Hook.OnDesignMsg = [&](TControl*, TMessage& M) {
    if ((M.Msg == CN_KEYDOWN || M.Msg == WM_KEYDOWN) && M.WParam != VK_CONTROL) {
      Route.Add(M.Msg == CN_KEYDOWN ? "hook-cn" : "hook-wm");
      return true;
    }
    return false;
  };
  Press('S');
  EXPECT_EQ(Route.Trace, "hook-cn hook-wm ");
  Form->SetDesigner(nullptr);
  Form->SetDesigning(false);
}

}  // namespace
