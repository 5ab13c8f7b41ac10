// The picture of speed buttons and bitmap buttons (TButtonGlyph): one bitmap holding up to four
// images side by side, and the layout of image and caption on the button (Layout, Margin,
// Spacing). Types of the framework's Buttons unit live here too.
#pragma once

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

// Where the image stands against the caption.
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
DECLARE_TYPEINFO(TButtonLayout);
// The state a button's image is drawn in; also the image's index in the glyph bitmap (up,
// disabled, clicked, down).
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
DECLARE_TYPEINFO(TButtonState);
// How many images the glyph bitmap holds: 1..4.
using TNumGlyphs = Integer;
DECLARE_TYPEINFO(TNumGlyphs);
// The look a bitmap button asks for; every style draws in the current desktop look here.
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
DECLARE_TYPEINFO(TButtonStyle);

// The images of a button. The bitmap holds NumGlyphs images of equal width, in the order of
// TButtonState; an image that is missing is drawn from another: the down image from the clicked
// one, the clicked one from the up one, and the disabled one is made from the up image in grey.
// Pixels of the colour of the bitmap's bottom-left pixel are transparent. OnChange follows every
// change of the bitmap or of NumGlyphs.
class TButtonGlyph : public TObject {
  DECLARE_CLASS(TButtonGlyph, TObject)
 public:
  TButtonGlyph();
  void Destroy() override;

  TBitmap* GetGlyph() const { return FGlyph; }
  // A copy of AValue (nil clears). When the width is 2, 3 or 4 times the height, NumGlyphs
  // becomes that count; a square bitmap has one image.
  void SetGlyph(TBitmap* AValue);
  TNumGlyphs GetNumGlyphs() const { return FNumGlyphs; }
  // Clamped to 1..4.
  void SetNumGlyphs(TNumGlyphs AValue);
  // The size of one image; (0, 0) without a bitmap.
  TSize GetImageSize() const;

  // Where image and caption go inside AClient: the image's top-left corner and the caption's
  // rectangle (empty for no caption). ACanvas has the font selected; ATextFlags are DT_SINGLELINE
  // or DT_WORDBREAK (and DT_RTLREADING). Margin -1 centres image and caption together; Spacing -1
  // centres the caption between the image and the far edge; with both -1 the free room is split
  // evenly.
  void CalcLayout(TCanvas* ACanvas, const TRect& AClient, const String& ACaption,
                  TButtonLayout ALayout, Integer AMargin, Integer ASpacing, UINT ATextFlags,
                  TPoint& AImagePos, TRect& ATextRect);
  // Draws the image for AState at APos.
  void DrawImage(TCanvas* ACanvas, TPoint APos, TButtonState AState);
  // The layout, then the image and the caption (in ACanvas's font colour, grey for bsDisabled).
  // Returns the caption's rectangle.
  TRect Draw(TCanvas* ACanvas, const TRect& AClient, const String& ACaption, TButtonLayout ALayout,
             Integer AMargin, Integer ASpacing, TButtonState AState, UINT ATextFlags);

  // The layout the button publishes (Layout, Margin, Spacing), kept here for both kinds of button.
  // A setter answers whether the value changed, so the button repaints; it is no change of the
  // images (OnChange stays quiet). Margin and Spacing below -1 count as -1.
  TButtonLayout GetLayout() const { return FLayout; }
  bool SetLayout(TButtonLayout AValue);
  Integer GetMargin() const { return FMargin; }
  bool SetMargin(Integer AValue);
  Integer GetSpacing() const { return FSpacing; }
  bool SetSpacing(Integer AValue);
  // Draw with the layout above; right-to-left alignment (ARightToLeft) swaps a glyph on the left
  // for one on the right and back.
  TRect Draw(TCanvas* ACanvas, const TRect& AClient, const String& ACaption, TButtonState AState,
             UINT ATextFlags, bool ARightToLeft);

  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }

 protected:
  ~TButtonGlyph() override = default;

 private:
  void GlyphChanged(TObject* Sender);
  // The grey image made from the up image, kept until the bitmap changes.
  TBitmap* DisabledImage();

  TBitmap* FGlyph = nullptr;
  TBitmap* FDisabled = nullptr;
  TNumGlyphs FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  Integer FMargin = -1;
  Integer FSpacing = 4;
  TNotifyEvent FOnChange;
};
