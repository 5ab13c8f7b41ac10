// The order of paint messages among many siblings while their update regions change between the
// messages (the search for the next window to paint resumes where the last one stopped), and
// scroll bars set again without change.

#include "MsgSeq.h"
#include "support/WinTest.h"

#include <string>
#include <vector>

namespace {

class PaintScanTest : public TSeqTest {
 protected:
  void SetUp() override {
    TSeqTest::SetUp();
    TMsgRecorder::Get().Ignore({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_ERASEBKGND});
    Build();
  }
  void Build() {
    Kids.clear();
    Parent =
        Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Bounds(100, 100, 300, 100), nullptr, 'p');
    // Each new child goes on top: 'a' is the lowest, 'e' the highest.
    for (char Who = 'a'; Who <= 'e'; ++Who)
      Kids.push_back(
          Make(WS_CHILD | WS_VISIBLE, Bounds(10 + (Who - 'a') * 50, 10, 40, 40), Parent, Who));
    TestPump();
    Forget();
  }
  // Takes and dispatches one paint message; false when none is due.
  static bool PaintOne() {
    MSG M;
    if (!PeekMessage(&M, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) return false;
    DispatchMessage(&M);
    return true;
  }
  // The windows painted so far, in order.
  static std::string Painted() {
    std::string S;
    for (const TRecorded& R : TMsgRecorder::Get().Log())
      if (R.Msg == WM_PAINT) S += R.Who;
    return S;
  }
  void InvalidateAll() {
    for (HWND K : Kids) InvalidateRect(K, nullptr, TRUE);
  }

  HWND Parent = nullptr;
  std::vector<HWND> Kids;
};

TEST_F(PaintScanTest, SiblingsPaintFromTheBottomUpWhateverChangesBetweenThem) {
  struct TCase {
    const char* Name;
    void (*Between)(const std::vector<HWND>& AKids);  // after the first two paints
    const char* Order;
  };
  const TCase Cases[] = {
      {"nothing", [](const std::vector<HWND>&) {}, "abcde"},
      // A child below the point reached gets something to paint: it comes next.
      {"painted one again", [](const std::vector<HWND>& K) { InvalidateRect(K[0], nullptr, TRUE); },
       "abacde"},
      // The child where the search stopped is destroyed (the parent repaints what it uncovered,
      // parents first), or moved to the top or the bottom.
      {"destroyed", [](const std::vector<HWND>& K) { DestroyWindow(K[1]); }, "abpcde"},
      {"lowest moved up",
       [](const std::vector<HWND>& K) {
         InvalidateRect(K[0], nullptr, TRUE);
         SetWindowPos(K[0], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
       },
       "abcdea"},
      {"highest moved down",
       [](const std::vector<HWND>& K) {
         SetWindowPos(K[4], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
       },
       "abecd"},
      // A grandchild of a painted child gets something to paint.
      {"grandchild",
       [](const std::vector<HWND>& K) {
         HWND G = CreateWindowEx(0, SeqClass(), "", WS_CHILD | WS_VISIBLE, 2, 2, 10, 10, K[0],
                                 nullptr, nullptr, nullptr);
         TMsgRecorder::Get().SetRole(G, 'g');
         ValidateRect(K[0], nullptr);
         InvalidateRect(G, nullptr, TRUE);
       },
       "abgcde"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    InvalidateAll();
    ASSERT_TRUE(PaintOne());
    ASSERT_TRUE(PaintOne());
    C.Between(Kids);
    while (PaintOne()) {
    }
    EXPECT_EQ(Painted(), C.Order);
    DestroyWindow(Parent);
    Build();
  }
}

TEST_F(PaintScanTest, ScrollInfoSetAgainWithoutChangeRedrawsNothing) {
  HWND F = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, Bounds(0, 0, 200, 80), Parent, 'f');
  TestPump();
  SCROLLINFO SI{};
  SI.cbSize = sizeof(SI);
  SI.fMask = SIF_ALL;
  SI.nMax = 199;
  SI.nPage = 20;
  // The bars are drawn straight onto the surface: what a call redrew shows as a presentation.
  auto FramesPainted = [&](const SCROLLINFO& AInfo) {
    TestPump();
    TestScreen().ResetPresented();
    SetScrollInfo(F, SB_VERT, &AInfo, TRUE);
    TestPump();
    return TestScreen().PresentCount(Parent);
  };
  EXPECT_GT(FramesPainted(SI), 0);  // the bar appears
  EXPECT_EQ(FramesPainted(SI), 0);  // the same again
  SI.nPos = 30;
  EXPECT_EQ(FramesPainted(SI), 1);  // the thumb moves
  EXPECT_EQ(FramesPainted(SI), 0);
  SI.fMask = SIF_POS;
  SI.nPos = 500;  // clamped to the last page
  EXPECT_EQ(FramesPainted(SI), 1);
  EXPECT_EQ(GetScrollPos(F, SB_VERT), 180);
  EXPECT_EQ(FramesPainted(SI), 0);  // clamped to the same place again
  EnableScrollBar(F, SB_VERT, ESB_DISABLE_UP);
  SI.fMask = SIF_RANGE;
  SI.nMin = 0;
  SI.nMax = 99;
  EXPECT_EQ(FramesPainted(SI), 1);  // a new range
}

}  // namespace
