// The design hint on the headless screen: a component's name and class after the hint pause, what
// closes it and what replaces it, and the position and size hints that follow the cursor while
// moving, resizing and inserting.

#include "KeysTestSupport.h"

#include "controls/Application.h"
#include "controls/HintWindow.h"
#include "stdctrls/Button.h"

namespace {

struct THintRecorder {
  Integer Calls = 0;
  String Replacement = "-";  // "-": leave the text alone
  TComponent* Last = nullptr;
  void Hint(TObject*, TComponent* AComponent, String& AHint) {
    ++Calls;
    Last = AComponent;
    if (Replacement != "-") AHint = Replacement;
  }
};

struct TInserter {
  TComponentClass Class;
  void Inserting(TObject*, TComponentClass& AClass) { AClass = Class; }
};

class HintsTest : public KeysFixture {
 public:
  void SetUp() override {
    KeysFixture::SetUp();
    Button = AddControl<TButton>("Button1", nullptr, 200, 20, 75, 25);
    Designer->SetOnComponentHint(
        TKVXDesignerOnComponentHintEvent::Bind<&THintRecorder::Hint>(&Recorder));
    Designer->SetOnComponentInserting(
        TKVXDesignerOnComponentInsertingEvent::Bind<&TInserter::Inserting>(&Inserter));
    TestPump();
    // Every test starts away from the design surface.
    TestMouseMove(nullptr, POINT{1900, 1000});
  }
  TEngHint* Hint() const { return Eng()->GetHint(); }
  bool Shown() const {
    THintWindow* W = Hint()->GetHintWindow();
    return W && W->HandleAllocated() && IsWindowVisible(W->GetHandle());
  }
  String ShownText() const { return Shown() ? Hint()->GetHintWindow()->GetCaption() : String(); }
  RECT HintRect() const {
    RECT R{};
    GetWindowRect(Hint()->GetHintWindow()->GetHandle(), &R);
    return R;
  }
  static POINT Cursor() {
    POINT P{};
    GetCursorPos(&P);
    return P;
  }
  void Hover(TControl* AControl, POINT AAt = POINT{5, 5}) {
    TestMouseMove(RootWnd(), POINT{AControl->GetLeft() + AAt.x, AControl->GetTop() + AAt.y});
  }
  // The hint sits just below the cursor, its left edge at the cursor's.
  void ExpectBelowCursor() {
    const RECT R = HintRect();
    const POINT C = Cursor();
    EXPECT_EQ(R.left, C.x);
    EXPECT_GT(R.top, C.y);
    EXPECT_LE(R.top, C.y + GetSystemMetrics(SM_CYCURSOR));
  }
  static DWORD Pause() { return static_cast<DWORD>(Application->GetHintPause()); }
  static DWORD HidePause() { return static_cast<DWORD>(Application->GetHintHidePause()); }

  TButton* Button = nullptr;
  THintRecorder Recorder;
  TInserter Inserter;
};

TEST_F(HintsTest, AComponentHintComesAfterThePauseAndGoesAfterTheHidePause) {
  Hover(Button);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(Hint()->TimerEnabled());
  TestAdvance(Pause() - 1);
  EXPECT_FALSE(Shown());
  TestAdvance(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(ShownText(), "Button1: TButton");
  EXPECT_TRUE(Hint()->GetActive());
  EXPECT_EQ(Recorder.Calls, 1);
  EXPECT_EQ(Recorder.Last, Button);
  ExpectBelowCursor();
  // Moving over the same component keeps it as it is.
  Hover(Button, POINT{30, 10});
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Recorder.Calls, 1);
  TestAdvance(HidePause());
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Hint()->GetActive());
  // It does not come back while the cursor stays on that component.
  Hover(Button, POINT{40, 12});
  TestAdvance(Pause());
  EXPECT_FALSE(Shown());
}

TEST_F(HintsTest, AnotherComponentReplacesItAtOnceTheRootCancelsIt) {
  Hover(Button);
  TestAdvance(Pause());
  ASSERT_TRUE(Shown());
  // Straight onto another component: no pause for the next one.
  Hover(Box);
  EXPECT_EQ(ShownText(), "Box1: TRecBox");
  ExpectBelowCursor();
  TestMouseMove(Inner1->GetHandle(), POINT{3, 3});
  EXPECT_EQ(ShownText(), "Inner1: TRecBox");
  // Over the root the hint goes; the next component waits for the pause again.
  TestMouseMove(RootWnd(), POINT{350, 250});
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Hint()->TimerEnabled());
  Hover(Button);
  EXPECT_FALSE(Shown());
  TestAdvance(Pause());
  EXPECT_EQ(ShownText(), "Button1: TButton");
}

TEST_F(HintsTest, AClickOrAKeyClosesItAndLeavingBeforeThePauseShowsNothing) {
  struct TRow {
    const char* Why;
    std::function<void(HintsTest&)> Act;
  };
  const TRow Rows[] = {
      {"a click",
       [](HintsTest& T) {
         TestClick(T.Button->GetHandle(), POINT{5, 5});
       }},
      {"a key", [](HintsTest&) { TestKey(VK_F5); }},
      {"the wheel", [](HintsTest&) { TestWheel(1); }},
  };
  for (const TRow& R : Rows) {
    SCOPED_TRACE(R.Why);
    // Shown, then ended.
    TestMouseMove(RootWnd(), POINT{350, 250});
    Hover(Button);
    TestAdvance(Pause());
    ASSERT_TRUE(Shown());
    R.Act(*this);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Hint()->GetActive());
    // Pending, then ended: it never shows.
    TestMouseMove(RootWnd(), POINT{350, 250});
    Hover(Button);
    ASSERT_TRUE(Hint()->TimerEnabled());
    R.Act(*this);
    TestAdvance(Pause());
    EXPECT_FALSE(Shown());
  }
  // The cursor leaves the design surface while the hint waits: the hint checks the control
  // under the cursor when the pause is over and shows nothing.
  TestMouseMove(RootWnd(), POINT{350, 250});
  Hover(Button);
  TestMouseMove(nullptr, POINT{1900, 1000});
  TestAdvance(Pause());
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Hint()->TimerEnabled());
}

TEST_F(HintsTest, TheDesignerDecidesTheText) {
  // The handler's text is shown; an empty one shows nothing.
  Recorder.Replacement = "The OK button";
  Hover(Button);
  TestAdvance(Pause());
  EXPECT_EQ(ShownText(), "The OK button");
  Recorder.Replacement = "";
  Hover(Box);
  EXPECT_FALSE(Shown());
  TestAdvance(Pause());
  EXPECT_FALSE(Shown());
  // Without dhComponent in Hints no hint is asked for.
  Recorder.Replacement = "-";
  Recorder.Calls = 0;
  Designer->SetHints(TKVXDesignerHints{dhSize, dhMove, dhInsert});
  Hover(Button);
  TestAdvance(Pause());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Recorder.Calls, 0);
}

TEST_F(HintsTest, AComponentFreedWhileItsHintWaitsLeavesNoHint) {
  Hover(Button);
  ASSERT_TRUE(Hint()->TimerEnabled());
  Button->Free();
  Button = nullptr;
  EXPECT_EQ(Eng()->GetHintControl(), nullptr);
  TestAdvance(Pause());
  EXPECT_FALSE(Shown());
  // The next component's hint waits for the pause as the first one does.
  Hover(Box);
  TestAdvance(Pause());
  EXPECT_EQ(ShownText(), "Box1: TRecBox");
}

TEST_F(HintsTest, DragHintsFollowTheCursorWithPositionsAndSizes) {
  // Sibling edges would pull the numbers about; the grid alone keeps them plain.
  Designer->SetShowAlignLines(false);
  // A move: Box (10, 10) dragged by (21, 13) goes by whole grid steps to (34, 26).
  Hover(Button);
  TestAdvance(Pause());
  TestScreen().AdvanceClock(1000);
  TestMouseDown(RootWnd(), POINT{60, 30});
  EXPECT_EQ(ShownText(), "10, 10");
  TestMouseMove(RootWnd(), POINT{81, 43});
  EXPECT_EQ(ShownText(), "34, 26");
  ExpectBelowCursor();
  TestMouseMove(RootWnd(), POINT{41, 22});
  EXPECT_EQ(ShownText(), "-6, 2");
  ExpectBelowCursor();
  TestMouseUp(RootWnd(), POINT{41, 22});
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Box->GetLeft(), -6);

  // Several controls: the smallest Left and Top of the group.
  SelectOnly({Inner2, Inner1});
  TestScreen().AdvanceClock(1000);
  TestMouseDown(Inner2->GetHandle(), POINT{15, 12});
  ASSERT_NE(Eng()->GetDrawHandler(), nullptr);
  EXPECT_EQ(ShownText(), "10, 10");
  TestMouseMove(Inner2->GetHandle(), POINT{23, 12});
  EXPECT_EQ(ShownText(), "18, 10");
  TestMouseUp(Inner2->GetHandle(), POINT{23, 12});

  // A resize by the bottom-right handle: the outline's size.
  SelectOnly({Button});
  HWND H = Sel()->Item(0)->GetHandle(ppBottomRight)->GetHandle();
  POINT Start = TestToScreen(H, POINT{3, 3});
  TestScreen().AdvanceClock(1000);
  TestMouseDown(nullptr, Start);
  EXPECT_EQ(ShownText(), "75 x 25");
  TestMouseMove(nullptr, POINT{Start.x + 16, Start.y + 8});
  EXPECT_EQ(ShownText(), "91 x 33");
  ExpectBelowCursor();
  TestMouseUp(nullptr, POINT{Start.x + 16, Start.y + 8});
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Button->GetWidth(), 91);

  // An insertion: nothing until the cursor moves, then the outline's size.
  Inserter.Class = TRecBox::StaticClass();
  TestScreen().AdvanceClock(1000);
  TestMouseDown(RootWnd(), POINT{300, 100});
  EXPECT_FALSE(Shown());
  TestMouseMove(RootWnd(), POINT{336, 120});
  EXPECT_EQ(ShownText(), "41 x 25");
  TestMouseUp(RootWnd(), POINT{336, 120});
  Inserter.Class = TComponentClass();
  EXPECT_FALSE(Shown());

  // A kind missing from Hints shows nothing; the others still show.
  Designer->SetHints(TKVXDesignerHints{dhComponent, dhSize, dhInsert});
  SelectOnly({Box});
  TestScreen().AdvanceClock(1000);
  TestMouseDown(RootWnd(), POINT{20, 30});
  TestMouseMove(RootWnd(), POINT{40, 50});
  EXPECT_FALSE(Shown());
  // A drag hint ignores keys: only the drag's end takes it away.
  Designer->SetHints(TKVXDesignerHints{dhMove});
  TestMouseMove(RootWnd(), POINT{60, 50});
  EXPECT_TRUE(Shown());
  TestKey(VK_F5);
  EXPECT_TRUE(Shown());
  TestMouseUp(RootWnd(), POINT{60, 50});
  EXPECT_FALSE(Shown());
}

}  // namespace
