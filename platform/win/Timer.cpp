// Timers on the back end's clock: WM_TIMER is made when a timer is due and the queue has nothing
// else; the window system's own timers (caret, scroll repeat, hover) run from the same clock.

#include "win/Win_p.h"

#include <algorithm>

namespace {

// A timer that belongs to a window, or to the thread when Wnd is null; Wnd and Id together are its
// key. Due is an absolute time on the driver's clock, and nothing here runs by itself:
// TimerTakeDue compares Due with the clock when asked and turns a due entry into a message.
// TSysTimer entries skip messages, as TimerRunSystem calls their Func directly.
struct TTimer {
  HWND Wnd = nullptr;
  UINT_PTR Id = 0;
  UINT Elapse = 0;
  TIMERPROC Proc = nullptr;
  UInt64 Due = 0;
};

struct TSysTimer {
  UINT_PTR Id = 0;
  UINT Elapse = 0;
  TSysTimerFunc Func = nullptr;
  UINT_PTR Data = 0;
  UInt64 Due = 0;
};

std::vector<TTimer>& Timers() {
  static std::vector<TTimer> List;
  return List;
}

std::vector<TSysTimer>& SysTimers() {
  static std::vector<TSysTimer> List;
  return List;
}

UINT_PTR GNextThreadTimer = 0x7FF0;
UINT_PTR GNextSysTimer = 1;

UInt64 Now() { return Drv()->TickCount_sys(); }

UINT Clamp(UINT AElapse) {
  if (AElapse < USER_TIMER_MINIMUM) return USER_TIMER_MINIMUM;
  if (AElapse > USER_TIMER_MAXIMUM) return USER_TIMER_MAXIMUM;
  return AElapse;
}

// A null filter accepts every timer, and the value -1 accepts thread timers only.
bool Matches(HWND AFilter, HWND AWnd) {
  if (!AFilter) return true;
  if (AFilter == reinterpret_cast<HWND>(-1)) return AWnd == nullptr;
  return AWnd == AFilter || IsChild(AFilter, AWnd);
}

}  // namespace

UINT_PTR SetTimer(HWND AWnd, UINT_PTR AId, UINT AElapse, TIMERPROC AProc) {
  if (AWnd && !WndFromHandle(AWnd)) return 0;
  auto& L = Timers();
  if (!AWnd) {
    // A thread timer keeps its id when it is set again, otherwise it gets a new one.
    auto It =
        std::find_if(L.begin(), L.end(), [&](const TTimer& T) { return !T.Wnd && T.Id == AId; });
    // An unknown id is not honoured: if the first call is SetTimer(nullptr, 5, ...), it returns
    // 0x7FF1, and the caller must use that value for KillTimer.
    if (AId == 0 || It == L.end()) {
      do {
        if (++GNextThreadTimer > 0xFFFF) GNextThreadTimer = 0x7FF1;
      } while (std::any_of(L.begin(), L.end(),
                           [](const TTimer& T) { return !T.Wnd && T.Id == GNextThreadTimer; }));
      AId = GNextThreadTimer;
    }
  }
  // Setting the same timer again restarts it.
  L.erase(std::remove_if(L.begin(), L.end(),
                         [&](const TTimer& T) { return T.Wnd == AWnd && T.Id == AId; }),
          L.end());
  TTimer T;
  T.Wnd = AWnd;
  T.Id = AId;
  T.Elapse = Clamp(AElapse);
  T.Proc = AProc;
  T.Due = Now() + T.Elapse;
  L.push_back(T);
  // Zero means failure, so a window timer stored under id 0 reports 1.
  return AWnd && AId == 0 ? 1 : AId;
}

BOOL KillTimer(HWND AWnd, UINT_PTR AId) {
  auto& L = Timers();
  auto It = std::find_if(L.begin(), L.end(),
                         [&](const TTimer& T) { return T.Wnd == AWnd && T.Id == AId; });
  if (It == L.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  L.erase(It);
  return TRUE;
}

// Picks the matching timer that has been due longest; on a tie the earlier list entry wins.
// Without ARemove, Due stays as it is, so the next call can find the same timer again.
bool TimerTakeDue(HWND AFilter, bool ARemove, MSG& AMsg) {
  UInt64 T = Now();
  TTimer* Best = nullptr;
  for (TTimer& X : Timers())
    if (X.Due <= T && Matches(AFilter, X.Wnd) && (!Best || X.Due < Best->Due)) Best = &X;
  if (!Best) return false;
  AMsg = MSG{};
  AMsg.hwnd = Best->Wnd;
  AMsg.message = WM_TIMER;
  AMsg.wParam = Best->Id;
  AMsg.lParam = reinterpret_cast<LPARAM>(Best->Proc);
  AMsg.time = static_cast<DWORD>(T);
  AMsg.pt = InputCursorPos();
  // Rule: a late timer fires once; the next period starts when its message is taken.
  if (ARemove) Best->Due = T + Best->Elapse;
  return true;
}

DWORD TimerTimeToNext() {
  UInt64 T = Now();
  UInt64 Next = ~UInt64(0);
  for (const TTimer& X : Timers()) Next = std::min(Next, X.Due);
  for (const TSysTimer& X : SysTimers()) Next = std::min(Next, X.Due);
  if (Next == ~UInt64(0)) return INFINITE;
  if (Next <= T) return 0;
  // The cap keeps a long wait from being cut off by the cast or read as INFINITE.
  return static_cast<DWORD>(std::min<UInt64>(Next - T, 0x7FFFFFFF));
}

void TimerRemoveWindow(HWND AWnd) {
  auto& L = Timers();
  L.erase(std::remove_if(L.begin(), L.end(), [&](const TTimer& T) { return T.Wnd == AWnd; }),
          L.end());
}

size_t TimerCount() { return Timers().size(); }

void TimerKillAll() {
  Timers().clear();
  SysTimers().clear();
}

// Thread timers go without AKeep being asked, and system timers go too but are not in the returned
// count.
size_t TimerKillAllExcept(const std::function<bool(HWND)>& AKeep) {
  auto& L = Timers();
  size_t Before = L.size();
  std::erase_if(L, [&](const TTimer& T) { return !T.Wnd || !AKeep(T.Wnd); });
  SysTimers().clear();
  return Before - L.size();
}

void TimerRestartAll() {
  for (TTimer& T : Timers()) T.Due = Now() + T.Elapse;
}

bool TimerProcKnown(TIMERPROC AProc) {
  for (const TTimer& T : Timers())
    if (T.Proc == AProc) return true;
  return false;
}

UINT_PTR TimerSetSystem(DWORD AElapse, TSysTimerFunc AFunc, UINT_PTR AData) {
  TSysTimer T;
  T.Id = GNextSysTimer++;
  T.Elapse = Clamp(AElapse);
  T.Func = AFunc;
  T.Data = AData;
  T.Due = Now() + T.Elapse;
  SysTimers().push_back(T);
  return T.Id;
}

void TimerKillSystem(UINT_PTR AId) {
  auto& L = SysTimers();
  L.erase(std::remove_if(L.begin(), L.end(), [&](const TSysTimer& T) { return T.Id == AId; }),
          L.end());
}

bool TimerRunSystem() {
  UInt64 T = Now();
  bool Ran = false;
  // The functions may set and kill system timers, so each round looks the timer up again.
  for (size_t Guard = 0; Guard < 64; ++Guard) {
    auto& L = SysTimers();
    auto It = std::find_if(L.begin(), L.end(), [&](const TSysTimer& X) { return X.Due <= T; });
    if (It == L.end()) break;
    // Rearming comes before the call, and Func and Data are copied out, because F may change the
    // vector and leave It dangling. T stays fixed for the whole pass, so the new Due lies beyond
    // it and the timer cannot run twice in one pass.
    It->Due = T + It->Elapse;
    TSysTimerFunc F = It->Func;
    UINT_PTR D = It->Data;
    F(D);
    Ran = true;
  }
  return Ran;
}
