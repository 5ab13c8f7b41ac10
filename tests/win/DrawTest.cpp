// Drawing: raster operations (every ROP2 mode, the ternary blit codes, XOR twice restores),
// Win32's pixel conventions, brushes and their origin, bitmaps and DIB sections, monochrome
// conversions.

#include "support/WinTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A memory context over a 32-bit bitmap, filled with a pattern of colours so that every
// operation meets different pixels.
class TMemCanvas {
 public:
  // The bitmap is made compatible with the screen context, not with the new memory context: that
  // one still holds a monochrome bitmap at this point and would yield another monochrome one. The
  // screen context is needed just for these two calls and goes back at once.
  TMemCanvas(int AWidth, int AHeight) : W(AWidth), H(AHeight) {
    HDC Screen = GetDC(nullptr);
    DC = CreateCompatibleDC(Screen);
    Bitmap = CreateCompatibleBitmap(Screen, AWidth, AHeight);
    ReleaseDC(nullptr, Screen);
    Old = SelectObject(DC, Bitmap);
  }
  // The order matters: a bitmap can't be deleted while it is selected, so the one the context came
  // with is put back first. Then the context goes, and the bitmap after it.
  ~TMemCanvas() {
    SelectObject(DC, Old);
    DeleteDC(DC);
    DeleteObject(Bitmap);
  }
  // Each channel steps by its own amount in X and Y and wraps at 256, so neighbours differ in all
  // three: (0, 0) is RGB(0, 0, 0), (1, 0) is RGB(37, 7, 91) and (0, 1) is RGB(11, 53, 17). In red,
  // X = 7 gives 259, which wraps to 3.
  void Pattern() {
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X)
        SetPixelV(DC, X, Y,
                  RGB((X * 37 + Y * 11) & 0xFF, (X * 7 + Y * 53) & 0xFF, (X * 91 + Y * 17) & 0xFF));
  }
  // Reads the canvas row by row, so pixel (X, Y) lands at index Y * W + X; on a canvas 48 wide,
  // (3, 2) is entry 99. Two snapshots can then be compared as whole vectors. GetPixel yields
  // CLR_INVALID outside a clip region, so take snapshots with no clip set.
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> R;
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) R.push_back(GetPixel(DC, X, Y));
    return R;
  }
  int W, H;
  HDC DC;
  HBITMAP Bitmap;
  HGDIOBJ Old;
};

// A drawing step and the name that failure messages show for it. Draw runs twice on the same
// context and both runs must touch the same pixels, so it has to leave behind no state that would
// shift or recolour the second run.
struct TFigure {
  const char* Name;
  std::function<void(HDC)> Draw;
};

// XOR with the same value undoes itself: a channel of 0x25 under the pen's 0x80 becomes 0xA5, and
// the second pass makes it 0x25 again. This holds even where one figure meets a pixel several
// times, as long as both passes meet it equally often. Five pens, eight figures, two background
// modes and two brushes give 160 combinations.
TEST(DrawTest, XorFiguresDrawnTwiceRestoreEveryPixel) {
  const TFigure Figures[] = {
      {"rectangle, solid pen", [](HDC D) { Rectangle(D, 3, 4, 40, 30); }},
      {"rectangle, thin", [](HDC D) { Rectangle(D, 10, 10, 11, 40); }},
      {"ellipse", [](HDC D) { Ellipse(D, 2, 2, 45, 33); }},
      {"round rectangle", [](HDC D) { RoundRect(D, 2, 2, 45, 33, 10, 8); }},
      {"crossing polyline",
       [](HDC D) {
         // The third segment cuts across the first, so some pixels belong to more than one
         // segment.
         POINT P[] = {{1, 1}, {40, 30}, {40, 1}, {1, 30}, {20, 5}};
         Polyline(D, P, 5);
       }},
      {"polygon",
       [](HDC D) {
         POINT P[] = {{5, 2}, {45, 10}, {30, 35}, {2, 25}};
         Polygon(D, P, 4);
       }},
      {"lines",
       [](HDC D) {
         // The start is set here so that the figure doesn't depend on the current position left by
         // earlier drawing. Each LineTo leaves out its end pixel and the next one begins on it, so
         // a corner such as (47, 3) is drawn by one segment only.
         MoveToEx(D, 0, 0, nullptr);
         LineTo(D, 47, 3);
         LineTo(D, 20, 37);
         LineTo(D, 0, 0);
       }},
      {"pie", [](HDC D) { Pie(D, 0, 0, 40, 40, 40, 20, 20, 0); }},
  };
  struct TPen {
    const char* Name;
    int Style;
    int Width;
  };
  // The broken styles appear with width 1 only, because CreatePen draws them solid at larger
  // widths. Widths 2 and 3 cover wide outlines, one even and one odd.
  const TPen Pens[] = {{"solid 1", PS_SOLID, 1},
                       {"dot 1", PS_DOT, 1},
                       {"dash 1", PS_DASH, 1},
                       {"solid 2", PS_SOLID, 2},
                       {"solid 3", PS_SOLID, 3}};
  TMemCanvas C(48, 38);
  for (const TPen& P : Pens)
    for (const TFigure& F : Figures) {
      // The background mode decides what happens between the dashes of a pen and the lines of a
      // hatch: OPAQUE combines those gaps with the background colour, TRANSPARENT leaves them
      // alone. Both must be undone by the second pass.
      for (int Bk : {TRANSPARENT, OPAQUE})
        for (bool HollowBrush : {true, false}) {
          // The pattern is redrawn for each combination, so a figure that fails to restore the
          // canvas can't spoil the ones after it.
          C.Pattern();
          std::vector<COLORREF> Before = C.Pixels();
          HPEN Pen = CreatePen(P.Style, P.Width, RGB(128, 128, 128));
          HBRUSH Brush = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 90));
          HGDIOBJ OldPen = SelectObject(C.DC, Pen);
          HGDIOBJ OldBrush = SelectObject(C.DC, HollowBrush ? GetStockObject(NULL_BRUSH) : Brush);
          SetROP2(C.DC, R2_XORPEN);
          SetBkMode(C.DC, Bk);
          SetBkColor(C.DC, RGB(10, 200, 30));
          F.Draw(C.DC);
          std::vector<COLORREF> Once = C.Pixels();
          F.Draw(C.DC);
          std::vector<COLORREF> Twice = C.Pixels();
          // Copy mode and the old objects return before the deletions, since a pen or brush still
          // selected would not go at once. The hatch brush is deleted in the hollow case too,
          // where it was created but not selected.
          SetROP2(C.DC, R2_COPYPEN);
          SelectObject(C.DC, OldPen);
          SelectObject(C.DC, OldBrush);
          DeleteObject(Pen);
          DeleteObject(Brush);
          // Guards the next check: a figure that drew nothing would leave the canvas equal to
          // Before and pass as restored.
          EXPECT_NE(Once, Before) << F.Name << " / " << P.Name;
          EXPECT_EQ(Twice, Before)
              << F.Name << " / " << P.Name << " bk " << Bk << " hollow " << HollowBrush;
        }
    }
  // The other inverting operations.
  const TFigure Inverting[] = {
      {"focus rectangle",
       [](HDC D) {
         RECT R = Rect(3, 3, 30, 20);
         DrawFocusRect(D, &R);
       }},
      {"invert rectangle",
       [](HDC D) {
         RECT R = Rect(3, 3, 30, 20);
         InvertRect(D, &R);
       }},
      {"pattern XOR blit",
       [](HDC D) {
         // The brush is made anew in each call, but the brush origin stays put, so both blits lay
         // the hatch over the same pixels. PATINVERT is itself an XOR with the pattern and doesn't
         // use the context's ROP2 mode.
         HBRUSH B = CreateHatchBrush(HS_CROSS, RGB(1, 2, 3));
         HGDIOBJ O = SelectObject(D, B);
         PatBlt(D, 1, 1, 40, 30, PATINVERT);
         SelectObject(D, O);
         DeleteObject(B);
       }},
  };
  // These calls invert by themselves, so no ROP2 mode is set here; the loop above has left the
  // context in R2_COPYPEN.
  for (const TFigure& F : Inverting) {
    C.Pattern();
    std::vector<COLORREF> Before = C.Pixels();
    F.Draw(C.DC);
    EXPECT_NE(C.Pixels(), Before) << F.Name;
    F.Draw(C.DC);
    EXPECT_EQ(C.Pixels(), Before) << F.Name;
  }
}

TEST(DrawTest, EveryRop2ModeCombinesPenAndDestinationExactly) {
  using TOp = COLORREF (*)(COLORREF, COLORREF);
  // Pairs a drawing mode with a model of it that works on whole colour values. The operators act
  // bit by bit, so one expression covers all three channels.
  struct TMode {
    int Mode;
    TOp Op;
  };
  const TMode Modes[] = {
      {R2_BLACK, [](COLORREF, COLORREF) { return COLORREF(0); }},
      {R2_NOTMERGEPEN, [](COLORREF P, COLORREF D) { return ~(P | D); }},
      {R2_MASKNOTPEN, [](COLORREF P, COLORREF D) { return ~P & D; }},
      {R2_NOTCOPYPEN, [](COLORREF P, COLORREF) { return ~P; }},
      {R2_MASKPENNOT, [](COLORREF P, COLORREF D) { return P & ~D; }},
      {R2_NOT, [](COLORREF, COLORREF D) { return ~D; }},
      {R2_XORPEN, [](COLORREF P, COLORREF D) { return P ^ D; }},
      {R2_NOTMASKPEN, [](COLORREF P, COLORREF D) { return ~(P & D); }},
      {R2_MASKPEN, [](COLORREF P, COLORREF D) { return P & D; }},
      {R2_NOTXORPEN, [](COLORREF P, COLORREF D) { return ~(P ^ D); }},
      {R2_NOP, [](COLORREF, COLORREF D) { return D; }},
      {R2_MERGENOTPEN, [](COLORREF P, COLORREF D) { return ~P | D; }},
      {R2_COPYPEN, [](COLORREF P, COLORREF) { return P; }},
      {R2_MERGEPENNOT, [](COLORREF P, COLORREF D) { return P | ~D; }},
      {R2_MERGEPEN, [](COLORREF P, COLORREF D) { return P | D; }},
      {R2_WHITE, [](COLORREF, COLORREF) { return COLORREF(0xFFFFFF); }},
  };
  TMemCanvas C(4, 1);
  // The pen has both set and clear bits in each channel, and the black and white destinations meet
  // each of them with a 0 and a 1. All four pairs of pen and destination bit therefore occur,
  // enough to tell the sixteen modes apart.
  const COLORREF Pen = RGB(0x12, 0xB4, 0x5F);
  const COLORREF Dest[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0x3C, 0x99, 0xA5),
                           RGB(0xF0, 0x0F, 0x81)};
  for (const TMode& M : Modes) {
    // The previous mode has overwritten the row, so the destination colours are set again.
    for (int X = 0; X < 4; ++X) SetPixelV(C.DC, X, 0, Dest[X]);
    HPEN P = CreatePen(PS_SOLID, 1, Pen);
    HGDIOBJ Old = SelectObject(C.DC, P);
    SetROP2(C.DC, M.Mode);
    MoveToEx(C.DC, 0, 0, nullptr);
    // The end point is left out, so a line to x = 4 covers pixels 0 to 3, the whole canvas.
    LineTo(C.DC, 4, 0);
    SetROP2(C.DC, R2_COPYPEN);
    SelectObject(C.DC, Old);
    DeleteObject(P);
    // The complement in some models also sets the unused top byte: the pen is 0x005FB412 and ~P is
    // 0xFFA04BED. The mask cuts this to 0xA04BED, the form in which GetPixel reports a colour.
    for (int X = 0; X < 4; ++X)
      EXPECT_EQ(GetPixel(C.DC, X, 0), M.Op(Pen, Dest[X]) & 0xFFFFFF)
          << "mode " << M.Mode << " x " << X;
  }
}

TEST(DrawTest, BlitRasterCodesCombinePatternSourceAndDestination) {
  struct TRop {
    const char* Name;
    // Bits 16 to 23 hold the truth table of the operation, indexed by 4 * P + 2 * S + D for one
    // bit of each operand. For 0x00CA0749 the table is 0xCA, with bits 7, 6, 3 and 1 set: the
    // result is S where P is 1 and D where P is 0.
    DWORD Rop;
    COLORREF (*Op)(COLORREF P, COLORREF S, COLORREF D);
  };
  const TRop Rops[] = {
      {"SRCCOPY", SRCCOPY, [](COLORREF, COLORREF S, COLORREF) { return S; }},
      {"SRCPAINT", SRCPAINT, [](COLORREF, COLORREF S, COLORREF D) { return S | D; }},
      {"SRCAND", SRCAND, [](COLORREF, COLORREF S, COLORREF D) { return S & D; }},
      {"SRCINVERT", SRCINVERT, [](COLORREF, COLORREF S, COLORREF D) { return S ^ D; }},
      {"SRCERASE", SRCERASE, [](COLORREF, COLORREF S, COLORREF D) { return S & ~D; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](COLORREF, COLORREF S, COLORREF) { return ~S; }},
      {"NOTSRCERASE", NOTSRCERASE, [](COLORREF, COLORREF S, COLORREF D) { return ~(S | D); }},
      {"MERGECOPY", MERGECOPY, [](COLORREF P, COLORREF S, COLORREF) { return P & S; }},
      {"MERGEPAINT", MERGEPAINT, [](COLORREF, COLORREF S, COLORREF D) { return ~S | D; }},
      {"PATCOPY", PATCOPY, [](COLORREF P, COLORREF, COLORREF) { return P; }},
      {"PATPAINT", PATPAINT, [](COLORREF P, COLORREF S, COLORREF D) { return P | ~S | D; }},
      {"PATINVERT", PATINVERT, [](COLORREF P, COLORREF, COLORREF D) { return P ^ D; }},
      {"DSTINVERT", DSTINVERT, [](COLORREF, COLORREF, COLORREF D) { return ~D; }},
      {"BLACKNESS", BLACKNESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF(0); }},
      {"WHITENESS", WHITENESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF(0xFFFFFF); }},
      // A code without a name: (P AND S) OR (NOT P AND D), index 0xCA.
      {"0xCA0749", 0x00CA0749,
       [](COLORREF P, COLORREF S, COLORREF D) { return (P & S) | (~P & D); }},
  };
  TMemCanvas Src(3, 1), Dst(3, 1);
  // Together with the brush colour, the three pixels bring up all eight combinations of pattern,
  // source and destination bits, so a wrong entry in an operation's truth table shows in at least
  // one pixel.
  const COLORREF S[] = {RGB(0x81, 0x42, 0x24), RGB(0, 0, 0), RGB(0xFF, 0xF0, 0x0F)};
  const COLORREF D[] = {RGB(0x18, 0x99, 0xE7), RGB(0xFF, 0xFF, 0xFF), RGB(0x55, 0x66, 0x77)};
  const COLORREF P = RGB(0x0F, 0x3C, 0xC3);
  HBRUSH Brush = CreateSolidBrush(P);
  // The brush is the pattern operand of BitBlt and stays selected for all the codes. The stock
  // white brush replaces it after the loop, so that it can be deleted.
  SelectObject(Dst.DC, Brush);
  for (const TRop& R : Rops) {
    for (int X = 0; X < 3; ++X) {
      SetPixelV(Src.DC, X, 0, S[X]);
      SetPixelV(Dst.DC, X, 0, D[X]);
    }
    EXPECT_TRUE(BitBlt(Dst.DC, 0, 0, 3, 1, Src.DC, 0, 0, R.Rop)) << R.Name;
    for (int X = 0; X < 3; ++X)
      EXPECT_EQ(GetPixel(Dst.DC, X, 0), R.Op(P, S[X], D[X]) & 0xFFFFFF) << R.Name << " x " << X;
  }
  SelectObject(Dst.DC, GetStockObject(WHITE_BRUSH));
  DeleteObject(Brush);
}

TEST(DrawTest, RightAndBottomEdgesAndEndPointsAreOutside) {
  TMemCanvas C(12, 12);
  RECT All = Rect(0, 0, 12, 12);
  FillRect(C.DC, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Covers x from 2 to 5 and y from 2 to 4. The checks take the last pixel inside, (5, 4), then
  // its neighbour on the right edge and the one on the bottom edge.
  RECT R = Rect(2, 2, 6, 5);
  FillRect(C.DC, &R, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(C.DC, 5, 4), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(C.DC, 6, 4), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(C.DC, 5, 5), RGB(255, 255, 255));
  FillRect(C.DC, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  MoveToEx(C.DC, 1, 8, nullptr);
  LineTo(C.DC, 6, 8);
  EXPECT_EQ(GetPixel(C.DC, 5, 8), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(C.DC, 6, 8), RGB(255, 255, 255));
  // The current position moves to the end point although that pixel was not drawn, so a following
  // LineTo would start there and fill it.
  POINT Cur;
  GetCurrentPositionEx(C.DC, &Cur);
  EXPECT_EQ(Cur, Point(6, 8));
  // Rectangle's outline runs along the inside of its rectangle; without a pen it is smaller.
  FillRect(C.DC, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ OldB = SelectObject(C.DC, GetStockObject(NULL_BRUSH));
  // The outline lies on rows and columns 1 and 4, with the interior 2 to 3 left white by the null
  // brush.
  Rectangle(C.DC, 1, 1, 5, 5);
  EXPECT_EQ(GetPixel(C.DC, 4, 4), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(C.DC, 5, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(C.DC, 2, 2), RGB(255, 255, 255));
  // The result is dropped on purpose: OldB already holds the context's original brush, and it is
  // the one to put back at the end.
  SelectObject(C.DC, GetStockObject(BLACK_BRUSH));
  HGDIOBJ OldP = SelectObject(C.DC, GetStockObject(NULL_PEN));
  FillRect(C.DC, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // With no pen the fill covers 1 to 3 only, so (4, 4), which the outline painted before, now
  // stays white.
  Rectangle(C.DC, 1, 1, 5, 5);
  EXPECT_EQ(GetPixel(C.DC, 3, 3), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(C.DC, 4, 4), RGB(255, 255, 255));
  SelectObject(C.DC, OldP);
  SelectObject(C.DC, OldB);
  // A dotted cosmetic pen: three on, three off.
  FillRect(C.DC, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HPEN Dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  OldP = SelectObject(C.DC, Dot);
  // With a transparent background the gaps are left as they were, so each dot in the string below
  // is a pixel the pen did not touch.
  SetBkMode(C.DC, TRANSPARENT);
  MoveToEx(C.DC, 0, 0, nullptr);
  LineTo(C.DC, 12, 0);
  std::string Dots;
  for (int X = 0; X < 12; ++X) Dots += GetPixel(C.DC, X, 0) == 0 ? 'X' : '.';
  EXPECT_EQ(Dots, "XXX...XXX...");
  SelectObject(C.DC, OldP);
  DeleteObject(Dot);
}

TEST(DrawTest, PatternBrushesAlignToTheBrushOriginOfTheDeviceOrigin) {
  WNDCLASS WC;
  WC.lpfnWndProc = DefWindowProc;
  WC.lpszClassName = "DrawTestWnd";
  RegisterClass(&WC);
  HWND Top = CreateWindowEx(0, "DrawTestWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr,
                            nullptr, nullptr, nullptr);
  HWND Kid = CreateWindowEx(0, "DrawTestWnd", "", WS_CHILD | WS_VISIBLE, 3, 5, 40, 40, Top, nullptr,
                            nullptr, nullptr);
  // Lets the paints due for the new windows pass before the test draws.
  TestPump();
  // An 8 x 8 monochrome pattern with one black pixel at (0, 0): text colour there, background else.
  // Device rows are padded to 16 bits; the high bit of a byte is its leftmost pixel.
  const BYTE Bits[16] = {0x7F, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
  // Each row takes two bytes, the second being padding, so 8 rows need 16. The first byte, 0x7F,
  // is 0111 1111 in binary: only its leftmost pixel is 0.
  HBITMAP Pat = CreateBitmap(8, 8, 1, 1, Bits);
  HBRUSH Brush = CreatePatternBrush(Pat);
  DeleteObject(Pat);  // the brush keeps its own copy
  HDC DC = GetDC(Kid);
  // A monochrome pattern has no colours of its own; it takes these two from the context when the
  // fill is made.
  SetTextColor(DC, RGB(255, 0, 0));
  SetBkColor(DC, RGB(0, 0, 255));
  RECT R = Rect(0, 0, 40, 40);
  FillRect(DC, &R, Brush);
  EXPECT_EQ(GetPixel(DC, 0, 0), RGB(255, 0, 0));
  // The pattern repeats every 8 pixels both ways, so (8, 16) falls on its pixel (0, 0) again.
  EXPECT_EQ(GetPixel(DC, 8, 16), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(DC, 1, 0), RGB(0, 0, 255));
  // Moves the pattern's pixel (0, 0) to (2, 1). The client point (0, 0) then shows pattern pixel
  // (6, 7), counted back modulo 8, which has the background colour.
  SetBrushOrgEx(DC, 2, 1, nullptr);
  FillRect(DC, &R, Brush);
  EXPECT_EQ(GetPixel(DC, 2, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(DC, 0, 0), RGB(0, 0, 255));
  ReleaseDC(Kid, DC);
  // On the top-level window's surface the pattern starts at the child's origin, not the parent's.
  TWinPicture Pic = TestScreen().CaptureClient(Top, false);
  // The child sits at (3, 5) in its parent and the brush origin adds (2, 1). Counted from the
  // parent's origin instead, this point would be pattern pixel (3, 5) and come out blue.
  EXPECT_EQ(Pic.Pixel(3 + 2, 5 + 1), RGB(255, 0, 0));
  DeleteObject(Brush);
  // Destroying the parent takes the child with it, so no window of the class is left when it is
  // unregistered.
  DestroyWindow(Top);
  UnregisterClass("DrawTestWnd", nullptr);
}

TEST(DrawTest, DibSectionsShareTheirPixelsWithTheCaller) {
  for (bool TopDown : {true, false}) {
    BITMAPINFO Info;
    Info.bmiHeader.biWidth = 4;
    // A negative height asks for rows stored from the top down, a positive one for rows from the
    // bottom up. The picture is 3 rows high either way.
    Info.bmiHeader.biHeight = TopDown ? -3 : 3;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    HBITMAP B = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    ASSERT_TRUE(B && Bits);
    auto* Px = static_cast<uint32_t*>(Bits);
    // The first row in memory is the top row for a top-down DIB, the bottom row otherwise.
    Px[0] = 0x00112233;
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, B);
    EXPECT_EQ(GetPixel(DC, 0, TopDown ? 0 : 2), RGB(0x11, 0x22, 0x33)) << TopDown;
    SetPixelV(DC, 3, 0, RGB(1, 2, 3));
    // Row 0 of the picture is row 0 in memory for a top-down DIB and row 2 otherwise, so (3, 0) is
    // entry 3 or 11. A DIB pixel reads 0x00RRGGBB while a COLORREF is 0x00BBGGRR, hence 0x010203
    // for RGB(1, 2, 3). The top byte is no part of the colour and is masked off.
    EXPECT_EQ(Px[(TopDown ? 0 : 2) * 4 + 3] & 0xFFFFFF, 0x010203u) << TopDown;
    // Text goes the right way up whichever way the rows run.
    RECT All = Rect(0, 0, 4, 3);
    FillRect(DC, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT TopRow = Rect(0, 0, 4, 1);
    FillRect(DC, &TopRow, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Px[(TopDown ? 0 : 2) * 4] & 0xFFFFFF, 0u);
    DIBSECTION DS;
    EXPECT_EQ(GetObject(B, sizeof(DS), &DS), static_cast<int>(sizeof(DS)));
    EXPECT_EQ(DS.dsBm.bmBits, Bits);
    EXPECT_EQ(DS.dsBmih.biHeight, TopDown ? -3 : 3);
    // The pixel memory belongs to the bitmap, so Bits and Px must not be used once it is deleted.
    SelectObject(DC, Old);
    DeleteDC(DC);
    DeleteObject(B);
  }
  BITMAPINFO Bad;
  Bad.bmiHeader.biWidth = 4;
  Bad.bmiHeader.biHeight = 4;
  Bad.bmiHeader.biBitCount = 13;
  void* Bits;
  // No DIB format has 13 bits per pixel. Besides returning null, the failing call must write null
  // through the pointer, as Bits is given no value before it.
  EXPECT_EQ(CreateDIBSection(nullptr, &Bad, DIB_RGB_COLORS, &Bits, nullptr, 0), nullptr);
  EXPECT_EQ(Bits, nullptr);
}

TEST(DrawTest, MonochromeAndColourConvertThroughTheContextsColours) {
  HDC Screen = GetDC(nullptr);
  HDC Mono = CreateCompatibleDC(Screen);
  // A fresh memory context holds a 1 x 1 monochrome bitmap, and makes monochrome bitmaps.
  HBITMAP MB = CreateCompatibleBitmap(Mono, 2, 1);
  BITMAP BM;
  GetObject(MB, sizeof(BM), &BM);
  EXPECT_EQ(BM.bmBitsPixel, 1);
  HGDIOBJ OldM = SelectObject(Mono, MB);
  SetPixelV(Mono, 0, 0, RGB(0, 0, 0));
  SetPixelV(Mono, 1, 0, RGB(250, 250, 250));  // light becomes white
  EXPECT_EQ(GetPixel(Mono, 1, 0), RGB(255, 255, 255));
  TMemCanvas Color(2, 1);
  // Color plays both parts in turn. As the destination of a monochrome source it supplies the text
  // and background colours; as the source for a monochrome destination it supplies the background
  // colour that turns white.
  SetTextColor(Color.DC, RGB(255, 0, 0));
  SetBkColor(Color.DC, RGB(0, 255, 0));
  BitBlt(Color.DC, 0, 0, 2, 1, Mono, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(Color.DC, 0, 0), RGB(255, 0, 0));  // 0 bits: the text colour
  EXPECT_EQ(GetPixel(Color.DC, 1, 0), RGB(0, 255, 0));  // 1 bits: the background colour
  // Colour to monochrome: the source's background colour becomes white, the rest black.
  SetBkColor(Color.DC, RGB(0, 255, 0));
  // The earlier blit left Color as red, then green. Only the green pixel equals the background
  // colour, so the result is black, then white.
  BitBlt(Mono, 0, 0, 2, 1, Color.DC, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(Mono, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(Mono, 1, 0), RGB(255, 255, 255));
  SelectObject(Mono, OldM);
  DeleteObject(MB);
  DeleteDC(Mono);
  ReleaseDC(nullptr, Screen);
}

TEST(DrawTest, ClippingAndOriginsOfAContext) {
  TMemCanvas C(20, 20);
  RECT All = Rect(0, 0, 20, 20);
  FillRect(C.DC, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(IntersectClipRect(C.DC, 5, 5, 15, 15), SIMPLEREGION);
  // Cuts a hole out of the middle of the 10 x 10 clip, so one rectangle no longer describes it.
  // The fill below reaches (5, 5) but not (9, 9) in the hole or (4, 4) outside.
  EXPECT_EQ(ExcludeClipRect(C.DC, 8, 8, 10, 10), COMPLEXREGION);
  FillRect(C.DC, &All, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(C.DC, 4, 4), CLR_INVALID);  // outside the clip, no colour
  SelectClipRgn(C.DC, nullptr);
  EXPECT_EQ(GetPixel(C.DC, 4, 4), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(C.DC, 5, 5), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(C.DC, 9, 9), RGB(255, 255, 255));
  // The window origin moves logical coordinates; clip regions stay in device units.
  SetWindowOrgEx(C.DC, -3, -2, nullptr);
  // The device position is the logical one minus the window origin: 0 - (-3) = 3 and 0 - (-2) = 2.
  // The origin is reset before the check, so that (3, 2) there means the device pixel.
  SetPixelV(C.DC, 0, 0, RGB(1, 2, 3));
  SetWindowOrgEx(C.DC, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(C.DC, 3, 2), RGB(1, 2, 3));
  // The saved state includes the clip and the drawing mode, and both are changed before the
  // restore. No clip region was set when saving, so the clip box must come back as the whole 20 x
  // 20 bitmap.
  int Saved = SaveDC(C.DC);
  IntersectClipRect(C.DC, 0, 0, 1, 1);
  SetROP2(C.DC, R2_XORPEN);
  RestoreDC(C.DC, Saved);
  EXPECT_EQ(GetROP2(C.DC), R2_COPYPEN);
  RECT Box;
  EXPECT_EQ(GetClipBox(C.DC, &Box), SIMPLEREGION);
  EXPECT_EQ(Box, Rect(0, 0, 20, 20));
}

TEST(DrawTest, DeletingSelectedObjectsWaitsForTheirContext) {
  TMemCanvas C(2, 2);
  HPEN Pen = CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
  HGDIOBJ Old = SelectObject(C.DC, Pen);
  // The call succeeds at once but only marks the pen. Selecting the old pen back is what ends its
  // life, after which its handle has no type.
  EXPECT_TRUE(DeleteObject(Pen));
  EXPECT_EQ(GetObjectType(Pen), static_cast<DWORD>(OBJ_PEN));  // still alive while selected
  SelectObject(C.DC, Old);
  EXPECT_EQ(GetObjectType(Pen), 0u);
  // A selected bitmap stays and is not deleted.
  EXPECT_FALSE(DeleteObject(C.Bitmap));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects never go
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
}

TEST(DrawTest, GradientsRunFromTheFirstVertexToTheSecond) {
  TMemCanvas C(11, 3);
  TRIVERTEX V[2];
  V[0].x = 0;
  V[0].y = 0;
  V[0].Red = 0;
  V[1].x = 11;
  V[1].y = 3;
  // Vertex channels have 16 bits, with the 8-bit colour value in the high byte, so 0xFF00 stands
  // for 255.
  V[1].Red = 0xFF00;
  V[1].Green = 0xFF00;
  // Holds indexes into V, the upper left and the lower right corner of the rectangle.
  GRADIENT_RECT G{0, 1};
  ASSERT_TRUE(GradientFill(C.DC, V, 2, &G, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(GetPixel(C.DC, 0, 1), RGB(0, 0, 0));
  // The right edge at x = 11 is outside, so full red is not reached: at x = 10 it is 255 * 10 / 11
  // = 231.8, cut to 231.
  EXPECT_EQ(GetRValue(GetPixel(C.DC, 10, 1)), 231);  // 10/11 of the way
  EXPECT_LT(GetRValue(GetPixel(C.DC, 4, 1)), GetRValue(GetPixel(C.DC, 5, 1)));
}

TEST(DrawTest, TransparentBltLeavesTheKeyColour) {
  TMemCanvas Src(2, 1), Dst(2, 1);
  SetPixelV(Src.DC, 0, 0, RGB(255, 0, 255));
  SetPixelV(Src.DC, 1, 0, RGB(10, 20, 30));
  SetPixelV(Dst.DC, 0, 0, RGB(1, 1, 1));
  SetPixelV(Dst.DC, 1, 0, RGB(1, 1, 1));
  // Source and destination have the same size, so nothing is scaled. The first source pixel equals
  // the key and is skipped; the second is copied.
  ASSERT_TRUE(TransparentBlt(Dst.DC, 0, 0, 2, 1, Src.DC, 0, 0, 2, 1, RGB(255, 0, 255)));
  EXPECT_EQ(GetPixel(Dst.DC, 0, 0), RGB(1, 1, 1));
  EXPECT_EQ(GetPixel(Dst.DC, 1, 0), RGB(10, 20, 30));
}

TEST(DrawTest, StretchBltRepeatsAndDropsSourcePixels) {
  TMemCanvas Src(2, 2), Dst(4, 4), Small(1, 1);
  const COLORREF C[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9)};
  // Lays the four colours out row by row: C[0] and C[1] on top, C[2] and C[3] below.
  for (int I = 0; I < 4; ++I) SetPixelV(Src.DC, I % 2, I / 2, C[I]);
  ASSERT_TRUE(StretchBlt(Dst.DC, 0, 0, 4, 4, Src.DC, 0, 0, 2, 2, SRCCOPY));
  // Each source pixel becomes a 2 x 2 block, so halving the destination position finds it: (3, 1)
  // gives row 0, column 1, which is C[1].
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X)
      EXPECT_EQ(GetPixel(Dst.DC, X, Y), C[(Y / 2) * 2 + X / 2]) << X << "," << Y;
  // Shrinking keeps the first source pixel of each run.
  ASSERT_TRUE(StretchBlt(Small.DC, 0, 0, 1, 1, Src.DC, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(GetPixel(Small.DC, 0, 0), C[0]);
}

TEST(DrawTest, AlphaBlendWithConstantAndPerPixelAlpha) {
  TMemCanvas Src(1, 1), Dst(2, 1);
  SetPixelV(Src.DC, 0, 0, RGB(255, 255, 255));
  SetPixelV(Dst.DC, 0, 0, RGB(0, 0, 0));
  SetPixelV(Dst.DC, 1, 0, RGB(0, 0, 0));
  BLENDFUNCTION Half;
  // 128 of 255 parts of white over black give 255 * 128 / 255 = 128 in each channel.
  Half.SourceConstantAlpha = 128;
  ASSERT_TRUE(AlphaBlend(Dst.DC, 0, 0, 1, 1, Src.DC, 0, 0, 1, 1, Half));
  EXPECT_EQ(GetPixel(Dst.DC, 0, 0), RGB(128, 128, 128));
  // A premultiplied source with alpha 0 adds its colour to the destination unchanged.
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  Info.bmiHeader.biWidth = 1;
  Info.bmiHeader.biHeight = -1;
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 32;
  void* Bits = nullptr;
  HBITMAP Dib = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  // Stops the test here on failure, because the next statement writes through Bits.
  ASSERT_NE(Dib, nullptr);
  *static_cast<uint32_t*>(Bits) = 0x00204060;  // alpha 0, premultiplied colour
  HDC M = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(M, Dib);
  SetPixelV(Dst.DC, 1, 0, RGB(1, 2, 3));
  BLENDFUNCTION PerPixel;
  PerPixel.AlphaFormat = AC_SRC_ALPHA;
  ASSERT_TRUE(AlphaBlend(Dst.DC, 1, 0, 1, 1, M, 0, 0, 1, 1, PerPixel));
  // The source is added to the destination scaled by (255 - 0) / 255, which is all of it: 0x20 +
  // 1, 0x40 + 2 and 0x60 + 3. The channels differ, so a swap of red and blue would show as well.
  EXPECT_EQ(GetPixel(Dst.DC, 1, 0), RGB(0x21, 0x42, 0x63));
  SelectObject(M, Old);
  DeleteDC(M);
  DeleteObject(Dib);
}

}  // namespace
