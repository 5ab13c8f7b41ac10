// The IDE manager on a provider with two designers, a palette and script debuggers: what it
// registers, whom it makes current and when, the services it answers, and its error texts.

#include "commands/KVXIdeActns.h"
#include "controls/Application.h"
#include "designer/KVXDsgDesigner.h"
#include "graphics/ImgList.h"
#include "ide/KVXIdeCompPltte.h"
#include "model/KVXDsgModule.h"
#include "model/KVXDsgObjects.h"
#include "model/KVXSvcPvdr.h"
#include "shell/KVXIdeManager.h"
#include "shell/KVXScriptDebugger.h"
#include "stdctrls/Button.h"
#include "stdctrls/Panel.h"
#include "support/ErrorTestSupport.h"
#include "support/StreamTestText.h"
#include "support/WinTest.h"

#include <gtest/gtest.h>

namespace {

// Counts and names what the manager's two events saw.
struct TChangeLog {
  TKVXIdeManager* Mgr = nullptr;
  String Trace;
  void DesignerChanged(TObject* Sender) {
    EXPECT_EQ(Sender, Mgr);
    Trace += "designer:";
    Trace += Mgr->GetCurrentDesigner() ? Mgr->GetCurrentDesigner()->GetName() : "nil";
    Trace += " ";
  }
  void DebuggerChanged(TObject* Sender) {
    EXPECT_EQ(Sender, Mgr);
    Trace += "debugger:";
    Trace += Mgr->GetCurrentDebugger() ? Mgr->GetCurrentDebugger()->GetName() : "nil";
    Trace += " ";
  }
};

// One design: a panel of the host, a module with an empty form root, the two lists, a designer.
struct TDesign {
  TKVXDesignPanel* Panel = nullptr;
  TKVXModule* Module = nullptr;
  TKVXDesigner* Designer = nullptr;
  TForm* Root = nullptr;
};

class IdeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Host = TForm::CreateNew(nullptr);
    Host->SetPosition(poDesigned);
    Host->SetBounds(20, 20, 900, 600);
    Provider = TKVXServiceProvider::Create(Host);
    Images = TImageList::Create(Host);
    Images->SetWidth(24);
    Images->SetHeight(24);
    Palette = TKVXComponentPalette::Create(Host);
    Palette->SetParent(Host);
    Palette->SetAlign(alTop);
    Palette->SetImages(Images);
    Palette->SetServiceProvider(Provider);
    Palette->RegisterComponent("Standard", TButton::StaticClass(), 3);
    Palette->RegisterComponent("Standard", TPanel::StaticClass(), 10);
    MakeDesign(D1, "Designer1", alLeft);
    MakeDesign(D2, "Designer2", alClient);
    Mgr = TKVXIdeManager::Create(Host);
    Log.Mgr = Mgr;
    Mgr->SetOnCurrentDesignerChange(TNotifyEvent::Bind<&TChangeLog::DesignerChanged>(&Log));
    Mgr->SetOnCurrentDebuggerChange(TNotifyEvent::Bind<&TChangeLog::DebuggerChanged>(&Log));
    Mgr->SetServiceProvider(Provider);
  }
  void TearDown() override {
    for (TDesign* D : {&D1, &D2}) {
      D->Designer->SetActive(false);
      if (D->Root) D->Root->Free();
    }
    Host->Free();
    Application->ResetState();
  }
  void MakeDesign(TDesign& D, const String& AName, TAlign AAlign) {
    D.Panel = TKVXDesignPanel::Create(Host);
    D.Panel->SetParent(Host);
    D.Panel->SetWidth(420);
    D.Panel->SetAlign(AAlign);
    D.Module = TKVXModule::Create(Host);
    D.Designer = TKVXDesigner::Create(Host);
    D.Designer->SetName(AName);
    D.Designer->SetServiceProvider(Provider);
    D.Designer->SetModule(D.Module);
    D.Designer->SetSelection(TKVXDesignObjects::Create(Host));
    D.Designer->SetAllComponents(TKVXDesignObjects::Create(Host));
    D.Designer->SetDesignPanel(D.Panel);
    D.Root = TForm::CreateNew(nullptr);
    D.Root->SetName("Root" + AName.substr(AName.size() - 1));
    D.Root->SetBounds(0, 0, 400, 300);
    D.Module->SetRoot(D.Root);
  }
  // Shows the host and switches both designers on.
  void Start() {
    Host->Show();
    TestPump();
    D1.Designer->SetActive(true);
    D2.Designer->SetActive(true);
    TestPump();
  }
  // The user clicks into a design surface, at a grid point of an empty spot.
  void ClickInto(TDesign& D, POINT AAt = POINT{200, 160}) {
    TestScreen().AdvanceClock(1000);
    TestClick(D.Root->GetHandle(), AAt);
    TestPump();
  }
  // The manager's own notifier of a kind, as the provider lists it.
  template <class N>
  N* ManagerNotifier() {
    TList* L = Provider->GetNotifiers()->GetList(N::StaticClass());
    N* Found = L->GetCount() ? static_cast<N*>(static_cast<TObject*>(L->Get(0))) : nullptr;
    L->Free();
    return Found;
  }
  template <class S>
  S* Service() {
    S* Found = nullptr;
    LookupService(Provider, Found);
    return Found;
  }
  // The classes of the provider's notifiers, in registration order.
  String NotifierKinds() {
    String R;
    TKVXNotifiers* N = Provider->GetNotifiers();
    for (Integer I = 0; I < N->Count(); ++I) {
      TObject* O = N->GetItems(I);
      if (!R.empty()) R += " ";
      if (dynamic_cast<IKVXServicesNotifier*>(O)) R += "services";
      if (dynamic_cast<IKVXDesignerNotifier*>(O)) R += "designer";
      if (dynamic_cast<IKVXScriptDebuggerNotifier*>(O)) R += "debugger";
    }
    return R;
  }

  TForm* Host = nullptr;
  TKVXServiceProvider* Provider = nullptr;
  TImageList* Images = nullptr;
  TKVXComponentPalette* Palette = nullptr;
  TDesign D1, D2;
  TKVXIdeManager* Mgr = nullptr;
  TChangeLog Log;
};

TEST_F(IdeManagerTest, AttachingRegistersTheNotifiersAndTheChosenServices) {
  EXPECT_EQ(Mgr->GetServiceOptions(), KVXIdeManagerAllOptions);
  EXPECT_TRUE(Mgr->GetAutoCurrentDesigner());
  EXPECT_TRUE(Mgr->GetAutoCurrentDebugger());
  EXPECT_EQ(NotifierKinds(), "services designer debugger");
  EXPECT_NE(Service<IKVXCompInsService>(), nullptr);
  EXPECT_NE(Service<IKVXCompImageService>(), nullptr);
  EXPECT_NE(Service<IKVXCurDesignerService>(), nullptr);
  // The manager is no member of its provider, and attaching connected and chose nothing.
  EXPECT_FALSE(Provider->GetMembers()->IsMember(Mgr));
  EXPECT_EQ(Mgr->GetCurrentDesigner(), nullptr);

  struct TCase {
    TKVXIdeManagerServiceOption Cleared;
    bool Ins, Image, Cur;
  };
  for (const TCase& C : {TCase{imsoProvideCompInsertionService, false, true, true},
                         TCase{imsoProvideCompImageService, true, false, true},
                         TCase{amsoProvideCurDesignerService, true, true, false},
                         TCase{imsoAutoConnectCompTree, true, true, true}}) {
    SCOPED_TRACE(static_cast<int>(C.Cleared));
    Mgr->SetServiceOptions(KVXIdeManagerAllOptions - TKVXIdeManagerServiceOptions{C.Cleared});
    EXPECT_EQ(Service<IKVXCompInsService>() != nullptr, C.Ins);
    EXPECT_EQ(Service<IKVXCompImageService>() != nullptr, C.Image);
    EXPECT_EQ(Service<IKVXCurDesignerService>() != nullptr, C.Cur);
    // Re-attaching lists each notifier once, in the same order.
    EXPECT_EQ(NotifierKinds(), "services designer debugger");
    Mgr->SetServiceOptions(KVXIdeManagerAllOptions);
  }

  Mgr->SetServiceProvider(nullptr);
  EXPECT_EQ(NotifierKinds(), "");
  EXPECT_EQ(Provider->GetServices()->Count(), 0);
}

TEST_F(IdeManagerTest, ASecondManagerOnTheProviderIsRefusedAndRollsBack) {
  auto* Other = TKVXIdeManager::Create(Host);
  EXPECT_EQ(MessageOf<EKVXServiceProvider>([&] { Other->SetServiceProvider(Provider); }),
            "Service TCompInsService already registered.");
  EXPECT_EQ(Other->GetServiceProvider(), nullptr);
  EXPECT_EQ(NotifierKinds(), "services designer debugger");
  EXPECT_EQ(Provider->GetServices()->Count(), 3);

  // Without services it may listen; asking for one later is refused the same way.
  Other->SetServiceOptions({});
  Other->SetServiceProvider(Provider);
  EXPECT_EQ(NotifierKinds(), "services designer debugger services designer debugger");
  EXPECT_EQ(MessageOf<EKVXServiceProvider>(
                [&] { Other->SetServiceOptions({amsoProvideCurDesignerService}); }),
            "Service TCurDesignerService already registered.");
  EXPECT_EQ(Other->GetServiceProvider(), nullptr);
  EXPECT_EQ(NotifierKinds(), "services designer debugger");
  EXPECT_EQ(Provider->GetServices()->Count(), 3);
  Other->Free();
  // The first manager still works.
  EXPECT_EQ(Service<IKVXCurDesignerService>()->GetCurrentDesigner(), nullptr);
}

TEST_F(IdeManagerTest, TheFocusedDesignerBecomesCurrentUntilItIsSwitchedOff) {
  Start();
  EXPECT_EQ(Mgr->GetCurrentDesigner(), nullptr);
  ClickInto(D1);
  EXPECT_EQ(Mgr->GetCurrentDesigner(), D1.Designer);
  ClickInto(D2);
  EXPECT_EQ(Mgr->GetCurrentDesigner(), D2.Designer);
  // Focus coming back to the current designer changes nothing.
  ClickInto(D2, POINT{104, 104});
  EXPECT_EQ(Service<IKVXCurDesignerService>()->GetCurrentDesigner(), D2.Designer);
  EXPECT_EQ(Log.Trace, "designer:Designer1 designer:Designer2 ");

  // Switching off another designer does not matter; switching off the current one does.
  D1.Designer->SetActive(false);
  EXPECT_EQ(Mgr->GetCurrentDesigner(), D2.Designer);
  D2.Designer->SetActive(false);
  EXPECT_EQ(Mgr->GetCurrentDesigner(), nullptr);
  EXPECT_EQ(Service<IKVXCurDesignerService>()->GetCurrentDesigner(), nullptr);
  EXPECT_EQ(Log.Trace, "designer:Designer1 designer:Designer2 designer:nil ");
}

TEST_F(IdeManagerTest, WithoutAutoCurrentDesignerFocusChangesNothing) {
  Start();
  ClickInto(D1);
  Mgr->SetAutoCurrentDesigner(false);
  ClickInto(D2);
  EXPECT_EQ(Mgr->GetCurrentDesigner(), D1.Designer);
  EXPECT_EQ(Log.Trace, "designer:Designer1 ");
}

TEST_F(IdeManagerTest, ADesignerLeavingTheProviderStopsBeingCurrent) {
  Start();
  ClickInto(D1);
  // Still active, but no longer on this provider: the actions must not work on it.
  D1.Designer->SetServiceProvider(nullptr);
  EXPECT_EQ(Mgr->GetCurrentDesigner(), nullptr);
  // Freeing the current designer (it deactivates on its way out) leaves nothing behind.
  ClickInto(D2);
  D2.Designer->Free();
  D2.Designer = TKVXDesigner::Create(Host);
  EXPECT_EQ(Mgr->GetCurrentDesigner(), nullptr);
  EXPECT_EQ(Log.Trace, "designer:Designer1 designer:nil designer:Designer2 designer:nil ");
}

TEST_F(IdeManagerTest, RefusedDesignerNoticesNameTheirFault) {
  auto* N = ManagerNotifier<IKVXDesignerNotifier>();
  ASSERT_NE(N, nullptr);
  // An inactive designer cannot become current.
  EXPECT_EQ(MessageOf<EKVXIdeManager>([&] { N->Focus(D1.Designer); }),
            "Current designer must be active");
  EXPECT_EQ(Mgr->GetCurrentDesigner(), nullptr);
  // A designer of another class than the published one is a wrong cast.
  auto* Custom = TKVXCustomDesigner::Create(nullptr);
  EXPECT_EQ(MessageOf<EInvalidCast>([&] { N->Focus(Custom); }), "Invalid class typecast");
  Custom->Free();
  EXPECT_EQ(Log.Trace, "");
}

TEST_F(IdeManagerTest, TheDesignerInsertsWhatThePaletteArmsAndDisarmsIt) {
  Start();
  ClickInto(D1);
  Palette->SetSelectedItem(Palette->FindItem(TButton::StaticClass()));
  ClickInto(D1, POINT{48, 40});
  TKVXDesignObjects* Sel = D1.Designer->GetSelection();
  ASSERT_EQ(Sel->GetCount(), 1);
  auto* First = dynamic_cast<TButton*>(Sel->GetItem(0));
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(First->GetName(), "Button1");
  EXPECT_EQ(First->GetOwner(), D1.Root);
  EXPECT_EQ(First->GetLeft(), 48);
  EXPECT_EQ(First->GetTop(), 40);
  // The palette is back at its arrow button: the next click only selects.
  EXPECT_EQ(Palette->GetSelectedItem(), nullptr);
  ClickInto(D1, POINT{300, 200});
  EXPECT_EQ(D1.Root->GetComponentCount(), 1);

  // Armed again, the second designer gets the next number of its own root.
  Palette->SetSelectedItem(Palette->FindItem(TButton::StaticClass()));
  ClickInto(D2, POINT{64, 64});
  ASSERT_EQ(D2.Designer->GetSelection()->GetCount(), 1);
  EXPECT_EQ(D2.Designer->GetSelection()->GetItem(0)->GetNamePath(), "Button1");
  EXPECT_EQ(Palette->GetSelectedItem(), nullptr);
}

TEST_F(IdeManagerTest, TheServicesAnswerFromThePaletteOnlyWhenItKnowsTheClass) {
  TComponentClass Class = TButton::StaticClass();
  auto* Ins = Service<IKVXCompInsService>();
  // The arrow button down: no class, even where the caller had one.
  Ins->Inserting(nullptr, Class);
  EXPECT_FALSE(Class);
  Palette->SetSelectedItem(Palette->FindItem(TPanel::StaticClass()));
  Ins->Inserting(nullptr, Class);
  EXPECT_EQ(Class, TPanel::StaticClass());

  auto* Img = Service<IKVXCompImageService>();
  TCustomImageList* List = nullptr;
  Integer Index = -7;
  Img->GetCompImageParams(nullptr, TPanel::StaticClass(), List, Index);
  EXPECT_EQ(List, Images);
  EXPECT_EQ(Index, 10);
  // A class the palette does not hold leaves the answer alone.
  List = nullptr;
  Index = -7;
  Img->GetCompImageParams(nullptr, TForm::StaticClass(), List, Index);
  EXPECT_EQ(List, nullptr);
  EXPECT_EQ(Index, -7);

  // Without a palette on the provider nothing is changed either way.
  Palette->SetServiceProvider(nullptr);
  Class = TButton::StaticClass();
  Ins->Inserting(nullptr, Class);
  EXPECT_EQ(Class, TButton::StaticClass());
  Img->GetCompImageParams(nullptr, TPanel::StaticClass(), List, Index);
  EXPECT_EQ(Index, -7);
  Ins->Inserted(nullptr);
  EXPECT_NE(Palette->GetSelectedItem(), nullptr);
}

TEST_F(IdeManagerTest, TheDebuggerThatStoppedLastIsCurrent) {
  auto* Dbg1 = TKVXScriptDebugger::Create(Host);
  Dbg1->SetName("Dbg1");
  Dbg1->SetServiceProvider(Provider);
  auto* Dbg2 = TKVXScriptDebugger::Create(Host);
  Dbg2->SetName("Dbg2");
  Dbg2->SetServiceProvider(Provider);
  Dbg1->Break(sbkBreakpoint);
  Dbg2->Break(sbkStep);
  EXPECT_EQ(Mgr->GetCurrentDebugger(), Dbg2);
  // Another debugger going on changes nothing; the current one going on clears it.
  Dbg1->Resume();
  EXPECT_EQ(Mgr->GetCurrentDebugger(), Dbg2);
  Dbg2->Resume();
  EXPECT_EQ(Mgr->GetCurrentDebugger(), nullptr);

  Mgr->SetAutoCurrentDebugger(false);
  Dbg1->Break(sbkPause);
  EXPECT_EQ(Mgr->GetCurrentDebugger(), nullptr);
  Mgr->SetAutoCurrentDebugger(true);
  Dbg1->Resume();
  Dbg1->Break(sbkPause);
  // A current debugger freed in its break is forgotten on its way out.
  Dbg1->Free();
  EXPECT_EQ(Mgr->GetCurrentDebugger(), nullptr);
  EXPECT_EQ(Log.Trace, "debugger:Dbg1 debugger:Dbg2 debugger:nil debugger:Dbg1 debugger:nil ");

  // A debugger that is not in a break is refused.
  auto* N = ManagerNotifier<IKVXScriptDebuggerNotifier>();
  EXPECT_EQ(MessageOf<EKVXIdeManager>([&] { N->Breaked(Dbg2); }),
            "Current debugger must be in Break.");
  EXPECT_EQ(Mgr->GetCurrentDebugger(), nullptr);
}

TEST_F(IdeManagerTest, TheProviderGoingOrTheManagerGoingLeavesNothingBehind) {
  Start();
  ClickInto(D1);
  Mgr->Free();
  Mgr = nullptr;
  EXPECT_EQ(NotifierKinds(), "");
  EXPECT_EQ(Provider->GetServices()->Count(), 0);
  // The designer still focuses without anyone listening.
  ClickInto(D2);

  auto* Own = TKVXServiceProvider::Create(nullptr);
  auto* M = TKVXIdeManager::Create(nullptr);
  M->SetServiceProvider(Own);
  Own->Free();
  EXPECT_EQ(M->GetServiceProvider(), nullptr);
  M->Free();
}

// The settings travel through the component stream; the defaults are not written.
TEST(IdeManagerStreamTest, OnlySettingsOffTheirDefaultsAreWrittenAndReadBack) {
  auto* M = TKVXIdeManager::Create(nullptr);
  M->SetName("KVXIdeManager1");
  EXPECT_EQ(ComponentToPlainText(M), "object KVXIdeManager1: TKVXIdeManager\nend\n");
  M->SetServiceOptions({imsoAutoConnectCompTree, amsoProvideCurDesignerService});
  M->SetAutoCurrentDesigner(false);
  M->SetAutoCurrentDebugger(false);
  const String Text = ComponentToPlainText(M);
  EXPECT_EQ(Text,
            "object KVXIdeManager1: TKVXIdeManager\n"
            "  ServiceOptions = [imsoAutoConnectCompTree, amsoProvideCurDesignerService]\n"
            "  AutoCurrentDesigner = False\n"
            "  AutoCurrentDebugger = False\n"
            "end\n");
  M->Free();

  auto* Read = TKVXIdeManager::Create(nullptr);
  TextToComponent(Text, Read);
  EXPECT_EQ(Read->GetServiceOptions(),
            (TKVXIdeManagerServiceOptions{imsoAutoConnectCompTree, amsoProvideCurDesignerService}));
  EXPECT_FALSE(Read->GetAutoCurrentDesigner());
  EXPECT_FALSE(Read->GetAutoCurrentDebugger());
  Read->Free();
}

}  // namespace
