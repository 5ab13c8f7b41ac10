// TrackPopupMenu: the nested loop driven by keys and the mouse through scripted steps, placement on
// the screen, the notifications in Win32's order, and owner-drawn items.

#include "MenuTest.h"

#include <string>

namespace {

class MenuPopupTest : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    O = Owner();
    // 0 Open, 1 Save, 2 separator, 3 Recent > (One, Two), 4 Export (disabled), 5 separator, 6 Exit.
    M = Popup({{"&Open\tCtrl+O", 101},
               {"&Save", 102},
               {"-"},
               {"&Recent", 0, 0, {{"&One", 201}, {"&Two", 202}}},
               {"E&xport", 103, MF_GRAYED},
               {"-"},
               {"E&xit", 104}});
    Recent = GetSubMenu(M, 3);
  }
  void TearDown() override {
    if (IsMenu(M)) DestroyMenu(M);
    TMenuTest::TearDown();
  }
  UINT Track(UINT AFlags = TPM_RETURNCMD, POINT AAt = Point(150, 150)) {
    return static_cast<UINT>(TrackPopupMenu(M, AFlags, AAt.x, AAt.y, 0, O, nullptr));
  }
  HWND O = nullptr;
  HMENU M = nullptr;
  HMENU Recent = nullptr;
};

// Keys, one per step; 0 ends a list. Letters are typed.
struct TKeyCase {
  const char* Name;
  std::vector<int> Keys;  // virtual keys, or -'c' for the character c
  UINT Result;
  int Beeps;
};

TEST_F(MenuPopupTest, KeysMoveOpenChooseAndClose) {
  const TKeyCase Cases[] = {
      {"Down Enter", {VK_DOWN, VK_RETURN}, 101, 0},
      {"separators are skipped", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, 201, 0},
      {"Up wraps to the last item", {VK_UP, VK_RETURN}, 104, 0},
      {"Down wraps to the first item", {VK_UP, VK_DOWN, VK_RETURN}, 101, 0},
      {"Home and End", {VK_END, VK_HOME, VK_RETURN}, 101, 0},
      {"Enter opens a submenu at its first item",
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN},
       201,
       0},
      {"Down in a submenu", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, 202, 0},
      {"Left closes the submenu",
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN},
       102,
       0},
      {"Escape closes one level",
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_UP, VK_RETURN},
       102,
       0},
      {"disabled items are not skipped and do nothing",
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN},
       104,
       0},
      {"a letter chooses its item", {-'s'}, 102, 0},
      {"a letter opens a submenu, another chooses there", {-'r', -'t'}, 202, 0},
      {"a letter of several items cycles", {-'x', -'x', VK_RETURN}, 104, 0},
      {"upper case letters too", {-'O'}, 101, 0},
      {"a letter without an item beeps", {-'q', VK_ESCAPE}, 0, 1},
      {"Escape at the top closes", {VK_ESCAPE}, 0, 0},
      {"Alt closes", {VK_DOWN, VK_MENU}, 0, 0},
      {"F10 closes", {VK_DOWN, VK_F10}, 0, 0},
  };
  for (const TKeyCase& C : Cases) {
    for (int K : C.Keys) {
      if (K < 0) {
        static char Text[2];
        char Ch = static_cast<char>(-K);
        Step([Ch] {
          Text[0] = Ch;
          TestScreen().TypeText(Text);
        });
      } else {
        KeyStep(static_cast<BYTE>(K));
      }
    }
    int Beeps = TestScreen().Beeps();
    EXPECT_EQ(Track(), C.Result) << C.Name;
    EXPECT_EQ(TestScreen().PendingSteps(), 0u) << C.Name;
    TestScreen().ClearSteps();
    EXPECT_EQ(TestScreen().Beeps() - Beeps, C.Beeps) << C.Name;
    // The loop leaves nothing behind: no menu window, no capture, no highlight.
    EXPECT_TRUE(MenuWindows().empty()) << C.Name;
    EXPECT_EQ(GetCapture(), nullptr) << C.Name;
    for (int I = 0; I < GetMenuItemCount(M); ++I) EXPECT_FALSE(Hilited(M, I)) << C.Name << I;
    TestPump();
  }
}

TEST_F(MenuPopupTest, TheMouseHighlightsOpensAfterTheDelayAndChooses) {
  // Hovering highlights at once; the submenu opens after the menu show delay.
  Step([&] { TestScreen().MoveMouse(ItemCenter(M, 1)); });
  Step([&] {
    EXPECT_TRUE(Hilited(M, 1));
    TestScreen().MoveMouse(ItemCenter(M, 3));
  });
  Step([&] {
    EXPECT_TRUE(Hilited(M, 3));
    EXPECT_EQ(WindowOf(Recent), nullptr);
    TestScreen().AdvanceClock(399);
  });
  Step([&] {
    EXPECT_EQ(WindowOf(Recent), nullptr);
    TestScreen().AdvanceClock(1);
  });
  Step([&] {
    ASSERT_NE(WindowOf(Recent), nullptr);
    // The submenu opens at the right of its parent, its first item level with the parent item.
    RECT Parent, Sub, Item, First;
    GetWindowRect(WindowOf(M), &Parent);
    GetWindowRect(WindowOf(Recent), &Sub);
    GetMenuItemRect(nullptr, M, 3, &Item);
    GetMenuItemRect(nullptr, Recent, 0, &First);
    EXPECT_NEAR(Sub.left, Parent.right, 3);
    EXPECT_EQ(First.top, Item.top);
    Click(ItemCenter(Recent, 1));
  });
  EXPECT_EQ(Track(), 202u);
  // A press on an item with a submenu opens it at once; a click on a disabled item or a separator
  // leaves the menu open.
  Step([&] {
    TestScreen().MoveMouse(ItemCenter(M, 3));
    TestScreen().PressButton();
  });
  Step([&] {
    EXPECT_NE(WindowOf(Recent), nullptr);
    TestScreen().ReleaseButton();
  });
  Step([&] { Click(ItemCenter(M, 4)); });
  Step([&] {
    RECT R;
    GetMenuItemRect(nullptr, M, 2, &R);
    Click(Point(R.left + 40, (R.top + R.bottom) / 2));
  });
  Step([&] {
    EXPECT_FALSE(MenuWindows().empty());
    Click(ItemCenter(M, 0));
  });
  EXPECT_EQ(Track(), 101u);
}

TEST_F(MenuPopupTest, LeavingAnOpenSubmenuClosesItOnlyAfterTheDelay) {
  Step([&] {
    TestScreen().MoveMouse(ItemCenter(M, 3));
    TestScreen().PressButton();
    TestScreen().ReleaseButton();
  });
  // On the way to the submenu the mouse crosses Exit: the submenu stays while the mouse moves on.
  Step([&] {
    ASSERT_NE(WindowOf(Recent), nullptr);
    TestScreen().MoveMouse(ItemCenter(M, 4));
  });
  Step([&] {
    EXPECT_TRUE(Hilited(M, 4));
    EXPECT_NE(WindowOf(Recent), nullptr);
    TestScreen().MoveMouse(ItemCenter(Recent, 0));
  });
  Step([&] {
    // Back in the submenu: the item that opened it is highlighted again, and no timer closes it.
    EXPECT_TRUE(Hilited(M, 3));
    EXPECT_FALSE(Hilited(M, 4));
    EXPECT_TRUE(Hilited(Recent, 0));
    TestScreen().AdvanceClock(1000);
  });
  Step([&] {
    EXPECT_NE(WindowOf(Recent), nullptr);
    // Resting on another item closes the submenu after the delay.
    TestScreen().MoveMouse(ItemCenter(M, 1));
  });
  Step([&] { TestScreen().AdvanceClock(400); });
  Step([&] {
    EXPECT_EQ(WindowOf(Recent), nullptr);
    EXPECT_TRUE(Hilited(M, 1));
    TestScreen().Key(VK_ESCAPE);
  });
  EXPECT_EQ(Track(), 0u);
}

TEST_F(MenuPopupTest, AClickOutsideClosesAndGoesNowhereElse) {
  HWND Other = Make(WS_POPUP | WS_VISIBLE, Bounds(700, 100, 200, 200), nullptr, 'x');
  SetActiveWindow(O);
  SetFocus(O);
  TestPump();
  Forget();
  Step([&] {
    TestScreen().MoveMouse(Point(750, 150));
    TestScreen().PressButton();
  });
  EXPECT_EQ(Track(), 0u);
  TestScreen().ReleaseButton();
  TestPump();
  for (const TRecorded& R : TMsgRecorder::Get().Log())
    EXPECT_NE(R.Msg, WM_LBUTTONDOWN) << "the press reached " << R.Who;
  EXPECT_EQ(GetActiveWindow(), O);
  DestroyWindow(Other);
}

TEST_F(MenuPopupTest, TheRightButtonChoosesOnlyWhenAsked) {
  // Without TPM_RIGHTBUTTON the right button does nothing on an item (the owner hears of the
  // release); with it, it chooses.
  static std::vector<std::pair<WPARAM, LPARAM>> RUps;
  RUps.clear();
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM AW, LPARAM AL, LRESULT&) {
    if (AMsg == WM_MENURBUTTONUP) RUps.emplace_back(AW, AL);
    return false;
  };
  Step([&] { Click(ItemCenter(M, 1), wmbRight); });
  KeyStep(VK_ESCAPE);
  EXPECT_EQ(Track(), 0u);
  ASSERT_EQ(RUps.size(), 1u);
  EXPECT_EQ(RUps[0].first, 1u);
  EXPECT_EQ(reinterpret_cast<HMENU>(RUps[0].second), M);
  Step([&] { Click(ItemCenter(M, 1), wmbRight); });
  EXPECT_EQ(Track(TPM_RETURNCMD | TPM_RIGHTBUTTON), 102u);
}

TEST_F(MenuPopupTest, TheMenuIsPlacedAsAskedAndKeptOnTheScreen) {
  struct TCase {
    const char* Name;
    POINT At;
    UINT Flags;
    // Which corner of the menu is where: 'L'eft/'R'ight/'C'entre, 'T'op/'B'ottom/'V'centre.
    const char* Corner;
    POINT Expect;
  };
  const TCase Cases[] = {
      {"left top", {300, 200}, TPM_LEFTALIGN | TPM_TOPALIGN, "LT", {300, 200}},
      {"right bottom", {900, 700}, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, "RB", {900, 700}},
      {"centred", {900, 700}, TPM_CENTERALIGN | TPM_VCENTERALIGN, "CV", {900, 700}},
      {"flipped at the right edge", {1900, 200}, TPM_LEFTALIGN, "RT", {1900, 200}},
      {"flipped at the bottom edge", {300, 1070}, TPM_TOPALIGN, "LB", {300, 1070}},
      {"kept on the screen", {-40, -30}, TPM_LEFTALIGN, "LT", {0, 0}},
  };
  for (const TCase& C : Cases) {
    RECT R{};
    Step([&] {
      ASSERT_EQ(MenuWindows().size(), 1u);
      GetWindowRect(MenuWindows()[0], &R);
      TestScreen().Key(VK_ESCAPE);
    });
    Track(TPM_RETURNCMD | C.Flags, C.At);
    POINT P{C.Corner[0] == 'L'   ? R.left
            : C.Corner[0] == 'R' ? R.right
                                 : (R.left + R.right) / 2,
            C.Corner[1] == 'T'   ? R.top
            : C.Corner[1] == 'B' ? R.bottom
                                 : (R.top + R.bottom) / 2};
    EXPECT_NEAR(P.x, C.Expect.x, 1) << C.Name;
    EXPECT_NEAR(P.y, C.Expect.y, 1) << C.Name;
    EXPECT_GT(R.right - R.left, 100) << C.Name;
  }
  // TrackPopupMenuEx keeps off a rectangle: below it with TPM_VERTICAL, beside it without.
  TPMPARAMS P;
  P.rcExclude = Rect(280, 190, 420, 230);
  for (UINT Dir : {TPM_VERTICAL, TPM_HORIZONTAL}) {
    RECT R{};
    Step([&] {
      GetWindowRect(MenuWindows()[0], &R);
      TestScreen().Key(VK_ESCAPE);
    });
    TrackPopupMenuEx(M, TPM_RETURNCMD | Dir, 300, 200, O, &P);
    if (Dir == TPM_VERTICAL)
      EXPECT_EQ(Point(R.left, R.top), Point(300, 230));
    else
      EXPECT_EQ(Point(R.left, R.top), Point(420, 200));
  }
  // A submenu with no room at the right opens at the left of its parent.
  RECT Parent{}, Sub{};
  KeyStep(VK_UP);
  KeyStep(VK_UP);
  KeyStep(VK_UP);
  KeyStep(VK_RIGHT);
  Step([&] {
    GetWindowRect(WindowOf(M), &Parent);
    GetWindowRect(WindowOf(Recent), &Sub);
    TestScreen().Key(VK_MENU);
  });
  Track(TPM_RETURNCMD | TPM_RIGHTALIGN, Point(1915, 300));
  EXPECT_NEAR(Sub.right, Parent.left, 3);
}

TEST_F(MenuPopupTest, APopupRunNotifiesInWin32Order) {
  IgnoreNoise();
  KeyStep(VK_DOWN);
  KeyStep(VK_DOWN);
  KeyStep(VK_DOWN);
  KeyStep(VK_RIGHT);
  KeyStep(VK_RETURN);
  EXPECT_TRUE(Track(0));
  TestPumpRecorded();
  const LPARAM Main = reinterpret_cast<LPARAM>(M), Sub = reinterpret_cast<LPARAM>(Recent);
  const UINT Hi = MF_HILITE;
  ExpectSequence(
      {"TrackPopupSeq",
       {{WM_ENTERMENULOOP, sent | wparam | lparam, TRUE, 0, 'o'},
        {WM_INITMENU, sent | wparam, static_cast<WPARAM>(Main), 0, 'o'},
        {WM_CAPTURECHANGED, sent | optional},  // from a capture before the menu
        {WM_INITMENUPOPUP, sent | wparam | lparam, static_cast<WPARAM>(Main), MAKELPARAM(0, 0),
         'o'},
        {WM_MENUSELECT, sent | wparam | lparam, MAKEWPARAM(101, Hi), Main, 'o'},
        {WM_MENUSELECT, sent | wparam | lparam, MAKEWPARAM(102, Hi), Main, 'o'},
        // An item that opens a submenu is named by its position.
        {WM_MENUSELECT, sent | wparam | lparam, MAKEWPARAM(3, Hi | MF_POPUP), Main, 'o'},
        {WM_INITMENUPOPUP, sent | wparam | lparam, static_cast<WPARAM>(Sub), MAKELPARAM(3, 0), 'o'},
        {WM_MENUSELECT, sent | wparam | lparam, MAKEWPARAM(201, Hi), Sub, 'o'},
        {WM_CAPTURECHANGED, sent | lparam, 0, 0, 'o'},
        {WM_UNINITMENUPOPUP, sent | wparam, static_cast<WPARAM>(Sub), 0, 'o'},
        {WM_UNINITMENUPOPUP, sent | wparam, static_cast<WPARAM>(Main), 0, 'o'},
        {WM_MENUSELECT, sent | wparam | lparam, MAKEWPARAM(0, 0xFFFF), 0, 'o'},
        {WM_EXITMENULOOP, sent | wparam, TRUE, 0, 'o'},
        {WM_COMMAND, posted | wparam | lparam, 201, 0, 'o'}}});
  // A mouse choice says so in its flags; TPM_RETURNCMD posts no command.
  Step([&] { TestScreen().MoveMouse(ItemCenter(M, 6)); });
  Step([&] {
    TestScreen().PressButton();
    TestScreen().ReleaseButton();
  });
  EXPECT_EQ(Track(), 104u);
  TestPumpRecorded();
  ExpectSequence(
      {"TrackPopupMouseSeq",
       {{WM_ENTERMENULOOP, sent | wparam, TRUE, 0, 'o'},
        {WM_INITMENU, sent, 0, 0, 'o'},
        {WM_INITMENUPOPUP, sent, 0, 0, 'o'},
        {WM_MENUSELECT, sent | wparam | lparam, MAKEWPARAM(104, Hi | MF_MOUSESELECT), Main, 'o'},
        {WM_CAPTURECHANGED, sent, 0, 0, 'o'},
        {WM_UNINITMENUPOPUP, sent, 0, 0, 'o'},
        {WM_MENUSELECT, sent | wparam | lparam, MAKEWPARAM(0, 0xFFFF), 0, 'o'},
        {WM_EXITMENULOOP, sent | wparam, TRUE, 0, 'o'},
        {WM_LBUTTONUP, posted | optional}}});
  // TPM_NONOTIFY keeps the notifications back.
  KeyStep(VK_DOWN);
  KeyStep(VK_RETURN);
  EXPECT_EQ(Track(TPM_RETURNCMD | TPM_NONOTIFY), 101u);
  TestPumpRecorded();
  ExpectSequence({"NoNotifySeq",
                  {{WM_ENTERMENULOOP, sent | wparam, TRUE, 0, 'o'},
                   {WM_CAPTURECHANGED, sent, 0, 0, 'o'},
                   {WM_EXITMENULOOP, sent | wparam, TRUE, 0, 'o'}}});
}

TEST_F(MenuPopupTest, TheOwnerHearsOfIdleTimeAndLettersWithoutItems) {
  static std::vector<MSG> Seen;
  Seen.clear();
  // The owner answers a letter: 'z' executes Exit, 'w' selects Save, 'c' closes.
  TMsgRecorder::Get().Answer = [](HWND AWnd, UINT AMsg, WPARAM AW, LPARAM AL, LRESULT& AResult) {
    if (AMsg != WM_ENTERIDLE && AMsg != WM_MENUCHAR) return false;
    Seen.push_back(MSG{AWnd, AMsg, AW, AL, 0, POINT{}});
    if (AMsg == WM_MENUCHAR) {
      WORD Ch = LOWORD(AW);
      AResult = Ch == 'z'   ? MAKELRESULT(6, MNC_EXECUTE)
                : Ch == 'w' ? MAKELRESULT(1, MNC_SELECT)
                : Ch == 'c' ? MAKELRESULT(0, MNC_CLOSE)
                            : 0;
      return true;
    }
    return false;
  };
  HWND Popup = nullptr;
  Step([&] {
    Popup = WindowOf(M);
    // The menu window is above everything and never active; the owner keeps the focus.
    EXPECT_TRUE(GetWindowLong(Popup, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetActiveWindow(), O);
    EXPECT_EQ(GetFocus(), O);
    EXPECT_EQ(GetCapture(), O);
    TestScreen().TypeText("z");
  });
  EXPECT_EQ(Track(), 104u);
  ASSERT_GE(Seen.size(), 2u);
  EXPECT_EQ(Seen[0].message, static_cast<UINT>(WM_ENTERIDLE));
  EXPECT_EQ(Seen[0].wParam, MSGF_MENU);
  EXPECT_EQ(reinterpret_cast<HWND>(Seen[0].lParam), Popup);
  EXPECT_EQ(Seen.back().message, static_cast<UINT>(WM_MENUCHAR));
  EXPECT_EQ(Seen.back().wParam, MAKEWPARAM('z', MF_POPUP));
  EXPECT_EQ(reinterpret_cast<HMENU>(Seen.back().lParam), M);
  TypeStep("w");
  KeyStep(VK_RETURN);
  EXPECT_EQ(Track(), 102u);
  TypeStep("c");
  EXPECT_EQ(Track(), 0u);
}

TEST_F(MenuPopupTest, TheOwnerMayChangeTheMenuBeforeItShows) {
  static HMENU Menu;
  Menu = M;
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM AW, LPARAM, LRESULT&) {
    if (AMsg == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(AW) == Menu) {
      AppendMenu(Menu, MF_STRING, 999, "&Added");
      EnableMenuItem(Menu, 103, MF_BYCOMMAND | MF_ENABLED);
    }
    return false;
  };
  KeyStep(VK_END);
  KeyStep(VK_RETURN);
  EXPECT_EQ(Track(), 999u);
  TypeStep("xx");  // Export is enabled now: two items with x
  KeyStep(VK_RETURN);
  EXPECT_EQ(Track(), 104u);
}

TEST_F(MenuPopupTest, AMenuChangedWhileItShowsTakesItsNewSize) {
  RECT Before{}, After{}, Added{};
  Step([&] {
    GetWindowRect(WindowOf(M), &Before);
    AppendMenu(M, MF_STRING, 105, "A much longer item than the others\tCtrl+Shift+L");
  });
  Step([&] {
    GetWindowRect(WindowOf(M), &After);
    GetMenuItemRect(nullptr, M, 7, &Added);
    TestScreen().Key(VK_UP);
    TestScreen().Key(VK_RETURN);
  });
  EXPECT_EQ(Track(), 105u);
  EXPECT_EQ(Point(After.left, After.top), Point(Before.left, Before.top));
  EXPECT_EQ(After.bottom - Before.bottom, 22);
  EXPECT_GT(After.right, Before.right);
  EXPECT_LE(Added.right, After.right);
}

TEST_F(MenuPopupTest, OnlyOneMenuRunsAndItEndsWhenAsked) {
  // A second menu while one runs fails.
  BOOL Nested = TRUE;
  Integer Error = 0;
  Step([&] {
    Nested = TrackPopupMenu(Recent, TPM_RETURNCMD, 10, 10, 0, O, nullptr);
    Error = GetLastError();
    EndMenu();
  });
  EXPECT_EQ(Track(), 0u);
  EXPECT_FALSE(Nested);
  EXPECT_EQ(Error, ERROR_POPUP_ALREADY_ACTIVE);
  // WM_CANCELMODE to the owner closes it.
  Step([&] { SendMessage(O, WM_CANCELMODE, 0, 0); });
  EXPECT_EQ(Track(), 0u);
  // So does the capture going elsewhere.
  Step([&] { ReleaseCapture(); });
  EXPECT_EQ(Track(), 0u);
  // The owner destroyed in the middle: the loop ends and leaves no window behind.
  Step([&] { DestroyWindow(O); });
  EXPECT_TRUE(TrackPopupMenu(M, 0, 100, 100, 0, O, nullptr));
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_TRUE(IsMenu(M));
  // Bad arguments.
  SetLastError(0);
  EXPECT_FALSE(TrackPopupMenu(M, 0, 0, 0, 0, O, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x99), 0, 0, 0, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST_F(MenuPopupTest, AMenuDestroyedWhileItShowsCloses) {
  TypeStep("r");
  Step([&] {
    ASSERT_NE(WindowOf(Recent), nullptr);
    DestroyMenu(Recent);
  });
  Step([&] {
    // The submenu's window went with it; its parent runs on, and its item opens nothing now.
    EXPECT_EQ(WindowOf(Recent), nullptr);
    EXPECT_NE(WindowOf(M), nullptr);
    TestScreen().Key(VK_RIGHT);
    TestScreen().Key(VK_RETURN);
  });
  Step([&] {
    EXPECT_EQ(MenuWindows().size(), 1u);
    DestroyMenu(M);
  });
  EXPECT_EQ(Track(), 0u);
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuPopupTest, BreaksStartNewColumns) {
  HMENU C =
      Popup({{"&A", 1}, {"&B", 2}, {"&C", 3, MF_MENUBREAK}, {"&D", 4}, {"&E", 5, MF_MENUBARBREAK}});
  std::vector<RECT> R(5);
  Step([&] {
    for (UINT I = 0; I < 5; ++I) GetMenuItemRect(nullptr, C, I, &R[I]);
    TestScreen().Key(VK_DOWN);
    TestScreen().Key(VK_DOWN);
    TestScreen().Key(VK_DOWN);
    TestScreen().Key(VK_RETURN);
  });
  // Down goes on through the columns in item order.
  EXPECT_EQ(TrackPopupMenu(C, TPM_RETURNCMD, 300, 300, 0, O, nullptr), 3);
  EXPECT_GE(R[2].left, R[0].right);
  EXPECT_EQ(R[2].top, R[0].top);
  EXPECT_EQ(R[3].top, R[1].top);
  EXPECT_GE(R[4].left, R[2].right);
  EXPECT_EQ(R[4].top, R[0].top);
  DestroyMenu(C);
}

TEST_F(MenuPopupTest, ALoopThatWaitsForeverFailsTheTestAndCleansUp) {
  // No step: the headless screen's idle limit ends the loop with an exception.
  EXPECT_THROW(Track(), EHeadlessIdle);
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(GetCapture(), nullptr);
  // A new menu runs normally afterwards.
  KeyStep(VK_ESCAPE);
  EXPECT_EQ(Track(), 0u);
}

TEST_F(MenuPopupTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
  HMENU D = Popup({{"&Plain", 1}});
  AppendMenu(D, MF_OWNERDRAW, 301, reinterpret_cast<LPCSTR>(0x1234));
  static std::vector<MEASUREITEMSTRUCT> Measured;
  static std::vector<DRAWITEMSTRUCT> Drawn;
  Measured.clear();
  Drawn.clear();
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM AW, LPARAM AL, LRESULT& AResult) {
    if (AMsg == WM_MEASUREITEM) {
      EXPECT_EQ(AW, 0u);
      auto* MIS = reinterpret_cast<MEASUREITEMSTRUCT*>(AL);
      Measured.push_back(*MIS);
      MIS->itemWidth = 150;
      MIS->itemHeight = 30;
      AResult = TRUE;
      return true;
    }
    if (AMsg == WM_DRAWITEM) {
      auto* DIS = reinterpret_cast<DRAWITEMSTRUCT*>(AL);
      Drawn.push_back(*DIS);
      HBRUSH B =
          CreateSolidBrush((DIS->itemState & ODS_SELECTED) ? RGB(200, 0, 0) : RGB(0, 160, 0));
      FillRect(DIS->hDC, &DIS->rcItem, B);
      DeleteObject(B);
      AResult = TRUE;
      return true;
    }
    return false;
  };
  RECT Item{}, W{};
  TWinPicture Before, After;
  HWND Win = nullptr;
  Step([&] {
    Win = WindowOf(D);
    GetWindowRect(Win, &W);
    GetMenuItemRect(nullptr, D, 1, &Item);
    Before = TestScreen().Capture(Win);
    TestScreen().Key(VK_UP);  // the owner-drawn item, the last one
  });
  Step([&] {
    After = TestScreen().Capture(Win);
    TestScreen().Key(VK_RETURN);
  });
  EXPECT_EQ(TrackPopupMenu(D, TPM_RETURNCMD, 200, 200, 0, O, nullptr), 301);
  ASSERT_EQ(Measured.size(), 1u);
  EXPECT_EQ(Measured[0].CtlType, ODT_MENU);
  EXPECT_EQ(Measured[0].itemID, 301u);
  EXPECT_EQ(Measured[0].itemData, 0x1234u);
  // The item is as high as asked and at least as wide (the check-mark column comes on top).
  EXPECT_EQ(Item.bottom - Item.top, 30);
  EXPECT_GE(Item.right - Item.left, 150);
  ASSERT_GE(Drawn.size(), 2u);
  const DRAWITEMSTRUCT& First = Drawn.front();
  EXPECT_EQ(First.CtlType, ODT_MENU);
  EXPECT_EQ(First.itemID, 301u);
  EXPECT_EQ(First.itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(First.itemState & ODS_SELECTED, 0u);
  EXPECT_EQ(reinterpret_cast<HMENU>(First.hwndItem), D);
  EXPECT_EQ(First.itemData, 0x1234u);
  EXPECT_TRUE(Drawn.back().itemState & ODS_SELECTED);
  // What the owner drew is what the menu window shows, in window coordinates.
  POINT In{(Item.left + Item.right) / 2 - W.left, (Item.top + Item.bottom) / 2 - W.top};
  RECT InWindow = Item;
  OffsetRect(&InWindow, -W.left, -W.top);
  EXPECT_EQ(First.rcItem, InWindow);
  EXPECT_EQ(Before.Pixel(In.x, In.y), RGB(0, 160, 0));
  EXPECT_EQ(After.Pixel(In.x, In.y), RGB(200, 0, 0));
  DestroyMenu(D);
}

}  // namespace
