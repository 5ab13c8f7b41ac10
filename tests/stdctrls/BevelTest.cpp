// Bevels: published properties and defaults, and the pixels of every shape in both styles.
#include "PanelTestSupport.h"
#include "stdctrls/Bevel.h"

#include <gtest/gtest.h>

using namespace panels_test;

namespace {

// Puts a bevel on the fixture's form and checks it as a published class, as streamed text and as
// painted pixels. The drawing tests change the bevel first, then take a new picture with Shot and
// read it through PixelAt, at points counted from the bevel's own top left corner. Expected
// colours are system colours turned into RGB by Rgb, with the form's face colour standing for
// "nothing drawn here".
class BevelTest : public PanelsTest {};

TEST_F(BevelTest, PublishedPropertiesAndDefaults) {
  std::vector<String> Want = {"Left",    "Top",         "Width",          "Height",      "Cursor",
                              "Hint",    "HelpType",    "HelpKeyword",    "HelpContext", "Align",
                              "Anchors", "Constraints", "ParentShowHint", "Shape",       "ShowHint",
                              "Style",   "Visible",     "StyleElements"};
  EXPECT_EQ(PublishedFromLeft(TBevel::StaticClass()), Want);
  TBevel* B = Put<TBevel>("Bevel1", Bounds(8, 8, 50, 50));
  // Fresh is given no bounds, so its 50 by 50 is the class's own size; Bevel1 gets the same
  // numbers explicitly and could not show that.
  TBevel* Fresh = TBevel::Create(Form);
  EXPECT_EQ(Fresh->GetWidth(), 50);
  EXPECT_EQ(Fresh->GetHeight(), 50);
  EXPECT_EQ(Fresh->GetShape(), bsBox);
  EXPECT_EQ(Fresh->GetStyle(), bsLowered);
  EXPECT_FALSE(Fresh->GetControlStyle().Contains(csOpaque));
  // Shape and Style are still at their defaults and so are absent from the text, while the bounds
  // are written.
  EXPECT_EQ(ObjectBlock(ObjectText(Form), "  object Bevel1: TBevel"),
            "  object Bevel1: TBevel\n"
            "    Left = 8\n"
            "    Top = 8\n"
            "    Width = 50\n"
            "    Height = 50\n"
            "  end\n");
  B->SetShape(bsTopLine);
  B->SetStyle(bsRaised);
  String Block = ObjectBlock(ObjectText(Form), "  object Bevel1: TBevel");
  EXPECT_NE(Block.find("    Shape = bsTopLine\n    Style = bsRaised\n"), String::npos) << Block;
}

// A 40 x 30 bevel on the form's face: which pixels each shape darkens or lightens.
TEST_F(BevelTest, EveryShapeDrawsItsLinesInTheStylesColours) {
  TBevel* B = Put<TBevel>("Bevel1", Bounds(20, 20, 40, 30));
  struct TProbe {
    POINT At;
    TColor Lowered;  // raised swaps shadow and highlight
  };
  struct TCase {
    TBevelShape Shape;
    std::vector<TProbe> Probes;
  };
  const TColor S = clBtnShadow, H = clBtnHighlight, F = clBtnFace;
  // In a 40 by 30 bevel the last column is 39 and the last row 29, so the two-pixel bottom line
  // covers rows 28 and 29.
  const TCase Cases[] = {
      {bsBox,
       {{{0, 0}, S}, {{20, 0}, S}, {{0, 15}, S}, {{39, 29}, H}, {{39, 0}, H}, {{20, 15}, F}}},
      {bsFrame,
       {{{0, 0}, S}, {{1, 1}, H}, {{39, 29}, H}, {{38, 28}, S}, {{20, 1}, H}, {{20, 15}, F}}},
      {bsTopLine, {{{20, 0}, S}, {{20, 1}, H}, {{20, 2}, F}, {{20, 29}, F}}},
      {bsBottomLine, {{{20, 28}, S}, {{20, 29}, H}, {{20, 27}, F}, {{20, 0}, F}}},
      {bsLeftLine, {{{0, 15}, S}, {{1, 15}, H}, {{2, 15}, F}, {{39, 15}, F}}},
      {bsRightLine, {{{38, 15}, S}, {{39, 15}, H}, {{37, 15}, F}, {{0, 15}, F}}},
      {bsSpacer, {{{0, 0}, F}, {{39, 29}, F}, {{20, 15}, F}}},
  };
  for (const TCase& C : Cases)
    for (TBevelStyle St : {bsLowered, bsRaised}) {
      SCOPED_TRACE(::testing::Message() << "shape " << C.Shape << " style " << St);
      B->SetShape(C.Shape);
      B->SetStyle(St);
      TWinPicture Pic = Shot();
      for (const TProbe& Pr : C.Probes) {
        TColor Want = Pr.Lowered;
        // For a raised bsTopLine, row 0 turns from S to H and row 1 from H to S. Face pixels are
        // left out of the swap, which would otherwise turn them into S.
        if (St == bsRaised && Want != F) Want = Want == S ? H : S;
        EXPECT_EQ(PixelAt(Pic, B, Pr.At), Rgb(Want)) << "at " << Pr.At.x << "," << Pr.At.y;
      }
    }
}

// A spacer shows a dotted outline at design time only, so that it can be found and picked.
TEST_F(BevelTest, ASpacerIsOutlinedAtDesignTime) {
  TBevel* B = Put<TBevel>("Bevel1", Bounds(20, 20, 40, 30));
  B->SetShape(bsSpacer);
  // Counts the pixels of the top row that differ from the face colour, from 0 to 40.
  auto Inked = [&] {
    TWinPicture Pic = Shot();
    int N = 0;
    for (LONG X = 0; X < 40; ++X)
      if (PixelAt(Pic, B, Point(X, 0)) != Rgb(clBtnFace)) ++N;
    return N;
  };
  EXPECT_EQ(Inked(), 0);
  Design(false);
  // No bevel property changes between the two counts, so the repaint is requested here.
  B->Invalidate();
  EXPECT_GT(Inked(), 10);
}

}  // namespace
