// Non-client area: the frame's layout, WM_NCCALCSIZE, WM_NCHITTEST, WM_NCPAINT through the frame
// painter, and the non-client mouse (caption buttons, moving and sizing). Called from
// DefWindowProc.
//
// Frame layout, from the window's edge inwards: the outer border (sizing 4, dialog 3, thin 1
// pixel), the caption (23, a tool window's 19), the menu bar of a top-level window with a menu
// (rows of 20), the client edge (2 for WS_EX_CLIENTEDGE, 1 for WS_EX_STATICEDGE), the vertical
// scroll bar at the right and the horizontal one at the bottom (17 each). A top-level window with a
// caption or a sizing border gets those two from the desktop, outside its window rectangle: its
// layout starts with the menu bar.

#include "win/Win_p.h"

#include <algorithm>

namespace {

// The caption button being tracked, for drawing it pressed.
struct TButtonTrack {
  // Null while no caption button is held. NcPaint compares it with the window being drawn, so only
  // that window shows a pressed button.
  TWnd* Wnd = nullptr;
  LRESULT Hit = 0;
  // Whether the cursor is over the held button. When it slides off, the button is drawn up but the
  // tracking goes on.
  bool Inside = false;
} GButtonTrack;

// Gives -1 for a hit code that is no caption button. The maximise hit becomes fbRestore on a
// maximised window, which has to agree with the button NcPaint draws in that place.
int ButtonOfHit(LRESULT AHit, bool AMaximized) {
  switch (AHit) {
    case HTCLOSE:
      return fbClose;
    case HTMAXBUTTON:
      return AMaximized ? fbRestore : fbMaximize;
    case HTMINBUTTON:
      return fbMinimize;
    case HTHELP:
      return fbHelp;
    default:
      return -1;
  }
}

}  // namespace

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask is compared; a plain bit
// test would take a thin-bordered popup for a captioned one.
bool NcHasDesktopFrame(DWORD AStyle, DWORD /*AExStyle*/, bool ATopLevel) {
  return ATopLevel && ((AStyle & WS_CAPTION) == WS_CAPTION || (AStyle & WS_THICKFRAME));
}

// Works in window coordinates with the origin at the window's corner. R starts as the whole
// window, each part cuts its strip off R, and what is left is the client area. For example, a
// 200x100 child with a sizing border and a caption goes to 4,4,196,96 after the border and to
// 4,27,196,96 after the caption.
TFrameLayout NcLayout(const TWnd* AWnd, int AWidth, int AHeight) {
  TFrameLayout L;
  L.Window = RECT{0, 0, AWidth, AHeight};
  RECT R = L.Window;
  DWORD S = AWnd->Style, X = AWnd->ExStyle;
  bool TopLevel = AWnd->Parent && AWnd->Parent->Desktop;
  // A minimised window has no parts at all; NcHitTest and NcPaint both deal with that state before
  // they look at any.
  if (S & WS_MINIMIZE) {
    L.Client = RECT{0, 0, 0, 0};
    return L;
  }
  if (!NcHasDesktopFrame(S, X, TopLevel)) {
    // The sizing style is tested first because a captioned window also has the WS_DLGFRAME and
    // WS_BORDER bits and would otherwise get a thinner border.
    if (S & WS_THICKFRAME) {
      L.Border = fbrSizing;
      L.BorderWidth = GetSystemMetrics(SM_CXFRAME);
    } else if ((S & WS_DLGFRAME) || (X & WS_EX_DLGMODALFRAME)) {
      L.Border = fbrDialog;
      L.BorderWidth = GetSystemMetrics(SM_CXDLGFRAME);
    } else if (S & WS_BORDER) {
      L.Border = fbrThin;
      L.BorderWidth = GetSystemMetrics(SM_CXBORDER);
    }
    R.left += L.BorderWidth;
    R.top += L.BorderWidth;
    R.right -= L.BorderWidth;
    R.bottom -= L.BorderWidth;
    if ((S & WS_CAPTION) == WS_CAPTION) {
      L.ToolCaption = (X & WS_EX_TOOLWINDOW) != 0;
      int CH = GetSystemMetrics(L.ToolCaption ? SM_CYSMCAPTION : SM_CYCAPTION);
      L.Caption = RECT{R.left, R.top, R.right, R.top + CH};
      R.top += CH;
      // Buttons from the right: close, then maximise and minimise; help only without them.
      int BW = GetSystemMetrics(L.ToolCaption ? SM_CXSMSIZE : SM_CXSIZE);
      // A button is never taller than the caption, so the centring below cannot give a negative
      // offset.
      int BH = std::min(CH, GetSystemMetrics(L.ToolCaption ? SM_CYSMSIZE : SM_CYSIZE));
      int Top = L.Caption.top + (CH - BH) / 2;
      int Right = L.Caption.right;
      // Places one button at the right end of the free space and moves that end left. A button
      // that does not fit leaves its rectangle untouched, and NcPaint skips empty ones. As the
      // width is the same for each, the later ones do not fit either.
      auto Take = [&](RECT& AButton) {
        if (Right - BW < L.Caption.left) return;
        AButton = RECT{Right - BW, Top, Right, Top + BH};
        Right -= BW;
      };
      if (S & WS_SYSMENU) {
        Take(L.CloseButton);
        // One of the two styles is enough to reserve both places. The button whose style is
        // missing is drawn disabled by NcPaint and its press is ignored in NcDefMessage.
        if (!L.ToolCaption && (S & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
          Take(L.MaxButton);
          Take(L.MinButton);
        } else if (X & WS_EX_CONTEXTHELP) {
          Take(L.HelpButton);
        }
        if (!L.ToolCaption && !(X & WS_EX_DLGMODALFRAME)) {
          int IS = GetSystemMetrics(SM_CXSMICON);
          int IT = L.Caption.top + (CH - IS) / 2;
          L.SysIcon = RECT{L.Caption.left + 2, IT, L.Caption.left + 2 + IS, IT + IS};
        }
      }
    }
  }
  // Only a window without WS_CHILD has its Id taken for a menu; for a child the same CreateWindow
  // parameter is the control's identifier.
  if (!(S & WS_CHILD) && AWnd->Id != 0) {
    // Rule: the bar takes as many rows as its entries need at this width.
    int MH = MenuBarHeight(AWnd, R.right - R.left);
    // The bar's rectangle stops at the bottom of the space, but R.top moves on by the full height
    // and may pass R.bottom. The clamp before L.Client is set makes up for that.
    L.MenuBar = RECT{R.left, R.top, R.right, std::min(R.bottom, R.top + MH)};
    R.top += MH;
  }
  if (X & WS_EX_CLIENTEDGE)
    L.EdgeWidth = GetSystemMetrics(SM_CXEDGE);
  else if (X & WS_EX_STATICEDGE)
    L.EdgeWidth = GetSystemMetrics(SM_CXBORDER);
  if (L.EdgeWidth) {
    // Taken before R shrinks, so it encloses the scroll bars and the client area as well as the
    // edge itself. NcHitTest must therefore test it last.
    L.EdgeOuter = R;
    R.left += L.EdgeWidth;
    R.top += L.EdgeWidth;
    R.right -= L.EdgeWidth;
    R.bottom -= L.EdgeWidth;
  }
  int SX = GetSystemMetrics(SM_CXVSCROLL), SY = GetSystemMetrics(SM_CYHSCROLL);
  // A bar without room for its own thickness is left out and the space stays with the client area:
  // at 16 pixels wide there is no 17 pixel vertical bar. Both tests use R before either bar is cut
  // off.
  bool V = (S & WS_VSCROLL) && R.right - R.left >= SX;
  bool H = (S & WS_HSCROLL) && R.bottom - R.top >= SY;
  bool Left = (X & WS_EX_LEFTSCROLLBAR) != 0;
  if (V) {
    L.VScroll = Left ? RECT{R.left, R.top, R.left + SX, R.bottom}
                     : RECT{R.right - SX, R.top, R.right, R.bottom};
    if (Left)
      R.left += SX;
    else
      R.right -= SX;
  }
  if (H) {
    L.HScroll = RECT{R.left, R.bottom - SY, R.right, R.bottom};
    R.bottom -= SY;
    // The vertical bar was laid out over the full height, before the horizontal one was known, and
    // is shortened here. With R at 0,0,200,100 and both bars: vertical 183,0,200,83, horizontal
    // 0,83,183,100, corner 183,83,200,100, client 0,0,183,83.
    if (V) {
      L.VScroll.bottom -= SY;
      L.SizeBox = RECT{L.VScroll.left, L.HScroll.top, L.VScroll.right, L.HScroll.bottom};
    }
  }
  // A window smaller than its frame gets an empty client area and not an inverted one.
  R.right = std::max(R.right, R.left);
  R.bottom = std::max(R.bottom, R.top);
  L.Client = R;
  return L;
}

TFrameLayout NcLayoutOf(const TWnd* AWnd) {
  return NcLayout(AWnd, AWnd->Window.right - AWnd->Window.left,
                  AWnd->Window.bottom - AWnd->Window.top);
}

// Works out the client area for a proposed window rectangle without touching the window, in the
// coordinates AWindow is given in. A dialog border on a window at 50,60 puts the client area's
// corner at 53,63.
RECT NcClientFromWindow(const TWnd* AWnd, const RECT& AWindow) {
  TFrameLayout L = NcLayout(AWnd, AWindow.right - AWindow.left, AWindow.bottom - AWindow.top);
  return RectOffset(L.Client, AWindow.left, AWindow.top);
}

// Takes a screen point and tests the parts in an order that matters: the real client area first,
// then the frame from the outside in, and the enclosing edge last.
LRESULT NcHitTest(TWnd* AWnd, POINT AScreen) {
  POINT O = WndWindowOrigin(AWnd);
  POINT P{AScreen.x - O.x, AScreen.y - O.y};
  TFrameLayout L = NcLayoutOf(AWnd);
  if (!RectContains(L.Window, P)) return HTNOWHERE;
  // The layout of a minimised window has no parts, so the whole of it acts as a caption.
  if (AWnd->Style & WS_MINIMIZE) return HTCAPTION;
  // The client area as the window has it (its WM_NCCALCSIZE may differ from the default).
  RECT Client =
      RectOffset(RECT{0, 0, AWnd->ClientWidth(), AWnd->ClientHeight()},
                 AWnd->Client.left - AWnd->Window.left, AWnd->Client.top - AWnd->Window.top);
  // Comes before the frame parts, so a window that enlarged its client area gets client hits where
  // the default layout would have a border or caption.
  if (RectContains(Client, P)) return HTCLIENT;
  if (L.BorderWidth &&
      !RectContains(RECT{L.BorderWidth, L.BorderWidth, L.Window.right - L.BorderWidth,
                         L.Window.bottom - L.BorderWidth},
                    P)) {
    // Only a sizing border of a window that is not maximised gives the sizing codes; other borders
    // do nothing when pressed.
    if (L.Border != fbrSizing || (AWnd->Style & WS_MAXIMIZE)) return HTBORDER;
    // The corners reach along the edges further than the border is thick, which makes them easier
    // to catch. If SM_CYSIZE were 18 with a border of 4, they would reach 22 pixels: on the top
    // edge x = 10 is HTTOPLEFT and x = 30 is HTTOP.
    int Corner = GetSystemMetrics(SM_CYSIZE) + L.BorderWidth;
    bool Left = P.x < Corner, Right = P.x >= L.Window.right - Corner;
    bool Top = P.y < Corner, Bottom = P.y >= L.Window.bottom - Corner;
    // On a window narrower than two corners a point can be both Left and Right; Left wins, as Top
    // does on the side edges.
    if (P.y < L.BorderWidth) return Left ? HTTOPLEFT : Right ? HTTOPRIGHT : HTTOP;
    if (P.y >= L.Window.bottom - L.BorderWidth)
      return Left ? HTBOTTOMLEFT : Right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (P.x < L.BorderWidth) return Top ? HTTOPLEFT : Bottom ? HTBOTTOMLEFT : HTLEFT;
    return Top ? HTTOPRIGHT : Bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  if (RectContains(L.Caption, P)) {
    // The buttons and the icon lie inside the caption, so they are tried before HTCAPTION is
    // returned.
    if (RectContains(L.CloseButton, P)) return HTCLOSE;
    if (RectContains(L.MaxButton, P)) return HTMAXBUTTON;
    if (RectContains(L.MinButton, P)) return HTMINBUTTON;
    if (RectContains(L.HelpButton, P)) return HTHELP;
    if (RectContains(L.SysIcon, P)) return HTSYSMENU;
    return HTCAPTION;
  }
  if (RectContains(L.MenuBar, P)) return HTMENU;
  if (RectContains(L.VScroll, P)) return HTVSCROLL;
  if (RectContains(L.HScroll, P)) return HTHSCROLL;
  if (RectContains(L.SizeBox, P)) {
    // The corner between the scroll bars sizes the window when its parent's corner is there.
    return (AWnd->Style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTSIZE;
  }
  if (L.EdgeWidth && RectContains(L.EdgeOuter, P)) return HTBORDER;
  return HTNOWHERE;
}

// Draws the frame within AClip. A null region, the value 1 that WM_NCPAINT uses for the whole
// frame, and a handle without region data all mean no extra clipping.
void NcPaint(TWnd* AWnd, HRGN AClip) {
  if (!WndReallyVisible(AWnd) || (AWnd->Style & WS_MINIMIZE)) return;
  TFrameLayout L = NcLayoutOf(AWnd);
  RECT Client =
      RectOffset(RECT{0, 0, AWnd->ClientWidth(), AWnd->ClientHeight()},
                 AWnd->Client.left - AWnd->Window.left, AWnd->Client.top - AWnd->Window.top);
  // With the client area covering the whole window there is no frame to draw.
  if (Client == L.Window) return;
  HRGN Copy = nullptr;
  // GetDCEx is given a region of its own, so the caller's AClip is not handed on.
  if (AClip && reinterpret_cast<uintptr_t>(AClip) != 1 && RgnData(AClip)) {
    Copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(Copy, AClip, nullptr, RGN_COPY);
  }
  HDC DC = GetDCEx(AWnd->Handle, Copy,
                   DCX_WINDOW | DCX_CACHE | DCX_USESTYLE | (Copy ? DCX_INTERSECTRGN : 0));
  if (!DC) return;
  // Keeps the painter off the client area, whatever it fills. The DC covers the whole window, so
  // the window-relative rectangle fits as it is.
  ExcludeClipRect(DC, Client.left, Client.top, Client.right, Client.bottom);
  TFrameState S;
  S.Wnd = AWnd->Handle;
  S.Style = AWnd->Style;
  S.ExStyle = AWnd->ExStyle;
  // A child's caption shows the state of the top-level window it is in.
  TWnd* Top = WndTopLevel(AWnd);
  S.Active = Top ? Top->NcActive : AWnd->NcActive;
  S.Maximized = (AWnd->Style & WS_MAXIMIZE) != 0;
  S.Text = AWnd->Text;
  S.SmallIcon = AWnd->IconSmall ? AWnd->IconSmall : (AWnd->Class ? AWnd->Class->IconSm : nullptr);
  // The button is shown pressed only while the cursor is over it, using the same mapping as the
  // drawing below.
  if (GButtonTrack.Wnd == AWnd && GButtonTrack.Inside)
    S.PushedButton = ButtonOfHit(GButtonTrack.Hit, S.Maximized);
  TFramePainter* P = GetFramePainter();
  // What the painter selects or sets in the DC is undone before the DC is released.
  int SavedDC = SaveDC(DC);
  if (L.Border != fbrNone) P->DrawBorder(DC, L, S);
  if (!RectEmpty(L.Caption)) {
    P->DrawCaption(DC, L, S);
    auto Button = [&](const RECT& AR, TFrameButton AB) {
      if (RectEmpty(AR)) return;
      TFrameButtonState BS = S.PushedButton == AB ? fbsPushed : fbsNormal;
      // The disabled checks come after the pushed state and override it. fbRestore is not checked,
      // so a maximised window keeps its restore button enabled.
      if (AB == fbMaximize && !(S.Style & WS_MAXIMIZEBOX)) BS = fbsDisabled;
      if (AB == fbMinimize && !(S.Style & WS_MINIMIZEBOX)) BS = fbsDisabled;
      if (AB == fbClose && AWnd->Class && (AWnd->Class->Style & CS_NOCLOSE)) BS = fbsDisabled;
      P->DrawCaptionButton(DC, AR, AB, BS, S);
    };
    Button(L.CloseButton, fbClose);
    Button(L.MaxButton, S.Maximized ? fbRestore : fbMaximize);
    Button(L.MinButton, fbMinimize);
    Button(L.HelpButton, fbHelp);
  }
  if (!RectEmpty(L.MenuBar)) {
    P->DrawMenuBar(DC, L.MenuBar, S);
    MenuBarPaint(AWnd, DC, L, S);
  }
  if (L.EdgeWidth) P->DrawClientEdge(DC, L, S);
  if (!RectEmpty(L.VScroll)) P->DrawScrollBar(DC, NcScrollBarPaint(AWnd, L, true), S);
  if (!RectEmpty(L.HScroll)) P->DrawScrollBar(DC, NcScrollBarPaint(AWnd, L, false), S);
  if (!RectEmpty(L.SizeBox)) P->DrawSizeBox(DC, L.SizeBox, S);
  RestoreDC(DC, SavedDC);
  ReleaseDC(AWnd->Handle, DC);
}

// [SECTION] The non-client mouse ------------------------------------------------------------------

namespace {

void RedrawFrame(TWnd* AWnd) {
  // The pin in TrackCaptionButton lets a destroyed window's object still get here, hence the
  // check.
  if (!AWnd->Destroyed) NcPaint(AWnd, nullptr);
}

// A nested loop while a caption button is held: true when the button is released over it.
bool TrackCaptionButton(TWnd* AWnd, LRESULT AHit) {
  // Dispatched messages can destroy the window; the pin lets AWnd->Destroyed be read afterwards.
  TWndPin Pin(AWnd);
  SetCapture(AWnd->Handle);
  // Set before the redraw, which reads it to draw the button pressed.
  GButtonTrack = TButtonTrack{AWnd, AHit, true};
  RedrawFrame(AWnd);
  bool Inside = true;
  MSG M;
  for (;;) {
    if (!GetMessage(&M, nullptr, 0, 0)) {
      // The nested loop has swallowed WM_QUIT; posting it again lets the outer message loop end
      // too.
      PostQuitMessage(static_cast<int>(M.wParam));
      Inside = false;
      break;
    }
    if (AWnd->Destroyed) return false;
    if (M.message == WM_LBUTTONUP) {
      // The release is judged by its own position, not by the last mouse move seen.
      Inside = NcHitTest(AWnd, M.pt) == AHit;
      break;
    }
    if (M.message == WM_MOUSEMOVE) {
      bool Now = NcHitTest(AWnd, M.pt) == AHit;
      // Redraws only when the cursor crosses the button's edge, not on each move.
      if (Now != GButtonTrack.Inside) {
        GButtonTrack.Inside = Now;
        RedrawFrame(AWnd);
      }
      continue;
    }
    if (M.message == WM_KEYDOWN && M.wParam == VK_ESCAPE) {
      Inside = false;
      break;
    }
    TranslateMessage(&M);
    DispatchMessage(&M);
    if (AWnd->Destroyed) return false;
    // Some handler took the capture away, so the button-up may never arrive here; the press counts
    // as cancelled.
    if (GetCapture() != AWnd->Handle) {
      Inside = false;
      break;
    }
  }
  // Cleared before the last redraw, so that the button is drawn up again.
  GButtonTrack = TButtonTrack{};
  if (GetCapture() == AWnd->Handle) ReleaseCapture();
  RedrawFrame(AWnd);
  return Inside;
}

}  // namespace

// A nested loop that moves or sizes a window with the mouse (WM_SYSCOMMAND SC_MOVE, SC_SIZE).
void NcMoveSize(TWnd* AWnd, WPARAM ACommand, POINT AStart) {
  TWndPin Pin(AWnd);
  // The low four bits carry a hit code or a side, so they are masked off before comparing: SC_MOVE
  // + HTCAPTION is 0xF012 and still means a move.
  bool Moving = (ACommand & 0xFFF0) == SC_MOVE;
  int Side = static_cast<int>(ACommand & 0x0F);  // WMSZ_LEFT 1 .. WMSZ_BOTTOMRIGHT 8
  // The start of the whole drag, in the parent's client coordinates. It is also what Escape puts
  // back.
  RECT Orig = AWnd->Window;
  SetCapture(AWnd->Handle);
  WndSend(AWnd, WM_ENTERSIZEMOVE, 0, 0);
  MSG M;
  bool Cancel = false;
  for (;;) {
    if (!GetMessage(&M, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(M.wParam));
      break;
    }
    if (AWnd->Destroyed) return;
    if (M.message == WM_LBUTTONUP) break;
    if (M.message == WM_KEYDOWN && M.wParam == VK_ESCAPE) {
      Cancel = true;
      break;
    }
    if (M.message == WM_MOUSEMOVE) {
      int DX = M.pt.x - AStart.x, DY = M.pt.y - AStart.y;
      // Each step starts again from Orig and the total distance, so limits set by the window in
      // one step do not add up over the drag. With AStart at 100,100 and the mouse at 130,90, side
      // 5 moves the right edge by 30 and the top by -10.
      RECT R = Orig;
      if (Moving) {
        R = RectOffset(R, DX, DY);
      } else {
        if (Side == 1 || Side == 4 || Side == 7) R.left += DX;
        if (Side == 2 || Side == 5 || Side == 8) R.right += DX;
        if (Side == 3 || Side == 4 || Side == 5) R.top += DY;
        if (Side == 6 || Side == 7 || Side == 8) R.bottom += DY;
        // Stops the rectangle from turning inside out: an original 10 to 110 with its right edge
        // dragged by -150 would end at -40 and is held at 10, a width of 0.
        if (R.right < R.left) R.right = R.left;
        if (R.bottom < R.top) R.bottom = R.top;
      }
      // The window sees the rectangle in screen coordinates and may change it.
      POINT PO = WndClientOrigin(AWnd->Parent);
      RECT Screen = RectOffset(R, PO.x, PO.y);
      WndSend(AWnd, Moving ? WM_MOVING : WM_SIZING, Moving ? 0 : static_cast<WPARAM>(Side),
              reinterpret_cast<LPARAM>(&Screen));
      // Reads back what the window made of the rectangle and returns it to the parent's
      // coordinates, which WinPosSet is given here.
      R = RectOffset(Screen, -PO.x, -PO.y);
      // In a move SWP_NOSIZE keeps the size, even if the WM_MOVING handler changed it.
      WinPosSet(AWnd, nullptr, R.left, R.top, R.right - R.left, R.bottom - R.top,
                SWP_NOZORDER | SWP_NOACTIVATE | (Moving ? SWP_NOSIZE : 0));
      continue;
    }
    TranslateMessage(&M);
    DispatchMessage(&M);
    if (AWnd->Destroyed) return;
    // Losing the capture ends the drag where it stands; only Escape restores the old rectangle.
    if (GetCapture() != AWnd->Handle) break;
  }
  if (Cancel)
    WinPosSet(AWnd, nullptr, Orig.left, Orig.top, Orig.right - Orig.left, Orig.bottom - Orig.top,
              SWP_NOZORDER | SWP_NOACTIVATE);
  if (GetCapture() == AWnd->Handle) ReleaseCapture();
  // Pairs with WM_ENTERSIZEMOVE on each way out except the destruction of the window.
  WndSend(AWnd, WM_EXITSIZEMOVE, 0, 0);
}

// Turns non-client mouse messages into WM_SYSCOMMAND, so a window can intercept the command before
// anything happens. AHandled becomes false only for messages not listed here; the result is 0 in
// every case.
LRESULT NcDefMessage(TWnd* AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam, bool& AHandled) {
  AHandled = true;
  HWND H = AWnd->Handle;
  LRESULT Hit = static_cast<LRESULT>(AWParam);
  switch (AMsg) {
    case WM_NCLBUTTONDOWN:
      switch (Hit) {
        case HTCAPTION:
          // A child is raised among its siblings, since only a top-level window can be active.
          if (AWnd->IsChild())
            SetWindowPos(H, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
          else if (GWinActive != AWnd)
            SetActiveWindow(H);
          // Activation runs window handlers that may destroy the window, so the handle is looked
          // up again before AWnd is used.
          if (!WndFind(H)) return 0;
          WndSend(AWnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, ALParam);
          return 0;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
          // The hit codes from HTLEFT (10) to HTBOTTOMRIGHT (17) are in the same order as the WMSZ
          // sides 1 to 8, so the subtraction converts them: HTTOP, 12, becomes side 3.
          WndSend(AWnd, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(Hit - HTLEFT + 1), ALParam);
          return 0;
        case HTCLOSE:
        case HTMAXBUTTON:
        case HTMINBUTTON:
        case HTHELP: {
          if (Hit == HTCLOSE && AWnd->Class && (AWnd->Class->Style & CS_NOCLOSE)) return 0;
          if (Hit == HTMAXBUTTON && !(AWnd->Style & WS_MAXIMIZEBOX)) return 0;
          if (Hit == HTMINBUTTON && !(AWnd->Style & WS_MINIMIZEBOX)) return 0;
          // Tracking returns only after the button is up or the press is cancelled, and its nested
          // loop may have destroyed the window.
          if (!TrackCaptionButton(AWnd, Hit) || !WndFind(H)) return 0;
          // The style is read after tracking, so the choice between restore and maximise fits the
          // state the window has now.
          WPARAM Cmd = Hit == HTCLOSE                ? SC_CLOSE
                       : Hit == HTMINBUTTON          ? SC_MINIMIZE
                       : Hit == HTHELP               ? SC_CONTEXTHELP
                       : (AWnd->Style & WS_MAXIMIZE) ? SC_RESTORE
                                                     : SC_MAXIMIZE;
          WndSend(AWnd, WM_SYSCOMMAND, Cmd, ALParam);
          return 0;
        }
        case HTVSCROLL:
        case HTHSCROLL:
          WndSend(AWnd, WM_SYSCOMMAND,
                  (Hit == HTVSCROLL ? SC_VSCROLL : SC_HSCROLL) + static_cast<WPARAM>(Hit), ALParam);
          return 0;
        case HTMENU:
          WndSend(AWnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, ALParam);
          return 0;
        default:
          return 0;
      }
    case WM_NCLBUTTONDBLCLK:
      // Without a maximise box a double click on the caption does nothing and ends at the return
      // below.
      if (Hit == HTCAPTION && (AWnd->Style & WS_MAXIMIZEBOX)) {
        WndSend(AWnd, WM_SYSCOMMAND, (AWnd->Style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE,
                ALParam);
        return 0;
      }
      if (Hit == HTSYSMENU) {
        if (!(AWnd->Class && (AWnd->Class->Style & CS_NOCLOSE)))
          WndSend(AWnd, WM_SYSCOMMAND, SC_CLOSE, ALParam);
        return 0;
      }
      // A quick second press on a scroll bar or the menu bar is a press.
      if (Hit == HTVSCROLL || Hit == HTHSCROLL || Hit == HTMENU)
        return NcDefMessage(AWnd, WM_NCLBUTTONDOWN, AWParam, ALParam, AHandled);
      return 0;
    case WM_NCRBUTTONUP:
      WndSend(AWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(H), ALParam);
      return 0;
    // Reported as handled although nothing is done, unlike the default case.
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK:
      return 0;
    default:
      AHandled = false;
      return 0;
  }
}
