// Non-client frames of child windows (layout, hit tests, painting, caption buttons) and window
// scroll bars.

#include "MsgSeq.h"
#include "support/WinTest.h"

#include <vector>

namespace {

// Puts a 300 x 200 child form into a popup host and checks the frame that default processing gives
// it: client area, hit tests, painting, caption buttons, dragging and scroll bars. Messages go
// through the recording procedure to DefWindowProc, so tables can pin what a press sets off. Mouse
// tests queue their later moves and the release with PushStep before pumping, because the press is
// tracked in a nested loop. Form returns with the log empty, so a table starts with the test's own
// actions.
class NonClientTest : public TSeqTest {
 protected:
  // The base SetUp has to run first: it clears the roles and would wipe the host's 'h'.
  void SetUp() override {
    TSeqTest::SetUp();
    Host = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Bounds(100, 100, 500, 400), nullptr, 'h');
    TestPump();
  }
  // Bounds takes left, top, width and height, so the form lies at (120, 120) on the screen, as the
  // host at (100, 100) has no border. Creation and first paint are pumped and forgotten here.
  HWND Form(DWORD AStyle, DWORD AExStyle = 0) {
    HWND F = Make(WS_CHILD | WS_VISIBLE | AStyle, Bounds(20, 20, 300, 200), Host, 'f', AExStyle,
                  "Form1");
    TestPump();
    Forget();
    return F;
  }
  HWND Host = nullptr;
};

TEST_F(NonClientTest, AFormInsideAWindowHasItsFrame) {
  struct TCase {
    DWORD Style;
    DWORD ExStyle;
    RECT Client;  // in window coordinates of the 300 x 200 window
  };
  // The first row has a 4 pixel frame and a 23 pixel caption: top 4 + 23 = 27, right 300 - 4 =
  // 296, bottom 200 - 4 = 196. Both scroll bars take 17 more, giving 279 and 179. The tool
  // window's caption is 19 high, 3 + 19 = 22, and a border of 1 plus a client edge of 2 makes 3.
  const TCase Cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, Rect(4, 27, 296, 196)},
      {WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, Rect(3, 26, 297, 197)},
      {WS_CAPTION, WS_EX_TOOLWINDOW, Rect(3, 22, 297, 197)},
      {WS_BORDER, WS_EX_CLIENTEDGE, Rect(3, 3, 297, 197)},
      {WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 0, Rect(4, 27, 279, 179)},
  };
  for (const TCase& C : Cases) {
    HWND F = Form(C.Style, C.ExStyle);
    RECT W, Cl;
    GetWindowRect(F, &W);
    GetClientRect(F, &Cl);
    POINT O{0, 0};
    ClientToScreen(F, &O);
    // GetClientRect starts at 0, 0, so its right and bottom are the size. For the first row the
    // origin is (4, 27) and the size 292 x 169, which gives back Rect(4, 27, 296, 196).
    RECT InWindow = Bounds(O.x - W.left, O.y - W.top, Cl.right, Cl.bottom);
    EXPECT_EQ(InWindow, C.Client) << std::hex << C.Style << " " << C.ExStyle;
    DestroyWindow(F);
  }
}

TEST_F(NonClientTest, HitTestsNameEveryPartOfTheFrame) {
  HWND F = Form(WS_OVERLAPPEDWINDOW | WS_VSCROLL);
  RECT W;
  GetWindowRect(F, &W);
  // Corner zones reach further along the edges than the border is thick: (2, 190) is HTBOTTOMLEFT
  // although the bottom border starts at 196. The scroll bar covers x 279..296.
  struct TCase {
    POINT At;  // window coordinates
    LRESULT Hit;
  };
  // Caption 4..27, buttons of 36 pixels from the right: close 260..296, maximise 224..260,
  // minimise 188..224; the icon at 6..22.
  const TCase Cases[] = {
      {{1, 100}, HTLEFT},       {{298, 100}, HTRIGHT},    {{100, 1}, HTTOP},
      {{100, 198}, HTBOTTOM},   {{1, 1}, HTTOPLEFT},      {{298, 198}, HTBOTTOMRIGHT},
      {{2, 190}, HTBOTTOMLEFT}, {{150, 15}, HTCAPTION},   {{280, 15}, HTCLOSE},
      {{240, 15}, HTMAXBUTTON}, {{200, 15}, HTMINBUTTON}, {{10, 15}, HTSYSMENU},
      {{290, 100}, HTVSCROLL},  {{100, 100}, HTCLIENT},   {{-1, 100}, HTNOWHERE},
  };
  for (const TCase& C : Cases) {
    // The message carries screen coordinates, hence the window's corner is added. Sending it
    // directly needs no mouse movement.
    LRESULT Hit = SendMessage(F, WM_NCHITTEST, 0, MAKELPARAM(W.left + C.At.x, W.top + C.At.y));
    EXPECT_EQ(Hit, C.Hit) << C.At.x << "," << C.At.y;
  }
}

TEST_F(NonClientTest, TheFrameIsPaintedWithTheCaptionAndBorder) {
  HWND F = Form(WS_OVERLAPPEDWINDOW);
  TWinPicture Pic = TestScreen().Capture(F);
  ASSERT_EQ(Pic.Width, 300);
  // The title bar follows the activation of the top-level window it is in.
  ASSERT_EQ(GetActiveWindow(), Host);
  // x = 120 lies between the title's text and the minimise button at 188, so plain caption colour
  // is expected.
  EXPECT_EQ(Pic.Pixel(120, 10), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(Pic.Pixel(0, 100), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(Pic.Pixel(150, 100), GetSysColor(COLOR_WINDOW));  // the class background
  // The title's text is drawn somewhere left in the caption.
  int Dark = 0;
  // The sampled area starts right of the icon, which ends at 22. Counting dark pixels leaves the
  // exact glyph shapes open.
  for (int X = 24; X < 80; ++X)
    for (int Y = 6; Y < 24; ++Y) Dark += GetRValue(Pic.Pixel(X, Y)) < 100;
  EXPECT_GT(Dark, 10);
  TestScreen().SaveArtifact(Pic, "NonClientTest-form-frame");
  // The form is a child and never active itself; deactivating the host must repaint its caption,
  // so a new picture is taken.
  SetActiveWindow(nullptr);
  Pic = TestScreen().Capture(F);
  EXPECT_EQ(Pic.Pixel(120, 10), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(NonClientTest, TheCloseButtonClosesTheForm) {
  HWND F = Form(WS_OVERLAPPEDWINDOW);
  RECT W;
  GetWindowRect(F, &W);
  // The table must account for every message not ignored here. WM_DESTROY is left out of the log,
  // so the IsWindow check at the end is what proves the destruction.
  TMsgRecorder::Get().Ignore({WM_NCHITTEST,         WM_SETCURSOR,        WM_NCMOUSEMOVE,
                              WM_MOUSEMOVE,         WM_NCPAINT,          WM_PAINT,
                              WM_ERASEBKGND,        WM_CAPTURECHANGED,   WM_PARENTNOTIFY,
                              WM_MOUSEACTIVATE,     WM_NCACTIVATE,       WM_ACTIVATE,
                              WM_ACTIVATEAPP,       WM_SETFOCUS,         WM_KILLFOCUS,
                              WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SHOWWINDOW,
                              WM_DESTROY,           WM_NCDESTROY,        WM_CHILDACTIVATE});
  POINT Close{W.left + 278, W.top + 14};
  TestScreen().MoveMouse(Close);
  TestScreen().PressButton();
  // The button is tracked in a nested loop; moving off and back keeps it armed, the release closes.
  TestScreen().PushStep([&] { TestScreen().MoveMouse(Point(Close.x - 100, Close.y)); });
  TestScreen().PushStep([&] {
    TestScreen().MoveMouse(Close);
    TestScreen().ReleaseButton();
  });
  // Dispatching the press does not return until the release, so the steps must already be queued.
  TestPumpRecorded();
  // Each message comes from default processing of the one before: the press sends WM_SYSCOMMAND,
  // which sends WM_CLOSE. No WM_NCLBUTTONUP may show up, since it is neither listed nor ignored.
  ExpectSequence({"CloseButtonSeq",
                  {{WM_NCLBUTTONDOWN, posted | wparam, HTCLOSE, 0, 'f'},
                   {WM_SYSCOMMAND, sent | defwinproc | wparam, SC_CLOSE, 0, 'f'},
                   {WM_CLOSE, sent | defwinproc, 0, 0, 'f'}}});
  EXPECT_FALSE(IsWindow(F));
}

TEST_F(NonClientTest, ACaptionDragMovesTheForm) {
  HWND F = Form(WS_OVERLAPPEDWINDOW);
  RECT W;
  GetWindowRect(F, &W);
  // (100, 10) is in the caption, clear of the icon and the buttons, so the press starts a move.
  TestScreen().MoveMouse(Point(W.left + 100, W.top + 10));
  TestScreen().PressButton();
  TestScreen().PushStep([&] { TestScreen().MoveMouse(Point(W.left + 130, W.top + 50)); });
  TestScreen().PushStep([&] { TestScreen().ReleaseButton(); });
  TestPump();
  RECT After;
  GetWindowRect(F, &After);
  // The mouse went from (100, 10) to (130, 50), so the whole rectangle shifts by 30 and 40 with
  // its size unchanged.
  OffsetRect(&W, 30, 40);
  EXPECT_EQ(After, W);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(NonClientTest, ScrollBarsShowWhenTheyCanScroll) {
  HWND F = Form(WS_BORDER);
  RECT Cl;
  GetClientRect(F, &Cl);
  // 300 less a border of 1 on each side.
  EXPECT_EQ(Cl.right, 298);
  SCROLLINFO SI;
  SI.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  SI.nMin = 0;
  SI.nMax = 99;
  SI.nPage = 10;
  SI.nPos = 95;  // beyond the last page: clamped to 90
  // The highest position is nMax - nPage + 1 = 99 - 10 + 1 = 90, and the call returns the position
  // after clamping.
  EXPECT_EQ(SetScrollInfo(F, SB_VERT, &SI, TRUE), 90);
  EXPECT_TRUE(GetWindowLong(F, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(F, &Cl);
  EXPECT_EQ(Cl.right, 298 - 17);
  // A page as large as the range: nothing to scroll, the bar goes.
  SI.fMask = SIF_PAGE;
  SI.nPage = 100;
  // The highest position is now 99 - 100 + 1 = 0.
  SetScrollInfo(F, SB_VERT, &SI, TRUE);
  EXPECT_FALSE(GetWindowLong(F, GWL_STYLE) & WS_VSCROLL);
  SI.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
  // With SIF_DISABLENOSCROLL the same useless page keeps the bar visible instead of removing it.
  SetScrollInfo(F, SB_VERT, &SI, TRUE);
  EXPECT_TRUE(GetWindowLong(F, GWL_STYLE) & WS_VSCROLL);
  // The larger page pulled the position from 90 down to 0, while the range, not in the mask, kept
  // its maximum.
  EXPECT_EQ(GetScrollPos(F, SB_VERT), 0);
  int Min, Max;
  GetScrollRange(F, SB_VERT, &Min, &Max);
  EXPECT_EQ(Max, 99);
  ShowScrollBar(F, SB_VERT, FALSE);
  EXPECT_FALSE(GetWindowLong(F, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(NonClientTest, ScrollBarPressesSendEveryRequest) {
  HWND F = Form(WS_BORDER);
  SCROLLINFO SI;
  SI.fMask = SIF_ALL;
  SI.nMin = 0;
  SI.nMax = 199;
  SI.nPage = 20;
  SI.nPos = 0;
  // Showing the bar changes the frame and sends messages; they are pumped and forgotten before the
  // presses.
  SetScrollInfo(F, SB_VERT, &SI, TRUE);
  TestPump();
  Forget();
  RECT W;
  GetWindowRect(F, &W);
  // The bar: x 282..299 in the window, y 1..199; arrows 17 high; the thumb at the top.
  POINT Down{W.left + 290, W.top + 190};
  TMsgRecorder::Get().Ignore({WM_NCHITTEST, WM_SETCURSOR, WM_NCMOUSEMOVE, WM_MOUSEMOVE, WM_NCPAINT,
                              WM_PAINT, WM_ERASEBKGND, WM_CAPTURECHANGED, WM_PARENTNOTIFY,
                              WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP,
                              WM_SETFOCUS, WM_KILLFOCUS, WM_CHILDACTIVATE});
  // A press on the down arrow: one request at once, repeats after 200 ms and then every 50 ms.
  TestScreen().MoveMouse(Down);
  TestScreen().PressButton();
  // The press gives the first SB_LINEDOWN, these two advances one more each, and the release
  // SB_ENDSCROLL.
  TestScreen().PushStep([] { TestScreen().AdvanceClock(200); });
  TestScreen().PushStep([] { TestScreen().AdvanceClock(50); });
  TestScreen().PushStep([] { TestScreen().ReleaseButton(); });
  TestPumpRecorded();
  // The low bits of the WM_SYSCOMMAND parameter carry the hit code. Nobody answers WM_VSCROLL by
  // setting a position, so the thumb is still at the top for the drag below.
  ExpectSequence({"ArrowSeq",
                  {{WM_NCLBUTTONDOWN, posted | wparam, HTVSCROLL, 0, 'f'},
                   {WM_SYSCOMMAND, sent | defwinproc | wparam, SC_VSCROLL | HTVSCROLL, 0, 'f'},
                   {WM_VSCROLL, sent | defwinproc | wparam, SB_LINEDOWN, 0, 'f'},
                   {WM_VSCROLL, sent | defwinproc | wparam, SB_LINEDOWN, 0, 'f'},
                   {WM_VSCROLL, sent | defwinproc | wparam, SB_LINEDOWN, 0, 'f'},
                   {WM_VSCROLL, sent | defwinproc | wparam, SB_ENDSCROLL, 0, 'f'}}});
  // Dragging the thumb tracks positions (GetScrollInfo gives the track position), then ends.
  static std::vector<int> Track;
  // Answer is a plain function pointer, so its lambda cannot capture; it reaches the test's data
  // through statics, which are reset before use.
  static HWND Scrolled;
  Track.clear();
  Scrolled = F;
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM AW, LPARAM, LRESULT&) {
    // Returning false throughout only observes: DefWindowProc still gets the message.
    if (AMsg != WM_VSCROLL || LOWORD(AW) != SB_THUMBTRACK) return false;
    SCROLLINFO I;
    I.fMask = SIF_TRACKPOS;
    GetScrollInfo(Scrolled, SB_VERT, &I);
    Track.push_back(I.nTrackPos);
    EXPECT_EQ(I.nTrackPos, static_cast<SHORT>(HIWORD(AW)));
    return false;
  };
  // Border 1, arrow 17, then 5 pixels into the thumb.
  POINT Thumb{W.left + 290, W.top + 1 + 17 + 5};
  TestScreen().MoveMouse(Thumb);
  TestScreen().PressButton();
  TestScreen().PushStep([&] { TestScreen().MoveMouse(Point(Thumb.x, Thumb.y + 40)); });
  // Far beyond the bar's end, so the track position stops at 199 - 20 + 1 = 180.
  TestScreen().PushStep([&] { TestScreen().MoveMouse(Point(Thumb.x, Thumb.y + 1000)); });
  TestScreen().PushStep([] { TestScreen().ReleaseButton(); });
  Forget();
  TestPumpRecorded();
  ASSERT_EQ(Track.size(), 2u);
  EXPECT_GT(Track[0], 0);
  EXPECT_EQ(Track[1], 180);  // the last page's position
  std::vector<WORD> Codes;
  // Only the scroll codes are compared, since the exact position of the first move is left open.
  for (const TRecorded& R : TMsgRecorder::Get().Log())
    if (R.Msg == WM_VSCROLL) Codes.push_back(LOWORD(R.WParam));
  EXPECT_EQ(Codes,
            (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  TMsgRecorder::Get().Answer = nullptr;
}

}  // namespace
