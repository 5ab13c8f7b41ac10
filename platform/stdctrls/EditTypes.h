// Types the text controls share (labels, edits and memos): text alignment and layout, character
// case, scroll-bar choice, ellipsis position, and the edit messages and styles with their Win32
// numbers.
#pragma once

#include "controls/Alignments.h"
#include "controls/Controls.h"

// [SECTION] Published types -----------------------------------------------------------------------

// Vertical placement of a label's text.
enum TTextLayout { tlTop, tlCenter, tlBottom };
DECLARE_TYPEINFO(TTextLayout);

// The case an edit keeps its text in.
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
DECLARE_TYPEINFO(TEditCharCase);

// The scroll bars a memo shows. Scoped: the shift state already has an ssHorizontal (the
// framework keeps the two apart by unit); ssNone, ssVertical and ssBoth are also plain constants.
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
DECLARE_TYPEINFO(TScrollStyle);
constexpr TScrollStyle ssNone = TScrollStyle::ssNone;
constexpr TScrollStyle ssVertical = TScrollStyle::ssVertical;
constexpr TScrollStyle ssBoth = TScrollStyle::ssBoth;

// Where a label that does not fit shortens its text with "...".
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
DECLARE_TYPEINFO(TEllipsisPosition);

// [SECTION] Edit messages and styles --------------------------------------------------------------

// The edit messages the text controls answer. Positions count UTF-16 units; EM_GETSEL and
// EM_SETSEL take the start and the end of the selection (EM_SETSEL(0, -1) selects everything,
// a start of -1 removes the selection and keeps the caret).
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SCROLL = 0x00B5;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
// LParam: a nul-terminated UTF-8 text; WParam nonzero: the change can be undone.
constexpr UINT EM_REPLACESEL = 0x00C2;
// WParam: the line; LParam: a buffer whose first word holds its size in bytes. The line's UTF-8
// text is copied without a terminating nul; the result is the number of bytes copied.
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
// EM_POSFROMCHAR: the client point of a position (x in the low word, y in the high word);
// EM_CHARFROMPOS: the position nearest a client point (position in the low word, line in the
// high word).
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT EM_CHARFROMPOS = 0x00D7;

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;
