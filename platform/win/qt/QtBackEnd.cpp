// The desktop back end through Qt. One QRasterWindow per visible top-level window shows the
// window's surface (only the presented areas are repainted); what the desktop reports is kept in a
// list while Qt dispatches its events and handed to the window system after Qt returns, so that no
// window procedure ever runs inside a Qt event handler (a procedure may destroy the very window
// whose event is being handled).

#include "win/qt/QtBackEnd.h"

#include "win/Win_p.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRasterWindow>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <functional>
#include <map>

namespace {

const char* const MimePrefix = "application/x-formwright-";

class TQtDriver;
TQtDriver* GQt = nullptr;

RECT ToRect(const QRect& R) { return RECT{R.x(), R.y(), R.x() + R.width(), R.y() + R.height()}; }
QRect ToQRect(const RECT& R) { return QRect(R.left, R.top, R.right - R.left, R.bottom - R.top); }

// [SECTION] Keys ----------------------------------------------------------------------------------

struct TKeyMap {
  int Key;
  BYTE Vk;
  bool Extended;
};

// Qt's keys as virtual keys of the US layout; shifted symbols name the key that makes them.
const TKeyMap KeyTable[] = {
    {Qt::Key_Backspace, VK_BACK, false},
    {Qt::Key_Tab, VK_TAB, false},
    {Qt::Key_Backtab, VK_TAB, false},
    {Qt::Key_Return, VK_RETURN, false},
    {Qt::Key_Enter, VK_RETURN, true},
    {Qt::Key_Shift, VK_SHIFT, false},
    {Qt::Key_Control, VK_CONTROL, false},
    {Qt::Key_Alt, VK_MENU, false},
    {Qt::Key_AltGr, VK_MENU, true},
    {Qt::Key_Pause, VK_PAUSE, false},
    {Qt::Key_CapsLock, VK_CAPITAL, false},
    {Qt::Key_Escape, VK_ESCAPE, false},
    {Qt::Key_Space, VK_SPACE, false},
    {Qt::Key_PageUp, VK_PRIOR, true},
    {Qt::Key_PageDown, VK_NEXT, true},
    {Qt::Key_End, VK_END, true},
    {Qt::Key_Home, VK_HOME, true},
    {Qt::Key_Left, VK_LEFT, true},
    {Qt::Key_Up, VK_UP, true},
    {Qt::Key_Right, VK_RIGHT, true},
    {Qt::Key_Down, VK_DOWN, true},
    {Qt::Key_Print, VK_SNAPSHOT, true},
    {Qt::Key_Insert, VK_INSERT, true},
    {Qt::Key_Delete, VK_DELETE, true},
    {Qt::Key_Meta, VK_LWIN, true},
    {Qt::Key_Super_L, VK_LWIN, true},
    {Qt::Key_Super_R, VK_LWIN + 1, true},
    {Qt::Key_Menu, VK_APPS, true},
    {Qt::Key_NumLock, VK_NUMLOCK, true},
    {Qt::Key_ScrollLock, VK_SCROLL, false},
    {Qt::Key_Semicolon, VK_OEM_1, false},
    {Qt::Key_Colon, VK_OEM_1, false},
    {Qt::Key_Equal, VK_OEM_PLUS, false},
    {Qt::Key_Plus, VK_OEM_PLUS, false},
    {Qt::Key_Comma, VK_OEM_COMMA, false},
    {Qt::Key_Less, VK_OEM_COMMA, false},
    {Qt::Key_Minus, VK_OEM_MINUS, false},
    {Qt::Key_Underscore, VK_OEM_MINUS, false},
    {Qt::Key_Period, VK_OEM_PERIOD, false},
    {Qt::Key_Greater, VK_OEM_PERIOD, false},
    {Qt::Key_Slash, VK_OEM_2, false},
    {Qt::Key_Question, VK_OEM_2, false},
    {Qt::Key_QuoteLeft, VK_OEM_3, false},
    {Qt::Key_AsciiTilde, VK_OEM_3, false},
    {Qt::Key_BracketLeft, VK_OEM_4, false},
    {Qt::Key_BraceLeft, VK_OEM_4, false},
    {Qt::Key_Backslash, VK_OEM_5, false},
    {Qt::Key_Bar, VK_OEM_5, false},
    {Qt::Key_BracketRight, VK_OEM_6, false},
    {Qt::Key_BraceRight, VK_OEM_6, false},
    {Qt::Key_Apostrophe, VK_OEM_7, false},
    {Qt::Key_QuoteDbl, VK_OEM_7, false},
    {Qt::Key_Exclam, '1', false},
    {Qt::Key_At, '2', false},
    {Qt::Key_NumberSign, '3', false},
    {Qt::Key_Dollar, '4', false},
    {Qt::Key_Percent, '5', false},
    {Qt::Key_AsciiCircum, '6', false},
    {Qt::Key_Ampersand, '7', false},
    {Qt::Key_Asterisk, '8', false},
    {Qt::Key_ParenLeft, '9', false},
    {Qt::Key_ParenRight, '0', false},
};

// The virtual key of a Qt key event (0 when it has none) and whether it is an extended key.
BYTE VirtualKey(const QKeyEvent* AEvent, bool& AExtended) {
  const int K = AEvent->key();
  const bool Keypad = AEvent->modifiers() & Qt::KeypadModifier;
  AExtended = false;
  if (Keypad) {
    if (K >= Qt::Key_0 && K <= Qt::Key_9) return static_cast<BYTE>(VK_NUMPAD0 + (K - Qt::Key_0));
    switch (K) {
      case Qt::Key_Asterisk:
        return VK_MULTIPLY;
      case Qt::Key_Plus:
        return VK_ADD;
      case Qt::Key_Minus:
        return VK_SUBTRACT;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return VK_DECIMAL;
      case Qt::Key_Slash:
        AExtended = true;
        return VK_DIVIDE;
      case Qt::Key_Enter:
        AExtended = true;
        return VK_RETURN;
      default:
        break;
    }
  }
  if (K >= Qt::Key_A && K <= Qt::Key_Z) return static_cast<BYTE>('A' + (K - Qt::Key_A));
  if (K >= Qt::Key_0 && K <= Qt::Key_9) return static_cast<BYTE>('0' + (K - Qt::Key_0));
  if (K >= Qt::Key_F1 && K <= Qt::Key_F24) return static_cast<BYTE>(VK_F1 + (K - Qt::Key_F1));
  for (const TKeyMap& M : KeyTable)
    if (M.Key == K) {
      // The keypad's navigation keys (Num Lock off) are the plain ones, not extended.
      AExtended = M.Extended && !Keypad;
      return M.Vk;
    }
  return 0;
}

// [SECTION] The desktop window of a top-level window ----------------------------------------------

class TQtWindow : public QRasterWindow {
 public:
  explicit TQtWindow(HWND AWnd) : Wnd(AWnd) {}

  HWND Wnd;
  bool Popup = false;  // frameless, top-most, never activated
  // The rectangles the window system asked for lately: Qt reports them back (late, after the
  // desktop applied them) and they are not the user's doing.
  std::deque<RECT> Asked;

  void Ask(const RECT& ARect) {
    Asked.push_back(ARect);
    if (Asked.size() > 8) Asked.pop_front();
  }

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  bool event(QEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override { Key(AEvent, true); }
  void keyReleaseEvent(QKeyEvent* AEvent) override { Key(AEvent, false); }
  void closeEvent(QCloseEvent* AEvent) override;
  void moveEvent(QMoveEvent*) override { GeometryChanged(); }
  void resizeEvent(QResizeEvent*) override { GeometryChanged(); }

 private:
  void Mouse(QMouseEvent* AEvent);
  void Key(QKeyEvent* AEvent, bool ADown);
  void GeometryChanged();
};

// [SECTION] The driver ----------------------------------------------------------------------------

class TQtDriver : public TWinDriver {
 public:
  TQtDriver() {
    QClipboard* C = QGuiApplication::clipboard();
    ClipboardConnection = QObject::connect(C, &QClipboard::changed, [this](QClipboard::Mode M) {
      if (M == QClipboard::Clipboard && !QGuiApplication::clipboard()->ownsClipboard())
        ClipboardDirty = true;
    });
  }
  ~TQtDriver() override {
    QObject::disconnect(ClipboardConnection);
    for (auto& [H, W] : Windows) delete W;
  }

  const char* Name() const override { return "qt"; }

  RECT ScreenRect_sys() override {
    QScreen* S = QGuiApplication::primaryScreen();
    return S ? ToRect(S->geometry()) : TWinDriver::ScreenRect_sys();
  }
  RECT WorkArea_sys() override {
    QScreen* S = QGuiApplication::primaryScreen();
    return S ? ToRect(S->availableGeometry()) : TWinDriver::WorkArea_sys();
  }

  // The desktop window is made when the window is first shown: many top-level windows never are.
  void CreateSurface_sys(HWND) override {}

  void DestroySurface_sys(HWND AWnd) override {
    auto It = Windows.find(AWnd);
    if (It == Windows.end()) return;
    TQtWindow* W = It->second;
    Windows.erase(It);
    if (GrabWindow == W) GrabWindow = nullptr;
    delete W;
  }

  void ShowSurface_sys(HWND AWnd, bool AVisible, bool AActivate) override {
    if (!AVisible) {
      if (TQtWindow* W = Find(AWnd)) W->hide();
      return;
    }
    TWnd* T = WndFind(AWnd);
    if (!T) return;
    TQtWindow* W = Ensure(AWnd);
    ApplyStyle(W, T->Style, T->ExStyle);
    RECT R = WndScreenWindowRect(T);
    W->Ask(R);
    W->setGeometry(ToQRect(R));
    W->show();
    if (AActivate && !W->Popup) W->requestActivate();
  }

  void MoveSurface_sys(HWND AWnd, const RECT& AWindowRect) override {
    TQtWindow* W = Find(AWnd);
    if (!W) return;
    TWnd* T = WndFind(AWnd);
    RECT R = T ? WndScreenWindowRect(T) : AWindowRect;
    if (ToQRect(R) == W->geometry()) return;
    W->Ask(R);
    W->setGeometry(ToQRect(R));
  }

  void ZOrderSurface_sys(HWND AWnd, HWND AInsertAfter) override {
    // Only "to the top" has a faithful desktop equivalent; other places are left to the desktop.
    if (TQtWindow* W = Find(AWnd); W && !AInsertAfter && W->isVisible()) W->raise();
  }

  void SetSurfaceText_sys(HWND AWnd, const String& AText) override {
    if (TQtWindow* W = Find(AWnd)) W->setTitle(QString::fromStdString(AText));
  }

  void SetSurfaceStyle_sys(HWND AWnd, DWORD AStyle, DWORD AExStyle) override {
    TQtWindow* W = Find(AWnd);
    if (!W) return;
    bool Visible = W->isVisible();
    if (ApplyStyle(W, AStyle, AExStyle) && Visible) W->show();
  }

  void Present_sys(HWND AWnd, const TWinSurface&, const RECT& AChanged) override {
    if (TQtWindow* W = Find(AWnd); W && W->isVisible()) W->update(ToQRect(AChanged));
  }

  void SetActiveWindow_sys(HWND AWnd) override {
    TQtWindow* W = Find(AWnd);
    if (W && W->isVisible() && !W->Popup && !W->isActive()) W->requestActivate();
  }

  void SetCursor_sys(HCURSOR ACursor, const TCursorImage* AImage) override {
    if (HaveCursor && ACursor == CursorHandle) return;
    HaveCursor = true;
    CursorHandle = ACursor;
    Cursor = MakeCursor(ACursor, AImage);
    for (auto& [H, W] : Windows) W->setCursor(Cursor);
  }

  void SetCursorPos_sys(POINT APoint) override { QCursor::setPos(APoint.x, APoint.y); }

  void SetCapture_sys(HWND AWnd) override {
    TQtWindow* W = nullptr;
    if (AWnd)
      if (TWnd* T = WndFind(AWnd)) W = Find(WndTopLevel(T)->Handle);
    if (W == GrabWindow) return;
    if (GrabWindow) GrabWindow->setMouseGrabEnabled(false);
    GrabWindow = W;
    if (W && W->isVisible()) W->setMouseGrabEnabled(true);
  }

  void ClipCursor_sys(const RECT* ARect) override {
    Clipped = ARect != nullptr;
    if (ARect) {
      Clip = *ARect;
      Confine(QCursor::pos());
    }
  }

  void Beep_sys(UINT) override { QApplication::beep(); }

  void ClipboardChanged_sys() override;
  bool ClipboardImport_sys() override;

  void ProcessEvents_sys() override {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Replay();
  }

  void WaitForEvents_sys(DWORD ATimeout) override {
    if (!Pending.empty()) {
      Replay();
      return;
    }
    if (ATimeout == 0) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
      // The timer only wakes the wait up when the window system's next timer is due.
      QTimer Wake;
      Wake.setSingleShot(true);
      if (ATimeout != INFINITE) Wake.start(static_cast<int>(std::min<DWORD>(ATimeout, INT_MAX)));
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    Replay();
  }

  // [SECTION] Reports from the desktop windows ----------------------------------------------------

  void Report(std::function<void()> AReport) { Pending.push_back(std::move(AReport)); }

  // Runs what the desktop reported, oldest first; a nested message loop started by one of them
  // goes on with the rest.
  void Replay() {
    while (!Pending.empty()) {
      std::function<void()> R = std::move(Pending.front());
      Pending.pop_front();
      R();
    }
  }

  // Keeps the pointer inside the ClipCursor rectangle on the desktop too; the window system
  // confines its own cursor position whatever the desktop does.
  QPoint Confine(QPoint AGlobal) {
    if (!Clipped || RectEmpty(Clip)) return AGlobal;
    QPoint P(std::clamp(AGlobal.x(), int(Clip.left), int(Clip.right) - 1),
             std::clamp(AGlobal.y(), int(Clip.top), int(Clip.bottom) - 1));
    if (P != AGlobal) QCursor::setPos(P);
    return P;
  }

  bool IsOurs(QWindow* AWindow) const {
    for (auto& [H, W] : Windows)
      if (W == AWindow) return true;
    return false;
  }

  TQtWindow* Find(HWND AWnd) const {
    auto It = Windows.find(AWnd);
    return It == Windows.end() ? nullptr : It->second;
  }

 private:
  TQtWindow* Ensure(HWND AWnd) {
    if (TQtWindow* W = Find(AWnd)) return W;
    auto* W = new TQtWindow(AWnd);
    Windows[AWnd] = W;
    if (TWnd* T = WndFind(AWnd)) W->setTitle(QString::fromStdString(T->Text));
    if (HaveCursor) W->setCursor(Cursor);
    return W;
  }

  // The desktop's window kind for the window's styles; true when the flags changed.
  bool ApplyStyle(TQtWindow* W, DWORD AStyle, DWORD AExStyle) {
    const bool Framed = (AStyle & WS_CAPTION) == WS_CAPTION || (AStyle & WS_THICKFRAME);
    Qt::WindowFlags F;
    W->Popup = false;
    if (Framed) {
      F = (AExStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
      F |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      if (AStyle & WS_SYSMENU) F |= Qt::WindowSystemMenuHint;
      if (AStyle & WS_MINIMIZEBOX) F |= Qt::WindowMinimizeButtonHint;
      if (AStyle & WS_MAXIMIZEBOX) F |= Qt::WindowMaximizeButtonHint;
      if (AExStyle & WS_EX_TOPMOST) F |= Qt::WindowStaysOnTopHint;
    } else if (AStyle & WS_POPUP) {
      // Menus, drop-down lists, hints: the window system manages them entirely.
      W->Popup = true;
      F = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
          Qt::WindowStaysOnTopHint;
    } else {
      F = Qt::Window | Qt::FramelessWindowHint;
      if (AExStyle & WS_EX_TOPMOST) F |= Qt::WindowStaysOnTopHint;
    }
    if (AExStyle & WS_EX_NOACTIVATE) F |= Qt::WindowDoesNotAcceptFocus;
    if (W->flags() == F) return false;
    W->setFlags(F);
    // The owner keeps its owned windows above it on the desktop too.
    if (TWnd* T = WndFind(W->Wnd); T && T->Owner)
      if (TQtWindow* O = Find(T->Owner->Handle)) W->setTransientParent(O);
    return true;
  }

  static QCursor MakeCursor(HCURSOR ACursor, const TCursorImage* AImage) {
    if (!ACursor) return QCursor(Qt::BlankCursor);
    if (!AImage) return QCursor(Qt::ArrowCursor);
    static const std::pair<LPCSTR, Qt::CursorShape> Standard[] = {
        {IDC_ARROW, Qt::ArrowCursor},        {IDC_IBEAM, Qt::IBeamCursor},
        {IDC_WAIT, Qt::WaitCursor},          {IDC_CROSS, Qt::CrossCursor},
        {IDC_UPARROW, Qt::UpArrowCursor},    {IDC_SIZE, Qt::SizeAllCursor},
        {IDC_SIZEALL, Qt::SizeAllCursor},    {IDC_SIZENWSE, Qt::SizeFDiagCursor},
        {IDC_SIZENESW, Qt::SizeBDiagCursor}, {IDC_SIZEWE, Qt::SizeHorCursor},
        {IDC_SIZENS, Qt::SizeVerCursor},     {IDC_NO, Qt::ForbiddenCursor},
        {IDC_HAND, Qt::PointingHandCursor},  {IDC_APPSTARTING, Qt::BusyCursor},
        {IDC_HELP, Qt::WhatsThisCursor},     {IDC_ICON, Qt::ArrowCursor},
    };
    if (AImage->StandardId)
      for (auto& [Id, Shape] : Standard)
        if (Id == AImage->StandardId) return QCursor(Shape);
    if (AImage->Width <= 0 || AImage->Height <= 0 ||
        AImage->Pixels.size() < size_t(AImage->Width) * AImage->Height)
      return QCursor(Qt::ArrowCursor);
    QImage Img(AImage->Width, AImage->Height, QImage::Format_ARGB32);
    for (int Y = 0; Y < AImage->Height; ++Y)
      std::memcpy(Img.scanLine(Y), AImage->Pixels.data() + size_t(Y) * AImage->Width,
                  size_t(AImage->Width) * 4);
    // Desktop cursors cannot invert the screen: inverting pixels stay opaque black.
    return QCursor(QPixmap::fromImage(Img), AImage->HotSpot.x, AImage->HotSpot.y);
  }

  std::map<HWND, TQtWindow*> Windows;
  std::deque<std::function<void()>> Pending;
  TQtWindow* GrabWindow = nullptr;
  bool HaveCursor = false;
  HCURSOR CursorHandle = nullptr;
  QCursor Cursor;
  bool Clipped = false;
  RECT Clip{};
  QMetaObject::Connection ClipboardConnection;
  // Another program's content has not been read yet (true at start: it may have been there).
  bool ClipboardDirty = true;
  // The back end itself is reading or writing the window system's clipboard.
  bool ClipboardBusy = false;
};

// [SECTION] The clipboard -------------------------------------------------------------------------

struct TClipboardBusy {
  bool& Flag;
  explicit TClipboardBusy(bool& AFlag) : Flag(AFlag) { Flag = true; }
  ~TClipboardBusy() { Flag = false; }
};

QByteArray BlockBytes(HANDLE AData) {
  SIZE_T N = GlobalSize(AData);
  const void* P = GlobalLock(AData);
  if (!P) return QByteArray();
  QByteArray B(static_cast<const char*>(P), static_cast<qsizetype>(N));
  GlobalUnlock(AData);
  return B;
}

HGLOBAL BytesBlock(const QByteArray& ABytes) {
  HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(ABytes.size()));
  if (!H) return nullptr;
  if (!ABytes.isEmpty()) {
    std::memcpy(GlobalLock(H), ABytes.constData(), static_cast<size_t>(ABytes.size()));
    GlobalUnlock(H);
  }
  return H;
}

void TQtDriver::ClipboardChanged_sys() {
  if (ClipboardBusy) return;
  TClipboardBusy Busy(ClipboardBusy);
  if (!OpenClipboard(nullptr)) return;
  auto* M = new QMimeData;
  bool Any = false;
  for (UINT F = EnumClipboardFormats(0); F; F = EnumClipboardFormats(F)) {
    if (F == CF_UNICODETEXT) {
      if (HANDLE H = GetClipboardData(F)) {
        QByteArray B = BlockBytes(H);
        const auto* W = reinterpret_cast<const char16_t*>(B.constData());
        qsizetype Len = 0;
        while (Len * 2 + 1 < B.size() && W[Len]) ++Len;
        M->setText(QString::fromUtf16(W, Len));
        Any = true;
      }
    } else if (F >= 0xC000) {
      char Name[256];
      int N = GetClipboardFormatName(F, Name, sizeof Name);
      HANDLE H = N > 0 ? GetClipboardData(F) : nullptr;
      if (H) {
        M->setData(QString::fromLatin1(MimePrefix) + QString::fromUtf8(Name, N), BlockBytes(H));
        Any = true;
      }
    }
  }
  CloseClipboard();
  QClipboard* C = QGuiApplication::clipboard();
  if (Any) {
    C->setMimeData(M);
  } else {
    delete M;
    if (C->ownsClipboard()) C->clear();
  }
  ClipboardDirty = false;
}

bool TQtDriver::ClipboardImport_sys() {
  if (ClipboardBusy || !ClipboardDirty) return false;
  QClipboard* C = QGuiApplication::clipboard();
  ClipboardDirty = false;
  if (C->ownsClipboard()) return false;
  TClipboardBusy Busy(ClipboardBusy);
  const QMimeData* M = C->mimeData();
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  if (M) {
    const QString Prefix = QString::fromLatin1(MimePrefix);
    for (const QString& Mime : M->formats()) {
      if (!Mime.startsWith(Prefix) || Mime.size() == Prefix.size()) continue;
      UINT F = RegisterClipboardFormat(Mime.mid(Prefix.size()).toUtf8().constData());
      if (HGLOBAL H = F ? BytesBlock(M->data(Mime)) : nullptr)
        if (!SetClipboardData(F, H)) GlobalFree(H);
    }
    if (M->hasText()) {
      QString T = M->text();
      QByteArray B(reinterpret_cast<const char*>(T.utf16()), (T.size() + 1) * 2);
      if (HGLOBAL H = BytesBlock(B))
        if (!SetClipboardData(CF_UNICODETEXT, H)) GlobalFree(H);
    }
  }
  CloseClipboard();
  return true;
}

// [SECTION] The desktop window's events -----------------------------------------------------------

// Both presented areas and areas the desktop lost come here: the surface always holds the picture.
void TQtWindow::paintEvent(QPaintEvent* AEvent) {
  QPainter P(this);
  TWinSurface S;
  if (!WinGetSurface(Wnd, S) || !S.Pixels) {
    P.fillRect(AEvent->rect(), QColor(0xF0, 0xF0, 0xF0));
    return;
  }
  QImage Img(reinterpret_cast<const uchar*>(S.Pixels), S.Width, S.Height,
             static_cast<qsizetype>(S.Stride) * 4, QImage::Format_RGB32);
  const QRect Whole(0, 0, S.Width, S.Height);
  for (const QRect& R : AEvent->region()) {
    QRect In = R & Whole;
    if (!In.isEmpty()) P.drawImage(In.topLeft(), Img, In);
    // While the desktop window and the surface disagree on the size (a resize on its way), the
    // rest shows the button face instead of garbage.
    for (const QRect& Out : QRegion(R).subtracted(QRegion(Whole)))
      P.fillRect(Out, QColor(0xF0, 0xF0, 0xF0));
  }
}

bool TQtWindow::event(QEvent* AEvent) {
  switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      Mouse(static_cast<QMouseEvent*>(AEvent));
      return true;
    case QEvent::MouseButtonDblClick:
      // Qt sent the press already; the window system finds double clicks itself.
      return true;
    case QEvent::Wheel: {
      auto* E = static_cast<QWheelEvent*>(AEvent);
      QPoint G = E->globalPosition().toPoint();
      QPoint D = E->angleDelta();
      POINT P{G.x(), G.y()};
      if (D.y()) GQt->Report([=] { WinEventMouseWheel(D.y(), false, P); });
      if (D.x()) GQt->Report([=] { WinEventMouseWheel(-D.x(), true, P); });
      return true;
    }
    case QEvent::Leave: {
      // The window system notices the pointer leaving (WM_MOUSELEAVE) by where it is now.
      QPoint G = QCursor::pos();
      POINT P{G.x(), G.y()};
      GQt->Report([P] { WinEventMouseMove(P); });
      break;
    }
    case QEvent::FocusIn: {
      HWND H = Wnd;
      GQt->Report([H] { WinEventActivate(H, true); });
      break;
    }
    case QEvent::FocusOut: {
      HWND H = Wnd;
      GQt->Report([H] {
        // Focus that moved to another of the program's windows activates that one instead.
        QWindow* Now = QGuiApplication::focusWindow();
        if (!Now || !GQt->IsOurs(Now)) WinEventActivate(H, false);
      });
      break;
    }
    default:
      break;
  }
  return QRasterWindow::event(AEvent);
}

void TQtWindow::Mouse(QMouseEvent* AEvent) {
  QPoint G = GQt->Confine(AEvent->globalPosition().toPoint());
  POINT P{G.x(), G.y()};
  if (AEvent->type() == QEvent::MouseMove) {
    GQt->Report([P] { WinEventMouseMove(P); });
    return;
  }
  TWinMouseButton B;
  switch (AEvent->button()) {
    case Qt::LeftButton:
      B = wmbLeft;
      break;
    case Qt::RightButton:
      B = wmbRight;
      break;
    case Qt::MiddleButton:
      B = wmbMiddle;
      break;
    case Qt::BackButton:
      B = wmbX1;
      break;
    case Qt::ForwardButton:
      B = wmbX2;
      break;
    default:
      return;
  }
  bool Down = AEvent->type() == QEvent::MouseButtonPress;
  // A press is where the pointer is: the window system's cursor goes there first.
  GQt->Report([P, B, Down] {
    WinEventMouseMove(P);
    WinEventMouseButton(B, Down, P);
  });
}

void TQtWindow::Key(QKeyEvent* AEvent, bool ADown) {
  // Auto-repeat comes from the desktop as release-press pairs; Win32 repeats presses only.
  if (!ADown && AEvent->isAutoRepeat()) return;
  bool Extended = false;
  BYTE Vk = VirtualKey(AEvent, Extended);
  if (Vk) GQt->Report([=] { WinEventKey(Vk, ADown, 0, Extended); });
  if (!ADown) return;
  // TranslateMessage makes the US layout's characters from the key; what it cannot make (another
  // layout's letters, dead keys, keys without a virtual key) arrives as characters.
  const QString Text = AEvent->text();
  bool Translated = Vk != 0;
  for (QChar C : Text)
    if (C.unicode() >= 0x80) Translated = false;
  if (Translated) return;
  for (QChar C : Text) {
    char16_t U = C.unicode();
    if (U >= 0x20 || !Vk) GQt->Report([U] { WinEventChar(U); });
  }
}

void TQtWindow::closeEvent(QCloseEvent* AEvent) {
  // The window system decides: WM_SYSCOMMAND SC_CLOSE, then WM_CLOSE, as from its own frame.
  AEvent->ignore();
  HWND H = Wnd;
  GQt->Report([H] { WinEventClose(H); });
}

void TQtWindow::GeometryChanged() {
  RECT R = ToRect(geometry());
  auto It = std::find_if(Asked.begin(), Asked.end(), [&](const RECT& A) { return A == R; });
  if (It != Asked.end()) {
    Asked.erase(Asked.begin(), It + 1);
    return;
  }
  HWND H = Wnd;
  GQt->Report([H, R] {
    TWnd* T = WndFind(H);
    if (!T || WndScreenWindowRect(T) == R) return;
    WinEventMoved(H, R);
  });
}

}  // namespace

void UseQtBackEnd() {
  if (GQt) {
    WinSetDriver(GQt);
    return;
  }
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw Exception("The desktop back end needs a QGuiApplication (or QApplication) first");
  GQt = new TQtDriver;
  WinSetDriver(GQt);
}

void ReleaseQtBackEnd() {
  if (!GQt) return;
  if (WinGetDriver() == GQt) WinSetDriver(nullptr);
  delete GQt;
  GQt = nullptr;
}

bool QtBackEndInstalled() { return GQt && WinGetDriver() == GQt; }
