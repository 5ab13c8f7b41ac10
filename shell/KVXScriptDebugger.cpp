// The script debugger stand-in.

#include "shell/KVXScriptDebugger.h"

// Keeps the current break kind and passes its changes to the debugger notifiers of the attached
// provider. Break and Resume store the new state first and then go through NotifyAll, so a
// notifier that asks for the break kind sees the new one; without a provider the state still
// changes, but nobody is told.
DEFINE_ENUM_TYPEINFO(TKVXScriptBreakKind, sbkNone, sbkBreakpoint, sbkStep, sbkPause)
DEFINE_CLASS(IKVXScriptDebuggerNotifier, "KVXScriptDebugger") {}

void TKVXScriptDebugger::Destroy() {
  SetServiceProvider(nullptr);
  inherited::Destroy();
}

void TKVXScriptDebugger::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  // Without this the pointer would outlive the provider, and the next Break would reach through
  // it.
  if (AOperation == opRemove && AComponent && AComponent == FServiceProvider)
    SetServiceProvider(nullptr);
}

void TKVXScriptDebugger::SetServiceProvider(TKVXServiceProvider* AValue) {
  SetComponentServiceProvider(this, FServiceProvider, AValue);
}

template <class F>
void TKVXScriptDebugger::NotifyAll(F ACall) {
  // The list is this call's to free, on both paths. A notifier that throws ends the round: those
  // after it hear nothing, and the exception reaches the caller of Break or Resume.
  if (!FServiceProvider) return;
  TList* L = FServiceProvider->GetNotifiers()->GetList(IKVXScriptDebuggerNotifier::StaticClass());
  try {
    for (Integer I = 0; I < L->GetCount(); ++I)
      ACall(static_cast<IKVXScriptDebuggerNotifier*>(static_cast<TObject*>(L->Get(I))));
  } catch (...) {
    L->Free();
    throw;
  }
  L->Free();
}

void TKVXScriptDebugger::Break(TKVXScriptBreakKind AKind) {
  if (AKind == sbkNone) return;
  // A break during a break replaces the kind and notifies again: sbkBreakpoint, then sbkStep,
  // gives two Breaked calls, and a single Resume ends both.
  FBreakKind = AKind;
  NotifyAll([this](IKVXScriptDebuggerNotifier* N) { N->Breaked(this); });
}

void TKVXScriptDebugger::Resume() {
  if (FBreakKind == sbkNone) return;
  FBreakKind = sbkNone;
  NotifyAll([this](IKVXScriptDebuggerNotifier* N) { N->Resumed(this); });
}

REGISTER_CLASS(TKVXScriptDebugger, "KVXScriptDebugger") {
  B.Property("ServiceProvider", &TKVXScriptDebugger::GetServiceProvider,
             &TKVXScriptDebugger::SetServiceProvider);
}
