// Hooks: chains of hook procedures per kind, called newest first.
//
// A chain is walked from its newest hook; each hook passes on with CallNextHookEx. A hook
// installed during a walk is first called for the next event (it goes in front of the walk's
// position); a hook removed during a walk is not called again, and its record lives until no walk
// is running, so CallNextHookEx from it still finds the rest of the chain.

#include "win/Win_p.h"

#include <algorithm>

namespace {

struct THook {
  HHOOK Handle = nullptr;
  int Id = 0;
  HOOKPROC Proc = nullptr;
  bool Removed = false;
};

// Oldest first; the walk goes from the back.
std::vector<THook*>& Hooks() {
  static std::vector<THook*> List;
  return List;
}

int GWalks = 0;
uintptr_t GNextHook = 0x3000;

struct TWalk {
  TWalk() { ++GWalks; }
  ~TWalk() {
    if (--GWalks == 0) Sweep();
  }
  static void Sweep() {
    auto& L = Hooks();
    auto Gone = std::stable_partition(L.begin(), L.end(), [](THook* H) { return !H->Removed; });
    for (auto It = Gone; It != L.end(); ++It) delete *It;
    L.erase(Gone, L.end());
  }
};

bool Supported(int AId) {
  switch (AId) {
    case WH_GETMESSAGE:
    case WH_CALLWNDPROC:
    case WH_CALLWNDPROCRET:
    case WH_MOUSE:
    case WH_KEYBOARD:
      return true;
    default:
      return false;
  }
}

// Calls the first live hook of kind AId at or below position AFrom (an index into the list).
LRESULT CallFrom(int AId, ptrdiff_t AFrom, int ACode, WPARAM AWParam, LPARAM ALParam) {
  auto& L = Hooks();
  for (ptrdiff_t I = AFrom; I >= 0; --I) {
    THook* H = L[static_cast<size_t>(I)];
    if (H->Id != AId || H->Removed) continue;
    TWalk Walk;
    return H->Proc(ACode, AWParam, ALParam);
  }
  return 0;
}

}  // namespace

bool HookActive(int AIdHook) {
  for (THook* H : Hooks())
    if (H->Id == AIdHook && !H->Removed) return true;
  return false;
}

LRESULT HookCall(int AIdHook, int ACode, WPARAM AWParam, LPARAM ALParam) {
  return CallFrom(AIdHook, static_cast<ptrdiff_t>(Hooks().size()) - 1, ACode, AWParam, ALParam);
}

size_t HookCount() {
  size_t N = 0;
  for (THook* H : Hooks())
    if (!H->Removed) ++N;
  return N;
}

void HookRemoveAll() {
  for (THook* H : Hooks()) H->Removed = true;
  if (GWalks == 0) TWalk::Sweep();
}

HHOOK SetWindowsHookEx(int AIdHook, HOOKPROC AProc, HINSTANCE /*AModule*/, DWORD AThreadId) {
  if (!Supported(AIdHook)) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (!AProc) {
    SetLastError(ERROR_INVALID_FILTER_PROC);
    return nullptr;
  }
  if (AThreadId != 0 && AThreadId != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* H = new THook;
  GNextHook += 2;
  H->Handle = reinterpret_cast<HHOOK>(GNextHook);
  H->Id = AIdHook;
  H->Proc = AProc;
  Hooks().push_back(H);
  return H->Handle;
}

BOOL UnhookWindowsHookEx(HHOOK AHook) {
  for (THook* H : Hooks())
    if (H->Handle == AHook && !H->Removed) {
      H->Removed = true;
      if (GWalks == 0) TWalk::Sweep();
      return TRUE;
    }
  SetLastError(ERROR_INVALID_HOOK_HANDLE);
  return FALSE;
}

LRESULT CallNextHookEx(HHOOK AHook, int ACode, WPARAM AWParam, LPARAM ALParam) {
  auto& L = Hooks();
  for (size_t I = 0; I < L.size(); ++I)
    if (L[I]->Handle == AHook)
      return CallFrom(L[I]->Id, static_cast<ptrdiff_t>(I) - 1, ACode, AWParam, ALParam);
  return 0;
}
