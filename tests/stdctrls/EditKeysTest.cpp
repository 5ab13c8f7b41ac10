// The edit's keyboard: a table of start states, keys and the text and selection they leave, then
// undo, the limits (MaxLength, ReadOnly, CharCase, NumbersOnly), OnChange and the dialog keys.

#include "EditTestSupport.h"

using namespace text_test;

namespace {

// A key with Ctrl and Shift, or text typed when Text is set.
struct TInput {
  BYTE Vk = 0;
  bool WithCtrl = false;
  bool WithShift = false;
  // When set, it wins over Vk and both modifier flags, which are then ignored.
  const char* Text = nullptr;

  // Text is tested first, then both modifiers together; with the single ones ahead of the pair,
  // Ctrl+Shift+Left would go out as Ctrl+Left and select nothing.
  void Send() const {
    if (Text)
      Type(Text);
    else if (WithCtrl && WithShift)
      Key(Vk, {VK_CONTROL, VK_SHIFT});
    else if (WithCtrl)
      Key(Vk, {VK_CONTROL});
    else if (WithShift)
      Key(Vk, {VK_SHIFT});
    else
      Key(Vk);
  }
};

TInput K(BYTE AVk) { return TInput{AVk, false, false, nullptr}; }
TInput Ctrl(BYTE AVk) { return TInput{AVk, true, false, nullptr}; }
TInput Shift(BYTE AVk) { return TInput{AVk, false, true, nullptr}; }
TInput CtrlShift(BYTE AVk) { return TInput{AVk, true, true, nullptr}; }
TInput T(const char* AText) { return TInput{0, false, false, AText}; }

// One row: the text and selection to start from, the inputs sent in order, and the text and
// selection they must leave.
struct TKeyCase {
  const char* Name;
  const char* Text;
  // Anchor is the fixed end of the selection and Caret the moving one, so Anchor may be the
  // larger: 4 and 1 select "ell" of "hello" with the caret in front of it.
  Integer Anchor;
  Integer Caret;
  std::vector<TInput> Inputs;
  const char* Expect;
  // The lower end of the selection, whichever way it was made: two Shift+Left from 3 leave the
  // caret at 1, so SelStart is 1 and SelLength 2.
  Integer SelStart;
  Integer SelLength;
};

// Text positions count UTF-16 units; "\xF0\x9F\x98\x80" is one character of two units.
const TKeyCase KeyCases[] = {
    {"RightMovesOne", "hello", 1, 1, {K(VK_RIGHT)}, "hello", 2, 0},
    {"LeftAtStartStays", "hello", 0, 0, {K(VK_LEFT)}, "hello", 0, 0},
    {"RightCollapsesToTheSelectionEnd", "hello", 1, 4, {K(VK_RIGHT)}, "hello", 4, 0},
    {"LeftCollapsesToTheSelectionStart", "hello", 4, 1, {K(VK_LEFT)}, "hello", 1, 0},
    {"ShiftRightExtends", "hello", 1, 1, {Shift(VK_RIGHT), Shift(VK_RIGHT)}, "hello", 1, 2},
    {"ShiftLeftFromTheAnchor", "hello", 3, 3, {Shift(VK_LEFT), Shift(VK_LEFT)}, "hello", 1, 2},
    {"HomeAndShiftEnd", "hello", 2, 2, {K(VK_HOME), Shift(VK_END)}, "hello", 0, 5},
    {"ShiftHomeFromTheMiddle", "hello", 3, 3, {Shift(VK_HOME)}, "hello", 0, 3},
    {"UpAndDownActAsLeftAndRight",
     "hello",
     2,
     2,
     {K(VK_DOWN), K(VK_DOWN), K(VK_UP)},
     "hello",
     3,
     0},
    {"CtrlRightToTheNextWord", "one two three", 0, 0, {Ctrl(VK_RIGHT)}, "one two three", 4, 0},
    {"CtrlRightOverPunctuation", "a.b c", 0, 0, {Ctrl(VK_RIGHT), Ctrl(VK_RIGHT)}, "a.b c", 2, 0},
    {"CtrlLeftToTheWordStart", "one two three", 13, 13, {Ctrl(VK_LEFT)}, "one two three", 8, 0},
    {"CtrlShiftLeftSelectsAWord", "one two", 7, 7, {CtrlShift(VK_LEFT)}, "one two", 4, 3},
    {"CtrlASelectsAll", "hello", 2, 2, {Ctrl('A')}, "hello", 0, 5},
    {"TypingInserts", "hello", 5, 5, {T(" you")}, "hello you", 9, 0},
    {"TypingReplacesTheSelection", "hello", 1, 4, {T("a")}, "hao", 2, 0},
    {"BackspaceDeletesBefore", "hello", 3, 3, {K(VK_BACK)}, "helo", 2, 0},
    {"BackspaceDeletesTheSelection", "hello", 1, 4, {K(VK_BACK)}, "ho", 1, 0},
    {"BackspaceAtStartDoesNothing", "hello", 0, 0, {K(VK_BACK)}, "hello", 0, 0},
    {"DeleteDeletesAfter", "hello", 1, 1, {K(VK_DELETE)}, "hllo", 1, 0},
    {"DeleteAtEndDoesNothing", "hello", 5, 5, {K(VK_DELETE)}, "hello", 5, 0},
    {"CtrlBackspaceDeletesTheWordBefore", "one two", 7, 7, {Ctrl(VK_BACK)}, "one ", 4, 0},
    {"CtrlDeleteDeletesToTheNextWord", "one two", 0, 0, {Ctrl(VK_DELETE)}, "two", 0, 0},
    {"APairIsOneStepRight",
     "a\xF0\x9F\x98\x80"
     "b",
     1,
     1,
     {K(VK_RIGHT)},
     "a\xF0\x9F\x98\x80"
     "b",
     3,
     0},
    {"APairIsOneStepLeft",
     "a\xF0\x9F\x98\x80"
     "b",
     3,
     3,
     {K(VK_LEFT)},
     "a\xF0\x9F\x98\x80"
     "b",
     1,
     0},
    {"BackspaceTakesAWholePair", "a\xF0\x9F\x98\x80", 3, 3, {K(VK_BACK)}, "a", 1, 0},
    {"EndThenTyping", "ab", 0, 0, {K(VK_END), T("c")}, "abc", 3, 0},
    {"EnterInAnEditPutsNothing", "ab", 2, 2, {K(VK_RETURN)}, "ab", 2, 0},
};

// Joins the text control fixture with a table row as parameter, so each row runs as a test of its
// own with a fresh fixture.
class EditKeys : public TextControlTest, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(EditKeys, LeaveTheTextAndSelection) {
  const TKeyCase& C = GetParam();
  TEdit* E = Make<TEdit>(10, 10);
  E->SetWidth(200);
  E->SetText(C.Text);
  // Focus comes before the selection is set, so that nothing focusing does to the selection can
  // replace the row's start state.
  Focus(E);
  // Sent as a message because it takes the two ends in order; a start and a length could not
  // express a caret in front of its anchor.
  E->Perform(EM_SETSEL, static_cast<WPARAM>(C.Anchor), static_cast<LPARAM>(C.Caret));
  for (const TInput& I : C.Inputs) I.Send();
  EXPECT_EQ(E->GetText(), C.Expect);
  EXPECT_EQ(E->GetSelStart(), C.SelStart);
  EXPECT_EQ(E->GetSelLength(), C.SelLength);
}

INSTANTIATE_TEST_SUITE_P(Table, EditKeys, ::testing::ValuesIn(KeyCases),
                         [](const ::testing::TestParamInfo<TKeyCase>& I) {
                           // The row's name becomes the end of the test's name, so it must be
                           // unique in the table and hold only letters, digits and underscores, as
                           // googletest demands.
                           return String(I.param.Name);
                         });

class EditKeysTest : public TextControlTest {};

// [SECTION] Undo ---------------------------------------------------------------------------------

TEST_F(EditKeysTest, UndoTakesBackTheLastChangeAndASecondUndoRedoesIt) {
  TEdit* E = Make<TEdit>(10, 10);
  E->SetText("ab");
  EXPECT_FALSE(E->CanUndo()) << "text from code is no change to undo";
  Focus(E);
  Key(VK_END);
  Type("cde");  // one run of typing: one change
  ASSERT_TRUE(E->CanUndo());
  Key('Z', {VK_CONTROL});
  EXPECT_EQ(E->GetText(), "ab");
  // Undo also puts the caret back to 2, where the typing began.
  EXPECT_EQ(E->GetSelStart(), 2);
  // Undo has one level that swaps: the second Ctrl+Z brings "cde" back instead of going further
  // into the past.
  Key('Z', {VK_CONTROL});
  EXPECT_EQ(E->GetText(), "abcde");

  // A caret move ends the run: only the typing after it is undone.
  Key(VK_LEFT);
  // The caret stands between d and e, so the text is "abcdXe" until the undo takes out the X
  // alone.
  Type("X");
  E->Undo();
  EXPECT_EQ(E->GetText(), "abcde");
  // Backspaces in a row are one change; a paste is a change of its own.
  Key(VK_END);
  Key(VK_BACK);
  Key(VK_BACK);
  EXPECT_EQ(E->GetText(), "abc");
  // One undo restores both d and e, since the two Backspaces were joined into one change.
  E->Undo();
  EXPECT_EQ(E->GetText(), "abcde");
  E->ClearUndo();
  EXPECT_FALSE(E->CanUndo());
  // With the stored change dropped, Undo must leave the text as it is.
  E->Undo();
  EXPECT_EQ(E->GetText(), "abcde");
  EXPECT_EQ(E->Perform(EM_CANUNDO), FALSE);
}

// Typing sets Modified; SetText clears it again, even after the user has changed the text.
TEST_F(EditKeysTest, ModifiedFollowsTheUserNotTheCode) {
  TEdit* E = Make<TEdit>(10, 10);
  E->SetText("x");
  EXPECT_FALSE(E->GetModified());
  Focus(E);
  Type("y");
  EXPECT_TRUE(E->GetModified());
  EXPECT_EQ(E->Perform(EM_GETMODIFY), TRUE);
  E->SetText("z");
  EXPECT_FALSE(E->GetModified());
}

// [SECTION] Limits -------------------------------------------------------------------------------

TEST_F(EditKeysTest, MaxLengthStopsTypingAndPastingButNotCode) {
  TEdit* E = Make<TEdit>(10, 10);
  E->SetMaxLength(4);
  Focus(E);
  // The count so far is kept and compared against, so earlier beeps do not matter.
  int Beeps = TestScreen().Beeps();
  Type("abcdef");
  EXPECT_EQ(E->GetText(), "abcd");
  // Of six characters the last two, e and f, are refused with one beep each.
  EXPECT_EQ(TestScreen().Beeps(), Beeps + 2);
  // A selection makes room for what replaces it.
  E->SetSelStart(1);
  E->SetSelLength(2);
  // Replacing "bc" in "abcd" leaves two characters and so room for 4 - 2 = 2: only XY of the four
  // pasted goes in.
  SetClipboard("XYZW");
  Key('V', {VK_CONTROL});
  EXPECT_EQ(E->GetText(), "aXYd");
  E->SetText("much longer than four");
  EXPECT_EQ(E->GetText(), "much longer than four");
  // The longer text set from code has not raised the limit.
  EXPECT_EQ(E->Perform(EM_GETLIMITTEXT), 4);
}

TEST_F(EditKeysTest, ReadOnlyRefusesChangesButMovesAndCopies) {
  TEdit* E = Make<TEdit>(10, 10);
  E->SetText("fixed");
  E->SetReadOnly(true);
  Focus(E);
  Key(VK_HOME);
  Type("x");
  Key(VK_DELETE);
  // Home left the caret at 0, so this selects all five characters and gives the cut and the
  // Backspace something they could delete.
  Key(VK_END, {VK_SHIFT});
  Key('X', {VK_CONTROL});
  Key(VK_BACK);
  EXPECT_EQ(E->GetText(), "fixed");
  // The refused keys must leave the selection alone as well, because the copy below takes it.
  EXPECT_EQ(E->GetSelLength(), 5);
  Key('C', {VK_CONTROL});
  EXPECT_EQ(ClipboardText(), "fixed");
}

TEST_F(EditKeysTest, CharCaseKeepsTheTextInItsCase) {
  TEdit* E = Make<TEdit>(10, 10);
  E->SetText("Mixed Ärger");
  // Setting the case converts the text already there, letters outside ASCII included; later typing
  // and SetText are converted as they come in.
  E->SetCharCase(ecUpperCase);
  EXPECT_EQ(E->GetText(), "MIXED ÄRGER");
  Focus(E);
  Key(VK_END);
  Type("ab");
  EXPECT_EQ(E->GetText(), "MIXED ÄRGERAB");
  E->SetCharCase(ecLowerCase);
  EXPECT_EQ(E->GetText(), "mixed ärgerab");
  E->SetText("NEW");
  EXPECT_EQ(E->GetText(), "new");
}

TEST_F(EditKeysTest, NumbersOnlyTakesDigitsOnly) {
  TEdit* E = Make<TEdit>(10, 10);
  E->SetNumbersOnly(true);
  Focus(E);
  // Each character is judged by itself: a and the minus are dropped, and the digits around them
  // still go in.
  Type("1a2-3");
  EXPECT_EQ(E->GetText(), "123");
}

// [SECTION] OnChange -----------------------------------------------------------------------------

struct TChangeCounter {
  Integer Count = 0;
  String Last;
  // Reads the text from the sender during the event, so Last shows whether the new text is already
  // in place when OnChange runs. The cast is unchecked: bind this only to edits.
  void Changed(TObject* Sender) {
    ++Count;
    Last = static_cast<TCustomEdit*>(Sender)->GetText();
  }
};

TEST_F(EditKeysTest, OnChangeRunsOnEveryChangeOfTheText) {
  TEdit* E = Make<TEdit>(10, 10);
  TChangeCounter C;
  E->SetOnChange(TNotifyEvent::Bind<&TChangeCounter::Changed>(&C));
  E->SetText("ab");
  EXPECT_EQ(C.Count, 1);
  E->SetText("ab");
  EXPECT_EQ(C.Count, 1) << "the same text is no change";
  Focus(E);
  Key(VK_END);
  Type("cd");
  // One change from SetText and one for each typed character: 1 + 2 = 3. Undo joins a run of
  // typing, OnChange does not.
  EXPECT_EQ(C.Count, 3);
  EXPECT_EQ(C.Last, "abcd");
  Key(VK_LEFT);  // moving changes nothing
  Key(VK_BACK);
  EXPECT_EQ(C.Count, 4);
  E->Undo();
  EXPECT_EQ(C.Count, 5);
  // Replacing the selection from code counts as a change too, here an insertion as nothing is
  // selected.
  E->SetSelText("Z");
  EXPECT_EQ(C.Count, 6);
  EXPECT_EQ(C.Last, E->GetText());
}

// [SECTION] Selection through the edit messages --------------------------------------------------

TEST_F(EditKeysTest, SelectionPropertiesGoThroughTheEditMessages) {
  TEdit* E = Make<TEdit>(10, 10);
  E->SetText("Grüße, Welt");
  // Positions count UTF-16 units: ü and ß are one each, which puts the W at 7; counted in UTF-8
  // bytes it would be at 9.
  E->SetSelStart(7);
  E->SetSelLength(4);
  EXPECT_EQ(E->GetSelText(), "Welt");
  DWORD S = 0, End = 0;
  E->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&S), reinterpret_cast<LPARAM>(&End));
  EXPECT_EQ(S, 7u);
  // The end is exclusive: 7 + 4 = 11, the length of the text.
  EXPECT_EQ(End, 11u);
  E->SetSelText("Erde");
  EXPECT_EQ(E->GetText(), "Grüße, Erde");
  EXPECT_FALSE(E->CanUndo()) << "SelText from code is not undone";
  // An end of -1 means the end of the text, so this selects everything; a start of -1, as below,
  // drops the selection.
  E->Perform(EM_SETSEL, 0, -1);
  EXPECT_EQ(E->GetSelLength(), 11);
  E->Perform(EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(E->GetSelLength(), 0);
  // A start beyond the end is clamped; a reversed pair keeps the caret at the second value.
  E->Perform(EM_SETSEL, 50, 2);
  EXPECT_EQ(E->GetSelStart(), 2);
  // 50 is clamped to 11, the text's length, and the caret goes to 2, which leaves 11 - 2 = 9
  // selected.
  EXPECT_EQ(E->GetSelLength(), 9);
  EXPECT_EQ(E->CaretIndex(), 2);
  E->ClearSelection();
  EXPECT_EQ(E->GetText(), "Gr");
}

// [SECTION] Dialog keys --------------------------------------------------------------------------

TEST_F(EditKeysTest, AnEditWantsCharsAndArrowsAndLeavesEnterToTheForm) {
  TEdit* E = Make<TEdit>(10, 10);
  auto* Default = Make<TDialogKeyCatcher>(10, 100);
  // The code must not contain DLGC_WANTALLKEYS or DLGC_WANTTAB; with them the edit would claim
  // Enter, Escape or Tab, which the form handles.
  EXPECT_EQ(E->Perform(WM_GETDLGCODE), DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL);
  Focus(E);
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  // The catcher never has the focus, so its counts show that both keys went past the edit to the
  // form's other controls.
  EXPECT_EQ(Default->Returns, 1);
  EXPECT_EQ(Default->Escapes, 1);
  EXPECT_EQ(E->GetText(), "");
}

TEST_F(EditKeysTest, TabSelectsAllWithAutoSelectAndAClickDoesNot) {
  TEdit* A = Make<TEdit>(10, 10);
  TEdit* B = Make<TEdit>(10, 40);
  TEdit* NoAuto = Make<TEdit>(10, 70);
  B->SetText("second");
  NoAuto->SetText("third");
  NoAuto->SetAutoSelect(false);
  Focus(A);
  // Tab follows the order of creation here: A, then B, then NoAuto.
  Key(VK_TAB);
  ASSERT_TRUE(B->Focused());
  EXPECT_EQ(B->GetSelStart(), 0);
  EXPECT_EQ(B->GetSelLength(), 6);
  Key(VK_TAB);
  ASSERT_TRUE(NoAuto->Focused());
  EXPECT_EQ(NoAuto->GetSelLength(), 0);
  // Moves the focus away from B's neighbour and back to A, so that the click is what gives B the
  // focus.
  Focus(A);
  Click(B, PointOf(B, 2));
  EXPECT_TRUE(B->Focused());
  EXPECT_EQ(B->GetSelLength(), 0);
  // B still has AutoSelect on, but the click places the caret at position 2 and must not be
  // overridden by selecting all.
  EXPECT_EQ(B->GetSelStart(), 2);
}

}  // namespace
