// Helpers of the menu tests.
#pragma once

#include "win/Windows.h"

// The popup menu window that shows a menu handle; nil when none does.
inline HWND MenuWindowOf(HMENU AMenu) {
  for (HWND Wnd = GetTopWindow(nullptr); Wnd; Wnd = GetWindow(Wnd, GW_HWNDNEXT)) {
    char Name[16] = {};
    GetClassName(Wnd, Name, sizeof(Name));
    if (String(Name) == "#32768" && IsWindowVisible(Wnd) &&
        reinterpret_cast<HMENU>(SendMessage(Wnd, MN_GETHMENU, 0, 0)) == AMenu)
      return Wnd;
  }
  return nullptr;
}
