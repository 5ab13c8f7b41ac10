// Clipboard fragments of the module: pasted names made unique, references inside the fragment
// following the renames, free names kept, and fragments that fail to read leaving the root as it
// was.

#include "DsgModuleStreamTestSupport.h"

#include "support/ErrorTestSupport.h"

#include <cstring>

namespace {

using DsgModuleClipboardTest = DsgModuleStreamFixture;

TEST_F(DsgModuleClipboardTest, TakenNamesGetTheNextFreeNumber) {
  auto* B = Add<TButton>("Button1");
  B->SetCaption("Go");
  String Fragment = Copy({B});
  // Each component record starts with this signature, and a fragment is a run of such records
  // closed by a zero byte.
  ASSERT_EQ(Fragment.substr(0, 4), "TPF0");

  std::vector<TComponent*> First = Paste(Fragment);
  ASSERT_EQ(First.size(), 1u);
  EXPECT_EQ(First[0]->GetName(), "Button2");
  EXPECT_EQ(First[0]->GetOwner(), Root);
  EXPECT_EQ(static_cast<TButton*>(First[0])->GetParent(), Root);
  EXPECT_EQ(static_cast<TButton*>(First[0])->GetCaption(), "Go");
  // The same fragment still says Button1. With 1 and 2 taken by now, the second paste arrives at
  // 3.
  EXPECT_EQ(Paste(Fragment)[0]->GetName(), "Button3");
  EXPECT_EQ(Names(), "Button1 Button2 Button3");
  ExpectBracketsClosed();
}

TEST_F(DsgModuleClipboardTest, ReferencesInsideTheFragmentFollowTheRenames) {
  auto* B = Add<TButton>("Button1");
  auto* E = Add<TEdit>("Edit1");
  auto* L = Add<TLabel>("Label1");
  L->SetFocusControl(B);
  auto* Outer = Add<TLabel>("Label9");
  Outer->SetFocusControl(E);
  auto* Actions = Add<TActionList>("ActionList1");
  // The action belongs to the root and is not in the copied list, so the pasted check box has to
  // find the existing Action1 by name.
  auto* A = TAction::Create(Root);
  A->SetName("Action1");
  A->SetActionList(Actions);
  A->SetCaption("Run");
  auto* C = Add<TCheckBox>("CheckBox1");
  C->SetAction(A);

  // The label refers to the button copied with it; Label9 and the check box refer to
  // components that stay behind.
  std::vector<TComponent*> P = Paste(Copy({B, L, Outer, C}));
  ASSERT_EQ(P.size(), 4u);
  EXPECT_EQ(P[0]->GetName(), "Button2");
  EXPECT_EQ(P[1]->GetName(), "Label2");
  // The stored reference says Button1, a name that still exists in the root. Without the
  // replacement the pasted label would silently focus the original button.
  EXPECT_EQ(static_cast<TLabel*>(P[1])->GetFocusControl(), P[0]);
  EXPECT_EQ(static_cast<TLabel*>(P[2])->GetFocusControl(), E) << "a free reference keeps its name";
  EXPECT_EQ(static_cast<TCheckBox*>(P[3])->GetAction(), A);
  // The caption was set on the action and never on the check box, so this also shows that the
  // pasted copy is linked to the action.
  EXPECT_EQ(static_cast<TCheckBox*>(P[3])->GetCaption(), "Run");
}

TEST_F(DsgModuleClipboardTest, FreeNamesAreKept) {
  // A fragment copied from another form, pasted where its names are free.
  TForm* Other = TForm::CreateNew(nullptr);
  Other->SetName("Form2");
  TKVXModule* OtherModule = TKVXModule::Create(nullptr);
  OtherModule->SetRoot(Other);
  auto* P7 = TPanel::Create(Other);
  P7->SetName("Panel7");
  P7->SetParent(Other);
  auto* B7 = TButton::Create(Other);
  B7->SetName("Button7");
  B7->SetParent(P7);
  auto* L7 = TLabel::Create(Other);
  L7->SetName("Label7");
  L7->SetParent(P7);
  L7->SetFocusControl(B7);
  TList* List = TList::Create();
  List->Add(P7);
  TStringStream* S = TStringStream::Create();
  OtherModule->ClipboardSave(S, List);
  // The fragment is copied out before the other form and its module are freed, so the paste below
  // works from the bytes alone and cannot lean on live components.
  String Fragment = S->DataString();
  S->Free();
  List->Free();
  OtherModule->Free();
  Other->Free();

  Add<TButton>("Button1");
  auto* Host = Add<TPanel>("Panel1");
  std::vector<TComponent*> P = Paste(Fragment, Host);
  ASSERT_EQ(P.size(), 1u) << "children are not handed to the procedure";
  // Label7 comes before Button7 although the button was created first: the order is that of the
  // stored fragment, not of creation.
  EXPECT_EQ(Names(), "Button1 Panel1 Panel7 Label7 Button7");
  auto* NewPanel = static_cast<TPanel*>(P[0]);
  EXPECT_EQ(NewPanel->GetParent(), Host);
  auto* NewButton = static_cast<TButton*>(Root->FindComponent("Button7"));
  auto* NewLabel = static_cast<TLabel*>(Root->FindComponent("Label7"));
  EXPECT_EQ(NewButton->GetParent(), NewPanel);
  EXPECT_EQ(NewLabel->GetFocusControl(), NewButton);
}

TEST_F(DsgModuleClipboardTest, NestedChildrenAreRenamedAndParentedByTheirNewContainer) {
  auto* Panel = Add<TPanel>("Panel1");
  auto* B = Add<TButton>("Button1", Panel);
  auto* L = Add<TLabel>("Label1", Panel);
  L->SetFocusControl(B);
  // The panel alone is listed; its button and label travel inside its record and do not appear in
  // the result.
  std::vector<TComponent*> P = Paste(Copy({Panel}));
  ASSERT_EQ(P.size(), 1u);
  EXPECT_EQ(Names(), "Panel1 Button1 Label1 Panel2 Label2 Button2");
  auto* NewButton = static_cast<TButton*>(Root->FindComponent("Button2"));
  auto* NewLabel = static_cast<TLabel*>(Root->FindComponent("Label2"));
  EXPECT_EQ(NewButton->GetParent(), P[0]);
  // Host parent and stored names play no part for children: they belong to the new Panel2, not to
  // the Panel1 whose name the fragment carries.
  EXPECT_EQ(NewLabel->GetParent(), P[0]);
  EXPECT_EQ(NewLabel->GetFocusControl(), NewButton);
  EXPECT_EQ(L->GetFocusControl(), B) << "the original is untouched";
  // The label is stored before the button it focuses: the reference still follows the rename.
  EXPECT_LT(Names().find("Label2"), Names().find("Button2"));
}

TEST_F(DsgModuleClipboardTest, EventHandlersTravelByName) {
  auto* B = Add<TButton>("Button1");
  Module->SetEventProp(B, GetPropInfo(B, "OnClick"), {nullptr, "Button1Click"});
  std::vector<TComponent*> P = Paste(Copy({B}));
  ASSERT_EQ(P.size(), 1u);
  TKVXEventValue V = Module->GetEventProp(P[0], GetPropInfo(P[0], "OnClick"));
  // The handler was set with a null owner and is stored as a bare name. Reading it back yields the
  // root as its owner.
  EXPECT_EQ(V.Owner, Root);
  EXPECT_EQ(V.Name, "Button1Click");
  EXPECT_EQ(Module->GetEventHandlerCount(), 1) << "both buttons share the one record";
}

// An embedded frame whose content its frame module supplies: the host builds it on reading.
struct TPriceFrameHost {
  void Query(TObject*, const String& AName, TKVXModuleFrameQueryKind AKind,
             TKVXModuleFrameContext* AContext) {
    // Returning without SetHandled leaves the query unanswered, so other kinds and class names
    // take the module's usual path.
    if (AKind != fqkLoadBase || AName != "TPriceFrame") return;
    AContext->SetHandled(true);
    AContext->SetResultFrame(Make(AContext->GetFrameOwner()));
  }
  // Builds the original frame in the test as well as the one made on reading, so both hold a
  // Button1. That button is owned by the frame, so its name cannot clash with names in the root.
  static TFrame* Make(TComponent* AOwner) {
    TFrame* F = TFrame::Create(AOwner);
    TButton* B = TButton::Create(F);
    B->SetName("Button1");
    B->SetParent(F);
    return F;
  }
};

TEST_F(DsgModuleClipboardTest, ReferencesIntoARenamedFrameFollowIt) {
  TPriceFrameHost Host;
  Module->SetOnQueryFrameData(TKVXModuleOnQueryFrameData::Bind<&TPriceFrameHost::Query>(&Host));
  TFrame* Frame = TPriceFrameHost::Make(Root);
  Frame->SetName("Frame1");
  Frame->SetParent(Root);
  Frame->SetInline(true);
  Module->SetFrameModuleName(Frame, "TPriceFrame");
  auto* L = Add<TLabel>("Label1");
  // The focused button lives inside the frame, so the reference can survive a paste only if the
  // frame's part of it follows the rename while Button1 stays the same.
  L->SetFocusControl(static_cast<TWinControl*>(Frame->FindComponent("Button1")));

  // The label stored after the frame, and before it.
  for (bool LabelFirst : {false, true}) {
    // With the label first, its reference is read before the frame exists and must be settled
    // later. With the frame first, the new name is already known.
    SCOPED_TRACE(LabelFirst);
    std::vector<TComponent*> P = Paste(
        Copy(LabelFirst ? std::vector<TComponent*>{L, Frame} : std::vector<TComponent*>{Frame, L}));
    ASSERT_EQ(P.size(), 2u);
    auto* NewFrame = dynamic_cast<TFrame*>(P[LabelFirst ? 1 : 0]);
    auto* NewLabel = dynamic_cast<TLabel*>(P[LabelFirst ? 0 : 1]);
    ASSERT_NE(NewFrame, nullptr);
    ASSERT_NE(NewLabel, nullptr);
    // No exact name is expected, because the first round's frame is still in the root when the
    // second round pastes and the number differs.
    EXPECT_NE(NewFrame->GetName(), "Frame1");
    EXPECT_EQ(NewLabel->GetFocusControl(), NewFrame->FindComponent("Button1"));
    EXPECT_EQ(L->GetFocusControl(), Frame->FindComponent("Button1"));
  }
}

// A fragment of records written from the text form, as another program could put it on the
// clipboard.
String FragmentOf(const std::vector<String>& ATexts) {
  String Result;
  for (const String& T : ATexts) Result += TextToBinary(T);
  // The closing zero byte ends the list of records; without it the fragment counts as damaged, as
  // the "no end of list" case shows.
  return Result + '\0';
}

TEST_F(DsgModuleClipboardTest, UnknownClassFailsByNameAndFreesWhatWasRead) {
  Add<TButton>("Button1");
  String Fragment = FragmentOf({"object Button1: TButton\nend\n", "object Label1: TLabel\nend\n",
                                "object Thing1: TNoSuchClass\nend\n"});
  EXPECT_EQ(MessageOf<EClassNotFound>([&] { Paste(Fragment); }), "Class TNoSuchClass not found");
  // These two components have been freed by now, so their pointers may be counted but not
  // followed.
  EXPECT_EQ(Pasted.size(), 2u) << "the procedure heard of the components read before";
  EXPECT_EQ(Names(), "Button1");
  EXPECT_EQ(Root->GetControlCount(), 1);
  ExpectBracketsClosed();
  // The name replacements of the failed paste are gone: a later paste starts afresh.
  EXPECT_EQ(Paste(FragmentOf({"object Button1: TButton\nend\n"}))[0]->GetName(), "Button2");
}

TEST_F(DsgModuleClipboardTest, UnknownClassMayBeAFrameTheHostSupplies) {
  struct THost {
    void Query(TObject*, const String& AName, TKVXModuleFrameQueryKind AKind,
               TKVXModuleFrameContext* AContext) {
      if (AKind != fqkLoadBase || AName != "TPriceFrame") return;
      AContext->SetHandled(true);
      // The frame is returned without a name; PriceFrame1 comes from the record that is read into
      // it.
      AContext->SetResultFrame(TFrame::Create(AContext->GetFrameOwner()));
    }
  } Host;
  Module->SetOnQueryFrameData(TKVXModuleOnQueryFrameData::Bind<&THost::Query>(&Host));
  std::vector<TComponent*> P = Paste(FragmentOf({"object PriceFrame1: TPriceFrame\nend\n"}));
  ASSERT_EQ(P.size(), 1u);
  EXPECT_TRUE(Is<TFrame>(P[0]));
  EXPECT_EQ(P[0]->GetName(), "PriceFrame1");
  EXPECT_EQ(P[0]->GetOwner(), Root);
}

// Every damaged fragment raises a clear error and leaves the root as it was.
TEST_F(DsgModuleClipboardTest, DamagedFragmentsChangeNothing) {
  auto* Panel = Add<TPanel>("Panel1");
  auto* B = Add<TButton>("Button1", Panel);
  auto* L = Add<TLabel>("Label1", Panel);
  L->SetFocusControl(B);
  // At 300 characters the caption is longer than a one-byte length can express, so the fragment
  // would need a longer string form for it.
  L->SetCaption(String(300, 'x'));
  Module->SetEventProp(B, GetPropInfo(B, "OnClick"), {nullptr, "Button1Click"});
  const String Good = Copy({Panel, B});
  const String Before = Names();

  // The Caption's value (vaString, then its length byte) turned into a value of AType with a
  // 32-bit length or count far past the end.
  auto Huge = [](char AType, const char* ALength) {
    String Bytes = TextToBinary("object Button1: TButton\n  Caption = 'a'\nend\n");
    // The name is 7 characters long, so At is the offset of the type byte that follows it.
    size_t At = Bytes.find("Caption") + 7;
    Bytes[At] = AType;
    // The four length bytes go in ahead of the old one-byte length. Behind them only a handful of
    // bytes remain, so a reader that trusted the count would run far past the end.
    Bytes.insert(At + 1, ALength, 4);
    return Bytes + '\0';
  };

  struct TCase {
    const char* What;
    String Bytes;
  };
  // The resource header case gives its length, 3, explicitly because it contains a zero byte, at
  // which a plain literal would end.
  std::vector<TCase> Cases = {
      {"empty", ""},
      {"no end of list", Good.substr(0, Good.size() - 1)},
      {"signature only", "TPF0"},
      {"wrong signature", "TPF1" + Good.substr(4)},
      {"random bytes", "\x13\x37\xde\xad\xbe\xef\x01\x02\x03\x04\x05\x06"},
      {"the text form", "object Button1: TButton\r\nend\r\n"},
      {"a resource header", String("\xff\x0a\x00", 3) + "TFORM1" + String(1, '\0')},
      {"a huge string length", Huge(12, "\xff\xff\xff\x7f")},
      {"a huge UTF-8 length", Huge(20, "\xff\xff\xff\xff")},
      {"a huge wide string count", Huge(18, "\xff\xff\xff\x7f")},
      {"a huge binary length", Huge(10, "\xf0\xff\xff\xff")},
  };
  // A cut at 5 leaves the signature and one byte more; the last entry removes the end of the list
  // and the byte before it.
  for (size_t Cut :
       {size_t(5), size_t(9), size_t(20), Good.size() / 3, Good.size() / 2, Good.size() - 2})
    Cases.push_back({"cut short", Good.substr(0, Cut)});

  // The cases share one root, so a remnant of one would also spoil those after it. Names covers
  // what the root owns, the control counts what is parented.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    String Error = MessageOf<Exception>([&] { Paste(C.Bytes); });
    EXPECT_NE(Error, "");
    EXPECT_EQ(Names(), Before);
    EXPECT_EQ(Root->GetControlCount(), 1);
    EXPECT_EQ(Panel->GetControlCount(), 2);
    ExpectBracketsClosed();
  }
}

// Every byte of a fragment changed in turn: each paste either works or raises, and a failed one
// changes nothing (the sanitizers watch the rest).
TEST_F(DsgModuleClipboardTest, EveryDamagedByteIsHandled) {
  auto* Panel = Add<TPanel>("Panel1");
  auto* B = Add<TButton>("Button1", Panel);
  auto* L = Add<TLabel>("Label1", Panel);
  L->SetFocusControl(B);
  B->SetCaption("Go");
  Module->SetEventProp(B, GetPropInfo(B, "OnClick"), {nullptr, "Button1Click"});
  const String Good = Copy({Panel});
  const Integer Count = Root->GetComponentCount();
  for (size_t I = 0; I < Good.size(); ++I)
    for (unsigned char V : {0x00, 0x01, 0x7f, 0xff}) {
      String Bytes = Good;
      // Writing the value already there would paste an intact fragment, as with 0x00 on the
      // closing zero byte.
      if (static_cast<unsigned char>(Bytes[I]) == V) continue;
      Bytes[I] = static_cast<char>(V);
      bool Failed = false;
      try {
        Paste(Bytes);
      } catch (const Exception&) {
        Failed = true;
      }
      if (Failed) {
        // An assertion that stops the test, because one leftover component would falsify the count
        // for each later byte.
        ASSERT_EQ(Root->GetComponentCount(), Count) << "byte " << I << " = " << int(V);
      } else {
        // Take what the paste made away again.
        while (Root->GetComponentCount() > Count)
          Root->GetComponents(Root->GetComponentCount() - 1)->Free();
      }
      ASSERT_EQ(Module->GetReadLevel(), 0);
    }
}

TEST_F(DsgModuleClipboardTest, AFailingProcedureLeavesTheRootAsItWas) {
  Add<TButton>("Button1");
  String Fragment = FragmentOf({"object Button1: TButton\nend\n", "object Edit1: TEdit\nend\n"});
  struct TRefuser {
    Integer Calls = 0;
    void Take(TComponent*) {
      // By the second call the first component has already been handed over, so the clean-up must
      // cover components the procedure has accepted as well as the one it refuses.
      if (++Calls == 2) throw EKVXModule("refused");
    }
  } Refuser;
  TStringStream* S = TStringStream::Create(Fragment);
  EXPECT_EQ(MessageOf<EKVXModule>([&] {
              Module->ClipboardLoad(S, Root, TReadComponentsProc::Bind<&TRefuser::Take>(&Refuser));
            }),
            "refused");
  S->Free();
  EXPECT_EQ(Names(), "Button1");
  ExpectBracketsClosed();
}

TEST_F(DsgModuleClipboardTest, WithoutARootEachOperationIsAnAssertion) {
  Module->SetRoot(nullptr);
  TStringStream* S = TStringStream::Create();
  // The tests look for the message as a part of the text, since an assertion's text may hold more
  // than the message.
  auto Assertion = [](auto&& F) { return MessageOf<EAssertionFailed>(F); };
  EXPECT_NE(Assertion([&] { Module->ClipboardSave(S, nullptr); }).find("Root is not assigned."),
            String::npos);
  EXPECT_NE(Assertion([&] { Module->ClipboardLoad(S, nullptr, {}); }).find("Root is not assigned."),
            String::npos);
  EXPECT_EQ(S->GetSize(), 0);
  S->Free();
  // Puts the fixture's root back before the test ends, so that its tear-down finds the module as
  // set up.
  Module->SetRoot(Root);
}

}  // namespace
