//
//  W A R N I N G
//  -------------
//
// This file is not part of the graphics layer's API. It exists for the convenience of the layer's
// own units. It may change from version to version without notice, or even be removed.
//
// The internals the graphics units share, sectioned by the unit that defines them.
#pragma once

#include "graphics/Bitmap.h"
#include "graphics/Themes.h"

#include <cstdint>
#include <vector>

// [SECTION] BmpCodec.cpp
// ---------------------------------------------------------------------------

// Pixels as the graphics layer keeps them: 0xAARRGGBB, top row first, Width * Height values.
struct TPixelImage {
  Integer Width = 0;
  Integer Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(Integer AX, Integer AY) const {
    return Pixels[size_t(AY) * size_t(Width) + size_t(AX)];
  }
};

struct TBmpInfo {
  TPixelFormat PixelFormat = pf24bit;
  std::vector<TColor> Palette;  // 1, 4 and 8 bits
  bool HasAlpha = false;        // 32 bits with some alpha byte other than 0
};

// Reads one BMP file from the stream's position (a file header first); AData/ASize variant reads
// from memory. Raise EInvalidGraphic ("Bitmap image is not valid") for anything else; the stream
// is then left wherever reading stopped.
void BmpRead(TStream* AStream, TPixelImage& AImage, TBmpInfo& AInfo);
// Reads a DIB without file header (BITMAPINFOHEADER or BITMAPCOREHEADER first), as icons and
// packed DIBs hold them. AHeightOverride > 0 decodes only that many rows (an icon's colour part).
void DibRead(const Byte* AData, size_t ASize, TPixelImage& AImage, TBmpInfo& AInfo,
             Integer AHeightOverride = 0);
// Writes a whole file in APixelFormat (1, 4, 8, 15, 16, 24 or 32 bits; others as 24). The pixels
// of palette formats are mapped to the nearest entry of APalette (or the format's default palette
// when it is empty).
void BmpWrite(TStream* AStream, const TPixelImage& AImage, TPixelFormat APixelFormat,
              const std::vector<TColor>& APalette);
// The palette a format gets when it has none: black and white, the 16 standard colours, or those
// 16 followed by a 6 x 6 x 6 colour cube and a grey ramp.
std::vector<TColor> DefaultPalette(TPixelFormat APixelFormat);
// The index of the palette entry nearest to APixel (0xAARRGGBB), by squared distance.
size_t NearestPaletteIndex(const std::vector<TColor>& APalette, uint32_t APixel);

inline uint32_t ColorToPixelValue(TColor AColor) {
  const uint32_t C = static_cast<uint32_t>(AColor);
  return 0xFF000000u | ((C & 0xFFu) << 16) | (C & 0xFF00u) | ((C >> 16) & 0xFFu);
}
inline TColor PixelValueToColor(uint32_t APixel) {
  return static_cast<TColor>(((APixel >> 16) & 0xFFu) | (APixel & 0xFF00u) |
                             ((APixel & 0xFFu) << 16));
}

// [SECTION] Bitmap.cpp
// -----------------------------------------------------------------------------

// Replaces a bitmap's pixels by AImage (in pixel format APixelFormat with its palette).
void BitmapTakeImage(TBitmap* ABitmap, const TPixelImage& AImage, const TBmpInfo& AInfo);
// A copy of a bitmap's pixels.
TPixelImage BitmapImage(TBitmap* ABitmap);

// [SECTION] QtImages.cpp
// ---------------------------------------------------------------------------

// Decodes a PNG, JPEG, GIF or ICO file (or any other format Qt reads) into pixels; false when Qt
// cannot read it. AFormat: "png", "jpg", "gif", "ico" or empty to let Qt guess.
bool QtDecodeImage(const TBytes& AData, const char* AFormat, TPixelImage& AImage);
// Encodes pixels in a format Qt writes ("png", "jpg", "ico"); false when it cannot. AQuality is
// 0..100 for lossy formats, -1 for the codec's default.
bool QtEncodeImage(const TPixelImage& AImage, const char* AFormat, TBytes& AData,
                   int AQuality = -1);
// Reads what is left of a stream into bytes.
TBytes ReadRest(TStream* AStream);

// [SECTION] ThemeDraw.cpp
// --------------------------------------------------------------------------

// Paints a themed element into ARect of the context through the display library's styles; false
// when the element is unknown or no style can paint (no application object).
bool ThemeDrawElement(HDC ADC, const TThemedElementDetails& ADetails, const TRect& ARect,
                      const TRect* AClipRect);
void ThemeDrawFocus(HDC ADC, const TRect& ARect);
