// The shared thread message hook: one window-system hook however many callbacks, callbacks in
// registration order after the rest of the hook chain, and callbacks that come and go (or free
// their objects) while a message is being passed round.

#include "model/KVXHintHooks.h"
#include "rtl/TypInfo.h"
#include "support/WinTest.h"
#include "win/Win_p.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A callback's object: writes "<name>:<wParam> " for each message it sees, then runs an action.
class TWatcher : public TObject {
  DECLARE_CLASS(TWatcher, TObject)
 public:
  TWatcher(String AName, String& ATrace) : FName(std::move(AName)), FTrace(ATrace) {}

  std::function<void(TMsg&)> OnSeen;

  TKVXMessageHook Hook() { return TKVXMessageHook::Bind<&TWatcher::Seen>(this); }

  void Seen(TMsg& AMsg) {
    FTrace += FName + ":" + std::to_string(AMsg.wParam) + " ";
    // A copy: the action may replace itself.
    if (const auto Action = OnSeen) Action(AMsg);
  }

 private:
  String FName;
  String& FTrace;
};
DEFINE_CLASS(TWatcher, "HintHooksTest") {}

struct TFree {
  void operator()(TObject* AObject) const {
    if (AObject) AObject->Free();
  }
};
using TOwnedWatcher = std::unique_ptr<TWatcher, TFree>;

constexpr UINT WM_TESTPOKE = WM_USER + 100;

// Posts one thread message carrying AId and takes it from the queue.
void Poke(WPARAM AId) {
  ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_TESTPOKE, AId, 0));
  TestPump();
}

size_t GetMessageHooks() { return HookActive(WH_GETMESSAGE) ? HookCount() : 0; }

class HintHooksTest : public ::testing::Test {
 protected:
  TWatcher* Watcher(const char* AName) {
    FWatchers.emplace_back(TWatcher::Create(AName, Trace));
    return FWatchers.back().get();
  }
  String Trace;

 private:
  std::vector<TOwnedWatcher> FWatchers;
};

}  // namespace

TEST_F(HintHooksTest, OneHookIsInstalledWhileAnyCallbackIsRegistered) {
  TWatcher* A = Watcher("a");
  TWatcher* B = Watcher("b");
  ASSERT_EQ(GetMessageHooks(), 0u);
  AddMessageHook(A->Hook());
  AddMessageHook(B->Hook());
  EXPECT_EQ(GetMessageHooks(), 1u);
  Poke(1);
  RemoveMessageHook(A->Hook());
  EXPECT_EQ(GetMessageHooks(), 1u);
  Poke(2);
  RemoveMessageHook(B->Hook());
  EXPECT_EQ(GetMessageHooks(), 0u);
  // No callback runs once the last one is gone, and removing again changes nothing.
  Poke(3);
  RemoveMessageHook(B->Hook());
  EXPECT_EQ(Trace, "a:1 b:1 b:2 ");

  // A later first callback installs the hook again.
  AddMessageHook(B->Hook());
  EXPECT_EQ(GetMessageHooks(), 1u);
  Poke(4);
  RemoveMessageHook(B->Hook());
  EXPECT_EQ(Trace, "a:1 b:1 b:2 b:4 ");
}

TEST_F(HintHooksTest, TheSameCallbackTwiceIsTwoEntriesAndEachRemovalTakesOne) {
  TWatcher* A = Watcher("a");
  TWatcher* B = Watcher("b");
  AddMessageHook(A->Hook());
  AddMessageHook(B->Hook());
  AddMessageHook(A->Hook());
  Poke(1);
  // The first entry goes: the second A entry keeps its place after B.
  RemoveMessageHook(A->Hook());
  Poke(2);
  // An entry matches only with the same code and data.
  RemoveMessageHook(Watcher("c")->Hook());
  RemoveMessageHook(TKVXMessageHook::Bind([](void*, TMsg&) {}, A));
  Poke(3);
  RemoveMessageHook(A->Hook());
  RemoveMessageHook(B->Hook());
  EXPECT_EQ(Trace, "a:1 b:1 a:1 b:2 a:2 b:3 a:3 ");
  EXPECT_EQ(GetMessageHooks(), 0u);
}

namespace {

HHOOK GOlderHook = nullptr;
String* GOlderTrace = nullptr;

// An application hook installed before the shared one, so later in the chain.
LRESULT OlderHookProc(int ACode, WPARAM AWParam, LPARAM ALParam) {
  *GOlderTrace += "older ";
  // The shared hook has already run the chain when its callbacks run, and it answers what the
  // chain answered.
  CallNextHookEx(GOlderHook, ACode, AWParam, ALParam);
  return 0;
}

}  // namespace

TEST_F(HintHooksTest, CallbacksSeeTheRetrievedMessageAfterTheRestOfTheChain) {
  GOlderTrace = &Trace;
  GOlderHook = SetWindowsHookEx(WH_GETMESSAGE, &OlderHookProc, nullptr, GetCurrentThreadId());
  ASSERT_NE(GOlderHook, nullptr);
  TWatcher* A = Watcher("a");
  TWatcher* B = Watcher("b");
  // A callback changes the message record itself: the next callback and the caller of
  // PeekMessage see the change.
  A->OnSeen = [](TMsg& AMsg) { AMsg.wParam += 10; };
  AddMessageHook(A->Hook());
  AddMessageHook(B->Hook());

  ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_TESTPOKE, 1, 0));
  MSG M{};
  ASSERT_TRUE(PeekMessage(&M, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(M.message, WM_TESTPOKE);
  EXPECT_EQ(M.wParam, 11u);
  EXPECT_EQ(Trace, "older a:1 b:11 ");

  RemoveMessageHook(A->Hook());
  RemoveMessageHook(B->Hook());
  UnhookWindowsHookEx(GOlderHook);
  GOlderHook = nullptr;
  GOlderTrace = nullptr;
}

TEST_F(HintHooksTest, CallbacksChangingTheListDuringAPass) {
  // Callback a acts while the first message (1) is passed round a, b, c; message 2 shows the
  // list afterwards.
  enum TAction { aRemoveSelf, aRemoveNext, aFreeNextObject, aAddNew, aRemoveAll, aRemoveAllAddNew };
  struct TCase {
    TAction Action;
    const char* Trace;
  };
  const TCase Cases[] = {
      // The others of the pass are neither skipped nor repeated.
      {aRemoveSelf, "a:1 b:1 c:1 b:2 c:2 "},
      // An entry removed during the pass is not called afterwards in it.
      {aRemoveNext, "a:1 c:1 a:2 c:2 "},
      // ... which is what lets a hint window free itself, or another, from a callback.
      {aFreeNextObject, "a:1 c:1 a:2 c:2 "},
      // An entry added during the pass first hears the next message.
      {aAddNew, "a:1 b:1 c:1 a:2 b:2 c:2 d:2 "},
      // The list goes and the hook with it; the rest of the pass is not called.
      {aRemoveAll, "a:1 "},
      // A list made again during the pass is a new one: its entries wait for the next message.
      {aRemoveAllAddNew, "a:1 d:2 "},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "action " << C.Action);
    Trace.clear();
    TWatcher* A = Watcher("a");
    TWatcher* B = TWatcher::Create("b", Trace);
    TWatcher* Cw = Watcher("c");
    TWatcher* D = Watcher("d");
    bool BFreed = false;
    A->OnSeen = [&](TMsg&) {
      A->OnSeen = nullptr;  // act once
      switch (C.Action) {
        case aRemoveSelf:
          RemoveMessageHook(A->Hook());
          break;
        case aRemoveNext:
          RemoveMessageHook(B->Hook());
          break;
        case aFreeNextObject:
          RemoveMessageHook(B->Hook());
          B->Free();
          BFreed = true;
          break;
        case aAddNew:
          AddMessageHook(D->Hook());
          break;
        case aRemoveAll:
        case aRemoveAllAddNew:
          RemoveMessageHook(A->Hook());
          RemoveMessageHook(B->Hook());
          RemoveMessageHook(Cw->Hook());
          EXPECT_EQ(GetMessageHooks(), 0u);
          if (C.Action == aRemoveAllAddNew) AddMessageHook(D->Hook());
          break;
      }
    };
    AddMessageHook(A->Hook());
    AddMessageHook(B->Hook());
    AddMessageHook(Cw->Hook());
    Poke(1);
    Poke(2);
    EXPECT_EQ(Trace, C.Trace);
    for (TWatcher* W : {A, B, Cw, D}) {
      if (W == B && BFreed) continue;
      // Every entry of W goes (some cases add D, some removed A already).
      for (int I = 0; I < 2; ++I) RemoveMessageHook(W->Hook());
    }
    if (!BFreed) B->Free();
    EXPECT_EQ(GetMessageHooks(), 0u);
  }
}
