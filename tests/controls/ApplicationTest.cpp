// The application: Run until the main form closes, the exception handling of the loop, idle
// processing, activation travelling through the queue, and the screen object.

#include "FormsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One idle turn of the application's loop: the queue is empty, so HandleMessage idles and waits;
// the step gives the wait a message to return for.
void IdleTurn() {
  AppPump();
  TestScreen().PushStep([] { PostMessage(Application->GetHandle(), WM_NULL, 0, 0); });
  Application->HandleMessage();
  AppPump();
}

// Records the messages of the application's window as the queue hands them out.
struct TQueueWatch {
  static inline std::vector<UINT> Seen;
  HHOOK Hook = nullptr;
  static LRESULT Proc(int ACode, WPARAM AWParam, LPARAM ALParam) {
    auto* M = reinterpret_cast<MSG*>(ALParam);
    if (ACode >= 0 && M->hwnd == Application->GetHandle() && M->message >= CM_BASE)
      Seen.push_back(M->message);
    return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
  }
  TQueueWatch() {
    Seen.clear();
    Hook = SetWindowsHookEx(WH_GETMESSAGE, &TQueueWatch::Proc, nullptr, GetCurrentThreadId());
  }
  ~TQueueWatch() { UnhookWindowsHookEx(Hook); }
  static bool Has(UINT AMsg) { return std::find(Seen.begin(), Seen.end(), AMsg) != Seen.end(); }
};

TEST(ApplicationTest, TheGlobalIsMadeOnceWithItsOwnHiddenWindow) {
  TApplication* App = Application.Get();
  EXPECT_TRUE(static_cast<bool>(Application));
  EXPECT_EQ(Application.Get(), App);
  HWND H = App->GetHandle();
  ASSERT_NE(H, nullptr);
  EXPECT_FALSE(IsWindowVisible(H));
  EXPECT_EQ(App->GetHintPause(), 500);
  EXPECT_EQ(App->GetHintHidePause(), 2500);
  EXPECT_EQ(App->GetHintShortPause(), 50);
  EXPECT_EQ(App->GetHintColor(), clInfoBk);
  EXPECT_TRUE(App->GetShowHint());
}

TEST(ApplicationTest, RunShowsTheMainFormAndEndsWhenItCloses) {
  TForm* Main = nullptr;
  Application->CreateForm(Main);
  ASSERT_NE(Main, nullptr);
  Main->SetPosition(poDesigned);
  Integer Idles = 0;
  struct TSink {
    Integer* Idles;
    void Idle(TObject*, bool&) { ++*Idles; }
  } Sink{&Idles};
  Application->SetOnIdle(TIdleEvent::Bind<&TSink::Idle>(&Sink));
  bool ShownInRun = false;
  TestScreen().PushStep([&] {
    ShownInRun = IsWindowVisible(Main->GetHandle()) != FALSE;
    // The user closes the main window.
    PostMessage(Main->GetHandle(), WM_CLOSE, 0, 0);
  });
  Application->Run();
  EXPECT_TRUE(ShownInRun);
  EXPECT_TRUE(Application->GetTerminated());
  EXPECT_GT(Idles, 0);
  // The form stays until the program frees it.
  EXPECT_EQ(Application->GetMainForm(), Main);
  Main->Free();
  EXPECT_EQ(Application->GetMainForm(), nullptr);
}

TEST(ApplicationTest, RunWithoutAMainFormReturnsAtOnce) {
  Application->Run();
  EXPECT_FALSE(Application->GetTerminated());
}

TEST(ApplicationTest, ExceptionsInHandlersGoToOnExceptionAndTheLoopGoesOn) {
  TForm* F = NewTestForm();
  F->Show();
  struct TSink {
    std::vector<String> Seen;
    Integer Clicks = 0;
    void Click(TObject*) {
      ++Clicks;
      if (Clicks == 1) throw EConvertError("bad value");
      if (Clicks == 2) throw EAbort("silent");
      if (Clicks == 3) throw std::runtime_error("plain C++");
    }
    void OnException(TObject* Sender, const Exception& E) {
      Seen.push_back(String(E.ClassName()) + ":" + E.Message() + ":" +
                     (Sender ? Sender->ClassName() : String("nil")));
    }
  } Sink;
  F->SetOnClick(TNotifyEvent::Bind<&TSink::Click>(&Sink));
  Application->SetOnException(TExceptionEvent::Bind<&TSink::OnException>(&Sink));
  for (int I = 0; I < 4; ++I) {
    // Apart enough not to make double clicks.
    TestScreen().AdvanceClock(1000);
    TestScreen().MoveMouse(TestToScreen(F->GetHandle(), Point(20, 20)));
    TestScreen().PressButton();
    TestScreen().ReleaseButton();
    AppPump();
  }
  EXPECT_EQ(Sink.Clicks, 4);
  // EAbort is never shown; other C++ exceptions arrive as framework exceptions.
  ASSERT_EQ(Sink.Seen.size(), 2u);
  EXPECT_EQ(Sink.Seen[0], "EConvertError:bad value:TForm");
  EXPECT_EQ(Sink.Seen[1], "Exception:plain C++:TForm");
  F->Free();
}

// A form's idle plug-in: counts its updates.
class TIdleHandler : public TComponent, public IFormActionHandler {
  DECLARE_CLASS(TIdleHandler, TComponent)
 public:
  using TComponent::TComponent;
  Integer Updates = 0;
  bool FormShortCut(TCustomForm*, TWMKey&) override { return false; }
  void FormUpdateActions(TCustomForm*) override { ++Updates; }
};
DEFINE_CLASS(TIdleHandler, "ApplicationTest") {}

TEST(ApplicationTest, IdleUpdatesTheActionsOfVisibleFormsAfterOnIdle) {
  TForm* Shown = NewTestForm();
  TForm* Hidden = NewTestForm();
  auto* A = TIdleHandler::Create(Shown);
  auto* B = TIdleHandler::Create(Hidden);
  Shown->Show();
  (void)Hidden->GetHandle();
  IdleTurn();
  EXPECT_EQ(A->Updates, 1);
  EXPECT_EQ(B->Updates, 0);
  // OnIdle asking for more idle time skips the updates (and the wait).
  struct TSink {
    void Idle(TObject*, bool& Done) { Done = false; }
  } Sink;
  Application->SetOnIdle(TIdleEvent::Bind<&TSink::Idle>(&Sink));
  Application->HandleMessage();
  EXPECT_EQ(A->Updates, 1);
  Application->SetOnIdle(nullptr);
  // In design state a form updates nothing.
  Shown->SetDesigning(true);
  IdleTurn();
  EXPECT_EQ(A->Updates, 1);
  Shown->SetDesigning(false);
  Hidden->Free();
  Shown->Free();
}

TEST(ApplicationTest, ActivationTravelsThroughTheQueue) {
  TQueueWatch Watch;
  Integer Activations = 0, Deactivations = 0;
  struct TSink {
    Integer* A;
    Integer* D;
    void Activate(TObject*) { ++*A; }
    void Deactivate(TObject*) { ++*D; }
  } Sink{&Activations, &Deactivations};
  Application->SetOnActivate(TNotifyEvent::Bind<&TSink::Activate>(&Sink));
  Application->SetOnDeactivate(TNotifyEvent::Bind<&TSink::Deactivate>(&Sink));
  TForm* F = NewTestForm();
  F->Show();
  EXPECT_TRUE(Application->GetActive());
  // Posted: nothing is told before the queue hands the message out.
  EXPECT_EQ(Activations, 0);
  AppPump();
  EXPECT_TRUE(TQueueWatch::Has(CM_ACTIVATE));
  EXPECT_EQ(Activations, 1);
  F->Hide();
  AppPump();
  EXPECT_FALSE(Application->GetActive());
  EXPECT_TRUE(TQueueWatch::Has(CM_DEACTIVATE));
  EXPECT_EQ(Deactivations, 1);
  F->Free();
}

TEST(ApplicationTest, AKeyOfAForeignWindowReachesTheMainFormsShortCutsThroughTheQueue) {
  TForm* Main = NewTestForm();
  Application->SetMainForm(Main);
  Main->Show();
  struct TSink {
    std::vector<Word> Keys;
    void ShortCut(TWMKey& Msg, bool& Handled) {
      Keys.push_back(Msg.CharCode());
      Handled = true;
    }
  } Sink;
  Main->SetOnShortCut(TShortCutEvent::Bind<&TSink::ShortCut>(&Sink));
  HWND Foreign = CreateHostWindow(100, 100);
  SetActiveWindow(Foreign);
  SetFocus(Foreign);
  TQueueWatch Watch;
  TestScreen().Key(VK_F5);
  AppPump();
  EXPECT_TRUE(TQueueWatch::Has(CM_APPKEYDOWN));
  ASSERT_FALSE(Sink.Keys.empty());
  EXPECT_EQ(Sink.Keys.back(), VK_F5);
  DestroyWindow(Foreign);
  Main->Free();
}

TEST(ScreenTest, TheDesktopAndItsFontsAndCursors) {
  EXPECT_EQ(Screen->GetWidth(), 1920);
  EXPECT_EQ(Screen->GetHeight(), 1080);
  EXPECT_EQ(Screen->GetPixelsPerInch(), 96);
  TStrings* Fonts = Screen->GetFonts();
  ASSERT_GT(Fonts->GetCount(), 3);
  EXPECT_GE(Fonts->IndexOf("Tahoma"), 0);
  EXPECT_GE(Fonts->IndexOf("Liberation Sans"), 0);
  EXPECT_EQ(Screen->GetImes()->GetCount(), 0);
  // The system's status and menu fonts: Segoe UI 9 pt.
  EXPECT_EQ(Screen->GetHintFont()->GetName(), "Segoe UI");
  EXPECT_EQ(Screen->GetHintFont()->GetHeight(), -12);
  EXPECT_EQ(Screen->GetHintFont()->GetColor(), clInfoText);
  EXPECT_EQ(Screen->GetMenuFont()->GetName(), "Segoe UI");
  EXPECT_EQ(Screen->GetCursors(crHandPoint), LoadCursor(nullptr, IDC_HAND));
  EXPECT_EQ(Screen->GetCursors(crIBeam), LoadCursor(nullptr, IDC_IBEAM));
  EXPECT_EQ(Screen->GetCursors(crSizeAll), LoadCursor(nullptr, IDC_SIZEALL));
  EXPECT_EQ(Screen->GetCursors(12345), LoadCursor(nullptr, IDC_ARROW));
  // A program's own cursor under its own number.
  HCURSOR Own = CopyIcon(LoadCursor(nullptr, IDC_CROSS));
  Screen->SetCursors(5, Own);
  EXPECT_EQ(Screen->GetCursors(5), Own);
  Screen->SetCursors(5, nullptr);
  EXPECT_EQ(Screen->GetCursors(5), LoadCursor(nullptr, IDC_ARROW));
}

TEST(ScreenTest, TheScreensCursorOverridesEveryControlsOwn) {
  TForm* F = NewTestForm();
  auto* Box = TFormTestBox::Create(F);
  Box->SetParent(F);
  Box->SetBounds(10, 10, 100, 50);
  Box->SetCursor(crHandPoint);
  F->Show();
  TestMouseMove(Box->GetHandle(), Point(10, 10));
  EXPECT_EQ(TestScreen().CursorId(), IDC_HAND);
  // Set at once, and kept while the mouse moves over controls.
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(TestScreen().CursorId(), IDC_WAIT);
  TestMouseMove(Box->GetHandle(), Point(20, 20));
  EXPECT_EQ(TestScreen().CursorId(), IDC_WAIT);
  Screen->SetCursor(crDefault);
  TestMouseMove(Box->GetHandle(), Point(25, 25));
  EXPECT_EQ(TestScreen().CursorId(), IDC_HAND);
  F->Free();
}

}  // namespace
