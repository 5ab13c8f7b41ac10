// System metrics, colours and parameters: fixed values at 96 pixels per inch (Windows 10's
// defaults without the padded border), the same on every back end.

#include "win/Win_p.h"

#include <cstring>

namespace {

// Answers queries about sizes, colours and settings from fixed tables, asking the driver just for
// the screen and work area. GetSystemMetrics computes the screen values and looks the rest up in
// Metrics. Colours live in GSysColors with a parallel array of brushes made on demand, and
// SetSysColors must keep the two in step. SystemParametersInfo builds its window metrics from
// GetSystemMetrics and SysLogFont, so both routes give the same numbers.
struct TMetric {
  int Index;
  int Value;
};

// Searched from the top, so order does not matter unless an index appears twice, when the first
// entry wins. The zero entries give the same answer as an index that is not listed.
const TMetric Metrics[] = {
    {SM_CXVSCROLL, 17},
    {SM_CYHSCROLL, 17},
    {SM_CYCAPTION, 23},
    {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},
    {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},
    {SM_CYVTHUMB, 17},
    {SM_CXHTHUMB, 17},
    {SM_CXICON, 32},
    {SM_CYICON, 32},
    {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},
    {SM_CYMENU, 20},
    {SM_CYKANJIWINDOW, 0},
    {SM_MOUSEPRESENT, 1},
    {SM_CYVSCROLL, 17},
    {SM_CXHSCROLL, 17},
    {SM_DEBUG, 0},
    {SM_SWAPBUTTON, 0},
    {SM_CXMIN, 136},
    {SM_CYMIN, 39},
    {SM_CXSIZE, 36},
    {SM_CYSIZE, 22},
    {SM_CXFRAME, 4},
    {SM_CYFRAME, 4},
    {SM_CXMINTRACK, 136},
    {SM_CYMINTRACK, 39},
    {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},
    {SM_CXICONSPACING, 75},
    {SM_CYICONSPACING, 75},
    {SM_MENUDROPALIGNMENT, 0},
    {SM_DBCSENABLED, 0},
    {SM_CMOUSEBUTTONS, 5},
    {SM_SECURE, 0},
    {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},
    {SM_CXMINSPACING, 160},
    {SM_CYMINSPACING, 28},
    {SM_CXSMICON, 16},
    {SM_CYSMICON, 16},
    {SM_CYSMCAPTION, 19},
    {SM_CXSMSIZE, 19},
    {SM_CYSMSIZE, 18},
    {SM_CXMENUSIZE, 19},
    {SM_CYMENUSIZE, 19},
    {SM_ARRANGE, 8},
    {SM_CXMINIMIZED, 160},
    {SM_CYMINIMIZED, 28},
    {SM_NETWORK, 1},
    {SM_CLEANBOOT, 0},
    {SM_CXDRAG, 4},
    {SM_CYDRAG, 4},
    {SM_SHOWSOUNDS, 0},
    {SM_CXMENUCHECK, 15},
    {SM_CYMENUCHECK, 15},
    {SM_SLOWMACHINE, 0},
    {SM_MIDEASTENABLED, 0},
    {SM_MOUSEWHEELPRESENT, 1},
    {SM_CMONITORS, 1},
    {SM_SAMEDISPLAYFORMAT, 1},
    {SM_CXFOCUSBORDER, 1},
    {SM_CYFOCUSBORDER, 1},
    {SM_CXPADDEDBORDER, 0},
};

// Windows 10's default colours, 0x00BBGGRR.
COLORREF GSysColors[31] = {
    RGB(0xC8, 0xC8, 0xC8),  // COLOR_SCROLLBAR
    RGB(0x00, 0x00, 0x00),  // COLOR_BACKGROUND
    RGB(0x99, 0xB4, 0xD1),  // COLOR_ACTIVECAPTION
    RGB(0xBF, 0xCD, 0xDB),  // COLOR_INACTIVECAPTION
    RGB(0xF0, 0xF0, 0xF0),  // COLOR_MENU
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_WINDOW
    RGB(0x64, 0x64, 0x64),  // COLOR_WINDOWFRAME
    RGB(0x00, 0x00, 0x00),  // COLOR_MENUTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_WINDOWTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_CAPTIONTEXT
    RGB(0xB4, 0xB4, 0xB4),  // COLOR_ACTIVEBORDER
    RGB(0xF4, 0xF7, 0xFC),  // COLOR_INACTIVEBORDER
    RGB(0xAB, 0xAB, 0xAB),  // COLOR_APPWORKSPACE
    RGB(0x00, 0x78, 0xD7),  // COLOR_HIGHLIGHT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_HIGHLIGHTTEXT
    RGB(0xF0, 0xF0, 0xF0),  // COLOR_BTNFACE
    RGB(0xA0, 0xA0, 0xA0),  // COLOR_BTNSHADOW
    RGB(0x6D, 0x6D, 0x6D),  // COLOR_GRAYTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_BTNTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_INACTIVECAPTIONTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_BTNHIGHLIGHT
    RGB(0x69, 0x69, 0x69),  // COLOR_3DDKSHADOW
    RGB(0xE3, 0xE3, 0xE3),  // COLOR_3DLIGHT
    RGB(0x00, 0x00, 0x00),  // COLOR_INFOTEXT
    RGB(0xFF, 0xFF, 0xE1),  // COLOR_INFOBK
    RGB(0xB5, 0xB5, 0xB5),  // 25, no name
    RGB(0x00, 0x66, 0xCC),  // COLOR_HOTLIGHT
    RGB(0xB9, 0xD1, 0xEA),  // COLOR_GRADIENTACTIVECAPTION
    RGB(0xD7, 0xE4, 0xF2),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0x33, 0x99, 0xFF),  // COLOR_MENUHILIGHT
    RGB(0xF0, 0xF0, 0xF0),  // COLOR_MENUBAR
};

// One slot per entry of GSysColors, null until GetSysColorBrush is first asked for that colour.
HBRUSH GSysBrushes[31] = {};

}  // namespace

int GetSystemMetrics(int AIndex) {
  // Both rectangles are fetched on every call, so a changed screen size shows up at once.
  RECT S = Drv()->ScreenRect_sys();
  RECT Work = Drv()->WorkArea_sys();
  switch (AIndex) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXMAXIMIZED:
      return S.right - S.left;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
    case SM_CYMAXIMIZED:
      return S.bottom - S.top;
    case SM_XVIRTUALSCREEN:
      return S.left;
    case SM_YVIRTUALSCREEN:
      return S.top;
    case SM_CXFULLSCREEN:
      return Work.right - Work.left;
    case SM_CYFULLSCREEN:
      // The 23 equals the SM_CYCAPTION entry in the table and must change with it. A work area
      // 1040 high gives 1017.
      return Work.bottom - Work.top - 23;
    case SM_CXMAXTRACK:
      return S.right - S.left + 20;
    case SM_CYMAXTRACK:
      return S.bottom - S.top + 20;
    default:
      break;
  }
  for (const TMetric& M : Metrics)
    if (M.Index == AIndex) return M.Value;
  // Zero can mean an unknown index or a metric that really is 0; no error is set to tell them
  // apart.
  return 0;
}

DWORD GetSysColor(int AIndex) {
  // COLOR_MENUBAR is 30, the last of the 31 entries, so this test also guards the array bounds.
  if (AIndex < 0 || AIndex > COLOR_MENUBAR) return 0;
  return GSysColors[AIndex];
}

HBRUSH GetSysColorBrush(int AIndex) {
  if (AIndex < 0 || AIndex > COLOR_MENUBAR) return nullptr;
  // Later calls return the same handle, so a caller may keep it; SetSysColors recolours the brush
  // behind it in place.
  if (!GSysBrushes[AIndex]) {
    auto* B = new TGdiBrush;
    B->Type = OBJ_BRUSH;
    B->Stock = true;
    B->SysColor = true;
    B->Style = BS_SOLID;
    B->Color = GSysColors[AIndex];
    GSysBrushes[AIndex] = static_cast<HBRUSH>(GdiAdd(B));
  }
  return GSysBrushes[AIndex];
}

BOOL SetSysColors(int ACount, const int* AElements, const COLORREF* AValues) {
  // A count of 0 is accepted even with null arrays, and the broadcast below is still sent.
  if (ACount < 0 || (ACount > 0 && (!AElements || !AValues))) return FALSE;
  for (int I = 0; I < ACount; ++I) {
    int E = AElements[I];
    // An unknown index is skipped and the rest still apply; the call returns TRUE all the same.
    if (E < 0 || E > COLOR_MENUBAR) continue;
    // The top byte is dropped to keep plain 0x00BBGGRR values: 0x02FF8040 is stored as 0x00FF8040.
    GSysColors[E] = AValues[I] & 0xFFFFFF;
    // A brush not made yet needs no update, as it will take its colour from the table when it is
    // created.
    if (GSysBrushes[E])
      if (TGdiBrush* B = GdiGet<TGdiBrush>(GSysBrushes[E], OBJ_BRUSH)) B->Color = GSysColors[E];
  }
  // Sent once, after the whole batch is stored, so that a handler sees the complete new set.
  SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

// The scale is fixed for every window; 0 tells the caller that the handle is not a window.
UINT GetDpiForWindow(HWND AWnd) { return IsWindow(AWnd) ? 96 : 0; }
UINT GetDpiForSystem() { return 96; }

void SysLogFont(int /*AWhich*/, LOGFONT& AFont) {
  // Every user-interface font of the system is Segoe UI 9 pt (12 pixels at 96 dpi).
  AFont = LOGFONT{};
  // 9 points at 96 dpi are 9 * 96 / 72 = 12 pixels. The minus sign makes this the em height, not
  // the cell height.
  AFont.lfHeight = -12;
  AFont.lfWeight = FW_NORMAL;
  AFont.lfCharSet = DEFAULT_CHARSET;
  AFont.lfQuality = DEFAULT_QUALITY;
  // The name takes 9 bytes with its terminator and must stay within LF_FACESIZE.
  std::strcpy(AFont.lfFaceName, "Segoe UI");
}

BOOL SystemParametersInfo(UINT AAction, UINT /*AParam*/, LPVOID AValue, UINT /*AWinIni*/) {
  // Stores a number through the caller's untyped pointer, which must have room for a UINT. A null
  // pointer gives FALSE without setting an error code.
  auto SetUInt = [&](UINT V) {
    if (!AValue) return FALSE;
    *static_cast<UINT*>(AValue) = V;
    return TRUE;
  };
  auto SetBool = [&](BOOL V) {
    if (!AValue) return FALSE;
    *static_cast<BOOL*>(AValue) = V;
    return TRUE;
  };
  switch (AAction) {
    case SPI_GETWORKAREA:
      if (!AValue) return FALSE;
      *static_cast<RECT*>(AValue) = Drv()->WorkArea_sys();
      return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
      if (!AValue) return FALSE;
      // The structure's size field is not read and iPaddedBorderWidth is written in every case, so
      // the caller must pass a complete NONCLIENTMETRICS.
      auto* M = static_cast<NONCLIENTMETRICS*>(AValue);
      M->iBorderWidth = 1;
      // Taken through GetSystemMetrics so that the table stays the single source of these sizes.
      M->iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
      M->iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
      M->iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
      M->iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
      M->iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
      M->iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
      M->iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
      M->iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
      M->iPaddedBorderWidth = 0;
      SysLogFont(0, M->lfCaptionFont);
      SysLogFont(1, M->lfSmCaptionFont);
      SysLogFont(2, M->lfMenuFont);
      SysLogFont(3, M->lfStatusFont);
      SysLogFont(4, M->lfMessageFont);
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
      if (!AValue) return FALSE;
      // The first argument has no effect, since SysLogFont gives the same font for every purpose.
      SysLogFont(4, *static_cast<LOGFONT*>(AValue));
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
    case SPI_GETWHEELSCROLLCHARS:
      return SetUInt(3);
    case SPI_GETMOUSEHOVERTIME:
      return SetUInt(400);
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
      return SetUInt(4);
    case SPI_GETKEYBOARDDELAY:
      return SetUInt(1);
    case SPI_GETKEYBOARDSPEED:
      return SetUInt(31);
    case SPI_GETMENUSHOWDELAY:
      return SetUInt(400);
    case SPI_GETCARETWIDTH:
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT:
      return SetUInt(1);
    case SPI_GETBEEP:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFLATMENU:
    case SPI_GETFONTSMOOTHING:
      return SetBool(TRUE);
    case SPI_GETKEYBOARDCUES:
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETUIEFFECTS:
    case SPI_GETSNAPTODEFBUTTON:
      return SetBool(FALSE);
    default:
      // An action without a case here, setters included, fails with this error and leaves AValue
      // untouched.
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}
