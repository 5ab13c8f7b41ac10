// Status bars: panels, the panels collection, TCustomStatusBar and TStatusBar.
//
// [SECTION] Type information
// [SECTION] TStatusPanel
// [SECTION] TStatusPanels
// [SECTION] The application's hints
// [SECTION] TCustomStatusBar
// [SECTION] Painting
// [SECTION] Registration

#include "stdctrls/StatusBar.h"

#include "stdctrls/Panel.h"

#include "controls/Application.h"
#include "controls/Menus.h"
#include "controls/Screen.h"

#include <algorithm>

// [SECTION] Type information ----------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TStatusPanelStyle, psText, psOwnerDraw)
DEFINE_ENUM_TYPEINFO(TStatusPanelBevel, pbNone, pbLowered, pbRaised)
DEFINE_METHOD_TYPEINFO(TDrawPanelEvent,
                       "StatusBar: TStatusBar; Panel: TStatusPanel; const Rect: TRect")

// [SECTION] TStatusPanel --------------------------------------------------------------------------

TStatusPanel::TStatusPanel(TCollection* ACollection) : TCollectionItem(ACollection) {
  // A new panel reads its direction from the bar it joins.
  if (auto* Panels = dynamic_cast<TStatusPanels*>(ACollection))
    FBiDiMode = Panels->GetStatusBar()->GetBiDiMode();
}

// Only another TStatusPanel is copied here; other sources, nil included, go to the inherited
// method. The fields are written directly instead of through the setters, so a whole copy sends
// one change notification instead of one per property.
void TStatusPanel::Assign(TPersistent* ASource) {
  auto* Other = dynamic_cast<TStatusPanel*>(ASource);
  if (!Other) {
    inherited::Assign(ASource);
    return;
  }
  FText = Other->FText;
  FWidth = Other->FWidth;
  FAlignment = Other->FAlignment;
  FBevel = Other->FBevel;
  FBiDiMode = Other->FBiDiMode;
  FParentBiDiMode = Other->FParentBiDiMode;
  FStyle = Other->FStyle;
  Changed(false);
}

// A panel without text falls back on the inherited name, so it can still be told apart in a list
// of items.
String TStatusPanel::GetDisplayName() const {
  return FText.empty() ? inherited::GetDisplayName() : FText;
}

TCustomStatusBar* TStatusPanel::GetStatusBar() const {
  auto* Panels = dynamic_cast<TStatusPanels*>(GetCollection());
  return Panels ? Panels->GetStatusBar() : nullptr;
}

void TStatusPanel::SetAlignment(TAlignment AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel AValue) {
  if (FBevel == AValue) return;
  FBevel = AValue;
  Changed(false);
}

void TStatusPanel::SetBiDiMode(TBiDiMode AValue) {
  // The link to the bar is cut before the equality test, so choosing the mode the panel already
  // has still pins it against later changes of the bar.
  FParentBiDiMode = false;
  if (FBiDiMode == AValue) return;
  FBiDiMode = AValue;
  Changed(false);
}

void TStatusPanel::SetParentBiDiMode(bool AValue) {
  if (FParentBiDiMode == AValue) return;
  FParentBiDiMode = AValue;
  // Turning the link on takes the bar's mode at once; turning it off keeps the current mode as the
  // panel's own. Outside a bar's collection only the flag changes.
  if (AValue)
    if (TCustomStatusBar* Bar = GetStatusBar()) FBiDiMode = Bar->GetBiDiMode();
  Changed(false);
}

void TStatusPanel::ParentBiDiModeChanged() {
  TCustomStatusBar* Bar = GetStatusBar();
  // The panel's own mode wins when it does not follow the bar, and an unchanged mode sends no
  // notification.
  if (!FParentBiDiMode || !Bar || FBiDiMode == Bar->GetBiDiMode()) return;
  FBiDiMode = Bar->GetBiDiMode();
  Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  Changed(false);
}

void TStatusPanel::SetText(const String& AValue) {
  if (FText == AValue) return;
  FText = AValue;
  Changed(false);
}

void TStatusPanel::SetWidth(Integer AValue) {
  if (FWidth == AValue) return;
  FWidth = AValue;
  // A new width shifts the panels after it, so the change is reported for all items and not for
  // this one alone.
  Changed(true);
}

// [SECTION] TStatusPanels -------------------------------------------------------------------------

TStatusPanels::TStatusPanels(TCustomStatusBar* AStatusBar)
    : TCollection(TStatusPanel::StaticClass()), FStatusBar(AStatusBar) {}

TPersistent* TStatusPanels::GetOwner() const { return FStatusBar; }

// With a nil AItem a new panel is created; a panel from another collection is moved into this one
// first, because SetIndex places it among the panels of the collection it is in. A negative AIndex
// leaves the position as it is.
TStatusPanel* TStatusPanels::AddItem(TStatusPanel* AItem, Integer AIndex) {
  TStatusPanel* P = AItem ? AItem : Add();
  if (AItem && AItem->GetCollection() != this) AItem->SetCollection(this);
  if (AIndex >= 0) P->SetIndex(AIndex);
  return P;
}

// The changed item is ignored and the whole bar is invalidated. The destroying test matters
// because TCustomStatusBar::Destroy frees the panels last, when the bar must no longer be asked to
// repaint.
void TStatusPanels::Update(TCollectionItem*) {
  if (FStatusBar && !FStatusBar->IsDestroying()) FStatusBar->Invalidate();
}

// [SECTION] The application's hints ---------------------------------------------------------------

namespace {

// The bars with AutoHint outside design state, in the order they asked.
std::vector<TCustomStatusBar*>& HintBars() {
  // A function-local static is built on first use, so the list exists whenever the first bar asks
  // for it.
  static std::vector<TCustomStatusBar*> Bars;
  return Bars;
}

// The bars' one hint listener: it hands the hint to one of them.
void HintDispatch(void*, TObject*) {
  // A bar that went into design state since it asked hears nothing.
  std::vector<TCustomStatusBar*> Bars;
  for (TCustomStatusBar* B : HintBars())
    if (!B->IsDesigning()) Bars.push_back(B);
  if (Bars.empty()) return;
  // Finds the first bar, in the order they asked, whose form is AForm. With two such bars on one
  // form the one that asked earlier gets the hint.
  auto OnForm = [&](TCustomForm* AForm) -> TCustomStatusBar* {
    if (!AForm) return nullptr;
    for (TCustomStatusBar* B : Bars)
      if (GetParentForm(B) == AForm) return B;
    return nullptr;
  };
  // The choice goes from the active form to the main form and then to the bar that asked first, so
  // exactly one bar takes each hint even when neither form has one.
  TCustomStatusBar* Target = OnForm(Screen ? Screen->GetActiveCustomForm() : nullptr);
  if (!Target) Target = OnForm(Application->GetMainForm());
  if (!Target) Target = Bars.front();
  if (!Target->DoHint()) {
    const String& Hint = Application->GetHint();
    // This is the same test that Paint and PanelRect use, so the hint goes into the text that is
    // showing. Otherwise the first panel's own text is overwritten and is not put back afterwards.
    if (Target->GetSimplePanel() || Target->GetPanels()->GetCount() == 0)
      Target->SetSimpleText(Hint);
    else
      Target->GetPanels()->GetItem(0)->SetText(Hint);
  }
}

// Each call binds the same function with the same nil context, so adding and removing name the
// same listener.
TNotifyEvent HintDispatcher() { return TNotifyEvent::Bind(&HintDispatch, nullptr); }

}  // namespace

// Brings the list into line with the bar's present state, and does nothing when they already
// agree, so it may be called at any time and repeatedly. It has to be called again whenever one of
// the conditions in Listen changes.
void TCustomStatusBar::UpdateHintListening() {
  auto& Bars = HintBars();
  auto It = std::find(Bars.begin(), Bars.end(), this);
  bool Listen = FAutoHint && !IsDesigning() && !IsDestroying() && !IsLoading();
  if (Listen && It == Bars.end()) {
    Bars.push_back(this);
    Application->AddHintListener(HintDispatcher());
  } else if (!Listen && It != Bars.end()) {
    Bars.erase(It);
    // The listener serves all the bars, so it goes only with the last of them; with Application
    // already nil there is nothing to remove it from.
    if (Bars.empty() && Application) Application->RemoveHintListener(HintDispatcher());
  }
}

// [SECTION] TCustomStatusBar ----------------------------------------------------------------------

TCustomStatusBar::TCustomStatusBar(TComponent* AOwner) : TCustomControl(AOwner) {
  // csOpaque holds because Paint fills the whole client area before it draws anything else.
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FPanels = TStatusPanels::Create(this);
  FWidth = 150;
  FHeight = 19;
  FColor = clBtnFace;
  // The colour, font and alignment choices here must agree with the defaults given at
  // registration, because a property that equals its default is not written to the form file.
  FParentColor = false;
  FBrush->SetColor(clBtnFace);
  FParentFont = false;
  ApplySystemFont();
  TControl::SetAlign(alBottom);
}

// Clearing FAutoHint first makes UpdateHintListening drop the bar from the shared list, which
// would otherwise keep a dangling pointer. FPanels is freed last because painting, PanelRect and
// Dispatch read it without a nil test.
void TCustomStatusBar::Destroy() {
  FAutoHint = false;
  UpdateHintListening();
  inherited::Destroy();
  FreeAndNil(FPanels);
}

void TCustomStatusBar::Loaded() {
  inherited::Loaded();
  // While the bar is loading, SetAutoHint only records the flag, since UpdateHintListening refuses
  // a loading bar. The listening itself starts here.
  UpdateHintListening();
}

void TCustomStatusBar::ApplySystemFont() {
  // Changes to FFont made below come back through FontChanged, which would take them for a font
  // set by the user and clear FUseSystemFont. The flag holds that off, and must be lowered on
  // every way out, or later font changes would go unnoticed.
  FSettingFont = true;
  try {
    NONCLIENTMETRICS M;
    M.cbSize = sizeof(M);
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(M), &M, 0)) {
      HFONT H = CreateFontIndirect(&M.lfStatusFont);
      FFont->SetHandle(H);
      DeleteObject(H);
    }
    // The colour is set even when the system metrics could not be read; the font then keeps its
    // previous face and size.
    FFont->SetColor(clBtnText);
  } catch (...) {
    FSettingFont = false;
    throw;
  }
  FSettingFont = false;
}

void TCustomStatusBar::FontChanged(TObject* Sender) {
  inherited::FontChanged(Sender);
  // Once the flag falls, IsFontStored reports the font as stored, unless it comes from the parent.
  if (!FSettingFont) FUseSystemFont = false;
}

// Turning it off only clears the flag and leaves the present font in place. Turning it on loads
// the system font and then detaches the bar from its parent's font, which would otherwise replace
// it.
void TCustomStatusBar::SetUseSystemFont(bool AValue) {
  if (FUseSystemFont == AValue) return;
  FUseSystemFont = AValue;
  if (AValue) {
    ApplySystemFont();
    FUseSystemFont = true;
    SetParentFont(false);
  }
}

void TCustomStatusBar::SetSimplePanel(bool AValue) {
  if (FSimplePanel == AValue) return;
  FSimplePanel = AValue;
  Invalidate();
}

void TCustomStatusBar::SetSimpleText(const String& AValue) {
  if (FSimpleText == AValue) return;
  FSimpleText = AValue;
  // While panels show, the simple text is invisible, so it is kept without a repaint.
  if (FSimplePanel || FPanels->GetCount() == 0) Invalidate();
}

void TCustomStatusBar::SetSizeGrip(bool AValue) {
  if (FSizeGrip == AValue) return;
  FSizeGrip = AValue;
  Invalidate();
}

void TCustomStatusBar::SetAutoHint(bool AValue) {
  FAutoHint = AValue;
  UpdateHintListening();
}

// A false result tells HintDispatch to write the hint into the bar itself. An assigned OnHint
// suppresses that, whatever the handler does.
bool TCustomStatusBar::DoHint() {
  if (!FOnHint.Assigned()) return false;
  FOnHint(this);
  return true;
}

bool TCustomStatusBar::HasSizeGrip() const {
  // The form must be the direct parent: a bar placed inside another control on the form gets no
  // grip.
  auto* Form = dynamic_cast<TCustomForm*>(GetParent());
  if (!FSizeGrip || !Form || !GetVisible()) return false;
  TFormBorderStyle S = Form->GetBorderStyle();
  if (S != bsSizeable && S != bsSizeToolWin) return false;
  // The window is asked only when its handle exists, so the test does not need one to be created.
  if (Form->HandleAllocated() && IsZoomed(Form->GetHandle())) return false;
  TRect C = Form->GetClientRect();
  // Both edges must reach the form's client corner. In a client area of 400 by 300, a bar at left
  // 0, top 281, width 400 and height 19 gives 400 and 300, so the grip shows; with a 20 pixel
  // control docked below it, the bottom is 280 and it does not.
  return FLeft + FWidth >= C.right && FTop + FHeight >= C.bottom;
}

TRect TCustomStatusBar::SizeGripRect() const {
  if (!HasSizeGrip()) return TRect();
  // The grip is a square in the bottom right corner, no larger than the bar is high. For a bar of
  // 150 by 19 and a scroll bar width of 17 it is (133, 2, 150, 19).
  Integer S = std::min<Integer>(FHeight, GetSystemMetrics(SM_CXVSCROLL));
  return Rect(FWidth - S, FHeight - S, FWidth, FHeight);
}

TRect TCustomStatusBar::PanelRect(Integer AIndex) const {
  TRect Client = GetClientRect();
  Integer Right = Client.right;
  if (HasSizeGrip()) Right = SizeGripRect().left;
  if (FSimplePanel || FPanels->GetCount() == 0)
    return Rect(0, 0, std::max<Integer>(0, Right), Client.bottom);
  // An index out of range gives an empty rectangle, but only here: in simple mode the index was
  // ignored above.
  if (AIndex < 0 || AIndex >= FPanels->GetCount()) return TRect();
  Integer Left = 0;
  // Negative widths count as 0, so a panel never starts left of the one before it. With widths 50,
  // 60 and 50 in a bar 300 wide without a grip, the panels span 0 to 50, 50 to 110 and 110 to 300.
  for (Integer I = 0; I < AIndex; ++I) Left += std::max(0, FPanels->GetItem(I)->GetWidth());
  // The last panel ignores its own Width and ends at the grip or the bar's edge. When the others
  // already fill the bar it becomes empty instead of reversed: with 110 used of a bar 80 wide, it
  // runs from 110 to 110.
  Integer End = AIndex == FPanels->GetCount() - 1
                    ? std::max(Left, Right)
                    : Left + std::max(0, FPanels->GetItem(AIndex)->GetWidth());
  return Rect(Left, 0, End, Client.bottom);
}

void TCustomStatusBar::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST: {
      // The default handling runs first because the grip only replaces a plain client hit; other
      // results stand.
      DefaultHandler(Message);
      // The grip is the form's sizing corner.
      if (Message.Result == HTCLIENT && HasSizeGrip()) {
        // The message packs screen coordinates into two 16-bit halves. The cast to SmallInt keeps
        // their sign, which is needed on a monitor left of or above the primary one.
        TPoint P = ScreenToClient(Point(static_cast<SmallInt>(Message.LParamLo()),
                                        static_cast<SmallInt>(Message.LParamHi())));
        TRect G = SizeGripRect();
        if (P.x >= G.left && P.x < G.right && P.y >= G.top && P.y < G.bottom)
          Message.Result = HTBOTTOMRIGHT;
      }
      return;
    }
    case WM_NCLBUTTONDOWN:
      // The press arrives here with the hit code that WM_NCHITTEST returned, so both cases must
      // use HTBOTTOMRIGHT.
      if (Message.WParam == HTBOTTOMRIGHT && HasSizeGrip()) {
        // The form sizes itself from its corner, not the bar.
        SendMessage(GetParent()->GetHandle(), WM_SYSCOMMAND, SC_SIZE + 8, Message.LParam);
        return;
      }
      break;
    case CM_BIDIMODECHANGED:
      // The inherited handling comes first, and then each panel that follows the bar reads the
      // mode from it.
      inherited::Dispatch(Message);
      for (Integer I = 0; I < FPanels->GetCount(); ++I)
        FPanels->GetItem(I)->ParentBiDiModeChanged();
      return;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      inherited::Dispatch(Message);
      // The last panel's end and the grip both depend on the bar's size and place, so uncovering
      // new pixels is not enough and the whole bar is repainted.
      Invalidate();
      return;
    default:
      break;
  }
  inherited::Dispatch(Message);
}

// [SECTION] Painting ------------------------------------------------------------------------------

void TCustomStatusBar::PaintPanelText(const String& AText, TAlignment AAlignment, TRect ARect) {
  if (AText.empty()) return;
  TCanvas* C = GetCanvas();
  // Four pixels are kept free on each side, so a rectangle from 0 to 48 leaves 4 to 44 for the
  // text, and one of 8 pixels or less shows none.
  ARect = Rect(ARect.left + 4, ARect.top, ARect.right - 4, ARect.bottom);
  if (ARect.right <= ARect.left) return;
  String Text = AText;
  // Text that does not fit ends in an ellipsis, and an ampersand shows as written instead of
  // underlining the next letter.
  TTextFormat Format{tfSingleLine, tfVerticalCenter, tfEndEllipsis, tfNoPrefix};
  if (AAlignment == taCenter)
    Format.Include(tfCenter);
  else if (AAlignment == taRightJustify)
    Format.Include(tfRight);
  // A clear brush keeps the text from painting its own background. Solid is set again afterwards
  // because the separator lines are filled with the same brush.
  C->GetBrush()->SetStyle(bsClear);
  C->TextRect(ARect, Text, Format);
  C->GetBrush()->SetStyle(bsSolid);
}

void TCustomStatusBar::DrawPanel(TStatusPanel* APanel, const TRect& ARect) {
  FOnDrawPanel(this, APanel, ARect);
}

void TCustomStatusBar::Paint() {
  TCanvas* C = GetCanvas();
  TRect Client = GetClientRect();
  C->GetBrush()->SetColor(GetColor());
  C->FillRect(Client);
  C->SetFont(GetFont());
  if (!GetEnabled()) C->GetFont()->SetColor(clGrayText);
  if (FSimplePanel || FPanels->GetCount() == 0) {
    // The index does not matter here, since PanelRect returns the whole width in this mode.
    PaintPanelText(FSimpleText, taLeftJustify, PanelRect(-1));
  } else {
    Integer Last = FPanels->GetCount() - 1;
    for (Integer I = 0; I <= Last; ++I) {
      TStatusPanel* P = FPanels->GetItem(I);
      TRect R = PanelRect(I);
      // Panels without width are skipped together with their separator line.
      if (R.right <= R.left) continue;
      // A thin line at the panel's right edge parts it from the next one.
      if (I < Last && P->GetBevel() != pbNone) {
        TRect Line = Rect(R.right - 1, 3, R.right, Client.bottom - 3);
        C->GetBrush()->SetColor(P->GetBevel() == pbLowered ? clBtnShadow : clBtnHighlight);
        C->FillRect(Line);
        // A raised bevel is two pixels wide: for a panel ending at 50, the highlight fills pixel
        // 49 and the shadow pixel 48. A lowered one has only the shadow at 49.
        if (P->GetBevel() == pbRaised) {
          C->GetBrush()->SetColor(clBtnShadow);
          C->FillRect(Rect(R.right - 2, 3, R.right - 1, Client.bottom - 3));
        }
      }
      // Two pixels are held back at the right of every panel but the last, whatever its bevel, so
      // the contents stay off the separator.
      TRect Inner = Rect(R.left, R.top, I < Last ? R.right - 2 : R.right, R.bottom);
      if (P->GetStyle() == psOwnerDraw) {
        // The handler draws on the bar's own canvas. Saving the context and clipping to the panel
        // keeps its drawing out of the neighbours and lets its changes to the context be undone.
        int Saved = SaveDC(C->GetHandle());
        IntersectClipRect(C->GetHandle(), Inner.left, Inner.top, Inner.right, Inner.bottom);
        C->GetBrush()->SetColor(GetColor());
        DrawPanel(P, Inner);
        RestoreDC(C->GetHandle(), Saved);
        // RestoreDC changes the selected objects without the canvas knowing, so the canvas has to
        // forget what it believes is selected before the bar's font is set again.
        C->Refresh();
        C->SetFont(GetFont());
      } else {
        TAlignment A = P->GetAlignment();
        // A is a local copy, so the adjustment for reading direction affects this painting only
        // and leaves the panel's Alignment unchanged.
        if (P->GetBiDiMode() != bdLeftToRight) ChangeBiDiModeAlignment(A);
        PaintPanelText(P->GetText(), A, Inner);
      }
    }
  }
  // The grip is drawn last, over the background. If styles are off or the styled drawing fails,
  // the classic scroll bar grip is drawn instead.
  if (HasSizeGrip()) {
    TRect G = SizeGripRect();
    if (!StyleServices()->Enabled() ||
        !StyleServices()->DrawElement(C->GetHandle(),
                                      StyleServices()->GetElementDetails(tsSizeBoxRightAlign), G))
      DrawFrameControl(C->GetHandle(), &G, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
}

// [SECTION] Registration --------------------------------------------------------------------------

REGISTER_CLASS(TStatusPanel, "ComCtrls") {
  // The defaults below must match the initial values of the panel's fields; otherwise a panel left
  // at its default would load with another value.
  B.Property("Alignment", TypeInfo(TAlignment), &TStatusPanel::GetAlignment,
             &TStatusPanel::SetAlignment)
      .Default(taLeftJustify);
  B.Property("Bevel", TypeInfo(TStatusPanelBevel), &TStatusPanel::GetBevel, &TStatusPanel::SetBevel)
      .Default(pbLowered);
  // The mode is stored only when the panel does not follow the bar; a following panel takes it
  // from the bar it joins.
  B.Property("BiDiMode", TypeInfo(TBiDiMode), &TStatusPanel::GetBiDiMode,
             &TStatusPanel::SetBiDiMode)
      .Stored(&TStatusPanel::IsBiDiModeStored);
  B.Property("ParentBiDiMode", TypeInfo(Boolean), &TStatusPanel::GetParentBiDiMode,
             &TStatusPanel::SetParentBiDiMode)
      .Default(1);
  B.Property("Style", TypeInfo(TStatusPanelStyle), &TStatusPanel::GetStyle, &TStatusPanel::SetStyle)
      .Default(psText);
  B.Property("Text", TypeInfo(String), &TStatusPanel::GetText, &TStatusPanel::SetText);
  B.Property("Width", TypeInfo(Integer), &TStatusPanel::GetWidth, &TStatusPanel::SetWidth);
}

REGISTER_CLASS(TStatusPanels, "ComCtrls") {}

REGISTER_CLASS(TCustomStatusBar, "ComCtrls") {}

REGISTER_CLASS(TStatusBar, "ComCtrls") {
  PublishControlProperties(B, {"Action", "Align"});
  // Default applies to the property published just before it, so Align has to stay last in its
  // list. The same holds for Color, ParentColor and ParentFont below.
  B.Default(alBottom);
  PublishControlProperties(B, {"Anchors"});
  B.Property("AutoHint", TypeInfo(Boolean), &TCustomStatusBar::GetAutoHint,
             &TCustomStatusBar::SetAutoHint)
      .Default(0);
  PublishControlProperties(B, {"BiDiMode", "BorderWidth", "Color"});
  B.Default(clBtnFace);
  PublishControlProperties(B, {"DoubleBuffered", "DragCursor", "DragKind", "DragMode", "Enabled"});
  // The font is written only when it is neither the system's status font nor the parent's, so a
  // bar left alone follows the settings of the machine it runs on.
  B.Property("Font", &TControl::GetFont, &TControl::SetFont)
      .Stored(&TCustomStatusBar::IsFontStored);
  PublishControlProperties(B, {"Constraints"});
  B.Property("Panels", &TCustomStatusBar::GetPanels, &TCustomStatusBar::SetPanels);
  PublishControlProperties(B, {"ParentBiDiMode", "ParentColor"});
  B.Default(0);
  PublishControlProperties(B, {"ParentFont"});
  B.Default(0);
  PublishControlProperties(B, {"ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  PublishControlProperties(B, {"ShowHint"});
  B.Property("SimplePanel", TypeInfo(Boolean), &TCustomStatusBar::GetSimplePanel,
             &TCustomStatusBar::SetSimplePanel)
      .Default(0);
  B.Property("SimpleText", TypeInfo(String), &TCustomStatusBar::GetSimpleText,
             &TCustomStatusBar::SetSimpleText);
  B.Property("SizeGrip", TypeInfo(Boolean), &TCustomStatusBar::GetSizeGrip,
             &TCustomStatusBar::SetSizeGrip)
      .Default(1);
  B.Property("UseSystemFont", TypeInfo(Boolean), &TCustomStatusBar::GetUseSystemFont,
             &TCustomStatusBar::SetUseSystemFont)
      .Default(1);
  PublishControlProperties(B, {"Visible", "StyleElements", "OnClick", "OnContextPopup",
                               "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag"});
  B.Property("OnHint", TypeInfo(TNotifyEvent), &TCustomStatusBar::GetOnHint,
             &TCustomStatusBar::SetOnHint);
  PublishControlProperties(B, {"OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove",
                               "OnMouseUp", "OnResize", "OnStartDrag"});
  B.Property("OnDrawPanel", TypeInfo(TDrawPanelEvent), &TCustomStatusBar::GetOnDrawPanel,
             &TCustomStatusBar::SetOnDrawPanel);
}
