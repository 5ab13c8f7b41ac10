// Drag and drop of controls: the drag objects and the drag driver. A drag runs on the mouse
// capture of a hidden window of its own, without a nested loop: mouse moves find the target
// (CM_DRAG dmFindTarget) and ask it (dmDragEnter, dmDragMove, dmDragLeave), the release drops
// (dmDragDrop), Escape, a right press or a lost capture cancel. Every CM_DRAG is performed on
// the control it concerns, so a designer hook sees it.
//
// [SECTION] Drag objects
// [SECTION] The drag driver
// [SECTION] TControl's drag operations
#include "controls/Controls.h"
#include "controls/Forms.h"
#include "controls/Screen.h"

#include <cstdlib>

// [SECTION] Drag objects -------------------------------------------------------------------------

TCursor TDragObject::GetDragCursor(bool Accepted, Integer, Integer) {
  return Accepted ? crDrag : crNoDrop;
}

void TDragObject::Finished(TObject*, Integer, Integer, bool) {}

String TDragObject::GetName() { return ClassName(); }

void TBaseDragControlObject::Finished(TObject* Target, Integer X, Integer Y, bool Accepted) {
  if (!Accepted) Target = nullptr;
  if (FControl) FControl->DoEndDrag(Target, X, Y);
}

TCursor TDragControlObject::GetDragCursor(bool Accepted, Integer, Integer) {
  return Accepted && FControl ? FControl->GetDragCursor() : crNoDrop;
}

// [SECTION] The drag driver ----------------------------------------------------------------------

// The one drag that can run at a time.
class TDragDriver {
 public:
  static TDragDriver& Get() {
    static TDragDriver Driver;
    return Driver;
  }

  TDragObject* Object = nullptr;
  TControl* Control = nullptr;

  void Begin(TControl* AControl, bool AImmediate, Integer AThreshold) {
    TDragObject* Obj = nullptr;
    AControl->DoStartDrag(Obj);
    if (!Obj) Obj = TDragControlObjectEx::Create(AControl);
    Object = Obj;
    Control = AControl;
    Threshold = AThreshold;
    GetCursorPos(&StartPos);
    Obj->FDragPos = StartPos;
    Obj->FDragTarget = nullptr;
    Obj->FCancelling = false;
    Obj->FDropped = false;
    SavedCursor = GetCursor();
    TakeCapture();
    Active = AImmediate;
    Reported = false;
    if (AImmediate) MoveTo(StartPos);
  }

  // The mouse moved: past the threshold the drag is under way; the target under the mouse is
  // told when the mouse comes, moves and goes, and its answer picks the cursor.
  void MoveTo(TPoint APos) {
    if (!Object) return;
    if (!Active) {
      if (std::abs(APos.x - StartPos.x) < Threshold && std::abs(APos.y - StartPos.y) < Threshold)
        return;
      Active = true;
    }
    TControl* Target = FindTarget(APos);
    // A move to where the drag already is tells nobody anything new.
    if (Reported && Target == Object->FDragTarget && APos == Object->FDragPos) return;
    Reported = true;
    if (Target != Object->FDragTarget) {
      DragOver(dmDragLeave);
      if (!Object) return;
      Object->FDragTarget = Target;
      Object->FDragPos = APos;
      DragOver(dmDragEnter);
      if (!Object) return;
    }
    Object->FDragPos = APos;
    if (Object->FDragTarget) Object->FDragTargetPos = Object->FDragTarget->ScreenToClient(APos);
    bool Accepted = DragOver(dmDragMove);
    if (!Object) return;
    ::SetCursor(Screen->GetCursors(Object->GetDragCursor(Accepted, APos.x, APos.y)));
  }

  // Ends the drag: a drop the target accepts on leaving (dmDragLeave answered nonzero) is
  // dropped there; otherwise the drag is cancelled. The object hears Finished either way.
  void Done(bool ADrop) {
    if (!Object || Ending) return;
    Ending = true;
    TDragObject* Obj = Object;
    TControl* Source = Control;
    bool Accepted = false;
    if (Obj->FDragTarget) {
      bool LeaveAccepted = DragOver(dmDragLeave);
      Accepted = ADrop && Active && LeaveAccepted;
    }
    Object = nullptr;
    Control = nullptr;
    ReleaseOwnCapture();
    ::SetCursor(SavedCursor);
    TControl* Target = Obj->FDragTarget;
    // The drop point in the target's client coordinates; (0, 0) when nothing took the drop.
    TPoint TargetPos;
    if (Target && Accepted) TargetPos = Target->ScreenToClient(Obj->FDragPos);
    Obj->FDropped = Accepted;
    Obj->FCancelling = !ADrop;
    try {
      if (Accepted) {
        Send(Target, Obj, dmDragDrop);
      } else if (!ADrop && Source) {
        // A cancelled drag is told to the control it came from.
        Send(Source, Obj, dmDragCancel);
      }
      Obj->Finished(Accepted ? Target : nullptr, TargetPos.x, TargetPos.y, Accepted);
    } catch (...) {
      Finish(Obj);
      throw;
    }
    Finish(Obj);
  }

  // A control that goes stops being the target; the dragged control going cancels the drag.
  void ControlGone(TControl* AControl) {
    if (!Object) return;
    if (Object->FDragTarget == AControl) Object->FDragTarget = nullptr;
    if (auto* B = dynamic_cast<TBaseDragControlObject*>(Object); B && B->GetControl() == AControl)
      B->SetControl(nullptr);
    if (Control == AControl) {
      Control = nullptr;
      Done(false);
    }
  }

 private:
  TPoint StartPos;
  Integer Threshold = DefaultDragThreshold;
  bool Active = false;
  bool Reported = false;
  bool Ending = false;
  HCURSOR SavedCursor = nullptr;
  HWND CaptureWnd = nullptr;

  void Finish(TDragObject* AObj) {
    Ending = false;
    Active = false;
    // The "Ex" drag objects belong to the drag.
    if (Is<TDragObjectEx>(AObj) || Is<TDragControlObjectEx>(AObj)) AObj->Free();
  }

  static LRESULT CaptureProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    TDragDriver& D = Get();
    switch (AMsg) {
      case WM_MOUSEMOVE: {
        TPoint P;
        GetCursorPos(&P);
        D.MoveTo(P);
        return 0;
      }
      case WM_LBUTTONUP:
        D.Done(true);
        return 0;
      case WM_RBUTTONDOWN:
        D.Done(false);
        return 0;
      case WM_CAPTURECHANGED:
        // Losing the capture to anyone else ends the drag.
        if (reinterpret_cast<HWND>(ALParam) != AWnd) D.Done(false);
        return 0;
      default:
        return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
    }
  }

  void TakeCapture() {
    static const char* const ClassName = "TDragCaptureWindow";
    WNDCLASS Existing;
    HINSTANCE Instance = GetModuleHandle(nullptr);
    if (!GetClassInfo(Instance, ClassName, &Existing)) {
      WNDCLASS C;
      C.lpfnWndProc = &CaptureProc;
      C.hInstance = Instance;
      C.lpszClassName = ClassName;
      RegisterClass(&C);
    }
    CaptureWnd =
        CreateWindowEx(0, ClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, Instance, nullptr);
    SetCapture(CaptureWnd);
  }

  void ReleaseOwnCapture() {
    HWND W = CaptureWnd;
    CaptureWnd = nullptr;
    if (!W) return;
    if (GetCapture() == W) ReleaseCapture();
    DestroyWindow(W);
  }

  LRESULT Send(TControl* ATarget, TDragObject* AObj, TDragMessage AMsg) {
    TDragRec R;
    R.Pos = AObj->FDragPos;
    R.Source = AObj;
    R.Target = ATarget;
    return ATarget->Perform(CM_DRAG, static_cast<WPARAM>(AMsg), reinterpret_cast<LPARAM>(&R));
  }

  bool DragOver(TDragMessage AMsg) {
    if (!Object || !Object->FDragTarget) return false;
    return Send(Object->FDragTarget, Object, AMsg) != 0;
  }

  // The control under the point that takes drops: the window's control answers dmFindTarget.
  TControl* FindTarget(TPoint APos) {
    TWinControl* W = FindVCLWindow(APos);
    if (!W) return nullptr;
    TDragRec R;
    R.Pos = APos;
    R.Source = Object;
    LRESULT Result =
        W->Perform(CM_DRAG, static_cast<WPARAM>(dmFindTarget), reinterpret_cast<LPARAM>(&R));
    return reinterpret_cast<TControl*>(Result);
  }
};

namespace fw_detail {
void DragControlGone(TControl* AControl) { TDragDriver::Get().ControlGone(AControl); }
bool DragKeyMessage(const MSG& AMsg) {
  TDragDriver& D = TDragDriver::Get();
  if (!D.Object) return false;
  if ((AMsg.message == WM_KEYDOWN || AMsg.message == WM_SYSKEYDOWN) && AMsg.wParam == VK_ESCAPE)
    D.Done(false);
  return true;
}
}  // namespace fw_detail

TDragObject* GetDragObject() { return TDragDriver::Get().Object; }
TControl* GetDragControl() { return TDragDriver::Get().Control; }

void CancelDrag() { TDragDriver::Get().Done(false); }

void TDragObject::CancelDrag() {
  if (TDragDriver::Get().Object == this) TDragDriver::Get().Done(false);
}

// [SECTION] TControl's drag operations -----------------------------------------------------------

void TControl::SetDragMode(TDragMode AValue) { FDragMode = AValue; }

void TControl::BeginDrag(bool Immediate, Integer Threshold) {
  if (Is<TCustomForm>(this)) throw EInvalidOperation("Cannot drag a form");
  TDragDriver& D = TDragDriver::Get();
  if (D.Object) return;
  // The press that started the drag ends here: no click, and the capture goes to the drag.
  if (FControlState.Contains(csLButtonDown)) {
    FControlState.Exclude(csClicked);
    TPoint P;
    GetCursorPos(&P);
    Perform(WM_LBUTTONUP, 0, PointToLParam(ScreenToClient(P)));
  }
  if (Threshold < 0) Threshold = DefaultDragThreshold;
  D.Begin(this, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop) {
  if (Dragging()) TDragDriver::Get().Done(Drop);
}

bool TControl::Dragging() const { return TDragDriver::Get().Control == this; }

void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  Accept = false;
  if (FExtra && FExtra->OnDragOver.Assigned()) {
    Accept = true;
    FExtra->OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TControl::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (FExtra) FExtra->OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (FExtra) FExtra->OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
  if (FExtra) FExtra->OnEndDrag(this, Target, X, Y);
}

void TControl::CMDrag(TCMDrag& Message) {
  TDragRec* R = Message.DragRec();
  switch (Message.DragMessage()) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove:
    case dmDragDrop:
      if (R && R->Target) R->Target->DoDragMsg(Message);
      break;
    case dmFindTarget: {
      // The front-most graphic child under the point takes the drop, else this control.
      TControl* Result = this;
      if (auto* W = dynamic_cast<TWinControl*>(this); W && R)
        if (TControl* C = W->ControlAtPos(ScreenToClient(R->Pos), false)) Result = C;
      Message.SetResult(reinterpret_cast<LRESULT>(Result));
      break;
    }
    default:
      break;
  }
}

// The drop target's side: the drag events see the dragged control as Source when the drag
// stands for a control, else the drag object itself; points are client coordinates.
void TControl::DoDragMsg(TCMDrag& Message) {
  TDragRec* R = Message.DragRec();
  TObject* Source = R->Source;
  if (auto* B = dynamic_cast<TBaseDragControlObject*>(R->Source); B && B->GetControl())
    Source = B->GetControl();
  TPoint P = ScreenToClient(R->Pos);
  if (Message.DragMessage() == dmDragDrop) {
    DragDrop(Source, P.x, P.y);
    return;
  }
  bool Accept = true;
  DragOver(Source, P.x, P.y, static_cast<TDragState>(Message.DragMessage()), Accept);
  Message.SetResult(Accept ? 1 : 0);
}
