// Calling window procedures: the one path every sent and dispatched message takes.

#include "win/Win_p.h"

int GWinSendDepth = 0;

namespace {

struct TDepth {
  TDepth() { ++GWinSendDepth; }
  ~TDepth() { --GWinSendDepth; }
};

LRESULT CallProc(TWnd* AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TDepth Depth;
  WNDPROC Proc = AWnd->Proc;
  if (!Proc) return DefWindowProc(AWnd->Handle, AMsg, AWParam, ALParam);
  return Proc(AWnd->Handle, AMsg, AWParam, ALParam);
}

}  // namespace

LRESULT WinProcSend(TWnd* AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (!AWnd || AWnd->Destroyed) return 0;
  TWndPin Pin(AWnd);
  // Rule: WH_CALLWNDPROC sees a sent message before the window procedure, WH_CALLWNDPROCRET
  // sees it with the result afterwards (wParam: sent by this thread).
  if (HookActive(WH_CALLWNDPROC)) {
    CWPSTRUCT S{ALParam, AWParam, AMsg, AWnd->Handle};
    HookCall(WH_CALLWNDPROC, HC_ACTION, 1, reinterpret_cast<LPARAM>(&S));
    if (AWnd->Destroyed) return 0;
  }
  LRESULT Result = CallProc(AWnd, AMsg, AWParam, ALParam);
  if (HookActive(WH_CALLWNDPROCRET)) {
    CWPRETSTRUCT S{Result, ALParam, AWParam, AMsg, AWnd->Handle};
    HookCall(WH_CALLWNDPROCRET, HC_ACTION, 1, reinterpret_cast<LPARAM>(&S));
  }
  return Result;
}

LRESULT WinProcDispatch(TWnd* AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (!AWnd || AWnd->Destroyed) return 0;
  TWndPin Pin(AWnd);
  return CallProc(AWnd, AMsg, AWParam, ALParam);
}

LRESULT SendMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AWnd == HWND_BROADCAST) {
    // Every top-level window, in z-order; the handles are taken first because the procedures may
    // create and destroy windows.
    std::vector<HWND> Targets;
    for (TWnd* C = WndDesktop()->FirstChild; C; C = C->Next) Targets.push_back(C->Handle);
    for (HWND H : Targets)
      if (TWnd* W = WndFind(H)) WinProcSend(W, AMsg, AWParam, ALParam);
    return 0;
  }
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return 0;
  return WinProcSend(W, AMsg, AWParam, ALParam);
}

BOOL SendNotifyMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // Within one thread a notification is an ordinary send.
  if (AWnd != HWND_BROADCAST && !WndFromHandle(AWnd)) return FALSE;
  SendMessage(AWnd, AMsg, AWParam, ALParam);
  return TRUE;
}

LRESULT CallWindowProc(WNDPROC AProc, HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (!AProc) return 0;
  TWnd* W = WndFind(AWnd);
  TWndPin Pin(W);
  TDepth Depth;
  return AProc(AWnd, AMsg, AWParam, ALParam);
}

BOOL InSendMessage() {
  // Messages sent by this thread to its own windows are direct calls.
  return FALSE;
}
