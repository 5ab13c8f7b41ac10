// Fonts, pens and brushes, and the shared records their handles live in.

#include "graphics/GraphicsObjects.h"

#include "graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Turns descriptions of fonts, pens and brushes into window-system handles that equal objects
// share. Each object points at one counted record in a common list. A setter copies the
// description, changes the copy, finds or creates the matching record, drops the old one and then
// notifies. Records are therefore not edited once shared, apart from the handle, which the first
// GetHandle fills in. The reverse path, SetHandle, reads a description out of an existing handle.
// Destroy gives the record back, and the last holder's release deletes the handle.
const char* const DefFontName = "Tahoma";

DEFINE_KIND_TYPEINFO(TFontName, tkUString)
DEFINE_ENUM_TYPEINFO(TFontPitch, fpDefault, fpVariable, fpFixed)
DEFINE_ENUM_TYPEINFO(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
DEFINE_SET_TYPEINFO(TFontStyles, TFontStyle)
DEFINE_ENUM_TYPEINFO(TFontQuality, fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased,
                     fqClearType, fqClearTypeNatural)
DEFINE_ENUM_TYPEINFO(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear,
                     psInsideFrame, psUserStyle, psAlternate)
DEFINE_ENUM_TYPEINFO(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot,
                     pmMaskPenNot, pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask,
                     pmNotMask, pmXor, pmNotXor)
DEFINE_ENUM_TYPEINFO(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal,
                     bsBDiagonal, bsCross, bsDiagCross)

int PenModeToROP2(TPenMode AMode) {
  // Indexed by the numeric value of TPenMode, so the entries must stay in the order of that enum.
  // For example pmCopy is 4 and picks R2_COPYPEN. A value outside 0..15 also gives R2_COPYPEN.
  static const int Modes[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                              R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                              R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                              R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  const int I = static_cast<int>(AMode);
  return I >= 0 && I < 16 ? Modes[I] : R2_COPYPEN;
}

// [SECTION] Shared records ----------------------------------------------------------------------

namespace fw_detail {

// One description and the handle made from it, shared by every object with that description.
struct TGraphicsResource {
  // Tells which one of the three descriptions below is in use; the other two keep their defaults
  // and are not compared.
  enum TKind { rkFont, rkPen, rkBrush } Kind = rkFont;
  // Starts at 1 for the object that caused the record to be made, so a new record needs no Share.
  int RefCount = 1;
  // Null until some holder calls GetHandle; from then on all holders of the record see the same
  // handle.
  HGDIOBJ Handle = nullptr;
  // A brush handle that belongs to someone else (TBrush::SetHandle): never deleted here.
  bool Foreign = false;
  TFontData Font;
  TPenData Pen;
  TBrushData Brush;
};

}  // namespace fw_detail

using fw_detail::TGraphicsResource;

namespace {

// The few distinct descriptions a program uses; found by a short linear search, the newest
// first. Never destroyed, so that objects freed during exit still find it.
std::vector<TGraphicsResource*>& Resources() {
  static auto* List = new std::vector<TGraphicsResource*>();
  return *List;
}

// Returns a record with one reference already counted for the caller, who must pair it with
// Release. The kind is tested before AMatch, since the match looks only at the description of its
// own kind. Foreign records are skipped: their handle does not follow from their description, so a
// plain brush of equal colour and style must not pick one up.
template <class Match>
TGraphicsResource* Acquire(TGraphicsResource::TKind AKind, Match AMatch,
                           void (*AFill)(TGraphicsResource&, const void*), const void* AData) {
  auto& List = Resources();
  for (auto It = List.rbegin(); It != List.rend(); ++It) {
    TGraphicsResource* R = *It;
    if (R->Kind == AKind && !R->Foreign && AMatch(*R)) {
      ++R->RefCount;
      return R;
    }
  }
  auto* R = new TGraphicsResource();
  R->Kind = AKind;
  AFill(*R, AData);
  List.push_back(R);
  return R;
}

TGraphicsResource* AcquireFont(const TFontData& AData) {
  return Acquire(
      TGraphicsResource::rkFont, [&](const TGraphicsResource& R) { return R.Font == AData; },
      [](TGraphicsResource& R, const void* D) { R.Font = *static_cast<const TFontData*>(D); },
      &AData);
}

TGraphicsResource* AcquirePen(const TPenData& AData) {
  return Acquire(
      TGraphicsResource::rkPen, [&](const TGraphicsResource& R) { return R.Pen == AData; },
      [](TGraphicsResource& R, const void* D) { R.Pen = *static_cast<const TPenData*>(D); },
      &AData);
}

TGraphicsResource* AcquireBrush(const TBrushData& AData) {
  return Acquire(
      TGraphicsResource::rkBrush, [&](const TGraphicsResource& R) { return R.Brush == AData; },
      [](TGraphicsResource& R, const void* D) { R.Brush = *static_cast<const TBrushData*>(D); },
      &AData);
}

void Share(TGraphicsResource* R) { ++R->RefCount; }

// Clears the caller's pointer first, and does nothing when it is already null. The search in the
// list relies on every record having been pushed there when it was made, as Acquire and
// TBrush::SetHandle do; erasing the result of a failed search would be undefined.
void Release(TGraphicsResource*& R) {
  if (!R) return;
  TGraphicsResource* Old = R;
  R = nullptr;
  if (--Old->RefCount > 0) return;
  auto& List = Resources();
  List.erase(std::find(List.begin(), List.end(), Old));
  // A handle still selected into a context goes when the context lets it go.
  if (Old->Handle && !Old->Foreign) DeleteObject(Old->Handle);
  delete Old;
}

// The mask leaves only the three colour bytes, as a COLORREF with a nonzero top byte would mean
// something other than a plain RGB value.
COLORREF HandleColor(TColor AColor) {
  return static_cast<COLORREF>(ColorToRGB(AColor)) & 0x00FFFFFFu;
}

HFONT MakeFont(const TFontData& D) {
  static const BYTE Qualities[] = {DEFAULT_QUALITY,
                                   DRAFT_QUALITY,
                                   PROOF_QUALITY,
                                   NONANTIALIASED_QUALITY,
                                   ANTIALIASED_QUALITY,
                                   CLEARTYPE_QUALITY,
                                   6 /* CLEARTYPE_NATURAL_QUALITY */};
  LOGFONT LF;
  LF.lfHeight = D.Height;
  LF.lfEscapement = D.Orientation;
  LF.lfOrientation = D.Orientation;
  LF.lfWeight = D.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  LF.lfItalic = D.Style.Contains(fsItalic);
  LF.lfUnderline = D.Style.Contains(fsUnderline);
  LF.lfStrikeOut = D.Style.Contains(fsStrikeOut);
  LF.lfCharSet = D.Charset;
  // The table follows the order of TFontQuality; the clamp keeps an out-of-range value inside its
  // seven entries.
  LF.lfQuality = Qualities[std::clamp(static_cast<int>(D.Quality), 0, 6)];
  LF.lfPitchAndFamily = D.Pitch == fpFixed      ? FIXED_PITCH
                        : D.Pitch == fpVariable ? VARIABLE_PITCH
                                                : DEFAULT_PITCH;
  // The face name is cut at a whole UTF-8 character that fits the record.
  size_t N = std::min(D.Name.size(), size_t(LF_FACESIZE - 1));
  while (N > 0 && N < D.Name.size() && (static_cast<unsigned char>(D.Name[N]) & 0xC0) == 0x80) --N;
  // With a 32-byte face field N starts at 31 at most. If a three-byte character fills bytes 30 to
  // 32, byte 31 is a continuation byte, so N steps back to 30 and the whole character is dropped.
  std::memcpy(LF.lfFaceName, D.Name.data(), N);
  LF.lfFaceName[N] = 0;
  return CreateFontIndirect(&LF);
}

// The default branch passes the enum value straight to CreatePen, which works because psSolid to
// psDashDotDot and psInsideFrame have the same numbers as the PS_ constants. Reordering TPenStyle
// would break this. A psUserStyle pen has no dash pattern in its description and is made solid.
HPEN MakePen(const TPenData& D) {
  const COLORREF C = HandleColor(D.Color);
  switch (D.Style) {
    case psClear:
      return CreatePen(PS_NULL, 0, C);
    case psAlternate: {
      LOGBRUSH LB;
      LB.lbStyle = BS_SOLID;
      LB.lbColor = C;
      // A cosmetic pen must have width 1, so the description's Width is not used here.
      return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &LB, 0, nullptr);
    }
    case psUserStyle:
      return CreatePen(PS_SOLID, D.Width, C);
    default:
      return CreatePen(static_cast<int>(D.Style), D.Width, C);
  }
}

// A pattern wins over colour and style, which stay in the description but do not affect the
// handle.
HBRUSH MakeBrush(const TBrushData& D) {
  if (D.Pattern) return CreatePatternBrush(D.Pattern);
  switch (D.Style) {
    case bsSolid:
      return CreateSolidBrush(HandleColor(D.Color));
    case bsClear:
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    default:
      // Hatch styles follow bsHorizontal in the order of the HS_ constants: bsDiagCross is 7,
      // minus 2 gives 5, which is HS_DIAGCROSS.
      return CreateHatchBrush(static_cast<int>(D.Style) - static_cast<int>(bsHorizontal),
                              HandleColor(D.Color));
  }
}

}  // namespace

// Counts records, not handles: a record whose handle was never asked for is included, and so is
// one holding a foreign brush handle.
size_t GraphicsResourceCount() { return Resources().size(); }

// [SECTION] TGraphicsObject -----------------------------------------------------------------------

DEFINE_CLASS(TGraphicsObject, "Graphics") {}

// Callers switch to the new record and fields before coming here, so a handler that reads the
// object sees the new values.
void TGraphicsObject::Changed() { FOnChange(this); }

// [SECTION] TFont -------------------------------------------------------------------------------

REGISTER_CLASS(TFont, "Graphics") {
  B.Property("Charset", TypeInfo(TFontCharset), &TFont::GetCharset, &TFont::SetCharset);
  B.Property("Color", TypeInfo(TColor), &TFont::GetColor, &TFont::SetColor);
  B.Property("Height", TypeInfo(Integer), &TFont::GetHeight, &TFont::SetHeight);
  B.Property("Name", TypeInfo(TFontName), &TFont::GetName, &TFont::SetName);
  B.Property("Orientation", TypeInfo(Integer), &TFont::GetOrientation, &TFont::SetOrientation)
      .Default(0);
  B.Property("Pitch", TypeInfo(TFontPitch), &TFont::GetPitch, &TFont::SetPitch).Default(fpDefault);
  // Size is computed from Height and the resolution, so Height alone carries the stored value.
  B.Property("Size", TypeInfo(Integer), &TFont::GetSize, &TFont::SetSize).Stored(false);
  B.Property("Style", TypeInfo(TFontStyles), &TFont::GetStyle, &TFont::SetStyle);
  B.Property("Quality", TypeInfo(TFontQuality), &TFont::GetQuality, &TFont::SetQuality)
      .Default(fqDefault);
}

// Default fonts all share one record; no handle is made yet.
TFont::TFont() : FResource(AcquireFont(TFontData{})) {}

TFont::~TFont() = default;

// The reference is given back here and not in the destructor, which leaves the record alone.
// FResource is null afterwards, so the getters that read the description can no longer be used.
void TFont::Destroy() {
  Release(FResource);
  inherited::Destroy();
}

// Works on a copy because the record may be shared with other fonts. An unchanged description
// returns early without a notification. The new record is acquired before the old one is released,
// so FResource still points at a valid record if the allocation throws.
template <class F>
void TFont::Modify(F AChange) {
  TFontData D = FResource->Font;
  AChange(D);
  if (D == FResource->Font) return;
  TGraphicsResource* New = AcquireFont(D);
  Release(FResource);
  FResource = New;
  Changed();
}

void TFont::Assign(TPersistent* ASource) {
  if (auto* Source = dynamic_cast<TFont*>(ASource)) {
    if (Source == this) return;
    // Colour and resolution live in the font itself, so an equal record alone does not make two
    // fonts the same.
    const bool Same = Source->FResource == FResource && Source->FColor == FColor &&
                      Source->FPixelsPerInch == FPixelsPerInch;
    if (Same) return;
    Share(Source->FResource);
    Release(FResource);
    FResource = Source->FResource;
    FColor = Source->FColor;
    // A font measured at another resolution keeps its point size here.
    if (Source->FPixelsPerInch != FPixelsPerInch) {
      // Size is taken from the source at its own resolution. A height of -11 at 96 is 8 points;
      // for a font at 144 it becomes -MulDiv(8, 144, 72) = -16. This font's FPixelsPerInch is
      // kept.
      const Integer Size = Source->GetSize();
      Modify([&](TFontData& D) { D.Height = -MulDiv(Size, FPixelsPerInch, 72); });
    }
    Changed();
    return;
  }
  inherited::Assign(ASource);
}

// Can be true although this font never asked for a handle, when an equal font sharing the record
// did.
bool TFont::HandleAllocated() const { return FResource->Handle != nullptr; }

// The handle lives as long as the record, so a later change to this font may delete it; ask again
// after each change. If creation fails the field stays null and the next call tries again.
HFONT TFont::GetHandle() {
  if (!FResource->Handle) FResource->Handle = MakeFont(FResource->Font);
  return static_cast<HFONT>(FResource->Handle);
}

// Copies the description only, so GetHandle later returns a handle made here and not AValue. A
// null handle, or one that does not yield a full LOGFONT, leaves the font as it was.
void TFont::SetHandle(HFONT AValue) {
  LOGFONT LF;
  if (!AValue || GetObject(AValue, sizeof(LF), &LF) != static_cast<int>(sizeof(LF))) return;
  TFontData D;
  D.Height = LF.lfHeight;
  D.Orientation = LF.lfOrientation;
  // The low two bits hold the pitch; the rest of the byte is the font family, which is not kept.
  D.Pitch = (LF.lfPitchAndFamily & 3) == FIXED_PITCH      ? fpFixed
            : (LF.lfPitchAndFamily & 3) == VARIABLE_PITCH ? fpVariable
                                                          : fpDefault;
  // Weights reduce to two: 700 and above is bold, while 600 comes back as normal.
  if (LF.lfWeight >= FW_BOLD) D.Style << fsBold;
  if (LF.lfItalic) D.Style << fsItalic;
  if (LF.lfUnderline) D.Style << fsUnderline;
  if (LF.lfStrikeOut) D.Style << fsStrikeOut;
  D.Charset = LF.lfCharSet;
  D.Quality = LF.lfQuality <= 6 ? static_cast<TFontQuality>(LF.lfQuality) : fqDefault;
  // The length is bounded because a name that fills the field may have no terminator.
  D.Name = String(LF.lfFaceName, strnlen(LF.lfFaceName, LF_FACESIZE));
  SetFontData(D);
}

TFontCharset TFont::GetCharset() const { return FResource->Font.Charset; }
void TFont::SetCharset(TFontCharset AValue) {
  Modify([&](TFontData& D) { D.Charset = AValue; });
}

// The colour is not part of the record, so fonts that differ only in colour share one handle and
// changing it costs no new one.
void TFont::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  Changed();
}

Integer TFont::GetHeight() const { return FResource->Font.Height; }
void TFont::SetHeight(Integer AValue) {
  Modify([&](TFontData& D) { D.Height = AValue; });
}

const TFontName& TFont::GetName() const { return FResource->Font.Name; }
void TFont::SetName(const TFontName& AValue) {
  // An empty name keeps the current face, as the framework's fonts do.
  if (AValue.empty()) return;
  Modify([&](TFontData& D) { D.Name = AValue; });
}

Integer TFont::GetOrientation() const { return FResource->Font.Orientation; }
void TFont::SetOrientation(Integer AValue) {
  Modify([&](TFontData& D) { D.Orientation = AValue; });
}

TFontPitch TFont::GetPitch() const { return FResource->Font.Pitch; }
void TFont::SetPitch(TFontPitch AValue) {
  Modify([&](TFontData& D) { D.Pitch = AValue; });
}

// Rounded by MulDiv: height -11 at 96 gives 8.25, so 8, and setting 8 gives back -11. A positive
// cell height yields a negative size.
Integer TFont::GetSize() const { return -MulDiv(GetHeight(), 72, FPixelsPerInch); }
void TFont::SetSize(Integer AValue) { SetHeight(-MulDiv(AValue, FPixelsPerInch, 72)); }

TFontStyles TFont::GetStyle() const { return FResource->Font.Style; }
void TFont::SetStyle(TFontStyles AValue) {
  Modify([&](TFontData& D) { D.Style = AValue; });
}

TFontQuality TFont::GetQuality() const { return FResource->Font.Quality; }
void TFont::SetQuality(TFontQuality AValue) {
  Modify([&](TFontData& D) { D.Quality = AValue; });
}

// Leaves Height alone, so GetSize changes while the handle does not, and no change is reported.
// Set it before SetSize, which converts with the current value. Refusing zero keeps the division
// in GetSize valid.
void TFont::SetPixelsPerInch(Integer AValue) {
  if (AValue > 0) FPixelsPerInch = AValue;
}

const TFontData& TFont::GetFontData() const { return FResource->Font; }
// Replaces the whole description with a single notification. AValue may refer to this font's own
// record, since Modify copies it before releasing anything.
void TFont::SetFontData(const TFontData& AValue) {
  Modify([&](TFontData& D) { D = AValue; });
}

// [SECTION] TPen --------------------------------------------------------------------------------

REGISTER_CLASS(TPen, "Graphics") {
  // The defaults given here repeat the initial values in TPenData and FMode; keep the two in step.
  B.Property("Color", TypeInfo(TColor), &TPen::GetColor, &TPen::SetColor).Default(clBlack);
  B.Property("Mode", TypeInfo(TPenMode), &TPen::GetMode, &TPen::SetMode).Default(pmCopy);
  B.Property("Style", TypeInfo(TPenStyle), &TPen::GetStyle, &TPen::SetStyle).Default(psSolid);
  B.Property("Width", TypeInfo(Integer), &TPen::GetWidth, &TPen::SetWidth).Default(1);
}

TPen::TPen() : FResource(AcquirePen(TPenData{})) {}

TPen::~TPen() = default;

void TPen::Destroy() {
  Release(FResource);
  inherited::Destroy();
}

// Same scheme as TFont::Modify: change a copy, acquire, release, notify.
template <class F>
void TPen::Modify(F AChange) {
  TPenData D = FResource->Pen;
  AChange(D);
  if (D == FResource->Pen) return;
  TGraphicsResource* New = AcquirePen(D);
  Release(FResource);
  FResource = New;
  Changed();
}

void TPen::Assign(TPersistent* ASource) {
  if (auto* Source = dynamic_cast<TPen*>(ASource)) {
    // The mode is held by the pen and not by the record, so it has to be compared and copied
    // separately.
    if (Source == this || (Source->FResource == FResource && Source->FMode == FMode)) return;
    Share(Source->FResource);
    Release(FResource);
    FResource = Source->FResource;
    FMode = Source->FMode;
    Changed();
    return;
  }
  inherited::Assign(ASource);
}

bool TPen::HandleAllocated() const { return FResource->Handle != nullptr; }

HPEN TPen::GetHandle() {
  if (!FResource->Handle) FResource->Handle = MakePen(FResource->Pen);
  return static_cast<HPEN>(FResource->Handle);
}

// Takes over the description only and leaves the mode untouched. Handles that do not yield exactly
// a LOGPEN are ignored.
void TPen::SetHandle(HPEN AValue) {
  LOGPEN LP;
  if (!AValue || GetObject(AValue, sizeof(LP), &LP) != static_cast<int>(sizeof(LP))) return;
  Modify([&](TPenData& D) {
    D.Color = static_cast<TColor>(LP.lopnColor);
    D.Width = LP.lopnWidth.x;
    const UINT Style = LP.lopnStyle & PS_STYLE_MASK;
    // Only styles that TPenStyle numbers alike are cast; a PS_USERSTYLE value, which lies between
    // PS_INSIDEFRAME and PS_ALTERNATE, becomes psSolid.
    D.Style = Style == PS_NULL          ? psClear
              : Style <= PS_INSIDEFRAME ? static_cast<TPenStyle>(Style)
              : Style == PS_ALTERNATE   ? psAlternate
                                        : psSolid;
  });
}

TColor TPen::GetColor() const { return FResource->Pen.Color; }
void TPen::SetColor(TColor AValue) {
  Modify([&](TPenData& D) { D.Color = AValue; });
}

void TPen::SetMode(TPenMode AValue) {
  if (AValue == FMode) return;
  FMode = AValue;
  Changed();
}

TPenStyle TPen::GetStyle() const { return FResource->Pen.Style; }
void TPen::SetStyle(TPenStyle AValue) {
  Modify([&](TPenData& D) { D.Style = AValue; });
}

Integer TPen::GetWidth() const { return FResource->Pen.Width; }
void TPen::SetWidth(Integer AValue) {
  if (AValue < 0) return;
  Modify([&](TPenData& D) { D.Width = AValue; });
}

// [SECTION] TBrush ------------------------------------------------------------------------------

REGISTER_CLASS(TBrush, "Graphics") {
  B.Property("Color", TypeInfo(TColor), &TBrush::GetColor, &TBrush::SetColor).Default(clWhite);
  B.Property("Style", TypeInfo(TBrushStyle), &TBrush::GetStyle, &TBrush::SetStyle).Default(bsSolid);
}

TBrush::TBrush() : FResource(AcquireBrush(TBrushData{})) {}

TBrush::~TBrush() = default;

void TBrush::Destroy() {
  Release(FResource);
  inherited::Destroy();
}

// A brush on a foreign record must move to a record of its own even when the description is
// unchanged; otherwise setting the same colour again would leave the caller's handle in use.
template <class F>
void TBrush::Modify(F AChange) {
  TBrushData D = FResource->Brush;
  AChange(D);
  if (D == FResource->Brush && !FResource->Foreign) return;
  TGraphicsResource* New = AcquireBrush(D);
  Release(FResource);
  FResource = New;
  Changed();
}

// Sharing a foreign record makes both brushes paint with the caller's handle, which must then
// outlive both uses.
void TBrush::Assign(TPersistent* ASource) {
  if (auto* Source = dynamic_cast<TBrush*>(ASource)) {
    if (Source == this || Source->FResource == FResource) return;
    Share(Source->FResource);
    Release(FResource);
    FResource = Source->FResource;
    FBitmap = Source->FBitmap;
    Changed();
    return;
  }
  inherited::Assign(ASource);
}

bool TBrush::HandleAllocated() const { return FResource->Handle != nullptr; }

HBRUSH TBrush::GetHandle() {
  if (!FResource->Handle) FResource->Handle = MakeBrush(FResource->Brush);
  return static_cast<HBRUSH>(FResource->Handle);
}

// Solid, hollow and hatched handles are reduced to a description and go through Modify. Other
// styles get a record that carries the handle itself. A null handle, or one that is not a brush,
// changes nothing.
void TBrush::SetHandle(HBRUSH AValue) {
  if (!AValue) return;
  LOGBRUSH LB;
  if (GetObject(AValue, sizeof(LB), &LB) != static_cast<int>(sizeof(LB))) return;
  TBrushData D;
  D.Color = static_cast<TColor>(LB.lbColor);
  switch (LB.lbStyle) {
    case BS_SOLID:
      D.Style = bsSolid;
      break;
    case BS_NULL:
      D.Style = bsClear;
      break;
    case BS_HATCHED:
      // Reverses the offset used in MakeBrush: hatch 3 gives 2 + 3 = 5, bsBDiagonal. The clamp
      // keeps the result within the enum.
      D.Style = static_cast<TBrushStyle>(bsHorizontal + std::clamp<int>(int(LB.lbHatch), 0, 5));
      break;
    default: {
      // A pattern cannot be described: the handle itself is used, and stays the caller's.
      auto* R = new TGraphicsResource();
      R->Kind = TGraphicsResource::rkBrush;
      // Keeps the earlier colour and style readable through the getters; this must be copied
      // before the old record is released below.
      R->Brush = FResource->Brush;
      R->Handle = AValue;
      R->Foreign = true;
      // Listed like other records because Release looks it up there; Acquire passes over it, so
      // only Assign can share it.
      Resources().push_back(R);
      Release(FResource);
      FResource = R;
      FBitmap = nullptr;
      Changed();
      return;
    }
  }
  // Cleared before Modify so that a change handler no longer sees the old bitmap; D has no
  // Pattern, so the description drops it too.
  FBitmap = nullptr;
  Modify([&](TBrushData& AData) { AData = D; });
}

TColor TBrush::GetColor() const { return FResource->Brush.Color; }
// A pattern stays in place and still decides what is painted; the new colour shows once the
// pattern is removed.
void TBrush::SetColor(TColor AValue) {
  Modify([&](TBrushData& D) {
    D.Color = AValue;
    if (D.Style == bsClear) D.Style = bsSolid;
  });
}

TBrushStyle TBrush::GetStyle() const { return FResource->Brush.Style; }
void TBrush::SetStyle(TBrushStyle AValue) {
  Modify([&](TBrushData& D) { D.Style = AValue; });
}

// The bitmap's handle is read once, here, and becomes part of the description, so brushes with the
// same bitmap handle, colour and style share a record. Passing nil clears only the pattern, and
// the colour and style set before apply again.
void TBrush::SetBitmap(TBitmap* AValue) {
  FBitmap = AValue;
  Modify([&](TBrushData& D) { D.Pattern = AValue ? AValue->GetHandle() : nullptr; });
}
