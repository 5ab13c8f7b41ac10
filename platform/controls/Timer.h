// TTimer: a component that calls OnTimer every Interval milliseconds on the user-interface thread,
// through a window-system timer of a hidden window of its own.
#pragma once

#include "classes/Classes.h"
#include "win/Windows.h"

class TTimer : public TComponent {
  DECLARE_CLASS(TTimer, TComponent)
 public:
  explicit TTimer(TComponent* AOwner);
  void Destroy() override;

  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  // Milliseconds between two calls; 0 stops the timer.
  Cardinal GetInterval() const { return FInterval; }
  void SetInterval(Cardinal AValue);
  TNotifyEvent GetOnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent AValue);

  // The hidden window that receives WM_TIMER, or nil before the timer first ran.
  HWND GetWindowHandle() const { return FWindowHandle; }
  // True while a window-system timer is set for this component.
  bool GetRunning() const { return FRunning; }

 protected:
  // Called on every tick; calls OnTimer.
  virtual void Timer();
  void Loaded() override;

 private:
  // Kills the window-system timer and sets it again when it should run: enabled, a non-zero
  // interval, a handler, neither loading nor in design state.
  void UpdateTimer();
  void KillRunningTimer();
  bool ShouldRun() const;
  static LRESULT UtilWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);

  HWND FWindowHandle = nullptr;
  Cardinal FInterval = 1000;
  TNotifyEvent FOnTimer;
  bool FEnabled = true;
  bool FRunning = false;
};
