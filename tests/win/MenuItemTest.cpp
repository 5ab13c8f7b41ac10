// Menu objects and their items: creation and destruction, adding, changing, finding and removing
// items by position and by command, states, and the menu bar of a window.

#include "MenuTest.h"

#include <cstring>
#include <string>

namespace {

class MenuItemTest : public TMenuTest {
 protected:
  // Open 1, Save 2, Edit (Cut 10, Copy 11, More (Deep 20)), separator, Exit 3.
  HMENU Sample() {
    return Popup({{"&Open\tCtrl+O", 1},
                  {"&Save", 2, MF_CHECKED},
                  {"&Edit",
                   0,
                   0,
                   {{"Cu&t", 10}, {"&Copy", 11, MF_GRAYED}, {"&More", 0, 0, {{"&Deep", 20}}}}},
                  {"-"},
                  {"E&xit", 3}});
  }
  // The ids of a menu's items, with the submenus' in brackets: "1 2 [10 11 [20]] 0 3".
  static std::string Shape(HMENU AMenu) {
    std::string S;
    for (int I = 0; I < GetMenuItemCount(AMenu); ++I) {
      if (!S.empty()) S += ' ';
      if (HMENU Sub = GetSubMenu(AMenu, I))
        S += "[" + Shape(Sub) + "]";
      else
        S += std::to_string(GetMenuItemID(AMenu, I));
    }
    return S;
  }
  static std::string Text(HMENU AMenu, UINT AItem, UINT AFlags) {
    char Buf[64] = {};
    GetMenuString(AMenu, AItem, Buf, sizeof(Buf), AFlags);
    return Buf;
  }
};

TEST_F(MenuItemTest, MenusLiveUntilDestroyedAndTakeTheirSubmenus) {
  HMENU M = Sample();
  HMENU Edit = GetSubMenu(M, 2);
  HMENU More = GetSubMenu(Edit, 2);
  ASSERT_TRUE(IsMenu(M) && IsMenu(Edit) && IsMenu(More));
  EXPECT_EQ(Shape(M), "1 2 [10 11 [20]] 0 3");
  EXPECT_TRUE(DestroyMenu(M));
  EXPECT_FALSE(IsMenu(M));
  EXPECT_FALSE(IsMenu(Edit));
  EXPECT_FALSE(IsMenu(More));
  // A stale handle fails cleanly everywhere.
  SetLastError(0);
  EXPECT_EQ(GetMenuItemCount(M), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_FALSE(AppendMenu(M, MF_STRING, 5, "X"));
  EXPECT_FALSE(DestroyMenu(M));
  EXPECT_EQ(GetMenuState(M, 0, MF_BYPOSITION), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST_F(MenuItemTest, InsertingFindsItsPlaceByPositionOrByCommand) {
  struct TCase {
    const char* Name;
    UINT Item;
    UINT Flags;
    bool Ok;
    const char* Shape;
  };
  const TCase Cases[] = {
      {"before position 1", 1, MF_BYPOSITION, true, "1 9 2 [10 11 [20]] 0 3"},
      {"position 0", 0, MF_BYPOSITION, true, "9 1 2 [10 11 [20]] 0 3"},
      {"past the end appends", 99, MF_BYPOSITION, true, "1 2 [10 11 [20]] 0 3 9"},
      {"-1 appends", 0xFFFFFFFFu, MF_BYPOSITION, true, "1 2 [10 11 [20]] 0 3 9"},
      {"before command 3", 3, MF_BYCOMMAND, true, "1 2 [10 11 [20]] 0 9 3"},
      {"a command in a submenu goes there", 11, MF_BYCOMMAND, true, "1 2 [10 9 11 [20]] 0 3"},
      {"two levels down", 20, MF_BYCOMMAND, true, "1 2 [10 11 [9 20]] 0 3"},
      {"an unknown command changes nothing", 77, MF_BYCOMMAND, false, "1 2 [10 11 [20]] 0 3"},
  };
  for (const TCase& C : Cases) {
    HMENU M = Sample();
    SetLastError(0);
    EXPECT_EQ(InsertMenu(M, C.Item, C.Flags | MF_STRING, 9, "New") != FALSE, C.Ok) << C.Name;
    if (!C.Ok) {
      EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND) << C.Name;
    }
    EXPECT_EQ(Shape(M), C.Shape) << C.Name;
    // InsertMenuItem takes the same places.
    HMENU N = Sample();
    MENUITEMINFO MII;
    MII.fMask = MIIM_ID | MIIM_STRING;
    MII.wID = 9;
    MII.dwTypeData = const_cast<char*>("New");
    EXPECT_EQ(InsertMenuItem(N, C.Item, (C.Flags & MF_BYPOSITION) != 0, &MII) != FALSE, C.Ok)
        << C.Name;
    EXPECT_EQ(Shape(N), C.Shape) << C.Name;
    DestroyMenu(M);
    DestroyMenu(N);
  }
}

TEST_F(MenuItemTest, QueriesAnswerByPositionAndByCommandThroughSubmenus) {
  HMENU M = Sample();
  HMENU Edit = GetSubMenu(M, 2);
  EXPECT_EQ(GetMenuItemCount(M), 5);
  EXPECT_EQ(GetMenuItemID(M, 0), 1u);
  EXPECT_EQ(GetMenuItemID(M, 2), 0xFFFFFFFFu);  // opens a submenu
  EXPECT_EQ(GetMenuItemID(M, 9), 0xFFFFFFFFu);
  EXPECT_EQ(GetSubMenu(M, 0), nullptr);
  struct TCase {
    UINT Item;
    UINT Flags;
    UINT State;
    const char* Text;
  };
  const TCase Cases[] = {
      {0, MF_BYPOSITION, MF_STRING, "&Open\tCtrl+O"},
      {2, MF_BYCOMMAND, MF_CHECKED, "&Save"},
      {11, MF_BYCOMMAND, MF_GRAYED, "&Copy"},  // in the submenu
      {20, MF_BYCOMMAND, MF_STRING, "&Deep"},  // two levels down
      {3, MF_BYPOSITION, MF_SEPARATOR, ""},
      // An item with a submenu: its flags in the low byte, the submenu's item count above.
      {2, MF_BYPOSITION, (3u << 8) | MF_POPUP, "&Edit"},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(GetMenuState(M, C.Item, C.Flags), C.State) << C.Item;
    EXPECT_EQ(Text(M, C.Item, C.Flags), C.Text) << C.Item;
  }
  SetLastError(0);
  EXPECT_EQ(GetMenuState(M, 55, MF_BYCOMMAND), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
  EXPECT_EQ(GetMenuState(Edit, 1, MF_BYPOSITION), static_cast<UINT>(MF_GRAYED));
  // The length alone, and a short buffer that never cuts a UTF-8 sequence.
  ModifyMenu(M, 1, MF_BYCOMMAND | MF_STRING, 1, "Öffnen");
  EXPECT_EQ(GetMenuString(M, 1, nullptr, 0, MF_BYCOMMAND), 7);
  char Small[3] = {'x', 'x', 'x'};
  EXPECT_EQ(GetMenuString(M, 1, Small, sizeof(Small), MF_BYCOMMAND), 2);
  EXPECT_STREQ(Small, "\xC3\x96");
  char Cut[2] = {'x', 'x'};
  EXPECT_EQ(GetMenuString(M, 1, Cut, sizeof(Cut), MF_BYCOMMAND), 0);
  EXPECT_STREQ(Cut, "");
  DestroyMenu(M);
}

TEST_F(MenuItemTest, ItemInfoRoundTripsEveryPart) {
  HMENU M = Popup({{"A", 1}});
  HMENU Sub = Popup({{"S", 5}});
  HBITMAP Check = CreateBitmap(8, 8, 1, 32, nullptr), Uncheck = CreateBitmap(8, 8, 1, 32, nullptr);
  HBITMAP Pic = CreateBitmap(16, 16, 1, 32, nullptr);
  MENUITEMINFO In;
  In.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA |
             MIIM_STRING | MIIM_BITMAP;
  In.fType = MFT_STRING | MFT_RADIOCHECK | MFT_RIGHTJUSTIFY;
  In.fState = MFS_CHECKED | MFS_DEFAULT | MFS_GRAYED;
  In.wID = 42;
  In.hSubMenu = Sub;
  In.hbmpChecked = Check;
  In.hbmpUnchecked = Uncheck;
  In.dwItemData = 0xABCD;
  In.dwTypeData = const_cast<char*>("&Hello\tF1");
  In.hbmpItem = Pic;
  ASSERT_TRUE(InsertMenuItem(M, 0, TRUE, &In));
  MENUITEMINFO Out;
  Out.fMask = In.fMask;
  char Buf[32];
  Out.dwTypeData = Buf;
  Out.cch = sizeof(Buf);
  ASSERT_TRUE(GetMenuItemInfo(M, 0, TRUE, &Out));
  EXPECT_EQ(Out.fType, In.fType);
  EXPECT_EQ(Out.fState, In.fState);
  EXPECT_EQ(Out.wID, 42u);
  EXPECT_EQ(Out.hSubMenu, Sub);
  EXPECT_EQ(Out.hbmpChecked, Check);
  EXPECT_EQ(Out.hbmpUnchecked, Uncheck);
  EXPECT_EQ(Out.dwItemData, 0xABCDu);
  EXPECT_STREQ(Buf, "&Hello\tF1");
  EXPECT_EQ(Out.cch, 9u);
  EXPECT_EQ(Out.hbmpItem, Pic);
  // By command (the item's id 42), the text's length alone, then a short buffer.
  MENUITEMINFO Len;
  Len.fMask = MIIM_STRING;
  ASSERT_TRUE(GetMenuItemInfo(M, 42, FALSE, &Len));
  EXPECT_EQ(Len.cch, 9u);
  char Four[4];
  Len.dwTypeData = Four;
  Len.cch = sizeof(Four);
  ASSERT_TRUE(GetMenuItemInfo(M, 42, FALSE, &Len));
  EXPECT_STREQ(Four, "&He");
  EXPECT_EQ(Len.cch, 3u);
  // The older MIIM_TYPE: type and text together; a bitmap item's picture in dwTypeData.
  MENUITEMINFO T;
  T.fMask = MIIM_TYPE;
  T.fType = MFT_BITMAP;
  T.dwTypeData = reinterpret_cast<LPSTR>(Pic);
  ASSERT_TRUE(SetMenuItemInfo(M, 1, TRUE, &T));
  MENUITEMINFO TO;
  TO.fMask = MIIM_TYPE;
  ASSERT_TRUE(GetMenuItemInfo(M, 1, TRUE, &TO));
  EXPECT_EQ(TO.fType, static_cast<UINT>(MFT_BITMAP));
  EXPECT_EQ(reinterpret_cast<HBITMAP>(TO.dwTypeData), Pic);
  EXPECT_EQ(GetMenuState(M, 1, MF_BYPOSITION), static_cast<UINT>(MF_BITMAP));
  // Errors change nothing: a wrong size, a submenu that is no menu, a menu inside itself.
  struct TBad {
    const char* Name;
    MENUITEMINFO Info;
    Integer Error;
  };
  MENUITEMINFO Small = In;
  Small.cbSize = 12;
  MENUITEMINFO NoMenu;
  NoMenu.fMask = MIIM_SUBMENU;
  NoMenu.hSubMenu = reinterpret_cast<HMENU>(0x1234);
  MENUITEMINFO Loop;
  Loop.fMask = MIIM_SUBMENU;
  Loop.hSubMenu = M;
  const TBad Bad[] = {{"size", Small, ERROR_INVALID_PARAMETER},
                      {"not a menu", NoMenu, ERROR_INVALID_MENU_HANDLE},
                      {"itself", Loop, ERROR_INVALID_PARAMETER}};
  for (const TBad& B : Bad) {
    SetLastError(0);
    EXPECT_FALSE(SetMenuItemInfo(Sub, 0, TRUE, &B.Info)) << B.Name;
    EXPECT_EQ(GetLastError(), B.Error) << B.Name;
    EXPECT_EQ(GetMenuItemID(Sub, 0), 5u) << B.Name;
  }
  // Sub is inside M, so M cannot go inside Sub either.
  EXPECT_FALSE(AppendMenu(Sub, MF_POPUP, reinterpret_cast<UINT_PTR>(M), "Loop"));
  EXPECT_EQ(GetMenuItemCount(Sub), 1);
  DestroyMenu(M);
  for (HBITMAP B : {Check, Uncheck, Pic}) DeleteObject(B);
}

TEST_F(MenuItemTest, ModifyRemoveAndDeleteTreatSubmenusAsWin32Does) {
  HMENU M = Sample();
  HMENU Edit = GetSubMenu(M, 2);
  HMENU More = GetSubMenu(Edit, 2);
  // Modifying an item keeps its place; the submenu it no longer opens is destroyed.
  ASSERT_TRUE(ModifyMenu(M, 2, MF_BYPOSITION | MF_STRING | MF_GRAYED, 7, "&Plain"));
  EXPECT_EQ(Shape(M), "1 2 7 0 3");
  EXPECT_EQ(GetMenuState(M, 7, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(Text(M, 7, MF_BYCOMMAND), "&Plain");
  EXPECT_FALSE(IsMenu(Edit));
  EXPECT_FALSE(IsMenu(More));
  // A modified item that keeps its submenu keeps it alive.
  HMENU Sub = Popup({{"In", 30}});
  AppendMenu(M, MF_POPUP, reinterpret_cast<UINT_PTR>(Sub), "Sub");
  ASSERT_TRUE(ModifyMenu(M, 5, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(Sub), "&Sub"));
  EXPECT_TRUE(IsMenu(Sub));
  EXPECT_EQ(Text(M, 5, MF_BYPOSITION), "&Sub");
  // RemoveMenu keeps the submenu for the caller; DeleteMenu destroys it.
  ASSERT_TRUE(RemoveMenu(M, 5, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(Sub));
  EXPECT_EQ(Shape(M), "1 2 7 0 3");
  AppendMenu(M, MF_POPUP, reinterpret_cast<UINT_PTR>(Sub), "Sub");
  ASSERT_TRUE(DeleteMenu(M, 5, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(Sub));
  // By command; an unknown command fails and changes nothing.
  ASSERT_TRUE(DeleteMenu(M, 2, MF_BYCOMMAND));
  EXPECT_EQ(Shape(M), "1 7 0 3");
  SetLastError(0);
  EXPECT_FALSE(RemoveMenu(M, 99, MF_BYCOMMAND));
  EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
  EXPECT_FALSE(ModifyMenu(M, 99, MF_BYCOMMAND | MF_STRING, 1, "X"));
  EXPECT_EQ(Shape(M), "1 7 0 3");
  DestroyMenu(M);
}

TEST_F(MenuItemTest, StatesChangeAndReportTheirPreviousValue) {
  HMENU M = Popup({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5, 0, {{"F", 6}}}});
  EXPECT_EQ(CheckMenuItem(M, 2, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(M, 1, MF_BYPOSITION | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(M, 9, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
  EXPECT_EQ(EnableMenuItem(M, 3, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(M, 3, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(M, 6, MF_BYCOMMAND | MF_DISABLED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(GetMenuState(M, 6, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
  EXPECT_EQ(EnableMenuItem(M, 9, MF_BYCOMMAND), -1);
  // A radio group: one checked with the bullet, the others cleared.
  CheckMenuItem(M, 4, MF_BYCOMMAND | MF_CHECKED);
  ASSERT_TRUE(CheckMenuRadioItem(M, 1, 4, 3, MF_BYCOMMAND));
  for (UINT Id = 1; Id <= 4; ++Id)
    EXPECT_EQ(GetMenuState(M, Id, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK),
              Id == 3 ? MF_CHECKED | MFT_RADIOCHECK : 0u)
        << Id;
  ASSERT_TRUE(CheckMenuRadioItem(M, 0, 3, 1, MF_BYPOSITION));
  EXPECT_TRUE(GetMenuState(M, 2, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(M, 3, MF_BYCOMMAND) & MF_CHECKED);
  // The ends of a group must lie in one menu.
  EXPECT_FALSE(CheckMenuRadioItem(M, 1, 6, 1, MF_BYCOMMAND));
  // One default item per menu.
  EXPECT_EQ(GetMenuDefaultItem(M, FALSE, 0), 0xFFFFFFFFu);
  ASSERT_TRUE(SetMenuDefaultItem(M, 2, FALSE));
  ASSERT_TRUE(SetMenuDefaultItem(M, 3, FALSE));
  EXPECT_EQ(GetMenuDefaultItem(M, FALSE, 0), 3u);
  EXPECT_EQ(GetMenuDefaultItem(M, TRUE, 0), 2u);
  EXPECT_FALSE(GetMenuState(M, 2, MF_BYCOMMAND) & MF_DEFAULT);
  EnableMenuItem(M, 3, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(GetMenuDefaultItem(M, FALSE, 0), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuDefaultItem(M, FALSE, GMDI_USEDISABLED), 3u);
  // Into popups: the submenu's own default item when it has one.
  ASSERT_TRUE(SetMenuDefaultItem(M, 4, TRUE));
  EXPECT_EQ(GetMenuDefaultItem(M, TRUE, GMDI_GOINTOPOPUPS), 4u);
  SetMenuDefaultItem(GetSubMenu(M, 4), 6, FALSE);
  EXPECT_EQ(GetMenuDefaultItem(M, FALSE, GMDI_GOINTOPOPUPS | GMDI_USEDISABLED), 6u);
  // A disabled default item of the submenu does not count: the popup item answers.
  EXPECT_EQ(GetMenuDefaultItem(M, TRUE, GMDI_GOINTOPOPUPS), 4u);
  ASSERT_TRUE(SetMenuDefaultItem(M, 0xFFFFFFFFu, FALSE));
  EXPECT_EQ(GetMenuDefaultItem(M, FALSE, 0), 0xFFFFFFFFu);
  EXPECT_FALSE(SetMenuDefaultItem(M, 77, FALSE));
  EXPECT_EQ(GetMenuCheckMarkDimensions(), static_cast<LONG>(MAKELONG(15, 15)));
  DestroyMenu(M);
}

TEST_F(MenuItemTest, AWindowsMenuGoesWithTheWindow) {
  HWND W = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(50, 50, 300, 200), nullptr, 'w');
  HMENU M = Bar({{"&File", 0, 0, {{"&Open", 1}}}, {"&Help", 2}});
  HMENU File = GetSubMenu(M, 0);
  RECT C;
  GetClientRect(W, &C);
  EXPECT_EQ(C.bottom, 200);
  ASSERT_TRUE(SetMenu(W, M));
  EXPECT_EQ(GetMenu(W), M);
  GetClientRect(W, &C);
  EXPECT_EQ(C.bottom, 180);
  // Child windows have no menu bar.
  HWND Child = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 50, 50), W, 'c');
  SetLastError(0);
  EXPECT_FALSE(SetMenu(Child, M));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  // Replacing the bar keeps the old menu; destroying the window destroys its menu.
  HMENU Other = Bar({{"&Other", 3}});
  ASSERT_TRUE(SetMenu(W, Other));
  EXPECT_TRUE(IsMenu(M));
  ASSERT_TRUE(SetMenu(W, M));
  DestroyWindow(W);
  EXPECT_FALSE(IsMenu(M));
  EXPECT_FALSE(IsMenu(File));
  EXPECT_TRUE(IsMenu(Other));
  DestroyMenu(Other);
  // A window whose menu is destroyed keeps no menu and gets its room back.
  HWND V = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(50, 50, 300, 200), nullptr, 'v');
  HMENU N = Bar({{"&View", 4}});
  SetMenu(V, N);
  DestroyMenu(N);
  EXPECT_EQ(GetMenu(V), nullptr);
  GetClientRect(V, &C);
  EXPECT_EQ(C.bottom, 200);
}

}  // namespace
