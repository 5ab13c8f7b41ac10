// The menu loop: TrackPopupMenu and the menu bar's tracking (mouse and keyboard), EndMenu, and the
// menu bar's hot entry under the mouse.
//
// One loop runs at a time. It keeps a stack of levels: in a menu bar's loop the bar itself is
// level 0 and each drop-down or submenu one more; in TrackPopupMenu's loop level 0 is the popup.
// The loop takes the mouse (capture on the owner) and takes every mouse and key message out of the
// queue itself; everything else (posted messages, paints, timers) is dispatched as usual. It ends
// when an item is chosen, on a click outside the menus, Escape at the top level, Alt or F10,
// EndMenu or WM_CANCELMODE, when the capture or the owner's activation goes, and when the owner
// or the bar's menu is destroyed.
//
// Notifications, to the owner, in Win32's order: WM_ENTERMENULOOP, WM_INITMENU, then for each
// popup before it shows WM_INITMENUPOPUP (and WM_MEASUREITEM for owner-drawn items), WM_MENUSELECT
// at every change of the highlighted item, WM_MENUCHAR for a letter without an item, WM_ENTERIDLE
// whenever the loop waits; at the end WM_CAPTURECHANGED, WM_UNINITMENUPOPUP for each popup still
// open (deepest first), WM_MENUSELECT with 0xFFFF and a nil menu, WM_EXITMENULOOP, and a posted
// WM_COMMAND for the item chosen. TPM_NONOTIFY keeps all but WM_ENTERMENULOOP, WM_EXITMENULOOP and
// the owner-drawing messages back.
//
// Mouse: moving highlights the item under the mouse; its submenu opens, and another submenu that
// shows closes, after the menu show delay (SPI_GETMENUSHOWDELAY, 400 ms) unless the mouse enters
// the submenu first; a press opens a submenu at once; a release over an enabled item without
// submenu chooses it; a press outside every menu closes them all and is not passed on. On the bar,
// a press opens the entry's drop-down, a press on the open entry closes it, and while a drop-down
// shows, moving to another entry switches to its drop-down at once.
//
// Keyboard (the deepest level): Up and Down move with wrap-around, skipping separators but not
// disabled items; Home and End go to the first and last item; Right opens the highlighted item's
// submenu (its first item highlighted) or, in a drop-down without one, moves to the next bar entry
// and opens it; Left closes a submenu or moves to the previous bar entry; Enter opens the submenu
// or chooses the item (a disabled one does nothing); Escape closes one level; a letter chooses the
// only item with that & accelerator, or highlights the next of several; Alt or F10 closes
// everything.

#include "win/Win_p.h"

#include <QChar>

#include <algorithm>

namespace {

constexpr UINT_PTR ShowTimerId = 0xF1E0;

// Win32 places a submenu overlapping its parent by a few pixels.
constexpr int SubMenuOverlap = 2;

struct TLevel {
  HMENU Menu = nullptr;
  HWND Wnd = nullptr;  // the popup window; nil for the bar
  int Sel = -1;        // the highlighted item
  int From = 0;        // the item of the level above that opened it
};

struct TTracker {
  HWND Owner = nullptr;   // gets the notifications
  HWND BarWnd = nullptr;  // the window whose menu bar is tracked; nil for TrackPopupMenu
  UINT Flags = 0;         // TPM_*
  bool Notify = true;
  std::vector<TLevel> Levels;
  bool Ending = false;
  bool Chosen = false;
  UINT Result = 0;
  bool BarPressed = false;  // a mouse button holds a bar entry down
  int TimerLevel = -1;      // the level whose show-delay timer runs
  HWND StartActive = nullptr;

  bool IsBar() const { return BarWnd != nullptr; }
  int Deepest() const { return static_cast<int>(Levels.size()) - 1; }
  bool IsBarLevel(int L) const { return IsBar() && L == 0; }
};

TTracker* GTrack = nullptr;

// The bar entry under the mouse while no menu runs.
HWND GHotWnd = nullptr;
int GHotItem = -1;

bool Alive(HWND AWnd) { return AWnd && WndFind(AWnd) != nullptr; }

LRESULT SendOwner(TTracker& T, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (!Alive(T.Owner)) return 0;
  return SendMessage(T.Owner, AMsg, AWParam, ALParam);
}

LRESULT Notify(TTracker& T, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  return T.Notify ? SendOwner(T, AMsg, AWParam, ALParam) : 0;
}

TMenuObj* LevelMenu(TTracker& T, int L) {
  return L >= 0 && L < static_cast<int>(T.Levels.size()) ? MenuFind(T.Levels[L].Menu) : nullptr;
}

TMenuItemRec* LevelItem(TTracker& T, int L, int AIndex) {
  TMenuObj* M = LevelMenu(T, L);
  if (!M || AIndex < 0 || static_cast<size_t>(AIndex) >= M->Items.size()) return nullptr;
  return &M->Items[static_cast<size_t>(AIndex)];
}

// The screen rectangle of an item of a level.
RECT ItemScreenRect(TTracker& T, int L, int AIndex) {
  TMenuItemRec* It = LevelItem(T, L, AIndex);
  if (!It) return RECT{};
  POINT O{0, 0};
  if (T.IsBarLevel(L)) {
    RECT Bar = MenuBarScreenRect(WndFind(T.BarWnd));
    O = POINT{Bar.left, Bar.top};
  } else if (TWnd* W = WndFind(T.Levels[static_cast<size_t>(L)].Wnd)) {
    O = WndWindowOrigin(W);
  }
  return RectOffset(It->Rect, O.x, O.y);
}

void RedrawItem(TTracker& T, int L, int AIndex) {
  if (T.IsBarLevel(L)) {
    MenuBarInvalidate(WndFind(T.BarWnd));
    return;
  }
  TMenuItemRec* It = LevelItem(T, L, AIndex);
  HWND W = T.Levels[static_cast<size_t>(L)].Wnd;
  if (It && W) InvalidateRect(W, &It->Rect, TRUE);
}

void SendMenuSelect(TTracker& T, int L, bool AMouse) {
  int Sel = T.Levels[static_cast<size_t>(L)].Sel;
  TMenuItemRec* It = LevelItem(T, L, Sel);
  if (!It) return;
  UINT F = MF_HILITE | (It->State & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
  if (It->SubMenu) F |= MF_POPUP;
  if (It->Type & MFT_OWNERDRAW) F |= MF_OWNERDRAW;
  if (It->Type & MFT_BITMAP) F |= MF_BITMAP;
  if (AMouse) F |= MF_MOUSESELECT;
  WORD Item = It->SubMenu ? static_cast<WORD>(Sel) : LOWORD(It->Id);
  Notify(T, WM_MENUSELECT, MAKEWPARAM(Item, static_cast<WORD>(F)),
         reinterpret_cast<LPARAM>(T.Levels[static_cast<size_t>(L)].Menu));
}

// Highlights another item of a level (-1: none); ANotify sends WM_MENUSELECT for it.
void Select(TTracker& T, int L, int AIndex, bool AMouse, bool ANotify = true) {
  if (L < 0 || L > T.Deepest() || T.Levels[static_cast<size_t>(L)].Sel == AIndex) return;
  if (TMenuItemRec* Old = LevelItem(T, L, T.Levels[static_cast<size_t>(L)].Sel)) {
    Old->State &= ~MFS_HILITE;
    RedrawItem(T, L, T.Levels[static_cast<size_t>(L)].Sel);
  }
  TMenuItemRec* New = LevelItem(T, L, AIndex);
  T.Levels[static_cast<size_t>(L)].Sel = New ? AIndex : -1;
  if (!New) return;
  New->State |= MFS_HILITE;
  RedrawItem(T, L, AIndex);
  if (ANotify) SendMenuSelect(T, L, AMouse);
}

void KillShowTimer(TTracker& T) {
  if (T.TimerLevel >= 0 && T.TimerLevel <= T.Deepest())
    if (HWND W = T.Levels[static_cast<size_t>(T.TimerLevel)].Wnd) KillTimer(W, ShowTimerId);
  T.TimerLevel = -1;
}

void StartShowTimer(TTracker& T, int L) {
  KillShowTimer(T);
  HWND W = T.Levels[static_cast<size_t>(L)].Wnd;
  if (!W) return;
  UINT Delay = 400;
  SystemParametersInfo(SPI_GETMENUSHOWDELAY, 0, &Delay, 0);
  SetTimer(W, ShowTimerId, std::max<UINT>(Delay, 1), nullptr);
  T.TimerLevel = L;
}

// Closes the popups of levels AFrom and deeper, deepest first.
void CloseFrom(TTracker& T, int AFrom) {
  AFrom = std::max(AFrom, T.IsBar() ? 1 : 0);
  while (T.Deepest() >= AFrom) {
    int L = T.Deepest();
    if (T.TimerLevel >= L) KillShowTimer(T);
    TLevel Lv = T.Levels.back();
    T.Levels.pop_back();
    if (TMenuObj* M = MenuFind(Lv.Menu)) {
      if (Lv.Sel >= 0 && static_cast<size_t>(Lv.Sel) < M->Items.size())
        M->Items[static_cast<size_t>(Lv.Sel)].State &= ~MFS_HILITE;
      if (M->Wnd == Lv.Wnd) M->Wnd = nullptr;
    }
    if (Alive(Lv.Wnd)) DestroyWindow(Lv.Wnd);
    if (MenuFind(Lv.Menu)) Notify(T, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(Lv.Menu), 0);
  }
}

RECT WorkArea() {
  RECT R;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &R, 0);
  return R;
}

// Keeps a rectangle of the given size at APos inside the work area.
POINT Clamp(POINT APos, SIZE ASize) {
  RECT W = WorkArea();
  APos.x = std::max<LONG>(W.left, std::min<LONG>(APos.x, W.right - ASize.cx));
  APos.y = std::max<LONG>(W.top, std::min<LONG>(APos.y, W.bottom - ASize.cy));
  return APos;
}

// Makes a popup menu's window, shown at APos above everything, never activated.
HWND ShowPopup(TTracker& T, HMENU AMenu, POINT APos) {
  TMenuObj* M = MenuFind(AMenu);
  if (!M) return nullptr;
  SIZE S = M->Size;
  HWND W = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MenuPopupClass(), "",
                          WS_POPUP | WS_CLIPSIBLINGS, APos.x, APos.y, S.cx, S.cy, T.Owner, nullptr,
                          nullptr, reinterpret_cast<LPVOID>(AMenu));
  if (!W) return nullptr;
  if ((M = MenuFind(AMenu))) M->Wnd = W;
  SetWindowPos(W, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  return W;
}

// The highlighted item of level L opens its submenu as the next level.
void OpenSub(TTracker& T, int L, bool ASelectFirst);

int NextItem(TMenuObj* M, int AFrom, int ADir) {
  int N = static_cast<int>(M->Items.size());
  if (N == 0) return -1;
  int I = AFrom;
  for (int K = 0; K < N; ++K) {
    I = I < 0 ? (ADir > 0 ? 0 : N - 1) : (I + ADir + N) % N;
    if (!M->Items[static_cast<size_t>(I)].IsSeparator()) return I;
  }
  return -1;
}

int FirstItem(TMenuObj* M) { return M ? NextItem(M, -1, 1) : -1; }
int LastItem(TMenuObj* M) { return M ? NextItem(M, -1, -1) : -1; }

bool CanOpen(const TMenuItemRec* AItem) {
  return AItem && AItem->SubMenu && !AItem->IsDisabled() && MenuFind(AItem->SubMenu);
}

void OpenSub(TTracker& T, int L, bool ASelectFirst) {
  CloseFrom(T, L + 1);
  int Sel = T.Levels[static_cast<size_t>(L)].Sel;
  TMenuItemRec* It = LevelItem(T, L, Sel);
  if (!CanOpen(It)) return;
  HMENU Sub = It->SubMenu;
  RECT Anchor = ItemScreenRect(T, L, Sel);
  Notify(T, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Sub),
         MAKELPARAM(static_cast<WORD>(Sel), FALSE));
  TMenuObj* S = MenuFind(Sub);
  if (T.Ending || !S || T.Deepest() != L) return;
  MenuLayoutPopup(S, T.Owner);
  if (!(S = MenuFind(Sub)) || T.Ending) return;
  SIZE Size = S->Size;
  RECT Work = WorkArea();
  POINT P;
  if (T.IsBarLevel(L)) {
    // A drop-down hangs below its bar entry, or above it when there is no room below.
    P = POINT{Anchor.left, Anchor.bottom};
    if (P.y + Size.cy > Work.bottom && Anchor.top - Size.cy >= Work.top) P.y = Anchor.top - Size.cy;
  } else {
    // A submenu opens at the right of its parent, its first item level with the parent item, or
    // at the left when there is no room at the right.
    RECT Parent;
    GetWindowRect(T.Levels[static_cast<size_t>(L)].Wnd, &Parent);
    P = POINT{Parent.right - SubMenuOverlap,
              Anchor.top - (S->Items.empty() ? 0 : S->Items[0].Rect.top)};
    if (P.x + Size.cx > Work.right) P.x = Parent.left - Size.cx + SubMenuOverlap;
  }
  P = Clamp(P, Size);
  HWND W = ShowPopup(T, Sub, P);
  if (!W) return;
  T.Levels.push_back(TLevel{Sub, W, -1, Sel});
  if (ASelectFirst) Select(T, T.Deepest(), FirstItem(MenuFind(Sub)), false);
}

void Choose(TTracker& T, int L, int AIndex, bool ASelectFirst) {
  TMenuItemRec* It = LevelItem(T, L, AIndex);
  if (!It || It->IsSeparator()) return;
  if (It->SubMenu) {
    if (T.Deepest() == L || T.Levels[static_cast<size_t>(L + 1)].From != AIndex)
      OpenSub(T, L, ASelectFirst);
    return;
  }
  if (It->IsDisabled()) {
    // A disabled command on the bar, pressed with the mouse, just closes the menu.
    if (T.IsBarLevel(L)) T.Ending = true;
    return;
  }
  T.Result = It->Id;
  T.Chosen = true;
  T.Ending = true;
}

// [SECTION] The mouse -----------------------------------------------------------------------------

// The level and item at a screen point: the deepest level first; AItem -1 inside a level but not
// on an item (separators count as none); ALevel -1 outside every menu.
void HitTest(TTracker& T, POINT AScreen, int& ALevel, int& AItem) {
  ALevel = AItem = -1;
  for (int L = T.Deepest(); L >= 0; --L) {
    TMenuObj* M = LevelMenu(T, L);
    if (!M) continue;
    RECT R;
    if (T.IsBarLevel(L))
      R = MenuBarScreenRect(WndFind(T.BarWnd));
    else if (!GetWindowRect(T.Levels[static_cast<size_t>(L)].Wnd, &R))
      continue;
    if (!RectContains(R, AScreen)) continue;
    ALevel = L;
    AItem = MenuItemAt(M, POINT{AScreen.x - R.left, AScreen.y - R.top});
    return;
  }
}

// The items that lead to level L stay highlighted (the mouse may have moved over others on its
// way).
void RestorePath(TTracker& T, int L, bool AMouse) {
  for (int K = 0; K < L; ++K) {
    int From = T.Levels[static_cast<size_t>(K + 1)].From;
    if (T.Levels[static_cast<size_t>(K)].Sel != From) Select(T, K, From, AMouse);
  }
}

bool SubOpenFor(TTracker& T, int L, int AIndex) {
  return T.Deepest() > L && T.Levels[static_cast<size_t>(L + 1)].From == AIndex;
}

void MouseMove(TTracker& T, int L, int AIndex) {
  if (L < 0) {
    // Outside: the deepest popup loses its highlight, unless it is the bar.
    int D = T.Deepest();
    if (D >= 0 && !T.IsBarLevel(D)) {
      if (T.TimerLevel == D) KillShowTimer(T);
      Select(T, D, -1, true, false);
    }
    return;
  }
  if (T.IsBarLevel(L)) {
    if (AIndex < 0 || AIndex == T.Levels[0].Sel) return;
    if (T.Deepest() > 0 || T.BarPressed) {
      // A drop-down shows: the one of the entry under the mouse replaces it at once.
      CloseFrom(T, 1);
      Select(T, 0, AIndex, true);
      OpenSub(T, 0, false);
    } else {
      Select(T, 0, AIndex, true);
    }
    return;
  }
  RestorePath(T, L, true);
  if (T.TimerLevel >= 0 && T.TimerLevel < L) KillShowTimer(T);
  int Sel = T.Levels[static_cast<size_t>(L)].Sel;
  if (AIndex == Sel) {
    if (AIndex >= 0 && SubOpenFor(T, L, AIndex) && T.TimerLevel == L) KillShowTimer(T);
    return;
  }
  if (AIndex < 0) {
    if (L == T.Deepest()) Select(T, L, -1, true, false);
    return;
  }
  Select(T, L, AIndex, true);
  if (T.Deepest() > L || CanOpen(LevelItem(T, L, AIndex))) StartShowTimer(T, L);
}

void ShowTimer(TTracker& T, HWND AWnd) {
  KillTimer(AWnd, ShowTimerId);
  int L = -1;
  for (int K = 0; K <= T.Deepest(); ++K)
    if (T.Levels[static_cast<size_t>(K)].Wnd == AWnd) L = K;
  if (L < 0 || L != T.TimerLevel) return;
  T.TimerLevel = -1;
  int Sel = T.Levels[static_cast<size_t>(L)].Sel;
  if (SubOpenFor(T, L, Sel)) return;
  CloseFrom(T, L + 1);
  if (CanOpen(LevelItem(T, L, Sel))) OpenSub(T, L, false);
}

bool RightButtonChooses(const TTracker& T) { return (T.Flags & TPM_RIGHTBUTTON) != 0; }

void MouseDown(TTracker& T, int L, int AIndex, bool ARight) {
  if (L < 0) {
    // Rule: a press outside every menu closes them all and goes nowhere else.
    T.Ending = true;
    return;
  }
  if (T.IsBarLevel(L)) {
    if (AIndex < 0 || (AIndex == T.Levels[0].Sel && T.Deepest() > 0)) {
      T.Ending = true;
      return;
    }
    CloseFrom(T, 1);
    Select(T, 0, AIndex, true);
    T.BarPressed = true;
    RedrawItem(T, 0, AIndex);
    OpenSub(T, 0, false);
    return;
  }
  if (AIndex < 0 || (ARight && !RightButtonChooses(T))) return;
  RestorePath(T, L, true);
  KillShowTimer(T);
  Select(T, L, AIndex, true);
  if (!SubOpenFor(T, L, AIndex)) {
    CloseFrom(T, L + 1);
    if (CanOpen(LevelItem(T, L, AIndex))) OpenSub(T, L, false);
  }
}

void MouseUp(TTracker& T, int L, int AIndex, bool ARight) {
  bool WasPressed = T.BarPressed;
  if (WasPressed) {
    T.BarPressed = false;
    RedrawItem(T, 0, T.Levels[0].Sel);
  }
  if (ARight && !RightButtonChooses(T)) {
    if (L >= 0 && !T.IsBarLevel(L) && AIndex >= 0)
      Notify(T, WM_MENURBUTTONUP, static_cast<WPARAM>(AIndex),
             reinterpret_cast<LPARAM>(T.Levels[static_cast<size_t>(L)].Menu));
    return;
  }
  if (WasPressed && T.IsBar()) {
    // A bar entry without a drop-down is a command: released over it, it runs.
    TMenuItemRec* Bar = LevelItem(T, 0, T.Levels[0].Sel);
    if (Bar && !Bar->SubMenu) {
      if (T.IsBarLevel(L) && AIndex == T.Levels[0].Sel)
        Choose(T, 0, AIndex, false);
      else
        T.Ending = true;
      return;
    }
  }
  if (L < 0 || T.IsBarLevel(L) || AIndex < 0) return;
  TMenuItemRec* It = LevelItem(T, L, AIndex);
  if (!It || It->SubMenu || It->IsDisabled()) return;
  Select(T, L, AIndex, true);
  Choose(T, L, AIndex, false);
}

void Mouse(TTracker& T, const MSG& AMsg) {
  UINT Msg = AMsg.message;
  if (Msg >= WM_NCMOUSEMOVE && Msg <= WM_NCXBUTTONDBLCLK) Msg = Msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
  int L, I;
  HitTest(T, AMsg.pt, L, I);
  switch (Msg) {
    case WM_MOUSEMOVE:
      MouseMove(T, L, I);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      MouseDown(T, L, I, false);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      MouseDown(T, L, I, true);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
      if (L < 0) T.Ending = true;
      break;
    case WM_LBUTTONUP:
      MouseUp(T, L, I, false);
      break;
    case WM_RBUTTONUP:
      MouseUp(T, L, I, true);
      break;
    default:
      break;  // the wheel and the other buttons' releases do nothing
  }
}

// [SECTION] The keyboard --------------------------------------------------------------------------

// The next bar entry in a direction, wrapping around.
void MoveOnBar(TTracker& T, int ADir) {
  TMenuObj* Bar = LevelMenu(T, 0);
  if (!Bar) return;
  bool Open = T.Deepest() > 0;
  int Next = NextItem(Bar, T.Levels[0].Sel, ADir);
  if (Next < 0) return;
  CloseFrom(T, 1);
  Select(T, 0, Next, false);
  if (Open) OpenSub(T, 0, true);
}

void KeyEscape(TTracker& T) {
  int D = T.Deepest();
  if (D == 0) {
    T.Ending = true;
    return;
  }
  CloseFrom(T, D);
  SendMenuSelect(T, D - 1, false);
}

void KeyLeft(TTracker& T) {
  int D = T.Deepest();
  if (T.IsBar() && D <= 1) {
    MoveOnBar(T, -1);
  } else if (D > 0) {
    CloseFrom(T, D);
    SendMenuSelect(T, D - 1, false);
  }
}

void KeyRight(TTracker& T) {
  int D = T.Deepest();
  if (T.IsBarLevel(D)) {
    MoveOnBar(T, 1);
    return;
  }
  int Sel = T.Levels[static_cast<size_t>(D)].Sel;
  if (CanOpen(LevelItem(T, D, Sel))) {
    OpenSub(T, D, true);
    return;
  }
  if (T.IsBar()) MoveOnBar(T, 1);
}

void KeyUpDown(TTracker& T, UINT AVk) {
  int D = T.Deepest();
  TMenuObj* M = LevelMenu(T, D);
  if (!M) return;
  if (T.IsBarLevel(D)) {
    // Down and Up open the highlighted entry's drop-down.
    if (!CanOpen(LevelItem(T, 0, T.Levels[0].Sel))) return;
    OpenSub(T, 0, false);
    if (T.Deepest() == 1) {
      TMenuObj* Sub = LevelMenu(T, 1);
      Select(T, 1, AVk == VK_UP ? LastItem(Sub) : FirstItem(Sub), false);
    }
    return;
  }
  int Sel = T.Levels[static_cast<size_t>(D)].Sel;
  int Next = AVk == VK_HOME   ? FirstItem(M)
             : AVk == VK_END  ? LastItem(M)
             : AVk == VK_DOWN ? NextItem(M, Sel, 1)
                              : NextItem(M, Sel, -1);
  if (Next < 0) return;
  // Moving on in a menu closes a submenu the previous item opened.
  if (T.Deepest() > D) CloseFrom(T, D + 1);
  Select(T, D, Next, false);
}

void KeyEnter(TTracker& T) {
  int D = T.Deepest();
  int Sel = T.Levels[static_cast<size_t>(D)].Sel;
  TMenuItemRec* It = LevelItem(T, D, Sel);
  if (!It) return;
  if (It->SubMenu) {
    if (CanOpen(It)) OpenSub(T, D, true);
    return;
  }
  if (!It->IsDisabled()) Choose(T, D, Sel, true);
}

// An item picked by its letter (or by the owner's WM_MENUCHAR answer) opens or runs.
void Execute(TTracker& T, int L, int AIndex) {
  Select(T, L, AIndex, false);
  TMenuItemRec* It = LevelItem(T, L, AIndex);
  if (!It) return;
  if (It->SubMenu) {
    if (CanOpen(It)) OpenSub(T, L, true);
  } else if (!It->IsDisabled()) {
    Choose(T, L, AIndex, true);
  }
}

void KeyChar(TTracker& T, char16_t AChar) {
  if (AChar < 0x20) return;
  int D = T.Deepest();
  TMenuObj* M = LevelMenu(T, D);
  if (!M) return;
  char16_t Lower = static_cast<char16_t>(QChar(AChar).toLower().unicode());
  std::vector<int> Matches;
  for (size_t I = 0; I < M->Items.size(); ++I)
    if (!M->Items[I].IsSeparator() && MenuMnemonic(M->Items[I].Text) == Lower)
      Matches.push_back(static_cast<int>(I));
  if (Matches.size() == 1) {
    Execute(T, D, Matches[0]);
    return;
  }
  int Sel = T.Levels[static_cast<size_t>(D)].Sel;
  if (Matches.size() > 1) {
    // Rule: several items with the letter: each press highlights the next of them.
    auto It = std::upper_bound(Matches.begin(), Matches.end(), Sel);
    if (T.Deepest() > D) CloseFrom(T, D + 1);
    Select(T, D, It == Matches.end() ? Matches[0] : *It, false);
    return;
  }
  HMENU H = M->Handle;
  LRESULT R = Notify(T, WM_MENUCHAR, MAKEWPARAM(AChar, T.IsBarLevel(D) ? 0 : MF_POPUP),
                     reinterpret_cast<LPARAM>(H));
  if (T.Ending || T.Deepest() < D || T.Levels[static_cast<size_t>(D)].Menu != H) return;
  switch (HIWORD(static_cast<uintptr_t>(R))) {
    case MNC_CLOSE:
      T.Ending = true;
      break;
    case MNC_EXECUTE:
      Execute(T, D, LOWORD(static_cast<uintptr_t>(R)));
      break;
    case MNC_SELECT:
      Select(T, D, LOWORD(static_cast<uintptr_t>(R)), false);
      break;
    default:
      MessageBeep(0);
      break;
  }
}

void Key(TTracker& T, MSG& AMsg) {
  switch (AMsg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      UINT Vk = static_cast<UINT>(AMsg.wParam);
      bool Repeat = (AMsg.lParam & (1 << 30)) != 0;
      switch (Vk) {
        case VK_MENU:
          if (!Repeat) T.Ending = true;
          break;
        case VK_F10:
          T.Ending = true;
          break;
        case VK_ESCAPE:
          KeyEscape(T);
          break;
        case VK_LEFT:
          KeyLeft(T);
          break;
        case VK_RIGHT:
          KeyRight(T);
          break;
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
          KeyUpDown(T, Vk);
          break;
        case VK_RETURN:
          KeyEnter(T);
          break;
        default:
          // Letters come back as WM_CHAR (WM_SYSCHAR with Alt) and pick their item.
          TranslateMessage(&AMsg);
          break;
      }
      break;
    }
    case WM_CHAR:
    case WM_SYSCHAR:
      KeyChar(T, static_cast<char16_t>(AMsg.wParam));
      break;
    default:
      break;  // releases
  }
  // Alt or F10 pressed in the menu does not enter the menu bar again when it is released.
  InputLoneKeyUp(0);
}

// [SECTION] The loop ------------------------------------------------------------------------------

bool IsMouseMsg(UINT AMsg) {
  return (AMsg >= WM_MOUSEFIRST && AMsg <= WM_MOUSELAST) ||
         (AMsg >= WM_NCMOUSEMOVE && AMsg <= WM_NCXBUTTONDBLCLK);
}

bool IsKeyMsg(UINT AMsg) { return AMsg >= WM_KEYFIRST && AMsg <= WM_KEYLAST; }

bool IsLevelWindow(const TTracker& T, HWND AWnd) {
  if (!AWnd) return false;
  for (const TLevel& Lv : T.Levels)
    if (Lv.Wnd == AWnd) return true;
  return false;
}

// False when the loop cannot go on: the owner, the bar or the top popup's menu is gone, the
// capture or the activation moved away. Popups whose menu was destroyed close.
bool StillRunning(TTracker& T) {
  if (!Alive(T.Owner)) return false;
  if (T.IsBar()) {
    TWnd* B = WndFind(T.BarWnd);
    if (!B || B->Id != reinterpret_cast<LONG_PTR>(T.Levels[0].Menu) || !LevelMenu(T, 0))
      return false;
  }
  for (int L = T.IsBar() ? 1 : 0; L <= T.Deepest(); ++L)
    if (!LevelMenu(T, L) || !Alive(T.Levels[static_cast<size_t>(L)].Wnd)) {
      if (L == 0) return false;
      CloseFrom(T, L);
      break;
    }
  if (T.Levels.empty()) return false;
  if (GetCapture() != T.Owner) return false;
  TWnd* O = WndTopLevel(WndFind(T.Owner));
  if (T.StartActive && O && T.StartActive == O->Handle && GetActiveWindow() != T.StartActive)
    return false;
  return true;
}

void Run(TTracker& T) {
  while (!T.Ending && StillRunning(T)) {
    MSG M;
    if (!PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
      HWND Idle = T.Levels.back().Wnd ? T.Levels.back().Wnd : T.Owner;
      Notify(T, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(Idle));
      if (T.Ending || !StillRunning(T)) break;
      MsgWait(
          [](void* AData) {
            auto* Tr = static_cast<TTracker*>(AData);
            return Tr->Ending || !StillRunning(*Tr);
          },
          &T);
      continue;
    }
    if (M.message == WM_QUIT) {
      // The program's own loop gets WM_QUIT after the menu.
      PostQuitMessage(static_cast<int>(M.wParam));
      T.Ending = true;
      break;
    }
    if (IsMouseMsg(M.message)) {
      Mouse(T, M);
    } else if (IsKeyMsg(M.message)) {
      Key(T, M);
    } else if (M.message == WM_TIMER && M.wParam == ShowTimerId && IsLevelWindow(T, M.hwnd)) {
      ShowTimer(T, M.hwnd);
    } else {
      DispatchMessage(&M);
    }
  }
}

// Clears what the loop set: highlights, windows, the capture. Notifications go only on a normal
// end (ANotify), not when an exception leaves the loop.
void Finish(TTracker& T, bool ANotify) {
  if (!ANotify) T.Notify = false;
  KillShowTimer(T);
  if (Alive(T.Owner) && GetCapture() == T.Owner) ReleaseCapture();
  if (ANotify) {
    CloseFrom(T, 0);
  } else {
    for (auto It = T.Levels.rbegin(); It != T.Levels.rend(); ++It)
      if (It->Wnd && Alive(It->Wnd)) DestroyWindow(It->Wnd);
  }
  for (const TLevel& Lv : T.Levels)
    if (TMenuObj* M = MenuFind(Lv.Menu)) {
      if (Lv.Sel >= 0 && static_cast<size_t>(Lv.Sel) < M->Items.size())
        M->Items[static_cast<size_t>(Lv.Sel)].State &= ~MFS_HILITE;
      if (Lv.Wnd && M->Wnd == Lv.Wnd) M->Wnd = nullptr;
    }
  T.BarPressed = false;
  GTrack = nullptr;
  if (T.IsBar()) MenuBarInvalidate(WndFind(T.BarWnd));
  if (!ANotify) return;
  Notify(T, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  SendOwner(T, WM_EXITMENULOOP, T.IsBar() ? FALSE : TRUE, 0);
  if (T.Chosen && !(T.Flags & TPM_RETURNCMD) && T.Notify && Alive(T.Owner))
    PostMessage(T.Owner, WM_COMMAND, MAKEWPARAM(LOWORD(T.Result), 0), 0);
}

// Runs a loop from its start to its end; an exception (a test's idle limit) cleans up silently.
struct TTrackScope {
  TTracker& T;
  bool Done = false;
  TTrackScope(TTracker& ATracker, HMENU AMenu) : T(ATracker) {
    GTrack = &T;
    // The hot entry of a bar is the loop's business now.
    if (HWND Hot = GHotWnd) {
      GHotWnd = nullptr;
      GHotItem = -1;
      MenuBarInvalidate(WndFind(Hot));
    }
    T.StartActive = GetActiveWindow();
    SendOwner(T, WM_ENTERMENULOOP, T.IsBar() ? FALSE : TRUE, 0);
    Notify(T, WM_INITMENU, reinterpret_cast<WPARAM>(AMenu), 0);
    if (Alive(T.Owner)) SetCapture(T.Owner);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
  }
  void End() {
    Done = true;
    Finish(T, true);
  }
  ~TTrackScope() {
    if (!Done) Finish(T, false);
  }
  TTrackScope(const TTrackScope&) = delete;
  TTrackScope& operator=(const TTrackScope&) = delete;
};

// The menu bar's loop, starting with entry AIndex highlighted (its drop-down open with AOpen).
void TrackBar(TWnd* AWnd, int AIndex, bool AOpen, bool AMouse, bool ASelectFirst, bool AExecute) {
  HMENU Bar = reinterpret_cast<HMENU>(AWnd->Id);
  TTracker T;
  T.Owner = T.BarWnd = AWnd->Handle;
  T.Levels.push_back(TLevel{Bar, nullptr, -1, 0});
  TTrackScope Scope(T, Bar);
  if (StillRunning(T) && !T.Ending) {
    Select(T, 0, AIndex, AMouse);
    if (AMouse) {
      T.BarPressed = true;
      RedrawItem(T, 0, AIndex);
    }
    if (AExecute)
      Execute(T, 0, AIndex);
    else if (AOpen)
      OpenSub(T, 0, ASelectFirst);
    Run(T);
  }
  Scope.End();
}

}  // namespace

// [SECTION] Entry points --------------------------------------------------------------------------

bool MenuTracking() { return GTrack != nullptr; }
HWND MenuTrackOwner() { return GTrack ? GTrack->Owner : nullptr; }

BOOL TrackPopupMenuEx(HMENU AMenu, UINT AFlags, int AX, int AY, HWND AWnd, LPTPMPARAMS AParams) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M) return FALSE;
  if (!WndFromHandle(AWnd)) return FALSE;
  if (GTrack) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  TTracker T;
  T.Owner = AWnd;
  T.Flags = AFlags;
  T.Notify = !(AFlags & TPM_NONOTIFY);
  TTrackScope Scope(T, AMenu);
  Notify(T, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(AMenu), MAKELPARAM(0, FALSE));
  M = MenuFind(AMenu);
  if (M && !T.Ending && Alive(AWnd)) {
    MenuLayoutPopup(M, AWnd);
    M = MenuFind(AMenu);
  }
  if (M && !T.Ending && Alive(AWnd)) {
    SIZE S = M->Size;
    // Rule: aligned to the point as asked, flipped to the other side of it where the menu would
    // pass the right or bottom edge of the work area, and kept on the screen.
    RECT Work = WorkArea();
    int X = (AFlags & TPM_RIGHTALIGN) ? AX - S.cx : (AFlags & TPM_CENTERALIGN) ? AX - S.cx / 2 : AX;
    int Y = (AFlags & TPM_BOTTOMALIGN)    ? AY - S.cy
            : (AFlags & TPM_VCENTERALIGN) ? AY - S.cy / 2
                                          : AY;
    if (X + S.cx > Work.right) X = AX - S.cx;
    if (X < Work.left) X = AX;
    if (Y + S.cy > Work.bottom) Y = AY - S.cy;
    if (Y < Work.top) Y = AY;
    if (AParams && AParams->cbSize == sizeof(TPMPARAMS)) {
      // The menu keeps off the excluded rectangle: beside it, or above or below it with
      // TPM_VERTICAL.
      const RECT& E = AParams->rcExclude;
      RECT Menu{X, Y, X + S.cx, Y + S.cy};
      if (!RectEmpty(RectIntersection(Menu, E))) {
        if (AFlags & TPM_VERTICAL) {
          Y = E.bottom + S.cy <= Work.bottom ? E.bottom : E.top - S.cy;
        } else {
          X = E.right + S.cx <= Work.right ? E.right : E.left - S.cx;
        }
      }
    }
    POINT P = Clamp(POINT{X, Y}, S);
    if (HWND W = ShowPopup(T, AMenu, P)) {
      T.Levels.push_back(TLevel{AMenu, W, -1, 0});
      Run(T);
    }
  }
  Scope.End();
  if (AFlags & TPM_RETURNCMD) return T.Chosen ? static_cast<BOOL>(T.Result) : 0;
  return TRUE;
}

BOOL TrackPopupMenu(HMENU AMenu, UINT AFlags, int AX, int AY, int /*AReserved*/, HWND AWnd,
                    const RECT* /*ARect*/) {
  return TrackPopupMenuEx(AMenu, AFlags, AX, AY, AWnd, nullptr);
}

BOOL EndMenu() {
  if (!GTrack) return TRUE;
  GTrack->Ending = true;
  return TRUE;
}

void MenuCancelMode(TWnd* AWnd) {
  if (GTrack && (GTrack->Owner == AWnd->Handle || GTrack->BarWnd == AWnd->Handle))
    GTrack->Ending = true;
}

void MenuSysCommand(TWnd* AWnd, WPARAM ACommand, LPARAM ALParam) {
  TWnd* W = WndTopLevel(AWnd);
  if (!W || GTrack) return;
  TMenuObj* Bar = W->Id ? MenuFind(reinterpret_cast<HMENU>(W->Id)) : nullptr;
  if ((ACommand & 0xFFF0) == SC_MOUSEMENU) {
    if (!Bar) return;
    POINT P{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    RECT R = MenuBarScreenRect(W);
    if (!(Bar = MenuFind(reinterpret_cast<HMENU>(W->Id)))) return;
    int I = RectContains(R, P) ? MenuItemAt(Bar, POINT{P.x - R.left, P.y - R.top}) : -1;
    if (I >= 0) TrackBar(W, I, true, true, false, false);
    return;
  }
  if ((ACommand & 0xFFF0) != SC_KEYMENU) return;
  char16_t Ch = static_cast<char16_t>(ALParam);
  // Alt+Space asks for the system menu, which the window system does not have.
  if (Ch == ' ') return;
  if (!Bar) {
    if (Ch) MessageBeep(0);
    return;
  }
  MenuBarScreenRect(W);  // the bar is laid out
  if (!(Bar = MenuFind(reinterpret_cast<HMENU>(W->Id)))) return;
  if (!Ch) {
    // Alt or F10 alone: the bar's first entry is highlighted, nothing opens.
    int First = FirstItem(Bar);
    if (First >= 0) TrackBar(W, First, false, false, false, false);
    return;
  }
  char16_t Lower = static_cast<char16_t>(QChar(Ch).toLower().unicode());
  std::vector<int> Matches;
  for (size_t I = 0; I < Bar->Items.size(); ++I)
    if (!Bar->Items[I].IsSeparator() && MenuMnemonic(Bar->Items[I].Text) == Lower)
      Matches.push_back(static_cast<int>(I));
  if (Matches.size() == 1) {
    TrackBar(W, Matches[0], true, false, true, true);
    return;
  }
  if (Matches.size() > 1) {
    TrackBar(W, Matches[0], false, false, false, false);
    return;
  }
  HWND H = W->Handle;
  LRESULT R = SendMessage(H, WM_MENUCHAR, MAKEWPARAM(Ch, 0), reinterpret_cast<LPARAM>(Bar->Handle));
  if (!(W = WndFind(H)) || !(Bar = MenuFind(reinterpret_cast<HMENU>(W->Id)))) return;
  int Index = LOWORD(static_cast<uintptr_t>(R));
  bool Valid = Index >= 0 && static_cast<size_t>(Index) < Bar->Items.size();
  switch (HIWORD(static_cast<uintptr_t>(R))) {
    case MNC_EXECUTE:
      if (Valid) TrackBar(W, Index, true, false, true, true);
      break;
    case MNC_SELECT:
      if (Valid) TrackBar(W, Index, false, false, false, false);
      break;
    case MNC_CLOSE:
      break;
    default:
      MessageBeep(0);
      break;
  }
}

// [SECTION] The hot entry of a menu bar -----------------------------------------------------------

void MenuBarHotTrack(TWnd* AWnd, LRESULT AHit, POINT AScreen) {
  if (GTrack) return;
  HWND NewWnd = nullptr;
  int NewItem = -1;
  if (AHit == HTMENU && AWnd && !AWnd->IsChild() && AWnd->Id) {
    RECT Bar = MenuBarScreenRect(AWnd);
    if (TMenuObj* M = MenuFind(reinterpret_cast<HMENU>(AWnd->Id)); M && RectContains(Bar, AScreen))
      NewItem = MenuItemAt(M, POINT{AScreen.x - Bar.left, AScreen.y - Bar.top});
    if (NewItem >= 0) NewWnd = AWnd->Handle;
  }
  if (NewWnd == GHotWnd && NewItem == GHotItem) return;
  HWND Old = GHotWnd;
  GHotWnd = NewWnd;
  GHotItem = NewItem;
  if (Old && Old != NewWnd) MenuBarInvalidate(WndFind(Old));
  if (NewWnd) MenuBarInvalidate(WndFind(NewWnd));
}

int MenuBarHotItem(const TWnd* AWnd) {
  return !GTrack && AWnd && GHotWnd == AWnd->Handle ? GHotItem : -1;
}

int MenuBarOpenItem(const TWnd* AWnd) {
  if (!GTrack || !AWnd || GTrack->BarWnd != AWnd->Handle) return -1;
  return GTrack->Deepest() > 0 || GTrack->BarPressed ? GTrack->Levels[0].Sel : -1;
}

void MenuTrackWindowGone(TWnd* AWnd) {
  if (GHotWnd == AWnd->Handle) {
    GHotWnd = nullptr;
    GHotItem = -1;
  }
}

void MenuTrackReset() {
  GHotWnd = nullptr;
  GHotItem = -1;
}
