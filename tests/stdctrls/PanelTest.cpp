// Panels: published properties and defaults, the caption that follows the name, the client area
// that the bevels and the border leave to aligned children, the painted bevels, border and
// caption, the border style, the parent's background, input and design state.
#include "PanelTestSupport.h"
#include "stdctrls/Panel.h"

#include <gtest/gtest.h>

using namespace panels_test;

namespace {

// A fixture that gives each test one panel, Panel1, 185 by 41 pixels. The expected rectangles and
// pixel positions in the tests are worked out from that size: without a border the last pixel is
// (184, 40), so a change of the bounds here means recalculating them.
class PanelTest : public PanelsTest {
 protected:
  TPanel* P = nullptr;
  // The handlers below append to this, so one comparison checks which events fired, how often and
  // in what order.
  String Trace;

  void SetUp() override {
    PanelsTest::SetUp();
    // The base set-up has to come first, because Put places the panel on the form.
    P = Put<TPanel>("Panel1", Bounds(20, 20, 185, 41));
  }
  // The handlers are static and get the fixture back through the data pointer, so they must be
  // bound together with this. The trailing space keeps successive events apart in the trace.
  static void OnClick(void* D, TObject*) { static_cast<PanelTest*>(D)->Trace += "Click "; }
  static void OnDblClick(void* D, TObject*) { static_cast<PanelTest*>(D)->Trace += "DblClick "; }
  // Pixels in a rectangle of the panel that differ from a colour.
  int CountOther(TRect R, TColor AColor) {
    // One capture serves the whole count, so all pixels come from the same moment.
    TWinPicture S = Shot();
    int N = 0;
    // The right and bottom edges are exclusive: Rect(0, 0, 185, 41) covers columns 0 to 184 and
    // rows 0 to 40.
    for (LONG Y = R.top; Y < R.bottom; ++Y)
      for (LONG X = R.left; X < R.right; ++X)
        if (PixelAt(S, P, Point(X, Y)) != Rgb(AColor)) ++N;
    return N;
  }
};

TEST_F(PanelTest, PublishedPropertiesInTheFrameworksOrder) {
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
                              "Alignment",
                              "Anchors",
                              "AutoSize",
                              "BevelInner",
                              "BevelOuter",
                              "BevelWidth",
                              "BiDiMode",
                              "BorderWidth",
                              "BorderStyle",
                              "Caption",
                              "Color",
                              "Constraints",
                              "Ctl3D",
                              "DoubleBuffered",
                              "DragCursor",
                              "DragKind",
                              "DragMode",
                              "Enabled",
                              "FullRepaint",
                              "Font",
                              "Locked",
                              "ParentBiDiMode",
                              "ParentBackground",
                              "ParentColor",
                              "ParentCtl3D",
                              "ParentFont",
                              "ParentShowHint",
                              "PopupMenu",
                              "ShowCaption",
                              "ShowHint",
                              "TabOrder",
                              "TabStop",
                              "VerticalAlignment",
                              "Visible",
                              "StyleElements",
                              "OnCanResize",
                              "OnClick",
                              "OnConstrainedResize",
                              "OnContextPopup",
                              "OnDblClick",
                              "OnDragDrop",
                              "OnDragOver",
                              "OnEndDrag",
                              "OnEnter",
                              "OnExit",
                              "OnMouseDown",
                              "OnMouseEnter",
                              "OnMouseLeave",
                              "OnMouseMove",
                              "OnMouseUp",
                              "OnResize",
                              "OnStartDrag"};
  // The whole list is compared, so a property that is added, missing or out of place fails the
  // test.
  EXPECT_EQ(PublishedFromLeft(TPanel::StaticClass()), Want);
}

// Every published default, and a new panel writes only its bounds, caption and tab order.
TEST_F(PanelTest, ANewPanelHasTheFrameworksDefaultsAndStoresLittle) {
  // Created directly and not through Put, so that the defaults are read before a name, bounds or a
  // parent is set.
  TPanel* Fresh = TPanel::Create(Form);
  EXPECT_EQ(Fresh->GetWidth(), 185);
  EXPECT_EQ(Fresh->GetHeight(), 41);
  EXPECT_EQ(Fresh->GetBevelOuter(), bvRaised);
  EXPECT_EQ(Fresh->GetBevelInner(), bvNone);
  EXPECT_EQ(Fresh->GetBevelWidth(), 1);
  EXPECT_EQ(Fresh->GetBorderWidth(), 0);
  EXPECT_EQ(Fresh->GetBorderStyle(), bsNone);
  EXPECT_EQ(Fresh->GetAlignment(), taCenter);
  EXPECT_EQ(Fresh->GetVerticalAlignment(), taVerticalCenter);
  EXPECT_EQ(Fresh->GetColor(), clBtnFace);
  EXPECT_FALSE(Fresh->GetParentColor());
  EXPECT_TRUE(Fresh->GetParentBackground());
  EXPECT_TRUE(Fresh->GetShowCaption());
  EXPECT_TRUE(Fresh->GetFullRepaint());
  EXPECT_FALSE(Fresh->GetLocked());
  EXPECT_FALSE(Fresh->GetTabStop());
  EXPECT_TRUE(Fresh->GetControlStyle().Contains(csAcceptsControls));
  EXPECT_TRUE(Fresh->GetControlStyle().Contains(csSetCaption));
  // No caption is set anywhere in this test: the 'Panel2' expected in the text below comes from
  // this call, as the caption follows the name.
  Fresh->SetName("Panel2");
  Fresh->SetBounds(8, 80, 185, 41);
  Fresh->SetParent(Form);
  // The comparison takes in the whole block, so one extra property written at its default fails
  // it. Width and Height are expected even though they equal the defaults, and the tab order is 1
  // because Panel1 is already on the form.
  EXPECT_EQ(ObjectBlock(ObjectText(Form), "  object Panel2: TPanel"),
            "  object Panel2: TPanel\n"
            "    Left = 8\n"
            "    Top = 80\n"
            "    Width = 185\n"
            "    Height = 41\n"
            "    Caption = 'Panel2'\n"
            "    TabOrder = 1\n"
            "  end\n");
}

TEST_F(PanelTest, NonDefaultValuesAreWrittenAndParentBackgroundOnlyOnceSet) {
  P->SetBevelInner(bvLowered);
  P->SetBevelOuter(bvNone);
  P->SetBevelWidth(2);
  P->SetBorderWidth(3);
  P->SetBorderStyle(bsSingle);
  P->SetAlignment(taLeftJustify);
  P->SetVerticalAlignment(taAlignTop);
  P->SetShowCaption(false);
  P->SetColor(clWhite);
  P->SetParentBackground(false);
  String Block = ObjectBlock(ObjectText(Form), "  object Panel1: TPanel");
  // Each line is looked for on its own, so this checks that the values are written but not their
  // order.
  for (const char* Line :
       {"    Alignment = taLeftJustify\n", "    BevelInner = bvLowered\n",
        "    BevelOuter = bvNone\n", "    BevelWidth = 2\n", "    BorderWidth = 3\n",
        "    BorderStyle = bsSingle\n", "    Color = clWhite\n", "    ParentBackground = False\n",
        "    ShowCaption = False\n", "    VerticalAlignment = taAlignTop\n"})
    EXPECT_NE(Block.find(Line), String::npos) << Line << Block;
  // Set back to the default it is not written again.
  P->SetParentBackground(true);
  // This searches the text of the whole form and not just the panel's block, so it holds only
  // while no other object there writes the property.
  EXPECT_EQ(ObjectText(Form).find("ParentBackground"), String::npos);
}

TEST_F(PanelTest, TheCaptionFollowsTheNameOnlyWhileItStillEqualsIt) {
  struct TCase {
    const char* Caption;
    const char* NewName;
    const char* Expected;
  };
  const TCase Cases[] = {
      {"Panel1", "Toolbar", "Toolbar"},  // still the name: follows
      {"Hello", "Other", "Hello"},       // set by hand: kept
      {"", "Third", ""},                 // cleared by hand: kept
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.NewName);
    // The name goes back first and the caption is set after it, because a rename compares the
    // caption with the name being replaced. In the second case the panel is Panel1 with caption
    // Hello, so renaming it to Other leaves Hello.
    P->SetName("Panel1");
    P->SetCaption(C.Caption);
    P->SetName(C.NewName);
    EXPECT_EQ(P->GetCaption(), C.Expected);
  }
}

TEST_F(PanelTest, AlignedChildrenShareWhatTheBevelsAndTheBorderLeave) {
  struct TCase {
    TBevelCut Outer, Inner;
    Integer BevelWidth, BorderWidth;
    TBorderStyle Style;
    TRect Child;  // the alClient child's bounds, in the panel's client coordinates
  };
  // The inset on each side is BorderWidth plus BevelWidth for each bevel that is not bvNone;
  // bvSpace counts although it draws nothing. In the third case that is 3 + 2 + 2 = 7, which
  // leaves 7 to 178 across and 7 to 34 down.
  const TCase Cases[] = {
      {bvRaised, bvNone, 1, 0, bsNone, Rect(1, 1, 184, 40)},
      {bvNone, bvNone, 1, 0, bsNone, Rect(0, 0, 185, 41)},
      {bvRaised, bvLowered, 2, 3, bsNone, Rect(7, 7, 178, 34)},
      {bvSpace, bvNone, 4, 0, bsNone, Rect(4, 4, 181, 37)},
      {bvNone, bvRaised, 1, 5, bsNone, Rect(6, 6, 179, 35)},
      // The client edge takes two pixels a side out of the client area first.
      {bvRaised, bvNone, 1, 0, bsSingle, Rect(1, 1, 180, 36)},
  };
  TPanel* Child = Put<TPanel>("Inner", Bounds(0, 0, 10, 10), P);
  // Aligned once, before the loop, so the cases also check that a changed bevel or border lays the
  // child out again.
  Child->SetAlign(alClient);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << C.Outer << "/" << C.Inner << " bevel " << C.BevelWidth
                                      << " border " << C.BorderWidth << " style " << C.Style);
    // All five properties are set in every case, so nothing carries over from the case before.
    P->SetBevelOuter(C.Outer);
    P->SetBevelInner(C.Inner);
    P->SetBevelWidth(C.BevelWidth);
    P->SetBorderWidth(C.BorderWidth);
    P->SetBorderStyle(C.Style);
    Pump();
    EXPECT_EQ(Child->GetBoundsRect(), C.Child);
    // The inner rectangle has to agree with the layout, as both describe the same remaining area.
    EXPECT_EQ(P->GetInnerRect(), C.Child);
  }
}

TEST_F(PanelTest, TheBevelsAndTheBorderArePaintedFromTheOutsideIn) {
  // The panel must fill itself with its own white and have no caption, or the parent's colour or
  // text could end up in the sampled pixels.
  P->SetParentBackground(false);
  P->SetColor(clWhite);
  P->SetCaption("");
  struct TCase {
    TBevelCut Outer, Inner;
    Integer BevelWidth, BorderWidth;
    // Pixels along the diagonal from the top-left corner, and at the bottom-right corner.
    std::vector<TColor> Diagonal;
    TColor BottomRight;
  };
  // With raised outside, lowered inside, bevel 1 and border 2, the diagonal reads: pixel 0 the
  // outer highlight, pixels 1 and 2 the border in the panel's colour, pixel 3 the inner bevel's
  // shadow, pixel 4 the face. The corner at the bottom right belongs to the outer bevel, so it has
  // the opposite shade of pixel 0, or plain white where that bevel draws nothing.
  const TCase Cases[] = {
      {bvRaised, bvNone, 1, 0, {clBtnHighlight, clWhite}, clBtnShadow},
      {bvLowered, bvNone, 1, 0, {clBtnShadow, clWhite}, clBtnHighlight},
      {bvRaised, bvNone, 2, 0, {clBtnHighlight, clBtnHighlight, clWhite}, clBtnShadow},
      {bvRaised,
       bvLowered,
       1,
       2,
       {clBtnHighlight, clWhite, clWhite, clBtnShadow, clWhite},
       clBtnShadow},
      {bvNone, bvNone, 1, 0, {clWhite, clWhite}, clWhite},
      {bvSpace, bvRaised, 1, 0, {clWhite, clBtnHighlight, clWhite}, clWhite},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << C.Outer << "/" << C.Inner << " bevel " << C.BevelWidth
                                      << " border " << C.BorderWidth);
    P->SetBevelOuter(C.Outer);
    P->SetBevelInner(C.Inner);
    P->SetBevelWidth(C.BevelWidth);
    P->SetBorderWidth(C.BorderWidth);
    TWinPicture S = Shot();
    for (size_t I = 0; I < C.Diagonal.size(); ++I) {
      LONG N = static_cast<LONG>(I);
      EXPECT_EQ(PixelAt(S, P, Point(N, N)), Rgb(C.Diagonal[I])) << "at " << I;
    }
    EXPECT_EQ(PixelAt(S, P, Point(184, 40)), Rgb(C.BottomRight));
  }
}

// With ParentBackground (themes on) the panel shows its parent's colour and not its own.
TEST_F(PanelTest, ParentBackgroundShowsTheParentsColourInsteadOfTheOwn) {
  // The sampled point lies near the middle of the panel, where a centred caption would be drawn.
  P->SetCaption("");
  Form->SetColor(clYellow);
  P->SetColor(clRed);
  Pump();
  EXPECT_EQ(PixelAt(Shot(), P, Point(90, 20)), Rgb(clYellow));
  P->SetParentBackground(false);
  EXPECT_EQ(PixelAt(Shot(), P, Point(90, 20)), Rgb(clRed));
  // A panel inside a panel that shows through shows the grandparent's colour.
  P->SetParentBackground(true);
  // The inner panel keeps the default ParentBackground. Yellow here shows that the colour comes
  // through both panels, since the outer one's own colour is still red.
  TPanel* Inner = Put<TPanel>("Inner", Bounds(40, 5, 60, 30), P);
  Inner->SetCaption("");
  Inner->SetBevelOuter(bvNone);
  EXPECT_EQ(PixelAt(Shot(), Inner, Point(30, 15)), Rgb(clYellow));
}

TEST_F(PanelTest, TheCaptionIsPlacedByAlignmentAndVerticalAlignment) {
  P->SetParentBackground(false);
  P->SetCaption("WWWW");
  // A bevel would be counted as ink, because the counts below take every pixel that is not
  // clBtnFace, the panel's default colour.
  P->SetBevelOuter(bvNone);
  P->GetFont()->SetColor(clBlack);
  // Three bands, each 60 pixels wide, with small gaps between them that are not checked. For a
  // centred caption to stay out of the left band, the text must be narrower than about 65 pixels,
  // so a longer caption or larger font needs new bands.
  TRect Left = Rect(0, 0, 60, 41), Middle = Rect(62, 0, 122, 41), Right = Rect(125, 0, 185, 41);
  TRect Top = Rect(0, 0, 185, 14), Bottom = Rect(0, 28, 185, 41);
  struct TCase {
    TAlignment A;
    TVerticalAlignment V;
    TRect Inked, Clean;
  };
  const TCase Cases[] = {
      {taCenter, taVerticalCenter, Middle, Left},
      {taLeftJustify, taVerticalCenter, Left, Right},
      {taRightJustify, taVerticalCenter, Right, Left},
      {taCenter, taAlignTop, Top, Bottom},
      {taCenter, taAlignBottom, Bottom, Top},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << C.A << "/" << C.V);
    P->SetAlignment(C.A);
    P->SetVerticalAlignment(C.V);
    // More than 20 pixels asks for real text in the expected band, while the opposite band must
    // have none at all.
    EXPECT_GT(CountOther(C.Inked, clBtnFace), 20);
    EXPECT_EQ(CountOther(C.Clean, clBtnFace), 0);
  }
  // ShowCaption off paints no text at all.
  P->SetShowCaption(false);
  EXPECT_EQ(CountOther(Rect(0, 0, 185, 41), clBtnFace), 0);
}

TEST_F(PanelTest, TheBorderStyleFramesTheWindowWithTheClientEdgeOrALine) {
  HWND H = P->GetHandle();
  EXPECT_EQ(GetWindowLong(H, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  P->SetBorderStyle(bsSingle);
  // The handle is fetched again after each change, so the styles are read from the current window
  // even if the change created a new one.
  H = P->GetHandle();
  EXPECT_NE(GetWindowLong(H, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  // Two pixels of client edge on each side: 185 - 4 = 181.
  EXPECT_EQ(P->GetClientWidth(), 181);
  // Without Ctl3D the same border style becomes a plain one-pixel line, so the client width grows
  // to 185 - 2 = 183.
  P->SetCtl3D(false);
  H = P->GetHandle();
  EXPECT_EQ(GetWindowLong(H, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_NE(GetWindowLong(H, GWL_STYLE) & WS_BORDER, 0);
  EXPECT_EQ(P->GetClientWidth(), 183);
}

TEST_F(PanelTest, WrongValuesRaiseAndChangeNothing) {
  // Starting from 3 and not from the default 1 shows that a refused value leaves the old one in
  // place and does not reset it.
  P->SetBevelWidth(3);
  EXPECT_THROW(P->SetBevelWidth(0), ERangeError);
  EXPECT_EQ(P->GetBevelWidth(), 3);
  // bsSizeable belongs to the same enumeration, so it compiles, but a panel accepts it no more
  // than a bevel width of 0.
  EXPECT_THROW(P->SetBorderStyle(bsSizeable), ERangeError);
  EXPECT_EQ(P->GetBorderStyle(), bsNone);
}

// The mouse at run time, and in design state with a hook that takes everything.
TEST_F(PanelTest, ClicksReachTheEventsAtRunTimeAndNothingReachesThemInDesignState) {
  P->SetOnClick(TNotifyEvent::Bind(&OnClick, this));
  // Bound although no double click is made, so that two clicks taken for one would show up in the
  // trace.
  P->SetOnDblClick(TNotifyEvent::Bind(&OnDblClick, this));
  Click(P, Point(30, 20));
  EXPECT_EQ(Trace, "Click ");
  // The trace still holds the click made at run time and has to be emptied before the design state
  // is checked.
  Trace.clear();
  Design(true);
  Click(P, Point(30, 20));
  Key('A');
  Key(VK_RETURN);
  EXPECT_EQ(Trace, "");
  // Neither the typed letter nor Return may have altered the caption.
  EXPECT_EQ(P->GetCaption(), "Panel1");
}

}  // namespace
