// The memo: its lines as a TStrings, moving by lines and pages, Enter and Tab against the form's
// default button and tab order, word wrapping, alignment and the window system's scroll bars.

#include "EditTestSupport.h"

#include "classes/Strings.h"

using namespace text_test;

namespace {

// The tests change the memo from code, through its text and its TStrings, or with keys sent to the
// focused control, and then read back the text, the caret and the top line.
class MemoTest : public TextControlTest {
 protected:
  // The bounds are set before the text, so a text that wraps is first laid out at AWidth.
  TMemo* NewMemo(const String& AText, Integer AWidth = 200, Integer AHeight = 89) {
    TMemo* M = Make<TMemo>(20, 20);
    M->SetBounds(20, 20, AWidth, AHeight);
    M->SetText(AText);
    return M;
  }
};

// [SECTION] Lines --------------------------------------------------------------------------------

TEST_F(MemoTest, LinesAreTheParagraphsAndChangingThemChangesTheText) {
  TMemo* M = NewMemo("");
  // One TStrings pointer serves the whole test, also after SetText and SetLines, so it has to read
  // the memo's present text.
  TStrings* L = M->GetLines();
  Integer Changes = 0;
  struct TCounter {
    Integer* N;
    void Changed(TObject*) { ++*N; }
  } Counter{&Changes};
  M->SetOnChange(TNotifyEvent::Bind<&TCounter::Changed>(&Counter));
  EXPECT_EQ(L->GetCount(), 0);
  L->Add("a");
  EXPECT_EQ(M->GetText(), "a\n");
  L->Add("b");
  L->Insert(1, "x");
  EXPECT_EQ(M->GetText(), "a\nx\nb\n");
  EXPECT_EQ(L->GetText(), M->GetText());
  L->Delete(0);
  L->Put(1, "B");
  EXPECT_EQ(M->GetText(), "x\nB\n");
  // Two Adds, an Insert, a Delete and a Put: one OnChange for each edit.
  EXPECT_EQ(Changes, 5);
  // Text from anywhere: the line breaks become the memo's own; the last line needs none.
  L->SetText("one\r\ntwo\rthree");
  EXPECT_EQ(M->GetText(), "one\ntwo\nthree");
  EXPECT_EQ(L->GetCount(), 3);
  EXPECT_EQ(L->Get(2), "three");
  // "three" has no break yet, so Add has to end that line first; otherwise the result would be
  // "threefour".
  L->Add("four");
  EXPECT_EQ(M->GetText(), "one\ntwo\nthree\nfour\n");
  L->Delete(3);
  L->Delete(2);
  EXPECT_EQ(M->GetText(), "one\ntwo\n");
  M->SetText("last\nwithout break");
  // The last line has no break of its own, so deleting it takes the break before it: "last", not
  // "last" and a break.
  L->Delete(1);
  EXPECT_EQ(M->GetText(), "last");
  EXPECT_THROW(L->Get(1), EStringListError);
  EXPECT_THROW(L->Delete(-1), EStringListError);
  EXPECT_EQ(M->GetText(), "last");
  // An empty line in the middle counts, an empty end does not.
  M->SetText("a\n\nb\n");
  EXPECT_EQ(L->GetCount(), 3);
  EXPECT_EQ(L->Get(1), "");
  TStringList* Other = TStringList::Create();
  Other->Add("p");
  Other->Add("q");
  // The memo has to copy the lines, since the test frees Other itself and goes on using L.
  M->SetLines(Other);
  EXPECT_EQ(M->GetText(), "p\nq\n");
  Other->Free();
  L->Clear();
  EXPECT_EQ(M->GetText(), "");
}

TEST_F(MemoTest, TypingChangesTheLinesAndCaretPosCountsInThem) {
  TMemo* M = NewMemo("first\nsecond");
  Focus(M);
  Key(VK_END, {VK_CONTROL});
  EXPECT_EQ(M->GetCaretPos(), Point(6, 1));
  Key(VK_RETURN);
  Type("third");
  EXPECT_EQ(M->GetLines()->GetCount(), 3);
  EXPECT_EQ(M->GetLines()->Get(2), "third");
  M->SetCaretPos(Point(2, 0));
  EXPECT_EQ(M->GetSelStart(), 2);
  // Column 99 is cut to the line's length of 6, so the caret lands at 6 + 6 = 12.
  M->SetCaretPos(Point(99, 1));
  EXPECT_EQ(M->GetSelStart(), 12) << "the end of the second line";
  Key(VK_BACK);
  Key(VK_HOME);
  Key(VK_BACK);  // at a line's start: joins it to the line above
  EXPECT_EQ(M->GetText(), "firstsecon\nthird");
}

// [SECTION] Keys ---------------------------------------------------------------------------------

struct TMemoKey {
  const char* Name;
  Integer Caret;
  BYTE Vk;
  bool WithCtrl;
  bool WithShift;
  // -1 stands for the end of the text.
  Integer ExpectCaret;
  // The end of the selection that stays put; without a selection it equals the caret.
  Integer ExpectAnchor;
};

// "alpha\nbe\ngamma delta\n" + 20 short lines: positions 0..5 | 6..8 | 9..20 | 21.. (each "lN").
const TMemoKey MemoKeyCases[] = {
    {"DownKeepsTheColumn", 3, VK_DOWN, false, false, 8, 8},
    {"DownFromAShortLine", 8, VK_DOWN, false, false, 11, 11},
    {"UpFromTheThirdLine", 13, VK_UP, false, false, 8, 8},
    {"UpOnTheFirstLineStays", 2, VK_UP, false, false, 2, 2},
    {"HomeGoesToTheLineStart", 14, VK_HOME, false, false, 9, 9},
    {"EndGoesToTheLineEnd", 10, VK_END, false, false, 20, 20},
    {"CtrlHomeGoesToTheStart", 14, VK_HOME, true, false, 0, 0},
    {"ShiftDownSelectsALine", 6, VK_DOWN, false, true, 9, 6},
    {"CtrlShiftEndSelectsToTheEnd", 9, VK_END, true, true, -1, 9},
    {"RightAtALineEndGoesToTheNext", 5, VK_RIGHT, false, false, 6, 6},
};

class MemoKeys : public TextControlTest, public ::testing::WithParamInterface<TMemoKey> {};

// A column that the new line doesn't have is cut to its end. Up from 13 leaves column 4 of "gamma
// delta", but "be" has two characters, so the caret stops at 6 + 2 = 8.
TEST_P(MemoKeys, MoveTheCaretByLines) {
  const TMemoKey& C = GetParam();
  String Text = "alpha\nbe\ngamma delta\n";
  for (int I = 0; I < 20; ++I) Text += "l" + IntToStr(I % 10) + "\n";
  TMemo* M = Make<TMemo>(20, 20);
  M->SetText(Text);
  Focus(M);
  M->SetSelStart(C.Caret);
  if (C.WithCtrl && C.WithShift)
    Key(C.Vk, {VK_CONTROL, VK_SHIFT});
  else if (C.WithCtrl)
    Key(C.Vk, {VK_CONTROL});
  else if (C.WithShift)
    Key(C.Vk, {VK_SHIFT});
  else
    Key(C.Vk);
  const Integer Len = static_cast<Integer>(UTF8ToWide(Text).size());
  EXPECT_EQ(M->CaretIndex(), C.ExpectCaret < 0 ? Len : C.ExpectCaret);
  // GetSelStart gives the lower end. When the caret is there, the anchor is the upper end,
  // SelStart + SelLength; otherwise it is SelStart itself. Shift+Down from 6 leaves the caret at 9
  // and SelStart at 6, so the anchor is 6.
  EXPECT_EQ(M->GetSelStart() + (M->CaretIndex() == M->GetSelStart() ? M->GetSelLength() : 0),
            C.ExpectAnchor);
}

INSTANTIATE_TEST_SUITE_P(Table, MemoKeys, ::testing::ValuesIn(MemoKeyCases),
                         [](const ::testing::TestParamInfo<TMemoKey>& I) {
                           // Google Test needs these names unique and made of letters, digits and
                           // underscores.
                           return String(I.param.Name);
                         });

TEST_F(MemoTest, PageDownAndUpMoveByTheLinesInView) {
  String Text;
  for (int I = 0; I < 40; ++I) Text += "line " + IntToStr(I) + "\n";
  TMemo* M = NewMemo(Text);
  M->SetScrollBars(ssVertical);
  Focus(M);
  // A page is one line less than is in view, so one line of the old view stays visible.
  const Integer Page = M->VisibleLineCount() - 1;
  ASSERT_GT(Page, 2);
  Key(VK_NEXT);
  EXPECT_EQ(M->GetCaretPos().y, Page);
  EXPECT_EQ(M->GetTopLine(), Page);
  Key(VK_NEXT);
  EXPECT_EQ(M->GetCaretPos().y, 2 * Page);
  Key(VK_PRIOR);
  EXPECT_EQ(M->GetCaretPos().y, Page);
  Key(VK_END, {VK_CONTROL});
  EXPECT_EQ(M->GetCaretPos().y, 40);
  // The last break opens an empty 41st line with index 40, where the caret stands. The last full
  // view therefore starts at 41 less the lines in view.
  EXPECT_EQ(M->GetTopLine(), 41 - M->VisibleLineCount());
}

TEST_F(MemoTest, EnterAndTabFollowWantReturnsAndWantTabs) {
  TMemo* M = NewMemo("");
  TEdit* Next = Make<TEdit>(20, 150);
  auto* Buttons = Make<TDialogKeyCatcher>(200, 150);
  // DLGC_WANTALLKEYS keeps Enter from the default button. It goes away with WantReturns below,
  // while the other flags stay.
  EXPECT_EQ(M->Perform(WM_GETDLGCODE),
            DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTALLKEYS);
  Focus(M);
  Type("a");
  Key(VK_RETURN);
  Type("b");
  EXPECT_EQ(M->GetText(), "a\nb");
  EXPECT_EQ(Buttons->Returns, 0) << "Enter in the memo does not press the default button";
  Key(VK_ESCAPE);
  EXPECT_EQ(Buttons->Escapes, 1) << "but Escape still reaches the cancel button";

  M->SetWantReturns(false);
  EXPECT_EQ(M->Perform(WM_GETDLGCODE), DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL);
  Key(VK_RETURN);
  EXPECT_EQ(Buttons->Returns, 1);
  EXPECT_EQ(M->GetText(), "a\nb");
  Key(VK_RETURN, {VK_CONTROL});
  EXPECT_EQ(Buttons->Returns, 1) << "Ctrl+Enter stays in the memo";
  EXPECT_EQ(M->GetText(), "a\nb\n");

  // Ctrl+Tab types a tab even while WantTabs is off.
  Key(VK_TAB, {VK_CONTROL});
  EXPECT_EQ(M->GetText(), "a\nb\n\t");
  Key(VK_TAB);
  EXPECT_TRUE(Next->Focused()) << "without WantTabs Tab moves on";
  Focus(M);
  M->SetWantTabs(true);
  EXPECT_TRUE(M->Perform(WM_GETDLGCODE) & DLGC_WANTTAB);
  // Puts the caret at the end, so the expected text does not depend on where it is when the focus
  // comes back.
  Key(VK_END, {VK_CONTROL});
  Key(VK_TAB);
  EXPECT_TRUE(M->Focused());
  EXPECT_EQ(M->GetText(), "a\nb\n\t\t");
}

// [SECTION] Wrapping, alignment, tabs -------------------------------------------------------------

TEST_F(MemoTest, WordWrapBreaksParagraphsIntoLinesAtTheWidth) {
  TMemo* M = NewMemo("The quick brown fox jumps over the lazy dog and runs far away.\nshort", 120);
  Pump();
  const Integer Lines = M->GetLineCount();
  EXPECT_GE(Lines, 4);
  // TStrings counts paragraphs, GetLineCount the wrapped lines.
  EXPECT_EQ(M->GetLines()->GetCount(), 2);
  EXPECT_EQ(M->Perform(EM_GETLINECOUNT), Lines);
  // Every wrapped line but a paragraph's last ends after a space and fits.
  const WideString Text = UTF8ToWide(M->GetText());
  const Integer Width = M->TextRect().Width();
  // Leaves out the last two lines, the end of the first paragraph and "short", since neither ends
  // in a space.
  for (Integer I = 0; I + 2 < Lines; ++I) {
    Integer End = M->LineStart(I) + M->LineLength(I);
    EXPECT_EQ(Text[static_cast<size_t>(End - 1)], u' ') << "line " << I;
    // Measures where the closing space begins, so the space itself may hang over the width.
    EXPECT_LE(M->PosToPoint(End - 1).x - M->TextRect().left, Width) << "line " << I;
  }
  // End stays on its line; Down goes to the next line.
  Focus(M);
  Key(VK_HOME, {VK_CONTROL});
  Key(VK_END);
  EXPECT_EQ(M->LineFromPos(M->CaretIndex()), 0);
  EXPECT_EQ(M->CaretIndex(), M->LineLength(0) - 1);
  Key(VK_DOWN);
  EXPECT_EQ(M->LineFromPos(M->CaretIndex()), 1);
  // Wider: fewer lines. Without wrapping: one line a paragraph, scrolled sideways.
  M->SetWidth(400);
  Pump();
  EXPECT_LT(M->GetLineCount(), Lines);
  M->SetWidth(120);
  M->SetWordWrap(false);
  EXPECT_EQ(M->GetLineCount(), 2);
  Key(VK_HOME, {VK_CONTROL});
  Key(VK_END);
  EXPECT_GT(M->GetScrollX(), 0);
}

TEST_F(MemoTest, AlignmentPlacesEveryLine) {
  TMemo* M = NewMemo("one\nlonger line", 200);
  M->SetAlignment(taRightJustify);
  Pump();
  const TRect T = M->TextRect();
  // Position 3 is the end of "one"; 15 is the end of "longer line", which starts at 4.
  EXPECT_NEAR(M->PosToPoint(3).x, T.right - 1, 1);
  EXPECT_NEAR(M->PosToPoint(15).x, T.right - 1, 1);
  EXPECT_GT(M->PosToPoint(0).x, M->PosToPoint(4).x);
  M->SetAlignment(taCenter);
  Pump();
  const Integer Mid = (T.left + T.right) / 2;
  EXPECT_NEAR((M->PosToPoint(0).x + M->PosToPoint(3).x) / 2, Mid, 2);
}

TEST_F(MemoTest, TabsStopAtEightAverageCharacters) {
  TMemo* M = NewMemo("a\tb\n\tc");
  M->SetWordWrap(false);
  Pump();
  const Integer Left = M->TextRect().left;
  // Position 2 is "b" and position 5 is "c". They line up although just the first has a character
  // before its tab, so a tab runs to a stop and has no fixed width.
  const Integer Tab = M->PosToPoint(2).x - Left;
  EXPECT_EQ(M->PosToPoint(5).x - Left, Tab);
  EXPECT_EQ(Tab % 8, 0);
  EXPECT_GT(Tab, 20);
}

// [SECTION] Scroll bars --------------------------------------------------------------------------

TEST_F(MemoTest, TheScrollBarsAreTheWindowSystemsAndFollowTheText) {
  String Text;
  for (int I = 0; I < 30; ++I) Text += "row " + IntToStr(I) + "\n";
  TMemo* M = NewMemo(Text);
  HWND H = M->GetHandle();
  EXPECT_FALSE(GetWindowLong(H, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  M->SetScrollBars(ssBoth);
  // Read again, since the change of style may bring a new window.
  H = M->GetHandle();
  EXPECT_TRUE(GetWindowLong(H, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(GetWindowLong(H, GWL_STYLE) & WS_HSCROLL);
  SCROLLINFO SI;
  SI.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(H, SB_VERT, &SI));
  // 30 rows and the empty line after the last break make 31 lines, so the last index is 30.
  EXPECT_EQ(SI.nMax, 30);
  EXPECT_EQ(static_cast<Integer>(SI.nPage), M->VisibleLineCount());
  EXPECT_EQ(SI.nPos, 0);
  // The bar moves the text and the text moves the bar.
  SendMessage(H, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(M->GetTopLine(), 1);
  SendMessage(H, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(M->GetTopLine(), M->VisibleLineCount());
  SendMessage(H, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(M->GetTopLine(), 0);
  Focus(M);
  Key(VK_END, {VK_CONTROL});
  GetScrollInfo(H, SB_VERT, &SI);
  EXPECT_EQ(SI.nPos, M->GetTopLine());
  EXPECT_GT(SI.nPos, 0);
  // The wheel: three lines a notch.
  const Integer Top = M->GetTopLine();
  TestScreen().MoveMouse(ScreenOf(M, Point(20, 20)));
  // A positive turn scrolls up. Top was taken at the end of the text, so there are lines above to
  // scroll to.
  TestScreen().Wheel(WHEEL_DELTA);
  Pump();
  EXPECT_EQ(M->GetTopLine(), Top - 3);
  // A click on the bar's down arrow scrolls a line.
  RECT W;
  GetWindowRect(H, &W);
  // Screen coordinates: 10 pixels in from the right edge and 8 above the horizontal bar, which
  // falls on the vertical bar's down arrow.
  TestScreen().MoveMouse(Point(W.right - 10, W.bottom - GetSystemMetrics(SM_CYHSCROLL) - 8));
  TestScreen().PressButton(wmbLeft);
  TestScreen().ReleaseButton(wmbLeft);
  Pump();
  // Three lines up by the wheel and one down by the arrow.
  EXPECT_EQ(M->GetTopLine(), Top - 2);
  // A wrapping memo has nothing to scroll sideways.
  ASSERT_TRUE(GetScrollInfo(H, SB_HORZ, &SI));
  EXPECT_EQ(SI.nMax, 0);
  M->SetWordWrap(false);
  M->GetLines()->Add("a very long line that is much wider than the memo can show at once");
  GetScrollInfo(H, SB_HORZ, &SI);
  EXPECT_GT(SI.nMax, static_cast<int>(SI.nPage));
  SendMessage(H, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_GT(M->GetScrollX(), 0);
}

}  // namespace
