// Input: what the back end reports, the mouse and keyboard messages made from it, capture,
// cursor confinement, key states, double clicks, mouse tracking and the US keyboard layout.
//
// [SECTION] State ---------------------------------------------------------------------------------
// [SECTION] Reports from the back end -------------------------------------------------------------
// [SECTION] Hit testing ---------------------------------------------------------------------------
// [SECTION] Mouse messages ------------------------------------------------------------------------
// [SECTION] Keyboard messages ---------------------------------------------------------------------
// [SECTION] Capture, cursor position and confinement ----------------------------------------------
// [SECTION] Key state and the keyboard layout -----------------------------------------------------
// [SECTION] Mouse tracking ------------------------------------------------------------------------

#include "win/Win_p.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Turns raw device reports into Win32 input messages in two stages. The WinEvent functions for
// mouse and keys update the live cursor and key table at once and queue a TInputEvent.
// InputTakeMessage later picks the target window from the capture, focus or hit test of that
// moment, applies filters and hooks, and fills the MSG. Taking a message, as opposed to peeking at
// it, also runs its side effects (activation, cursor, mouse tracking) and brings the second key
// table up to date. The capture, the confinement rectangle, the last click and one tracking
// request are shared globals, so InputWindowGone has to run for a dying window before its pointer
// goes stale.
TWnd* GWinCapture = nullptr;

// [SECTION] State ---------------------------------------------------------------------------------

namespace {

// Screen coordinates; the reporting functions store it only after ClampToClip, so it stays within
// the screen or the confinement rectangle.
POINT GCursor{0, 0};
bool GClipped = false;
// Read only while GClipped is true. ClipCursor keeps it at least one pixel wide and high.
RECT GClip;
BYTE GAsyncKeys[256] = {};  // the keys as the back end reports them now
BYTE GSyncKeys[256] = {};   // the keys as of the last message taken
UINT GDoubleClickTime = 500;
// Alt or F10 while it is the only key pressed since it went down: its release enters the menu
// bar (0 when another key or a button came between).
int GLoneKey = 0;

// The last button press, for double clicks.
struct TLastClick {
  // Stays the plain press message even when the press was in a non-client area, so the two areas
  // share one record.
  UINT Msg = 0;  // the client message of the press, 0 after a double click
  // A handle, not a pointer: it is only compared, never followed.
  HWND Wnd = nullptr;
  DWORD Time = 0;
  POINT Pt;
} GLastClick;

// The single tracking request. Wnd null means nothing is tracked, and HoverTimer 0 means no timer
// is running. Any code that overwrites the struct must kill the timer first, because its id is
// kept nowhere else.
struct TTrack {
  TWnd* Wnd = nullptr;
  DWORD Flags = 0;  // TME_LEAVE, TME_HOVER, TME_NONCLIENT
  DWORD HoverTime = 400;
  UINT_PTR HoverTimer = 0;
  POINT HoverPos;
} GTrack;

// The two bits of each entry in the key tables: held down, and toggled by an odd number of
// presses.
constexpr BYTE KeyDown = 0x80;
constexpr BYTE KeyToggled = 0x01;

POINT ClampToClip(POINT P) {
  RECT S = Drv()->ScreenRect_sys();
  RECT C = GClipped ? GClip : S;
  // Right and bottom are exclusive, so a rectangle from 0 to 100 allows 0 to 99. The inner max
  // keeps the upper bound from falling below the lower one, which std::clamp requires.
  P.x = std::clamp<LONG>(P.x, C.left, std::max(C.left, C.right - 1));
  P.y = std::clamp<LONG>(P.y, C.top, std::max(C.top, C.bottom - 1));
  return P;
}

void SetKey(BYTE* AKeys, int AVk, bool ADown) {
  if (ADown) {
    // The toggle flips only on the change from up to down, so auto-repeat leaves it alone.
    // Starting at 0x00, a press gives 0x81, the release 0x01, the next press 0x80 and its release
    // 0x00.
    if (!(AKeys[AVk] & KeyDown)) AKeys[AVk] ^= KeyToggled;
    AKeys[AVk] |= KeyDown;
  } else {
    AKeys[AVk] &= static_cast<BYTE>(~KeyDown);
  }
}

// A key and the generic key it counts for (left Shift is also Shift).
void SetKeyWithGeneric(BYTE* AKeys, int AVk, bool ADown) {
  SetKey(AKeys, AVk, ADown);
  // The generic key is down while either side is down: with both Shifts held, releasing the left
  // one leaves VK_SHIFT down until the right one goes too. It runs after the side key is set, as
  // it reads the new state.
  auto Generic = [&](int AGeneric, int ALeft, int ARight) {
    bool Down = (AKeys[ALeft] & KeyDown) || (AKeys[ARight] & KeyDown);
    SetKey(AKeys, AGeneric, Down);
  };
  switch (AVk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      Generic(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
      break;
    case VK_LCONTROL:
    case VK_RCONTROL:
      Generic(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
      break;
    case VK_LMENU:
    case VK_RMENU:
      Generic(VK_MENU, VK_LMENU, VK_RMENU);
      break;
    default:
      break;
  }
}

// The left variant of a generic modifier, as the desktop reports which one was pressed.
int SpecificKey(int AVk) {
  switch (AVk) {
    case VK_SHIFT:
      return VK_LSHIFT;
    case VK_CONTROL:
      return VK_LCONTROL;
    case VK_MENU:
      return VK_LMENU;
    default:
      return AVk;
  }
}

// Folds either side to the generic code, which is what key messages carry in wParam.
int GenericKey(int AVk) {
  switch (AVk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return AVk;
  }
}

// Works on either table, but the modifiers are read from the generic entries, so those must be
// current.
WORD KeyFlagsOf(const BYTE* AKeys) {
  WORD K = 0;
  if (AKeys[VK_LBUTTON] & KeyDown) K |= MK_LBUTTON;
  if (AKeys[VK_RBUTTON] & KeyDown) K |= MK_RBUTTON;
  if (AKeys[VK_MBUTTON] & KeyDown) K |= MK_MBUTTON;
  if (AKeys[VK_XBUTTON1] & KeyDown) K |= MK_XBUTTON1;
  if (AKeys[VK_XBUTTON2] & KeyDown) K |= MK_XBUTTON2;
  if (AKeys[VK_SHIFT] & KeyDown) K |= MK_SHIFT;
  if (AKeys[VK_CONTROL] & KeyDown) K |= MK_CONTROL;
  return K;
}

// Indexed by the numeric value of TWinMouseButton and parallel to ButtonDownMsg. Both X buttons
// share one message, so later code tells them apart by index: 3 is XBUTTON1 and 4 is XBUTTON2.
const int ButtonVk[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};
const UINT ButtonDownMsg[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_XBUTTONDOWN,
                              WM_XBUTTONDOWN};

void HoverTimerProc(UINT_PTR);

}  // namespace

POINT InputCursorPos() { return GCursor; }
WORD InputKeyFlags() { return KeyFlagsOf(GAsyncKeys); }

// Drops all input state without sending messages: a capture holder gets no WM_CAPTURECHANGED and a
// tracked window no leave message.
void InputReset() {
  GWinCapture = nullptr;
  GClipped = false;
  GCursor = POINT{0, 0};
  std::memset(GAsyncKeys, 0, sizeof(GAsyncKeys));
  std::memset(GSyncKeys, 0, sizeof(GSyncKeys));
  GLastClick = TLastClick{};
  // Must come before GTrack is replaced, or the timer id would be lost with the timer still
  // running.
  if (GTrack.HoverTimer) TimerKillSystem(GTrack.HoverTimer);
  GTrack = TTrack{};
  GDoubleClickTime = 500;
  GLoneKey = 0;
}

// Answers whether the released key was pressed with nothing in between, and uses the answer up:
// GLoneKey is cleared whatever the result, so a second call for the same release gives false. Key
// 0 never matches, as 0 stands for no lone key.
bool InputLoneKeyUp(int AVk) {
  bool Lone = AVk != 0 && GLoneKey == AVk;
  GLoneKey = 0;
  return Lone;
}

// Removes every reference to a window that is going away. It reads AWnd->Handle, so it has to be
// called while the object still exists.
void InputWindowGone(TWnd* AWnd) {
  if (GWinCapture == AWnd) GWinCapture = nullptr;
  if (GTrack.Wnd == AWnd) {
    if (GTrack.HoverTimer) TimerKillSystem(GTrack.HoverTimer);
    GTrack = TTrack{};
  }
  // Without this, a new window that was given the same handle could see its first press as a
  // double click.
  if (GLastClick.Wnd == AWnd->Handle) GLastClick = TLastClick{};
}

// [SECTION] Reports from the back end -------------------------------------------------------------

void WinEventMouseMove(POINT AScreen) {
  GCursor = ClampToClip(AScreen);
  TInputEvent E;
  E.Kind = TInputEvent::ieMouseMove;
  E.Pt = GCursor;
  E.Time = DrvTick();
  // The key flags are fixed at report time, so a message taken later still tells which buttons and
  // modifiers were held when the mouse moved.
  E.Keys = KeyFlagsOf(GAsyncKeys);
  MsgQueueInput(E);
}

void WinEventMouseButton(TWinMouseButton AButton, bool ADown, POINT AScreen) {
  GCursor = ClampToClip(AScreen);
  int B = static_cast<int>(AButton);
  // Comes before the flags are computed, so a left press reports MK_LBUTTON as set and its release
  // reports it as clear.
  SetKey(GAsyncKeys, ButtonVk[B], ADown);
  TInputEvent E;
  E.Kind = TInputEvent::ieMouseButton;
  E.Pt = GCursor;
  E.Time = DrvTick();
  E.Button = B;
  E.Down = ADown;
  E.Keys = KeyFlagsOf(GAsyncKeys);
  MsgQueueInput(E);
}

void WinEventMouseWheel(int ADelta, bool AHorizontal, POINT AScreen) {
  GCursor = ClampToClip(AScreen);
  TInputEvent E;
  E.Kind = TInputEvent::ieMouseWheel;
  E.Pt = GCursor;
  E.Time = DrvTick();
  E.Delta = ADelta;
  // Selects between WM_MOUSEHWHEEL and WM_MOUSEWHEEL when the event is taken.
  E.Horizontal = AHorizontal;
  E.Keys = KeyFlagsOf(GAsyncKeys);
  MsgQueueInput(E);
}

void WinEventKey(BYTE AVirtKey, bool ADown, WORD AScanCode, bool AExtended) {
  int Vk = SpecificKey(AVirtKey);
  // Has to be read before the table changes; afterwards each press would look like a repeat. For a
  // release it is normally true, as the key was down.
  bool WasDown = (GAsyncKeys[Vk] & KeyDown) != 0;
  SetKeyWithGeneric(GAsyncKeys, Vk, ADown);
  TInputEvent E;
  E.Kind = TInputEvent::ieKey;
  // The side of a modifier stays in the live table only; the queued event carries the generic
  // code.
  E.Vk = static_cast<BYTE>(GenericKey(Vk));
  // A back end that knows no scan code passes 0 and gets the one of the US layout; for VK_RETURN
  // that is 0x1C.
  E.Scan = AScanCode ? AScanCode : static_cast<WORD>(MapVirtualKey(E.Vk, MAPVK_VK_TO_VSC));
  switch (E.Vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_RCONTROL:
    case VK_RMENU:
      // Navigation keys share scan codes with the numeric pad, so the flag is what separates them:
      // scan 0x48 is Up when extended and Num 8 when not. It is forced here whatever the back end
      // passed.
      AExtended = true;
      break;
    default:
      break;
  }
  E.Extended = AExtended;
  E.Down = ADown;
  E.Repeat = WasDown;
  // Read after the table update, so pressing Alt itself counts as Alt held, and releasing the last
  // Alt does not.
  E.Alt = (GAsyncKeys[VK_MENU] & KeyDown) != 0;
  E.Time = DrvTick();
  E.Pt = GCursor;
  E.Keys = KeyFlagsOf(GAsyncKeys);
  MsgQueueInput(E);
}

// Text the back end delivers as finished characters. It becomes WM_CHAR directly, without a key
// message or TranslateMessage, and changes no key state.
void WinEventChar(char16_t AChar) {
  TInputEvent E;
  E.Kind = TInputEvent::ieChar;
  E.Char = AChar;
  E.Time = DrvTick();
  E.Pt = GCursor;
  MsgQueueInput(E);
}

void WinEventActivate(HWND AWnd, bool AActive) {
  TWnd* W = WndFind(AWnd);
  if (AActive) {
    // Skips a window that is already active, so an echo of an activation made from inside does not
    // send the activation messages again.
    if (W && W->IsTopLevel() && W != GWinActive) FocusActivate(W, WA_ACTIVE);
  } else if (W && W == GWinActive) {
    SetActiveWindow(nullptr);
  }
}

void WinEventClose(HWND AWnd) {
  // Posted as the system command, so the close runs through the window's own WM_SYSCOMMAND
  // handling from the message loop and not inside the report.
  if (WndFind(AWnd)) PostMessage(AWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WinEventMoved(HWND AWnd, const RECT& AWindowRect) {
  TWnd* W = WndFind(AWnd);
  if (!W || !W->IsTopLevel()) return;
  // SWP_NOZORDER makes the null insert-after argument meaningless, so a move on the desktop
  // changes neither stacking nor activation.
  WinPosSet(W, nullptr, AWindowRect.left, AWindowRect.top, AWindowRect.right - AWindowRect.left,
            AWindowRect.bottom - AWindowRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WinEventExpose(HWND AWnd, const RECT& AArea) {
  TWnd* W = WndFind(AWnd);
  // A window without a surface of its own has nothing to mark.
  if (!W || !W->Surface) return;
  W->Surface->MarkDirty(AArea);
}

// [SECTION] Hit testing ---------------------------------------------------------------------------

namespace {

// Searches AParent's children at a screen point, topmost first, deepest first. A window that
// answers HTTRANSPARENT passes the point on to the window below it (its lower siblings, then its
// parent). Hidden windows and disabled children are not there for the mouse; a disabled top-level
// window is found with HTERROR.
TWnd* SearchChildren(TWnd* AParent, POINT AScreen, LRESULT& AHit) {
  POINT Origin = WndClientOrigin(AParent);
  // Child rectangles are compared in the client coordinates of the parent, while the recursion and
  // WM_NCHITTEST use the screen point.
  POINT Local{AScreen.x - Origin.x, AScreen.y - Origin.y};
  // Handles are collected first because WM_NCHITTEST runs window code that may destroy or reorder
  // siblings; walking the live list through that could follow a dead link. Each handle is looked
  // up again before use.
  std::vector<HWND> Kids;
  for (TWnd* C = AParent->FirstChild; C; C = C->Next)
    if (C->Visible() && RectContains(C->Window, Local)) Kids.push_back(C->Handle);
  for (HWND KH : Kids) {
    TWnd* C = WndFind(KH);
    if (!C || !C->Visible()) continue;
    bool Child = C->IsChild() && !C->IsTopLevel();
    if (!C->Enabled()) {
      if (Child) continue;
      // The caller sees HTERROR and makes no mouse message. The window is not asked, and nothing
      // below it is searched, so a disabled owner still blocks the mouse.
      AHit = HTERROR;
      return C;
    }
    // Both styles are needed for the window and all its children to be passed over;
    // WS_EX_TRANSPARENT alone still takes the mouse.
    if ((C->ExStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT))
      continue;
    // Children are reached only through the client area and not in a minimized window. When they
    // all decline, this window is asked itself.
    if (!(C->Style & WS_MINIMIZE) && RectContains(WndScreenClientRect(C), AScreen)) {
      if (TWnd* Deeper = SearchChildren(C, AScreen, AHit)) return Deeper;
    }
    // Keeps the object usable across the send, so that Destroyed can still be read afterwards.
    TWndPin Pin(C);
    LRESULT Hit = WndSend(C, WM_NCHITTEST, 0, PointToLParam(AScreen));
    if (C->Destroyed) continue;
    if (Hit != HTTRANSPARENT) {
      AHit = Hit;
      return C;
    }
  }
  return nullptr;
}

}  // namespace

// Falls back to the desktop with HTCLIENT when no window takes the point, so callers can use the
// result without a null check. It sends WM_NCHITTEST and so may run any window code.
TWnd* InputHitTest(POINT AScreen, LRESULT& AHit) {
  AHit = HTNOWHERE;
  TWnd* Desktop = WndDesktop();
  if (TWnd* W = SearchChildren(Desktop, AScreen, AHit)) return W;
  AHit = HTCLIENT;
  return Desktop;
}

// [SECTION] Mouse messages ------------------------------------------------------------------------

namespace {

// A filter window also accepts its children. A range of 0 to 0 means no range, as in GetMessage
// and PeekMessage.
bool FilterFits(HWND AFilter, UINT AMin, UINT AMax, HWND AWnd, UINT AMsg) {
  if (AFilter && AFilter != AWnd && !IsChild(AFilter, AWnd)) return false;
  if (AMin == 0 && AMax == 0) return true;
  return AMsg >= AMin && AMsg <= AMax;
}

// Relies on the Win32 numbering, where down, up and double click follow each other: 0x201, 0x202
// and 0x203 for the left button.
UINT ClientButtonMsg(const TInputEvent& AE) {
  UINT Down = ButtonDownMsg[AE.Button];
  return AE.Down ? Down : Down + 1;
}

// Returns true with AMsg filled in when the event makes a message. False with AEaten true asks the
// caller to discard the event; false with AEaten false means that it did not fit the filter or has
// already been removed here. Window procedures and hooks run inside, so W may die on the way and
// the capture or activation may change.
bool TakeMouse(const TInputEvent& AE, HWND AFilter, UINT AMin, UINT AMax, bool ARemove, MSG& AMsg,
               bool& AEaten) {
  TWnd* W = nullptr;
  LRESULT Hit = HTCLIENT;
  UINT Msg = 0;
  WPARAM WP = 0;
  LPARAM LP = 0;
  POINT P = AE.Pt;

  if (AE.Kind == TInputEvent::ieMouseWheel) {
    // Rule: the wheel goes to the focus window, with the screen point.
    W = GWinFocus ? GWinFocus : GWinActive;
    // With neither a focus nor an active window nobody can receive the wheel, so the event is
    // discarded instead of blocking the queue.
    if (!W) {
      AEaten = true;
      return false;
    }
    Msg = AE.Horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    // The delta keeps its sign in the high word: -120 becomes 0xFF88, which receivers read back as
    // a signed 16-bit value.
    WP = MAKEWPARAM(AE.Keys, static_cast<WORD>(static_cast<SHORT>(AE.Delta)));
    LP = PointToLParam(P);
  } else {
    // Rule: the window that holds the capture gets the mouse, as client input; otherwise the
    // window under the point, as its WM_NCHITTEST answers.
    if (GWinCapture) {
      // Hit keeps its initial HTCLIENT, so no WM_NCHITTEST is sent and non-client messages cannot
      // arise during capture.
      W = GWinCapture;
    } else {
      W = InputHitTest(P, Hit);
    }
    UINT ClientMsg = AE.Kind == TInputEvent::ieMouseMove ? WM_MOUSEMOVE : ClientButtonMsg(AE);
    if (Hit == HTERROR) {
      // A disabled window gets WM_SETCURSOR with HTERROR (a press beeps) and nothing else.
      if (ARemove) {
        // The event leaves the queue before the send, so a handler that runs its own message loop
        // does not meet it again.
        MsgDropInput(AE.Seq);
        TWndPin Pin(W);
        WndSend(W, WM_SETCURSOR, reinterpret_cast<WPARAM>(W->Handle),
                MAKELPARAM(static_cast<WORD>(HTERROR), static_cast<WORD>(ClientMsg)));
      }
      AEaten = true;
      return false;
    }
    Msg = ClientMsg;
    // Rule: a second press of the same button in the same window within the double-click time and
    // rectangle is a double click (client areas only with CS_DBLCLKS).
    bool Dbl = false;
    if (AE.Kind == TInputEvent::ieMouseButton && AE.Down) {
      // The class style matters only in client areas, so a double click on a title bar works for
      // any class.
      bool Allowed = Hit != HTCLIENT || (W->Class && (W->Class->Style & CS_DBLCLKS));
      // The time difference is unsigned and stays right when the tick counter wraps. For the
      // distance, a metric of 4 gives a limit of 3, so up to 2 pixels each way count as the same
      // place.
      if (Allowed && GLastClick.Msg == ClientMsg && GLastClick.Wnd == W->Handle &&
          AE.Time - GLastClick.Time < GDoubleClickTime &&
          std::abs(AE.Pt.x - GLastClick.Pt.x) < GetSystemMetrics(SM_CXDOUBLECLK) / 2 + 1 &&
          std::abs(AE.Pt.y - GLastClick.Pt.y) < GetSystemMetrics(SM_CYDOUBLECLK) / 2 + 1)
        Dbl = true;
      // Two above the press message is the double click: WM_LBUTTONDOWN 0x201 becomes
      // WM_LBUTTONDBLCLK 0x203.
      if (Dbl) Msg = ClientMsg + 2;
    }
    if (Hit == HTCLIENT) {
      POINT O = WndClientOrigin(W);
      // Client coordinates can be negative under capture: a point at 40 with the origin at 100
      // gives -60, stored as 0xFFC4, so receivers must read the halves as signed.
      LP = MAKELPARAM(static_cast<WORD>(P.x - O.x), static_cast<WORD>(P.y - O.y));
      WP = AE.Keys;
      if (Msg >= WM_XBUTTONDOWN && Msg <= WM_XBUTTONDBLCLK)
        WP = MAKEWPARAM(AE.Keys, AE.Button == 3 ? XBUTTON1 : XBUTTON2);
    } else {
      // The non-client messages run in the same order as the client ones, so shifting the base is
      // enough: 0x201 becomes 0xA1 and 0x20B becomes 0xAB. These carry the hit code and the screen
      // point in place of key flags and the client point.
      Msg = Msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
      WP = static_cast<WPARAM>(Hit);
      if (Msg >= WM_NCXBUTTONDOWN && Msg <= WM_NCXBUTTONDBLCLK)
        WP = MAKEWPARAM(static_cast<WORD>(Hit), AE.Button == 3 ? XBUTTON1 : XBUTTON2);
      LP = PointToLParam(P);
    }
    if (ARemove && AE.Kind == TInputEvent::ieMouseButton && AE.Down) {
      if (Dbl) {
        // Starts over after a double click, so three quick presses give down, double click, down
        // and not two double clicks.
        GLastClick.Msg = 0;
      } else {
        GLastClick.Msg = ClientMsg;
        GLastClick.Wnd = W->Handle;
        GLastClick.Time = AE.Time;
        GLastClick.Pt = AE.Pt;
      }
    }
  }
  // Tested only now because the filter compares the final number, which depends on the hit area
  // and on the double click.
  if (!FilterFits(AFilter, AMin, AMax, W->Handle, Msg)) return false;

  // Rule: WH_MOUSE may drop the message.
  if (HookActive(WH_MOUSE)) {
    MOUSEHOOKSTRUCTEX S;
    S.pt = P;
    S.hwnd = W->Handle;
    S.wHitTestCode = static_cast<UINT>(Hit);
    S.mouseData = AE.Kind == TInputEvent::ieMouseWheel ? static_cast<DWORD>(AE.Delta << 16) : 0;
    if (HookCall(WH_MOUSE, ARemove ? HC_ACTION : HC_NOREMOVE, Msg, reinterpret_cast<LPARAM>(&S))) {
      AEaten = true;
      return false;
    }
  }
  AMsg = MSG{W->Handle, Msg, WP, LP, AE.Time, P};
  // A peek ends here: parents, activation, cursor, tracking and the taken key state are left for
  // the call that removes the event.
  if (!ARemove) return true;
  MsgDropInput(AE.Seq);

  // Every send below may destroy W. The pin keeps the object readable, and each later step checks
  // Destroyed before using the window.
  TWndPin Pin(W);
  bool Eat = false;
  bool Press = AE.Kind == TInputEvent::ieMouseButton && AE.Down;
  // Computed anew as the plain client message, because the notifications below name the press
  // itself: a double click or a title bar press with the left button is still reported as
  // WM_LBUTTONDOWN.
  UINT ClientMsg = AE.Kind == TInputEvent::ieMouseMove    ? WM_MOUSEMOVE
                   : AE.Kind == TInputEvent::ieMouseWheel ? Msg
                                                          : ClientButtonMsg(AE);
  // The walk goes up from the pressed child and ends at a window that is no child, that has
  // WS_EX_NOPARENTNOTIFY, or whose parent is the desktop.
  if (Press) {
    // Rule: the parents hear of a press in a child (WM_PARENTNOTIFY, coordinates of each parent).
    for (TWnd* C = W; C && C->IsChild() && !(C->ExStyle & WS_EX_NOPARENTNOTIFY) && C->Parent &&
                      !C->Parent->Desktop;
         C = C->Parent) {
      TWnd* Par = C->Parent;
      // Worked out for each level, since every parent expects the point relative to its own client
      // area.
      POINT O = WndClientOrigin(Par);
      WPARAM Ev =
          MAKEWPARAM(static_cast<WORD>(ClientMsg),
                     static_cast<WORD>(
                         ClientMsg == WM_XBUTTONDOWN ? (AE.Button == 3 ? XBUTTON1 : XBUTTON2) : 0));
      WndSend(Par, WM_PARENTNOTIFY, Ev,
              MAKELPARAM(static_cast<WORD>(P.x - O.x), static_cast<WORD>(P.y - O.y)));
      if (W->Destroyed) break;
    }
    // Rule: a press in a window whose top-level window is not active asks WM_MOUSEACTIVATE, and
    // activates unless the answer or WS_EX_NOACTIVATE says otherwise.
    TWnd* Top = W->Destroyed ? nullptr : WndTopLevel(W);
    if (Top && Top != GWinActive) {
      // The pressed window is asked, not the top-level one, which goes along in wParam.
      LRESULT MA = WndSend(W, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Top->Handle),
                           MAKELPARAM(static_cast<WORD>(Hit), static_cast<WORD>(ClientMsg)));
      if ((MA == MA_ACTIVATE || MA == MA_ACTIVATEANDEAT) && !(Top->ExStyle & WS_EX_NOACTIVATE) &&
          !Top->Destroyed)
        FocusActivate(Top, WA_CLICKACTIVE);
      // Eating is separate from activating: MA_NOACTIVATEANDEAT drops the press although nothing
      // was activated.
      if (MA == MA_ACTIVATEANDEAT || MA == MA_NOACTIVATEANDEAT) Eat = true;
    }
  }
  // Rule: without capture the window under the mouse sets the cursor with each message.
  if (!GWinCapture && !W->Destroyed && AE.Kind != TInputEvent::ieMouseWheel)
    WndSend(W, WM_SETCURSOR, reinterpret_cast<WPARAM>(W->Handle),
            MAKELPARAM(static_cast<WORD>(Hit), static_cast<WORD>(ClientMsg)));
  // Runs before the message is returned, so a leave message for the window just left is posted by
  // the time the new window handles its move.
  if (AE.Kind == TInputEvent::ieMouseMove && !W->Destroyed) InputTrackMove(W, Hit, P);
  if (AE.Kind == TInputEvent::ieMouseMove && !W->Destroyed) MenuBarHotTrack(W, Hit, P);
  // Done even for an eaten press or a destroyed window, so GetKeyState keeps in step with the
  // events removed from the queue.
  InputUpdateKeyState(AMsg);
  if (AE.Kind == TInputEvent::ieMouseButton) SetKey(GSyncKeys, ButtonVk[AE.Button], AE.Down);
  if (W->Destroyed || Eat) {
    AEaten = false;  // already out of the queue
    return false;
  }
  return true;
}

// [SECTION] Keyboard messages ---------------------------------------------------------------------

bool TakeKey(const TInputEvent& AE, HWND AFilter, UINT AMin, UINT AMax, bool ARemove, MSG& AMsg,
             bool& AEaten) {
  TWnd* W = GWinFocus;
  UINT Msg;
  WPARAM WP;
  LPARAM LP;
  if (AE.Kind == TInputEvent::ieChar) {
    if (!W) W = GWinActive;
    if (!W) {
      AEaten = true;
      return false;
    }
    Msg = WM_CHAR;
    WP = AE.Char;
    // A repeat count of one, with no scan code or flags, as no key is known for the character.
    LP = 1;
  } else {
    bool Ctrl = (GAsyncKeys[VK_CONTROL] & KeyDown) != 0;
    // Rule: keys with Alt (and F10, and Alt itself) are system keys; without a focus window they go
    // to the active window as system keys too.
    bool Sys = (AE.Alt && !Ctrl) || AE.Vk == VK_F10 || AE.Vk == VK_MENU;
    if (!W) {
      W = GWinActive;
      // Forced so that the active window can still handle menu keys and accelerators while no
      // window has the focus.
      Sys = true;
    }
    if (!W) {
      AEaten = true;
      return false;
    }
    Msg = AE.Down ? (Sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (Sys ? WM_SYSKEYUP : WM_KEYUP);
    WP = AE.Vk;
    // The Win32 key layout: repeat count in the low word, scan code in bits 16 to 23, extended in
    // 24, Alt in 29, previously down in 30, release in 31. Pressing Right (scan 0x4D, extended)
    // gives 0x014D0001 and releasing it 0xC14D0001.
    DWORD Data = 1u | (DWORD(AE.Scan & 0xFF) << 16);
    if (AE.Extended) Data |= 1u << 24;
    if (AE.Alt && AE.Vk != VK_MENU) Data |= 1u << 29;
    // Alt itself carries the Alt bit on its press only: 0x20380001 going down, 0xC0380001 coming
    // up.
    if (AE.Alt && AE.Vk == VK_MENU && AE.Down) Data |= 1u << 29;
    if (!AE.Down || AE.Repeat) Data |= 1u << 30;
    if (!AE.Down) Data |= 1u << 31;
    // Goes through LONG so that bit 31 extends the sign where LPARAM has 64 bits, and a release is
    // a negative value as on Win32.
    LP = static_cast<LPARAM>(static_cast<LONG>(Data));
  }
  if (!FilterFits(AFilter, AMin, AMax, W->Handle, Msg)) return false;
  // Characters are not shown to the keyboard hook, which expects a virtual key.
  if (AE.Kind == TInputEvent::ieKey && HookActive(WH_KEYBOARD)) {
    if (HookCall(WH_KEYBOARD, ARemove ? HC_ACTION : HC_NOREMOVE, WP, LP)) {
      AEaten = true;
      return false;
    }
  }
  AMsg = MSG{W->Handle, Msg, WP, LP, AE.Time, AE.Pt};
  if (!ARemove) return true;
  MsgDropInput(AE.Seq);
  // Peeked keys do not reach this, so GetKeyState changes only when the program really takes the
  // key.
  InputUpdateKeyState(AMsg);
  return true;
}

}  // namespace

bool InputTakeMessage(const TInputEvent& AEvent, HWND AFilter, UINT AMin, UINT AMax, bool ARemove,
                      MSG& AMsg, bool& AEaten) {
  // Cleared first, so the branches need to set it only when the event has to be discarded.
  AEaten = false;
  switch (AEvent.Kind) {
    case TInputEvent::ieKey:
    case TInputEvent::ieChar:
      return TakeKey(AEvent, AFilter, AMin, AMax, ARemove, AMsg, AEaten);
    default:
      return TakeMouse(AEvent, AFilter, AMin, AMax, ARemove, AMsg, AEaten);
  }
}

// Moves the taken state forward by one message. Releases leave GLoneKey alone, because
// InputLoneKeyUp has yet to ask for it.
void InputUpdateKeyState(const MSG& AMsg) {
  switch (AMsg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      bool Down = AMsg.message == WM_KEYDOWN || AMsg.message == WM_SYSKEYDOWN;
      int Vk = static_cast<int>(AMsg.wParam & 0xFF);
      // The message holds only the generic code, so a modifier is recorded on its left key, and
      // the generic entry follows from that.
      SetKeyWithGeneric(GSyncKeys, SpecificKey(Vk), Down);
      if (Down) {
        // A repeat may keep a lone key but not restore one. After Alt down and then A, GLoneKey is
        // 0, and further repeats of Alt leave it 0, so releasing Alt does not enter the menu bar.
        bool Repeat = (AMsg.lParam & (1 << 30)) != 0;
        if (Vk == VK_MENU || Vk == VK_F10)
          GLoneKey = Repeat && GLoneKey != Vk ? 0 : Vk;
        else
          GLoneKey = 0;
      }
      break;
    }
    default: {
      // Mouse messages carry the modifier keys of their time.
      if ((AMsg.message >= WM_MOUSEFIRST && AMsg.message <= WM_MOUSELAST) ||
          (AMsg.message >= WM_NCMOUSEMOVE && AMsg.message <= WM_NCXBUTTONDBLCLK)) {
        // Key messages may still be waiting when a filter lets only mouse messages through.
        // Copying the live Shift and Ctrl keeps GetKeyState right for a Shift+click in that case;
        // Alt is not copied.
        bool Shift = (GAsyncKeys[VK_SHIFT] & KeyDown) != 0;
        bool Ctrl = (GAsyncKeys[VK_CONTROL] & KeyDown) != 0;
        // A button pressed with Alt held makes Alt no longer a key of its own.
        if (AMsg.message != WM_MOUSEMOVE && AMsg.message != WM_NCMOUSEMOVE) GLoneKey = 0;
        if (((GSyncKeys[VK_SHIFT] & KeyDown) != 0) != Shift)
          SetKeyWithGeneric(GSyncKeys, VK_LSHIFT, Shift);
        if (((GSyncKeys[VK_CONTROL] & KeyDown) != 0) != Ctrl)
          SetKeyWithGeneric(GSyncKeys, VK_LCONTROL, Ctrl);
      }
      break;
    }
  }
}

// [SECTION] Capture, cursor position and confinement ----------------------------------------------

HWND SetCapture(HWND AWnd) {
  TWnd* W = AWnd ? WndFromHandle(AWnd) : nullptr;
  TWnd* Old = GWinCapture;
  // Saved before any message is sent, since the old window may be destroyed while it handles the
  // change.
  HWND OldHandle = Old ? Old->Handle : nullptr;
  // An invalid handle changes nothing: the present holder keeps the capture.
  if (AWnd && !W) return nullptr;
  // Setting the same window again sends no WM_CAPTURECHANGED.
  if (W == Old) return OldHandle;
  // Stored before the old window is told, so that GetCapture gives the new window inside its
  // handler.
  GWinCapture = W;
  Drv()->SetCapture_sys(AWnd);
  // Rule: the window losing the capture hears of it (lParam: the new capture window).
  if (Old && !Old->Destroyed) WndSend(Old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(AWnd));
  return OldHandle;
}

BOOL ReleaseCapture() {
  if (!GWinCapture) return TRUE;
  TWnd* Old = GWinCapture;
  // Cleared before the send, so a handler that calls ReleaseCapture again returns at the first
  // test and does not recurse.
  GWinCapture = nullptr;
  Drv()->SetCapture_sys(nullptr);
  if (!Old->Destroyed) WndSend(Old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return GWinCapture ? GWinCapture->Handle : nullptr; }

BOOL ClipCursor(const RECT* ARect) {
  if (!ARect) {
    GClipped = false;
    Drv()->ClipCursor_sys(nullptr);
    return TRUE;
  }
  RECT S = Drv()->ScreenRect_sys();
  RECT R = RectIntersection(*ARect, S);
  // Reached by an empty rectangle and by one wholly off the screen.
  if (RectEmpty(R)) {
    // An empty rectangle holds the cursor at its corner, as Win32 does.
    R = RECT{ARect->left, ARect->top, ARect->left + 1, ARect->top + 1};
    // Pulls the corner onto the screen, then makes it one pixel. On a 1920 by 1080 screen the
    // corner (2000, 50) gives left 1919, top 50, right 1920 and bottom 51.
    R = RECT{std::clamp(R.left, S.left, S.right - 1), std::clamp(R.top, S.top, S.bottom - 1), 0, 0};
    R.right = R.left + 1;
    R.bottom = R.top + 1;
  }
  GClip = R;
  // Has to be set before ClampToClip below, which would otherwise still use the whole screen.
  GClipped = true;
  Drv()->ClipCursor_sys(&GClip);
  POINT P = ClampToClip(GCursor);
  // A cursor outside the new rectangle is moved in, and the jump is queued as a mouse move, so
  // windows learn of it. If it is already inside, no event is made.
  if (!(P == GCursor)) {
    GCursor = P;
    Drv()->SetCursorPos_sys(P);
    WinEventMouseMove(P);
  }
  return TRUE;
}

BOOL GetClipCursor(LPRECT ARect) {
  if (!ARect) return FALSE;
  *ARect = GClipped ? GClip : Drv()->ScreenRect_sys();
  return TRUE;
}

BOOL GetCursorPos(LPPOINT APoint) {
  if (!APoint) return FALSE;
  *APoint = GCursor;
  return TRUE;
}

BOOL SetCursorPos(int AX, int AY) {
  // Clamped here as well so that the back end gets the final position; the clamp in
  // WinEventMouseMove then leaves it as it is.
  POINT P = ClampToClip(POINT{AX, AY});
  Drv()->SetCursorPos_sys(P);
  // The move reaches the windows as the desktop's moves do.
  WinEventMouseMove(P);
  return TRUE;
}

UINT GetDoubleClickTime() { return GDoubleClickTime; }

BOOL SetDoubleClickTime(UINT AInterval) {
  // Zero brings back the default of 500 milliseconds, so the interval is never 0 and double clicks
  // cannot be turned off this way.
  GDoubleClickTime = AInterval ? AInterval : 500;
  return TRUE;
}

BOOL MessageBeep(UINT AType) {
  Drv()->Beep_sys(AType);
  return TRUE;
}

// [SECTION] Key state and the keyboard layout -----------------------------------------------------

SHORT GetKeyState(int AVirtKey) {
  BYTE K = GSyncKeys[AVirtKey & 0xFF];
  return static_cast<SHORT>(((K & KeyDown) ? 0x8000 : 0) | (K & KeyToggled));
}

// The live state, ahead of messages still queued. Only the down bit is reported, not the toggle.
SHORT GetAsyncKeyState(int AVirtKey) {
  BYTE K = GAsyncKeys[AVirtKey & 0xFF];
  return static_cast<SHORT>((K & KeyDown) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* AKeyState) {
  if (!AKeyState) return FALSE;
  std::memcpy(AKeyState, GSyncKeys, 256);
  return TRUE;
}

BOOL SetKeyboardState(const BYTE* AKeyState) {
  if (!AKeyState) return FALSE;
  // Replaces the taken state only. The live table keeps the real keys, and the next mouse message
  // sets Shift and Ctrl from it again where they differ.
  std::memcpy(GSyncKeys, AKeyState, 256);
  return TRUE;
}

namespace {

// The US layout: unshifted and shifted characters of the keys that make characters.
struct TKeyChar {
  int Vk;
  char Plain;
  char Shifted;
  WORD Scan;
};

// Searches take the first match, so order counts: a backslash resolves to VK_OEM_5, which stands
// before VK_OEM_102. Letters are not here; they are handled by arithmetic and LetterScan.
const TKeyChar KeyChars[] = {
    {'1', '1', '!', 0x02},          {'2', '2', '@', 0x03},           {'3', '3', '#', 0x04},
    {'4', '4', '$', 0x05},          {'5', '5', '%', 0x06},           {'6', '6', '^', 0x07},
    {'7', '7', '&', 0x08},          {'8', '8', '*', 0x09},           {'9', '9', '(', 0x0A},
    {'0', '0', ')', 0x0B},          {VK_OEM_MINUS, '-', '_', 0x0C},  {VK_OEM_PLUS, '=', '+', 0x0D},
    {VK_OEM_4, '[', '{', 0x1A},     {VK_OEM_6, ']', '}', 0x1B},      {VK_OEM_1, ';', ':', 0x27},
    {VK_OEM_7, '\'', '"', 0x28},    {VK_OEM_3, '`', '~', 0x29},      {VK_OEM_5, '\\', '|', 0x2B},
    {VK_OEM_COMMA, ',', '<', 0x33}, {VK_OEM_PERIOD, '.', '>', 0x34}, {VK_OEM_2, '/', '?', 0x35},
    {VK_SPACE, ' ', ' ', 0x39},     {VK_OEM_102, '\\', '|', 0x56},
};

// In the order A to Z, so that the index is the letter minus 'A'.
const WORD LetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                             0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                             0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

struct TKeyScan {
  int Vk;
  WORD Scan;
  const char* Name;
};

// Several keys share a scan code and the first match wins, so the order is part of the data: 0x47
// must find VK_HOME before VK_NUMPAD7, and 0x1D must find VK_CONTROL before its sides.
// GetKeyNameText relies on the later duplicates for the numeric pad names.
const TKeyScan OtherScans[] = {
    {VK_ESCAPE, 0x01, "Esc"},
    {VK_BACK, 0x0E, "Backspace"},
    {VK_TAB, 0x0F, "Tab"},
    {VK_RETURN, 0x1C, "Enter"},
    {VK_CONTROL, 0x1D, "Ctrl"},
    {VK_LCONTROL, 0x1D, "Ctrl"},
    {VK_RCONTROL, 0x1D, "Right Ctrl"},
    {VK_SHIFT, 0x2A, "Shift"},
    {VK_LSHIFT, 0x2A, "Shift"},
    {VK_RSHIFT, 0x36, "Right Shift"},
    {VK_MULTIPLY, 0x37, "Num *"},
    {VK_MENU, 0x38, "Alt"},
    {VK_LMENU, 0x38, "Alt"},
    {VK_RMENU, 0x38, "Right Alt"},
    {VK_CAPITAL, 0x3A, "Caps Lock"},
    {VK_F1, 0x3B, "F1"},
    {VK_F2, 0x3C, "F2"},
    {VK_F3, 0x3D, "F3"},
    {VK_F4, 0x3E, "F4"},
    {VK_F5, 0x3F, "F5"},
    {VK_F6, 0x40, "F6"},
    {VK_F7, 0x41, "F7"},
    {VK_F8, 0x42, "F8"},
    {VK_F9, 0x43, "F9"},
    {VK_F10, 0x44, "F10"},
    {VK_NUMLOCK, 0x45, "Num Lock"},
    {VK_SCROLL, 0x46, "Scroll Lock"},
    {VK_HOME, 0x47, "Home"},
    {VK_UP, 0x48, "Up"},
    {VK_PRIOR, 0x49, "Page Up"},
    {VK_SUBTRACT, 0x4A, "Num -"},
    {VK_LEFT, 0x4B, "Left"},
    {VK_CLEAR, 0x4C, "Num 5"},
    {VK_RIGHT, 0x4D, "Right"},
    {VK_ADD, 0x4E, "Num +"},
    {VK_END, 0x4F, "End"},
    {VK_DOWN, 0x50, "Down"},
    {VK_NEXT, 0x51, "Page Down"},
    {VK_INSERT, 0x52, "Insert"},
    {VK_DELETE, 0x53, "Delete"},
    {VK_F11, 0x57, "F11"},
    {VK_F12, 0x58, "F12"},
    {VK_LWIN, 0x5B, "Left Windows"},
    {VK_RWIN, 0x5C, "Right Windows"},
    {VK_APPS, 0x5D, "Application"},
    {VK_NUMPAD7, 0x47, "Num 7"},
    {VK_NUMPAD8, 0x48, "Num 8"},
    {VK_NUMPAD9, 0x49, "Num 9"},
    {VK_NUMPAD4, 0x4B, "Num 4"},
    {VK_NUMPAD5, 0x4C, "Num 5"},
    {VK_NUMPAD6, 0x4D, "Num 6"},
    {VK_NUMPAD1, 0x4F, "Num 1"},
    {VK_NUMPAD2, 0x50, "Num 2"},
    {VK_NUMPAD3, 0x51, "Num 3"},
    {VK_NUMPAD0, 0x52, "Num 0"},
    {VK_DECIMAL, 0x53, "Num Del"},
    {VK_DIVIDE, 0x35, "Num /"},
    {VK_PAUSE, 0x45, "Pause"},
    {VK_SNAPSHOT, 0x37, "Prnt Scrn"},
};

// A null table reads as all keys up, so ToUnicode works without a key state and gives unshifted
// characters.
bool Down(const BYTE* AKeys, int AVk) { return AKeys && (AKeys[AVk] & KeyDown) != 0; }

}  // namespace

// Returns 0 both for a code without a match and for an unsupported map type.
UINT MapVirtualKey(UINT ACode, UINT AMapType) {
  switch (AMapType) {
    case MAPVK_VK_TO_VSC: {
      if (ACode >= 'A' && ACode <= 'Z') return LetterScan[ACode - 'A'];
      for (const TKeyChar& K : KeyChars)
        if (K.Vk == static_cast<int>(ACode)) return K.Scan;
      for (const TKeyScan& K : OtherScans)
        if (K.Vk == static_cast<int>(ACode)) return K.Scan;
      return 0;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
      for (int I = 0; I < 26; ++I)
        if (LetterScan[I] == ACode) return 'A' + I;
      for (const TKeyChar& K : KeyChars)
        if (K.Scan == ACode) return K.Vk;
      // The EX form keeps the side that the table gives: scan 0x36 yields VK_RSHIFT with it and
      // VK_SHIFT without it.
      for (const TKeyScan& K : OtherScans)
        if (K.Scan == ACode) return AMapType == MAPVK_VSC_TO_VK ? GenericKey(K.Vk) : K.Vk;
      return 0;
    }
    case MAPVK_VK_TO_CHAR: {
      // Letters come back in upper case, since the virtual key equals the capital letter.
      if (ACode >= 'A' && ACode <= 'Z') return ACode;
      for (const TKeyChar& K : KeyChars)
        if (K.Vk == static_cast<int>(ACode)) return static_cast<UINT>(K.Plain);
      if (ACode >= VK_NUMPAD0 && ACode <= VK_NUMPAD9) return '0' + (ACode - VK_NUMPAD0);
      return 0;
    }
    default:
      return 0;
  }
}

// The low byte is the virtual key and the high byte the modifiers, 1 for Shift and 2 for Ctrl. So
// 'a' gives 0x41, 'A' gives 0x141 and '!' gives 0x131; a character no key makes gives -1.
SHORT VkKeyScan(char AChar) {
  unsigned char C = static_cast<unsigned char>(AChar);
  if (C >= 'a' && C <= 'z') return static_cast<SHORT>(C - 'a' + 'A');
  if (C >= 'A' && C <= 'Z') return static_cast<SHORT>(0x100 | C);
  for (const TKeyChar& K : KeyChars) {
    // The plain character is tested first, so a space, which is the same in both columns, needs no
    // Shift.
    if (K.Plain == AChar) return static_cast<SHORT>(K.Vk);
    if (K.Shifted == AChar) return static_cast<SHORT>(0x100 | K.Vk);
  }
  // Must come before the Ctrl range below, which also covers these codes: '\r' is 13 and would
  // otherwise come out as Ctrl+M.
  switch (C) {
    case '\r':
    case '\n':
      return VK_RETURN;
    case '\t':
      return VK_TAB;
    case '\b':
      return VK_BACK;
    case 0x1B:
      return VK_ESCAPE;
    default:
      break;
  }
  // Control codes map to Ctrl with a letter: 3 gives 0x243, Ctrl+C.
  if (C >= 1 && C <= 26) return static_cast<SHORT>(0x200 | ('A' + C - 1));
  return -1;
}

// Writes at most one character, adds no terminator and returns the count. The scan code and flags
// are not used, and there are no dead keys, so no state carries over between calls.
int ToUnicode(UINT AVirtKey, UINT /*AScanCode*/, const BYTE* AKeyState, char16_t* ABuffer,
              int ASize, UINT /*AFlags*/) {
  if (!ABuffer || ASize <= 0) return 0;
  bool Shift = Down(AKeyState, VK_SHIFT);
  bool Ctrl = Down(AKeyState, VK_CONTROL);
  bool Alt = Down(AKeyState, VK_MENU);
  bool Caps = AKeyState && (AKeyState[VK_CAPITAL] & KeyToggled);
  bool NumLock = AKeyState && (AKeyState[VK_NUMLOCK] & KeyToggled);
  // Stays negative when the key makes no character; 0 cannot be the marker, as it is a valid
  // character code.
  int C = -1;
  // Ctrl with Alt (AltGr) makes nothing on the US layout.
  if (Ctrl && Alt) return 0;
  if (AVirtKey >= 'A' && AVirtKey <= 'Z') {
    if (Ctrl)
      C = static_cast<int>(AVirtKey - 'A' + 1);
    else
      C = (Shift != Caps) ? static_cast<int>(AVirtKey) : static_cast<int>(AVirtKey - 'A' + 'a');
  } else if (AVirtKey >= VK_NUMPAD0 && AVirtKey <= VK_NUMPAD9) {
    // Without NumLock the digit keys of the pad make no character.
    if (NumLock && !Ctrl) C = static_cast<int>('0' + AVirtKey - VK_NUMPAD0);
  } else {
    switch (AVirtKey) {
      case VK_RETURN:
        C = Ctrl ? '\n' : '\r';
        break;
      case VK_BACK:
        C = Ctrl ? 0x7F : '\b';
        break;
      case VK_TAB:
        C = Ctrl ? -1 : '\t';
        break;
      case VK_ESCAPE:
        C = 0x1B;
        break;
      case VK_CANCEL:
        C = Ctrl ? 0x03 : -1;
        break;
      case VK_MULTIPLY:
        C = '*';
        break;
      case VK_ADD:
        C = '+';
        break;
      case VK_SUBTRACT:
        C = '-';
        break;
      case VK_DIVIDE:
        C = '/';
        break;
      case VK_DECIMAL:
        C = NumLock ? '.' : -1;
        break;
      default:
        for (const TKeyChar& K : KeyChars)
          if (K.Vk == static_cast<int>(AVirtKey)) {
            if (Ctrl) {
              switch (AVirtKey) {
                case VK_OEM_4:
                  C = 0x1B;
                  break;
                case VK_OEM_5:
                  C = 0x1C;
                  break;
                case VK_OEM_6:
                  C = 0x1D;
                  break;
                case VK_OEM_MINUS:
                  // Ctrl needs Shift here because the control code belongs to the underscore, the
                  // shifted character of this key.
                  C = Shift ? 0x1F : -1;
                  break;
                case VK_SPACE:
                  C = ' ';
                  break;
                default:
                  C = -1;
                  break;
              }
            } else {
              C = Shift ? K.Shifted : K.Plain;
            }
            break;
          }
        break;
    }
  }
  if (C < 0) return 0;
  ABuffer[0] = static_cast<char16_t>(C);
  return 1;
}

// Takes the lParam of a key message. A key that makes a character is named by that character, the
// others by the table, and an unknown key gives an empty string and 0.
int GetKeyNameText(LONG ALParam, LPSTR ABuffer, int ASize) {
  if (!ABuffer || ASize <= 0) return 0;
  WORD Scan = static_cast<WORD>((ALParam >> 16) & 0xFF);
  bool Ext = (ALParam & (1 << 24)) != 0;
  String Name;
  UINT Vk = MapVirtualKey(Scan, MAPVK_VSC_TO_VK_EX);
  if (Vk >= 'A' && Vk <= 'Z')
    Name = String(1, static_cast<char>(Vk));
  else if (UINT Ch = MapVirtualKey(Vk, MAPVK_VK_TO_CHAR); Ch && Vk != VK_SPACE)
    Name = String(1, static_cast<char>(Ch));
  else if (Vk == VK_SPACE)
    Name = "Space";
  else {
    for (const TKeyScan& K : OtherScans)
      if (K.Scan == Scan) {
        // The extended flag picks between keys that share a scan code: 0x48 with the flag is "Up",
        // and without it the search passes VK_UP and reaches "Num 8".
        bool KExt = K.Vk == VK_HOME || K.Vk == VK_UP || K.Vk == VK_PRIOR || K.Vk == VK_LEFT ||
                    K.Vk == VK_RIGHT || K.Vk == VK_END || K.Vk == VK_DOWN || K.Vk == VK_NEXT ||
                    K.Vk == VK_INSERT || K.Vk == VK_DELETE || K.Vk == VK_DIVIDE;
        if (KExt == Ext || (!KExt && !Ext)) {
          Name = K.Name;
          if (KExt == Ext) break;
        }
      }
  }
  // Long names are cut to leave room for the terminator: a buffer of 4 turns "Page Up" into "Pag"
  // and the call returns 3.
  int N = std::min<int>(static_cast<int>(Name.size()), ASize - 1);
  std::memcpy(ABuffer, Name.data(), static_cast<size_t>(N));
  ABuffer[N] = 0;
  return N;
}

BOOL TranslateMessage(const MSG* AMsg) {
  if (!AMsg) return FALSE;
  if (AMsg->message != WM_KEYDOWN && AMsg->message != WM_SYSKEYDOWN) {
    // Releases report TRUE though no character is posted.
    return AMsg->message == WM_KEYUP || AMsg->message == WM_SYSKEYUP;
  }
  char16_t Buf[4];
  BYTE Keys[256];
  // Uses the state as of the last message taken, so it should be called before the next message is
  // fetched, or the modifiers may no longer be those of this key.
  GetKeyboardState(Keys);
  // A system key translates as if Alt were up: Alt+A makes WM_SYSCHAR 'a'.
  if (AMsg->message == WM_SYSKEYDOWN) {
    Keys[VK_MENU] &= static_cast<BYTE>(~KeyDown);
    Keys[VK_LMENU] &= static_cast<BYTE>(~KeyDown);
    Keys[VK_RMENU] &= static_cast<BYTE>(~KeyDown);
  }
  int N = ToUnicode(static_cast<UINT>(AMsg->wParam), static_cast<UINT>((AMsg->lParam >> 16) & 0xFF),
                    Keys, Buf, 4, 0);
  UINT CharMsg = AMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // Posted, not sent, so the character is handled after the key message, and the lParam of the key
  // goes with it.
  for (int I = 0; I < N; ++I) PostMessage(AMsg->hwnd, CharMsg, Buf[I], AMsg->lParam);
  return TRUE;
}

// [SECTION] Mouse tracking ------------------------------------------------------------------------

namespace {

// Ends tracking altogether. A request is good for one leave message, so a window that wants more
// has to call TrackMouseEvent again. With hover alone requested, tracking ends with no message.
void PostLeave() {
  if (!GTrack.Wnd) return;
  UINT Msg = (GTrack.Flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE;
  if (GTrack.Flags & TME_LEAVE) PostMessage(GTrack.Wnd->Handle, Msg, 0, 0);
  if (GTrack.HoverTimer) TimerKillSystem(GTrack.HoverTimer);
  GTrack = TTrack{};
}

void HoverTimerProc(UINT_PTR) {
  // A timer call that comes after the request was cancelled does nothing.
  if (!GTrack.Wnd || !(GTrack.Flags & TME_HOVER)) return;
  // The hover is reported once, so the timer is stopped at its first call.
  TimerKillSystem(GTrack.HoverTimer);
  GTrack.HoverTimer = 0;
  GTrack.Flags &= ~TME_HOVER;
  POINT P = GCursor;
  if (GTrack.Flags & TME_NONCLIENT) {
    LRESULT Hit = NcHitTest(GTrack.Wnd, P);
    PostMessage(GTrack.Wnd->Handle, WM_NCMOUSEHOVER, static_cast<WPARAM>(Hit), PointToLParam(P));
  } else {
    POINT O = WndClientOrigin(GTrack.Wnd);
    PostMessage(GTrack.Wnd->Handle, WM_MOUSEHOVER, KeyFlagsOf(GAsyncKeys),
                MAKELPARAM(static_cast<WORD>(P.x - O.x), static_cast<WORD>(P.y - O.y)));
  }
  // A leave request made along with the hover stays in force; otherwise nothing is left to track.
  if (!(GTrack.Flags & TME_LEAVE)) GTrack = TTrack{};
}

// The window and area the mouse really is over (the capture does not count for tracking).
TWnd* RealUnder(TWnd* AWnd, LRESULT& AHit, POINT AScreen) {
  // Without capture the hit test has already been made for this move, so its result is used again
  // and no second WM_NCHITTEST is sent.
  if (!GWinCapture) return AWnd;
  return InputHitTest(AScreen, AHit);
}

}  // namespace

void InputTrackMove(TWnd* AWnd, LRESULT AHit, POINT AScreen) {
  if (!GTrack.Wnd) return;
  TWnd* Under = RealUnder(AWnd, AHit, AScreen);
  // Computed after RealUnder, which may have replaced AHit: under capture the value passed in is
  // HTCLIENT wherever the mouse is.
  bool InClientNow = AHit == HTCLIENT;
  bool WantClient = !(GTrack.Flags & TME_NONCLIENT);
  // Rule: WM_MOUSELEAVE when the mouse leaves the window (or its tracked area).
  if (Under != GTrack.Wnd || InClientNow != WantClient) {
    PostLeave();
    return;
  }
  if ((GTrack.Flags & TME_HOVER) && GTrack.HoverTimer) {
    int CX = 4, CY = 4;
    // HoverPos moves only when the limit is passed, so slow drift adds up. From 100, a move to 102
    // lets the timer run on, and 103 restarts it with the full time.
    if (std::abs(AScreen.x - GTrack.HoverPos.x) > CX / 2 ||
        std::abs(AScreen.y - GTrack.HoverPos.y) > CY / 2) {
      GTrack.HoverPos = AScreen;
      TimerKillSystem(GTrack.HoverTimer);
      GTrack.HoverTimer = TimerSetSystem(GTrack.HoverTime, HoverTimerProc, 0);
    }
  }
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* AEvent) {
  if (!AEvent || AEvent->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A query fills the caller's struct and changes nothing; with no request active the window comes
  // back null.
  if (AEvent->dwFlags & TME_QUERY) {
    AEvent->dwFlags = GTrack.Flags;
    AEvent->hwndTrack = GTrack.Wnd ? GTrack.Wnd->Handle : nullptr;
    AEvent->dwHoverTime = GTrack.HoverTime;
    return TRUE;
  }
  TWnd* W = WndFromHandle(AEvent->hwndTrack);
  if (!W) return FALSE;
  if (AEvent->dwFlags & TME_CANCEL) {
    // Cancelling for a window that is not tracked succeeds without any effect.
    if (GTrack.Wnd == W) {
      GTrack.Flags &= ~(AEvent->dwFlags & (TME_LEAVE | TME_HOVER));
      if (!(GTrack.Flags & TME_HOVER) && GTrack.HoverTimer) {
        TimerKillSystem(GTrack.HoverTimer);
        GTrack.HoverTimer = 0;
      }
      // Once neither message is wanted the request is dropped whole, so the non-client flag does
      // not linger.
      if (!(GTrack.Flags & (TME_LEAVE | TME_HOVER))) GTrack = TTrack{};
    }
    return TRUE;
  }
  LRESULT Hit = HTNOWHERE;
  TWnd* Under = InputHitTest(GCursor, Hit);
  bool WantClient = !(AEvent->dwFlags & TME_NONCLIENT);
  // There is only one request, so the window that held it gets its leave message before it is
  // replaced, even if the new request fails the test below.
  if (GTrack.Wnd && GTrack.Wnd != W) PostLeave();
  // Rule: a window the mouse is not over gets its WM_MOUSELEAVE at once.
  if (Under != W || (Hit == HTCLIENT) != WantClient) {
    if (AEvent->dwFlags & TME_LEAVE)
      PostMessage(W->Handle, WantClient ? WM_MOUSELEAVE : WM_NCMOUSELEAVE, 0, 0);
    // A hover request is dropped here, since the mouse is not over the wanted area.
    return TRUE;
  }
  GTrack.Wnd = W;
  // Leave and hover add up over calls for the same window, so asking for hover later keeps an
  // earlier leave request. The area comes from the newest call alone.
  GTrack.Flags = (GTrack.Flags & (TME_LEAVE | TME_HOVER)) |
                 (AEvent->dwFlags & (TME_LEAVE | TME_HOVER | TME_NONCLIENT));
  if (AEvent->dwFlags & TME_HOVER) {
    GTrack.HoverTime =
        AEvent->dwHoverTime == HOVER_DEFAULT ? 400 : std::max<DWORD>(AEvent->dwHoverTime, 1);
    GTrack.HoverPos = GCursor;
    // A repeated hover request starts the wait afresh; the old timer must go first, or two would
    // run and one could no longer be stopped.
    if (GTrack.HoverTimer) TimerKillSystem(GTrack.HoverTimer);
    GTrack.HoverTimer = TimerSetSystem(GTrack.HoverTime, HoverTimerProc, 0);
  }
  return TRUE;
}
