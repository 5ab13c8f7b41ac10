// The look of the panels family: a form laid out with a header panel, a white navigator panel, a
// splitter, a scroll box holding bevels, shapes, an image and panels of every bevel, and a status
// bar with panels and a size grip, captured as a picture for people to look at
// (FW_TEST_ARTIFACTS/stdctrls/panels-look.png). The pixels that matter are checked here.
#include "PanelTestSupport.h"
#include "graphics/Bitmap.h"
#include "stdctrls/Bevel.h"
#include "stdctrls/Image.h"
#include "stdctrls/Panel.h"
#include "stdctrls/ScrollBox.h"
#include "stdctrls/Shape.h"
#include "stdctrls/Splitter.h"
#include "stdctrls/StatusBar.h"

#include <gtest/gtest.h>

using namespace panels_test;

namespace {

// APicture scaled up AFactor times, pixel for pixel, for a close look at small details.
TWinPicture Zoom(const TWinPicture& APicture, int AFactor) {
  TWinPicture Z;
  Z.Width = APicture.Width * AFactor;
  Z.Height = APicture.Height * AFactor;
  Z.Pixels.resize(static_cast<size_t>(Z.Width) * static_cast<size_t>(Z.Height));
  for (int Y = 0; Y < Z.Height; ++Y)
    for (int X = 0; X < Z.Width; ++X)
      Z.Pixels[static_cast<size_t>(Y) * Z.Width + X] =
          APicture.Pixels[static_cast<size_t>(Y / AFactor) * APicture.Width + X / AFactor];
  return Z;
}

// On the headless screen a top-level window's frame is the desktop's: the form lives in a plain
// window here, so that it draws its own caption and frame into the picture.
class PanelLookTest : public PanelsTest {
 protected:
  HWND Host = nullptr;
  void SetUp() override {
    Host = CreateHostWindow(680, 470);
    Form = NewTestForm(640, 420);
    Form->SetName("Form1");
    Form->SetParentWindow(Host);
    Form->SetBounds(20, 20, 640, 420);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    PanelsTest::TearDown();
    Form = nullptr;
    DestroyWindow(Host);
  }
};

TEST_F(PanelLookTest, AFormOfTheFamilyLooksLikeACurrentDesktopProgram) {
  Form->SetCaption("Panels, bevels, shapes, images, splitters, scroll boxes, status bars");
  Form->GetFont()->SetName("Segoe UI");
  Form->GetFont()->SetHeight(-12);

  auto* Header = Put<TPanel>("Header", Bounds(0, 0, 600, 41));
  Header->SetAlign(alTop);
  Header->SetCaption("  A raised panel along the top, its caption on the left");
  Header->SetAlignment(taLeftJustify);

  auto* Bar = Put<TStatusBar>("StatusBar1", Bounds(0, 0, 600, 19));
  for (auto [Text, Width] : {std::pair{"Ready", 160}, {"Line 12, column 4", 140}, {"INS", 50}}) {
    TStatusPanel* P = Bar->GetPanels()->Add();
    P->SetText(Text);
    P->SetWidth(Width);
  }

  auto* Nav = Put<TPanel>("Navigator", Bounds(0, 41, 160, 300));
  Nav->SetAlign(alLeft);
  Nav->SetBevelOuter(bvNone);
  Nav->SetBorderStyle(bsSingle);
  Nav->SetParentBackground(false);
  Nav->SetColor(clWindow);
  Nav->SetCaption("White, single border");
  Nav->SetVerticalAlignment(taAlignTop);
  Nav->SetBorderWidth(6);
  auto* Split = Put<TSplitter>("Splitter1", Bounds(160, 41, 5, 300));
  Split->SetBeveled(false);

  auto* Box = Put<TScrollBox>("ScrollBox1", Bounds(165, 41, 400, 300));
  Box->SetAlign(alClient);

  auto* Frame = Put<TBevel>("Frame", Bounds(10, 10, 250, 120), Box);
  Frame->SetShape(bsFrame);
  const TShapeType Kinds[] = {stRectangle, stRoundRect, stEllipse, stSquare, stCircle};
  const TColor Fills[] = {clWhite, clSkyBlue, clMoneyGreen, clCream, clYellow};
  for (int I = 0; I < 5; ++I) {
    auto* S = Put<TShape>("Shape" + std::to_string(I + 1), Bounds(22 + I * 46, 30, 40, 40), Box);
    S->SetShape(Kinds[I]);
    S->GetBrush()->SetColor(Fills[I]);
    S->GetPen()->SetColor(clGray);
  }
  auto* Thick = Put<TShape>("Thick", Bounds(22, 80, 86, 36), Box);
  Thick->SetShape(stRoundRect);
  Thick->GetPen()->SetWidth(3);
  Thick->GetPen()->SetColor(clNavy);
  Thick->GetBrush()->SetColor(clWhite);
  auto* Line = Put<TBevel>("Line", Bounds(10, 140, 370, 4), Box);
  Line->SetShape(bsTopLine);

  auto* Img = Put<TImage>("Image1", Bounds(275, 10, 110, 120), Box);
  TBitmap* B = TBitmap::Create();
  B->SetSize(64, 48);
  GradientFillCanvas(B->GetCanvas(), clSkyBlue, clNavy, Rect(0, 0, 64, 48), gdVertical);
  B->GetCanvas()->GetBrush()->SetColor(clWhite);
  B->GetCanvas()->Ellipse(16, 8, 48, 40);
  Img->GetPicture()->SetGraphic(B);
  B->Free();
  Img->SetStretch(true);
  Img->SetProportional(true);
  Img->SetCenter(true);

  const TBevelCut Cuts[] = {bvRaised, bvLowered, bvSpace};
  const char* CutNames[] = {"Raised", "Lowered", "Raised + lowered"};
  for (int I = 0; I < 3; ++I) {
    auto* P =
        Put<TPanel>(String("Bevel") + std::to_string(I), Bounds(10 + I * 125, 156, 115, 56), Box);
    P->SetBevelOuter(Cuts[I] == bvSpace ? bvRaised : Cuts[I]);
    if (Cuts[I] == bvSpace) {
      P->SetBevelInner(bvLowered);
      P->SetBorderWidth(2);
    }
    P->SetCaption(CutNames[I]);
  }
  auto* Far = Put<TPanel>("Far", Bounds(10, 228, 360, 200), Box);
  Far->SetCaption("A scroll box scrolls what lies beyond it");
  Pump();

  TWinPicture Pic = TestScreen().Capture(Host);
  String Path = TestScreen().SaveArtifact(Pic, "stdctrls/panels-look.png");
  EXPECT_NE(Path, "");
  // The status bar's right end four times as large: the last separator and the size grip.
  POINT BarEnd = Bar->ClientToScreen(Point(Bar->GetWidth() - 80, 0));
  RECT HostWnd;
  GetWindowRect(Host, &HostWnd);
  TWinPicture End = Pic.Crop(Bounds(BarEnd.x - HostWnd.left, BarEnd.y - HostWnd.top, 80, 19));
  TestScreen().SaveArtifact(Zoom(End, 4), "stdctrls/panels-look-grip.png");

  TWinPicture S = Shot();
  // The header's raised bevel, the white navigator inside its client edge, the status bar's
  // separator and grip, the scroll box's bar for what lies beyond.
  EXPECT_EQ(PixelAt(S, Header, Point(5, 0)), Rgb(clBtnHighlight));
  EXPECT_EQ(PixelAt(S, Header, Point(5, 40)), Rgb(clBtnShadow));
  EXPECT_EQ(PixelAt(S, Nav, Point(80, 150)), Rgb(clWindow));
  EXPECT_EQ(PixelAt(S, Bar, Point(159, 9)), Rgb(clBtnShadow));
  EXPECT_TRUE(Bar->HasSizeGrip());
  EXPECT_TRUE(Box->GetVertScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(PixelAt(S, Img, Point(55, 20)), Rgb(clSkyBlue));
}

}  // namespace
