// Group boxes and radio groups: the themed frame with its caption, the radio group's buttons made
// from its items and laid out in columns.
//
// [SECTION] Registration
// [SECTION] TCustomGroupBox
// [SECTION] TGroupButton
// [SECTION] TCustomRadioGroup
#include "stdctrls/GroupBox.h"

#include "stdctrls/Button_p.h"

#include <algorithm>

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_CLASS(TCustomGroupBox, "StdCtrls") {}
DEFINE_CLASS(TGroupButton, "ExtCtrls") {}
DEFINE_CLASS(TCustomRadioGroup, "ExtCtrls") {}

// The framework's published order of TGroupBox.
REGISTER_CLASS(TGroupBox, "StdCtrls") {
  PublishControlProperties(B, {"Align"});
  PublishControlProperties(B, {"Anchors"});
  PublishControlProperties(
      B, {"BiDiMode", "Caption", "Color", "Constraints", "Ctl3D", "DoubleBuffered", "DragCursor",
          "DragKind", "DragMode", "Enabled", "Font"});
  PublishControlProperties(B, {"ParentBackground"});
  PublishControlProperties(
      B, {"ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  PublishControlProperties(
      B,
      {"ShowHint", "TabOrder", "TabStop", "Visible", "StyleElements", "OnClick", "OnContextPopup",
       "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown",
       "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

// The framework's published order of TRadioGroup.
REGISTER_CLASS(TRadioGroup, "ExtCtrls") {
  PublishControlProperties(B, {"Align"});
  PublishControlProperties(B, {"Anchors"});
  PublishControlProperties(B, {"BiDiMode", "Caption", "Color"});
  B.Property("Columns", TypeInfo(Integer), &TCustomRadioGroup::GetColumns,
             &TCustomRadioGroup::SetColumns)
      .Default(1);
  PublishControlProperties(B, {"Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind",
                               "DragMode", "Enabled", "Font"});
  // ItemIndex is registered ahead of Items, so it may be set while the list is still empty.
  // SetItemIndex therefore keeps the raw value during loading, and Loaded brings it into range.
  B.Property("ItemIndex", TypeInfo(Integer), &TCustomRadioGroup::GetItemIndex,
             &TCustomRadioGroup::SetItemIndex)
      .Default(-1);
  B.Property("Items", &TCustomRadioGroup::GetItems, &TCustomRadioGroup::SetItems);
  PublishControlProperties(B, {"ParentBackground"});
  PublishControlProperties(
      B, {"ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  PublishControlProperties(B, {"ShowHint", "TabOrder", "TabStop", "Visible"});
  B.Property("WordWrap", TypeInfo(Boolean), &TCustomRadioGroup::GetWordWrap,
             &TCustomRadioGroup::SetWordWrap)
      .Default(0);
  PublishControlProperties(B, {"StyleElements", "OnClick", "OnContextPopup", "OnDragDrop",
                               "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnStartDrag"});
}

// [SECTION] TCustomGroupBox -----------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents,     csSetCaption,
                                csDoubleClicks,    csReplicatable, csParentBackground};
  SetBounds(0, 0, 185, 105);
}

Integer TCustomGroupBox::CaptionHeight() const { return fw_detail::FontTextHeight(GetFont()); }

// Takes the caption's height off the top, then two pixels off every side for the frame. With a
// caption 15 high, an inherited rectangle of (0, 0, 185, 105) becomes (2, 17, 183, 103).
void TCustomGroupBox::AdjustClientRect(TRect& ARect) {
  inherited::AdjustClientRect(ARect);
  ARect.top += CaptionHeight();
  InflateRect(&ARect, -2, -2);
}

void TCustomGroupBox::Paint() {
  TCanvas* C = GetCanvas();
  TRect R = GetClientRect();
  // With ParentBackground the parent's colour shows, whatever the group's own Color says.
  TColor Back = GetParentBackground() && GetParent() ? GetParent()->GetColor() : GetColor();
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(Back);
  C->FillRect(R);

  C->SetFont(GetFont());
  Integer TH = CaptionHeight();
  // The top line runs through the middle of the caption's height: with TH = 15 the frame starts 7
  // pixels down, and the text reaches above and below it.
  TRect Frame = Rect(R.left, R.top + TH / 2, R.right, R.bottom);
  HDC DC = C->GetHandle();
  if (StyleServices()->Enabled()) {
    // The current desktop look: one light line around the inside, the background showing through.
    // (The style's group-box part puts its frame below a title margin of its own, so it cannot be
    // placed through the caption's line.)
    TColor Line = ColorBlend(clBtnShadow, clBtnFace, 70);
    // A custom style may have its own; the system style's button border is an edit's, too dark.
    TColor Custom;
    // The order of the tests matters: Custom has no value of its own until GetElementColor
    // succeeds, so it is compared last.
    if (!StyleServices()->IsSystemStyle() &&
        StyleServices()->GetElementColor(StyleServices()->GetElementDetails(tbGroupBoxNormal),
                                         ecBorderColor, Custom) &&
        Custom != clNone)
      Line = Custom;
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(Line);
    C->FrameRect(Frame);
  } else {
    DrawEdge(DC, &Frame, EDGE_ETCHED, BF_RECT);
  }

  String Caption = GetCaption();
  // Without a caption the frame's top line stays whole, because the gap is cut only further down.
  if (Caption.empty()) return;
  // The caption sits on the frame's top edge, on the background, a little in from the corner.
  constexpr Integer Indent = 8, Pad = 2;
  TRect Text = Rect(0, 0, 0, 0);
  // The measuring call below goes straight to the device context, so the canvas must first have
  // its font selected there, or the width would belong to another font.
  C->RequiredState({csHandleValid, csFontValid});
  ::DrawText(DC, Caption.c_str(), -1, &Text, DT_CALCRECT | DT_SINGLELINE);
  // The caption gets at most the client width less the indent on both sides, and never a negative
  // width. In a group 100 wide, a text of 120 is limited to 100 - 16 = 84.
  Integer W = std::min<Integer>(Text.Width(), std::max<Integer>(0, R.Width() - 2 * Indent));
  Integer L = UseRightToLeftAlignment() ? R.right - Indent - W : R.left + Indent;
  // Wipes the part of the frame behind the caption, two pixels wider than the text at each end. It
  // has to come after the frame and before the text.
  TRect Gap = Rect(L - Pad, R.top, L + W + Pad, R.top + TH);
  C->GetBrush()->SetColor(Back);
  C->FillRect(Gap);
  C->GetBrush()->SetStyle(bsClear);
  // Filling the gap and changing the brush went through the canvas, so its state is applied again
  // before the direct calls. The background mode and text colour are set after this, so that
  // applying the state cannot replace them.
  C->RequiredState({csHandleValid, csFontValid, csBrushValid});
  SetBkMode(DC, TRANSPARENT);
  TColor TextColor = GetEnabled() ? GetFont()->GetColor()
                                  : StyleServices()->GetStyleFontColor(sfGroupBoxTextDisabled);
  SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(TextColor)));
  TRect Draw = Rect(L, R.top, L + W, R.top + TH);
  UINT Flags = DT_SINGLELINE | DT_LEFT;
  if (UseRightToLeftReading()) Flags |= DT_RTLREADING;
  ::DrawText(DC, Caption.c_str(), -1, &Draw, Flags);
}

void TCustomGroupBox::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  Invalidate();
}

// The font decides CaptionHeight, which AdjustClientRect takes off the top, so aligned children
// have to be placed again.
void TCustomGroupBox::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  Realign();
}

// The caption's accelerator moves the focus to the first control FindNextControl finds, not to the
// group itself, and a result of 1 reports the key as handled. With no match, or no such control,
// the message goes on to the inherited handler.
void TCustomGroupBox::CMDialogChar(TCMDialogChar& Message) {
  if (fw_detail::CaptionHasAccel(Message.CharCode(), GetCaption()) && CanFocus()) {
    if (TWinControl* First = FindNextControl(nullptr, true, true, false)) {
      Message.SetResult(1);
      First->SetFocus();
      return;
    }
  }
  inherited::CMDialogChar(Message);
}

// [SECTION] TGroupButton --------------------------------------------------------------------------

void TGroupButton::Dispatch(TMessage& Message) {
  // At design time the mouse goes through to the group, which is what a designer works with.
  if (Message.Msg == WM_NCHITTEST && IsDesigning()) {
    Message.Result = HTTRANSPARENT;
    return;
  }
  inherited::Dispatch(Message);
}

// Inside a radio group the click takes effect only if the group's CanModify agrees; with any other
// parent there is nothing to ask and the click goes through.
void TGroupButton::ButtonClicked() {
  auto* Group = dynamic_cast<TCustomRadioGroup*>(GetParent());
  if (!Group || Group->CanModify()) inherited::ButtonClicked();
}

// [SECTION] TCustomRadioGroup ---------------------------------------------------------------------

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner) {
  // The buttons are the group's own business: nothing is dropped into a radio group.
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                                csParentBackground};
  FItems = TStringList::Create();
  // Changes to the list are reported to ItemsChange, which keeps the buttons in step with the
  // items.
  FItems->SetOnChange(TNotifyEvent::Bind<&TCustomRadioGroup::ItemsChange>(this));
}

void TCustomRadioGroup::Destroy() {
  // The buttons are freed while the group and its list still exist; the inherited part goes last.
  SetButtonCount(0);
  FreeAndNil(FItems);
  inherited::Destroy();
}

void TCustomRadioGroup::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // The group paints around its buttons, never over them.
  Params.Style |= WS_CLIPCHILDREN;
}

void TCustomRadioGroup::Loaded() {
  inherited::Loaded();
  // During loading the index was stored unchecked, and only now is the final item count known. An
  // index of 5 with three items becomes 2; with no items it becomes -1.
  FItemIndex = std::clamp<Integer>(FItemIndex, -1, FItems->GetCount() - 1);
  UpdateButtons();
}

// Copies the strings into the group's own list, so FItems and its change handler stay in place and
// the caller's list is not kept.
void TCustomRadioGroup::SetItems(TStrings* AValue) { FItems->Assign(AValue); }

void TCustomRadioGroup::ItemsChange(TObject*) {
  // While loading, the buttons wait for Loaded, which builds them once from the finished list.
  if (IsLoading()) return;
  // When the list shrinks below the selected index, the last item is selected instead; an emptied
  // list gives -1.
  if (FItemIndex >= FItems->GetCount()) FItemIndex = FItems->GetCount() - 1;
  UpdateButtons();
}

void TCustomRadioGroup::SetItemIndex(Integer AValue) {
  if (IsLoading()) {
    FItemIndex = AValue;
    return;
  }
  // The limit is the number of buttons, since the index is used on FButtons below. Too large a
  // value selects the last button, and anything negative means no selection.
  AValue = std::clamp<Integer>(AValue, -1, static_cast<Integer>(FButtons.size()) - 1);
  if (AValue == FItemIndex) return;
  Integer Old = FItemIndex;
  // Stored before the button changes, so that an OnClick handler already reads the new index.
  FItemIndex = AValue;
  // Checking the button reaches ButtonClick, which fires the group's OnClick.
  if (AValue >= 0)
    FButtons[static_cast<size_t>(AValue)]->SetChecked(true);
  else if (Old >= 0)
    FButtons[static_cast<size_t>(Old)]->SetChecked(false);
}

void TCustomRadioGroup::SetColumns(Integer AValue) {
  AValue = std::clamp<Integer>(AValue, 1, 16);
  if (AValue == FColumns) return;
  FColumns = AValue;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::SetWordWrap(bool AValue) {
  if (FWordWrap == AValue) return;
  FWordWrap = AValue;
  for (TGroupButton* B : FButtons) B->SetWordWrap(AValue);
}

// An index out of range raises EListError here, where SetItemIndex would clamp it.
TRadioButton* TCustomRadioGroup::GetButtons(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= static_cast<Integer>(FButtons.size()))
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FButtons[static_cast<size_t>(AIndex)];
}

// Adds or removes buttons at the end only, so the remaining ones keep their positions. New buttons
// take over the group's word wrap and enabled state, which later changes pass on through
// SetWordWrap and CMEnabledChanged.
void TCustomRadioGroup::SetButtonCount(Integer ACount) {
  while (static_cast<Integer>(FButtons.size()) < ACount) {
    TGroupButton* B = TGroupButton::Create(this);
    B->SetParentShowHint(false);
    B->SetWordWrap(FWordWrap);
    B->SetEnabled(GetEnabled());
    B->SetOnClick(TNotifyEvent::Bind<&TCustomRadioGroup::ButtonClick>(this));
    B->SetParent(this);
    FButtons.push_back(B);
  }
  while (static_cast<Integer>(FButtons.size()) > ACount) {
    TGroupButton* B = FButtons.back();
    // Removed from the vector before it is freed, so FButtons never holds a pointer to a freed
    // button.
    FButtons.pop_back();
    B->Free();
  }
}

void TCustomRadioGroup::UpdateButtons() {
  // Setting the checks below can reach ButtonClick, which would fire OnClick as though an item had
  // been chosen; the flag makes it return at once. It is cleared on an exception too, or the group
  // would ignore every later click.
  FUpdating = true;
  try {
    SetButtonCount(FItems->GetCount());
    for (size_t I = 0; I < FButtons.size(); ++I) {
      FButtons[I]->SetCaption(FItems->Get(static_cast<Integer>(I)));
      FButtons[I]->SetChecked(static_cast<Integer>(I) == FItemIndex);
    }
  } catch (...) {
    FUpdating = false;
    throw;
  }
  FUpdating = false;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::ArrangeButtons() {
  if (FButtons.empty()) return;
  // Below the caption, inside the frame; the rows share the height evenly, the columns the width.
  Integer TH = CaptionHeight();
  TRect R = GetClientRect();
  TRect Area = Rect(R.left + 8, R.top + TH, R.right - 4, R.bottom - 4);
  Integer N = static_cast<Integer>(FButtons.size());
  // Rounded up, so a last column may be partly filled: 7 buttons in 3 columns need (7 + 2) / 3 = 3
  // rows. The early return for no buttons keeps Rows at 1 or more for the division below.
  Integer Rows = (N + FColumns - 1) / FColumns;
  Integer W = std::max<Integer>(Area.Width() / FColumns, 1);
  Integer H = std::max<Integer>(Area.Height() / Rows, 1);
  // Half of the height lost in the division goes above the first row. An area 100 high with 7 rows
  // gives H = 14 and 2 pixels left over, so the rows start 1 pixel lower.
  Integer Top = Area.top + std::max<Integer>(Area.Height() - Rows * H, 0) / 2;
  bool Mirror = UseRightToLeftAlignment();
  for (Integer I = 0; I < N; ++I) {
    // The buttons fill one column after another: with 3 rows, button 4 lands in column 1, row 1.
    Integer Col = I / Rows, Row = I % Rows;
    Integer L = Area.left + Col * W;
    // Mirrors the column within the client width, so the first one lies at the right. In a client
    // 185 wide with two columns W is 86, and the first column moves from 8 to 185 - 8 - 86 = 91.
    if (Mirror) L = R.right - (L - R.left) - W;
    FButtons[static_cast<size_t>(I)]->SetBounds(L, Top + Row * H, W, H);
  }
}

void TCustomRadioGroup::ButtonClick(TObject* Sender) {
  if (FUpdating) return;
  auto It = std::find(FButtons.begin(), FButtons.end(), Sender);
  // A sender that is not one of the group's buttons changes nothing.
  if (It == FButtons.end()) return;
  FItemIndex = static_cast<Integer>(It - FButtons.begin());
  Click();
}

void TCustomRadioGroup::Resize() {
  inherited::Resize();
  ArrangeButtons();
}

void TCustomRadioGroup::CMEnabledChanged(TMessage& Message) {
  inherited::CMEnabledChanged(Message);
  // Each button has an enabled state of its own, so the group's state is handed on to all of them.
  for (TGroupButton* B : FButtons) B->SetEnabled(GetEnabled());
}

void TCustomRadioGroup::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  // The caption's height moves the top of the button area, so the rows are laid out again.
  ArrangeButtons();
}

void TCustomRadioGroup::CMBiDiModeChanged(TMessage& Message) {
  inherited::CMBiDiModeChanged(Message);
  // The reading direction decides whether ArrangeButtons mirrors the columns.
  ArrangeButtons();
}
