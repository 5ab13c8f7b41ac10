// Scroll boxes: published properties and defaults, the border, the bars that follow the
// children, the mouse wheel, and design state.
#include "PanelTestSupport.h"
#include "stdctrls/Panel.h"
#include "stdctrls/ScrollBox.h"

#include <gtest/gtest.h>

using namespace panels_test;

namespace {

// Checks a scroll box through its published state, its window styles and its scroll positions. The
// fixture puts an empty 200 x 120 box on the form; the tests that need something to scroll call
// AddFarChild, which places a panel beyond the client area, and Far stays null until then. Pump
// runs after the children change and before the bars are read. The wheel test builds its own box
// in a bare window and carries the scroll positions over from one case to the next.
class ScrollBoxTest : public PanelsTest {
 protected:
  TScrollBox* Box = nullptr;
  TPanel* Far = nullptr;
  void SetUp() override {
    PanelsTest::SetUp();
    Box = Put<TScrollBox>("ScrollBox1", Bounds(10, 10, 200, 120));
  }
  // A child reaching 300 pixels down and 400 across.
  void AddFarChild() {
    Far = Put<TPanel>("Far", Bounds(350, 260, 50, 40), Box);
    Pump();
  }
};

// The vectors are compared by order and count as well as by name, so a property added, dropped or
// moved fails the test.
TEST_F(ScrollBoxTest, PublishedPropertiesAndDefaults) {
  std::vector<String> Want = {"Left",
                              "Top",
                              "Width",
                              "Height",
                              "Cursor",
                              "Hint",
                              "HelpType",
                              "HelpKeyword",
                              "HelpContext",
                              "HorzScrollBar",
                              "VertScrollBar",
                              "Align",
                              "Anchors",
                              "AutoScroll",
                              "AutoSize",
                              "BiDiMode",
                              "BorderStyle",
                              "Constraints",
                              "DragCursor",
                              "DragKind",
                              "DragMode",
                              "Enabled",
                              "Color",
                              "Ctl3D",
                              "Font",
                              "ParentBiDiMode",
                              "ParentBackground",
                              "ParentColor",
                              "ParentCtl3D",
                              "ParentFont",
                              "ParentShowHint",
                              "PopupMenu",
                              "ShowHint",
                              "TabOrder",
                              "TabStop",
                              "Visible",
                              "StyleElements",
                              "OnCanResize",
                              "OnClick",
                              "OnConstrainedResize",
                              "OnContextPopup",
                              "OnDblClick",
                              "OnDragDrop",
                              "OnDragOver",
                              "OnEndDrag",
                              "OnEnter",
                              "OnExit",
                              "OnMouseDown",
                              "OnMouseEnter",
                              "OnMouseLeave",
                              "OnMouseMove",
                              "OnMouseUp",
                              "OnMouseWheel",
                              "OnMouseWheelDown",
                              "OnMouseWheelUp",
                              "OnResize",
                              "OnStartDrag"};
  EXPECT_EQ(PublishedFromLeft(TScrollBox::StaticClass()), Want);
  // Fresh has neither name nor bounds set, so it shows what the constructor alone gives. The form
  // owns it and frees it.
  TScrollBox* Fresh = TScrollBox::Create(Form);
  EXPECT_EQ(Fresh->GetWidth(), 185);
  EXPECT_EQ(Fresh->GetHeight(), 41);
  EXPECT_EQ(Fresh->GetBorderStyle(), bsSingle);
  EXPECT_TRUE(Fresh->GetAutoScroll());
  EXPECT_FALSE(Fresh->GetTabStop());
  EXPECT_FALSE(Fresh->GetParentBackground());
  EXPECT_TRUE(Fresh->GetControlStyle().Contains(csAcceptsControls));
  // Values still at their defaults are left out, such as BorderStyle and AutoScroll; Width and
  // Height appear because 200 x 120 differs from the initial 185 x 41.
  EXPECT_EQ(ObjectBlock(ObjectText(Form), "  object ScrollBox1: TScrollBox"),
            "  object ScrollBox1: TScrollBox\n"
            "    Left = 10\n"
            "    Top = 10\n"
            "    Width = 200\n"
            "    Height = 120\n"
            "    TabOrder = 0\n"
            "  end\n");
  // A colour of its own is written even when it is the window colour.
  Box->SetColor(clWindow);
  Box->SetBorderStyle(bsNone);
  // The text is taken again after the two changes. The searched string spans both lines, so Color
  // has to follow BorderStyle directly.
  String Block = ObjectBlock(ObjectText(Form), "  object ScrollBox1: TScrollBox");
  EXPECT_NE(Block.find("    BorderStyle = bsNone\n    Color = clWindow\n"), String::npos) << Block;
}

TEST_F(ScrollBoxTest, TheSingleBorderIsTheClientEdge) {
  EXPECT_NE(GetWindowLong(Box->GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  // The client edge takes two pixels on each side: 200 - 4 = 196 and 120 - 4 = 116.
  EXPECT_EQ(Box->GetClientRect(), Rect(0, 0, 196, 116));
  Box->SetBorderStyle(bsNone);
  // The handle is asked for again after each change instead of being kept, so the check still
  // holds if a new border style brings a new window.
  EXPECT_EQ(GetWindowLong(Box->GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_EQ(Box->GetClientRect(), Rect(0, 0, 200, 120));
  Box->SetBorderStyle(bsSingle);
  // Without Ctl3D the same bsSingle turns into a plain WS_BORDER of one pixel a side, which leaves
  // 198 x 118.
  Box->SetCtl3D(false);
  EXPECT_NE(GetWindowLong(Box->GetHandle(), GWL_STYLE) & WS_BORDER, 0);
  EXPECT_EQ(Box->GetClientRect(), Rect(0, 0, 198, 118));
}

TEST_F(ScrollBoxTest, TheBarsFollowTheChildrenAndMoveThem) {
  EXPECT_FALSE(Box->GetVertScrollBar()->IsScrollBarVisible());
  AddFarChild();
  EXPECT_TRUE(Box->GetVertScrollBar()->IsScrollBarVisible());
  EXPECT_TRUE(Box->GetHorzScrollBar()->IsScrollBarVisible());
  // Each range ends at the child's far edge: 260 + 40 = 300 down and 350 + 50 = 400 across.
  EXPECT_EQ(Box->GetVertScrollBar()->GetRange(), 300);
  EXPECT_EQ(Box->GetHorzScrollBar()->GetRange(), 400);
  // Scrolling moves the child itself: its Top goes from 260 to 260 - 50 = 210, so Top counts from
  // the visible area and not from the start of the range.
  Box->GetVertScrollBar()->SetPosition(50);
  EXPECT_EQ(Far->GetTop(), 210);
  // Taking the child away takes the range with it.
  Far->SetParent(nullptr);
  Pump();
  EXPECT_FALSE(Box->GetVertScrollBar()->IsScrollBarVisible());
}

// The wheel of a scroll box that has the focus: three increments a notch, horizontally with
// Shift; an OnMouseWheelDown that handles the wheel keeps it from scrolling. The box lives in a
// plain window here: on a form the form hands the wheel on (see docs/stdctrls/panels.md).
TEST_F(ScrollBoxTest, TheWheelScrollsByThreeIncrementsANotch) {
  HWND Host = CreateHostWindow(300, 300);
  // The two flags make the call ignore the zero size and the null window, so only the position
  // changes.
  SetWindowPos(Host, nullptr, 600, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  TScrollBox* B = TScrollBox::Create(nullptr);
  B->SetBounds(0, 0, 200, 120);
  B->SetParentWindow(Host);
  TPanel* Child = TPanel::Create(nullptr);
  Child->SetBounds(350, 260, 50, 40);
  Child->SetParent(B);
  Pump();
  ::SetFocus(B->GetHandle());
  // Both the focus and the mouse are on the box, so the wheel reaches it whichever of the two
  // decides the target.
  TestScreen().MoveMouse(B->ClientToScreen(Point(20, 20)));
  struct TCase {
    int Notches;
    bool Shift;
    Integer Vert, Horz;
  };
  // The positions add up from case to case, so the order matters. One notch is 24: one down gives
  // 24, two more give 72, one up gives 48. With Shift the vertical 48 stays and the horizontal
  // position goes to 24. Ten notches up from 48 stop at 0 instead of going negative.
  const TCase Cases[] = {
      {-1, false, 24, 0}, {-2, false, 72, 0}, {1, false, 48, 0},
      {-1, true, 48, 24}, {10, false, 0, 24}, {-50, false, -1, 24},
  };
  // -1: the bottom, where the last page of the range shows.
  auto Bottom = [&] {
    SCROLLINFO Info;
    Info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(B->GetHandle(), SB_VERT, &Info);
    return Info.nMax + 1 - static_cast<Integer>(Info.nPage);
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << C.Notches << (C.Shift ? " with Shift" : ""));
    if (C.Shift)
      Wheel(C.Notches, {VK_SHIFT});
    else
      Wheel(C.Notches);
    EXPECT_EQ(B->GetVertScrollBar()->GetPosition(), C.Vert < 0 ? Bottom() : C.Vert);
    EXPECT_EQ(B->GetHorzScrollBar()->GetPosition(), C.Horz);
  }
  auto Handled = [](void*, TObject*, TShiftState, TPoint, bool& AHandled) { AHandled = true; };
  B->SetOnMouseWheelUp(TMouseWheelUpDownEvent::Bind(Handled, nullptr));
  // The last case left the box scrolled down, so a notch up has room to move it; an unchanged
  // position is therefore the handler's doing.
  Integer Before = B->GetVertScrollBar()->GetPosition();
  Wheel(1);
  EXPECT_EQ(B->GetVertScrollBar()->GetPosition(), Before);
  // The box has no owner and must be freed here. It goes before the host, because DestroyWindow
  // takes child windows with it.
  B->Free();
  DestroyWindow(Host);
}

// The far child gives the bars a range first. Two notches down would otherwise scroll by 48 and
// put the child at 212, so the unchanged values come from design state and not from a lack of
// room.
TEST_F(ScrollBoxTest, InDesignStateTheWheelAndTheMouseChangeNothing) {
  AddFarChild();
  Design(true);
  ::SetFocus(Box->GetHandle());
  MoveTo(Box, Point(20, 20));
  Wheel(-2);
  Click(Box, Point(20, 20));
  EXPECT_EQ(Box->GetVertScrollBar()->GetPosition(), 0);
  EXPECT_EQ(Far->GetTop(), 260);
}

}  // namespace
