// Cursors, icons and the caret: the standard shapes (drawn by the window system), cursors and
// icons made from AND and XOR masks or colour bitmaps, SetCursor, DrawIconEx, and the blinking
// caret on the back end's clock.

#include "win/Raster_p.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>

// The current cursor, or null for none. SetCursor compares against it to avoid needless driver
// calls, and DestroyCursor clears it through SetCursor before the object goes.
HCURSOR GWinCursor = nullptr;

// [SECTION] Cursor objects ------------------------------------------------------------------------

namespace {

// Owns the cursors and icons alike, so both kinds of handle are found in the same place and
// DestroyIcon can simply call DestroyCursor.
std::unordered_map<HICON, std::unique_ptr<TCursorObj>>& Cursors() {
  static std::unordered_map<HICON, std::unique_ptr<TCursorObj>> Map;
  return Map;
}

// The last handle given out. Adding 4 before use makes the first one 0x00010004. Numbers are not
// used again, so a stale handle is not mistaken for a newer object.
uintptr_t GNextCursor = 0x00010000;
int GShowCount = 0;

// Takes ownership, gives the object its handle and returns it. The object is reached through
// CursorFind from then on.
HICON AddCursor(std::unique_ptr<TCursorObj> AObj) {
  GNextCursor += 4;
  HICON H = reinterpret_cast<HICON>(GNextCursor);
  AObj->Handle = H;
  Cursors()[H] = std::move(AObj);
  return H;
}

// A 32 x 32 monochrome shape drawn on a character grid: 'X' black, '.' white, '~' inverted,
// ' ' transparent.
struct TGrid {
  // The 33rd column holds a nul, which makes each row a C string.
  char C[32][33];
  TGrid() {
    for (auto& Row : C) {
      std::memset(Row, ' ', 32);
      Row[32] = 0;
    }
  }
  // Points outside the grid are dropped here and read as transparent by At, so the drawing methods
  // need no clipping of their own.
  void Put(int AX, int AY, char AV) {
    if (AX >= 0 && AY >= 0 && AX < 32 && AY < 32) C[AY][AX] = AV;
  }
  char At(int AX, int AY) const {
    return (AX >= 0 && AY >= 0 && AX < 32 && AY < 32) ? C[AY][AX] : ' ';
  }
  // A black line with a white outline around it.
  void Stroke(int AX0, int AY0, int AX1, int AY1) {
    // The longer side sets the number of steps, so the line has no gaps: (16,5) to (16,27) gives N
    // = 22 and 23 points. A single point has N = 0, and max(N, 1) avoids a division by zero.
    int N = std::max(std::abs(AX1 - AX0), std::abs(AY1 - AY0));
    std::vector<POINT> Pts;
    for (int I = 0; I <= N; ++I)
      Pts.push_back(
          POINT{AX0 + (AX1 - AX0) * I / std::max(N, 1), AY0 + (AY1 - AY0) * I / std::max(N, 1)});
    // The outline goes down first and just on transparent cells, so it does not cut into strokes
    // drawn earlier. The black points follow in a pass of their own, otherwise a later point's
    // outline could meet cells not yet black.
    for (POINT P : Pts)
      for (int DY = -1; DY <= 1; ++DY)
        for (int DX = -1; DX <= 1; ++DX)
          if (At(P.x + DX, P.y + DY) == ' ') Put(P.x + DX, P.y + DY, '.');
    for (POINT P : Pts) Put(P.x, P.y, 'X');
  }
  // A filled black triangle with a white outline.
  void Triangle(POINT A, POINT B, POINT D) {
    // Tests a point against the three edges by the sign of a cross product. Grow loosens the test
    // in proportion to the area, which widens the shape slightly for the outline.
    auto Inside = [&](double X, double Y, double Grow) {
      auto Side = [&](POINT P, POINT Q) {
        return (Q.x - P.x) * (Y - P.y) - (Q.y - P.y) * (X - P.x);
      };
      double S1 = Side(A, B), S2 = Side(B, D), S3 = Side(D, A);
      double Area = (B.x - A.x) * double(D.y - A.y) - (B.y - A.y) * double(D.x - A.x);
      // For the tip (16,5), (21,10), (11,10) the area term is 50, so a Grow of 1.2 gives G = 7.5.
      // The point (16,4) scores -5 on two edges and becomes outline; (16,3) scores -10 and stays
      // clear.
      double G = Grow * std::abs(Area) / 8;
      // The corners may be given in either turning direction. A negative area flips the sign of
      // all three edge values, so the comparison is turned round too.
      if (Area < 0) return S1 <= G && S2 <= G && S3 <= G;
      return S1 >= -G && S2 >= -G && S3 >= -G;
    };
    for (int Y = 0; Y < 32; ++Y)
      for (int X = 0; X < 32; ++X) {
        if (Inside(X, Y, 0))
          Put(X, Y, 'X');
        else if (Inside(X, Y, 1.2) && At(X, Y) == ' ')
          Put(X, Y, '.');
      }
  }
  // Stamps text rows at a position. A space leaves the cell as it was, which lets one shape be
  // laid over another, as the help cursor does with its question mark.
  void Rows(int AX, int AY, std::initializer_list<const char*> ARows) {
    int Y = AY;
    for (const char* R : ARows) {
      for (int X = 0; R[X]; ++X)
        if (R[X] != ' ') Put(AX + X, Y, R[X]);
      ++Y;
    }
  }
};

// Shared by the arrow, the busy arrow, the help cursor and the fallback. The tip is in the first
// column of the first row, which is why those shapes use the hot spot (0,0).
const std::initializer_list<const char*> ArrowRows = {
    "X",         "XX",        "X.X",        "X..X",        "X...X",        "X....X",   "X.....X",
    "X......X",  "X.......X", "X........X", "X.........X", "X......XXXXX", "X...X..X", "X..XX..X",
    "X.X  X..X", "XX   X..X", "X     X..X", "      X..X",  "       XX"};

// Draws the shape for a standard id and sets its hot spot. The centre is the default; shapes that
// point somewhere override it.
TGrid StandardShape(uintptr_t AId, POINT& AHot) {
  TGrid G;
  AHot = POINT{16, 16};
  switch (AId) {
    case 32512:  // IDC_ARROW
      G.Rows(0, 0, ArrowRows);
      AHot = POINT{0, 0};
      break;
    case 32513:  // IDC_IBEAM
      // The rows are 7 wide and start at column 12, so the stem in their fourth column stands at
      // 15, the x of the hot spot.
      G.Rows(12, 7,
             {"XXX XXX", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ",
              "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ",
              "   X   ", "   X   ", "   X   ", "XXX XXX"});
      AHot = POINT{15, 16};
      break;
    case 32514:  // IDC_WAIT
      G.Triangle(POINT{8, 6}, POINT{24, 6}, POINT{16, 16});
      G.Triangle(POINT{16, 16}, POINT{24, 26}, POINT{8, 26});
      G.Stroke(7, 5, 25, 5);
      G.Stroke(7, 27, 25, 27);
      break;
    case 32515:  // IDC_CROSS
      G.Stroke(16, 5, 16, 27);
      G.Stroke(5, 16, 27, 16);
      break;
    case 32516:  // IDC_UPARROW
      G.Triangle(POINT{16, 4}, POINT{22, 12}, POINT{10, 12});
      G.Stroke(16, 11, 16, 27);
      AHot = POINT{16, 4};
      break;
    case 32642:  // IDC_SIZENWSE
      G.Stroke(10, 10, 22, 22);
      G.Triangle(POINT{7, 7}, POINT{15, 8}, POINT{8, 15});
      G.Triangle(POINT{25, 25}, POINT{17, 24}, POINT{24, 17});
      break;
    case 32643:  // IDC_SIZENESW
      G.Stroke(22, 10, 10, 22);
      G.Triangle(POINT{25, 7}, POINT{24, 15}, POINT{17, 8});
      G.Triangle(POINT{7, 25}, POINT{8, 17}, POINT{15, 24});
      break;
    case 32644:  // IDC_SIZEWE
      G.Stroke(9, 16, 23, 16);
      G.Triangle(POINT{5, 16}, POINT{10, 11}, POINT{10, 21});
      G.Triangle(POINT{27, 16}, POINT{22, 21}, POINT{22, 11});
      break;
    case 32645:  // IDC_SIZENS
      G.Stroke(16, 9, 16, 23);
      G.Triangle(POINT{16, 5}, POINT{21, 10}, POINT{11, 10});
      G.Triangle(POINT{16, 27}, POINT{11, 22}, POINT{21, 22});
      break;
    case 32640:  // IDC_SIZE
    case 32646:  // IDC_SIZEALL
      G.Stroke(9, 16, 23, 16);
      G.Stroke(16, 9, 16, 23);
      G.Triangle(POINT{5, 16}, POINT{10, 11}, POINT{10, 21});
      G.Triangle(POINT{27, 16}, POINT{22, 21}, POINT{22, 11});
      G.Triangle(POINT{16, 5}, POINT{21, 10}, POINT{11, 10});
      G.Triangle(POINT{16, 27}, POINT{11, 22}, POINT{21, 22});
      break;
    case 32648:  // IDC_NO
      // Steps of 3 degrees give 120 points on a circle of radius 9, about 57 pixels round, so
      // neighbours touch. Each is a one-point stroke and brings its own outline.
      for (int A = 0; A < 360; A += 3) {
        double R = A * M_PI / 180;
        int X = 16 + static_cast<int>(std::lround(9 * std::cos(R))),
            Y = 16 + static_cast<int>(std::lround(9 * std::sin(R)));
        G.Stroke(X, Y, X, Y);
      }
      G.Stroke(10, 10, 22, 22);
      break;
    case 32649:  // IDC_HAND
      G.Rows(9, 4,
             {" XX", "X..X", "X..X", "X..X", "X..XXX", "X..X..XXX", "X..X..X..XX", "X..X..X..X.X",
              "X.........X.X", "X...........X", "X...........X", "X..........X", " X.........X",
              " X........X", "  X.......X", "  X.......X", "  XXXXXXXXX"});
      AHot = POINT{11, 4};
      break;
    case 32650:  // IDC_APPSTARTING
      G.Rows(0, 0, ArrowRows);
      G.Triangle(POINT{17, 14}, POINT{25, 14}, POINT{21, 19});
      G.Triangle(POINT{21, 19}, POINT{25, 24}, POINT{17, 24});
      AHot = POINT{0, 0};
      break;
    case 32651:  // IDC_HELP
      G.Rows(0, 0, ArrowRows);
      G.Rows(14, 3,
             {" XXXX ", "X.  .X", "    .X", "   .X ", "  .X  ", "  X   ", "      ", "  X   "});
      AHot = POINT{0, 0};
      break;
    // Ids that Standard accepts but that have no shape here, such as 32641, show the arrow.
    default:
      G.Rows(0, 0, ArrowRows);
      AHot = POINT{0, 0};
      break;
  }
  return G;
}

// Translates the grid into the two masks: black is AND 0 XOR 0, white AND 0 XOR 1, inverted AND 1
// XOR 1. Transparent is AND 1 XOR 0, the value both masks are filled with beforehand.
std::unique_ptr<TCursorObj> FromGrid(const TGrid& AGrid, POINT AHot) {
  auto C = std::make_unique<TCursorObj>();
  C->Width = C->Height = 32;
  C->HotSpot = AHot;
  C->AndMask.assign(32 * 32, 1);
  C->XorMask.assign(32 * 32, 0);
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 32; ++X) {
      size_t I = static_cast<size_t>(Y) * 32 + X;
      switch (AGrid.At(X, Y)) {
        case 'X':
          C->AndMask[I] = 0;
          C->XorMask[I] = 0;
          break;
        case '.':
          C->AndMask[I] = 0;
          C->XorMask[I] = 1;
          break;
        case '~':
          C->AndMask[I] = 1;
          C->XorMask[I] = 1;
          break;
        default:
          break;
      }
    }
  return C;
}

// The standard icons: 32 x 32 colour pictures drawn with Qt.
std::unique_ptr<TCursorObj> StandardIcon(uintptr_t AId) {
  QImage Img(32, 32, QImage::Format_ARGB32);
  Img.fill(Qt::transparent);
  {
    // The painter lives in its own block, so it has finished with the image before the pixels are
    // read below.
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing, true);
    QFont F("DejaVu Sans");
    F.setPixelSize(20);
    F.setBold(true);
    P.setFont(F);
    // Draws a disc with a slightly darker rim and a white sign centred on it, the common form of
    // three of the icons.
    auto Circle = [&](QColor AColor, const char* AText) {
      P.setBrush(AColor);
      P.setPen(QPen(AColor.darker(130), 1));
      P.drawEllipse(QRectF(2.5, 2.5, 27, 27));
      P.setPen(Qt::white);
      P.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromUtf8(AText));
    };
    switch (AId) {
      case 32513:
        Circle(QColor(0xE0, 0x30, 0x30), "\u00D7");
        break;  // IDI_HAND
      case 32514:
        Circle(QColor(0x30, 0x70, 0xD0), "?");
        break;  // IDI_QUESTION
      case 32516:
        Circle(QColor(0x30, 0x70, 0xD0), "i");
        break;       // IDI_ASTERISK
      case 32515: {  // IDI_EXCLAMATION
        QPainterPath T;
        T.moveTo(16, 2);
        T.lineTo(30, 29);
        T.lineTo(2, 29);
        T.closeSubpath();
        P.setBrush(QColor(0xF0, 0xC0, 0x20));
        P.setPen(QPen(QColor(0xA0, 0x80, 0x10), 1));
        P.drawPath(T);
        P.setPen(Qt::black);
        P.drawText(QRect(0, 6, 32, 26), Qt::AlignCenter, QStringLiteral("!"));
        break;
      }
      default: {  // IDI_APPLICATION, IDI_WINLOGO: a small window
        P.setPen(QColor(0x40, 0x40, 0x40));
        P.setBrush(Qt::white);
        P.drawRect(QRectF(3.5, 5.5, 25, 21));
        P.fillRect(QRectF(4, 6, 24, 5), QColor(0x30, 0x70, 0xD0));
        break;
      }
    }
  }
  auto C = std::make_unique<TCursorObj>();
  C->Icon = true;
  C->Width = C->Height = 32;
  C->HotSpot = POINT{16, 16};
  C->HasColor = true;
  C->Color.resize(32 * 32);
  C->AndMask.resize(32 * 32);
  C->XorMask.assign(32 * 32, 0);
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 32; ++X) {
      QRgb V = Img.pixel(X, Y);
      size_t I = static_cast<size_t>(Y) * 32 + X;
      // The mask has one bit for each pixel, so partial alpha must become all or nothing; 128 and
      // above counts as opaque.
      bool Opaque = qAlpha(V) >= 128;
      // Colour against white where the edge is antialiased.
      int A = qAlpha(V);
      // Mixes a channel with white by its alpha. A channel of 48 at alpha 200 gives (48 * 200 +
      // 255 * 55) / 255 = 92; at 255 it is unchanged.
      auto Over = [&](int AC) { return (AC * A + 255 * (255 - A)) / 255; };
      C->AndMask[I] = Opaque ? 0 : 1;
      C->Color[I] =
          Opaque ? (0xFF000000u | (Over(qRed(V)) << 16) | (Over(qGreen(V)) << 8) | Over(qBlue(V)))
                 : 0;
    }
  return C;
}

// Returns the same handle each time for the same id, building the object on first use. Null means
// a name given as a string or an unknown id, and the callers set the error.
HICON Standard(LPCSTR AName, bool AIcon) {
  if (!IS_INTRESOURCE(AName)) return nullptr;
  uintptr_t Id = reinterpret_cast<uintptr_t>(AName);
  // Two maps are needed because the numbers overlap: 32513 is the text beam as a cursor and the
  // hand sign as an icon.
  static std::unordered_map<uintptr_t, HICON> CursorsById, IconsById;
  auto& M = AIcon ? IconsById : CursorsById;
  auto It = M.find(Id);
  if (It != M.end()) return It->second;
  std::unique_ptr<TCursorObj> C;
  if (AIcon) {
    if (Id < 32512 || Id > 32518) return nullptr;
    C = StandardIcon(Id);
  } else {
    static const uintptr_t Known[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642,
                                      32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651};
    if (std::find(std::begin(Known), std::end(Known), Id) == std::end(Known)) return nullptr;
    POINT Hot;
    TGrid G = StandardShape(Id, Hot);
    C = FromGrid(G, Hot);
  }
  // Shared makes DestroyCursor leave the object alone. Without it, one caller's destroy would
  // leave a dead handle in the map for later callers.
  C->Shared = true;
  C->StandardId = AName;
  HICON H = AddCursor(std::move(C));
  M[Id] = H;
  return H;
}

}  // namespace

// The pointer is borrowed and lasts until DestroyCursor erases the object. A null or unknown
// handle gives null.
TCursorObj* CursorFind(HICON AHandle) {
  auto& M = Cursors();
  auto It = M.find(AHandle);
  return It == M.end() ? nullptr : It->second.get();
}

// Just the standard cursors can be loaded, and they are asked for with a null instance; any other
// instance fails with the resource error.
HCURSOR LoadCursor(HINSTANCE AInstance, LPCSTR AName) {
  HICON H = AInstance ? nullptr : Standard(AName, false);
  if (!H) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return H;
}

HICON LoadIcon(HINSTANCE AInstance, LPCSTR AName) {
  HICON H = AInstance ? nullptr : Standard(AName, true);
  if (!H) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return H;
}

// Flattens the masks and colours into ARGB pixels plus a flag for inverted ones, the form the
// driver receives. Returns false for an unknown handle and then leaves AImage as it was.
bool WinGetCursorImage(HCURSOR ACursor, TCursorImage& AImage) {
  TCursorObj* C = CursorFind(ACursor);
  if (!C) return false;
  AImage = TCursorImage{};
  AImage.StandardId = C->StandardId;
  AImage.Width = C->Width;
  AImage.Height = C->Height;
  AImage.HotSpot = C->HotSpot;
  size_t N = static_cast<size_t>(C->Width) * C->Height;
  AImage.Pixels.assign(N, 0);
  AImage.Inverted.assign(N, false);
  for (size_t I = 0; I < N; ++I) {
    // AND 0 is an opaque pixel, coloured or black and white. AND 1 with a nonzero image pixel
    // means invert the screen, shown as black with the flag set. AND 1 with a zero image pixel
    // keeps the transparent 0 set above.
    if (C->AndMask[I] == 0)
      AImage.Pixels[I] =
          C->HasColor ? (C->Color[I] | 0xFF000000u) : (C->XorMask[I] ? 0xFFFFFFFFu : 0xFF000000u);
    else if (C->HasColor ? (C->Color[I] & 0xFFFFFF) != 0 : C->XorMask[I] != 0) {
      AImage.Pixels[I] = 0xFF000000u;
      AImage.Inverted[I] = true;
    }
  }
  return true;
}

// Returns the previous cursor. An unknown handle changes nothing, and null hides the cursor by
// passing the driver no image.
HCURSOR SetCursor(HCURSOR ACursor) {
  HCURSOR Old = GWinCursor;
  if (ACursor && !CursorFind(ACursor)) return Old;
  // Programs set the cursor on nearly every mouse move, so an unchanged one must not cost an image
  // conversion and a driver call.
  if (ACursor == Old) return Old;
  GWinCursor = ACursor;
  TCursorImage Img;
  bool Have = ACursor && WinGetCursorImage(ACursor, Img);
  Drv()->SetCursor_sys(ACursor, Have ? &Img : nullptr);
  return Old;
}

HCURSOR GetCursor() { return GWinCursor; }

int ShowCursor(BOOL AShow) {
  GShowCount += AShow ? 1 : -1;
  return GShowCount;
}

// Unpacks two 1-bit planes into one byte for each pixel. The planes are copied, so the caller may
// free them after the call.
HCURSOR CreateCursor(HINSTANCE /*AInstance*/, int AXHotSpot, int AYHotSpot, int AWidth, int AHeight,
                     const void* AANDPlane, const void* AXORPlane) {
  if (AWidth <= 0 || AHeight <= 0 || !AANDPlane || !AXORPlane) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto C = std::make_unique<TCursorObj>();
  C->Width = AWidth;
  C->Height = AHeight;
  C->HotSpot = POINT{AXHotSpot, AYHotSpot};
  size_t N = static_cast<size_t>(AWidth) * AHeight;
  C->AndMask.resize(N);
  C->XorMask.resize(N);
  // Rows are padded to 16 bits: a width of 17 takes 4 bytes and 33 takes 6. The caller's planes
  // must hold AHeight rows of this length.
  int RowBytes = ((AWidth + 15) / 16) * 2;
  auto* A = static_cast<const BYTE*>(AANDPlane);
  auto* X = static_cast<const BYTE*>(AXORPlane);
  for (int Y = 0; Y < AHeight; ++Y)
    for (int I = 0; I < AWidth; ++I) {
      // The leftmost pixel is the highest bit. Pixel 10 is in byte 1 under 0x80 >> 2 = 0x20.
      BYTE Bit = static_cast<BYTE>(0x80 >> (I % 8));
      C->AndMask[static_cast<size_t>(Y) * AWidth + I] = (A[Y * RowBytes + I / 8] & Bit) ? 1 : 0;
      C->XorMask[static_cast<size_t>(Y) * AWidth + I] = (X[Y * RowBytes + I / 8] & Bit) ? 1 : 0;
    }
  return AddCursor(std::move(C));
}

// Copies the pixels out of the given bitmaps into a new object, so the bitmaps remain the caller's
// to delete.
HICON CreateIconIndirect(const ICONINFO* AInfo) {
  if (!AInfo) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  TGdiBitmap* Mask = GdiGet<TGdiBitmap>(AInfo->hbmMask, OBJ_BITMAP);
  TGdiBitmap* Color = GdiGet<TGdiBitmap>(AInfo->hbmColor, OBJ_BITMAP);
  // Without a colour bitmap the mask holds two pictures, the AND half above the XOR half, so its
  // height must be even. A 32 x 64 mask makes a 32 x 32 cursor.
  if (!Mask || (!Color && Mask->Height % 2)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto C = std::make_unique<TCursorObj>();
  C->Icon = AInfo->fIcon != FALSE;
  C->Width = Color ? Color->Width : Mask->Width;
  C->Height = Color ? Color->Height : Mask->Height / 2;
  // The caller's hot spot counts for cursors alone; an icon gets its centre.
  C->HotSpot = C->Icon
                   ? POINT{C->Width / 2, C->Height / 2}
                   : POINT{static_cast<LONG>(AInfo->xHotspot), static_cast<LONG>(AInfo->yHotspot)};
  size_t N = static_cast<size_t>(C->Width) * C->Height;
  // The prefill is transparent, which is what remains where a mask is smaller than the colour
  // bitmap.
  C->AndMask.assign(N, 1);
  C->XorMask.assign(N, 0);
  TTarget MT = Mask->Target();
  for (int Y = 0; Y < C->Height && Y < Mask->Height; ++Y)
    for (int X = 0; X < C->Width && X < Mask->Width; ++X)
      C->AndMask[static_cast<size_t>(Y) * C->Width + X] = (*MT.Pixel(X, Y) & 0xFFFFFF) ? 1 : 0;
  if (Color) {
    C->HasColor = true;
    C->Color.assign(N, 0);
    TTarget CT = Color->Target();
    for (int Y = 0; Y < C->Height; ++Y)
      for (int X = 0; X < C->Width; ++X)
        C->Color[static_cast<size_t>(Y) * C->Width + X] = *CT.Pixel(X, Y) | 0xFF000000u;
  } else {
    for (int Y = 0; Y < C->Height; ++Y)
      for (int X = 0; X < C->Width; ++X)
        C->XorMask[static_cast<size_t>(Y) * C->Width + X] =
            (*MT.Pixel(X, Y + C->Height) & 0xFFFFFF) ? 1 : 0;
  }
  return AddCursor(std::move(C));
}

// The copy has its own handle and is not shared, so even a copy of a standard cursor can be
// destroyed by its holder.
HICON CopyIcon(HICON AIcon) {
  TCursorObj* C = CursorFind(AIcon);
  if (!C) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return nullptr;
  }
  auto Copy = std::make_unique<TCursorObj>(*C);
  Copy->Shared = false;
  return AddCursor(std::move(Copy));
}

BOOL DestroyCursor(HCURSOR ACursor) {
  TCursorObj* C = CursorFind(ACursor);
  if (!C) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
  }
  // Standard cursors report success but stay alive, because Standard keeps handing out the same
  // handle.
  if (C->Shared) return TRUE;
  // The current cursor is taken off first, while the object still exists, so neither GWinCursor
  // nor the driver is left with a dead handle.
  if (GWinCursor == ACursor) SetCursor(nullptr);
  Cursors().erase(ACursor);
  return TRUE;
}

BOOL DestroyIcon(HICON AIcon) { return DestroyCursor(AIcon); }

// The reverse of CreateIconIndirect. The bitmaps are made new for each call and not kept here, so
// the caller has to delete them.
BOOL GetIconInfo(HICON AIcon, ICONINFO* AInfo) {
  TCursorObj* C = CursorFind(AIcon);
  if (!C || !AInfo) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
  }
  AInfo->fIcon = C->Icon ? TRUE : FALSE;
  AInfo->xHotspot = static_cast<DWORD>(C->HotSpot.x);
  AInfo->yHotspot = static_cast<DWORD>(C->HotSpot.y);
  // Without colour the mask is made twice as high, to carry the XOR picture in its lower half.
  int MH = C->HasColor ? C->Height : C->Height * 2;
  AInfo->hbmMask = CreateBitmap(C->Width, MH, 1, 1, nullptr);
  TGdiBitmap* M = GdiGet<TGdiBitmap>(AInfo->hbmMask, OBJ_BITMAP);
  TTarget MT = M->Target();
  for (int Y = 0; Y < C->Height; ++Y)
    for (int X = 0; X < C->Width; ++X) {
      size_t I = static_cast<size_t>(Y) * C->Width + X;
      *MT.Pixel(X, Y) = C->AndMask[I] ? 0xFFFFFFFFu : 0xFF000000u;
      if (!C->HasColor) *MT.Pixel(X, Y + C->Height) = C->XorMask[I] ? 0xFFFFFFFFu : 0xFF000000u;
    }
  AInfo->hbmColor = nullptr;
  if (C->HasColor) {
    AInfo->hbmColor = CreateBitmap(C->Width, C->Height, 1, 32, nullptr);
    TGdiBitmap* B = GdiGet<TGdiBitmap>(AInfo->hbmColor, OBJ_BITMAP);
    TTarget CT = B->Target();
    for (int Y = 0; Y < C->Height; ++Y)
      for (int X = 0; X < C->Width; ++X)
        *CT.Pixel(X, Y) = C->Color[static_cast<size_t>(Y) * C->Width + X] | 0xFF000000u;
  }
  return TRUE;
}

// Draws the icon pixel by pixel into the target, scaled to the given size and limited to the clip
// region. A size of 0 means the system's size with DI_DEFAULTSIZE, otherwise the icon's own.
BOOL DrawIconEx(HDC ADC, int AX, int AY, HICON AIcon, int AWidth, int AHeight, UINT /*AStep*/,
                HBRUSH AFlickerFreeBrush, UINT AFlags) {
  TDC* D = DcFromHandle(ADC);
  TCursorObj* C = CursorFind(AIcon);
  if (!D || !C) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (AWidth == 0)
    AWidth =
        (AFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(C->Icon ? SM_CXICON : SM_CXCURSOR) : C->Width;
  if (AHeight == 0)
    AHeight =
        (AFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(C->Icon ? SM_CYICON : SM_CYCURSOR) : C->Height;
  // Nothing can be drawn into this context now, which counts as success and not as an error.
  if (!DcPrepare(D)) return TRUE;
  // The brush paints the background of the icon's area first; the transparent pixels then show it
  // instead of what was there.
  if (AFlickerFreeBrush) {
    RECT R{AX, AY, AX + AWidth, AY + AHeight};
    FillRect(ADC, &R, AFlickerFreeBrush);
  }
  POINT T = DcToTarget(D, POINT{AX, AY});
  TRgnData Clip = D->EffClip;
  // Besides limiting the drawing, this keeps I - T.x within 0 to AWidth - 1, so the source
  // position below stays inside the icon.
  Clip.Intersect(RECT{T.x, T.y, T.x + AWidth, T.y + AHeight});
  bool Mask = (AFlags & DI_MASK) != 0, Image = (AFlags & DI_IMAGE) != 0;
  for (const RECT& X : Clip.Rects())
    for (int Y = X.top; Y < X.bottom; ++Y)
      for (int I = X.left; I < X.right; ++I) {
        // Picks the nearest source pixel without smoothing. A 32-pixel icon drawn 16 wide takes
        // column 5 * 32 / 16 = 10 for target column 5.
        int SX = (I - T.x) * C->Width / AWidth, SY = (Y - T.y) * C->Height / AHeight;
        size_t K = static_cast<size_t>(SY) * C->Width + SX;
        uint32_t& P = *D->Target.Pixel(I, Y);
        // AND with all ones keeps the destination, AND with the other value clears its colour. The
        // XOR then sets the image where it was cleared, or inverts where it was kept.
        uint32_t AndV = C->AndMask[K] ? 0xFFFFFFFFu : 0xFF000000u;
        uint32_t XorV = C->HasColor ? C->Color[K] : (C->XorMask[K] ? 0xFFFFFFFFu : 0xFF000000u);
        // The image alone is copied; with the mask, dest = (dest AND mask) XOR image.
        if (Mask && Image)
          P = ((P & AndV) ^ (XorV & 0x00FFFFFFu)) | 0xFF000000u;
        else if (Mask)
          P = AndV;
        else if (Image)
          P = XorV | 0xFF000000u;
        // A monochrome target must hold just its two values, so the mixed result is reduced again.
        if (D->Target.Mono) P = RasterMono(P);
      }
  DcTouched(D, Clip.Bounds());
  return TRUE;
}

BOOL DrawIcon(HDC ADC, int AX, int AY, HICON AIcon) {
  return DrawIconEx(ADC, AX, AY, AIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

// [SECTION] The caret -----------------------------------------------------------------------------

namespace {

// The single caret of the program. Its zero size and null window mean that there is none, and
// assigning a fresh TCaret is how it is removed.
struct TCaret {
  HWND Wnd = nullptr;
  HBITMAP Bitmap = nullptr;
  int Width = 0;
  int Height = 0;
  POINT Pos;
  // Starts at 1, so a new caret stays invisible until ShowCaret. Each HideCaret adds one and needs
  // its own ShowCaret; the caret may show at 0.
  int HideCount = 1;
  bool On = false;           // drawn now
  bool PaintHidden = false;  // taken off for BeginPaint
  UINT_PTR Timer = 0;
} GCaret;

UINT GBlink = 530;

// Draws by inverting, so a second call at the same place restores the pixels. On must therefore
// match the screen, and position, size and bitmap must not change while it is true.
void CaretInvert() {
  TWnd* W = WndFind(GCaret.Wnd);
  if (!W) return;
  HDC DC = DceGet(W, nullptr, DCX_USESTYLE | DCX_CACHE);
  RECT R{GCaret.Pos.x, GCaret.Pos.y, GCaret.Pos.x + GCaret.Width, GCaret.Pos.y + GCaret.Height};
  // The value 1 is not a bitmap but asks for a grey caret, so it must be kept away from
  // SelectObject and GetObject.
  if (GCaret.Bitmap && GCaret.Bitmap != reinterpret_cast<HBITMAP>(1)) {
    HDC M = CreateCompatibleDC(DC);
    HGDIOBJ Old = SelectObject(M, GCaret.Bitmap);
    BitBlt(DC, R.left, R.top, GCaret.Width, GCaret.Height, M, 0, 0, SRCINVERT);
    // The bitmap is deselected before its context is deleted, since it belongs to the caller and
    // will be selected again at the next blink.
    SelectObject(M, Old);
    DeleteDC(M);
  } else if (GCaret.Bitmap == reinterpret_cast<HBITMAP>(1)) {
    HGDIOBJ Old = SelectObject(DC, GetStockObject(GRAY_BRUSH));
    PatBlt(DC, R.left, R.top, GCaret.Width, GCaret.Height, PATINVERT);
    SelectObject(DC, Old);
  } else {
    InvertRect(DC, &R);
  }
  ReleaseDC(GCaret.Wnd, DC);
  GCaret.On = !GCaret.On;
}

// Takes the caret off the screen if it is drawn. Call it before changing anything that CaretInvert
// reads.
void CaretOff() {
  if (GCaret.On) CaretInvert();
}

void Blink(UINT_PTR) {
  // The timer goes on while the caret is hidden or a paint is under way; such ticks are simply
  // skipped.
  if (!GCaret.Wnd || GCaret.HideCount > 0 || GCaret.PaintHidden) return;
  CaretInvert();
}

void StartBlink() {
  // Ends the old timer first, so that two never run together and the next change comes a full
  // interval from now.
  if (GCaret.Timer) TimerKillSystem(GCaret.Timer);
  GCaret.Timer = TimerSetSystem(GBlink, Blink, 0);
}

}  // namespace

// Replaces any earlier caret, and the new one starts hidden at the origin. A real bitmap's size
// overrides the given one. The bitmap is held by handle and must outlive the caret.
BOOL CreateCaret(HWND AWnd, HBITMAP ABitmap, int AWidth, int AHeight) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  DestroyCaret();
  GCaret = TCaret{};
  GCaret.Wnd = AWnd;
  GCaret.Bitmap = ABitmap;
  if (ABitmap && ABitmap != reinterpret_cast<HBITMAP>(1)) {
    BITMAP B;
    if (GetObject(ABitmap, sizeof(B), &B)) {
      AWidth = B.bmWidth;
      AHeight = B.bmHeight;
    }
  }
  // A zero size falls back to the border metric, giving a thin line that can still be seen.
  GCaret.Width = AWidth ? AWidth : GetSystemMetrics(SM_CXBORDER);
  GCaret.Height = AHeight ? AHeight : GetSystemMetrics(SM_CYBORDER);
  return TRUE;
}

BOOL DestroyCaret() {
  if (!GCaret.Wnd) return FALSE;
  // Has to come before the reset, which would lose the position and size needed to erase it.
  CaretOff();
  if (GCaret.Timer) TimerKillSystem(GCaret.Timer);
  GCaret = TCaret{};
  return TRUE;
}

BOOL ShowCaret(HWND AWnd) {
  // A caret already showing returns FALSE, which keeps the count from going below 0. A null window
  // accepts the caret whichever window has it.
  if (!GCaret.Wnd || (AWnd && AWnd != GCaret.Wnd) || GCaret.HideCount == 0) return FALSE;
  // After two HideCaret calls on a visible caret the count is 2, so the first ShowCaret leaves it
  // hidden and the second draws it.
  if (--GCaret.HideCount == 0 && !GCaret.PaintHidden) {
    if (!GCaret.On) CaretInvert();
    StartBlink();
  }
  return TRUE;
}

BOOL HideCaret(HWND AWnd) {
  if (!GCaret.Wnd || (AWnd && AWnd != GCaret.Wnd)) return FALSE;
  // The caret can be on the screen just while the count is 0, so that step alone erases it; later
  // calls merely count.
  if (GCaret.HideCount++ == 0) CaretOff();
  return TRUE;
}

BOOL SetCaretPos(int AX, int AY) {
  if (!GCaret.Wnd) return FALSE;
  // Leaves the blinking undisturbed when a program sets the same position again and again.
  if (GCaret.Pos.x == AX && GCaret.Pos.y == AY) return TRUE;
  bool Was = GCaret.On;
  // Erases at the old position, so it must come before Pos changes; inverting at the new one would
  // leave a trace behind.
  CaretOff();
  GCaret.Pos = POINT{AX, AY};
  // A visible caret is drawn at once and its interval begins anew, so it stays solid while it is
  // being moved, as in typing.
  if (Was || (GCaret.HideCount == 0 && !GCaret.PaintHidden)) {
    CaretInvert();
    StartBlink();
  }
  return TRUE;
}

BOOL GetCaretPos(LPPOINT APoint) {
  if (!APoint || !GCaret.Wnd) return FALSE;
  *APoint = GCaret.Pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return GBlink; }

// Intervals under 10 are raised to 10. A running timer is restarted, since it would otherwise keep
// the old interval.
BOOL SetCaretBlinkTime(UINT AMilliseconds) {
  GBlink = std::max<UINT>(AMilliseconds, 10);
  if (GCaret.Timer) StartBlink();
  return TRUE;
}

void CaretWindowGone(TWnd* AWnd) {
  if (GCaret.Wnd == AWnd->Handle) {
    // Makes CaretOff inside DestroyCaret do nothing, so no drawing is tried in a window that is
    // being destroyed.
    GCaret.On = false;  // the window's pixels are going anyway
    DestroyCaret();
  }
}

// Takes the caret off before the window paints. Otherwise the painting would cover an inverted
// area and the next inversion would leave marks. CaretPaintShow ends this state.
void CaretPaintHide(TWnd* AWnd) {
  if (GCaret.Wnd != AWnd->Handle || GCaret.PaintHidden) return;
  CaretOff();
  GCaret.PaintHidden = true;
}

void CaretPaintShow(TWnd* AWnd) {
  if (GCaret.Wnd != AWnd->Handle || !GCaret.PaintHidden) return;
  GCaret.PaintHidden = false;
  // The caret was taken off when painting began, so one inversion draws it again. A caret hidden
  // by its count stays off.
  if (GCaret.HideCount == 0) CaretInvert();
}

// Forgets the cursor, show count and caret without drawing or telling the driver. The cursor
// objects and their handles remain.
void CursorReset() {
  GWinCursor = nullptr;
  GShowCount = 0;
  if (GCaret.Wnd) {
    if (GCaret.Timer) TimerKillSystem(GCaret.Timer);
    GCaret = TCaret{};
  }
}
