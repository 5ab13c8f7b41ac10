//
//  W A R N I N G
//  -------------
//
// This file is not part of the window system's API. It exists for the convenience of the
// window system's drawing units. It may change from version to version without notice, or even
// be removed.
//
// The raster layer the drawing units share: coverage masks, line styles, colour conversion,
// brush pixels, blits and the Qt painter of a context.
#pragma once

#include "win/Win_p.h"

#include <functional>

class QPainter;
class QPainterPath;

// What a mask pixel stands for.
enum TMaskValue : BYTE { mkNone = 0, mkBrush = 1, mkPen = 2, mkGap = 3 };

// Coverage of one figure over a rectangle of target pixels.
struct TMask {
  RECT Bounds;
  int Width = 0;
  int Height = 0;
  std::vector<BYTE> Data;
  explicit TMask(const RECT& ABounds);
  void Set(int AX, int AY, BYTE AValue);
  void FillRect(const RECT& ARect, BYTE AValue);
  // Every pixel whose centre lies inside the path (target coordinates).
  void FillPath(const QPainterPath& APath, BYTE AValue);
  // Every pixel an aliased Qt drawing touches.
  void Qt(BYTE AValue, const std::function<void(QPainter&)>& ADraw);
};

struct TMaskColors {
  uint32_t Pen = 0;  // 0xFFRRGGBB
  uint32_t Gap = 0;  // the background colour under the gaps of styled lines
  const TGdiBrush* Brush = nullptr;
};

// The dash state of a cosmetic styled line, carried from segment to segment.
struct TLineStyle {
  std::vector<int> Pattern;
  int Pos = 0;
  void Reset(const TGdiPen* APen);
};

QPainter* RasterPainter(TDC* ADC);
uint32_t RasterMono(uint32_t APixel);
uint32_t RasterColor(const TDC* ADC, COLORREF AColor);
// The brush's pixel at a target point (pattern aligned to the brush origin); false where a hatch
// brush leaves the target alone (transparent background).
bool RasterBrushPixel(const TDC* ADC, const TGdiBrush* ABrush, int AX, int AY, uint32_t& APixel);
COLORREF DcPenColor(TDC* ADC, const TGdiPen* APen);
// Combines every covered pixel with the target through the context's ROP2, inside its clip.
void RasterApplyMask(TDC* ADC, const TMask& AMask, const TMaskColors& AColors);
void RasterLineIntoMask(TMask& AMask, POINT A, POINT B, TLineStyle& AStyle, bool AOpaqueGaps);
// A geometric (wide) pen's stroke of a path through pixel centres.
void RasterStrokeIntoMask(TMask& AMask, const QPainterPath& APath, const TGdiPen* APen,
                          bool AClosed);
bool Rop3UsesSource(BYTE ARop3);
bool Rop3UsesPattern(BYTE ARop3);
// A blit in target coordinates; the source rectangle may differ in size (stretching) and either
// rectangle may be mirrored (negative extent).
void RasterBlit(TDC* ADest, const RECT& ADestRect, TDC* ASrc, const TTarget* ASrcTarget,
                const RECT& ASrcRect, DWORD ARop);
