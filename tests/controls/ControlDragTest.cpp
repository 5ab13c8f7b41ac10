// Drag and drop: automatic and manual drags, the target's questions and the drop, the cursor,
// cancelling, custom drag objects.
#include "ControlsTestSupport.h"

#include "controls/Screen.h"

#include <gtest/gtest.h>

namespace {

// A custom drag object: the target sees it as Source.
class TTestDragObject : public TDragObjectEx {
 public:
  // The two cursors differ from the crDrag and crNoDrop that a plain drag shows, so a test can
  // tell that this override was asked.
  TCursor GetDragCursor(bool Accepted, Integer, Integer) override {
    return Accepted ? crHandPoint : crNo;
  }
};

// Host with panel P: source S (graphic, at 10, 10) and target T (windowed, at 100, 10, 80 x 60).
class ControlDrag : public ControlTest {
 protected:
  // P lives in this window. TearDown frees P before the fixture's members, and with them the
  // window, are destroyed.
  THostWindow Host;
  TTestPanel* P = nullptr;
  TTestShape* S = nullptr;
  TTestPanel* T = nullptr;
  // The handlers append to this log in call order, so one comparison checks both which events came
  // and their sequence.
  String Events;
  bool Accept = true;
  bool UseCustomObject = false;

  void SetUp() override {
    ControlTest::SetUp();
    P = TTestPanel::Create(nullptr);
    P->SetName("P");
    P->SetBounds(0, 0, 300, 150);
    P->SetParentWindow(Host.Handle());
    S = TTestShape::Create(nullptr);
    S->SetName("S");
    S->SetBounds(10, 10, 40, 20);
    S->SetParent(P);
    T = TTestPanel::Create(nullptr);
    T->SetName("T");
    T->SetBounds(100, 10, 80, 60);
    T->SetParent(P);
    T->SetOnDragOver(TDragOverEvent::Bind(&OnDragOver, this));
    T->SetOnDragDrop(TDragDropEvent::Bind(&OnDragDrop, this));
    S->SetOnEndDrag(TEndDragEvent::Bind(&OnEndDrag, this));
    S->SetOnStartDrag(TStartDragEvent::Bind(&OnStartDrag, this));
  }
  void TearDown() override {
    P->Free();
    ControlTest::TearDown();
  }
  void Add(const String& A) {
    if (!Events.empty()) Events += " ";
    Events += A;
  }
  // Source may be a control or a drag object. A component gives its name, a null pointer "nil",
  // and anything else, such as TTestDragObject, "object".
  static String NameOf(TObject* O) {
    if (!O) return "nil";
    if (auto* C = dynamic_cast<TComponent*>(O)) return C->GetName();
    return "object";
  }
  static void OnDragOver(void* D, TObject*, TObject* Source, Integer X, Integer Y, TDragState St,
                         bool& Accept) {
    auto* Self = static_cast<ControlDrag*>(D);
    // The state's numeric value indexes this table, so the words must stand in the order of
    // TDragState's values.
    static const char* const States[] = {"enter", "leave", "move"};
    Self->Add(String("over.") + States[St] + "(" + NameOf(Source) + "," + std::to_string(X) + "," +
              std::to_string(Y) + ")");
    // The parameter hides the fixture's field of the same name; the field supplies the answer that
    // goes back to the drag.
    Accept = Self->Accept;
  }
  static void OnDragDrop(void* D, TObject*, TObject* Source, Integer X, Integer Y) {
    static_cast<ControlDrag*>(D)->Add("drop(" + NameOf(Source) + "," + std::to_string(X) + "," +
                                      std::to_string(Y) + ")");
  }
  static void OnEndDrag(void* D, TObject*, TObject* Target, Integer X, Integer Y) {
    static_cast<ControlDrag*>(D)->Add("end(" + NameOf(Target) + "," + std::to_string(X) + "," +
                                      std::to_string(Y) + ")");
  }
  static void OnStartDrag(void* D, TObject*, TDragObject*& Obj) {
    auto* Self = static_cast<ControlDrag*>(D);
    Self->Add("start");
    // Obj refers to the caller's pointer. Left untouched, it gives the plain drag, in which the
    // target sees S itself as Source.
    if (Self->UseCustomObject) Obj = NewObject<TTestDragObject>();
  }
};

TEST_F(ControlDrag, AnAutomaticDragAsksTheTargetAndDropsOnIt) {
  S->SetDragMode(dmAutomatic);
  Trace({WM_LBUTTONDOWN});
  // S covers x 10 to 49 and y 10 to 29 in P, so (20, 15) presses on S.
  ControlDown(P, Point(20, 15));
  // The press starts the drag; the control itself does not get it.
  EXPECT_EQ(ControlTrace(), "");
  EXPECT_TRUE(S->Dragging());
  EXPECT_EQ(GetDragControl(), S);
  // T starts at (100, 10) in P, so P's (110, 20) reaches the handler as (10, 10). Arriving on T
  // logs both an enter and a move at that point.
  ControlMove(P, Point(110, 20));
  EXPECT_EQ(TestScreen().Cursor(), Screen->GetCursors(crDrag));
  ControlMove(P, Point(112, 25));
  // The release tells T that the mouse leaves before it gets the drop; S hears of the end last,
  // with T as the target.
  ControlUp(P, Point(112, 25));
  EXPECT_FALSE(S->Dragging());
  EXPECT_EQ(GetDragObject(), nullptr);
  EXPECT_EQ(Events,
            "start over.enter(S,10,10) over.move(S,10,10) over.move(S,12,15) "
            "over.leave(S,12,15) drop(S,12,15) end(T,12,15)");
}

TEST_F(ControlDrag, ARefusingTargetShowsNoDropAndGetsNoDrop) {
  Accept = false;
  S->BeginDrag(true);
  ControlMove(P, Point(150, 40));
  EXPECT_EQ(TestScreen().Cursor(), Screen->GetCursors(crNoDrop));
  // Without acceptance the release still sends the leave, but no drop follows, and the end carries
  // no target and the point (0, 0).
  ControlUp(P, Point(150, 40));
  EXPECT_EQ(Events,
            "start over.enter(S,50,30) over.move(S,50,30) over.leave(S,50,30) end(nil,0,0)");
  // Outside any control that takes drops nobody is asked.
  Events.clear();
  // The mouse is moved off T before the drag begins. T covers x 100 to 179 and y 10 to 69 in P, so
  // this point and the next lie outside it.
  ControlMove(P, Point(250, 120));
  S->BeginDrag(true);
  ControlMove(P, Point(260, 125));
  ControlUp(P, Point(260, 125));
  EXPECT_EQ(Events, "start end(nil,0,0)");
}

TEST_F(ControlDrag, EscapeCancelsAndAThresholdWaitsForTheMouse) {
  ::SetFocus(P->GetHandle());
  // With false the drag waits until the mouse has moved beyond the threshold of 5 pixels; the move
  // onto T goes far enough.
  S->BeginDrag(false, 5);
  ControlMove(P, Point(112, 20));
  ControlKey(VK_ESCAPE);
  EXPECT_FALSE(S->Dragging());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Events,
            "start over.enter(S,12,10) over.move(S,12,10) over.leave(S,12,10) end(nil,0,0)");
  // Not yet beyond the threshold: no target is asked.
  Events.clear();
  // This fixes the starting point: from (20, 20) the next move covers 2 and 1 pixels, less than
  // the threshold.
  TestScreen().MoveMouse(P->ClientToScreen(Point(20, 20)));
  S->BeginDrag(false, 5);
  ControlMove(P, Point(22, 21));
  // OnStartDrag has already run although the threshold is not crossed, so "start" does not mean
  // that targets are being asked.
  EXPECT_EQ(Events, "start");
  EXPECT_TRUE(S->Dragging());
  S->EndDrag(false);
  EXPECT_EQ(Events, "start end(nil,0,0)");
}

TEST_F(ControlDrag, ACustomDragObjectIsTheSourceAndPicksTheCursor) {
  // The flag must be set before BeginDrag, because OnStartDrag reads it while the drag starts.
  UseCustomObject = true;
  S->BeginDrag(true);
  ControlMove(P, Point(110, 20));
  EXPECT_EQ(TestScreen().Cursor(), Screen->GetCursors(crHandPoint));
  EXPECT_TRUE(Is<TTestDragObject>(GetDragObject()));
  ControlUp(P, Point(110, 20));
  // The object stands for no control: OnEndDrag is the object's business (not S's).
  EXPECT_EQ(Events,
            "start over.enter(object,10,10) over.move(object,10,10) over.leave(object,10,10) "
            "drop(object,10,10)");
}

TEST_F(ControlDrag, FreeingTheTargetOrTheSourceDuringADragIsSafe) {
  S->BeginDrag(true);
  ControlMove(P, Point(110, 20));
  T->Free();
  T = nullptr;
  // The mouse moves and is released where T used to be, so the drag has to go on and end without
  // its last target.
  ControlMove(P, Point(120, 20));
  ControlUp(P, Point(120, 20));
  EXPECT_FALSE(S->Dragging());
  Events.clear();
  S->BeginDrag(true);
  // Freeing the source ends the drag itself: control, drag object and mouse capture are all gone
  // with no release of the button.
  S->Free();
  S = nullptr;
  EXPECT_EQ(GetDragControl(), nullptr);
  EXPECT_EQ(GetDragObject(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
