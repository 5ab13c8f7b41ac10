// The window manager's functions and constants, with the Win32 names and values: window classes
// and windows, positioning, the message queue, hooks, timers, focus and input, cursors and the
// caret, painting, scroll bars, the clipboard, system metrics and colours, and rectangles.
//
// [SECTION] Styles and window data ----------------------------------------------------------------
// [SECTION] Window classes and windows ------------------------------------------------------------
// [SECTION] Positioning ---------------------------------------------------------------------------
// [SECTION] Messages, the queue and timers --------------------------------------------------------
// [SECTION] Hooks ---------------------------------------------------------------------------------
// [SECTION] Focus, activation, capture and the keyboard -------------------------------------------
// [SECTION] Cursors, icons and the caret ----------------------------------------------------------
// [SECTION] Painting ------------------------------------------------------------------------------
// [SECTION] Scroll bars ---------------------------------------------------------------------------
// [SECTION] Clipboard -----------------------------------------------------------------------------
// [SECTION] Menus ---------------------------------------------------------------------------------
// [SECTION] System metrics, colours and parameters ------------------------------------------------
// [SECTION] Rectangles ----------------------------------------------------------------------------
#pragma once

#include "win/Messages.h"

// [SECTION] Styles and window data ----------------------------------------------------------------

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_TILED = WS_OVERLAPPED;
constexpr DWORD WS_ICONIC = WS_MINIMIZE;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_TILEDWINDOW = WS_OVERLAPPEDWINDOW;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_MDICHILD = 0x00000040;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_RIGHT = 0x00001000;
constexpr DWORD WS_EX_LEFT = 0x00000000;
constexpr DWORD WS_EX_RTLREADING = 0x00002000;
constexpr DWORD WS_EX_LTRREADING = 0x00000000;
constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
constexpr DWORD WS_EX_RIGHTSCROLLBAR = 0x00000000;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_NOINHERITLAYOUT = 0x00100000;
constexpr DWORD WS_EX_LAYOUTRTL = 0x00400000;
constexpr DWORD WS_EX_COMPOSITED = 0x02000000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
constexpr DWORD WS_EX_OVERLAPPEDWINDOW = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
constexpr DWORD WS_EX_PALETTEWINDOW = WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
constexpr UINT CS_GLOBALCLASS = 0x4000;
constexpr UINT CS_DROPSHADOW = 0x00020000;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
constexpr int GWL_WNDPROC = GWLP_WNDPROC;
constexpr int GWL_HINSTANCE = GWLP_HINSTANCE;
constexpr int GWL_HWNDPARENT = GWLP_HWNDPARENT;
constexpr int GWL_ID = GWLP_ID;
constexpr int GWL_USERDATA = GWLP_USERDATA;

constexpr int GCLP_MENUNAME = -8;
constexpr int GCLP_HBRBACKGROUND = -10;
constexpr int GCLP_HCURSOR = -12;
constexpr int GCLP_HICON = -14;
constexpr int GCLP_HMODULE = -16;
constexpr int GCL_CBWNDEXTRA = -18;
constexpr int GCL_CBCLSEXTRA = -20;
constexpr int GCLP_WNDPROC = -24;
constexpr int GCL_STYLE = -26;
constexpr int GCW_ATOM = -32;
constexpr int GCLP_HICONSM = -34;

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr UINT GW_ENABLEDPOPUP = 6;

constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

constexpr UINT CWP_ALL = 0x0000;
constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
constexpr UINT CWP_SKIPDISABLED = 0x0002;
constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;

inline const HWND HWND_TOP = reinterpret_cast<HWND>(0);
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(-3);
inline const HWND HWND_DESKTOP = reinterpret_cast<HWND>(0);
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(0xFFFF);

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;  // a brush, or a COLOR_ index + 1
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

struct WNDCLASSEX {
  UINT cbSize = sizeof(WNDCLASSEX);
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};

// [SECTION] Window classes and windows ------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* AClass);
ATOM RegisterClassEx(const WNDCLASSEX* AClass);
BOOL UnregisterClass(LPCSTR AClassName, HINSTANCE AInstance);
BOOL GetClassInfo(HINSTANCE AInstance, LPCSTR AClassName, WNDCLASS* AClass);
BOOL GetClassInfoEx(HINSTANCE AInstance, LPCSTR AClassName, WNDCLASSEX* AClass);
int GetClassName(HWND AWnd, LPSTR ABuffer, int AMaxCount);
ULONG_PTR GetClassLongPtr(HWND AWnd, int AIndex);
ULONG_PTR SetClassLongPtr(HWND AWnd, int AIndex, LONG_PTR AValue);
inline DWORD GetClassLong(HWND AWnd, int AIndex) {
  return static_cast<DWORD>(GetClassLongPtr(AWnd, AIndex));
}

// Window text is UTF-8.
HWND CreateWindowEx(DWORD AExStyle, LPCSTR AClassName, LPCSTR AWindowName, DWORD AStyle, int AX,
                    int AY, int AWidth, int AHeight, HWND AParent, HMENU AMenu, HINSTANCE AInstance,
                    LPVOID AParam);
inline HWND CreateWindow(LPCSTR AClassName, LPCSTR AWindowName, DWORD AStyle, int AX, int AY,
                         int AWidth, int AHeight, HWND AParent, HMENU AMenu, HINSTANCE AInstance,
                         LPVOID AParam) {
  return CreateWindowEx(0, AClassName, AWindowName, AStyle, AX, AY, AWidth, AHeight, AParent, AMenu,
                        AInstance, AParam);
}
BOOL DestroyWindow(HWND AWnd);
BOOL IsWindow(HWND AWnd);
BOOL IsWindowVisible(HWND AWnd);
BOOL IsWindowEnabled(HWND AWnd);
BOOL EnableWindow(HWND AWnd, BOOL AEnable);
BOOL IsChild(HWND AParent, HWND AWnd);
BOOL IsIconic(HWND AWnd);
BOOL IsZoomed(HWND AWnd);
HWND GetDesktopWindow();
// The parent of a child window; the owner of a top-level pop-up; nil otherwise.
HWND GetParent(HWND AWnd);
// Any window may become the parent of any other: a control's window may go into a window that
// belongs to another control. Nil (or the desktop) makes the window top-level.
HWND SetParent(HWND AChild, HWND ANewParent);
HWND GetAncestor(HWND AWnd, UINT AFlags);
HWND GetWindow(HWND AWnd, UINT ACmd);
HWND GetTopWindow(HWND AWnd);
inline HWND GetNextWindow(HWND AWnd, UINT ACmd) { return GetWindow(AWnd, ACmd); }
LONG_PTR GetWindowLongPtr(HWND AWnd, int AIndex);
LONG_PTR SetWindowLongPtr(HWND AWnd, int AIndex, LONG_PTR AValue);
// 32-bit forms: the same indices; a positive index reads or writes four extra bytes.
LONG GetWindowLong(HWND AWnd, int AIndex);
LONG SetWindowLong(HWND AWnd, int AIndex, LONG AValue);
int GetWindowText(HWND AWnd, LPSTR ABuffer, int AMaxCount);
int GetWindowTextLength(HWND AWnd);
BOOL SetWindowText(HWND AWnd, LPCSTR AText);
BOOL EnumWindows(WNDENUMPROC AProc, LPARAM AParam);
BOOL EnumChildWindows(HWND AParent, WNDENUMPROC AProc, LPARAM AParam);
BOOL EnumThreadWindows(DWORD AThreadId, WNDENUMPROC AProc, LPARAM AParam);
HWND FindWindow(LPCSTR AClassName, LPCSTR AWindowName);
HWND FindWindowEx(HWND AParent, HWND AChildAfter, LPCSTR AClassName, LPCSTR AWindowName);
DWORD GetWindowThreadProcessId(HWND AWnd, LPDWORD AProcessId);
BOOL SetProp(HWND AWnd, LPCSTR AName, HANDLE AData);
HANDLE GetProp(HWND AWnd, LPCSTR AName);
HANDLE RemoveProp(HWND AWnd, LPCSTR AName);
int GetDlgCtrlID(HWND AWnd);
HWND GetDlgItem(HWND ADialog, int AId);
// The menu bar of a top-level window (see the Menus section): SetMenu does not destroy the menu
// it replaces; DestroyWindow destroys the window's menu.
HMENU GetMenu(HWND AWnd);
BOOL SetMenu(HWND AWnd, HMENU AMenu);
// Lays the bar out again (its rows may change the client area) and repaints it.
BOOL DrawMenuBar(HWND AWnd);
BOOL FlashWindow(HWND AWnd, BOOL AInvert);

// [SECTION] Positioning ---------------------------------------------------------------------------

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
constexpr int SW_FORCEMINIMIZE = 11;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
// Added by the window system to WM_WINDOWPOSCHANGED when the client area kept its size or place.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;
constexpr UINT SWP_DEFERERASE = 0x2000;
constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;
constexpr UINT SWP_STATECHANGED = 0x8000;

struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
constexpr UINT WPF_SETMINPOSITION = 0x0001;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

BOOL SetWindowPos(HWND AWnd, HWND AInsertAfter, int AX, int AY, int ACX, int ACY, UINT AFlags);
BOOL MoveWindow(HWND AWnd, int AX, int AY, int AWidth, int AHeight, BOOL ARepaint);
// A batch of positions applied at once by EndDeferWindowPos: every window of the batch gets
// WM_WINDOWPOSCHANGING, then all move together, then each gets WM_WINDOWPOSCHANGED. A failure
// (an invalid window) returns nil, frees the batch and sets the last error.
HDWP BeginDeferWindowPos(int ANumWindows);
HDWP DeferWindowPos(HDWP ABatch, HWND AWnd, HWND AInsertAfter, int AX, int AY, int ACX, int ACY,
                    UINT AFlags);
BOOL EndDeferWindowPos(HDWP ABatch);
BOOL ShowWindow(HWND AWnd, int ACmdShow);
BOOL ShowOwnedPopups(HWND AOwner, BOOL AShow);
BOOL BringWindowToTop(HWND AWnd);
BOOL GetWindowRect(HWND AWnd, LPRECT ARect);
BOOL GetClientRect(HWND AWnd, LPRECT ARect);
BOOL ClientToScreen(HWND AWnd, LPPOINT APoint);
BOOL ScreenToClient(HWND AWnd, LPPOINT APoint);
// Returns the offset as MAKELONG(dx, dy); 0 with the last error set on failure.
int MapWindowPoints(HWND AFrom, HWND ATo, LPPOINT APoints, UINT ACount);
// The deepest visible, enabled window under a screen point, asking each window with WM_NCHITTEST
// and passing HTTRANSPARENT hits to the window below.
HWND WindowFromPoint(POINT APoint);
// The child (not grandchild) of AParent at a client point of AParent, AParent itself when no child
// is there, nil outside AParent. ChildWindowFromPoint finds hidden and disabled children too.
HWND ChildWindowFromPoint(HWND AParent, POINT APoint);
HWND ChildWindowFromPointEx(HWND AParent, POINT APoint, UINT AFlags);
HWND RealChildWindowFromPoint(HWND AParent, POINT APoint);
BOOL AdjustWindowRect(LPRECT ARect, DWORD AStyle, BOOL AMenu);
BOOL AdjustWindowRectEx(LPRECT ARect, DWORD AStyle, BOOL AMenu, DWORD AExStyle);
BOOL GetWindowPlacement(HWND AWnd, WINDOWPLACEMENT* APlacement);
BOOL SetWindowPlacement(HWND AWnd, const WINDOWPLACEMENT* APlacement);
BOOL CloseWindow(HWND AWnd);

// [SECTION] Messages, the queue and timers --------------------------------------------------------

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

constexpr UINT QS_KEY = 0x0001;
constexpr UINT QS_MOUSEMOVE = 0x0002;
constexpr UINT QS_MOUSEBUTTON = 0x0004;
constexpr UINT QS_POSTMESSAGE = 0x0008;
constexpr UINT QS_TIMER = 0x0010;
constexpr UINT QS_PAINT = 0x0020;
constexpr UINT QS_SENDMESSAGE = 0x0040;
constexpr UINT QS_HOTKEY = 0x0080;
constexpr UINT QS_ALLPOSTMESSAGE = 0x0100;
constexpr UINT QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr UINT QS_INPUT = QS_MOUSE | QS_KEY;
constexpr UINT QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
constexpr UINT QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;

constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Calls the window procedure at once, with the WH_CALLWNDPROC and WH_CALLWNDPROCRET hooks.
LRESULT SendMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
BOOL SendNotifyMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
BOOL PostMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
BOOL PostThreadMessage(DWORD AThreadId, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
void PostQuitMessage(int AExitCode);
// Takes the next message: posted messages first, then WM_QUIT, then input, then WM_PAINT, then
// WM_TIMER. Waits on the back end (bounded by the next timer) while there is none. Returns 0 for
// WM_QUIT, -1 for an invalid window filter.
BOOL GetMessage(LPMSG AMsg, HWND AWnd, UINT AFilterMin, UINT AFilterMax);
BOOL PeekMessage(LPMSG AMsg, HWND AWnd, UINT AFilterMin, UINT AFilterMax, UINT ARemove);
BOOL WaitMessage();
// Posts WM_CHAR (WM_SYSCHAR with Alt) for a key press that makes a character on the US layout.
BOOL TranslateMessage(const MSG* AMsg);
LRESULT DispatchMessage(const MSG* AMsg);
LRESULT CallWindowProc(WNDPROC AProc, HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
LRESULT DefWindowProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
// The same name (compared without case) gives the same id, 0xC000 to 0xFFFF, for the whole run.
UINT RegisterWindowMessage(LPCSTR AName);
DWORD GetMessagePos();
LONG GetMessageTime();
LPARAM GetMessageExtraInfo();
BOOL InSendMessage();
DWORD GetQueueStatus(UINT AFlags);
BOOL GetInputState();

UINT_PTR SetTimer(HWND AWnd, UINT_PTR AId, UINT AElapse, TIMERPROC AProc);
BOOL KillTimer(HWND AWnd, UINT_PTR AId);

// [SECTION] Hooks ---------------------------------------------------------------------------------

constexpr int WH_MSGFILTER = -1;
constexpr int WH_KEYBOARD = 2;
constexpr int WH_GETMESSAGE = 3;
constexpr int WH_CALLWNDPROC = 4;
constexpr int WH_CBT = 5;
constexpr int WH_MOUSE = 7;
constexpr int WH_CALLWNDPROCRET = 12;
constexpr int HC_ACTION = 0;
constexpr int HC_NOREMOVE = 3;

struct CWPSTRUCT {
  LPARAM lParam = 0;
  WPARAM wParam = 0;
  UINT message = 0;
  HWND hwnd = nullptr;
};

struct CWPRETSTRUCT {
  LRESULT lResult = 0;
  LPARAM lParam = 0;
  WPARAM wParam = 0;
  UINT message = 0;
  HWND hwnd = nullptr;
};

struct MOUSEHOOKSTRUCT {
  POINT pt;
  HWND hwnd = nullptr;
  UINT wHitTestCode = 0;
  ULONG_PTR dwExtraInfo = 0;
};

struct MOUSEHOOKSTRUCTEX : MOUSEHOOKSTRUCT {
  DWORD mouseData = 0;
};

// Thread hooks of the kinds WH_GETMESSAGE (every message GetMessage or PeekMessage takes from the
// queue, posted or input), WH_CALLWNDPROC and WH_CALLWNDPROCRET (every call of a window procedure
// through SendMessage or DispatchMessage), WH_MOUSE and WH_KEYBOARD (input as it is taken). The
// module may be nil; the thread is the current one (0 means it too). The newest hook runs first.
HHOOK SetWindowsHookEx(int AIdHook, HOOKPROC AProc, HINSTANCE AModule, DWORD AThreadId);
BOOL UnhookWindowsHookEx(HHOOK AHook);
LRESULT CallNextHookEx(HHOOK AHook, int ACode, WPARAM AWParam, LPARAM ALParam);

// [SECTION] Focus, activation, capture and the keyboard -------------------------------------------

HWND SetFocus(HWND AWnd);
HWND GetFocus();
HWND SetActiveWindow(HWND AWnd);
HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND AWnd);
HWND SetCapture(HWND AWnd);
BOOL ReleaseCapture();
HWND GetCapture();
// Confines the cursor to a screen rectangle (right and bottom outside), or frees it for nil.
BOOL ClipCursor(const RECT* ARect);
BOOL GetClipCursor(LPRECT ARect);
BOOL GetCursorPos(LPPOINT APoint);
BOOL SetCursorPos(int AX, int AY);
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT AInterval);
BOOL MessageBeep(UINT AType);

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_XBUTTON1 = 0x05;
constexpr int VK_XBUTTON2 = 0x06;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SELECT = 0x29;
constexpr int VK_PRINT = 0x2A;
constexpr int VK_EXECUTE = 0x2B;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_HELP = 0x2F;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_SLEEP = 0x5F;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD1 = 0x61;
constexpr int VK_NUMPAD2 = 0x62;
constexpr int VK_NUMPAD3 = 0x63;
constexpr int VK_NUMPAD4 = 0x64;
constexpr int VK_NUMPAD5 = 0x65;
constexpr int VK_NUMPAD6 = 0x66;
constexpr int VK_NUMPAD7 = 0x67;
constexpr int VK_NUMPAD8 = 0x68;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_F24 = 0x87;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
constexpr int VK_OEM_1 = 0xBA;
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;
constexpr int VK_OEM_3 = 0xC0;
constexpr int VK_OEM_4 = 0xDB;
constexpr int VK_OEM_5 = 0xDC;
constexpr int VK_OEM_6 = 0xDD;
constexpr int VK_OEM_7 = 0xDE;
constexpr int VK_OEM_102 = 0xE2;
constexpr int VK_PROCESSKEY = 0xE5;
constexpr int VK_PACKET = 0xE7;

constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;
constexpr UINT MAPVK_VSC_TO_VK_EX = 3;

// Bit 15 (the sign) is set while the key is down; bit 0 toggles with each press.
SHORT GetKeyState(int AVirtKey);
SHORT GetAsyncKeyState(int AVirtKey);
BOOL GetKeyboardState(BYTE* AKeyState);
BOOL SetKeyboardState(const BYTE* AKeyState);
// The keyboard layout is the US one.
UINT MapVirtualKey(UINT ACode, UINT AMapType);
SHORT VkKeyScan(char AChar);
int ToUnicode(UINT AVirtKey, UINT AScanCode, const BYTE* AKeyState, char16_t* ABuffer, int ASize,
              UINT AFlags);
int GetKeyNameText(LONG ALParam, LPSTR ABuffer, int ASize);

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};
BOOL TrackMouseEvent(TRACKMOUSEEVENT* AEvent);

// [SECTION] Cursors, icons and the caret ----------------------------------------------------------

inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline const LPCSTR IDC_UPARROW = MAKEINTRESOURCE(32516);
inline const LPCSTR IDC_SIZE = MAKEINTRESOURCE(32640);
inline const LPCSTR IDC_ICON = MAKEINTRESOURCE(32641);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCE(32645);
inline const LPCSTR IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline const LPCSTR IDC_NO = MAKEINTRESOURCE(32648);
inline const LPCSTR IDC_HAND = MAKEINTRESOURCE(32649);
inline const LPCSTR IDC_APPSTARTING = MAKEINTRESOURCE(32650);
inline const LPCSTR IDC_HELP = MAKEINTRESOURCE(32651);

inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const LPCSTR IDI_HAND = MAKEINTRESOURCE(32513);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(32516);
inline const LPCSTR IDI_WINLOGO = MAKEINTRESOURCE(32517);
inline const LPCSTR IDI_ERROR = IDI_HAND;
inline const LPCSTR IDI_WARNING = IDI_EXCLAMATION;
inline const LPCSTR IDI_INFORMATION = IDI_ASTERISK;

// hbmColor nil makes a monochrome cursor whose hbmMask is twice as high: AND mask above XOR mask.
struct ICONINFO {
  BOOL fIcon = TRUE;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  HBITMAP hbmMask = nullptr;
  HBITMAP hbmColor = nullptr;
};

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_COMPAT = 0x0004;
constexpr UINT DI_DEFAULTSIZE = 0x0008;

// Standard cursors and icons (instance nil) are drawn by the window system and shared.
HCURSOR LoadCursor(HINSTANCE AInstance, LPCSTR AName);
HICON LoadIcon(HINSTANCE AInstance, LPCSTR AName);
HCURSOR SetCursor(HCURSOR ACursor);
HCURSOR GetCursor();
int ShowCursor(BOOL AShow);
HCURSOR CreateCursor(HINSTANCE AInstance, int AXHotSpot, int AYHotSpot, int AWidth, int AHeight,
                     const void* AANDPlane, const void* AXORPlane);
HICON CreateIconIndirect(const ICONINFO* AInfo);
HICON CopyIcon(HICON AIcon);
BOOL DestroyCursor(HCURSOR ACursor);
BOOL DestroyIcon(HICON AIcon);
// The bitmaps returned are the caller's to delete.
BOOL GetIconInfo(HICON AIcon, ICONINFO* AInfo);
BOOL DrawIcon(HDC ADC, int AX, int AY, HICON AIcon);
BOOL DrawIconEx(HDC ADC, int AX, int AY, HICON AIcon, int AWidth, int AHeight, UINT AStep,
                HBRUSH AFlickerFreeBrush, UINT AFlags);

BOOL CreateCaret(HWND AWnd, HBITMAP ABitmap, int AWidth, int AHeight);
BOOL DestroyCaret();
BOOL ShowCaret(HWND AWnd);
BOOL HideCaret(HWND AWnd);
BOOL SetCaretPos(int AX, int AY);
BOOL GetCaretPos(LPPOINT APoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT AMilliseconds);

// [SECTION] Painting ------------------------------------------------------------------------------

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[32] = {};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

constexpr DWORD DCX_WINDOW = 0x00000001;
constexpr DWORD DCX_CACHE = 0x00000002;
constexpr DWORD DCX_NORESETATTRS = 0x00000004;
constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
constexpr DWORD DCX_PARENTCLIP = 0x00000020;
constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
constexpr DWORD DCX_EXCLUDEUPDATE = 0x00000100;
constexpr DWORD DCX_INTERSECTUPDATE = 0x00000200;
constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400;
constexpr DWORD DCX_USESTYLE = 0x00010000;
constexpr DWORD DCX_VALIDATE = 0x00200000;

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;
constexpr UINT SW_SMOOTHSCROLL = 0x0010;

// Erases (WM_NCPAINT and WM_ERASEBKGND when due) and returns a context clipped to the update region
// of the window's visible area, then validates the window.
HDC BeginPaint(HWND AWnd, LPPAINTSTRUCT APaint);
BOOL EndPaint(HWND AWnd, const PAINTSTRUCT* APaint);
HDC GetDC(HWND AWnd);
// DCX_PARENTCLIP gives the parent's visible region with the origin at the window, whatever the
// parent's WS_CLIPCHILDREN: a drawing over the parent and all its children. A region passed with
// DCX_INTERSECTRGN or DCX_EXCLUDERGN is in screen coordinates and belongs to the context
// afterwards.
HDC GetDCEx(HWND AWnd, HRGN AClip, DWORD AFlags);
HDC GetWindowDC(HWND AWnd);
int ReleaseDC(HWND AWnd, HDC ADC);
HWND WindowFromDC(HDC ADC);
BOOL InvalidateRect(HWND AWnd, const RECT* ARect, BOOL AErase);
BOOL InvalidateRgn(HWND AWnd, HRGN ARgn, BOOL AErase);
BOOL ValidateRect(HWND AWnd, const RECT* ARect);
BOOL ValidateRgn(HWND AWnd, HRGN ARgn);
BOOL GetUpdateRect(HWND AWnd, LPRECT ARect, BOOL AErase);
int GetUpdateRgn(HWND AWnd, HRGN ARgn, BOOL AErase);
int ExcludeUpdateRgn(HDC ADC, HWND AWnd);
BOOL UpdateWindow(HWND AWnd);
BOOL RedrawWindow(HWND AWnd, const RECT* AUpdate, HRGN AUpdateRgn, UINT AFlags);
BOOL LockWindowUpdate(HWND AWnd);
BOOL ScrollWindow(HWND AWnd, int ADX, int ADY, const RECT* AScroll, const RECT* AClip);
int ScrollWindowEx(HWND AWnd, int ADX, int ADY, const RECT* AScroll, const RECT* AClip,
                   HRGN AUpdateRgn, LPRECT AUpdate, UINT AFlags);
BOOL ScrollDC(HDC ADC, int ADX, int ADY, const RECT* AScroll, const RECT* AClip, HRGN AUpdateRgn,
              LPRECT AUpdate);

// Drawing functions that Win32 keeps with the window manager.
int FillRect(HDC ADC, const RECT* ARect, HBRUSH ABrush);
int FrameRect(HDC ADC, const RECT* ARect, HBRUSH ABrush);
BOOL InvertRect(HDC ADC, const RECT* ARect);
// XOR of a dotted frame: drawing it twice restores every pixel.
BOOL DrawFocusRect(HDC ADC, const RECT* ARect);

constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT BDR_OUTER = 0x0003;
constexpr UINT BDR_INNER = 0x000C;
constexpr UINT BDR_RAISED = 0x0005;
constexpr UINT BDR_SUNKEN = 0x000A;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr UINT BF_TOPRIGHT = BF_TOP | BF_RIGHT;
constexpr UINT BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_DIAGONAL = 0x0010;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;
BOOL DrawEdge(HDC ADC, LPRECT ARect, UINT AEdge, UINT AFlags);

constexpr UINT DFC_CAPTION = 1;
constexpr UINT DFC_MENU = 2;
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFC_POPUPMENU = 5;
constexpr UINT DFCS_CAPTIONCLOSE = 0x0000;
constexpr UINT DFCS_CAPTIONMIN = 0x0001;
constexpr UINT DFCS_CAPTIONMAX = 0x0002;
constexpr UINT DFCS_CAPTIONRESTORE = 0x0003;
constexpr UINT DFCS_CAPTIONHELP = 0x0004;
constexpr UINT DFCS_MENUARROW = 0x0000;
constexpr UINT DFCS_MENUCHECK = 0x0001;
constexpr UINT DFCS_MENUBULLET = 0x0002;
constexpr UINT DFCS_MENUARROWRIGHT = 0x0004;
constexpr UINT DFCS_SCROLLUP = 0x0000;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_SCROLLLEFT = 0x0002;
constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr UINT DFCS_SCROLLSIZEGRIP = 0x0008;
constexpr UINT DFCS_SCROLLSIZEGRIPRIGHT = 0x0010;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIOIMAGE = 0x0001;
constexpr UINT DFCS_BUTTONRADIOMASK = 0x0002;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTON3STATE = 0x0008;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_TRANSPARENT = 0x0800;
constexpr UINT DFCS_HOT = 0x1000;
constexpr UINT DFCS_ADJUSTRECT = 0x2000;
constexpr UINT DFCS_FLAT = 0x4000;
constexpr UINT DFCS_MONO = 0x8000;
BOOL DrawFrameControl(HDC ADC, LPRECT ARect, UINT AType, UINT AState);

constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_MODIFYSTRING = 0x00010000;
constexpr UINT DT_RTLREADING = 0x00020000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;
constexpr UINT DT_PREFIXONLY = 0x00200000;

struct DRAWTEXTPARAMS {
  UINT cbSize = sizeof(DRAWTEXTPARAMS);
  int iTabLength = 8;
  int iLeftMargin = 0;
  int iRightMargin = 0;
  UINT uiLengthDrawn = 0;
};

// Text is UTF-8; ACount is in bytes, -1 for a nul-terminated text. Returns the height of the text.
int DrawText(HDC ADC, LPCSTR AText, int ACount, LPRECT ARect, UINT AFormat);
int DrawTextEx(HDC ADC, LPCSTR AText, int ACount, LPRECT ARect, UINT AFormat,
               DRAWTEXTPARAMS* AParams);
LONG TabbedTextOut(HDC ADC, int AX, int AY, LPCSTR AText, int ACount, int ATabCount,
                   const int* ATabStops, int ATabOrigin);
DWORD GetTabbedTextExtent(HDC ADC, LPCSTR AText, int ACount, int ATabCount, const int* ATabStops);

// [SECTION] Scroll bars ---------------------------------------------------------------------------

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;
constexpr UINT ESB_DISABLE_LEFT = 0x0001;
constexpr UINT ESB_DISABLE_RIGHT = 0x0002;
constexpr UINT ESB_DISABLE_UP = 0x0001;
constexpr UINT ESB_DISABLE_DOWN = 0x0002;
constexpr UINT ESB_DISABLE_LTUP = ESB_DISABLE_LEFT;
constexpr UINT ESB_DISABLE_RTDN = ESB_DISABLE_RIGHT;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// A window's own scroll bars (SB_HORZ, SB_VERT) live in its non-client area; SB_CTL is not
// supported (scroll-bar controls are the controls layer's own windows).
int SetScrollInfo(HWND AWnd, int ABar, LPCSCROLLINFO AInfo, BOOL ARedraw);
BOOL GetScrollInfo(HWND AWnd, int ABar, LPSCROLLINFO AInfo);
int SetScrollPos(HWND AWnd, int ABar, int APos, BOOL ARedraw);
int GetScrollPos(HWND AWnd, int ABar);
BOOL SetScrollRange(HWND AWnd, int ABar, int AMin, int AMax, BOOL ARedraw);
BOOL GetScrollRange(HWND AWnd, int ABar, LPINT AMin, LPINT AMax);
BOOL ShowScrollBar(HWND AWnd, int ABar, BOOL AShow);
BOOL EnableScrollBar(HWND AWnd, UINT ABar, UINT AArrows);

// [SECTION] Clipboard -----------------------------------------------------------------------------

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_SYLK = 4;
constexpr UINT CF_DIF = 5;
constexpr UINT CF_TIFF = 6;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;
constexpr UINT CF_RIFF = 11;
constexpr UINT CF_WAVE = 12;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;
constexpr UINT CF_HDROP = 15;
constexpr UINT CF_LOCALE = 16;
constexpr UINT CF_DIBV5 = 17;
constexpr UINT CF_OWNERDISPLAY = 0x0080;
constexpr UINT CF_PRIVATEFIRST = 0x0200;
constexpr UINT CF_PRIVATELAST = 0x02FF;
constexpr UINT CF_GDIOBJFIRST = 0x0300;
constexpr UINT CF_GDIOBJLAST = 0x03FF;

// CF_TEXT and CF_OEMTEXT hold UTF-8, CF_UNICODETEXT UTF-16; each is made from the other on
// request. Data set with SetClipboardData belongs to the clipboard; nil data is rendered on request
// through WM_RENDERFORMAT to the owner.
BOOL OpenClipboard(HWND ANewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT AFormat, HANDLE AMem);
HANDLE GetClipboardData(UINT AFormat);
BOOL IsClipboardFormatAvailable(UINT AFormat);
UINT EnumClipboardFormats(UINT AFormat);
int CountClipboardFormats();
// Shares its ids (0xC000 to 0xFFFF) with RegisterWindowMessage, as Win32's atom table does.
UINT RegisterClipboardFormat(LPCSTR AName);
int GetClipboardFormatName(UINT AFormat, LPSTR ABuffer, int AMaxCount);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();
int GetPriorityClipboardFormat(UINT* AFormats, int ACount);

// [SECTION] Menus ---------------------------------------------------------------------------------

// Menus are objects of the window system behind HMENU handles. A menu bar (CreateMenu) shows in
// the non-client area of a top-level window below its caption, in rows of SM_CYMENU pixels that
// wrap when the window is narrow; a popup menu (CreatePopupMenu) shows in a window of the system
// class "#32768" while TrackPopupMenu, or the menu bar's tracking, runs its nested loop. Item
// texts are UTF-8; "&x" marks the accelerator x ("&&" is a plain '&'), and a tab separates the
// shortcut text, drawn in a column of its own. Items are found by position or by command; a
// search by command goes through the submenus depth first, as Win32's does.

constexpr UINT MF_INSERT = 0x00000000;
constexpr UINT MF_CHANGE = 0x00000080;
constexpr UINT MF_APPEND = 0x00000100;
constexpr UINT MF_DELETE = 0x00000200;
constexpr UINT MF_REMOVE = 0x00001000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_USECHECKBITMAPS = 0x00000200;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_UNHILITE = 0x00000000;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_SYSMENU = 0x00002000;
constexpr UINT MF_HELP = 0x00004000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;
constexpr UINT MF_MOUSESELECT = 0x00008000;
constexpr UINT MF_END = 0x00000080;

constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_BITMAP = MF_BITMAP;
constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RIGHTORDER = 0x00002000;
constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;

constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
constexpr UINT MFS_UNHILITE = MF_UNHILITE;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

constexpr UINT MIIM_STATE = 0x00000001;
constexpr UINT MIIM_ID = 0x00000002;
constexpr UINT MIIM_SUBMENU = 0x00000004;
constexpr UINT MIIM_CHECKMARKS = 0x00000008;
constexpr UINT MIIM_TYPE = 0x00000010;
constexpr UINT MIIM_DATA = 0x00000020;
constexpr UINT MIIM_STRING = 0x00000040;
constexpr UINT MIIM_BITMAP = 0x00000080;
constexpr UINT MIIM_FTYPE = 0x00000100;

constexpr UINT GMDI_USEDISABLED = 0x0001;
constexpr UINT GMDI_GOINTOPOPUPS = 0x0002;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr UINT TPM_RECURSE = 0x0001;
constexpr UINT TPM_HORPOSANIMATION = 0x0400;
constexpr UINT TPM_HORNEGANIMATION = 0x0800;
constexpr UINT TPM_VERPOSANIMATION = 0x1000;
constexpr UINT TPM_VERNEGANIMATION = 0x2000;
constexpr UINT TPM_NOANIMATION = 0x4000;
constexpr UINT TPM_LAYOUTRTL = 0x8000;

// WM_MENUCHAR results (high word).
constexpr WORD MNC_IGNORE = 0;
constexpr WORD MNC_CLOSE = 1;
constexpr WORD MNC_EXECUTE = 2;
constexpr WORD MNC_SELECT = 3;

// WM_ENTERIDLE sources.
constexpr WPARAM MSGF_DIALOGBOX = 0;
constexpr WPARAM MSGF_MESSAGEBOX = 1;
constexpr WPARAM MSGF_MENU = 2;
constexpr WPARAM MSGF_SCROLLBAR = 5;
constexpr WPARAM MSGF_NEXTWINDOW = 6;

constexpr Integer ERROR_POPUP_ALREADY_ACTIVE = 1446;
constexpr Integer ERROR_MENU_ITEM_NOT_FOUND = 1456;

// Text in dwTypeData is UTF-8 and cch counts bytes (without the terminating nul).
struct MENUITEMINFO {
  UINT cbSize = sizeof(MENUITEMINFO);
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu = nullptr;
  HBITMAP hbmpChecked = nullptr;
  HBITMAP hbmpUnchecked = nullptr;
  ULONG_PTR dwItemData = 0;
  LPSTR dwTypeData = nullptr;
  UINT cch = 0;
  HBITMAP hbmpItem = nullptr;
};
using LPMENUITEMINFO = MENUITEMINFO*;
using LPCMENUITEMINFO = const MENUITEMINFO*;

// TrackPopupMenuEx: a screen rectangle the menu must not cover.
struct TPMPARAMS {
  UINT cbSize = sizeof(TPMPARAMS);
  RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the submenus too. A window whose menu bar it was keeps no menu.
BOOL DestroyMenu(HMENU AMenu);
BOOL IsMenu(HMENU AMenu);
// AFlags: MF_STRING (ANewItem is the text), MF_BITMAP (ANewItem is an HBITMAP), MF_OWNERDRAW
// (ANewItem is the item data), MF_SEPARATOR, MF_POPUP (AIdNewItem is the submenu), with the
// states MF_GRAYED, MF_DISABLED, MF_CHECKED and the types MF_MENUBREAK, MF_MENUBARBREAK,
// MF_RIGHTJUSTIFY.
BOOL AppendMenu(HMENU AMenu, UINT AFlags, UINT_PTR AIdNewItem, LPCSTR ANewItem);
// Before the item at APosition (MF_BYPOSITION; -1 or past the end appends) or the item with that
// command (found in a submenu, it goes into that submenu).
BOOL InsertMenu(HMENU AMenu, UINT APosition, UINT AFlags, UINT_PTR AIdNewItem, LPCSTR ANewItem);
// Replaces the item; a submenu it opened is destroyed unless it stays the item's submenu.
BOOL ModifyMenu(HMENU AMenu, UINT APosition, UINT AFlags, UINT_PTR AIdNewItem, LPCSTR ANewItem);
BOOL InsertMenuItem(HMENU AMenu, UINT AItem, BOOL AByPosition, LPCMENUITEMINFO AInfo);
BOOL GetMenuItemInfo(HMENU AMenu, UINT AItem, BOOL AByPosition, LPMENUITEMINFO AInfo);
BOOL SetMenuItemInfo(HMENU AMenu, UINT AItem, BOOL AByPosition, LPCMENUITEMINFO AInfo);
// RemoveMenu keeps the submenu the item opened; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU AMenu, UINT APosition, UINT AFlags);
BOOL DeleteMenu(HMENU AMenu, UINT APosition, UINT AFlags);
int GetMenuItemCount(HMENU AMenu);
// -1 (0xFFFFFFFF) for an item that opens a submenu and for a position past the end.
UINT GetMenuItemID(HMENU AMenu, int APos);
HMENU GetSubMenu(HMENU AMenu, int APos);
// The MF_ flags of the item; for an item with a submenu the high byte is the submenu's item count;
// -1 (0xFFFFFFFF) when there is no such item.
UINT GetMenuState(HMENU AMenu, UINT AId, UINT AFlags);
// Copies the item's text (shortcut included); returns its length in bytes. A nil buffer or a count
// of 0 asks for the length only.
int GetMenuString(HMENU AMenu, UINT AIDItem, LPSTR AString, int AMaxCount, UINT AFlags);
// Both return the previous state (MF_CHECKED; MF_GRAYED | MF_DISABLED) or -1 for no such item.
DWORD CheckMenuItem(HMENU AMenu, UINT AIDCheckItem, UINT ACheck);
BOOL EnableMenuItem(HMENU AMenu, UINT AIDEnableItem, UINT AEnable);
// Checks AIDCheck with the radio mark and unchecks the others of AIDFirst .. AIDLast, which must
// lie in one menu.
BOOL CheckMenuRadioItem(HMENU AMenu, UINT AIDFirst, UINT AIDLast, UINT AIDCheck, UINT AFlags);
BOOL SetMenuItemBitmaps(HMENU AMenu, UINT APosition, UINT AFlags, HBITMAP ABitmapUnchecked,
                        HBITMAP ABitmapChecked);
// -1 (0xFFFFFFFF) as the item clears the default item. The default item is drawn in bold.
BOOL SetMenuDefaultItem(HMENU AMenu, UINT AItem, UINT AByPos);
UINT GetMenuDefaultItem(HMENU AMenu, UINT AByPos, UINT AFlags);
// Highlights or unhighlights an item of AWnd's menu bar (MF_HILITE / MF_UNHILITE).
BOOL HiliteMenuItem(HWND AWnd, HMENU AMenu, UINT AIDHiliteItem, UINT AHilite);
// Screen rectangle of an item of AWnd's menu bar, or of a popup menu that shows (AWnd may then be
// nil).
BOOL GetMenuItemRect(HWND AWnd, HMENU AMenu, UINT AItem, LPRECT AItemRect);
// The position of the item at a screen point, -1 for none.
int MenuItemFromPoint(HWND AWnd, HMENU AMenu, POINT AScreen);
// Shows the popup menu at a screen point and runs its nested loop until it closes: AWnd gets the
// notifications and, for a chosen item, a posted WM_COMMAND (without TPM_RETURNCMD, which returns
// the item's id instead, 0 when none was chosen). Only one menu runs at a time.
BOOL TrackPopupMenu(HMENU AMenu, UINT AFlags, int AX, int AY, int AReserved, HWND AWnd,
                    const RECT* ARect);
BOOL TrackPopupMenuEx(HMENU AMenu, UINT AFlags, int AX, int AY, HWND AWnd, LPTPMPARAMS AParams);
// Closes the menu that runs (its loop returns as after Escape on the top level).
BOOL EndMenu();
// The check mark's size: SM_CXMENUCHECK in the low word, SM_CYMENUCHECK in the high word.
LONG GetMenuCheckMarkDimensions();

// [SECTION] System metrics, colours and parameters ------------------------------------------------

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYKANJIWINDOW = 18;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_DEBUG = 22;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_MENUDROPALIGNMENT = 40;
constexpr int SM_DBCSENABLED = 42;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;
constexpr int SM_SECURE = 44;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXMINSPACING = 47;
constexpr int SM_CYMINSPACING = 48;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXSMSIZE = 52;
constexpr int SM_CYSMSIZE = 53;
constexpr int SM_CXMENUSIZE = 54;
constexpr int SM_CYMENUSIZE = 55;
constexpr int SM_ARRANGE = 56;
constexpr int SM_CXMINIMIZED = 57;
constexpr int SM_CYMINIMIZED = 58;
constexpr int SM_CXMAXTRACK = 59;
constexpr int SM_CYMAXTRACK = 60;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
constexpr int SM_NETWORK = 63;
constexpr int SM_CLEANBOOT = 67;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_SHOWSOUNDS = 70;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_SLOWMACHINE = 73;
constexpr int SM_MIDEASTENABLED = 74;
constexpr int SM_MOUSEWHEELPRESENT = 75;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_SAMEDISPLAYFORMAT = 81;
constexpr int SM_CXFOCUSBORDER = 83;
constexpr int SM_CYFOCUSBORDER = 84;
constexpr int SM_CXPADDEDBORDER = 92;

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_DESKTOP = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_BTNHILIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

// Fixed values at 96 pixels per inch, the same on every back end (docs/win.md lists them).
int GetSystemMetrics(int AIndex);
DWORD GetSysColor(int AIndex);
// Shared brushes of the system colours; never deleted.
HBRUSH GetSysColorBrush(int AIndex);
BOOL SetSysColors(int ACount, const int* AElements, const COLORREF* AValues);
UINT GetDpiForWindow(HWND AWnd);
UINT GetDpiForSystem();

constexpr UINT SPI_GETBEEP = 0x0001;
constexpr UINT SPI_GETKEYBOARDSPEED = 0x000A;
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
constexpr UINT SPI_GETICONTITLELOGFONT = 0x001F;
constexpr UINT SPI_GETKEYBOARDDELAY = 0x0016;
constexpr UINT SPI_GETDRAGFULLWINDOWS = 0x0026;
constexpr UINT SPI_GETHIGHCONTRAST = 0x0042;
constexpr UINT SPI_GETFLATMENU = 0x1022;
constexpr UINT SPI_GETMENUSHOWDELAY = 0x006A;
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
constexpr UINT SPI_GETWHEELSCROLLCHARS = 0x006C;
constexpr UINT SPI_GETMOUSEHOVERWIDTH = 0x0062;
constexpr UINT SPI_GETMOUSEHOVERHEIGHT = 0x0064;
constexpr UINT SPI_GETMOUSEHOVERTIME = 0x0066;
constexpr UINT SPI_GETKEYBOARDCUES = 0x100A;
constexpr UINT SPI_GETMENUANIMATION = 0x1002;
constexpr UINT SPI_GETCOMBOBOXANIMATION = 0x1004;
constexpr UINT SPI_GETLISTBOXSMOOTHSCROLLING = 0x1006;
constexpr UINT SPI_GETGRADIENTCAPTIONS = 0x1008;
constexpr UINT SPI_GETTOOLTIPANIMATION = 0x1016;
constexpr UINT SPI_GETUIEFFECTS = 0x103E;
constexpr UINT SPI_GETFONTSMOOTHING = 0x004A;
constexpr UINT SPI_GETCARETWIDTH = 0x2006;
constexpr UINT SPI_GETFOCUSBORDERWIDTH = 0x200E;
constexpr UINT SPI_GETFOCUSBORDERHEIGHT = 0x2010;
constexpr UINT SPI_GETSNAPTODEFBUTTON = 0x005F;

struct LOGFONT;
struct NONCLIENTMETRICS;
BOOL SystemParametersInfo(UINT AAction, UINT AParam, LPVOID AValue, UINT AWinIni);

// [SECTION] Rectangles ----------------------------------------------------------------------------

BOOL SetRect(LPRECT ARect, int ALeft, int ATop, int ARight, int ABottom);
BOOL SetRectEmpty(LPRECT ARect);
BOOL CopyRect(LPRECT ADest, const RECT* ASource);
BOOL InflateRect(LPRECT ARect, int ADX, int ADY);
BOOL OffsetRect(LPRECT ARect, int ADX, int ADY);
BOOL IntersectRect(LPRECT ADest, const RECT* A, const RECT* B);
BOOL UnionRect(LPRECT ADest, const RECT* A, const RECT* B);
BOOL SubtractRect(LPRECT ADest, const RECT* A, const RECT* B);
BOOL EqualRect(const RECT* A, const RECT* B);
BOOL PtInRect(const RECT* ARect, POINT APoint);
BOOL IsRectEmpty(const RECT* ARect);
