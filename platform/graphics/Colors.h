// Colours and character sets: TColor with the named and system colours, their identifier tables
// and conversions, and the colour arithmetic that painting code needs (blends, luminance steps).
//
// [SECTION] TColor and its constants
// [SECTION] Conversions and identifier tables
// [SECTION] Character sets
// [SECTION] Blending and luminance
#pragma once

#include "classes/Classes.h"
#include "win/Windows.h"

// [SECTION] TColor and its constants --------------------------------------------------------------

// 0x00BBGGRR; a system colour has the high byte 0xFF and the COLOR_* index in the low byte.
using TColor = Integer;
DECLARE_TYPEINFO(TColor);

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);

constexpr TColor clScrollBar = clSystemColor | COLOR_SCROLLBAR;
constexpr TColor clBackground = clSystemColor | COLOR_BACKGROUND;
constexpr TColor clActiveCaption = clSystemColor | COLOR_ACTIVECAPTION;
constexpr TColor clInactiveCaption = clSystemColor | COLOR_INACTIVECAPTION;
constexpr TColor clMenu = clSystemColor | COLOR_MENU;
constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
constexpr TColor clWindowFrame = clSystemColor | COLOR_WINDOWFRAME;
constexpr TColor clMenuText = clSystemColor | COLOR_MENUTEXT;
constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
constexpr TColor clCaptionText = clSystemColor | COLOR_CAPTIONTEXT;
constexpr TColor clActiveBorder = clSystemColor | COLOR_ACTIVEBORDER;
constexpr TColor clInactiveBorder = clSystemColor | COLOR_INACTIVEBORDER;
constexpr TColor clAppWorkSpace = clSystemColor | COLOR_APPWORKSPACE;
constexpr TColor clHighlight = clSystemColor | COLOR_HIGHLIGHT;
constexpr TColor clHighlightText = clSystemColor | COLOR_HIGHLIGHTTEXT;
constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
constexpr TColor clBtnShadow = clSystemColor | COLOR_BTNSHADOW;
constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;
constexpr TColor clBtnText = clSystemColor | COLOR_BTNTEXT;
constexpr TColor clInactiveCaptionText = clSystemColor | COLOR_INACTIVECAPTIONTEXT;
constexpr TColor clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT;
constexpr TColor cl3DDkShadow = clSystemColor | COLOR_3DDKSHADOW;
constexpr TColor cl3DLight = clSystemColor | COLOR_3DLIGHT;
constexpr TColor clInfoText = clSystemColor | COLOR_INFOTEXT;
constexpr TColor clInfoBk = clSystemColor | COLOR_INFOBK;
constexpr TColor clHotLight = clSystemColor | COLOR_HOTLIGHT;
constexpr TColor clGradientActiveCaption = clSystemColor | COLOR_GRADIENTACTIVECAPTION;
constexpr TColor clGradientInactiveCaption = clSystemColor | COLOR_GRADIENTINACTIVECAPTION;
constexpr TColor clMenuHighlight = clSystemColor | COLOR_MENUHILIGHT;
constexpr TColor clMenuBar = clSystemColor | COLOR_MENUBAR;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
// "No colour" and "the control's default colour"; neither is a system colour.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// [SECTION] Conversions and identifier tables -----------------------------------------------------

// The RGB value of a colour: system colours through GetSysColor; every other value (clNone and
// clDefault included) unchanged, as the framework resolves them, so callers test for those two
// before they draw.
Integer ColorToRGB(TColor AColor);

// The identifier of a colour ("clBtnFace"), or "$00BBGGRR" (eight upper-case hex digits) when it
// has none.
String ColorToString(TColor AColor);
// An identifier (ignoring case) or a number in the framework's notation ("$FF8000", "255");
// raises EConvertError ("'%s' is not a valid integer value") otherwise.
TColor StringToColor(const String& AText);
bool ColorToIdent(Integer AColor, String& AIdent);
bool IdentToColor(const String& AIdent, Integer& AColor);
// Calls AProc with every colour identifier, in the order the framework's colour lists show them:
// the sixteen basic colours, the four extra ones, then the system colours and clNone and
// clDefault in alphabetical order.
using TGetStrProc = TEvent<void(const String& S)>;
void GetColorValues(TGetStrProc AProc);
// The same table as data (value and identifier), for code that lists colours itself.
const TIdentMapEntry* ColorIdentTable(size_t& ACount);

// [SECTION] Character sets ------------------------------------------------------------------------

// A character set number (ANSI_CHARSET, DEFAULT_CHARSET, ...), 0 to 255.
using TFontCharset = Byte;
DECLARE_TYPEINFO(TFontCharset);

bool CharsetToIdent(Integer ACharset, String& AIdent);
bool IdentToCharset(const String& AIdent, Integer& ACharset);
// Every character set identifier in ascending order of value.
void GetCharsetValues(TGetStrProc AProc);

// Makes the stream reader and writer use the identifiers of colours and character sets (the
// graphics unit does it at start-up; calling it again does nothing).
void RegisterGraphicsIdentMaps();

// [SECTION] Blending and luminance ----------------------------------------------------------------

// The channels of an RGB value (system colours are resolved first).
inline Byte GetRValueOf(TColor AColor) {
  return GetRValue(static_cast<COLORREF>(ColorToRGB(AColor)));
}
inline Byte GetGValueOf(TColor AColor) {
  return GetGValue(static_cast<COLORREF>(ColorToRGB(AColor)));
}
inline Byte GetBValueOf(TColor AColor) {
  return GetBValue(static_cast<COLORREF>(ColorToRGB(AColor)));
}

// Mixes two colours: APercent of AColor2 over AColor1 (0 gives AColor1, 100 gives AColor2), each
// channel rounded. System colours are resolved first.
TColor ColorBlend(TColor AColor1, TColor AColor2, Integer APercent);
// The same with a weight of 0..255 for AColor2, as alpha blending counts it.
TColor ColorBlendAlpha(TColor AColor1, TColor AColor2, Byte AAlpha);

// Hue, luminance and saturation on the scale 0..240, as the desktop's colour dialogs count them.
void ColorRGBToHLS(TColor AColor, Word& AHue, Word& ALuminance, Word& ASaturation);
TColor ColorHLSToRGB(Word AHue, Word ALuminance, Word ASaturation);
// Shifts the luminance of a colour by ALuma thousandths of the whole scale (-1000..1000) when
// AScale is true, otherwise by ALuma steps of the 0..240 scale.
TColor ColorAdjustLuma(TColor AColor, Integer ALuma, bool AScale);
// A darker (default 50 steps) or lighter (default 19 steps) variant of a colour, for 3-D edges
// drawn in a colour other than the button face.
TColor GetShadowColor(TColor AColor, Integer ALuminance = -50);
TColor GetHighLightColor(TColor AColor, Integer ALuminance = 19);
