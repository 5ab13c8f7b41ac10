// Positioning: SetWindowPos and its batches, ShowWindow, z-order, coordinates and the windows at a
// point.

#include "MsgSeq.h"

#include <vector>

namespace {

// A window's rectangle in its parent's client coordinates.
RECT InParent(HWND AWnd) {
  // The rectangle is mapped as two points, from the screen to the parent.
  RECT R;
  GetWindowRect(AWnd, &R);
  MapWindowPoints(nullptr, GetAncestor(AWnd, GA_PARENT), reinterpret_cast<POINT*>(&R), 2);
  return R;
}

// GW_CHILD gives the topmost child and GW_HWNDNEXT steps downwards, so the front of the vector is
// the top of the z-order. A parent without children gives an empty vector.
std::vector<HWND> ZOrder(HWND AParent) {
  std::vector<HWND> R;
  for (HWND H = GetWindow(AParent, GW_CHILD); H; H = GetWindow(H, GW_HWNDNEXT)) R.push_back(H);
  return R;
}

// Each test starts with Top, a visible popup at (100, 50) with no border, so a child's screen
// position is its own position plus (100, 50).
class WinPosTest : public TSeqTest {
 protected:
  void SetUp() override {
    TSeqTest::SetUp();
    Top = Make(WS_POPUP | WS_VISIBLE, Bounds(100, 50, 400, 300), nullptr, 'p');
  }
  HWND Top = nullptr;
};

// A pure move: size, z-order and activation stay as they are, so the matching arguments of
// SetWindowPos are ignored. The tests also compare these flags with those the messages carry.
constexpr UINT MoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

TEST_F(WinPosTest, MovingAndSizingSendTheirMessages) {
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 40), Top, 'c');
  // Creating the window sends messages of its own; they must be out of the log before the sequence
  // is checked.
  Forget();
  SetWindowPos(C, nullptr, 20, 30, 0, 0, MoveFlags);
  // A move leaves the client size alone, which SWP_NOCLIENTSIZE reports, so WM_NCCALCSIZE and
  // WM_SIZE are not expected. WM_MOVE comes out of the default handling of WM_WINDOWPOSCHANGED and
  // carries the client position.
  ExpectSequence({"MoveChildSeq",
                  {{WM_WINDOWPOSCHANGING, sent | posflags, 0, 0, 'c', MoveFlags},
                   {WM_WINDOWPOSCHANGED, sent | posflags, 0, 0, 'c', MoveFlags | SWP_NOCLIENTSIZE},
                   {WM_MOVE, sent | defwinproc | lparam, 0, MAKELPARAM(20, 30), 'c'}}});
  // The reverse case: the client area is recalculated and WM_SIZE follows, but no WM_MOVE. Without
  // a border the client is the full 70 x 60.
  SetWindowPos(C, nullptr, 0, 0, 70, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ExpectSequence(
      {"SizeChildSeq",
       {{WM_WINDOWPOSCHANGING, sent, 0, 0, 'c'},
        {WM_NCCALCSIZE, sent | wparam, TRUE, 0, 'c'},
        {WM_WINDOWPOSCHANGED, sent | posflags, 0, 0, 'c',
         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCLIENTMOVE},
        {WM_SIZE, sent | defwinproc | wparam | lparam, SIZE_RESTORED, MAKELPARAM(70, 60), 'c'}}});
  EXPECT_EQ(InParent(C), Bounds(20, 30, 70, 60));
  // Nothing to change: the window is asked, and hears nothing more.
  SetWindowPos(C, nullptr, 20, 30, 70, 60, SWP_NOZORDER | SWP_NOACTIVATE);
  ExpectSequence({"NoChangeSeq", {{WM_WINDOWPOSCHANGING, sent, 0, 0, 'c'}}});
}

TEST_F(WinPosTest, TheRequestCanBeChangedByWindowPosChanging) {
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 40), Top, 'c');
  // The hook edits the WINDOWPOS in place and returns false, so normal handling goes on with the
  // changed request: x becomes 99 while y keeps the 30 asked for.
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM, LPARAM ALParam, LRESULT&) {
    if (AMsg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(ALParam)->x = 99;
    return false;
  };
  SetWindowPos(C, nullptr, 20, 30, 0, 0, MoveFlags);
  EXPECT_EQ(InParent(C).left, 99);
  EXPECT_EQ(InParent(C).top, 30);
}

TEST_F(WinPosTest, ZOrderAmongSiblings) {
  HWND A = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 10, 10), Top);
  HWND B = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 10, 10), Top);
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 10, 10), Top);
  // A new window goes on top of its siblings.
  EXPECT_EQ(ZOrder(Top), (std::vector<HWND>{C, B, A}));
  SetWindowPos(A, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ZOrder(Top), (std::vector<HWND>{A, C, B}));
  SetWindowPos(A, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ZOrder(Top), (std::vector<HWND>{C, B, A}));
  // The second argument names the window that will lie directly above, so A lands between C and B.
  SetWindowPos(A, C, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // below C
  EXPECT_EQ(ZOrder(Top), (std::vector<HWND>{C, A, B}));
  BringWindowToTop(B);
  EXPECT_EQ(ZOrder(Top), (std::vector<HWND>{B, C, A}));
  // Already at the top: the change is no change, and WM_WINDOWPOSCHANGED stays away.
  Forget();
  // B was made without a role, and the expected sequence names windows by role.
  TMsgRecorder::Get().SetRole(B, 'b');
  SetWindowPos(B, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ExpectSequence({"TopAgainSeq", {{WM_WINDOWPOSCHANGING, sent, 0, 0, 'b'}}});
}

TEST_F(WinPosTest, TopmostWindowsStayAboveTheOthers) {
  HWND N1 = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10));
  HWND T1 = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10), nullptr, 0, WS_EX_TOPMOST);
  HWND N2 = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10));
  // N2 is newer but not topmost, so it goes below T1; the order from the top is T1, N2, N1, Top.
  EXPECT_EQ(GetTopWindow(nullptr), T1);
  EXPECT_EQ(GetWindow(T1, GW_HWNDNEXT), N2);
  // Joining the topmost group also puts N1 above T1, which was in it first.
  SetWindowPos(N1, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(GetWindowLong(N1, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetTopWindow(nullptr), N1);
  // Sent to the bottom, a topmost window loses its status.
  SetWindowPos(T1, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(GetWindowLong(T1, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // GW_HWNDLAST gives the lowest sibling, which is now T1 itself.
  EXPECT_EQ(GetWindow(T1, GW_HWNDLAST), T1);
  SetWindowPos(N1, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(GetWindowLong(N1, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(WinPosTest, ABatchMovesAllWindowsAtOnce) {
  std::vector<HWND> Kids;
  for (int I = 0; I < 3; ++I)
    Kids.push_back(
        Make(WS_CHILD | WS_VISIBLE, Bounds(I * 10, 0, 6, 6), Top, static_cast<char>('a' + I)));
  // Each window's WM_WINDOWPOSCHANGED finds every window of the batch at its new place.
  static std::vector<HWND>* Batch;
  // The hook captures nothing and reaches its data through these statics. They outlive the test,
  // so they are set anew on each run.
  static int Seen, Moved;
  Batch = &Kids;
  Seen = Moved = 0;
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT&) {
    if (AMsg != WM_WINDOWPOSCHANGED) return false;
    ++Seen;
    for (HWND K : *Batch)
      if (InParent(K).top == 100) ++Moved;
    return false;
  };
  Forget();
  HDWP D = BeginDeferWindowPos(3);
  ASSERT_TRUE(D);
  for (int I = 0; I < 3; ++I) {
    // The handle is stored again after each call, since DeferWindowPos may return a different one.
    // The windows are visible already, so SWP_SHOWWINDOW adds no WM_SHOWWINDOW to the sequence.
    D = DeferWindowPos(D, Kids[static_cast<size_t>(I)], HWND_TOP, I * 10, 100, 0, 0,
                       SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ASSERT_TRUE(D);
  }
  EXPECT_EQ(InParent(Kids[0]).top, 0);  // nothing moves before the batch ends
  EXPECT_TRUE(EndDeferWindowPos(D));
  EXPECT_EQ(Seen, 3);
  // Three messages each find all three windows moved, 3 x 3 = 9. Moving them one after another
  // would give 1 + 2 + 3 = 6.
  EXPECT_EQ(Moved, 9);
  // All three windows are asked before any is told: the WM_WINDOWPOSCHANGING messages come while
  // the batch is being filled, the rest when it ends.
  ExpectSequence({"BatchSeq",
                  {{WM_WINDOWPOSCHANGING, sent, 0, 0, 'a'},
                   {WM_WINDOWPOSCHANGING, sent, 0, 0, 'b'},
                   {WM_WINDOWPOSCHANGING, sent, 0, 0, 'c'},
                   {WM_WINDOWPOSCHANGED, sent, 0, 0, 'a'},
                   {WM_MOVE, sent | defwinproc, 0, 0, 'a'},
                   {WM_WINDOWPOSCHANGED, sent, 0, 0, 'b'},
                   {WM_MOVE, sent | defwinproc, 0, 0, 'b'},
                   {WM_WINDOWPOSCHANGED, sent, 0, 0, 'c'},
                   {WM_MOVE, sent | defwinproc, 0, 0, 'c'}}});
  // Each went to the top in turn: the last one is on top.
  EXPECT_EQ(ZOrder(Top).front(), Kids[2]);
}

TEST_F(WinPosTest, BatchFailuresAreReportedAsSystemErrors) {
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 6, 6), Top);
  HDWP D = BeginDeferWindowPos(2);
  // A valid entry goes in first, so that the test can show it is dropped with the batch.
  D = DeferWindowPos(D, C, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_TRUE(D);
  HWND Gone = Make(WS_CHILD, Bounds(0, 0, 1, 1), Top);
  DestroyWindow(Gone);
  // The null result is not stored in D, which keeps the old handle for the check that the batch no
  // longer exists.
  EXPECT_EQ(DeferWindowPos(D, Gone, nullptr, 0, 0, 0, 0, SWP_NOSIZE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // The failed batch is gone, and nothing of it was applied.
  EXPECT_FALSE(EndDeferWindowPos(D));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DWP_HANDLE);
  // C had been queued for (5, 5) and must still be where it was made.
  EXPECT_EQ(InParent(C).left, 0);
  EXPECT_EQ(BeginDeferWindowPos(-1), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  try {
    // The error code is set by hand, so the exception does not depend on which call failed last.
    SetLastError(ERROR_INVALID_DWP_HANDLE);
    RaiseLastWin32Error();
    FAIL() << "no exception";
  } catch (const EOSError& E) {
    EXPECT_EQ(E.ErrorCode, static_cast<Cardinal>(ERROR_INVALID_DWP_HANDLE));
    // A fragment of the text is enough; the wording around it may differ.
    EXPECT_NE(E.Message().find("multiple-window position"), String::npos) << E.Message();
  }
}

TEST_F(WinPosTest, ABatchMergesTwoEntriesForOneWindow) {
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 6, 6), Top);
  HDWP D = BeginDeferWindowPos(1);
  D = DeferWindowPos(D, C, nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The zero position here is covered by SWP_NOMOVE and must not overwrite the 5, 6 queued before,
  // just as the first entry's zero size must not count. The merged entry moves and sizes C in one
  // go.
  D = DeferWindowPos(D, C, nullptr, 0, 0, 20, 30, SWP_NOMOVE | SWP_NOZORDER);
  EndDeferWindowPos(D);
  EXPECT_EQ(InParent(C), Bounds(5, 6, 20, 30));
}

TEST_F(WinPosTest, InAHiddenParentShowingOnlyChangesTheStyle) {
  HWND Hidden = Make(WS_POPUP, Bounds(0, 0, 100, 100));
  HWND C = Make(WS_CHILD, Bounds(0, 0, 10, 10), Hidden, 'c');
  Forget();
  ShowWindow(C, SW_SHOW);
  // Nothing changes on the screen, so no position messages are expected.
  ExpectSequence({"ShowInHiddenParentSeq", {{WM_SHOWWINDOW, sent | wparam, TRUE, 0, 'c'}}});
  EXPECT_TRUE(GetWindowLong(C, GWL_STYLE) & WS_VISIBLE);
  // The style bit belongs to C alone, while IsWindowVisible also looks at its parents. Showing
  // Hidden below therefore makes C visible without touching it.
  EXPECT_FALSE(IsWindowVisible(C));
  ShowWindow(Hidden, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(C));
  Forget();
  // A child hidden while visible moves and sends its position messages.
  ShowWindow(C, SW_HIDE);
  ExpectSequence({"HideChildSeq",
                  {{WM_SHOWWINDOW, sent | wparam, FALSE, 0, 'c'},
                   {WM_WINDOWPOSCHANGING, sent | posflags, 0, 0, 'c',
                    SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER},
                   {WM_WINDOWPOSCHANGED, sent, 0, 0, 'c'}}});
  // ShowWindow returns whether the window was visible before the call.
  EXPECT_FALSE(ShowWindow(C, SW_HIDE));  // it was hidden already: no message
  ExpectSequence({"HideAgainSeq", {}});
}

TEST_F(WinPosTest, MaximiseFillsTheWorkAreaAndRestoreReturns) {
  HWND W = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(10, 20, 300, 200));
  Forget();
  ShowWindow(W, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(W));
  RECT R;
  GetWindowRect(W, &R);
  // The work area is the whole 1920 x 1080 screen here, with nothing set aside for a taskbar.
  EXPECT_EQ(R, Rect(0, 0, 1920, 1080));
  bool SawMaximized = false;
  // The log is searched for the one message that matters, so the others sent while maximising are
  // free to vary.
  for (const TRecorded& E : TMsgRecorder::Get().Log())
    if (E.Msg == WM_SIZE && E.WParam == SIZE_MAXIMIZED) SawMaximized = true;
  EXPECT_TRUE(SawMaximized);
  ShowWindow(W, SW_RESTORE);
  GetWindowRect(W, &R);
  EXPECT_EQ(R, Bounds(10, 20, 300, 200));
  WINDOWPLACEMENT P;
  GetWindowPlacement(W, &P);
  EXPECT_EQ(P.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  ShowWindow(W, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(W));
  GetWindowPlacement(W, &P);
  // While minimised, the window still remembers the rectangle it will be restored to.
  EXPECT_EQ(P.rcNormalPosition, Bounds(10, 20, 300, 200));
}

TEST_F(WinPosTest, CoordinatesFollowFramesAndParents) {
  HWND C =
      Make(WS_CHILD | WS_VISIBLE | WS_BORDER, Bounds(20, 10, 100, 80), Top, 0, WS_EX_CLIENTEDGE);
  RECT W, Cl;
  GetWindowRect(C, &W);
  GetClientRect(C, &Cl);
  // Top's origin (100, 50) plus the child's (20, 10). The client area starts 3 pixels further in,
  // at (123, 63).
  EXPECT_EQ(W, Bounds(120, 60, 100, 80));
  EXPECT_EQ(Cl, Rect(0, 0, 94, 74));  // 1 border + 2 edge on each side
  POINT P{0, 0};
  ClientToScreen(C, &P);
  EXPECT_EQ(P, Point(123, 63));
  ScreenToClient(C, &P);
  EXPECT_EQ(P, Point(0, 0));
  POINT Q{5, 5};
  int Offset = MapWindowPoints(C, Top, &Q, 1);
  // The child's client origin lies at (20 + 3, 10 + 3) in Top, so (5, 5) becomes (28, 18).
  EXPECT_EQ(Q, Point(28, 18));
  // The return value packs the shift itself, 23 in the low word and 13 in the high word.
  EXPECT_EQ(Offset, static_cast<int>(MAKELONG(23, 13)));
}

TEST_F(WinPosTest, TopLevelWindowsHaveNoFrameOnTheHeadlessScreen) {
  struct TCase {
    DWORD Style;
    DWORD ExStyle;
    bool Menu;
    // What stays inside reduces the client: a border takes 1 pixel a side (298), a dialog frame 3
    // (294), a client edge 2 (296), a vertical scroll bar 17 on one side (283) and a menu bar 20
    // at the top (180).
    RECT Client;  // for a 300 x 200 window
  };
  // The desktop draws captions and sizing borders outside a top-level window; what the window
  // system draws itself stays inside it.
  const TCase Cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, false, Rect(0, 0, 300, 200)},
      {WS_OVERLAPPEDWINDOW, 0, true, Rect(0, 0, 300, 180)},
      {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false, Rect(0, 0, 300, 200)},
      {WS_POPUP | WS_BORDER, 0, false, Rect(0, 0, 298, 198)},
      {WS_POPUP | WS_DLGFRAME, 0, false, Rect(0, 0, 294, 194)},
      {WS_POPUP, WS_EX_CLIENTEDGE, false, Rect(0, 0, 296, 196)},
      {WS_POPUP | WS_VSCROLL, 0, false, Rect(0, 0, 283, 200)},
  };
  for (const TCase& C : Cases) {
    HWND W = Make(C.Style, Bounds(10, 10, 300, 200), nullptr, 0, C.ExStyle);
    HMENU Bar = C.Menu ? CreateMenu() : nullptr;
    if (Bar) SetMenu(W, Bar);
    RECT R;
    GetClientRect(W, &R);
    EXPECT_EQ(R, C.Client) << std::hex << C.Style << " " << C.ExStyle;
    // The way back: growing the client rectangle by the frame must give the window's width of 300
    // again. AdjustWindowRectEx does not count scroll bars, so that case is left out.
    RECT A = R;
    AdjustWindowRectEx(&A, C.Style & ~WS_VSCROLL, C.Menu, C.ExStyle);
    if (!(C.Style & WS_VSCROLL)) {
      EXPECT_EQ(A.right - A.left, 300) << std::hex << C.Style;
    }
    if (Bar) {
      // DestroyWindow also destroys a menu still attached to the window, so the bar is detached
      // first and destroyed once.
      SetMenu(W, nullptr);
      DestroyMenu(Bar);
    }
    DestroyWindow(W);
  }
  // A child window draws its own caption and frame.
  RECT A = Rect(0, 0, 100, 100);
  AdjustWindowRectEx(&A, WS_CHILD | WS_OVERLAPPEDWINDOW, FALSE, 0);
  // The frame takes 4 pixels on each side, and the caption another 23 at the top, which makes 27.
  EXPECT_EQ(A, Rect(-4, -27, 104, 104));
}

TEST_F(WinPosTest, WindowFromPointFollowsVisibilityEnablingAndTransparentHits) {
  HWND Under = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 100, 100), Top, 'u');
  HWND Over = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 100, 100), Top, 'o');
  // This is (50, 50) in Top, inside both children. Over was made last and so lies above Under.
  POINT P{150, 100};  // screen point over both
  EXPECT_EQ(WindowFromPoint(P), Over);
  // HTTRANSPARENT passes the point to the window below.
  static HWND Transparent;
  // A static again, as the hook captures nothing; setting it to null later switches the hook off,
  // because no window matches.
  Transparent = Over;
  TMsgRecorder::Get().Answer = [](HWND AWnd, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
    if (AMsg != WM_NCHITTEST || AWnd != Transparent) return false;
    AResult = HTTRANSPARENT;
    return true;
  };
  EXPECT_EQ(WindowFromPoint(P), Under);
  Transparent = nullptr;
  // A disabled child is not there for the mouse: the point falls through to what lies below.
  EnableWindow(Over, FALSE);
  EXPECT_EQ(WindowFromPoint(P), Under);
  EnableWindow(Under, FALSE);
  // With both children disabled, the point belongs to their parent.
  EXPECT_EQ(WindowFromPoint(P), Top);
  ShowWindow(Over, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(P), Top);
  // (5, 5) lies outside Top, which starts at (100, 50), so just the desktop is left.
  EXPECT_EQ(WindowFromPoint(Point(5, 5)), GetDesktopWindow());
}

TEST_F(WinPosTest, ChildWindowFromPointExSkipsWhatItIsTold) {
  HWND Hidden = Make(WS_CHILD, Bounds(0, 0, 50, 50), Top);
  HWND Disabled = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, Bounds(0, 0, 50, 50), Top);
  HWND Transparent = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 50, 50), Top, 0, WS_EX_TRANSPARENT);
  HWND Plain = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 80, 80), Top);
  // Plain was made last and would cover the others, and Hidden was made first and would lie
  // beneath them; the two calls put them at opposite ends.
  SetWindowPos(Plain, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(Hidden, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Z-order from the top: Hidden, Transparent, Disabled, Plain.
  struct TCase {
    UINT Flags;
    HWND Expected;
  };
  // Each row adds one flag that rules out the previous answer, so the result moves one window down
  // the z-order.
  const TCase Cases[] = {
      {CWP_ALL, Hidden},
      {CWP_SKIPINVISIBLE, Transparent},
      {CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT, Disabled},
      {CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT | CWP_SKIPDISABLED, Plain},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(ChildWindowFromPointEx(Top, Point(10, 10), C.Flags), C.Expected) << C.Flags;
  // (70, 70) is outside the three 50 x 50 children but inside Plain, which is 80 x 80.
  EXPECT_EQ(ChildWindowFromPointEx(Top, Point(70, 70), CWP_ALL), Plain);
  // Inside the parent but over no child gives the parent itself; a point outside the parent gives
  // null.
  EXPECT_EQ(ChildWindowFromPointEx(Top, Point(200, 200), CWP_ALL), Top);
  EXPECT_EQ(ChildWindowFromPointEx(Top, Point(-1, 0), CWP_ALL), nullptr);
  // The plain function takes no flags and skips nothing, so it finds even the hidden child.
  EXPECT_EQ(ChildWindowFromPoint(Top, Point(10, 10)), Hidden);
}

}  // namespace
