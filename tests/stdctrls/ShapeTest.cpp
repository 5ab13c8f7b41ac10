// Shapes: published properties and defaults, the pixels of every shape kind, wide pens, and the
// repaint that any change of the pen or the brush brings.
#include "PanelTestSupport.h"
#include "stdctrls/Shape.h"

#include <gtest/gtest.h>

using namespace panels_test;

namespace {

// Checks a shape mostly by its pixels: a test changes the kind, pen or brush, takes a picture with
// Shot and compares single points with the expected colour. The fixture's one 60 x 40 shape serves
// every test, and the points count from its own top left corner. Where the form's face colour is
// expected, the shape must have left that pixel unpainted.
class ShapeTest : public PanelsTest {
 protected:
  TShape* S = nullptr;
  void SetUp() override {
    PanelsTest::SetUp();
    S = Put<TShape>("Shape1", Bounds(20, 20, 60, 40));
  }
};

TEST_F(ShapeTest, PublishedPropertiesAndDefaults) {
  std::vector<String> Want = {
      "Left",        "Top",         "Width",       "Height",      "Cursor",        "Hint",
      "HelpType",    "HelpKeyword", "HelpContext", "Align",       "Anchors",       "Brush",
      "DragCursor",  "DragKind",    "DragMode",    "Enabled",     "Constraints",   "ParentShowHint",
      "Pen",         "Shape",       "ShowHint",    "Visible",     "StyleElements", "OnContextPopup",
      "OnDragDrop",  "OnDragOver",  "OnEndDrag",   "OnMouseDown", "OnMouseEnter",  "OnMouseLeave",
      "OnMouseMove", "OnMouseUp",   "OnStartDrag"};
  EXPECT_EQ(PublishedFromLeft(TShape::StaticClass()), Want);
  TShape* Fresh = TShape::Create(Form);
  EXPECT_EQ(Fresh->GetWidth(), 65);
  EXPECT_EQ(Fresh->GetHeight(), 65);
  EXPECT_EQ(Fresh->GetShape(), stRectangle);
  EXPECT_EQ(Fresh->GetPen()->GetColor(), clBlack);
  EXPECT_EQ(Fresh->GetPen()->GetWidth(), 1);
  EXPECT_EQ(Fresh->GetBrush()->GetColor(), clWhite);
  EXPECT_EQ(Fresh->GetBrush()->GetStyle(), bsSolid);
  // Pen, Brush and Shape still have their default values here, so none of them is written.
  EXPECT_EQ(ObjectBlock(ObjectText(Form), "  object Shape1: TShape"),
            "  object Shape1: TShape\n"
            "    Left = 20\n"
            "    Top = 20\n"
            "    Width = 60\n"
            "    Height = 40\n"
            "  end\n");
  S->SetShape(stRoundSquare);
  S->GetPen()->SetColor(clRed);
  S->GetBrush()->SetColor(clYellow);
  String Block = ObjectBlock(ObjectText(Form), "  object Shape1: TShape");
  EXPECT_NE(Block.find("    Brush.Color = clYellow\n"), String::npos) << Block;
  // Both lines are searched as one string, so Shape has to come straight after the pen's colour.
  EXPECT_NE(Block.find("    Pen.Color = clRed\n    Shape = stRoundSquare\n"), String::npos)
      << Block;
}

// A 60 x 40 shape with a black one-pixel pen and a white brush on the form's face.
TEST_F(ShapeTest, EveryKindDrawsItsOutlineAndFill) {
  const TColor K = clBlack, W = clWhite, F = clBtnFace;
  struct TCase {
    TShapeType Shape;
    std::vector<std::pair<POINT, TColor>> Probes;
  };
  // The last pixel of the control is (59, 39), not (60, 40). The rounded kinds leave their corners
  // in the face colour; the square kinds and the circle also leave the strips beside the centred
  // 40-pixel side, probed at x = 5.
  const TCase Cases[] = {
      {stRectangle, {{{0, 0}, K}, {{59, 39}, K}, {{30, 0}, K}, {{30, 20}, W}}},
      // The square's side is the shorter one (40), centred: x 10..49.
      {stSquare, {{{10, 0}, K}, {{49, 39}, K}, {{5, 20}, F}, {{55, 20}, F}, {{30, 20}, W}}},
      {stRoundRect, {{{0, 0}, F}, {{30, 0}, K}, {{0, 20}, K}, {{30, 20}, W}}},
      {stRoundSquare, {{{10, 0}, F}, {{30, 0}, K}, {{5, 20}, F}, {{30, 20}, W}}},
      {stEllipse, {{{0, 0}, F}, {{59, 39}, F}, {{30, 20}, W}, {{2, 2}, F}}},
      {stCircle, {{{10, 0}, F}, {{5, 20}, F}, {{30, 20}, W}, {{49, 39}, F}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "shape " << C.Shape);
    S->SetShape(C.Shape);
    TWinPicture Pic = Shot();
    for (const auto& [At, Want] : C.Probes)
      EXPECT_EQ(PixelAt(Pic, S, At), Rgb(Want)) << "at " << At.x << "," << At.y;
  }
}

TEST_F(ShapeTest, AWidePenStaysInsideTheControl) {
  S->GetPen()->SetWidth(5);
  TWinPicture Pic = Shot();
  // Five pixels of pen cover 0..4 and 55..59 across, and 0..4 and 35..39 down. A pen centred on
  // the control's edge would lose part of that width outside it.
  for (POINT At :
       {Point(0, 20), Point(4, 20), Point(59, 20), Point(55, 20), Point(30, 0), Point(30, 39)})
    EXPECT_EQ(PixelAt(Pic, S, At), Rgb(clBlack)) << At.x << "," << At.y;
  // These are the first pixels inside the pen on each side, so a pen that is too wide fails here.
  for (POINT At : {Point(5, 20), Point(54, 20), Point(30, 5), Point(30, 34)})
    EXPECT_EQ(PixelAt(Pic, S, At), Rgb(clWhite)) << At.x << "," << At.y;
}

TEST_F(ShapeTest, ChangingThePenOrTheBrushRepaints) {
  Shot();
  S->GetBrush()->SetColor(clRed);
  EXPECT_EQ(PixelAt(Shot(), S, Point(30, 20)), Rgb(clRed));
  S->GetPen()->SetColor(clBlue);
  EXPECT_EQ(PixelAt(Shot(), S, Point(0, 0)), Rgb(clBlue));
  // A clear brush lets the form's face show through the middle while the outline stays.
  S->GetBrush()->SetStyle(bsClear);
  EXPECT_EQ(PixelAt(Shot(), S, Point(30, 20)), Rgb(clBtnFace));
  S->GetPen()->SetStyle(psClear);
  EXPECT_EQ(PixelAt(Shot(), S, Point(0, 0)), Rgb(clBtnFace));
  // Assigning a whole pen counts as a change too.
  TPen* Other = TPen::Create();
  // Only the colour is set, so Other keeps the solid style of a new pen; assigning it also undoes
  // the psClear above, and the outline comes back.
  Other->SetColor(clGreen);
  S->SetPen(Other);
  // Other is gone before the next picture is taken, so the green has to come from what the shape
  // keeps itself.
  Other->Free();
  EXPECT_EQ(PixelAt(Shot(), S, Point(0, 0)), Rgb(clGreen));
}

}  // namespace
