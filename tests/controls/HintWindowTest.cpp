// THintWindow: the rectangle of a hint text, the hint-ending message table, showing a hint on
// the desktop without activation, and its picture.

#include <gtest/gtest.h>

#include "controls/Application.h"
#include "controls/HintWindow.h"
#include "controls/Screen.h"
#include "support/WinTest.h"

#include <vector>

namespace {

// Text measured independently of DrawText's rectangle: the widths of single lines and the font's
// line height, in the hint window's font.
struct TTextMeasure {
  explicit TTextMeasure(TFont* AFont) {
    DC = CreateCompatibleDC(nullptr);
    Old = SelectObject(DC, AFont->GetHandle());
    TEXTMETRIC TM;
    GetTextMetrics(DC, &TM);
    LineHeight = TM.tmHeight;
  }
  ~TTextMeasure() {
    SelectObject(DC, Old);
    DeleteDC(DC);
  }
  Integer Width(const String& AText) const {
    SIZE S{};
    GetTextExtentPoint32(DC, AText.c_str(), static_cast<int>(AText.size()), &S);
    return S.cx;
  }
  HDC DC = nullptr;
  HGDIOBJ Old = nullptr;
  Integer LineHeight = 0;
};

}  // namespace

TEST(HintWindow, CalcHintRectAddsTheMarginsToTheTextRectangle) {
  THintWindow* H = THintWindow::Create(nullptr);
  const TTextMeasure M(H->GetFont());
  ASSERT_GT(M.LineHeight, 0);
  const Integer ExtraW = 2 * HintTextMarginX;
  const Integer ExtraH = 2 * HintTextMarginY;

  struct TCase {
    const char* Text;
    Integer MaxWidth;
    Integer Width;  // expected width of the text rectangle, -1: at most MaxWidth
    Integer Lines;  // expected number of lines, -1: more than one
  };
  const TCase Cases[] = {
      {"Hint", 1920, M.Width("Hint"), 1},
      {"Button1: TButton", 1920, M.Width("Button1: TButton"), 1},
      // DT_NOPREFIX: the ampersand is shown and measured, nothing is underlined.
      {"&Save && close", 1920, M.Width("&Save && close"), 1},
      // Explicit line breaks: the widest line decides.
      {"short\nthe longer line", 1920, M.Width("the longer line"), 2},
      // Word wrap inside MaxWidth.
      {"a hint long enough to be wrapped onto several lines by the window", 120, -1, -1},
      // One word wider than MaxWidth is not broken: the rectangle grows past MaxWidth.
      {"Unbreakablewordwiderthanthelimit", 40, M.Width("Unbreakablewordwiderthanthelimit"), 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    const TRect R = H->CalcHintRect(C.MaxWidth, C.Text, nullptr);
    EXPECT_EQ(R.left, 0);
    EXPECT_EQ(R.top, 0);
    if (C.Width >= 0) {
      EXPECT_EQ(R.Width(), C.Width + ExtraW);
    } else {
      EXPECT_LE(R.Width(), C.MaxWidth + ExtraW);
      EXPECT_GT(R.Width(), ExtraW);
    }
    if (C.Lines >= 0) {
      EXPECT_EQ(R.Height(), C.Lines * M.LineHeight + ExtraH);
    } else {
      EXPECT_GE(R.Height(), 2 * M.LineHeight + ExtraH);
      EXPECT_EQ((R.Height() - ExtraH) % M.LineHeight, 0);
    }
  }
  // A wider limit never gives more lines.
  const char* Long = "a hint long enough to be wrapped onto several lines by the window";
  EXPECT_LT(H->CalcHintRect(400, Long, nullptr).Height(),
            H->CalcHintRect(120, Long, nullptr).Height());
  // Measuring makes no window.
  EXPECT_FALSE(H->HandleAllocated());
  H->Free();
}

TEST(HintWindow, TakesTheApplicationsHintColourAndTheScreensHintFont) {
  const TColor Old = Application->GetHintColor();
  EXPECT_EQ(Old, clInfoBk);
  Application->SetHintColor(clAqua);
  THintWindow* H = THintWindow::Create(nullptr);
  EXPECT_EQ(H->GetColor(), clAqua);
  TFont* F = Screen->GetHintFont();
  EXPECT_EQ(H->GetFont()->GetName(), F->GetName());
  EXPECT_EQ(H->GetFont()->GetHeight(), F->GetHeight());
  EXPECT_EQ(H->GetFont()->GetColor(), F->GetColor());
  H->Free();
  Application->SetHintColor(Old);
}

TEST(HintWindow, IsHintMsgEndsHintsOnInputAndActivationButNotOnPlainMoves) {
  struct TCase {
    UINT Message;
    bool Ends;
  };
  const TCase Cases[] = {
      {WM_KEYDOWN, true},         {WM_KEYUP, true},         {WM_CHAR, true},
      {WM_SYSKEYDOWN, true},      {WM_SYSCHAR, true},       {WM_DEADCHAR, true},
      {WM_LBUTTONDOWN, true},     {WM_LBUTTONUP, true},     {WM_LBUTTONDBLCLK, true},
      {WM_RBUTTONDOWN, true},     {WM_RBUTTONUP, true},     {WM_MBUTTONDOWN, true},
      {WM_XBUTTONDOWN, true},     {WM_MOUSEWHEEL, true},    {WM_MOUSEHWHEEL, true},
      {WM_NCMOUSEMOVE, true},     {WM_NCLBUTTONDOWN, true}, {WM_NCRBUTTONDOWN, true},
      {WM_NCLBUTTONDBLCLK, true}, {WM_NCXBUTTONDOWN, true}, {WM_ACTIVATE, true},
      {WM_ACTIVATEAPP, true},     {CM_ACTIVATE, true},      {CM_DEACTIVATE, true},
      {CM_APPKEYDOWN, true},      {CM_APPSYSCOMMAND, true}, {WM_COMMAND, true},
      {WM_MOUSEMOVE, false},      {WM_MOUSELEAVE, false},   {WM_MOUSEHOVER, false},
      {WM_NCMOUSELEAVE, false},   {WM_TIMER, false},        {WM_PAINT, false},
      {WM_SETCURSOR, false},      {WM_NCHITTEST, false},    {WM_SYSCOMMAND, false},
      {WM_NULL, false},           {CM_MOUSEENTER, false},   {CM_MOUSELEAVE, false},
  };
  THintWindow* H = THintWindow::Create(nullptr);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "message 0x" << std::hex << C.Message);
    MSG M{};
    M.message = C.Message;
    EXPECT_EQ(H->IsHintMsg(M), C.Ends);
  }
  H->Free();
}

namespace {

// A plain top-level window standing for a form: it records the clicks it gets, paints a face
// with a line of text, and is active with the focus when the test starts.
struct THintFormWindow {
  THintFormWindow() {
    static bool Registered = false;
    if (!Registered) {
      WNDCLASS C;
      C.lpfnWndProc = &Proc;
      C.hInstance = GetModuleHandle(nullptr);
      C.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
      C.lpszClassName = "THintTestForm";
      RegisterClass(&C);
      Registered = true;
    }
    Wnd = CreateWindowEx(0, "THintTestForm", "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 200,
                         320, 140, nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
    SetActiveWindow(Wnd);
    SetFocus(Wnd);
    TestPump();
    Clicks() = 0;
  }
  ~THintFormWindow() { DestroyWindow(Wnd); }
  static int& Clicks() {
    static int N = 0;
    return N;
  }
  static LRESULT Proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (AMsg == WM_LBUTTONDOWN) ++Clicks();
    if (AMsg == WM_PAINT) {
      PAINTSTRUCT PS;
      HDC DC = BeginPaint(AWnd, &PS);
      SetBkMode(DC, TRANSPARENT);
      TextOut(DC, 12, 12, "Point at the button for its hint", 32);
      RECT B{12, 40, 112, 66};
      DrawEdge(DC, &B, EDGE_RAISED, BF_RECT | BF_MIDDLE);
      EndPaint(AWnd, &PS);
      return 0;
    }
    return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
  }
  HWND Wnd = nullptr;
};

TRect WindowRectOf(HWND AWnd) {
  RECT R;
  GetWindowRect(AWnd, &R);
  return TRect(R.left, R.top, R.right, R.bottom);
}

}  // namespace

TEST(HintWindow, ActivateHintKeepsTheHintOnTheDesktop) {
  const Integer SW = GetSystemMetrics(SM_CXSCREEN);
  const Integer SH = GetSystemMetrics(SM_CYSCREEN);
  struct TCase {
    const char* Name;
    TRect Asked;
    TPoint Expected;
  };
  const TCase Cases[] = {
      {"inside", Bounds(100, 200, 120, 24), TPoint(100, 200)},
      {"at the corner", Bounds(SW - 120, SH - 24, 120, 24), TPoint(SW - 120, SH - 24)},
      {"past the right edge", Bounds(SW - 50, 300, 120, 24), TPoint(SW - 120, 300)},
      {"past the bottom edge", Bounds(400, SH - 10, 120, 24), TPoint(400, SH - 24)},
      {"past both", Bounds(SW + 40, SH + 40, 120, 24), TPoint(SW - 120, SH - 24)},
      {"left of the desktop", Bounds(-30, 50, 120, 24), TPoint(0, 50)},
      {"above the desktop", Bounds(60, -12, 120, 24), TPoint(60, 0)},
      {"wider than the desktop", Bounds(300, 100, SW + 200, 24), TPoint(0, 100)},
  };
  THintWindow* H = THintWindow::Create(nullptr);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    H->ActivateHint(C.Asked, "Hint");
    ASSERT_TRUE(H->HandleAllocated());
    EXPECT_TRUE(H->IsHintShowing());
    const TRect R = WindowRectOf(H->GetHandle());
    EXPECT_EQ(TPoint(R.left, R.top), C.Expected);
    EXPECT_EQ(R.Width(), C.Asked.Width());
    EXPECT_EQ(R.Height(), C.Asked.Height());
    EXPECT_EQ(H->GetBoundsRect(), R);
    EXPECT_EQ(H->GetCaption(), "Hint");
  }
  const LONG ExStyle = GetWindowLong(H->GetHandle(), GWL_EXSTYLE);
  EXPECT_TRUE(ExStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(ExStyle & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(GetWindowLong(H->GetHandle(), GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(GetParent(H->GetHandle()), nullptr);
  H->Free();
}

TEST(HintWindow, AHintNeverTakesTheActivationOrTheFocus) {
  THintFormWindow Form;
  ASSERT_EQ(GetActiveWindow(), Form.Wnd);
  ASSERT_EQ(GetFocus(), Form.Wnd);
  THintWindow* H = THintWindow::Create(nullptr);
  // Over the form, so that a click on the hint falls through to it.
  TRect R = H->CalcHintRect(1920, "Button1: TButton", nullptr);
  OffsetRect(&R, 260, 260);
  H->ActivateHint(R, "Button1: TButton");
  TestPump();
  EXPECT_TRUE(H->IsHintShowing());
  EXPECT_EQ(GetActiveWindow(), Form.Wnd);
  EXPECT_EQ(GetFocus(), Form.Wnd);
  EXPECT_EQ(TestScreen().ActiveWindow(), Form.Wnd);

  // The mouse goes through the hint: the form below gets the click and stays active.
  HWND Hint = H->GetHandle();
  EXPECT_EQ(SendMessage(Hint, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Form.Wnd),
                        MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  EXPECT_EQ(SendMessage(Hint, WM_NCHITTEST, 0, MAKELPARAM(R.left + 5, R.top + 5)), HTTRANSPARENT);
  TestClick(nullptr, POINT{R.left + 5, R.top + 5});
  EXPECT_EQ(THintFormWindow::Clicks(), 1);
  EXPECT_EQ(GetActiveWindow(), Form.Wnd);
  EXPECT_EQ(GetFocus(), Form.Wnd);
  EXPECT_TRUE(H->IsHintShowing());

  // Showing it again elsewhere (a new text) keeps it so.
  H->ActivateHint(Bounds(500, 500, 80, 20), "Another");
  EXPECT_EQ(GetActiveWindow(), Form.Wnd);
  EXPECT_EQ(GetFocus(), Form.Wnd);
  H->Free();
  EXPECT_FALSE(IsWindow(Hint));
  EXPECT_EQ(GetActiveWindow(), Form.Wnd);
}

TEST(HintWindow, ReleaseHandleHidesAndTheNextHintMakesANewWindow) {
  THintWindow* H = THintWindow::Create(nullptr);
  H->ActivateHint(Bounds(10, 10, 60, 20), "One");
  HWND First = H->GetHandle();
  ASSERT_TRUE(IsWindowVisible(First));
  H->ReleaseHandle();
  EXPECT_FALSE(H->HandleAllocated());
  EXPECT_FALSE(IsWindow(First));
  EXPECT_FALSE(H->IsHintShowing());
  H->ReleaseHandle();  // a second release does nothing
  H->ActivateHint(Bounds(30, 30, 60, 20), "Two");
  EXPECT_TRUE(H->IsHintShowing());
  const TRect Moved = WindowRectOf(H->GetHandle());
  EXPECT_EQ(TPoint(Moved.left, Moved.top), TPoint(30, 30));
  // Freed while shown: the window goes with it.
  HWND Second = H->GetHandle();
  H->Free();
  EXPECT_FALSE(IsWindow(Second));
}

TEST(HintWindow, PaintsAFlatTooltipOverAForm) {
  THintFormWindow Form;
  THintWindow* H = THintWindow::Create(nullptr);
  const String Text = "Button1: TButton\nA hint window over a form";
  TRect R = H->CalcHintRect(300, Text, nullptr);
  OffsetRect(&R, 240, 272);
  H->ActivateHint(R, Text);
  const TWinPicture Hint = TestScreen().Capture(H->GetHandle());
  ASSERT_EQ(Hint.Width, R.Width());
  ASSERT_EQ(Hint.Height, R.Height());
  const COLORREF Back = static_cast<COLORREF>(ColorToRGB(clInfoBk));
  const COLORREF Frame = static_cast<COLORREF>(ColorToRGB(HintFrameColor(clInfoBk)));
  // A 1-pixel frame in a darker tone of the background all round.
  const Integer W = Hint.Width;
  const Integer Ht = Hint.Height;
  EXPECT_EQ(Hint.Count({0, 0, W, 1}, Frame), W);
  EXPECT_EQ(Hint.Count({0, Ht - 1, W, Ht}, Frame), W);
  EXPECT_EQ(Hint.Count({0, 0, 1, Ht}, Frame), Ht);
  EXPECT_EQ(Hint.Count({W - 1, 0, W, Ht}, Frame), Ht);
  // The margins inside the frame are background; the text is dark on it.
  EXPECT_EQ(Hint.Count({1, 1, W - 1, HintTextMarginY}, Back), (W - 2) * (HintTextMarginY - 1));
  EXPECT_EQ(Hint.Count({1, 1, HintTextMarginX, Ht - 1}, Back), (HintTextMarginX - 1) * (Ht - 2));
  const RECT TextArea{HintTextMarginX, HintTextMarginY, W - HintTextMarginX, Ht - HintTextMarginY};
  // Text pixels: dark ones (the text is antialiased, so few are pure black).
  auto Dark = [&Hint](const RECT& AArea) {
    int N = 0;
    for (Integer Y = AArea.top; Y < AArea.bottom; ++Y)
      for (Integer X = AArea.left; X < AArea.right; ++X)
        if (GetGValue(Hint.Pixel(X, Y)) < 0x80) ++N;
    return N;
  };
  const int TextPixels = Dark(TextArea);
  EXPECT_GT(TextPixels, 40);
  EXPECT_GT(Hint.Count(TextArea, Back), TextPixels);
  // The text is drawn without a background of its own: every pixel is the background, the text
  // colour or a blend of the two (antialiased edges), never another colour such as the frame's.
  int Foreign = 0;
  for (Integer Y = TextArea.top; Y < TextArea.bottom; ++Y)
    for (Integer X = TextArea.left; X < TextArea.right; ++X) {
      const COLORREF P = Hint.Pixel(X, Y);
      // Between black and FFFFE1 the blue channel never exceeds the red or green one.
      if (GetBValue(P) > GetRValue(P) || GetRValue(P) != GetGValue(P)) ++Foreign;
    }
  EXPECT_EQ(Foreign, 0);
  // Both lines are drawn in the hint font, whole: the text has no descenders, so the rows of the
  // descent at the bottom of the text rectangle stay empty; the second line reaches the lower
  // half.
  const RECT LastRow{TextArea.left, TextArea.bottom - 1, TextArea.right, TextArea.bottom};
  EXPECT_EQ(Hint.Count(LastRow, Back), TextArea.right - TextArea.left);
  const RECT LowerHalf{TextArea.left, (TextArea.top + TextArea.bottom) / 2, TextArea.right,
                       TextArea.bottom};
  EXPECT_GT(Dark(LowerHalf), 20);

  // The whole scene for people to look at.
  const TWinPicture Scene = TestScreen().CaptureScreen().Crop({180, 180, 560, 360});
  EXPECT_NE(TestScreen().SaveArtifact(Scene, "controls/hint-window.png"), "");
  H->Free();
}
