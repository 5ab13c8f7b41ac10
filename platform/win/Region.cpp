// Regions: y-x banded rectangle sets with their algebra, and the HRGN functions.

#include "win/Win_p.h"

#include <algorithm>
#include <climits>

// [SECTION] Rectangle helpers ---------------------------------------------------------------------

RECT RectIntersection(const RECT& A, const RECT& B) {
  RECT R{std::max(A.left, B.left), std::max(A.top, B.top), std::min(A.right, B.right),
         std::min(A.bottom, B.bottom)};
  // Every empty overlap comes back as the all-zero rectangle, so disjoint inputs never leak a
  // rectangle with its edges crossed, such as left 10 and right 5.
  if (RectEmpty(R)) return RECT{};
  return R;
}

// The smallest rectangle around both operands. An empty operand is skipped rather than measured,
// because its zero corners would drag the box to the origin: an empty rectangle with (5,5,9,9)
// gives (5,5,9,9), not (0,0,9,9).
RECT RectUnion(const RECT& A, const RECT& B) {
  if (RectEmpty(A)) return RectEmpty(B) ? RECT{} : B;
  if (RectEmpty(B)) return A;
  return RECT{std::min(A.left, B.left), std::min(A.top, B.top), std::max(A.right, B.right),
              std::max(A.bottom, B.bottom)};
}

// [SECTION] Building banded regions ---------------------------------------------------------------

struct TSpan {
  // Half-open: L is covered and R is not, so spans 0 to 5 and 5 to 9 touch without sharing a
  // pixel.
  LONG L, R;
  friend bool operator==(const TSpan& A, const TSpan& B) { return A.L == B.L && A.R == B.R; }
};

// Appends bands in order from the top, merging a band into the one above when they touch and
// hold the same spans.
struct TRgnBuilder {
  std::vector<RECT> Out;
  size_t PrevStart = 0;  // first rectangle of the last band
  size_t PrevCount = 0;

  // Expects bands from top to bottom and spans sorted, disjoint and not touching, since the
  // lookups in TRgnData search the finished list in that order. Empty or zero-height bands are
  // dropped, so callers may pass degenerate ones without checking them first.
  void AddBand(LONG ATop, LONG ABottom, const std::vector<TSpan>& ASpans) {
    if (ASpans.empty() || ABottom <= ATop) return;
    // Checking the first rectangle's bottom is enough, as all rectangles of a band share it. After
    // a dropped band the bottoms no longer match, so equal spans on both sides of a gap stay
    // separate.
    if (PrevCount == ASpans.size() && PrevCount > 0 && Out[PrevStart].bottom == ATop) {
      bool Same = true;
      for (size_t I = 0; I < PrevCount; ++I) {
        const RECT& P = Out[PrevStart + I];
        if (P.left != ASpans[I].L || P.right != ASpans[I].R) {
          Same = false;
          break;
        }
      }
      if (Same) {
        // PrevStart and PrevCount stay as they are, because the lengthened band is still the last
        // one. Bands 0 to 5 and 5 to 10, both with span 0 to 8, end as the one rectangle
        // (0,0,8,10).
        for (size_t I = 0; I < PrevCount; ++I) Out[PrevStart + I].bottom = ABottom;
        return;
      }
    }
    PrevStart = Out.size();
    PrevCount = ASpans.size();
    for (const TSpan& S : ASpans) Out.push_back(RECT{S.L, ATop, S.R, ABottom});
  }

  // Moves the rectangles out and leaves PrevStart and PrevCount behind, so a builder serves for
  // one region only.
  TRgnData Finish() {
    TRgnData R;
    R.FRects = std::move(Out);
    R.UpdateBounds();
    return R;
  }
};

namespace {

// Sorts spans and merges those that overlap or touch.
void NormaliseSpans(std::vector<TSpan>& ASpans) {
  // Compacts in place: W counts the spans kept so far and never passes I, so no unread span is
  // overwritten. Spans 5 to 9, 0 to 5 and 12 to 15 become 0 to 9 and 12 to 15; the <= in the test
  // is what joins the touching pair.
  std::sort(ASpans.begin(), ASpans.end(), [](const TSpan& A, const TSpan& B) { return A.L < B.L; });
  size_t W = 0;
  for (size_t I = 0; I < ASpans.size(); ++I) {
    if (W > 0 && ASpans[I].L <= ASpans[W - 1].R) {
      ASpans[W - 1].R = std::max(ASpans[W - 1].R, ASpans[I].R);
    } else {
      ASpans[W++] = ASpans[I];
    }
  }
  ASpans.resize(W);
}

// Decides from membership in A and B alone whether a stretch belongs to the result. A mode not
// listed keeps A, which is what RGN_COPY means.
bool ModeKeeps(int AMode, bool AInA, bool AInB) {
  switch (AMode) {
    case RGN_AND:
      return AInA && AInB;
    case RGN_OR:
      return AInA || AInB;
    case RGN_XOR:
      return AInA != AInB;
    case RGN_DIFF:
      return AInA && !AInB;
    default:
      return AInA;
  }
}

// Combines the spans of one band of each region.
void CombineSpans(const RECT* A, size_t NA, const RECT* B, size_t NB, int AMode,
                  std::vector<TSpan>& AOut) {
  AOut.clear();
  size_t IA = 0, IB = 0;
  bool InA = false, InB = false;
  LONG Start = 0;
  bool Open = false;
  // Walk every edge from the left; spans of one region never touch, so edges alternate.
  while (IA < NA * 2 || IB < NB * 2) {
    LONG XA = IA < NA * 2 ? ((IA & 1) ? A[IA / 2].right : A[IA / 2].left) : INT_MAX;
    LONG XB = IB < NB * 2 ? ((IB & 1) ? B[IB / 2].right : B[IB / 2].left) : INT_MAX;
    LONG X = std::min(XA, XB);
    // Both operands step over a shared edge before the mode is tested. Otherwise the union of 0 to
    // 10 and 10 to 20 would close and reopen at 10 instead of giving 0 to 20.
    if (XA == X) {
      InA = !InA;
      ++IA;
    }
    if (XB == X) {
      InB = !InB;
      ++IB;
    }
    bool Keep = ModeKeeps(AMode, InA, InB);
    // A span opens where the mode starts to hold and is written where it stops. XOR of 0 to 10 and
    // 5 to 15 opens at 0, closes at 5, opens at 10 and closes at 15, giving 0 to 5 and 10 to 15.
    if (Keep && !Open) {
      Start = X;
      Open = true;
    } else if (!Keep && Open) {
      if (!AOut.empty() && AOut.back().R == Start)
        AOut.back().R = X;
      else if (X > Start)
        AOut.push_back(TSpan{Start, X});
      Open = false;
    }
  }
}

}  // namespace

// [SECTION] TRgnData ------------------------------------------------------------------------------

TRgnData::TRgnData(const RECT& ARect) { SetRect(ARect); }

void TRgnData::UpdateBounds() {
  if (FRects.empty()) {
    FBounds = RECT{};
    return;
  }
  // Band order gives top and bottom directly from the first and last rectangle. Left and right
  // need the scan, as any band may reach furthest to either side.
  FBounds = RECT{INT_MAX, FRects.front().top, INT_MIN, FRects.back().bottom};
  for (const RECT& R : FRects) {
    FBounds.left = std::min(FBounds.left, R.left);
    FBounds.right = std::max(FBounds.right, R.right);
  }
}

// Accepts rectangles in any order, overlapping or empty. All distinct tops and bottoms cut the
// plane into strips, each rectangle adds its span to every strip it crosses, and the strips are
// then normalised and stacked. (0,0,10,10) with (5,5,15,15) gives strips 0 to 5, 5 to 10 and 10 to
// 15 with spans 0 to 10, 0 to 15 and 5 to 15.
TRgnData TRgnData::FromRects(const std::vector<RECT>& ARects) {
  std::vector<LONG> Ys;
  Ys.reserve(ARects.size() * 2);
  for (const RECT& R : ARects) {
    if (RectEmpty(R)) continue;
    Ys.push_back(R.top);
    Ys.push_back(R.bottom);
  }
  if (Ys.empty()) return TRgnData();
  std::sort(Ys.begin(), Ys.end());
  Ys.erase(std::unique(Ys.begin(), Ys.end()), Ys.end());
  std::vector<std::vector<TSpan>> Bands(Ys.size());
  for (const RECT& R : ARects) {
    if (RectEmpty(R)) continue;
    // Both searches hit exactly, because every non-empty rectangle put its own top and bottom into
    // Ys.
    size_t K0 = std::lower_bound(Ys.begin(), Ys.end(), R.top) - Ys.begin();
    size_t K1 = std::lower_bound(Ys.begin(), Ys.end(), R.bottom) - Ys.begin();
    for (size_t K = K0; K < K1; ++K) Bands[K].push_back(TSpan{R.left, R.right});
  }
  TRgnBuilder B;
  // The last Y only closes the strip above it, so its entry in Bands stays empty and is not
  // visited.
  for (size_t K = 0; K + 1 < Ys.size(); ++K) {
    if (Bands[K].empty()) continue;
    NormaliseSpans(Bands[K]);
    B.AddBand(Ys[K], Ys[K + 1], Bands[K]);
  }
  return B.Finish();
}

int TRgnData::Kind() const {
  if (FRects.empty()) return NULLREGION;
  return FRects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool TRgnData::Contains(int AX, int AY) const {
  // Right and bottom edges are outside. This test also answers for an empty region, whose zero
  // bounds contain no point.
  if (AX < FBounds.left || AX >= FBounds.right || AY < FBounds.top || AY >= FBounds.bottom)
    return false;
  // Find the first rectangle whose bottom lies below the point.
  auto It = std::upper_bound(FRects.begin(), FRects.end(), AY,
                             [](int Y, const RECT& R) { return Y < R.bottom; });
  // The binary search relies on bottoms never decreasing along the list. The walk then stays in
  // the band holding AY, since the next band starts below it.
  for (; It != FRects.end() && It->top <= AY; ++It) {
    if (AX >= It->left && AX < It->right) return true;
    // Rectangles of a band run from left to right, so the remaining ones start even further right.
    if (It->left > AX) break;
  }
  return false;
}

bool TRgnData::Intersects(const RECT& ARect) const {
  if (FRects.empty() || RectEmpty(RectIntersection(FBounds, ARect))) return false;
  auto It = std::upper_bound(FRects.begin(), FRects.end(), ARect.top,
                             [](int Y, const RECT& R) { return Y < R.bottom; });
  // Several bands may cross the rectangle, so passing its right edge in one band doesn't end the
  // walk; only a band starting at or below its bottom does.
  for (; It != FRects.end() && It->top < ARect.bottom; ++It)
    if (It->left < ARect.right && It->right > ARect.left) return true;
  return false;
}

void TRgnData::Clear() {
  FRects.clear();
  FBounds = RECT{};
}

void TRgnData::SetRect(const RECT& ARect) {
  FRects.clear();
  // An empty rectangle makes an empty region, so FRects never receives a rectangle without area
  // here.
  if (!RectEmpty(ARect)) FRects.push_back(ARect);
  UpdateBounds();
}

void TRgnData::Offset(int ADX, int ADY) {
  if (ADX == 0 && ADY == 0) return;
  for (RECT& R : FRects) R = RectOffset(R, ADX, ADY);
  // A shift keeps order and bands intact, so the bounds move along without a rescan. An empty
  // region keeps its zero bounds.
  if (!FRects.empty()) FBounds = RectOffset(FBounds, ADX, ADY);
}

void TRgnData::Union(const RECT& ARect) {
  if (RectEmpty(ARect)) return;
  if (FRects.empty()) {
    SetRect(ARect);
    return;
  }
  // A rectangle that covers everything replaces it.
  if (ARect.left <= FBounds.left && ARect.top <= FBounds.top && ARect.right >= FBounds.right &&
      ARect.bottom >= FBounds.bottom) {
    SetRect(ARect);
    return;
  }
  Union(TRgnData(ARect));
}

void TRgnData::Intersect(const RECT& ARect) {
  if (FRects.empty()) return;
  if (ARect.left <= FBounds.left && ARect.top <= FBounds.top && ARect.right >= FBounds.right &&
      ARect.bottom >= FBounds.bottom)
    return;
  *this = Clipped(ARect);
}

TRgnData TRgnData::Clipped(const RECT& ARect) const {
  if (FRects.empty() || RectEmpty(RectIntersection(FBounds, ARect))) return TRgnData();
  if (ARect.left <= FBounds.left && ARect.top <= FBounds.top && ARect.right >= FBounds.right &&
      ARect.bottom >= FBounds.bottom)
    return *this;
  // Only the bands across the rectangle count: found by their bottoms, clipped one by one.
  TRgnBuilder B;
  std::vector<TSpan> Spans;
  auto It = std::upper_bound(FRects.begin(), FRects.end(), ARect.top,
                             [](int Y, const RECT& R) { return Y < R.bottom; });
  while (It != FRects.end() && It->top < ARect.bottom) {
    LONG Top = std::max(It->top, ARect.top), Bottom = std::min(It->bottom, ARect.bottom);
    // Top is already clipped, so the band's original top is kept to recognise its other
    // rectangles.
    LONG BandTop = It->top;
    Spans.clear();
    for (; It != FRects.end() && It->top == BandTop; ++It) {
      LONG L = std::max(It->left, ARect.left), R = std::min(It->right, ARect.right);
      if (L < R) Spans.push_back(TSpan{L, R});
    }
    // A band left without spans is dropped, and bands that clipping made alike are joined: spans 0
    // to 10 above 0 to 20, cut at 8, become one rectangle.
    B.AddBand(Top, Bottom, Spans);
  }
  return B.Finish();
}

TRgnData TRgnData::Combine(const TRgnData& AOther, int AMode) const {
  // Quick answers for empty and disjoint operands.
  if (AMode == RGN_COPY) return *this;
  // With nothing in A, only OR and XOR can yield anything, and that is B unchanged.
  if (FRects.empty()) return (AMode == RGN_OR || AMode == RGN_XOR) ? AOther : TRgnData();
  if (AOther.FRects.empty()) return AMode == RGN_AND ? TRgnData() : *this;
  // OR and XOR still go on to the band walk, because disjoint operands may need their bands
  // interleaved.
  if (RectEmpty(RectIntersection(FBounds, AOther.FBounds))) {
    if (AMode == RGN_AND) return TRgnData();
    if (AMode == RGN_DIFF) return *this;
  }
  // A rectangle operand needs no band walk: painting clips every drawing by one.
  if (AMode == RGN_AND && AOther.IsRect()) return Clipped(AOther.FRects[0]);
  if (AMode == RGN_AND && IsRect()) return AOther.Clipped(FRects[0]);
  if (AMode == RGN_DIFF && IsRect() && AOther.IsRect()) {
    const RECT& A = FRects[0];
    // Never empty here, as the disjoint case has returned already; the bands below depend on that.
    // (0,0,10,10) minus (3,3,6,6) gives a full band 0 to 3, sides 0 to 3 and 6 to 10, and a full
    // band 6 to 10. Where B reaches an edge of A, that band has no height and AddBand drops it.
    const RECT I = RectIntersection(A, AOther.FRects[0]);
    TRgnBuilder Builder;
    Builder.AddBand(A.top, I.top, {TSpan{A.left, A.right}});
    std::vector<TSpan> Sides;
    if (A.left < I.left) Sides.push_back(TSpan{A.left, I.left});
    if (I.right < A.right) Sides.push_back(TSpan{I.right, A.right});
    Builder.AddBand(I.top, I.bottom, Sides);
    Builder.AddBand(I.bottom, A.bottom, {TSpan{A.left, A.right}});
    return Builder.Finish();
  }

  TRgnBuilder Builder;
  std::vector<TSpan> Spans;
  const std::vector<RECT>& RA = FRects;
  const std::vector<RECT>& RB = AOther.FRects;
  size_t IA = 0, IB = 0;
  // Y sweeps downwards, stopping wherever a band of either operand starts or ends, so that within
  // each step both span lists are constant. For the union of (0,0,10,10) and (5,5,15,15) it stops
  // at 5, 10 and 15.
  LONG Y = std::min(RA[0].top, RB[0].top);
  while (IA < RA.size() || IB < RB.size()) {
    // The current band of each operand: its rectangles and its vertical extent.
    size_t JA = IA, JB = IB;
    while (JA < RA.size() && RA[JA].top == RA[IA].top) ++JA;
    while (JB < RB.size() && RB[JB].top == RB[IB].top) ++JB;
    // An operand that has run out reports INT_MAX, so it is never active and never supplies the
    // next stop while the other still has bands.
    LONG TA = IA < RA.size() ? RA[IA].top : INT_MAX, BA = IA < RA.size() ? RA[IA].bottom : INT_MAX;
    LONG TB = IB < RB.size() ? RB[IB].top : INT_MAX, BB = IB < RB.size() ? RB[IB].bottom : INT_MAX;
    // Jumps over a gap that neither operand covers.
    if (Y < TA && Y < TB) Y = std::min(TA, TB);
    bool ActA = TA <= Y && Y < BA;
    bool ActB = TB <= Y && Y < BB;
    // An active band next matters at its bottom, an inactive one at its top.
    LONG NextA = ActA ? BA : TA;
    LONG NextB = ActB ? BB : TB;
    LONG Next = std::min(NextA, NextB);
    CombineSpans(ActA ? &RA[IA] : nullptr, ActA ? JA - IA : 0, ActB ? &RB[IB] : nullptr,
                 ActB ? JB - IB : 0, AMode, Spans);
    Builder.AddBand(Y, Next, Spans);
    Y = Next;
    // A band is left only once Y reaches its bottom; until then it takes part in further steps
    // against the other operand's bands.
    if (ActA && Y >= BA) IA = JA;
    if (ActB && Y >= BB) IB = JB;
    // Without one operand, the difference and intersection have nothing more to add.
    if (IA >= RA.size() && (AMode == RGN_AND || AMode == RGN_DIFF)) break;
    if (IB >= RB.size() && AMode == RGN_AND) break;
  }
  return Builder.Finish();
}

// [SECTION] HRGN functions ------------------------------------------------------------------------

TRgnData* RgnData(HRGN ARgn) {
  // The pointer leads into the region object itself, so changes through it are seen by every user
  // of the handle. A null result is how the functions below detect an unusable handle.
  TGdiRegion* R = GdiGet<TGdiRegion>(ARgn, OBJ_REGION);
  return R ? &R->Data : nullptr;
}

HRGN RgnCreate(const TRgnData& AData) {
  auto* R = new TGdiRegion;
  R->Type = OBJ_REGION;
  R->Data = AData;
  return static_cast<HRGN>(GdiAdd(R));
}

HRGN CreateRectRgn(int ALeft, int ATop, int ARight, int ABottom) {
  // Win32 orders the corners of a region's rectangle.
  RECT R{std::min(ALeft, ARight), std::min(ATop, ABottom), std::max(ALeft, ARight),
         std::max(ATop, ABottom)};
  // Equal coordinates give an empty region, but still a region object with its own handle.
  return RgnCreate(TRgnData(R));
}

HRGN CreateRectRgnIndirect(const RECT* ARect) {
  if (!ARect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(ARect->left, ARect->top, ARect->right, ARect->bottom);
}

BOOL SetRectRgn(HRGN ARgn, int ALeft, int ATop, int ARight, int ABottom) {
  TRgnData* D = RgnData(ARgn);
  if (!D) return FALSE;
  // Replaces the contents behind the existing handle, with the corners ordered as in
  // CreateRectRgn.
  D->SetRect(RECT{std::min(ALeft, ARight), std::min(ATop, ABottom), std::max(ALeft, ARight),
                  std::max(ATop, ABottom)});
  return TRUE;
}

// ADest must already be a region; its old contents are replaced. It may also be one of the
// sources, since Combine builds a separate result before the assignment.
int CombineRgn(HRGN ADest, HRGN ASrc1, HRGN ASrc2, int AMode) {
  TRgnData* D = RgnData(ADest);
  TRgnData* A = RgnData(ASrc1);
  if (!D || !A || AMode < RGN_AND || AMode > RGN_COPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  // Copying returns before ASrc2 is looked up, so that handle may be null in this mode.
  if (AMode == RGN_COPY) {
    *D = *A;
    return D->Kind();
  }
  TRgnData* B = RgnData(ASrc2);
  if (!B) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  *D = A->Combine(*B, AMode);
  return D->Kind();
}

BOOL EqualRgn(HRGN A, HRGN B) {
  TRgnData* RA = RgnData(A);
  TRgnData* RB = RgnData(B);
  // ERROR is 0 in Win32, so an unusable handle reads as FALSE.
  if (!RA || !RB) return ERROR;
  return *RA == *RB ? TRUE : FALSE;
}

int OffsetRgn(HRGN ARgn, int ADX, int ADY) {
  TRgnData* D = RgnData(ARgn);
  if (!D) return ERROR;
  D->Offset(ADX, ADY);
  return D->Kind();
}

int GetRgnBox(HRGN ARgn, LPRECT ARect) {
  TRgnData* D = RgnData(ARgn);
  if (!D || !ARect) return ERROR;
  *ARect = D->Bounds();
  return D->Kind();
}

BOOL PtInRegion(HRGN ARgn, int AX, int AY) {
  TRgnData* D = RgnData(ARgn);
  return D && D->Contains(AX, AY) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN ARgn, const RECT* ARect) {
  TRgnData* D = RgnData(ARgn);
  return D && ARect && D->Intersects(*ARect) ? TRUE : FALSE;
}

DWORD GetRegionData(HRGN ARgn, DWORD ACount, RGNDATA* AData) {
  TRgnData* D = RgnData(ARgn);
  if (!D) return 0;
  DWORD Needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + D->Rects().size() * sizeof(RECT));
  // A null buffer asks for the size only. With Win32's 32-byte header and 16-byte RECT, two
  // rectangles need 64 bytes.
  if (!AData) return Needed;
  if (ACount < Needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  AData->rdh = RGNDATAHEADER{};
  AData->rdh.nCount = static_cast<DWORD>(D->Rects().size());
  AData->rdh.nRgnSize = static_cast<DWORD>(D->Rects().size() * sizeof(RECT));
  AData->rdh.rcBound = D->Bounds();
  RECT* Out = reinterpret_cast<RECT*>(AData->Buffer);
  for (size_t I = 0; I < D->Rects().size(); ++I) Out[I] = D->Rects()[I];
  return Needed;
}

HRGN ExtCreateRegion(const void* /*AXForm*/, DWORD ACount, const RGNDATA* AData) {
  if (!AData || ACount < sizeof(RGNDATAHEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const RECT* In = reinterpret_cast<const RECT*>(AData->Buffer);
  std::vector<RECT> Rects(In, In + AData->rdh.nCount);
  // FromRects rebuilds the bands, so the caller's rectangles needn't be sorted or disjoint.
  return RgnCreate(TRgnData::FromRects(Rects));
}
