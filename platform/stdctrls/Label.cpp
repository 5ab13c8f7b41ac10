// Labels: drawing and measuring the caption, sizing to it, the accelerator, and the registration
// of TLabel.

#include "stdctrls/Label.h"

#include "controls/Menus.h"

#include <algorithm>

namespace {

// A context for measuring with a font while the label has no context of its own.
class TLabelMeasureDC {
 public:
  // Uses a memory context compatible with the screen, so measuring needs no window. If creation
  // fails the handle stays null, and TextExtent tests for that.
  explicit TLabelMeasureDC(TFont* AFont) {
    FDC = CreateCompatibleDC(nullptr);
    if (FDC) FOld = SelectObject(FDC, AFont->GetHandle());
  }
  ~TLabelMeasureDC() {
    if (FDC) {
      // The former font goes back first, because the label's font must not still be selected when
      // the context is deleted or the font is freed.
      SelectObject(FDC, FOld);
      DeleteDC(FDC);
    }
  }
  // A copy would delete the same context twice.
  TLabelMeasureDC(const TLabelMeasureDC&) = delete;
  TLabelMeasureDC& operator=(const TLabelMeasureDC&) = delete;
  HDC Handle() const { return FDC; }

 private:
  HDC FDC = nullptr;
  HGDIOBJ FOld = nullptr;
};

// The caption's accelerator is AKey: the character after a single '&' (a doubled one is a plain
// ampersand), compared without case.
bool IsAccel(Word AKey, const String& ACaption) {
  WideString C = UTF8ToWide(ACaption);
  // Writing the test as I + 1 < size keeps an empty caption from wrapping below zero and ignores a
  // trailing '&'. In "A && &B" the pair is skipped and B is compared.
  for (size_t I = 0; I + 1 < C.size(); ++I) {
    if (C[I] != u'&') continue;
    if (C[I + 1] == u'&') {
      ++I;
      continue;
    }
    WideString A = UTF8ToWide(AnsiUpperCase(WideToUTF8(WideString(1, C[I + 1]))));
    WideString K = UTF8ToWide(AnsiUpperCase(WideToUTF8(WideString(1, static_cast<Char>(AKey)))));
    // The first single '&' decides, matching or not; later ones are not looked at.
    return A == K;
  }
  return false;
}

}  // namespace

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csOpaque).Include(csReplicatable);
  // A themed label shows what lies below it until it is told otherwise.
  if (StyleServices()->Enabled()) FControlStyle.Exclude(csOpaque);
  // Set directly, since SetAutoSize would measure the text at once through AdjustBounds.
  FAutoSize = true;
  SetBounds(FLeft, FTop, 65, 17);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  // Relies on the FreeNotification made in SetFocusControl; without this the pointer would dangle
  // once the control is freed.
  if (AOperation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Loaded() {
  inherited::Loaded();
  // AdjustBounds does nothing while loading, so the label is measured once here, with its final
  // caption, font and wrapping.
  AdjustBounds();
}

// [SECTION] Properties ----------------------------------------------------------------------------

void TCustomLabel::SetAlignment(TAlignment AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  // Alignment moves the text inside the bounds but does not change its extent, so no resizing is
  // needed.
  Invalidate();
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition AValue) {
  if (FEllipsisPosition == AValue) return;
  FEllipsisPosition = AValue;
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* AValue) {
  if (FFocusControl == AValue) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = AValue;
  if (AValue) AValue->FreeNotification(this);
}

void TCustomLabel::SetGlowSize(Integer AValue) {
  if (FGlowSize == AValue) return;
  FGlowSize = AValue;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout AValue) {
  if (FLayout == AValue) return;
  FLayout = AValue;
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool AValue) {
  if (FShowAccelChar == AValue) return;
  FShowAccelChar = AValue;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool AValue) {
  // Recorded before the equality test, so that setting the value the theme already gave still
  // marks it for storing.
  FTransparentSet = true;
  if (GetTransparent() == AValue) return;
  AValue ? FControlStyle.Exclude(csOpaque) : FControlStyle.Include(csOpaque);
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool AValue) {
  if (FWordWrap == AValue) return;
  FWordWrap = AValue;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool AValue) {
  if (FAutoSize == AValue) return;
  inherited::SetAutoSize(AValue);
  AdjustBounds();
}

// [SECTION] Sizing --------------------------------------------------------------------------------

UINT TCustomLabel::DrawTextFlags() const {
  // Indexed by TAlignment, so the entries must stay in that enumeration's order: left, right,
  // centre.
  static const UINT Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT Flags = DT_EXPANDTABS | Alignments[FAlignment];
  if (FWordWrap) Flags |= DT_WORDBREAK;
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  return Flags;
}

TRect TCustomLabel::TextExtent(Integer AWidth) {
  TRect R = Rect(0, 0, AWidth, 0);
  TLabelMeasureDC DC(FFont);
  // DT_CALCRECT draws nothing and writes the measured size into R. Without a context R keeps
  // AWidth and a height of 0.
  if (DC.Handle()) DoDrawText(DC.Handle(), R, DrawTextFlags() | DT_CALCRECT);
  return R;
}

// The text's size (a wrapping label keeps its width).
bool TCustomLabel::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  // The proposed size is accepted untouched while loading, as caption and font may not have been
  // read yet.
  if (IsLoading()) return true;
  TRect R = TextExtent(FWordWrap ? NewWidth : 0);
  if (!FWordWrap) NewWidth = R.Width();
  NewHeight = R.Height();
  return true;
}

void TCustomLabel::AdjustBounds() {
  if (IsLoading() || !FAutoSize) return;
  TRect R = TextExtent(FWordWrap ? FWidth : 0);
  Integer W = FWordWrap ? FWidth : R.Width();
  Integer X = FLeft;
  // Right-aligned text keeps its right edge where it was.
  if (FAlignment == taRightJustify && !FWordWrap) X = FLeft + FWidth - W;
  SetBounds(X, FTop, W, R.Height());
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  AdjustBounds();
}

// [SECTION] Drawing -------------------------------------------------------------------------------

String TCustomLabel::GetLabelText() { return GetCaption(); }

void TCustomLabel::DoDrawText(HDC ADC, TRect& ARect, UINT AFlags) {
  String Text = GetLabelText();
  // An empty caption still measures one line, so an automatic size keeps a height.
  if ((AFlags & DT_CALCRECT) && (Text.empty() || (FShowAccelChar && Text == "&"))) Text += " ";
  if (!(AFlags & DT_CALCRECT)) {
    static const UINT Ellipses[] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};
    // Added only for drawing, so the measured size is that of the full text. The table follows the
    // order of TEllipsisPosition.
    if (!FWordWrap) AFlags |= Ellipses[FEllipsisPosition];
    SetBkMode(ADC, TRANSPARENT);
    // In the designer a disabled label keeps its font colour.
    const bool Enabled = GetEnabled() || IsDesigning();
    SetTextColor(ADC, ColorToRGB(Enabled ? FFont->GetColor() : clGrayText));
  }
  DrawText(ADC, Text.c_str(), -1, &ARect, AFlags);
}

void TCustomLabel::Paint() {
  TCanvas* C = GetCanvas();
  TRect R = GetClientRect();
  if (!GetTransparent()) {
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(FColor);
    C->FillRect(R);
  }
  C->GetBrush()->SetStyle(bsClear);
  C->SetFont(FFont);
  // DoDrawText works on the raw handle, so the font must already be selected into it before
  // measuring or drawing.
  C->RequiredState(TCanvasState{csHandleValid, csFontValid});
  UINT Flags = DrawTextFlags();
  if (FLayout != tlTop) {
    // Measured on a copy, because DT_CALCRECT overwrites the rectangle that the final drawing
    // still needs.
    TRect Calc = R;
    DoDrawText(C->GetHandle(), Calc, Flags | DT_CALCRECT);
    Integer Offset = R.Height() - Calc.Height();
    if (FLayout == tlCenter) Offset /= 2;
    // In a height of 50, text 20 high leaves 30: it starts at 15 when centred and at 30 at the
    // bottom. Text taller than the label gives a negative offset, which is raised to 0 so its
    // first line stays visible.
    R.top += std::max(0, Offset);
  }
  DoDrawText(C->GetHandle(), R, Flags);
}

// [SECTION] Messages ------------------------------------------------------------------------------

void TCustomLabel::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR) {
    TCMDialogChar V(Message);
    CMDialogChar(V);
    return;
  }
  inherited::Dispatch(Message);
}

void TCustomLabel::CMDialogChar(TCMDialogChar& Message) {
  // The key is claimed only when the focus can really move. Otherwise the result stays as it was,
  // so another control with the same accelerator can still take it.
  if (FFocusControl && GetEnabled() && FShowAccelChar &&
      IsAccel(Message.CharCode(), GetCaption()) && FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    Message.SetResult(1);
  }
}

// [SECTION] Registration --------------------------------------------------------------------------

REGISTER_CLASS(TCustomLabel, "StdCtrls") {}

// The framework's published order of TLabel (Layout after Transparent, as it writes them).
REGISTER_CLASS(TLabel, "StdCtrls") {
  PublishControlProperties(B, {"Align"});
  B.Property("Alignment", TypeInfo(TAlignment), &TCustomLabel::GetAlignment,
             &TCustomLabel::SetAlignment)
      .Default(taLeftJustify);
  PublishControlProperties(B, {"Anchors", "AutoSize"});
  // Applies to AutoSize, the property published just before, and matches the true set in the
  // constructor.
  B.Default(1);
  PublishControlProperties(B, {"BiDiMode", "Caption", "Color"});
  B.NoDefaultValue();
  PublishControlProperties(B, {"Constraints", "DragCursor", "DragKind", "DragMode"});
  B.Property("EllipsisPosition", TypeInfo(TEllipsisPosition), &TCustomLabel::GetEllipsisPosition,
             &TCustomLabel::SetEllipsisPosition)
      .Default(epNone);
  PublishControlProperties(B, {"Enabled"});
  B.Property("FocusControl", &TCustomLabel::GetFocusControl, &TCustomLabel::SetFocusControl);
  PublishControlProperties(B, {"Font"});
  B.Property("GlowSize", TypeInfo(Integer), &TCustomLabel::GetGlowSize, &TCustomLabel::SetGlowSize)
      .Default(0);
  PublishControlProperties(B, {"ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  B.Property("ShowAccelChar", TypeInfo(Boolean), &TCustomLabel::GetShowAccelChar,
             &TCustomLabel::SetShowAccelChar)
      .Default(1);
  PublishControlProperties(B, {"ShowHint", "StyleElements"});
  // Has no fixed default, since the initial value depends on whether themes are enabled;
  // IsTransparentStored decides instead, true once SetTransparent has been called.
  B.Property("Transparent", TypeInfo(Boolean), &TCustomLabel::GetTransparent,
             &TCustomLabel::SetTransparent)
      .Stored(&TCustomLabel::IsTransparentStored);
  B.Property("Layout", TypeInfo(TTextLayout), &TCustomLabel::GetLayout, &TCustomLabel::SetLayout)
      .Default(tlTop);
  PublishControlProperties(B, {"Visible"});
  B.Property("WordWrap", TypeInfo(Boolean), &TCustomLabel::GetWordWrap, &TCustomLabel::SetWordWrap)
      .Default(0);
  PublishControlProperties(B, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop",
                               "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                               "OnMouseEnter", "OnMouseLeave", "OnStartDrag"});
}
