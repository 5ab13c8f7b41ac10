// Fills under a clipping region: every figure drawn through a clip must leave exactly the pixels
// it draws without one inside the clip, and nothing outside. Clips of one rectangle, of a few and
// of many (thin stripes) take different ways through the raster code; pattern brushes and XOR
// modes show a pixel met twice or skipped.

#include "support/WinTest.h"

#include <functional>
#include <vector>

namespace {

constexpr int W = 48;
constexpr int H = 40;

class TMemDC {
 public:
  TMemDC() {
    HDC Screen = GetDC(nullptr);
    DC = CreateCompatibleDC(Screen);
    Bitmap = CreateCompatibleBitmap(Screen, W, H);
    ReleaseDC(nullptr, Screen);
    Old = SelectObject(DC, Bitmap);
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X)
        SetPixelV(DC, X, Y, RGB((X * 29 + Y * 7) & 0xFF, (X * 5 + Y * 41) & 0xFF, (X * Y) & 0xFF));
  }
  ~TMemDC() {
    SelectObject(DC, Old);
    DeleteDC(DC);
    DeleteObject(Bitmap);
  }
  TMemDC(const TMemDC&) = delete;
  TMemDC& operator=(const TMemDC&) = delete;
  COLORREF Pixel(int AX, int AY) const { return GetPixel(DC, AX, AY); }

  HDC DC;
  HBITMAP Bitmap;
  HGDIOBJ Old;
};

// A 5 x 3 colour pattern brush: its rows repeat at odd distances.
HBRUSH MakePatternBrush() {
  HDC Screen = GetDC(nullptr);
  HDC M = CreateCompatibleDC(Screen);
  HBITMAP B = CreateCompatibleBitmap(Screen, 5, 3);
  ReleaseDC(nullptr, Screen);
  HGDIOBJ Old = SelectObject(M, B);
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < 5; ++X) SetPixelV(M, X, Y, RGB(40 * X, 90 * Y, 200 - 30 * X));
  SelectObject(M, Old);
  DeleteDC(M);
  HBRUSH Br = CreatePatternBrush(B);
  DeleteObject(B);
  return Br;
}

TEST(ClippedFillTest, AClippedFigureEqualsTheUnclippedOneInsideTheClipOnly) {
  struct TClip {
    const char* Name;
    std::vector<RECT> Rects;
  };
  std::vector<RECT> Stripes;
  for (int Y = 0; Y < H; Y += 2) Stripes.push_back(RECT{Y % 6, Y, W - Y % 5, Y + 1});
  for (int X = 0; X < W; X += 3) Stripes.push_back(RECT{X, 0, X + 1, H});
  const TClip Clips[] = {
      {"one rectangle", {RECT{5, 4, 30, 33}}},
      {"a few rectangles", {RECT{2, 2, 12, 20}, RECT{20, 6, 44, 14}, RECT{8, 25, 40, 38}}},
      {"many stripes", Stripes},
  };
  HBRUSH Pattern = MakePatternBrush();
  HBRUSH Solid = CreateSolidBrush(RGB(10, 200, 90));
  HPEN Pen = CreatePen(PS_SOLID, 1, RGB(250, 20, 120));
  const struct {
    const char* Name;
    std::function<void(HDC)> Draw;
  } Figures[] = {
      {"solid fill",
       [&](HDC D) {
         RECT R{3, 1, 45, 37};
         FillRect(D, &R, Solid);
       }},
      {"pattern fill",
       [&](HDC D) {
         RECT R{1, 3, 47, 39};
         FillRect(D, &R, Pattern);
       }},
      {"pattern painted with XOR over a region",
       [&](HDC D) {
         HRGN R = TestUnion({RECT{0, 0, 30, 20}, RECT{10, 15, 48, 40}});
         SelectObject(D, Pattern);
         SetROP2(D, R2_XORPEN);
         PaintRgn(D, R);
         DeleteObject(R);
       }},
      {"rectangle with pen and pattern, XOR",
       [&](HDC D) {
         SelectObject(D, Pen);
         SelectObject(D, Pattern);
         SetROP2(D, R2_XORPEN);
         Rectangle(D, 4, 3, 41, 35);
       }},
      {"small rectangles, pen and solid brush",
       [&](HDC D) {
         SelectObject(D, Pen);
         SelectObject(D, Solid);
         for (int Y = 0; Y + 6 <= H; Y += 5)
           for (int X = 0; X + 6 <= W; X += 7) Rectangle(D, X, Y, X + 6, Y + 6);
         Rectangle(D, 1, 1, 3, 3);  // no inside: the pen fills it
       }},
  };
  for (const auto& F : Figures) {
    TMemDC Plain;
    F.Draw(Plain.DC);
    for (const TClip& C : Clips) {
      SCOPED_TRACE(std::string(F.Name) + ", " + C.Name);
      TMemDC Before;
      TMemDC Clipped;
      HRGN Clip = TestUnion(C.Rects);
      SelectClipRgn(Clipped.DC, Clip);
      F.Draw(Clipped.DC);
      // GetPixel answers only inside the clip.
      SelectClipRgn(Clipped.DC, nullptr);
      int Wrong = 0;
      for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
          COLORREF Want = PtInRegion(Clip, X, Y) ? Plain.Pixel(X, Y) : Before.Pixel(X, Y);
          if (Clipped.Pixel(X, Y) != Want && Wrong++ < 3)
            ADD_FAILURE() << "pixel (" << X << ", " << Y << "): " << std::hex << Clipped.Pixel(X, Y)
                          << " not " << Want << " (plain " << Plain.Pixel(X, Y) << ", before "
                          << Before.Pixel(X, Y) << ")";
        }
      EXPECT_EQ(Wrong, 0);
      DeleteObject(Clip);
    }
  }
  DeleteObject(Pattern);
  DeleteObject(Solid);
  DeleteObject(Pen);
}

TEST(ClippedFillTest, RegionsWithOneRectangleOperandMatchThePixelModel) {
  // One operand a single rectangle, the other several: each side of the intersection and the
  // difference of two rectangles in every relative position.
  const std::vector<RECT> Many = {RECT{0, 0, 10, 10}, RECT{12, 0, 20, 6}, RECT{4, 8, 16, 18},
                                  RECT{18, 14, 26, 24}};
  const RECT Rects[] = {RECT{2, 2, 8, 8},   RECT{5, 5, 22, 22},   RECT{-3, 4, 30, 9},
                        RECT{9, 9, 13, 13}, RECT{30, 30, 34, 34}, RECT{0, 0, 26, 24}};
  for (const RECT& R : Rects) {
    for (int Mode : {RGN_AND, RGN_DIFF}) {
      for (int Order = 0; Order < 2; ++Order) {
        HRGN A = Order ? TestUnion(Many) : CreateRectRgnIndirect(&R);
        HRGN B = Order ? CreateRectRgnIndirect(&R) : TestUnion(Many);
        HRGN Out = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(Out, A, B, Mode);
        for (int Y = -4; Y < 36; ++Y)
          for (int X = -4; X < 36; ++X) {
            bool InA = PtInRegion(A, X, Y), InB = PtInRegion(B, X, Y);
            bool Want = Mode == RGN_AND ? InA && InB : InA && !InB;
            ASSERT_EQ(PtInRegion(Out, X, Y) != 0, Want)
                << "mode " << Mode << " order " << Order << " at " << X << ", " << Y;
          }
        DeleteObject(A);
        DeleteObject(B);
        DeleteObject(Out);
      }
    }
    // Two rectangles: the difference is the banded frame around their overlap.
    const RECT Other{4, 4, 12, 20};
    HRGN A = CreateRectRgnIndirect(&R), B = CreateRectRgnIndirect(&Other);
    HRGN Out = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(Out, A, B, RGN_DIFF);
    HRGN Ref = TestUnion({});
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.right; ++X)
        if (!PtInRegion(B, X, Y)) {
          HRGN P = CreateRectRgn(X, Y, X + 1, Y + 1);
          CombineRgn(Ref, Ref, P, RGN_OR);
          DeleteObject(P);
        }
    // Equal regions have equal rectangles: the fast answer is banded like the general one.
    EXPECT_TRUE(EqualRgn(Out, Ref));
    DeleteObject(A);
    DeleteObject(B);
    DeleteObject(Out);
    DeleteObject(Ref);
  }
}

}  // namespace
