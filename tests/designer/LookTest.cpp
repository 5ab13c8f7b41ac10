// Pictures of the design surface for people to look at: a multiple selection, a move with its
// alignment lines, a rubber band and the size hint of a resize (written to docs/ with
// FW_UPDATE_DOCS_PICTURES set).

#include "DesignerTestSupport.h"

#include "controls/HintWindow.h"
#include "controls/Timer.h"
#include "designer/KVXDsgDesigner_p.h"
#include "stdctrls/Button.h"
#include "stdctrls/CheckBox.h"
#include "stdctrls/Edit.h"
#include "stdctrls/GroupBox.h"
#include "stdctrls/Label.h"
#include "support/LookTestSupport.h"

namespace {

// Builds a small customer form inside the design host, puts the designer into typical states by
// simulated mouse input, and saves a picture of each state. SetUp creates the controls and the
// timer, hands the form to the module and activates the designer with markers and captions on.
// Each test then starts a gesture, checks the engine's draw handler or hint while the gesture is
// still running, and calls Save before ending it. The gestures use fixed client points, so they
// depend on the bounds given in SetUp.
class DesignLookTest : public DesignerFixture {
 public:
  void SetUp() override {
    DesignerFixture::SetUp();
    Host->SetCaption("Form designer");
    auto* F = TRecForm::Create(nullptr);
    F->SetName("Form1");
    F->SetCaption("Form1");
    F->SetPosition(poDesigned);
    F->SetBounds(0, 0, 440, 300);
    Root = F;
    auto* G = TGroupBox::Create(F);
    G->SetName("GroupBox1");
    G->SetCaption("Customer");
    G->SetParent(F);
    G->SetBounds(16, 16, 241, 113);
    auto* L = TLabel::Create(F);
    L->SetName("Label1");
    L->SetCaption("Name:");
    L->SetParent(G);
    L->SetBounds(16, 32, 40, 13);
    auto* E = TEdit::Create(F);
    E->SetName("Edit1");
    E->SetParent(G);
    E->SetBounds(72, 28, 153, 21);
    OK = TButton::Create(F);
    OK->SetName("OK");
    OK->SetCaption("OK");
    OK->SetParent(F);
    OK->SetBounds(280, 24, 75, 25);
    Cancel = TButton::Create(F);
    Cancel->SetName("Cancel");
    Cancel->SetCaption("Cancel");
    Cancel->SetParent(F);
    Cancel->SetBounds(280, 56, 75, 25);
    Check = TCheckBox::Create(F);
    Check->SetName("CheckBox1");
    Check->SetCaption("Remember me");
    Check->SetParent(F);
    Check->SetBounds(16, 144, 113, 17);
    auto* T = TTimer::Create(F);
    T->SetName("Timer1");
    // The high word holds the top and the low word the left edge, so the timer's marker belongs at
    // (300, 200).
    T->SetDesignInfo((200 << 16) | 300);
    Module->SetRoot(F);
    Designer->SetShowNonvisualComponents(true);
    Designer->SetShowComponentCaptions(true);
    ShowHost();
    Designer->SetActive(true);
    Designer->GetEngine()->FocusDesignForm();
    TestPump();
  }
  void Save(const char* AName) {
    RECT R{};
    GetWindowRect(Host->GetHandle(), &R);
    // A window frame is put over the host's rectangle and has to live until the capture is taken;
    // the pump lets it be painted first.
    TLookFrameWindow Frame(R, Host->GetCaption());
    TestPump();
    TWinPicture P = TestScreen().CaptureScreen().Crop(Frame.Outer());
    // In a helper function this ends only Save, not the test that called it.
    ASSERT_FALSE(P.Empty());
    SaveLookPicture(P, String("designer/") + AName, AName);
  }
  HWND RootWnd() const { return Root->GetHandle(); }
  TButton* OK = nullptr;
  TButton* Cancel = nullptr;
  TCheckBox* Check = nullptr;
};

TEST_F(DesignLookTest, ThePicturesOfASelectionAMoveAndARubberBand) {
  TList* L = TList::Create();
  L->Add(static_cast<TComponent*>(OK));
  L->Add(static_cast<TComponent*>(Cancel));
  L->Add(static_cast<TComponent*>(Check));
  Selection->SetItems(L);
  L->Free();
  TestPump();
  Save("look-selection.png");

  // Cancel dragged down beside OK: both its left and right edges line up with OK's.
  Selection->SetOne(Cancel);
  TestPump();
  TestScreen().AdvanceClock(1000);
  // The press falls inside Cancel, which covers (280, 56) to (355, 81). The pointer ends two
  // pixels further right, yet two lines are expected: both buttons are 75 wide, so once the left
  // edges meet at 280 the right edges meet at 355.
  TestMouseDown(RootWnd(), POINT{300, 66});
  TestMouseMove(RootWnd(), POINT{301, 66});
  TestMouseMove(RootWnd(), POINT{302, 130});
  // The handler is there while the gesture runs; without this check the next line could go through
  // a null pointer.
  ASSERT_NE(Designer->GetEngine()->GetDrawHandler(), nullptr);
  EXPECT_EQ(Designer->GetEngine()->GetDrawHandler()->GetAlignLines().size(), 2u);
  Save("look-move.png");
  // The move is given up instead of dropped, so Cancel stays at its old place, where the rubber
  // band below has to find it.
  Root->Perform(WM_CANCELMODE);
  TestPump();

  TestScreen().AdvanceClock(1000);
  // The band starts on the bare form and is drawn to the left and down, covering (200, 12) to
  // (400, 100). It takes in only part of the group box. The edit box inside the group lies partly
  // under it too but is not counted.
  TestMouseDown(RootWnd(), POINT{400, 12});
  TestMouseMove(RootWnd(), POINT{200, 100});
  ASSERT_NE(Designer->GetEngine()->GetDrawHandler(), nullptr);
  Save("look-rubberband.png");
  TestMouseUp(RootWnd(), POINT{200, 100});
  // The band touched the group box and both buttons.
  EXPECT_EQ(Designer->GetEngine()->GetSelCtrls()->Count(), 3);
}

TEST_F(DesignLookTest, ThePictureOfASizeHint) {
  // OK widened by its bottom-right handle: the hint under the cursor tells the outline's size.
  Selection->SetOne(OK);
  TestPump();
  TEngine* Eng = Designer->GetEngine();
  HWND H = Eng->GetSelCtrls()->Item(0)->GetHandle(ppBottomRight)->GetHandle();
  // The point lies just inside the handle and is turned into screen coordinates, which the mouse
  // calls without a window take.
  POINT Start = TestToScreen(H, POINT{3, 3});
  TestScreen().AdvanceClock(1000);
  TestMouseDown(nullptr, Start);
  TestMouseMove(nullptr, POINT{Start.x + 1, Start.y});
  TestMouseMove(nullptr, POINT{Start.x + 40, Start.y + 16});
  ASSERT_NE(Eng->GetDrawHandler(), nullptr);
  ASSERT_TRUE(Eng->GetHint()->GetActive());
  // OK is 75 x 25, and the pointer has moved 40 to the right and 16 down since the press: 75 + 40
  // = 115 and 25 + 16 = 41.
  EXPECT_EQ(Eng->GetHint()->GetHintWindow()->GetCaption(), "115 x 41");
  Save("look-size-hint.png");
  Root->Perform(WM_CANCELMODE);
  TestPump();
  EXPECT_FALSE(Eng->GetHint()->GetActive());
}

}  // namespace
