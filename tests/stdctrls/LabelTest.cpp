// The label: sized to its caption, its accelerator focusing FocusControl, where its text is
// drawn (alignment and layout), transparency and the disabled look.

#include "EditTestSupport.h"

using namespace text_test;

namespace {

// Expected sizes are measured, not written down: Extent asks DrawText for the size of a text in
// the label's current font, so the tests hold for whatever font is installed. Ink works from the
// other end and finds where dark pixels really landed in a capture of the form. The tests create a
// label, change its properties in steps that build on each other, and compare it with one of these
// two or with the focus. Extent must be called after a font change, as it reads the font at the
// time of the call.
class LabelTest : public TextControlTest {
 protected:
  TLabel* NewLabel(const String& ACaption) {
    TLabel* L = Make<TLabel>(20, 20);
    L->SetCaption(ACaption);
    return L;
  }
  // The caption's extent as the window system measures it (DT_CALCRECT).
  static TSize Extent(TLabel* ALabel, const String& AText, Integer AWidth = 0, UINT AFlags = 0) {
    HDC DC = CreateCompatibleDC(nullptr);
    // The font still belongs to the label. The old object is selected back before DeleteDC so that
    // the font is not left selected in a device context.
    HGDIOBJ Old = SelectObject(DC, ALabel->GetFont()->GetHandle());
    // The width matters only with DT_WORDBREAK, where it is the width to wrap at; otherwise
    // DrawText widens the rectangle to fit the text.
    RECT R = Rect(0, 0, AWidth, 0);
    DrawText(DC, AText.c_str(), -1, &R, DT_CALCRECT | DT_EXPANDTABS | AFlags);
    SelectObject(DC, Old);
    DeleteDC(DC);
    return TSize{R.right, R.bottom};
  }
  // The rectangle of the label's pixels darker than mid-grey, in label coordinates (empty when
  // there are none).
  TRect Ink(TLabel* ALabel, int AThreshold = 128) {
    // Pending paint messages have to be handled first, or the capture would show the label as it
    // was before the last change.
    Pump();
    TWinPicture P = TestScreen().CaptureClient(Form->GetHandle());
    TRect B = ALabel->GetBoundsRect();
    // The rectangle starts inside out, so the first dark pixel sets all four sides. If none is
    // found, right stays at -1, which is the test for an empty result.
    TRect R = Rect(10000, 10000, -1, -1);
    for (int Y = B.top; Y < B.bottom; ++Y)
      for (int X = B.left; X < B.right; ++X) {
        COLORREF C = P.Pixel(X, Y);
        // The three channels are averaged: pure yellow gives (255 + 255 + 0) / 3 = 170, which is
        // light at the default threshold of 128 but dark at 200.
        if ((GetRValue(C) + GetGValue(C) + GetBValue(C)) / 3 < AThreshold) {
          R.left = std::min<LONG>(R.left, X - B.left);
          R.top = std::min<LONG>(R.top, Y - B.top);
          // The 1 makes right and bottom exclusive: a single dark pixel at (5, 7) gives (5, 7, 6,
          // 8).
          R.right = std::max<LONG>(R.right, X - B.left + 1);
          R.bottom = std::max<LONG>(R.bottom, Y - B.top + 1);
        }
      }
    return R.right < 0 ? TRect() : R;
  }
};

// [SECTION] Size ---------------------------------------------------------------------------------

TEST_F(LabelTest, AutoSizeFollowsTheCaptionAndTheFont) {
  TLabel* L = NewLabel("Caption");
  // Measured in the starting font and used below as the height of one line. That works again for
  // the empty caption only because the font size is put back to 8 first.
  TSize E = Extent(L, "Caption");
  EXPECT_EQ(L->GetWidth(), E.cx);
  EXPECT_EQ(L->GetHeight(), E.cy);
  L->SetCaption("A longer caption");
  EXPECT_EQ(L->GetWidth(), Extent(L, "A longer caption").cx);
  L->SetCaption("&Accelerator");
  EXPECT_EQ(L->GetWidth(), Extent(L, "&Accelerator").cx) << "the '&' takes no room";
  L->SetShowAccelChar(false);
  EXPECT_EQ(L->GetWidth(), Extent(L, "&Accelerator", 0, DT_NOPREFIX).cx);
  L->SetCaption("Two\nlines");
  EXPECT_EQ(L->GetHeight(), 2 * E.cy);
  L->GetFont()->SetSize(16);
  EXPECT_EQ(L->GetHeight(), Extent(L, "Two\nlines").cy);
  EXPECT_GT(L->GetHeight(), 2 * E.cy);
  // An empty caption keeps the height of a line.
  L->GetFont()->SetSize(8);
  L->SetCaption("");
  EXPECT_EQ(L->GetHeight(), E.cy);
  EXPECT_GT(L->GetWidth(), 0);
  // A size set while AutoSize is off stays.
  L->SetAutoSize(false);
  L->SetBounds(20, 20, 200, 50);
  L->SetCaption("x");
  EXPECT_EQ(L->GetWidth(), 200);
  EXPECT_EQ(L->GetHeight(), 50);
  // Switching AutoSize on resizes the label at once, without waiting for a new caption.
  L->SetAutoSize(true);
  EXPECT_EQ(L->GetWidth(), Extent(L, "x").cx);
}

TEST_F(LabelTest, RightAlignedTextKeepsItsRightEdgeAndWrappedTextItsWidth) {
  TLabel* L = NewLabel("Short");
  L->SetAlignment(taRightJustify);
  // Taken before the caption grows. The label then has to move its left edge, from 20 to somewhere
  // below it, to keep this one in place.
  const Integer Right = L->GetLeft() + L->GetWidth();
  L->SetCaption("Something much longer");
  EXPECT_EQ(L->GetLeft() + L->GetWidth(), Right);
  EXPECT_LT(L->GetLeft(), 20);
  TLabel* W = NewLabel("");
  // Wrapping is switched on before the width is set. Without it AutoSize would fit the width to
  // the caption and the 80 would be lost.
  W->SetWordWrap(true);
  W->SetWidth(80);
  W->SetCaption("Words that wrap onto several lines of this label");
  EXPECT_EQ(W->GetWidth(), 80);
  EXPECT_EQ(W->GetHeight(), Extent(W, W->GetCaption(), 80, DT_WORDBREAK).cy);
  // Guards the comparison above: it would also hold if both heights were those of a single line.
  EXPECT_GE(W->GetHeight(), 3 * Extent(W, "x").cy);
}

TEST_F(LabelTest, ItsCaptionFollowsItsNameWhenPlaced) {
  TLabel* L = Make<TLabel>(20, 20);
  EXPECT_EQ(L->GetCaption(), "");
  L->SetName("Label1");
  EXPECT_EQ(L->GetCaption(), "Label1");
  EXPECT_EQ(L->GetWidth(), Extent(L, "Label1").cx);
  L->SetName("Label2");
  EXPECT_EQ(L->GetCaption(), "Label2");
  // The caption follows the name only while the two are equal. From here they differ, so the next
  // rename leaves the caption alone.
  L->SetCaption("Own text");
  L->SetName("Label3");
  EXPECT_EQ(L->GetCaption(), "Own text");
}

// [SECTION] Accelerator --------------------------------------------------------------------------

TEST_F(LabelTest, AltAndTheAcceleratorFocusTheFocusControl) {
  TLabel* L = NewLabel("&Name:");
  TEdit* First = Make<TEdit>(20, 60);
  TEdit* Target = Make<TEdit>(20, 90);
  Target->SetText("value");
  L->SetFocusControl(Target);
  // The focus starts in another control, so only the key can bring it to Target.
  Focus(First);
  Key('N', {VK_MENU});
  EXPECT_TRUE(Target->Focused());
  EXPECT_EQ(Target->GetSelLength(), 5) << "entering by the keyboard selects, as Tab does";

  struct TCase {
    const char* Caption;
    bool ShowAccel;
    bool Enabled;
    bool Focuses;
  };
  // Alt+N must do nothing in each case: accelerators switched off, the label disabled, "&&"
  // standing for a plain ampersand so that C is the accelerator, and M as the accelerator in
  // "Na&me".
  for (TCase C : {TCase{"&Name:", false, true, false}, TCase{"&Name:", true, false, false},
                  TCase{"Fish && &Chips", true, true, false}, TCase{"Na&me", true, true, false}}) {
    SCOPED_TRACE(C.Caption);
    L->SetCaption(C.Caption);
    L->SetShowAccelChar(C.ShowAccel);
    L->SetEnabled(C.Enabled);
    // Target has the focus from the step before the loop, so it is taken away before each key.
    Focus(First);
    Key('N', {VK_MENU});
    EXPECT_EQ(Target->Focused(), C.Focuses);
  }
  L->SetCaption("Fish && &Chips");
  L->SetShowAccelChar(true);
  L->SetEnabled(true);
  // The caption that ignored N answers to its own letter. The focus is still in First, where the
  // last case left it.
  Key('C', {VK_MENU});
  EXPECT_TRUE(Target->Focused());
  // The reference goes with the control.
  Target->Free();
  EXPECT_EQ(L->GetFocusControl(), nullptr);
  Key('C', {VK_MENU});
}

// [SECTION] Drawing ------------------------------------------------------------------------------

TEST_F(LabelTest, AlignmentAndLayoutPlaceTheText) {
  TLabel* L = NewLabel("Text");
  // AutoSize would shrink the label to its text and leave no spare room for alignment or layout to
  // show.
  L->SetAutoSize(false);
  L->SetBounds(20, 20, 200, 60);
  const TSize E = Extent(L, "Text");
  struct TCase {
    TAlignment Align;
    TTextLayout Layout;
    Integer Left;  // where the text's box starts
    Integer Top;
  };
  // The spare room is halved for the centre and used whole for the far side. A text of 24 x 13
  // would start at (88, 23) when centred and at (176, 47) at the bottom right.
  for (TCase C : {TCase{taLeftJustify, tlTop, 0, 0},
                  TCase{taCenter, tlCenter, (200 - E.cx) / 2, (60 - E.cy) / 2},
                  TCase{taRightJustify, tlBottom, 200 - E.cx, 60 - E.cy}}) {
    SCOPED_TRACE(static_cast<int>(C.Align));
    L->SetAlignment(C.Align);
    L->SetLayout(C.Layout);
    TRect I = Ink(L);
    // An empty result is all zeros and would pass the three checks below in the top-left case.
    ASSERT_GT(I.right, I.left);
    // A glyph's ink need not begin exactly at the edge of its box, hence the tolerance of 3
    // pixels.
    EXPECT_NEAR(I.left, C.Left, 3);
    EXPECT_GE(I.top, C.Top);
    EXPECT_LE(I.bottom, C.Top + E.cy);
  }
}

TEST_F(LabelTest, TransparentShowsTheParentAndOpaquePaintsItsColor) {
  Form->SetColor(clAqua);
  TLabel* L = NewLabel("Text");
  L->SetColor(clYellow);
  ASSERT_TRUE(L->GetTransparent()) << "themed labels start transparent";
  Pump();
  TWinPicture P = TestScreen().CaptureClient(Form->GetHandle());
  TRect B = L->GetBoundsRect();
  EXPECT_EQ(P.Count(B, ColorToRGB(clYellow)), 0);
  L->SetTransparent(false);
  EXPECT_TRUE(L->IsTransparentStored());
  Pump();
  P = TestScreen().CaptureClient(Form->GetHandle());
  // The text covers some of the background, so more than half is asked for, not all of it.
  EXPECT_GT(P.Count(B, ColorToRGB(clYellow)), B.Width() * B.Height() / 2);
  EXPECT_EQ(P.Count(B, ColorToRGB(clAqua)), 0);
}

TEST_F(LabelTest, ADisabledLabelIsGrey) {
  TLabel* L = NewLabel("Disabled text");
  L->GetFont()->SetSize(14);
  // At 60 only nearly black pixels count. A mid-grey of 128 is skipped here but is found with the
  // threshold of 200 used at the end.
  TRect Normal = Ink(L, 60);
  EXPECT_GT(Normal.right, 0) << "enabled text is dark";
  L->SetEnabled(false);
  TRect Grey = Ink(L, 60);
  EXPECT_EQ(Grey.right, 0) << "no pixel of disabled text is dark";
  EXPECT_GT(Ink(L, 200).right, 0) << "but the text is there";
}

TEST_F(LabelTest, AClickReachesTheLabelsEvent) {
  TLabel* L = NewLabel("Click me");
  Integer Clicks = 0;
  // The event is bound to this object's address and the object points at Clicks, so both must be
  // alive when the click arrives.
  struct TCounter {
    Integer* N;
    void Clicked(TObject*) { ++*N; }
  } Counter{&Clicks};
  L->SetOnClick(TNotifyEvent::Bind<&TCounter::Clicked>(&Counter));
  Click(L, Point(3, 3));
  EXPECT_EQ(Clicks, 1);
}

}  // namespace
