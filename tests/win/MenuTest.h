// What the menu tests share: a fixture that makes menus from short descriptions, finds the menu
// windows that show, and checks that a test leaves no menu behind.
#pragma once

#include "MsgSeq.h"
#include "support/WinTest.h"

#include <initializer_list>
#include <vector>

// One item of a menu description: a text (with & and a tab for the shortcut), an id, MF_ flags,
// and a submenu (nil for none). A text of "-" is a separator.
struct TMenuSpec {
  const char* Text;
  UINT Id = 0;
  UINT Flags = 0;
  std::vector<TMenuSpec> Sub = {};
};

class TMenuTest : public TSeqTest {
 protected:
  void TearDown() override {
    TSeqTest::TearDown();
    // Windows took their menu bars with them; every other menu the test made is its to destroy.
    for (HMENU M : FMenus)
      if (IsMenu(M)) {
        ADD_FAILURE() << "a menu was left";
        DestroyMenu(M);
      }
  }

  HMENU Popup(std::initializer_list<TMenuSpec> AItems) { return Build(CreatePopupMenu(), AItems); }
  HMENU Bar(std::initializer_list<TMenuSpec> AItems) { return Build(CreateMenu(), AItems); }

  HMENU Build(HMENU AMenu, const std::vector<TMenuSpec>& AItems) {
    FMenus.push_back(AMenu);
    for (const TMenuSpec& S : AItems) {
      if (std::string(S.Text) == "-") {
        AppendMenu(AMenu, MF_SEPARATOR, 0, nullptr);
      } else if (!S.Sub.empty()) {
        HMENU Sub = Build(CreatePopupMenu(), S.Sub);
        AppendMenu(AMenu, MF_POPUP | S.Flags, reinterpret_cast<UINT_PTR>(Sub), S.Text);
      } else {
        AppendMenu(AMenu, MF_STRING | S.Flags, S.Id, S.Text);
      }
    }
    return AMenu;
  }

  // A window that takes the keyboard: visible, active and focused.
  HWND Owner(DWORD AStyle = WS_POPUP | WS_VISIBLE, RECT ABounds = Bounds(100, 100, 400, 300),
             const char* AText = "") {
    HWND W = Make(AStyle, ABounds, nullptr, 'o', 0, AText);
    SetActiveWindow(W);
    SetFocus(W);
    TestPump();
    Forget();
    return W;
  }

  // The popup menu windows that show, topmost first.
  static std::vector<HWND> MenuWindows() {
    std::vector<HWND> R;
    for (HWND W = GetTopWindow(nullptr); W; W = GetWindow(W, GW_HWNDNEXT)) {
      char Name[16] = {};
      GetClassName(W, Name, sizeof(Name));
      if (std::string(Name) == "#32768" && IsWindowVisible(W)) R.push_back(W);
    }
    return R;
  }
  static HMENU MenuOf(HWND AMenuWnd) {
    return reinterpret_cast<HMENU>(SendMessage(AMenuWnd, MN_GETHMENU, 0, 0));
  }
  // The popup window that shows AMenu, nil when it does not show.
  static HWND WindowOf(HMENU AMenu) {
    for (HWND W : MenuWindows())
      if (MenuOf(W) == AMenu) return W;
    return nullptr;
  }

  // The screen centre of an item (of a menu that shows, or of AWnd's menu bar).
  static POINT ItemCenter(HMENU AMenu, UINT APos, HWND AWnd = nullptr) {
    RECT R{};
    EXPECT_TRUE(GetMenuItemRect(AWnd, AMenu, APos, &R)) << "item " << APos << " does not show";
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  }
  // Inside a scripted step: input for the nested loop.
  static void Click(POINT AScreen, TWinMouseButton AButton = wmbLeft) {
    TestScreen().MoveMouse(AScreen);
    TestScreen().PressButton(AButton);
    TestScreen().ReleaseButton(AButton);
  }
  static void Step(std::function<void()> AStep) { TestScreen().PushStep(std::move(AStep)); }
  static void KeyStep(BYTE AVk) {
    Step([AVk] { TestScreen().Key(AVk); });
  }
  static void TypeStep(const char* AText) {
    Step([AText] { TestScreen().TypeText(AText); });
  }
  static bool Hilited(HMENU AMenu, UINT APos) {
    return (GetMenuState(AMenu, APos, MF_BYPOSITION) & MF_HILITE) != 0;
  }

  // Ignores the messages every menu run brings that a sequence does not pin.
  static void IgnoreNoise() {
    TMsgRecorder::Get().Ignore({WM_ENTERIDLE,
                                WM_NCPAINT,
                                WM_PAINT,
                                WM_ERASEBKGND,
                                WM_NCHITTEST,
                                WM_SETCURSOR,
                                WM_MOUSEMOVE,
                                WM_NCMOUSEMOVE,
                                WM_KEYDOWN,
                                WM_KEYUP,
                                WM_CHAR,
                                WM_SYSKEYDOWN,
                                WM_SYSKEYUP,
                                WM_SYSCHAR,
                                WM_MOUSEACTIVATE,
                                WM_GETMINMAXINFO,
                                WM_WINDOWPOSCHANGING,
                                WM_WINDOWPOSCHANGED,
                                WM_NCCALCSIZE,
                                WM_MOVE,
                                WM_SIZE});
  }

 private:
  std::vector<HMENU> FMenus;
};
