// Drawing objects: the handle table, stock objects, pens, brushes, bitmaps and DIB sections,
// selection into contexts and deletion.
//
// [SECTION] The handle table ----------------------------------------------------------------------
// [SECTION] Stock objects -------------------------------------------------------------------------
// [SECTION] Pens and brushes ----------------------------------------------------------------------
// [SECTION] Bitmaps -------------------------------------------------------------------------------
// [SECTION] Device-independent rows ---------------------------------------------------------------
// [SECTION] Selection, deletion and queries -------------------------------------------------------

#include "win/Win_p.h"

#include <algorithm>
#include <cstring>

// [SECTION] The handle table ----------------------------------------------------------------------

namespace {

// One table owns every object made through GdiAdd: the unique_ptr destroys the object when its
// entry is erased, so a pointer taken from here is good only until then. The map is built on the
// first call.
std::unordered_map<HGDIOBJ, std::unique_ptr<TGdiObj>>& Objects() {
  static std::unordered_map<HGDIOBJ, std::unique_ptr<TGdiObj>> Map;
  return Map;
}

// Only GdiAdd moves this counter, and always upward, so a deleted handle is not given out again
// for a later object. The high start keeps real handles clear of the small integers that
// GdiResolveBrush reads as system colours.
uintptr_t GNextGdi = 0x01000000;

}  // namespace

// Takes ownership of AObject, so the caller must not delete it. The counter moves before use,
// which makes the first handle 0x01000004.
HGDIOBJ GdiAdd(TGdiObj* AObject) {
  GNextGdi += 4;
  HGDIOBJ H = reinterpret_cast<HGDIOBJ>(GNextGdi);
  Objects()[H].reset(AObject);
  return H;
}

// An AType of 0 accepts any object. Asking for OBJ_PEN also finds an OBJ_EXTPEN, but not the other
// way round. The result still belongs to the table.
TGdiObj* GdiFind(HGDIOBJ AHandle, DWORD AType) {
  if (!AHandle) return nullptr;
  auto& M = Objects();
  auto It = M.find(AHandle);
  if (It == M.end()) return nullptr;
  TGdiObj* O = It->second.get();
  if (AType && O->Type != AType && !(AType == OBJ_PEN && O->Type == OBJ_EXTPEN)) return nullptr;
  return O;
}

// Counts how many times an object is selected and finishes a deletion that DeleteObject had to put
// off. A call with -1 may destroy the object, so callers must not use an earlier pointer to it
// afterwards.
void GdiSelectRef(HGDIOBJ AHandle, int ADelta) {
  TGdiObj* O = GdiFind(AHandle);
  if (!O) return;
  O->Selected += ADelta;
  if (O->Selected <= 0) {
    O->Selected = 0;
    // The handle is looked up again by key and O dangles from here on, so nothing may read it
    // after this line.
    if (O->DeletePending && !O->Stock) Objects().erase(AHandle);
  }
}

// Stock objects are left out. An object whose deletion is pending still counts until its last
// selection ends.
size_t GdiObjectCount() {
  size_t N = 0;
  for (auto& [H, O] : Objects())
    if (!O->Stock) ++N;
  return N;
}

// Example: the value 6 yields the brush of system colour 5. Zero is not in the range and comes
// back unchanged as a null brush.
HBRUSH GdiResolveBrush(HBRUSH ABrush) {
  uintptr_t V = reinterpret_cast<uintptr_t>(ABrush);
  // Class backgrounds may name a system colour as its index + 1.
  if (V > 0 && V <= COLOR_MENUBAR + 1) return GetSysColorBrush(static_cast<int>(V - 1));
  return ABrush;
}

// [SECTION] Stock objects -------------------------------------------------------------------------

namespace {

// The Stock flag is what protects these objects: DeleteObject reports success without touching
// them, and GdiSelectRef does not erase them.
HGDIOBJ StockPen(UINT AStyle, COLORREF AColor, bool ADCPen = false) {
  auto* P = new TGdiPen;
  P->Type = OBJ_PEN;
  P->Stock = true;
  P->Style = AStyle;
  P->Color = AColor;
  P->DCPen = ADCPen;
  return GdiAdd(P);
}

HGDIOBJ StockBrush(UINT AStyle, COLORREF AColor, bool ADCBrush = false) {
  auto* B = new TGdiBrush;
  B->Type = OBJ_BRUSH;
  B->Stock = true;
  B->Style = AStyle;
  B->Color = AColor;
  B->DCBrush = ADCBrush;
  return GdiAdd(B);
}

// Builds the font the ordinary way and marks it as stock afterwards. CreateFontIndirect must have
// entered it in the handle table, because the lookup result is used without a test.
HGDIOBJ StockFont(const char* AFace, LONG AHeight, LONG AWeight, BYTE APitch) {
  LOGFONT L;
  L.lfHeight = AHeight;
  L.lfWeight = AWeight;
  L.lfPitchAndFamily = APitch;
  std::strncpy(L.lfFaceName, AFace, LF_FACESIZE - 1);
  HGDIOBJ H = CreateFontIndirect(&L);
  GdiFind(H)->Stock = true;
  return H;
}

// Objects is indexed directly by the stock constants, and a slot that is not filled stays null.
// The default bitmap has a field of its own because no stock index names it.
struct TStock {
  HGDIOBJ Objects[20] = {};
  HBITMAP DefaultBitmap = nullptr;
};

// Everything is created once, on the first request. Nothing called inside the initialiser may ask
// for a stock object, since entering the initialiser of a static again while it runs is undefined.
TStock& Stock() {
  static TStock S = [] {
    TStock T;
    T.Objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    T.Objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    T.Objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    T.Objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    T.Objects[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    T.Objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    T.Objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    T.Objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    T.Objects[NULL_PEN] = StockPen(PS_NULL, 0);
    T.Objects[OEM_FIXED_FONT] = StockFont("Courier New", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    // As in Win32, a negative height asks for a character height and a positive one for a cell
    // height, which includes the internal leading.
    T.Objects[ANSI_FIXED_FONT] = StockFont("Courier New", -13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    T.Objects[ANSI_VAR_FONT] =
        StockFont("MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    T.Objects[SYSTEM_FONT] = StockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    T.Objects[DEVICE_DEFAULT_FONT] = StockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    auto* Pal = new TGdiPalette;
    Pal->Type = OBJ_PAL;
    Pal->Stock = true;
    T.Objects[DEFAULT_PALETTE] = GdiAdd(Pal);
    T.Objects[SYSTEM_FIXED_FONT] = StockFont("Courier New", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    T.Objects[DEFAULT_GUI_FONT] =
        StockFont("MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    T.Objects[DC_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255), true);
    T.Objects[DC_PEN] = StockPen(PS_SOLID, 0, true);
    // A memory context starts with a 1 x 1 monochrome bitmap.
    auto* B = new TGdiBitmap;
    B->Type = OBJ_BITMAP;
    B->Stock = true;
    B->Width = B->Height = 1;
    B->BitsPixel = 1;
    // Even a monochrome pixel takes a whole 32-bit word. All bits set means white, which
    // GetBitmapBits reports as a 1 bit.
    B->Pixels.assign(1, 0xFFFFFFFFu);
    T.DefaultBitmap = static_cast<HBITMAP>(GdiAdd(B));
    return T;
  }();
  return S;
}

}  // namespace

// The limit matches the size of TStock::Objects. The handle is shared by all callers, who may pass
// it to DeleteObject without effect.
HGDIOBJ GetStockObject(int AIndex) {
  if (AIndex < 0 || AIndex >= 20) return nullptr;
  return Stock().Objects[AIndex];
}

// CreateBitmap and CreateCompatibleBitmap also return this shared handle when a width or height is
// zero, so a caller can receive a bitmap that SetBitmapBits and SetDIBits refuse to change.
HBITMAP GdiDefaultBitmap() { return Stock().DefaultBitmap; }

// [SECTION] Pens and brushes ----------------------------------------------------------------------

HPEN CreatePen(int AStyle, int AWidth, COLORREF AColor) {
  UINT Style = static_cast<UINT>(AStyle) & PS_STYLE_MASK;
  // The outer test picks out the special styles and the inner one lets a single case through:
  // PS_ALTERNATE with a width of at most 1. PS_USERSTYLE fails because this call has no way to
  // pass the dash lengths; ExtCreatePen takes them.
  if (Style > PS_ALTERNATE || Style == PS_USERSTYLE || Style == PS_ALTERNATE) {
    if (Style != PS_ALTERNATE || AWidth > 1) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  auto* P = new TGdiPen;
  P->Type = OBJ_PEN;
  // Zero and negative widths become 1 before the width is tested below, so such pens keep their
  // dash style and are not geometric.
  P->Width = AWidth <= 0 ? 1 : AWidth;
  // Wide pens are solid: only PS_SOLID, PS_NULL and PS_INSIDEFRAME keep their style.
  if (P->Width > 1 && Style != PS_NULL && Style != PS_INSIDEFRAME) Style = PS_SOLID;
  P->Style = Style;
  P->Geometric = P->Width > 1;
  // Only the 24 colour bits are kept; the top byte of a COLORREF carries flags, not colour.
  P->Color = AColor & 0xFFFFFF;
  return static_cast<HPEN>(GdiAdd(P));
}

// Only the x member of the width is used. A null pointer returns null without setting the last
// error.
HPEN CreatePenIndirect(const LOGPEN* APen) {
  if (!APen) return nullptr;
  return CreatePen(static_cast<int>(APen->lopnStyle), APen->lopnWidth.x, APen->lopnColor);
}

HPEN ExtCreatePen(DWORD AStyle, DWORD AWidth, const LOGBRUSH* ABrush, DWORD AStyleCount,
                  const DWORD* AStyles) {
  if (!ABrush) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool Geometric = (AStyle & PS_TYPE_MASK) == PS_GEOMETRIC;
  UINT Style = AStyle & PS_STYLE_MASK;
  // Three combinations are refused: a cosmetic pen whose width is not 1, a user style without its
  // array of lengths, and PS_ALTERNATE on a geometric pen.
  if ((!Geometric && AWidth != 1) || (Style == PS_USERSTYLE && (AStyleCount == 0 || !AStyles)) ||
      (Style == PS_ALTERNATE && Geometric)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* P = new TGdiPen;
  P->Type = OBJ_EXTPEN;
  P->Style = Style;
  P->Geometric = Geometric;
  // Only a geometric pen can arrive here with width 0, and it is raised to 1.
  P->Width = static_cast<int>(std::max<DWORD>(AWidth, 1));
  P->EndCap = AStyle & PS_ENDCAP_MASK;
  P->Join = AStyle & PS_JOIN_MASK;
  // The brush contributes just its colour, so a hatched or pattern brush gives a solid-coloured
  // pen. A null brush turns the pen into PS_NULL whatever style was asked for.
  P->Color = ABrush->lbStyle == BS_NULL ? 0 : (ABrush->lbColor & 0xFFFFFF);
  if (ABrush->lbStyle == BS_NULL) P->Style = PS_NULL;
  // The lengths are copied, so the caller's array may go away after the call. The test reads the
  // requested Style, not P->Style, which a null brush has just replaced.
  if (Style == PS_USERSTYLE) P->UserStyle.assign(AStyles, AStyles + AStyleCount);
  return static_cast<HPEN>(GdiAdd(P));
}

HBRUSH CreateSolidBrush(COLORREF AColor) {
  auto* B = new TGdiBrush;
  B->Type = OBJ_BRUSH;
  B->Style = BS_SOLID;
  B->Color = AColor & 0xFFFFFF;
  return static_cast<HBRUSH>(GdiAdd(B));
}

HBRUSH CreateHatchBrush(int AHatch, COLORREF AColor) {
  if (AHatch < HS_HORIZONTAL || AHatch > HS_DIAGCROSS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* B = new TGdiBrush;
  B->Type = OBJ_BRUSH;
  B->Style = BS_HATCHED;
  B->Hatch = AHatch;
  B->Color = AColor & 0xFFFFFF;
  return static_cast<HBRUSH>(GdiAdd(B));
}

// Copies the bitmap pixel by pixel into a top-down array. Reading through Target() hides whether
// the source is a plain bitmap or a DIB section of either row order.
HBRUSH CreatePatternBrush(HBITMAP ABitmap) {
  TGdiBitmap* Bm = GdiGet<TGdiBitmap>(ABitmap, OBJ_BITMAP);
  if (!Bm || Bm->Width <= 0 || Bm->Height <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* B = new TGdiBrush;
  B->Type = OBJ_BRUSH;
  B->Style = BS_PATTERN;
  B->PatWidth = Bm->Width;
  B->PatHeight = Bm->Height;
  B->PatMono = Bm->BitsPixel == 1;
  // The brush keeps its own copy: the bitmap may be changed or deleted afterwards.
  TTarget T = Bm->Target();
  // The cast comes before the multiplication, so the product is formed in size_t and not in int.
  B->Pattern.resize(static_cast<size_t>(Bm->Width) * Bm->Height);
  // Pixels are stored row after row without padding and with alpha forced to opaque. In a bitmap 4
  // wide, pixel (1, 1) lands at index 5.
  for (int Y = 0; Y < Bm->Height; ++Y)
    for (int X = 0; X < Bm->Width; ++X)
      B->Pattern[static_cast<size_t>(Y) * Bm->Width + X] = *T.Pixel(X, Y) | 0xFF000000u;
  return static_cast<HBRUSH>(GdiAdd(B));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* ABrush) {
  if (!ABrush) return nullptr;
  switch (ABrush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(ABrush->lbColor);
    case BS_NULL:
      // No new object is made here: the caller gets the shared stock brush, and deleting it later
      // does nothing.
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(ABrush->lbHatch), ABrush->lbColor);
    // For these styles lbHatch carries a bitmap handle instead of a hatch number.
    case BS_PATTERN:
    case BS_PATTERN8X8:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(ABrush->lbHatch));
    // Here lbHatch is a pointer to a packed DIB, and the low word of lbColor holds the colour
    // usage.
    case BS_DIBPATTERNPT:
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(ABrush->lbHatch),
                                     LOWORD(ABrush->lbColor));
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

// [SECTION] Bitmaps -------------------------------------------------------------------------------

TTarget TGdiBitmap::Target() {
  // The target borrows the bitmap's pixels and owns nothing, so it must not outlive the bitmap.
  // Strides count pixels, not bytes.
  TTarget T;
  T.Width = Width;
  T.Height = Height;
  T.Mono = BitsPixel == 1;
  if (DibSection) {
    if (TopDown) {
      T.Bits = DibBits;
      T.Stride = Width;
    } else {
      // A bottom-up section stores its lowest row first. Starting at the last stored row with a
      // negative stride makes row 0 the top one. With width 4 and height 3, Bits starts at offset
      // 8 and row 2 lies at 8 - 2 * 4 = 0.
      T.Bits = DibBits + static_cast<ptrdiff_t>(Height - 1) * Width;
      T.Stride = -Width;
    }
  } else {
    T.Bits = Pixels.data();
    T.Stride = Width;
  }
  return T;
}

namespace {

// The result is not in the handle table yet; the caller must pass it to GdiAdd. The sizes must
// have passed SizeOk, because a negative one would turn into a huge allocation.
TGdiBitmap* NewBitmap(int AWidth, int AHeight, int ABitsPixel) {
  auto* B = new TGdiBitmap;
  B->Type = OBJ_BITMAP;
  B->Width = AWidth;
  B->Height = AHeight;
  B->BitsPixel = ABitsPixel;
  // New bitmaps are black, as Win32's are.
  B->Pixels.assign(static_cast<size_t>(AWidth) * static_cast<size_t>(AHeight), 0xFF000000u);
  return B;
}

// The product is taken in 64 bits, since 65536 x 65536 would wrap in an int. The limit of
// 0x10000000 pixels is 1 GiB at four bytes each.
bool SizeOk(int AWidth, int AHeight) {
  return AWidth > 0 && AHeight > 0 && static_cast<Int64>(AWidth) * AHeight <= 0x10000000;
}

}  // namespace

HBITMAP CreateBitmap(int AWidth, int AHeight, UINT APlanes, UINT ABitCount, const void* ABits) {
  // A zero size is not an error and yields the shared 1 x 1 bitmap. Negative sizes go on to SizeOk
  // and fail there.
  if (AWidth == 0 || AHeight == 0) return GdiDefaultBitmap();
  if (!SizeOk(AWidth, AHeight) || APlanes != 1 ||
      (ABitCount != 1 && ABitCount != 32 && ABitCount != 24)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // 24-bit input is widened: in memory a bitmap is either 1 or 32 bits deep.
  TGdiBitmap* B = NewBitmap(AWidth, AHeight, ABitCount == 1 ? 1 : 32);
  // The bitmap is registered before it is filled because SetBitmapBits finds it by handle.
  HBITMAP H = static_cast<HBITMAP>(GdiAdd(B));
  if (ABits) {
    if (ABitCount == 24) {
      // Device rows of 24-bit pixels, each row padded to 16 bits.
      const BYTE* P = static_cast<const BYTE*>(ABits);
      // Example: 3 pixels are 72 bits, (72 + 15) / 16 = 5 words, so a row takes 10 bytes, one of
      // them padding.
      int RowBytes = ((AWidth * 24 + 15) / 16) * 2;
      for (int Y = 0; Y < AHeight; ++Y)
        for (int X = 0; X < AWidth; ++X) {
          const BYTE* Q = P + Y * RowBytes + X * 3;
          // The bytes of a 24-bit pixel come in the order blue, green, red.
          B->Pixels[static_cast<size_t>(Y) * AWidth + X] =
              0xFF000000u | (Q[2] << 16) | (Q[1] << 8) | Q[0];
        }
    } else {
      // The count uses the same 16-bit row padding that SetBitmapBits computes, so the whole
      // bitmap is filled. A monochrome row of 10 pixels takes 2 bytes.
      SetBitmapBits(H, static_cast<DWORD>(((AWidth * ABitCount + 15) / 16) * 2 * AHeight), ABits);
    }
  }
  return H;
}

HBITMAP CreateBitmapIndirect(const BITMAP* ABitmap) {
  if (!ABitmap) return nullptr;
  return CreateBitmap(ABitmap->bmWidth, ABitmap->bmHeight, ABitmap->bmPlanes, ABitmap->bmBitsPixel,
                      ABitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC ADC, int AWidth, int AHeight) {
  TDC* D = DcFromHandle(ADC);
  if (!D) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (AWidth == 0 || AHeight == 0) return GdiDefaultBitmap();
  if (!SizeOk(AWidth, AHeight)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Contexts give 32 bits, except that a memory context passes on the depth of its selected
  // bitmap. One that still holds its initial bitmap therefore produces a monochrome one.
  int Bpp = 32;
  if (D->Kind == TDC::dckMemory)
    if (TGdiBitmap* Sel = GdiGet<TGdiBitmap>(D->A.Bitmap, OBJ_BITMAP)) Bpp = Sel->BitsPixel;
  return static_cast<HBITMAP>(GdiAdd(NewBitmap(AWidth, AHeight, Bpp)));
}

HBITMAP CreateDIBSection(HDC /*ADC*/, const BITMAPINFO* AInfo, UINT /*AUsage*/, void** ABits,
                         HANDLE /*ASection*/, DWORD /*AOffset*/) {
  // Cleared first, so that every failing return leaves the caller with a null pointer.
  if (ABits) *ABits = nullptr;
  if (!AInfo) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& H = AInfo->bmiHeader;
  int W = H.biWidth;
  // A negative biHeight marks a top-down image; the sign is kept in TopDown and the size is made
  // positive.
  int Ht = H.biHeight < 0 ? -H.biHeight : H.biHeight;
  bool Masks = H.biCompression == BI_BITFIELDS;
  // Bit fields are accepted only when they describe the layout already used in memory, 0xRRGGBB.
  // Other masks clear the flag, and the format test below then rejects the header.
  if (Masks) {
    const DWORD* M = reinterpret_cast<const DWORD*>(AInfo->bmiColors);
    if (M[0] != 0xFF0000 || M[1] != 0xFF00 || M[2] != 0xFF) Masks = false;
  }
  if (!SizeOk(W, Ht) || H.biBitCount != 32 || (H.biCompression != BI_RGB && !Masks)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* B = new TGdiBitmap;
  B->Type = OBJ_BITMAP;
  B->Width = W;
  B->Height = Ht;
  B->BitsPixel = 32;
  B->DibSection = true;
  B->TopDown = H.biHeight < 0;
  B->DibHeader = H;
  // 32-bit rows are multiples of four bytes by nature, so the size needs no padding: 10 x 5 pixels
  // take 200 bytes.
  B->DibHeader.biSizeImage = static_cast<DWORD>(W) * Ht * 4;
  // The trailing parentheses zero the memory. Pixels therefore start with alpha 0, unlike those of
  // NewBitmap, which start opaque black.
  B->DibStore.reset(new uint32_t[static_cast<size_t>(W) * Ht]());
  B->DibBits = B->DibStore.get();
  // The caller draws straight into the bitmap's own store. The pointer stays the bitmap's property
  // and ends with it.
  if (ABits) *ABits = B->DibBits;
  return static_cast<HBITMAP>(GdiAdd(B));
}

// With a null buffer it returns the bytes needed. Otherwise it fills at most ACount bytes in
// top-down rows padded to 16 bits.
LONG GetBitmapBits(HBITMAP ABitmap, LONG ACount, LPVOID ABits) {
  TGdiBitmap* B = GdiGet<TGdiBitmap>(ABitmap, OBJ_BITMAP);
  if (!B) return 0;
  int RowBytes = ((B->Width * B->BitsPixel + 15) / 16) * 2;
  LONG Total = RowBytes * B->Height;
  if (!ABits) return Total;
  BYTE* Out = static_cast<BYTE*>(ABits);
  LONG N = std::min(ACount, Total);
  // Monochrome bits are only ORed in below, so the buffer has to start at zero. The max keeps a
  // negative count from becoming a huge size.
  std::memset(Out, 0, static_cast<size_t>(std::max<LONG>(N, 0)));
  TTarget T = B->Target();
  for (int Y = 0; Y < B->Height; ++Y)
    for (int X = 0; X < B->Width; ++X) {
      uint32_t P = *T.Pixel(X, Y);
      if (B->BitsPixel == 1) {
        LONG Off = Y * RowBytes + X / 8;
        // Only pure white sets a bit; the leftmost pixel of a byte is its highest bit.
        if (Off < N && (P & 0xFFFFFF) == 0xFFFFFF) Out[Off] |= static_cast<BYTE>(0x80 >> (X % 8));
      } else {
        LONG Off = Y * RowBytes + X * 4;
        // A pixel that does not fit whole is left out. For a 2 x 1 bitmap and a count of 6, the
        // first pixel is copied, bytes 4 and 5 stay zero and 6 is returned.
        if (Off + 4 <= N) std::memcpy(Out + Off, &P, 4);
      }
    }
  return N;
}

// The reverse of GetBitmapBits, with the same row layout. Stock bitmaps are refused, since every
// holder of the shared handle would see the change.
LONG SetBitmapBits(HBITMAP ABitmap, DWORD ACount, const void* ABits) {
  TGdiBitmap* B = GdiGet<TGdiBitmap>(ABitmap, OBJ_BITMAP);
  if (!B || !ABits || B->Stock) return 0;
  const BYTE* In = static_cast<const BYTE*>(ABits);
  int RowBytes = ((B->Width * B->BitsPixel + 15) / 16) * 2;
  LONG N = std::min<LONG>(static_cast<LONG>(ACount), RowBytes * B->Height);
  TTarget T = B->Target();
  for (int Y = 0; Y < B->Height; ++Y)
    for (int X = 0; X < B->Width; ++X) {
      if (B->BitsPixel == 1) {
        LONG Off = Y * RowBytes + X / 8;
        // Offsets only grow from here, so the first byte beyond the data ends the work. Pixels not
        // reached keep their old values.
        if (Off >= N) return N;
        *T.Pixel(X, Y) = (In[Off] & (0x80 >> (X % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
      } else {
        LONG Off = Y * RowBytes + X * 4;
        if (Off + 4 > N) return N;
        uint32_t P;
        std::memcpy(&P, In + Off, 4);
        *T.Pixel(X, Y) = P;
      }
    }
  return N;
}

BOOL GetBitmapDimensionEx(HBITMAP ABitmap, LPSIZE ASize) {
  TGdiBitmap* B = GdiGet<TGdiBitmap>(ABitmap, OBJ_BITMAP);
  if (!B || !ASize) return FALSE;
  *ASize = B->Dimension;
  return TRUE;
}

// [SECTION] Device-independent rows ---------------------------------------------------------------

namespace {

// DIB rows are padded to 32 bits, not to the 16 of GetBitmapBits. Three 24-bit pixels take (72 +
// 31) / 32 * 4 = 12 bytes here against 10 there.
int DibRowBytes(int AWidth, int ABits) { return ((AWidth * ABits + 31) / 32) * 4; }

// Gives the number of four-byte entries between header and pixels: three masks for bit fields,
// otherwise the colour table. With biClrUsed at 0 the table is full, so 4 bits mean 16 entries.
int DibColors(const BITMAPINFOHEADER& AH) {
  if (AH.biBitCount > 8) return AH.biCompression == BI_BITFIELDS ? 3 : 0;
  return AH.biClrUsed ? static_cast<int>(AH.biClrUsed) : 1 << AH.biBitCount;
}

// The pixel (0xFFRRGGBB) at X of one DIB row.
uint32_t DibPixel(const BITMAPINFO* AInfo, const BYTE* ARow, int AX) {
  const BITMAPINFOHEADER& H = AInfo->bmiHeader;
  auto Table = [&](int AIndex) {
    const RGBQUAD& Q = AInfo->bmiColors[AIndex];
    return 0xFF000000u | (Q.rgbRed << 16) | (Q.rgbGreen << 8) | Q.rgbBlue;
  };
  switch (H.biBitCount) {
    case 1:
      // The leftmost pixel is the highest bit: X = 10 reads byte 1 and shifts it right by 5.
      return Table((ARow[AX / 8] >> (7 - AX % 8)) & 1);
    case 4:
      // Two pixels share a byte, and the even X sits in the high half.
      return Table((AX & 1) ? (ARow[AX / 2] & 0x0F) : (ARow[AX / 2] >> 4));
    case 8:
      return Table(ARow[AX]);
    case 16: {
      // The two bytes are joined low byte first into a 5-5-5 value, whose top bit is ignored.
      WORD V = static_cast<WORD>(ARow[AX * 2] | (ARow[AX * 2 + 1] << 8));
      // Scales 0..31 to the full 0..255: 31 gives 255 and 16 gives 131.
      BYTE R = static_cast<BYTE>(((V >> 10) & 31) * 255 / 31);
      BYTE G = static_cast<BYTE>(((V >> 5) & 31) * 255 / 31);
      BYTE B = static_cast<BYTE>((V & 31) * 255 / 31);
      return 0xFF000000u | (R << 16) | (G << 8) | B;
    }
    case 24: {
      const BYTE* Q = ARow + AX * 3;
      return 0xFF000000u | (Q[2] << 16) | (Q[1] << 8) | Q[0];
    }
    case 32: {
      uint32_t V;
      // Copied bytewise because the row pointer need not be aligned for a 32-bit read. The alpha
      // byte stays as stored.
      std::memcpy(&V, ARow + AX * 4, 4);
      return V;
    }
    default:
      return 0xFF000000u;
  }
}

// Run-length compression is refused at every depth. 16-bit images pass only as BI_RGB, which is
// the 5-5-5 layout DibPixel expects.
bool DibFormatOk(const BITMAPINFOHEADER& AH) {
  switch (AH.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32:
      return AH.biCompression == BI_RGB ||
             (AH.biBitCount == 32 && AH.biCompression == BI_BITFIELDS);
    case 16:
      return AH.biCompression == BI_RGB;
    default:
      return false;
  }
}

// Weighs red, green and blue by 30, 59 and 11 percent and cuts at 128. Pure green gives 150 and
// turns white; pure red gives 76 and turns black.
uint32_t ToMono(uint32_t AP) {
  int L = (((AP >> 16) & 0xFF) * 30 + ((AP >> 8) & 0xFF) * 59 + (AP & 0xFF) * 11) / 100;
  return L >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
}

}  // namespace

// Finds the pixels of a packed DIB, where they follow the colour table directly. An 8-bit DIB with
// biClrUsed at 0 has them 256 * 4 = 1024 bytes after the start of the table. AInfo must not be
// null.
const BYTE* DibBitsOf(const BITMAPINFO* AInfo) {
  return reinterpret_cast<const BYTE*>(AInfo->bmiColors) +
         DibColors(AInfo->bmiHeader) * sizeof(RGBQUAD);
}

bool DibDecode(const BITMAPINFO* AInfo, const void* ABits, UINT AStart, UINT ALines,
               std::vector<uint32_t>& AOut, int& AWidth, int& AHeight) {
  if (!AInfo || !ABits || !DibFormatOk(AInfo->bmiHeader)) return false;
  const BITMAPINFOHEADER& H = AInfo->bmiHeader;
  AWidth = H.biWidth;
  AHeight = H.biHeight < 0 ? -H.biHeight : H.biHeight;
  if (!SizeOk(AWidth, AHeight)) return false;
  bool TopDown = H.biHeight < 0;
  int RowBytes = DibRowBytes(AWidth, H.biBitCount);
  // Scan lines the caller does not supply stay opaque black.
  AOut.assign(static_cast<size_t>(AWidth) * AHeight, 0xFF000000u);
  const BYTE* In = static_cast<const BYTE*>(ABits);
  // The image height also ends the loop, so a caller can pass a very large ALines to mean all
  // rows.
  for (UINT K = 0; K < ALines && AStart + K < static_cast<UINT>(AHeight); ++K) {
    // Scan line AStart + K counts from the bottom for bottom-up DIBs.
    int Row = static_cast<int>(AStart + K);
    int Y = TopDown ? Row : AHeight - 1 - Row;
    const BYTE* R = In + static_cast<ptrdiff_t>(K) * RowBytes;
    for (int X = 0; X < AWidth; ++X) {
      uint32_t P = DibPixel(AInfo, R, X);
      // Only 32-bit input may carry its own alpha; every other depth is made opaque.
      if (H.biBitCount != 32) P |= 0xFF000000u;
      AOut[static_cast<size_t>(Y) * AWidth + X] = P;
    }
  }
  return true;
}

// Decodes into a temporary array first and then copies, so a DIB that cannot be decoded leaves the
// bitmap unchanged.
int SetDIBits(HDC /*ADC*/, HBITMAP ABitmap, UINT AStart, UINT ALines, const void* ABits,
              const BITMAPINFO* AInfo, UINT /*AUsage*/) {
  TGdiBitmap* B = GdiGet<TGdiBitmap>(ABitmap, OBJ_BITMAP);
  if (!B || B->Stock || !AInfo || !ABits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<uint32_t> Px;
  int W, H;
  if (!DibDecode(AInfo, ABits, AStart, ALines, Px, W, H)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool TopDown = AInfo->bmiHeader.biHeight < 0;
  TTarget T = B->Target();
  UINT Done = 0;
  // Done advances on skipped rows too, so the result counts the scan lines consumed, not the rows
  // that changed.
  for (UINT K = 0; K < ALines && AStart + K < static_cast<UINT>(H); ++K, ++Done) {
    int Row = static_cast<int>(AStart + K);
    int Y = TopDown ? Row : H - 1 - Row;
    // The rows count from the bitmap's bottom when the DIB is bottom-up.
    int DY = TopDown ? Row : B->Height - 1 - Row;
    if (DY < 0 || DY >= B->Height) continue;
    for (int X = 0; X < std::min(W, B->Width); ++X) {
      uint32_t P = Px[static_cast<size_t>(Y) * W + X];
      *T.Pixel(X, DY) = B->BitsPixel == 1 ? ToMono(P) : P;
    }
  }
  return static_cast<int>(Done);
}

// Has two modes: without ABits it describes the image in the header, and with ABits it writes scan
// lines. The writing mode takes width and height from the bitmap; of the header it reads only the
// depth and the sign of biHeight.
int GetDIBits(HDC /*ADC*/, HBITMAP ABitmap, UINT AStart, UINT ALines, void* ABits,
              BITMAPINFO* AInfo, UINT /*AUsage*/) {
  TGdiBitmap* B = GdiGet<TGdiBitmap>(ABitmap, OBJ_BITMAP);
  if (!B || !AInfo) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER& H = AInfo->bmiHeader;
  if (!ABits) {
    // Without a buffer only the header is filled: the bitmap's own format when none is asked.
    if (H.biBitCount == 0) {
      H.biWidth = B->Width;
      H.biHeight = B->Height;
      H.biPlanes = 1;
      H.biBitCount = static_cast<WORD>(B->BitsPixel);
      H.biCompression = BI_RGB;
      H.biClrUsed = 0;
    }
    // A caller that preset a depth gets the size for that depth, with rows padded to 32 bits.
    H.biSizeImage =
        static_cast<DWORD>(DibRowBytes(B->Width, H.biBitCount ? H.biBitCount : 32) * B->Height);
    if (H.biBitCount == 1) {
      // A monochrome image needs two table entries, black then white, so the caller's structure
      // must have room for a second RGBQUAD after the first.
      AInfo->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
      (&AInfo->bmiColors[0])[1] = RGBQUAD{255, 255, 255, 0};
    }
    return B->Height;
  }
  if (H.biBitCount != 1 && H.biBitCount != 24 && H.biBitCount != 32) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int W = B->Width;
  bool TopDown = H.biHeight < 0;
  int RowBytes = DibRowBytes(W, H.biBitCount);
  if (H.biBitCount == 1) {
    AInfo->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    (&AInfo->bmiColors[0])[1] = RGBQUAD{255, 255, 255, 0};
  }
  BYTE* Out = static_cast<BYTE*>(ABits);
  TTarget T = B->Target();
  UINT Done = 0;
  for (UINT K = 0; K < ALines && AStart + K < static_cast<UINT>(B->Height); ++K, ++Done) {
    int Row = static_cast<int>(AStart + K);
    int Y = TopDown ? Row : B->Height - 1 - Row;
    // Output starts at the buffer's beginning for scan line AStart, so the buffer needs room only
    // for the lines requested.
    BYTE* R = Out + static_cast<ptrdiff_t>(K) * RowBytes;
    // Clears the padding bytes, and gives the 1-bit case zeros to OR its bits into.
    std::memset(R, 0, static_cast<size_t>(RowBytes));
    for (int X = 0; X < W; ++X) {
      uint32_t P = *T.Pixel(X, Y);
      switch (H.biBitCount) {
        case 1:
          if ((ToMono(P) & 0xFFFFFF) == 0xFFFFFF) R[X / 8] |= static_cast<BYTE>(0x80 >> (X % 8));
          break;
        case 24:
          R[X * 3] = static_cast<BYTE>(P);
          R[X * 3 + 1] = static_cast<BYTE>(P >> 8);
          R[X * 3 + 2] = static_cast<BYTE>(P >> 16);
          break;
        default:
          std::memcpy(R + X * 4, &P, 4);
          break;
      }
    }
  }
  return static_cast<int>(Done);
}

HBITMAP CreateDIBitmap(HDC ADC, const BITMAPINFOHEADER* AHeader, DWORD AInit, const void* ABits,
                       const BITMAPINFO* AInfo, UINT AUsage) {
  if (!AHeader) return nullptr;
  int W = AHeader->biWidth, H = AHeader->biHeight < 0 ? -AHeader->biHeight : AHeader->biHeight;
  // Without a context the bitmap is monochrome; with one it takes the depth that
  // CreateCompatibleBitmap chooses.
  HBITMAP B = ADC ? CreateCompatibleBitmap(ADC, W, H) : CreateBitmap(W, H, 1, 1, nullptr);
  if (!B) return nullptr;
  if ((AInit & CBM_INIT) && ABits && AInfo)
    SetDIBits(ADC, B, 0, static_cast<UINT>(H), ABits, AInfo, AUsage);
  return B;
}

HBRUSH CreateDIBPatternBrushPt(const void* APackedDIB, UINT /*AUsage*/) {
  if (!APackedDIB) return nullptr;
  auto* Info = static_cast<const BITMAPINFO*>(APackedDIB);
  std::vector<uint32_t> Px;
  int W, H;
  // The line count is simply larger than any height SizeOk admits, so the whole image is decoded.
  if (!DibDecode(Info, DibBitsOf(Info), 0, 0x7FFFFFFF, Px, W, H)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* B = new TGdiBrush;
  B->Type = OBJ_BRUSH;
  B->Style = BS_PATTERN;
  B->PatWidth = W;
  B->PatHeight = H;
  // DibDecode keeps the alpha of 32-bit images, while a pattern is stored opaque, as in
  // CreatePatternBrush.
  for (uint32_t& P : Px) P |= 0xFF000000u;
  B->Pattern = std::move(Px);
  return static_cast<HBRUSH>(GdiAdd(B));
}

HPALETTE SelectPalette(HDC ADC, HPALETTE APalette, BOOL /*AForceBackground*/) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return nullptr;
  // A null slot stands for the default palette, so the caller always gets a handle it can select
  // again later. GetCurrentObject follows the same rule.
  HPALETTE Old =
      D->A.Palette ? D->A.Palette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  D->A.Palette = APalette;
  return Old;
}

UINT RealizePalette(HDC /*ADC*/) { return 0; }

// [SECTION] Selection, deletion and queries -------------------------------------------------------

HGDIOBJ SelectObject(HDC ADC, HGDIOBJ AObject) {
  TDC* D = DcFromHandle(ADC);
  TGdiObj* O = GdiFind(AObject);
  // An object waiting for deletion is still in the table but may not be selected anew, or its
  // deletion could be put off without end.
  if (!D || !O || O->DeletePending) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGDIOBJ Old = nullptr;
  // Generic because each slot has its own handle type. The new object is counted before the old
  // one is released, and selecting the current object again changes no count.
  auto Swap = [&](auto& ASlot) {
    Old = ASlot;
    if (Old == AObject) return;
    GdiSelectRef(AObject, +1);
    using T = std::remove_reference_t<decltype(ASlot)>;
    ASlot = static_cast<T>(AObject);
    // The old object's last reference may delete it; the handle stays a valid return value.
    GdiSelectRef(Old, -1);
  };
  switch (O->Type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      Swap(D->A.Pen);
      break;
    case OBJ_BRUSH:
      Swap(D->A.Brush);
      break;
    case OBJ_FONT:
      Swap(D->A.Font);
      break;
    case OBJ_BITMAP: {
      if (D->Kind != TDC::dckMemory) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      auto* B = static_cast<TGdiBitmap*>(O);
      // A bitmap can be in one memory context at a time.
      if (B->SelectedIn && B->SelectedIn != ADC && !B->Stock) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      // The old bitmap is freed for other contexts before the new one is marked. If both are the
      // same bitmap, the mark is cleared here and set again by the next line, so the order
      // matters.
      if (TGdiBitmap* OldB = GdiGet<TGdiBitmap>(D->A.Bitmap, OBJ_BITMAP))
        OldB->SelectedIn = nullptr;
      if (!B->Stock) B->SelectedIn = ADC;
      Swap(D->A.Bitmap);
      D->Painter.reset();
      D->EffValid = false;
      break;
    }
    // Regions do not take part in the swapping: the return value is the result code of
    // SelectClipRgn cast to a handle, not a previous object.
    case OBJ_REGION:
      return reinterpret_cast<HGDIOBJ>(
          static_cast<intptr_t>(SelectClipRgn(ADC, static_cast<HRGN>(AObject))));
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
  return Old;
}

// Objects in use are not destroyed at once. For a selected pen, brush or font only the pending
// flag is set, and GdiSelectRef erases the entry when the count reaches zero.
BOOL DeleteObject(HGDIOBJ AObject) {
  auto& M = Objects();
  auto It = M.find(AObject);
  if (It == M.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  TGdiObj* O = It->second.get();
  if (O->Stock) return TRUE;
  if (O->Selected > 0) {
    // A selected bitmap stays; a pen, brush or font goes when its context lets it go.
    if (O->Type == OBJ_BITMAP) return FALSE;
    O->DeletePending = true;
    return TRUE;
  }
  // The font's Qt side is released while the object still exists; the erase below destroys it.
  if (O->Type == OBJ_FONT) FontDestroyQt(static_cast<TGdiFont*>(O));
  M.erase(It);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ AObject) {
  // Contexts are resolved by DcFromHandle and not by the object table, so they are tried before
  // GdiFind.
  if (DcFromHandle(static_cast<HDC>(AObject))) {
    TDC* D = DcFromHandle(static_cast<HDC>(AObject));
    return D->Kind == TDC::dckMemory ? OBJ_MEMDC : OBJ_DC;
  }
  TGdiObj* O = GdiFind(AObject);
  if (!O) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return O->Type;
}

HGDIOBJ GetCurrentObject(HDC ADC, UINT AType) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return nullptr;
  switch (AType) {
    case OBJ_PEN:
    // Both pen kinds share one slot, so either type returns the current pen, whichever kind it is.
    case OBJ_EXTPEN:
      return D->A.Pen;
    case OBJ_BRUSH:
      return D->A.Brush;
    case OBJ_FONT:
      return D->A.Font;
    case OBJ_BITMAP:
      return D->A.Bitmap;
    case OBJ_PAL:
      return D->A.Palette ? D->A.Palette : GetStockObject(DEFAULT_PALETTE);
    default:
      return nullptr;
  }
}

int GetObject(HGDIOBJ AObject, int ASize, LPVOID ABuffer) {
  TGdiObj* O = GdiFind(AObject);
  if (!O) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A null buffer asks for the size. Otherwise the structure is cut to ASize: a 16-byte LOGPEN
  // with ASize 8 copies and returns 8. A negative ASize copies nothing.
  auto Copy = [&](const auto& AValue) {
    int N = static_cast<int>(sizeof(AValue));
    if (!ABuffer) return N;
    N = std::min(N, ASize);
    std::memcpy(ABuffer, &AValue, static_cast<size_t>(std::max(N, 0)));
    return N;
  };
  switch (O->Type) {
    case OBJ_PEN: {
      auto* P = static_cast<TGdiPen*>(O);
      LOGPEN L;
      L.lopnStyle = P->Style;
      L.lopnWidth = POINT{P->Width, 0};
      L.lopnColor = P->Color;
      return Copy(L);
    }
    case OBJ_EXTPEN: {
      auto* P = static_cast<TGdiPen*>(O);
      EXTLOGPEN L;
      // Joins again the parts that ExtCreatePen split out of the caller's style word.
      L.elpPenStyle = P->Style | P->EndCap | P->Join | (P->Geometric ? PS_GEOMETRIC : PS_COSMETIC);
      L.elpWidth = static_cast<DWORD>(P->Width);
      L.elpBrushStyle = P->Style == PS_NULL ? BS_NULL : BS_SOLID;
      L.elpColor = P->Color;
      return Copy(L);
    }
    case OBJ_BRUSH: {
      auto* B = static_cast<TGdiBrush*>(O);
      LOGBRUSH L;
      L.lbStyle = B->Style;
      L.lbColor = B->Color;
      L.lbHatch = static_cast<ULONG_PTR>(B->Hatch);
      return Copy(L);
    }
    case OBJ_FONT:
      return Copy(static_cast<TGdiFont*>(O)->Log);
    case OBJ_BITMAP: {
      auto* B = static_cast<TGdiBitmap*>(O);
      BITMAP L;
      L.bmType = 0;
      L.bmWidth = B->Width;
      L.bmHeight = B->Height;
      L.bmPlanes = 1;
      L.bmBitsPixel = static_cast<WORD>(B->BitsPixel);
      // A DIB section has four bytes per pixel; other bitmaps report rows padded to 16 bits, the
      // layout GetBitmapBits uses.
      L.bmWidthBytes = B->DibSection ? B->Width * 4 : ((B->Width * B->BitsPixel + 15) / 16) * 2;
      L.bmBits = B->DibSection ? B->DibBits : nullptr;
      // The larger structure is returned only if the buffer can hold all of it. A smaller buffer,
      // or a null one asking for the size, gets the plain BITMAP.
      if (B->DibSection && ABuffer && ASize >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION DS;
        DS.dsBm = L;
        DS.dsBmih = B->DibHeader;
        return Copy(DS);
      }
      return Copy(L);
    }
    case OBJ_PAL: {
      WORD Entries = 20;
      return Copy(Entries);
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}
