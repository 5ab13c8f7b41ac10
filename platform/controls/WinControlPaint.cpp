// TWinControl: bounds kept in step with the window, painting (the window's own, then the graphic
// children), scrolling, z-order and the appearance notices that travel to the children.
//
// [SECTION] Bounds
// [SECTION] Painting
// [SECTION] Z-order
// [SECTION] Appearance and its notices
// [SECTION] Events in the extra record
#include "controls/Controls.h"
#include "controls/Forms.h"

#include <algorithm>

// [SECTION] Bounds -------------------------------------------------------------------------------

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool Sized = AWidth != FWidth || AHeight != FHeight;
  if (FHandle && !IsIconic(FHandle)) {
    // The window moves; WM_WINDOWPOSCHANGED and WM_SIZE bring the fields, the layout and
    // OnResize along.
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (!FHandle) {
      // Without a window the control tells about its new place as a window would.
      Perform(WM_WINDOWPOSCHANGED, 0, 0);
      if (Sized) Realign();
      if (!IsLoading()) Resize();
    }
  }
  UpdateAnchorRules();
  RequestAlign();
}

TRect TWinControl::GetClientRect() const {
  if (!FHandle) return inherited::GetClientRect();
  RECT R;
  ::GetClientRect(FHandle, &R);
  return R;
}

TPoint TWinControl::GetClientOrigin() const {
  POINT P{0, 0};
  ::ClientToScreen(GetHandle(), &P);
  return P;
}

// The window was moved or sized, maybe from outside: the fields follow it. A child window's
// place is in its parent window's client coordinates, a top-level window's on the screen.
void TWinControl::UpdateBounds() {
  if (!FHandle) return;
  RECT R;
  if (IsIconic(FHandle)) {
    WINDOWPLACEMENT WP;
    GetWindowPlacement(FHandle, &WP);
    R = WP.rcNormalPosition;
  } else {
    GetWindowRect(FHandle, &R);
    if (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD)
      if (HWND P = ::GetParent(FHandle))
        MapWindowPoints(nullptr, P, reinterpret_cast<POINT*>(&R), 2);
  }
  FLeft = R.left;
  FTop = R.top;
  FWidth = R.right - R.left;
  FHeight = R.bottom - R.top;
  UpdateAnchorRules();
}

// Sizes from outside pass the constraints and CanResize too.
void TWinControl::WMWindowPosChanging(TWMWindowPosChanging& Message) {
  WINDOWPOS* WP = Message.WindowPos();
  if (WP && !GetComponentState().Contains(csReading) && !IsDestroying() &&
      !(WP->flags & SWP_NOSIZE)) {
    Integer W = WP->cx, H = WP->cy;
    if (CheckNewSize(W, H)) {
      WP->cx = W;
      WP->cy = H;
    } else {
      WP->flags |= SWP_NOSIZE;
    }
  }
  DefaultHandler(Message.Message);
}

void TWinControl::WMWindowPosChanged(TWMWindowPosChanged& Message) {
  // LParam 0: the notice of a control without window (SetBounds); there is nothing to read.
  if (!Message.WindowPos()) return;
  if (!FControlState.Contains(csDestroyingHandle)) UpdateBounds();
  DefaultHandler(Message.Message);
}

void TWinControl::WMSize(TWMSize& Message) {
  UpdateBounds();
  DefaultHandler(Message.Message);
  Realign();
  if (!IsLoading()) Resize();
}

void TWinControl::WMMove(TWMMove& Message) {
  DefaultHandler(Message.Message);
  UpdateBounds();
}

// [SECTION] Painting -----------------------------------------------------------------------------

namespace {
// Moves the context's origin to (ADX, ADY) of the current logical space.
void MoveWindowOrg(HDC DC, Integer ADX, Integer ADY) {
  POINT Org;
  GetWindowOrgEx(DC, &Org);
  SetWindowOrgEx(DC, Org.x - ADX, Org.y - ADY, nullptr);
}
}  // namespace

// Controls that paint nothing of their own and have no graphic children leave WM_PAINT to the
// class procedure (which validates the window); the others paint themselves and their children.
void TWinControl::WMPaint(TWMPaint& Message) {
  if (!FControlState.Contains(csCustomPaint) && FControls.empty()) {
    if (!Message.DC()) DefaultHandler(Message.Message);
    return;
  }
  PaintHandler(Message);
}

void TWinControl::PaintHandler(TWMPaint& Message) {
  HDC DC = Message.DC();
  PAINTSTRUCT PS;
  if (!DC) DC = BeginPaint(FHandle, &PS);
  auto Finish = [&] {
    if (!Message.DC()) EndPaint(FHandle, &PS);
  };
  try {
    if (FControls.empty()) {
      PaintWindow(DC);
    } else {
      // The window's own painting leaves out what opaque graphic children cover.
      int Saved = SaveDC(DC);
      int Clip = SIMPLEREGION;
      for (TControl* C : FControls)
        if (C->IsVisibleOrDesigned() && C->GetControlStyle().Contains(csOpaque)) {
          Clip = ExcludeClipRect(DC, C->FLeft, C->FTop, C->FLeft + C->FWidth, C->FTop + C->FHeight);
          if (Clip == NULLREGION) break;
        }
      if (Clip != NULLREGION) PaintWindow(DC);
      RestoreDC(DC, Saved);
    }
    PaintControls(DC, nullptr);
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

// The class procedure paints no client area of the controls' own classes; the background is the
// brush of WM_ERASEBKGND.
void TWinControl::PaintWindow(HDC) {}

// The graphic children, back to front from First: each with the origin at its corner and clipped
// to its bounds, through its WndProc (so the designer sees their WM_PAINT too).
void TWinControl::PaintControls(HDC DC, TControl* First) {
  size_t I = 0;
  if (First) {
    auto It = std::find(FControls.begin(), FControls.end(), First);
    I = It == FControls.end() ? FControls.size() : static_cast<size_t>(It - FControls.begin());
  }
  for (; I < FControls.size(); ++I) {
    TControl* C = FControls[I];
    if (!C->IsVisibleOrDesigned()) continue;
    TRect R = C->GetBoundsRect();
    if (!RectVisible(DC, &R)) continue;
    int Saved = SaveDC(DC);
    MoveWindowOrg(DC, C->FLeft, C->FTop);
    IntersectClipRect(DC, 0, 0, C->FWidth, C->FHeight);
    C->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, Saved);
  }
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  TRect R = GetClientRect();
  FillRect(Message.DC(), &R, FBrush->GetHandle());
  Message.SetResult(1);
}

void TWinControl::PaintTo(HDC DC, Integer X, Integer Y) {
  FControlState.Include(csPaintCopy);
  int Saved = SaveDC(DC);
  MoveWindowOrg(DC, X, Y);
  IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  // The frame, then the client area from the client's corner.
  POINT ClientAt{0, 0};
  if (FHandle) {
    RECT W;
    GetWindowRect(FHandle, &W);
    ::ClientToScreen(FHandle, &ClientAt);
    ClientAt.x -= W.left;
    ClientAt.y -= W.top;
    SendMessage(FHandle, WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT);
  }
  MoveWindowOrg(DC, ClientAt.x, ClientAt.y);
  TRect Client = GetClientRect();
  IntersectClipRect(DC, 0, 0, Client.right, Client.bottom);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  RestoreDC(DC, Saved);
  for (TWinControl* C : FWinControls)
    if (C->IsVisibleOrDesigned())
      C->PaintTo(DC, X + ClientAt.x + C->FLeft, Y + ClientAt.y + C->FTop);
  FControlState.Exclude(csPaintCopy);
}

void TWinControl::Invalidate() { Perform(CM_INVALIDATE); }

// WParam 1 is the notice to a parent that a child was invalidated; only 0 repaints.
void TWinControl::CMInvalidate(TMessage& Message) {
  if (!FHandle) return;
  if (FParent) FParent->Perform(CM_INVALIDATE, 1, 0);
  if (Message.WParam == 0)
    InvalidateRect(FHandle, nullptr, FControlStyle.Contains(csOpaque) ? FALSE : TRUE);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

// A designed control's context comes from the window cache, clipped by the siblings only, as the
// framework gives designed controls; otherwise the window's own context.
HDC TWinControl::GetDeviceContext(HWND& AWindowHandle) {
  HWND H = GetHandle();
  HDC DC = IsDesigning() ? GetDCEx(H, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS) : GetDC(H);
  if (!DC) throw EOutOfMemory("Error creating window device context");
  AWindowHandle = H;
  return DC;
}

// The window's pixels and the child windows move with the window system's scrolling; children
// without window move by their fields.
void TWinControl::ScrollBy(Integer DeltaX, Integer DeltaY) {
  bool IsVisible = FHandle && IsWindowVisible(FHandle);
  if (IsVisible) ScrollWindow(FHandle, DeltaX, DeltaY, nullptr, nullptr);
  for (Integer I = 0; I < GetControlCount(); ++I) {
    TControl* C = GetControls(I);
    auto* W = dynamic_cast<TWinControl*>(C);
    if (!W || !W->FHandle) {
      C->FLeft += DeltaX;
      C->FTop += DeltaY;
    } else if (!IsVisible) {
      SetWindowPos(W->FHandle, nullptr, W->FLeft + DeltaX, W->FTop + DeltaY, W->FWidth, W->FHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  Realign();
}

// [SECTION] Z-order ------------------------------------------------------------------------------

void TWinControl::SetZOrder(bool TopMost) {
  if (FParent) {
    SetZOrderPosition(TopMost ? static_cast<Integer>(FParent->FWinControls.size()) - 1 : 0);
    return;
  }
  if (FHandle)
    SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The list order and the window z-order move together.
void TWinControl::SetZOrderPosition(Integer APosition) {
  if (!FParent) return;
  auto& L = FParent->FWinControls;
  auto It = std::find(L.begin(), L.end(), this);
  if (It == L.end()) return;
  Integer Count = static_cast<Integer>(L.size());
  APosition = std::clamp(APosition, 0, Count - 1);
  if (APosition != static_cast<Integer>(It - L.begin())) {
    L.erase(It);
    L.insert(L.begin() + APosition, this);
  }
  if (FHandle)
    SetWindowPos(FHandle, APosition == 0 ? HWND_BOTTOM : FParent->PrecedingWindow(this), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// [SECTION] Appearance and its notices -----------------------------------------------------------

// A disabled control cannot keep the focus; in design state the window stays enabled so that the
// designer gets its mouse.
void TWinControl::CMEnabledChanged(TMessage&) {
  if (!GetEnabled() && FParent) RemoveFocus(false);
  if (FHandle && !IsDesigning()) EnableWindow(FHandle, GetEnabled() ? TRUE : FALSE);
  Invalidate();
}

void TWinControl::CMColorChanged(TMessage& Message) {
  inherited::CMColorChanged(Message);
  FBrush->SetColor(FColor);
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
  inherited::CMBiDiModeChanged(Message);
  NotifyControls(CM_PARENTBIDIMODECHANGED);
}

void TWinControl::CMShowHintChanged(TMessage& Message) {
  inherited::CMShowHintChanged(Message);
  NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::SetCtl3D(bool AValue) {
  if (FCtl3D == AValue) return;
  FCtl3D = AValue;
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool AValue) {
  if (FParentCtl3D == AValue) return;
  FParentCtl3D = AValue;
  if (FParent && !GetComponentState().Contains(csReading)) Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage&) { NotifyControls(CM_PARENTCTL3DCHANGED); }

void TWinControl::CMParentCtl3DChanged(TMessage& Message) {
  if (!FParentCtl3D || !FParent) return;
  SetCtl3D(Message.WParam != 0 ? Message.LParam != 0 : FParent->FCtl3D);
  FParentCtl3D = true;
}

void TWinControl::SetParentBackground(bool AValue) {
  FParentBackgroundSet = true;
  if (GetParentBackground() == AValue) return;
  AValue ? FControlStyle.Include(csParentBackground) : FControlStyle.Exclude(csParentBackground);
  Invalidate();
}

void TWinControl::SetBorderWidth(TBorderWidth AValue) {
  if (AValue < 0) AValue = 0;
  if (FBorderWidth == AValue) return;
  FBorderWidth = AValue;
  if (FHandle)
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Perform(CM_BORDERCHANGED);
}

TImeName TWinControl::GetImeName() const { return FWinExtra ? FWinExtra->ImeName : TImeName(); }
void TWinControl::SetImeName(const TImeName& AValue) {
  if (FWinExtra || !AValue.empty()) WinExtra().ImeName = AValue;
}
TImeMode TWinControl::GetImeMode() const { return FWinExtra ? FWinExtra->ImeMode : imDontCare; }
void TWinControl::SetImeMode(TImeMode AValue) {
  if (GetImeMode() != AValue) WinExtra().ImeMode = AValue;
}

// [SECTION] Events in the extra record -----------------------------------------------------------

#define FW_WIN_EXTRA_EVENT(Type, Name)                                                 \
  Type TWinControl::Get##Name() const { return FWinExtra ? FWinExtra->Name : Type(); } \
  void TWinControl::Set##Name(Type AValue) {                                           \
    if (FWinExtra || AValue.Assigned()) WinExtra().Name = AValue;                      \
  }

FW_WIN_EXTRA_EVENT(TNotifyEvent, OnEnter)
FW_WIN_EXTRA_EVENT(TNotifyEvent, OnExit)
FW_WIN_EXTRA_EVENT(TKeyEvent, OnKeyDown)
FW_WIN_EXTRA_EVENT(TKeyPressEvent, OnKeyPress)
FW_WIN_EXTRA_EVENT(TKeyEvent, OnKeyUp)

#undef FW_WIN_EXTRA_EVENT
