// Menu objects: handles, items and their queries, the menu bar of a window, and the layout of
// popup menus and menu bars.
//
// [SECTION] Handles -------------------------------------------------------------------------------
// [SECTION] Finding items -------------------------------------------------------------------------
// [SECTION] Creating and destroying ---------------------------------------------------------------
// [SECTION] Adding, changing and removing items ---------------------------------------------------
// [SECTION] Queries and states --------------------------------------------------------------------
// [SECTION] The menu bar of a window --------------------------------------------------------------
// [SECTION] Layout --------------------------------------------------------------------------------
// [SECTION] Item geometry -------------------------------------------------------------------------

#include "win/Win_p.h"

#include "rtl/SysUtils.h"

#include <QChar>

#include <algorithm>
#include <cstring>

// [SECTION] Handles -------------------------------------------------------------------------------

namespace {

// The map owns the menu objects. A rehash moves only the unique_ptr, so a TMenuObj pointer stays
// good until its entry is erased. The function-local static is built at the first call.
std::unordered_map<HMENU, std::unique_ptr<TMenuObj>>& Menus() {
  static std::unordered_map<HMENU, std::unique_ptr<TMenuObj>> Map;
  return Map;
}

// Menu handles come from their own range and are not reused soon, so a stale handle fails.
uintptr_t GNextMenu = 0x00A00010;

// Handles advance in steps of 4, so the first one is 0x00A00014. On reaching 0x7FFFFFF0 the
// counter goes back to that same first value. The range fits in 32 bits, which lets a handle also
// pass through a UINT item id unchanged.
HMENU NewMenuHandle() {
  GNextMenu += 4;
  if (GNextMenu >= 0x7FFFFFF0u) GNextMenu = 0x00A00014;
  return reinterpret_cast<HMENU>(GNextMenu);
}

// Something about the menu changed: its layout is stale, and a window showing it repaints.
void Changed(TMenuObj* AMenu) {
  // Dirty only marks the layout. MenuBarHeight and MenuOrigin redo it when they next need the
  // rectangles, so several changes in a row cost one layout. Wnd is the popup window showing the
  // menu; a menu bar is not repainted from here but through DrawMenuBar.
  AMenu->Dirty = true;
  if (AMenu->Wnd) InvalidateRect(AMenu->Wnd, nullptr, TRUE);
}

constexpr UINT BadIndex = 0xFFFFFFFFu;

}  // namespace

// The quiet lookup, which leaves the last error alone. A menu marked Destroying counts as gone
// although its entry still exists, and that is what stops DestroyMenu from entering the same menu
// twice.
TMenuObj* MenuFind(HMENU AMenu) {
  if (!AMenu) return nullptr;
  auto& M = Menus();
  auto It = M.find(AMenu);
  return It == M.end() || It->second->Destroying ? nullptr : It->second.get();
}

// The lookup for handles that come from a caller: same result as MenuFind, but a failure leaves
// ERROR_INVALID_MENU_HANDLE for the caller to read.
TMenuObj* MenuFromHandle(HMENU AMenu) {
  TMenuObj* M = MenuFind(AMenu);
  if (!M) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return M;
}

size_t MenuCount() { return Menus().size(); }

// The handles are copied first because DestroyMenu erases map entries, and takes submenus with it,
// which would break an iteration over the map. A handle that already went with its parent simply
// fails in DestroyMenu.
void MenuDestroyAll() {
  std::vector<HMENU> All;
  for (auto& [H, M] : Menus()) All.push_back(H);
  for (HMENU H : All) DestroyMenu(H);
  Menus().clear();
  MenuTrackReset();
}

// [SECTION] Finding items -------------------------------------------------------------------------

namespace {

// Rule: a search by command looks into an item's submenu before the item itself, depth first.
TMenuItemRec* FindByCommand(TMenuObj* AMenu, UINT AId, TMenuObj** AHolder, int* AIndex,
                            int ADepth) {
  if (ADepth > 64) return nullptr;  // a menu that contains itself
  for (size_t I = 0; I < AMenu->Items.size(); ++I) {
    TMenuItemRec& It = AMenu->Items[I];
    // The submenu is searched before the item's own id is compared. If item 0 opens a submenu
    // holding id 5 and item 1 also has id 5, the one in the submenu is found.
    if (It.SubMenu)
      if (TMenuObj* Sub = MenuFind(It.SubMenu))
        if (TMenuItemRec* R = FindByCommand(Sub, AId, AHolder, AIndex, ADepth + 1)) return R;
    if (It.Id == AId) {
      // The holder and index are written on a hit only, and they name the menu that directly
      // contains the item, which may be a submenu of the one the search began with.
      if (AHolder) *AHolder = AMenu;
      if (AIndex) *AIndex = static_cast<int>(I);
      return &AMenu->Items[I];
    }
  }
  return nullptr;
}

// True when AInner is AOuter or one of its submenus (an item may not open its own menu).
bool Contains(TMenuObj* AOuter, HMENU AInner, int ADepth = 0) {
  if (AOuter->Handle == AInner) return true;
  // Past 64 levels the answer is yes, so the callers refuse the submenu. FindByCommand, in
  // contrast, gives up with no result at the same depth.
  if (ADepth > 64) return true;
  for (const TMenuItemRec& It : AOuter->Items)
    if (TMenuObj* Sub = MenuFind(It.SubMenu))
      if (Contains(Sub, AInner, ADepth + 1)) return true;
  return false;
}

}  // namespace

// The result points into the holder's Items vector, so inserting or erasing an item there
// invalidates it. A miss does not touch the last error; ItemOrError adds that.
TMenuItemRec* MenuFindItem(TMenuObj* AMenu, UINT AItem, UINT AFlags, TMenuObj** AHolder,
                           int* AIndex) {
  if (!AMenu) return nullptr;
  // MF_BYCOMMAND is 0, so a missing MF_BYPOSITION means a search by command. A position counts
  // only within AMenu itself and never reaches into submenus.
  if (AFlags & MF_BYPOSITION) {
    if (AItem >= AMenu->Items.size()) return nullptr;
    if (AHolder) *AHolder = AMenu;
    if (AIndex) *AIndex = static_cast<int>(AItem);
    return &AMenu->Items[AItem];
  }
  return FindByCommand(AMenu, AItem, AHolder, AIndex, 0);
}

// [SECTION] Creating and destroying ---------------------------------------------------------------

namespace {

HMENU NewMenu(bool APopup) {
  auto M = std::make_unique<TMenuObj>();
  M->Handle = NewMenuHandle();
  M->Popup = APopup;
  // The handle is read before the move, after which M is empty.
  HMENU H = M->Handle;
  Menus()[H] = std::move(M);
  return H;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU AMenu) { return MenuFind(AMenu) ? TRUE : FALSE; }

BOOL DestroyMenu(HMENU AMenu) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M) return FALSE;
  // The mark goes first: from here on MenuFind hides the menu, so messages sent during the steps
  // below, or a submenu that leads back here, cannot start a second destruction. The object stays
  // in the map, and M usable, until the erase at the end.
  M->Destroying = true;
  // Rule: the submenus go with their menu.
  std::vector<HMENU> Subs;
  for (const TMenuItemRec& It : M->Items)
    if (It.SubMenu) Subs.push_back(It.SubMenu);
  // The check skips a submenu that is already gone, for example one that two items open, without
  // setting an error for it.
  for (HMENU S : Subs)
    if (MenuFind(S)) DestroyMenu(S);
  if (M->Wnd && IsWindow(M->Wnd)) DestroyWindow(M->Wnd);
  // A window whose menu bar it was keeps no menu (and no stale handle).
  for (HWND H : WndAll()) {
    // The windows are looked up again by handle in each round, since the WinPosSet of an earlier
    // round can send messages. Child windows are passed over because their Id is a control id and
    // could equal the handle's number by chance.
    TWnd* W = WndFind(H);
    if (!W || W->IsChild() || W->Id != reinterpret_cast<LONG_PTR>(AMenu)) continue;
    // The Id is cleared before WinPosSet so that the recomputed frame no longer has room for a
    // menu bar. A window already being destroyed gets no new frame.
    W->Id = 0;
    if (!W->Destroying)
      WinPosSet(W, nullptr, 0, 0, 0, 0,
                SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  Menus().erase(AMenu);
  return TRUE;
}

// A top-level window takes its menu with it. The Id is cleared before DestroyMenu, so the loop
// there does not match this window and does not ask it for a new frame.
void MenuWindowGone(TWnd* AWnd) {
  MenuTrackWindowGone(AWnd);
  if (AWnd->IsChild() || !AWnd->Id) return;
  HMENU H = reinterpret_cast<HMENU>(AWnd->Id);
  AWnd->Id = 0;
  if (MenuFind(H)) DestroyMenu(H);
}

// [SECTION] Adding, changing and removing items ---------------------------------------------------

namespace {

// The item AppendMenu, InsertMenu and ModifyMenu describe with their flags; false (with the last
// error) for a submenu that is not a menu.
bool ItemFromFlags(TMenuObj* AMenu, UINT AFlags, UINT_PTR AIdNewItem, LPCSTR ANewItem,
                   TMenuItemRec& AItem) {
  // One flag word is split into Type and State. MF_POPUP and MF_BYPOSITION are not kept: whether
  // an item opens a menu is told by SubMenu alone.
  AItem.Type = AFlags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK |
                         MF_RIGHTJUSTIFY | MFT_RADIOCHECK);
  AItem.State = AFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  // For a popup item AIdNewItem is the submenu's handle, and its number becomes the id too. A
  // submenu 0x00A00014 gives id 0x00A00014, so the item can be found by command with that value.
  AItem.Id = static_cast<UINT>(AIdNewItem);
  AItem.SubMenu = nullptr;
  if (AFlags & MF_POPUP) {
    HMENU Sub = reinterpret_cast<HMENU>(AIdNewItem);
    if (!MenuFind(Sub)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return false;
    }
    // Refuses a loop. If A opens B, adding A to B asks whether A contains B; it does, so the call
    // fails with ERROR_INVALID_PARAMETER.
    if (Contains(MenuFind(Sub), AMenu->Handle)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    AItem.SubMenu = Sub;
  }
  AItem.Text.clear();
  AItem.TypeBitmap = nullptr;
  // ANewItem is a bitmap handle, the owner's data or text, depending on the flags, and the tests
  // run in that order of priority. Only the text is copied into the item. Data is left as it was
  // unless the item is owner-drawn.
  if (AFlags & MF_BITMAP)
    AItem.TypeBitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(ANewItem));
  else if (AFlags & MF_OWNERDRAW)
    AItem.Data = reinterpret_cast<ULONG_PTR>(ANewItem);
  else if (!(AFlags & MF_SEPARATOR) && ANewItem)
    AItem.Text = ANewItem;
  return true;
}

// Checks a MENUITEMINFO before anything changes.
bool InfoValid(TMenuObj* AMenu, const MENUITEMINFO* AInfo) {
  if (!AInfo || AInfo->cbSize != sizeof(MENUITEMINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // A null hSubMenu needs no check: with MIIM_SUBMENU it means that the item opens no menu any
  // more.
  if ((AInfo->fMask & MIIM_SUBMENU) && AInfo->hSubMenu) {
    TMenuObj* Sub = MenuFind(AInfo->hSubMenu);
    if (!Sub) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return false;
    }
    if (Contains(Sub, AMenu->Handle)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
  }
  return true;
}

// Only the fields named in fMask change, the rest keep their values. The order matters where masks
// overlap: MIIM_FTYPE and MIIM_STRING come after MIIM_TYPE and so have the last word on type and
// text.
void ApplyInfo(TMenuItemRec& AItem, const MENUITEMINFO& AInfo) {
  UINT Mask = AInfo.fMask;
  if (Mask & MIIM_TYPE) {
    AItem.Type = AInfo.fType;
    // dwTypeData is a bitmap handle or a string according to the type. For a separator or an
    // owner-drawn item it is ignored, and the previous text stays.
    if (AInfo.fType & MFT_BITMAP)
      AItem.TypeBitmap = reinterpret_cast<HBITMAP>(AInfo.dwTypeData);
    else if (!(AInfo.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)))
      AItem.Text = AInfo.dwTypeData ? AInfo.dwTypeData : "";
  }
  if (Mask & MIIM_FTYPE) AItem.Type = AInfo.fType;
  if (Mask & MIIM_STRING) AItem.Text = AInfo.dwTypeData ? AInfo.dwTypeData : "";
  if (Mask & MIIM_STATE)
    AItem.State = AInfo.fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
  if (Mask & MIIM_ID) AItem.Id = AInfo.wID;
  if (Mask & MIIM_SUBMENU) AItem.SubMenu = AInfo.hSubMenu;
  if (Mask & MIIM_CHECKMARKS) {
    AItem.Checked = AInfo.hbmpChecked;
    AItem.Unchecked = AInfo.hbmpUnchecked;
  }
  if (Mask & MIIM_DATA) AItem.Data = AInfo.dwItemData;
  if (Mask & MIIM_BITMAP) AItem.Bitmap = AInfo.hbmpItem;
}

// Where a new item goes: the menu and the index it takes there; false when a command is unknown.
bool InsertPlace(TMenuObj* AMenu, UINT AItem, bool AByPosition, TMenuObj*& AHolder, int& AIndex) {
  // A position at or past the end means append: with 3 items, 0xFFFFFFFF becomes index 3. By
  // command, the new item takes the place of the item found and pushes it back, possibly inside a
  // submenu, which is then the holder.
  if (AByPosition) {
    AHolder = AMenu;
    AIndex = AItem >= AMenu->Items.size() ? static_cast<int>(AMenu->Items.size())
                                          : static_cast<int>(AItem);
    return true;
  }
  if (!FindByCommand(AMenu, AItem, &AHolder, &AIndex, 0)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return false;
  }
  return true;
}

// Accepts a null menu, so callers can pass on the result of MenuFromHandle untested and check only
// the item.
TMenuItemRec* ItemOrError(TMenuObj* AMenu, UINT AItem, UINT AFlags, TMenuObj** AHolder = nullptr,
                          int* AIndex = nullptr) {
  // Without a menu the last error already names the handle.
  if (!AMenu) return nullptr;
  TMenuItemRec* It = MenuFindItem(AMenu, AItem, AFlags, AHolder, AIndex);
  if (!It) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return It;
}

}  // namespace

BOOL InsertMenu(HMENU AMenu, UINT APosition, UINT AFlags, UINT_PTR AIdNewItem, LPCSTR ANewItem) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M) return FALSE;
  TMenuObj* Holder = nullptr;
  int Index = 0;
  // The place is settled first because the loop check in ItemFromFlags must run against the menu
  // that really receives the item. Nothing is inserted until both steps have succeeded.
  if (!InsertPlace(M, APosition, (AFlags & MF_BYPOSITION) != 0, Holder, Index)) return FALSE;
  TMenuItemRec It;
  if (!ItemFromFlags(Holder, AFlags, AIdNewItem, ANewItem, It)) return FALSE;
  Holder->Items.insert(Holder->Items.begin() + Index, std::move(It));
  Changed(Holder);
  return TRUE;
}

BOOL AppendMenu(HMENU AMenu, UINT AFlags, UINT_PTR AIdNewItem, LPCSTR ANewItem) {
  // BadIndex lies past the end of the item list, and InsertPlace turns such a position into an
  // append.
  return InsertMenu(AMenu, BadIndex, (AFlags & ~MF_BYCOMMAND) | MF_BYPOSITION, AIdNewItem,
                    ANewItem);
}

BOOL ModifyMenu(HMENU AMenu, UINT APosition, UINT AFlags, UINT_PTR AIdNewItem, LPCSTR ANewItem) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M) return FALSE;
  TMenuObj* Holder = nullptr;
  int Index = 0;
  TMenuItemRec* Old = ItemOrError(M, APosition, AFlags, &Holder, &Index);
  if (!Old) return FALSE;
  // Starts from a copy of the old item, so what the flags cannot describe, such as the check mark
  // bitmaps, survives the change. The copy also leaves the menu untouched if ItemFromFlags fails.
  TMenuItemRec It = *Old;
  if (!ItemFromFlags(Holder, AFlags, AIdNewItem, ANewItem, It)) return FALSE;
  // Read before the assignment below, which overwrites the slot Old points to. Passing the same
  // submenu handle again, for instance to change only the text, keeps that submenu alive.
  HMENU OldSub = Old->SubMenu;
  Holder->Items[static_cast<size_t>(Index)] = It;
  Changed(Holder);
  // Rule: a submenu the item no longer opens is destroyed.
  if (OldSub && OldSub != It.SubMenu && MenuFind(OldSub)) DestroyMenu(OldSub);
  return TRUE;
}

BOOL InsertMenuItem(HMENU AMenu, UINT AItem, BOOL AByPosition, LPCMENUITEMINFO AInfo) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M || !InfoValid(M, AInfo)) return FALSE;
  TMenuObj* Holder = nullptr;
  int Index = 0;
  if (!InsertPlace(M, AItem, AByPosition != FALSE, Holder, Index)) return FALSE;
  TMenuItemRec It;
  ApplyInfo(It, *AInfo);
  Holder->Items.insert(Holder->Items.begin() + Index, std::move(It));
  Changed(Holder);
  return TRUE;
}

// Changes the item in place. A submenu replaced through MIIM_SUBMENU is not destroyed here, unlike
// in ModifyMenu, so it remains the caller's to destroy.
BOOL SetMenuItemInfo(HMENU AMenu, UINT AItem, BOOL AByPosition, LPCMENUITEMINFO AInfo) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M || !InfoValid(M, AInfo)) return FALSE;
  TMenuObj* Holder = nullptr;
  TMenuItemRec* It = ItemOrError(M, AItem, AByPosition ? MF_BYPOSITION : MF_BYCOMMAND, &Holder);
  if (!It) return FALSE;
  ApplyInfo(*It, *AInfo);
  Changed(Holder);
  return TRUE;
}

BOOL GetMenuItemInfo(HMENU AMenu, UINT AItem, BOOL AByPosition, LPMENUITEMINFO AInfo) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M) return FALSE;
  if (!AInfo || AInfo->cbSize != sizeof(MENUITEMINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  TMenuItemRec* It = ItemOrError(M, AItem, AByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!It) return FALSE;
  UINT Mask = AInfo->fMask;
  // On entry cch is the buffer size including the closing zero; on return it is the length without
  // it. A null buffer or a cch of 0 asks for the full length only, so a caller can size its buffer
  // with a first call.
  auto CopyText = [&] {
    bool HasText = !(It->Type & (MFT_SEPARATOR | MFT_BITMAP));
    UINT Len = HasText ? static_cast<UINT>(It->Text.size()) : 0;
    if (AInfo->dwTypeData && AInfo->cch > 0) {
      // The text "aé" is the bytes 61 C3 A9. With cch 3, N starts at 2, where A9 is a continuation
      // byte, so N drops to 1: only "a" is copied and cch becomes 1. With cch 4 the whole text
      // fits and nothing is cut.
      size_t N = std::min<size_t>(Len, AInfo->cch - 1);
      // A UTF-8 sequence is never cut in two.
      while (N > 0 && N < Len && (static_cast<unsigned char>(It->Text[N]) & 0xC0) == 0x80) --N;
      std::memcpy(AInfo->dwTypeData, It->Text.data(), N);
      AInfo->dwTypeData[N] = 0;
      AInfo->cch = static_cast<UINT>(N);
    } else {
      AInfo->cch = Len;
    }
  };
  if (Mask & (MIIM_TYPE | MIIM_FTYPE)) AInfo->fType = It->Type;
  // For a bitmap item dwTypeData itself is overwritten with the handle, while for text it stays
  // the caller's buffer and is filled.
  if (Mask & MIIM_TYPE) {
    if (It->Type & MFT_BITMAP)
      AInfo->dwTypeData = reinterpret_cast<LPSTR>(It->TypeBitmap);
    else if (!(It->Type & (MFT_SEPARATOR | MFT_OWNERDRAW)))
      CopyText();
  }
  if (Mask & MIIM_STRING) CopyText();
  if (Mask & MIIM_STATE) AInfo->fState = It->State;
  if (Mask & MIIM_ID) AInfo->wID = It->Id;
  if (Mask & MIIM_SUBMENU) AInfo->hSubMenu = It->SubMenu;
  if (Mask & MIIM_CHECKMARKS) {
    AInfo->hbmpChecked = It->Checked;
    AInfo->hbmpUnchecked = It->Unchecked;
  }
  if (Mask & MIIM_DATA) AInfo->dwItemData = It->Data;
  if (Mask & MIIM_BITMAP) AInfo->hbmpItem = It->Bitmap;
  return TRUE;
}

namespace {

BOOL Remove(HMENU AMenu, UINT APosition, UINT AFlags, bool ADestroySub) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M) return FALSE;
  TMenuObj* Holder = nullptr;
  int Index = 0;
  TMenuItemRec* It = ItemOrError(M, APosition, AFlags, &Holder, &Index);
  if (!It) return FALSE;
  // Taken before the erase, which invalidates It. The submenu is destroyed only after its item has
  // left the menu.
  HMENU Sub = It->SubMenu;
  Holder->Items.erase(Holder->Items.begin() + Index);
  Changed(Holder);
  if (ADestroySub && Sub && MenuFind(Sub)) DestroyMenu(Sub);
  return TRUE;
}

}  // namespace

// The submenu of a removed item stays alive, so it can be inserted elsewhere or must be destroyed
// by the caller. DeleteMenu destroys it.
BOOL RemoveMenu(HMENU AMenu, UINT APosition, UINT AFlags) {
  return Remove(AMenu, APosition, AFlags, false);
}

BOOL DeleteMenu(HMENU AMenu, UINT APosition, UINT AFlags) {
  return Remove(AMenu, APosition, AFlags, true);
}

// [SECTION] Queries and states --------------------------------------------------------------------

int GetMenuItemCount(HMENU AMenu) {
  TMenuObj* M = MenuFromHandle(AMenu);
  return M ? static_cast<int>(M->Items.size()) : -1;
}

// An item that opens a submenu reports 0xFFFFFFFF, the same value as a position out of range, so
// the result alone does not tell the two apart.
UINT GetMenuItemID(HMENU AMenu, int APos) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M || APos < 0 || static_cast<size_t>(APos) >= M->Items.size()) return BadIndex;
  const TMenuItemRec& It = M->Items[static_cast<size_t>(APos)];
  return It.SubMenu ? BadIndex : It.Id;
}

HMENU GetSubMenu(HMENU AMenu, int APos) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M || APos < 0 || static_cast<size_t>(APos) >= M->Items.size()) return nullptr;
  return M->Items[static_cast<size_t>(APos)].SubMenu;
}

UINT GetMenuState(HMENU AMenu, UINT AId, UINT AFlags) {
  TMenuObj* M = MenuFromHandle(AMenu);
  TMenuItemRec* It = ItemOrError(M, AId, AFlags);
  if (!It) return BadIndex;
  // The popup bit is dropped from the stored type and set again below only when the item really
  // has a submenu.
  UINT Flags = (It->Type | It->State) & ~MF_POPUP;
  if (It->SubMenu) {
    TMenuObj* Sub = MenuFind(It->SubMenu);
    UINT Count = Sub ? static_cast<UINT>(Sub->Items.size()) : 0;
    // For a submenu the low byte holds the flags and the next byte the number of its items, capped
    // at 255. A grayed item (1) with MF_POPUP (0x10) and 3 items in its submenu gives 0x0311.
    // Flags above the low byte are lost in this form.
    return (std::min<UINT>(Count, 0xFF) << 8) | ((Flags | MF_POPUP) & 0xFF);
  }
  return Flags;
}

int GetMenuString(HMENU AMenu, UINT AIDItem, LPSTR AString, int AMaxCount, UINT AFlags) {
  TMenuObj* M = MenuFromHandle(AMenu);
  TMenuItemRec* It = ItemOrError(M, AIDItem, AFlags);
  if (!It) return 0;
  const String Text = (It->Type & (MFT_SEPARATOR | MFT_BITMAP)) ? String() : It->Text;
  if (!AString || AMaxCount <= 0) return static_cast<int>(Text.size());
  // One byte is kept for the closing zero, so an AMaxCount of 1 yields an empty string and returns
  // 0. The loop below steps back to the start of a UTF-8 sequence, as in GetMenuItemInfo.
  size_t N = std::min<size_t>(Text.size(), static_cast<size_t>(AMaxCount - 1));
  while (N > 0 && N < Text.size() && (static_cast<unsigned char>(Text[N]) & 0xC0) == 0x80) --N;
  std::memcpy(AString, Text.data(), N);
  AString[N] = 0;
  return static_cast<int>(N);
}

// ACheck carries two things: how to find the item and the new state. The result is the previous
// state, MF_CHECKED or 0, and 0xFFFFFFFF when there is no such item.
DWORD CheckMenuItem(HMENU AMenu, UINT AIDCheckItem, UINT ACheck) {
  TMenuObj* M = MenuFromHandle(AMenu);
  TMenuObj* Holder = nullptr;
  TMenuItemRec* It = ItemOrError(M, AIDCheckItem, ACheck, &Holder);
  if (!It) return BadIndex;
  DWORD Old = It->State & MF_CHECKED;
  if (ACheck & MF_CHECKED)
    It->State |= MF_CHECKED;
  else
    It->State &= ~MF_CHECKED;
  Changed(Holder);
  return Old;
}

BOOL EnableMenuItem(HMENU AMenu, UINT AIDEnableItem, UINT AEnable) {
  TMenuObj* M = MenuFromHandle(AMenu);
  TMenuObj* Holder = nullptr;
  TMenuItemRec* It = ItemOrError(M, AIDEnableItem, AEnable, &Holder);
  if (!It) return -1;
  BOOL Old = static_cast<BOOL>(It->State & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together, so MF_ENABLED, which is 0, clears them. An item that was
  // grayed and is given MF_DISABLED ends with MF_DISABLED alone, and the call returns MF_GRAYED.
  It->State = (It->State & ~(MF_GRAYED | MF_DISABLED)) | (AEnable & (MF_GRAYED | MF_DISABLED));
  Changed(Holder);
  return Old;
}

BOOL CheckMenuRadioItem(HMENU AMenu, UINT AIDFirst, UINT AIDLast, UINT AIDCheck, UINT AFlags) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M) return FALSE;
  TMenuObj* Holder = nullptr;
  TMenuObj* LastHolder = nullptr;
  int First = 0, Last = 0;
  if (!ItemOrError(M, AIDFirst, AFlags, &Holder, &First) ||
      !ItemOrError(M, AIDLast, AFlags, &LastHolder, &Last))
    return FALSE;
  // By command the two ends may turn up in different submenus, and then the indexes between them
  // mean nothing. The same goes for a range given backwards.
  if (Holder != LastHolder || First > Last) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool Found = false;
  for (int I = First; I <= Last; ++I) {
    TMenuItemRec& It = Holder->Items[static_cast<size_t>(I)];
    bool Check = (AFlags & MF_BYPOSITION) ? static_cast<UINT>(I) == AIDCheck : It.Id == AIDCheck;
    // Only the first match gets the mark, so duplicate ids cannot leave two items of the group
    // checked.
    if (Check && !Found) {
      It.Type |= MFT_RADIOCHECK;
      It.State |= MFS_CHECKED;
      Found = true;
    } else {
      // The other items lose the radio type as well as the check. This happens even if AIDCheck
      // matches none of them: the range is then left without a mark and the call returns FALSE.
      It.Type &= ~MFT_RADIOCHECK;
      It.State &= ~MFS_CHECKED;
    }
  }
  Changed(Holder);
  if (!Found) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return Found ? TRUE : FALSE;
}

BOOL SetMenuItemBitmaps(HMENU AMenu, UINT APosition, UINT AFlags, HBITMAP ABitmapUnchecked,
                        HBITMAP ABitmapChecked) {
  TMenuObj* M = MenuFromHandle(AMenu);
  TMenuObj* Holder = nullptr;
  TMenuItemRec* It = ItemOrError(M, APosition, AFlags, &Holder);
  if (!It) return FALSE;
  It->Unchecked = ABitmapUnchecked;
  It->Checked = ABitmapChecked;
  Changed(Holder);
  return TRUE;
}

BOOL SetMenuDefaultItem(HMENU AMenu, UINT AItem, UINT AByPos) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M) return FALSE;
  // Only the menu's own items take part; -1 leaves it without a default item.
  int Target = -1;
  if (AItem != BadIndex) {
    // The target is settled before any state changes, so an unknown item leaves the previous
    // default in place. With duplicate ids the first one wins.
    for (size_t I = 0; I < M->Items.size(); ++I)
      if (AByPos ? I == AItem : M->Items[I].Id == AItem) {
        Target = static_cast<int>(I);
        break;
      }
    if (Target < 0) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
  }
  // Clearing the flag on the items that are not the target keeps at most one default item in the
  // menu.
  for (size_t I = 0; I < M->Items.size(); ++I) {
    if (static_cast<int>(I) == Target)
      M->Items[I].State |= MFS_DEFAULT;
    else
      M->Items[I].State &= ~MFS_DEFAULT;
  }
  Changed(M);
  return TRUE;
}

UINT GetMenuDefaultItem(HMENU AMenu, UINT AByPos, UINT AFlags) {
  TMenuObj* M = MenuFromHandle(AMenu);
  for (int Depth = 0; M && Depth < 64; ++Depth) {
    size_t I = 0;
    while (I < M->Items.size() && !(M->Items[I].State & MFS_DEFAULT)) ++I;
    if (I == M->Items.size()) return BadIndex;
    const TMenuItemRec& It = M->Items[I];
    // A disabled default item counts as none unless GMDI_USEDISABLED is given. Within a submenu
    // that makes the inner call fail, and the item opening the submenu is returned instead.
    if (It.IsDisabled() && !(AFlags & GMDI_USEDISABLED)) return BadIndex;
    if ((AFlags & GMDI_GOINTOPOPUPS) && It.SubMenu) {
      // The submenu's default item when it has one, else the item that opens it.
      TMenuObj* Sub = MenuFind(It.SubMenu);
      // The recursive call only tests whether the submenu has an answer; the loop then moves down
      // and finds it again. A position returned this way is therefore an index in the innermost
      // menu reached, not in AMenu.
      if (Sub && GetMenuDefaultItem(It.SubMenu, AByPos, AFlags) != BadIndex) {
        M = Sub;
        continue;
      }
    }
    return AByPos ? static_cast<UINT>(I) : It.Id;
  }
  return BadIndex;
}

LONG GetMenuCheckMarkDimensions() {
  // The width is in the low word and the height in the high word.
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(GetSystemMetrics(SM_CXMENUCHECK)),
                                    static_cast<WORD>(GetSystemMetrics(SM_CYMENUCHECK))));
}

// [SECTION] The menu bar of a window --------------------------------------------------------------

HMENU GetMenu(HWND AWnd) {
  TWnd* W = WndFromHandle(AWnd);
  // A child window's Id is its control id, not a menu handle.
  if (!W || W->IsChild()) return nullptr;
  return reinterpret_cast<HMENU>(W->Id);
}

BOOL SetMenu(HWND AWnd, HMENU AMenu) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  if (W->IsChild() || (AMenu && !MenuFind(AMenu))) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // The previous menu is only detached, not destroyed, so the caller remains responsible for it. A
  // null AMenu takes the bar away.
  W->Id = reinterpret_cast<LONG_PTR>(AMenu);
  // Any layout the menu already has may have been made as a popup or for another window, so it is
  // redone.
  if (TMenuObj* M = MenuFind(AMenu)) M->Dirty = true;
  // The menu bar's height changes the client area.
  WinPosSet(W, nullptr, 0, 0, 0, 0,
            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

void MenuBarInvalidate(TWnd* AWnd) {
  if (!AWnd || AWnd->Destroyed) return;
  TFrameLayout L = NcLayoutOf(AWnd);
  if (RectEmpty(L.MenuBar)) return;
  // The bar's rectangle counts from the window's corner and is moved to count from the client
  // area's. With the client area 8 right of and 51 below the window's corner, a bar at (8, 31)
  // becomes (0, -20), above the client area. RDW_FRAME is needed to reach that part.
  RECT R = RectOffset(L.MenuBar, -(AWnd->Client.left - AWnd->Window.left),
                      -(AWnd->Client.top - AWnd->Window.top));
  PaintInvalidate(AWnd, TRgnData(R), RDW_INVALIDATE | RDW_FRAME);
}

BOOL DrawMenuBar(HWND AWnd) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  if (W->IsChild() || !W->Id) return TRUE;
  // Without the mark MenuBarHeight would reuse the old rows as long as the width is the same, and
  // WinPosSet would find no change in the frame.
  if (TMenuObj* M = MenuFind(reinterpret_cast<HMENU>(W->Id))) M->Dirty = true;
  // Rule: the bar is laid out again; a change in its rows changes the client area.
  TWndPin Pin(W);
  WinPosSet(W, nullptr, 0, 0, 0, 0,
            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  MenuBarInvalidate(W);
  return TRUE;
}

RECT MenuBarScreenRect(TWnd* AWnd) {
  if (!AWnd || AWnd->IsChild() || !AWnd->Id) return RECT{};
  TFrameLayout L = NcLayoutOf(AWnd);
  POINT O = WndWindowOrigin(AWnd);
  return RectEmpty(L.MenuBar) ? RECT{} : RectOffset(L.MenuBar, O.x, O.y);
}

// [SECTION] Layout --------------------------------------------------------------------------------

// Popup menus (window coordinates, from the outside in): a 1-pixel border, 2 pixels of room above
// the first and below the last item and 2 at each side, items at least 22 pixels high (separators
// 7), a gutter of 28 pixels for check marks and item bitmaps, the text 6 pixels after it, 28
// pixels before the shortcut column, and 22 pixels at the right for submenu arrows. Menu bars:
// rows of SM_CYMENU pixels, entries 7 pixels wider than their text on each side.

namespace {

constexpr int PopupBorder = 1;
constexpr int PopupPadX = 2;
constexpr int PopupPadY = 2;
constexpr int ItemMinHeight = 22;
constexpr int SeparatorHeight = 7;
constexpr int GutterMin = 28;
constexpr int ShortCutGap = 28;
constexpr int ArrowWidth = 22;
constexpr int ItemMinWidth = 100;
constexpr int ColumnGap = 5;  // between columns of MFT_MENUBREAK / MFT_MENUBARBREAK
constexpr int BarItemPad = 7;

SIZE BitmapSize(HBITMAP ABitmap) {
  BITMAP B;
  // GetObject returns the number of bytes it filled in. A handle that does not yield a complete
  // BITMAP counts as 0 by 0 and takes no room in the layout.
  if (!ABitmap || GetObject(ABitmap, sizeof(B), &B) != sizeof(B)) return SIZE{0, 0};
  return SIZE{B.bmWidth, B.bmHeight};
}

int TextWidth(HDC ADC, const String& AText, bool APrefix) {
  if (AText.empty()) return 0;
  RECT R{0, 0, 0, 0};
  // DT_CALCRECT only computes the rectangle and draws nothing. With APrefix an '&' marks the
  // mnemonic and adds no width of its own; without it the character is measured like any other.
  DrawText(ADC, AText.c_str(), static_cast<int>(AText.size()), &R,
           DT_SINGLELINE | DT_CALCRECT | (APrefix ? 0 : DT_NOPREFIX));
  return R.right - R.left;
}

// A memory context with the menu fonts, for measuring.
struct TMeasureDC {
  // The order of these members matters: they are initialised as declared, and Old needs both the
  // context and the normal font.
  HDC DC = CreateCompatibleDC(nullptr);
  HFONT Normal = MenuCreateFont(false);
  HFONT Bold = MenuCreateFont(true);
  HGDIOBJ Old = SelectObject(DC, Normal);
  int TextHeight = 0;
  TMeasureDC() {
    TEXTMETRIC TM;
    GetTextMetrics(DC, &TM);
    TextHeight = TM.tmHeight;
  }
  ~TMeasureDC() {
    // The original font goes back in first, because GDI objects must not be deleted while they are
    // selected into a context.
    SelectObject(DC, Old);
    DeleteObject(Normal);
    DeleteObject(Bold);
    DeleteDC(DC);
  }
  void Use(bool ABold) { SelectObject(DC, ABold ? Bold : Normal); }
  TMeasureDC(const TMeasureDC&) = delete;
  TMeasureDC& operator=(const TMeasureDC&) = delete;
};

// Asks the owner for an owner-drawn item's size (the item may be gone afterwards).
SIZE Measure(HWND AOwner, HMENU AMenu, size_t AIndex, int ADefaultHeight) {
  TMenuObj* M = MenuFind(AMenu);
  if (!M || AIndex >= M->Items.size()) return SIZE{0, ADefaultHeight};
  MEASUREITEMSTRUCT MIS;
  MIS.CtlType = ODT_MENU;
  MIS.itemID = M->Items[AIndex].Id;
  MIS.itemHeight = static_cast<UINT>(ADefaultHeight);
  MIS.itemData = M->Items[AIndex].Data;
  if (AOwner && IsWindow(AOwner))
    SendMessage(AOwner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&MIS));
  return SIZE{static_cast<LONG>(MIS.itemWidth), static_cast<LONG>(MIS.itemHeight)};
}

struct TLayoutGuard {
  TMenuObj* M;
  // Blocks a nested layout. A WM_MEASUREITEM handler that calls GetMenuItemRect, for example, can
  // lead back to the layout functions, which return at once while this flag is set.
  explicit TLayoutGuard(TMenuObj* AMenu) : M(AMenu) { M->InLayout = true; }
  ~TLayoutGuard() { M->InLayout = false; }
};

}  // namespace

HFONT MenuCreateFont(bool ABold) {
  NONCLIENTMETRICS NCM;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(NCM), &NCM, 0);
  LOGFONT LF = NCM.lfMenuFont;
  if (ABold) LF.lfWeight = FW_BOLD;
  return CreateFontIndirect(&LF);
}

// The text up to the first tab. "Open\tCtrl+O" gives "Open" here and "Ctrl+O" from
// MenuItemShortCut; any further tabs stay in the shortcut.
String MenuItemLabel(const TMenuItemRec& AItem) {
  size_t Tab = AItem.Text.find('\t');
  return Tab == String::npos ? AItem.Text : AItem.Text.substr(0, Tab);
}

String MenuItemShortCut(const TMenuItemRec& AItem) {
  size_t Tab = AItem.Text.find('\t');
  return Tab == String::npos ? String() : AItem.Text.substr(Tab + 1);
}

// Returns the character after the first single '&' in lower case, or 0. In "Save && E&xit" the
// doubled '&' is a literal one and is skipped as a pair, then "&x" gives 'x'. A lone '&' at the
// end of the label, or one in the shortcut part, does not count.
char16_t MenuMnemonic(const String& AText) {
  size_t End = AText.find('\t');
  if (End == String::npos) End = AText.size();
  for (size_t I = 0; I + 1 < End; ++I) {
    if (AText[I] != '&') continue;
    if (AText[I + 1] == '&') {
      ++I;
      continue;
    }
    // Four bytes are enough for the longest UTF-8 character. The piece may include or cut later
    // characters, but only its first UTF-16 unit is used.
    WideString W = UTF8ToWide(AText.substr(I + 1, std::min<size_t>(4, End - I - 1)));
    if (W.empty()) return 0;
    return static_cast<char16_t>(QChar(W[0]).toLower().unicode());
  }
  return 0;
}

void MenuLayoutPopup(TMenuObj* AMenu, HWND AOwner) {
  if (AMenu->InLayout) return;
  TLayoutGuard Guard(AMenu);
  HMENU H = AMenu->Handle;
  // The owner's answers come first: WM_MEASUREITEM may change the menu, so nothing is kept across
  // it.
  std::vector<SIZE> Owner(AMenu->Items.size(), SIZE{0, 0});
  TMeasureDC MDC;
  // Text 13 pixels high would give 21 and is raised to 22; text 16 high gives 24.
  int ItemHeight = std::max(ItemMinHeight, MDC.TextHeight + 8);
  for (size_t I = 0; I < Owner.size(); ++I) {
    AMenu = MenuFind(H);
    // If a handler has destroyed or shortened the menu, the layout is given up. Dirty is not
    // cleared on this way out.
    if (!AMenu || I >= AMenu->Items.size()) return;
    if (AMenu->Items[I].Type & MFT_OWNERDRAW) Owner[I] = Measure(AOwner, H, I, ItemHeight);
  }
  AMenu = MenuFind(H);
  if (!AMenu) return;
  // Items that a handler added have not been measured; they get width 0 and the normal height if
  // owner-drawn. The resize keeps Owner[I] in range for the loops below.
  Owner.resize(AMenu->Items.size(), SIZE{0, ItemHeight});
  auto& Items = AMenu->Items;
  // One gutter serves all columns. A 16-pixel bitmap needs 24 and stays within the minimum of 28;
  // a 32-pixel one widens it to 40.
  int Gutter = GutterMin;
  for (const TMenuItemRec& It : Items)
    for (HBITMAP B : {It.Bitmap, It.Checked, It.Unchecked})
      Gutter = std::max<int>(Gutter, BitmapSize(B).cx + 8);
  AMenu->Gutter = Gutter;

  int X = PopupBorder + PopupPadX, Bottom = 0;
  size_t Start = 0;
  // The second condition lets an empty menu run through once. It gets the minimum width of 100, or
  // 106 with the edges on both sides, and a height of 6.
  while (Start < Items.size() || (Start == 0 && Items.empty())) {
    // One column: up to the next item that breaks to a new column.
    size_t End = Start + 1;
    while (End < Items.size() && !(Items[End].Type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) ++End;
    End = std::min(End, Items.size());
    int TextW = 0, ShortW = 0, OwnerW = 0;
    for (size_t I = Start; I < End; ++I) {
      const TMenuItemRec& It = Items[I];
      if (It.IsSeparator()) continue;
      if (It.Type & MFT_OWNERDRAW) {
        // The owner reports the width of its content only, so the gutter is added to it.
        OwnerW = std::max<int>(OwnerW, Owner[I].cx + Gutter);
        continue;
      }
      if (It.Type & MFT_BITMAP) {
        TextW = std::max<int>(TextW, BitmapSize(It.TypeBitmap).cx);
        continue;
      }
      // The default item is drawn in bold, which is wider, so it has to be measured in bold.
      MDC.Use((It.State & MFS_DEFAULT) != 0);
      TextW = std::max(TextW, TextWidth(MDC.DC, MenuItemLabel(It), true));
      ShortW = std::max(ShortW, TextWidth(MDC.DC, MenuItemShortCut(It), false));
    }
    // With a gutter of 28, text 60 wide and a shortcut 40 wide this is 28 + 6 + 60 + 28 + 40 + 22
    // = 184. The gap is counted only if some item in the column has a shortcut.
    int Width = Gutter + MenuTextPad + TextW + (ShortW ? ShortCutGap + ShortW : 0) + ArrowWidth;
    Width = std::max({Width, OwnerW, ItemMinWidth});
    // All shortcuts of a column start at the same x, behind its widest label. In the first column
    // of the example above that is 3 + 28 + 6 + 60 + 28 = 125.
    int TabX = X + Gutter + MenuTextPad + TextW + ShortCutGap;
    int Y = PopupBorder + PopupPadY;
    for (size_t I = Start; I < End; ++I) {
      TMenuItemRec& It = Items[I];
      int H2 = ItemHeight;
      if (It.IsSeparator())
        H2 = SeparatorHeight;
      else if (It.Type & MFT_OWNERDRAW)
        H2 = Owner[I].cy;
      else if (It.Type & MFT_BITMAP)
        H2 = std::max<int>(ItemHeight, BitmapSize(It.TypeBitmap).cy + 4);
      // Every item spans the full column width, so the whole line reacts to the mouse. Heights of
      // 22, 7 and 22 put the tops at 3, 25 and 32 and the bottom at 54.
      It.Rect = RECT{X, Y, X + Width, Y + H2};
      It.TabX = TabX;
      Y += H2;
    }
    Bottom = std::max(Bottom, Y);
    X += Width;
    // Leaving before the gap is added keeps empty space off the right side of the last column.
    if (End >= Items.size()) break;
    X += ColumnGap;
    Start = End;
  }
  AMenu->Size = SIZE{X + PopupPadX + PopupBorder,
                     std::max(Bottom, PopupBorder + PopupPadY) + PopupPadY + PopupBorder};
  // The rectangles now count from the popup window's corner. The kind lets MenuBarHeight notice
  // that they do not fit a bar and lay the menu out again.
  AMenu->LayoutKind = TMenuObj::lkPopup;
  AMenu->Dirty = false;
}

void MenuLayoutBar(TMenuObj* AMenu, HWND AOwner, int AWidth) {
  if (AMenu->InLayout) return;
  TLayoutGuard Guard(AMenu);
  HMENU H = AMenu->Handle;
  int RowH = GetSystemMetrics(SM_CYMENU);
  std::vector<SIZE> Owner(AMenu->Items.size(), SIZE{0, 0});
  for (size_t I = 0; I < Owner.size(); ++I) {
    AMenu = MenuFind(H);
    if (!AMenu || I >= AMenu->Items.size()) return;
    if (AMenu->Items[I].Type & MFT_OWNERDRAW) Owner[I] = Measure(AOwner, H, I, RowH);
  }
  AMenu = MenuFind(H);
  if (!AMenu) return;
  Owner.resize(AMenu->Items.size(), SIZE{0, RowH});
  TMeasureDC MDC;
  auto& Items = AMenu->Items;
  int X = 0, Row = 0;
  size_t RowStart = 0;
  // Rule: an entry that does not fit goes to the next row, and so does one with a break; from a
  // right-justified entry on, the row's entries sit at its right end.
  auto EndRow = [&](size_t AEnd) {
    // Finds the first right-justified entry of the row that ends before AEnd. It and all entries
    // after it move by the same amount.
    size_t RJ = RowStart;
    while (RJ < AEnd && !(Items[RJ].Type & MFT_RIGHTJUSTIFY)) ++RJ;
    if (RJ < AEnd && AEnd > RowStart) {
      // In a bar 300 wide whose row ends at 180, an entry spanning 140 to 180 moves by 120 to 260
      // to 300. A row that already fills the bar or exceeds it is left alone.
      int Shift = AWidth - Items[AEnd - 1].Rect.right;
      if (Shift > 0)
        for (size_t K = RJ; K < AEnd; ++K) Items[K].Rect = RectOffset(Items[K].Rect, Shift, 0);
    }
  };
  for (size_t I = 0; I < Items.size(); ++I) {
    TMenuItemRec& It = Items[I];
    int W;
    if (It.IsSeparator())
      W = 6;
    else if (It.Type & MFT_OWNERDRAW)
      W = Owner[I].cx;
    else if (It.Type & MFT_BITMAP)
      W = BitmapSize(It.TypeBitmap).cx + 4;
    else {
      MDC.Use((It.State & MFS_DEFAULT) != 0);
      W = TextWidth(MDC.DC, MenuItemLabel(It), true) + 2 * BarItemPad;
    }
    bool Break = (It.Type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) != 0;
    // The test for X > 0 keeps an entry wider than the whole bar in its row instead of leaving an
    // empty row before it. In a bar 200 wide, entries of 90, 80 and 60 put the third on the next
    // row, since 170 + 60 exceeds 200.
    if (X > 0 && (Break || X + W > AWidth)) {
      // The finished row is aligned before RowStart moves on, because EndRow reads RowStart.
      EndRow(I);
      RowStart = I;
      X = 0;
      ++Row;
    }
    It.Rect = RECT{X, Row * RowH, X + W, (Row + 1) * RowH};
    X += W;
  }
  // The last row has no following entry to end it, so it is aligned here.
  EndRow(Items.size());
  AMenu->Size = SIZE{AWidth, (Row + 1) * RowH};
  AMenu->LayoutKind = TMenuObj::lkBar;
  // The rows depend on the width, so MenuBarHeight compares this value and lays out again when the
  // window's width differs.
  AMenu->LayoutWidth = AWidth;
  AMenu->Dirty = false;
}

int MenuBarHeight(const TWnd* AWnd, int AWidth) {
  int RowH = GetSystemMetrics(SM_CYMENU);
  TMenuObj* M = MenuFind(reinterpret_cast<HMENU>(AWnd->Id));
  if (!M) return RowH;
  // The existing layout is reused only if it is current, was made as a bar and had the same width.
  // This keeps WM_MEASUREITEM from being sent on each frame calculation.
  if (M->Dirty || M->LayoutKind != TMenuObj::lkBar || M->LayoutWidth != AWidth)
    MenuLayoutBar(M, AWnd->Handle, AWidth);
  // Looked up again because a WM_MEASUREITEM handler can have destroyed or replaced the menu. If
  // no bar layout came about, one row is assumed.
  M = MenuFind(reinterpret_cast<HMENU>(AWnd->Id));
  return M && M->LayoutKind == TMenuObj::lkBar ? M->Size.cy : RowH;
}

// [SECTION] Item geometry -------------------------------------------------------------------------

int MenuItemAt(const TMenuObj* AMenu, POINT APoint) {
  for (size_t I = 0; I < AMenu->Items.size(); ++I) {
    const TMenuItemRec& It = AMenu->Items[I];
    // APoint is in the menu's own coordinates, as are the item rectangles. Separators are never
    // hit.
    if (!It.IsSeparator() && RectContains(It.Rect, APoint)) return static_cast<int>(I);
  }
  return -1;
}

namespace {

// The screen position of a laid-out menu's coordinates: its popup window, or AWnd's menu bar.
bool MenuOrigin(HWND AWnd, TMenuObj* AMenu, POINT& AOrigin) {
  if (AMenu->Wnd) {
    TWnd* P = WndFind(AMenu->Wnd);
    if (!P) return false;
    // A popup's rectangles may be stale after a change, so they are brought up to date before
    // anyone reads them.
    if (AMenu->Dirty) MenuLayoutPopup(AMenu, MenuTrackOwner());
    AOrigin = WndWindowOrigin(P);
    return true;
  }
  TWnd* W = AWnd ? WndFind(AWnd) : nullptr;
  // A menu without a popup window has a place on screen only as the bar of AWnd itself. A submenu
  // that is not open fails here.
  if (!W || W->IsChild() || W->Id != reinterpret_cast<LONG_PTR>(AMenu->Handle)) return false;
  RECT Bar = MenuBarScreenRect(W);  // lays the bar out for its width
  if (RectEmpty(Bar)) return false;
  AOrigin = POINT{Bar.left, Bar.top};
  return true;
}

}  // namespace

BOOL GetMenuItemRect(HWND AWnd, HMENU AMenu, UINT AItem, LPRECT AItemRect) {
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!M || !AItemRect) return FALSE;
  POINT O;
  if (!MenuOrigin(AWnd, M, O)) return FALSE;
  // MenuOrigin may lay the menu out and so send messages, after which the earlier pointer cannot
  // be relied on.
  M = MenuFind(AMenu);
  if (!M || AItem >= M->Items.size()) return FALSE;
  *AItemRect = RectOffset(M->Items[AItem].Rect, O.x, O.y);
  return TRUE;
}

int MenuItemFromPoint(HWND AWnd, HMENU AMenu, POINT AScreen) {
  TMenuObj* M = MenuFromHandle(AMenu);
  POINT O;
  if (!M || !MenuOrigin(AWnd, M, O)) return -1;
  M = MenuFind(AMenu);
  // The screen point is moved into menu coordinates: with the origin at (100, 50), the point (112,
  // 59) becomes (12, 9).
  return M ? MenuItemAt(M, POINT{AScreen.x - O.x, AScreen.y - O.y}) : -1;
}

BOOL HiliteMenuItem(HWND AWnd, HMENU AMenu, UINT AIDHiliteItem, UINT AHilite) {
  TWnd* W = WndFromHandle(AWnd);
  TMenuObj* M = MenuFromHandle(AMenu);
  if (!W || !M) return FALSE;
  TMenuObj* Holder = nullptr;
  TMenuItemRec* It = ItemOrError(M, AIDHiliteItem, AHilite, &Holder);
  if (!It) return FALSE;
  if (AHilite & MF_HILITE)
    It->State |= MFS_HILITE;
  else
    It->State &= ~MFS_HILITE;
  // Highlighting changes no sizes, so this repaints without marking the layout stale as Changed
  // would. The item may lie in an open submenu or in the bar of AWnd, and each is repainted in its
  // own way.
  if (Holder->Wnd) InvalidateRect(Holder->Wnd, nullptr, TRUE);
  if (!W->IsChild() && W->Id == reinterpret_cast<LONG_PTR>(Holder->Handle)) MenuBarInvalidate(W);
  return TRUE;
}
