// Menus on the screen: the entries of a menu bar in WM_NCPAINT, and the system class "#32768" of
// popup menu windows with its painting. Both draw through the frame painter (FramePainter.h) and
// ask the owner to draw MFT_OWNERDRAW items (WM_DRAWITEM).

#include "win/Win_p.h"

namespace {

// Grayed and disabled are tested apart, so MFS_GRAYED (3, both bits) gives ODS_GRAYED |
// ODS_DISABLED, while MF_DISABLED (2) alone gives only ODS_DISABLED.
UINT OwnerDrawState(const TMenuItemRec& AItem) {
  UINT S = 0;
  if (AItem.State & MFS_HILITE) S |= ODS_SELECTED;
  if (AItem.State & MF_GRAYED) S |= ODS_GRAYED;
  if (AItem.State & MF_DISABLED) S |= ODS_DISABLED;
  if (AItem.State & MFS_CHECKED) S |= ODS_CHECKED;
  if (AItem.State & MFS_DEFAULT) S |= ODS_DEFAULT;
  return S;
}

// WM_DRAWITEM for an owner-drawn item at a rectangle of ADC; the owner may change the context.
void SendDrawItem(HWND AOwner, HMENU AMenu, const TMenuItemRec& AItem, HDC ADC, const RECT& ARect) {
  if (!AOwner || !IsWindow(AOwner)) return;
  DRAWITEMSTRUCT DIS;
  DIS.CtlType = ODT_MENU;
  DIS.itemID = AItem.Id;
  DIS.itemAction = ODA_DRAWENTIRE;
  DIS.itemState = OwnerDrawState(AItem);
  DIS.hwndItem = reinterpret_cast<HWND>(AMenu);
  DIS.hDC = ADC;
  DIS.rcItem = ARect;
  DIS.itemData = AItem.Data;
  // Restoring to this saved level also drops any levels the owner's handler pushed and did not
  // pop.
  int Saved = SaveDC(ADC);
  SendMessage(AOwner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&DIS));
  RestoreDC(ADC, Saved);
}

// The radio bit comes from the type alone, so an unchecked radio item carries milRadio without
// milChecked.
unsigned LookOf(const TMenuItemRec& AItem) {
  unsigned L = 0;
  if (AItem.State & MFS_CHECKED) L |= milChecked;
  if (AItem.Type & MFT_RADIOCHECK) L |= milRadio;
  if (AItem.IsDisabled()) L |= milDisabled;
  if (AItem.State & MFS_DEFAULT) L |= milDefault;
  if (AItem.State & MFS_HILITE) L |= milSelected;
  if (AItem.SubMenu) L |= milSubMenu;
  if (AItem.IsSeparator()) L |= milSeparator;
  return L;
}

// The fonts of one paint: normal and bold, made once.
struct TPaintFonts {
  HFONT Normal = MenuCreateFont(false);
  HFONT Bold = MenuCreateFont(true);
  // Both painters restore the context before this runs, so neither font is still selected into it
  // when deleted.
  ~TPaintFonts() {
    DeleteObject(Normal);
    DeleteObject(Bold);
  }
  TPaintFonts() = default;
  TPaintFonts(const TPaintFonts&) = delete;
  TPaintFonts& operator=(const TPaintFonts&) = delete;
};

}  // namespace

void MenuBarPaint(TWnd* AWnd, HDC ADC, const TFrameLayout& ALayout, const TFrameState& AState) {
  HMENU H = reinterpret_cast<HMENU>(AWnd->Id);
  TMenuObj* M = MenuFind(H);
  if (!M) return;
  int Width = ALayout.MenuBar.right - ALayout.MenuBar.left;
  // Item rectangles depend on the kind of layout and the bar's width, so a menu last laid out as a
  // popup, or for another width, is laid out again even when it is not dirty.
  if (M->Dirty || M->LayoutKind != TMenuObj::lkBar || M->LayoutWidth != Width)
    MenuLayoutBar(M, AWnd->Handle, Width);
  // At most one of these is not -1: the hot entry exists only while no menu loop runs, the open
  // one only during a loop.
  int Hot = MenuBarHotItem(AWnd), Open = MenuBarOpenItem(AWnd);
  TFramePainter* P = GetFramePainter();
  TPaintFonts Fonts;
  int Saved = SaveDC(ADC);
  IntersectClipRect(ADC, ALayout.MenuBar.left, ALayout.MenuBar.top, ALayout.MenuBar.right,
                    ALayout.MenuBar.bottom);
  // The bound is checked inside, against the menu found afresh on each pass: if the owner cuts
  // five items to three while item 2 is drawn, the pass with I = 3 ends the loop.
  for (size_t I = 0;; ++I) {
    M = MenuFind(H);  // an owner's drawing may change the menu
    if (!M || I >= M->Items.size()) break;
    const TMenuItemRec& It = M->Items[I];
    if (It.IsSeparator()) continue;
    // Item rectangles are relative to the bar: with the bar at (4, 30), an item at left 10, top 0
    // is drawn at (14, 30).
    RECT R = RectOffset(It.Rect, ALayout.MenuBar.left, ALayout.MenuBar.top);
    if (It.Type & MFT_OWNERDRAW) {
      // The owner's handler may change the item list and leave It dangling, so the call gets its
      // own record.
      TMenuItemRec Copy = It;
      SendDrawItem(AWnd->Handle, H, Copy, ADC, R);
      continue;
    }
    TMenuItemPaint IP;
    IP.Item = R;
    IP.Text = MenuItemLabel(It);
    IP.Look = LookOf(It) & ~milSubMenu;
    if (static_cast<int>(I) == Hot) IP.Look |= milHot;
    if (static_cast<int>(I) == Open) IP.Look |= milOpen;
    if (It.Type & MFT_BITMAP) IP.Bitmap = It.TypeBitmap;
    SelectObject(ADC, (It.State & MFS_DEFAULT) ? Fonts.Bold : Fonts.Normal);
    P->DrawMenuBarItem(ADC, IP, AState);
  }
  RestoreDC(ADC, Saved);
}

// [SECTION] Popup menu windows --------------------------------------------------------------------

namespace {

// The window keeps the menu's handle, not a pointer, so a menu destroyed in the meantime is simply
// not found and nothing is drawn.
void PaintPopup(HWND AWnd, HDC ADC) {
  HMENU H = reinterpret_cast<HMENU>(GetWindowLongPtr(AWnd, GWLP_USERDATA));
  TMenuObj* M = MenuFind(H);
  if (!M) return;
  HWND Owner = MenuTrackOwner();
  if (M->Dirty || M->LayoutKind != TMenuObj::lkPopup) {
    // The menu changed while it shows: it takes its new size where it is.
    MenuLayoutPopup(M, Owner);
    // Layout can ask the owner to measure items, and resizing sends messages too; either may
    // destroy the menu, so it is looked up again after each.
    if (!(M = MenuFind(H))) return;
    RECT W;
    GetWindowRect(AWnd, &W);
    if (W.right - W.left != M->Size.cx || W.bottom - W.top != M->Size.cy)
      SetWindowPos(AWnd, nullptr, 0, 0, M->Size.cx, M->Size.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(M = MenuFind(H))) return;
  }
  RECT Client;
  GetClientRect(AWnd, &Client);
  TFramePainter* P = GetFramePainter();
  P->DrawMenuPopup(ADC, Client);
  TPaintFonts Fonts;
  int Gutter = M->Gutter;
  for (size_t I = 0;; ++I) {
    M = MenuFind(H);
    if (!M || I >= M->Items.size()) break;
    const TMenuItemRec& It = M->Items[I];
    if (It.Type & MFT_OWNERDRAW) {
      TMenuItemRec Copy = It;
      // Unlike on the bar, item rectangles here are already client coordinates and need no offset.
      SendDrawItem(Owner, H, Copy, ADC, Copy.Rect);
      continue;
    }
    TMenuItemPaint IP;
    IP.Item = It.Rect;
    IP.Look = LookOf(It);
    IP.Gutter = Gutter;
    IP.TextX = It.Rect.left + Gutter + MenuTextPad;
    IP.ShortCutX = It.TabX;
    if (!It.IsSeparator()) {
      IP.Text = MenuItemLabel(It);
      IP.ShortCut = MenuItemShortCut(It);
    }
    IP.Bitmap = (It.Type & MFT_BITMAP) ? It.TypeBitmap : It.Bitmap;
    IP.CheckBitmap = (It.State & MFS_CHECKED) ? It.Checked : It.Unchecked;
    // Saved per item because clip regions only shrink: without the restore, the second item would
    // be clipped to its overlap with the first, which is empty for stacked items.
    int Saved = SaveDC(ADC);
    SelectObject(ADC, (It.State & MFS_DEFAULT) ? Fonts.Bold : Fonts.Normal);
    IntersectClipRect(ADC, It.Rect.left, It.Rect.top, It.Rect.right, It.Rect.bottom);
    P->DrawMenuItem(ADC, IP);
    RestoreDC(ADC, Saved);
  }
}

LRESULT PopupProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_NCCREATE: {
      auto* CS = reinterpret_cast<CREATESTRUCT*>(ALParam);
      // ShowPopup passes the menu handle as the creation parameter; it must be stored before the
      // first paint or MN_GETHMENU reads it.
      if (CS) SetWindowLongPtr(AWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(CS->lpCreateParams));
      return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
    }
    case MN_GETHMENU:
      return GetWindowLongPtr(AWnd, GWLP_USERDATA);
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT PS;
      HDC DC = BeginPaint(AWnd, &PS);
      if (DC) PaintPopup(AWnd, DC);
      EndPaint(AWnd, &PS);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintPopup(AWnd, reinterpret_cast<HDC>(AWParam));
      return 0;
    case WM_MOUSEACTIVATE:
      // Activating the popup would take activation from the owner's window, which StillRunning
      // treats as the end of the menu loop.
      return MA_NOACTIVATE;
    case WM_SETCURSOR:
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      return TRUE;
    case WM_NCDESTROY:
      // The link is cleared only if it still names this window, so a newer popup of the same menu
      // keeps its own.
      if (TMenuObj* M = MenuFind(reinterpret_cast<HMENU>(GetWindowLongPtr(AWnd, GWLP_USERDATA))))
        if (M->Wnd == AWnd) M->Wnd = nullptr;
      return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
    default:
      return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
  }
}

}  // namespace

const char* MenuPopupClass() {
  // The static initializer registers the class on the first call only; a failed registration is
  // not retried, and the name is returned either way.
  static bool Done = [] {
    WNDCLASS C;
    C.style = CS_SAVEBITS | CS_DBLCLKS | CS_DROPSHADOW;
    C.lpfnWndProc = PopupProc;
    C.hCursor = LoadCursor(nullptr, IDC_ARROW);
    C.lpszClassName = "#32768";
    return WndRegisterSystemClass(C) != 0;
  }();
  (void)Done;
  return "#32768";
}
