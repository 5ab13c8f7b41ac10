// Combo boxes with the list closed: published properties and defaults, items, text and item
// index from code, the keys that choose items, typing (completion, selection by letters), the
// text field's keys, mouse and clipboard, and design state.
#include "ListBoxTestSupport.h"
#include "stdctrls/ComboBox.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a focused combo box of ten items, an empty text field and no item chosen,
// whose five events all write into the one Trace. A test sets the style or index from code, sends
// keys, letters or mouse input, and then checks three things together: the item index, the text
// and the events fired. Trace.Take() also empties the trace, so a second call shows only what came
// after the first.
class ComboBoxTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    CB = Put<TComboBox>("ComboBox1", 10, 10);
    CB->GetItems()->SetCommaText("Alpha,Bravo,Charlie,Delta,Echo,Foxtrot,Golf,Hotel,India,Juliet");
    // It shows its name, as a new combo box does; the tests start with an empty field.
    CB->SetText("");
    Watch(CB);
    // ListsKey and ListsType name no control: their input reaches the box because it holds the
    // focus.
    CB->SetFocus();
    ListsPump();
  }
  // One shared trace for the five events keeps their order relative to each other, which is what
  // strings such as "click select change" check.
  void Watch(TComboBox* C) {
    C->SetOnClick(MakeEvent<&TListsTrace::Click>(&Trace));
    C->SetOnChange(MakeEvent<&TListsTrace::Change>(&Trace));
    C->SetOnSelect(MakeEvent<&TListsTrace::Select>(&Trace));
    C->SetOnDropDown(MakeEvent<&TListsTrace::DropDown>(&Trace));
    C->SetOnCloseUp(MakeEvent<&TListsTrace::CloseUp>(&Trace));
  }
  TComboBox* CB = nullptr;
};

// The order is part of the check: a property added, dropped or moved anywhere from Left on fails
// the test.
TEST_F(ComboBoxTest, PublishedPropertiesInTheFrameworksOrder) {
  const char* Expected[] = {"Left",           "Top",
                            "Width",          "Height",
                            "Cursor",         "Hint",
                            "HelpType",       "HelpKeyword",
                            "HelpContext",    "Align",
                            "AutoComplete",   "AutoCompleteDelay",
                            "AutoDropDown",   "AutoCloseUp",
                            "Style",          "Anchors",
                            "BiDiMode",       "CharCase",
                            "Color",          "Constraints",
                            "Ctl3D",          "DoubleBuffered",
                            "DragCursor",     "DragKind",
                            "DragMode",       "DropDownCount",
                            "Enabled",        "Font",
                            "ImeMode",        "ImeName",
                            "ItemHeight",     "ItemIndex",
                            "MaxLength",      "ParentBiDiMode",
                            "ParentColor",    "ParentCtl3D",
                            "ParentFont",     "ParentShowHint",
                            "PopupMenu",      "ShowHint",
                            "Sorted",         "StyleElements",
                            "TabOrder",       "TabStop",
                            "Text",           "TextHint",
                            "Visible",        "OnChange",
                            "OnClick",        "OnCloseUp",
                            "OnContextPopup", "OnDblClick",
                            "OnDragDrop",     "OnDragOver",
                            "OnDrawItem",     "OnDropDown",
                            "OnEndDrag",      "OnEnter",
                            "OnExit",         "OnKeyDown",
                            "OnKeyPress",     "OnKeyUp",
                            "OnMeasureItem",  "OnMouseEnter",
                            "OnMouseLeave",   "OnSelect",
                            "OnStartDrag",    "Items"};
  TPropList Props = GetPropList(TComboBox::StaticClass(), tkAny, false);
  std::vector<String> Names;
  for (PPropInfo P : Props) Names.push_back(P->Name);
  // What comes before Left is not compared. From there to the end the lists must match exactly,
  // with Items last, after the events.
  auto It = std::find(Names.begin(), Names.end(), "Left");
  ASSERT_NE(It, Names.end());
  EXPECT_EQ(std::vector<String>(It, Names.end()),
            std::vector<String>(std::begin(Expected), std::end(Expected)));
}

// The stored text is written after the refused SetHeight(40), so it also shows that 40 never
// reached the stream. TabOrder is 1 because the fixture's box already holds 0, and Text is the
// name, since SetName filled it in.
TEST_F(ComboBoxTest, ANewComboBoxStoresItsSizeTabOrderAndText) {
  TComboBox* Fresh = Put<TComboBox>("ComboBox2", 0, 0);
  EXPECT_EQ(Fresh->GetWidth(), 145);
  EXPECT_EQ(Fresh->GetHeight(), 21);
  EXPECT_TRUE(Fresh->GetTabStop());
  EXPECT_FALSE(Fresh->GetParentColor());
  EXPECT_EQ(Fresh->GetDropDownCount(), 8);
  EXPECT_EQ(Fresh->GetItemIndex(), -1);
  EXPECT_EQ(Fresh->GetItemHeight(), 13);
  EXPECT_EQ(Fresh->GetStyle(), csDropDown);
  // The height follows the field, whatever is asked.
  Fresh->SetHeight(40);
  EXPECT_EQ(Fresh->GetHeight(), 21);
  String Text = ListsObjectText(Form);
  EXPECT_NE(Text.find("  object ComboBox2: TComboBox\n"
                      "    Left = 0\n"
                      "    Top = 0\n"
                      "    Width = 145\n"
                      "    Height = 21\n"
                      "    TabOrder = 1\n"
                      "    Text = 'ComboBox2'\n"
                      "  end\n"),
            String::npos)
      << Text;
}

// Set moves the property away from its default. Stored is the line then expected in the
// component's text, without indent or line end; Name is what must be absent before.
struct TComboPropCase {
  const char* Name;
  std::function<void(TComboBox*)> Set;
  const char* Stored;
};

TEST_F(ComboBoxTest, EachPropertyIsStoredOnceItDiffersFromItsDefault) {
  const TComboPropCase Cases[] = {
      {"AutoComplete", [](TComboBox* C) { C->SetAutoComplete(false); }, "AutoComplete = False"},
      {"AutoCompleteDelay", [](TComboBox* C) { C->SetAutoCompleteDelay(700); },
       "AutoCompleteDelay = 700"},
      {"AutoDropDown", [](TComboBox* C) { C->SetAutoDropDown(true); }, "AutoDropDown = True"},
      {"AutoCloseUp", [](TComboBox* C) { C->SetAutoCloseUp(true); }, "AutoCloseUp = True"},
      {"Style", [](TComboBox* C) { C->SetStyle(csDropDownList); }, "Style = csDropDownList"},
      {"CharCase", [](TComboBox* C) { C->SetCharCase(ecUpperCase); }, "CharCase = ecUpperCase"},
      {"DropDownCount", [](TComboBox* C) { C->SetDropDownCount(12); }, "DropDownCount = 12"},
      {"ItemHeight",
       [](TComboBox* C) {
         // The style comes first: in the default style an item height is not stored, so the line
         // would be missing.
         C->SetStyle(csOwnerDrawFixed);
         C->SetItemHeight(18);
       },
       "ItemHeight = 18"},
      {"ItemIndex",
       [](TComboBox* C) {
         // Index 1 needs at least two items; out of range it would fall back to -1, the default,
         // and not be stored.
         C->GetItems()->SetCommaText("a,b");
         C->SetItemIndex(1);
       },
       "ItemIndex = 1"},
      {"MaxLength", [](TComboBox* C) { C->SetMaxLength(20); }, "MaxLength = 20"},
      {"ParentColor", [](TComboBox* C) { C->SetParentColor(true); }, "ParentColor = True"},
      {"Sorted", [](TComboBox* C) { C->SetSorted(true); }, "Sorted = True"},
      {"TabStop", [](TComboBox* C) { C->SetTabStop(false); }, "TabStop = False"},
      {"Text", [](TComboBox* C) { C->SetText("Hello"); }, "Text = 'Hello'"},
      {"TextHint", [](TComboBox* C) { C->SetTextHint("Type here"); }, "TextHint = 'Type here'"},
  };
  for (const TComboPropCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Without an owner nothing else frees the box, so each round ends with Free.
    TComboBox* X = TComboBox::Create(nullptr);
    X->SetName("X");
    // The text shows the name at first.
    String Before = ListsObjectText(X);
    // Text is left out because SetName("X") has already made the text differ from its default, so
    // a Text line is there before Set runs.
    if (String(C.Name) != "Text") {
      EXPECT_EQ(Before.find(String(C.Name) + " ="), String::npos) << Before;
    }
    C.Set(X);
    String After = ListsObjectText(X);
    // The line end closes the value: "DropDownCount = 12" would otherwise also be found in a line
    // holding 120.
    EXPECT_NE(After.find(String("  ") + C.Stored + "\n"), String::npos) << After;
    X->Free();
  }
  // The owner-drawn styles store their item height, the others never do.
  TComboBox* X = TComboBox::Create(nullptr);
  // The 30 set under the default style is kept though not written. Once the style is owner-drawn
  // the same 30 appears in the stream and sets the height: 30 + 6 = 36.
  X->SetItemHeight(30);
  EXPECT_EQ(ListsObjectText(X).find("ItemHeight"), String::npos);
  X->SetStyle(csOwnerDrawVariable);
  EXPECT_NE(ListsObjectText(X).find("ItemHeight = 30"), String::npos);
  EXPECT_EQ(X->GetHeight(), 36);
  X->Free();
}

// A rename carries the text along only if the text equals the old name. "ComboBox7" does, so it
// becomes "Towns"; "Paris" differs from "Towns", so renaming to "Cities" leaves it alone.
TEST_F(ComboBoxTest, TheTextFollowsTheNameWhileTheyAreTheSame) {
  TComboBox* C = TComboBox::Create(Form);
  C->SetName("ComboBox7");
  EXPECT_EQ(C->GetText(), "ComboBox7");
  C->SetName("Towns");
  EXPECT_EQ(C->GetText(), "Towns");
  C->SetText("Paris");
  C->SetName("Cities");
  EXPECT_EQ(C->GetText(), "Paris");
  // A selection field has no text of its own to follow.
  TComboBox* L = TComboBox::Create(Form);
  // The style must be set before the name, or the name would already have gone into the text
  // field.
  L->SetStyle(csDropDownList);
  L->SetName("ComboBox8");
  EXPECT_EQ(L->GetText(), "");
}

TEST_F(ComboBoxTest, TextAndItemIndexFromCodeFireNothing) {
  CB->SetItemIndex(1);
  EXPECT_EQ(CB->GetText(), "Bravo");
  CB->SetText("Something else");
  EXPECT_EQ(CB->GetText(), "Something else");
  // In a text field, text and index are set apart from each other: new text leaves index 1 in
  // place, while an index out of range clears both.
  EXPECT_EQ(CB->GetItemIndex(), 1);
  CB->SetItemIndex(99);
  EXPECT_EQ(CB->GetItemIndex(), -1);
  EXPECT_EQ(CB->GetText(), "");
  // A selection field shows an item or nothing.
  CB->SetStyle(csDropDownList);
  // The match ignores case and the field then shows the item's own spelling. Text that matches no
  // item drops the choice instead of being kept.
  CB->SetText("charlie");
  EXPECT_EQ(CB->GetItemIndex(), 2);
  EXPECT_EQ(CB->GetText(), "Charlie");
  CB->SetText("nothing like it");
  EXPECT_EQ(CB->GetItemIndex(), -1);
  EXPECT_EQ(CB->GetText(), "");
  // A single check at the end covers every call above, in both styles.
  EXPECT_EQ(Trace.Take(), "");
}

// The index sticks to the item, not to the position. Delta is at 3; Zulu inserted before it makes
// that 4, and deleting Alpha at 1 brings it back to 3. Deleting Delta itself leaves -1.
TEST_F(ComboBoxTest, TheItemIndexFollowsItsItemThroughChanges) {
  CB->SetItemIndex(3);
  CB->GetItems()->Insert(0, "Zulu");
  EXPECT_EQ(CB->GetItemIndex(), 4);
  CB->GetItems()->Delete(1);
  EXPECT_EQ(CB->GetItemIndex(), 3);
  EXPECT_EQ(CB->GetText(), "Delta");
  CB->GetItems()->Delete(3);
  EXPECT_EQ(CB->GetItemIndex(), -1);
  // The text field keeps its text; a selection field loses it.
  EXPECT_EQ(CB->GetText(), "Delta");
  CB->SetItemIndex(0);
  CB->GetItems()->Clear();
  EXPECT_EQ(CB->GetText(), "Zulu");
  CB->GetItems()->SetCommaText("b,c,a");
  CB->SetStyle(csDropDownList);
  CB->SetItemIndex(0);
  // Sorting moves b from 0 to 1, and "aa", which Add puts at its sorted place 1, pushes b on to 2.
  CB->SetSorted(true);
  EXPECT_EQ(CB->GetItems()->GetCommaText(), "a,b,c");
  EXPECT_EQ(CB->GetItemIndex(), 1);
  EXPECT_EQ(CB->GetItems()->Add("aa"), 1);
  EXPECT_EQ(CB->GetItemIndex(), 2);
  CB->GetItems()->Clear();
  EXPECT_EQ(CB->GetText(), "");
  CB->Clear();
  EXPECT_EQ(CB->GetCount(), 0);
}

// Start is the index set from code before the keys, -1 for none. ItemIndex, Text and Trace are
// what is expected after the last key.
struct TComboKeyCase {
  const char* Name;
  TComboBoxStyle Style;
  Integer Start;
  std::vector<std::pair<BYTE, std::vector<BYTE>>> Keys;
  Integer ItemIndex;
  const char* Text;
  const char* Trace;
};

TEST_F(ComboBoxTest, KeysChooseItemsWhileTheListIsClosed) {
  // A key that changes the choice fires click, select and change in that order; one that leaves it
  // alone, such as Up at the first item, fires nothing. Page Down goes from 0 to 7, one less than
  // the DropDownCount of 8.
  const TComboKeyCase Cases[] = {
      {"down from none", csDropDownList, -1, {{VK_DOWN, {}}}, 0, "Alpha", "click select change"},
      {"down down",
       csDropDownList,
       -1,
       {{VK_DOWN, {}}, {VK_DOWN, {}}},
       1,
       "Bravo",
       "click select change click select change"},
      {"up at the first", csDropDownList, 0, {{VK_UP, {}}}, 0, "Alpha", ""},
      {"end", csDropDownList, 2, {{VK_END, {}}}, 9, "Juliet", "click select change"},
      {"home", csDropDownList, 5, {{VK_HOME, {}}}, 0, "Alpha", "click select change"},
      {"page down: a list's page",
       csDropDownList,
       0,
       {{VK_NEXT, {}}},
       7,
       "Hotel",
       "click select change"},
      {"right in a selection field",
       csDropDownList,
       2,
       {{VK_RIGHT, {}}},
       3,
       "Delta",
       "click select change"},
      {"down in a text field", csDropDown, 2, {{VK_DOWN, {}}}, 3, "Delta", "click select change"},
      {"right in a text field moves the caret", csDropDown, 2, {{VK_RIGHT, {}}}, 2, "Charlie", ""},
      {"enter is not the combo's when closed",
       csDropDownList,
       2,
       {{VK_RETURN, {}}},
       2,
       "Charlie",
       ""},
  };
  for (const TComboKeyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    CB->SetStyle(C.Style);
    CB->SetItemIndex(C.Start);
    // Drops whatever setting up the case may have logged, so the trace holds the keys' events
    // alone. The cases share one box, hence style and index are set anew each time.
    Trace.Take();
    for (const auto& K : C.Keys) ListsKey(K.first, std::initializer_list<BYTE>());
    EXPECT_EQ(CB->GetItemIndex(), C.ItemIndex);
    EXPECT_EQ(CB->GetText(), C.Text);
    EXPECT_EQ(Trace.Take(), C.Trace);
    EXPECT_FALSE(CB->GetDroppedDown());
  }
}

TEST_F(ComboBoxTest, TypingInASelectionFieldSelectsByTheFirstLetters) {
  CB->SetStyle(csDropDownList);
  CB->GetItems()->SetCommaText("apple,Banana,blueberry,cherry,Blackberry");
  ListsType("b");
  EXPECT_EQ(CB->GetText(), "Banana");
  ListsType("l");
  EXPECT_EQ(CB->GetText(), "blueberry");
  // The pause ends the prefix "bl", so the next b starts a new search. It goes on from the item
  // after blueberry and finds Blackberry, not Banana at the top.
  TestAdvance(600);
  ListsType("b");
  EXPECT_EQ(CB->GetText(), "Blackberry");
  EXPECT_EQ(Trace.Take(), "click select change click select change click select change");
  TestAdvance(600);
  // No item starts with z: the choice stays and no event fires.
  ListsType("z");
  EXPECT_EQ(CB->GetText(), "Blackberry");
  EXPECT_EQ(Trace.Take(), "");
}

// Completion takes the item's spelling and selects the part not typed: after "d" the field holds
// "Delta" with "elta" selected, so the next letter replaces it. Each letter fires a change only,
// with no click or select, even when the index moves to 3.
TEST_F(ComboBoxTest, TypingInATextFieldCompletesFromTheItems) {
  ListsType("d");
  EXPECT_EQ(CB->GetText(), "Delta");
  EXPECT_EQ(CB->GetSelStart(), 1);
  EXPECT_EQ(CB->GetSelLength(), 4);
  EXPECT_EQ(CB->GetItemIndex(), 3);
  ListsType("ex");
  // "dex" matches nothing: the completion went and the typed text stays.
  EXPECT_EQ(CB->GetText(), "Dex");
  EXPECT_EQ(CB->GetItemIndex(), -1);
  EXPECT_EQ(Trace.Take(), "change change change");
  // Deleting must not complete again, or "De" would turn back into "Delta" and could not be
  // shortened.
  ListsKey(VK_BACK);
  ListsKey(VK_BACK);
  EXPECT_EQ(CB->GetText(), "D");
  // Without AutoComplete the text is what was typed.
  CB->SetAutoComplete(false);
  CB->SetText("");
  ListsType("echo");
  EXPECT_EQ(CB->GetText(), "echo");
  // AutoComplete governs the text alone: "echo" keeps its small e, yet the index still finds Echo
  // at 4.
  EXPECT_EQ(CB->GetItemIndex(), 4);
}

TEST_F(ComboBoxTest, TheTextFieldEditsLikeAnEdit) {
  // With completion on, the first h would bring in "Hotel" and upset the positions checked below.
  CB->SetAutoComplete(false);
  ListsType("hello world");
  EXPECT_EQ(CB->GetSelStart(), 11);
  ListsKey(VK_HOME);
  ListsKey(VK_RIGHT, {VK_CONTROL});
  EXPECT_EQ(CB->GetSelStart(), 6);
  ListsKey(VK_END, {VK_SHIFT});
  EXPECT_EQ(CB->GetSelText(), "world");
  ListsType("there");
  EXPECT_EQ(CB->GetText(), "hello there");
  ListsKey(VK_LEFT, {VK_SHIFT});
  ListsKey(VK_LEFT, {VK_SHIFT});
  ListsKey(VK_DELETE);
  EXPECT_EQ(CB->GetText(), "hello the");
  ListsKey('A', {VK_CONTROL});
  EXPECT_EQ(CB->GetSelLength(), 9);
  // MaxLength counts UTF-16 units; CharCase changes what is typed.
  CB->SetText("");
  CB->SetMaxLength(4);
  CB->SetCharCase(ecUpperCase);
  // The accented letter is two bytes in UTF-8 but one UTF-16 unit, so abc and it fill the limit of
  // 4, and z is refused.
  ListsType("abc\xC3\xA9z");
  EXPECT_EQ(CB->GetText(), "ABC\xC3\x89");
  EXPECT_EQ(TestScreen().Beeps() > 0, true);
  // Zero lifts the limit; the pasted result needs 8 units.
  CB->SetMaxLength(0);
  // The clipboard: copy the selection, paste it back twice.
  ListsKey('A', {VK_CONTROL});
  ListsKey('C', {VK_CONTROL});
  // End drops the selection, so the paste is added after the text instead of replacing it.
  ListsKey(VK_END);
  ListsKey('V', {VK_CONTROL});
  // The literal is split because a hex escape takes in all hex digits that follow: the A, B and C
  // would become part of \x89.
  EXPECT_EQ(CB->GetText(),
            "ABC\xC3\x89"
            "ABC\xC3\x89");
  ListsKey('A', {VK_CONTROL});
  ListsKey('X', {VK_CONTROL});
  EXPECT_EQ(CB->GetText(), "");
  ListsKey('V', {VK_CONTROL});
  EXPECT_EQ(CB->GetText(),
            "ABC\xC3\x89"
            "ABC\xC3\x89");
  // The clipboard does not belong to the box, so the cut text is removed lest a later test find
  // it.
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(ComboBoxTest, TheMousePlacesTheCaretAndDoubleClicksSelectAWord) {
  CB->SetText("one two three");
  TRect Client = CB->GetClientRect();
  ListsClick(CB, POINT{4, Client.bottom / 2});
  EXPECT_EQ(CB->GetSelStart(), 0);
  EXPECT_EQ(CB->GetSelLength(), 0);
  EXPECT_FALSE(CB->GetDroppedDown());
  // A drag to the right selects; a double click in the middle takes the word.
  ListsDown(CB, POINT{4, Client.bottom / 2});
  ListsMove(CB, POINT{40, Client.bottom / 2});
  ListsUp(CB, POINT{40, Client.bottom / 2});
  EXPECT_EQ(CB->GetSelStart(), 0);
  // Only a lower bound, as the exact count depends on the widths of the letters.
  EXPECT_GT(CB->GetSelLength(), 3);
  ListsDoubleClick(CB, POINT{38, Client.bottom / 2});
  EXPECT_EQ(CB->GetSelText(), "two");
  // Each press must give the mouse capture back on release.
  EXPECT_EQ(GetCapture(), nullptr);
}

// Items comes last in the published order, so index 4 is read while the box is still empty and
// must hold until the items arrive. Writing the copy again has to give the same text, which shows
// that nothing was lost or added.
TEST_F(ComboBoxTest, TheFormStreamReadsBackItemIndexAndText) {
  CB->SetStyle(csDropDownList);
  CB->SetItemIndex(4);
  TComboBox* Edit = Put<TComboBox>("ComboBox2", 10, 50);
  Edit->GetItems()->SetCommaText("x,y");
  Edit->SetText("free text");
  String Text = ListsObjectText(Form);
  EXPECT_NE(Text.find("    Style = csDropDownList\n"
                      "    ItemIndex = 4\n"
                      "    TabOrder = 0\n"
                      "    Text = 'Echo'\n"),
            String::npos)
      << Text;
  TComponent* Copy = ListsReadText(Text);
  ASSERT_NE(Copy, nullptr);
  auto* C1 = static_cast<TComboBox*>(Copy->FindComponent("ComboBox1"));
  auto* C2 = static_cast<TComboBox*>(Copy->FindComponent("ComboBox2"));
  ASSERT_NE(C1, nullptr);
  ASSERT_NE(C2, nullptr);
  EXPECT_EQ(C1->GetItemIndex(), 4);
  EXPECT_EQ(C1->GetText(), "Echo");
  EXPECT_EQ(C1->GetCount(), 10);
  EXPECT_EQ(C2->GetText(), "free text");
  EXPECT_EQ(C2->GetItemIndex(), -1);
  EXPECT_EQ(ListsObjectText(Copy), Text);
  Copy->Free();
}

TEST_F(ComboBoxTest, InDesignStateTheDesignerGetsTheInput) {
  TFormTestDesigner Designer;
  Designer.OnDesignMsg = ListsDesignerTakesAll;
  // Set before the designer is in place, so that any input getting through would show: Down, for
  // one, would move 2 to 3.
  CB->SetItemIndex(2);
  Form->SetDesigner(&Designer);
  Form->SetDesigning(true);
  ListsPump();
  // Near the right edge, on the drop-down button, where a click would otherwise open the list.
  ListsClick(CB, POINT{CB->GetWidth() - 8, 10});
  ListsKey(VK_DOWN);
  ListsKey(VK_DOWN, {VK_MENU});
  ListsType("x");
  EXPECT_FALSE(CB->GetDroppedDown());
  EXPECT_EQ(CB->GetItemIndex(), 2);
  EXPECT_EQ(CB->GetText(), "Charlie");
  EXPECT_EQ(Trace.Take(), "");
  Form->SetDesigning(false);
  // Designer lives on this function's stack and the form outlives it, so the form must let go of
  // it here.
  Form->SetDesigner(nullptr);
}

}  // namespace
