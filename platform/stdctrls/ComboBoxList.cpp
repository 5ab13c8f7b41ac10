// The combo box's keyboard and mouse: the keys that open, close and move through the list, typing
// to select in a selection field, the wheel, presses on the field and its button, and the mouse
// over the dropped-down list, which holds the capture while it shows.
//
// [SECTION] Choosing items
// [SECTION] Keys
// [SECTION] The mouse on the control
// [SECTION] The mouse on the list
#include "stdctrls/ComboBox_p.h"

#include <algorithm>

// [SECTION] Choosing items ------------------------------------------------------------------------

Integer TCustomCombo::FindPrefix(const String& APrefix, Integer AStart) const {
  Integer Count = GetCount();
  for (Integer N = 0; N < Count; ++N) {
    Integer I = (std::max<Integer>(AStart, 0) + N) % Count;
    if (ItemStartsWith(FItems->Get(I), APrefix)) return I;
  }
  return -1;
}

// A click in the csSimple list.
void TCustomCombo::ListChose(Integer AIndex) {
  if (AIndex >= 0 && AIndex != FItemIndex) ChooseItem(AIndex);
}

// The arrows and the page keys: with the list shown its highlight moves, otherwise the next item
// is chosen at once.
void TCustomCombo::MoveChoice(Word AKey) {
  if (FDroppedDown) {
    FList->NavigateKey(AKey);
    return;
  }
  Integer Count = GetCount();
  if (Count == 0) return;
  Integer Page = std::max<Integer>(1, FDropDownCount - 1);
  Integer Cur = FItemIndex, New = Cur;
  switch (AKey) {
    case VK_UP:
    case VK_LEFT:
      New = Cur - 1;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      New = Cur + 1;
      break;
    case VK_PRIOR:
      New = Cur - Page;
      break;
    case VK_NEXT:
      New = Cur + Page;
      break;
    case VK_HOME:
      New = 0;
      break;
    case VK_END:
      New = Count - 1;
      break;
    default:
      return;
  }
  if (Cur < 0 && AKey != VK_END) New = 0;
  New = std::clamp(New, 0, Count - 1);
  if (New != Cur || GetText() != FItems->Get(New)) ChooseItem(New);
}

// A selection field selects by the letters typed within the delay (each letter alone moves on to
// the next item with it).
void TCustomCombo::TypeToSelect(Char AKey) {
  if (AKey < u' ' || GetCount() == 0) return;
  String Typed = WideToUTF8(WideString(1, AKey));
  DWORD Now = GetTickCount();
  if (AutoCompletes() && Now - FLastKeyTime <= AutoCompleteDelayMs())
    FFilter += Typed;
  else
    FFilter = Typed;
  FLastKeyTime = Now;
  Integer Cur = FDroppedDown ? FList->GetItemIndex() : FItemIndex;
  WideString W = UTF8ToWide(FFilter);
  Integer Found = FindPrefix(FFilter, W.size() == 1 ? Cur + 1 : Cur);
  if (Found < 0 && W.size() > 1 &&
      std::all_of(W.begin(), W.end(), [&](Char C) { return C == W[0]; }))
    Found = FindPrefix(Typed, Cur + 1);
  if (Found < 0) return;
  if (FDroppedDown) {
    FList->SetItemIndex(Found);
    FList->ScrollIntoView(Found);
    if (AutoClosesUp()) CloseList(true);
  } else if (Found != FItemIndex) {
    ChooseItem(Found);
  }
}

// [SECTION] Keys ----------------------------------------------------------------------------------

// Alt+Down and Alt+Up are the combo box's, not the dialog's arrows (which would move the focus).
void TCustomCombo::CNSysKeyDown(TWMKey& Message) {
  Word Key = Message.CharCode();
  if (Key == VK_DOWN || Key == VK_UP) {
    Message.SetResult(1);
    if (IsMenuKey(Message)) return;
    Message.SetResult(0);
    return;
  }
  inherited::CNSysKeyDown(Message);
}

void TCustomCombo::WMSysKeyDown(TWMKey& Message) {
  Word Key = Message.CharCode();
  if ((Key == VK_DOWN || Key == VK_UP) && !IsDesigning()) {
    if (DoKeyDown(Message)) return;
    if (FDroppedDown)
      CloseList(true);
    else
      OpenList();
    return;
  }
  inherited::WMSysKeyDown(Message);
}

void TCustomCombo::WMKeyDown(TWMKey& Message) {
  if (DoKeyDown(Message)) return;
  Word Key = Message.CharCode();
  TShiftState Shift = KeyDataToShiftState(Message.KeyData());
  if (Key == VK_F4) {
    if (FDroppedDown)
      CloseList(true);
    else
      OpenList();
    return;
  }
  if (FDroppedDown) {
    if (Key == VK_ESCAPE) {
      CloseList(false);
      return;
    }
    if (Key == VK_RETURN) {
      CloseList(true);
      return;
    }
  }
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      MoveChoice(Key);
      return;
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
      if (!HasEdit()) {
        MoveChoice(Key);
        return;
      }
      break;
    default:
      break;
  }
  if (HasEdit() && EditKeyDown(Key, Shift)) return;
  DefaultHandler(Message.Message);
}

void TCustomCombo::WMChar(TWMKey& Message) {
  if (DoKeyPress(Message)) return;
  Char Key = static_cast<Char>(Message.CharCode());
  if (Key == u'\r' || Key == 0x1B || Key == u'\t') return;
  if (HasEdit())
    EditChar(Key);
  else
    TypeToSelect(Key);
}

// The wheel: the shown list scrolls, a closed one chooses the next or the previous item.
bool TCustomCombo::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (inherited::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  Integer Notches = WheelDelta / WHEEL_DELTA;
  if (Notches == 0) return true;
  if (FDroppedDown) {
    FList->SetTopIndex(FList->GetTopIndex() - 3 * Notches);
    return true;
  }
  if (IsSimple()) return false;
  for (Integer I = 0; I < std::abs(Notches); ++I) MoveChoice(Notches > 0 ? VK_UP : VK_DOWN);
  return true;
}

// [SECTION] The mouse on the control --------------------------------------------------------------

// A press on a selection field or on the button opens the list and keeps the mouse for it; a
// press in a text field places the caret (Shift extends) and a drag selects.
void TCustomCombo::WMLButtonDown(TWMMouse& Message) {
  if (!Focused() && CanFocus()) SetFocus();
  TPoint P = Message.Point();
  TRect B = ButtonRect();
  if (!IsSimple() && (!HasEdit() || PtInRect(&B, P))) {
    if (FDroppedDown) {
      CloseList(false);
    } else {
      OpenList();
      FTracking = FDroppedDown;
    }
  } else if (HasEdit()) {
    TRect T = TextRect();
    Integer Pos = CharFromX(P.x - T.left - 2 + FScroll);
    bool Shift = (Message.Keys() & MK_SHIFT) != 0;
    MoveCaret(Pos, Shift);
    FEditSelecting = true;
    SetCapture(FHandle);
  }
  DoMouseDown(Message, mbLeft, {});
}

void TCustomCombo::WMLButtonDblClk(TWMMouse& Message) {
  TRect B = ButtonRect();
  TPoint At = Message.Point();
  if (HasEdit() && !PtInRect(&B, At)) {
    // A double click selects the word under the mouse.
    TRect T = TextRect();
    Integer Pos = CharFromX(Message.XPos() - T.left - 2 + FScroll);
    Integer N = static_cast<Integer>(FEditText.size());
    auto Word = [&](Integer I) {
      Char C = FEditText[static_cast<size_t>(I)];
      return C != u' ' && C != u'\t';
    };
    Integer A = Pos, E = Pos;
    while (A > 0 && Word(A - 1)) --A;
    while (E < N && Word(E)) ++E;
    FAnchor = A;
    FCaret = E;
    UpdateCaret();
    Invalidate();
    DblClick();
    DoMouseDown(Message, mbLeft, {ssDouble});
    return;
  }
  // Elsewhere the second press acts as a press.
  WMLButtonDown(Message);
  DblClick();
}

void TCustomCombo::WMMouseMove(TWMMouse& Message) {
  if (FEditSelecting && (Message.Keys() & MK_LBUTTON)) {
    TRect T = TextRect();
    MoveCaret(CharFromX(Message.XPos() - T.left - 2 + FScroll), true);
  }
  inherited::WMMouseMove(Message);
}

void TCustomCombo::WMLButtonUp(TWMMouse& Message) {
  if (FEditSelecting) {
    FEditSelecting = false;
    if (GetCapture() == FHandle) ReleaseCapture();
  }
  DoMouseUp(Message, mbLeft);
}

// [SECTION] The mouse on the list -----------------------------------------------------------------

// The list holds the mouse while it shows; points come in its client coordinates. True: the
// message is used up.
bool TCustomCombo::ListMouse(TMessage& Message) {
  if (!FDroppedDown) return false;
  TWMMouse M(Message);
  TPoint P = M.Point();
  TRect Client = FList->GetClientRect();
  const bool Inside = PtInRect(&Client, P) != FALSE;
  switch (Message.Msg) {
    case WM_MOUSEMOVE: {
      if (Inside) {
        Integer I = FList->ItemAtPos(P, true);
        if (I >= 0 && I != FList->GetItemIndex()) FList->SetItemIndex(I);
      } else if ((M.Keys() & MK_LBUTTON) && (FTracking || FListPressed) && GetCount() > 0) {
        // Dragged past the top or the bottom: the list scrolls on.
        if (P.y < 0 && P.x >= 0 && P.x < Client.right) {
          FList->NavigateKey(VK_UP);
        } else if (P.y >= Client.bottom && P.x >= 0 && P.x < Client.right) {
          FList->NavigateKey(VK_DOWN);
        }
      }
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (Inside) {
        FListPressed = true;
        Integer I = FList->ItemAtPos(P, true);
        if (I >= 0) FList->SetItemIndex(I);
        return true;
      }
      // The list's own frame (its scroll bar) tracks as the window system does it.
      POINT S = P;
      ::ClientToScreen(FList->GetHandle(), &S);
      RECT W;
      GetWindowRect(FList->GetHandle(), &W);
      if (PtInRect(&W, S)) {
        HWND L = FList->GetHandle();
        LRESULT Hit = SendMessage(L, WM_NCHITTEST, 0, PointToLParam(S));
        FScrollTracking = true;
        ReleaseCapture();
        try {
          SendMessage(L, WM_NCLBUTTONDOWN, static_cast<WPARAM>(Hit), PointToLParam(S));
        } catch (...) {
          FScrollTracking = false;
          throw;
        }
        FScrollTracking = false;
        if (FDroppedDown && FList->HandleAllocated()) SetCapture(L);
        return true;
      }
      // A press anywhere else closes without a change (and is used up).
      CloseList(false);
      return true;
    }
    case WM_LBUTTONUP: {
      bool Pressed = FListPressed || FTracking;
      FTracking = false;
      FListPressed = false;
      if (Inside && Pressed) {
        Integer I = FList->ItemAtPos(P, true);
        if (I >= 0) {
          FList->SetItemIndex(I);
          CloseList(true);
        }
      }
      // Released elsewhere: the press that opened the list leaves it open.
      return true;
    }
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (!Inside) CloseList(false);
      return true;
    default:
      return true;
  }
}
