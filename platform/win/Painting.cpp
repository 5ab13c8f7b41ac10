// Painting: surfaces, update regions, WM_NCPAINT / WM_ERASEBKGND / WM_PAINT, BeginPaint and
// EndPaint, RedrawWindow and its relatives, scrolling, and showing what changed.
//
// How a picture reaches the screen: invalidation adds to a window's update region (client
// coordinates; parts outside the client area belong to the frame). WM_PAINT is made for a window
// with something to paint when the queue has nothing else, parents before their children and, among
// siblings, the lowest first (so that overlapping siblings end up in z-order even without
// WS_CLIPSIBLINGS). BeginPaint sends WM_NCPAINT and WM_ERASEBKGND when due and returns a context
// clipped to the update region inside the window's visible region; every drawing goes into the
// top-level window's surface and marks the changed rectangle; when the program waits for input, the
// back end gets Present_sys for each surface with a changed rectangle.

#include "win/Win_p.h"

#include <algorithm>
#include <cstring>

// [SECTION] Surfaces ------------------------------------------------------------------------------

void TSurface::Resize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == Width && AHeight == Height) return;
  // Painters of contexts hold the old pixels.
  DcDropPainters();
  std::vector<uint32_t> New(static_cast<size_t>(AWidth) * static_cast<size_t>(AHeight),
                            0xFFFFFFFFu);
  int W = std::min(Width, AWidth), H = std::min(Height, AHeight);
  for (int Y = 0; Y < H; ++Y)
    std::memcpy(New.data() + static_cast<size_t>(Y) * AWidth,
                Pixels.data() + static_cast<size_t>(Y) * Width,
                static_cast<size_t>(W) * sizeof(uint32_t));
  Pixels.swap(New);
  Width = AWidth;
  Height = AHeight;
  Dirty = RECT{0, 0, AWidth, AHeight};
}

void TSurface::MarkDirty(const RECT& ARect) {
  RECT R = RectIntersection(ARect, RECT{0, 0, Width, Height});
  if (!RectEmpty(R)) Dirty = RectUnion(Dirty, R);
}

// [SECTION] Update regions ------------------------------------------------------------------------

namespace {

RECT ClientArea(const TWnd* AWnd) { return RECT{0, 0, AWnd->ClientWidth(), AWnd->ClientHeight()}; }

// The whole window in its client coordinates.
RECT WindowArea(const TWnd* AWnd) {
  return RECT{AWnd->Window.left - AWnd->Client.left, AWnd->Window.top - AWnd->Client.top,
              AWnd->Window.right - AWnd->Client.left, AWnd->Window.bottom - AWnd->Client.top};
}

bool ChildrenToo(const TWnd* AWnd, UINT AFlags) {
  if (AFlags & RDW_ALLCHILDREN) return true;
  if (AFlags & RDW_NOCHILDREN) return false;
  return !(AWnd->Style & WS_CLIPCHILDREN);
}

void ValidateTree(TWnd* AWnd) {
  AWnd->Update.Clear();
  AWnd->NeedErase = AWnd->NeedNcPaint = AWnd->InternalPaint = false;
  PaintUpdateCount(AWnd);
  for (TWnd* C = AWnd->FirstChild; C; C = C->Next)
    if (C->PaintTree > 0) ValidateTree(C);
}

// Sends WM_NCPAINT with the frame's part of the update region (screen coordinates), or 1 for the
// whole frame, and leaves the client part.
void SendNcPaint(TWnd* AWnd) {
  RECT CA = ClientArea(AWnd);
  TRgnData Nc = AWnd->Update;
  Nc.Subtract(CA);
  bool Whole = AWnd->NeedNcPaint;
  AWnd->NeedNcPaint = false;
  AWnd->Update.Intersect(CA);
  PaintUpdateCount(AWnd);
  if (!Whole && Nc.IsEmpty()) return;
  // A window without a frame has nothing to paint there.
  if (WindowArea(AWnd) == CA) return;
  HRGN Rgn = reinterpret_cast<HRGN>(1);
  if (!Whole) {
    POINT O = WndClientOrigin(AWnd);
    Nc.Offset(O.x, O.y);
    Rgn = RgnCreate(Nc);
  }
  WndSend(AWnd, WM_NCPAINT, reinterpret_cast<WPARAM>(Rgn), 0);
  if (!Whole) DeleteObject(Rgn);
}

void UpdateNow(TWnd* AWnd, UINT AFlags) {
  TWndPin Pin(AWnd);
  if (AWnd->Counted && WndReallyVisible(AWnd)) {
    // Rule: a window is painted before its children.
    if (AFlags & RDW_UPDATENOW) {
      if (!AWnd->Update.IsEmpty() || AWnd->InternalPaint || AWnd->NeedNcPaint)
        WndSend(AWnd, WM_PAINT, 0, 0);
      if (!AWnd->Destroyed) PaintEraseNow(AWnd);
    } else if (AFlags & RDW_ERASENOW) {
      PaintEraseNow(AWnd);
    }
  }
  if (AWnd->Destroyed || !ChildrenToo(AWnd, AFlags)) return;
  std::vector<HWND> Kids;
  for (TWnd* C = AWnd->LastChild; C; C = C->Prev)
    if (C->PaintTree > 0) Kids.push_back(C->Handle);
  for (HWND H : Kids)
    if (TWnd* C = WndFind(H)) UpdateNow(C, AFlags);
}

TRgnData RegionArg(TWnd* AWnd, const RECT* ARect, HRGN ARgn, UINT AFlags) {
  if (ARgn) {
    if (TRgnData* R = RgnData(ARgn)) return *R;
    return TRgnData();
  }
  if (ARect) return TRgnData(*ARect);
  return TRgnData((AFlags & RDW_FRAME) ? WindowArea(AWnd) : ClientArea(AWnd));
}

}  // namespace

void PaintUpdateCount(TWnd* AWnd) {
  bool Self =
      !AWnd->Destroyed && (!AWnd->Update.IsEmpty() || AWnd->NeedNcPaint || AWnd->InternalPaint);
  if (Self == AWnd->Counted) return;
  AWnd->Counted = Self;
  int D = Self ? 1 : -1;
  if (Self && AWnd->Parent) PaintScanReset(AWnd->Parent);
  for (TWnd* A = AWnd; A; A = A->Parent) A->PaintTree += D;
}

void PaintInvalidate(TWnd* AWnd, const TRgnData& ARgn, UINT AFlags) {
  if (!AWnd || AWnd->Destroyed || AWnd->Desktop) return;
  // A hidden window collects nothing: showing it repaints it whole.
  if (!WndReallyVisible(AWnd)) return;
  TRgnData R = ARgn;
  R.Intersect(WindowArea(AWnd));
  RECT CA = ClientArea(AWnd);
  if (AFlags & RDW_INVALIDATE) {
    TRgnData Add = R;
    if (!(AFlags & RDW_FRAME)) Add.Intersect(CA);
    if (!Add.IsEmpty()) {
      AWnd->Update.Union(Add);
      if (AFlags & RDW_ERASE) AWnd->NeedErase = true;
    }
  }
  if (AFlags & RDW_INTERNALPAINT) AWnd->InternalPaint = true;
  if (AFlags & RDW_VALIDATE) {
    AWnd->Update.Subtract(R);
    if (AFlags & RDW_NOFRAME) {
      AWnd->NeedNcPaint = false;
      AWnd->Update.Intersect(CA);
    }
    if ((AFlags & RDW_NOERASE) || AWnd->Update.IsEmpty()) AWnd->NeedErase = false;
  }
  if (AFlags & RDW_NOINTERNALPAINT) AWnd->InternalPaint = false;
  PaintUpdateCount(AWnd);

  if (!ChildrenToo(AWnd, AFlags)) return;
  // Children get the part of the region over them, frame included.
  TRgnData Over = R;
  Over.Intersect(CA);
  if (Over.IsEmpty()) return;
  for (TWnd* C = AWnd->FirstChild; C; C = C->Next) {
    if (!C->Visible() || !Over.Intersects(C->Window)) continue;
    TRgnData Part = Over.Clipped(C->Window);
    Part.Offset(-C->Client.left, -C->Client.top);
    PaintInvalidate(C, Part, AFlags | RDW_FRAME);
  }
}

void PaintValidate(TWnd* AWnd, const TRgnData* ARgn) {
  if (!AWnd) return;
  if (!ARgn) {
    ValidateTree(AWnd);
    return;
  }
  AWnd->Update.Subtract(*ARgn);
  if (AWnd->Update.IsEmpty()) AWnd->NeedErase = false;
  PaintUpdateCount(AWnd);
}

void PaintWindowGone(TWnd* AWnd) {
  AWnd->Update.Clear();
  AWnd->NeedErase = AWnd->NeedNcPaint = AWnd->InternalPaint = false;
  PaintUpdateCount(AWnd);
}

void PaintScanReset(TWnd* AParent) {
  for (TWnd* A = AParent; A; A = A->Parent) A->PaintScan = nullptr;
}

bool PaintPending() { return WndDesktop()->PaintTree > 0; }

TWnd* PaintFindWindow(HWND AFilter) {
  TWnd* Root = WndDesktop();
  if (Root->PaintTree == 0) return nullptr;
  if (AFilter) {
    TWnd* F = WndFind(AFilter);
    if (!F || F->PaintTree == 0) return nullptr;
    if (F->Counted) return F;
    Root = F;
  }
  // Parents before children; among siblings the lowest first. Painting a form of many child
  // windows takes them from the bottom up: each search resumes where the last one stopped instead
  // of walking again over the siblings already painted.
  struct TSearch {
    static TWnd* In(TWnd* P) {
      for (TWnd* C = P->PaintScan ? P->PaintScan : P->LastChild; C; C = C->Prev) {
        if (C->PaintTree == 0) continue;
        P->PaintScan = C;
        if (C->Counted) return C;
        if (TWnd* D = In(C)) return D;
      }
      P->PaintScan = nullptr;
      return nullptr;
    }
  };
  return TSearch::In(Root);
}

void PaintEraseNow(TWnd* AWnd) {
  TWndPin Pin(AWnd);
  RECT CA = ClientArea(AWnd);
  TRgnData Outside = AWnd->Update;
  Outside.Subtract(CA);
  if (AWnd->NeedNcPaint || !Outside.IsEmpty()) SendNcPaint(AWnd);
  if (AWnd->Destroyed || !AWnd->NeedErase) return;
  AWnd->NeedErase = false;
  TRgnData U = AWnd->Update;
  POINT O = WndClientOrigin(AWnd);
  U.Offset(O.x, O.y);
  HDC DC = DceGet(AWnd, RgnCreate(U), DCX_USESTYLE | DCX_INTERSECTRGN | DCX_CACHE);
  WndSend(AWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  ReleaseDC(AWnd->Handle, DC);
}

void PaintPresentAll() {
  for (TWnd* C = WndDesktop()->FirstChild; C; C = C->Next) {
    TSurface* S = C->Surface.get();
    if (!S || RectEmpty(S->Dirty)) continue;
    RECT D = S->Dirty;
    S->Dirty = RECT{};
    TWinSurface View{S->Pixels.data(), S->Width, S->Height, S->Width};
    Drv()->Present_sys(C->Handle, View, D);
  }
}

// [SECTION] BeginPaint and friends ----------------------------------------------------------------

HDC BeginPaint(HWND AWnd, LPPAINTSTRUCT APaint) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !APaint) return nullptr;
  TWndPin Pin(W);
  CaretPaintHide(W);
  // Rule: the frame first (WM_NCPAINT), then the background (WM_ERASEBKGND), each only when due.
  TRgnData Outside = W->Update;
  Outside.Subtract(ClientArea(W));
  if (W->NeedNcPaint || !Outside.IsEmpty()) SendNcPaint(W);
  if (W->Destroyed) return nullptr;
  TRgnData Upd = W->Update;
  Upd.Intersect(ClientArea(W));
  bool Erase = W->NeedErase;
  W->Update.Clear();
  W->NeedErase = false;
  W->InternalPaint = false;
  PaintUpdateCount(W);
  TRgnData Screen = Upd;
  POINT O = WndClientOrigin(W);
  Screen.Offset(O.x, O.y);
  HDC DC = DceGet(W, RgnCreate(Screen), DCX_USESTYLE | DCX_INTERSECTRGN);
  if (TDC* D = DcFromHandle(DC)) D->InPaint = true;
  *APaint = PAINTSTRUCT{};
  APaint->hdc = DC;
  APaint->rcPaint = Upd.Bounds();
  APaint->fErase = FALSE;
  if (Erase && !W->Destroyed) {
    LRESULT R = WndSend(W, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    APaint->fErase = R ? FALSE : TRUE;
  }
  return DC;
}

BOOL EndPaint(HWND AWnd, const PAINTSTRUCT* APaint) {
  if (!APaint) return FALSE;
  if (TDC* D = DcFromHandle(APaint->hdc)) {
    D->InPaint = false;
    if (D->OwnDC) {
      // The window's own context keeps its attributes but not the paint's clipping.
      D->ExtraMode = 0;
      D->ExtraClip.Clear();
      DcClipChanged(D);
    }
  }
  ReleaseDC(AWnd, APaint->hdc);
  if (TWnd* W = WndFind(AWnd)) CaretPaintShow(W);
  return TRUE;
}

BOOL GetUpdateRect(HWND AWnd, LPRECT ARect, BOOL AErase) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  TRgnData Upd = W->Update;
  Upd.Intersect(ClientArea(W));
  if (AErase && !Upd.IsEmpty()) PaintEraseNow(W);
  if (ARect) *ARect = Upd.Bounds();
  return Upd.IsEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND AWnd, HRGN ARgn, BOOL AErase) {
  TWnd* W = WndFromHandle(AWnd);
  TRgnData* R = RgnData(ARgn);
  if (!W || !R) return ERROR;
  TRgnData Upd = W->Update;
  Upd.Intersect(ClientArea(W));
  if (AErase && !Upd.IsEmpty()) PaintEraseNow(W);
  *R = Upd;
  return R->Kind();
}

BOOL RedrawWindow(HWND AWnd, const RECT* AUpdate, HRGN AUpdateRgn, UINT AFlags) {
  if (!AWnd || AWnd == GetDesktopWindow()) {
    // The desktop stands for every top-level window.
    std::vector<HWND> Tops;
    for (TWnd* C = WndDesktop()->FirstChild; C; C = C->Next) Tops.push_back(C->Handle);
    for (HWND H : Tops)
      if (WndFind(H)) RedrawWindow(H, nullptr, nullptr, AFlags);
    return TRUE;
  }
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  TWndPin Pin(W);
  if (AFlags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT)) {
    TRgnData R = RegionArg(W, AUpdate, AUpdateRgn, AFlags);
    if ((AFlags & RDW_VALIDATE) && !AUpdate && !AUpdateRgn) R.SetRect(WindowArea(W));
    PaintInvalidate(W, R, AFlags);
    if ((AFlags & RDW_FRAME) && (AFlags & RDW_INVALIDATE) && !AUpdate && !AUpdateRgn &&
        WndReallyVisible(W)) {
      W->NeedNcPaint = true;
      PaintUpdateCount(W);
    }
  }
  if (AFlags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateNow(W, AFlags);
  return TRUE;
}

BOOL InvalidateRect(HWND AWnd, const RECT* ARect, BOOL AErase) {
  if (!AWnd)
    return RedrawWindow(nullptr, nullptr, nullptr,
                        RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return RedrawWindow(AWnd, ARect, nullptr, RDW_INVALIDATE | (AErase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND AWnd, HRGN ARgn, BOOL AErase) {
  return RedrawWindow(AWnd, nullptr, ARgn, RDW_INVALIDATE | (AErase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND AWnd, const RECT* ARect) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  // Only the window itself: its children still have their own painting to do.
  TRgnData R = ARect ? TRgnData(*ARect) : TRgnData(ClientArea(W));
  PaintInvalidate(W, R, RDW_VALIDATE | RDW_NOCHILDREN);
  if (!ARect) {
    W->InternalPaint = false;
    PaintUpdateCount(W);
  }
  return TRUE;
}

BOOL ValidateRgn(HWND AWnd, HRGN ARgn) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  if (!ARgn) return ValidateRect(AWnd, nullptr);
  return RedrawWindow(AWnd, nullptr, ARgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL UpdateWindow(HWND AWnd) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  UpdateNow(W, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

namespace {
HWND GLocked = nullptr;
}  // namespace

BOOL LockWindowUpdate(HWND AWnd) {
  if (AWnd && GLocked) return FALSE;
  GLocked = AWnd;
  return TRUE;
}

// [SECTION] Scrolling -----------------------------------------------------------------------------

namespace {

// Copies the pixels of ASource (target coordinates) to the same region moved by ADX, ADY and
// returns where they went. The source is read whole first: source and destination overlap.
TRgnData MovePixels(TTarget& AT, const TRgnData& ASource, int ADX, int ADY) {
  TRgnData Moved = ASource;
  Moved.Offset(ADX, ADY);
  if (ASource.IsEmpty()) return Moved;
  RECT SB = ASource.Bounds();
  int W = SB.right - SB.left, H = SB.bottom - SB.top;
  std::vector<uint32_t> Copy(static_cast<size_t>(W) * static_cast<size_t>(H));
  for (int Y = 0; Y < H; ++Y)
    std::memcpy(Copy.data() + static_cast<size_t>(Y) * W, AT.Pixel(SB.left, SB.top + Y),
                static_cast<size_t>(W) * 4);
  for (const RECT& R : Moved.Rects())
    for (int Y = R.top; Y < R.bottom; ++Y)
      std::memcpy(
          AT.Pixel(R.left, Y),
          Copy.data() + static_cast<size_t>(Y - ADY - SB.top) * W + (R.left - ADX - SB.left),
          static_cast<size_t>(R.right - R.left) * 4);
  return Moved;
}

}  // namespace

int ScrollWindowEx(HWND AWnd, int ADX, int ADY, const RECT* AScroll, const RECT* AClip,
                   HRGN AUpdateRgn, LPRECT AUpdate, UINT AFlags) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return ERROR;
  TWndPin Pin(W);
  RECT Area = AScroll ? RectIntersection(*AScroll, ClientArea(W)) : ClientArea(W);
  RECT Clip = AClip ? RectIntersection(*AClip, ClientArea(W)) : ClientArea(W);
  bool Children = (AFlags & SW_SCROLLCHILDREN) != 0;
  POINT Origin;
  DWORD Flags =
      (W->Style & WS_CLIPSIBLINGS ? DCX_CLIPSIBLINGS : 0) | (Children ? 0 : DCX_CLIPCHILDREN);
  TRgnData Vis = DceVisibleRegion(W, Flags, Origin);
  Vis.Offset(-Origin.x, -Origin.y);  // client coordinates
  TRgnData Source = Vis;
  Source.Intersect(Area);
  TRgnData Dest = Source;
  Dest.Intersect(Clip);
  TRgnData Moved;
  TWnd* Top = WndTopLevel(W);
  if (Top && Top->Surface && !Dest.IsEmpty() && (ADX || ADY)) {
    TSurface* S = Top->Surface.get();
    DcDropPainters();
    TTarget T;
    T.Bits = S->Pixels.data();
    T.Width = S->Width;
    T.Height = S->Height;
    T.Stride = S->Width;
    TRgnData SrcT = Source, DstT = Dest;
    SrcT.Offset(Origin.x, Origin.y);
    DstT.Offset(Origin.x, Origin.y);
    TRgnData Shifted = SrcT;
    Shifted.Offset(ADX, ADY);
    Shifted.Intersect(DstT);
    // The copy only reads visible source pixels and writes the clip's part of the destination.
    TRgnData Src = Shifted;
    Src.Offset(-ADX, -ADY);
    Moved = MovePixels(T, Src, ADX, ADY);
    S->MarkDirty(Moved.Bounds());
    Moved.Offset(-Origin.x, -Origin.y);
  } else if (!ADX && !ADY) {
    Moved = Dest;
  }
  // The update region moves with the pixels inside the scrolled area.
  TRgnData InArea = W->Update;
  InArea.Intersect(Area);
  if (!InArea.IsEmpty() && (ADX || ADY)) {
    W->Update.Subtract(Area);
    InArea.Offset(ADX, ADY);
    InArea.Intersect(Clip);
    W->Update.Union(InArea);
    PaintUpdateCount(W);
  }
  if (Children && (ADX || ADY)) {
    std::vector<HWND> Kids;
    for (TWnd* C = W->FirstChild; C; C = C->Next)
      if (!AScroll || !RectEmpty(RectIntersection(C->Window, Area))) Kids.push_back(C->Handle);
    for (HWND H : Kids)
      if (TWnd* C = WndFind(H))
        WinPosSet(C, nullptr, C->Window.left + ADX, C->Window.top + ADY, 0, 0,
                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOREDRAW);
  }
  TRgnData Exposed = Dest;
  Exposed.Subtract(Moved);
  if (AFlags & SW_INVALIDATE)
    PaintInvalidate(
        W, Exposed,
        RDW_INVALIDATE | ((AFlags & SW_ERASE) ? RDW_ERASE : 0) | (Children ? RDW_ALLCHILDREN : 0));
  if (AUpdateRgn)
    if (TRgnData* R = RgnData(AUpdateRgn)) *R = Exposed;
  if (AUpdate) *AUpdate = Exposed.Bounds();
  return Exposed.Kind();
}

BOOL ScrollWindow(HWND AWnd, int ADX, int ADY, const RECT* AScroll, const RECT* AClip) {
  UINT Flags = SW_INVALIDATE | SW_ERASE | (AScroll ? 0 : SW_SCROLLCHILDREN);
  return ScrollWindowEx(AWnd, ADX, ADY, AScroll, AClip, nullptr, nullptr, Flags) != ERROR;
}

BOOL ScrollDC(HDC ADC, int ADX, int ADY, const RECT* AScroll, const RECT* AClip, HRGN AUpdateRgn,
              LPRECT AUpdate) {
  TDC* D = DcFromHandle(ADC);
  if (!D) return FALSE;
  if (!DcPrepare(D)) {
    if (AUpdate) *AUpdate = RECT{};
    return TRUE;
  }
  D->Painter.reset();
  TRgnData Area = D->EffClip;
  if (AScroll) Area.Intersect(DcRectToTarget(D, *AScroll));
  TRgnData Dest = Area;
  if (AClip) Dest.Intersect(DcRectToTarget(D, *AClip));
  TRgnData Shifted = Area;
  Shifted.Offset(ADX, ADY);
  Shifted.Intersect(Dest);
  TRgnData Src = Shifted;
  Src.Offset(-ADX, -ADY);
  TRgnData Moved = MovePixels(D->Target, Src, ADX, ADY);
  DcTouched(D, Moved.Bounds());
  TRgnData Exposed = Dest;
  Exposed.Subtract(Moved);
  // Back to logical coordinates.
  int LX = -D->Origin.x + D->A.WindowOrg.x - D->A.ViewportOrg.x;
  int LY = -D->Origin.y + D->A.WindowOrg.y - D->A.ViewportOrg.y;
  Exposed.Offset(LX, LY);
  if (AUpdateRgn)
    if (TRgnData* R = RgnData(AUpdateRgn)) *R = Exposed;
  if (AUpdate) *AUpdate = Exposed.Bounds();
  return TRUE;
}
