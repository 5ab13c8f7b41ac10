// Bitmap buttons: the kinds with their captions, results and glyphs (drawn here in code), the
// glyph and caption on the themed push button.
//
// [SECTION] Registration
// [SECTION] The kinds
// [SECTION] TBitBtn
#include "stdctrls/BitBtn.h"

#include "stdctrls/Button_p.h"

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TBitBtnKind, bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort,
                     bkRetry, bkIgnore, bkAll)

// TButton's properties keep their places (the kind's values are not stored); the bitmap button's
// own follow in the framework's order.
REGISTER_CLASS(TBitBtn, "Buttons") {
  // Cancel, Default and ModalResult are declared again to add the IsCustom test: a button of a
  // standard kind leaves them out of the stream, and SetKind sets them again when Kind is read.
  B.Property("Cancel", TypeInfo(Boolean), &TCustomButton::GetCancel, &TCustomButton::SetCancel)
      .Default(0)
      .Stored(&TBitBtn::IsCustom);
  B.Property("Caption", TypeInfo(TCaption), &TControl::GetCaption, &TControl::SetCaption)
      .Stored(&TBitBtn::IsCustomCaption);
  B.Property("Default", TypeInfo(Boolean), &TCustomButton::GetDefault, &TCustomButton::SetDefault)
      .Default(0)
      .Stored(&TBitBtn::IsCustom);
  B.Property("ModalResult", TypeInfo(TModalResult), &TCustomButton::GetModalResult,
             &TCustomButton::SetModalResult)
      .Default(mrNone)
      .Stored(&TBitBtn::IsCustom);
  // Glyph is stored only while GetKind gives bkCustom, which is Kind's default, so a stored
  // picture is not replaced by a Kind that follows it in the stream.
  B.Property("Glyph", &TBitBtn::GetGlyph, &TBitBtn::SetGlyph).Stored(&TBitBtn::IsCustom);
  B.Property("Kind", TypeInfo(TBitBtnKind), &TBitBtn::GetKind, &TBitBtn::SetKind).Default(bkCustom);
  B.Property("Layout", TypeInfo(TButtonLayout), &TBitBtn::GetLayout, &TBitBtn::SetLayout)
      .Default(blGlyphLeft);
  B.Property("Margin", TypeInfo(Integer), &TBitBtn::GetMargin, &TBitBtn::SetMargin).Default(-1);
  B.Property("NumGlyphs", TypeInfo(TNumGlyphs), &TBitBtn::GetNumGlyphs, &TBitBtn::SetNumGlyphs)
      .Default(1)
      .Stored(&TBitBtn::IsCustom);
  B.Property("Style", TypeInfo(TButtonStyle), &TBitBtn::GetStyle, &TBitBtn::SetStyle)
      .Default(bsAutoDetect);
  B.Property("Spacing", TypeInfo(Integer), &TBitBtn::GetSpacing, &TBitBtn::SetSpacing).Default(4);
}

// [SECTION] The kinds -----------------------------------------------------------------------------

String TBitBtn::KindCaption(TBitBtnKind AKind) {
  // This table and the one in KindModalResult are indexed by the enum value, so their entries
  // follow the order of TBitBtnKind. A new kind needs an entry at the same place in both, and
  // AKind must lie between bkCustom and bkAll.
  static const char* const Captions[] = {"",       "OK",    "Cancel", "&Help",   "&Yes", "&No",
                                         "&Close", "Abort", "&Retry", "&Ignore", "&All"};
  return Captions[AKind];
}

TModalResult TBitBtn::KindModalResult(TBitBtnKind AKind) {
  // bkHelp and bkClose carry mrNone, so their ModalResult does not end a modal loop; bkClose
  // closes the form in Click instead.
  static const TModalResult Results[] = {mrNone, mrOk,    mrCancel, mrNone,   mrYes, mrNo,
                                         mrNone, mrAbort, mrRetry,  mrIgnore, mrAll};
  return Results[AKind];
}

namespace {

// The background of the kinds' glyphs: the bottom-left pixel makes it transparent.
constexpr TColor GlyphKey = clOlive;
constexpr TColor Green = static_cast<TColor>(RGB(0, 150, 40));
constexpr TColor Red = static_cast<TColor>(RGB(200, 30, 30));
constexpr TColor Blue = static_cast<TColor>(RGB(20, 90, 200));
constexpr TColor Brown = static_cast<TColor>(RGB(130, 85, 40));

void Line(TCanvas* C, TColor AColor, Integer AWidth, std::vector<TPoint> APoints) {
  C->GetPen()->SetColor(AColor);
  C->GetPen()->SetWidth(AWidth);
  C->Polyline(APoints);
}

// DX shifts the tick sideways. bkAll passes -1 and 3, which puts the corner points at x 1 to 11
// and 5 to 15, so two ticks fit in one image.
void DrawCheck(TCanvas* C, Integer DX) {
  Line(C, Green, 2, {{DX + 2, 8}, {DX + 5, 11}, {DX + 12, 3}});
}

// One 16 x 16 image of a kind, at the left of C's bitmap.
void DrawKindImage(TCanvas* C, TBitBtnKind AKind) {
  // KindGlyph hands the canvas over with a solid brush. Clearing it keeps the key colour inside
  // outlined shapes such as bkNo's ring; kinds with filled shapes make it solid again.
  C->GetBrush()->SetStyle(bsClear);
  switch (AKind) {
    case bkOK:
    case bkYes:
      DrawCheck(C, 1);
      break;
    case bkAll:
      DrawCheck(C, -1);
      DrawCheck(C, 3);
      break;
    case bkCancel:
      Line(C, Red, 2, {{4, 4}, {12, 12}});
      Line(C, Red, 2, {{12, 4}, {4, 12}});
      break;
    case bkNo:
      C->GetPen()->SetColor(Red);
      C->GetPen()->SetWidth(2);
      C->Ellipse(2, 2, 14, 14);
      Line(C, Red, 2, {{4, 12}, {12, 4}});
      break;
    case bkAbort:
      C->GetPen()->SetColor(Red);
      C->GetPen()->SetWidth(1);
      C->GetBrush()->SetStyle(bsSolid);
      C->GetBrush()->SetColor(Red);
      C->Ellipse(1, 1, 15, 15);
      C->GetBrush()->SetColor(clWhite);
      C->GetPen()->SetColor(clWhite);
      C->Rectangle(4, 7, 12, 9);
      break;
    case bkHelp: {
      C->GetFont()->SetName("Tahoma");
      C->GetFont()->SetHeight(-14);
      C->GetFont()->SetStyle(TFontStyles{fsBold});
      C->GetFont()->SetColor(Blue);
      TSize S = C->TextExtent("?");
      C->TextOut((16 - S.cx) / 2, (16 - S.cy) / 2, "?");
      break;
    }
    case bkClose:
      C->GetPen()->SetColor(Brown);
      C->GetPen()->SetWidth(1);
      C->GetBrush()->SetStyle(bsSolid);
      C->GetBrush()->SetColor(static_cast<TColor>(RGB(230, 200, 150)));
      C->Rectangle(2, 1, 10, 15);
      C->GetBrush()->SetStyle(bsClear);
      Line(C, Green, 2, {{7, 8}, {14, 8}});
      Line(C, Green, 2, {{11, 5}, {14, 8}, {11, 11}});
      break;
    case bkRetry:
      // Three quarters of a circle from the top round to the right, the head pointing up.
      C->GetPen()->SetColor(Green);
      C->GetPen()->SetWidth(2);
      C->Arc(2, 3, 13, 14, 8, 3, 13, 9);
      C->GetPen()->SetWidth(1);
      C->GetBrush()->SetStyle(bsSolid);
      C->GetBrush()->SetColor(Green);
      C->Polygon({{9, 8}, {15, 8}, {12, 4}});
      break;
    case bkIgnore:
      Line(C, Blue, 2, {{2, 12}, {4, 6}, {9, 4}, {12, 7}});
      Line(C, Blue, 2, {{9, 8}, {12, 8}, {13, 5}});
      Line(C, static_cast<TColor>(RGB(120, 120, 120)), 1, {{2, 14}, {14, 14}});
      break;
    case bkCustom:
      break;
  }
  C->GetPen()->SetWidth(1);
}

}  // namespace

// The kind is drawn in the left half, then copied in grey to the right half. bkCustom draws
// nothing, so both halves stay in the key colour.
void TBitBtn::KindGlyph(TBitBtnKind AKind, TBitmap* ABitmap) {
  ABitmap->SetPixelFormat(pf24bit);
  ABitmap->SetSize(32, 16);
  TCanvas* C = ABitmap->GetCanvas();
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(GlyphKey);
  // The fill covers the right half too, because the grey pass skips key pixels and relies on the
  // background already being there.
  C->FillRect(Rect(0, 0, 32, 16));
  DrawKindImage(C, AKind);
  // The second image is the disabled one: the first in grey.
  TColor Key = static_cast<TColor>(ColorToRGB(GlyphKey));
  for (Integer Y = 0; Y < 16; ++Y)
    for (Integer X = 0; X < 16; ++X) {
      TColor P = ABitmap->GetPixel(X, Y);
      if (P == Key) continue;
      // The weighted brightness L, 0 to 255, is squeezed into the pale range 128 to 224. Green (0,
      // 150, 40) gives L = 92 and G = 162; white gives 255 and 224. Equal channels cannot match
      // the olive key, so no grey pixel turns transparent.
      Integer L = (GetRValue(P) * 30 + GetGValue(P) * 59 + GetBValue(P) * 11) / 100;
      auto G = static_cast<BYTE>(128 + L * 96 / 255);
      ABitmap->SetPixel(X + 16, Y, static_cast<TColor>(RGB(G, G, G)));
    }
}

// [SECTION] TBitBtn -------------------------------------------------------------------------------

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
  FGlyph = TButtonGlyph::Create();
  FGlyph->SetOnChange(TNotifyEvent::Bind<&TBitBtn::GlyphChanged>(this));
}

void TBitBtn::Destroy() {
  // The glyph's OnChange is bound to this button, so the glyph goes before the base class takes
  // the button down.
  FreeAndNil(FGlyph);
  inherited::Destroy();
}

void TBitBtn::GlyphChanged(TObject*) {
  // While SetKind assigns the kind's own picture the flag is set; a change at another time counts
  // as the program's and makes GetKind answer bkCustom.
  if (!FSettingKind) FModifiedGlyph = true;
  Invalidate();
}

void TBitBtn::SetGlyph(TBitmap* AValue) { FGlyph->SetGlyph(AValue); }

// The setters of Default, Cancel and ModalResult know nothing of kinds, so the comparison is made
// here, on reading, and the result is kept in the mutable FKind. It does not go back: a bkOK
// button read while Default is off stays bkCustom after Default is on again, until SetKind is
// called.
TBitBtnKind TBitBtn::GetKind() const {
  if (FKind != bkCustom) {
    bool DefaultKind = FKind == bkOK || FKind == bkYes;
    bool CancelKind = FKind == bkCancel || FKind == bkNo;
    if (DefaultKind != GetDefault() || CancelKind != GetCancel() ||
        GetModalResult() != KindModalResult(FKind) || FModifiedGlyph)
      FKind = bkCustom;
  }
  return FKind;
}

void TBitBtn::SetKind(TBitBtnKind AValue) {
  if (AValue < bkCustom || AValue > bkAll)
    throw ERangeError(Format("Invalid button kind %d", {static_cast<Integer>(AValue)}));
  // Choosing bkCustom leaves the caption, result and glyph of the former kind in place.
  if (AValue != bkCustom) {
    FSettingKind = true;
    TBitmap* Picture = TBitmap::Create();
    try {
      // Both flags are written for each standard kind, so going from bkOK to bkCancel also turns
      // Default off.
      SetDefault(AValue == bkOK || AValue == bkYes);
      SetCancel(AValue == bkCancel || AValue == bkNo);
      // A caption read from the stream before the kind is the button's own.
      if (!IsLoading() || GetCaption().empty()) SetCaption(KindCaption(AValue));
      SetModalResult(KindModalResult(AValue));
      KindGlyph(AValue, Picture);
      FGlyph->SetGlyph(Picture);
    } catch (...) {
      // The flag must be cleared on failure too, or later glyph changes by the program would pass
      // for the kind's own.
      Picture->Free();
      FSettingKind = false;
      throw;
    }
    Picture->Free();
    FSettingKind = false;
    FModifiedGlyph = false;
  }
  FKind = AValue;
  Invalidate();
}

bool TBitBtn::IsCustomCaption() const {
  // The caption of bkCustom is empty, so a custom button can store whatever text it has. A bkOK
  // button leaves out "OK" but can store "Apply".
  return IsCaptionStored() && GetCaption() != KindCaption(GetKind());
}

void TBitBtn::SetLayout(TButtonLayout AValue) {
  // The glyph's setter tells whether a repaint is needed; SetMargin and SetSpacing work the same
  // way.
  if (FGlyph->SetLayout(AValue)) Invalidate();
}

void TBitBtn::SetMargin(Integer AValue) {
  if (FGlyph->SetMargin(AValue)) Invalidate();
}

void TBitBtn::SetSpacing(Integer AValue) {
  if (FGlyph->SetSpacing(AValue)) Invalidate();
}

void TBitBtn::Click() {
  // The kind is read before the handler runs: if OnClick changed ModalResult, for instance,
  // GetKind would then give bkCustom and the form would not close.
  TBitBtnKind Kind = GetKind();
  inherited::Click();
  if (Kind == bkClose)
    if (TCustomForm* Form = GetParentForm(this)) Form->Close();
}

void TBitBtn::Paint() {
  TCanvas* C = GetCanvas();
  TRect R = GetClientRect();
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(GetColor());
  C->FillRect(R);
  PaintFace(C);
  C->SetFont(GetFont());
  // PaintFace can leave a solid brush behind when it frames a default button, so the brush is
  // cleared before the content is drawn.
  C->GetBrush()->SetStyle(bsClear);
  TRect Content = R;
  InflateRect(&Content, -3, -3);
  // Disabled wins over pressed, in the same order as PaintFace chooses the face, so glyph and face
  // agree.
  TButtonState State = !GetEnabled() ? bsDisabled : GetPressed() ? bsDown : bsUp;
  UINT Flags = GetWordWrap() ? DT_WORDBREAK : DT_SINGLELINE;
  if (UseRightToLeftReading()) Flags |= DT_RTLREADING;
  FGlyph->Draw(C, Content, GetCaption(), State, Flags, UseRightToLeftAlignment());
  if (Focused()) {
    TRect F = R;
    InflateRect(&F, -3, -3);
    StyleServices()->DrawFocusRect(C->GetHandle(), F);
  }
}
