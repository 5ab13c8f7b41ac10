// Stored forms: a form class reads the layout registered under its name when it is created,
// binding its published fields and handlers, in the loading order the framework keeps
// (construction in stored order, references resolved in stored order once everything exists,
// Loaded for every object, then OnCreate); ancestors' layouts come first.

#include "FormsTestSupport.h"

#include <gtest/gtest.h>

namespace {

String GTrace;

void Trace(const String& AText) {
  if (!GTrace.empty()) GTrace += " ";
  GTrace += AText;
}

// A non-visual component that reports when it is named, when its reference is set and when it
// hears Loaded.
class TStoredTraceComp : public TComponent {
  DECLARE_CLASS(TStoredTraceComp, TComponent)
 public:
  using TComponent::TComponent;
  TComponent* GetLink() const { return FLink; }
  void SetLink(TComponent* AValue) {
    Trace("link(" + GetName() + "=" + (AValue ? AValue->GetName() : String("nil")) + ")");
    FLink = AValue;
  }
  bool LinkAtLoaded = false;

 protected:
  void ChangeName(const String& ANewName) override {
    inherited::ChangeName(ANewName);
    Trace("new(" + ANewName + ")");
  }
  void Loaded() override {
    inherited::Loaded();
    LinkAtLoaded = FLink != nullptr;
    Trace("loaded(" + GetName() + ")");
  }

 private:
  TComponent* FLink = nullptr;
};

REGISTER_CLASS(TStoredTraceComp, "StoredFormTest") {
  B.Property("Link", &TStoredTraceComp::GetLink, &TStoredTraceComp::SetLink);
}

class TfrmStoredTest : public TForm {
  DECLARE_CLASS(TfrmStoredTest, TForm)
 public:
  using TForm::TForm;
  TStoredTraceComp* Comp1 = nullptr;
  TStoredTraceComp* Comp2 = nullptr;
  TStoredTraceComp* Comp3 = nullptr;
  TFormTestBox* Box1 = nullptr;
  Integer Clicks = 0;
  bool CompsLoadedAtCreate = false;

  void FormCreate(TObject*) {
    Trace("create");
    CompsLoadedAtCreate = Comp1 && !Comp1->IsLoading() && Comp3 && !Comp3->IsLoading();
  }
  void BoxClick(TObject*) { ++Clicks; }

 protected:
  void Loaded() override {
    inherited::Loaded();
    Trace("loaded(form)");
  }
};

REGISTER_CLASS(TfrmStoredTest, "StoredFormTest") {
  B.Field("Comp1", &TfrmStoredTest::Comp1);
  B.Field("Comp2", &TfrmStoredTest::Comp2);
  B.Field("Comp3", &TfrmStoredTest::Comp3);
  B.Field("Box1", &TfrmStoredTest::Box1);
  B.Method<&TfrmStoredTest::FormCreate>("FormCreate");
  B.Method<&TfrmStoredTest::BoxClick>("BoxClick");
}

// Comp1 refers forward to Comp3, Comp2 back to Comp1, Comp3 to the box.
const char* const StoredLayout = R"(object frmStoredTest: TfrmStoredTest
  Left = 10
  Top = 20
  BorderStyle = bsDialog
  Caption = 'Stored form'
  ClientHeight = 120
  ClientWidth = 240
  Position = poDesigned
  OnCreate = FormCreate
  TextHeight = 13
  object Comp1: TStoredTraceComp
    Link = Comp3
  end
  object Comp2: TStoredTraceComp
    Link = Comp1
  end
  object Box1: TFormTestBox
    Left = 8
    Top = 8
    Width = 100
    Height = 30
    TabOrder = 0
    OnClick = BoxClick
  end
  object Comp3: TStoredTraceComp
    Link = Box1
  end
end
)";

class StoredFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestLayout("TFRMSTOREDTEST", StoredLayout);
    GTrace.clear();
  }
};

TEST_F(StoredFormTest, CreatingTheClassReadsItsLayoutInTheFrameworksOrder) {
  auto* F = TfrmStoredTest::Create(nullptr);
  // Every object is constructed and named in stored order; the references are resolved only
  // once all exist, in the order they were stored (Comp1's forward reference finds Comp3); then
  // Loaded for everything in creation order, the form first; then OnCreate.
  EXPECT_EQ(GTrace,
            "new(Comp1) new(Comp2) new(Comp3) link(Comp1=Comp3) link(Comp2=Comp1) "
            "link(Comp3=Box1) loaded(form) loaded(Comp1) loaded(Comp2) loaded(Comp3) create");
  EXPECT_TRUE(F->CompsLoadedAtCreate);
  EXPECT_TRUE(F->Comp1->LinkAtLoaded);
  EXPECT_EQ(F->GetName(), "frmStoredTest");
  EXPECT_EQ(F->GetCaption(), "Stored form");
  EXPECT_EQ(F->GetBorderStyle(), bsDialog);
  // Fields are bound by name, references to the objects themselves.
  ASSERT_NE(F->Box1, nullptr);
  EXPECT_EQ(F->Box1->GetParent(), F);
  EXPECT_EQ(F->Comp1->GetLink(), F->Comp3);
  EXPECT_EQ(F->Comp3->GetLink(), F->Box1);
  EXPECT_EQ(F->Comp2->GetOwner(), F);
  // The handler is the form's published method, bound to the form.
  F->Show();
  EXPECT_EQ(F->GetClientWidth(), 240);
  EXPECT_EQ(F->GetClientHeight(), 120);
  TestClick(F->Box1->GetHandle(), Point(5, 5));
  EXPECT_EQ(F->Clicks, 1);
  F->Free();
}

TEST_F(StoredFormTest, TheSameClassTwiceGetsAUniqueNameAndItsOwnComponents) {
  auto* A = TfrmStoredTest::Create(nullptr);
  auto* B = TfrmStoredTest::Create(nullptr);
  EXPECT_EQ(A->GetName(), "frmStoredTest");
  EXPECT_EQ(B->GetName(), "frmStoredTest_1");
  EXPECT_NE(A->Comp1, B->Comp1);
  EXPECT_EQ(B->Comp1->GetLink(), B->Comp3);
  B->Free();
  A->Free();
}

TEST_F(StoredFormTest, CreateNewReadsNoLayout) {
  auto* F = TfrmStoredTest::Create(nullptr, 0);
  EXPECT_EQ(F->GetComponentCount(), 0);
  EXPECT_EQ(F->Comp1, nullptr);
  EXPECT_EQ(GTrace, "");
  F->Free();
}

TEST_F(StoredFormTest, ApplicationCreateFormMakesTheFirstFormTheMainForm) {
  TfrmStoredTest* Main = nullptr;
  TfrmStoredTest* Second = nullptr;
  Application->CreateForm(Main);
  Application->CreateForm(Second);
  ASSERT_NE(Main, nullptr);
  EXPECT_EQ(Application->GetMainForm(), Main);
  EXPECT_EQ(Main->GetOwner(), Application.Get());
  EXPECT_TRUE(Main->HandleAllocated());
  Second->Free();
  Main->Free();
  EXPECT_EQ(Application->GetMainForm(), nullptr);
}

// A form class without a layout of its own.
class TfrmNoLayout : public TForm {
  DECLARE_CLASS(TfrmNoLayout, TForm)
 public:
  using TForm::TForm;
};
REGISTER_CLASS(TfrmNoLayout, "StoredFormTest") {}

TEST_F(StoredFormTest, AFormClassWithoutALayoutRaisesResourceNotFound) {
  Integer Before = Screen->GetCustomFormCount();
  try {
    TfrmNoLayout::Create(nullptr);
    FAIL() << "no exception";
  } catch (const EResNotFound& E) {
    EXPECT_EQ(E.Message(), "Resource TfrmNoLayout not found");
  }
  // The failed form is gone again.
  EXPECT_EQ(Screen->GetCustomFormCount(), Before);
  // TForm itself needs none.
  TForm* Plain = TForm::Create(nullptr);
  EXPECT_EQ(Plain->GetComponentCount(), 0);
  Plain->Free();
}

// An inherited form: the ancestor's layout makes Comp1 and Box1, the descendant's adds Comp4 and
// changes what it inherits.
class TfrmStoredChild : public TfrmStoredTest {
  DECLARE_CLASS(TfrmStoredChild, TfrmStoredTest)
 public:
  using TfrmStoredTest::TfrmStoredTest;
  TStoredTraceComp* Comp4 = nullptr;
};
REGISTER_CLASS(TfrmStoredChild, "StoredFormTest") { B.Field("Comp4", &TfrmStoredChild::Comp4); }

TEST_F(StoredFormTest, AnInheritedFormReadsItsAncestorsLayoutFirst) {
  RegisterTestLayout("TFRMSTOREDCHILD", R"(inherited frmStoredChild: TfrmStoredChild
  Caption = 'Child form'
  inherited Box1: TFormTestBox
    Width = 150
  end
  object Comp4: TStoredTraceComp
    Link = Comp2
  end
end
)");
  auto* F = TfrmStoredChild::Create(nullptr);
  EXPECT_EQ(F->GetCaption(), "Child form");
  ASSERT_NE(F->Box1, nullptr);
  EXPECT_EQ(F->Box1->GetWidth(), 150);
  EXPECT_EQ(F->Box1->GetHeight(), 30);
  ASSERT_NE(F->Comp4, nullptr);
  EXPECT_EQ(F->Comp4->GetLink(), F->Comp2);
  EXPECT_EQ(F->GetComponentCount(), 5);
  // OnCreate once, after both layouts.
  EXPECT_EQ(GTrace.substr(GTrace.size() - 6), "create");
  EXPECT_EQ(GTrace.find("create"), GTrace.size() - 6);
  F->Free();
}

class TfrmStoredVisible : public TForm {
  DECLARE_CLASS(TfrmStoredVisible, TForm)
 public:
  using TForm::TForm;
  bool VisibleAtCreate = true;
  void FormCreate(TObject*) {
    VisibleAtCreate = GetVisible() || (HandleAllocated() && IsWindowVisible(GetHandle()));
  }
};
REGISTER_CLASS(TfrmStoredVisible, "StoredFormTest") {
  B.Method<&TfrmStoredVisible::FormCreate>("FormCreate");
}

TEST_F(StoredFormTest, AStoredVisibleShowsTheFormOnlyAfterOnCreate) {
  RegisterTestLayout("TFRMSTOREDVISIBLE", R"(object frmStoredVisible: TfrmStoredVisible
  Position = poDesigned
  Visible = True
  OnCreate = FormCreate
end
)");
  auto* F = TfrmStoredVisible::Create(nullptr);
  EXPECT_FALSE(F->VisibleAtCreate);
  EXPECT_TRUE(F->GetVisible());
  EXPECT_TRUE(IsWindowVisible(F->GetHandle()));
  F->Free();
}

}  // namespace

namespace {

class TTestFrame : public TFrame {
  DECLARE_CLASS(TTestFrame, TFrame)
 public:
  using TFrame::TFrame;
  TFormTestBox* Inner = nullptr;
};
REGISTER_CLASS(TTestFrame, "StoredFormTest") { B.Field("Inner", &TTestFrame::Inner); }

class TfrmWithFrame : public TForm {
  DECLARE_CLASS(TfrmWithFrame, TForm)
 public:
  using TForm::TForm;
  TTestFrame* Frame1 = nullptr;
};
REGISTER_CLASS(TfrmWithFrame, "StoredFormTest") { B.Field("Frame1", &TfrmWithFrame::Frame1); }

class StoredFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestLayout("TTESTFRAME", R"(object TestFrame: TTestFrame
  Width = 200
  Height = 100
  object Inner: TFormTestBox
    Left = 4
    Top = 4
    Width = 60
    Height = 20
  end
end
)");
  }
};

TEST_F(StoredFrameTest, AFrameClassReadsItsLayoutAndOwnsWhatItHolds) {
  TForm* Host = NewTestForm();
  auto* Frame = TTestFrame::Create(Host);
  Frame->SetParent(Host);
  ASSERT_NE(Frame->Inner, nullptr);
  EXPECT_EQ(Frame->Inner->GetOwner(), Frame);
  EXPECT_EQ(Frame->Inner->GetParent(), Frame);
  EXPECT_EQ(Frame->GetWidth(), 200);
  EXPECT_EQ(GetParentForm(Frame->Inner), Host);
  Host->Free();
}

TEST_F(StoredFrameTest, AnInlineFrameInAFormsLayoutKeepsItsOwnComponents) {
  RegisterTestLayout("TFRMWITHFRAME", R"(object frmWithFrame: TfrmWithFrame
  Position = poDesigned
  inline Frame1: TTestFrame
    Left = 10
    Top = 10
    inherited Inner: TFormTestBox
      Width = 99
    end
  end
end
)");
  auto* F = TfrmWithFrame::Create(nullptr);
  ASSERT_NE(F->Frame1, nullptr);
  EXPECT_EQ(F->Frame1->GetName(), "Frame1");
  EXPECT_TRUE(F->Frame1->GetComponentState().Contains(csInline));
  ASSERT_NE(F->Frame1->Inner, nullptr);
  EXPECT_EQ(F->Frame1->Inner->GetWidth(), 99);
  EXPECT_EQ(F->Frame1->Inner->GetHeight(), 20);
  EXPECT_EQ(F->Frame1->GetLeft(), 10);
  EXPECT_EQ(F->Frame1->GetParent(), F);
  EXPECT_EQ(F->FindComponent("Inner"), nullptr);
  F->Free();
}

TEST(StoredTypesTest, TheBorderStyleSubrangeHasItsOwnTypeInformation) {
  PTypeInfo Sub = TypeInfo(TBorderStyle);
  PTypeInfo Full = TypeInfo(TFormBorderStyle);
  EXPECT_NE(Sub, Full);
  EXPECT_EQ(Sub->Name, "TBorderStyle");
  EXPECT_EQ(Sub->MinValue, bsNone);
  EXPECT_EQ(Sub->MaxValue, bsSingle);
  EXPECT_EQ(GetEnumName(Sub, bsSingle), "bsSingle");
  EXPECT_EQ(GetEnumName(Full, bsSizeToolWin), "bsSizeToolWin");
  EXPECT_EQ(GetPropInfo(TForm::StaticClass(), "BorderStyle")->PropType, Full);
}

}  // namespace
