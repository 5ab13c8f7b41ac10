// TColorDialog: choosing from the grids with the mouse and the keyboard, defining a custom colour,
// the options, and what the dialog reports when accepted or cancelled.

#include "DialogTestSupport.h"

using namespace dialogs_test;

namespace {

TControl* Swatches(const char* AName) { return DialogControl<TControl>(AName); }

// The middle of one cell of a swatch grid (eight columns of 26 x 22 pixels).
void ClickSwatch(const char* AGrid, Integer AIndex, bool ADouble = false) {
  TControl* G = Swatches(AGrid);
  if (!G) return;
  TPoint P = G->ClientToScreen(Point((AIndex % 8) * 26 + 13, (AIndex / 8) * 22 + 11));
  if (ADouble)
    TestDoubleClick(nullptr, P);
  else
    TestClick(nullptr, P);
}

struct TColorCase {
  const char* Name;
  // The steps that drive the open dialog; the last one closes it (or not).
  std::vector<std::function<void()>> Steps;
  bool Accepted;
  // The colour reported when accepted (the start colour stays otherwise).
  Integer BasicIndex;
};

TEST(ColorDialogTest, TheGridIsDrivenByMouseAndKeyboardAndOnlyAcceptanceChangesTheColor) {
  // clRed is basic colour 8, the first of the second row.
  const TColorCase Cases[] = {
      {"click then OK",
       {[] { ClickSwatch("BasicColors", 3); }, [] { ClickControl(DialogControl("OK")); }},
       true,
       3},
      {"double click", {[] { ClickSwatch("BasicColors", 20, true); }}, true, 20},
      {"arrows then Enter",
       {[] { TestKey(VK_RIGHT); }, [] { TestKey(VK_DOWN); }, [] { TestKey(VK_RETURN); }},
       true,
       17},
      {"End then Enter", {[] { TestKey(VK_END); }, [] { TestKey(VK_RETURN); }}, true, 47},
      {"click then Escape",
       {[] { ClickSwatch("BasicColors", 3); }, [] { TestKey(VK_ESCAPE); }},
       false,
       -1},
      {"click then Cancel",
       {[] { ClickSwatch("BasicColors", 5); }, [] { ClickControl(DialogControl("Cancel")); }},
       false,
       -1},
  };
  for (const TColorCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TStepGuard Guard;
    TColorDialog* D = TColorDialog::Create(nullptr);
    D->SetColor(clRed);
    String Caption;
    TestScreen().PushStep([&] {
      Caption = ActiveDialog()->GetCaption();
      C.Steps[0]();
    });
    for (size_t I = 1; I < C.Steps.size(); ++I) TestScreen().PushStep(C.Steps[I]);
    EXPECT_EQ(D->Execute(), C.Accepted);
    EXPECT_EQ(Caption, "Color");
    EXPECT_EQ(D->GetForm(), nullptr);
    EXPECT_EQ(D->GetColor(), C.Accepted ? TColorDialog::BasicColors()[C.BasicIndex] : clRed);
    D->Free();
  }
}

TEST(ColorDialogTest, ACustomColorIsDefinedByItsValuesAndKeptInCustomColors) {
  TStepGuard Guard;
  TColorDialog* D = TColorDialog::Create(nullptr);
  D->GetCustomColors()->Add("ColorB=00FF00");
  Integer NarrowWidth = 0, WideWidth = 0;
  bool RedVisibleBefore = true;
  TestScreen().PushStep([&] {
    NarrowWidth = ActiveDialog()->GetClientWidth();
    RedVisibleBefore = DialogControl("RedEdit")->GetVisible();
    ClickControl(DialogControl("DefineButton"));
  });
  TestScreen().PushStep([&] {
    WideWidth = ActiveDialog()->GetClientWidth();
    // The red field has the focus; Tab goes on to green and blue.
    TestKey('A', {VK_CONTROL});
    TestType("18");
    TestKey(VK_TAB);
    TestKey('A', {VK_CONTROL});
    TestType("52");
    TestKey(VK_TAB);
    TestKey('A', {VK_CONTROL});
    TestType("86");
  });
  TestScreen().PushStep([&] { ClickControl(DialogControl("AddButton")); });
  // The focused Add button would take Enter: OK is clicked.
  TestScreen().PushStep([&] { ClickControl(DialogControl("OK")); });
  ASSERT_TRUE(D->Execute());
  EXPECT_FALSE(RedVisibleBefore);
  EXPECT_GT(WideWidth, NarrowWidth);
  EXPECT_EQ(D->GetColor(), TColor(RGB(18, 52, 86)));
  // All sixteen boxes come back; the first free box took the new colour, the given one stayed.
  TStrings* Custom = D->GetCustomColors();
  ASSERT_EQ(Custom->GetCount(), 16);
  EXPECT_EQ(Custom->GetValues("ColorA"), "563412");
  EXPECT_EQ(Custom->GetValues("ColorB"), "00FF00");
  EXPECT_EQ(Custom->GetValues("ColorP"), "FFFFFF");
  D->Free();
}

TEST(ColorDialogTest, OptionsOpenOrLockTheDefiningPart) {
  struct TCase {
    TColorDialogOptions Options;
    bool Open;
    bool DefineEnabled;
  };
  for (TCase C : {TCase{{}, false, true}, TCase{{cdFullOpen}, true, false},
                  TCase{{cdPreventFullOpen}, false, false},
                  TCase{{cdFullOpen, cdPreventFullOpen}, false, false}}) {
    TStepGuard Guard;
    TColorDialog* D = TColorDialog::Create(nullptr);
    D->SetOptions(C.Options);
    bool Open = false, Enabled = false, Help = false;
    TestScreen().PushStep([&] {
      Open = DialogControl("BlueEdit")->GetVisible();
      Enabled = DialogControl("DefineButton")->GetEnabled();
      Help = ActiveDialog()->FindComponent("Help") != nullptr;
      TestKey(VK_ESCAPE);
    });
    EXPECT_FALSE(D->Execute());
    EXPECT_EQ(Open, C.Open) << C.Options.Bits();
    EXPECT_EQ(Enabled, C.DefineEnabled) << C.Options.Bits();
    EXPECT_FALSE(Help);
    D->Free();
  }
}

TEST(ColorDialogTest, ValuesOutOfRangeAreClampedAndAGivenCustomColorIsSelected) {
  TStepGuard Guard;
  TColorDialog* D = TColorDialog::Create(nullptr);
  D->GetCustomColors()->Add("ColorC=123456");
  D->SetColor(TColor(0x123456));
  D->SetOptions({cdFullOpen});
  String Red;
  TestScreen().PushStep([&] {
    Red = DialogControl<TEdit>("RedEdit")->GetText();
    DialogControl<TEdit>("GreenEdit")->SetFocus();
  });
  TestScreen().PushStep([&] {
    TestKey('A', {VK_CONTROL});
    TestType("999");
  });
  TestScreen().PushStep([&] { TestKey(VK_RETURN); });
  ASSERT_TRUE(D->Execute());
  EXPECT_EQ(Red, "86");  // 0x56: TColor keeps red in the low byte
  EXPECT_EQ(D->GetColor(), TColor(RGB(0x56, 255, 0x12)));
  D->Free();
}

String FieldTexts(std::initializer_list<const char*> ANames) {
  String S;
  for (const char* N : ANames) {
    auto* E = DialogControl<TEdit>(N);
    S += (S.empty() ? "" : " ") + (E ? E->GetText() : String("?"));
  }
  return S;
}

TEST(ColorDialogTest, HueSaturationAndLuminosityAndTheRGBFieldsFollowEachOther) {
  struct TCase {
    const char* First;  // the first field of the group typed into
    const char* Typed[3];
    const char* Other;  // what the other group then shows
    TColor Result;
  };
  const TCase Cases[] = {
      {"HueEdit", {"0", "240", "120"}, "255 0 0", clRed},
      {"HueEdit", {"40", "240", "120"}, "255 255 0", clYellow},
      {"HueEdit", {"80", "240", "120"}, "0 255 0", clLime},
      {"HueEdit", {"160", "240", "120"}, "0 0 255", clBlue},
      {"HueEdit", {"0", "0", "240"}, "255 255 255", clWhite},
      // Out of range: saturation counts as 240.
      {"HueEdit", {"200", "300", "60"}, "128 0 128", TColor(RGB(128, 0, 128))},
      {"RedEdit", {"0", "0", "128"}, "160 240 60", clNavy},
      {"RedEdit", {"255", "0", "0"}, "0 240 120", clRed},
      // A grey has no hue; it shows as 160.
      {"RedEdit", {"128", "128", "128"}, "160 0 120", clGray},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(String(C.First) + " " + C.Typed[0] + " " + C.Typed[1] + " " + C.Typed[2]);
    TStepGuard Guard;
    TColorDialog* D = TColorDialog::Create(nullptr);
    D->SetOptions({cdFullOpen});
    bool HLS = String(C.First) == "HueEdit";
    String Other;
    TestScreen().PushStep([&] { DialogControl<TEdit>(C.First)->SetFocus(); });
    TestScreen().PushStep([&] {
      // The field's text is selected as it takes the focus; Tab goes to the next one.
      for (Integer I = 0; I < 3; ++I) {
        TestKey('A', {VK_CONTROL});
        TestType(C.Typed[I]);
        if (I < 2) TestKey(VK_TAB);
      }
    });
    TestScreen().PushStep([&] {
      Other = HLS ? FieldTexts({"RedEdit", "GreenEdit", "BlueEdit"})
                  : FieldTexts({"HueEdit", "SatEdit", "LumEdit"});
      TestKey(VK_RETURN);
    });
    ASSERT_TRUE(D->Execute());
    EXPECT_EQ(Other, C.Other);
    EXPECT_EQ(D->GetColor(), C.Result);
    D->Free();
  }
}

TEST(ColorDialogTest, TheSpectrumPicksHueAndSaturationAndTheBarTheLuminosity) {
  TStepGuard Guard;
  TColorDialog* D = TColorDialog::Create(nullptr);
  D->SetColor(clBlack);
  D->SetOptions({cdFullOpen});
  String AfterSpectrum, AfterDrag, AfterBar, AfterKey;
  auto ClickAt = [](const char* AName, Integer AX, Integer AY) {
    TControl* C = DialogControl(AName);
    TestClick(nullptr, C->ClientToScreen(Point(AX, AY)));
  };
  // The top-left corner: hue 0 at full saturation; black's luminosity moves to the middle.
  TestScreen().PushStep([&] { ClickAt("Spectrum", 1, 1); });
  TestScreen().PushStep([&] {
    AfterSpectrum =
        FieldTexts({"HueEdit", "SatEdit", "LumEdit", "RedEdit", "GreenEdit", "BlueEdit"});
    // A drag to the bottom edge (and beyond) ends at no saturation.
    TControl* S = DialogControl("Spectrum");
    TestMouseDown(nullptr, S->ClientToScreen(Point(1, 1)));
    TestMouseMove(nullptr, S->ClientToScreen(Point(1, S->GetHeight() + 30)));
    TestMouseUp(nullptr, S->ClientToScreen(Point(1, S->GetHeight() + 30)));
  });
  TestScreen().PushStep([&] {
    AfterDrag = FieldTexts({"HueEdit", "SatEdit", "LumEdit"});
    ClickAt("Spectrum", 1, 1);
  });
  // The top of the bar is white.
  TestScreen().PushStep([&] { ClickAt("LuminosityBar", 5, 7); });
  TestScreen().PushStep([&] {
    AfterBar = FieldTexts({"LumEdit", "RedEdit", "GreenEdit", "BlueEdit"});
    TestKey(VK_DOWN);
  });
  TestScreen().PushStep([&] {
    AfterKey = FieldTexts({"LumEdit"});
    ClickControl(DialogControl("OK"));
  });
  ASSERT_TRUE(D->Execute());
  EXPECT_EQ(AfterSpectrum, "0 240 120 255 0 0");
  EXPECT_EQ(AfterDrag, "0 0 120");
  EXPECT_EQ(AfterBar, "240 255 255 255");
  EXPECT_EQ(AfterKey, "239");
  EXPECT_EQ(D->GetColor(), TColor(RGB(255, 253, 253)));
  D->Free();
}

TEST(ColorDialogTest, LooksLikeACurrentColorDialog) {
  TStepGuard Guard;
  TColorDialog* D = TColorDialog::Create(nullptr);
  D->SetColor(clNavy);
  D->SetOptions({cdFullOpen});
  TWinPicture Picture;
  TestScreen().PushStep([&] {
    Picture = TestScreen().CaptureClient(ActiveDialog()->GetHandle());
    SaveDialogPicture("look-dialog-color.png");
    TestKey(VK_ESCAPE);
  });
  D->Execute();
  ASSERT_FALSE(Picture.Empty());
  EXPECT_EQ(Picture.Pixel(2, 2), GetSysColor(COLOR_BTNFACE));
  D->Free();
}

}  // namespace
