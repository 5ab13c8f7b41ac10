// Scrolling windows: the automatic range from the children, the window's scroll bars, positions
// that move the children, the scroll messages, and scrolling a control into view.

#include "FormsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ScrollingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = NewTestForm(300, 200);
    Form->SetBorderStyle(bsNone);
    // New forms do not scroll unless asked to.
    EXPECT_FALSE(Form->GetAutoScroll());
    Form->SetAutoScroll(true);
    Form->Show();
  }
  void TearDown() override { Form->Free(); }

  TFormTestBox* Child(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    auto* C = TFormTestBox::Create(Form);
    C->SetParent(Form);
    C->SetBounds(ALeft, ATop, AWidth, AHeight);
    return C;
  }
  SCROLLINFO Info(int ABar) {
    SCROLLINFO I;
    I.fMask = SIF_ALL;
    GetScrollInfo(Form->GetHandle(), ABar, &I);
    return I;
  }
  bool Shows(DWORD ABit) { return (GetWindowLong(Form->GetHandle(), GWL_STYLE) & ABit) != 0; }

  TForm* Form = nullptr;
};

TEST_F(ScrollingTest, TheRangeFollowsTheChildrenAndTheBarsShowWhenTheyDoNotFit) {
  TFormTestBox* C = Child(10, 10, 50, 50);
  EXPECT_EQ(Form->GetHorzScrollBar()->GetRange(), 60);
  EXPECT_FALSE(Shows(WS_HSCROLL));
  EXPECT_FALSE(Shows(WS_VSCROLL));
  C->SetBounds(500, 400, 100, 50);
  EXPECT_EQ(Form->GetHorzScrollBar()->GetRange(), 600);
  EXPECT_EQ(Form->GetVertScrollBar()->GetRange(), 450);
  EXPECT_TRUE(Shows(WS_HSCROLL));
  EXPECT_TRUE(Shows(WS_VSCROLL));
  // The window's bars: the range and a page of the client size left beside the other bar.
  SCROLLINFO H = Info(SB_HORZ);
  EXPECT_EQ(H.nMax, 599);
  EXPECT_EQ(static_cast<Integer>(H.nPage), 300 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(Form->GetClientWidth(), 300 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_TRUE(Form->GetHorzScrollBar()->IsScrollBarVisible());
  // Back inside: the bars go.
  C->SetBounds(10, 10, 50, 50);
  EXPECT_FALSE(Shows(WS_HSCROLL));
  EXPECT_FALSE(Shows(WS_VSCROLL));
}

struct TRangeCase {
  const char* Name;
  TAlign Align;
  TAnchors Anchors;
  TRect Bounds;
  Integer Margin;
  Integer WantHorz;
  Integer WantVert;
};

class ScrollingRangeTest : public ScrollingTest,
                           public ::testing::WithParamInterface<TRangeCase> {};

TEST_P(ScrollingRangeTest, WhatCountsForTheRange) {
  const TRangeCase& P = GetParam();
  Form->GetHorzScrollBar()->SetMargin(static_cast<Word>(P.Margin));
  Form->GetVertScrollBar()->SetMargin(static_cast<Word>(P.Margin));
  auto* C = TFormTestBox::Create(Form);
  C->SetAnchors(P.Anchors);
  C->SetAlign(P.Align);
  C->SetBounds(P.Bounds.left, P.Bounds.top, P.Bounds.Width(), P.Bounds.Height());
  C->SetParent(Form);
  EXPECT_EQ(Form->GetHorzScrollBar()->GetRange(), P.WantHorz) << P.Name;
  EXPECT_EQ(Form->GetVertScrollBar()->GetRange(), P.WantVert) << P.Name;
}

const TAnchors TopLeft{akLeft, akTop};

INSTANTIATE_TEST_SUITE_P(
    Children, ScrollingRangeTest,
    ::testing::Values(TRangeCase{"plain", alNone, TopLeft, Bounds(400, 300, 20, 10), 0, 420, 310},
                      // A 0 x 0 control far out is how a host asks for room.
                      TRangeCase{"zero size", alNone, TopLeft, Bounds(800, 900, 0, 0), 0, 800, 900},
                      TRangeCase{"margin", alNone, TopLeft, Bounds(400, 300, 20, 10), 15, 435, 325},
                      // Filling or following the client area adds nothing.
                      TRangeCase{"client aligned", alClient, TopLeft, Bounds(0, 0, 900, 900), 0, 0,
                                 0},
                      TRangeCase{"top aligned", alTop, TopLeft, Bounds(0, 0, 900, 40), 0, 0, 40},
                      TRangeCase{"anchored right", alNone, TAnchors{akRight, akTop},
                                 Bounds(250, 10, 40, 20), 0, 0, 30}));

TEST_F(ScrollingTest, APositionMovesTheChildrenAndStaysInTheRange) {
  TFormTestBox* Far = Child(500, 400, 100, 50);
  TFormTestBox* Near = Child(10, 10, 20, 20);
  TControlScrollBar* H = Form->GetHorzScrollBar();
  H->SetPosition(100);
  EXPECT_EQ(H->GetPosition(), 100);
  EXPECT_EQ(Far->GetLeft(), 400);
  EXPECT_EQ(Near->GetLeft(), -90);
  EXPECT_EQ(Info(SB_HORZ).nPos, 100);
  // The range is measured in the content, whatever the position.
  EXPECT_EQ(H->GetRange(), 600);
  // At most the range less the page.
  H->SetPosition(10000);
  Integer Page = 300 - GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(H->GetPosition(), 600 - Page);
  EXPECT_EQ(Far->GetLeft(), 500 - (600 - Page));
  H->SetPosition(-5);
  EXPECT_EQ(H->GetPosition(), 0);
  EXPECT_EQ(Far->GetLeft(), 500);
  // A range that shrinks takes the position back with it.
  H->SetPosition(300);
  Far->SetBounds(Far->GetLeft(), Far->GetTop(), 10, 10);  // content ends at 510 now
  EXPECT_EQ(H->GetPosition(), 510 - Page);
  Far->Free();
  EXPECT_EQ(H->GetPosition(), 0);
  EXPECT_EQ(Near->GetLeft(), 10);
}

TEST_F(ScrollingTest, ScrollMessagesMoveByTheIncrementThePageOrTheThumb) {
  Child(0, 0, 1000, 1000);
  TControlScrollBar* V = Form->GetVertScrollBar();
  HWND W = Form->GetHandle();
  Integer Page = 200 - GetSystemMetrics(SM_CYHSCROLL);
  SendMessage(W, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(V->GetPosition(), 8);
  V->SetIncrement(20);
  SendMessage(W, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(V->GetPosition(), 28);
  SendMessage(W, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  EXPECT_EQ(V->GetPosition(), 28 + Page);
  SendMessage(W, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
  EXPECT_EQ(V->GetPosition(), 8 + Page);
  SendMessage(W, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
  EXPECT_EQ(V->GetPosition(), 0);
  SendMessage(W, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  EXPECT_EQ(V->GetPosition(), 1000 - Page);
  // The thumb: only where it is let go, unless Tracking follows it.
  SendMessage(W, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 300), 0);
  EXPECT_EQ(V->GetPosition(), 1000 - Page);
  SendMessage(W, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 300), 0);
  EXPECT_EQ(V->GetPosition(), 300);
  V->SetTracking(true);
  SendMessage(W, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 120), 0);
  EXPECT_EQ(V->GetPosition(), 120);
}

TEST_F(ScrollingTest, AClickOnTheWindowsBarArrowScrolls) {
  Child(0, 0, 100, 1000);
  RECT R;
  GetWindowRect(Form->GetHandle(), &R);
  // The down arrow of the vertical bar: the bottom cell of the right edge.
  POINT Arrow{R.right - GetSystemMetrics(SM_CXVSCROLL) / 2, R.bottom - 5};
  TestClick(nullptr, Arrow);
  EXPECT_EQ(Form->GetVertScrollBar()->GetPosition(), 8);
}

TEST_F(ScrollingTest, ScrollInViewBringsAControlInsideTheClientArea) {
  TFormTestBox* Right = Child(600, 20, 50, 30);
  TFormTestBox* Low = Child(20, 500, 50, 30);
  TFormTestBox* Left = Child(5, 30, 20, 20);
  Integer ClientW = Form->GetClientWidth();
  Form->ScrollInView(Right);
  // Its right edge at the client's right edge.
  EXPECT_EQ(Right->GetLeft() + Right->GetWidth(), ClientW);
  Form->ScrollInView(Low);
  EXPECT_EQ(Low->GetTop() + Low->GetHeight(), Form->GetClientHeight());
  // Back to the left: its left edge at the client's left edge.
  Form->ScrollInView(Left);
  EXPECT_EQ(Left->GetLeft(), 0);
  // Margins keep room around it.
  Form->GetVertScrollBar()->SetMargin(10);
  Form->ScrollInView(Low);
  EXPECT_EQ(Low->GetTop() + Low->GetHeight(), Form->GetClientHeight() - 10);
}

TEST_F(ScrollingTest, FocusScrollsANestedControlIntoView) {
  auto* Panel = Child(0, 0, 1000, 800);
  Panel->SetControlStyle(Panel->GetControlStyle() + TControlStyle{csAcceptsControls});
  auto* Deep = TFormTestBox::Create(Form);
  Deep->SetParent(Panel);
  Deep->SetBounds(700, 600, 40, 20);
  Deep->SetFocus();
  TPoint P = Form->ScreenToClient(Deep->ClientToScreen(Point(0, 0)));
  EXPECT_GE(P.x, 0);
  EXPECT_LE(P.x + 40, Form->GetClientWidth());
  EXPECT_LE(P.y + 20, Form->GetClientHeight());
}

TEST_F(ScrollingTest, WithoutAutoScrollTheRangeIsTheOneSetByHand) {
  Form->SetAutoScroll(false);
  Child(0, 0, 1000, 100);
  EXPECT_EQ(Form->GetHorzScrollBar()->GetRange(), 0);
  EXPECT_FALSE(Shows(WS_HSCROLL));
  Form->GetHorzScrollBar()->SetRange(700);
  EXPECT_TRUE(Shows(WS_HSCROLL));
  EXPECT_EQ(Info(SB_HORZ).nMax, 699);
  // Setting a range by hand ends the automatic range.
  Form->SetAutoScroll(true);
  Form->GetVertScrollBar()->SetRange(50);
  EXPECT_FALSE(Form->GetAutoScroll());
  EXPECT_TRUE(Form->GetHorzScrollBar()->IsRangeStored());
}

}  // namespace
