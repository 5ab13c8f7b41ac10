// Status bars: published properties and defaults of the bar and its panels, the panels collection
// and its name paths, where each panel lies, what is painted (text, separators, the simple
// panel, owner-drawn panels, the size grip), the grip that sizes the form, the system font,
// AutoHint, and design state.
#include "PanelTestSupport.h"
#include "stdctrls/Panel.h"
#include "stdctrls/StatusBar.h"

#include <gtest/gtest.h>

using namespace panels_test;

namespace {

// Puts one status bar on a test form and checks it through what it reports, what it paints and how
// it answers input. Before each test the fixture places the bar and runs the queue, so that
// alignment has settled when bounds are read. Tests then change properties and compare getters,
// panel rectangles, pixels of a fresh picture or the form's text stream. Those that need panels
// call ThreePanels, whose widths of 50, 80 and 60 put the inner edges at 50 and 130, and the
// expected rectangles and pixel points are built on these numbers.
class StatusBarTest : public PanelsTest {
 protected:
  TStatusBar* SB = nullptr;
  // Handed to the OnHint handler by address, so it lives in the fixture and outlasts the binding.
  String Trace;
  void SetUp() override {
    PanelsTest::SetUp();
    // Of these bounds just the height lasts: the bar aligns itself to the bottom, so left, top and
    // width come from the form's client area once the queue has run.
    SB = Put<TStatusBar>("StatusBar1", Bounds(0, 0, 100, 19));
    Pump();
  }
  // Call it on a bar without panels. The texts go to indexes 0 to 2, so a panel already there
  // would be taken for the first one and the edges would shift.
  void ThreePanels() {
    for (Integer W : {50, 80, 60}) SB->GetPanels()->Add()->SetWidth(W);
    SB->GetPanels()->GetItem(0)->SetText("One");
    SB->GetPanels()->GetItem(1)->SetText("Two");
    SB->GetPanels()->GetItem(2)->SetText("Three");
  }
  // Pixels in a rectangle of the bar that differ from its face.
  int Inked(TRect R) {
    // A new picture is taken at each call, so the count shows the bar as it is now, not as it was
    // in a picture the test took earlier. Right and bottom are not counted: Rect(2, 2, 48, 17)
    // looks at 46 by 15 pixels, and an empty rectangle gives 0.
    TWinPicture S = Shot();
    int N = 0;
    for (LONG Y = R.top; Y < R.bottom; ++Y)
      for (LONG X = R.left; X < R.right; ++X)
        if (PixelAt(S, SB, Point(X, Y)) != Rgb(clBtnFace)) ++N;
    return N;
  }
};

TEST_F(StatusBarTest, PublishedPropertiesAndDefaults) {
  // The lists are compared whole, so a property that is added, dropped or merely declared in
  // another place makes the test fail.
  std::vector<String> Want = {"Left",           "Top",
                              "Width",          "Height",
                              "Cursor",         "Hint",
                              "HelpType",       "HelpKeyword",
                              "HelpContext",    "Action",
                              "Align",          "Anchors",
                              "AutoHint",       "BiDiMode",
                              "BorderWidth",    "Color",
                              "DoubleBuffered", "DragCursor",
                              "DragKind",       "DragMode",
                              "Enabled",        "Font",
                              "Constraints",    "Panels",
                              "ParentBiDiMode", "ParentColor",
                              "ParentFont",     "ParentShowHint",
                              "PopupMenu",      "ShowHint",
                              "SimplePanel",    "SimpleText",
                              "SizeGrip",       "UseSystemFont",
                              "Visible",        "StyleElements",
                              "OnClick",        "OnContextPopup",
                              "OnDblClick",     "OnDragDrop",
                              "OnDragOver",     "OnEndDrag",
                              "OnHint",         "OnMouseDown",
                              "OnMouseEnter",   "OnMouseLeave",
                              "OnMouseMove",    "OnMouseUp",
                              "OnResize",       "OnStartDrag",
                              "OnDrawPanel"};
  EXPECT_EQ(PublishedFromLeft(TStatusBar::StaticClass()), Want);
  TPropList Props = GetPropList(TStatusPanel::StaticClass(), tkAny, false);
  std::vector<String> Names;
  for (PPropInfo P : Props) Names.push_back(P->Name);
  EXPECT_EQ(Names, (std::vector<String>{"Alignment", "Bevel", "BiDiMode", "ParentBiDiMode", "Style",
                                        "Text", "Width"}));

  // The form owns this bar but is not made its parent, so the values read below are those of the
  // constructor, before alignment or a parent can alter them.
  TStatusBar* Fresh = TStatusBar::Create(Form);
  EXPECT_EQ(Fresh->GetAlign(), alBottom);
  EXPECT_EQ(Fresh->GetHeight(), 19);
  EXPECT_EQ(Fresh->GetColor(), clBtnFace);
  EXPECT_FALSE(Fresh->GetParentColor());
  EXPECT_FALSE(Fresh->GetParentFont());
  EXPECT_TRUE(Fresh->GetUseSystemFont());
  EXPECT_TRUE(Fresh->GetSizeGrip());
  EXPECT_FALSE(Fresh->GetSimplePanel());
  EXPECT_FALSE(Fresh->GetAutoHint());
  EXPECT_FALSE(Fresh->GetTabStop());
  EXPECT_FALSE(Fresh->GetControlStyle().Contains(csAcceptsControls));
  TStatusPanel* P = Fresh->GetPanels()->Add();
  EXPECT_EQ(P->GetWidth(), 50);
  EXPECT_EQ(P->GetAlignment(), taLeftJustify);
  EXPECT_EQ(P->GetBevel(), pbLowered);
  EXPECT_EQ(P->GetStyle(), psText);
  EXPECT_TRUE(P->GetParentBiDiMode());

  // The bar on the form takes the bottom; it writes only its bounds and its panels' widths.
  SB->GetPanels()->Add();
  // The leading two spaces match an object nested directly in the form. ObjectBlock cuts out this
  // bar's part, so the rest of the form's text does not matter. Panel width 50 is expected in the
  // text although a new panel starts with it.
  String Block = ObjectBlock(ObjectText(Form), "  object StatusBar1: TStatusBar");
  EXPECT_EQ(Block,
            "  object StatusBar1: TStatusBar\n"
            "    Left = 0\n"
            "    Top = " +
                std::to_string(Form->GetClientHeight() - 19) +
                "\n"
                "    Width = " +
                std::to_string(Form->GetClientWidth()) +
                "\n"
                "    Height = 19\n"
                "    Panels = <\n"
                "      item\n"
                "        Width = 50\n"
                "      end>\n"
                "  end\n");
}

TEST_F(StatusBarTest, ThePanelsAreACollectionOfTheBarNamedAfterIt) {
  ThreePanels();
  TStatusPanels* Panels = SB->GetPanels();
  EXPECT_EQ(Panels->GetOwner(), SB);
  EXPECT_EQ(Panels->GetNamePath(), "StatusBar1.Panels");
  EXPECT_EQ(Panels->GetItem(0)->GetNamePath(), "StatusBar1.Panels[0]");
  EXPECT_EQ(Panels->GetItem(2)->GetNamePath(), "StatusBar1.Panels[2]");
  EXPECT_EQ(Panels->GetItem(1)->GetStatusBar(), SB);
  EXPECT_EQ(Panels->GetItem(1)->GetDisplayName(), "Two");
  // Without text a panel has nothing to show as its name, so the display name falls back to the
  // class name.
  Panels->GetItem(1)->SetText("");
  EXPECT_EQ(Panels->GetItem(1)->GetDisplayName(), "TStatusPanel");
  // Panels that follow the bar's direction take a new one; one with its own keeps it.
  Panels->GetItem(2)->SetBiDiMode(bdLeftToRight);
  // Giving panel 2 a mode of its own turned its ParentBiDiMode off, even though the mode is left
  // to right. That flag is what keeps it out of this change.
  SB->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(Panels->GetItem(0)->GetBiDiMode(), bdRightToLeft);
  EXPECT_TRUE(Panels->GetItem(0)->GetParentBiDiMode());
  EXPECT_EQ(Panels->GetItem(2)->GetBiDiMode(), bdLeftToRight);
  EXPECT_FALSE(Panels->GetItem(2)->GetParentBiDiMode());
  SB->SetBiDiMode(bdLeftToRight);
  // Renaming the bar renames the paths.
  SB->SetName("Status");
  EXPECT_EQ(Panels->GetItem(0)->GetNamePath(), "Status.Panels[0]");
}

TEST_F(StatusBarTest, EachPanelTakesItsWidthAndTheLastOneTheRest) {
  ThreePanels();
  Integer W = SB->GetWidth();
  // The grip is as wide as a vertical scroll bar, which differs between systems, so the expected
  // right edge is computed instead of written as a number.
  Integer Grip = GetSystemMetrics(SM_CXVSCROLL);
  // The first row of the table leaves room for the grip, so the test stops here if the form does
  // not give the bar one.
  ASSERT_TRUE(SB->HasSizeGrip());
  struct TCase {
    bool SizeGrip, Simple;
    std::vector<TRect> Rects;
  };
  // Panel 0 ends at 50 and panel 1 at 50 + 80 = 130. Panel 2 then runs to the end of the bar, or
  // to the grip, whatever its own width of 60 says. With the simple panel on, each index gives the
  // same rectangle, the full bar less the grip.
  const TCase Cases[] = {
      {true, false, {Rect(0, 0, 50, 19), Rect(50, 0, 130, 19), Rect(130, 0, W - Grip, 19)}},
      {false, false, {Rect(0, 0, 50, 19), Rect(50, 0, 130, 19), Rect(130, 0, W, 19)}},
      {true, true, {Rect(0, 0, W - Grip, 19), Rect(0, 0, W - Grip, 19), Rect(0, 0, W - Grip, 19)}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "grip " << C.SizeGrip << " simple " << C.Simple);
    SB->SetSizeGrip(C.SizeGrip);
    SB->SetSimplePanel(C.Simple);
    for (Integer I = 0; I < 3; ++I) EXPECT_EQ(SB->PanelRect(I), C.Rects[I]) << "panel " << I;
  }
  // A panel too wide for the bar pushes the last one to nothing.
  SB->SetSizeGrip(false);
  SB->SetSimplePanel(false);
  // Panel 1 starts at 50 and is now as wide as the bar, so it ends past the bar's right edge. The
  // last panel must come out with width 0, not with a negative one.
  SB->GetPanels()->GetItem(1)->SetWidth(W);
  EXPECT_EQ(SB->PanelRect(2).Width(), 0);
}

TEST_F(StatusBarTest, TextSeparatorsAndTheSimplePanelArePainted) {
  ThreePanels();
  // With one bevel taken away, a single picture shows both an edge with a separator and one
  // without.
  SB->GetPanels()->GetItem(1)->SetBevel(pbNone);
  TWinPicture S = Shot();
  // The rectangle stays two pixels inside panel 0, so the bevel is not counted as text.
  EXPECT_GT(Inked(Rect(2, 2, 48, 17)), 10);
  // Panel 0's lowered separator at its right edge; panel 1 has none.
  EXPECT_EQ(PixelAt(S, SB, Point(49, 9)), Rgb(clBtnShadow));
  EXPECT_EQ(PixelAt(S, SB, Point(129, 9)), Rgb(clBtnFace));
  // Right-aligned text leaves the panel's left part clean.
  SB->GetPanels()->GetItem(2)->SetText("x");
  SB->GetPanels()->GetItem(2)->SetAlignment(taRightJustify);
  // The grip is still on, so the panel ends before it and the grip's dots cannot be counted as
  // text. A single "x" fits in the last 20 pixels.
  Integer R = SB->PanelRect(2).right;
  EXPECT_EQ(Inked(Rect(132, 0, R - 20, 19)), 0);
  EXPECT_GT(Inked(Rect(R - 20, 0, R, 19)), 0);
  // The simple panel shows its text alone: no separators.
  SB->SetSimpleText("");
  SB->SetSimplePanel(true);
  // S still holds the bar with its panels, so it has to be taken again. The next two checks cover
  // the old edges at 50 and 130.
  S = Shot();
  EXPECT_EQ(PixelAt(S, SB, Point(49, 9)), Rgb(clBtnFace));
  EXPECT_EQ(Inked(Rect(0, 0, 200, 19)), 0);
  SB->SetSimpleText("Ready");
  EXPECT_GT(Inked(Rect(0, 0, 60, 19)), 10);
}

TEST_F(StatusBarTest, OwnerDrawnPanelsArePaintedByOnDrawPanel) {
  ThreePanels();
  SB->GetPanels()->GetItem(1)->SetStyle(psOwnerDraw);
  struct TRec {
    Integer Calls = 0;
    TStatusPanel* Panel = nullptr;
    TRect Rect;
  } Rec;
  // The lambda captures nothing; it reaches the record through the data pointer given to Bind.
  auto Draw = [](void* D, TCustomStatusBar* Bar, TStatusPanel* Panel, const TRect& R) {
    auto* Rc = static_cast<TRec*>(D);
    ++Rc->Calls;
    Rc->Panel = Panel;
    Rc->Rect = R;
    // Red stands out from the face and shadow colours, so a red pixel can be put down to this
    // handler.
    Bar->GetCanvas()->GetBrush()->SetColor(clRed);
    // Drawing past the panel stays inside it.
    Bar->GetCanvas()->FillRect(Rect(0, 0, 1000, 19));
  };
  SB->SetOnDrawPanel(TDrawPanelEvent::Bind(Draw, &Rec));
  TWinPicture S = Shot();
  // A lower bound, because the bar may be painted more than once before the picture is done.
  EXPECT_GE(Rec.Calls, 1);
  EXPECT_EQ(Rec.Panel, SB->GetPanels()->GetItem(1));
  // The handler gets 50 to 128, while PanelRect ends this panel at 130: the last two columns,
  // where the separator goes, are not part of its area.
  EXPECT_EQ(Rec.Rect, Rect(50, 0, 128, 19));
  EXPECT_EQ(PixelAt(S, SB, Point(90, 9)), Rgb(clRed));
  // These two points lie in panels 0 and 2. The fill runs from 0 to 1000, so they would turn red
  // if the drawing were not clipped to the panel.
  EXPECT_NE(PixelAt(S, SB, Point(20, 1)), Rgb(clRed));
  EXPECT_NE(PixelAt(S, SB, Point(140, 1)), Rgb(clRed));
}

// The grip shows only in the bottom right corner of a sizeable form, and there it is the
// form's sizing corner: a drag from it sizes the form.
TEST_F(StatusBarTest, TheSizeGripShowsOnSizeableFormsAndSizesThem) {
  EXPECT_TRUE(SB->HasSizeGrip());
  TRect G = SB->SizeGripRect();
  // Right and bottom lie just outside the rectangle, so 3 less is a point well within the corner.
  // Both points are turned into screen coordinates, which WM_NCHITTEST and MoveMouse expect.
  POINT In = SB->ClientToScreen(Point(G.right - 3, G.bottom - 3));
  POINT Out = SB->ClientToScreen(Point(10, 9));
  // The handle is asked for at each call, so the lambda still works if a later change of border
  // style makes a new window.
  auto Hit = [&](POINT P) {
    return SendMessage(SB->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(P.x, P.y));
  };
  EXPECT_EQ(Hit(In), HTBOTTOMRIGHT);
  EXPECT_EQ(Hit(Out), HTCLIENT);
  // The grip's dots darken the corner.
  EXPECT_GT(Inked(G), 3);

  Integer W = Form->GetWidth(), H = Form->GetHeight();
  TestScreen().MoveMouse(In);
  // Both steps are queued before the button goes down. A press on the sizing corner starts a loop
  // of its own that ends with the release, so steps added after it would come too late. The move
  // of 40 and 30 pixels must show up unchanged in the form's size.
  TestScreen().PushStep([&] { TestScreen().MoveMouse(Point(In.x + 40, In.y + 30)); });
  TestScreen().PushStep([&] { TestScreen().ReleaseButton(wmbLeft); });
  TestScreen().PressButton(wmbLeft);
  Pump();
  EXPECT_EQ(Form->GetWidth(), W + 40);
  EXPECT_EQ(Form->GetHeight(), H + 30);

  struct TCase {
    TFormBorderStyle Style;
    bool Grip;
    TAlign Align;
    bool Shows;
  };
  // Three things must hold together: a sizeable border, SizeGrip on and the bar at the bottom.
  // Each row that expects no grip breaks just one of them, so a failing row names its condition.
  const TCase Cases[] = {
      {bsSizeable, true, alBottom, true},   {bsSizeToolWin, true, alBottom, true},
      {bsSingle, true, alBottom, false},    {bsDialog, true, alBottom, false},
      {bsSizeable, false, alBottom, false}, {bsSizeable, true, alTop, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message()
                 << "style " << C.Style << " grip " << C.Grip << " align " << C.Align);
    Form->SetBorderStyle(C.Style);
    SB->SetSizeGrip(C.Grip);
    SB->SetAlign(C.Align);
    // The new border and alignment have to settle before the grip and the bar's width are read.
    Pump();
    EXPECT_EQ(SB->HasSizeGrip(), C.Shows);
    if (!C.Shows) {
      // The same corner as before, 3 pixels in from the right and at 19 - 3 = 16 down, now has to
      // count as plain client area.
      EXPECT_EQ(Hit(SB->ClientToScreen(Point(SB->GetWidth() - 3, 16))), HTCLIENT);
    }
  }
}

TEST_F(StatusBarTest, TheSystemFontUntilAnotherFontIsSet) {
  NONCLIENTMETRICS M;
  // Windows reads the size first and fails the call if it is not set.
  M.cbSize = sizeof(M);
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(M), &M, 0));
  EXPECT_EQ(SB->GetFont()->GetName(), M.lfStatusFont.lfFaceName);
  // Streams the form anew at each call, so the checks before and after a change see different
  // text.
  auto Block = [&] { return ObjectBlock(ObjectText(Form), "  object StatusBar1: TStatusBar"); };
  EXPECT_EQ(Block().find("Font."), String::npos);
  // The change goes through the font object, not through the bar, and still has to switch
  // UseSystemFont off.
  SB->GetFont()->SetSize(14);
  EXPECT_FALSE(SB->GetUseSystemFont());
  EXPECT_NE(Block().find("    Font.Height = "), String::npos) << Block();
  EXPECT_NE(Block().find("    UseSystemFont = False\n"), String::npos) << Block();
  // Going back to the system font drops the size set above, so no font lines may be left in the
  // stream.
  SB->SetUseSystemFont(true);
  EXPECT_EQ(SB->GetFont()->GetName(), M.lfStatusFont.lfFaceName);
  EXPECT_EQ(Block().find("Font."), String::npos);
}

// AutoHint shows the application's hint: in the first panel, or in SimpleText without panels
// or with SimplePanel; OnHint, when assigned, takes it instead. An OnHint of the application's
// own keeps the hints from the bars.
TEST_F(StatusBarTest, AutoHintShowsTheApplicationsHint) {
  SB->SetAutoHint(true);
  Application->SetHint("Open a file");
  EXPECT_EQ(SB->GetSimpleText(), "Open a file");
  // The bar now has panels and SimplePanel is off, so the next hint replaces the text "One" of
  // panel 0.
  ThreePanels();
  Application->SetHint("Save the file");
  EXPECT_EQ(SB->GetPanels()->GetItem(0)->GetText(), "Save the file");
  SB->SetSimplePanel(true);
  Application->SetHint("Quit");
  EXPECT_EQ(SB->GetSimpleText(), "Quit");
  auto OnHint = [](void* D, TObject*) { *static_cast<String*>(D) += "hint "; };
  SB->SetOnHint(TNotifyEvent::Bind(OnHint, &Trace));
  Application->SetHint("Print");
  EXPECT_EQ(Trace, "hint ");
  // The handler took the hint, so the text of the one before it stays.
  EXPECT_EQ(SB->GetSimpleText(), "Quit");
  // Hovering a control with a hint shows its long part.
  SB->SetOnHint(nullptr);
  TPanel* P = Put<TPanel>("Panel1", Bounds(20, 20, 100, 40));
  // The part before the bar sign is the short hint. SimplePanel is still on, so the long part
  // lands in SimpleText.
  P->SetHint("Short|The long hint");
  MoveTo(P, Point(10, 10));
  MoveTo(P, Point(20, 12));
  EXPECT_EQ(SB->GetSimpleText(), "The long hint");
  // The bar stops listening when AutoHint goes off, and leaves the application's OnHint.
  SB->SetAutoHint(false);
  EXPECT_FALSE(Application->GetOnHint().Assigned());
  Application->SetHint("Nothing");
  EXPECT_EQ(SB->GetSimpleText(), "The long hint");
}

TEST_F(StatusBarTest, AnApplicationOnHintOrDesignStateKeepsTheHintsAway) {
  String Seen;
  auto AppHint = [](void* D, TObject*) { *static_cast<String*>(D) += "app "; };
  Application->SetOnHint(TNotifyEvent::Bind(AppHint, &Seen));
  SB->SetAutoHint(true);
  Application->SetHint("One");
  // Exactly one entry: the application's handler ran once for the one hint, and the bar showed
  // nothing.
  EXPECT_EQ(Seen, "app ");
  EXPECT_EQ(SB->GetSimpleText(), "");
  // AutoHint and the application's handler are both taken off, so that in the second half design
  // state alone can keep the hint away.
  SB->SetAutoHint(false);
  Application->SetOnHint(nullptr);
  Design(true);
  SB->SetAutoHint(true);
  Application->SetHint("Two");
  EXPECT_EQ(SB->GetSimpleText(), "");
  EXPECT_FALSE(Application->GetOnHint().Assigned());
}

TEST_F(StatusBarTest, OfSeveralBarsTheOneOnTheActiveFormAnswers) {
  SB->SetAutoHint(true);
  TForm* Other = NewTestForm(300, 200);
  Other->SetName("Other");
  TStatusBar* Bar2 = TStatusBar::Create(Other);
  Bar2->SetParent(Other);
  Bar2->SetAutoHint(true);
  Other->Show();
  Pump();
  // Both bars listen, and the active form decides which one shows the hint, so the rest means
  // nothing unless this holds.
  ASSERT_EQ(Screen->GetActiveCustomForm(), Other);
  Application->SetHint("To the other");
  EXPECT_EQ(Bar2->GetSimpleText(), "To the other");
  EXPECT_EQ(SB->GetSimpleText(), "");
  Form->SetFocus();
  Pump();
  ASSERT_EQ(Screen->GetActiveCustomForm(), Form);
  Application->SetHint("To the first");
  EXPECT_EQ(SB->GetSimpleText(), "To the first");
  // A bar that is passed over keeps its last text; it is not cleared.
  EXPECT_EQ(Bar2->GetSimpleText(), "To the other");
  // The form owns the second bar and takes it along. The next hint must pass over the freed bar
  // and still reach the first; neither Other nor Bar2 may be used from here on.
  Other->Free();
  // The first bar still listens.
  Application->SetHint("Only the first");
  EXPECT_EQ(SB->GetSimpleText(), "Only the first");
}

// The bars listen beside the application's OnHint, never in its place; a freed bar hears nothing.
TEST_F(StatusBarTest, AFreedBarStopsListeningAndTheApplicationsOnHintStaysItsOwn) {
  SB->SetAutoHint(true);
  EXPECT_FALSE(Application->GetOnHint().Assigned());
  SB->Free();
  // The fixture's pointer would otherwise refer to a freed bar. The hint set next would run into
  // that bar if it were still listening.
  SB = nullptr;
  Application->SetHint("After");
  EXPECT_FALSE(Application->GetOnHint().Assigned());
}

TEST_F(StatusBarTest, InDesignStateTheGripAndClicksDoNothing) {
  ThreePanels();
  Integer Clicks = 0;
  auto OnClick = [](void* D, TObject*) { ++*static_cast<Integer*>(D); };
  SB->SetOnClick(TNotifyEvent::Bind(OnClick, &Clicks));
  // A click in normal state has to count first; without it, an unchanged count in design state
  // would prove nothing.
  Click(SB, Point(20, 9));
  EXPECT_EQ(Clicks, 1);
  Design(true);
  Integer W = Form->GetWidth();
  TRect G = SB->SizeGripRect();
  Click(SB, Point(20, 9));
  // Near the corner of the grip a click must neither reach OnClick nor start sizing the form.
  Click(SB, Point(G.right - 3, G.bottom - 3));
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Form->GetWidth(), W);
}

}  // namespace
