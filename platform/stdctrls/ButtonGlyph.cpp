// The images of speed buttons and bitmap buttons and the layout of image and caption.
#include "stdctrls/ButtonGlyph.h"

#include <algorithm>

// Draws a button's picture and caption from a single strip of equal-width images and keeps the
// layout settings that place them. Draw resolves right-to-left mirroring, then CalcLayout measures
// and places both parts, DrawImage copies the image for the state, and the caption goes on last. A
// grey image for the disabled state is built on first need and cached in FDisabled. The cache
// depends on the bitmap and on the image count, so a change of either one drops it before OnChange
// fires.
DEFINE_ENUM_TYPEINFO(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
DEFINE_ENUM_TYPEINFO(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive)
DEFINE_ORDINAL_TYPEINFO(TNumGlyphs, tkInteger, otSByte, 1, 4)
DEFINE_ENUM_TYPEINFO(TButtonStyle, bsAutoDetect, bsWin31, bsNew)

DEFINE_CLASS(TButtonGlyph, "Buttons") {}

TButtonGlyph::TButtonGlyph() {
  FGlyph = TBitmap::Create();
  // Changes made straight to the bitmap, such as through GetGlyph, also reach GlyphChanged and so
  // drop the cached grey image.
  FGlyph->SetOnChange(TNotifyEvent::Bind<&TButtonGlyph::GlyphChanged>(this));
}

void TButtonGlyph::Destroy() {
  FreeAndNil(FDisabled);
  FreeAndNil(FGlyph);
  inherited::Destroy();
}

// Assign replaces the pixels of the bitmap owned here, so AValue stays with the caller. The image
// count is guessed from the shape: 64x16 gives 4, 16x16 gives 1, and 80x16 would give 5, which
// falls back to 1. A width that is no multiple of the height leaves the old count alone.
void TButtonGlyph::SetGlyph(TBitmap* AValue) {
  if (AValue)
    FGlyph->Assign(AValue);
  else
    FGlyph->SetSize(0, 0);
  if (AValue && AValue->GetHeight() > 0 && AValue->GetWidth() % AValue->GetHeight() == 0) {
    Integer Count = AValue->GetWidth() / AValue->GetHeight();
    SetNumGlyphs(Count >= 1 && Count <= 4 ? Count : 1);
  }
}

void TButtonGlyph::SetNumGlyphs(TNumGlyphs AValue) {
  AValue = std::clamp<Integer>(AValue, 1, 4);
  if (AValue == FNumGlyphs) return;
  FNumGlyphs = AValue;
  // The cached image has the width of one image, and that width changes with the count: a 64 pixel
  // strip has 64 pixel images at count 1 and 16 pixel images at count 4.
  FreeAndNil(FDisabled);
  FOnChange(this);
}

TSize TButtonGlyph::GetImageSize() const {
  if (FGlyph->GetEmpty()) return TSize{0, 0};
  return TSize{FGlyph->GetWidth() / FNumGlyphs, FGlyph->GetHeight()};
}

void TButtonGlyph::GlyphChanged(TObject*) {
  FreeAndNil(FDisabled);
  FOnChange(this);
}

// Grey, lighter than the up image, so that it reads as unavailable on a button face: each
// opaque pixel's brightness maps into the upper half of the grey scale.
TBitmap* TButtonGlyph::DisabledImage() {
  if (FDisabled) return FDisabled;
  TSize S = GetImageSize();
  // Without an image nothing is cached, so the next call tries again.
  if (S.cx <= 0 || S.cy <= 0) return nullptr;
  TColor Transparent = FGlyph->GetTransparentColor();
  FDisabled = TBitmap::Create(S.cx, S.cy);
  // Set before the pixels are written, so that the greys and the transparent colour keep 8 bits
  // per channel.
  FDisabled->SetPixelFormat(pf32bit);
  for (Integer Y = 0; Y < S.cy; ++Y)
    for (Integer X = 0; X < S.cx; ++X) {
      TColor C = FGlyph->GetPixel(X, Y);
      if (C == Transparent) {
        FDisabled->SetPixel(X, Y, Transparent);
        continue;
      }
      // Weighted brightness 0..255, then squeezed into 128..224. Pure red gives 255 * 30 / 100 =
      // 76, and 128 + 76 * 96 / 255 = 156.
      Integer L = (GetRValue(C) * 30 + GetGValue(C) * 59 + GetBValue(C) * 11) / 100;
      auto G = static_cast<BYTE>(128 + L * 96 / 255);
      // A grey that happens to equal the transparent colour would vanish: move it one step.
      TColor Grey = static_cast<TColor>(RGB(G, G, G));
      // Flipping the lowest bit of blue is enough to differ: with 192 as both grey and transparent
      // colour, blue becomes 193.
      if (Grey == Transparent) Grey = static_cast<TColor>(RGB(G, G, static_cast<BYTE>(G ^ 1)));
      FDisabled->SetPixel(X, Y, Grey);
    }
  // The corner pixel decides transparency, as it does for the glyph itself.
  FDisabled->SetTransparentColor(Transparent);
  FDisabled->SetTransparent(true);
  return FDisabled;
}

void TButtonGlyph::DrawImage(TCanvas* ACanvas, TPoint APos, TButtonState AState) {
  TSize S = GetImageSize();
  if (S.cx <= 0 || S.cy <= 0) return;
  Integer Index = static_cast<Integer>(AState);
  // A strip of one image has no disabled picture, so the grey one stands in; from two images on,
  // index 1 is used below.
  if (AState == bsDisabled && FNumGlyphs < 2) {
    if (TBitmap* D = DisabledImage()) ACanvas->Draw(APos.x, APos.y, D);
    return;
  }
  // A missing down image is the clicked one; a missing clicked one the up one.
  if (Index == bsExclusive && FNumGlyphs < 4) Index = bsDown;
  // Runs after the line above so that the fallbacks chain: with one or two images bsExclusive
  // becomes bsDown and then bsUp. Index thus stays below FNumGlyphs, and the source rectangle
  // inside the strip.
  if (Index == bsDown && FNumGlyphs < 3) Index = bsUp;
  HDC Src = FGlyph->GetCanvas()->GetHandle();
  TransparentBlt(ACanvas->GetHandle(), APos.x, APos.y, S.cx, S.cy, Src, Index * S.cx, 0, S.cx, S.cy,
                 static_cast<UINT>(FGlyph->GetTransparentColor()));
}

void TButtonGlyph::CalcLayout(TCanvas* ACanvas, const TRect& AClient, const String& ACaption,
                              TButtonLayout ALayout, Integer AMargin, Integer ASpacing,
                              UINT ATextFlags, TPoint& AImagePos, TRect& ATextRect) {
  TSize G = GetImageSize();
  TSize T{0, 0};
  if (!ACaption.empty()) {
    TRect Calc = Rect(0, 0, AClient.Width(), 0);
    ::DrawText(ACanvas->GetHandle(), ACaption.c_str(), -1, &Calc, ATextFlags | DT_CALCRECT);
    // DT_CALCRECT widens the rectangle for a single line that does not fit, so the width is cut
    // back to the client area.
    T = TSize{std::min<Integer>(Calc.Width(), AClient.Width()), Calc.Height()};
  }
  bool Horizontal = ALayout == blGlyphLeft || ALayout == blGlyphRight;
  Integer Total = Horizontal ? AClient.Width() : AClient.Height();
  Integer GLen = Horizontal ? G.cx : G.cy;
  Integer TLen = Horizontal ? T.cx : T.cy;
  Integer Margin = AMargin, Spacing = ASpacing;
  // Nothing stands between an image and a caption when one of them is missing.
  if (GLen == 0 || TLen == 0) Spacing = 0;
  // With 100 pixels, a 16 pixel image and a 40 pixel caption: both -1 give 44 / 3 = 14 for each.
  // Margin -1 with Spacing 4 gives 40 / 2 = 20, so the image is at 20 and the caption at 40.
  // Margin 8 with Spacing -1 gives 36 / 2 = 18, so the caption is at 42. Too little room makes a
  // computed value negative.
  if (Margin == -1) {
    if (Spacing == -1) {
      Margin = Spacing = (Total - GLen - TLen) / 3;
    } else {
      Margin = (Total - (GLen + Spacing + TLen)) / 2;
    }
  } else if (Spacing == -1) {
    Spacing = (Total - (Margin + GLen + TLen)) / 2;
  }
  Integer ImageAt = Margin;
  Integer TextAt = Margin + GLen + Spacing;
  // Along the layout the positions count from the image's side; across it both are centred.
  Integer ImageCross = (Horizontal ? AClient.Height() - G.cy : AClient.Width() - G.cx) / 2;
  Integer TextCross = (Horizontal ? AClient.Height() - T.cy : AClient.Width() - T.cx) / 2;
  switch (ALayout) {
    case blGlyphLeft:
      AImagePos = TPoint{AClient.left + ImageAt, AClient.top + ImageCross};
      ATextRect = Bounds(AClient.left + TextAt, AClient.top + TextCross, T.cx, T.cy);
      break;
    case blGlyphRight:
      // Counted back from the right edge: in a client area 0..100 with ImageAt 20 and a 16 pixel
      // image, the image starts at 64.
      AImagePos = TPoint{AClient.right - ImageAt - G.cx, AClient.top + ImageCross};
      ATextRect = Bounds(AClient.right - TextAt - T.cx, AClient.top + TextCross, T.cx, T.cy);
      break;
    case blGlyphTop:
      AImagePos = TPoint{AClient.left + ImageCross, AClient.top + ImageAt};
      ATextRect = Bounds(AClient.left + TextCross, AClient.top + TextAt, T.cx, T.cy);
      break;
    case blGlyphBottom:
      AImagePos = TPoint{AClient.left + ImageCross, AClient.bottom - ImageAt - G.cy};
      ATextRect = Bounds(AClient.left + TextCross, AClient.bottom - TextAt - T.cy, T.cx, T.cy);
      break;
  }
}

bool TButtonGlyph::SetLayout(TButtonLayout AValue) {
  if (FLayout == AValue) return false;
  FLayout = AValue;
  return true;
}

bool TButtonGlyph::SetMargin(Integer AValue) {
  // Clamped before the comparison, so that -5 on a margin of -1 reports no change.
  AValue = std::max<Integer>(AValue, -1);
  if (FMargin == AValue) return false;
  FMargin = AValue;
  return true;
}

bool TButtonGlyph::SetSpacing(Integer AValue) {
  AValue = std::max<Integer>(AValue, -1);
  if (FSpacing == AValue) return false;
  FSpacing = AValue;
  return true;
}

TRect TButtonGlyph::Draw(TCanvas* ACanvas, const TRect& AClient, const String& ACaption,
                         TButtonState AState, UINT ATextFlags, bool ARightToLeft) {
  TButtonLayout Layout = FLayout;
  // The margin is counted from the image's side, so it moves to the other edge along with the
  // image. Top and bottom layouts are not mirrored.
  if (ARightToLeft && Layout == blGlyphLeft)
    Layout = blGlyphRight;
  else if (ARightToLeft && Layout == blGlyphRight)
    Layout = blGlyphLeft;
  return Draw(ACanvas, AClient, ACaption, Layout, FMargin, FSpacing, AState, ATextFlags);
}

TRect TButtonGlyph::Draw(TCanvas* ACanvas, const TRect& AClient, const String& ACaption,
                         TButtonLayout ALayout, Integer AMargin, Integer ASpacing,
                         TButtonState AState, UINT ATextFlags) {
  // CalcLayout measures with a raw DrawText call on the handle, so the font has to be selected in
  // the context by then.
  ACanvas->RequiredState({csHandleValid, csFontValid});
  TPoint ImagePos;
  TRect TextRect;
  CalcLayout(ACanvas, AClient, ACaption, ALayout, AMargin, ASpacing, ATextFlags, ImagePos,
             TextRect);
  DrawImage(ACanvas, ImagePos, AState);
  if (!ACaption.empty()) {
    HDC DC = ACanvas->GetHandle();
    SetBkMode(DC, TRANSPARENT);
    TColor Color = AState == bsDisabled ? clGrayText : ACanvas->GetFont()->GetColor();
    // The colour may be a system colour such as clGrayText, which SetTextColor cannot take;
    // ColorToRGB turns it into a real one.
    SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(Color)));
    TRect R = TextRect;
    ::DrawText(DC, ACaption.c_str(), -1, &R, ATextFlags | DT_CENTER);
  }
  return TextRect;
}
