// Mouse input on the design surface, driven through the headless screen: click and Shift-click
// selection, rubber bands, moving with grid snapping relative to the start and edge snapping
// with alignment lines, resizing by a handle (pinned axes, flipping), inserting the class the
// designer is offered; the XOR feedback must show while dragging and leave no trace.

#include "DesignerTestSupport.h"

#include "controls/Timer.h"
#include "designer/KVXDsgDesigner_p.h"
#include "stdctrls/Button.h"
#include "stdctrls/Panel.h"

namespace {

struct TInsertSource {
  TComponentClass Class;
  Integer Changes = 0;
  void Inserting(TObject*, TComponentClass& AClass) { AClass = Class; }
  void Changed(TObject*) { ++Changes; }
};

class MouseTest : public DesignerFixture {
 public:
  void SetUp() override {
    DesignerFixture::SetUp();
    MakeFormRoot();
    Box2 = AddControl<TRecBox>("Box2", nullptr, 150, 100, 61, 31);
    Panel1 = AddControl<TPanel>("Panel1", nullptr, 40, 150, 200, 120);
    Inner1 = AddControl<TRecBox>("Inner1", Panel1, 10, 10, 40, 30);
    Inner2 = AddControl<TRecBox>("Inner2", Panel1, 120, 70, 40, 30);
    Designer->SetOnChange(TNotifyEvent::Bind<&TInsertSource::Changed>(&Source));
    Designer->SetOnComponentInserting(
        TKVXDesignerOnComponentInsertingEvent::Bind<&TInsertSource::Inserting>(&Source));
    ShowHost();
    Designer->SetActive(true);
    TestPump();
  }
  TEngine* Eng() const { return Designer->GetEngine(); }
  TSelCtrls* Sel() const { return Eng()->GetSelCtrls(); }
  HWND RootWnd() const { return Root->GetHandle(); }
  TWinPicture Shot() const { return TestScreen().CaptureClient(RootWnd()); }
  std::vector<TControl*> Selected() const {
    std::vector<TControl*> L;
    Sel()->GetControls(L);
    return L;
  }
  // Press at a point of the root's client area (or of AWnd's), optionally holding modifiers.
  // Presses come a second apart, so that two at one place are never a double click.
  void Press(POINT AAt, std::initializer_list<BYTE> AKeys = {}, HWND AWnd = nullptr) {
    TestScreen().AdvanceClock(1000);
    for (BYTE K : AKeys) TestScreen().KeyDown(K);
    TestMouseDown(AWnd ? AWnd : RootWnd(), AAt);
    for (BYTE K : AKeys) TestScreen().KeyUp(K);
  }
  void Click(POINT AAt, HWND AWnd = nullptr) {
    Press(AAt, {}, AWnd);
    TestMouseUp(AWnd ? AWnd : RootWnd(), AAt);
  }
  void MoveTo(POINT AAt) { TestMouseMove(RootWnd(), AAt); }
  void Release(POINT AAt) { TestMouseUp(RootWnd(), AAt); }
  void Drag(POINT AFrom, POINT ATo, std::initializer_list<BYTE> AKeys = {}) {
    Press(AFrom, AKeys);
    MoveTo(ATo);
    Release(ATo);
  }
  static bool Xored(COLORREF ABefore, COLORREF ANow) { return (ABefore ^ ANow) == 0x808080; }

  TRecBox* Box2 = nullptr;
  TPanel* Panel1 = nullptr;
  TRecBox* Inner1 = nullptr;
  TRecBox* Inner2 = nullptr;
  TInsertSource Source;
};

TEST_F(MouseTest, ClicksAndShiftClicksChooseTheSelection) {
  Click(POINT{20, 20});
  EXPECT_EQ(Selected(), std::vector<TControl*>{Box});
  Press(POINT{160, 110}, {VK_SHIFT});
  Release(POINT{160, 110});
  EXPECT_EQ(Selected(), (std::vector<TControl*>{Box, Box2}));
  EXPECT_EQ(Selection->GetCount(), 2);
  // Shift-click on a selected control takes it out; the last one out leaves the root.
  Press(POINT{20, 20}, {VK_SHIFT});
  Release(POINT{20, 20});
  EXPECT_EQ(Selected(), std::vector<TControl*>{Box2});
  Press(POINT{160, 110}, {VK_SHIFT});
  Release(POINT{160, 110});
  EXPECT_EQ(Selected(), std::vector<TControl*>{Root});
  // Shift-click on the root with something selected changes nothing.
  Click(POINT{20, 20});
  Press(POINT{300, 20}, {VK_SHIFT});
  Release(POINT{300, 20});
  EXPECT_EQ(Selected(), std::vector<TControl*>{Box});
  // A plain click on empty space selects the root alone; a click on a control's child part
  // selects the design control holding it.
  Click(POINT{300, 20});
  EXPECT_EQ(Selected(), std::vector<TControl*>{Root});
  Click(POINT{3, 3}, Inner1->GetHandle());
  EXPECT_EQ(Selected(), std::vector<TControl*>{Inner1});
  // The right button selects too, but never drags (its release would open the context menu).
  Box->Perform(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(Eng()->GetDrawHandler(), nullptr);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Box});
  EXPECT_EQ(Source.Changes, 0);
}

TEST_F(MouseTest, AMoveSnapsToTheGridRelativeToItsStart) {
  struct TRow {
    Integer Dx, Dy;
    Integer Left, Top;
  };
  // Box starts at (10, 10), off the grid: the movement is quantised, not the position.
  const TRow Rows[] = {
      {13, 0, 26, 10}, {12, 4, 26, 10}, {4, -4, 10, 10}, {-12, 20, -6, 26}, {0, 0, 10, 10}};
  for (const TRow& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Dx << "," << R.Dy);
    Box->SetBounds(10, 10, 100, 50);
    Source.Changes = 0;
    Drag(POINT{60, 30}, POINT{60 + R.Dx, 30 + R.Dy});
    EXPECT_EQ(Box->GetLeft(), R.Left);
    EXPECT_EQ(Box->GetTop(), R.Top);
    EXPECT_EQ(Box->GetWidth(), 100);
    EXPECT_EQ(Source.Changes, R.Left == 10 && R.Top == 10 ? 0 : 1);
    EXPECT_EQ(Eng()->GetDrawHandler(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(Sel()->GetVisible());
  }
  // Snapping off moves by the exact distance.
  Designer->SetSnapToGrid(false);
  Box->SetBounds(10, 10, 100, 50);
  Drag(POINT{60, 30}, POINT{73, 34});
  EXPECT_EQ(Box->GetLeft(), 23);
  EXPECT_EQ(Box->GetTop(), 14);
}

TEST_F(MouseTest, ANearbyEdgeAttractsAndShowsAnAlignmentLine) {
  Selection->SetOne(Box);
  TestPump();
  TWinPicture Before = Shot();
  Press(POINT{60, 30});
  ASSERT_NE(Eng()->GetDrawHandler(), nullptr);
  // The handles hide while the drag runs; the outline shows at once.
  EXPECT_FALSE(IsWindowVisible(Sel()->Item(0)->GetHandle(ppTopLeft)->GetHandle()));
  TWinPicture AtStart = Shot();
  EXPECT_TRUE(Xored(Before.Pixel(50, 11), AtStart.Pixel(50, 11)));
  // The first move only records the rectangle; edges attract once it travelled 3 pixels. Left
  // 10 + 137 = 147 is 3 from Box2's 150: the cursor jumps onto it; Y goes to the grid (40).
  MoveTo(POINT{61, 30});
  MoveTo(POINT{197, 70});
  const auto& Lines = Eng()->GetDrawHandler()->GetAlignLines();
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_TRUE(Lines[0].IsVertical);
  EXPECT_EQ(Lines[0].Origin, 149);
  EXPECT_EQ(Lines[0].Min, 50);
  EXPECT_EQ(Lines[0].Max, 131);
  TWinPicture During = Shot();
  // The line is gray XOR, one pixel left of both left edges, from the higher top to the lower
  // bottom; the outline sits at the new place.
  EXPECT_TRUE(Xored(Before.Pixel(149, 120), During.Pixel(149, 120)));
  EXPECT_TRUE(Xored(Before.Pixel(149, 75), During.Pixel(149, 75)));
  EXPECT_EQ(Before.Pixel(149, 135), During.Pixel(149, 135));
  EXPECT_TRUE(Xored(Before.Pixel(200, 51), During.Pixel(200, 51)));
  // Cancelled, the surface is exactly what it was and nothing moved.
  Root->Perform(WM_CANCELMODE);
  TestPump();
  EXPECT_EQ(Eng()->GetDrawHandler(), nullptr);
  TWinPicture After = Shot();
  EXPECT_EQ(After.Pixels, Before.Pixels);
  EXPECT_EQ(Box->GetLeft(), 10);
  EXPECT_EQ(Source.Changes, 0);

  // Released, the control lands on the edge.
  Press(POINT{60, 30});
  MoveTo(POINT{61, 30});
  MoveTo(POINT{197, 70});
  Release(POINT{197, 70});
  EXPECT_EQ(Box->GetLeft(), 150);
  EXPECT_EQ(Box->GetTop(), 50);
  // Without alignment lines only the grid counts.
  Designer->SetShowAlignLines(false);
  Box->SetBounds(10, 10, 100, 50);
  Press(POINT{60, 30});
  MoveTo(POINT{61, 30});
  MoveTo(POINT{197, 70});
  EXPECT_TRUE(Eng()->GetDrawHandler()->GetAlignLines().empty());
  Release(POINT{197, 70});
  EXPECT_EQ(Box->GetLeft(), 146);
}

// A button repaints its hot look when the capture takes the mouse away from it, in the middle of
// the drag: the feedback must still go without a trace.
TEST_F(MouseTest, AControlRepaintingUnderTheFeedbackLeavesNoTrace) {
  auto* B = AddControl<TButton>("Button1", nullptr, 280, 40, 75, 25);
  Eng()->FocusDesignForm();
  TestPump();
  TWinPicture Before = Shot();
  Selection->SetOne(B);
  TestPump();
  Press(POINT{290, 50});
  MoveTo(POINT{291, 50});
  MoveTo(POINT{292, 90});
  ASSERT_NE(Eng()->GetDrawHandler(), nullptr);
  Root->Perform(WM_CANCELMODE);
  Selection->SetOne(Root);
  TestPump();
  EXPECT_EQ(Shot().Pixels, Before.Pixels);
}

TEST_F(MouseTest, ASeveralControlMoveKeepsToOneParentAndSkipsLockedOnes) {
  TList* L = TList::Create();
  L->Add(static_cast<TComponent*>(Box));
  L->Add(static_cast<TComponent*>(Box2));
  L->Add(static_cast<TComponent*>(Inner1));
  Selection->SetItems(L);
  L->Free();
  Box2->SetDesignInfo(static_cast<LongInt>(TKVXDesignerLockMode{lmNoMove}.Bits()));
  // Pressing a selected control drops the selected controls of other parents; the locked one
  // stays out of the drag and out of the selection.
  Drag(POINT{60, 30}, POINT{76, 46});
  EXPECT_EQ(Selected(), std::vector<TControl*>{Box});
  EXPECT_EQ(Box->GetLeft(), 26);
  EXPECT_EQ(Box2->GetLeft(), 150);
  // A locked control is selected by a click but draws no outline.
  Press(POINT{160, 110});
  EXPECT_EQ(Eng()->GetDrawHandler(), nullptr);
  Release(POINT{170, 120});
  EXPECT_EQ(Selected(), std::vector<TControl*>{Box2});
  EXPECT_EQ(Box2->GetLeft(), 150);
  Box2->SetDesignInfo(0);
}

TEST_F(MouseTest, ResizingByAHandlePinsItsAxisAndFlipsPastTheOppositeEdge) {
  struct TRow {
    TMouseHandlePos Pos;
    Integer Dx, Dy;
    TRect Result;  // left, top, right, bottom of Box2 (150, 100, 211, 131 at the start)
  };
  const TRow Rows[] = {
      {ppBottom, 13, 16, {150, 100, 211, 147}},
      {ppBottom, 0, -48, {150, 83, 211, 100}},  // past the top: flipped
      {ppRight, 20, 30, {150, 100, 227, 131}},  // 20 / 8 = 2.5 rounds to 2
      {ppTopLeft, -16, 8, {134, 108, 211, 131}},
      {ppBottomRight, 0, 0, {150, 100, 211, 131}},
  };
  for (const TRow& R : Rows) {
    SCOPED_TRACE(R.Pos);
    Box2->SetBounds(150, 100, 61, 31);
    Selection->SetOne(Box2);
    TestPump();
    Source.Changes = 0;
    HWND H = Sel()->Item(0)->GetHandle(R.Pos)->GetHandle();
    POINT Start = TestToScreen(H, POINT{3, 3});
    TestScreen().AdvanceClock(1000);
    TestMouseDown(nullptr, Start);
    ASSERT_NE(Eng()->GetDrawHandler(), nullptr);
    EXPECT_FALSE(IsWindowVisible(H));
    TestMouseMove(nullptr, POINT{Start.x + R.Dx, Start.y + R.Dy});
    TestMouseUp(nullptr, POINT{Start.x + R.Dx, Start.y + R.Dy});
    EXPECT_EQ(Box2->GetLeft(), R.Result.left);
    EXPECT_EQ(Box2->GetTop(), R.Result.top);
    EXPECT_EQ(Box2->GetLeft() + Box2->GetWidth(), R.Result.right);
    EXPECT_EQ(Box2->GetTop() + Box2->GetHeight(), R.Result.bottom);
    EXPECT_EQ(Source.Changes, R.Dx == 0 && R.Dy == 0 ? 0 : 1);
    EXPECT_TRUE(IsWindowVisible(Sel()->Item(0)->GetHandle(R.Pos)->GetHandle()));
  }
  // A control locked against resizing ignores its handles.
  Box2->SetBounds(150, 100, 61, 31);
  Box2->SetDesignInfo(static_cast<LongInt>(TKVXDesignerLockMode{lmNoResize}.Bits()));
  Designer->UpdateSelected();
  POINT Start = TestToScreen(Sel()->Item(0)->GetHandle(ppRight)->GetHandle(), POINT{3, 3});
  TestMouseDown(nullptr, Start);
  EXPECT_EQ(Eng()->GetDrawHandler(), nullptr);
  TestMouseUp(nullptr, POINT{Start.x + 30, Start.y});
  EXPECT_EQ(Box2->GetWidth(), 61);
  Box2->SetDesignInfo(0);
}

TEST_F(MouseTest, ARubberBandSelectsWhatItTouchesAndLeavesNoTrace) {
  TWinPicture Before = Shot();
  // From empty space of the root, over Box's corner and touching Box2's left edge.
  Press(POINT{300, 10});
  ASSERT_NE(Eng()->GetDrawHandler(), nullptr);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Root});
  MoveTo(POINT{150, 40});
  TWinPicture During = Shot();
  // The dotted band runs along y = 10 from x = 150 to 300; somewhere on it a pixel is XORed.
  bool Dotted = false;
  for (int X = 150; X <= 300; ++X)
    Dotted = Dotted || Xored(Before.Pixel(X, 10), During.Pixel(X, 10));
  EXPECT_TRUE(Dotted);
  Root->Perform(WM_CANCELMODE);
  TestPump();
  EXPECT_EQ(Shot().Pixels, Before.Pixels);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Root});

  Drag(POINT{300, 10}, POINT{105, 100});
  EXPECT_EQ(Selected(), (std::vector<TControl*>{Box, Box2}));
  // Ctrl on a panel's child bands inside the panel: the root does not stay in.
  POINT InPanel{5, 5};
  Press(InPanel, {VK_CONTROL}, Inner1->GetHandle());
  ASSERT_NE(Eng()->GetDrawHandler(), nullptr);
  EXPECT_EQ(Eng()->GetDrawHandler()->GetCanvas()->GetWinControl(), Panel1);
  TestMouseMove(Panel1->GetHandle(), POINT{130, 80});
  TestMouseUp(Panel1->GetHandle(), POINT{130, 80});
  EXPECT_EQ(Selected(), (std::vector<TControl*>{Inner1, Inner2}));
  EXPECT_EQ(Selection->IndexOf(Root), -1);
}

TEST_F(MouseTest, AnOfferedClassIsInsertedByClickOrDrag) {
  // A click: the default size at the grid point the click falls in, even where the way from
  // that point to the click is more than half a step (300 - 296 = 4 and 37 - 32 = 5 here).
  Source.Class = TPanel::StaticClass();
  TPanel* Probe = TPanel::Create(nullptr);
  const Integer DefW = Probe->GetWidth(), DefH = Probe->GetHeight();
  Probe->Free();
  ASSERT_GT(DefW, 1);
  Click(POINT{300, 37});
  Source.Class = TComponentClass();
  ASSERT_EQ(Sel()->Count(), 1);
  auto* NewPanel = dynamic_cast<TPanel*>(Sel()->Items(0));
  ASSERT_NE(NewPanel, nullptr);
  TControl* New = NewPanel;
  EXPECT_EQ(New->GetOwner(), Root);
  EXPECT_EQ(New->GetParent(), Root);
  EXPECT_FALSE(New->GetName().empty());
  EXPECT_EQ(New->GetLeft(), 296);
  EXPECT_EQ(New->GetTop(), 32);
  EXPECT_EQ(New->GetWidth(), DefW);
  EXPECT_EQ(New->GetHeight(), DefH);
  EXPECT_EQ(Source.Changes, 1);
  EXPECT_GE(All->IndexOf(New), 0);

  // A drag inside the panel starts on a grid point of the form (the panel is at (40, 150), so
  // (67, 21) goes to (64, 18)) and gets the dragged distance on the grid, plus one pixel.
  Source.Class = TRecBox::StaticClass();
  TestScreen().AdvanceClock(1000);
  TestMouseDown(Panel1->GetHandle(), POINT{67, 21});
  TestMouseMove(Panel1->GetHandle(), POINT{87, 34});
  TestMouseUp(Panel1->GetHandle(), POINT{87, 34});
  Source.Class = TComponentClass();
  New = dynamic_cast<TRecBox*>(Sel()->Items(0));
  ASSERT_NE(New, nullptr);
  EXPECT_EQ(New->GetParent(), Panel1);
  EXPECT_EQ(New->GetLeft(), 64);
  EXPECT_EQ(New->GetTop(), 18);
  EXPECT_EQ(New->GetWidth(), 25);
  EXPECT_EQ(New->GetHeight(), 17);

  // A container locked against insertion: the click selects instead.
  Panel1->SetDesignInfo(static_cast<LongInt>(TKVXDesignerLockMode{lmNoInsertIn}.Bits()));
  Source.Class = TRecBox::StaticClass();
  const Integer Count = Panel1->GetControlCount();
  Click(POINT{100, 100}, Panel1->GetHandle());
  EXPECT_EQ(Panel1->GetControlCount(), Count);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Panel1});
  Panel1->SetDesignInfo(0);

  // A non-visual class gets its marker at the grid point, its place in the design information.
  Designer->SetShowNonvisualComponents(true);
  Source.Class = TTimer::StaticClass();
  Click(POINT{333, 250});
  Source.Class = TComponentClass();
  ASSERT_EQ(Sel()->Count(), 1);
  ASSERT_TRUE(Eng()->IsMarker(Sel()->Items(0)));
  auto* M = static_cast<TNonvisualControl*>(Sel()->Items(0));
  EXPECT_EQ(M->GetLeft(), 328);
  EXPECT_EQ(M->GetTop(), 248);
  EXPECT_EQ(M->GetWidth(), 28);
  EXPECT_EQ(M->GetComponent()->GetDesignInfo(), (248 << 16) | 328);
}

}  // namespace
