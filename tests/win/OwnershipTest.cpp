// Owned windows go with their owner, however the owner was given, changed or taken away, and a
// window that owned others and lost them destroys nothing but itself.

#include "MsgSeq.h"

namespace {

class OwnershipTest : public TSeqTest {};

RECT Box() { return RECT{0, 0, 10, 10}; }

TEST_F(OwnershipTest, OwnedWindowsGoWithTheirOwnerOfTheMoment) {
  // A and B are top-level; P is created owned by A, then handled as the row says; which windows
  // outlive the destruction of A, then of B.
  enum TChange { chNone, chToB, chCleared, chPDestroyed, chChain };
  struct TRow {
    const char* What;
    TChange Change;
    bool PAfterA;  // P lives on after A is destroyed
    bool PAfterB;
  };
  const TRow Rows[] = {
      {"owned at creation", chNone, false, false},
      {"owner changed to B", chToB, true, false},
      {"owner taken away", chCleared, true, true},
      {"owned window destroyed first", chPDestroyed, false, false},
      {"owner of an owned window", chChain, false, false},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.What);
    HWND A = Make(WS_OVERLAPPEDWINDOW, Box());
    HWND B = Make(WS_OVERLAPPEDWINDOW, Box());
    HWND P = Make(WS_POPUP, Box(), A);
    HWND Q = nullptr;
    ASSERT_EQ(GetWindow(P, GW_OWNER), A);
    switch (Row.Change) {
      case chNone:
        break;
      case chToB:
        SetWindowLongPtr(P, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(B));
        ASSERT_EQ(GetWindow(P, GW_OWNER), B);
        break;
      case chCleared:
        SetWindowLongPtr(P, GWLP_HWNDPARENT, 0);
        ASSERT_EQ(GetWindow(P, GW_OWNER), nullptr);
        break;
      case chPDestroyed:
        // A keeps owning the next one after losing the first.
        DestroyWindow(P);
        P = Make(WS_POPUP, Box(), A);
        break;
      case chChain:
        Q = Make(WS_POPUP, Box(), P);
        ASSERT_EQ(GetWindow(Q, GW_OWNER), P);
        break;
    }
    DestroyWindow(A);
    EXPECT_EQ(IsWindow(P) != FALSE, Row.PAfterA);
    if (Q) {
      EXPECT_EQ(IsWindow(Q) != FALSE, Row.PAfterA);
    }
    EXPECT_TRUE(IsWindow(B));
    DestroyWindow(B);
    EXPECT_EQ(IsWindow(P) != FALSE, Row.PAfterB);
    if (IsWindow(P)) DestroyWindow(P);
  }
}

}  // namespace
