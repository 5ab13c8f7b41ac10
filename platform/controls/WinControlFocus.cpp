// Focus, tab order and the key path of windowed controls.
//
// The key path, in the order a key travels:
//   1. IsKeyMsg (the message loop, before TranslateMessage) sends the key's CN_ form
//      (CN_KEYDOWN, CN_SYSKEYDOWN, CN_CHAR, CN_SYSCHAR, CN_KEYUP, CN_SYSKEYUP) to the control that
//      owns the focused window, or the nearest of its parent windows that is a control's. In
//      design state the designer sees it first, as every message.
//   2. CNKeyDown / CNSysKeyDown: the shortcut search (IsMenuKey: popup menus of the control and its
//      parents, then the parent form's IsShortCut), then the dialog keys: Tab, the arrows, Enter,
//      Escape and Cancel go to the form as CM_DIALOGKEY unless the control wants them
//      (CM_WANTSPECIALKEY or WM_GETDLGCODE). CNChar offers characters as CM_DIALOGCHAR unless
//      DLGC_WANTCHARS. A nonzero result means the key was used: the WM_ message is not dispatched.
//      Not in design state.
//   3. CM_DIALOGKEY at the top of the navigation scope (a control without parent control, the
//      form) moves the focus for Tab (SelectNext over TabStop controls, Shift backwards) and the
//      arrows (within the focused control's parent, any control that can take the focus); other
//      keys are broadcast to every child until one answers (default and cancel buttons).
//   4. WM_KEYDOWN / WM_CHAR / WM_KEYUP: the parent form's KeyPreview first, then KeyDown /
//      KeyPress / KeyUp and their events; a key set to 0 is used up.
//
// [SECTION] Tab order
// [SECTION] Focus
// [SECTION] Key notifications (CN_)
// [SECTION] Dialog keys
// [SECTION] Key messages (WM_)
// [SECTION] IsKeyMsg
#include "controls/Controls.h"
#include "controls/Forms.h"

#include <algorithm>

// [SECTION] Tab order ----------------------------------------------------------------------------

void TWinControl::SetTabStop(bool AValue) {
  if (FTabStop == AValue) return;
  FTabStop = AValue;
  if (FHandle) {
    LONG S = GetWindowLong(FHandle, GWL_STYLE);
    SetWindowLong(FHandle, GWL_STYLE,
                  AValue ? (S | WS_TABSTOP) : (S & ~static_cast<LONG>(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED);
}

void TWinControl::CMTabStopChanged(TMessage&) {}

void TWinControl::CMFocusChanged(TCMFocusChanged& Message) { Broadcast(Message.Message); }

TTabOrder TWinControl::GetTabOrder() const {
  if (!FParent) return -1;
  auto& L = FParent->FTabList;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<TTabOrder>(It - L.begin());
}

// While the control is read the stored value waits for FixupTabList.
void TWinControl::SetTabOrder(TTabOrder AValue) {
  if (FControlState.Contains(csReadingState))
    FTabOrder = AValue;
  else
    UpdateTabOrder(AValue);
}

void TWinControl::UpdateTabOrder(TTabOrder AValue) {
  Integer Current = GetTabOrder();
  if (Current < 0) return;
  auto& L = FParent->FTabList;
  Integer Count = static_cast<Integer>(L.size());
  // -1 and positions past the end mean the end; the siblings move up to make room.
  if (AValue < 0 || AValue >= Count) AValue = static_cast<TTabOrder>(Count - 1);
  if (AValue == Current) return;
  L.erase(L.begin() + Current);
  L.insert(L.begin() + AValue, this);
}

void TWinControl::FixupTabList() {
  size_t N = FWinControls.size();
  std::vector<TWinControl*> List(N, nullptr);
  std::vector<TWinControl*> Rest;
  for (TWinControl* C : FWinControls) {
    Integer J = C->FTabOrder;
    if (J >= 0 && static_cast<size_t>(J) < N && !List[static_cast<size_t>(J)])
      List[static_cast<size_t>(J)] = C;
    else
      Rest.push_back(C);
    C->FTabOrder = -1;
  }
  size_t R = 0;
  for (auto& Slot : List)
    if (!Slot) Slot = Rest[R++];
  FTabList = List;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& AList) {
  for (TWinControl* C : FTabList) {
    AList.push_back(C);
    C->GetTabOrderList(AList);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) {
  std::vector<TWinControl*> List;
  GetTabOrderList(List);
  if (List.empty()) return nullptr;
  Integer Count = static_cast<Integer>(List.size());
  auto It = std::find(List.begin(), List.end(), CurControl);
  Integer Start =
      It == List.end() ? (GoForward ? Count - 1 : 0) : static_cast<Integer>(It - List.begin());
  Integer I = Start;
  do {
    if (GoForward) {
      if (++I == Count) I = 0;
    } else {
      if (I == 0) I = Count;
      --I;
    }
    TWinControl* C = List[static_cast<size_t>(I)];
    if (C->CanFocus() && (!CheckTabStop || C->GetTabStop()) && (!CheckParent || C->FParent == this))
      return C;
  } while (I != Start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  TWinControl* Next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
  if (Next) Next->SetFocus();
}

// [SECTION] Focus --------------------------------------------------------------------------------

bool TWinControl::CanFocus() {
  for (TWinControl* C = this; C; C = C->FParent)
    if (!C->FVisible || !C->GetEnabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  TCustomForm* Form = GetParentForm(this);
  if (Form && static_cast<TWinControl*>(Form) != this)
    Form->FocusControl(this);
  else
    ::SetFocus(GetHandle());
}

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

void TWinControl::RemoveFocus(bool Removing) {
  if (TCustomForm* Form = GetParentForm(this)) Form->DefocusControl(this, Removing);
}

// The form keeps the record of its focused control (ActiveControl) and sends CM_EXIT and
// CM_ENTER; a handler that moved the focus on makes it answer false, and this window's
// WM_SETFOCUS then stops.
void TWinControl::WMSetFocus(TWMSetFocus& Message) {
  if (TCustomForm* Form = GetParentForm(this))
    if (!Form->SetFocusedControl(this)) return;
  DefaultHandler(Message.Message);
}

void TWinControl::WMKillFocus(TWMKillFocus& Message) { DefaultHandler(Message.Message); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::DoEnter() {
  if (FWinExtra) FWinExtra->OnEnter(this);
}

void TWinControl::DoExit() {
  if (FWinExtra) FWinExtra->OnExit(this);
}

// [SECTION] Key notifications (CN_) --------------------------------------------------------------

namespace {

// The control that gets CM_DIALOGKEY and CM_DIALOGCHAR: the parent form, else the top of the
// parent chain.
TWinControl* DialogScope(TWinControl* AControl) {
  if (TCustomForm* Form = GetParentForm(AControl)) return Form;
  TWinControl* Top = AControl;
  while (Top->GetParent()) Top = Top->GetParent();
  return Top;
}

}  // namespace

bool TWinControl::IsMenuKey(TWMKey& Message) {
  if (IsDesigning()) return false;
  // The popup menus along the parent chain (answered by the menus unit), then the form.
  if (PopupMenuHooks.IsShortCut)
    for (TWinControl* C = this; C; C = C->FParent)
      if (TPopupMenu* Menu = C->GetPopupMenu())
        if (PopupMenuHooks.IsShortCut(Menu, Message)) return true;
  if (TCustomForm* Form = GetParentForm(this))
    if (Form->IsShortCut(Message)) return true;
  return false;
}

void TWinControl::CNKeyDown(TWMKey& Message) {
  Message.SetResult(1);
  if (IsMenuKey(Message)) return;
  if (!IsDesigning()) {
    if (Perform(CM_CHILDKEY, Message.CharCode(), reinterpret_cast<LPARAM>(this)) != 0) return;
    LRESULT Mask = 0;
    switch (Message.CharCode()) {
      case VK_TAB:
        Mask = DLGC_WANTTAB;
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        Mask = DLGC_WANTARROWS;
        break;
      case VK_RETURN:
      case VK_EXECUTE:
      case VK_ESCAPE:
      case VK_CANCEL:
        Mask = DLGC_WANTALLKEYS;
        break;
      default:
        break;
    }
    if (Mask != 0 && Perform(CM_WANTSPECIALKEY, Message.CharCode(), Message.KeyData()) == 0 &&
        (Perform(WM_GETDLGCODE) & Mask) == 0 &&
        DialogScope(this)->Perform(CM_DIALOGKEY, Message.CharCode(), Message.KeyData()) != 0)
      return;
  }
  Message.SetResult(0);
}

void TWinControl::CNSysKeyDown(TWMKey& Message) {
  Message.SetResult(1);
  if (IsMenuKey(Message)) return;
  if (!IsDesigning()) {
    if (Perform(CM_CHILDKEY, Message.CharCode(), reinterpret_cast<LPARAM>(this)) != 0) return;
    if (DialogScope(this)->Perform(CM_DIALOGKEY, Message.CharCode(), Message.KeyData()) != 0)
      return;
  }
  Message.SetResult(0);
}

// A release of a special key is used up when the control wanted the press.
void TWinControl::CNKeyUp(TWMKey& Message) {
  if (IsDesigning()) return;
  switch (Message.CharCode()) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
      Message.SetResult(Perform(CM_WANTSPECIALKEY, Message.CharCode(), Message.KeyData()));
      break;
    default:
      break;
  }
}

void TWinControl::CNChar(TWMKey& Message) {
  if (IsDesigning()) return;
  Message.SetResult(1);
  if ((Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0 &&
      DialogScope(this)->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.KeyData()) != 0)
    return;
  Message.SetResult(0);
}

void TWinControl::CNSysChar(TWMKey& Message) {
  if (IsDesigning() || Message.CharCode() == VK_SPACE) return;
  Message.SetResult(
      DialogScope(this)->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.KeyData()));
}

// [SECTION] Dialog keys --------------------------------------------------------------------------

namespace {

// The control in AScope that has the focus now: the form's active control, else the owner of the
// focused window (or of its nearest parent window that is a control's).
TWinControl* FocusedIn(TWinControl* AScope) {
  if (auto* Form = dynamic_cast<TCustomForm*>(AScope))
    if (TWinControl* A = Form->GetActiveControl()) return A;
  for (HWND H = GetFocus(); H; H = ::GetParent(H))
    if (TWinControl* C = FindControl(H)) {
      if (C == AScope || !AScope->ContainsControl(C)) return nullptr;
      return C;
    }
  return nullptr;
}

}  // namespace

void TWinControl::CMDialogKey(TCMDialogKey& Message) {
  if (!FParent) {
    TShiftState Shift = KeyDataToShiftState(Message.KeyData());
    switch (Message.CharCode()) {
      case VK_TAB:
        if (!Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl)) {
          SelectNext(FocusedIn(this), !Shift.Contains(ssShift), true);
          Message.SetResult(1);
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        if (TWinControl* Current = FocusedIn(this)) {
          if (Current->FParent)
            Current->FParent->SelectNext(
                Current, Message.CharCode() == VK_RIGHT || Message.CharCode() == VK_DOWN, false);
          Message.SetResult(1);
        }
        return;
      default:
        break;
    }
  }
  Broadcast(Message.Message);
}

void TWinControl::CMDialogChar(TCMDialogChar& Message) { Broadcast(Message.Message); }

// [SECTION] Key messages (WM_) -------------------------------------------------------------------

bool TWinControl::DoKeyDown(TWMKey& Message) {
  TCustomForm* Form = GetParentForm(this);
  if (Form && static_cast<TWinControl*>(Form) != this && Form->GetKeyPreview() &&
      static_cast<TWinControl*>(Form)->DoKeyDown(Message))
    return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    Word Key = Message.CharCode();
    KeyDown(Key, KeyDataToShiftState(Message.KeyData()));
    Message.SetCharCode(Key);
    if (Key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(TWMKey& Message) {
  TCustomForm* Form = GetParentForm(this);
  if (Form && static_cast<TWinControl*>(Form) != this && Form->GetKeyPreview() &&
      static_cast<TWinControl*>(Form)->DoKeyPress(Message))
    return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    Char Key = static_cast<Char>(Message.CharCode());
    KeyPress(Key);
    Message.SetCharCode(Key);
    if (Key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
  TCustomForm* Form = GetParentForm(this);
  if (Form && static_cast<TWinControl*>(Form) != this && Form->GetKeyPreview() &&
      static_cast<TWinControl*>(Form)->DoKeyUp(Message))
    return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    Word Key = Message.CharCode();
    KeyUp(Key, KeyDataToShiftState(Message.KeyData()));
    Message.SetCharCode(Key);
    if (Key == 0) return true;
  }
  return false;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (FWinExtra) FWinExtra->OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(Char& Key) {
  if (FWinExtra) FWinExtra->OnKeyPress(this, Key);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (FWinExtra) FWinExtra->OnKeyUp(this, Key, Shift);
}

void TWinControl::WMKeyDown(TWMKey& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(Message.Message);
}

void TWinControl::WMSysKeyDown(TWMKey& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(Message.Message);
}

void TWinControl::WMKeyUp(TWMKey& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message.Message);
}

void TWinControl::WMSysKeyUp(TWMKey& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message.Message);
}

void TWinControl::WMChar(TWMKey& Message) {
  if (!DoKeyPress(Message)) DefaultHandler(Message.Message);
}

// [SECTION] IsKeyMsg -----------------------------------------------------------------------------

bool IsKeyMsg(MSG& AMsg) {
  if (AMsg.message < WM_KEYFIRST || AMsg.message > WM_KEYLAST) return false;
  // A drag takes every key; Escape cancels it.
  if (fw_detail::DragKeyMessage(AMsg)) return true;
  UINT Notify;
  switch (AMsg.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      Notify = CN_BASE + AMsg.message;
      break;
    default:
      return false;
  }
  // The window that has the key, or the nearest parent window that is a control's.
  HWND H = AMsg.hwnd;
  while (H && !FindControl(H)) {
    if (!(GetWindowLong(H, GWL_STYLE) & WS_CHILD)) return false;
    H = ::GetParent(H);
  }
  if (!H) return false;
  return SendMessage(H, Notify, AMsg.wParam, AMsg.lParam) != 0;
}
