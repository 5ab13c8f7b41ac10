// The design panel and its hosted form: where an active designer's root lives.

#include "designer/KVXDsgDesigner_p.h"

// [SECTION] TDesignPanelForm ----------------------------------------------------------------------

TDesignPanelForm::TDesignPanelForm(TKVXCustomDesignPanel* ADesignPanel)
    : TForm(nullptr, 0), FDesignPanel(ADesignPanel) {
  SetBorderStyle(bsNone);
  SetBorderIcons({});
  SetPosition(poDesigned);
}

bool TDesignPanelForm::SetFocusedControl(TWinControl*) { return true; }

void TDesignPanelForm::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style &= ~(WS_POPUP | WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_THICKFRAME |
                    WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  // A child window needs its parent: until the panel's window exists the form stays a hidden
  // pop-up.
  if (GetParentWindow())
    Params.Style |= WS_CHILD | WS_GROUP | WS_TABSTOP;
  else
    Params.Style |= WS_POPUP;
  Params.ExStyle &= ~(WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME);
}

void TDesignPanelForm::CreateWnd() {
  inherited::CreateWnd();
  if (FDesignPanel->IsUsed()) FDesignPanel->GetEngine()->AttachRootWindow(GetHandle());
}

void TDesignPanelForm::DestroyWnd() {
  if (FDesignPanel->IsUsed()) FDesignPanel->GetEngine()->AttachRootWindow(nullptr);
  inherited::DestroyWnd();
}

void TDesignPanelForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (FDesignPanel->IsUsed()) FDesignPanel->GetEngine()->FocusDesignForm();
      break;
  }
  inherited::Dispatch(Message);
}

// [SECTION] TKVXCustomDesignPanel -----------------------------------------------------------------

TKVXCustomDesignPanel::TKVXCustomDesignPanel(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FWidth = 185;
  FHeight = 41;
  FParentColor = false;
  FColor = clWindow;
  SetTabStop(true);
  FForm = TDesignPanelForm::Create(this);
  FForm->SetVisible(false);
  FScrollCtrl = TControl::Create(FForm);
  FScrollCtrl->SetBounds(0, 0, 0, 0);
  FScrollCtrl->SetParent(FForm);
  CopyAppearance();
}

void TKVXCustomDesignPanel::Destroy() {
  // The hosted form is not owned as a component (it must not be streamed or listed with the
  // panel's owner), so the panel frees it itself, after its window went.
  if (FForm) {
    TDesignPanelForm* Form = FForm;
    FForm = nullptr;
    FScrollCtrl = nullptr;
    Form->Free();
  }
  inherited::Destroy();
}

void TKVXCustomDesignPanel::SetEngine(TEngine* AEngine) {
  FEng = AEngine;
  // A free panel scrolls over nothing: the extent of a root that left would stay otherwise.
  if (!FEng) UpdateScrollExtent();
  UpdateFormParent();
  FocusDesignForm();
}

void TKVXCustomDesignPanel::UpdateFormParent() {
  if (!FForm) return;
  if (IsUsed() && HandleAllocated()) {
    FForm->SetParentWindow(GetHandle());
    PlaceForm();
    FForm->SetVisible(true);
  } else if (!IsUsed()) {
    // A free panel keeps its form hidden and out of its window: a shown form without a parent
    // window would be a window of its own on the desktop.
    FForm->SetVisible(false);
    FForm->SetParentWindow(nullptr);
  }
}

void TKVXCustomDesignPanel::UpdateScrollExtent() {
  if (!FScrollCtrl) return;
  if (IsUsed()) {
    TWinControl* Root = FEng->GetRootControl();
    FScrollCtrl->SetBounds(Root->GetLeft(), Root->GetTop(), Root->GetWidth(), Root->GetHeight());
  } else {
    FScrollCtrl->SetBounds(0, 0, 0, 0);
  }
}

void TKVXCustomDesignPanel::PlaceForm() {
  if (!FForm) return;
  TRect R = GetClientRect();
  FForm->SetBounds(R.left, R.top, R.Width(), R.Height());
}

void TKVXCustomDesignPanel::CopyAppearance() {
  if (!FForm) return;
  FForm->SetColor(GetColor());
  FForm->SetCursor(GetCursor());
  FForm->SetBiDiMode(GetBiDiMode());
  FForm->SetFont(GetFont());
  FForm->SetShowHint(GetShowHint());
  FForm->SetStyleElements(GetStyleElements());
}

void TKVXCustomDesignPanel::FocusDesignForm() {
  if (IsUsed() && HandleAllocated() && Focused()) FEng->FocusDesignForm();
}

void TKVXCustomDesignPanel::SetBorderStyle(TBorderStyle AValue) {
  if (AValue != bsNone && AValue != bsSingle) return;
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  RecreateWnd();
}

bool TKVXCustomDesignPanel::GetAutoScroll() const { return FForm->GetAutoScroll(); }
void TKVXCustomDesignPanel::SetAutoScroll(bool AValue) { FForm->SetAutoScroll(AValue); }
TControlScrollBar* TKVXCustomDesignPanel::GetHorzScrollBar() const {
  return FForm->GetHorzScrollBar();
}
void TKVXCustomDesignPanel::SetHorzScrollBar(TControlScrollBar* AValue) {
  FForm->SetHorzScrollBar(AValue);
}
TControlScrollBar* TKVXCustomDesignPanel::GetVertScrollBar() const {
  return FForm->GetVertScrollBar();
}
void TKVXCustomDesignPanel::SetVertScrollBar(TControlScrollBar* AValue) {
  FForm->SetVertScrollBar(AValue);
}

TPopupMenu* TKVXCustomDesignPanel::GetPopupMenu() const {
  return IsUsed() ? nullptr : inherited::GetPopupMenu();
}

void TKVXCustomDesignPanel::SetBounds(Integer ALeft, Integer ATop, Integer AWidth,
                                      Integer AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  PlaceForm();
}

void TKVXCustomDesignPanel::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
  Params.ExStyle |= WS_EX_CONTROLPARENT;
  if (FBorderStyle == bsSingle) {
    // New-style controls draw a single border as the sunken client edge when Ctl3D is on.
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TKVXCustomDesignPanel::CreateWnd() {
  inherited::CreateWnd();
  PlaceForm();
  UpdateFormParent();
}

void TKVXCustomDesignPanel::DestroyWnd() {
  // The hosted form's window is a child of the panel's: it goes first, and with it the root's.
  if (FForm && FForm->HandleAllocated()) FForm->DestroyHandle();
  inherited::DestroyWnd();
}

void TKVXCustomDesignPanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      if (GetTabStop() && CanFocus()) SetFocus();
      break;
    case WM_RBUTTONDOWN:
      if (CanFocus()) SetFocus();
      break;
  }
  inherited::Dispatch(Message);
  switch (Message.Msg) {
    case WM_SETFOCUS:
      FocusDesignForm();
      break;
    case WM_SIZE:
      PlaceForm();
      break;
    case CM_COLORCHANGED:
    case CM_CURSORCHANGED:
    case CM_BIDIMODECHANGED:
    case CM_FONTCHANGED:
    case CM_PARENTCOLORCHANGED:
    case CM_PARENTFONTCHANGED:
    case CM_PARENTBIDIMODECHANGED:
    case CM_PARENTSHOWHINTCHANGED:
    case CM_SHOWHINTCHANGED:
    case CM_STYLECHANGED:
      CopyAppearance();
      break;
  }
}

DEFINE_CLASS(TDesignPanelForm, "KVXDsgDesigner") {}

DEFINE_CLASS(TKVXCustomDesignPanel, "KVXDsgDesigner") {}

REGISTER_CLASS(TKVXDesignPanel, "KVXDsgDesigner") {
  B.Property("BorderStyle", TypeInfo(TBorderStyle), &TKVXCustomDesignPanel::GetBorderStyle,
             &TKVXCustomDesignPanel::SetBorderStyle)
      .Default(bsSingle);
  B.Property("AutoScroll", TypeInfo(Boolean), &TKVXCustomDesignPanel::GetAutoScroll,
             &TKVXCustomDesignPanel::SetAutoScroll)
      .Default(0);
  B.Property("HorzScrollBar", &TKVXCustomDesignPanel::GetHorzScrollBar,
             &TKVXCustomDesignPanel::SetHorzScrollBar);
  B.Property("VertScrollBar", &TKVXCustomDesignPanel::GetVertScrollBar,
             &TKVXCustomDesignPanel::SetVertScrollBar);
  PublishControlProperties(B, {"Align", "Anchors"});
  B.Stored(&TControl::IsAnchorsStored);
  PublishControlProperties(B, {"BiDiMode", "Color", "Constraints", "DragCursor", "DragKind",
                               "DragMode", "Enabled", "Font", "ParentBiDiMode", "ParentColor"});
  // The panel has a colour of its own (clWindow), so ParentColor is off unless set.
  B.Default(0);
  PublishControlProperties(B, {"ParentFont", "ParentShowHint", "PopupMenu", "ShowHint",
                               "StyleElements", "TabOrder", "TabStop"});
  B.Default(1);
  PublishControlProperties(
      B, {"OnClick",    "OnContextPopup", "OnDblClick",       "OnDragDrop",     "OnDragOver",
          "OnEndDrag",  "OnEnter",        "OnExit",           "OnKeyDown",      "OnKeyPress",
          "OnKeyUp",    "OnMouseDown",    "OnMouseEnter",     "OnMouseLeave",   "OnMouseMove",
          "OnMouseUp",  "OnMouseWheel",   "OnMouseWheelDown", "OnMouseWheelUp", "OnResize",
          "OnStartDrag"});
}
