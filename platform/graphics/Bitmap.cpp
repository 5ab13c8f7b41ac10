// TBitmap: pixels in a 32-bit DIB section, its canvas over a memory context, the BMP format and
// transparency.

#include "graphics/Bitmap.h"

#include "classes/Resources.h"
#include "graphics/Canvas.h"
#include "graphics/Graphics_p.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

// Keeps a picture as one block of 32-bit pixels and treats pixel format, palette and transparency
// as settings beside it. NewImage builds the block and DeleteImage destroys it; loading and
// bitmap-to-bitmap copying meet in BitmapTakeImage, which puts decoded pixels, format and palette
// in place together. The block is tied to the memory context that the canvas draws through, so
// whoever replaces it or gives it away first selects the context's own bitmap back. Once new
// pixels are in place Changed runs and drops the cached mask, which GetMaskHandle rebuilds on
// request.
DEFINE_ENUM_TYPEINFO(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit,
                     pf32bit, pfCustom)
DEFINE_ENUM_TYPEINFO(TTransparentMode, tmAuto, tmFixed)
DEFINE_ENUM_TYPEINFO(TAlphaFormat, afIgnored, afDefined, afPremultiplied)
DEFINE_ENUM_TYPEINFO(TBitmapHandleType, bmDIB, bmDDB)

// The canvas of a bitmap: its context is the bitmap's memory context.
class TBitmapCanvas : public TCanvas {
  DECLARE_CLASS(TBitmapCanvas, TCanvas)
 public:
  explicit TBitmapCanvas(TBitmap* ABitmap) : FBitmap(ABitmap) {}

 protected:
  // TCanvas overrides
  void CreateHandle() override { SetHandle(FBitmap->CanvasDC()); }

 private:
  // Not owned. The bitmap frees its canvas in Destroy, so this pointer stays valid as long as the
  // canvas lives.
  TBitmap* FBitmap;
};

DEFINE_CLASS(TBitmapCanvas, "Graphics") {}

namespace {

bool IsPaletteFormat(TPixelFormat F) { return F == pf1bit || F == pf4bit || F == pf8bit; }

// The largest palette a format can index, and 0 for formats without one. SetPixelFormat compares
// with it and SetPaletteColors cuts to it.
size_t PaletteSize(TPixelFormat F) {
  return F == pf1bit ? 2 : F == pf4bit ? 16 : F == pf8bit ? 256 : 0;
}

// Either returns a section with its pixel address in ABits or throws, so callers need no null
// check. The caller owns the handle.
HBITMAP NewSection(Integer AWidth, Integer AHeight, uint32_t*& ABits) {
  BITMAPINFO Info;
  Info.bmiHeader.biWidth = AWidth;
  Info.bmiHeader.biHeight = -AHeight;  // top row first
  Info.bmiHeader.biBitCount = 32;
  Info.bmiHeader.biCompression = BI_RGB;
  void* Bits = nullptr;
  HBITMAP H = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  if (!H || !Bits) throw EOutOfResources("Out of system resources");
  ABits = static_cast<uint32_t*>(Bits);
  return H;
}

}  // namespace

REGISTER_CLASS(TBitmap, "Graphics") {}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(Integer AWidth, Integer AHeight) { SetSize(AWidth, AHeight); }

// The context goes first, because it holds the bitmap selected and the canvas refers to it. After
// that DeleteImage finds no context and can delete the section directly.
void TBitmap::Destroy() {
  ReleaseCanvasDC();
  FreeAndNil(FCanvas);
  DeleteImage();
  DropMask();
  inherited::Destroy();
}

// [SECTION] The image and its context -------------------------------------------------------------

void TBitmap::NewImage(Integer AWidth, Integer AHeight, uint32_t AFill) {
  uint32_t* Bits = nullptr;
  // The new section is made before the old one is touched, so a failed allocation throws with the
  // old picture intact. If either side is zero no section is made and the bitmap ends up empty
  // with both sizes 0.
  HBITMAP Handle = AWidth > 0 && AHeight > 0 ? NewSection(AWidth, AHeight, Bits) : nullptr;
  if (Bits) {
    std::fill(Bits, Bits + size_t(AWidth) * size_t(AHeight), AFill);
    // The overlap of old and new is copied row by row because the row lengths differ: going from
    // 10x10 to 6x20 copies 10 rows of 6 pixels. Callers that want none of the old picture call
    // DeleteImage first, which makes the overlap zero.
    const Integer W = std::min(AWidth, FWidth), H = std::min(AHeight, FHeight);
    for (Integer Y = 0; Y < H; ++Y)
      std::memcpy(Bits + size_t(Y) * size_t(AWidth), FBits + size_t(Y) * size_t(FWidth),
                  size_t(W) * 4);
  }
  DeleteImage();
  FHandle = Handle;
  FBits = Bits;
  FWidth = Handle ? AWidth : 0;
  FHeight = Handle ? AHeight : 0;
  // A context that already exists must get the new section, or the canvas would go on drawing on
  // the context's own bitmap. DeleteImage has cleared FOldBitmap by now, so what SelectObject
  // returns is that own bitmap, kept for the later swap back.
  if (FDC && FHandle) {
    HGDIOBJ Old = SelectObject(FDC, FHandle);
    if (!FOldBitmap) FOldBitmap = Old;
  }
}

// Leaves format, palette and transparency settings alone and sends no notification; callers run
// Changed once the new state is complete.
void TBitmap::DeleteImage() {
  DropMask();
  if (!FHandle) return;
  // A bitmap selected into a context cannot be deleted: put the context's own bitmap back first.
  if (FDC && FOldBitmap) {
    SelectObject(FDC, FOldBitmap);
    FOldBitmap = nullptr;
  }
  DeleteObject(FHandle);
  FHandle = nullptr;
  FBits = nullptr;
  FWidth = FHeight = 0;
}

void TBitmap::DropMask() {
  if (FMask) DeleteObject(FMask);
  FMask = nullptr;
}

// Makes the context on first use. For an empty bitmap nothing is selected and FOldBitmap stays
// null; NewImage then does the selecting when pixels arrive.
HDC TBitmap::CanvasDC() {
  if (!FDC) {
    FDC = CreateCompatibleDC(nullptr);
    FOldBitmap = nullptr;
    if (FDC && FHandle) FOldBitmap = SelectObject(FDC, FHandle);
  }
  return FDC;
}

void TBitmap::ReleaseCanvasDC() {
  // The canvas drops its handle before the context is deleted, so it does not keep a dead one. The
  // section is then deselected and survives DeleteDC.
  if (FCanvas) FCanvas->SetHandle(nullptr);
  if (!FDC) return;
  if (FOldBitmap) SelectObject(FDC, FOldBitmap);
  FOldBitmap = nullptr;
  DeleteDC(FDC);
  FDC = nullptr;
}

void TBitmap::Dormant() { ReleaseCanvasDC(); }

TCanvas* TBitmap::GetCanvas() {
  if (!FCanvas) {
    FCanvas = TBitmapCanvas::Create(this);
    // Drawing on the canvas reaches Changed through this binding, which is how the cached mask is
    // dropped after a drawing operation.
    FCanvas->SetOnChange(TNotifyEvent::Bind<&TBitmap::CanvasChanged>(this));
  }
  return FCanvas;
}

HBITMAP TBitmap::GetHandle() { return FHandle; }

void TBitmap::SetHandle(HBITMAP AValue) {
  // Without this test, passing the bitmap its own handle would delete the section while it is
  // being taken over.
  if (AValue == FHandle) return;
  if (!AValue) {
    DeleteImage();
    Changed(this);
    return;
  }
  BITMAP BM;
  // Both checks that throw come before the old picture is replaced. On a throw the handle is not
  // deleted and stays with the caller.
  if (GetObject(AValue, sizeof(BM), &BM) == 0 || BM.bmWidth <= 0 || BM.bmHeight <= 0)
    throw EInvalidGraphic("Bitmap image is not valid");
  TPixelImage Image;
  Image.Width = BM.bmWidth;
  Image.Height = BM.bmHeight;
  Image.Pixels.resize(size_t(Image.Width) * size_t(Image.Height));
  BITMAPINFO Info;
  Info.bmiHeader.biWidth = Image.Width;
  // Negative height asks for the top row first, the order FBits uses, so the rows can be copied
  // over unchanged.
  Info.bmiHeader.biHeight = -Image.Height;
  Info.bmiHeader.biBitCount = 32;
  HDC DC = CreateCompatibleDC(nullptr);
  const int Rows =
      GetDIBits(DC, AValue, 0, UINT(Image.Height), Image.Pixels.data(), &Info, DIB_RGB_COLORS);
  DeleteDC(DC);
  if (Rows != Image.Height) throw EInvalidGraphic("Bitmap image is not valid");
  TBmpInfo BmpInfo;
  // A 1-bit source keeps its format with a black and white palette; other depths become pfDevice,
  // which has no palette.
  BmpInfo.PixelFormat = BM.bmBitsPixel == 1 ? pf1bit : pfDevice;
  if (BM.bmBitsPixel == 1) BmpInfo.Palette = {clBlack, clWhite};
  BitmapTakeImage(this, Image, BmpInfo);
  // The pixels have been copied into the bitmap's own section, so the handle received is no longer
  // needed.
  DeleteObject(AValue);
}

HBITMAP TBitmap::ReleaseHandle() {
  if (!FHandle) return nullptr;
  // Same steps as DeleteImage but without DeleteObject. The section has to leave the context
  // first, or the caller could not delete it.
  if (FDC && FOldBitmap) {
    SelectObject(FDC, FOldBitmap);
    FOldBitmap = nullptr;
  }
  HBITMAP H = FHandle;
  FHandle = nullptr;
  FBits = nullptr;
  FWidth = FHeight = 0;
  DropMask();
  Changed(this);
  return H;
}

HBITMAP TBitmap::GetMaskHandle() {
  if (GetEmpty()) return nullptr;
  const TColor Key = GetTransparentColor();
  // The colour is compared as well, because in tmAuto it follows the bottom-left pixel, which can
  // be written through GetScanLine without a Changed call.
  if (FMask && FMaskColor == Key) return FMask;
  DropMask();
  // Monochrome bitmap rows are padded to 16 bits; a set bit is white (transparent).
  const size_t Stride = ((size_t(FWidth) + 15) / 16) * 2;
  std::vector<Byte> Bits(Stride * size_t(FHeight), 0);
  // The alpha byte is left out on both sides of the comparison, so pixels of the key colour match
  // whatever their alpha.
  const uint32_t KeyPixel = ColorToPixelValue(Key) & 0xFFFFFF;
  for (Integer Y = 0; Y < FHeight; ++Y)
    for (Integer X = 0; X < FWidth; ++X)
      if ((FBits[size_t(Y) * size_t(FWidth) + size_t(X)] & 0xFFFFFF) == KeyPixel)
        Bits[size_t(Y) * Stride + size_t(X >> 3)] |= Byte(0x80 >> (X & 7));
  FMask = CreateBitmap(FWidth, FHeight, 1, 1, Bits.data());
  FMaskColor = Key;
  return FMask;
}

// [SECTION] Size, formats and transparency -------------------------------------------------------

void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
  if (AWidth < 0 || AHeight < 0) throw EInvalidGraphic("Invalid image size");
  if (AWidth == FWidth && AHeight == FHeight) return;
  // The product is taken in 64 bits so that it cannot wrap before the test. The limit of 2^28
  // pixels equals 1 GiB of pixel data.
  if (Int64(AWidth) * AHeight > (Int64(1) << 28)) throw EInvalidGraphic("Invalid image size");
  const TColor Fill = FCanvas ? ColorToRGB(FCanvas->GetBrush()->GetColor()) : clWhite;
  NewImage(AWidth, AHeight, ColorToPixelValue(Fill));
  // The fill colour need not be in the palette, so the enlarged picture is mapped again.
  if (IsPaletteFormat(FPixelFormat)) MapToPalette();
  Changed(this);
}

void TBitmap::MapToPalette() {
  if (!FBits || FPalette.empty()) return;
  // The palette search is linear, so its result is remembered per distinct colour; large areas of
  // one colour then cost a single search.
  std::unordered_map<uint32_t, uint32_t> Cache;
  for (size_t I = 0, N = size_t(FWidth) * size_t(FHeight); I < N; ++I) {
    const uint32_t Key = FBits[I] & 0xFFFFFF;
    auto It = Cache.find(Key);
    if (It == Cache.end())
      It = Cache.emplace(Key, ColorToPixelValue(FPalette[NearestPaletteIndex(FPalette, FBits[I])]))
               .first;
    FBits[I] = It->second;
  }
}

void TBitmap::SetPixelFormat(TPixelFormat AValue) {
  if (AValue == FPixelFormat) return;
  FPixelFormat = AValue;
  if (IsPaletteFormat(AValue)) {
    // A palette of exactly the right size survives the change. An 8-bit bitmap given 16 colours
    // keeps them when it becomes pf4bit, while one with 256 colours gets the default 16.
    if (FPalette.size() != PaletteSize(AValue)) FPalette = DefaultPalette(AValue);
    MapToPalette();
  } else {
    FPalette.clear();
  }
  Changed(this);
}

// pf1bit alone is not enough: a two-colour palette of, say, red and white does not count as
// monochrome.
bool TBitmap::GetMonochrome() const {
  return FPixelFormat == pf1bit && FPalette.size() == 2 && (FPalette[0] & 0xFFFFFF) == clBlack &&
         (FPalette[1] & 0xFFFFFF) == clWhite;
}

void TBitmap::SetMonochrome(bool AValue) {
  if (AValue == GetMonochrome()) return;
  if (AValue) {
    // As a colour-to-monochrome copy does: white stays white, every other colour turns black.
    for (size_t I = 0, N = size_t(FWidth) * size_t(FHeight); I < N; ++I)
      FBits[I] = (FBits[I] & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFFFFu : 0xFF000000u;
    FPixelFormat = pf1bit;
    FPalette = {clBlack, clWhite};
  } else {
    // The pixels stay black and white; only the restriction on later colours is lifted.
    FPixelFormat = pfDevice;
    FPalette.clear();
  }
  Changed(this);
}

void TBitmap::SetPaletteColors(const std::vector<TColor>& AColors) {
  if (!IsPaletteFormat(FPixelFormat) || AColors.empty()) return;
  FPalette = AColors;
  // Extra colours are cut off, while a shorter palette is kept as it is, so the palette may hold
  // fewer entries than the format allows.
  if (FPalette.size() > PaletteSize(FPixelFormat)) FPalette.resize(PaletteSize(FPixelFormat));
  MapToPalette();
  Changed(this);
}

TColor TBitmap::GetTransparentColor() const {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault)
    return ColorToRGB(FTransparentColor) & 0xFFFFFF;
  if (GetEmpty() || GetMonochrome()) return clWhite;
  // Rows run from the top, so the bottom-left pixel is the first of the last row: index 8 in a
  // bitmap 4 wide and 3 high.
  return PixelValueToColor(FBits[size_t(FHeight - 1) * size_t(FWidth)]);
}

void TBitmap::SetTransparentColor(TColor AValue) {
  if (AValue == FTransparentColor) return;
  // Mode and colour change together, so clDefault and tmAuto go hand in hand. The early return
  // above relies on that when it compares the colour alone.
  FTransparentMode = AValue == clDefault ? tmAuto : tmFixed;
  FTransparentColor = AValue;
  Changed(this);
}

// Switching to tmFixed freezes the colour that tmAuto yields at this moment, so later changes to
// the corner pixel no longer affect it.
void TBitmap::SetTransparentMode(TTransparentMode AValue) {
  if (AValue == FTransparentMode) return;
  if (AValue == tmAuto)
    SetTransparentColor(clDefault);
  else
    SetTransparentColor(GetTransparentColor());
}

void TBitmap::SetTransparent(bool AValue) {
  if (AValue == GetTransparent()) return;
  inherited::SetTransparent(AValue);
}

void TBitmap::SetAlphaFormat(TAlphaFormat AValue) {
  if (AValue == FAlphaFormat) return;
  FAlphaFormat = AValue;
  Changed(this);
}

void* TBitmap::GetScanLine(Integer ARow) {
  if (ARow < 0 || ARow >= FHeight || !FBits)
    throw EInvalidGraphicOperation("Scan line index out of range");
  // Rows follow one another without padding, so the address of row 0 reaches the whole picture.
  // BitmapImage relies on this.
  return FBits + size_t(ARow) * size_t(FWidth);
}

TColor TBitmap::GetPixel(Integer AX, Integer AY) const {
  if (AX < 0 || AY < 0 || AX >= FWidth || AY >= FHeight) return clNone;
  return PixelValueToColor(FBits[size_t(AY) * size_t(FWidth) + size_t(AX)]);
}

void TBitmap::SetPixel(Integer AX, Integer AY, TColor AColor) {
  if (AX < 0 || AY < 0 || AX >= FWidth || AY >= FHeight) return;
  FBits[size_t(AY) * size_t(FWidth) + size_t(AX)] = ColorToPixelValue(ColorToRGB(AColor));
  Changed(this);
}

void TBitmap::Mask(TColor ATransparentColor) {
  if (GetEmpty()) return;
  const uint32_t Key = ColorToPixelValue(ColorToRGB(ATransparentColor)) & 0xFFFFFF;
  for (size_t I = 0, N = size_t(FWidth) * size_t(FHeight); I < N; ++I)
    FBits[I] = (FBits[I] & 0xFFFFFF) == Key ? 0xFFFFFFFFu : 0xFF000000u;
  FPixelFormat = pf1bit;
  FPalette = {clBlack, clWhite};
  Changed(this);
}

void TBitmap::Changed(TObject* Sender) {
  // The mask goes before anyone is notified, so a listener asking for it gets one built from the
  // new pixels.
  DropMask();
  inherited::Changed(Sender);
}

// [SECTION] Drawing -------------------------------------------------------------------------------

void TBitmap::Draw(TCanvas* ACanvas, const TRect& ARect) {
  if (GetEmpty()) return;
  HDC Dst = ACanvas->GetHandle();
  HDC Src = CanvasDC();
  const int DW = ARect.Width(), DH = ARect.Height();
  // Transparency by colour takes precedence: when it is on, the alpha format is not looked at.
  if (GetTransparent()) {
    TransparentBlt(Dst, ARect.left, ARect.top, DW, DH, Src, 0, 0, FWidth, FHeight,
                   static_cast<UINT>(GetTransparentColor()));
    return;
  }
  if (FAlphaFormat != afIgnored) {
    BLENDFUNCTION Blend;
    Blend.AlphaFormat = AC_SRC_ALPHA;
    if (FAlphaFormat == afPremultiplied) {
      AlphaBlend(Dst, ARect.left, ARect.top, DW, DH, Src, 0, 0, FWidth, FHeight, Blend);
      return;
    }
    // Straight alpha: blend from a premultiplied copy.
    uint32_t* Bits = nullptr;
    HBITMAP Copy = NewSection(FWidth, FHeight, Bits);
    for (size_t I = 0, N = size_t(FWidth) * size_t(FHeight); I < N; ++I) {
      const uint32_t P = FBits[I], A = P >> 24;
      // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255
      // leaves a channel unchanged and alpha 0 makes it 0.
      auto Mul = [A](uint32_t C) { return (C * A + 127) / 255; };
      Bits[I] =
          (A << 24) | (Mul((P >> 16) & 0xFF) << 16) | (Mul((P >> 8) & 0xFF) << 8) | Mul(P & 0xFF);
    }
    HDC CopyDC = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(CopyDC, Copy);
    AlphaBlend(Dst, ARect.left, ARect.top, DW, DH, CopyDC, 0, 0, FWidth, FHeight, Blend);
    // The copy must be out of its context before it can be deleted.
    SelectObject(CopyDC, Old);
    DeleteDC(CopyDC);
    DeleteObject(Copy);
    return;
  }
  StretchBlt(Dst, ARect.left, ARect.top, DW, DH, Src, 0, 0, FWidth, FHeight,
             static_cast<DWORD>(ACanvas->GetCopyMode()));
}

// [SECTION] Copies, files and streams ------------------------------------------------------------

void TBitmap::Assign(TPersistent* ASource) {
  if (!ASource) {
    DeleteImage();
    Changed(this);
    return;
  }
  if (auto* Source = dynamic_cast<TBitmap*>(ASource)) {
    if (Source == this) return;
    TPixelImage Image = BitmapImage(Source);
    TBmpInfo Info;
    Info.PixelFormat = Source->FPixelFormat;
    Info.Palette = Source->FPalette;
    // The settings are copied before BitmapTakeImage, whose Changed call then reports a bitmap
    // that is already complete.
    FTransparentColor = Source->FTransparentColor;
    FTransparentMode = Source->FTransparentMode;
    FAlphaFormat = Source->FAlphaFormat;
    inherited::SetTransparent(Source->GetTransparent());
    BitmapTakeImage(this, Image, Info);
    return;
  }
  if (auto* Source = dynamic_cast<TGraphic*>(ASource)) {
    // Dropping the old picture first keeps its pixels from being carried over by NewImage, so the
    // source is drawn over plain white.
    DeleteImage();
    NewImage(Source->GetWidth(), Source->GetHeight(), 0xFFFFFFFFu);
    FPixelFormat = pfDevice;
    FPalette.clear();
    if (!GetEmpty()) GetCanvas()->Draw(0, 0, Source);
    Changed(this);
    return;
  }
  inherited::Assign(ASource);
}

// Returns a copy that shares nothing with the bitmap. An empty bitmap gives zero sizes and no
// pixels.
TPixelImage BitmapImage(TBitmap* ABitmap) {
  TPixelImage Image;
  Image.Width = ABitmap->GetWidth();
  Image.Height = ABitmap->GetHeight();
  if (!ABitmap->GetEmpty()) {
    const auto* Bits = static_cast<const uint32_t*>(ABitmap->GetScanLine(0));
    Image.Pixels.assign(Bits, Bits + size_t(Image.Width) * size_t(Image.Height));
  }
  return Image;
}

// AImage.Pixels must hold Width * Height values, since the length of the copy comes from the
// vector. The palette is dropped for formats without one, and pixels are not mapped here, so they
// should already match it.
void BitmapTakeImage(TBitmap* ABitmap, const TPixelImage& AImage, const TBmpInfo& AInfo) {
  ABitmap->DeleteImage();
  ABitmap->NewImage(AImage.Width, AImage.Height, 0xFFFFFFFFu);
  if (ABitmap->FBits && !AImage.Pixels.empty())
    std::memcpy(ABitmap->FBits, AImage.Pixels.data(), AImage.Pixels.size() * 4);
  ABitmap->FPixelFormat = AInfo.PixelFormat;
  ABitmap->FPalette = IsPaletteFormat(AInfo.PixelFormat) ? AInfo.Palette : std::vector<TColor>();
  ABitmap->Changed(ABitmap);
}

void TBitmap::LoadFromStream(TStream* AStream) {
  TPixelImage Image;
  TBmpInfo Info;
  // Decoding goes into locals first, so an exception here leaves the bitmap as it was.
  BmpRead(AStream, Image, Info);
  FAlphaFormat = afIgnored;
  BitmapTakeImage(this, Image, Info);
}

void TBitmap::SaveToStream(TStream* AStream) {
  // Writing nothing for an empty bitmap gives WriteData a length of 0, which ReadData turns back
  // into an empty bitmap.
  if (GetEmpty()) return;
  BmpWrite(AStream, BitmapImage(this), FPixelFormat, FPalette);
}

void TBitmap::ReadData(TStream* AStream) {
  Integer Size = 0;
  AStream->ReadBufferData(Size);
  if (Size == 0) {
    DeleteImage();
    Changed(this);
    return;
  }
  // The length is checked against what the stream still holds before any of it is copied.
  if (Size < 0 || Size > AStream->GetSize() - AStream->GetPosition())
    throw EInvalidGraphic("Bitmap image is not valid");
  TMemoryStream* Data = TMemoryStream::Create();
  try {
    // Decoding from a separate copy leaves AStream exactly Size bytes further on, even if the
    // picture ends before the stated length.
    Data->CopyFrom(AStream, Size);
    Data->SetPosition(0);
    LoadFromStream(Data);
  } catch (...) {
    Data->Free();
    throw;
  }
  Data->Free();
}

void TBitmap::WriteData(TStream* AStream) {
  // The length comes before the data, so the file is first written to memory to learn its size.
  TMemoryStream* Data = TMemoryStream::Create();
  try {
    SaveToStream(Data);
    const Integer Size = static_cast<Integer>(Data->GetSize());
    AStream->WriteBufferData(Size);
    if (Size > 0) AStream->WriteBuffer(Data->GetMemory(), Size);
  } catch (...) {
    Data->Free();
    throw;
  }
  Data->Free();
}

void TBitmap::LoadFromResourceName(const String& AResName) {
  const TResourceData* Res = FindResource(RT_BITMAP_NAME, AResName);
  if (!Res) throw EResNotFound("Resource " + AResName + " not found");
  TPixelImage Image;
  TBmpInfo Info;
  // A resource may hold a complete BMP file or just its header and pixels; the two letters of the
  // file header tell them apart.
  if (Res->Size >= 2 && Res->Data[0] == 'B' && Res->Data[1] == 'M') {
    TResourceStream* S = TResourceStream::Create(AResName, RT_BITMAP_NAME);
    try {
      BmpRead(S, Image, Info);
    } catch (...) {
      S->Free();
      throw;
    }
    S->Free();
  } else {
    // A resource compiler's bitmap: the file without its file header.
    DibRead(Res->Data, Res->Size, Image, Info);
  }
  FAlphaFormat = afIgnored;
  BitmapTakeImage(this, Image, Info);
}

// The module handle is ignored; the lookup goes by name alone.
void TBitmap::LoadFromResourceName(HINSTANCE, const String& AResName) {
  LoadFromResourceName(AResName);
}
