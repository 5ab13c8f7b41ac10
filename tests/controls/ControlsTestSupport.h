// Helpers of the control tests: a message pump with the controls' key pre-processing, input
// helpers that use it, a plain host window for controls that live in a foreign window, small test
// controls that trace what reaches them, and a designer hook that traces and consumes.
#pragma once

#include "controls/Controls.h"
#include "controls/Forms.h"
#include "support/WinTest.h"

#include <functional>
#include <map>
#include <ostream>

// Readable rectangles and points in test failures.
inline void PrintTo(const RECT& R, std::ostream* AOut) {
  *AOut << "(" << R.left << ", " << R.top << ", " << R.right << ", " << R.bottom << ")";
}
inline void PrintTo(const POINT& P, std::ostream* AOut) {
  *AOut << "(" << P.x << ", " << P.y << ")";
}

// [SECTION] Pump and input -----------------------------------------------------------------------

// Runs the queue as the application's loop does: IsKeyMsg first, then TranslateMessage and
// DispatchMessage for what it left.
inline int ControlPump(int AMax = 100000) {
  MSG M;
  int N = 0;
  while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
    if (M.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(M.wParam));
      break;
    }
    if (!IsKeyMsg(M)) {
      TranslateMessage(&M);
      DispatchMessage(&M);
    }
    if (++N >= AMax) {
      ADD_FAILURE() << "ControlPump: the queue never ran dry";
      break;
    }
  }
  return N;
}

inline void ControlSettle() {
  if (!TestScreen().InStep()) ControlPump();
}

inline void ControlKey(BYTE AVirtKey, std::initializer_list<BYTE> AModifiers = {}) {
  for (BYTE M : AModifiers) TestScreen().KeyDown(M);
  TestScreen().Key(AVirtKey);
  for (auto It = AModifiers.end(); It != AModifiers.begin();) TestScreen().KeyUp(*--It);
  ControlSettle();
}

inline void ControlType(const String& AText) {
  TestScreen().TypeText(AText);
  ControlSettle();
}

inline POINT ControlScreenPoint(TControl* AControl, POINT AClient) {
  return AControl->ClientToScreen(AClient);
}

inline void ControlMove(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(ControlScreenPoint(AControl, AClient));
  ControlSettle();
}

inline void ControlDown(TControl* AControl, POINT AClient, TWinMouseButton AButton = wmbLeft) {
  TestScreen().MoveMouse(ControlScreenPoint(AControl, AClient));
  TestScreen().PressButton(AButton);
  ControlSettle();
}

inline void ControlUp(TControl* AControl, POINT AClient, TWinMouseButton AButton = wmbLeft) {
  TestScreen().MoveMouse(ControlScreenPoint(AControl, AClient));
  TestScreen().ReleaseButton(AButton);
  ControlSettle();
}

inline void ControlClick(TControl* AControl, POINT AClient, TWinMouseButton AButton = wmbLeft) {
  ControlDown(AControl, AClient, AButton);
  ControlUp(AControl, AClient, AButton);
}

inline void ControlDoubleClick(TControl* AControl, POINT AClient) {
  ControlClick(AControl, AClient);
  TestScreen().AdvanceClock(50);
  ControlClick(AControl, AClient);
}

// [SECTION] A plain host window ------------------------------------------------------------------

// A shown top-level window of the test's own class: controls with it as ParentWindow are showing
// roots without any form.
class THostWindow {
 public:
  explicit THostWindow(RECT ABounds = Rect(100, 100, 500, 400)) {
    static bool Registered = false;
    if (!Registered) {
      WNDCLASS C;
      C.lpfnWndProc = &DefWindowProc;
      C.hInstance = GetModuleHandle(nullptr);
      C.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
      C.lpszClassName = "ControlsTestHost";
      RegisterClass(&C);
      Registered = true;
    }
    FWnd = CreateWindowEx(0, "ControlsTestHost", "Host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                          ABounds.left, ABounds.top, ABounds.Width(), ABounds.Height(), nullptr,
                          nullptr, GetModuleHandle(nullptr), nullptr);
  }
  ~THostWindow() {
    if (IsWindow(FWnd)) DestroyWindow(FWnd);
  }
  THostWindow(const THostWindow&) = delete;
  THostWindow& operator=(const THostWindow&) = delete;
  HWND Handle() const { return FWnd; }

 private:
  HWND FWnd = nullptr;
};

// [SECTION] Test controls ------------------------------------------------------------------------

// What the test controls and the designer hook saw, as one string ("A:LDown hook(B):LDown").
inline String& ControlTrace() {
  static String Trace;
  return Trace;
}

inline void ControlTraceAdd(const String& AText) {
  String& T = ControlTrace();
  if (!T.empty()) T += " ";
  T += AText;
}

// Short names of the messages the tests trace; others are not traced.
inline String ControlMsgName(UINT AMsg) {
  static const std::map<UINT, const char*> Names = {
      {WM_LBUTTONDOWN, "LDown"},
      {WM_LBUTTONUP, "LUp"},
      {WM_LBUTTONDBLCLK, "LDbl"},
      {WM_RBUTTONDOWN, "RDown"},
      {WM_RBUTTONUP, "RUp"},
      {WM_MOUSEMOVE, "Move"},
      {WM_NCHITTEST, "NcHit"},
      {WM_NCLBUTTONDOWN, "NcLDown"},
      {WM_KEYDOWN, "KeyDown"},
      {WM_CHAR, "Char"},
      {WM_KEYUP, "KeyUp"},
      {CN_KEYDOWN, "CnKeyDown"},
      {CN_CHAR, "CnChar"},
      {CN_KEYUP, "CnKeyUp"},
      {WM_SETFOCUS, "SetFocus"},
      {WM_KILLFOCUS, "KillFocus"},
      {CM_DRAG, "Drag"},
      {WM_CONTEXTMENU, "Context"},
      {CM_MOUSEENTER, "Enter"},
      {CM_MOUSELEAVE, "Leave"},
      {WM_PAINT, "Paint"},
      {WM_SETCURSOR, "SetCursor"},
      {CM_DESIGNHITTEST, "DesignHit"},
      {CM_CONTROLCHANGE, "Change"},
      {CM_CONTROLLISTCHANGE, "ListChange"},
      {CM_SHOWINGCHANGED, "Showing"},
  };
  auto It = Names.find(AMsg);
  return It == Names.end() ? String() : String(It->second);
}

// Which messages the test controls trace (none unless a test says so).
inline std::vector<UINT>& ControlTracedMessages() {
  static std::vector<UINT> List;
  return List;
}

// The trace's word for a message: its short name, with the key for key messages ("KeyDown(S)").
inline String ControlMsgToken(const TMessage& AMessage) {
  String N = ControlMsgName(AMessage.Msg);
  UINT M = AMessage.Msg >= CN_BASE ? AMessage.Msg - CN_BASE : AMessage.Msg;
  if (M >= WM_KEYFIRST && M <= WM_KEYLAST) {
    WPARAM K = AMessage.WParam;
    if ((K >= 'A' && K <= 'Z') || (K >= '0' && K <= '9') || (K >= 'a' && K <= 'z'))
      N += "(" + String(1, static_cast<char>(K)) + ")";
    else
      N += "(#" + std::to_string(K) + ")";
  }
  return N;
}

inline bool ControlTraced(UINT AMsg) {
  auto& L = ControlTracedMessages();
  return std::find(L.begin(), L.end(), AMsg) != L.end();
}

// A windowed container that paints itself in its Color and traces the messages it handles (after
// the designer hook).
class TTestPanel : public TCustomControl {
  DECLARE_CLASS(TTestPanel, TCustomControl)
 public:
  explicit TTestPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 100, 60);
  }
  void Dispatch(TMessage& Message) override {
    if (ControlTraced(Message.Msg)) ControlTraceAdd(GetName() + ":" + ControlMsgToken(Message));
    inherited::Dispatch(Message);
  }
  // Style bits added to the window's (a border for non-client tests).
  DWORD ExtraStyle = 0;
  Integer CreateWndCount = 0;
  Integer DestroyWndCount = 0;
  std::function<LRESULT(UINT)> DlgCode;

 protected:
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(GetColor());
    GetCanvas()->FillRect(GetClientRect());
  }
  void CreateParams(TCreateParams& Params) override {
    inherited::CreateParams(Params);
    Params.Style |= ExtraStyle;
  }
  void CreateWnd() override {
    inherited::CreateWnd();
    ++CreateWndCount;
    ControlTraceAdd(GetName() + ":CreateWnd");
  }
  void DestroyWnd() override {
    ++DestroyWndCount;
    ControlTraceAdd(GetName() + ":DestroyWnd");
    inherited::DestroyWnd();
  }
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override { Message.SetResult(1); }
  void DefaultHandler(TMessage& Message) override {
    if (Message.Msg == WM_GETDLGCODE && DlgCode) {
      Message.Result = DlgCode(Message.Msg);
      return;
    }
    inherited::DefaultHandler(Message);
  }
};

// A focusable windowed control (as an edit would be): TabStop, no children.
class TTestEdit : public TTestPanel {
  DECLARE_CLASS(TTestEdit, TTestPanel)
 public:
  explicit TTestEdit(TComponent* AOwner) : TTestPanel(AOwner) {
    FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    SetTabStop(true);
    SetBounds(0, 0, 80, 20);
  }
};

// A graphic control that paints itself in its Color and traces what it handles.
class TTestShape : public TGraphicControl {
  DECLARE_CLASS(TTestShape, TGraphicControl)
 public:
  explicit TTestShape(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 30, 20);
  }
  void Dispatch(TMessage& Message) override {
    if (ControlTraced(Message.Msg)) ControlTraceAdd(GetName() + ":" + ControlMsgToken(Message));
    inherited::Dispatch(Message);
  }

 protected:
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(GetColor());
    GetCanvas()->FillRect(GetClientRect());
  }
};

// [SECTION] A tracing designer hook --------------------------------------------------------------

// Traces "hook(Sender):Msg" for the traced messages and consumes what Consume says.
class TTraceDesigner : public IDesignerHook {
 public:
  std::function<bool(TControl*, TMessage&)> Consume;
  TCustomForm* Form = nullptr;

  void Modified() override {}
  void Notification(TPersistent*, TOperation) override {}
  void ComponentNotify(TComponent*) override {}
  TCustomForm* GetCustomForm() override { return Form; }
  void SetCustomForm(TCustomForm* AValue) override { Form = AValue; }
  bool GetIsControl() override { return false; }
  void SetIsControl(bool) override {}
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override {
    if (ControlTraced(Message.Msg))
      ControlTraceAdd("hook(" + Sender->GetName() + "):" + ControlMsgToken(Message));
    return Consume && Consume(Sender, Message);
  }
  void PaintGrid() override {}
  void PaintMenu() override {}
  void ValidateRename(TComponent*, const String&, const String&) override {}
  String UniqueName(const String& BaseName) override { return BaseName + "1"; }
  TComponent* GetRoot() override { return Form; }
};

// A test's fixture: the trace starts empty and no message is traced.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ControlTrace().clear();
    ControlTracedMessages().clear();
  }
  void TearDown() override {
    ControlTracedMessages().clear();
    ControlPump();
  }
  static void Trace(std::initializer_list<UINT> AMessages) {
    ControlTracedMessages().assign(AMessages);
    ControlTrace().clear();
  }
};
