// Fonts and text: the family mapping, heights as the framework gives them, metrics and extents,
// TextOut's alignment and background, and DrawText's layout rules.

#include "win/Windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The sign of AHeight chooses its meaning: negative is the em height, positive the cell height.
// The caller owns the font and has to deselect it before deleting it.
HFONT MakeFont(const char* AFace, int AHeight, int AWeight = FW_NORMAL,
               BYTE APitch = DEFAULT_PITCH) {
  return CreateFont(AHeight, 0, 0, 0, AWeight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, APitch, AFace);
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HDC Screen = GetDC(nullptr);
    DC = CreateCompatibleDC(Screen);
    // The bitmap is made from the screen DC, because a new memory DC holds a monochrome one and a
    // compatible bitmap would copy that format.
    Bitmap = CreateCompatibleBitmap(Screen, 200, 80);
    ReleaseDC(nullptr, Screen);
    // The previous objects are kept because TearDown has to select them again before it can delete
    // the fixture's own.
    OldBitmap = SelectObject(DC, Bitmap);
    Font = MakeFont("Tahoma", -11);
    OldFont = SelectObject(DC, Font);
    Clear();
  }
  void TearDown() override {
    SelectObject(DC, OldFont);
    SelectObject(DC, OldBitmap);
    DeleteObject(Font);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
  void Clear() {
    RECT R = Rect(0, 0, 200, 80);
    FillRect(DC, &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The bounds of the pixels that are not white.
  RECT Ink() {
    // The bounds start inside out, so a blank bitmap returns {1000, 1000, -1, -1}, which equals no
    // real rectangle. Adding 1 to X and Y makes right and bottom exclusive, so the result compares
    // directly with Rect.
    RECT B{1000, 1000, -1, -1};
    for (int Y = 0; Y < 80; ++Y)
      for (int X = 0; X < 200; ++X)
        if (GetPixel(DC, X, Y) != RGB(255, 255, 255)) {
          B.left = std::min<LONG>(B.left, X);
          B.top = std::min<LONG>(B.top, Y);
          B.right = std::max<LONG>(B.right, X + 1);
          B.bottom = std::max<LONG>(B.bottom, Y + 1);
        }
    return B;
  }
  // Measures with whatever font is selected in DC at that moment, so the order of SelectObject and
  // Extent matters in the tests.
  SIZE Extent(const char* AText) {
    SIZE S;
    GetTextExtentPoint32(DC, AText, static_cast<int>(std::strlen(AText)), &S);
    return S;
  }
  HDC DC = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ OldBitmap = nullptr;
  HFONT Font = nullptr;
  HGDIOBJ OldFont = nullptr;
};

TEST_F(TextTest, NamedFamiliesMapOntoInstalledOnes) {
  struct TCase {
    const char* Named;
    BYTE Pitch;
    const char* Installed;
  };
  // The expected faces need the Liberation and DejaVu fonts to be installed. A known name decides
  // the family whatever its case, as "arial" shows; for an unknown name the pitch decides, so "No
  // Such Font" becomes DejaVu Sans Mono when FIXED_PITCH is asked for.
  const TCase Cases[] = {
      {"Segoe UI", DEFAULT_PITCH, "Liberation Sans"},
      {"Tahoma", DEFAULT_PITCH, "Liberation Sans"},
      {"MS Sans Serif", DEFAULT_PITCH, "Liberation Sans"},
      {"arial", DEFAULT_PITCH, "Liberation Sans"},
      {"Courier New", DEFAULT_PITCH, "Liberation Mono"},
      {"Times New Roman", DEFAULT_PITCH, "Liberation Serif"},
      {"DejaVu Serif", DEFAULT_PITCH, "DejaVu Serif"},
      {"No Such Font", DEFAULT_PITCH, "DejaVu Sans"},
      {"No Such Font", FIXED_PITCH, "DejaVu Sans Mono"},
      {"", FF_ROMAN, "DejaVu Serif"},
  };
  for (const TCase& C : Cases) {
    HFONT F = MakeFont(C.Named, -11, FW_NORMAL, C.Pitch);
    HGDIOBJ Old = SelectObject(DC, F);
    char Face[LF_FACESIZE];
    // GetTextFace reports the font that was really chosen, not the name asked for.
    GetTextFace(DC, sizeof(Face), Face);
    EXPECT_STREQ(Face, C.Installed) << C.Named;
    SelectObject(DC, Old);
    DeleteObject(F);
  }
}

TEST_F(TextTest, NegativeHeightsAreTheEmAndPositiveOnesTheCell) {
  TEXTMETRIC TM;
  ASSERT_TRUE(GetTextMetrics(DC, &TM));
  EXPECT_EQ(TM.tmHeight, TM.tmAscent + TM.tmDescent);
  // The cell height less the internal leading is the em height, so a request of -11 has to come
  // back as 11.
  EXPECT_EQ(TM.tmHeight - TM.tmInternalLeading, 11);
  EXPECT_GE(TM.tmHeight, 12);
  EXPECT_LE(TM.tmHeight, 15);
  EXPECT_GT(TM.tmAveCharWidth, 3);
  EXPECT_TRUE(TM.tmPitchAndFamily & TMPF_FIXED_PITCH);  // the bit means variable pitch
  HFONT Cell = MakeFont("Tahoma", 20);
  SelectObject(DC, Cell);
  GetTextMetrics(DC, &TM);
  // A positive height asks for the whole cell; one pixel either way is allowed.
  EXPECT_NEAR(TM.tmHeight, 20, 1);
  HFONT Mono = MakeFont("Courier New", -13);
  SelectObject(DC, Mono);
  GetTextMetrics(DC, &TM);
  EXPECT_FALSE(TM.tmPitchAndFamily & TMPF_FIXED_PITCH);
  // In a fixed-pitch font the narrowest and the widest letters advance by the same amount.
  EXPECT_EQ(Extent("iiii").cx, Extent("MMMM").cx);
  // Selecting Font again releases Mono, so both test fonts can be deleted.
  SelectObject(DC, Font);
  DeleteObject(Cell);
  DeleteObject(Mono);
  // Bold is wider.
  HFONT Bold = MakeFont("Tahoma", -11, FW_BOLD);
  // Measured while the normal weight is still selected, to compare with the bold width below.
  int Plain = Extent("Caption").cx;
  SelectObject(DC, Bold);
  EXPECT_GT(Extent("Caption").cx, Plain);
  SelectObject(DC, Font);
  DeleteObject(Bold);
}

TEST_F(TextTest, ExtentsMatchWhatIsDrawn) {
  SIZE S = Extent("Wg");
  TEXTMETRIC TM;
  GetTextMetrics(DC, &TM);
  EXPECT_EQ(S.cy, TM.tmHeight);
  // With a transparent background, Ink sees glyph pixels alone and not the cell around them.
  SetBkMode(DC, TRANSPARENT);
  TextOut(DC, 10, 5, "Wg", 2);
  RECT I = Ink();
  EXPECT_GE(I.left, 10);
  EXPECT_LE(I.right, 10 + S.cx + 1);
  EXPECT_GE(I.top, 5);
  EXPECT_LE(I.bottom, 5 + S.cy);
  int Fit = 0;
  int Dx[8];
  // The width allowed is exactly that of "abc", so three characters fit. Dx holds running widths:
  // Dx[2] ends the third character and Dx[7] the whole string, which is measured even past the
  // limit.
  GetTextExtentExPoint(DC, "abcdefgh", 8, Extent("abc").cx, &Fit, Dx, &S);
  EXPECT_EQ(Fit, 3);
  EXPECT_EQ(Dx[2], Extent("abc").cx);
  EXPECT_EQ(Dx[7], S.cx);
}

TEST_F(TextTest, TextOutAlignsToItsReferencePointAndFillsTheCellWhenOpaque) {
  SIZE S = Extent("Hi");
  TEXTMETRIC TM;
  GetTextMetrics(DC, &TM);
  // A blue background shows up against the white bitmap, so Ink returns the whole filled cell.
  SetBkColor(DC, RGB(0, 0, 255));
  SetBkMode(DC, OPAQUE);
  // The reference point (100, 40) is the exclusive bottom right corner of the cell, so its last
  // pixel is (99, 39).
  SetTextAlign(DC, TA_RIGHT | TA_BOTTOM);
  TextOut(DC, 100, 40, "Hi", 2);
  EXPECT_EQ(Ink(), Rect(100 - S.cx, 40 - TM.tmHeight, 100, 40));
  EXPECT_EQ(GetPixel(DC, 99, 39), RGB(0, 0, 255));
  Clear();
  // With TA_UPDATECP the coordinates given to TextOut are ignored: the text starts at the current
  // position (10, 30), which then moves right by the text's width. The baseline lies at 30, so the
  // cell starts one ascent higher.
  SetTextAlign(DC, TA_LEFT | TA_BASELINE | TA_UPDATECP);
  MoveToEx(DC, 10, 30, nullptr);
  TextOut(DC, 0, 0, "Hi", 2);
  POINT P;
  GetCurrentPositionEx(DC, &P);
  EXPECT_EQ(P, Point(10 + S.cx, 30));
  EXPECT_EQ(Ink(), Rect(10, 30 - TM.tmAscent, 10 + S.cx, 30 - TM.tmAscent + TM.tmHeight));
  // Without this reset the current position would also override the coordinates given to
  // ExtTextOut below.
  SetTextAlign(DC, TA_LEFT | TA_TOP);
  // ETO_CLIPPED keeps the text in its rectangle.
  Clear();
  // Four pixels wide and 30 high, this is narrower than "WWW" and taller than a line. ETO_OPAQUE
  // fills all of it and ETO_CLIPPED stops the text at its edges, so the ink is exactly the
  // rectangle.
  RECT Clip = Rect(10, 10, 14, 40);
  ExtTextOut(DC, 10, 10, ETO_CLIPPED | ETO_OPAQUE, &Clip, "WWW", 3, nullptr);
  EXPECT_EQ(Ink(), Clip);
}

TEST_F(TextTest, DrawTextCalculatesItsRectangle) {
  TEXTMETRIC TM;
  GetTextMetrics(DC, &TM);
  // DT_CALCRECT draws nothing and writes the measured size back into the rectangle, so R is set
  // again before each measurement.
  RECT R = Rect(0, 0, 1000, 0);
  EXPECT_EQ(DrawText(DC, "Caption", -1, &R, DT_CALCRECT | DT_SINGLELINE), TM.tmHeight);
  EXPECT_EQ(R, Rect(0, 0, Extent("Caption").cx, TM.tmHeight));
  // Prefixes: "&&" is an ampersand, "&x" is x.
  R = Rect(0, 0, 1000, 0);
  DrawText(DC, "&File && Edit", -1, &R, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(R.right, Extent("File & Edit").cx);
  R = Rect(0, 0, 1000, 0);
  DrawText(DC, "&File", -1, &R, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(R.right, Extent("&File").cx);
  // Word breaks: as many words a line as fit.
  int Two = Extent("one two").cx;
  // Two pixels to spare do not make room for a third word, which goes to a second line; the right
  // edge then shrinks to the wider line.
  R = Rect(0, 0, Two + 2, 0);
  EXPECT_EQ(DrawText(DC, "one two three", -1, &R, DT_CALCRECT | DT_WORDBREAK), 2 * TM.tmHeight);
  EXPECT_EQ(R.right, Two);
  // A word wider than the rectangle stays whole and widens it.
  R = Rect(0, 0, 5, 0);
  DrawText(DC, "unbreakable", -1, &R, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(R.right, Extent("unbreakable").cx);
  EXPECT_EQ(R.bottom, TM.tmHeight);
  // Lines break at line feeds unless single line.
  R = Rect(0, 0, 1000, 0);
  // A carriage return with its line feed is a single break, so this makes three lines and not
  // four.
  EXPECT_EQ(DrawText(DC, "a\r\nb\nc", -1, &R, DT_CALCRECT), 3 * TM.tmHeight);
  // An end ellipsis keeps the text inside.
  R = Rect(0, 0, 40, 0);
  DrawText(DC, "A rather long caption", -1, &R, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(R.right, 40);
  EXPECT_GE(R.right, Extent("...").cx);
  // Tabs expand to eight average characters.
  R = Rect(0, 0, 1000, 0);
  DrawText(DC, "a\tb", -1, &R, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  // "a" is narrower than the first tab stop, so "b" starts exactly there.
  EXPECT_EQ(R.right, 8 * TM.tmAveCharWidth + Extent("b").cx);
}

TEST_F(TextTest, DrawTextAlignsAndUnderlinesThePrefix) {
  TEXTMETRIC TM;
  GetTextMetrics(DC, &TM);
  SetBkMode(DC, TRANSPARENT);
  SIZE S = Extent("M");
  RECT R = Rect(0, 0, 200, 80);
  DrawText(DC, "M", 1, &R, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  RECT I = Ink();
  // The cell is centred by whole-pixel halves; the glyph may be smaller than its cell, so the
  // checks are limits rather than equalities.
  int Left = (200 - S.cx) / 2, Top = (80 - TM.tmHeight) / 2;
  EXPECT_GE(I.left, Left);
  EXPECT_LE(I.right, Left + S.cx + 1);
  EXPECT_GE(I.top, Top);
  EXPECT_LE(I.bottom, Top + TM.tmHeight);
  Clear();
  DrawText(DC, "M", 1, &R, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
  I = Ink();
  EXPECT_GE(I.left, 200 - S.cx - 1);
  EXPECT_LE(I.bottom, 80);
  EXPECT_GE(I.top, 80 - TM.tmHeight);
  // The prefix character gets a one-pixel underline below the baseline; DT_HIDEPREFIX leaves it
  // out.
  Clear();
  R = Rect(10, 10, 200, 80);
  DrawText(DC, "&W", -1, &R, DT_SINGLELINE);
  // Row 10 + tmAscent is the first below the baseline; the underline is expected one row further
  // down.
  int Y = 10 + TM.tmAscent + 1;
  int Under = 0;
  // Each comparison adds 0 or 1, so the sum equals the width only if every column of the row is
  // black.
  for (int X = 10; X < 10 + Extent("W").cx; ++X) Under += GetPixel(DC, X, Y) == RGB(0, 0, 0);
  EXPECT_EQ(Under, Extent("W").cx);
  Clear();
  DrawText(DC, "&W", -1, &R, DT_SINGLELINE | DT_HIDEPREFIX);
  Under = 0;
  for (int X = 10; X < 10 + Extent("W").cx; ++X) Under += GetPixel(DC, X, Y) == RGB(0, 0, 0);
  // Some black pixels are tolerated here; a complete line is not.
  EXPECT_LT(Under, Extent("W").cx);
}

}  // namespace
