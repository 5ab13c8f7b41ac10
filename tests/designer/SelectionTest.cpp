// The selection set and its grab handles: the handle windows' places (straddling for one control,
// inside the corners for several), their colours by focus and lock, the root's handles and
// resizing the root by them, the set's mirror in the designer's Selection list, the handle
// windows kept for reuse, and revealing a selected control on a hidden tab sheet.

#include "DesignerTestSupport.h"

#include "designer/KVXDsgDesigner_p.h"
#include "stdctrls/PageControl.h"

namespace {

class SelectionTest : public DesignerFixture {
 public:
  void SetUp() override {
    DesignerFixture::SetUp();
    MakeFormRoot();
    Box2 = AddControl<TRecBox>("Box2", nullptr, 150, 100, 61, 31);
    ShowHost();
    Designer->SetActive(true);
    TestPump();
  }
  TEngine* Eng() const { return Designer->GetEngine(); }
  TSelCtrls* Sel() const { return Eng()->GetSelCtrls(); }
  TMouseHandleBase* HandleOf(TControl* AControl, TMouseHandlePos APos) const {
    Integer I = Sel()->IndexOf(AControl);
    return I < 0 ? nullptr : Sel()->Item(I)->GetHandle(APos);
  }
  // The handle's window rectangle in its parent window's client coordinates.
  static RECT PlaceOf(TMouseHandleBase* AHandle) {
    RECT R{};
    GetWindowRect(AHandle->GetHandle(), &R);
    POINT P{R.left, R.top};
    ScreenToClient(GetParent(AHandle->GetHandle()), &P);
    return RECT{P.x, P.y, P.x + R.right - R.left, P.y + R.bottom - R.top};
  }
  static bool Shown(TMouseHandleBase* AHandle) {
    return AHandle && AHandle->HandleAllocated() && IsWindowVisible(AHandle->GetHandle());
  }
  void Focus() {
    Eng()->FocusDesignForm();
    TestPump();
  }
  TRecBox* Box2 = nullptr;
};

struct THandleRow {
  TMouseHandlePos Pos;
  // Box2 is at (150, 100) with 61 x 31: the middles truncate (61 div 2 = 30, 31 div 2 = 15).
  POINT Single;
  POINT Multi;  // (-1, -1): hidden
};

const THandleRow HandleRows[] = {
    {ppTopLeft, {147, 97}, {150, 100}},      {ppTop, {177, 97}, {-1, -1}},
    {ppTopRight, {208, 97}, {205, 100}},     {ppRight, {208, 112}, {-1, -1}},
    {ppBottomRight, {208, 128}, {205, 125}}, {ppBottom, {177, 128}, {-1, -1}},
    {ppBottomLeft, {147, 128}, {150, 125}},  {ppLeft, {147, 112}, {-1, -1}},
};

TEST_F(SelectionTest, OneControlHasEightStraddlingHandlesSeveralHaveInnerCorners) {
  Selection->SetOne(Box2);
  TestPump();
  ASSERT_EQ(Sel()->Count(), 1);
  for (const THandleRow& Row : HandleRows) {
    SCOPED_TRACE(Row.Pos);
    TMouseHandleBase* H = HandleOf(Box2, Row.Pos);
    ASSERT_TRUE(Shown(H));
    EXPECT_EQ(GetParent(H->GetHandle()), Root->GetHandle());
    RECT R = PlaceOf(H);
    EXPECT_EQ(R.left, Row.Single.x);
    EXPECT_EQ(R.top, Row.Single.y);
    EXPECT_EQ(R.right - R.left, 6);
    EXPECT_EQ(R.bottom - R.top, 6);
  }

  TList* Both = TList::Create();
  Both->Add(static_cast<TComponent*>(Box));
  Both->Add(static_cast<TComponent*>(Box2));
  Selection->SetItems(Both);
  Both->Free();
  TestPump();
  ASSERT_EQ(Sel()->Count(), 2);
  for (const THandleRow& Row : HandleRows) {
    SCOPED_TRACE(Row.Pos);
    TMouseHandleBase* H = HandleOf(Box2, Row.Pos);
    if (Row.Multi.x < 0) {
      EXPECT_FALSE(Shown(H));
      continue;
    }
    ASSERT_TRUE(Shown(H));
    RECT R = PlaceOf(H);
    EXPECT_EQ(R.left, Row.Multi.x);
    EXPECT_EQ(R.top, Row.Multi.y);
  }
  // Back to one: the handles go back outside.
  Selection->SetOne(Box);
  TestPump();
  EXPECT_EQ(HandleOf(Box2, ppTopLeft), nullptr);
  EXPECT_EQ(PlaceOf(HandleOf(Box, ppTopLeft)).left, 7);
  EXPECT_TRUE(Shown(HandleOf(Box, ppLeft)));
}

TEST_F(SelectionTest, HandleColoursFollowFocusModeAndLocks) {
  struct TRow {
    const char* What;
    bool Two;
    TKVXDesignerLockMode Lock;
    bool Focused;
    TMouseHandleState State;
    TColor Fill;
    TColor Border;
  };
  Designer->SetHandleColor(clNavy);
  Designer->SetHandleBorderColor(clWhite);
  Designer->SetInactiveHandleColor(clSilver);
  Designer->SetInactiveHandleBorderColor(clMaroon);
  Designer->SetMultiSelectHandleColor(clGray);
  Designer->SetMultiSelectHandleBorderColor(clOlive);
  Designer->SetLockedHandleColor(clRed);
  const TRow Rows[] = {
      {"active single", false, {}, true, mhcActive, clNavy, clWhite},
      {"inactive single", false, {}, false, mhcInactive, clSilver, clMaroon},
      {"active multi", true, {}, true, mhcMulti, clGray, clOlive},
      {"inactive multi", true, {}, false, mhcMulti, clGray, clOlive},
      {"no move, focused", false, {lmNoMove}, true, mhcLocked, clRed, clWhite},
      {"no resize, focused", false, {lmNoResize}, true, mhcLocked, clNavy, clRed},
      {"no move, unfocused", false, {lmNoMove}, false, mhcInactive, clSilver, clMaroon},
      {"no move and resize, multi", true, {lmNoMove, lmNoResize}, true, mhcLocked, clRed, clRed},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.What);
    Box->SetDesignInfo(static_cast<LongInt>(Row.Lock.Bits()));
    if (Row.Two) {
      TList* L = TList::Create();
      L->Add(static_cast<TComponent*>(Box2));
      L->Add(static_cast<TComponent*>(Box));
      Selection->SetItems(L);
      L->Free();
    } else {
      Selection->SetOne(Box);
    }
    if (Row.Focused)
      Focus();
    else
      ::SetFocus(Host->GetHandle());
    TestPump();
    ASSERT_EQ(Sel()->GetActive(), Row.Focused);
    Designer->UpdateSelected();
    TestPump();
    TMouseHandleBase* H = HandleOf(Box, ppTopLeft);
    ASSERT_TRUE(Shown(H));
    EXPECT_EQ(H->GetState(), Row.State);
    EXPECT_EQ(H->GetFillColor(), Row.Fill);
    EXPECT_EQ(H->GetBorderColor(), Row.Border);
    // What the screen shows: the border all round, the fill inside.
    TWinPicture Pic = TestScreen().CaptureClient(H->GetHandle());
    EXPECT_EQ(Pic.Pixel(0, 0), static_cast<COLORREF>(ColorToRGB(Row.Border)));
    EXPECT_EQ(Pic.Pixel(5, 3), static_cast<COLORREF>(ColorToRGB(Row.Border)));
    EXPECT_EQ(Pic.Pixel(2, 3), static_cast<COLORREF>(ColorToRGB(Row.Fill)));
  }
  Box->SetDesignInfo(0);
}

TEST_F(SelectionTest, SizingCursorsOnlyWhereTheControlMayBeResized) {
  Selection->SetOne(Box);
  TestPump();
  const std::pair<TMouseHandlePos, TCursor> Cursors[] = {
      {ppTopLeft, crSizeNWSE},    {ppTop, crSizeNS},           {ppTopRight, crSizeNESW},
      {ppRight, crSizeWE},        {ppBottomRight, crSizeNWSE}, {ppBottom, crSizeNS},
      {ppBottomLeft, crSizeNESW}, {ppLeft, crSizeWE},
  };
  for (auto [Pos, Cursor] : Cursors) EXPECT_EQ(HandleOf(Box, Pos)->GetCursor(), Cursor) << Pos;
  Box->SetDesignInfo(static_cast<LongInt>(TKVXDesignerLockMode{lmNoResize}.Bits()));
  Designer->UpdateSelected();
  for (auto [Pos, Cursor] : Cursors) EXPECT_EQ(HandleOf(Box, Pos)->GetCursor(), crDefault) << Pos;
  Box->SetDesignInfo(0);
}

TEST_F(SelectionTest, TheRootsHandlesResizeItInThePanelOnly) {
  Selection->SetOne(Root);
  TestPump();
  // Without the option the root shows no handles.
  for (Integer P = ppTopLeft; P <= ppLeft; ++P)
    EXPECT_FALSE(Shown(HandleOf(Root, static_cast<TMouseHandlePos>(P)))) << P;
  Designer->SetShowRootResizers(true);
  TestPump();
  const bool Expected[] = {true, false, true, true, true, true, true, false};
  for (Integer P = ppTopLeft; P <= ppLeft; ++P) {
    TMouseHandleBase* H = HandleOf(Root, static_cast<TMouseHandlePos>(P));
    EXPECT_EQ(Shown(H), Expected[P]) << P;
    if (Shown(H)) {
      EXPECT_EQ(GetParent(H->GetHandle()), Panel->GetForm()->GetHandle()) << P;
    }
  }
  EXPECT_EQ(HandleOf(Root, ppTopLeft)->GetState(), mhcMulti);
  // 400 x 300 at (0, 0): the bottom-right handle straddles the corner.
  TMouseHandleBase* BR = HandleOf(Root, ppBottomRight);
  EXPECT_EQ(PlaceOf(BR).left, 397);
  EXPECT_EQ(PlaceOf(BR).top, 297);

  // Screen points: the handle moves with the root while the button is down.
  POINT Start = TestToScreen(BR->GetHandle(), POINT{2, 2});
  TestMouseDown(nullptr, Start);
  TestMouseMove(nullptr, POINT{Start.x + 30, Start.y + 20});
  TestMouseUp(nullptr, POINT{Start.x + 30, Start.y + 20});
  EXPECT_EQ(Root->GetWidth(), 430);
  EXPECT_EQ(Root->GetHeight(), 320);
  EXPECT_EQ(PlaceOf(BR).left, 427);

  // The right handle changes only the width; far up-left stops at nothing.
  TMouseHandleBase* R = HandleOf(Root, ppRight);
  Start = TestToScreen(R->GetHandle(), POINT{2, 2});
  TestMouseDown(nullptr, Start);
  TestMouseMove(nullptr, POINT{Start.x - 14, Start.y - 52});
  TestMouseUp(nullptr, POINT{Start.x - 14, Start.y - 52});
  EXPECT_EQ(Root->GetWidth(), 416);
  EXPECT_EQ(Root->GetHeight(), 320);
  BR = HandleOf(Root, ppBottomRight);
  TestMouseDown(BR->GetHandle(), POINT{2, 2});
  TestMouseMove(nullptr, POINT{0, 0});
  TestMouseUp(nullptr, POINT{0, 0});
  EXPECT_EQ(Root->GetWidth(), 0);
  EXPECT_EQ(Root->GetHeight(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SelectionTest, TheSetMirrorsTheSelectionListBothWays) {
  // From the list to the set, the order kept; the root is dropped by ExcludeRoot on the way back.
  TList* L = TList::Create();
  L->Add(static_cast<TComponent*>(Box2));
  L->Add(static_cast<TComponent*>(Box));
  Selection->SetItems(L);
  L->Free();
  ASSERT_EQ(Sel()->Count(), 2);
  EXPECT_EQ(Sel()->Items(0), Box2);
  EXPECT_EQ(Sel()->DefControl(), Box);
  EXPECT_EQ(Eng()->DefComp(), Box);

  Sel()->ClearExcept(Box2);
  ASSERT_EQ(Selection->GetCount(), 1);
  EXPECT_EQ(Selection->GetItem(0), Box2);
  // Clearing except a control not selected selects it alone.
  Sel()->ClearExcept(Root);
  ASSERT_EQ(Selection->GetCount(), 1);
  EXPECT_EQ(Selection->GetItem(0), Root);
  Designer->SetExcludeRoot(true);
  Sel()->ClearExcept(Box);
  Sel()->ClearExcept(Root);
  EXPECT_EQ(Sel()->Count(), 1);
  EXPECT_EQ(Selection->GetCount(), 0);
  Designer->SetExcludeRoot(false);

  // A control that is not selectable is refused with its name, and the set stays as it was.
  Designer->SetOnGetTransparence(TKVXDesignerOnGetTransparence::Bind(
      +[](void*, TObject*, TControl* AControl, bool& ATransparent) {
        ATransparent = AControl->GetName() == "Box2";
      },
      nullptr));
  try {
    Sel()->Add(Box2);
    ADD_FAILURE() << "no error";
  } catch (const EKVXDesigner& E) {
    EXPECT_EQ(E.Message(), "Component 'Box2' can not be selected");
  }
  EXPECT_EQ(Sel()->Count(), 1);
  // A freed control leaves the set, and its handles go with it.
  const size_t HandlesBefore = Eng()->GetMouseHandles().size();
  Sel()->ClearExcept(Box);
  EXPECT_EQ(Eng()->GetMouseHandles().size(), HandlesBefore);
  Box->Free();
  Box = nullptr;
  EXPECT_EQ(Sel()->Count(), 0);
  EXPECT_EQ(Eng()->GetMouseHandles().size(), HandlesBefore - 8);
}

// The grab-handle windows among a window's children, shown or hidden.
struct THandleWindows {
  int Shown = 0;
  int Hidden = 0;
  friend bool operator==(const THandleWindows& A, const THandleWindows& B) {
    return A.Shown == B.Shown && A.Hidden == B.Hidden;
  }
  friend std::ostream& operator<<(std::ostream& AOut, const THandleWindows& A) {
    return AOut << A.Shown << " shown, " << A.Hidden << " hidden";
  }
};

THandleWindows HandleWindowsIn(HWND AParent) {
  THandleWindows R;
  for (HWND W = GetWindow(AParent, GW_CHILD); W; W = GetWindow(W, GW_HWNDNEXT)) {
    if (!dynamic_cast<TMouseHandleBase*>(FindControl(W))) continue;
    ++((GetWindowLong(W, GWL_STYLE) & WS_VISIBLE) ? R.Shown : R.Hidden);
  }
  return R;
}

TEST_F(SelectionTest, HandleWindowsAreKeptForReuseAndGoWithTheirParentWindow) {
  // A container with two controls of its own: their handles live in its window.
  TRecBox* Holder = TRecBox::Create(Root);
  Holder->SetName("Holder");
  Holder->SetParent(Root);
  Holder->SetBounds(200, 180, 150, 80);
  TRecBox* Inner[2] = {TRecBox::Create(Root), TRecBox::Create(Root)};
  for (int I = 0; I < 2; ++I) {
    Inner[I]->SetName("Inner" + std::to_string(I + 1));
    Inner[I]->SetParent(Holder);
    Inner[I]->SetBounds(10 + 60 * I, 10, 40, 30);
  }
  TRecBox* Spare[2] = {TRecBox::Create(Root), TRecBox::Create(Root)};
  for (int I = 0; I < 2; ++I) {
    Spare[I]->SetName("Spare" + std::to_string(I + 1));
    Spare[I]->SetParent(Root);
    Spare[I]->SetBounds(20 + 60 * I, 240, 40, 30);
  }
  TestPump();
  const HWND RootWnd = Root->GetHandle();
  const HWND HolderWnd = Holder->GetHandle();
  const auto Select = [&](auto... AItems) {
    TList* L = TList::Create();
    (L->Add(static_cast<TComponent*>(AItems)), ...);
    Selection->SetItems(L);
    L->Free();
    TestPump();
  };
  struct TStep {
    const char* What;
    std::function<void()> Act;
    THandleWindows InRoot;
    THandleWindows InHolder;
    size_t Pooled;  // hidden handles kept, all windows
  };
  const TStep Steps[] = {
      // Several controls show their corners only: the four others are not even made.
      {"two selected", [&] { Select(Box, Box2); }, {8, 0}, {0, 0}, 0},
      // Box2's corners become Box's sides.
      {"one of them", [&] { Selection->SetOne(Box); }, {8, 0}, {0, 0}, 0},
      {"the root", [&] { Selection->SetOne(Root); }, {0, 8}, {0, 0}, 8},
      {"the two again", [&] { Select(Box, Box2); }, {8, 0}, {0, 0}, 0},
      {"two in the holder", [&] { Select(Inner[0], Inner[1]); }, {0, 8}, {8, 0}, 8},
      {"a selected control freed",
       [&] {
         Inner[1]->Free();
         Inner[1] = nullptr;
         TestPump();
       },
       {0, 8},
       {8, 0},
       8},
      // Box takes four of the root's hidden handles; Inner1 hides its sides.
      {"Box and the holder's control", [&] { Select(Box, Inner[0]); }, {4, 4}, {4, 4}, 4},
      {"Box alone", [&] { Selection->SetOne(Box); }, {8, 0}, {0, 8}, 8},
      {"Box2 and the holder's control", [&] { Select(Box2, Inner[0]); }, {4, 4}, {4, 4}, 8},
      // Its window takes the hidden handles and those of the selected control with it.
      {"the holder freed, a selected control and hidden handles in it",
       [&] {
         Holder->Free();
         Holder = nullptr;
         Inner[0] = nullptr;
         TestPump();
       },
       {8, 0},
       {0, 0},
       0},
      {"one in the root again", [&] { Selection->SetOne(Box); }, {8, 0}, {0, 0}, 0},
      // Freed inside an update bracket, the two hide their handles when it ends.
      {"two selected and freed together",
       [&] {
         Select(Spare[0], Spare[1]);
         Sel()->BeginUpdate();
         for (TRecBox*& C : Spare) {
           C->Free();
           C = nullptr;
         }
         EXPECT_EQ(HandleWindowsIn(RootWnd), (THandleWindows{8, 0}));
         Sel()->EndUpdate();
         TestPump();
       },
       {0, 8},
       {0, 0},
       8},
  };
  for (const TStep& Step : Steps) {
    SCOPED_TRACE(Step.What);
    Step.Act();
    EXPECT_EQ(HandleWindowsIn(RootWnd), Step.InRoot);
    if (Holder) {
      EXPECT_EQ(HandleWindowsIn(HolderWnd), Step.InHolder);
    }
    EXPECT_EQ(Sel()->PooledHandles(), Step.Pooled);
    // Only the handles of selected controls are in the engine's list.
    size_t Made = 0;
    for (Integer I = 0; I < Sel()->Count(); ++I)
      for (Integer P = ppTopLeft; P <= ppLeft; ++P)
        if (Sel()->Item(I)->GetHandle(static_cast<TMouseHandlePos>(P))) ++Made;
    EXPECT_EQ(Eng()->GetMouseHandles().size(), Made);
  }
  // A handle taken from the pool serves its new control.
  Selection->SetOne(Box);
  TestPump();
  EXPECT_EQ(HandleWindowsIn(RootWnd), (THandleWindows{8, 0}));
  EXPECT_EQ(Sel()->Item(0)->GetHandle(ppTop)->GetItem(), Sel()->Item(0));
  EXPECT_EQ(Sel()->Item(0)->GetHandle(ppTop)->GetControl(), Box);
  // The designer going leaves no handle window behind.
  Designer->SetActive(false);
  TestPump();
  EXPECT_EQ(HandleWindowsIn(RootWnd), (THandleWindows{0, 0}));
}

TEST_F(SelectionTest, SelectingAControlOnAHiddenSheetSwitchesToItsSheet) {
  TPageControl* Pages = TPageControl::Create(Root);
  Pages->SetName("Pages");
  Pages->SetParent(Root);
  Pages->SetBounds(10, 150, 300, 120);
  TTabSheet* Sheets[2];
  for (int I = 0; I < 2; ++I) {
    Sheets[I] = TTabSheet::Create(Root);
    Sheets[I]->SetName("Sheet" + std::to_string(I + 1));
    Sheets[I]->SetPageControl(Pages);
  }
  TRecBox* OnSecond = TRecBox::Create(Root);
  OnSecond->SetName("OnSecond");
  OnSecond->SetParent(Sheets[1]);
  OnSecond->SetBounds(20, 20, 50, 30);
  const struct {
    const char* What;
    std::function<void()> Select;
  } Rows[] = {
      {"through the Selection list", [&] { Selection->SetOne(OnSecond); }},
      // Already selected, it is left alone selected and revealed again.
      {"left alone selected", [&] { Sel()->ClearExcept(OnSecond); }},
  };
  for (const auto& Row : Rows) {
    SCOPED_TRACE(Row.What);
    Pages->SetActivePage(Sheets[0]);
    TestPump();
    ASSERT_FALSE(IsWindowVisible(OnSecond->GetHandle()));
    Row.Select();
    TestPump();
    EXPECT_EQ(Pages->GetActivePage(), Sheets[1]);
    EXPECT_TRUE(IsWindowVisible(OnSecond->GetHandle()));
    TMouseHandleBase* H = HandleOf(OnSecond, ppTopLeft);
    ASSERT_TRUE(Shown(H));
    EXPECT_EQ(GetParent(H->GetHandle()), Sheets[1]->GetHandle());
  }
}

TEST(HandleColours, BlendRoundsHalvesToEven) {
  const struct {
    TColor Fore, Back;
    Integer Percent;
    TColor Result;
  } Rows[] = {
      {static_cast<TColor>(RGB(0, 0, 0)), static_cast<TColor>(RGB(255, 255, 255)), 50,
       static_cast<TColor>(RGB(128, 128, 128))},  // 127.5 -> 128
      {static_cast<TColor>(RGB(1, 3, 0)), static_cast<TColor>(RGB(0, 0, 0)), 50,
       static_cast<TColor>(RGB(0, 2, 0))},  // 0.5 -> 0, 1.5 -> 2
      {static_cast<TColor>(RGB(10, 20, 30)), static_cast<TColor>(RGB(110, 120, 130)), 30,
       static_cast<TColor>(RGB(40, 50, 60))},
      {static_cast<TColor>(RGB(0, 0, 0)), static_cast<TColor>(RGB(255, 255, 255)), 70,
       static_cast<TColor>(RGB(178, 178, 178))},  // 178.5 -> 178
  };
  for (const auto& R : Rows)
    EXPECT_EQ(BlendColors(R.Fore, R.Back, R.Percent), R.Result) << R.Percent;
}

}  // namespace
