// Image lists: adding strips with masks and mask colours, drawing in each style against pixels,
// change links, index errors, and the "Bitmap" stream data.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"

#include <cstring>

namespace {

// A strip of AImages 16 x 16 images: image i is a square of colour Colors[i] inside a fuchsia
// border of 4 pixels.
const TColor StripColors[] = {clRed, clGreen, clBlue, clYellow, clNavy};

TBitmap* MakeStrip(int AImages) {
  TBitmap* B = TBitmap::Create(16 * AImages, 16);
  TCanvas* C = B->GetCanvas();
  for (int I = 0; I < AImages; ++I) {
    C->GetBrush()->SetColor(clFuchsia);
    C->FillRect(Bounds(16 * I, 0, 16, 16));
    C->GetBrush()->SetColor(StripColors[I]);
    C->FillRect(Bounds(16 * I + 4, 4, 8, 8));
  }
  return B;
}

struct TLinkLog {
  int Count = 0;
  TObject* Sender = nullptr;
  TNotifyEvent Event() {
    return TNotifyEvent::Bind(
        [](void* D, TObject* S) {
          auto* L = static_cast<TLinkLog*>(D);
          ++L->Count;
          L->Sender = S;
        },
        this);
  }
};

class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    List = TImageList::Create(nullptr);
    Target = TBitmap::Create(40, 20);
    Target->GetCanvas()->GetBrush()->SetColor(clWhite);
  }
  void TearDown() override {
    Target->Free();
    List->Free();
  }
  TColor At(int X, int Y) { return Target->GetPixel(X, Y); }
  TImageList* List = nullptr;
  TBitmap* Target = nullptr;
};

}  // namespace

TEST_F(ImageListTest, MaskColoursAndMaskBitmapsMakeTransparentPixels) {
  EXPECT_EQ(List->GetWidth(), 16);
  EXPECT_EQ(List->GetHeight(), 16);
  TBitmap* Strip = MakeStrip(3);
  EXPECT_EQ(List->AddMasked(Strip, clFuchsia), 0);
  EXPECT_EQ(List->GetCount(), 3);
  // clDefault takes the strip's transparent colour: its bottom-left pixel.
  EXPECT_EQ(List->AddMasked(Strip, clDefault), 3);
  EXPECT_EQ(List->GetCount(), 6);

  // A mask bitmap: white is transparent.
  TBitmap* Mask = TBitmap::Create(16, 16);
  Mask->GetCanvas()->GetBrush()->SetColor(clBlack);
  Mask->GetCanvas()->FillRect(Rect(0, 0, 8, 16));  // the left half shows
  EXPECT_EQ(List->Add(Strip, Mask), 6);            // the first image of the strip only has a mask
  Mask->Free();
  EXPECT_EQ(List->GetCount(), 9);

  Target->GetCanvas()->GetBrush()->SetColor(clGray);
  Target->GetCanvas()->FillRect(Rect(0, 0, 40, 20));
  List->Draw(Target->GetCanvas(), 0, 0, 1);
  EXPECT_EQ(At(0, 0), clGray);  // the fuchsia border is transparent
  EXPECT_EQ(At(8, 8), clGreen);
  List->Draw(Target->GetCanvas(), 20, 0, 6);
  EXPECT_EQ(At(22, 2), TColor(clFuchsia));  // left half shows, border and all
  EXPECT_EQ(At(30, 2), clGray);             // right half masked out
  EXPECT_EQ(At(27, 8), clRed);

  // An unmasked list draws every pixel in its own colour.
  List->SetMasked(false);
  List->Draw(Target->GetCanvas(), 0, 0, 1);
  EXPECT_EQ(At(0, 0), clFuchsia);
  List->SetMasked(true);

  // Too small a bitmap is refused and nothing changes.
  TBitmap* Small = TBitmap::Create(8, 8);
  EXPECT_THROW(List->AddMasked(Small, clWhite), EInvalidImageList);
  EXPECT_EQ(List->GetCount(), 9);
  Small->Free();
  Strip->Free();
}

TEST_F(ImageListTest, DrawingStylesDisabledImagesAndTheMask) {
  TBitmap* Strip = MakeStrip(1);
  List->AddMasked(Strip, clFuchsia);
  Strip->Free();
  TCanvas* C = Target->GetCanvas();
  C->GetBrush()->SetColor(clWhite);
  C->FillRect(Rect(0, 0, 40, 20));

  List->Draw(C, 0, 0, 0, /*AEnabled=*/false);
  const TColor Disabled = At(8, 8);
  const int R = GetRValue(COLORREF(Disabled)), G = GetGValue(COLORREF(Disabled)),
            B = GetBValue(COLORREF(Disabled));
  EXPECT_EQ(R, G);  // grey
  EXPECT_EQ(G, B);
  EXPECT_GT(R, 0x80);  // faded over the white background
  EXPECT_EQ(At(0, 0), clWhite);

  List->Draw(C, 20, 0, 0, dsNormal, itMask);
  EXPECT_EQ(At(28, 8), clBlack);  // the image's pixels
  EXPECT_EQ(At(20, 0), clWhite);  // transparent ones

  // Selected images blend half-way to the blend colour.
  List->SetBlendColor(clBlue);
  List->Draw(C, 0, 0, 0, dsSelected, itImage);
  EXPECT_EQ(Hex(At(8, 8)), Hex(TColor(RGB(127, 0, 127))));

  // A background colour fills what the mask leaves out.
  List->SetBkColor(clYellow);
  List->Draw(C, 20, 0, 0);
  EXPECT_EQ(At(20, 0), clYellow);
  EXPECT_EQ(At(28, 8), clRed);

  // Bad indexes draw nothing.
  C->FillRect(Rect(0, 0, 40, 20));
  List->Draw(C, 0, 0, 5);
  List->Draw(C, 0, 0, -1);
  EXPECT_EQ(At(8, 8), clWhite);
}

TEST_F(ImageListTest, ChangeLinksHearEveryChangeAndForgetEachOther) {
  TLinkLog A, B, Own;
  TChangeLink* LinkA = TChangeLink::Create();
  TChangeLink* LinkB = TChangeLink::Create();
  LinkA->SetOnChange(A.Event());
  LinkB->SetOnChange(B.Event());
  List->RegisterChanges(LinkA);
  List->RegisterChanges(LinkB);
  List->RegisterChanges(LinkA);  // once only
  List->SetOnChange(Own.Event());
  EXPECT_EQ(LinkA->GetSender(), List);

  TBitmap* Strip = MakeStrip(2);
  List->AddMasked(Strip, clFuchsia);
  EXPECT_EQ(A.Count, 1);
  EXPECT_EQ(B.Count, 1);
  EXPECT_EQ(Own.Count, 1);
  EXPECT_EQ(A.Sender, List);

  List->BeginUpdate();
  List->Delete(0);
  List->AddMasked(Strip, clFuchsia);
  List->Move(0, 2);
  EXPECT_EQ(A.Count, 1);
  List->EndUpdate();
  EXPECT_EQ(A.Count, 2);  // once for the whole update
  EXPECT_EQ(List->GetCount(), 3);

  // Index errors change nothing and tell nobody.
  for (auto Bad : {std::function<void()>([&] { List->Delete(3); }),
                   std::function<void()>([&] { List->Move(0, 7); }),
                   std::function<void()>([&] { List->Replace(-1, Strip, nullptr); })}) {
    try {
      Bad();
      ADD_FAILURE();
    } catch (const EInvalidImageList& E) {
      EXPECT_NE(E.Message().find("out of bounds"), String::npos) << E.Message();
    }
  }
  EXPECT_EQ(A.Count, 2);
  EXPECT_EQ(List->GetCount(), 3);

  // A freed link leaves the list; the list going clears the other link's sender.
  LinkB->Free();
  List->Clear();
  EXPECT_EQ(A.Count, 3);
  EXPECT_EQ(List->GetCount(), 0);
  // A new size clears the images and is a change too.
  List->AddMasked(Strip, clFuchsia);
  List->SetSize(24, 24);
  EXPECT_EQ(List->GetCount(), 0);
  EXPECT_EQ(A.Count, 5);
  EXPECT_THROW(List->SetWidth(0), EInvalidImageList);
  List->Free();
  List = TImageList::Create(nullptr);
  EXPECT_EQ(LinkA->GetSender(), nullptr);
  LinkA->Free();
  Strip->Free();
}

TEST_F(ImageListTest, ImagesStreamAsOneBinaryPropertyAndReadBackExactly) {
  TBitmap* Strip = MakeStrip(5);
  List->AddMasked(Strip, clFuchsia);
  Strip->Free();
  TBitmap* Alpha = TBitmap::Create(16, 16);  // one image with soft edges
  Alpha->SetPixelFormat(pf32bit);
  for (int Y = 0; Y < 16; ++Y) {
    auto* Row = static_cast<uint32_t*>(Alpha->GetScanLine(Y));
    for (int X = 0; X < 16; ++X) Row[X] = (uint32_t(X * 16) << 24) | 0x00336699u;
  }
  Alpha->SetAlphaFormat(afDefined);
  List->Add(Alpha, nullptr);
  Alpha->Free();
  ASSERT_EQ(List->GetCount(), 6);

  TBytesStream* S = TBytesStream::Create();
  List->WriteData(S);
  const TBytes Bytes = S->Bytes();
  ASSERT_GT(Bytes.size(), 28u);
  EXPECT_EQ(Bytes[0], 'I');
  EXPECT_EQ(Bytes[1], 'L');
  uint16_t Count, Cx, Cy, Flags;
  std::memcpy(&Count, &Bytes[4], 2);
  std::memcpy(&Cx, &Bytes[10], 2);
  std::memcpy(&Cy, &Bytes[12], 2);
  std::memcpy(&Flags, &Bytes[18], 2);
  EXPECT_EQ(Count, 6);
  EXPECT_EQ(Cx, 16);
  EXPECT_EQ(Cy, 16);
  EXPECT_EQ(Flags, 0x21);     // a mask and 32-bit colour
  EXPECT_EQ(Bytes[28], 'B');  // the colour bitmap follows the header

  S->SetPosition(0);
  TImageList* Copy = TImageList::Create(nullptr);
  Copy->ReadData(S);
  EXPECT_EQ(S->GetPosition(), S->GetSize());
  ASSERT_EQ(Copy->GetCount(), 6);
  for (int I = 0; I < 6; ++I) EXPECT_EQ(Copy->GetImagePixels(I), List->GetImagePixels(I)) << I;
  S->Free();

  // Damaged data is refused and the list keeps its images.
  TBytesStream* Bad = TBytesStream::Create(TBytes(Bytes.begin(), Bytes.begin() + 60));
  EXPECT_THROW(Copy->ReadData(Bad), EReadError);
  EXPECT_EQ(Copy->GetCount(), 6);
  Bad->Free();
  Copy->Free();

  // As a component: the "Bitmap" property, written only when there are images.
  TImageList* Named = TImageList::Create(nullptr);
  Named->SetName("ImageList1");
  EXPECT_EQ(ComponentToText(Named).find("Bitmap"), String::npos);
  Named->SetSize(24, 20);
  Named->Assign(List);
  Named->SetName("ImageList1");
  const String Text = ComponentToText(Named);
  EXPECT_NE(Text.find("Bitmap = {"), String::npos) << Text;
  EXPECT_EQ(Text.find("Width"), String::npos) << Text;  // 16 is the default
  TImageList* Read = TImageList::Create(nullptr);
  TextToComponent(Text, Read);
  EXPECT_EQ(Read->GetCount(), 6);
  EXPECT_EQ(Read->GetImagePixels(5), List->GetImagePixels(5));
  Named->Free();
  Read->Free();
}

TEST_F(ImageListTest, IconsOtherListsAndBitmapsOfImages) {
  TBitmap* Strip = MakeStrip(2);
  Strip->SetTransparent(true);
  TIcon* Icon = TIcon::Create();
  Icon->Assign(Strip);  // 32 x 16, stretched to 16 x 16
  EXPECT_EQ(List->AddIcon(Icon), 0);
  Icon->Free();
  TImageList* Big = TImageList::Create(nullptr, 32, 32);
  Big->AddImages(List);  // stretched to twice the size
  EXPECT_EQ(Big->GetCount(), 1);
  TBitmap* One = TBitmap::Create();
  One->GetCanvas()->GetBrush()->SetColor(clGray);
  Big->GetBitmap(0, One);
  EXPECT_EQ(One->GetWidth(), 32);
  EXPECT_EQ(One->GetPixel(0, 0), clGray);  // the transparent border
  EXPECT_EQ(One->GetPixel(8, 16), clRed);  // the first square, squeezed and then doubled
  EXPECT_THROW(Big->GetBitmap(1, One), EInvalidImageList);
  One->Free();
  Big->Free();
  Strip->Free();
}
