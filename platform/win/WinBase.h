// The base services the window system shares with its users: the last error, global memory
// blocks, atoms, the tick count, and the process's thread id and module handle.
#pragma once

#include "win/WinTypes.h"

#include "rtl/SysUtils.h"

// [SECTION] Errors --------------------------------------------------------------------------------

// The last error is the thread's errno, so SysUtils' GetLastError and RaiseLastOSError report the
// codes the window system sets (Win32 values; FormatMessage gives their texts).
constexpr Integer ERROR_SUCCESS = 0;
constexpr Integer ERROR_INVALID_FUNCTION = 1;
constexpr Integer ERROR_ACCESS_DENIED = 5;
constexpr Integer ERROR_INVALID_HANDLE = 6;
constexpr Integer ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr Integer ERROR_INVALID_DATA = 13;
constexpr Integer ERROR_OUTOFMEMORY = 14;
constexpr Integer ERROR_NOT_SUPPORTED = 50;
constexpr Integer ERROR_INVALID_PARAMETER = 87;
constexpr Integer ERROR_INSUFFICIENT_BUFFER = 122;
constexpr Integer ERROR_NOT_LOCKED = 158;
constexpr Integer ERROR_NOACCESS = 998;
constexpr Integer ERROR_INVALID_FLAGS = 1004;
constexpr Integer ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr Integer ERROR_INVALID_MENU_HANDLE = 1401;
constexpr Integer ERROR_INVALID_CURSOR_HANDLE = 1402;
constexpr Integer ERROR_INVALID_HOOK_HANDLE = 1404;
constexpr Integer ERROR_INVALID_DWP_HANDLE = 1405;
constexpr Integer ERROR_TLW_WITH_WSCHILD = 1406;
constexpr Integer ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr Integer ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr Integer ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr Integer ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr Integer ERROR_INVALID_INDEX = 1413;
constexpr Integer ERROR_INVALID_ICON_HANDLE = 1414;
constexpr Integer ERROR_CLIPBOARD_NOT_OPEN = 1418;
constexpr Integer ERROR_WINDOW_NOT_CHILD = 1421;
constexpr Integer ERROR_INVALID_GW_COMMAND = 1423;
constexpr Integer ERROR_INVALID_HOOK_FILTER = 1426;
constexpr Integer ERROR_INVALID_FILTER_PROC = 1427;
constexpr Integer ERROR_INVALID_THREAD_ID = 1444;
constexpr Integer ERROR_NO_SCROLLBARS = 1447;
constexpr Integer ERROR_INVALID_SCROLLBAR_RANGE = 1448;
constexpr Integer ERROR_INVALID_SHOWWIN_COMMAND = 1449;
constexpr Integer ERROR_TIMEOUT = 1460;
constexpr Integer ERROR_INVALID_GDI_OBJECT = 1429;  // not a Win32 code: a deleted or foreign object
constexpr Integer ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

void SetLastError(DWORD ACode);

constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
// The text of a window-system error code (FORMAT_MESSAGE_FROM_SYSTEM only); the count of bytes
// written without the terminating nul, 0 for an unknown code.
DWORD FormatMessage(DWORD AFlags, LPCVOID ASource, DWORD AMessageId, DWORD ALanguageId,
                    LPSTR ABuffer, DWORD ASize, void* AArguments);
// The same text as a String ("Unknown error %d" when the code has none).
String WinErrorMessage(DWORD ACode);
// Raises EOSError with the window system's last error code and text.
[[noreturn]] void RaiseLastWin32Error();
// Raises the last error when ACondition is FALSE, otherwise returns it (the framework's
// Win32Check).
BOOL Win32Check(BOOL ACondition);

// [SECTION] Global memory -------------------------------------------------------------------------

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_DISCARDED = 0x4000;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

// A block of exactly the size asked for. A movable block's handle is not its address: GlobalLock
// gives the address and counts the locks.
HGLOBAL GlobalAlloc(UINT AFlags, SIZE_T ABytes);
HGLOBAL GlobalReAlloc(HGLOBAL AMem, SIZE_T ABytes, UINT AFlags);
LPVOID GlobalLock(HGLOBAL AMem);
BOOL GlobalUnlock(HGLOBAL AMem);
SIZE_T GlobalSize(HGLOBAL AMem);
UINT GlobalFlags(HGLOBAL AMem);
HGLOBAL GlobalHandle(LPCVOID AMem);
// Nil when freed, the handle when it was not a block.
HGLOBAL GlobalFree(HGLOBAL AMem);

// [SECTION] Atoms ---------------------------------------------------------------------------------

// One table for atoms, registered window messages and clipboard formats: names compare without
// case; string atoms are 0xC000 to 0xFFFF; "#123" names the integer atom 123.
ATOM GlobalAddAtom(LPCSTR AName);
ATOM GlobalFindAtom(LPCSTR AName);
ATOM GlobalDeleteAtom(ATOM AAtom);
UINT GlobalGetAtomName(ATOM AAtom, LPSTR ABuffer, int ASize);
inline ATOM AddAtom(LPCSTR AName) { return GlobalAddAtom(AName); }
inline ATOM FindAtom(LPCSTR AName) { return GlobalFindAtom(AName); }
inline ATOM DeleteAtom(ATOM AAtom) { return GlobalDeleteAtom(AAtom); }
inline UINT GetAtomName(ATOM AAtom, LPSTR ABuffer, int ASize) {
  return GlobalGetAtomName(AAtom, ABuffer, ASize);
}

// [SECTION] Clock, thread and module --------------------------------------------------------------

// Milliseconds of the back end's clock: the virtual clock on the headless screen.
DWORD GetTickCount();
UInt64 GetTickCount64();
// The OS thread id.
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// The module instance handle for nil: a 32-bit value fixed for the process (0x00400000).
HMODULE GetModuleHandle(LPCSTR AModuleName);
int MulDiv(int ANumber, int ANumerator, int ADenominator);
