// Regions: the banded rectangle algebra against a plain pixel model, and the HRGN functions.

#include "support/WinTest.h"
#include "win/Windows.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

using TPixels = std::set<std::pair<int, int>>;

// Samples a fixed grid from -2 to 59 on both axes. The random test's coordinates reach at most 40
// + 13 = 53, so there is a margin on each side where stray pixels would show.
TPixels PixelsOf(HRGN ARgn) {
  TPixels P;
  for (int Y = -2; Y < 60; ++Y)
    for (int X = -2; X < 60; ++X)
      if (PtInRegion(ARgn, X, Y)) P.insert({X, Y});
  return P;
}

// The reference model: right and bottom are excluded, so a rectangle of zero width or height adds
// nothing, and the set absorbs overlaps.
TPixels PixelsOf(const std::vector<RECT>& ARects) {
  TPixels P;
  for (const RECT& R : ARects)
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.right; ++X) P.insert({X, Y});
  return P;
}

// Every rectangle the region holds, as GetRegionData gives them.
std::vector<RECT> RectsOf(HRGN ARgn) {
  // Called without a buffer, GetRegionData returns the number of bytes needed; the second call
  // fills them in.
  DWORD N = GetRegionData(ARgn, 0, nullptr);
  std::vector<char> Buf(N);
  auto* D = reinterpret_cast<RGNDATA*>(Buf.data());
  GetRegionData(ARgn, N, D);
  auto* R = reinterpret_cast<RECT*>(D->Buffer);
  return std::vector<RECT>(R, R + D->rdh.nCount);
}

TEST(RegionTest, CombinationsMatchThePixelModel) {
  // The seed is fixed, so the round number printed by a failure leads back to the same rectangles.
  std::mt19937 Rng(7);
  std::uniform_int_distribution<int> Coord(0, 40);
  for (int Round = 0; Round < 60; ++Round) {
    std::vector<RECT> A, B;
    for (int I = 0; I < 1 + Round % 5; ++I) {
      int X = Coord(Rng), Y = Coord(Rng);
      // The sizes are 0 to 13, so empty rectangles turn up among the inputs too.
      A.push_back(Rect(X, Y, X + Coord(Rng) / 3, Y + Coord(Rng) / 3));
      X = Coord(Rng);
      Y = Coord(Rng);
      B.push_back(Rect(X, Y, X + Coord(Rng) / 3, Y + Coord(Rng) / 3));
    }
    HRGN RA = TestUnion(A), RB = TestUnion(B), Out = CreateRectRgn(0, 0, 0, 0);
    TPixels PA = PixelsOf(A), PB = PixelsOf(B);
    // The inputs are checked first: if a union were wrong, every combination below would fail for
    // the wrong reason.
    ASSERT_EQ(PixelsOf(RA), PA) << "round " << Round;
    struct TCase {
      int Mode;
      bool (*Keep)(bool, bool);
    };
    const TCase Cases[] = {{RGN_AND, [](bool X, bool Y) { return X && Y; }},
                           {RGN_OR, [](bool X, bool Y) { return X || Y; }},
                           {RGN_XOR, [](bool X, bool Y) { return X != Y; }},
                           {RGN_DIFF, [](bool X, bool Y) { return X && !Y; }}};
    for (const TCase& C : Cases) {
      int Kind = CombineRgn(Out, RA, RB, C.Mode);
      TPixels Expected;
      for (int Y = -2; Y < 60; ++Y)
        for (int X = -2; X < 60; ++X)
          if (C.Keep(PA.count({X, Y}) > 0, PB.count({X, Y}) > 0)) Expected.insert({X, Y});
      EXPECT_EQ(PixelsOf(Out), Expected) << "round " << Round << " mode " << C.Mode;
      // The expected kind follows from the pixels and the rectangle count: no pixels is
      // NULLREGION, one rectangle SIMPLEREGION, more COMPLEXREGION.
      EXPECT_EQ(Kind, Expected.empty() ? NULLREGION
                                       : (RectsOf(Out).size() == 1 ? SIMPLEREGION : COMPLEXREGION));
      // Banded: sorted, same-band rectangles share top and bottom and never touch.
      std::vector<RECT> Rs = RectsOf(Out);
      // Within a band the gap must be strict, since touching rectangles should have been joined;
      // separate bands may meet, so P.bottom may equal Q.top.
      for (size_t I = 1; I < Rs.size(); ++I) {
        const RECT &P = Rs[I - 1], &Q = Rs[I];
        if (P.top == Q.top) {
          EXPECT_EQ(P.bottom, Q.bottom);
          EXPECT_LT(P.right, Q.left);
        } else {
          EXPECT_LE(P.bottom, Q.top);
        }
      }
    }
    DeleteObject(RA);
    DeleteObject(RB);
    DeleteObject(Out);
  }
}

TEST(RegionTest, EqualRegionsHaveEqualRectangles) {
  // The same pixels built two ways compare equal: bands are merged and normalised.
  HRGN A = TestUnion({Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)});
  HRGN B = TestUnion({Rect(0, 0, 20, 5), Rect(0, 5, 20, 10)});
  EXPECT_TRUE(EqualRgn(A, B));
  EXPECT_EQ(RectsOf(A).size(), 1u);
  RECT Box;
  EXPECT_EQ(GetRgnBox(A, &Box), SIMPLEREGION);
  EXPECT_EQ(Box, Rect(0, 0, 20, 10));
  // The box moves to x 5..25 and y -5..5, so column 24 is the last one inside and 25 is out.
  EXPECT_EQ(OffsetRgn(A, 5, -5), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(A, 24, -5));
  EXPECT_FALSE(PtInRegion(A, 25, -5));
  EXPECT_FALSE(EqualRgn(A, B));
  // This probe shares exactly one pixel with the region, (24, 4); starting it at 25 leaves none.
  RECT Probe = Rect(24, 4, 30, 30);
  EXPECT_TRUE(RectInRegion(A, &Probe));
  Probe = Rect(25, 4, 30, 30);
  EXPECT_FALSE(RectInRegion(A, &Probe));
  DeleteObject(A);
  DeleteObject(B);
}

TEST(RegionTest, ManyRectanglesAtOnce) {
  // The visible region of a window with thousands of small children is one subtraction.
  std::vector<RECT> Handles;
  // The factors scatter 2000 distinct positions, with right edges up to 905 and bottoms up to 655,
  // all inside the 1000 x 700 client.
  for (int I = 0; I < 2000; ++I) Handles.push_back(Bounds((I * 37) % 900, (I * 53) % 650, 6, 6));
  std::vector<char> Buf(sizeof(RGNDATAHEADER) + Handles.size() * sizeof(RECT));
  auto* D = reinterpret_cast<RGNDATA*>(Buf.data());
  D->rdh = RGNDATAHEADER{};
  D->rdh.nCount = static_cast<DWORD>(Handles.size());
  std::copy(Handles.begin(), Handles.end(), reinterpret_cast<RECT*>(D->Buffer));
  HRGN All = ExtCreateRegion(nullptr, static_cast<DWORD>(Buf.size()), D);
  HRGN Client = CreateRectRgn(0, 0, 1000, 700);
  // Client is both the destination and the first source.
  CombineRgn(Client, Client, All, RGN_DIFF);
  for (const RECT& H : Handles) {
    EXPECT_FALSE(PtInRegion(Client, H.left, H.top));
    EXPECT_FALSE(PtInRegion(Client, H.right - 1, H.bottom - 1));
  }
  // No handle reaches this corner, so it must survive; an emptied region would pass the loop above
  // but fail here.
  EXPECT_TRUE(PtInRegion(Client, 999, 699));
  DeleteObject(All);
  DeleteObject(Client);
}

TEST(RegionTest, ShapedRegionsAndErrors) {
  HRGN E = CreateEllipticRgn(0, 0, 20, 10);
  EXPECT_TRUE(PtInRegion(E, 10, 5));
  EXPECT_FALSE(PtInRegion(E, 0, 0));
  RECT Box;
  GetRgnBox(E, &Box);
  EXPECT_EQ(Box, Rect(0, 0, 20, 10));
  // The long side runs along x + y = 10: (1, 1) lies inside, while (8, 8) is within the bounding
  // box but beyond that side.
  POINT Tri[] = {{0, 0}, {10, 0}, {0, 10}};
  HRGN P = CreatePolygonRgn(Tri, 3, ALTERNATE);
  EXPECT_TRUE(PtInRegion(P, 1, 1));
  EXPECT_FALSE(PtInRegion(P, 8, 8));
  // RGN_AND needs a second source, so null is an error; RGN_COPY reads the first source alone.
  EXPECT_EQ(CombineRgn(P, E, nullptr, RGN_AND), ERROR);
  EXPECT_EQ(CombineRgn(P, E, nullptr, RGN_COPY), COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(P, E));
  DeleteObject(E);
  DeleteObject(P);
  // A deleted handle is expected to give an error, not the old box.
  EXPECT_EQ(GetRgnBox(E, &Box), ERROR);
}

}  // namespace
