// The IDE manager: the non-visual component that makes the design components of one service
// provider work as one environment. It follows the designer the user last focused and the script
// debugger that last stopped, and offers the insertion, image and current-designer services that
// tie the designer to the palette and the designer actions.
#pragma once

#include "model/KVXSvcPvdr.h"

class TKVXDesigner;
class TKVXCustomDesigner;
class TKVXScriptDebugger;
class TServicesNotifier;
class TDesignerNotifier;
class TScriptDebuggerNotifier;
class TCompInsService;
class TCompImageService;
class TCurDesignerService;

DECLARE_EXCEPTION(EKVXIdeManager, Exception);

enum TKVXIdeManagerServiceOption {
  imsoAutoConnectObjectComboBox,
  imsoAutoConnectPropInsp,
  imsoAutoConnectObjectEditorMgr,
  imsoAutoConnectCompTree,
  imsoAutoConnectAlignPalette,
  imsoAutoConnectDebuggerSources,
  imsoProvideCompInsertionService,
  imsoProvideCompImageService,
  imsoProvideObjEditService,
  amsoProvideCurDesignerService
};
DECLARE_TYPEINFO(TKVXIdeManagerServiceOption);
using TKVXIdeManagerServiceOptions = TSet<TKVXIdeManagerServiceOption>;
DECLARE_TYPEINFO(TKVXIdeManagerServiceOptions);

// Every option: the default of ServiceOptions.
inline constexpr TKVXIdeManagerServiceOptions KVXIdeManagerAllOptions =
    TKVXIdeManagerServiceOptions::FromBits(0x3ff);

// Not a member of its provider: it registers notifiers and services there instead, and it is
// meant to be the only component that does.
class TKVXIdeManager : public TComponent {
  DECLARE_CLASS(TKVXIdeManager, TComponent)
 public:
  explicit TKVXIdeManager(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  TKVXServiceProvider* GetServiceProvider() const { return FServiceProvider; }
  // Attaches to the new provider; when that fails (a service is already offered there) the
  // manager is left without a provider and the error goes to the caller.
  void SetServiceProvider(TKVXServiceProvider* AValue);
  TKVXIdeManagerServiceOptions GetServiceOptions() const { return FServiceOptions; }
  // Takes effect at once: detach, store, attach again (which may fail as above).
  void SetServiceOptions(TKVXIdeManagerServiceOptions AValue);
  bool GetAutoCurrentDesigner() const { return FAutoCurrentDesigner; }
  void SetAutoCurrentDesigner(bool AValue) { FAutoCurrentDesigner = AValue; }
  bool GetAutoCurrentDebugger() const { return FAutoCurrentDebugger; }
  void SetAutoCurrentDebugger(bool AValue) { FAutoCurrentDebugger = AValue; }
  TNotifyEvent GetOnCurrentDesignerChange() const { return FOnCurrentDesignerChange; }
  void SetOnCurrentDesignerChange(TNotifyEvent AValue) { FOnCurrentDesignerChange = AValue; }
  TNotifyEvent GetOnCurrentDebuggerChange() const { return FOnCurrentDebuggerChange; }
  void SetOnCurrentDebuggerChange(TNotifyEvent AValue) { FOnCurrentDebuggerChange = AValue; }

  TKVXDesigner* GetCurrentDesigner() const { return FCurrentDesigner; }
  TKVXScriptDebugger* GetCurrentDebugger() const { return FCurrentDebugger; }

 protected:
  ~TKVXIdeManager() override = default;

  virtual void DoCurrentDesignerChange();
  virtual void DoCurrentDebuggerChange();

 private:
  friend class TServicesNotifier;
  friend class TDesignerNotifier;
  friend class TScriptDebuggerNotifier;
  friend class TCompInsService;
  friend class TCompImageService;
  friend class TCurDesignerService;

  void Attach();
  void Detach();
  void SetCurrentDesigner(TKVXDesigner* ADesigner);
  void SetCurrentDebugger(TKVXScriptDebugger* ADebugger);
  void CheckCurrentDesigner();
  void CheckCurrentDebugger();
  // Connects the panels to the current designer, or the debugger sources to the current
  // debugger. FIXME: no panel or source view exists yet, so nothing is connected.
  void ConnectDesignerPanels() {}
  void ConnectDebuggerSources() {}
  // The service operations.
  void MemberAdded(TObject* AMember);
  void MemberRemoving(TObject* AMember);
  void DesignerFocused(TKVXCustomDesigner* ASender);
  void DesignerActiveChanged(TKVXCustomDesigner* ASender);
  void DebuggerBreaked(TKVXScriptDebugger* ADebugger);
  void DebuggerResumed(TKVXScriptDebugger* ADebugger);

  TKVXServiceProvider* FServiceProvider = nullptr;
  TKVXIdeManagerServiceOptions FServiceOptions = KVXIdeManagerAllOptions;
  TKVXDesigner* FCurrentDesigner = nullptr;
  TKVXScriptDebugger* FCurrentDebugger = nullptr;
  TServicesNotifier* FServicesNotifier = nullptr;
  TDesignerNotifier* FDesignerNotifier = nullptr;
  TScriptDebuggerNotifier* FDebuggerNotifier = nullptr;
  TCompInsService* FCompInsService = nullptr;
  TCompImageService* FCompImageService = nullptr;
  TCurDesignerService* FCurDesignerService = nullptr;
  TNotifyEvent FOnCurrentDesignerChange;
  TNotifyEvent FOnCurrentDebuggerChange;
  bool FAutoCurrentDesigner = true;
  bool FAutoCurrentDebugger = true;
};
