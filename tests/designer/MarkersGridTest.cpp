// Markers of non-visual components (place kept in the design information, caption under the
// marker, hidden classes, going with their component, selectable like controls) and the grid
// painted on the design form (pattern size by step, dots fixed to the scrolled form).

#include "DesignerTestSupport.h"

#include "controls/Timer.h"
#include "designer/KVXDsgDesigner_p.h"
#include "graphics/Bitmap.h"

namespace {

// Checks the small marker windows that stand for non-visual components on the design form, and the
// dot grid painted behind the controls. The marker tests work on one timer whose place is kept in
// its design information; they change the designer's options, the component or the marker, and
// look at what the engine then finds. The grid tests set steps, scroll positions and colours and
// compare the pattern bitmap or single captured pixels. Where painting matters, messages are
// pumped before the pixels are read.
class MarkersTest : public DesignerFixture {
 public:
  void SetUp() override {
    DesignerFixture::SetUp();
    MakeFormRoot();
    Timer = TTimer::Create(Root);
    Timer->SetName("Timer1");
    // The top goes into the high word and the left edge into the low word: top 40, left 200.
    Timer->SetDesignInfo((40 << 16) | 200);
    ShowHost();
    Designer->SetShowNonvisualComponents(true);
    Designer->SetActive(true);
    TestPump();
  }
  TEngine* Eng() const { return Designer->GetEngine(); }
  // Looks the marker up on each call instead of keeping a pointer, because options can remove it;
  // the result is null while the timer has none.
  TNonvisualControl* Marker() const { return Eng()->FindMarker(Timer); }
  TTimer* Timer = nullptr;
};

TEST_F(MarkersTest, AMarkerSitsWhereTheDesignInformationSaysAndWritesItBack) {
  TNonvisualControl* M = Marker();
  ASSERT_NE(M, nullptr);
  EXPECT_EQ(Eng()->ControlOf(Timer), M);
  EXPECT_EQ(Eng()->ComponentOf(M), Timer);
  ASSERT_TRUE(M->HandleAllocated());
  EXPECT_EQ(GetParent(M->GetHandle()), Root->GetHandle());
  EXPECT_TRUE(IsWindowVisible(M->GetHandle()));
  EXPECT_EQ(M->GetLeft(), 200);
  EXPECT_EQ(M->GetTop(), 40);
  EXPECT_EQ(M->GetWidth(), 28);
  EXPECT_EQ(M->GetHeight(), 28);
  EXPECT_TRUE(Designer->IsDesignComponent(Timer));
  // The marker covers 200 to 228 across and 40 to 68 down, so this point hits it.
  EXPECT_EQ(Designer->ComponentAtPos(TPoint{210, 50}), Timer);

  // Negative coordinates are stored as 0: (-5, 7) gives only the top, 7 << 16, and (16, -1) only
  // the left edge, 16.
  const struct {
    Integer Left, Top;
    LongInt Info;
  } Rows[] = {{-5, 7, 7 << 16}, {16, -1, 16}, {300, 260, (260 << 16) | 300}};
  for (const auto& R : Rows) {
    // The size of 5 x 5 is ignored: a marker keeps its 28 pixels and takes only the new place.
    M->SetBounds(R.Left, R.Top, 5, 5);
    EXPECT_EQ(Timer->GetDesignInfo(), R.Info) << R.Left << "," << R.Top;
    EXPECT_EQ(M->GetWidth(), 28);
  }
  Designer->SetNonvisualComponentWidth(40);
  EXPECT_EQ(Marker()->GetWidth(), 40);
  // The new width leaves the place alone; 300 comes from the last row above.
  EXPECT_EQ(Marker()->GetLeft(), 300);
}

TEST_F(MarkersTest, TheCaptionIsCentredUnderTheMarkerAndFollowsRenames) {
  TNonvisualControlLabel* L = Marker()->GetLabel();
  // While captions are off the label object exists but has no parent window.
  EXPECT_EQ(L->GetParentWindow(), nullptr);
  Designer->SetShowComponentCaptions(true);
  TestPump();
  L = Marker()->GetLabel();
  ASSERT_EQ(L->GetParentWindow(), Root->GetHandle());
  EXPECT_TRUE(IsWindowVisible(L->GetHandle()));
  // The expected size is measured with the captions' font on a scratch bitmap, so the test holds
  // for whatever font is set.
  TBitmap* B = TBitmap::Create();
  B->GetCanvas()->GetFont()->Assign(Designer->GetComponentCaptionsFont());
  TSize Size = B->GetCanvas()->TextExtent("Timer1");
  TSize Longer = B->GetCanvas()->TextExtent("ALongerTimerName");
  B->Free();
  EXPECT_EQ(L->GetWidth(), Size.cx);
  EXPECT_EQ(L->GetHeight(), Size.cy);
  // Half of the extra width goes to each side. A caption 40 pixels wide would start at 200 - (40 -
  // 28) / 2 = 194.
  EXPECT_EQ(L->GetLeft(), 200 - (Size.cx - 28) / 2);
  EXPECT_EQ(L->GetTop(), 40 + 28);
  // The label has to follow the rename at once: no messages are pumped before it is measured
  // again.
  Timer->SetName("ALongerTimerName");
  EXPECT_EQ(L->GetWidth(), Longer.cx);
  EXPECT_EQ(L->GetLeft(), 200 - (Longer.cx - 28) / 2);
  // A click on the caption selects the marker's container, not the marker.
  EXPECT_EQ(Eng()->FindDesignControl(L), Root);
  Designer->SetShowComponentCaptions(false);
  EXPECT_EQ(Marker()->GetLabel()->GetParentWindow(), nullptr);
}

TEST_F(MarkersTest, HiddenClassesAndTheOptionDecideWhichComponentsHaveMarkers) {
  // Adding the class is enough to remove the marker; no update is asked for here.
  Designer->GetHiddenClasses()->Add(TTimer::StaticClass());
  EXPECT_EQ(Marker(), nullptr);
  EXPECT_EQ(Eng()->ControlOf(Timer), nullptr);
  // The handler below gets the address of this variable, so the variable has to outlive the
  // handler, which is taken off again further down.
  bool Show = true;
  Designer->SetOnShowNonvisualComponent(TKVXDesignerOnShowNonvisualComponent::Bind(
      +[](void* AData, TObject*, TComponent*, bool& AShow) { AShow = *static_cast<bool*>(AData); },
      &Show));
  // The handler answers true for the hidden class, and after this update its answer wins over the
  // list.
  Designer->UpdateNonvisualComponents();
  EXPECT_NE(Marker(), nullptr);
  Designer->SetOnShowNonvisualComponent({});
  Designer->GetHiddenClasses()->Clear();
  Designer->SetShowNonvisualComponents(false);
  EXPECT_TRUE(Eng()->GetMarkers().empty());
  Designer->SetShowNonvisualComponents(true);
  EXPECT_NE(Marker(), nullptr);
  // A new component gets its marker, a freed one takes it along, selected or not.
  TTimer* T2 = TTimer::Create(Root);
  T2->SetName("Timer2");
  ASSERT_NE(Eng()->FindMarker(T2), nullptr);
  Selection->SetOne(Timer);
  ASSERT_EQ(Eng()->GetSelCtrls()->Count(), 1);
  EXPECT_EQ(Eng()->GetSelCtrls()->Items(0), Marker());
  Timer->Free();
  // The timer is gone, and Marker() would look it up by this pointer.
  Timer = nullptr;
  // The marker left over is Timer2's. The freed timer was selected, so the selection has to be
  // empty in the engine and in the selection object.
  EXPECT_EQ(Eng()->GetMarkers().size(), 1u);
  EXPECT_EQ(Eng()->GetSelCtrls()->Count(), 0);
  EXPECT_EQ(Selection->GetCount(), 0);
  T2->Free();
  EXPECT_TRUE(Eng()->GetMarkers().empty());
}

TEST_F(MarkersTest, AMarkerWithoutAnImageShowsTheDefaultIconInsideItsFrame) {
  TWinPicture Pic = TestScreen().CaptureClient(Marker()->GetHandle());
  // The marker is 28 pixels wide and high, so its frame lies in column 0 and in column and row 27:
  // light on the left, dark on the right and at the bottom.
  EXPECT_EQ(Pic.Pixel(0, 5), static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
  EXPECT_EQ(Pic.Pixel(27, 5), static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(Pic.Pixel(5, 27), static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
  ASSERT_NE(Eng()->DefNonVisibleBitmap(), nullptr);
  EXPECT_EQ(Eng()->DefNonVisibleBitmap()->GetWidth(), 24);
  // Somewhere inside the icon's square the picture differs from the face colour.
  bool Drawn = false;
  // The 24-pixel icon sits in the middle of the 28-pixel marker, which leaves (28 - 24) / 2 = 2
  // pixels on each side, hence 2 to 25. The search stops at the first pixel that differs.
  for (int Y = 2; Y < 26 && !Drawn; ++Y)
    for (int X = 2; X < 26 && !Drawn; ++X)
      Drawn = Pic.Pixel(X, Y) != static_cast<COLORREF>(ColorToRGB(clBtnFace));
  EXPECT_TRUE(Drawn);
}

class GridTest : public DesignerFixture {};

TEST_F(GridTest, ThePatternIsAFewCellsOfTheStep) {
  MakeFormRoot();
  ShowHost();
  Designer->SetActive(true);
  // Each pattern size is a whole number of steps, so the pattern can be repeated without a break:
  // step 8 gives 2 cells, step 2 gives 5, step 32 gives 1, step 5 gives 2 and step 3 gives 3.
  const struct {
    Integer X, Y, W, H;
  } Rows[] = {{8, 8, 16, 16}, {2, 2, 10, 10}, {32, 32, 32, 32}, {5, 3, 10, 9}};
  for (const auto& R : Rows) {
    Designer->GetGrid()->SetXStep(R.X);
    Designer->GetGrid()->SetYStep(R.Y);
    TBitmap* B = Designer->GetEngine()->GetGridBitmap();
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->GetWidth(), R.W) << R.X;
    EXPECT_EQ(B->GetHeight(), R.H) << R.Y;
  }
}

TEST_F(GridTest, DotsStayOnTheScrolledFormsGridPoints) {
  MakeFormRoot();
  auto* F = static_cast<TForm*>(Root);
  // The ranges are set by hand, with automatic scrolling off, and leave room for the scroll
  // positions used below.
  F->SetAutoScroll(false);
  F->GetHorzScrollBar()->SetRange(2000);
  F->GetVertScrollBar()->SetRange(2000);
  ShowHost();
  Designer->GetGrid()->SetColor(clBlack);
  F->SetColor(clWhite);
  Designer->SetActive(true);
  TestPump();
  const COLORREF Dot = RGB(0, 0, 0);
  const COLORREF Back = RGB(255, 255, 255);
  // Takes a new picture on every call, so it shows the form as it was last painted.
  const auto Pixel = [&](int AX, int AY) {
    return TestScreen().CaptureClient(Root->GetHandle()).Pixel(AX, AY);
  };
  EXPECT_EQ(Pixel(120, 80), Dot);
  EXPECT_EQ(Pixel(121, 80), Back);
  EXPECT_EQ(Pixel(120, 81), Back);
  F->GetHorzScrollBar()->SetPosition(3);
  F->GetVertScrollBar()->SetPosition(13);
  TestPump();
  // Scrolled by (3, 13): the dot at form point (120, 88) shows at client (117, 75).
  EXPECT_EQ(Pixel(117, 75), Dot);
  // This client point now shows form point (123, 93), which is between the dots.
  EXPECT_EQ(Pixel(120, 80), Back);
  // The box has moved with the form, from 10 to 10 - 3 = 7.
  EXPECT_EQ(Box->GetLeft(), 7);
  Designer->GetGrid()->SetVisible(false);
  TestPump();
  EXPECT_EQ(Pixel(117, 75), Back);
}

}  // namespace
