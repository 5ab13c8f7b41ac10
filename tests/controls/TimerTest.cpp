// TTimer on the headless virtual clock: ticks at the interval, restarts on every change, stays
// silent when it should not run, survives handlers that free or disable it, and streams.

#include <gtest/gtest.h>

#include "support/StreamTestText.h"

#include "classes/Classes.h"
#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Writer.h"
#include "controls/Application.h"
#include "controls/Timer.h"
#include "rtl/Streams.h"
#include "support/WinTest.h"

#include <vector>

namespace {

// Counts the ticks of the timers it handles and runs an optional action from inside the handler.
class TTmRoot : public TComponent {
  DECLARE_CLASS(TTmRoot, TComponent)
 public:
  using TComponent::TComponent;
  void TimerTick(TObject* Sender) {
    ++Ticks;
    Times.push_back(TestScreen().Now());
    if (OnTick) OnTick(static_cast<TTimer*>(Sender));
  }
  TNotifyEvent Handler() { return TNotifyEvent::Bind<&TTmRoot::TimerTick>(this); }
  // Writes its components as a form does.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override {
    if (ARoot == this)
      for (Integer I = 0; I < GetComponentCount(); ++I) AProc(GetComponents(I));
  }

  int Ticks = 0;
  std::vector<DWORD> Times;
  std::function<void(TTimer*)> OnTick;
  TTimer* Timer1 = nullptr;
};

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { Root = TTmRoot::Create(nullptr); }
  void TearDown() override { Root->Free(); }

  TTimer* NewTimer(Cardinal AInterval) {
    TTimer* T = TTimer::Create(Root);
    T->SetInterval(AInterval);
    T->SetOnTimer(Root->Handler());
    return T;
  }

  TTmRoot* Root = nullptr;
};

}  // namespace

REGISTER_CLASS(TTmRoot, "TimerTest") {
  B.Field("Timer1", &TTmRoot::Timer1);
  B.Method<&TTmRoot::TimerTick>("TimerTick");
}

TEST_F(TimerTest, TicksAtTheInterval) {
  TTimer* T = NewTimer(100);
  EXPECT_TRUE(T->GetRunning());
  const DWORD Start = TestScreen().Now();
  TestAdvance(99);
  EXPECT_EQ(Root->Ticks, 0);
  TestAdvance(1);
  EXPECT_EQ(Root->Ticks, 1);
  for (int I = 0; I < 4; ++I) TestAdvance(100);
  EXPECT_EQ(Root->Ticks, 5);
  const std::vector<DWORD> Expected = {Start + 100, Start + 200, Start + 300, Start + 400,
                                       Start + 500};
  EXPECT_EQ(Root->Times, Expected);
  // A late timer fires once, not once per missed period.
  TestAdvance(350);
  EXPECT_EQ(Root->Ticks, 6);
  // The hidden window is a top-level window that never shows.
  HWND W = T->GetWindowHandle();
  ASSERT_TRUE(IsWindow(W));
  EXPECT_FALSE(IsWindowVisible(W));
  EXPECT_EQ(GetParent(W), nullptr);
  T->Free();
  EXPECT_FALSE(IsWindow(W));
}

TEST_F(TimerTest, EveryChangeRestartsTheTimer) {
  // Each step changes one property 60 ms into a period; the next tick then comes one whole
  // (new) interval after the change.
  struct TChange {
    const char* Name;
    std::function<void(TTimer*, TTmRoot*)> Apply;
    DWORD Next;
  };
  const TChange Changes[] = {
      {"Interval", [](TTimer* T, TTmRoot*) { T->SetInterval(200); }, 200},
      {"OnTimer", [](TTimer* T, TTmRoot* R) { T->SetOnTimer(R->Handler()); }, 100},
      {"Enabled off and on",
       [](TTimer* T, TTmRoot*) {
         T->SetEnabled(false);
         T->SetEnabled(true);
       },
       100},
  };
  for (const TChange& C : Changes) {
    SCOPED_TRACE(C.Name);
    Root->Ticks = 0;
    TTimer* T = NewTimer(100);
    TestAdvance(60);
    C.Apply(T, Root);
    const DWORD Changed = TestScreen().Now();
    TestAdvance(C.Next - 1);
    EXPECT_EQ(Root->Ticks, 0);
    TestAdvance(1);
    EXPECT_EQ(Root->Ticks, 1);
    EXPECT_EQ(Root->Times.back(), Changed + C.Next);
    T->Free();
  }
  // Setting a property to the value it has changes nothing.
  Root->Ticks = 0;
  TTimer* T = NewTimer(100);
  TestAdvance(60);
  T->SetInterval(100);
  T->SetEnabled(true);
  TestAdvance(40);
  EXPECT_EQ(Root->Ticks, 1);
  T->Free();
}

TEST_F(TimerTest, NoTimerRunsWhenItShouldNot) {
  struct TCase {
    const char* Name;
    std::function<void(TTimer*)> Apply;
  };
  const TCase Cases[] = {
      {"disabled", [](TTimer* T) { T->SetEnabled(false); }},
      {"interval 0", [](TTimer* T) { T->SetInterval(0); }},
      {"no handler", [](TTimer* T) { T->SetOnTimer(nullptr); }},
      {"design state", [](TTimer* T) { T->SetDesigning(true); }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Root->Ticks = 0;
    TTimer* T = NewTimer(50);
    C.Apply(T);
    TestAdvance(500);
    EXPECT_EQ(Root->Ticks, 0);
    if (String(C.Name) != "design state") {
      EXPECT_FALSE(T->GetRunning());
    }
    T->Free();
  }
  // A timer that never had reason to run makes no window.
  TTimer* Idle = TTimer::Create(Root);
  Idle->SetInterval(10);
  TestAdvance(100);
  EXPECT_EQ(Idle->GetWindowHandle(), nullptr);
  EXPECT_FALSE(Idle->GetRunning());
  Idle->Free();
  // Created under an owner in design state, it never starts; a handler id is not a handler.
  TTmRoot* Designed = TTmRoot::Create(nullptr);
  Designed->SetDesigning(true);
  TTimer* D = TTimer::Create(Designed);
  D->SetInterval(10);
  D->SetOnTimer(TNotifyEvent(TMethod{reinterpret_cast<void*>(7), nullptr}));
  EXPECT_FALSE(D->GetRunning());
  TestAdvance(100);
  Designed->Free();
}

TEST_F(TimerTest, HandlersMayFreeOrDisableTheTimer) {
  // Freeing the timer from its own tick destroys its window inside that window's WM_TIMER.
  TTimer* T = NewTimer(30);
  HWND W = T->GetWindowHandle();
  Root->OnTick = [](TTimer* ATimer) { ATimer->Free(); };
  TestAdvance(30);
  EXPECT_EQ(Root->Ticks, 1);
  EXPECT_FALSE(IsWindow(W));
  EXPECT_EQ(Root->GetComponentCount(), 0);
  TestAdvance(100);
  EXPECT_EQ(Root->Ticks, 1);

  // Disabling from the tick stops it; enabling again starts a new period.
  Root->Ticks = 0;
  TTimer* U = NewTimer(30);
  Root->OnTick = [](TTimer* ATimer) { ATimer->SetEnabled(false); };
  TestAdvance(30);
  TestAdvance(100);
  EXPECT_EQ(Root->Ticks, 1);
  EXPECT_FALSE(U->GetRunning());
  Root->OnTick = nullptr;
  U->SetEnabled(true);
  TestAdvance(30);
  EXPECT_EQ(Root->Ticks, 2);

  // Changing the interval from the tick takes effect for the next one.
  Root->Ticks = 0;
  Root->Times.clear();
  Root->OnTick = [](TTimer* ATimer) { ATimer->SetInterval(70); };
  const DWORD Start = TestScreen().Now();
  TestAdvance(30);
  TestAdvance(70);
  EXPECT_EQ(Root->Times, (std::vector<DWORD>{Start + 30, Start + 100}));
  Root->OnTick = nullptr;
  // Freed by its owner while running: the window and the timer go with it.
  HWND UW = U->GetWindowHandle();
  Root->DestroyComponents();
  EXPECT_FALSE(IsWindow(UW));
}

TEST_F(TimerTest, DesignStateAfterStartStopsTheTicks) {
  TTimer* T = NewTimer(40);
  TestAdvance(40);
  EXPECT_EQ(Root->Ticks, 1);
  Root->SetDesigning(true);
  TestAdvance(200);
  EXPECT_EQ(Root->Ticks, 1);
  EXPECT_FALSE(T->GetRunning());
  Root->SetDesigning(false);
}

TEST_F(TimerTest, StreamsAndStartsOnceLoaded) {
  EXPECT_EQ(FindClass("TTimer"), TTimer::StaticClass());
  PPropInfo Interval = GetPropInfo(TTimer::StaticClass(), "Interval");
  ASSERT_NE(Interval, nullptr);
  EXPECT_EQ(Interval->PropType, TypeInfo(Cardinal));

  // Defaults are not written; changed values and the handler's name are.
  Root->SetName("Root");
  TTimer* T = NewTimer(1000);
  T->SetName("Timer1");
  String Text = ComponentToText(Root);
  EXPECT_EQ(Text.find("Interval"), String::npos) << Text;
  EXPECT_EQ(Text.find("Enabled"), String::npos) << Text;
  EXPECT_NE(Text.find("OnTimer = TimerTick"), String::npos) << Text;
  T->SetEnabled(false);
  T->SetInterval(250);
  Text = ComponentToText(Root);
  EXPECT_NE(Text.find("Enabled = False"), String::npos) << Text;
  EXPECT_NE(Text.find("Interval = 250"), String::npos) << Text;
  T->Free();

  // Read into a fresh root: created by name, bound to the root's handler, running after Loaded.
  TTmRoot* Copy = TTmRoot::Create(nullptr);
  TextToComponent(
      "object Root: TTmRoot\n  object Timer1: TTimer\n    Interval = 25\n"
      "    OnTimer = TimerTick\n  end\nend\n",
      Copy);
  ASSERT_NE(Copy->Timer1, nullptr);
  EXPECT_TRUE(Copy->Timer1->GetRunning());
  EXPECT_EQ(Copy->Timer1->GetInterval(), 25u);
  TestAdvance(25);
  EXPECT_EQ(Copy->Ticks, 1);
  Copy->Free();
}

namespace {
std::vector<String>& ShownErrors() {
  static std::vector<String> List;
  return List;
}
void RecordError(const Exception& E) { ShownErrors().push_back(E.Message()); }
}  // namespace

TEST_F(TimerTest, AFailingHandlerIsReportedAndTheTimerGoesOn) {
  ShownErrors().clear();
  const TExceptionDisplay Old = TApplication::SetExceptionDisplay(&RecordError);
  TTimer* T = NewTimer(50);
  Root->OnTick = [](TTimer*) { throw EInvalidOperation("Tick failed"); };
  TestAdvance(50);
  TestAdvance(50);
  EXPECT_EQ(Root->Ticks, 2);
  EXPECT_EQ(ShownErrors(), (std::vector<String>{"Tick failed", "Tick failed"}));
  EXPECT_TRUE(T->GetRunning());
  TApplication::SetExceptionDisplay(Old);
  T->Free();
}
