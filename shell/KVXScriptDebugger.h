// The least of a script debugger that the IDE manager follows: a provider member that stops at a
// break and resumes, telling the provider's debugger notifiers each time. There is no script
// engine behind it; whoever runs scripts calls Break and Resume.
#pragma once

#include "model/KVXSvcPvdr.h"

class TKVXScriptDebugger;

enum TKVXScriptBreakKind { sbkNone, sbkBreakpoint, sbkStep, sbkPause };
DECLARE_TYPEINFO(TKVXScriptBreakKind);

// Hears a debugger of the provider stop, go on, or report something. Registered in the
// provider's notifier registry.
class IKVXScriptDebuggerNotifier : public TObject {
  DECLARE_CLASS(IKVXScriptDebuggerNotifier, TObject)
 public:
  virtual void Breaked(TKVXScriptDebugger* ADebugger) = 0;
  virtual void Resumed(TKVXScriptDebugger* ADebugger) = 0;
  virtual void DebugNameChanged(TKVXScriptDebugger* ADebugger) = 0;
  virtual void LogMessage(TKVXScriptDebugger* ADebugger, const String& AMessage) = 0;
  virtual void BreakpointsChanged(TKVXScriptDebugger* ADebugger) = 0;
};

class TKVXScriptDebugger : public TComponent {
  DECLARE_CLASS(TKVXScriptDebugger, TComponent)
 public:
  using TComponent::TComponent;
  void Destroy() override;

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  TKVXServiceProvider* GetServiceProvider() const { return FServiceProvider; }
  void SetServiceProvider(TKVXServiceProvider* AValue);
  TKVXScriptBreakKind GetBreakKind() const { return FBreakKind; }

  // Stops with AKind (not sbkNone) and tells every debugger notifier.
  void Break(TKVXScriptBreakKind AKind);
  // Goes on after a break and tells every debugger notifier; nothing when not in a break.
  void Resume();

 protected:
  ~TKVXScriptDebugger() override = default;

 private:
  template <class F>
  void NotifyAll(F ACall);

  TKVXServiceProvider* FServiceProvider = nullptr;
  TKVXScriptBreakKind FBreakKind = sbkNone;
};
