// The shared thread message hook: one WH_GETMESSAGE hook, installed while at least one callback
// is registered, that passes every retrieved message to the callbacks in registration order.

#include "model/KVXHintHooks.h"

#include "rtl/SysUtils.h"

#include <algorithm>
#include <vector>

namespace {

// An entry keeps a serial number, so that a pass can tell whether an entry it took into its
// snapshot is still registered even when the same callback is listed twice.
struct TEntry {
  TMethod Callback;
  UInt64 Serial = 0;
};

// Plain pointers and handles only: constant-initialised, so usable from any static
// initialisation or finalisation order. The list exists exactly while callbacks are registered.
std::vector<TEntry>* GEntries = nullptr;
HHOOK GHook = nullptr;
UInt64 GNextSerial = 0;

bool IsListed(UInt64 ASerial) {
  if (!GEntries) return false;
  return std::any_of(GEntries->begin(), GEntries->end(),
                     [ASerial](const TEntry& E) { return E.Serial == ASerial; });
}

void ReleaseList() {
  delete GEntries;
  GEntries = nullptr;
  if (GHook) {
    UnhookWindowsHookEx(GHook);
    GHook = nullptr;
  }
}

// The unit's finalisation. It is first touched after the window system's hook chain exists, so
// it is destroyed before that chain is: uninstalling at exit never reaches a finished chain.
struct TFinalization {
  ~TFinalization() { ReleaseList(); }
};

LRESULT GetMessageProc(int ACode, WPARAM AWParam, LPARAM ALParam) {
  // The next hook sees the message first; its result is what this hook answers.
  const LRESULT Result = CallNextHookEx(GHook, ACode, AWParam, ALParam);
  if (GEntries && ALParam) {
    // Entries added during the pass first hear the next message; entries removed during it are
    // not called any more.
    const std::vector<TEntry> Snapshot = *GEntries;
    TMsg& Msg = *reinterpret_cast<TMsg*>(ALParam);
    for (const TEntry& E : Snapshot)
      if (IsListed(E.Serial)) TKVXMessageHook(E.Callback)(Msg);
  }
  return Result;
}

}  // namespace

void AddMessageHook(const TKVXMessageHook& ACallback) {
  if (!GEntries) GEntries = new std::vector<TEntry>;
  GEntries->push_back(TEntry{ACallback, ++GNextSerial});
  if (GHook) return;
  GHook = SetWindowsHookEx(WH_GETMESSAGE, &GetMessageProc, nullptr, GetCurrentThreadId());
  if (!GHook) {
    // Nothing changes when the hook cannot be installed.
    const Integer Error = GetLastError();
    GEntries->pop_back();
    if (GEntries->empty()) ReleaseList();
    RaiseLastOSError(Error);
  }
  static TFinalization Finalization;
}

void RemoveMessageHook(const TKVXMessageHook& ACallback) {
  if (!GEntries) return;
  auto It = std::find_if(GEntries->begin(), GEntries->end(),
                         [&ACallback](const TEntry& E) { return E.Callback == ACallback; });
  if (It != GEntries->end()) GEntries->erase(It);
  if (GEntries->empty()) ReleaseList();
}
