// The grab handles of the selection: eight small windows around every selected control, placed
// in batches so that all handles of one parent window move at once.
//
// [SECTION] Placement and colours
// [SECTION] TMouseHandleBase
// [SECTION] The two kinds of handle
// [SECTION] TSelCtrlItem
// [SECTION] Position batches and handle updates
// [SECTION] The handle pool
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

HWND HandleParentWindow(TEngine* AEngine, TControl* AControl) {
  if (TWinControl* P = AEngine->DesignParent(AControl))
    return P->HandleAllocated() ? P->GetHandle() : nullptr;
  if (AControl == AEngine->GetRootControl() && AEngine->GetDesignPanel()) {
    TDesignPanelForm* Hosted = AEngine->GetDesignPanel()->GetForm();
    if (Hosted && Hosted->HandleAllocated()) return Hosted->GetHandle();
  }
  return nullptr;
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
  if (FSelCtrl) FDEng->RemoveMouseHandle(this);
  if (HandleAllocated()) ShowWindow(GetHandle(), SW_HIDE);
  inherited::Destroy();
}

void TMouseHandleBase::Attach(TSelCtrlItem* AItem, TMouseHandlePos APos) {
  if (FSelCtrl) FDEng->RemoveMouseHandle(this);
  FSelCtrl = AItem;
  FPos = APos;
  if (FSelCtrl) FDEng->AddMouseHandle(this);
}

TControl* TMouseHandleBase::GetControl() const {
  return FSelCtrl ? FSelCtrl->GetControl() : nullptr;
}

void TMouseHandleBase::WndProc(TMessage& Message) {
  // The whole client area is painted: erasing first would only flicker.
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 1;
    return;
  }
  // A pooled handle's window goes only with its parent window, and the pool with it.
  if (Message.Msg == WM_NCDESTROY && !FSelCtrl)
    if (TSelCtrls* Sel = FDEng->GetSelCtrls()) Sel->PooledWindowGone(this);
  inherited::WndProc(Message);
  if (!FSelCtrl) return;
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

void TMouseHandleBase::UpdateHandle(HWND AParentWnd) {
  TControl* Control = nullptr;
  TMouseHandlesMode Mode = imNone;
  bool Active = false;
  GetParams(Control, Mode, Active);
  if (!Control) return;
  const bool Show = Mode == imSizeable || (Mode == imMultiSelect && FPos % 2 == 0);
  // A handle that never showed needs no window to stay hidden: a multiple selection makes only
  // the four corners' windows. Its colours are worked out when it first shows.
  if (!Show && !HandleAllocated()) return;

  const HWND ParentWnd = AParentWnd;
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
  // The root's handles show by the designer's options rather than by the mode: all eight are
  // there from the start (there is one root).
  if (FControl == Eng->GetRootControl())
    for (Integer P = ppTopLeft; P <= ppLeft; ++P)
      FPoints[P] = TRootMouseHandle::Create(this, static_cast<TMouseHandlePos>(P));
  Eng->WatchComponent(FControl);
  FSelCtrls->FItems.push_back(this);
  auto& M = FSelCtrls->FMembers;
  M.insert(std::lower_bound(M.begin(), M.end(), FControl), FControl);
  if (FSelCtrls->GetVisible() && FControl->GetParent())
    FControl->GetParent()->ShowControl(FControl);
  FSelCtrls->Changed();
}

void TSelCtrlItem::Destroy() {
  // The handles go back to the pool before the change routine runs: the controls left behind
  // take them rather than making windows of their own.
  for (TMouseHandleBase*& H : FPoints) {
    if (H) FSelCtrls->ReleaseHandle(H);
    H = nullptr;
  }
  auto& Items = FSelCtrls->FItems;
  auto It = std::find(Items.begin(), Items.end(), this);
  if (It != Items.end()) {
    Items.erase(It);
    auto& M = FSelCtrls->FMembers;
    auto MIt = std::lower_bound(M.begin(), M.end(), FControl);
    if (MIt != M.end() && *MIt == FControl) M.erase(MIt);
    FSelCtrls->Changed();
  }
  inherited::Destroy();
}

void TSelCtrlItem::SetMode(TMouseHandlesMode AValue, bool AUpdateHandles) {
  if (FMode == AValue) return;
  FMode = AValue;
  if (AUpdateHandles) UpdateHandles();
}

void TSelCtrlItem::UpdateHandles() {
  const HWND Parent = HandleParentWindow(FSelCtrls->GetEngine(), FControl);
  for (Integer P = ppTopLeft; P <= ppLeft; ++P) {
    if (!FPoints[P]) {
      if (FMode != imSizeable && (FMode != imMultiSelect || P % 2 != 0)) continue;
      FPoints[P] = FSelCtrls->TakeHandle(this, static_cast<TMouseHandlePos>(P), Parent);
    }
    FPoints[P]->UpdateHandle(Parent);
  }
}

// [SECTION] Position batches and handle updates ---------------------------------------------------

void TSelCtrls::BeginDefer() {
  // A batch left open by a failure is dropped: its windows keep their places.
  FDefers.clear();
  FDeferOpen = true;
}

void TSelCtrls::DeferPos(HWND AParent, HWND AWnd, Integer AX, Integer AY, UINT AFlags,
                         HWND AAfter) {
  const UINT Flags = AFlags | SWP_NOSIZE | SWP_NOACTIVATE;
  if (!FDeferOpen) {
    if (!SetWindowPos(AWnd, AAfter, AX, AY, 0, 0, Flags)) RaiseLastOSError();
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
  HDWP H = DeferWindowPos(It->DWP, AWnd, AAfter, AX, AY, 0, 0, Flags);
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
    // Through the items, not the handle list: a handle that never showed is not made yet.
    const std::vector<TSelCtrlItem*> Items = FItems;
    for (TSelCtrlItem* It : Items) It->UpdateHandles();
    // The handles given back inside an update bracket hide now, after the items took theirs.
    // A handle taken again meanwhile, or gone with its parent window, is left alone.
    std::vector<TPendingHide> Hides;
    Hides.swap(FPendingHides);
    for (const TPendingHide& P : Hides) {
      auto* H = dynamic_cast<TMouseHandleBase*>(FindControl(P.Wnd));
      if (H && !H->GetItem())
        DeferPos(P.Parent, P.Wnd, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE, HWND_BOTTOM);
    }
  } catch (...) {
    FDefers.clear();
    FDeferOpen = false;
    throw;
  }
  EndDefer();
}

// [SECTION] The handle pool -----------------------------------------------------------------------

TMouseHandleBase* TSelCtrls::TakeHandle(TSelCtrlItem* AItem, TMouseHandlePos APos, HWND AParent) {
  FreeRetiredHandles(false);
  auto It = std::find_if(FPool.begin(), FPool.end(),
                         [AParent](const TPoolItem& P) { return P.Parent == AParent; });
  if (!AParent || It == FPool.end() || It->Handles.empty())
    return TSelCtrlMouseHandle::Create(AItem, APos);
  TMouseHandleBase* H = It->Handles.back();
  It->Handles.pop_back();
  H->Attach(AItem, APos);
  return H;
}

void TSelCtrls::ReleaseHandle(TMouseHandleBase* AHandle) {
  // The root's handles are not pooled: the root has one set, made with its item.
  if (FDestroying || !AHandle->HandleAllocated() || dynamic_cast<TRootMouseHandle*>(AHandle)) {
    AHandle->Free();
    return;
  }
  const HWND Wnd = AHandle->GetHandle();
  const HWND Parent = GetParent(Wnd);
  if (!Parent) {
    AHandle->Free();
    return;
  }
  // Hidden and below every sibling: the pool stays out of the controls' window order. Inside an
  // update bracket the hiding waits for the batch that ends it: one by one, each hidden handle
  // would have its parent repaint what it uncovers on its own.
  if (FUpdateCount > 0 && !FDeferOpen)
    FPendingHides.push_back(TPendingHide{Parent, Wnd});
  else
    DeferPos(Parent, Wnd, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE, HWND_BOTTOM);
  AHandle->Attach(nullptr, AHandle->GetPos());
  AHandle->PoolParent = Parent;
  auto It = std::find_if(FPool.begin(), FPool.end(),
                         [Parent](const TPoolItem& P) { return P.Parent == Parent; });
  if (It == FPool.end()) {
    FPool.push_back(TPoolItem{Parent, {}});
    It = FPool.end() - 1;
  }
  It->Handles.push_back(AHandle);
}

void TSelCtrls::PooledWindowGone(TMouseHandleBase* AHandle) {
  // The window is still there while this runs: its parent is what is being destroyed, and with
  // it every window of that pool. The objects are freed once their windows are gone.
  const HWND Parent = AHandle->PoolParent;
  auto It = std::find_if(FPool.begin(), FPool.end(),
                         [Parent](const TPoolItem& P) { return P.Parent == Parent; });
  if (It == FPool.end()) return;
  FRetired.insert(FRetired.end(), It->Handles.begin(), It->Handles.end());
  FPool.erase(It);
}

void TSelCtrls::FreeRetiredHandles(bool AAll) {
  if (FRetired.empty()) return;
  std::vector<TMouseHandleBase*> Keep;
  std::vector<TMouseHandleBase*> Gone;
  for (TMouseHandleBase* H : FRetired) (AAll || !H->HandleAllocated() ? Gone : Keep).push_back(H);
  FRetired.swap(Keep);
  for (TMouseHandleBase* H : Gone) H->Free();
}

void TSelCtrls::EmptyPool() {
  FPendingHides.clear();
  for (TPoolItem& P : FPool) FRetired.insert(FRetired.end(), P.Handles.begin(), P.Handles.end());
  FPool.clear();
  FreeRetiredHandles(true);
}

size_t TSelCtrls::PooledHandles(HWND AParent) const {
  size_t N = 0;
  for (const TPoolItem& P : FPool)
    if (!AParent || P.Parent == AParent) N += P.Handles.size();
  return N;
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
