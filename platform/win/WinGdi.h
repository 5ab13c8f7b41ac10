// Drawing contexts and drawing objects, with the Win32 names and values: pens, brushes, fonts,
// bitmaps and DIB sections, regions, raster operations, lines and shapes, blits and text.
//
// Conventions: the right and bottom edges of a rectangle are outside it; a line leaves out its end
// point; raster operations (SetROP2 and the blit codes) work on the exact pixel values; pattern and
// hatch brushes are aligned to the brush origin, which is relative to the context's device origin
// (a window context's origin is its client or window corner). Pixels are 32-bit 0xFFRRGGBB in
// memory (the top byte is 0xFF after any drawing except a copy of other bits); a DIB section's
// pixels are the caller's to read and write through the pointer it was created with.
//
// [SECTION] Constants and records -----------------------------------------------------------------
// [SECTION] Drawing objects -----------------------------------------------------------------------
// [SECTION] Contexts and their attributes ---------------------------------------------------------
// [SECTION] Clipping and regions ------------------------------------------------------------------
// [SECTION] Lines, shapes and pixels --------------------------------------------------------------
// [SECTION] Blits ---------------------------------------------------------------------------------
// [SECTION] Text and fonts ------------------------------------------------------------------------
#pragma once

#include "win/WinTypes.h"

// [SECTION] Constants and records -----------------------------------------------------------------

constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr DWORD NOMIRRORBITMAP = 0x80000000;
constexpr DWORD CAPTUREBLT = 0x40000000;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;
constexpr int MM_TEXT = 1;
constexpr int GM_COMPATIBLE = 1;
constexpr int GM_ADVANCED = 2;

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_RTLREADING = 256;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
constexpr UINT ETO_GLYPH_INDEX = 0x0010;
constexpr UINT ETO_RTLREADING = 0x0080;
constexpr UINT ETO_IGNORELANGUAGE = 0x1000;

constexpr UINT PS_SOLID = 0;
constexpr UINT PS_DASH = 1;
constexpr UINT PS_DOT = 2;
constexpr UINT PS_DASHDOT = 3;
constexpr UINT PS_DASHDOTDOT = 4;
constexpr UINT PS_NULL = 5;
constexpr UINT PS_INSIDEFRAME = 6;
constexpr UINT PS_USERSTYLE = 7;
constexpr UINT PS_ALTERNATE = 8;
constexpr UINT PS_STYLE_MASK = 0x0000000F;
constexpr UINT PS_ENDCAP_ROUND = 0x00000000;
constexpr UINT PS_ENDCAP_SQUARE = 0x00000100;
constexpr UINT PS_ENDCAP_FLAT = 0x00000200;
constexpr UINT PS_ENDCAP_MASK = 0x00000F00;
constexpr UINT PS_JOIN_ROUND = 0x00000000;
constexpr UINT PS_JOIN_BEVEL = 0x00001000;
constexpr UINT PS_JOIN_MITER = 0x00002000;
constexpr UINT PS_JOIN_MASK = 0x0000F000;
constexpr UINT PS_COSMETIC = 0x00000000;
constexpr UINT PS_GEOMETRIC = 0x00010000;
constexpr UINT PS_TYPE_MASK = 0x000F0000;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_DIBPATTERN = 5;
constexpr UINT BS_DIBPATTERNPT = 6;
constexpr UINT BS_PATTERN8X8 = 7;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int DC_BRUSH = 18;
constexpr int DC_PEN = 19;

constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_MEMDC = 10;
constexpr DWORD OBJ_EXTPEN = 11;

// Region kinds (results of the region functions) and combination modes.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = ERROR;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_EXTRALIGHT = 200;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_REGULAR = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_EXTRABOLD = 800;
constexpr LONG FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE MAC_CHARSET = 77;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGEUL_CHARSET = 129;
constexpr BYTE JOHAB_CHARSET = 130;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE GREEK_CHARSET = 161;
constexpr BYTE TURKISH_CHARSET = 162;
constexpr BYTE VIETNAMESE_CHARSET = 163;
constexpr BYTE HEBREW_CHARSET = 177;
constexpr BYTE ARABIC_CHARSET = 178;
constexpr BYTE BALTIC_CHARSET = 186;
constexpr BYTE RUSSIAN_CHARSET = 204;
constexpr BYTE THAI_CHARSET = 222;
constexpr BYTE EASTEUROPE_CHARSET = 238;
constexpr BYTE OEM_CHARSET = 255;

constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;
// In TEXTMETRIC.tmPitchAndFamily the bit means "variable pitch", as in Win32.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr BYTE TMPF_DEVICE = 0x08;

constexpr int LF_FACESIZE = 32;

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 4;

constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;

constexpr ULONG GRADIENT_FILL_RECT_H = 0x00;
constexpr ULONG GRADIENT_FILL_RECT_V = 0x01;
constexpr ULONG GRADIENT_FILL_TRIANGLE = 0x02;

constexpr UINT FLOODFILLBORDER = 0;
constexpr UINT FLOODFILLSURFACE = 1;

// GetDeviceCaps
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int VREFRESH = 116;
constexpr int DESKTOPVERTRES = 117;
constexpr int DESKTOPHORZRES = 118;
constexpr int DT_RASDISPLAY = 1;
constexpr int RC_BITBLT = 1;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_STRETCHBLT = 0x0800;

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth;
  COLORREF lopnColor = 0;
};

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  ULONG_PTR lbHatch = 0;
};

struct EXTLOGPEN {
  DWORD elpPenStyle = 0;
  DWORD elpWidth = 0;
  UINT elpBrushStyle = 0;
  COLORREF elpColor = 0;
  ULONG_PTR elpHatch = 0;
  DWORD elpNumEntries = 0;
  DWORD elpStyleEntry[1] = {};
};

// The face name is UTF-8.
struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;
  BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
  BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
  BYTE lfQuality = DEFAULT_QUALITY;
  BYTE lfPitchAndFamily = DEFAULT_PITCH;
  CHAR lfFaceName[LF_FACESIZE] = {};
};
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  LONG tmDigitizedAspectX = 96;
  LONG tmDigitizedAspectY = 96;
  BYTE tmFirstChar = 0x20;
  BYTE tmLastChar = 0xFF;
  BYTE tmDefaultChar = 0x1F;
  BYTE tmBreakChar = 0x20;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};
using LPTEXTMETRIC = TEXTMETRIC*;

struct NONCLIENTMETRICS {
  UINT cbSize = sizeof(NONCLIENTMETRICS);
  int iBorderWidth = 0;
  int iScrollWidth = 0;
  int iScrollHeight = 0;
  int iCaptionWidth = 0;
  int iCaptionHeight = 0;
  LOGFONT lfCaptionFont;
  int iSmCaptionWidth = 0;
  int iSmCaptionHeight = 0;
  LOGFONT lfSmCaptionFont;
  int iMenuWidth = 0;
  int iMenuHeight = 0;
  LOGFONT lfMenuFont;
  LOGFONT lfStatusFont;
  LOGFONT lfMessageFont;
  int iPaddedBorderWidth = 0;
};

struct ABC {
  int abcA = 0;
  UINT abcB = 0;
  int abcC = 0;
};

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  LPVOID bmBits = nullptr;
};

struct BITMAPINFOHEADER {
  DWORD biSize = sizeof(BITMAPINFOHEADER);
  LONG biWidth = 0;
  LONG biHeight = 0;  // negative: the first row in memory is the top row
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType = 0x4D42;
  DWORD bfSize = 0;
  WORD bfReserved1 = 0;
  WORD bfReserved2 = 0;
  DWORD bfOffBits = 0;
};
#pragma pack(pop)

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3] = {};
  HANDLE dshSection = nullptr;
  DWORD dsOffset = 0;
};

struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};

using COLOR16 = USHORT;
struct TRIVERTEX {
  LONG x = 0;
  LONG y = 0;
  COLOR16 Red = 0;
  COLOR16 Green = 0;
  COLOR16 Blue = 0;
  COLOR16 Alpha = 0;
};
struct GRADIENT_RECT {
  ULONG UpperLeft = 0;
  ULONG LowerRight = 0;
};
struct GRADIENT_TRIANGLE {
  ULONG Vertex1 = 0;
  ULONG Vertex2 = 0;
  ULONG Vertex3 = 0;
};

struct RGNDATAHEADER {
  DWORD dwSize = sizeof(RGNDATAHEADER);
  DWORD iType = 1;  // RDH_RECTANGLES
  DWORD nCount = 0;
  DWORD nRgnSize = 0;
  RECT rcBound;
};
struct RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];
};

// [SECTION] Drawing objects -----------------------------------------------------------------------

HGDIOBJ GetStockObject(int AIndex);
// Returns the object that was selected before; for a region, the region's kind.
HGDIOBJ SelectObject(HDC ADC, HGDIOBJ AObject);
// Deleting an object that is still selected into a context takes effect when it is deselected.
BOOL DeleteObject(HGDIOBJ AObject);
int GetObject(HGDIOBJ AObject, int ASize, LPVOID ABuffer);
DWORD GetObjectType(HGDIOBJ AObject);
HGDIOBJ GetCurrentObject(HDC ADC, UINT AType);
HPEN CreatePen(int AStyle, int AWidth, COLORREF AColor);
HPEN CreatePenIndirect(const LOGPEN* APen);
HPEN ExtCreatePen(DWORD AStyle, DWORD AWidth, const LOGBRUSH* ABrush, DWORD AStyleCount,
                  const DWORD* AStyles);
HBRUSH CreateSolidBrush(COLORREF AColor);
HBRUSH CreateHatchBrush(int AHatch, COLORREF AColor);
// A monochrome pattern takes the text colour for 0 bits and the background colour for 1 bits.
HBRUSH CreatePatternBrush(HBITMAP ABitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* ABrush);
HBRUSH CreateDIBPatternBrushPt(const void* APackedDIB, UINT AUsage);
HBITMAP CreateBitmap(int AWidth, int AHeight, UINT APlanes, UINT ABitCount, const void* ABits);
HBITMAP CreateBitmapIndirect(const BITMAP* ABitmap);
// Compatible with the bitmap selected into the context: a fresh memory context makes monochrome.
HBITMAP CreateCompatibleBitmap(HDC ADC, int AWidth, int AHeight);
// 1 and 32 bits per pixel (BI_RGB, or BI_BITFIELDS with the 0xFF0000, 0xFF00, 0xFF masks); the
// pixels stay at *ABits, bottom-up for a positive height, top-down for a negative one.
HBITMAP CreateDIBSection(HDC ADC, const BITMAPINFO* AInfo, UINT AUsage, void** ABits,
                         HANDLE ASection, DWORD AOffset);
HBITMAP CreateDIBitmap(HDC ADC, const BITMAPINFOHEADER* AHeader, DWORD AInit, const void* ABits,
                       const BITMAPINFO* AInfo, UINT AUsage);
// Reads and writes device-independent rows of 1, 4, 8, 24 or 32 bits per pixel.
int GetDIBits(HDC ADC, HBITMAP ABitmap, UINT AStart, UINT ALines, void* ABits, BITMAPINFO* AInfo,
              UINT AUsage);
int SetDIBits(HDC ADC, HBITMAP ABitmap, UINT AStart, UINT ALines, const void* ABits,
              const BITMAPINFO* AInfo, UINT AUsage);
int StretchDIBits(HDC ADC, int AXDest, int AYDest, int ADestWidth, int ADestHeight, int AXSrc,
                  int AYSrc, int ASrcWidth, int ASrcHeight, const void* ABits,
                  const BITMAPINFO* AInfo, UINT AUsage, DWORD ARop);
int SetDIBitsToDevice(HDC ADC, int AXDest, int AYDest, DWORD AWidth, DWORD AHeight, int AXSrc,
                      int AYSrc, UINT AStartScan, UINT ALines, const void* ABits,
                      const BITMAPINFO* AInfo, UINT AUsage);
LONG GetBitmapBits(HBITMAP ABitmap, LONG ACount, LPVOID ABits);
LONG SetBitmapBits(HBITMAP ABitmap, DWORD ACount, const void* ABits);
BOOL GetBitmapDimensionEx(HBITMAP ABitmap, LPSIZE ASize);
HPALETTE SelectPalette(HDC ADC, HPALETTE APalette, BOOL AForceBackground);
UINT RealizePalette(HDC ADC);

// [SECTION] Contexts and their attributes ---------------------------------------------------------

HDC CreateCompatibleDC(HDC ADC);
BOOL DeleteDC(HDC ADC);
int SaveDC(HDC ADC);
BOOL RestoreDC(HDC ADC, int ASavedDC);
int GetDeviceCaps(HDC ADC, int AIndex);
int SetROP2(HDC ADC, int AMode);
int GetROP2(HDC ADC);
int SetBkMode(HDC ADC, int AMode);
int GetBkMode(HDC ADC);
COLORREF SetBkColor(HDC ADC, COLORREF AColor);
COLORREF GetBkColor(HDC ADC);
COLORREF SetTextColor(HDC ADC, COLORREF AColor);
COLORREF GetTextColor(HDC ADC);
UINT SetTextAlign(HDC ADC, UINT AAlign);
UINT GetTextAlign(HDC ADC);
int SetTextCharacterExtra(HDC ADC, int AExtra);
int GetTextCharacterExtra(HDC ADC);
BOOL SetBrushOrgEx(HDC ADC, int AX, int AY, LPPOINT AOld);
BOOL GetBrushOrgEx(HDC ADC, LPPOINT APoint);
int SetPolyFillMode(HDC ADC, int AMode);
int GetPolyFillMode(HDC ADC);
int SetStretchBltMode(HDC ADC, int AMode);
int GetStretchBltMode(HDC ADC);
// Only MM_TEXT: logical units are pixels; the window and viewport origins translate.
int SetMapMode(HDC ADC, int AMode);
int GetMapMode(HDC ADC);
int SetGraphicsMode(HDC ADC, int AMode);
int GetGraphicsMode(HDC ADC);
BOOL SetWindowOrgEx(HDC ADC, int AX, int AY, LPPOINT AOld);
BOOL GetWindowOrgEx(HDC ADC, LPPOINT APoint);
BOOL OffsetWindowOrgEx(HDC ADC, int ADX, int ADY, LPPOINT AOld);
BOOL SetViewportOrgEx(HDC ADC, int AX, int AY, LPPOINT AOld);
BOOL GetViewportOrgEx(HDC ADC, LPPOINT APoint);
BOOL OffsetViewportOrgEx(HDC ADC, int ADX, int ADY, LPPOINT AOld);
BOOL LPtoDP(HDC ADC, LPPOINT APoints, int ACount);
BOOL DPtoLP(HDC ADC, LPPOINT APoints, int ACount);
BOOL GetCurrentPositionEx(HDC ADC, LPPOINT APoint);
COLORREF SetDCBrushColor(HDC ADC, COLORREF AColor);
COLORREF GetDCBrushColor(HDC ADC);
COLORREF SetDCPenColor(HDC ADC, COLORREF AColor);
COLORREF GetDCPenColor(HDC ADC);
BOOL GdiFlush();
COLORREF GetNearestColor(HDC ADC, COLORREF AColor);

// [SECTION] Clipping and regions ------------------------------------------------------------------

// Clip regions are in device units of the context (logical units at the origin 0, 0).
int SelectClipRgn(HDC ADC, HRGN ARgn);
int ExtSelectClipRgn(HDC ADC, HRGN ARgn, int AMode);
int IntersectClipRect(HDC ADC, int ALeft, int ATop, int ARight, int ABottom);
int ExcludeClipRect(HDC ADC, int ALeft, int ATop, int ARight, int ABottom);
int OffsetClipRgn(HDC ADC, int ADX, int ADY);
int GetClipBox(HDC ADC, LPRECT ARect);
// 1 with the region copied, 0 when the context has no clip region of its own, -1 on error.
int GetClipRgn(HDC ADC, HRGN ARgn);
BOOL PtVisible(HDC ADC, int AX, int AY);
BOOL RectVisible(HDC ADC, const RECT* ARect);

HRGN CreateRectRgn(int ALeft, int ATop, int ARight, int ABottom);
HRGN CreateRectRgnIndirect(const RECT* ARect);
HRGN CreateRoundRectRgn(int ALeft, int ATop, int ARight, int ABottom, int AWidth, int AHeight);
HRGN CreateEllipticRgn(int ALeft, int ATop, int ARight, int ABottom);
HRGN CreateEllipticRgnIndirect(const RECT* ARect);
HRGN CreatePolygonRgn(const POINT* APoints, int ACount, int AFillMode);
HRGN ExtCreateRegion(const void* AXForm, DWORD ACount, const RGNDATA* AData);
int CombineRgn(HRGN ADest, HRGN ASrc1, HRGN ASrc2, int AMode);
BOOL EqualRgn(HRGN A, HRGN B);
int OffsetRgn(HRGN ARgn, int ADX, int ADY);
int GetRgnBox(HRGN ARgn, LPRECT ARect);
BOOL PtInRegion(HRGN ARgn, int AX, int AY);
BOOL RectInRegion(HRGN ARgn, const RECT* ARect);
BOOL SetRectRgn(HRGN ARgn, int ALeft, int ATop, int ARight, int ABottom);
DWORD GetRegionData(HRGN ARgn, DWORD ACount, RGNDATA* AData);
BOOL FillRgn(HDC ADC, HRGN ARgn, HBRUSH ABrush);
BOOL FrameRgn(HDC ADC, HRGN ARgn, HBRUSH ABrush, int AWidth, int AHeight);
BOOL InvertRgn(HDC ADC, HRGN ARgn);
BOOL PaintRgn(HDC ADC, HRGN ARgn);

// [SECTION] Lines, shapes and pixels --------------------------------------------------------------

BOOL MoveToEx(HDC ADC, int AX, int AY, LPPOINT AOld);
BOOL LineTo(HDC ADC, int AX, int AY);
BOOL Polyline(HDC ADC, const POINT* APoints, int ACount);
BOOL PolylineTo(HDC ADC, const POINT* APoints, DWORD ACount);
BOOL PolyPolyline(HDC ADC, const POINT* APoints, const DWORD* ACounts, DWORD APolyCount);
BOOL Polygon(HDC ADC, const POINT* APoints, int ACount);
BOOL PolyPolygon(HDC ADC, const POINT* APoints, const INT* ACounts, int APolyCount);
// The pen outlines, the brush fills; both through the context's ROP2 mode, each pixel once.
BOOL Rectangle(HDC ADC, int ALeft, int ATop, int ARight, int ABottom);
BOOL Ellipse(HDC ADC, int ALeft, int ATop, int ARight, int ABottom);
BOOL RoundRect(HDC ADC, int ALeft, int ATop, int ARight, int ABottom, int AWidth, int AHeight);
BOOL Arc(HDC ADC, int ALeft, int ATop, int ARight, int ABottom, int AXStart, int AYStart, int AXEnd,
         int AYEnd);
BOOL Chord(HDC ADC, int ALeft, int ATop, int ARight, int ABottom, int AXStart, int AYStart,
           int AXEnd, int AYEnd);
BOOL Pie(HDC ADC, int ALeft, int ATop, int ARight, int ABottom, int AXStart, int AYStart, int AXEnd,
         int AYEnd);
BOOL PolyBezier(HDC ADC, const POINT* APoints, DWORD ACount);
BOOL ExtFloodFill(HDC ADC, int AX, int AY, COLORREF AColor, UINT AType);
COLORREF SetPixel(HDC ADC, int AX, int AY, COLORREF AColor);
BOOL SetPixelV(HDC ADC, int AX, int AY, COLORREF AColor);
COLORREF GetPixel(HDC ADC, int AX, int AY);

// [SECTION] Blits ---------------------------------------------------------------------------------

BOOL PatBlt(HDC ADC, int AX, int AY, int AWidth, int AHeight, DWORD ARop);
// Any of the 256 ternary raster operations; between colour and monochrome bitmaps the text and
// background colours of the destination (and the background colour of the source) convert.
BOOL BitBlt(HDC ADest, int AX, int AY, int AWidth, int AHeight, HDC ASrc, int AXSrc, int AYSrc,
            DWORD ARop);
BOOL StretchBlt(HDC ADest, int AXDest, int AYDest, int ADestWidth, int ADestHeight, HDC ASrc,
                int AXSrc, int AYSrc, int ASrcWidth, int ASrcHeight, DWORD ARop);
BOOL TransparentBlt(HDC ADest, int AXDest, int AYDest, int ADestWidth, int ADestHeight, HDC ASrc,
                    int AXSrc, int AYSrc, int ASrcWidth, int ASrcHeight, UINT ATransparent);
BOOL AlphaBlend(HDC ADest, int AXDest, int AYDest, int ADestWidth, int ADestHeight, HDC ASrc,
                int AXSrc, int AYSrc, int ASrcWidth, int ASrcHeight, BLENDFUNCTION ABlend);
BOOL GradientFill(HDC ADC, TRIVERTEX* AVertices, ULONG AVertexCount, void* AMesh, ULONG AMeshCount,
                  ULONG AMode);

// [SECTION] Text and fonts ------------------------------------------------------------------------

// Face names the program uses but that are not installed map onto installed families by the
// table of docs/win.md ("Segoe UI", "Tahoma", "MS Sans Serif", "Arial" to Liberation Sans,
// "Courier New" to Liberation Mono, DejaVu Sans for anything unknown). A negative height is the
// character (em) height in pixels, a positive one the cell height.
HFONT CreateFontIndirect(const LOGFONT* AFont);
HFONT CreateFont(int AHeight, int AWidth, int AEscapement, int AOrientation, int AWeight,
                 DWORD AItalic, DWORD AUnderline, DWORD AStrikeOut, DWORD ACharSet,
                 DWORD AOutPrecision, DWORD AClipPrecision, DWORD AQuality, DWORD APitchAndFamily,
                 LPCSTR AFaceName);
// Text is UTF-8 and ACount counts bytes. ExtTextOut's ADx has one advance per code point.
BOOL TextOut(HDC ADC, int AX, int AY, LPCSTR AText, int ACount);
BOOL ExtTextOut(HDC ADC, int AX, int AY, UINT AOptions, const RECT* ARect, LPCSTR AText,
                UINT ACount, const INT* ADx);
BOOL GetTextExtentPoint32(HDC ADC, LPCSTR AText, int ACount, LPSIZE ASize);
// AFit gets the number of code points that fit in AMaxExtent; ADx the extent after each of them.
BOOL GetTextExtentExPoint(HDC ADC, LPCSTR AText, int ACount, int AMaxExtent, LPINT AFit, LPINT ADx,
                          LPSIZE ASize);
BOOL GetTextMetrics(HDC ADC, LPTEXTMETRIC AMetrics);
// The installed family the selected font maps to.
int GetTextFace(HDC ADC, int ACount, LPSTR AFaceName);
BOOL GetCharWidth32(HDC ADC, UINT AFirst, UINT ALast, LPINT ABuffer);
BOOL GetCharABCWidths(HDC ADC, UINT AFirst, UINT ALast, ABC* ABuffer);
