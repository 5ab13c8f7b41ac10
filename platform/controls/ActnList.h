// Actions: actions that belong to an action list, custom actions with the properties their clients
// show (caption, checked, enabled, hint, image, shortcut, visibility), the published TAction, the
// action links that menu items, controls and tool buttons derive theirs from, and action lists,
// which run their actions' shortcuts and bring them up to date when the application is idle.
//
// How an action runs (Execute) and how it is brought up to date (Update): each step below is asked
// in turn and the first that handles the action ends it.
//
//   1. the action list's OnExecute / OnUpdate (Handled),
//   2. the application's part (see ApplicationActionHooks),
//   3. the action's own OnExecute / OnUpdate,
//   4. the targets: CM_ACTIONEXECUTE / CM_ACTIONUPDATE (LParam: the action) to the active form's
//      active control, then to the form (and the same for the main form when another form is
//      active); a nonzero answer handles it; a target that the action HandlesTarget gets
//      ExecuteTarget / UpdateTarget.
//
// A custom action runs only when enabled: its Execute first calls Update, then (still enabled)
// toggles Checked when AutoCheck, then runs the chain. When nobody handles Update, an enabled
// action with DisableIfNoHandler and no OnExecute handler of its own becomes disabled.
//
// Shortcuts: a form asks its action lists (after its OnShortCut and its main menu); a list gives
// the key to the first of its actions whose ShortCut or SecondaryShortCuts match, which runs
// through Execute (so is updated first and does nothing when disabled). Idle: the application
// asks every form to update its actions; a form asks its action lists, and each list calls
// Update of every action it holds. Lists that are suspended or in design state do neither.
//
// Ownership: actions are owned by the form (or data module) like any component; the list only
// refers to them. Freeing an action takes it out of its list; freeing a list leaves its actions
// without one. Actions stream as the children of their list.
//
// [SECTION] Types and events
// [SECTION] TContainedAction
// [SECTION] TCustomAction and TAction
// [SECTION] TActionLink
// [SECTION] TControlActionLink
// [SECTION] TCustomActionList and TActionList
// [SECTION] The application's part
#pragma once

#include "classes/BasicAction.h"
#include "controls/Forms.h"
#include "controls/ShortCuts.h"
#include "graphics/ImgList.h"

#include <optional>
#include <vector>

class TCustomActionList;
class TReader;

// [SECTION] Types and events ----------------------------------------------------------------------

enum TActionListState { asNormal, asSuspended, asSuspendedEnabled };
DECLARE_TYPEINFO(TActionListState);

// An action's hint is about to show: the handler may change the text or forbid it.
using THintEvent = TEvent<void(String& HintStr, bool& CanShow)>;
DECLARE_TYPEINFO(THintEvent);

// [SECTION] TContainedAction ----------------------------------------------------------------------

// An action that belongs to an action list: the list comes first in its execute and update chains,
// writes it as its child and keeps its position (Index).
class TContainedAction : public TBasicAction {
  DECLARE_CLASS(TContainedAction, TBasicAction)
 public:
  explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

  // TObject overrides
  // Leaves its list.
  void Destroy() override;

  // TComponent overrides
  // The list is the parent: the stream writes the action inside the list's record.
  TComponent* GetParentComponent() const override;
  bool HasParent() const override;
  // Joins AValue when it is an action list (not while loading: ReadState does it then).
  void SetParentComponent(TComponent* AValue) override;
  // Reads the properties, then joins the list whose record holds the action.
  void ReadState(TReader* AReader) override;

  // TBasicAction overrides
  // The chains of the unit comment; false (and nothing runs) while the list is suspended.
  bool Execute() override;
  bool Update() override;

  // A shortcut of the action was pressed: runs Execute. True when it ran.
  virtual bool HandleShortCut();
  // The list is suspended (asSuspended or asSuspendedEnabled): the action neither runs nor updates.
  bool Suspended() const;

  TCustomActionList* GetActionList() const { return FActionList; }
  // Leaves the old list (if any) and joins the end of the new one.
  void SetActionList(TCustomActionList* AValue);
  const String& GetCategory() const { return FCategory; }
  void SetCategory(const String& AValue) { FCategory = AValue; }
  // The position in the list, -1 without one. Writing moves the action, clamped to the list.
  Integer GetIndex() const;
  void SetIndex(Integer AValue);

 protected:
  // A run of handlers on the stack: it learns when the action is freed meanwhile, so that nothing
  // of the action is touched afterwards. Runs nest strictly.
  class TRunGuard {
   public:
    // GCC sees a guard on the stack stored in the action, not the destructor that always takes it
    // out again, and warns.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    explicit TRunGuard(TContainedAction* AAction) : FAction(AAction), FOuter(AAction->FRuns) {
      AAction->FRuns = this;
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
    TRunGuard(const TRunGuard&) = delete;
    TRunGuard& operator=(const TRunGuard&) = delete;
    ~TRunGuard() {
      if (!FFreed) FAction->FRuns = FOuter;
    }
    bool Freed() const { return FFreed; }

   private:
    friend class TContainedAction;
    TContainedAction* FAction;
    TRunGuard* FOuter;
    bool FFreed = false;
  };

 private:
  friend class TCustomActionList;
  TCustomActionList* FActionList = nullptr;
  TRunGuard* FRuns = nullptr;
  String FCategory;
};

using TContainedActionClass = TClassOf<TContainedAction>;

// [SECTION] TCustomAction and TAction -------------------------------------------------------------

// An action with the state its clients show. Every change is told to the clients' links that are
// TActionLinks (SetCaption, SetEnabled, ...) before the action takes the new value, so that a
// link's IsXLinked may still compare its client with the action's current value; then Change
// tells OnChange and every link's Change.
class TCustomAction : public TContainedAction {
  DECLARE_CLASS(TCustomAction, TContainedAction)
 public:
  explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

  // TObject overrides
  void Destroy() override;

  // TBasicAction overrides
  // Not while suspended; Update first; nothing (false) when disabled; AutoCheck toggles Checked
  // (a checked action of a radio group stays checked); then the chain.
  bool Execute() override;
  // The chain, then the DisableIfNoHandler rule when nobody handled it.
  bool Update() override;

  // OnHint: the text to show (the action's Hint on entry); false when it must not show.
  virtual bool DoHint(String& AHintStr);

  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue);
  bool GetChecked() const { return FChecked; }
  // Checking an action with a GroupIndex above 0 unchecks the other actions of its list with the
  // same GroupIndex.
  void SetChecked(bool AValue);
  // While the list is asSuspendedEnabled the value is kept for later and the action stays enabled.
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  const String& GetHint() const { return FHint; }
  void SetHint(const String& AValue);
  TImageIndex GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex AValue);
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AValue);
  // More shortcuts that run the action, as texts ("Ctrl+Y"); made on first use.
  TShortCutList* GetSecondaryShortCuts() const;
  void SetSecondaryShortCuts(TShortCutList* AValue);
  bool IsSecondaryShortCutsStored() const;
  bool GetAutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool AValue);
  Integer GetGroupIndex() const { return FGroupIndex; }
  // Joining a group as a checked action unchecks the group's others.
  void SetGroupIndex(Integer AValue);
  THelpContext GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext AValue);
  const String& GetHelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const String& AValue);
  THelpType GetHelpType() const { return FHelpType; }
  void SetHelpType(THelpType AValue);
  // Default true: an update that nobody handles disables the action when it has no OnExecute.
  bool GetDisableIfNoHandler() const { return FDisableIfNoHandler; }
  void SetDisableIfNoHandler(bool AValue) { FDisableIfNoHandler = AValue; }

  THintEvent GetOnHint() const { return FOnHint; }
  void SetOnHint(THintEvent AValue) { FOnHint = AValue; }

 protected:
  // TPersistent overrides
  // Another custom action takes this one's state and handlers (not its list, category or name).
  void AssignTo(TPersistent* ADest) override;

 private:
  friend class TCustomActionList;
  struct TCheckingScope;
  // Calls AFunc on every client link that is a TActionLink, as long as it is still a client and
  // the action lives; false when the action was freed meanwhile.
  template <class F>
  bool ForEachActionLink(F AFunc);
  // Tells the links, stores and calls Change, without the list state's rules.
  void ApplyEnabled(bool AValue);
  // Unchecks the other checked actions of the radio group.
  void UncheckGroup();
  bool MatchesShortCut(TShortCut AShortCut) const;

  String FCaption;
  String FHint;
  String FHelpKeyword;
  mutable TShortCutList* FSecondaryShortCuts = nullptr;
  TImageIndex FImageIndex = -1;
  Integer FGroupIndex = 0;
  THelpContext FHelpContext = 0;
  THintEvent FOnHint;
  TShortCut FShortCut = scNone;
  THelpType FHelpType = htKeyword;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  bool FAutoCheck = false;
  bool FDisableIfNoHandler = true;
  // Enabled as set while the list is asSuspendedEnabled, restored when the list leaves that state.
  bool FSavedEnabled = true;
  bool FChecking = false;
};

// The action that programs and designers place in action lists: publishes the custom action's
// properties with the framework's defaults.
class TAction : public TCustomAction {
  DECLARE_CLASS(TAction, TCustomAction)
 public:
  explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};

// [SECTION] TActionLink ---------------------------------------------------------------------------

// The link of a client that shows a custom action. The action calls SetX on every change; a
// client's link overrides SetX to copy the value into its client when IsXLinked (by default: the
// action is a TCustomAction; a client's link usually also asks that the client still shows the
// action's current value, i.e. was not changed on its own). The clients' stored tests ask
// IsXLinked too: a property that follows the action is not stored with the client.
class TActionLink : public TBasicActionLink {
  DECLARE_CLASS(TActionLink, TBasicActionLink)
 public:
  explicit TActionLink(TObject* AClient) : TBasicActionLink(AClient) {}

  virtual bool IsAutoCheckLinked();
  virtual bool IsCaptionLinked();
  virtual bool IsCheckedLinked();
  virtual bool IsEnabledLinked();
  virtual bool IsGroupIndexLinked();
  virtual bool IsHelpContextLinked();
  virtual bool IsHelpLinked();
  virtual bool IsHintLinked();
  virtual bool IsImageIndexLinked();
  virtual bool IsShortCutLinked();
  virtual bool IsVisibleLinked();

  virtual void SetAutoCheck(bool) {}
  virtual void SetCaption(const String&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetGroupIndex(Integer) {}
  virtual void SetHelpContext(THelpContext) {}
  virtual void SetHelpKeyword(const String&) {}
  virtual void SetHelpType(THelpType) {}
  virtual void SetHint(const String&) {}
  virtual void SetImageIndex(TImageIndex) {}
  virtual void SetShortCut(TShortCut) {}
  virtual void SetVisible(bool) {}

 protected:
  // The action as a custom action; nil for none or another kind.
  TCustomAction* CustomAction() const;
};

using TActionLinkClass = TClassOf<TActionLink>;

// [SECTION] TControlActionLink --------------------------------------------------------------------

// The link of a control to its action (TControl::Action). Caption, Enabled, Hint, HelpContext,
// Visible and the click follow the action while the control still shows the action's value (it
// was not changed on its own); such a property is not stored with the control. Checked, GroupIndex
// and ImageIndex reach the client through hooks that a control's own link class maps onto its
// state (a check box's Checked, a speed button's Down and GroupIndex, a tool button's Down and
// ImageIndex); a control without that state keeps the answers of TActionLink and ignores the
// action's value.
class TControlActionLink : public TActionLink {
  DECLARE_CLASS(TControlActionLink, TActionLink)
 public:
  explicit TControlActionLink(TObject* AClient) : TActionLink(AClient) {}

  // TActionLink overrides
  bool IsCaptionLinked() override;
  bool IsCheckedLinked() override;
  bool IsEnabledLinked() override;
  bool IsGroupIndexLinked() override;
  bool IsHelpContextLinked() override;
  bool IsHintLinked() override;
  bool IsImageIndexLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  void SetCaption(const String& AValue) override;
  void SetChecked(bool AValue) override;
  void SetEnabled(bool AValue) override;
  void SetGroupIndex(Integer AValue) override;
  void SetHelpContext(THelpContext AValue) override;
  void SetHint(const String& AValue) override;
  void SetImageIndex(TImageIndex AValue) override;
  void SetVisible(bool AValue) override;

  TControl* GetClient() const { return FClient; }

 protected:
  // TBasicActionLink overrides
  void AssignClient(TObject* AClient) override;
  void SetOnExecute(TNotifyEvent AValue) override;

  // The client's state that an action's Checked, GroupIndex and ImageIndex drive, as the action
  // sees it; nothing when the client has no such state. The setters take the action's value
  // without a click event (the action already knows).
  virtual std::optional<bool> CheckedOf() const { return std::nullopt; }
  virtual void SetCheckedOf(bool) {}
  virtual std::optional<Integer> GroupIndexOf() const { return std::nullopt; }
  virtual void SetGroupIndexOf(Integer) {}
  virtual std::optional<TImageIndex> ImageIndexOf() const { return std::nullopt; }
  virtual void SetImageIndexOf(TImageIndex) {}

  TControl* FClient = nullptr;
};

// [SECTION] TCustomActionList and TActionList
// ------------------------------------------------------

// A list of actions with their images. A list owned by a form joins the form's action handlers
// (IFormActionHandler) when it is inserted, so the form asks it about shortcuts and idle updates;
// a list owned by something else (a data module) joins a form with AddActionHandler, and must
// leave it with RemoveActionHandler before it goes.
class TCustomActionList : public TComponent, public IFormActionHandler {
  DECLARE_CLASS(TCustomActionList, TComponent)
  NOTIFICATION_OF_WATCHED_REMOVALS(TCustomActionList)
 public:
  explicit TCustomActionList(TComponent* AOwner);

  // TObject overrides
  // The actions stay with their owner, without a list.
  void Destroy() override;

  // TComponent overrides
  // The actions that ARoot owns, in list order.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  // Moves a listed action to AOrder (its Index).
  void SetChildOrder(TComponent* AChild, Integer AOrder) override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  // OnExecute / OnUpdate: true when the handler set Handled.
  virtual bool ExecuteAction(TBasicAction* AAction);
  virtual bool UpdateAction(TBasicAction* AAction);
  // The key (its character code with the shift state of its key data) as a shortcut: the first
  // action whose ShortCut or SecondaryShortCuts match handles it (HandleShortCut). True when it
  // ran; false when no action matched, the matching action did not run (disabled), the list is
  // suspended or in design state.
  virtual bool IsShortCut(TWMKey& AMessage);
  // Update of every action, in list order (nothing while suspended or in design state). An action
  // that a handler frees or takes out of the list meanwhile is skipped.
  void UpdateActions();

  // Append and remove; the action's ActionList follows. SetActionList is the usual way.
  void AddAction(TContainedAction* AAction);
  void RemoveAction(TContainedAction* AAction);
  Integer GetActionCount() const { return static_cast<Integer>(FActions.size()); }
  // EListError ("List index out of bounds (%d)") for a bad index.
  TContainedAction* GetActions(Integer AIndex) const;

  // The images the actions' ImageIndex refers to; watched (free notification and a change link:
  // a change of the images is a change of the list and of every action).
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* AValue);
  // asSuspendedEnabled enables every action (their own values are kept and come back with
  // another state). OnStateChange follows every change.
  TActionListState GetState() const { return FState; }
  void SetState(TActionListState AValue);

  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }
  TActionEvent GetOnExecute() const { return FOnExecute; }
  void SetOnExecute(TActionEvent AValue) { FOnExecute = AValue; }
  TActionEvent GetOnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TActionEvent AValue) { FOnUpdate = AValue; }
  TNotifyEvent GetOnStateChange() const { return FOnStateChange; }
  void SetOnStateChange(TNotifyEvent AValue) { FOnStateChange = AValue; }

  // IFormActionHandler overrides
  bool FormShortCut(TCustomForm* AForm, TWMKey& AMessage) override;
  void FormUpdateActions(TCustomForm* AForm) override;

 protected:
  // OnChange.
  virtual void Change();

 private:
  friend class TContainedAction;
  friend class TCustomAction;
  // A walk over the actions that calls handlers: a snapshot whose entries are cleared when their
  // action leaves the list, and that learns when the list itself is freed.
  struct TWalk {
    explicit TWalk(TCustomActionList* AList);
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;
    ~TWalk();
    TCustomActionList* List;
    TWalk* Outer;
    std::vector<TContainedAction*> Actions;
    bool Freed = false;
  };
  // Calls AFunc on every action of a snapshot still in the list; false when the list was freed.
  template <class F>
  bool ForEachAction(F AFunc);
  void ImageListChange(TObject* Sender);
  void Detach(TContainedAction* AAction);

  std::vector<TContainedAction*> FActions;
  TWalk* FWalks = nullptr;
  TCustomImageList* FImages = nullptr;
  TChangeLink* FImageChangeLink = nullptr;
  TActionListState FState = asNormal;
  TNotifyEvent FOnChange;
  TActionEvent FOnExecute;
  TActionEvent FOnUpdate;
  TNotifyEvent FOnStateChange;
};

class TActionList : public TCustomActionList {
  DECLARE_CLASS(TActionList, TCustomActionList)
 public:
  explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};

// [SECTION] The application's part ----------------------------------------------------------------

// The second step of the execute and update chains: the application's OnActionExecute and
// OnActionUpdate. The application unit fills these when it offers those events; until then the
// step is skipped. True when the application handled the action.
struct TApplicationActionHooks {
  bool (*ExecuteAction)(TBasicAction* AAction) = nullptr;
  bool (*UpdateAction)(TBasicAction* AAction) = nullptr;
};
extern TApplicationActionHooks ApplicationActionHooks;
