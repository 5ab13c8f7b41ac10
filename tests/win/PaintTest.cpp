// Painting: update regions and the paint messages, the clipping of window contexts, and what
// shows on the surface.

#include "MsgSeq.h"
#include "support/WinTest.h"

namespace {

// Checks how invalid areas turn into paint messages, what window contexts may draw on, and which
// pixels end up on the surface. Tests either compare recorded messages with a table or draw in
// plain colours and read pixels back from a capture. Where a test must paint for itself or look
// inside a paint, it installs an Answer in the recorder, with statics for its results because a
// function pointer cannot capture. Popup gives a window already painted and an empty log, so what
// follows comes from the test.
class PaintTest : public TSeqTest {
 protected:
  // The base SetUp clears the ignored messages, so the list must be filled after it. WM_ERASEBKGND
  // stays recorded because the tables check it.
  void SetUp() override {
    TSeqTest::SetUp();
    TMsgRecorder::Get().Ignore({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE});
  }
  // The popup has no frame, so its client area is 200 x 150 and client coordinates equal window
  // coordinates.
  HWND Popup(DWORD AExtraStyle = 0) {
    HWND W = Make(WS_POPUP | WS_VISIBLE | AExtraStyle, Bounds(100, 100, 200, 150), nullptr, 'p');
    TestPump();
    Forget();
    return W;
  }
  // With the default flags the clipping follows the window's style. Passing DCX_CACHE alone leaves
  // out WS_CLIPCHILDREN and WS_CLIPSIBLINGS, so the drawing runs over children and siblings.
  void FillClient(HWND AWnd, COLORREF AColor, DWORD AFlags = DCX_USESTYLE | DCX_CACHE,
                  HWND ADcWnd = nullptr) {
    HDC DC = GetDCEx(ADcWnd ? ADcWnd : AWnd, nullptr, AFlags);
    HBRUSH B = CreateSolidBrush(AColor);
    // Larger than any test window on every side, so only the context's clipping limits the fill.
    RECT R = Rect(-1000, -1000, 1000, 1000);
    FillRect(DC, &R, B);
    DeleteObject(B);
    ReleaseDC(AWnd, DC);
  }
};

const COLORREF White = RGB(255, 255, 255);
const COLORREF Red = RGB(255, 0, 0);
const COLORREF Green = RGB(0, 255, 0);
const COLORREF Blue = RGB(0, 0, 255);

TEST_F(PaintTest, ParentsPaintBeforeChildrenAndEraseFirst) {
  HWND P = Popup();
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 50), P, 'c');
  TestPump();
  Forget();
  // Without WS_CLIPCHILDREN the invalid area reaches into the child as well, hence the child's own
  // paint in the table.
  InvalidateRect(P, nullptr, TRUE);
  TestPumpRecorded();
  // The erase is sent by BeginPaint, which DefWindowProc calls for an unanswered WM_PAINT; that is
  // why it carries defwinproc.
  ExpectSequence({"PaintParentAndChildSeq",
                  {{WM_PAINT, posted, 0, 0, 'p'},
                   {WM_ERASEBKGND, sent | defwinproc, 0, 0, 'p'},
                   {WM_PAINT, posted, 0, 0, 'c'},
                   {WM_ERASEBKGND, sent | defwinproc, 0, 0, 'c'}}});
  // With WS_CLIPCHILDREN the children keep their own update regions.
  SetWindowLong(P, GWL_STYLE, GetWindowLong(P, GWL_STYLE) | WS_CLIPCHILDREN);
  Forget();
  // FALSE asks for no erase, so the table has neither a WM_ERASEBKGND nor anything for the child.
  InvalidateRect(P, nullptr, FALSE);
  TestPumpRecorded();
  ExpectSequence({"PaintClipChildrenSeq", {{WM_PAINT, posted, 0, 0, 'p'}}});
  (void)C;
}

TEST_F(PaintTest, BeginPaintGivesTheUpdateBoundsAndValidates) {
  HWND P = Popup();
  static RECT Painted;
  static BOOL Erase;
  // Answers WM_PAINT in place of DefWindowProc to see what BeginPaint reports.
  TMsgRecorder::Get().Answer = [](HWND AWnd, UINT AMsg, WPARAM, LPARAM, LRESULT&) {
    if (AMsg != WM_PAINT) return false;
    PAINTSTRUCT PS;
    BeginPaint(AWnd, &PS);
    Painted = PS.rcPaint;
    Erase = PS.fErase;
    EndPaint(AWnd, &PS);
    return true;
  };
  RECT A = Rect(10, 10, 20, 20), B = Rect(50, 40, 60, 45);
  // Two separate areas are reported as one bounding rectangle: from (10, 10) of the first to (60,
  // 45) of the second.
  InvalidateRect(P, &A, FALSE);
  InvalidateRect(P, &B, FALSE);
  RECT U;
  EXPECT_TRUE(GetUpdateRect(P, &U, FALSE));
  EXPECT_EQ(U, Rect(10, 10, 60, 45));
  TestPump();
  EXPECT_EQ(Painted, Rect(10, 10, 60, 45));
  EXPECT_FALSE(Erase);
  // BeginPaint has validated the window, so nothing is left to update.
  EXPECT_FALSE(GetUpdateRect(P, &U, FALSE));
  // A background nobody erased: fErase tells the window to do it.
  TMsgRecorder::Get().Answer = [](HWND AWnd, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
    // A result of 0 tells BeginPaint that the background was not erased, so fErase stays set.
    if (AMsg == WM_ERASEBKGND) {
      AResult = 0;
      return true;
    }
    if (AMsg != WM_PAINT) return false;
    PAINTSTRUCT PS;
    BeginPaint(AWnd, &PS);
    Erase = PS.fErase;
    EndPaint(AWnd, &PS);
    return true;
  };
  // TRUE requests the erase; with FALSE, as above, fErase would be clear whatever the answer.
  InvalidateRect(P, &A, TRUE);
  TestPump();
  EXPECT_TRUE(Erase);
  TMsgRecorder::Get().Answer = nullptr;
}

TEST_F(PaintTest, RedrawWindowFlagsChooseWhatHappensNow) {
  HWND P = Popup();
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 50), P, 'c');
  TestPump();
  Forget();
  // RDW_UPDATENOW sends WM_PAINT before the call returns, so no pump is needed and the rows say
  // sent, not posted.
  RedrawWindow(P, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ExpectSequence({"RedrawNowSeq",
                  {{WM_PAINT, sent, 0, 0, 'p'},
                   {WM_ERASEBKGND, sent | defwinproc, 0, 0, 'p'},
                   {WM_PAINT, sent, 0, 0, 'c'},
                   {WM_ERASEBKGND, sent | defwinproc, 0, 0, 'c'}}});
  RedrawWindow(P, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_NOCHILDREN);
  // RedrawWindow itself sends this erase, outside any default processing, so the row has no
  // defwinproc.
  ExpectSequence({"EraseNowSeq", {{WM_ERASEBKGND, sent, 0, 0, 'p'}}});
  RECT U;
  EXPECT_TRUE(GetUpdateRect(P, &U, FALSE));  // the paint itself is still to come
  // Drops the pending paint, so the pump below finds nothing and the empty table holds.
  ValidateRect(P, nullptr);
  EXPECT_FALSE(GetUpdateRect(P, &U, FALSE));
  TestPumpRecorded();
  ExpectSequence({"NothingLeftSeq", {}});
  (void)C;
}

TEST_F(PaintTest, HiddenWindowsCollectNoUpdateRegion) {
  HWND P = Make(WS_POPUP, Bounds(0, 0, 50, 50), nullptr, 'p');
  // The window was created without WS_VISIBLE, so the request has no effect.
  InvalidateRect(P, nullptr, TRUE);
  RECT U;
  EXPECT_FALSE(GetUpdateRect(P, &U, FALSE));
  Forget();
  ShowWindow(P, SW_SHOWNA);
  TestPumpRecorded();
  bool Painted = false;
  // Showing sends other messages too, so the log is searched for a paint instead of being compared
  // with a table.
  for (const TRecorded& R : TMsgRecorder::Get().Log()) Painted |= R.Msg == WM_PAINT;
  EXPECT_TRUE(Painted);  // showing makes it paint whole
  Forget();
}

TEST_F(PaintTest, ClipChildrenKeepsChildrenOutOfTheParentsDrawing) {
  HWND P = Popup(WS_CLIPCHILDREN);
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(20, 20, 40, 30), P);
  TestPump();
  // The child is filled first: its green at (30, 30) survives the parent's red only if the child
  // is clipped out.
  FillClient(C, Green);
  FillClient(P, Red);
  TWinPicture Pic = TestScreen().CaptureClient(P, false);
  EXPECT_EQ(Pic.Pixel(5, 5), Red);
  EXPECT_EQ(Pic.Pixel(30, 30), Green);
  // Without the style the parent draws over the child.
  FillClient(P, Blue, DCX_CACHE);
  // Plain DCX_CACHE ignored the parent's WS_CLIPCHILDREN, so the same pixel is now blue.
  Pic = TestScreen().CaptureClient(P, false);
  EXPECT_EQ(Pic.Pixel(30, 30), Blue);
}

TEST_F(PaintTest, ParentClipDrawsOverTheParentAndAllItsChildren) {
  HWND Outer = Popup();
  HWND Container = Make(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, Bounds(20, 20, 100, 80), Outer);
  HWND Control = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 30, 30), Container);
  // The designer's canvas: a hidden child at the container's origin, drawing through the parent.
  HWND Canvas = Make(WS_CHILD, Bounds(0, 0, 0, 0), Container);
  TestPump();
  FillClient(Outer, White, DCX_CACHE);
  FillClient(Control, Green);
  // The canvas is hidden and has no size, so a context clipped to itself could draw nothing.
  // DCX_PARENTCLIP takes the parent's area instead, and the canvas sits at the container's origin,
  // so the coordinates agree.
  HDC DC = GetDCEx(Canvas, nullptr, DCX_CACHE | DCX_PARENTCLIP);
  HBRUSH B = CreateSolidBrush(Red);
  // Reaches past the container on every side, so the edges checked below come from the clipping.
  RECT All = Rect(-50, -50, 500, 500);
  FillRect(DC, &All, B);
  DeleteObject(B);
  RECT Box;
  // SIMPLEREGION means a single rectangle: the control is not cut out, although the container has
  // WS_CLIPCHILDREN.
  EXPECT_EQ(GetClipBox(DC, &Box), SIMPLEREGION);
  EXPECT_EQ(Box, Rect(0, 0, 100, 80));  // the container's client area, in its coordinates
  ReleaseDC(Canvas, DC);
  // In the outer window the container covers x 20..120 and y 20..100, and the control 30..60 both
  // ways. (120, 100) is just outside, as right and bottom are exclusive.
  TWinPicture Pic = TestScreen().CaptureClient(Outer, false);
  EXPECT_EQ(Pic.Pixel(40, 40), Red);    // over the control
  EXPECT_EQ(Pic.Pixel(21, 21), Red);    // the container's corner
  EXPECT_EQ(Pic.Pixel(19, 19), White);  // but not outside the container
  EXPECT_EQ(Pic.Pixel(120, 100), White);
}

TEST_F(PaintTest, ClipSiblingsExcludesTheSiblingsAboveOnlyWhenAsked) {
  HWND P = Popup();
  HWND Below = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 100, 100), P);
  // A later child goes on top. The two overlap in 50..100, where (75, 75) lies; (25, 25) belongs
  // to the lower one alone.
  HWND Above = Make(WS_CHILD | WS_VISIBLE, Bounds(50, 50, 100, 100), P);
  TestPump();
  FillClient(Above, Green);
  FillClient(Below, Red, DCX_CACHE | DCX_CLIPSIBLINGS);
  TWinPicture Pic = TestScreen().CaptureClient(P, false);
  EXPECT_EQ(Pic.Pixel(75, 75), Green);
  EXPECT_EQ(Pic.Pixel(25, 25), Red);
  FillClient(Below, Blue, DCX_CACHE);
  // Without DCX_CLIPSIBLINGS the lower child draws over the upper one.
  Pic = TestScreen().CaptureClient(P, false);
  EXPECT_EQ(Pic.Pixel(75, 75), Blue);
}

TEST_F(PaintTest, OnlyWhatChangedIsPresented) {
  HWND P = Popup();
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(30, 40, 50, 50), P);
  TestPump();
  TestScreen().ResetPresented();
  // In child coordinates. With the child at (30, 40), the presented area in the popup is (35, 46)
  // to (45, 56).
  RECT R = Rect(5, 6, 15, 16);
  InvalidateRect(C, &R, TRUE);
  TestPump();
  EXPECT_EQ(TestScreen().PresentCount(P), 1);
  EXPECT_EQ(TestScreen().PresentedRect(P), Rect(35, 46, 45, 56));
  TestScreen().ResetPresented();
  // Nothing is invalid now, so pumping again must present nothing.
  TestPump();
  EXPECT_EQ(TestScreen().PresentCount(P), 0);
}

TEST_F(PaintTest, MovingAChildRepaintsWhatItUncovered) {
  HWND P = Popup();
  HWND C = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 40, 40), P);
  static HWND Painting;
  Painting = C;
  // The child paints itself green; the parent's class background is the window colour.
  TMsgRecorder::Get().Answer = [](HWND AWnd, UINT AMsg, WPARAM AW, LPARAM, LRESULT& AResult) {
    // The parent's erase falls through to DefWindowProc, which fills with the class background;
    // only the child is green.
    if (AWnd != Painting || AMsg != WM_ERASEBKGND) return false;
    RECT R = Rect(0, 0, 40, 40);
    HBRUSH B = CreateSolidBrush(Green);
    FillRect(reinterpret_cast<HDC>(AW), &R, B);
    DeleteObject(B);
    // Nonzero reports the background as erased.
    AResult = 1;
    return true;
  };
  TestPump();
  TWinPicture Pic = TestScreen().CaptureClient(P);
  EXPECT_EQ(Pic.Pixel(20, 20), Green);
  // The two zeros are a size that SWP_NOSIZE ignores. (20, 20) was in the child's old place, and
  // (110, 70) is in the new one, 100..140 by 60..100.
  SetWindowPos(C, nullptr, 100, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pic = TestScreen().CaptureClient(P);
  EXPECT_EQ(Pic.Pixel(20, 20), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(Pic.Pixel(110, 70), Green);
  TMsgRecorder::Get().Answer = nullptr;
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheRest) {
  HWND P = Popup();
  TestPump();
  HDC DC = GetDC(P);
  HBRUSH B = CreateSolidBrush(Red);
  RECT R = Rect(0, 0, 10, 10);
  FillRect(DC, &R, B);
  DeleteObject(B);
  ReleaseDC(P, DC);
  // The red square moves from 0..10 to x 20..30 and y 5..15, so (25, 10) is its middle.
  ScrollWindowEx(P, 20, 5, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
  TWinPicture Pic = TestScreen().CaptureClient(P, false);
  EXPECT_EQ(Pic.Pixel(25, 10), Red);
  RECT U;
  ASSERT_TRUE(GetUpdateRect(P, &U, FALSE));
  EXPECT_EQ(U, Rect(0, 0, 200, 150));  // the uncovered L of the client area
  // GetUpdateRgn fills an existing region, so an empty one is made first. It tells the L from its
  // bounding box: a left strip 20 wide and a top strip 5 high are invalid, while (100, 100)
  // received moved pixels.
  HRGN Rgn = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(P, Rgn, FALSE);
  EXPECT_FALSE(PtInRegion(Rgn, 100, 100));
  EXPECT_TRUE(PtInRegion(Rgn, 5, 100));
  EXPECT_TRUE(PtInRegion(Rgn, 100, 2));
  DeleteObject(Rgn);
  TestPump();
}

}  // namespace

namespace {

TEST_F(PaintTest, TheCaretBlinksOnTheVirtualClock) {
  HWND P = Popup();
  TestPump();
  // (6, 8) lies inside the caret, which covers x 5..7 and y 5..15 once placed.
  auto At = [&] { return TestScreen().CaptureClient(P, false).Pixel(6, 8); };
  // Taken before there is a caret, as the reference for shown and hidden.
  COLORREF Back = At();
  ASSERT_TRUE(CreateCaret(P, nullptr, 2, 10));
  SetCaretPos(5, 5);
  EXPECT_EQ(At(), Back);  // a new caret is hidden
  ShowCaret(P);
  // The caret inverts what is under it, so the shown pixel is the background with all colour bits
  // flipped.
  EXPECT_EQ(At(), Back ^ 0xFFFFFF);
  // One blink time turns the caret off, the next turns it on again.
  TestAdvance(GetCaretBlinkTime());
  EXPECT_EQ(At(), Back);
  TestAdvance(GetCaretBlinkTime());
  EXPECT_EQ(At(), Back ^ 0xFFFFFF);
  // Painting takes the caret off and puts it back, so it never leaves a mark.
  InvalidateRect(P, nullptr, TRUE);
  TestPump();
  EXPECT_EQ(At(), Back ^ 0xFFFFFF);
  HideCaret(P);
  EXPECT_EQ(At(), Back);
  DestroyCaret();
  TestAdvance(2 * GetCaretBlinkTime());
  EXPECT_EQ(At(), Back);
}

TEST_F(PaintTest, EdgesUseTheThreeDimensionalColours) {
  HWND P = Popup();
  TestPump();
  HDC DC = GetDC(P);
  RECT R = Rect(10, 10, 30, 30);
  // The edge is two pixels thick and BF_ADJUST shrinks the rectangle by that on each side: 10
  // becomes 12, 30 becomes 28.
  DrawEdge(DC, &R, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_EQ(R, Rect(12, 12, 28, 28));
  EXPECT_EQ(GetPixel(DC, 10, 15), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(GetPixel(DC, 11, 15), GetSysColor(COLOR_3DDKSHADOW));
  // The right side is exclusive, so its outer line is at 29 and its inner one at 28, while on the
  // left they are at 10 and 11.
  EXPECT_EQ(GetPixel(DC, 29, 15), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(GetPixel(DC, 28, 15), GetSysColor(COLOR_3DLIGHT));
  RECT B = Rect(40, 10, 56, 26);
  DrawFrameControl(DC, &B, DFC_BUTTON, DFCS_BUTTONPUSH);
  // (48, 18) is the middle of the 16 x 16 button, and x = 40 its outer left line.
  EXPECT_EQ(GetPixel(DC, 48, 18), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(GetPixel(DC, 40, 18), GetSysColor(COLOR_3DLIGHT));
  ReleaseDC(P, DC);
}

TEST_F(PaintTest, AWindowContextStartsAtTheFrame) {
  HWND Outer = Popup();
  HWND Framed = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, Bounds(20, 20, 60, 40), Outer);
  TestPump();
  FillClient(Outer, White, DCX_CACHE);
  // This context's origin is the window's corner, while that of GetDC below is the client area's.
  // The same point 0, 0 therefore lands on (20, 20) here and on (21, 21) there, one border pixel
  // further in.
  HDC DC = GetWindowDC(Framed);
  RECT Box;
  GetClipBox(DC, &Box);
  EXPECT_EQ(Box, Rect(0, 0, 60, 40));  // the whole window, frame included
  SetPixelV(DC, 0, 0, Red);
  ReleaseDC(Framed, DC);
  HDC Client = GetDC(Framed);
  SetPixelV(Client, 0, 0, Blue);
  ReleaseDC(Framed, Client);
  TWinPicture Pic = TestScreen().CaptureClient(Outer, false);
  EXPECT_EQ(Pic.Pixel(20, 20), Red);   // the border's corner
  EXPECT_EQ(Pic.Pixel(21, 21), Blue);  // the client area starts inside the border
}

}  // namespace
