// Painting of tab controls: the pane, the tabs, their images and captions, the focus frame and
// the scroll arrows.
//
// Under the system style the tabs are drawn as a current desktop draws them: flat light tabs
// with a thin grey outline, a light blue one under the mouse, and the selected tab white, two
// pixels larger and open towards the white pane it belongs to. A custom style paints the tab
// items and the pane itself (StyleServices' tab elements); tabs at the bottom are then drawn
// upside down through a flipped bitmap, as the style only draws them the right way up. The
// button styles use the style's push buttons and flat tool-bar buttons.

#include "stdctrls/TabControl.h"

#include "graphics/Bitmap.h"

namespace {

// The desktop's tab colours (RGB values).
constexpr TColor TabBorder = static_cast<TColor>(RGB(0xD9, 0xD9, 0xD9));
constexpr TColor TabFill = static_cast<TColor>(RGB(0xF0, 0xF0, 0xF0));
constexpr TColor TabHotFill = static_cast<TColor>(RGB(0xD8, 0xEA, 0xF9));
constexpr TColor TabHotBorder = static_cast<TColor>(RGB(0x7E, 0xB4, 0xEA));
constexpr TColor TabDisabledFill = static_cast<TColor>(RGB(0xF4, 0xF4, 0xF4));

void FlipRows(HDC ADest, Integer ADX, Integer ADY, HDC ASource, Integer ASX, Integer ASY,
              Integer AWidth, Integer AHeight) {
  for (Integer Y = 0; Y < AHeight; ++Y)
    BitBlt(ADest, ADX, ADY + Y, AWidth, 1, ASource, ASX, ASY + AHeight - 1 - Y, SRCCOPY);
}

// Draws an element upside down into ARect of the context.
void DrawFlipped(HDC ADC, const TThemedElementDetails& ADetails, const TRect& ARect) {
  const Integer W = ARect.Width(), H = ARect.Height();
  if (W <= 0 || H <= 0) return;
  TBitmap* B = TBitmap::Create(W, H);
  HDC BDC = B->GetCanvas()->GetHandle();
  FlipRows(BDC, 0, 0, ADC, ARect.left, ARect.top, W, H);
  StyleServices()->DrawElement(BDC, ADetails, Rect(0, 0, W, H));
  FlipRows(ADC, ARect.left, ARect.top, BDC, 0, 0, W, H);
  B->Free();
}

void Fill(TCanvas* C, const TRect& R, TColor AColor) {
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(AColor);
  C->FillRect(R);
}

// A tab's outline on three sides, open towards the pane (below it, or above it for ABottom).
void Outline(TCanvas* C, const TRect& R, TColor AColor, bool ABottom) {
  Fill(C, Rect(R.left, R.top, R.left + 1, R.bottom), AColor);
  Fill(C, Rect(R.right - 1, R.top, R.right, R.bottom), AColor);
  if (ABottom)
    Fill(C, Rect(R.left, R.bottom - 1, R.right, R.bottom), AColor);
  else
    Fill(C, Rect(R.left, R.top, R.right, R.top + 1), AColor);
}

// The context with the canvas's font, colours and brush style selected, for DrawText.
HDC TextDC(TCanvas* C) {
  C->RequiredState({csHandleValid, csFontValid, csBrushValid});
  return C->GetHandle();
}

}  // namespace

void TCustomTabControl::Paint() {
  TCanvas* C = GetCanvas();
  const TLayout& L = Layout();
  const TRect Client = GetClientRect();
  HDC DC = C->GetHandle();
  TCustomStyleServices* S = StyleServices();

  // Around the tabs the parent shows through.
  Fill(C, Client, GetColor());
  if (FStyle == tsTabs && !IsRectEmpty(&L.Pane)) {
    if (S->IsSystemStyle()) {
      Fill(C, L.Pane, clWindow);
      C->GetBrush()->SetColor(TabBorder);
      C->FrameRect(L.Pane);
    } else {
      S->DrawElement(DC, S->GetElementDetails(ttBody), L.Pane);
      S->DrawElement(DC, S->GetElementDetails(ttPane), L.Pane);
    }
  }

  // The tabs: every other one first, the selected one last, standing over its neighbours.
  const Integer N = static_cast<Integer>(L.Rects.size());
  int Saved = SaveDC(DC);
  if (L.Scrolling) IntersectClipRect(DC, Client.left, Client.top, L.ScrollLeft.left, Client.bottom);
  for (Integer I = 0; I < N; ++I)
    if (I != FTabIndex && !IsRectEmpty(&L.Rects[static_cast<size_t>(I)])) PaintTab(C, I, false);
  if (FTabIndex >= 0 && FTabIndex < N && !IsRectEmpty(&L.Rects[static_cast<size_t>(FTabIndex)]))
    PaintTab(C, FTabIndex, true);
  RestoreDC(DC, Saved);
  if (L.Scrolling) PaintScrollArrows(C);
}

void TCustomTabControl::PaintTab(TCanvas* ACanvas, Integer AIndex, bool ASelected) {
  const TLayout& L = Layout();
  TCustomStyleServices* S = StyleServices();
  HDC DC = ACanvas->GetHandle();
  const bool Enabled = GetEnabled();
  const bool Bottom = FTabPosition == tpBottom;
  const bool Hot = Enabled && ((FHotTrack && FHotTab == AIndex) || IsTabHighlighted(AIndex));
  TRect R = L.Rects[static_cast<size_t>(AIndex)];
  if (ASelected) R = SelectedTabRect(R);

  switch (FStyle) {
    case tsTabs:
      if (S->IsSystemStyle()) {
        // Neighbours share their outline: each tab reaches one pixel into the next.
        TRect T = R;
        if (!ASelected) T.right += 1;
        TColor Face = ASelected  ? clWindow
                      : !Enabled ? TabDisabledFill
                      : Hot      ? TabHotFill
                                 : TabFill;
        Fill(ACanvas, T, Face);
        Outline(ACanvas, T, Hot && !ASelected ? TabHotBorder : TabBorder, Bottom);
      } else {
        TThemedTab Part = !Enabled    ? ttTabItemDisabled
                          : ASelected ? ttTabItemSelected
                          : Hot       ? ttTabItemHot
                                      : ttTabItemNormal;
        if (Bottom)
          DrawFlipped(DC, S->GetElementDetails(Part), R);
        else
          S->DrawElement(DC, S->GetElementDetails(Part), R);
      }
      break;
    case tsButtons: {
      TThemedButton Part = !Enabled    ? tbPushButtonDisabled
                           : ASelected ? tbPushButtonPressed
                           : Hot       ? tbPushButtonHot
                                       : tbPushButtonNormal;
      S->DrawElement(DC, S->GetElementDetails(Part), R);
      break;
    }
    case tsFlatButtons: {
      TThemedToolBar Part = !Enabled    ? ttbButtonDisabled
                            : ASelected ? ttbButtonChecked
                            : Hot       ? ttbButtonHot
                                        : ttbButtonNormal;
      S->DrawElement(DC, S->GetElementDetails(Part), R);
      break;
    }
  }

  // The contents: the selected tab's move one pixel away from the pane, as the tab grew.
  TRect Content = L.Rects[static_cast<size_t>(AIndex)];
  if (ASelected && FStyle == tsTabs) OffsetRect(&Content, 0, Bottom ? 1 : -1);
  if (FOwnerDraw) {
    DrawTab(AIndex, Content, ASelected);
    return;
  }
  const String Caption = FTabs->Get(AIndex);
  ACanvas->GetFont()->Assign(GetFont());
  ACanvas->GetBrush()->SetStyle(bsClear);
  RECT TextSize{0, 0, 0, 0};
  if (!Caption.empty())
    DrawText(TextDC(ACanvas), Caption.c_str(), -1, &TextSize, DT_CALCRECT | DT_SINGLELINE);
  const Integer Image = FImages ? GetImageIndex(AIndex) : -1;
  const bool HasImage = FImages && Image >= 0 && Image < FImages->GetCount();
  const Integer ImageW = HasImage ? FImages->GetWidth() + ImageGap : 0;
  // Wider tabs (justified rows, a fixed TabWidth) centre what they hold.
  const Integer Needed = ImageW + TextSize.right;
  Integer X = Content.left + std::max<Integer>(TabPadding, (Content.Width() - Needed) / 2);
  if (HasImage) {
    Integer Y = Content.top + (Content.Height() - FImages->GetHeight()) / 2;
    FImages->Draw(ACanvas, X, Y, Image, Enabled);
    X += ImageW;
  }
  if (!Caption.empty()) {
    TColor Text = Enabled ? GetFont()->GetColor() : clGrayText;
    if (FStyle == tsTabs && Enabled && !S->IsSystemStyle()) {
      TStyleFont F = ASelected ? sfTabTextActiveNormal
                     : Hot     ? sfTabTextInactiveHot
                               : sfTabTextInactiveNormal;
      TColor Styled = S->GetStyleFontColor(F);
      if (Styled != clNone) Text = Styled;
    }
    ACanvas->GetFont()->SetColor(Text);
    ACanvas->GetBrush()->SetStyle(bsClear);
    RECT TR = Rect(X, Content.top, std::max<Integer>(X, Content.right - 2), Content.bottom);
    DrawText(TextDC(ACanvas), Caption.c_str(), -1, &TR,
             DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
  }
  ACanvas->GetBrush()->SetStyle(bsSolid);
  if (ASelected && Focused()) {
    TRect F = Content;
    InflateRect(&F, -2, -2);
    S->DrawFocusRect(ACanvas->GetHandle(), F);
  }
}

void TCustomTabControl::PaintScrollArrows(TCanvas* ACanvas) {
  const TLayout& L = Layout();
  TCustomStyleServices* S = StyleServices();
  HDC DC = ACanvas->GetHandle();
  const bool CanLeft = GetEnabled() && FFirstVisible > 0;
  TRect Last = L.Rects.empty() ? TRect() : L.Rects.back();
  const bool CanRight = GetEnabled() && (IsRectEmpty(&Last) || Last.right > L.ScrollLeft.left);
  Fill(ACanvas,
       Rect(L.ScrollLeft.left - 2, L.ScrollLeft.top, L.ScrollRight.right, L.ScrollRight.bottom),
       GetColor());
  S->DrawElement(DC, S->GetElementDetails(CanLeft ? tsArrowBtnLeftNormal : tsArrowBtnLeftDisabled),
                 L.ScrollLeft);
  S->DrawElement(DC,
                 S->GetElementDetails(CanRight ? tsArrowBtnRightNormal : tsArrowBtnRightDisabled),
                 L.ScrollRight);
}
