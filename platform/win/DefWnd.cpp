// DefWindowProc: what a window does with a message its procedure leaves alone. The non-client
// messages go to the non-client unit (NcDefMessage), the scroll-bar commands to the scroll-bar
// unit, the menu commands (SC_KEYMENU, SC_MOUSEMENU) to the menu loop.

#include "win/Win_p.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes at most AMax bytes including the terminator and returns the count without it. With the
// text bytes 61 C3 A9 and AMax 3, N starts at 2, byte 2 is a continuation byte, so N drops to 1
// and the caller gets one letter and a zero.
LRESULT CopyText(const String& AText, WPARAM AMax, LPARAM ABuffer) {
  char* Out = reinterpret_cast<char*>(ABuffer);
  // AMax is unsigned: without the test for 0, AMax - 1 would wrap round to a huge limit and the
  // copy would run past the buffer.
  if (!Out || AMax == 0) return 0;
  size_t N = std::min<size_t>(AText.size(), AMax - 1);
  // A UTF-8 sequence is never cut in two.
  while (N > 0 && N < AText.size() && (static_cast<unsigned char>(AText[N]) & 0xC0) == 0x80) --N;
  std::memcpy(Out, AText.data(), N);
  Out[N] = 0;
  return static_cast<LRESULT>(N);
}

// A null text counts as an empty one. WS_CAPTION is made of two style bits, hence the comparison
// with the whole mask below: a window with WS_BORDER alone would pass a plain non-zero test.
void SetText(TWnd* AWnd, LPCSTR AText) {
  AWnd->Text = AText ? AText : "";
  if (AWnd->Surface) Drv()->SetSurfaceText_sys(AWnd->Handle, AWnd->Text);
  // A caption shows the new text.
  if ((AWnd->Style & WS_CAPTION) == WS_CAPTION) NcPaint(AWnd, nullptr);
}

// Opposite edges and corners share one cursor. Null means the hit is no sizing part, and
// SetCursorDefault then falls back to the arrow.
HCURSOR SizingCursor(LRESULT AHit) {
  switch (AHit) {
    case HTLEFT:
    case HTRIGHT:
      return LoadCursor(nullptr, IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM:
      return LoadCursor(nullptr, IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      return LoadCursor(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return LoadCursor(nullptr, IDC_SIZENESW);
    default:
      return nullptr;
  }
}

LRESULT SetCursorDefault(TWnd* AWnd, WPARAM AWParam, LPARAM ALParam) {
  // The hit code is signed: HTERROR is -2 and travels as 0xFFFE in the low word. Without the cast
  // to SHORT it would read as 65534 and miss the test below.
  LRESULT Hit = static_cast<SHORT>(LOWORD(ALParam));
  WORD Msg = HIWORD(ALParam);
  // Rule: the parent chooses first; a parent that set the cursor ends the search.
  if (AWnd->IsChild() && AWnd->Parent && !AWnd->Parent->Desktop)
    if (WndSend(AWnd->Parent, WM_SETCURSOR, AWParam, ALParam)) return TRUE;
  if (Hit == HTERROR) {
    if (Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN || Msg == WM_MBUTTONDOWN ||
        Msg == WM_XBUTTONDOWN)
      MessageBeep(0);
    return FALSE;
  }
  if (Hit == HTCLIENT) {
    HCURSOR C = AWnd->Class ? AWnd->Class->Cursor : nullptr;
    // A class without a cursor leaves the current one alone and answers FALSE.
    if (C) {
      SetCursor(C);
      return TRUE;
    }
    return FALSE;
  }
  if (HCURSOR C = SizingCursor(Hit)) {
    SetCursor(C);
    return TRUE;
  }
  // The arrow is set but reported as FALSE, so a child that asked this window first still goes on
  // to its own choice.
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return FALSE;
}

// Works in two coordinate systems: the frame is drawn with the origin at the window's corner, then
// the origin moves to the client area for everything after it. The outer SaveDC and RestoreDC pair
// undoes both that shift and the clip.
void PrintWindowInto(TWnd* AWnd, HDC ADC, LPARAM AFlags) {
  if ((AFlags & PRF_CHECKVISIBLE) && !WndReallyVisible(AWnd)) return;
  TFrameLayout L = NcLayoutOf(AWnd);
  // The client area's offset from the window's corner: a client left of 108 in a window whose left
  // is 100 gives x 8.
  POINT ClientAt{AWnd->Client.left - AWnd->Window.left, AWnd->Client.top - AWnd->Window.top};
  int Saved = SaveDC(ADC);
  if (AFlags & PRF_NONCLIENT) {
    // The frame is painted by the painter into the given context, in window coordinates.
    TFrameState S;
    S.Wnd = AWnd->Handle;
    S.Style = AWnd->Style;
    S.ExStyle = AWnd->ExStyle;
    S.Active = AWnd->NcActive;
    S.Text = AWnd->Text;
    TFramePainter* P = GetFramePainter();
    if (L.Border != fbrNone) P->DrawBorder(ADC, L, S);
    if (!RectEmpty(L.Caption)) P->DrawCaption(ADC, L, S);
    if (!RectEmpty(L.MenuBar)) {
      P->DrawMenuBar(ADC, L.MenuBar, S);
      MenuBarPaint(AWnd, ADC, L, S);
    }
    if (L.EdgeWidth) P->DrawClientEdge(ADC, L, S);
    OffsetViewportOrgEx(ADC, ClientAt.x, ClientAt.y, nullptr);
  }
  // Set after the origin has moved, so the rectangle is in client coordinates. It stays in force
  // for the children too, which therefore cannot print outside this client area.
  IntersectClipRect(ADC, 0, 0, AWnd->ClientWidth(), AWnd->ClientHeight());
  if (AFlags & PRF_ERASEBKGND) WndSend(AWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ADC), 0);
  if (AFlags & PRF_CLIENT) WndSend(AWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(ADC), AFlags);
  if (AFlags & PRF_CHILDREN) {
    // Handles are collected first, not pointers, because printing a child runs its window
    // procedure, which may destroy siblings; WndFind then skips those that are gone. The walk from
    // last to first puts the first child on top where children overlap.
    std::vector<HWND> Kids;
    for (TWnd* C = AWnd->LastChild; C; C = C->Prev)
      if (C->Visible()) Kids.push_back(C->Handle);
    for (HWND H : Kids) {
      TWnd* C = WndFind(H);
      if (!C) continue;
      // Each child gets its own saved state, so its offset does not add to that of the next one.
      int S2 = SaveDC(ADC);
      OffsetViewportOrgEx(ADC, C->Window.left, C->Window.top, nullptr);
      // PRF_NONCLIENT is added whatever the caller asked for, so children print with their frames.
      // A child that leaves WM_PRINT to DefWindowProc comes back into this function and prints its
      // own children in turn.
      WndSend(C, WM_PRINT, reinterpret_cast<WPARAM>(ADC), AFlags | PRF_NONCLIENT);
      RestoreDC(ADC, S2);
    }
  }
  RestoreDC(ADC, Saved);
}

}  // namespace

LRESULT DefWindowProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TWnd* W = WndFind(AWnd);
  if (!W) return 0;
  // The pin is held until the function returns, since several cases go on using W after sending
  // messages that run foreign code: WM_WINDOWPOSCHANGED sends WM_MOVE and then reads the style and
  // client size.
  TWndPin Pin(W);
  bool Handled = false;
  // The non-client unit sees each message before the switch does. Handled is separate from the
  // result because 0 is a valid answer to many messages.
  LRESULT R = NcDefMessage(W, AMsg, AWParam, ALParam, Handled);
  if (Handled) return R;
  switch (AMsg) {
    case WM_NCCREATE: {
      auto* CS = reinterpret_cast<CREATESTRUCT*>(ALParam);
      // The name may be a resource number in place of a pointer; IS_INTRESOURCE keeps such a value
      // from being read as a string.
      if (CS && CS->lpszName && !IS_INTRESOURCE(CS->lpszName)) W->Text = CS->lpszName;
      if (W->Surface) Drv()->SetSurfaceText_sys(AWnd, W->Text);
      if (W->Style & WS_VSCROLL) ScrollState(W, true, true);
      if (W->Style & WS_HSCROLL) ScrollState(W, false, true);
      // FALSE here would make the creation of the window fail.
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      // The client area is what the frame leaves (both forms of the message).
      RECT* Rc = AWParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(ALParam)->rgrc[0]
                         : reinterpret_cast<RECT*>(ALParam);
      if (Rc) *Rc = NcClientFromWindow(W, *Rc);
      return 0;
    }
    case WM_NCHITTEST:
      return NcHitTest(W, POINT{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)});
    case WM_NCPAINT:
      NcPaint(W, reinterpret_cast<HRGN>(AWParam));
      return 0;
    case WM_NCACTIVATE: {
      // The flag is stored before painting, because the frame's look depends on it.
      W->NcActive = AWParam != 0;
      NcPaint(W, nullptr);
      // Captions of child windows (forms inside the window) follow its activation.
      struct TKids {
        static void Repaint(TWnd* AParent) {
          for (TWnd* C = AParent->FirstChild; C; C = C->Next) {
            // A hidden child is skipped together with its whole subtree, since nothing below it
            // shows.
            if (!C->Visible()) continue;
            if ((C->Style & WS_CAPTION) == WS_CAPTION) NcPaint(C, nullptr);
            Repaint(C);
          }
        }
      };
      if (W->IsTopLevel()) TKids::Repaint(W);
      return TRUE;
    }
    case WM_NCDESTROY:
      W->HScroll.reset();
      W->VScroll.reset();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT PS;
      // BeginPaint validates the update region even though nothing is drawn. Without the pair the
      // region would stay invalid and WM_PAINT would keep coming back.
      if (BeginPaint(AWnd, &PS)) EndPaint(AWnd, &PS);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH B = W->Class ? GdiResolveBrush(W->Class->Background) : nullptr;
      // Answering 0 tells the sender that the background is still to be erased, which BeginPaint
      // passes on in fErase.
      if (!B) return 0;
      RECT C{0, 0, W->ClientWidth(), W->ClientHeight()};
      FillRect(reinterpret_cast<HDC>(AWParam), &C, B);
      return 1;
    }
    case WM_ICONERASEBKGND:
      return 1;
    case WM_SETTEXT:
      SetText(W, reinterpret_cast<LPCSTR>(ALParam));
      return TRUE;
    case WM_GETTEXT:
      return CopyText(W->Text, AWParam, ALParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(W->Text.size());
    case WM_SETCURSOR:
      return SetCursorDefault(W, AWParam, ALParam);
    case WM_MOUSEACTIVATE:
      // Rule: a child asks its parent first; a parent's answer wins.
      if (W->IsChild() && W->Parent && !W->Parent->Desktop)
        if (LRESULT P = WndSend(W->Parent, WM_MOUSEACTIVATE, AWParam, ALParam)) return P;
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      // A minimised window has no client area to type into, so it takes no focus when activated.
      if (LOWORD(AWParam) != WA_INACTIVE && !(W->Style & WS_MINIMIZE)) SetFocus(AWnd);
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // The wheel goes up the chain of parents until one uses it.
      if (W->IsChild() && W->Parent && !W->Parent->Desktop)
        return WndSend(W->Parent, AMsg, AWParam, ALParam);
      return 0;
    case WM_CONTEXTMENU:
      if (W->IsChild() && W->Parent && !W->Parent->Desktop)
        return WndSend(W->Parent, AMsg, AWParam, ALParam);
      return 0;
    case WM_RBUTTONUP: {
      // The mouse message carries client coordinates, WM_CONTEXTMENU screen coordinates, hence the
      // conversion. The message goes to this window first; unhandled, it climbs the parents
      // through the case above.
      POINT P{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
      ClientToScreen(AWnd, &P);
      WndSend(W, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(AWnd), PointToLParam(P));
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      // The high bit of the key state says that the key is down now.
      bool Shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      bool Ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
      if (AWParam == VK_APPS || (AWParam == VK_F10 && Shift)) {
        // Both words 0xFFFF read as the point (-1, -1), the mark of a context menu asked for by
        // keyboard, with no mouse position.
        WndSend(W, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(AWnd), MAKELPARAM(0xFFFF, 0xFFFF));
        return 0;
      }
      // Rule: Alt or F10 pressed and released alone enters the menu bar of the top-level window.
      if (AMsg == WM_SYSKEYUP && (AWParam == VK_MENU || AWParam == VK_F10) &&
          InputLoneKeyUp(static_cast<int>(AWParam)) && !Shift && !Ctrl)
        if (TWnd* T = WndTopLevel(W)) WndSend(T, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    }
    // Bit 29 of the parameter says that Alt was down. The command is posted, not sent, so that the
    // window is closed only after this key message has been dealt with.
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window.
      if (AWParam == VK_F4 && (ALParam & (1 << 29)))
        if (TWnd* T = WndTopLevel(W)) PostMessage(T->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCHAR:
      // Rule: Alt with a character goes to the top-level window as WM_SYSCOMMAND SC_KEYMENU: its
      // menu bar opens the entry with that accelerator, a window without one beeps (Alt+Tab and
      // Alt+Escape belong to the desktop).
      if ((ALParam & (1 << 29)) && AWParam != '\t' && AWParam != 0x1B)
        if (TWnd* T = WndTopLevel(W)) WndSend(T, WM_SYSCOMMAND, SC_KEYMENU, AWParam);
      return 0;
    case WM_SYSCOMMAND: {
      POINT P{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
      // The low four bits of a system command are not part of its number: SC_SIZE is 0xF000, and
      // 0xF003 still lands in its case. NcMoveSize gets the unmasked value, so those bits are not
      // lost to it.
      switch (AWParam & 0xFFF0) {
        case SC_CLOSE:
          // Closing goes through WM_CLOSE so that the window's procedure can refuse. Only when it
          // leaves that message alone does the WM_CLOSE case below destroy the window.
          if (!(W->Class && (W->Class->Style & CS_NOCLOSE))) WndSend(W, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(AWnd, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(AWnd, SW_MAXIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(AWnd, SW_RESTORE);
          return 0;
        case SC_MOVE:
        case SC_SIZE:
          NcMoveSize(W, AWParam, P);
          return 0;
        case SC_VSCROLL:
          ScrollTrack(W, true, P);
          return 0;
        case SC_HSCROLL:
          ScrollTrack(W, false, P);
          return 0;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
          MenuSysCommand(W, AWParam, ALParam);
          return 0;
        default:
          return 0;
      }
    }
    case WM_CLOSE:
      DestroyWindow(AWnd);
      return 0;
    case WM_CANCELMODE:
      // Rule: a menu the window owns closes, and the capture goes.
      MenuCancelMode(W);
      if (GetCapture() == AWnd) ReleaseCapture();
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto* P = reinterpret_cast<WINDOWPOS*>(ALParam);
      // Resizable and overlapped windows keep to the size limits they report.
      if (P && !(P->flags & SWP_NOSIZE) &&
          ((W->Style & WS_THICKFRAME) || !(W->Style & (WS_POPUP | WS_CHILD))) &&
          !(W->Style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        // The defaults are filled in before the question goes out, so a window that changes just
        // one field leaves usable values in the others.
        MINMAXINFO MMI;
        RECT Work = Drv()->WorkArea_sys();
        MMI.ptMaxSize = POINT{Work.right - Work.left, Work.bottom - Work.top};
        MMI.ptMaxPosition = POINT{Work.left, Work.top};
        MMI.ptMinTrackSize =
            POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        MMI.ptMaxTrackSize =
            POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        WndSend(W, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&MMI));
        P->cx = std::clamp<int>(P->cx, std::min<int>(MMI.ptMinTrackSize.x, P->cx),
                                MMI.ptMaxTrackSize.x);
        P->cy = std::clamp<int>(P->cy, std::min<int>(MMI.ptMinTrackSize.y, P->cy),
                                MMI.ptMaxTrackSize.y);
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* P = reinterpret_cast<WINDOWPOS*>(ALParam);
      // WM_MOVE and WM_SIZE are sent from here, so a procedure that handles WM_WINDOWPOSCHANGED
      // without passing it on does not get them by this way.
      if (!P) return 0;
      // Rule: the client area's move and size reach the window as WM_MOVE and WM_SIZE.
      if (!(P->flags & SWP_NOCLIENTMOVE))
        WndSend(W, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(W->Client.left), static_cast<WORD>(W->Client.top)));
      // A change of state is reported even if the client size stayed the same. Minimised is tested
      // first and wins if both style bits are set.
      if (!(P->flags & SWP_NOCLIENTSIZE) || (P->flags & SWP_STATECHANGED)) {
        WPARAM Type = (W->Style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (W->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                 : SIZE_RESTORED;
        WndSend(
            W, WM_SIZE, Type,
            MAKELPARAM(static_cast<WORD>(W->ClientWidth()), static_cast<WORD>(W->ClientHeight())));
      }
      return 0;
    }
    // Switching redraw on sets WS_VISIBLE without regard to its former value, so a window hidden
    // before counts as shown afterwards.
    case WM_SETREDRAW:
      // Without redrawing the window counts as hidden, silently.
      if (AWParam)
        W->Style |= WS_VISIBLE;
      else
        W->Style &= ~WS_VISIBLE;
      WndGeometryChanged();
      return 0;
    case WM_SETICON: {
      // The old icon is returned so that the caller can dispose of it. Any type other than
      // ICON_BIG means the small icon, here and in WM_GETICON.
      HICON Old = AWParam == ICON_BIG ? W->IconBig : W->IconSmall;
      (AWParam == ICON_BIG ? W->IconBig : W->IconSmall) = reinterpret_cast<HICON>(ALParam);
      return reinterpret_cast<LRESULT>(Old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(AWParam == ICON_BIG ? W->IconBig : W->IconSmall);
    case WM_PRINT:
      PrintWindowInto(W, reinterpret_cast<HDC>(AWParam), ALParam);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC DC = reinterpret_cast<HDC>(AWParam);
      // Edits and list boxes take the window colour, the others the face colour. The text
      // background and the returned brush use the same colour index, so the cells behind the
      // letters blend into the control.
      bool Window = AMsg == WM_CTLCOLOREDIT || AMsg == WM_CTLCOLORLISTBOX;
      SetTextColor(DC, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(DC, GetSysColor(Window ? COLOR_WINDOW : COLOR_3DFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(Window ? COLOR_WINDOW : COLOR_3DFACE));
    }
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      // TRUE is consent: the session may end, and a minimised window may be opened.
      return TRUE;
    default:
      return 0;
  }
}
