// Saving and loading the whole design root: the forms written, round trips that give the same
// bytes, a load that fails putting the form back, embedded frames' ancestor flags, and files that
// are replaced only by a complete save.

#include "DsgModuleStreamTestSupport.h"

#include "support/ErrorTestSupport.h"
#include "support/TempFolderTest.h"

#include <cstring>

namespace {

// A button whose Boom property raises while Fail is set: a save that fails half-way.
class TBoomButton : public TButton {
  DECLARE_CLASS(TBoomButton, TButton)
 public:
  using TButton::TButton;
  // One flag for all instances, kept from test to test, so a test that sets it has to clear it
  // again before the next one starts.
  static inline bool Fail = false;
  // Called by the streaming code while it writes this component, so with Fail set the exception
  // leaves from the middle of a save, after the components ahead of it have been written.
  Integer GetBoom() const {
    if (Fail) throw EKVXModule("Boom cannot be read.");
    return FBoom;
  }
  void SetBoom(Integer AValue) { FBoom = AValue; }

 private:
  Integer FBoom = 1;
};

}  // namespace

// Publishing Boom is what makes a save call GetBoom; as a plain member function it would be
// invisible to the streaming code and no save would fail.
REGISTER_CLASS(TBoomButton, "DsgModuleStreamTest") {
  B.Property("Boom", TypeInfo(Integer), &TBoomButton::GetBoom, &TBoomButton::SetBoom);
}

namespace {

// Adds saving and loading of the whole root to the shared fixture, by way of string streams, so
// that forms can be compared as plain byte strings.
class DsgModuleStreamTest : public DsgModuleStreamFixture {
 protected:
  // The stream is freed on both paths and the exception passed on unchanged, because tests check
  // the type and message of what SaveToStream raises.
  String Save(TStreamOriginalFormat AFormat) {
    TStringStream* S = TStringStream::Create();
    try {
      Module->SaveToStream(S, AFormat);
    } catch (...) {
      S->Free();
      throw;
    }
    String Result = S->DataString();
    S->Free();
    return Result;
  }
  // No format is given: the module has to tell text from binary by the bytes themselves. An
  // exception frees the stream and goes on to the caller, as in Save.
  void Load(const String& ABytes) {
    TStringStream* S = TStringStream::Create(ABytes);
    try {
      Module->LoadFromStream(S);
    } catch (...) {
      S->Free();
      throw;
    }
    S->Free();
  }
  // The handler is a name with a null first part, so no real method stands behind it. AEvent must
  // be a published event of AInstance, because the result of GetPropInfo is passed on unchecked.
  void SetHandler(TPersistent* AInstance, const char* AEvent, const char* AName) {
    Module->SetEventProp(AInstance, GetPropInfo(AInstance, AEvent), {nullptr, AName});
  }
  // An empty AComponent means the root. A component that isn't found gives a text such as "<no
  // Button1>", so the comparison fails with a readable value instead of a null dereference.
  String HandlerOf(const String& AComponent, const char* AEvent) {
    TComponent* C = AComponent.empty() ? Root : Root->FindComponent(AComponent);
    if (!C) return "<no " + AComponent + ">";
    return Module->GetEventProp(C, GetPropInfo(C, AEvent)).Name;
  }

  // A form with every class of the palette, nested panels and page controls, an action list with
  // actions, menus, handlers on events and references between components.
  void BuildPaletteForm() {
    Root->SetCaption("Every control");
    SetHandler(Root, "OnCreate", "FormCreate");
    auto* Actions = Add<TActionList>("ActionList1");
    auto* Run = TAction::Create(Root);
    Run->SetName("RunAction");
    Run->SetActionList(Actions);
    Run->SetCaption("Run");
    SetHandler(Run, "OnExecute", "RunActionExecute");
    auto* Stop = TAction::Create(Root);
    Stop->SetName("StopAction");
    Stop->SetActionList(Actions);
    Stop->SetCaption("Stop");
    auto* Menu = Add<TMainMenu>("MainMenu1");
    // Menu items are owned by the root and only placed in the menu, so they count as components of
    // the form and can be found there by name.
    auto* File = TMenuItem::Create(Root);
    File->SetName("File1");
    File->SetCaption("&File");
    Menu->GetItems()->Add(File);
    auto* Open = TMenuItem::Create(Root);
    Open->SetName("Open1");
    // The item takes its action from the list above. The link has to survive as a stored component
    // name, as do the popup menu, the focus control and the main menu set further down.
    Open->SetAction(Run);
    File->Add(Open);
    auto* Popup = Add<TPopupMenu>("PopupMenu1");
    auto* Copy = TMenuItem::Create(Root);
    Copy->SetName("Copy1");
    Copy->SetCaption("Copy");
    SetHandler(Copy, "OnClick", "Copy1Click");
    Popup->GetItems()->Add(Copy);
    Root->SetMenu(Menu);

    auto* Edit = Add<TEdit>("Edit1");
    Edit->SetText("typed");
    SetHandler(Edit, "OnChange", "Edit1Change");
    auto* Label = Add<TLabel>("Label1");
    Label->SetCaption("&Name");
    Label->SetFocusControl(Edit);
    Add<TMemo>("Memo1")->GetLines()->Add("first line");
    auto* Button = Add<TButton>("Button1");
    Button->SetAction(Run);
    Button->SetPopupMenu(Popup);
    SetHandler(Button, "OnClick", "Button1Click");
    Add<TCheckBox>("CheckBox1")->SetChecked(true);
    Add<TRadioButton>("RadioButton1");
    Add<TListBox>("ListBox1")->GetItems()->Add("one");
    Add<TComboBox>("ComboBox1")->GetItems()->Add("two");
    auto* Group = Add<TGroupBox>("GroupBox1");
    Add<TRadioButton>("RadioButton2", Group);
    Add<TRadioGroup>("RadioGroup1")->GetItems()->Add("three");

    auto* Outer = Add<TPanel>("Panel1");
    auto* Inner = Add<TPanel>("Panel2", Outer);
    // Button2 lies two panels deep and shares its handler name with Button1, so one name has to
    // serve two components after a load.
    SetHandler(Add<TButton>("Button2", Inner), "OnClick", "Button1Click");

    auto* Pages = Add<TPageControl>("PageControl1");
    // A sheet is attached with SetPageControl instead of Add, because Add would give it the root
    // as its parent.
    auto* Sheet1 = TTabSheet::Create(Root);
    Sheet1->SetName("TabSheet1");
    Sheet1->SetPageControl(Pages);
    auto* Sheet2 = TTabSheet::Create(Root);
    Sheet2->SetName("TabSheet2");
    Sheet2->SetPageControl(Pages);
    Add<TLabel>("Label2", Sheet2);
    // A page control inside a panel on a sheet of another page control. Edit2 ends up on
    // TabSheet3, five parents below the root, which shows whether nested parents are rebuilt.
    auto* Nested = Add<TPageControl>("PageControl2", Add<TPanel>("Panel3", Sheet1));
    auto* Sheet3 = TTabSheet::Create(Root);
    Sheet3->SetName("TabSheet3");
    Sheet3->SetPageControl(Nested);
    Add<TEdit>("Edit2", Sheet3);
    // Set once both sheets exist, and to the second one, so that a load which merely falls back to
    // the first page would be noticed.
    Pages->SetActivePage(Sheet2);
  }
};

TEST_F(DsgModuleStreamTest, TextFormHoldsNamesPropertiesAndHandlerNames) {
  BuildPaletteForm();
  // Going through binary and back proves that the saved text parses, and it leaves "\n" line ends,
  // so the expected strings below need no "\r".
  String Text = BinaryToPlainText(TextToBinary(Save(sofText)));
  // The 21 characters are the 19 of the first line, its line end and one blank of the indentation
  // that follows.
  EXPECT_EQ(Text.substr(0, 21), "object Form1: TForm\n ");
  for (const char* Expected :
       {"OnCreate = FormCreate", "object Label1: TLabel", "FocusControl = Edit1",
        "Action = RunAction", "OnClick = Button1Click", "OnExecute = RunActionExecute",
        "object Button2: TButton", "object TabSheet3: TTabSheet", "ActivePage = TabSheet2",
        "Menu = MainMenu1", "PopupMenu = PopupMenu1", "'first line'"})
    EXPECT_NE(Text.find(Expected), String::npos) << Expected << "\n" << Text;
  // An unknown format is written as text, byte for byte.
  EXPECT_EQ(Save(sofUnknown), Save(sofText));
  ExpectBracketsClosed();
}

TEST_F(DsgModuleStreamTest, SaveLoadSaveGivesTheSameBytes) {
  BuildPaletteForm();
  // The form isn't rebuilt between formats: the second and third rounds save what the previous
  // load produced, so a loss in one round also shows against the checks after the loop.
  for (TStreamOriginalFormat Format : {sofText, sofBinary, sofUTF8Text}) {
    SCOPED_TRACE(Format);
    String First = Save(Format);
    // The load replaces the components, so pointers taken while building the form are of no use
    // afterwards; the checks below look each one up by name.
    Load(First);
    EXPECT_EQ(Save(Format), First);
    ExpectBracketsClosed();
  }
  // What was read is the form that was saved.
  EXPECT_EQ(HandlerOf("", "OnCreate"), "FormCreate");
  EXPECT_EQ(HandlerOf("Button1", "OnClick"), "Button1Click");
  EXPECT_EQ(HandlerOf("Button2", "OnClick"), "Button1Click");
  EXPECT_EQ(HandlerOf("RunAction", "OnExecute"), "RunActionExecute");
  auto* Label = static_cast<TLabel*>(Root->FindComponent("Label1"));
  ASSERT_NE(Label, nullptr);
  // References are stored as names, so this holds only if the name was resolved to the newly made
  // Edit1 and not left null.
  EXPECT_EQ(Label->GetFocusControl(), Root->FindComponent("Edit1"));
  auto* Button = static_cast<TButton*>(Root->FindComponent("Button1"));
  EXPECT_EQ(Button->GetAction(), Root->FindComponent("RunAction"));
  auto* Edit2 = static_cast<TControl*>(Root->FindComponent("Edit2"));
  ASSERT_NE(Edit2, nullptr);
  EXPECT_EQ(Edit2->GetParent(), Root->FindComponent("TabSheet3"));
  EXPECT_EQ(Root->GetCaption(), "Every control");

  // A second module and root read the text to the same bytes.
  String Text = Save(sofText);
  // This root has no name yet while the fixture's root still holds "Form1", which is why the
  // stored name can't be taken as it is.
  TForm* Other = TForm::CreateNew(nullptr);
  TKVXModule* OtherModule = TKVXModule::Create(nullptr);
  OtherModule->SetRoot(Other);
  TStringStream* In = TStringStream::Create(Text);
  OtherModule->LoadFromStream(In);
  TStringStream* Out = TStringStream::Create();
  OtherModule->SaveToStream(Out, sofText);
  // That root takes the stored name only where it is free among the roots.
  String Again = Out->DataString();
  // The cut is made at the first "\n", so the "\r" before it stays in the first line. The second
  // check then compares all that follows that line, where no difference is allowed.
  EXPECT_EQ(Again.substr(0, Again.find('\n')), "object Form1_1: TForm\r");
  EXPECT_EQ(Again.substr(Again.find('\n')), Text.substr(Text.find('\n')));
  In->Free();
  Out->Free();
  // The module goes before its root, the same order as in the fixture's TearDown.
  OtherModule->Free();
  Other->Free();
}

TEST_F(DsgModuleStreamTest, BinaryFormIsAResourceHeaderThenTheStream) {
  Add<TButton>("Button1");
  String Binary = Save(sofBinary);
  // The length 3 is needed because the literal ends in a zero byte, where a plain C string would
  // stop. For the same reason the zero after the name is added as a character. The whole header is
  // 3 + 5 + 1 + 2 = 11 bytes.
  String Header = String("\xff\x0a\x00", 3) + "TFORM" + '\0' + "\x30\x10";
  // Guards the reads below: four bytes of size and four of signature must follow the header.
  ASSERT_GT(Binary.size(), Header.size() + 8);
  EXPECT_EQ(Binary.substr(0, Header.size()), Header);
  uint32_t Size;
  // Copied with memcpy because the size starts at offset 11, which isn't aligned for a 32-bit
  // read.
  std::memcpy(&Size, Binary.data() + Header.size(), 4);
  // The size counts the bytes after itself: the total less 11 for the header and 4 for the size
  // field.
  EXPECT_EQ(Size, Binary.size() - Header.size() - 4);
  EXPECT_EQ(Binary.substr(Header.size() + 4, 4), "TPF0");
  // The root is emptied first, so the Button1 found afterwards must come from the bytes.
  Root->DestroyComponents();
  Load(Binary);
  EXPECT_EQ(Names(), "Button1");
}

TEST_F(DsgModuleStreamTest, TextWithAByteOrderMarkLoadsAsText) {
  // Two spellings of non-ASCII text in one form: #252 is a character code and becomes the UTF-8
  // bytes C3 BC, while the button's caption is already UTF-8 and must come through unchanged.
  Load(
      "\xEF\xBB\xBFobject Form1: TForm\r\n  Caption = 'Gr'#252'n'\r\n"
      "  object Button1: TButton\r\n    Caption = '\xC3\xA4'\r\n  end\r\nend\r\n");
  EXPECT_EQ(Root->GetCaption(), "Gr\xC3\xBCn");
  auto* B = static_cast<TButton*>(Root->FindComponent("Button1"));
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->GetCaption(), "\xC3\xA4");
  String Utf8 = Save(sofUTF8Text);
  // Nine bytes are the three of the mark and the six of "object". Past the mark, the UTF-8 form
  // and the plain text form are the same.
  EXPECT_EQ(Utf8.substr(0, 9), "\xEF\xBB\xBFobject");
  EXPECT_EQ(Utf8.substr(3), Save(sofText));
}

TEST_F(DsgModuleStreamTest, ModuleNameIsTheStoredRootClass) {
  Module->SetModuleName("TMainForm");
  // 25 characters are the whole first line: 14 up to the class name, 9 for TMainForm and 2 for the
  // line end.
  EXPECT_EQ(Save(sofText).substr(0, 25), "object Form1: TMainForm\r\n");
  // The module name is put in place of the class name in the output; the root object keeps its own
  // class.
  EXPECT_EQ(Root->ClassName(), "TForm");
  EXPECT_EQ(Save(sofText).substr(0, 25), "object Form1: TMainForm\r\n") << "a second save alike";
}

TEST_F(DsgModuleStreamTest, LoadReplacesTheContentAndTellsTheNotifiers) {
  struct TListener : IKVXModuleNotifier {
    Integer Changes = 0, Reloads = 0;
    void RootChange(TKVXModule*) override { ++Changes; }
    void RootReloaded(TKVXModule*) override { ++Reloads; }
  } Listener;
  // Static because the hook below captures nothing. It is set to zero by hand, since a static
  // keeps its value when the test runs again in the same process.
  static Integer Refreshes;
  Refreshes = 0;
  // The hook is shared by the whole process. The call returns the previous one, which has to be
  // put back at the end.
  TKVXDesignerRefreshHook Old = SetDesignerRefreshHook([](TWinControl*) { ++Refreshes; });
  Module->AddNotifier(&Listener);
  auto* Old1 = Add<TButton>("Old1");
  SetHandler(Old1, "OnClick", "OldClick");
  Load("object Form1: TForm\n  object New1: TEdit\n    OnChange = NewChange\n  end\nend\n");
  EXPECT_EQ(Names(), "New1");
  EXPECT_EQ(Module->GetEventHandlerCount(), 1) << "the old records went with the old content";
  EXPECT_EQ(HandlerOf("New1", "OnChange"), "NewChange");
  EXPECT_EQ(Listener.Reloads, 1);
  // The root object stays the same across a load, so listeners get RootReloaded and no RootChange.
  EXPECT_EQ(Listener.Changes, 0);
  EXPECT_EQ(Refreshes, 1);
  EXPECT_EQ(Root, Module->GetRoot()) << "the root object stays";
  // Must come before the listener leaves scope: TearDown frees the module, and a module that goes
  // away still calls its registered notifiers.
  Module->RemoveNotifier(&Listener);
  SetDesignerRefreshHook(Old);
}

TEST_F(DsgModuleStreamTest, ADesignedRootKeepsItsNameAndItsComponentsAreDesigned) {
  Root->SetDesigning(true);
  Load("object Stored: TForm\n  object Button1: TButton\n  end\nend\n");
  // "Stored" is free here, so the name was kept because the root is being designed and not because
  // of a clash.
  EXPECT_EQ(Root->GetName(), "Form1");
  TComponent* B = Root->FindComponent("Button1");
  ASSERT_NE(B, nullptr);
  EXPECT_TRUE(B->GetComponentState().Contains(csDesigning));
  // The unknown class comes up while the content is being read, so Button1 has to be made anew
  // from the snapshot, and it must be given its designing state again.
  EXPECT_NE(MessageOf<Exception>([&] {
              Load(
                  "object Stored: TForm\n  object B: TNoSuchClass\n"
                  "  end\nend\n");
            }),
            "");
  B = Root->FindComponent("Button1");
  ASSERT_NE(B, nullptr) << "put back";
  EXPECT_TRUE(B->GetComponentState().Contains(csDesigning));
  Root->SetDesigning(false);
}

// A load that fails leaves the form as it was, whatever the stream's fault; the notifiers hear of
// a reload only when the content objects were replaced (a failure met while reading).
TEST_F(DsgModuleStreamTest, FailedLoadsPutTheFormBack) {
  struct TListener : IKVXModuleNotifier {
    Integer Reloads = 0;
    void RootChange(TKVXModule*) override {}
    void RootReloaded(TKVXModule*) override { ++Reloads; }
  } Listener;
  Module->AddNotifier(&Listener);
  BuildPaletteForm();
  const String Before = Save(sofText);
  const String Binary = Save(sofBinary);
  // Left without its closing "end" on purpose. Each case below adds its own ending; used alone, it
  // is the text that was cut short.
  const String Text = "object Form1: TForm\n  Caption = 'Replaced'\n  object Edit9: TEdit\n  end\n";

  String HugeString = Binary;
  // At is the length byte just ahead of the text and At - 1 the byte giving the value's type,
  // which the assertion confirms before anything is changed.
  size_t At = HugeString.find("first line") - 1;
  ASSERT_EQ(HugeString[At - 1], 6) << "the memo line is a short string";
  HugeString[At - 1] = 12;  // vaLString with a length past the end
  // One length byte becomes four, low byte first: F0 FF FF 7F is 2147483632, while only the rest
  // of the file follows. The reader must fail on it without trusting the number.
  HugeString.replace(At, 1, "\xf0\xff\xff\x7f");

  // Reloaded says whether the failure comes late enough for the content to have been replaced and
  // put back, which the notifiers then hear of once.
  struct TCase {
    const char* What;
    String Bytes;
    bool Reloaded;
  };
  // Bytes whose outer form is already wrong, such as text that doesn't parse, fail before the
  // content is touched. Unknown classes and properties, or a damaged stream behind a good header,
  // come up during reading.
  std::vector<TCase> Cases = {
      {"empty", "", false},
      {"random bytes", "\x13\x37\xde\xad\xbe\xef\x01\x02\x03", false},
      {"binary without a resource header", Binary.substr(Binary.find("TPF0")), false},
      {"text that does not parse", Text + "  Width = \n", false},
      {"text cut short", Text, false},
      {"a class nobody knows", Text + "  object X1: TNoSuchClass\n  end\nend\n", true},
      {"a property that does not exist",
       Text + "  object Edit8: TEdit\n    NoSuchProperty = 1\n  end\nend\n", true},
      {"a wrong signature",
       Binary.substr(0, Binary.find("TPF0")) + "TPF9" + Binary.substr(Binary.find("TPF0") + 4),
       true},
      {"a huge string length", HugeString, true},
      {"a header and nothing else", Binary.substr(0, Binary.find("TPF0")), true},
  };
  // Cuts at a quarter, at half and one byte before the end, so that even the loss of the final
  // byte has to be an error.
  for (size_t Cut : {Binary.size() / 4, Binary.size() / 2, Binary.size() - 1})
    Cases.push_back({"binary cut short", Binary.substr(0, Cut), true});

  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    Listener.Reloads = 0;
    EXPECT_NE(MessageOf<Exception>([&] { Load(C.Bytes); }), "");
    // The form isn't rebuilt between cases, so each one starts from what the previous failure put
    // back, and small losses would add up until this comparison fails.
    EXPECT_EQ(Save(sofText), Before);
    EXPECT_EQ(Listener.Reloads, C.Reloaded ? 1 : 0);
    EXPECT_EQ(Root->GetCaption(), "Every control");
    ExpectBracketsClosed();
  }
  // The root's properties that held their defaults (which the form file does not store) get
  // them back too.
  EXPECT_NE(MessageOf<Exception>([&] {
              Load(
                  "object Form1: TForm\n  Tag = 5\n  Hint = 'damaged'\n  HelpKeyword = 'k'\n"
                  "  object X1: TNoSuchClass\n  end\nend\n");
            }),
            "");
  EXPECT_EQ(Root->GetTag(), 0);
  EXPECT_EQ(Root->GetHint(), "");
  EXPECT_EQ(Save(sofText), Before);
  EXPECT_EQ(
      MessageOf<EClassNotFound>([&] { Load(Text + "  object X1: TNoSuchClass\n  end\nend\n"); }),
      "Class TNoSuchClass not found")
      << "the stream's own error goes on";
  // Handler names live in the module's records and not in the button, so they have to be put back
  // together with the components.
  EXPECT_EQ(HandlerOf("Button1", "OnClick"), "Button1Click");
  Module->RemoveNotifier(&Listener);
}

// Every byte of a small form file changed in turn: each load works or raises, and a failed one
// leaves the form as it was.
TEST_F(DsgModuleStreamTest, EveryDamagedByteOfAFormIsHandled) {
  auto* Panel = Add<TPanel>("Panel1");
  auto* B = Add<TButton>("Button1", Panel);
  Add<TLabel>("Label1", Panel)->SetFocusControl(B);
  SetHandler(B, "OnClick", "Button1Click");
  // The binary form is the one that gets damaged; the text form serves for comparing and for
  // resetting the form.
  const String Binary = Save(sofBinary);
  const String Before = Save(sofText);
  for (size_t I = 0; I < Binary.size(); ++I)
    for (unsigned char V : {0x00, 0xff}) {
      String Bytes = Binary;
      // Skips a byte that already has this value, since the file would be unchanged.
      if (static_cast<unsigned char>(Bytes[I]) == V) continue;
      Bytes[I] = static_cast<char>(V);
      try {
        Load(Bytes);
      } catch (const Exception&) {
        // Compared only after a failure. A changed byte inside a caption, for instance, may still
        // load well and rightly give another form.
        ASSERT_EQ(Save(sofText), Before) << "byte " << I << " = " << int(V);
      }
      // Checked after both outcomes: a read bracket left open by one load would disturb the next.
      ASSERT_EQ(Module->GetReadLevel(), 0);
      // Puts the form back for the next byte. Without it, a damaged file that did load would be
      // the starting point, and the next failure would be compared with the wrong form.
      Load(Before);
    }
}

TEST_F(DsgModuleStreamTest, SavesLeaveTheAncestorFlagsOfEmbeddedFrames) {
  auto* Frame = TFrame::Create(Root);
  Frame->SetName("Frame1");
  Frame->SetParent(Root);
  Frame->SetInline(true);
  auto* Inner = TFrame::Create(Frame);
  Inner->SetName("Inner1");
  Inner->SetParent(Frame);
  Inner->SetInline(true);
  auto* Flagged = TFrame::Create(Frame);
  Flagged->SetName("Flagged1");
  Flagged->SetParent(Frame);
  Flagged->SetInline(true);
  // One nested frame has the ancestor flag before the save and the other hasn't, so a save that
  // cleared all flags would be caught as well as one that left them set.
  Flagged->SetAncestor(true);
  for (TStreamOriginalFormat Format : {sofText, sofBinary}) {
    String Saved = Save(Format);
    EXPECT_FALSE(Frame->GetComponentState().Contains(csAncestor));
    EXPECT_FALSE(Inner->GetComponentState().Contains(csAncestor));
    EXPECT_TRUE(Flagged->GetComponentState().Contains(csAncestor));
  }
  // The frame's content comes from its frame module, which the host makes on reading.
  Module->SetFrameModuleName(Frame, "TPriceFrame");
  String Text = Save(sofText);
  EXPECT_NE(Text.find("inline Frame1: TPriceFrame"), String::npos) << Text;
  // Inner1 is written as inherited although its own flag is off, because once Frame1 has a frame
  // module its content belongs to that module.
  EXPECT_NE(Text.find("inherited Inner1: TFrame"), String::npos) << Text;
  struct THost {
    void Query(TObject*, const String& AName, TKVXModuleFrameQueryKind AKind,
               TKVXModuleFrameContext* AContext) {
      // Other kinds of query and other names stay unhandled, which leaves them to the module.
      if (AKind != fqkLoadBase || AName != "TPriceFrame") return;
      TFrame* F = TFrame::Create(AContext->GetFrameOwner());
      // The base frame must bring both parts along: the text names them as inherited, so reading
      // looks for existing objects instead of making new ones.
      for (const char* Name : {"Inner1", "Flagged1"}) {
        TFrame* Part = TFrame::Create(F);
        Part->SetName(Name);
        Part->SetParent(F);
        Part->SetInline(true);
      }
      AContext->SetHandled(true);
      // The host gives the frame no name; "Frame1", by which the test finds it, comes from the
      // stream.
      AContext->SetResultFrame(F);
    }
  } Host;
  Module->SetOnQueryFrameData(TKVXModuleOnQueryFrameData::Bind<&THost::Query>(&Host));
  Load(Text);
  auto* Again = dynamic_cast<TFrame*>(Root->FindComponent("Frame1"));
  ASSERT_NE(Again, nullptr);
  EXPECT_NE(Again, Frame);
  EXPECT_TRUE(IsInlineFrame(Again));
  ASSERT_NE(Again->FindComponent("Inner1"), nullptr);
  EXPECT_FALSE(Again->FindComponent("Inner1")->GetComponentState().Contains(csAncestor));
  EXPECT_EQ(Module->GetFrameModuleName(Again), "TPriceFrame") << "the stored name is kept";
  EXPECT_EQ(Save(sofText), Text);
}

TEST_F(DsgModuleStreamTest, AFailedSaveClosesTheBrackets) {
  // Comes ahead of Boom1, so part of the form has been written by the time the exception is
  // raised.
  Add<TButton>("Button1");
  Add<TBoomButton>("Boom1");
  TBoomButton::Fail = true;
  for (TStreamOriginalFormat Format : {sofText, sofBinary}) {
    EXPECT_EQ(MessageOf<EKVXModule>([&] { Save(Format); }), "Boom cannot be read.");
    ExpectBracketsClosed();
  }
  // A load takes a snapshot first: when that fails, nothing is touched.
  EXPECT_EQ(MessageOf<EKVXModule>([&] { Load("object Form1: TForm\nend\n"); }),
            "Boom cannot be read.");
  EXPECT_EQ(Names(), "Button1 Boom1");
  // Reset here because the TearDown of this fixture doesn't do it.
  TBoomButton::Fail = false;
}

TEST_F(DsgModuleStreamTest, WithoutARootEachOperationIsAnAssertion) {
  Module->SetRoot(nullptr);
  TStringStream* S = TStringStream::Create("object Form1: TForm\nend\n");
  // Looks for the sentence within the message, so further text around it doesn't matter.
  auto Check = [](const String& AMessage) {
    EXPECT_NE(AMessage.find("Root is not assigned."), String::npos) << AMessage;
  };
  Check(MessageOf<EAssertionFailed>([&] { Module->SaveToStream(S, sofText); }));
  Check(MessageOf<EAssertionFailed>([&] { Module->LoadFromStream(S); }));
  // The path can't be opened either, so an assertion here, and not a file error, shows that the
  // root is checked before the file is touched.
  Check(MessageOf<EAssertionFailed>([&] { Module->SaveToFile("/nonexistent/x.dfm", sofText); }));
  Check(MessageOf<EAssertionFailed>([&] { Module->LoadFromFile("/nonexistent/x.dfm"); }));
  S->Free();
  Module->SetRoot(Root);
}

// [Files]

class DsgModuleFileTest : public TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    Root = TForm::CreateNew(nullptr);
    Root->SetName("Form1");
    Module = TKVXModule::Create(nullptr);
    Module->SetRoot(Root);
  }
  // Clears the flag for every file test, even one that stopped at a failed assertion, and then
  // frees the module ahead of its root.
  void TearDown() override {
    TBoomButton::Fail = false;
    Module->Free();
    Root->Free();
    TTempFolderTest::TearDown();
  }
  TForm* Root = nullptr;
  TKVXModule* Module = nullptr;
};

TEST_F(DsgModuleFileTest, SaveAndLoadAFile) {
  auto* B = TButton::Create(Root);
  B->SetName("Button1");
  B->SetParent(Root);
  const String Path = PathOf("form.dfm");
  for (TStreamOriginalFormat Format : {sofText, sofBinary}) {
    Module->SaveToFile(Path, Format);
    String Saved = ReadFile(Path);
    // Text starts with the "o" of "object", binary with the first byte of the resource header. The
    // second round overwrites the text file, so nothing of it may remain.
    EXPECT_EQ(Saved.substr(0, 1), Format == sofText ? "o" : "\xff");
    Root->DestroyComponents();
    Module->LoadFromFile(Path);
    ASSERT_NE(Root->FindComponent("Button1"), nullptr);
    Module->SaveToFile(Path, Format);
    EXPECT_EQ(ReadFile(Path), Saved);
  }
  // The set of entries is compared as a whole, so a temporary file left beside the form would fail
  // the test.
  EXPECT_EQ(Entries(), (std::set<String>{"form.dfm"}));
}

TEST_F(DsgModuleFileTest, ASaveThatFailsHalfWayLeavesTheOldFile) {
  const String Path = PathOf("form.dfm");
  // The old content needn't be a form, since a save doesn't read the file it replaces.
  WriteFile(Path, "the old form\n");
  // Three buttons ahead of the failing component, so the save has output behind it when it stops.
  for (const char* Name : {"Button1", "Button2", "Button3"}) {
    auto* B = TButton::Create(Root);
    B->SetName(Name);
    B->SetParent(Root);
  }
  auto* Boom = TBoomButton::Create(Root);
  Boom->SetName("Boom1");
  Boom->SetParent(Root);
  TBoomButton::Fail = true;
  for (TStreamOriginalFormat Format : {sofText, sofBinary}) {
    EXPECT_EQ(MessageOf<EKVXModule>([&] { Module->SaveToFile(Path, Format); }),
              "Boom cannot be read.");
    EXPECT_EQ(ReadFile(Path), "the old form\n");
    EXPECT_EQ(Entries(), (std::set<String>{"form.dfm"})) << "no temporary file is left";
    EXPECT_EQ(Module->GetWriteLevel(), 0);
  }
  // A folder that does not exist: nothing is made.
  EXPECT_NE(MessageOf<EFCreateError>([&] { Module->SaveToFile(PathOf("no/form.dfm"), sofText); }),
            "");
}

TEST_F(DsgModuleFileTest, LoadingAMissingOrDamagedFileChangesNothing) {
  // The witness: it must still be the root's one component after both failed loads.
  auto* B = TButton::Create(Root);
  B->SetName("Button1");
  B->SetParent(Root);
  EXPECT_NE(MessageOf<EFOpenError>([&] { Module->LoadFromFile(PathOf("missing.dfm")); }), "");
  WriteFile(PathOf("bad.dfm"), "object Form1: TForm\n  object X: TNoSuchClass\n  end\nend\n");
  EXPECT_EQ(MessageOf<EClassNotFound>([&] { Module->LoadFromFile(PathOf("bad.dfm")); }),
            "Class TNoSuchClass not found");
  EXPECT_EQ(Root->GetComponentCount(), 1);
  EXPECT_EQ(Root->GetComponents(0)->GetName(), "Button1");
  WriteFile(PathOf("bom.dfm"),
            "\xEF\xBB\xBFobject Form1: TForm\n  object Edit1: TEdit\n  end\nend\n");
  // After two failures the same module still loads a good file, here one with a byte order mark.
  Module->LoadFromFile(PathOf("bom.dfm"));
  EXPECT_NE(Root->FindComponent("Edit1"), nullptr);
}

}  // namespace
