// The BMP file format: reading every common variant, writing uncompressed files.

#include "graphics/Graphics_p.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Larger pictures are refused before anything is allocated, so a few bytes of a damaged or
// hostile file (a run-length encoded one claims any size) cannot ask for gigabytes.
constexpr Int64 MaxPixels = Int64(1) << 26;
// Applies to each side, together with MaxPixels for the area: a picture 65535 wide may have 1024
// rows (67,107,840 pixels) but not 1025.
constexpr Integer MaxSide = 65535;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

// Values are put together byte by byte, low byte first, so neither the alignment of P nor the
// machine's byte order matters. The caller makes sure the bytes exist.
uint16_t U16(const Byte* P) { return uint16_t(P[0] | (P[1] << 8)); }
uint32_t U32(const Byte* P) {
  return uint32_t(P[0]) | (uint32_t(P[1]) << 8) | (uint32_t(P[2]) << 16) | (uint32_t(P[3]) << 24);
}
int32_t S32(const Byte* P) { return static_cast<int32_t>(U32(P)); }

void Put16(std::vector<Byte>& B, uint32_t V) {
  B.push_back(Byte(V));
  B.push_back(Byte(V >> 8));
}
// Low half first: 0x00010036 is stored as 36 00 01 00.
void Put32(std::vector<Byte>& B, uint32_t V) {
  Put16(B, V & 0xFFFF);
  Put16(B, V >> 16);
}

// What the info header says, whatever its version.
struct THeader {
  uint32_t Size = 0;
  Integer Width = 0;
  Integer Height = 0;  // negative: top-down
  uint16_t BitCount = 0;
  uint32_t Compression = BI_RGB;
  // May be 0; BmpRead then works out the length of run-length data from other sizes.
  uint32_t SizeImage = 0;
  // 0 stands for the full palette of the bit depth.
  uint32_t ClrUsed = 0;
  uint32_t Masks[4] = {};  // red, green, blue, alpha
  // Set for BI_BITFIELDS. When it is false, DecodeDib supplies the 5-5-5 masks for 16-bit pixels.
  bool HasMasks = false;
  bool Core = false;  // BITMAPCOREHEADER: 3-byte palette entries
};

// Parses the info header at AData; returns the offset just after it (and after bit-field masks
// that follow a 40-byte header).
size_t ParseHeader(const Byte* AData, size_t ASize, THeader& H) {
  if (ASize < 12) Invalid();
  H.Size = U32(AData);
  if (H.Size == 12) {
    H.Core = true;
    H.Width = U16(AData + 4);
    H.Height = U16(AData + 6);
    H.BitCount = U16(AData + 10);
    return 12;
  }
  // Past this test the first 40 bytes are known to be in the buffer, which covers the fixed fields
  // read below.
  if (H.Size < 40 || H.Size > ASize || H.Size > 1024) Invalid();
  H.Width = S32(AData + 4);
  H.Height = S32(AData + 8);
  H.BitCount = U16(AData + 14);
  H.Compression = U32(AData + 16);
  H.SizeImage = U32(AData + 20);
  H.ClrUsed = U32(AData + 32);
  size_t End = H.Size;
  if (H.Compression == BI_BITFIELDS) {
    H.HasMasks = true;
    // Longer headers contain the masks, while a 40-byte header is followed by them. Both put red
    // at offset 40, but in the second case the palette starts 12 bytes later, hence End = 52.
    if (H.Size >= 52) {
      for (int I = 0; I < 3; ++I) H.Masks[I] = U32(AData + 40 + 4 * I);
      if (H.Size >= 56) H.Masks[3] = U32(AData + 52);
    } else {
      if (ASize < 52) Invalid();
      for (int I = 0; I < 3; ++I) H.Masks[I] = U32(AData + 40 + 4 * I);
      End = 52;
    }
  } else if (H.Size >= 56 && H.BitCount == 32) {
    H.Masks[3] = U32(AData + 52);
  }
  return End;
}

// One channel of a bit-field pixel scaled to 0..255.
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
  // Finds the lowest set bit and the length of the run of ones from there: 0xF800 gives Shift 11
  // and Bits 5. The early return for an empty mask matters, because the first loop would find no
  // bit to stop at.
  explicit TChannel(uint32_t AMask) : Mask(AMask) {
    if (!Mask) return;
    while (((Mask >> Shift) & 1) == 0) ++Shift;
    while (Shift + Bits < 32 && ((Mask >> (Shift + Bits)) & 1) != 0) ++Bits;
  }
  uint32_t Get(uint32_t APixel) const {
    if (!Mask) return 0;
    const uint32_t V = (APixel & Mask) >> Shift;
    // Wide channels lose their low bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
    if (Bits >= 8) return V >> (Bits - 8);
    // Replicate the high bits into the low ones so that full intensity stays 255.
    uint32_t R = 0;
    // Copies are appended until there are at least 8 bits, then the surplus is shifted out. With 5
    // bits there are two copies and a shift of 2: 31 gives 1023 >> 2 = 255, and 16 gives 528 >> 2
    // = 132.
    for (int Done = 0; Done < 8; Done += Bits) R = (R << Bits) | V;
    return (R >> (((8 + Bits - 1) / Bits) * Bits - 8)) & 0xFF;
  }
};

TPixelFormat FormatOf(const THeader& H) {
  switch (H.BitCount) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 16:
      // Recognises the masks BmpWrite stores for pf16bit, so that format survives a save and load.
      // Other 16-bit layouts are reported as pf15bit, though their pixels are decoded with their
      // own masks.
      return H.HasMasks && H.Masks[0] == 0xF800 && H.Masks[1] == 0x07E0 && H.Masks[2] == 0x001F
                 ? pf16bit
                 : pf15bit;
    case 24:
      return pf24bit;
    default:
      return pf32bit;
  }
}

// Works through pairs of bytes: a count above 0 repeats a value, and a count of 0 introduces an
// escape or a literal run. Pixels that the data skips or never reaches keep the first palette
// colour DecodeDib filled in.
void DecodeRle(const Byte* P, size_t ASize, const THeader& H, const std::vector<uint32_t>& APal,
               TPixelImage& AImage) {
  const Integer W = AImage.Width, Hgt = AImage.Height;
  const bool Four = H.Compression == BI_RLE4;
  auto Colour = [&](unsigned AIndex) { return AIndex < APal.size() ? APal[AIndex] : APal.front(); };
  // Rows count from the bottom unless the height was negative.
  auto Set = [&](Integer AX, Integer ARowFromBottom, unsigned AIndex) {
    // Positions outside the picture are dropped while X keeps counting, so a run that is too long
    // is cut at the right edge and does not wrap into the next row.
    if (AX < 0 || AX >= W || ARowFromBottom < 0 || ARowFromBottom >= Hgt) return;
    const Integer Y = H.Height > 0 ? Hgt - 1 - ARowFromBottom : ARowFromBottom;
    AImage.Pixels[size_t(Y) * size_t(W) + size_t(AX)] = Colour(AIndex);
  };
  size_t I = 0;
  Integer X = 0, Row = 0;
  // Data that stops without an end mark simply ends the loop, and so does moving past the last
  // row.
  while (I + 1 < ASize && Row < Hgt) {
    const Byte Count = P[I], Value = P[I + 1];
    I += 2;
    if (Count > 0) {
      // With 4 bits the value holds two indices used in turn, high half first: count 3 and value
      // 0x3A give 3, 10, 3.
      for (int K = 0; K < Count; ++K)
        Set(X++, Row, Four ? ((K & 1) ? Value & 0x0F : Value >> 4) : Value);
      continue;
    }
    // After a zero count, 0 ends the row, 1 ends the picture, 2 moves right and on by the next two
    // bytes, and 3 or more announces that many literal pixels.
    if (Value == 0) {
      X = 0;
      ++Row;
    } else if (Value == 1) {
      return;
    } else if (Value == 2) {
      if (I + 1 >= ASize) return;
      X += P[I];
      Row += P[I + 1];
      I += 2;
    } else {
      const size_t Bytes = Four ? (Value + 1u) / 2u : Value;
      // A literal run that goes past the data makes the picture invalid, unlike a missing end
      // mark.
      if (I + Bytes > ASize) Invalid();
      for (int K = 0; K < Value; ++K) {
        const Byte B = P[I + (Four ? K / 2 : K)];
        Set(X++, Row, Four ? ((K & 1) ? B & 0x0F : B >> 4) : B);
      }
      // Literal runs are padded to an even number of bytes: 5 pixels of 4 bits take 3 bytes, and 4
      // are skipped.
      I += (Bytes + 1) & ~size_t(1);
    }
  }
}

// Decodes the pixels of a DIB whose header, palette and pixel bytes are in one buffer.
void DecodeDib(const Byte* AData, size_t ASize, size_t APixelOffset, TPixelImage& AImage,
               TBmpInfo& AInfo, Integer AHeightOverride) {
  THeader H;
  size_t Pos = ParseHeader(AData, ASize, H);
  Integer Height = H.Height < 0 ? -H.Height : H.Height;
  // The override can only lower the height. It serves icons, whose header height also counts the
  // mask rows.
  if (AHeightOverride > 0) Height = std::min(Height, AHeightOverride);
  if (H.Width <= 0 || Height <= 0 || H.Width > MaxSide || Height > MaxSide ||
      Int64(H.Width) * Height > MaxPixels)
    Invalid();
  const bool Rle = H.Compression == BI_RLE8 || H.Compression == BI_RLE4;
  if ((H.Compression == BI_RLE8 && H.BitCount != 8) ||
      (H.Compression == BI_RLE4 && H.BitCount != 4))
    Invalid();
  if (H.Compression != BI_RGB && !Rle && H.Compression != BI_BITFIELDS) Invalid();
  if (H.Compression == BI_BITFIELDS && H.BitCount != 16 && H.BitCount != 32) Invalid();
  switch (H.BitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      Invalid();
  }

  // The palette.
  std::vector<uint32_t> Pal;
  AInfo.Palette.clear();
  if (H.BitCount <= 8) {
    // A count larger than the depth can index is cut: 300 colours at 4 bits become 16. A smaller
    // count is accepted, so pixel indices can exceed the palette and are clamped below.
    size_t Count = H.ClrUsed ? H.ClrUsed : (size_t(1) << H.BitCount);
    Count = std::min<size_t>(Count, size_t(1) << H.BitCount);
    const size_t Entry = H.Core ? 3 : 4;
    if (Pos + Count * Entry > ASize) Invalid();
    for (size_t K = 0; K < Count; ++K) {
      const Byte* E = AData + Pos + K * Entry;
      // Entries are stored blue, green, red. Alpha is forced to opaque and a fourth byte, if there
      // is one, is ignored.
      const uint32_t Px = 0xFF000000u | (uint32_t(E[2]) << 16) | (uint32_t(E[1]) << 8) | E[0];
      Pal.push_back(Px);
      AInfo.Palette.push_back(PixelValueToColor(Px));
    }
    Pos += Count * Entry;
    if (Pal.empty()) Pal.push_back(0xFF000000u);
  }
  // An offset of 0, as DibRead passes, means the pixels follow the palette directly. One that
  // points into the header or palette is moved behind them.
  if (APixelOffset == 0 || APixelOffset < Pos) APixelOffset = Pos;
  if (APixelOffset > ASize) Invalid();
  const Byte* Bits = AData + APixelOffset;
  const size_t Avail = ASize - APixelOffset;

  AImage.Width = H.Width;
  AImage.Height = Height;
  // Memory for the pixels is taken after size, compression and palette have been checked. The fill
  // value shows through where run-length data leaves gaps.
  AImage.Pixels.assign(size_t(H.Width) * size_t(Height), Pal.empty() ? 0xFF000000u : Pal.front());
  AInfo.PixelFormat = FormatOf(H);
  AInfo.HasAlpha = false;

  if (Rle) {
    DecodeRle(Bits, Avail, H, Pal, AImage);
    return;
  }
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3, so 12 bytes.
  const size_t Stride = ((size_t(H.Width) * H.BitCount + 31) / 32) * 4;
  // Icons keep their mask after the colour rows: only the rows asked for must be there.
  if (Stride * size_t(Height) > Avail) Invalid();
  uint32_t Masks[4] = {H.Masks[0], H.Masks[1], H.Masks[2], H.Masks[3]};
  if (!H.HasMasks && H.BitCount == 16) {
    Masks[0] = 0x7C00;
    Masks[1] = 0x03E0;
    Masks[2] = 0x001F;
  }
  const TChannel R(Masks[0]), G(Masks[1]), B(Masks[2]), A(Masks[3]);
  bool AnyAlpha = false;
  for (Integer Y = 0; Y < Height; ++Y) {
    // Bottom-up files store the bottom row first. An icon's colour rows come before its mask, so
    // decoding only Height rows still finds the top row at Height - 1.
    const Integer FileRow = H.Height > 0 ? (Height - 1 - Y) : Y;
    const Byte* Src = Bits + size_t(FileRow) * Stride;
    uint32_t* Dst = AImage.Pixels.data() + size_t(Y) * size_t(H.Width);
    for (Integer X = 0; X < H.Width; ++X) {
      uint32_t Px = 0;
      switch (H.BitCount) {
        case 1:
          // The leftmost pixel is the highest bit: X = 10 reads byte 1 shifted right by 5. An
          // index beyond a short palette takes its last entry.
          Px = Pal[std::min<size_t>((Src[X >> 3] >> (7 - (X & 7))) & 1, Pal.size() - 1)];
          break;
        case 4:
          Px = Pal[std::min<size_t>((X & 1) ? Src[X >> 1] & 0x0F : Src[X >> 1] >> 4,
                                    Pal.size() - 1)];
          break;
        case 8:
          Px = Pal[std::min<size_t>(Src[X], Pal.size() - 1)];
          break;
        case 16: {
          const uint32_t V = U16(Src + 2 * X);
          Px = 0xFF000000u | (R.Get(V) << 16) | (G.Get(V) << 8) | B.Get(V);
          break;
        }
        case 24: {
          const Byte* S = Src + 3 * X;
          Px = 0xFF000000u | (uint32_t(S[2]) << 16) | (uint32_t(S[1]) << 8) | S[0];
          break;
        }
        case 32: {
          const uint32_t V = U32(Src + 4 * X);
          if (H.Compression == BI_BITFIELDS) {
            // Without an alpha mask the pixels are made opaque, not fully transparent.
            const uint32_t Alpha = Masks[3] ? A.Get(V) : 0xFF;
            Px = (Alpha << 24) | (R.Get(V) << 16) | (G.Get(V) << 8) | B.Get(V);
          } else {
            // Read low byte first, the stored blue, green, red, alpha already form 0xAARRGGBB.
            Px = V;
          }
          // One non-zero alpha is enough. A 32-bit picture whose alpha bytes are all zero counts
          // as having no alpha, since taking them literally would make it invisible.
          if ((Px >> 24) != 0) AnyAlpha = true;
          break;
        }
      }
      Dst[X] = Px;
    }
  }
  AInfo.HasAlpha = H.BitCount == 32 && AnyAlpha;
}

}  // namespace

// For data that starts at the info header, such as a bitmap resource, with the pixels directly
// behind the palette.
void DibRead(const Byte* AData, size_t ASize, TPixelImage& AImage, TBmpInfo& AInfo,
             Integer AHeightOverride) {
  DecodeDib(AData, ASize, 0, AImage, AInfo, AHeightOverride);
}

// Reads in stages: file header, info header, then exactly the remaining bytes the picture needs,
// gathered in one buffer for DecodeDib. The size of that last read is checked against the stream
// before the buffer grows.
void BmpRead(TStream* AStream, TPixelImage& AImage, TBmpInfo& AInfo) {
  Byte FileHeader[14];
  if (AStream->Read(FileHeader, 14) != 14 || FileHeader[0] != 'B' || FileHeader[1] != 'M')
    Invalid();
  const uint32_t OffBits = U32(FileHeader + 10);
  const uint32_t FileSize = U32(FileHeader + 2);
  Byte SizeBytes[4];
  if (AStream->Read(SizeBytes, 4) != 4) Invalid();
  const uint32_t HeaderSize = U32(SizeBytes);
  // Checked before the size is used to allocate the buffer and to read the rest of the header.
  if (HeaderSize != 12 && (HeaderSize < 40 || HeaderSize > 1024)) Invalid();
  std::vector<Byte> Buf(SizeBytes, SizeBytes + 4);
  Buf.resize(HeaderSize + 12);  // room for bit-field masks after a 40-byte header
  const Int64 HeaderRest = Int64(HeaderSize) - 4;
  if (AStream->Read(Buf.data() + 4, HeaderRest) != HeaderRest) Invalid();
  Buf.resize(HeaderSize);

  // Work out how many more bytes the file has, without trusting its sizes beyond the stream.
  THeader H;
  {
    // ParseHeader may look at the masks behind a 40-byte header, which have not been read yet, so
    // it gets a copy padded with zeros. H serves here for sizes; DecodeDib parses the header again
    // with the real masks.
    std::vector<Byte> Probe = Buf;
    Probe.resize(HeaderSize + 12, 0);
    ParseHeader(Probe.data(), Probe.size(), H);
  }
  const Integer Height = H.Height < 0 ? -H.Height : H.Height;
  if (H.Width <= 0 || Height <= 0 || H.Width > MaxSide || Height > MaxSide ||
      Int64(H.Width) * Height > MaxPixels)
    Invalid();
  size_t PaletteBytes = 0;
  if (H.BitCount <= 8) {
    size_t Count = H.ClrUsed ? H.ClrUsed : (size_t(1) << std::min<uint16_t>(H.BitCount, 8));
    Count = std::min<size_t>(Count, 256);
    PaletteBytes = Count * (H.Core ? 3 : 4);
  }
  const size_t MaskBytes = (HeaderSize == 40 && H.Compression == BI_BITFIELDS) ? 12 : 0;
  const size_t InfoEnd = 14 + HeaderSize + MaskBytes + PaletteBytes;
  // The pixel offset counts from the start of the file. One that falls before the end of the
  // palette is replaced by that end.
  size_t PixelStart = OffBits >= InfoEnd ? OffBits : InfoEnd;
  size_t PixelBytes;
  const Int64 Left = AStream->GetSize() - AStream->GetPosition();
  if (H.Compression == BI_RLE4 || H.Compression == BI_RLE8) {
    // Run-length data has no size that follows from width and height, so the length comes from the
    // header, else from the file size, else from what is left in the stream.
    PixelBytes = H.SizeImage ? H.SizeImage
                 : FileSize > PixelStart
                     ? FileSize - PixelStart
                     : size_t(std::max<Int64>(0, Left - Int64(PixelStart - 14 - HeaderSize)));
  } else {
    PixelBytes = ((size_t(H.Width) * H.BitCount + 31) / 32) * 4 * size_t(Height);
  }
  // The 14 bytes of file header and the info header have been read already. A 2x2 picture of 24
  // bits with offset 54 needs 54 + 16 - 14 - 40 = 16 more bytes.
  const size_t Total = PixelStart + PixelBytes - 14 - HeaderSize;
  if (Int64(Total) > Left) {
    // Some writers point the pixel offset past the palette but leave the gap out of the file.
    if (PixelStart > InfoEnd && Int64(InfoEnd + PixelBytes - 14 - HeaderSize) <= Left)
      PixelStart = InfoEnd;
    else
      Invalid();
  }
  // Worked out again because PixelStart may just have moved.
  const size_t Rest = PixelStart + PixelBytes - 14 - HeaderSize;
  const size_t Old = Buf.size();
  Buf.resize(Old + Rest);
  if (AStream->Read(Buf.data() + Old, Int64(Rest)) != Int64(Rest)) Invalid();
  // The buffer starts at the info header, so the file offset is reduced by the 14 bytes of the
  // file header.
  DecodeDib(Buf.data(), Buf.size(), PixelStart - 14, AImage, AInfo, 0);
}

std::vector<TColor> DefaultPalette(TPixelFormat APixelFormat) {
  static const TColor Standard[16] = {clBlack, clMaroon,  clGreen, clOlive, clNavy, clPurple,
                                      clTeal,  clSilver,  clGray,  clRed,   clLime, clYellow,
                                      clBlue,  clFuchsia, clAqua,  clWhite};
  switch (APixelFormat) {
    case pf1bit:
      return {clBlack, clWhite};
    case pf4bit:
      return std::vector<TColor>(Standard, Standard + 16);
    case pf8bit: {
      std::vector<TColor> P(Standard, Standard + 16);
      // Six levels per channel, 0 to 255 in steps of 51, give 216 colours after the first 16.
      for (int R = 0; R < 6; ++R)
        for (int G = 0; G < 6; ++G)
          for (int B = 0; B < 6; ++B)
            P.push_back(TColor(RGB(BYTE(R * 51), BYTE(G * 51), BYTE(B * 51))));
      // 24 greys from 8 to 238 bring the total to 256, the size SetPixelFormat expects for pf8bit.
      for (int I = 0; I < 24; ++I) {
        const BYTE V = BYTE(8 + I * 10);
        P.push_back(TColor(RGB(V, V, V)));
      }
      return P;
    }
    default:
      return {};
  }
}

// Takes the smallest sum of squared channel differences; on a tie the earlier entry wins. The
// palette holds red in the low byte and the pixel holds it in the third, hence the separate
// unpacking. An empty palette gives 0, so callers must not index with that.
size_t NearestPaletteIndex(const std::vector<TColor>& APalette, uint32_t APixel) {
  const int R = (APixel >> 16) & 0xFF, G = (APixel >> 8) & 0xFF, B = APixel & 0xFF;
  size_t Best = 0;
  // Above any possible distance, the largest being 3 * 255 * 255 = 195,075.
  int BestDist = 1 << 30;
  for (size_t I = 0; I < APalette.size(); ++I) {
    const COLORREF C = static_cast<COLORREF>(APalette[I]);
    const int DR = int(GetRValue(C)) - R, DG = int(GetGValue(C)) - G, DB = int(GetBValue(C)) - B;
    const int D = DR * DR + DG * DG + DB * DB;
    if (D < BestDist) {
      BestDist = D;
      Best = I;
      if (D == 0) break;
    }
  }
  return Best;
}

void BmpWrite(TStream* AStream, const TPixelImage& AImage, TPixelFormat APixelFormat,
              const std::vector<TColor>& APalette) {
  int Bits;
  switch (APixelFormat) {
    case pf1bit:
      Bits = 1;
      break;
    case pf4bit:
      Bits = 4;
      break;
    case pf8bit:
      Bits = 8;
      break;
    case pf15bit:
    case pf16bit:
      Bits = 16;
      break;
    case pf32bit:
      Bits = 32;
      break;
    default:
      Bits = 24;
      break;
  }
  std::vector<TColor> Pal;
  if (Bits <= 8) {
    Pal = APalette.empty() ? DefaultPalette(APixelFormat) : APalette;
    // Entries beyond what the depth can index are cut, which keeps every index inside its 1, 4 or
    // 8 bits.
    Pal.resize(std::min<size_t>(Pal.size(), size_t(1) << Bits));
    if (Pal.empty()) Pal = DefaultPalette(APixelFormat);
  }
  const bool Fields = APixelFormat == pf16bit;
  const uint32_t W = uint32_t(AImage.Width), H = uint32_t(AImage.Height);
  const size_t Stride = ((size_t(W) * Bits + 31) / 32) * 4;
  // Also the offset of the pixels stored in the file header: 14 + 40 + 256 * 4 = 1078 for a full
  // 8-bit palette.
  const uint32_t HeaderBytes = 14 + 40 + (Fields ? 12 : 0) + uint32_t(Pal.size() * 4);
  const uint32_t ImageBytes = uint32_t(Stride * H);

  std::vector<Byte> Out;
  Out.reserve(HeaderBytes + ImageBytes);
  Out.push_back('B');
  Out.push_back('M');
  Put32(Out, HeaderBytes + ImageBytes);
  Put32(Out, 0);
  Put32(Out, HeaderBytes);
  Put32(Out, 40);
  Put32(Out, W);
  // A positive height declares the rows bottom-up, and the loop below writes them in that order.
  Put32(Out, H);
  Put16(Out, 1);
  Put16(Out, uint32_t(Bits));
  Put32(Out, Fields ? BI_BITFIELDS : BI_RGB);
  Put32(Out, ImageBytes);
  Put32(Out, 0);
  Put32(Out, 0);
  // The actual number of entries is stored, so a reader of a shorter palette still finds where it
  // ends.
  Put32(Out, uint32_t(Pal.size()));
  Put32(Out, 0);
  if (Fields) {
    // Green gets 6 bits here. A pf15bit picture goes without masks, since 5-5-5 is what 16 bits
    // mean when none are given.
    Put32(Out, 0xF800);
    Put32(Out, 0x07E0);
    Put32(Out, 0x001F);
  }
  for (TColor C : Pal) {
    const COLORREF V = static_cast<COLORREF>(C);
    Out.push_back(GetBValue(V));
    Out.push_back(GetGValue(V));
    Out.push_back(GetRValue(V));
    Out.push_back(0);
  }
  std::unordered_map<uint32_t, Byte> Cache;
  auto Index = [&](uint32_t APixel) -> Byte {
    const uint32_t Key = APixel & 0xFFFFFF;
    auto It = Cache.find(Key);
    if (It != Cache.end()) return It->second;
    // The nearest entry is looked up at this point too, so a pixel whose colour is not in the
    // palette still gets an index.
    const Byte I = Byte(NearestPaletteIndex(Pal, APixel));
    Cache.emplace(Key, I);
    return I;
  };
  std::vector<Byte> Row(Stride);
  for (uint32_t YY = 0; YY < H; ++YY) {
    const uint32_t Y = H - 1 - YY;
    // The 1-bit and 4-bit cases add their bits with OR, so the previous row has to be wiped first.
    // This also keeps the padding bytes zero.
    std::fill(Row.begin(), Row.end(), 0);
    const uint32_t* Src = AImage.Pixels.data() + size_t(Y) * W;
    for (uint32_t X = 0; X < W; ++X) {
      const uint32_t P = Src[X];
      const uint32_t R = (P >> 16) & 0xFF, G = (P >> 8) & 0xFF, B = P & 0xFF;
      switch (Bits) {
        case 1:
          Row[X >> 3] |= Byte((Index(P) & 1) << (7 - (X & 7)));
          break;
        case 4:
          Row[X >> 1] |= Byte((X & 1) ? Index(P) & 0x0F : Index(P) << 4);
          break;
        case 8:
          Row[X] = Index(P);
          break;
        case 16: {
          // Low bits are dropped: red 255, green 128, blue 0 gives (31 << 11) | (32 << 5) = 0xFC00
          // with masks.
          const uint32_t V = Fields ? ((R >> 3) << 11) | ((G >> 2) << 5) | (B >> 3)
                                    : ((R >> 3) << 10) | ((G >> 3) << 5) | (B >> 3);
          Row[2 * X] = Byte(V);
          Row[2 * X + 1] = Byte(V >> 8);
          break;
        }
        case 24:
          Row[3 * X] = Byte(B);
          Row[3 * X + 1] = Byte(G);
          Row[3 * X + 2] = Byte(R);
          break;
        case 32:
          std::memcpy(&Row[4 * X], &P, 4);
          break;
      }
    }
    Out.insert(Out.end(), Row.begin(), Row.end());
  }
  // The file is built in memory and written in one call, so nothing reaches the stream before it
  // is complete.
  AStream->WriteBuffer(Out.data(), Int64(Out.size()));
}
