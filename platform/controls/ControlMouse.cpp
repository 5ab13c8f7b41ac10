// The mouse of controls: the capture control, the control under the mouse (enter and leave),
// button and move handlers with clicks and double clicks, the wheel, the context popup, and the
// shift states of mouse and key messages.
//
// [SECTION] Capture and the control under the mouse
// [SECTION] Button and move handlers
// [SECTION] Enter and leave
// [SECTION] Wheel
// [SECTION] Context popup
// [SECTION] Shift states
#include "controls/Controls.h"
#include "controls/Forms.h"

// [SECTION] Capture and the control under the mouse ---------------------------------------------

namespace {
// A graphic control holding the capture: its parent's window has the window system's capture.
TControl* GCaptureControl = nullptr;
// The graphic control under the mouse, which had CM_MOUSEENTER and waits for CM_MOUSELEAVE.
TControl* GMouseGraphic = nullptr;
}  // namespace

TControl* GetCaptureControl() {
  TControl* Result = FindControl(GetCapture());
  if (Result && GCaptureControl && GCaptureControl->GetParent() == Result) Result = GCaptureControl;
  return Result;
}

void SetCaptureControl(TControl* AControl) {
  ReleaseCapture();
  GCaptureControl = nullptr;
  if (!AControl) return;
  auto* W = dynamic_cast<TWinControl*>(AControl);
  if (!W) {
    // A graphic control captures through its parent's window.
    if (!AControl->GetParent()) return;
    GCaptureControl = AControl;
    W = AControl->GetParent();
  }
  SetCapture(W->GetHandle());
}

bool TControl::GetMouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool AValue) {
  if (GetMouseCapture() == AValue) return;
  SetCaptureControl(AValue ? this : nullptr);
}

namespace fw_detail {

// A control that goes lets go of everything that points at it from here.
void ControlGone(TControl* AControl) {
  if (GCaptureControl == AControl) {
    GCaptureControl = nullptr;
    TWinControl* P = AControl->GetParent();
    if (P && P->HandleAllocated() && GetCapture() == P->GetHandle()) ReleaseCapture();
  }
  if (GMouseGraphic == AControl) GMouseGraphic = nullptr;
  DragControlGone(AControl);
}

// The parent window lost the capture: a graphic capture control loses it with it.
void CaptureLost(TWinControl* AParent) {
  if (GCaptureControl && GCaptureControl->GetParent() == AParent) GCaptureControl = nullptr;
}

TControl* CaptureGraphic() { return GCaptureControl; }

}  // namespace fw_detail

// The graphic child under the mouse changed: the old one hears CM_MOUSELEAVE, the new one
// CM_MOUSEENTER.
void TWinControl::SetMouseGraphic(TControl* AControl) {
  if (GMouseGraphic == AControl) return;
  TControl* Old = GMouseGraphic;
  // A window only lets go of its own graphic children.
  if (!AControl && Old->GetParent() != this) return;
  GMouseGraphic = AControl;
  if (Old) Old->Perform(CM_MOUSELEAVE);
  if (AControl && GMouseGraphic == AControl) AControl->Perform(CM_MOUSEENTER);
}

// [SECTION] Button and move handlers -------------------------------------------------------------

void TControl::DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseDown(Button, KeysToShiftState(static_cast<Word>(Message.Keys())) + Shift, Message.XPos(),
            Message.YPos());
}

void TControl::DoMouseUp(TWMMouse& Message, TMouseButton Button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseUp(Button, KeysToShiftState(static_cast<Word>(Message.Keys())), Message.XPos(),
          Message.YPos());
}

// A left press: csCaptureMouse controls hold the mouse until the release; csClickEvents controls
// remember the press so that a release over them is a click.
void TControl::WMLButtonDown(TWMMouse& Message) {
  DefaultHandler(Message.Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TWMMouse& Message) {
  DefaultHandler(Message.Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (FControlStyle.Contains(csClickEvents)) DblClick();
  DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TWMMouse& Message) {
  DefaultHandler(Message.Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    TRect R = GetClientRect();
    if (PtInRect(&R, Message.Point())) Click();
  }
  DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TWMMouse& Message) {
  DefaultHandler(Message.Message);
  DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonDblClk(TWMMouse& Message) {
  DefaultHandler(Message.Message);
  DoMouseDown(Message, mbRight, {ssDouble});
}

// The window's class procedure turns the release into WM_CONTEXTMENU first.
void TControl::WMRButtonUp(TWMMouse& Message) {
  DefaultHandler(Message.Message);
  DoMouseUp(Message, mbRight);
}

void TControl::WMMButtonDown(TWMMouse& Message) {
  DefaultHandler(Message.Message);
  DoMouseDown(Message, mbMiddle, {});
}

void TControl::WMMButtonDblClk(TWMMouse& Message) {
  DefaultHandler(Message.Message);
  DoMouseDown(Message, mbMiddle, {ssDouble});
}

void TControl::WMMButtonUp(TWMMouse& Message) {
  DefaultHandler(Message.Message);
  DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TWMMouse& Message) {
  DefaultHandler(Message.Message);
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseMove(KeysToShiftState(static_cast<Word>(Message.Keys())), Message.XPos(), Message.YPos());
}

// Losing the mouse in the middle of a press ends the press without a click.
void TControl::WMCancelMode(TWMCancelMode& Message) {
  // The class procedure lets go of a window's capture; the press still ends here.
  bool HadCapture = GetMouseCapture();
  DefaultHandler(Message.Message);
  if (HadCapture) {
    SetMouseCapture(false);
    if (FControlState.Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, MAKELPARAM(0xFFFF, 0xFFFF));
  } else {
    FControlState.Exclude(csLButtonDown);
  }
  FControlState.Exclude(csClicked);
}

void TControl::DblClick() {
  if (FExtra) FExtra->OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FExtra) FExtra->OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (FExtra) FExtra->OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FExtra) FExtra->OnMouseUp(this, Button, Shift, X, Y);
}

// [SECTION] Enter and leave ----------------------------------------------------------------------

// LParam 0: the mouse came to this control itself; otherwise LParam is a child that the mouse came
// to, and the notice only travels up.
void TControl::CMMouseEnter(TMessage& Message) {
  if (Message.LParam == 0) {
    FMouseInClient = true;
    MouseEnter();
  }
  if (FParent)
    FParent->Perform(CM_MOUSEENTER, 0,
                     Message.LParam ? Message.LParam : reinterpret_cast<LPARAM>(this));
}

void TControl::CMMouseLeave(TMessage& Message) {
  if (Message.LParam == 0) {
    FMouseInClient = false;
    MouseLeave();
  }
  if (FParent)
    FParent->Perform(CM_MOUSELEAVE, 0,
                     Message.LParam ? Message.LParam : reinterpret_cast<LPARAM>(this));
}

void TControl::MouseEnter() {
  if (FExtra) FExtra->OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (FExtra) FExtra->OnMouseLeave(this);
}

// [SECTION] Wheel --------------------------------------------------------------------------------

void TControl::WMMouseWheel(TWMMouseWheel& Message) {
  WPARAM Original = Message.Message.WParam;
  // CM_MOUSEWHEEL carries the shift state instead of the key flags.
  TShiftState Shift = KeysToShiftState(Message.Keys());
  Message.Message.WParam =
      MAKEWPARAM(static_cast<WORD>(Shift.Bits()), static_cast<WORD>(Message.WheelDelta()));
  MouseWheelHandler(Message.Message);
  Message.Message.WParam = Original;
  // CM_MOUSEWHEEL already went up the parent controls; only a control without one lets the
  // window's class procedure pass the wheel to the parent window.
  if (Message.Message.Result == 0 && !FParent) DefaultHandler(Message.Message);
}

void TControl::MouseWheelHandler(TMessage& Message) {
  TCustomForm* Form = GetParentForm(this);
  if (Form && static_cast<TControl*>(Form) != this)
    static_cast<TControl*>(Form)->MouseWheelHandler(Message);
  else
    Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

// The control under the wheel tries first; its parents try in turn while nobody takes it.
void TControl::CMMouseWheel(TCMMouseWheel& Message) {
  Message.SetResult(0);
  if (DoMouseWheel(Message.ShiftState(), Message.WheelDelta(), Message.Pos()))
    Message.SetResult(1);
  else if (FParent)
    Message.SetResult(
        FParent->Perform(CM_MOUSEWHEEL, Message.Message.WParam, Message.Message.LParam));
}

bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  bool Result = false;
  if (FExtra) FExtra->OnMouseWheel(this, Shift, WheelDelta, MousePos, Result);
  if (Result) return true;
  // Whole notches become OnMouseWheelDown / OnMouseWheelUp; the rest waits for more turning.
  Integer& Acc = Extra().WheelAccumulator;
  Acc += WheelDelta;
  while (Acc >= WHEEL_DELTA || Acc <= -WHEEL_DELTA) {
    if (Acc < 0) {
      Acc += WHEEL_DELTA;
      Result = DoMouseWheelDown(Shift, MousePos);
    } else {
      Acc -= WHEEL_DELTA;
      Result = DoMouseWheelUp(Shift, MousePos);
    }
  }
  return Result;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool Result = false;
  if (FExtra) FExtra->OnMouseWheelDown(this, Shift, MousePos, Result);
  return Result;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool Result = false;
  if (FExtra) FExtra->OnMouseWheelUp(this, Shift, MousePos, Result);
  return Result;
}

// [SECTION] Context popup ------------------------------------------------------------------------

// WM_CONTEXTMENU: OnContextPopup with the point in client coordinates ((-1, -1) from the
// keyboard), then the popup menu (through the menus unit's hook). A point outside the client
// area (the frame) is left to the window's class procedure.
void TControl::WMContextMenu(TWMContextMenu& Message) {
  if (Message.GetResult() != 0 || IsDesigning()) return;
  TPoint Pt = Message.Point();
  bool FromKeyboard = Pt.x == -1 && Pt.y == -1;
  TPoint Local = Pt;
  if (!FromKeyboard) {
    Local = ScreenToClient(Pt);
    TRect R = GetClientRect();
    if (!PtInRect(&R, Local)) {
      DefaultHandler(Message.Message);
      return;
    }
  }
  bool Handled = false;
  DoContextPopup(Local, Handled);
  Message.SetResult(Handled ? 1 : 0);
  if (Handled) return;
  TPopupMenu* Menu = GetPopupMenu();
  if (Menu && PopupMenuHooks.Popup) {
    if (FromKeyboard) Pt = ClientToScreen(Point(0, 0));
    if (PopupMenuHooks.Popup(Menu, this, Pt)) Message.SetResult(1);
  }
  if (Message.GetResult() == 0) DefaultHandler(Message.Message);
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (FExtra) FExtra->OnContextPopup(this, MousePos, Handled);
}

// [SECTION] Shift states -------------------------------------------------------------------------

TShiftState KeysToShiftState(Word AKeys) {
  TShiftState S;
  if (AKeys & MK_SHIFT) S.Include(ssShift);
  if (AKeys & MK_CONTROL) S.Include(ssCtrl);
  if (AKeys & MK_LBUTTON) S.Include(ssLeft);
  if (AKeys & MK_RBUTTON) S.Include(ssRight);
  if (AKeys & MK_MBUTTON) S.Include(ssMiddle);
  // Mouse messages carry no Alt flag: the keyboard state has it.
  if (GetKeyState(VK_MENU) < 0) S.Include(ssAlt);
  return S;
}

// Shift and Ctrl from the keyboard state, Alt from the key data (bit 29).
TShiftState KeyDataToShiftState(LONG AKeyData) {
  TShiftState S;
  if (GetKeyState(VK_SHIFT) < 0) S.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) S.Include(ssCtrl);
  if (AKeyData & (1 << 29)) S.Include(ssAlt);
  return S;
}

TShiftState KeyboardStateToShiftState(const BYTE* AKeyboardState) {
  TShiftState S;
  if (AKeyboardState[VK_SHIFT] & 0x80) S.Include(ssShift);
  if (AKeyboardState[VK_CONTROL] & 0x80) S.Include(ssCtrl);
  if (AKeyboardState[VK_MENU] & 0x80) S.Include(ssAlt);
  if (AKeyboardState[VK_LBUTTON] & 0x80) S.Include(ssLeft);
  if (AKeyboardState[VK_RBUTTON] & 0x80) S.Include(ssRight);
  if (AKeyboardState[VK_MBUTTON] & 0x80) S.Include(ssMiddle);
  return S;
}

TShiftState KeyboardStateToShiftState() {
  BYTE State[256] = {};
  GetKeyboardState(State);
  return KeyboardStateToShiftState(State);
}
