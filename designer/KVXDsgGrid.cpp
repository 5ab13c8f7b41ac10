// The dot grid on the design form's background: a small pattern bitmap, rebuilt when the colours
// or the form's scroll positions change, fills what the form paints.

#include "designer/KVXDsgDesigner_p.h"

#include "graphics/Bitmap.h"
#include "graphics/Themes.h"

namespace {

void RedrawAll(TWinControl* AControl) {
  if (AControl->HandleAllocated())
    RedrawWindow(AControl->GetHandle(), nullptr, nullptr,
                 RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

Integer ScrollPos(TControlScrollBar* ABar) { return ABar ? ABar->GetPosition() : 0; }

}  // namespace

void TEngine::GridColors(TColor& ABack, TColor& AFore) const {
  TCustomStyleServices* Style = StyleServices();
  if (!Style->IsSystemStyle() && FDesigner->GetStyleElements().Contains(seClient)) {
    ABack = Style->GetStyleColor(scWindow);
    AFore = BlendColors(Style->GetStyleFontColor(sfWindowTextNormal), ABack, 70);
  } else {
    ABack = FForm->GetColor();
    AFore = FGrid->GetColor();
  }
}

void TEngine::BuildGridPattern() {
  GridColors(FGridBkColor, FGridFgColor);
  FGridHScrollPos = ScrollPos(FForm->GetHorzScrollBar());
  FGridVScrollPos = ScrollPos(FForm->GetVertScrollBar());
  const Integer XS = FGrid->GetXStep();
  const Integer YS = FGrid->GetYStep();
  const Integer OX = FGridHScrollPos % XS;
  const Integer OY = FGridVScrollPos % YS;
  // A few cells wide, so that filling with it takes few pattern repeats even for small steps.
  const Integer W = (8 / XS + 1) * XS;
  const Integer H = (8 / YS + 1) * YS;
  if (!FGridBitmap) FGridBitmap = TBitmap::Create();
  FGridBitmap->SetSize(W, H);
  TCanvas* C = FGridBitmap->GetCanvas();
  C->GetBrush()->SetColor(FGridBkColor);
  C->GetBrush()->SetStyle(bsSolid);
  C->FillRect(TRect{0, 0, W, H});
  const auto Dot = static_cast<COLORREF>(ColorToRGB(FGridFgColor));
  HDC DC = C->GetHandle();
  for (Integer Y = -OY; Y < H; Y += YS)
    for (Integer X = -OX; X < W; X += XS)
      if (X >= 0 && Y >= 0) SetPixel(DC, X, Y, Dot);
  if (FGridBrush) DeleteObject(FGridBrush);
  FGridBrush = CreatePatternBrush(FGridBitmap->GetHandle());
}

void TEngine::GridChanged() {
  BuildGridPattern();
  RedrawAll(FForm);
}

void TEngine::PaintGrid() {
  if (!FGrid->GetVisible()) return;
  TColor Back = clNone;
  TColor Fore = clNone;
  GridColors(Back, Fore);
  if (!FGridBrush || Back != FGridBkColor || Fore != FGridFgColor ||
      ScrollPos(FForm->GetHorzScrollBar()) != FGridHScrollPos ||
      ScrollPos(FForm->GetVertScrollBar()) != FGridVScrollPos)
    BuildGridPattern();
  HDC DC = FForm->GetCanvas()->GetHandle();
  if (!FForm->HandleAllocated() || WindowFromDC(DC) != FForm->GetHandle()) return;
  // The whole client area: the context's clipping keeps the fill to what needs painting.
  RECT R{};
  GetClientRect(FForm->GetHandle(), &R);
  FillRect(DC, &R, FGridBrush);
}
