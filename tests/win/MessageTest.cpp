// The queue: sent and posted messages, the order GetMessage takes them in, filters, hooks,
// registered messages, timers on the virtual clock, key translation, and nested loops on the
// headless screen.

#include "MsgSeq.h"
#include "support/WinTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Gives the cases a visible popup window W on the headless screen and drives the message queue
// through it. A case queues messages, input, timers or scripted steps, then either pumps and
// compares what TMsgRecorder logged with an expected sequence, or takes messages itself with
// PeekMessage and GetMessage. A case may set the recorder's Answer callback, which stands in for
// the window procedure when it returns true and leaves the default handling to run when it returns
// false. Hook and timer procedures cannot capture, so their state is static and is reset at the
// start of each case that uses it.
class MessageTest : public TSeqTest {
 protected:
  void SetUp() override {
    TSeqTest::SetUp();
    W = Make(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 200, 150), nullptr, 'w');
    // Pump first, then forget: what the creation of a visible window queued must be gone from both
    // the queue and the log before a case counts messages.
    TestPump();
    Forget();
  }
  HWND W = nullptr;
};

TEST_F(MessageTest, APostedMessageArrivesAfterTheCurrentOneAndSentOnesAtOnce) {
  // While WM_USER is handled, a posted message waits and a sent one comes in the middle.
  TMsgRecorder::Get().Answer = [](HWND AWnd, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
    if (AMsg == WM_USER) {
      // The post comes before the send on purpose. The log must still show WM_USER + 2 first,
      // because a send runs inside the call while a post waits for the next pump.
      PostMessage(AWnd, WM_USER + 1, 0, 0);
      SendMessage(AWnd, WM_USER + 2, 0, 0);
      AResult = 42;
      return true;
    }
    return AMsg == WM_USER + 1 || AMsg == WM_USER + 2;
  };
  // The 42 set in AResult comes back to the sender. WM_USER + 1 is still queued at this point and
  // is logged only by the pump below.
  EXPECT_EQ(SendMessage(W, WM_USER, 0, 0), 42);
  TestPumpRecorded();
  ExpectSequence(
      {"PostAfterSendSeq", {{WM_USER, sent}, {WM_USER + 2, sent}, {WM_USER + 1, posted}}});
}

TEST_F(MessageTest, GetMessageTakesPostedThenInputThenPaintThenTimers) {
  // The four sources are made ready in the reverse of the expected order (timer, paint, mouse,
  // post), so the result can come only from the queue's priorities and not from the order of
  // arrival.
  SetTimer(W, 1, 10, nullptr);
  TestScreen().AdvanceClock(10);
  InvalidateRect(W, nullptr, TRUE);
  RECT R;
  GetWindowRect(W, &R);
  // The point must lie over W for the move to be addressed to it. A popup without a border has its
  // client area right at the corner, so this is WM_MOUSEMOVE and not the non-client message.
  TestScreen().MoveMouse(Point(R.left + 5, R.top + 5));
  PostMessage(W, WM_USER, 0, 0);
  std::vector<UINT> Order;
  MSG M;
  while (Order.size() < 4 && PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
    Order.push_back(M.message);
    // Dispatching is part of the test: WM_PAINT is made anew as long as the window has an invalid
    // region, so without its handling the loop would see it again and never reach WM_TIMER.
    DispatchMessage(&M);
  }
  EXPECT_EQ(Order, (std::vector<UINT>{WM_USER, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
  KillTimer(W, 1);
}

TEST_F(MessageTest, FiltersChooseByWindowAndRangeButQuitAlwaysComes) {
  HWND Other = Make(WS_POPUP, Bounds(0, 0, 10, 10));
  // The wParam values 1, 2 and 3 tag the messages, so each check below can tell which one was
  // taken.
  PostMessage(Other, WM_USER, 1, 0);
  PostMessage(W, WM_USER, 2, 0);
  PostMessage(W, WM_APP, 3, 0);
  MSG M;
  // PM_NOREMOVE leaves message 2 in the queue; it is the one GetMessage returns near the end.
  ASSERT_TRUE(PeekMessage(&M, W, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(M.wParam, 2u);
  ASSERT_TRUE(PeekMessage(&M, nullptr, WM_APP, WM_APP, PM_REMOVE));
  EXPECT_EQ(M.wParam, 3u);
  PostQuitMessage(5);
  // Message 3 is already gone, so nothing posted matches this filter. WM_QUIT lies outside the
  // range and has no window, yet it gets through.
  ASSERT_TRUE(PeekMessage(&M, W, WM_APP, WM_APP, PM_REMOVE));
  EXPECT_EQ(M.message, WM_QUIT);
  EXPECT_EQ(M.wParam, 5u);
  ASSERT_TRUE(PeekMessage(&M, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(M.wParam, 1u);
  PostQuitMessage(6);
  // Posted messages still come before WM_QUIT.
  ASSERT_TRUE(GetMessage(&M, nullptr, 0, 0));
  EXPECT_EQ(M.wParam, 2u);
  // GetMessage returns 0 for WM_QUIT, which is what ends an ordinary message loop, and still fills
  // in the exit code as wParam.
  EXPECT_EQ(GetMessage(&M, nullptr, 0, 0), 0);
  EXPECT_EQ(M.wParam, 6u);
}

TEST_F(MessageTest, PostThreadMessageGoesToNoWindowAndOtherThreadsAreRefused) {
  EXPECT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_USER + 7, 1, 2));
  MSG M;
  // A window filter of -1 takes only messages that have no window, which is what PostThreadMessage
  // makes.
  ASSERT_TRUE(PeekMessage(&M, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(M.hwnd, nullptr);
  EXPECT_EQ(M.message, WM_USER + 7);
  EXPECT_FALSE(PostThreadMessage(GetCurrentThreadId() + 1, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
  EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x12345678), WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(MessageTest, RegisteredMessagesAndFormatsShareOneTableOfIds) {
  // Both numbers are padded to eight hex digits, so a thread id of 0x1A2C ends the name with
  // 00001A2C. The name has 34 characters and fits Buf below with its terminator.
  String Name =
      Format("KVX_RM_DsgnrSizing%.8X%.8X",
             {static_cast<unsigned>(reinterpret_cast<uintptr_t>(GetModuleHandle(nullptr))),
              static_cast<unsigned>(GetCurrentThreadId())});
  UINT A = RegisterWindowMessage(Name.c_str());
  EXPECT_GE(A, 0xC000u);
  EXPECT_LE(A, 0xFFFFu);
  // Names are matched without regard to case, so the lower-case spelling finds the same id. The
  // table keeps the first spelling, as the last check shows.
  EXPECT_EQ(RegisterWindowMessage(LowerCase(Name).c_str()), A);
  EXPECT_EQ(RegisterClipboardFormat(Name.c_str()), A);
  EXPECT_NE(RegisterWindowMessage("KVX_RM_DsgnrCancel"), A);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  char Buf[64];
  EXPECT_GT(GetClipboardFormatName(A, Buf, sizeof(Buf)), 0);
  EXPECT_EQ(String(Buf), Name);
}

// [SECTION] Hooks ---------------------------------------------------------------------------------

std::string GTrace;
HHOOK GHookA = nullptr, GHookB = nullptr, GHookC = nullptr;

// Notes its letter and the message's offset from WM_USER before it passes the call on, so GTrace
// lists hooks in the order they are entered; WM_USER + 2 gives "a2". The offset makes sense only
// for messages from WM_USER up, which the filter of the test's PeekMessage ensures.
LRESULT CALLBACK_A(int ACode, WPARAM AW, LPARAM AL) {
  auto* M = reinterpret_cast<MSG*>(AL);
  GTrace += "a" + std::to_string(M->message - WM_USER);
  return CallNextHookEx(GHookA, ACode, AW, AL);
}

LRESULT CALLBACK_B(int ACode, WPARAM AW, LPARAM AL) {
  auto* M = reinterpret_cast<MSG*>(AL);
  GTrace += "b" + std::to_string(M->message - WM_USER);
  // The second message makes B remove itself and put C in; neither changes the walk under way.
  if (M->message == WM_USER + 2) {
    UnhookWindowsHookEx(GHookB);
    GHookC = SetWindowsHookEx(
        WH_GETMESSAGE,
        [](int C, WPARAM W2, LPARAM L2) {
          GTrace += "c" + std::to_string(reinterpret_cast<MSG*>(L2)->message - WM_USER);
          return CallNextHookEx(GHookC, C, W2, L2);
        },
        nullptr, GetCurrentThreadId());
  }
  // For WM_USER + 2 this handle was unhooked a moment ago, yet the call must still reach A, or
  // "a2" would be missing from the trace.
  return CallNextHookEx(GHookB, ACode, AW, AL);
}

TEST_F(MessageTest, TheMessageHookSeesEachTakenMessageNewestFirst) {
  GTrace.clear();
  // A goes in before B, and the newest hook is called first, so B leads the trace.
  GHookA = SetWindowsHookEx(WH_GETMESSAGE, CALLBACK_A, nullptr, GetCurrentThreadId());
  GHookB = SetWindowsHookEx(WH_GETMESSAGE, CALLBACK_B, nullptr, 0);
  ASSERT_TRUE(GHookA && GHookB);
  for (int I = 1; I <= 3; ++I) PostMessage(W, WM_USER + static_cast<UINT>(I), 0, 0);
  MSG M;
  while (PeekMessage(&M, nullptr, WM_USER, WM_USER + 10, PM_REMOVE)) DispatchMessage(&M);
  // Message 1 runs B then A. Message 2 does the same while B replaces itself with C, which is not
  // called yet. Message 3 runs C, now the newest, then A.
  EXPECT_EQ(GTrace, "b1a1b2a2c3a3");
  EXPECT_TRUE(UnhookWindowsHookEx(GHookA));
  EXPECT_TRUE(UnhookWindowsHookEx(GHookC));
  EXPECT_FALSE(UnhookWindowsHookEx(GHookB));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
  // After the last hook nothing is called.
  GTrace.clear();
  PostMessage(W, WM_USER + 4, 0, 0);
  TestPump();
  EXPECT_EQ(GTrace, "");
}

TEST_F(MessageTest, TheMessageHookSeesInputAndMayChangeTheMessage) {
  static std::vector<UINT> Seen;
  Seen.clear();
  static HHOOK Hook;
  Hook = SetWindowsHookEx(
      WH_GETMESSAGE,
      [](int C, WPARAM AW, LPARAM AL) {
        auto* M = reinterpret_cast<MSG*>(AL);
        // The hook also runs for messages that are only looked at; counting just PM_REMOVE keeps
        // such a message from being listed twice.
        if (AW == PM_REMOVE) Seen.push_back(M->message);
        // The hook gets a pointer to the MSG that the caller will receive, so this change shows up
        // in M after GetMessage returns.
        if (M->message == WM_USER) M->message = WM_USER + 100;
        return CallNextHookEx(Hook, C, AW, AL);
      },
      nullptr, 0);
  SetFocus(W);
  TestScreen().Key(VK_ESCAPE);
  PostMessage(W, WM_USER, 0, 0);
  MSG M;
  // The key was pressed first, but posted messages go ahead of input, so this call takes WM_USER
  // and leaves the key messages for the pump.
  ASSERT_TRUE(GetMessage(&M, nullptr, 0, 0));
  EXPECT_EQ(M.message, WM_USER + 100);
  TestPump();
  UnhookWindowsHookEx(Hook);
  EXPECT_NE(std::find(Seen.begin(), Seen.end(), static_cast<UINT>(WM_KEYDOWN)), Seen.end());
  EXPECT_NE(std::find(Seen.begin(), Seen.end(), static_cast<UINT>(WM_KEYUP)), Seen.end());
  EXPECT_EQ(SetWindowsHookEx(WH_GETMESSAGE, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FILTER_PROC);
}

TEST_F(MessageTest, CallWndProcHooksSurroundSentMessages) {
  static std::string Trace;
  static HHOOK Before, After;
  Trace.clear();
  Before = SetWindowsHookEx(
      WH_CALLWNDPROC,
      [](int C, WPARAM AW, LPARAM AL) {
        if (reinterpret_cast<CWPSTRUCT*>(AL)->message == WM_USER) Trace += "<";
        return CallNextHookEx(Before, C, AW, AL);
      },
      nullptr, 0);
  After = SetWindowsHookEx(
      WH_CALLWNDPROCRET,
      [](int C, WPARAM AW, LPARAM AL) {
        auto* S = reinterpret_cast<CWPRETSTRUCT*>(AL);
        // This hook runs after the window procedure, so lResult already holds the 9 it answered.
        if (S->message == WM_USER) Trace += ">" + std::to_string(S->lResult);
        return CallNextHookEx(After, C, AW, AL);
      },
      nullptr, 0);
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
    if (AMsg != WM_USER) return false;
    Trace += "p";
    AResult = 9;
    return true;
  };
  SendMessage(W, WM_USER, 0, 0);
  // A posted message is dispatched without these hooks.
  PostMessage(W, WM_USER, 0, 0);
  TestPump();
  // The send gives "<p>9": before hook, procedure, after hook with the result. The post adds only
  // the last "p".
  EXPECT_EQ(Trace, "<p>9p");
  UnhookWindowsHookEx(Before);
  UnhookWindowsHookEx(After);
}

// [SECTION] Timers --------------------------------------------------------------------------------

TEST_F(MessageTest, TimersFireOnTheVirtualClockOnceWhenLate) {
  EXPECT_EQ(SetTimer(W, 7, 100, nullptr), 7u);
  TMsgRecorder::Get().Ignore({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND});
  TestPumpRecorded();
  TestAdvance(99);
  TestPumpRecorded();
  ExpectSequence({"NotYetSeq", {}});
  // AdvanceClock only moves the time, here from 99 to 100; the pump below takes the message that
  // is now due.
  TestScreen().AdvanceClock(1);
  TestPumpRecorded();
  ExpectSequence({"DueSeq", {{WM_TIMER, posted | wparam, 7}}});
  // Five periods late: one message, and the next period starts when it is taken.
  TestScreen().AdvanceClock(500);
  TestPumpRecorded();
  ExpectSequence({"LateSeq", {{WM_TIMER, posted | wparam, 7}}});
  // The late message was taken at 600, so the next one is due at 700, which is exactly now.
  TestScreen().AdvanceClock(100);
  TestPumpRecorded();
  ExpectSequence({"NextSeq", {{WM_TIMER, posted | wparam, 7}}});
  EXPECT_TRUE(KillTimer(W, 7));
  EXPECT_FALSE(KillTimer(W, 7));
  TestScreen().AdvanceClock(1000);
  TestPumpRecorded();
  ExpectSequence({"KilledSeq", {}});
}

TEST_F(MessageTest, ThreadTimersCallTheirProcedureThroughDispatchMessage) {
  static int Calls;
  static UINT_PTR Id;
  Calls = 0;
  // Shorter periods than USER_TIMER_MINIMUM become it.
  Id = SetTimer(nullptr, 0, 1, [](HWND AWnd, UINT AMsg, UINT_PTR AId, DWORD) {
    EXPECT_EQ(AWnd, nullptr);
    EXPECT_EQ(AMsg, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(AId, Id);
    ++Calls;
  });
  ASSERT_NE(Id, 0u);
  // The period of 1 is raised to 10: nothing happens at 9, and the next millisecond brings the
  // first call.
  TestAdvance(9);
  EXPECT_EQ(Calls, 0);
  TestAdvance(1);
  EXPECT_EQ(Calls, 1);
  // The new timer has a period of 50 and no procedure, so ten more milliseconds, enough for the
  // old period, must leave Calls at 1.
  EXPECT_EQ(SetTimer(nullptr, Id, 50, nullptr), Id);  // the same id again restarts it
  TestAdvance(10);
  EXPECT_EQ(Calls, 1);
  KillTimer(nullptr, Id);
  // A forged WM_TIMER with an address that is no timer's procedure calls nothing.
  MSG Forged;
  Forged.message = WM_TIMER;
  Forged.wParam = 1;
  Forged.lParam = 0x1234;
  EXPECT_EQ(DispatchMessage(&Forged), 0);
}

TEST_F(MessageTest, TimersOfADestroyedWindowGoWithIt) {
  HWND T = Make(WS_POPUP, Bounds(0, 0, 10, 10));
  SetTimer(T, 1, 10, nullptr);
  SetTimer(T, 2, 10, nullptr);
  DestroyWindow(T);
  // Twice the period of both timers passes, so either one would have fired had it outlived its
  // window.
  TestAdvance(20);
  EXPECT_EQ(SetTimer(T, 3, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// [SECTION] Key translation -----------------------------------------------------------------------

TEST_F(MessageTest, TranslateMessageMakesCharactersOfTheUsLayout) {
  struct TCase {
    BYTE Vk;
    std::vector<BYTE> Held;
    UINT CharMsg;  // 0: no character
    WPARAM Char;
  };
  // Control turns a letter into its place in the alphabet (A is 1, C is 3), Alt alone makes a
  // WM_SYSCHAR, and Control with Alt makes no character.
  const TCase Cases[] = {
      {'A', {}, WM_CHAR, 'a'},
      {'A', {VK_SHIFT}, WM_CHAR, 'A'},
      {'A', {VK_CONTROL}, WM_CHAR, 1},
      {'C', {VK_CONTROL}, WM_CHAR, 3},
      {'A', {VK_MENU}, WM_SYSCHAR, 'a'},
      {'1', {VK_SHIFT}, WM_CHAR, '!'},
      {VK_OEM_2, {}, WM_CHAR, '/'},
      {VK_RETURN, {}, WM_CHAR, '\r'},
      {VK_ESCAPE, {}, WM_CHAR, 27},
      {VK_BACK, {}, WM_CHAR, 8},
      {VK_TAB, {}, WM_CHAR, '\t'},
      {VK_LEFT, {}, 0, 0},
      {VK_F1, {}, 0, 0},
      {'A', {VK_CONTROL, VK_MENU}, 0, 0},
  };
  SetFocus(W);
  for (const TCase& C : Cases) {
    for (BYTE H : C.Held) TestScreen().KeyDown(H);
    TestScreen().KeyDown(C.Vk);
    // Pumped while the modifiers are still down, and the log is read before any key goes up.
    TestPumpRecorded();
    // Zero in both matches the rows that expect no character, so a missing message needs no branch
    // of its own.
    UINT Got = 0;
    WPARAM GotChar = 0;
    for (const TRecorded& R : TMsgRecorder::Get().Log())
      if (R.Msg == WM_CHAR || R.Msg == WM_SYSCHAR) {
        Got = R.Msg;
        GotChar = R.WParam;
      }
    TestScreen().KeyUp(C.Vk);
    // Modifiers go up in reverse order, and the pump and Forget after this keep one row's keys and
    // messages out of the next.
    for (auto It = C.Held.rbegin(); It != C.Held.rend(); ++It) TestScreen().KeyUp(*It);
    TestPump();
    Forget();
    EXPECT_EQ(Got, C.CharMsg) << "vk " << int(C.Vk);
    EXPECT_EQ(GotChar, C.Char) << "vk " << int(C.Vk);
  }
}

TEST_F(MessageTest, KeyMessagesCarryKeyDataAndTheKeyStateOfTheirTime) {
  SetFocus(W);
  static SHORT ShiftInKeyDown;
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT&) {
    // The last WM_KEYDOWN is the repeated X, since keys with Alt held come as WM_SYSKEYDOWN. By
    // then the release of Shift is already queued, so Shift reads as down only if the key state
    // follows the messages taken and not the live keyboard.
    if (AMsg == WM_KEYDOWN) ShiftInKeyDown = GetKeyState(VK_SHIFT);
    return false;
  };
  TestScreen().KeyDown(VK_SHIFT);
  TestScreen().KeyDown('X');
  TestScreen().KeyDown('X');  // auto-repeat
  TestScreen().KeyUp('X');
  TestScreen().KeyUp(VK_SHIFT);
  TestScreen().KeyDown(VK_MENU);
  TestScreen().KeyDown('F');
  TestScreen().KeyUp('F');
  TestScreen().KeyUp(VK_MENU);
  TMsgRecorder::Get().Ignore({WM_CHAR, WM_SYSCHAR});
  TestPumpRecorded();
  // The low word of lParam is the repeat count and bits 16 to 23 the scan code. Bit 29 means Alt
  // is held, bit 30 that the key was down before, bit 31 that it goes up. Releasing X thus gives
  // 0xC02D0001, which is cast through LONG so that the sign extends to a wider LPARAM.
  const LPARAM ScanX = 0x2D << 16, ScanF = 0x21 << 16;
  ExpectSequence(
      {"KeyDataSeq",
       {{WM_KEYDOWN, posted | wparam, VK_SHIFT},
        {WM_KEYDOWN, posted | wparam | lparam, 'X', 1 | ScanX},
        {WM_KEYDOWN, posted | wparam | lparam, 'X', 1 | ScanX | (1 << 30)},
        {WM_KEYUP, posted | wparam | lparam, 'X',
         static_cast<LPARAM>(static_cast<LONG>(1 | ScanX | (1 << 30) | (1u << 31)))},
        {WM_KEYUP, posted | wparam, VK_SHIFT},
        {WM_SYSKEYDOWN, posted | wparam, VK_MENU},
        {WM_SYSKEYDOWN, posted | wparam | lparam, 'F', 1 | ScanF | (1 << 29)},
        {WM_SYSCOMMAND, sent | defwinproc | wparam | lparam, SC_KEYMENU, 'f'},
        {WM_SYSKEYUP, posted | wparam | lparam, 'F',
         static_cast<LPARAM>(static_cast<LONG>(1 | ScanF | (1 << 29) | (1 << 30) | (1u << 31)))},
        {WM_SYSKEYUP, posted | wparam, VK_MENU}}});
  EXPECT_TRUE(ShiftInKeyDown & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(MessageTest, APendingCharacterCanBeRemovedBeforeItIsDispatched) {
  SetFocus(W);
  TestScreen().Key(VK_RETURN);
  MSG M;
  ASSERT_TRUE(GetMessage(&M, nullptr, 0, 0));
  ASSERT_EQ(M.message, static_cast<UINT>(WM_KEYDOWN));
  // Translation posts WM_CHAR and leaves M as it was. As nothing is dispatched here, the character
  // can still be taken out before the window sees it.
  TranslateMessage(&M);
  // The editor takes away the WM_CHAR the key made.
  EXPECT_TRUE(PeekMessage(&M, W, WM_CHAR, WM_CHAR, PM_REMOVE));
  EXPECT_EQ(M.wParam, static_cast<WPARAM>('\r'));
  TestPump();
}

// [SECTION] Waiting and nested loops --------------------------------------------------------------

TEST_F(MessageTest, ANestedLoopRunsTheScriptedStepsAndFailsWhenIdle) {
  // A modal loop in a window procedure waits for WM_USER + 1; the step posts it.
  static std::vector<std::string> Trace;
  Trace.clear();
  TMsgRecorder::Get().Answer = [](HWND AWnd, UINT AMsg, WPARAM, LPARAM, LRESULT&) {
    if (AMsg != WM_USER) return false;
    Trace.push_back("loop");
    MSG M;
    // When the queue is empty, GetMessage runs the next scripted step instead of blocking. The
    // step posts WM_USER + 1, which ends the loop before it is dispatched.
    while (GetMessage(&M, nullptr, 0, 0)) {
      if (M.message == WM_USER + 1) break;
      DispatchMessage(&M);
    }
    Trace.push_back("done");
    (void)AWnd;
    return true;
  };
  // The step must be pushed before the send, because SendMessage does not return until the nested
  // loop has ended.
  TestScreen().PushStep([this] {
    Trace.push_back("step");
    PostMessage(W, WM_USER + 1, 0, 0);
  });
  SendMessage(W, WM_USER, 0, 0);
  EXPECT_EQ(Trace, (std::vector<std::string>{"loop", "step", "done"}));
  // With no step left the loop does not hang.
  EXPECT_THROW(SendMessage(W, WM_USER, 0, 0), EHeadlessIdle);
  TMsgRecorder::Get().Answer = nullptr;
}

TEST_F(MessageTest, WaitMessageReturnsWhenSomethingIsQueued) {
  TestScreen().PushStep([this] { PostMessage(W, WM_USER, 0, 0); });
  EXPECT_TRUE(WaitMessage());
  // WaitMessage takes nothing from the queue, so the posted message must still be reported.
  EXPECT_TRUE(GetQueueStatus(QS_POSTMESSAGE) & QS_POSTMESSAGE);
  // Empties the queue, or the second wait would return at once for the old message and never run
  // the step that makes the timer due.
  TestPump();
  SetTimer(W, 1, 30, nullptr);
  TestScreen().PushStep([] { TestScreen().AdvanceClock(30); });
  EXPECT_TRUE(WaitMessage());
  EXPECT_TRUE(GetQueueStatus(QS_TIMER) & QS_TIMER);
  KillTimer(W, 1);
}

}  // namespace
