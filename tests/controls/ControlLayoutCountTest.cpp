// A parent skips its layout while none of its children is aligned or anchored: the children that
// become aligned or anchored in any way (Align or Anchors changed while parented, moved in from
// another parent) are laid out again.
#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

TTestShape* Child(TWinControl* AParent, TRect ABounds) {
  auto* S = TTestShape::Create(AParent);
  S->SetBoundsRect(ABounds);
  S->SetParent(AParent);
  return S;
}

class ControlLayoutCountTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    for (TTestPanel*& P : Parents) {
      P = TTestPanel::Create(nullptr);
      P->SetBounds(0, 0, 200, 100);
    }
  }
  void TearDown() override {
    for (TTestPanel* P : Parents) P->Free();
    ControlTest::TearDown();
  }
  TTestPanel* Parents[2] = {};
};

TEST_F(ControlLayoutCountTest, ChildrenThatBecomeAlignedOrAnchoredAreLaidOut) {
  struct TCase {
    const char* Name;
    // Makes the children of the first parent and returns the one to look at.
    TControl* (*Make)(TTestPanel* const*);
    TRect Expected;
  };
  const TCase Cases[] = {
      {"aligned after insertion",
       [](TTestPanel* const* P) -> TControl* {
         TTestShape* S = Child(P[0], Rect(10, 10, 40, 30));
         S->SetAlign(alTop);
         return S;
       },
       Rect(0, 0, 200, 20)},
      {"aligned before insertion",
       [](TTestPanel* const* P) -> TControl* {
         auto* S = TTestShape::Create(P[0]);
         S->SetBoundsRect(Rect(10, 10, 40, 30));
         S->SetAlign(alBottom);
         S->SetParent(P[0]);
         return S;
       },
       Rect(0, 80, 200, 100)},
      {"unaligned, then anchored to both sides",
       [](TTestPanel* const* P) -> TControl* {
         TTestShape* S = Child(P[0], Rect(10, 10, 40, 30));
         S->SetAlign(alClient);
         S->SetAlign(alNone);
         S->SetBoundsRect(Rect(10, 10, 40, 30));
         S->SetAnchors({akLeft, akTop, akRight});
         P[0]->SetWidth(260);
         return S;
       },
       Rect(10, 10, 100, 30)},
      {"the aligned one moved away, a new one aligned",
       [](TTestPanel* const* P) -> TControl* {
         TTestShape* Away = Child(P[0], Rect(0, 0, 30, 20));
         Away->SetAlign(alLeft);
         Away->SetParent(P[1]);
         TTestShape* S = Child(P[0], Rect(50, 50, 80, 70));
         S->SetAlign(alRight);
         return S;
       },
       Rect(170, 0, 200, 100)},
      {"an aligned one moved in",
       [](TTestPanel* const* P) -> TControl* {
         Child(P[0], Rect(5, 5, 35, 25));
         TTestShape* S = Child(P[1], Rect(50, 50, 80, 70));
         S->SetAlign(alClient);
         S->SetParent(P[0]);
         return S;
       },
       Rect(0, 0, 200, 100)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TControl* S = C.Make(Parents);
    EXPECT_EQ(S->GetBoundsRect(), C.Expected);
    TearDown();
    SetUp();
  }
}

}  // namespace
