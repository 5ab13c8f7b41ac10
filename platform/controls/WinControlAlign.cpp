// Alignment and anchors of a windowed control's children, and of the parentless controls that
// live in its window ("foreign children"), and AutoSize of containers.
//
// The layout runs the kinds in the framework's order: alTop, alBottom, alLeft, alRight, alClient,
// alCustom, each against what the kinds before it left of the client area (AdjustClientRect),
// then the anchors of the alNone children against the whole client area. Within one kind the
// control that asked (AControl) comes first unless another lies before it; the others follow by
// position (top for alTop, bottom edge for alBottom, and so on), ties in Controls order.
//
// A control without parent control whose parent window belongs to another control is laid out by
// that control: its WM_SIZE (Realign) runs the same layout over those foreign children against
// its whole client area, in a pass of their own after its own children.
//
// [SECTION] Brackets and requests
// [SECTION] The layout
// [SECTION] AutoSize of containers
#include "controls/Controls.h"

#include <algorithm>

// [SECTION] Brackets and requests ----------------------------------------------------------------

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

// Requests while a layout runs (children moved by it) are folded into the running one.
void TWinControl::AlignControl(TControl* AControl) {
  if (IsDestroying()) return;
  if (FAlignLevel != 0) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  DisableAlign();
  try {
    TRect R = GetClientRect();
    AlignControls(AControl, R);
  } catch (...) {
    FControlState.Exclude(csAlignmentNeeded);
    EnableAlign();
    throw;
  }
  FControlState.Exclude(csAlignmentNeeded);
  EnableAlign();
  if (!AControl) AlignForeignChildren();
}

void TWinControl::AdjustClientRect(TRect&) {}

bool TWinControl::CustomAlignInsertBefore(TControl*, TControl*) { return false; }

void TWinControl::CustomAlignPosition(TControl*, Integer&, Integer&, Integer&, Integer&) {}

// [SECTION] The layout ---------------------------------------------------------------------------

void TWinControl::AlignControls(TControl* AControl, TRect& ARect) {
  TRect Whole = GetClientRect();
  AdjustClientRect(ARect);
  // Children that are neither aligned nor anchored stay where they are: a parent of thousands of
  // such children, asked again at each one read or placed, skips the layout's passes over them.
  if (FLaidOutChildren == 0) {
    if (FAutoSize && FShowing) AdjustSize();
    return;
  }
  std::vector<TControl*> List;
  List.reserve(static_cast<size_t>(GetControlCount()));
  for (Integer I = 0; I < GetControlCount(); ++I) List.push_back(GetControls(I));
  if (AControl && AControl->GetParent() != this) AControl = nullptr;
  DoAlignList(List, AControl, ARect, Point(Whole.right, Whole.bottom));
  if (FAutoSize && FShowing) AdjustSize();
}

void TWinControl::AlignForeignChildren() {
  if (!FHandle || IsDestroying()) return;
  std::vector<TControl*> List;
  // The window list runs front to back; the layout wants back to front.
  for (HWND H = GetWindow(FHandle, GW_CHILD); H; H = GetWindow(H, GW_HWNDNEXT)) {
    TWinControl* C = FindControl(H);
    if (C && !C->GetParent() && C->GetParentWindow() == FHandle &&
        (C->GetAlign() != alNone || !(C->GetAnchors() == TAnchors{akLeft, akTop})))
      List.insert(List.begin(), C);
  }
  if (List.empty()) return;
  RECT R;
  ::GetClientRect(FHandle, &R);
  DoAlignList(List, nullptr, R, Point(R.right, R.bottom));
}

namespace {

bool InsertBefore(TWinControl* AParent, TControl* C1, TControl* C2, TAlign AAlign) {
  switch (AAlign) {
    case alTop:
      return C1->GetTop() < C2->GetTop();
    case alBottom:
      return C1->GetTop() + C1->GetHeight() >= C2->GetTop() + C2->GetHeight();
    case alLeft:
      return C1->GetLeft() < C2->GetLeft();
    case alRight:
      return C1->GetLeft() + C1->GetWidth() >= C2->GetLeft() + C2->GetWidth();
    case alCustom:
      return AParent->CustomAlignInsertBefore(C1, C2);
    default:
      return false;
  }
}

}  // namespace

void TWinControl::DoAlignList(std::vector<TControl*>& AList, TControl* AControl, TRect& ARect,
                              TPoint AParentSize) {
  auto Counts = [](TControl* C) { return C->IsVisibleOrDesigned(); };

  // One kind: collect in order, then place each against what is left of ARect.
  auto DoAlign = [&](TAlign AAlign) {
    std::vector<TControl*> Order;
    if (AControl && AControl->GetAlign() == AAlign && Counts(AControl)) Order.push_back(AControl);
    for (TControl* C : AList) {
      if (C == AControl || C->GetAlign() != AAlign || !Counts(C)) continue;
      size_t J = 0;
      while (J < Order.size() && !InsertBefore(this, C, Order[J], AAlign)) ++J;
      Order.insert(Order.begin() + static_cast<std::ptrdiff_t>(J), C);
    }
    for (TControl* C : Order) {
      Integer L = C->FLeft, T = C->FTop, W = C->FWidth, H = C->FHeight;
      switch (AAlign) {
        case alTop:
          L = ARect.left;
          T = ARect.top;
          W = ARect.right - ARect.left;
          break;
        case alBottom:
          L = ARect.left;
          W = ARect.right - ARect.left;
          T = ARect.bottom - H;
          break;
        case alLeft:
          L = ARect.left;
          T = ARect.top;
          H = ARect.bottom - ARect.top;
          break;
        case alRight:
          L = ARect.right - W;
          T = ARect.top;
          H = ARect.bottom - ARect.top;
          break;
        case alClient:
          L = ARect.left;
          T = ARect.top;
          W = ARect.right - ARect.left;
          H = ARect.bottom - ARect.top;
          break;
        case alCustom:
          CustomAlignPosition(C, L, T, W, H);
          break;
        default:
          break;
      }
      W = std::max(W, 0);
      H = std::max(H, 0);
      C->FAnchorMove = true;
      try {
        C->SetBounds(L, T, W, H);
      } catch (...) {
        C->FAnchorMove = false;
        throw;
      }
      C->FAnchorMove = false;
      // The rest of the area follows the size the control took (its constraints may differ).
      switch (AAlign) {
        case alTop:
          ARect.top += C->FHeight;
          break;
        case alBottom:
          ARect.bottom -= C->FHeight;
          break;
        case alLeft:
          ARect.left += C->FWidth;
          break;
        case alRight:
          ARect.right -= C->FWidth;
          break;
        default:
          break;
      }
    }
  };

  DoAlign(alTop);
  DoAlign(alBottom);
  DoAlign(alLeft);
  DoAlign(alRight);
  DoAlign(alClient);
  DoAlign(alCustom);

  // The anchors: an anchored side keeps its distance to the parent's side; both sides anchored
  // stretch; neither keeps the control's centre at the same proportion of the parent.
  for (TControl* C : AList) {
    if (C->GetAlign() != alNone || !Counts(C) || !C->FExtra) continue;
    TPoint Orig = C->FExtra->OriginalParentSize;
    if (Orig.x == 0 || Orig.y == 0) continue;
    TPoint Rules = C->FExtra->AnchorRules;
    TAnchors A = C->GetAnchors();
    Integer L = C->FLeft, T = C->FTop, W = C->FWidth, H = C->FHeight;
    if (A.Contains(akRight)) {
      if (A.Contains(akLeft))
        W = AParentSize.x - (Orig.x - Rules.x);
      else
        L = AParentSize.x - (Orig.x - Rules.x);
    } else if (!A.Contains(akLeft)) {
      L = MulDiv(Rules.x, AParentSize.x, Orig.x) - W / 2;
    }
    if (A.Contains(akBottom)) {
      if (A.Contains(akTop))
        H = AParentSize.y - (Orig.y - Rules.y);
      else
        T = AParentSize.y - (Orig.y - Rules.y);
    } else if (!A.Contains(akTop)) {
      T = MulDiv(Rules.y, AParentSize.y, Orig.y) - H / 2;
    }
    C->FAnchorMove = true;
    try {
      C->SetBounds(L, T, std::max(W, 0), std::max(H, 0));
    } catch (...) {
      C->FAnchorMove = false;
      throw;
    }
    C->FAnchorMove = false;
  }
}

// [SECTION] AutoSize of containers ---------------------------------------------------------------

// A container that sizes itself reaches to the right and bottom edges of the children it shows,
// keeping its frame; the children stay where they are.
bool TWinControl::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  Integer Right = 0, Bottom = 0;
  bool Any = false;
  for (Integer I = 0; I < GetControlCount(); ++I) {
    TControl* C = GetControls(I);
    if (!C->IsVisibleOrDesigned()) continue;
    Any = true;
    Right = std::max(Right, C->GetLeft() + C->GetWidth());
    Bottom = std::max(Bottom, C->GetTop() + C->GetHeight());
  }
  if (!Any) return true;
  TRect Client = GetClientRect();
  NewWidth = Right + (FWidth - Client.Width());
  NewHeight = Bottom + (FHeight - Client.Height());
  return true;
}

void TWinControl::AdjustSize() { inherited::AdjustSize(); }
