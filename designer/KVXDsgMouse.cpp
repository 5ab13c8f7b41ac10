// Mouse input on the design surface: selecting by click, Shift-click and rubber band, moving and
// resizing with grid and edge snapping, inserting the class the designer is offered. A press
// starts a drag handler at once (there is no drag threshold); its XOR feedback is drawn over the
// container and erased exactly, and the release applies it.
//
// [SECTION] The XOR canvas
// [SECTION] The drag handler base: cursor processing and alignment lines
// [SECTION] Rubber band
// [SECTION] Move
// [SECTION] Resize
// [SECTION] Insert
// [SECTION] The engine's mouse processing
// [SECTION] Hints

#include "designer/KVXDsgDesigner_p.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Orders the corners, so a drag up or to the left still gives a proper rectangle: (50, 10) and
// (20, 40) give 20, 10, 50, 40.
TRect Spanned(TPoint A, TPoint B) {
  return TRect{std::min(A.x, B.x), std::min(A.y, B.y), std::max(A.x, B.x), std::max(A.y, B.y)};
}

TRect Offset(const TRect& R, TPoint D) {
  return TRect{R.left + D.x, R.top + D.y, R.right + D.x, R.bottom + D.y};
}

bool SameRect(const TRect& A, const TRect& B) {
  return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

// The cursor's travel in whole steps, halves going to the even step.
Integer Quantise(Integer ADistance, Integer AStep) {
  // With a step of 8, a distance of 11 gives 8, 12 gives 16 and 4 gives 0. The division is done in
  // double because an integer division would cut the fraction off before rounding.
  return AStep * static_cast<Integer>(std::nearbyint(static_cast<double>(ADistance) / AStep));
}

TPoint CursorPos() {
  POINT P{};
  GetCursorPos(&P);
  return TPoint{P.x, P.y};
}

// The Left and Top a moved group would get.
void PositionHint(TEngine* AEng, TPoint AMinLeftTop, TPoint AOffset) {
  AEng->DragHint(dhMove, Format("%d, %d", {AMinLeftTop.x + AOffset.x, AMinLeftTop.y + AOffset.y}));
}

// The width and height of a resize or insertion outline.
void SizeHint(TEngine* AEng, TKVXDesignerHint AKind, const TRect& ARect) {
  AEng->DragHint(AKind, Format("%d x %d", {ARect.right - ARect.left, ARect.bottom - ARect.top}));
}

// A client rectangle starts at 0, 0, so its right and bottom are sizes that can be added to the
// screen origin. Both windows must have handles, which InitDraw checks first.
TRect ScreenClientRect(TWinControl* AControl) {
  RECT R{};
  GetClientRect(AControl->GetHandle(), &R);
  POINT O{0, 0};
  ClientToScreen(AControl->GetHandle(), &O);
  return TRect{O.x, O.y, O.x + R.right, O.y + R.bottom};
}

}  // namespace

// [SECTION] The XOR canvas ------------------------------------------------------------------------

void TEngCanvas::Destroy() {
  // Detaching first releases a device context still held and frees the hidden control.
  SetWinControl(nullptr);
  inherited::Destroy();
}

// Open locks are undone before the hidden control is freed, since Unlock gives the device context
// back through that control's window. A control without a handle leaves no hidden control, and the
// drawing calls then do nothing.
void TEngCanvas::SetWinControl(TWinControl* AValue) {
  if (FWinControl == AValue) return;
  while (FLocks > 0) Unlock();
  FWinControl = AValue;
  FreeAndNil(FHiddenControl);
  if (!AValue || !AValue->HandleAllocated()) return;
  // This child window exists for its device context: with DCX_PARENTCLIP it draws over the
  // parent's area. It sits at 0, 0 because the origin is the child's corner, so drawing
  // coordinates equal the container's client coordinates.
  FHiddenControl = TWinControl::CreateParented<TWinControl>(AValue->GetHandle());
  FHiddenControl->SetVisible(false);
  FHiddenControl->SetBounds(0, 0, 0, 0);
  FHiddenControl->HandleNeeded();
}

TPoint TEngCanvas::ScreenToClient(TPoint AScreen) const {
  if (!FWinControl || !FWinControl->HandleAllocated()) return AScreen;
  POINT P{AScreen.x, AScreen.y};
  ::ScreenToClient(FWinControl->GetHandle(), &P);
  return TPoint{P.x, P.y};
}

void TEngCanvas::Lock() {
  // Locks nest, and the outermost one fetches the context. The count rises even when no context
  // can be had, so each Lock needs its Unlock in either case.
  if (FLocks++ > 0) return;
  if (!FHiddenControl) return;
  // The parent's visible area without its children cut out: the feedback shows over them.
  FDC = GetDCEx(FHiddenControl->GetHandle(), nullptr, DCX_PARENTCLIP | DCX_CACHE);
  if (!FDC) return;
  // In XOR mode, drawing the same shape a second time restores the pixels. Erasing therefore means
  // repeating the drawing with the same coordinates and pen.
  SetROP2(FDC, R2_XORPEN);
  // Without a brush, Rectangle draws the border alone and leaves the inside untouched.
  FOldBrush = SelectObject(FDC, GetStockObject(NULL_BRUSH));
}

void TEngCanvas::Unlock() {
  if (FLocks == 0 || --FLocks > 0) return;
  if (!FDC) return;
  // The original pen goes back in before ours is deleted, because a pen must not be deleted while
  // it is selected.
  if (FPen) {
    SelectObject(FDC, FOldPen);
    DeleteObject(FPen);
    FPen = nullptr;
  }
  SelectObject(FDC, FOldBrush);
  ReleaseDC(FHiddenControl->GetHandle(), FDC);
  FDC = nullptr;
}

// FOldPen is taken on the first call within a lock and so holds the context's own pen. Later calls
// delete the previous pen of ours, which the new one has just replaced in the context.
void TEngCanvas::UsePen(UINT AStyle, Integer AWidth) {
  HPEN Pen = CreatePen(static_cast<int>(AStyle), AWidth, static_cast<COLORREF>(ColorToRGB(clGray)));
  HGDIOBJ Old = SelectObject(FDC, Pen);
  if (FPen)
    DeleteObject(FPen);
  else
    FOldPen = Old;
  FPen = Pen;
}

void TEngCanvas::DrawBand(const TRect& ARect) {
  Lock();
  if (FDC) {
    // GDI draws dotted pens at a width of 1 and no wider.
    UsePen(PS_DOT, 1);
    Rectangle(FDC, ARect.left, ARect.top, ARect.right, ARect.bottom);
  }
  Unlock();
}

void TEngCanvas::DrawOutline(const TRect& ARect) {
  Lock();
  if (FDC) {
    UsePen(PS_SOLID, 2);
    // A two-pixel pen straddles the edge it follows, so the left and top edges move in by one to
    // keep the stroke inside ARect.
    Rectangle(FDC, ARect.left + 1, ARect.top + 1, ARect.right, ARect.bottom);
  }
  Unlock();
}

// LineTo leaves out its end point, so Max is exclusive, like the right and bottom of the
// rectangles it comes from.
void TEngCanvas::DrawLine(const TEngAlignLine& ALine) {
  Lock();
  if (FDC) {
    UsePen(PS_SOLID, 1);
    if (ALine.IsVertical) {
      MoveToEx(FDC, ALine.Origin, ALine.Min, nullptr);
      LineTo(FDC, ALine.Origin, ALine.Max);
    } else {
      MoveToEx(FDC, ALine.Min, ALine.Origin, nullptr);
      LineTo(FDC, ALine.Max, ALine.Origin);
    }
  }
  Unlock();
}

// [SECTION] The drag handler base: cursor processing and alignment lines --------------------------

TEngDrawHandler::TEngDrawHandler(TEngine* ADEng, TWinControl* AControlToDrawOn,
                                 bool ASkipXCursorMoving, bool ASkipYCursorMoving)
    : FDEng(ADEng),
      FControlToDrawOn(AControlToDrawOn),
      FSkipXCursorMoving(ASkipXCursorMoving),
      FSkipYCursorMoving(ASkipYCursorMoving) {}

// This setup asks the virtual GetGridOptions, which would not reach the derived handler from the
// base constructor. The order counts too: pending paints are flushed before StartDraw puts
// feedback on the screen.
void TEngDrawHandler::AfterConstruction() {
  inherited::AfterConstruction();
  FCanvas = TEngCanvas::Create(FDEng);
  FCanvas->SetWinControl(FControlToDrawOn);
  FDEng->GetHint()->CancelHint();
  // Pending paints would land on the feedback and spoil its erasing.
  TCustomForm* Form = FDEng->GetForm();
  if (Form->HandleAllocated())
    RedrawWindow(Form->GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);

  bool Snap = false;
  bool SnapStart = false;
  GetGridOptions(Snap, SnapStart);
  FSnapToGrid = Snap && FDEng->GetDesigner()->GetSnapToGrid();

  TSelCtrls* Sel = FDEng->GetSelCtrls();
  // Collects the controls to align with once, at the press: those in the same container that are
  // neither markers nor selected. Selected ones are left out because they are what the drag
  // changes.
  for (Integer I = 0; I < FControlToDrawOn->GetControlCount(); ++I) {
    TControl* C = FControlToDrawOn->GetControls(I);
    if (FDEng->IsDesignControl(C, false) && !FDEng->IsMarker(C) && Sel->IndexOf(C) < 0)
      FAlignToList.push_back(C);
  }

  // The press point is kept as it was, while FInitCursorPos may be moved to the grid below.
  // MoveDraw compares with the real one to recognise a cursor that has not moved.
  FInitCursorPos = FPressCursorPos = CursorPos();
  if (FSnapToGrid && SnapStart && Form->HandleAllocated()) {
    // The scroll position is added before rounding down, so the grid belongs to the scrolled
    // content and not to the window. At scroll 5, x 30 and step 8 this is 35 / 8 * 8 - 5 = 27.
    TPoint P = Form->ScreenToClient(FInitCursorPos);
    TKVXDesignerGrid* Grid = FDEng->GetDesigner()->GetGrid();
    const Integer H = Form->GetHorzScrollBar() ? Form->GetHorzScrollBar()->GetPosition() : 0;
    const Integer V = Form->GetVertScrollBar() ? Form->GetVertScrollBar()->GetPosition() : 0;
    P.x = ((H + P.x) / Grid->GetXStep()) * Grid->GetXStep() - H;
    P.y = ((V + P.y) / Grid->GetYStep()) * Grid->GetYStep() - V;
    FInitCursorPos = Form->ClientToScreen(P);
  }
}

void TEngDrawHandler::Destroy() {
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

// By default a handler does not snap. One that wants the grid overrides this, and the designer's
// own setting must also be on.
void TEngDrawHandler::GetGridOptions(bool& ASnap, bool& ASnapStart) {
  ASnap = false;
  ASnapStart = false;
}

// False means there is no rectangle to align, which switches off both the snapping in
// ProcessCursor and the lines in ComputeLines.
bool TEngDrawHandler::GetAlignRect(TRect&, TPoint) { return false; }

void TEngDrawHandler::GetAlignEdges(bool& ALeft, bool& ATop, bool& ABottom, bool& ARight) {
  ALeft = ATop = ABottom = ARight = true;
}

// Changes the cursor position in place, one axis at a time. Alignment with another control beats
// the grid, and a skipped axis is put back to its start whatever was found.
void TEngDrawHandler::ProcessCursor(TPoint& APos) {
  bool SnappedX = false;
  bool SnappedY = false;
  TRect R{};
  // FDrawInited keeps this out of the first call, made by InitDraw, because the handlers compute
  // their rectangle from a start position that StartDraw has yet to set.
  if (FDrawInited && FDEng->GetDesigner()->GetShowAlignLines() && GetAlignRect(R, APos)) {
    if (!FHasInitRectForAlign) {
      FInitRectForAlign = R;
      FHasInitRectForAlign = true;
    }
    const TRect& I = FInitRectForAlign;
    // Alignment begins once an edge has travelled 3 pixels and then stays on for the rest of the
    // drag. A slight tremor during a click thus cannot pull the control to a neighbour.
    if (std::abs(R.left - I.left) >= 3 || std::abs(R.top - I.top) >= 3 ||
        std::abs(R.right - I.right) >= 3 || std::abs(R.bottom - I.bottom) >= 3)
      FAlignEnabled = true;
    if (FAlignEnabled) {
      bool L = false, T = false, B = false, Rt = false;
      GetAlignEdges(L, T, B, Rt);
      // Long, so that the magnitude of the start value never overflows.
      long long BestX = INT_MAX;
      long long BestY = INT_MAX;
      for (TControl* C : FAlignToList) {
        const TRect CB = C->GetBoundsRect();
        // The distance keeps its sign while magnitudes are compared. If the left edges differ by
        // -3 and the right edges by 2, BestX ends as 2 and the cursor moves 2 to the right. On a
        // tie the earlier candidate stays.
        if (L && std::llabs(CB.left - R.left) < std::llabs(BestX)) BestX = CB.left - R.left;
        if (Rt && std::llabs(CB.right - R.right) < std::llabs(BestX)) BestX = CB.right - R.right;
        if (T && std::llabs(CB.top - R.top) < std::llabs(BestY)) BestY = CB.top - R.top;
        if (B && std::llabs(CB.bottom - R.bottom) < std::llabs(BestY)) BestY = CB.bottom - R.bottom;
      }
      // Snaps within 5 pixels. With no candidate the start value INT_MAX fails this test.
      if (std::llabs(BestX) <= 5) {
        APos.x += static_cast<Integer>(BestX);
        SnappedX = true;
      }
      if (std::llabs(BestY) <= 5) {
        APos.y += static_cast<Integer>(BestY);
        SnappedY = true;
      }
    }
  }
  // The grid rounds the travel and not the position. With a step of 8, a control moved from Left
  // 13 goes to 21 or 29 and keeps its offset from the grid.
  TKVXDesignerGrid* Grid = FDEng->GetDesigner()->GetGrid();
  if (FSkipXCursorMoving)
    APos.x = FInitCursorPos.x;
  else if (!SnappedX && FSnapToGrid)
    APos.x = FInitCursorPos.x + Quantise(APos.x - FInitCursorPos.x, Grid->GetXStep());
  if (FSkipYCursorMoving)
    APos.y = FInitCursorPos.y;
  else if (!SnappedY && FSnapToGrid)
    APos.y = FInitCursorPos.y + Quantise(APos.y - FInitCursorPos.y, Grid->GetYStep());
}

void TEngDrawHandler::InitDraw() {
  ProcessCursor(FInitCursorPos);
  TWinControl* Root = FDEng->GetRootControl();
  if (Root->HandleAllocated()) {
    // Capture on the root keeps mouse messages coming while the cursor is over other windows.
    // FCaptured tells FinDraw that there is a capture to give back.
    SetCapture(Root->GetHandle());
    FCaptured = true;
  }
  TCustomForm* Form = FDEng->GetForm();
  if (FControlToDrawOn->HandleAllocated() && Form->HandleAllocated()) {
    const TRect A = ScreenClientRect(FControlToDrawOn);
    const TRect B = ScreenClientRect(Form);
    // Confines the cursor to the part of the container that lies within the form's client area. A
    // container scrolled out of the form leaves an inverted rectangle, which is not applied.
    RECT Clip{std::max(A.left, B.left), std::max(A.top, B.top), std::min(A.right, B.right),
              std::min(A.bottom, B.bottom)};
    if (Clip.right >= Clip.left && Clip.bottom >= Clip.top) ClipCursor(&Clip);
  }
  // Must be set before StartDraw, which takes its start position from FVirtCursor.
  FVirtCursor = FLastVirtCursorPos = FInitCursorPos;
  StartDraw();
  // Set after the first drawing, because PaintUnderFeedback would otherwise XOR a shape that is
  // not on the screen yet.
  FFeedbackShown = true;
  FDrawInited = true;
}

void TEngDrawHandler::MoveDraw() {
  FVirtCursor = CursorPos();
  // A cursor back at the press point has not moved: measured from a start put on the grid it
  // could still round up a step, and a click would insert a one-pixel-wide component.
  if (FVirtCursor.x == FPressCursorPos.x && FVirtCursor.y == FPressCursorPos.y)
    FVirtCursor = FInitCursorPos;
  else
    ProcessCursor(FVirtCursor);
  // Redraws when the processed position changes. With a grid, many mouse moves end on the same
  // step and cause no drawing.
  if (FVirtCursor.x != FLastVirtCursorPos.x || FVirtCursor.y != FLastVirtCursorPos.y) UpdateDraw();
  FLastVirtCursorPos = FVirtCursor;
}

// The feedback is erased before Apply, which moves controls and makes them paint: erasing
// afterwards would XOR over a new picture. FeedbackShown is off by then, so paints are no longer
// wrapped in XOR drawing.
void TEngDrawHandler::FinDraw(bool AApply) {
  TWinControl* Root = FDEng->GetRootControl();
  // Another window may have taken the capture meanwhile, and that one must be left alone.
  if (FCaptured && Root->HandleAllocated() && GetCapture() == Root->GetHandle()) ReleaseCapture();
  FCaptured = false;
  ClipCursor(nullptr);
  FFeedbackShown = false;
  StopDraw();
  if (AApply) Apply();
}

// Finds lines for edges that coincide exactly, which works because ProcessCursor has already
// pulled the cursor to a near match.
void TEngDrawHandler::ComputeLines() {
  FAlignLines.clear();
  TRect R{};
  if (!FDEng->GetDesigner()->GetShowAlignLines() || !GetAlignRect(R, FVirtCursor)) return;
  bool L = false, T = false, B = false, Rt = false;
  GetAlignEdges(L, T, B, Rt);
  const auto Add = [this](bool AVertical, Integer AOrigin, Integer AMin, Integer AMax) {
    // Lines at the same place are merged, since two overlapping XOR lines would cancel each other
    // where they meet. Spans of 10 to 50 and 30 to 90 become one of 10 to 90.
    for (TEngAlignLine& Line : FAlignLines)
      if (Line.IsVertical == AVertical && Line.Origin == AOrigin) {
        Line.Min = std::min(Line.Min, AMin);
        Line.Max = std::max(Line.Max, AMax);
        return;
      }
    FAlignLines.push_back(TEngAlignLine{AVertical, AOrigin, AMin, AMax});
  };
  for (TControl* C : FAlignToList) {
    const TRect CB = C->GetBoundsRect();
    const Integer MinY = std::min(CB.top, R.top), MaxY = std::max(CB.bottom, R.bottom);
    const Integer MinX = std::min(CB.left, R.left), MaxX = std::max(CB.right, R.right);
    // Right and bottom are exclusive and already name the first pixel outside the control, while
    // left and top need the -1. So the lines run beside the control, not over it.
    if (L && CB.left == R.left) Add(true, CB.left - 1, MinY, MaxY);
    if (T && CB.top == R.top) Add(false, CB.top - 1, MinX, MaxX);
    if (Rt && CB.right == R.right) Add(true, CB.right, MinY, MaxY);
    if (B && CB.bottom == R.bottom) Add(false, CB.bottom, MinX, MaxX);
  }
}

void TEngDrawHandler::DrawLines() {
  for (const TEngAlignLine& L : FAlignLines) FCanvas->DrawLine(L);
}

// [SECTION] Rubber band ---------------------------------------------------------------------------

TRect TEngSelectHandler::Band() const {
  // The end pixel is included, so a band without movement is 1 by 1 and not empty.
  TRect R = Spanned(FPointA, FPointB);
  ++R.right;
  ++R.bottom;
  return R;
}

void TEngSelectHandler::StartDraw() {
  // FPointB stays as the anchor while FPointA follows the cursor.
  FPointA = FPointB = ClientCursor(FVirtCursor);
  FCanvas->DrawBand(Band());
}

void TEngSelectHandler::UpdateDraw() {
  // The outer lock keeps one device context for both drawings. The old band must be erased before
  // FPointA changes, since its coordinates are then lost.
  FCanvas->Lock();
  FCanvas->DrawBand(Band());
  FPointA = ClientCursor(FVirtCursor);
  FCanvas->DrawBand(Band());
  FCanvas->Unlock();
}

void TEngSelectHandler::StopDraw() { FCanvas->DrawBand(Band()); }

void TEngSelectHandler::XorFeedback() { FCanvas->DrawBand(Band()); }

void TEngSelectHandler::Apply() {
  const TRect R = Spanned(FPointA, FPointB);
  // Touching is enough, as the comparisons include equality: a control whose right is 50 is met by
  // a band starting at 50.
  const auto Meets = [&R](TControl* C) {
    const TRect B = C->GetBoundsRect();
    return B.left <= R.right && B.right >= R.left && B.top <= R.bottom && B.bottom >= R.top;
  };
  TSelCtrls* Sel = FDEng->GetSelCtrls();
  Sel->BeginUpdate();
  try {
    for (Integer I = 0; I < FControlToDrawOn->GetControlCount(); ++I) {
      TControl* C = FControlToDrawOn->GetControls(I);
      if (Meets(C) && FDEng->IsSelectable(C)) Sel->Add(C);
    }
    // Markers are matched through their component's owner, which has to be the container of the
    // band. The loop runs over a copy of the list.
    for (TNonvisualControl* M : std::vector<TNonvisualControl*>(FDEng->GetMarkers()))
      if (M->GetComponent() && M->GetComponent()->GetOwner() == FControlToDrawOn && Meets(M) &&
          FDEng->IsSelectable(M))
        Sel->Add(M);
    // MousePress selects the root before the band starts. It gives way as soon as something else
    // was caught and stays selected when nothing was.
    if (Sel->Count() > 1) Sel->Remove(FDEng->GetRootControl());
  } catch (...) {
    Sel->EndUpdate();
    throw;
  }
  Sel->EndUpdate();
}

// [SECTION] Move ----------------------------------------------------------------------------------

TEngMoveHandler::TEngMoveHandler(TEngine* ADEng, TWinControl* AControlToDrawOn, bool ASkipX,
                                 bool ASkipY)
    : TEngDrawHandler(ADEng, AControlToDrawOn, ASkipX, ASkipY) {
  // Takes the selection as it is at the press, without controls locked against moving. MousePress
  // must therefore settle the selection before it starts this handler.
  TSelCtrls* Sel = ADEng->GetSelCtrls();
  for (Integer I = 0; I < Sel->Count(); ++I)
    if (!LockOf(Sel->Items(I)).Contains(lmNoMove)) FControlList.push_back(Sel->Items(I));
  // Starts at the maximum so that the first control's position replaces it. The result serves the
  // position hint.
  FMinLeftTop = TPoint{INT_MAX, INT_MAX};
  for (TControl* C : FControlList) {
    FMinLeftTop.x = std::min(FMinLeftTop.x, C->GetLeft());
    FMinLeftTop.y = std::min(FMinLeftTop.y, C->GetTop());
  }
}

// The travel snaps but the start does not, so a press between grid lines causes no jump.
void TEngMoveHandler::GetGridOptions(bool& ASnap, bool& ASnapStart) {
  ASnap = true;
  ASnapStart = false;
}

// The first control stands for the whole group in alignment. Its bounds are still the original
// ones, since nothing moves before Apply.
bool TEngMoveHandler::GetAlignRect(TRect& ARect, TPoint ACursor) {
  if (FControlList.empty()) return false;
  const TPoint C = ClientCursor(ACursor);
  ARect = Offset(FControlList.front()->GetBoundsRect(),
                 TPoint{C.x - FStartClientCursorPos.x, C.y - FStartClientCursorPos.y});
  return true;
}

// Called a second time with the same FOffset and lines, this erases what it drew.
void TEngMoveHandler::DrawAll() {
  FCanvas->Lock();
  for (TControl* C : FControlList) FCanvas->DrawOutline(Offset(C->GetBoundsRect(), FOffset));
  DrawLines();
  FCanvas->Unlock();
}

void TEngMoveHandler::StartDraw() {
  FOffset = TPoint{0, 0};
  FStartClientCursorPos = ClientCursor(FVirtCursor);
  ComputeLines();
  DrawAll();
  PositionHint(FDEng, FMinLeftTop, FOffset);
}

void TEngMoveHandler::UpdateDraw() {
  FCanvas->Lock();
  // Erases with the old offset and lines. Both are replaced right after, so doing this later would
  // leave the old outlines on the screen.
  DrawAll();
  const TPoint C = ClientCursor(FVirtCursor);
  FOffset = TPoint{C.x - FStartClientCursorPos.x, C.y - FStartClientCursorPos.y};
  ComputeLines();
  DrawAll();
  FCanvas->Unlock();
  PositionHint(FDEng, FMinLeftTop, FOffset);
}

void TEngMoveHandler::StopDraw() {
  FDEng->GetHint()->CancelHint();
  DrawAll();
}

void TEngMoveHandler::XorFeedback() { DrawAll(); }

void TEngMoveHandler::Apply() {
  // A press and release without movement ends here and does not mark the design as modified.
  if (FOffset.x == 0 && FOffset.y == 0) return;
  for (TControl* C : FControlList)
    C->SetBounds(C->GetLeft() + FOffset.x, C->GetTop() + FOffset.y, C->GetWidth(), C->GetHeight());
  FDEng->Modified();
}

// [SECTION] Resize --------------------------------------------------------------------------------

TEngResizeHandler::TEngResizeHandler(TEngine* ADEng, TWinControl* AControlToDrawOn, bool ASkipX,
                                     bool ASkipY)
    : TEngDrawHandler(ADEng, AControlToDrawOn, ASkipX, ASkipY) {
  TSelCtrls* Sel = ADEng->GetSelCtrls();
  // Works on the first selected control, with the handle that was active in its selection item.
  // The methods below test FControl for the case of an empty selection.
  if (Sel->Count() > 0) {
    FControl = Sel->Items(0);
    FPointPosition = Sel->Item(0)->FActivePos;
  }
}

void TEngResizeHandler::GetGridOptions(bool& ASnap, bool& ASnapStart) {
  ASnap = true;
  ASnapStart = false;
}

// Starts from the original bounds each time, so rounding or flipping does not add up over a drag.
// Just the edges that belong to the dragged handle follow the offset.
TRect TEngResizeHandler::Resized(TPoint AOffset) const {
  TRect R = FControl->GetBoundsRect();
  switch (FPointPosition) {
    case ppTopLeft:
      R.left += AOffset.x;
      R.top += AOffset.y;
      break;
    case ppTop:
      R.top += AOffset.y;
      break;
    case ppTopRight:
      R.top += AOffset.y;
      R.right += AOffset.x;
      break;
    case ppRight:
      R.right += AOffset.x;
      break;
    case ppBottomRight:
      R.right += AOffset.x;
      R.bottom += AOffset.y;
      break;
    case ppBottom:
      R.bottom += AOffset.y;
      break;
    case ppBottomLeft:
      R.left += AOffset.x;
      R.bottom += AOffset.y;
      break;
    case ppLeft:
      R.left += AOffset.x;
      break;
  }
  // Dragged past the opposite edge, the rectangle flips.
  if (R.left > R.right) std::swap(R.left, R.right);
  // With top 10 and bottom 50, dragging the top handle down by 60 puts top at 70, and the swap
  // gives 50 to 70.
  if (R.top > R.bottom) std::swap(R.top, R.bottom);
  return R;
}

bool TEngResizeHandler::GetAlignRect(TRect& ARect, TPoint ACursor) {
  if (!FControl) return false;
  const TPoint C = ClientCursor(ACursor);
  ARect = Resized(TPoint{C.x - FStartClientCursorPos.x, C.y - FStartClientCursorPos.y});
  return true;
}

// Restricts alignment to the edges being dragged. A fixed edge that already lines up with a
// neighbour would give a distance of 0 and win over the moving one.
void TEngResizeHandler::GetAlignEdges(bool& ALeft, bool& ATop, bool& ABottom, bool& ARight) {
  const TMouseHandlePos P = FPointPosition;
  ALeft = P == ppTopLeft || P == ppBottomLeft || P == ppLeft;
  ATop = P == ppTopLeft || P == ppTop || P == ppTopRight;
  ARight = P == ppTopRight || P == ppRight || P == ppBottomRight;
  ABottom = P == ppBottomRight || P == ppBottom || P == ppBottomLeft;
}

void TEngResizeHandler::DrawAll() {
  if (!FControl) return;
  FCanvas->Lock();
  FCanvas->DrawOutline(Resized(FOffset));
  DrawLines();
  FCanvas->Unlock();
}

void TEngResizeHandler::StartDraw() {
  FStartClientCursorPos = ClientCursor(FVirtCursor);
  FOffset = TPoint{0, 0};
  ComputeLines();
  DrawAll();
  if (FControl) SizeHint(FDEng, dhSize, Resized(FOffset));
}

void TEngResizeHandler::UpdateDraw() {
  FCanvas->Lock();
  // As in a move, the old outline goes before the offset and the lines change.
  DrawAll();
  const TPoint C = ClientCursor(FVirtCursor);
  FOffset = TPoint{C.x - FStartClientCursorPos.x, C.y - FStartClientCursorPos.y};
  ComputeLines();
  DrawAll();
  FCanvas->Unlock();
  if (FControl) SizeHint(FDEng, dhSize, Resized(FOffset));
}

void TEngResizeHandler::StopDraw() {
  FDEng->GetHint()->CancelHint();
  DrawAll();
}

void TEngResizeHandler::XorFeedback() { DrawAll(); }

void TEngResizeHandler::Apply() {
  if (!FControl) return;
  const TRect R = Resized(FOffset);
  // A drag that ends at the original size changes nothing and does not mark the design as
  // modified.
  if (SameRect(R, FControl->GetBoundsRect())) return;
  FControl->SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);
  FControl->Repaint();
  FDEng->Modified();
}

// [SECTION] Insert --------------------------------------------------------------------------------

void TEngInsertHandler::GetGridOptions(bool& ASnap, bool& ASnapStart) {
  ASnap = true;
  // Unlike move and resize, the start itself goes to the grid, so that the first corner of the new
  // control lies on it.
  ASnapStart = true;
}

TRect TEngInsertHandler::Rect(TPoint AOffset) const {
  TRect R = Spanned(FStartClientCursorPos, TPoint{FStartClientCursorPos.x + AOffset.x,
                                                  FStartClientCursorPos.y + AOffset.y});
  // No movement gives 1 by 1, which Apply reads as a click; an offset of 16, 8 gives 17 by 9.
  ++R.right;
  ++R.bottom;
  return R;
}

void TEngInsertHandler::StartDraw() {
  FStartClientCursorPos = ClientCursor(FVirtCursor);
  FOffset = TPoint{0, 0};
  // Nothing is drawn at the press. FDrawn keeps UpdateDraw and StopDraw from erasing an outline
  // that does not exist, as that would draw one.
  FDrawn = false;
}

void TEngInsertHandler::UpdateDraw() {
  FCanvas->Lock();
  if (FDrawn) FCanvas->DrawOutline(Rect(FOffset));
  const TPoint C = ClientCursor(FVirtCursor);
  FOffset = TPoint{C.x - FStartClientCursorPos.x, C.y - FStartClientCursorPos.y};
  FAlignLines.clear();
  FCanvas->DrawOutline(Rect(FOffset));
  FDrawn = true;
  FCanvas->Unlock();
  SizeHint(FDEng, dhInsert, Rect(FOffset));
}

void TEngInsertHandler::StopDraw() {
  FDEng->GetHint()->CancelHint();
  XorFeedback();
}

void TEngInsertHandler::XorFeedback() {
  if (FDrawn) FCanvas->DrawOutline(Rect(FOffset));
}

void TEngInsertHandler::Apply() {
  const TRect R = Rect(FOffset);
  // The class was put there by MousePress, which starts this handler after the designer has
  // supplied one.
  TComponentClass Class = FDEng->GetInsertingComponentClass();
  TWinControl* Root = FDEng->GetRootControl();
  TComponent* Comp = Class.Create(Root);
  try {
    Comp->SetName(FDEng->UniqueName(Comp->ClassName()));
    TControl* D = FDEng->ControlOf(Comp);
    // D is what represents the component on the surface and may be null. A drag larger than one
    // pixel in either direction sets its size, while a plain click keeps the size it was created
    // with.
    if (D) {
      if (R.right - R.left > 1 || R.bottom - R.top > 1)
        D->SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);
      else
        D->SetBounds(R.left, R.top, D->GetWidth(), D->GetHeight());
    }
    if (auto* Ctrl = dynamic_cast<TControl*>(Comp)) Ctrl->SetParent(FControlToDrawOn);
    if (D) FDEng->GetSelCtrls()->ClearExcept(D);
  } catch (...) {
    // The root already owns the component, so a failure up to this point has to free it. From
    // DoComponentInserted on, the component stays even if a handler throws.
    Comp->Free();
    throw;
  }
  FDEng->GetDesigner()->DoComponentInserted(Comp);
  FDEng->UpdateAllComponents();
  FDEng->Modified();
}

// [SECTION] The engine's mouse processing ---------------------------------------------------------

TWinControl* TEngine::FindContainer(TControl* AControl, bool AForInsert) {
  // The climb begins with the control itself, so a press on an empty panel finds that panel. For
  // an insertion, inline frames and whatever they own are passed over as well. Null means no
  // container, which StartHandler accepts by doing nothing.
  for (TControl* C = AControl; C; C = DesignParent(C)) {
    auto* W = dynamic_cast<TWinControl*>(C);
    const bool Skip =
        !W || IsMarker(C) || dynamic_cast<TNonvisualControlLabel*>(C) ||
        !W->GetControlStyle().Contains(csAcceptsControls) ||
        (AForInsert && (IsInlineFrame(C) ||
                        (C->GetOwner() && C->GetOwner() != FRoot && IsInlineFrame(C->GetOwner()))));
    if (!Skip) return W;
    // Nothing above the root is designed.
    if (C == FRoot) break;
  }
  return nullptr;
}

template <class T>
void TEngine::StartHandler(TWinControl* AContainer, bool ASkipX, bool ASkipY) {
  if (!AContainer) return;
  // A drag still running is dropped without being applied, so there is one handler at a time.
  FinishHandler(false);
  T* H = T::Create(this, AContainer, ASkipX, ASkipY);
  FDrawHandler = H;
  try {
    H->InitDraw();
  } catch (...) {
    FDrawHandler = nullptr;
    H->Free();
    throw;
  }
  // Set after InitDraw has succeeded, as MouseProcessing relies on this flag to send moves and the
  // release to FDrawHandler.
  FState.Include(desDrawMode);
}

// Apply may throw from inside FinDraw. The handler is freed and the drag state cleared on both
// paths, and the exception goes on to the caller.
void TEngine::FinishHandler(bool AApply) {
  TEngDrawHandler* H = FDrawHandler;
  if (!H) return;
  try {
    H->FinDraw(AApply);
  } catch (...) {
    FDrawHandler = nullptr;
    FState.Exclude(desDrawMode);
    H->Free();
    throw;
  }
  FDrawHandler = nullptr;
  FState.Exclude(desDrawMode);
  H->Free();
}

// Goes through MouseProcessing so that the path that ends the drag also shows the selection
// handles again.
void TEngine::CancelDrag() {
  if (!FState.Contains(desDrawMode)) return;
  TMessage M{};
  M.Msg = KVX_RM_DsgnrCancel();
  MouseProcessing(FForm, M);
}

void TEngine::SelectExactly(const std::vector<TControl*>& AList) {
  FSelCtrls->BeginUpdate();
  try {
    // Runs backwards because a deletion shifts the entries behind it.
    for (Integer I = FSelCtrls->Count() - 1; I >= 0; --I)
      if (std::find(AList.begin(), AList.end(), FSelCtrls->Items(I)) == AList.end())
        FSelCtrls->Delete(I);
    for (TControl* C : AList) FSelCtrls->Add(C);
  } catch (...) {
    FSelCtrls->EndUpdate();
    throw;
  }
  FSelCtrls->EndUpdate();
}

bool TEngine::PaintUnderFeedback(TControl* ASender, TMessage& AMessage) {
  // Perform sends the message back to the same control, which can lead here again. The flag makes
  // that inner call return false, so the control handles the message normally.
  if (FPaintUnderFeedback || !FDrawHandler || !FDrawHandler->FeedbackShown()) return false;
  // XOR feedback survives only when nothing paints under it: a control that repaints while the
  // drag runs (a button's hot look going when the capture moves to the root) paints with the
  // feedback taken away, and the feedback comes back over the new picture.
  FPaintUnderFeedback = true;
  try {
    // The first call takes the feedback off and the second puts it back, so nothing may change the
    // handler's shape in between.
    FDrawHandler->XorFeedback();
    AMessage.Result = ASender->Perform(AMessage.Msg, AMessage.WParam, AMessage.LParam);
    FDrawHandler->XorFeedback();
  } catch (...) {
    FPaintUnderFeedback = false;
    throw;
  }
  FPaintUnderFeedback = false;
  return true;
}

bool TEngine::MouseProcessing(TControl* ASender, TMessage& AMessage) {
  const UINT Msg = AMessage.Msg;
  // Read once at entry. During a drag the message counts as consumed without asking the control.
  const bool Dragging = FState.Contains(desDrawMode);
  bool Consumed = Dragging || Msg == KVX_RM_DsgnrSizing();
  // A control that wants a mouse message at design time (the tabs of a page control) gets it;
  // the selection below still follows the press.
  if (!Consumed)
    Consumed = ASender->Perform(CM_DESIGNHITTEST, AMessage.WParam, AMessage.LParam) == 0;

  if (Msg == KVX_RM_DsgnrSizing()) {
    if (LockOf(ASender).Contains(lmNoResize)) return Consumed;
    // The handles are hidden before the drag draws anything and come back on release, on cancel or
    // on a failed start.
    FSelCtrls->SetVisible(false);
    FSelCtrls->ClearExcept(ASender);
    Integer I = FSelCtrls->IndexOf(ASender);
    TMouseHandlePos Pos = I >= 0 ? FSelCtrls->Item(I)->FActivePos : ppBottomRight;
    try {
      // The top and bottom handles change the height alone, so the horizontal axis is skipped, and
      // the side handles skip the vertical one.
      StartHandler<TEngResizeHandler>(DesignParent(ASender), Pos == ppTop || Pos == ppBottom,
                                      Pos == ppRight || Pos == ppLeft);
    } catch (...) {
      FSelCtrls->SetVisible(true);
      throw;
    }
    // Without a design parent StartHandler returns silently, and no release would follow to show
    // the handles again.
    if (!FDrawHandler) FSelCtrls->SetVisible(true);
    return Consumed;
  }
  if (Msg == KVX_RM_DsgnrCancel()) {
    if (Dragging) {
      FinishHandler(false);
      FSelCtrls->SetVisible(true);
    }
    return Consumed;
  }
  switch (Msg) {
    case WM_MOUSEMOVE:
      if (Dragging)
        FDrawHandler->MoveDraw();
      else
        ComponentHint(ASender, Consumed);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      MousePress(ASender, AMessage, Consumed);
      break;
    case WM_LBUTTONUP:
      if (Dragging) {
        // The handles show again whatever the result.
        try {
          FinishHandler(true);
        } catch (...) {
          FSelCtrls->SetVisible(true);
          throw;
        }
        FSelCtrls->SetVisible(true);
      }
      break;
  }
  return Consumed;
}

void TEngine::MousePress(TControl* ASender, TMessage& AMessage, bool AConsumed) {
  // When the root is not the form itself, a press on the bare form is outside the design.
  if (ASender == FForm && FRoot != FForm) return;
  const bool Left = AMessage.Msg == WM_LBUTTONDOWN;
  const auto Keys = static_cast<UINT>(AMessage.WParam);

  if (Left) {
    if (TWinControl* C = FindContainer(ASender, true)) {
      // Insertion goes into the root or a container that the root owns, unless that container is
      // locked against it.
      TWinControl* O = C == FRoot || C->GetOwner() == FRoot ? C : nullptr;
      if (O && !LockOf(O).Contains(lmNoInsertIn)) {
        // Cleared before asking, so a designer that offers nothing leaves it empty and the press
        // goes on to select.
        FInsertingComponentClass = TComponentClass();
        FDesigner->DoComponentInserting(FInsertingComponentClass);
        if (FInsertingComponentClass) {
          StartHandler<TEngInsertHandler>(C);
          return;
        }
      }
    }
  }

  TControl* T = FindDesignControl(ASender);
  if (!T) return;
  // Shift toggles one control and starts no drag. The root joins when nothing else is selected,
  // and it comes back when the last control is taken out, so the selection does not end up empty.
  if (Keys & MK_SHIFT) {
    FSelCtrls->BeginUpdate();
    try {
      if (FSelCtrls->IndexOf(T) >= 0)
        FSelCtrls->Remove(T);
      else if (T == FRoot) {
        if (FSelCtrls->Count() == 0) FSelCtrls->Add(T);
      } else {
        FSelCtrls->Add(T);
      }
      if (FSelCtrls->Count() == 0) FSelCtrls->Add(FRoot);
    } catch (...) {
      FSelCtrls->EndUpdate();
      throw;
    }
    FSelCtrls->EndUpdate();
    return;
  }

  // A press on the root starts the rubber band. Ctrl does the same over a control, so a band can
  // begin inside a panel without moving the panel.
  if (T == FRoot || (Keys & MK_CONTROL)) {
    FSelCtrls->ClearExcept(FRoot);
    if (AConsumed && Left)
      if (TWinControl* K = FindContainer(ASender, false)) StartHandler<TEngSelectHandler>(K);
    return;
  }

  std::vector<TControl*> L;
  // A press on an unselected control selects it alone. On a selected one the group is kept,
  // reduced to the controls under the same parent, because a move draws on a single container.
  if (FSelCtrls->IndexOf(T) < 0) {
    L.push_back(T);
  } else {
    FSelCtrls->ClearNotChildrensOf(DesignParent(T));
    FSelCtrls->GetControls(L);
  }
  if (AConsumed && Left) {
    const bool AnyMovable =
        std::any_of(L.begin(), L.end(), [](TControl* C) { return !LockOf(C).Contains(lmNoMove); });
    // The pressed control must be movable itself. Locked members of the group then leave the
    // selection, so what stays selected is what moves.
    if (!LockOf(T).Contains(lmNoMove) && AnyMovable) {
      L.erase(std::remove_if(L.begin(), L.end(),
                             [](TControl* C) { return LockOf(C).Contains(lmNoMove); }),
              L.end());
      FSelCtrls->SetVisible(false);
      try {
        SelectExactly(L);
        StartHandler<TEngMoveHandler>(DesignParent(T));
      } catch (...) {
        FSelCtrls->SetVisible(true);
        throw;
      }
      // A control without a design parent starts no move, so the handles have to return here.
      if (!FDrawHandler) FSelCtrls->SetVisible(true);
      return;
    }
  }
  // Reached when no move starts, such as on a right click: the press then just selects.
  SelectExactly(L);
}

// [SECTION] Hints ---------------------------------------------------------------------------------

void TEngine::DragHint(TKVXDesignerHint AKind, const String& AText) {
  // The hint moves with the cursor and takes the new text in place: hiding and showing it again
  // on every mouse move would make it flicker.
  if (FDesigner->GetHints().Contains(AKind))
    FHint->ActivateHint(false, false, false, nullptr, AText);
  else
    FHint->CancelHint();
}

void TEngine::ComponentHint(TControl* ASender, bool AConsumed) {
  TControl* T = FindDesignControl(ASender);
  if (!T) return;
  // The root, the form and controls that keep the mouse message for themselves get no component
  // hint.
  if (T == FRoot || T == FForm || !AConsumed) {
    FHint->CancelHint();
  } else if (T != FHintControl) {
    if (FDesigner->GetHints().Contains(dhComponent)) {
      TComponent* Comp = ComponentOf(T);
      String Text = Format("%s: %s", {Comp->GetName(), String(Comp->ClassName())});
      // The designer sees the text before it is shown, and an empty text cancels the hint.
      FDesigner->DoComponentHint(Comp, Text);
      // The first hint waits for the pause; moving on to another component while one is shown
      // replaces it at once.
      if (!Text.empty())
        FHint->ActivateHint(!FHint->GetActive(), true, true, T, Text);
      else
        FHint->CancelHint();
    } else {
      FHint->CancelHint();
    }
  }
  // Remembering the control keeps further moves over it from restarting the hint. It is forgotten
  // when the control took the message itself, so the hint can appear again later.
  FHintControl = AConsumed ? T : nullptr;
}

DEFINE_CLASS(TEngCanvas, "KVXDsgDesigner") {}
DEFINE_CLASS(TEngDrawHandler, "KVXDsgDesigner") {}
DEFINE_CLASS(TEngSelectHandler, "KVXDsgDesigner") {}
DEFINE_CLASS(TEngMoveHandler, "KVXDsgDesigner") {}
DEFINE_CLASS(TEngResizeHandler, "KVXDsgDesigner") {}
DEFINE_CLASS(TEngInsertHandler, "KVXDsgDesigner") {}
