// Window objects: creation and destruction in Win32's message order, classes, window data, the
// tree of parents and owners, and window text.

#include "MsgSeq.h"

#include <cstring>

namespace {

// No WM_SHOWWINDOW is listed because the window is made without WS_VISIBLE. The wParam 0 of
// WM_NCCALCSIZE says that its lParam points to a plain RECT, not to NCCALCSIZE_PARAMS.
const TMsgSeq CreateOverlappedSeq = {"CreateOverlappedSeq",
                                     {{WM_GETMINMAXINFO},
                                      {WM_NCCREATE},
                                      {WM_NCCALCSIZE, sent | wparam, 0},
                                      {WM_CREATE},
                                      {WM_SIZE, sent | wparam, SIZE_RESTORED},
                                      {WM_MOVE}}};

// Unlike the overlapped window, the child gets no WM_GETMINMAXINFO. It has no frame, so its client
// area is the full 30 by 20, and WM_MOVE gives 10, 5 relative to the parent's client area. The
// entry with role 'p' is received by the parent: its wParam carries the event in the low word and
// the child's id 7 in the high word.
const TMsgSeq CreateVisibleChildSeq = {
    "CreateVisibleChildSeq",
    {{WM_NCCREATE},
     {WM_NCCALCSIZE, sent | wparam, 0},
     {WM_CREATE},
     {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(30, 20)},
     {WM_MOVE, sent | lparam, 0, MAKELPARAM(10, 5)},
     {WM_PARENTNOTIFY, sent | wparam, MAKEWPARAM(WM_CREATE, 7), 0, 'p'},
     {WM_SHOWWINDOW, sent | wparam, TRUE},
     {WM_WINDOWPOSCHANGING},
     {WM_WINDOWPOSCHANGED}}};

// WM_WINDOWPOSCHANGING comes twice but WM_WINDOWPOSCHANGED once, with the whole activation nested
// between them. WM_SETFOCUS carries defwinproc because it is the default handling of WM_ACTIVATE
// that sets the focus.
const TMsgSeq ShowOverlappedSeq = {"ShowOverlappedSeq",
                                   {{WM_SHOWWINDOW, sent | wparam, TRUE},
                                    {WM_WINDOWPOSCHANGING},
                                    // Activation comes before WM_WINDOWPOSCHANGED, as in Win32.
                                    {WM_WINDOWPOSCHANGING},
                                    {WM_ACTIVATEAPP, sent | wparam, TRUE},
                                    {WM_NCACTIVATE, sent | wparam, TRUE},
                                    {WM_ACTIVATE, sent | wparam, WA_ACTIVE},
                                    {WM_SETFOCUS, sent | defwinproc},
                                    {WM_WINDOWPOSCHANGED}}};

// The parent is told first, while the child still exists. The child is then hidden before it is
// destroyed; the grandchild gets no hide messages of its own, as it disappears together with the
// child.
const TMsgSeq DestroyChildTreeSeq = {
    "DestroyChildTreeSeq",
    {{WM_PARENTNOTIFY, sent | wparam, MAKEWPARAM(WM_DESTROY, 7), 0, 'p'},
     {WM_SHOWWINDOW, sent | wparam, FALSE, 0, 'c'},
     {WM_WINDOWPOSCHANGING, sent, 0, 0, 'c'},
     {WM_WINDOWPOSCHANGED, sent, 0, 0, 'c'},
     // WM_DESTROY from the top down, WM_NCDESTROY from the bottom up.
     {WM_DESTROY, sent, 0, 0, 'c'},
     {WM_DESTROY, sent, 0, 0, 'g'},
     {WM_NCDESTROY, sent, 0, 0, 'g'},
     {WM_NCDESTROY, sent, 0, 0, 'c'}}};

class WindowTest : public TSeqTest {};

TEST_F(WindowTest, CreationSendsMessagesInWin32Order) {
  HWND W = Make(WS_OVERLAPPEDWINDOW, Bounds(100, 100, 300, 200));
  ASSERT_TRUE(W);
  ExpectSequence(CreateOverlappedSeq);

  HWND P = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 200, 200), nullptr, 'p');
  // The parent's creation and activation are dropped here, so that the sequence below starts with
  // the child's WM_NCCREATE.
  Forget();
  // For a WS_CHILD window the menu argument is the child's id. The 7 given here is the one
  // expected in the high word of WM_PARENTNOTIFY.
  HWND C = CreateWindowEx(0, SeqClass(), "", WS_CHILD | WS_VISIBLE, 10, 5, 30, 20, P,
                          reinterpret_cast<HMENU>(7), nullptr, nullptr);
  ASSERT_TRUE(C);
  ExpectSequence(CreateVisibleChildSeq);
  // The window shown is already visible when WM_WINDOWPOSCHANGED arrives.
  EXPECT_TRUE(IsWindowVisible(C));
  DestroyWindow(C);
  Forget();
}

TEST_F(WindowTest, ShowingATopLevelWindowActivatesItBeforeWindowPosChanged) {
  // Created without WS_VISIBLE, so that ShowWindow has a hidden window to show and activate.
  HWND W = Make(WS_OVERLAPPEDWINDOW, Bounds(50, 50, 300, 200));
  Forget();
  ShowWindow(W, SW_SHOW);
  ExpectSequence(ShowOverlappedSeq);
  EXPECT_EQ(GetActiveWindow(), W);
  EXPECT_EQ(GetFocus(), W);
}

TEST_F(WindowTest, DestructionGoesDownWithWMDestroyAndUpWithWMNCDestroy) {
  HWND P = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 300), nullptr, 'p');
  HWND C = CreateWindowEx(0, SeqClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, P,
                          reinterpret_cast<HMENU>(7), nullptr, nullptr);
  // CreateWindowEx takes no role, so it is set by hand. It has to be in place before the
  // destruction, whose expected entries tell child and grandchild apart by role.
  TMsgRecorder::Get().SetRole(C, 'c');
  HWND G = Make(WS_CHILD | WS_VISIBLE, Bounds(5, 5, 20, 20), C, 'g');
  Forget();
  EXPECT_TRUE(DestroyWindow(C));
  ExpectSequence(DestroyChildTreeSeq);
  EXPECT_FALSE(IsWindow(C));
  EXPECT_FALSE(IsWindow(G));
  // The parent survives and must no longer link to the destroyed child.
  EXPECT_EQ(GetWindow(P, GW_CHILD), nullptr);
}

TEST_F(WindowTest, FailingCreationMessagesDestroyTheWindow) {
  struct TCase {
    UINT Msg;
    LRESULT Answer;
  };
  // The two messages refuse in different ways: WM_NCCREATE with FALSE, WM_CREATE with -1. A 0 from
  // WM_CREATE would let the creation go on.
  for (TCase Case : {TCase{WM_NCCREATE, FALSE}, TCase{WM_CREATE, -1}}) {
    // Static, because the Answer lambda below captures nothing and can still reach static locals.
    // They are assigned on each pass, since a static initialiser would run just once and keep the
    // first case.
    static UINT Failing;
    static LRESULT FailWith;
    Failing = Case.Msg;
    FailWith = Case.Answer;
    // Returning true puts AResult in place of the window's answer; returning false leaves the
    // other messages to their usual handling.
    TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
      if (AMsg != Failing) return false;
      AResult = FailWith;
      return true;
    };
    size_t Before = 0;
    // A failed creation returns no handle to pass to IsWindow, so a leftover window is found by
    // counting the top-level windows before and after. The counter travels through the LPARAM, and
    // TRUE keeps the enumeration going.
    EnumWindows(
        [](HWND, LPARAM ACount) {
          ++*reinterpret_cast<size_t*>(ACount);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&Before));
    EXPECT_EQ(Make(WS_OVERLAPPEDWINDOW, Bounds(0, 0, 50, 50)), nullptr) << MsgName(Case.Msg);
    size_t After = 0;
    EnumWindows(
        [](HWND, LPARAM ACount) {
          ++*reinterpret_cast<size_t*>(ACount);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&After));
    EXPECT_EQ(Before, After) << MsgName(Case.Msg);
    // The window got its last message before it went.
    ASSERT_FALSE(TMsgRecorder::Get().Log().empty());
    // This holds for both cases: even a window refused at WM_NCCREATE, which never saw WM_CREATE,
    // is told of its end.
    EXPECT_EQ(TMsgRecorder::Get().Log().back().Msg, WM_NCDESTROY);
    // The hook must go before the next pass and the next test, or it would go on refusing windows.
    TMsgRecorder::Get().Answer = nullptr;
    Forget();
  }
}

TEST_F(WindowTest, ClassesAreRegisteredOnceAndKeptWhileTheyHaveWindows) {
  WNDCLASS C;
  C.lpfnWndProc = DefWindowProc;
  C.lpszClassName = "WindowTestClass";
  ATOM A = RegisterClass(&C);
  ASSERT_NE(A, 0);
  EXPECT_EQ(RegisterClass(&C), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  // The atom stands in for the class name, so the class must be found by either.
  HWND W = CreateWindowEx(0, MAKEINTATOM(A), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                          nullptr);
  ASSERT_TRUE(W);
  char Name[64];
  // The result is the length without the terminating zero: "WindowTestClass" has 15 characters.
  EXPECT_EQ(GetClassName(W, Name, sizeof(Name)), 15);
  EXPECT_STREQ(Name, "WindowTestClass");
  // The lower-case spelling still finds the class, since the error is that it has windows and not
  // that it is unknown.
  EXPECT_FALSE(UnregisterClass("windowtestclass", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(W);
  // With its one window destroyed the class can go, and the creation that follows must fail for
  // want of a class.
  EXPECT_TRUE(UnregisterClass("WindowTestClass", nullptr));
  EXPECT_EQ(CreateWindowEx(0, "WindowTestClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  // A child needs a parent; without one the creation is refused before any window exists.
  EXPECT_EQ(
      CreateWindowEx(0, SeqClass(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

TEST_F(WindowTest, StyleChangesAreAnnouncedAndTheFrameFollowsOnlyWithFrameChanged) {
  HWND P = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200));
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 100, 80), P, 'c');
  Forget();
  LONG Old = GetWindowLong(C, GWL_STYLE);
  // SetWindowLong returns the previous value, here the style without WS_BORDER.
  EXPECT_EQ(SetWindowLong(C, GWL_STYLE, Old | WS_BORDER), Old);
  ExpectSequence({"SetStyleSeq",
                  {{WM_STYLECHANGING, sent | wparam, static_cast<WPARAM>(GWL_STYLE)},
                   {WM_STYLECHANGED, sent | wparam, static_cast<WPARAM>(GWL_STYLE)}}});
  RECT R;
  GetClientRect(C, &R);
  EXPECT_EQ(R.right, 100);  // not yet
  // The zeros for position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE. What remains
  // is SWP_FRAMECHANGED, which makes the window calculate its client area again.
  SetWindowPos(C, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  GetClientRect(C, &R);
  // The border takes one pixel on each side: 100 - 2 = 98 wide and 80 - 2 = 78 high.
  EXPECT_EQ(R, Rect(0, 0, 98, 78));
  // WM_EX_TOPMOST changes only through SetWindowPos.
  SetWindowLong(P, GWL_EXSTYLE, WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLong(P, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(WindowTest, WindowDataHoldsUserDataIdsAndExtraBytes) {
  WNDCLASS C;
  C.lpfnWndProc = DefWindowProc;
  // Twelve bytes hold an eight-byte value at offset 0 and a four-byte one at offset 8. An
  // eight-byte access at 8 would end at 16, past the extra bytes.
  C.cbWndExtra = 12;
  C.lpszClassName = "WindowTestExtra";
  RegisterClass(&C);
  HWND W = CreateWindowEx(0, "WindowTestExtra", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                          nullptr, nullptr);
  int Object = 0;
  SetWindowLongPtr(W, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&Object));
  EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtr(W, GWLP_USERDATA)), &Object);
  // Extra bytes start out as zero, so the previous value returned is 0.
  EXPECT_EQ(SetWindowLongPtr(W, 0, 0x1234), 0);
  EXPECT_EQ(GetWindowLongPtr(W, 0), 0x1234);
  EXPECT_EQ(SetWindowLong(W, 8, 77), 0);
  EXPECT_EQ(GetWindowLong(W, 8), 77);
  EXPECT_EQ(GetWindowLongPtr(W, 8), 0);  // eight bytes do not fit from offset 8
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(W, GWLP_WNDPROC)), &DefWindowProc);
  DestroyWindow(W);
  UnregisterClass("WindowTestExtra", nullptr);
  // A 0 could also be a stored value, so the last error is what shows that the handle is no longer
  // valid.
  EXPECT_EQ(GetWindowLongPtr(W, GWLP_USERDATA), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTest, AWindowCanMoveIntoAWindowOfAnotherTree) {
  HWND A = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 300, 300));
  HWND B = Make(WS_POPUP | WS_VISIBLE, Bounds(400, 0, 300, 300));
  HWND Kid = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 20, 30, 40), A);
  HWND Other = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 50, 50), B);
  // SetParent returns the previous parent. Other lies at the origin of B, which stands at 400, 0,
  // so Kid's own 10, 20 becomes 410, 20 on the screen.
  EXPECT_EQ(SetParent(Kid, Other), A);
  EXPECT_EQ(GetParent(Kid), Other);
  // IsChild accepts descendants at any depth; Kid is B's grandchild by now.
  EXPECT_TRUE(IsChild(B, Kid));
  EXPECT_EQ(GetAncestor(Kid, GA_ROOT), B);
  RECT R;
  GetWindowRect(Kid, &R);
  // The coordinates keep their values, now in the new parent's client area.
  EXPECT_EQ(R, Bounds(410, 20, 30, 40));
  EXPECT_TRUE(IsWindowVisible(Kid));
  // A parent may not go into its own child.
  EXPECT_EQ(SetParent(Other, Kid), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Nil makes it top-level; a top-level window is the desktop's child.
  EXPECT_EQ(SetParent(Kid, nullptr), Other);
  EXPECT_EQ(GetAncestor(Kid, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetAncestor(Kid, GA_ROOT), Kid);
}

TEST_F(WindowTest, OwnersAndParentsAnswerAsInWin32) {
  HWND Owner = Make(WS_OVERLAPPEDWINDOW, Bounds(0, 0, 100, 100));
  HWND Child = Make(WS_CHILD, Bounds(0, 0, 10, 10), Owner);
  // A top-level window created with a child as "parent" is owned by the child's top-level window.
  HWND Popup = Make(WS_POPUP, Bounds(0, 0, 10, 10), Child);
  HWND Overlapped = Make(WS_OVERLAPPED, Bounds(0, 0, 10, 10), Owner);
  EXPECT_EQ(GetWindow(Popup, GW_OWNER), Owner);
  EXPECT_EQ(GetParent(Popup), Owner);         // a popup's "parent" is its owner
  EXPECT_EQ(GetParent(Overlapped), nullptr);  // an overlapped window has none
  EXPECT_EQ(GetWindow(Overlapped, GW_OWNER), Owner);
  EXPECT_EQ(GetParent(Child), Owner);
  // GA_ROOTOWNER follows owner links as well as parents, so it goes on from the popup to Owner,
  // where GA_ROOT would stop at the popup itself.
  EXPECT_EQ(GetAncestor(Popup, GA_ROOTOWNER), Owner);
  // Destroying the owner takes the owned windows first.
  Forget();
  DestroyWindow(Owner);
  EXPECT_FALSE(IsWindow(Popup));
  EXPECT_FALSE(IsWindow(Overlapped));
  const auto& Log = TMsgRecorder::Get().Log();
  ASSERT_FALSE(Log.empty());
  // The first message recorded goes to another window, which shows that the owner's own
  // destruction messages come later.
  EXPECT_NE(Log.front().Wnd, Owner);
  Forget();
}

TEST_F(WindowTest, TextIsUtf8AndTruncatedOnCharacterBoundaries) {
  // The literal is split because a hex escape takes in every hex digit that follows: "\x9Fe" would
  // be read as one escape.
  HWND W = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, 0, 0,
                "Gr\xC3\xBC\xC3\x9F"
                "e");  // Grüße
  // Lengths count bytes, not characters: "G", "r" and "e" take one each, "ü" and "ß" two each, 7
  // in all.
  EXPECT_EQ(GetWindowTextLength(W), 7);
  char Buf[16];
  EXPECT_EQ(GetWindowText(W, Buf, sizeof(Buf)), 7);
  EXPECT_STREQ(Buf,
               "Gr\xC3\xBC\xC3\x9F"
               "e");
  // Four bytes of room: "Gr" and not half of "ü".
  EXPECT_EQ(GetWindowText(W, Buf, 4), 2);
  // One of the four bytes is needed for the terminating zero. The three left would hold "Gr" and
  // the first byte of "ü", so the copy stops after "Gr".
  EXPECT_STREQ(Buf, "Gr");
  EXPECT_TRUE(SetWindowText(W, "Hello"));
  EXPECT_EQ(GetWindowText(W, Buf, sizeof(Buf)), 5);
  EXPECT_EQ(FindWindow(SeqClass(), "Hello"), W);
}

TEST_F(WindowTest, PropertiesTakeNamesAndAtoms) {
  HWND W = Make(WS_POPUP, Bounds(0, 0, 10, 10));
  ATOM A = GlobalAddAtom("WindowTestProp");
  // These serve just as two distinct addresses to store and compare.
  int X = 0, Y = 0;
  EXPECT_TRUE(SetProp(W, "Named", &X));
  EXPECT_TRUE(SetProp(W, MAKEINTATOM(A), &Y));
  // Property names are matched without regard to case.
  EXPECT_EQ(GetProp(W, "named"), &X);
  EXPECT_EQ(GetProp(W, "WindowTestProp"), &Y);  // the atom's name reaches the same property
  EXPECT_EQ(RemoveProp(W, MAKEINTATOM(A)), &Y);
  EXPECT_EQ(GetProp(W, MAKEINTATOM(A)), nullptr);
  GlobalDeleteAtom(A);
}

TEST_F(WindowTest, EnableWindowCancelsModesAndTakesTheFocusAway) {
  HWND P = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, 'p');
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 50, 50), P, 'c');
  SetFocus(C);
  ASSERT_EQ(GetFocus(), C);
  Forget();
  EXPECT_FALSE(EnableWindow(C, FALSE));  // it was enabled
  // The window loses the focus before it hears that it is disabled. The wParam 0 of WM_KILLFOCUS
  // means that no other window receives the focus.
  ExpectSequence({"DisableFocusedSeq",
                  {{WM_CANCELMODE, sent, 0, 0, 'c'},
                   {WM_KILLFOCUS, sent | wparam, 0, 0, 'c'},
                   {WM_ENABLE, sent | wparam, FALSE, 0, 'c'}}});
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(IsWindowEnabled(C));
  EXPECT_EQ(SetFocus(C), nullptr);  // a disabled window cannot take it
  EXPECT_EQ(GetFocus(), nullptr);
  // The result tells whether the window was disabled before, hence TRUE here and FALSE above.
  EXPECT_TRUE(EnableWindow(C, TRUE));
  // WM_ENABLE stands alone: enabling the window again does not give it the focus back.
  ExpectSequence({"EnableSeq", {{WM_ENABLE, sent | wparam, TRUE, 0, 'c'}}});
}

}  // namespace
