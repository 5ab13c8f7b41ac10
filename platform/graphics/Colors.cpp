// Colours and character sets: identifier tables, conversions and colour arithmetic.

#include "graphics/Colors.h"

#include <algorithm>
#include <cmath>

// Converts colours between numbers, identifiers, RGB and hue, luminance and saturation (HLS). Two
// static tables serve the identifier side: lookups search them, listings walk them in order, and a
// start-up initialiser registers the lookup functions for streaming. The arithmetic first resolves
// its input colours through ColorToRGB, so system colours take part with their current values and
// the results are plain RGB. A luminance change goes from RGB to HLS, shifts the luminance and
// converts back.
DEFINE_INTEGER_TYPEINFO(TColor)
DEFINE_ORDINAL_TYPEINFO(TFontCharset, tkInteger, otUByte, 0, 255)

namespace {

// The order of the framework's colour lists: basic colours, extra colours, then the system colours
// with clNone and clDefault sorted by name. The first entry of a value is its identifier.
const TIdentMapEntry Colors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Keep the entries in ascending order of value, because GetCharsetValues reports them as they
// stand here.
const TIdentMapEntry Charsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// 240 divides evenly by 6 and 3, so the sixths (40) and thirds (80) of the hue circle below are
// exact.
constexpr int HLSMax = 240;
constexpr int RGBMax = 255;
// The hue of a grey, which has none.
constexpr int HueUndefined = HLSMax * 2 / 3;

// Gives one channel's level for a hue: it climbs from AN1 to AN2 over the first sixth, holds AN2
// up to the half, falls until two thirds and then rests at AN1. With AN1 0, AN2 240 and hue 20 the
// result is (240 * 20 + 20) / 40 = 120.
int HueToRGB(int AN1, int AN2, int AHue) {
  // Callers shift the hue by a third of the circle, so a hue of 0..240 arrives as -80..320 and one
  // turn is enough.
  if (AHue < 0) AHue += HLSMax;
  if (AHue > HLSMax) AHue -= HLSMax;
  if (AHue < HLSMax / 6) return AN1 + ((AN2 - AN1) * AHue + HLSMax / 12) / (HLSMax / 6);
  if (AHue < HLSMax / 2) return AN2;
  if (AHue < HLSMax * 2 / 3)
    return AN1 + ((AN2 - AN1) * (HLSMax * 2 / 3 - AHue) + HLSMax / 12) / (HLSMax / 6);
  return AN1;
}

// Registered once at start-up, so that streams read and write colour and charset identifiers.
const bool IdentMapsRegistered = (RegisterGraphicsIdentMaps(), true);

}  // namespace

Integer ColorToRGB(TColor AColor) {
  // A high byte of 0xFF sets the sign bit, so system colours are the negative values; clNone and
  // clDefault are positive and fall through.
  if (AColor < 0) return static_cast<Integer>(GetSysColor(AColor & 0xFF));
  return AColor;
}

bool ColorToIdent(Integer AColor, String& AIdent) { return IntToIdent(AColor, AIdent, Colors); }

bool IdentToColor(const String& AIdent, Integer& AColor) {
  return IdentToInt(AIdent, AColor, Colors);
}

String ColorToString(TColor AColor) {
  String Ident;
  if (ColorToIdent(AColor, Ident)) return Ident;
  return "$" + IntToHex(static_cast<Cardinal>(AColor), 8);
}

TColor StringToColor(const String& AText) {
  Integer Value = 0;
  if (IdentToColor(AText, Value)) return Value;
  return StrToInt(AText);
}

void GetColorValues(TGetStrProc AProc) {
  for (const TIdentMapEntry& E : Colors) AProc(String(E.Name));
}

const TIdentMapEntry* ColorIdentTable(size_t& ACount) {
  ACount = std::size(Colors);
  return Colors;
}

bool CharsetToIdent(Integer ACharset, String& AIdent) {
  return IntToIdent(ACharset, AIdent, Charsets);
}

bool IdentToCharset(const String& AIdent, Integer& ACharset) {
  return IdentToInt(AIdent, ACharset, Charsets);
}

void GetCharsetValues(TGetStrProc AProc) {
  for (const TIdentMapEntry& E : Charsets) AProc(String(E.Name));
}

void RegisterGraphicsIdentMaps() {
  // The start-up initialiser above and outside callers can both get here; the flag keeps the
  // functions from being registered twice.
  static bool Done = false;
  if (Done) return;
  Done = true;
  RegisterIntegerConsts(TypeInfo(TColor), &IdentToColor, &ColorToIdent);
  RegisterIntegerConsts(TypeInfo(TFontCharset), &IdentToCharset, &CharsetToIdent);
}

TColor ColorBlend(TColor AColor1, TColor AColor2, Integer APercent) {
  APercent = std::clamp(APercent, 0, 100);
  // Adding 50 rounds to the nearest weight: 50 percent gives 12800 / 100 = 128, while 0 and 100
  // give exactly 0 and 255.
  return ColorBlendAlpha(AColor1, AColor2, static_cast<Byte>((APercent * 255 + 50) / 100));
}

TColor ColorBlendAlpha(TColor AColor1, TColor AColor2, Byte AAlpha) {
  const COLORREF A = static_cast<COLORREF>(ColorToRGB(AColor1));
  const COLORREF B = static_cast<COLORREF>(ColorToRGB(AColor2));
  auto Mix = [AAlpha](int X, int Y) {
    // The weights add up to 255, so alpha 0 returns X and alpha 255 returns Y exactly; the 127
    // rounds to the nearest level.
    return static_cast<BYTE>((X * (255 - AAlpha) + Y * AAlpha + 127) / 255);
  };
  return static_cast<TColor>(RGB(Mix(GetRValue(A), GetRValue(B)), Mix(GetGValue(A), GetGValue(B)),
                                 Mix(GetBValue(A), GetBValue(B))));
}

// The sum of the largest and smallest channel gives the luminance, their distance the saturation,
// and the largest channel picks the part of the circle for the hue. Pure red gives H 0, L 120, S
// 240; a grey keeps the preset H 160, S 0.
void ColorRGBToHLS(TColor AColor, Word& AHue, Word& ALuminance, Word& ASaturation) {
  const COLORREF C = static_cast<COLORREF>(ColorToRGB(AColor));
  const int R = GetRValue(C), G = GetGValue(C), B = GetBValue(C);
  const int Max = std::max({R, G, B}), Min = std::min({R, G, B});
  const int L = ((Max + Min) * HLSMax + RGBMax) / (2 * RGBMax);
  int H = HueUndefined, S = 0;
  if (Max != Min) {
    const int Delta = Max - Min;
    // The distance is taken relative to the widest one possible at this luminance. Max and Min
    // differ here, so neither divisor can be zero.
    if (L <= HLSMax / 2)
      S = (Delta * HLSMax + (Max + Min) / 2) / (Max + Min);
    else
      S = (Delta * HLSMax + (2 * RGBMax - Max - Min) / 2) / (2 * RGBMax - Max - Min);
    const int RDelta = ((Max - R) * (HLSMax / 6) + Delta / 2) / Delta;
    const int GDelta = ((Max - G) * (HLSMax / 6) + Delta / 2) / Delta;
    const int BDelta = ((Max - B) * (HLSMax / 6) + Delta / 2) / Delta;
    if (R == Max)
      H = BDelta - GDelta;
    else if (G == Max)
      H = HLSMax / 3 + RDelta - BDelta;
    else
      H = HLSMax * 2 / 3 + GDelta - RDelta;
    // With red largest and more blue than green the hue is negative: R 255, G 0, B 128 gives 20 -
    // 40 = -20, stored as 220.
    if (H < 0) H += HLSMax;
    if (H > HLSMax) H -= HLSMax;
  }
  AHue = static_cast<Word>(H);
  ALuminance = static_cast<Word>(L);
  ASaturation = static_cast<Word>(S);
}

TColor ColorHLSToRGB(Word AHue, Word ALuminance, Word ASaturation) {
  const int L = std::min<int>(ALuminance, HLSMax), S = std::min<int>(ASaturation, HLSMax);
  int R, G, B;
  if (S == 0) {
    // The 0..240 scale has fewer steps than a channel, so a round trip is not exact: clGray (128)
    // has L 120 and returns as 127.
    R = G = B = (L * RGBMax) / HLSMax;
  } else {
    // N2 is the highest channel level and N1 the lowest, placed so that their mean is L. L 120
    // with S 240 gives 240 and 0, and hue 0 then yields pure red.
    const int N2 = L <= HLSMax / 2 ? (L * (HLSMax + S) + HLSMax / 2) / HLSMax
                                   : L + S - ((L * S) + HLSMax / 2) / HLSMax;
    const int N1 = 2 * L - N2;
    R = (HueToRGB(N1, N2, AHue + HLSMax / 3) * RGBMax + HLSMax / 2) / HLSMax;
    G = (HueToRGB(N1, N2, AHue) * RGBMax + HLSMax / 2) / HLSMax;
    B = (HueToRGB(N1, N2, AHue - HLSMax / 3) * RGBMax + HLSMax / 2) / HLSMax;
  }
  auto Clamp = [](int V) { return static_cast<BYTE>(std::clamp(V, 0, RGBMax)); };
  return static_cast<TColor>(RGB(Clamp(R), Clamp(G), Clamp(B)));
}

TColor ColorAdjustLuma(TColor AColor, Integer ALuma, bool AScale) {
  Word H = 0, L = 0, S = 0;
  ColorRGBToHLS(AColor, H, L, S);
  if (AScale) ALuma = static_cast<Integer>(std::lround(ALuma * HLSMax / 1000.0));
  // Clamped while still signed, since a negative luminance would wrap round in the unsigned Word.
  const int NewL = std::clamp<int>(L + ALuma, 0, HLSMax);
  return ColorHLSToRGB(H, static_cast<Word>(NewL), S);
}

// The sign is applied as given, so darkening needs a negative number. White with -50 drops from L
// 240 to 190, which is 201 in each channel.
TColor GetShadowColor(TColor AColor, Integer ALuminance) {
  return ColorAdjustLuma(AColor, ALuminance, false);
}

TColor GetHighLightColor(TColor AColor, Integer ALuminance) {
  return ColorAdjustLuma(AColor, ALuminance, false);
}
