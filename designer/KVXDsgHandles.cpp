// The grab handles of the selection: eight small windows around every selected control, placed
// in batches so that all handles of one parent window move at once.
//
// [SECTION] Placement and colours
// [SECTION] TMouseHandleBase
// [SECTION] The two kinds of handle
// [SECTION] TSelCtrlItem
// [SECTION] Position batches and handle updates
// [SECTION] The engine's handle list

#include "designer/KVXDsgDesigner_p.h"

#include "graphics/Themes.h"

// [SECTION] Placement and colours -----------------------------------------------------------------

TPoint HandlePlace(const TRect& ABounds, TMouseHandlesMode AMode, TMouseHandlePos APos) {
  const Integer S = AMode == imSizeable ? 3 : 0;
  const Integer L = ABounds.left;
  const Integer T = ABounds.top;
  const Integer W = ABounds.right - ABounds.left;
  const Integer H = ABounds.bottom - ABounds.top;
  const Integer Left = L - S;
  const Integer MidX = L + W / 2 - 3;
  const Integer Right = L + W - HandleSize + S;
  const Integer Top = T - S;
  const Integer MidY = T + H / 2 - 3;
  const Integer Bottom = T + H - HandleSize + S;
  switch (APos) {
    case ppTopLeft:
      return {Left, Top};
    case ppTop:
      return {MidX, Top};
    case ppTopRight:
      return {Right, Top};
    case ppRight:
      return {Right, MidY};
    case ppBottomRight:
      return {Right, Bottom};
    case ppBottom:
      return {MidX, Bottom};
    case ppBottomLeft:
      return {Left, Bottom};
    case ppLeft:
      return {Left, MidY};
  }
  return {Left, Top};
}

TKVXDesignerLockMode LockOf(TControl* AControl) {
  if (!AControl) return {};
  return TKVXDesignerLockMode::FromBits(static_cast<UInt64>(AControl->GetDesignInfo()) & 0xFFFF);
}

TColor BlendColors(TColor AFore, TColor ABack, Integer APercent) {
  const COLORREF F = static_cast<COLORREF>(ColorToRGB(AFore));
  const COLORREF B = static_cast<COLORREF>(ColorToRGB(ABack));
  const auto Mix = [APercent](Integer AF, Integer AB) {
    Integer N = (100 - APercent) * AF + APercent * AB;
    Integer Q = N / 100;
    Integer R = N % 100;
    if (R > 50 || (R == 50 && Q % 2 != 0)) ++Q;
    return static_cast<BYTE>(Q);
  };
  return static_cast<TColor>(RGB(Mix(GetRValue(F), GetRValue(B)), Mix(GetGValue(F), GetGValue(B)),
                                 Mix(GetBValue(F), GetBValue(B))));
}

namespace {

TCursor SizingCursor(TMouseHandlePos APos) {
  switch (APos) {
    case ppTopLeft:
    case ppBottomRight:
      return crSizeNWSE;
    case ppTop:
    case ppBottom:
      return crSizeNS;
    case ppTopRight:
    case ppBottomLeft:
      return crSizeNESW;
    case ppRight:
    case ppLeft:
      return crSizeWE;
  }
  return crDefault;
}

}  // namespace

// [SECTION] TMouseHandleBase ----------------------------------------------------------------------

TMouseHandleBase::TMouseHandleBase(TSelCtrlItem* AItem, TMouseHandlePos APos)
    : TCustomControl(nullptr),
      FSelCtrl(AItem),
      FDEng(AItem->GetSelCtrls()->GetEngine()),
      FPos(APos) {
  FControlStyle = TControlStyle{csOpaque};
}

void TMouseHandleBase::AfterConstruction() {
  inherited::AfterConstruction();
  SetVisible(false);
  SetBounds(0, 0, HandleSize, HandleSize);
  FDEng->AddMouseHandle(this);
}

void TMouseHandleBase::Destroy() {
  FDEng->RemoveMouseHandle(this);
  if (HandleAllocated()) ShowWindow(GetHandle(), SW_HIDE);
  inherited::Destroy();
}

TControl* TMouseHandleBase::GetControl() const { return FSelCtrl->GetControl(); }

void TMouseHandleBase::WndProc(TMessage& Message) {
  // The whole client area is painted: erasing first would only flicker.
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 1;
    return;
  }
  inherited::WndProc(Message);
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_CANCELMODE:
      MouseInput(Message);
      break;
  }
}

void TMouseHandleBase::Paint() {
  TCanvas* C = GetCanvas();
  C->GetPen()->SetColor(FBorderColor);
  C->GetPen()->SetStyle(psSolid);
  C->GetPen()->SetWidth(1);
  C->GetBrush()->SetColor(FColor);
  C->GetBrush()->SetStyle(bsSolid);
  C->Rectangle(0, 0, HandleSize, HandleSize);
}

void TMouseHandleBase::UpdateHandle() {
  TControl* Control = nullptr;
  TMouseHandlesMode Mode = imNone;
  bool Active = false;
  GetParams(Control, Mode, Active);
  if (!Control) return;
  const bool Show = Mode == imSizeable || (Mode == imMultiSelect && FPos % 2 == 0);
  // A handle that never showed needs no window to stay hidden: a multiple selection makes only
  // the four corners' windows. Its colours are worked out when it first shows.
  if (!Show && !HandleAllocated()) return;

  HWND ParentWnd = nullptr;
  if (TWinControl* P = FDEng->DesignParent(Control)) {
    if (P->HandleAllocated()) ParentWnd = P->GetHandle();
  } else if (Control == FDEng->GetRootControl() && FDEng->GetDesignPanel()) {
    TDesignPanelForm* Hosted = FDEng->GetDesignPanel()->GetForm();
    if (Hosted && Hosted->HandleAllocated()) ParentWnd = Hosted->GetHandle();
  }
  if (!ParentWnd) return;

  const TRect Bounds{Control->GetLeft(), Control->GetTop(),
                     Control->GetLeft() + Control->GetWidth(),
                     Control->GetTop() + Control->GetHeight()};
  const TPoint Place = HandlePlace(Bounds, Mode, FPos);

  TKVXCustomDesigner* D = FDEng->GetDesigner();
  const TKVXDesignerLockMode Lock = LockOf(Control);
  if (Mode == imSizeable) {
    FState = Active ? mhcActive : mhcInactive;
    FColor = Active ? D->GetHandleColor() : D->GetInactiveHandleColor();
    FBorderColor = Active ? D->GetHandleBorderColor() : D->GetInactiveHandleBorderColor();
  } else {
    FState = mhcMulti;
    FColor = D->GetMultiSelectHandleColor();
    FBorderColor = D->GetMultiSelectHandleBorderColor();
  }
  if (Active && Lock.Contains(lmNoMove)) {
    FState = mhcLocked;
    FColor = D->GetLockedHandleColor();
  }
  if (Active && Lock.Contains(lmNoResize)) {
    FState = mhcLocked;
    FBorderColor = D->GetLockedHandleColor();
  }
  TCustomStyleServices* Style = StyleServices();
  if (!Style->IsSystemStyle() && D->GetStyleElements().Contains(seClient)) {
    const TColor F = Style->GetStyleFontColor(sfWindowTextNormal);
    const TColor B = Style->GetStyleColor(scWindow);
    static constexpr Integer Blend[] = {30, 70, 50};
    FColor = FState == mhcLocked ? F : BlendColors(F, B, Blend[FState]);
    FBorderColor = FColor;
  }

  SetParentWindow(ParentWnd);
  HandleNeeded();
  const HWND Wnd = GetHandle();
  const bool Shown = (GetWindowLong(Wnd, GWL_STYLE) & WS_VISIBLE) != 0;
  TSelCtrls* Sel = FSelCtrl->GetSelCtrls();
  if (Show && !Shown)
    Sel->DeferPos(ParentWnd, Wnd, Place.x, Place.y, SWP_SHOWWINDOW);
  else if (!Show && Shown)
    Sel->DeferPos(ParentWnd, Wnd, Place.x, Place.y, SWP_HIDEWINDOW);
  else if (Show && (GetLeft() != Place.x || GetTop() != Place.y))
    Sel->DeferPos(ParentWnd, Wnd, Place.x, Place.y, 0);

  SetCursor(Mode == imSizeable && !Lock.Contains(lmNoResize) ? SizingCursor(FPos) : crDefault);
  if (!(Show && !Shown)) Invalidate();
}

// [SECTION] The two kinds of handle ---------------------------------------------------------------

void TSelCtrlMouseHandle::GetParams(TControl*& AControl, TMouseHandlesMode& AMode, bool& AActive) {
  AControl = FSelCtrl->GetControl();
  AMode = FSelCtrl->GetMode();
  AActive = FSelCtrl->GetSelCtrls()->GetActive();
}

void TSelCtrlMouseHandle::MouseInput(TMessage& AMessage) {
  if (AMessage.Msg != WM_LBUTTONDOWN || FSelCtrl->GetMode() != imSizeable) return;
  FSelCtrl->FActivePos = FPos;
  TMessage Sizing{};
  Sizing.Msg = KVX_RM_DsgnrSizing();
  Sizing.LParam = reinterpret_cast<LPARAM>(&AMessage);
  FDEng->IsDesignMsg(FSelCtrl->GetControl(), Sizing);
}

void TRootMouseHandle::GetParams(TControl*& AControl, TMouseHandlesMode& AMode, bool& AActive) {
  AControl = FDEng->GetRootControl();
  AMode = imNone;
  AActive = false;
  if (!FDEng->GetDesignPanel() || !FDEng->GetDesigner()->GetShowRootResizers()) return;
  if (FPos == ppRight || FPos == ppBottomRight || FPos == ppBottom) {
    AMode = FSelCtrl->GetMode();
    AActive = FSelCtrl->GetSelCtrls()->GetActive();
  } else {
    AMode = imMultiSelect;
  }
}

void TRootMouseHandle::MouseInput(TMessage& AMessage) {
  TControl* Root = FDEng->GetRootControl();
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN: {
      TControl* C = nullptr;
      TMouseHandlesMode Mode = imNone;
      bool Active = false;
      GetParams(C, Mode, Active);
      if (Mode != imSizeable) return;
      SetCapture(GetHandle());
      FMouseDown = true;
      POINT P{};
      GetCursorPos(&P);
      FInitPos = TPoint{P.x, P.y};
      FInitRootWidth = Root->GetWidth();
      FInitRootHeight = Root->GetHeight();
      return;
    }
    case WM_MOUSEMOVE: {
      if (!FMouseDown) return;
      POINT P{};
      GetCursorPos(&P);
      Integer W = Root->GetWidth();
      Integer H = Root->GetHeight();
      if (FPos == ppRight || FPos == ppBottomRight)
        W = std::max(0, FInitRootWidth + P.x - FInitPos.x);
      if (FPos == ppBottomRight || FPos == ppBottom)
        H = std::max(0, FInitRootHeight + P.y - FInitPos.y);
      if (W != Root->GetWidth() || H != Root->GetHeight()) {
        Root->SetBounds(Root->GetLeft(), Root->GetTop(), W, H);
        FDEng->Modified();
      }
      return;
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      if (HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
      FMouseDown = false;
      return;
  }
}

// [SECTION] TSelCtrlItem --------------------------------------------------------------------------

TSelCtrlItem::TSelCtrlItem(TSelCtrls* AOwner, TControl* AControl)
    : FSelCtrls(AOwner), FControl(AControl) {}

void TSelCtrlItem::AfterConstruction() {
  inherited::AfterConstruction();
  TEngine* Eng = FSelCtrls->GetEngine();
  const bool IsRoot = FControl == Eng->GetRootControl();
  for (Integer P = ppTopLeft; P <= ppLeft; ++P) {
    auto Pos = static_cast<TMouseHandlePos>(P);
    FPoints[P] = IsRoot ? static_cast<TMouseHandleBase*>(TRootMouseHandle::Create(this, Pos))
                        : TSelCtrlMouseHandle::Create(this, Pos);
  }
  Eng->WatchComponent(FControl);
  FSelCtrls->FItems.push_back(this);
  if (FSelCtrls->GetVisible() && FControl->GetParent())
    FControl->GetParent()->ShowControl(FControl);
  FSelCtrls->Changed();
}

void TSelCtrlItem::Destroy() {
  auto& Items = FSelCtrls->FItems;
  auto It = std::find(Items.begin(), Items.end(), this);
  if (It != Items.end()) {
    Items.erase(It);
    FSelCtrls->Changed();
  }
  for (TMouseHandleBase*& H : FPoints) FreeAndNil(H);
  inherited::Destroy();
}

void TSelCtrlItem::SetMode(TMouseHandlesMode AValue, bool AUpdateHandles) {
  if (FMode == AValue) return;
  FMode = AValue;
  if (AUpdateHandles) UpdateHandles();
}

void TSelCtrlItem::UpdateHandles() {
  for (TMouseHandleBase* H : FPoints)
    if (H) H->UpdateHandle();
}

// [SECTION] Position batches and handle updates ---------------------------------------------------

void TSelCtrls::BeginDefer() {
  // A batch left open by a failure is dropped: its windows keep their places.
  FDefers.clear();
  FDeferOpen = true;
}

void TSelCtrls::DeferPos(HWND AParent, HWND AWnd, Integer AX, Integer AY, UINT AFlags) {
  const UINT Flags = AFlags | SWP_NOSIZE | SWP_NOACTIVATE;
  if (!FDeferOpen) {
    if (!SetWindowPos(AWnd, HWND_TOP, AX, AY, 0, 0, Flags)) RaiseLastOSError();
    return;
  }
  auto It = std::find_if(FDefers.begin(), FDefers.end(),
                         [AParent](const TDeferItem& D) { return D.Parent == AParent; });
  if (It == FDefers.end()) {
    HDWP H = BeginDeferWindowPos(8);
    if (!H) RaiseLastOSError();
    FDefers.push_back(TDeferItem{AParent, H});
    It = FDefers.end() - 1;
  }
  HDWP H = DeferWindowPos(It->DWP, AWnd, HWND_TOP, AX, AY, 0, 0, Flags);
  if (!H) RaiseLastOSError();
  It->DWP = H;
}

void TSelCtrls::EndDefer() {
  std::vector<TDeferItem> Defers;
  Defers.swap(FDefers);
  FDeferOpen = false;
  bool Failed = false;
  for (const TDeferItem& D : Defers)
    if (!EndDeferWindowPos(D.DWP)) Failed = true;
  if (Failed) RaiseLastOSError();
  // The handles paint now, each parent's in one walk: left to the message loop, every one of
  // thousands of handles would be looked for on its own.
  for (const TDeferItem& D : Defers)
    RedrawWindow(D.Parent, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TSelCtrls::UpdateHandles(Integer AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  BeginDefer();
  try {
    FItems[AIndex]->UpdateHandles();
  } catch (...) {
    FDefers.clear();
    FDeferOpen = false;
    throw;
  }
  EndDefer();
}

void TSelCtrls::UpdateAllHandles() {
  BeginDefer();
  try {
    // A copy: a handle made while updating joins the list.
    std::vector<TMouseHandleBase*> Handles = FDEng->GetMouseHandles();
    for (TMouseHandleBase* H : Handles) H->UpdateHandle();
  } catch (...) {
    FDefers.clear();
    FDeferOpen = false;
    throw;
  }
  EndDefer();
}

// [SECTION] The engine's handle list --------------------------------------------------------------

void TEngine::AddMouseHandle(TMouseHandleBase* AHandle) {
  AHandle->ListIndex = FMouseHandles.size();
  FMouseHandles.push_back(AHandle);
}

void TEngine::RemoveMouseHandle(TMouseHandleBase* AHandle) {
  // Swapped out in constant time: select-all makes eight handles per control.
  const size_t I = AHandle->ListIndex;
  if (I >= FMouseHandles.size() || FMouseHandles[I] != AHandle) return;
  FMouseHandles[I] = FMouseHandles.back();
  FMouseHandles[I]->ListIndex = I;
  FMouseHandles.pop_back();
}

DEFINE_CLASS(TMouseHandleBase, "KVXDsgDesigner") {}
DEFINE_CLASS(TSelCtrlMouseHandle, "KVXDsgDesigner") {}
DEFINE_CLASS(TRootMouseHandle, "KVXDsgDesigner") {}
DEFINE_CLASS(TSelCtrlItem, "KVXDsgDesigner") {}
