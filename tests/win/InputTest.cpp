// Input on the headless screen: mouse messages and who gets them (capture, hit tests, disabled and
// transparent windows, activation by click), double clicks, confinement, focus, cursors, mouse
// tracking and the wheel.

#include "MsgSeq.h"
#include "support/WinTest.h"

#include <vector>

namespace {

// Sends simulated input to the headless screen and checks which window got which message. SetUp
// builds a popup with one child and drops the messages of their creation, so a test's log starts
// empty. A test then makes its input, pumps so that the windows handle it, and reads the log
// through ExpectSequence or Of. Some tests put a hook into the recorder's Answer to reply in a
// window's place or to look at state in the middle of a message.
class InputTest : public TSeqTest {
 protected:
  void SetUp() override {
    TSeqTest::SetUp();
    Top = Make(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 300, 200), nullptr, 'p');
    // Kid's client origin is at (110, 120) on the screen: Top's (100, 100) plus (10, 20). The
    // coordinates expected below follow from this.
    Kid = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 20, 100, 80), Top, 'c');
    // Pumping comes before Forget, or late creation and paint messages would land in a test's log.
    TestPump();
    Forget();
  }
  // Copies the matching entries in the order they were logged, so front is the earliest and back
  // the latest, and the result outlives a later Forget.
  std::vector<TRecorded> Of(UINT AMsg) const {
    std::vector<TRecorded> R;
    for (const TRecorded& E : TMsgRecorder::Get().Log())
      if (E.Msg == AMsg) R.push_back(E);
    return R;
  }
  HWND Top = nullptr;
  HWND Kid = nullptr;
};

TEST_F(InputTest, AClickDeliversClientCoordinatesAndKeyFlags) {
  TestMouseMove(Kid, Point(5, 6));
  Forget();
  TestScreen().KeyDown(VK_SHIFT);
  // Shift is held over both events, so both carry MK_SHIFT. The wParam gives the state after the
  // event, so MK_LBUTTON is in the press and gone from the release.
  TestScreen().PressButton();
  TestScreen().ReleaseButton();
  TestScreen().KeyUp(VK_SHIFT);
  TMsgRecorder::Get().Ignore(
      {WM_KEYDOWN, WM_KEYUP, WM_NCHITTEST, WM_SETCURSOR, WM_PARENTNOTIFY, WM_MOUSEACTIVATE});
  TestPumpRecorded();
  ExpectSequence(
      {"ShiftClickSeq",
       {{WM_LBUTTONDOWN, posted | wparam | lparam, MK_LBUTTON | MK_SHIFT, MAKELPARAM(5, 6), 'c'},
        {WM_LBUTTONUP, posted | wparam | lparam, MK_SHIFT, MAKELPARAM(5, 6), 'c'}}});
}

TEST_F(InputTest, APressGoesThroughHitTestParentNotifyActivationAndSetCursor) {
  HWND Other = Make(WS_POPUP | WS_VISIBLE, Bounds(600, 100, 50, 50), nullptr, 'o');
  TestPump();
  // The activation messages expected below need another window to be active before the press.
  ASSERT_EQ(GetActiveWindow(), Other);
  TestMouseMove(Kid, Point(5, 6));
  Forget();
  TMsgRecorder::Get().Ignore({WM_ACTIVATEAPP, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT});
  // Kid's point (5, 6) is (15, 26) in Top, as Kid sits at (10, 20) there; WM_PARENTNOTIFY carries
  // the parent's coordinates.
  TestScreen().PressButton();
  TestPumpRecorded();
  // Rule order: hit test, WM_PARENTNOTIFY, WM_MOUSEACTIVATE (asking the parent), activation,
  // WM_SETCURSOR (asking the parent), then the message itself.
  ExpectSequence(
      {"PressInactiveSeq",
       {{WM_NCHITTEST, sent, 0, 0, 'c'},
        {WM_PARENTNOTIFY, sent | wparam | lparam, WM_LBUTTONDOWN, MAKELPARAM(15, 26), 'p'},
        {WM_MOUSEACTIVATE, sent, 0, 0, 'c'},
        {WM_MOUSEACTIVATE, sent | defwinproc, 0, 0, 'p'},
        {WM_NCACTIVATE, sent | wparam, FALSE, 0, 'o'},
        {WM_ACTIVATE, sent | wparam, WA_INACTIVE, 0, 'o'},
        {WM_WINDOWPOSCHANGING, sent, 0, 0, 'p'},
        {WM_WINDOWPOSCHANGED, sent, 0, 0, 'p'},
        {WM_NCACTIVATE, sent | wparam, TRUE, 0, 'p'},
        {WM_ACTIVATE, sent | wparam, WA_CLICKACTIVE, 0, 'p'},
        {WM_KILLFOCUS, sent | defwinproc, 0, 0, 'o'},
        {WM_SETFOCUS, sent | defwinproc, 0, 0, 'p'},
        {WM_SETCURSOR, sent | lparam, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), 'c'},
        {WM_SETCURSOR, sent | defwinproc, 0, 0, 'p'},
        {WM_LBUTTONDOWN, posted, 0, 0, 'c'}}});
  EXPECT_EQ(GetActiveWindow(), Top);
  TestScreen().ReleaseButton();
  TestPump();
}

TEST_F(InputTest, MouseActivateAnswersDecideActivationAndEating) {
  // One reply to WM_MOUSEACTIVATE, with whether Top becomes active and whether the press still
  // reaches Kid.
  struct TCase {
    LRESULT Answer;
    bool Activated;
    bool Delivered;
  };
  const TCase Cases[] = {{MA_ACTIVATE, true, true},
                         {MA_ACTIVATEANDEAT, true, false},
                         {MA_NOACTIVATE, false, true},
                         {MA_NOACTIVATEANDEAT, false, false}};
  for (const TCase& C : Cases) {
    // A fresh popup takes the activation from Top, so that Top being active after the click can
    // come from the click alone.
    HWND Other = Make(WS_POPUP | WS_VISIBLE, Bounds(600, 100, 50, 50));
    TestPump();
    // Static, so that the lambda below can read it without a capture.
    static LRESULT Answer;
    Answer = C.Answer;
    TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
      if (AMsg != WM_MOUSEACTIVATE) return false;
      AResult = Answer;
      return true;
    };
    Forget();
    TestClick(Kid, Point(5, 5));
    TMsgRecorder::Get().Answer = nullptr;
    EXPECT_EQ(GetActiveWindow() == Top, C.Activated) << C.Answer;
    EXPECT_EQ(Of(WM_LBUTTONDOWN).size(), C.Delivered ? 1u : 0u) << C.Answer;
    // Eating concerns the press alone: the release arrives in all four cases.
    EXPECT_EQ(Of(WM_LBUTTONUP).size(), 1u) << C.Answer;
    DestroyWindow(Other);
    SetActiveWindow(nullptr);
  }
  // A window that takes no activation is never activated by a click.
  HWND NoAct = Make(WS_POPUP | WS_VISIBLE, Bounds(700, 300, 50, 50), nullptr, 0, WS_EX_NOACTIVATE);
  TestClick(NoAct, Point(5, 5));
  EXPECT_NE(GetActiveWindow(), NoAct);
}

TEST_F(InputTest, TheCaptureGetsTheMouseEverywhereAsClientInput) {
  SetCapture(Kid);
  EXPECT_EQ(TestScreen().CaptureWindow(), Kid);
  // Relative to Kid's origin the point is (50 - 110, 60 - 120) = (-60, -60). The WORD casts below
  // keep these negative values as 16-bit halves of the lParam.
  TestScreen().MoveMouse(Point(50, 60));  // far outside, left of the windows
  TestPumpRecorded();
  // No hit test and no WM_SETCURSOR while the mouse is captured.
  ExpectSequence({"CapturedMoveSeq",
                  {{WM_MOUSEMOVE, posted | lparam, 0,
                    MAKELPARAM(static_cast<WORD>(-60), static_cast<WORD>(-60)), 'c'}}});
  HWND Other = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, 'o');
  Forget();
  // SetCapture returns the previous owner, and that window is told the new owner in the lParam of
  // WM_CAPTURECHANGED. Other can take the capture although it is not visible.
  EXPECT_EQ(SetCapture(Other), Kid);
  ExpectSequence({"CaptureMovesSeq",
                  {{WM_CAPTURECHANGED, sent | lparam, 0, reinterpret_cast<LPARAM>(Other), 'c'}}});
  ReleaseCapture();
  // Nobody takes over on a release, so the lParam is 0.
  ExpectSequence({"ReleaseSeq", {{WM_CAPTURECHANGED, sent | lparam, 0, 0, 'o'}}});
  EXPECT_EQ(GetCapture(), nullptr);
  // Destroying the capture window releases it.
  SetCapture(Other);
  DestroyWindow(Other);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, ClipCursorConfinesTheCursor) {
  RECT R = Rect(200, 150, 300, 250);
  ClipCursor(&R);
  RECT Got;
  GetClipCursor(&Got);
  EXPECT_EQ(Got, R);
  EXPECT_EQ(TestScreen().CursorClip(), R);
  // Both coordinates are clamped on their own: (10, 10) becomes the left top corner (200, 150),
  // and (999, 999) below becomes (299, 249).
  TestMouseMove(nullptr, Point(10, 10));
  POINT P;
  GetCursorPos(&P);
  EXPECT_EQ(P, Point(200, 150));
  TestMouseMove(nullptr, Point(999, 999));
  GetCursorPos(&P);
  EXPECT_EQ(P, Point(299, 249));  // right and bottom are outside
  SetCursorPos(0, 0);             // the program's moves are confined too
  GetCursorPos(&P);
  EXPECT_EQ(P, Point(200, 150));
  ClipCursor(nullptr);
  SetCursorPos(400, 300);
  GetCursorPos(&P);
  EXPECT_EQ(P, Point(400, 300));
  TestMouseMove(nullptr, Point(10, 10));
  GetCursorPos(&P);
  EXPECT_EQ(P, Point(10, 10));
  // With no confinement set, the clip is the whole screen.
  EXPECT_EQ(TestScreen().CursorClip(), Rect(0, 0, 1920, 1080));
}

TEST_F(InputTest, FocusMessagesArriveAfterTheFocusChanged) {
  HWND Second = Make(WS_CHILD | WS_VISIBLE, Bounds(150, 20, 50, 50), Top, 'd');
  SetFocus(Kid);
  static HWND FocusInKill, FocusInSet;
  // GetFocus is read while the message is being handled, which shows that the focus has already
  // moved when the old window hears of it. Returning false leaves the message to its normal
  // handling.
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT&) {
    if (AMsg == WM_KILLFOCUS) FocusInKill = GetFocus();
    if (AMsg == WM_SETFOCUS) FocusInSet = GetFocus();
    return false;
  };
  Forget();
  // WM_KILLFOCUS names the window that gains the focus, WM_SETFOCUS the one that lost it.
  EXPECT_EQ(SetFocus(Second), Kid);
  ExpectSequence({"FocusSeq",
                  {{WM_KILLFOCUS, sent | wparam, reinterpret_cast<WPARAM>(Second), 0, 'c'},
                   {WM_SETFOCUS, sent | wparam, reinterpret_cast<WPARAM>(Kid), 0, 'd'}}});
  EXPECT_EQ(FocusInKill, Second);
  EXPECT_EQ(FocusInSet, Second);
  // A hidden window hands the focus to its parent.
  ShowWindow(Second, SW_HIDE);
  EXPECT_EQ(GetFocus(), Top);
}

TEST_F(InputTest, DoubleClicksDependOnTimeDistanceAndTheClass) {
  // Delay and DX separate the second click from the first; Second is the message its press must
  // give.
  struct TCase {
    DWORD Delay;
    int DX;
    bool DblClkClass;
    UINT Second;
  };
  // The rows test both sides of the limits: 499 ms still pairs and 500 does not, a shift of 2
  // pixels pairs and 3 does not. The last row would pair, but its class does not ask for double
  // clicks.
  const TCase Cases[] = {
      {100, 0, true, WM_LBUTTONDBLCLK}, {499, 2, true, WM_LBUTTONDBLCLK},
      {500, 0, true, WM_LBUTTONDOWN},   {100, 3, true, WM_LBUTTONDOWN},
      {100, 0, false, WM_LBUTTONDOWN},
  };
  WNDCLASS Plain;
  Plain.lpfnWndProc = SeqProc;
  Plain.lpszClassName = "InputTestNoDbl";
  RegisterClass(&Plain);
  for (const TCase& C : Cases) {
    // The plain window starts at x 150, right of Kid, which ends at 110, so neither covers the
    // other.
    HWND W = C.DblClkClass ? Kid
                           : CreateWindowEx(0, "InputTestNoDbl", "", WS_CHILD | WS_VISIBLE, 150, 20,
                                            100, 80, Top, nullptr, nullptr, nullptr);
    // Longer than the double-click time, so the first click of a round cannot pair with the last
    // click of the round before.
    TestScreen().AdvanceClock(1000);
    TestClick(W, Point(20, 20));
    TestScreen().AdvanceClock(C.Delay);
    Forget();
    TestClick(W, Point(20 + C.DX, 20));
    auto Downs = Of(C.Second);
    EXPECT_EQ(Downs.size(), 1u) << C.Delay << " " << C.DX << " " << C.DblClkClass;
    if (!C.DblClkClass) DestroyWindow(W);
  }
  // After a double click the next press starts again.
  TestScreen().AdvanceClock(1000);
  TestClick(Kid, Point(5, 5));
  TestScreen().AdvanceClock(10);
  TestClick(Kid, Point(5, 5));
  TestScreen().AdvanceClock(10);
  Forget();
  // This third press is within time and distance of the second, but the second already completed a
  // pair, so a plain WM_LBUTTONDOWN is expected.
  TestClick(Kid, Point(5, 5));
  EXPECT_EQ(Of(WM_LBUTTONDOWN).size(), 1u);
  // The class can go because its window was destroyed in the loop; UnregisterClass fails while
  // windows of the class exist.
  UnregisterClass("InputTestNoDbl", nullptr);
}

TEST_F(InputTest, TransparentHitsPassTheMouseToTheWindowBelow) {
  // Overlay has the same bounds as Kid and lies over it, so (30, 30) is the same point in both.
  HWND Overlay = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 20, 100, 80), Top, 'o');
  static HWND Transparent;
  Transparent = Overlay;
  TMsgRecorder::Get().Answer = [](HWND AWnd, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
    // Kid must keep its normal hit test, or the search would pass through it as well.
    if (AMsg != WM_NCHITTEST || AWnd != Transparent) return false;
    AResult = HTTRANSPARENT;
    return true;
  };
  TestPump();
  Forget();
  TMsgRecorder::Get().Ignore({WM_PAINT, WM_ERASEBKGND, WM_NCPAINT});
  TestScreen().MoveMouse(TestToScreen(Overlay, Point(30, 30)));
  TestPumpRecorded();
  ExpectSequence({"TransparentMoveSeq",
                  {{WM_NCHITTEST, sent, 0, 0, 'o'},
                   {WM_NCHITTEST, sent, 0, 0, 'c'},
                   {WM_SETCURSOR, sent, 0, 0, 'c'},
                   {WM_SETCURSOR, sent | defwinproc, 0, 0, 'p'},
                   {WM_MOUSEMOVE, posted | lparam, 0, MAKELPARAM(30, 30), 'c'}}});
}

TEST_F(InputTest, DisabledWindowsGetNoMouseInput) {
  // A disabled child is not there: the parent gets the click.
  EnableWindow(Kid, FALSE);
  Forget();
  // The position is worked out from Kid, but Top receives the click, at (10 + 5, 20 + 5) = (15,
  // 25).
  TestClick(Kid, Point(5, 5));
  ASSERT_EQ(Of(WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(Of(WM_LBUTTONDOWN)[0].Who, 'p');
  EXPECT_EQ(Of(WM_LBUTTONDOWN)[0].LParam, MAKELPARAM(15, 25));
  // A disabled top-level window beeps and gets only WM_SETCURSOR with HTERROR.
  EnableWindow(Top, FALSE);
  int Beeps = TestScreen().Beeps();
  Forget();
  TestClick(Top, Point(5, 5));
  EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
  ASSERT_FALSE(Of(WM_SETCURSOR).empty());
  // HTERROR is -2, while LOWORD yields the unsigned 65534; the cast to SHORT restores the sign.
  EXPECT_EQ(static_cast<SHORT>(LOWORD(Of(WM_SETCURSOR).back().LParam)), HTERROR);
  EXPECT_EQ(TestScreen().Beeps(), Beeps + 1);
}

TEST_F(InputTest, WMSetCursorChoosesTheCursor) {
  TestMouseMove(Kid, Point(5, 5));
  EXPECT_EQ(TestScreen().CursorId(), IDC_ARROW);
  // Returning TRUE from WM_SETCURSOR ends the processing, so the cross set here is not replaced by
  // a default cursor.
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
    if (AMsg != WM_SETCURSOR) return false;
    SetCursor(LoadCursor(nullptr, IDC_CROSS));
    AResult = TRUE;
    return true;
  };
  TestMouseMove(Kid, Point(6, 5));
  EXPECT_EQ(TestScreen().CursorId(), IDC_CROSS);
  // The hook would otherwise go on setting the cross and hide what DefWindowProc chooses.
  TMsgRecorder::Get().Answer = nullptr;
  // Over a sizing border DefWindowProc sets the sizing cursor.
  HWND Sizable = Make(WS_CHILD | WS_VISIBLE | WS_THICKFRAME, Bounds(150, 20, 100, 100), Top);
  // Client x -2 is left of the client area, on the left border; (-2, -2) is the top left corner,
  // hence the diagonal cursor.
  TestMouseMove(Sizable, Point(-2, 40));
  EXPECT_EQ(TestScreen().CursorId(), IDC_SIZEWE);
  TestMouseMove(Sizable, Point(-2, -2));
  EXPECT_EQ(TestScreen().CursorId(), IDC_SIZENWSE);
}

TEST_F(InputTest, TrackMouseEventPostsLeaveAndHover) {
  TestMouseMove(Kid, Point(5, 5));
  TRACKMOUSEEVENT T;
  T.dwFlags = TME_LEAVE | TME_HOVER;
  T.hwndTrack = Kid;
  T.dwHoverTime = HOVER_DEFAULT;
  ASSERT_TRUE(TrackMouseEvent(&T));
  TRACKMOUSEEVENT Q;
  // TME_QUERY starts nothing; it fills Q with the tracking now in force.
  Q.dwFlags = TME_QUERY;
  TrackMouseEvent(&Q);
  EXPECT_EQ(Q.hwndTrack, Kid);
  Forget();
  // The default hover time is 400 ms: nothing after 399, the message after one more.
  TestAdvance(399);
  EXPECT_TRUE(Of(WM_MOUSEHOVER).empty());
  TestAdvance(1);
  ASSERT_EQ(Of(WM_MOUSEHOVER).size(), 1u);
  EXPECT_EQ(Of(WM_MOUSEHOVER)[0].LParam, MAKELPARAM(5, 5));
  Forget();
  // Kid ends at (110, 100) in Top, so this point is outside it. The leave request is still in
  // force although the hover has already been posted.
  TestMouseMove(Top, Point(250, 150));
  EXPECT_EQ(Of(WM_MOUSELEAVE).size(), 1u);
  EXPECT_EQ(Of(WM_MOUSELEAVE)[0].Who, 'c');
  // Asked for while the mouse is elsewhere, the leave comes at once.
  Forget();
  // T still names Kid, and the mouse is now over Top.
  TrackMouseEvent(&T);
  TestPump();
  EXPECT_EQ(Of(WM_MOUSELEAVE).size(), 1u);
}

TEST_F(InputTest, TheWheelGoesToTheFocusWithScreenCoordinatesAndUpToTheParents) {
  SetFocus(Kid);
  // The point is outside Top, which ends at (400, 300) on the screen, so the focus alone can bring
  // the wheel to Kid.
  TestMouseMove(nullptr, Point(700, 500));
  Forget();
  TestWheel(-2);
  auto W = Of(WM_MOUSEWHEEL);
  ASSERT_EQ(W.size(), 2u);  // the child, then its parent through DefWindowProc
  EXPECT_EQ(W[0].Who, 'c');
  // Two notches of WHEEL_DELTA, 120, towards the user: -2 * 120 = -240.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(W[0].WParam), -240);
  EXPECT_EQ(W[0].LParam, MAKELPARAM(700, 500));
  EXPECT_EQ(W[1].Who, 'p');
}

TEST_F(InputTest, StandardCursorsAreSharedAndHaveMasks) {
  HCURSOR A = LoadCursor(nullptr, IDC_ARROW);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), A);
  EXPECT_NE(LoadCursor(nullptr, IDC_IBEAM), A);
  EXPECT_TRUE(DestroyCursor(A));  // shared: stays
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), A);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
  ICONINFO I;
  ASSERT_TRUE(GetIconInfo(A, &I));
  EXPECT_FALSE(I.fIcon);
  EXPECT_EQ(I.xHotspot, 0u);
  // A monochrome cursor has no colour bitmap; its mask bitmap holds both masks, hence the double
  // height checked below.
  EXPECT_EQ(I.hbmColor, nullptr);
  BITMAP B;
  GetObject(I.hbmMask, sizeof(B), &B);
  EXPECT_EQ(B.bmWidth, GetSystemMetrics(SM_CXCURSOR));
  EXPECT_EQ(B.bmHeight, 2 * GetSystemMetrics(SM_CYCURSOR));  // AND mask above the XOR mask
  HDC M = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(M, I.hbmMask);
  // The tip of the arrow is opaque black; far away it is transparent.
  EXPECT_EQ(GetPixel(M, 0, 0), RGB(0, 0, 0));
  // Row 32 is the first row of the XOR half. AND 0 with XOR 0 gives black, while the AND bit 1 at
  // (31, 31) keeps the background.
  EXPECT_EQ(GetPixel(M, 0, 32), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(M, 31, 31), RGB(255, 255, 255));
  // The arrow's last opaque row, which hint windows measure.
  int Last = -1;
  // Scans the AND half alone. Last is overwritten by each lower row with a black pixel, so it ends
  // as the lowest such row.
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 32; ++X)
      if (GetPixel(M, X, Y) == 0) Last = Y;
  EXPECT_EQ(Last, 18);
  // A bitmap cannot be deleted while selected into a context. The bitmaps from GetIconInfo belong
  // to the caller, so the mask is deleted here.
  SelectObject(M, Old);
  DeleteDC(M);
  DeleteObject(I.hbmMask);
}

TEST_F(InputTest, ColourCursorsDrawThroughTheirMask) {
  HDC Screen = GetDC(nullptr);
  HBITMAP Color = CreateCompatibleBitmap(Screen, 4, 4);
  HBITMAP Mask = CreateBitmap(4, 4, 1, 1, nullptr);
  HDC M = CreateCompatibleDC(Screen);
  HGDIOBJ Old = SelectObject(M, Color);
  RECT All = Rect(0, 0, 4, 4);
  HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(M, &All, Red);
  SelectObject(M, Mask);
  // Sets columns 2 and 3 of the mask to 1; the pixel read at (3, 3) lies there, the one at (0, 0)
  // does not.
  RECT Half = Rect(2, 0, 4, 4);
  FillRect(M, &Half, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));  // right half transparent
  // Takes Mask out of the context before the cursor is made from it.
  SelectObject(M, Old);
  ICONINFO I;
  // FALSE makes a cursor, for which the hot spot counts; an icon's hot spot is its centre.
  I.fIcon = FALSE;
  I.xHotspot = 1;
  I.yHotspot = 2;
  I.hbmMask = Mask;
  I.hbmColor = Color;
  HCURSOR C = CreateIconIndirect(&I);
  ASSERT_TRUE(C);
  HBITMAP Target = CreateCompatibleBitmap(Screen, 4, 4);
  SelectObject(M, Target);
  HBRUSH Blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(M, &All, Blue);
  // dest = (dest AND mask) XOR colour: red where the mask is 0, blue XOR red where it is 1 (a
  // colour cursor's transparent pixels are black in its colour bitmap, which keeps the background).
  DrawIconEx(M, 0, 0, C, 0, 0, 0, nullptr, DI_NORMAL);
  // Mask 0 clears the blue and XOR puts in red; at (3, 3) mask 1 keeps the blue, and XOR with red
  // gives (255, 0, 255).
  EXPECT_EQ(GetPixel(M, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(M, 3, 3), RGB(255, 0, 255));
  ICONINFO Back;
  GetIconInfo(C, &Back);
  EXPECT_EQ(Back.xHotspot, 1u);
  EXPECT_EQ(Back.yHotspot, 2u);
  // GetIconInfo made new bitmaps for Back, separate from Mask and Color, so they need their own
  // deletion.
  DeleteObject(Back.hbmMask);
  DeleteObject(Back.hbmColor);
  // Frees Target from the context, or its DeleteObject below would fail.
  SelectObject(M, Old);
  DeleteDC(M);
  ReleaseDC(nullptr, Screen);
  DestroyCursor(C);
  // CreateIconIndirect copied the bitmaps, so Color and Mask still belong to the test after the
  // cursor is gone.
  for (HGDIOBJ O :
       {static_cast<HGDIOBJ>(Color), static_cast<HGDIOBJ>(Mask), static_cast<HGDIOBJ>(Target),
        static_cast<HGDIOBJ>(Red), static_cast<HGDIOBJ>(Blue)})
    EXPECT_TRUE(DeleteObject(O));
}

}  // namespace
