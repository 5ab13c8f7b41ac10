// Pictures: files of every registered format, formats recognised from their bytes, the "Data"
// property of component streams, icons and the table of formats.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// A 12 x 10 picture: four coloured quadrants and a fuchsia (transparent) corner block.
TBitmap* MakeSample() {
  TBitmap* B = TBitmap::Create(12, 10);
  B->SetPixelFormat(pf24bit);
  TCanvas* C = B->GetCanvas();
  const TColor Quadrants[4] = {clRed, clLime, clBlue, clYellow};
  for (int Q = 0; Q < 4; ++Q) {
    C->GetBrush()->SetColor(Quadrants[Q]);
    // Q % 2 picks the column and Q / 2 the row: Q = 2 gives Bounds(0, 5, 6, 5), the blue quadrant
    // at the bottom left.
    C->FillRect(Bounds((Q % 2) * 6, (Q / 2) * 5, 6, 5));
  }
  C->GetBrush()->SetColor(clFuchsia);
  // The block covers the bottom-left pixel (0, 9), which is where a bitmap's transparent colour is
  // taken from. It cuts four pixels out of the blue quadrant.
  C->FillRect(Rect(0, 8, 2, 10));
  return B;
}

int ColorDistance(TColor A, TColor B) {
  int D = 0;
  // The result is the largest difference in one channel and not the sum: channels that differ by
  // 15, 0 and 10 give 15. A tolerance therefore limits each channel on its own.
  for (int Shift : {0, 8, 16})
    D = std::max(D, std::abs(((A >> Shift) & 0xFF) - ((B >> Shift) & 0xFF)));
  return D;
}

// A 1 x 1 GIF file whose only pixel is red.
const std::vector<Byte> RedGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                  0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                  0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

void WriteFile(const String& AName, const std::vector<Byte>& ABytes) {
  // The file is closed when F goes out of scope, so its bytes are on hand for the load that
  // follows the call.
  std::ofstream F(AName, std::ios::binary);
  F.write(reinterpret_cast<const char*>(ABytes.data()), std::streamsize(ABytes.size()));
}

std::vector<Byte> ReadFileBytes(const String& AName) {
  std::ifstream F(AName, std::ios::binary);
  // Stream buffer iterators take the bytes as they are, white space included. A file that cannot
  // be opened gives an empty vector.
  return std::vector<Byte>(std::istreambuf_iterator<char>(F), {});
}

}  // namespace

// Each case goes round once: the sample bitmap is saved under an extension, the file's first bytes
// are checked, and a second picture loads it, draws it and saves it again. The upper-case "JPEG"
// case shows that the extension is matched without regard to case.
TEST(Picture, FilesOfEveryFormatChooseTheirClassByExtension) {
  struct TCase {
    const char* Ext;
    TClass Class;
    int Tolerance;  // lossy formats differ a little
    const char* Signature;
  };
  const TCase Cases[] = {
      {"bmp", TBitmap::StaticClass(), 0, "BM"},
      {"png", TPngImage::StaticClass(), 0, "\x89PNG"},
      {"jpg", TJPEGImage::StaticClass(), 64, "\xFF\xD8\xFF"},
      {"JPEG", TJPEGImage::StaticClass(), 64, "\xFF\xD8\xFF"},
      {"ico", TIcon::StaticClass(), 0, "\0\0\1\0"},
  };
  const String Dir = TempDir();
  TBitmap* Sample = MakeSample();
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Ext);
    const String Name = Dir + "/sample." + C.Ext;
    TPicture* P = TPicture::Create();
    P->SetBitmap(Sample);
    P->SaveToFile(Name);  // converted to the format the extension names
    const std::vector<Byte> Bytes = ReadFileBytes(Name);
    // The comparison below reads up to four bytes, so a shorter file has to end the test here.
    ASSERT_GE(Bytes.size(), 4u);
    // The icon signature begins with a zero byte, so strlen returns 0 for it; the length then
    // falls back to 4 to compare all of its bytes.
    EXPECT_EQ(std::memcmp(Bytes.data(), C.Signature,
                          std::strlen(C.Signature) ? std::strlen(C.Signature) : 4),
              0);
    TPicture* Q = TPicture::Create();
    Q->LoadFromFile(Name);
    ASSERT_NE(Q->GetGraphic(), nullptr);
    EXPECT_EQ(Q->GetGraphic()->ClassType(), C.Class);
    EXPECT_EQ(Q->GetWidth(), 12);
    EXPECT_EQ(Q->GetHeight(), 10);
    // Drawn onto a bitmap, the picture shows the sample's pixels.
    TBitmap* Shown = TBitmap::Create(12, 10);
    Shown->GetCanvas()->Draw(0, 0, Q->GetGraphic());
    for (int Y = 0; Y < 10; ++Y)
      for (int X = 0; X < 12; ++X) {
        // Pixels at a colour edge blur in JPEG files: only the inner ones are compared there.
        if (C.Tolerance && (X % 6 == 0 || X % 6 == 5 || Y % 5 == 0 || Y % 5 == 4 || Y >= 7))
          continue;
        // For the JPEG cases this leaves columns 1 to 4 and 7 to 10 in rows 1 to 3 and 6. Rows
        // from 7 down are skipped because the fuchsia block starts at row 8.
        EXPECT_LE(ColorDistance(Shown->GetPixel(X, Y), Sample->GetPixel(X, Y)), C.Tolerance)
            << X << "," << Y << " " << Hex(Shown->GetPixel(X, Y));
      }
    Shown->Free();
    // Saving again keeps the file's own format and bytes.
    const String Again = Dir + "/again." + C.Ext;
    Q->SaveToFile(Again);
    // The loaded data is written back without encoding it anew, which for JPEG would change the
    // pixels once more.
    EXPECT_EQ(ReadFileBytes(Again), Bytes);
    P->Free();
    Q->Free();
  }
  Sample->Free();
  // TempDir leaves the removal of its folder to the caller.
  std::filesystem::remove_all(Dir);
}

TEST(Picture, GifFilesAreReadAndKeptButNotWrittenAnew) {
  const String Dir = TempDir();
  WriteFile(Dir + "/red.gif", RedGif);
  TPicture* P = TPicture::Create();
  P->LoadFromFile(Dir + "/red.gif");
  ASSERT_NE(dynamic_cast<TGIFImage*>(P->GetGraphic()), nullptr);
  EXPECT_EQ(P->GetWidth(), 1);
  TBitmap* Shown = TBitmap::Create(1, 1);
  Shown->GetCanvas()->Draw(0, 0, P->GetGraphic());
  EXPECT_EQ(Shown->GetPixel(0, 0), clRed);
  Shown->Free();
  P->SaveToFile(Dir + "/copy.gif");
  // The copy matches byte for byte because the picture keeps the data it was loaded from, and that
  // is what makes this GIF savable.
  EXPECT_EQ(ReadFileBytes(Dir + "/copy.gif"), RedGif);
  // A GIF picture made from pixels cannot be written; the error says so and no file appears.
  TGIFImage* Made = TGIFImage::Create();
  TBitmap* Sample = MakeSample();
  // Assign gives the object pixels it can show, hence the width of 12, but no GIF data that could
  // be written.
  Made->Assign(Sample);
  EXPECT_EQ(Made->GetWidth(), 12);
  EXPECT_THROW(Made->SaveToFile(Dir + "/made.gif"), EInvalidGraphicOperation);
  EXPECT_FALSE(FileExists(Dir + "/made.gif"));
  Made->Free();
  Sample->Free();
  P->Free();
  std::filesystem::remove_all(Dir);
}

TEST(Picture, UnreadableFilesLeaveTheOldPicture) {
  const String Dir = TempDir();
  TPicture* P = TPicture::Create();
  TBitmap* Sample = MakeSample();
  P->SetBitmap(Sample);
  // The picture holds its own copy, so the sample can go before the failing loads are tried.
  Sample->Free();
  // The first four files begin with their format's signature, so it is the reader of that format
  // that has to refuse them. The last one already fails on its extension.
  WriteFile(Dir + "/bad.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  WriteFile(Dir + "/bad.bmp", {'B', 'M', 0, 0});
  WriteFile(Dir + "/bad.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0});
  WriteFile(Dir + "/bad.ico",
            {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0xFF, 0xFF, 0, 0, 22, 0, 0, 0});
  WriteFile(Dir + "/picture.xyz", {1, 2, 3});
  struct TCase {
    const char* File;
    const char* Message;
  };
  const TCase Cases[] = {
      {"bad.png", "PNG image is not valid"},
      {"bad.bmp", "Bitmap image is not valid"},
      {"bad.jpg", "JPEG image is not valid"},
      {"bad.ico", "Icon image is not valid"},
      {"picture.xyz", "Unknown picture file extension (.xyz)"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    // A try block is used in place of EXPECT_THROW because the message matters too, and it differs
    // from case to case.
    try {
      P->LoadFromFile(Dir + "/" + C.File);
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    // A load must not let go of the old graphic until the new one has been read. The same picture
    // serves all the cases, so a loss in one would also show in the next.
    ASSERT_NE(dynamic_cast<TBitmap*>(P->GetGraphic()), nullptr);
    EXPECT_EQ(P->GetWidth(), 12);
  }
  // The extension is a known one here, so the load gets as far as opening the file and fails with
  // the file error instead of a graphic error.
  EXPECT_THROW(P->LoadFromFile(Dir + "/missing.bmp"), EFOpenError);
  P->Free();
  std::filesystem::remove_all(Dir);
}

// A stream has no file name to choose a class by, so the picture must recognise the format from
// the data alone.
TEST(Picture, StreamsKnowTheFormatFromItsFirstBytes) {
  TBitmap* Sample = MakeSample();
  TPngImage* Png = TPngImage::Create();
  Png->Assign(Sample);
  struct TCase {
    TGraphic* Graphic;
    TClass Class;
  };
  TIcon* Icon = TIcon::Create();
  Icon->Assign(Sample);
  const TCase Cases[] = {{Sample, TBitmap::StaticClass()},
                         {Png, TPngImage::StaticClass()},
                         {Icon, TIcon::StaticClass()}};
  for (const TCase& C : Cases) {
    TMemoryStream* S = TMemoryStream::Create();
    C.Graphic->SaveToStream(S);
    // Saving leaves the position at the end, so the stream has to be rewound before the picture
    // can read it.
    S->SetPosition(0);
    TPicture* P = TPicture::Create();
    P->LoadFromStream(S);
    EXPECT_EQ(P->GetGraphic()->ClassType(), C.Class);
    EXPECT_EQ(P->GetWidth(), 12);
    P->Free();
    S->Free();
  }
  TBytesStream* Junk = TBytesStream::Create(TBytes{1, 2, 3, 4, 5, 6, 7, 8});
  TPicture* P = TPicture::Create();
  EXPECT_THROW(P->LoadFromStream(Junk), EInvalidGraphic);
  P->Free();
  Junk->Free();
  Icon->Free();
  Png->Free();
  Sample->Free();
}

// The data is one byte with the length of the class name, the name, and then the graphic's own
// data, which bitmaps and JPEG images precede with a four-byte length. For TBitmap the name takes
// bytes 1 to 7 and the length starts at byte 8; for TPngImage the image data itself starts at byte
// 10.
TEST(Picture, DataPropertyIsTheClassNameThenTheGraphicsData) {
  TBitmap* Sample = MakeSample();
  struct TCase {
    const char* ClassName;
    // Returns a new graphic that the loop has to free.
    std::function<TGraphic*()> Make;
    bool LengthFirst;
  };
  const TCase Cases[] = {
      {"TBitmap",
       [&] {
         TBitmap* B = TBitmap::Create();
         B->Assign(Sample);
         return B;
       },
       true},
      {"TPngImage",
       [&] {
         TPngImage* G = TPngImage::Create();
         G->Assign(Sample);
         return G;
       },
       false},
      {"TJPEGImage",
       [&] {
         TJPEGImage* G = TJPEGImage::Create();
         G->Assign(Sample);
         return G;
       },
       true},
      {"TIcon",
       [&] {
         TIcon* G = TIcon::Create();
         G->Assign(Sample);
         return G;
       },
       false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.ClassName);
    TGraphic* G = C.Make();
    TPicture* P = TPicture::Create();
    // The picture takes a copy, so G stays with the test and both are freed at the end of the
    // loop.
    P->SetGraphic(G);
    TBytesStream* S = TBytesStream::Create();
    P->WriteData(S);
    const TBytes& Bytes = S->Bytes();
    const size_t NameLength = std::strlen(C.ClassName);
    ASSERT_GT(Bytes.size(), NameLength + 1);
    EXPECT_EQ(Bytes[0], NameLength);
    EXPECT_EQ(String(Bytes.begin() + 1, Bytes.begin() + 1 + std::ptrdiff_t(NameLength)),
              C.ClassName);
    TBytesStream* File = TBytesStream::Create();
    // The same graphic saved on its own gives the size that the data part must have.
    G->SaveToStream(File);
    const size_t Rest = Bytes.size() - 1 - NameLength;
    if (C.LengthFirst) {
      uint32_t Length;
      // Copied out bytewise, since the offset need not be a multiple of four: for TJPEGImage it is
      // 11.
      std::memcpy(&Length, &Bytes[1 + NameLength], 4);
      EXPECT_EQ(Length, File->Bytes().size());
      // The extra four bytes are the length field, which does not count itself.
      EXPECT_EQ(Rest, File->Bytes().size() + 4);
    } else {
      EXPECT_EQ(Rest, File->Bytes().size());
    }
    File->Free();
    S->SetPosition(0);
    TPicture* Q = TPicture::Create();
    Q->ReadData(S);
    ASSERT_NE(Q->GetGraphic(), nullptr);
    EXPECT_STREQ(Q->GetGraphic()->ClassName().c_str(), C.ClassName);
    EXPECT_EQ(Q->GetWidth(), 12);
    // Reading must use up exactly what was written, also for the classes that store no length, or
    // whatever follows in a stream would be read from the wrong place.
    EXPECT_EQ(S->GetPosition(), S->GetSize());
    Q->Free();
    S->Free();
    P->Free();
    G->Free();
  }

  // In a component stream: "Picture.Data", read back into the same class; no picture, no data.
  TGtHolder* H = TGtHolder::Create(nullptr);
  H->SetName("Holder");
  EXPECT_EQ(ComponentToText(H).find("Picture.Data"), String::npos);
  TPngImage* Png = TPngImage::Create();
  Png->Assign(Sample);
  H->GetPicture()->SetGraphic(Png);
  Png->Free();
  const String Text = ComponentToText(H);
  EXPECT_NE(Text.find("Picture.Data = {"), String::npos) << Text;
  TGtHolder* H2 = TGtHolder::Create(nullptr);
  TextToComponent(Text, H2);
  // H2 began with an empty picture, so its class can only come from the name stored in the data.
  ASSERT_NE(dynamic_cast<TPngImage*>(H2->GetPicture()->GetGraphic()), nullptr);
  EXPECT_EQ(H2->GetPicture()->GetWidth(), 12);
  H->Free();
  H2->Free();

  // An unknown class name is refused with its name.
  TBytesStream* Unknown = TBytesStream::Create(TBytes{5, 'T', 'F', 'o', 'o', 'X', 0, 0});
  TPicture* Q = TPicture::Create();
  try {
    Q->ReadData(Unknown);
    ADD_FAILURE();
  } catch (const EInvalidGraphic& E) {
    EXPECT_EQ(E.Message(), "Unknown picture format TFooX");
  }
  EXPECT_EQ(Q->GetGraphic(), nullptr);
  Q->Free();
  Unknown->Free();
  Sample->Free();
}

TEST(Picture, IconsMaskTheirTransparentPixels) {
  TBitmap* Sample = MakeSample();
  // This has to come before the Assign below, which turns the bitmap's transparent pixels into the
  // icon's mask.
  Sample->SetTransparent(true);  // the bottom-left fuchsia block
  TIcon* Icon = TIcon::Create();
  Icon->Assign(Sample);
  EXPECT_TRUE(Icon->GetTransparent());
  EXPECT_THROW(Icon->SetWidth(20), EInvalidGraphicOperation);
  TMemoryStream* S = TMemoryStream::Create();
  Icon->SaveToStream(S);
  S->SetPosition(0);
  TIcon* Back = TIcon::Create();
  Back->LoadFromStream(S);
  EXPECT_EQ(Back->GetWidth(), 12);
  TBitmap* Shown = TBitmap::Create(12, 10);
  // Grey does not occur in the sample, so a grey pixel after drawing must be background that shows
  // through the mask.
  Shown->GetCanvas()->GetBrush()->SetColor(clGray);
  Shown->GetCanvas()->FillRect(Rect(0, 0, 12, 10));
  Shown->GetCanvas()->Draw(0, 0, Back);
  EXPECT_EQ(Shown->GetPixel(0, 9), clGray);  // masked
  EXPECT_EQ(Shown->GetPixel(1, 8), clGray);
  // Column 2 lies just right of the block, so the mask must end here and the blue quadrant show
  // again.
  EXPECT_EQ(Shown->GetPixel(2, 9), clBlue);
  EXPECT_EQ(Shown->GetPixel(11, 0), clLime);

  // The handle carries the same image; an icon made from it draws the same.
  HICON H = Back->GetHandle();
  ASSERT_NE(H, nullptr);
  TIcon* FromHandle = TIcon::Create();
  FromHandle->SetHandle(H);
  EXPECT_EQ(FromHandle->GetWidth(), 12);
  // Painting over the first drawing makes sure that the pixels checked next come from the second
  // icon.
  Shown->GetCanvas()->FillRect(Rect(0, 0, 12, 10));
  Shown->GetCanvas()->Draw(0, 0, FromHandle);
  EXPECT_EQ(Shown->GetPixel(0, 9), clGray);
  EXPECT_EQ(Shown->GetPixel(5, 2), clRed);
  FromHandle->Free();
  Shown->Free();
  S->Free();
  Back->Free();
  Icon->Free();
  Sample->Free();
}

TEST(Picture, TheTableOfFormats) {
  // The lookup takes an extension with or without its dot and in either case.
  EXPECT_EQ(GraphicClassOfExtension(".BMP"), TGraphicClass(TBitmap::StaticClass()));
  EXPECT_EQ(GraphicClassOfExtension("jpeg"), TGraphicClass(TJPEGImage::StaticClass()));
  // An unknown extension gives the empty class value and no exception.
  EXPECT_EQ(GraphicClassOfExtension("tiff"), TGraphicClass());
  EXPECT_EQ(GraphicClassOfName("tpngimage"), TGraphicClass(TPngImage::StaticClass()));
  EXPECT_EQ(GraphicExtension(TIcon::StaticClass()), "ico");
  // Asking for TGraphic takes in the classes of all registered formats, while asking for TBitmap
  // below lists its own extension only.
  EXPECT_EQ(GraphicFileMask(TGraphic::StaticClass()), "*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif");
  EXPECT_EQ(GraphicFilter(TBitmap::StaticClass()), "All (*.bmp)|*.bmp|Bitmaps (*.bmp)|*.bmp");
  const String All = GraphicFilter(TGraphic::StaticClass());
  // Searching backwards from position 0 can match only at the start, so this tests how the filter
  // begins.
  EXPECT_EQ(All.rfind("All (*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif)|", 0), 0u) << All;
  EXPECT_NE(All.find("|Portable Network Graphics (*.png)|*.png"), String::npos) << All;

  // A registration takes an extension over; unregistering a class removes its extensions.
  RegisterFileFormat("dib", "Device Independent Bitmaps", TBitmap::StaticClass());
  EXPECT_EQ(GraphicClassOfExtension("dib"), TGraphicClass(TBitmap::StaticClass()));
  RegisterFileFormat("dib", "Pictures", TGIFImage::StaticClass());
  EXPECT_EQ(GraphicClassOfExtension("dib"), TGraphicClass(TGIFImage::StaticClass()));
  // Both "gif" and the "dib" it took over belong to this class, so both go; "dib" does not fall
  // back to TBitmap.
  UnregisterGraphicClass(TGIFImage::StaticClass());
  EXPECT_EQ(GraphicClassOfExtension("gif"), TGraphicClass());
  EXPECT_EQ(GraphicClassOfExtension("dib"), TGraphicClass());
  // The table is shared by the whole process, so the format is put back for other tests that load
  // GIF files. "gif" stood last before, so adding it at the end restores the same mask.
  RegisterFileFormat("gif", "GIF Image", TGIFImage::StaticClass());
  EXPECT_EQ(GraphicFileMask(TGraphic::StaticClass()), "*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif");
}
