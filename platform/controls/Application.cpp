// TApplication: the message loop and its idle processing, the application's hidden window, the
// main form, the standard exception display, and the application's hints.
//
// [SECTION] The global Application
// [SECTION] Creation and the hidden window
// [SECTION] The message loop
// [SECTION] Exceptions and the plain exception box
// [SECTION] Hints
//
// One pass of HandleMessage, in order:
//   1. PeekMessage takes a message (the window system's WH_GETMESSAGE hooks have seen it);
//   2. OnMessage may handle it;
//   3. the hint window's IsHintMsg decides whether it ends the hint showing;
//   4. IsKeyMsg sends keys and characters as CN_ messages to the focused control (shortcuts,
//      dialog keys); a key it used is not dispatched; a key of a window that no control owns is
//      posted to the application window as CM_APPKEYDOWN for the main form's shortcuts;
//   5. TranslateMessage and DispatchMessage.
// An exception from steps 2 to 5 goes to HandleException and the loop goes on. With the queue
// empty, Idle runs: the hint check, OnIdle, then (unless OnIdle asked for more idle time) the
// action updates of every visible form, and WaitMessage.

#include "controls/Application.h"

#include "controls/ActnList.h"
#include "controls/Forms.h"
#include "controls/HintWindow.h"
#include "controls/Screen.h"

#include <algorithm>
#include <cstdio>

DEFINE_CLASS(TApplication, "Forms") {}

bool TApplication::ExecuteAction(TBasicAction* AAction) {
  bool Handled = false;
  FOnActionExecute(AAction, Handled);
  return Handled;
}

bool TApplication::UpdateAction(TBasicAction* AAction) {
  bool Handled = false;
  FOnActionUpdate(AAction, Handled);
  return Handled;
}

namespace {

// The action chains ask the application only when it exists: an action run before anything
// made the application does not make one.
const bool GActionHooks = [] {
  ApplicationActionHooks.ExecuteAction = [](TBasicAction* AAction) {
    return Application && Application->ExecuteAction(AAction);
  };
  ApplicationActionHooks.UpdateAction = [](TBasicAction* AAction) {
    return Application && Application->UpdateAction(AAction);
  };
  return true;
}();

}  // namespace

namespace {

TApplication* GApplication = nullptr;
TExceptionDisplay GExceptionDisplay = nullptr;

const char* const AppWindowClass = "TApplication";
constexpr UINT_PTR HintTimerId = 1;

enum THintTimerMode { htmNone, htmShow, htmHide };

// The part of a hint before "|" is the tooltip; the part after it the long hint (status bars).
String GetShortHint(const String& AHint) {
  size_t Bar = AHint.find('|');
  return Bar == String::npos ? AHint : AHint.substr(0, Bar);
}

String GetLongHint(const String& AHint) {
  size_t Bar = AHint.find('|');
  return Bar == String::npos ? AHint : AHint.substr(Bar + 1);
}

// How far below the hot spot the current cursor's picture reaches: the last row of the cursor's
// mask that is not transparent (the AND mask; for a monochrome cursor whose AND mask is all
// transparent, the XOR half). A hint goes that far below the cursor.
Integer CursorHeightMargin() {
  Integer Fallback = GetSystemMetrics(SM_CYCURSOR);
  ICONINFO Info;
  HCURSOR C = GetCursor();
  if (!C || !GetIconInfo(C, &Info)) return Fallback;
  Integer Result = Fallback;
  BITMAP Bm;
  if (Info.hbmMask && GetObject(Info.hbmMask, sizeof(Bm), &Bm)) {
    bool Mono = Info.hbmColor == nullptr;
    Integer Height = Mono ? Bm.bmHeight / 2 : Bm.bmHeight;
    Integer Stride = Bm.bmWidthBytes;
    std::vector<Byte> Bits(static_cast<size_t>(Stride) * static_cast<size_t>(Bm.bmHeight));
    if (Stride > 0 && Height > 0 &&
        GetBitmapBits(Info.hbmMask, static_cast<LONG>(Bits.size()), Bits.data())) {
      auto RowHas = [&](Integer ARow, bool AOpaque) {
        for (Integer X = 0; X < Stride; ++X) {
          Byte B = Bits[static_cast<size_t>(ARow * Stride + X)];
          if (AOpaque ? B != 0xFF : B != 0) return true;
        }
        return false;
      };
      Integer Last = -1;
      for (Integer Y = 0; Y < Height; ++Y)
        if (RowHas(Y, true)) Last = Y;
      if (Last < 0 && Mono)
        for (Integer Y = 0; Y < Height; ++Y)
          if (RowHas(Height + Y, false)) Last = Y;
      if (Last >= 0) Result = Last + 1 - static_cast<Integer>(Info.yHotspot);
    }
  }
  if (Info.hbmMask) DeleteObject(Info.hbmMask);
  if (Info.hbmColor) DeleteObject(Info.hbmColor);
  return Result > 0 ? Result : Fallback;
}

}  // namespace

// [SECTION] The global Application ----------------------------------------------------------------

TApplication* TApplicationRef::Get() const {
  if (!GApplication) GApplication = TApplication::Create(nullptr);
  return GApplication;
}

TApplicationRef::operator bool() const { return GApplication != nullptr; }

void DoneApplication() {
  if (GApplication) GApplication->Free();
  if (Screen) Screen->Free();
}

const TApplicationRef Application;

// [SECTION] Creation and the hidden window --------------------------------------------------------

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FHintWindowClass(THintWindow::StaticClass()), FHintColor(clInfoBk) {
  // The window exists from the start, so that it hears the first activation of any form.
  GetHandle();
}

void TApplication::BeforeDestruction() {
  CancelHint();
  for (;;) {
    TCustomForm* Last = nullptr;
    for (Integer I = GetComponentCount() - 1; I >= 0 && !Last; --I)
      Last = dynamic_cast<TCustomForm*>(GetComponents(I));
    if (!Last) break;
    Last->Free();
  }
  inherited::BeforeDestruction();
}

void TApplication::Destroy() {
  if (GApplication == this) GApplication = nullptr;
  CancelHint();
  inherited::Destroy();
  FHintWindow = nullptr;
  if (FHandle) {
    KillTimer(FHandle, HintTimerId);
    DestroyWindow(FHandle);
    FHandle = nullptr;
  }
}

HWND TApplication::GetHandle() {
  if (FHandle) return FHandle;
  WNDCLASS Existing;
  if (!GetClassInfo(GetModuleHandle(nullptr), AppWindowClass, &Existing)) {
    WNDCLASS Class;
    Class.lpfnWndProc = &TApplication::AppWndProc;
    Class.hInstance = GetModuleHandle(nullptr);
    Class.lpszClassName = AppWindowClass;
    RegisterClass(&Class);
  }
  // A hidden top-level window: it hears WM_ACTIVATEAPP, its timers and the posted CM_ messages.
  FHandle = CreateWindowEx(0, AppWindowClass, FTitle.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, GetModuleHandle(nullptr), nullptr);
  if (FHandle) SetWindowLongPtr(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return FHandle;
}

LRESULT TApplication::AppWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  auto* App = reinterpret_cast<TApplication*>(GetWindowLongPtr(AWnd, GWLP_USERDATA));
  if (!App) return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
  TMessage M;
  M.Msg = AMsg;
  M.WParam = AWParam;
  M.LParam = ALParam;
  try {
    App->WndProc(M);
  } catch (const Exception&) {
    App->HandleException(App);
  }
  return M.Result;
}

void TApplication::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_ACTIVATEAPP:
      SetActive(AMessage.WParam != 0);
      break;
    case WM_TIMER:
      if (AMessage.WParam == HintTimerId) {
        HintTimerExpired();
        return;
      }
      break;
    case WM_CLOSE:
      // Closing the application's window closes the program's main form.
      if (FMainForm) FMainForm->Close();
      return;
    case CM_ACTIVATE:
      FOnActivate(this);
      return;
    case CM_DEACTIVATE:
      CancelHint();
      FOnDeactivate(this);
      return;
    case CM_APPKEYDOWN:
      // A key of a window that no control owns: the main form's shortcuts may run it.
      if (FMainForm && FMainForm->HandleAllocated() && IsWindowEnabled(FMainForm->GetHandle())) {
        TMessage Key;
        Key.Msg = WM_KEYDOWN;
        Key.WParam = AMessage.WParam;
        Key.LParam = AMessage.LParam;
        TWMKey View(Key);
        AMessage.Result = FMainForm->IsShortCut(View) ? 1 : 0;
      }
      return;
    case CM_APPSYSCOMMAND:
      // Alt+key in a form without a menu: the main form's menu takes it.
      if (FMainForm && FMainForm->HandleAllocated() && IsWindowEnabled(FMainForm->GetHandle()))
        AMessage.Result =
            SendMessage(FMainForm->GetHandle(), WM_SYSCOMMAND, AMessage.WParam, AMessage.LParam);
      return;
    default:
      break;
  }
  AMessage.Result = DefWindowProc(FHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
}

void TApplication::SetActive(bool AValue) {
  if (FActive == AValue) return;
  FActive = AValue;
  // Posted, not sent: a WH_GETMESSAGE hook sees the change in the queue.
  PostMessage(GetHandle(), AValue ? CM_ACTIVATE : CM_DEACTIVATE, 0, 0);
}

void TApplication::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  if (static_cast<TComponent*>(FHintWindow) == AComponent) FHintWindow = nullptr;
  if (static_cast<TComponent*>(FHintControl) == AComponent) {
    FHintControl = nullptr;
    CancelHint();
  }
  if (static_cast<TComponent*>(FMainForm) == AComponent) FMainForm = nullptr;
}

void TApplication::Initialize() {}

TComponent* TApplication::CreateForm(TComponentClass AInstanceClass) {
  TComponent* Instance = nullptr;
  try {
    Instance = AInstanceClass.Create(this);
  } catch (const Exception&) {
    // The framework's report of a window that could not be made; the program goes on without it.
    HandleException(this);
    return nullptr;
  }
  if (!FMainForm)
    if (auto* Form = dynamic_cast<TCustomForm*>(Instance)) {
      Form->HandleNeeded();
      FMainForm = Form;
    }
  return Instance;
}

void TApplication::SetMainForm(TCustomForm* AValue) { FMainForm = AValue; }

void TApplication::ModalStarted() {
  ++FModalLevel;
  CancelHint();
  if (FModalLevel == 1) FOnModalBegin(this);
}

void TApplication::ModalFinished() {
  if (FModalLevel > 0) --FModalLevel;
  if (FModalLevel == 0) FOnModalEnd(this);
}

void TApplication::ResetState() {
  CancelHint();
  if (FHintWindow && FHintWindow->HandleAllocated()) FHintWindow->ReleaseHandle();
  if (FHandle) KillTimer(FHandle, HintTimerId);
  FMainForm = nullptr;
  FTerminated = false;
  FActive = false;
  FRunning = false;
  FModalLevel = 0;
  FShowHint = true;
  FHintColor = clInfoBk;
  FHintPause = 500;
  FHintHidePause = 2500;
  FHintShortPause = 50;
  FHint.clear();
  FHintWindowClass = THintWindow::StaticClass();
  FOnIdle = nullptr;
  FOnException = nullptr;
  FOnMessage = nullptr;
  FOnHint = nullptr;
  FOnShowHint = nullptr;
  FOnActivate = nullptr;
  FOnDeactivate = nullptr;
  FOnModalBegin = nullptr;
  FOnModalEnd = nullptr;
}

// [SECTION] The message loop ----------------------------------------------------------------------

void TApplication::Run() {
  if (!FMainForm) return;
  FRunning = true;
  FMainForm->SetVisible(true);
  while (!FTerminated) HandleMessage();
  FRunning = false;
}

void TApplication::Terminate() {
  FTerminated = true;
  // A loop waiting for input looks at Terminated once a message arrives.
  PostMessage(GetHandle(), WM_NULL, 0, 0);
}

void TApplication::ProcessMessages() {
  MSG Msg;
  while (ProcessMessage(Msg)) {
  }
}

void TApplication::HandleMessage() {
  MSG Msg;
  if (!ProcessMessage(Msg)) Idle(Msg);
}

bool TApplication::ProcessMessage(MSG& AMsg) {
  if (!PeekMessage(&AMsg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (AMsg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  try {
    bool Handled = false;
    FOnMessage(AMsg, Handled);
    if (Handled) return true;
    if (IsHintMsg(AMsg)) CancelHint();
    if (IsKeyMsg(AMsg)) return true;
    if ((AMsg.message == WM_KEYDOWN || AMsg.message == WM_SYSKEYDOWN) && FMainForm) {
      bool Ours = false;
      for (HWND W = AMsg.hwnd; W && !Ours; W = GetParent(W)) Ours = FindControl(W) != nullptr;
      if (!Ours) PostMessage(GetHandle(), CM_APPKEYDOWN, AMsg.wParam, AMsg.lParam);
    }
    TranslateMessage(&AMsg);
    DispatchMessage(&AMsg);
  } catch (const Exception&) {
    HandleException(this);
  }
  return true;
}

void TApplication::Idle(const MSG& AMsg) {
  (void)AMsg;
  IdleHintCheck();
  bool Done = true;
  try {
    FOnIdle(this, Done);
    if (Done) DoApplicationIdle();
  } catch (const Exception&) {
    HandleException(this);
  }
  // A handler that ended the program (or a loop) must not leave the loop waiting for input.
  if (Done && !FTerminated) WaitMessage();
}

bool TApplication::DoApplicationIdle() {
  // Action updates: each visible, enabled form brings its actions up to date.
  if (!Screen) return true;
  std::vector<TCustomForm*> Forms;
  for (Integer I = 0; I < Screen->GetCustomFormCount(); ++I)
    Forms.push_back(Screen->GetCustomForms(I));
  for (TCustomForm* F : Forms) {
    bool Listed = false;
    for (Integer I = 0; I < Screen->GetCustomFormCount() && !Listed; ++I)
      Listed = Screen->GetCustomForms(I) == F;
    if (!Listed || !F->HandleAllocated()) continue;
    if (IsWindowVisible(F->GetHandle()) && IsWindowEnabled(F->GetHandle())) F->UpdateActions();
  }
  return true;
}

// [SECTION] Exceptions and the plain exception box ------------------------------------------------

namespace {

// The OK button of the plain exception box.
class TExceptionBoxButton : public TCustomControl {
  DECLARE_CLASS(TExceptionBoxButton, TCustomControl)
 public:
  explicit TExceptionBoxButton(TComponent* AOwner) : TCustomControl(AOwner) {
    FTabStop = true;
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csOpaque};
  }
  void Click() override {
    if (TCustomForm* Form = GetParentForm(this)) Form->SetModalResult(mrOk);
  }

 protected:
  void Paint() override {
    TCanvas* C = GetCanvas();
    TRect R = GetClientRect();
    DrawFrameControl(C->GetHandle(), &R, DFC_BUTTON, DFCS_BUTTONPUSH);
    C->GetBrush()->SetStyle(bsClear);
    String Caption = "OK";
    C->TextRect(R, Caption, TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
    if (Focused()) {
      TRect F = R;
      InflateRect(&F, -4, -4);
      DrawFocusRect(C->GetHandle(), &F);
    }
  }
};

// A dialog with the exception's text and an OK button; Enter, Escape and Space close it too.
class TExceptionBox : public TForm {
  DECLARE_CLASS(TExceptionBox, TForm)
 public:
  TExceptionBox(TComponent* AOwner, const String& AText) : TForm(AOwner, 0), FText(AText) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    FButton = TExceptionBoxButton::Create(this);
    FButton->SetParent(this);
    Layout();
  }

  const String& GetText() const { return FText; }

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override {
    if (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_SPACE) {
      SetModalResult(mrOk);
      Key = 0;
      return;
    }
    inherited::KeyDown(Key, Shift);
  }
  void Paint() override {
    TCanvas* C = GetCanvas();
    C->GetBrush()->SetStyle(bsClear);
    String Text = FText;
    TRect R = FTextRect;
    C->TextRect(R, Text, TTextFormat{tfWordBreak, tfNoPrefix});
  }

 private:
  void Layout() {
    constexpr Integer Margin = 16;
    constexpr Integer MaxTextWidth = 420;
    // The text's extent in the form's font, wrapped at MaxTextWidth.
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, GetFont()->GetHandle());
    RECT R = Rect(0, 0, MaxTextWidth, 0);
    DrawText(DC, FText.c_str(), -1, &R, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    constexpr Integer ButtonWidth = 75, ButtonHeight = 25;
    Integer W = std::max<Integer>(R.right, 180) + 2 * Margin;
    Integer H = R.bottom + 3 * Margin + ButtonHeight;
    FTextRect = Bounds(Margin, Margin, W - 2 * Margin, R.bottom);
    SetClientWidth(W);
    SetClientHeight(H);
    FButton->SetBounds((W - ButtonWidth) / 2, H - Margin - ButtonHeight, ButtonWidth, ButtonHeight);
  }

  String FText;
  TRect FTextRect{};
  TExceptionBoxButton* FButton = nullptr;
};

DEFINE_CLASS(TExceptionBoxButton, "Forms") {}
DEFINE_CLASS(TExceptionBox, "Forms") {}

void ShowExceptionBox(const Exception& E) {
  String Text = E.Message();
  if (!Text.empty() && Text.back() != '.') Text += ".";
  TExceptionBox* Box = TExceptionBox::Create(nullptr, Text);
  String Title = Application->GetTitle();
  Box->SetCaption(Title.empty() ? String("Error") : Title);
  try {
    Box->ShowModal();
  } catch (...) {
    Box->Free();
    throw;
  }
  Box->Free();
}

}  // namespace

TExceptionDisplay TApplication::GetExceptionDisplay() { return GExceptionDisplay; }

TExceptionDisplay TApplication::SetExceptionDisplay(TExceptionDisplay ADisplay) {
  TExceptionDisplay Old = GExceptionDisplay;
  GExceptionDisplay = ADisplay;
  return Old;
}

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr Current = std::current_exception();
  if (!Current) return;
  try {
    std::rethrow_exception(Current);
  } catch (const EAbort&) {
    // The silent exception is never shown.
  } catch (const Exception& E) {
    if (FOnException.Assigned())
      FOnException(Sender, E);
    else
      ShowException(E);
  } catch (const std::exception& E) {
    Exception Wrapped(E.what());
    if (FOnException.Assigned())
      FOnException(Sender, Wrapped);
    else
      ShowException(Wrapped);
  }
}

void TApplication::ShowException(const Exception& E) {
  // An exception while one is showing (from the display itself) is written out, not shown again.
  if (FShowingException) {
    std::fprintf(stderr, "%s\n", E.Message().c_str());
    return;
  }
  FShowingException = true;
  struct TShowing {
    bool& Flag;
    ~TShowing() { Flag = false; }
  } Guard{FShowingException};
  if (GExceptionDisplay)
    GExceptionDisplay(E);
  else
    ShowExceptionBox(E);
}

// [SECTION] Hints ---------------------------------------------------------------------------------

void TApplication::SetShowHint(bool AValue) {
  if (FShowHint == AValue) return;
  FShowHint = AValue;
  if (!AValue) {
    CancelHint();
    if (FHintWindow) FreeAndNil(FHintWindow);
  }
}

void TApplication::SetHintColor(TColor AValue) {
  FHintColor = AValue;
  if (FHintWindow) FHintWindow->SetColor(AValue);
}

void TApplication::SetHint(const String& AValue) {
  if (FHint == AValue) return;
  FHint = AValue;
  if (FOnHint.Assigned()) {
    FOnHint(this);
    return;
  }
  // A listener may remove itself (or another) while it hears the hint.
  const std::vector<TNotifyEvent> Listeners = FHintListeners;
  for (const TNotifyEvent& L : Listeners)
    if (std::find(FHintListeners.begin(), FHintListeners.end(), L) != FHintListeners.end()) L(this);
}

void TApplication::AddHintListener(TNotifyEvent AListener) {
  if (std::find(FHintListeners.begin(), FHintListeners.end(), AListener) == FHintListeners.end())
    FHintListeners.push_back(AListener);
}

void TApplication::RemoveHintListener(TNotifyEvent AListener) {
  std::erase(FHintListeners, AListener);
}

void TApplication::SetHintWindowClass(THintWindowClass AValue) {
  if (!AValue) AValue = THintWindow::StaticClass();
  if (FHintWindowClass == AValue) return;
  FHintWindowClass = AValue;
  // The next hint shows in a window of the new class.
  if (FHintWindow) {
    CancelHint();
    FreeAndNil(FHintWindow);
  }
}

void TApplication::SetHintControl(TControl* AControl) {
  if (FHintControl == AControl) return;
  if (FHintControl) FHintControl->RemoveFreeNotification(this);
  FHintControl = AControl;
  // The hint control is watched: a control freed while its hint shows or waits ends the hint.
  if (FHintControl) FHintControl->FreeNotification(this);
}

TControl* TApplication::HintControlAt(TControl* AControl) const {
  // The control whose hint shows: the nearest one up the parents that shows hints.
  TControl* C = AControl;
  while (C && !C->GetShowHint()) C = C->GetParent();
  if (C && C->IsDesigning()) return nullptr;
  return C;
}

void TApplication::StartHintTimer(Integer AValue, Integer AMode) {
  StopHintTimer();
  FHintTimerMode = AMode;
  SetTimer(GetHandle(), HintTimerId, static_cast<UINT>(std::max(AValue, 1)), nullptr);
}

void TApplication::StopHintTimer() {
  if (FHintTimerMode != htmNone && FHandle) KillTimer(FHandle, HintTimerId);
  FHintTimerMode = htmNone;
}

void TApplication::HintTimerExpired() {
  Integer Mode = FHintTimerMode;
  StopHintTimer();
  if (Mode == htmShow) {
    POINT P;
    GetCursorPos(&P);
    ActivateHint(P);
  } else if (Mode == htmHide) {
    HideHint();
    // Shown and gone: moving to another control waits the full pause again.
    FHintActive = false;
  }
}

void TApplication::HintMouseMessage(TControl* AControl, TMessage& AMessage) {
  if (!AControl) return;
  if (AMessage.Msg != WM_MOUSEMOVE) {
    // Presses, releases and the wheel end the hint (the hint window says the same of the
    // queue's messages; graphic controls get theirs by a direct call).
    if (AMessage.Msg >= WM_LBUTTONDOWN && AMessage.Msg <= WM_MOUSELAST) CancelHint();
    return;
  }
  TPoint ScreenPos =
      AControl->ClientToScreen(Point(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)));
  TControl* Under = FindDragTarget(ScreenPos, true);
  if (!Under) Under = AControl;
  SetHint(GetLongHint(Under->GetHint()));
  if (!FShowHint) return;
  TControl* NewControl = HintControlAt(Under);
  if (!NewControl) {
    CancelHint();
    return;
  }
  if (NewControl == FHintControl && PtInRect(&FHintCursorRect, ScreenPos)) return;
  Integer Pause = FHintActive ? FHintShortPause : FHintPause;
  NewControl->Perform(CM_HINTSHOWPAUSE, FHintActive ? 1 : 0, reinterpret_cast<LPARAM>(&Pause));
  if (NewControl != FHintControl) {
    // The old control's hint goes at once; the new one follows after the pause.
    HideHint();
    FHintCursorRect = TRect{};
  }
  SetHintControl(NewControl);
  if (!FHintWindow) FHintWindow = FHintWindowClass.Create(this);
  StartHintTimer(Pause, htmShow);
}

void TApplication::IdleHintCheck() {
  if (!FHintControl) return;
  // The mouse left the hint control (to a window without controls, or off the program).
  POINT P;
  GetCursorPos(&P);
  TControl* Under = FindDragTarget(P, true);
  if (HintControlAt(Under) != FHintControl) CancelHint();
}

void TApplication::ActivateHint(POINT ACursorPos) {
  StopHintTimer();
  if (!FShowHint) return;
  if (!FHintControl) SetHintControl(HintControlAt(FindDragTarget(ACursorPos, true)));
  TControl* Control = FHintControl;
  if (!Control) return;
  THintInfo Info;
  Info.HintControl = Control;
  Info.HintWindowClass = FHintWindowClass;
  Info.HintPos = Point(ACursorPos.x, ACursorPos.y + CursorHeightMargin());
  Info.HintMaxWidth = Screen->GetWidth();
  Info.HintColor = FHintColor;
  TPoint Origin = Control->ClientToScreen(Point(0, 0));
  TRect Client = Control->GetClientRect();
  Info.CursorRect = Bounds(Origin.x, Origin.y, Client.Width(), Client.Height());
  Info.CursorPos = Control->ScreenToClient(ACursorPos);
  Info.HintStr = GetShortHint(Control->GetHint());
  Info.ReshowTimeout = 0;
  Info.HideTimeout = FHintHidePause;
  // The control may change or refuse its hint, then the program.
  bool CanShow = Control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info)) == 0;
  if (CanShow) FOnShowHint(Info.HintStr, CanShow, Info);
  if (FHintControl != Control) return;  // a handler moved on
  FHintCursorRect = Info.CursorRect;
  FHintActive = CanShow && !Info.HintStr.empty();
  if (!FHintActive) {
    HideHint();
    return;
  }
  if (Info.HintWindowClass && FHintWindow && FHintWindow->ClassType() != Info.HintWindowClass &&
      Info.HintWindowClass->InheritsFrom(THintWindow::StaticClass())) {
    FreeAndNil(FHintWindow);
    FHintWindow = THintWindowClass(Info.HintWindowClass).Create(this);
  }
  if (!FHintWindow) FHintWindow = FHintWindowClass.Create(this);
  FHintWindow->SetColor(Info.HintColor);
  TRect R = FHintWindow->CalcHintRect(Info.HintMaxWidth, Info.HintStr, Info.HintData);
  OffsetRect(&R, Info.HintPos.x, Info.HintPos.y);
  FHintWindow->ActivateHintData(R, Info.HintStr, Info.HintData);
  if (Info.ReshowTimeout > 0)
    StartHintTimer(Info.ReshowTimeout, htmShow);
  else if (Info.HideTimeout > 0)
    StartHintTimer(Info.HideTimeout, htmHide);
}

void TApplication::HideHint() {
  if (FHintWindow && FHintWindow->HandleAllocated()) FHintWindow->ReleaseHandle();
}

void TApplication::CancelHint() {
  StopHintTimer();
  HideHint();
  SetHintControl(nullptr);
  FHintActive = false;
  FHintCursorRect = TRect{};
}

bool TApplication::IsHintMsg(MSG& AMsg) {
  // Only a hint that shows or waits can end.
  if (!FHintControl || !FHintWindow) return false;
  return FHintWindow->IsHintMsg(AMsg);
}
