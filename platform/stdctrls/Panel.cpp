// Panels: the bevel types, Frame3D, TCustomPanel and TPanel.
//
// [SECTION] Type information
// [SECTION] Frame3D
// [SECTION] TCustomPanel
// [SECTION] Registration

#include "stdctrls/Panel.h"

#include "controls/Menus.h"

// [SECTION] Type information ----------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)
DEFINE_ORDINAL_TYPEINFO(TBevelWidth, tkInteger, otSLong, 1, 2147483647LL)

// [SECTION] Frame3D -------------------------------------------------------------------------------

void Frame3D(TCanvas* ACanvas, TRect& ARect, TColor ATopColor, TColor ABottomColor,
             Integer AWidth) {
  // The canvas belongs to the caller, so the brush's colour and style are kept here and put back
  // at the end.
  TBrush* Brush = ACanvas->GetBrush();
  TColor OldColor = Brush->GetColor();
  TBrushStyle OldStyle = Brush->GetStyle();
  // One ring of one pixel is drawn in each round and ARect shrinks with it, so the caller gets
  // back the area inside the frame. (0, 0, 10, 6) with width 2 becomes (2, 2, 8, 4); with width 5
  // the loop stops after three rounds, when the height reaches 0.
  for (Integer I = 0; I < AWidth && ARect.right > ARect.left && ARect.bottom > ARect.top; ++I) {
    TRect& R = ARect;
    Brush->SetColor(ATopColor);
    // The top and left strips stop one pixel short, while the right and bottom ones run the full
    // length; the top-right and bottom-left corners therefore take the bottom colour.
    ACanvas->FillRect(Rect(R.left, R.top, R.right - 1, R.top + 1));
    ACanvas->FillRect(Rect(R.left, R.top, R.left + 1, R.bottom - 1));
    Brush->SetColor(ABottomColor);
    ACanvas->FillRect(Rect(R.right - 1, R.top, R.right, R.bottom));
    ACanvas->FillRect(Rect(R.left, R.bottom - 1, R.right, R.bottom));
    R = Rect(R.left + 1, R.top + 1, R.right - 1, R.bottom - 1);
  }
  Brush->SetColor(OldColor);
  // The style goes back after the colour, so that whatever setting a colour does to the style does
  // not stick.
  Brush->SetStyle(OldStyle);
}

// [SECTION] TCustomPanel --------------------------------------------------------------------------

namespace {

// The colours of a bevel's top-left and bottom-right sides; a space takes the panel's colour.
void BevelColors(TBevelCut ACut, TColor AFace, TColor& ATop, TColor& ABottom) {
  switch (ACut) {
    case bvRaised:
      ATop = clBtnHighlight;
      ABottom = clBtnShadow;
      break;
    case bvLowered:
      ATop = clBtnShadow;
      ABottom = clBtnHighlight;
      break;
    default:
      ATop = ABottom = AFace;
      break;
  }
}

}  // namespace

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // Assigning the whole set replaces the style flags of the base class; a flag the panel needs has
  // to be listed here.
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse,    csClickEvents,  csSetCaption,
                                csOpaque,          csDoubleClicks,    csReplicatable, csPannable,
                                csGestures,        csParentBackground};
  FWidth = 185;
  FHeight = 41;
  FColor = clBtnFace;
  // The panel starts with its own colour. The registration below declares the same values as
  // defaults for Color and ParentColor, so they must change together.
  FParentColor = false;
  FBrush->SetColor(clBtnFace);
}

// For changes to the space the frame takes: the children are aligned anew in the area
// AdjustClientRect leaves, and the frame is repainted. Setters that affect just the caption call
// Invalidate alone.
void TCustomPanel::FrameChanged() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment AValue) {
  if (FVerticalAlignment == AValue) return;
  FVerticalAlignment = AValue;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut AValue) {
  if (FBevelInner == AValue) return;
  FBevelInner = AValue;
  FrameChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut AValue) {
  if (FBevelOuter == AValue) return;
  FBevelOuter = AValue;
  FrameChanged();
}

void TCustomPanel::SetBevelWidth(TBevelWidth AValue) {
  // The check comes before the comparison and the assignment, so a refused width leaves the panel
  // unchanged. A panel without a bevel is expressed by bvNone, not by width 0.
  if (AValue < 1)
    throw ERangeError::CreateFmt("%d is not a valid bevel width: it must be 1 or more", {AValue});
  if (FBevelWidth == AValue) return;
  FBevelWidth = AValue;
  FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle AValue) {
  if (AValue != bsNone && AValue != bsSingle)
    throw ERangeError("A panel's border style is bsNone or bsSingle");
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  // The border is part of the window's styles, which CreateParams sets, so the window has to be
  // made again; a repaint would not show it.
  RecreateWnd();
}

void TCustomPanel::SetShowCaption(bool AValue) {
  if (FShowCaption == AValue) return;
  FShowCaption = AValue;
  Invalidate();
}

bool TCustomPanel::UsesParentBackground() const {
  // The property alone is not enough: without enabled style services the panel fills itself with
  // its own colour.
  return GetParentBackground() && StyleServices()->Enabled();
}

TRect TCustomPanel::GetInnerRect() const {
  TRect R = GetClientRect();
  // AdjustClientRect is not const, but the panel's version changes nothing except the rectangle
  // passed to it. Going through it keeps this result equal to the area used for aligning children.
  const_cast<TCustomPanel*>(this)->AdjustClientRect(R);
  return R;
}

void TCustomPanel::AdjustClientRect(TRect& ARect) {
  inherited::AdjustClientRect(ARect);
  Integer Size = FBorderWidth;
  // A bevel of bvSpace takes up its width like a drawn one. With border width 2, bevel width 1 and
  // both bevels set, Size is 4, and a client area of 185 x 41 becomes (4, 4, 181, 37). Paint steps
  // inwards by the same amounts, so the two must change together.
  if (FBevelOuter != bvNone) Size += FBevelWidth;
  if (FBevelInner != bvNone) Size += FBevelWidth;
  ARect = Rect(ARect.left + Size, ARect.top + Size, ARect.right - Size, ARect.bottom - Size);
  // On a panel smaller than its frame the sides would cross; the rectangle is made empty instead
  // of negative. At a width of 6 and a Size of 4, left is 4 and right goes from 2 to 4.
  if (ARect.right < ARect.left) ARect.right = ARect.left;
  if (ARect.bottom < ARect.top) ARect.bottom = ARect.top;
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  if (FBorderStyle == bsSingle) {
    // A current look frames the panel with the client edge; without Ctl3D a plain line.
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

void TCustomPanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCCALCSIZE:
      // The border width lies between the bevels, inside the client area: not in the frame.
      DefaultHandler(Message);
      return;
    case CM_BORDERCHANGED:
      // A new border width moves the inner bevel and the children just as a bevel change does, so
      // it takes the same path.
      FrameChanged();
      return;
    default:
      inherited::Dispatch(Message);
  }
}

void TCustomPanel::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  Invalidate();
}

void TCustomPanel::CMParentColorChanged(TMessage& Message) {
  inherited::CMParentColorChanged(Message);
  // What shows is then the parent's colour, so a repaint is due even if the panel's own colour has
  // not changed.
  if (UsesParentBackground()) Invalidate();
}

void TCustomPanel::CMCtl3DChanged(TMessage& Message) {
  inherited::CMCtl3DChanged(Message);
  // Ctl3D decides which of the two border styles CreateParams picks; without a border it makes no
  // difference to the window.
  if (FBorderStyle == bsSingle) RecreateWnd();
}

void TCustomPanel::PaintParentBackground(const TRect& ARect) {
  TWinControl* P = GetParent();
  // Panels that show their parent's background themselves are passed over, up to the first
  // ancestor that has its own. For a panel inside such a panel on a form, that is the form.
  while (auto* Panel = dynamic_cast<TCustomPanel*>(P)) {
    if (!Panel->UsesParentBackground()) break;
    P = Panel->GetParent();
  }
  TCanvas* C = GetCanvas();
  // The ancestor's brush colour is used for a plain fill; a panel without such an ancestor falls
  // back to its own colour.
  C->GetBrush()->SetColor(P ? P->GetBrush()->GetColor() : GetColor());
  C->FillRect(ARect);
}

void TCustomPanel::Paint() {
  TCanvas* C = GetCanvas();
  TRect R = GetClientRect();
  if (UsesParentBackground())
    PaintParentBackground(R);
  else {
    C->GetBrush()->SetColor(GetColor());
    C->FillRect(R);
  }
  // Outside in: the outer bevel, the border, the inner bevel. A bevel of space and the border
  // show the background already painted.
  TColor Top, Bottom;
  if (FBevelOuter != bvNone) {
    if (FBevelOuter == bvSpace) {
      R = Rect(R.left + FBevelWidth, R.top + FBevelWidth, R.right - FBevelWidth,
               R.bottom - FBevelWidth);
    } else {
      BevelColors(FBevelOuter, GetColor(), Top, Bottom);
      Frame3D(C, R, Top, Bottom, FBevelWidth);
    }
  }
  // The border width separates the two bevels and is taken off even when neither bevel is set.
  R = Rect(R.left + FBorderWidth, R.top + FBorderWidth, R.right - FBorderWidth,
           R.bottom - FBorderWidth);
  if (FBevelInner != bvNone) {
    if (FBevelInner == bvSpace) {
      R = Rect(R.left + FBevelWidth, R.top + FBevelWidth, R.right - FBevelWidth,
               R.bottom - FBevelWidth);
    } else {
      BevelColors(FBevelInner, GetColor(), Top, Bottom);
      Frame3D(C, R, Top, Bottom, FBevelWidth);
    }
  }
  String Text = GetText();
  // A frame that uses up the whole panel leaves no room for the caption; the sides are not clamped
  // in this method, so the rectangle may also be inverted here.
  if (!FShowCaption || Text.empty() || R.right <= R.left || R.bottom <= R.top) return;
  C->SetFont(GetFont());
  // The grey must follow SetFont, which would otherwise put the font's own colour back.
  if (!GetEnabled()) C->GetFont()->SetColor(clGrayText);
  // With a clear brush the text is drawn over the background without a filled box behind it. The
  // style is set back to solid after the text.
  C->GetBrush()->SetStyle(bsClear);
  TTextFormat Format{tfSingleLine, tfExpandTabs};
  // Works on a copy, because a right-to-left layout swaps left and right for drawing while the
  // Alignment property keeps its value.
  TAlignment A = FAlignment;
  if (UseRightToLeftAlignment()) ChangeBiDiModeAlignment(A);
  // Left alignment, and top alignment below, add no flag because they are what the text output
  // does by default. The vertical flags depend on tfSingleLine, set above: the system ignores them
  // for multi-line text.
  if (A == taCenter)
    Format.Include(tfCenter);
  else if (A == taRightJustify)
    Format.Include(tfRight);
  if (FVerticalAlignment == taVerticalCenter)
    Format.Include(tfVerticalCenter);
  else if (FVerticalAlignment == taAlignBottom)
    Format.Include(tfBottom);
  if (UseRightToLeftReading()) Format.Include(tfRtlReading);
  C->TextRect(R, Text, Format);
  C->GetBrush()->SetStyle(bsSolid);
}

// [SECTION] Registration --------------------------------------------------------------------------

REGISTER_CLASS(TCustomPanel, "ExtCtrls") {}

REGISTER_CLASS(TPanel, "ExtCtrls") {
  PublishControlProperties(B, {"Align"});
  B.Property("Alignment", TypeInfo(TAlignment), &TCustomPanel::GetAlignment,
             &TCustomPanel::SetAlignment)
      .Default(taCenter);
  PublishControlProperties(B, {"Anchors"});
  PublishControlProperties(B, {"AutoSize"});
  B.Property("BevelInner", TypeInfo(TBevelCut), &TCustomPanel::GetBevelInner,
             &TCustomPanel::SetBevelInner)
      .Default(bvNone);
  B.Property("BevelOuter", TypeInfo(TBevelCut), &TCustomPanel::GetBevelOuter,
             &TCustomPanel::SetBevelOuter)
      .Default(bvRaised);
  B.Property("BevelWidth", TypeInfo(TBevelWidth), &TCustomPanel::GetBevelWidth,
             &TCustomPanel::SetBevelWidth)
      .Default(1);
  PublishControlProperties(B, {"BiDiMode", "BorderWidth"});
  B.Property("BorderStyle", TypeInfo(TBorderStyle), &TCustomPanel::GetBorderStyle,
             &TCustomPanel::SetBorderStyle)
      .Default(bsNone);
  PublishControlProperties(B, {"Caption", "Color"});
  // This applies to the property published just before it, so Color has to stay last in the list
  // above.
  B.Default(clBtnFace);
  PublishControlProperties(B, {"Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind",
                               "DragMode", "Enabled"});
  B.Property("FullRepaint", TypeInfo(Boolean), &TCustomPanel::GetFullRepaint,
             &TCustomPanel::SetFullRepaint)
      .Default(1);
  PublishControlProperties(B, {"Font"});
  B.Property("Locked", TypeInfo(Boolean), &TCustomPanel::GetLocked, &TCustomPanel::SetLocked)
      .Default(0);
  PublishControlProperties(B, {"ParentBiDiMode"});
  PublishControlProperties(B, {"ParentBackground"});
  PublishControlProperties(B, {"ParentColor"});
  // ParentColor is published in a call of its own so that this default lands on it; the 0 matches
  // the constructor, which turns ParentColor off.
  B.Default(0);
  PublishControlProperties(B, {"ParentCtl3D", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  B.Property("ShowCaption", TypeInfo(Boolean), &TCustomPanel::GetShowCaption,
             &TCustomPanel::SetShowCaption)
      .Default(1);
  PublishControlProperties(B, {"ShowHint", "TabOrder", "TabStop"});
  B.Property("VerticalAlignment", TypeInfo(TVerticalAlignment), &TCustomPanel::GetVerticalAlignment,
             &TCustomPanel::SetVerticalAlignment)
      .Default(taVerticalCenter);
  PublishControlProperties(
      B, {"Visible", "StyleElements", "OnCanResize", "OnClick", "OnConstrainedResize",
          "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter",
          "OnExit", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp",
          "OnResize", "OnStartDrag"});
}
