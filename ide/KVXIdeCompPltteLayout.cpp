// The component palette's tabs, the strip of buttons under them and how the buttons are drawn.

#include "ide/KVXIdeCompPltte.h"

#include "graphics/Themes.h"

namespace {

// Every button of the strip is this square (the drop-down button is as high, but narrow).
constexpr Integer ButtonSize = 28;
constexpr Integer StripInset = 3;
// Between the arrow button and the first component button.
constexpr Integer ArrowGap = 12;
constexpr Integer DropDownWidth = 12;
// The room the drop-down button needs at the end of an overflowing strip.
constexpr Integer DropDownRoom = 15;

}  // namespace

// [SECTION] Tabs and layout -----------------------------------------------------------------------

void TKVXComponentPalette::RebuildTabs() {
  if (!HandleAllocated()) return;
  TStrings* T = GetTabs();
  T->BeginUpdate();
  try {
    T->Clear();
    for (TKVXCompPalettePage* P : FPages) T->Add(P->GetName());
  } catch (...) {
    T->EndUpdate();
    throw;
  }
  T->EndUpdate();
  Integer Active = -1;
  for (size_t I = 0; I < FPages.size(); ++I)
    if (FPages[I] == FActivePage) Active = static_cast<Integer>(I);
  SetCurrentTab(Active);
  LayoutButtons();
}

void TKVXComponentPalette::LayoutButtons() {
  if (!HandleAllocated()) return;
  const TRect D = GetDisplayRect();
  const Integer Top = D.top + StripInset;
  FButtons.clear();
  FButtons.push_back(
      {pbkArrow,
       TRect{D.left + StripInset, Top, D.left + StripInset + ButtonSize, Top + ButtonSize},
       nullptr});
  FComponentButtonCount = 0;
  if (FActivePage) {
    const Integer X = D.left + StripInset + ButtonSize + ArrowGap;
    const Integer A = D.right - X;
    const Integer Items = FActivePage->Count();
    Integer N = std::clamp(A / ButtonSize, 0, Items);
    const bool Overflow = N < Items;
    if (Overflow && N * ButtonSize + DropDownRoom > A) N = std::max(N - 1, 0);
    for (Integer I = 0; I < N; ++I)
      FButtons.push_back(
          {pbkComponent, TRect{X + I * ButtonSize, Top, X + (I + 1) * ButtonSize, Top + ButtonSize},
           FActivePage->GetItems(I)});
    FComponentButtonCount = N;
    if (Overflow) {
      const Integer L = X + N * ButtonSize;
      FButtons.push_back(
          {pbkDropDown, TRect{L, Top, L + DropDownWidth, Top + ButtonSize}, nullptr});
    }
  }
  // The old hint belonged to a button of the old strip, which may now stand elsewhere or hold
  // another class: the button under the mouse is asked again.
  FLastHintButton = -1;
  UpdateHotButton(false, false);
  InvalidateRect(GetHandle(), &D, TRUE);
}

void TKVXComponentPalette::InvalidateButton(Integer AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<Integer>(FButtons.size()) || !HandleAllocated()) return;
  InvalidateRect(GetHandle(), &FButtons[static_cast<size_t>(AIndex)].Bounds, TRUE);
}

// [SECTION] Painting ------------------------------------------------------------------------------

void TKVXComponentPalette::Paint() {
  inherited::Paint();
  for (size_t I = 0; I < FButtons.size(); ++I) PaintButton(GetCanvas(), static_cast<Integer>(I));
}

bool TKVXComponentPalette::HasUsableImage(const TKVXCompPalettePageItem* AItem) const {
  return FImages && AItem && AItem->GetImageIndex() >= 0 &&
         AItem->GetImageIndex() < FImages->GetCount();
}

void TKVXComponentPalette::DrawButtonFrame(TCanvas* ACanvas, const TRect& ARect, bool ADown,
                                           bool AHot, bool AFillThemed, bool ADrawNormalThemed) {
  TCustomStyleServices* S = StyleServices();
  if (S->Enabled()) {
    TThemedToolBar State = !GetEnabled() ? ttbButtonDisabled
                           : ADown       ? ttbButtonPressed
                           : AHot        ? ttbButtonHot
                                         : ttbButtonNormal;
    if (AFillThemed) {
      ACanvas->GetBrush()->SetColor(clBtnFace);
      ACanvas->FillRect(ARect);
    }
    // A skin draws nothing for a resting button: the strip shows its background there.
    if (State == ttbButtonNormal && !S->IsSystemStyle() && !ADrawNormalThemed) return;
    S->DrawElement(ACanvas->GetHandle(), S->GetElementDetails(State), ARect);
    return;
  }
  ACanvas->GetBrush()->SetColor(clBtnFace);
  ACanvas->FillRect(ARect);
  TRect R = ARect;
  if (GetEnabled()) {
    if (ADown)
      DrawEdge(ACanvas->GetHandle(), &R, BDR_SUNKENOUTER, BF_RECT);
    else if (AHot)
      DrawEdge(ACanvas->GetHandle(), &R, BDR_RAISEDINNER, BF_RECT);
  }
  if (ADown) {
    TBitmap* Pattern = AllocPatternBitmap(clBtnFace, clBtnHighlight);
    ACanvas->GetBrush()->SetBitmap(Pattern);
    TRect Inner = ARect;
    InflateRect(&Inner, -1, -1);
    ACanvas->FillRect(Inner);
    ACanvas->GetBrush()->SetBitmap(nullptr);
  }
}

void TKVXComponentPalette::PaintButton(TCanvas* ACanvas, Integer AIndex) {
  const TKVXCompPaletteBtnInfo& B = FButtons[static_cast<size_t>(AIndex)];
  const bool Down = B.PageItem == FSelectedItem && B.Kind != pbkDropDown;
  DrawButtonFrame(ACanvas, B.Bounds, Down, AIndex == FHotButton, false, false);
  const Integer Shift = Down ? 1 : 0;
  if (HasUsableImage(B.PageItem)) {
    FImages->Draw(ACanvas, B.Bounds.left + (B.Bounds.Width() - FImages->GetWidth()) / 2 + Shift,
                  B.Bounds.top + (B.Bounds.Height() - FImages->GetHeight()) / 2 + Shift,
                  B.PageItem->GetImageIndex(), GetEnabled());
    return;
  }
  TBitmap* Glyph = nullptr;
  if (B.Kind == pbkArrow)
    Glyph = ArrowGlyph();
  else if (B.Kind == pbkDropDown)
    Glyph = DropDownGlyph();
  if (!Glyph) return;
  const Integer S = B.Kind == pbkArrow ? Shift : 0;
  ACanvas->Draw(B.Bounds.left + (B.Bounds.Width() - Glyph->GetWidth()) / 2 + S,
                B.Bounds.top + (B.Bounds.Height() - Glyph->GetHeight()) / 2 + S, Glyph);
}

namespace {

TBitmap* LoadGlyph(const char* AName) {
  TBitmap* B = TBitmap::Create();
  try {
    B->LoadFromResourceName(AName);
  } catch (...) {
    B->Free();
    throw;
  }
  // The corner's olive is the background the glyph sits on.
  B->SetTransparentColor(static_cast<TColor>(RGB(128, 128, 0)));
  B->SetTransparent(true);
  return B;
}

}  // namespace

TBitmap* TKVXComponentPalette::ArrowGlyph() {
  if (!FArrowGlyph) FArrowGlyph = LoadGlyph("KVXIDE_COMPPALARROW");
  return FArrowGlyph;
}

TBitmap* TKVXComponentPalette::DropDownGlyph() {
  if (!FDropDownGlyph) FDropDownGlyph = LoadGlyph("KVXIDE_COMPPALDROPDOWN");
  return FDropDownGlyph;
}
