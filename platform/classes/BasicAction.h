// Basic actions: a component that runs one piece of the application's work for any number of
// clients (menu items, buttons, tool buttons), and the link through which each client follows it.
// The controls layer builds its contained actions, custom actions and action lists on these.
#pragma once

#include "classes/Component.h"

class TBasicAction;

// What a client holds to follow an action: it runs the action for the client and hears of its
// changes. A link registers with its action and unregisters when it is freed or moves to another
// action; an action that is freed first leaves its links with a nil Action.
class TBasicActionLink : public TObject {
  DECLARE_CLASS(TBasicActionLink, TObject)
 public:
  // Virtual construction of every link class takes the client.
  using TVirtualCtor = TBasicActionLink* (*)(TObject* AClient);

  explicit TBasicActionLink(TObject* AClient);

  // TObject overrides
  // Hands the client to AssignClient, where descendants keep it as their own class.
  void AfterConstruction() override;
  void Destroy() override;

  virtual TBasicAction* GetAction() const { return FAction; }
  // Unregisters from the old action and registers with the new one.
  virtual void SetAction(TBasicAction* AValue);
  // Runs the action with AComponent as its ActionComponent, which is put back as it was once the
  // action has run (even when it raises). False without an action.
  virtual bool Execute(TComponent* AComponent = nullptr);
  // Runs the action's Update; false without an action.
  virtual bool Update();
  // Whether the client's own event handler follows the action's OnExecute.
  virtual bool IsOnExecuteLinked();

  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }

 protected:
  virtual void AssignClient(TObject* AClient);
  // The action changed: calls OnChange.
  virtual void Change();
  // The action's OnExecute changed; descendants pass it on to the client.
  virtual void SetOnExecute(TNotifyEvent AValue);

  TBasicAction* FAction = nullptr;

 private:
  friend class TBasicAction;
  TObject* FCreatingClient;
  TNotifyEvent FOnChange;
};

using TBasicActionLinkClass = TClassOf<TBasicActionLink>;

// An action list's or the application's say in running or updating an action: Handled ends it.
using TActionEvent = TEvent<void(TBasicAction* Action, bool& Handled)>;
DECLARE_TYPEINFO(TActionEvent);

// An action: OnExecute does the work and OnUpdate refreshes the action's state when the
// application is idle. Clients follow it through TBasicActionLink objects registered with it.
class TBasicAction : public TComponent {
  DECLARE_CLASS(TBasicAction, TComponent)
  NOTIFICATION_OF_WATCHED_REMOVALS(TBasicAction)
 public:
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

  // TObject overrides
  // Every link loses its action before the component's own teardown.
  void Destroy() override;

  // Target actions (an edit action acting on the focused edit) say which targets they serve.
  virtual bool HandlesTarget(TObject* ATarget);
  virtual void UpdateTarget(TObject* ATarget);
  virtual void ExecuteTarget(TObject* ATarget);
  // Calls OnExecute; true when there is a handler.
  virtual bool Execute();
  // Calls OnUpdate; true when there is a handler.
  virtual bool Update();

  // Links register and unregister themselves through SetAction; a link registered with another
  // action leaves that one first.
  void RegisterChanges(TBasicActionLink* AValue);
  void UnRegisterChanges(TBasicActionLink* AValue);
  Integer GetClientCount() const { return static_cast<Integer>(FClients.size()); }
  TBasicActionLink* GetClients(Integer AIndex) const;

  // The component whose link is running the action (nil outside such a run). It is watched:
  // when it is freed, the action stops pointing at it.
  TComponent* GetActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* AValue);

  TNotifyEvent GetOnExecute() const { return FOnExecute; }
  // Tells every link (SetOnExecute) before it takes the handler, then calls Change.
  virtual void SetOnExecute(TNotifyEvent AValue);
  TNotifyEvent GetOnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TNotifyEvent AValue) { FOnUpdate = AValue; }
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }

 protected:
  // Calls OnChange, then tells every link through its Change.
  virtual void Change();

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  std::vector<TBasicActionLink*> FClients;

 private:
  friend class TBasicActionLink;
  // One run of Execute for a link, of Change or of SetOnExecute, on the C++ stack: it learns
  // that the action was freed meanwhile, and keeps the ActionComponent to put back.
  struct TCallFrame {
    explicit TCallFrame(TBasicAction* AAction) : Action(AAction), Outer(AAction->FFrames) {
      AAction->FFrames = this;
    }
    TCallFrame(const TCallFrame&) = delete;
    TCallFrame& operator=(const TCallFrame&) = delete;
    ~TCallFrame() {
      if (!Freed) Action->FFrames = Outer;
    }
    TBasicAction* Action;
    TCallFrame* Outer;
    TComponent* SavedComponent = nullptr;
    bool Freed = false;
  };
  bool ExecuteFor(TComponent* AComponent);
  bool IsClient(TBasicActionLink* ALink) const;

  TComponent* FActionComponent = nullptr;
  TCallFrame* FFrames = nullptr;
  TNotifyEvent FOnExecute;
  TNotifyEvent FOnUpdate;
  TNotifyEvent FOnChange;
};
