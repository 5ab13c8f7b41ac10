// The drawing functions: lines and shapes with the pen and brush, fills, pixels, blits, gradients,
// regions, and the window manager's edges and frame controls.
//
// [SECTION] Helpers -------------------------------------------------------------------------------
// [SECTION] Lines ---------------------------------------------------------------------------------
// [SECTION] Shapes --------------------------------------------------------------------------------
// [SECTION] Fills and pixels ----------------------------------------------------------------------
// [SECTION] Blits ---------------------------------------------------------------------------------
// [SECTION] Regions -------------------------------------------------------------------------------
// [SECTION] Edges and frame controls --------------------------------------------------------------

#include "win/Raster_p.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <deque>

// [SECTION] Helpers -------------------------------------------------------------------------------

namespace {

// The context of a handle, prepared: its origin and clip are current before coordinates convert.
TDC* Ctx(HDC ADC) {
  // The result of DcPrepare is dropped, so a context comes back even if there is nothing to draw
  // on. Functions that touch pixels themselves call DcPrepare again and test it; most of them then
  // report success without drawing.
  TDC* D = DcFromHandle(ADC);
  if (!D)
    SetLastError(ERROR_INVALID_HANDLE);
  else
    DcPrepare(D);
  return D;
}

// Swaps the sides of a rectangle given backwards: left 10 and right 4 become 4 and 10.
RECT Normalised(RECT R) {
  if (R.right < R.left) std::swap(R.left, R.right);
  if (R.bottom < R.top) std::swap(R.top, R.bottom);
  return R;
}

// The mask's area: the figure's bounds with a margin for the pen, inside the context's clip.
RECT FigureBounds(TDC* D, RECT ABox, int AMargin) {
  // The extra 1 on the right and bottom makes room for boxes whose last pixel is inclusive, such
  // as those of PointsBox: a box from 10 to 20 with margin 2 becomes 8 to 23, end excluded. The
  // clip then keeps the mask no larger than what can show.
  ABox.left -= AMargin;
  ABox.top -= AMargin;
  ABox.right += AMargin + 1;
  ABox.bottom += AMargin + 1;
  return RectIntersection(ABox, D->EffClip.Bounds());
}

// Right and bottom are the largest coordinates themselves, so they are inclusive, and a single
// point gives a box of no width. At least one point is required, as the first is read
// unconditionally.
RECT PointsBox(const POINT* APoints, size_t ACount) {
  RECT B{APoints[0].x, APoints[0].y, APoints[0].x, APoints[0].y};
  for (size_t I = 1; I < ACount; ++I) {
    B.left = std::min(B.left, APoints[I].x);
    B.top = std::min(B.top, APoints[I].y);
    B.right = std::max(B.right, APoints[I].x);
    B.bottom = std::max(B.bottom, APoints[I].y);
  }
  return B;
}

// Pairs the marks of a mask with what they paint. A null or BS_NULL brush becomes a null pointer;
// callers that draw lines alone pass no brush.
TMaskColors Colors(TDC* D, TGdiPen* APen, TGdiBrush* ABrush) {
  TMaskColors C;
  C.Pen = ColorToPixel(APen ? DcPenColor(D, APen) : 0);
  C.Gap = ColorToPixel(D->A.BkColor);
  C.Brush = ABrush && ABrush->Style != BS_NULL ? ABrush : nullptr;
  return C;
}

bool PenDraws(const TGdiPen* APen) { return APen && APen->Style != PS_NULL; }
// Reads the pen without a null test, so PenDraws has to come first.
bool Wide(const TGdiPen* APen) { return APen->Width > 1; }

// Strokes polylines (target coordinates) with the pen into a mask: cosmetic pens pixel by pixel
// with their dash pattern, wide pens through the stroker.
void StrokeInto(TDC* D, TMask& M, TGdiPen* APen, const std::vector<std::vector<POINT>>& ALines,
                bool AClosed, bool AContinueStyle) {
  if (!PenDraws(APen)) return;
  // All the polylines go into one path and are stroked in a single call. This way does not touch
  // the running dash position.
  if (Wide(APen)) {
    QPainterPath Path;
    for (const auto& L : ALines) {
      if (L.empty()) continue;
      Path.moveTo(L[0].x, L[0].y);
      for (size_t I = 1; I < L.size(); ++I) Path.lineTo(L[I].x, L[I].y);
      if (AClosed) Path.closeSubpath();
    }
    RasterStrokeIntoMask(M, Path, APen, AClosed);
    return;
  }
  TLineStyle Style;
  Style.Reset(APen);
  // Picks up the dash phase where the last LineTo or PolylineTo of this context stopped; it is
  // stored again at the end.
  if (AContinueStyle) Style.Pos = D->StylePos;
  bool Opaque = D->A.BkMode == OPAQUE;
  // One style object serves all segments, so the pattern runs on round the corners and from one
  // polyline to the next.
  for (const auto& L : ALines) {
    for (size_t I = 0; I + 1 < L.size(); ++I) RasterLineIntoMask(M, L[I], L[I + 1], Style, Opaque);
    // The closing side is drawn only if there are two points or more; a lone point has no side.
    if (AClosed && L.size() > 1) RasterLineIntoMask(M, L.back(), L.front(), Style, Opaque);
  }
  if (AContinueStyle) D->StylePos = Style.Pos;
}

std::vector<POINT> ToTarget(TDC* D, const POINT* APoints, size_t ACount) {
  std::vector<POINT> R(ACount);
  for (size_t I = 0; I < ACount; ++I) R[I] = DcToTarget(D, APoints[I]);
  return R;
}

// Takes target coordinates. The mask is sized to the lines and the clip, the strokes are marked in
// it, and only then is colour applied.
void DrawLines(TDC* D, const std::vector<std::vector<POINT>>& ALines, bool AContinueStyle) {
  TGdiPen* Pen = DcPen(D);
  if (!PenDraws(Pen) || !DcPrepare(D)) return;
  RECT Box{};
  bool Any = false;
  for (const auto& L : ALines) {
    if (L.empty()) continue;
    RECT B = PointsBox(L.data(), L.size());
    // A horizontal line has a box of height 0. The added 1 gives each box an area before the
    // union; it is taken off again below, because FigureBounds adds its own.
    Box = Any ? RectUnion(Box, RECT{B.left, B.top, B.right + 1, B.bottom + 1})
              : RECT{B.left, B.top, B.right + 1, B.bottom + 1};
    Any = true;
  }
  if (!Any) return;
  TMask M(FigureBounds(D, RECT{Box.left, Box.top, Box.right - 1, Box.bottom - 1}, Pen->Width + 1));
  if (M.Width <= 0 || M.Height <= 0) {
    if (AContinueStyle) {
      // Keep the dash phase running even where nothing shows.
      TMask Tiny(RECT{0, 0, 0, 0});
      StrokeInto(D, Tiny, Pen, ALines, false, true);
    }
    return;
  }
  StrokeInto(D, M, Pen, ALines, false, AContinueStyle);
  RasterApplyMask(D, M, Colors(D, Pen, nullptr));
}

}  // namespace

// [SECTION] Lines ---------------------------------------------------------------------------------

BOOL MoveToEx(HDC ADC, int AX, int AY, LPPOINT AOld) {
  TDC* D = Ctx(ADC);
  if (!D) return FALSE;
  if (AOld) *AOld = D->A.CurPos;
  // The position is kept in the caller's coordinates and converted on each use, so a later change
  // of origin applies to it too.
  D->A.CurPos = POINT{AX, AY};
  // A move starts the dash pattern afresh, while consecutive LineTo calls continue it.
  D->StylePos = 0;
  return TRUE;
}

BOOL LineTo(HDC ADC, int AX, int AY) {
  TDC* D = Ctx(ADC);
  if (!D) return FALSE;
  std::vector<std::vector<POINT>> L{{DcToTarget(D, D->A.CurPos), DcToTarget(D, POINT{AX, AY})}};
  DrawLines(D, L, true);
  // The position advances even when the line was clipped away or the pen draws nothing.
  D->A.CurPos = POINT{AX, AY};
  return TRUE;
}

BOOL Polyline(HDC ADC, const POINT* APoints, int ACount) {
  TDC* D = Ctx(ADC);
  if (!D || !APoints || ACount < 2) return FALSE;
  DrawLines(D, {ToTarget(D, APoints, static_cast<size_t>(ACount))}, false);
  return TRUE;
}

BOOL PolylineTo(HDC ADC, const POINT* APoints, DWORD ACount) {
  TDC* D = Ctx(ADC);
  if (!D || !APoints || ACount == 0) return FALSE;
  // The line starts at the current position, so one given point is enough, whereas Polyline needs
  // two.
  std::vector<POINT> L{DcToTarget(D, D->A.CurPos)};
  for (DWORD I = 0; I < ACount; ++I) L.push_back(DcToTarget(D, APoints[I]));
  // Continues the dash phase as LineTo does; Polyline and PolyPolyline start their own.
  DrawLines(D, {L}, true);
  D->A.CurPos = APoints[ACount - 1];
  return TRUE;
}

BOOL PolyPolyline(HDC ADC, const POINT* APoints, const DWORD* ACounts, DWORD APolyCount) {
  TDC* D = Ctx(ADC);
  if (!D || !APoints || !ACounts) return FALSE;
  std::vector<std::vector<POINT>> Lines;
  size_t K = 0;
  for (DWORD I = 0; I < APolyCount; ++I) {
    // The lines are gathered before anything is drawn, so one bad count rejects the call with no
    // line on the screen.
    if (ACounts[I] < 2) return FALSE;
    Lines.push_back(ToTarget(D, APoints + K, ACounts[I]));
    K += ACounts[I];
  }
  DrawLines(D, Lines, false);
  return TRUE;
}

BOOL PolyBezier(HDC ADC, const POINT* APoints, DWORD ACount) {
  TDC* D = Ctx(ADC);
  // One start point, then three per curve (two controls and an end): 4, 7 and 10 points are valid,
  // 5 and 6 are not.
  if (!D || !APoints || ACount < 4 || (ACount - 1) % 3 != 0) return FALSE;
  std::vector<POINT> T = ToTarget(D, APoints, ACount);
  QPainterPath Path;
  Path.moveTo(T[0].x, T[0].y);
  for (DWORD I = 1; I + 2 < ACount; I += 3)
    Path.cubicTo(T[I].x, T[I].y, T[I + 1].x, T[I + 1].y, T[I + 2].x, T[I + 2].y);
  // The curve is flattened and rounded to whole pixels. Neighbouring points that round to the same
  // pixel are dropped, so that no segment of no length reaches the line code; a curve shrunk to
  // one pixel draws nothing.
  std::vector<POINT> Flat;
  for (const QPolygonF& Poly : Path.toSubpathPolygons())
    for (const QPointF& P : Poly) {
      POINT Q{static_cast<LONG>(std::lround(P.x())), static_cast<LONG>(std::lround(P.y()))};
      if (Flat.empty() || !(Flat.back() == Q)) Flat.push_back(Q);
    }
  if (Flat.size() >= 2) DrawLines(D, {Flat}, false);
  return TRUE;
}

// [SECTION] Shapes --------------------------------------------------------------------------------

BOOL Rectangle(HDC ADC, int ALeft, int ATop, int ARight, int ABottom) {
  TDC* D = Ctx(ADC);
  if (!D) return FALSE;
  // Nothing to draw on is not an error for the caller.
  if (!DcPrepare(D)) return TRUE;
  RECT R = DcRectToTarget(D, Normalised(RECT{ALeft, ATop, ARight, ABottom}));
  TGdiPen* Pen = DcPen(D);
  TGdiBrush* Brush = DcBrush(D);
  int W = PenDraws(Pen) ? Pen->Width : 0;
  // Solid thin pens and no pen at all come here; dashed and wide pens go through the mask below.
  if (W <= 1 && (!PenDraws(Pen) || Pen->Style == PS_SOLID || Pen->Style == PS_INSIDEFRAME)) {
    // The common case without a mask: a frame and an inside that never share a pixel.
    RECT Inner = W ? RECT{R.left + 1, R.top + 1, R.right - 1, R.bottom - 1}
                   : RECT{R.left, R.top, R.right - 1, R.bottom - 1};
    if (W && !RectEmpty(R)) {
      // The frame as four disjoint rectangles: the top and bottom rows, the sides between.
      RECT Frame[4];
      size_t N = 0;
      // No room inside: a figure two pixels wide is all frame and is painted as one rectangle.
      if (RectEmpty(Inner)) {
        Frame[N++] = R;
      } else {
        // For a target of 10 by 6 pixels at (0, 0), Inner is 1, 1, 9, 5: rows 0 and 5 are full,
        // and the sides cover rows 1 to 4. No pixel may be in two strips, as an XOR mode would
        // cancel itself there.
        Frame[N++] = RECT{R.left, R.top, R.right, Inner.top};
        Frame[N++] = RECT{R.left, Inner.top, Inner.left, Inner.bottom};
        Frame[N++] = RECT{Inner.right, Inner.top, R.right, Inner.bottom};
        Frame[N++] = RECT{R.left, Inner.bottom, R.right, R.bottom};
      }
      RasterFillRectsSolid(D, Frame, N, ColorToPixel(DcPenColor(D, Pen)), D->A.Rop2);
    }
    if (!RectEmpty(Inner)) RasterFillRectsBrush(D, &Inner, 1, Brush, D->A.Rop2);
    return TRUE;
  }
  TMask M(FigureBounds(D, R, W + 1));
  if (M.Width <= 0 || M.Height <= 0) return TRUE;
  if (!PenDraws(Pen)) {
    // Without a pen the filled rectangle is one pixel smaller, as in Win32.
    M.FillRect(RECT{R.left, R.top, R.right - 1, R.bottom - 1}, mkBrush);
  } else if (!Wide(Pen)) {
    M.FillRect(RECT{R.left + 1, R.top + 1, R.right - 1, R.bottom - 1}, mkBrush);
    if (Pen->Style == PS_SOLID || Pen->Style == PS_INSIDEFRAME) {
      M.FillRect(RECT{R.left, R.top, R.right, R.top + 1}, mkPen);
      M.FillRect(RECT{R.left, R.bottom - 1, R.right, R.bottom}, mkPen);
      M.FillRect(RECT{R.left, R.top, R.left + 1, R.bottom}, mkPen);
      M.FillRect(RECT{R.right - 1, R.top, R.right, R.bottom}, mkPen);
    } else {
      // The corners are the last pixels themselves, hence the - 1. The four sides are stroked as
      // one closed line, so the dashes run on round the corners.
      std::vector<std::vector<POINT>> L{{{R.left, R.top},
                                         {R.right - 1, R.top},
                                         {R.right - 1, R.bottom - 1},
                                         {R.left, R.bottom - 1}}};
      StrokeInto(D, M, Pen, L, true, false);
    }
  } else {
    // A wide pen is centred on the outline, or inside it with PS_INSIDEFRAME.
    RECT Outer, Inner;
    if (Pen->Style == PS_INSIDEFRAME) {
      Outer = R;
      Inner = RECT{R.left + W, R.top + W, R.right - W, R.bottom - W};
    } else {
      // With W = 3 the left band covers left - 1 to left + 1 and the right band right - 2 to
      // right, each three pixels centred on the outline. Writing W - W / 2 for the other half
      // keeps odd widths exact.
      Outer = RECT{R.left - W / 2, R.top - W / 2, R.right - 1 + (W - W / 2),
                   R.bottom - 1 + (W - W / 2)};
      Inner = RECT{R.left + (W - W / 2), R.top + (W - W / 2), R.right - 1 - W / 2,
                   R.bottom - 1 - W / 2};
    }
    M.FillRect(Outer, mkPen);
    M.FillRect(Inner, mkNone);
    M.FillRect(Inner, mkBrush);
  }
  RasterApplyMask(D, M, Colors(D, Pen, Brush));
  return TRUE;
}

namespace {

// A closed curved figure: the fill layer (the path's inside) and the outline layer.
BOOL CurvedFigure(TDC* D, const RECT& ABox, const QPainterPath& AFill,
                  const std::function<void(QPainter&)>& AOutline, const QPainterPath& AStroke,
                  bool AFilled) {
  // Shared by ellipses, rounded rectangles, chords and pies. The caller gives the shape three
  // times: AFill for the inside, AOutline to draw a thin pen with the painter, AStroke for a wide
  // pen. Fill and outline meet in one mask, so a pixel gets its colour in a single pass.
  if (!DcPrepare(D)) return TRUE;
  TGdiPen* Pen = DcPen(D);
  TGdiBrush* Brush = DcBrush(D);
  TMask M(FigureBounds(D, ABox, (PenDraws(Pen) ? Pen->Width : 0) + 2));
  if (M.Width <= 0 || M.Height <= 0) return TRUE;
  if (AFilled && Brush->Style != BS_NULL) M.FillPath(AFill, mkBrush);
  if (PenDraws(Pen)) {
    if (Wide(Pen)) {
      RasterStrokeIntoMask(M, AStroke, Pen, true);
    } else {
      M.Qt(mkPen, [&](QPainter& P) {
        // White serves as a mark; the pen's real colour comes in with Colors when the mask is
        // applied. Width 0 is a cosmetic pen, one pixel wide.
        QPen QP(Qt::white);
        QP.setWidth(0);
        switch (Pen->Style) {
          case PS_DASH:
            QP.setStyle(Qt::DashLine);
            break;
          case PS_DOT:
          case PS_ALTERNATE:
            QP.setStyle(Qt::DotLine);
            break;
          case PS_DASHDOT:
            QP.setStyle(Qt::DashDotLine);
            break;
          case PS_DASHDOTDOT:
            QP.setStyle(Qt::DashDotDotLine);
            break;
          default:
            break;
        }
        P.setPen(QP);
        P.setBrush(Qt::NoBrush);
        AOutline(P);
      });
    }
  }
  RasterApplyMask(D, M, Colors(D, Pen, Brush));
  return TRUE;
}

// The angle (degrees, counter-clockwise from 3 o'clock on the screen) of a radial point.
double RadialAngle(const QRectF& ABox, int AX, int AY) {
  QPointF C = ABox.center();
  // The y difference is negated because rows grow downwards. A point straight above the centre
  // gives 90; one straight below gives -90, which becomes 270.
  double A = std::atan2(-(AY - C.y()), AX - C.x()) * 180.0 / M_PI;
  return A < 0 ? A + 360 : A;
}

enum TArcKind { akArc, akChord, akPie };

BOOL ArcFigure(HDC ADC, TArcKind AKind, int ALeft, int ATop, int ARight, int ABottom, int AXStart,
               int AYStart, int AXEnd, int AYEnd) {
  // The two radial points need not lie on the curve: only their direction from the centre of the
  // box counts.
  TDC* D = Ctx(ADC);
  if (!D) return FALSE;
  RECT R = DcRectToTarget(D, Normalised(RECT{ALeft, ATop, ARight, ABottom}));
  POINT S = DcToTarget(D, POINT{AXStart, AYStart});
  POINT E = DcToTarget(D, POINT{AXEnd, AYEnd});
  // One pixel smaller than the rectangle, because an outline drawn along a box also covers its
  // right and bottom edge.
  QRectF Box(R.left, R.top, R.right - R.left - 1, R.bottom - R.top - 1);
  double A0 = RadialAngle(Box, S.x, S.y), A1 = RadialAngle(Box, E.x, E.y);
  double Sweep = A1 - A0;
  // The sweep runs counter-clockwise. From 90 to 0 degrees the difference is -90, so the arc
  // covers 270; equal angles give the full 360.
  if (Sweep <= 0) Sweep += 360;
  QPainterPath Path;
  if (AKind == akPie) Path.moveTo(Box.center());
  Path.arcMoveTo(Box, A0);
  if (AKind == akPie) {
    // A pie starts again with an empty path: centre, line to the arc, arc, and back to the centre.
    Path = QPainterPath();
    Path.moveTo(Box.center());
    Path.arcTo(Box, A0, Sweep);
    Path.closeSubpath();
  } else {
    Path.arcTo(Box, A0, Sweep);
    if (AKind == akChord) Path.closeSubpath();
  }
  // The path uses whole pixel coordinates. Half a pixel moves it onto the pixel centres for the
  // fill, while the strokes keep the unshifted path.
  QPainterPath FillPath = Path.translated(0.5, 0.5);
  // An open arc has no inside, so it never reaches CurvedFigure and the brush plays no part.
  if (AKind == akArc) {
    if (!DcPrepare(D)) return TRUE;
    TGdiPen* Pen = DcPen(D);
    if (!PenDraws(Pen)) return TRUE;
    TMask M(FigureBounds(D, R, Pen->Width + 2));
    if (M.Width <= 0 || M.Height <= 0) return TRUE;
    if (Wide(Pen)) {
      RasterStrokeIntoMask(M, Path, Pen, false);
    } else {
      M.Qt(mkPen, [&](QPainter& P) {
        QPen QP(Qt::white);
        QP.setWidth(0);
        P.setPen(QP);
        // The painter takes angles in sixteenths of a degree: 90 degrees are passed as 1440.
        P.drawArc(QRect(R.left, R.top, R.right - R.left - 1, R.bottom - R.top - 1),
                  static_cast<int>(A0 * 16), static_cast<int>(Sweep * 16));
      });
    }
    RasterApplyMask(D, M, Colors(D, Pen, nullptr));
    return TRUE;
  }
  return CurvedFigure(
      D, R, FillPath, [&](QPainter& P) { P.drawPath(Path); }, Path, true);
}

}  // namespace

BOOL Ellipse(HDC ADC, int ALeft, int ATop, int ARight, int ABottom) {
  TDC* D = Ctx(ADC);
  if (!D) return FALSE;
  RECT R = DcRectToTarget(D, Normalised(RECT{ALeft, ATop, ARight, ABottom}));
  // The outline box is one pixel smaller than the fill's: a 10 pixel figure at 0 has an outline
  // box of width 9, whose right edge falls on pixel 9, the last one inside.
  QRect Box(R.left, R.top, R.right - R.left - 1, R.bottom - R.top - 1);
  QPainterPath Fill;
  Fill.addEllipse(QRectF(R.left, R.top, R.right - R.left, R.bottom - R.top));
  QPainterPath Stroke;
  Stroke.addEllipse(QRectF(Box));
  return CurvedFigure(
      D, R, Fill, [&](QPainter& P) { P.drawEllipse(Box); }, Stroke, true);
}

BOOL RoundRect(HDC ADC, int ALeft, int ATop, int ARight, int ABottom, int AWidth, int AHeight) {
  TDC* D = Ctx(ADC);
  if (!D) return FALSE;
  RECT R = DcRectToTarget(D, Normalised(RECT{ALeft, ATop, ARight, ABottom}));
  QRect Box(R.left, R.top, R.right - R.left - 1, R.bottom - R.top - 1);
  // The arguments are the full width and height of the corner ellipse, so a width of 10 means a
  // radius of 5. The sign is ignored.
  double RX = std::abs(AWidth) / 2.0, RY = std::abs(AHeight) / 2.0;
  QPainterPath Fill;
  Fill.addRoundedRect(QRectF(R.left, R.top, R.right - R.left, R.bottom - R.top), RX, RY);
  QPainterPath Stroke;
  Stroke.addRoundedRect(QRectF(Box), RX, RY);
  return CurvedFigure(
      D, R, Fill, [&](QPainter& P) { P.drawRoundedRect(Box, RX, RY); }, Stroke, true);
}

BOOL Arc(HDC ADC, int ALeft, int ATop, int ARight, int ABottom, int AXStart, int AYStart, int AXEnd,
         int AYEnd) {
  return ArcFigure(ADC, akArc, ALeft, ATop, ARight, ABottom, AXStart, AYStart, AXEnd, AYEnd);
}

BOOL Chord(HDC ADC, int ALeft, int ATop, int ARight, int ABottom, int AXStart, int AYStart,
           int AXEnd, int AYEnd) {
  return ArcFigure(ADC, akChord, ALeft, ATop, ARight, ABottom, AXStart, AYStart, AXEnd, AYEnd);
}

BOOL Pie(HDC ADC, int ALeft, int ATop, int ARight, int ABottom, int AXStart, int AYStart, int AXEnd,
         int AYEnd) {
  return ArcFigure(ADC, akPie, ALeft, ATop, ARight, ABottom, AXStart, AYStart, AXEnd, AYEnd);
}

BOOL PolyPolygon(HDC ADC, const POINT* APoints, const INT* ACounts, int APolyCount) {
  TDC* D = Ctx(ADC);
  if (!D || !APoints || !ACounts || APolyCount <= 0) return FALSE;
  // This comes before the counts are looked at, so a context with nothing to draw on gives TRUE
  // even for bad counts.
  if (!DcPrepare(D)) return TRUE;
  std::vector<std::vector<POINT>> Polys;
  size_t K = 0;
  QPainterPath Fill;
  // All polygons go into one path, so the fill mode also decides where they overlap: with the
  // alternate rule a polygon inside another cuts a hole.
  Fill.setFillRule(D->A.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  RECT Box{};
  for (int I = 0; I < APolyCount; ++I) {
    if (ACounts[I] < 2) return FALSE;
    std::vector<POINT> T = ToTarget(D, APoints + K, static_cast<size_t>(ACounts[I]));
    // The points of all polygons lie one after another in the array; K is the index of the next
    // polygon's first point.
    K += static_cast<size_t>(ACounts[I]);
    QPolygonF Q;
    for (const POINT& P : T) Q << QPointF(P.x, P.y);
    Fill.addPolygon(Q);
    Fill.closeSubpath();
    RECT B = PointsBox(T.data(), T.size());
    Box = I == 0 ? B : RectUnion(Box, B);
    Polys.push_back(std::move(T));
  }
  TGdiPen* Pen = DcPen(D);
  TGdiBrush* Brush = DcBrush(D);
  TMask M(FigureBounds(D, Box, (PenDraws(Pen) ? Pen->Width : 0) + 1));
  if (M.Width <= 0 || M.Height <= 0) return TRUE;
  // Pixels whose centres are inside: the right and bottom edges stay outside, as in Win32.
  if (Brush->Style != BS_NULL) M.FillPath(Fill, mkBrush);
  // The outline goes into the mask after the fill, and both are then painted in one pass.
  StrokeInto(D, M, Pen, Polys, true, false);
  RasterApplyMask(D, M, Colors(D, Pen, Brush));
  return TRUE;
}

BOOL Polygon(HDC ADC, const POINT* APoints, int ACount) {
  // The count needs an address, since PolyPolygon reads an array of counts; here the array has one
  // entry.
  INT Count = ACount;
  return PolyPolygon(ADC, APoints, &Count, 1);
}

// [SECTION] Fills and pixels ----------------------------------------------------------------------

int FillRect(HDC ADC, const RECT* ARect, HBRUSH ABrush) {
  TDC* D = Ctx(ADC);
  if (!D || !ARect) return 0;
  // The handle is resolved before the lookup, and what is not a brush after that is refused.
  TGdiBrush* B = GdiGet<TGdiBrush>(GdiResolveBrush(ABrush), OBJ_BRUSH);
  if (!B) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  RECT R = *ARect;
  // An empty or reversed rectangle is a success that paints nothing; unlike the shapes, FillRect
  // does not swap the sides.
  if (R.right <= R.left || R.bottom <= R.top) return 1;
  // FillRect copies the brush whatever the ROP2 mode.
  RasterFillRgnBrush(D, TRgnData(DcRectToTarget(D, R)), B, R2_COPYPEN);
  return 1;
}

int FrameRect(HDC ADC, const RECT* ARect, HBRUSH ABrush) {
  TDC* D = Ctx(ADC);
  if (!D || !ARect) return 0;
  TGdiBrush* B = GdiGet<TGdiBrush>(GdiResolveBrush(ABrush), OBJ_BRUSH);
  if (!B) return 0;
  RECT R = *ARect;
  if (R.right <= R.left || R.bottom <= R.top) return 1;
  RECT T = DcRectToTarget(D, R);
  TRgnData Frame(T);
  // What is left is a ring one pixel wide, measured in target pixels and filled with the brush,
  // not the pen.
  Frame.Subtract(RECT{T.left + 1, T.top + 1, T.right - 1, T.bottom - 1});
  RasterFillRgnBrush(D, Frame, B, R2_COPYPEN);
  return 1;
}

BOOL InvertRect(HDC ADC, const RECT* ARect) {
  TDC* D = Ctx(ADC);
  if (!D || !ARect) return FALSE;
  // XOR with all bits set inverts each colour, so a second call with the same rectangle brings the
  // old colours back.
  RasterFillRgnSolid(D, TRgnData(DcRectToTarget(D, Normalised(*ARect))), 0xFFFFFFFFu, R2_XORPEN);
  return TRUE;
}

BOOL DrawFocusRect(HDC ADC, const RECT* ARect) {
  TDC* D = Ctx(ADC);
  if (!D || !ARect) return FALSE;
  if (!DcPrepare(D)) return TRUE;
  // The sides are not swapped here: a reversed rectangle draws nothing, whereas InvertRect would
  // accept it.
  RECT T = DcRectToTarget(D, *ARect);
  if (T.right <= T.left || T.bottom <= T.top) return TRUE;
  TRgnData Frame(T);
  Frame.Subtract(RECT{T.left + 1, T.top + 1, T.right - 1, T.bottom - 1});
  // The loop below writes pixels directly, so clipping has to be done beforehand.
  Frame.Intersect(D->EffClip);
  // Every other pixel of the frame is inverted (a checkerboard aligned to the device origin).
  for (const RECT& X : Frame.Rects())
    for (int Y = X.top; Y < X.bottom; ++Y) {
      uint32_t* P = D->Target.Pixel(0, Y);
      for (int I = X.left; I < X.right; ++I)
        if (((I - D->Origin.x + Y - D->Origin.y) & 1) == 0)
          P[I] = (P[I] ^ 0x00FFFFFFu) | 0xFF000000u;
    }
  DcTouched(D, Frame.Bounds());
  return TRUE;
}

COLORREF SetPixel(HDC ADC, int AX, int AY, COLORREF AColor) {
  TDC* D = Ctx(ADC);
  if (!D || !DcPrepare(D)) return CLR_INVALID;
  POINT T = DcToTarget(D, POINT{AX, AY});
  if (!D->EffClip.Contains(T.x, T.y)) return CLR_INVALID;
  uint32_t P = RasterColor(D, AColor);
  *D->Target.Pixel(T.x, T.y) = P;
  DcTouched(D, RECT{T.x, T.y, T.x + 1, T.y + 1});
  // Returns the colour of the pixel as stored, which can differ from AColor where the target
  // cannot hold it.
  return PixelToColor(P);
}

BOOL SetPixelV(HDC ADC, int AX, int AY, COLORREF AColor) {
  return SetPixel(ADC, AX, AY, AColor) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF GetPixel(HDC ADC, int AX, int AY) {
  TDC* D = Ctx(ADC);
  if (!D || !DcPrepare(D)) return CLR_INVALID;
  POINT T = DcToTarget(D, POINT{AX, AY});
  // Outside the clipping region Win32 reports no colour.
  if (!D->EffClip.Contains(T.x, T.y)) return CLR_INVALID;
  return PixelToColor(*D->Target.Pixel(T.x, T.y));
}

// Walks outwards from the start to the four neighbours of each pixel that qualifies, collects the
// pixels, and fills them with the context's brush at the end. Painting last matters: colours
// written during the walk would change the test for pixels not yet visited.
BOOL ExtFloodFill(HDC ADC, int AX, int AY, COLORREF AColor, UINT AType) {
  TDC* D = Ctx(ADC);
  if (!D || !DcPrepare(D)) return FALSE;
  POINT S = DcToTarget(D, POINT{AX, AY});
  if (!D->EffClip.Contains(S.x, S.y)) return FALSE;
  uint32_t C = RasterColor(D, AColor) & 0xFFFFFF;
  auto Fills = [&](int X, int Y) {
    uint32_t P = *D->Target.Pixel(X, Y) & 0xFFFFFF;
    // AColor has two meanings: with FLOODFILLSURFACE it is the colour to replace, otherwise the
    // border at which the fill stops. The top byte is masked off on both sides.
    return AType == FLOODFILLSURFACE ? P == C : P != C;
  };
  // A start pixel that does not qualify is a failure, not an empty fill.
  if (!Fills(S.x, S.y)) return FALSE;
  RECT B = D->EffClip.Bounds();
  int W = B.right - B.left, H = B.bottom - B.top;
  // One mark per pixel of the clip's bounds, so memory grows with the visible area.
  std::vector<BYTE> Seen(static_cast<size_t>(W) * H, 0);
  std::vector<RECT> Rows;
  std::deque<POINT> Todo{S};
  while (!Todo.empty()) {
    POINT P = Todo.front();
    Todo.pop_front();
    // Neighbours are queued unchecked, so the bounds test must come before the index into Seen is
    // formed.
    if (P.x < B.left || P.y < B.top || P.x >= B.right || P.y >= B.bottom) continue;
    BYTE& Mark = Seen[static_cast<size_t>(P.y - B.top) * W + (P.x - B.left)];
    // A pixel can be queued by up to four neighbours; the mark lets it count once and so ends the
    // walk.
    if (Mark || !D->EffClip.Contains(P.x, P.y) || !Fills(P.x, P.y)) continue;
    Mark = 1;
    Rows.push_back(RECT{P.x, P.y, P.x + 1, P.y + 1});
    Todo.push_back(POINT{P.x + 1, P.y});
    Todo.push_back(POINT{P.x - 1, P.y});
    Todo.push_back(POINT{P.x, P.y + 1});
    Todo.push_back(POINT{P.x, P.y - 1});
  }
  RasterFillRgnBrush(D, TRgnData::FromRects(Rows), DcBrush(D), R2_COPYPEN);
  return TRUE;
}

// [SECTION] Blits ---------------------------------------------------------------------------------

BOOL PatBlt(HDC ADC, int AX, int AY, int AWidth, int AHeight, DWORD ARop) {
  TDC* D = Ctx(ADC);
  if (!D) return FALSE;
  // The ternary operation sits in bits 16 to 23 of the code: PATCOPY, 0x00F00021, gives 0xF0. An
  // operation that reads a source is refused, as there is none here.
  BYTE Rop3 = static_cast<BYTE>((ARop >> 16) & 0xFF);
  if (Rop3UsesSource(Rop3)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Negative extents are allowed: x 10 with width -4 covers columns 6 to 9.
  RECT R = DcRectToTarget(D, Normalised(RECT{AX, AY, AX + AWidth, AY + AHeight}));
  RasterBlit(D, R, nullptr, nullptr, R, ARop);
  return TRUE;
}

BOOL StretchBlt(HDC ADest, int AXDest, int AYDest, int ADestWidth, int ADestHeight, HDC ASrc,
                int AXSrc, int AYSrc, int ASrcWidth, int ASrcHeight, DWORD ARop) {
  TDC* D = Ctx(ADest);
  if (!D) return FALSE;
  BYTE Rop3 = static_cast<BYTE>((ARop >> 16) & 0xFF);
  TDC* S = nullptr;
  TTarget* ST = nullptr;
  // The source context is looked at only if the operation needs it, so a null ASrc is fine for a
  // pure pattern or destination operation.
  if (Rop3UsesSource(Rop3)) {
    S = Ctx(ASrc);
    if (!S) return FALSE;
    if (!DcPrepare(S)) return TRUE;
    ST = &S->Target;
  }
  if (!DcPrepare(D)) return TRUE;
  POINT DO = DcToTarget(D, POINT{AXDest, AYDest});
  // The extents are added unnormalised, so a negative width reaches RasterBlit as a right side
  // smaller than the left.
  RECT DR{DO.x, DO.y, DO.x + ADestWidth, DO.y + ADestHeight};
  RECT SR = DR;
  if (S) {
    POINT SO = DcToTarget(S, POINT{AXSrc, AYSrc});
    SR = RECT{SO.x, SO.y, SO.x + ASrcWidth, SO.y + ASrcHeight};
  }
  RasterBlit(D, DR, S, ST, SR, ARop);
  return TRUE;
}

BOOL BitBlt(HDC ADest, int AX, int AY, int AWidth, int AHeight, HDC ASrc, int AXSrc, int AYSrc,
            DWORD ARop) {
  // The same extents on both sides mean that no scaling takes place.
  return StretchBlt(ADest, AX, AY, AWidth, AHeight, ASrc, AXSrc, AYSrc, AWidth, AHeight, ARop);
}

namespace {

// Walks the destination pixels of a stretch, giving each its source pixel.
template <class F>
void ForEachStretched(TDC* D, const RECT& DR, const TTarget& ST, const RECT& SR, F AFunc) {
  // A copy of the clip is cut down to the destination, so the context's own clip stays as it is.
  TRgnData Clip = D->EffClip;
  Clip.Intersect(DR);
  int DW = DR.right - DR.left, DH = DR.bottom - DR.top;
  int SW = SR.right - SR.left, SH = SR.bottom - SR.top;
  // The extents are divisors below, so 0 has to end here; negative ones draw nothing.
  if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0) return;
  for (const RECT& X : Clip.Rects())
    for (int Y = X.top; Y < X.bottom; ++Y) {
      // Picks one source row without smoothing: stretching 2 rows to 4 reads rows 0, 0, 1, 1. The
      // product is formed in 64 bits because offset times height can exceed an int.
      int SY = SR.top + static_cast<int>(static_cast<Int64>(Y - DR.top) * SH / DH);
      if (SY < 0 || SY >= ST.Height) continue;
      uint32_t* P = D->Target.Pixel(0, Y);
      for (int I = X.left; I < X.right; ++I) {
        int SX = SR.left + static_cast<int>(static_cast<Int64>(I - DR.left) * SW / DW);
        // Where the source rectangle reaches beyond the source, the destination keeps its pixel.
        if (SX < 0 || SX >= ST.Width) continue;
        AFunc(P[I], *ST.Pixel(SX, SY));
      }
    }
  DcTouched(D, Clip.Bounds());
}

}  // namespace

BOOL TransparentBlt(HDC ADest, int AXDest, int AYDest, int ADestWidth, int ADestHeight, HDC ASrc,
                    int AXSrc, int AYSrc, int ASrcWidth, int ASrcHeight, UINT ATransparent) {
  TDC* D = Ctx(ADest);
  TDC* S = Ctx(ASrc);
  if (!D || !S || ADestWidth <= 0 || ADestHeight <= 0 || ASrcWidth <= 0 || ASrcHeight <= 0)
    return FALSE;
  if (!DcPrepare(S) || !DcPrepare(D)) return TRUE;
  POINT DO = DcToTarget(D, POINT{AXDest, AYDest});
  POINT SO = DcToTarget(S, POINT{AXSrc, AYSrc});
  // The key is compared without the top byte, so a source pixel matches whatever its alpha.
  uint32_t Key = ColorToPixel(ATransparent) & 0xFFFFFF;
  bool SrcMono = S->Target.Mono, DstMono = D->Target.Mono;
  uint32_t Text = ColorToPixel(D->A.TextColor), Bk = ColorToPixel(D->A.BkColor);
  ForEachStretched(D, RECT{DO.x, DO.y, DO.x + ADestWidth, DO.y + ADestHeight}, S->Target,
                   RECT{SO.x, SO.y, SO.x + ASrcWidth, SO.y + ASrcHeight},
                   [&](uint32_t& AD, uint32_t AS) {
                     if ((AS & 0xFFFFFF) == Key) return;
                     uint32_t C = AS | 0xFF000000u;
                     // A monochrome source has no colours of its own: zero pixels take the
                     // destination's text colour, the others its background colour. The key was
                     // compared with the raw source pixel before this step.
                     if (SrcMono && !DstMono) C = (AS & 0xFFFFFF) ? Bk : Text;
                     if (DstMono) C = RasterMono(C);
                     AD = C;
                   });
  return TRUE;
}

BOOL AlphaBlend(HDC ADest, int AXDest, int AYDest, int ADestWidth, int ADestHeight, HDC ASrc,
                int AXSrc, int AYSrc, int ASrcWidth, int ASrcHeight, BLENDFUNCTION ABlend) {
  TDC* D = Ctx(ADest);
  TDC* S = Ctx(ASrc);
  // Unlike TransparentBlt, extents of 0 are accepted here; ForEachStretched then draws nothing.
  if (!D || !S || ADestWidth < 0 || ADestHeight < 0 || ASrcWidth < 0 || ASrcHeight < 0 ||
      ABlend.BlendOp != AC_SRC_OVER) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!DcPrepare(S) || !DcPrepare(D)) return TRUE;
  POINT DO = DcToTarget(D, POINT{AXDest, AYDest});
  POINT SO = DcToTarget(S, POINT{AXSrc, AYSrc});
  unsigned SCA = ABlend.SourceConstantAlpha;
  bool PerPixel = (ABlend.AlphaFormat & AC_SRC_ALPHA) != 0;
  ForEachStretched(D, RECT{DO.x, DO.y, DO.x + ADestWidth, DO.y + ADestHeight}, S->Target,
                   RECT{SO.x, SO.y, SO.x + ASrcWidth, SO.y + ASrcHeight},
                   [&](uint32_t& AD, uint32_t AS) {
                     unsigned R = 0, G = 0, B = 0;
                     unsigned SR = (AS >> 16) & 0xFF, SG = (AS >> 8) & 0xFF, SB = AS & 0xFF;
                     unsigned DR = (AD >> 16) & 0xFF, DG = (AD >> 8) & 0xFF, DB = AD & 0xFF;
                     if (PerPixel) {
                       // Premultiplied source: Dst = Src * SCA + Dst * (1 - SrcAlpha * SCA).
                       unsigned A = ((AS >> 24) & 0xFF) * SCA / 255;
                       // With SCA 128, an opaque source of 200 over 100 gives A = 128 and 100 + 49
                       // = 149. The limit of 255 catches sources whose colours were not multiplied
                       // by their alpha; without it a channel would spill into its neighbour.
                       R = std::min(255u, SR * SCA / 255 + DR * (255 - A) / 255);
                       G = std::min(255u, SG * SCA / 255 + DG * (255 - A) / 255);
                       B = std::min(255u, SB * SCA / 255 + DB * (255 - A) / 255);
                     } else {
                       // The constant alone weighs the two sides: 200 over 100 with 128 gives
                       // 38300 / 255 = 150. The source's alpha byte is not read.
                       R = (SR * SCA + DR * (255 - SCA)) / 255;
                       G = (SG * SCA + DG * (255 - SCA)) / 255;
                       B = (SB * SCA + DB * (255 - SCA)) / 255;
                     }
                     AD = 0xFF000000u | (R << 16) | (G << 8) | B;
                   });
  return TRUE;
}

BOOL GradientFill(HDC ADC, TRIVERTEX* AVertices, ULONG AVertexCount, void* AMesh, ULONG AMeshCount,
                  ULONG AMode) {
  TDC* D = Ctx(ADC);
  if (!D || !AVertices || !AMesh) return FALSE;
  if (!DcPrepare(D)) return TRUE;
  // Vertex colours have 16 bits per channel; the upper 8 are used.
  auto Channel = [](COLOR16 C) { return static_cast<unsigned>(C >> 8); };
  if (AMode == GRADIENT_FILL_RECT_H || AMode == GRADIENT_FILL_RECT_V) {
    auto* Rects = static_cast<GRADIENT_RECT*>(AMesh);
    for (ULONG K = 0; K < AMeshCount; ++K) {
      // Indices are checked rectangle by rectangle, so those before a bad one are already painted
      // when FALSE is returned.
      if (Rects[K].UpperLeft >= AVertexCount || Rects[K].LowerRight >= AVertexCount) return FALSE;
      const TRIVERTEX& A = AVertices[Rects[K].UpperLeft];
      const TRIVERTEX& B = AVertices[Rects[K].LowerRight];
      RECT R = DcRectToTarget(D, Normalised(RECT{A.x, A.y, B.x, B.y}));
      bool Horz = AMode == GRADIENT_FILL_RECT_H;
      // The colours run from the first vertex's side to the second's.
      bool Swap = Horz ? A.x > B.x : A.y > B.y;
      const TRIVERTEX& C0 = Swap ? B : A;
      const TRIVERTEX& C1 = Swap ? A : B;
      int Len = Horz ? R.right - R.left : R.bottom - R.top;
      TRgnData Clip = D->EffClip;
      Clip.Intersect(R);
      for (const RECT& X : Clip.Rects())
        for (int Y = X.top; Y < X.bottom; ++Y) {
          uint32_t* P = D->Target.Pixel(0, Y);
          for (int I = X.left; I < X.right; ++I) {
            // Pos runs from 0 to Len - 1, so the second colour is approached but not reached: over
            // 4 pixels from 0 to 200 the steps are 0, 50, 100, 150. It counts from the full
            // rectangle's edge, so clipping does not shift the colours.
            int Pos = Horz ? I - R.left : Y - R.top;
            auto Mix = [&](COLOR16 U, COLOR16 V) {
              return (Channel(U) * static_cast<unsigned>(Len - Pos) +
                      Channel(V) * static_cast<unsigned>(Pos)) /
                     static_cast<unsigned>(std::max(Len, 1));
            };
            uint32_t C = 0xFF000000u | (Mix(C0.Red, C1.Red) << 16) |
                         (Mix(C0.Green, C1.Green) << 8) | Mix(C0.Blue, C1.Blue);
            P[I] = D->Target.Mono ? RasterMono(C) : C;
          }
        }
      DcTouched(D, Clip.Bounds());
    }
    return TRUE;
  }
  if (AMode != GRADIENT_FILL_TRIANGLE) return FALSE;
  auto* Tris = static_cast<GRADIENT_TRIANGLE*>(AMesh);
  for (ULONG K = 0; K < AMeshCount; ++K) {
    ULONG Idx[3] = {Tris[K].Vertex1, Tris[K].Vertex2, Tris[K].Vertex3};
    POINT P[3];
    const TRIVERTEX* V[3];
    for (int I = 0; I < 3; ++I) {
      if (Idx[I] >= AVertexCount) return FALSE;
      V[I] = &AVertices[Idx[I]];
      P[I] = DcToTarget(D, POINT{V[I]->x, V[I]->y});
    }
    // Twice the signed area. The sign depends on the order of the vertices and cancels out in the
    // weights below, so both directions work.
    double Area =
        (P[1].x - P[0].x) * double(P[2].y - P[0].y) - (P[2].x - P[0].x) * double(P[1].y - P[0].y);
    // Three points on one line have no inside, and the weights would divide by zero.
    if (Area == 0) continue;
    RECT Box = PointsBox(P, 3);
    TRgnData Clip = D->EffClip;
    Clip.Intersect(RECT{Box.left, Box.top, Box.right + 1, Box.bottom + 1});
    for (const RECT& X : Clip.Rects())
      for (int Y = X.top; Y < X.bottom; ++Y)
        for (int I = X.left; I < X.right; ++I) {
          // Weights are taken at the pixel's centre; each says how near it is to one vertex, and
          // together they make 1. For (0, 0), (4, 0), (0, 4) and pixel (1, 1) the area term is 16
          // and the weights are 0.25, 0.375 and 0.375.
          double CX = I + 0.5, CY = Y + 0.5;
          double W0 = ((P[1].x - CX) * (P[2].y - CY) - (P[2].x - CX) * (P[1].y - CY)) / Area;
          double W1 = ((P[2].x - CX) * (P[0].y - CY) - (P[0].x - CX) * (P[2].y - CY)) / Area;
          double W2 = 1 - W0 - W1;
          // A negative weight means that the centre lies beyond the side opposite that vertex.
          if (W0 < 0 || W1 < 0 || W2 < 0) continue;
          auto Mix = [&](COLOR16 TRIVERTEX::*F) {
            return static_cast<unsigned>(std::lround(
                W0 * Channel(V[0]->*F) + W1 * Channel(V[1]->*F) + W2 * Channel(V[2]->*F)));
          };
          uint32_t C = 0xFF000000u | (Mix(&TRIVERTEX::Red) << 16) | (Mix(&TRIVERTEX::Green) << 8) |
                       Mix(&TRIVERTEX::Blue);
          *D->Target.Pixel(I, Y) = D->Target.Mono ? RasterMono(C) : C;
        }
    DcTouched(D, Clip.Bounds());
  }
  return TRUE;
}

int StretchDIBits(HDC ADC, int AXDest, int AYDest, int ADestWidth, int ADestHeight, int AXSrc,
                  int AYSrc, int ASrcWidth, int ASrcHeight, const void* ABits,
                  const BITMAPINFO* AInfo, UINT /*AUsage*/, DWORD ARop) {
  TDC* D = Ctx(ADC);
  if (!D) return 0;
  std::vector<uint32_t> Px;
  int W, H;
  if (!DibDecode(AInfo, ABits, 0, 0x7FFFFFFF, Px, W, H)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The DIB is decoded even if nothing can be drawn, because the return value is its height.
  if (!DcPrepare(D)) return H;
  TTarget Src;
  // Src only points into Px, so the vector has to outlive the blit.
  Src.Bits = Px.data();
  Src.Width = W;
  Src.Height = H;
  Src.Stride = W;
  // The source's rectangle counts its rows from the bottom for bottom-up DIBs.
  int SY = AInfo->bmiHeader.biHeight < 0 ? AYSrc : H - AYSrc - ASrcHeight;
  POINT DO = DcToTarget(D, POINT{AXDest, AYDest});
  // For a bottom-up DIB of height 100, AYSrc 10 and ASrcHeight 20 give SY = 70, the same band
  // counted from the top.
  RasterBlit(D, RECT{DO.x, DO.y, DO.x + ADestWidth, DO.y + ADestHeight}, nullptr, &Src,
             RECT{AXSrc, SY, AXSrc + ASrcWidth, SY + ASrcHeight}, ARop);
  return H;
}

int SetDIBitsToDevice(HDC ADC, int AXDest, int AYDest, DWORD AWidth, DWORD AHeight, int AXSrc,
                      int AYSrc, UINT /*AStartScan*/, UINT /*ALines*/, const void* ABits,
                      const BITMAPINFO* AInfo, UINT AUsage) {
  // The size is passed for source and destination alike, so the bits are copied unscaled.
  return StretchDIBits(ADC, AXDest, AYDest, static_cast<int>(AWidth), static_cast<int>(AHeight),
                       AXSrc, AYSrc, static_cast<int>(AWidth), static_cast<int>(AHeight), ABits,
                       AInfo, AUsage, SRCCOPY);
}

// [SECTION] Regions -------------------------------------------------------------------------------

namespace {

bool RegionToTarget(TDC* D, HRGN ARgn, TRgnData& AOut) {
  TRgnData* R = RgnData(ARgn);
  if (!R) return false;
  // Works on a copy, so the caller's region keeps its place. Only the offset of the origin is
  // applied, found by converting the point (0, 0).
  AOut = *R;
  POINT O = DcToTarget(D, POINT{0, 0});
  AOut.Offset(O.x, O.y);
  return true;
}

}  // namespace

BOOL FillRgn(HDC ADC, HRGN ARgn, HBRUSH ABrush) {
  TDC* D = Ctx(ADC);
  TGdiBrush* B = GdiGet<TGdiBrush>(GdiResolveBrush(ABrush), OBJ_BRUSH);
  TRgnData R;
  // The context, brush and region are checked together, before anything is painted.
  if (!D || !B || !RegionToTarget(D, ARgn, R)) return FALSE;
  RasterFillRgnBrush(D, R, B, R2_COPYPEN);
  return TRUE;
}

BOOL PaintRgn(HDC ADC, HRGN ARgn) {
  TDC* D = Ctx(ADC);
  TRgnData R;
  if (!D || !RegionToTarget(D, ARgn, R)) return FALSE;
  // Uses the context's brush and honours its ROP2 mode, unlike FillRgn, which copies a given
  // brush.
  RasterFillRgnBrush(D, R, DcBrush(D), D->A.Rop2);
  return TRUE;
}

BOOL InvertRgn(HDC ADC, HRGN ARgn) {
  TDC* D = Ctx(ADC);
  TRgnData R;
  if (!D || !RegionToTarget(D, ARgn, R)) return FALSE;
  RasterFillRgnSolid(D, R, 0xFFFFFFFFu, R2_XORPEN);
  return TRUE;
}

BOOL FrameRgn(HDC ADC, HRGN ARgn, HBRUSH ABrush, int AWidth, int AHeight) {
  TDC* D = Ctx(ADC);
  TGdiBrush* B = GdiGet<TGdiBrush>(GdiResolveBrush(ABrush), OBJ_BRUSH);
  TRgnData R;
  if (!D || !B || !RegionToTarget(D, ARgn, R)) return FALSE;
  // The frame is what an erosion by the width and height takes away.
  TRgnData Inner = R;
  // A pixel stays in Inner only if its neighbours at each step up to the width and height are in
  // the region. For 10 by 10 with width 2 and height 1, Inner is 6 by 8. The steps between are
  // needed: a single shift by the full width could jump over a narrow gap and miss its edge.
  for (int K = 1; K <= std::max(AWidth, AHeight); ++K) {
    int DX = std::min(K, AWidth), DY = std::min(K, AHeight);
    // The smaller of the two measures stops growing at its own limit while the other goes on.
    for (POINT Off : {POINT{DX, 0}, POINT{-DX, 0}, POINT{0, DY}, POINT{0, -DY}}) {
      TRgnData S = R;
      S.Offset(Off.x, Off.y);
      Inner.Intersect(S);
    }
  }
  R.Subtract(Inner);
  RasterFillRgnBrush(D, R, B, R2_COPYPEN);
  return TRUE;
}

// [SECTION] Edges and frame controls --------------------------------------------------------------

namespace {

void Line(HDC ADC, int AX0, int AY0, int AX1, int AY1, COLORREF AColor) {
  // Fills a rectangle rather than stroking, so the current pen and ROP2 mode have no influence.
  // The far end is excluded, and a side of no extent is widened to one pixel: x from 2 to 8 at one
  // y covers columns 2 to 7.
  RECT R = Normalised(RECT{AX0, AY0, AX1, AY1});
  if (R.left == R.right) ++R.right;
  if (R.top == R.bottom) ++R.bottom;
  HBRUSH B = CreateSolidBrush(AColor);
  FillRect(ADC, &R, B);
  DeleteObject(B);
}

// One ring of an edge: the top and left in ATopLeft, the bottom and right in ABottomRight.
void Ring(HDC ADC, const RECT& R, COLORREF ATopLeft, COLORREF ABottomRight, UINT AFlags) {
  // The top and left lines stop one pixel short, while the bottom and right run the full length.
  // The corners at the bottom left and top right therefore take the second colour.
  if (AFlags & BF_TOP) Line(ADC, R.left, R.top, R.right - 1, R.top, ATopLeft);
  if (AFlags & BF_LEFT) Line(ADC, R.left, R.top, R.left, R.bottom - 1, ATopLeft);
  if (AFlags & BF_BOTTOM) Line(ADC, R.left, R.bottom - 1, R.right, R.bottom - 1, ABottomRight);
  if (AFlags & BF_RIGHT) Line(ADC, R.right - 1, R.top, R.right - 1, R.bottom, ABottomRight);
}

// Moves in only the sides that were drawn, so the next ring lies directly inside the last and an
// omitted side stays flush.
void Deflate(RECT& R, UINT AFlags) {
  if (AFlags & BF_LEFT) ++R.left;
  if (AFlags & BF_TOP) ++R.top;
  if (AFlags & BF_RIGHT) --R.right;
  if (AFlags & BF_BOTTOM) --R.bottom;
}

}  // namespace

// Builds an edge from up to two rings, outer then inner, shrinking R after each one. The caller's
// rectangle is changed only at the end, and only with BF_ADJUST.
BOOL DrawEdge(HDC ADC, LPRECT ARect, UINT AEdge, UINT AFlags) {
  if (!Ctx(ADC) || !ARect) return FALSE;
  RECT R = *ARect;
  COLORREF Light = GetSysColor(COLOR_3DLIGHT), Hi = GetSysColor(COLOR_3DHILIGHT);
  COLORREF Shadow = GetSysColor(COLOR_3DSHADOW), Dark = GetSysColor(COLOR_3DDKSHADOW);
  // Flat and mono edges ignore whether the edge is raised or sunken: each ring has one colour all
  // round.
  if (AFlags & (BF_FLAT | BF_MONO)) {
    COLORREF C = (AFlags & BF_MONO) ? GetSysColor(COLOR_WINDOWFRAME) : Shadow;
    if (AEdge & BDR_OUTER) {
      Ring(ADC, R, C, C, AFlags);
      Deflate(R, AFlags);
    }
    if (AEdge & BDR_INNER) {
      COLORREF I = (AFlags & BF_MONO) ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_3DFACE);
      Ring(ADC, R, I, I, AFlags);
      Deflate(R, AFlags);
    }
  } else {
    bool Soft = (AFlags & BF_SOFT) != 0;
    // Raised rings are lighter at the top left, sunken ones at the bottom right. BF_SOFT exchanges
    // the two shades of the top left side between the outer and inner ring. If raised and sunken
    // are both set for one ring, raised wins.
    if (AEdge & BDR_RAISEDOUTER) {
      Ring(ADC, R, Soft ? Hi : Light, Dark, AFlags);
      Deflate(R, AFlags);
    } else if (AEdge & BDR_SUNKENOUTER) {
      Ring(ADC, R, Soft ? Dark : Shadow, Hi, AFlags);
      Deflate(R, AFlags);
    }
    if (AEdge & BDR_RAISEDINNER) {
      Ring(ADC, R, Soft ? Light : Hi, Shadow, AFlags);
      Deflate(R, AFlags);
    } else if (AEdge & BDR_SUNKENINNER) {
      Ring(ADC, R, Soft ? Shadow : Dark, Light, AFlags);
      Deflate(R, AFlags);
    }
  }
  // R has shrunk by now, so the fill covers only what the rings left over.
  if (AFlags & BF_MIDDLE)
    FillRect(ADC, &R, GetSysColorBrush((AFlags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE));
  if (AFlags & BF_ADJUST) *ARect = R;
  return TRUE;
}

namespace {

void FillPolygonColor(HDC ADC, const std::vector<POINT>& APoints, COLORREF AColor) {
  HBRUSH B = CreateSolidBrush(AColor);
  HGDIOBJ OldB = SelectObject(ADC, B);
  // Without a pen only the inside is painted, so the shape excludes its right and bottom edges;
  // callers allow for that in their points.
  HGDIOBJ OldP = SelectObject(ADC, GetStockObject(NULL_PEN));
  int OldRop = SetROP2(ADC, R2_COPYPEN);
  Polygon(ADC, APoints.data(), static_cast<int>(APoints.size()));
  // The old objects go back before the brush is deleted, since a brush still selected in a context
  // must not be deleted.
  SetROP2(ADC, OldRop);
  SelectObject(ADC, OldP);
  SelectObject(ADC, OldB);
  DeleteObject(B);
}

// A glyph of a frame control, centred in ARect, in AColor.
void Glyph(HDC ADC, const RECT& ARect, UINT AType, UINT AState, COLORREF AColor) {
  int W = ARect.right - ARect.left, H = ARect.bottom - ARect.top;
  int CX = ARect.left + W / 2, CY = ARect.top + H / 2;
  // Half the base of an arrow, a quarter of the shorter side and at least 2. In a 16 by 16 box at
  // (0, 0) S is 4, and the up arrow has the corners (4, 11), (13, 11) and (8, 5). The + 1 makes up
  // for the edge that a polygon fill leaves out.
  int S = std::max(2, std::min(W, H) / 4);
  if (AType == DFC_SCROLL) {
    // The low byte holds the kind of control; the bits above it hold states such as pushed or
    // inactive.
    switch (AState & 0xFF) {
      case DFCS_SCROLLUP:
        FillPolygonColor(
            ADC, {{CX - S, CY + S / 2 + 1}, {CX + S + 1, CY + S / 2 + 1}, {CX, CY - S / 2 - 1}},
            AColor);
        break;
      case DFCS_SCROLLDOWN:
      case DFCS_SCROLLCOMBOBOX:
        FillPolygonColor(
            ADC, {{CX - S, CY - S / 2}, {CX + S + 1, CY - S / 2}, {CX, CY + S / 2 + 1}}, AColor);
        break;
      case DFCS_SCROLLLEFT:
        FillPolygonColor(
            ADC, {{CX + S / 2 + 1, CY - S}, {CX + S / 2 + 1, CY + S + 1}, {CX - S / 2 - 1, CY}},
            AColor);
        break;
      case DFCS_SCROLLRIGHT:
        FillPolygonColor(
            ADC, {{CX - S / 2, CY - S}, {CX - S / 2, CY + S + 1}, {CX + S / 2 + 1, CY}}, AColor);
        break;
      default:
        break;
    }
    return;
  }
  if (AType == DFC_CAPTION) {
    HPEN P = CreatePen(PS_SOLID, 1, AColor);
    HGDIOBJ Old = SelectObject(ADC, P);
    int K = std::max(3, std::min(W, H) / 3);
    switch (AState & 0xFF) {
      case DFCS_CAPTIONCLOSE:
        // The cross is drawn twice, one pixel apart, to make its strokes thicker.
        for (int I = 0; I < 2; ++I) {
          MoveToEx(ADC, CX - K / 2 + I, CY - K / 2, nullptr);
          LineTo(ADC, CX + K / 2 + 1 + I, CY + K / 2 + 1);
          MoveToEx(ADC, CX + K / 2 - 1 + I, CY - K / 2, nullptr);
          LineTo(ADC, CX - K / 2 - 2 + I, CY + K / 2 + 1);
        }
        break;
      case DFCS_CAPTIONMIN:
        Line(ADC, CX - K / 2, CY + K / 2, CX + K / 2 + 1, CY + K / 2, AColor);
        break;
      case DFCS_CAPTIONMAX: {
        // Rectangle fills with the current brush; the null brush keeps the button's face visible
        // inside the glyph.
        HGDIOBJ OB = SelectObject(ADC, GetStockObject(NULL_BRUSH));
        Rectangle(ADC, CX - K / 2, CY - K / 2, CX + K / 2 + 1, CY + K / 2 + 1);
        // A second row directly under the frame's top makes it look like a title bar.
        Line(ADC, CX - K / 2, CY - K / 2 + 1, CX + K / 2, CY - K / 2 + 1, AColor);
        SelectObject(ADC, OB);
        break;
      }
      case DFCS_CAPTIONRESTORE: {
        HGDIOBJ OB = SelectObject(ADC, GetStockObject(NULL_BRUSH));
        Rectangle(ADC, CX - K / 2 + 2, CY - K / 2 - 1, CX + K / 2 + 2, CY + K / 2 - 1);
        Rectangle(ADC, CX - K / 2, CY - K / 2 + 1, CX + K / 2, CY + K / 2 + 1);
        SelectObject(ADC, OB);
        break;
      }
      case DFCS_CAPTIONHELP: {
        RECT T = ARect;
        SetBkMode(ADC, TRANSPARENT);
        COLORREF OldC = SetTextColor(ADC, AColor);
        DrawText(ADC, "?", 1, &T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SetTextColor(ADC, OldC);
        break;
      }
      default:
        break;
    }
    // The pen has to leave the context before it can be deleted.
    SelectObject(ADC, Old);
    DeleteObject(P);
  }
}

}  // namespace

BOOL DrawFrameControl(HDC ADC, LPRECT ARect, UINT AType, UINT AState) {
  if (!Ctx(ADC) || !ARect) return FALSE;
  RECT R = *ARect;
  bool Pushed = (AState & DFCS_PUSHED) != 0;
  // Mono is drawn like flat here; only the frame's colour tells pushed from not pushed.
  bool Flat = (AState & (DFCS_FLAT | DFCS_MONO)) != 0;
  COLORREF GlyphColor =
      (AState & DFCS_INACTIVE) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
  auto Button = [&] {
    if (Flat) {
      HBRUSH B = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
      FillRect(ADC, &R, B);
      DeleteObject(B);
      HBRUSH F = CreateSolidBrush(GetSysColor(Pushed ? COLOR_3DDKSHADOW : COLOR_3DSHADOW));
      FrameRect(ADC, &R, F);
      DeleteObject(F);
    } else {
      // BF_FLAT sends a pushed button into the flat branch of DrawEdge, so it gets plain rings
      // instead of a sunken edge.
      DrawEdge(ADC, &R, Pushed ? EDGE_SUNKEN : EDGE_RAISED,
               BF_RECT | BF_MIDDLE | (Pushed ? BF_FLAT : 0));
    }
  };
  switch (AType) {
    case DFC_BUTTON: {
      if (AState & DFCS_BUTTONPUSH) {
        Button();
        break;
      }
      // Check and radio boxes: 13 x 13, sunken, window-coloured, centred.
      int S = 13;
      // In a 20 by 20 rectangle at (0, 0) the box starts at 3 and ends at 16, end excluded.
      RECT B{R.left + (R.right - R.left - S) / 2, R.top + (R.bottom - R.top - S) / 2, 0, 0};
      B.right = B.left + S;
      B.bottom = B.top + S;
      if (AState & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE)) {
        // A pushed or inactive box is filled with the face colour instead of the window colour, as
        // the square box below does.
        HBRUSH W = CreateSolidBrush(
            GetSysColor((AState & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_3DFACE : COLOR_WINDOW));
        HPEN P = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
        HGDIOBJ OB = SelectObject(ADC, W), OP = SelectObject(ADC, P);
        Ellipse(ADC, B.left, B.top, B.right, B.bottom);
        SelectObject(ADC, OB);
        SelectObject(ADC, OP);
        DeleteObject(W);
        DeleteObject(P);
        if (AState & DFCS_CHECKED) {
          HBRUSH Dot = CreateSolidBrush(GlyphColor);
          OB = SelectObject(ADC, Dot);
          OP = SelectObject(ADC, GetStockObject(NULL_PEN));
          Ellipse(ADC, B.left + 4, B.top + 4, B.right - 3, B.bottom - 3);
          SelectObject(ADC, OB);
          SelectObject(ADC, OP);
          DeleteObject(Dot);
        }
      } else {
        // BF_ADJUST takes the two rings off B, which leaves 9 by 9 pixels. The fill and the
        // offsets of the check mark below refer to this smaller box.
        DrawEdge(ADC, &B, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        FillRect(ADC, &B,
                 GetSysColorBrush((AState & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_3DFACE
                                                                           : COLOR_WINDOW));
        if (AState & DFCS_CHECKED) {
          HPEN P = CreatePen(PS_SOLID, 1, GlyphColor);
          HGDIOBJ OP = SelectObject(ADC, P);
          // Three copies of the mark, each a row lower, give it its thickness.
          for (int I = 0; I < 3; ++I) {
            MoveToEx(ADC, B.left + 1, B.top + 3 + I, nullptr);
            LineTo(ADC, B.left + 3, B.top + 5 + I);
            LineTo(ADC, B.left + 8, B.top + I);
          }
          SelectObject(ADC, OP);
          DeleteObject(P);
        }
      }
      break;
    }
    case DFC_CAPTION:
    case DFC_SCROLL: {
      if (AType == DFC_SCROLL && (AState & 0xFF) == DFCS_SCROLLSIZEGRIP) {
        FillRect(ADC, &R, GetSysColorBrush(COLOR_3DFACE));
        for (int K = 0; K < 3; ++K) {
          int O = 4 + K * 4;
          Line(ADC, R.right - O, R.bottom - 1, R.right, R.bottom - O - 1,
               GetSysColor(COLOR_3DHILIGHT));
          for (int I = 1; I <= 2; ++I) {
            MoveToEx(ADC, R.right - O + I, R.bottom - 1, nullptr);
            HPEN P = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
            HGDIOBJ OP = SelectObject(ADC, P);
            LineTo(ADC, R.right, R.bottom - O - 1 + I);
            SelectObject(ADC, OP);
            DeleteObject(P);
          }
        }
        break;
      }
      Button();
      RECT G = R;
      // A pushed button shifts its glyph by one pixel to the right and down. G is a copy, so the
      // button's own rectangle stays put.
      if (Pushed) OffsetRect(&G, 1, 1);
      Glyph(ADC, G, AType, AState, GlyphColor);
      break;
    }
    case DFC_MENU:
    case DFC_POPUPMENU: {
      RECT G = R;
      // Menu glyphs are drawn straight onto the existing background, without a button.
      if ((AState & 0xFF) == DFCS_MENUCHECK) {
        HPEN P = CreatePen(PS_SOLID, 1, GlyphColor);
        HGDIOBJ OP = SelectObject(ADC, P);
        int CX = (R.left + R.right) / 2, CY = (R.top + R.bottom) / 2;
        for (int I = 0; I < 3; ++I) {
          MoveToEx(ADC, CX - 3, CY - 1 + I, nullptr);
          LineTo(ADC, CX - 1, CY + 1 + I);
          LineTo(ADC, CX + 4, CY - 4 + I);
        }
        SelectObject(ADC, OP);
        DeleteObject(P);
      } else if ((AState & 0xFF) == DFCS_MENUBULLET) {
        HBRUSH B = CreateSolidBrush(GlyphColor);
        HGDIOBJ OB = SelectObject(ADC, B), OP = SelectObject(ADC, GetStockObject(NULL_PEN));
        int CX = (R.left + R.right) / 2, CY = (R.top + R.bottom) / 2;
        Ellipse(ADC, CX - 3, CY - 3, CX + 3, CY + 3);
        SelectObject(ADC, OB);
        SelectObject(ADC, OP);
        DeleteObject(B);
      } else {
        // Any other menu state falls back to the submenu arrow, which has the same shape as the
        // right arrow of a scroll bar.
        Glyph(ADC, G, DFC_SCROLL, DFCS_SCROLLRIGHT, GlyphColor);
      }
      break;
    }
    default:
      // Leaves before the adjustment below, so an unknown type does not alter the caller's
      // rectangle.
      return FALSE;
  }
  // Takes off 2 pixels on each side, whatever control was drawn; the drawing itself worked on the
  // copy R.
  if (AState & DFCS_ADJUSTRECT) InflateRect(ARect, -2, -2);
  return TRUE;
}
