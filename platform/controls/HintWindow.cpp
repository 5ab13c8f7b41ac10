// THintWindow: a top-most pop-up that shows a hint without activating, and the hint-ending test.
//
// Messages that end a hint (IsHintMsg), as the framework's hint window classes them:
//
// | Messages                                   | Ends the hint | Why |
// |--------------------------------------------|---------------|--------------------------------------|
// | WM_KEYFIRST..WM_KEYLAST (keys, characters) | yes           | the user types | |
// WM_LBUTTONDOWN..WM_MOUSELAST (buttons,     | yes           | the user clicks or scrolls | |
// double clicks, X buttons, both wheels)   |               |                                      |
// | WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN..         | yes           | the mouse left the client area or
// | |   WM_NCMBUTTONDBLCLK, WM_NCXBUTTON*        |               |   clicks on a frame | |
// WM_ACTIVATE, WM_ACTIVATEAPP, CM_ACTIVATE,  | yes           | another window or application comes
// | |   CM_DEACTIVATE                            |               |   forward | | CM_APPKEYDOWN,
// CM_APPSYSCOMMAND,           | yes           | a menu key or command runs           | | WM_COMMAND
// |               |                                      | | WM_MOUSEMOVE | no            | moving
// over the control that shows   | |                                            |               |
// the hint must keep it              | | everything else (WM_TIMER, WM_PAINT,       | no | | |
// WM_MOUSELEAVE, WM_MOUSEHOVER, ...)       |               |                                      |

#include "controls/HintWindow.h"

#include "controls/Application.h"
#include "controls/Screen.h"

namespace {

constexpr UINT HintTextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

}  // namespace

REGISTER_CLASS(THintWindow, "Controls") {}

TColor HintFrameColor(TColor ABackground) { return ColorBlend(ABackground, clBlack, 45); }

THintWindow::THintWindow(TComponent* AOwner) : inherited(AOwner) {
  // The application's hint colour; the application assigns a new one to its hint window when it
  // changes.
  SetColor(Application ? Application->GetHintColor() : clInfoBk);
  UseHintFont();
  FControlStyle.Include(csOpaque);
}

void THintWindow::UseHintFont() { GetFont()->Assign(Screen->GetHintFont()); }

void THintWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // A frameless pop-up (the frame is painted in the client area, in a tone of the background)
  // that stays above other windows and is never activated, even when clicked.
  Params.Style = WS_POPUP;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WndParent = nullptr;
  Params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
}

void THintWindow::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST:
      // The mouse goes through the hint to the window below, which therefore keeps its hover.
      Message.Result = HTTRANSPARENT;
      return;
    case WM_MOUSEACTIVATE:
      Message.Result = MA_NOACTIVATE;
      return;
    case WM_ERASEBKGND:
      // Paint covers the whole client area.
      Message.Result = 1;
      return;
    default:
      break;
  }
  inherited::WndProc(Message);
}

TRect THintWindow::CalcHintRect(Integer MaxWidth, const String& AHint, void* /*AData*/) {
  TRect R(0, 0, MaxWidth, 0);
  // Measured on a memory context, so that asking for a size makes no window.
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ OldFont = SelectObject(DC, GetFont()->GetHandle());
  DrawText(DC, AHint.c_str(), -1, &R, DT_CALCRECT | HintTextFormat);
  SelectObject(DC, OldFont);
  DeleteDC(DC);
  R.right += 2 * HintTextMarginX;
  R.bottom += 2 * HintTextMarginY;
  return R;
}

void THintWindow::ActivateHint(TRect Rect, const String& AHint) {
  SetCaption(AHint);
  const Integer W = Rect.Width();
  const Integer H = Rect.Height();
  RECT Desktop;
  GetWindowRect(GetDesktopWindow(), &Desktop);
  // Past the right or bottom edge the hint moves back onto the desktop; the left and top edges
  // win when the hint is larger than the desktop.
  Integer X = Rect.left;
  Integer Y = Rect.top;
  if (X + W > Desktop.right) X = Desktop.right - W;
  if (Y + H > Desktop.bottom) Y = Desktop.bottom - H;
  if (X < Desktop.left) X = Desktop.left;
  if (Y < Desktop.top) Y = Desktop.top;
  SetBounds(X, Y, W, H);
  HWND Wnd = GetHandle();
  SetWindowPos(Wnd, HWND_TOPMOST, X, Y, W, H, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void THintWindow::ActivateHintData(TRect Rect, const String& AHint, void* /*AData*/) {
  ActivateHint(Rect, AHint);
}

bool THintWindow::IsHintMsg(MSG& Msg) {
  const UINT M = Msg.message;
  if (M >= WM_KEYFIRST && M <= WM_KEYLAST) return true;
  if (M > WM_MOUSEMOVE && M <= WM_MOUSELAST) return true;
  if (M >= WM_NCMOUSEMOVE && M <= WM_NCXBUTTONDBLCLK) return true;
  switch (M) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case CM_ACTIVATE:
    case CM_DEACTIVATE:
    case CM_APPKEYDOWN:
    case CM_APPSYSCOMMAND:
    case WM_COMMAND:
      return true;
    default:
      return false;
  }
}

void THintWindow::ReleaseHandle() { DestroyHandle(); }

bool THintWindow::IsHintShowing() const { return HandleAllocated() && IsWindowVisible(FHandle); }

void THintWindow::Paint() {
  TCanvas* C = GetCanvas();
  const TRect R = GetClientRect();
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(GetColor());
  C->FillRect(R);
  C->GetBrush()->SetColor(HintFrameColor(GetColor()));
  C->FrameRect(R);
  C->SetFont(GetFont());
  C->GetBrush()->SetStyle(bsClear);
  TRect Text(R.left + HintTextMarginX, R.top + HintTextMarginY, R.right - HintTextMarginX,
             R.bottom - HintTextMarginY);
  String Caption = GetCaption();
  C->TextRect(Text, Caption, {tfLeft, tfWordBreak, tfNoPrefix});
}
