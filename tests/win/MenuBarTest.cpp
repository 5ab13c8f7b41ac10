// The menu bar of a top-level window: its rows in the non-client area, hit tests, the mouse and
// the keyboard (Alt alone, F10, Alt+letter, arrows), the notifications of a bar run, the hot
// entry, and the bar going with its window.

#include "MenuTest.h"

namespace {

class MenuBarTest : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    W = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 500, 300), "Menus");
    B = Bar({{"&File", 0, 0, {{"&New\tCtrl+N", 1}, {"&Open...", 2}, {"-"}, {"E&xit", 3}}},
             {"&Edit", 0, 0, {{"&Undo", 10, MF_GRAYED}, {"Cu&t", 11}, {"&Copy", 12}}},
             {"&View",
              0,
              0,
              {{"&Status Bar", 20, MF_CHECKED},
               {"&Zoom", 0, 0, {{"Zoom &In", 21}, {"Zoom &Out", 22}}}}},
             {"&Help", 99}});
    File = GetSubMenu(B, 0);
    Edit = GetSubMenu(B, 1);
    View = GetSubMenu(B, 2);
    Zoom = GetSubMenu(View, 1);
    SetMenu(W, B);
    TestPump();
    Forget();
  }
  // The commands the window got.
  static std::vector<WPARAM> Commands() {
    std::vector<WPARAM> R;
    for (const TRecorded& E : TMsgRecorder::Get().Log())
      if (E.Msg == WM_COMMAND) R.push_back(E.WParam);
    return R;
  }
  POINT Entry(UINT APos) { return ItemCenter(B, APos, W); }
  void PressEntry(UINT APos) {
    TestScreen().MoveMouse(Entry(APos));
    TestScreen().PressButton();
  }
  HWND W = nullptr;
  HMENU B = nullptr, File = nullptr, Edit = nullptr, View = nullptr, Zoom = nullptr;
};

TEST_F(MenuBarTest, TheBarTakesRowsOfTheNonClientArea) {
  RECT WR, C;
  GetWindowRect(W, &WR);
  GetClientRect(W, &C);
  EXPECT_EQ(C.bottom, 280);
  POINT Origin{0, 0};
  ClientToScreen(W, &Origin);
  EXPECT_EQ(Origin.y - WR.top, GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(SendMessage(W, WM_NCHITTEST, 0, PointToLParam(Entry(1))), HTMENU);
  EXPECT_EQ(SendMessage(W, WM_NCHITTEST, 0, MAKELPARAM(WR.left + 400, WR.top + 10)), HTMENU);
  EXPECT_EQ(SendMessage(W, WM_NCHITTEST, 0, MAKELPARAM(WR.left + 400, WR.top + 30)), HTCLIENT);
  // The entries sit side by side from the left, as wide as their text and some room.
  RECT Prev{WR.left, WR.top, WR.left, WR.top + 20};
  for (UINT I = 0; I < 4; ++I) {
    RECT R;
    ASSERT_TRUE(GetMenuItemRect(W, B, I, &R));
    EXPECT_EQ(R.left, Prev.right) << I;
    EXPECT_EQ(R.top, WR.top) << I;
    EXPECT_EQ(R.bottom - R.top, 20) << I;
    EXPECT_GT(R.right - R.left, 25) << I;
    EXPECT_EQ(MenuItemFromPoint(W, B, Point(R.left + 2, R.top + 2)), static_cast<int>(I));
    Prev = R;
  }
  EXPECT_EQ(MenuItemFromPoint(W, B, Point(WR.left + 450, WR.top + 5)), -1);
  // Narrow windows wrap the bar into more rows, and the client area gives way.
  struct TCase {
    int Width;
    int Rows;
  };
  for (TCase Cs : {TCase{500, 1}, TCase{100, 2}, TCase{30, 4}}) {
    SetWindowPos(W, nullptr, 0, 0, Cs.Width, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(W, &C);
    EXPECT_EQ(C.bottom, 300 - 20 * Cs.Rows) << Cs.Width;
    int Rows = 0;
    for (UINT I = 0; I < 4; ++I) {
      RECT R;
      GetMenuItemRect(W, B, I, &R);
      Rows = std::max<int>(Rows, (R.bottom - WR.top) / 20);
      EXPECT_TRUE(R.left == WR.left || R.right <= WR.left + Cs.Width) << Cs.Width << " " << I;
    }
    EXPECT_EQ(Rows, Cs.Rows) << Cs.Width;
  }
  SetWindowPos(W, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A right-justified entry goes to the right end once the bar is drawn again.
  ModifyMenu(B, 3, MF_BYPOSITION | MF_STRING | MF_RIGHTJUSTIFY, 99, "&Help");
  DrawMenuBar(W);
  RECT Help;
  GetMenuItemRect(W, B, 3, &Help);
  EXPECT_EQ(Help.right, WR.left + 500);
  // AdjustWindowRectEx reserves one row for a menu.
  RECT A = Rect(0, 0, 200, 100);
  AdjustWindowRectEx(&A, WS_POPUP, TRUE, 0);
  EXPECT_EQ(A, Rect(0, -20, 200, 100));
}

TEST_F(MenuBarTest, AClickOpensTheDropDownBelowItsEntryAndAnItemChooses) {
  Step([&] {
    HWND Drop = WindowOf(File);
    ASSERT_NE(Drop, nullptr);
    RECT D, E;
    GetWindowRect(Drop, &D);
    GetMenuItemRect(W, B, 0, &E);
    EXPECT_EQ(Point(D.left, D.top), Point(E.left, E.bottom));
    // Nothing is highlighted in a drop-down the mouse opened.
    EXPECT_TRUE(Hilited(B, 0));
    EXPECT_FALSE(Hilited(File, 0));
    TestScreen().ReleaseButton();  // the drop-down stays
  });
  Step([&] {
    EXPECT_NE(WindowOf(File), nullptr);
    Click(ItemCenter(File, 1));
  });
  PressEntry(0);
  TestPumpRecorded();
  EXPECT_EQ(Commands(), std::vector<WPARAM>{2});
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_FALSE(Hilited(B, 0));
  // A command entry runs when the press is released over it.
  Forget();
  Step([&] {
    EXPECT_TRUE(MenuWindows().empty());
    TestScreen().ReleaseButton();
  });
  PressEntry(3);
  TestPumpRecorded();
  EXPECT_EQ(Commands(), std::vector<WPARAM>{99});
  // Released elsewhere, it does not run.
  Forget();
  Step([&] {
    TestScreen().MoveMouse(Point(300, 300));
    TestScreen().ReleaseButton();
  });
  PressEntry(3);
  TestPumpRecorded();
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuBarTest, TheMouseMovesAlongTheBarAndAPressOnTheOpenEntryCloses) {
  Step([&] { TestScreen().ReleaseButton(); });
  Step([&] { TestScreen().MoveMouse(Entry(1)); });
  Step([&] {
    // While a drop-down shows, the entry under the mouse opens its own at once.
    EXPECT_EQ(WindowOf(File), nullptr);
    EXPECT_NE(WindowOf(Edit), nullptr);
    EXPECT_TRUE(Hilited(B, 1));
    EXPECT_FALSE(Hilited(B, 0));
    TestScreen().MoveMouse(Entry(2));
  });
  Step([&] {
    EXPECT_NE(WindowOf(View), nullptr);
    // Escape closes the drop-down; the bar stays in menu mode with its entry highlighted.
    TestScreen().Key(VK_ESCAPE);
  });
  Step([&] {
    EXPECT_TRUE(MenuWindows().empty());
    EXPECT_TRUE(Hilited(B, 2));
    EXPECT_EQ(GetCapture(), W);
    // A press on an entry opens it again; a press on the open entry closes everything.
    PressEntry(2);
    TestScreen().ReleaseButton();
  });
  Step([&] {
    EXPECT_NE(WindowOf(View), nullptr);
    PressEntry(2);
    TestScreen().ReleaseButton();
  });
  PressEntry(0);
  TestPumpRecorded();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(TestScreen().PendingSteps(), 0u);
}

TEST_F(MenuBarTest, AltAloneEntersTheBarAndTheArrowsWalkIt) {
  Step([&] {
    // The first entry is highlighted; nothing opens yet.
    EXPECT_TRUE(Hilited(B, 0));
    EXPECT_TRUE(MenuWindows().empty());
    EXPECT_EQ(GetCapture(), W);
    TestScreen().Key(VK_LEFT);  // wraps to Help
  });
  Step([&] {
    EXPECT_TRUE(Hilited(B, 3));
    TestScreen().Key(VK_RIGHT);
    TestScreen().Key(VK_RIGHT);
  });
  Step([&] {
    EXPECT_TRUE(Hilited(B, 1));
    TestScreen().Key(VK_DOWN);
  });
  Step([&] {
    // Down opens the drop-down at its first item, disabled or not.
    ASSERT_NE(WindowOf(Edit), nullptr);
    EXPECT_TRUE(Hilited(Edit, 0));
    TestScreen().Key(VK_RIGHT);  // no submenu: the next entry's drop-down
  });
  Step([&] {
    ASSERT_NE(WindowOf(View), nullptr);
    EXPECT_TRUE(Hilited(View, 0));
    TestScreen().Key(VK_DOWN);
    TestScreen().Key(VK_RIGHT);  // opens Zoom
  });
  Step([&] {
    ASSERT_NE(WindowOf(Zoom), nullptr);
    EXPECT_TRUE(Hilited(Zoom, 0));
    TestScreen().Key(VK_LEFT);  // closes Zoom
  });
  Step([&] {
    EXPECT_EQ(WindowOf(Zoom), nullptr);
    EXPECT_TRUE(Hilited(View, 1));
    TestScreen().Key(VK_LEFT);  // the previous entry's drop-down
  });
  Step([&] {
    ASSERT_NE(WindowOf(Edit), nullptr);
    TestScreen().Key(VK_DOWN);
    TestScreen().Key(VK_RETURN);
  });
  TestKey(VK_MENU);
  EXPECT_EQ(Commands(), std::vector<WPARAM>{11});
  EXPECT_EQ(TestScreen().PendingSteps(), 0u);
  // F10 enters too; Escape leaves a drop-down, then the bar; Alt leaves at once.
  Forget();
  KeyStep(VK_RETURN);
  Step([&] {
    EXPECT_NE(WindowOf(File), nullptr);
    TestScreen().Key(VK_ESCAPE);
  });
  Step([&] {
    EXPECT_TRUE(MenuWindows().empty());
    EXPECT_EQ(GetCapture(), W);
    TestScreen().Key(VK_ESCAPE);
  });
  TestKey(VK_F10);
  EXPECT_EQ(GetCapture(), nullptr);
  KeyStep(VK_MENU);
  TestKey(VK_MENU);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(Hilited(B, 0));
  // Releasing the Alt that closed the menu, or an Alt that went with another key, enters nothing.
  TestScreen().KeyDown(VK_MENU);
  TestScreen().KeyDown(VK_SHIFT);
  TestScreen().KeyUp(VK_SHIFT);
  TestScreen().KeyUp(VK_MENU);
  TestPump();
  EXPECT_EQ(TestScreen().PendingSteps(), 0u);
  EXPECT_TRUE(Commands().empty());
  // Shift+F10 asks for the context menu instead.
  TestKey(VK_F10, {VK_SHIFT});
  bool Context = false;
  for (const TRecorded& E : TMsgRecorder::Get().Log()) Context |= E.Msg == WM_CONTEXTMENU;
  EXPECT_TRUE(Context);
}

TEST_F(MenuBarTest, AltAndALetterOpensTheEntryWithThatAccelerator) {
  Step([&] {
    ASSERT_NE(WindowOf(View), nullptr);
    EXPECT_TRUE(Hilited(View, 0));
    TestScreen().TypeText("z");
  });
  Step([&] {
    ASSERT_NE(WindowOf(Zoom), nullptr);
    TestScreen().TypeText("O");
  });
  TestKey('V', {VK_MENU});
  EXPECT_EQ(Commands(), std::vector<WPARAM>{22});
  // A command entry runs at once; the focus window's letters reach the top-level window's bar.
  Forget();
  HWND Child = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 100, 50), W, 'c');
  SetFocus(Child);
  TestKey('H', {VK_MENU});
  EXPECT_EQ(Commands(), std::vector<WPARAM>{99});
  EXPECT_TRUE(MenuWindows().empty());
  // A letter without an entry asks the window (WM_MENUCHAR) and beeps.
  static std::vector<std::pair<WPARAM, LPARAM>> Chars;
  Chars.clear();
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM AW, LPARAM AL, LRESULT&) {
    if (AMsg == WM_MENUCHAR) Chars.emplace_back(AW, AL);
    return false;
  };
  int Beeps = TestScreen().Beeps();
  TestKey('Q', {VK_MENU});
  ASSERT_EQ(Chars.size(), 1u);
  EXPECT_EQ(Chars[0].first, MAKEWPARAM('q', 0));
  EXPECT_EQ(reinterpret_cast<HMENU>(Chars[0].second), B);
  EXPECT_EQ(TestScreen().Beeps(), Beeps + 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuBarTest, BarRunsNotifyInWin32Order) {
  IgnoreNoise();
  TMsgRecorder::Get().Ignore({WM_CAPTURECHANGED});
  KeyStep(VK_DOWN);
  KeyStep(VK_RETURN);
  TestScreen().KeyDown(VK_MENU);
  TestScreen().Key('F');
  TestScreen().KeyUp(VK_MENU);
  TestPumpRecorded();
  const LPARAM Bar = reinterpret_cast<LPARAM>(B), Sub = reinterpret_cast<LPARAM>(File);
  ExpectSequence(
      {"BarKeySeq",
       {{WM_SYSCOMMAND, sent | defwinproc | wparam | lparam, SC_KEYMENU, 'f', 'o'},
        {WM_ENTERMENULOOP, sent | defwinproc | wparam, FALSE, 0, 'o'},
        {WM_INITMENU, sent | defwinproc | wparam, static_cast<WPARAM>(Bar), 0, 'o'},
        {WM_MENUSELECT, sent | defwinproc | wparam | lparam, MAKEWPARAM(0, MF_HILITE | MF_POPUP),
         Bar, 'o'},
        {WM_INITMENUPOPUP, sent | defwinproc | wparam | lparam, static_cast<WPARAM>(Sub),
         MAKELPARAM(0, 0), 'o'},
        {WM_MENUSELECT, sent | defwinproc | wparam | lparam, MAKEWPARAM(1, MF_HILITE), Sub, 'o'},
        {WM_MENUSELECT, sent | defwinproc | wparam | lparam, MAKEWPARAM(2, MF_HILITE), Sub, 'o'},
        {WM_UNINITMENUPOPUP, sent | defwinproc | wparam, static_cast<WPARAM>(Sub), 0, 'o'},
        {WM_MENUSELECT, sent | defwinproc | wparam | lparam, MAKEWPARAM(0, 0xFFFF), 0, 'o'},
        {WM_EXITMENULOOP, sent | defwinproc | wparam, FALSE, 0, 'o'},
        {WM_COMMAND, posted | wparam | lparam, 2, 0, 'o'}}});
  // With the mouse: the bar entry is selected by the mouse, the press leads to SC_MOUSEMENU.
  Step([&] { TestScreen().ReleaseButton(); });
  Step([&] { Click(ItemCenter(File, 0)); });
  PressEntry(0);
  TestPumpRecorded();
  ExpectSequence(
      {"BarMouseSeq",
       {{WM_NCLBUTTONDOWN, posted | wparam, HTMENU, 0, 'o'},
        {WM_SYSCOMMAND, sent | defwinproc | wparam, SC_MOUSEMENU + HTMENU, 0, 'o'},
        {WM_ENTERMENULOOP, sent | defwinproc | wparam, FALSE, 0, 'o'},
        {WM_INITMENU, sent | defwinproc | wparam, static_cast<WPARAM>(Bar), 0, 'o'},
        {WM_MENUSELECT, sent | defwinproc | wparam | lparam,
         MAKEWPARAM(0, MF_HILITE | MF_POPUP | MF_MOUSESELECT), Bar, 'o'},
        {WM_INITMENUPOPUP, sent | defwinproc | wparam, static_cast<WPARAM>(Sub), 0, 'o'},
        {WM_MENUSELECT, sent | defwinproc | wparam | lparam,
         MAKEWPARAM(1, MF_HILITE | MF_MOUSESELECT), Sub, 'o'},
        {WM_UNINITMENUPOPUP, sent | defwinproc | wparam, static_cast<WPARAM>(Sub), 0, 'o'},
        {WM_MENUSELECT, sent | defwinproc | wparam | lparam, MAKEWPARAM(0, 0xFFFF), 0, 'o'},
        {WM_EXITMENULOOP, sent | defwinproc | wparam, FALSE, 0, 'o'},
        {WM_COMMAND, posted | wparam, 1, 0, 'o'}}});
}

TEST_F(MenuBarTest, TheEntryUnderTheMouseIsHot) {
  RECT E;
  GetMenuItemRect(W, B, 1, &E);
  RECT WR;
  GetWindowRect(W, &WR);
  POINT Probe{E.left + 3 - WR.left, E.top + 3 - WR.top};
  COLORREF Bar = GetSysColor(COLOR_MENUBAR);
  EXPECT_EQ(TestScreen().Capture(W).Pixel(Probe.x, Probe.y), Bar);
  TestMouseMove(nullptr, Entry(1));
  EXPECT_NE(TestScreen().Capture(W).Pixel(Probe.x, Probe.y), Bar);
  TestMouseMove(nullptr, Entry(0));
  EXPECT_EQ(TestScreen().Capture(W).Pixel(Probe.x, Probe.y), Bar);
  TestMouseMove(W, Point(100, 100));
  TWinPicture P = TestScreen().Capture(W);
  RECT F;
  GetMenuItemRect(W, B, 0, &F);
  EXPECT_EQ(P.Pixel(F.left + 3 - WR.left, F.top + 3 - WR.top), Bar);
}

TEST_F(MenuBarTest, OwnerDrawnEntriesAreMeasuredAndDrawnByTheWindow) {
  static std::vector<DRAWITEMSTRUCT> Drawn;
  static int Measured;
  Drawn.clear();
  Measured = 0;
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM, LPARAM AL, LRESULT& AResult) {
    if (AMsg == WM_MEASUREITEM) {
      auto* MIS = reinterpret_cast<MEASUREITEMSTRUCT*>(AL);
      EXPECT_EQ(MIS->CtlType, ODT_MENU);
      EXPECT_EQ(MIS->itemID, 99u);
      ++Measured;
      MIS->itemWidth = 60;
      AResult = TRUE;
      return true;
    }
    if (AMsg == WM_DRAWITEM) {
      auto* DIS = reinterpret_cast<DRAWITEMSTRUCT*>(AL);
      Drawn.push_back(*DIS);
      HBRUSH Br = CreateSolidBrush(RGB(0, 0, 200));
      FillRect(DIS->hDC, &DIS->rcItem, Br);
      DeleteObject(Br);
      AResult = TRUE;
      return true;
    }
    return false;
  };
  ModifyMenu(B, 3, MF_BYPOSITION | MF_OWNERDRAW, 99, reinterpret_cast<LPCSTR>(0x77));
  DrawMenuBar(W);
  EXPECT_GE(Measured, 1);
  RECT E, WR;
  GetMenuItemRect(W, B, 3, &E);
  GetWindowRect(W, &WR);
  EXPECT_EQ(E.right - E.left, 60);
  TWinPicture P = TestScreen().Capture(W);
  ASSERT_FALSE(Drawn.empty());
  EXPECT_EQ(Drawn.back().itemData, 0x77u);
  EXPECT_EQ(reinterpret_cast<HMENU>(Drawn.back().hwndItem), B);
  // rcItem is in the coordinates of the window's frame context.
  RECT InWindow = E;
  OffsetRect(&InWindow, -WR.left, -WR.top);
  EXPECT_EQ(Drawn.back().rcItem, InWindow);
  EXPECT_EQ(P.Pixel(InWindow.left + 5, InWindow.top + 5), RGB(0, 0, 200));
}

TEST_F(MenuBarTest, TheMenuGoesWithItsWindowEvenWhileItRuns) {
  Step([&] {
    ASSERT_NE(WindowOf(File), nullptr);
    DestroyWindow(W);
  });
  TestKey('F', {VK_MENU});
  EXPECT_FALSE(IsWindow(W));
  EXPECT_FALSE(IsMenu(B));
  EXPECT_FALSE(IsMenu(Zoom));
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuBarTest, ABarWhoseMenuIsReplacedWhileItRunsEnds) {
  HMENU Other = Bar({{"&Other", 5}});
  Step([&] {
    ASSERT_NE(WindowOf(File), nullptr);
    SetMenu(W, Other);
  });
  TestKey('F', {VK_MENU});
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(Hilited(B, 0));
  DestroyMenu(B);
}

}  // namespace
