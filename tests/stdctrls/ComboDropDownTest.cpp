// The combo box's list: a top-most tool window that never takes the activation, placed below the
// field (above it near the screen's bottom), tracking the mouse, closing on a choice, on a click
// elsewhere, on Escape and on the loss of the focus; the keys that open and close it; owner-drawn
// and variable items; csSimple's list that always shows.
#include "ListBoxTestSupport.h"
#include "stdctrls/ComboBox.h"

#include <gtest/gtest.h>

namespace {

class ComboDropDownTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    CB = Put<TComboBox>("ComboBox1", 10, 10);
    CB->GetItems()->SetCommaText("Alpha,Bravo,Charlie,Delta,Echo,Foxtrot,Golf,Hotel,India,Juliet");
    CB->SetOnClick(MakeEvent<&TListsTrace::Click>(&Trace));
    CB->SetOnChange(MakeEvent<&TListsTrace::Change>(&Trace));
    CB->SetOnSelect(MakeEvent<&TListsTrace::Select>(&Trace));
    CB->SetOnDropDown(MakeEvent<&TListsTrace::DropDown>(&Trace));
    CB->SetOnCloseUp(MakeEvent<&TListsTrace::CloseUp>(&Trace));
    Other = Put<TListBox>("ListBox1", 200, 10);
    Other->GetItems()->SetCommaText("one,two,three");
    CB->SetFocus();
    ListsPump();
  }
  // Opens the list with a click on the button.
  void ClickButton() { ListsClick(CB, POINT{CB->GetWidth() - 8, CB->GetHeight() / 2}); }
  HWND ListWindow() const { return CB->GetListBox()->GetHandle(); }
  POINT AtItem(Integer I) const {
    TRect R = CB->GetListBox()->ItemRect(I);
    return POINT{R.left + 10, R.top + R.Height() / 2};
  }
  TComboBox* CB = nullptr;
  TListBox* Other = nullptr;
};

TEST_F(ComboDropDownTest, TheListDropsDownBelowAsATopMostToolWindowWithoutActivation) {
  CB->SetStyle(csDropDownList);
  CB->SetItemIndex(2);
  Trace.Take();
  ClickButton();
  ASSERT_TRUE(CB->GetDroppedDown());
  HWND L = ListWindow();
  EXPECT_TRUE(IsWindowVisible(L));
  EXPECT_EQ(GetAncestor(L, GA_PARENT), GetDesktopWindow());
  LONG Ex = GetWindowLong(L, GWL_EXSTYLE);
  EXPECT_TRUE(Ex & WS_EX_TOPMOST);
  EXPECT_TRUE(Ex & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(Ex & WS_EX_NOACTIVATE);
  EXPECT_TRUE(GetWindowLong(L, GWL_STYLE) & WS_POPUP);
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
  EXPECT_TRUE(CB->Focused());
  // Eight rows of 13 and the border, as wide as the control, at its bottom left.
  RECT C, R;
  GetWindowRect(CB->GetHandle(), &C);
  GetWindowRect(L, &R);
  EXPECT_EQ(R, Rect(C.left, C.bottom, C.right, C.bottom + 8 * 13 + 2));
  // The current item is highlighted; the release of the opening click left the list open.
  EXPECT_EQ(CB->GetListBox()->GetItemIndex(), 2);
  EXPECT_EQ(Trace.Take(), "dropdown");
  // The mouse over the list highlights what it is over, and changes nothing yet.
  ListsMove(CB->GetListBox(), AtItem(5));
  EXPECT_EQ(CB->GetListBox()->GetItemIndex(), 5);
  EXPECT_EQ(CB->GetItemIndex(), 2);
  // A click on an item chooses it and closes.
  ListsClick(CB->GetListBox(), AtItem(4));
  EXPECT_FALSE(CB->GetDroppedDown());
  EXPECT_FALSE(IsWindowVisible(L));
  EXPECT_EQ(CB->GetItemIndex(), 4);
  EXPECT_EQ(CB->GetText(), "Echo");
  EXPECT_EQ(Trace.Take(), "click select change closeup");
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboDropDownTest, AClickElsewhereClosesWithoutAChangeAndIsUsedUp) {
  CB->SetItemIndex(1);
  Other->SetItemIndex(0);
  Trace.Take();
  ClickButton();
  ASSERT_TRUE(CB->GetDroppedDown());
  ListsMove(CB->GetListBox(), AtItem(6));
  // On the other list box: the list closes, the other list box sees nothing of it.
  ListsClick(Other, POINT{20, 20});
  EXPECT_FALSE(CB->GetDroppedDown());
  EXPECT_EQ(CB->GetItemIndex(), 1);
  EXPECT_EQ(CB->GetText(), "Bravo");
  EXPECT_EQ(Other->GetItemIndex(), 0);
  EXPECT_TRUE(CB->Focused());
  EXPECT_EQ(Trace.Take(), "dropdown closeup");
  // A click on the button while the list shows closes it too.
  ClickButton();
  ClickButton();
  EXPECT_FALSE(CB->GetDroppedDown());
  EXPECT_EQ(Trace.Take(), "dropdown closeup");
}

TEST_F(ComboDropDownTest, KeysOpenMoveAcceptAndCancel) {
  CB->SetItemIndex(2);
  Trace.Take();
  ListsKey(VK_DOWN, {VK_MENU});
  ASSERT_TRUE(CB->GetDroppedDown());
  // The focus stayed: Alt+Down was not a dialog arrow.
  EXPECT_TRUE(CB->Focused());
  ListsKey(VK_DOWN);
  ListsKey(VK_DOWN);
  EXPECT_EQ(CB->GetListBox()->GetItemIndex(), 4);
  EXPECT_EQ(CB->GetItemIndex(), 2);
  ListsKey(VK_ESCAPE);
  EXPECT_FALSE(CB->GetDroppedDown());
  EXPECT_EQ(CB->GetItemIndex(), 2);
  EXPECT_EQ(Trace.Take(), "dropdown closeup");
  // F4 opens, Enter chooses the highlighted item (Page Down: the last row the list shows).
  ListsKey(VK_F4);
  ASSERT_TRUE(CB->GetDroppedDown());
  ListsKey(VK_NEXT);
  ListsKey(VK_RETURN);
  EXPECT_FALSE(CB->GetDroppedDown());
  EXPECT_EQ(CB->GetText(), "Hotel");
  EXPECT_EQ(Trace.Take(), "dropdown click select change closeup");
  // Alt+Up closes, choosing; F4 does too.
  ListsKey(VK_DOWN, {VK_MENU});
  ListsKey(VK_PRIOR);
  ListsKey(VK_PRIOR);
  ListsKey(VK_UP, {VK_MENU});
  EXPECT_FALSE(CB->GetDroppedDown());
  EXPECT_EQ(CB->GetItemIndex(), 0);
  ListsKey(VK_F4);
  ListsKey(VK_DOWN);
  ListsKey(VK_F4);
  EXPECT_EQ(CB->GetItemIndex(), 1);
  // The dialog keys reach the form again once the list is closed.
  ListsKey(VK_TAB);
  EXPECT_TRUE(Other->Focused());
}

TEST_F(ComboDropDownTest, PressDragAndReleaseOnAnItemChoosesIt) {
  CB->SetStyle(csDropDownList);
  Trace.Take();
  ListsDown(CB, POINT{30, CB->GetHeight() / 2});
  ASSERT_TRUE(CB->GetDroppedDown());
  ListsMove(CB->GetListBox(), AtItem(3));
  EXPECT_EQ(CB->GetListBox()->GetItemIndex(), 3);
  ListsUp(CB->GetListBox(), AtItem(3));
  EXPECT_FALSE(CB->GetDroppedDown());
  EXPECT_EQ(CB->GetText(), "Delta");
  EXPECT_EQ(Trace.Take(), "dropdown click select change closeup");
}

TEST_F(ComboDropDownTest, TheListOpensAboveNearTheScreensBottomAndShrinksToItsItems) {
  Form->SetTop(GetSystemMetrics(SM_CYSCREEN) - 80);
  ListsPump();
  ClickButton();
  ASSERT_TRUE(CB->GetDroppedDown());
  RECT C, R;
  GetWindowRect(CB->GetHandle(), &C);
  GetWindowRect(ListWindow(), &R);
  EXPECT_EQ(R.bottom, C.top);
  EXPECT_EQ(R.Height(), 8 * 13 + 2);
  ListsKey(VK_ESCAPE);
  // Three items take three rows; OnDropDown may fill the list before it is measured.
  struct TFiller {
    TComboBox* C;
    void Fill(TObject*) { C->GetItems()->SetCommaText("x,y,z"); }
  } Filler{CB};
  CB->SetOnDropDown(MakeEvent<&TFiller::Fill>(&Filler));
  Form->SetTop(100);
  ListsPump();
  ClickButton();
  GetWindowRect(CB->GetHandle(), &C);
  GetWindowRect(ListWindow(), &R);
  EXPECT_EQ(R, Rect(C.left, C.bottom, C.right, C.bottom + 3 * 13 + 2));
  CB->SetDroppedDown(false);
  EXPECT_FALSE(IsWindowVisible(ListWindow()));
}

TEST_F(ComboDropDownTest, LosingTheFocusOrTheMouseClosesTheList) {
  ClickButton();
  ASSERT_TRUE(CB->GetDroppedDown());
  Other->SetFocus();
  ListsPump();
  EXPECT_FALSE(CB->GetDroppedDown());
  EXPECT_FALSE(IsWindowVisible(ListWindow()));
  CB->SetFocus();
  ClickButton();
  ASSERT_TRUE(CB->GetDroppedDown());
  // Somebody else takes the mouse.
  SetCapture(Other->GetHandle());
  EXPECT_FALSE(CB->GetDroppedDown());
  ReleaseCapture();
  ClickButton();
  ASSERT_TRUE(CB->GetDroppedDown());
  CB->Perform(WM_CANCELMODE);
  EXPECT_FALSE(CB->GetDroppedDown());
  // Hiding or disabling the control closes the list too.
  ClickButton();
  ASSERT_TRUE(CB->GetDroppedDown());
  CB->SetVisible(false);
  EXPECT_FALSE(CB->GetDroppedDown());
  EXPECT_FALSE(IsWindowVisible(ListWindow()));
  CB->SetVisible(true);
  CB->SetFocus();
  ClickButton();
  ASSERT_TRUE(CB->GetDroppedDown());
  CB->SetEnabled(false);
  EXPECT_FALSE(CB->GetDroppedDown());
}

TEST_F(ComboDropDownTest, TheWheelScrollsTheShownListAndChoosesInAClosedOne) {
  CB->SetDropDownCount(4);
  CB->SetItemIndex(0);
  Trace.Take();
  TestWheel(-1);
  EXPECT_EQ(CB->GetItemIndex(), 1);
  EXPECT_EQ(Trace.Take(), "click select change");
  ClickButton();
  TestWheel(-2);
  EXPECT_EQ(CB->GetListBox()->GetTopIndex(), 6);
  EXPECT_TRUE(CB->GetDroppedDown());
  EXPECT_EQ(CB->GetItemIndex(), 1);
}

TEST_F(ComboDropDownTest, TheListsScrollBarWorksAndKeepsTheListOpen) {
  CB->SetDropDownCount(4);
  ClickButton();
  ASSERT_TRUE(CB->GetDroppedDown());
  HWND L = ListWindow();
  ASSERT_TRUE(GetWindowLong(L, GWL_STYLE) & WS_VSCROLL);
  RECT W;
  GetWindowRect(L, &W);
  // The lower arrow of the list's scroll bar, inside the border.
  TestScreen().MoveMouse(POINT{W.right - 9, W.bottom - 9});
  TestScreen().PressButton(wmbLeft);
  TestScreen().ReleaseButton(wmbLeft);
  ListsPump();
  EXPECT_EQ(CB->GetListBox()->GetTopIndex(), 1);
  EXPECT_TRUE(CB->GetDroppedDown());
  EXPECT_EQ(GetCapture(), L);
  ListsKey(VK_ESCAPE);
  EXPECT_FALSE(CB->GetDroppedDown());
}

struct TComboDrawLog {
  String Text;
  void Draw(TWinControl* AControl, Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
    Text += IntToStr(AIndex) + (AState.Contains(odComboBoxEdit) ? "e" : "") +
            (AState.Contains(odSelected) ? "s" : "") + "@" + IntToStr(ARect.top) + " ";
    (void)AControl;
  }
  void Measure(TWinControl*, Integer AIndex, Integer& AHeight) { AHeight = 14 + 2 * AIndex; }
};

TEST_F(ComboDropDownTest, OwnerDrawnItemsAreDrawnByTheComboBox) {
  TComboDrawLog Log;
  CB->SetStyle(csOwnerDrawFixed);
  CB->SetItemHeight(18);
  EXPECT_EQ(CB->GetHeight(), 24);
  CB->SetOnDrawItem(MakeEvent<&TComboDrawLog::Draw>(&Log));
  CB->GetItems()->SetCommaText("a,b,c");
  CB->SetItemIndex(1);
  ListsPump();
  Log.Text.clear();
  CB->Invalidate();
  ListsPump();
  // The field: the item with odComboBoxEdit, selected while the control has the focus.
  EXPECT_EQ(Log.Text, "1es@2 ");
  Log.Text.clear();
  ClickButton();
  ListsPump();
  EXPECT_NE(Log.Text.find("0@0 1s@18 2@36"), String::npos) << Log.Text;
  ListsKey(VK_ESCAPE);
  // Variable heights come from OnMeasureItem and size the list.
  CB->SetStyle(csOwnerDrawVariable);
  CB->SetOnMeasureItem(MakeEvent<&TComboDrawLog::Measure>(&Log));
  ClickButton();
  RECT R;
  GetWindowRect(ListWindow(), &R);
  EXPECT_EQ(R.Height(), 14 + 16 + 18 + 2);
  EXPECT_EQ(CB->GetListBox()->ItemRect(2).top, 30);
}

TEST_F(ComboDropDownTest, ASimpleComboShowsItsListBelowTheField) {
  CB->SetStyle(csSimple);
  CB->SetHeight(120);
  ListsPump();
  EXPECT_EQ(CB->GetHeight(), 120);
  TCustomListBox* L = CB->GetListBox();
  EXPECT_TRUE(IsWindowVisible(L->GetHandle()));
  EXPECT_EQ(::GetParent(L->GetHandle()), CB->GetHandle());
  EXPECT_EQ(L->GetBoundsRect(), Rect(0, 21, 145, 120));
  Trace.Take();
  ListsClick(L, POINT{20, 13 * 2 + 6});
  EXPECT_EQ(CB->GetText(), "Charlie");
  EXPECT_TRUE(CB->Focused());
  EXPECT_EQ(Trace.Take(), "click select change");
  ListsKey(VK_DOWN);
  EXPECT_EQ(CB->GetText(), "Delta");
  EXPECT_EQ(L->GetItemIndex(), 3);
  // Alt+Down opens nothing.
  ListsKey(VK_DOWN, {VK_MENU});
  EXPECT_FALSE(CB->GetDroppedDown());
}

TEST_F(ComboDropDownTest, ThePictureOfAnOpenList) {
  CB->SetItemIndex(3);
  TComboBox* List = Put<TComboBox>("ComboBox2", 10, 200);
  List->SetStyle(csDropDownList);
  List->GetItems()->SetCommaText("Small,Medium,Large");
  List->SetItemIndex(1);
  ClickButton();
  ListsMove(CB->GetListBox(), AtItem(5));
  TWinPicture P = TestScreen().CaptureScreen();
  RECT F;
  GetWindowRect(Form->GetHandle(), &F);
  TestScreen().SaveArtifact(P.Crop(F), "lists/combo-open.png");
  RECT R;
  GetWindowRect(ListWindow(), &R);
  // The hovered row is highlighted; the list covers the form.
  TRect Row = CB->GetListBox()->ItemRect(5);
  EXPECT_EQ(P.Pixel(R.left + 1 + Row.right - 5, R.top + 1 + Row.top + 6), ColorToRGB(clHighlight));
}

}  // namespace
