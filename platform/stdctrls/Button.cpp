// Push buttons and the base of button-like controls: the action link, the press by mouse and
// Space, Default / Cancel / ModalResult and the themed push button.
//
// [SECTION] Registration
// [SECTION] Shared helpers
// [SECTION] TButtonActionLink
// [SECTION] TButtonControl: life, action and properties
// [SECTION] TButtonControl: the press
// [SECTION] TButtonControl: painting helpers
// [SECTION] TCustomButton
#include "stdctrls/Button.h"

#include "controls/Menus.h"
#include "stdctrls/Button_p.h"

#include <algorithm>
#include <cwctype>

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_CLASS(TButtonActionLink, "StdCtrls") {}
// The two base classes publish nothing themselves; TButton publishes their properties below, and
// other descendants choose their own.
DEFINE_CLASS(TButtonControl, "StdCtrls") {}
DEFINE_CLASS(TCustomButton, "StdCtrls") {}

// The framework's published order of TButton.
REGISTER_CLASS(TButton, "StdCtrls") {
  // The inherited properties are published in groups so that the button's own fall between them at
  // their places. Each Default given here has to agree with the value a new button starts with,
  // such as TabStop 1 with FTabStop in the constructor.
  PublishControlProperties(B, {"Action", "Align", "Anchors", "BiDiMode"});
  B.Property("Cancel", TypeInfo(Boolean), &TCustomButton::GetCancel, &TCustomButton::SetCancel)
      .Default(0);
  PublishControlProperties(B, {"Caption", "Constraints"});
  B.Property("Default", TypeInfo(Boolean), &TCustomButton::GetDefault, &TCustomButton::SetDefault)
      .Default(0);
  PublishControlProperties(
      B, {"DoubleBuffered", "DragCursor", "DragKind", "DragMode", "Enabled", "Font"});
  B.Property("ModalResult", TypeInfo(TModalResult), &TCustomButton::GetModalResult,
             &TCustomButton::SetModalResult)
      .Default(mrNone);
  PublishControlProperties(
      B, {"ParentBiDiMode", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"});
  B.Property("TabStop", TypeInfo(Boolean), &TWinControl::GetTabStop, &TWinControl::SetTabStop)
      .Default(1);
  PublishControlProperties(B, {"Visible"});
  B.Property("WordWrap", TypeInfo(Boolean), &TButtonControl::GetWordWrap,
             &TButtonControl::SetWordWrap)
      .Default(0);
  PublishControlProperties(
      B, {"StyleElements", "OnClick", "OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag",
          "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter",
          "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

// [SECTION] Shared helpers ------------------------------------------------------------------------

namespace {

// The code point that starts at AText[AAt] (UTF-8); AAt moves past it.
char32_t NextCodePoint(const String& AText, size_t& AAt) {
  // The lead byte tells how many bytes follow, and each of those adds six bits: C3 89 gives 3 << 6
  // | 9 = C9. AAt must lie inside the text on entry; a sequence cut off by the end of the text
  // stops there.
  auto B = static_cast<unsigned char>(AText[AAt++]);
  int More = B < 0x80 ? 0 : B < 0xE0 ? 1 : B < 0xF0 ? 2 : 3;
  char32_t C = More == 0 ? B : More == 1 ? (B & 0x1F) : More == 2 ? (B & 0x0F) : (B & 0x07);
  for (; More > 0 && AAt < AText.size(); --More)
    C = (C << 6) | (static_cast<unsigned char>(AText[AAt++]) & 0x3F);
  return C;
}

char32_t FoldCase(char32_t C) {
  return static_cast<char32_t>(std::towupper(static_cast<wint_t>(C)));
}

}  // namespace

namespace fw_detail {

// The first single ampersand decides, and the scan ends with it. In "Save && E&xit" the pair is
// skipped and the key is compared with x alone. Key 0, a caption without a marker and a lone
// ampersand at the end match nothing.
bool CaptionHasAccel(Word AKey, const String& ACaption) {
  if (AKey == 0) return false;
  for (size_t I = 0; I < ACaption.size();) {
    if (ACaption[I] != '&') {
      NextCodePoint(ACaption, I);
      continue;
    }
    ++I;
    if (I >= ACaption.size()) return false;
    // "&&" is a plain ampersand.
    if (ACaption[I] == '&') {
      ++I;
      continue;
    }
    // Both sides are folded to upper case, so the typed x and X both find "E&xit".
    return FoldCase(NextCodePoint(ACaption, I)) == FoldCase(AKey);
  }
  return false;
}

Integer FontTextHeight(TFont* AFont) {
  HDC DC = GetDC(nullptr);
  // The font is measured on the screen's DC. The old font is selected back before the DC is
  // released, because a GDI object should not stay selected in a DC that is given back.
  HGDIOBJ Old = SelectObject(DC, AFont->GetHandle());
  TEXTMETRIC M{};
  GetTextMetrics(DC, &M);
  SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  return M.tmHeight;
}

}  // namespace fw_detail

// [SECTION] TButtonActionLink ---------------------------------------------------------------------

std::optional<bool> TButtonActionLink::CheckedOf() const {
  auto* B = dynamic_cast<TButtonControl*>(FClient);
  // A client that is not a TButtonControl gives false here, not an empty optional.
  return B && B->GetChecked();
}

void TButtonActionLink::SetCheckedOf(bool AValue) {
  if (auto* B = dynamic_cast<TButtonControl*>(FClient)) B->SetCheckedQuiet(AValue);
}

// [SECTION] TButtonControl: life, action and properties -------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  // The control paints all of itself; the capture holds the mouse from press to release.
  FControlStyle = TControlStyle{csSetCaption, csCaptureMouse, csDoubleClicks, csOpaque};
}

void TButtonControl::Dispatch(TMessage& Message) {
  // The key question is answered by the virtual DialogCode before the base class sees it, so a
  // descendant changes which keys it keeps by overriding that one method.
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DialogCode();
    return;
  }
  inherited::Dispatch(Message);
}

TControlActionLinkClass TButtonControl::GetActionLinkClass() const {
  return TButtonActionLink::StaticClass();
}

void TButtonControl::ActionChange(TObject* Sender, bool ACheckDefaults) {
  inherited::ActionChange(Sender, ACheckDefaults);
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  if (!A) return;
  // With ACheckDefaults a control that is already checked keeps its state, and only an unchecked
  // one takes the action's. Without it the action's state is taken in both cases.
  if (!ACheckDefaults || !GetChecked()) SetCheckedQuiet(A->GetChecked());
}

void TButtonControl::SetCheckedQuiet(bool AValue) {
  // The action's own state: taking it is no click.
  bool Old = FClicksDisabled;
  // The former value is saved and put back, also after an exception, so a call made while clicks
  // are already disabled does not enable them early.
  FClicksDisabled = true;
  try {
    SetChecked(AValue);
  } catch (...) {
    FClicksDisabled = Old;
    throw;
  }
  FClicksDisabled = Old;
}

void TButtonControl::SetWordWrap(bool AValue) {
  if (FWordWrap == AValue) return;
  FWordWrap = AValue;
  Invalidate();
}

bool TButtonControl::IsCheckedStored() const {
  TControlActionLink* Link = GetActionLink();
  // Without a link, or with one that does not supply Checked, the control's own state is the only
  // source and has to be stored.
  return !Link || !Link->IsCheckedLinked();
}

// [SECTION] TButtonControl: the press -------------------------------------------------------------

namespace {
bool ClientContains(const TControl* AControl, POINT APoint) {
  TRect R = AControl->GetClientRect();
  return PtInRect(&R, APoint) != FALSE;
}
}  // namespace

// Shared by the single and the double click. The focus moves before the press is recorded, and the
// repaint is skipped when Space already shows the control pressed.
void TButtonControl::BeginPress(const TWMMouse&) {
  // A desktop's button takes the focus when it is pressed.
  if (!IsDesigning() && !Focused() && CanFocus()) SetFocus();
  FMouseDown = true;
  if (!FPressed) {
    FPressed = true;
    Invalidate();
  }
}

void TButtonControl::CancelPress() {
  // The flags are cleared before the capture is released, because Windows sends WM_CAPTURECHANGED
  // during the release; WMCaptureChanged then finds no press left to end.
  bool HadMouse = FMouseDown;
  FMouseDown = false;
  FSpaceDown = false;
  if (FPressed) {
    FPressed = false;
    Invalidate();
  }
  if (HadMouse && GetMouseCapture()) SetMouseCapture(false);
}

void TButtonControl::WMLButtonDown(TWMMouse& Message) {
  BeginPress(Message);
  inherited::WMLButtonDown(Message);
}

// A second press in quick succession is one more press: each release over the control counts.
void TButtonControl::WMLButtonDblClk(TWMMouse& Message) {
  BeginPress(Message);
  inherited::WMLButtonDblClk(Message);
  DblClick();
}

void TButtonControl::WMMouseMove(TWMMouse& Message) {
  if (FMouseDown) {
    // During a press the capture also brings moves from outside the control, so the point has to
    // be tested. FMouseDown stays set, and moving back over the control shows it pressed again.
    bool Over = ClientContains(this, Message.Point());
    if (Over != FPressed) {
      FPressed = Over;
      Invalidate();
    }
  }
  inherited::WMMouseMove(Message);
}

void TButtonControl::WMLButtonUp(TWMMouse& Message) {
  // The click is decided before the state is cleared: the press must have begun here and the
  // release must lie in the client area. Dragging off and letting go clicks nothing.
  bool Clicked = FMouseDown && ClientContains(this, Message.Point());
  bool HadMouse = FMouseDown;
  FMouseDown = false;
  // With the mouse gone, only a held Space can keep the pressed look.
  if (FPressed != FSpaceDown) {
    FPressed = FSpaceDown;
    Invalidate();
  }
  // The capture goes before the click, so that a window the click opens gets the mouse.
  if (HadMouse && GetMouseCapture()) SetMouseCapture(false);
  if (Clicked) ButtonClicked();
  inherited::WMLButtonUp(Message);
}

void TButtonControl::WMCancelMode(TWMCancelMode& Message) {
  inherited::WMCancelMode(Message);
  CancelPress();
}

// Another window took the mouse in the middle of a press: the press ends without a click.
void TButtonControl::WMCaptureChanged(TMessage& Message) {
  // LParam is the window that gets the capture. When that is this control the press goes on.
  // ButtonClicked is not called on this path.
  if (FMouseDown && reinterpret_cast<HWND>(Message.LParam) != FHandle) {
    FMouseDown = false;
    if (FPressed != FSpaceDown) {
      FPressed = FSpaceDown;
      Invalidate();
    }
  }
  inherited::WMCaptureChanged(Message);
}

// Space presses the control as the mouse does; OnKeyDown and OnKeyUp see the key first and may
// take it.
void TButtonControl::WMKeyDown(TWMKey& Message) {
  // DoKeyDown returning true means that the key was taken. A key that ControlKeyDown does not use
  // goes on to the default handling.
  if (DoKeyDown(Message)) return;
  if (!ControlKeyDown(Message.CharCode())) DefaultHandler(Message.Message);
}

bool TButtonControl::ControlKeyDown(Word AKey) {
  // Space is ignored while the mouse holds the control, so the two presses do not mix. The repeats
  // of a held key change nothing, because FPressed is already set.
  if (AKey != VK_SPACE || FMouseDown) return false;
  FSpaceDown = true;
  if (!FPressed) {
    FPressed = true;
    Invalidate();
  }
  return true;
}

void TButtonControl::WMKeyUp(TWMKey& Message) {
  if (DoKeyUp(Message)) return;
  DefaultHandler(Message.Message);
  // FSpaceDown shows that the press began here: a Space held down while the focus arrives from
  // another control does not click on its release. It is cleared before ButtonClicked, so a click
  // that moves the focus finds no press to cancel.
  if (Message.CharCode() == VK_SPACE && FSpaceDown) {
    FSpaceDown = false;
    if (FPressed != FMouseDown) {
      FPressed = FMouseDown;
      Invalidate();
    }
    ButtonClicked();
  }
}

void TButtonControl::WMSetFocus(TWMSetFocus& Message) {
  inherited::WMSetFocus(Message);
  Invalidate();
}

void TButtonControl::WMKillFocus(TWMKillFocus& Message) {
  inherited::WMKillFocus(Message);
  // Losing the focus drops a held Space, whose release will go to another window. The Invalidate
  // after it is still needed, since CancelPress repaints only a pressed control and the focus
  // frame has to go as well.
  CancelPress();
  Invalidate();
}

// Paint covers every pixel; erasing first would only flicker.
void TButtonControl::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.SetResult(1); }

void TButtonControl::CMEnabledChanged(TMessage& Message) {
  CancelPress();
  inherited::CMEnabledChanged(Message);
}

void TButtonControl::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  Invalidate();
}

void TButtonControl::CMMouseEnter(TMessage& Message) {
  inherited::CMMouseEnter(Message);
  // PaintFace picks the hot look from GetMouseInClient, so entering and leaving need a repaint.
  if (Message.LParam == 0) Invalidate();
}

void TButtonControl::CMMouseLeave(TMessage& Message) {
  inherited::CMMouseLeave(Message);
  if (Message.LParam == 0) Invalidate();
}

// [SECTION] TButtonControl: painting helpers ------------------------------------------------------

void TButtonControl::PrepareTextCanvas(TCanvas* ACanvas, bool AEnabled) {
  ACanvas->SetFont(GetFont());
  if (!AEnabled)
    ACanvas->GetFont()->SetColor(StyleServices()->GetStyleFontColor(sfButtonTextDisabled));
  ACanvas->GetBrush()->SetStyle(bsClear);
  // Font and brush are put into the DC first; the background mode and text colour are then set on
  // the handle itself, because the caption is drawn by DrawText directly and not through the
  // canvas.
  ACanvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
  SetBkMode(ACanvas->GetHandle(), TRANSPARENT);
  SetTextColor(ACanvas->GetHandle(),
               static_cast<COLORREF>(ColorToRGB(ACanvas->GetFont()->GetColor())));
}

UINT TButtonControl::CaptionFlags(UINT AFlags) const {
  // DT_NOPREFIX is not added, so DrawText turns an ampersand into the underline of the
  // accelerator. Measuring and drawing both take their flags from here and so break lines alike.
  UINT F = AFlags | (FWordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  if (UseRightToLeftReading()) F |= DT_RTLREADING;
  return F;
}

// DT_CALCRECT only measures. The size is cut to the area and placed by hand, since DT_VCENTER
// works for a single line only. In an area at (4, 3) of 67 x 19, a centred text of 30 x 13 starts
// at x = 4 + 18 = 22 and y = 3 + 3 = 6.
TRect TButtonControl::CaptionRect(TCanvas* ACanvas, const TRect& AArea, UINT AHorzFlags) {
  String S = GetCaption();
  TRect Calc = AArea;
  ::DrawText(ACanvas->GetHandle(), S.c_str(), -1, &Calc, CaptionFlags(AHorzFlags) | DT_CALCRECT);
  Integer W = std::min<Integer>(Calc.Width(), AArea.Width());
  Integer H = std::min<Integer>(Calc.Height(), AArea.Height());
  Integer L = AArea.left;
  if (AHorzFlags & DT_CENTER)
    L = AArea.left + (AArea.Width() - W) / 2;
  else if (AHorzFlags & DT_RIGHT)
    L = AArea.right - W;
  Integer T = AArea.top + (AArea.Height() - H) / 2;
  return Rect(L, T, L + W, T + H);
}

TRect TButtonControl::DrawCaption(TCanvas* ACanvas, const TRect& AArea, UINT AHorzFlags) {
  TRect R = CaptionRect(ACanvas, AArea, AHorzFlags);
  String S = GetCaption();
  // The canvas must already hold the font and colour from PrepareTextCanvas, as both the measuring
  // and the drawing use its DC as it stands.
  TRect Draw = R;
  ::DrawText(ACanvas->GetHandle(), S.c_str(), -1, &Draw, CaptionFlags(AHorzFlags));
  return R;
}

// [SECTION] TCustomButton -------------------------------------------------------------------------

TCustomButton::TCustomButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  FTabStop = true;
}

void TCustomButton::CMFocusChanged(TCMFocusChanged& Message) {
  if (FDefault) Invalidate();
  inherited::CMFocusChanged(Message);
}

void TCustomButton::Click() {
  // The result is set before OnClick runs, so a handler can still replace it, for example with
  // mrNone to keep a dialog open. A button with mrNone writes that value too.
  if (TCustomForm* Form = GetParentForm(this)) Form->SetModalResult(FModalResult);
  inherited::Click();
}

bool TCustomButton::GetActive() const {
  auto* Self = const_cast<TCustomButton*>(this);
  TWinControl* Focus = nullptr;
  // The form's active control is asked first; without a parent form the window with the keyboard
  // focus stands in. With the focus in an edit the Default button is active; with it on another
  // button the Default button is not. If nothing is found, FDefault decides.
  if (TCustomForm* Form = GetParentForm(Self))
    Focus = Form->GetActiveControl();
  else
    Focus = FindControl(GetFocus());
  if (dynamic_cast<TCustomButton*>(Focus)) return Focus == this;
  return FDefault;
}

void TCustomButton::SetDefault(bool AValue) {
  if (FDefault == AValue) return;
  FDefault = AValue;
  Invalidate();
}

// Enter for the active button, Escape for a Cancel button, without Shift, Ctrl or Alt.
void TCustomButton::CMDialogKey(TCMDialogKey& Message) {
  Word Key = Message.CharCode();
  // Result 1 marks the key as handled. If a modifier is held or the button cannot take the focus,
  // the key goes on to the base class.
  if (((Key == VK_RETURN && GetActive()) || (Key == VK_ESCAPE && FCancel)) &&
      KeyDataToShiftState(Message.KeyData()).Empty() && CanFocus()) {
    Message.SetResult(1);
    Click();
    return;
  }
  inherited::CMDialogKey(Message);
}

void TCustomButton::CMDialogChar(TCMDialogChar& Message) {
  if (fw_detail::CaptionHasAccel(Message.CharCode(), GetCaption()) && CanFocus()) {
    Message.SetResult(1);
    // Unlike Enter and Escape, the accelerator moves the focus to the button before it clicks.
    SetFocus();
    Click();
    return;
  }
  inherited::CMDialogChar(Message);
}

void TCustomButton::PaintFace(TCanvas* ACanvas) {
  TRect R = GetClientRect();
  TThemedButton State = tbPushButtonNormal;
  // The first test that holds wins: a pressed button under the mouse looks pressed, not hot, and
  // the default look shows only when nothing stronger applies. At design time there is no hot
  // look.
  if (!GetEnabled())
    State = tbPushButtonDisabled;
  else if (GetPressed())
    State = tbPushButtonPressed;
  else if (GetMouseInClient() && !IsDesigning())
    State = tbPushButtonHot;
  else if (GetActive())
    State = tbPushButtonDefaulted;
  HDC DC = ACanvas->GetHandle();
  if (StyleServices()->Enabled() &&
      StyleServices()->DrawElement(DC, StyleServices()->GetElementDetails(State), R))
    return;
  // The classic look when themes are off.
  UINT Flags = DFCS_BUTTONPUSH;
  if (State == tbPushButtonPressed) Flags |= DFCS_PUSHED;
  if (State == tbPushButtonDisabled) Flags |= DFCS_INACTIVE;
  // The classic control has no default state of its own, so a one-pixel frame is drawn and the
  // rectangle shrinks by one to keep the button from covering it.
  if (State == tbPushButtonDefaulted) {
    ACanvas->GetBrush()->SetStyle(bsSolid);
    ACanvas->GetBrush()->SetColor(clWindowFrame);
    ACanvas->FrameRect(R);
    InflateRect(&R, -1, -1);
  }
  DrawFrameControl(DC, &R, DFC_BUTTON, Flags);
}

void TCustomButton::Paint() {
  TCanvas* C = GetCanvas();
  TRect R = GetClientRect();
  // What shows through the face's rounded corners is the parent's background.
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(GetColor());
  C->FillRect(R);
  PaintFace(C);
  // This comes after PaintFace, which may have changed the brush, so that the text is drawn with a
  // clear one.
  PrepareTextCanvas(C, GetEnabled());
  TRect Text = R;
  InflateRect(&Text, -4, -3);
  DrawCaption(C, Text, DT_CENTER);
  // The focus frame goes on last, over the face and the caption, three pixels in from the edge.
  if (Focused()) {
    TRect F = R;
    InflateRect(&F, -3, -3);
    StyleServices()->DrawFocusRect(C->GetHandle(), F);
  }
}
