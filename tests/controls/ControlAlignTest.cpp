// Alignment, anchors, constraints and AutoSize.
#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// [SECTION] Alignment table ----------------------------------------------------------------------

// Children placed in a 200 x 100 parent in the order given, each with an alignment and a start
// rectangle; the rectangles they must end with.
struct TAlignChild {
  TAlign Align;
  TRect Start;
  TRect Expected;
};
struct TAlignCase {
  const char* Name;
  std::vector<TAlignChild> Children;
};

class ControlAlignTable : public ControlTest, public ::testing::WithParamInterface<TAlignCase> {};

TEST_P(ControlAlignTable, ChildrenEndWhereTheFrameworkPutsThem) {
  // Without windows: the layout works on the fields alone. All children join at once, so the
  // order within a kind comes from the start positions alone.
  auto* Parent = TTestPanel::Create(nullptr);
  Parent->SetBounds(0, 0, 200, 100);
  Parent->DisableAlign();
  std::vector<TTestShape*> Children;
  for (const TAlignChild& C : GetParam().Children) {
    auto* S = TTestShape::Create(nullptr);
    S->SetBoundsRect(C.Start);
    S->SetAlign(C.Align);
    S->SetParent(Parent);
    Children.push_back(S);
  }
  Parent->EnableAlign();
  for (size_t I = 0; I < Children.size(); ++I)
    EXPECT_EQ(Children[I]->GetBoundsRect(), GetParam().Children[I].Expected) << "child " << I;
  Parent->Free();
}

// Kinds go top, bottom, left, right, client whatever the insertion order; within a kind by
// position; ties keep the insertion order.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlAlignTable,
    ::testing::Values(TAlignCase{"TopThenClient",
                                 {{alClient, Rect(0, 0, 10, 10), Rect(0, 20, 200, 100)},
                                  {alTop, Rect(0, 0, 10, 20), Rect(0, 0, 200, 20)}}},
                      TAlignCase{"AllKinds",
                                 {{alRight, Rect(0, 0, 30, 5), Rect(170, 15, 200, 90)},
                                  {alBottom, Rect(0, 0, 5, 10), Rect(0, 90, 200, 100)},
                                  {alClient, Rect(0, 0, 1, 1), Rect(40, 15, 170, 90)},
                                  {alLeft, Rect(0, 0, 40, 5), Rect(0, 15, 40, 90)},
                                  {alTop, Rect(0, 0, 5, 15), Rect(0, 0, 200, 15)}}},
                      TAlignCase{"TopBarsByPosition",
                                 {{alTop, Rect(0, 50, 5, 60), Rect(0, 10, 200, 20)},
                                  {alTop, Rect(0, 5, 5, 15), Rect(0, 0, 200, 10)}}},
                      TAlignCase{"LeftBarsTieKeepsInsertionOrder",
                                 {{alLeft, Rect(0, 0, 20, 5), Rect(0, 0, 20, 100)},
                                  {alLeft, Rect(0, 0, 30, 5), Rect(20, 0, 50, 100)}}},
                      TAlignCase{"BottomBarsNearestTheEdgeFirst",
                                 {{alBottom, Rect(0, 10, 5, 20), Rect(0, 70, 200, 80)},
                                  {alBottom, Rect(0, 80, 5, 100), Rect(0, 80, 200, 100)}}},
                      TAlignCase{"TooManyBarsLeaveAnEmptyClient",
                                 {{alTop, Rect(0, 0, 5, 70), Rect(0, 0, 200, 70)},
                                  {alBottom, Rect(0, 0, 5, 50), Rect(0, 50, 200, 100)},
                                  {alClient, Rect(0, 0, 5, 5), Rect(0, 70, 200, 70)}}},
                      TAlignCase{"NoneKeepsItsPlace",
                                 {{alNone, Rect(3, 4, 13, 14), Rect(3, 4, 13, 14)},
                                  {alTop, Rect(0, 0, 5, 10), Rect(0, 0, 200, 10)}}}),
    [](const ::testing::TestParamInfo<TAlignCase>& I) { return String(I.param.Name); });

// [SECTION] Re-layout triggers -------------------------------------------------------------------

using ControlAlign = ControlTest;

TEST_F(ControlAlign, LayoutFollowsResizeVisibilityAlignChangesAndRemoval) {
  THostWindow Host;
  auto* Parent = TTestPanel::Create(nullptr);
  Parent->SetBounds(0, 0, 200, 100);
  Parent->SetParentWindow(Host.Handle());
  auto* Bar = TTestPanel::Create(nullptr);
  Bar->SetBounds(0, 0, 10, 25);
  Bar->SetAlign(alTop);
  Bar->SetParent(Parent);
  auto* Fill = TTestShape::Create(nullptr);
  Fill->SetAlign(alClient);
  Fill->SetParent(Parent);
  EXPECT_EQ(Fill->GetBoundsRect(), Rect(0, 25, 200, 100));
  Integer Resized = 0;
  Parent->SetOnResize(
      TNotifyEvent::Bind([](void* D, TObject*) { ++*static_cast<Integer*>(D); }, &Resized));
  // The parent's window is resized from outside: WM_SIZE lays out again and tells OnResize.
  SetWindowPos(Parent->GetHandle(), nullptr, 0, 0, 300, 150, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(Resized, 1);
  EXPECT_EQ(Parent->GetBoundsRect(), Rect(0, 0, 300, 150));
  EXPECT_EQ(Bar->GetBoundsRect(), Rect(0, 0, 300, 25));
  EXPECT_EQ(Fill->GetBoundsRect(), Rect(0, 25, 300, 150));
  // A hidden bar leaves its room to the client; shown again it takes it back.
  Bar->SetVisible(false);
  EXPECT_EQ(Fill->GetBoundsRect(), Rect(0, 0, 300, 150));
  Bar->SetVisible(true);
  EXPECT_EQ(Fill->GetBoundsRect(), Rect(0, 25, 300, 150));
  // From top to left the bar keeps its thickness as its width.
  Bar->SetAlign(alLeft);
  EXPECT_EQ(Bar->GetBoundsRect(), Rect(0, 0, 25, 150));
  EXPECT_EQ(Fill->GetBoundsRect(), Rect(25, 0, 300, 150));
  Bar->Free();
  EXPECT_EQ(Fill->GetBoundsRect(), Rect(0, 0, 300, 150));
  // The control that moves goes first among its kind unless another lies before it: a bar moved
  // to the top edge takes the first place (how bars are reordered).
  auto* B1 = TTestShape::Create(nullptr);
  B1->SetHeight(10);
  B1->SetAlign(alTop);
  B1->SetParent(Parent);
  auto* B2 = TTestShape::Create(nullptr);
  B2->SetHeight(20);
  B2->SetTop(50);
  B2->SetAlign(alTop);
  B2->SetParent(Parent);
  EXPECT_EQ(B2->GetTop(), 10);
  B2->SetTop(0);
  EXPECT_EQ(B2->GetTop(), 0);
  EXPECT_EQ(B1->GetTop(), 20);
  B1->Free();
  B2->Free();
  // Inside DisableAlign / EnableAlign the layout waits and runs once at the end.
  auto* Top = TTestShape::Create(nullptr);
  Top->SetHeight(10);
  Top->SetAlign(alTop);
  Parent->DisableAlign();
  Top->SetParent(Parent);
  EXPECT_EQ(Fill->GetBoundsRect(), Rect(0, 0, 300, 150));
  Parent->EnableAlign();
  EXPECT_EQ(Fill->GetBoundsRect(), Rect(0, 10, 300, 150));
  Parent->Free();
}

TEST_F(ControlAlign, DesignStateCountsHiddenControlsTheDesignerShows) {
  auto* Parent = TTestPanel::Create(nullptr);
  Parent->SetBounds(0, 0, 100, 100);
  auto* Bar = TTestShape::Create(nullptr);
  Bar->SetHeight(20);
  Bar->SetAlign(alTop);
  Bar->SetVisible(false);
  Bar->SetParent(Parent);
  auto* Fill = TTestShape::Create(nullptr);
  Fill->SetAlign(alClient);
  Fill->SetParent(Parent);
  EXPECT_EQ(Fill->GetTop(), 0);
  Bar->SetDesigning(true);
  Parent->Realign();
  EXPECT_TRUE(Bar->IsVisibleOrDesigned());
  EXPECT_EQ(Fill->GetTop(), 20);
  // Hidden by the designer, or not shown at design time at all: no room.
  Bar->SetControlState(Bar->GetControlState() + TControlState{csDesignerHide});
  Parent->Realign();
  EXPECT_EQ(Fill->GetTop(), 0);
  Parent->Free();
}

// [SECTION] Anchors table ------------------------------------------------------------------------

struct TAnchorCase {
  const char* Name;
  TAnchors Anchors;
  TRect Expected;  // after the 200 x 100 parent grows to 300 x 160
};

class ControlAnchorTable : public ControlTest, public ::testing::WithParamInterface<TAnchorCase> {};

TEST_P(ControlAnchorTable, AnchoredSidesKeepTheirDistances) {
  auto* Parent = TTestPanel::Create(nullptr);
  Parent->SetBounds(0, 0, 200, 100);
  auto* C = TTestShape::Create(nullptr);
  C->SetParent(Parent);
  C->SetBounds(20, 10, 60, 30);  // right gap 120, bottom gap 60, centre (50, 25)
  C->SetAnchors(GetParam().Anchors);
  Parent->SetBounds(0, 0, 300, 160);
  EXPECT_EQ(C->GetBoundsRect(), GetParam().Expected);
  Parent->Free();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlAnchorTable,
    ::testing::Values(
        TAnchorCase{"LeftTop", {akLeft, akTop}, Rect(20, 10, 80, 40)},
        TAnchorCase{"RightBottom", {akRight, akBottom}, Rect(120, 70, 180, 100)},
        TAnchorCase{"LeftRightStretches", {akLeft, akTop, akRight}, Rect(20, 10, 180, 40)},
        TAnchorCase{
            "AllFourStretchBoth", {akLeft, akTop, akRight, akBottom}, Rect(20, 10, 180, 100)},
        TAnchorCase{"NoneKeepsTheCentreInProportion", {}, Rect(45, 25, 105, 55)}),
    [](const ::testing::TestParamInfo<TAnchorCase>& I) { return String(I.param.Name); });

TEST_F(ControlAlign, AnchorsCountFromWherethecontrolWasPlacedLast) {
  auto* Parent = TTestPanel::Create(nullptr);
  Parent->SetBounds(0, 0, 200, 100);
  auto* C = TTestShape::Create(nullptr);
  C->SetParent(Parent);
  C->SetAnchors({akLeft, akTop, akRight});
  C->SetBounds(10, 0, 50, 10);  // right gap 140
  Parent->SetWidth(300);
  EXPECT_EQ(C->GetWidth(), 150);
  // Placed again in the bigger parent: the new gap (100) is kept from now on.
  C->SetBounds(10, 0, 190, 10);
  Parent->SetWidth(250);
  EXPECT_EQ(C->GetWidth(), 140);
  Parent->Free();
}

// [SECTION] Constraints and AutoSize -------------------------------------------------------------

TEST_F(ControlAlign, ConstraintsAndCanResizeLimitEverySize) {
  THostWindow Host;
  auto* P = TTestPanel::Create(nullptr);
  P->SetParentWindow(Host.Handle());
  P->SetBounds(0, 0, 100, 100);
  P->GetConstraints()->SetMinWidth(50);
  P->GetConstraints()->SetMaxHeight(80);
  // The new limits apply at once.
  EXPECT_EQ(P->GetHeight(), 80);
  P->SetBounds(0, 0, 20, 200);
  EXPECT_EQ(P->GetBoundsRect(), Rect(0, 0, 50, 80));
  // From outside too: the window is held at the limits.
  SetWindowPos(P->GetHandle(), nullptr, 0, 0, 10, 300, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(P->GetBoundsRect(), Rect(0, 0, 50, 80));
  RECT R;
  GetWindowRect(P->GetHandle(), &R);
  EXPECT_EQ(R.right - R.left, 50);
  // A minimum above the maximum moves the maximum up.
  P->GetConstraints()->SetMinHeight(90);
  EXPECT_EQ(P->GetConstraints()->GetMaxHeight(), 90);
  // CanResize can veto.
  struct TVeto {
    void CanResize(TObject*, Integer&, Integer& H, bool& Resize) { Resize = H < 120; }
  } Veto;
  P->SetOnCanResize(
      TCanResizeEvent::Bind([](void* D, TObject* S, Integer& W, Integer& H,
                               bool& R) { static_cast<TVeto*>(D)->CanResize(S, W, H, R); },
                            &Veto));
  P->GetConstraints()->SetMaxHeight(0);
  P->SetBounds(0, 0, 60, 150);
  EXPECT_EQ(P->GetBoundsRect(), Rect(0, 0, 50, 90));
  P->Free();
}

// A graphic control that wants a fixed size when AutoSize is on.
class TSizedShape : public TTestShape {
 public:
  using TTestShape::TTestShape;
  bool CanAutoSize(Integer& W, Integer& H) override {
    W = 44;
    H = 22;
    return true;
  }
};

TEST_F(ControlAlign, AutoSizeTakesTheWantedSizeExceptWhereAlignmentDecides) {
  auto* Parent = TTestPanel::Create(nullptr);
  Parent->SetBounds(0, 0, 200, 100);
  auto* S = NewObject<TSizedShape>(nullptr);
  S->SetParent(Parent);
  S->SetAutoSize(true);
  EXPECT_EQ(S->GetBoundsRect(), Rect(0, 0, 44, 22));
  S->SetBounds(5, 5, 100, 100);
  EXPECT_EQ(S->GetBoundsRect(), Rect(5, 5, 49, 27));
  // Aligned at the top the width is the alignment's, the height its own.
  S->SetAlign(alTop);
  EXPECT_EQ(S->GetBoundsRect(), Rect(0, 0, 200, 22));
  // A container with AutoSize wraps its children.
  auto* Box = TTestPanel::Create(nullptr);
  Box->SetParent(Parent);
  auto* Inner = TTestShape::Create(nullptr);
  Inner->SetBounds(10, 10, 30, 15);
  Inner->SetParent(Box);
  Box->SetAutoSize(true);
  EXPECT_EQ(Box->GetWidth(), 40);
  EXPECT_EQ(Box->GetHeight(), 25);
  Parent->Free();
}

}  // namespace
