// TBasicAction and TBasicActionLink: running actions with and without handlers, links following
// their action, and every order in which actions, links and components can be freed.

#include <gtest/gtest.h>

#include "classes/BasicAction.h"

#include <functional>
#include <string>

namespace {

// A link that records what the action tells it, as a control's link would pass it on.
class TRecordingLink : public TBasicActionLink {
  DECLARE_CLASS(TRecordingLink, TBasicActionLink)
 public:
  using TBasicActionLink::TBasicActionLink;
  TObject* Client = nullptr;
  std::string Log;

 protected:
  void AssignClient(TObject* AClient) override { Client = AClient; }
  void Change() override {
    Log += "change;";
    inherited::Change();
  }
  void SetOnExecute(TNotifyEvent AValue) override {
    Log += AValue.Assigned() ? "exec+;" : "exec-;";
  }
};

// A client that watches the action it shows, as a control does: it hears when the action goes.
class TActionWatcher : public TComponent {
  DECLARE_CLASS(TActionWatcher, TComponent)
 public:
  using TComponent::TComponent;
  TBasicAction* Shown = nullptr;
  void Show(TBasicAction* AAction) {
    Shown = AAction;
    AAction->FreeNotification(this);
  }

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == Shown) Shown = nullptr;
  }
};

// Handlers for the action's events; each run records the sender and the action component, and
// may do one thing that frees something.
struct THandlers {
  std::string Log;
  TComponent* SeenComponent = nullptr;
  std::function<void(TBasicAction*)> During;

  void Execute(TObject* Sender) {
    auto* Action = As<TBasicAction>(Sender);
    SeenComponent = Action->GetActionComponent();
    Log += "execute;";
    if (During) During(Action);
  }
  void Update(TObject*) { Log += "update;"; }
  void LinkChanged(TObject*) { Log += "link changed;"; }
};

TNotifyEvent OnExecuteOf(THandlers& H) { return TNotifyEvent::Bind<&THandlers::Execute>(&H); }

// Event properties set by name take their handlers from framework objects.
class THandlerObject : public TObject {
  DECLARE_CLASS(THandlerObject, TObject)
 public:
  void Execute(TObject*) {}
};

}  // namespace

DEFINE_CLASS(TRecordingLink, "Tests") {}
DEFINE_CLASS(TActionWatcher, "Tests") {}
DEFINE_CLASS(THandlerObject, "Tests") {}

TEST(BasicActionTest, ExecuteAndUpdateRunTheirHandlersAndSaySo) {
  TBasicAction* Action = TBasicAction::Create(nullptr);
  TBasicActionLink* Link = TBasicActionLink::Create(nullptr);
  Link->SetAction(Action);
  EXPECT_FALSE(Action->Execute());
  EXPECT_FALSE(Action->Update());
  EXPECT_FALSE(Link->Execute());
  EXPECT_FALSE(Link->Update());

  THandlers H;
  Action->SetOnExecute(OnExecuteOf(H));
  Action->SetOnUpdate(TNotifyEvent::Bind<&THandlers::Update>(&H));
  EXPECT_TRUE(Action->Execute());
  EXPECT_TRUE(Action->Update());
  EXPECT_TRUE(Link->Execute());
  EXPECT_TRUE(Link->Update());
  EXPECT_EQ(H.Log, "execute;update;execute;update;");
  EXPECT_FALSE(Action->HandlesTarget(Link));

  // A link without an action runs nothing.
  Link->SetAction(nullptr);
  EXPECT_FALSE(Link->Execute());
  EXPECT_FALSE(Link->Update());
  EXPECT_EQ(H.Log, "execute;update;execute;update;");
  Link->Free();
  Action->Free();
}

// The events are public: the action classes publish them after their own properties, so that
// streams list OnExecute last, as the framework's do.
TEST(BasicActionTest, EventsArePublicAndAHandlerReachesTheLinks) {
  EXPECT_EQ(FindClass("TBasicAction"), TBasicAction::StaticClass());
  for (const char* Name : {"OnExecute", "OnUpdate"})
    EXPECT_EQ(GetPropInfo(TBasicAction::StaticClass(), Name), nullptr) << Name;
  TBasicAction* Action = TBasicAction::Create(nullptr);
  TRecordingLink* Link = TRecordingLink::Create(nullptr);
  Link->SetAction(Action);
  THandlerObject* H = THandlerObject::Create();
  auto Handler = TNotifyEvent::Bind<&THandlerObject::Execute>(H);
  Action->SetOnExecute(Handler);
  EXPECT_EQ(static_cast<TMethod>(Action->GetOnExecute()), static_cast<TMethod>(Handler));
  Action->SetOnExecute(Handler);  // the same handler again tells nobody
  Action->SetOnExecute(nullptr);
  EXPECT_EQ(Link->Log, "exec+;change;exec-;change;");
  Link->Free();
  Action->Free();
  H->Free();
}

TEST(BasicActionTest, LinksFollowTheirActionAndHearItsChanges) {
  TBasicAction* A1 = TBasicAction::Create(nullptr);
  TBasicAction* A2 = TBasicAction::Create(nullptr);
  TComponent* Client = TComponent::Create(nullptr);
  // Virtual construction through the link's class reference reaches the override.
  TBasicActionLinkClass LinkClass = TRecordingLink::StaticClass();
  auto* L1 = static_cast<TRecordingLink*>(LinkClass.Create(Client));
  auto* L2 = TRecordingLink::Create(nullptr);
  EXPECT_EQ(L1->Client, Client);

  L1->SetAction(A1);
  L2->SetAction(A1);
  EXPECT_EQ(L1->GetAction(), A1);
  ASSERT_EQ(A1->GetClientCount(), 2);
  EXPECT_EQ(A1->GetClients(1), L2);
  EXPECT_THROW(A1->GetClients(2), EListError);

  THandlers H;
  L1->SetOnChange(TNotifyEvent::Bind<&THandlers::LinkChanged>(&H));
  A1->SetOnExecute(OnExecuteOf(H));
  EXPECT_EQ(L1->Log, "exec+;change;");
  EXPECT_EQ(L2->Log, "exec+;change;");
  EXPECT_EQ(H.Log, "link changed;");

  // Moving a link, and registering one directly with another action, leaves the first action.
  L1->SetAction(A2);
  EXPECT_EQ(A1->GetClientCount(), 1);
  EXPECT_EQ(A2->GetClientCount(), 1);
  A1->RegisterChanges(L1);
  A1->RegisterChanges(L1);
  EXPECT_EQ(L1->GetAction(), A1);
  EXPECT_EQ(A1->GetClientCount(), 2);
  EXPECT_EQ(A2->GetClientCount(), 0);
  A1->UnRegisterChanges(L1);
  EXPECT_EQ(L1->GetAction(), nullptr);
  L1->SetAction(A2);

  A2->SetOnExecute(OnExecuteOf(H));
  EXPECT_EQ(L1->Log, "exec+;change;exec+;change;");
  EXPECT_EQ(L2->Log, "exec+;change;");
  L1->Free();
  L2->Free();
  Client->Free();
  A2->Free();
  A1->Free();
}

TEST(BasicActionTest, FreeingTheActionOrTheLinkFirstLeavesNoDanglingPointer) {
  for (bool ActionFirst : {true, false}) {
    SCOPED_TRACE(ActionFirst ? "action first" : "link first");
    TBasicAction* Action = TBasicAction::Create(nullptr);
    TBasicActionLink* Links[3];
    for (auto*& L : Links) {
      L = TBasicActionLink::Create(nullptr);
      L->SetAction(Action);
    }
    if (ActionFirst) {
      Action->Free();
      for (auto* L : Links) {
        EXPECT_EQ(L->GetAction(), nullptr);
        EXPECT_FALSE(L->Execute());
        L->Free();
      }
    } else {
      Links[1]->Free();
      EXPECT_EQ(Action->GetClientCount(), 2);
      Links[0]->Free();
      Links[2]->Free();
      EXPECT_EQ(Action->GetClientCount(), 0);
      Action->SetOnExecute(nullptr);
      Action->Free();
    }
  }
}

TEST(BasicActionTest, ActionComponentIsSetForTheRunAndPutBack) {
  TComponent* Owner = TComponent::Create(nullptr);
  TBasicAction* Action = TBasicAction::Create(Owner);
  TComponent* Button = TComponent::Create(Owner);
  TComponent* MenuItem = TComponent::Create(nullptr);
  TBasicActionLink* ButtonLink = TBasicActionLink::Create(Button);
  TBasicActionLink* MenuLink = TBasicActionLink::Create(MenuItem);
  ButtonLink->SetAction(Action);
  MenuLink->SetAction(Action);
  THandlers H;
  Action->SetOnExecute(OnExecuteOf(H));

  EXPECT_TRUE(ButtonLink->Execute(Button));
  EXPECT_EQ(H.SeenComponent, Button);
  EXPECT_EQ(Action->GetActionComponent(), nullptr);

  // A run inside a run puts the outer component back.
  TComponent* SeenAfterInner = nullptr;
  H.During = [&](TBasicAction* A) {
    if (A->GetActionComponent() != MenuItem) return;
    MenuLink->Execute(Button);
    SeenAfterInner = A->GetActionComponent();
  };
  MenuLink->Execute(MenuItem);
  EXPECT_EQ(SeenAfterInner, MenuItem);
  EXPECT_EQ(Action->GetActionComponent(), nullptr);

  // Also when the handler raises.
  H.During = [](TBasicAction*) { throw EAbort("stop"); };
  Action->SetActionComponent(MenuItem);
  EXPECT_THROW(ButtonLink->Execute(Button), EAbort);
  EXPECT_EQ(Action->GetActionComponent(), MenuItem);
  Action->SetActionComponent(nullptr);

  MenuLink->Free();
  ButtonLink->Free();
  MenuItem->Free();
  Owner->Free();
}

TEST(BasicActionTest, HandlersMayFreeWhatTheRunUses) {
  // What the handler frees: the component that ran the action, the outer run's component, the
  // link that runs it, the action itself.
  enum TVictim { vComponent, vOuterComponent, vLink, vAction };
  for (TVictim Victim : {vComponent, vOuterComponent, vLink, vAction}) {
    SCOPED_TRACE(Victim);
    TBasicAction* Action = TBasicAction::Create(nullptr);
    TComponent* Outer = TComponent::Create(nullptr);
    TComponent* Inner = TComponent::Create(nullptr);
    TBasicActionLink* Link = TBasicActionLink::Create(Inner);
    Link->SetAction(Action);
    THandlers H;
    Action->SetOnExecute(OnExecuteOf(H));
    H.During = [&](TBasicAction*) {
      switch (Victim) {
        case vComponent:
          FreeAndNil(Inner);
          break;
        case vOuterComponent:
          FreeAndNil(Outer);
          break;
        case vLink:
          FreeAndNil(Link);
          break;
        case vAction:
          FreeAndNil(Action);
          break;
      }
    };
    Action->SetActionComponent(Outer);
    TBasicActionLink* Runner = Link;
    EXPECT_TRUE(Runner->Execute(Inner));
    if (Action) {
      EXPECT_EQ(Action->GetActionComponent(), Outer);  // nil once Outer was freed
    }
    if (Link) {
      EXPECT_EQ(Link->GetAction(), Action);
    }
    if (Link) Link->Free();
    if (Action) Action->Free();
    if (Inner) Inner->Free();
    if (Outer) Outer->Free();
  }
}

TEST(BasicActionTest, AClientThatRanTheActionStillHearsItGo) {
  TBasicAction* Action = TBasicAction::Create(nullptr);
  TActionWatcher* Button = TActionWatcher::Create(nullptr);
  Button->Show(Action);
  TBasicActionLink* Link = TBasicActionLink::Create(Button);
  Link->SetAction(Action);
  THandlers H;
  Action->SetOnExecute(OnExecuteOf(H));
  Link->Execute(Button);
  EXPECT_EQ(Action->GetActionComponent(), nullptr);
  Action->Free();
  EXPECT_EQ(Button->Shown, nullptr);
  EXPECT_EQ(Link->GetAction(), nullptr);
  Link->Free();
  Button->Free();
}
