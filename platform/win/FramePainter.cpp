// The default frame painter: a plain, flat frame in the system colours, drawn with the window
// system's own drawing functions. The graphics layer's style services replace it.

#include "win/Win_p.h"

#include <algorithm>

namespace {

TFramePainter GDefaultPainter;
TFramePainter* GPainter = nullptr;

void Fill(HDC ADC, const RECT& ARect, COLORREF AColor) {
  HBRUSH B = CreateSolidBrush(AColor);
  FillRect(ADC, &ARect, B);
  DeleteObject(B);
}

void Frame(HDC ADC, const RECT& ARect, COLORREF AColor) {
  HBRUSH B = CreateSolidBrush(AColor);
  FrameRect(ADC, &ARect, B);
  DeleteObject(B);
}

// A two-pixel-wide diagonal stroke from (AX0, AY0) to (AX1, AY1), drawn pixel by pixel.
void Diagonal(HDC ADC, int AX0, int AY0, int AX1, int AY1, COLORREF AColor) {
  int N = std::max(std::abs(AX1 - AX0), std::abs(AY1 - AY0));
  for (int I = 0; I <= N; ++I) {
    int X = AX0 + (AX1 - AX0) * I / std::max(N, 1);
    int Y = AY0 + (AY1 - AY0) * I / std::max(N, 1);
    SetPixelV(ADC, X, Y, AColor);
  }
}

void ArrowGlyph(HDC ADC, const RECT& R, bool AVertical, bool AFirst, COLORREF AColor) {
  int CX = (R.left + R.right) / 2, CY = (R.top + R.bottom) / 2;
  // A small filled triangle, 4 rows deep.
  for (int K = 0; K < 4; ++K) {
    int Half = AFirst ? K : 3 - K;
    RECT Row;
    if (AVertical) {
      int Y = CY - 2 + K;
      Row = RECT{CX - Half, Y, CX + Half + 1, Y + 1};
    } else {
      int X = CX - 2 + K;
      Row = RECT{X, CY - Half, X + 1, CY + Half + 1};
    }
    Fill(ADC, Row, AColor);
  }
}

}  // namespace

TFramePainter* GetFramePainter() { return GPainter ? GPainter : &GDefaultPainter; }
void SetFramePainter(TFramePainter* APainter) { GPainter = APainter; }

void TFramePainter::DrawBorder(HDC ADC, const TFrameLayout& L, const TFrameState& AState) {
  COLORREF Face = GetSysColor(AState.Active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
  RECT R = L.Window;
  Frame(ADC, R, GetSysColor(COLOR_WINDOWFRAME));
  for (int I = 1; I < L.BorderWidth; ++I) {
    InflateRect(&R, -1, -1);
    Frame(ADC, R, L.Border == fbrThin ? GetSysColor(COLOR_WINDOWFRAME) : Face);
  }
}

void TFramePainter::DrawCaption(HDC ADC, const TFrameLayout& L, const TFrameState& AState) {
  Fill(ADC, L.Caption, GetSysColor(AState.Active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  RECT T = L.Caption;
  T.left += RectEmpty(L.SysIcon) ? 4 : (L.SysIcon.right - L.Caption.left) + 4;
  for (const RECT* B : {&L.CloseButton, &L.MaxButton, &L.MinButton, &L.HelpButton})
    if (!RectEmpty(*B)) T.right = std::min(T.right, B->left);
  T.right -= 2;
  if (!RectEmpty(L.SysIcon) && AState.SmallIcon)
    DrawIconEx(ADC, L.SysIcon.left, L.SysIcon.top, AState.SmallIcon,
               L.SysIcon.right - L.SysIcon.left, L.SysIcon.bottom - L.SysIcon.top, 0, nullptr,
               DI_NORMAL);
  if (AState.Text.empty() || T.right <= T.left) return;
  LOGFONT LF;
  NONCLIENTMETRICS M;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(M), &M, 0);
  LF = L.ToolCaption ? M.lfSmCaptionFont : M.lfCaptionFont;
  HFONT F = CreateFontIndirect(&LF);
  HGDIOBJ Old = SelectObject(ADC, F);
  SetBkMode(ADC, TRANSPARENT);
  SetTextColor(ADC, GetSysColor(AState.Active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawText(ADC, AState.Text.c_str(), -1, &T,
           DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  SelectObject(ADC, Old);
  DeleteObject(F);
}

void TFramePainter::DrawCaptionButton(HDC ADC, const RECT& R, TFrameButton AButton,
                                      TFrameButtonState AButtonState, const TFrameState& AState) {
  COLORREF Bg = GetSysColor(AState.Active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  if (AButtonState == fbsPushed)
    Bg = AButton == fbClose ? RGB(0xE8, 0x11, 0x23) : GetSysColor(COLOR_3DSHADOW);
  Fill(ADC, R, Bg);
  COLORREF G = AButtonState == fbsDisabled ? GetSysColor(COLOR_GRAYTEXT)
               : AButtonState == fbsPushed && AButton == fbClose
                   ? RGB(255, 255, 255)
                   : GetSysColor(AState.Active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
  int S = std::min(10, std::min(R.right - R.left, R.bottom - R.top) - 4);
  if (S < 3) return;
  int X = (R.left + R.right - S) / 2, Y = (R.top + R.bottom - S) / 2;
  switch (AButton) {
    case fbClose:
      Diagonal(ADC, X, Y, X + S - 1, Y + S - 1, G);
      Diagonal(ADC, X + S - 1, Y, X, Y + S - 1, G);
      break;
    case fbMaximize:
      Frame(ADC, RECT{X, Y, X + S, Y + S}, G);
      break;
    case fbRestore:
      Frame(ADC, RECT{X + 2, Y, X + S, Y + S - 2}, G);
      Fill(ADC, RECT{X + 1, Y + 3, X + S - 2, Y + S - 1}, Bg);
      Frame(ADC, RECT{X, Y + 2, X + S - 2, Y + S}, G);
      break;
    case fbMinimize:
      Fill(ADC, RECT{X, Y + S / 2, X + S, Y + S / 2 + 1}, G);
      break;
    case fbHelp: {
      RECT T = R;
      SetBkMode(ADC, TRANSPARENT);
      SetTextColor(ADC, G);
      DrawText(ADC, "?", 1, &T, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
      break;
    }
  }
}

void TFramePainter::DrawMenuBar(HDC ADC, const RECT& ARect, const TFrameState&) {
  Fill(ADC, ARect, GetSysColor(COLOR_MENUBAR));
}

void TFramePainter::DrawClientEdge(HDC ADC, const TFrameLayout& L, const TFrameState& AState) {
  RECT R = L.EdgeOuter;
  if (L.EdgeWidth >= 2)
    DrawEdge(ADC, &R, EDGE_SUNKEN, BF_RECT);
  else
    DrawEdge(ADC, &R, BDR_SUNKENOUTER, BF_RECT);
  (void)AState;
}

void TFramePainter::DrawScrollBar(HDC ADC, const TScrollBarPaint& B, const TFrameState&) {
  Fill(ADC, B.Bar, GetSysColor(COLOR_3DFACE));
  COLORREF Glyph = GetSysColor(COLOR_BTNTEXT), Off = GetSysColor(COLOR_GRAYTEXT);
  auto Arrow = [&](const RECT& R, bool First, bool Disabled, int Part) {
    if (RectEmpty(R)) return;
    if (B.PressedPart == Part) Fill(ADC, R, GetSysColor(COLOR_3DSHADOW));
    ArrowGlyph(ADC, R, B.Vertical, First, (!B.Enabled || Disabled) ? Off : Glyph);
  };
  Arrow(B.Arrow1, true, B.Arrow1Disabled, SB_LINEUP);
  Arrow(B.Arrow2, false, B.Arrow2Disabled, SB_LINEDOWN);
  if (!RectEmpty(B.Thumb)) {
    RECT T = B.Thumb;
    if (B.Vertical)
      InflateRect(&T, -2, 0);
    else
      InflateRect(&T, 0, -2);
    Fill(ADC, T, GetSysColor(B.PressedPart == SB_THUMBTRACK ? COLOR_3DSHADOW : COLOR_SCROLLBAR));
  }
}

void TFramePainter::DrawSizeBox(HDC ADC, const RECT& ARect, const TFrameState&) {
  Fill(ADC, ARect, GetSysColor(COLOR_3DFACE));
}
