// The scroll-bar control: published properties and defaults, range checks, the arrows, the track
// and the thumb with the mouse, the keys, OnScroll and OnChange, the picture, design state.
#include "ListBoxTestSupport.h"
#include "stdctrls/ScrollBar.h"

#include <gtest/gtest.h>

namespace {

// Writes scroll and change events into one string in the order they arrive, so a test can compare
// both the events and their order at once.
struct TScrollTrace {
  String Text;
  // A handler that holds the bar below a limit when set.
  Integer Limit = -1;
  void Scroll(TObject*, TScrollCode ACode, Integer& APos) {
    // Indexed directly by the scroll code, so the order of the names must follow the order of
    // TScrollCode.
    static const char* const Names[] = {"LineUp", "LineDown", "PageUp", "PageDown", "Position",
                                        "Track",  "Top",      "Bottom", "EndScroll"};
    // APos is a reference, so lowering it changes the position the bar goes on to take. It happens
    // before the logging, so the text shows the held value: with a limit of 16, a step to 17 is
    // logged as LineDown(16).
    if (Limit >= 0 && APos > Limit) APos = Limit;
    Text += String(Names[ACode]) + "(" + IntToStr(APos) + ") ";
  }
  // Takes the position from the bar itself, so the text shows what is stored when OnChange runs.
  void Change(TObject* Sender) {
    Text += "change(" + IntToStr(static_cast<TScrollBar*>(Sender)->GetPosition()) + ") ";
  }
  // Returns the text and empties it. Tests also call it with the result dropped, to discard events
  // caused by their own preparation.
  String Take() {
    String S = Text;
    Text.clear();
    return S;
  }
};

class ScrollBarTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    SB = Put<TScrollBar>("ScrollBar1", 10, 10);
    // The pixel sums in the drag test and the width check in the drawing test rely on this 200.
    SB->SetWidth(200);
    SB->SetOnScroll(MakeEvent<&TScrollTrace::Scroll>(&Log));
    SB->SetOnChange(MakeEvent<&TScrollTrace::Change>(&Log));
    ListsPump();
  }
  POINT Mid(const TRect& R) const { return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
  TScrollBar* SB = nullptr;
  TScrollTrace Log;
};

TEST_F(ScrollBarTest, PublishedPropertiesAndDefaults) {
  const char* Expected[] = {
      "Left",           "Top",           "Width",          "Height",     "Cursor",     "Hint",
      "HelpType",       "HelpKeyword",   "HelpContext",    "Align",      "Anchors",    "BiDiMode",
      "Constraints",    "Ctl3D",         "DoubleBuffered", "DragCursor", "DragKind",   "DragMode",
      "Enabled",        "Kind",          "LargeChange",    "Max",        "Min",        "PageSize",
      "ParentBiDiMode", "ParentCtl3D",   "ParentShowHint", "PopupMenu",  "Position",   "ShowHint",
      "SmallChange",    "StyleElements", "TabOrder",       "TabStop",    "Visible",    "OnChange",
      "OnContextPopup", "OnDragDrop",    "OnDragOver",     "OnEndDrag",  "OnEnter",    "OnExit",
      "OnKeyDown",      "OnKeyPress",    "OnKeyUp",        "OnScroll",   "OnStartDrag"};
  TPropList Props = GetPropList(TScrollBar::StaticClass(), tkAny, false);
  std::vector<String> Names;
  for (PPropInfo P : Props) Names.push_back(P->Name);
  // Names before "Left" are skipped, so the comparison starts at the part a control adds.
  auto It = std::find(Names.begin(), Names.end(), "Left");
  ASSERT_NE(It, Names.end());
  EXPECT_EQ(std::vector<String>(It, Names.end()),
            std::vector<String>(std::begin(Expected), std::end(Expected)));
  // A new bar: 121 x 17, 0..100, and PageSize always written.
  TScrollBar* Fresh = Put<TScrollBar>("ScrollBar2", 0, 100);
  EXPECT_EQ(Fresh->GetWidth(), 121);
  EXPECT_EQ(Fresh->GetHeight(), 17);
  EXPECT_TRUE(Fresh->GetTabStop());
  String Text = ListsObjectText(Form);
  // The fragment must match without a gap, so a further property written with its default value
  // would fail here. TabOrder is 1 because the fixture's bar came first.
  EXPECT_NE(Text.find("  object ScrollBar2: TScrollBar\n"
                      "    Left = 0\n"
                      "    Top = 100\n"
                      "    Width = 121\n"
                      "    Height = 17\n"
                      "    PageSize = 0\n"
                      "    TabOrder = 1\n"
                      "  end\n"),
            String::npos)
      << Text;
  // Turning the bar swaps its sides, 121 x 17 becoming 17 x 121.
  Fresh->SetKind(sbVertical);
  // The arguments are position, minimum and maximum, as the text below shows.
  Fresh->SetParams(30, 10, 50);
  Fresh->SetPageSize(5);
  Fresh->SetSmallChange(2);
  Fresh->SetLargeChange(10);
  EXPECT_EQ(Fresh->GetWidth(), 17);
  EXPECT_EQ(Fresh->GetHeight(), 121);
  Text = ListsObjectText(Form);
  EXPECT_NE(Text.find("    Kind = sbVertical\n"
                      "    LargeChange = 10\n"
                      "    Max = 50\n"
                      "    Min = 10\n"
                      "    PageSize = 5\n"
                      "    Position = 30\n"
                      "    SmallChange = 2\n"),
            String::npos)
      << Text;
}

TEST_F(ScrollBarTest, TheRangeIsCheckedAndThePositionKeptInside) {
  SB->SetPosition(150);
  EXPECT_EQ(SB->GetPosition(), 100);
  // With a page set, the last position is Max - PageSize + 1, here 100 - 20 + 1 = 81, so the
  // position is pulled back from 100.
  SB->SetPageSize(20);
  EXPECT_EQ(SB->GetPosition(), 81);
  EXPECT_EQ(SB->MaxPosition(), 81);
  // Each of these breaks the range: a maximum below the minimum of 0, a page larger than the
  // range, and a minimum above the maximum. A refused call must leave the earlier values as they
  // were and send no event.
  EXPECT_THROW(SB->SetMax(-5), EInvalidOperation);
  EXPECT_THROW(SB->SetPageSize(500), EInvalidOperation);
  EXPECT_THROW(SB->SetParams(0, 50, 40), EInvalidOperation);
  EXPECT_EQ(SB->GetMax(), 100);
  EXPECT_EQ(SB->GetPageSize(), 20);
  EXPECT_EQ(SB->GetPosition(), 81);
  // Changes from code tell OnChange, never OnScroll.
  EXPECT_EQ(Log.Take(), "change(100) change(81) ");
}

struct TBarClick {
  const char* Name;
  // A function and not a fixed point, because the thumb's place depends on the position set just
  // before the click.
  std::function<POINT(TScrollBar*)> Where;
  Integer Start;
  const char* Log;
  Integer Position;
};

TEST_F(ScrollBarTest, ClicksOnTheArrowsAndTheTrack) {
  // Different steps for arrow and track tell the two apart: from 50 an arrow gives 53 or 47, the
  // track 60 or 40.
  SB->SetLargeChange(10);
  SB->SetSmallChange(3);
  auto Mid = [](const TRect& R) { return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; };
  const TBarClick Cases[] = {
      {"right arrow", [&](TScrollBar* B) { return Mid(B->ArrowRect(true)); }, 50,
       "LineDown(53) change(53) EndScroll(53) ", 53},
      {"left arrow", [&](TScrollBar* B) { return Mid(B->ArrowRect(false)); }, 50,
       "LineUp(47) change(47) EndScroll(47) ", 47},
      {"left arrow at the start", [&](TScrollBar* B) { return Mid(B->ArrowRect(false)); }, 0,
       "LineUp(0) EndScroll(0) ", 0},
      {"track after the thumb",
       [&](TScrollBar* B) {
         return POINT{B->ThumbRect().right + 5, 8};
       },
       50, "PageDown(60) change(60) EndScroll(60) ", 60},
      {"track before the thumb",
       [&](TScrollBar* B) {
         return POINT{B->ThumbRect().left - 5, 8};
       },
       50, "PageUp(40) change(40) EndScroll(40) ", 40},
  };
  for (const TBarClick& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Setting the start may itself send OnChange, so the log is emptied before the click. In the
    // case that starts at 0 nothing can move, so OnScroll still comes but OnChange does not.
    SB->SetPosition(C.Start);
    Log.Take();
    ListsClick(SB, C.Where(SB));
    EXPECT_EQ(Log.Take(), C.Log);
    EXPECT_EQ(SB->GetPosition(), C.Position);
  }
  EXPECT_TRUE(SB->Focused());
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsAndAHandlerCanHoldThePosition) {
  SB->SetPosition(10);
  Log.Take();
  POINT A = Mid(SB->ArrowRect(true));
  // The press steps at once, from 10 to 11. The next step comes after 400 on the test clock, and
  // after that one every 50, which gives 12, 13 and 14.
  ListsDown(SB, A);
  EXPECT_EQ(SB->GetPosition(), 11);
  TestAdvance(399);
  EXPECT_EQ(SB->GetPosition(), 11);
  TestAdvance(1);
  EXPECT_EQ(SB->GetPosition(), 12);
  TestAdvance(50);
  TestAdvance(50);
  EXPECT_EQ(SB->GetPosition(), 14);
  // Off the arrow the repeat waits; back on it, it goes on.
  ListsMove(SB, POINT{100, 8});
  TestAdvance(50);
  EXPECT_EQ(SB->GetPosition(), 14);
  ListsMove(SB, A);
  TestAdvance(50);
  EXPECT_EQ(SB->GetPosition(), 15);
  ListsUp(SB, A);
  // Longer than the first delay of 400, so a repeat that outlived the release would show.
  TestAdvance(500);
  EXPECT_EQ(SB->GetPosition(), 15);
  EXPECT_EQ(GetCapture(), nullptr);
  Log.Take();
  Log.Limit = 16;
  // From 15 the first click reaches 16. The second asks for 17, is held at 16 by the handler, and
  // so sends no OnChange.
  ListsClick(SB, A);
  ListsClick(SB, A);
  EXPECT_EQ(SB->GetPosition(), 16);
  EXPECT_EQ(Log.Take(), "LineDown(16) change(16) EndScroll(16) LineDown(16) EndScroll(16) ");
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndItsReleaseSetsThePosition) {
  SB->SetPageSize(10);
  Log.Take();
  // Read after the page size is set, since the thumb's length depends on it.
  TRect T = SB->ThumbRect();
  ASSERT_FALSE(IsRectEmpty(&T));
  POINT Grab = Mid(T);
  ListsDown(SB, Grab);
  // The track is 200 - 2 * 17 = 166 pixels; the thumb 16 of them; 150 pixels for 91 positions.
  ListsMove(SB, POINT{Grab.x + 75, Grab.y});
  // Tracking only reports: 75 of 150 pixels is 45.5 of 91 positions, logged as 46, while the bar's
  // own position stays 0 until the release.
  EXPECT_EQ(SB->GetPosition(), 0);
  // The pointer is now 30 pixels lower, outside the 17 pixel high bar, and the drag must still go
  // on.
  ListsMove(SB, POINT{Grab.x + 150, Grab.y + 30});
  ListsUp(SB, POINT{Grab.x + 150, Grab.y + 30});
  EXPECT_EQ(SB->GetPosition(), 91);
  EXPECT_EQ(Log.Take(), "Track(46) Track(91) Position(91) change(91) EndScroll(91) ");
}

TEST_F(ScrollBarTest, KeysMoveTheFocusedBar) {
  SB->SetLargeChange(25);
  SB->SetFocus();
  ListsPump();
  // Positions build on each other: 2 + 25 = 27 for a page down, 100 - 25 = 75 for a page up from
  // the end. The last key finds the bar at 0 and must leave it there. The horizontal bar answers
  // the up and down keys too.
  struct {
    BYTE Key;
    Integer Position;
  } Steps[] = {{VK_RIGHT, 1}, {VK_DOWN, 2},   {VK_NEXT, 27}, {VK_LEFT, 26},
               {VK_END, 100}, {VK_PRIOR, 75}, {VK_HOME, 0},  {VK_UP, 0}};
  for (const auto& S : Steps) {
    ListsKey(S.Key);
    EXPECT_EQ(SB->GetPosition(), S.Position) << int(S.Key);
  }
  // Only the start of the log is compared, which shows that each key press ends with its own
  // EndScroll.
  EXPECT_EQ(Log.Take().find("LineDown(1) change(1) EndScroll(1) LineDown(2)"), 0u);
  // Tab still leaves the bar.
  TScrollBar* Next = Put<TScrollBar>("ScrollBar2", 10, 50);
  ListsKey(VK_TAB);
  EXPECT_TRUE(Next->Focused());
}

TEST_F(ScrollBarTest, TheBarIsDrawnAsTheWindowSystemDrawsItsScrollBars) {
  // In the middle of the range there is track on both sides of the thumb, which the sample 10
  // pixels to its left needs.
  SB->SetPosition(50);
  // The vertical and the disabled bar are not checked here; they appear in the saved picture of
  // the form.
  TScrollBar* V = Put<TScrollBar>("ScrollBar2", 250, 10);
  V->SetKind(sbVertical);
  V->SetPageSize(40);
  TScrollBar* Off = Put<TScrollBar>("ScrollBar3", 10, 40);
  Off->SetEnabled(false);
  ListsPump();
  TWinPicture P = TestScreen().CaptureClient(SB->GetHandle());
  ASSERT_EQ(P.Width, 200);
  // The thumb is darker than the track around it.
  TRect T = SB->ThumbRect();
  COLORREF Thumb = P.Pixel((T.left + T.right) / 2, 8);
  COLORREF Track = P.Pixel(T.left - 10, 8);
  EXPECT_NE(Thumb, Track);
  EXPECT_LT(GetGValue(Thumb), GetGValue(Track));
  RECT F;
  GetWindowRect(Form->GetHandle(), &F);
  TestScreen().SaveArtifact(TestScreen().Capture(Form->GetHandle()), "lists/scrollbars.png");
}

TEST_F(ScrollBarTest, InDesignStateTheDesignerGetsTheInput) {
  TFormTestDesigner Designer;
  Designer.OnDesignMsg = ListsDesignerTakesAll;
  // Away from both ends, so a step in either direction would be seen.
  SB->SetPosition(10);
  Log.Take();
  Form->SetDesigner(&Designer);
  Form->SetDesigning(true);
  ListsPump();
  ListsClick(SB, Mid(SB->ArrowRect(true)));
  ListsKey(VK_RIGHT);
  // Long enough for an arrow's repeat to begin, had the press reached the bar.
  TestAdvance(600);
  EXPECT_EQ(SB->GetPosition(), 10);
  EXPECT_EQ(Log.Take(), "");
  // The designer is a local object, so the form must let go of it before the test returns.
  Form->SetDesigning(false);
  Form->SetDesigner(nullptr);
}

}  // namespace
