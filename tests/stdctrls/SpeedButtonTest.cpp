// Speed buttons: exclusive groups with AllowAllUp, Down, the press without the focus, double
// clicks, accelerators, glyphs with NumGlyphs, the layout of image and caption, the action link,
// and design state.

#include "ButtonTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace buttons_test {
namespace {

// Drives speed buttons with simulated mouse and keyboard input and compares their Down states and
// the log of fired events. A, B and C share group 1 while Alone stays outside it, so grouped and
// plain behaviour can be set side by side. Taking the log also empties it, so each check sees only
// the events since the one before. The glyph tests work without a button: they place or draw an
// image and a caption on a 100 x 40 bitmap.
class SpeedButtonTest : public ButtonFormTest {
 protected:
  void SetUp() override {
    ButtonFormTest::SetUp();
    A = Add<TSpeedButton>("A", 10, 10);
    B = Add<TSpeedButton>("B", 40, 10);
    C = Add<TSpeedButton>("C", 70, 10);
    Alone = Add<TSpeedButton>("Alone", 100, 10);
    for (TSpeedButton* S : {A, B, C}) S->SetGroupIndex(1);
  }
  // Down of A B C, e.g. "010".
  String Downs() const {
    String S;
    for (TSpeedButton* X : {A, B, C}) S += X->GetDown() ? "1" : "0";
    return S;
  }
  // Hides nothing but adds a pause: the clock moves on after the click, so a second click on the
  // same button counts as a new click and not as half of a double click. The "BB" cases depend on
  // this.
  void Click(TSpeedButton* S) {
    ControlClick(S, Middle(S));
    TestScreen().AdvanceClock(1000);
  }
  TSpeedButton* A = nullptr;
  TSpeedButton* B = nullptr;
  TSpeedButton* C = nullptr;
  TSpeedButton* Alone = nullptr;
};

struct TGroupCase {
  const char* Name;
  bool AllowAllUp;
  const char* Clicks;  // the buttons clicked in turn
  const char* Downs;   // Down of A B C after each click, separated by spaces
};

class SpeedGroupTest : public SpeedButtonTest, public ::testing::WithParamInterface<TGroupCase> {};

// Collects Down after each click; "BBC" with AllowAllUp gives "010", then "000", then "001". For
// the events only the length of the log is compared: two clicks give "click(A) click(B)", which is
// 8 * 2 + 1 = 17 characters.
TEST_P(SpeedGroupTest, OneButtonOfAGroupIsDown) {
  const TGroupCase& Case = GetParam();
  // Set on A alone, even in the case that clicks only B and C, so B can rise only if the setting
  // reaches the whole group.
  A->SetAllowAllUp(Case.AllowAllUp);
  String Result;
  for (const char* P = Case.Clicks; *P; ++P) {
    // Letters other than A and B select C, so Clicks should hold just these three.
    Click(*P == 'A' ? A : *P == 'B' ? B : C);
    if (!Result.empty()) Result += " ";
    Result += Downs();
  }
  EXPECT_EQ(Result, Case.Downs) << Case.Name;
  // Every click fired OnClick, whether the button moved or not.
  EXPECT_EQ(Log.Take().size(),
            std::string("click(A)").size() * strlen(Case.Clicks) + (strlen(Case.Clicks) - 1))
      << Case.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpeedGroupTest,
    ::testing::Values(TGroupCase{"AClickPutsTheButtonDown", false, "AB", "100 010"},
                      TGroupCase{"TheDownButtonStaysDown", false, "BB", "010 010"},
                      TGroupCase{"AllowAllUpRaisesIt", true, "BBC", "010 000 001"},
                      TGroupCase{"AllowAllUpIsTheGroups", true, "ACC", "100 001 000"}),
    [](const auto& AInfo) { return String(AInfo.param.Name); });

TEST_F(SpeedButtonTest, DownNeedsAGroupAndTheGroupsDownButtonCannotBeRaisedByCode) {
  // Alone has no group index, so the request to go down is ignored.
  Alone->SetDown(true);
  EXPECT_FALSE(Alone->GetDown());
  B->SetDown(true);
  EXPECT_EQ(Downs(), "010");
  // B is the group's down button and AllowAllUp is still off, so raising it is refused; only
  // another button going down, as C does next, brings it up.
  B->SetDown(false);
  EXPECT_EQ(Downs(), "010");
  C->SetDown(true);
  EXPECT_EQ(Downs(), "001");
  // AllowAllUp set on one button is the whole group's.
  A->SetAllowAllUp(true);
  EXPECT_TRUE(C->GetAllowAllUp());
  C->SetDown(false);
  EXPECT_EQ(Downs(), "000");
  // Another group, or another parent, is left alone.
  auto* Panel = TGroupBox::Create(Form);
  Panel->SetParent(Form);
  Panel->SetTop(100);
  auto* Elsewhere = Add<TSpeedButton>("Elsewhere", 10, 20, Panel);
  // The index is the same as that of A, B and C but the parent differs, so this button and A can
  // be down together.
  Elsewhere->SetGroupIndex(1);
  Elsewhere->SetDown(true);
  A->SetDown(true);
  EXPECT_TRUE(Elsewhere->GetDown());
  EXPECT_EQ(Downs(), "100");
  // Defaults.
  EXPECT_EQ(Alone->GetWidth(), 23);
  EXPECT_EQ(Alone->GetHeight(), 22);
  EXPECT_EQ(Alone->GetCaption(), "");
  EXPECT_EQ(Alone->GetMargin(), -1);
  EXPECT_EQ(Alone->GetSpacing(), 4);
  EXPECT_TRUE(Alone->GetTransparent());
}

TEST_F(SpeedButtonTest, APressShowsDownWhileOverItAndNeverTakesTheFocus) {
  auto* Edit = TFocusBox::Create(Form);
  Edit->SetParent(Form);
  Edit->SetTop(100);
  Edit->SetFocus();
  Alone->SetOnMouseUp(Log.MouseUp());
  ControlDown(Alone, Middle(Alone));
  EXPECT_EQ(Alone->GetState(), bsDown);
  // The point lies left of the button. The press goes on while the mouse is away: the button only
  // looks raised, and moving back shows it down again.
  ControlMove(Alone, POINT{-20, 5});
  EXPECT_EQ(Alone->GetState(), bsUp);
  ControlMove(Alone, Middle(Alone));
  EXPECT_EQ(Alone->GetState(), bsDown);
  ControlUp(Alone, Middle(Alone));
  EXPECT_EQ(Alone->GetState(), bsUp);
  EXPECT_TRUE(Edit->Focused());
  // OnMouseUp comes first, then OnClick.
  EXPECT_EQ(Log.Take(), "mouseup(Alone) click(Alone)");
  // Released elsewhere: no click.
  TestScreen().AdvanceClock(1000);
  // The clock has moved on, so this press does not pair with the previous one as a double click.
  ControlDown(Alone, Middle(Alone));
  ControlUp(Alone, POINT{-20, 5});
  EXPECT_EQ(Log.Take(), "mouseup(Alone)");
  Alone->SetEnabled(false);
  EXPECT_EQ(Alone->GetState(), bsDisabled);
  TestScreen().AdvanceClock(1000);
  ControlClick(Alone, Middle(Alone));
  EXPECT_EQ(Log.Take(), "");
}

TEST_F(SpeedButtonTest, ADoubleClickOnADownButtonFiresOnDblClick) {
  A->SetOnDblClick(Log.DblClick());
  Alone->SetOnDblClick(Log.DblClick());
  // The first click puts A down, so the second press meets a down button and fires OnDblClick; its
  // release then adds the last click.
  ControlDoubleClick(A, Middle(A));
  EXPECT_EQ(Log.Take(), "click(A) dblclick(A) click(A)");
  // Without a group Alone is up again after the first click, so the second press is an ordinary
  // one and OnDblClick stays silent.
  ControlDoubleClick(Alone, Middle(Alone));
  EXPECT_EQ(Log.Take(), "click(Alone) click(Alone)");
}

TEST_F(SpeedButtonTest, TheAcceleratorClicksAsTheMouseDoes) {
  B->SetCaption("&Bold");
  auto* Other = Add<TButton>("Other", 10, 100);
  Other->SetFocus();
  // VK_MENU is the Alt key. The accelerator both puts B down and fires OnClick, and the focus
  // stays on the other button.
  ControlKey('B', {VK_MENU});
  EXPECT_EQ(Downs(), "010");
  EXPECT_EQ(Log.Take(), "click(B)");
  EXPECT_TRUE(Other->Focused());
}

TEST_F(SpeedButtonTest, AGlyphsWidthTellsHowManyImagesItHolds) {
  struct {
    // The count is width divided by height when that comes out even and is at most 4: 48 / 16 = 3.
    // A width of 80 would mean 5 images and 20 is no multiple of 16, so both count as one.
    Integer Width, Height, NumGlyphs;
  } Cases[] = {{16, 16, 1}, {32, 16, 2}, {48, 16, 3}, {64, 16, 4}, {80, 16, 1}, {20, 16, 1}};
  for (const auto& C : Cases) {
    // Resets the count so that a result left by the previous case cannot pass for this one.
    Alone->SetNumGlyphs(1);
    TBitmap* Picture = TBitmap::Create(C.Width, C.Height);
    Alone->SetGlyph(Picture);
    Picture->Free();
    EXPECT_EQ(Alone->GetNumGlyphs(), C.NumGlyphs) << C.Width << "x" << C.Height;
  }
  // Reading a bitmap into the glyph (as a stream does) leaves NumGlyphs to the stream.
  Alone->SetNumGlyphs(1);
  Alone->GetGlyph()->SetSize(32, 16);
  EXPECT_EQ(Alone->GetNumGlyphs(), 1);
  // Counts above 4 are cut to 4.
  Alone->SetNumGlyphs(9);
  EXPECT_EQ(Alone->GetNumGlyphs(), 4);
}

// [SECTION] The layout of image and caption
// --------------------------------------------------------

struct TLayoutCase {
  const char* Name;
  TButtonLayout Layout;
  // Distance from the edge the layout names; -1 leaves it to be worked out from the free room.
  Integer Margin;
  // Gap between image and caption; -1 leaves it to be worked out too.
  Integer Spacing;
  bool Caption;
  // The expected image position and text origin from the text's size W x H, in a 100 x 40 area.
  std::function<std::array<Integer, 4>(Integer W, Integer H)> Expected;
};

class GlyphLayoutTest : public ButtonFormTest, public ::testing::WithParamInterface<TLayoutCase> {};

TEST_P(GlyphLayoutTest, MarginAndSpacingPlaceImageAndCaption) {
  const TLayoutCase& C = GetParam();
  TButtonGlyph* Glyph = TButtonGlyph::Create();
  TBitmap* Picture = TBitmap::Create(16, 16);
  Glyph->SetGlyph(Picture);
  Picture->Free();
  TBitmap* Surface = TBitmap::Create(100, 40);
  TCanvas* Canvas = Surface->GetCanvas();
  Canvas->GetFont()->Assign(Form->GetFont());
  String Text = C.Caption ? "Caption" : "";
  TSize T = Canvas->TextExtent(Text);
  if (!C.Caption) T = TSize{0, 0};
  TPoint Image;
  TRect TextRect;
  Glyph->CalcLayout(Canvas, Rect(0, 0, 100, 40), Text, C.Layout, C.Margin, C.Spacing, DT_SINGLELINE,
                    Image, TextRect);
  auto E = C.Expected(T.cx, T.cy);
  EXPECT_EQ(Image.x, E[0]) << C.Name;
  EXPECT_EQ(Image.y, E[1]) << C.Name;
  // Without a caption only the image position is checked, so the last two numbers of such a case
  // are not used.
  if (C.Caption) {
    EXPECT_EQ(TextRect.left, E[2]) << C.Name;
    EXPECT_EQ(TextRect.top, E[3]) << C.Name;
    EXPECT_EQ(TextRect.Width(), T.cx) << C.Name;
  }
  Surface->Free();
  Glyph->Free();
}

INSTANTIATE_TEST_SUITE_P(
    Table, GlyphLayoutTest,
    ::testing::Values(
        TLayoutCase{"LeftCentred", blGlyphLeft, -1, 4, true,
                    [](Integer W, Integer H) {
                      // Image, gap and text are centred as one block. With W = 40 the block is 60
                      // wide, so the image starts at 20 and the text at 40. Vertically the image
                      // sits at (40 - 16) / 2 = 12.
                      Integer M = (100 - (16 + 4 + W)) / 2;
                      return std::array<Integer, 4>{M, 12, M + 20, (40 - H) / 2};
                    }},
        TLayoutCase{"LeftWithMargin", blGlyphLeft, 2, 4, true,
                    [](Integer, Integer H) {
                      return std::array<Integer, 4>{2, 12, 22, (40 - H) / 2};
                    }},
        TLayoutCase{"RightWithMargin", blGlyphRight, 2, 4, true,
                    [](Integer W, Integer H) {
                      // Counted from the right edge: the image starts at 100 - 2 - 16 = 82, and
                      // the text ends 4 pixels before it, at 78.
                      return std::array<Integer, 4>{82, 12, 100 - 22 - W, (40 - H) / 2};
                    }},
        TLayoutCase{"TopWithMargin", blGlyphTop, 3, 2, true,
                    [](Integer W, Integer) {
                      return std::array<Integer, 4>{42, 3, (100 - W) / 2, 21};
                    }},
        TLayoutCase{"BottomWithMargin", blGlyphBottom, 3, 2, true,
                    [](Integer W, Integer H) {
                      // The image starts at 40 - 3 - 16 = 21 and the text ends 2 pixels above it,
                      // at 19.
                      return std::array<Integer, 4>{42, 21, (100 - W) / 2, 40 - 21 - H};
                    }},
        TLayoutCase{"SpacingCentresTheCaption", blGlyphLeft, 2, -1, true,
                    [](Integer W, Integer H) {
                      // The image ends at 2 + 16 = 18, and the caption is centred in the 82 pixels
                      // that remain.
                      return std::array<Integer, 4>{2, 12, 18 + (100 - (18 + W)) / 2, (40 - H) / 2};
                    }},
        TLayoutCase{"BothFreeShareTheRoom", blGlyphLeft, -1, -1, true,
                    [](Integer W, Integer H) {
                      // The free room is split into three equal parts: before the image, between
                      // image and text, and after the text. With W = 42 each is 14, so the image
                      // starts at 14 and the text at 44.
                      Integer M = (100 - 16 - W) / 3;
                      return std::array<Integer, 4>{M, 12, 2 * M + 16, (40 - H) / 2};
                    }},
        TLayoutCase{"NoCaptionCentresTheImage", blGlyphLeft, -1, 4, false,
                    [](Integer, Integer) {
                      return std::array<Integer, 4>{42, 12, 0, 0};
                    }}),
    [](const auto& AInfo) { return String(AInfo.param.Name); });

// The glyph keeps the layout the buttons publish: Margin and Spacing below -1 count as -1, a
// setter says whether anything changed, and right-to-left alignment swaps left and right only.
TEST_F(ButtonFormTest, TheGlyphKeepsItsLayoutAndMirrorsItForRightToLeft) {
  TButtonGlyph* Glyph = TButtonGlyph::Create();
  TBitmap* Picture = TBitmap::Create(16, 16);
  Glyph->SetGlyph(Picture);
  Picture->Free();
  // A new glyph already has -1, so this is no change. Later -7 is stored as -1, which is why -3
  // after it changes nothing either.
  EXPECT_FALSE(Glyph->SetMargin(-1));
  EXPECT_TRUE(Glyph->SetMargin(5));
  EXPECT_TRUE(Glyph->SetMargin(-7));
  EXPECT_EQ(Glyph->GetMargin(), -1);
  EXPECT_FALSE(Glyph->SetMargin(-3));
  EXPECT_TRUE(Glyph->SetMargin(3));
  EXPECT_TRUE(Glyph->SetSpacing(-2));
  EXPECT_EQ(Glyph->GetSpacing(), -1);
  EXPECT_FALSE(Glyph->SetSpacing(-1));
  EXPECT_TRUE(Glyph->SetSpacing(2));
  TBitmap* Surface = TBitmap::Create(100, 40);
  TCanvas* Canvas = Surface->GetCanvas();
  Canvas->GetFont()->Assign(Form->GetFont());
  const TRect Area = Rect(0, 0, 100, 40);
  const struct {
    TButtonLayout Layout, Mirrored;
  } Cases[] = {{blGlyphLeft, blGlyphRight},
               {blGlyphRight, blGlyphLeft},
               {blGlyphTop, blGlyphTop},
               {blGlyphBottom, blGlyphBottom}};
  for (const auto& C : Cases) {
    // Moves to a different layout first, so that the next call is a real change even for the
    // layout the glyph already had.
    Glyph->SetLayout(C.Layout == blGlyphTop ? blGlyphBottom : blGlyphTop);
    EXPECT_TRUE(Glyph->SetLayout(C.Layout));
    EXPECT_FALSE(Glyph->SetLayout(C.Layout));
    // The short Draw uses the kept layout, margin 3 and spacing 2 set above; it has to return the
    // same as the long one given those values outright.
    EXPECT_EQ(Glyph->Draw(Canvas, Area, "Go", bsUp, DT_SINGLELINE, false),
              Glyph->Draw(Canvas, Area, "Go", C.Layout, 3, 2, bsUp, DT_SINGLELINE))
        << C.Layout;
    EXPECT_EQ(Glyph->Draw(Canvas, Area, "Go", bsUp, DT_SINGLELINE, true),
              Glyph->Draw(Canvas, Area, "Go", C.Mirrored, 3, 2, bsUp, DT_SINGLELINE))
        << C.Layout;
  }
  Surface->Free();
  Glyph->Free();
}

// [SECTION] Actions and design state
// ---------------------------------------------------------------

TEST_F(SpeedButtonTest, ASpeedButtonIsDownWhileItsActionIsChecked) {
  TAction* Act = TAction::Create(Form);
  Act->SetName("actBold");
  Act->SetCaption("Bold");
  Act->SetHint("Bold text");
  Act->SetGroupIndex(3);
  Act->SetChecked(true);
  Act->SetOnExecute(Log.Execute());
  // The logging OnClick is removed first, so the log at the end can show the action's execute
  // alone.
  Alone->SetOnClick(nullptr);
  Alone->SetAction(Act);
  EXPECT_EQ(Alone->GetGroupIndex(), 3);
  EXPECT_TRUE(Alone->GetDown());
  EXPECT_EQ(Alone->GetHint(), "Bold text");
  // Down and GroupIndex now come from the action, so the button does not store them itself.
  EXPECT_FALSE(IsStoredProp(Alone, GetPropInfo(Alone->ClassType(), "Down")));
  EXPECT_FALSE(IsStoredProp(Alone, GetPropInfo(Alone->ClassType(), "GroupIndex")));
  // Needed before the action is unchecked: otherwise the button, as the down one of its group,
  // could not be raised by code.
  Alone->SetAllowAllUp(true);
  Act->SetChecked(false);
  EXPECT_FALSE(Alone->GetDown());
  Click(Alone);
  EXPECT_EQ(Log.Take(), "execute(actBold)");
}

TEST_F(SpeedButtonTest, InDesignStateASpeedButtonStaysAsItIs) {
  DesignWithGreedyHook();
  // Outside design state this click would give "100" and log click(A).
  Click(A);
  ControlKey('A', {VK_MENU});
  EXPECT_EQ(Downs(), "000");
  EXPECT_EQ(Log.Take(), "");
}

}  // namespace
}  // namespace buttons_test
