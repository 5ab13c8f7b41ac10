// TCanvas: drawing with a pen, a brush and a font on a drawing context of the window system.
#pragma once

#include "graphics/GraphicsObjects.h"

#include <vector>

class TGraphic;
class TBitmap;

// What a canvas has selected into its context; the rest is selected on demand before drawing.
enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = TSet<TCanvasStates>;

enum TCanvasOrientation { coLeftToRight, coRightToLeft };
enum TFillStyle { fsSurface, fsBorder };
enum TFillMode { fmAlternate, fmWinding };

// Raster operations of CopyRect and of drawing bitmaps.
using TCopyMode = LongInt;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

// The options of TextRect with a format (DrawText's flags).
enum TTextFormats {
  tfBottom,
  tfCalcRect,
  tfCenter,
  tfEditControl,
  tfEndEllipsis,
  tfPathEllipsis,
  tfExpandTabs,
  tfExternalLeading,
  tfLeft,
  tfModifyString,
  tfNoClip,
  tfNoPrefix,
  tfRight,
  tfRtlReading,
  tfSingleLine,
  tfTop,
  tfVerticalCenter,
  tfWordBreak,
  tfHidePrefix,
  tfNoFullWidthCharBreak,
  tfPrefixOnly,
  tfTabStop,
  tfWordEllipsis,
  tfComposited
};
using TTextFormat = TSet<TTextFormats>;
UINT TextFormatToDrawTextFlags(TTextFormat AFormat);

DECLARE_EXCEPTION(ECanvasError, EInvalidOperation);

enum TGradientDirection { gdHorizontal, gdVertical };

class TCanvas : public TPersistent {
  DECLARE_CLASS(TCanvas, TPersistent)
  friend void GradientFillCanvas(TCanvas* ACanvas, TColor AStartColor, TColor AEndColor,
                                 const TRect& ARect, TGradientDirection ADirection);

 public:
  TCanvas();
  void Destroy() override;

  // The context, made by CreateHandle when there is none; raises EInvalidOperation ("Canvas does
  // not allow drawing") when none can be made.
  HDC GetHandle();
  // Deselects the drawing objects from the old context and takes the new one (nil: none). The
  // context stays the caller's.
  void SetHandle(HDC AValue);
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Makes sure the context and the named drawing objects are selected.
  void RequiredState(TCanvasState AState);
  // Lets go of the selected objects so that the next drawing selects them again.
  void Refresh();

  TFont* GetFont() const { return FFont; }
  void SetFont(TFont* AValue) { FFont->Assign(AValue); }
  TPen* GetPen() const { return FPen; }
  void SetPen(TPen* AValue) { FPen->Assign(AValue); }
  TBrush* GetBrush() const { return FBrush; }
  void SetBrush(TBrush* AValue) { FBrush->Assign(AValue); }
  TCopyMode GetCopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode AValue) { FCopyMode = AValue; }
  // ETO_* flags every TextOut adds.
  Integer GetTextFlags() const { return FTextFlags; }
  void SetTextFlags(Integer AValue) { FTextFlags = AValue; }
  TCanvasOrientation GetCanvasOrientation();
  TCanvasState GetState() const { return FState; }

  TPoint GetPenPos();
  void SetPenPos(const TPoint& AValue) { MoveTo(AValue.x, AValue.y); }
  // The clip box of the context (its whole surface when nothing clips).
  TRect GetClipRect();
  TColor GetPixel(Integer AX, Integer AY);
  void SetPixel(Integer AX, Integer AY, TColor AColor);

  // Lines and shapes: right and bottom edges excluded, line end points excluded, as in Win32.
  void MoveTo(Integer AX, Integer AY);
  void LineTo(Integer AX, Integer AY);
  void Polyline(const std::vector<TPoint>& APoints);
  void Polygon(const std::vector<TPoint>& APoints);
  void PolyBezier(const std::vector<TPoint>& APoints);
  void Rectangle(Integer AX1, Integer AY1, Integer AX2, Integer AY2);
  void Rectangle(const TRect& ARect) {
    Rectangle(ARect.left, ARect.top, ARect.right, ARect.bottom);
  }
  void RoundRect(Integer AX1, Integer AY1, Integer AX2, Integer AY2, Integer AX3, Integer AY3);
  void Ellipse(Integer AX1, Integer AY1, Integer AX2, Integer AY2);
  void Ellipse(const TRect& ARect) { Ellipse(ARect.left, ARect.top, ARect.right, ARect.bottom); }
  void Arc(Integer AX1, Integer AY1, Integer AX2, Integer AY2, Integer AX3, Integer AY3,
           Integer AX4, Integer AY4);
  void Chord(Integer AX1, Integer AY1, Integer AX2, Integer AY2, Integer AX3, Integer AY3,
             Integer AX4, Integer AY4);
  void Pie(Integer AX1, Integer AY1, Integer AX2, Integer AY2, Integer AX3, Integer AY3,
           Integer AX4, Integer AY4);
  // Brush fills.
  void FillRect(const TRect& ARect);
  void FrameRect(const TRect& ARect);
  // XOR of a dotted frame: drawing it twice restores every pixel.
  void DrawFocusRect(const TRect& ARect);
  void FloodFill(Integer AX, Integer AY, TColor AColor, TFillStyle AFillStyle);

  // Text in the font's colour; behind it the brush colour unless the brush is clear. TextOut moves
  // the pen position to the end of the text.
  void TextOut(Integer AX, Integer AY, const String& AText);
  // Clipped to ARect, which is filled with the brush first unless the brush is clear.
  void TextRect(const TRect& ARect, Integer AX, Integer AY, const String& AText);
  // DrawText with the format's flags; with tfCalcRect ARect gets the text's extent instead.
  void TextRect(TRect& ARect, String& AText, TTextFormat ATextFormat = TTextFormat());
  TSize TextExtent(const String& AText);
  Integer TextWidth(const String& AText) { return TextExtent(AText).cx; }
  Integer TextHeight(const String& AText) { return TextExtent(AText).cy; }

  // Pictures: Draw at their own size, StretchDraw into a rectangle. Nil and empty graphics draw
  // nothing.
  void Draw(Integer AX, Integer AY, TGraphic* AGraphic);
  // With a constant opacity of 0..255 (255 draws as Draw does).
  void Draw(Integer AX, Integer AY, TGraphic* AGraphic, Byte AOpacity);
  void StretchDraw(const TRect& ARect, TGraphic* AGraphic);
  // Copies a rectangle of another canvas with CopyMode, stretched to ADest.
  void CopyRect(const TRect& ADest, TCanvas* ACanvas, const TRect& ASource);
  // Copies ASource of ABitmap to ADest with the pixels of AColor replaced by the brush.
  void BrushCopy(const TRect& ADest, TBitmap* ABitmap, const TRect& ASource, TColor AColor);

  // Threads do not share canvases here; the count only nests.
  void Lock() { ++FLockCount; }
  void Unlock() {
    if (FLockCount > 0) --FLockCount;
  }
  bool TryLock() {
    Lock();
    return true;
  }
  Integer GetLockCount() const { return FLockCount; }

  // Told before and after every drawing operation.
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }
  TNotifyEvent GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(TNotifyEvent AValue) { FOnChanging = AValue; }

 protected:
  ~TCanvas() override;
  // Makes a context when the canvas needs one and has none; the default makes none.
  virtual void CreateHandle() {}
  virtual void Changing();
  virtual void Changed();
  // Selects the stock objects back and forgets which objects were selected.
  void DeselectHandles();

 private:
  // Draws a point list with one of the context's poly functions, with the change notices.
  template <class TCount>
  void DrawPoints(const std::vector<TPoint>& APoints, BOOL (*ADraw)(HDC, const POINT*, TCount));
  void FontChanged(TObject* Sender);
  void PenChanged(TObject* Sender);
  void BrushChanged(TObject* Sender);
  void SelectFont();
  void SelectPen();
  void SelectBrush();

  HDC FHandle = nullptr;
  TCanvasState FState;
  TFont* FFont = nullptr;
  TPen* FPen = nullptr;
  TBrush* FBrush = nullptr;
  TCopyMode FCopyMode = cmSrcCopy;
  Integer FTextFlags = 0;
  Integer FLockCount = 0;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};

// [SECTION] Drawing helpers
// -------------------------------------------------------------------------

// Fills ARect with a gradient from AStartColor (left or top) to AEndColor (right or bottom).
void GradientFillCanvas(TCanvas* ACanvas, TColor AStartColor, TColor AEndColor, const TRect& ARect,
                        TGradientDirection ADirection);
// An 8 x 8 checkerboard of the two colours (the top-left pixel in ABkColor), for the dithered
// fill of pressed buttons. The bitmap is shared and owned by the graphics layer: do not free it.
TBitmap* AllocPatternBitmap(TColor ABkColor, TColor AFgColor);
