// The default frame painter: a plain, flat frame in the system colours, drawn with the window
// system's own drawing functions. The graphics layer's style services replace it.

#include "win/Win_p.h"

#include <algorithm>

namespace {

// Base-class instance used when no painter is installed. Its static storage means GetFramePainter
// can hand out its address without anyone having to free it.
TFramePainter GDefaultPainter;
// Null stands for the default painter, so passing null to SetFramePainter is enough to go back to
// it.
TFramePainter* GPainter = nullptr;

// The brush lives only for this call, because a GDI object stays allocated until it is deleted.
// FillRect leaves out the right and bottom edges, so a rectangle from X to X + 1 is one pixel
// wide; the glyph code below counts on that.
void Fill(HDC ADC, const RECT& ARect, COLORREF AColor) {
  HBRUSH B = CreateSolidBrush(AColor);
  FillRect(ADC, &ARect, B);
  DeleteObject(B);
}

// FrameRect draws a border one pixel thick just inside the rectangle and leaves the interior
// alone. Thicker borders are made by calling this again on a shrunken rectangle.
void Frame(HDC ADC, const RECT& ARect, COLORREF AColor) {
  HBRUSH B = CreateSolidBrush(AColor);
  FrameRect(ADC, &ARect, B);
  DeleteObject(B);
}

// A two-pixel-wide diagonal stroke from (AX0, AY0) to (AX1, AY1), drawn pixel by pixel.
void Diagonal(HDC ADC, int AX0, int AY0, int AX1, int AY1, COLORREF AColor) {
  // N is the longer of the two extents, so one pixel is set per step along that axis and both end
  // points are included: (0, 0) to (9, 9) gives N = 9 and ten pixels. The max(N, 1) divisor avoids
  // a division by zero when both points coincide.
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
    // Half is the reach on each side of the centre line, so the rows are 1, 3, 5 and 7 pixels long
    // for the first arrow, whose tip points up or left, and 7, 5, 3 and 1 for the second.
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
  // Starts at 1 because the outermost ring is already drawn. A BorderWidth of 4 gives one ring in
  // the window frame colour and three more inside it, each one pixel further in.
  for (int I = 1; I < L.BorderWidth; ++I) {
    InflateRect(&R, -1, -1);
    Frame(ADC, R, L.Border == fbrThin ? GetSysColor(COLOR_WINDOWFRAME) : Face);
  }
}

void TFramePainter::DrawCaption(HDC ADC, const TFrameLayout& L, const TFrameState& AState) {
  Fill(ADC, L.Caption, GetSysColor(AState.Active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  RECT T = L.Caption;
  // T.left already holds Caption.left, so adding the icon's offset puts the text 4 pixels after
  // the icon. With the caption at 4 and the icon ending at 22, the text starts at 4 + 18 + 4 = 26.
  T.left += RectEmpty(L.SysIcon) ? 4 : (L.SysIcon.right - L.Caption.left) + 4;
  // The text must end before the leftmost button present, whichever that is; absent buttons have
  // empty rectangles and must not pull the limit to their left edge.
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
  // The font has to be out of the context before it is deleted, and the caller gets its own font
  // back.
  SelectObject(ADC, Old);
  DeleteObject(F);
}

void TFramePainter::DrawCaptionButton(HDC ADC, const RECT& R, TFrameButton AButton,
                                      TFrameButtonState AButtonState, const TFrameState& AState) {
  COLORREF Bg = GetSysColor(AState.Active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  // Only the pushed state changes the background; a hot button is drawn like a normal one. Bg is
  // kept because the restore glyph paints with it again.
  if (AButtonState == fbsPushed)
    Bg = AButton == fbClose ? RGB(0xE8, 0x11, 0x23) : GetSysColor(COLOR_3DSHADOW);
  Fill(ADC, R, Bg);
  COLORREF G = AButtonState == fbsDisabled ? GetSysColor(COLOR_GRAYTEXT)
               : AButtonState == fbsPushed && AButton == fbClose
                   ? RGB(255, 255, 255)
                   : GetSysColor(AState.Active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
  // The glyph is a square of at most 10 pixels with a margin of at least 2 on each side: an 18 by
  // 18 button gives 10, one 12 pixels high gives 8. Below 3 pixels no shape is recognisable and
  // only the background stays.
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
      // Wipes the part of the rear window's outline that the front window covers, so it must come
      // between the two frames. With S = 10 the rear frame spans columns 2 to 9 and rows 0 to 7,
      // and the wipe clears columns 1 to 7 and rows 3 to 8.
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

// [SECTION] Menus ---------------------------------------------------------------------------------

// Menus in the flat look of current desktops: bar entries take a light tint of the menu highlight
// colour when hot and a deeper one while open; popup menus are light with a thin grey border, the
// highlighted entry in the menu highlight colour with highlight text, disabled entries grey.

namespace {

// Mixes each channel separately, with APercentA from 0 to 100 as the share of A. The + 50 rounds
// to nearest: 0 and 255 at 35 percent give (0 + 16575 + 50) / 100 = 166.
COLORREF Blend(COLORREF A, COLORREF B, int APercentA) {
  auto Mix = [&](BYTE X, BYTE Y) {
    return static_cast<BYTE>((X * APercentA + Y * (100 - APercentA) + 50) / 100);
  };
  return RGB(Mix(GetRValue(A), GetRValue(B)), Mix(GetGValue(A), GetGValue(B)),
             Mix(GetBValue(A), GetBValue(B)));
}

void Line(HDC ADC, int AX0, int AY0, int AX1, int AY1, COLORREF AColor) {
  HPEN P = CreatePen(PS_SOLID, 1, AColor);
  HGDIOBJ Old = SelectObject(ADC, P);
  MoveToEx(ADC, AX0, AY0, nullptr);
  LineTo(ADC, AX1, AY1);
  SelectObject(ADC, Old);
  DeleteObject(P);
}

void DrawBitmapAt(HDC ADC, HBITMAP ABitmap, int ACX, int ACY) {
  BITMAP B;
  // GetObject returns the number of bytes it stored, so a handle that does not describe a bitmap
  // is dropped here before any context is created.
  if (!ABitmap || GetObject(ABitmap, sizeof(B), &B) != sizeof(B)) return;
  HDC Mem = CreateCompatibleDC(ADC);
  HGDIOBJ Old = SelectObject(Mem, ABitmap);
  BitBlt(ADC, ACX - B.bmWidth / 2, ACY - B.bmHeight / 2, B.bmWidth, B.bmHeight, Mem, 0, 0, SRCCOPY);
  // The bitmap belongs to the caller: it is taken out of the memory context before that goes, and
  // is not deleted.
  SelectObject(Mem, Old);
  DeleteDC(Mem);
}

// A tick 10 pixels wide and 8 high, two pixels thick, centred on (ACX, ACY).
void Tick(HDC ADC, int ACX, int ACY, COLORREF AColor) {
  for (int T = 0; T < 2; ++T) {
    Line(ADC, ACX - 5, ACY - 1 + T, ACX - 2, ACY + 2 + T, AColor);
    // LineTo does not draw its end point, so this stroke starts on the elbow pixel the previous
    // one left out.
    Line(ADC, ACX - 2, ACY + 2 + T, ACX + 5, ACY - 5 + T, AColor);
  }
  // Sets the tip of the upper stroke, which LineTo leaves out.
  SetPixelV(ADC, ACX + 5, ACY - 5, AColor);
}

void Bullet(HDC ADC, int ACX, int ACY, COLORREF AColor) {
  HBRUSH B = CreateSolidBrush(AColor);
  HPEN P = CreatePen(PS_SOLID, 1, AColor);
  HGDIOBJ OB = SelectObject(ADC, B), OP = SelectObject(ADC, P);
  // Ellipse leaves out the right and bottom edges, so -3 to +4 gives a dot 7 pixels across,
  // centred on the point. Pen and brush share one colour so that no outline shows.
  Ellipse(ADC, ACX - 3, ACY - 3, ACX + 4, ACY + 4);
  SelectObject(ADC, OB);
  SelectObject(ADC, OP);
  DeleteObject(B);
  DeleteObject(P);
}

// A right-pointing arrow 4 pixels wide and 7 high.
void SubMenuArrow(HDC ADC, int ACX, int ACY, COLORREF AColor) {
  for (int K = 0; K < 4; ++K)
    Fill(ADC, RECT{ACX - 2 + K, ACY - 3 + K, ACX - 1 + K, ACY + 4 - K}, AColor);
}

}  // namespace

void TFramePainter::DrawMenuBarItem(HDC ADC, const TMenuItemPaint& AItem, const TFrameState&) {
  COLORREF Bar = GetSysColor(COLOR_MENUBAR), Hi = GetSysColor(COLOR_MENUHILIGHT);
  RECT R = AItem.Item;
  // Open is tested first, so an entry that is both open and hot gets the deeper tint. An entry
  // with none of these flags paints no background and relies on DrawMenuBar having filled the bar.
  if (AItem.Look & milOpen) {
    Fill(ADC, R, Blend(Hi, Bar, 35));
    Frame(ADC, R, Blend(Hi, Bar, 60));
  } else if (AItem.Look & (milHot | milSelected)) {
    Fill(ADC, R, Blend(Hi, Bar, 18));
    Frame(ADC, R, Blend(Hi, Bar, 40));
  }
  if (AItem.Bitmap) {
    DrawBitmapAt(ADC, AItem.Bitmap, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
    return;
  }
  SetBkMode(ADC, TRANSPARENT);
  SetTextColor(ADC, GetSysColor((AItem.Look & milDisabled) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
  // Without DT_NOPREFIX the & in the text underlines the next character instead of being drawn.
  DrawText(ADC, AItem.Text.c_str(), static_cast<int>(AItem.Text.size()), &R,
           DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void TFramePainter::DrawMenuPopup(HDC ADC, const RECT& AWindow) {
  Fill(ADC, AWindow, GetSysColor(COLOR_MENU));
  Frame(ADC, AWindow, Blend(GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_MENU), 75));
}

void TFramePainter::DrawMenuItem(HDC ADC, const TMenuItemPaint& AItem) {
  const RECT& R = AItem.Item;
  COLORREF Menu = GetSysColor(COLOR_MENU);
  if (AItem.Look & milSeparator) {
    int Y = (R.top + R.bottom) / 2;
    Fill(ADC, RECT{R.left + AItem.Gutter, Y, R.right - 4, Y + 1},
         Blend(GetSysColor(COLOR_3DSHADOW), Menu, 45));
    return;
  }
  bool Disabled = (AItem.Look & milDisabled) != 0;
  bool Selected = (AItem.Look & milSelected) != 0;
  // Back tracks the colour actually behind the entry, so the square of a checked picture is tinted
  // to match. Unselected entries are not filled; DrawMenuPopup must have painted the background
  // before.
  COLORREF Back = Menu;
  if (Selected) {
    Back =
        Disabled ? Blend(GetSysColor(COLOR_MENUHILIGHT), Menu, 15) : GetSysColor(COLOR_MENUHILIGHT);
    Fill(ADC, R, Back);
  }
  // Disabled is tested before selected, so a disabled entry keeps grey text even while
  // highlighted.
  COLORREF Text = Disabled   ? GetSysColor(COLOR_GRAYTEXT)
                  : Selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                             : GetSysColor(COLOR_MENUTEXT);
  int CX = R.left + AItem.Gutter / 2, CY = (R.top + R.bottom) / 2;
  if (AItem.CheckBitmap) {
    DrawBitmapAt(ADC, AItem.CheckBitmap, CX, CY);
  } else if (AItem.Look & milChecked) {
    if (AItem.Bitmap) {
      // A checked entry with a picture shows the picture on a tinted square.
      Fill(ADC, RECT{CX - 11, CY - 11, CX + 11, CY + 11},
           Blend(GetSysColor(COLOR_MENUHILIGHT), Back, 30));
      Frame(ADC, RECT{CX - 11, CY - 11, CX + 11, CY + 11},
            Blend(GetSysColor(COLOR_MENUHILIGHT), Back, 70));
    } else if (AItem.Look & milRadio) {
      Bullet(ADC, CX, CY, Text);
    } else {
      Tick(ADC, CX, CY, Text);
    }
  }
  if (AItem.Bitmap) DrawBitmapAt(ADC, AItem.Bitmap, CX, CY);
  SetBkMode(ADC, TRANSPARENT);
  SetTextColor(ADC, Text);
  // The last 22 pixels are kept free for the submenu arrow, which is centred 11 from the right
  // edge. In an entry ending at 200 the text stops at 178, or at 132 when a shortcut column starts
  // at 140.
  RECT T{AItem.TextX, R.top, R.right - 22, R.bottom};
  if (!AItem.ShortCut.empty()) T.right = AItem.ShortCutX - 8;
  DrawText(ADC, AItem.Text.c_str(), static_cast<int>(AItem.Text.size()), &T,
           DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
  if (!AItem.ShortCut.empty()) {
    RECT S{AItem.ShortCutX, R.top, R.right - 22, R.bottom};
    DrawText(ADC, AItem.ShortCut.c_str(), static_cast<int>(AItem.ShortCut.size()), &S,
             DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  }
  if (AItem.Look & milSubMenu) SubMenuArrow(ADC, R.right - 11, CY, Text);
}

void TFramePainter::DrawClientEdge(HDC ADC, const TFrameLayout& L, const TFrameState& AState) {
  // A copy, because the layout is const and DrawEdge takes a pointer to a modifiable rectangle.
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
  // Handles both arrows: an absent one is skipped, a pressed one gets a dark background, and the
  // glyph is grey when either the whole bar or just this arrow is disabled. A PressedPart of -1
  // matches neither.
  auto Arrow = [&](const RECT& R, bool First, bool Disabled, int Part) {
    if (RectEmpty(R)) return;
    if (B.PressedPart == Part) Fill(ADC, R, GetSysColor(COLOR_3DSHADOW));
    ArrowGlyph(ADC, R, B.Vertical, First, (!B.Enabled || Disabled) ? Off : Glyph);
  };
  Arrow(B.Arrow1, true, B.Arrow1Disabled, SB_LINEUP);
  Arrow(B.Arrow2, false, B.Arrow2Disabled, SB_LINEDOWN);
  if (!RectEmpty(B.Thumb)) {
    RECT T = B.Thumb;
    // Narrows the thumb across the bar only, leaving its length and position along the track
    // exact. A vertical thumb 17 pixels wide is drawn 13 wide.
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
