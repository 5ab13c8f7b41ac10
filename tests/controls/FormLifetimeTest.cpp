// The life of a form: OnCreate and OnDestroy and the state they see, a failing OnCreate, and
// every order in which a form, its child controls, its owned components and their watchers can
// go (each run under the sanitizers: a dangling pointer is a failure).

#include "FormsTestSupport.h"

#include <gtest/gtest.h>

namespace {

String GLife;

// A component that watches another one from outside its owner and tells what it saw.
class TLifeWatcher : public TComponent {
  DECLARE_CLASS(TLifeWatcher, TComponent)
 public:
  using TComponent::TComponent;
  TComponent* Watched = nullptr;
  void Watch(TComponent* AComponent) {
    Watched = AComponent;
    if (AComponent) AComponent->FreeNotification(this);
  }
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == Watched) {
      GLife += "gone(" + AComponent->GetName() + ") ";
      Watched = nullptr;
    }
  }
  void Destroy() override {
    GLife += "free(" + GetName() + ") ";
    inherited::Destroy();
  }
};
REGISTER_CLASS(TLifeWatcher, "FormLifetimeTest") {}

// A control that says when it goes.
class TLifeBox : public TFormTestBox {
  DECLARE_CLASS(TLifeBox, TFormTestBox)
 public:
  using TFormTestBox::TFormTestBox;
  void Destroy() override {
    GLife += "free(" + GetName() + ") ";
    inherited::Destroy();
  }
};
DEFINE_CLASS(TLifeBox, "FormLifetimeTest") {}

// A form with a panel holding a box, a box owned by another component, and a non-visual
// component; the watchers outside see each of them go.
struct TScene {
  TForm* Form = nullptr;
  TLifeBox* Panel = nullptr;
  TLifeBox* Inner = nullptr;
  TLifeBox* Foreign = nullptr;
  TLifeWatcher* Owned = nullptr;
  TComponent* OtherOwner = nullptr;
  TLifeWatcher* Outside = nullptr;

  TScene() {
    GLife.clear();
    Form = NewTestForm();
    Form->SetName("Form");
    Panel = TLifeBox::Create(Form);
    Panel->SetName("Panel");
    Panel->SetControlStyle(Panel->GetControlStyle() + TControlStyle{csAcceptsControls});
    Panel->SetParent(Form);
    Panel->SetBounds(10, 10, 200, 100);
    Inner = TLifeBox::Create(Form);
    Inner->SetName("Inner");
    Inner->SetParent(Panel);
    Inner->SetBounds(5, 5, 50, 20);
    // A child control that another component owns.
    OtherOwner = TComponent::Create(nullptr);
    Foreign = TLifeBox::Create(OtherOwner);
    Foreign->SetName("Foreign");
    Foreign->SetParent(Form);
    Foreign->SetBounds(10, 120, 50, 20);
    Owned = TLifeWatcher::Create(Form);
    Owned->SetName("Owned");
    Owned->Watch(Foreign);
    Outside = TLifeWatcher::Create(nullptr);
    Outside->SetName("Outside");
    Outside->Watch(Inner);
    Form->Show();
    Inner->SetFocus();
  }
};

TEST(FormLifetimeTest, OnDestroyRunsBeforeAnythingGoesAndBeforeTheDestroyingFlag) {
  TScene S;
  struct TSink {
    TScene* S;
    String Seen;
    void Destroyed(TObject*) {
      bool Flag = S->Form->GetComponentState().Contains(csDestroying) ||
                  S->Owned->GetComponentState().Contains(csDestroying) ||
                  S->Panel->GetComponentState().Contains(csDestroying);
      Seen = Flag ? "destroying " : "complete ";
      Seen += IntToStr(S->Form->GetComponentCount()) + " " + IntToStr(S->Form->GetControlCount()) +
              " " + GLife;
    }
  } Sink{&S, {}};
  S.Form->SetOnDestroy(TNotifyEvent::Bind<&TSink::Destroyed>(&Sink));
  S.Form->Free();
  // Everything was still there and nothing was marked when OnDestroy ran.
  EXPECT_EQ(Sink.Seen, "complete 3 2 ");
  // Child controls go with their parent whoever owns them; the other owner lost its child.
  EXPECT_NE(GLife.find("free(Inner)"), String::npos);
  EXPECT_NE(GLife.find("gone(Inner)"), String::npos);
  EXPECT_NE(GLife.find("free(Foreign)"), String::npos);
  EXPECT_EQ(S.OtherOwner->GetComponentCount(), 0);
  EXPECT_EQ(S.Outside->Watched, nullptr);
  S.OtherOwner->Free();
  S.Outside->Free();
}

// Every order of freeing the pieces of the scene.
struct TOrderCase {
  const char* Name;
  std::vector<const char*> Order;
};

class FormTeardownOrderTest : public ::testing::TestWithParam<TOrderCase> {};

TEST_P(FormTeardownOrderTest, EveryOrderLeavesNothingDangling) {
  TScene S;
  for (const char* Step : GetParam().Order) {
    String Name = Step;
    if (Name == "form")
      S.Form->Free();
    else if (Name == "inner")
      S.Inner->Free();
    else if (Name == "panel")
      S.Panel->Free();
    else if (Name == "foreign owner")
      S.OtherOwner->Free();
    else if (Name == "owned watcher")
      S.Owned->Free();
    else if (Name == "outside watcher")
      S.Outside->Free();
    else if (Name == "release") {
      S.Form->Release();
      AppPump();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, FormTeardownOrderTest,
    ::testing::Values(
        TOrderCase{"FormFirst", {"form", "foreign owner", "outside watcher"}},
        TOrderCase{"ForeignOwnerFirst", {"foreign owner", "form", "outside watcher"}},
        TOrderCase{"ChildFirst", {"inner", "form", "foreign owner", "outside watcher"}},
        TOrderCase{"PanelFirst", {"panel", "outside watcher", "form", "foreign owner"}},
        TOrderCase{"WatchersFirst", {"outside watcher", "owned watcher", "foreign owner", "form"}},
        TOrderCase{"Released", {"release", "outside watcher", "foreign owner"}}),
    [](const ::testing::TestParamInfo<TOrderCase>& I) { return String(I.param.Name); });

TEST(FormLifetimeTest, AFormFreedFromItsOwnHandlerThroughRelease) {
  TScene S;
  struct TSink {
    TForm* Form;
    void Click(TObject*) { Form->Release(); }
  } Sink{S.Form};
  S.Inner->SetOnClick(TNotifyEvent::Bind<&TSink::Click>(&Sink));
  TestScreen().MoveMouse(TestToScreen(S.Inner->GetHandle(), Point(3, 3)));
  TestScreen().PressButton();
  TestScreen().ReleaseButton();
  AppPump();
  EXPECT_NE(GLife.find("free(Inner)"), String::npos);
  EXPECT_EQ(S.Outside->Watched, nullptr);
  S.OtherOwner->Free();
  S.Outside->Free();
}

class TfrmFailing : public TForm {
  DECLARE_CLASS(TfrmFailing, TForm)
 public:
  using TForm::TForm;
  void FormCreate(TObject*) { throw EInvalidOperation("no designer"); }
};
REGISTER_CLASS(TfrmFailing, "FormLifetimeTest") {
  B.Method<&TfrmFailing::FormCreate>("FormCreate");
}

TEST(FormLifetimeTest, AFailingOnCreateLeavesNoForm) {
  RegisterTestLayout("TFRMFAILING", R"(object frmFailing: TfrmFailing
  OnCreate = FormCreate
  object Kept: TLifeWatcher
  end
end
)");
  static std::vector<String> Shown;
  Shown.clear();
  TExceptionDisplay Old =
      TApplication::SetExceptionDisplay([](const Exception& E) { Shown.push_back(E.Message()); });
  Integer Before = Screen->GetCustomFormCount();
  GLife.clear();
  // Made directly, the exception goes on and the half-made form is freed with what it read.
  EXPECT_THROW(TfrmFailing::Create(nullptr), EInvalidOperation);
  EXPECT_EQ(GLife, "free(Kept) ");
  EXPECT_EQ(Screen->GetCustomFormCount(), Before);
  // Through the application, the standard display reports it and no main form is made.
  TfrmFailing* Made = nullptr;
  Application->CreateForm(Made);
  EXPECT_EQ(Made, nullptr);
  EXPECT_EQ(Application->GetMainForm(), nullptr);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0], "no designer");
  EXPECT_EQ(Screen->GetCustomFormCount(), Before);
  TApplication::SetExceptionDisplay(Old);
}

}  // namespace

namespace {

TEST(FormLifetimeTest, AnApplicationFreesItsFormsBeforeItIsMarkedDestroying) {
  // An application of its own (not the program's global) to end here.
  TApplication* App = TApplication::Create(nullptr);
  TForm* First = TForm::CreateNew(App);
  TForm* Second = TForm::CreateNew(App);
  TComponent* Part = TComponent::Create(Second);
  struct TSink {
    TForm* Second;
    TComponent* Part;
    String Seen;
    void Destroyed(TObject* Sender) {
      auto* F = static_cast<TComponent*>(Sender);
      bool Marked = F->GetComponentState().Contains(csDestroying) ||
                    F->GetOwner()->GetComponentState().Contains(csDestroying);
      if (F == Second) Marked = Marked || Part->GetComponentState().Contains(csDestroying);
      Seen += String(F == Second ? "second" : "first") + (Marked ? "(marked) " : " ");
    }
  } Sink{Second, Part, {}};
  First->SetOnDestroy(TNotifyEvent::Bind<&TSink::Destroyed>(&Sink));
  Second->SetOnDestroy(TNotifyEvent::Bind<&TSink::Destroyed>(&Sink));
  App->Free();
  // Newest first, each still complete.
  EXPECT_EQ(Sink.Seen, "second first ");
}

}  // namespace
