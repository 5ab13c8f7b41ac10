// The application's hints on the virtual clock: the pause before a hint, the pause before it
// goes, the short pause between controls, the messages that end a hint (and the plain mouse
// move that does not), and the control's and the program's say over what shows.

#include "FormsTestSupport.h"

#include "controls/HintWindow.h"

#include <gtest/gtest.h>

namespace {

// A box that rewrites its hint through CM_HINTSHOW.
class THintBox : public TFormTestBox {
  DECLARE_CLASS(THintBox, TFormTestBox)
 public:
  using TFormTestBox::TFormTestBox;
  String Replace;

 protected:
  void CMHintShow(TCMHintShow& Message) override {
    inherited::CMHintShow(Message);
    if (!Replace.empty()) Message.HintInfo()->HintStr = Replace;
  }
};
DEFINE_CLASS(THintBox, "ApplicationHintTest") {}

class ApplicationHintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = NewTestForm(400, 200);
    First = Box("First|The first box", 10);
    Second = Box("Second", 140);
    Plain = Box("", 270);
    Plain->SetShowHint(false);
    Form->Show();
    AppPump();
  }
  void TearDown() override { Form->Free(); }

  THintBox* Box(const String& AHint, Integer ALeft) {
    auto* B = THintBox::Create(Form);
    B->SetParent(Form);
    B->SetBounds(ALeft, 20, 120, 60);
    B->SetHint(AHint);
    B->SetShowHint(true);
    return B;
  }
  bool HintShowing() {
    THintWindow* W = Application->GetHintWindow();
    return W && W->IsHintShowing();
  }
  String HintText() { return HintShowing() ? Application->GetHintWindow()->GetCaption() : ""; }
  // Input through the application's loop, which asks the hint window about every message.
  void MoveTo(TControl* AControl, POINT AAt) {
    TestScreen().MoveMouse(AControl->ClientToScreen(AAt));
    AppPump();
  }

  TForm* Form = nullptr;
  THintBox* First = nullptr;
  THintBox* Second = nullptr;
  THintBox* Plain = nullptr;
};

TEST_F(ApplicationHintTest, AHintShowsAfterTheHintPauseAndGoesAfterTheHidePause) {
  MoveTo(First, Point(10, 10));
  TestAdvance(499);
  EXPECT_FALSE(HintShowing());
  TestAdvance(1);
  ASSERT_TRUE(HintShowing());
  // The short part of the hint shows; the application's Hint holds the long part.
  EXPECT_EQ(HintText(), "First");
  EXPECT_EQ(Application->GetHint(), "The first box");
  // Below the cursor.
  RECT R;
  GetWindowRect(Application->GetHintWindow()->GetHandle(), &R);
  POINT Cursor = First->ClientToScreen(Point(10, 10));
  EXPECT_GT(R.top, Cursor.y);
  EXPECT_GE(R.left, Cursor.x - 1);
  TestAdvance(2499);
  EXPECT_TRUE(HintShowing());
  TestAdvance(1);
  EXPECT_FALSE(HintShowing());
  // Resting on the same control does not bring it back.
  MoveTo(First, Point(12, 12));
  TestAdvance(600);
  EXPECT_FALSE(HintShowing());
}

TEST_F(ApplicationHintTest, MovingInsideDoesNotEndTheHintAPressOrAKeyDoes) {
  MoveTo(First, Point(10, 10));
  TestAdvance(500);
  ASSERT_TRUE(HintShowing());
  MoveTo(First, Point(40, 30));
  EXPECT_TRUE(HintShowing());
  TestScreen().PressButton();
  TestScreen().ReleaseButton();
  AppPump();
  EXPECT_FALSE(HintShowing());
  // A key ends it too.
  MoveTo(Second, Point(10, 10));
  TestAdvance(500);
  ASSERT_TRUE(HintShowing());
  TestScreen().Key('A');
  AppPump();
  EXPECT_FALSE(HintShowing());
}

TEST_F(ApplicationHintTest, TheNextControlsHintFollowsAfterTheShortPause) {
  MoveTo(First, Point(10, 10));
  TestAdvance(500);
  ASSERT_EQ(HintText(), "First");
  MoveTo(Second, Point(10, 10));
  // The old hint goes at once, the new one after HintShortPause.
  EXPECT_FALSE(HintShowing());
  TestAdvance(49);
  EXPECT_FALSE(HintShowing());
  TestAdvance(1);
  EXPECT_EQ(HintText(), "Second");
}

TEST_F(ApplicationHintTest, AControlWithoutHintsEndsTheHintAndWaitsStopWithIt) {
  MoveTo(First, Point(10, 10));
  TestAdvance(500);
  ASSERT_TRUE(HintShowing());
  MoveTo(Plain, Point(10, 10));
  EXPECT_FALSE(HintShowing());
  TestAdvance(3000);
  EXPECT_FALSE(HintShowing());
  // A pending hint is cancelled when the mouse leaves before the pause is over.
  MoveTo(Second, Point(10, 10));
  TestAdvance(300);
  MoveTo(Plain, Point(20, 20));
  TestAdvance(1000);
  EXPECT_FALSE(HintShowing());
}

TEST_F(ApplicationHintTest, TheControlAndTheProgramHaveTheirSayOverTheHint) {
  First->Replace = "Rewritten";
  MoveTo(First, Point(10, 10));
  TestAdvance(500);
  EXPECT_EQ(HintText(), "Rewritten");
  Application->CancelHint();
  struct TSink {
    Integer Asked = 0;
    void ShowHint(String& AHintStr, bool& ACanShow, THintInfo& AInfo) {
      ++Asked;
      ACanShow = AInfo.HintControl != nullptr && AHintStr != "Second";
    }
  } Sink;
  Application->SetOnShowHint(TShowHintEvent::Bind<&TSink::ShowHint>(&Sink));
  MoveTo(Second, Point(10, 10));
  TestAdvance(500);
  EXPECT_EQ(Sink.Asked, 1);
  EXPECT_FALSE(HintShowing());
}

TEST_F(ApplicationHintTest, ActivateHintShowsTheHintUnderAPointAtOnce) {
  Application->ActivateHint(Second->ClientToScreen(Point(5, 5)));
  EXPECT_EQ(HintText(), "Second");
  Application->CancelHint();
  EXPECT_FALSE(HintShowing());
}

TEST_F(ApplicationHintTest, NoHintsWhileTheApplicationShowsNone) {
  Application->SetShowHint(false);
  MoveTo(First, Point(10, 10));
  TestAdvance(1000);
  EXPECT_FALSE(HintShowing());
  Application->SetShowHint(true);
}

// Hint listeners hear each new hint in the order they came, unless the program's OnHint takes it;
// one may leave while it hears, and takes the one after it along when it removes that one.
TEST_F(ApplicationHintTest, HintListenersHearNewHintsWhileTheProgramHasNoOnHint) {
  struct TListener {
    String Name;
    String* Seen;
    std::vector<TNotifyEvent> Leave;
    TNotifyEvent Event() { return TNotifyEvent::Bind(&Hear, this); }
    static void Hear(void* D, TObject*) {
      auto* L = static_cast<TListener*>(D);
      *L->Seen += L->Name + ":" + Application->GetHint() + " ";
      for (const TNotifyEvent& E : L->Leave) Application->RemoveHintListener(E);
    }
  };
  String Seen;
  TListener A{"A", &Seen, {}}, B{"B", &Seen, {}}, C{"C", &Seen, {}};
  Application->AddHintListener(A.Event());
  Application->AddHintListener(B.Event());
  Application->AddHintListener(A.Event());  // once is enough
  Application->SetHint("one");
  Application->SetHint("one");  // no change, no news
  EXPECT_EQ(Seen, "A:one B:one ");
  Seen.clear();
  auto Program = [](void* D, TObject*) { *static_cast<String*>(D) += "program "; };
  Application->SetOnHint(TNotifyEvent::Bind(Program, &Seen));
  Application->SetHint("two");
  Application->SetOnHint(nullptr);
  EXPECT_EQ(Seen, "program ");
  Seen.clear();
  Application->AddHintListener(C.Event());
  A.Leave = {A.Event(), B.Event()};
  Application->SetHint("three");
  Application->SetHint("four");
  EXPECT_EQ(Seen, "A:three C:three C:four ");
  Application->RemoveHintListener(C.Event());
  Application->SetHint("");
}

}  // namespace
