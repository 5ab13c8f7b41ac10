// TApplication: the program's message loop with its idle processing, the main form, the
// application's hidden window, hints and the standard exception display; and the global
// Application, made on first use.
//
// [SECTION] Events and hint records
// [SECTION] TApplication
// [SECTION] The global Application
#pragma once

#include "controls/Controls.h"

class TCustomForm;
class THintWindow;
using THintWindowClass = TClassOf<THintWindow>;

// [SECTION] Events and hint records ---------------------------------------------------------------

using TIdleEvent = TEvent<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = TEvent<void(TObject* Sender, const Exception& E)>;
using TMessageEvent = TEvent<void(MSG& Msg, bool& Handled)>;
using TShowHintEvent = TEvent<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;

// The standard exception display: the dialogs unit puts a message dialog here; until then a plain
// modal window with the text and an OK button shows it.
using TExceptionDisplay = void (*)(const Exception& E);

// [SECTION] TApplication --------------------------------------------------------------------------

class TApplication : public TComponent {
  DECLARE_CLASS(TApplication, TComponent)
 public:
  explicit TApplication(TComponent* AOwner);
  // Frees the forms the application owns first, newest first, each while neither it nor the
  // application is marked as being destroyed (their OnDestroy sees complete forms).
  void BeforeDestruction() override;
  void Destroy() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  // [The loop]
  void Initialize();
  // Creates a form (or any component) of the class, owned by the application; the first form
  // made becomes the main form.
  TComponent* CreateForm(TComponentClass AInstanceClass);
  template <class T>
  void CreateForm(TComponentClass AInstanceClass, T*& AReference) {
    AReference = static_cast<T*>(CreateForm(AInstanceClass));
  }
  template <class T>
  void CreateForm(T*& AReference) {
    CreateForm(T::StaticClass(), AReference);
  }
  // Shows the main form and handles messages until Terminate (closing the main form calls it).
  void Run();
  void Terminate();
  bool GetTerminated() const { return FTerminated; }
  // Handles every message in the queue, then returns.
  void ProcessMessages();
  // Handles one message; with the queue empty, runs the idle processing and waits for input.
  void HandleMessage();

  // [Exceptions]
  // For the exception being handled (call from a catch block): OnException, or ShowException.
  void HandleException(TObject* Sender);
  void ShowException(const Exception& E);
  static TExceptionDisplay GetExceptionDisplay();
  // Returns the display it replaces; nil puts the plain window back.
  static TExceptionDisplay SetExceptionDisplay(TExceptionDisplay ADisplay);

  // [State]
  TCustomForm* GetMainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* AValue);
  // True while one of the application's windows is the active window.
  bool GetActive() const { return FActive; }
  // The application's hidden window: timers, the posted CM_ messages.
  HWND GetHandle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  const String& GetTitle() const { return FTitle; }
  void SetTitle(const String& AValue) { FTitle = AValue; }
  void ModalStarted();
  void ModalFinished();
  Integer GetModalLevel() const { return FModalLevel; }

  // [Hints]
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool AValue);
  TColor GetHintColor() const { return FHintColor; }
  void SetHintColor(TColor AValue);
  Integer GetHintPause() const { return FHintPause; }
  void SetHintPause(Integer AValue) { FHintPause = AValue; }
  Integer GetHintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(Integer AValue) { FHintHidePause = AValue; }
  Integer GetHintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(Integer AValue) { FHintShortPause = AValue; }
  const String& GetHint() const { return FHint; }
  // A new hint goes to OnHint; without one, to every hint listener in the order they came (a
  // status bar that shows the hints, for example). Listeners are not owned: whoever adds one
  // removes it before it goes.
  void SetHint(const String& AValue);
  void AddHintListener(TNotifyEvent AListener);
  void RemoveHintListener(TNotifyEvent AListener);
  THintWindowClass GetHintWindowClass() const { return FHintWindowClass; }
  void SetHintWindowClass(THintWindowClass AValue);
  // The shared hint window (nil until the first hint showed).
  THintWindow* GetHintWindow() const { return FHintWindow; }
  // A mouse message of a control: starts, moves or ends the hint of the control under the mouse.
  void HintMouseMessage(TControl* AControl, TMessage& AMessage);
  // Shows the hint of the control at a screen point now.
  void ActivateHint(POINT ACursorPos);
  void CancelHint();
  void HideHint();
  // The hint window's test of a message taken from the queue: true ends the hint.
  bool IsHintMsg(MSG& AMsg);

  // The application's say in running and updating any action, after the action's list and
  // before the action's own handler: OnActionExecute / OnActionUpdate; true when handled.
  virtual bool ExecuteAction(TBasicAction* AAction);
  virtual bool UpdateAction(TBasicAction* AAction);

  // [Events]
  TActionEvent GetOnActionExecute() const { return FOnActionExecute; }
  void SetOnActionExecute(TActionEvent AValue) { FOnActionExecute = AValue; }
  TActionEvent GetOnActionUpdate() const { return FOnActionUpdate; }
  void SetOnActionUpdate(TActionEvent AValue) { FOnActionUpdate = AValue; }
  TIdleEvent GetOnIdle() const { return FOnIdle; }
  void SetOnIdle(TIdleEvent AValue) { FOnIdle = AValue; }
  TExceptionEvent GetOnException() const { return FOnException; }
  void SetOnException(TExceptionEvent AValue) { FOnException = AValue; }
  TMessageEvent GetOnMessage() const { return FOnMessage; }
  void SetOnMessage(TMessageEvent AValue) { FOnMessage = AValue; }
  TNotifyEvent GetOnHint() const { return FOnHint; }
  void SetOnHint(TNotifyEvent AValue) { FOnHint = AValue; }
  TShowHintEvent GetOnShowHint() const { return FOnShowHint; }
  void SetOnShowHint(TShowHintEvent AValue) { FOnShowHint = AValue; }
  TNotifyEvent GetOnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent AValue) { FOnActivate = AValue; }
  TNotifyEvent GetOnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(TNotifyEvent AValue) { FOnDeactivate = AValue; }
  TNotifyEvent GetOnModalBegin() const { return FOnModalBegin; }
  void SetOnModalBegin(TNotifyEvent AValue) { FOnModalBegin = AValue; }
  TNotifyEvent GetOnModalEnd() const { return FOnModalEnd; }
  void SetOnModalEnd(TNotifyEvent AValue) { FOnModalEnd = AValue; }

  // Puts the application back as a fresh one would be (no main form, not terminated, no hint, no
  // handlers): for test programs that share one application between tests.
  void ResetState();

 protected:
  // The queue is empty: hint checks, action updates of every form, OnIdle.
  virtual void Idle(const MSG& AMsg);
  virtual bool DoApplicationIdle();

 private:
  friend class TCustomForm;
  bool ProcessMessage(MSG& AMsg);
  void WndProc(TMessage& AMessage);
  static LRESULT AppWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  void SetActive(bool AValue);
  void StartHintTimer(Integer AValue, Integer AMode);
  void StopHintTimer();
  void HintTimerExpired();
  void IdleHintCheck();
  void SetHintControl(TControl* AControl);
  TControl* HintControlAt(TControl* AControl) const;

  HWND FHandle = nullptr;
  TCustomForm* FMainForm = nullptr;
  THintWindow* FHintWindow = nullptr;
  THintWindowClass FHintWindowClass;
  TControl* FHintControl = nullptr;
  TRect FHintCursorRect{};
  Integer FHintTimerMode = 0;
  String FHint;
  std::vector<TNotifyEvent> FHintListeners;
  String FTitle;
  TColor FHintColor;
  Integer FHintPause = 500;
  Integer FHintHidePause = 2500;
  Integer FHintShortPause = 50;
  Integer FModalLevel = 0;
  bool FTerminated = false;
  bool FActive = false;
  bool FShowHint = true;
  bool FHintActive = false;
  bool FRunning = false;
  bool FShowingException = false;
  TIdleEvent FOnIdle;
  TActionEvent FOnActionExecute;
  TActionEvent FOnActionUpdate;
  TExceptionEvent FOnException;
  TMessageEvent FOnMessage;
  TNotifyEvent FOnHint;
  TShowHintEvent FOnShowHint;
  TNotifyEvent FOnActivate;
  TNotifyEvent FOnDeactivate;
  TNotifyEvent FOnModalBegin;
  TNotifyEvent FOnModalEnd;
};

// [SECTION] The global Application ----------------------------------------------------------------

// `Application` reads as the framework's global: `Application->HandleMessage()` makes the
// application on first use (never during static initialisation), and it stays reachable until
// the program ends. `if (Application)` tests whether it exists without making it.
class TApplicationRef {
 public:
  constexpr TApplicationRef() = default;
  TApplication* Get() const;
  TApplication* operator->() const { return Get(); }
  explicit operator bool() const;
};
extern const TApplicationRef Application;

// The end of the program: frees the application (its forms first) and the screen, while the
// window system still runs. A program calls it after Run, before it leaves main.
void DoneApplication();
