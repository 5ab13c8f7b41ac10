// Style services: element details, themed drawing against the pixels that matter, the colours of
// the system style and of an installed custom style, and the frames the window system draws
// through the themed painter. Pictures of the elements and of a framed window are kept as
// artifacts for people to look at.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "graphics/Themes.h"
#include "support/WinTest.h"

#include <cstdlib>

namespace {

// Checks that style services map elements to part and state numbers, draw them with the expected
// contrasts, and answer colour queries with or without a custom style. Style calls go through S(),
// which asks for the current services each time, so a style installed in mid-test is seen by the
// very next call. The pixel tests paint single elements on a known background with DrawOne and
// compare brightness through Darkest and Luma, while PaintSheet gathers many elements on one
// canvas for a picture file. The installed style and the enabled flag outlive a test, so the test
// that changes them puts them back. The last test creates real windows and samples a captured
// picture of them.
TCustomStyleServices* S() { return StyleServices(); }

// Weighs red, green and blue by 30, 59 and 11 per cent, so the result runs from 0 for black to 255
// for white; RGB(0x20, 0x20, 0x20) gives 32. The channels are read straight from the value, so a
// system colour such as clBtnFace has to go through ColorToRGB first.
int Luma(TColor C) {
  const COLORREF V = static_cast<COLORREF>(C);
  return (GetRValue(V) * 30 + GetGValue(V) * 59 + GetBValue(V) * 11) / 100;
}

// The darkest pixel of a rectangle of a bitmap.
int Darkest(TBitmap* B, const TRect& R) {
  // Starts at the brightest possible value, so an empty rectangle yields 255 and would pass any
  // "is light" check. Right and bottom are exclusive, and a single dark pixel is enough to decide
  // the result.
  int Min = 255;
  for (int Y = R.top; Y < R.bottom; ++Y)
    for (int X = R.left; X < R.right; ++X) Min = std::min(Min, Luma(B->GetPixel(X, Y)));
  return Min;
}

// A bitmap in the button-face colour with one element drawn at ARect.
template <class E>
TBitmap* DrawOne(E AElement, const TRect& ARect, int AWidth = 40, int AHeight = 30) {
  // The caller owns the returned bitmap and must Free it. A failed DrawElement is recorded as a
  // test failure, but the bitmap still comes back, so callers need no null check for that case.
  TBitmap* B = TBitmap::Create(AWidth, AHeight);
  B->GetCanvas()->GetBrush()->SetColor(clBtnFace);
  // The whole bitmap gets the face colour first, so a pixel that still equals
  // ColorToRGB(clBtnFace) afterwards shows that the element left it alone.
  B->GetCanvas()->FillRect(Rect(0, 0, AWidth, AHeight));
  EXPECT_TRUE(
      S()->DrawElement(B->GetCanvas()->GetHandle(), S()->GetElementDetails(AElement), ARect));
  return B;
}

// A sheet of every kind of element in its states, as a person would want to compare them.
void PaintSheet(TCanvas* C, int AWidth, int AHeight) {
  HDC DC = C->GetHandle();
  C->GetBrush()->SetColor(clBtnFace);
  C->FillRect(Rect(0, 0, AWidth, AHeight));
  C->GetFont()->SetName("Segoe UI");
  C->GetFont()->SetColor(clWindowText);
  // With a clear brush the labels are written without a filled box behind them, so they do not
  // cover the elements they stand on.
  C->GetBrush()->SetStyle(bsClear);
  // The themed texts use the context's font: select the canvas's before the first of them.
  C->RequiredState({csFontValid});
  auto Label = [&](int X, int Y, const char* Text) { C->TextOut(X, Y, Text); };

  const TThemedButton Buttons[] = {tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed,
                                   tbPushButtonDisabled, tbPushButtonDefaulted};
  const char* ButtonNames[] = {"Normal", "Hot", "Pressed", "Disabled", "Default"};
  for (int I = 0; I < 5; ++I) {
    // Buttons are 75 wide at a step of 84, leaving gaps of 9. The fifth spans 346 to 421 and so
    // ends before the focused button at 430.
    TRect R = Bounds(10 + I * 84, 10, 75, 25);
    S()->DrawElement(DC, S()->GetElementDetails(Buttons[I]), R);
    S()->DrawText(DC, S()->GetElementDetails(Buttons[I]), ButtonNames[I], R,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  TRect Focused = Bounds(430, 10, 75, 25);
  S()->DrawElement(DC, S()->GetElementDetails(tbPushButtonNormal), Focused);
  S()->DrawText(DC, S()->GetElementDetails(tbPushButtonNormal), "Focused", Focused,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  TRect FocusFrame = Focused;
  // Pulls the focus rectangle three pixels inside the button: 430..505 by 10..35 becomes 433..502
  // by 13..32.
  InflateRect(&FocusFrame, -3, -3);
  S()->DrawFocusRect(DC, FocusFrame);

  const TThemedButton Checks[] = {tbCheckBoxUncheckedNormal, tbCheckBoxCheckedNormal,
                                  tbCheckBoxMixedNormal,     tbCheckBoxCheckedHot,
                                  tbCheckBoxCheckedPressed,  tbCheckBoxCheckedDisabled};
  const TThemedButton Radios[] = {tbRadioButtonUncheckedNormal, tbRadioButtonCheckedNormal,
                                  tbRadioButtonUncheckedHot,    tbRadioButtonCheckedHot,
                                  tbRadioButtonCheckedPressed,  tbRadioButtonCheckedDisabled};
  // Checks and Radios must both keep six entries, as one index walks the two rows. The last column
  // starts at 360, clear of the captions at 430.
  for (int I = 0; I < 6; ++I) {
    S()->DrawElement(DC, S()->GetElementDetails(Checks[I]), Bounds(10 + I * 70, 50, 13, 13));
    S()->DrawElement(DC, S()->GetElementDetails(Radios[I]), Bounds(10 + I * 70, 75, 13, 13));
  }
  Label(430, 49, "Check boxes");
  Label(430, 74, "Radio buttons");

  // A combo box: an edit frame with its drop-down button, in four states.
  const TThemedComboBox Drops[] = {tcDropDownButtonNormal, tcDropDownButtonHot,
                                   tcDropDownButtonPressed, tcDropDownButtonDisabled};
  for (int I = 0; I < 4; ++I) {
    TRect Box = Bounds(10 + I * 125, 100, 115, 23);
    // Index 3 is the disabled box; it has to match the position of tcDropDownButtonDisabled in
    // Drops so that frame, text and button agree.
    S()->DrawElement(DC, S()->GetElementDetails(I == 3 ? teEditTextDisabled : teEditTextNormal),
                     Box);
    Label(Box.left + 5, Box.top + 4, I == 3 ? "Disabled" : "Combo box");
    // The button goes on after the edit frame and stays one pixel inside it, so the frame remains
    // visible around it. For the first box, 10..125 by 100..123, the button takes 107..124 by
    // 101..122.
    S()->DrawElement(DC, S()->GetElementDetails(Drops[I]),
                     Rect(Box.right - 18, Box.top + 1, Box.right - 1, Box.bottom - 1));
  }

  // Scroll bars: a horizontal one with a hot thumb, a vertical one with a pressed arrow.
  const int HY = 140;
  // The pieces share their edges so that the bar has no gaps: arrow 10..27, track 27..80, thumb
  // 80..150, track 150..233, arrow 233..250, then the size box to 267. Moving one edge means
  // moving its neighbour too.
  S()->DrawElement(DC, S()->GetElementDetails(tsArrowBtnLeftNormal), Bounds(10, HY, 17, 17));
  S()->DrawElement(DC, S()->GetElementDetails(tsLowerTrackHorzNormal), Rect(27, HY, 80, HY + 17));
  S()->DrawElement(DC, S()->GetElementDetails(tsThumbBtnHorzHot), Rect(80, HY, 150, HY + 17));
  S()->DrawElement(DC, S()->GetElementDetails(tsUpperTrackHorzNormal), Rect(150, HY, 233, HY + 17));
  S()->DrawElement(DC, S()->GetElementDetails(tsArrowBtnRightHot), Bounds(233, HY, 17, 17));
  S()->DrawElement(DC, S()->GetElementDetails(tsSizeBoxRightAlign), Bounds(250, HY, 17, 17));
  const int VX = 490;
  // The vertical bar is joined the same way, with edges at 140, 157, 170, 220, 263 and 280.
  S()->DrawElement(DC, S()->GetElementDetails(tsArrowBtnUpPressed), Bounds(VX, 140, 17, 17));
  S()->DrawElement(DC, S()->GetElementDetails(tsLowerTrackVertNormal), Rect(VX, 157, VX + 17, 170));
  S()->DrawElement(DC, S()->GetElementDetails(tsThumbBtnVertNormal), Rect(VX, 170, VX + 17, 220));
  S()->DrawElement(DC, S()->GetElementDetails(tsUpperTrackVertPressed),
                   Rect(VX, 220, VX + 17, 263));
  S()->DrawElement(DC, S()->GetElementDetails(tsArrowBtnDownDisabled), Bounds(VX, 263, 17, 17));

  // Tabs over their pane: the selected one stands two pixels taller.
  S()->DrawElement(DC, S()->GetElementDetails(ttPane), Rect(10, 192, 470, 280));
  const TThemedTab Tabs[] = {ttTabItemNormal, ttTabItemSelected, ttTabItemHot, ttTabItemDisabled};
  const char* TabNames[] = {"General", "Selected", "Hot", "Disabled"};
  int X = 12;
  for (int I = 0; I < 4; ++I) {
    const bool Sel = Tabs[I] == ttTabItemSelected;
    // The selected tab also grows two pixels to each side, which closes the gaps left by the step
    // of 72: the first tab is 12..82, the selected one 82..156, the third 156..226. All end at
    // 194, two pixels below the pane's top at 192, so the pane must be drawn before them.
    TRect R = Rect(X - (Sel ? 2 : 0), Sel ? 170 : 172, X + 70 + (Sel ? 2 : 0), 194);
    S()->DrawElement(DC, S()->GetElementDetails(Tabs[I]), R);
    TRect T = R;
    S()->DrawText(DC, S()->GetElementDetails(Tabs[I]), TabNames[I], T,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    X += 72;
  }
  // Inside the pane: a header, tree glyphs and tool-bar buttons.
  const TThemedHeader Headers[] = {thHeaderItemNormal, thHeaderItemHot, thHeaderItemPressed};
  for (int I = 0; I < 3; ++I) {
    TRect R = Bounds(20 + I * 100, 205, 100, 22);
    S()->DrawElement(DC, S()->GetElementDetails(Headers[I]), R);
    TRect T = R;
    // Only the text is indented; the header item itself was drawn over the full width of R.
    T.left += 6;
    S()->DrawText(DC, S()->GetElementDetails(Headers[I]),
                  I == 0   ? "Name"
                  : I == 1 ? "Hot"
                           : "Pressed",
                  T, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  const TThemedTreeview Glyphs[] = {ttGlyphClosed, ttGlyphOpened, ttHotGlyphClosed,
                                    ttHotGlyphOpened};
  for (int I = 0; I < 4; ++I)
    S()->DrawElement(DC, S()->GetElementDetails(Glyphs[I]), Bounds(24 + I * 20, 240, 9, 9));
  Label(110, 236, "Tree glyphs");
  const TThemedToolBar Tools[] = {ttbButtonNormal, ttbButtonHot, ttbButtonPressed,
                                  ttbButtonChecked};
  for (int I = 0; I < 4; ++I) {
    TRect R = Bounds(200 + I * 30, 232, 26, 26);
    S()->DrawElement(DC, S()->GetElementDetails(Tools[I]), R);
    // The square standing in for an icon needs a solid brush, and the clear style is restored
    // afterwards so that the label following the loop gets no background. An inset of 8 in a
    // 26-pixel button leaves a 10 by 10 square.
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(I == 3 ? clNavy : clTeal);
    C->FillRect(Rect(R.left + 8, R.top + 8, R.right - 8, R.bottom - 8));
    C->GetBrush()->SetStyle(bsClear);
  }
  Label(330, 236, "Tool bar");
}

}  // namespace

// Compares the element, part and state produced by GetElementDetails with literal numbers, then
// checks the initial state of the services, a size query and the refusal to draw a root element.
TEST(Themes, ElementDetailsCarryTheDesktopsPartAndStateNumbers) {
  struct TCase {
    TThemedElementDetails Got;
    TThemedElement Element;
    int Part, State;
  };
  // Each row pairs a lookup with the numbers expected from it. Check box states run in groups of
  // four, unchecked, checked, mixed, so CheckedNormal is 5 and MixedDisabled is 12. The root row
  // expects part 0 and state 0, meaning the class without any part.
  const TCase Cases[] = {
      {S()->GetElementDetails(tbPushButtonNormal), teButton, 1, 1},
      {S()->GetElementDetails(tbPushButtonDefaulted), teButton, 1, 5},
      {S()->GetElementDetails(tbRadioButtonCheckedHot), teButton, 2, 6},
      {S()->GetElementDetails(tbCheckBoxCheckedNormal), teButton, 3, 5},
      {S()->GetElementDetails(tbCheckBoxMixedDisabled), teButton, 3, 12},
      {S()->GetElementDetails(tcDropDownButtonHot), teComboBox, 1, 2},
      {S()->GetElementDetails(tsArrowBtnDownPressed), teScrollBar, 1, 7},
      {S()->GetElementDetails(tsThumbBtnVertHot), teScrollBar, 3, 2},
      {S()->GetElementDetails(tsSizeBoxLeftAlign), teScrollBar, 10, 2},
      {S()->GetElementDetails(ttTabItemSelected), teTab, 1, 3},
      {S()->GetElementDetails(ttPane), teTab, 9, 1},
      {S()->GetElementDetails(thHeaderItemPressed), teHeader, 1, 3},
      {S()->GetElementDetails(ttGlyphOpened), teTreeview, 2, 2},
      {S()->GetElementDetails(ttbButtonChecked), teToolBar, 1, 5},
      {S()->GetElementDetails(twCloseButtonHot), teWindow, 18, 2},
      {S()->GetElementDetails(teEditTextFocused), teEdit, 1, 5},
      {S()->GetElementDetails(tbButtonRoot), teButton, 0, 0},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(C.Got.Element, C.Element);
    EXPECT_EQ(C.Got.Part, C.Part);
    EXPECT_EQ(C.Got.State, C.State);
  }
  EXPECT_TRUE(S()->Enabled());
  EXPECT_TRUE(S()->IsSystemStyle());
  // Both functions must hand out the same object, so a change made through one is visible through
  // the other.
  EXPECT_EQ(ThemeServices(), StyleServices());
  TSize Size;
  // The size is asked for without a device context, so the query must not depend on one. The 9 by
  // 9 result is also the size at which the tree glyphs are drawn in these tests.
  EXPECT_TRUE(S()->GetElementSize(nullptr, S()->GetElementDetails(ttGlyphClosed), esActual, Size));
  EXPECT_EQ(Size, (TSize{9, 9}));
  TBitmap* B = TBitmap::Create(4, 4);
  // A root element names no drawable part, so the call has to report false. DrawOne relies on this
  // return value to notice an element that was not drawn.
  EXPECT_FALSE(S()->DrawElement(B->GetCanvas()->GetHandle(), S()->GetElementDetails(tbButtonRoot),
                                Rect(0, 0, 4, 4)));
  B->Free();
}

TEST(Themes, CheckBoxesRadioButtonsAndButtonsShowTheirStates) {
  const TRect Box = Bounds(10, 10, 13, 13);
  // Covers 13..20 in both directions, three pixels inside the box at 10..23, so the dark frame
  // cannot be mistaken for a mark.
  const TRect Middle = Bounds(13, 13, 7, 7);
  TBitmap* Unchecked = DrawOne(tbCheckBoxUncheckedNormal, Box);
  TBitmap* Checked = DrawOne(tbCheckBoxCheckedNormal, Box);
  TBitmap* Disabled = DrawOne(tbCheckBoxCheckedDisabled, Box);
  // A checked box has dark pixels (its mark) in the middle; an unchecked one is light there.
  EXPECT_LT(Darkest(Checked, Middle), 100);
  EXPECT_GT(Darkest(Unchecked, Middle), 200);
  EXPECT_GT(Darkest(Disabled, Middle), Darkest(Checked, Middle));
  // The box has a frame darker than the face around it, and leaves the outside alone.
  EXPECT_LT(Darkest(Unchecked, Box), Luma(ColorToRGB(clBtnFace)) - 40);
  // The two points lie on opposite sides of the box, one above and left of it, the other below and
  // right, so painting beyond either corner region would show.
  EXPECT_EQ(Unchecked->GetPixel(5, 5), ColorToRGB(clBtnFace));
  EXPECT_EQ(Unchecked->GetPixel(30, 20), ColorToRGB(clBtnFace));

  TBitmap* RadioOff = DrawOne(tbRadioButtonUncheckedNormal, Box);
  TBitmap* RadioOn = DrawOne(tbRadioButtonCheckedNormal, Box);
  // Looks only at the 3 by 3 pixels around the centre at (16, 16), where the dot sits. The margin
  // of 60 asks for a clear contrast, not just a slightly different shade.
  EXPECT_LT(Darkest(RadioOn, Bounds(15, 15, 3, 3)), Darkest(RadioOff, Bounds(15, 15, 3, 3)) - 60);

  // Push buttons: pressed is darker than normal in the middle; disabled and hot differ from normal.
  const TRect Button = Rect(2, 2, 38, 28);
  TBitmap* Normal = DrawOne(tbPushButtonNormal, Button);
  TBitmap* Pressed = DrawOne(tbPushButtonPressed, Button);
  TBitmap* Hot = DrawOne(tbPushButtonHot, Button);
  TBitmap* Off = DrawOne(tbPushButtonDisabled, Button);
  TBitmap* Default = DrawOne(tbPushButtonDefaulted, Button);
  // (20, 15) is the exact centre of the button rectangle, 2..38 by 2..28, well away from its
  // border.
  EXPECT_LT(Luma(Pressed->GetPixel(20, 15)), Luma(Normal->GetPixel(20, 15)));
  // Stops at the first pixel that differs. The loops use the size of A, so B must be at least as
  // large; here both come from DrawOne with its default 40 by 30.
  auto Differs = [](TBitmap* A, TBitmap* B) {
    for (int Y = 0; Y < A->GetHeight(); ++Y)
      for (int X = 0; X < A->GetWidth(); ++X)
        if (A->GetPixel(X, Y) != B->GetPixel(X, Y)) return true;
    return false;
  };
  EXPECT_TRUE(Differs(Normal, Hot));
  EXPECT_TRUE(Differs(Normal, Off));
  EXPECT_TRUE(Differs(Normal, Default));
  // A bitmap added to this test must be added to this list as well, or it leaks. The checks above
  // use EXPECT, which carries on after a failure, so the loop is still reached.
  for (TBitmap* B :
       {Unchecked, Checked, Disabled, RadioOff, RadioOn, Normal, Pressed, Hot, Off, Default})
    B->Free();
}

TEST(Themes, ComboButtonsScrollBarsTabsGlyphsAndToolButtons) {
  // The drop-down arrow is dark in the middle of the button, grey when disabled.
  const TRect Drop = Bounds(10, 5, 17, 21);
  TBitmap* Down = DrawOne(tcDropDownButtonNormal, Drop);
  TBitmap* DownOff = DrawOne(tcDropDownButtonDisabled, Drop);
  TBitmap* DownHot = DrawOne(tcDropDownButtonHot, Drop);
  // The probe covers 14..23 by 12..18, around the middle of the button at 10..27 by 5..26, and
  // keeps clear of its edges so that only the arrow can supply the dark pixels.
  EXPECT_LT(Darkest(Down, Bounds(14, 12, 9, 6)), 100);
  EXPECT_GT(Darkest(DownOff, Bounds(14, 12, 9, 6)), 150);
  EXPECT_NE(DownHot->GetPixel(11, 6), Down->GetPixel(11, 6));  // the hot button has a face

  // Scroll thumbs darken from normal over hot to pressed.
  const TRect Thumb = Rect(5, 5, 22, 25);
  TBitmap* ThumbN = DrawOne(tsThumbBtnVertNormal, Thumb);
  TBitmap* ThumbH = DrawOne(tsThumbBtnVertHot, Thumb);
  TBitmap* ThumbP = DrawOne(tsThumbBtnVertPressed, Thumb);
  // Two strict comparisons on the centre pixel fix the order of all three states without tying the
  // test to exact colours.
  EXPECT_GT(Luma(ThumbN->GetPixel(13, 15)), Luma(ThumbH->GetPixel(13, 15)));
  EXPECT_GT(Luma(ThumbH->GetPixel(13, 15)), Luma(ThumbP->GetPixel(13, 15)));
  TBitmap* Arrow = DrawOne(tsArrowBtnUpNormal, Bounds(5, 5, 17, 17));
  EXPECT_LT(Darkest(Arrow, Bounds(10, 10, 7, 7)), 120);

  // A selected tab covers its whole rectangle; a normal one leaves its top rows to the background.
  const TRect Tab = Rect(5, 5, 35, 25);
  TBitmap* TabN = DrawOne(ttTabItemNormal, Tab);
  TBitmap* TabS = DrawOne(ttTabItemSelected, Tab);
  // Row 5 is the top row of the tab rectangle, so this one pixel tells the two tab heights apart.
  EXPECT_EQ(TabN->GetPixel(20, 5), ColorToRGB(clBtnFace));
  EXPECT_NE(TabS->GetPixel(20, 5), ColorToRGB(clBtnFace));

  // Tree glyphs: closed and opened differ, both dark enough to see.
  TBitmap* Closed = DrawOne(ttGlyphClosed, Bounds(10, 10, 9, 9));
  TBitmap* Opened = DrawOne(ttGlyphOpened, Bounds(10, 10, 9, 9));
  EXPECT_LT(Darkest(Closed, Bounds(10, 10, 9, 9)), 170);
  EXPECT_LT(Darkest(Opened, Bounds(10, 10, 9, 9)), 170);
  int Different = 0;
  // Each comparison adds 0 or 1, giving the number of differing pixels among the 81 of the glyph.
  // At least five must differ, so one stray pixel does not pass for another glyph.
  for (int Y = 10; Y < 19; ++Y)
    for (int X = 10; X < 19; ++X) Different += Closed->GetPixel(X, Y) != Opened->GetPixel(X, Y);
  EXPECT_GT(Different, 4);

  // A tool-bar button draws nothing until it is hot, pressed or checked.
  const TRect Tool = Rect(5, 5, 31, 27);
  TBitmap* ToolN = DrawOne(ttbButtonNormal, Tool);
  TBitmap* ToolH = DrawOne(ttbButtonHot, Tool);
  EXPECT_EQ(ToolN->GetPixel(18, 16), ColorToRGB(clBtnFace));
  EXPECT_NE(ToolH->GetPixel(18, 16), ColorToRGB(clBtnFace));

  // The clip rectangle keeps the drawing inside it.
  TBitmap* Clipped = TBitmap::Create(40, 30);
  // Red is used in place of the face colour so that untouched pixels are easy to recognise. The
  // element is asked to fill all 40 columns while the clip ends at 20, so column 10 must change
  // and column 30 must stay red.
  Clipped->GetCanvas()->GetBrush()->SetColor(clRed);
  Clipped->GetCanvas()->FillRect(Rect(0, 0, 40, 30));
  const TRect Clip = Rect(0, 0, 20, 30);
  S()->DrawElement(Clipped->GetCanvas()->GetHandle(), S()->GetElementDetails(tsThumbBtnHorzPressed),
                   Rect(0, 0, 40, 30), &Clip);
  EXPECT_NE(Clipped->GetPixel(10, 15), clRed);
  EXPECT_EQ(Clipped->GetPixel(30, 15), clRed);

  for (TBitmap* B : {Down, DownOff, DownHot, ThumbN, ThumbH, ThumbP, Arrow, TabN, TabS, Closed,
                     Opened, ToolN, ToolH, Clipped})
    B->Free();
}

TEST(Themes, TheSheetOfElementsLooksLikeADesktopProgram) {
  // The size has to hold everything PaintSheet places at fixed coordinates: the vertical scroll
  // bar reaches x = 507, and the pane and that bar reach y = 280.
  TBitmap* Sheet = TBitmap::Create(520, 290);
  PaintSheet(Sheet->GetCanvas(), 520, 290);
  TPngImage* Png = TPngImage::Create();
  Png->Assign(Sheet);
  const String File = ArtifactDir() + "/themed-elements.png";
  Png->SaveToFile(File);
  // Only the existence of the file is checked; whether the elements look right is left to whoever
  // opens the picture.
  EXPECT_TRUE(FileExists(File));
  Png->Free();
  Sheet->Free();
}

TEST(Themes, SystemStyleColoursAndACustomStyleHook) {
  EXPECT_EQ(S()->GetStyleColor(scWindow), ColorToRGB(clWindow));
  EXPECT_EQ(S()->GetStyleColor(scGrid), ColorToRGB(clWindow));
  EXPECT_EQ(S()->GetStyleColor(scPanel), ColorToRGB(clBtnFace));
  EXPECT_EQ(S()->GetStyleFontColor(sfWindowTextNormal), ColorToRGB(clWindowText));
  EXPECT_EQ(S()->GetStyleFontColor(sfComboBoxItemDisabled), ColorToRGB(clGrayText));
  EXPECT_EQ(S()->GetStyleFontColor(sfGridItemSelected), ColorToRGB(clHighlightText));
  // GetSystemColor hands the symbolic constant back unchanged under the system style, whereas
  // GetStyleColor above answers with the resolved RGB value.
  EXPECT_EQ(S()->GetSystemColor(clBtnFace), clBtnFace);
  EXPECT_EQ(S()->Name(), "Windows");

  // A dark skin answering a few colours; the rest stays with the system style.
  struct TDarkStyle : TCustomStyle {
    String Name() const override { return "Carbon"; }
    TColor GetStyleColor(TStyleColor AColor) override {
      return AColor == scWindow || AColor == scGrid ? TColor(RGB(0x20, 0x20, 0x20)) : clNone;
    }
    TColor GetStyleFontColor(TStyleFont AFont) override {
      return AFont == sfGridItemNormal ? clWhite : clNone;
    }
    TColor GetSystemColor(TColor AColor) override {
      return AColor == clBtnFace ? TColor(RGB(0x30, 0x30, 0x30)) : clNone;
    }
    bool GetElementColor(const TThemedElementDetails& D, TElementColor E, TColor& C) override {
      // C is left untouched when the answer is false, so a caller must look at the result before
      // using the colour.
      if (D.Element != teGrid || E != ecBorderColor) return false;
      C = clGray;
      return true;
    }
  } Dark;
  // The services are given the address of a local object, so the style must be removed again
  // before this test returns.
  SetCustomStyle(&Dark);
  EXPECT_FALSE(S()->IsSystemStyle());
  EXPECT_EQ(S()->Name(), "Carbon");
  EXPECT_EQ(S()->GetStyleColor(scGrid), TColor(RGB(0x20, 0x20, 0x20)));
  // Dark returns clNone for scPanel, so this is the fallback at work: the system style's colour
  // comes back, not clNone.
  EXPECT_EQ(S()->GetStyleColor(scPanel), ColorToRGB(clBtnFace));
  EXPECT_EQ(S()->GetStyleFontColor(sfGridItemNormal), clWhite);
  EXPECT_EQ(S()->GetStyleFontColor(sfWindowTextNormal), ColorToRGB(clWindowText));
  EXPECT_EQ(S()->GetSystemColor(clBtnFace), TColor(RGB(0x30, 0x30, 0x30)));
  EXPECT_EQ(S()->GetSystemColor(clWindow), clWindow);
  // Starts at clNone so that finding clGray afterwards proves the custom style's answer was passed
  // through.
  TColor Border = clNone;
  EXPECT_TRUE(S()->GetElementColor(S()->GetElementDetails(tgCellNormal), ecBorderColor, Border));
  EXPECT_EQ(Border, clGray);
  // Passing null brings the system style back. It also ends the use of Dark before its lifetime
  // does; leaving this out would leave later tests with a dangling style.
  SetCustomStyle(nullptr);
  EXPECT_TRUE(S()->IsSystemStyle());

  // Themes can be switched off for the classic look.
  S()->SetEnabled(false);
  EXPECT_FALSE(S()->Enabled());
  // The flag is shared by the whole process, so it is switched on again for the tests that run
  // later.
  S()->SetEnabled(true);
}

namespace {

// Handles nothing itself, so the caption, borders and scroll bars in the picture come entirely
// from the default window procedure.
LRESULT FrameTestProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
}

}  // namespace

TEST(Themes, WindowFramesAndScrollBarsAreDrawnThroughTheThemedPainter) {
  WNDCLASS WC;
  WC.lpfnWndProc = &FrameTestProc;
  WC.lpszClassName = "GtFrameTest";
  WC.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  ASSERT_NE(RegisterClass(&WC), 0);
  // A popup without a border or caption has its client area start at its window corner, so client
  // coordinates of Top can be used directly as pixel positions in the captured picture.
  HWND Top = CreateWindowEx(0, "GtFrameTest", "", WS_POPUP | WS_VISIBLE, 100, 100, 420, 300,
                            nullptr, nullptr, nullptr, nullptr);
  HWND Child = CreateWindowEx(WS_EX_CLIENTEDGE, "GtFrameTest", "Form1 - a form inside a window",
                              WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                  WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VSCROLL | WS_HSCROLL,
                              20, 20, 380, 260, Top, nullptr, nullptr, nullptr);
  ASSERT_NE(Child, nullptr);
  SCROLLINFO SI;
  SI.fMask = SIF_ALL;
  SI.nMin = 0;
  // The range 0..99 with a page of 30 at position 20 puts the thumb over units 20 to 49 of 100.
  // The lower half of the vertical track therefore stays free for the colour check further down.
  SI.nMax = 99;
  SI.nPage = 30;
  SI.nPos = 20;
  SetScrollInfo(Child, SB_VERT, &SI, TRUE);
  SetScrollInfo(Child, SB_HORZ, &SI, TRUE);
  TestSettle();
  const TWinPicture Picture = TestScreen().Capture(Top);
  ASSERT_FALSE(Picture.Empty());
  ArtifactDir();  // makes the graphics folder of the artifacts
  EXPECT_NE(TestScreen().SaveArtifact(Picture, "graphics/themed-frame.png"), "");

  // The caption is white, as a current desktop draws it, and the close glyph is dark on it.
  RECT Window;
  GetWindowRect(Child, &Window);
  POINT Origin{Window.left, Window.top};
  ScreenToClient(Top, &Origin);
  // Four pixels plus half the caption height below the window's top edge puts the sample inside
  // the caption band, whatever caption height the system metrics report.
  const int CaptionY = Origin.y + 4 + GetSystemMetrics(SM_CYCAPTION) / 2;
  EXPECT_EQ(Picture.Pixel(Origin.x + 120, CaptionY), RGB(255, 255, 255));
  // The vertical scroll bar's track has the flat track colour.
  RECT Client;
  GetClientRect(Child, &Client);
  // The client rectangle excludes the scroll bars, so eight pixels beyond its right edge is inside
  // the vertical bar. Thirty pixels up from the bottom keeps clear of the arrow button and below
  // the thumb. The point then goes through screen coordinates to become a position in Top's
  // picture.
  POINT BarAt{Client.right + 8, Client.bottom - 30};
  ClientToScreen(Child, &BarAt);
  ScreenToClient(Top, &BarAt);
  EXPECT_EQ(Picture.Pixel(BarAt.x, BarAt.y), RGB(0xF0, 0xF0, 0xF0));

  // Destroying Top destroys its child too. This has to come first, because a window class cannot
  // be unregistered while windows of it still exist.
  DestroyWindow(Top);
  UnregisterClass("GtFrameTest", nullptr);
}
