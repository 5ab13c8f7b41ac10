// Themed drawing through the display library: the context's pixels under an element are copied
// into a 32-bit section, painted there with Qt's Fusion style (buttons, check and radio boxes,
// edits, headers, tabs) or with a painter in the same flat look (scroll bars, tool-bar buttons,
// tree glyphs, window frames), and copied back. The frame painter of the window system draws
// non-client frames and window scroll bars with the same parts.
//
// [SECTION] Palette, style and the paint area
// [SECTION] Element painters
// [SECTION] Entry points
// [SECTION] The frame painter

#include "graphics/Graphics_p.h"
#include "graphics/Themes.h"
#include "win/FramePainter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <memory>

namespace {

// [SECTION] Palette, style and the paint area -----------------------------------------------------

QColor Sys(int AIndex) {
  // A COLORREF keeps red in its lowest byte, the reverse of the 0xRRGGBB constants below, so the
  // channels are taken apart with the macros.
  const COLORREF C = GetSysColor(AIndex);
  return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

// Takes 0xRRGGBB: 0xE81123 gives red 232, green 17, blue 35.
QColor Rgb(uint32_t ARgb) { return QColor((ARgb >> 16) & 0xFF, (ARgb >> 8) & 0xFF, ARgb & 0xFF); }

// The colours of the flat parts, as a current desktop draws them.
constexpr uint32_t TrackColor = 0xF0F0F0;
constexpr uint32_t ThumbNormal = 0xCDCDCD;
constexpr uint32_t ThumbHot = 0xA6A6A6;
constexpr uint32_t ThumbPressed = 0x606060;
constexpr uint32_t ArrowNormal = 0x606060;
constexpr uint32_t ArrowDisabled = 0xBFBFBF;
constexpr uint32_t ArrowBackHot = 0xDADADA;
// The same value as ArrowNormal, so a pressed arrow button needs a glyph of another colour;
// PaintScrollBar makes it white.
constexpr uint32_t ArrowBackPressed = 0x606060;
constexpr uint32_t HotFill = 0xE5F3FF;
constexpr uint32_t HotBorder = 0xCCE8FF;
constexpr uint32_t PressedFill = 0xCCE8FF;
constexpr uint32_t PressedBorder = 0x99D1FF;
constexpr uint32_t FrameActive = 0x707070;
constexpr uint32_t FrameInactive = 0xAAAAAA;
constexpr uint32_t CloseHot = 0xE81123;
constexpr uint32_t ClosePressed = 0xF1707A;

// Built anew on each call, so a change of the system colours shows in the next drawing. The
// constructor takes its colours by position: window text, button, light, dark, mid, text, bright
// text, base, window.
QPalette SystemPalette() {
  QPalette P(Sys(COLOR_BTNTEXT), Sys(COLOR_BTNFACE), Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW),
             Sys(COLOR_BTNSHADOW), Sys(COLOR_WINDOWTEXT), Sys(COLOR_BTNHIGHLIGHT),
             Sys(COLOR_WINDOW), Sys(COLOR_BTNFACE));
  P.setColor(QPalette::Highlight, Sys(COLOR_HIGHLIGHT));
  P.setColor(QPalette::HighlightedText, Sys(COLOR_HIGHLIGHTTEXT));
  P.setColor(QPalette::ButtonText, Sys(COLOR_BTNTEXT));
  // The constructor gives all colour groups the same text colours; only these three roles differ
  // for disabled parts.
  for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    P.setColor(QPalette::Disabled, Role, Sys(COLOR_GRAYTEXT));
  return P;
}

// Our own Fusion style, so that the look does not follow whichever style the application set.
QStyle* FusionStyle() {
  // Widget styles need a QApplication. Returning before the static below is reached also means
  // that an early call does not fix a null style for good: the style is created at the first call
  // with an application.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  static QStyle* Style = QStyleFactory::create("Fusion");
  return Style;
}

// A copy of the context's pixels under an area, painted with Qt and put back when it goes.
class TPaintArea {
 public:
  // Copies the area into a 32-bit section that Qt can paint. If the section cannot be created,
  // FImage stays null and Valid returns false; the destructor then copies nothing back.
  TPaintArea(HDC ADC, const TRect& AArea) : FDC(ADC), FArea(AArea) {
    const int W = AArea.Width(), H = AArea.Height();
    BITMAPINFO Info;
    Info.bmiHeader.biWidth = W;
    // A negative height makes the rows run from top to bottom, as QImage expects them.
    Info.bmiHeader.biHeight = -H;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    FBitmap = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (!FBitmap || !Bits) return;
    FMemDC = CreateCompatibleDC(nullptr);
    FOld = SelectObject(FMemDC, FBitmap);
    BitBlt(FMemDC, 0, 0, W, H, ADC, AArea.left, AArea.top, SRCCOPY);
    // Copied bits may carry any alpha; the painting treats them as opaque.
    auto* Px = static_cast<uint32_t*>(Bits);
    for (size_t I = 0, N = size_t(W) * size_t(H); I < N; ++I) Px[I] |= 0xFF000000u;
    // The QImage uses the section's memory without copying it, so whatever Qt paints is already in
    // the bitmap that the destructor copies back. It must not outlive the bitmap.
    FImage = std::make_unique<QImage>(static_cast<uchar*>(Bits), W, H, W * 4, QImage::Format_RGB32);
  }
  ~TPaintArea() {
    if (FMemDC) {
      // The image goes before the memory it points to. The bitmap is then taken out of the memory
      // context before both are deleted, since a bitmap still selected into a context cannot be
      // deleted.
      FImage.reset();
      BitBlt(FDC, FArea.left, FArea.top, FArea.Width(), FArea.Height(), FMemDC, 0, 0, SRCCOPY);
      SelectObject(FMemDC, FOld);
      DeleteDC(FMemDC);
    }
    if (FBitmap) DeleteObject(FBitmap);
  }
  TPaintArea(const TPaintArea&) = delete;
  TPaintArea& operator=(const TPaintArea&) = delete;
  bool Valid() const { return FImage != nullptr; }
  QImage& Image() { return *FImage; }
  // An element rectangle of the context in the image's coordinates.
  QRect Map(const TRect& R) const {
    // With a clipped area the result can start at negative coordinates: an element at left 4 in an
    // area starting at 10 maps to -6, and the image cuts off the rest.
    return QRect(R.left - FArea.left, R.top - FArea.top, R.Width(), R.Height());
  }

 private:
  HDC FDC;
  TRect FArea;
  HBITMAP FBitmap = nullptr;
  HDC FMemDC = nullptr;
  HGDIOBJ FOld = nullptr;
  std::unique_ptr<QImage> FImage;
};

// [SECTION] Element painters ----------------------------------------------------------------------

// Normal 1, hot 2, pressed 3, disabled 4: the state pattern of most parts.
enum TPartState { psNormal = 1, psHot = 2, psPressed = 3, psDisabled = 4 };

// Every option starts here, and the painters add their own state flags afterwards with |=. Calling
// it later would drop those flags, as it assigns the state.
void InitOption(QStyleOption& O, const QRect& R, bool AEnabled) {
  O.rect = R;
  O.palette = SystemPalette();
  O.state = AEnabled ? QStyle::State_Enabled : QStyle::State_None;
  // The style picks colours from the palette's current group: a disabled part must use the
  // disabled ones.
  O.palette.setCurrentColorGroup(AEnabled ? QPalette::Active : QPalette::Disabled);
  O.direction = Qt::LeftToRight;
}

// Adds the flags for hot and pressed and ignores other states; disabled is already settled by the
// AEnabled argument of InitOption.
void ApplyState(QStyleOption& O, int AState) {
  if (AState == psHot) O.state |= QStyle::State_MouseOver;
  if (AState == psPressed) O.state |= QStyle::State_Sunken;
}

// A square of the style's indicator size centred in R.
QRect Indicator(QStyle* S, QStyle::PixelMetric AMetric, const QRect& R) {
  // The box shrinks when R is smaller than the style's size. A size of 13 in a 20 by 20 rectangle
  // starts 3 pixels in, (20 - 13) / 2 rounded down.
  const int Size = std::min({S->pixelMetric(AMetric), R.width(), R.height()});
  return QRect(R.left() + (R.width() - Size) / 2, R.top() + (R.height() - Size) / 2, Size, Size);
}

void Triangle(QPainter& P, const QRectF& R, int ADirection /* 0 up, 1 down, 2 left, 3 right */,
              const QColor& AColor, qreal ASize = 4) {
  // ASize is half of the base and ASize / 2 half of the height, so a size of 4 gives a triangle 8
  // wide and 4 high around the centre of R.
  const QPointF C = R.center();
  const qreal A = ASize, B = ASize / 2;
  QPolygonF T;
  switch (ADirection) {
    case 0:
      T << QPointF(C.x() - A, C.y() + B) << QPointF(C.x() + A, C.y() + B)
        << QPointF(C.x(), C.y() - B);
      break;
    case 1:
      T << QPointF(C.x() - A, C.y() - B) << QPointF(C.x() + A, C.y() - B)
        << QPointF(C.x(), C.y() + B);
      break;
    case 2:
      T << QPointF(C.x() + B, C.y() - A) << QPointF(C.x() + B, C.y() + A)
        << QPointF(C.x() - B, C.y());
      break;
    default:
      T << QPointF(C.x() - B, C.y() - A) << QPointF(C.x() - B, C.y() + A)
        << QPointF(C.x() + B, C.y());
      break;
  }
  // Pen, brush and antialiasing change only inside this pair; the callers go on drawing sharp
  // lines and fills with the same painter.
  P.save();
  P.setRenderHint(QPainter::Antialiasing, true);
  P.setPen(Qt::NoPen);
  P.setBrush(AColor);
  P.drawPolygon(T);
  P.restore();
}

// Returns false for a part it cannot draw, and true for a known one even when that draws nothing.
// The other element painters keep the same rule, and ThemeDrawElement passes the result on.
bool PaintButton(QPainter& P, QStyle* S, const QRect& R, int APart, int AState) {
  switch (APart) {
    case 1: {  // push button: normal, hot, pressed, disabled, defaulted, defaulted (animating)
      QStyleOptionButton O;
      InitOption(O, R, AState != psDisabled);
      O.state |= QStyle::State_Raised;
      ApplyState(O, AState);
      // States 5 and 6 look the same: both get the style's default-button look and its focus
      // colour.
      if (AState >= 5) {
        O.features |= QStyleOptionButton::DefaultButton;
        O.state |= QStyle::State_HasFocus;
      }
      S->drawControl(QStyle::CE_PushButtonBevel, &O, &P, nullptr);
      return true;
    }
    case 2:    // radio button: unchecked, checked; normal, hot, pressed, disabled each
    case 3: {  // check box: unchecked, checked, mixed
      // The states run in groups of four per check value. State 6 gives Check 1 and Sub 2, a
      // checked hot box; state 12 gives Check 2 and Sub 4, a mixed disabled one.
      const int Check = (AState - 1) / 4, Sub = (AState - 1) % 4 + 1;
      QStyleOptionButton O;
      InitOption(O, R, Sub != psDisabled);
      ApplyState(O, Sub);
      // The style outlines a box in the highlight colour for focus; a hot box gets the same cue,
      // as current desktops colour the box under the mouse.
      if (Sub == psHot) O.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
      O.state |= Check == 0   ? QStyle::State_Off
                 : Check == 1 ? QStyle::State_On
                              : QStyle::State_NoChange;
      if (APart == 2) {
        O.rect = Indicator(S, QStyle::PM_ExclusiveIndicatorWidth, R);
        S->drawPrimitive(QStyle::PE_IndicatorRadioButton, &O, &P, nullptr);
      } else {
        O.rect = Indicator(S, QStyle::PM_IndicatorWidth, R);
        S->drawPrimitive(QStyle::PE_IndicatorCheckBox, &O, &P, nullptr);
      }
      return true;
    }
    case 4: {  // group box frame
      QStyleOptionFrame O;
      // A group box counts its states differently from the buttons: 2 is disabled here, not hot.
      InitOption(O, R, AState != 2);
      O.lineWidth = 1;
      O.midLineWidth = 0;
      S->drawPrimitive(QStyle::PE_FrameGroupBox, &O, &P, nullptr);
      return true;
    }
    case 5:
      return true;  // a user button draws nothing of its own
    default:
      return false;
  }
}

// Shared by edits and editable combo boxes. Their state numbers differ, so the callers translate
// them into the three flags.
void PaintEditFrame(QPainter& P, QStyle* S, const QRect& R, bool AEnabled, bool AHot,
                    bool AFocused) {
  QStyleOptionFrame O;
  InitOption(O, R, AEnabled);
  if (AHot) O.state |= QStyle::State_MouseOver;
  if (AFocused) O.state |= QStyle::State_HasFocus;
  O.lineWidth = 1;
  O.midLineWidth = 0;
  O.state |= QStyle::State_Sunken;
  S->drawPrimitive(QStyle::PE_PanelLineEdit, &O, &P, nullptr);
}

bool PaintComboBox(QPainter& P, QStyle* S, const QRect& R, int APart, int AState) {
  if (APart == 1) {
    // The drop-down button: flat, with a separator towards the text and a dark arrow.
    QColor Fill, Border;
    // Fill stays an invalid colour for the normal and disabled states, which then draw just the
    // arrow over the existing background.
    if (AState == psHot) {
      Fill = Rgb(HotFill);
      Border = Rgb(HotBorder);
    } else if (AState == psPressed) {
      Fill = Rgb(PressedFill);
      Border = Rgb(PressedBorder);
    }
    if (Fill.isValid()) {
      P.fillRect(R, Fill);
      P.setPen(Border);
      // A one-pixel pen makes drawRect cover one pixel more than the rectangle's size each way;
      // without the -1 the right and bottom lines would fall outside R.
      P.drawRect(R.adjusted(0, 0, -1, -1));
    }
    Triangle(P, QRectF(R), 1, Rgb(AState == psDisabled ? ArrowDisabled : 0x404040), 3.5);
    return true;
  }
  // Here 3 is focused, while PaintEdit has focused at 5 and lets 3 pass as a plain edit.
  if (APart == 4) {  // the border of an editable combo box
    PaintEditFrame(P, S, R, AState != 4, AState == 2, AState == 3);
    return true;
  }
  return false;
}

bool PaintEdit(QPainter& P, QStyle* S, const QRect& R, int APart, int AState) {
  if (APart != 1) return false;
  // normal, hot, selected, disabled, focused, read-only
  PaintEditFrame(P, S, R, AState != 4, AState == 2, AState == 5);
  return true;
}

bool PaintHeader(QPainter& P, QStyle* S, const QRect& R, int APart, int AState) {
  QStyleOptionHeader O;
  InitOption(O, R, true);
  // Each section is drawn as a middle one of a horizontal header, since the caller gives no
  // position in the row.
  O.orientation = Qt::Horizontal;
  O.position = QStyleOptionHeader::Middle;
  if (APart == 1) {
    ApplyState(O, AState);
    S->drawControl(QStyle::CE_HeaderSection, &O, &P, nullptr);
    return true;
  }
  // The sort arrow: state 1 is up, any other state down.
  if (APart == 4) {
    O.sortIndicator = AState == 1 ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
    S->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &O, &P, nullptr);
    return true;
  }
  return false;
}

bool PaintScrollBar(QPainter& P, const QRect& R, int APart, int AState) {
  switch (APart) {
    case 1: {  // arrow buttons: up, down, left, right; four states each
      // The states run in groups of four per direction, in the order that Triangle numbers its
      // directions. State 7 gives Direction 1 and Sub 3, a pressed down arrow.
      const int Direction = (AState - 1) / 4, Sub = (AState - 1) % 4 + 1;
      P.fillRect(R, Rgb(Sub == psHot       ? ArrowBackHot
                        : Sub == psPressed ? ArrowBackPressed
                                           : TrackColor));
      const uint32_t Glyph = Sub == psDisabled  ? ArrowDisabled
                             : Sub == psPressed ? 0xFFFFFF
                                                : ArrowNormal;
      Triangle(P, QRectF(R), Direction, Rgb(Glyph), 4);
      return true;
    }
    case 2:
    case 3: {  // thumbs: horizontal, vertical
      // The thumb is narrower than the bar, so the track colour is laid under it first. A disabled
      // thumb ends here and looks like plain track.
      P.fillRect(R, Rgb(TrackColor));
      if (AState == psDisabled) return true;
      // Two pixels are left free on each side across the bar: a vertical thumb in a bar 17 wide is
      // 13 wide.
      const QRect T = APart == 2 ? R.adjusted(0, 2, 0, -2) : R.adjusted(2, 0, -2, 0);
      P.fillRect(T, Rgb(AState == psHot       ? ThumbHot
                        : AState == psPressed ? ThumbPressed
                                              : ThumbNormal));
      return true;
    }
    case 4:
    case 5:
    case 6:
    case 7:  // tracks
      // Hot and disabled tracks look like normal ones.
      P.fillRect(R, Rgb(AState == psPressed ? 0xDADADA : TrackColor));
      return true;
    case 8:
    case 9:
      return true;  // the thumb's gripper: a flat thumb has none
    case 10: {      // the size box: a grip of dots in the corner
      P.fillRect(R, Rgb(TrackColor));
      // State 1 puts the grip in the right corner, any other in the left. Rows of one, two and
      // three dots widen downwards: with R.right() and R.bottom() at 16, the lowest row has dots
      // at x 13, 10 and 7 with y 13, and the top row one dot at 13, 7.
      const bool Right = AState == 1;
      for (int Row = 0; Row < 3; ++Row)
        for (int Col = 0; Col <= Row; ++Col) {
          const int X = Right ? R.right() - 3 - 3 * Col : R.left() + 2 + 3 * Col;
          const int Y = R.bottom() - 3 - 3 * (2 - Row);
          P.fillRect(QRect(X, Y, 2, 2), Rgb(0xA0A0A0));
        }
      return true;
    }
    default:
      return false;
  }
}

bool PaintTab(QPainter& P, QStyle* S, const QRect& R, int APart, int AState) {
  // States 3 and 5 are both selected, 5 with the focus as well; 4 is disabled. The shape is that
  // of a tab above its page.
  if (APart == 1 || APart == 5) {
    QStyleOptionTab O;
    InitOption(O, R, AState != 4);
    O.shape = QTabBar::RoundedNorth;
    O.position = QStyleOptionTab::Middle;
    if (AState == 2) O.state |= QStyle::State_MouseOver;
    if (AState == 3 || AState == 5) O.state |= QStyle::State_Selected;
    if (AState == 5) O.state |= QStyle::State_HasFocus;
    S->drawControl(QStyle::CE_TabBarTabShape, &O, &P, nullptr);
    return true;
  }
  // The frame around the page. The page's inside is part 10, filled with the palette's window
  // colour, which SystemPalette takes from COLOR_BTNFACE.
  if (APart == 9) {
    QStyleOptionTabWidgetFrame O;
    InitOption(O, R, true);
    O.shape = QTabBar::RoundedNorth;
    O.lineWidth = 1;
    S->drawPrimitive(QStyle::PE_FrameTabWidget, &O, &P, nullptr);
    return true;
  }
  if (APart == 10) {
    P.fillRect(R, SystemPalette().color(QPalette::Window));
    return true;
  }
  return false;
}

void FlatHighlight(QPainter& P, const QRect& R, uint32_t AFill, uint32_t ABorder) {
  P.fillRect(R, Rgb(AFill));
  P.setPen(Rgb(ABorder));
  // A brush left over from earlier painting would fill the rectangle again and cover AFill.
  P.setBrush(Qt::NoBrush);
  P.drawRect(R.adjusted(0, 0, -1, -1));
}

bool PaintToolBar(QPainter& P, const QRect& R, int APart, int AState) {
  if (APart == 1) {
    // normal, hot, pressed, disabled, checked, hot and checked
    switch (AState) {
      case 2:
        FlatHighlight(P, R, HotFill, HotBorder);
        break;
      case 3:
        FlatHighlight(P, R, PressedFill, PressedBorder);
        break;
      case 5:
        FlatHighlight(P, R, PressedFill, PressedBorder);
        break;
      case 6:
        FlatHighlight(P, R, HotBorder, PressedBorder);
        break;
      default:
        break;
    }
    return true;
  }
  // Separators: part 5 is a vertical line, part 6 a horizontal one, each through the middle and 2
  // pixels short of both ends.
  if (APart == 5 || APart == 6) {
    P.setPen(Rgb(0xD0D0D0));
    if (APart == 5)
      P.drawLine(R.center().x(), R.top() + 2, R.center().x(), R.bottom() - 2);
    else
      P.drawLine(R.left() + 2, R.center().y(), R.right() - 2, R.center().y());
    return true;
  }
  return false;
}

// A chevron: closed points right, opened points down.
void Chevron(QPainter& P, const QRect& R, bool AOpened, const QColor& AColor) {
  // Taken from the QRectF, since the centre of a QRect is rounded to whole pixels and would shift
  // the chevron in rectangles of even size.
  const QPointF C = QRectF(R).center();
  // H is half the chevron's long side: a 9 by 9 rectangle gives 9 / 2 - 1 = 3.5. The lower limit
  // of 2 keeps it visible in tiny rectangles.
  const qreal H = std::max<qreal>(2, std::min(R.width(), R.height()) / 2.0 - 1);
  QPolygonF L;
  if (AOpened)
    L << QPointF(C.x() - H, C.y() - H / 2) << QPointF(C.x(), C.y() + H / 2)
      << QPointF(C.x() + H, C.y() - H / 2);
  else
    L << QPointF(C.x() - H / 2, C.y() - H) << QPointF(C.x() + H / 2, C.y())
      << QPointF(C.x() - H / 2, C.y() + H);
  P.save();
  P.setRenderHint(QPainter::Antialiasing, true);
  P.setPen(QPen(AColor, 1.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  P.setBrush(Qt::NoBrush);
  P.drawPolyline(L);
  P.restore();
}

bool PaintTreeview(QPainter& P, const QRect& R, int APart, int AState) {
  switch (APart) {
    case 1:  // items: normal, hot, selected, disabled, selected without focus
      // In a normal or disabled state the item draws nothing, and the tree's own background stays.
      if (AState == 2) FlatHighlight(P, R, HotFill, HotFill);
      if (AState == 3) FlatHighlight(P, R, PressedFill, PressedBorder);
      if (AState == 5) FlatHighlight(P, R, 0xD9D9D9, 0xD9D9D9);
      return true;
    // The expand glyph: state 2 is opened and also darker than the closed one.
    case 2:
      Chevron(P, R, AState == 2, Rgb(AState == 2 ? 0x404040 : 0x808080));
      return true;
    // The same glyph for the mouse over it, told apart by the blue colour.
    case 4:
      Chevron(P, R, AState == 2, Rgb(0x1CC4F7));
      return true;
    case 3:
      return true;  // a current tree draws no branch lines
    default:
      return false;
  }
}

void CaptionGlyph(QPainter& P, const QRect& R, int APart, const QColor& AColor) {
  // The glyph is at most 10 pixels and keeps at least 2 pixels free on each side. A button too
  // small for 3 pixels gets no glyph, just its background.
  const int S = std::min({10, R.width() - 4, R.height() - 4});
  if (S < 3) return;
  // The half pixel puts one-pixel lines on pixel centres. A button 46 wide at left 0 gives S 10
  // and a glyph from 18.5 to 27.5, which is pixels 18 to 27.
  const QRectF G(R.left() + (R.width() - S) / 2 + 0.5, R.top() + (R.height() - S) / 2 + 0.5, S - 1,
                 S - 1);
  P.save();
  // Only the diagonals of the cross need smoothing; the straight lines of the other glyphs would
  // blur.
  P.setRenderHint(QPainter::Antialiasing, APart == 18);
  P.setPen(QPen(AColor, 1));
  P.setBrush(Qt::NoBrush);
  switch (APart) {
    case 18:
      P.drawLine(G.topLeft(), G.bottomRight());
      P.drawLine(G.topRight(), G.bottomLeft());
      break;
    case 17:
      P.drawRect(G);
      break;
    // Restore: the front window in full, and of the one behind it only the edges that stick out
    // above and to the right, since nothing is filled to hide the rest.
    case 21:
      P.drawRect(G.adjusted(0, 2, -2, 0));
      P.drawPolyline(QPolygonF() << QPointF(G.left() + 2, G.top() + 2)
                                 << QPointF(G.left() + 2, G.top()) << QPointF(G.right(), G.top())
                                 << QPointF(G.right(), G.bottom() - 2)
                                 << QPointF(G.right() - 2, G.bottom() - 2));
      break;
    case 15:
      P.drawLine(QPointF(G.left(), G.center().y()), QPointF(G.right(), G.center().y()));
      break;
    case 23: {
      QFont F = P.font();
      F.setPixelSize(S + 2);
      P.setFont(F);
      P.drawText(R, Qt::AlignCenter, "?");
      break;
    }
    default:
      break;
  }
  P.restore();
}

bool PaintWindow(QPainter& P, const QRect& R, int APart, int AState) {
  switch (APart) {
    // Active and inactive captions share the white background; the difference shows in the text
    // colour and the border, which the frame painter draws.
    case 1:
    case 2:  // captions: active, inactive, disabled
      P.fillRect(R, Rgb(0xFFFFFF));
      return true;
    case 7:
    case 8:
    case 9:  // frame sides: active, inactive
      P.fillRect(R, Rgb(AState == 1 ? FrameActive : FrameInactive));
      return true;
    case 15:
    case 17:
    case 18:
    case 21:
    case 23: {  // caption buttons: normal, hot, pushed, disabled
      const bool Close = APart == 18;
      // The starting colours are those of a normal button. Only the close button turns its glyph
      // white, because its hot and pushed backgrounds are red; the others keep black on grey.
      QColor Back(0xFF, 0xFF, 0xFF), Glyph(0, 0, 0);
      if (AState == 2) {
        Back = Close ? Rgb(CloseHot) : Rgb(0xE5E5E5);
        if (Close) Glyph = Qt::white;
      } else if (AState == 3) {
        Back = Close ? Rgb(ClosePressed) : Rgb(0xCACACA);
        if (Close) Glyph = Qt::white;
      } else if (AState == 4) {
        Glyph = Rgb(0xC0C0C0);
      }
      P.fillRect(R, Back);
      CaptionGlyph(P, R, APart, Glyph);
      return true;
    }
    default:
      return false;
  }
}

bool PaintCategoryButtons(QPainter& P, const QRect& R, int APart, int AState) {
  if (APart == 1) {
    P.fillRect(R, Sys(COLOR_BTNFACE));
    return true;
  }
  if (APart == 2 || APart == 3) {
    if (AState == 2) FlatHighlight(P, R, HotFill, HotBorder);
    if (AState == 3 || (APart == 2 && AState == 2)) FlatHighlight(P, R, PressedFill, PressedBorder);
    // In its normal state part 2 covers the background with the face colour, while part 3 leaves
    // it as it is.
    if (AState == 1 && APart == 2) P.fillRect(R, Sys(COLOR_BTNFACE));
    return true;
  }
  return false;
}

bool PaintGrid(QPainter& P, const QRect& R, int APart, int AState) {
  if (APart == 1) {
    // Data cells: state 2 is selected, any other gets the window colour.
    P.fillRect(R, AState == 2 ? Sys(COLOR_HIGHLIGHT) : Sys(COLOR_WINDOW));
    return true;
  }
  if (APart == 2) {
    P.fillRect(R, AState == 2 ? Rgb(HotFill) : AState == 3 ? Rgb(PressedFill) : Sys(COLOR_BTNFACE));
    // Lines go on the bottom and right edges only, so neighbouring cells share one line instead of
    // showing two side by side.
    P.setPen(Rgb(0xE5E5E5));
    P.drawLine(R.bottomLeft(), R.bottomRight());
    P.drawLine(R.topRight(), R.bottomRight());
    return true;
  }
  return false;
}

bool PaintPanel(QPainter& P, const QRect& R, int APart) {
  if (APart == 1) {
    P.fillRect(R, Sys(COLOR_BTNFACE));
    return true;
  }
  // Part 2 is an outline alone; what lies inside it stays untouched.
  if (APart == 2) {
    P.setPen(Rgb(0xD5DFE5));
    P.drawRect(R.adjusted(0, 0, -1, -1));
    return true;
  }
  return false;
}

// Picks the painter by element. Painters without a style argument draw their flat look with
// QPainter alone. An element not listed here gives false, like an unknown part.
bool PaintDetails(QPainter& P, QStyle* S, const TThemedElementDetails& D, const QRect& R) {
  switch (D.Element) {
    case teButton:
      return PaintButton(P, S, R, D.Part, D.State);
    case teComboBox:
      return PaintComboBox(P, S, R, D.Part, D.State);
    case teEdit:
      return PaintEdit(P, S, R, D.Part, D.State);
    case teHeader:
      return PaintHeader(P, S, R, D.Part, D.State);
    case teScrollBar:
      return PaintScrollBar(P, R, D.Part, D.State);
    case teTab:
      return PaintTab(P, S, R, D.Part, D.State);
    case teToolBar:
      return PaintToolBar(P, R, D.Part, D.State);
    case teTreeview:
      return PaintTreeview(P, R, D.Part, D.State);
    case teWindow:
      return PaintWindow(P, R, D.Part, D.State);
    case teCategoryButtons:
      return PaintCategoryButtons(P, R, D.Part, D.State);
    case teGrid:
      return PaintGrid(P, R, D.Part, D.State);
    case tePanel:
      return PaintPanel(P, R, D.Part);
    default:
      return false;
  }
}

}  // namespace

// [SECTION] Entry points --------------------------------------------------------------------------

bool ThemeDrawElement(HDC ADC, const TThemedElementDetails& ADetails, const TRect& ARect,
                      const TRect* AClipRect) {
  // Returns false when the element was not drawn: without an application, for an empty rectangle,
  // without a paint area, or for an element or part that has no painter.
  QStyle* Style = FusionStyle();
  if (!Style || ARect.Width() <= 0 || ARect.Height() <= 0) return false;
  // Only the visible part is copied, but the element keeps its full layout. With ARect from 0 to
  // 100 and a clip from 40 to 60, the image is 20 wide and the element is painted in it at -40
  // with width 100. A clip that misses the element counts as drawn.
  TRect Area = ARect;
  if (AClipRect && !IntersectRect(&Area, &ARect, AClipRect)) return true;
  TPaintArea Paint(ADC, Area);
  if (!Paint.Valid()) return false;
  // Declared after Paint and so destroyed before it: the painter has finished by the time the area
  // is copied back and its image is released.
  QPainter P(&Paint.Image());
  return PaintDetails(P, Style, ADetails, Paint.Map(ARect));
}

void ThemeDrawFocus(HDC ADC, const TRect& ARect) {
  QStyle* Style = FusionStyle();
  // The classic focus rectangle stands in when there is no style to draw with.
  if (!Style || ARect.Width() <= 0 || ARect.Height() <= 0) {
    ::DrawFocusRect(ADC, &ARect);
    return;
  }
  TPaintArea Paint(ADC, ARect);
  if (!Paint.Valid()) return;
  QPainter P(&Paint.Image());
  QStyleOptionFocusRect O;
  InitOption(O, Paint.Map(ARect), true);
  // Fusion draws a focus rectangle only when the focus is marked as coming from the keyboard;
  // without this flag nothing would appear.
  O.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
  O.backgroundColor = SystemPalette().color(QPalette::Window);
  Style->drawPrimitive(QStyle::PE_FrameFocusRect, &O, &P, nullptr);
}

// [SECTION] The frame painter ---------------------------------------------------------------------

namespace {

// The frame layout marks an absent button, icon, arrow or thumb by an empty rectangle; the methods
// below test for it before they use a position.
bool RectEmpty(const RECT& R) { return R.right <= R.left || R.bottom <= R.top; }

// Non-client frames and window scroll bars in the themed look; the classic painter of the window
// system draws them while themes are off.
class TThemedFramePainter : public TFramePainter {
 public:
  void DrawBorder(HDC ADC, const TFrameLayout& L, const TFrameState& AState) override {
    if (!Themed()) return TFramePainter::DrawBorder(ADC, L, AState);
    // A thin line outside, the caption's white in the rest of a sizing or dialog border.
    RECT R = L.Window;
    // With a BorderWidth of 4 this is one line in the frame colour and three white ones inside it.
    Fill(ADC, R, AState.Active ? FrameActive : FrameInactive, L.BorderWidth, true);
  }

  // Draws from back to front: the background, the icon, then the text in whatever width the icon
  // and the buttons leave.
  void DrawCaption(HDC ADC, const TFrameLayout& L, const TFrameState& AState) override {
    if (!Themed()) return TFramePainter::DrawCaption(ADC, L, AState);
    TCustomStyleServices* S = StyleServices();
    S->DrawElement(ADC, S->GetElementDetails(AState.Active ? twCaptionActive : twCaptionInactive),
                   L.Caption);
    RECT T = L.Caption;
    // The text starts 8 pixels in, or 6 pixels behind the icon: an icon ending 24 pixels from the
    // caption's left puts the text at 30.
    T.left += RectEmpty(L.SysIcon) ? 8 : (L.SysIcon.right - L.Caption.left) + 6;
    // The text ends before the leftmost button that is present, whatever order the buttons come
    // in; a gap of 4 pixels is then taken off.
    for (const RECT* B : {&L.CloseButton, &L.MaxButton, &L.MinButton, &L.HelpButton})
      if (!RectEmpty(*B)) T.right = std::min(T.right, B->left);
    T.right -= 4;
    if (!RectEmpty(L.SysIcon) && AState.SmallIcon)
      DrawIconEx(ADC, L.SysIcon.left, L.SysIcon.top, AState.SmallIcon,
                 L.SysIcon.right - L.SysIcon.left, L.SysIcon.bottom - L.SysIcon.top, 0, nullptr,
                 DI_NORMAL);
    // Leaves before the font is created, so there is nothing to release on this path.
    if (AState.Text.empty() || T.right <= T.left) return;
    NONCLIENTMETRICS M;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(M), &M, 0);
    HFONT F = CreateFontIndirect(L.ToolCaption ? &M.lfSmCaptionFont : &M.lfCaptionFont);
    HGDIOBJ Old = SelectObject(ADC, F);
    const int OldMode = SetBkMode(ADC, TRANSPARENT);
    const COLORREF OldColor =
        SetTextColor(ADC, AState.Active ? RGB(0, 0, 0) : RGB(0x99, 0x99, 0x99));
    ::DrawText(ADC, AState.Text.c_str(), -1, &T,
               DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The context belongs to the caller and gets its colour, mode and font back. The font is taken
    // out of the context before it is deleted.
    SetTextColor(ADC, OldColor);
    SetBkMode(ADC, OldMode);
    SelectObject(ADC, Old);
    DeleteObject(F);
  }

  void DrawCaptionButton(HDC ADC, const RECT& R, TFrameButton AButton,
                         TFrameButtonState AButtonState, const TFrameState& AState) override {
    if (!Themed()) return TFramePainter::DrawCaptionButton(ADC, R, AButton, AButtonState, AState);
    // Indexed by TFrameButton, so the entries must stay in the order of that enumeration.
    static const TThemedWindow First[] = {twCloseButtonNormal, twMaxButtonNormal,
                                          twRestoreButtonNormal, twMinButtonNormal,
                                          twHelpButtonNormal};
    // An offset from the button's normal value. It needs the four values of each button to follow
    // one another as normal, hot, pushed, disabled: a pushed close button is twCloseButtonNormal +
    // 2.
    const int State = AButtonState == fbsHot        ? 1
                      : AButtonState == fbsPushed   ? 2
                      : AButtonState == fbsDisabled ? 3
                                                    : 0;
    TCustomStyleServices* S = StyleServices();
    S->DrawElement(ADC, S->GetElementDetails(TThemedWindow(First[AButton] + State)), R);
  }

  void DrawClientEdge(HDC ADC, const TFrameLayout& L, const TFrameState& AState) override {
    if (!Themed()) return TFramePainter::DrawClientEdge(ADC, L, AState);
    // One line of the border colour, then the window colour for the rest of the edge.
    RECT R = L.EdgeOuter;
    // An edge of width 2 gets one grey ring here and one ring in the window colour below; an edge
    // of width 1 ends after the grey one.
    Fill(ADC, R, 0x828790, 1, false);
    if (L.EdgeWidth >= 2) {
      InflateRect(&R, -1, -1);
      Fill(ADC, R, GetSysColorRgb(COLOR_WINDOW), L.EdgeWidth - 1, false);
    }
  }

  // Divides the bar into two arrows, the track on either side of the thumb, and the thumb, and
  // draws each as an element of its own. The state offsets used here are 0 normal, 2 pressed and 3
  // disabled.
  void DrawScrollBar(HDC ADC, const TScrollBarPaint& B, const TFrameState& AState) override {
    if (!Themed()) return TFramePainter::DrawScrollBar(ADC, B, AState);
    TCustomStyleServices* S = StyleServices();
    const bool V = B.Vertical;
    const int Off = B.Enabled ? 0 : 3;
    // The track on both sides of the thumb (the whole bar between the arrows without one).
    RECT Track = B.Bar;
    // Cuts the arrows off the bar. In a vertical bar from 0 to 200 with arrows 17 high, the track
    // runs from 17 to 183.
    if (V) {
      if (!RectEmpty(B.Arrow1)) Track.top = B.Arrow1.bottom;
      if (!RectEmpty(B.Arrow2)) Track.bottom = B.Arrow2.top;
    } else {
      if (!RectEmpty(B.Arrow1)) Track.left = B.Arrow1.right;
      if (!RectEmpty(B.Arrow2)) Track.right = B.Arrow2.left;
    }
    RECT Lower = Track, Upper = Track;
    // Continuing that bar, a thumb from 50 to 80 leaves Lower from 17 to 50 and Upper from 80 to
    // 183.
    if (!RectEmpty(B.Thumb)) {
      if (V) {
        Lower.bottom = B.Thumb.top;
        Upper.top = B.Thumb.bottom;
      } else {
        Lower.right = B.Thumb.left;
        Upper.left = B.Thumb.right;
      }
    } else {
      // Without a thumb Lower already covers the whole track, so Upper is emptied and TrackPart
      // skips it.
      Upper = RECT{};
    }
    auto TrackPart = [&](const RECT& R, TThemedScrollBar ABase, int APressedPart) {
      if (RectEmpty(R)) return;
      const int St = !B.Enabled ? 3 : B.PressedPart == APressedPart ? 2 : 0;
      S->DrawElement(ADC, S->GetElementDetails(TThemedScrollBar(ABase + St)), R);
    };
    // The codes for page up and page down have the same values as those for page left and page
    // right, so one name serves both directions; the same holds for the line codes of the arrows.
    TrackPart(Lower, V ? tsLowerTrackVertNormal : tsLowerTrackHorzNormal, SB_PAGEUP);
    TrackPart(Upper, V ? tsUpperTrackVertNormal : tsUpperTrackHorzNormal, SB_PAGEDOWN);
    auto Arrow = [&](const RECT& R, TThemedScrollBar ABase, bool ADisabled, int APart) {
      if (RectEmpty(R)) return;
      // An arrow can be disabled on its own while the rest of the bar works. Disabled wins over
      // pressed.
      const int St = (!B.Enabled || ADisabled) ? 3 : B.PressedPart == APart ? 2 : 0;
      S->DrawElement(ADC, S->GetElementDetails(TThemedScrollBar(ABase + St)), R);
    };
    Arrow(B.Arrow1, V ? tsArrowBtnUpNormal : tsArrowBtnLeftNormal, B.Arrow1Disabled, SB_LINEUP);
    Arrow(B.Arrow2, V ? tsArrowBtnDownNormal : tsArrowBtnRightNormal, B.Arrow2Disabled,
          SB_LINEDOWN);
    if (!RectEmpty(B.Thumb)) {
      // The thumb counts as pressed while it is being dragged, which is reported as SB_THUMBTRACK.
      const int St = Off ? Off : B.PressedPart == SB_THUMBTRACK ? 2 : 0;
      S->DrawElement(ADC,
                     S->GetElementDetails(
                         TThemedScrollBar((V ? tsThumbBtnVertNormal : tsThumbBtnHorzNormal) + St)),
                     B.Thumb);
    }
  }

  void DrawSizeBox(HDC ADC, const RECT& ARect, const TFrameState& AState) override {
    if (!Themed()) return TFramePainter::DrawSizeBox(ADC, ARect, AState);
    // The same grey as TrackColor, so the corner blends with the scroll bars that meet there.
    HBRUSH Br = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    FillRect(ADC, &ARect, Br);
    DeleteObject(Br);
  }

 private:
  // Asked at the start of every drawing method, so switching themes on or off works from the next
  // drawing on. Before the application object exists FusionStyle gives null, and the classic
  // painter draws.
  static bool Themed() { return StyleServices()->Enabled() && FusionStyle() != nullptr; }
  static uint32_t GetSysColorRgb(int AIndex) {
    const COLORREF C = GetSysColor(AIndex);
    // Turns the COLORREF round into 0xRRGGBB, the form that Fill expects.
    return (uint32_t(GetRValue(C)) << 16) | (uint32_t(GetGValue(C)) << 8) | GetBValue(C);
  }
  // Frames ARect with AWidth rings: the outermost in ARgb, the others white when AWhiteInside.
  static void Fill(HDC ADC, RECT ARect, uint32_t ARgb, int AWidth, bool AWhiteInside) {
    // ARect is a copy that shrinks by one pixel on each side per ring, so the caller's rectangle
    // keeps its size. A width of 0 draws nothing.
    for (int I = 0; I < AWidth; ++I) {
      const uint32_t C = (I == 0 || !AWhiteInside) ? ARgb : 0xFFFFFF;
      HBRUSH Br = CreateSolidBrush(RGB(BYTE(C >> 16), BYTE(C >> 8), BYTE(C)));
      FrameRect(ADC, &ARect, Br);
      DeleteObject(Br);
      InflateRect(&ARect, -1, -1);
    }
  }
};

// Stands before GPainterInstalled because globals of one source file are initialised in the order
// of their definition: the painter has to be complete when its address is handed over. It stays a
// global because the window system goes on using that address.
TThemedFramePainter GThemedPainter;

// The themed painter draws every frame from start-up on.
const bool GPainterInstalled = (SetFramePainter(&GThemedPainter), true);

}  // namespace
