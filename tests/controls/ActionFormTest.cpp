// Actions on forms: idle updates through the application's loop, shortcuts through the key path of
// a focused control (with the update right before running), target actions reaching the active
// control, freeing the form with its lists and actions, and a form's stream with its actions.

#include <gtest/gtest.h>

#include "FormsTestSupport.h"
#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Writer.h"
#include "controls/ActnList.h"
#include "rtl/Streams.h"

namespace {

// What the handlers of a test saw, as one trace: "update(A)", "run(A)", "key(X)", "short(X)".
struct TActSink {
  String Trace;
  bool DisableOnUpdate = false;
  void Add(const String& S) { Trace += S + " "; }
  void Update(TObject* Sender) {
    auto* A = static_cast<TCustomAction*>(Sender);
    Add("update(" + A->GetName() + ")");
    if (DisableOnUpdate) A->SetEnabled(false);
  }
  void Run(TObject* Sender) { Add("run(" + static_cast<TComponent*>(Sender)->GetName() + ")"); }
  // The modifier keys themselves have no text and are left out.
  void KeyDown(TObject*, Word& Key, TShiftState) {
    if (!ShortCutToText(Key).empty()) Add("key(" + ShortCutToText(Key) + ")");
  }
  void ShortCutSeen(TWMKey& Msg, bool&) {
    if (!ShortCutToText(Msg.CharCode()).empty())
      Add("short(" + ShortCutToText(Msg.CharCode()) + ")");
  }
  TNotifyEvent OnUpdate() { return TNotifyEvent::Bind<&TActSink::Update>(this); }
  TNotifyEvent OnRun() { return TNotifyEvent::Bind<&TActSink::Run>(this); }
};

// A target action: it serves boxes, and counts what it did to them.
class TActBoxAction : public TAction {
  DECLARE_CLASS(TActBoxAction, TAction)
 public:
  explicit TActBoxAction(TComponent* AOwner) : TAction(AOwner) {}
  bool HandlesTarget(TObject* ATarget) override { return dynamic_cast<TFormTestBox*>(ATarget); }
  void UpdateTarget(TObject* ATarget) override {
    ++Updates;
    SetEnabled(static_cast<TFormTestBox*>(ATarget)->GetTag() == 0);
  }
  void ExecuteTarget(TObject* ATarget) override { LastTarget = static_cast<TComponent*>(ATarget); }
  int Updates = 0;
  TComponent* LastTarget = nullptr;
};

// A control that answers the action messages itself.
class TActAnsweringBox : public TFormTestBox {
  DECLARE_CLASS(TActAnsweringBox, TFormTestBox)
 public:
  explicit TActAnsweringBox(TComponent* AOwner) : TFormTestBox(AOwner) {}
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CM_ACTIONEXECUTE || Message.Msg == CM_ACTIONUPDATE) {
      Seen += Message.Msg == CM_ACTIONEXECUTE ? "execute " : "update ";
      Message.Result = 1;
      return;
    }
    inherited::Dispatch(Message);
  }
  String Seen;
};

// One form with a focused box, an action list and actions, all owned by the form.
class ActionFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = NewTestForm();
    Box = TFormTestBox::Create(Form);
    Box->SetName("Box");
    Box->SetParent(Form);
    Box->SetBounds(10, 10, 100, 30);
    Box->SetOnKeyDown(TKeyEvent::Bind<&TActSink::KeyDown>(&Sink));
    List = TActionList::Create(Form);
    List->SetName("ActionList1");
  }
  void TearDown() override {
    if (Form) Form->Free();
  }

  TAction* NewAction(const char* AName, TShortCut AShortCut = scNone) {
    TAction* A = TAction::Create(Form);
    A->SetName(AName);
    A->SetShortCut(AShortCut);
    A->SetOnUpdate(Sink.OnUpdate());
    A->SetOnExecute(Sink.OnRun());
    A->SetActionList(List);
    return A;
  }
  void ShowAndFocus() {
    Form->Show();
    Box->SetFocus();
    AppPump();
    ASSERT_EQ(Screen->GetActiveControl(), Box);
  }
  // One idle turn of the application's loop: the queue is empty, so HandleMessage idles; the
  // step it then waits for posts the message that ends the wait.
  void Idle() {
    AppPump();
    HWND Wnd = Application->GetHandle();
    TestScreen().PushStep([Wnd] { PostMessage(Wnd, WM_NULL, 0, 0); });
    Application->HandleMessage();
    AppPump();
  }
  // Keys go through the application's loop, so the key path (IsKeyMsg) sees them.
  void Press(BYTE AKey, std::initializer_list<BYTE> AModifiers = {}) {
    for (BYTE M : AModifiers) TestScreen().KeyDown(M);
    TestScreen().Key(AKey);
    for (auto It = AModifiers.end(); It != AModifiers.begin();) TestScreen().KeyUp(*--It);
    AppPump();
  }

  TActSink Sink;
  TForm* Form = nullptr;
  TFormTestBox* Box = nullptr;
  TActionList* List = nullptr;
};

}  // namespace

REGISTER_CLASS(TActBoxAction, "ActionFormTest") {}
REGISTER_CLASS(TActAnsweringBox, "ActionFormTest") {}

TEST_F(ActionFormTest, IdleUpdatesEveryActionOfTheFormsLists) {
  TAction* A = NewAction("A");
  TAction* Bare = TAction::Create(Form);
  Bare->SetName("Bare");
  Bare->SetActionList(List);
  // A second list on the form, and one that is suspended.
  TActionList* Second = TActionList::Create(Form);
  TAction* B = NewAction("B");
  B->SetActionList(Second);
  TActionList* Resting = TActionList::Create(Form);
  Resting->SetState(asSuspended);
  NewAction("C")->SetActionList(Resting);
  ShowAndFocus();
  Sink.Trace.clear();
  Idle();
  EXPECT_EQ(Sink.Trace, "update(A) update(B) ");
  // Nobody answers the bare action's update and it has nothing to run.
  EXPECT_FALSE(Bare->GetEnabled());
  EXPECT_TRUE(A->GetEnabled());

  // A hidden form's actions wait.
  Form->Hide();
  Sink.Trace.clear();
  Idle();
  EXPECT_EQ(Sink.Trace, "");
}

// An update handler that frees the whole form ends the run over the form's lists: the lists
// after it belong to the freed form and are never asked.
TEST_F(ActionFormTest, AnUpdateThatFreesTheFormEndsTheRun) {
  struct TFreer {
    TForm** Form;
    TActSink* Sink;
    void Free(TObject*) {
      Sink->Add("free");
      TForm* F = *Form;
      *Form = nullptr;
      F->Free();
    }
  } Freer{&Form, &Sink};
  NewAction("Closer")->SetOnUpdate(TNotifyEvent::Bind<&TFreer::Free>(&Freer));
  TActionList* Second = TActionList::Create(Form);
  NewAction("Late")->SetActionList(Second);
  ShowAndFocus();
  Sink.Trace.clear();
  Idle();
  // Freeing the form queued messages of its own, so the loop never had to wait for the step.
  TestScreen().ClearSteps();
  EXPECT_EQ(Form, nullptr);
  EXPECT_EQ(Sink.Trace, "free ");
}

TEST_F(ActionFormTest, ShortCutFromTheFocusedControlRunsTheAction) {
  NewAction("Cut", TextToShortCut("Ctrl+X"));
  TAction* Paste = NewAction("Paste", TextToShortCut("Ctrl+V"));
  Paste->GetSecondaryShortCuts()->Add("Shift+Ins");
  NewAction("Save", TextToShortCut("Shift+Alt+S"));
  Form->SetOnShortCut(TShortCutEvent::Bind<&TActSink::ShortCutSeen>(&Sink));
  ShowAndFocus();
  Sink.Trace.clear();
  // The form's OnShortCut sees the key first, then the action is updated and runs; the control
  // never gets the key.
  Press('X', {VK_CONTROL});
  EXPECT_EQ(Sink.Trace, "short(X) update(Cut) run(Cut) ");
  Sink.Trace.clear();
  Press(VK_INSERT, {VK_SHIFT});
  EXPECT_EQ(Sink.Trace, "short(Ins) update(Paste) run(Paste) ");
  // Alt comes from the key data of the system key, Shift from the keyboard state.
  Sink.Trace.clear();
  Press('S', {VK_SHIFT, VK_MENU});
  EXPECT_EQ(Sink.Trace, "short(S) update(Save) run(Save) ");
  // Without the modifier it is no shortcut: the control gets the key.
  Sink.Trace.clear();
  Press('X');
  EXPECT_EQ(Sink.Trace, "short(X) key(X) ");
  // The update right before running disables the action: it does not run and the key goes on.
  Sink.Trace.clear();
  Sink.DisableOnUpdate = true;
  Press('X', {VK_CONTROL});
  EXPECT_EQ(Sink.Trace, "short(X) update(Cut) key(X) ");
}

TEST_F(ActionFormTest, NoHandlerRuleDecidesBeforeTheShortCutRuns) {
  // The list would run the action, but the action has no OnExecute and nobody answers its
  // update: the update before running disables it, so the key reaches the control.
  TAction* A = TAction::Create(Form);
  A->SetName("Central");
  A->SetShortCut(TextToShortCut("Ctrl+K"));
  A->SetActionList(List);
  struct TListSink {
    String* Trace;
    void Execute(TBasicAction* Action, bool& Handled) {
      *Trace += "list(" + Action->GetName() + ") ";
      Handled = true;
    }
  } ListSink{&Sink.Trace};
  List->SetOnExecute(TActionEvent::Bind<&TListSink::Execute>(&ListSink));
  ShowAndFocus();
  Sink.Trace.clear();
  Press('K', {VK_CONTROL});
  EXPECT_EQ(Sink.Trace, "key(K) ");
  EXPECT_FALSE(A->GetEnabled());
  // With the rule off the list runs it.
  A->SetDisableIfNoHandler(false);
  A->SetEnabled(true);
  Sink.Trace.clear();
  Press('K', {VK_CONTROL});
  EXPECT_EQ(Sink.Trace, "list(Central) ");
}

TEST_F(ActionFormTest, TargetActionsReachTheActiveControl) {
  auto* A = TActBoxAction::Create(Form);
  A->SetName("Target");
  A->SetShortCut(TextToShortCut("Ctrl+T"));
  A->SetActionList(List);
  ShowAndFocus();
  Idle();
  EXPECT_GE(A->Updates, 1);
  EXPECT_TRUE(A->GetEnabled());
  Press('T', {VK_CONTROL});
  EXPECT_EQ(A->LastTarget, Box);
  // The target's state decides at the update before running.
  Box->SetTag(1);
  A->LastTarget = nullptr;
  Press('T', {VK_CONTROL});
  EXPECT_EQ(A->LastTarget, nullptr);
  EXPECT_FALSE(A->GetEnabled());

  // A control that answers the messages itself takes them before the action's own target test.
  auto* Answering = TActAnsweringBox::Create(Form);
  Answering->SetParent(Form);
  Answering->SetBounds(10, 60, 100, 30);
  Answering->SetFocus();
  AppPump();
  A->SetEnabled(true);
  Press('T', {VK_CONTROL});
  EXPECT_EQ(Answering->Seen, "update execute ");
  EXPECT_EQ(A->LastTarget, nullptr);
}

TEST_F(ActionFormTest, FreeingTheFormWithListsActionsAndLinks) {
  TAction* A = NewAction("A", TextToShortCut("Ctrl+A"));
  TActionLink* Link = TActionLink::Create(nullptr);
  Link->SetAction(A);
  TImageList* Images = TImageList::Create(Form);
  List->SetImages(Images);
  // A list made after its actions, and a list of another form holding one of this form's
  // actions.
  TAction* Early = TAction::Create(Form);
  TActionList* Late = TActionList::Create(Form);
  Early->SetActionList(Late);
  TForm* Other = NewTestForm();
  TActionList* Foreign = TActionList::Create(Other);
  NewAction("Lent")->SetActionList(Foreign);
  ShowAndFocus();
  Idle();
  Form->Free();
  Form = nullptr;
  EXPECT_EQ(Link->GetAction(), nullptr);
  EXPECT_EQ(Foreign->GetActionCount(), 0);
  Link->Free();
  // The other form's list still works after the action it lent went.
  Other->Show();
  Idle();
  Other->Free();
}

TEST_F(ActionFormTest, FormStreamHoldsTheActionsInsideTheirList) {
  TAction* A = NewAction("actOpen", TextToShortCut("Ctrl+O"));
  A->SetOnExecute(nullptr);
  A->SetOnUpdate(nullptr);
  A->SetCaption("&Open...");
  A->SetCategory("File");
  A->SetImageIndex(2);
  TAction* B = TAction::Create(Form);
  B->SetName("actSave");
  B->SetActionList(List);
  B->SetIndex(0);
  Form->SetName("ActForm");

  auto Write = [](TComponent* ARoot) {
    TMemoryStream* Bin = TMemoryStream::Create();
    TWriter* W = TWriter::Create(Bin, 4096);
    W->WriteRootComponent(ARoot);
    W->Free();
    return Bin;
  };
  TMemoryStream* Bin = Write(Form);
  Bin->SetPosition(0);
  TStringStream* Text = TStringStream::Create();
  ObjectBinaryToText(Bin, Text);
  String S = Text->DataString();
  Text->Free();
  // The actions are written inside their list, in list order, not as the form's own children.
  size_t ListAt = S.find("object ActionList1: TActionList");
  size_t SaveAt = S.find("object actSave: TAction");
  size_t OpenAt = S.find("object actOpen: TAction");
  ASSERT_NE(ListAt, String::npos) << S;
  EXPECT_LT(ListAt, SaveAt);
  EXPECT_LT(SaveAt, OpenAt);
  EXPECT_NE(S.find("      ShortCut = 16463"), String::npos) << S;
  EXPECT_NE(S.find("      ImageIndex = 2"), String::npos) << S;
  EXPECT_EQ(S.find("object actOpen", OpenAt + 1), String::npos);

  TForm* Copy = TForm::CreateNew(nullptr);
  Bin->SetPosition(0);
  TReader* R = TReader::Create(Bin, 4096);
  R->ReadRootComponent(Copy);
  R->Free();
  Bin->Free();
  auto* L = dynamic_cast<TActionList*>(Copy->FindComponent("ActionList1"));
  ASSERT_NE(L, nullptr);
  ASSERT_EQ(L->GetActionCount(), 2);
  EXPECT_EQ(L->GetActions(0)->GetName(), "actSave");
  auto* Open = dynamic_cast<TAction*>(L->GetActions(1));
  ASSERT_NE(Open, nullptr);
  EXPECT_EQ(Open->GetOwner(), Copy);
  EXPECT_EQ(Open->GetCaption(), "&Open...");
  EXPECT_EQ(Open->GetShortCut(), TextToShortCut("Ctrl+O"));
  EXPECT_EQ(Open->GetImageIndex(), 2);
  EXPECT_EQ(Open->GetCategory(), "File");
  Copy->Free();
}
