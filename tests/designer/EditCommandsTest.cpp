// The designer's edit commands on a designed form: alignment and its arithmetic (a table),
// align to grid, z-order with markers, select all, deletion with its lock messages, and the locks.

#include "EditTestSupport.h"

namespace {

class EditCommandsTest : public EditFixture {
 public:
  void SetUp() override {
    EditFixture::SetUp();
    B1 = AddButton("Button1", nullptr, 10, 10);
    B2 = AddButton("Button2", nullptr, 50, 60);
    B3 = AddButton("Button3", nullptr, 200, 110);
  }
  TButton* B1 = nullptr;
  TButton* B2 = nullptr;
  TButton* B3 = nullptr;
};

struct TAlignRow {
  const char* Name;
  TKVXDesignerAlignType Horz;
  TKVXDesignerAlignType Vert;
  // Left (or Top, for a vertical row), width (height) of the three buttons before, in selection
  // order; the last one selected is the current one.
  Integer Pos[3];
  Integer Ext[3];
  Integer Expected[3];
  Integer Changes;
};

const TAlignRow AlignRows[] = {
    {"LeftMostWins", atLeftTop, atNoChanges, {50, 10, 200}, {75, 75, 75}, {10, 10, 10}, 1},
    {"TopMostWins", atNoChanges, atLeftTop, {50, 10, 200}, {25, 25, 25}, {10, 10, 10}, 1},
    {"RightEdges", atRightBottom, atNoChanges, {10, 50, 200}, {75, 50, 100}, {225, 250, 200}, 1},
    {"BottomEdges", atNoChanges, atRightBottom, {10, 50, 100}, {25, 40, 10}, {85, 70, 100}, 1},
    {"SpacedEqually", atSpaceEqually, atNoChanges, {10, 50, 200}, {75, 75, 75}, {10, 105, 200}, 1},
    // From the largest position: 13 + round(-1.5) = 13 - 2.
    {"SpacedFromTheLargest",
     atSpaceEqually,
     atNoChanges,
     {10, 11, 13},
     {75, 75, 75},
     {10, 11, 13},
     0},
    // 9 + round(-4.5) = 9 - 4; 11 + round(-5.5) = 11 - 6: ties go to the even neighbour.
    {"TieToEvenDown", atSpaceEqually, atNoChanges, {0, 2, 9}, {75, 75, 75}, {0, 5, 9}, 1},
    {"TieToEvenUp", atSpaceEqually, atNoChanges, {0, 2, 11}, {75, 75, 75}, {0, 5, 11}, 1},
    // The order of selection does not matter: positions are sorted first.
    {"SpacedUnsorted", atSpaceEqually, atNoChanges, {200, 10, 50}, {75, 75, 75}, {200, 10, 105}, 1},
    {"SpacedVertically",
     atNoChanges,
     atSpaceEqually,
     {10, 50, 200},
     {25, 25, 25},
     {10, 105, 200},
     1},
    // The earliest selected is the reference: 10 + 75 div 2 = 47.
    {"Centred", atCenter, atNoChanges, {10, 50, 200}, {75, 50, 100}, {10, 22, -3}, 1},
    {"CentredOdd", atCenter, atNoChanges, {10, 50, 200}, {75, 51, 101}, {10, 22, -3}, 1},
    // The root's outer width 400 and height 300.
    {"CentredInWindow",
     atCenterInWindow,
     atNoChanges,
     {10, 50, 200},
     {75, 50, 100},
     {163, 175, 150},
     1},
    {"CentredInWindowVertically",
     atNoChanges,
     atCenterInWindow,
     {10, 50, 200},
     {25, 24, 31},
     {138, 138, 135},
     1},
    {"NothingChanges", atNoChanges, atNoChanges, {10, 50, 200}, {75, 75, 75}, {10, 50, 200}, 0},
    {"AlreadyAligned", atLeftTop, atNoChanges, {10, 10, 10}, {75, 75, 75}, {10, 10, 10}, 0},
};

class AlignTableTest : public EditCommandsTest, public ::testing::WithParamInterface<TAlignRow> {};

TEST_P(AlignTableTest, PlacesTheSelectedControls) {
  const TAlignRow& R = GetParam();
  const bool Horz = R.Horz != atNoChanges || R.Vert == atNoChanges;
  TButton* Bs[] = {B1, B2, B3};
  for (int I = 0; I < 3; ++I) {
    if (Horz)
      Bs[I]->SetBounds(R.Pos[I], 10 + 60 * I, R.Ext[I], 25);
    else
      Bs[I]->SetBounds(10 + 100 * I, R.Pos[I], 75, R.Ext[I]);
  }
  Activate();
  SelectByMouse({B1, B2, B3});
  ASSERT_EQ(Selected(), (std::vector<TControl*>{B1, B2, B3}));
  Designer->AlignSelected(R.Horz, R.Vert);
  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Horz ? Bs[I]->GetLeft() : Bs[I]->GetTop(), R.Expected[I]);
    // The other axis and the sizes stay.
    EXPECT_EQ(Horz ? Bs[I]->GetTop() : Bs[I]->GetLeft(), Horz ? 10 + 60 * I : 10 + 100 * I);
    EXPECT_EQ(Horz ? Bs[I]->GetWidth() : Bs[I]->GetHeight(), R.Ext[I]);
  }
  EXPECT_EQ(Changes, R.Changes);
  // The handles follow: the current control's top-left handle sits on its corner.
  TMouseHandleBase* H = Sel()->Item(2)->GetHandle(ppTopLeft);
  EXPECT_EQ(H->GetLeft(), HandlePlace(B3->GetBoundsRect(), imMultiSelect, ppTopLeft).x);
}

INSTANTIATE_TEST_SUITE_P(Rows, AlignTableTest, ::testing::ValuesIn(AlignRows),
                         [](const auto& AInfo) { return String(AInfo.param.Name); });

TEST_F(EditCommandsTest, BothAxesAlignInOneCommand) {
  Activate();
  SelectByMouse({B1, B2, B3});
  Designer->AlignSelected(atLeftTop, atRightBottom);
  for (TButton* B : {B1, B2, B3}) {
    EXPECT_EQ(B->GetLeft(), 10);
    EXPECT_EQ(B->GetTop(), 110);
  }
  // One notice per axis that changed something.
  EXPECT_EQ(Changes, 2);
}

TEST_F(EditCommandsTest, TooFewControlsChangeNothing) {
  Activate();
  SelectByMouse({B1, B2});
  Designer->AlignSelected(atSpaceEqually, atSpaceEqually);
  EXPECT_EQ(B2->GetLeft(), 50);
  ClickRoot();
  ClickOn(B2);
  Designer->AlignSelected(atLeftTop, atCenter);
  EXPECT_EQ(B2->GetLeft(), 50);
  EXPECT_EQ(B2->GetTop(), 60);
  // The root as the current control aligns nothing.
  ClickRoot();
  Designer->AlignSelected(atCenterInWindow, atCenterInWindow);
  EXPECT_EQ(Root->GetLeft(), 0);
  EXPECT_EQ(Changes, 0);
}

TEST_F(EditCommandsTest, OnlySiblingsOfTheCurrentControlAreAligned) {
  TPanel* P = AddPanel("Panel1", nullptr, 100, 150, 250, 120);
  TButton* Inner = AddButton("Button4", P, 30, 40);
  Activate();
  SelectByMouse({B3, Inner});
  ASSERT_EQ(Selected().size(), 2u);
  Designer->AlignSelected(atLeftTop, atNoChanges);
  // Button3 is dropped; one control left is too few to align.
  EXPECT_EQ(Selected(), std::vector<TControl*>{Inner});
  EXPECT_EQ(Inner->GetLeft(), 30);
  EXPECT_EQ(B3->GetLeft(), 200);
  EXPECT_EQ(Changes, 0);
}

TEST_F(EditCommandsTest, CentreInWindowUsesTheContainersOuterSize) {
  TPanel* P = AddPanel("Panel1", nullptr, 0, 150, 400, 120);
  P->SetBorderWidth(5);
  TButton* Inner = AddButton("Button4", P, 30, 40);
  Activate();
  ClickOn(Inner);
  Designer->AlignSelected(atCenterInWindow, atCenterInWindow);
  EXPECT_EQ(Inner->GetLeft(), 163);
  EXPECT_EQ(Inner->GetTop(), 48);
}

TEST_F(EditCommandsTest, AlignToGridRoundsHalvesToEven) {
  struct TRow {
    Integer Left, Top, NewLeft, NewTop;
  };
  // Step 8: 12 / 8 = 1.5 goes to 2, 4 / 8 = 0.5 to 0, 20 / 8 = 2.5 to 2, 36 / 8 = 4.5 to 4,
  // 52 / 8 = 6.5 to 6, 140 / 8 = 17.5 to 18.
  const TRow Rows[] = {{12, 4, 16, 0}, {4, 52, 0, 48}, {20, 100, 16, 96}, {36, 140, 32, 144}};
  TButton* Bs[] = {B1, B2, B3, AddButton("Button4", nullptr, 0, 0)};
  for (int I = 0; I < 4; ++I) Bs[I]->SetBounds(Rows[I].Left, Rows[I].Top, 75, 25);
  Activate();
  SelectByMouse({B1, B2, B3, Bs[3]});
  Designer->AlignSelectedToGrid();
  for (int I = 0; I < 4; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Bs[I]->GetLeft(), Rows[I].NewLeft);
    EXPECT_EQ(Bs[I]->GetTop(), Rows[I].NewTop);
    EXPECT_EQ(Bs[I]->GetWidth(), 75);
  }
  EXPECT_EQ(Changes, 4);
  // Another step per axis.
  Designer->GetGrid()->SetXStep(5);
  Designer->GetGrid()->SetYStep(10);
  B1->SetBounds(12, 15, 75, 25);
  ClickRoot();
  ClickOn(B1);
  Designer->AlignSelectedToGrid();
  EXPECT_EQ(B1->GetLeft(), 10);
  EXPECT_EQ(B1->GetTop(), 20);
  // The root is never moved.
  ClickRoot();
  Designer->AlignSelectedToGrid();
  EXPECT_EQ(Root->GetLeft(), 0);
}

TEST_F(EditCommandsTest, ZOrderMovesControlsAndKeepsMarkersOnTop) {
  TTimer* T = TTimer::Create(Root);
  T->SetName("Timer1");
  // The marker's place (300, 200): low word Left, high word Top.
  T->SetDesignInfo(200 << 16 | 300);
  Designer->SetShowNonvisualComponents(true);
  Activate();
  TNonvisualControl* M = Eng()->FindMarker(T);
  ASSERT_NE(M, nullptr);
  // The buttons and the marker in window z-order, the topmost first.
  const auto Order = [&]() {
    String L;
    for (HWND W = GetWindow(Root->GetHandle(), GW_CHILD); W; W = GetWindow(W, GW_HWNDNEXT))
      for (TWinControl* C : {static_cast<TWinControl*>(B1), static_cast<TWinControl*>(B2),
                             static_cast<TWinControl*>(B3), static_cast<TWinControl*>(M)})
        if (C->GetHandle() == W) L += (C == M ? String("M") : C->GetName().substr(6)) + " ";
    return L;
  };
  EXPECT_EQ(Order(), "M 3 2 1 ");
  SelectByMouse({B1, M});
  ASSERT_EQ(Selected(), (std::vector<TControl*>{B1, M}));
  Designer->BringSelectedToFront();
  EXPECT_EQ(Order(), "M 1 3 2 ");
  EXPECT_EQ(Changes, 1);
  ClickRoot();
  SelectByMouse({B3, M});
  Designer->SendSelectedToBack();
  EXPECT_EQ(Order(), "M 1 2 3 ");
  EXPECT_EQ(Changes, 2);
}

TEST_F(EditCommandsTest, SelectAllAddsEveryDesignComponentInOwnerOrder) {
  TPanel* P = AddPanel("Panel1", nullptr, 100, 150, 250, 120);
  TButton* Inner = AddButton("Button4", P, 30, 40);
  TTimer* T = TTimer::Create(Root);
  T->SetName("Timer1");
  Activate();
  // Without markers the timer has no control to select.
  ClickOn(B3);
  Designer->SelectAll();
  EXPECT_EQ(Selected(), (std::vector<TControl*>{B3, B1, B2, P, Inner}));
  Designer->SetShowNonvisualComponents(true);
  Designer->SelectAll();
  EXPECT_EQ(Selected().back(), Eng()->FindMarker(T));
  EXPECT_EQ(Selection->GetCount(), 6);
}

TEST_F(EditCommandsTest, DeletionFreesTheSelectedComponentsWithTheirChildren) {
  TPanel* P = AddPanel("Panel1", nullptr, 100, 150, 250, 120);
  AddButton("Button4", P, 30, 40);
  Activate();
  SelectByMouse({B1, P});
  Designer->DeleteSelectedComponents();
  EXPECT_EQ(OwnedNames(), (std::vector<String>{"Button2", "Button3"}));
  EXPECT_EQ(Selected(), std::vector<TControl*>{});
  EXPECT_EQ(All->GetCount(), 3);
  EXPECT_EQ(Changes, 1);
  // The root alone, or nothing, is not deleted.
  ClickRoot();
  Designer->DeleteSelectedComponents();
  EXPECT_EQ(OwnedNames().size(), 2u);
  EXPECT_EQ(Changes, 1);
}

TEST_F(EditCommandsTest, LockedComponentsAreNotDeleted) {
  TPanel* P = AddPanel("Panel1", nullptr, 100, 150, 250, 120);
  TButton* Inner = AddButton("Button4", P, 30, 40);
  Activate();
  // A locked child of a selected panel refuses the deletion naming the panel.
  Designer->LockComponent(Inner, {lmNoDelete});
  SelectByMouse({B1, P});
  EXPECT_EQ(MessageOf<EKVXDesigner>([&] { Designer->DeleteSelectedComponents(); }),
            "Component 'Panel1' or one of its childrens can not\r\nbe deleted because they are "
            "locked");
  EXPECT_EQ(Selected(), (std::vector<TControl*>{B1, P}));
  Designer->LockComponent(B1, {lmNoDelete, lmNoMove});
  EXPECT_EQ(MessageOf<EKVXDesigner>([&] { Designer->DeleteSelectedComponents(); }),
            "Some components are locked. Can not delete components");
  EXPECT_EQ(OwnedNames().size(), 5u);
  EXPECT_EQ(Changes, 0);
  // Other lock items do not keep a component.
  Designer->ClearAllLocks();
  Designer->LockComponent(B1, {lmNoMove, lmNoCopy, lmNoResize, lmNoInsertIn});
  Designer->DeleteSelectedComponents();
  EXPECT_EQ(OwnedNames(), (std::vector<String>{"Button2", "Button3"}));
}

TEST_F(EditCommandsTest, LocksLiveOnTheDesignControls) {
  TTimer* T = TTimer::Create(Root);
  T->SetName("Timer1");
  TKVXDesignerLockMode M;
  // Inactive: the queries answer [] and the commands refuse.
  EXPECT_TRUE(Designer->GetLockMode(B1).Empty());
  EXPECT_FALSE(Designer->TryGetLockMode(B1, M));
  EXPECT_EQ(MessageOf<EKVXDesigner>([&] { Designer->LockComponent(B1, {lmNoMove}); }),
            "Designer must be active");
  Activate();
  B1->SetDesignInfo(0x12340000);
  Designer->LockComponent(B1, {lmNoMove, lmCustom8});
  EXPECT_EQ(Designer->GetLockMode(B1), (TKVXDesignerLockMode{lmNoMove, lmCustom8}));
  // The low word holds the set; the high word is left as it was.
  EXPECT_EQ(static_cast<uint32_t>(B1->GetDesignInfo()), 0x12340000u | 1u | (1u << lmCustom8));
  // The root takes no lock.
  Designer->LockComponent(Root, {lmNoDelete});
  EXPECT_TRUE(Designer->GetLockMode(Root).Empty());
  // A non-visual component has a lock only on its marker.
  EXPECT_FALSE(Designer->TryGetLockMode(T, M));
  EXPECT_EQ(MessageOf<EKVXDesigner>([&] { Designer->GetLockMode(T); }),
            "Component 'Timer1' has no visual representation");
  EXPECT_EQ(MessageOf<EKVXDesigner>([&] { Designer->LockComponent(T, {lmNoMove}); }),
            "Component 'Timer1' has no visual representation");
  Designer->SetShowNonvisualComponents(true);
  Designer->LockComponent(T, {lmNoCopy});
  EXPECT_TRUE(Designer->TryGetLockMode(T, M));
  EXPECT_EQ(M, TKVXDesignerLockMode{lmNoCopy});
  // The component's own design information keeps its marker's place only.
  EXPECT_EQ(Eng()->FindMarker(T)->GetDesignInfo() & 0xFFFF, 1 << lmNoCopy);
  // All, selected, cleared.
  Designer->LockAll({lmNoResize});
  for (TComponent* C : {static_cast<TComponent*>(B1), static_cast<TComponent*>(B2),
                        static_cast<TComponent*>(B3), static_cast<TComponent*>(T)})
    EXPECT_EQ(Designer->GetLockMode(C), TKVXDesignerLockMode{lmNoResize});
  SelectByMouse({B2, B3});
  Designer->LockSelected({lmCustom1});
  EXPECT_EQ(Designer->GetLockMode(B1), TKVXDesignerLockMode{lmNoResize});
  EXPECT_EQ(Designer->GetLockMode(B3), TKVXDesignerLockMode{lmCustom1});
  Designer->ClearAllLocks();
  for (TComponent* C :
       {static_cast<TComponent*>(B1), static_cast<TComponent*>(B3), static_cast<TComponent*>(T)})
    EXPECT_TRUE(Designer->GetLockMode(C).Empty());
}

TEST_F(EditCommandsTest, LockingRecoloursTheHandles) {
  Activate();
  ClickOn(B1);
  Designer->SetFocus();
  TestPump();
  ASSERT_EQ(Selected(), std::vector<TControl*>{B1});
  TMouseHandleBase* H = Sel()->Item(0)->GetHandle(ppBottomRight);
  ASSERT_NE(H, nullptr);
  ASSERT_EQ(H->GetState(), mhcActive);
  Designer->LockComponent(B1, {lmNoMove});
  EXPECT_EQ(H->GetState(), mhcLocked);
  EXPECT_EQ(H->GetFillColor(), Designer->GetLockedHandleColor());
  Designer->LockComponent(B1, {});
  EXPECT_EQ(H->GetState(), mhcActive);
}

TEST_F(EditCommandsTest, CommandsNeedAnActiveDesigner) {
  const std::function<void()> Commands[] = {
      [&] { Designer->AlignSelected(atLeftTop, atLeftTop); },
      [&] { Designer->AlignSelectedToGrid(); },
      [&] { Designer->BringSelectedToFront(); },
      [&] { Designer->SendSelectedToBack(); },
      [&] { Designer->DeleteSelectedComponents(); },
      [&] { Designer->CopyToClipboard(); },
      [&] { Designer->CutToClipboard(); },
      [&] { Designer->PasteFromClipboard(); },
      [&] { Designer->LockAll({lmNoMove}); },
      [&] { Designer->LockSelected({lmNoMove}); },
      [&] { Designer->ClearAllLocks(); },
  };
  for (const auto& Command : Commands)
    EXPECT_EQ(MessageOf<EKVXDesigner>(Command), "Designer must be active");
  EXPECT_FALSE(Designer->CanCopyToClipboard());
  EXPECT_FALSE(Designer->CanCutToClipboard());
  EXPECT_FALSE(Designer->CanPasteFromClipboard());
}

}  // namespace
