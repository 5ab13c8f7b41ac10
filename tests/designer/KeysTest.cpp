// The designer's keys, pressed on the headless keyboard while the design form has the focus: the
// arrows' choice of the nearest control, Tab and Shift+Tab in creation order, Esc up to the root,
// one-pixel moves and resizes with locks in force, and the edit commands behind Delete and the
// Ctrl letters.

#include "KeysTestSupport.h"

#include "controls/Timer.h"
#include "stdctrls/Button.h"

namespace {

class KeysTest : public KeysFixture {};

TEST_F(KeysTest, ArrowsSelectTheNearestSiblingInTheirDirection) {
  // The current control is (200, 150) - (240, 170); the middle of its left edge is (200, 160).
  const TRect Current{200, 150, 240, 170};
  struct TRow {
    const char* Why;
    BYTE Key;
    std::vector<TRect> Candidates;  // boxes of the root, in child order, after the current one
    Integer Expected;               // index into Candidates; -1: the current control stays
  };
  const TRow Rows[] = {
      {"level on the left, the nearer wins",
       VK_LEFT,
       {{60, 150, 100, 170}, {120, 155, 150, 165}},
       1},
      {"nothing on the left", VK_LEFT, {{300, 150, 340, 170}, {200, 30, 240, 50}}, -1},
      // 45 degrees up-left: 30 pixels up and 30 to the side, the wedge's edge.
      {"on the wedge's edge", VK_LEFT, {{150, 100, 170, 120}}, 0},
      {"one pixel steeper", VK_LEFT, {{150, 99, 170, 119}}, -1},
      {"one pixel steeper below", VK_LEFT, {{150, 201, 170, 221}}, -1},
      // (160, 120) and (160, 200) are both 40 * sqrt(2) from (200, 160): the first child wins.
      {"equal distance, upper first", VK_LEFT, {{140, 100, 160, 120}, {140, 200, 160, 220}}, 0},
      {"equal distance, lower first", VK_LEFT, {{140, 200, 160, 220}, {140, 100, 160, 120}}, 0},
      {"equal distance to the right", VK_RIGHT, {{280, 200, 300, 220}, {280, 100, 300, 120}}, 0},
      {"right: the nearer", VK_RIGHT, {{330, 150, 370, 170}, {260, 140, 300, 160}}, 1},
      {"up: the nearer",
       VK_UP,
       {{200, 40, 240, 60}, {210, 100, 230, 120}, {200, 200, 240, 220}},
       1},
      {"up: outside the wedge", VK_UP, {{100, 100, 150, 140}}, -1},
      {"down: the nearer",
       VK_DOWN,
       {{200, 40, 240, 60}, {190, 260, 250, 280}, {150, 190, 190, 230}},
       2},
      // An overlapping control whose centre lies to the left beats one further away.
      {"overlapping, centre to the left", VK_LEFT, {{120, 150, 160, 170}, {180, 152, 215, 168}}, 1},
      {"overlapping, centre not to the left", VK_LEFT, {{205, 152, 250, 168}}, -1},
  };
  // Box and the panel wait far down to the right, below every wedge but the downward one.
  Box->SetBounds(1000, 1000, 100, 50);
  Panel1->SetBounds(1000, 1200, 200, 120);
  for (const TRow& R : Rows) {
    SCOPED_TRACE(R.Why);
    TRecBox* Cur = AddBox("Current", Current);
    std::vector<TRecBox*> Boxes;
    for (size_t I = 0; I < R.Candidates.size(); ++I)
      Boxes.push_back(AddBox("Candidate" + std::to_string(I), R.Candidates[I]));
    SelectOnly({Cur});
    TestKey(R.Key);
    TControl* Want = R.Expected < 0 ? Cur : Boxes[static_cast<size_t>(R.Expected)];
    EXPECT_EQ(Selected(), std::vector<TControl*>{Want});
    for (TRecBox* B : Boxes) B->Free();
    Cur->Free();
  }
  // Only siblings count: left of Inner1 (10, 10) - (50, 40) lies nothing in Panel1; Box, at those
  // numbers in the root, does not count. Inner2 lies within the wedge to the right.
  Panel1->SetBounds(40, 150, 200, 120);
  Box->SetBounds(-50, 10, 30, 30);
  SelectOnly({Inner1});
  TestKey(VK_LEFT);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Inner1});
  TestKey(VK_RIGHT);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Inner2});
  // With several selected the current (last) one leads and the new one is selected alone.
  SelectOnly({Inner2, Inner1});
  TestKey(VK_RIGHT);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Inner2});
  // Alt with an arrow does nothing; with the root current neither does a plain arrow.
  TestKey(VK_LEFT, {VK_MENU});
  EXPECT_EQ(Selected(), std::vector<TControl*>{Inner2});
  SelectOnly({Root});
  TestKey(VK_DOWN);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Root});
  EXPECT_EQ(Changes, 0);
}

TEST_F(KeysTest, NonVisualMarkersTakePartInTheRootsNavigation) {
  auto* T = TTimer::Create(Root);
  T->SetName("Timer1");
  T->SetDesignInfo((20 << 16) | 300);
  Designer->SetShowNonvisualComponents(true);
  TestPump();
  TControl* Marker = Eng()->ControlOf(T);
  ASSERT_NE(Marker, nullptr);
  // Box is (10, 10) - (110, 60); the marker at (300, 20) lies to its right.
  SelectOnly({Box});
  TestKey(VK_RIGHT);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Marker});
  TestKey(VK_LEFT);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Box});
}

TEST_F(KeysTest, TabWalksTheRootsComponentsInCreationOrder) {
  // Creation order: Box1, Panel1, Inner1, Inner2, then a timer without a marker (skipped) and
  // Last. The tab order says otherwise and does not count.
  auto* T = TTimer::Create(Root);
  T->SetName("Timer1");
  TRecBox* Last = AddBox("Last", TRect{300, 20, 340, 40});
  Last->SetTabOrder(0);
  const std::vector<TControl*> Forward{Box, Panel1, Inner1, Inner2, Last, Box};
  SelectOnly({Box});
  for (size_t I = 1; I < Forward.size(); ++I) {
    TestKey(VK_TAB);
    EXPECT_EQ(Selected(), std::vector<TControl*>{Forward[I]}) << I;
  }
  // Backwards from the first wraps to the last.
  TestKey(VK_TAB, {VK_SHIFT});
  EXPECT_EQ(Selected(), std::vector<TControl*>{Last});
  TestKey(VK_TAB, {VK_SHIFT});
  EXPECT_EQ(Selected(), std::vector<TControl*>{Inner2});
  // Several selected: the current one counts and the next is selected alone.
  SelectOnly({Inner2, Box});
  TestKey(VK_TAB);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Panel1});
  // The root has no place in the walk.
  SelectOnly({Root});
  TestKey(VK_TAB);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Root});
  // Focus stays on the design form: Tab never moves it among the root's controls.
  EXPECT_EQ(GetFocus(), Eng()->GetForm()->GetHandle());
}

TEST_F(KeysTest, EscSelectsTheParentThenTheRootAndCancelsADrag) {
  SelectOnly({Inner1});
  TestKey(VK_ESCAPE);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Panel1});
  TestKey(VK_ESCAPE);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Root});
  TestKey(VK_ESCAPE);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Root});
  SelectOnly({});
  TestKey(VK_ESCAPE);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Root});

  // During a move Esc only ends the drag: nothing moves and the selection stays.
  SelectOnly({Box});
  TestScreen().AdvanceClock(1000);
  TestMouseDown(RootWnd(), POINT{60, 30});
  TestMouseMove(RootWnd(), POINT{100, 70});
  ASSERT_NE(Eng()->GetDrawHandler(), nullptr);
  TestKey(VK_ESCAPE);
  EXPECT_EQ(Eng()->GetDrawHandler(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  TestMouseUp(RootWnd(), POINT{100, 70});
  EXPECT_EQ(Box->GetLeft(), 10);
  EXPECT_EQ(Box->GetTop(), 10);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Box});
  EXPECT_TRUE(Sel()->GetVisible());
  // Tab and the arrows end a drag too.
  TestScreen().AdvanceClock(1000);
  TestMouseDown(RootWnd(), POINT{60, 30});
  TestMouseMove(RootWnd(), POINT{100, 70});
  ASSERT_NE(Eng()->GetDrawHandler(), nullptr);
  TestKey(VK_RIGHT, {VK_CONTROL});
  EXPECT_EQ(Eng()->GetDrawHandler(), nullptr);
  TestMouseUp(RootWnd(), POINT{100, 70});
  EXPECT_EQ(Box->GetLeft(), 11);
  EXPECT_EQ(Changes, 1);
}

class FrameKeysTest : public DesignerFixture {};

TEST_F(FrameKeysTest, EscOnAFrameRootKeepsTheRootSelected) {
  // The frame's own container, the panel's hosted form, is not designed: Esc stops at the root.
  MakeFrameRoot();
  ShowHost();
  Designer->SetActive(true);
  Designer->GetEngine()->FocusDesignForm();
  Selection->SetOne(Box);
  TestPump();
  TestKey(VK_ESCAPE);
  ASSERT_EQ(Selection->GetCount(), 1);
  EXPECT_EQ(Selection->GetItem(0), static_cast<TPersistent*>(Root));
  TestKey(VK_ESCAPE);
  ASSERT_EQ(Selection->GetCount(), 1);
  EXPECT_EQ(Selection->GetItem(0), static_cast<TPersistent*>(Root));
}

TEST_F(KeysTest, CtrlAndShiftArrowsMoveAndResizeByOnePixel) {
  struct TRow {
    const char* Why;
    BYTE Key;
    std::vector<BYTE> Modifiers;
    TKVXDesignerLockMode Inner2Locks;
    TRect Inner1, Inner2;  // bounds afterwards; Inner1 (10, 10, 50, 40), Inner2 (120, 70, 160, 100)
    Integer Selected;      // items left in the selection
  };
  const TRow Rows[] = {
      {"Ctrl+Right moves both",
       VK_RIGHT,
       {VK_CONTROL},
       {},
       {11, 10, 51, 40},
       {121, 70, 161, 100},
       2},
      {"Ctrl+Up", VK_UP, {VK_CONTROL}, {}, {10, 9, 50, 39}, {120, 69, 160, 99}, 2},
      {"Shift+Left narrows both",
       VK_LEFT,
       {VK_SHIFT},
       {},
       {10, 10, 49, 40},
       {120, 70, 159, 100},
       2},
      {"Shift+Down", VK_DOWN, {VK_SHIFT}, {}, {10, 10, 50, 41}, {120, 70, 160, 101}, 2},
      {"Ctrl+Shift resizes",
       VK_RIGHT,
       {VK_CONTROL, VK_SHIFT},
       {},
       {10, 10, 51, 40},
       {120, 70, 161, 100},
       2},
      {"Alt does not matter",
       VK_RIGHT,
       {VK_MENU, VK_CONTROL},
       {},
       {11, 10, 51, 40},
       {121, 70, 161, 100},
       2},
      {"a no-move item is dropped from a move",
       VK_RIGHT,
       {VK_CONTROL},
       {lmNoMove},
       {11, 10, 51, 40},
       {120, 70, 160, 100},
       1},
      {"but resized", VK_RIGHT, {VK_SHIFT}, {lmNoMove}, {10, 10, 51, 40}, {120, 70, 161, 100}, 2},
      {"a no-resize item is dropped from a resize",
       VK_RIGHT,
       {VK_SHIFT},
       {lmNoResize},
       {10, 10, 51, 40},
       {120, 70, 160, 100},
       1},
      {"but moved", VK_LEFT, {VK_CONTROL}, {lmNoResize}, {9, 10, 49, 40}, {119, 70, 159, 100}, 2},
  };
  const auto Bounds = [](TControl* C) {
    return TRect{C->GetLeft(), C->GetTop(), C->GetLeft() + C->GetWidth(),
                 C->GetTop() + C->GetHeight()};
  };
  for (const TRow& R : Rows) {
    SCOPED_TRACE(R.Why);
    Inner1->SetBounds(10, 10, 40, 30);
    Inner2->SetBounds(120, 70, 40, 30);
    Lock(Inner2, R.Inner2Locks);
    // Box lies in another container: it leaves the selection before anything moves.
    SelectOnly({Box, Inner2, Inner1});
    Changes = 0;
    for (BYTE M : R.Modifiers) TestScreen().KeyDown(M);
    TestKey(R.Key);
    for (BYTE M : R.Modifiers) TestScreen().KeyUp(M);
    TestSettle();
    EXPECT_EQ(Bounds(Inner1), R.Inner1);
    EXPECT_EQ(Bounds(Inner2), R.Inner2);
    EXPECT_EQ(Box->GetLeft(), 10);
    EXPECT_EQ(Sel()->Count(), R.Selected);
    EXPECT_EQ(Sel()->IndexOf(Box), -1);
    EXPECT_EQ(Changes, 1);
    Lock(Inner2, {});
  }

  // A width of 0 stays 0; the height still shrinks.
  Inner1->SetBounds(10, 10, 0, 30);
  SelectOnly({Inner1});
  TestKey(VK_LEFT, {VK_SHIFT});
  TestKey(VK_UP, {VK_SHIFT});
  EXPECT_EQ(Inner1->GetWidth(), 0);
  EXPECT_EQ(Inner1->GetHeight(), 29);
  // Every item locked: the selection empties and nothing changes.
  Lock(Inner1, {lmNoMove});
  Changes = 0;
  TestKey(VK_RIGHT, {VK_CONTROL});
  EXPECT_EQ(Inner1->GetLeft(), 10);
  EXPECT_EQ(Sel()->Count(), 0);
  EXPECT_EQ(Changes, 0);
  Lock(Inner1, {});
  // The root never moves by key.
  SelectOnly({Root});
  TestKey(VK_RIGHT, {VK_CONTROL});
  EXPECT_EQ(Root->GetLeft(), 0);
  EXPECT_EQ(Changes, 0);
  // No grid snapping: eight steps are eight pixels.
  SelectOnly({Box});
  for (int I = 0; I < 8; ++I) TestKey(VK_DOWN, {VK_CONTROL});
  EXPECT_EQ(Box->GetTop(), 18);
}

TEST_F(KeysTest, AKeyTheDesignersHandlerTakesRunsNoCommand) {
  struct TTaker {
    Integer Seen = 0;
    void KeyDown(TObject*, Word& AKey, TShiftState) {
      ++Seen;
      if (AKey == VK_TAB) AKey = 0;
    }
  } Taker;
  Designer->SetOnKeyDown(TKeyEvent::Bind<&TTaker::KeyDown>(&Taker));
  SelectOnly({Box});
  TestKey(VK_TAB);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Box});
  TestKey(VK_RIGHT);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Box});
  TestKey(VK_DOWN);
  EXPECT_EQ(Selected(), std::vector<TControl*>{Panel1});
  EXPECT_EQ(Taker.Seen, 3);
  Designer->SetOnKeyDown(TKeyEvent());
}

TEST_F(KeysTest, CtrlLettersAndDeleteRunTheEditCommands) {
  // Ctrl+A selects every component; with Shift, or without Ctrl, A does nothing.
  SelectOnly({Box});
  TestKey('A', {VK_CONTROL, VK_SHIFT});
  EXPECT_EQ(Sel()->Count(), 1);
  TestKey('A');
  EXPECT_EQ(Sel()->Count(), 1);
  TestKey('A', {VK_CONTROL});
  EXPECT_EQ(Sel()->Count(), 4);
  // Alt does not matter for the letters.
  SelectOnly({Box});
  TestKey('A', {VK_MENU, VK_CONTROL});
  EXPECT_EQ(Sel()->Count(), 4);

  // Delete frees the selected components.
  SelectOnly({Inner1});
  TestKey(VK_DELETE);
  EXPECT_EQ(Root->FindComponent("Inner1"), nullptr);
  Inner1 = nullptr;
  // Ctrl+C copies: nothing changes but the clipboard; with Shift it does not copy.
  ASSERT_FALSE(Designer->CanPasteFromClipboard());
  SelectOnly({Box});
  TestKey('C', {VK_CONTROL, VK_SHIFT});
  EXPECT_FALSE(Designer->CanPasteFromClipboard());
  const Integer Count = Root->GetComponentCount();
  TestKey('C', {VK_CONTROL});
  EXPECT_TRUE(Designer->CanPasteFromClipboard());
  EXPECT_EQ(Root->GetComponentCount(), Count);
  // Ctrl+V pastes a copy, which becomes the selection.
  TestKey('V', {VK_CONTROL});
  ASSERT_EQ(Root->GetComponentCount(), Count + 1);
  TComponent* Copy = Root->GetComponents(Count);
  EXPECT_NE(Copy->GetName(), "Box1");
  EXPECT_EQ(Selected(), std::vector<TControl*>{static_cast<TControl*>(Copy)});
  // Ctrl+X takes the selection away and leaves it on the clipboard.
  SelectOnly({Inner2});
  TestKey('X', {VK_CONTROL});
  EXPECT_EQ(Root->FindComponent("Inner2"), nullptr);
  Inner2 = nullptr;
  SelectOnly({Panel1});
  TestKey('V', {VK_CONTROL});
  TComponent* Pasted = Root->FindComponent("Inner2");
  ASSERT_NE(Pasted, nullptr);
  EXPECT_EQ(dynamic_cast<TControl*>(Pasted)->GetParent(), Panel1);
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace
