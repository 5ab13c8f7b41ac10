// The drawing objects of a canvas: TGraphicsObject with its change notification, TFont, TPen and
// TBrush. Each keeps its description in a shared, reference-counted resource: equal fonts (pens,
// brushes) share one record and one window-system handle, made on first use of the handle.
#pragma once

#include "graphics/Colors.h"

class TBitmap;

// [SECTION] Types of the drawing objects
// -----------------------------------------------------------

// A face name: its own type information, so that editors can offer the installed families.
using TFontName = String;
DECLARE_TYPEINFO(TFontName);

enum TFontPitch { fpDefault, fpVariable, fpFixed };
DECLARE_TYPEINFO(TFontPitch);
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
DECLARE_TYPEINFO(TFontStyle);
using TFontStyles = TSet<TFontStyle>;
DECLARE_TYPEINFO(TFontStyles);
enum TFontQuality {
  fqDefault,
  fqDraft,
  fqProof,
  fqNonAntialiased,
  fqAntialiased,
  fqClearType,
  fqClearTypeNatural
};
DECLARE_TYPEINFO(TFontQuality);

enum TPenStyle {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psUserStyle,
  psAlternate
};
DECLARE_TYPEINFO(TPenStyle);
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
DECLARE_TYPEINFO(TPenMode);
// The ROP2 code of a pen mode.
int PenModeToROP2(TPenMode AMode);

enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
DECLARE_TYPEINFO(TBrushStyle);

// The font of new fonts: "Tahoma", height -11 (8 points at 96 pixels per inch), the framework's.
extern const char* const DefFontName;
constexpr Integer DefFontHeight = -11;
// Fonts measure their Size at this resolution unless told otherwise.
constexpr Integer ScreenLogPixels = 96;

// [SECTION] TGraphicsObject
// ------------------------------------------------------------------------

// The base of fonts, pens and brushes: tells OnChange after every change of the object.
class TGraphicsObject : public TPersistent {
  DECLARE_CLASS(TGraphicsObject, TPersistent)
 public:
  TGraphicsObject() = default;

  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }
  // True when the object's window-system handle exists (it is made on the first GetHandle).
  virtual bool HandleAllocated() const = 0;

 protected:
  // Called after every change; the default calls OnChange.
  virtual void Changed();

 private:
  TNotifyEvent FOnChange;
};

// [SECTION] TFont
// ----------------------------------------------------------------------------------

// The description a font handle is made from.
struct TFontData {
  Integer Height = DefFontHeight;
  Integer Orientation = 0;
  TFontPitch Pitch = fpDefault;
  TFontStyles Style;
  TFontCharset Charset = DEFAULT_CHARSET;
  TFontQuality Quality = fqDefault;
  TFontName Name = DefFontName;
  bool operator==(const TFontData&) const = default;
};

namespace fw_detail {
struct TGraphicsResource;
}

class TFont : public TGraphicsObject {
  DECLARE_CLASS(TFont, TGraphicsObject)
 public:
  TFont();
  void Destroy() override;

  // Copies the description and the colour of another font; Size is kept when the two fonts have
  // different PixelsPerInch.
  void Assign(TPersistent* ASource) override;
  bool HandleAllocated() const override;

  // The font handle, made from the description on first use and shared with equal fonts. The
  // font owns it: do not delete it.
  HFONT GetHandle();
  // Takes the description from a font handle (which stays the caller's).
  void SetHandle(HFONT AValue);

  TFontCharset GetCharset() const;
  void SetCharset(TFontCharset AValue);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);
  // Negative: the character (em) height in pixels; positive: the cell height.
  Integer GetHeight() const;
  void SetHeight(Integer AValue);
  const TFontName& GetName() const;
  void SetName(const TFontName& AValue);
  Integer GetOrientation() const;
  void SetOrientation(Integer AValue);
  TFontPitch GetPitch() const;
  void SetPitch(TFontPitch AValue);
  // Points at PixelsPerInch: Size = -Height * 72 / PixelsPerInch, rounded.
  Integer GetSize() const;
  void SetSize(Integer AValue);
  TFontStyles GetStyle() const;
  void SetStyle(TFontStyles AValue);
  TFontQuality GetQuality() const;
  void SetQuality(TFontQuality AValue);
  Integer GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer AValue);

  const TFontData& GetFontData() const;
  void SetFontData(const TFontData& AValue);

 protected:
  ~TFont() override;

 private:
  template <class F>
  void Modify(F AChange);
  fw_detail::TGraphicsResource* FResource = nullptr;
  TColor FColor = clWindowText;
  Integer FPixelsPerInch = ScreenLogPixels;
};

// [SECTION] TPen
// -----------------------------------------------------------------------------------

struct TPenData {
  TColor Color = clBlack;
  Integer Width = 1;
  TPenStyle Style = psSolid;
  bool operator==(const TPenData&) const = default;
};

class TPen : public TGraphicsObject {
  DECLARE_CLASS(TPen, TGraphicsObject)
 public:
  TPen();
  void Destroy() override;

  void Assign(TPersistent* ASource) override;
  bool HandleAllocated() const override;

  // Made on first use, shared with equal pens and owned by the pen.
  HPEN GetHandle();
  // Takes the colour, width and style of a pen handle (which stays the caller's).
  void SetHandle(HPEN AValue);

  TColor GetColor() const;
  void SetColor(TColor AValue);
  // The raster operation a canvas draws the pen with; not part of the handle.
  TPenMode GetMode() const { return FMode; }
  void SetMode(TPenMode AValue);
  TPenStyle GetStyle() const;
  void SetStyle(TPenStyle AValue);
  Integer GetWidth() const;
  // Negative widths are ignored; 0 and 1 both draw lines one pixel wide, as in Win32.
  void SetWidth(Integer AValue);

 protected:
  ~TPen() override;

 private:
  template <class F>
  void Modify(F AChange);
  fw_detail::TGraphicsResource* FResource = nullptr;
  TPenMode FMode = pmCopy;
};

// [SECTION] TBrush
// ---------------------------------------------------------------------------------

struct TBrushData {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  // A pattern brush's bitmap handle (the TBitmap is not owned by the brush); nil otherwise.
  HBITMAP Pattern = nullptr;
  bool operator==(const TBrushData&) const = default;
};

class TBrush : public TGraphicsObject {
  DECLARE_CLASS(TBrush, TGraphicsObject)
 public:
  TBrush();
  void Destroy() override;

  void Assign(TPersistent* ASource) override;
  bool HandleAllocated() const override;

  // Made on first use, shared with equal brushes and owned by the brush.
  HBRUSH GetHandle();
  // Takes the colour and style of a solid, hatched or hollow brush handle (which stays the
  // caller's); a pattern brush handle is used as it is and stays the caller's to delete after the
  // brush has let it go.
  void SetHandle(HBRUSH AValue);

  TColor GetColor() const;
  // Setting a colour turns a clear brush solid, as the framework does.
  void SetColor(TColor AValue);
  TBrushStyle GetStyle() const;
  void SetStyle(TBrushStyle AValue);
  // A pattern: the brush paints the bitmap's pixels, tiled from the brush origin. The bitmap is
  // not owned and must stay alive while the brush uses it; nil returns to a plain brush.
  TBitmap* GetBitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* AValue);

 protected:
  ~TBrush() override;

 private:
  template <class F>
  void Modify(F AChange);
  fw_detail::TGraphicsResource* FResource = nullptr;
  TBitmap* FBitmap = nullptr;
};

// Diagnostics for tests: the shared font, pen and brush records alive now.
size_t GraphicsResourceCount();
