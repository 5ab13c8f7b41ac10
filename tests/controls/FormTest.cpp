// Forms: window styles from the border settings, showing and placing, the screen's form list,
// focus bookkeeping, closing with every close action, and the release of a form.

#include "FormsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One row of the table. The Want masks list bits that must all be set, the No masks bits that must
// all be clear; a mask of 0 checks nothing.
struct TStyleCase {
  const char* Name;
  TFormBorderStyle Border;
  TBorderIcons Icons;
  TFormStyle Style;
  DWORD WantStyle;
  DWORD NoStyle;
  DWORD WantEx;
  DWORD NoEx;
};

class FormStyleTest : public ::testing::TestWithParam<TStyleCase> {};

TEST_P(FormStyleTest, WindowStylesFollowTheBorderSettings) {
  const TStyleCase& C = GetParam();
  TForm* F = NewTestForm();
  F->SetBorderStyle(C.Border);
  F->SetBorderIcons(C.Icons);
  F->SetFormStyle(C.Style);
  // The settings come first, so the handle asked for here belongs to a window that reflects all
  // three.
  HWND H = F->GetHandle();
  DWORD Style = static_cast<DWORD>(GetWindowLong(H, GWL_STYLE));
  DWORD Ex = static_cast<DWORD>(GetWindowLong(H, GWL_EXSTYLE));
  // Compared with the whole mask, not with zero, because WS_CAPTION consists of two bits
  // (WS_BORDER and WS_DLGFRAME). A window with WS_BORDER alone gives a nonzero result but still
  // fails here.
  EXPECT_EQ(Style & C.WantStyle, C.WantStyle) << C.Name;
  EXPECT_EQ(Style & C.NoStyle, 0u) << C.Name;
  EXPECT_EQ(Ex & C.WantEx, C.WantEx) << C.Name;
  EXPECT_EQ(Ex & C.NoEx, 0u) << C.Name;
  // For a popup window GetParent returns the owner, so null here also means that the bsNone and
  // bsDialog forms have no owner window.
  EXPECT_EQ(GetParent(H), nullptr) << C.Name;
  F->Free();
}

// Passing all the icons shows what the border style takes away by itself: bsDialog must lack the
// minimize and maximize boxes even though both are requested.
const TBorderIcons AllIcons{biSystemMenu, biMinimize, biMaximize};

// The "no system menu" row asks for biMinimize alone and expects just that box, so each icon maps
// to its own style bit.
INSTANTIATE_TEST_SUITE_P(
    Borders, FormStyleTest,
    ::testing::Values(
        TStyleCase{"sizeable", bsSizeable, AllIcons, fsNormal,
                   WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                   WS_CHILD | WS_POPUP, 0, WS_EX_TOOLWINDOW | WS_EX_TOPMOST},
        TStyleCase{"single", bsSingle, AllIcons, fsNormal, WS_CAPTION | WS_BORDER | WS_SYSMENU,
                   WS_THICKFRAME | WS_CHILD, 0, WS_EX_TOOLWINDOW},
        TStyleCase{"none", bsNone, AllIcons, fsNormal, WS_POPUP,
                   WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0},
        TStyleCase{"dialog", bsDialog, AllIcons, fsNormal, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                   WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_DLGMODALFRAME,
                   WS_EX_TOOLWINDOW},
        TStyleCase{"tool window", bsToolWindow, AllIcons, fsNormal, WS_CAPTION | WS_SYSMENU,
                   WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW, 0},
        TStyleCase{"sizeable tool window", bsSizeToolWin, AllIcons, fsNormal,
                   WS_CAPTION | WS_THICKFRAME, WS_MINIMIZEBOX, WS_EX_TOOLWINDOW, 0},
        TStyleCase{"no system menu", bsSizeable, TBorderIcons{biMinimize}, fsNormal, WS_MINIMIZEBOX,
                   WS_SYSMENU | WS_MAXIMIZEBOX, 0, 0},
        TStyleCase{"stay on top", bsSizeable, AllIcons, fsStayOnTop, WS_CAPTION, 0, WS_EX_TOPMOST,
                   0}));

TEST(FormWindowTest, AFormWithAParentWindowIsAChildOfIt) {
  HWND Host = CreateHostWindow();
  // The rest of the test is meaningless without a host, so a failure stops it here.
  ASSERT_NE(Host, nullptr);
  TForm* F = NewTestForm();
  F->SetParentWindow(Host);
  HWND H = F->GetHandle();
  EXPECT_EQ(GetParent(H), Host);
  EXPECT_NE(GetWindowLong(H, GWL_STYLE) & WS_CHILD, 0);
  EXPECT_EQ(GetWindowLong(H, GWL_STYLE) & WS_POPUP, 0);
  // It keeps its caption and frame.
  EXPECT_NE(GetWindowLong(H, GWL_STYLE) & WS_CAPTION, 0);
  // The form goes first: destroying the host would also destroy the form's window while the form
  // still refers to it.
  F->Free();
  DestroyWindow(Host);
}

TEST(FormWindowTest, StayOnTopSwitchesAtRunTimeWithTheSameWindow) {
  TForm* F = NewTestForm();
  F->Show();
  HWND H = F->GetHandle();
  F->SetFormStyle(fsStayOnTop);
  // An unchanged handle proves that the switch was made on the living window. The style checks
  // below read that same saved handle.
  EXPECT_EQ(F->GetHandle(), H);
  EXPECT_NE(GetWindowLong(H, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  F->SetFormStyle(fsNormal);
  EXPECT_EQ(GetWindowLong(H, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  F->Free();
}

TEST(FormShowTest, ScreenCenterPlacesTheFormOnFirstShowOnly) {
  TForm* F = NewTestForm(301, 201);
  // Replaces the poDesigned set by NewTestForm, which also put the form at 100, 100; only centring
  // can move it from there.
  F->SetPosition(poScreenCenter);
  F->Show();
  // Truncating division of the free room.
  EXPECT_EQ(F->GetLeft(), (1920 - 301) / 2);
  // The odd sizes make the rounding visible: (1920 - 301) / 2 is 809 and (1080 - 201) / 2 is 439.
  EXPECT_EQ(F->GetTop(), (1080 - 201) / 2);
  // The user moves it; hidden and shown again it stays where it was put.
  SetWindowPos(F->GetHandle(), nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The window was moved through the system and not through the form, so these values are right
  // only if the form follows its window.
  EXPECT_EQ(F->GetLeft(), 40);
  EXPECT_EQ(F->GetTop(), 50);
  F->Hide();
  // The position is still poScreenCenter, so a second centring would bring back 809, 439 and fail
  // the checks below.
  F->Show();
  EXPECT_EQ(F->GetLeft(), 40);
  EXPECT_EQ(F->GetTop(), 50);
  F->Free();
}

TEST(FormShowTest, ShowAndHideRunTheirHandlersAroundTheWindow) {
  TForm* F = NewTestForm();
  String Trace;
  struct TSink {
    String* Trace;
    // The handlers ask this form's real window for its visibility, which shows the order of event
    // and window change better than a property could.
    TForm* Form;
    void OnShow(TObject*) {
      *Trace += IsWindowVisible(Form->GetHandle()) ? "show(visible) " : "show(hidden) ";
    }
    void OnHide(TObject*) {
      *Trace += IsWindowVisible(Form->GetHandle()) ? "hide(visible) " : "hide(hidden) ";
    }
  } Sink{&Trace, F};
  F->SetOnShow(TNotifyEvent::Bind<&TSink::OnShow>(&Sink));
  F->SetOnHide(TNotifyEvent::Bind<&TSink::OnHide>(&Sink));
  F->Show();
  EXPECT_TRUE(IsWindowVisible(F->GetHandle()));
  F->Hide();
  EXPECT_FALSE(IsWindowVisible(F->GetHandle()));
  // OnShow before the window appears, OnHide before it goes.
  EXPECT_EQ(Trace, "show(hidden) hide(visible) ");
  F->Free();
}

TEST(FormShowTest, ClientSizeSetBeforeTheWindowExistsIsTheClientSizeAfterwards) {
  TForm* F = NewTestForm();
  // The border is chosen before the sizes, so the outer size has to allow for a dialog frame
  // around the 250 by 150 client area.
  F->SetBorderStyle(bsDialog);
  F->SetClientWidth(250);
  F->SetClientHeight(150);
  F->Show();
  RECT R;
  GetClientRect(F->GetHandle(), &R);
  // A client rectangle starts at 0, 0, so right and bottom are its width and height.
  EXPECT_EQ(R.right, 250);
  EXPECT_EQ(R.bottom, 150);
  EXPECT_EQ(F->GetClientWidth(), 250);
  F->Free();
}

TEST(FormScreenTest, FormsJoinTheScreenWhenMadeAndLeaveWhenFreed) {
  // Counts are compared with this starting value, so forms that already exist do not disturb the
  // test.
  Integer Before = Screen->GetCustomFormCount();
  TForm* A = NewTestForm();
  TForm* B = NewTestForm();
  EXPECT_EQ(Screen->GetCustomFormCount(), Before + 2);
  EXPECT_EQ(Screen->GetFormCount(), Screen->GetCustomFormCount());
  A->Free();
  EXPECT_EQ(Screen->GetCustomFormCount(), Before + 1);
  // Forms that were never shown keep their order of creation. With Before = 0, B moves from index
  // 1 to index 0 when A leaves, which is again the last place.
  EXPECT_EQ(Screen->GetCustomForms(Screen->GetCustomFormCount() - 1), B);
  B->Free();
  EXPECT_EQ(Screen->GetCustomFormCount(), Before);
}

TEST(FormFocusTest, FocusMovesActiveControlAndTheScreenWithEnterAndExit) {
  TForm* F = NewTestForm();
  auto* A = TFormTestBox::Create(F);
  A->SetName("A");
  A->SetParent(F);
  A->SetBounds(10, 10, 50, 20);
  auto* Panel = TFormTestBox::Create(F);
  Panel->SetName("Panel");
  Panel->SetParent(F);
  Panel->SetBounds(10, 50, 200, 100);
  // TFormTestBox leaves this style out, and the panel is about to become the parent of B.
  Panel->SetControlStyle(Panel->GetControlStyle() + TControlStyle{csAcceptsControls});
  auto* B = TFormTestBox::Create(F);
  B->SetName("B");
  // B is owned by the form but sits inside the panel. The enter chain follows parents, not owners.
  B->SetParent(Panel);
  B->SetBounds(5, 5, 50, 20);
  String Trace;
  struct TSink {
    String* Trace;
    void Enter(TObject* S) { *Trace += "enter(" + static_cast<TComponent*>(S)->GetName() + ") "; }
    void Exit(TObject* S) { *Trace += "exit(" + static_cast<TComponent*>(S)->GetName() + ") "; }
  } Sink{&Trace};
  // The panel never takes the focus itself, but it needs handlers too, since focus moving into B
  // enters it on the way. The casts give the list a single element type.
  for (TWinControl* C : {static_cast<TWinControl*>(A), static_cast<TWinControl*>(Panel),
                         static_cast<TWinControl*>(B)}) {
    C->SetOnEnter(TNotifyEvent::Bind<&TSink::Enter>(&Sink));
    C->SetOnExit(TNotifyEvent::Bind<&TSink::Exit>(&Sink));
  }
  F->Show();
  // Comes after Show, because a window that isn't visible can't take the focus.
  A->SetFocus();
  EXPECT_EQ(F->GetActiveControl(), A);
  EXPECT_EQ(Screen->GetActiveControl(), A);
  EXPECT_EQ(Screen->GetActiveCustomForm(), F);
  EXPECT_EQ(Screen->GetFocusedForm(), F);
  // Drops the events of showing the form and focusing A, leaving only the move to B.
  Trace.clear();
  B->SetFocus();
  // Out of A, into the panel, into B: the chain between the old and the new control.
  EXPECT_EQ(Trace, "exit(A) enter(Panel) enter(B) ");
  EXPECT_EQ(F->GetActiveControl(), B);
  EXPECT_EQ(Screen->GetActiveControl(), B);
  // Freeing the active control leaves nothing pointing at it.
  TWinControl* Gone = B;
  B->Free();
  // Only the old address is compared; the freed control is not touched.
  EXPECT_NE(F->GetActiveControl(), Gone);
  EXPECT_NE(Screen->GetActiveControl(), Gone);
  F->Free();
  EXPECT_EQ(Screen->GetActiveCustomForm(), nullptr);
}

}  // namespace

namespace {

TEST(FormPictureTest, AFormWithACaptionAndChildrenAsThePersonSeesIt) {
  // On the headless screen a top-level window's caption is the desktop's; inside a foreign
  // window the form draws its own frame, so the picture shows it.
  HWND Host = CreateHostWindow(360, 260);
  TForm* F = NewTestForm(320, 220);
  F->SetParentWindow(Host);
  // Positions now count from the host's client area. A 320 by 220 form at 20, 20 leaves a margin
  // of 20 on each side of the 360 by 260 host.
  F->SetBounds(20, 20, 320, 220);
  F->SetCaption("Formwright form");
  struct TChild {
    TRect Bounds;
    TColor Color;
  };
  // Left, top, width and height: the first box covers x 12 to 132 and y 12 to 40. The gaps between
  // the boxes leave form background to sample.
  const TChild Children[] = {{Bounds(12, 12, 120, 28), 0x00D77800},
                             {Bounds(12, 52, 280, 80), clWindow},
                             {Bounds(172, 144, 120, 24), 0x0000A000}};
  for (const TChild& C : Children) {
    auto* B = TFormTestBox::Create(F);
    B->SetParent(F);
    B->SetBoundsRect(C.Bounds);
    B->PaintColor = C.Color;
  }
  F->Show();
  String Path = TestScreen().SaveArtifact(TestScreen().Capture(Host), "controls/form.png");
  EXPECT_FALSE(Path.empty());
  // The caption is there: the client area starts below it.
  RECT Window, Client;
  GetWindowRect(F->GetHandle(), &Window);
  POINT Origin{0, 0};
  ClientToScreen(F->GetHandle(), &Origin);
  GetClientRect(F->GetHandle(), &Client);
  // The distance is at least the caption height, as the frame's upper edge may add to it.
  EXPECT_GE(Origin.y - Window.top, GetSystemMetrics(SM_CYCAPTION));
  // The children paint their own colours on the form's clBtnFace.
  TWinPicture P = TestScreen().CaptureClient(F->GetHandle());
  // This point lies in the first box and 180, 150 in the third. The point 160, 30 is right of the
  // first and above the second, so it shows the form itself.
  EXPECT_EQ(P.Pixel(20, 20), COLORREF(0x00D77800));
  EXPECT_EQ(P.Pixel(180, 150), COLORREF(0x0000A000));
  EXPECT_EQ(P.Pixel(160, 30), GetSysColor(COLOR_BTNFACE));
  F->Free();
  DestroyWindow(Host);
}

}  // namespace

namespace {

TEST(FormFocusTest, ActivationMovesBetweenFormsWithTheirEventsAndTheScreens) {
  String Trace;
  struct TSink {
    String* Trace;
    void Activate(TObject* S) { *Trace += "activate(" + NameOf(S) + ") "; }
    void Deactivate(TObject* S) { *Trace += "deactivate(" + NameOf(S) + ") "; }
    void FormChange(TObject*) {
      *Trace += "screen-form(" + NameOf(Screen->GetActiveCustomForm()) + ") ";
    }
    // The screen may have no active form, so nil needs a name as well.
    static String NameOf(TObject* S) {
      return S ? static_cast<TComponent*>(S)->GetName() : String("nil");
    }
  } Sink{&Trace};
  TForm* A = NewTestForm();
  A->SetName("A");
  TForm* B = NewTestForm();
  B->SetName("B");
  // A spans x 100 to 400, so B at 500 leaves it uncovered and the later click on A really reaches
  // it.
  B->SetLeft(500);
  for (TForm* F : {A, B}) {
    F->SetOnActivate(TNotifyEvent::Bind<&TSink::Activate>(&Sink));
    F->SetOnDeactivate(TNotifyEvent::Bind<&TSink::Deactivate>(&Sink));
  }
  Screen->SetOnActiveFormChange(TNotifyEvent::Bind<&TSink::FormChange>(&Sink));
  A->Show();
  EXPECT_TRUE(A->GetActive());
  // The screen reports the change before the form's own event runs.
  EXPECT_EQ(Trace, "screen-form(A) activate(A) ");
  Trace.clear();
  B->Show();
  EXPECT_TRUE(B->GetActive());
  EXPECT_FALSE(A->GetActive());
  EXPECT_EQ(Screen->GetActiveForm(), B);
  // Activation brings the form to the front of the screen's list, although B was created after A.
  EXPECT_EQ(Screen->GetCustomForms(0), B);
  EXPECT_EQ(Trace, "screen-form(B) deactivate(A) activate(B) ");
  Trace.clear();
  // Clicking the other form brings it back.
  TestClick(A->GetHandle(), Point(30, 30));
  EXPECT_TRUE(A->GetActive());
  EXPECT_EQ(Trace, "screen-form(A) deactivate(B) activate(A) ");
  // The screen outlives this test and its local sink, so the handler is removed before freeing the
  // forms can change the active form again.
  Screen->SetOnActiveFormChange(nullptr);
  B->Free();
  A->Free();
}

}  // namespace
