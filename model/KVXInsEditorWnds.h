// The protocol that ties non-modal editor windows (collection, menu and action-list editors) to
// the owner they edit for: the owner's window manager sends them commands, and each window reaches
// the owner's services through its callbacks object.
#pragma once

#include "classes/Classes.h"
#include "model/KVXInsEditorUtils.h"
#include "rtl/TypInfo.h"

#include <vector>

enum TKVXEditorWndCommand {
  ewcUpdateView,  // reload the window's view from the edited object
  ewcHideWindow,
  ewcShowWindow,
  ewcDestroyWindow,    // close and free the window
  ewcUpdateStayOnTop,  // apply the manager's stay-on-top setting
};
DECLARE_TYPEINFO(TKVXEditorWndCommand);

enum TKVXEditorWndStateItem {
  ewsMarkingModified,  // the window is reporting a modification
  ewsUpdatingView,     // an update command is being delivered
  ewsDestroying,       // the destroy command was delivered
};
using TKVXEditorWndState = TSet<TKVXEditorWndStateItem>;
DECLARE_TYPEINFO(TKVXEditorWndStateItem);
DECLARE_TYPEINFO(TKVXEditorWndState);

using TKVXEditorWndOnCommand = TEvent<void(TObject* Sender, TKVXEditorWndCommand ACommand)>;

class TKVXEditorWindowCallbacks;

// Belongs to one owner and sends commands to the open windows, most recent first.
class TKVXEditorWindowManager : public TObject {
  DECLARE_CLASS(TKVXEditorWindowManager, TObject)
 public:
  // Takes a reference to AEditorUtils when one is given.
  TKVXEditorWindowManager(TComponent* AParentComp, TKVXEditorUtils* AEditorUtils);

  // A new callbacks object, registered with this manager, for one window.
  TKVXEditorWindowCallbacks* CreateCallbacks();
  void UpdateAll() { DeliverAll(ewcUpdateView); }
  void ShowAll() { DeliverAll(ewcShowWindow); }
  void HideAll() { DeliverAll(ewcHideWindow); }
  // Each window hears the destroy command once, however often this runs.
  void DestroyAll() { DeliverAll(ewcDestroyWindow); }

  TComponent* GetParentComp() const { return FParentComp; }
  TKVXEditorUtils* GetEditorUtils() const { return FEditorUtils; }
  bool GetStayOnTop() const { return FStayOnTop; }
  // A change is stored and sent to every window (ewcUpdateStayOnTop); an equal value sends nothing.
  void SetStayOnTop(bool AValue);
  Integer GetCallbacksCount() const { return static_cast<Integer>(FEditorWndCbs.size()); }

  // TObject overrides
  // Tells every window to close (each only once; a handler's error is dropped here), detaches
  // the callbacks objects that are left and releases the reference to the editor utilities
  // without reset. A handler may free the manager while it passes a command round.
  void Destroy() override;

 private:
  friend class TKVXEditorWindowCallbacks;
  void DeliverAll(TKVXEditorWndCommand ACommand);
  bool IsListed(const TKVXEditorWindowCallbacks* ACallbacks, UInt64 ASerial) const;

  std::vector<TKVXEditorWindowCallbacks*> FEditorWndCbs;
  TComponent* FParentComp;
  TKVXEditorUtils* FEditorUtils;
  bool FStayOnTop = false;
  UInt64 FNextSerial = 0;
  // Running passes, innermost first, so that freeing the manager from a handler ends them.
  struct TPass {
    bool Alive = true;
    TPass* Outer = nullptr;
  };
  TPass* FPass = nullptr;
};

// Handed to one editor window, which sets OnCommand and frees the object when it is destroyed.
class TKVXEditorWindowCallbacks : public TObject {
  DECLARE_CLASS(TKVXEditorWindowCallbacks, TObject)
 public:
  // Joins AManager's list (the manager's CreateCallbacks is the usual way).
  explicit TKVXEditorWindowCallbacks(TKVXEditorWindowManager* AManager);

  // Nil once the manager has been destroyed.
  TKVXEditorWindowManager* GetManager() const { return FManager; }
  const TKVXEditorWndOnCommand& GetOnCommand() const { return FOnCommand; }
  void SetOnCommand(const TKVXEditorWndOnCommand& AValue) { FOnCommand = AValue; }
  TKVXEditorWndState GetState() const { return FState; }

  // The manager's service. The callbacks object holds a reference of its own, so a window that
  // outlives the manager still reaches the service (then reset: IsReset is true).
  TKVXEditorUtils* GetEditorUtils() const { return FEditorUtils; }
  // The manager's setting; after the manager is gone, the value it had last.
  bool GetStayOnTop() const { return FManager ? FManager->GetStayOnTop() : FLastStayOnTop; }

  // Reports a modification through the editor utilities with ewsMarkingModified set, so that the
  // update the owner sends back while handling it does not reload this window's own view.
  void MarkModified();

  // Delivers one command to OnCommand: ewcDestroyWindow only once; ewcUpdateView not while
  // marking modified, and with ewsUpdatingView set while it runs. A handler's exception goes on.
  // The handler may free this object.
  void DoCommand(TKVXEditorWndCommand ACommand);

  // TObject overrides
  void Destroy() override;

 private:
  friend class TKVXEditorWindowManager;
  // Running deliveries, innermost first, so that a handler that frees this object stops them
  // from touching it afterwards.
  struct TDelivery {
    bool Alive = true;
    TDelivery* Outer = nullptr;
  };
  // Runs ACall with AItem in the state, restored afterwards unless ACall freed this object.
  template <class F>
  void RunWithState(TKVXEditorWndStateItem AItem, F ACall);

  TKVXEditorWindowManager* FManager;
  TKVXEditorWndOnCommand FOnCommand;
  TKVXEditorWndState FState;
  TKVXEditorUtils* FEditorUtils = nullptr;
  bool FLastStayOnTop = false;
  // Tells a manager's pass this object from a newer one that reuses its address.
  UInt64 FSerial = 0;
  TDelivery* FDelivery = nullptr;
};
