// The engine's key commands: Tab walks the root's components in creation order, Esc selects the
// parent, the arrows move the selection to the nearest control in their direction, with Ctrl they
// move and with Shift they resize the selection by one pixel; Delete and Ctrl+A, C, V, X run the
// designer's edit commands.
//
// [SECTION] Navigation distance
// [SECTION] The key commands
// [SECTION] Tab, arrows and one-pixel steps

#include "designer/KVXDsgDesigner.h"

#include "designer/KVXDsgDesigner_p.h"

#include <cmath>

namespace {

// A quarter turn of the plane, (x, y) to (-y, x), applied to a rectangle.
TRect QuarterTurn(const TRect& R) { return TRect{-R.bottom, R.left, -R.top, R.right}; }

// How many quarter turns make an arrow's direction point toward smaller X.
int TurnsFor(Word AKey) {
  switch (AKey) {
    case VK_UP:
      return 3;
    case VK_RIGHT:
      return 2;
    case VK_DOWN:
      return 1;
    default:
      return 0;
  }
}

// [SECTION] Navigation distance -------------------------------------------------------------------

// How far the candidate C lies from the current rectangle A in an arrow's direction, in pixels;
// -1 when it does not lie that way. A candidate wholly ahead must sit inside the 45-degree wedge
// that opens from A (its edge included) and is measured from the middle of A's leading edge to
// its nearest point; one that overlaps A must have its centre ahead of A's and is measured by how
// far it lies to the side of that middle point.
double NavigationDistance(TRect A, TRect C, Word AKey) {
  for (int I = TurnsFor(AKey); I > 0; --I) {
    A = QuarterTurn(A);
    C = QuarterTurn(C);
  }
  const TPoint P{A.left, (A.top + A.bottom) / 2};
  if (C.right < A.left) {
    const Integer Ahead = A.left - C.right;
    if (C.bottom < A.top && A.top - C.bottom > Ahead) return -1;
    if (C.top > A.bottom && C.top - A.bottom > Ahead) return -1;
    const Integer Y = C.bottom < P.y ? C.bottom : C.top > P.y ? C.top : P.y;
    return std::hypot(static_cast<double>(P.x - C.right), static_cast<double>(P.y - Y));
  }
  const bool Meets =
      C.left <= A.right && C.right >= A.left && C.top <= A.bottom && C.bottom >= A.top;
  if (!Meets || (C.left + C.right) / 2 >= (A.left + A.right) / 2) return -1;
  if (C.bottom < P.y) return P.y - C.bottom;
  if (C.top > P.y) return C.top - P.y;
  return 0;
}

}  // namespace

// [SECTION] The key commands ----------------------------------------------------------------------

void TEngine::KeyCommand(TMessage& AMessage) {
  if (AMessage.Msg != WM_KEYDOWN && AMessage.Msg != WM_SYSKEYDOWN) return;
  const Word Key = static_cast<Word>(AMessage.WParam);
  const bool Shift = GetKeyState(VK_SHIFT) < 0;
  const bool Ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool Alt = (static_cast<uintptr_t>(AMessage.LParam) & (1u << 29)) != 0;

  switch (Key) {
    case VK_TAB: {
      CancelDrag();
      if (TControl* T = TabTarget(!Shift)) FSelCtrls->ClearExcept(T);
      return;
    }
    case VK_ESCAPE: {
      if (FState.Contains(desDrawMode)) {
        CancelDrag();
        return;
      }
      TControl* T = nullptr;
      if (TControl* Current = FSelCtrls->DefControl())
        if (TWinControl* Parent = DesignParent(Current)) T = FindDesignControl(Parent);
      // The root has no design parent; neither has a control whose parents are not designed.
      FSelCtrls->ClearExcept(T ? T : FRoot);
      return;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (FSelCtrls->Count() == 0) return;
      CancelDrag();
      if (Shift || Ctrl)
        MoveOrResizeByKey(Key, Shift);
      else if (!Alt)
        NavigateByKey(Key);
      return;
    case VK_DELETE:
      FDesigner->DeleteSelectedComponents();
      return;
    case 'A':
    case 'C':
    case 'V':
    case 'X':
      if (!Ctrl || Shift) return;
      if (Key == 'A')
        FDesigner->SelectAll();
      else if (Key == 'C')
        FDesigner->CopyToClipboard();
      else if (Key == 'V')
        FDesigner->PasteFromClipboard();
      else
        FDesigner->CutToClipboard();
      return;
    default:
      return;
  }
}

// [SECTION] Tab, arrows and one-pixel steps -------------------------------------------------------

TControl* TEngine::TabTarget(bool AForward) {
  if (FSelCtrls->Count() == 0) return nullptr;
  TComponent* Current = ComponentOf(FSelCtrls->DefControl());
  if (!Current || Current == FRoot) return nullptr;
  const Integer N = FRoot->GetComponentCount();
  const Integer I = Current->GetComponentIndex();
  const auto Target = [this](Integer AIndex) -> TControl* {
    TControl* C = ControlOf(FRoot->GetComponents(AIndex));
    return C && IsSelectable(C) && DesignParent(C) ? C : nullptr;
  };
  // Creation order, wrapping round, the current component last.
  for (Integer K = 1; K < N; ++K) {
    const Integer J = AForward ? (I + K) % N : (I - K + N) % N;
    if (TControl* C = Target(J)) return C;
  }
  return nullptr;
}

void TEngine::MoveOrResizeByKey(Word AKey, bool AResize) {
  TControl* Current = FSelCtrls->DefControl();
  if (!Current || Current == FRoot) return;
  const TKVXDesignerLockModeItem Lock = AResize ? lmNoResize : lmNoMove;
  FSelCtrls->BeginUpdate();
  try {
    FSelCtrls->ClearNotChildrensOf(DesignParent(Current));
    for (Integer I = FSelCtrls->Count() - 1; I >= 0; --I)
      if (LockOf(FSelCtrls->Items(I)).Contains(Lock)) FSelCtrls->Delete(I);
  } catch (...) {
    FSelCtrls->EndUpdate();
    throw;
  }
  FSelCtrls->EndUpdate();
  if (FSelCtrls->Count() == 0) return;

  const Integer Dx = AKey == VK_LEFT ? -1 : AKey == VK_RIGHT ? 1 : 0;
  const Integer Dy = AKey == VK_UP ? -1 : AKey == VK_DOWN ? 1 : 0;
  std::vector<TControl*> Controls;
  FSelCtrls->GetControls(Controls);
  for (TControl* C : Controls) {
    if (AResize)
      C->SetBounds(C->GetLeft(), C->GetTop(), std::max(C->GetWidth() + Dx, 0),
                   std::max(C->GetHeight() + Dy, 0));
    else
      C->SetBounds(C->GetLeft() + Dx, C->GetTop() + Dy, C->GetWidth(), C->GetHeight());
  }
  Modified();
}

void TEngine::NavigateByKey(Word AKey) {
  TControl* Current = FSelCtrls->DefControl();
  if (!Current || Current == FRoot) return;
  TWinControl* Parent = DesignParent(Current);
  if (!Parent) return;
  const TRect A = Current->GetBoundsRect();
  TControl* Best = nullptr;
  double BestDistance = 1.7E+308;
  const auto Consider = [&](TControl* C) {
    if (C == Current || !IsSelectable(C)) return;
    const double D = NavigationDistance(A, C->GetBoundsRect(), AKey);
    // Ties keep the first candidate.
    if (D >= 0 && D < BestDistance) {
      Best = C;
      BestDistance = D;
    }
  };
  for (Integer I = 0; I < Parent->GetControlCount(); ++I) Consider(Parent->GetControls(I));
  if (Parent == FRoot)
    for (TNonvisualControl* M : std::vector<TNonvisualControl*>(FNonvisualControls))
      if (DesignParent(M) == Parent) Consider(M);
  if (Best) FSelCtrls->ClearExcept(Best);
}
