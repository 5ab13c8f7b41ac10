// TWinControl: the window's life (parameters, creation, destruction, recreation, showing), the
// window procedure and FindControl, the children lists, and the windowed control's message path.
//
// How a window reaches its control: every window class the controls register has the controls'
// window procedure as its class procedure and one pointer-sized slot more at the end of the
// window's extra bytes, which holds the control. FindControl answers only for windows of such
// classes. The first message of a new window (sent during CreateWindowEx) finds the slot empty and
// takes the control that is creating a window at that moment.
//
// [SECTION] Window procedure and FindControl
// [SECTION] Construction and teardown
// [SECTION] Children
// [SECTION] Parent and parent window
// [SECTION] Window life
// [SECTION] Showing
// [SECTION] Message path
#include "controls/Application.h"
#include "controls/Controls.h"
#include "controls/Forms.h"
#include "controls/Screen.h"

#include <algorithm>

// [SECTION] Window procedure and FindControl -----------------------------------------------------

namespace {

// The control whose CreateWindowEx is running: the window's first message binds to it.
TWinControl* GCreationControl = nullptr;
// How deep window procedures of controls are nested; borrowed canvas contexts go back when the
// outermost message is done.
int GMessageDepth = 0;

int ControlSlot(HWND AWnd) {
  return static_cast<int>(GetClassLongPtr(AWnd, GCL_CBWNDEXTRA)) -
         static_cast<int>(sizeof(LONG_PTR));
}

bool IsControlClass(HWND AWnd) {
  return AWnd && reinterpret_cast<WNDPROC>(GetClassLongPtr(AWnd, GCLP_WNDPROC)) ==
                     &TWinControl::ControlWndProc;
}

void BindWindow(HWND AWnd, TWinControl* AControl) {
  SetWindowLongPtr(AWnd, ControlSlot(AWnd), reinterpret_cast<LONG_PTR>(AControl));
}

}  // namespace

TWinControl* FindControl(HWND AHandle) {
  if (!IsControlClass(AHandle)) return nullptr;
  int Slot = ControlSlot(AHandle);
  if (Slot < 0) return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongPtr(AHandle, Slot));
}

TWinControl* FindVCLWindow(const TPoint& APos) {
  for (HWND H = WindowFromPoint(APos); H; H = ::GetParent(H))
    if (TWinControl* C = FindControl(H)) return C;
  return nullptr;
}

TControl* FindDragTarget(const TPoint& APos, bool AllowDisabled) {
  TWinControl* W = FindVCLWindow(APos);
  if (!W) return nullptr;
  if (TControl* C = W->ControlAtPos(W->ScreenToClient(APos), AllowDisabled)) return C;
  return W;
}

// Builds the message record and hands it to the control's WindowProc. An exception from a
// handler goes to the application's exception display instead of through the window system.
LRESULT TWinControl::ControlWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TWinControl* C = FindControl(AWnd);
  if (!C) {
    if (!GCreationControl) return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
    C = GCreationControl;
    GCreationControl = nullptr;
    C->FHandle = AWnd;
    BindWindow(AWnd, C);
  }
  TMessage M;
  M.Msg = AMsg;
  M.WParam = AWParam;
  M.LParam = ALParam;
  ++GMessageDepth;
  try {
    C->FWindowProc(M);
  } catch (...) {
    --GMessageDepth;
    if (!Application) throw;
    Application->HandleException(C);
    return M.Result;
  }
  // The window is gone whoever handled its last message (a designer may consume it too).
  if (AMsg == WM_NCDESTROY && FindControl(AWnd) == C) {
    BindWindow(AWnd, nullptr);
    C->FHandle = nullptr;
    C->FShowing = false;
  }
  if (--GMessageDepth == 0) FreeDeviceContexts();
  return M.Result;
}

// [SECTION] Construction and teardown ------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  FBrush = TBrush::Create();
  FBrush->SetColor(FColor);
  FDefWndProc = &DefWindowProc;
}

TWinControl::~TWinControl() = default;

TWinControlExtra& TWinControl::WinExtra() const {
  if (!FWinExtra) FWinExtra = std::make_unique<TWinControlExtra>();
  return *FWinExtra;
}

// The window goes while the whole object still exists, so DestroyWnd overrides (the hooks before
// a window goes) run on a complete control, children first.
void TWinControl::BeforeDestruction() {
  if (FHandle) DestroyHandle();
  inherited::BeforeDestruction();
}

void TWinControl::Destroy() {
  Destroying();
  if (FParent) RemoveFocus(true);
  if (FHandle) DestroyWindowHandle();
  // The children die with the parent: each leaves the parent first, then is freed.
  while (GetControlCount() > 0) {
    TControl* C = GetControls(GetControlCount() - 1);
    Remove(C);
    C->Free();
  }
  FreeAndNil(FBrush);
  inherited::Destroy();
}

// [SECTION] Children -----------------------------------------------------------------------------

Integer TWinControl::GetControlCount() const {
  return static_cast<Integer>(FControls.size() + FWinControls.size());
}

TControl* TWinControl::GetControls(Integer AIndex) const {
  Integer N = static_cast<Integer>(FControls.size());
  if (AIndex < 0 || AIndex >= GetControlCount())
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return AIndex < N ? FControls[static_cast<size_t>(AIndex)]
                    : FWinControls[static_cast<size_t>(AIndex - N)];
}

void TWinControl::Insert(TControl* AControl) {
  if (auto* W = dynamic_cast<TWinControl*>(AControl)) {
    FWinControls.push_back(W);
    FTabList.push_back(W);
  } else {
    FControls.push_back(AControl);
  }
  AControl->FParent = this;
  if (AControl->LaidOutByParent()) ++FLaidOutChildren;
}

void TWinControl::Remove(TControl* AControl) {
  if (auto* W = dynamic_cast<TWinControl*>(AControl)) {
    FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), W),
                       FWinControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), W), FTabList.end());
  } else {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
  }
  AControl->FParent = nullptr;
  if (AControl->LaidOutByParent()) --FLaidOutChildren;
}

void TWinControl::InsertControl(TControl* AControl) {
  AControl->ValidateContainer(this);
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
  Insert(AControl);
  // A control being read takes these once it is complete (TControl::ReadState).
  if (!AControl->GetComponentState().Contains(csReading)) {
    AControl->Perform(CM_PARENTCOLORCHANGED);
    AControl->Perform(CM_PARENTFONTCHANGED);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED);
    AControl->Perform(CM_PARENTBIDIMODECHANGED);
    if (auto* W = dynamic_cast<TWinControl*>(AControl)) {
      AControl->Perform(CM_PARENTCTL3DCHANGED);
      W->UpdateControlState();
    } else if (FHandle) {
      AControl->Invalidate();
    }
    AlignControl(AControl);
  }
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  if (auto* W = dynamic_cast<TWinControl*>(AControl)) {
    // The focus leaves first; the window goes with the parent it belonged to.
    W->RemoveFocus(true);
    W->DestroyHandle();
  } else if (FHandle) {
    AControl->InvalidateControl(AControl->IsVisibleOrDesigned(), false);
  }
  Remove(AControl);
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  Realign();
}

TControl* TWinControl::ControlAtPos(const TPoint& APos, bool AllowDisabled, bool AllowWinControls,
                                    bool AllLevels) const {
  auto Hit = [&](TControl* C) {
    TPoint P = Point(APos.x - C->FLeft, APos.y - C->FTop);
    TRect R = C->GetClientRect();
    if (!PtInRect(&R, P)) return false;
    // In design state the controls the designer shows count, whatever Visible, Enabled and
    // the hit test say.
    if (C->IsDesigning()) return C->IsVisibleOrDesigned();
    return C->GetVisible() && (C->GetEnabled() || AllowDisabled) &&
           C->Perform(CM_HITTEST, 0, PointToLParam(P)) != 0;
  };
  TControl* Result = nullptr;
  if (AllowWinControls)
    for (size_t I = FWinControls.size(); I-- > 0;)
      if (Hit(FWinControls[I])) {
        Result = FWinControls[I];
        break;
      }
  if (!Result)
    for (size_t I = FControls.size(); I-- > 0;)
      if (Hit(FControls[I])) {
        Result = FControls[I];
        break;
      }
  if (AllLevels)
    if (auto* W = dynamic_cast<TWinControl*>(Result))
      if (TControl* Deeper = W->ControlAtPos(Point(APos.x - W->FLeft, APos.y - W->FTop),
                                             AllowDisabled, AllowWinControls, true))
        Result = Deeper;
  return Result;
}

bool TWinControl::ContainsControl(const TControl* AControl) const {
  while (AControl && AControl != this) AControl = AControl->GetParent();
  return AControl != nullptr;
}

std::optional<Integer> ScrollRequestPosition(WORD AScrollCode, const TScrollRequest& ARequest) {
  switch (AScrollCode) {
    case SB_LINEUP:
      return ARequest.Pos - ARequest.Line;
    case SB_LINEDOWN:
      return ARequest.Pos + ARequest.Line;
    case SB_PAGEUP:
      return ARequest.Pos - ARequest.Page;
    case SB_PAGEDOWN:
      return ARequest.Pos + ARequest.Page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      return ARequest.Track;
    case SB_TOP:
      return ARequest.Top;
    case SB_BOTTOM:
      return ARequest.Bottom;
    default:
      return std::nullopt;
  }
}

void TWinControl::Broadcast(TMessage& Message) {
  for (Integer I = 0; I < GetControlCount(); ++I) {
    GetControls(I)->GetWindowProc()(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT Msg) {
  TMessage M;
  M.Msg = Msg;
  Broadcast(M);
}

void TWinControl::ShowControl(TControl* AControl) {
  Perform(CM_SHOWCONTROL, 0, reinterpret_cast<LPARAM>(AControl));
}

// The reveal request goes up: every parent shows its child (a page control its page); a control in
// a foreign window asks the control owning that window.
void TWinControl::CMShowControl(TMessage&) {
  if (FParent)
    FParent->ShowControl(this);
  else if (FParentWindow)
    if (TWinControl* Owner = FindControl(FParentWindow)) Owner->ShowControl(this);
}

void TWinControl::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  for (Integer I = 0; I < GetControlCount(); ++I) {
    TControl* C = GetControls(I);
    if (C->GetOwner() == ARoot) AProc(C);
  }
}

// AOrder counts in Controls order (graphic children first).
void TWinControl::SetChildOrder(TComponent* AChild, Integer AOrder) {
  auto* C = dynamic_cast<TControl*>(AChild);
  if (!C || C->GetParent() != this) return;
  if (dynamic_cast<TWinControl*>(C))
    C->SetZOrderPosition(AOrder - static_cast<Integer>(FControls.size()));
  else
    C->SetZOrderPosition(AOrder);
}

// [SECTION] Parent and parent window -------------------------------------------------------------

void TWinControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  // A window that was top-level or lived in a foreign window is made again as a child window.
  if (AParent && !FParent && FHandle) DestroyHandle();
  if (AParent) FParentWindow = nullptr;
  inherited::SetParent(AParent);
}

void TWinControl::SetParentWindow(HWND AValue) {
  if (FParent || FParentWindow == AValue) return;
  if (FHandle && FParentWindow && AValue) {
    // From one foreign window to another: the window moves, it is not made again.
    FParentWindow = AValue;
    ::SetParent(FHandle, AValue);
  } else {
    DestroyHandle();
    FParentWindow = AValue;
  }
  UpdateControlState();
  if (FParentWindow && GetAlign() != alNone) RequestAlign();
}

// [SECTION] Window life --------------------------------------------------------------------------

void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams();
  Params.Caption = FText;
  Params.Style = WS_CLIPSIBLINGS | ((FParent || FParentWindow) ? WS_CHILD : WS_POPUP);
  if (FControlStyle.Contains(csAcceptsControls)) {
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  // In design state every control takes the mouse, so that the designer sees it.
  if (!IsDesigning() && !GetEnabled()) Params.Style |= WS_DISABLED;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  Params.WndParent = FParent ? FParent->GetHandle() : FParentWindow;
  // Double clicks always reach the window; controls without csDoubleClicks see them as presses.
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  Params.WindowClass.lpfnWndProc = &DefWindowProc;
  Params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  Params.WindowClass.hbrBackground = nullptr;
  Params.WindowClass.hInstance = GetModuleHandle(nullptr);
  Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  TCreateParams Params;
  CreateParams(Params);
  if ((Params.Style & WS_CHILD) && !Params.WndParent)
    throw EInvalidOperation(Format("Control '%s' has no parent window", {GetName()}));
  FDefWndProc = Params.WindowClass.lpfnWndProc ? Params.WindowClass.lpfnWndProc : &DefWindowProc;
  // One window class per class name, with the controls' window procedure and the control slot.
  WNDCLASS Existing;
  HINSTANCE Instance = Params.WindowClass.hInstance;
  bool Registered = GetClassInfo(Instance, Params.WinClassName.c_str(), &Existing) != FALSE;
  if (!Registered || Existing.lpfnWndProc != &ControlWndProc) {
    if (Registered) UnregisterClass(Params.WinClassName.c_str(), Instance);
    WNDCLASS C = Params.WindowClass;
    C.lpfnWndProc = &ControlWndProc;
    C.lpszClassName = Params.WinClassName.c_str();
    C.cbWndExtra += static_cast<int>(sizeof(LONG_PTR));
    if (!RegisterClass(&C)) RaiseLastOSError();
  }
  GCreationControl = this;
  try {
    CreateWindowHandle(Params);
  } catch (...) {
    GCreationControl = nullptr;
    throw;
  }
  GCreationControl = nullptr;
  if (!FHandle) RaiseLastOSError();
  if ((GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD) && GetWindowLongPtr(FHandle, GWLP_ID) == 0)
    SetWindowLongPtr(FHandle, GWLP_ID, reinterpret_cast<LONG_PTR>(FHandle));
  UpdateBounds();
  if (FAutoSize) AdjustSize();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  HWND H = CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(),
                          Params.Style, Params.X, Params.Y, Params.Width, Params.Height,
                          Params.WndParent, nullptr, Params.WindowClass.hInstance, Params.Param);
  // The first message already bound the window; a window that died while being made left
  // nothing behind (WM_NCDESTROY cleared the handle).
  if (H && IsWindow(H)) FHandle = H;
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  if (FParent)
    SetWindowPos(FHandle, FParent->PrecedingWindow(this), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The client area is known now: the anchored children measure against it.
  for (Integer I = 0; I < GetControlCount(); ++I) GetControls(I)->UpdateAnchorRules();
  if (!FParent && FParentWindow && GetAlign() != alNone) RequestAlign();
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  CreateHandle();
}

HWND TWinControl::GetHandle() {
  HandleNeeded();
  return FHandle;
}

HWND TWinControl::PrecedingWindow(TWinControl* AControl) const {
  auto It = std::find(FWinControls.begin(), FWinControls.end(), AControl);
  if (It != FWinControls.end())
    for (++It; It != FWinControls.end(); ++It)
      if ((*It)->FHandle) return (*It)->FHandle;
  return HWND_TOP;
}

// The children's windows go first, then the windows of parentless controls living in this
// window, then this window.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  std::vector<TWinControl*> Children = FWinControls;
  for (TWinControl* C : Children)
    if (std::find(FWinControls.begin(), FWinControls.end(), C) != FWinControls.end())
      C->DestroyHandle();
  DestroyForeignHandles();
  if (FHandle) DestroyWnd();
}

void TWinControl::DestroyForeignHandles() {
  std::vector<HWND> Windows;
  for (HWND H = GetWindow(FHandle, GW_CHILD); H; H = GetWindow(H, GW_HWNDNEXT))
    Windows.push_back(H);
  for (HWND H : Windows) {
    TWinControl* C = FindControl(H);
    if (C && !C->FParent && C->FParentWindow == FHandle) C->DestroyHandle();
  }
}

// The text and the bounds stay in the control; borrowed contexts go back before the window.
void TWinControl::DestroyWnd() {
  FreeDeviceContexts(FHandle);
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  FControlState.Include(csDestroyingHandle);
  BOOL Done = DestroyWindow(FHandle);
  FControlState.Exclude(csDestroyingHandle);
  FHandle = nullptr;
  FShowing = false;
  FTrackingMouse = false;
  if (!Done) RaiseLastOSError();
}

void TWinControl::RecreateWnd() {
  if (FHandle) Perform(CM_RECREATEWND);
}

namespace {
void SetRecreating(TWinControl* AControl, bool AValue) {
  TControlState S = AControl->GetControlState();
  AValue ? S.Include(csRecreating) : S.Exclude(csRecreating);
  AControl->SetControlState(S);
  for (Integer I = 0; I < AControl->GetWinControlCount(); ++I)
    SetRecreating(AControl->GetWinControls(I), AValue);
}
}  // namespace

void TWinControl::CMRecreateWnd(TMessage&) {
  bool WasFocused = Focused();
  SetRecreating(this, true);
  try {
    DestroyHandle();
    UpdateControlState();
  } catch (...) {
    SetRecreating(this, false);
    throw;
  }
  SetRecreating(this, false);
  if (WasFocused && FHandle) ::SetFocus(FHandle);
}

void TWinControl::WMNCDestroy(TMessage& Message) {
  DefaultHandler(Message);
  if (FHandle) BindWindow(FHandle, nullptr);
  FHandle = nullptr;
  FShowing = false;
  FTrackingMouse = false;
}

// [SECTION] Showing ------------------------------------------------------------------------------

// A control is shown when it and every parent are visible (in design state: shown by the
// designer), the chain ending at a form or at a control in a foreign window. Shown controls get
// their windows; the windows of hidden ones are hidden.
void TWinControl::UpdateShowingAs(bool AParentShowing) {
  // A window of its own on the desktop shows while it is Visible, in design state too (Show and
  // Hide of a designed form); inside a parent, design state shows what the designer shows.
  bool Wanted = FParent || FParentWindow ? IsVisibleOrDesigned()
                                         : FVisible && !FControlState.Contains(csDesignerHide);
  bool Show = AParentShowing && Wanted && !FControlState.Contains(csReadingState);
  if (Show) {
    if (!FHandle) CreateHandle();
    std::vector<TWinControl*> Children = FWinControls;
    for (TWinControl* C : Children)
      if (C->FParent == this) C->UpdateShowingAs(true);
  }
  if (FHandle && FShowing != Show) {
    FShowing = Show;
    try {
      Perform(CM_SHOWINGCHANGED);
    } catch (...) {
      FShowing = !Show;
      throw;
    }
  }
  if (!Show) {
    std::vector<TWinControl*> Children = FWinControls;
    for (TWinControl* C : Children)
      if (C->FParent == this && C->FShowing) C->UpdateShowingAs(false);
  }
}

void TWinControl::UpdateShowing() { UpdateShowingAs(FParent ? FParent->FShowing : true); }

void TWinControl::UpdateControlState() {
  TWinControl* Root = this;
  while (Root->FParent) {
    Root = Root->FParent;
    if (!Root->FShowing) return;
  }
  if (Is<TCustomForm>(Root) || Root->FParentWindow) UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                   (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage&) {
  if (!FVisible && FParent) RemoveFocus(false);
  // At design time Visible does not decide what shows, but on the desktop it does.
  if (!IsDesigning() || !FParent || FControlStyle.Contains(csNoDesignVisible)) UpdateControlState();
}

void TWinControl::Loaded() {
  inherited::Loaded();
  if (FHandle) UpdateBounds();
  Realign();
}

void TWinControl::ReadState(TReader* AReader) {
  DisableAlign();
  try {
    inherited::ReadState(AReader);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
  FixupTabList();
  if (FParent) Perform(CM_PARENTCTL3DCHANGED);
  UpdateControlState();
}

// [SECTION] Message path -------------------------------------------------------------------------

namespace {
bool IsMouseButtonOrMove(UINT AMsg) {
  return (AMsg >= WM_MOUSEMOVE && AMsg <= WM_MBUTTONDBLCLK) ||
         (AMsg >= WM_XBUTTONDOWN && AMsg <= WM_XBUTTONDBLCLK);
}
}  // namespace

// The windowed control's part of the path, before TControl::WndProc (designer hook, dispatch):
// mouse enter and leave bookkeeping, and the hand-over of mouse messages to graphic children.
void TWinControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_MOUSEMOVE) TrackMouse(TWMMouse(Message));
  if (Message.Msg == WM_MOUSELEAVE) {
    FTrackingMouse = false;
    SetMouseGraphic(nullptr);
    if (FMouseInClient) Perform(CM_MOUSELEAVE);
  }
  if (IsMouseButtonOrMove(Message.Msg)) {
    TWMMouse V(Message);
    if (IsControlMouseMsg(V)) {
      // What the graphic child left unanswered the window's class procedure still sees (a right
      // release becomes WM_CONTEXTMENU).
      if (Message.Result == 0 && FHandle)
        DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
      return;
    }
  }
  inherited::WndProc(Message);
}

// The mouse came, moved or left: CM_MOUSEENTER / CM_MOUSELEAVE for this control and for the
// graphic child under the mouse; the window system reports the leaving (TrackMouseEvent).
void TWinControl::TrackMouse(const TWMMouse& Message) {
  if (!FHandle) return;
  TRect R = GetClientRect();
  TPoint P = Message.Point();
  bool Inside = PtInRect(&R, P) != FALSE;
  if (Inside && !FTrackingMouse) {
    TRACKMOUSEEVENT T;
    T.dwFlags = TME_LEAVE;
    T.hwndTrack = FHandle;
    TrackMouseEvent(&T);
    FTrackingMouse = true;
  }
  if (Inside != FMouseInClient) Perform(Inside ? CM_MOUSEENTER : CM_MOUSELEAVE);
  TControl* Child = Inside ? ControlAtPos(P, false) : nullptr;
  SetMouseGraphic(Child);
}

bool TWinControl::IsControlMouseMsg(TWMMouse& Message) {
  TControl* Target = nullptr;
  if (FHandle && GetCapture() == FHandle) {
    // The capture control among the graphic children keeps the mouse wherever it is.
    TControl* G = fw_detail::CaptureGraphic();
    if (G && G->GetParent() == this) Target = G;
  } else {
    Target = ControlAtPos(Message.Point(), false);
  }
  if (!Target) return false;
  TPoint P = Point(Message.XPos() - Target->FLeft, Message.YPos() - Target->FTop);
  Message.SetResult(Target->Perform(Message.Msg(), Message.Keys(), PointToLParam(P)));
  return true;
}

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: {
      TWMPaint V(Message);
      return WMPaint(V);
    }
    case WM_ERASEBKGND: {
      TWMEraseBkgnd V(Message);
      return WMEraseBkgnd(V);
    }
    case WM_NCCALCSIZE: {
      DefaultHandler(Message);
      // The border width is part of the frame.
      if (FBorderWidth > 0) {
        TWMNCCalcSize V(Message);
        RECT* R = V.CalcValidRects() ? &V.CalcSizeParams()->rgrc[0] : V.Rect();
        InflateRect(R, -FBorderWidth, -FBorderWidth);
      }
      return;
    }
    case WM_WINDOWPOSCHANGING: {
      TWMWindowPosChanging V(Message);
      return WMWindowPosChanging(V);
    }
    case WM_WINDOWPOSCHANGED: {
      TWMWindowPosChanged V(Message);
      return WMWindowPosChanged(V);
    }
    case WM_SIZE: {
      TWMSize V(Message);
      return WMSize(V);
    }
    case WM_MOVE: {
      TWMMove V(Message);
      return WMMove(V);
    }
    case WM_SETFOCUS: {
      TWMSetFocus V(Message);
      return WMSetFocus(V);
    }
    case WM_KILLFOCUS: {
      TWMKillFocus V(Message);
      return WMKillFocus(V);
    }
    case WM_KEYDOWN: {
      TWMKey V(Message);
      return WMKeyDown(V);
    }
    case WM_SYSKEYDOWN: {
      TWMKey V(Message);
      return WMSysKeyDown(V);
    }
    case WM_KEYUP: {
      TWMKey V(Message);
      return WMKeyUp(V);
    }
    case WM_SYSKEYUP: {
      TWMKey V(Message);
      return WMSysKeyUp(V);
    }
    case WM_CHAR: {
      TWMKey V(Message);
      return WMChar(V);
    }
    case WM_SETCURSOR: {
      TWMSetCursor V(Message);
      return WMSetCursor(V);
    }
    case WM_MOUSELEAVE:
      return WMMouseLeave(Message);
    case WM_NCDESTROY:
      return WMNCDestroy(Message);
    case WM_CAPTURECHANGED:
      return WMCaptureChanged(Message);
    case CN_KEYDOWN: {
      TWMKey V(Message);
      return CNKeyDown(V);
    }
    case CN_KEYUP: {
      TWMKey V(Message);
      return CNKeyUp(V);
    }
    case CN_CHAR: {
      TWMKey V(Message);
      return CNChar(V);
    }
    case CN_SYSKEYDOWN: {
      TWMKey V(Message);
      return CNSysKeyDown(V);
    }
    case CN_SYSCHAR: {
      TWMKey V(Message);
      return CNSysChar(V);
    }
    case CM_DIALOGKEY: {
      TCMDialogKey V(Message);
      return CMDialogKey(V);
    }
    case CM_DIALOGCHAR: {
      TCMDialogChar V(Message);
      return CMDialogChar(V);
    }
    case CM_CHILDKEY:
      // A key of a child reaches every parent; a nonzero answer takes the key.
      if (FParent) Message.Result = FParent->Perform(CM_CHILDKEY, Message.WParam, Message.LParam);
      return;
    case CM_ENTER:
      return CMEnter(Message);
    case CM_EXIT:
      return CMExit(Message);
    case CM_SHOWINGCHANGED:
      return CMShowingChanged(Message);
    case CM_RECREATEWND:
      return CMRecreateWnd(Message);
    case CM_INVALIDATE:
      return CMInvalidate(Message);
    case CM_CTL3DCHANGED:
      return CMCtl3DChanged(Message);
    case CM_PARENTCTL3DCHANGED:
      return CMParentCtl3DChanged(Message);
    case CM_SHOWCONTROL:
      return CMShowControl(Message);
    case CM_TABSTOPCHANGED:
      return CMTabStopChanged(Message);
    case CM_FOCUSCHANGED: {
      TCMFocusChanged V(Message);
      return CMFocusChanged(V);
    }
    case CM_BORDERCHANGED:
      Realign();
      Invalidate();
      return;
    default:
      return inherited::Dispatch(Message);
  }
}

// Messages nobody handled go to the window's class procedure (DefWindowProc for the controls'
// own classes); without a window, TControl keeps the text.
void TWinControl::DefaultHandler(TMessage& Message) {
  if (Message.Msg == WM_SETTEXT) {
    const char* Text = reinterpret_cast<const char*>(Message.LParam);
    FText = Text ? Text : "";
  }
  if (!FHandle) {
    inherited::DefaultHandler(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_CONTEXTMENU:
      // A control without its own menu lets its parent control offer one.
      if (FParent) {
        Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
        return;
      }
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // The child control answers its own colours.
      Message.Result = SendMessage(reinterpret_cast<HWND>(Message.LParam), CN_BASE + Message.Msg,
                                   Message.WParam, Message.LParam);
      return;
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC: {
      HDC DC = reinterpret_cast<HDC>(Message.WParam);
      SetTextColor(DC, ColorToRGB(FFont->GetColor()));
      SetBkColor(DC, ColorToRGB(FBrush->GetColor()));
      Message.Result = reinterpret_cast<LRESULT>(FBrush->GetHandle());
      return;
    }
    default:
      break;
  }
  Message.Result =
      CallWindowProc(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::WMMouseLeave(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMCaptureChanged(TMessage& Message) {
  if (reinterpret_cast<HWND>(Message.LParam) != FHandle) fw_detail::CaptureLost(this);
  DefaultHandler(Message);
}

// A graphic child under the mouse names the cursor, else this control; in design state the
// arrow, unless the control under the mouse is designed interactively.
void TWinControl::WMSetCursor(TWMSetCursor& Message) {
  if (Message.CursorWnd() == FHandle && Message.HitTest() == HTCLIENT) {
    TCursor C = Screen->GetCursor();
    if (C == crDefault) {
      TPoint P;
      GetCursorPos(&P);
      TControl* Child = ControlAtPos(ScreenToClient(P), false);
      if (Child &&
          (!Child->IsDesigning() || Child->GetControlStyle().Contains(csDesignInteractive)))
        C = Child->GetCursor();
      if (C == crDefault) C = IsDesigning() ? crArrow : FCursor;
    }
    if (C != crDefault) {
      ::SetCursor(Screen->GetCursors(C));
      Message.SetResult(1);
      return;
    }
  }
  DefaultHandler(Message.Message);
}

void TWinControl::CMCursorChanged(TMessage&) {
  if (!FHandle) return;
  TPoint P;
  GetCursorPos(&P);
  if (FindDragTarget(P, false) == this)
    Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(FHandle), HTCLIENT);
}

void TWinControl::WMContextMenu(TWMContextMenu& Message) {
  if (Message.GetResult() != 0) return;
  // A graphic child under the point has the first say.
  TPoint Pt = Message.Point();
  if (!(Pt.x == -1 && Pt.y == -1) && FHandle) {
    if (TControl* C = ControlAtPos(ScreenToClient(Pt), false)) {
      Message.SetResult(C->Perform(WM_CONTEXTMENU, Message.Message.WParam, Message.Message.LParam));
      if (Message.GetResult() != 0) return;
    }
  }
  inherited::WMContextMenu(Message);
}
