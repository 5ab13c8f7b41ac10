// The program the end-to-end tests drive on a real X server through the desktop back end.
//
//   e2e_window window     a top-level window with a child; logs clicks, the wheel, keys and
//                         resizes; Escape ends it
//   e2e_window clip-put   puts bytes under a registered format and text on the clipboard, then
//                         keeps serving them until it is ended
//   e2e_window clip-get   prints what the clipboard holds under that format and as text
//
// Every line goes to stdout at once, so that the driving script can wait for it.

#include "win/Windows.h"
#include "win/qt/QtBackEnd.h"

#include "rtl/SysUtils.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Bytes that text conversions would damage: nul bytes, bytes above 0x7F, a trailing nul.
const unsigned char ClipBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, 'F', 'W', 0x0D, 0x0A, 0x00};
const char* const ClipFormat = "Formwright.E2E.Data";
const char* const ClipText =
    "Gr\xC3\xBC\xC3\x9F"
    "e e2e";
// Every mode ends by itself after this long, whatever the driving script does.
const UINT SafetyMs = 20000;

HWND GTop = nullptr;
HWND GChild = nullptr;
HWND GPopup = nullptr;

void Log(const std::string& ALine) {
  std::fputs((ALine + "\n").c_str(), stdout);
  std::fflush(stdout);
}

const char* Who(HWND AWnd) {
  return AWnd == GTop ? "top" : AWnd == GChild ? "child" : AWnd == GPopup ? "popup" : "other";
}

// What the X server shows at a client point of the top-level window and of the child: the
// window system's picture must have reached the desktop window.
void LogPixels() {
  auto At = [](HWND AWnd, int AX, int AY) {
    POINT P{AX, AY};
    ClientToScreen(AWnd, &P);
    QImage I = QGuiApplication::primaryScreen()->grabWindow(0, P.x, P.y, 1, 1).toImage();
    return I.isNull() ? String("none") : Format("%.6x", {int(I.pixel(0, 0) & 0xFFFFFF)});
  };
  Log("pixels top " + At(GTop, 10, 10) + " child " + At(GChild, 50, 30));
}

// A drop-down kind of window: the desktop must show it without taking the focus away.
void ShowPopup() {
  GPopup = CreateWindowEx(0, "E2eChild", "Formwright E2E popup", WS_POPUP | WS_BORDER, 150, 400, 80,
                          40, GTop, nullptr, nullptr, nullptr);
  ShowWindow(GPopup, SW_SHOWNOACTIVATE);
  Log(Format("popup shown active=%s", {Who(GetActiveWindow())}));
}

LRESULT LogProc(HWND AWnd, UINT AMsg, WPARAM AW, LPARAM AL) {
  switch (AMsg) {
    case WM_LBUTTONDOWN:
      Log(Format("WM_LBUTTONDOWN %s %d %d",
                 {Who(AWnd), int(SHORT(LOWORD(AL))), int(SHORT(HIWORD(AL)))}));
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Log(Format("%s %s vk=%d scan=%d alt=%d",
                 {AMsg == WM_KEYDOWN ? "WM_KEYDOWN" : "WM_SYSKEYDOWN", Who(AWnd), int(AW),
                  int((AL >> 16) & 0xFF), int((AL >> 29) & 1)}));
      if (AW == VK_ESCAPE) DestroyWindow(GTop);
      break;
    case WM_MOUSEWHEEL:
      Log(Format("WM_MOUSEWHEEL %s %d", {Who(AWnd), int(SHORT(HIWORD(AW)))}));
      break;
    case WM_SIZE:
      if (AWnd == GTop)
        Log(Format("WM_SIZE top %d %d", {int(SHORT(LOWORD(AL))), int(SHORT(HIWORD(AL)))}));
      break;
    case WM_CHAR:
      Log(Format("WM_CHAR %s %d", {Who(AWnd), int(AW)}));
      if (AW == 'p' && !GPopup) ShowPopup();
      if (AW == 'g') LogPixels();
      break;
    case WM_TIMER:
      if (AWnd == GTop) DestroyWindow(GTop);
      return 0;
    case WM_DESTROY:
      if (AWnd == GTop) PostQuitMessage(0);
      break;
    default:
      break;
  }
  return DefWindowProc(AWnd, AMsg, AW, AL);
}

int RunLoop() {
  MSG M;
  while (GetMessage(&M, nullptr, 0, 0) > 0) {
    TranslateMessage(&M);
    DispatchMessage(&M);
  }
  return static_cast<int>(M.wParam);
}

void RegisterClasses() {
  WNDCLASS C;
  C.lpfnWndProc = LogProc;
  C.hCursor = LoadCursor(nullptr, IDC_ARROW);
  C.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  C.lpszClassName = "E2eTop";
  RegisterClass(&C);
  C.hbrBackground = CreateSolidBrush(RGB(0x40, 0x80, 0xC0));
  C.lpszClassName = "E2eChild";
  RegisterClass(&C);
}

int WindowMode() {
  GTop = CreateWindowEx(0, "E2eTop", "Formwright E2E", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                        320, 240, nullptr, nullptr, nullptr, nullptr);
  GChild = CreateWindowEx(0, "E2eChild", "", WS_CHILD | WS_VISIBLE, 160, 20, 100, 60, GTop, nullptr,
                          nullptr, nullptr);
  if (!GTop || !GChild) {
    Log("error: no window");
    return 1;
  }
  SetFocus(GTop);
  SetTimer(GTop, 1, SafetyMs, nullptr);
  RECT R;
  GetWindowRect(GTop, &R);
  POINT O{0, 0};
  ClientToScreen(GTop, &O);
  Log(Format("ready window %d %d %d %d client %d %d",
             {int(R.left), int(R.top), int(R.right), int(R.bottom), int(O.x), int(O.y)}));
  return RunLoop();
}

String Hex(const void* AData, size_t ASize) {
  String S;
  for (size_t I = 0; I < ASize; ++I) S += Format("%.2x", {int(static_cast<const BYTE*>(AData)[I])});
  return S;
}

HGLOBAL Block(const void* AData, size_t ASize) {
  HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE, ASize);
  std::memcpy(GlobalLock(H), AData, ASize);
  GlobalUnlock(H);
  return H;
}

int ClipPutMode() {
  // A hidden owner window keeps the loop's safety timer.
  GTop = CreateWindowEx(0, "E2eTop", "Formwright E2E clipboard", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                        100, nullptr, nullptr, nullptr, nullptr);
  UINT F = RegisterClipboardFormat(ClipFormat);
  if (!GTop || !F || !OpenClipboard(GTop)) {
    Log("error: no clipboard");
    return 1;
  }
  EmptyClipboard();
  SetClipboardData(F, Block(ClipBytes, sizeof ClipBytes));
  SetClipboardData(CF_TEXT, Block(ClipText, std::strlen(ClipText) + 1));
  CloseClipboard();
  SetTimer(GTop, 1, SafetyMs, nullptr);
  Log("ready put " + Hex(ClipBytes, sizeof ClipBytes));
  return RunLoop();
}

int ClipGetMode() {
  UINT F = RegisterClipboardFormat(ClipFormat);
  if (!OpenClipboard(nullptr)) {
    Log("error: no clipboard");
    return 1;
  }
  if (HANDLE H = GetClipboardData(F)) {
    Log("data " + Hex(GlobalLock(H), GlobalSize(H)));
    GlobalUnlock(H);
  } else {
    Log("data none");
  }
  if (HANDLE H = GetClipboardData(CF_TEXT)) {
    Log("text " + String(static_cast<const char*>(GlobalLock(H))));
    GlobalUnlock(H);
  } else {
    Log("text none");
  }
  CloseClipboard();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Pixels are the window system's pixels: no scaling by the desktop.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication App(argc, argv);
  const std::string Mode = argc > 1 ? argv[1] : "window";
  int Result = 2;
  try {
    UseQtBackEnd();
    RegisterClasses();
    if (Mode == "window")
      Result = WindowMode();
    else if (Mode == "clip-put")
      Result = ClipPutMode();
    else if (Mode == "clip-get")
      Result = ClipGetMode();
    else
      Log("error: unknown mode " + Mode);
  } catch (const Exception& E) {
    Log("error: " + E.Message());
    Result = 1;
  }
  if (GTop && IsWindow(GTop)) DestroyWindow(GTop);
  ReleaseQtBackEnd();
  Log(Format("exit %d", {Result}));
  return Result;
}
