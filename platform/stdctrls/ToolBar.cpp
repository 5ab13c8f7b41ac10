// Tool windows and tool bars: the etched frame, the order and layout of the buttons, AutoSize and
// the image lists. The tool buttons are in ToolBarButton.cpp.
//
// [SECTION] Registration
// [SECTION] TToolWindow
// [SECTION] TToolBar: life and properties
// [SECTION] TToolBar: order of the children
// [SECTION] TToolBar: layout

#include "stdctrls/ToolBar.h"

#include "controls/Menus.h"
#include "stdctrls/TabControl.h"

#include <algorithm>

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TEdgeBorder, ebLeft, ebTop, ebRight, ebBottom)
DEFINE_SET_TYPEINFO(TEdgeBorders, TEdgeBorder)
DEFINE_ENUM_TYPEINFO(TEdgeStyle, esNone, esRaised, esLowered)
DEFINE_ENUM_TYPEINFO(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider,
                     tbsTextButton)

DEFINE_CLASS(TToolWindow, "ComCtrls") {}

// The framework's published order for tool bars; the customizing, gradient and docking
// properties are not part of this framework.
REGISTER_CLASS(TToolBar, "ComCtrls") {
  B.Property("Align", TypeInfo(TAlign), &TToolBar::GetAlign, &TToolBar::SetAlign).Default(alTop);
  // The inherited properties are published in small groups so that they fall between the bar's own
  // ones in the published order. Merging the groups would change that order.
  PublishControlProperties(B, {"Anchors"});
  PublishControlProperties(B, {"AutoSize", "BorderWidth"});
  B.Property("ButtonHeight", TypeInfo(Integer), &TToolBar::GetButtonHeight,
             &TToolBar::SetButtonHeight)
      .Default(22);
  B.Property("ButtonWidth", TypeInfo(Integer), &TToolBar::GetButtonWidth, &TToolBar::SetButtonWidth)
      .Default(23);
  PublishControlProperties(B, {"Caption"});
  B.Property("Color", TypeInfo(TColor), &TToolBar::GetColor, &TToolBar::SetColor)
      .Default(clBtnFace)
      .Stored(&TToolBar::IsColorStored);
  PublishControlProperties(B, {"Constraints", "Ctl3D"});
  B.Property("DisabledImages", &TToolBar::GetDisabledImages, &TToolBar::SetDisabledImages);
  PublishControlProperties(B, {"DragCursor", "DragKind", "DragMode"});
  // The default is passed as an Integer, so the set is given by its bits. With EdgeInner raised
  // and EdgeOuter lowered, these defaults describe an etched line two pixels high along the top.
  B.Property("EdgeBorders", TypeInfo(TEdgeBorders), &TToolBar::GetEdgeBorders,
             &TToolBar::SetEdgeBorders)
      .Default(static_cast<Integer>(TEdgeBorders{ebTop}.Bits()));
  B.Property("EdgeInner", TypeInfo(TEdgeStyle), &TToolBar::GetEdgeInner, &TToolBar::SetEdgeInner)
      .Default(esRaised);
  B.Property("EdgeOuter", TypeInfo(TEdgeStyle), &TToolBar::GetEdgeOuter, &TToolBar::SetEdgeOuter)
      .Default(esLowered);
  PublishControlProperties(B, {"Enabled"});
  B.Property("Flat", TypeInfo(Boolean), &TToolBar::GetFlat, &TToolBar::SetFlat).Default(1);
  PublishControlProperties(B, {"Font"});
  B.Property("HotImages", &TToolBar::GetHotImages, &TToolBar::SetHotImages);
  B.Property("Images", &TToolBar::GetImages, &TToolBar::SetImages);
  B.Property("Indent", TypeInfo(Integer), &TToolBar::GetIndent, &TToolBar::SetIndent).Default(0);
  B.Property("List", TypeInfo(Boolean), &TToolBar::GetList, &TToolBar::SetList).Default(0);
  PublishControlProperties(B, {"ParentColor", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  B.Property("ShowCaptions", TypeInfo(Boolean), &TToolBar::GetShowCaptions,
             &TToolBar::SetShowCaptions)
      .Default(0);
  PublishControlProperties(B, {"ShowHint", "TabOrder", "TabStop"});
  B.Property("Transparent", TypeInfo(Boolean), &TToolBar::GetTransparent, &TToolBar::SetTransparent)
      .Default(0);
  PublishControlProperties(B, {"Visible"});
  B.Property("Wrapable", TypeInfo(Boolean), &TToolBar::GetWrapable, &TToolBar::SetWrapable)
      .Default(1);
  PublishControlProperties(
      B, {"StyleElements", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
          "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize",
          "OnStartDrag"});
}

// [SECTION] TToolWindow ---------------------------------------------------------------------------

TToolWindow::TToolWindow(TComponent* AOwner) : TWinControl(AOwner) {}

// The result holds four widths, not a position: the border width on each side, plus one pixel per
// edge style in use where that side has a border. With BorderWidth 3, both styles set and just
// ebTop chosen, it is (3, 5, 3, 3). The client area, the painting and the layout all rely on these
// numbers.
TRect TToolWindow::FrameWidths() const {
  const Integer Edge = (FEdgeInner != esNone ? 1 : 0) + (FEdgeOuter != esNone ? 1 : 0);
  const Integer B = GetBorderWidth();
  return Rect(B + (FEdgeBorders.Contains(ebLeft) ? Edge : 0),
              B + (FEdgeBorders.Contains(ebTop) ? Edge : 0),
              B + (FEdgeBorders.Contains(ebRight) ? Edge : 0),
              B + (FEdgeBorders.Contains(ebBottom) ? Edge : 0));
}

void TToolWindow::SetEdgeBorders(TEdgeBorders AValue) {
  if (FEdgeBorders == AValue) return;
  FEdgeBorders = AValue;
  FrameChanged();
}

void TToolWindow::SetEdgeInner(TEdgeStyle AValue) {
  if (FEdgeInner == AValue) return;
  FEdgeInner = AValue;
  FrameChanged();
}

void TToolWindow::SetEdgeOuter(TEdgeStyle AValue) {
  if (FEdgeOuter == AValue) return;
  FEdgeOuter = AValue;
  FrameChanged();
}

// SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE although the size stays the same, and Dispatch
// then works out the new client area. This must come before Realign, which lays the children out
// in that area. Without a handle just the layout steps run.
void TToolWindow::FrameChanged() {
  if (HandleAllocated())
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // The client area changed: the children move, and AutoSize takes the new frame.
  Realign();
  AdjustSize();
  Invalidate();
}

void TToolWindow::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCCALCSIZE: {
      // The border width comes off first (TWinControl), then the edges.
      inherited::Dispatch(Message);
      TWMNCCalcSize V(Message);
      // With valid rectangles requested, the message carries a parameter block whose first
      // rectangle is the one to shrink; otherwise it carries a single rectangle.
      RECT* R = V.CalcValidRects() ? &V.CalcSizeParams()->rgrc[0] : V.Rect();
      const Integer B = GetBorderWidth();
      TRect F = FrameWidths();
      // FrameWidths includes the border width, which the inherited handler has already taken off,
      // so it is subtracted here. With a border of 3 and a top width of 5, the top moves down by 2
      // more.
      R->left += F.left - B;
      R->top += F.top - B;
      R->right -= F.right - B;
      R->bottom -= F.bottom - B;
      // A window smaller than its frame would give an inverted rectangle; the client area becomes
      // empty instead.
      if (R->right < R->left) R->right = R->left;
      if (R->bottom < R->top) R->bottom = R->top;
      return;
    }
    case WM_NCPAINT:
      // The inherited painting runs first, so the edges end up on top of it.
      inherited::Dispatch(Message);
      PaintFrame();
      return;
    default:
      inherited::Dispatch(Message);
  }
}

void TToolWindow::PaintFrame() {
  if (!HandleAllocated()) return;
  HDC DC = GetWindowDC(FHandle);
  if (!DC) return;
  RECT W;
  GetWindowRect(FHandle, &W);
  // A window DC has its origin at the window's top left corner, frame included, so the screen
  // rectangle is reduced to its size.
  RECT R{0, 0, W.right - W.left, W.bottom - W.top};
  TRect F = FrameWidths();
  // The frame's ground in the control's colour, the client area left alone.
  int Saved = SaveDC(DC);
  // The same widths that shrank the client area are cut out of the clip region here, so the fill
  // touches just the band around it. RestoreDC lifts the exclusion again.
  ExcludeClipRect(DC, F.left, F.top, R.right - F.right, R.bottom - F.bottom);
  FillRect(DC, &R, GetBrush()->GetHandle());
  RestoreDC(DC, Saved);
  UINT Edge = 0;
  // Each style other than esNone adds one flag and so one pixel of edge, which matches the count
  // in FrameWidths. A new style has to be added in both places.
  if (FEdgeInner == esRaised) Edge |= BDR_RAISEDINNER;
  if (FEdgeInner == esLowered) Edge |= BDR_SUNKENINNER;
  if (FEdgeOuter == esRaised) Edge |= BDR_RAISEDOUTER;
  if (FEdgeOuter == esLowered) Edge |= BDR_SUNKENOUTER;
  UINT Sides = 0;
  if (FEdgeBorders.Contains(ebLeft)) Sides |= BF_LEFT;
  if (FEdgeBorders.Contains(ebTop)) Sides |= BF_TOP;
  if (FEdgeBorders.Contains(ebRight)) Sides |= BF_RIGHT;
  if (FEdgeBorders.Contains(ebBottom)) Sides |= BF_BOTTOM;
  // The edges are drawn along the outside of the window, so a border width shows as a plain band
  // between them and the client area.
  if (Edge != 0 && Sides != 0) DrawEdge(DC, &R, Edge, Sides);
  ReleaseDC(FHandle, DC);
}

// [SECTION] TToolBar: life and properties ---------------------------------------------------------

TToolBar::TToolBar(TComponent* AOwner) : TToolWindow(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents,
                                csDoubleClicks,    csMenuEvents,   csSetCaption};
  FColor = clBtnFace;
  // FColor is set directly and not through its setter, so the brush has to be given the colour by
  // hand.
  FBrush->SetColor(FColor);
  // One link serves all three image lists. It must exist before an image list is assigned, because
  // RelinkImages registers it with the list.
  FImageChangeLink = TChangeLink::Create();
  FImageChangeLink->SetOnChange(TNotifyEvent::Bind<&TToolBar::ImageListChange>(this));
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
}

void TToolBar::Destroy() {
  // The entries are dereferenced below, so those that are no longer children have to be dropped
  // first. The buttons' pointers to the bar are then cleared before the inherited Destroy runs.
  SyncOrder();
  for (TControl* C : FOrder)
    if (auto* B = dynamic_cast<TToolButton*>(C)) B->FToolBar = nullptr;
  FOrder.clear();
  TCustomImageList* Old[3] = {FImages, FDisabledImages, FHotImages};
  // With all three fields cleared, RelinkImages finds no list still in use and takes the link off
  // the old ones. That has to happen before the link itself is freed.
  FImages = FDisabledImages = FHotImages = nullptr;
  RelinkImages(Old[0], Old[1], Old[2]);
  FreeAndNil(FImageChangeLink);
  inherited::Destroy();
}

void TToolBar::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  // The same list may sit in several fields, so each is tested on its own. The link comes off the
  // list when the last field holding it is cleared.
  if (AComponent == FImages) SetImages(nullptr);
  if (AComponent == FDisabledImages) SetDisabledImages(nullptr);
  if (AComponent == FHotImages) SetHotImages(nullptr);
}

void TToolBar::Loaded() {
  inherited::Loaded();
  // ButtonsChanged does nothing while the bar is loading, so the layout that the setters held back
  // is made up here, after the inherited Loaded.
  ButtonsChanged();
}

// Takes the three lists held before a change and compares them with the fields as they are now. A
// list is let go when no field holds it any more, and taken on when no field held it before. If
// Images and HotImages share a list, clearing HotImages therefore leaves its registration alone.
void TToolBar::RelinkImages(TCustomImageList* AOld1, TCustomImageList* AOld2,
                            TCustomImageList* AOld3) {
  for (TCustomImageList* L : {AOld1, AOld2, AOld3})
    if (L && L != FImages && L != FDisabledImages && L != FHotImages) {
      L->UnRegisterChanges(FImageChangeLink);
      L->RemoveFreeNotification(this);
    }
  for (TCustomImageList* L : {FImages, FDisabledImages, FHotImages})
    if (L && L != AOld1 && L != AOld2 && L != AOld3) {
      L->RegisterChanges(FImageChangeLink);
      L->FreeNotification(this);
    }
}

void TToolBar::SetImageList(TCustomImageList*& AField, TCustomImageList* AValue) {
  if (AField == AValue) return;
  // AField refers to one of these three members, so the old values must be copied before it is
  // assigned.
  TCustomImageList* Old[3] = {FImages, FDisabledImages, FHotImages};
  AField = AValue;
  RelinkImages(Old[0], Old[1], Old[2]);
  if (!IsDestroying()) ButtonsChanged();
}

void TToolBar::SetImages(TCustomImageList* AValue) { SetImageList(FImages, AValue); }
void TToolBar::SetDisabledImages(TCustomImageList* AValue) {
  SetImageList(FDisabledImages, AValue);
}
void TToolBar::SetHotImages(TCustomImageList* AValue) { SetImageList(FHotImages, AValue); }

void TToolBar::ImageListChange(TObject*) { ButtonsChanged(); }

// The height is a minimum: ButtonSize raises it when images or captions need more. Negative values
// are clamped before the comparison, so setting -5 over 0 changes nothing.
void TToolBar::SetButtonHeight(Integer AValue) {
  if (AValue < 0) AValue = 0;
  if (FButtonHeight == AValue) return;
  FButtonHeight = AValue;
  ButtonsChanged();
}

void TToolBar::SetButtonWidth(Integer AValue) {
  if (AValue < 0) AValue = 0;
  if (FButtonWidth == AValue) return;
  FButtonWidth = AValue;
  ButtonsChanged();
}

void TToolBar::SetFlat(bool AValue) {
  if (FFlat == AValue) return;
  FFlat = AValue;
  // The layout does not depend on FFlat, so a repaint is enough.
  Invalidate();
}

void TToolBar::SetIndent(Integer AValue) {
  if (AValue < 0) AValue = 0;
  if (FIndent == AValue) return;
  FIndent = AValue;
  ButtonsChanged();
}

void TToolBar::SetList(bool AValue) {
  if (FList == AValue) return;
  FList = AValue;
  ButtonsChanged();
}

void TToolBar::SetShowCaptions(bool AValue) {
  if (FShowCaptions == AValue) return;
  FShowCaptions = AValue;
  ButtonsChanged();
}

void TToolBar::SetWrapable(bool AValue) {
  if (FWrapable == AValue) return;
  FWrapable = AValue;
  ButtonsChanged();
}

void TToolBar::SetTransparent(bool AValue) {
  if (FTransparent == AValue) return;
  FTransparent = AValue;
  Invalidate();
}

// Caption widths and the text height are measured with the bar's font, so a new font calls for a
// new layout.
void TToolBar::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  ButtonsChanged();
}

// Alt with a character clicks the first visible, enabled button in the bar's order whose caption
// has that hotkey. Without captions showing there is no letter to see, and the message goes on to
// the inherited handler, as it does when no button matches.
void TToolBar::CMDialogChar(TCMDialogChar& Message) {
  const Word Code = Message.CharCode();
  // Codes from 1 to 0x7F fit in a single char, so the cast below loses nothing.
  if (FShowCaptions && Message.AltDown() && Code > 0 && Code < 0x80 && !IsDesigning() &&
      GetEnabled()) {
    const String Key = AnsiLowerCase(String(1, static_cast<char>(Code)));
    for (Integer I = 0; I < GetButtonCount(); ++I) {
      TToolButton* B = GetButtons(I);
      if (B->GetVisible() && B->GetEnabled() && GetHotkey(B->GetCaption()) == Key) {
        // The loop is left right after the click, because a click handler may change the buttons
        // it runs over. The result of 1 marks the key as handled.
        B->Click();
        Message.SetResult(1);
        return;
      }
    }
  }
  inherited::CMDialogChar(Message);
}

// The common end of changes that affect the layout. Realign leads to AlignControls, which gives
// the children their new bounds, and the bar is then repainted. During loading it returns at once
// and Loaded catches up.
void TToolBar::ButtonsChanged() {
  if (IsLoading() || IsDestroying()) return;
  Realign();
  Invalidate();
}

// [SECTION] TToolBar: order of the children -------------------------------------------------------

Integer TToolBar::GetControlOrderCount() const {
  // The count covers every child control, not just tool buttons.
  SyncOrder();
  return static_cast<Integer>(FOrder.size());
}

TControl* TToolBar::GetControlOrder(Integer AIndex) const {
  SyncOrder();
  if (AIndex < 0 || AIndex >= static_cast<Integer>(FOrder.size()))
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FOrder[static_cast<size_t>(AIndex)];
}

Integer TToolBar::GetButtonCount() const {
  SyncOrder();
  Integer N = 0;
  for (TControl* C : FOrder)
    if (dynamic_cast<TToolButton*>(C)) ++N;
  return N;
}

// The index counts tool buttons alone. With a button, an edit and a button in the bar,
// GetButtons(1) is the last one, while GetControlOrder(1) is the edit. A negative index matches
// nothing and ends in the exception.
TToolButton* TToolBar::GetButtons(Integer AIndex) const {
  SyncOrder();
  Integer N = 0;
  for (TControl* C : FOrder)
    if (auto* B = dynamic_cast<TToolButton*>(C)) {
      if (N == AIndex) return B;
      ++N;
    }
  throw EListError(Format("List index out of bounds (%d)", {AIndex}));
}

// Finds the first control that the point lies before: one in a lower row, or one in the same row
// whose middle is right of ALeft. With 23 by 22 buttons at 0, 23 and 46, the point (30, 0) is past
// the first middle, 11, but before the second, 34, so the result is 1. A point past them all gives
// the end.
size_t TToolBar::PositionFor(const TControl* AControl, Integer ALeft, Integer ATop) const {
  for (size_t I = 0; I < FOrder.size(); ++I) {
    const TControl* C = FOrder[I];
    if (C == AControl) continue;
    if (ATop < C->GetTop()) return I;
    if (ATop < C->GetTop() + C->GetHeight() && ALeft < C->GetLeft() + C->GetWidth() / 2) return I;
  }
  return FOrder.size();
}

void TToolBar::InsertButton(TControl* AControl) {
  SyncOrder();
  // SyncOrder may just have placed the control itself, if it is already a child; a second entry
  // would lay it out twice.
  if (std::find(FOrder.begin(), FOrder.end(), AControl) != FOrder.end()) return;
  // While a stream is read, the children come in their order.
  if (IsLoading() || AControl->IsLoading())
    FOrder.push_back(AControl);
  else
    FOrder.insert(FOrder.begin() + static_cast<std::ptrdiff_t>(PositionFor(
                                       AControl, AControl->GetLeft(), AControl->GetTop())),
                  AControl);
  ButtonsChanged();
}

void TToolBar::RemoveButton(TControl* AControl) {
  SyncOrder();
  auto It = std::find(FOrder.begin(), FOrder.end(), AControl);
  if (It == FOrder.end()) return;
  FOrder.erase(It);
  ButtonsChanged();
}

void TToolBar::MoveButton(TControl* AControl, Integer ALeft, Integer ATop) {
  SyncOrder();
  auto It = std::find(FOrder.begin(), FOrder.end(), AControl);
  if (It == FOrder.end()) return;
  // The control is taken out first, so that the position counts the list it goes back into. The
  // others still have their old bounds: moving the first of three 23 pixel buttons to 40 passes
  // the second's middle at 34 but not the third's at 57, so it lands between them.
  FOrder.erase(It);
  FOrder.insert(FOrder.begin() + static_cast<std::ptrdiff_t>(PositionFor(AControl, ALeft, ATop)),
                AControl);
  ButtonsChanged();
}

// Brings FOrder into line with the actual children: entries that are no longer children go, new
// children come in, and the rest keep their places. The other methods call it before they read
// FOrder, so the order may change even in const methods.
void TToolBar::SyncOrder() const {
  std::vector<TControl*> Kids;
  for (Integer I = 0; I < GetControlCount(); ++I) Kids.push_back(GetControls(I));
  // Only pointers are compared: an entry that left may be gone already.
  FOrder.erase(std::remove_if(FOrder.begin(), FOrder.end(),
                              [&](TControl* C) {
                                return std::find(Kids.begin(), Kids.end(), C) == Kids.end();
                              }),
               FOrder.end());
  for (TControl* C : Kids)
    if (std::find(FOrder.begin(), FOrder.end(), C) == FOrder.end()) {
      // This is the same rule as in InsertButton, and the two have to stay in step.
      if (IsLoading() || C->IsLoading())
        FOrder.push_back(C);
      else
        FOrder.insert(
            FOrder.begin() + static_cast<std::ptrdiff_t>(PositionFor(C, C->GetLeft(), C->GetTop())),
            C);
    }
}

// Children are handed out in the bar's order, and loading appends them as they come, so the order
// survives writing and reading. Children with another owner are left out. The loop runs over a
// copy, since AProc may lead to a SyncOrder that changes FOrder.
void TToolBar::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  SyncOrder();
  std::vector<TControl*> Order = FOrder;
  for (TControl* C : Order)
    if (C->GetOwner() == ARoot) AProc(C);
}

// [SECTION] TToolBar: layout ----------------------------------------------------------------------

Integer TToolBar::CaptionWidth(TToolButton* AButton) {
  const String Caption = AButton->GetCaption();
  if (Caption.empty()) return 0;
  // A memory DC is used so that captions can be measured before the bar has a window.
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, GetFont()->GetHandle());
  RECT T{0, 0, 0, 0};
  DrawText(DC, Caption.c_str(), -1, &T, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(DC, Old);
  DeleteDC(DC);
  return T.right - T.left;
}

// FButtonWidth and FButtonHeight are the least size, raised to fit images and captions. Images of
// 16 by 16 need 23 by 22, while 24 by 24 ones need 31 by 30. Just FImages is measured; the hot and
// disabled lists do not count.
TSize TToolBar::ButtonSize() {
  SyncOrder();
  Integer W = FButtonWidth, H = FButtonHeight;
  const Integer IW = FImages ? FImages->GetWidth() : 0;
  const Integer IH = FImages ? FImages->GetHeight() : 0;
  // The images always fit, with the room the desktop gives them.
  if (FImages) {
    W = std::max<Integer>(W, IW + 7);
    H = std::max<Integer>(H, IH + 6);
  }
  if (FShowCaptions) {
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, GetFont()->GetHandle());
    RECT R{0, 0, 0, 0};
    // A fixed sample gives the text height, so it does not depend on the captions and is there
    // even when all are empty.
    DrawText(DC, "Wg", -1, &R, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(DC, Old);
    DeleteDC(DC);
    const Integer TH = R.bottom - R.top;
    // Every button is as wide as the widest caption needs (AutoSize buttons keep their own).
    Integer TW = 0;
    for (TControl* C : FOrder)
      if (auto* B = dynamic_cast<TToolButton*>(C);
          B && B->GetStyle() != tbsSeparator && B->GetStyle() != tbsDivider && !B->GetAutoSize())
        TW = std::max<Integer>(TW, CaptionWidth(B));
    if (FList) {
      // In a list the image and caption stand side by side, so their widths add up: image 16 and
      // caption 40 need 16 + 4 + 40 + 12 = 72. Otherwise the caption is below the image and the
      // wider one counts: 40 + 10 = 50.
      W = std::max<Integer>(W, IW + (IW > 0 ? 4 : 0) + TW + 12);
      H = std::max<Integer>(H, std::max(IH, TH) + 8);
    } else {
      W = std::max<Integer>(W, std::max(IW, TW) + 10);
      H = std::max<Integer>(H, IH + (IH > 0 ? 2 : 0) + TH + 8);
    }
  }
  return TSize{W, H};
}

Integer TToolBar::WidthOf(TControl* AControl, const TSize& AButtonSize) {
  auto* B = dynamic_cast<TToolButton*>(AControl);
  if (!B) return AControl->GetWidth();
  if (B->GetStyle() == tbsSeparator || B->GetStyle() == tbsDivider) return B->GetWidth();
  Integer W = AButtonSize.cx;
  // An AutoSize button with a caption showing is as wide as its own caption needs.
  if (B->GetAutoSize() && FShowCaptions) {
    const Integer IW = FImages ? FImages->GetWidth() : 0;
    const Integer TW = CaptionWidth(B);
    // These sums must match those in ButtonSize. FButtonWidth is not applied here, so an AutoSize
    // button with a short caption can be narrower than the others.
    W = FList ? IW + (IW > 0 ? 4 : 0) + TW + 12 : std::max(IW, TW) + 10;
  }
  return B->GetStyle() == tbsDropDown ? W + TToolButton::DropDownWidth : W;
}

// Places the visible children row by row and returns the height of all rows without the frame.
// With AApply false it just measures. Three 23 by 22 buttons in a width of 60 fill 46 pixels; the
// third would reach 69, so it starts a second row and the result is 44.
Integer TToolBar::DoLayout(bool AApply, Integer AClientWidth) {
  SyncOrder();
  const TSize BS = ButtonSize();
  Integer X = FIndent, Y = 0, RowH = 0, Rows = 1;
  bool BreakNext = false;
  for (TControl* C : FOrder) {
    if (!C->IsVisibleOrDesigned()) continue;
    auto* B = dynamic_cast<TToolButton*>(C);
    const Integer CW = WidthOf(C, BS);
    const Integer CH = B ? BS.cy : C->GetHeight();
    // The first control of a row is placed even if it is too wide, as breaking before it would
    // leave an empty row. A button's Wrap forces a break after it even when FWrapable is off.
    if (X > FIndent && (BreakNext || (FWrapable && X + CW > AClientWidth))) {
      // A row is at least one button high; a taller control, such as an edit, makes its row
      // higher.
      Y += std::max<Integer>(RowH, BS.cy);
      X = FIndent;
      RowH = 0;
      ++Rows;
    }
    BreakNext = false;
    if (AApply) C->SetBounds(X, Y, CW, CH);
    X += CW;
    RowH = std::max(RowH, CH);
    if (B && B->GetWrap()) BreakNext = true;
  }
  if (AApply) FRowCount = Rows;
  // A bar without visible children still gets the height of one button.
  return Y + std::max<Integer>(RowH, BS.cy);
}

void TToolBar::AlignControls(TControl*, TRect&) {
  // SetBounds on a child can ask for a new alignment while the layout is running; the flag stops
  // that from starting the layout over inside itself.
  if (FLayingOut || IsDestroying()) return;
  FLayingOut = true;
  try {
    TRect Client = GetClientRect();
    Integer W = Client.Width();
    // Without a window no WM_NCCALCSIZE has taken the frame off the client area, so its widths are
    // subtracted here.
    if (!HandleAllocated()) {
      TRect F = FrameWidths();
      W -= F.left + F.right;
    }
    DoLayout(true, W);
  } catch (...) {
    // The flag is cleared on an exception too, otherwise the bar would not lay out its children
    // again.
    FLayingOut = false;
    throw;
  }
  // The flag must be down before AdjustSize, so that a change of size can lay the children out
  // again.
  FLayingOut = false;
  // The bar takes the rows' height at once, shown or not (a stream written now has it).
  if (GetAutoSize() && !IsLoading()) AdjustSize();
}

bool TToolBar::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  TRect F = FrameWidths();
  // A bar at the left or right side keeps the size it was offered, because the rows are fitted to
  // a width and yield just a height.
  if (GetAlign() == alLeft || GetAlign() == alRight) return true;
  // The height is measured for the offered width without moving a child. With a width of 60, three
  // 23 by 22 buttons and a two pixel top edge, it is 44 + 2 = 46.
  NewHeight = DoLayout(false, NewWidth - F.left - F.right) + F.top + F.bottom;
  return true;
}
