// TBitmap: a picture of pixels with a canvas, held in a device-independent section of the window
// system, read and written in the BMP file format.
#pragma once

#include "graphics/Graphic.h"

#include <vector>

class TCanvas;
class TBitmapCanvas;
struct TPixelImage;
struct TBmpInfo;

enum TPixelFormat {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf15bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom
};
DECLARE_TYPEINFO(TPixelFormat);
enum TTransparentMode { tmAuto, tmFixed };
DECLARE_TYPEINFO(TTransparentMode);
// How the alpha bytes of a 32-bit bitmap take part in drawing.
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };
DECLARE_TYPEINFO(TAlphaFormat);
enum TBitmapHandleType { bmDIB, bmDDB };
DECLARE_TYPEINFO(TBitmapHandleType);

// Pixels live in one 32-bit section (0xAARRGGBB, top row first), whatever the pixel format: the
// format says what the picture may hold (the colours of its palette for 1, 4 and 8 bits, black
// and white when monochrome) and how a save writes it. Changing to a palette format maps every
// pixel to the nearest palette colour at once, so what is drawn is what a save writes.
class TBitmap : public TGraphic {
  DECLARE_CLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  TBitmap(Integer AWidth, Integer AHeight);
  void Destroy() override;

  // Bitmaps are copied pixel for pixel; other graphics are drawn onto a bitmap of their size
  // (transparent parts over white).
  void Assign(TPersistent* ASource) override;

  // TGraphic overrides
  bool GetEmpty() const override { return FWidth == 0 || FHeight == 0; }
  Integer GetWidth() const override { return FWidth; }
  Integer GetHeight() const override { return FHeight; }
  void SetWidth(Integer AValue) override { SetSize(AValue, FHeight); }
  void SetHeight(Integer AValue) override { SetSize(FWidth, AValue); }
  // Keeps the pixels that stay inside; new pixels take the canvas's brush colour (white for a
  // bitmap without a canvas). Negative sizes raise EInvalidGraphic.
  void SetSize(Integer AWidth, Integer AHeight) override;
  void SetTransparent(bool AValue) override;
  void Draw(TCanvas* ACanvas, const TRect& ARect) override;
  // BMP files: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, run-length encoded (4 and 8
  // bits) or with bit fields, bottom-up or top-down, with any of the usual header versions.
  // Raises EInvalidGraphic ("Bitmap image is not valid") and keeps the old picture when the data
  // is not such a file.
  void LoadFromStream(TStream* AStream) override;
  // Writes an uncompressed file in the bitmap's pixel format (pfDevice and pfCustom as 24 bits).
  void SaveToStream(TStream* AStream) override;
  // A 32-bit length, then the file.
  void ReadData(TStream* AStream) override;
  void WriteData(TStream* AStream) override;

  // A bitmap resource of the program ("KVXPICURSOR"); raises EResNotFound when there is none.
  void LoadFromResourceName(const String& AResName);
  void LoadFromResourceName(HINSTANCE AInstance, const String& AResName);

  // The canvas that draws on the pixels; made on first use and owned by the bitmap.
  TCanvas* GetCanvas();
  bool HasCanvas() const { return FCanvas != nullptr; }
  // The DIB section (nil for an empty bitmap). The bitmap owns it.
  HBITMAP GetHandle();
  // Takes the pixels of any bitmap handle and takes ownership of the handle (which is deleted).
  void SetHandle(HBITMAP AValue);
  // Gives the handle away: the bitmap becomes empty and the caller deletes the handle.
  HBITMAP ReleaseHandle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  TBitmapHandleType GetHandleType() const { return bmDIB; }
  void SetHandleType(TBitmapHandleType) {}
  // A monochrome bitmap (1 bit per pixel) whose set bits mark the transparent colour's pixels;
  // made on request, owned by the bitmap until the pixels change.
  HBITMAP GetMaskHandle();

  TPixelFormat GetPixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat AValue);
  // Black and white only: setting it turns every pixel that is not white black.
  bool GetMonochrome() const;
  void SetMonochrome(bool AValue);
  // The colours of a 1, 4 or 8-bit bitmap (empty for other formats). Setting a palette maps the
  // pixels onto it.
  const std::vector<TColor>& GetPaletteColors() const { return FPalette; }
  void SetPaletteColors(const std::vector<TColor>& AColors);

  // tmAuto: the colour of the bottom-left pixel (white for a monochrome or empty bitmap); tmFixed:
  // the colour set. The result is a plain RGB value.
  TColor GetTransparentColor() const;
  // Also switches to tmFixed (clDefault switches back to tmAuto).
  void SetTransparentColor(TColor AValue);
  TTransparentMode GetTransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode AValue);
  TAlphaFormat GetAlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat AValue);

  // A row of pixels, top row 0: Width 32-bit values 0xAARRGGBB. Raises EInvalidGraphicOperation
  // for a row outside the bitmap. Call Modified-style notification yourself (Changed through the
  // canvas, or SetModified) after writing pixels directly.
  void* GetScanLine(Integer ARow);
  // A pixel as a TColor (0x00BBGGRR), and its writing; outside the bitmap: clNone and nothing.
  TColor GetPixel(Integer AX, Integer AY) const;
  void SetPixel(Integer AX, Integer AY, TColor AColor);

  // Turns the bitmap into its mask for ATransparentColor: white where that colour was, black
  // elsewhere, monochrome.
  void Mask(TColor ATransparentColor);
  // Releases the canvas's drawing context (the pixels stay); the next drawing makes a new one.
  void Dormant();
  void FreeImage() {}

 protected:
  void Changed(TObject* Sender) override;

 private:
  friend class TBitmapCanvas;
  friend void BitmapTakeImage(TBitmap* ABitmap, const TPixelImage& AImage, const TBmpInfo& AInfo);
  void NewImage(Integer AWidth, Integer AHeight, uint32_t AFill);
  void DeleteImage();
  void DropMask();
  void MapToPalette();
  void CanvasChanged(TObject* Sender) { Changed(Sender); }
  // The memory context the canvas draws through; the bitmap is selected into it.
  HDC CanvasDC();
  void ReleaseCanvasDC();

  Integer FWidth = 0;
  Integer FHeight = 0;
  HBITMAP FHandle = nullptr;
  uint32_t* FBits = nullptr;
  HBITMAP FMask = nullptr;
  TColor FMaskColor = clNone;
  HDC FDC = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
  TBitmapCanvas* FCanvas = nullptr;
  TPixelFormat FPixelFormat = pfDevice;
  std::vector<TColor> FPalette;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
  TAlphaFormat FAlphaFormat = afIgnored;
};
