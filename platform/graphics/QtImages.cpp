// The pictures that the display library's image codecs read and write: PNG, JPEG and GIF files,
// and the PNG images inside icon files.

#include "graphics/Imaging.h"

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Graphics_p.h"
#include "graphics/Icon.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstring>

// [SECTION] Codec helpers -------------------------------------------------------------------------

bool QtDecodeImage(const TBytes& AData, const char* AFormat, TPixelImage& AImage) {
  // The codec detects the format from the data itself when AFormat is null or empty. AImage is
  // written only after decoding and converting have succeeded, so a false result leaves it as it
  // was.
  QImage Image;
  const auto* Bytes = reinterpret_cast<const uchar*>(AData.data());
  if (!Image.loadFromData(Bytes, static_cast<int>(AData.size()),
                          AFormat && *AFormat ? AFormat : nullptr))
    return false;
  // Straight alpha in the layer's own layout: 0xAARRGGBB per pixel.
  Image = Image.convertToFormat(QImage::Format_ARGB32);
  // The conversion needs memory of its own and gives a null image when that fails, so the check
  // comes after it.
  if (Image.isNull() || Image.width() <= 0 || Image.height() <= 0) return false;
  AImage.Width = Image.width();
  AImage.Height = Image.height();
  AImage.Pixels.resize(size_t(AImage.Width) * size_t(AImage.Height));
  // Copying goes row by row through constScanLine, so it does not depend on how the QImage pads
  // its lines.
  for (int Y = 0; Y < AImage.Height; ++Y)
    std::memcpy(AImage.Pixels.data() + size_t(Y) * size_t(AImage.Width), Image.constScanLine(Y),
                size_t(AImage.Width) * 4);
  return true;
}

// AImage.Pixels must hold Width * Height values, since the copy below reads that many. AData is
// replaced only when the codec has succeeded.
bool QtEncodeImage(const TPixelImage& AImage, const char* AFormat, TBytes& AData, int AQuality) {
  if (AImage.Width <= 0 || AImage.Height <= 0) return false;
  QImage Image(AImage.Width, AImage.Height, QImage::Format_ARGB32);
  for (int Y = 0; Y < AImage.Height; ++Y)
    std::memcpy(Image.scanLine(Y), AImage.Pixels.data() + size_t(Y) * size_t(AImage.Width),
                size_t(AImage.Width) * 4);
  // One pixel with an alpha below 255 keeps the alpha channel. A fully opaque picture goes to the
  // codec as RGB32, so the file gets no needless alpha.
  const bool Opaque = std::all_of(AImage.Pixels.begin(), AImage.Pixels.end(),
                                  [](uint32_t P) { return (P >> 24) == 0xFF; });
  if (Opaque) Image = Image.convertToFormat(QImage::Format_RGB32);
  // The buffer writes into Bytes through a pointer, so Bytes is declared first and outlives it.
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  if (!Image.save(&Buffer, AFormat, AQuality)) return false;
  AData.assign(reinterpret_cast<const Byte*>(Bytes.constData()),
               reinterpret_cast<const Byte*>(Bytes.constData()) + Bytes.size());
  return true;
}

// Reads from the current position to the end of the stream. A position at or past the end gives an
// empty result instead of a huge size from a negative difference.
TBytes ReadRest(TStream* AStream) {
  const Int64 Left = AStream->GetSize() - AStream->GetPosition();
  TBytes Data(size_t(std::max<Int64>(Left, 0)));
  if (!Data.empty()) AStream->ReadBuffer(Data.data(), Int64(Data.size()));
  return Data;
}

// [SECTION] TCodecImage ---------------------------------------------------------------------------

DEFINE_CLASS(TCodecImage, "Graphics") {}
REGISTER_CLASS(TPngImage, "pngimage") {}
REGISTER_CLASS(TJPEGImage, "jpeg") {}
REGISTER_CLASS(TGIFImage, "GIFImg") {}

// The bitmap holds the pixels and belongs to this object. Its change event leads to BitmapChanged,
// which is how edits of the pixels make the encoded bytes in FData stale.
TCodecImage::TCodecImage() : FBitmap(TBitmap::Create()) {
  FBitmap->SetOnChange(TNotifyEvent::Bind<&TCodecImage::BitmapChanged>(this));
}

void TCodecImage::Destroy() {
  FreeAndNil(FBitmap);
  inherited::Destroy();
}

void TCodecImage::BitmapChanged(TObject*) {
  // While TakeData or Assign fills the bitmap, its events are not edits: those methods set FDirty
  // themselves and call Changed once at their end.
  if (FTaking) return;
  FDirty = true;
  Changed(this);
}

bool TCodecImage::GetEmpty() const { return FBitmap->GetEmpty(); }
Integer TCodecImage::GetWidth() const { return FBitmap->GetWidth(); }
Integer TCodecImage::GetHeight() const { return FBitmap->GetHeight(); }

void TCodecImage::SetSize(Integer AWidth, Integer AHeight) { FBitmap->SetSize(AWidth, AHeight); }

void TCodecImage::Draw(TCanvas* ACanvas, const TRect& ARect) { FBitmap->Draw(ACanvas, ARect); }

TBytes TCodecImage::ReadFile(TStream* AStream) { return ReadRest(AStream); }

// Decodes before touching anything, so invalid data raise an exception and leave the old picture
// in place. The encoded bytes are kept, and saving an unedited picture writes them back unchanged,
// without a second lossy compression.
void TCodecImage::TakeData(TBytes AData) {
  TPixelImage Image;
  if (!QtDecodeImage(AData, CodecName(), Image))
    throw EInvalidGraphic(String(FormatName()) + " image is not valid");
  // One pixel that is not fully opaque is enough to make the bitmap 32-bit with a defined alpha;
  // otherwise it becomes 24-bit.
  const bool Alpha = std::any_of(Image.Pixels.begin(), Image.Pixels.end(),
                                 [](uint32_t P) { return (P >> 24) != 0xFF; });
  TBmpInfo Info;
  Info.PixelFormat = Alpha ? pf32bit : pf24bit;
  FTaking = true;
  try {
    BitmapTakeImage(FBitmap, Image, Info);
    FBitmap->SetAlphaFormat(Alpha ? afDefined : afIgnored);
  } catch (...) {
    // Left set, the flag would make BitmapChanged ignore every later edit.
    FTaking = false;
    throw;
  }
  FTaking = false;
  FData = std::move(AData);
  FDirty = false;
  Changed(this);
}

void TCodecImage::LoadFromStream(TStream* AStream) { TakeData(ReadFile(AStream)); }

void TCodecImage::SaveToStream(TStream* AStream) {
  // An empty picture writes no bytes at all; WriteData relies on this to store a size of 0.
  if (GetEmpty()) return;
  // Encodes only when the pixels have changed or there are no bytes yet; otherwise the stored
  // bytes go out as they are.
  if (FDirty || FData.empty()) {
    if (!CanEncode())
      throw EInvalidGraphicOperation(String(FormatName()) + " images cannot be written");
    TPixelImage Image = BitmapImage(FBitmap);
    // With afIgnored the alpha bytes mean nothing and may be 0, which the codec would take for
    // transparent pixels.
    if (FBitmap->GetAlphaFormat() == afIgnored)
      for (uint32_t& P : Image.Pixels) P |= 0xFF000000u;
    // Only JPEG has a quality setting here; -1 asks Qt for the codec's default.
    const auto* Jpeg = dynamic_cast<const TJPEGImage*>(this);
    TBytes Data;
    if (!QtEncodeImage(Image, CodecName(), Data, Jpeg ? Jpeg->GetCompressionQuality() : -1))
      throw EInvalidGraphicOperation(String(FormatName()) + " image could not be written");
    // The new bytes are kept, so a second save without an edit does not encode again.
    FData = std::move(Data);
    FDirty = false;
  }
  AStream->WriteBuffer(FData.data(), Int64(FData.size()));
}

void TCodecImage::Assign(TPersistent* ASource) {
  if (!ASource) {
    FBitmap->SetSize(0, 0);
    FData.clear();
    // Cleared after SetSize, whose change event can set it through BitmapChanged.
    FDirty = false;
    Changed(this);
    return;
  }
  // Within one class the encoded bytes and the dirty flag come along with the pixels, so the copy
  // saves exactly what its source would.
  if (auto* Source = dynamic_cast<TCodecImage*>(ASource);
      Source && Source->ClassType() == ClassType()) {
    if (Source == this) return;
    FTaking = true;
    FBitmap->Assign(Source->FBitmap);
    FTaking = false;
    FData = Source->FData;
    FDirty = Source->FDirty;
    Changed(this);
    return;
  }
  if (auto* Source = dynamic_cast<TGraphic*>(ASource)) {
    // The source's pixels with its transparency as alpha.
    TPixelImage Image;
    bool Alpha = false;
    TBitmap* Pixels = nullptr;
    if (auto* B = dynamic_cast<TBitmap*>(Source)) {
      Image = BitmapImage(B);
      // The key is compared without alpha: with the key 0xFF00FF, a pixel 0xFFFF00FF matches and
      // becomes 0x00FF00FF, transparent but with its colour kept.
      const uint32_t Key = ColorToPixelValue(B->GetTransparentColor()) & 0xFFFFFF;
      for (uint32_t& P : Image.Pixels) {
        if (B->GetTransparent() && (P & 0xFFFFFF) == Key) {
          P &= 0x00FFFFFFu;
          Alpha = true;
        } else if (B->GetAlphaFormat() == afIgnored) {
          P |= 0xFF000000u;
        } else if ((P >> 24) != 0xFF) {
          Alpha = true;
        }
      }
    } else if (auto* I = dynamic_cast<TIcon*>(Source)) {
      Image = BitmapImage(I->GetImage());
      Alpha = true;
    } else if (auto* C = dynamic_cast<TCodecImage*>(Source)) {
      Image = BitmapImage(C->FBitmap);
      Alpha = C->FBitmap->GetAlphaFormat() != afIgnored;
    } else {
      // Any other graphic is drawn into a temporary bitmap by that bitmap's Assign; Alpha stays
      // false, so the result is opaque.
      Pixels = TBitmap::Create();
      try {
        Pixels->Assign(Source);
      } catch (...) {
        Pixels->Free();
        throw;
      }
      Image = BitmapImage(Pixels);
      Pixels->Free();
    }
    TBmpInfo Info;
    Info.PixelFormat = Alpha ? pf32bit : pf24bit;
    FTaking = true;
    BitmapTakeImage(FBitmap, Image, Info);
    FBitmap->SetAlphaFormat(Alpha ? afDefined : afIgnored);
    FTaking = false;
    // The old bytes describe another picture. Without them and with FDirty set, the next save
    // encodes the new pixels.
    FData.clear();
    FDirty = true;
    Changed(this);
    return;
  }
  inherited::Assign(ASource);
}

// [SECTION] Formats -------------------------------------------------------------------------------

TBytes TPngImage::ReadFile(TStream* AStream) {
  // Reads exactly one PNG and leaves the stream just behind it, so data that follow stay readable.
  // A chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte checksum; IEND
  // with length 0 takes 12 bytes.
  TBytes Data(8);
  if (AStream->Read(Data.data(), 8) != 8 || std::memcmp(Data.data(), "\x89PNG\r\n\x1A\n", 8) != 0)
    throw EInvalidGraphic("PNG image is not valid");
  for (;;) {
    Byte Head[8];
    if (AStream->Read(Head, 8) != 8) throw EInvalidGraphic("PNG image is not valid");
    const uint32_t Length =
        (uint32_t(Head[0]) << 24) | (uint32_t(Head[1]) << 16) | (uint32_t(Head[2]) << 8) | Head[3];
    // The length is checked against the rest of the stream before the buffer grows, so a damaged
    // length raises an exception instead of a huge allocation. The 4 is the checksum.
    const Int64 Left = AStream->GetSize() - AStream->GetPosition();
    if (Length > 0x7FFFFFFFu || Int64(Length) + 4 > Left)
      throw EInvalidGraphic("PNG image is not valid");
    const size_t Old = Data.size();
    Data.insert(Data.end(), Head, Head + 8);
    Data.resize(Old + 8 + Length + 4);
    AStream->ReadBuffer(Data.data() + Old + 8, Int64(Length) + 4);
    if (std::memcmp(Head + 4, "IEND", 4) == 0) break;
  }
  return Data;
}

// The property is a size followed by that many bytes of a JPEG file. The size must fit into the
// rest of the stream, and 0 empties the picture.
void TJPEGImage::ReadData(TStream* AStream) {
  Integer Size = 0;
  AStream->ReadBufferData(Size);
  if (Size < 0 || Size > AStream->GetSize() - AStream->GetPosition())
    throw EInvalidGraphic("JPEG image is not valid");
  if (Size == 0) {
    Assign(nullptr);
    return;
  }
  TBytes Data(static_cast<size_t>(Size));
  AStream->ReadBuffer(Data.data(), Size);
  TakeData(std::move(Data));
}

void TJPEGImage::WriteData(TStream* AStream) {
  // The size goes in front of the data but is known only after encoding, so the picture is saved
  // to memory first.
  TMemoryStream* Data = TMemoryStream::Create();
  try {
    SaveToStream(Data);
    const Integer Size = static_cast<Integer>(Data->GetSize());
    AStream->WriteBufferData(Size);
    if (Size) AStream->WriteBuffer(Data->GetMemory(), Size);
  } catch (...) {
    Data->Free();
    throw;
  }
  Data->Free();
}
