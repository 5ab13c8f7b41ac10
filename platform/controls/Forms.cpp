// Forms: scroll bars and scrolling windows, GetParentForm, and TCustomForm's focus, keys,
// showing, closing, modal loops and design-time hooks. The stored layouts and the frames are in
// FormsStored.cpp.
//
// [SECTION] Type information and registration
// [SECTION] TControlScrollBar
// [SECTION] TScrollingWinControl
// [SECTION] Parent forms
// [SECTION] TCustomForm: creation and destruction
// [SECTION] TCustomForm: design state
// [SECTION] TCustomForm: focus
// [SECTION] TCustomForm: keys and idle updates
// [SECTION] TCustomForm: window and appearance
// [SECTION] TCustomForm: showing, closing and modal loops
// [SECTION] TCustomForm: messages

#include "controls/Forms.h"
#include "controls/Menus.h"

#include "controls/Application.h"
#include "controls/Screen.h"

#include <algorithm>

// [SECTION] Type information and registration -----------------------------------------------------

DEFINE_ENUM_TYPEINFO(TScrollBarKind, sbHorizontal, sbVertical)
DEFINE_ORDINAL_TYPEINFO(TScrollBarInc, tkInteger, otSWord, 1, 32767)
DEFINE_ENUM_TYPEINFO(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow,
                     bsSizeToolWin)
DEFINE_SUBRANGE_TYPEINFO(TBorderStyle, TFormBorderStyle, bsNone, bsSingle)
DEFINE_ENUM_TYPEINFO(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
DEFINE_SET_TYPEINFO(TBorderIcons, TBorderIcon)
DEFINE_ENUM_TYPEINFO(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
DEFINE_ENUM_TYPEINFO(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly,
                     poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter)
DEFINE_ENUM_TYPEINFO(TWindowState, wsNormal, wsMinimized, wsMaximized)
DEFINE_ENUM_TYPEINFO(TCloseAction, caNone, caHide, caFree, caMinimize)
DEFINE_METHOD_TYPEINFO(TCloseEvent, "Sender: TObject; var Action: TCloseAction")
DEFINE_METHOD_TYPEINFO(TCloseQueryEvent, "Sender: TObject; var CanClose: Boolean")
DEFINE_METHOD_TYPEINFO(TShortCutEvent, "var Msg: TWMKey; var Handled: Boolean")

DEFINE_CLASS(TControlScrollBar, "Forms") {
  B.Property("Increment", TypeInfo(TScrollBarInc), &TControlScrollBar::GetIncrement,
             &TControlScrollBar::SetIncrement)
      .Default(8);
  B.Property("Margin", TypeInfo(Word), &TControlScrollBar::GetMargin, &TControlScrollBar::SetMargin)
      .Default(0);
  B.Property("Position", TypeInfo(Integer), &TControlScrollBar::GetPosition,
             &TControlScrollBar::SetPosition)
      .Default(0);
  B.Property("Range", TypeInfo(Integer), &TControlScrollBar::GetRange, &TControlScrollBar::SetRange)
      .Default(0)
      .Stored(&TControlScrollBar::IsRangeStored);
  B.Property("Smooth", TypeInfo(Boolean), &TControlScrollBar::GetSmooth,
             &TControlScrollBar::SetSmooth)
      .Default(0);
  B.Property("Tracking", TypeInfo(Boolean), &TControlScrollBar::GetTracking,
             &TControlScrollBar::SetTracking)
      .Default(0);
  B.Property("Visible", TypeInfo(Boolean), &TControlScrollBar::GetVisible,
             &TControlScrollBar::SetVisible)
      .Default(1);
}

// Scrolling windows publish their bars in descendants (forms, frames, scroll boxes).
REGISTER_CLASS(TScrollingWinControl, "Forms") {}

REGISTER_CLASS(TCustomForm, "Forms") {}

REGISTER_CLASS(TForm, "Forms") {
  // A form that scrolls keeps its outer size, any other its client size.
  B.Property("Width", TypeInfo(Integer), &TControl::GetWidth, &TControl::SetWidth)
      .Stored(&TCustomForm::IsFormSizeStored);
  B.Property("Height", TypeInfo(Integer), &TControl::GetHeight, &TControl::SetHeight)
      .Stored(&TCustomForm::IsFormSizeStored);
  B.Property("ActiveControl", &TCustomForm::GetActiveControl, &TCustomForm::SetActiveControl);
  PublishControlProperties(B, {"Align", "Anchors"});
  B.Property("AutoScroll", TypeInfo(Boolean), &TCustomForm::GetAutoScroll,
             &TCustomForm::SetAutoScroll)
      .Default(0);
  PublishControlProperties(B, {"AutoSize", "BiDiMode"});
  B.Property("BorderIcons", TypeInfo(TBorderIcons), &TCustomForm::GetBorderIcons,
             &TCustomForm::SetBorderIcons)
      .Default(static_cast<Integer>(TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Bits()));
  B.Property("BorderStyle", TypeInfo(TFormBorderStyle), &TCustomForm::GetBorderStyle,
             &TCustomForm::SetBorderStyle)
      .Default(bsSizeable);
  PublishControlProperties(B, {"BorderWidth", "Caption"});
  B.Property("ClientHeight", TypeInfo(Integer), &TCustomForm::GetClientHeight,
             &TCustomForm::SetClientHeight)
      .Stored(&TCustomForm::IsClientSizeStored);
  B.Property("ClientWidth", TypeInfo(Integer), &TCustomForm::GetClientWidth,
             &TCustomForm::SetClientWidth)
      .Stored(&TCustomForm::IsClientSizeStored);
  // Form files always name a form's colour.
  PublishControlProperties(B, {"Color"});
  B.NoDefaultValue();
  PublishControlProperties(B, {"Constraints", "Ctl3D", "DoubleBuffered", "DragKind", "DragMode",
                               "Enabled", "ParentFont"});
  B.Default(0);
  PublishControlProperties(B, {"Font"});
  B.Property("FormStyle", TypeInfo(TFormStyle), &TCustomForm::GetFormStyle,
             &TCustomForm::SetFormStyle)
      .Default(fsNormal);
  B.Property("HorzScrollBar", &TCustomForm::GetHorzScrollBar, &TCustomForm::SetHorzScrollBar);
  B.Property("KeyPreview", TypeInfo(Boolean), &TCustomForm::GetKeyPreview,
             &TCustomForm::SetKeyPreview)
      .Default(0);
  B.Property("Menu", &TCustomForm::GetMenu, &TCustomForm::SetMenu);
  B.Property("OldCreateOrder", TypeInfo(Boolean), &TCustomForm::GetOldCreateOrder,
             &TCustomForm::SetOldCreateOrder)
      .Default(0);
  PublishControlProperties(B, {"ParentBiDiMode"});
  // Written with the text height after everything published (DefineProperties).
  B.Property("PixelsPerInch", TypeInfo(Integer), &TCustomForm::GetPixelsPerInch,
             &TCustomForm::SetPixelsPerInch)
      .Stored(false);
  PublishControlProperties(B, {"PopupMenu"});
  B.Property("Position", TypeInfo(TPosition), &TCustomForm::GetPosition, &TCustomForm::SetPosition)
      .Default(poDefaultPosOnly);
  B.Property("Scaled", TypeInfo(Boolean), &TCustomForm::GetScaled, &TCustomForm::SetScaled)
      .Default(1);
  PublishControlProperties(B, {"ShowHint", "StyleElements"});
  B.Property("VertScrollBar", &TCustomForm::GetVertScrollBar, &TCustomForm::SetVertScrollBar);
  // The form's own setter: a stored Visible waits until OnCreate has run.
  B.Property("Visible", TypeInfo(Boolean), &TControl::GetVisible, &TCustomForm::SetVisible)
      .Default(0);
  B.Property("WindowState", TypeInfo(TWindowState), &TCustomForm::GetWindowState,
             &TCustomForm::SetWindowState)
      .Default(wsNormal);
  B.Property("OnActivate", TypeInfo(TNotifyEvent), &TCustomForm::GetOnActivate,
             &TCustomForm::SetOnActivate);
  PublishControlProperties(B, {"OnCanResize", "OnClick"});
  B.Property("OnClose", TypeInfo(TCloseEvent), &TCustomForm::GetOnClose, &TCustomForm::SetOnClose);
  B.Property("OnCloseQuery", TypeInfo(TCloseQueryEvent), &TCustomForm::GetOnCloseQuery,
             &TCustomForm::SetOnCloseQuery);
  PublishControlProperties(B, {"OnConstrainedResize", "OnContextPopup"});
  B.Property("OnCreate", TypeInfo(TNotifyEvent), &TCustomForm::GetOnCreate,
             &TCustomForm::SetOnCreate);
  PublishControlProperties(B, {"OnDblClick"});
  B.Property("OnDestroy", TypeInfo(TNotifyEvent), &TCustomForm::GetOnDestroy,
             &TCustomForm::SetOnDestroy);
  B.Property("OnDeactivate", TypeInfo(TNotifyEvent), &TCustomForm::GetOnDeactivate,
             &TCustomForm::SetOnDeactivate);
  PublishControlProperties(B, {"OnDragDrop", "OnDragOver"});
  B.Property("OnHide", TypeInfo(TNotifyEvent), &TCustomForm::GetOnHide, &TCustomForm::SetOnHide);
  PublishControlProperties(
      B, {"OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter", "OnMouseLeave",
          "OnMouseMove", "OnMouseUp", "OnMouseWheel", "OnMouseWheelDown", "OnMouseWheelUp"});
  B.Property("OnPaint", TypeInfo(TNotifyEvent), &TCustomForm::GetOnPaint, &TCustomForm::SetOnPaint);
  PublishControlProperties(B, {"OnResize"});
  B.Property("OnShortCut", TypeInfo(TShortCutEvent), &TCustomForm::GetOnShortCut,
             &TCustomForm::SetOnShortCut);
  B.Property("OnShow", TypeInfo(TNotifyEvent), &TCustomForm::GetOnShow, &TCustomForm::SetOnShow);
}

TFormMenuHooks FormMenuHooks;

namespace {

const char* const SCannotFocus = "Cannot focus a disabled or invisible window";
const char* const SVisibleChanged = "Cannot change Visible in OnShow or OnHide";
const char* const SCannotShowModal = "Cannot make a visible window modal";
const char* const SParentRequired = "Control '%s' has no parent window";

// Runs a handler of the form's own life (OnCreate, OnDestroy, OnShow, ...) so that its exception
// goes to the application's exception display instead of breaking the caller's teardown.
template <class F>
void RunHandler(TObject* ASender, F&& AHandler) {
  try {
    AHandler();
  } catch (const Exception&) {
    Application->HandleException(ASender);
  }
}

// The top-level windows a modal loop disables, and gives back afterwards.
struct TDisabledWindows {
  HWND Keep = nullptr;
  std::vector<HWND> Windows;

  static BOOL Collect(HWND AWnd, LPARAM AParam) {
    auto* Self = reinterpret_cast<TDisabledWindows*>(AParam);
    if (AWnd != Self->Keep && IsWindowVisible(AWnd) && IsWindowEnabled(AWnd))
      Self->Windows.push_back(AWnd);
    return TRUE;
  }
  void Disable(HWND AKeep) {
    Keep = AKeep;
    EnumThreadWindows(GetCurrentThreadId(), &TDisabledWindows::Collect,
                      reinterpret_cast<LPARAM>(this));
    for (HWND W : Windows) EnableWindow(W, FALSE);
  }
  void Enable() {
    for (HWND W : Windows)
      if (IsWindow(W)) EnableWindow(W, TRUE);
    Windows.clear();
  }
};

}  // namespace

// [SECTION] TControlScrollBar ---------------------------------------------------------------------

TControlScrollBar::TControlScrollBar(TScrollingWinControl* AControl, TScrollBarKind AKind)
    : FControl(AControl), FKind(AKind) {}

void TControlScrollBar::Assign(TPersistent* ASource) {
  auto* Other = dynamic_cast<TControlScrollBar*>(ASource);
  if (!Other) {
    inherited::Assign(ASource);
    return;
  }
  FVisible = Other->FVisible;
  FIncrement = Other->FIncrement;
  FMargin = Other->FMargin;
  FTracking = Other->FTracking;
  FSmooth = Other->FSmooth;
  // The range follows the children while the control scrolls automatically.
  if (!FControl->GetAutoScroll()) FRange = Other->FRange;
  FControl->UpdateScrollBars();
  SetPosition(Other->FPosition);
}

bool TControlScrollBar::IsRangeStored() const { return !FControl->GetAutoScroll(); }

bool TControlScrollBar::IsScrollBarVisible() const { return FVisible && FShowing; }

Integer TControlScrollBar::GetScrollPos() const { return IsScrollBarVisible() ? FPosition : 0; }

Integer TControlScrollBar::MaxPosition() const { return std::max(0, FCalcRange); }

void TControlScrollBar::SetPosition(Integer AValue) {
  if (FControl->IsLoading() || FControl->GetComponentState().Contains(csReading)) {
    FPosition = AValue;
    return;
  }
  AValue = std::clamp(AValue, 0, MaxPosition());
  if (AValue == FPosition) return;
  Integer Delta = FPosition - AValue;
  FPosition = AValue;
  // The children move by what the position moved; the window's bar follows.
  if (FKind == sbHorizontal)
    FControl->ScrollBy(Delta, 0);
  else
    FControl->ScrollBy(0, Delta);
  if (FControl->HandleAllocated()) {
    SCROLLINFO Info;
    Info.fMask = SIF_POS;
    Info.nPos = FPosition;
    SetScrollInfo(FControl->GetHandle(), FKind == sbHorizontal ? SB_HORZ : SB_VERT, &Info, TRUE);
  }
}

void TControlScrollBar::SetRange(Integer AValue) {
  // A range set by hand ends the automatic one.
  FControl->FAutoScroll = false;
  DoSetRange(AValue);
}

void TControlScrollBar::DoSetRange(Integer AValue) {
  FRange = std::max(0, AValue);
  FControl->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  FControl->UpdateScrollBars();
}

void TControlScrollBar::SetIncrement(TScrollBarInc AValue) {
  FIncrement = std::clamp<TScrollBarInc>(AValue, 1, 32767);
}

void TControlScrollBar::SetMargin(Word AValue) {
  if (FMargin == AValue) return;
  FMargin = AValue;
  if (FControl->GetAutoScroll()) FControl->UpdateScrollBars();
}

void TControlScrollBar::CalcAutoRange() {
  // The extent of the children in the content's coordinates (their bounds are scrolled). A
  // child that follows the far edge or fills the width (aligned to it or anchored only there)
  // moves with the client area and adds nothing. Zero-sized children count: a 0 x 0 control far
  // out is how a host says "scroll this far".
  Integer Extent = 0;
  bool Any = false;
  for (Integer I = 0; I < FControl->GetControlCount(); ++I) {
    TControl* C = FControl->GetControls(I);
    if (!C->IsVisibleOrDesigned()) continue;
    TAlign A = C->GetAlign();
    TAnchors K = C->GetAnchors();
    Integer Far;
    if (FKind == sbHorizontal) {
      if (A != alNone && A != alLeft) continue;
      if (K.Contains(akRight) && !K.Contains(akLeft)) continue;
      Far = C->GetLeft() + C->GetWidth() + FPosition;
    } else {
      if (A != alNone && A != alTop) continue;
      if (K.Contains(akBottom) && !K.Contains(akTop)) continue;
      Far = C->GetTop() + C->GetHeight() + FPosition;
    }
    Extent = std::max(Extent, Far);
    Any = true;
  }
  FRange = Any ? Extent + FMargin : 0;
}

void TControlScrollBar::ScrollMessage(TWMScroll& AMessage) {
  const WORD Code = AMessage.ScrollCode();
  // Tracking follows the thumb while it moves; otherwise only where it is let go.
  if (Code == SB_THUMBTRACK && !FTracking) return;
  // While the window system tracks the thumb its full 32-bit place is the track position; a
  // message sent by anybody else carries the place in its 16 bits.
  Integer Track = static_cast<Word>(AMessage.Pos());
  if (Code == SB_THUMBTRACK || Code == SB_THUMBPOSITION) {
    SCROLLINFO Info;
    Info.fMask = SIF_TRACKPOS | SIF_POS;
    if (FControl->HandleAllocated() &&
        GetScrollInfo(FControl->GetHandle(), FKind == sbHorizontal ? SB_HORZ : SB_VERT, &Info) &&
        Info.nTrackPos != Info.nPos)
      Track = Info.nTrackPos;
  }
  std::optional<Integer> NewPos = ScrollRequestPosition(Code, {.Pos = FPosition,
                                                               .Line = FIncrement,
                                                               .Page = std::max(1, FPage),
                                                               .Track = Track,
                                                               .Top = 0,
                                                               .Bottom = MaxPosition()});
  if (NewPos) SetPosition(*NewPos);
}

// [SECTION] TScrollingWinControl ------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {
  FHorzScrollBar = TControlScrollBar::Create(this, sbHorizontal);
  FVertScrollBar = TControlScrollBar::Create(this, sbVertical);
}

void TScrollingWinControl::Destroy() {
  inherited::Destroy();
  FreeAndNil(FHorzScrollBar);
  FreeAndNil(FVertScrollBar);
}

void TScrollingWinControl::SetAutoScroll(bool AValue) {
  if (FAutoScroll == AValue) return;
  FAutoScroll = AValue;
  if (!AValue) {
    // The bars keep no range of their own once the children stop driving it.
    FHorzScrollBar->FRange = 0;
    FVertScrollBar->FRange = 0;
  }
  UpdateScrollBars();
}

bool TScrollingWinControl::AutoScrollEnabled() const { return FAutoScroll && !GetAutoSize(); }

void TScrollingWinControl::CalcAutoRange() {
  if (!AutoScrollEnabled()) return;
  FHorzScrollBar->CalcAutoRange();
  FVertScrollBar->CalcAutoRange();
}

void TScrollingWinControl::UpdateScrollBars() {
  if (FUpdatingScrollBars > 0 || IsDestroying() || !FHorzScrollBar || !FVertScrollBar) return;
  if (IsLoading()) return;
  ++FUpdatingScrollBars;
  try {
    CalcAutoRange();
    TControlScrollBar* H = FHorzScrollBar;
    TControlScrollBar* V = FVertScrollBar;
    // The client area without the bars: the window's client rectangle plus the bars it shows.
    TRect R = GetClientRect();
    Integer FullW = R.Width();
    Integer FullH = R.Height();
    if (HandleAllocated()) {
      LONG Style = GetWindowLong(GetHandle(), GWL_STYLE);
      if (Style & WS_VSCROLL) FullW += GetSystemMetrics(SM_CXVSCROLL);
      if (Style & WS_HSCROLL) FullH += GetSystemMetrics(SM_CYHSCROLL);
    }
    // A bar that shows takes room from the other direction, which may make that one needed too.
    bool NeedH = false, NeedV = false;
    Integer W = FullW, Ht = FullH;
    for (int Pass = 0; Pass < 3; ++Pass) {
      NeedH = H->FVisible && H->FRange > W;
      NeedV = V->FVisible && V->FRange > Ht;
      Integer NewW = FullW - (NeedV ? GetSystemMetrics(SM_CXVSCROLL) : 0);
      Integer NewH = FullH - (NeedH ? GetSystemMetrics(SM_CYHSCROLL) : 0);
      if (NewW == W && NewH == Ht) break;
      W = NewW;
      Ht = NewH;
    }
    W = std::max(0, W);
    Ht = std::max(0, Ht);
    H->FShowing = NeedH;
    V->FShowing = NeedV;
    H->FPage = W;
    V->FPage = Ht;
    H->FCalcRange = NeedH ? H->FRange - W : 0;
    V->FCalcRange = NeedV ? V->FRange - Ht : 0;
    for (TControlScrollBar* Bar : {H, V}) {
      if (HandleAllocated()) {
        SCROLLINFO Info;
        Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        Info.nMin = 0;
        if (Bar->FShowing) {
          Info.nMax = Bar->FRange - 1;
          Info.nPage = static_cast<UINT>(Bar->FPage);
        } else {
          Info.nMax = 0;
          Info.nPage = 0;
        }
        Info.nPos = std::clamp(Bar->FPosition, 0, Bar->MaxPosition());
        SetScrollInfo(GetHandle(), Bar->FKind == sbHorizontal ? SB_HORZ : SB_VERT, &Info, TRUE);
      }
      // A range that shrank (or a bar that went) takes the position back with it.
      Integer Clamped = std::clamp(Bar->FPosition, 0, Bar->MaxPosition());
      if (Clamped != Bar->FPosition) {
        Integer Delta = Bar->FPosition - Clamped;
        Bar->FPosition = Clamped;
        if (Bar->FKind == sbHorizontal)
          ScrollBy(Delta, 0);
        else
          ScrollBy(0, Delta);
      }
    }
  } catch (...) {
    --FUpdatingScrollBars;
    throw;
  }
  --FUpdatingScrollBars;
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || AControl == this || !ContainsControl(AControl)) return;
  // The control's bounds in this control's client coordinates, widened by the margins.
  TRect R = AControl->GetBoundsRect();
  if (AControl->GetParent() != this) {
    TPoint Origin = ScreenToClient(AControl->GetParent()->ClientToScreen(Point(0, 0)));
    R = Bounds(R.left + Origin.x, R.top + Origin.y, R.Width(), R.Height());
  }
  R.left -= FHorzScrollBar->FMargin;
  R.right += FHorzScrollBar->FMargin;
  R.top -= FVertScrollBar->FMargin;
  R.bottom += FVertScrollBar->FMargin;
  TRect Client = GetClientRect();
  // Too wide or too high to fit: its top left corner wins.
  if (R.left < 0)
    FHorzScrollBar->SetPosition(FHorzScrollBar->FPosition + R.left);
  else if (R.right > Client.right)
    FHorzScrollBar->SetPosition(FHorzScrollBar->FPosition +
                                std::min(R.right - Client.right, R.left));
  if (R.top < 0)
    FVertScrollBar->SetPosition(FVertScrollBar->FPosition + R.top);
  else if (R.bottom > Client.bottom)
    FVertScrollBar->SetPosition(FVertScrollBar->FPosition +
                                std::min(R.bottom - Client.bottom, R.top));
}

void TScrollingWinControl::AutoScrollInView(TControl* AControl) {
  if (AControl && FAutoScroll && !IsLoading() && !AControl->IsLoading()) ScrollInView(AControl);
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& ARect) {
  // The ranges first: aligned children share the whole scrolled content (AdjustClientRect).
  CalcAutoRange();
  inherited::AlignControls(AControl, ARect);
  UpdateScrollBars();
}

void TScrollingWinControl::AdjustClientRect(TRect& ARect) {
  // Aligned children lay out over the content, not over the visible part of it.
  ARect = Bounds(-FHorzScrollBar->FPosition, -FVertScrollBar->FPosition,
                 std::max<Integer>(FHorzScrollBar->FRange, ARect.Width()),
                 std::max<Integer>(FVertScrollBar->FRange, ARect.Height()));
  inherited::AdjustClientRect(ARect);
}

void TScrollingWinControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Scrolling repaints what it uncovers; the class needs no full redraw on resizing.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TScrollingWinControl::CreateWnd() {
  inherited::CreateWnd();
  UpdateScrollBars();
}

void TScrollingWinControl::WMSize(TWMSize& Message) {
  inherited::WMSize(Message);
  UpdateScrollBars();
}

void TScrollingWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_HSCROLL: {
      TWMScroll M(Message);
      // A scroll-bar control sends its own notices; only the window's own bar is ours.
      if (M.ScrollBar() == nullptr) {
        FHorzScrollBar->ScrollMessage(M);
        return;
      }
      break;
    }
    case WM_VSCROLL: {
      TWMScroll M(Message);
      if (M.ScrollBar() == nullptr) {
        FVertScrollBar->ScrollMessage(M);
        return;
      }
      break;
    }
    case CM_CONTROLLISTCHANGE:
    case CM_CONTROLCHANGE:
      inherited::Dispatch(Message);
      UpdateScrollBars();
      return;
    default:
      break;
  }
  inherited::Dispatch(Message);
}

// [SECTION] Parent forms --------------------------------------------------------------------------

TCustomForm* GetParentForm(TControl* AControl, bool ATopForm) {
  TControl* C = AControl;
  if (!C) return nullptr;
  while (C->GetParent() && (ATopForm || !dynamic_cast<TCustomForm*>(C))) C = C->GetParent();
  return dynamic_cast<TCustomForm*>(C);
}

TCustomForm* ValidParentForm(TControl* AControl, bool ATopForm) {
  TCustomForm* Form = GetParentForm(AControl, ATopForm);
  if (!Form)
    throw EInvalidOperation::CreateFmt(SParentRequired, {AControl ? AControl->GetName() : ""});
  return Form;
}

// [SECTION] TCustomForm: creation and destruction -------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) { InitForm(); }

TCustomForm::TCustomForm(TComponent* AOwner, Integer) : TScrollingWinControl(AOwner) {
  FCreateNew = true;
  InitForm();
}

void TCustomForm::InitForm() {
  // A stored Visible, and showing, wait until the form is complete (AfterConstruction).
  FFormState.Include(fsCreating);
  FControlStyle =
      TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  FLeft = 0;
  FTop = 0;
  FWidth = 320;
  FHeight = 240;
  SetColor(clBtnFace);
  SetParentColor(false);
  SetParentFont(false);
  // New forms size themselves by their client area and scroll only when asked to.
  FAutoScroll = false;
  FPixelsPerInch = 96;
}

void TCustomForm::AfterConstruction() {
  // The owner hears of the form as its final class first, then the layout is read into it.
  inherited::AfterConstruction();
  Screen->AddForm(this);
  if (!FCreateNew) ReadStoredLayout();
  // An exception from OnCreate goes on: the form is not made (its creation fails).
  DoCreate();
  FFormState.Exclude(fsCreating);
  if (FFormState.Contains(fsVisible)) {
    FFormState.Exclude(fsVisible);
    SetVisible(true);
  }
}

void TCustomForm::BeforeDestruction() {
  // OnDestroy sees a complete form: nothing it owns is gone and nothing is marked destroying
  // (unless the form's owner is itself being destroyed).
  RunHandler(this, [this] { DoDestroy(); });
  inherited::BeforeDestruction();
}

void TCustomForm::Destroy() {
  if (FModalAlive) *FModalAlive = false;
  for (bool* Run : FHandlerRuns) *Run = false;
  if (Application && Application->GetMainForm() == this) Application->FMainForm = nullptr;
  if (Screen) Screen->RemoveForm(this);
  FActionHandlers.clear();
  FActiveControl = nullptr;
  FFocusedControl = nullptr;
  if (FMenu && FormMenuHooks.AsComponent)
    if (TComponent* M = FormMenuHooks.AsComponent(FMenu)) RemoveFreeNotification(M);
  FMenu = nullptr;
  inherited::Destroy();
  if (FCanvas) FreeAndNil(FCanvas);
}

void TCustomForm::DoCreate() { FOnCreate(this); }
void TCustomForm::DoDestroy() { FOnDestroy(this); }
void TCustomForm::DoShow() { FOnShow(this); }
void TCustomForm::DoHide() { FOnHide(this); }
void TCustomForm::DoClose(TCloseAction& AAction) { FOnClose(this, AAction); }
void TCustomForm::Activate() { FOnActivate(this); }
void TCustomForm::Deactivate() { FOnDeactivate(this); }
void TCustomForm::Paint() { FOnPaint(this); }

void TCustomForm::Loaded() {
  inherited::Loaded();
  // A stored ActiveControl is kept as it is: whether it can take the focus is known only when
  // the form is shown.
  UpdateScrollBars();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation == opInsert) {
    // The actions unit's lists join the form's shortcut and idle processing by being owned.
    if (AComponent && AComponent->GetOwner() == this)
      if (auto* H = dynamic_cast<IFormActionHandler*>(AComponent)) AddActionHandler(H);
  } else if (AComponent) {
    if (auto* H = dynamic_cast<IFormActionHandler*>(AComponent)) RemoveActionHandler(H);
    if (static_cast<TComponent*>(FActiveControl) == AComponent) FActiveControl = nullptr;
    if (static_cast<TComponent*>(FFocusedControl) == AComponent) FFocusedControl = nullptr;
    if (FMenu && FormMenuHooks.AsComponent && FormMenuHooks.AsComponent(FMenu) == AComponent) {
      FMenu = nullptr;
      if (FormMenuHooks.MenuChanged && !IsDestroying()) FormMenuHooks.MenuChanged(this);
    }
  }
  if (FDesigner) FDesigner->Notification(AComponent, AOperation);
}

// [SECTION] TCustomForm: design state -------------------------------------------------------------

void TCustomForm::SetDesigner(IDesignerHook* AValue) { FDesigner = AValue; }

void TCustomForm::ValidateRename(TComponent* AComponent, const String& ACurName,
                                 const String& ANewName) {
  inherited::ValidateRename(AComponent, ACurName, ANewName);
  // The form's own rename (AComponent nil) reaches the designer in ChangeName, whoever owns it.
  if (FDesigner && AComponent) FDesigner->ValidateRename(AComponent, ACurName, ANewName);
}

void TCustomForm::ChangeName(const String& ANewName) {
  if (FDesigner) {
    try {
      FDesigner->ValidateRename(nullptr, GetName(), ANewName);
    } catch (...) {
      // The owner's field was unbound for the rename: bind it again, the name stays.
      SetReference(true);
      throw;
    }
  }
  inherited::ChangeName(ANewName);
}

void TCustomForm::PaintWindow(HDC DC) {
  TCanvas* C = GetCanvas();
  C->SetHandle(DC);
  try {
    // At design time the designer paints the background (its grid); the children paint over it.
    if (FDesigner && IsDesigning())
      FDesigner->PaintGrid();
    else
      Paint();
  } catch (...) {
    C->SetHandle(nullptr);
    throw;
  }
  C->SetHandle(nullptr);
}

void TCustomForm::WMPaint(TWMPaint& Message) {
  // A form always paints itself (OnPaint, or the designer's grid), with or without children.
  if (HandleAllocated() && IsIconic(GetHandle())) {
    inherited::WMPaint(Message);
    return;
  }
  TControlStateScope Painting(this, csCustomPaint);
  inherited::WMPaint(Message);
}

TCanvas* TCustomForm::GetCanvas() {
  if (!FCanvas) {
    auto* C = TControlCanvas::Create();
    C->SetControl(this);
    FCanvas = C;
  }
  return FCanvas;
}

// [SECTION] TCustomForm: focus --------------------------------------------------------------------

bool TCustomForm::SendFocusMessage(TControl* AControl, UINT AMsg) {
  // A handler that moves the focus elsewhere starts a newer focus change; this one stops.
  Integer Count = FFocusCount;
  AControl->Perform(AMsg, 0, 0);
  return FFocusCount == Count;
}

bool TCustomForm::SetFocusedControl(TWinControl* AControl) {
  if (!AControl) return false;
  ++FFocusCount;
  // With a designer the form keeps its active control: design clicks do not move it.
  if (!FDesigner && AControl != this) FActiveControl = AControl;
  TScreen* S = Screen.Get();
  S->SetFocused(this, AControl);
  if (AControl->GetControlState().Contains(csFocusing)) return true;
  AControl->SetControlState(AControl->GetControlState() + TControlState{csFocusing});
  struct TFocusing {
    TWinControl* C;
    ~TFocusing() { C->SetControlState(C->GetControlState() - TControlState{csFocusing}); }
  } Focusing{AControl};
  if (S->FFocusedForm != this) {
    if (TCustomForm* Old = S->FFocusedForm) {
      S->FFocusedForm = nullptr;
      if (!SendFocusMessage(Old, CM_DEACTIVATE)) return false;
    }
    S->FFocusedForm = this;
    if (!SendFocusMessage(this, CM_ACTIVATE)) return false;
  }
  if (!FFocusedControl) FFocusedControl = this;
  if (FFocusedControl != AControl) {
    // Leave the controls that do not hold the new one, innermost first...
    while (FFocusedControl && !FFocusedControl->ContainsControl(AControl)) {
      TWinControl* Leaving = FFocusedControl;
      FFocusedControl = FFocusedControl->GetParent();
      if (!SendFocusMessage(Leaving, CM_EXIT)) return false;
    }
    // ...then enter from the outermost down to the control itself.
    while (FFocusedControl != AControl) {
      TWinControl* Entering = AControl;
      while (Entering->GetParent() && Entering->GetParent() != FFocusedControl)
        Entering = Entering->GetParent();
      FFocusedControl = Entering;
      if (!SendFocusMessage(Entering, CM_ENTER)) return false;
    }
    for (TWinControl* P = AControl->GetParent(); P; P = P->GetParent())
      if (auto* SC = dynamic_cast<TScrollingWinControl*>(P)) SC->AutoScrollInView(AControl);
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(AControl));
  }
  return true;
}

void TCustomForm::DefocusControl(TWinControl* AControl, bool ARemoving) {
  if (!AControl) return;
  if (ARemoving && FFocusedControl && AControl->ContainsControl(FFocusedControl))
    FFocusedControl = AControl->GetParent();
  if (ARemoving && Screen) Screen->ControlRemoved(AControl);
  if (FActiveControl && AControl->ContainsControl(FActiveControl)) SetActiveControl(nullptr);
}

void TCustomForm::SetActiveControl(TWinControl* AValue) {
  if (FActiveControl == AValue) return;
  if (AValue && !IsLoading()) {
    if (AValue == this || GetParentForm(AValue) != this || !AValue->CanFocus())
      throw EInvalidOperation(SCannotFocus);
  }
  FActiveControl = AValue;
  if (!IsLoading() && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* AControl) {
  bool WasActive = FActive;
  SetActiveControl(AControl);
  if (!WasActive) SetFocus();
}

void TCustomForm::SetFocus() {
  if (FActive) return;
  if (!GetVisible() || !GetEnabled()) throw EInvalidOperation(SCannotFocus);
  SetWindowFocus();
}

void TCustomForm::SetWindowFocus() {
  HWND Target = nullptr;
  if (FActiveControl && !FDesigner && FActiveControl->CanFocus())
    Target = FActiveControl->GetHandle();
  else if (HandleAllocated())
    Target = GetHandle();
  if (Target) ::SetFocus(Target);
}

void TCustomForm::SetActive(bool AValue) {
  FActive = AValue;
  if (!AValue) return;
  if (!FActiveControl && !IsDesigning())
    FActiveControl = FindNextControl(nullptr, true, true, false);
  SetWindowFocus();
}

// [SECTION] TCustomForm: keys and idle updates ----------------------------------------------------

bool TCustomForm::IsShortCut(TWMKey& AMessage) {
  bool Handled = false;
  FOnShortCut(AMessage, Handled);
  if (Handled) return true;
  if (FMenu && FormMenuHooks.IsShortCut && FormMenuHooks.IsShortCut(FMenu, AMessage)) return true;
  return ForEachActionHandler(
      [&](IFormActionHandler* H) { return H->FormShortCut(this, AMessage); });
}

// Asks every action handler in the order they joined until one answers true. A handler may leave,
// free itself or free the whole form while it runs: the run asks a copy, skips handlers that left
// and stops when the form is gone.
template <class F>
bool TCustomForm::ForEachActionHandler(F AFunc) {
  bool Alive = true;
  FHandlerRuns.push_back(&Alive);
  std::vector<IFormActionHandler*> Handlers = FActionHandlers;
  bool Answered = false;
  try {
    for (IFormActionHandler* H : Handlers) {
      if (std::find(FActionHandlers.begin(), FActionHandlers.end(), H) == FActionHandlers.end())
        continue;
      Answered = AFunc(H);
      if (!Alive || Answered) break;
    }
  } catch (...) {
    if (Alive) FHandlerRuns.pop_back();
    throw;
  }
  if (Alive) FHandlerRuns.pop_back();
  return Answered;
}

void TCustomForm::AddActionHandler(IFormActionHandler* AHandler) {
  if (AHandler &&
      std::find(FActionHandlers.begin(), FActionHandlers.end(), AHandler) == FActionHandlers.end())
    FActionHandlers.push_back(AHandler);
}

void TCustomForm::RemoveActionHandler(IFormActionHandler* AHandler) {
  FActionHandlers.erase(std::remove(FActionHandlers.begin(), FActionHandlers.end(), AHandler),
                        FActionHandlers.end());
}

void TCustomForm::UpdateActions() {
  if (IsDesigning()) return;
  ForEachActionHandler([&](IFormActionHandler* H) {
    H->FormUpdateActions(this);
    return false;
  });
}

// [SECTION] TCustomForm: window and appearance ----------------------------------------------------

void TCustomForm::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.WindowClass.style |= CS_DBLCLKS;
  if (GetParent()) return;
  bool TopLevel = !GetParentWindow();
  if (TopLevel) {
    Params.Style &= ~(WS_CHILD | WS_POPUP | WS_GROUP | WS_TABSTOP);
    Params.WndParent = nullptr;
  }
  if (IsDesigning() && TopLevel) {
    // A form designed in its own window always has a full frame.
    Params.Style |= WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    return;
  }
  if (TopLevel && !IsDesigning()) {
    if (FPosition == poDefault || FPosition == poDefaultPosOnly) {
      Params.X = CW_USEDEFAULT;
      Params.Y = CW_USEDEFAULT;
    }
    if (FPosition == poDefault || FPosition == poDefaultSizeOnly) {
      Params.Width = CW_USEDEFAULT;
      Params.Height = CW_USEDEFAULT;
    }
  }
  TBorderIcons Icons = FBorderIcons;
  switch (FBorderStyle) {
    case bsNone:
      if (TopLevel) Params.Style |= WS_POPUP;
      Icons = {};
      break;
    case bsSingle:
      Params.Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      if (TopLevel) Params.Style |= WS_POPUP;
      Params.Style |= WS_CAPTION;
      Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      Icons = Icons * TBorderIcons{biSystemMenu, biHelp};
      break;
    case bsToolWindow:
      Params.Style |= WS_CAPTION | WS_BORDER;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      Icons = Icons * TBorderIcons{biSystemMenu};
      break;
    case bsSizeToolWin:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      Icons = Icons * TBorderIcons{biSystemMenu};
      break;
  }
  if (Icons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
  if (Icons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
  if (Icons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
  if (Icons.Contains(biHelp) && !Icons.Contains(biMinimize) && !Icons.Contains(biMaximize))
    Params.ExStyle |= WS_EX_CONTEXTHELP;
  if (FFormStyle == fsStayOnTop && TopLevel) Params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::CreateWnd() {
  // The application's window exists before any form's, so that it hears the first activation.
  Application.Get();
  inherited::CreateWnd();
  // The menu bar first: it is part of the frame, and the stored client size excludes it.
  if (FMenu && FormMenuHooks.MenuChanged) FormMenuHooks.MenuChanged(this);
  // A client size read before the window existed, now that its frame is known.
  if (FClientWidth > 0) TControl::SetClientWidth(FClientWidth);
  if (FClientHeight > 0) TControl::SetClientHeight(FClientHeight);
  FClientWidth = 0;
  FClientHeight = 0;
}

void TCustomForm::DestroyWnd() {
  // The window goes; so does the record of which of its controls had the focus.
  FActive = false;
  inherited::DestroyWnd();
}

void TCustomForm::SetClientWidth(Integer AValue) {
  if (!HandleAllocated()) FClientWidth = AValue;
  TControl::SetClientWidth(AValue);
}

void TCustomForm::SetClientHeight(Integer AValue) {
  if (!HandleAllocated()) FClientHeight = AValue;
  TControl::SetClientHeight(AValue);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle AValue) {
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  if (HandleAllocated() && !IsDesigning()) RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons AValue) {
  if (FBorderIcons == AValue) return;
  FBorderIcons = AValue;
  if (HandleAllocated() && !IsDesigning()) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle AValue) {
  if (FFormStyle == AValue) return;
  bool TopMostChange = (AValue == fsStayOnTop) != (FFormStyle == fsStayOnTop);
  FFormStyle = AValue;
  // Stay-on-top switches at run time without a new window.
  if (TopMostChange && HandleAllocated() && !IsDesigning() && !GetParent() && !GetParentWindow())
    SetWindowPos(GetHandle(), AValue == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetPosition(TPosition AValue) { FPosition = AValue; }

TWindowState TCustomForm::GetWindowState() const { return FWindowState; }

void TCustomForm::SetWindowState(TWindowState AValue) {
  if (FWindowState == AValue) return;
  FWindowState = AValue;
  if (!IsDesigning() && GetShowing() && HandleAllocated()) {
    static const int Cmd[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
    ShowWindow(GetHandle(), Cmd[AValue]);
  }
}

void TCustomForm::SetMenu(TMainMenu* AValue) {
  if (FMenu == AValue) return;
  if (FMenu && FormMenuHooks.AsComponent)
    if (TComponent* Old = FormMenuHooks.AsComponent(FMenu)) RemoveFreeNotification(Old);
  FMenu = AValue;
  if (FMenu && FormMenuHooks.AsComponent)
    if (TComponent* New = FormMenuHooks.AsComponent(FMenu)) New->FreeNotification(this);
  if (FormMenuHooks.MenuChanged && HandleAllocated()) FormMenuHooks.MenuChanged(this);
}

// [SECTION] TCustomForm: showing, closing and modal loops -----------------------------------------

void TCustomForm::SetVisible(bool AValue) {
  if (FFormState.Contains(fsCreating)) {
    if (AValue)
      FFormState.Include(fsVisible);
    else
      FFormState.Exclude(fsVisible);
    return;
  }
  TControl::SetVisible(AValue);
}

void TCustomForm::VisibleChanging() {
  if (FFormStyle == fsMDIChild && GetVisible() && !IsDesigning())
    throw EInvalidOperation("Cannot hide an MDI Child Form");
  inherited::VisibleChanging();
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::PlaceOnShow() {
  if (FPlaced || IsDesigning() || GetParent() || GetParentWindow()) return;
  FPlaced = true;
  TRect Area;
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      Area = Rect(0, 0, Screen->GetWidth(), Screen->GetHeight());
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* Around = Application->GetMainForm();
      if (FPosition == poOwnerFormCenter)
        if (auto* Owner = dynamic_cast<TCustomForm*>(GetOwner())) Around = Owner;
      if (Around && Around != this)
        Area = Around->GetBoundsRect();
      else
        Area = Rect(0, 0, Screen->GetWidth(), Screen->GetHeight());
      break;
    }
    default:
      return;
  }
  // Truncating division, and never off the desktop's top left corner.
  Integer X = std::max<Integer>(0, Area.left + (Area.Width() - GetWidth()) / 2);
  Integer Y = std::max<Integer>(0, Area.top + (Area.Height() - GetHeight()) / 2);
  SetBounds(X, Y, GetWidth(), GetHeight());
}

void TCustomForm::CMShowingChanged(TMessage& Message) {
  (void)Message;
  if (FFormState.Contains(fsShowing)) throw EInvalidOperation(SVisibleChanged);
  FFormState.Include(fsShowing);
  struct TShowing {
    TFormState& S;
    ~TShowing() { S.Exclude(fsShowing); }
  } Guard{FFormState};
  if (GetShowing()) {
    RunHandler(this, [this] { DoShow(); });
    PlaceOnShow();
    // A form inside a foreign window shows without taking the activation.
    int Cmd = SW_SHOWNORMAL;
    if (GetParentWindow() || IsDesigning())
      Cmd = SW_SHOWNA;
    else if (FWindowState == wsMaximized)
      Cmd = SW_SHOWMAXIMIZED;
    else if (FWindowState == wsMinimized)
      Cmd = SW_SHOWMINIMIZED;
    ShowWindow(GetHandle(), Cmd);
  } else {
    if (!IsDestroying()) RunHandler(this, [this] { DoHide(); });
    if (HandleAllocated()) ShowWindow(GetHandle(), SW_HIDE);
  }
}

bool TCustomForm::CloseQuery() {
  bool CanClose = true;
  FOnCloseQuery(this, CanClose);
  return CanClose;
}

void TCustomForm::Close() {
  // A modal form ends its loop, which runs the close query and OnClose itself.
  if (FFormState.Contains(fsModal)) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction Action = caHide;
  if (FFormStyle == fsMDIChild) Action = FBorderIcons.Contains(biMinimize) ? caMinimize : caNone;
  DoClose(Action);
  if (Action == caNone) return;
  if (Application && Application->GetMainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (Action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Release();
      break;
    default:
      break;
  }
}

void TCustomForm::SetModalResult(TModalResult AValue) {
  FModalResult = AValue;
  // The loop may be waiting for input; a message lets it look at the result.
  if (AValue != mrNone && FFormState.Contains(fsModal) && HandleAllocated())
    PostMessage(GetHandle(), WM_NULL, 0, 0);
}

void TCustomForm::Release() {
  // Posted, so that the messages already waiting (and the handler that calls Release) finish
  // with a live form.
  PostMessage(GetHandle(), CM_RELEASE, 0, 0);
}

void TCustomForm::CloseModal() {
  TCloseAction Action = caNone;
  if (CloseQuery()) {
    Action = caHide;
    DoClose(Action);
  }
  switch (Action) {
    case caNone:
      FModalResult = mrNone;
      break;
    case caFree:
      Release();
      break;
    default:
      break;
  }
}

TModalResult TCustomForm::ShowModal() {
  if (GetVisible() || !GetEnabled() || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
    throw EInvalidOperation(SCannotShowModal);
  // A drag or a press in progress elsewhere ends before the loop starts.
  if (HWND Capture = GetCapture()) SendMessage(Capture, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  TApplication* App = Application.Get();
  // A handler inside the loop may free the form (instead of Release); the loop then ends as
  // cancelled and touches nothing of it.
  bool Alive = true;
  bool* OuterAlive = FModalAlive;
  FModalAlive = &Alive;
  App->ModalStarted();
  FFormState.Include(fsModal);
  HWND ActiveBefore = GetActiveWindow();
  TDisabledWindows Disabled;
  // Gives the other windows and the activation back however the loop ends (an exception from
  // the test screen's idle check included), and hides the form first.
  struct TRestore {
    TCustomForm* Form;
    TApplication* App;
    TDisabledWindows& Disabled;
    HWND& ActiveBefore;
    bool& Alive;
    bool* OuterAlive;
    ~TRestore() {
      if (Alive && !Form->IsDestroying()) Form->Hide();
      Disabled.Enable();
      if (ActiveBefore && IsWindow(ActiveBefore)) SetActiveWindow(ActiveBefore);
      if (Alive) {
        Form->FFormState.Exclude(fsModal);
        Form->FModalAlive = OuterAlive;
      }
      App->ModalFinished();
    }
  } Restore{this, App, Disabled, ActiveBefore, Alive, OuterAlive};
  Disabled.Disable(GetHandle());
  Show();
  FModalResult = mrNone;
  TModalResult Result = mrCancel;
  for (;;) {
    App->HandleMessage();
    if (!Alive) break;
    if (App->GetTerminated())
      FModalResult = mrCancel;
    else if (FModalResult != mrNone)
      CloseModal();
    if (!Alive) break;
    if (FModalResult != mrNone) {
      Result = FModalResult;
      if (GetActiveWindow() != GetHandle()) ActiveBefore = nullptr;
      break;
    }
  }
  return Result;
}

// [SECTION] TCustomForm: messages -----------------------------------------------------------------

void TCustomForm::MouseWheelHandler(TMessage& Message) {
  if (FFocusedControl && FFocusedControl != this)
    Message.Result = FFocusedControl->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
  else
    inherited::MouseWheelHandler(Message);
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_COMMAND:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      // The main menu's messages; in design state the designer had them first and the menu
      // stays quiet.
      if (FMenu && !IsDesigning() && FormMenuHooks.MenuMessage &&
          FormMenuHooks.MenuMessage(FMenu, Message))
        return;
      break;
    case WM_ACTIVATE: {
      TWMActivate M(Message);
      WMActivate(M);
      return;
    }
    case WM_CLOSE:
      WMClose(Message);
      return;
    case WM_SYSCOMMAND: {
      TWMSysCommand M(Message);
      WMSysCommand(M);
      return;
    }
    case WM_SIZE:
      // The window state follows the user's minimising and maximising.
      if (!IsDesigning()) {
        if (Message.WParam == SIZE_MINIMIZED)
          FWindowState = wsMinimized;
        else if (Message.WParam == SIZE_MAXIMIZED)
          FWindowState = wsMaximized;
        else if (Message.WParam == SIZE_RESTORED)
          FWindowState = wsNormal;
      }
      break;
    case CM_ACTIVATE:
      CMActivate(Message);
      return;
    case CM_DEACTIVATE:
      CMDeactivate(Message);
      return;
    case CM_RELEASE:
      CMRelease(Message);
      return;
    default:
      break;
  }
  inherited::Dispatch(Message);
}

void TCustomForm::WMActivate(TWMActivate& Message) { SetActive(Message.Active() != WA_INACTIVE); }

void TCustomForm::WMClose(TMessage& Message) {
  (void)Message;
  Close();
}

void TCustomForm::WMSysCommand(TWMSysCommand& Message) {
  // Alt+key of a form without a menu of its own belongs to the main form's menu: the
  // application hears of it through the queue.
  if (Message.CmdType() == SC_KEYMENU && !FMenu && Application && Application->GetMainForm() &&
      Application->GetMainForm() != this) {
    PostMessage(Application->GetHandle(), CM_APPSYSCOMMAND, Message.Message.WParam,
                Message.Message.LParam);
    return;
  }
  inherited::Dispatch(Message.Message);
}

void TCustomForm::CMActivate(TMessage& Message) {
  (void)Message;
  if (!IsLoading()) RunHandler(this, [this] { Activate(); });
}

void TCustomForm::CMDeactivate(TMessage& Message) {
  (void)Message;
  if (!IsLoading()) RunHandler(this, [this] { Deactivate(); });
}

void TCustomForm::CMRelease(TMessage& Message) {
  (void)Message;
  // The last thing the handler does: nothing of the form may be touched afterwards.
  Free();
}
