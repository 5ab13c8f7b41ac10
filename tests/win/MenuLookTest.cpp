// How menus look: a window with its menu bar and an open drop-down, and a context menu, checked at
// the pixels that matter and saved as pictures for people to look at.

#include "MenuTest.h"

#include <algorithm>

namespace {

RECT Moved(RECT R, int ADX, int ADY) {
  OffsetRect(&R, ADX, ADY);
  return R;
}

RECT Union(const RECT& A, const RECT& B) {
  RECT R;
  UnionRect(&R, &A, &B);
  return R;
}

class MenuLookTest : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    W = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(60, 60, 560, 360), "Menus");
    B = Bar({{"&File",
              0,
              0,
              {{"&New\tCtrl+N", 1},
               {"&Open...\tCtrl+O", 2},
               {"&Save\tCtrl+S", 3},
               {"Save &As...", 4},
               {"-"},
               {"Recent &Files", 0, 0, {{"&1 report.kvx", 11}, {"&2 layout.kvx", 12}}},
               {"-"},
               {"&Word Wrap", 5, MF_CHECKED},
               {"&Print...\tCtrl+P", 6, MF_GRAYED},
               {"-"},
               {"E&xit\tAlt+F4", 7}}},
             {"&Edit", 0, 0, {{"&Undo\tCtrl+Z", 20}}},
             {"&View", 0, 0, {{"&Toolbar", 30}}},
             {"&Help", 0, 0, {{"&About", 40}}}});
    File = GetSubMenu(B, 0);
    SetMenuDefaultItem(File, 2, FALSE);
    SetMenu(W, B);
    TestPump();
    Forget();
  }
  // The darkest red channel in a rectangle of a picture (text is dark, grey text less so).
  static int Darkest(const TWinPicture& P, RECT R) {
    int D = 255;
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.right; ++X) D = std::min<int>(D, GetRValue(P.Pixel(X, Y)));
    return D;
  }
  HWND W = nullptr;
  HMENU B = nullptr, File = nullptr;
};

TEST_F(MenuLookTest, AMenuBarWithAnOpenDropDown) {
  TWinPicture Shot, Menu;
  RECT Drop{}, WR{};
  std::vector<RECT> Items;
  Step([&] {
    TestScreen().Key(VK_DOWN);  // "Open..." highlighted
  });
  Step([&] {
    HWND D = WindowOf(File);
    ASSERT_NE(D, nullptr);
    GetWindowRect(D, &Drop);
    GetWindowRect(W, &WR);
    for (int I = 0; I < GetMenuItemCount(File); ++I) {
      RECT R;
      GetMenuItemRect(nullptr, File, I, &R);
      Items.push_back(Moved(R, -Drop.left, -Drop.top));
    }
    Shot = TestScreen().CaptureScreen();
    Menu = TestScreen().Capture(D);
    TestScreen().Key(VK_ESCAPE);
    TestScreen().Key(VK_ESCAPE);
  });
  TestKey('F', {VK_MENU});
  ASSERT_FALSE(Menu.Empty());
  RECT Area = Union(WR, Drop);
  InflateRect(&Area, 12, 12);
  TestScreen().SaveArtifact(Shot.Crop(Area), "win/menu-bar-dropdown");
  TestScreen().SaveArtifact(Menu, "win/menu-dropdown");
  // Items are 22 pixels high, separators 7.
  EXPECT_EQ(Items[0].bottom - Items[0].top, 22);
  EXPECT_EQ(Items[4].bottom - Items[4].top, 7);
  COLORREF Back = GetSysColor(COLOR_MENU), Hi = GetSysColor(COLOR_MENUHILIGHT);
  // A thin border around a light background.
  EXPECT_NE(Menu.Pixel(0, 20), Back);
  EXPECT_EQ(Menu.Pixel(1, 1), Back);
  // The highlighted item is filled with the menu highlight colour.
  const RECT& Open = Items[1];
  EXPECT_GT(Menu.Count(Open, Hi), (Open.right - Open.left) * (Open.bottom - Open.top) * 3 / 4);
  EXPECT_EQ(Menu.Count(Items[0], Hi), 0);
  // The separator is one line across the item, past the check-mark column.
  const RECT& Sep = Items[4];
  int Mid = (Sep.top + Sep.bottom) / 2;
  EXPECT_NE(Menu.Pixel(Sep.left + 60, Mid), Back);
  EXPECT_EQ(Menu.Pixel(Sep.left + 60, Mid - 1), Back);
  EXPECT_EQ(Menu.Pixel(Sep.left + 60, Mid + 1), Back);
  // A tick in the gutter of the checked item, none in the others'.
  auto Gutter = [](const RECT& R) {
    return RECT{R.left + 4, R.top + 4, R.left + 24, R.bottom - 4};
  };
  EXPECT_LT(Darkest(Menu, Gutter(Items[7])), 0x40);
  EXPECT_EQ(Darkest(Menu, Gutter(Items[0])), GetRValue(Back));
  // Disabled text is grey; the others are black; shortcuts in their own column at the right.
  auto Text = [](const RECT& R) { return RECT{R.left + 34, R.top + 4, R.left + 90, R.bottom - 4}; };
  EXPECT_LT(Darkest(Menu, Text(Items[0])), 0x30);
  EXPECT_GE(Darkest(Menu, Text(Items[8])), 0x60);
  RECT Short{Items[0].right - 80, Items[0].top + 4, Items[0].right - 24, Items[0].bottom - 4};
  EXPECT_LT(Darkest(Menu, Short), 0x30);
  // A submenu arrow at the right of "Recent Files".
  RECT Arrow{Items[5].right - 16, Items[5].top + 4, Items[5].right - 6, Items[5].bottom - 4};
  EXPECT_LT(Darkest(Menu, Arrow), 0x30);
  EXPECT_EQ(Darkest(Menu, Moved(Arrow, 0, -22)), GetRValue(Back));
}

TEST_F(MenuLookTest, AContextMenuWithASubmenuOpen) {
  HMENU Ctx = Popup({{"Cu&t\tCtrl+X", 1},
                     {"&Copy\tCtrl+C", 2},
                     {"&Paste\tCtrl+V", 3, MF_GRAYED},
                     {"-"},
                     {"&Align", 0, 0, {{"&Left", 11}, {"&Right", 12, MF_CHECKED}, {"&Top", 13}}},
                     {"Snap to &Grid", 4, MF_CHECKED},
                     {"-"},
                     {"P&roperties\tAlt+Enter", 5}});
  CheckMenuRadioItem(GetSubMenu(Ctx, 4), 11, 13, 12, MF_BYCOMMAND);
  // Cut shows a picture in the check-mark column.
  HDC Screen = GetDC(nullptr);
  HBITMAP Pic = CreateCompatibleBitmap(Screen, 16, 16);
  HDC Mem = CreateCompatibleDC(Screen);
  HGDIOBJ Old = SelectObject(Mem, Pic);
  RECT All = Rect(0, 0, 16, 16), Inner = Rect(3, 3, 13, 13);
  HBRUSH Red = CreateSolidBrush(RGB(200, 40, 40)), White = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(Mem, &All, Red);
  FillRect(Mem, &Inner, White);
  SelectObject(Mem, Old);
  DeleteDC(Mem);
  DeleteObject(Red);
  DeleteObject(White);
  ReleaseDC(nullptr, Screen);
  MENUITEMINFO MII;
  MII.fMask = MIIM_BITMAP;
  MII.hbmpItem = Pic;
  SetMenuItemInfo(Ctx, 0, TRUE, &MII);
  POINT PicAt{};
  TWinPicture Shot;
  RECT Area{};
  KeyStep(VK_UP);
  KeyStep(VK_UP);
  KeyStep(VK_UP);
  KeyStep(VK_RIGHT);
  KeyStep(VK_DOWN);
  Step([&] {
    RECT A, S;
    GetWindowRect(WindowOf(Ctx), &A);
    GetWindowRect(WindowOf(GetSubMenu(Ctx, 4)), &S);
    Area = Union(A, S);
    Shot = TestScreen().CaptureScreen();
    RECT Cut;
    GetMenuItemRect(nullptr, Ctx, 0, &Cut);
    PicAt = Point(Cut.left + 14 - 7 + 1, (Cut.top + Cut.bottom) / 2 - 7);
    TestScreen().Key(VK_ESCAPE);
    TestScreen().Key(VK_ESCAPE);
  });
  POINT At{200, 150};
  ClientToScreen(W, &At);
  EXPECT_EQ(TrackPopupMenu(Ctx, TPM_RETURNCMD, At.x, At.y, 0, W, nullptr), 0);
  InflateRect(&Area, 40, 30);
  TestScreen().SaveArtifact(Shot.Crop(Area), "win/menu-context");
  // The picture sits centred in the 28-pixel gutter.
  EXPECT_EQ(Shot.Pixel(PicAt.x, PicAt.y), RGB(200, 40, 40));
  EXPECT_EQ(Shot.Pixel(PicAt.x + 7, PicAt.y + 7), RGB(255, 255, 255));
  DestroyMenu(Ctx);
  DeleteObject(Pic);
}

}  // namespace
