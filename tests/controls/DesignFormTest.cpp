// A form in design state with a designer hook: design state over what the form owns, the
// notices and renames the hook hears, and the background paint it takes over.

#include "FormsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class TDesignedForm : public TForm {
  DECLARE_CLASS(TDesignedForm, TForm)
 public:
  using TForm::TForm;
  TComponent* Comp1 = nullptr;
};
REGISTER_CLASS(TDesignedForm, "DesignFormTest") { B.Field("Comp1", &TDesignedForm::Comp1); }

class DesignFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = TDesignedForm::Create(nullptr, 0);
    Form->SetName("Root");
    Form->SetPosition(poDesigned);
    Form->SetBounds(50, 50, 300, 200);
    Hook.Form = Form;
  }
  void TearDown() override {
    if (Form) {
      Form->SetDesigner(nullptr);
      Form->Free();
    }
  }
  void Design() {
    Form->SetDesigning(true);
    Form->SetDesigner(&Hook);
  }

  TDesignedForm* Form = nullptr;
  TFormTestDesigner Hook;
};

// A designed form on the desktop shows and hides through Show and Hide like any other, and
// entering design state shows nothing by itself; its children show as the designer shows them.
TEST_F(DesignFormTest, ADesignedFormShowsAndHidesAsAskedWhenItWasPutInDesignStateFirst) {
  auto* Box = TFormTestBox::Create(Form);
  Box->SetParent(Form);
  Box->SetVisible(false);
  Form->HandleNeeded();
  Design();
  Form->UpdateControlState();
  EXPECT_FALSE(IsWindowVisible(Form->GetHandle()));
  Form->Show();
  AppPump();
  EXPECT_TRUE(Form->GetShowing());
  EXPECT_TRUE(IsWindowVisible(Form->GetHandle()));
  EXPECT_TRUE(Box->GetShowing());
  Form->Hide();
  AppPump();
  EXPECT_FALSE(IsWindowVisible(Form->GetHandle()));
  EXPECT_FALSE(Box->GetShowing());
}

TEST_F(DesignFormTest, DesignStateCoversTheFormAndEverythingItOwnsAndWhatComesLater) {
  TComponent* Owned = TComponent::Create(Form);
  TComponent* Deeper = TComponent::Create(Owned);
  TComponent* Outside = TComponent::Create(nullptr);
  Design();
  EXPECT_TRUE(Form->IsDesigning());
  EXPECT_TRUE(Owned->IsDesigning());
  EXPECT_TRUE(Deeper->IsDesigning());
  EXPECT_FALSE(Outside->IsDesigning());
  // A component made later with the form as owner starts in design state.
  auto* Later = TFormTestBox::Create(Form);
  EXPECT_TRUE(Later->IsDesigning());
  Form->SetDesigner(nullptr);
  Form->SetDesigning(false);
  EXPECT_FALSE(Deeper->IsDesigning());
  EXPECT_FALSE(Later->IsDesigning());
  Outside->Free();
}

TEST_F(DesignFormTest, InsertionsRemovalsAndFreeNoticesReachTheHook) {
  Design();
  Hook.Trace.clear();
  auto* Box = TFormTestBox::Create(Form);
  // The insertion's name check, then the notice once the component is complete (its final
  // class), then the rename.
  Box->SetName("Edit1");
  EXPECT_EQ(Hook.Trace,
            "ValidateRename(TFormTestBox,,) Notification(TFormTestBox,insert) "
            "ValidateRename(TFormTestBox,,Edit1)");
  TComponent* Plain = TComponent::Create(Form);
  Plain->SetName("Plain1");
  // A component elsewhere that the form watches: its free notice reaches the hook too.
  TComponent* Watched = TComponent::Create(nullptr);
  Watched->SetName("Watched");
  Watched->FreeNotification(Form);
  Hook.Trace.clear();
  Plain->Free();
  Watched->Free();
  Box->Free();
  EXPECT_EQ(Hook.Trace,
            "Notification(Plain1,remove) Notification(Watched,remove) "
            "Notification(Edit1,remove)");
}

TEST_F(DesignFormTest, RenamesPassTheHookFirstAndTheFormItselfIsNil) {
  Design();
  auto* C = TComponent::Create(Form);
  C->SetName("Comp1");
  Hook.Trace.clear();
  C->SetName("Comp2");
  EXPECT_EQ(Hook.Trace, "ValidateRename(Comp1,Comp1,Comp2)");
  Hook.Trace.clear();
  Form->SetName("DesignForm");
  EXPECT_EQ(Hook.Trace, "ValidateRename(nil,Root,DesignForm)");
  EXPECT_EQ(Form->GetName(), "DesignForm");
}

TEST_F(DesignFormTest, ARefusedRenameChangesNothing) {
  Design();
  auto* C = TComponent::Create(Form);
  C->SetName("Comp1");
  // The published field follows the name.
  EXPECT_EQ(Form->Comp1, C);
  Hook.RejectName = "Bad";
  EXPECT_THROW(C->SetName("Bad"), EComponentError);
  EXPECT_EQ(C->GetName(), "Comp1");
  EXPECT_EQ(Form->Comp1, C);
  EXPECT_EQ(Form->FindComponent("Comp1"), C);
  EXPECT_EQ(Form->FindComponent("Bad"), nullptr);
  EXPECT_THROW(Form->SetName("Bad"), EComponentError);
  EXPECT_EQ(Form->GetName(), "Root");
}

TEST_F(DesignFormTest, ARefusedRenameOfAnOwnedFormKeepsItsOwnersField) {
  // A form owned by another form: the owner's published field stays bound when the designer
  // refuses the new name.
  auto* Owner = TDesignedForm::Create(nullptr, 0);
  TComponent* Inner = TComponent::Create(Owner);
  Inner->SetName("Comp1");
  EXPECT_EQ(Owner->Comp1, Inner);
  Owner->Free();

  auto* Host = TDesignedForm::Create(nullptr, 0);
  auto* Sub = TDesignedForm::Create(Host, 0);
  Sub->SetName("Comp1");
  EXPECT_EQ(Host->Comp1, Sub);
  TFormTestDesigner SubHook;
  SubHook.Form = Sub;
  SubHook.RejectName = "Bad";
  Sub->SetDesigner(&SubHook);
  EXPECT_THROW(Sub->SetName("Bad"), EComponentError);
  EXPECT_EQ(Sub->GetName(), "Comp1");
  EXPECT_EQ(Host->Comp1, Sub);
  EXPECT_EQ(SubHook.Trace, "ValidateRename(nil,Comp1,Bad)");
  Sub->SetDesigner(nullptr);
  Host->Free();
}

TEST_F(DesignFormTest, TheDesignersGridIsTheBackgroundAndChildrenPaintOverIt) {
  auto* Box = TFormTestBox::Create(Form);
  Box->SetParent(Form);
  Box->SetBounds(20, 20, 40, 30);
  Box->PaintColor = 0x0000FF;  // red
  Integer Painted = 0;
  struct TSink {
    Integer* Count;
    void Paint(TObject*) { ++*Count; }
  } Sink{&Painted};
  Form->SetOnPaint(TNotifyEvent::Bind<&TSink::Paint>(&Sink));
  Form->Show();
  UpdateWindow(Form->GetHandle());
  EXPECT_GT(Painted, 0);
  EXPECT_EQ(Hook.PaintGridCount, 0);
  Design();
  Painted = 0;
  RedrawWindow(Form->GetHandle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_GT(Hook.PaintGridCount, 0);
  EXPECT_EQ(Painted, 0);
  TWinPicture P = TestScreen().CaptureClient(Form->GetHandle());
  EXPECT_EQ(P.Pixel(30, 30), COLORREF(0x0000FF));
  // A designer on a form that is not in design state leaves the form its own paint.
  Form->SetDesigning(false);
  Hook.PaintGridCount = 0;
  RedrawWindow(Form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Hook.PaintGridCount, 0);
  EXPECT_GT(Painted, 0);
}

TEST_F(DesignFormTest, GetParentFormFindsTheFormThroughParentsAndParentWindows) {
  auto* Panel = TFormTestBox::Create(Form);
  Panel->SetControlStyle(Panel->GetControlStyle() + TControlStyle{csAcceptsControls});
  Panel->SetParent(Form);
  auto* Box = TFormTestBox::Create(Form);
  Box->SetParent(Panel);
  EXPECT_EQ(GetParentForm(Box), Form);
  EXPECT_EQ(GetParentForm(Form), Form);
  auto* Loose = TFormTestBox::Create(nullptr);
  EXPECT_EQ(GetParentForm(Loose), nullptr);
  EXPECT_THROW(ValidParentForm(Loose), EInvalidOperation);
  // A form inside another form: the top one, or the nearest without TopForm.
  auto* Inner = TForm::CreateNew(Form);
  Inner->SetParent(Panel);
  auto* Deep = TFormTestBox::Create(Inner);
  Deep->SetParent(Inner);
  EXPECT_EQ(GetParentForm(Deep), Form);
  EXPECT_EQ(GetParentForm(Deep, false), Inner);
  // A form root hosted in a foreign window through its ParentWindow is its own parent form.
  HWND Host = CreateHostWindow();
  auto* Hosted = TForm::CreateNew(nullptr);
  Hosted->SetParentWindow(Host);
  auto* HostedBox = TFormTestBox::Create(Hosted);
  HostedBox->SetParent(Hosted);
  EXPECT_EQ(GetParentForm(HostedBox), Hosted);
  Hosted->Free();
  DestroyWindow(Host);
  Loose->Free();
}

}  // namespace
