// Life of controls: windows made when needed and in step with the control, recreation with its
// hooks, children and their order, teardown with children, parent windows, text and properties.
#include "ControlsTestSupport.h"

#include "classes/Classes.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

REGISTER_CLASS(TTestPanel, "ControlsTest") {
  PublishControlProperties(
      B, {"Align", "Anchors", "Color", "Constraints", "Enabled", "Font", "ParentColor",
          "ParentFont", "Visible", "TabStop", "TabOrder", "Caption", "OnClick"});
}
REGISTER_CLASS(TTestEdit, "ControlsTest") {}
REGISTER_CLASS(TTestShape, "ControlsTest") {
  PublishControlProperties(B, {"Align", "Color", "Visible", "ParentColor"});
}

namespace {

using ControlLife = ControlTest;

// A root panel in a host window: the showing chain ends there, so children get windows.
struct THostedPanel {
  THostWindow Host;
  TTestPanel* Root;
  THostedPanel() {
    Root = TTestPanel::Create(nullptr);
    Root->SetName("Root");
    Root->SetBounds(0, 0, 300, 200);
    Root->SetParentWindow(Host.Handle());
  }
  ~THostedPanel() { Root->Free(); }
};

TEST_F(ControlLife, WindowsAreMadeForShowingControlsParentFirstAndMapBack) {
  THostedPanel H;
  auto* A = TTestPanel::Create(nullptr);
  A->SetName("A");
  auto* Hidden = TTestEdit::Create(nullptr);
  Hidden->SetVisible(false);
  A->SetParent(H.Root);
  Hidden->SetParent(A);
  ASSERT_TRUE(H.Root->HandleAllocated());
  EXPECT_TRUE(A->HandleAllocated());
  EXPECT_TRUE(A->GetShowing());
  // A hidden child gets its window only when someone needs it; asking never makes one.
  EXPECT_FALSE(Hidden->HandleAllocated());
  EXPECT_FALSE(Hidden->GetShowing());
  EXPECT_EQ(::GetParent(A->GetHandle()), H.Root->GetHandle());
  EXPECT_EQ(::GetParent(H.Root->GetHandle()), H.Host.Handle());
  EXPECT_EQ(FindControl(A->GetHandle()), A);
  EXPECT_EQ(FindControl(H.Host.Handle()), nullptr);
  EXPECT_EQ(FindVCLWindow(A->ClientToScreen(Point(5, 5))), A);
  char Name[32];
  GetClassName(A->GetHandle(), Name, sizeof(Name));
  EXPECT_STREQ(Name, "TTestPanel");
  LONG Style = GetWindowLong(A->GetHandle(), GWL_STYLE);
  EXPECT_TRUE(Style & WS_CHILD);
  EXPECT_TRUE(Style & WS_CLIPCHILDREN);
  EXPECT_TRUE(Style & WS_VISIBLE);
  EXPECT_TRUE(GetClassLong(A->GetHandle(), GCL_STYLE) & CS_DBLCLKS);
  Hidden->HandleNeeded();
  EXPECT_TRUE(Hidden->HandleAllocated());
  EXPECT_TRUE(GetWindowLong(Hidden->GetHandle(), GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(IsWindowVisible(Hidden->GetHandle()));
  Hidden->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(Hidden->GetHandle()));
  // Hiding the parent hides the whole branch.
  A->SetVisible(false);
  EXPECT_FALSE(A->GetShowing());
  EXPECT_FALSE(Hidden->GetShowing());
  A->SetVisible(true);
  EXPECT_TRUE(Hidden->GetShowing());
}

TEST_F(ControlLife, RecreationKeepsChildrenBoundsTextAndFocusAndRunsTheHooks) {
  THostedPanel H;
  auto* A = TTestPanel::Create(nullptr);
  A->SetName("A");
  A->SetParent(H.Root);
  auto* B = TTestEdit::Create(nullptr);
  B->SetName("B");
  B->SetParent(A);
  B->SetBounds(7, 8, 50, 16);
  A->SetText("Caption");
  B->SetFocus();
  ASSERT_TRUE(B->Focused());
  HWND OldA = A->GetHandle();
  ControlTrace().clear();
  A->RecreateWnd();
  // Children's windows go first (their hooks run), the new windows come parent first.
  EXPECT_EQ(ControlTrace(), "B:DestroyWnd A:DestroyWnd A:CreateWnd B:CreateWnd");
  EXPECT_NE(A->GetHandle(), OldA);
  EXPECT_FALSE(IsWindow(OldA));
  EXPECT_EQ(B->GetParent(), A);
  EXPECT_EQ(B->GetBoundsRect(), Rect(7, 8, 57, 24));
  RECT R;
  GetWindowRect(B->GetHandle(), &R);
  MapWindowPoints(nullptr, A->GetHandle(), reinterpret_cast<POINT*>(&R), 2);
  EXPECT_EQ(R, Rect(7, 8, 57, 24));
  char Text[32];
  GetWindowText(A->GetHandle(), Text, sizeof(Text));
  EXPECT_STREQ(Text, "Caption");
  EXPECT_EQ(A->GetText(), "Caption");
  // The focus was inside, not on A: A keeps none, B's window is new and unfocused.
  EXPECT_FALSE(A->Focused());
  // Recreating the focused control gives the focus back.
  B->SetFocus();
  B->RecreateWnd();
  EXPECT_TRUE(B->Focused());
}

TEST_F(ControlLife, TextFollowsTheWindowBothWays) {
  THostedPanel H;
  H.Root->SetText("One");
  char Buffer[16];
  GetWindowText(H.Root->GetHandle(), Buffer, sizeof(Buffer));
  EXPECT_STREQ(Buffer, "One");
  SetWindowText(H.Root->GetHandle(), "Two");
  EXPECT_EQ(H.Root->GetText(), "Two");
  EXPECT_EQ(H.Root->GetCaption(), "Two");
  // A graphic control answers the text messages itself.
  auto* S = TTestShape::Create(nullptr);
  S->SetCaption("Shape");
  EXPECT_EQ(S->Perform(WM_GETTEXTLENGTH), 5);
  S->Perform(WM_GETTEXT, sizeof(Buffer), reinterpret_cast<LPARAM>(Buffer));
  EXPECT_STREQ(Buffer, "Shape");
  S->Free();
}

TEST_F(ControlLife, ControlsListGraphicFirstThenWindowedEachBackToFront) {
  THostedPanel H;
  auto* W1 = TTestPanel::Create(nullptr);
  auto* G1 = TTestShape::Create(nullptr);
  auto* W2 = TTestPanel::Create(nullptr);
  auto* G2 = TTestShape::Create(nullptr);
  for (TControl* C : std::initializer_list<TControl*>{W1, G1, W2, G2}) C->SetParent(H.Root);
  auto Order = [&] {
    std::vector<TControl*> V;
    for (Integer I = 0; I < H.Root->GetControlCount(); ++I) V.push_back(H.Root->GetControls(I));
    return V;
  };
  EXPECT_EQ(Order(), (std::vector<TControl*>{G1, G2, W1, W2}));
  W1->BringToFront();
  G2->SendToBack();
  EXPECT_EQ(Order(), (std::vector<TControl*>{G2, G1, W2, W1}));
  // The window z-order follows: the front-most window is the first child window.
  EXPECT_EQ(GetWindow(H.Root->GetHandle(), GW_CHILD), W1->GetHandle());
  EXPECT_EQ(GetWindow(W1->GetHandle(), GW_HWNDNEXT), W2->GetHandle());
  W1->SendToBack();
  EXPECT_EQ(GetWindow(H.Root->GetHandle(), GW_CHILD), W2->GetHandle());
  EXPECT_THROW(H.Root->GetControls(4), EListError);
  EXPECT_TRUE(H.Root->ContainsControl(G1));
  EXPECT_FALSE(W1->ContainsControl(G1));
  // A parent cannot go inside its own child.
  W1->SetParent(W2);
  EXPECT_THROW(W2->SetParent(W1), EInvalidOperation);
  EXPECT_THROW(W2->SetParent(W2), EInvalidOperation);
  EXPECT_EQ(W2->GetParent(), H.Root);
}

TEST_F(ControlLife, ChildrenDieWithTheParentAndAChildFreedAloneLeaves) {
  THostedPanel H;
  auto* Owner = TComponent::Create(nullptr);
  auto* A = TTestPanel::Create(Owner);
  A->SetParent(H.Root);
  auto* B = TTestPanel::Create(Owner);
  B->SetParent(A);
  auto* C = TTestShape::Create(Owner);
  C->SetParent(B);
  auto* D = TTestShape::Create(Owner);
  D->SetParent(A);
  EXPECT_EQ(Owner->GetComponentCount(), 4);
  D->Free();
  EXPECT_EQ(A->GetControlCount(), 1);
  A->Free();
  // B and C went with A, each leaving its owner as it went.
  EXPECT_EQ(Owner->GetComponentCount(), 0);
  EXPECT_EQ(H.Root->GetControlCount(), 0);
  Owner->Free();
}

TEST_F(ControlLife, ParentWindowMakesAChildOfAForeignWindowInItsClientCoordinates) {
  THostWindow Host(Rect(200, 150, 600, 450));
  auto* P = TWinControl::CreateParented<TTestPanel>(Host.Handle());
  P->SetBounds(10, 20, 50, 40);
  ASSERT_TRUE(P->HandleAllocated());
  EXPECT_EQ(::GetParent(P->GetHandle()), Host.Handle());
  EXPECT_TRUE(GetWindowLong(P->GetHandle(), GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(P->GetClientOrigin(), Point(210, 170));
  EXPECT_EQ(P->ClientToScreen(Point(1, 2)), Point(211, 172));
  EXPECT_EQ(P->ScreenToClient(Point(211, 172)), Point(1, 2));
  // Moved from outside, the control follows its window.
  SetWindowPos(P->GetHandle(), nullptr, 30, 40, 60, 50, SWP_NOZORDER);
  EXPECT_EQ(P->GetBoundsRect(), Rect(30, 40, 90, 90));
  // Another foreign window: the window moves along, it is not made again.
  THostWindow Other;
  HWND Old = P->GetHandle();
  P->SetParentWindow(Other.Handle());
  EXPECT_EQ(P->GetHandle(), Old);
  EXPECT_EQ(::GetParent(Old), Other.Handle());
  // No parent window: no window until one is needed.
  P->SetParentWindow(nullptr);
  EXPECT_FALSE(P->HandleAllocated());
  P->Free();
}

TEST_F(ControlLife, AParentWindowOwnedByAControlLaysOutItsForeignChildren) {
  THostedPanel H;
  auto* Inner = TTestPanel::Create(nullptr);
  Inner->SetAlign(alClient);
  Inner->SetParentWindow(H.Root->GetHandle());
  EXPECT_EQ(Inner->GetBoundsRect(), Rect(0, 0, 300, 200));
  EXPECT_EQ(H.Root->GetControlCount(), 0);
  H.Root->SetBounds(0, 0, 240, 120);
  EXPECT_EQ(Inner->GetBoundsRect(), Rect(0, 0, 240, 120));
  // Its window goes with the owner's window, through its own hooks.
  Inner->SetName("Inner");
  ControlTrace().clear();
  H.Root->RecreateWnd();
  EXPECT_EQ(ControlTrace().find("Inner:DestroyWnd"), 0u) << ControlTrace();
  EXPECT_FALSE(Inner->HandleAllocated());
  Inner->Free();
}

TEST_F(ControlLife, ChangeNoticesReachChildrenThatFollowTheParent) {
  auto* P = TTestPanel::Create(nullptr);
  auto* Follow = TTestShape::Create(nullptr);
  auto* Own = TTestShape::Create(nullptr);
  Own->SetColor(clRed);
  Own->GetFont()->SetName("Courier New");
  Follow->SetParent(P);
  Own->SetParent(P);
  P->SetColor(clLime);
  P->GetFont()->SetHeight(-20);
  P->SetShowHint(true);
  P->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(Follow->GetColor(), clLime);
  EXPECT_TRUE(Follow->GetParentColor());
  EXPECT_EQ(Follow->GetFont()->GetHeight(), -20);
  EXPECT_TRUE(Follow->GetParentFont());
  EXPECT_TRUE(Follow->GetShowHint());
  EXPECT_EQ(Follow->GetBiDiMode(), bdRightToLeft);
  EXPECT_EQ(Own->GetColor(), clRed);
  EXPECT_FALSE(Own->GetParentColor());
  EXPECT_EQ(Own->GetFont()->GetName(), "Courier New");
  // Following again takes the parent's value at once.
  Own->SetParentColor(true);
  EXPECT_EQ(Own->GetColor(), clLime);
  P->Free();
}

TEST_F(ControlLife, PublishedPropertiesStreamWithTheirDefaults) {
  auto* P = TTestPanel::Create(nullptr);
  P->SetName("Panel1");
  P->SetBounds(1, 2, 30, 40);
  P->SetColor(clRed);
  P->SetAnchors({akLeft, akTop, akRight});
  P->GetConstraints()->SetMaxWidth(200);
  auto* S = TTestShape::Create(P);
  S->SetName("Shape1");
  S->SetParent(P);
  S->SetAlign(alTop);
  // Two windowed children whose tab order is the reverse of their creation order.
  auto* E1 = TTestEdit::Create(P);
  E1->SetName("Edit1");
  E1->SetParent(P);
  auto* E2 = TTestEdit::Create(P);
  E2->SetName("Edit2");
  E2->SetParent(P);
  E2->SetTabOrder(0);
  TMemoryStream* Bin = TMemoryStream::Create();
  TWriter* W = TWriter::Create(Bin, 1024);
  W->WriteRootComponent(P);
  W->Free();
  Bin->SetPosition(0);
  TMemoryStream* Text = TMemoryStream::Create();
  ObjectBinaryToText(Bin, Text);
  String Out(static_cast<const char*>(Text->GetMemory()), static_cast<size_t>(Text->GetSize()));
  EXPECT_NE(Out.find("Left = 1"), String::npos) << Out;
  EXPECT_NE(Out.find("Width = 30"), String::npos);
  EXPECT_NE(Out.find("Color = clRed"), String::npos);
  EXPECT_NE(Out.find("Anchors = [akLeft, akTop, akRight]"), String::npos);
  EXPECT_NE(Out.find("Constraints.MaxWidth = 200"), String::npos);
  EXPECT_NE(Out.find("Align = alTop"), String::npos);
  // Defaults stay out: Visible, Enabled, Cursor, the shape's parent colour.
  EXPECT_EQ(Out.find("Visible"), String::npos);
  EXPECT_EQ(Out.find("Enabled"), String::npos);
  EXPECT_EQ(Out.find("Cursor"), String::npos);
  EXPECT_EQ(GetPropInfo(P, "Cursor")->PropType, TypeInfo(TCursor));
  EXPECT_EQ(GetPropInfo(P, "Color")->PropType, TypeInfo(TColor));
  EXPECT_EQ(GetPropInfo(P, "TabOrder")->PropType, TypeInfo(TTabOrder));
  // Read back: the children come back with their parent.
  Bin->SetPosition(0);
  TReader* R = TReader::Create(Bin, 1024);
  auto* Copy = static_cast<TTestPanel*>(R->ReadRootComponent(nullptr));
  R->Free();
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->GetBoundsRect(), Rect(1, 2, 31, 42));
  EXPECT_EQ(Copy->GetColor(), clRed);
  ASSERT_EQ(Copy->GetControlCount(), 3);
  EXPECT_EQ(Copy->GetControls(0)->GetAlign(), alTop);
  EXPECT_EQ(Copy->GetControls(0)->GetWidth(), 30);
  // The stored tab order comes back, whatever order the children were read in.
  auto* C2 = static_cast<TWinControl*>(Copy->FindComponent("Edit2"));
  ASSERT_NE(C2, nullptr);
  EXPECT_EQ(C2->GetTabOrder(), 0);
  EXPECT_EQ(static_cast<TWinControl*>(Copy->FindComponent("Edit1"))->GetTabOrder(), 1);
  Copy->Free();
  Bin->Free();
  Text->Free();
  P->Free();
}

TEST_F(ControlLife, InsertAndRemoveTellTheParentAroundTheChange) {
  auto* P = TTestPanel::Create(nullptr);
  P->SetName("P");
  auto* C = TTestShape::Create(nullptr);
  // The list notice comes before the child joins and after it left; the change notice while it
  // is in the list.
  Trace({CM_CONTROLCHANGE, CM_CONTROLLISTCHANGE});
  C->SetParent(P);
  C->SetParent(nullptr);
  EXPECT_EQ(ControlTrace(), "P:ListChange P:Change P:Change P:ListChange");
  C->Free();
  P->Free();
}

TEST_F(ControlLife, WindowProcCanBeSwappedToWatchAndFilterMessages) {
  auto* C = TTestShape::Create(nullptr);
  struct TFilter {
    TWndMethod Old;
    Integer Eaten = 0;
    void Proc(TMessage& M) {
      if (M.Msg == CM_HITTEST) {
        ++Eaten;
        M.Result = 0;
        return;
      }
      Old(M);
    }
  } F;
  F.Old = C->GetWindowProc();
  C->SetWindowProc(MakeEvent<&TFilter::Proc>(&F));
  EXPECT_EQ(C->Perform(CM_HITTEST), 0);
  EXPECT_EQ(F.Eaten, 1);
  C->SetCaption("through");
  EXPECT_EQ(C->GetCaption(), "through");
  C->SetWindowProc(F.Old);
  EXPECT_EQ(C->Perform(CM_HITTEST), HTCLIENT);
  C->Free();
}

// A container that reveals children as a page control does: it records the request.
class TRevealPanel : public TTestPanel {
 public:
  using TTestPanel::TTestPanel;
  void ShowControl(TControl* AControl) override {
    ControlTraceAdd(GetName() + ".Show(" + AControl->GetName() + ")");
    TTestPanel::ShowControl(AControl);
  }
};

TEST_F(ControlLife, ShowAsksEveryParentToRevealAndKeepsVisibleAtDesignTime) {
  auto* Outer = NewObject<TRevealPanel>(nullptr);
  Outer->SetName("Outer");
  auto* Page = NewObject<TRevealPanel>(nullptr);
  Page->SetName("Page");
  Page->SetParent(Outer);
  auto* C = TTestShape::Create(nullptr);
  C->SetName("C");
  C->SetParent(Page);
  C->SetVisible(false);
  C->Show();
  EXPECT_EQ(ControlTrace(), "Page.Show(C) Outer.Show(Page)");
  EXPECT_TRUE(C->GetVisible());
  C->SetVisible(false);
  C->SetDesigning(true);
  C->Show();
  EXPECT_FALSE(C->GetVisible());
  Outer->Free();
}

TEST_F(ControlLife, FreeingRunsTheDestroyWndHooksChildrenFirstWhileEverythingExists) {
  THostedPanel H;
  auto* A = TTestPanel::Create(nullptr);
  A->SetName("A");
  A->SetParent(H.Root);
  auto* B = TTestPanel::Create(nullptr);
  B->SetName("B");
  B->SetParent(A);
  ASSERT_TRUE(B->HandleAllocated());
  ControlTrace().clear();
  A->Free();
  EXPECT_EQ(ControlTrace(), "B:DestroyWnd A:DestroyWnd");
}

// Stands in for the menus unit: a "popup menu" is a plain component here.
struct TFakeMenus {
  TPopupMenuHooks Saved = PopupMenuHooks;
  static inline String Log;
  TFakeMenus() {
    Log.clear();
    PopupMenuHooks.AsComponent = [](TPopupMenu* M) { return reinterpret_cast<TComponent*>(M); };
    PopupMenuHooks.Popup = [](TPopupMenu* M, TControl* C, TPoint P) {
      Log += reinterpret_cast<TComponent*>(M)->GetName() + ".Popup(" + C->GetName() + "," +
             std::to_string(P.x) + "," + std::to_string(P.y) + ") ";
      return true;
    };
    PopupMenuHooks.IsShortCut = [](TPopupMenu* M, TWMKey& K) {
      Log += reinterpret_cast<TComponent*>(M)->GetName() + ".ShortCut(" +
             std::to_string(K.CharCode()) + ") ";
      return K.CharCode() == VK_F5;
    };
  }
  ~TFakeMenus() { PopupMenuHooks = Saved; }
  static TPopupMenu* Menu(TComponent* C) { return reinterpret_cast<TPopupMenu*>(C); }
};

TEST_F(ControlLife, APopupMenuPopsUpThroughTheMenusHookAndIsForgottenWhenFreed) {
  TFakeMenus Menus;
  THostedPanel H;
  auto* M = TComponent::Create(nullptr);
  M->SetName("Menu");
  auto* E = TTestEdit::Create(nullptr);
  E->SetName("E");
  E->SetParent(H.Root);
  H.Root->SetPopupMenu(TFakeMenus::Menu(M));
  // A child without a menu offers its parent's.
  ControlClick(E, Point(3, 4), wmbRight);
  TPoint At = E->ClientToScreen(Point(3, 4));
  EXPECT_EQ(TFakeMenus::Log,
            "Menu.Popup(Root," + std::to_string(At.x) + "," + std::to_string(At.y) + ") ");
  // The popup menus of the focused control and its parents answer shortcuts first.
  TFakeMenus::Log.clear();
  Trace({WM_KEYDOWN});
  E->SetFocus();
  ControlKey(VK_F5);
  ControlKey('X');
  EXPECT_EQ(TFakeMenus::Log, "Menu.ShortCut(116) Menu.ShortCut(88) ");
  EXPECT_EQ(ControlTrace(), "E:KeyDown(X)");
  // The menu goes: the control forgets it.
  M->Free();
  EXPECT_EQ(H.Root->GetPopupMenu(), nullptr);
  E->Free();
}

}  // namespace
