// How the palette draws its buttons: the themed states it asks for, and the classic frames, the
// dithered face of a pressed button and the picture's 1-pixel shift.

#include "PaletteTestSupport.h"

#include "graphics/Colors.h"
#include "graphics/Themes.h"

#include <map>

namespace palette_test {
namespace {

// A skin that paints nothing itself but writes down the toolbar buttons it is asked to paint.
class TRecordingStyle : public TCustomStyle {
 public:
  // The calls in painting order, each with the rectangle by which SkinStates finds the button.
  std::vector<std::pair<TRect, TThemedElementDetails>> Calls;
  String Name() const override { return "Recording"; }
  TColor GetStyleColor(TStyleColor) override { return clNone; }
  TColor GetStyleFontColor(TStyleFont) override { return clNone; }
  bool DrawElement(HDC, const TThemedElementDetails& ADetails, const TRect& ARect) override {
    // Only toolbar parts are kept, so other themed parts, such as the tabs, cannot be taken for
    // buttons.
    if (ADetails.Element == teToolBar) Calls.emplace_back(ARect, ADetails);
    return false;
  }
};

class PalettePaintTest : public PaletteTest {
 protected:
  // The skin and the theme switch apply beyond one palette, so they are put back before the
  // fixture goes. Doing it here also covers a test that a failed ASSERT ends early.
  void TearDown() override {
    SetCustomStyle(nullptr);
    StyleServices()->SetEnabled(true);
    PaletteTest::TearDown();
  }
  // Invalidate marks the whole palette, the pump handles what is waiting, and Update forces any
  // painting still due, so captures and recorded calls that follow show the current state.
  void Repaint() {
    Palette->Invalidate();
    ControlPump();
    Palette->Update();
  }
  // The state each button was drawn in by the skin: "normal", "hot", "pressed", "disabled" or
  // "-" when it was not drawn.
  std::vector<String> SkinStates(TRecordingStyle& AStyle) {
    // Calls of earlier paintings would otherwise be matched as well.
    AStyle.Calls.clear();
    Repaint();
    std::map<TThemedToolBar, String> Names = {{ttbButtonNormal, "normal"},
                                              {ttbButtonHot, "hot"},
                                              {ttbButtonPressed, "pressed"},
                                              {ttbButtonDisabled, "disabled"}};
    std::vector<String> Out;
    for (const auto& B : Palette->GetButtons()) {
      String S = "-";
      // A call belongs to a button only if its rectangle equals the button's bounds exactly. If
      // several calls match, the last one decides, as it would on the screen.
      for (const auto& [R, D] : AStyle.Calls)
        if (R == B.Bounds)
          for (const auto& [State, Name] : Names)
            if (D == StyleServices()->GetElementDetails(State)) S = Name;
      Out.push_back(S);
    }
    return Out;
  }
};

TEST_F(PalettePaintTest, AsksTheStyleForEachButtonsState) {
  RegisterThirteen();
  // 99 is the least room for three: 3 * 28 = 84 and 15 for the drop-down button. The five buttons
  // are the arrow at 0, the classes at 1 to 3 and the drop-down at 4.
  SetStripRoom(99);  // three component buttons and the drop-down button
  TRecordingStyle Style;
  SetCustomStyle(&Style);
  using V = std::vector<String>;
  struct TCase {
    const char* What;
    Integer Chosen;  // button pressed first, -1: none
    Integer Hot;     // button under the mouse, -1: none
    bool Enabled;
    V States;
  };
  // With nothing chosen the arrow counts as pressed. A resting button is not drawn by the skin at
  // all, hence "-" and not "normal". Pressed wins over hot, and disabled wins over both, for every
  // button.
  const TCase Cases[] = {
      {"nothing chosen", -1, -1, true, V{"pressed", "-", "-", "-", "-"}},
      {"a class chosen, the arrow hot", 2, 0, true, V{"hot", "-", "pressed", "-", "-"}},
      {"the chosen button hot", 2, 2, true, V{"-", "-", "pressed", "-", "-"}},
      {"the drop-down hot", 1, 4, true, V{"-", "pressed", "-", "-", "hot"}},
      {"disabled", 3, 1, false, V{"disabled", "disabled", "disabled", "disabled", "disabled"}},
  };
  for (const TCase& C : Cases) {
    // The palette must be enabled again before the click, since a disabled one picks nothing.
    Palette->SetEnabled(true);
    Palette->SetSelectedItem(nullptr);
    if (C.Chosen >= 0) {
      TestMouseDown(PaletteWnd(), CenterOf(C.Chosen));
      TestMouseUp(PaletteWnd(), CenterOf(C.Chosen));
    }
    // The click leaves the mouse on the chosen button, so the hot button is set afterwards; -1
    // moves the mouse off the palette.
    TestMouseMove(C.Hot >= 0 ? PaletteWnd() : Form->GetHandle(),
                  C.Hot >= 0 ? CenterOf(C.Hot) : POINT{300, 200});
    // Disabling comes last, so that the choice and the hot button are already in place when the
    // state is drawn.
    Palette->SetEnabled(C.Enabled);
    ASSERT_EQ(Palette->GetButtons().size(), 5u);
    EXPECT_EQ(SkinStates(Style), C.States) << C.What;
  }
}

TEST_F(PalettePaintTest, DrawsClassicFramesWithoutThemes) {
  RegisterThirteen();
  StyleServices()->SetEnabled(false);
  // Button 4 stays down as the chosen one after the release; moving on to button 2 then makes that
  // one hot, so one picture holds every state.
  TestMouseDown(PaletteWnd(), CenterOf(4));
  TestMouseUp(PaletteWnd(), CenterOf(4));
  TestMouseMove(PaletteWnd(), CenterOf(2));
  Repaint();
  TWinPicture P = TestScreen().CaptureClient(PaletteWnd());
  // System colours are turned into plain RGB values here, because captured pixels can be compared
  // only with those.
  const COLORREF Face = static_cast<COLORREF>(ColorToRGB(clBtnFace));
  const COLORREF Light = static_cast<COLORREF>(ColorToRGB(clBtnHighlight));
  const COLORREF Shadow = static_cast<COLORREF>(ColorToRGB(clBtnShadow));
  // Reads a pixel by its distance from the top-left corner or, with AFromRight, from the
  // bottom-right one. Right and bottom lie just outside the button, hence the extra 1.
  auto At = [&](Integer AButton, int ADx, int ADy, bool AFromRight = false) {
    const TRect& R = Palette->GetButtons()[static_cast<size_t>(AButton)].Bounds;
    return P.Pixel(AFromRight ? R.right - 1 - ADx : R.left + ADx,
                   AFromRight ? R.bottom - 1 - ADy : R.top + ADy);
  };
  struct TCase {
    const char* What;
    Integer Button;
    COLORREF TopLeft, BottomRight;
    bool Dithered;
  };
  // A sunken frame has its shadow at the top left and its highlight at the bottom right; a raised
  // one is the reverse. Flat buttons show plain face in both corners.
  const TCase Cases[] = {
      {"chosen: sunken and dithered", 4, Shadow, Light, true},
      {"hot: raised", 2, Light, Shadow, false},
      {"resting: flat", 6, Face, Face, false},
      {"the arrow, not chosen: flat", 0, Face, Face, false},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(At(C.Button, 0, 0), C.TopLeft) << C.What;
    EXPECT_EQ(At(C.Button, 0, 0, true), C.BottomRight) << C.What;
    // The dither alternates the face and the highlight pixel by pixel inside the edge.
    const bool Alternates = At(C.Button, 1, 1) != At(C.Button, 2, 1) &&
                            (At(C.Button, 1, 1) == Light || At(C.Button, 2, 1) == Light);
    EXPECT_EQ(Alternates, C.Dithered) << C.What;
  }
}

// The first pixel (in reading order) of a button's picture that is neither face nor highlight.
POINT FirstInk(const TWinPicture& APicture, const TRect& R) {
  // Highlight is skipped as well as face because a pressed button's dither is made of both. The
  // margin of 2 keeps the frame out. The result counts from the button's corner, and (-1, -1)
  // means no picture was found.
  const COLORREF Face = static_cast<COLORREF>(ColorToRGB(clBtnFace));
  const COLORREF Light = static_cast<COLORREF>(ColorToRGB(clBtnHighlight));
  for (int Y = R.top + 2; Y < R.bottom - 2; ++Y)
    for (int X = R.left + 2; X < R.right - 2; ++X) {
      COLORREF C = APicture.Pixel(X, Y);
      if (C != Face && C != Light) return POINT{X - R.left, Y - R.top};
    }
  return POINT{-1, -1};
}

TEST_F(PalettePaintTest, APressedButtonsPictureMovesOnePixelDownAndRight) {
  RegisterThirteen();
  StyleServices()->SetEnabled(false);
  for (Integer Button : {0, 4, 11}) {
    // Item 12 belongs to button 13. Having some class chosen also keeps the arrow up, which
    // choosing nothing would not.
    Palette->SetSelectedItem(Palette->GetActivePage()->GetItems(12));  // no button of these
    Repaint();
    const TRect R = Palette->GetButtons()[static_cast<size_t>(Button)].Bounds;
    const POINT Up = FirstInk(TestScreen().CaptureClient(PaletteWnd()), R);
    // The arrow goes down when nothing is chosen, the others when their own item is.
    if (Button == 0)
      Palette->SetSelectedItem(nullptr);
    else
      Palette->SetSelectedItem(Palette->GetButtons()[static_cast<size_t>(Button)].PageItem);
    TestMouseMove(Form->GetHandle(), POINT{300, 200});
    Repaint();
    const POINT Down = FirstInk(TestScreen().CaptureClient(PaletteWnd()), R);
    // Without a picture pixel in the raised state there is nothing to measure the shift from.
    ASSERT_GE(Up.x, 0) << Button;
    EXPECT_EQ(Down, (POINT{Up.x + 1, Up.y + 1})) << "button " << Button;
  }
}

TEST_F(PalettePaintTest, TheGlyphsShowWithoutTheirOliveBackground) {
  RegisterThirteen();
  SetStripRoom(300);
  for (bool Themed : {false, true}) {
    StyleServices()->SetEnabled(Themed);
    Repaint();
    TWinPicture P = TestScreen().CaptureClient(PaletteWnd());
    const auto& B = Palette->GetButtons();
    // The arrow and, as room 300 does not hold all thirteen classes, the drop-down button at the
    // end.
    for (size_t I : {size_t(0), B.size() - 1}) {
      int Olive = 0, Black = 0;
      const TRect& R = B[I].Bounds;
      for (int Y = R.top; Y < R.bottom; ++Y)
        for (int X = R.left; X < R.right; ++X) {
          const COLORREF C = P.Pixel(X, Y);
          if (C == RGB(128, 128, 0)) ++Olive;
          if (C == RGB(0, 0, 0)) ++Black;
        }
      EXPECT_EQ(Olive, 0) << "button " << I << (Themed ? " themed" : " classic");
      // The black pixels prove that the glyph was drawn; an empty button would pass the olive
      // check too.
      EXPECT_GE(Black, 6) << "button " << I << (Themed ? " themed" : " classic");
    }
  }
}

}  // namespace
}  // namespace palette_test
