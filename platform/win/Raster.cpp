// Raster operations on a context's pixels: solid and brush fills through ROP2, shapes drawn into
// a coverage mask and then combined with the target pixel by pixel (so each pixel of one figure is
// changed once, and XOR figures drawn twice vanish), the 256 ternary raster operations of blits,
// and the Qt painter a context lends for text.

#include "win/Raster_p.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRegion>

#include <algorithm>
#include <cmath>

// [SECTION] The Qt painter ------------------------------------------------------------------------

class TQtPainter {
 public:
  QImage Image;
  // Declared after Image so that it is destroyed first: a QPainter must end before the image it
  // draws on goes away.
  QPainter Painter;
  // The context's ClipSerial when Painter last received its clip. RasterPainter compares the two
  // and hands over the clip again when they differ.
  UInt64 ClipSerial = 0;
};

TDC::~TDC() = default;
// The delete stands here because TQtPainter is a complete type in this file; deleting it through a
// mere forward declaration would not run its destructor.
void TQtPainterDeleter::operator()(TQtPainter* APainter) const { delete APainter; }

namespace {

// QRegion::setRects takes the list as it is, without sorting or merging, so the rectangles must
// already be disjoint and ordered in bands from top to bottom and left to right. RECT's right and
// bottom are exclusive, so plain differences give width and height.
QRegion ToQRegion(const TRgnData& ARgn) {
  QRegion R;
  const auto& Rects = ARgn.Rects();
  if (Rects.empty()) return R;
  std::vector<QRect> Q;
  Q.reserve(Rects.size());
  for (const RECT& X : Rects) Q.emplace_back(X.left, X.top, X.right - X.left, X.bottom - X.top);
  R.setRects(Q.data(), static_cast<int>(Q.size()));
  return R;
}

}  // namespace

// Lends the context's painter, building it on first use and keeping it in ADC->Painter. The
// context stays the owner, so callers must not delete it. The QImage wraps the target's own pixels
// instead of copying them, which is why a painter has to be dropped before those pixels are
// replaced. Returns null when the context cannot be prepared or Qt refuses to begin.
QPainter* RasterPainter(TDC* ADC) {
  if (!DcPrepare(ADC)) return nullptr;
  TTarget& T = ADC->Target;
  if (!ADC->Painter) {
    std::unique_ptr<TQtPainter, TQtPainterDeleter> P(new TQtPainter);
    bool Flip = T.Stride < 0;
    // QImage needs the lowest address and a positive line length. With a negative stride the top
    // row lies highest in memory, so the lowest is the last row: for Height 4 and Stride -10 that
    // is Bits - 30. Stride counts pixels, hence the factor 4 for bytes below.
    uchar* First = reinterpret_cast<uchar*>(
        Flip ? T.Bits + static_cast<ptrdiff_t>(T.Height - 1) * T.Stride : T.Bits);
    P->Image = QImage(First, T.Width, T.Height, static_cast<qsizetype>(std::abs(T.Stride)) * 4,
                      QImage::Format_RGB32);
    if (!P->Painter.begin(&P->Image)) return nullptr;
    if (Flip) {
      // The image is now upside down, and these two calls undo it: y becomes Height - y, so the
      // context's row 0 lands on the image's last line, which is the top row of the target.
      P->Painter.translate(0, T.Height);
      P->Painter.scale(1, -1);
    }
    // Stored only once begin has succeeded; after a failure the context keeps no painter and the
    // next call tries again.
    ADC->Painter = std::move(P);
  }
  TQtPainter* P = ADC->Painter.get();
  // Converting the region can be costly, so it is done once per clip change and not once per text
  // call. The clip is set in the painter's logical coordinates, so it follows the flip above.
  if (P->ClipSerial != ADC->ClipSerial) {
    P->Painter.setClipRegion(ToQRegion(ADC->EffClip));
    P->ClipSerial = ADC->ClipSerial;
  }
  return &P->Painter;
}

// [SECTION] Colours -------------------------------------------------------------------------------

uint32_t RasterMono(uint32_t APixel) {
  // Weighted brightness from 0 to 255, in integers. Pure green gives 255 * 59 / 100 = 150 and
  // turns white; pure red gives 76 and turns black.
  int L = (((APixel >> 16) & 0xFF) * 30 + ((APixel >> 8) & 0xFF) * 59 + (APixel & 0xFF) * 11) / 100;
  return L >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
}

uint32_t RasterColor(const TDC* ADC, COLORREF AColor) {
  uint32_t P = ColorToPixel(AColor);
  return ADC->Target.Mono ? RasterMono(P) : P;
}

// If the selected handle does not resolve to a pen, the stock black pen takes its place, so
// drawing code need not handle a stale handle itself.
TGdiPen* DcPen(TDC* ADC) {
  TGdiPen* P = GdiGet<TGdiPen>(ADC->A.Pen, OBJ_PEN);
  return P ? P : GdiGet<TGdiPen>(GetStockObject(BLACK_PEN), OBJ_PEN);
}

// The same fallback as DcPen, with the stock white brush.
TGdiBrush* DcBrush(TDC* ADC) {
  TGdiBrush* B = GdiGet<TGdiBrush>(ADC->A.Brush, OBJ_BRUSH);
  return B ? B : GdiGet<TGdiBrush>(GetStockObject(WHITE_BRUSH), OBJ_BRUSH);
}

COLORREF DcPenColor(TDC* ADC, const TGdiPen* APen) {
  return APen->DCPen ? ADC->A.DCPenColor : APen->Color;
}

namespace {

// 8 x 8 hatch patterns, one byte a row, bit 7 the leftmost pixel.
const BYTE Hatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// The remainder in C++ takes the sign of A, but a pattern index must lie in 0..B-1: Mod(-3, 8)
// turns -3 into 5. B must be positive.
int Mod(int A, int B) {
  int R = A % B;
  return R < 0 ? R + B : R;
}

}  // namespace

// Works out the brush's colour at one target pixel. False means the pixel is to be left alone, and
// then APixel may not have been written, so callers must test the result wherever the style can be
// transparent.
bool RasterBrushPixel(const TDC* ADC, const TGdiBrush* ABrush, int AX, int AY, uint32_t& APixel) {
  // Patterns are anchored to the context's origin plus the brush origin, not to the target's
  // corner, so they keep their place relative to the window when the window sits elsewhere on the
  // surface.
  POINT Org{ADC->Origin.x + ADC->A.BrushOrg.x, ADC->Origin.y + ADC->A.BrushOrg.y};
  switch (ABrush->Style) {
    case BS_SOLID:
      APixel = ColorToPixel(ABrush->DCBrush ? ADC->A.DCBrushColor : ABrush->Color);
      break;
    case BS_HATCHED: {
      int HX = Mod(AX - Org.x, 8), HY = Mod(AY - Org.y, 8);
      // 0x80 >> HX selects column HX of the row. With AX = 10 and Org.x = 14, HX is Mod(-4, 8) =
      // 4, the mask is 0x08, and a vertical hatch has its line there. Between the lines, the
      // background mode decides between the background colour and no change.
      if (Hatches[ABrush->Hatch][HY] & (0x80 >> HX))
        APixel = ColorToPixel(ABrush->Color);
      else if (ADC->A.BkMode == OPAQUE)
        APixel = ColorToPixel(ADC->A.BkColor);
      else
        return false;
      break;
    }
    case BS_PATTERN: {
      int PX = Mod(AX - Org.x, ABrush->PatWidth), PY = Mod(AY - Org.y, ABrush->PatHeight);
      uint32_t P = ABrush->Pattern[static_cast<size_t>(PY) * ABrush->PatWidth + PX];
      // A monochrome pattern draws 0 bits in the text colour and 1 bits in the background colour.
      if (ABrush->PatMono) P = ColorToPixel((P & 0xFFFFFF) ? ADC->A.BkColor : ADC->A.TextColor);
      APixel = P;
      break;
    }
    default:
      return false;
  }
  // Done last so that one line reduces the result of each style to black or white on a monochrome
  // target.
  if (ADC->Target.Mono) APixel = RasterMono(APixel);
  return true;
}

// [SECTION] Fills ---------------------------------------------------------------------------------

namespace {

// Calls AFunc with every rectangle of the part of ARects (disjoint) inside the context's clip,
// and returns the bounds of what it passed. Small operands are clipped rectangle by rectangle
// instead of building their intersection: painting a grab handle fills a few rectangles.
template <class F>
RECT ForEachClipped(const TDC* ADC, const RECT* ARects, size_t ACount, const TRgnData* ARgn,
                    F AFunc) {
  const TRgnData& Clip = ADC->EffClip;
  const std::vector<RECT>& C = Clip.Rects();
  RECT Touched{};
  if (ACount == 0 || C.empty()) return Touched;
  // Up to 64 pairs are intersected directly: 4 rectangles against 16 still go this way, 5 against
  // 13 (65 pairs) go through a region operation. The direct way visits an overlap of two input
  // rectangles twice, which is why ARects must be disjoint.
  if (ACount == 1 || C.size() == 1 || ACount * C.size() <= 64) {
    const RECT& CB = Clip.Bounds();
    for (size_t I = 0; I < ACount; ++I) {
      const RECT& X = ARects[I];
      // Edges are exclusive on the right and bottom, so a rectangle that merely touches the clip's
      // bounds is already outside; hence >= and <=.
      if (X.left >= CB.right || X.right <= CB.left || X.top >= CB.bottom || X.bottom <= CB.top)
        continue;
      for (const RECT& Y : C) {
        const RECT Part = RectIntersection(X, Y);
        if (RectEmpty(Part)) continue;
        AFunc(Part);
        Touched = RectUnion(Touched, Part);
      }
    }
    return Touched;
  }
  // ARgn, when given, must describe the same area as ARects; it saves building a region from the
  // list.
  const TRgnData R =
      (ARgn ? *ARgn : TRgnData::FromRects(std::vector<RECT>(ARects, ARects + ACount)))
          .Combine(Clip, RGN_AND);
  for (const RECT& X : R.Rects()) AFunc(X);
  return R.IsEmpty() ? RECT{} : R.Bounds();
}

void FillSolid(TDC* ADC, const RECT* ARects, size_t ACount, const TRgnData* ARgn, uint32_t AColor,
               int ARop2) {
  // R2_NOP leaves each pixel as it was, so it returns before anything is reported as changed.
  if (!DcPrepare(ADC) || ARop2 == R2_NOP) return;
  if (ADC->Target.Mono) AColor = RasterMono(AColor);
  TTarget& T = ADC->Target;
  const RECT Touched = ForEachClipped(ADC, ARects, ACount, ARgn, [&](const RECT& X) {
    for (int Y = X.top; Y < X.bottom; ++Y) {
      uint32_t* P = T.Pixel(X.left, Y);
      int N = X.right - X.left;
      // This operation ignores the old pixel, so the row can be filled without reading it. The
      // others combine colour and old pixel one at a time.
      if (ARop2 == R2_COPYPEN) {
        std::fill(P, P + N, AColor);
      } else {
        for (int I = 0; I < N; ++I) P[I] = Rop2Apply(ARop2, AColor, P[I]);
      }
    }
  });
  // The change is reported once for the whole call, as the union of the clipped parts; a fill that
  // is clipped away entirely reports nothing.
  if (!RectEmpty(Touched)) DcTouched(ADC, Touched);
}

// Takes one of three ways: a solid brush becomes FillSolid, a pattern goes through a cache of its
// rows, and what remains (hatches) asks RasterBrushPixel for each pixel.
void FillBrush(TDC* ADC, const RECT* ARects, size_t ACount, const TRgnData* ARgn,
               const TGdiBrush* ABrush, int ARop2) {
  if (!ABrush || ABrush->Style == BS_NULL) return;
  if (ABrush->Style == BS_SOLID) {
    FillSolid(ADC, ARects, ACount, ARgn,
              ColorToPixel(ABrush->DCBrush ? ADC->A.DCBrushColor : ABrush->Color), ARop2);
    return;
  }
  if (!DcPrepare(ADC) || ARop2 == R2_NOP) return;
  TTarget& T = ADC->Target;
  RECT Touched{};
  if (ABrush->Style == BS_PATTERN && ABrush->PatWidth > 0 && ABrush->PatHeight > 0) {
    // A pattern row at a time, each row's pixels worked out once: the grid covers whole forms
    // with a pattern brush.
    const int PW = ABrush->PatWidth, PH = ABrush->PatHeight;
    const POINT Org{ADC->Origin.x + ADC->A.BrushOrg.x, ADC->Origin.y + ADC->A.BrushOrg.y};
    // One tile of finished pixels, indexed by pattern row and column. Rows are filled in when
    // first needed, so a low rectangle does not pay for the whole tile.
    std::vector<uint32_t> Rows(static_cast<size_t>(PW) * PH);
    std::vector<bool> Ready(static_cast<size_t>(PH), false);
    Touched = ForEachClipped(ADC, ARects, ACount, ARgn, [&](const RECT& X) {
      for (int Y = X.top; Y < X.bottom; ++Y) {
        const int PY = Mod(Y - Org.y, PH);
        uint32_t* Row = Rows.data() + static_cast<size_t>(PY) * PW;
        if (!Ready[static_cast<size_t>(PY)]) {
          for (int PX = 0; PX < PW; ++PX) {
            // Passing Org.x + PX makes RasterBrushPixel's own modulo come out as PX, so Row[PX]
            // holds exactly column PX. The result needs no test, because a pattern brush yields a
            // colour for each pixel.
            RasterBrushPixel(ADC, ABrush, Org.x + PX, Y, Row[PX]);
            // What R2_COPYPEN makes of the pattern pixel, so that its rows are plain copies.
            if (ARop2 == R2_COPYPEN) Row[PX] = Rop2Apply(R2_COPYPEN, Row[PX], 0);
          }
          Ready[static_cast<size_t>(PY)] = true;
        }
        uint32_t* P = T.Pixel(0, Y);
        // The phase at the left edge: for X.left = 3, Org.x = 10 and PW = 8 it is Mod(-7, 8) = 1.
        // From there a wrapping counter replaces a modulo per pixel.
        int PX = Mod(X.left - Org.x, PW);
        for (int I = X.left; I < X.right; ++I) {
          P[I] = ARop2 == R2_COPYPEN ? Row[PX] : Rop2Apply(ARop2, Row[PX], P[I]);
          if (++PX == PW) PX = 0;
        }
      }
    });
  } else {
    Touched = ForEachClipped(ADC, ARects, ACount, ARgn, [&](const RECT& X) {
      for (int Y = X.top; Y < X.bottom; ++Y) {
        uint32_t* P = T.Pixel(0, Y);
        for (int I = X.left; I < X.right; ++I) {
          uint32_t C;
          // The open parts of a hatch in transparent mode keep what is on the target.
          if (!RasterBrushPixel(ADC, ABrush, I, Y, C)) continue;
          P[I] = Rop2Apply(ARop2, C, P[I]);
        }
      }
    });
  }
  if (!RectEmpty(Touched)) DcTouched(ADC, Touched);
}

}  // namespace

void RasterFillRgnSolid(TDC* ADC, const TRgnData& ATargetRgn, uint32_t AColor, int ARop2) {
  FillSolid(ADC, ATargetRgn.Rects().data(), ATargetRgn.Rects().size(), &ATargetRgn, AColor, ARop2);
}

// The rectangles must not overlap. With an XOR operation a pixel covered twice would be changed
// back.
void RasterFillRectsSolid(TDC* ADC, const RECT* ARects, size_t ACount, uint32_t AColor, int ARop2) {
  FillSolid(ADC, ARects, ACount, nullptr, AColor, ARop2);
}

void RasterFillRgnBrush(TDC* ADC, const TRgnData& ATargetRgn, const TGdiBrush* ABrush, int ARop2) {
  FillBrush(ADC, ATargetRgn.Rects().data(), ATargetRgn.Rects().size(), &ATargetRgn, ABrush, ARop2);
}

void RasterFillRectsBrush(TDC* ADC, const RECT* ARects, size_t ACount, const TGdiBrush* ABrush,
                          int ARop2) {
  FillBrush(ADC, ARects, ACount, nullptr, ABrush, ARop2);
}

// [SECTION] Masks ---------------------------------------------------------------------------------

TMask::TMask(const RECT& ABounds) : Bounds(ABounds) {
  // An inverted rectangle gives size 0 instead of a negative one, which would become a huge number
  // in the cast to size_t below.
  Width = std::max<LONG>(0, ABounds.right - ABounds.left);
  Height = std::max<LONG>(0, ABounds.bottom - ABounds.top);
  Data.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), 0);
}

// Pixels outside the mask are dropped silently, so line drawing may run past the bounds. Inside,
// the last value written wins: a pen drawn after the brush covers it.
void TMask::Set(int AX, int AY, BYTE AValue) {
  int X = AX - Bounds.left, Y = AY - Bounds.top;
  if (X < 0 || Y < 0 || X >= Width || Y >= Height) return;
  Data[static_cast<size_t>(Y) * Width + X] = AValue;
}

void TMask::FillRect(const RECT& ARect, BYTE AValue) {
  RECT R = RectIntersection(ARect, Bounds);
  for (int Y = R.top; Y < R.bottom; ++Y)
    std::fill(
        Data.begin() + (static_cast<size_t>(Y - Bounds.top) * Width + (R.left - Bounds.left)),
        Data.begin() + (static_cast<size_t>(Y - Bounds.top) * Width + (R.right - Bounds.left)),
        AValue);
}

namespace {

// Renders with Qt into the mask, without antialiasing: every pixel Qt touches gets AValue.
void QtIntoMask(TMask& AMask, BYTE AValue, const std::function<void(QPainter&)>& ADraw) {
  // A QImage of size zero is null and cannot be painted on.
  if (AMask.Width <= 0 || AMask.Height <= 0) return;
  QImage Img(AMask.Width, AMask.Height, QImage::Format_Grayscale8);
  Img.fill(0);
  {
    // The inner block ends the painter before the image is read.
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing, false);
    // Lets ADraw use target coordinates, although the image starts at 0, 0.
    P.translate(-AMask.Bounds.left, -AMask.Bounds.top);
    ADraw(P);
  }
  // Copied row by row because QImage pads its lines to four bytes, while mask rows follow each
  // other without gaps. Pixels that Qt left dark keep their earlier mask value, so several figures
  // can be layered.
  for (int Y = 0; Y < AMask.Height; ++Y) {
    const uchar* Row = Img.constScanLine(Y);
    BYTE* Out = AMask.Data.data() + static_cast<size_t>(Y) * AMask.Width;
    for (int X = 0; X < AMask.Width; ++X)
      if (Row[X] >= 128) Out[X] = AValue;
  }
}

}  // namespace

void TMask::FillPath(const QPainterPath& APath, BYTE AValue) {
  QtIntoMask(*this, AValue, [&](QPainter& P) {
    P.setPen(Qt::NoPen);
    P.setBrush(Qt::white);
    P.drawPath(APath);
  });
}

// ADraw has to draw in a bright colour such as white; a gray below 128 leaves no trace in the
// mask.
void TMask::Qt(BYTE AValue, const std::function<void(QPainter&)>& ADraw) {
  QtIntoMask(*this, AValue, ADraw);
}

// Second half of drawing a shape: the mask says what each pixel is (brush, pen, gap or nothing),
// and here it gets its colour and is combined with the target once. Unlike the fills, which are
// given their operation, this uses the ROP2 set in the context.
void RasterApplyMask(TDC* ADC, const TMask& AMask, const TMaskColors& AColors) {
  if (!DcPrepare(ADC) || AMask.Width <= 0 || AMask.Height <= 0) return;
  TRgnData Clip = ADC->EffClip;
  // Also keeps the mask lookups below within its data.
  Clip.Intersect(AMask.Bounds);
  if (Clip.IsEmpty()) return;
  TTarget& T = ADC->Target;
  int Rop = ADC->A.Rop2;
  if (Rop == R2_NOP) return;
  uint32_t Pen = AColors.Pen, Gap = AColors.Gap;
  if (T.Mono) {
    Pen = RasterMono(Pen);
    Gap = RasterMono(Gap);
  }
  for (const RECT& X : Clip.Rects())
    for (int Y = X.top; Y < X.bottom; ++Y) {
      // Shifted so that M can be indexed by target x. With a mask 20 wide starting at x = 100, the
      // pixel at x = 105 in its third row is Data[40 - 100 + 105] = Data[45].
      const BYTE* M = AMask.Data.data() + static_cast<size_t>(Y - AMask.Bounds.top) * AMask.Width -
                      AMask.Bounds.left;
      uint32_t* P = T.Pixel(0, Y);
      for (int I = X.left; I < X.right; ++I) {
        uint32_t C;
        switch (M[I]) {
          case mkBrush:
            // Without a brush the interior stays as it is while the outline is still drawn.
            if (!AColors.Brush || !RasterBrushPixel(ADC, AColors.Brush, I, Y, C)) continue;
            break;
          case mkPen:
            C = Pen;
            break;
          case mkGap:
            C = Gap;
            break;
          default:
            continue;
        }
        P[I] = Rop2Apply(Rop, C, P[I]);
      }
    }
  DcTouched(ADC, Clip.Bounds());
}

// [SECTION] Lines ---------------------------------------------------------------------------------

namespace {

// The lengths of the dashes and gaps of the cosmetic styles.
std::vector<int> StylePattern(const TGdiPen* APen) {
  // Entries alternate, starting with a dash: even indices are drawn, odd ones are gaps. An empty
  // list means a solid line.
  switch (APen->Style) {
    case PS_DASH:
      return {18, 6};
    case PS_DOT:
      return {3, 3};
    case PS_DASHDOT:
      return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
      return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE:
      return {1, 1};
    case PS_USERSTYLE: {
      std::vector<int> R;
      // A length of 0 is raised to 1, so a user style with entries cannot have a period of zero.
      for (DWORD D : APen->UserStyle) R.push_back(static_cast<int>(std::max<DWORD>(D, 1)));
      // An odd count would put two dashes side by side where the pattern wraps, so the last length
      // is repeated: 5, 2, 3 becomes 5, 2, 3, 3.
      if (R.size() % 2) R.push_back(R.back());
      return R;
    }
    default:
      return {};
  }
}

}  // namespace

// Called to start a figure's dashes afresh. Between calls Pos runs on, so the dashes continue
// round the corners of a line made of several segments.
void TLineStyle::Reset(const TGdiPen* APen) {
  Pattern = StylePattern(APen);
  Pos = 0;
}

// Bresenham's line without its end point; each pixel is a dash pixel or a gap pixel.
void RasterLineIntoMask(TMask& AMask, POINT A, POINT B, TLineStyle& AStyle, bool AOpaqueGaps) {
  int DX = std::abs(B.x - A.x), DY = std::abs(B.y - A.y);
  int SX = A.x < B.x ? 1 : -1, SY = A.y < B.y ? 1 : -1;
  // One pixel per step along the longer axis. Equal points give no steps and draw nothing.
  int Steps = std::max(DX, DY);
  int X = A.x, Y = A.y;
  // From (0,0) to (4,2) Err starts at 2, and the pixels are (0,0), (1,0), (2,1), (3,1): x moves at
  // each step, y at every second one.
  int Err = (DX > DY ? DX : -DY) / 2;
  int Period = 0;
  for (int V : AStyle.Pattern) Period += V;
  for (int I = 0; I < Steps; ++I) {
    BYTE V = mkPen;
    if (Period > 0) {
      // Finds the entry that holds this position. For 9, 6, 3, 6 the period is 24; Pos 40 gives
      // 16, less 9 and 6 leaves 1, which falls in the third entry, a dash.
      int P = AStyle.Pos % Period;
      bool Dash = true;
      for (size_t K = 0; K < AStyle.Pattern.size(); ++K) {
        if (P < AStyle.Pattern[K]) {
          Dash = (K % 2) == 0;
          break;
        }
        P -= AStyle.Pattern[K];
      }
      // A transparent gap becomes 0 and is not written, so a brush value already in the mask shows
      // through.
      V = Dash ? mkPen : (AOpaqueGaps ? mkGap : 0);
      ++AStyle.Pos;
    }
    if (V) AMask.Set(X, Y, V);
    // Both tests need the error from before this step; the first branch already changes Err.
    int E2 = Err;
    if (E2 > -DX) {
      Err -= DY;
      X += SX;
    }
    if (E2 < DY) {
      Err += DX;
      Y += SY;
    }
  }
}

void RasterStrokeIntoMask(TMask& AMask, const QPainterPath& APath, const TGdiPen* APen,
                          bool AClosed) {
  QPainterPathStroker S;
  S.setWidth(APen->Width);
  Qt::PenCapStyle Cap = Qt::RoundCap;
  if (APen->EndCap == PS_ENDCAP_SQUARE) Cap = Qt::SquareCap;
  if (APen->EndCap == PS_ENDCAP_FLAT) Cap = Qt::FlatCap;
  Qt::PenJoinStyle Join = Qt::RoundJoin;
  if (APen->Join == PS_JOIN_BEVEL) Join = Qt::BevelJoin;
  if (APen->Join == PS_JOIN_MITER) Join = Qt::MiterJoin;
  // A closed figure has joins where an open one has ends, so the pen's cap style is not applied to
  // it.
  S.setCapStyle(AClosed ? Qt::FlatCap : Cap);
  S.setJoinStyle(Join);
  // The path runs through pixel centres.
  QPainterPath P = APath.translated(0.5, 0.5);
  // The stroke is turned into an outline and filled as one path, so places where the line crosses
  // itself are still marked just once.
  AMask.FillPath(S.createStroke(P), mkPen);
}

// [SECTION] Ternary raster operations -------------------------------------------------------------

uint32_t Rop3Apply(BYTE ARop3, uint32_t AP, uint32_t AS, uint32_t AD) {
  uint32_t R;
  switch (ARop3) {
    case 0x00:
      R = 0;
      break;
    case 0xFF:
      R = ~0u;
      break;
    case 0xCC:
      R = AS;
      break;
    case 0x33:
      R = ~AS;
      break;
    case 0x55:
      R = ~AD;
      break;
    case 0xAA:
      R = AD;
      break;
    case 0xF0:
      R = AP;
      break;
    case 0x0F:
      R = ~AP;
      break;
    case 0x66:
      R = AS ^ AD;
      break;
    case 0x88:
      R = AS & AD;
      break;
    case 0xEE:
      R = AS | AD;
      break;
    case 0x5A:
      R = AP ^ AD;
      break;
    case 0x44:
      R = AS & ~AD;
      break;
    case 0x11:
      R = ~(AS | AD);
      break;
    case 0xC0:
      R = AP & AS;
      break;
    case 0xBB:
      R = ~AS | AD;
      break;
    case 0xFB:
      R = AP | ~AS | AD;
      break;
    case 0xB8:
      R = (AP & AS) | (~AS & AD);
      break;
    case 0xE2:
      R = (AD & AS) | (~AS & AP);
      break;
    default: {
      // Bit (P << 2 | S << 1 | D) of the code is the result for those inputs.
      R = 0;
      // Adds up the input combinations whose bit is set. For 0x5A these are 1, 3, 4 and 6: D
      // without P, and P without D, whatever S is, which makes P ^ D. The cases above are
      // shortcuts that give the same results.
      for (unsigned I = 0; I < 8; ++I) {
        if (!(ARop3 & (1u << I))) continue;
        uint32_t P = (I & 4) ? AP : ~AP;
        uint32_t S = (I & 2) ? AS : ~AS;
        uint32_t D = (I & 1) ? AD : ~AD;
        R |= P & S & D;
      }
      break;
    }
  }
  // The operation works on all 32 bits, so the top byte is set again; otherwise code 0x00 would
  // give a black that is also transparent.
  return R | 0xFF000000u;
}

// Compares the results for S = 1 with those for S = 0; if they match, the source has no influence.
// For 0x5A both sides are 0x12, so no source is needed; for 0xCC they are 0x33 and 0.
bool Rop3UsesSource(BYTE ARop3) { return ((ARop3 >> 2) & 0x33) != (ARop3 & 0x33); }
// The same test for P, whose two halves are the high and low four bits: 0xF0 depends on the
// pattern, 0xCC does not.
bool Rop3UsesPattern(BYTE ARop3) { return ((ARop3 >> 4) & 0x0F) != (ARop3 & 0x0F); }

void RasterBlit(TDC* ADest, const RECT& ADestRect, TDC* ASrc, const TTarget* ASrcTarget,
                const RECT& ASrcRect, DWORD ARop) {
  if (!DcPrepare(ADest)) return;
  // The table index sits in bits 16 to 23 of the code: SRCCOPY, 0x00CC0020, gives 0xCC.
  BYTE Rop3 = static_cast<BYTE>((ARop >> 16) & 0xFF);
  bool UsesSrc = Rop3UsesSource(Rop3);
  bool UsesPat = Rop3UsesPattern(Rop3);
  TRgnData Clip = ADest->EffClip;
  RECT DR{std::min(ADestRect.left, ADestRect.right), std::min(ADestRect.top, ADestRect.bottom),
          std::max(ADestRect.left, ADestRect.right), std::max(ADestRect.top, ADestRect.bottom)};
  Clip.Intersect(DR);
  if (Clip.IsEmpty()) return;
  // Reversed edges ask for mirroring. If source and destination are both reversed on an axis, the
  // two cancel out.
  bool MirrorX = (ADestRect.right < ADestRect.left) != (ASrcRect.right < ASrcRect.left);
  bool MirrorY = (ADestRect.bottom < ADestRect.top) != (ASrcRect.bottom < ASrcRect.top);
  int DW = DR.right - DR.left, DH = DR.bottom - DR.top;
  RECT SR{std::min(ASrcRect.left, ASrcRect.right), std::min(ASrcRect.top, ASrcRect.bottom),
          std::max(ASrcRect.left, ASrcRect.right), std::max(ASrcRect.top, ASrcRect.bottom)};
  int SW = SR.right - SR.left, SH = SR.bottom - SR.top;
  // Operations that ignore the source, such as a pattern fill, go on without one.
  if (UsesSrc && (!ASrcTarget || !ASrcTarget->Bits || SW <= 0 || SH <= 0)) return;

  // A source that is the destination itself is read from a copy.
  std::vector<uint32_t> Copy;
  TTarget Src;
  if (UsesSrc) {
    Src = *ASrcTarget;
    if (Src.Bits == ADest->Target.Bits) {
      // Copies just the part of the source rectangle that lies inside the target; the loop below
      // reads nothing else, so the zeros around it are never used.
      RECT C = RectIntersection(SR, RECT{0, 0, Src.Width, Src.Height});
      Copy.assign(static_cast<size_t>(Src.Width) * Src.Height, 0);
      for (int Y = C.top; Y < C.bottom; ++Y)
        for (int X = C.left; X < C.right; ++X)
          Copy[static_cast<size_t>(Y) * Src.Width + X] = *Src.Pixel(X, Y);
      Src.Bits = Copy.data();
      // The copy is stored from the top down without gaps, even if the original had a negative
      // stride.
      Src.Stride = Src.Width;
    }
  }
  TTarget& T = ADest->Target;
  TGdiBrush* Brush = UsesPat ? DcBrush(ADest) : nullptr;
  uint32_t DstText = ColorToPixel(ADest->A.TextColor), DstBk = ColorToPixel(ADest->A.BkColor);
  uint32_t SrcBk = ASrc ? ColorToPixel(ASrc->A.BkColor) : 0xFFFFFFFFu;
  bool SrcMono = UsesSrc && Src.Mono;
  for (const RECT& X : Clip.Rects())
    for (int Y = X.top; Y < X.bottom; ++Y) {
      int RY = Y - DR.top;
      // Picks a source row by proportion, rounding down: 2 rows stretched to 5 give 0, 0, 0, 1, 1.
      // The product is formed in 64 bits because large sizes could overflow an int.
      int SY = SR.top + (DH == SH ? RY : static_cast<int>(static_cast<Int64>(RY) * SH / DH));
      // Counts from the far edge: in a source from 10 to 14, row 10 becomes 13.
      if (MirrorY) SY = SR.bottom - 1 - (SY - SR.top);
      uint32_t* P = T.Pixel(0, Y);
      for (int I = X.left; I < X.right; ++I) {
        uint32_t S = 0;
        if (UsesSrc) {
          int RX = I - DR.left;
          int SX = SR.left + (DW == SW ? RX : static_cast<int>(static_cast<Int64>(RX) * SW / DW));
          if (MirrorX) SX = SR.right - 1 - (SX - SR.left);
          // Pixels outside the source are left alone.
          if (SX < 0 || SY < 0 || SX >= Src.Width || SY >= Src.Height) continue;
          S = *Src.Pixel(SX, SY);
          // Monochrome to colour: 0 bits take the destination's text colour, 1 bits its
          // background colour. Colour to monochrome: the source's background colour becomes 1.
          if (SrcMono && !T.Mono)
            S = (S & 0xFFFFFF) ? DstBk : DstText;
          else if (!SrcMono && T.Mono)
            S = ((S & 0xFFFFFF) == (SrcBk & 0xFFFFFF)) ? 0xFFFFFFFFu : 0xFF000000u;
        }
        uint32_t Pat = 0;
        // Where the brush yields no colour, as between transparent hatch lines, the pattern counts
        // as black and the operation still runs.
        if (UsesPat && !(Brush && RasterBrushPixel(ADest, Brush, I, Y, Pat))) Pat = 0xFF000000u;
        uint32_t R = Rop3Apply(Rop3, Pat, S, P[I]);
        // A plain copy keeps the source's top byte (a DIB section's alpha).
        if (Rop3 == 0xCC && !SrcMono && !T.Mono) R = S;
        P[I] = T.Mono ? (R | 0xFF000000u) : R;
      }
    }
  DcTouched(ADest, Clip.Bounds());
}

// [SECTION] Shaped regions ------------------------------------------------------------------------

namespace {

// The pixels whose centres lie inside a path, as a region.
HRGN RegionOfPath(const QPainterPath& APath, const RECT& ABox) {
  // One pixel of margin on each side keeps pixels at the very edge of the path inside the mask.
  TMask M(RECT{ABox.left - 1, ABox.top - 1, ABox.right + 1, ABox.bottom + 1});
  M.FillPath(APath, mkBrush);
  std::vector<RECT> Runs;
  for (int Y = 0; Y < M.Height; ++Y) {
    int X = 0;
    // Turns each row into runs one pixel high. With Bounds.left = 9 and set pixels at 2, 3 and 4,
    // Start is 2 and X ends at 5, giving a rectangle from 11 to 14.
    while (X < M.Width) {
      while (X < M.Width && !M.Data[static_cast<size_t>(Y) * M.Width + X]) ++X;
      int Start = X;
      while (X < M.Width && M.Data[static_cast<size_t>(Y) * M.Width + X]) ++X;
      if (X > Start)
        Runs.push_back(
            RECT{M.Bounds.left + Start, M.Bounds.top + Y, M.Bounds.left + X, M.Bounds.top + Y + 1});
    }
  }
  return RgnCreate(TRgnData::FromRects(Runs));
}

RECT Ordered(int ALeft, int ATop, int ARight, int ABottom) {
  return RECT{std::min(ALeft, ARight), std::min(ATop, ABottom), std::max(ALeft, ARight),
              std::max(ATop, ABottom)};
}

}  // namespace

HRGN CreateEllipticRgn(int ALeft, int ATop, int ARight, int ABottom) {
  RECT R = Ordered(ALeft, ATop, ARight, ABottom);
  QPainterPath P;
  P.addEllipse(QRectF(R.left, R.top, R.right - R.left, R.bottom - R.top));
  return RegionOfPath(P, R);
}

HRGN CreateEllipticRgnIndirect(const RECT* ARect) {
  if (!ARect) return nullptr;
  return CreateEllipticRgn(ARect->left, ARect->top, ARect->right, ARect->bottom);
}

HRGN CreateRoundRectRgn(int ALeft, int ATop, int ARight, int ABottom, int AWidth, int AHeight) {
  RECT R = Ordered(ALeft, ATop, ARight, ABottom);
  QPainterPath P;
  // The arguments are the full width and height of the corner ellipse while Qt wants radii: 16 and
  // 10 become 8 and 5. Signs are ignored.
  P.addRoundedRect(QRectF(R.left, R.top, R.right - R.left, R.bottom - R.top),
                   std::abs(AWidth) / 2.0, std::abs(AHeight) / 2.0);
  return RegionOfPath(P, R);
}

HRGN CreatePolygonRgn(const POINT* APoints, int ACount, int AFillMode) {
  if (!APoints || ACount < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  QPainterPath P;
  // Any mode other than WINDING is treated as alternate filling.
  P.setFillRule(AFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  QPolygonF Q;
  // Starts at the first point; a zero rectangle would stretch the box, and with it the mask, to
  // the origin.
  RECT Box{APoints[0].x, APoints[0].y, APoints[0].x, APoints[0].y};
  for (int I = 0; I < ACount; ++I) {
    Q << QPointF(APoints[I].x, APoints[I].y);
    Box = RECT{std::min(Box.left, APoints[I].x), std::min(Box.top, APoints[I].y),
               std::max(Box.right, APoints[I].x), std::max(Box.bottom, APoints[I].y)};
  }
  P.addPolygon(Q);
  P.closeSubpath();
  return RegionOfPath(P, Box);
}
