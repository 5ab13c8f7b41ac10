// List boxes on the screen: the standard look, owner drawing with fixed and variable heights,
// the window system's scroll bars, columns, integral height, and a descendant whose window is a
// top-level popup (what a drop-down list made from a list box needs).
#include "ListBoxTestSupport.h"
#include "stdctrls/ListBox.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF Rgb(uint32_t ARgb) { return RGB(BYTE(ARgb >> 16), BYTE(ARgb >> 8), BYTE(ARgb)); }

class ListBoxDrawTest : public ListsTest {
 protected:
  TListBox* NewList(Integer ACount, Integer ALeft = 10, Integer ATop = 10) {
    TListBox* L = Put<TListBox>("ListBox" + IntToStr(++FCount), ALeft, ATop);
    L->GetItems()->BeginUpdate();
    for (Integer I = 0; I < ACount; ++I) L->GetItems()->Add("Item " + IntToStr(I));
    L->GetItems()->EndUpdate();
    ListsPump();
    return L;
  }
  static bool HasStyle(TWinControl* AControl, DWORD AStyle) {
    return (GetWindowLong(AControl->GetHandle(), GWL_STYLE) & AStyle) != 0;
  }
  Integer FCount = 0;
};

TEST_F(ListBoxDrawTest, TheSelectedItemShowsInTheHighlightColour) {
  TListBox* L = NewList(5);
  L->SetItemIndex(1);
  TWinPicture P = TestScreen().CaptureClient(L->GetHandle());
  const COLORREF Highlight = ColorToRGB(clHighlight), Window = ColorToRGB(clWindow);
  // Row 1 (13..25) is highlighted across the client width; rows 0 and 2 stay white at the right.
  EXPECT_EQ(P.Pixel(P.Width - 3, 13 + 6), Highlight);
  EXPECT_EQ(P.Pixel(P.Width - 3, 6), Window);
  EXPECT_EQ(P.Pixel(P.Width - 3, 26 + 6), Window);
  // The text is drawn: the row holds dark pixels at its left.
  EXPECT_LT(P.Count(Rect(0, 0, 60, 13), Window), 60 * 13);
  // Without the focus the item stays highlighted.
  TListBox* Other = NewList(1, 200, 10);
  Other->SetFocus();
  ListsPump();
  P = TestScreen().CaptureClient(L->GetHandle());
  EXPECT_EQ(P.Pixel(P.Width - 3, 13 + 6), Highlight);
}

struct TDrawLog {
  std::vector<Integer> Indexes;
  std::vector<TRect> Rects;
  std::vector<TOwnerDrawState> States;
  std::vector<TColor> Brushes;
  void Draw(TWinControl* AControl, Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
    Indexes.push_back(AIndex);
    Rects.push_back(ARect);
    States.push_back(AState);
    TCanvas* C = static_cast<TCustomListBox*>(AControl)->GetCanvas();
    Brushes.push_back(C->GetBrush()->GetColor());
    C->FillRect(ARect);
  }
  void Measure(TWinControl*, Integer AIndex, Integer& AHeight) { AHeight = 10 + 5 * AIndex; }
};

TEST_F(ListBoxDrawTest, OwnerDrawnItemsGetTheirRectanglesAndStates) {
  TListBox* L = NewList(0);
  TDrawLog Log;
  L->SetStyle(lbOwnerDrawFixed);
  L->SetItemHeight(20);
  L->SetOnDrawItem(MakeEvent<&TDrawLog::Draw>(&Log));
  L->GetItems()->SetCommaText("a,b,c,d,e,f");
  L->SetItemIndex(2);
  L->SetFocus();
  ListsPump();
  Log = TDrawLog();
  L->SetOnDrawItem(MakeEvent<&TDrawLog::Draw>(&Log));
  L->Invalidate();
  ListsPump();
  // 93 pixels of client height show rows 0..4 (the fifth in part).
  ASSERT_EQ(Log.Indexes, (std::vector<Integer>{0, 1, 2, 3, 4}));
  const Integer W = L->GetClientWidth();
  EXPECT_EQ(Log.Rects[3], Rect(0, 60, W, 80));
  EXPECT_EQ(Log.States[2], (TOwnerDrawState{odSelected, odFocused}));
  EXPECT_EQ(Log.States[1], TOwnerDrawState());
  EXPECT_EQ(Log.Brushes[2], clHighlight);
  EXPECT_EQ(Log.Brushes[1], clWindow);
  EXPECT_EQ(L->ItemAtPos(POINT{5, 65}, true), 3);
  // A disabled list tells its items so.
  Log = TDrawLog();
  L->SetOnDrawItem(MakeEvent<&TDrawLog::Draw>(&Log));
  L->SetEnabled(false);
  ListsPump();
  ASSERT_FALSE(Log.States.empty());
  EXPECT_TRUE(Log.States[0].Contains(odDisabled));
}

TEST_F(ListBoxDrawTest, VariableHeightsComeFromOnMeasureItem) {
  TListBox* L = NewList(0);
  TDrawLog Log;
  L->SetStyle(lbOwnerDrawVariable);
  L->SetOnMeasureItem(MakeEvent<&TDrawLog::Measure>(&Log));
  L->GetItems()->SetCommaText("a,b,c,d,e,f,g,h");
  // Heights 10, 15, 20, 25, ...: item 3 starts at 45.
  EXPECT_EQ(L->ItemRect(3).top, 45);
  EXPECT_EQ(L->ItemRect(3).Height(), 25);
  EXPECT_EQ(L->ItemAtPos(POINT{5, 44}, true), 2);
  EXPECT_EQ(L->ItemAtPos(POINT{5, 45}, true), 3);
  // The last item (45 high) shows whole at the bottom: 40 + 45 fit 93, 35 more do not.
  L->SetFocus();
  ListsKey(VK_END);
  EXPECT_EQ(L->GetItemIndex(), 7);
  EXPECT_EQ(L->GetTopIndex(), 6);
  EXPECT_LE(L->ItemRect(7).bottom, L->GetClientHeight());
}

TEST_F(ListBoxDrawTest, TheVerticalScrollBarShowsWhenTheItemsDoNotFit) {
  TListBox* L = NewList(7);
  EXPECT_FALSE(HasStyle(L, WS_VSCROLL));
  L->GetItems()->Add("Item 7");
  EXPECT_TRUE(HasStyle(L, WS_VSCROLL));
  SCROLLINFO I;
  I.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(L->GetHandle(), SB_VERT, &I));
  EXPECT_EQ(I.nMax, 7);
  EXPECT_EQ(I.nPage, 7u);
  for (Integer N = 8; N < 20; ++N) L->GetItems()->Add("Item " + IntToStr(N));
  L->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(L->GetTopIndex(), 1);
  L->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(L->GetTopIndex(), 8);
  L->Perform(WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(L->GetTopIndex(), 13);
  EXPECT_EQ(GetScrollPos(L->GetHandle(), SB_VERT), 13);
  // The wheel scrolls three rows a notch.
  L->SetFocus();
  ListsPump();
  TestWheel(1);
  EXPECT_EQ(L->GetTopIndex(), 10);
  // A press on the bar's lower arrow scrolls a row.
  RECT W;
  GetWindowRect(L->GetHandle(), &W);
  TestScreen().MoveMouse(POINT{W.right - 8, W.bottom - 8});
  TestScreen().PressButton(wmbLeft);
  TestScreen().ReleaseButton(wmbLeft);
  ListsPump();
  EXPECT_EQ(L->GetTopIndex(), 11);
  // Clearing hides the bar again.
  L->Clear();
  EXPECT_FALSE(HasStyle(L, WS_VSCROLL));
  EXPECT_EQ(L->GetTopIndex(), 0);
}

TEST_F(ListBoxDrawTest, ColumnsFlowDownThenAcross) {
  TListBox* L = NewList(10);
  L->SetColumns(2);
  const Integer ColW = L->GetClientWidth() / 2;
  EXPECT_EQ(L->ItemRect(0), Rect(0, 0, ColW, 13));
  EXPECT_EQ(L->ItemRect(7), Rect(ColW, 0, 2 * ColW, 13));
  EXPECT_EQ(L->ItemAtPos(POINT{ColW + 5, 14}, true), 8);
  EXPECT_FALSE(HasStyle(L, WS_HSCROLL));
  // More items than two columns hold: a horizontal bar, which takes rows away.
  for (Integer I = 10; I < 20; ++I) L->GetItems()->Add("Item " + IntToStr(I));
  EXPECT_TRUE(HasStyle(L, WS_HSCROLL));
  const Integer Rows = L->GetClientHeight() / 13;
  EXPECT_EQ(L->ItemRect(Rows), Rect(ColW, 0, 2 * ColW, 13));
  // Right moves a column on; at the last visible column the list scrolls by a column.
  L->SetFocus();
  L->SetItemIndex(0);
  ListsKey(VK_RIGHT);
  EXPECT_EQ(L->GetItemIndex(), Rows);
  ListsKey(VK_RIGHT);
  EXPECT_EQ(L->GetItemIndex(), 2 * Rows);
  EXPECT_EQ(L->GetTopIndex(), Rows);
  L->Perform(WM_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(L->GetTopIndex(), 0);
}

TEST_F(ListBoxDrawTest, IntegralHeightShowsWholeRowsOnly) {
  TListBox* L = NewList(3);
  L->SetIntegralHeight(true);
  // The client edge takes 4 pixels; 93 pixels hold 7 rows of 13.
  EXPECT_EQ(L->GetHeight(), 4 + 7 * 13);
  L->SetHeight(110);
  EXPECT_EQ(L->GetHeight(), 4 + 8 * 13);
  L->SetHeight(5);
  EXPECT_EQ(L->GetHeight(), 4 + 13);
  L->SetIntegralHeight(false);
  L->SetHeight(110);
  EXPECT_EQ(L->GetHeight(), 110);
}

TEST_F(ListBoxDrawTest, AScrollWidthWiderThanTheListScrollsSideways) {
  TListBox* L = NewList(3);
  L->SetScrollWidth(300);
  EXPECT_TRUE(HasStyle(L, WS_HSCROLL));
  EXPECT_EQ(L->ItemRect(0).Width(), 300);
  L->Perform(WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(L->ItemRect(0).left, -8);
  L->Perform(WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(L->ItemRect(0).right, L->GetClientWidth());
  L->SetScrollWidth(0);
  EXPECT_FALSE(HasStyle(L, WS_HSCROLL));
}

// A list box whose window is a top-level tool window in front of everything, made right after
// creation, never activated and shown without activation: how drop-down lists are built.
class TPopupListBox : public TCustomListBox {
  DECLARE_CLASS(TPopupListBox, TCustomListBox)
 public:
  explicit TPopupListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
    SetVisible(false);
    SetStyle(lbOwnerDrawFixed);
  }
  String Seen;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TCustomListBox::CreateParams(Params);
    Params.Style |= WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WindowClass.style = CS_SAVEBITS;
  }
  void CreateWnd() override {
    TCustomListBox::CreateWnd();
    ::SetParent(GetHandle(), nullptr);
  }
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_MOUSEACTIVATE) {
      Message.Result = MA_NOACTIVATE;
      return;
    }
    if (Message.Msg == WM_MOUSEMOVE) {
      Integer I = ItemAtPos(TWMMouse(Message).Point(), true);
      if (I >= 0) SetItemIndex(I);
      Seen += "move(" + IntToStr(I) + ") ";
    }
    if (Message.Msg == WM_LBUTTONDOWN) {
      // Swallowed: the popup keeps neither the focus nor the mouse.
      Seen += "down ";
      return;
    }
    TCustomListBox::WndProc(Message);
  }
};

}  // namespace

DEFINE_CLASS(TPopupListBox, "ListBoxDrawTest") {}

namespace {

TEST_F(ListBoxDrawTest, ADescendantCanBeATopLevelPopupThatIsNeverActivated) {
  TListBox* Owner = NewList(1);
  TPopupListBox* P = TPopupListBox::Create(Owner);
  P->SetParent(Owner);
  P->GetItems()->SetCommaText("one,two,three,four");
  P->SetItemHeight(16);
  HWND H = P->GetHandle();
  EXPECT_EQ(GetAncestor(H, GA_PARENT), GetDesktopWindow());
  EXPECT_FALSE(IsWindowVisible(H));
  // Border: one pixel each way around four rows.
  P->SetBounds(0, 0, 100, 4 * 16 + 2);
  POINT Below = Owner->ClientToScreen(POINT{0, Owner->GetHeight()});
  SetWindowPos(H, HWND_TOP, Below.x, Below.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ListsPump();
  EXPECT_TRUE(IsWindowVisible(H));
  EXPECT_EQ(P->GetClientHeight(), 64);
  EXPECT_EQ(P->GetClientOrigin(), (POINT{Below.x + 1, Below.y + 1}));
  HWND Active = GetActiveWindow();
  EXPECT_EQ(Active, Form->GetHandle());
  // The mouse over it reaches it in its own coordinates; a click activates nothing.
  ListsMove(P, POINT{10, 40});
  EXPECT_EQ(P->GetItemIndex(), 2);
  ListsClick(P, POINT{10, 56});
  EXPECT_EQ(GetActiveWindow(), Active);
  EXPECT_EQ(P->GetItemIndex(), 3);
  EXPECT_NE(P->Seen.find("down"), String::npos);
  TWinPicture Pic = TestScreen().Capture(H);
  EXPECT_EQ(Pic.Width, 100);
  EXPECT_EQ(Pic.Pixel(50, 1 + 3 * 16 + 8), ColorToRGB(clHighlight));
  // Hidden again without activation; the window goes with its owner.
  SetWindowPos(H, nullptr, 0, 0, 0, 0,
               SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  EXPECT_FALSE(IsWindowVisible(H));
}

}  // namespace
