// The headless screen: its geometry and clock, pictures of windows and of the screen, artifacts,
// and the leftover check that ends every test.

#include "support/WinTest.h"

#include <QImage>
#include <QString>

#include <cstdio>

namespace {

const char* HeadlessClass() {
  static bool Done = [] {
    WNDCLASS C;
    C.lpfnWndProc = DefWindowProc;
    C.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    C.lpszClassName = "HeadlessTestWnd";
    return RegisterClass(&C) != 0;
  }();
  (void)Done;
  return "HeadlessTestWnd";
}

HWND Popup(RECT ABounds, const char* AText = "") {
  return CreateWindowEx(0, HeadlessClass(), AText, WS_POPUP | WS_VISIBLE, ABounds.left, ABounds.top,
                        ABounds.right - ABounds.left, ABounds.bottom - ABounds.top, nullptr,
                        nullptr, nullptr, nullptr);
}

void Fill(HWND AWnd, COLORREF AColor) {
  HDC DC = GetDC(AWnd);
  HBRUSH B = CreateSolidBrush(AColor);
  RECT R = Rect(0, 0, 2000, 2000);
  FillRect(DC, &R, B);
  DeleteObject(B);
  ReleaseDC(AWnd, DC);
}

TEST(HeadlessTest, TheScreenIs1920By1080At96Dpi) {
  EXPECT_TRUE(THeadlessScreen::Installed());
  EXPECT_STREQ(WinGetDriver()->Name(), "headless");
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  HDC DC = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(DC, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(DC, HORZRES), 1920);
  ReleaseDC(nullptr, DC);
  RECT Work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &Work, 0);
  EXPECT_EQ(Work, Rect(0, 0, 1920, 1080));
}

TEST(HeadlessTest, TheClockMovesOnlyWhenTheTestMovesIt) {
  DWORD T0 = GetTickCount();
  EXPECT_EQ(TestScreen().Now(), T0);
  TestPump();
  EXPECT_EQ(GetTickCount(), T0);
  TestScreen().AdvanceClock(1234);
  EXPECT_EQ(GetTickCount(), T0 + 1234);
  // Each test starts from the same clock.
  EXPECT_EQ(T0, 100000u);
}

TEST(HeadlessTest, PicturesShowWindowsAndTheScreenInZOrder) {
  HWND Below = Popup(Bounds(100, 100, 200, 100));
  HWND Above = Popup(Bounds(150, 120, 50, 50));
  TestPump();
  Fill(Below, RGB(255, 0, 0));
  Fill(Above, RGB(0, 0, 255));
  TWinPicture B = TestScreen().Capture(Below);
  ASSERT_EQ(B.Width, 200);
  ASSERT_EQ(B.Height, 100);
  // Every top-level window has a picture of its own: the one above does not cut into it.
  EXPECT_EQ(B.Pixel(60, 30), RGB(255, 0, 0));
  EXPECT_EQ(B.Count(Rect(0, 0, 200, 100), RGB(255, 0, 0)), 200 * 100);
  TWinPicture S = TestScreen().CaptureScreen();
  EXPECT_EQ(S.Pixel(160, 130), RGB(0, 0, 255));
  EXPECT_EQ(S.Pixel(110, 110), RGB(255, 0, 0));
  EXPECT_EQ(S.Pixel(10, 10), GetSysColor(COLOR_DESKTOP));
  EXPECT_EQ(S.Crop(Bounds(150, 120, 50, 50)).Count(Rect(0, 0, 50, 50), RGB(0, 0, 255)), 2500);
  DestroyWindow(Above);
  DestroyWindow(Below);
}

TEST(HeadlessTest, ArtifactsAreWrittenAsPng) {
  HWND W = Popup(Bounds(0, 0, 30, 20));
  TestPump();  // its first paint is due: after it, the picture keeps what is drawn
  Fill(W, RGB(0, 128, 255));
  String Path = TestScreen().SaveArtifact(TestScreen().Capture(W), "HeadlessTest-artifact");
  ASSERT_FALSE(Path.empty());
  QImage Img(QString::fromStdString(Path));
  ASSERT_FALSE(Img.isNull());
  EXPECT_EQ(Img.width(), 30);
  EXPECT_EQ(Img.pixel(5, 5) & 0xFFFFFF, 0x0080FFu);
  std::remove(Path.c_str());
  // A name may carry a sub-folder, which is created.
  String Sub = TestScreen().SaveArtifact(TestScreen().Capture(W), "win/sub/HeadlessTest-artifact");
  ASSERT_FALSE(Sub.empty());
  EXPECT_FALSE(QImage(QString::fromStdString(Sub)).isNull());
  std::remove(Sub.c_str());
  DestroyWindow(W);
}

TEST(HeadlessTest, TheLeftoverCheckNamesWhatATestLeftAndClearsIt) {
  HWND W = Popup(Bounds(0, 0, 10, 10), "Forgotten");
  CreateWindowEx(0, HeadlessClass(), "", WS_CHILD, 0, 0, 1, 1, W, nullptr, nullptr, nullptr);
  SetTimer(W, 1, 100, nullptr);
  HHOOK Hook = SetWindowsHookEx(
      WH_GETMESSAGE, [](int C, WPARAM AW, LPARAM AL) { return CallNextHookEx(nullptr, C, AW, AL); },
      nullptr, 0);
  ASSERT_TRUE(Hook);
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, GlobalAlloc(GMEM_MOVEABLE, 1));
  CloseClipboard();
  TestScreen().PushStep([] {});
  String Report = HeadlessTestEnd();
  EXPECT_NE(Report.find("2 window(s) left"), String::npos) << Report;
  EXPECT_NE(Report.find("\"Forgotten\""), String::npos) << Report;
  EXPECT_NE(Report.find("1 hook(s)"), String::npos) << Report;
  EXPECT_NE(Report.find("1 timer(s)"), String::npos) << Report;
  EXPECT_NE(Report.find("1 clipboard format(s)"), String::npos) << Report;
  EXPECT_NE(Report.find("1 scripted step(s)"), String::npos) << Report;
  EXPECT_FALSE(IsWindow(W));
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(HeadlessTestEnd(), "");
}

// An application's own window and its shared hint window live for the whole program: the check
// skips them, their children and their timers, and their timers keep running in the next test.
TEST(HeadlessTest, WindowsThatOutliveTestsAreNeitherReportedNorDestroyed) {
  HWND Kept = Popup(Bounds(0, 0, 10, 10), "Application");
  HWND KeptChild =
      CreateWindowEx(0, HeadlessClass(), "", WS_CHILD, 0, 0, 1, 1, Kept, nullptr, nullptr, nullptr);
  SetTimer(KeptChild, 7, 100, nullptr);
  HWND Other = Popup(Bounds(20, 0, 10, 10), "Forgotten");
  SetTimer(Other, 1, 100, nullptr);
  THeadlessScreen::SetKeepAcrossTests([Kept](HWND H) { return H == Kept; });

  String Report = HeadlessTestEnd();
  EXPECT_NE(Report.find("1 window(s) left (top-level: 'HeadlessTestWnd' \"Forgotten\")"),
            String::npos)
      << Report;
  EXPECT_NE(Report.find("1 timer(s) left"), String::npos) << Report;
  EXPECT_FALSE(IsWindow(Other));
  ASSERT_TRUE(IsWindow(Kept));
  ASSERT_TRUE(IsWindow(KeptChild));

  // The next test starts with a fresh clock; the kept timer is due one interval later.
  HeadlessTestStart();
  TestScreen().AdvanceClock(100);
  MSG M;
  ASSERT_TRUE(PeekMessage(&M, KeptChild, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(M.wParam, 7u);

  THeadlessScreen::SetKeepAcrossTests(nullptr);
  DestroyWindow(Kept);
  EXPECT_EQ(HeadlessTestEnd(), "");
}

TEST(HeadlessTest, TypedTextUsesKeysOrInputMethodCharacters) {
  HWND W = Popup(Bounds(0, 0, 10, 10));
  SetFocus(W);
  std::u16string Chars;
  TestScreen().TypeText("aB!\xC3\xA9");  // é is not on the US layout
  MSG M;
  while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&M);
    if (M.message == WM_CHAR) Chars += static_cast<char16_t>(M.wParam);
    DispatchMessage(&M);
  }
  EXPECT_EQ(Chars, u"aB!\u00E9");
  EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  DestroyWindow(W);
}

}  // namespace
