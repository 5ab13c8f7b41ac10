// The look of the palette: a picture of the main window's "Standard" page for people to look at
// (ide/look-palette.png under FW_TEST_ARTIFACTS), and the pixels that tell the buttons apart.

#include "PaletteTestSupport.h"

#include "stdctrls/Bevel.h"

namespace palette_test {
namespace {

// Pixels of a button (palette client coordinates) that differ from the colour at its centre
// column's top inner pixel, which is button face in every state.
int Marked(const TWinPicture& APicture, POINT AOrigin, const TRect& AButton) {
  const COLORREF Face = APicture.Pixel(AOrigin.x + AButton.left + 4, AOrigin.y + AButton.top + 4);
  int N = 0;
  for (int Y = AButton.top + 5; Y < AButton.bottom - 5; ++Y)
    for (int X = AButton.left + 5; X < AButton.right - 5; ++X)
      if (APicture.Pixel(AOrigin.x + X, AOrigin.y + Y) != Face) ++N;
  return N;
}

TEST_F(PaletteTest, LooksLikeTheStandardPageOfADesktopProgram) {
  Form->SetCaption("Formwright");
  Form->SetClientWidth(480);
  Form->SetClientHeight(Palette->GetHeight() + 24);
  RegisterThirteen();
  Palette->RegisterComponent("Additional", TBevel::StaticClass(), -1);
  TestMouseMove(PaletteWnd(), CenterOf(4));
  ControlPump();
  TWinPicture Picture = TestScreen().CaptureClient(Form->GetHandle());
  EXPECT_NE(
      TestScreen().SaveArtifact(TestScreen().Capture(Form->GetHandle()), "ide/look-palette.png"),
      "");
  const POINT O{Palette->GetLeft(), Palette->GetTop()};
  const auto& B = Palette->GetButtons();
  ASSERT_EQ(B.size(), 14u);
  // The twelve pictures and the arrow show; the thirteenth class has no picture.
  for (size_t I = 0; I <= 12; ++I) EXPECT_GT(Marked(Picture, O, B[I].Bounds), 20) << "button " << I;
  EXPECT_EQ(Marked(Picture, O, B[13].Bounds), 0);
  // The pictures differ from each other.
  EXPECT_NE(Marked(Picture, O, B[1].Bounds), Marked(Picture, O, B[4].Bounds));
}

}  // namespace
}  // namespace palette_test
