// Focus and activation.
//
// Activating a window: the old active window gets WM_NCACTIVATE(FALSE) and
// WM_ACTIVATE(WA_INACTIVE); the new one comes to the top, gets WM_ACTIVATEAPP when the program had
// no active window, WM_NCACTIVATE(TRUE) and WM_ACTIVATE; DefWindowProc's WM_ACTIVATE gives it the
// focus, and the focus is put on it anyway when it is not inside it afterwards. Focus changes are
// made before WM_KILLFOCUS and WM_SETFOCUS arrive, so a handler that asks GetFocus sees the new
// state.

#include "win/Win_p.h"

TWnd* GWinFocus = nullptr;
TWnd* GWinActive = nullptr;

namespace {

HWND H(TWnd* AWnd) { return AWnd ? AWnd->Handle : nullptr; }

void SendActivateApp(bool AActive) {
  std::vector<HWND> Tops;
  for (TWnd* C = WndDesktop()->FirstChild; C; C = C->Next) Tops.push_back(C->Handle);
  for (HWND X : Tops)
    if (TWnd* W = WndFind(X))
      WndSend(W, WM_ACTIVATEAPP, AActive ? TRUE : FALSE, GetCurrentThreadId());
}

void SetFocusWindow(TWnd* ANew) {
  TWnd* Old = GWinFocus;
  if (Old == ANew) return;
  TWndPin OldPin(Old);
  TWndPin NewPin(ANew);
  GWinFocus = ANew;
  // Rule: the focus has changed already when WM_KILLFOCUS and WM_SETFOCUS arrive.
  if (Old && !Old->Destroyed) WndSend(Old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(H(ANew)), 0);
  if (GWinFocus != ANew) return;  // the handler moved it on
  if (ANew && !ANew->Destroyed)
    WndSend(ANew, WM_SETFOCUS, reinterpret_cast<WPARAM>(Old ? Old->Handle : nullptr), 0);
}

bool SetActive(TWnd* ANew, WORD AHow) {
  TWnd* Old = GWinActive;
  if (Old == ANew) return true;
  TWndPin OldPin(Old);
  TWndPin NewPin(ANew);
  if (Old && !Old->Destroyed) {
    WndSend(Old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(H(ANew)));
    WndSend(Old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (Old->Style & WS_MINIMIZE) ? 1 : 0),
            reinterpret_cast<LPARAM>(H(ANew)));
    // A window activated by the handlers wins.
    if (GWinActive != Old) return false;
  }
  GWinActive = ANew;
  if (ANew && ANew->Destroyed) GWinActive = ANew = nullptr;
  Drv()->SetActiveWindow_sys(H(ANew));
  if (!ANew) {
    if (Old) SendActivateApp(false);
    SetFocusWindow(nullptr);
    return true;
  }
  // Rule: an activated window comes to the top of its band.
  WinPosSet(ANew, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  if (ANew->Destroyed || GWinActive != ANew) return false;
  if (!Old) SendActivateApp(true);
  WndSend(ANew, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(H(Old)));
  WndSend(ANew, WM_ACTIVATE, MAKEWPARAM(AHow, (ANew->Style & WS_MINIMIZE) ? 1 : 0),
          reinterpret_cast<LPARAM>(H(Old)));
  // Rule: after activation the focus is inside the active window.
  if (GWinActive == ANew && !ANew->Destroyed) {
    if (!GWinFocus || WndTopLevel(GWinFocus) != ANew) SetFocusWindow(ANew);
  }
  return GWinActive == ANew;
}

// The window that becomes active when AGone stops being: its owner, or the topmost visible,
// enabled top-level window that takes activation.
TWnd* NextActive(TWnd* AGone) {
  for (TWnd* O = AGone->Owner; O; O = O->Owner)
    if (!O->Destroying && O->Visible() && O->Enabled() && !(O->ExStyle & WS_EX_NOACTIVATE))
      return O;
  for (TWnd* C = WndDesktop()->FirstChild; C; C = C->Next) {
    if (C == AGone || C->Destroying || !C->Visible() || !C->Enabled()) continue;
    if (C->ExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) continue;
    if (C->Style & WS_MINIMIZE) continue;
    return C;
  }
  return nullptr;
}

}  // namespace

bool FocusActivate(TWnd* AWnd, WORD AHow) {
  TWnd* T = AWnd ? WndTopLevel(AWnd) : nullptr;
  if (AWnd && !T) return false;
  return SetActive(T, AHow);
}

void FocusWindowGone(TWnd* AWnd, bool ADestroying) {
  if (GWinActive && (GWinActive == AWnd || WndIsDescendant(AWnd, GWinActive))) {
    TWnd* Gone = GWinActive;
    SetActive(NextActive(Gone), WA_ACTIVE);
    if (GWinActive == Gone && ADestroying) GWinActive = nullptr;
  }
  if (ADestroying && GWinFocus && (GWinFocus == AWnd || WndIsDescendant(AWnd, GWinFocus))) {
    TWnd* P = AWnd->IsChild() && AWnd->Parent && !AWnd->Parent->Desktop && !AWnd->Parent->Destroying
                  ? AWnd->Parent
                  : nullptr;
    SetFocusWindow(P);
    if (GWinFocus && (GWinFocus == AWnd || WndIsDescendant(AWnd, GWinFocus))) GWinFocus = nullptr;
  }
}

void FocusReset() {
  GWinFocus = nullptr;
  GWinActive = nullptr;
}

HWND SetFocus(HWND AWnd) {
  TWnd* Old = GWinFocus;
  HWND OldHandle = H(Old);
  if (!AWnd) {
    SetFocusWindow(nullptr);
    return OldHandle;
  }
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return nullptr;
  if (W == Old) return OldHandle;
  // Rule: a window inside a minimised or disabled window cannot take the focus.
  TWnd* Top = W;
  for (TWnd* X = W; X && !X->Desktop; X = X->Parent) {
    if (X->Style & (WS_MINIMIZE | WS_DISABLED)) return nullptr;
    Top = X;
    if (!X->IsChild()) break;
  }
  TWndPin Pin(W);
  if (Top != GWinActive) {
    if (!SetActive(Top, WA_ACTIVE)) return nullptr;
    if (W->Destroyed || GWinActive != Top) return nullptr;
  }
  SetFocusWindow(W);
  return OldHandle;
}

HWND GetFocus() { return H(GWinFocus); }

HWND SetActiveWindow(HWND AWnd) {
  HWND Old = H(GWinActive);
  if (!AWnd) {
    SetActive(nullptr, WA_INACTIVE);
    return Old;
  }
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return nullptr;
  // A child window cannot be the active window; Win32 answers with the current one.
  if (W->IsChild() && !W->IsTopLevel()) return Old;
  SetActive(W, WA_ACTIVE);
  return Old;
}

HWND GetActiveWindow() { return H(GWinActive); }
HWND GetForegroundWindow() { return H(GWinActive); }

BOOL SetForegroundWindow(HWND AWnd) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  TWnd* T = WndTopLevel(W);
  return T && SetActive(T, WA_ACTIVE) ? TRUE : FALSE;
}
