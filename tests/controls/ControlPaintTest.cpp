// Painting: graphic children in the parent's WM_PAINT in z-order and clipped to their bounds,
// windowed children in their own windows, PaintTo, ScrollBy and the rectangles Invalidate asks
// for. One picture of the scene is kept as an artifact.
#include "ControlsTestSupport.h"

#include "graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace {

// Panel P (white, 0,0, 200 x 120) in a host: red G1 (10,10, 40 x 30), blue G2 in front of it
// (30, 20, 40 x 30), green windowed W (100, 10, 60 x 40) holding yellow graphic WG (5, 5, 10 x 10).
class ControlPaint : public ControlTest {
 protected:
  THostWindow Host;
  TTestPanel* P = nullptr;
  TTestShape *G1 = nullptr, *G2 = nullptr, *WG = nullptr;
  TTestPanel* W = nullptr;

  template <class T>
  T* Make(TWinControl* AParent, TRect ABounds, TColor AColor) {
    T* C = T::Create(nullptr);
    C->SetBoundsRect(ABounds);
    C->SetColor(AColor);
    C->SetParent(AParent);
    return C;
  }
  void SetUp() override {
    ControlTest::SetUp();
    P = TTestPanel::Create(nullptr);
    P->SetBounds(0, 0, 200, 120);
    P->SetColor(clWhite);
    P->SetParentWindow(Host.Handle());
    G1 = Make<TTestShape>(P, Bounds(10, 10, 40, 30), clRed);
    G2 = Make<TTestShape>(P, Bounds(30, 20, 40, 30), clBlue);
    W = Make<TTestPanel>(P, Bounds(100, 10, 60, 40), clLime);
    WG = Make<TTestShape>(W, Bounds(5, 5, 10, 10), clYellow);
    ControlPump();
  }
  void TearDown() override {
    P->Free();
    ControlTest::TearDown();
  }
  COLORREF At(Integer X, Integer Y) {
    return TestScreen().CaptureClient(P->GetHandle()).Pixel(X, Y);
  }
};

TEST_F(ControlPaint, GraphicChildrenPaintInZOrderOverTheParentAndUnderWindows) {
  TWinPicture Shot = TestScreen().CaptureClient(P->GetHandle());
  TestScreen().SaveArtifact(Shot, "controls/graphic-and-windowed-children.png");
  EXPECT_EQ(Shot.Pixel(5, 5), ColorToRGB(clWhite));
  EXPECT_EQ(Shot.Pixel(15, 15), ColorToRGB(clRed));
  EXPECT_EQ(Shot.Pixel(35, 25), ColorToRGB(clBlue));  // G2 lies in front of G1
  EXPECT_EQ(Shot.Pixel(65, 45), ColorToRGB(clBlue));
  EXPECT_EQ(Shot.Pixel(71, 45), ColorToRGB(clWhite));  // clipped to G2's bounds
  EXPECT_EQ(Shot.Pixel(130, 40), ColorToRGB(clLime));
  EXPECT_EQ(Shot.Pixel(107, 17), ColorToRGB(clYellow));
  // Hit tests see the same order: front-most first, through windowed children with AllLevels.
  EXPECT_EQ(P->ControlAtPos(Point(35, 25), false), G2);
  EXPECT_EQ(P->ControlAtPos(Point(107, 17), false, true), W);
  EXPECT_EQ(P->ControlAtPos(Point(107, 17), false, true, true), WG);
  // The order changes, the picture follows.
  G1->BringToFront();
  ControlPump();
  EXPECT_EQ(At(35, 25), ColorToRGB(clRed));
  G1->SetVisible(false);
  ControlPump();
  EXPECT_EQ(At(15, 15), ColorToRGB(clWhite));
  EXPECT_EQ(At(35, 25), ColorToRGB(clBlue));
  // A graphic control never paints over a windowed sibling.
  G2->SetBounds(90, 0, 100, 100);
  ControlPump();
  EXPECT_EQ(At(95, 5), ColorToRGB(clBlue));
  EXPECT_EQ(At(130, 40), ColorToRGB(clLime));
}

TEST_F(ControlPaint, InvalidateAsksForTheControlsOwnRectangle) {
  UpdateWindow(P->GetHandle());
  RECT R;
  EXPECT_FALSE(GetUpdateRect(P->GetHandle(), &R, FALSE));
  G1->Invalidate();
  ASSERT_TRUE(GetUpdateRect(P->GetHandle(), &R, FALSE));
  EXPECT_EQ(R, Bounds(10, 10, 40, 30));
  ValidateRect(P->GetHandle(), nullptr);
  // Moving repaints the old place and the new one.
  G1->SetBounds(150, 80, 20, 20);
  ASSERT_TRUE(GetUpdateRect(P->GetHandle(), &R, FALSE));
  EXPECT_EQ(R, Rect(10, 10, 170, 100));
}

TEST_F(ControlPaint, AGraphicControlsCanvasDrawsOutsidePaintingInItsOwnCoordinates) {
  TCanvas* C = G1->GetCanvas();
  C->GetBrush()->SetColor(clFuchsia);
  C->FillRect(Rect(0, 0, 5, 5));
  // Clipped to the control: a rectangle reaching past it stops at its edge.
  C->FillRect(Rect(0, 25, 10, 60));
  TWinPicture Shot = TestScreen().CaptureClient(P->GetHandle(), false);
  EXPECT_EQ(Shot.Pixel(12, 12), ColorToRGB(clFuchsia));
  EXPECT_EQ(Shot.Pixel(15, 37), ColorToRGB(clFuchsia));
  EXPECT_EQ(Shot.Pixel(15, 42), ColorToRGB(clWhite));
}

TEST_F(ControlPaint, PaintToDrawsTheControlAndItsChildrenIntoAnyContext) {
  TBitmap* B = TBitmap::Create();
  B->SetPixelFormat(pf32bit);
  B->SetSize(200, 120);
  B->GetCanvas()->GetBrush()->SetColor(clBlack);
  B->GetCanvas()->FillRect(Rect(0, 0, 200, 120));
  P->PaintTo(B->GetCanvas()->GetHandle(), 0, 0);
  EXPECT_EQ(B->GetCanvas()->GetPixel(5, 5), clWhite);
  EXPECT_EQ(B->GetCanvas()->GetPixel(35, 25), clBlue);
  EXPECT_EQ(B->GetCanvas()->GetPixel(130, 40), clLime);
  EXPECT_EQ(B->GetCanvas()->GetPixel(107, 17), clYellow);
  B->Free();
}

TEST_F(ControlPaint, ScrollByMovesEveryChildAndThePicture) {
  P->ScrollBy(20, 10);
  EXPECT_EQ(G1->GetBoundsRect(), Bounds(30, 20, 40, 30));
  EXPECT_EQ(W->GetBoundsRect(), Bounds(120, 20, 60, 40));
  RECT R;
  GetWindowRect(W->GetHandle(), &R);
  MapWindowPoints(nullptr, P->GetHandle(), reinterpret_cast<POINT*>(&R), 2);
  EXPECT_EQ(R, Bounds(120, 20, 60, 40));
  ControlPump();
  EXPECT_EQ(At(35, 25), ColorToRGB(clRed));
  EXPECT_EQ(At(15, 15), ColorToRGB(clWhite));
  EXPECT_EQ(At(150, 55), ColorToRGB(clLime));
}

}  // namespace
