// Editor windows and their owner: the commands the manager sends and their order, the guards on
// the destroy and update commands, and the teardown of owner, manager, service and windows in
// the orders they really go in, including windows that close while a command is passed round.

#include "model/KVXInsEditorWnds.h"
#include "rtl/TypInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const char* CommandName(TKVXEditorWndCommand ACommand) {
  switch (ACommand) {
    case ewcUpdateView:
      return "update";
    case ewcHideWindow:
      return "hide";
    case ewcShowWindow:
      return "show";
    case ewcDestroyWindow:
      return "destroy";
    case ewcUpdateStayOnTop:
      return "top";
  }
  return "?";
}

// The owner's service as the designer offers it: MarkModified updates every editor window, as
// the designer's modification handling does.
class TTestEditorUtils : public TKVXEditorUtils {
  DECLARE_CLASS(TTestEditorUtils, TKVXEditorUtils)
 public:
  explicit TTestEditorUtils(String& ATrace) : FTrace(ATrace) {}
  using TKVXEditorUtils::SetObjects;

  TKVXEditorWindowManager* Manager = nullptr;
  std::vector<TPersistent*> Selection;
  std::function<void()> AfterModified;

  void GetObjects(TList* AResult) override {
    for (TPersistent* P : Selection) AResult->Add(P);
  }
  void SetObjects(TList* AObjects) override {
    Selection.clear();
    for (void* P : *AObjects) Selection.push_back(static_cast<TPersistent*>(P));
  }
  void MarkModified() override {
    FTrace += "modified ";
    if (Manager) Manager->UpdateAll();
    if (AfterModified) AfterModified();
  }

 private:
  String& FTrace;
};
DEFINE_CLASS(TTestEditorUtils, "InsEditorWndsTest") {}

// An editor window: writes "<name>:<command> " and the state it was called in, then runs an
// action. It frees its callbacks object when it goes, and goes itself on the destroy command
// unless told to wait (a real window frees itself later, from its message loop).
class TTestWindow : public TObject {
  DECLARE_CLASS(TTestWindow, TObject)
 public:
  TTestWindow(String AName, String& ATrace, TKVXEditorWindowManager* AManager)
      : FName(std::move(AName)), FTrace(ATrace), FCallbacks(AManager->CreateCallbacks()) {
    FCallbacks->SetOnCommand(TKVXEditorWndOnCommand::Bind<&TTestWindow::Command>(this));
  }

  bool FreeOnDestroy = true;
  bool* FreedFlag = nullptr;
  std::function<void(TKVXEditorWndCommand)> OnCommand;
  String LastState;

  TKVXEditorWindowCallbacks* GetCallbacks() const { return FCallbacks; }

  void Command(TObject* Sender, TKVXEditorWndCommand ACommand) {
    EXPECT_EQ(Sender, FCallbacks);
    FTrace += FName + ":" + CommandName(ACommand) + " ";
    const TKVXEditorWndState S = FCallbacks->GetState();
    LastState = String(S.Contains(ewsUpdatingView) ? "u" : "") +
                (S.Contains(ewsMarkingModified) ? "m" : "") +
                (S.Contains(ewsDestroying) ? "d" : "");
    // The action may free this window; a copy of it, and the token, outlive it.
    const std::shared_ptr<bool> Alive = FAlive;
    if (const auto Action = OnCommand) Action(ACommand);
    if (*Alive && ACommand == ewcDestroyWindow && FreeOnDestroy) Free();
  }

  void Destroy() override {
    *FAlive = false;
    if (FreedFlag) *FreedFlag = true;
    FreeAndNil(FCallbacks);
    inherited::Destroy();
  }

 private:
  String FName;
  String& FTrace;
  TKVXEditorWindowCallbacks* FCallbacks;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
DEFINE_CLASS(TTestWindow, "InsEditorWndsTest") {}

// The owner (a designer) with its service and manager, set up and torn down as the designer does.
class InsEditorWndsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Owner = TComponent::Create(nullptr);
    Utils = TTestEditorUtils::Create(Trace);
    Utils->AddRef();
    Manager = TKVXEditorWindowManager::Create(Owner, Utils);
    Utils->Manager = Manager;
  }
  void TearDown() override {
    CloseOwner();
    for (TTestWindow* W : FWaiting) W->Free();
    FWaiting.clear();
    Owner->Free();
  }

  // Opens a window that frees itself on the destroy command (or waits, when ADeferred).
  TTestWindow* Open(const char* AName, bool ADeferred = false) {
    TTestWindow* W = TTestWindow::Create(AName, Trace, Manager);
    W->FreeOnDestroy = !ADeferred;
    if (ADeferred) FWaiting.push_back(W);
    return W;
  }

  // The owner's teardown: close every window, free the manager, give up the service.
  void CloseOwner() {
    if (!Manager) return;
    Manager->DestroyAll();
    Utils->Manager = nullptr;
    FreeAndNil(Manager);
    Utils->Release(true);
    Utils = nullptr;
  }

  String Trace;
  TComponent* Owner = nullptr;
  TTestEditorUtils* Utils = nullptr;
  TKVXEditorWindowManager* Manager = nullptr;

 private:
  std::vector<TTestWindow*> FWaiting;
};

}  // namespace

TEST_F(InsEditorWndsTest, EachManagerOperationSendsItsCommandToEveryWindowMostRecentFirst) {
  struct TCase {
    const char* Name;
    std::function<void(TKVXEditorWindowManager*)> Run;
    const char* Trace;
  };
  const TCase Cases[] = {
      {"UpdateAll", [](TKVXEditorWindowManager* M) { M->UpdateAll(); },
       "c:update b:update a:update "},
      {"ShowAll", [](TKVXEditorWindowManager* M) { M->ShowAll(); }, "c:show b:show a:show "},
      {"HideAll", [](TKVXEditorWindowManager* M) { M->HideAll(); }, "c:hide b:hide a:hide "},
      {"DestroyAll", [](TKVXEditorWindowManager* M) { M->DestroyAll(); },
       "c:destroy b:destroy a:destroy "},
      {"StayOnTop", [](TKVXEditorWindowManager* M) { M->SetStayOnTop(true); },
       "c:top b:top a:top "},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Trace.clear();
    Open("a", true);
    Open("b", true);
    Open("c", true);
    C.Run(Manager);
    EXPECT_EQ(Trace, C.Trace);
    // A fresh owner for the next case.
    TearDown();
    SetUp();
  }
}

TEST_F(InsEditorWndsTest, TheDestroyCommandReachesEachWindowOnce) {
  // Windows that wait to be freed hear DestroyAll once, however often it runs, and the manager's
  // own teardown does not repeat it.
  TTestWindow* A = Open("a", true);
  TTestWindow* B = Open("b", true);
  Manager->DestroyAll();
  Manager->DestroyAll();
  EXPECT_EQ(Trace, "b:destroy a:destroy ");
  EXPECT_EQ(A->LastState, "d");
  // The other commands still reach a closing window: it may be shown until it is freed.
  Manager->HideAll();
  EXPECT_EQ(Trace, "b:destroy a:destroy b:hide a:hide ");

  // A window opened afterwards hears it from the manager's teardown only.
  Open("c", true);
  Trace.clear();
  CloseOwner();
  EXPECT_EQ(Trace, "c:destroy ");
  EXPECT_EQ(A->GetCallbacks()->GetManager(), nullptr);
  EXPECT_EQ(B->GetCallbacks()->GetManager(), nullptr);
}

TEST_F(InsEditorWndsTest, StayOnTopSendsOnlyChanges) {
  TTestWindow* A = Open("a");
  Open("b");
  EXPECT_FALSE(A->GetCallbacks()->GetStayOnTop());
  Manager->SetStayOnTop(false);
  EXPECT_EQ(Trace, "");
  String Seen;
  A->OnCommand = [&](TKVXEditorWndCommand) {
    Seen += A->GetCallbacks()->GetStayOnTop() ? "on " : "off ";
  };
  Manager->SetStayOnTop(true);
  Manager->SetStayOnTop(true);
  Manager->SetStayOnTop(false);
  EXPECT_EQ(Trace, "b:top a:top b:top a:top ");
  // The window reads the new value while it applies it.
  EXPECT_EQ(Seen, "on off ");
  A->OnCommand = nullptr;
}

TEST_F(InsEditorWndsTest, AWindowReportingAModificationIsNotReloadedByTheUpdateItCauses) {
  TTestWindow* A = Open("a");
  TTestWindow* B = Open("b");
  A->OnCommand = [A](TKVXEditorWndCommand ACommand) {
    if (ACommand == ewcHideWindow) A->GetCallbacks()->MarkModified();
  };
  Manager->HideAll();
  // b's hide comes first (most recent first); a's hide reports the modification, and the
  // owner's update reaches b but not a.
  EXPECT_EQ(Trace, "b:hide a:hide modified b:update ");
  EXPECT_EQ(B->LastState, "u");
  EXPECT_TRUE(A->GetCallbacks()->GetState().Empty());

  // Without a modification running, the update reaches a too, with ewsUpdatingView set only
  // while it is delivered.
  Trace.clear();
  Manager->UpdateAll();
  EXPECT_EQ(Trace, "b:update a:update ");
  EXPECT_EQ(A->LastState, "u");
  EXPECT_TRUE(A->GetCallbacks()->GetState().Empty());
}

TEST_F(InsEditorWndsTest, AHandlerErrorReachesTheCallerAndClearsTheUpdatingState) {
  TTestWindow* A = Open("a");
  TTestWindow* B = Open("b");
  B->OnCommand = [](TKVXEditorWndCommand ACommand) {
    if (ACommand == ewcUpdateView || ACommand == ewcShowWindow) throw EAbort("view failed");
  };
  EXPECT_THROW(Manager->UpdateAll(), EAbort);
  EXPECT_TRUE(B->GetCallbacks()->GetState().Empty());
  EXPECT_THROW(Manager->ShowAll(), EAbort);
  // The error ends the pass.
  EXPECT_EQ(Trace, "b:update b:show ");
  A->OnCommand = nullptr;
  B->OnCommand = nullptr;
  Trace.clear();
  Manager->UpdateAll();
  EXPECT_EQ(Trace, "b:update a:update ");
}

TEST_F(InsEditorWndsTest, TheManagerTellsEveryWindowToCloseEvenWhenOneRaises) {
  // The owner's DestroyAll hears the error; the manager's teardown still reaches the windows
  // after the raising one, and is complete however they answer.
  Open("a");
  TTestWindow* B = Open("b");
  Open("c");
  B->OnCommand = [](TKVXEditorWndCommand ACommand) {
    if (ACommand == ewcDestroyWindow) throw EAbort("close failed");
  };
  B->FreeOnDestroy = false;
  EXPECT_THROW(Manager->DestroyAll(), EAbort);
  EXPECT_EQ(Trace, "c:destroy b:destroy ");
  Trace.clear();
  Utils->Manager = nullptr;
  FreeAndNil(Manager);
  EXPECT_EQ(Trace, "a:destroy ");
  // b is still open, detached from the freed manager.
  EXPECT_EQ(B->GetCallbacks()->GetManager(), nullptr);
  Utils->Release(true);
  Utils = nullptr;
  B->Free();
}

TEST_F(InsEditorWndsTest, WindowsOpenedOrClosedDuringAPass) {
  // Window b acts while HideAll passes c, b, a.
  enum TAction { aCloseSelf, aCloseOlder, aCloseNewer, aOpenNew, aCloseAll };
  struct TCase {
    TAction Action;
    const char* Trace;
  };
  const TCase Cases[] = {
      {aCloseSelf, "c:hide b:hide a:hide "},
      // A window closed during the pass is not called any more ...
      {aCloseOlder, "c:hide b:hide "},
      // ... and one already called is not called again.
      {aCloseNewer, "c:hide b:hide a:hide "},
      // A window opened during the pass hears from the next command on.
      {aOpenNew, "c:hide b:hide a:hide "},
      // The owner goes with its manager: the pass ends there.
      {aCloseAll, "c:hide b:hide b:destroy a:destroy "},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "action " << C.Action);
    Trace.clear();
    TTestWindow* A = Open("a");
    TTestWindow* B = Open("b");
    TTestWindow* Cw = Open("c");
    bool AFreed = false, BFreed = false, CFreed = false;
    A->FreedFlag = &AFreed;
    B->FreedFlag = &BFreed;
    Cw->FreedFlag = &CFreed;
    B->OnCommand = [&](TKVXEditorWndCommand ACommand) {
      if (ACommand != ewcHideWindow) return;
      switch (C.Action) {
        case aCloseSelf:
          B->Free();
          break;
        case aCloseOlder:
          A->Free();
          break;
        case aCloseNewer:
          Cw->Free();
          break;
        case aOpenNew:
          Open("d");
          break;
        case aCloseAll:
          // The owner goes in the middle of the pass (c was freed without the command).
          Cw->Free();
          CloseOwner();
          break;
      }
    };
    Manager->HideAll();
    EXPECT_EQ(Trace, C.Trace);
    Trace.clear();
    if (Manager) {
      Manager->ShowAll();
      String Expected;
      if (C.Action == aOpenNew) Expected += "d:show ";
      if (!CFreed) Expected += "c:show ";
      if (!BFreed) Expected += "b:show ";
      if (!AFreed) Expected += "a:show ";
      EXPECT_EQ(Trace, Expected);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(InsEditorWndsTest, AWindowFreedByItsOwnUpdateOrModification) {
  // The callbacks object goes while it runs a guarded command; nothing touches it afterwards.
  TTestWindow* A = Open("a");
  A->OnCommand = [&](TKVXEditorWndCommand ACommand) {
    if (ACommand == ewcUpdateView) A->Free();
  };
  Manager->UpdateAll();
  EXPECT_EQ(Manager->GetCallbacksCount(), 0);

  // The modification a window reports makes the owner close every window (it deleted what they
  // edit): the window is freed while it is marked as reporting.
  TTestWindow* B = Open("b");
  Open("c");
  B->OnCommand = [&](TKVXEditorWndCommand ACommand) {
    if (ACommand == ewcShowWindow) B->GetCallbacks()->MarkModified();
  };
  Utils->AfterModified = [&] { Manager->DestroyAll(); };
  Manager->ShowAll();
  EXPECT_EQ(Trace, "a:update c:show b:show modified c:update c:destroy b:destroy ");
  EXPECT_EQ(Manager->GetCallbacksCount(), 0);
}

TEST_F(InsEditorWndsTest, WindowsOutlivingTheirOwnerSeeTheServiceReset) {
  TTestWindow* A = Open("a", true);
  TTestWindow* B = Open("b", true);
  // The owner's reference, the manager's, and one per window.
  EXPECT_EQ(Utils->GetRefCount(), 4);
  EXPECT_EQ(A->GetCallbacks()->GetEditorUtils(), Utils);
  Manager->SetStayOnTop(true);
  TKVXEditorUtils* Service = Utils;
  CloseOwner();

  for (TTestWindow* W : {A, B}) {
    TKVXEditorWindowCallbacks* Cbs = W->GetCallbacks();
    EXPECT_EQ(Cbs->GetManager(), nullptr);
    ASSERT_EQ(Cbs->GetEditorUtils(), Service);
    EXPECT_TRUE(Cbs->GetEditorUtils()->GetIsReset());
    // The last setting stays readable; it is not applied any more.
    EXPECT_TRUE(Cbs->GetStayOnTop());
  }
  EXPECT_EQ(Service->GetRefCount(), 2);
  // The windows free their callbacks objects long after the manager went; the last one frees
  // the service (the sanitizer checks both).
}

TEST_F(InsEditorWndsTest, ACallbacksObjectLeavesItsManagerWhenFreed) {
  TTestWindow* A = Open("a");
  Open("b");
  EXPECT_EQ(Manager->GetCallbacksCount(), 2);
  EXPECT_EQ(A->GetCallbacks()->GetManager(), Manager);
  A->Free();
  EXPECT_EQ(Manager->GetCallbacksCount(), 1);
  Manager->ShowAll();
  EXPECT_EQ(Trace, "b:show ");
  EXPECT_EQ(Manager->GetParentComp(), Owner);
  EXPECT_EQ(Manager->GetEditorUtils(), Utils);
}

TEST(InsEditorWnds, AManagerWithoutServiceAndCallbacksWithoutHandler) {
  TKVXEditorWindowManager* M = TKVXEditorWindowManager::Create(nullptr, nullptr);
  TKVXEditorWindowCallbacks* Cbs = M->CreateCallbacks();
  EXPECT_EQ(Cbs->GetEditorUtils(), nullptr);
  // Nothing to call: every command is dropped, the destroy command still marks the state.
  M->UpdateAll();
  M->SetStayOnTop(true);
  M->DestroyAll();
  EXPECT_TRUE(Cbs->GetState().Contains(ewsDestroying));
  Cbs->MarkModified();
  M->Free();
  Cbs->Free();
}
