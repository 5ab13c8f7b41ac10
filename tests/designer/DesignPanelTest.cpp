// The design panel and the engine's attachment: a form root keeps its caption and frame inside
// the panel and its caption does nothing, a frame root moves into the panel and back, a form root
// can be designed in its own window, and the panel's own settings.

#include "DesignerTestSupport.h"

#include "controls/Menus.h"
#include "designer/KVXDsgDesigner_p.h"

namespace {

class DesignPanelTest : public DesignerFixture {};

TEST_F(DesignPanelTest, AFormRootKeepsItsFrameInThePanelAndGoesBackAfterwards) {
  MakeFormRoot();
  ShowHost();
  Designer->SetActive(true);
  TestPump();
  HWND Hosted = Panel->GetForm()->GetHandle();
  ASSERT_TRUE(Root->HandleAllocated());
  EXPECT_EQ(GetParent(Root->GetHandle()), Hosted);
  EXPECT_EQ(GetParent(Hosted), Panel->GetHandle());
  EXPECT_NE(GetWindowLong(Root->GetHandle(), GWL_STYLE) & WS_CAPTION, 0);
  EXPECT_TRUE(IsWindowVisible(Root->GetHandle()));
  EXPECT_TRUE(Root->IsDesigning());
  EXPECT_TRUE(Box->IsDesigning());
  EXPECT_EQ(Root->GetLeft(), 0);
  EXPECT_EQ(Root->GetTop(), 0);
  EXPECT_EQ(Root->GetWidth(), 400);
  EXPECT_EQ(static_cast<TCustomForm*>(Root)->GetDesigner(),
            static_cast<IDesignerHook*>(Designer->GetEngine()));
  EXPECT_TRUE(Panel->IsUsed());
  EXPECT_TRUE(Designer->GetRootVisible());
  Designer->SetRootVisible(false);
  EXPECT_FALSE(Designer->GetRootVisible());
  Designer->SetRootVisible(true);

  Designer->SetActive(false);
  EXPECT_FALSE(Panel->IsUsed());
  EXPECT_FALSE(Root->IsDesigning());
  EXPECT_FALSE(Box->IsDesigning());
  EXPECT_EQ(static_cast<TCustomForm*>(Root)->GetDesigner(), nullptr);
  EXPECT_EQ(static_cast<TCustomForm*>(Root)->GetParentWindow(), nullptr);
  EXPECT_EQ(Root->GetLeft(), 30);
  EXPECT_EQ(Root->GetTop(), 40);
  EXPECT_EQ(Root->GetWidth(), 400);
}

TEST_F(DesignPanelTest, ClicksOnTheCaptionOfAFormRootDoNothing) {
  MakeFormRoot();
  ShowHost();
  Designer->SetActive(true);
  TestPump();
  String Trace;
  Designer->SetOnMouseDown(TMouseEvent::Bind(
      +[](void* AData, TObject*, TMouseButton, TShiftState, Integer, Integer) {
        *static_cast<String*>(AData) += "down ";
      },
      &Trace));
  POINT Caption = TestToScreen(Root->GetHandle(), POINT{60, -10});
  // Press on the caption and drag: a caption drag would move the window.
  TestMouseDown(nullptr, Caption);
  TestMouseMove(nullptr, POINT{Caption.x + 40, Caption.y + 30});
  TestMouseUp(nullptr, POINT{Caption.x + 40, Caption.y + 30});
  TestDoubleClick(nullptr, Caption);
  EXPECT_EQ(Root->GetLeft(), 0);
  EXPECT_EQ(Root->GetTop(), 0);
  RECT W{};
  GetWindowRect(Root->GetHandle(), &W);
  POINT HostedOrigin = TestToScreen(Panel->GetForm()->GetHandle(), POINT{0, 0});
  EXPECT_EQ(W.left, HostedOrigin.x);
  EXPECT_EQ(W.top, HostedOrigin.y);
  EXPECT_EQ(static_cast<TCustomForm*>(Root)->GetWindowState(), wsNormal);
  // The caption is transparent to the mouse: the root's controls never heard of the clicks,
  // and the designer saw no press on its design surface.
  EXPECT_EQ(Trace, "");
  EXPECT_FALSE(Box->Saw(WM_LBUTTONDOWN));
  // A click into the client area is the designer's.
  TestClick(Box->GetHandle(), POINT{5, 5});
  EXPECT_EQ(Trace, "down ");
  EXPECT_TRUE(Designer->GetFocused());
}

TEST_F(DesignPanelTest, AFrameRootMovesIntoTheHostedFormAndBack) {
  MakeFrameRoot();
  ShowHost();
  Designer->SetActive(true);
  TestPump();
  EXPECT_EQ(Root->GetParent(), Panel->GetForm());
  EXPECT_EQ(Root->GetLeft(), 0);
  EXPECT_EQ(Root->GetTop(), 0);
  EXPECT_EQ(Root->GetWidth(), 300);
  EXPECT_TRUE(Root->IsDesigning());
  EXPECT_TRUE(Box->IsDesigning());
  // The hosted form is the design form: it carries the hook and is in design state itself.
  EXPECT_EQ(Panel->GetForm()->GetDesigner(), static_cast<IDesignerHook*>(Designer->GetEngine()));
  EXPECT_TRUE(Panel->GetForm()->IsDesigning());
  EXPECT_EQ(Designer->GetEngine()->GetCustomForm(), nullptr);
  // Messages of the frame's controls reach the designer.
  TestClick(Box->GetHandle(), POINT{5, 5});
  EXPECT_FALSE(Box->Saw(WM_LBUTTONDOWN));
  ASSERT_EQ(Selection->GetCount(), 1);
  EXPECT_EQ(Selection->GetItem(0), Box);
  EXPECT_TRUE(Designer->GetFocused());

  Designer->SetActive(false);
  EXPECT_EQ(Root->GetParent(), nullptr);
  EXPECT_EQ(Root->GetLeft(), 20);
  EXPECT_EQ(Root->GetTop(), 30);
  EXPECT_FALSE(Root->IsDesigning());
  EXPECT_FALSE(Panel->GetForm()->IsDesigning());
  EXPECT_EQ(Panel->GetForm()->GetDesigner(), nullptr);
}

TEST_F(DesignPanelTest, AFormRootCanBeDesignedInItsOwnWindow) {
  MakeFormRoot();
  Designer->SetDesignPanel(nullptr);
  Designer->SetActive(true);
  EXPECT_TRUE(Designer->GetActive());
  EXPECT_FALSE(Panel->IsUsed());
  EXPECT_EQ(Root->GetLeft(), 30);
  EXPECT_EQ(static_cast<TCustomForm*>(Root)->GetDesigner(),
            static_cast<IDesignerHook*>(Designer->GetEngine()));
  // The root is its own design form: its caption belongs to it, not to the designer.
  Root->HandleNeeded();
  POINT P = TestToScreen(Root->GetHandle(), POINT{5, -10});
  auto* Rec = static_cast<TRecForm*>(Root);
  Rec->Seen.clear();
  SendMessage(Root->GetHandle(), WM_NCHITTEST, 0, PointToLParam(P));
  SendMessage(Root->GetHandle(), WM_NCLBUTTONUP, HTCAPTION, PointToLParam(P));
  EXPECT_TRUE(Rec->Saw(WM_NCHITTEST));
  EXPECT_TRUE(Rec->Saw(WM_NCLBUTTONUP));
  Designer->SetActive(false);
  EXPECT_FALSE(Root->IsDesigning());
}

TEST_F(DesignPanelTest, FreeingTheRootWhileActiveDeactivatesCleanly) {
  MakeFormRoot();
  ShowHost();
  Designer->SetActive(true);
  Selection->SetOne(Box);
  FreeRoot();
  EXPECT_FALSE(Designer->GetActive());
  EXPECT_FALSE(Panel->IsUsed());
  EXPECT_EQ(Module->GetRoot(), nullptr);
  EXPECT_EQ(Selection->GetCount(), 0);
}

// Neither list watches its items: deactivation empties both, so freeing the root afterwards
// leaves nothing behind in them.
TEST_F(DesignPanelTest, DeactivationEmptiesTheListsBeforeTheRootGoes) {
  MakeFormRoot();
  Designer->SetActive(true);
  Selection->SetOne(Box);
  ASSERT_EQ(All->GetCount(), 2);
  Designer->SetActive(false);
  EXPECT_EQ(Selection->GetCount(), 0);
  EXPECT_EQ(All->GetCount(), 0);
  FreeRoot();
  EXPECT_EQ(Selection->GetCount(), 0);
}

// A root larger than the panel can be scrolled to: the hosted form's scroll range covers it, and
// follows the root's size.
TEST_F(DesignPanelTest, TheHostedFormScrollsOverALargeRoot) {
  MakeFormRoot();
  Root->SetBounds(0, 0, 900, 700);
  Panel->SetAutoScroll(true);
  ShowHost();
  Designer->SetActive(true);
  TestPump();
  TDesignPanelForm* Hosted = Panel->GetForm();
  EXPECT_TRUE(Hosted->GetHorzScrollBar()->IsScrollBarVisible());
  EXPECT_TRUE(Hosted->GetVertScrollBar()->IsScrollBarVisible());
  Root->SetBounds(0, 0, 1200, 700);
  TestPump();
  EXPECT_GE(Hosted->GetHorzScrollBar()->GetRange(), 1200);
  Designer->SetActive(false);
  TestPump();
  EXPECT_FALSE(Hosted->GetHorzScrollBar()->IsScrollBarVisible());
}

TEST_F(DesignPanelTest, ThePanelsOwnSettings) {
  auto* P = TKVXDesignPanel::Create(nullptr);
  EXPECT_EQ(P->GetWidth(), 185);
  EXPECT_EQ(P->GetHeight(), 41);
  EXPECT_TRUE(P->GetTabStop());
  EXPECT_EQ(P->GetBorderStyle(), bsSingle);
  EXPECT_EQ(P->GetColor(), clWindow);
  EXPECT_FALSE(P->IsUsed());
  // Only bsNone and bsSingle are taken.
  P->SetBorderStyle(bsSizeable);
  EXPECT_EQ(P->GetBorderStyle(), bsSingle);
  P->SetBorderStyle(bsNone);
  EXPECT_EQ(P->GetBorderStyle(), bsNone);
  // The hosted form takes over the panel's appearance.
  P->SetColor(clYellow);
  EXPECT_EQ(P->GetForm()->GetColor(), clYellow);
  // The scroll properties are the hosted form's.
  P->SetAutoScroll(true);
  EXPECT_TRUE(P->GetForm()->GetAutoScroll());
  P->Free();

  // No popup menu while used.
  auto* Menu = TPopupMenu::Create(Host);
  Panel->SetPopupMenu(Menu);
  EXPECT_EQ(Panel->GetPopupMenu(), Menu);
  MakeFormRoot();
  Designer->SetActive(true);
  EXPECT_EQ(Panel->GetPopupMenu(), nullptr);
  Designer->SetActive(false);
  EXPECT_EQ(Panel->GetPopupMenu(), Menu);
}

TEST_F(DesignPanelTest, AClickOnTheFreeAreaOfThePanelFocusesTheDesignForm) {
  MakeFormRoot();
  Root->SetAlign(alNone);
  Root->SetBounds(0, 0, 200, 150);
  ShowHost();
  Designer->SetActive(true);
  TestPump();
  HWND Hosted = Panel->GetForm()->GetHandle();
  TestClick(Hosted, POINT{400, 300});
  EXPECT_TRUE(Designer->GetFocused());
}

}  // namespace
