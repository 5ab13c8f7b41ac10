// The mouse of controls: routing to graphic children, capture, clicks and double clicks, enter
// and leave, the wheel and the context popup.
#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A host window with panel P (at 0,0, 200 x 120) holding graphic G at (10, 10, 40 x 20) and
// windowed W at (100, 10, 60 x 40).
class ControlMouse : public ControlTest {
 protected:
  // A member of the fixture, so it is destroyed only after TearDown has freed P; the panel leaves
  // its parent window while that window still exists.
  THostWindow Host;
  TTestPanel* P = nullptr;
  TTestShape* G = nullptr;
  TTestPanel* W = nullptr;
  // The handlers append to this through Add, with a space between entries. Tests compare the whole
  // string, so the order and the number of events both matter, and it has to be cleared between
  // steps.
  String Events;

  void SetUp() override {
    ControlTest::SetUp();
    P = TTestPanel::Create(nullptr);
    P->SetName("P");
    P->SetBounds(0, 0, 200, 120);
    P->SetParentWindow(Host.Handle());
    G = TTestShape::Create(nullptr);
    G->SetName("G");
    G->SetBounds(10, 10, 40, 20);
    G->SetParent(P);
    W = TTestPanel::Create(nullptr);
    W->SetName("W");
    W->SetBounds(100, 10, 60, 40);
    W->SetParent(P);
    for (TControl* C : std::initializer_list<TControl*>{P, G, W}) {
      // The handlers are static functions, so the fixture travels as the data pointer and each
      // handler casts it back to reach Events.
      C->SetOnClick(TNotifyEvent::Bind(&OnClick, this));
      C->SetOnDblClick(TNotifyEvent::Bind(&OnDblClick, this));
      C->SetOnMouseDown(TMouseEvent::Bind(&OnMouseDown, this));
      C->SetOnMouseUp(TMouseEvent::Bind(&OnMouseUp, this));
    }
  }
  void TearDown() override {
    // G and W were created without an owner; they go with P because it is their parent.
    P->Free();
    ControlTest::TearDown();
  }
  void Add(const String& S) {
    if (!Events.empty()) Events += " ";
    Events += S;
  }
  static String NameOf(TObject* S) { return static_cast<TComponent*>(S)->GetName(); }
  // Only ssDouble shows in the log; other shift states are dropped, so expectations need not list
  // them.
  static String Shift(TShiftState S) { return S.Contains(ssDouble) ? "+dbl" : ""; }
  static void OnClick(void* D, TObject* S) {
    static_cast<ControlMouse*>(D)->Add(NameOf(S) + ".Click");
  }
  static void OnDblClick(void* D, TObject* S) {
    static_cast<ControlMouse*>(D)->Add(NameOf(S) + ".DblClick");
  }
  static void OnMouseDown(void* D, TObject* S, TMouseButton B, TShiftState Sh, Integer X,
                          Integer Y) {
    static_cast<ControlMouse*>(D)->Add(NameOf(S) + ".Down" + (B == mbLeft ? "L" : "R") + Shift(Sh) +
                                       "(" + std::to_string(X) + "," + std::to_string(Y) + ")");
  }
  static void OnMouseUp(void* D, TObject* S, TMouseButton B, TShiftState, Integer X, Integer Y) {
    static_cast<ControlMouse*>(D)->Add(NameOf(S) + ".Up" + (B == mbLeft ? "L" : "R") + "(" +
                                       std::to_string(X) + "," + std::to_string(Y) + ")");
  }
};

TEST_F(ControlMouse, AGraphicChildGetsItsMouseFromTheParentInItsOwnCoordinates) {
  Trace({WM_LBUTTONDOWN, WM_LBUTTONUP});
  // The point is in P's client area and G starts at (10, 10), so G sees 15 - 10 = 5 and 17 - 10 =
  // 7. Click is logged before Up because the release raises the click first.
  ControlClick(P, Point(15, 17));
  EXPECT_EQ(ControlTrace(), "G:LDown G:LUp");
  EXPECT_EQ(Events, "G.DownL(5,7) G.Click G.UpL(5,7)");
  // Beside the child, the parent itself.
  Events.clear();
  ControlClick(P, Point(60, 60));
  EXPECT_EQ(Events, "P.DownL(60,60) P.Click P.UpL(60,60)");
  // A hidden or disabled graphic child lets the mouse through to the parent.
  Events.clear();
  G->SetEnabled(false);
  ControlClick(P, Point(15, 17));
  EXPECT_EQ(Events, "P.DownL(15,17) P.Click P.UpL(15,17)");
  // The second argument admits disabled controls: with true the disabled G is found, with false
  // the point counts as empty. The third admits windowed children, which is why W turns up only in
  // the first of the two calls at (110, 20).
  EXPECT_EQ(P->ControlAtPos(Point(15, 17), true), G);
  EXPECT_EQ(P->ControlAtPos(Point(15, 17), false), nullptr);
  EXPECT_EQ(P->ControlAtPos(Point(110, 20), false, true), W);
  EXPECT_EQ(P->ControlAtPos(Point(110, 20), false, false), nullptr);
  EXPECT_EQ(FindDragTarget(P->ClientToScreen(Point(15, 17)), true), G);
}

TEST_F(ControlMouse, CaptureHoldsTheMouseFromPressToReleaseAndAReleaseOutsideIsNoClick) {
  Trace({WM_MOUSEMOVE});
  ControlDown(P, Point(15, 15));
  EXPECT_EQ(GetCaptureControl(), G);
  EXPECT_TRUE(G->GetMouseCapture());
  ControlTrace().clear();
  // Far outside the parent: the moves still go to G, in G's coordinates.
  ControlMove(P, Point(300, 200));
  EXPECT_EQ(ControlTrace(), "G:Move");
  // 300 - 10 = 290 and 200 - 10 = 190, far beyond G's 40 x 20, so the release gives Up but no
  // Click.
  ControlUp(P, Point(300, 200));
  EXPECT_EQ(GetCaptureControl(), nullptr);
  EXPECT_EQ(Events, "G.DownL(5,5) G.UpL(290,190)");
  // A windowed control captures through its own window.
  Events.clear();
  ControlDown(W, Point(5, 5));
  EXPECT_EQ(GetCapture(), W->GetHandle());
  EXPECT_EQ(GetCaptureControl(), W);
  ControlUp(W, Point(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Events, "W.DownL(5,5) W.Click W.UpL(5,5)");
  // Cancel mode ends a press without a click.
  Events.clear();
  // The last press on W was at the same point; letting time pass keeps the next one from being
  // paired with it as a double click.
  TestScreen().AdvanceClock(1000);
  ControlDown(W, Point(5, 5));
  // The cancel reaches W as a release at (-1, -1), outside its bounds, so no click follows. The
  // real release afterwards still logs Up, but the press is already over and it cannot click
  // either.
  W->Perform(WM_CANCELMODE);
  EXPECT_EQ(GetCapture(), nullptr);
  ControlUp(W, Point(5, 5));
  EXPECT_EQ(Events, "W.DownL(5,5) W.UpL(-1,-1) W.UpL(5,5)");
}

TEST_F(ControlMouse, DoubleClicksAddSsDoubleOrArriveAsPresses) {
  // The second press raises DblClick and then Down with ssDouble, and its release adds no second
  // Click.
  ControlDoubleClick(P, Point(15, 15));
  EXPECT_EQ(Events, "G.DownL(5,5) G.Click G.UpL(5,5) G.DblClick G.DownL+dbl(5,5) G.UpL(5,5)");
  // Without csDoubleClicks the second press is a press and a second click.
  Events.clear();
  TestScreen().AdvanceClock(1000);
  G->SetControlStyle(G->GetControlStyle() - TControlStyle{csDoubleClicks});
  ControlDoubleClick(P, Point(15, 15));
  EXPECT_EQ(Events, "G.DownL(5,5) G.Click G.UpL(5,5) G.DownL(5,5) G.Click G.UpL(5,5)");
}

TEST_F(ControlMouse, EnterAndLeaveFollowTheMouseOverWindowedAndGraphicControls) {
  Trace({CM_MOUSEENTER, CM_MOUSELEAVE});
  auto Outside = Point(250, 250);
  // Start from a known place outside P's 200 x 120, then drop whatever that move traced.
  ControlMove(P, Outside);
  ControlTrace().clear();
  ControlMove(P, Point(60, 60));
  // The parent hears of its children's notices too (traced once per control here).
  EXPECT_EQ(ControlTrace(), "P:Enter");
  ControlTrace().clear();
  ControlMove(P, Point(15, 15));
  EXPECT_EQ(ControlTrace(), "G:Enter P:Enter");
  EXPECT_TRUE(G->GetMouseInClient());
  ControlTrace().clear();
  // P:Leave here is G's notice passed up, not the mouse leaving P: P still reports the mouse
  // inside afterwards.
  ControlMove(P, Point(60, 60));
  EXPECT_EQ(ControlTrace(), "G:Leave P:Leave");
  EXPECT_FALSE(G->GetMouseInClient());
  EXPECT_TRUE(P->GetMouseInClient());
  ControlTrace().clear();
  ControlMove(W, Point(5, 5));
  EXPECT_TRUE(W->GetMouseInClient());
  ControlMove(P, Outside);
  EXPECT_FALSE(W->GetMouseInClient());
  EXPECT_FALSE(P->GetMouseInClient());
}

TEST_F(ControlMouse, TheWheelGoesToTheFocusedControlAndUpItsParentsUntilTaken) {
  String Wheel;
  struct TRec {
    String* Out;
  } Rec{&Wheel};
  // The lambda captures nothing, as it is bound like the static handlers; the log reaches it
  // through Rec.
  auto OnUp = [](void* D, TObject* S, TShiftState, TPoint, bool& Handled) {
    *static_cast<TRec*>(D)->Out += static_cast<TComponent*>(S)->GetName() + ".Up ";
    // W declines and P accepts, so one notch is logged by both and stops at P.
    Handled = static_cast<TComponent*>(S)->GetName() == "P";
  };
  W->SetOnMouseWheelUp(TMouseWheelUpDownEvent::Bind(OnUp, &Rec));
  P->SetOnMouseWheelUp(TMouseWheelUpDownEvent::Bind(OnUp, &Rec));
  ::SetFocus(W->GetHandle());
  TestScreen().MoveMouse(W->ClientToScreen(Point(5, 5)));
  TestScreen().Wheel(WHEEL_DELTA);
  ControlSettle();
  EXPECT_EQ(Wheel, "W.Up P.Up ");
  // Half a notch waits for the other half.
  Wheel.clear();
  // WHEEL_DELTA is 120: the first 60 raises nothing, the second completes 120 and raises one event
  // per control.
  TestScreen().Wheel(WHEEL_DELTA / 2);
  ControlSettle();
  EXPECT_EQ(Wheel, "");
  TestScreen().Wheel(WHEEL_DELTA / 2);
  ControlSettle();
  EXPECT_EQ(Wheel, "W.Up P.Up ");
}

TEST_F(ControlMouse, TheContextPopupSeesClientPointsAndPassesToTheParent) {
  String Seen;
  struct TRec {
    String* Out;
    bool HandleInG;
  } Rec{&Seen, false};
  auto OnPopup = [](void* D, TObject* S, TPoint MousePos, bool& Handled) {
    auto* R = static_cast<TRec*>(D);
    String N = static_cast<TComponent*>(S)->GetName();
    *R->Out += N + "(" + std::to_string(MousePos.x) + "," + std::to_string(MousePos.y) + ") ";
    // P and W never set Handled; G does so only when the test switches HandleInG on, which stops
    // the popup before P.
    Handled = N == "G" && R->HandleInG;
  };
  G->SetOnContextPopup(TContextPopupEvent::Bind(OnPopup, &Rec));
  P->SetOnContextPopup(TContextPopupEvent::Bind(OnPopup, &Rec));
  W->SetOnContextPopup(TContextPopupEvent::Bind(OnPopup, &Rec));
  ControlClick(P, Point(15, 17), wmbRight);
  EXPECT_EQ(Seen, "G(5,7) P(15,17) ");
  Seen.clear();
  Rec.HandleInG = true;
  ControlClick(P, Point(15, 17), wmbRight);
  EXPECT_EQ(Seen, "G(5,7) ");
  // A windowed child without a menu lets its parent offer one, with the parent's point.
  Seen.clear();
  // W lies at (100, 10) in P, so (4, 6) becomes 100 + 4 = 104 and 10 + 6 = 16 for the parent.
  ControlClick(W, Point(4, 6), wmbRight);
  EXPECT_EQ(Seen, "W(4,6) P(104,16) ");
}

}  // namespace
