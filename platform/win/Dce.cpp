// Drawing contexts: window contexts and their visible regions, memory contexts, attributes,
// coordinates, saved states and clipping.
//
// A window context draws into its top-level window's surface. Its visible region (surface
// coordinates) is the window's area (client, or whole with DCX_WINDOW) inside the client areas of
// its ancestors, less the visible children (DCX_CLIPCHILDREN), the visible siblings above it
// (DCX_CLIPSIBLINGS) and the siblings above each ancestor that clips its siblings; DCX_PARENTCLIP
// takes the parent's whole visible client area instead, children of the parent included. The
// region follows the windows: any change of geometry makes every context compute it again.

#include "win/Win_p.h"

#include <algorithm>
#include <climits>

namespace {

// Every live context is owned here, keyed by its handle, so erasing an entry destroys the context.
// Being a function-local static, the map exists from its first use on, whichever module asks
// first.
std::unordered_map<HDC, std::unique_ptr<TDC>>& Contexts() {
  static std::unordered_map<HDC, std::unique_ptr<TDC>> Map;
  return Map;
}

// Handles come from this counter, not from addresses: the first is 0x02000004, the next
// 0x02000008. A released handle is not soon given out again, so a stale one fails the lookup in
// DcFromHandle instead of reaching another context.
uintptr_t GNextDC = 0x02000000;

// The clip of a context without a clip region of its own: everything.
constexpr RECT Everything{-0x4000000, -0x4000000, 0x4000000, 0x4000000};

// Makes a context with the stock objects selected and registers it. The attributes hold one
// reference on each selected object, which DcRelease gives back. Only a memory context gets the
// default bitmap.
TDC* NewDC(TDC::TKind AKind) {
  auto D = std::make_unique<TDC>();
  GNextDC += 4;
  D->Handle = reinterpret_cast<HDC>(GNextDC);
  D->Kind = AKind;
  D->A.Pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  D->A.Brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  D->A.Font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  GdiSelectRef(D->A.Pen, +1);
  GdiSelectRef(D->A.Brush, +1);
  GdiSelectRef(D->A.Font, +1);
  if (AKind == TDC::dckMemory) {
    D->A.Bitmap = GdiDefaultBitmap();
    GdiSelectRef(D->A.Bitmap, +1);
  }
  // Taken before the move empties D. The context lives on the heap, so this pointer stays good
  // when the map rehashes, until DcRelease erases the entry.
  TDC* P = D.get();
  Contexts()[P->Handle] = std::move(D);
  return P;
}

// Adds or drops the references of one whole attribute set. The current state and each entry of
// Saved hold a set of their own, so any copy or drop of a TDCAttrs needs a matching call.
void RefAttrs(const TDCAttrs& A, int ADelta) {
  GdiSelectRef(A.Pen, ADelta);
  GdiSelectRef(A.Brush, ADelta);
  GdiSelectRef(A.Font, ADelta);
  GdiSelectRef(A.Bitmap, ADelta);
}

// A grid over the visible children of a window with many of them, so that the siblings above a
// child that overlap it are found without walking all of them: painting a thousand grab handles
// asks for a thousand visible regions. Built on demand, good for one geometry.
struct TChildIndex {
  // The geometry generation the index was built for; IndexOf compares it with GWinGeometryGen to
  // decide on a build.
  UInt64 Gen = 0;
  int CellSize = 32;
  RECT Bounds;
  int Cols = 0;
  int Rows = 0;
  std::vector<TWnd*> Kids;  // z-order from the top
  // The kids' window rectangles and z-order places side by side: a query reads them for every
  // kid in its cells, and following each kid's pointer costs more than the test itself.
  std::vector<RECT> KidRects;
  std::vector<int> KidZ;
  // Stored row by row, cell (X, Y) at Y * Cols + X. A kid is listed in every cell its rectangle
  // touches.
  std::vector<std::vector<int>> Cells;  // indices into Kids
  // The Stamp of the last query that met each kid. Raising Stamp makes all the marks old at once,
  // so nothing has to be cleared between queries.
  std::vector<UInt64> Seen;
  UInt64 Stamp = 0;

  // Numbers all children from the top, hidden and empty ones included, so that IndexZ gives the
  // true z-order of whichever child is asked about. Only visible, non-empty children enter the
  // grid, since the others cover nothing.
  void Build(const TWnd* AParent) {
    Gen = GWinGeometryGen;
    Kids.clear();
    KidRects.clear();
    KidZ.clear();
    Bounds = RECT{};
    int Z = 0;
    for (TWnd* C = AParent->FirstChild; C; C = C->Next) {
      C->IndexZ = Z++;
      C->IndexGen = Gen;
      if (!C->Visible() || RectEmpty(C->Window)) continue;
      Kids.push_back(C);
      KidRects.push_back(C->Window);
      KidZ.push_back(C->IndexZ);
      Bounds = RectUnion(Bounds, C->Window);
    }
    int W = Bounds.right - Bounds.left, H = Bounds.bottom - Bounds.top;
    // Keeps the grid at 64 cells or fewer each way, with cells of at least 32 pixels. An extent of
    // 1000 gives cells of 32 and 1000 / 32 + 1 = 32 columns; an extent of 6400 gives cells of 101
    // and 64 columns.
    CellSize = std::max(32, std::max(W, H) / 64 + 1);
    Cols = W / CellSize + 1;
    Rows = H / CellSize + 1;
    Cells.assign(static_cast<size_t>(Cols) * Rows, {});
    for (size_t I = 0; I < Kids.size(); ++I) {
      const RECT& R = KidRects[I];
      // Right and bottom edges are exclusive, hence the - 1: a kid reaching from 0 to 32 with
      // cells of 32 lies in cell 0 only, as 31 / 32 is 0.
      for (int Y = (R.top - Bounds.top) / CellSize; Y <= (R.bottom - 1 - Bounds.top) / CellSize;
           ++Y)
        for (int X = (R.left - Bounds.left) / CellSize; X <= (R.right - 1 - Bounds.left) / CellSize;
             ++X)
          Cells[static_cast<size_t>(Y) * Cols + X].push_back(static_cast<int>(I));
    }
    Seen.assign(Kids.size(), 0);
  }

  // The children above AWnd (a child of the indexed parent) that overlap ALocal (parent
  // coordinates).
  template <class F>
  void Above(const TWnd* AWnd, const RECT& ALocal, F AFunc) {
    // Clipping to Bounds keeps the cell numbers below inside the grid and never negative. No kid
    // is lost by it, because Bounds encloses all the indexed ones.
    RECT Q = RectIntersection(ALocal, Bounds);
    if (RectEmpty(Q)) return;
    // Raised before the walk: Seen starts at 0, so the first query runs with 1 and finds no kid
    // marked.
    ++Stamp;
    int Z = AWnd->IndexZ;
    for (int Y = (Q.top - Bounds.top) / CellSize; Y <= (Q.bottom - 1 - Bounds.top) / CellSize; ++Y)
      for (int X = (Q.left - Bounds.left) / CellSize; X <= (Q.right - 1 - Bounds.left) / CellSize;
           ++X)
        for (int I : Cells[static_cast<size_t>(Y) * Cols + X]) {
          // A kid that spans several cells is met several times but must be reported once.
          if (Seen[static_cast<size_t>(I)] == Stamp) continue;
          Seen[static_cast<size_t>(I)] = Stamp;
          // Smaller numbers are nearer the top. Equality is AWnd itself, which does not cover
          // itself.
          if (KidZ[static_cast<size_t>(I)] >= Z) continue;
          const RECT& W = KidRects[static_cast<size_t>(I)];
          // Sharing a cell does not mean overlapping. Rectangles that only touch at an edge are
          // passed over too, as the edges are exclusive.
          if (W.left >= Q.right || W.right <= Q.left || W.top >= Q.bottom || W.bottom <= Q.top)
            continue;
          AFunc(W);
        }
  }
};

// A parent with more children than this is served by the grid; with 48 or fewer, SiblingsAbove
// walks the list.
constexpr int IndexedChildren = 48;

// Gives the index of AParent for the current geometry. The pointer is good only until
// GWinGeometryGen changes, since the next call then clears the whole map; use it at once and do
// not keep it.
TChildIndex* IndexOf(const TWnd* AParent) {
  static std::unordered_map<const TWnd*, TChildIndex> Indices;
  static UInt64 Gen = 0;
  if (Gen != GWinGeometryGen) {
    // Every geometry change makes the indices stale; they are built again when asked for.
    Indices.clear();
    Gen = GWinGeometryGen;
  }
  TChildIndex& I = Indices[AParent];
  // A new entry still has Gen 0 and is built here; later queries in the same generation find it
  // ready.
  if (I.Gen != GWinGeometryGen) I.Build(AParent);
  return &I;
}

// The visible siblings above AWnd that reach into ABounds, as window rectangles in surface
// coordinates (AOffset: the surface point of the parent's client origin).
void SiblingsAbove(const TWnd* AWnd, POINT AOffset, const RECT& ABounds, std::vector<RECT>& AOut) {
  // Window rectangles of children are relative to the parent's client origin, so the bounds go
  // there for the test and the hits come back by the same offset. With AOffset.x 100, a surface
  // left of 120 is tested as 20.
  RECT Local = RectOffset(ABounds, -AOffset.x, -AOffset.y);
  if (AWnd->Parent && AWnd->Parent->ChildCount > IndexedChildren) {
    IndexOf(AWnd->Parent)->Above(AWnd, Local, [&](const RECT& W) {
      AOut.push_back(RectOffset(W, AOffset.x, AOffset.y));
    });
    return;
  }
  // FirstChild is the topmost child, so following Prev visits exactly the siblings above AWnd.
  for (const TWnd* S = AWnd->Prev; S; S = S->Prev) {
    const RECT& W = S->Window;
    if (!S->Visible() || W.left >= Local.right || W.right <= Local.left || W.top >= Local.bottom ||
        W.bottom <= Local.top)
      continue;
    AOut.push_back(RectOffset(W, AOffset.x, AOffset.y));
  }
}

}  // namespace

// Gives nullptr for a null, unknown or already released handle. The map keeps ownership: the
// pointer must not be used after DcRelease.
TDC* DcFromHandle(HDC ADC) {
  if (!ADC) return nullptr;
  auto& M = Contexts();
  auto It = M.find(ADC);
  return It == M.end() ? nullptr : It->second.get();
}

size_t DcCount() { return Contexts().size(); }

// Drops the painter of every context; the contexts, their attributes and their prepared clips stay
// as they are.
void DcDropPainters() {
  for (auto& [H, D] : Contexts()) D->Painter.reset();
}

// Starts from one rectangle, narrows it by each ancestor and subtracts the covering windows last.
// AOrigin receives the surface point of the context's device origin. It is set even when the
// window is hidden and the region comes back empty, but stays (0, 0) when there is no surface.
TRgnData DceVisibleRegion(TWnd* AWnd, DWORD AFlags, POINT& AOrigin) {
  AOrigin = POINT{0, 0};
  TWnd* Top = WndTopLevel(AWnd);
  if (!Top || !Top->Surface) return TRgnData();
  POINT TopOrigin = WndWindowOrigin(Top);
  // The surface starts at the top-level window's corner. With that corner at (100, 50) on the
  // screen and a client origin at (130, 90), the result is (30, 40).
  auto ToSurface = [&](const TWnd* W) {
    POINT P = WndClientOrigin(W);
    return POINT{P.x - TopOrigin.x, P.y - TopOrigin.y};
  };
  bool Window = (AFlags & DCX_WINDOW) != 0;
  bool ParentClip = (AFlags & DCX_PARENTCLIP) && AWnd != Top;
  POINT Own = Window ? WndWindowOrigin(AWnd) : WndClientOrigin(AWnd);
  AOrigin = POINT{Own.x - TopOrigin.x, Own.y - TopOrigin.y};

  // Rule: nothing shows of a window while it or an ancestor is hidden (with DCX_PARENTCLIP only
  // the parent's visibility counts).
  if (!WndReallyVisible(ParentClip ? AWnd->Parent : AWnd)) return TRgnData();

  TRgnData Vis;
  // Covering rectangles gathered from all levels in surface coordinates, so that the region is cut
  // once at the end instead of once per window.
  std::vector<RECT> Out;
  const TWnd* Start;
  if (ParentClip) {
    const TWnd* P = AWnd->Parent;
    POINT PO = ToSurface(P);
    Vis.SetRect(RECT{PO.x, PO.y, PO.x + P->ClientWidth(), PO.y + P->ClientHeight()});
    if (AFlags & DCX_CLIPSIBLINGS) SiblingsAbove(AWnd, PO, Vis.Bounds(), Out);
    // The parent's client area is already the starting rectangle, so the walk up begins at the
    // parent.
    Start = P;
  } else {
    RECT Area = Window ? RectOffset(RECT{0, 0, AWnd->Window.right - AWnd->Window.left,
                                         AWnd->Window.bottom - AWnd->Window.top},
                                    AOrigin.x, AOrigin.y)
                       : RectOffset(RECT{0, 0, AWnd->ClientWidth(), AWnd->ClientHeight()},
                                    AOrigin.x, AOrigin.y);
    Vis.SetRect(Area);
    if (AFlags & DCX_CLIPCHILDREN) {
      // Child rectangles count from the client origin. AOrigin will not do here, because with
      // DCX_WINDOW it is the corner of the whole window.
      POINT CO = ToSurface(AWnd);
      for (const TWnd* C = AWnd->FirstChild; C; C = C->Next)
        if (C->Visible()) Out.push_back(RectOffset(C->Window, CO.x, CO.y));
    }
    // A top-level window has a surface to itself, so its siblings cover nothing in it.
    if ((AFlags & DCX_CLIPSIBLINGS) && AWnd != Top)
      SiblingsAbove(AWnd, ToSurface(AWnd->Parent), Area, Out);
    Start = AWnd;
  }
  // Each ancestor's client area bounds what shows; an ancestor that clips its siblings loses the
  // parts its siblings above cover.
  for (const TWnd* C = Start; C && C != Top; C = C->Parent) {
    const TWnd* P = C->Parent;
    // The desktop is not part of the surface, so its client area must not take part in the
    // clipping.
    if (!P || P->Desktop) break;
    POINT PO = ToSurface(P);
    Vis.Intersect(RECT{PO.x, PO.y, PO.x + P->ClientWidth(), PO.y + P->ClientHeight()});
    // AWnd is left out because its own siblings were settled above by AFlags, not by its style.
    // The bounds are already narrowed by this level, which spares siblings that could not matter.
    if ((C->Style & WS_CLIPSIBLINGS) && C != AWnd) SiblingsAbove(C, PO, Vis.Bounds(), Out);
  }
  // The top-level window's own rectangle.
  Vis.Intersect(RECT{0, 0, Top->Surface->Width, Top->Surface->Height});
  if (!Out.empty()) Vis.Subtract(TRgnData::FromRects(Out));
  return Vis;
}

// Brings Target, Vis, Origin and EffClip up to date and tells whether there are pixels to draw
// into. The work is done again only after DcClipChanged or a change of geometry, so code that
// reads these fields must call this first.
bool DcPrepare(TDC* ADC) {
  if (ADC->EffValid && ADC->Gen == GWinGeometryGen) return ADC->Target.Bits != nullptr;
  // A new geometry may mean another surface, so the painter goes. A change of clip alone keeps it.
  if (ADC->Gen != GWinGeometryGen) ADC->Painter.reset();
  // Reset first, so that each early break below leaves a context with no target and an empty
  // region.
  ADC->Target = TTarget{};
  ADC->Vis.Clear();
  ADC->Origin = POINT{0, 0};
  switch (ADC->Kind) {
    case TDC::dckWindow: {
      TWnd* W = WndFind(ADC->Wnd);
      TWnd* Top = W ? WndTopLevel(W) : nullptr;
      if (!W || !Top || !Top->Surface) break;
      TSurface* S = Top->Surface.get();
      ADC->Target.Bits = S->Pixels.data();
      ADC->Target.Width = S->Width;
      ADC->Target.Height = S->Height;
      ADC->Target.Stride = S->Width;
      ADC->Target.Surface = S;
      ADC->Vis = DceVisibleRegion(W, ADC->Flags, ADC->Origin);
      // ExtraClip is kept in screen coordinates. It is moved on a copy, because the original is
      // needed again at the next preparation, when the top-level window may stand elsewhere.
      if (ADC->ExtraMode) {
        POINT TO = WndWindowOrigin(Top);
        TRgnData E = ADC->ExtraClip;
        E.Offset(-TO.x, -TO.y);
        if (ADC->ExtraMode == DCX_INTERSECTRGN)
          ADC->Vis.Intersect(E);
        else
          ADC->Vis.Subtract(E);
      }
      // data() of an empty vector need not be null, while callers take a non-null Bits for
      // something to draw on.
      if (S->Pixels.empty()) ADC->Target.Bits = nullptr;
      break;
    }
    case TDC::dckMemory: {
      TGdiBitmap* B = GdiGet<TGdiBitmap>(ADC->A.Bitmap, OBJ_BITMAP);
      if (!B) break;
      ADC->Target = B->Target();
      ADC->Vis.SetRect(RECT{0, 0, B->Width, B->Height});
      break;
    }
    // A screen context has neither pixels nor a visible region; GetClipBox treats it separately
    // for that reason.
    case TDC::dckScreen:
      break;
  }
  ADC->EffClip = ADC->Vis;
  // The application's clip is in device coordinates and EffClip in target coordinates. With Origin
  // (30, 40), a clip from (0, 0) to (10, 10) becomes (30, 40) to (40, 50). The copy keeps A.Clip
  // in device coordinates.
  if (ADC->A.HasClip) {
    TRgnData C = ADC->A.Clip;
    C.Offset(ADC->Origin.x, ADC->Origin.y);
    ADC->EffClip.Intersect(C);
  }
  ADC->Gen = GWinGeometryGen;
  ADC->EffValid = true;
  // Changes with every recomputation, so a number remembered from before shows that EffClip has
  // been computed anew.
  ++ADC->ClipSerial;
  return ADC->Target.Bits != nullptr;
}

// Only marks the clip as out of date; the next DcPrepare does the work. Needed after every change
// to A.Clip, A.HasClip or the selected bitmap.
void DcClipChanged(TDC* ADC) { ADC->EffValid = false; }

// ATargetRect is in target coordinates, and Target is the one left by the last DcPrepare. A target
// without a surface has nothing to mark.
void DcTouched(TDC* ADC, const RECT& ATargetRect) {
  if (ADC->Target.Surface) ADC->Target.Surface->MarkDirty(ATargetRect);
}

// Gives back the references of the current state and of every saved one, then destroys the
// context. ADC is dangling on return, and the erase must stay last because the lines before it
// still read from ADC.
void DcRelease(TDC* ADC) {
  RefAttrs(ADC->A, -1);
  for (const TDCAttrs& S : ADC->Saved) RefAttrs(S, -1);
  // Cleared only if the bitmap still names this context, so that a claim by another one is left
  // alone.
  if (TGdiBitmap* B = GdiGet<TGdiBitmap>(ADC->A.Bitmap, OBJ_BITMAP))
    if (B->SelectedIn == ADC->Handle) B->SelectedIn = nullptr;
  Contexts().erase(ADC->Handle);
}

// Turns styles into clipping flags, finds or makes the context and binds it to the window. No
// region is computed here; that waits for DcPrepare.
HDC DceGet(TWnd* AWnd, HRGN AClip, DWORD AFlags) {
  if (!AWnd) return nullptr;
  if (AFlags & DCX_USESTYLE) {
    if (AWnd->Style & WS_CLIPSIBLINGS) AFlags |= DCX_CLIPSIBLINGS;
    if (!(AFlags & DCX_WINDOW)) {
      if (AWnd->Style & WS_CLIPCHILDREN) AFlags |= DCX_CLIPCHILDREN;
      if (AWnd->Class && (AWnd->Class->Style & CS_PARENTDC) && AWnd->Parent &&
          !AWnd->Parent->Desktop)
        AFlags |= DCX_PARENTCLIP;
    } else if (AWnd->Style & WS_CLIPCHILDREN) {
      AFlags |= DCX_CLIPCHILDREN;
    }
  }
  // DCX_PARENTCLIP draws over the parent's children; the window's own clipping styles stay out.
  if (AFlags & DCX_PARENTCLIP) AFlags &= ~DCX_CLIPCHILDREN;
  TDC* D = nullptr;
  // Windows of these classes keep one context in OwnDC, made at the first request and returned
  // again later with its attributes intact. DCX_CACHE asks for a separate one.
  bool Own = AWnd->Class && (AWnd->Class->Style & (CS_OWNDC | CS_CLASSDC)) && !(AFlags & DCX_CACHE);
  if (Own) {
    D = DcFromHandle(AWnd->OwnDC);
    if (!D) {
      D = NewDC(TDC::dckWindow);
      D->OwnDC = true;
      AWnd->OwnDC = D->Handle;
    }
  } else {
    D = NewDC(TDC::dckWindow);
  }
  // Window, flags and extra clip are set afresh at each request, so a kept context carries nothing
  // over from the previous one but its attributes.
  D->Wnd = AWnd->Handle;
  D->Flags = AFlags;
  D->ExtraMode = 0;
  D->ExtraClip.Clear();
  // The value 1 is what WM_NCPAINT passes for the whole window; it is no region handle and must be
  // neither read nor deleted. Without one of the two flags AClip is not taken over and stays with
  // the caller.
  if ((AFlags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) && AClip &&
      reinterpret_cast<uintptr_t>(AClip) != 1) {
    if (TRgnData* R = RgnData(AClip)) {
      // Copied, because the handle is deleted just below.
      D->ExtraClip = *R;
      D->ExtraMode = (AFlags & DCX_INTERSECTRGN) ? DCX_INTERSECTRGN : DCX_EXCLUDERGN;
    }
    // The context owns the region from now on.
    DeleteObject(AClip);
  } else if (AFlags & (DCX_INTERSECTUPDATE | DCX_EXCLUDEUPDATE)) {
    // The update region is in client coordinates; moving it by the client origin gives the screen
    // coordinates DcPrepare expects of ExtraClip. The copy has to come before PaintValidate, which
    // works on the window's own update state.
    TRgnData U = AWnd->Update;
    POINT O = WndClientOrigin(AWnd);
    U.Offset(O.x, O.y);
    D->ExtraClip = U;
    D->ExtraMode = (AFlags & DCX_INTERSECTUPDATE) ? DCX_INTERSECTRGN : DCX_EXCLUDERGN;
    if ((AFlags & DCX_VALIDATE) && (AFlags & DCX_INTERSECTUPDATE)) PaintValidate(AWnd, nullptr);
  }
  D->EffValid = false;
  // No geometry generation matches this value, so DcPrepare also drops a painter left from an
  // earlier use; EffValid alone would keep it.
  D->Gen = ~UInt64(0);
  return D->Handle;
}

void DceWindowGone(TWnd* AWnd) {
  // Collected first, because DcRelease erases from the map and would invalidate the iterator of a
  // loop over it.
  std::vector<TDC*> Gone;
  for (auto& [H, D] : Contexts())
    if (D->Kind == TDC::dckWindow && D->Wnd == AWnd->Handle) Gone.push_back(D.get());
  // Contexts still out after the window died draw nothing; its own context goes with it.
  for (TDC* D : Gone) {
    if (D->OwnDC)
      DcRelease(D);
    else
      D->EffValid = false;
  }
  AWnd->OwnDC = nullptr;
}

// A null handle or the desktop gives a new screen context, an unknown window gives nullptr, and
// any other window goes through DceGet.
HDC GetDCEx(HWND AWnd, HRGN AClip, DWORD AFlags) {
  if (!AWnd) {
    TDC* D = NewDC(TDC::dckScreen);
    return D->Handle;
  }
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return nullptr;
  if (W->Desktop) return NewDC(TDC::dckScreen)->Handle;
  return DceGet(W, AClip, AFlags);
}

HDC GetDC(HWND AWnd) { return GetDCEx(AWnd, nullptr, DCX_USESTYLE | DCX_CACHE); }
HDC GetWindowDC(HWND AWnd) { return GetDCEx(AWnd, nullptr, DCX_USESTYLE | DCX_WINDOW | DCX_CACHE); }

// A window's own context is reported as released but lives on with its attributes. Memory contexts
// are refused here and go through DeleteDC.
int ReleaseDC(HWND /*AWnd*/, HDC ADC) {
  TDC* D = DcFromHandle(ADC);
  if (!D || D->Kind == TDC::dckMemory) return 0;
  if (D->OwnDC) return 1;
  DcRelease(D);
  return 1;
}

HWND WindowFromDC(HDC ADC) {
  TDC* D = DcFromHandle(ADC);
  return D && D->Kind == TDC::dckWindow ? D->Wnd : nullptr;
}

// ADC is only checked, and may be null. Nothing is copied from it: the new context starts with the
// stock objects and the default bitmap.
HDC CreateCompatibleDC(HDC ADC) {
  if (ADC && !DcFromHandle(ADC)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return NewDC(TDC::dckMemory)->Handle;
}

BOOL DeleteDC(HDC ADC) {
  TDC* D = DcFromHandle(ADC);
  if (!D) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A window's own context survives this call; DceWindowGone releases it.
  if (D->OwnDC) return TRUE;
  DcRelease(D);
  return TRUE;
}

// [SECTION] Attributes ----------------------------------------------------------------------------

namespace {

// Looks up the context and runs AFunc on its attributes, or sets the error and returns AFail. The
// type of AFail fixes the return type T. The setters use std::exchange, which stores the new value
// and returns the old one in one step.
template <class T, class F>
T Attr(HDC ADC, T AFail, F AFunc) {
  TDC* D = DcFromHandle(ADC);
  if (!D) {
    SetLastError(ERROR_INVALID_HANDLE);
    return AFail;
  }
  return AFunc(D->A);
}

}  // namespace

int SetROP2(HDC ADC, int AMode) {
  // A mode out of range changes nothing. 0 can stand for failure because it lies below R2_BLACK,
  // the lowest mode accepted.
  if (AMode < R2_BLACK || AMode > R2_WHITE) return 0;
  return Attr(ADC, 0, [&](TDCAttrs& A) { return std::exchange(A.Rop2, AMode); });
}
int GetROP2(HDC ADC) {
  return Attr(ADC, 0, [](TDCAttrs& A) { return A.Rop2; });
}
int SetBkMode(HDC ADC, int AMode) {
  if (AMode != TRANSPARENT && AMode != OPAQUE) return 0;
  return Attr(ADC, 0, [&](TDCAttrs& A) { return std::exchange(A.BkMode, AMode); });
}
int GetBkMode(HDC ADC) {
  return Attr(ADC, 0, [](TDCAttrs& A) { return A.BkMode; });
}
COLORREF SetBkColor(HDC ADC, COLORREF AColor) {
  // The mask drops the top byte, so a stored colour can never equal CLR_INVALID, the failure
  // value. The other colour setters do the same.
  return Attr(ADC, CLR_INVALID,
              [&](TDCAttrs& A) { return std::exchange(A.BkColor, AColor & 0xFFFFFF); });
}
COLORREF GetBkColor(HDC ADC) {
  return Attr(ADC, CLR_INVALID, [](TDCAttrs& A) { return A.BkColor; });
}
COLORREF SetTextColor(HDC ADC, COLORREF AColor) {
  return Attr(ADC, CLR_INVALID,
              [&](TDCAttrs& A) { return std::exchange(A.TextColor, AColor & 0xFFFFFF); });
}
COLORREF GetTextColor(HDC ADC) {
  return Attr(ADC, CLR_INVALID, [](TDCAttrs& A) { return A.TextColor; });
}
UINT SetTextAlign(HDC ADC, UINT AAlign) {
  return Attr(ADC, GDI_ERROR, [&](TDCAttrs& A) { return std::exchange(A.TextAlign, AAlign); });
}
UINT GetTextAlign(HDC ADC) {
  return Attr(ADC, GDI_ERROR, [](TDCAttrs& A) { return A.TextAlign; });
}
int SetTextCharacterExtra(HDC ADC, int AExtra) {
  // 0 is an ordinary spacing, so failure needs a value outside normal use.
  return Attr(ADC, static_cast<int>(0x80000000),
              [&](TDCAttrs& A) { return std::exchange(A.CharExtra, AExtra); });
}
int GetTextCharacterExtra(HDC ADC) {
  return Attr(ADC, static_cast<int>(0x80000000), [](TDCAttrs& A) { return A.CharExtra; });
}
int SetPolyFillMode(HDC ADC, int AMode) {
  if (AMode != ALTERNATE && AMode != WINDING) return 0;
  return Attr(ADC, 0, [&](TDCAttrs& A) { return std::exchange(A.PolyFillMode, AMode); });
}
int GetPolyFillMode(HDC ADC) {
  return Attr(ADC, 0, [](TDCAttrs& A) { return A.PolyFillMode; });
}
int SetStretchBltMode(HDC ADC, int AMode) {
  if (AMode < BLACKONWHITE || AMode > HALFTONE) return 0;
  return Attr(ADC, 0, [&](TDCAttrs& A) { return std::exchange(A.StretchMode, AMode); });
}
int GetStretchBltMode(HDC ADC) {
  return Attr(ADC, 0, [](TDCAttrs& A) { return A.StretchMode; });
}
int SetMapMode(HDC ADC, int AMode) {
  // One logical unit is always one pixel, which is why the conversions in this module only shift
  // and never scale.
  if (AMode != MM_TEXT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  return Attr(ADC, 0, [](TDCAttrs&) { return MM_TEXT; });
}
int GetMapMode(HDC ADC) {
  return Attr(ADC, 0, [](TDCAttrs&) { return MM_TEXT; });
}
int SetGraphicsMode(HDC ADC, int AMode) {
  if (AMode != GM_COMPATIBLE && AMode != GM_ADVANCED) return 0;
  return Attr(ADC, 0, [&](TDCAttrs& A) { return std::exchange(A.GraphicsMode, AMode); });
}
int GetGraphicsMode(HDC ADC) {
  return Attr(ADC, 0, [](TDCAttrs& A) { return A.GraphicsMode; });
}
COLORREF SetDCBrushColor(HDC ADC, COLORREF AColor) {
  return Attr(ADC, CLR_INVALID,
              [&](TDCAttrs& A) { return std::exchange(A.DCBrushColor, AColor & 0xFFFFFF); });
}
COLORREF GetDCBrushColor(HDC ADC) {
  return Attr(ADC, CLR_INVALID, [](TDCAttrs& A) { return A.DCBrushColor; });
}
COLORREF SetDCPenColor(HDC ADC, COLORREF AColor) {
  return Attr(ADC, CLR_INVALID,
              [&](TDCAttrs& A) { return std::exchange(A.DCPenColor, AColor & 0xFFFFFF); });
}
COLORREF GetDCPenColor(HDC ADC) {
  return Attr(ADC, CLR_INVALID, [](TDCAttrs& A) { return A.DCPenColor; });
}
COLORREF GetNearestColor(HDC ADC, COLORREF AColor) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return CLR_INVALID;
  if (D->Kind == TDC::dckMemory)
    if (TGdiBitmap* B = GdiGet<TGdiBitmap>(D->A.Bitmap, OBJ_BITMAP); B && B->BitsPixel == 1) {
      // The weights add up to 100, so L stays within 0 to 255. Pure red gives 7650 / 100 = 76 and
      // becomes black; pure green gives 15045 / 100 = 150 and becomes white.
      int L = (GetRValue(AColor) * 30 + GetGValue(AColor) * 59 + GetBValue(AColor) * 11) / 100;
      return L >= 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
  return AColor & 0xFFFFFF;
}

BOOL SetBrushOrgEx(HDC ADC, int AX, int AY, LPPOINT AOld) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return FALSE;
  if (AOld) *AOld = D->A.BrushOrg;
  D->A.BrushOrg = POINT{AX, AY};
  return TRUE;
}

BOOL GetBrushOrgEx(HDC ADC, LPPOINT APoint) {
  TDC* D = DcFromHandle(ADC);
  if (!D || !APoint) return FALSE;
  *APoint = D->A.BrushOrg;
  return TRUE;
}

BOOL GdiFlush() { return TRUE; }

// [SECTION] Coordinates ---------------------------------------------------------------------------

BOOL SetWindowOrgEx(HDC ADC, int AX, int AY, LPPOINT AOld) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return FALSE;
  if (AOld) *AOld = D->A.WindowOrg;
  D->A.WindowOrg = POINT{AX, AY};
  return TRUE;
}

BOOL GetWindowOrgEx(HDC ADC, LPPOINT APoint) {
  TDC* D = DcFromHandle(ADC);
  if (!D || !APoint) return FALSE;
  *APoint = D->A.WindowOrg;
  return TRUE;
}

BOOL OffsetWindowOrgEx(HDC ADC, int ADX, int ADY, LPPOINT AOld) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return FALSE;
  // The old origin is stored before the shift; afterwards it would be lost. AOld may be null.
  if (AOld) *AOld = D->A.WindowOrg;
  D->A.WindowOrg.x += ADX;
  D->A.WindowOrg.y += ADY;
  return TRUE;
}

BOOL SetViewportOrgEx(HDC ADC, int AX, int AY, LPPOINT AOld) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return FALSE;
  if (AOld) *AOld = D->A.ViewportOrg;
  D->A.ViewportOrg = POINT{AX, AY};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC ADC, LPPOINT APoint) {
  TDC* D = DcFromHandle(ADC);
  if (!D || !APoint) return FALSE;
  *APoint = D->A.ViewportOrg;
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC ADC, int ADX, int ADY, LPPOINT AOld) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return FALSE;
  if (AOld) *AOld = D->A.ViewportOrg;
  D->A.ViewportOrg.x += ADX;
  D->A.ViewportOrg.y += ADY;
  return TRUE;
}

BOOL LPtoDP(HDC ADC, LPPOINT APoints, int ACount) {
  TDC* D = DcFromHandle(ADC);
  if (!D || !APoints) return FALSE;
  // Converts in place. A count of zero or less touches nothing and still succeeds.
  for (int I = 0; I < ACount; ++I) APoints[I] = DcToDevice(D, APoints[I]);
  return TRUE;
}

BOOL DPtoLP(HDC ADC, LPPOINT APoints, int ACount) {
  TDC* D = DcFromHandle(ADC);
  if (!D || !APoints) return FALSE;
  for (int I = 0; I < ACount; ++I) {
    // Device to logical: with WindowOrg.x 10 and ViewportOrg.x 25, a device x of 40 becomes 40 +
    // 10 - 25 = 25.
    APoints[I].x += D->A.WindowOrg.x - D->A.ViewportOrg.x;
    APoints[I].y += D->A.WindowOrg.y - D->A.ViewportOrg.y;
  }
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC ADC, LPPOINT APoint) {
  TDC* D = DcFromHandle(ADC);
  if (!D || !APoint) return FALSE;
  *APoint = D->A.CurPos;
  return TRUE;
}

// [SECTION] Saved states --------------------------------------------------------------------------

int SaveDC(HDC ADC) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return 0;
  // The copy takes in the clip, the origins, the position and the selected objects, and needs
  // references of its own. The number returned is the new depth, so the first saved state is 1.
  D->Saved.push_back(D->A);
  RefAttrs(D->A, +1);
  return static_cast<int>(D->Saved.size());
}

BOOL RestoreDC(HDC ADC, int ASavedDC) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return FALSE;
  int N = static_cast<int>(D->Saved.size());
  // A negative number counts back from the latest state: with three saved, -1 means 3 and -3 means
  // 1. A positive number names the state itself. 0 and anything outside 1 to N fail with nothing
  // changed.
  int Level = ASavedDC < 0 ? N + 1 + ASavedDC : ASavedDC;
  if (Level < 1 || Level > N) return FALSE;
  HBITMAP OldBitmap = D->A.Bitmap;
  // The current state gives up its references, and the restored one takes over those its saved
  // entry held, so none are added. With N 3 and Level 2, state 2 becomes current, state 3 loses
  // its references and one entry remains saved.
  RefAttrs(D->A, -1);
  D->A = D->Saved[static_cast<size_t>(Level - 1)];
  for (int I = Level; I < N; ++I) RefAttrs(D->Saved[static_cast<size_t>(I)], -1);
  D->Saved.resize(static_cast<size_t>(Level - 1));
  // The mark of being selected must follow the bitmap: off the old one, onto the restored one.
  // Stock bitmaps are not marked. The painter was set up for the old bitmap and has to go.
  if (D->A.Bitmap != OldBitmap) {
    if (TGdiBitmap* B = GdiGet<TGdiBitmap>(OldBitmap, OBJ_BITMAP)) B->SelectedIn = nullptr;
    if (TGdiBitmap* B = GdiGet<TGdiBitmap>(D->A.Bitmap, OBJ_BITMAP); B && !B->Stock)
      B->SelectedIn = ADC;
    D->Painter.reset();
  }
  DcClipChanged(D);
  return TRUE;
}

// [SECTION] Clipping ------------------------------------------------------------------------------

namespace {

// The kind of the whole effective clip, visible region included, not just of the application's
// part. Callers that changed the clip must call DcClipChanged first, or the cached region answers.
int ClipKind(TDC* D) {
  DcPrepare(D);
  return D->EffClip.Kind();
}

// Having no clip means no limit, so the first intersection or subtraction starts from Everything.
// From then on HasClip is set and GetClipRgn reports a clip.
TRgnData& OwnClip(TDC* D) {
  if (!D->A.HasClip) {
    D->A.HasClip = true;
    D->A.Clip.SetRect(Everything);
  }
  return D->A.Clip;
}

// Orders the corners after converting them, so swapped arguments work: left 50 and right 10 give
// 10 to 50.
RECT LogicalToDevice(TDC* D, int ALeft, int ATop, int ARight, int ABottom) {
  POINT A = DcToDevice(D, POINT{ALeft, ATop});
  POINT B = DcToDevice(D, POINT{ARight, ABottom});
  return RECT{std::min(A.x, B.x), std::min(A.y, B.y), std::max(A.x, B.x), std::max(A.y, B.y)};
}

}  // namespace

int ExtSelectClipRgn(HDC ADC, HRGN ARgn, int AMode) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return ERROR;
  // A null region with RGN_COPY removes the application's clip; there is nothing the other modes
  // could combine with.
  if (!ARgn) {
    if (AMode != RGN_COPY) return ERROR;
    D->A.HasClip = false;
    D->A.Clip.Clear();
    DcClipChanged(D);
    return ClipKind(D);
  }
  TRgnData* R = RgnData(ARgn);
  if (!R) return ERROR;
  if (AMode == RGN_COPY) {
    // Copied, so the caller keeps the region and may change or delete it afterwards. Its
    // coordinates are taken as device coordinates, untouched by the window and viewport origins.
    D->A.Clip = *R;
    D->A.HasClip = true;
  } else {
    TRgnData& C = OwnClip(D);
    C = C.Combine(*R, AMode);
  }
  DcClipChanged(D);
  return ClipKind(D);
}

int SelectClipRgn(HDC ADC, HRGN ARgn) { return ExtSelectClipRgn(ADC, ARgn, RGN_COPY); }

int IntersectClipRect(HDC ADC, int ALeft, int ATop, int ARight, int ABottom) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return ERROR;
  // The arguments are logical, the stored clip is in device coordinates. Later changes of the
  // origins therefore do not move the clip.
  OwnClip(D).Intersect(LogicalToDevice(D, ALeft, ATop, ARight, ABottom));
  DcClipChanged(D);
  return ClipKind(D);
}

int ExcludeClipRect(HDC ADC, int ALeft, int ATop, int ARight, int ABottom) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return ERROR;
  OwnClip(D).Subtract(LogicalToDevice(D, ALeft, ATop, ARight, ABottom));
  DcClipChanged(D);
  return ClipKind(D);
}

int OffsetClipRgn(HDC ADC, int ADX, int ADY) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return ERROR;
  // The distance is in device units. Without a clip there is nothing to move, and the call just
  // reports the present kind.
  if (D->A.HasClip) D->A.Clip.Offset(ADX, ADY);
  DcClipChanged(D);
  return ClipKind(D);
}

int GetClipBox(HDC ADC, LPRECT ARect) {
  TDC* D = DcFromHandle(ADC);
  if (!D || !ARect) return ERROR;
  DcPrepare(D);
  if (D->EffClip.IsEmpty() && D->Kind == TDC::dckScreen) {
    // The screen: its whole area.
    *ARect = Drv()->ScreenRect_sys();
    return SIMPLEREGION;
  }
  RECT B = D->EffClip.Bounds();
  if (D->EffClip.IsEmpty()) {
    *ARect = RECT{};
    return NULLREGION;
  }
  // Target to logical coordinates.
  int DX = -D->Origin.x + D->A.WindowOrg.x - D->A.ViewportOrg.x;
  // Takes off the target origin, then applies the shift of DPtoLP. A bound of 45 with Origin.y 40,
  // ViewportOrg.y 5 and WindowOrg.y 0 gives DY -45 and a logical top of 0.
  int DY = -D->Origin.y + D->A.WindowOrg.y - D->A.ViewportOrg.y;
  *ARect = RectOffset(B, DX, DY);
  return D->EffClip.Kind();
}

// Reports the application's clip only, in device coordinates and without the visible region. 0
// means none is set and leaves ARgn as it was; -1 means a bad handle.
int GetClipRgn(HDC ADC, HRGN ARgn) {
  TDC* D = DcFromHandle(ADC);
  TRgnData* R = RgnData(ARgn);
  if (!D || !R) return -1;
  if (!D->A.HasClip) return 0;
  *R = D->A.Clip;
  return 1;
}

BOOL PtVisible(HDC ADC, int AX, int AY) {
  TDC* D = DcFromHandle(ADC);
  // Neither TRUE nor FALSE: a caller that wants to tell a bad handle apart must compare with -1.
  if (!D) return -1;
  DcPrepare(D);
  POINT T = DcToTarget(D, POINT{AX, AY});
  return D->EffClip.Contains(T.x, T.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC ADC, const RECT* ARect) {
  TDC* D = DcFromHandle(ADC);
  if (!D || !ARect) return FALSE;
  DcPrepare(D);
  // EffClip is in target coordinates, so the logical rectangle has to be converted first.
  return D->EffClip.Intersects(DcRectToTarget(D, *ARect)) ? TRUE : FALSE;
}

int ExcludeUpdateRgn(HDC ADC, HWND AWnd) {
  TDC* D = DcFromHandle(ADC);
  TWnd* W = WndFromHandle(AWnd);
  if (!D || !W) return ERROR;
  OwnClip(D).Subtract(W->Update);
  DcClipChanged(D);
  return ClipKind(D);
}

// [SECTION] Device capabilities -------------------------------------------------------------------

int GetDeviceCaps(HDC ADC, int AIndex) {
  // The handle is only checked; the answers are the same for every kind of context.
  if (!DcFromHandle(ADC)) return 0;
  RECT S = Drv()->ScreenRect_sys();
  int W = S.right - S.left, H = S.bottom - S.top;
  switch (AIndex) {
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      // Millimetres at 96 pixels to the inch, in step with LOGPIXELSX below: W * 25.4 / 96, scaled
      // by ten to stay in integers. 1920 pixels give 508.
      return MulDiv(W, 254, 960);
    case VERTSIZE:
      return MulDiv(H, 254, 960);
    case HORZRES:
    case DESKTOPHORZRES:
      return W;
    case VERTRES:
    case DESKTOPVERTRES:
      return H;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
      return -1;
    case NUMFONTS:
      return 0;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case SIZEPALETTE:
      return 0;
    case NUMRESERVED:
      return 20;
    case COLORRES:
      return 24;
    case VREFRESH:
      return 60;
    default:
      // An index not listed gives 0, the same as a bad handle.
      return 0;
  }
}
