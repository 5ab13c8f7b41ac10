// Design state: every message of a control in design state reaches the parent form's designer
// hook before the control; a message the hook consumes never reaches the control. Each route is
// asserted as one trace string ("hook(G):LDown G:LDown").
#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A shown form F in design state with its designer: bordered panel P (10, 10, 200 x 120) holding
// graphic G (10, 10, 40 x 20), and windowed E (250, 10).
class ControlDesignRouting : public ControlTest {
 protected:
  TForm* F = nullptr;
  TTestPanel* P = nullptr;
  TTestShape* G = nullptr;
  TTestEdit* E = nullptr;
  TTraceDesigner D;

  void SetUp() override {
    ControlTest::SetUp();
    F = TForm::CreateNew(nullptr);
    F->SetName("F");
    F->SetBounds(100, 100, 400, 300);
    P = TTestPanel::Create(F);
    P->SetName("P");
    P->ExtraStyle = WS_BORDER;
    P->SetBounds(10, 10, 200, 120);
    P->SetParent(F);
    G = TTestShape::Create(F);
    G->SetName("G");
    G->SetBounds(10, 10, 40, 20);
    G->SetParent(P);
    E = TTestEdit::Create(F);
    E->SetName("E");
    E->SetBounds(250, 10, 80, 20);
    E->SetParent(F);
    F->Show();
    ControlPump();
    D.Form = F;
    F->SetDesigner(&D);
    F->SetDesigning(true);
  }
  void TearDown() override {
    F->SetDesigner(nullptr);
    F->Free();
    ControlTest::TearDown();
  }
  // The hook consumes the messages in the list.
  void ConsumeOnly(std::vector<UINT> AMessages) {
    D.Consume = [AMessages](TControl*, TMessage& M) {
      return std::find(AMessages.begin(), AMessages.end(), M.Msg) != AMessages.end();
    };
  }
};

TEST_F(ControlDesignRouting, AGraphicControlIsTheSenderOfItsMouseMessages) {
  ASSERT_TRUE(G->IsDesigning());
  Trace({WM_LBUTTONDOWN, WM_LBUTTONUP});
  ControlClick(P, Point(15, 17));
  EXPECT_EQ(ControlTrace(), "hook(G):LDown G:LDown hook(G):LUp G:LUp");
  // Consumed: the control never sees them; the hook saw G's own client point.
  POINT Seen{};
  D.Consume = [&](TControl* Sender, TMessage& M) {
    if (M.Msg == WM_LBUTTONDOWN && Sender == G) Seen = TWMMouse(M).Point();
    return M.Msg == WM_LBUTTONDOWN || M.Msg == WM_LBUTTONUP;
  };
  TestScreen().AdvanceClock(1000);
  Trace({WM_LBUTTONDOWN, WM_LBUTTONUP});
  ControlClick(P, Point(15, 17));
  EXPECT_EQ(ControlTrace(), "hook(G):LDown hook(G):LUp");
  EXPECT_EQ(Seen, Point(5, 7));
  // A hidden control still shows at design time and gets its mouse (through the hook).
  G->SetVisible(false);
  TestScreen().AdvanceClock(1000);
  Trace({WM_LBUTTONDOWN});
  ControlClick(P, Point(15, 17));
  EXPECT_EQ(ControlTrace(), "hook(G):LDown");
}

TEST_F(ControlDesignRouting, TheNonClientAreaPassesTheHookToo) {
  ConsumeOnly({WM_NCLBUTTONDOWN});
  RECT W;
  GetWindowRect(P->GetHandle(), &W);
  Trace({WM_NCLBUTTONDOWN, WM_LBUTTONDOWN});
  // The top-left pixel of P's window is its border.
  TestScreen().MoveMouse(Point(W.left, W.top));
  TestScreen().PressButton();
  TestScreen().ReleaseButton();
  ControlSettle();
  EXPECT_EQ(ControlTrace(), "hook(P):NcLDown");
  D.Consume = nullptr;
  TestScreen().AdvanceClock(1000);
  Trace({WM_NCLBUTTONDOWN});
  TestScreen().PressButton();
  TestScreen().ReleaseButton();
  ControlSettle();
  EXPECT_EQ(ControlTrace(), "hook(P):NcLDown P:NcLDown");
}

TEST_F(ControlDesignRouting, KeyNotificationsAndKeyMessagesBothReachTheHookFirst) {
  ::SetFocus(E->GetHandle());
  ASSERT_TRUE(E->Focused());
  Trace({CN_KEYDOWN, WM_KEYDOWN, CN_CHAR, WM_CHAR});
  ControlKey('A');
  EXPECT_EQ(ControlTrace(),
            "hook(E):CnKeyDown(A) E:CnKeyDown(A) hook(E):KeyDown(A) E:KeyDown(A) "
            "hook(E):CnChar(a) E:CnChar(a) hook(E):Char(a) E:Char(a)");
  ConsumeOnly({CN_KEYDOWN, WM_KEYDOWN, CN_CHAR, WM_CHAR});
  Trace({CN_KEYDOWN, WM_KEYDOWN, CN_CHAR, WM_CHAR});
  ControlKey('B');
  EXPECT_EQ(ControlTrace(),
            "hook(E):CnKeyDown(B) hook(E):KeyDown(B) hook(E):CnChar(b) hook(E):Char(b)");
}

TEST_F(ControlDesignRouting, DragPaintingAndRegisteredMessagesReachTheHook) {
  // CM_DRAG is performed on the control it concerns.
  ConsumeOnly({CM_DRAG});
  Trace({CM_DRAG});
  TDragRec R;
  R.Target = E;
  EXPECT_EQ(E->Perform(CM_DRAG, dmDragMove, reinterpret_cast<LPARAM>(&R)), 0);
  EXPECT_EQ(ControlTrace(), "hook(E):Drag");
  // The parent paints its graphic children through their WndProc: the hook sees their WM_PAINT.
  D.Consume = nullptr;
  Trace({WM_PAINT});
  P->Invalidate();
  ControlPump();
  EXPECT_EQ(ControlTrace(), "hook(P):Paint P:Paint hook(G):Paint G:Paint");
  // A registered message posted to the form's window.
  UINT Registered = RegisterWindowMessage("ControlsTestDesignMessage");
  std::vector<String> Seen;
  D.Consume = [&](TControl* Sender, TMessage& M) {
    if (M.Msg == Registered) Seen.push_back(Sender->GetName() + ":" + std::to_string(M.WParam));
    return M.Msg == Registered;
  };
  PostMessage(F->GetHandle(), Registered, 42, 0);
  ControlPump();
  EXPECT_EQ(Seen, std::vector<String>{"F:42"});
  // CM_DESIGNHITTEST: a control keeps the mouse at design time only when it answers nonzero.
  D.Consume = nullptr;
  EXPECT_EQ(G->Perform(CM_DESIGNHITTEST, 0, PointToLParam(Point(1, 1))), 0);
  EXPECT_EQ(E->Perform(CM_DESIGNHITTEST, 0, PointToLParam(Point(1, 1))), 0);
}

TEST_F(ControlDesignRouting, HiddenWindowedControlsShowAtDesignTimeUnlessTheDesignerHidesThem) {
  F->SetDesigning(false);
  E->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(E->GetHandle()));
  F->SetDesigning(true);
  F->UpdateControlState();
  EXPECT_TRUE(IsWindowVisible(E->GetHandle()));
  EXPECT_FALSE(E->GetVisible());
  E->SetControlState(E->GetControlState() + TControlState{csDesignerHide});
  F->UpdateControlState();
  EXPECT_FALSE(IsWindowVisible(E->GetHandle()));
  // Not shown at design time at all: csNoDesignVisible.
  E->SetControlState(E->GetControlState() - TControlState{csDesignerHide});
  E->SetControlStyle(E->GetControlStyle() + TControlStyle{csNoDesignVisible});
  F->UpdateControlState();
  EXPECT_FALSE(IsWindowVisible(E->GetHandle()));
}

TEST_F(ControlDesignRouting, OutsideDesignStateTheHookIsNotAsked) {
  F->SetDesigning(false);
  Trace({WM_LBUTTONDOWN});
  ControlClick(P, Point(15, 17));
  EXPECT_EQ(ControlTrace(), "G:LDown");
}

}  // namespace
