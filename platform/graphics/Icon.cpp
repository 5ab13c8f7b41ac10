// TIcon: ICO files with BMP or PNG images, icon handles, transparent drawing.

#include "graphics/Icon.h"

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Graphics_p.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Reads, picks, converts and writes icon images. A stream goes through ReadIconFile,
// ParseDirectory and DecodeEntry into 32-bit pixels held in FImage, while the raw file stays in
// FData for saving. Bitmaps and system handles enter through Assign and SetHandle, which replace
// FImage and clear FData, so that SaveToStream builds a new file with EncodeIcon. FHandle is made
// from FImage when GetHandle first needs it, and replacing the image drops it. In these pixels the
// top byte is alpha, and zero there means transparent.
[[noreturn]] void InvalidIcon() { throw EInvalidGraphic("Icon image is not valid"); }

uint16_t U16(const Byte* P) { return uint16_t(P[0] | (P[1] << 8)); }
uint32_t U32(const Byte* P) {
  return uint32_t(P[0]) | (uint32_t(P[1]) << 8) | (uint32_t(P[2]) << 16) | (uint32_t(P[3]) << 24);
}
void Put16(TBytes& B, uint32_t V) {
  B.push_back(Byte(V));
  B.push_back(Byte(V >> 8));
}
void Put32(TBytes& B, uint32_t V) {
  Put16(B, V & 0xFFFF);
  Put16(B, V >> 16);
}

struct TIconEntry {
  Integer Width = 0;
  Integer Height = 0;
  Integer BitCount = 0;
  uint32_t Size = 0;
  uint32_t Offset = 0;
};

// Checks the header and each entry before a pixel is touched, so DecodeEntry can index the file by
// Offset and Size without testing them again. The type word may be 1 (icon) or 2 (cursor).
std::vector<TIconEntry> ParseDirectory(const TBytes& AData) {
  if (AData.size() < 6 || U16(&AData[0]) != 0 || (U16(&AData[2]) != 1 && U16(&AData[2]) != 2))
    InvalidIcon();
  const size_t Count = U16(&AData[4]);
  if (Count == 0 || AData.size() < 6 + 16 * Count) InvalidIcon();
  std::vector<TIconEntry> Entries;
  for (size_t I = 0; I < Count; ++I) {
    const Byte* E = &AData[6 + 16 * I];
    TIconEntry Entry;
    // The size fields are single bytes, so 256 is stored as 0.
    Entry.Width = E[0] ? E[0] : 256;
    Entry.Height = E[1] ? E[1] : 256;
    Entry.BitCount = U16(E + 6);
    Entry.Size = U32(E + 8);
    Entry.Offset = U32(E + 12);
    // Size is compared with the room left after Offset instead of adding the two, as the 32-bit
    // sum could wrap. In a file of 100 bytes, Offset 90 with Size 20 fails because 20 is more than
    // 10.
    if (Entry.Size == 0 || Entry.Offset > AData.size() || Entry.Size > AData.size() - Entry.Offset)
      InvalidIcon();
    Entries.push_back(Entry);
  }
  return Entries;
}

// One image of an icon file as straight-alpha pixels.
TPixelImage DecodeEntry(const TBytes& AData, const TIconEntry& AEntry) {
  const Byte* P = &AData[AEntry.Offset];
  TPixelImage Image;
  if (AEntry.Size >= 8 && std::memcmp(P, "\x89PNG\r\n\x1A\n", 8) == 0) {
    TBytes Png(P, P + AEntry.Size);
    if (!QtDecodeImage(Png, "png", Image)) InvalidIcon();
    return Image;
  }
  if (AEntry.Size < 40) InvalidIcon();
  const uint32_t HeaderSize = U32(P);
  if (HeaderSize < 40 || HeaderSize > AEntry.Size) InvalidIcon();
  const int32_t W = static_cast<int32_t>(U32(P + 4));
  const int32_t H2 = static_cast<int32_t>(U32(P + 8));
  const uint16_t Bits = U16(P + 14);
  const uint32_t ClrUsed = U32(P + 32);
  if (W <= 0 || H2 <= 1) InvalidIcon();
  // The header's height counts colour rows and mask rows together, so a 32 x 32 icon says 64.
  // DibRead gets the halved value to read the colour rows alone.
  const Integer H = H2 / 2;
  TBmpInfo Info;
  try {
    DibRead(P, AEntry.Size, Image, Info, H);
  } catch (const EInvalidGraphic&) {
    InvalidIcon();
  }
  // The AND mask follows the colour rows: a set bit is a transparent pixel.
  const size_t Palette = Bits <= 8 ? size_t(ClrUsed ? ClrUsed : (1u << Bits)) * 4 : 0;
  const size_t XorStride = ((size_t(W) * Bits + 31) / 32) * 4;
  const size_t MaskStride = ((size_t(W) + 31) / 32) * 4;
  // For 32 x 32 pixels at 8 bits with ClrUsed 0, 40 header bytes, 256 * 4 = 1024 of palette and 32
  // rows of 32 bytes put the mask at 2088. Its own rows are padded to 4 bytes, so it needs 128
  // more.
  const size_t MaskAt = HeaderSize + Palette + XorStride * size_t(H);
  const bool HasMask = MaskAt + MaskStride * size_t(H) <= AEntry.Size;
  for (Integer Y = 0; Y < H; ++Y) {
    const Byte* MaskRow = HasMask ? P + MaskAt + size_t(H - 1 - Y) * MaskStride : nullptr;
    for (Integer X = 0; X < W; ++X) {
      uint32_t& Px = Image.Pixels[size_t(Y) * size_t(W) + size_t(X)];
      if (Info.HasAlpha) continue;
      // The leftmost pixel is the highest bit: X = 10 looks at byte 1 with 0x80 >> 2 = 0x20.
      const bool Masked = MaskRow && (MaskRow[X >> 3] & (0x80 >> (X & 7))) != 0;
      Px = Masked ? (Px & 0x00FFFFFFu) : (Px | 0xFF000000u);
    }
  }
  return Image;
}

// An icon file of one 32-bit image.
TBytes EncodeIcon(const TPixelImage& AImage) {
  const uint32_t W = uint32_t(AImage.Width), H = uint32_t(AImage.Height);
  const size_t MaskStride = ((size_t(W) + 31) / 32) * 4;
  // For 32 x 32 this is 40 + 4096 + 128 = 4264 bytes: header, 32-bit colour rows and a 1-bit mask
  // with rows padded to 4 bytes.
  const uint32_t ImageBytes = uint32_t(40 + 4 * size_t(W) * H + MaskStride * H);
  TBytes Out;
  Put16(Out, 0);
  Put16(Out, 1);
  Put16(Out, 1);
  Out.push_back(Byte(W >= 256 ? 0 : W));
  Out.push_back(Byte(H >= 256 ? 0 : H));
  Out.push_back(0);
  Out.push_back(0);
  Put16(Out, 1);
  Put16(Out, 32);
  Put32(Out, ImageBytes);
  Put32(Out, 22);
  Put32(Out, 40);
  Put32(Out, W);
  Put32(Out, H * 2);
  Put16(Out, 1);
  Put16(Out, 32);
  Put32(Out, BI_RGB);
  Put32(Out, ImageBytes - 40);
  for (int I = 0; I < 4; ++I) Put32(Out, 0);
  for (uint32_t YY = 0; YY < H; ++YY) {
    const uint32_t* Row = AImage.Pixels.data() + size_t(H - 1 - YY) * W;
    for (uint32_t X = 0; X < W; ++X) Put32(Out, Row[X]);
  }
  for (uint32_t YY = 0; YY < H; ++YY) {
    const uint32_t* Row = AImage.Pixels.data() + size_t(H - 1 - YY) * W;
    TBytes Mask(MaskStride, 0);
    for (uint32_t X = 0; X < W; ++X)
      if ((Row[X] >> 24) == 0) Mask[X >> 3] |= Byte(0x80 >> (X & 7));
    Out.insert(Out.end(), Mask.begin(), Mask.end());
  }
  return Out;
}

// Reads an icon file from the stream's position: the directory says how long it is.
TBytes ReadIconFile(TStream* AStream) {
  TBytes Data(6);
  if (AStream->Read(Data.data(), 6) != 6) InvalidIcon();
  const size_t Count = U16(&Data[4]);
  if (U16(&Data[0]) != 0 || Count == 0) InvalidIcon();
  Data.resize(6 + 16 * Count);
  if (AStream->Read(Data.data() + 6, Int64(16 * Count)) != Int64(16 * Count)) InvalidIcon();
  // The file ends where its furthest image ends, as entries may come in any order. The sums are
  // made in 64 bits so that large offsets cannot wrap.
  uint64_t End = Data.size();
  for (size_t I = 0; I < Count; ++I) {
    const Byte* E = &Data[6 + 16 * I];
    End = std::max<uint64_t>(End, uint64_t(U32(E + 12)) + U32(E + 8));
  }
  const Int64 Left = AStream->GetSize() - AStream->GetPosition();
  // Checked against what the stream still holds before Data grows, so a false size in the
  // directory does not lead to a huge allocation.
  if (Int64(End - Data.size()) > Left) InvalidIcon();
  const size_t Old = Data.size();
  Data.resize(size_t(End));
  if (AStream->Read(Data.data() + Old, Int64(End - Old)) != Int64(End - Old)) InvalidIcon();
  return Data;
}

}  // namespace

REGISTER_CLASS(TIcon, "Graphics") {}

TIcon::TIcon() : FImage(TBitmap::Create()) {
  FImage->SetPixelFormat(pf32bit);
  FImage->SetAlphaFormat(afDefined);
}

void TIcon::Destroy() {
  DropHandle();
  FreeAndNil(FImage);
  inherited::Destroy();
}

void TIcon::DropHandle() {
  if (FHandle) DestroyIcon(FHandle);
  FHandle = nullptr;
}

bool TIcon::GetEmpty() const { return FImage->GetEmpty(); }
Integer TIcon::GetWidth() const { return FImage->GetEmpty() ? 0 : FImage->GetWidth(); }
Integer TIcon::GetHeight() const { return FImage->GetEmpty() ? 0 : FImage->GetHeight(); }

// Only an empty icon takes a size, and it is merely the wish that TakeFile scores against; zero
// and negative values are silently ignored.
void TIcon::SetWidth(Integer AValue) {
  if (!GetEmpty()) throw EInvalidGraphicOperation("Cannot change the size of an icon");
  if (AValue > 0) FRequestedWidth = AValue;
}

void TIcon::SetHeight(Integer AValue) {
  if (!GetEmpty()) throw EInvalidGraphicOperation("Cannot change the size of an icon");
  if (AValue > 0) FRequestedHeight = AValue;
}

void TIcon::TakeFile(TBytes AData) {
  const std::vector<TIconEntry> Entries = ParseDirectory(AData);
  // The image nearest to the requested size; among equals, the one with the most colours.
  const TIconEntry* Best = nullptr;
  int BestScore = INT_MAX;
  for (const TIconEntry& E : Entries) {
    // One pixel of size difference costs 64, more than a 32-bit depth can win back. For a wish of
    // 32 x 32, a 32 x 32 image scores -32 at 32 bits and -8 at 8 bits, while 48 x 48 at 32 bits
    // scores 32 * 64 - 32 = 2016. The lowest score wins and the first keeps a tie.
    const int Score =
        (std::abs(E.Width - FRequestedWidth) + std::abs(E.Height - FRequestedHeight)) * 64 -
        E.BitCount;
    if (Score < BestScore) {
      BestScore = Score;
      Best = &E;
    }
  }
  // Decoding comes before any field changes, so a throw here leaves the old icon whole.
  TPixelImage Image = DecodeEntry(AData, *Best);
  TBmpInfo Info;
  Info.PixelFormat = pf32bit;
  DropHandle();
  BitmapTakeImage(FImage, Image, Info);
  FImage->SetAlphaFormat(afDefined);
  FData = std::move(AData);
  Changed(this);
}

void TIcon::LoadFromStream(TStream* AStream) { TakeFile(ReadIconFile(AStream)); }

void TIcon::SaveToStream(TStream* AStream) {
  if (GetEmpty()) return;
  if (FData.empty()) FData = EncodeIcon(BitmapImage(FImage));
  AStream->WriteBuffer(FData.data(), Int64(FData.size()));
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& ARect) {
  if (!GetEmpty()) FImage->Draw(ACanvas, ARect);
}

void TIcon::Assign(TPersistent* ASource) {
  if (!ASource) {
    DropHandle();
    FImage->SetSize(0, 0);
    FData.clear();
    Changed(this);
    return;
  }
  if (auto* Source = dynamic_cast<TIcon*>(ASource)) {
    if (Source == this) return;
    DropHandle();
    FImage->Assign(Source->FImage);
    FData = Source->FData;
    FRequestedWidth = Source->FRequestedWidth;
    FRequestedHeight = Source->FRequestedHeight;
    Changed(this);
    return;
  }
  if (auto* Source = dynamic_cast<TBitmap*>(ASource)) {
    TPixelImage Image = BitmapImage(Source);
    const uint32_t Key = ColorToPixelValue(Source->GetTransparentColor()) & 0xFFFFFF;
    for (uint32_t& Px : Image.Pixels) {
      // The key is compared without alpha, and matching pixels lose their alpha but keep their
      // colour. Where the bitmap ignores alpha, that byte has no meaning, so the other pixels are
      // made opaque; otherwise they keep their values.
      if (Source->GetTransparent() && (Px & 0xFFFFFF) == Key)
        Px &= 0x00FFFFFFu;
      else if (Source->GetAlphaFormat() == afIgnored)
        Px |= 0xFF000000u;
    }
    TBmpInfo Info;
    Info.PixelFormat = pf32bit;
    DropHandle();
    BitmapTakeImage(FImage, Image, Info);
    FImage->SetAlphaFormat(afDefined);
    FData.clear();
    Changed(this);
    return;
  }
  inherited::Assign(ASource);
}

HICON TIcon::GetHandle() {
  if (FHandle || GetEmpty()) return FHandle;
  const TPixelImage Image = BitmapImage(FImage);
  const Integer W = Image.Width, H = Image.Height;
  BITMAPINFO Info;
  Info.bmiHeader.biWidth = W;
  // A negative height makes the rows run from the top, the order of Image.Pixels, so one memcpy
  // fills the bitmap.
  Info.bmiHeader.biHeight = -H;
  Info.bmiHeader.biBitCount = 32;
  void* Bits = nullptr;
  HBITMAP Color = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  if (!Color || !Bits) throw EOutOfResources("Out of system resources");
  std::memcpy(Bits, Image.Pixels.data(), Image.Pixels.size() * 4);
  // CreateBitmap wants rows padded to 2 bytes, not the 4 of icon files: 20 pixels take 4 bytes, 16
  // take 2.
  const size_t Stride = ((size_t(W) + 15) / 16) * 2;
  std::vector<Byte> MaskBits(Stride * size_t(H), 0);
  for (Integer Y = 0; Y < H; ++Y)
    for (Integer X = 0; X < W; ++X)
      if ((Image.At(X, Y) >> 24) == 0)
        MaskBits[size_t(Y) * Stride + size_t(X >> 3)] |= Byte(0x80 >> (X & 7));
  HBITMAP Mask = CreateBitmap(W, H, 1, 1, MaskBits.data());
  ICONINFO II;
  II.fIcon = TRUE;
  II.hbmColor = Color;
  II.hbmMask = Mask;
  FHandle = CreateIconIndirect(&II);
  // CreateIconIndirect copies both bitmaps, so these are still ours to delete.
  DeleteObject(Color);
  DeleteObject(Mask);
  return FHandle;
}

void TIcon::SetHandle(HICON AValue) {
  if (!AValue) {
    Assign(nullptr);
    return;
  }
  ICONINFO II;
  if (!GetIconInfo(AValue, &II)) throw EInvalidGraphic("Icon image is not valid");
  auto Read = [](HBITMAP ABitmap, TPixelImage& AImage) {
    BITMAP BM;
    if (!ABitmap || !GetObject(ABitmap, sizeof(BM), &BM)) return false;
    AImage.Width = BM.bmWidth;
    AImage.Height = BM.bmHeight;
    AImage.Pixels.assign(size_t(BM.bmWidth) * size_t(BM.bmHeight), 0);
    BITMAPINFO Info;
    Info.bmiHeader.biWidth = BM.bmWidth;
    Info.bmiHeader.biHeight = -BM.bmHeight;
    Info.bmiHeader.biBitCount = 32;
    HDC DC = CreateCompatibleDC(nullptr);
    const int Rows =
        GetDIBits(DC, ABitmap, 0, UINT(BM.bmHeight), AImage.Pixels.data(), &Info, DIB_RGB_COLORS);
    DeleteDC(DC);
    return Rows == BM.bmHeight;
  };
  TPixelImage Color, Mask;
  const bool HaveColor = Read(II.hbmColor, Color);
  const bool HaveMask = Read(II.hbmMask, Mask);
  // GetIconInfo hands out copies of the bitmaps that the caller must delete. This comes before the
  // throw below so that a failed read does not leak them.
  if (II.hbmColor) DeleteObject(II.hbmColor);
  if (II.hbmMask) DeleteObject(II.hbmMask);
  if (!HaveMask && !HaveColor) throw EInvalidGraphic("Icon image is not valid");
  TPixelImage Image;
  if (HaveColor) {
    Image = Color;
    // Partial alpha values mean a real alpha channel; otherwise the mask says what is
    // transparent (an opaque copy of the colour bitmap would hide it).
    const bool Partial = std::any_of(Image.Pixels.begin(), Image.Pixels.end(), [](uint32_t P) {
      return (P >> 24) != 0 && (P >> 24) != 0xFF;
    });
    if (!Partial)
      for (Integer Y = 0; Y < Image.Height; ++Y)
        for (Integer X = 0; X < Image.Width; ++X) {
          uint32_t& Px = Image.Pixels[size_t(Y) * size_t(Image.Width) + size_t(X)];
          const bool Transparent =
              HaveMask ? (Y < Mask.Height && X < Mask.Width && (Mask.At(X, Y) & 0xFFFFFF) != 0)
                       : (Px >> 24) == 0;
          Px = Transparent ? (Px & 0xFFFFFF) : (Px | 0xFF000000u);
        }
  } else {
    // A monochrome icon: AND mask above XOR mask.
    Image.Width = Mask.Width;
    Image.Height = Mask.Height / 2;
    Image.Pixels.resize(size_t(Image.Width) * size_t(Image.Height));
    for (Integer Y = 0; Y < Image.Height; ++Y)
      for (Integer X = 0; X < Image.Width; ++X) {
        // AND set gives transparent, otherwise XOR picks white or black. Both set would invert the
        // screen, which alpha cannot express, so that becomes transparent as well.
        const bool And = (Mask.At(X, Y) & 0xFFFFFF) != 0;
        const bool Xor = (Mask.At(X, Y + Image.Height) & 0xFFFFFF) != 0;
        Image.Pixels[size_t(Y) * size_t(Image.Width) + size_t(X)] =
            And ? 0x00000000u : (Xor ? 0xFFFFFFFFu : 0xFF000000u);
      }
  }
  TBmpInfo Info;
  Info.PixelFormat = pf32bit;
  DropHandle();
  BitmapTakeImage(FImage, Image, Info);
  FImage->SetAlphaFormat(afDefined);
  FData.clear();
  Changed(this);
}

HICON TIcon::ReleaseHandle() {
  HICON H = GetHandle();
  // Forgetting the handle without destroying it is what passes it on; the next GetHandle makes a
  // new one. An empty icon returns null.
  FHandle = nullptr;
  return H;
}
