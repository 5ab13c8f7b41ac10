// The window system's basic types: integer kinds, handles, points and rectangles, the message
// record and the word and colour helpers, with the Win32 names, widths and values.
//
// Text: every string the window system takes or returns is UTF-8 (`const char*` or String); byte
// counts count UTF-8 bytes. The system's ANSI code page is UTF-8 (65001), so CF_TEXT holds UTF-8.
#pragma once

#include "rtl/System.h"

#include <cstdint>

// [SECTION] Integer kinds -------------------------------------------------------------------------

using BOOL = int;
using INT = int;
using UINT = unsigned int;
using LONG = int32_t;
using ULONG = uint32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using BYTE = uint8_t;
using CHAR = char;
using WCHAR = char16_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;
using HRESULT = int32_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using SIZE_T = size_t;
// Pointer-sized, so that a message can carry an object pointer.
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPINT = int*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// [SECTION] Handles -------------------------------------------------------------------------------

// Each handle kind is its own pointer type, so that a pen is never passed where a window is meant.
#define FW_DECLARE_HANDLE(Name) \
  struct Name##__ {             \
    int Unused;                 \
  };                            \
  using Name = Name##__*

using HANDLE = void*;
using HGDIOBJ = void*;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
FW_DECLARE_HANDLE(HWND);
FW_DECLARE_HANDLE(HINSTANCE);
FW_DECLARE_HANDLE(HDC);
FW_DECLARE_HANDLE(HPEN);
FW_DECLARE_HANDLE(HBRUSH);
FW_DECLARE_HANDLE(HFONT);
FW_DECLARE_HANDLE(HBITMAP);
FW_DECLARE_HANDLE(HRGN);
FW_DECLARE_HANDLE(HPALETTE);
FW_DECLARE_HANDLE(HICON);
FW_DECLARE_HANDLE(HMENU);
FW_DECLARE_HANDLE(HHOOK);
FW_DECLARE_HANDLE(HMONITOR);
FW_DECLARE_HANDLE(HKL);
FW_DECLARE_HANDLE(HDWP);
using HMODULE = HINSTANCE;
using HCURSOR = HICON;

// [SECTION] Points, sizes and rectangles ----------------------------------------------------------

struct POINT {
  LONG x = 0;
  LONG y = 0;
  friend constexpr bool operator==(const POINT& A, const POINT& B) {
    return A.x == B.x && A.y == B.y;
  }
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
  friend constexpr bool operator==(const SIZE& A, const SIZE& B) {
    return A.cx == B.cx && A.cy == B.cy;
  }
};

// Right and bottom are outside the rectangle, as everywhere in the window system.
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  constexpr LONG Width() const { return right - left; }
  constexpr LONG Height() const { return bottom - top; }
  friend constexpr bool operator==(const RECT& A, const RECT& B) {
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
  }
};

struct POINTS {
  SHORT x = 0;
  SHORT y = 0;
};

using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPSIZE = SIZE*;

// The framework's names for the same records.
using TPoint = POINT;
using TSize = SIZE;
using TRect = RECT;
using TSmallPoint = POINTS;

constexpr POINT Point(LONG AX, LONG AY) { return POINT{AX, AY}; }
constexpr RECT Rect(LONG ALeft, LONG ATop, LONG ARight, LONG ABottom) {
  return RECT{ALeft, ATop, ARight, ABottom};
}
constexpr RECT Bounds(LONG ALeft, LONG ATop, LONG AWidth, LONG AHeight) {
  return RECT{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
}

// [SECTION] Words, parameters and colours ---------------------------------------------------------

constexpr WORD LOWORD(uintptr_t AValue) { return static_cast<WORD>(AValue & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t AValue) { return static_cast<WORD>((AValue >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(uintptr_t AValue) { return static_cast<BYTE>(AValue & 0xFF); }
constexpr BYTE HIBYTE(uintptr_t AValue) { return static_cast<BYTE>((AValue >> 8) & 0xFF); }
constexpr DWORD MAKELONG(WORD ALow, WORD AHigh) { return DWORD(ALow) | (DWORD(AHigh) << 16); }
constexpr WORD MAKEWORD(BYTE ALow, BYTE AHigh) { return WORD(ALow | (WORD(AHigh) << 8)); }
constexpr WPARAM MAKEWPARAM(WORD ALow, WORD AHigh) { return WPARAM(MAKELONG(ALow, AHigh)); }
// A 32-bit value in the low half, sign-extended, as Win32 stores two words in an LPARAM.
constexpr LPARAM MAKELPARAM(WORD ALow, WORD AHigh) {
  return LPARAM(static_cast<LONG>(MAKELONG(ALow, AHigh)));
}
constexpr LRESULT MAKELRESULT(WORD ALow, WORD AHigh) {
  return LRESULT(static_cast<LONG>(MAKELONG(ALow, AHigh)));
}
// Signed 16-bit coordinates of a mouse message.
constexpr int GET_X_LPARAM(LPARAM AValue) { return static_cast<SHORT>(LOWORD(AValue)); }
constexpr int GET_Y_LPARAM(LPARAM AValue) { return static_cast<SHORT>(HIWORD(AValue)); }
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM AValue) { return static_cast<SHORT>(HIWORD(AValue)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM AValue) { return LOWORD(AValue); }
constexpr LPARAM PointToLParam(POINT APoint) {
  return MAKELPARAM(static_cast<WORD>(APoint.x), static_cast<WORD>(APoint.y));
}

// 0x00BBGGRR.
constexpr COLORREF RGB(BYTE AR, BYTE AG, BYTE AB) {
  return COLORREF(AR) | (COLORREF(AG) << 8) | (COLORREF(AB) << 16);
}
constexpr BYTE GetRValue(COLORREF AColor) { return static_cast<BYTE>(AColor & 0xFF); }
constexpr BYTE GetGValue(COLORREF AColor) { return static_cast<BYTE>((AColor >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF AColor) { return static_cast<BYTE>((AColor >> 16) & 0xFF); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Resource and atom names that are small integers rather than text.
inline LPCSTR MAKEINTRESOURCE(uintptr_t AId) { return reinterpret_cast<LPCSTR>(AId & 0xFFFF); }
inline LPCSTR MAKEINTATOM(ATOM AAtom) { return reinterpret_cast<LPCSTR>(uintptr_t(AAtom)); }
inline bool IS_INTRESOURCE(LPCSTR AName) { return (reinterpret_cast<uintptr_t>(AName) >> 16) == 0; }

// [SECTION] Window procedures and messages --------------------------------------------------------

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using HOOKPROC = LRESULT (*)(int, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// A message as the queue holds it.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};
using LPMSG = MSG*;
using TMsg = MSG;
