// Closing forms (every close action, the close query's veto, the main form), the deferred free,
// and modal loops: their result, the windows they disable, closing as cancel, and exceptions
// inside them.

#include "FormsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Watches a component from outside its owner and says when it went.
class TFreeWatch : public TComponent {
  // The watcher is created without an owner, so freeing the watched form leaves it alive to be
  // asked afterwards.
  DECLARE_CLASS(TFreeWatch, TComponent)
 public:
  using TComponent::TComponent;
  // Cleared when the watched component announces its removal; from then on Gone carries the
  // answer.
  TComponent* Watched = nullptr;
  bool Gone = false;
  void Watch(TComponent* AComponent) {
    Watched = AComponent;
    // The watcher doesn't share an owner with the component, so it has to register here to be told
    // of its removal. Call this while the component is still alive.
    AComponent->FreeNotification(this);
  }
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    // Both tests are needed: insertions, and removals of other components, can come through the
    // same method and must not count.
    if (AOperation == opRemove && AComponent == Watched) {
      Gone = true;
      Watched = nullptr;
    }
  }
};

DEFINE_CLASS(TFreeWatch, "FormModalTest") {}

// Handlers of one test: the close action to answer, whether the close query lets the form go,
// and what happened.
struct TCloseSink {
  // Written back by OnClose. It is independent of the action the form proposes, which only goes
  // into Trace.
  TCloseAction Action = caHide;
  bool CanClose = true;
  String Trace;
  void OnCloseQuery(TObject*, bool& ACanClose) {
    Trace += "query ";
    ACanClose = CanClose;
  }
  void OnClose(TObject*, TCloseAction& AAction) {
    // The proposed action is recorded before it is overwritten. With Action = caFree the trace
    // still reads "close(hide) ", and the form then acts on caFree.
    Trace += AAction == caHide ? "close(hide) " : "close(other) ";
    AAction = Action;
  }
  void Bind(TCustomForm* AForm) {
    // Both handlers hold this sink's address, so the sink has to outlive the last close of the
    // form.
    AForm->SetOnCloseQuery(TCloseQueryEvent::Bind<&TCloseSink::OnCloseQuery>(this));
    AForm->SetOnClose(TCloseEvent::Bind<&TCloseSink::OnClose>(this));
  }
};

// One row of the table. Visible and State are read only when Freed is false, since there is no
// form left to ask otherwise.
struct TCloseCase {
  const char* Name;
  TCloseAction Action;
  bool Visible;
  TWindowState State;
  bool Freed;
};

class FormCloseTest : public ::testing::TestWithParam<TCloseCase> {};

TEST_P(FormCloseTest, TheCloseActionDecidesWhatHappens) {
  const TCloseCase& C = GetParam();
  TForm* F = NewTestForm();
  TFreeWatch* Watch = TFreeWatch::Create(nullptr);
  Watch->Watch(F);
  TCloseSink Sink;
  Sink.Action = C.Action;
  Sink.Bind(F);
  F->Show();
  // The user closes the window: WM_CLOSE.
  PostMessage(F->GetHandle(), WM_CLOSE, 0, 0);
  // The posted WM_CLOSE is handled only here. With caFree the same pump also carries out the
  // deferred free, so Gone can be checked right after it.
  AppPump();
  // The same text holds for every row, because the sink logs the proposed action and not the row's
  // answer.
  EXPECT_EQ(Sink.Trace, "query close(hide) ") << C.Name;
  EXPECT_EQ(Watch->Gone, C.Freed) << C.Name;
  // After caFree, F points at a destroyed form, so each further use of it, the final Free
  // included, stays inside this branch.
  if (!C.Freed) {
    EXPECT_EQ(F->GetVisible(), C.Visible) << C.Name;
    EXPECT_EQ(F->GetWindowState(), C.State) << C.Name;
    if (C.State == wsMinimized) {
      // Asks the window itself, so a state changed only in the form's property would not pass.
      EXPECT_TRUE(IsIconic(F->GetHandle()));
    }
    F->Free();
  }
  Watch->Free();
}

INSTANTIATE_TEST_SUITE_P(Actions, FormCloseTest,
                         ::testing::Values(TCloseCase{"none", caNone, true, wsNormal, false},
                                           TCloseCase{"hide", caHide, false, wsNormal, false},
                                           TCloseCase{"minimize", caMinimize, true, wsMinimized,
                                                      false},
                                           TCloseCase{"free", caFree, false, wsNormal, true}));

TEST(FormCloseQueryTest, AVetoKeepsTheFormAndSkipsOnClose) {
  TForm* F = NewTestForm();
  TCloseSink Sink;
  Sink.CanClose = false;
  Sink.Bind(F);
  F->Show();
  F->Close();
  // No "close" part follows: the veto stops the form before OnClose is asked for an action.
  EXPECT_EQ(Sink.Trace, "query ");
  EXPECT_TRUE(F->GetVisible());
  F->Free();
}

TEST(FormCloseQueryTest, ClosingTheMainFormEndsTheApplicationAndKeepsTheForm) {
  TForm* F = NewTestForm();
  Application->SetMainForm(F);
  TCloseSink Sink;
  Sink.Bind(F);
  F->Show();
  F->Close();
  EXPECT_TRUE(Application->GetTerminated());
  // The sink answered caHide, yet the form stays visible: closing the main form terminates the
  // application instead of applying the action.
  EXPECT_TRUE(F->GetVisible());
  F->Free();
  // Freeing the form also clears the application's reference, so no dangling main form is left.
  EXPECT_EQ(Application->GetMainForm(), nullptr);
}

TEST(FormReleaseTest, ReleaseFromTheFormsOwnHandlerFreesItAfterThePendingMessages) {
  TForm* F = NewTestForm();
  auto* Box = TFormTestBox::Create(F);
  Box->SetParent(F);
  Box->SetBounds(10, 10, 80, 30);
  TFreeWatch* Watch = TFreeWatch::Create(nullptr);
  Watch->Watch(F);
  struct TSink {
    TForm* Form;
    // Stays false if the click never reaches the handler, so the later check also proves that the
    // handler ran.
    bool ReleasedAlive = false;
    void Click(TObject*) {
      Form->Release();
      // Release only posts: the form and its controls are still there for the handler.
      ReleasedAlive = Form->GetComponentCount() == 1;
    }
  } Sink{F};
  Box->SetOnClick(TNotifyEvent::Bind<&TSink::Click>(&Sink));
  F->Show();
  TestScreen().MoveMouse(TestToScreen(Box->GetHandle(), Point(5, 5)));
  TestScreen().PressButton();
  TestScreen().ReleaseButton();
  // A message posted before the release is still handled with a live form.
  AppPump();
  EXPECT_TRUE(Sink.ReleasedAlive);
  EXPECT_TRUE(Watch->Gone);
  Watch->Free();
}

// [Modal loops]
// -------------------------------------------------------------------------------------

TEST(FormModalTest, ModalResultEndsTheLoopAndOtherWindowsAreDisabledMeanwhile) {
  TForm* Main = NewTestForm();
  Main->Show();
  TForm* Other = NewTestForm();
  Other->SetBounds(500, 100, 200, 100);
  Other->Show();
  TForm* Dialog = NewTestForm(200, 120);
  bool Checked = false;
  // ShowModal blocks, so whatever must happen during the loop is queued as a step beforehand.
  TestScreen().PushStep([&] {
    EXPECT_TRUE(IsWindowVisible(Dialog->GetHandle()));
    EXPECT_FALSE(IsWindowEnabled(Main->GetHandle()));
    EXPECT_FALSE(IsWindowEnabled(Other->GetHandle()));
    EXPECT_TRUE(IsWindowEnabled(Dialog->GetHandle()));
    EXPECT_TRUE(Dialog->GetFormState().Contains(fsModal));
    EXPECT_EQ(Application->GetModalLevel(), 1);
    Checked = true;
    // Set last, because it ends the loop that the checks above depend on.
    Dialog->SetModalResult(mrYes);
  });
  EXPECT_EQ(Dialog->ShowModal(), mrYes);
  EXPECT_TRUE(Checked);
  EXPECT_FALSE(Dialog->GetVisible());
  EXPECT_TRUE(IsWindowEnabled(Main->GetHandle()));
  EXPECT_TRUE(IsWindowEnabled(Other->GetHandle()));
  EXPECT_FALSE(Dialog->GetFormState().Contains(fsModal));
  EXPECT_EQ(Application->GetModalLevel(), 0);
  // A second run starts with no result.
  TestScreen().PushStep([&] { Dialog->SetModalResult(mrNo); });
  // Getting mrNo shows that the mrYes of the first run did not carry over.
  EXPECT_EQ(Dialog->ShowModal(), mrNo);
  Dialog->Free();
  Other->Free();
  Main->Free();
}

TEST(FormModalTest, ClosingTheWindowIsCancel) {
  TForm* Dialog = NewTestForm();
  TCloseSink Sink;
  Sink.Bind(Dialog);
  TestScreen().PushStep([&] { PostMessage(Dialog->GetHandle(), WM_CLOSE, 0, 0); });
  EXPECT_EQ(Dialog->ShowModal(), mrCancel);
  // The loop's end runs the close query and OnClose once.
  EXPECT_EQ(Sink.Trace, "query close(hide) ");
  Dialog->Free();
}

TEST(FormModalTest, AVetoedEndGoesOnAndCaFreeReleasesTheFormAfterwards) {
  TForm* Dialog = NewTestForm();
  TFreeWatch* Watch = TFreeWatch::Create(nullptr);
  Watch->Watch(Dialog);
  TCloseSink Sink;
  Sink.CanClose = false;
  Sink.Bind(Dialog);
  // This first attempt meets CanClose = false, so the loop has to survive it for the second step
  // to run.
  TestScreen().PushStep([&] { Dialog->SetModalResult(mrOk); });
  TestScreen().PushStep([&] {
    // The veto reset the result and the loop went on.
    EXPECT_EQ(Dialog->GetModalResult(), mrNone);
    EXPECT_TRUE(Dialog->GetVisible());
    Sink.CanClose = true;
    Sink.Action = caFree;
    Dialog->SetModalResult(mrOk);
  });
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  // caFree only schedules the free. ShowModal can still return its result from a live form, and
  // the next pump destroys it.
  EXPECT_FALSE(Watch->Gone);
  AppPump();
  EXPECT_TRUE(Watch->Gone);
  Watch->Free();
}

TEST(FormModalTest, AVisibleFormCannotBeShownModal) {
  TForm* F = NewTestForm();
  F->Show();
  // The refusal leaves the form as it was, still visible.
  EXPECT_THROW(F->ShowModal(), EInvalidOperation);
  EXPECT_TRUE(F->GetVisible());
  F->Free();
}

TEST(FormModalTest, AnExceptionInsideIsShownAndTheLoopGoesOn) {
  TForm* Dialog = NewTestForm();
  auto* Box = TFormTestBox::Create(Dialog);
  Box->SetParent(Dialog);
  Box->SetBounds(10, 10, 80, 30);
  struct TSink {
    void Click(TObject*) { throw EConvertError("'x' is not a valid integer value"); }
  } Sink;
  Box->SetOnClick(TNotifyEvent::Bind<&TSink::Click>(&Sink));
  // Static because the display callback captures nothing and needs storage it can reach. It keeps
  // its contents between repeated runs, hence the clear.
  static std::vector<String> Shown;
  Shown.clear();
  TExceptionDisplay Old =
      TApplication::SetExceptionDisplay([](const Exception& E) { Shown.push_back(E.Message()); });
  TestScreen().PushStep([&] { TestClick(Box->GetHandle(), Point(5, 5)); });
  TestScreen().PushStep([&] {
    EXPECT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(Dialog->GetVisible());
    Dialog->SetModalResult(mrOk);
  });
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  // Restored before the ASSERT below, which leaves the test on failure and would otherwise keep
  // the recorder installed for later tests.
  TApplication::SetExceptionDisplay(Old);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0], "'x' is not a valid integer value");
  Dialog->Free();
}

TEST(FormModalTest, ThePlainExceptionBoxShowsTheTextUntilOk) {
  TForm* Dialog = NewTestForm();
  struct TSink {
    void Click(TObject*) { throw EInvalidOperation("Nothing to paste"); }
  } Sink;
  Dialog->SetOnClick(TNotifyEvent::Bind<&TSink::Click>(&Sink));
  TCustomForm* Box = nullptr;
  // Remains false if the step below is left early by an ASSERT, so the check after the loop fails
  // too.
  bool BoxWasModal = false;
  TestScreen().PushStep([&] { TestClick(Dialog->GetHandle(), Point(50, 50)); });
  // Inside the exception box's own modal loop.
  TestScreen().PushStep([&] {
    Box = Screen->GetActiveCustomForm();
    ASSERT_NE(Box, nullptr);
    ASSERT_NE(Box, Dialog);
    BoxWasModal = Box->GetFormState().Contains(fsModal);
    EXPECT_EQ(Box->GetCaption(), "Error");
    // The box's loop is nested in the dialog's and disables the dialog in turn.
    EXPECT_FALSE(IsWindowEnabled(Dialog->GetHandle()));
    TWinPicture P = TestScreen().Capture(Box->GetHandle());
    TestScreen().SaveArtifact(P, "controls/exception-box.png");
    // Enter ends the inner loop. The next step then runs in the dialog's own loop, with the dialog
    // enabled again.
    TestKey(VK_RETURN);
  });
  TestScreen().PushStep([&] {
    EXPECT_TRUE(IsWindowEnabled(Dialog->GetHandle()));
    Dialog->SetModalResult(mrCancel);
  });
  EXPECT_EQ(Dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(BoxWasModal);
  Dialog->Free();
}

TEST(FormModalTest, AFormFreedInsideItsOwnLoopEndsItAsCancel) {
  TForm* Main = NewTestForm();
  Main->Show();
  TForm* Dialog = NewTestForm();
  // Freed by other code while its loop runs (its own handlers use Release).
  TestScreen().PushStep([&] {
    // ShowModal is still on the call stack here, so after this it must return without relying on
    // the form.
    Dialog->Free();
    // WM_NULL does nothing by itself; it gives the loop another message to process after the form
    // has gone.
    PostMessage(Main->GetHandle(), WM_NULL, 0, 0);
  });
  EXPECT_EQ(Dialog->ShowModal(), mrCancel);
  // The disabled windows come back even though the form that disabled them no longer exists.
  EXPECT_TRUE(IsWindowEnabled(Main->GetHandle()));
  EXPECT_EQ(Application->GetModalLevel(), 0);
  Main->Free();
}

TEST(FormModalTest, ATerminatedApplicationEndsTheLoopAsCancel) {
  TForm* Dialog = NewTestForm();
  TestScreen().PushStep([&] { Application->Terminate(); });
  // The loop ends without a result set on the dialog. The form itself survives and is freed by the
  // test.
  EXPECT_EQ(Dialog->ShowModal(), mrCancel);
  Dialog->Free();
}

}  // namespace
