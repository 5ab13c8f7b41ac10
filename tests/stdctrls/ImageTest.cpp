// Images: published properties and defaults, where Stretch, Center and Proportional put the
// picture, the canvas that draws on the picture's bitmap, AutoSize, Transparent, and the outline
// an empty image shows at design time.
#include "PanelTestSupport.h"
#include "graphics/Bitmap.h"
#include "graphics/Icon.h"
#include "stdctrls/Image.h"

#include <gtest/gtest.h>

using namespace panels_test;

namespace {

// The tests here give a 100 x 100 image at (20, 20) a bitmap or an icon, change its properties,
// and compare bounds or single pixels of a captured form with the expected ones. NewBitmap hands
// back a solid bitmap that the caller must free; Show passes one to the image's picture and frees
// it straight after. Switches and pictures stay set within a test, so later steps build on earlier
// ones. Pixel points are given in the image's own coordinates.
TBitmap* NewBitmap(Integer AWidth, Integer AHeight, TColor AColor) {
  TBitmap* B = TBitmap::Create();
  B->SetSize(AWidth, AHeight);
  // FillRect paints with the current brush, so the colour has to be set before it.
  B->GetCanvas()->GetBrush()->SetColor(AColor);
  B->GetCanvas()->FillRect(Rect(0, 0, AWidth, AHeight));
  return B;
}

class ImageTest : public PanelsTest {
 protected:
  // Set in SetUp. googletest builds a new fixture object for each test, so no picture or switch
  // carries over from one test to the next.
  TImage* I = nullptr;
  void SetUp() override {
    PanelsTest::SetUp();
    I = Put<TImage>("Image1", Bounds(20, 20, 100, 100));
  }
  void Show(Integer AWidth, Integer AHeight, TColor AColor) {
    TBitmap* B = NewBitmap(AWidth, AHeight, AColor);
    I->GetPicture()->SetGraphic(B);
    B->Free();
  }
};

TEST_F(ImageTest, PublishedPropertiesAndDefaults) {
  // The vectors are compared element by element, so a property published in a different place
  // fails the test just as a missing one does.
  std::vector<String> Want = {"Left",
                              "Top",
                              "Width",
                              "Height",
                              "Cursor",
                              "Hint",
                              "HelpType",
                              "HelpKeyword",
                              "HelpContext",
                              "Align",
                              "Anchors",
                              "AutoSize",
                              "Center",
                              "Constraints",
                              "DragCursor",
                              "DragKind",
                              "DragMode",
                              "Enabled",
                              "IncrementalDisplay",
                              "ParentShowHint",
                              "Picture",
                              "PopupMenu",
                              "Proportional",
                              "ShowHint",
                              "Stretch",
                              "Transparent",
                              "Visible",
                              "StyleElements",
                              "OnClick",
                              "OnContextPopup",
                              "OnDblClick",
                              "OnDragDrop",
                              "OnDragOver",
                              "OnEndDrag",
                              "OnMouseDown",
                              "OnMouseEnter",
                              "OnMouseLeave",
                              "OnMouseMove",
                              "OnMouseUp",
                              "OnStartDrag"};
  EXPECT_EQ(PublishedFromLeft(TImage::StaticClass()), Want);
  TImage* Fresh = TImage::Create(Form);
  EXPECT_EQ(Fresh->GetWidth(), 105);
  EXPECT_EQ(Fresh->GetHeight(), 105);
  EXPECT_FALSE(Fresh->GetStretch() || Fresh->GetCenter() || Fresh->GetProportional() ||
               Fresh->GetTransparent() || Fresh->GetIncrementalDisplay() || Fresh->GetAutoSize());
  EXPECT_EQ(Fresh->GetPicture()->GetGraphic(), nullptr);
  // The picture's name path goes through the image (a persistent's path ends in its class).
  EXPECT_EQ(I->GetPicture()->GetNamePath(), "Image1.TPicture");
  // Only the bounds are written: the switches are still at their defaults and the empty picture
  // adds no line.
  EXPECT_EQ(ObjectBlock(ObjectText(Form), "  object Image1: TImage"),
            "  object Image1: TImage\n"
            "    Left = 20\n"
            "    Top = 20\n"
            "    Width = 100\n"
            "    Height = 100\n"
            "  end\n");
}

// A picture in a 100 x 100 image, by the three placement switches.
TEST_F(ImageTest, StretchCenterAndProportionalPlaceThePicture) {
  struct TCase {
    Integer W, H;
    bool Stretch, Center, Proportional;
    // In image coordinates, right and bottom exclusive. It may reach past the image, as in the
    // last case, where right is 200.
    TRect Dest;
  };
  // Sizes and offsets are cut down to whole pixels. 200 x 50 shrinks by half to 100 x 25; the 75
  // spare rows give a top of 37 and a bottom of 62. 50 x 400 shrinks to a quarter, 12.5 wide,
  // which becomes 12; (100 - 12) / 2 gives a left of 44.
  const TCase Cases[] = {
      {40, 20, false, false, false, Rect(0, 0, 40, 20)},
      {40, 20, false, true, false, Rect(30, 40, 70, 60)},
      {40, 20, true, false, false, Rect(0, 0, 100, 100)},
      {40, 20, true, false, true, Rect(0, 0, 100, 50)},
      {40, 20, true, true, true, Rect(0, 25, 100, 75)},
      // Proportional alone never enlarges a small picture.
      {40, 20, false, false, true, Rect(0, 0, 40, 20)},
      // ... but shrinks a large one.
      {200, 50, false, false, true, Rect(0, 0, 100, 25)},
      {200, 50, false, true, true, Rect(0, 37, 100, 62)},
      {50, 400, false, true, true, Rect(44, 0, 56, 100)},
      // A large picture without Proportional is cut off.
      {200, 50, false, false, false, Rect(0, 0, 200, 50)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << C.W << "x" << C.H << " stretch " << C.Stretch << " center "
                                      << C.Center << " proportional " << C.Proportional);
    Show(C.W, C.H, clRed);
    // The same image serves all the cases, so each switch is set every time, the false ones too;
    // otherwise the previous case would show through.
    I->SetStretch(C.Stretch);
    I->SetCenter(C.Center);
    I->SetProportional(C.Proportional);
    EXPECT_EQ(I->DestRect(), C.Dest);
    TWinPicture Pic = Shot();
    TRect D = C.Dest;
    // The sample is the middle of the visible part. For the 200 x 50 picture that is cut off, the
    // right edge counts as 100 and the point is (50, 25); the plain middle, x = 100, would lie
    // just outside the image.
    EXPECT_EQ(PixelAt(Pic, I,
                      Point((D.left + std::min<LONG>(D.right, 100)) / 2,
                            (D.top + std::min<LONG>(D.bottom, 100)) / 2)),
              Rgb(clRed));
    if (D.left > 0) {
      EXPECT_EQ(PixelAt(Pic, I, Point(D.left - 1, 50)), Rgb(clBtnFace));
    }
    // Bottom is exclusive, so this row is the first one below the picture: row 62 for the picture
    // that ends at 62.
    if (D.bottom < 100) {
      EXPECT_EQ(PixelAt(Pic, I, Point(50, D.bottom)), Rgb(clBtnFace));
    }
  }
}

TEST_F(ImageTest, TheCanvasDrawsOnTheBitmapAndTheImageShowsIt) {
  // An empty image makes a bitmap of its own size to draw on.
  TCanvas* C = I->GetCanvas();
  // GetCanvas has to come first, because it is what puts the bitmap into the empty picture.
  ASSERT_NE(dynamic_cast<TBitmap*>(I->GetPicture()->GetGraphic()), nullptr);
  EXPECT_EQ(I->GetPicture()->GetWidth(), 100);
  EXPECT_EQ(I->GetPicture()->GetHeight(), 100);
  // This capture comes before the drawing, so the next one tells whether drawing on the canvas
  // reaches the screen without an Invalidate from the test.
  Shot();
  C->GetBrush()->SetColor(clGreen);
  C->FillRect(Rect(10, 10, 30, 30));
  TWinPicture Pic = Shot();
  EXPECT_EQ(PixelAt(Pic, I, Point(20, 20)), Rgb(clGreen));
  // The untouched part of the new bitmap is white, not the form's colour, so the image now covers
  // its whole area.
  EXPECT_EQ(PixelAt(Pic, I, Point(50, 50)), Rgb(clWhite));
  // A picture of another kind has no canvas to give; the picture stays as it was.
  I->GetPicture()->GetIcon();
  EXPECT_THROW(I->GetCanvas(), EInvalidOperation);
  EXPECT_NE(dynamic_cast<TIcon*>(I->GetPicture()->GetGraphic()), nullptr);
}

TEST_F(ImageTest, AutoSizeTakesThePicturesSizeOnTheFreeSides) {
  Show(40, 20, clRed);
  // AutoSize is still off, so the 40 pixel wide picture leaves the width alone.
  EXPECT_EQ(I->GetWidth(), 100);
  I->SetAutoSize(true);
  EXPECT_EQ(I->GetBoundsRect(), Bounds(20, 20, 40, 20));
  Show(64, 48, clBlue);
  EXPECT_EQ(I->GetBoundsRect(), Bounds(20, 20, 64, 48));
  // Aligned to the top, the width is the parent's: only the height follows.
  I->SetAlign(alTop);
  Show(30, 25, clBlue);
  EXPECT_EQ(I->GetHeight(), 25);
  EXPECT_EQ(I->GetWidth(), Form->GetClientWidth());
}

TEST_F(ImageTest, TransparentShowsWhatLiesBehindThePicturesTransparentColour) {
  // White is the bitmap's transparent colour: its bottom-left pixel.
  TBitmap* B = NewBitmap(100, 100, clWhite);
  // The red square leaves a white frame 20 pixels wide. The bottom-left pixel lies in that frame,
  // so white stays the transparent colour.
  B->GetCanvas()->GetBrush()->SetColor(clRed);
  B->GetCanvas()->FillRect(Rect(20, 20, 80, 80));
  I->GetPicture()->SetGraphic(B);
  B->Free();
  // csOpaque says that the control paints all of its area. It has to go once the image is
  // transparent, since the parent must then be painted beneath it.
  EXPECT_TRUE(I->GetControlStyle().Contains(csOpaque));
  EXPECT_EQ(PixelAt(Shot(), I, Point(5, 5)), Rgb(clWhite));
  I->SetTransparent(true);
  EXPECT_TRUE(I->GetPicture()->GetGraphic()->GetTransparent());
  EXPECT_FALSE(I->GetControlStyle().Contains(csOpaque));
  TWinPicture Pic = Shot();
  EXPECT_EQ(PixelAt(Pic, I, Point(5, 5)), Rgb(clBtnFace));
  EXPECT_EQ(PixelAt(Pic, I, Point(50, 50)), Rgb(clRed));
}

TEST_F(ImageTest, AnEmptyImageIsOutlinedAtDesignTimeOnly) {
  // Counts the pixels in the image's top row that differ from the form's colour. Each call takes a
  // new capture, so it reflects the state at that moment.
  auto Inked = [&] {
    TWinPicture Pic = Shot();
    int N = 0;
    for (LONG X = 0; X < 100; ++X)
      if (PixelAt(Pic, I, Point(X, 0)) != Rgb(clBtnFace)) ++N;
    return N;
  };
  EXPECT_EQ(Inked(), 0);
  Design(false);
  // The first count has already painted the image, so it is asked to paint again in the new state.
  I->Invalidate();
  // A closed line would ink all 100 pixels; the low bound leaves room for an outline with gaps.
  EXPECT_GT(Inked(), 20);
  // The picture fills the image to its edges, so a red pixel in the top row shows that the outline
  // is gone although design mode is still on.
  Show(100, 100, clRed);
  EXPECT_EQ(PixelAt(Shot(), I, Point(50, 0)), Rgb(clRed));
}

}  // namespace
