// The edit's mouse, caret, scrolling and clipboard: where a click puts the caret, dragging and
// double clicks, the window system's caret, keeping the caret in view, cut, copy and paste in
// both clipboard formats, and design state, where the designer takes every message.

#include "EditTestSupport.h"

using namespace text_test;

namespace {

// Drives a TEdit on the fixture's shown form with simulated mouse and keys, then reads back its
// selection, caret, scroll offset, clipboard text or pixels. Text positions become client points
// through PointOf, and the input helpers run the application's message loop before they return, so
// an expectation can follow each call directly. Tests move the test screen's clock by hand to
// decide whether two presses form a double click. A table-driven suite with its own fixture covers
// the clipboard keys, and the last test replaces the edit's own handling with a designer hook.
class EditMouseTest : public TextControlTest {
 protected:
  // Each edit lands at the same place, so a test that makes two has to move one of them. The
  // default width holds the short texts; a smaller one forces scrolling.
  TEdit* NewEdit(const String& AText, Integer AWidth = 200) {
    TEdit* E = Make<TEdit>(20, 20);
    E->SetWidth(AWidth);
    E->SetText(AText);
    return E;
  }
};

// [SECTION] Mouse --------------------------------------------------------------------------------

TEST_F(EditMouseTest, AClickPutsTheCaretAtTheNearestPlace) {
  // The text is 20 characters long, so place 20 is its end, and the case 60 pixels further right
  // must still give 20.
  TEdit* E = NewEdit("Click into this text");
  Pump();
  struct TCase {
    Integer Pos;
    Integer DX;  // pixels from the place
  };
  // A little after a place (and, for the last one, far right of the text).
  for (TCase C : {TCase{0, 0}, TCase{3, 1}, TCase{11, 1}, TCase{20, 0}, TCase{20, 60}}) {
    SCOPED_TRACE(C.Pos);
    POINT P = PointOf(E, C.Pos);
    Click(E, Point(P.x + C.DX, P.y));
    EXPECT_TRUE(E->Focused());
    EXPECT_EQ(E->GetSelStart(), C.Pos);
    EXPECT_EQ(E->GetSelLength(), 0);
    // The window system's caret stands at the place, one line high.
    POINT Caret;
    // An assertion, because Caret has no value if the call fails. Both sides of the comparison are
    // client coordinates of the edit.
    ASSERT_TRUE(::GetCaretPos(&Caret));
    EXPECT_EQ(Caret.x, E->PosToPoint(C.Pos).x);
  }
  // Left of the text is the start.
  Click(E, Point(1, 8));
  EXPECT_EQ(E->GetSelStart(), 0);
}

TEST_F(EditMouseTest, DraggingSelectsAndShiftClickExtends) {
  TEdit* E = NewEdit("one two three four");
  Pump();
  MouseDown(E, PointOf(E, 4));
  MouseMove(E, PointOf(E, 6));
  MouseMove(E, PointOf(E, 9));
  MouseUp(E, PointOf(E, 9));
  EXPECT_EQ(E->GetSelStart(), 4);
  EXPECT_EQ(E->GetSelLength(), 5);
  EXPECT_EQ(E->CaretIndex(), 9);
  // Backwards: the press stays the anchor.
  TestScreen().AdvanceClock(1000);
  // Pressed at 8 and dragged to 2: the start is the smaller end, 2, the length is 8 - 2 = 6, and
  // the caret stays with the moving end.
  MouseDown(E, PointOf(E, 8));
  MouseMove(E, PointOf(E, 2));
  MouseUp(E, PointOf(E, 2));
  EXPECT_EQ(E->GetSelStart(), 2);
  EXPECT_EQ(E->GetSelLength(), 6);
  EXPECT_EQ(E->CaretIndex(), 2);
  // Without this pause the next press could pair with the last one into a double click.
  TestScreen().AdvanceClock(1000);
  // The anchor is still 8 from the drag before, so a shift click at 13 selects 8 to 13, five
  // characters.
  Click(E, PointOf(E, 13), {VK_SHIFT});
  EXPECT_EQ(E->GetSelStart(), 8);
  EXPECT_EQ(E->GetSelLength(), 5);
  EXPECT_EQ(GetCapture(), nullptr) << "the release lets the mouse go";
}

TEST_F(EditMouseTest, ADoubleClickSelectsTheWordAndDraggingGoesOnByWords) {
  TEdit* E = NewEdit("alpha beta, gamma delta");
  Pump();
  // Place 8 lies inside "beta", which runs from 6 to 10; the comma at 10 does not belong to the
  // word.
  DoubleClick(E, PointOf(E, 8));
  EXPECT_EQ(E->GetSelText(), "beta");
  TestScreen().AdvanceClock(2000);
  // Held after the second press: dragging on takes whole words, from the word double-clicked.
  MouseDown(E, PointOf(E, 14));
  MouseUp(E, PointOf(E, 14));
  TestScreen().AdvanceClock(50);
  // The second press comes 50 ms after the first and is not released, which the DoubleClick helper
  // would do, so the moves below are a drag.
  MouseDown(E, PointOf(E, 14));
  EXPECT_EQ(E->GetSelText(), "gamma");
  MouseMove(E, PointOf(E, 20));
  EXPECT_EQ(E->GetSelText(), "gamma delta");
  // Place 2 is in "alpha", so the selection runs from 0 to 17, the far end of "gamma": the
  // double-clicked word stays selected whichever way the drag goes.
  MouseMove(E, PointOf(E, 2));
  EXPECT_EQ(E->GetSelText(), "alpha beta, gamma");
  MouseUp(E, PointOf(E, 2));
}

TEST_F(EditMouseTest, ThePasswordIsOneWord) {
  TEdit* E = NewEdit("two words");
  E->SetPasswordChar(u'*');
  Pump();
  DoubleClick(E, PointOf(E, 1));
  // All nine characters, blank included; split into words, the double click would select just the
  // three of "two".
  EXPECT_EQ(E->GetSelLength(), 9);
}

// [SECTION] Scrolling ----------------------------------------------------------------------------

TEST_F(EditMouseTest, TheCaretStaysInViewOfALongText) {
  TEdit* E = NewEdit("This text is much longer than the edit that shows it, by far.", 80);
  Focus(E);
  Key(VK_HOME);
  EXPECT_EQ(E->GetScrollX(), 0);
  Key(VK_END);
  EXPECT_GT(E->GetScrollX(), 0);
  TRect T = E->TextRect();
  TPoint P = E->PosToPoint(E->CaretIndex());
  // The range is half open: a caret at T.right itself would already be outside the text rectangle.
  EXPECT_GE(P.x, T.left);
  EXPECT_LT(P.x, T.right);
  POINT Caret;
  ASSERT_TRUE(::GetCaretPos(&Caret));
  EXPECT_EQ(Caret.x, P.x);
  // Going left past the view's edge scrolls back; Home shows the start.
  for (int I = 0; I < 30; ++I) Key(VK_LEFT);
  P = E->PosToPoint(E->CaretIndex());
  EXPECT_GE(P.x, T.left);
  EXPECT_LT(P.x, T.right);
  Key(VK_HOME);
  EXPECT_EQ(E->GetScrollX(), 0);
  // Deleting the text brings the view back.
  Key(VK_END, {VK_SHIFT});
  // Shift+End has moved the caret to the far end again, so the offset has to come back to 0 from a
  // scrolled view.
  Key(VK_DELETE);
  EXPECT_EQ(E->GetScrollX(), 0);
}

// [SECTION] Clipboard ----------------------------------------------------------------------------

struct TClipCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* Name;
  const char* Text;
  Integer SelStart;
  Integer SelLength;
  // The key pressed while Modifier is held.
  BYTE Vk;
  BYTE Modifier;
  const char* ExpectText;
  const char* ExpectClipboard;
};

// The clipboard holds "[clip]" before each case.
const TClipCase ClipCases[] = {
    {"CtrlCCopies", "copy me", 0, 4, 'C', VK_CONTROL, "copy me", "copy"},
    {"CtrlInsertCopies", "copy me", 5, 2, VK_INSERT, VK_CONTROL, "copy me", "me"},
    {"CtrlXCuts", "cut me", 0, 4, 'X', VK_CONTROL, "me", "cut "},
    {"ShiftDeleteCuts", "cut me", 4, 2, VK_DELETE, VK_SHIFT, "cut ", "me"},
    {"CtrlVPastes", "ab", 1, 0, 'V', VK_CONTROL, "a[clip]b", "[clip]"},
    {"ShiftInsertPastes", "ab", 0, 2, VK_INSERT, VK_SHIFT, "[clip]", "[clip]"},
    {"CopyWithoutSelectionKeepsTheClipboard", "abc", 1, 0, 'C', VK_CONTROL, "abc", "[clip]"},
};

// TEST_P needs a fixture that also carries the parameter interface, so the clipboard table has a
// class of its own.
class EditClipboard : public TextControlTest, public ::testing::WithParamInterface<TClipCase> {};

TEST_P(EditClipboard, MovesTextThroughTheWindowSystemsClipboard) {
  const TClipCase& C = GetParam();
  TEdit* E = Make<TEdit>(20, 20);
  E->SetText(C.Text);
  Focus(E);
  // Set after the focus, so that nothing the focus change does to the selection counts, and start
  // before length, as the length is counted from it.
  E->SetSelStart(C.SelStart);
  E->SetSelLength(C.SelLength);
  SetClipboard("[clip]");
  Key(C.Vk, {C.Modifier});
  EXPECT_EQ(E->GetText(), C.ExpectText);
  EXPECT_EQ(ClipboardText(), C.ExpectClipboard);
}

INSTANTIATE_TEST_SUITE_P(Table, EditClipboard, ::testing::ValuesIn(ClipCases),
                         [](const ::testing::TestParamInfo<TClipCase>& I) {
                           return String(I.param.Name);
                         });

TEST_F(EditMouseTest, PasteTakesEitherFormatAndOneLineOfIt) {
  TEdit* E = NewEdit("");
  Focus(E);
  SetClipboard("Zürich\r\nsecond line", CF_TEXT);
  E->PasteFromClipboard();
  EXPECT_EQ(E->GetText(), "Zürich");
  // Six characters, though "Zürich" takes seven bytes in UTF-8: places do not count bytes.
  EXPECT_EQ(E->GetSelStart(), 6);
  // One undo takes back the whole paste.
  E->Undo();
  EXPECT_EQ(E->GetText(), "");
  SetClipboard("\xF0\x9F\x98\x80 wide");
  E->PasteFromClipboard();
  EXPECT_EQ(E->GetText(), "\xF0\x9F\x98\x80 wide");
  // The first character needs two UTF-16 units and " wide" five more, which makes 7; in UTF-8
  // bytes it would be 9.
  EXPECT_EQ(E->GetSelStart(), 7);
  // What the edit copies can be read in both formats.
  E->SelectAll();
  E->CopyToClipboard();
  EXPECT_EQ(ClipboardWide(), UTF8ToWide("\xF0\x9F\x98\x80 wide"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The handle stays the clipboard's property: it is locked and unlocked here but must not be
  // freed.
  HANDLE H = GetClipboardData(CF_TEXT);
  ASSERT_TRUE(H);
  EXPECT_EQ(String(static_cast<const char*>(GlobalLock(H))), "\xF0\x9F\x98\x80 wide");
  GlobalUnlock(H);
  CloseClipboard();
}

TEST_F(EditMouseTest, APasswordIsNeverCopied) {
  TEdit* E = NewEdit("hidden");
  E->SetPasswordChar(u'*');
  Focus(E);
  SetClipboard("before");
  E->SelectAll();
  Key('C', {VK_CONTROL});
  Key('X', {VK_CONTROL});
  EXPECT_EQ(ClipboardText(), "before");
  // Cut is refused as a whole; it does not delete the text it could not copy.
  EXPECT_EQ(E->GetText(), "hidden");
  // Pasting still works, and it replaces the whole text because everything is still selected.
  Key('V', {VK_CONTROL});
  EXPECT_EQ(E->GetText(), "before");
}

TEST_F(EditMouseTest, ARightClickShowsTheEditMenuWithItsCommandsStates) {
  TEdit* E = NewEdit("menu text");
  Pump();
  auto RightClick = [&](std::function<void()> AStep) {
    // Queued before the click, because an open popup menu runs a message loop of its own and a key
    // sent after the click would come too late.
    TestScreen().PushStep(std::move(AStep));
    TestScreen().MoveMouse(ScreenOf(E, PointOf(E, 2)));
    TestScreen().PressButton(wmbRight);
    TestScreen().ReleaseButton(wmbRight);
    Pump();
    // No step left over means that the menu came up and the step ran.
    EXPECT_EQ(TestScreen().PendingSteps(), 0u);
  };
  RightClick([] { TestScreen().Key('A'); });  // Select &All
  EXPECT_TRUE(E->Focused());
  EXPECT_EQ(E->GetSelLength(), 9);
  // The steps build on each other: this right click falls inside the selection made by the one
  // before and must not clear it, or there would be nothing to copy.
  RightClick([] { TestScreen().Key('C'); });  // &Copy
  EXPECT_EQ(ClipboardText(), "menu text");
  RightClick([] { TestScreen().Key('D'); });  // &Delete
  EXPECT_EQ(E->GetText(), "");
  RightClick([] { TestScreen().Key('U'); });  // &Undo
  EXPECT_EQ(E->GetText(), "menu text");
  // A read-only edit greys what would change it: its accelerators do nothing.
  E->SetReadOnly(true);
  E->SetSelStart(0);
  RightClick([] {
    TestScreen().Key('P');
    // The greyed command leaves the menu open, so Escape has to close it.
    TestScreen().Key(VK_ESCAPE);
  });
  EXPECT_EQ(E->GetText(), "menu text");
}

TEST_F(EditMouseTest, TheMouseShowsTheTextCursorOverTheField) {
  TEdit* E = NewEdit("x");
  Pump();
  MouseMove(E, Point(20, 5));
  EXPECT_EQ(TestScreen().CursorId(), IDC_IBEAM);
}

// [SECTION] Painting the selection ---------------------------------------------------------------

TEST_F(EditMouseTest, TheSelectionShowsWithTheFocusUnlessHideSelectionIsOff) {
  TEdit* E = NewEdit("selected text");
  TEdit* Other = NewEdit("other");
  // Both edits start at the same place; moved down, this one no longer covers the one whose pixels
  // are counted.
  Other->SetTop(60);
  Focus(E);
  E->SelectAll();
  auto Highlighted = [&] {
    TWinPicture P = TestScreen().CaptureClient(E->GetHandle());
    // Asks for more than 20 pixels in the highlight colour, so that a few stray ones do not pass
    // for a selection.
    return P.Count(E->GetClientRect(), GetSysColor(COLOR_HIGHLIGHT)) > 20;
  };
  EXPECT_TRUE(Highlighted());
  Focus(Other);
  EXPECT_FALSE(Highlighted());
  E->SetHideSelection(false);
  Pump();
  EXPECT_TRUE(Highlighted());
}

TEST_F(EditMouseTest, AutoSizeFollowsTheFont) {
  TEdit* E = NewEdit("x");
  EXPECT_EQ(E->GetHeight(), 21);
  E->GetFont()->SetName("Segoe UI");
  E->GetFont()->SetSize(9);
  EXPECT_EQ(E->GetHeight(), 23);
  E->GetFont()->SetSize(14);
  EXPECT_GT(E->GetHeight(), 26);
  // Without AutoSize the height stays where it is put.
  E->SetAutoSize(false);
  E->SetHeight(40);
  // The smaller font would shrink the edit if AutoSize were still on.
  E->GetFont()->SetSize(8);
  EXPECT_EQ(E->GetHeight(), 40);
}

// [SECTION] Design state -------------------------------------------------------------------------

TEST_F(EditMouseTest, InDesignStateTheDesignerTakesMouseAndKeys) {
  TEdit* E = NewEdit("designed");
  TMemo* M = Make<TMemo>(20, 60);
  M->GetLines()->SetText("memo\n");
  TLabel* L = Make<TLabel>(250, 20);
  L->SetCaption("&Label");
  L->SetFocusControl(E);
  TConsumingDesigner Hook;
  Hook.Form = Form;
  Form->SetDesigning(true);
  Form->SetDesigner(&Hook);
  Pump();
  // Read after the pump, so that messages caused by switching to design state are not taken for
  // the input's.
  Integer Before = Hook.Seen;
  for (TCustomEdit* C : {static_cast<TCustomEdit*>(E), static_cast<TCustomEdit*>(M)}) {
    Click(C, PointOf(C, 2));
    DoubleClick(C, PointOf(C, 1));
    MouseDown(C, PointOf(C, 0));
    MouseMove(C, PointOf(C, 4));
    MouseUp(C, PointOf(C, 4));
  }
  Click(L, Point(2, 2));
  ::SetFocus(E->GetHandle());
  // The window system's SetFocus above goes round the control's own, so the keys that follow are
  // aimed at the edit's window.
  Pump();
  Type("typed");
  Key(VK_BACK);
  Key(VK_DELETE);
  Key('X', {VK_CONTROL});
  // Alt+L is the label's accelerator, which outside design state would lead to its FocusControl.
  Key('L', {VK_MENU});
  EXPECT_GT(Hook.Seen, Before);
  EXPECT_EQ(E->GetText(), "designed");
  EXPECT_EQ(E->CaretIndex(), 0);
  EXPECT_EQ(M->GetText(), "memo\n");
  EXPECT_EQ(M->CaretIndex(), 0);
  EXPECT_EQ(L->GetCaption(), "&Label");
  // The hook is a local, while the form lives on until TearDown, so it must be detached before
  // this function returns.
  Form->SetDesigner(nullptr);
  Form->SetDesigning(false);
}

}  // namespace
