// Splitters: published properties and defaults, the neighbour a drag resizes on each side, the
// limits (MinSize, AutoSnap, the room the rest keeps), the resize styles and the inverted line,
// OnCanResize and OnMoved, Escape, cursors, and design state.
#include "PanelTestSupport.h"
#include "stdctrls/Panel.h"
#include "stdctrls/Splitter.h"

#include <gtest/gtest.h>

using namespace panels_test;

namespace {

class SplitterTest : public PanelsTest {
 protected:
  TPanel* Near = nullptr;  // the neighbour
  TPanel* Rest = nullptr;  // alClient
  TSplitter* S = nullptr;
  Integer Moved = 0;
  Integer CW = 0, CH = 0;

  void SetUp() override {
    PanelsTest::SetUp();
    CW = Form->GetClientWidth();
    CH = Form->GetClientHeight();
  }
  static void OnMoved(void* D, TObject*) { ++static_cast<SplitterTest*>(D)->Moved; }

  // The neighbour (100 pixels thick) against the side A, the splitter next to it, the rest of
  // the form filled by a panel.
  void Layout(TAlign A) {
    Near = TPanel::Create(Form);
    Near->SetName("Near");
    S = TSplitter::Create(Form);
    S->SetName("Splitter1");
    S->SetAlign(A);
    Rest = TPanel::Create(Form);
    Rest->SetName("Rest");
    switch (A) {
      case alLeft:
        Near->SetBounds(0, 0, 100, CH);
        S->SetBounds(100, 0, 3, CH);
        break;
      case alRight:
        Near->SetBounds(CW - 100, 0, 100, CH);
        S->SetBounds(CW - 103, 0, 3, CH);
        break;
      case alTop:
        Near->SetBounds(0, 0, CW, 100);
        S->SetBounds(0, 100, CW, 3);
        break;
      default:
        Near->SetBounds(0, CH - 100, CW, 100);
        S->SetBounds(0, CH - 103, CW, 3);
        break;
    }
    Near->SetAlign(A);
    Near->SetParent(Form);
    S->SetParent(Form);
    Rest->SetAlign(alClient);
    Rest->SetParent(Form);
    S->SetOnMoved(TNotifyEvent::Bind(&OnMoved, this));
    Pump();
  }
  Integer NearSize() const {
    TAlign A = S->GetAlign();
    return A == alTop || A == alBottom ? Near->GetHeight() : Near->GetWidth();
  }
  POINT Grip() const { return S->ClientToScreen(Point(S->GetWidth() / 2, S->GetHeight() / 2)); }
  // Presses on the splitter and moves the mouse by (DX, DY) in two steps.
  void PressAndMove(Integer DX, Integer DY) {
    POINT P = Grip();
    TestScreen().MoveMouse(P);
    TestScreen().PressButton(wmbLeft);
    Pump();
    TestScreen().MoveMouse(Point(P.x + DX / 2, P.y + DY / 2));
    Pump();
    TestScreen().MoveMouse(Point(P.x + DX, P.y + DY));
    Pump();
  }
  void Drop() {
    TestScreen().ReleaseButton(wmbLeft);
    Pump();
  }
  void Drag(Integer DX, Integer DY) {
    PressAndMove(DX, DY);
    Drop();
  }
};

TEST_F(SplitterTest, PublishedPropertiesAndDefaults) {
  std::vector<String> Want = {
      "Left",          "Top",         "Width",       "Height",      "Cursor",      "Hint",
      "HelpType",      "HelpKeyword", "HelpContext", "Align",       "AutoSnap",    "Beveled",
      "Color",         "Constraints", "MinSize",     "ParentColor", "ResizeStyle", "Visible",
      "StyleElements", "OnCanResize", "OnMoved",     "OnPaint"};
  EXPECT_EQ(PublishedFromLeft(TSplitter::StaticClass()), Want);
  TSplitter* Fresh = TSplitter::Create(Form);
  EXPECT_EQ(Fresh->GetWidth(), 3);
  EXPECT_EQ(Fresh->GetHeight(), 100);
  EXPECT_EQ(Fresh->GetAlign(), alLeft);
  EXPECT_EQ(Fresh->GetCursor(), crHSplit);
  EXPECT_EQ(Fresh->GetMinSize(), 30);
  EXPECT_EQ(Fresh->GetResizeStyle(), rsPattern);
  EXPECT_TRUE(Fresh->GetAutoSnap());
  EXPECT_FALSE(Fresh->GetBeveled());
  EXPECT_EQ(GetPropInfo(TSplitter::StaticClass(), "OnCanResize")->PropType->Name,
            "TCanResizeEvent");
  // A left splitter writes neither its width nor its cursor; a top one writes both its thickness
  // and its cursor, which follows the alignment.
  Layout(alLeft);
  EXPECT_EQ(ObjectBlock(ObjectText(Form), "  object Splitter1: TSplitter"),
            "  object Splitter1: TSplitter\n"
            "    Left = 100\n"
            "    Top = 0\n"
            "    Height = " +
                std::to_string(CH) +
                "\n"
                "  end\n");
  S->SetAlign(alTop);
  EXPECT_EQ(S->GetCursor(), crVSplit);
  String Block = ObjectBlock(ObjectText(Form), "  object Splitter1: TSplitter");
  EXPECT_NE(Block.find("    Height = 3\n    Cursor = crVSplit\n    Align = alTop\n"), String::npos)
      << Block;
  // A cursor chosen by hand stays whatever the alignment.
  S->SetCursor(crHandPoint);
  S->SetAlign(alLeft);
  EXPECT_EQ(S->GetCursor(), crHandPoint);
  EXPECT_THROW(S->SetMinSize(0), ERangeError);
  EXPECT_EQ(S->GetMinSize(), 30);
}

TEST_F(SplitterTest, TheMouseShowsTheSplitCursorOfTheAlignment) {
  Layout(alLeft);
  TestScreen().MoveMouse(Grip());
  Pump();
  EXPECT_EQ(TestScreen().Cursor(), Screen->GetCursors(crHSplit));
  EXPECT_NE(Screen->GetCursors(crHSplit), Screen->GetCursors(crDefault));
  S->SetAlign(alTop);
  Pump();
  TestScreen().MoveMouse(Point(Grip().x + 1, Grip().y));
  Pump();
  EXPECT_EQ(TestScreen().Cursor(), Screen->GetCursors(crVSplit));
}

// One drag of the mouse by Delta pixels along the splitter's axis (towards the neighbour's far
// side is positive for left and top, negative for right and bottom).
struct TDragCase {
  TAlign Align;
  TResizeStyle Style;
  Integer Delta;
  bool AutoSnap;
  Integer Expected;  // -1: the most the rest leaves (client extent - 3 - MinSize)
};

class SplitterDrag : public SplitterTest, public ::testing::WithParamInterface<TDragCase> {};

TEST_P(SplitterDrag, ResizesTheNeighbourWithinItsLimits) {
  const TDragCase& C = GetParam();
  Layout(C.Align);
  S->SetResizeStyle(C.Style);
  S->SetAutoSnap(C.AutoSnap);
  bool Vertical = C.Align == alTop || C.Align == alBottom;
  EXPECT_EQ(S->FindNeighbour(), Near);
  Drag(Vertical ? 0 : C.Delta, Vertical ? C.Delta : 0);
  Integer Want = C.Expected >= 0 ? C.Expected : (Vertical ? CH : CW) - 3 - 30;
  EXPECT_EQ(NearSize(), Want);
  EXPECT_EQ(Moved > 0, Want != 100);
  EXPECT_FALSE(S->IsSizing());
  // The splitter sits against the neighbour again and the rest fills what is left.
  Pump();
  EXPECT_EQ(S->FindNeighbour(), Near);
}

const TDragCase GDragCases[] = {
    {alLeft, rsUpdate, 50, true, 150},   {alLeft, rsPattern, 50, true, 150},
    {alLeft, rsLine, -40, true, 60},     {alLeft, rsNone, 20, true, 120},
    {alLeft, rsPattern, -80, true, 0},   {alLeft, rsPattern, -80, false, 30},
    {alLeft, rsUpdate, 2000, true, -1},  {alRight, rsPattern, -50, true, 150},
    {alRight, rsUpdate, 30, true, 70},   {alTop, rsPattern, 30, true, 130},
    {alTop, rsUpdate, -75, true, 0},     {alBottom, rsPattern, -30, true, 130},
    {alBottom, rsLine, 2000, false, 30}, {alBottom, rsUpdate, -2000, true, -1},
};
INSTANTIATE_TEST_SUITE_P(Cases, SplitterDrag, ::testing::ValuesIn(GDragCases));

// rsPattern and rsLine show the new place as an inverted line over the parent and its children
// while the neighbour keeps its size; the line goes when the drag ends.
TEST_F(SplitterTest, TheLineStylesShowAnInvertedLineUntilTheDrop) {
  Layout(alLeft);
  const COLORREF Face = Rgb(clBtnFace);
  const COLORREF Inverted = Face ^ 0x00FFFFFF;
  for (TResizeStyle Style : {rsPattern, rsLine}) {
    SCOPED_TRACE(::testing::Message() << "style " << Style);
    S->SetResizeStyle(Style);
    Near->SetWidth(100);
    Pump();
    PressAndMove(50, 0);
    EXPECT_EQ(Near->GetWidth(), 100);
    TWinPicture Pic = TestScreen().CaptureScreen(false);
    int Inv = 0, Plain = 0;
    for (LONG Y = 40; Y < 44; ++Y)
      for (LONG X = 150; X < 153; ++X) {
        COLORREF C = PixelAt(Pic, Form, Point(X, Y));
        Inv += C == Inverted;
        Plain += C == Face;
      }
    // The pattern inverts every other pixel, the line all of them.
    if (Style == rsPattern) {
      EXPECT_GT(Inv, 0);
      EXPECT_GT(Plain, 0);
    } else {
      EXPECT_EQ(Inv, 12);
    }
    Drop();
    EXPECT_EQ(Near->GetWidth(), 150);
    Pic = Shot();
    for (LONG X = 140; X < 160; ++X) EXPECT_NE(PixelAt(Pic, Form, Point(X, 41)), Inverted);
  }
}

TEST_F(SplitterTest, UpdateResizesAtEveryMoveAndTellsOnMovedEachTime) {
  Layout(alLeft);
  S->SetResizeStyle(rsUpdate);
  PressAndMove(40, 0);
  EXPECT_EQ(Near->GetWidth(), 140);
  EXPECT_EQ(S->GetLeft(), 140);
  EXPECT_EQ(Moved, 2);
  Drop();
  EXPECT_EQ(Moved, 2);
}

TEST_F(SplitterTest, EscapePutsTheNeighbourBackAndLeavesNoHook) {
  for (TResizeStyle Style : {rsUpdate, rsPattern}) {
    SCOPED_TRACE(::testing::Message() << "style " << Style);
    if (!S) Layout(alLeft);
    S->SetResizeStyle(Style);
    PressAndMove(60, 0);
    EXPECT_TRUE(S->IsSizing());
    Key(VK_ESCAPE);
    EXPECT_FALSE(S->IsSizing());
    EXPECT_EQ(Near->GetWidth(), 100);
    // The rest of the drag does nothing.
    TestScreen().MoveMouse(Point(Grip().x + 80, Grip().y));
    Drop();
    EXPECT_EQ(Near->GetWidth(), 100);
  }
}

TEST_F(SplitterTest, OnCanResizeMayChangeOrRefuseTheNewSize) {
  Layout(alLeft);
  S->SetResizeStyle(rsUpdate);
  auto Handler = [](void*, TObject*, Integer& NewSize, bool& Accept) {
    NewSize -= NewSize % 25;
    Accept = NewSize <= 175;
  };
  S->SetOnCanResize(TSplitterCanResizeEvent::Bind(Handler, nullptr));
  Drag(37, 0);
  EXPECT_EQ(Near->GetWidth(), 125);
  Drag(200, 0);
  EXPECT_EQ(Near->GetWidth(), 125);
}

// AutoSnap collapses the neighbour; the splitter then lies against its zero-wide edge and a
// later drag brings it back.
TEST_F(SplitterTest, ACollapsedNeighbourIsFoundAndComesBack) {
  Layout(alLeft);
  Drag(-90, 0);
  EXPECT_EQ(Near->GetWidth(), 0);
  EXPECT_EQ(S->GetLeft(), 0);
  EXPECT_EQ(S->FindNeighbour(), Near);
  Drag(70, 0);
  EXPECT_EQ(Near->GetWidth(), 70);
}

TEST_F(SplitterTest, WithoutANeighbourOrWhenItGoesMidwayNothingHappens) {
  Layout(alLeft);
  Near->SetAlign(alNone);
  Near->SetBounds(0, 0, 100, 50);
  Pump();
  EXPECT_EQ(S->FindNeighbour(), nullptr);
  Drag(40, 0);
  EXPECT_FALSE(S->IsSizing());
  EXPECT_EQ(Moved, 0);
  // A neighbour freed during the drag ends it without a move.
  Near->SetAlign(alLeft);
  Pump();
  PressAndMove(20, 0);
  ASSERT_TRUE(S->IsSizing());
  Near->Free();
  Near = nullptr;
  TestScreen().MoveMouse(Point(Grip().x + 10, Grip().y));
  Pump();
  Drop();
  EXPECT_FALSE(S->IsSizing());
  EXPECT_EQ(Moved, 0);
}

TEST_F(SplitterTest, BeveledDrawsARaisedEdgeAlongTheLongSides) {
  Layout(alLeft);
  S->SetBeveled(true);
  TWinPicture Pic = Shot();
  EXPECT_EQ(PixelAt(Pic, S, Point(0, 50)), Rgb(clBtnHighlight));
  EXPECT_EQ(PixelAt(Pic, S, Point(1, 50)), Rgb(clBtnFace));
  EXPECT_EQ(PixelAt(Pic, S, Point(2, 50)), Rgb(clBtnShadow));
}

// At design time the designer moves the splitter: a drag that reaches it resizes nothing.
TEST_F(SplitterTest, InDesignStateADragChangesNothing) {
  Layout(alLeft);
  for (bool TakeAll : {true, false}) {
    SCOPED_TRACE(TakeAll ? "the hook takes everything" : "the hook takes nothing");
    Design(TakeAll);
    Drag(50, 0);
    EXPECT_FALSE(S->IsSizing());
    EXPECT_EQ(Near->GetWidth(), 100);
    EXPECT_EQ(Moved, 0);
  }
}

}  // namespace
