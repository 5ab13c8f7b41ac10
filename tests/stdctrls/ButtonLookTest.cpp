// The look of the button family: a form with every control in its usual states, kept as a
// picture for people to look at (stdctrls/look-buttons.png under FW_TEST_ARTIFACTS), and the
// pixels that tell the states apart.

#include "ButtonTestSupport.h"

#include <gtest/gtest.h>

namespace buttons_test {
namespace {

// Pixels of a rectangle (client coordinates of APicture) darker than ALimit in every channel.
int DarkPixels(const TWinPicture& APicture, RECT ARect, int ALimit) {
  int N = 0;
  for (int Y = ARect.top; Y < ARect.bottom; ++Y)
    for (int X = ARect.left; X < ARect.right; ++X) {
      COLORREF C = APicture.Pixel(X, Y);
      if (C != CLR_INVALID && GetRValue(C) < ALimit && GetGValue(C) < ALimit &&
          GetBValue(C) < ALimit)
        ++N;
    }
  return N;
}

// A rectangle of a control in its form's client coordinates.
RECT InForm(TControl* AControl, RECT ARect) {
  TPoint P = AControl->ClientToParent(Point(0, 0), GetParentForm(AControl));
  OffsetRect(&ARect, P.x, P.y);
  return ARect;
}

// The colour at a point of a control (its client coordinates), in a picture of its form.
COLORREF At(const TWinPicture& APicture, TControl* AControl, int AX, int AY) {
  RECT R = InForm(AControl, RECT{AX, AY, AX + 1, AY + 1});
  return APicture.Pixel(R.left, R.top);
}

TBitmap* MakeGlyph() {
  TBitmap* G = TBitmap::Create(16, 16);
  TCanvas* C = G->GetCanvas();
  C->GetBrush()->SetColor(clFuchsia);
  C->FillRect(Rect(0, 0, 16, 16));
  C->GetBrush()->SetColor(static_cast<TColor>(RGB(30, 110, 200)));
  C->GetPen()->SetColor(static_cast<TColor>(RGB(20, 60, 130)));
  C->Rectangle(2, 3, 14, 13);
  C->GetBrush()->SetColor(clWhite);
  C->FillRect(Rect(4, 5, 12, 8));
  return G;
}

TEST_F(ButtonFormTest, EveryButtonControlLooksLikeADesktopProgram) {
  Form->SetBounds(100, 100, 560, 400);
  Form->SetCaption("Buttons");

  TButton* Normal = Add<TButton>("Normal", 12, 12);
  TButton* Default = Add<TButton>("Default", 95, 12);
  Default->SetDefault(true);
  TButton* Disabled = Add<TButton>("Disabled", 178, 12);
  Disabled->SetEnabled(false);
  TButton* Focus = Add<TButton>("Focused", 261, 12);
  TButton* Wrap = Add<TButton>("Wrap", 344, 8);
  Wrap->SetBounds(344, 8, 90, 34);
  Wrap->SetCaption("Two lines of caption");
  Wrap->SetWordWrap(true);

  TCheckBox* Unchecked = Add<TCheckBox>("Unchecked", 12, 52);
  TCheckBox* Checked = Add<TCheckBox>("Checked", 12, 72);
  Checked->SetChecked(true);
  TCheckBox* Grayed = Add<TCheckBox>("Grayed", 12, 92);
  Grayed->SetAllowGrayed(true);
  Grayed->SetState(cbGrayed);
  TCheckBox* Off = Add<TCheckBox>("Off", 12, 112);
  Off->SetCaption("&Disabled");
  Off->SetChecked(true);
  Off->SetEnabled(false);
  TCheckBox* LeftText = Add<TCheckBox>("LeftText", 12, 132);
  LeftText->SetCaption("Text left");
  LeftText->SetAlignment(taLeftJustify);

  TRadioButton* One = Add<TRadioButton>("One", 130, 52);
  One->SetCaption("&One");
  TRadioButton* Two = Add<TRadioButton>("Two", 130, 72);
  Two->SetCaption("Two");
  Two->SetChecked(true);
  TRadioButton* Three = Add<TRadioButton>("Three", 130, 92);
  Three->SetCaption("Disabled");
  Three->SetEnabled(false);

  TGroupBox* Group = Add<TGroupBox>("Group", 260, 52);
  Group->SetCaption("&Options");
  Group->SetBounds(260, 52, 170, 96);
  TCheckBox* Inner = Add<TCheckBox>("Inner", 12, 24, Group);
  Inner->SetCaption("Inside a group");
  Inner->SetWidth(140);
  Inner->SetChecked(true);
  TButton* InnerButton = Add<TButton>("InnerButton", 12, 56, Group);
  InnerButton->SetCaption("&Apply");

  TRadioGroup* Colours = Add<TRadioGroup>("Colours", 12, 160);
  Colours->SetCaption("Colour");
  Colours->SetBounds(12, 160, 230, 90);
  Colours->SetColumns(2);
  Colours->GetItems()->SetText("Red\nGreen\nBlue\nYellow\n");
  Colours->SetItemIndex(1);

  TBitmap* Glyph = MakeGlyph();
  TSpeedButton* Plain = Add<TSpeedButton>("Plain", 260, 164);
  Plain->SetCaption("B");
  TSpeedButton* G1 = Add<TSpeedButton>("G1", 284, 164);
  G1->SetGlyph(Glyph);
  G1->SetGroupIndex(1);
  G1->SetDown(true);
  TSpeedButton* G2 = Add<TSpeedButton>("G2", 308, 164);
  G2->SetGlyph(Glyph);
  G2->SetGroupIndex(1);
  TSpeedButton* FlatDown = Add<TSpeedButton>("FlatDown", 340, 164);
  FlatDown->SetFlat(true);
  FlatDown->SetGlyph(Glyph);
  FlatDown->SetGroupIndex(2);
  FlatDown->SetDown(true);
  TSpeedButton* FlatIdle = Add<TSpeedButton>("FlatIdle", 364, 164);
  FlatIdle->SetFlat(true);
  FlatIdle->SetGlyph(Glyph);
  TSpeedButton* SpeedOff = Add<TSpeedButton>("SpeedOff", 388, 164);
  SpeedOff->SetGlyph(Glyph);
  SpeedOff->SetEnabled(false);
  TSpeedButton* WithText = Add<TSpeedButton>("WithText", 260, 194);
  WithText->SetBounds(260, 194, 90, 26);
  WithText->SetGlyph(Glyph);
  WithText->SetCaption("&Open");
  TSpeedButton* Above = Add<TSpeedButton>("Above", 360, 194);
  Above->SetBounds(360, 194, 60, 44);
  Above->SetGlyph(Glyph);
  Above->SetCaption("Above");
  Above->SetLayout(blGlyphTop);
  Glyph->Free();

  TBitBtnKind Kinds[] = {bkOK,    bkCancel, bkHelp,  bkYes,    bkNo,
                         bkClose, bkAbort,  bkRetry, bkIgnore, bkAll};
  for (int I = 0; I < 10; ++I) {
    TBitBtn* B = Add<TBitBtn>("Kind" + std::to_string(I), 12 + (I % 5) * 84, 262 + (I / 5) * 32);
    B->SetKind(Kinds[I]);
    B->SetWidth(80);
  }
  // While no button has the focus the Default button is the active one; its border shows it.
  Unchecked->SetFocus();
  ControlPump();
  TWinPicture Before = TestScreen().CaptureClient(Form->GetHandle());
  EXPECT_TRUE(Default->GetActive());
  EXPECT_NE(At(Before, Default, 1, 12), At(Before, Normal, 1, 12));
  Focus->SetFocus();
  ControlPump();

  TWinPicture Picture = TestScreen().CaptureClient(Form->GetHandle());
  EXPECT_NE(TestScreen().SaveArtifact(TestScreen().Capture(Form->GetHandle()),
                                      "stdctrls/look-buttons.png"),
            "");

  // The focused button is the active one now: the Default button looks normal.
  EXPECT_FALSE(Default->GetActive());
  EXPECT_TRUE(Focus->GetActive());
  EXPECT_EQ(At(Picture, Default, 1, 12), At(Picture, Normal, 1, 12));
  EXPECT_NE(At(Picture, Focus, 1, 12), At(Picture, Normal, 1, 12));
  // A check mark darkens its box; an empty box has none; a disabled one is grey.
  RECT Box{2, 4, 11, 13};
  EXPECT_GT(DarkPixels(Picture, InForm(Checked, Box), 90), 4);
  EXPECT_EQ(DarkPixels(Picture, InForm(Unchecked, Box), 90), 0);
  EXPECT_EQ(DarkPixels(Picture, InForm(Off, Box), 90), 0);
  // The caption of a disabled button is grey, the normal one's dark.
  RECT Text{10, 6, 65, 19};
  EXPECT_GT(DarkPixels(Picture, InForm(Normal, Text), 80), 10);
  EXPECT_EQ(DarkPixels(Picture, InForm(Disabled, Text), 80), 0);
  // The caption of a left-aligned check box stands left of the box at its right end.
  EXPECT_GT(DarkPixels(Picture, InForm(LeftText, RECT{0, 2, 40, 15}), 80), 10);
  EXPECT_EQ(DarkPixels(Picture, InForm(LeftText, RECT{50, 2, 80, 15}), 80), 0);
  // The group's frame runs through the middle of the caption's line, right of the caption.
  Integer Mid = Group->GetCanvas()->TextHeight("0") / 2;
  EXPECT_NE(At(Picture, Group, 150, Mid), At(Picture, Group, 150, Mid + 4));
  // An idle flat speed button shows the form behind it; a down one does not.
  COLORREF Back = At(Picture, Plain, -2, 1);
  EXPECT_EQ(At(Picture, FlatIdle, 1, 1), Back);
  EXPECT_NE(At(Picture, FlatDown, 1, 1), Back);

  // Under the mouse a button lights up, and a flat speed button shows its frame.
  ControlMove(Normal, POINT{30, 12});
  TWinPicture Hot = TestScreen().CaptureClient(Form->GetHandle());
  EXPECT_NE(At(Hot, Normal, 6, 12), At(Picture, Normal, 6, 12));
  ControlMove(FlatIdle, POINT{1, 1});
  Hot = TestScreen().CaptureClient(Form->GetHandle());
  EXPECT_NE(At(Hot, FlatIdle, 1, 1), Back);
  EXPECT_EQ(At(Hot, Normal, 6, 12), At(Picture, Normal, 6, 12));
}

}  // namespace
}  // namespace buttons_test
