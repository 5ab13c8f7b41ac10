// Canvases against pixels: every operation draws into a bitmap, and the test reads the pixels back.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"

#include <cstdlib>
#include <vector>

namespace {

// Gives each test a fresh 40 x 30 bitmap and that bitmap's own canvas. Drawing goes through Canvas
// and checking goes through Bitmap, so an assertion sees what really reached the pixels. The tests
// count on the new bitmap being white: clWhite in an assertion usually means nothing was drawn
// there.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Bitmap = TBitmap::Create(40, 30);
    Canvas = Bitmap->GetCanvas();
  }
  void TearDown() override { Bitmap->Free(); }
  TColor At(int X, int Y) { return Bitmap->GetPixel(X, Y); }
  // Matches exact colours over a half-open rectangle: right and bottom are left out, as in the
  // drawing calls, so the same Rect can be given to both.
  int Count(TColor AColor, const TRect& R) {
    int N = 0;
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.right; ++X) N += At(X, Y) == AColor;
    return N;
  }
  int Count(TColor AColor) {
    return Count(AColor, Rect(0, 0, Bitmap->GetWidth(), Bitmap->GetHeight()));
  }
  // Pixels whose colour is closer to AInk than to ABackground (text is smoothed at its edges).
  int Inked(TColor AInk, TColor ABackground, const TRect& R) {
    // Sums the differences of the three colour bytes. Navy against yellow is 255 + 255 + 128 =
    // 638. A pixel equally far from both colours does not count as ink, because the comparison
    // below is strict.
    auto Dist = [](TColor A, TColor B) {
      int D = 0;
      for (int Shift : {0, 8, 16}) D += std::abs(((A >> Shift) & 0xFF) - ((B >> Shift) & 0xFF));
      return D;
    };
    int N = 0;
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.right; ++X)
        N += Dist(At(X, Y), AInk) < Dist(At(X, Y), ABackground);
    return N;
  }
  // Row by row from the top, so two snapshots are equal only if every pixel is.
  std::vector<TColor> Snapshot() {
    std::vector<TColor> Out;
    for (int Y = 0; Y < Bitmap->GetHeight(); ++Y)
      for (int X = 0; X < Bitmap->GetWidth(); ++X) Out.push_back(At(X, Y));
    return Out;
  }
  // The weights add up to 100, so black gives 0, white gives 255, and pure red 255 * 30 / 100 =
  // 76.
  static int Luma(TColor C) {
    const COLORREF V = static_cast<COLORREF>(C);
    return (GetRValue(V) * 30 + GetGValue(V) * 59 + GetBValue(V) * 11) / 100;
  }
  TBitmap* Bitmap = nullptr;
  // Borrowed from Bitmap and gone with it, so TearDown frees only the bitmap.
  TCanvas* Canvas = nullptr;
};

}  // namespace

TEST_F(CanvasTest, FillsAndFramesLeaveTheRightAndBottomEdgesOut) {
  Canvas->GetBrush()->SetColor(clRed);
  Canvas->FillRect(Rect(2, 3, 6, 5));
  // 4 columns by 2 rows.
  EXPECT_EQ(Count(clRed), 8);
  EXPECT_EQ(At(2, 3), clRed);
  EXPECT_EQ(At(5, 4), clRed);
  EXPECT_EQ(At(6, 4), clWhite);
  EXPECT_EQ(At(5, 5), clWhite);

  Canvas->GetBrush()->SetColor(clBlue);
  Canvas->FrameRect(Rect(10, 10, 15, 14));
  // The frame is one pixel thick and takes the brush's colour: two rows of 5, and two sides of 2
  // between them.
  EXPECT_EQ(Count(clBlue), 2 * 5 + 2 * 2);
  EXPECT_EQ(At(12, 12), clWhite);

  // Rectangle: the pen outlines, the brush fills the inside.
  Canvas->GetPen()->SetColor(clGreen);
  Canvas->GetBrush()->SetColor(clYellow);
  Canvas->Rectangle(20, 2, 26, 7);
  // The shape covers 6 x 5 = 30 pixels: 18 of outline here and 4 x 3 = 12 of inside below.
  EXPECT_EQ(Count(clGreen, Rect(20, 2, 26, 7)), 2 * 6 + 2 * 3);
  EXPECT_EQ(Count(clYellow, Rect(20, 2, 26, 7)), 4 * 3);
  EXPECT_EQ(At(26, 3), clWhite);

  // A clear brush leaves the inside alone.
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->Rectangle(30, 20, 36, 26);
  EXPECT_EQ(At(33, 23), clWhite);
  EXPECT_EQ(At(30, 23), clGreen);
}

TEST_F(CanvasTest, LinesLeaveTheirEndPointOutAndMoveThePen) {
  Canvas->GetPen()->SetColor(clBlack);
  Canvas->MoveTo(1, 1);
  Canvas->LineTo(6, 1);
  EXPECT_EQ(Canvas->GetPenPos(), Point(6, 1));
  // Columns 1 to 5. This counts the whole canvas, so it has to come before the polyline adds more
  // black.
  EXPECT_EQ(Count(clBlack), 5);
  EXPECT_EQ(At(6, 1), clWhite);
  // Only the last point is left out; the corner at (1, 9) joins both segments.
  Canvas->Polyline({Point(1, 5), Point(1, 9), Point(5, 9)});
  EXPECT_EQ(At(1, 7), clBlack);
  EXPECT_EQ(At(4, 9), clBlack);
  EXPECT_EQ(At(5, 9), clWhite);
  Canvas->SetPenPos(Point(20, 20));
  EXPECT_EQ(Canvas->GetPenPos(), Point(20, 20));
}

TEST_F(CanvasTest, XorPensAndFocusRectanglesDrawnTwiceRestoreEveryPixel) {
  // Teal on the left half and white on the right, so the shapes cross two different backgrounds.
  Canvas->GetBrush()->SetColor(clTeal);
  Canvas->FillRect(Rect(0, 0, 20, 30));
  const std::vector<TColor> Before = Snapshot();
  Canvas->GetPen()->SetMode(pmXor);
  // XOR with white inverts each channel: teal (0, 128, 128) becomes (255, 127, 127), and the
  // second pass turns it back. Pixels where the line crosses the rectangle are inverted once more
  // per pass, which still makes an even number in total.
  Canvas->GetPen()->SetColor(clWhite);
  Canvas->GetBrush()->SetStyle(bsClear);
  for (int Pass = 0; Pass < 2; ++Pass) {
    Canvas->Rectangle(5, 5, 35, 25);
    Canvas->MoveTo(0, 0);
    Canvas->LineTo(39, 29);
  }
  EXPECT_EQ(Snapshot(), Before);
  Canvas->DrawFocusRect(Rect(3, 3, 30, 20));
  // Shows that the first call drew something; otherwise the comparison after the second would
  // prove nothing.
  EXPECT_NE(Snapshot(), Before);
  Canvas->DrawFocusRect(Rect(3, 3, 30, 20));
  EXPECT_EQ(Snapshot(), Before);
}

TEST_F(CanvasTest, ShapesFillTheirInside) {
  Canvas->GetPen()->SetColor(clBlack);
  Canvas->GetBrush()->SetColor(clLime);
  Canvas->Ellipse(0, 0, 20, 20);
  EXPECT_EQ(At(10, 10), clLime);
  EXPECT_EQ(At(0, 0), clWhite);  // the corner is outside the ellipse
  Canvas->GetBrush()->SetColor(clFuchsia);
  Canvas->Polygon({Point(22, 2), Point(38, 2), Point(30, 18)});
  // At row 6 the triangle spans about columns 24 to 36; at row 16 only about 29 to 31, so (23, 16)
  // lies outside.
  EXPECT_EQ(At(30, 6), clFuchsia);
  EXPECT_EQ(At(23, 16), clWhite);
  Canvas->GetBrush()->SetColor(clAqua);
  Canvas->RoundRect(2, 22, 38, 29, 6, 6);
  EXPECT_EQ(At(20, 25), clAqua);
}

TEST_F(CanvasTest, TextUsesTheFontColourOverTheBrushUnlessTheBrushIsClear) {
  Canvas->GetFont()->SetName("Arial");
  Canvas->GetFont()->SetColor(clNavy);
  Canvas->GetBrush()->SetColor(clYellow);
  const TSize Size = Canvas->TextExtent("Wg");
  EXPECT_GE(Size.cy, 11);
  EXPECT_LE(Size.cy, 16);
  EXPECT_EQ(Canvas->TextHeight("Wg"), Size.cy);
  EXPECT_GT(Canvas->TextWidth("WWW"), Canvas->TextWidth("W"));
  EXPECT_EQ(Canvas->TextWidth(""), 0);

  Canvas->TextOut(1, 1, "Wg");
  // Smoothed edges are blends of the two colours, so ink is judged by nearness instead of an exact
  // match.
  EXPECT_GT(Inked(clNavy, clYellow, Rect(1, 1, 1 + Size.cx, 1 + Size.cy)), 10);
  EXPECT_GT(Count(clYellow, Rect(1, 1, 1 + Size.cx, 1 + Size.cy)), 5);  // opaque background
  // The pen moves right by the width of the text and stays at its top.
  EXPECT_EQ(Canvas->GetPenPos(), Point(1 + Size.cx, 1));

  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->TextOut(1, 15, "Wg");
  EXPECT_EQ(Count(clYellow, Rect(1, 15, 1 + Size.cx, 15 + Size.cy)), 0);
  EXPECT_GT(Inked(clNavy, clWhite, Rect(1, 15, 1 + Size.cx, 15 + Size.cy)), 10);
}

TEST_F(CanvasTest, TextRectClipsAndFillsItsRectangle) {
  Canvas->GetFont()->SetColor(clBlack);
  Canvas->GetBrush()->SetColor(clSilver);
  Canvas->TextRect(Rect(5, 5, 15, 20), 5, 5, "WWWWWWWW");
  EXPECT_EQ(Count(clWhite, Rect(5, 5, 15, 20)), 0);  // the rectangle is filled or written
  EXPECT_GT(Inked(clBlack, clSilver, Rect(5, 5, 15, 20)), 10);
  EXPECT_EQ(Count(clWhite, Rect(15, 0, 40, 30)), 25 * 30);  // nothing past the right edge

  // With a format: the calculated rectangle of centred single-line text.
  TRect R = Rect(0, 0, 40, 30);
  String Text = "Wg";
  // tfCalcRect makes the call shrink R from 40 x 30 to the extent of the text.
  Canvas->TextRect(R, Text, {tfCalcRect, tfSingleLine});
  EXPECT_EQ(R.Width(), Canvas->TextWidth("Wg"));
  EXPECT_EQ(R.Height(), Canvas->TextHeight("Wg"));
  EXPECT_EQ(TextFormatToDrawTextFlags({tfCenter, tfVerticalCenter, tfSingleLine, tfEndEllipsis}),
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

TEST_F(CanvasTest, PicturesDrawAtTheirSizeTransparentlyOrStretched) {
  TBitmap* Glyph = TBitmap::Create();
  Glyph->LoadFromResourceName("KVXPICURSOR");
  Canvas->GetBrush()->SetColor(clRed);
  Canvas->FillRect(Rect(0, 0, 40, 30));
  Canvas->Draw(0, 0, Glyph);
  // The glyph is 9 x 9 with 28 black pixels, 4 in each of its 7 middle rows; the rest is fuchsia.
  EXPECT_EQ(Count(clFuchsia, Rect(0, 0, 9, 9)), 81 - 28);
  Glyph->SetTransparent(true);
  // Wipes the opaque copy, so that the fuchsia count can cover the whole canvas.
  Canvas->FillRect(Rect(0, 0, 40, 30));
  Canvas->Draw(10, 10, Glyph);
  EXPECT_EQ(Count(clFuchsia), 0);
  EXPECT_EQ(Count(clBlack, Rect(10, 10, 19, 19)), 28);
  EXPECT_EQ(At(10, 10), clRed);

  Glyph->SetTransparent(false);
  Canvas->StretchDraw(Rect(20, 0, 38, 18), Glyph);  // twice as large
  // Doubling both sides turns each black pixel into four. The exact count also requires that
  // stretching blends no colours.
  EXPECT_EQ(Count(clBlack, Rect(20, 0, 38, 18)), 28 * 4);
  Canvas->Draw(0, 0, nullptr);  // nothing to draw

  // CopyRect from another canvas, and BrushCopy replacing a colour by the brush.
  TBitmap* Other = TBitmap::Create(4, 4);
  Other->GetCanvas()->GetBrush()->SetColor(clBlue);
  // Paints the left two columns; the right two stay white, giving 8 pixels of each colour.
  Other->GetCanvas()->FillRect(Rect(0, 0, 2, 4));
  Canvas->CopyRect(Rect(0, 20, 4, 24), Other->GetCanvas(), Rect(0, 0, 4, 4));
  EXPECT_EQ(Count(clBlue, Rect(0, 20, 4, 24)), 8);
  EXPECT_EQ(Count(clWhite, Rect(0, 20, 4, 24)), 8);
  Canvas->GetBrush()->SetColor(clGreen);
  Canvas->BrushCopy(Rect(6, 20, 10, 24), Other, Rect(0, 0, 4, 4), clWhite);
  EXPECT_EQ(Count(clBlue, Rect(6, 20, 10, 24)), 8);
  EXPECT_EQ(Count(clGreen, Rect(6, 20, 10, 24)), 8);
  Other->Free();
  Glyph->Free();
}

TEST_F(CanvasTest, PixelsClipRectPatternsAndNotifications) {
  int Changing = 0, Changed = 0;
  // The handlers write to counters local to this test, while the canvas lives until TearDown, so
  // both are removed again below.
  Canvas->SetOnChanging(
      TNotifyEvent::Bind([](void* D, TObject*) { ++*static_cast<int*>(D); }, &Changing));
  Canvas->SetOnChange(
      TNotifyEvent::Bind([](void* D, TObject*) { ++*static_cast<int*>(D); }, &Changed));
  Canvas->SetPixel(3, 4, clPurple);
  EXPECT_EQ(Canvas->GetPixel(3, 4), clPurple);
  EXPECT_EQ(Canvas->GetPixel(3, 5), clWhite);
  // One notification of each kind per drawing call; the reads above raise none.
  EXPECT_EQ(Changing, 1);
  EXPECT_EQ(Changed, 1);
  Canvas->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(Changed, 2);
  EXPECT_EQ(Canvas->GetClipRect(), Rect(0, 0, 40, 30));
  Canvas->SetOnChanging(nullptr);
  Canvas->SetOnChange(nullptr);

  // A pattern brush from an 8 x 8 bitmap with vertical lines at even columns.
  TBitmap* Pattern = TBitmap::Create(8, 8);
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 8; X += 2) Pattern->SetPixel(X, Y, clMaroon);
  Canvas->GetBrush()->SetBitmap(Pattern);
  Canvas->FillRect(Rect(0, 10, 16, 12));
  // Half of 16 x 2 pixels.
  EXPECT_EQ(Count(clMaroon, Rect(0, 10, 16, 12)), 16);
  EXPECT_EQ(At(0, 10), clMaroon);
  EXPECT_EQ(At(1, 10), clWhite);
  // Detached before Pattern is freed, so the brush cannot refer to a dead bitmap.
  Canvas->GetBrush()->SetBitmap(nullptr);
  Pattern->Free();

  // A canvas without a context cannot draw.
  TCanvas* Bare = TCanvas::Create();
  EXPECT_THROW(Bare->FillRect(Rect(0, 0, 1, 1)), ECanvasError);
  // One on a borrowed context draws there; the context stays the caller's.
  HDC DC = Canvas->GetHandle();
  Bare->SetHandle(DC);
  Bare->GetBrush()->SetColor(clOlive);
  Bare->FillRect(Rect(39, 29, 40, 30));
  // Lets go of the borrowed context before Bare is freed.
  Bare->SetHandle(nullptr);
  EXPECT_EQ(At(39, 29), clOlive);
  Bare->Free();
}

TEST_F(CanvasTest, GradientsAndTheDitherPattern) {
  GradientFillCanvas(Canvas, clBlack, clWhite, Rect(0, 0, 40, 2), gdHorizontal);
  EXPECT_EQ(At(0, 0), clBlack);
  EXPECT_LT(Luma(At(10, 1)), Luma(At(30, 1)));
  // The last column need not reach the end colour: 39/40 of the way to white is about 248.
  EXPECT_GT(Luma(At(39, 0)), 240);
  GradientFillCanvas(Canvas, clRed, clBlue, Rect(0, 10, 4, 30), gdVertical);
  EXPECT_EQ(At(2, 10), clRed);
  EXPECT_GT(GetBValue(COLORREF(At(2, 29))), 230);

  // Calls with the same two colours return the same bitmap, so the test must not free it.
  TBitmap* Dither = AllocPatternBitmap(clBtnFace, clBtnHighlight);
  EXPECT_EQ(AllocPatternBitmap(clBtnFace, clBtnHighlight), Dither);  // shared
  EXPECT_EQ(Dither->GetWidth(), 8);
  // Pixels hold real colours, so the system colours are resolved before comparing.
  EXPECT_EQ(Dither->GetPixel(0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(Dither->GetPixel(1, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Dither->GetPixel(1, 1), ColorToRGB(clBtnFace));
  Canvas->GetBrush()->SetBitmap(Dither);
  Canvas->FillRect(Rect(10, 10, 14, 12));
  // Neighbours in a checkerboard differ wherever the pattern starts.
  EXPECT_NE(At(10, 10), At(11, 10));
  Canvas->GetBrush()->SetBitmap(nullptr);
}
