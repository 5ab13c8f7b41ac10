// The program's main window on the headless screen: its stored layout, the design root it makes
// at start-up, a click into the design surface, and the shut-down order.

#include "controls/Application.h"
#include "designer/KVXDsgDesigner.h"
#include "graphics/ImgList.h"
#include "ide/KVXIdeCompPltte.h"
#include "model/KVXDsgModule.h"
#include "model/KVXDsgObjects.h"
#include "model/KVXSvcPvdr.h"
#include "shell/KVXIdeManager.h"
#include "shell/d_frmMainUnit.h"
#include "stdctrls/Button.h"
#include "stdctrls/PageControl.h"
#include "stdctrls/Panel.h"
#include "support/LookTestSupport.h"
#include "support/StreamTestText.h"
#include "support/WinTest.h"

#include <gtest/gtest.h>

namespace {

// Hears removals of the components it watches, in order, and what the designer was then.
class TRemovalSpy : public TComponent {
  DECLARE_CLASS(TRemovalSpy, TComponent)
 public:
  using TComponent::TComponent;
  TKVXDesigner* Designer = nullptr;
  String Trace;
  void Watch(TComponent* AComponent) { AComponent->FreeNotification(this); }
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    if (AOperation != opRemove) return;
    if (AComponent == Designer) Designer = nullptr;
    if (!Trace.empty()) Trace += " ";
    Trace += AComponent->GetName();
    if (Designer) Trace += Designer->GetActive() ? "(active)" : "(inactive)";
  }
};
DEFINE_CLASS(TRemovalSpy, "MainWindowTest") {}

// Tells which members leave the provider and checks each is still a member when it does.
class TMemberSpy : public IKVXServicesNotifier {
  DECLARE_CLASS(TMemberSpy, IKVXServicesNotifier)
 public:
  TKVXServiceProvider* Provider = nullptr;
  String Trace;
  void AfterMemberAddition(TObject*) override {}
  void BeforeMemberRemoving(TObject* AMember) override {
    EXPECT_TRUE(Provider->GetMembers()->IsMember(AMember));
    Trace += static_cast<TComponent*>(AMember)->GetName() + " ";
  }
};
DEFINE_CLASS(TMemberSpy, "MainWindowTest") {}

// The main window's class with the moment before its create handler recorded: a subclass
// without a layout of its own reads the main window's.
class TfrmMainProbe : public TfrmMain {
  DECLARE_CLASS(TfrmMainProbe, TfrmMain)
 public:
  using TfrmMain::TfrmMain;
  String BeforeCreate;

 protected:
  void DoCreate() override {
    // Every stored object exists, its references are resolved and it has been told that
    // loading ended; the designer is a member of the provider; nothing is designed yet.
    BeforeCreate = String(KVXDesigner1 ? "designer " : "") +
                   (KVXServiceProvider1->GetMembers()->IsMember(KVXDesigner1) ? "member " : "") +
                   (KVXDesigner1->GetModule() == KVXModule1 ? "module " : "") +
                   (KVXDesigner1->GetDesignPanel() == KVXDesignPanel1 ? "panel " : "") +
                   (KVXDesigner1->IsLoading() ? "loading " : "") +
                   (KVXModule1->GetRoot() ? "root " : "") +
                   (KVXDesigner1->GetActive() ? "active" : "inactive");
    inherited::DoCreate();
  }
};
REGISTER_CLASS(TfrmMainProbe, "MainWindowTest") {}

TEST(MainWindowStartUpTest, TheCreateHandlerRunsOnceEverythingStoredIsWired) {
  TfrmMainProbe* Main = nullptr;
  Application->CreateForm(Main);
  ASSERT_NE(Main, nullptr);
  EXPECT_EQ(Main->BeforeCreate, "designer member module panel inactive");
  EXPECT_TRUE(Main->KVXDesigner1->GetActive());
  Main->Free();
  Application->ResetState();
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->CreateForm(Main);
    ASSERT_NE(Main, nullptr);
  }
  void TearDown() override {
    if (Main) Main->Free();
    Application->ResetState();
  }
  TWinControl* Root() const { return Main->KVXModule1->GetRoot(); }

  TfrmMain* Main = nullptr;
};

TEST_F(MainWindowTest, StartUpMakesTheDesignRootAndActivatesTheDesigner) {
  EXPECT_EQ(Main->GetCaption(), "Formwright Demo");
  EXPECT_EQ(Main->GetClientWidth(), 985);
  EXPECT_EQ(Main->GetClientHeight(), 613);
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(Root()->GetName(), "DesignForm");
  EXPECT_EQ(Root()->GetOwner(), nullptr);
  EXPECT_EQ(Root()->GetAlign(), alClient);
  EXPECT_TRUE(Root()->IsDesigning());
  EXPECT_TRUE(Main->KVXDesigner1->GetActive());
  EXPECT_EQ(Main->KVXDesignObjects2->GetCount(), 0);
  // The references of the stored definition are in place, and the designer joined the provider.
  EXPECT_EQ(Main->KVXDesigner1->GetSelection(), Main->KVXDesignObjects2);
  EXPECT_EQ(Main->KVXDesigner1->GetAllComponents(), Main->KVXDesignObjects1);
  EXPECT_EQ(Main->KVXDesigner1->GetModule(), Main->KVXModule1);
  EXPECT_EQ(Main->KVXDesigner1->GetDesignPanel(), Main->KVXDesignPanel1);
  EXPECT_TRUE(Main->KVXDesigner1->GetExcludeRoot());
  EXPECT_TRUE(Main->KVXDesigner1->GetShowRootResizers());
  EXPECT_TRUE(Main->KVXDesigner1->GetShowNonvisualComponents());
  EXPECT_EQ(Main->KVXDesigner1->GetComponentCaptionsFont()->GetName(), "Segoe UI");
  EXPECT_EQ(Main->KVXDesigner1->GetComponentCaptionsFont()->GetHeight(), -11);
  EXPECT_TRUE(Main->KVXServiceProvider1->GetMembers()->IsMember(Main->KVXDesigner1));
  EXPECT_TRUE(Main->KVXDesignPanel1->IsUsed());
  EXPECT_TRUE(Main->KVXDesignPanel1->GetAutoScroll());
}

TEST_F(MainWindowTest, TheWindowShowsCentredWithTheRootFillingThePanel) {
  Main->Show();
  TestPump();
  RECT W{};
  GetWindowRect(Main->GetHandle(), &W);
  // Centred on the 1920 x 1080 screen, whatever the stored position says.
  EXPECT_NEAR((W.left + W.right) / 2, 960, 1);
  EXPECT_NEAR((W.top + W.bottom) / 2, 540, 1);
  TKVXDesignPanel* Panel = Main->KVXDesignPanel1;
  EXPECT_GT(Panel->GetLeft(), 0);
  EXPECT_EQ(Panel->GetLeft() + Panel->GetWidth(), 985);
  ASSERT_TRUE(Root()->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(Root()->GetHandle()));
  RECT PanelClient{};
  GetClientRect(Panel->GetHandle(), &PanelClient);
  EXPECT_EQ(Root()->GetWidth(), PanelClient.right);
  EXPECT_EQ(Root()->GetHeight(), PanelClient.bottom);
  // The root keeps its own caption and frame inside the panel.
  EXPECT_NE(GetWindowLong(Root()->GetHandle(), GWL_STYLE) & WS_CAPTION, 0);
}

TEST_F(MainWindowTest, AClickIntoTheDesignSurfaceFocusesTheDesignerAndSelects) {
  auto* Button = TButton::Create(Root());
  Button->SetName("Button1");
  Button->SetParent(Root());
  Button->SetBounds(16, 16, 75, 25);
  Main->Show();
  TestPump();
  TestClick(Button->GetHandle(), POINT{10, 10});
  EXPECT_TRUE(Main->KVXDesigner1->GetFocused());
  ASSERT_EQ(Main->KVXDesignObjects2->GetCount(), 1);
  EXPECT_EQ(Main->KVXDesignObjects2->GetItem(0), Button);
  // The click went to the designer, not to the button.
  EXPECT_TRUE(Button->IsDesigning());
}

TEST_F(MainWindowTest, ThePaletteHoldsTheThirteenStandardClassesInOrder) {
  TKVXComponentPalette* P = Main->KVXComponentPalette1;
  EXPECT_EQ(P->GetAlign(), alTop);
  EXPECT_EQ(P->GetHeight(), 61);
  EXPECT_EQ(P->GetImages(), Main->ImageList1);
  EXPECT_TRUE(Main->KVXServiceProvider1->GetMembers()->IsMember(P));
  ASSERT_EQ(P->PageCount(), 1);
  TKVXCompPalettePage* Page = P->GetPages(0);
  EXPECT_EQ(Page->GetName(), "Standard");
  const char* Names[] = {"Label",       "Edit",       "Memo",       "Button",   "CheckBox",
                         "RadioButton", "ListBox",    "ComboBox",   "GroupBox", "RadioGroup",
                         "Panel",       "ActionList", "PageControl"};
  ASSERT_EQ(Page->Count(), 13);
  for (Integer I = 0; I < 13; ++I) {
    EXPECT_EQ(Page->GetItems(I)->GetCaption(), Names[I]);
    EXPECT_EQ(Page->GetItems(I)->GetImageIndex(), I);
  }
  // Twelve pictures: the page control's index names none.
  EXPECT_EQ(Main->ImageList1->GetWidth(), 24);
  EXPECT_EQ(Main->ImageList1->GetHeight(), 24);
  EXPECT_EQ(Main->ImageList1->GetCount(), 12);
  // Registering also made the classes known to the stream reader.
  EXPECT_EQ(FindClass("TPageControl"), TPageControl::StaticClass());
  // The panels below the palette share the rest of the height.
  EXPECT_EQ(Main->Panel1->GetTop(), 61);
  EXPECT_EQ(Main->Panel1->GetHeight(), 552);
  EXPECT_EQ(Main->KVXDesignPanel1->GetHeight(), 552);
}

TEST_F(MainWindowTest, TheIdeManagerListensOnTheProviderWithItsDefaults) {
  TKVXIdeManager* M = Main->KVXIdeManager1;
  EXPECT_EQ(M->GetServiceProvider(), Main->KVXServiceProvider1);
  EXPECT_EQ(M->GetServiceOptions(), KVXIdeManagerAllOptions);
  EXPECT_TRUE(M->GetAutoCurrentDesigner());
  EXPECT_TRUE(M->GetAutoCurrentDebugger());
  TObject* Found = nullptr;
  EXPECT_TRUE(LookupService(Main->KVXServiceProvider1, IKVXCompInsService::StaticClass(), Found));
  // Nothing is current until the design surface first gets the focus.
  EXPECT_EQ(M->GetCurrentDesigner(), nullptr);
  Main->Show();
  TestPump();
  EXPECT_EQ(M->GetCurrentDesigner(), nullptr);
  TestClick(Root()->GetHandle(), POINT{100, 100});
  EXPECT_EQ(M->GetCurrentDesigner(), Main->KVXDesigner1);
}

// The user picks the button class on the palette and clicks on the design form.
TEST_F(MainWindowTest, APaletteClickThenADesignClickInsertsAButton) {
  Main->Show();
  TestPump();
  TKVXComponentPalette* P = Main->KVXComponentPalette1;
  // Button 0 is the arrow; the classes follow in registration order.
  const TKVXCompPaletteBtnInfo& B = P->GetButtons().at(4);
  ASSERT_EQ(B.Kind, pbkComponent);
  ASSERT_EQ(B.PageItem->GetClass_(), TButton::StaticClass());
  TestScreen().AdvanceClock(1000);
  TestClick(P->GetHandle(),
            POINT{(B.Bounds.left + B.Bounds.right) / 2, (B.Bounds.top + B.Bounds.bottom) / 2});
  EXPECT_EQ(P->GetSelectedClass(), TButton::StaticClass());
  TestScreen().AdvanceClock(1000);
  TestClick(Root()->GetHandle(), POINT{40, 48});
  ASSERT_EQ(Main->KVXDesignObjects2->GetCount(), 1);
  auto* New = dynamic_cast<TButton*>(Main->KVXDesignObjects2->GetItem(0));
  ASSERT_NE(New, nullptr);
  EXPECT_EQ(New->GetName(), "Button1");
  EXPECT_EQ(New->GetOwner(), Root());
  EXPECT_EQ(New->GetLeft(), 40);
  EXPECT_EQ(New->GetTop(), 48);
  EXPECT_EQ(P->GetSelectedItem(), nullptr);
}

// One of each class by palette and mouse, in registration order; the text form of the root
// shows what was made: names, classes and places. The clicks avoid earlier containers, so that
// everything lands on the root.
TEST_F(MainWindowTest, EveryPaletteClassIsInsertedByPaletteAndMouse) {
  Main->Show();
  TestPump();
  TKVXComponentPalette* P = Main->KVXComponentPalette1;
  struct TCase {
    const char* Object;
    POINT At;
  };
  const TCase Cases[] = {{"Label1: TLabel", {8, 8}},
                         {"Edit1: TEdit", {96, 8}},
                         {"Memo1: TMemo", {240, 8}},
                         {"Button1: TButton", {440, 8}},
                         {"CheckBox1: TCheckBox", {536, 8}},
                         {"RadioButton1: TRadioButton", {8, 112}},
                         {"ListBox1: TListBox", {128, 112}},
                         {"ComboBox1: TComboBox", {264, 112}},
                         {"GroupBox1: TGroupBox", {8, 224}},
                         {"RadioGroup1: TRadioGroup", {208, 224}},
                         {"Panel1: TPanel", {408, 224}},
                         {"ActionList1: TActionList", {440, 112}},
                         {"PageControl1: TPageControl", {8, 344}}};
  Integer Button = 1;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Object);
    const TRect R = P->GetButtons().at(Button++).Bounds;
    TestScreen().AdvanceClock(1000);
    TestClick(P->GetHandle(), POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
    ASSERT_NE(P->GetSelectedItem(), nullptr);
    TestScreen().AdvanceClock(1000);
    TestClick(Root()->GetHandle(), C.At);
    EXPECT_EQ(P->GetSelectedItem(), nullptr);
  }
  ASSERT_EQ(Root()->GetComponentCount(), 13);
  const String Text = ComponentToPlainText(Root());
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Object);
    const size_t At = Text.find(String("  object ") + C.Object + "\n");
    ASSERT_NE(At, String::npos) << Text;
    // Every one sits on the root, at the grid point of its click.
    const String Place =
        "    Left = " + std::to_string(C.At.x) + "\n    Top = " + std::to_string(C.At.y) + "\n";
    EXPECT_EQ(Text.find(Place, At), Text.find("\n", At) + 1) << Text.substr(At, 120);
  }
}

TEST_F(MainWindowTest, ShutDownDeactivatesThenFreesTheRootBeforeTheSpine) {
  auto* Spy = TRemovalSpy::Create(nullptr);
  Spy->Designer = Main->KVXDesigner1;
  auto* Button = TButton::Create(Root());
  Button->SetName("Button1");
  Button->SetParent(Root());
  Spy->Watch(Root());
  Spy->Watch(Button);
  Spy->Watch(Main->KVXModule1);
  Spy->Watch(Main->KVXDesigner1);
  Spy->Watch(Main->KVXServiceProvider1);
  TMemberSpy* Members = TMemberSpy::Create();
  Members->Provider = Main->KVXServiceProvider1;
  Main->KVXServiceProvider1->GetNotifiers()->RegisterNotifier(Members);
  Main->Show();
  TestPump();
  Main->Free();
  Main = nullptr;
  // The root goes with the designer inactive, and before the module and the designer.
  ASSERT_EQ(Spy->Trace.substr(0, Spy->Trace.find(" KVX")),
            "Button1(inactive) DesignForm(inactive)");
  EXPECT_LT(Spy->Trace.find("DesignForm"), Spy->Trace.find("KVXModule1"));
  EXPECT_LT(Spy->Trace.find("DesignForm"), Spy->Trace.find("KVXDesigner1"));
  EXPECT_EQ(Members->Trace, "KVXComponentPalette1 KVXDesigner1 ");
  Members->Free();
  Spy->Free();
}

TEST_F(MainWindowTest, ClosingTheWindowRunsTheProgramToItsEnd) {
  auto* Button = TButton::Create(Root());
  Button->SetParent(Root());
  Main->Show();
  TestPump();
  TestClick(Root()->GetHandle(), POINT{100, 100});
  PostMessage(Main->GetHandle(), WM_CLOSE, 0, 0);
  Application->Run();
  EXPECT_TRUE(Application->GetTerminated());
}

// The picture of the main window for people to look at; with FW_UPDATE_DOCS_PICTURES set it
// also goes to docs/look-main.png.
// The window is as the program starts: an empty design form.
TEST_F(MainWindowTest, ThePictureOfTheMainWindow) {
  Main->Show();
  TestPump();
  RECT MainRect{};
  GetWindowRect(Main->GetHandle(), &MainRect);
  // The desktop's frame around the main window, painted by a window behind it.
  TLookFrameWindow Frame(MainRect, Main->GetCaption());
  TWinPicture Shot = TestScreen().Capture(Main->GetHandle());
  ASSERT_FALSE(Shot.Empty());
  // The grid's dots are on the root's client area.
  POINT Origin{0, 0};
  ClientToScreen(Root()->GetHandle(), &Origin);
  int X0 = Origin.x - MainRect.left, Y0 = Origin.y - MainRect.top;
  EXPECT_EQ(Shot.Pixel(X0 + 8, Y0 + 160), RGB(0, 0, 0));
  EXPECT_NE(Shot.Pixel(X0 + 9, Y0 + 160), RGB(0, 0, 0));
  TWinPicture Picture = TestScreen().CaptureScreen().Crop(Frame.Outer());
  SaveLookPicture(Picture, "shell/look-main.png", "look-main.png");
}

}  // namespace
