// Colours and character sets: identifier tables and their round trips, text forms, system colours,
// the stream layer's identifier maps, and the colour arithmetic.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"

#include <vector>

namespace {

struct TColorCase {
  TColor Value;
  const char* Text;
};

// Identifiers, hex forms and the edge values between them.
const TColorCase ColorCases[] = {
    {clBlack, "clBlack"},
    {clRed, "clRed"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clWhite, "clWhite"},
    {clCream, "clCream"},
    {clMoneyGreen, "clMoneyGreen"},
    {clBtnFace, "clBtnFace"},
    {clWindowText, "clWindowText"},
    {clHighlightText, "clHighlightText"},
    {clMenuBar, "clMenuBar"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {0x00FF8000, "$00FF8000"},
    {0x00010203, "$00010203"},
    {static_cast<TColor>(0xFF0000FF), "$FF0000FF"},  // a system colour without a name
    {0x02FFFFFF, "$02FFFFFF"},
};

std::vector<String> AllColorNames() {
  std::vector<String> Names;
  GetColorValues(TGetStrProc::Bind(
      [](void* AData, const String& S) { static_cast<std::vector<String>*>(AData)->push_back(S); },
      &Names));
  return Names;
}

}  // namespace

TEST(Colors, IdentifiersAndHexFormsRoundTrip) {
  for (const TColorCase& C : ColorCases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(ColorToString(C.Value), C.Text);
    EXPECT_EQ(StringToColor(C.Text), C.Value);
    Integer FromIdent = 0;
    EXPECT_EQ(IdentToColor(C.Text, FromIdent), C.Text[0] == 'c');
  }
  // Identifiers ignore case; numbers come in the framework's notations.
  EXPECT_EQ(StringToColor("CLBTNFACE"), clBtnFace);
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_EQ(StringToColor("$FF"), clRed);
  EXPECT_EQ(StringToColor("-16777201"), clBtnFace);
  for (const char* Bad : {"", "clNoSuchColour", "$", "12x"}) {
    SCOPED_TRACE(Bad);
    EXPECT_THROW(StringToColor(Bad), EConvertError);
  }
}

TEST(Colors, ValuesAreListedInTheFrameworksOrderOnceEach) {
  const std::vector<String> Names = AllColorNames();
  ASSERT_EQ(Names.size(), 52u);
  const std::vector<String> Basic = {
      "clBlack", "clMaroon", "clGreen",      "clOlive",   "clNavy",   "clPurple", "clTeal",
      "clGray",  "clSilver", "clRed",        "clLime",    "clYellow", "clBlue",   "clFuchsia",
      "clAqua",  "clWhite",  "clMoneyGreen", "clSkyBlue", "clCream",  "clMedGray"};
  EXPECT_EQ(std::vector<String>(Names.begin(), Names.begin() + 20), Basic);
  EXPECT_EQ(Names[20], "clActiveBorder");
  EXPECT_EQ(Names[24], "clBtnFace");
  EXPECT_EQ(Names[29], "clDefault");
  // The 3-D colours stand between clScrollBar and clWindow, as the framework lists them.
  const std::vector<String> Tail = {"clNone",   "clScrollBar",   "cl3DDkShadow", "cl3DLight",
                                    "clWindow", "clWindowFrame", "clWindowText"};
  EXPECT_EQ(std::vector<String>(Names.end() - 7, Names.end()), Tail);
  // Every listed name converts to a value whose identifier is that name again.
  for (const String& N : Names) {
    Integer V = 0;
    ASSERT_TRUE(IdentToColor(N, V)) << N;
    String Back;
    ASSERT_TRUE(ColorToIdent(V, Back));
    EXPECT_EQ(Back, N);
  }
}

TEST(Colors, SystemColoursResolveThroughTheWindowSystem) {
  for (int Index :
       {COLOR_BTNFACE, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_MENUBAR}) {
    EXPECT_EQ(static_cast<COLORREF>(ColorToRGB(clSystemColor | Index)), GetSysColor(Index));
  }
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  // clNone and clDefault are not system colours: they stay as they are for callers to test.
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clDefault), clDefault);
  EXPECT_EQ(GetRValueOf(clBtnFace), GetRValue(GetSysColor(COLOR_BTNFACE)));
}

TEST(Colors, CharsetsConvertBothWays) {
  const std::pair<Integer, const char*> Cases[] = {
      {ANSI_CHARSET, "ANSI_CHARSET"},       {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
      {SYMBOL_CHARSET, "SYMBOL_CHARSET"},   {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
      {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"}, {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
      {OEM_CHARSET, "OEM_CHARSET"},
  };
  for (const auto& [Value, Name] : Cases) {
    String S;
    ASSERT_TRUE(CharsetToIdent(Value, S));
    EXPECT_EQ(S, Name);
    Integer V = -1;
    ASSERT_TRUE(IdentToCharset(LowerCase(Name), V));
    EXPECT_EQ(V, Value);
  }
  String S;
  EXPECT_FALSE(CharsetToIdent(3, S));
  std::vector<String> Names;
  GetCharsetValues(TGetStrProc::Bind(
      [](void* AData, const String& N) { static_cast<std::vector<String>*>(AData)->push_back(N); },
      &Names));
  ASSERT_EQ(Names.size(), 19u);
  EXPECT_EQ(Names.front(), "ANSI_CHARSET");
  EXPECT_EQ(Names.back(), "OEM_CHARSET");
}

TEST(Colors, StreamsUseTheIdentifiersOfColoursAndCharsets) {
  TIntToIdent ToIdent = FindIntToIdent(TypeInfo(TColor));
  TIdentToInt ToInt = FindIdentToInt(TypeInfo(TFontCharset));
  ASSERT_NE(ToIdent, nullptr);
  ASSERT_NE(ToInt, nullptr);
  String S;
  EXPECT_TRUE(ToIdent(clHighlight, S));
  EXPECT_EQ(S, "clHighlight");
  Integer V = 0;
  EXPECT_TRUE(ToInt("GREEK_CHARSET", V));
  EXPECT_EQ(V, GREEK_CHARSET);

  // Written and read back through the text form: names where there are names, numbers elsewhere.
  TGtHolder* A = TGtHolder::Create(nullptr);
  A->SetName("Holder");
  A->SetColor(clNavy);
  A->GetFont()->SetColor(0x123456);
  A->GetFont()->SetCharset(RUSSIAN_CHARSET);
  const String Text = ComponentToText(A);
  EXPECT_NE(Text.find("Color = clNavy"), String::npos) << Text;
  EXPECT_NE(Text.find("Font.Color = 1193046"), String::npos) << Text;
  EXPECT_NE(Text.find("Font.Charset = RUSSIAN_CHARSET"), String::npos) << Text;
  TGtHolder* B = TGtHolder::Create(nullptr);
  TextToComponent(Text, B);
  EXPECT_EQ(B->GetColor(), clNavy);
  EXPECT_EQ(B->GetFont()->GetColor(), 0x123456);
  EXPECT_EQ(B->GetFont()->GetCharset(), RUSSIAN_CHARSET);
  A->Free();
  B->Free();
}

TEST(Colors, BlendsAndLuminanceSteps) {
  EXPECT_EQ(ColorBlend(clBlack, clWhite, 0), clBlack);
  EXPECT_EQ(ColorBlend(clBlack, clWhite, 100), clWhite);
  EXPECT_EQ(ColorBlend(clBlack, clWhite, 50), TColor(RGB(128, 128, 128)));
  EXPECT_EQ(ColorBlend(clRed, clBlue, 25), TColor(RGB(191, 0, 64)));
  // System colours blend by their RGB values.
  EXPECT_EQ(ColorBlend(clBtnFace, clBtnFace, 37), TColor(GetSysColor(COLOR_BTNFACE)));

  // Hue, luminance and saturation convert back within rounding.
  for (TColor C :
       {clRed, clNavy, clOlive, clSkyBlue, clCream, clMedGray, TColor(RGB(198, 211, 239))}) {
    Word H = 0, L = 0, S = 0;
    ColorRGBToHLS(C, H, L, S);
    const TColor Back = ColorHLSToRGB(H, L, S);
    for (int Shift : {0, 8, 16})
      EXPECT_NEAR((Back >> Shift) & 0xFF, (C >> Shift) & 0xFF, 3) << Hex(C) << " -> " << Hex(Back);
  }
  Word H = 0, L = 0, S = 0;
  ColorRGBToHLS(clWhite, H, L, S);
  EXPECT_EQ(L, 240);
  EXPECT_EQ(S, 0);

  // Shadows are darker and highlights lighter, keeping the hue of a grey (none).
  const TColor Face = ColorToRGB(clBtnFace);
  const TColor Shadow = GetShadowColor(clBtnFace), Light = GetHighLightColor(clBtnFace);
  EXPECT_LT(GetRValue(COLORREF(Shadow)), GetRValue(COLORREF(Face)));
  EXPECT_GT(GetRValue(COLORREF(Light)), GetRValue(COLORREF(Face)));
  EXPECT_EQ(GetRValue(COLORREF(Shadow)), GetBValue(COLORREF(Shadow)));
  EXPECT_EQ(ColorAdjustLuma(clWhite, 100, false), clWhite);
  EXPECT_EQ(ColorAdjustLuma(clBlack, -100, false), clBlack);
  // Scaled steps count thousandths of the whole range: -500 takes white to the middle grey.
  const TColor Half = ColorAdjustLuma(clWhite, -500, true);
  EXPECT_NEAR(GetRValue(COLORREF(Half)), 128, 1);
}
