// Bitmaps: the BMP format in every pixel format and common variant, refusal of damaged files,
// the program's bitmap resources, stream data, transparency, sizes, pixel formats and masks.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"

#include <cstring>
#include <vector>

namespace {

// Bytes of a BMP file built by hand, so tests state exactly which variant they feed.
struct TBmpBuilder {
  std::vector<Byte> Bytes;
  void U8(uint32_t V) { Bytes.push_back(Byte(V)); }
  void U16(uint32_t V) {
    U8(V);
    U8(V >> 8);
  }
  void U32(uint32_t V) {
    U16(V & 0xFFFF);
    U16(V >> 16);
  }
  // File header and a 40-byte info header; the pixel offset is patched by Finish.
  void Headers(int32_t AWidth, int32_t AHeight, int ABits, uint32_t ACompression, uint32_t AColors,
               uint32_t ASizeImage = 0) {
    U16(0x4D42);
    U32(0);
    U32(0);
    U32(0);
    U32(40);
    U32(uint32_t(AWidth));
    U32(uint32_t(AHeight));
    U16(1);
    U16(uint32_t(ABits));
    U32(ACompression);
    U32(ASizeImage);
    U32(0);
    U32(0);
    U32(AColors);
    U32(0);
  }
  void Rgb(Byte R, Byte G, Byte B) {
    U8(B);
    U8(G);
    U8(R);
    U8(0);
  }
  void PixelsStartHere() {
    const uint32_t Off = uint32_t(Bytes.size());
    std::memcpy(&Bytes[10], &Off, 4);
  }
  void Finish() {
    const uint32_t Size = uint32_t(Bytes.size());
    std::memcpy(&Bytes[2], &Size, 4);
  }
};

TBitmap* Load(const std::vector<Byte>& ABytes) {
  TBytesStream* S = TBytesStream::Create(ABytes);
  TBitmap* B = TBitmap::Create();
  try {
    B->LoadFromStream(S);
  } catch (...) {
    S->Free();
    B->Free();
    throw;
  }
  S->Free();
  return B;
}

std::vector<Byte> Save(TBitmap* ABitmap) {
  TBytesStream* S = TBytesStream::Create();
  ABitmap->SaveToStream(S);
  std::vector<Byte> Out = S->Bytes();
  S->Free();
  return Out;
}

// The 16 standard colours, in the order of the standard palette.
TColor DefaultPaletteColor16(int AIndex) {
  static const TColor Colors[16] = {clBlack, clMaroon,  clGreen, clOlive, clNavy, clPurple,
                                    clTeal,  clSilver,  clGray,  clRed,   clLime, clYellow,
                                    clBlue,  clFuchsia, clAqua,  clWhite};
  return Colors[AIndex];
}

BYTE Bits5(int V) { return BYTE(((V & 31) << 3) | ((V & 31) >> 2)); }
BYTE Bits6(int V) { return BYTE(((V & 63) << 2) | ((V & 63) >> 4)); }

// A colour for pixel (X, Y) that the pixel format can hold exactly.
TColor PatternColor(TPixelFormat F, int X, int Y) {
  const int N = X * 7 + Y * 3;
  switch (F) {
    case pf1bit:
      return (N % 3) ? clWhite : clBlack;
    case pf4bit:
      return DefaultPaletteColor16(N % 16);
    case pf8bit:
      return TColor(RGB(BYTE((N % 6) * 51), BYTE(((N / 6) % 6) * 51), BYTE((X % 6) * 51)));
    // Channels of 5 and 6 bits read back with their high bits repeated below them.
    case pf15bit:
      return TColor(RGB(Bits5(N), Bits5(X * 5), Bits5(Y * 3)));
    case pf16bit:
      return TColor(RGB(Bits5(N), Bits6(X * 9), Bits5(Y * 3)));
    default:
      return TColor(RGB(BYTE(N * 11), BYTE(X * 29), BYTE(Y * 37)));
  }
}

}  // namespace

TEST(Bitmap, EveryPixelFormatRoundTripsThroughBmpFiles) {
  struct TCase {
    TPixelFormat Format;
    int Bits;
  };
  const TCase Cases[] = {{pf1bit, 1},   {pf4bit, 4},   {pf8bit, 8},  {pf15bit, 16},
                         {pf16bit, 16}, {pf24bit, 24}, {pf32bit, 32}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(GetEnumName(TypeInfo(TPixelFormat), C.Format));
    // An odd width, so that rows need padding in every format.
    TBitmap* A = TBitmap::Create(13, 7);
    A->SetPixelFormat(C.Format);
    for (int Y = 0; Y < 7; ++Y)
      for (int X = 0; X < 13; ++X) A->SetPixel(X, Y, PatternColor(C.Format, X, Y));
    const std::vector<Byte> File = Save(A);
    ASSERT_GE(File.size(), 54u);
    EXPECT_EQ(File[0], 'B');
    EXPECT_EQ(File[28], C.Bits);
    const size_t Stride = ((13 * size_t(C.Bits) + 31) / 32) * 4;
    uint32_t Offset;
    std::memcpy(&Offset, &File[10], 4);
    EXPECT_EQ(File.size(), Offset + Stride * 7);
    TBitmap* B = Load(File);
    EXPECT_EQ(B->GetWidth(), 13);
    EXPECT_EQ(B->GetHeight(), 7);
    EXPECT_EQ(B->GetPixelFormat(), C.Format);
    for (int Y = 0; Y < 7; ++Y)
      for (int X = 0; X < 13; ++X)
        ASSERT_EQ(Hex(B->GetPixel(X, Y)), Hex(PatternColor(C.Format, X, Y))) << X << "," << Y;
    EXPECT_EQ(B->GetPaletteColors(), A->GetPaletteColors());
    // Saving what was read gives the same file.
    EXPECT_EQ(Save(B), File);
    A->Free();
    B->Free();
  }
}

TEST(Bitmap, ReadsTheCommonVariantsOfTheFormat) {
  // Top-down 24 bits: the first row in the file is the top row.
  {
    TBmpBuilder F;
    F.Headers(2, -2, 24, BI_RGB, 0);
    F.PixelsStartHere();
    for (Byte V : {0, 0, 255, 0, 255, 0, 0, 0}) F.U8(V);      // red, green, padding
    for (Byte V : {255, 0, 0, 255, 255, 255, 0, 0}) F.U8(V);  // blue, white, padding
    F.Finish();
    TBitmap* B = Load(F.Bytes);
    EXPECT_EQ(B->GetPixel(0, 0), clRed);
    EXPECT_EQ(B->GetPixel(1, 0), clLime);
    EXPECT_EQ(B->GetPixel(0, 1), clBlue);
    EXPECT_EQ(B->GetPixel(1, 1), clWhite);
    B->Free();
  }
  // Run-length encoded, 8 bits: a run, an absolute run, a delta and the end markers.
  {
    TBmpBuilder F;
    F.Headers(6, 2, 8, BI_RLE8, 3);
    F.Rgb(0, 0, 0);
    F.Rgb(255, 0, 0);
    F.Rgb(0, 0, 255);
    F.PixelsStartHere();
    for (Byte V : {3, 1, 0, 3, 2, 1, 2, 0}) F.U8(V);  // bottom row: 3 x red, then blue red blue
    for (Byte V : {0, 0}) F.U8(V);                    // end of line
    for (Byte V : {0, 2, 4, 0, 2, 2, 0, 1}) F.U8(V);  // delta 4 right, 2 x blue, end of bitmap
    F.Finish();
    TBitmap* B = Load(F.Bytes);
    EXPECT_EQ(B->GetPixelFormat(), pf8bit);
    const TColor Bottom[6] = {clRed, clRed, clRed, clBlue, clRed, clBlue};
    const TColor Top[6] = {clBlack, clBlack, clBlack, clBlack, clBlue, clBlue};
    for (int X = 0; X < 6; ++X) {
      EXPECT_EQ(Hex(B->GetPixel(X, 1)), Hex(Bottom[X])) << X;
      EXPECT_EQ(Hex(B->GetPixel(X, 0)), Hex(Top[X])) << X;
    }
    B->Free();
  }
  // Run-length encoded, 4 bits: runs alternate two colours.
  {
    TBmpBuilder F;
    F.Headers(5, 1, 4, BI_RLE4, 2);
    F.Rgb(255, 255, 255);
    F.Rgb(0, 128, 0);
    F.PixelsStartHere();
    for (Byte V : {5, 0x01, 0, 1}) F.U8(V);
    F.Finish();
    TBitmap* B = Load(F.Bytes);
    for (int X = 0; X < 5; ++X) EXPECT_EQ(B->GetPixel(X, 0), X % 2 ? clGreen : clWhite) << X;
    B->Free();
  }
  // The old core header with three-byte palette entries.
  {
    TBmpBuilder F;
    F.U16(0x4D42);
    F.U32(0);
    F.U32(0);
    F.U32(0);
    F.U32(12);
    F.U16(2);
    F.U16(1);
    F.U16(1);
    F.U16(1);
    for (Byte V : {0, 0, 128, 255, 255, 0}) F.U8(V);  // maroon, aqua
    F.PixelsStartHere();
    for (Byte V : {0x40, 0, 0, 0}) F.U8(V);
    F.Finish();
    TBitmap* B = Load(F.Bytes);
    EXPECT_EQ(B->GetPixel(0, 0), clMaroon);
    EXPECT_EQ(B->GetPixel(1, 0), clAqua);
    EXPECT_FALSE(B->GetMonochrome());  // one bit per pixel, but not black and white
    B->Free();
  }
  // Bit fields: 5-6-5 at 16 bits and an alpha channel at 32 bits.
  {
    TBmpBuilder F;
    F.Headers(1, 1, 16, BI_BITFIELDS, 0);
    F.U32(0xF800);
    F.U32(0x07E0);
    F.U32(0x001F);
    F.PixelsStartHere();
    F.U16(0x07E0 | 0x001F);
    F.U16(0);
    F.Finish();
    TBitmap* B = Load(F.Bytes);
    EXPECT_EQ(B->GetPixelFormat(), pf16bit);
    EXPECT_EQ(B->GetPixel(0, 0), clAqua);
    B->Free();
  }
}

TEST(Bitmap, DamagedFilesAreRefusedAndTheOldPictureStays) {
  auto File = [](int32_t W, int32_t H, int Bits, uint32_t Compression, size_t PixelBytes) {
    TBmpBuilder F;
    F.Headers(W, H, Bits, Compression, 0);
    if (Bits <= 8)
      for (int I = 0; I < (1 << Bits); ++I) F.Rgb(Byte(I), Byte(I), Byte(I));
    F.PixelsStartHere();
    F.Bytes.resize(F.Bytes.size() + PixelBytes, 0);
    F.Finish();
    return F.Bytes;
  };
  struct TCase {
    const char* What;
    std::vector<Byte> Bytes;
  };
  const TCase Cases[] = {
      {"empty", {}},
      {"no header", {'B', 'M'}},
      {"not a bitmap", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"truncated pixels", File(4, 4, 24, BI_RGB, 47)},
      {"zero width", File(0, 4, 24, BI_RGB, 16)},
      {"bad bit count", File(4, 4, 7, BI_RGB, 64)},
      {"bad compression", File(4, 4, 24, 9, 64)},
      {"RLE at 24 bits", File(4, 4, 24, BI_RLE8, 64)},
      {"huge run-length picture", File(60000, 60000, 8, BI_RLE8, 4)},
  };
  TBitmap* B = TBitmap::Create(3, 2);
  B->SetPixel(1, 1, clRed);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TBytesStream* S = TBytesStream::Create(C.Bytes);
    try {
      B->LoadFromStream(S);
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& E) {
      EXPECT_EQ(E.Message(), "Bitmap image is not valid");
    }
    S->Free();
    EXPECT_EQ(B->GetWidth(), 3);
    EXPECT_EQ(B->GetPixel(1, 1), clRed);
  }
  B->Free();
}

TEST(Bitmap, TheProgramsBitmapResourcesLoadByName) {
  struct TCase {
    const char* Name;
    int Width, Height;
    TColor Transparent;
  };
  const TCase Cases[] = {
      {"KVXDSGNONVISIBLE", 24, 24, clFuchsia},    {"KVXPICURSOR", 9, 9, clFuchsia},
      {"KVXIDE_COMPPALARROW", 16, 16, clOlive},   {"kvxide_comppaldropdown", 5, 8, clOlive},
      {"KVX_SPRIGFAKE", 16, 16, clFuchsia},       {"KVX_SPRIGFAKECOLLECTION", 16, 16, clFuchsia},
      {"KVX_SPRIGPERSISTENT", 16, 16, clFuchsia}, {"KVX_SPRIGCOLLECTION", 16, 16, clFuchsia},
      {"KVX_SPRIGCOMPONENT", 16, 16, clFuchsia},  {"KVX_SPRIGCONTROL", 16, 16, clFuchsia},
      {"KVX_SPRIGWINCONTROL", 16, 16, clFuchsia}, {"KVX_SPRIGCONTAINER", 16, 16, clFuchsia},
      {"KVX_SPRIGFORM", 16, 16, clFuchsia},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TBitmap* B = TBitmap::Create();
    B->LoadFromResourceName(C.Name);
    EXPECT_EQ(B->GetWidth(), C.Width);
    EXPECT_EQ(B->GetHeight(), C.Height);
    EXPECT_EQ(B->GetPixelFormat(), pf4bit);
    EXPECT_EQ(B->GetTransparentMode(), tmAuto);
    EXPECT_EQ(Hex(B->GetTransparentColor()), Hex(C.Transparent));
    B->Free();
  }
  // The cursor glyph: a double chevron whose black pixels the inspector recolours.
  TBitmap* Cursor = TBitmap::Create();
  Cursor->LoadFromResourceName(nullptr, "KVXPICURSOR");
  const std::vector<std::vector<int>> BlackByRow = {{},           {0, 1, 4, 5}, {1, 2, 5, 6},
                                                    {2, 3, 6, 7}, {3, 4, 7, 8}, {2, 3, 6, 7},
                                                    {1, 2, 5, 6}, {0, 1, 4, 5}, {}};
  for (int Y = 0; Y < 9; ++Y) {
    std::vector<int> Black;
    for (int X = 0; X < 9; ++X)
      if (Cursor->GetPixel(X, Y) == clBlack) Black.push_back(X);
    EXPECT_EQ(Black, BlackByRow[size_t(Y)]) << "row " << Y;
  }
  Cursor->Free();
  TBitmap* None = TBitmap::Create();
  EXPECT_THROW(None->LoadFromResourceName("NOSUCHBITMAP"), EResNotFound);
  None->Free();
}

TEST(Bitmap, StreamDataIsALengthThenTheFile) {
  TBitmap* A = TBitmap::Create(2, 2);
  A->SetPixelFormat(pf24bit);
  A->SetPixel(0, 0, clNavy);
  TBytesStream* S = TBytesStream::Create();
  A->WriteData(S);
  const std::vector<Byte> File = Save(A);
  ASSERT_EQ(S->Bytes().size(), File.size() + 4);
  uint32_t Length;
  std::memcpy(&Length, S->Bytes().data(), 4);
  EXPECT_EQ(Length, File.size());
  EXPECT_TRUE(std::equal(File.begin(), File.end(), S->Bytes().begin() + 4));
  S->SetPosition(0);
  TBitmap* B = TBitmap::Create();
  B->ReadData(S);
  EXPECT_EQ(B->GetPixel(0, 0), clNavy);
  EXPECT_EQ(S->GetPosition(), S->GetSize());
  S->Free();
  // An empty bitmap is a zero length, and reads back empty.
  TBitmap* Empty = TBitmap::Create();
  TBytesStream* E = TBytesStream::Create();
  Empty->WriteData(E);
  EXPECT_EQ(E->Bytes(), std::vector<Byte>(4, 0));
  E->SetPosition(0);
  B->ReadData(E);
  EXPECT_TRUE(B->GetEmpty());
  E->Free();
  Empty->Free();

  // As a published bitmap (a glyph), the same data is the binary property "Data".
  TGtHolder* H = TGtHolder::Create(nullptr);
  H->SetName("Holder");
  H->GetGlyph()->Assign(A);
  const String Text = ComponentToText(H);
  EXPECT_NE(Text.find("Glyph.Data = {"), String::npos) << Text;
  TGtHolder* H2 = TGtHolder::Create(nullptr);
  TextToComponent(Text, H2);
  EXPECT_EQ(H2->GetGlyph()->GetWidth(), 2);
  EXPECT_EQ(H2->GetGlyph()->GetPixel(0, 0), clNavy);
  H->Free();
  H2->Free();
  A->Free();
  B->Free();
}

TEST(Bitmap, TransparencyMasksAndMonochrome) {
  TBitmap* B = TBitmap::Create(4, 3);
  B->SetPixel(0, 2, clFuchsia);  // bottom-left
  B->SetPixel(2, 0, clFuchsia);
  EXPECT_EQ(B->GetTransparentColor(), clFuchsia);
  B->SetTransparentColor(clWhite);
  EXPECT_EQ(B->GetTransparentMode(), tmFixed);
  EXPECT_EQ(B->GetTransparentColor(), clWhite);
  B->SetTransparentMode(tmAuto);
  EXPECT_EQ(B->GetTransparentColor(), clFuchsia);
  B->SetTransparentMode(tmFixed);  // fixes the colour it has now
  B->SetPixel(0, 2, clBlue);
  EXPECT_EQ(B->GetTransparentColor(), clFuchsia);

  // The mask has a set (white) bit where the transparent colour is.
  HBITMAP Mask = B->GetMaskHandle();
  ASSERT_NE(Mask, nullptr);
  BITMAP Info;
  ASSERT_NE(GetObject(Mask, sizeof(Info), &Info), 0);
  EXPECT_EQ(Info.bmBitsPixel, 1);
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Mask);
  EXPECT_EQ(GetPixel(DC, 2, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(DC, 1, 0), RGB(0, 0, 0));
  SelectObject(DC, Old);
  DeleteDC(DC);

  B->Mask(clFuchsia);
  EXPECT_TRUE(B->GetMonochrome());
  EXPECT_EQ(B->GetPixel(2, 0), clWhite);
  EXPECT_EQ(B->GetPixel(0, 2), clBlack);

  // Monochrome keeps white and turns every other colour black.
  TBitmap* C = TBitmap::Create(3, 1);
  C->SetPixel(0, 0, clSilver);
  C->SetPixel(2, 0, clYellow);
  C->SetMonochrome(true);
  EXPECT_EQ(C->GetPixel(0, 0), clBlack);
  EXPECT_EQ(C->GetPixel(1, 0), clWhite);
  EXPECT_EQ(C->GetPixel(2, 0), clBlack);
  EXPECT_EQ(C->GetTransparentColor(), clWhite);
  C->Free();
  B->Free();
}

TEST(Bitmap, SizesAndPixelFormats) {
  TBitmap* B = TBitmap::Create(2, 2);
  EXPECT_NE(B->GetHandle(), nullptr);
  EXPECT_EQ(B->GetPixel(1, 1), clWhite);  // new pixels are white
  B->SetPixel(1, 1, clRed);
  B->GetCanvas()->GetBrush()->SetColor(clBlue);
  B->SetSize(4, 3);
  EXPECT_EQ(B->GetPixel(1, 1), clRed);   // kept
  EXPECT_EQ(B->GetPixel(3, 2), clBlue);  // new pixels take the canvas's brush colour
  EXPECT_EQ(B->GetPixel(4, 0), clNone);  // outside
  EXPECT_THROW(B->SetSize(-1, 3), EInvalidGraphic);
  EXPECT_THROW(B->GetScanLine(3), EInvalidGraphicOperation);

  // The handle is a 32-bit section whose rows are the scan lines.
  DIBSECTION DS;
  ASSERT_NE(GetObject(B->GetHandle(), sizeof(DS), &DS), 0);
  EXPECT_EQ(DS.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(DS.dsBm.bmWidth, 4);
  auto* Row = static_cast<uint32_t*>(B->GetScanLine(2));
  EXPECT_EQ(Row[3] & 0xFFFFFF, 0x0000FFu);  // blue in 0xRRGGBB

  // A palette format maps the pixels to its nearest colours at once.
  B->SetPixel(0, 0, TColor(RGB(250, 10, 5)));
  B->SetPixelFormat(pf4bit);
  EXPECT_EQ(B->GetPaletteColors().size(), 16u);
  EXPECT_EQ(B->GetPixel(0, 0), clRed);
  B->SetPaletteColors({clBlack, clMaroon});
  EXPECT_EQ(B->GetPixel(0, 0), clMaroon);
  EXPECT_EQ(B->GetPixel(3, 2), clBlack);
  B->SetPixelFormat(pf24bit);
  EXPECT_TRUE(B->GetPaletteColors().empty());

  B->SetSize(0, 0);
  EXPECT_TRUE(B->GetEmpty());
  EXPECT_EQ(B->GetHandle(), nullptr);
  B->Free();
}

TEST(Bitmap, EveryTruncationOfAFileIsRefusedWithoutReadingPastTheData) {
  // A 4-bit file, a run-length encoded one, an icon and image-list data, cut at every length.
  TBitmap* Sample = TBitmap::Create(7, 5);
  for (int X = 0; X < 7; ++X) Sample->SetPixel(X, X % 5, clRed);
  Sample->SetPixelFormat(pf4bit);
  const std::vector<Byte> Bmp = Save(Sample);
  TBmpBuilder Rle;
  Rle.Headers(4, 2, 8, BI_RLE8, 2);
  Rle.Rgb(0, 0, 0);
  Rle.Rgb(255, 255, 255);
  Rle.PixelsStartHere();
  for (Byte V : {4, 1, 0, 0, 0, 4, 0, 1, 0, 1, 0, 0}) Rle.U8(V);
  Rle.Finish();
  TIcon* Icon = TIcon::Create();
  Icon->Assign(Sample);
  TBytesStream* IconBytes = TBytesStream::Create();
  Icon->SaveToStream(IconBytes);
  TImageList* List = TImageList::Create(nullptr, 7, 5);
  List->AddMasked(Sample, clRed);
  TBytesStream* ListBytes = TBytesStream::Create();
  List->WriteData(ListBytes);

  struct TCase {
    const char* What;
    std::vector<Byte> Bytes;
    std::function<void(TStream*)> Read;
  };
  // Makes an object, reads the stream into it and frees it again, also when the read fails.
  auto ReadInto = [](auto* AObject, auto ARead) {
    return [AObject, ARead](TStream* S) mutable {
      auto* Obj = AObject();
      try {
        ARead(Obj, S);
      } catch (...) {
        Obj->Free();
        throw;
      }
      Obj->Free();
    };
  };
  auto NewBitmap = [] { return TBitmap::Create(); };
  auto LoadBitmap = [](TBitmap* B, TStream* S) { B->LoadFromStream(S); };
  const TCase Cases[] = {
      {"bmp", Bmp, ReadInto(+NewBitmap, LoadBitmap)},
      {"rle", Rle.Bytes, ReadInto(+NewBitmap, LoadBitmap)},
      {"ico", IconBytes->Bytes(),
       ReadInto(
           +[] { return TIcon::Create(); }, [](TIcon* I, TStream* S) { I->LoadFromStream(S); })},
      {"image list", ListBytes->Bytes(),
       ReadInto(
           +[] { return TImageList::Create(nullptr); },
           [](TImageList* L, TStream* S) { L->ReadData(S); })},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    for (size_t N = 0; N < C.Bytes.size(); ++N) {
      // The cut copy lives in a buffer of its own size, so AddressSanitizer sees any overread.
      TBytesStream* S =
          TBytesStream::Create(TBytes(C.Bytes.begin(), C.Bytes.begin() + std::ptrdiff_t(N)));
      bool Refused = false;
      try {
        C.Read(S);
      } catch (const Exception&) {
        Refused = true;
      }
      S->Free();
      EXPECT_TRUE(Refused) << "cut at " << N;
    }
    TBytesStream* Whole = TBytesStream::Create(C.Bytes);
    EXPECT_NO_THROW(C.Read(Whole));
    Whole->Free();
  }
  IconBytes->Free();
  ListBytes->Free();
  List->Free();
  Icon->Free();
  Sample->Free();
}

TEST(Bitmap, HandlesFromElsewhereAreTakenOverAndGivenAway) {
  // A 2 x 1 colour bitmap made by the window system: red, then blue.
  const uint32_t Bits[2] = {0xFFFF0000u, 0xFF0000FFu};
  HBITMAP H = CreateBitmap(2, 1, 1, 32, Bits);
  ASSERT_NE(H, nullptr);
  TBitmap* B = TBitmap::Create();
  B->SetHandle(H);  // the bitmap now owns (and has deleted) H
  EXPECT_EQ(GetObjectType(H), 0u);
  EXPECT_EQ(B->GetWidth(), 2);
  EXPECT_EQ(B->GetPixel(0, 0), clRed);
  EXPECT_EQ(B->GetPixel(1, 0), clBlue);
  HBITMAP Mine = B->ReleaseHandle();
  EXPECT_TRUE(B->GetEmpty());
  BITMAP Info;
  ASSERT_NE(GetObject(Mine, sizeof(Info), &Info), 0);
  EXPECT_EQ(Info.bmWidth, 2);
  EXPECT_TRUE(DeleteObject(Mine));
  B->Free();
}
