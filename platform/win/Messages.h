// Window messages by their Win32 numbers, the message record and its typed views.
//
// A typed view reads and writes the TMessage it was made from, so a handler that takes
// `TWMKey& Message` and sets `Message.SetCharCode(0)` changes the record the window procedure
// returns from.
#pragma once

#include "win/WinTypes.h"

// [SECTION] Message numbers -----------------------------------------------------------------------

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Made up on demand by TakeMessage when no posted message, quit or input was found. Taking it with
// PM_REMOVE does not use it up: it comes back until the window has nothing left to paint.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
// TakeMessage builds this from the flag PostQuitMessage sets, whatever filter the caller gave, and
// GetMessage answers FALSE when it sees the number, which ends a normal message loop.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_QUERYOPEN = 0x0013;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
// Same number as WM_SETTINGCHANGE, so a switch cannot have a case for both.
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_FONTCHANGE = 0x001D;
constexpr UINT WM_TIMECHANGE = 0x001E;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_QUEUESYNC = 0x0023;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_PAINTICON = 0x0026;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_VKEYTOITEM = 0x002E;
constexpr UINT WM_CHARTOITEM = 0x002F;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_SETHOTKEY = 0x0032;
constexpr UINT WM_GETHOTKEY = 0x0033;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_GETOBJECT = 0x003D;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_CANCELJOURNAL = 0x004B;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_INPUTLANGCHANGEREQUEST = 0x0050;
constexpr UINT WM_INPUTLANGCHANGE = 0x0051;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_NOTIFYFORMAT = 0x0055;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_STYLECHANGING = 0x007C;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_SYNCPAINT = 0x0088;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
constexpr UINT WM_NCXBUTTONDOWN = 0x00AB;
constexpr UINT WM_NCXBUTTONUP = 0x00AC;
constexpr UINT WM_NCXBUTTONDBLCLK = 0x00AD;
// Lower bound for filters, equal to WM_KEYDOWN. RangeMatches includes both ends, so WM_KEYFIRST to
// WM_KEYLAST takes 0x0100 through 0x0109 and leaves out the IME composition messages from 0x010D
// on.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
constexpr UINT WM_UNICHAR = 0x0109;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
// DispatchMessage looks at LParam first: a nonzero value is taken as a TIMERPROC and the window
// procedure is not called. With LParam 0 the message goes to the window like any other.
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MENURBUTTONUP = 0x0122;
constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
constexpr UINT WM_MENUCOMMAND = 0x0126;
constexpr UINT WM_CHANGEUISTATE = 0x0127;
constexpr UINT WM_UPDATEUISTATE = 0x0128;
constexpr UINT WM_QUERYUISTATE = 0x0129;
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// The range up to WM_MOUSELAST covers client-area and wheel messages. The non-client ones start at
// 0x00A0, so a loop that filters on mouse input has to ask for them separately.
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_XBUTTONDBLCLK = 0x020D;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
// Must stay equal to the highest mouse message, now WM_MOUSEHWHEEL, or a filter that ends here
// would leave that message in the queue.
constexpr UINT WM_MOUSELAST = 0x020E;
// Lies below WM_MOUSEFIRST in spite of its place in this list, so a mouse filter does not match
// it.
constexpr UINT MN_GETHMENU = 0x01E1;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_NEXTMENU = 0x0213;
constexpr UINT WM_SIZING = 0x0214;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOVING = 0x0216;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_IME_SETCONTEXT = 0x0281;
constexpr UINT WM_IME_NOTIFY = 0x0282;
constexpr UINT WM_IME_CHAR = 0x0286;
constexpr UINT WM_NCMOUSEHOVER = 0x02A0;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_NCMOUSELEAVE = 0x02A2;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_RENDERFORMAT = 0x0305;
constexpr UINT WM_RENDERALLFORMATS = 0x0306;
constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;
constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
constexpr UINT WM_CHANGECBCHAIN = 0x030D;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTEISCHANGING = 0x0310;
constexpr UINT WM_PALETTECHANGED = 0x0311;
constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT WM_PRINTCLIENT = 0x0318;
constexpr UINT WM_APPCOMMAND = 0x0319;
constexpr UINT WM_THEMECHANGED = 0x031A;
constexpr UINT WM_CLIPBOARDUPDATE = 0x031D;
// From here up to 0x7FFF the numbers belong to a window class, and two classes may use the same
// one differently. Do not broadcast them.
constexpr UINT WM_USER = 0x0400;
// From here up to 0xBFFF the numbers are the application's own. Names shared between programs go
// through RegisterWindowMessage, which gets its number from AtomAdd instead.
constexpr UINT WM_APP = 0x8000;

// WM_ACTIVATE
constexpr WORD WA_INACTIVE = 0;
// Both active codes are nonzero, so a handler that does not care about the mouse can test for
// anything other than WA_INACTIVE.
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// WM_SIZE
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;

// WM_MOUSEACTIVATE results
constexpr LRESULT MA_ACTIVATE = 1;
// The "eat" results drop the mouse message that caused the activation; the other two let it go on
// to the window.
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// WM_NCCALCSIZE results
constexpr LRESULT WVR_ALIGNTOP = 0x0010;
constexpr LRESULT WVR_ALIGNLEFT = 0x0020;
constexpr LRESULT WVR_ALIGNBOTTOM = 0x0040;
constexpr LRESULT WVR_ALIGNRIGHT = 0x0080;
constexpr LRESULT WVR_HREDRAW = 0x0100;
constexpr LRESULT WVR_VREDRAW = 0x0200;
// Both redraw bits together: 0x0100 | 0x0200 = 0x0300. A nonzero result from masking with it shows
// that at least one is set, not both.
constexpr LRESULT WVR_REDRAW = 0x0300;
constexpr LRESULT WVR_VALIDRECTS = 0x0400;

// Key flags of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
// These are bits that add up: Ctrl held during a left drag gives 0x0008 | 0x0001 = 0x0009. Test
// with a mask, not with equality.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;
// Says which X button a WM_XBUTTON message is about and travels in the high word of WParam.
// MK_XBUTTON1 is the held-down flag in the low word, where the value 1 would mean MK_LBUTTON.
constexpr WORD XBUTTON1 = 0x0001;
constexpr WORD XBUTTON2 = 0x0002;
// Fine-grained wheels may report less than a notch at a time, so keep the remainder between
// messages: three deltas of 40 make one step, while 40 / 120 alone rounds to 0.
constexpr int WHEEL_DELTA = 120;

// Hit-test codes.
constexpr LRESULT HTERROR = -2;
// Negative, as HTERROR is, so a hit code cut down to 16 bits has to be widened as signed: 0xFFFF
// must come back as -1, not 65535.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTGROWBOX = 4;
// Another name for HTGROWBOX; HTREDUCE and HTZOOM repeat the minimize and maximize button codes in
// the same way.
constexpr LRESULT HTSIZE = 4;
constexpr LRESULT HTMENU = 5;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTREDUCE = 8;
constexpr LRESULT HTMAXBUTTON = 9;
constexpr LRESULT HTZOOM = 9;
// The eight sizing edges and corners run without a gap from here to HTBOTTOMRIGHT, so a check for
// 10 to 17 finds them all.
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;
constexpr LRESULT HTOBJECT = 19;
constexpr LRESULT HTCLOSE = 20;
constexpr LRESULT HTHELP = 21;

// WM_SYSCOMMAND
constexpr WPARAM SC_SIZE = 0xF000;
// The low four bits of each SC_ code are zero because WM_SYSCOMMAND may carry extra information
// there. Compare them with the masked CmdType(), not with the raw WParam.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_VSCROLL = 0xF070;
constexpr WPARAM SC_HSCROLL = 0xF080;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_DEFAULT = 0xF160;
constexpr WPARAM SC_CONTEXTHELP = 0xF180;

// WM_SHOWWINDOW status
constexpr LPARAM SW_PARENTCLOSING = 1;
// Status 0 has no name here: it stands for a plain ShowWindow call, not for a change caused by
// another window.
constexpr LPARAM SW_OTHERZOOM = 2;
constexpr LPARAM SW_PARENTOPENING = 3;
constexpr LPARAM SW_OTHERUNZOOM = 4;

// WM_GETDLGCODE results
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// Same bit as DLGC_WANTALLKEYS. A control can decide key by key by looking at the message passed
// in LParam and setting this bit only for keys it wants.
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// WM_PRINT flags
constexpr LPARAM PRF_CHECKVISIBLE = 0x0001;
// The PRF_ bits are combined in LParam; WParam of WM_PRINT holds the device context to draw into.
constexpr LPARAM PRF_NONCLIENT = 0x0002;
constexpr LPARAM PRF_CLIENT = 0x0004;
constexpr LPARAM PRF_ERASEBKGND = 0x0008;
constexpr LPARAM PRF_CHILDREN = 0x0010;
constexpr LPARAM PRF_OWNED = 0x0020;

// WM_SETICON
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// Scroll request codes of WM_HSCROLL and WM_VSCROLL.
constexpr WORD SB_LINEUP = 0;
// Horizontal and vertical names share values, so one switch on ScrollCode() can serve both
// directions. The message number, not the code, tells which bar moved.
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
// Sent repeatedly while the thumb is dragged, where SB_THUMBPOSITION reports the place it was let
// go. The high word of WParam has a position for these two codes alone.
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
// Marks the end of a scroll action and asks for no movement itself.
constexpr WORD SB_ENDSCROLL = 8;

// Owner-drawn items: the kinds of control, what to draw and the item's state.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
// The ODA_ values say why drawing is asked for and the ODS_ values how the item looks now. Both
// are bit sets: a selected item with the focus has state 0x0001 | 0x0010 = 0x0011.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_HOTLIGHT = 0x0040;
constexpr UINT ODS_INACTIVE = 0x0080;
constexpr UINT ODS_NOACCEL = 0x0100;
constexpr UINT ODS_NOFOCUSRECT = 0x0200;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// [SECTION] Records that messages point at --------------------------------------------------------

// WM_MEASUREITEM: the owner fills in the size. For menus CtlID is 0 and itemID the command.
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  // The value the program attached to the item when it was added, handed back so that the owner
  // can find its own data.
  ULONG_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// WM_DRAWITEM. For menus hwndItem carries the HMENU and rcItem is the whole item in hDC's
// coordinates.
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  // For list and combo boxes this is the item's index, and an empty control can pass -1, which
  // reads as 0xFFFFFFFF in this unsigned field. Check for it before using the index on a list.
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem;
  ULONG_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// WM_NCCREATE and WM_CREATE point at this record through LParam. The sizes and positions stand in
// the order cy, cx, y, x, so a positional initializer written as x, y, cx, cy would swap them
// without a compile error.
struct CREATESTRUCT {
  // The caller's own pointer from the last argument of the create call, commonly used to hand an
  // object to the window procedure.
  LPVOID lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCSTR lpszName = nullptr;
  // Win32 allows a class atom here in place of text, so test with IS_INTRESOURCE before reading it
  // as a string.
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// Which fields count depends on flags: with SWP_NOMOVE x and y mean nothing, with SWP_NOSIZE cx
// and cy. A WM_WINDOWPOSCHANGING handler changes the outcome by editing the record in place.
struct WINDOWPOS {
  HWND hwnd = nullptr;
  // May be a marker such as HWND_TOP or HWND_TOPMOST and not a real window, so do not look it up
  // blindly.
  HWND hwndInsertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};
using PWINDOWPOS = WINDOWPOS*;
using LPWINDOWPOS = WINDOWPOS*;

// On entry rgrc holds the new window rectangle, the old window rectangle and the old client
// rectangle. The handler replaces rgrc[0] with the new client rectangle. That array has to stay
// the first member, so that a pointer to this record also points at rgrc[0].
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  PWINDOWPOS lppos = nullptr;
};

// Arrives filled with defaults, and a handler overwrites just the limits it cares about. The size
// points hold a width in x and a height in y.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// While WM_STYLECHANGING runs, styleNew may still be edited to alter what is applied; by
// WM_STYLECHANGED the change has been made.
struct STYLESTRUCT {
  DWORD styleOld = 0;
  DWORD styleNew = 0;
};

// The receiver may read cbData bytes at lpData while it handles the message and must copy whatever
// it wants to keep, since the memory stays the sender's.
struct COPYDATASTRUCT {
  ULONG_PTR dwData = 0;
  DWORD cbData = 0;
  LPVOID lpData = nullptr;
};

// [SECTION] The message record and its typed views ------------------------------------------------

// The framework's message record: a window procedure's arguments and its result.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  // Starts at 0, so a handler that never sets it answers 0. Whether that means "handled",
  // "refused" or nothing depends on the message.
  LRESULT Result = 0;

  // The word helpers see the low 32 bits and ignore the upper half of a 64-bit value. WParam
  // 0x00640005 gives 5 here and 100 from WParamHi().
  WORD WParamLo() const { return LOWORD(WParam); }
  WORD WParamHi() const { return HIWORD(WParam); }
  // LParam is signed, so it is made unsigned before being split. An LParam of -1 gives 0xFFFF for
  // both words; callers that need a signed coordinate cast the word to SmallInt.
  WORD LParamLo() const { return LOWORD(static_cast<uintptr_t>(LParam)); }
  WORD LParamHi() const { return HIWORD(static_cast<uintptr_t>(LParam)); }
  WORD ResultLo() const { return LOWORD(static_cast<uintptr_t>(Result)); }
  WORD ResultHi() const { return HIWORD(static_cast<uintptr_t>(Result)); }
};

// The base of every view: the record it reads and writes.
struct TMessageView {
  // A reference, not a copy: the view must not outlive its record, and copies of a view all write
  // to the same one. It also means a view cannot be assigned to.
  TMessage& Message;
  // Explicit, so that a TMessage does not turn into some view unnoticed. Nothing compares Msg with
  // the view's type: choosing the right view for the message is up to the caller.
  explicit TMessageView(TMessage& AMessage) : Message(AMessage) {}
  UINT Msg() const { return Message.Msg; }
  LRESULT GetResult() const { return Message.Result; }
  void SetResult(LRESULT AValue) { Message.Result = AValue; }
};

// Mouse messages of the client area: key flags, signed 16-bit client coordinates.
struct TWMMouse : TMessageView {
  using TMessageView::TMessageView;
  // Gives the whole WParam, unlike the wheel view. Test it with MK_ masks, since the high word can
  // be in use too, as it is in X button messages.
  WPARAM Keys() const { return Message.WParam; }
  // The signed cast matters while the mouse is captured: a point 10 pixels left of the client area
  // arrives as 0xFFF6 and has to read as -10, not 65526.
  SmallInt XPos() const { return static_cast<SmallInt>(Message.LParamLo()); }
  SmallInt YPos() const { return static_cast<SmallInt>(Message.LParamHi()); }
  TSmallPoint Pos() const { return TSmallPoint{XPos(), YPos()}; }
  POINT Point() const { return POINT{XPos(), YPos()}; }
};
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMLButtonDblClk = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;
using TWMRButtonDblClk = TWMMouse;
using TWMMButtonDown = TWMMouse;
using TWMMButtonUp = TWMMouse;
using TWMMButtonDblClk = TWMMouse;
using TWMMouseMove = TWMMouse;

// WM_MOUSEWHEEL: key flags in the low word, the signed delta (120 a notch) in the high word, the
// screen point in LParam.
struct TWMMouseWheel : TMessageView {
  using TMessageView::TMessageView;
  // A worked case: WParam 0xFF880008 gives Keys() 0x0008, which is MK_CONTROL, and WheelDelta()
  // 0xFF88 read as signed, -120, one notch toward the user.
  WORD Keys() const { return Message.WParamLo(); }
  SmallInt WheelDelta() const { return static_cast<SmallInt>(Message.WParamHi()); }
  SmallInt XPos() const { return static_cast<SmallInt>(Message.LParamLo()); }
  SmallInt YPos() const { return static_cast<SmallInt>(Message.LParamHi()); }
  // Needs ScreenToClient before it is compared with control positions, although the point of the
  // other client mouse messages needs no such step.
  POINT Point() const { return POINT{XPos(), YPos()}; }
};

// Non-client mouse messages: the hit code and the screen point.
struct TWMNCHitMessage : TMessageView {
  using TMessageView::TMessageView;
  // WParam already holds the answer of an earlier WM_NCHITTEST, so handlers compare it with the HT
  // codes and need not test the point again.
  LRESULT HitTest() const { return static_cast<LRESULT>(Message.WParam); }
  // Screen coordinates go negative on a monitor left of or above the primary one, hence the signed
  // cast.
  SmallInt XCursor() const { return static_cast<SmallInt>(Message.LParamLo()); }
  SmallInt YCursor() const { return static_cast<SmallInt>(Message.LParamHi()); }
};
using TWMNCLButtonDown = TWMNCHitMessage;
using TWMNCLButtonUp = TWMNCHitMessage;
using TWMNCLButtonDblClk = TWMNCHitMessage;
using TWMNCMouseMove = TWMNCHitMessage;

// Takes a screen point and answers with an HT code through SetResult. A handler that leaves the
// starting Result of 0 has answered HTNOWHERE, not HTCLIENT.
struct TWMNCHitTest : TMessageView {
  using TMessageView::TMessageView;
  SmallInt XPos() const { return static_cast<SmallInt>(Message.LParamLo()); }
  SmallInt YPos() const { return static_cast<SmallInt>(Message.LParamHi()); }
  POINT Point() const { return POINT{XPos(), YPos()}; }
};

// Keyboard messages: the key code (or character) and the key data (repeat count, scan code,
// extended bit 24, Alt bit 29, previous state bit 30, transition bit 31).
struct TWMKey : TMessageView {
  using TMessageView::TMessageView;
  // A virtual key code in the key-down and key-up messages but a character in the char messages:
  // the aliases share this type, so the compiler will not catch a mix-up. It is cut to 16 bits.
  Word CharCode() const { return static_cast<Word>(Message.WParam); }
  // Replaces the whole WParam, not just its low word.
  void SetCharCode(Word AValue) { Message.WParam = AValue; }
  // Bit 31 is the sign bit here, so a key release such as 0xC0000001 reads as negative and a right
  // shift drags ones in. Mask before shifting; the repeat count is KeyData() & 0xFFFF.
  LONG KeyData() const { return static_cast<LONG>(Message.LParam); }
  bool AltDown() const { return (Message.LParam & (1 << 29)) != 0; }
};
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMChar = TWMKey;
using TWMSysKeyDown = TWMKey;
using TWMSysKeyUp = TWMKey;
using TWMSysChar = TWMKey;

// WM_CONTEXTMENU: the window clicked and the screen point, (-1, -1) from the keyboard.
struct TWMContextMenu : TMessageView {
  using TMessageView::TMessageView;
  HWND Wnd() const { return reinterpret_cast<HWND>(Message.WParam); }
  // For the keyboard case test both coordinates: -1 in one of them alone can be a real point on a
  // second monitor. The menu then needs a place of the program's choosing, such as the focused
  // item.
  SmallInt XPos() const { return static_cast<SmallInt>(Message.LParamLo()); }
  SmallInt YPos() const { return static_cast<SmallInt>(Message.LParamHi()); }
  POINT Point() const { return POINT{XPos(), YPos()}; }
};

// A nonzero Result means the cursor has been set and stops further processing, so set it after
// choosing a cursor or the default one may replace it.
struct TWMSetCursor : TMessageView {
  using TMessageView::TMessageView;
  HWND CursorWnd() const { return reinterpret_cast<HWND>(Message.WParam); }
  // Widened as signed so that HTERROR, stored as 0xFFFE, compares equal to -2.
  SmallInt HitTest() const { return static_cast<SmallInt>(Message.LParamLo()); }
  WORD MouseMsg() const { return Message.LParamHi(); }
};

// The reply is one of the MA_ codes, set through SetResult.
struct TWMMouseActivate : TMessageView {
  using TMessageView::TMessageView;
  HWND TopLevel() const { return reinterpret_cast<HWND>(Message.WParam); }
  SmallInt HitTestCode() const { return static_cast<SmallInt>(Message.LParamLo()); }
  WORD MouseMsg() const { return Message.LParamHi(); }
};

struct TWMWindowPosMsg : TMessageView {
  using TMessageView::TMessageView;
  // Points at the sender's record, so edits made during WM_WINDOWPOSCHANGING are seen by the
  // sender. Do not keep the pointer after the handler returns.
  WINDOWPOS* WindowPos() const { return reinterpret_cast<WINDOWPOS*>(Message.LParam); }
};
using TWMWindowPosChanging = TWMWindowPosMsg;
using TWMWindowPosChanged = TWMWindowPosMsg;

struct TWMSize : TMessageView {
  using TMessageView::TMessageView;
  WPARAM SizeType() const { return Message.WParam; }
  // Width and height of the client area, without frame and caption.
  SmallInt Width() const { return static_cast<SmallInt>(Message.LParamLo()); }
  SmallInt Height() const { return static_cast<SmallInt>(Message.LParamHi()); }
};

// The position is that of the client area's top left corner: relative to the parent's client area
// for a child window, on the screen for a top-level one.
struct TWMMove : TMessageView {
  using TMessageView::TMessageView;
  SmallInt XPos() const { return static_cast<SmallInt>(Message.LParamLo()); }
  SmallInt YPos() const { return static_cast<SmallInt>(Message.LParamHi()); }
};

struct TWMPaint : TMessageView {
  using TMessageView::TMessageView;
  // Null for a WM_PAINT taken from the queue, because TakeMessage sets no WParam; the handler then
  // gets its own DC with BeginPaint. A sender may pass a DC to have the control drawn into it.
  HDC DC() const { return reinterpret_cast<HDC>(Message.WParam); }
};

// A nonzero Result tells the sender that the background is done; 0 leaves it marked as still to be
// erased.
struct TWMEraseBkgnd : TMessageView {
  using TMessageView::TMessageView;
  HDC DC() const { return reinterpret_cast<HDC>(Message.WParam); }
};

struct TWMNCPaint : TMessageView {
  using TMessageView::TMessageView;
  // 1 stands for the whole frame; otherwise a region in screen coordinates.
  HRGN Rgn() const { return reinterpret_cast<HRGN>(Message.WParam); }
};

struct TWMNCCalcSize : TMessageView {
  using TMessageView::TMessageView;
  BOOL CalcValidRects() const { return static_cast<BOOL>(Message.WParam); }
  // Call this when CalcValidRects() is true and Rect() otherwise. Reading a lone RECT through this
  // type would run past its end at rgrc[1], though the first rectangle lies at the same address in
  // both forms.
  NCCALCSIZE_PARAMS* CalcSizeParams() const {
    return reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
  }
  // Without valid rectangles LParam points at one RECT.
  RECT* Rect() const { return reinterpret_cast<RECT*>(Message.LParam); }
};

struct TWMSetFocus : TMessageView {
  using TMessageView::TMessageView;
  // Names the other window in the exchange: the one losing the focus in WM_SETFOCUS, the one
  // receiving it in WM_KILLFOCUS. It can be null.
  HWND FocusedWnd() const { return reinterpret_cast<HWND>(Message.WParam); }
};
using TWMKillFocus = TWMSetFocus;

struct TWMActivate : TMessageView {
  using TMessageView::TMessageView;
  WORD Active() const { return Message.WParamLo(); }
  bool Minimized() const { return Message.WParamHi() != 0; }
  // Also the other window: the one being activated when Active() is WA_INACTIVE, otherwise the one
  // being deactivated. It may be null.
  HWND ActiveWindow() const { return reinterpret_cast<HWND>(Message.LParam); }
};

// When Active() is false, a Result of FALSE refuses the change, and FALSE is what an untouched
// record holds. A handler that bypasses the default has to set TRUE.
struct TWMNCActivate : TMessageView {
  using TMessageView::TMessageView;
  bool Active() const { return Message.WParam != 0; }
};

struct TWMActivateApp : TMessageView {
  using TMessageView::TMessageView;
  bool Active() const { return Message.WParam != 0; }
  DWORD ThreadId() const { return static_cast<DWORD>(Message.LParam); }
};

struct TWMTimer : TMessageView {
  using TMessageView::TMessageView;
  UINT_PTR TimerID() const { return Message.WParam; }
  // A window procedure reached through DispatchMessage sees null here, since that function deals
  // with a nonzero LParam itself.
  TIMERPROC TimerProc() const { return reinterpret_cast<TIMERPROC>(Message.LParam); }
};

// WM_HSCROLL and WM_VSCROLL: the request, the thumb position for SB_THUMBPOSITION and
// SB_THUMBTRACK (16 bits; GetScrollInfo gives the full value) and the scroll-bar control, nil for
// a window's own scroll bar.
struct TWMScroll : TMessageView {
  using TMessageView::TMessageView;
  WORD ScrollCode() const { return Message.WParamLo(); }
  // With WParam 0x00640005 the code is SB_THUMBTRACK and this gives 100. For other codes do not
  // use it as a position.
  SmallInt Pos() const { return static_cast<SmallInt>(Message.WParamHi()); }
  HWND ScrollBar() const { return reinterpret_cast<HWND>(Message.LParam); }
};
using TWMHScroll = TWMScroll;
using TWMVScroll = TWMScroll;

// Ctl() tells the sources apart: null for a menu item or an accelerator, otherwise the control
// that sent the notification in NotifyCode().
struct TWMCommand : TMessageView {
  using TMessageView::TMessageView;
  WORD ItemID() const { return Message.WParamLo(); }
  WORD NotifyCode() const { return Message.WParamHi(); }
  HWND Ctl() const { return reinterpret_cast<HWND>(Message.LParam); }
};

struct TWMSysCommand : TMessageView {
  using TMessageView::TMessageView;
  // Clears the low four bits: a WParam of 0xF012 becomes 0xF010 and so matches SC_MOVE. Without
  // the mask that comparison would fail.
  WPARAM CmdType() const { return Message.WParam & 0xFFF0; }
  SmallInt XPos() const { return static_cast<SmallInt>(Message.LParamLo()); }
  SmallInt YPos() const { return static_cast<SmallInt>(Message.LParamHi()); }
};

struct TWMShowWindow : TMessageView {
  using TMessageView::TMessageView;
  bool Show() const { return Message.WParam != 0; }
  LPARAM Status() const { return Message.LParam; }
};

struct TWMEnable : TMessageView {
  using TMessageView::TMessageView;
  bool Enabled() const { return Message.WParam != 0; }
};

// The two messages read the same record but want opposite answers: Result 0 lets WM_CREATE go on
// and -1 stops it, while WM_NCCREATE has to return TRUE, so its untouched 0 refuses the window.
struct TWMCreate : TMessageView {
  using TMessageView::TMessageView;
  CREATESTRUCT* CreateStruct() const { return reinterpret_cast<CREATESTRUCT*>(Message.LParam); }
};
using TWMNCCreate = TWMCreate;

// LParam is read in two ways here, and Event() decides which one holds: a child handle for
// WM_CREATE and WM_DESTROY, a mouse point for the button messages. Using the wrong pair gives a
// meaningless handle or position.
struct TWMParentNotify : TMessageView {
  using TMessageView::TMessageView;
  WORD Event() const { return Message.WParamLo(); }
  WORD ChildID() const { return Message.WParamHi(); }
  HWND ChildWnd() const { return reinterpret_cast<HWND>(Message.LParam); }
  SmallInt XPos() const { return static_cast<SmallInt>(Message.LParamLo()); }
  SmallInt YPos() const { return static_cast<SmallInt>(Message.LParamHi()); }
};

struct TWMCaptureChanged : TMessageView {
  using TMessageView::TMessageView;
  // The window gaining the capture, not the one that had it. The receiver should drop its drag
  // state here and not release the capture again.
  HWND NewCapture() const { return reinterpret_cast<HWND>(Message.LParam); }
};

struct TWMGetMinMaxInfo : TMessageView {
  using TMessageView::TMessageView;
  // The answer goes into the record this points at, not into Result.
  MINMAXINFO* MinMaxInfo() const { return reinterpret_cast<MINMAXINFO*>(Message.LParam); }
};

struct TWMSetText : TMessageView {
  using TMessageView::TMessageView;
  LPCSTR Text() const { return reinterpret_cast<LPCSTR>(Message.LParam); }
};

struct TWMGetText : TMessageView {
  using TMessageView::TMessageView;
  // Counts the terminating zero: with room for 4, "Hello" is copied as "Hel" and Result is 3.
  WPARAM TextMax() const { return Message.WParam; }
  LPSTR Text() const { return reinterpret_cast<LPSTR>(Message.LParam); }
};

struct TWMSetFont : TMessageView {
  using TMessageView::TMessageView;
  // A null font asks for the system font. The sender still owns the handle, so the control must
  // not delete it.
  HFONT Font() const { return reinterpret_cast<HFONT>(Message.WParam); }
  bool Redraw() const { return Message.LParam != 0; }
};

struct TWMStyleChanged : TMessageView {
  using TMessageView::TMessageView;
  // Tells whether the normal or the extended style changed, as GWL_STYLE (-16) or GWL_EXSTYLE
  // (-20). WParam is unsigned, so it goes through a signed type of equal width to bring the
  // negative number back.
  LONG StyleType() const { return static_cast<LONG>(static_cast<intptr_t>(Message.WParam)); }
  STYLESTRUCT* StyleStruct() const { return reinterpret_cast<STYLESTRUCT*>(Message.LParam); }
};
using TWMStyleChanging = TWMStyleChanged;

struct TWMGetDlgCode : TMessageView {
  using TMessageView::TMessageView;
  // Null when the question is about the control in general and not about one key, so check it
  // before reading the message.
  MSG* DlgMsg() const { return reinterpret_cast<MSG*>(Message.LParam); }
};

// [SECTION] Menu messages -------------------------------------------------------------------------

// WM_MENUSELECT: the command (the position for an item that opens a submenu), the MF_ flags, the
// menu holding the item. MenuFlag 0xFFFF with a nil menu: the menu closed.
struct TWMMenuSelect : TMessageView {
  using TMessageView::TMessageView;
  WORD IDItem() const { return Message.WParamLo(); }
  // Compare with 0xFFFF, not -1: a WORD widens to 65535, which never equals -1. Check for the
  // closed-menu case before using IDItem().
  WORD MenuFlag() const { return Message.WParamHi(); }
  HMENU Menu() const { return reinterpret_cast<HMENU>(Message.LParam); }
};

struct TWMInitMenu : TMessageView {
  using TMessageView::TMessageView;
  HMENU Menu() const { return reinterpret_cast<HMENU>(Message.WParam); }
};

// WM_INITMENUPOPUP: the popup menu about to show, the position of the item that opens it.
struct TWMInitMenuPopup : TMessageView {
  using TMessageView::TMessageView;
  HMENU MenuPopup() const { return reinterpret_cast<HMENU>(Message.WParam); }
  // A zero-based position in the parent menu, not a command number.
  WORD Pos() const { return Message.LParamLo(); }
  bool SystemMenu() const { return Message.LParamHi() != 0; }
};

struct TWMUninitMenuPopup : TMessageView {
  using TMessageView::TMessageView;
  HMENU MenuPopup() const { return reinterpret_cast<HMENU>(Message.WParam); }
  WORD MenuFlag() const { return Message.LParamHi(); }
};

// WM_MENUCHAR: a character without an item; the result's high word is an MNC_ code and its low
// word the item's position for MNC_EXECUTE and MNC_SELECT.
struct TWMMenuChar : TMessageView {
  using TMessageView::TMessageView;
  // The reply is packed into Result: to run the item at position 3, set MAKELONG(3, MNC_EXECUTE),
  // position low and code high.
  Char User() const { return static_cast<Char>(Message.WParamLo()); }
  WORD MenuFlag() const { return Message.WParamHi(); }
  HMENU Menu() const { return reinterpret_cast<HMENU>(Message.LParam); }
};

struct TWMEnterMenuLoop : TMessageView {
  using TMessageView::TMessageView;
  // True for a menu shown with TrackPopupMenu, false for one opened from the menu bar; the same
  // test serves entering and leaving.
  bool IsTrackPopupMenu() const { return Message.WParam != 0; }
};
using TWMExitMenuLoop = TWMEnterMenuLoop;

struct TWMEnterIdle : TMessageView {
  using TMessageView::TMessageView;
  WPARAM Source() const { return Message.WParam; }
  HWND IdleWnd() const { return reinterpret_cast<HWND>(Message.LParam); }
};

struct TWMMeasureItem : TMessageView {
  using TMessageView::TMessageView;
  UINT IDCtl() const { return static_cast<UINT>(Message.WParam); }
  // The size written through this pointer is the real answer; Result is set to TRUE to say that it
  // was filled in.
  MEASUREITEMSTRUCT* MeasureItemStruct() const {
    return reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  }
};

struct TWMDrawItem : TMessageView {
  using TMessageView::TMessageView;
  // 0 for a menu, so look at CtlType in the record before searching for a control by this number.
  UINT Ctl() const { return static_cast<UINT>(Message.WParam); }
  DRAWITEMSTRUCT* DrawItemStruct() const {
    return reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  }
};

// The aliases of this view are one and the same type, so overloads that differ only in TWMClose&
// and TWMDestroy& would be the same function declared twice. Give such handlers different names.
struct TWMNoParams : TMessageView {
  using TMessageView::TMessageView;
};
using TWMCancelMode = TWMNoParams;
using TWMClose = TWMNoParams;
using TWMDestroy = TWMNoParams;
using TWMNCDestroy = TWMNoParams;
using TWMMouseLeave = TWMNoParams;
