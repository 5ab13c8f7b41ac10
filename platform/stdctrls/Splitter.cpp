// Splitters: TCustomSplitter and TSplitter.
//
// [SECTION] Type information
// [SECTION] Construction and properties
// [SECTION] The neighbour and the limits
// [SECTION] Dragging
// [SECTION] Painting
// [SECTION] Registration

#include "stdctrls/Splitter.h"

#include "graphics/Bitmap.h"

#include <algorithm>

// [SECTION] Type information ----------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern)
DEFINE_ORDINAL_TYPEINFO(NaturalNumber, tkInteger, otSLong, 1, 2147483647LL)

PTypeInfo TypeInfo_TSplitterCanResizeEvent() {
  // Built on the first call and shared from then on. The parameter text and the typeid describe
  // the same handler signature and have to change together.
  static const TTypeInfo* Info = ::fw_detail::NewMethodTypeInfo(
      "TCanResizeEvent", "Sender: TObject; var NewSize: Integer; var Accept: Boolean", "",
      typeid(TSplitterCanResizeEvent::TSignature));
  return Info;
}

namespace {

// The one splitter being dragged: the keyboard hook finds it here.
TCustomSplitter* GSizingSplitter = nullptr;

}  // namespace

// [SECTION] Construction and properties -----------------------------------------------------------

TCustomSplitter::TCustomSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  FWidth = 3;
  FHeight = 100;
  FCursor = crHSplit;
  // The qualified call skips this class's SetAlign, whose cursor update is not needed: crHSplit
  // already suits alLeft.
  TControl::SetAlign(alLeft);
}

void TCustomSplitter::Destroy() {
  // Ends the drag while the parent can still be reached: the line DC is released against its
  // window, and the keyboard hook must not find a dead splitter through GSizingSplitter.
  if (FSizing) StopSizing(true);
  inherited::Destroy();
}

void TCustomSplitter::SetAlign(TAlign AValue) {
  TControl::SetAlign(AValue);
  // The cursor follows the alignment only while it is one of the two split cursors; any other was
  // chosen by the program and stays.
  if (FCursor != crHSplit && FCursor != crVSplit) return;
  SetCursor(Vertical() ? crVSplit : crHSplit);
}

void TCustomSplitter::SetBeveled(bool AValue) {
  if (FBeveled == AValue) return;
  FBeveled = AValue;
  Invalidate();
}

void TCustomSplitter::SetMinSize(NaturalNumber AValue) {
  // Refuses a bad value instead of clamping it, and leaves the old minimum in place.
  if (AValue < 1)
    throw ERangeError::CreateFmt("%d is not a valid minimum size: it must be 1 or more", {AValue});
  FMinSize = AValue;
}

// [SECTION] The neighbour and the limits ----------------------------------------------------------

// Top and bottom splitters move up and down and size their neighbour's height.
bool TCustomSplitter::Vertical() const {
  TAlign A = GetAlign();
  return A == alTop || A == alBottom;
}

// Looks for a visible sibling with the same alignment whose edge lies exactly on the splitter's.
// Returns null when there is no parent, the alignment is not one of the four sides, or nothing
// touches; MouseDown then starts no drag.
TControl* TCustomSplitter::FindNeighbour() const {
  TWinControl* P = GetParent();
  TAlign A = GetAlign();
  if (!P || (A != alLeft && A != alRight && A != alTop && A != alBottom)) return nullptr;
  TControl* Found = nullptr;
  for (Integer I = 0; I < P->GetControlCount(); ++I) {
    TControl* C = P->GetControls(I);
    if (C == this || !C->GetVisible() || C->GetAlign() != A) continue;
    TRect R = C->GetBoundsRect();
    // The neighbour runs along the splitter (a collapsed one touches it with its edge).
    bool Along = Vertical() ? std::max(R.left, FLeft) <= std::min<LONG>(R.right, FLeft + FWidth)
                            : std::max(R.top, FTop) <= std::min<LONG>(R.bottom, FTop + FHeight);
    if (!Along) continue;
    // Of several touching controls, a collapsed one between takes the place nearest.
    switch (A) {
      case alLeft:
        // With the splitter at 100, a panel from 0 to 100 and a collapsed one from 100 to 100 both
        // end at its edge. The greater left wins, so the collapsed panel is chosen and can be
        // pulled open again.
        if (R.right == FLeft && (!Found || R.left > Found->GetLeft())) Found = C;
        break;
      case alRight:
        if (R.left == FLeft + FWidth && (!Found || R.right < Found->GetLeft() + Found->GetWidth()))
          Found = C;
        break;
      case alTop:
        if (R.bottom == FTop && (!Found || R.top > Found->GetTop())) Found = C;
        break;
      default:
        if (R.top == FTop + FHeight && (!Found || R.bottom < Found->GetTop() + Found->GetHeight()))
          Found = C;
        break;
    }
  }
  return Found;
}

// Handlers may free or move the neighbour during a drag. The pointer is only compared with the
// parent's current children and never followed, so a stale one does no harm here. Call this before
// using FControl.
bool TCustomSplitter::NeighbourAlive() const {
  TWinControl* P = GetParent();
  if (!FControl || !P) return false;
  for (Integer I = 0; I < P->GetControlCount(); ++I)
    if (P->GetControls(I) == FControl) return true;
  return false;
}

Integer TCustomSplitter::NeighbourSize() const {
  return Vertical() ? FControl->GetHeight() : FControl->GetWidth();
}

// Turns a mouse position in parent coordinates into a neighbour size. Starting at 100 with limits
// 30 and 300, a move of +250 gives 350 and is cut to 300; a move of -80 gives 20, which becomes 0
// with AutoSnap and 30 without.
Integer TCustomSplitter::SizeAt(TPoint APos) const {
  Integer Delta = Vertical() ? APos.y - FDownPos.y : APos.x - FDownPos.x;
  TAlign A = GetAlign();
  // Right and bottom neighbours grow when the mouse moves towards smaller coordinates.
  if (A == alRight || A == alBottom) Delta = -Delta;
  Integer Size = FStartSize + Delta;
  if (Size > FMaxSize) Size = FMaxSize;
  // When the room is so tight that FMaxSize is below FMinSize, the smaller of the two applies, so
  // the result never exceeds the maximum.
  if (Size < FMinSize) Size = FAutoSnap ? 0 : std::min(FMinSize, FMaxSize);
  return std::max(0, Size);
}

// [SECTION] Dragging ------------------------------------------------------------------------------

bool TCustomSplitter::CanResize(Integer& NewSize) {
  // Accept starts as true, so a handler that leaves it alone agrees. A size the handler writes
  // into NewSize replaces the proposal and does not pass through SizeAt again.
  bool Accept = true;
  FOnCanResize(this, NewSize, Accept);
  return Accept;
}

void TCustomSplitter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || IsDesigning() || FSizing) return;
  FControl = FindNeighbour();
  if (!FControl) return;
  TWinControl* P = GetParent();
  // Kept in parent coordinates: with rsUpdate the splitter moves during the drag, and its own
  // coordinates would shift along with it.
  FDownPos = Point(X + FLeft, Y + FTop);
  FStartSize = NeighbourSize();
  FNewSize = FStartSize;
  // The room the neighbour may take: what the side-aligned controls leave, less MinSize for the
  // rest of the parent.
  TRect Client = P->GetClientRect();
  P->AdjustClientRect(Client);
  Integer Room = Vertical() ? Client.Height() : Client.Width();
  for (Integer I = 0; I < P->GetControlCount(); ++I) {
    TControl* C = P->GetControls(I);
    // The neighbour is left out because its size is what is being worked out; the splitter itself
    // is not skipped and takes its share. In a client width of 400 with a splitter of 3 and a
    // right panel of 97, Room is 300 and, with MinSize 30, the maximum is 270.
    if (C == FControl || !C->IsVisibleOrDesigned()) continue;
    TAlign A = C->GetAlign();
    if (Vertical() && (A == alTop || A == alBottom)) Room -= C->GetHeight();
    if (!Vertical() && (A == alLeft || A == alRight)) Room -= C->GetWidth();
  }
  // A neighbour that is already larger than the limit keeps its size as the maximum, so it does
  // not jump smaller at the first move.
  FMaxSize = std::max(FStartSize, Room - FMinSize);
  FSizing = true;
  GSizingSplitter = this;
  // The splitter has no window and cannot take the focus, so Escape would go to whichever window
  // has it. The hook covers this thread only and finds its splitter through GSizingSplitter, which
  // is therefore set first.
  FKeyHook =
      SetWindowsHookEx(WH_KEYBOARD, &TCustomSplitter::KeyHook, nullptr, GetCurrentThreadId());
  if ((FResizeStyle == rsLine || FResizeStyle == rsPattern) && P->HandleAllocated()) {
    // Over the parent and everything on it, so that the line crosses windowed neighbours too.
    FLineDC = GetDCEx(P->GetHandle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    // Without this brush DrawLine inverts the screen plainly, which is the rsLine look. For rsNone
    // and rsUpdate there is no line DC at all.
    if (FResizeStyle == rsPattern)
      FLineBrush = CreatePatternBrush(AllocPatternBitmap(clBlack, clWhite)->GetHandle());
    FLineRect = GetBoundsRect();
    DrawLine();
  }
}

void TCustomSplitter::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!FSizing) return;
  // Comes first, since everything below may use the neighbour.
  if (!NeighbourAlive()) {
    StopSizing(true);
    return;
  }
  if (!Shift.Contains(ssLeft)) {
    // The button was let go where the splitter did not see it: the drag ends as a normal release
    // with the last accepted size.
    StopSizing(false);
    return;
  }
  Integer Size = SizeAt(Point(X + FLeft, Y + FTop));
  // The handler is asked only when the size would change. A refusal leaves FNewSize at the last
  // accepted value, which StopSizing applies later.
  if (Size == FNewSize || !CanResize(Size)) return;
  if (FResizeStyle == rsUpdate) {
    ApplySize(Size);
    return;
  }
  FNewSize = Size;
  if (FLineDC) {
    // Removes the line while FLineRect still holds the old place; changing the rectangle first
    // would leave the old line on the screen.
    DrawLine();
    // Where the splitter will be once the neighbour has the new size.
    Integer Offset = FNewSize - FStartSize;
    TAlign A = GetAlign();
    if (A == alRight || A == alBottom) Offset = -Offset;
    if (Vertical())
      FLineRect = Bounds(FLeft, FTop + Offset, FWidth, FHeight);
    else
      FLineRect = Bounds(FLeft + Offset, FTop, FWidth, FHeight);
    DrawLine();
  }
}

void TCustomSplitter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (FSizing && Button == mbLeft) StopSizing(!NeighbourAlive());
}

// The inverted line: drawing it a second time takes it away.
void TCustomSplitter::DrawLine() {
  if (!FLineDC) return;
  FLineVisible = !FLineVisible;
  const TRect& R = FLineRect;
  if (FLineBrush) {
    // The old brush goes back after the fill, because a brush still selected into a DC cannot be
    // deleted, and StopSizing deletes this one.
    HGDIOBJ Old = SelectObject(FLineDC, FLineBrush);
    PatBlt(FLineDC, R.left, R.top, R.Width(), R.Height(), PATINVERT);
    SelectObject(FLineDC, Old);
  } else {
    PatBlt(FLineDC, R.left, R.top, R.Width(), R.Height(), DSTINVERT);
  }
}

void TCustomSplitter::ApplySize(Integer ASize) {
  FNewSize = ASize;
  // A size the neighbour already has ends here, so OnMoved does not fire for a drag that changed
  // nothing.
  if (!NeighbourAlive() || ASize == NeighbourSize()) return;
  TControl* C = FControl;
  switch (GetAlign()) {
    case alLeft:
      C->SetWidth(ASize);
      break;
    case alTop:
      C->SetHeight(ASize);
      break;
    case alRight:
      // The far edge stays where it is; the near one moves.
      C->SetBounds(C->GetLeft() + C->GetWidth() - ASize, C->GetTop(), ASize, C->GetHeight());
      break;
    default:
      C->SetBounds(C->GetLeft(), C->GetTop() + C->GetHeight() - ASize, C->GetWidth(), ASize);
      break;
  }
  // Paints at once, so that live sizing keeps up with the mouse instead of waiting for the queue
  // to empty.
  if (TWinControl* P = GetParent(); P && P->HandleAllocated()) P->Update();
  FOnMoved(this);
}

void TCustomSplitter::StopSizing(bool ACancel) {
  if (!FSizing) return;
  // Cleared first, so that a call coming back in, through a handler or the loss of the capture,
  // finds the drag already over.
  FSizing = false;
  // The line has to be taken off the screen while its DC and brush still exist; both go right
  // after.
  if (FLineVisible) DrawLine();
  if (FLineDC) {
    ReleaseDC(GetParent() ? GetParent()->GetHandle() : nullptr, FLineDC);
    FLineDC = nullptr;
  }
  if (FLineBrush) {
    DeleteObject(FLineBrush);
    FLineBrush = nullptr;
  }
  if (FKeyHook) {
    UnhookWindowsHookEx(FKeyHook);
    FKeyHook = nullptr;
  }
  if (GSizingSplitter == this) GSizingSplitter = nullptr;
  // A splitter that goes leaves its neighbour as it is.
  if (!IsDestroying() && NeighbourAlive()) ApplySize(ACancel ? FStartSize : FNewSize);
  // Forgotten only now, because ApplySize above works on it.
  FControl = nullptr;
  // After a cancel the button may still be held, so the capture is given up here instead of at the
  // release.
  if (ACancel && GetMouseCapture()) SetMouseCapture(false);
}

// Escape during a drag puts the neighbour back; the key goes no further.
LRESULT TCustomSplitter::KeyHook(int ACode, WPARAM AWParam, LPARAM ALParam) {
  TCustomSplitter* S = GSizingSplitter;
  HHOOK Hook = S ? S->FKeyHook : nullptr;
  // Returning 1 swallows the key. Other keys, other hook codes and calls that find no drag go on
  // to the next hook.
  if (ACode == HC_ACTION && S && AWParam == VK_ESCAPE) {
    // Bit 31 of the key data is set for a release.
    if (!(static_cast<DWORD>(ALParam) & 0x80000000u)) S->StopSizing(true);
    return 1;
  }
  return CallNextHookEx(Hook, ACode, AWParam, ALParam);
}

// [SECTION] Painting ------------------------------------------------------------------------------

void TCustomSplitter::Paint() {
  TCanvas* C = GetCanvas();
  TRect R = GetClientRect();
  C->GetBrush()->SetColor(GetColor());
  C->FillRect(R);
  if (FBeveled) {
    // A raised edge along both long sides.
    auto Line = [&](TRect L, TColor AColor) {
      C->GetBrush()->SetColor(AColor);
      C->FillRect(L);
    };
    if (Vertical()) {
      // One pixel along each long edge: on a splitter 3 wide, column 0 is light, column 2 is dark
      // and column 1 keeps the face colour.
      Line(Rect(0, 0, R.right, 1), clBtnHighlight);
      Line(Rect(0, R.bottom - 1, R.right, R.bottom), clBtnShadow);
    } else {
      Line(Rect(0, 0, 1, R.bottom), clBtnHighlight);
      Line(Rect(R.right - 1, 0, R.right, R.bottom), clBtnShadow);
    }
  }
  // Called last, so a handler draws on top of the face and the bevel.
  FOnPaint(this);
}

// [SECTION] Registration --------------------------------------------------------------------------

REGISTER_CLASS(TCustomSplitter, "ExtCtrls") {}

REGISTER_CLASS(TSplitter, "ExtCtrls") {
  // Cursor and Width are published again with the values the constructor sets as their defaults.
  B.Republish("Cursor").Default(crHSplit);
  B.Republish("Width").Default(3);
  // The setter is this class's own, so that a change of Align also turns the cursor.
  B.Property("Align", TypeInfo(TAlign), &TControl::GetAlign, &TCustomSplitter::SetAlign)
      .Default(alLeft);
  B.Property("AutoSnap", TypeInfo(Boolean), &TCustomSplitter::GetAutoSnap,
             &TCustomSplitter::SetAutoSnap)
      .Default(1);
  B.Property("Beveled", TypeInfo(Boolean), &TCustomSplitter::GetBeveled,
             &TCustomSplitter::SetBeveled)
      .Default(0);
  PublishControlProperties(B, {"Color", "Constraints"});
  B.Property("MinSize", TypeInfo(NaturalNumber), &TCustomSplitter::GetMinSize,
             &TCustomSplitter::SetMinSize)
      .Default(30);
  PublishControlProperties(B, {"ParentColor"});
  B.Property("ResizeStyle", TypeInfo(TResizeStyle), &TCustomSplitter::GetResizeStyle,
             &TCustomSplitter::SetResizeStyle)
      .Default(rsPattern);
  PublishControlProperties(B, {"Visible", "StyleElements"});
  B.Property("OnCanResize", TypeInfo(TSplitterCanResizeEvent), &TCustomSplitter::GetOnCanResize,
             &TCustomSplitter::SetOnCanResize);
  B.Property("OnMoved", TypeInfo(TNotifyEvent), &TCustomSplitter::GetOnMoved,
             &TCustomSplitter::SetOnMoved);
  B.Property("OnPaint", TypeInfo(TNotifyEvent), &TCustomSplitter::GetOnPaint,
             &TCustomSplitter::SetOnPaint);
}
