// Reading component streams into live components: properties of every kind, references, events,
// collections, defined properties, inherited and inline components, the reader's hooks, and
// damaged input.

#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::string_literals;

namespace {

// One length byte and then the text, so S may hold at most 255 bytes. An empty string gives the
// single byte 00, which Rec uses for components without a name.
std::string Short(const std::string& S) { return std::string(1, static_cast<char>(S.size())) + S; }

// A component record: class, name, properties (already encoded), end, children, end.
std::string Rec(const std::string& AClass, const std::string& AName, const std::string& AProps = "",
                const std::string& AChildren = "") {
  // Both zeros are needed even when a list is empty: Rec("TStForm", "F") ends in 00 00. A flag
  // prefix is not added here; the caller puts it in front, as the "\xF1" of the missing ancestor
  // does.
  return Short(AClass) + Short(AName) + AProps + '\0' + AChildren + '\0';
}
// AValue must already start with its type byte, as the results of Int8, Str and Ident do.
std::string Prop(const std::string& AName, const std::string& AValue) {
  return Short(AName) + AValue;
}
// Type byte 02 and one signed byte, so V must lie between -128 and 127; the cast would silently
// cut anything larger.
std::string Int8(int V) { return std::string("\x02") + static_cast<char>(V); }
std::string Str(const std::string& S) { return "\x06" + Short(S); }
std::string Ident(const std::string& S) { return "\x07" + Short(S); }

// Runs AFn with AObject and frees it afterwards, also when AFn fails.
template <class T>
struct TOwned {
  // Open to the tests, so that one of them can free the object early and set this to null to keep
  // the destructor from freeing it again.
  T* Object;
  explicit TOwned(T* AObject) : Object(AObject) {}
  ~TOwned() {
    if (Object) Object->Free();
  }
  T* operator->() const { return Object; }
  operator T*() const { return Object; }
};

class StreamReaderTest : public ::testing::Test {
 protected:
  // The log of loaded components is shared by all tests, so what an earlier test left in it must
  // go before this one compares it.
  void SetUp() override { StLoadedLog().clear(); }

  // Reads ABinary into ARoot through a reader set up by APrepare.
  static void Read(const TBytes& ABinary, TComponent* ARoot,
                   const std::function<void(TReader*)>& APrepare = {}) {
    // Declared before the reader, so that it is destroyed after it: locals go in reverse order,
    // and the reader works on this stream. The order holds when the read throws, too.
    TOwned<TBytesStream> S(TBytesStream::Create(ABinary));
    TOwned<TReader> R(TReader::Create(S, 4096));
    // Hooks have to be in place before the read starts, because they are asked while the records
    // are being read.
    if (APrepare) APrepare(R);
    R->ReadRootComponent(ARoot);
  }

  // A form with a component of every property kind, references in both directions, an event,
  // a collection, a string list, binary data and the design position of a non-visual component.
  static TStForm* MakeRichForm() {
    // The caller owns the returned form, and the form owns the components created with it as their
    // owner.
    TStForm* Form = TStForm::Create(nullptr);
    Form->SetName("Form1");
    auto* Thing = TStThing::Create(Form);
    Thing->SetName("Thing1");
    auto* Thing2 = TStThing::Create(Form);
    Thing2->SetName("Thing2");
    auto* Panel = TStPanel::Create(Form);
    Panel->SetName("Panel1");
    Panel->SetParent(Form);
    auto* Button = TStControl::Create(Form);
    Button->SetName("Button1");
    Button->SetParent(Panel);
    Button->SetLeft(8);
    Button->SetCaption("OK");
    Button->SetOnClick(TNotifyEvent::Bind<&TStForm::ButtonClick>(Form));

    Thing->SetInt(-5);
    // 2 to the power 40, 1099511627776, does not fit 32 bits, so the value needs the eight-byte
    // integer form.
    Thing->SetBig(Int64(1) << 40);
    Thing->SetCh(Char(0xE9));
    Thing->SetFlag(true);
    Thing->SetKind(steThree);
    Thing->SetOptions({steOne, steTwo});
    Thing->SetRatio(0.25);
    Thing->SetPrecise(1.0L / 3);
    Thing->SetSmall(1.25f);
    // The argument is the scaled integer, so 123456 stands for 12.3456 and appears in the text as
    // "123456c".
    Thing->SetMoney(Currency::FromValue(123456));
    Thing->SetWhen(45000.5);
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break the "e" would become part of \x9F.
    Thing->SetText(
        "Gr\xC3\xBC\xC3\x9F"
        "e");
    // A high surrogate without its partner is no valid character, so the value survives only if it
    // is kept as UTF-16 units throughout.
    Thing->SetWide(WideString{Char(0xD800), u'x'});
    Thing->SetColor(0x00FF00);
    Thing->GetFont()->SetName("Tahoma");
    Thing->GetFont()->SetSize(10);
    Thing->GetFont()->SetColor(0x123456);
    auto* Item = static_cast<TStItem*>(Thing->GetItems()->Add());
    Item->SetCaption("first");
    Item->SetLink(Button);  // a forward reference: Button1 is stored later
    Item = static_cast<TStItem*>(Thing->GetItems()->Add());
    Item->SetWidth(40);
    Thing->GetLines()->Add("a");
    Thing->GetLines()->Add("it's");
    Thing->SetLink(Panel);
    // Together with Thing2's Partner this makes a cycle. Whichever thing is stored first refers to
    // one that does not exist yet, so references have to wait until the components have been read.
    Thing->SetPartner(Thing2);
    Thing->SetOnChange(TNotifyEvent::Bind<&TStForm::ThingChange>(Form));
    Thing->FData = {1, 2, 3};
    // The high 16 bits hold Top and the low 16 bits Left: this is Top 20 and Left 10, which the
    // stream stores as two separate properties.
    Thing->SetDesignInfo((20 << 16) | 10);
    Thing2->SetPartner(Thing);
    Thing2->SetLink(Form);  // the root itself
    return Form;
  }
};

}  // namespace

TEST_F(StreamReaderTest, RoundTripIntoLiveComponents) {
  TOwned<TStForm> Source(MakeRichForm());
  TBytes Binary = WriteToBytes(Source);

  TOwned<TStForm> Form(TStForm::Create(nullptr));
  // A name different from the stored one, so that the check for "Form1" below proves that reading
  // replaced it.
  Form->SetName("Other");
  Read(Binary, Form);

  EXPECT_EQ("Form1", Form->GetName());
  // Components are counted by owner, not by parent: Button1 sits on Panel1 but belongs to the
  // form, which makes four.
  ASSERT_EQ(4, Form->GetComponentCount());
  auto* Thing = As<TStThing>(Form->FindComponent("Thing1"));
  auto* Thing2 = As<TStThing>(Form->FindComponent("Thing2"));
  auto* Panel = As<TStPanel>(Form->FindComponent("Panel1"));
  auto* Button = As<TStControl>(Form->FindComponent("Button1"));
  // The lookups return null for a missing or differently typed component, so the test has to stop
  // here before the pointers are used.
  ASSERT_TRUE(Thing && Thing2 && Panel && Button);
  // Published fields of the root are bound by name.
  EXPECT_EQ(Button, Form->Button1);
  EXPECT_EQ(Thing, Form->Thing1);
  // Parents come from the reader.
  EXPECT_EQ(Form, Panel->GetParent());
  EXPECT_EQ(Panel, Button->GetParent());
  EXPECT_EQ(8, Button->GetLeft());
  EXPECT_EQ("OK", Button->GetCaption());
  EXPECT_EQ(MethodCode<&TStForm::ButtonClick>(), Button->GetOnClick().Code);
  // The handler must be bound to the form that was read, not to Source, although the stream holds
  // only the method's name.
  EXPECT_EQ(static_cast<TObject*>(Form), static_cast<TObject*>(Button->GetOnClick().Data));

  EXPECT_EQ(-5, Thing->GetInt());
  EXPECT_EQ(Int64(1) << 40, Thing->GetBig());
  EXPECT_EQ(Char(0xE9), Thing->GetCh());
  EXPECT_TRUE(Thing->GetFlag());
  EXPECT_EQ(steThree, Thing->GetKind());
  EXPECT_TRUE(Thing->GetOptions() == (TStEnumSet{steOne, steTwo}));
  EXPECT_EQ(0.25, Thing->GetRatio());
  EXPECT_EQ(1.0L / 3, Thing->GetPrecise());
  EXPECT_EQ(1.25f, Thing->GetSmall());
  EXPECT_EQ(123456, Thing->GetMoney().Value);
  EXPECT_EQ(45000.5, Thing->GetWhen());
  EXPECT_EQ(
      "Gr\xC3\xBC\xC3\x9F"
      "e",
      Thing->GetText());
  EXPECT_TRUE(Thing->GetWide() == (WideString{Char(0xD800), u'x'}));
  EXPECT_EQ(0x00FF00, Thing->GetColor());
  EXPECT_EQ("Tahoma", Thing->GetFont()->GetName());
  EXPECT_EQ(10, Thing->GetFont()->GetSize());
  EXPECT_EQ(0x123456, Thing->GetFont()->GetColor());
  ASSERT_EQ(2, Thing->GetItems()->GetCount());
  auto* Item0 = static_cast<TStItem*>(Thing->GetItems()->GetItem(0));
  EXPECT_EQ("first", Item0->GetCaption());
  EXPECT_EQ(Button, Item0->GetLink());
  EXPECT_EQ(40, static_cast<TStItem*>(Thing->GetItems()->GetItem(1))->GetWidth());
  // The apostrophe went through the stream, and the two lines come back joined with LF, with one
  // after the last line as well.
  EXPECT_EQ("a\nit's\n", Thing->GetLines()->GetText());
  EXPECT_EQ(Panel, Thing->GetLink());
  EXPECT_EQ(Thing2, Thing->GetPartner());
  EXPECT_EQ(MethodCode<&TStForm::ThingChange>(), Thing->GetOnChange().Code);
  EXPECT_EQ((TBytes{1, 2, 3}), Thing->FData);
  EXPECT_EQ((20 << 16) | 10, Thing->GetDesignInfo());
  EXPECT_EQ(Thing, Thing2->GetPartner());
  EXPECT_EQ(Form, Thing2->GetLink());

  // Loaded once each, in creation order, after the references were resolved; nothing stays
  // loading.
  EXPECT_EQ((std::vector<String>{"Form1", "Thing1", "Thing2", "Panel1", "Button1"}), StLoadedLog());
  for (Integer I = 0; I < Form->GetComponentCount(); ++I) {
    EXPECT_FALSE(Form->GetComponents(I)->GetComponentState().Contains(csLoading));
    EXPECT_FALSE(Form->GetComponents(I)->GetComponentState().Contains(csReading));
  }
  EXPECT_FALSE(Form->GetComponentState().Contains(csLoading));

  // What was read writes the same bytes, and so does its trip through the text form.
  EXPECT_EQ(Binary, WriteToBytes(Form));
  EXPECT_EQ(Binary, TextToBinary(BinaryToText(Binary)));
}

TEST_F(StreamReaderTest, RichFormAsText) {
  TOwned<TStForm> Source(MakeRichForm());
  // Color 0x00FF00 has a name and is written as stGreen, while 0x123456 has none and appears as
  // the number 1193046. A reference to the root is spelled "Owner". Left and Top are the two
  // halves of DesignInfo, and Font.Name shows how the properties of a sub-object are flattened
  // into dotted names.
  EXPECT_EQ(Lines({"object Form1: TStForm",
                   "  object Thing1: TStThing",
                   "    Int = -5",
                   "    Big = 1099511627776",
                   "    Ch = #233",
                   "    Flag = True",
                   "    Kind = steThree",
                   "    Options = [steOne, steTwo]",
                   "    Ratio = 0.250000000000000000",
                   "    Precise = 3.3333333333333333334E-1",
                   "    Small = 1.25s",
                   "    Money = 123456c",
                   "    When = 45000.5d",
                   "    Text = 'Gr'#252#223'e'",
                   "    Wide = #55296'x'",
                   "    Color = stGreen",
                   "    Font.Name = 'Tahoma'",
                   "    Font.Size = 10",
                   "    Font.Color = 1193046",
                   "    Items = <",
                   "      item",
                   "        Caption = 'first'",
                   "        Link = Button1",
                   "      end",
                   "      item",
                   "        Width = 40",
                   "      end>",
                   "    Lines.Strings = (",
                   "      'a'",
                   "      'it'#39's')",
                   "    Link = Panel1",
                   "    Partner = Thing2",
                   "    OnChange = ThingChange",
                   "    Left = 10",
                   "    Top = 20",
                   "    Data = {",
                   "      010203}",
                   "  end",
                   "  object Thing2: TStThing",
                   "    Link = Owner",
                   "    Partner = Thing1",
                   "  end",
                   "  object Panel1: TStPanel",
                   "    object Button1: TStControl",
                   "      Left = 8",
                   "      Caption = 'OK'",
                   "      OnClick = ButtonClick",
                   "    end",
                   "  end",
                   "end"}),
            BinaryToText(WriteToBytes(Source)));
}

TEST_F(StreamReaderTest, RootsOfOtherClassesNamesAndDesignState) {
  TOwned<TStForm> Source(MakeRichForm());
  TBytes Binary = WriteToBytes(Source);

  // The stored class name is not compared with the root's class; a root in design state keeps
  // its own name.
  TOwned<TStFrame> Frame(TStFrame::Create(nullptr));
  Frame->SetName("Design");
  // Must come before the read, since the design state decides whether the stored name "Form1"
  // replaces "Design". The components read into the frame take the state over, as the last check
  // shows.
  Frame->SetDesigning(true);
  Read(Binary, Frame);
  EXPECT_EQ("Design", Frame->GetName());
  EXPECT_EQ(4, Frame->GetComponentCount());
  EXPECT_TRUE(Frame->FindComponent("Button1")->IsDesigning());

  // Without a root, the stored class is created and the caller owns it.
  TOwned<TBytesStream> S(TBytesStream::Create(Binary));
  TOwned<TReader> R(TReader::Create(S, 1024));
  // With a null root the reader looks the class up by its stored name. The new component belongs
  // to the caller, so it gets its own guard.
  TOwned<TComponent> Created(R->ReadRootComponent(nullptr));
  EXPECT_EQ(TStForm::StaticClass(), Created->ClassType());
  EXPECT_EQ("Form1", Created->GetName());
  // The reader leaves the stream right after the record.
  R.Object->Free();
  // Keeps R's destructor from freeing the reader a second time.
  R.Object = nullptr;
  EXPECT_EQ(static_cast<Int64>(Binary.size()), S->GetPosition());
}

namespace {
// The finder gets a name and no data pointer, so the root it should offer has to be kept here.
// Tests set it for one read and put it back to null.
TComponent* GOtherRoot = nullptr;
TComponent* FindOtherRoot(const String& AName) {
  // Compares the names without regard to case, and answers null while no other root is set.
  return GOtherRoot && SameText(AName, GOtherRoot->GetName()) ? GOtherRoot : nullptr;
}
}  // namespace

TEST_F(StreamReaderTest, ReferencesIntoOtherRootsAndUnresolvedOnes) {
  TOwned<TStForm> Form2(TStForm::Create(nullptr));
  Form2->SetName("Form2");
  auto* Remote = TStThing::Create(Form2.Object);
  Remote->SetName("Remote");
  TOwned<TStForm> Form1(TStForm::Create(nullptr));
  Form1->SetName("Form1");
  auto* Thing = TStThing::Create(Form1.Object);
  Thing->SetName("Thing1");
  // Remote belongs to Form2, not to the form being written, so the name is stored with its root in
  // front: "Form2.Remote".
  Thing->SetLink(Remote);
  Thing->SetPartner(nullptr);
  TBytes Binary = WriteToBytes(Form1);
  EXPECT_NE(std::string::npos, BinaryToText(Binary).find("Link = Form2.Remote"));

  GOtherRoot = Form2;
  RegisterFindGlobalComponent(&FindOtherRoot);
  TOwned<TStForm> Copy(TStForm::Create(nullptr));
  Read(Binary, Copy);
  EXPECT_EQ(Remote, As<TStThing>(Copy->FindComponent("Thing1"))->GetLink());
  // Registration is global and would affect later reads, so it is taken back before the case
  // without the other root.
  UnregisterFindGlobalComponent(&FindOtherRoot);
  GOtherRoot = nullptr;

  // Without the other root the reference stays nil, without an error, unless the hook supplies it.
  TOwned<TStForm> Lonely(TStForm::Create(nullptr));
  Read(Binary, Lonely);
  EXPECT_EQ(nullptr, As<TStThing>(Lonely->FindComponent("Thing1"))->GetLink());

  TOwned<TStForm> Helped(TStForm::Create(nullptr));
  std::vector<String> Asked;
  auto Supply = [](void* AData, TReader*, const String& AName, TComponent*& AInstance) {
    auto* Log = static_cast<std::vector<String>*>(AData);
    Log->push_back(AName);
    // The event supplies the component itself. That differs from the registered finder, which
    // supplies a root in which the rest of the name is then looked up.
    AInstance = GOtherRoot;
  };
  // Holds the component this time. FindOtherRoot is no longer registered, so only the Supply hook
  // looks at it.
  GOtherRoot = Remote;
  Read(Binary, Helped, [&](TReader* R) {
    R->SetOnFindComponentInstance(TFindComponentInstanceEvent::Bind(Supply, &Asked));
  });
  GOtherRoot = nullptr;
  // The hook is asked once and gets the whole dotted name. The empty Partner causes no question.
  EXPECT_EQ((std::vector<String>{"Form2.Remote"}), Asked);
  EXPECT_EQ(Remote, As<TStThing>(Helped->FindComponent("Thing1"))->GetLink());
}

// The module's handler bookkeeping: handler ids look like published methods of the root's class
// while writing, and a method-lookup hook turns names back into ids.
TEST_F(StreamReaderTest, EventHandlerIdsThroughTheMethodTable) {
  TOwned<TStForm> Form(TStForm::Create(nullptr));
  Form->SetName("Form1");
  auto* Thing = TStThing::Create(Form.Object);
  Thing->SetName("Thing1");
  TMethod Id;
  // The number 7 stands in for a code address. It is compared but must never be called.
  Id.Code = reinterpret_cast<void*>(uintptr_t(7));
  Thing->SetOnChange(TNotifyEvent(Id));

  // A copy of the class's own table with one entry added, so that the real published methods can
  // still be found while writing.
  TMethodTable Table = TStForm::StaticClass()->MethodTable();
  Table.push_back({"Thing1Change", Id.Code, nullptr});
  // The class now points to the local Table. The old table has to go back before Table goes out of
  // scope, and before the reads below, which must not find the added name.
  const TMethodTable* Old = TStForm::StaticClass()->SetMethodTable(&Table);
  TBytes Binary = WriteToBytes(Form);
  TStForm::StaticClass()->SetMethodTable(Old);
  EXPECT_NE(std::string::npos, BinaryToText(Binary).find("OnChange = Thing1Change"));

  // An unknown handler name without a hook is an invalid property value.
  TOwned<TStForm> Plain(TStForm::Create(nullptr));
  try {
    Read(Binary, Plain);
    // FAIL returns from the test, so the rest does not run if the read wrongly succeeds.
    FAIL() << "no error";
  } catch (const EReadError& E) {
    EXPECT_EQ(String("Invalid property value"), E.Message());
  }

  TOwned<TStForm> Copy(TStForm::Create(nullptr));
  auto Lookup = [](void*, TReader*, const String& AName, void*& AAddress, bool& AError) {
    // Other names leave the address and the error flag as they came in.
    if (AName == "Thing1Change") {
      AAddress = reinterpret_cast<void*>(uintptr_t(7));
      AError = false;
    }
  };
  Read(Binary, Copy,
       [&](TReader* R) { R->SetOnFindMethod(TFindMethodEvent::Bind(Lookup, nullptr)); });
  TMethod Got = As<TStThing>(Copy->FindComponent("Thing1"))->GetOnChange();
  EXPECT_EQ(Id.Code, Got.Code);
  // The id comes back bare, with no object attached, just as it was assigned.
  EXPECT_EQ(nullptr, Got.Data);
}

TEST_F(StreamReaderTest, ClipboardFragmentWithRenamesAndReferences) {
  // Two components copied from a form: Button1, and a thing that refers to it.
  TOwned<TStForm> Source(TStForm::Create(nullptr));
  Source->SetName("Form1");
  auto* Button = TStControl::Create(Source.Object);
  Button->SetName("Button1");
  Button->SetParent(Source);
  auto* Thing = TStThing::Create(Source.Object);
  Thing->SetName("Thing5");
  Thing->SetLink(Button);
  TOwned<TBytesStream> S(TBytesStream::Create());
  {
    TOwned<TWriter> W(TWriter::Create(S, 1024));
    // The components are written one by one instead of through their form, so the writer has to be
    // told which root their references are relative to.
    W->SetRoot(Source);
    for (TComponent* C : {static_cast<TComponent*>(Button), static_cast<TComponent*>(Thing)}) {
      // In a fragment each component starts with its own signature, unlike children inside a form.
      W->WriteSignature();
      W->WriteComponent(C);
    }
    // One more end after the last component tells ReadComponents that the sequence is over.
    W->WriteListEnd();
  }
  TBytes Fragment = StreamBytes(S);

  // Pasted into a form that has a Button1: the hooks rename and redirect as the module does.
  TOwned<TStForm> Target(TStForm::Create(nullptr));
  Target->SetName("Form9");
  auto* Existing = TStControl::Create(Target.Object);
  // Takes the name that the fragment brings along, which forces the rename.
  Existing->SetName("Button1");
  auto* Host = TStPanel::Create(Target.Object);
  Host->SetName("Host");
  // Shared by the three hooks through their data pointer: the renames as old and new name, and the
  // components in the order they were pasted.
  struct TRenames {
    std::vector<std::pair<String, String>> Pairs;
    std::vector<TComponent*> Pasted;
  } Renames;
  auto SetName = [](void* AData, TReader* R, TComponent*, String& AName) {
    auto* Self = static_cast<TRenames*>(AData);
    // A name that is still free stays as it is, so Thing5 is not renamed.
    if (!R->GetRoot()->FindComponent(AName)) return;
    String Old = AName;
    // Counts up from 2 until the name is free. Button1 is taken and Button2 is not, so the loop
    // stops after one step.
    for (int N = 2; R->GetRoot()->FindComponent(AName); ++N) AName = "Button" + std::to_string(N);
    Self->Pairs.emplace_back(Old, AName);
  };
  // Turns the stored reference "Button1" into "Button2". This works because the button comes
  // before the thing in the fragment, so its rename is already recorded when the reference is
  // read.
  auto ReferenceName = [](void* AData, TReader*, String& AName) {
    for (auto& P : static_cast<TRenames*>(AData)->Pairs)
      if (SameText(P.first, AName)) AName = P.second;
  };
  auto Pasted = [](void* AData, TComponent* C) {
    static_cast<TRenames*>(AData)->Pasted.push_back(C);
  };
  TOwned<TBytesStream> In(TBytesStream::Create(Fragment));
  TOwned<TReader> R(TReader::Create(In, 1024));
  R->SetOnSetName(TSetNameEvent::Bind(SetName, &Renames));
  R->SetOnReferenceName(TReferenceNameEvent::Bind(ReferenceName, &Renames));
  // Target becomes the owner and the place where names must be unique; Host becomes the parent of
  // the pasted controls.
  R->ReadComponents(Target, Host, TReadComponentsProc::Bind(Pasted, &Renames));

  ASSERT_EQ(2u, Renames.Pasted.size());
  auto* NewButton = As<TStControl>(Renames.Pasted[0]);
  EXPECT_EQ("Button2", NewButton->GetName());
  EXPECT_EQ(Target.Object, NewButton->GetOwner());
  EXPECT_EQ(Host, NewButton->GetParent());
  auto* NewThing = As<TStThing>(Renames.Pasted[1]);
  EXPECT_EQ("Thing5", NewThing->GetName());
  // The reference must lead to the pasted button. Without ReferenceName it would find the Button1
  // that the form already had.
  EXPECT_EQ(NewButton, NewThing->GetLink());
  EXPECT_EQ((std::vector<String>{"Button2", "Thing5"}), StLoadedLog());
}

TEST_F(StreamReaderTest, InheritedFormWritesDifferencesAndChildPositions) {
  // Builds the ancestor and the starting state of the descendant with the same code, so that only
  // the changes made afterwards can differ.
  auto MakeAncestor = [] {
    TStForm* A = TStForm::Create(nullptr);
    A->SetName("Form1");
    auto* Panel = TStPanel::Create(A);
    Panel->SetName("Panel1");
    Panel->SetParent(A);
    Panel->SetCaption("base");
    auto* Edit = TStControl::Create(A);
    Edit->SetName("Edit1");
    Edit->SetParent(A);
    Edit->SetLeft(4);
    return A;
  };
  TOwned<TStForm> Ancestor(MakeAncestor());
  TOwned<TStForm> Descendant(MakeAncestor());
  auto* Label = TStControl::Create(Descendant.Object);
  Label->SetName("Label1");
  Label->SetParent(Descendant);
  // The children start as Panel1, Edit1, Label1. Moving Label1 to 0 gives Label1, Panel1, Edit1;
  // moving Edit1 to 1 then gives Label1, Edit1, Panel1. These are the positions expected in the
  // text.
  Descendant->SetChildOrder(Label, 0);
  Descendant->SetChildOrder(Descendant->FindComponent("Edit1"), 1);
  As<TStControl>(Descendant->FindComponent("Panel1"))->SetCaption("derived");

  TBytes Binary = WriteToBytes(Descendant, Ancestor);
  // Label1 exists only in the descendant and is written as "object". Edit1 did not change, so its
  // record is there for the position alone, without its Left of 4.
  EXPECT_EQ(Lines({"inherited Form1: TStForm", "  object Label1: TStControl [0]", "  end",
                   "  inherited Edit1: TStControl [1]", "  end", "  inherited Panel1: TStPanel [2]",
                   "    Caption = 'derived'", "  end", "end"}),
            BinaryToText(Binary));

  // Read as the framework builds an inherited form: the ancestor's stream first, then this one.
  TOwned<TStForm> Form(TStForm::Create(nullptr));
  Read(WriteToBytes(Ancestor), Form);
  // Drops the entries from reading the ancestor, so that the log below shows the second read
  // alone.
  StLoadedLog().clear();
  Read(Binary, Form);
  // Three controls and not five: the inherited records changed the existing Panel1 and Edit1
  // instead of creating new ones.
  ASSERT_EQ(3u, Form->FControls.size());
  EXPECT_EQ("Label1", Form->FControls[0]->GetName());
  EXPECT_EQ("Edit1", Form->FControls[1]->GetName());
  EXPECT_EQ("Panel1", Form->FControls[2]->GetName());
  EXPECT_EQ("derived", Form->FControls[2]->GetCaption());
  // Comes from the ancestor's stream, as the descendant's does not store it.
  EXPECT_EQ(4, Form->FControls[1]->GetLeft());
  EXPECT_EQ(3, Form->GetComponentCount());
  // The order is that of the second stream, although Panel1 and Edit1 were created before Label1.
  EXPECT_EQ((std::vector<String>{"Form1", "Label1", "Edit1", "Panel1"}), StLoadedLog());

  // An inherited record whose component is missing: the hook may supply it, else the error.
  TBytes Missing = ToBytes("TPF0" + Rec("TStForm", "F", "", "\xF1" + Rec("TStControl", "Gone")));
  TOwned<TStForm> Empty(TStForm::Create(nullptr));
  try {
    Read(Missing, Empty);
    FAIL() << "no error";
  } catch (const EReadError& E) {
    EXPECT_EQ(String("Ancestor for 'Gone' not found"), E.Message());
  }
  // Owned by the form, which frees it with its other components.
  TStControl* Supplied = TStControl::Create(Empty.Object);
  auto Supply = [](void* AData, TReader*, const String&, TPersistentClass AClass, TComponent*& C) {
    if (AClass == TStControl::StaticClass()) C = static_cast<TComponent*>(AData);
  };
  Read(Missing, Empty, [&](TReader* R) {
    R->SetOnAncestorNotFound(TAncestorNotFoundEvent::Bind(Supply, Supplied));
  });
  // The stored name "Gone" served the search and is not given to the supplied component.
  EXPECT_EQ("", Supplied->GetName());
}

TEST_F(StreamReaderTest, ChildrenOfALargeAncestorAreFoundByName) {
  auto Make = [] {
    TStForm* F = TStForm::Create(nullptr);
    F->SetName("Form1");
    // Twenty children with different values: a child compared with the wrong ancestor would show
    // up as a written Int.
    for (int I = 1; I <= 20; ++I) {
      auto* T = TStThing::Create(F);
      T->SetName("Thing" + std::to_string(I));
      T->SetInt(I);
    }
    return F;
  };
  TOwned<TStForm> Ancestor(Make());
  TOwned<TStForm> Descendant(Make());
  // The lowercase spelling has to find Thing7, since component names are compared without regard
  // to case.
  As<TStThing>(Descendant->FindComponent("thing7"))->SetInt(70);
  std::string Text = BinaryToText(WriteToBytes(Descendant, Ancestor));
  EXPECT_NE(std::string::npos,
            Text.find("  inherited Thing7: TStThing\r\n    Int = 70\r\n  end\r\n"));
  EXPECT_NE(std::string::npos, Text.find("  inherited Thing20: TStThing\r\n  end\r\n"));
  // Thing8 equals its ancestor, so its value must not appear. The changed "Int = 70" does not
  // contain this text.
  EXPECT_EQ(std::string::npos, Text.find("Int = 8"));
  // The word would mark a child without a counterpart in the ancestor; all twenty must have been
  // matched.
  EXPECT_EQ(std::string::npos, Text.find("object "));
}

TEST_F(StreamReaderTest, InlineFrameAgainstItsFrameModule) {
  // The frame module: a frame whose Button1 says "Go".
  TOwned<TStFrame> Module(TStFrame::Create(nullptr));
  Module->SetName("FrameModule");
  auto* ModuleButton = TStControl::Create(Module.Object);
  ModuleButton->SetName("Button1");
  ModuleButton->SetParent(Module);
  ModuleButton->SetCaption("Go");
  TBytes ModuleBinary = WriteToBytes(Module);

  // A form holding the frame inline, with one change, and a reference into the frame.
  TOwned<TStForm> Form(TStForm::Create(nullptr));
  Form->SetName("Form1");
  TStFrame* Frame = TStFrame::Create(Form.Object);
  // Marks the frame as inline before its content is read. The FindAncestor hook below recognizes
  // it by this state.
  Frame->SetInline(true);
  Frame->SetParent(Form);
  Read(ModuleBinary, Frame);
  // Set after the read, so that Frame1 stands whatever name the module's stream stores.
  Frame->SetName("Frame1");
  Frame->SetLeft(5);
  As<TStControl>(Frame->FindComponent("Button1"))->SetCaption("Changed");
  auto* Thing = TStThing::Create(Form.Object);
  Thing->SetName("Thing1");
  Thing->SetLink(Frame->FindComponent("Button1"));

  auto FindAncestor = [](void* AData, TWriter*, TComponent* C, const String&, TComponent*& A,
                         TComponent*& RootA) {
    // Names the frame module as ancestor, both for the inline frame and as the root in which its
    // children are looked up. For other components both pointers stay as they are.
    if (C->GetComponentState().Contains(csInline)) A = RootA = static_cast<TComponent*>(AData);
  };
  TOwned<TBytesStream> S(TBytesStream::Create());
  {
    TOwned<TWriter> W(TWriter::Create(S, 4096));
    W->SetOnFindAncestor(TFindAncestorEvent::Bind(FindAncestor, Module.Object));
    // The form has no ancestor of its own, so it is written in full; only the frame's part is
    // reduced to differences.
    W->WriteDescendent(Form, nullptr);
  }
  TBytes Binary = StreamBytes(S);
  // Caption "Go" gives way to "Changed", and Button1 is "inherited" because the module has it.
  // Thing1 is stored ahead of Frame1 although it was created later, so its Link is a forward
  // reference on reading.
  EXPECT_EQ(Lines({"object Form1: TStForm", "  object Thing1: TStThing",
                   "    Link = Frame1.Button1", "  end", "  inline Frame1: TStFrame",
                   "    Left = 5", "    inherited Button1: TStControl", "      Caption = 'Changed'",
                   "    end", "  end", "end"}),
            BinaryToText(Binary));

  // Reading: the creation hook builds the frame from its module, as the module's frame query does.
  TOwned<TStForm> Copy(TStForm::Create(nullptr));
  auto Create = [](void* AData, TReader* R, TComponentClass AClass, TComponent*& C) {
    // For other classes C stays as it is, and the reader creates the component itself.
    if (AClass != TStFrame::StaticClass()) return;
    TStFrame* F = TStFrame::Create(R->GetOwner());
    // Fills the frame from its module while the outer read is still going on. Its Button1 has to
    // exist before the outer stream reaches the inherited record for it.
    ReadFromBytes(*static_cast<TBytes*>(AData), F);
    C = F;
  };
  Read(Binary, Copy, [&](TReader* R) {
    R->SetOnCreateComponent(TCreateComponentEvent::Bind(Create, &ModuleBinary));
  });
  auto* CopyFrame = As<TStFrame>(Copy->FindComponent("Frame1"));
  ASSERT_TRUE(CopyFrame);
  EXPECT_TRUE(CopyFrame->GetComponentState().Contains(csInline));
  EXPECT_EQ(5, CopyFrame->GetLeft());
  auto* CopyButton = As<TStControl>(CopyFrame->FindComponent("Button1"));
  ASSERT_TRUE(CopyButton);
  EXPECT_EQ("Changed", CopyButton->GetCaption());
  // The dotted name "Frame1.Button1" has to lead to the button of the new frame, not to the one in
  // the module or in the source form.
  EXPECT_EQ(CopyButton, As<TStThing>(Copy->FindComponent("Thing1"))->GetLink());
}

TEST_F(StreamReaderTest, ClassHooksAndHandledErrors) {
  // Good and faulty values alternate: a valid Int, a property that does not exist, a name that is
  // no element of Kind's type, the retired OldFlag, and a valid Text that shows the reader still
  // stands at the right place.
  std::string Props = Prop("Int", Int8(3)) + Prop("Unknown", Str("x")) +
                      Prop("Kind", Ident("steNone")) + Prop("OldFlag", "\x09") +
                      Prop("Text", Str("after"));
  TBytes Binary =
      ToBytes("TPF0" + Rec("TStForm", "F", "", Rec("TMystery", "M") + Rec("TStThing", "T", Props)));

  // A class the registry does not know: the class hook answers with a marker, the creation hook
  // makes the component for it.
  std::vector<String> Messages;
  auto FindClass = [](void*, TReader*, const String& AName, TComponentClass& AClass) {
    if (AName == "TMystery") AClass = TStPanel::StaticClass();
  };
  auto OnError = [](void* AData, TReader*, const String& AMessage, bool& AHandled) {
    static_cast<std::vector<String>*>(AData)->push_back(AMessage);
    // Tells the reader to skip the faulty value and go on; without it the error would end the
    // read.
    AHandled = true;
  };
  TOwned<TStForm> Form(TStForm::Create(nullptr));
  Read(Binary, Form, [&](TReader* R) {
    R->SetOnFindComponentClass(TFindComponentClassEvent::Bind(FindClass, nullptr));
    R->SetOnError(TReaderError::Bind(OnError, &Messages));
  });
  EXPECT_EQ(TStPanel::StaticClass(), Form->FindComponent("M")->ClassType());
  auto* Thing = As<TStThing>(Form->FindComponent("T"));
  // The faulty values were skipped; the values after them were read; the retired one was dropped.
  EXPECT_EQ(3, Thing->GetInt());
  // The rejected name left the property at its initial value.
  EXPECT_EQ(steOne, Thing->GetKind());
  EXPECT_TRUE(Thing->FSawRetired);
  EXPECT_EQ("after", Thing->GetText());
  // Two messages for two faults. The retired OldFlag is accepted by the component and reports
  // nothing.
  EXPECT_EQ((std::vector<String>{"Property Unknown does not exist", "Invalid property value"}),
            Messages);

  // Without the hooks the first failure stops the read; what was read stays, and nothing is left
  // loading.
  TOwned<TStForm> Partial(TStForm::Create(nullptr));
  StLoadedLog().clear();
  try {
    // Here the good component comes first, so there is something left to inspect when the unknown
    // class stops the read.
    Read(ToBytes("TPF0" + Rec("TStForm", "F", "", Rec("TStThing", "A") + Rec("TMystery", "M"))),
         Partial);
    FAIL() << "no error";
  } catch (const EClassNotFound& E) {
    EXPECT_EQ(String("Class TMystery not found"), E.Message());
  }
  ASSERT_EQ(1, Partial->GetComponentCount());
  EXPECT_EQ("A", Partial->GetComponents(0)->GetName());
  EXPECT_FALSE(Partial->GetComponents(0)->GetComponentState().Contains(csLoading));
  EXPECT_FALSE(Partial->GetComponentState().Contains(csLoading));
  // The components are no longer loading, yet none was reported as loaded, because the read did
  // not finish.
  EXPECT_TRUE(StLoadedLog().empty());
}

TEST_F(StreamReaderTest, ACollectionReadTwiceDropsTheReferencesOfItsOldItems) {
  // A begin marker, one property and the end of the item; there is no index in front.
  std::string Item = std::string("\x01") + Prop("Link", Ident("B")) + '\0';
  std::string Items = "\x0E" + Item + Item + '\0';
  // The same property twice: first two items that refer to B, then a single item without
  // properties.
  std::string Props =
      Prop("Items", Items) + Prop("Items", "\x0E" + std::string("\x01") + '\0' + '\0');
  TBytes Binary = ToBytes(
      "TPF0" + Rec("TStForm", "F", "", Rec("TStThing", "T", Props) + Rec("TStControl", "B")));
  TOwned<TStForm> Form(TStForm::Create(nullptr));
  // B is stored after T, so the references of the first two items are still waiting when the
  // second value removes those items. They must be dropped with them, or resolving would write
  // into freed objects.
  Read(Binary, Form);
  auto* Thing = As<TStThing>(Form->FindComponent("T"));
  ASSERT_EQ(1, Thing->GetItems()->GetCount());
  // The item comes from the second value, which has no Link, so no waiting reference may end up in
  // it.
  EXPECT_EQ(nullptr, static_cast<TStItem*>(Thing->GetItems()->GetItem(0))->GetLink());
}

TEST_F(StreamReaderTest, NameFailuresFreeTheComponentTheyNamed) {
  TOwned<TStForm> Form(TStForm::Create(nullptr));
  try {
    // "A" and "a" count as the same name, so the second component fails when it is named, after it
    // has been created.
    Read(ToBytes("TPF0" + Rec("TStForm", "F", "", Rec("TStThing", "A") + Rec("TStThing", "a"))),
         Form);
    FAIL() << "no error";
  } catch (const EComponentError& E) {
    EXPECT_EQ(String("A component named a already exists"), E.Message());
  }
  // The first component stays; the one whose name was refused must not remain in the form.
  EXPECT_EQ(1, Form->GetComponentCount());
}

// Damaged input fails with the framework's exceptions and texts, never crashes, and leaves what
// was read in a usable state.
TEST_F(StreamReaderTest, DamagedInput) {
  const std::string Sig = "TPF0";
  // A root whose property list is already closed. The cases append child records and then the zero
  // that ends the child list.
  const std::string Head = Sig + Short("TStForm") + Short("F") + '\0';
  std::string Deep;
  // Each record ends its properties but not its children, so every panel lies inside the one
  // before. 300 levels exceed the limit of 256, and the missing ends do not matter because the
  // read stops earlier.
  for (int I = 0; I < 300; ++I) Deep += Short("TStPanel") + Short("") + '\0';
  struct TCase {
    const char* Label;
    // Many cases contain zero bytes. Their literals use the s suffix or an explicit length, since
    // a plain C string would stop at the first zero.
    std::string Bytes;
    const char* Class;
    const char* Message;
  } Cases[] = {
      {"empty", "", "EReadError", "Stream read error"},
      {"signature", "TPF1" + Rec("TStForm", "F"), "EReadError", "Invalid stream format"},
      {"truncated name", Sig + "\x07TSt", "EReadError", "Stream read error"},
      {"unknown class", Head + Rec("TNope", "N") + '\0', "EClassNotFound", "Class TNope not found"},
      {"unknown property", Head + Rec("TStThing", "T", Prop("Nope", Int8(1))) + '\0', "EReadError",
       "Property Nope does not exist"},
      {"unknown sub-object", Head + Rec("TStThing", "T", Prop("Int.X", Int8(1))) + '\0',
       "EReadError", "Property Int.X does not exist"},
      {"string for an integer", Head + Rec("TStThing", "T", Prop("Int", Str("1"))) + '\0',
       "EReadError", "Invalid property value"},
      {"unknown value type", Head + Rec("TStThing", "T", Prop("Int", "\x30")) + '\0', "EReadError",
       "Invalid property value"},
      {"unknown enumeration name", Head + Rec("TStThing", "T", Prop("Kind", Ident("x"))) + '\0',
       "EReadError", "Invalid property value"},
      {"unknown set element", Head + Rec("TStThing", "T", Prop("Options", "\x0B\x01x\x00"s)) + '\0',
       "EReadError", "Invalid property value"},
      {"huge string length",
       Head + Rec("TStThing", "T", Prop("Text", "\x0C\xFF\xFF\xFF\x7F")) + '\0', "EReadError",
       "Stream read error"},
      {"negative length", Head + Rec("TStThing", "T", Prop("Text", "\x14\xFF\xFF\xFF\xFF")) + '\0',
       "EReadError", "Stream read error"},
      {"huge binary length",
       Head + Rec("TStThing", "T", Prop("Data", "\x0A\x00\x00\x00\x40"s)) + '\0', "EReadError",
       "Stream read error"},
      {"bad UTF-8",
       Head + Rec("TStThing", "T", Prop("Text", std::string("\x14\x02\x00\x00\x00\xC3\x28", 7))) +
           '\0',
       "EReadError", "Invalid stream format"},
      {"integer too large",
       Head +
           Rec("TStThing", "T",
               Prop("Int", std::string("\x13\x00\x00\x00\x00\x01\x00\x00\x00", 9))) +
           '\0',
       "EReadError", "Invalid property value"},
      // A Byte property must not wrap 300 into 44.
      {"integer outside its type's range",
       Head + Rec("TStThing", "T", Prop("Tiny", std::string("\x03\x2C\x01", 3))) + '\0',
       "EReadError", "Invalid property value"},
      {"invalid name", Head + Rec("TStThing", "1st") + '\0', "EComponentError",
       "''1st'' is not a valid component name"},
      {"deep nesting", Head + Deep, "EReadError", "Stream nesting is deeper than 256 levels"},
      {"reference of the wrong class",
       Head + Rec("TStThing", "T", Prop("Partner", Ident("F"))) + '\0', "EReadError",
       "Invalid property value"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Label);
    TOwned<TStForm> Form(TStForm::Create(nullptr));
    try {
      Read(ToBytes(C.Bytes), Form);
      // Adds a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      // Catching the base class and comparing the class name lets one loop check cases with
      // different exception types.
      EXPECT_STREQ(C.Class, E.ClassName());
      EXPECT_EQ(String(C.Message), E.Message());
    }
    for (Integer I = 0; I < Form->GetComponentCount(); ++I)
      EXPECT_FALSE(Form->GetComponents(I)->GetComponentState().Contains(csLoading));
    // The text converter fails on the same streams where the damage is in the format itself.
    if (std::string(C.Message) == "Stream read error" ||
        std::string(C.Message) == "Invalid stream format") {
      // The other messages concern classes and properties, which the converter does not look up;
      // it handles the format alone.
      EXPECT_THROW(BinaryToText(ToBytes(C.Bytes)), EReadError);
    }
  }

  // Every truncation of a valid stream fails cleanly, into a root and through the converter.
  TOwned<TStForm> Source(MakeRichForm());
  TBytes Whole = WriteToBytes(Source);
  // Starts with the empty stream and stops one byte short of the whole. Even the last cut must
  // fail, as it lacks the zero that ends the root's children.
  for (size_t N = 0; N < Whole.size(); ++N) {
    SCOPED_TRACE(N);
    TBytes Part(Whole.begin(), Whole.begin() + static_cast<std::ptrdiff_t>(N));
    TOwned<TStForm> Form(TStForm::Create(nullptr));
    EXPECT_THROW(Read(Part, Form), EReadError);
    EXPECT_THROW(BinaryToText(Part), EReadError);
  }
}

TEST_F(StreamReaderTest, DefinedPropertiesFollowTheAncestor) {
  TOwned<TStThing> A(TStThing::Create(nullptr));
  TOwned<TStThing> B(TStThing::Create(nullptr));
  A->GetLines()->Add("same");
  B->GetLines()->Add("same");
  A->SetDesignInfo(5);
  // Left is 5 in both, but Top is 7 here and 0 in A, so Top is the one difference.
  B->SetDesignInfo(5 | (7 << 16));
  TOwned<TBytesStream> S(TBytesStream::Create());
  {
    TOwned<TWriter> W(TWriter::Create(S, 256));
    W->SetAncestor(A);
    W->WriteProperties(B);
    // WriteProperties does not close the list, so the end is written here and appears as the final
    // zero in the expected bytes.
    W->WriteListEnd();
  }
  // Only Top differs; equal string lists are not written.
  EXPECT_EQ(Short("Top") + Int8(7) + '\0', ToString(StreamBytes(S)));

  // Controls publish their position: DesignInfo then holds no Left or Top (it is the lock set).
  TOwned<TStControl> C(TStControl::Create(nullptr));
  // Read as a position this would be Left 4660 and Top 0, so a control that wrongly defined these
  // properties would produce output.
  C->SetDesignInfo(0x1234);
  TOwned<TBytesStream> S2(TBytesStream::Create());
  {
    TOwned<TWriter> W(TWriter::Create(S2, 256));
    W->WriteProperties(C);
  }
  // No end is written this time, so a control without changes leaves the stream completely empty.
  EXPECT_EQ(0, S2->GetSize());
}
