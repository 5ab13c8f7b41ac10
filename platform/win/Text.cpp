// Fonts and text: logical fonts mapped onto installed families, text metrics and extents,
// TextOut / ExtTextOut, DrawText with its layout rules, and tabbed text.
//
// Families a program names but that are not installed map onto installed ones (FontMapFamily),
// chosen so that captions measure about as they do with the named fonts. A negative height is the
// character (em) height in pixels, a positive one the cell height (ascent + descent). Advances are
// whole pixels, as GDI's are, and kerning is off.

#include "win/Raster_p.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QString>

#include <algorithm>
#include <cstring>

// Turns logical fonts into Qt fonts and measures, lays out and paints UTF-8 text with them. A
// TGdiFont holds the LOGFONT, and QtFont builds its TQtFont on first use, with caches of widths
// and prepared glyphs. Drawing functions get a prepared context from Ctx, pick the font through
// DcFont, measure with Advance and end in PaintText, which works in target coordinates. DrawTextEx
// splits text into lines before painting, while the tabbed functions paint piece by piece through
// TextOut. Since measuring and painting share the same font object, they agree on widths.
struct TGdiFont::TQtFont {
  QFont Font;
  QFontMetrics Metrics{QFont()};
  // The em height in pixels, kept for the internal leading and for the margin around repainted
  // text.
  int Em = 12;
  // Controls paint the same texts again and again: their widths and laid-out glyphs are kept.
  QHash<QString, int> Widths;
  // Prepared layouts keyed by text, valid for this font alone.
  QHash<QString, QStaticText> Statics;
  TQtFont(const QFont& AFont, int AEm) : Font(AFont), Metrics(AFont), Em(AEm) {}
  int Width(const QString& AText) {
    auto It = Widths.constFind(AText);
    if (It != Widths.constEnd()) return *It;
    // The whole cache is dropped once it holds more than 2048 texts, so changing texts such as
    // counters cannot grow it without end.
    if (Widths.size() > 2048) Widths.clear();
    int W = Metrics.horizontalAdvance(AText);
    Widths.insert(AText, W);
    return W;
  }
  // The reference points into the hash, and a later insert or clear can invalidate it. Use it at
  // once and do not store it.
  const QStaticText& Static(const QString& AText) {
    auto It = Statics.find(AText);
    if (It != Statics.end()) return *It;
    if (Statics.size() > 512) Statics.clear();
    QStaticText T(AText);
    // Without this Qt guesses the format and could take a text with tags for rich text.
    T.setTextFormat(Qt::PlainText);
    T.prepare(QTransform(), Font);
    return *Statics.insert(AText, T);
  }
};

// Defined here because destroying the Qt member needs the complete TQtFont, which this source
// defines.
TGdiFont::~TGdiFont() = default;
// Drops the Qt side and its caches but keeps the LOGFONT, from which QtFont can build it again.
void FontDestroyQt(TGdiFont* AFont) { AFont->Qt.reset(); }

// [SECTION] Family mapping ------------------------------------------------------------------------

namespace {

struct TFamilyMap {
  const char* Named;
  const char* Installed;
};

// docs/win.md shows this table.
const TFamilyMap FamilyMap[] = {
    {"Segoe UI", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Calibri", "Liberation Sans"},
    {"Trebuchet MS", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Consolas", "Liberation Mono"},
    {"Lucida Console", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Georgia", "Liberation Serif"},
    {"Cambria", "Liberation Serif"},
};

QString Q(const String& AText) {
  return QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size()));
}

}  // namespace

String FontMapFamily(const String& AFace, BYTE APitchAndFamily) {
  // The table comes before the installed fonts, so "Arial" gives Liberation Sans even where Arial
  // is installed. An empty face name goes on to the pitch and family bits.
  for (const TFamilyMap& M : FamilyMap)
    if (CompareText(AFace, M.Named) == 0) return M.Installed;
  if (!AFace.empty() && QFontDatabase::hasFamily(Q(AFace))) return AFace;
  // Anything else falls back on DejaVu of the asked pitch and family.
  if ((APitchAndFamily & 0x03) == FIXED_PITCH || (APitchAndFamily & 0xF0) == FF_MODERN)
    return "DejaVu Sans Mono";
  // Fixed pitch is tested before this, so a fixed-pitch font of the roman family gets the mono
  // face.
  if ((APitchAndFamily & 0xF0) == FF_ROMAN) return "DejaVu Serif";
  return "DejaVu Sans";
}

HFONT CreateFontIndirect(const LOGFONT* AFont) {
  if (!AFont) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* F = new TGdiFont;
  F->Type = OBJ_FONT;
  F->Log = *AFont;
  // Forces a terminator, since the caller may have filled the whole name array.
  F->Log.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(GdiAdd(F));
}

HFONT CreateFont(int AHeight, int AWidth, int AEscapement, int AOrientation, int AWeight,
                 DWORD AItalic, DWORD AUnderline, DWORD AStrikeOut, DWORD ACharSet,
                 DWORD AOutPrecision, DWORD AClipPrecision, DWORD AQuality, DWORD APitchAndFamily,
                 LPCSTR AFaceName) {
  LOGFONT L;
  L.lfHeight = AHeight;
  L.lfWidth = AWidth;
  L.lfEscapement = AEscapement;
  L.lfOrientation = AOrientation;
  L.lfWeight = AWeight;
  L.lfItalic = static_cast<BYTE>(AItalic);
  L.lfUnderline = static_cast<BYTE>(AUnderline);
  L.lfStrikeOut = static_cast<BYTE>(AStrikeOut);
  L.lfCharSet = static_cast<BYTE>(ACharSet);
  L.lfOutPrecision = static_cast<BYTE>(AOutPrecision);
  L.lfClipPrecision = static_cast<BYTE>(AClipPrecision);
  L.lfQuality = static_cast<BYTE>(AQuality);
  L.lfPitchAndFamily = static_cast<BYTE>(APitchAndFamily);
  // Copies at most 31 characters; CreateFontIndirect sets the last byte, so a longer name is cut
  // but still terminated.
  if (AFaceName) std::strncpy(L.lfFaceName, AFaceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&L);
}

namespace {

TGdiFont::TQtFont* QtFont(TGdiFont* AFont) {
  // Built once per font. Changing Log later has no effect until FontDestroyQt drops this object.
  if (AFont->Qt) return AFont->Qt.get();
  const LOGFONT& L = AFont->Log;
  AFont->Family = FontMapFamily(L.lfFaceName, L.lfPitchAndFamily);
  QFont F(Q(AFont->Family));
  F.setFamilies({Q(AFont->Family)});
  // Weight 0 means "don't care" and becomes normal; other weights are held to 100..900.
  F.setWeight(
      static_cast<QFont::Weight>(std::clamp<LONG>(L.lfWeight ? L.lfWeight : FW_NORMAL, 100, 900)));
  F.setItalic(L.lfItalic != 0);
  F.setUnderline(L.lfUnderline != 0);
  F.setStrikeOut(L.lfStrikeOut != 0);
  F.setKerning(false);
  F.setHintingPreference(QFont::PreferFullHinting);
  F.setStyleStrategy(L.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias
                                                           : QFont::PreferAntialias);
  int Em;
  if (L.lfHeight < 0) {
    Em = -L.lfHeight;
  } else if (L.lfHeight > 0) {
    // A cell height: the em that gives this ascent + descent.
    QFont Ref = F;
    // The font is measured at 100 pixels and scaled. If ascent plus descent come to 115 there, a
    // cell height of 23 gives an em of 23 * 100 / 115 = 20.
    Ref.setPixelSize(100);
    QFontMetricsF M(Ref);
    double Cell = M.ascent() + M.descent();
    Em = std::max(1, static_cast<int>(std::lround(L.lfHeight * 100.0 / (Cell > 0 ? Cell : 100))));
  } else {
    Em = 12;
  }
  // Qt needs a pixel size above zero.
  F.setPixelSize(std::max(1, Em));
  if (L.lfWidth > 0) {
    // Must be measured after the pixel size is set. The stretch is a percentage: a wanted width of
    // 9 where the average is 6 gives 150. Width 0 leaves the natural proportions.
    QFontMetrics M(F);
    int Avg = std::max(1, M.averageCharWidth());
    F.setStretch(std::clamp(static_cast<int>(L.lfWidth * 100 / Avg), 1, 4000));
  }
  AFont->Qt = std::make_unique<TGdiFont::TQtFont>(F, Em);
  return AFont->Qt.get();
}

TGdiFont* DcFont(TDC* D) {
  TGdiFont* F = GdiGet<TGdiFont>(D->A.Font, OBJ_FONT);
  // A context whose font handle does not resolve falls back on the stock system font.
  return F ? F : GdiGet<TGdiFont>(GetStockObject(SYSTEM_FONT), OBJ_FONT);
}

// The context of a handle, prepared: its origin and clip are current before coordinates convert.
TDC* Ctx(HDC ADC) {
  // The result of DcPrepare is ignored here, so measuring goes on even when nothing can be drawn.
  // Functions that paint call it again and stop if it fails.
  TDC* D = DcFromHandle(ADC);
  if (!D)
    SetLastError(ERROR_INVALID_HANDLE);
  else
    DcPrepare(D);
  return D;
}

// ACount is in bytes, not characters, and a negative count means the text ends at its terminator.
// A null pointer gives an empty text.
QString Utf8(LPCSTR AText, int ACount) {
  if (!AText) return QString();
  if (ACount < 0) ACount = static_cast<int>(std::strlen(AText));
  return QString::fromUtf8(AText, ACount);
}

// Splits into code points (a surrogate pair stays together).
std::vector<QString> CodePoints(const QString& AText) {
  std::vector<QString> R;
  for (qsizetype I = 0; I < AText.size(); ++I) {
    // A high surrogate without its partner falls through and counts as a character of its own.
    if (AText[I].isHighSurrogate() && I + 1 < AText.size() && AText[I + 1].isLowSurrogate()) {
      R.push_back(AText.mid(I, 2));
      ++I;
    } else {
      R.push_back(AText.mid(I, 1));
    }
  }
  return R;
}

int Advance(TDC* D, TGdiFont::TQtFont* F, const QString& AText) {
  if (AText.isEmpty()) return 0;
  int W = F->Width(AText);
  // The extra space is added after every character, the last included: a width of 30 for 4
  // characters with an extra of 2 gives 38. The cached width excludes it, because the extra
  // belongs to the context and not to the font.
  if (D->A.CharExtra) W += D->A.CharExtra * static_cast<int>(CodePoints(AText).size());
  return W;
}

int CellHeight(TGdiFont::TQtFont* F) { return F->Metrics.ascent() + F->Metrics.descent(); }

// Draws text with its top-left cell corner at a target point: background (opaque mode) and glyphs,
// clipped by the context and by AClip (target coordinates) when given.
void PaintText(TDC* D, TGdiFont::TQtFont* F, const QString& AText, int AX, int AY,
               const RECT* AClip, const std::vector<int>* ADx, bool AOpaque) {
  int Width = 0;
  // Given advances decide the width of the background as well, whatever the glyphs measure.
  if (ADx) {
    for (int V : *ADx) Width += V;
  } else {
    Width = Advance(D, F, AText);
  }
  RECT Cell{AX, AY, AX + Width, AY + CellHeight(F)};
  if (AOpaque) {
    TRgnData Bk(AClip ? RectIntersection(Cell, *AClip) : Cell);
    RasterFillRgnSolid(D, Bk, ColorToPixel(D->A.BkColor), R2_COPYPEN);
  }
  if (AText.isEmpty()) return;
  QPainter* P = RasterPainter(D);
  if (!P) return;
  // The clip, pen, font and rotation set below must not leak into the next use of this painter,
  // hence the matching restore.
  P->save();
  if (AClip)
    P->setClipRect(
        QRect(AClip->left, AClip->top, AClip->right - AClip->left, AClip->bottom - AClip->top),
        Qt::IntersectClip);
  QFont Font = F->Font;
  // Smoothed edges would be grey, and a monochrome target can hold only black and white.
  if (D->Target.Mono) Font.setStyleStrategy(QFont::NoAntialias);
  P->setFont(Font);
  P->setPen(QColor::fromRgb(ColorToPixel(
      D->Target.Mono ? PixelToColor(RasterColor(D, D->A.TextColor)) : D->A.TextColor)));
  // Callers pass the top of the cell, but drawText wants the baseline.
  int Base = AY + F->Metrics.ascent();
  const LONG Esc = DcFont(D)->Log.lfEscapement;
  if (Esc) {
    // The text turns around the start of its baseline. lfEscapement counts tenths of a degree
    // counterclockwise while Qt turns clockwise, so 450 becomes -45.
    P->translate(AX, Base);
    P->rotate(-Esc / 10.0);
    P->translate(-AX, -Base);
  }
  if (ADx || D->A.CharExtra) {
    std::vector<QString> Cps = CodePoints(AText);
    int X = AX;
    for (size_t I = 0; I < Cps.size(); ++I) {
      P->drawText(QPoint(X, Base), Cps[I]);
      // The pen moves by the caller's advance where there is one, otherwise by the glyph's own
      // width plus the extra.
      X += ADx && I < ADx->size() ? (*ADx)[I]
                                  : F->Metrics.horizontalAdvance(Cps[I]) + D->A.CharExtra;
    }
  } else if (!Esc && !D->Target.Mono && !AText.contains(QLatin1Char('\n')) &&
             !AText.contains(QLatin1Char('\r'))) {
    // Static text is placed by its top-left corner, so this passes AY and not the baseline.
    // Rotated, monochrome and multi-line texts take the plain path.
    P->drawStaticText(QPoint(AX, AY), F->Static(AText));
  } else {
    P->drawText(QPoint(AX, Base), AText);
  }
  P->restore();
  RECT Touched = Cell;
  // Slanted or overhanging glyphs can paint outside their cell, so the touched area is widened by
  // one em on each side.
  Touched.left -= F->Em;
  Touched.right += F->Em;
  if (Esc)
    Touched = RECT{AX - Width - CellHeight(F), AY - Width - CellHeight(F),
                   AX + Width + CellHeight(F), AY + Width + CellHeight(F)};
  if (AClip) Touched = RectIntersection(Touched, *AClip);
  if (D->Target.Mono) {
    // Monochrome targets keep black and white only.
    RECT M = RectIntersection(Touched, RECT{0, 0, D->Target.Width, D->Target.Height});
    // The area was cut to the target's size just before, which keeps the direct pixel access
    // inside the bitmap.
    for (int Y = M.top; Y < M.bottom; ++Y)
      for (int X = M.left; X < M.right; ++X)
        *D->Target.Pixel(X, Y) = RasterMono(*D->Target.Pixel(X, Y));
  }
  // Reported last, when the pixels have their final values.
  DcTouched(D, Touched);
}

}  // namespace

// [SECTION] Text out ------------------------------------------------------------------------------

BOOL ExtTextOut(HDC ADC, int AX, int AY, UINT AOptions, const RECT* ARect, LPCSTR AText,
                UINT ACount, const INT* ADx) {
  TDC* D = Ctx(ADC);
  if (!D) return FALSE;
  QString S = Utf8(AText, AText ? static_cast<int>(ACount) : 0);
  TGdiFont::TQtFont* F = QtFont(DcFont(D));
  std::vector<int> Dx;
  // The array holds one advance per code point, not per byte: a two-byte UTF-8 letter uses one
  // entry. The caller must supply that many.
  if (ADx) Dx.assign(ADx, ADx + CodePoints(S).size());
  int Width = ADx ? 0 : Advance(D, F, S);
  for (int V : Dx) Width += V;
  // With TA_UPDATECP the current position replaces AX and AY, which are then ignored.
  POINT Ref = (D->A.TextAlign & TA_UPDATECP) ? D->A.CurPos : POINT{AX, AY};
  int Left = Ref.x, Top = Ref.y;
  // TA_CENTER contains the TA_RIGHT bit, so the masked value has to be compared as a whole;
  // testing single bits would confuse the two.
  switch (D->A.TextAlign & TA_CENTER) {
    case TA_RIGHT:
      Left -= Width;
      break;
    case TA_CENTER:
      Left -= Width / 2;
      break;
    default:
      break;
  }
  // TA_BASELINE contains the TA_BOTTOM bit in the same way. Top alignment needs no shift, as
  // PaintText starts from the top of the cell.
  switch (D->A.TextAlign & TA_BASELINE) {
    case TA_BOTTOM:
      Top -= CellHeight(F);
      break;
    case TA_BASELINE:
      Top -= F->Metrics.ascent();
      break;
    default:
      break;
  }
  // Left-aligned text moves the current position to its right end and right-aligned text to its
  // left end; centred text leaves it alone.
  if (D->A.TextAlign & TA_UPDATECP) {
    if ((D->A.TextAlign & TA_CENTER) == TA_LEFT)
      D->A.CurPos.x += Width;
    else if ((D->A.TextAlign & TA_CENTER) == TA_RIGHT)
      D->A.CurPos.x -= Width;
  }
  // This counts as success even if there is nothing to draw on, and the current position has
  // already moved by then.
  if (!DcPrepare(D)) return TRUE;
  RECT Clip;
  bool Clipped = ARect && (AOptions & ETO_CLIPPED);
  if (ARect) Clip = DcRectToTarget(D, *ARect);
  // The rectangle is filled before the text, and also when the text is empty, so the call can
  // serve as a plain fill.
  if (ARect && (AOptions & ETO_OPAQUE))
    RasterFillRgnSolid(D, TRgnData(Clip), ColorToPixel(D->A.BkColor), R2_COPYPEN);
  POINT T = DcToTarget(D, POINT{Left, Top});
  PaintText(D, F, S, T.x, T.y, Clipped ? &Clip : nullptr, ADx ? &Dx : nullptr,
            D->A.BkMode == OPAQUE);
  return TRUE;
}

BOOL TextOut(HDC ADC, int AX, int AY, LPCSTR AText, int ACount) {
  // A negative count would turn into a huge unsigned one in the call below.
  if (ACount < 0) return FALSE;
  return ExtTextOut(ADC, AX, AY, 0, nullptr, AText, static_cast<UINT>(ACount), nullptr);
}

BOOL GetTextExtentPoint32(HDC ADC, LPCSTR AText, int ACount, LPSIZE ASize) {
  TDC* D = Ctx(ADC);
  if (!D || !ASize || ACount < 0) return FALSE;
  TGdiFont::TQtFont* F = QtFont(DcFont(D));
  ASize->cx = Advance(D, F, Utf8(AText, ACount));
  ASize->cy = CellHeight(F);
  return TRUE;
}

BOOL GetTextExtentExPoint(HDC ADC, LPCSTR AText, int ACount, int AMaxExtent, LPINT AFit, LPINT ADx,
                          LPSIZE ASize) {
  TDC* D = Ctx(ADC);
  if (!D || ACount < 0) return FALSE;
  TGdiFont::TQtFont* F = QtFont(DcFont(D));
  // AFit and ADx count code points, not bytes, so for text beyond ASCII AFit is not an offset into
  // AText.
  std::vector<QString> Cps = CodePoints(Utf8(AText, ACount));
  QString Prefix;
  int Fit = 0;
  bool Fits = true;
  for (size_t I = 0; I < Cps.size(); ++I) {
    Prefix += Cps[I];
    // Each entry is the width from the start of the text, not the width of one character.
    int W = Advance(D, F, Prefix);
    if (ADx) ADx[I] = W;
    // Counting stops at the first prefix that is too wide: widths 6, 12 and 18 against a limit of
    // 13 give 2. A negative limit means no limit. ADx is still filled to the end.
    if (Fits && (AMaxExtent < 0 || W <= AMaxExtent))
      ++Fit;
    else
      Fits = false;
  }
  if (AFit) *AFit = Fit;
  if (ASize) {
    ASize->cx = Advance(D, F, Prefix);
    ASize->cy = CellHeight(F);
  }
  return TRUE;
}

BOOL GetTextMetrics(HDC ADC, LPTEXTMETRIC AMetrics) {
  TDC* D = Ctx(ADC);
  if (!D || !AMetrics) return FALSE;
  TGdiFont* Font = DcFont(D);
  TGdiFont::TQtFont* F = QtFont(Font);
  const QFontMetrics& M = F->Metrics;
  TEXTMETRIC& T = *AMetrics;
  T = TEXTMETRIC{};
  T.tmAscent = M.ascent();
  T.tmDescent = M.descent();
  T.tmHeight = T.tmAscent + T.tmDescent;
  // The part of the cell above the em: a height of 14 with an em of 12 gives 2.
  T.tmInternalLeading = std::max<LONG>(0, T.tmHeight - F->Em);
  T.tmExternalLeading = std::max(0, M.leading());
  T.tmAveCharWidth = M.averageCharWidth();
  T.tmMaxCharWidth = M.maxWidth();
  T.tmWeight = Font->Log.lfWeight ? Font->Log.lfWeight : FW_NORMAL;
  T.tmItalic = Font->Log.lfItalic ? 1 : 0;
  T.tmUnderlined = Font->Log.lfUnderline ? 1 : 0;
  T.tmStruckOut = Font->Log.lfStrikeOut ? 1 : 0;
  bool Fixed = QFontInfo(F->Font).fixedPitch();
  // The family is read from the mapped name. Mono is tested first, so "DejaVu Sans Mono" counts as
  // modern.
  BYTE Family =
      Font->Family.find("Mono") != String::npos ? FF_MODERN
      : Font->Family.find("Serif") != String::npos && Font->Family.find("Sans") == String::npos
          ? FF_ROMAN
          : FF_SWISS;
  // TMPF_FIXED_PITCH has the reverse of its apparent meaning: the bit is set for variable pitch.
  T.tmPitchAndFamily =
      static_cast<BYTE>((Fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | Family);
  T.tmCharSet = Font->Log.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : Font->Log.lfCharSet;
  return TRUE;
}

int GetTextFace(HDC ADC, int ACount, LPSTR AFaceName) {
  TDC* D = Ctx(ADC);
  if (!D) return 0;
  TGdiFont* Font = DcFont(D);
  // Called for its side effect: Family is filled in when the Qt font is built, so it must run
  // before the name is read.
  QtFont(Font);
  const String& N = Font->Family;
  // Without a buffer the answer is the size needed with the terminator: 16 for "Liberation Sans".
  if (!AFaceName) return static_cast<int>(N.size()) + 1;
  if (ACount <= 0) return 0;
  // One place is kept for the terminator, so a buffer of 8 receives 7 characters, and 7 is
  // returned.
  int K = std::min<int>(static_cast<int>(N.size()), ACount - 1);
  std::memcpy(AFaceName, N.data(), static_cast<size_t>(K));
  AFaceName[K] = 0;
  return K;
}

BOOL GetCharWidth32(HDC ADC, UINT AFirst, UINT ALast, LPINT ABuffer) {
  TDC* D = Ctx(ADC);
  if (!D || !ABuffer || ALast < AFirst) return FALSE;
  TGdiFont::TQtFont* F = QtFont(DcFont(D));
  for (UINT C = AFirst; C <= ALast; ++C) {
    char32_t U = C;
    // Values are taken as Unicode code points. The buffer needs ALast - AFirst + 1 entries.
    ABuffer[C - AFirst] = F->Metrics.horizontalAdvance(QString::fromUcs4(&U, 1));
  }
  return TRUE;
}

BOOL GetCharABCWidths(HDC ADC, UINT AFirst, UINT ALast, ABC* ABuffer) {
  TDC* D = Ctx(ADC);
  if (!D || !ABuffer || ALast < AFirst) return FALSE;
  TGdiFont::TQtFont* F = QtFont(DcFont(D));
  for (UINT C = AFirst; C <= ALast; ++C) {
    QChar Ch(static_cast<char16_t>(C));
    int W = F->Metrics.horizontalAdvance(Ch);
    int A = F->Metrics.leftBearing(Ch), Cc = F->Metrics.rightBearing(Ch);
    // The three widths add up to the advance: an advance of 10 with bearings 1 and -1 gives a
    // middle of 10. The middle is unsigned, so a negative result is stored as 0.
    ABuffer[C - AFirst] = ABC{A, static_cast<UINT>(std::max(0, W - A - Cc)), Cc};
  }
  return TRUE;
}

// [SECTION] DrawText ------------------------------------------------------------------------------

namespace {

// One laid-out line: its text (prefixes resolved) and where the underlined prefix character is.
struct TLine {
  QString Text;
  int Underline = -1;  // index into Text, -1 for none
  int Width = 0;
};

// The measuring rules for one DrawTextEx call. It borrows the context and the font, so it must not
// outlive that call.
struct TTextLayout {
  TDC* D;
  TGdiFont::TQtFont* F;
  // Must be at least 1, since Measure divides by it.
  int TabWidth;
  bool ExpandTabs;

  // The width of a text with tabs expanded from the line's start.
  int Measure(const QString& AText) const {
    if (!ExpandTabs || !AText.contains('\t')) return Advance(D, F, AText);
    int X = 0;
    qsizetype Start = 0;
    for (qsizetype I = 0; I <= AText.size(); ++I) {
      if (I == AText.size() || AText[I] == '\t') {
        X += Advance(D, F, AText.mid(Start, I - Start));
        // A tab moves on even from an exact stop: with stops every 48 pixels both 48 and 50 go to
        // 96.
        if (I < AText.size()) X = (X / TabWidth + 1) * TabWidth;
        Start = I + 1;
      }
    }
    return X;
  }

  // The x of each character boundary (0 .. size) for tabs and underlines.
  int XAt(const QString& AText, qsizetype AIndex) const { return Measure(AText.left(AIndex)); }
};

// Resolves '&': "&&" is '&', "&x" underlines x; the prefix character's index in the result.
QString StripPrefix(const QString& AText, int& AUnderline) {
  QString R;
  AUnderline = -1;
  for (qsizetype I = 0; I < AText.size(); ++I) {
    // "Save && E&xit" becomes "Save & Exit" with index 8, the x. If several characters are marked
    // the last one wins, and a single '&' at the end just disappears.
    if (AText[I] == '&') {
      if (I + 1 < AText.size() && AText[I + 1] == '&') {
        R += '&';
        ++I;
        continue;
      }
      if (I + 1 < AText.size()) AUnderline = static_cast<int>(R.size());
      continue;
    }
    R += AText[I];
  }
  return R;
}

// Shortens one line to fit AWidth. The path rule is tried first, then the word rule, then cutting
// by characters; a text that already fits comes back unchanged.
QString Ellipsis(const TTextLayout& AL, const QString& AText, int AWidth, UINT AFormat) {
  const QString Dots = QStringLiteral("...");
  if (AL.Measure(AText) <= AWidth) return AText;
  if (AFormat & DT_PATH_ELLIPSIS) {
    qsizetype Slash = std::max(AText.lastIndexOf('\\'), AText.lastIndexOf('/'));
    if (Slash > 0) {
      QString Tail = AText.mid(Slash);
      for (qsizetype K = Slash; K >= 0; --K) {
        QString T = AText.left(K) + Dots + Tail;
        // The last path part is kept whole while the head shrinks, as in "C:\do...\report.txt".
        // When even the dots and the tail are too wide they are returned anyway.
        if (AL.Measure(T) <= AWidth || K == 0) return T;
      }
    }
  }
  if (AFormat & DT_WORD_ELLIPSIS) {
    for (qsizetype K = AText.size(); K > 0; --K) {
      // Cuts are tried only at the end and before spaces, so "Open the file" can become "Open
      // the..." but never "Open th...".
      if (K < AText.size() && AText[K] != ' ') continue;
      QString T = AText.left(K).trimmed() + Dots;
      if (AL.Measure(T) <= AWidth) return T;
    }
    return Dots;
  }
  for (qsizetype K = AText.size(); K > 0; --K) {
    QString T = AText.left(K) + Dots;
    if (AL.Measure(T) <= AWidth) return T;
  }
  return Dots;
}

}  // namespace

int DrawTextEx(HDC ADC, LPCSTR AText, int ACount, LPRECT ARect, UINT AFormat,
               DRAWTEXTPARAMS* AParams) {
  TDC* D = Ctx(ADC);
  if (!D || !ARect) return 0;
  TGdiFont::TQtFont* F = QtFont(DcFont(D));
  TEXTMETRIC TM;
  GetTextMetrics(ADC, &TM);
  int TabChars = 8;
  // With DT_TABSTOP bits 8 to 15 hold the tab length in characters. A positive iTabLength in
  // AParams overrides it.
  if (AFormat & DT_TABSTOP) TabChars = static_cast<int>((AFormat >> 8) & 0xFF);
  if (AParams && AParams->iTabLength > 0) TabChars = AParams->iTabLength;
  TTextLayout L{D, F, std::max(1, TabChars * TM.tmAveCharWidth), (AFormat & DT_EXPANDTABS) != 0};
  int LeftMargin = AParams ? AParams->iLeftMargin : 0,
      RightMargin = AParams ? AParams->iRightMargin : 0;
  RECT R = *ARect;
  // Wrapping, ellipsis and centring all work with this width, that is, without the margins.
  int Width = R.right - R.left - LeftMargin - RightMargin;
  int LineH = TM.tmHeight + ((AFormat & DT_EXTERNALLEADING) ? TM.tmExternalLeading : 0);
  bool Single = (AFormat & DT_SINGLELINE) != 0;
  bool Prefix = !(AFormat & DT_NOPREFIX);

  QString Src = Utf8(AText, ACount);
  std::vector<QString> Paras;
  if (Single) {
    QString S = Src;
    // The pair is replaced before the single characters, so that a CR LF becomes one space and not
    // two.
    S.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    S.replace('\r', ' ');
    S.replace('\n', ' ');
    Paras.push_back(S);
  } else {
    QString S = Src;
    S.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    S.replace('\r', '\n');
    // An empty text still gives one empty paragraph, so its height is one line.
    for (const QString& P : S.split('\n')) Paras.push_back(P);
  }

  std::vector<TLine> Lines;
  for (const QString& Para : Paras) {
    TLine Whole;
    Whole.Text = Prefix ? StripPrefix(Para, Whole.Underline) : Para;
    if ((AFormat & DT_WORDBREAK) && !Single && L.Measure(Whole.Text) > Width) {
      // Greedy breaking between words; a word wider than the rectangle stays whole unless the
      // text is laid out like an edit control.
      const QString& T = Whole.Text;
      qsizetype Start = 0;
      while (Start < T.size()) {
        qsizetype End = Start, LastBreak = -1;
        while (End < T.size()) {
          if (T[End] == ' ') LastBreak = End;
          // End > Start lets at least one character through, so the loop moves forward even in a
          // rectangle of no width.
          if (L.Measure(T.mid(Start, End - Start + 1)) > Width && End > Start) break;
          ++End;
        }
        if (End < T.size()) {
          // Breaks at the last space that was seen. Without one the word runs on to the next
          // space, or is cut at this character with DT_EDITCONTROL.
          if (LastBreak >= Start && LastBreak > Start)
            End = LastBreak;
          else if (!(AFormat & DT_EDITCONTROL)) {
            while (End < T.size() && T[End] != ' ') ++End;
          }
        }
        // The underline index counts from the paragraph's start, so it is moved to the line that
        // contains it.
        TLine Part;
        Part.Text = T.mid(Start, End - Start);
        if (Whole.Underline >= Start && Whole.Underline < End)
          Part.Underline = static_cast<int>(Whole.Underline - Start);
        while (Part.Text.endsWith(' ')) Part.Text.chop(1);
        Lines.push_back(Part);
        // The spaces at the break are swallowed, so that the next line does not begin with them.
        Start = End;
        while (Start < T.size() && T[Start] == ' ') ++Start;
      }
      // An empty paragraph gets here only when the margins make the width negative, and it still
      // counts as a line.
      if (T.isEmpty()) Lines.push_back(Whole);
    } else {
      Lines.push_back(Whole);
    }
  }
  if (AFormat & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
    for (TLine& Ln : Lines) {
      QString E = Ellipsis(L, Ln.Text, Width, AFormat);
      if (E != Ln.Text) {
        // In a text cut at its end the last three characters are the dots, which must not carry
        // the underline.
        if (Ln.Underline >= E.size() - 3) Ln.Underline = -1;
        Ln.Text = E;
      }
    }
  int MaxW = 0;
  for (TLine& Ln : Lines) {
    // Measured after shortening, because alignment and DT_CALCRECT need the final widths.
    Ln.Width = L.Measure(Ln.Text);
    MaxW = std::max(MaxW, Ln.Width);
  }
  int Height = static_cast<int>(Lines.size()) * LineH;
  // Only the right and bottom edges change and nothing is drawn. The incoming width has already
  // steered wrapping and ellipsis, so it must be set even for measuring.
  if (AFormat & DT_CALCRECT) {
    ARect->right = ARect->left + MaxW + LeftMargin + RightMargin;
    ARect->bottom = ARect->top + Height;
    return Height;
  }
  int Y = R.top;
  // Vertical alignment applies to single-line text only. A line of 14 in a rectangle 30 high
  // starts (30 - 14) / 2 = 8 below the top.
  if (Single) {
    if (AFormat & DT_VCENTER)
      Y = R.top + (R.bottom - R.top - LineH) / 2;
    else if (AFormat & DT_BOTTOM)
      Y = R.bottom - LineH;
  }
  if (!DcPrepare(D)) return Height;
  // The clip is the full rectangle, margins included.
  RECT ClipT = DcRectToTarget(D, R);
  const RECT* Clip = (AFormat & DT_NOCLIP) ? nullptr : &ClipT;
  bool Opaque = D->A.BkMode == OPAQUE;
  bool ShowText = !(AFormat & DT_PREFIXONLY);
  bool DrawUnderline = Prefix && !(AFormat & DT_HIDEPREFIX);
  for (const TLine& Ln : Lines) {
    int X = R.left + LeftMargin;
    if (AFormat & DT_CENTER)
      X = R.left + LeftMargin + (Width - Ln.Width) / 2;
    else if (AFormat & DT_RIGHT)
      X = R.right - RightMargin - Ln.Width;
    POINT T = DcToTarget(D, POINT{X, Y});
    if (ShowText) {
      if (L.ExpandTabs && Ln.Text.contains('\t')) {
        qsizetype Start = 0;
        // The loop runs one step past the last character so that the piece after the final tab is
        // painted too.
        for (qsizetype I = 0; I <= Ln.Text.size(); ++I)
          if (I == Ln.Text.size() || Ln.Text[I] == '\t') {
            int SX = L.XAt(Ln.Text, Start);
            PaintText(D, F, Ln.Text.mid(Start, I - Start), T.x + SX, T.y, Clip, nullptr, Opaque);
            Start = I + 1;
          }
      } else {
        QString Shown = Ln.Text;
        if (!L.ExpandTabs) Shown.remove('\t');
        PaintText(D, F, Shown, T.x, T.y, Clip, nullptr, Opaque);
      }
    }
    if (DrawUnderline && Ln.Underline >= 0 && Ln.Underline < Ln.Text.size()) {
      int UX0 = L.XAt(Ln.Text, Ln.Underline), UX1 = L.XAt(Ln.Text, Ln.Underline + 1);
      // One pixel high, a pixel below the baseline row: an ascent of 11 fills row 12 of the line.
      RECT U{T.x + UX0, T.y + TM.tmAscent + 1, T.x + UX1, T.y + TM.tmAscent + 2};
      if (Clip) U = RectIntersection(U, *Clip);
      RasterFillRgnSolid(D, TRgnData(U), ColorToPixel(D->A.TextColor), R2_COPYPEN);
    }
    Y += LineH;
  }
  // Reports the whole input length in bytes, even if an ellipsis hid part of it.
  if (AParams)
    AParams->uiLengthDrawn =
        static_cast<UINT>(ACount < 0 && AText ? std::strlen(AText) : std::max(ACount, 0));
  // For a centred or bottom line the result runs from the rectangle's top to the line's bottom: 8
  // + 14 = 22 in the example above.
  if (Single && (AFormat & (DT_VCENTER | DT_BOTTOM))) return Y - R.top;
  return Height;
}

int DrawText(HDC ADC, LPCSTR AText, int ACount, LPRECT ARect, UINT AFormat) {
  return DrawTextEx(ADC, AText, ACount, ARect, AFormat, nullptr);
}

namespace {

// The position of the next tab stop after AX (relative to the origin).
int NextTab(int AX, int ATabCount, const int* ATabStops, int ADefault) {
  if (ATabCount <= 0 || !ATabStops) return (AX / ADefault + 1) * ADefault;
  // A single stop repeats at its own distance: with 40, position 50 moves to 80. The max avoids a
  // division by zero.
  if (ATabCount == 1) {
    int W = std::max(1, ATabStops[0]);
    return (AX / W + 1) * W;
  }
  // The first larger stop wins, so the list must be in ascending order. Past the last one a tab
  // adds no space.
  for (int I = 0; I < ATabCount; ++I)
    if (ATabStops[I] > AX) return ATabStops[I];
  return AX;
}

// Shared by drawing and measuring, so that the extent matches what is painted.
LONG Tabbed(HDC ADC, int AX, int AY, LPCSTR AText, int ACount, int ATabCount, const int* ATabStops,
            int ATabOrigin, bool ADraw) {
  TDC* D = Ctx(ADC);
  if (!D) return 0;
  TGdiFont::TQtFont* F = QtFont(DcFont(D));
  TEXTMETRIC TM;
  GetTextMetrics(ADC, &TM);
  QString S = Utf8(AText, ACount);
  int X = AX;
  qsizetype Start = 0;
  for (qsizetype I = 0; I <= S.size(); ++I) {
    if (I < S.size() && S[I] != '\t') continue;
    QString Part = S.mid(Start, I - Start);
    if (ADraw) {
      // Converted back to UTF-8 because TextOut counts bytes.
      QByteArray U = Part.toUtf8();
      TextOut(ADC, X, AY, U.constData(), static_cast<int>(U.size()));
    }
    // Advances after each piece, drawn or not, with the same measure TextOut uses.
    X += Advance(D, F, Part);
    if (I < S.size())
      X = ATabOrigin + NextTab(X - ATabOrigin, ATabCount, ATabStops, 8 * TM.tmAveCharWidth);
    Start = I + 1;
  }
  // The width goes in the low word and the height in the high word, so a width above 65535 loses
  // its upper bits.
  return MAKELONG(static_cast<WORD>(X - AX), static_cast<WORD>(TM.tmHeight));
}

}  // namespace

LONG TabbedTextOut(HDC ADC, int AX, int AY, LPCSTR AText, int ACount, int ATabCount,
                   const int* ATabStops, int ATabOrigin) {
  return Tabbed(ADC, AX, AY, AText, ACount, ATabCount, ATabStops, ATabOrigin, true);
}

DWORD GetTabbedTextExtent(HDC ADC, LPCSTR AText, int ACount, int ATabCount, const int* ATabStops) {
  // Start and tab origin are both 0, so the stops count from the beginning of the text.
  return static_cast<DWORD>(Tabbed(ADC, 0, 0, AText, ACount, ATabCount, ATabStops, 0, false));
}
