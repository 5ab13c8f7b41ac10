// Image lists: images kept as 32-bit pixels with their transparency as alpha, drawn by alpha
// blending, streamed in the common-controls image-list layout (docs/graphics.md).

#include "graphics/ImgList.h"

#include "graphics/Graphics_p.h"

#include <algorithm>
#include <cstring>

// Keeps a list of equally sized 32-bit images whose alpha byte is their transparency. Bitmaps
// enter through the Slice functions, which cut a strip into images and clear the alpha of masked
// pixels, and InsertImages adds the result; Draw recolours one image into FScratch and hands that
// to the canvas. Edits to the images end in Change, which tells the registered TChangeLink objects
// and then FOnChange, or waits for EndUpdate inside an update block. WriteData and ReadData store
// the list as a header, a colour bitmap and a mask, in that order.
DEFINE_INTEGER_TYPEINFO(TImageIndex)
DEFINE_ENUM_TYPEINFO(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent)
DEFINE_ENUM_TYPEINFO(TImageType, itImage, itMask)
DEFINE_ENUM_TYPEINFO(TColorDepth, cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit)

namespace {

constexpr uint16_t ILMagic = 0x4C49;  // "IL"
constexpr uint16_t ILVersion = 0x0101;
constexpr uint16_t ILC_MASK = 0x0001;
constexpr uint16_t ILC_COLOR24 = 0x0018;
constexpr uint16_t ILC_COLOR32 = 0x0020;
// Images per row of the streamed bitmaps.
constexpr int ILColumns = 4;

#pragma pack(push, 1)
// Read and written as raw memory, so the order, sizes and packing of the fields are the stream
// format. Without packing, BkColor would move from offset 14 to 16 and the fields after it would
// shift.
struct TILHead {
  uint16_t Magic = ILMagic;
  uint16_t Version = ILVersion;
  uint16_t Count = 0;
  uint16_t MaxCount = 0;
  uint16_t Grow = 0;
  uint16_t Width = 0;
  uint16_t Height = 0;
  uint32_t BkColor = CLR_NONE;
  uint16_t Flags = 0;
  int16_t Overlays[4] = {-1, -1, -1, -1};
};
#pragma pack(pop)
static_assert(sizeof(TILHead) == 28, "the stream header is 28 bytes");

// Alpha blending here works on colours already scaled by alpha. The 127 rounds to nearest: 255 at
// alpha 128 gives (32640 + 127) / 255 = 128.
uint32_t Premultiply(uint32_t P) {
  const uint32_t A = P >> 24;
  if (A == 0xFF) return P;
  auto Mul = [A](uint32_t C) { return (C * A + 127) / 255; };
  return (A << 24) | (Mul((P >> 16) & 0xFF) << 16) | (Mul((P >> 8) & 0xFF) << 8) | Mul(P & 0xFF);
}

// Moves the colour of P towards AWith and leaves its alpha alone. Weights run from 0 (all P) to
// 256 (all AWith): 0 mixed with 255 at weight 64 gives 16320 >> 8 = 63 per channel.
uint32_t MixRGB(uint32_t P, uint32_t AWith, uint32_t AWeight /* of 256 */) {
  auto Mix = [&](int Shift) {
    const uint32_t A = (P >> Shift) & 0xFF, B = (AWith >> Shift) & 0xFF;
    return ((A * (256 - AWeight) + B * AWeight) >> 8) << Shift;
  };
  return (P & 0xFF000000u) | Mix(16) | Mix(8) | Mix(0);
}

[[noreturn]] void ReadFail() { throw EReadError("Failed to read ImageList data from stream"); }

}  // namespace

// [SECTION] TChangeLink ---------------------------------------------------------------------------

DEFINE_CLASS(TChangeLink, "ImgList") {}

void TChangeLink::Destroy() {
  if (FSender) FSender->UnRegisterChanges(this);
  inherited::Destroy();
}

void TChangeLink::Change() {
  if (FSender) FOnChange(FSender);
}

// [SECTION] TCustomImageList ----------------------------------------------------------------------

DEFINE_CLASS(TCustomImageList, "ImgList") {}

REGISTER_CLASS(TImageList, "ImgList") {
  B.Property("AllocBy", TypeInfo(Integer), &TImageList::GetAllocBy, &TImageList::SetAllocBy)
      .Default(4);
  B.Property("BlendColor", TypeInfo(TColor), &TImageList::GetBlendColor, &TImageList::SetBlendColor)
      .Default(clNone);
  B.Property("BkColor", TypeInfo(TColor), &TImageList::GetBkColor, &TImageList::SetBkColor)
      .Default(clNone);
  B.Property("ColorDepth", TypeInfo(TColorDepth), &TImageList::GetColorDepth,
             &TImageList::SetColorDepth)
      .Default(cdDeviceDependent);
  B.Property("DrawingStyle", TypeInfo(TDrawingStyle), &TImageList::GetDrawingStyle,
             &TImageList::SetDrawingStyle)
      .Default(dsNormal);
  B.Property("Height", TypeInfo(Integer), &TImageList::GetHeight, &TImageList::SetHeight)
      .Default(16);
  B.Property("ImageType", TypeInfo(TImageType), &TImageList::GetImageType,
             &TImageList::SetImageType)
      .Default(itImage);
  B.Property("Masked", &TImageList::GetMasked, &TImageList::SetMasked).Default(true);
  B.Property("OnChange", TypeInfo(TNotifyEvent), &TImageList::GetOnChange,
             &TImageList::SetOnChange);
  B.Property("ShareImages", &TImageList::GetShareImages, &TImageList::SetShareImages)
      .Default(false);
  B.Property("Width", TypeInfo(Integer), &TImageList::GetWidth, &TImageList::SetWidth).Default(16);
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

void TCustomImageList::Destroy() {
  // Links outlive the list: they only forget it.
  for (TChangeLink* L : FLinks) L->SetSender(nullptr);
  FLinks.clear();
  FreeAndNil(FScratch);
  inherited::Destroy();
}

void TCustomImageList::Change() {
  // Inside an update block the change is only noted; however many come, EndUpdate reports one.
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  // A link may unregister itself (or others) while it hears the change.
  const std::vector<TChangeLink*> Links = FLinks;
  // The loop runs over a copy and looks each link up in the live list before calling it, so a link
  // that an earlier one unregistered or destroyed is not touched.
  for (TChangeLink* L : Links)
    if (std::find(FLinks.begin(), FLinks.end(), L) != FLinks.end()) L->Change();
  FOnChange(this);
}

void TCustomImageList::EndUpdate() {
  if (FUpdateCount == 0) return;
  // Only the outermost call reports, and the flag is cleared before Change so that listeners can
  // open update blocks of their own.
  if (--FUpdateCount == 0 && FChangedInUpdate) {
    FChangedInUpdate = false;
    Change();
  }
}

void TCustomImageList::RegisterChanges(TChangeLink* AValue) {
  if (!AValue) return;
  // A link listens to one list at a time, so it leaves its former list before joining this one.
  if (AValue->GetSender() && AValue->GetSender() != this)
    AValue->GetSender()->UnRegisterChanges(AValue);
  AValue->SetSender(this);
  if (std::find(FLinks.begin(), FLinks.end(), AValue) == FLinks.end()) FLinks.push_back(AValue);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* AValue) {
  auto It = std::find(FLinks.begin(), FLinks.end(), AValue);
  if (It == FLinks.end()) return;
  FLinks.erase(It);
  AValue->SetSender(nullptr);
}

// Points a client's field at another list; the old and the new one may be null. The old list is
// left completely before the field changes, and FreeNotification asks the new one to tell the
// client when it is destroyed, so the client can clear its pointer. Returns false when nothing
// changed, so the caller can skip its own update.
bool SwitchImageList(TComponent* AClient, TChangeLink* ALink, TCustomImageList*& AField,
                     TCustomImageList* AValue) {
  if (AField == AValue) return false;
  if (AField) {
    AField->UnRegisterChanges(ALink);
    AField->RemoveFreeNotification(AClient);
  }
  AField = AValue;
  if (AField) {
    AField->RegisterChanges(ALink);
    AField->FreeNotification(AClient);
  }
  return true;
}

// [SECTION] Properties ----------------------------------------------------------------------------

void TCustomImageList::SetSize(Integer AWidth, Integer AHeight) {
  if (AWidth < 1 || AHeight < 1 || AWidth > 32768 || AHeight > 32768)
    throw EInvalidImageList("Invalid image size");
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  // Stored pixels fit only the old size and are not scaled, so the list is emptied, and the
  // overlays that pointed into it go too.
  FImages.clear();
  std::fill(std::begin(FOverlays), std::end(FOverlays), -1);
  Change();
}

void TCustomImageList::SetBkColor(TColor AValue) {
  if (AValue == FBkColor) return;
  FBkColor = AValue;
  Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle AValue) {
  if (AValue == FDrawingStyle) return;
  FDrawingStyle = AValue;
  Change();
}

void TCustomImageList::SetImageType(TImageType AValue) {
  if (AValue == FImageType) return;
  FImageType = AValue;
  Change();
}

void TCustomImageList::SetMasked(bool AValue) {
  if (AValue == FMasked) return;
  FMasked = AValue;
  Change();
}

void TCustomImageList::Assign(TPersistent* ASource) {
  if (auto* Source = dynamic_cast<TCustomImageList*>(ASource)) {
    if (Source == this) return;
    // Links, event handlers and the update count belong to this list and are not copied; its own
    // listeners hear one Change.
    FImages = Source->FImages;
    std::copy(std::begin(Source->FOverlays), std::end(Source->FOverlays), std::begin(FOverlays));
    FWidth = Source->FWidth;
    FHeight = Source->FHeight;
    FAllocBy = Source->FAllocBy;
    FBkColor = Source->FBkColor;
    FBlendColor = Source->FBlendColor;
    FDrawingStyle = Source->FDrawingStyle;
    FImageType = Source->FImageType;
    FMasked = Source->FMasked;
    FColorDepth = Source->FColorDepth;
    Change();
    return;
  }
  inherited::Assign(ASource);
}

// [SECTION] Images --------------------------------------------------------------------------------

void TCustomImageList::CheckIndex(Integer AIndex, bool AllowEnd) const {
  // Inserting may name the position just past the end: with 3 images, index 3 passes only with
  // AllowEnd.
  if (AIndex < 0 || AIndex > GetCount() || (AIndex == GetCount() && !AllowEnd))
    throw EInvalidImageList::CreateFmt("Image list index %d out of bounds", {AIndex});
}

template <class F>
std::vector<TCustomImageList::TImage> TCustomImageList::Slice(TBitmap* AImage, F AMaskOf) const {
  // At least one whole image must fit, so the result is not empty and Replace can take its front.
  if (!AImage || AImage->GetWidth() < FWidth || AImage->GetHeight() < FHeight)
    throw EInvalidImageList("Invalid image size");
  const bool Alpha = AImage->GetAlphaFormat() != afIgnored;
  // Only whole images count, and rows below FHeight are not read: at a width of 16, a 40-pixel
  // bitmap gives 2 images and its last 8 columns are dropped.
  const Integer N = AImage->GetWidth() / FWidth;
  std::vector<TImage> Out(size_t(N), TImage(size_t(FWidth) * size_t(FHeight)));
  for (Integer Y = 0; Y < FHeight; ++Y) {
    const auto* Row = static_cast<const uint32_t*>(AImage->GetScanLine(Y));
    for (Integer I = 0; I < N; ++I)
      for (Integer X = 0; X < FWidth; ++X) {
        const Integer SX = I * FWidth + X;
        uint32_t P = Row[SX];
        // A bitmap that ignores alpha may hold anything in that byte, so it is set to opaque
        // before the mask is applied.
        if (!Alpha) P |= 0xFF000000u;
        // Transparent pixels keep their colour, so that an unmasked list still shows it.
        if (AMaskOf(SX, Y, P)) P &= 0x00FFFFFFu;
        Out[size_t(I)][size_t(Y) * size_t(FWidth) + size_t(X)] = P;
      }
  }
  return Out;
}

std::vector<TCustomImageList::TImage> TCustomImageList::SliceMasked(TBitmap* AImage,
                                                                    TBitmap* AMask) const {
  return Slice(AImage, [AMask](Integer AX, Integer AY, uint32_t) {
    if (!AMask) return false;
    const TColor C = AMask->GetPixel(AX, AY);
    // clNone is ruled out first, as its low 24 bits alone would pass for white.
    return C != clNone && (C & 0xFFFFFF) == clWhite;
  });
}

std::vector<TCustomImageList::TImage> TCustomImageList::SliceColor(TBitmap* AImage,
                                                                   TColor AMaskColor) const {
  // Tested here because the key colour may be asked of AImage before Slice gets to check it.
  if (!AImage) throw EInvalidImageList("Invalid image size");
  const TColor Key =
      (AMaskColor == clDefault ? AImage->GetTransparentColor() : ColorToRGB(AMaskColor)) & 0xFFFFFF;
  const uint32_t KeyPixel = ColorToPixelValue(Key) & 0xFFFFFF;
  return Slice(AImage,
               [KeyPixel](Integer, Integer, uint32_t P) { return (P & 0xFFFFFF) == KeyPixel; });
}

// AIndex must already lie within 0..count; the callers check it or pass the count. A whole strip
// goes in with a single Change.
void TCustomImageList::InsertImages(Integer AIndex, std::vector<TImage> AImages) {
  FImages.insert(FImages.begin() + AIndex, std::make_move_iterator(AImages.begin()),
                 std::make_move_iterator(AImages.end()));
  Change();
}

Integer TCustomImageList::Add(TBitmap* AImage, TBitmap* AMask) {
  // Taken before the insert: adding a strip of 3 to a list of 5 returns 5, and the new images are
  // 5 to 7.
  const Integer First = GetCount();
  InsertImages(First, SliceMasked(AImage, AMask));
  return First;
}

Integer TCustomImageList::AddMasked(TBitmap* AImage, TColor AMaskColor) {
  const Integer First = GetCount();
  InsertImages(First, SliceColor(AImage, AMaskColor));
  return First;
}

Integer TCustomImageList::AddIcon(TIcon* AIcon) {
  if (!AIcon || AIcon->GetEmpty()) throw EInvalidImageList("Invalid image size");
  // The icon's image is drawn at the list's size, keeping its alpha.
  TBitmap* B = TBitmap::Create();
  try {
    B->SetPixelFormat(pf32bit);
    TPixelImage Src = BitmapImage(AIcon->GetImage());
    TPixelImage Dst;
    Dst.Width = FWidth;
    Dst.Height = FHeight;
    Dst.Pixels.resize(size_t(FWidth) * size_t(FHeight));
    // Each target pixel takes one source pixel without smoothing: going from 48 to 16 pixels wide,
    // X = 5 reads column 5 * 48 / 16 = 15.
    for (Integer Y = 0; Y < FHeight; ++Y)
      for (Integer X = 0; X < FWidth; ++X)
        Dst.Pixels[size_t(Y) * size_t(FWidth) + size_t(X)] =
            Src.At(X * Src.Width / FWidth, Y * Src.Height / FHeight);
    TBmpInfo Info;
    Info.PixelFormat = pf32bit;
    BitmapTakeImage(B, Dst, Info);
    B->SetAlphaFormat(afDefined);
    const Integer First = GetCount();
    InsertImages(First, Slice(B, [](Integer, Integer, uint32_t P) { return (P >> 24) == 0; }));
    B->Free();
    return First;
  } catch (...) {
    B->Free();
    throw;
  }
}

Integer TCustomImageList::AddImage(TCustomImageList* AValue, Integer AIndex) {
  if (!AValue) return -1;
  AValue->CheckIndex(AIndex);
  // The copy is complete before InsertImages runs, so AValue may be this list: Src refers into
  // FImages and might not survive the insert.
  TImage Img(size_t(FWidth) * size_t(FHeight));
  const TImage& Src = AValue->FImages[size_t(AIndex)];
  for (Integer Y = 0; Y < FHeight; ++Y)
    for (Integer X = 0; X < FWidth; ++X)
      Img[size_t(Y) * size_t(FWidth) + size_t(X)] =
          Src[size_t(Y * AValue->FHeight / FHeight) * size_t(AValue->FWidth) +
              size_t(X * AValue->FWidth / FWidth)];
  const Integer First = GetCount();
  std::vector<TImage> One;
  One.push_back(std::move(Img));
  InsertImages(First, std::move(One));
  return First;
}

void TCustomImageList::AddImages(TCustomImageList* AValue) {
  // Adding a list to itself would not end, as each AddImage raises the count that the loop tests.
  if (!AValue || AValue == this) return;
  BeginUpdate();
  try {
    for (Integer I = 0; I < AValue->GetCount(); ++I) AddImage(AValue, I);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCustomImageList::Insert(Integer AIndex, TBitmap* AImage, TBitmap* AMask) {
  CheckIndex(AIndex, true);
  InsertImages(AIndex, SliceMasked(AImage, AMask));
}

void TCustomImageList::InsertMasked(Integer AIndex, TBitmap* AImage, TColor AMaskColor) {
  CheckIndex(AIndex, true);
  InsertImages(AIndex, SliceColor(AImage, AMaskColor));
}

void TCustomImageList::Replace(Integer AIndex, TBitmap* AImage, TBitmap* AMask) {
  CheckIndex(AIndex);
  // Slicing comes before the assignment, so a bad bitmap leaves the old image in place. Only the
  // first image of a wider strip is used.
  std::vector<TImage> Images = SliceMasked(AImage, AMask);
  FImages[size_t(AIndex)] = std::move(Images.front());
  Change();
}

void TCustomImageList::ReplaceMasked(Integer AIndex, TBitmap* AImage, TColor AMaskColor) {
  CheckIndex(AIndex);
  std::vector<TImage> Images = SliceColor(AImage, AMaskColor);
  FImages[size_t(AIndex)] = std::move(Images.front());
  Change();
}

void TCustomImageList::Delete(Integer AIndex) {
  CheckIndex(AIndex);
  FImages.erase(FImages.begin() + AIndex);
  // Overlays follow their images: after deleting image 2, overlays 2, 5 and 1 become -1, 4 and 1.
  for (Integer& O : FOverlays) {
    if (O == AIndex)
      O = -1;
    else if (O > AIndex)
      --O;
  }
  Change();
}

void TCustomImageList::Move(Integer ACurIndex, Integer ANewIndex) {
  CheckIndex(ACurIndex);
  CheckIndex(ANewIndex);
  if (ACurIndex == ANewIndex) return;
  TImage Img = std::move(FImages[size_t(ACurIndex)]);
  FImages.erase(FImages.begin() + ACurIndex);
  // ANewIndex is the final position, counted after the removal: moving 0 to 2 in A B C D gives B C
  // A D.
  FImages.insert(FImages.begin() + ANewIndex, std::move(Img));
  Change();
}

void TCustomImageList::Clear() {
  if (FImages.empty()) return;
  FImages.clear();
  std::fill(std::begin(FOverlays), std::end(FOverlays), -1);
  Change();
}

bool TCustomImageList::Overlay(Integer AImageIndex, Integer AOverlay) {
  if (AOverlay < 0 || AOverlay > 3 || AImageIndex < 0 || AImageIndex >= GetCount()) return false;
  FOverlays[AOverlay] = AImageIndex;
  return true;
}

std::vector<uint32_t> TCustomImageList::GetImagePixels(Integer AIndex) const {
  CheckIndex(AIndex);
  return FImages[size_t(AIndex)];
}

void TCustomImageList::GetBitmap(Integer AIndex, TBitmap* ABitmap) {
  if (!ABitmap) return;
  CheckIndex(AIndex);
  ABitmap->SetSize(FWidth, FHeight);
  TCanvas* C = ABitmap->GetCanvas();
  // Clears what the bitmap held with the canvas's brush, since Draw leaves the places of
  // transparent pixels as they are.
  C->FillRect(Rect(0, 0, FWidth, FHeight));
  Draw(C, 0, 0, AIndex, dsNormal, itImage, true);
}

// [SECTION] Drawing -------------------------------------------------------------------------------

void TCustomImageList::Draw(TCanvas* ACanvas, Integer AX, Integer AY, Integer AIndex,
                            bool AEnabled) {
  Draw(ACanvas, AX, AY, AIndex, FDrawingStyle, FImageType, AEnabled);
}

void TCustomImageList::Draw(TCanvas* ACanvas, Integer AX, Integer AY, Integer AIndex,
                            TDrawingStyle ADrawingStyle, TImageType AImageType, bool AEnabled) {
  // Drawing with an index out of range does nothing, so a client can use -1 for no image.
  if (!ACanvas || AIndex < 0 || AIndex >= GetCount()) return;
  if (!FScratch) {
    FScratch = TBitmap::Create();
    FScratch->SetPixelFormat(pf32bit);
  }
  FScratch->SetSize(FWidth, FHeight);
  // Rows are written as one run from row 0, which relies on them lying one after another from the
  // top without gaps.
  auto* Out = static_cast<uint32_t*>(FScratch->GetScanLine(0));
  const TImage& Img = FImages[size_t(AIndex)];
  const uint32_t Bk = FBkColor == clNone ? 0 : ColorToPixelValue(ColorToRGB(FBkColor));
  const TColor BlendBase = FBlendColor == clNone ? clHighlight : FBlendColor;
  const uint32_t Blend = ColorToPixelValue(ColorToRGB(BlendBase));
  for (size_t I = 0; I < Img.size(); ++I) {
    uint32_t P = Img[I];
    // Unmasked lists show the colours that Slice kept under transparent pixels.
    if (!FMasked) P |= 0xFF000000u;
    if (AImageType == itMask) {
      // The mask as a picture: black where the image shows, white where it is transparent.
      P = (P >> 24) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
    } else {
      if (ADrawingStyle == dsNormal && FBkColor != clNone && (P >> 24) != 0xFF) {
        // A background colour fills what the mask leaves out.
        const uint32_t A = P >> 24;
        // The weight is what alpha leaves over, scaled to 256: alpha 0 gives 256 and pure
        // background, alpha 127 gives 128 * 256 / 255 = 128, an even mix.
        P = 0xFF000000u | MixRGB(P, Bk, (255 - A) * 256 / 255);
      }
      // A quarter of the blend colour for focus, half for selection below; alpha is unchanged, so
      // the image keeps its outline.
      if (ADrawingStyle == dsFocus) P = MixRGB(P, Blend, 64);
      if (ADrawingStyle == dsSelected) P = MixRGB(P, Blend, 128);
      if (!AEnabled) {
        // Disabled: grey by luminance, lightened and faded to half its opacity.
        const uint32_t R = (P >> 16) & 0xFF, G = (P >> 8) & 0xFF, B = P & 0xFF;
        uint32_t L = (R * 77 + G * 150 + B * 29) >> 8;
        // Two parts of 0xC0 to one of L squeeze the range: black becomes 128 and white 213.
        L = (L + 2 * 0xC0) / 3;
        P = (((P >> 24) / 2) << 24) | (L << 16) | (L << 8) | L;
      }
    }
    // Done last, as the mixing above works on straight colours; the format set below tells the
    // canvas that alpha is already multiplied in.
    Out[I] = Premultiply(P);
  }
  FScratch->SetAlphaFormat(afPremultiplied);
  ACanvas->Draw(AX, AY, FScratch);
}

void TCustomImageList::DrawOverlay(TCanvas* ACanvas, Integer AX, Integer AY, Integer AImageIndex,
                                   Integer AOverlay, bool AEnabled) {
  Draw(ACanvas, AX, AY, AImageIndex, AEnabled);
  if (AOverlay >= 0 && AOverlay <= 3 && FOverlays[AOverlay] >= 0)
    Draw(ACanvas, AX, AY, FOverlays[AOverlay], AEnabled);
}

// [SECTION] Streams -------------------------------------------------------------------------------

void TCustomImageList::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  bool DoWrite;
  // With an ancestor, as for an inherited form, the images are written only when they or their
  // size differ from it, even if this list is empty; otherwise the list just has to hold an image.
  if (auto* Ancestor = dynamic_cast<TCustomImageList*>(AFiler->GetAncestor()))
    DoWrite =
        Ancestor->FImages != FImages || Ancestor->FWidth != FWidth || Ancestor->FHeight != FHeight;
  else
    DoWrite = GetCount() > 0;
  AFiler->DefineBinaryProperty("Bitmap", TStreamProc::Bind<&TCustomImageList::ReadData>(this),
                               TStreamProc::Bind<&TCustomImageList::WriteData>(this), DoWrite);
}

void TCustomImageList::WriteData(TStream* AStream) {
  const Integer Count = GetCount();
  if (Count > 0xFFFF || FWidth > 0xFFFF || FHeight > 0xFFFF)
    throw EWriteError("Failed to write ImageList data to stream");
  // 5 images need (5 + 3) / 4 = 2 rows. An empty list still gets one row, so both bitmaps have a
  // size.
  const Integer Rows = std::max(1, (Count + ILColumns - 1) / ILColumns);
  // Partial alpha needs 32-bit colour. When pixels are only opaque or fully transparent, 24 bits
  // and the mask hold it all.
  const bool Alpha = std::any_of(FImages.begin(), FImages.end(), [](const TImage& I) {
    return std::any_of(I.begin(), I.end(),
                       [](uint32_t P) { return (P >> 24) != 0 && (P >> 24) != 0xFF; });
  });
  TILHead Head;
  Head.Count = uint16_t(Count);
  Head.MaxCount = uint16_t(Rows * ILColumns);
  Head.Grow = uint16_t(std::clamp(FAllocBy, 1, 0xFFFF));
  Head.Width = uint16_t(FWidth);
  Head.Height = uint16_t(FHeight);
  Head.BkColor = FBkColor == clNone ? CLR_NONE : static_cast<uint32_t>(ColorToRGB(FBkColor));
  Head.Flags = uint16_t(ILC_MASK | (Alpha ? ILC_COLOR32 : ILC_COLOR24));
  for (int I = 0; I < 4; ++I) Head.Overlays[I] = int16_t(FOverlays[I]);
  AStream->WriteBuffer(&Head, sizeof(Head));

  TPixelImage Color, Mask;
  Color.Width = Mask.Width = FWidth * ILColumns;
  Color.Height = Mask.Height = FHeight * Rows;
  Color.Pixels.assign(size_t(Color.Width) * size_t(Color.Height), 0);
  Mask.Pixels.assign(Color.Pixels.size(), 0xFFFFFFFFu);  // unused cells are transparent
  for (Integer I = 0; I < Count; ++I) {
    const Integer CX = (I % ILColumns) * FWidth, CY = (I / ILColumns) * FHeight;
    for (Integer Y = 0; Y < FHeight; ++Y)
      for (Integer X = 0; X < FWidth; ++X) {
        const uint32_t P = FImages[size_t(I)][size_t(Y) * size_t(FWidth) + size_t(X)];
        const size_t At = size_t(CY + Y) * size_t(Color.Width) + size_t(CX + X);
        Color.Pixels[At] = Alpha ? P : (P | 0xFF000000u);
        Mask.Pixels[At] = (P >> 24) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
      }
  }
  BmpWrite(AStream, Color, Alpha ? pf32bit : pf24bit, {});
  BmpWrite(AStream, Mask, pf1bit, {clBlack, clWhite});
}

void TCustomImageList::ReadData(TStream* AStream) {
  TILHead Head;
  if (AStream->Read(&Head, sizeof(Head)) != Int64(sizeof(Head)) || Head.Magic != ILMagic)
    ReadFail();
  if (Head.Width == 0 || Head.Height == 0) ReadFail();
  // The bitmaps are read into locals and checked before the fields change, so a failed read keeps
  // the old list.
  TPixelImage Color, Mask;
  TBmpInfo Info;
  bool HasMask = (Head.Flags & ILC_MASK) != 0;
  try {
    BmpRead(AStream, Color, Info);
    if (HasMask) {
      TBmpInfo MaskInfo;
      BmpRead(AStream, Mask, MaskInfo);
    }
  } catch (const EInvalidGraphic&) {
    ReadFail();
  }
  const Integer W = Head.Width, H = Head.Height;
  // The column count comes from the bitmap, not from ILColumns, so lists laid out with another
  // number of columns are read as well.
  const Integer Columns = Color.Width / W;
  if (Columns < 1 || (HasMask && (Mask.Width != Color.Width || Mask.Height < Color.Height)))
    ReadFail();
  // With 5 images in 4 columns at height 16, 2 * 16 = 32 rows are needed; this bound keeps
  // Color.At inside the bitmap below.
  if (Head.Count > 0 && (Head.Count + Columns - 1) / Columns * H > Color.Height) ReadFail();
  const bool Alpha = Info.HasAlpha;
  std::vector<TImage> Images(Head.Count, TImage(size_t(W) * size_t(H)));
  for (Integer I = 0; I < Head.Count; ++I) {
    const Integer CX = (I % Columns) * W, CY = (I / Columns) * H;
    for (Integer Y = 0; Y < H; ++Y)
      for (Integer X = 0; X < W; ++X) {
        uint32_t P = Color.At(CX + X, CY + Y);
        const bool Transparent = HasMask && (Mask.At(CX + X, CY + Y) & 0xFFFFFF) != 0;
        // Without alpha in the bitmap each pixel starts opaque; a set mask pixel then clears the
        // alpha and keeps the colour.
        if (!Alpha) P |= 0xFF000000u;
        if (Transparent) P &= 0x00FFFFFFu;
        Images[size_t(I)][size_t(Y) * size_t(W) + size_t(X)] = P;
      }
  }
  FWidth = W;
  FHeight = H;
  FImages = std::move(Images);
  FAllocBy = std::max<Integer>(1, Head.Grow);
  FBkColor = Head.BkColor == CLR_NONE ? clNone : static_cast<TColor>(Head.BkColor & 0xFFFFFF);
  // Overlays that name no image in this list become -1, so a damaged header does not leave an
  // index out of range.
  for (int I = 0; I < 4; ++I)
    FOverlays[I] = Head.Overlays[I] >= 0 && Head.Overlays[I] < Head.Count ? Head.Overlays[I] : -1;
  Change();
}
