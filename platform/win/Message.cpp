// The message queue: posting, taking messages in Win32 order, waiting on the back end, key
// translation, dispatching, and registered messages.
//
// What GetMessage and PeekMessage take, in this order: posted messages (first in, first out),
// WM_QUIT, input (the back end's mouse and keyboard events, turned into messages as they are
// taken), WM_PAINT for a window with something to paint, WM_TIMER for a due timer. Every message
// taken is shown to the WH_GETMESSAGE hooks before it is returned.

#include "win/Win_p.h"

#include <algorithm>

namespace {

std::deque<MSG>& Posted() {
  static std::deque<MSG> Q;
  return Q;
}

std::deque<TInputEvent>& Input() {
  static std::deque<TInputEvent> Q;
  return Q;
}

bool GQuit = false;
int GQuitCode = 0;
DWORD GLastTime = 0;
POINT GLastPos;

bool WindowMatches(HWND AFilter, HWND AWnd) {
  if (!AFilter) return true;
  if (AFilter == reinterpret_cast<HWND>(-1) || AFilter == reinterpret_cast<HWND>(1))
    return AWnd == nullptr;
  return AWnd == AFilter || IsChild(AFilter, AWnd);
}

bool RangeMatches(UINT AMin, UINT AMax, UINT AMsg) {
  if (AMin == 0 && AMax == 0) return true;
  if (AMin > AMax) return AMsg >= AMin || AMsg <= AMax;
  return AMsg >= AMin && AMsg <= AMax;
}

bool TakeMessage(MSG& AMsg, HWND AFilter, UINT AMin, UINT AMax, UINT AFlags) {
  bool Remove = (AFlags & PM_REMOVE) != 0;
  Drv()->ProcessEvents_sys();
  TimerRunSystem();
  bool Found = false;

  // 1. Posted messages, oldest first.
  auto& P = Posted();
  for (auto It = P.begin(); It != P.end(); ++It) {
    if (WindowMatches(AFilter, It->hwnd) && RangeMatches(AMin, AMax, It->message)) {
      AMsg = *It;
      if (Remove) P.erase(It);
      Found = true;
      break;
    }
  }

  // 2. WM_QUIT, whatever the filter.
  if (!Found && GQuit) {
    AMsg = MSG{};
    AMsg.message = WM_QUIT;
    AMsg.wParam = static_cast<WPARAM>(GQuitCode);
    AMsg.time = DrvTick();
    AMsg.pt = InputCursorPos();
    if (Remove) GQuit = false;
    Found = true;
  }

  // 3. Input, turned into messages as they are taken: the first event that fits the filter.
  if (!Found) {
    // The window procedures called on the way may take input themselves (nested loops), so the
    // events are looked at by their sequence number.
    auto& I = Input();
    UInt64 After = 0;
    for (;;) {
      auto It =
          std::find_if(I.begin(), I.end(), [After](const TInputEvent& X) { return X.Seq > After; });
      if (It == I.end()) break;
      TInputEvent E = *It;
      After = E.Seq;
      bool Eaten = false;
      if (InputTakeMessage(E, AFilter, AMin, AMax, Remove, AMsg, Eaten)) {
        Found = true;
        break;
      }
      if (Eaten) MsgDropInput(E.Seq);
    }
  }

  // 4. WM_PAINT: stays until the window is validated.
  if (!Found && RangeMatches(AMin, AMax, WM_PAINT)) {
    if (TWnd* W = PaintFindWindow(AFilter)) {
      AMsg = MSG{};
      AMsg.hwnd = W->Handle;
      AMsg.message = WM_PAINT;
      AMsg.time = DrvTick();
      AMsg.pt = InputCursorPos();
      Found = true;
    }
  }

  // 5. WM_TIMER of a due timer.
  if (!Found && RangeMatches(AMin, AMax, WM_TIMER)) Found = TimerTakeDue(AFilter, Remove, AMsg);

  if (!Found) return false;
  if (Remove) {
    GLastTime = AMsg.time;
    GLastPos = AMsg.pt;
  }
  // Rule: the message hook sees every message taken from the queue and may change it.
  if (HookActive(WH_GETMESSAGE))
    HookCall(WH_GETMESSAGE, HC_ACTION, Remove ? PM_REMOVE : PM_NOREMOVE,
             reinterpret_cast<LPARAM>(&AMsg));
  return true;
}

bool AnythingAvailable() {
  if (!Posted().empty() || GQuit || !Input().empty() || PaintPending()) return true;
  return TimerTimeToNext() == 0;
}

}  // namespace

namespace {
UInt64 GNextSeq = 0;
}  // namespace

void MsgQueueInput(const TInputEvent& AEvent) {
  auto& I = Input();
  TInputEvent E = AEvent;
  E.Seq = ++GNextSeq;
  // Rule: moves in a row merge into the last one, as the desktop's do.
  if (E.Kind == TInputEvent::ieMouseMove && !I.empty() &&
      I.back().Kind == TInputEvent::ieMouseMove) {
    I.back() = E;
    return;
  }
  I.push_back(E);
}

void MsgDropInput(UInt64 ASeq) {
  auto& I = Input();
  I.erase(
      std::remove_if(I.begin(), I.end(), [ASeq](const TInputEvent& X) { return X.Seq == ASeq; }),
      I.end());
}

void MsgRemoveWindow(HWND AWnd) {
  auto& P = Posted();
  P.erase(std::remove_if(P.begin(), P.end(), [AWnd](const MSG& M) { return M.hwnd == AWnd; }),
          P.end());
}

size_t MsgPendingCount() { return Posted().size() + Input().size() + (GQuit ? 1 : 0); }

void MsgClearAll() {
  Posted().clear();
  Input().clear();
  GQuit = false;
}

DWORD MsgTime() { return GLastTime; }

BOOL PostMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AWnd == HWND_BROADCAST) {
    for (TWnd* C = WndDesktop()->FirstChild; C; C = C->Next)
      PostMessage(C->Handle, AMsg, AWParam, ALParam);
    return TRUE;
  }
  if (AWnd && !WndFromHandle(AWnd)) return FALSE;
  MSG M;
  M.hwnd = AWnd;
  M.message = AMsg;
  M.wParam = AWParam;
  M.lParam = ALParam;
  M.time = DrvTick();
  M.pt = InputCursorPos();
  Posted().push_back(M);
  return TRUE;
}

BOOL PostThreadMessage(DWORD AThreadId, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AThreadId != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return PostMessage(nullptr, AMsg, AWParam, ALParam);
}

void PostQuitMessage(int AExitCode) {
  GQuit = true;
  GQuitCode = AExitCode;
}

BOOL PeekMessage(LPMSG AMsg, HWND AWnd, UINT AFilterMin, UINT AFilterMax, UINT ARemove) {
  if (AWnd && AWnd != reinterpret_cast<HWND>(-1) && !WndFromHandle(AWnd)) return FALSE;
  MSG M;
  if (!TakeMessage(M, AWnd, AFilterMin, AFilterMax, ARemove)) {
    // An idle moment: show what was drawn.
    PaintPresentAll();
    return FALSE;
  }
  if (AMsg) *AMsg = M;
  return TRUE;
}

BOOL GetMessage(LPMSG AMsg, HWND AWnd, UINT AFilterMin, UINT AFilterMax) {
  if (AWnd && AWnd != reinterpret_cast<HWND>(-1) && !WndFromHandle(AWnd)) return -1;
  for (;;) {
    MSG M;
    if (TakeMessage(M, AWnd, AFilterMin, AFilterMax, PM_REMOVE)) {
      if (AMsg) *AMsg = M;
      return M.message == WM_QUIT ? FALSE : TRUE;
    }
    PaintPresentAll();
    Drv()->WaitForEvents_sys(TimerTimeToNext());
  }
}

BOOL WaitMessage() { return MsgWait(nullptr, nullptr); }

BOOL MsgWait(bool (*AStop)(void*), void* AData) {
  for (;;) {
    Drv()->ProcessEvents_sys();
    TimerRunSystem();
    if (AnythingAvailable()) return TRUE;
    if (AStop && AStop(AData)) return FALSE;
    PaintPresentAll();
    Drv()->WaitForEvents_sys(TimerTimeToNext());
  }
}

DWORD GetQueueStatus(UINT AFlags) {
  DWORD Status = 0;
  if (!Posted().empty()) Status |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  for (const TInputEvent& E : Input()) {
    if (E.Kind == TInputEvent::ieMouseMove)
      Status |= QS_MOUSEMOVE;
    else if (E.Kind == TInputEvent::ieKey || E.Kind == TInputEvent::ieChar)
      Status |= QS_KEY;
    else
      Status |= QS_MOUSEBUTTON;
  }
  if (PaintPending()) Status |= QS_PAINT;
  if (TimerTimeToNext() == 0) Status |= QS_TIMER;
  Status &= AFlags;
  return (Status << 16) | Status;
}

BOOL GetInputState() { return Input().empty() ? FALSE : TRUE; }

DWORD GetMessagePos() {
  return MAKELONG(static_cast<WORD>(GLastPos.x), static_cast<WORD>(GLastPos.y));
}
LONG GetMessageTime() { return static_cast<LONG>(GLastTime); }
LPARAM GetMessageExtraInfo() { return 0; }

LRESULT DispatchMessage(const MSG* AMsg) {
  if (!AMsg) return 0;
  // A timer with a procedure calls it instead of a window procedure, but only a procedure of a
  // live timer: a message may not make the program call any address.
  if (AMsg->message == WM_TIMER && AMsg->lParam) {
    auto Proc = reinterpret_cast<TIMERPROC>(AMsg->lParam);
    if (!TimerProcKnown(Proc)) return 0;
    Proc(AMsg->hwnd, AMsg->message, AMsg->wParam, DrvTick());
    return 0;
  }
  if (!AMsg->hwnd) return 0;
  TWnd* W = WndFromHandle(AMsg->hwnd);
  if (!W) return 0;
  TWndPin Pin(W);
  LRESULT R = WinProcDispatch(W, AMsg->message, AMsg->wParam, AMsg->lParam);
  if (AMsg->message == WM_PAINT && !W->Destroyed) {
    // A procedure that did not paint still gets its frame and background drawn.
    PaintEraseNow(W);
  }
  return R;
}

UINT RegisterWindowMessage(LPCSTR AName) {
  if (!AName || IS_INTRESOURCE(AName) || !*AName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AtomAdd(AName);
}
