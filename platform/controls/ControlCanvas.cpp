// Size constraints, the control canvas with the contexts it borrows, graphic controls and
// custom controls.
//
// [SECTION] TSizeConstraints
// [SECTION] TControlCanvas
// [SECTION] TGraphicControl
// [SECTION] TCustomControl
#include "controls/Controls.h"

#include <algorithm>

// [SECTION] TSizeConstraints ---------------------------------------------------------------------

TSizeConstraints::TSizeConstraints(TControl* AControl) : FControl(AControl) {}

void TSizeConstraints::Change() { FOnChange(this); }

// A new maximum below the minimum lowers the minimum too (and the other way round), so the pair
// always describes a possible size.
void TSizeConstraints::SetMaxHeight(TConstraintSize AValue) {
  if (AValue < 0) AValue = 0;
  if (AValue == FMaxHeight) return;
  FMaxHeight = AValue;
  if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMinHeight = FMaxHeight;
  Change();
}

void TSizeConstraints::SetMaxWidth(TConstraintSize AValue) {
  if (AValue < 0) AValue = 0;
  if (AValue == FMaxWidth) return;
  FMaxWidth = AValue;
  if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMinWidth = FMaxWidth;
  Change();
}

void TSizeConstraints::SetMinHeight(TConstraintSize AValue) {
  if (AValue < 0) AValue = 0;
  if (AValue == FMinHeight) return;
  FMinHeight = AValue;
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
  Change();
}

void TSizeConstraints::SetMinWidth(TConstraintSize AValue) {
  if (AValue < 0) AValue = 0;
  if (AValue == FMinWidth) return;
  FMinWidth = AValue;
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
  Change();
}

void TSizeConstraints::Assign(TPersistent* ASource) {
  if (auto* S = dynamic_cast<TSizeConstraints*>(ASource)) {
    FMinHeight = S->FMinHeight;
    FMaxHeight = S->FMaxHeight;
    FMinWidth = S->FMinWidth;
    FMaxWidth = S->FMaxWidth;
    Change();
    return;
  }
  inherited::Assign(ASource);
}

void TSizeConstraints::AssignTo(TPersistent* ADest) {
  if (auto* D = dynamic_cast<TSizeConstraints*>(ADest)) {
    D->Assign(this);
    return;
  }
  inherited::AssignTo(ADest);
}

// [SECTION] TControlCanvas -----------------------------------------------------------------------

namespace {
// The canvases holding a context they borrowed from their control (not a paint context).
std::vector<TControlCanvas*>& CanvasList() {
  static std::vector<TControlCanvas*> List;
  return List;
}
}  // namespace

void TControlCanvas::Destroy() {
  FreeHandle();
  inherited::Destroy();
}

void TControlCanvas::SetControl(TControl* AControl) {
  if (FControl == AControl) return;
  FreeHandle();
  FControl = AControl;
}

// Outside painting the canvas borrows a context from the control until the current message is
// handled (FreeDeviceContexts) or the window goes.
void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  if (!FDeviceContext) {
    FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
    CanvasList().push_back(this);
  }
  SetHandle(FDeviceContext);
  UpdateTextFlags();
}

void TControlCanvas::FreeHandle() {
  if (!FDeviceContext) return;
  SetHandle(nullptr);
  ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
  auto& L = CanvasList();
  L.erase(std::remove(L.begin(), L.end(), this), L.end());
}

void TControlCanvas::UpdateTextFlags() {
  if (!FControl) return;
  Integer Flags = GetTextFlags() & ~static_cast<Integer>(ETO_RTLREADING);
  if (FControl->UseRightToLeftReading()) Flags |= ETO_RTLREADING;
  SetTextFlags(Flags);
}

void FreeDeviceContexts(HWND AWnd) {
  auto L = CanvasList();
  for (TControlCanvas* C : L) {
    HWND W = C->GetWindowHandle();
    if (AWnd && W != AWnd && !IsChild(AWnd, W)) continue;
    C->FreeHandle();
  }
}

// [SECTION] TGraphicControl ----------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  auto* C = TControlCanvas::Create();
  C->SetControl(this);
  FCanvas = C;
}

void TGraphicControl::Destroy() {
  // The parent repaints where the control was.
  if (FParent && FParent->HandleAllocated()) InvalidateControl(IsVisibleOrDesigned(), false);
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    TWMPaint V(Message);
    WMPaint(V);
    return;
  }
  inherited::Dispatch(Message);
}

// The parent's WM_PAINT hands the control a context with the origin at the control's corner and
// clipped to its bounds.
void TGraphicControl::WMPaint(TWMPaint& Message) {
  if (!Message.DC() || IsDestroying() || !FCanvas) return;
  TCanvasPaintScope Painting(FCanvas, Message.DC());
  Paint();
}

void TGraphicControl::Paint() {}

// [SECTION] TCustomControl -----------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  auto* C = TControlCanvas::Create();
  C->SetControl(this);
  FCanvas = C;
}

void TCustomControl::Destroy() {
  // The window goes first, while the canvas can still give back what it borrowed.
  if (HandleAllocated()) DestroyHandle();
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

void TCustomControl::PaintWindow(HDC DC) {
  if (!FCanvas) return;
  TCanvasPaintScope Painting(FCanvas, DC);
  static_cast<TControlCanvas*>(FCanvas)->UpdateTextFlags();
  Paint();
}

void TCustomControl::DestroyWnd() {
  if (FCanvas) static_cast<TControlCanvas*>(FCanvas)->FreeHandle();
  inherited::DestroyWnd();
}

// A custom control always paints itself, with or without graphic children.
void TCustomControl::WMPaint(TWMPaint& Message) {
  TControlStateScope Painting(this, csCustomPaint);
  inherited::WMPaint(Message);
}

void TCustomControl::Paint() {}
