// The program's own bitmaps: found by name, well-formed 16-colour bitmaps of the size their users
// draw them at, with the pixels those users rely on (transparent colours, the cursor glyph).

#include <gtest/gtest.h>

#include "classes/Classes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

struct TRgb {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRgb&) const = default;
};

std::ostream& operator<<(std::ostream& S, const TRgb& C) {
  return S << "(" << int(C.R) << ", " << int(C.G) << ", " << int(C.B) << ")";
}

constexpr TRgb Black{0, 0, 0}, White{255, 255, 255}, Olive{128, 128, 0}, Fuchsia{255, 0, 255};

// The standard 16-colour palette in index order; every picture uses it unchanged, so that
// 16-colour display paths and colour-index tricks see the usual colours.
constexpr std::array<TRgb, 16> StandardPalette = {{{0, 0, 0},
                                                   {128, 0, 0},
                                                   {0, 128, 0},
                                                   {128, 128, 0},
                                                   {0, 0, 128},
                                                   {128, 0, 128},
                                                   {0, 128, 128},
                                                   {192, 192, 192},
                                                   {128, 128, 128},
                                                   {255, 0, 0},
                                                   {0, 255, 0},
                                                   {255, 255, 0},
                                                   {0, 0, 255},
                                                   {255, 0, 255},
                                                   {0, 255, 255},
                                                   {255, 255, 255}}};

// A 4-bit bitmap decoded by hand, so the test states what the files must hold rather than what
// some reader tolerates.
struct TPicture {
  int Width = 0, Height = 0;
  std::vector<TRgb> Palette;
  std::vector<uint8_t> Indexes;  // top row first
  TRgb At(int X, int Y) const { return Palette[Indexes[size_t(Y) * size_t(Width) + size_t(X)]]; }
};

uint32_t U32(const unsigned char* P) {
  return P[0] | P[1] << 8 | P[2] << 16 | uint32_t(P[3]) << 24;
}
uint16_t U16(const unsigned char* P) { return uint16_t(P[0] | P[1] << 8); }

// Decodes a bitmap file of the layout the pictures are written in: BITMAPFILEHEADER,
// BITMAPINFOHEADER, 16 palette entries, uncompressed bottom-up rows padded to 4 bytes.
// Reports the first thing that does not fit as a failure of the calling test.
std::optional<TPicture> Decode(const TResourceData& AData) {
  const unsigned char* D = AData.Data;
  const size_t Size = AData.Size;
  if (Size < 14 + 40 + 64) {
    ADD_FAILURE() << "only " << Size << " bytes";
    return std::nullopt;
  }
  EXPECT_EQ(D[0], 'B');
  EXPECT_EQ(D[1], 'M');
  EXPECT_EQ(U32(D + 2), Size) << "bfSize";
  const uint32_t OffBits = U32(D + 10);
  const unsigned char* H = D + 14;
  EXPECT_EQ(U32(H), 40u) << "biSize";
  const int32_t Width = int32_t(U32(H + 4)), Height = int32_t(U32(H + 8));
  EXPECT_EQ(U16(H + 12), 1) << "biPlanes";
  EXPECT_EQ(U16(H + 14), 4) << "biBitCount";
  EXPECT_EQ(U32(H + 16), 0u) << "biCompression";
  const uint32_t ClrUsed = U32(H + 32);
  EXPECT_TRUE(ClrUsed == 0 || ClrUsed == 16) << "biClrUsed " << ClrUsed;
  if (Width <= 0 || Height <= 0 || U16(H + 14) != 4) {
    ADD_FAILURE() << "not a bottom-up 4-bit bitmap: " << Width << " x " << Height;
    return std::nullopt;
  }
  const size_t Stride = (size_t(Width) * 4 + 31) / 32 * 4;
  if (OffBits < 14 + 40 + 64 || OffBits + Stride * size_t(Height) > Size) {
    ADD_FAILURE() << "pixels at " << OffBits << " do not fit in " << Size << " bytes";
    return std::nullopt;
  }
  TPicture P;
  P.Width = Width;
  P.Height = Height;
  for (int I = 0; I < 16; ++I) {
    const unsigned char* Q = H + 40 + 4 * I;
    P.Palette.push_back(TRgb{Q[2], Q[1], Q[0]});
  }
  EXPECT_TRUE(std::equal(P.Palette.begin(), P.Palette.end(), StandardPalette.begin()))
      << "the palette is not the standard 16-colour one";
  for (int Y = 0; Y < Height; ++Y) {
    const unsigned char* Row = D + OffBits + Stride * size_t(Height - 1 - Y);
    for (int X = 0; X < Width; ++X)
      P.Indexes.push_back(X % 2 == 0 ? Row[X / 2] >> 4 : Row[X / 2] & 0x0F);
  }
  return P;
}

std::optional<TPicture> Load(const String& AName) {
  const TResourceData* Data = FindResource(RT_BITMAP_NAME, AName);
  if (!Data) {
    ADD_FAILURE() << "no bitmap resource " << AName;
    return std::nullopt;
  }
  return Decode(*Data);
}

int CountOf(const TPicture& P, TRgb AColor) {
  int N = 0;
  for (int Y = 0; Y < P.Height; ++Y)
    for (int X = 0; X < P.Width; ++X) N += P.At(X, Y) == AColor;
  return N;
}

struct TExpected {
  const char* Name;
  int Width, Height;
  TRgb Transparent;
};

// Every picture, with the colour its user treats as transparent: the marker icon is drawn with
// transparency taken from its bottom-left pixel, the tree builds masks from the top-left pixel,
// the palette glyphs use their olive corners, the cursor glyph is drawn over magenta and the
// palette's image list masks its pictures by their bottom-left pixel.
const TExpected Pictures[] = {
    {"KVXDSGNONVISIBLE", 24, 24, Fuchsia},
    {"KVXPICURSOR", 9, 9, Fuchsia},
    {"KVXIDE_COMPPALARROW", 16, 16, Olive},
    {"KVXIDE_COMPPALDROPDOWN", 5, 8, Olive},
    {"KVX_SPRIGFAKE", 16, 16, Fuchsia},
    {"KVX_SPRIGFAKECOLLECTION", 16, 16, Fuchsia},
    {"KVX_SPRIGPERSISTENT", 16, 16, Fuchsia},
    {"KVX_SPRIGCOLLECTION", 16, 16, Fuchsia},
    {"KVX_SPRIGCOMPONENT", 16, 16, Fuchsia},
    {"KVX_SPRIGCONTROL", 16, 16, Fuchsia},
    {"KVX_SPRIGWINCONTROL", 16, 16, Fuchsia},
    {"KVX_SPRIGCONTAINER", 16, 16, Fuchsia},
    {"KVX_SPRIGFORM", 16, 16, Fuchsia},
    // The palette's button pictures, in image-index order of the registered classes.
    {"KVXPAL_TLABEL", 24, 24, Fuchsia},
    {"KVXPAL_TEDIT", 24, 24, Fuchsia},
    {"KVXPAL_TMEMO", 24, 24, Fuchsia},
    {"KVXPAL_TBUTTON", 24, 24, Fuchsia},
    {"KVXPAL_TCHECKBOX", 24, 24, Fuchsia},
    {"KVXPAL_TRADIOBUTTON", 24, 24, Fuchsia},
    {"KVXPAL_TLISTBOX", 24, 24, Fuchsia},
    {"KVXPAL_TCOMBOBOX", 24, 24, Fuchsia},
    {"KVXPAL_TGROUPBOX", 24, 24, Fuchsia},
    {"KVXPAL_TRADIOGROUP", 24, 24, Fuchsia},
    {"KVXPAL_TPANEL", 24, 24, Fuchsia},
    {"KVXPAL_TACTIONLIST", 24, 24, Fuchsia},
};

}  // namespace

TEST(Pictures, EachIsASixteenColourBitmapOfItsSizeWithTransparentCorners) {
  for (const TExpected& E : Pictures) {
    SCOPED_TRACE(E.Name);
    std::optional<TPicture> P = Load(E.Name);
    if (!P) continue;
    EXPECT_EQ(P->Width, E.Width);
    EXPECT_EQ(P->Height, E.Height);
    if (P->Width != E.Width || P->Height != E.Height) continue;
    // All four corners, so that whichever corner a drawing path reads gives the same colour.
    for (auto [X, Y] :
         {std::pair{0, 0}, {E.Width - 1, 0}, {0, E.Height - 1}, {E.Width - 1, E.Height - 1}})
      EXPECT_EQ(P->At(X, Y), E.Transparent) << "corner " << X << ", " << Y;
    // Something must remain once the transparent colour is taken out.
    EXPECT_GE(E.Width * E.Height - CountOf(*P, E.Transparent), E.Width * E.Height / 8);
  }
}

TEST(Pictures, CursorGlyphIsExactlyTheDoubleChevron) {
  // The black pixels of each row, from the top; every other pixel is magenta.
  const std::vector<std::vector<int>> BlackByRow = {{},           {0, 1, 4, 5}, {1, 2, 5, 6},
                                                    {2, 3, 6, 7}, {3, 4, 7, 8}, {2, 3, 6, 7},
                                                    {1, 2, 5, 6}, {0, 1, 4, 5}, {}};
  std::optional<TPicture> P = Load("KVXPICURSOR");
  ASSERT_TRUE(P);
  ASSERT_EQ(P->Height, 9);
  for (int Y = 0; Y < 9; ++Y)
    for (int X = 0; X < 9; ++X) {
      bool IsBlack =
          std::find(BlackByRow[Y].begin(), BlackByRow[Y].end(), X) != BlackByRow[Y].end();
      EXPECT_EQ(P->At(X, Y), IsBlack ? Black : Fuchsia) << "pixel " << X << ", " << Y;
    }
}

TEST(Pictures, PaletteArrowIsWhiteOutlinedInBlackOnOlive) {
  std::optional<TPicture> P = Load("KVXIDE_COMPPALARROW");
  ASSERT_TRUE(P);
  const int W = P->Width, H = P->Height;
  EXPECT_EQ(CountOf(*P, Olive) + CountOf(*P, Black) + CountOf(*P, White), W * H)
      << "colours other than olive, black and white";
  EXPECT_GT(CountOf(*P, White), 20);
  // The outline is closed: no white pixel touches the olive background or the image's edge.
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      if (P->At(X, Y) != White) continue;
      for (auto [DX, DY] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int NX = X + DX, NY = Y + DY;
        ASSERT_TRUE(NX >= 0 && NX < W && NY >= 0 && NY < H)
            << "white at the edge " << X << ", " << Y;
        EXPECT_NE(P->At(NX, NY), Olive) << "white pixel " << X << ", " << Y << " not outlined";
      }
    }
}

TEST(Pictures, PaletteDropDownIsTwoStackedDownwardChevronsOnOlive) {
  std::optional<TPicture> P = Load("KVXIDE_COMPPALDROPDOWN");
  ASSERT_TRUE(P);
  const int W = P->Width, H = P->Height;
  EXPECT_EQ(CountOf(*P, Olive) + CountOf(*P, Black), W * H) << "colours other than olive and black";
  // A chevron starts on a row whose black span is wider than the row above's and narrows row by
  // row down to its point; the glyph is symmetric about its middle column.
  int Starts = 0, LastSpan = 0;
  for (int Y = 0; Y < H; ++Y) {
    int First = W, Last = -1;
    for (int X = 0; X < W; ++X) {
      EXPECT_EQ(P->At(X, Y), P->At(W - 1 - X, Y)) << "asymmetric at " << X << ", " << Y;
      if (P->At(X, Y) == Black) {
        First = std::min(First, X);
        Last = std::max(Last, X);
      }
    }
    int Span = Last >= First ? Last - First + 1 : 0;
    if (Span > LastSpan) ++Starts;
    LastSpan = Span;
  }
  EXPECT_EQ(Starts, 2);
}

TEST(Pictures, PicturesOfOneSetAreDistinct) {
  // A copied grid would give two kinds of tree node, or two palette classes, the same icon.
  const std::pair<const char*, size_t> Sets[] = {{"KVX_SPRIG", 9}, {"KVXPAL_", 12}};
  for (const auto& [Prefix, Count] : Sets) {
    SCOPED_TRACE(Prefix);
    std::vector<std::pair<String, std::vector<uint8_t>>> Seen;
    for (const TExpected& E : Pictures) {
      if (String(E.Name).rfind(Prefix, 0) != 0) continue;
      std::optional<TPicture> P = Load(E.Name);
      ASSERT_TRUE(P);
      for (const auto& [Name, Indexes] : Seen)
        EXPECT_NE(Indexes, P->Indexes) << Name << " and " << E.Name;
      Seen.emplace_back(E.Name, P->Indexes);
    }
    EXPECT_EQ(Seen.size(), Count);
  }
}
