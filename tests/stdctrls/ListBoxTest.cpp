// List boxes at run time: published properties and defaults, items with objects and sorting,
// selection by mouse and keyboard in the three selection modes, typing to select, OnClick.
#include "ListBoxTestSupport.h"
#include "stdctrls/ListBox.h"

#include <gtest/gtest.h>

namespace {

// The tests count on these positions, 0 to 9, and on the number of items: ten rows of 13 pixels
// need 130 pixels where 93 show, so the list can scroll until TopIndex is 3. The words are in
// alphabetical order and start with different letters.
const char* const GWords[] = {"Alpha",   "Bravo", "Charlie", "Delta", "Echo",
                              "Foxtrot", "Golf",  "Hotel",   "India", "Juliet"};

class ListBoxTest : public ListsTest {
 protected:
  // The base fixture has to run first because Put needs its Form. The list gets the focus so that
  // simulated keys reach it, and the pump handles what is pending before a test begins.
  void SetUp() override {
    ListsTest::SetUp();
    LB = Put<TListBox>("ListBox1", 10, 10);
    for (const char* W : GWords) LB->GetItems()->Add(W);
    LB->SetOnClick(MakeEvent<&TListsTrace::Click>(&Trace));
    LB->SetOnDblClick(MakeEvent<&TListsTrace::DblClick>(&Trace));
    LB->SetFocus();
    ListsPump();
  }
  // A point inside item I's row (as the list is scrolled now).
  POINT At(Integer I) const {
    // The point is in client coordinates, ready for the mouse helpers. With rows of 13 pixels and
    // the list at its top, item 2 starts at y = 26 and the point lies at 26 + 6 = 32. An item
    // scrolled out of view gives a point outside the client area, so scroll it into view before
    // clicking.
    TRect R = LB->ItemRect(I);
    return POINT{R.left + 20, R.top + R.Height() / 2};
  }
  // "0,3,4": the selected items (ItemIndex's item without MultiSelect).
  String Selection() const {
    String S;
    // Indexes come out in ascending order, whatever the order of selecting, and an empty string
    // means that nothing is selected.
    for (Integer I = 0; I < LB->GetCount(); ++I)
      if (LB->GetSelected(I)) S += (S.empty() ? "" : ",") + IntToStr(I);
    return S;
  }
  // The tests use three combinations: false with false for single selection, true with true for
  // extended selection, and true with false for the mode in which a plain click toggles an item.
  void Mode(bool AMulti, bool AExtended) {
    LB->SetMultiSelect(AMulti);
    LB->SetExtendedSelect(AExtended);
  }
  // Created with Form as its owner, so it goes when the base fixture frees the form.
  TListBox* LB = nullptr;
};

TEST_F(ListBoxTest, PublishedPropertiesInTheFrameworksOrder) {
  // Read the pairs row by row, left before right. The order is not alphabetical (Width stands
  // before Height), so sorting this table would break the comparison.
  const char* Expected[] = {"Left",           "Top",
                            "Width",          "Height",
                            "Cursor",         "Hint",
                            "HelpType",       "HelpKeyword",
                            "HelpContext",    "Style",
                            "AutoComplete",   "AutoCompleteDelay",
                            "Align",          "Anchors",
                            "BiDiMode",       "BorderStyle",
                            "Color",          "Columns",
                            "Constraints",    "Ctl3D",
                            "DoubleBuffered", "DragCursor",
                            "DragKind",       "DragMode",
                            "Enabled",        "ExtendedSelect",
                            "Font",           "ImeMode",
                            "ImeName",        "IntegralHeight",
                            "ItemHeight",     "Items",
                            "MultiSelect",    "ParentBiDiMode",
                            "ParentColor",    "ParentCtl3D",
                            "ParentFont",     "ParentShowHint",
                            "PopupMenu",      "ScrollWidth",
                            "ShowHint",       "Sorted",
                            "StyleElements",  "TabOrder",
                            "TabStop",        "TabWidth",
                            "Visible",        "OnClick",
                            "OnContextPopup", "OnData",
                            "OnDataFind",     "OnDataObject",
                            "OnDblClick",     "OnDragDrop",
                            "OnDragOver",     "OnDrawItem",
                            "OnEndDrag",      "OnEnter",
                            "OnExit",         "OnKeyDown",
                            "OnKeyPress",     "OnKeyUp",
                            "OnMeasureItem",  "OnMouseDown",
                            "OnMouseEnter",   "OnMouseLeave",
                            "OnMouseMove",    "OnMouseUp",
                            "OnStartDrag"};
  TPropList Props = GetPropList(TListBox::StaticClass(), tkAny, false);
  std::vector<String> Names;
  for (PPropInfo P : Props) Names.push_back(P->Name);
  std::vector<String> Want(std::begin(Expected), std::end(Expected));
  // The base classes' own part (Name, Tag, ...) comes first; compare from Left on.
  auto It = std::find(Names.begin(), Names.end(), "Left");
  // If Left were missing, the range below would be empty and the failure would show as one long
  // mismatch instead of its cause.
  ASSERT_NE(It, Names.end());
  // The comparison runs to the end of the list, so an added, missing or moved property after Left
  // fails the test.
  EXPECT_EQ(std::vector<String>(It, Names.end()), Want);
}

// A new list box writes only what differs from the defaults: its bounds, the item height the
// font gives, its tab order.
TEST_F(ListBoxTest, ANewListBoxStoresItsSizeItemHeightAndTabOrder) {
  // The fixture's list box already holds tab order 0, which is why this one is expected to write
  // TabOrder = 1.
  TListBox* Fresh = Put<TListBox>("ListBox2", 0, 0);
  EXPECT_EQ(Fresh->GetWidth(), 121);
  EXPECT_EQ(Fresh->GetHeight(), 97);
  EXPECT_TRUE(Fresh->GetTabStop());
  EXPECT_EQ(Fresh->GetColor(), clWindow);
  EXPECT_FALSE(Fresh->GetParentColor());
  EXPECT_EQ(Fresh->GetItemHeight(), 13);
  EXPECT_EQ(Fresh->GetItemIndex(), -1);
  // The whole form is written, so the block searched for is indented as a child object. It has to
  // be found as one unbroken piece: a further property stored between these lines, such as Color,
  // would make the search fail.
  String Text = ListsObjectText(Form);
  EXPECT_NE(Text.find("  object ListBox2: TListBox\n"
                      "    Left = 0\n"
                      "    Top = 0\n"
                      "    Width = 121\n"
                      "    Height = 97\n"
                      "    ItemHeight = 13\n"
                      "    TabOrder = 1\n"
                      "  end\n"),
            String::npos)
      << Text;
}

// One row of the table: Set moves the property off its default on a new list box, and Stored is
// given without indentation or line break, which the test adds when it searches.
struct TPropCase {
  const char* Name;
  std::function<void(TListBox*)> Set;
  const char* Stored;  // the line the stream then holds
};

TEST_F(ListBoxTest, EachPropertyIsStoredOnceItDiffersFromItsDefault) {
  const TPropCase Cases[] = {
      {"Style", [](TListBox* L) { L->SetStyle(lbOwnerDrawFixed); }, "Style = lbOwnerDrawFixed"},
      {"AutoComplete", [](TListBox* L) { L->SetAutoComplete(false); }, "AutoComplete = False"},
      {"AutoCompleteDelay", [](TListBox* L) { L->SetAutoCompleteDelay(900); },
       "AutoCompleteDelay = 900"},
      {"BorderStyle", [](TListBox* L) { L->SetBorderStyle(bsNone); }, "BorderStyle = bsNone"},
      {"Color", [](TListBox* L) { L->SetColor(clInfoBk); }, "Color = clInfoBk"},
      {"Columns", [](TListBox* L) { L->SetColumns(2); }, "Columns = 2"},
      {"ExtendedSelect", [](TListBox* L) { L->SetExtendedSelect(false); },
       "ExtendedSelect = False"},
      {"IntegralHeight", [](TListBox* L) { L->SetIntegralHeight(true); }, "IntegralHeight = True"},
      {"ItemHeight", [](TListBox* L) { L->SetItemHeight(14); }, "ItemHeight = 14"},
      {"MultiSelect", [](TListBox* L) { L->SetMultiSelect(true); }, "MultiSelect = True"},
      {"ParentColor", [](TListBox* L) { L->SetParentColor(true); }, "ParentColor = True"},
      {"ScrollWidth", [](TListBox* L) { L->SetScrollWidth(300); }, "ScrollWidth = 300"},
      {"Sorted", [](TListBox* L) { L->SetSorted(true); }, "Sorted = True"},
      {"TabStop", [](TListBox* L) { L->SetTabStop(false); }, "TabStop = False"},
      {"TabWidth", [](TListBox* L) { L->SetTabWidth(12); }, "TabWidth = 12"},
  };
  for (const TPropCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A new object for each case keeps one setter's effect out of the next case. It has no owner
    // and no parent, so the setters have to work without a form.
    TListBox* L = TListBox::Create(nullptr);
    L->SetName("L");
    // ItemHeight has no default: it is always written.
    String Before = ListsObjectText(L);
    if (String(C.Name) != "ItemHeight") {
      // The " =" behind the name matters: a search for AutoComplete alone would also hit a line
      // for AutoCompleteDelay.
      EXPECT_EQ(Before.find(String(C.Name) + " ="), String::npos) << Before;
    }
    C.Set(L);
    String After = ListsObjectText(L);
    // The two leading spaces and the line break pin down the whole line, so "Color = clInfoBk"
    // cannot be satisfied by a ParentColor line, nor "Columns = 2" by "Columns = 20".
    EXPECT_NE(After.find(String("  ") + C.Stored + "\n"), String::npos) << After;
    // Nothing owns this list box, so it is released by hand.
    L->Free();
  }
}

TEST_F(ListBoxTest, ItemsKeepTheirObjectsAndSortIgnoringCase) {
  TListBox* L = Put<TListBox>("ListBox2", 200, 10);
  TStrings* S = L->GetItems();
  // These are marker addresses, not objects. The test compares them and nothing may dereference or
  // free them, so the list must treat item objects as plain values that it does not own.
  TObject* A = reinterpret_cast<TObject*>(0x10);
  TObject* B = reinterpret_cast<TObject*>(0x20);
  S->AddObject("delta", A);
  S->Add("Bravo");
  S->AddObject("alpha", B);
  // Selects "delta" while it is still first; sorting then takes it to index 2.
  L->SetItemIndex(0);
  L->SetSorted(true);
  EXPECT_EQ(S->GetCommaText(), "alpha,Bravo,delta");
  EXPECT_EQ(S->GetObject(0), B);
  EXPECT_EQ(S->GetObject(2), A);
  // The selection follows its item.
  EXPECT_EQ(L->GetItemIndex(), 2);
  // A sorted list adds in place; Insert keeps the place it was given.
  EXPECT_EQ(S->Add("Charlie"), 2);
  // "Charlie" went in at 2, ahead of the selected "delta", which moved from 2 to 3.
  EXPECT_EQ(L->GetItemIndex(), 3);
  S->Insert(0, "zulu");
  EXPECT_EQ(S->GetCommaText(), "zulu,alpha,Bravo,Charlie,delta");
  // "zulu" at the front pushes "delta" on to 4, although the list is no longer in sorted order.
  EXPECT_EQ(L->GetItemIndex(), 4);
  // Deleting before the selection moves it; deleting it clears it.
  S->Delete(0);
  EXPECT_EQ(L->GetItemIndex(), 3);
  // Index 3 is "delta" again after "zulu" has gone, so this deletes the selected item itself.
  S->Delete(3);
  EXPECT_EQ(L->GetItemIndex(), -1);
  // Three items are left, so 9 and -1 both lie outside 0 to 2. The item list and the control
  // report this with different exception classes, and the count below shows that the failed Delete
  // removed nothing.
  EXPECT_THROW(S->Get(9), EStringListError);
  EXPECT_THROW(S->Delete(-1), EStringListError);
  EXPECT_THROW(L->GetSelected(9), EListError);
  EXPECT_EQ(S->Count(), 3);
  S->Clear();
  EXPECT_EQ(L->GetCount(), 0);
}

TEST_F(ListBoxTest, SelectionFromCodeFiresNothing) {
  LB->SetItemIndex(3);
  EXPECT_EQ(Selection(), "3");
  // Without MultiSelect there is no count of selected items, and -1 says so even though item 3 is
  // selected.
  EXPECT_EQ(LB->GetSelCount(), -1);
  // In single selection, selecting an item replaces the one before it. Deselecting item 4, which
  // is not selected, leaves 5 alone, while deselecting 5 leaves nothing selected.
  LB->SetSelected(5, true);
  EXPECT_EQ(LB->GetItemIndex(), 5);
  LB->SetSelected(4, false);
  EXPECT_EQ(LB->GetItemIndex(), 5);
  LB->SetSelected(5, false);
  EXPECT_EQ(LB->GetItemIndex(), -1);
  // An index past the last item leaves the list without a selection and raises no exception.
  LB->SetItemIndex(42);
  EXPECT_EQ(LB->GetItemIndex(), -1);
  // With MultiSelect, ItemIndex is the caret; setting it selects nothing.
  LB->SetItemIndex(2);
  Mode(true, true);
  EXPECT_EQ(Selection(), "2");
  LB->SetItemIndex(6);
  EXPECT_EQ(LB->GetItemIndex(), 6);
  EXPECT_EQ(Selection(), "2");
  LB->SelectAll();
  EXPECT_EQ(LB->GetSelCount(), 10);
  LB->ClearSelection();
  EXPECT_EQ(LB->GetSelCount(), 0);
  // Items 1 and 3 are Bravo and Delta. Removing them leaves eight items, with Charlie moved up
  // from 2 to 1.
  LB->SetSelected(1, true);
  LB->SetSelected(3, true);
  LB->DeleteSelected();
  EXPECT_EQ(LB->GetItems()->Get(1), "Charlie");
  EXPECT_EQ(LB->GetCount(), 8);
  // The trace has been collecting since SetUp, so this covers all the calls above at once.
  EXPECT_EQ(Trace.Take(), "");
}

// The modifiers are pressed in the listed order before the click and released in reverse order
// after it.
struct TClickStep {
  Integer Item;
  std::vector<BYTE> Mods;
};

// Selected uses the format of Selection(), and Trace has one word per event. In the multiple modes
// ItemIndex is the caret, so it can name an item that is not selected.
struct TMouseCase {
  const char* Name;
  bool Multi, Extended;
  std::vector<TClickStep> Clicks;
  const char* Selected;
  Integer ItemIndex;
  const char* Trace;
};

TEST_F(ListBoxTest, ClicksSelectAsTheModesAndModifiersSay) {
  // Two cases traced: with ctrl, the clicks 1, 3, 5 and 1 give 1, then 1,3, then 1,3,5, then 3,5,
  // and the caret stays on 1. With shift, the first click on 4 sets the anchor; shift on 2 gives 2
  // to 4, and shift on 6 drops that range for 4 to 6, since the anchor is still 4.
  const TMouseCase Cases[] = {
      {"single", false, false, {{2, {}}}, "2", 2, "click"},
      {"single again", false, false, {{2, {}}, {2, {}}}, "2", 2, "click click"},
      {"single ignores ctrl", false, false, {{1, {}}, {4, {VK_CONTROL}}}, "4", 4, "click click"},
      {"extended", true, true, {{1, {}}, {3, {}}}, "3", 3, "click click"},
      {"extended ctrl toggles",
       true,
       true,
       {{1, {}}, {3, {VK_CONTROL}}, {5, {VK_CONTROL}}, {1, {VK_CONTROL}}},
       "3,5",
       1,
       "click click click click"},
      {"extended shift range", true, true, {{1, {}}, {4, {VK_SHIFT}}}, "1,2,3,4", 4, "click click"},
      {"extended shift from the anchor",
       true,
       true,
       {{4, {}}, {2, {VK_SHIFT}}, {6, {VK_SHIFT}}},
       "4,5,6",
       6,
       "click click click"},
      {"extended ctrl shift adds a range",
       true,
       true,
       {{1, {}}, {4, {VK_CONTROL}}, {6, {VK_CONTROL, VK_SHIFT}}},
       "1,4,5,6",
       6,
       "click click click"},
      {"multiple toggles", true, false, {{1, {}}, {3, {}}, {1, {}}}, "3", 1, "click click click"},
      {"multiple ignores shift", true, false, {{1, {}}, {3, {VK_SHIFT}}}, "1,3", 3, "click click"},
  };
  for (const TMouseCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The reset order matters. MultiSelect goes off first because with it on, ItemIndex = -1 would
    // move the caret and leave the selection as it was. The trace is emptied last, so that nothing
    // from the setup counts.
    LB->SetMultiSelect(false);
    LB->SetItemIndex(-1);
    Mode(C.Multi, C.Extended);
    LB->ClearSelection();
    Trace.Take();
    for (const TClickStep& S : C.Clicks) {
      std::vector<BYTE> M = S.Mods;
      // The modifiers are pressed by hand because ListsClick takes an initializer list, which
      // cannot be made from a vector. ListsClick pumps before it returns, so the keys are still
      // down while the click is handled.
      for (BYTE K : M) TestScreen().KeyDown(K);
      ListsClick(LB, At(S.Item));
      for (auto It = M.rbegin(); It != M.rend(); ++It) TestScreen().KeyUp(*It);
    }
    EXPECT_EQ(Selection(), C.Selected);
    EXPECT_EQ(LB->GetItemIndex(), C.ItemIndex);
    EXPECT_EQ(Trace.Take(), C.Trace);
  }
}

TEST_F(ListBoxTest, DraggingSelectsAsItGoesAndScrollsAtTheEdge) {
  // Single selection follows the mouse; every change is a click.
  ListsDown(LB, At(1));
  ListsMove(LB, At(3));
  // A second move within the same row changes nothing and must add no click: the press on 1 and
  // the move to 3 make the two expected.
  ListsMove(LB, At(3));
  ListsUp(LB, At(3));
  EXPECT_EQ(LB->GetItemIndex(), 3);
  EXPECT_EQ(Trace.Take(), "click click");
  // Extended selection drags a range from the press; below the list it scrolls on.
  Mode(true, true);
  ListsDown(LB, At(2));
  ListsMove(LB, At(5));
  EXPECT_EQ(Selection(), "2,3,4,5");
  // Seven rows show, items 0 to 6. A move to 5 pixels below the client area scrolls by one row, so
  // TopIndex becomes 1 and the range from the anchor at 2 now reaches item 7.
  ListsMove(LB, POINT{20, LB->GetClientHeight() + 5});
  EXPECT_EQ(Selection(), "2,3,4,5,6,7");
  EXPECT_EQ(LB->GetTopIndex(), 1);
  ListsUp(LB, POINT{20, LB->GetClientHeight() + 5});
  // The release has to give the mouse capture back, or later mouse input would keep going to this
  // list box.
  EXPECT_EQ(GetCapture(), nullptr);
  // WM_CANCELMODE (what a drop-down sends the mouse's holder when it closes) ends a drag.
  LB->SetTopIndex(0);
  ListsDown(LB, At(1));
  EXPECT_EQ(GetCapture(), LB->GetHandle());
  SendMessage(GetCapture(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  // The button is still down on the test screen, but the drag has ended, so this move must not
  // extend the selection from 1 to 4.
  ListsMove(LB, At(4));
  EXPECT_EQ(Selection(), "1");
  // Releases the simulated button, which cancelling the drag did not do.
  ListsUp(LB, At(4));
}

TEST_F(ListBoxTest, AClickBelowTheItemsSelectsTheLastOneAndDoubleClicksAreTold) {
  TListBox* L = Put<TListBox>("ListBox2", 200, 10);
  L->GetItems()->SetCommaText("one,two,three");
  L->SetOnClick(MakeEvent<&TListsTrace::Click>(&Trace));
  L->SetOnDblClick(MakeEvent<&TListsTrace::DblClick>(&Trace));
  // Three rows of 13 pixels end at y = 39, so 80 lies in the empty space below them.
  ListsClick(L, POINT{20, 80});
  EXPECT_EQ(L->GetItemIndex(), 2);
  EXPECT_TRUE(L->Focused());
  // The flag asks for an existing item. With true the empty space gives -1; with false it gives
  // the count, 3, the position after the last item. A point left of the control gives -1 even with
  // false. At y = 20 the row is 20 / 13 = 1.
  EXPECT_EQ(L->ItemAtPos(POINT{20, 80}, true), -1);
  EXPECT_EQ(L->ItemAtPos(POINT{20, 80}, false), 3);
  EXPECT_EQ(L->ItemAtPos(POINT{20, 20}, true), 1);
  EXPECT_EQ(L->ItemAtPos(POINT{-1, 20}, false), -1);
  Trace.Take();
  // At y = 6 the first press selects item 0 and reports the click; the second press reports the
  // double click without another click.
  ListsDoubleClick(L, POINT{20, 6});
  EXPECT_EQ(L->GetItemIndex(), 0);
  EXPECT_EQ(Trace.Take(), "click dblclick");
}

struct TKeyStep {
  BYTE Key;
  std::vector<BYTE> Mods;
};

// TopIndex is checked along with the selection because keys may also scroll. Trace leaves out the
// click that selects Start, so an empty string means the keys themselves fired nothing.
struct TKeyCase {
  const char* Name;
  bool Multi, Extended;
  Integer Start;  // clicked first; -1: nothing
  std::vector<TKeyStep> Keys;
  const char* Selected;
  Integer ItemIndex;
  Integer TopIndex;
  const char* Trace;
};

// Paging in numbers: from 0, page down goes to 6, the last row in view; the next one would pass
// the end and stops at 9, with TopIndex 10 - 7 = 3. Page up from 9 goes to 3, the top row, and
// then to 0. A key that leaves the selection as it was, such as up on item 0 or ctrl with an
// arrow, fires no click.
TEST_F(ListBoxTest, KeysMoveAndSelectAsTheModesSay) {
  // Seven rows show (93 pixels of 13).
  const TKeyCase Cases[] = {
      {"down from none", false, false, -1, {{VK_DOWN, {}}}, "0", 0, 0, "click"},
      {"down down", false, false, -1, {{VK_DOWN, {}}, {VK_DOWN, {}}}, "1", 1, 0, "click click"},
      {"up at the top", false, false, 0, {{VK_UP, {}}}, "0", 0, 0, ""},
      {"right is down",
       false,
       false,
       2,
       {{VK_RIGHT, {}}, {VK_LEFT, {}}, {VK_LEFT, {}}},
       "1",
       1,
       0,
       "click click click"},
      {"end scrolls", false, false, 0, {{VK_END, {}}}, "9", 9, 3, "click"},
      {"home", false, false, 5, {{VK_HOME, {}}}, "0", 0, 0, "click"},
      {"page down to the page's end", false, false, 0, {{VK_NEXT, {}}}, "6", 6, 0, "click"},
      {"page down again",
       false,
       false,
       0,
       {{VK_NEXT, {}}, {VK_NEXT, {}}},
       "9",
       9,
       3,
       "click click"},
      {"page up", false, false, 9, {{VK_PRIOR, {}}, {VK_PRIOR, {}}}, "0", 0, 0, "click click"},
      {"extended shift extends",
       true,
       true,
       2,
       {{VK_DOWN, {VK_SHIFT}}, {VK_DOWN, {VK_SHIFT}}},
       "2,3,4",
       4,
       0,
       "click click"},
      {"extended shift back over the anchor",
       true,
       true,
       4,
       {{VK_DOWN, {VK_SHIFT}}, {VK_UP, {VK_SHIFT}}, {VK_UP, {VK_SHIFT}}},
       "3,4",
       3,
       0,
       "click click click"},
      {"extended ctrl moves the caret, ctrl space toggles",
       true,
       true,
       2,
       {{VK_DOWN, {VK_CONTROL}}, {VK_DOWN, {VK_CONTROL}}, {VK_SPACE, {VK_CONTROL}}},
       "2,4",
       4,
       0,
       "click"},
      {"extended plain arrow selects one", true, true, 2, {{VK_DOWN, {}}}, "3", 3, 0, "click"},
      {"multiple arrows move the caret only",
       true,
       false,
       2,
       {{VK_DOWN, {}}, {VK_DOWN, {}}},
       "2",
       4,
       0,
       ""},
      {"multiple space toggles",
       true,
       false,
       2,
       {{VK_DOWN, {}}, {VK_SPACE, {}}},
       "2,3",
       3,
       0,
       "click"},
  };
  for (const TKeyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    LB->SetMultiSelect(false);
    LB->SetItemIndex(-1);
    // The scroll position is part of the reset too, because a case ending at item 9 leaves the
    // list at TopIndex 3.
    LB->SetTopIndex(0);
    Mode(C.Multi, C.Extended);
    LB->ClearSelection();
    if (C.Start >= 0) {
      // Start may lie below the seven visible rows, as 9 does, and At gives a usable point just
      // for a row in view. The click also sets the anchor from which shift extends.
      LB->ScrollIntoView(C.Start);
      ListsClick(LB, At(C.Start));
    }
    Trace.Take();
    for (const TKeyStep& K : C.Keys) {
      std::vector<BYTE> M = K.Mods;
      for (BYTE X : M) TestScreen().KeyDown(X);
      TestScreen().Key(K.Key);
      for (auto It = M.rbegin(); It != M.rend(); ++It) TestScreen().KeyUp(*It);
      ListsPump();
    }
    EXPECT_EQ(Selection(), C.Selected);
    EXPECT_EQ(LB->GetItemIndex(), C.ItemIndex);
    EXPECT_EQ(LB->GetTopIndex(), C.TopIndex);
    EXPECT_EQ(Trace.Take(), C.Trace);
  }
}

TEST_F(ListBoxTest, KeyDownHandlersCanTakeTheKeyAndEnterGoesToTheForm) {
  // Key is passed by reference, and setting it to 0 tells the control that the key has been dealt
  // with. Down therefore leaves ItemIndex at -1, while End passes through and selects item 9.
  struct TEater {
    void KeyDown(TObject*, Word& Key, TShiftState) {
      if (Key == VK_DOWN) Key = 0;
    }
  } Eater;
  LB->SetOnKeyDown(MakeEvent<&TEater::KeyDown>(&Eater));
  ListsKey(VK_DOWN);
  EXPECT_EQ(LB->GetItemIndex(), -1);
  ListsKey(VK_END);
  EXPECT_EQ(LB->GetItemIndex(), 9);
  // Tab leaves the list box for the next control.
  TListBox* Next = Put<TListBox>("ListBox2", 200, 10);
  ListsKey(VK_TAB);
  // Next was created after LB on the same form, so it follows in the tab order.
  EXPECT_TRUE(Next->Focused());
}

TEST_F(ListBoxTest, TypingSelectsByPrefixWithinTheDelayAndByFirstLetterWithout) {
  // Replaces the ten items of the fixture. Mixed case and three words with b, at 1, 2 and 4, show
  // that the search ignores case and where it starts.
  LB->GetItems()->SetCommaText("apple,Banana,blueberry,cherry,Blackberry");
  ListsType("b");
  EXPECT_EQ(LB->GetItemIndex(), 1);
  ListsType("l");
  // Within the delay the letters add up to "bl", which Banana does not match, so the search goes
  // on to blueberry.
  EXPECT_EQ(LB->GetItemIndex(), 2);
  // 600 milliseconds outlast the delay, so the next letter starts a new prefix. That "b" searches
  // onward from item 2 to Blackberry at 4, and the one after the next pause wraps round from 4 to
  // Banana at 1.
  TestAdvance(600);
  ListsType("b");
  EXPECT_EQ(LB->GetItemIndex(), 4);
  TestAdvance(600);
  ListsType("b");
  EXPECT_EQ(LB->GetItemIndex(), 1);
  // The same letter again within the delay goes on to the next item with it.
  ListsType("b");
  EXPECT_EQ(LB->GetItemIndex(), 2);
  EXPECT_EQ(Trace.Take(), "click click click click click");
  TestAdvance(600);
  LB->SetAutoComplete(false);
  ListsType("c");
  EXPECT_EQ(LB->GetItemIndex(), 3);
  // Without AutoComplete each letter stands alone: no item starts with h, so the selection stays
  // on cherry, and the "a" that follows wraps round to item 0.
  ListsType("h");
  EXPECT_EQ(LB->GetItemIndex(), 3);
  ListsType("a");
  EXPECT_EQ(LB->GetItemIndex(), 0);
}

TEST_F(ListBoxTest, SwitchingMultiSelectKeepsTheSelectedItem) {
  LB->SetItemIndex(4);
  Mode(true, true);
  EXPECT_EQ(Selection(), "4");
  EXPECT_EQ(LB->GetItemIndex(), 4);
  // Both 4 and 7 are now selected, and the next line puts the caret on 7. Going back to single
  // selection keeps the caret's item and drops the other.
  LB->SetSelected(7, true);
  LB->SetItemIndex(7);
  LB->SetMultiSelect(false);
  EXPECT_EQ(LB->GetItemIndex(), 7);
  EXPECT_EQ(Selection(), "7");
}

TEST_F(ListBoxTest, InDesignStateTheDesignerGetsTheInput) {
  TFormTestDesigner Designer;
  // The hook claims the mouse and key messages before the list box acts on them, but lets painting
  // through.
  Designer.OnDesignMsg = ListsDesignerTakesAll;
  LB->SetItemIndex(2);
  Form->SetDesigner(&Designer);
  Form->SetDesigning(true);
  ListsPump();
  // Outside design state each of these inputs would change the selection: the click to 5, the
  // arrow by one row, and "j" to Juliet at 9.
  ListsClick(LB, At(5));
  ListsKey(VK_DOWN);
  ListsType("j");
  EXPECT_EQ(LB->GetItemIndex(), 2);
  EXPECT_EQ(LB->GetTopIndex(), 0);
  EXPECT_EQ(Trace.Take(), "");
  // The designer is a local variable and the form lives until TearDown, so it has to be detached
  // before this function returns, or the form would keep a dangling pointer.
  Form->SetDesigning(false);
  Form->SetDesigner(nullptr);
}

}  // namespace
