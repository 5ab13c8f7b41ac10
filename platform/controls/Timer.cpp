// TTimer: a window-system timer on a hidden utility window of the component's own.

#include "controls/Timer.h"

#include "controls/Application.h"
#include "graphics/Graphic.h"

namespace {

// The class of the timers' hidden windows: top-level, never shown, with no frame to paint.
constexpr const char* UtilWindowClass = "TTimerUtilWindow";
constexpr UINT_PTR TimerId = 1;

}  // namespace

REGISTER_CLASS(TTimer, "ExtCtrls") {
  B.Property("Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled).Default(true);
  B.Property("Interval", TypeInfo(Cardinal), &TTimer::GetInterval, &TTimer::SetInterval)
      .Default(1000);
  B.Property("OnTimer", &TTimer::GetOnTimer, &TTimer::SetOnTimer);
}

TTimer::TTimer(TComponent* AOwner) : inherited(AOwner) {}

void TTimer::Destroy() {
  FEnabled = false;
  KillRunningTimer();
  if (FWindowHandle) {
    HWND Wnd = FWindowHandle;
    FWindowHandle = nullptr;
    // The window may be destroyed from inside its own WM_TIMER (a handler that frees the timer):
    // the procedure must no longer find this object.
    SetWindowLongPtr(Wnd, GWLP_USERDATA, 0);
    DestroyWindow(Wnd);
  }
  inherited::Destroy();
}

void TTimer::SetEnabled(bool AValue) {
  if (AValue == FEnabled) return;
  FEnabled = AValue;
  UpdateTimer();
}

void TTimer::SetInterval(Cardinal AValue) {
  if (AValue == FInterval) return;
  FInterval = AValue;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent AValue) {
  FOnTimer = AValue;
  UpdateTimer();
}

void TTimer::Timer() { FOnTimer(this); }

void TTimer::Loaded() {
  inherited::Loaded();
  UpdateTimer();
}

bool TTimer::ShouldRun() const {
  // Property values arrive one by one while a stream is read; the timer starts once in Loaded.
  return FEnabled && FInterval != 0 && FOnTimer.Assigned() && !IsLoading() && !IsDesigning() &&
         !IsDestroying();
}

void TTimer::KillRunningTimer() {
  if (!FRunning) return;
  FRunning = false;
  if (FWindowHandle) KillTimer(FWindowHandle, TimerId);
}

void TTimer::UpdateTimer() {
  KillRunningTimer();
  if (!ShouldRun()) return;
  if (!FWindowHandle) {
    WNDCLASS Existing;
    HINSTANCE Instance = GetModuleHandle(nullptr);
    if (!GetClassInfo(Instance, UtilWindowClass, &Existing)) {
      WNDCLASS Class;
      Class.lpfnWndProc = &TTimer::UtilWndProc;
      Class.hInstance = Instance;
      Class.lpszClassName = UtilWindowClass;
      RegisterClass(&Class);
    }
    FWindowHandle = CreateWindowEx(WS_EX_TOOLWINDOW, UtilWindowClass, "", WS_POPUP, 0, 0, 0, 0,
                                   nullptr, nullptr, Instance, nullptr);
    if (!FWindowHandle) throw EOutOfResources("Not enough timers available");
    SetWindowLongPtr(FWindowHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  if (!SetTimer(FWindowHandle, TimerId, FInterval, nullptr))
    throw EOutOfResources("Not enough timers available");
  FRunning = true;
}

LRESULT TTimer::UtilWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_TIMER && AWParam == TimerId) {
    auto* Self = reinterpret_cast<TTimer*>(GetWindowLongPtr(AWnd, GWLP_USERDATA));
    if (!Self) return 0;
    // Design state can begin after the timer started (SetDesigning over a loaded form).
    if (!Self->ShouldRun()) {
      Self->KillRunningTimer();
      return 0;
    }
    // The handler may free or disable the timer: nothing touches Self afterwards. A failing
    // handler is the application's to report, as for any event; the timer goes on.
    try {
      Self->Timer();
    } catch (...) {
      Application->HandleException(Self);
    }
    return 0;
  }
  return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
}
