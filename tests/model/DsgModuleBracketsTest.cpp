// The module's read and write brackets: the reader's hooks (load errors, unresolved references,
// classes the platform does not know), the writer's ancestors for embedded frames, nesting, and
// the state the brackets put back after a failure.

#include <gtest/gtest.h>

#include "DsgModuleStreamTestSupport.h"
#include "model/KVXDsgModule.h"
#include "stdctrls/StdCtrls.h"
#include "support/ApplicationTestSupport.h"
#include "support/StreamTestText.h"

#include <vector>

namespace {

// A frame module's root class and a frame class that descends from it (without stored layouts).
class TBaseFrame : public TCustomFrame {
  DECLARE_CLASS(TBaseFrame, TCustomFrame)
 public:
  using TCustomFrame::TCustomFrame;
};
// Descends from TBaseFrame so that a frame of this class passes the writer's check against a
// module whose root is a TBaseFrame, and fails it against a module whose root is a plain TForm.
class TDerivedFrame : public TBaseFrame {
  DECLARE_CLASS(TDerivedFrame, TBaseFrame)
 public:
  using TBaseFrame::TBaseFrame;
};

}  // namespace

DEFINE_CLASS(TBaseFrame, "DsgModuleBracketsTest") {}
DEFINE_CLASS(TDerivedFrame, "DsgModuleBracketsTest") {}

namespace {

// Opens and closes the brackets by hand around a bare TReader or TWriter, so the tests see what
// the brackets alone do. Nothing here undoes a partial read; a test that reads twice must clear
// the root itself.
class DsgModuleBracketsTest : public DsgModuleStreamFixture {
 protected:
  // Reads AText into the root inside the read bracket; the error text, or "" on success.
  String Read(const String& AText) {
    TStringStream* Text = TStringStream::Create(AText);
    TMemoryStream* Binary = TMemoryStream::Create();
    // The reader takes the binary form, so the text is converted first. The conversion leaves the
    // stream at its end, hence the return to position 0 before reading.
    ObjectTextToBinary(Text, Binary);
    Binary->SetPosition(0);
    TReader* R = TReader::Create(Binary, 4096);
    String Error;
    // The bracket must be open before the first component is read, because the answers to unknown
    // classes, bad properties and missing references come through the module while the reader
    // runs.
    Module->BeginRead(Root, R);
    try {
      R->ReadRootComponent(Root);
    } catch (const Exception& E) {
      // Kept as text instead of travelling on, so that EndRead and the three Free calls below run
      // on failure as well as on success.
      Error = E.what();
    }
    Module->EndRead();
    R->Free();
    Binary->Free();
    Text->Free();
    return Error;
  }
  // Writes the root inside the write bracket; the error text, or "" on success.
  String Write(String* AText = nullptr) {
    TMemoryStream* Binary = TMemoryStream::Create();
    TWriter* W = TWriter::Create(Binary, 4096);
    String Error;
    Module->BeginWrite(W);
    try {
      // The null ancestor means that the root is written in full, not as a difference from another
      // form.
      W->WriteDescendent(Root, nullptr);
    } catch (const Exception& E) {
      Error = E.what();
    }
    Module->EndWrite();
    W->Free();
    // A failed write leaves an incomplete binary that could not be converted, so AText then stays
    // as it was. On success the text is appended to it, not assigned.
    if (AText && Error.empty()) {
      TStringStream* Text = TStringStream::Create();
      Binary->SetPosition(0);
      ObjectBinaryToText(Binary, Text);
      // Carriage returns are dropped so that expectations can be written with plain line ends.
      for (char C : Text->DataString())
        if (C != '\r') *AText += C;
      Text->Free();
    }
    Binary->Free();
    return Error;
  }
};

// Answers frame queries: fqkLoadBase with a new TDerivedFrame, fqkGetModule with a module.
class TFrameHost {
 public:
  void Query(TObject*, const String& AName, TKVXModuleFrameQueryKind AKind,
             TKVXModuleFrameContext* AContext) {
    // Recorded before anything is decided, so queries the host leaves unanswered show up too. The
    // number is the query kind: "1:TPriceFrame;" is a request to build the frame, "0:TPriceFrame;"
    // a request for its module.
    Trace += Format("%d:%s;", {Integer(AKind), AName});
    if (AKind == fqkLoadBase && LoadBase) {
      AContext->SetHandled(true);
      // The owner comes from the context, and the new frame is created with that same owner; the
      // copy kept here lets a test check which component it was.
      Owner = AContext->GetFrameOwner();
      AContext->SetResultFrame(TDerivedFrame::Create(AContext->GetFrameOwner()));
    }
    // Just this one class name gets a module. A query for any other class, such as the inner
    // TFrame, returns unhandled, and the writer has to manage without a module.
    if (AKind == fqkGetModule && FrameModule && AName == "TPriceFrame") {
      AContext->SetHandled(true);
      AContext->SetResultFrameModule(FrameModule);
    }
  }
  bool LoadBase = false;
  // Borrowed: the test that sets it also frees it.
  TKVXModule* FrameModule = nullptr;
  TComponent* Owner = nullptr;
  String Trace;
};

TEST_F(DsgModuleBracketsTest, UnknownClassWithoutAFrameFromTheHostFailsByName) {
  String Error = Read(
      "object Form1: TForm\n"
      "  object Button1: TButton\n"
      "  end\n"
      "  object Thing1: TNoSuchClass\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(Error, "Class TNoSuchClass not found");
  // The reader works straight on the root and the bracket rolls nothing back, so Button1, read
  // before the unknown class, survives. Clipboard pastes behave differently and remove what they
  // read.
  EXPECT_NE(Root->FindComponent("Button1"), nullptr) << "what was read before the failure stays";
  EXPECT_EQ(Module->GetReadLevel(), 0);
  EXPECT_FALSE(Module->GetState().Contains(msReading));
}

TEST_F(DsgModuleBracketsTest, UnknownClassIsAFrameModuleTheHostCreates) {
  TFrameHost Host;
  Host.LoadBase = true;
  Module->SetOnQueryFrameData(TKVXModuleOnQueryFrameData::Bind<&TFrameHost::Query>(&Host));
  EXPECT_EQ(Read("object Form1: TForm\n"
                 "  object PriceFrame1: TPriceFrame\n"
                 "  end\n"
                 "end\n"),
            "");
  EXPECT_EQ(Host.Trace, "1:TPriceFrame;");
  EXPECT_EQ(Host.Owner, Root);
  TComponent* Frame = Root->FindComponent("PriceFrame1");
  ASSERT_NE(Frame, nullptr);
  // The class name in the stream and the class of the object need not match: the stream says
  // TPriceFrame, the host builds a TDerivedFrame, and the reader then gives it the stored name.
  EXPECT_TRUE(Is<TDerivedFrame>(Frame));
}

TEST_F(DsgModuleBracketsTest, LoadErrorsGoToTheHostWhichMaySkipThem) {
  struct THost {
    std::vector<String> Messages;
    bool Handle = true;
    void Error(TObject*, const String& AMessage, bool& AHandled) {
      Messages.push_back(AMessage);
      AHandled = Handle;
    }
  } Host;
  const String Text =
      "object Form1: TForm\n"
      "  object Button1: TButton\n"
      "    NoSuchProperty = 1\n"
      "    Caption = 'Read on'\n"
      "  end\n"
      "end\n";
  EXPECT_NE(Read(Text), "") << "without a host the error propagates";
  // The failed first read left its Button1 in the root. It has to go before the same text is read
  // again, or the second read would meet a component of that name.
  Root->DestroyComponents();
  Module->SetOnLoadError(TKVXModuleOnLoadError::Bind<&THost::Error>(&Host));
  EXPECT_EQ(Read(Text), "");
  ASSERT_EQ(Host.Messages.size(), 1u);
  EXPECT_NE(Host.Messages[0].find("NoSuchProperty"), String::npos) << Host.Messages[0];
  auto* B = static_cast<TButton*>(Root->FindComponent("Button1"));
  ASSERT_NE(B, nullptr);
  // Caption stands after the bad property in the text, so its value shows that the reader skipped
  // the whole unknown entry and went on at the next property.
  EXPECT_EQ(B->GetCaption(), "Read on");
}

TEST_F(DsgModuleBracketsTest, UnresolvedReferencesMayBeSuppliedByTheHost) {
  // Created without an owner, so a search through the root's components cannot find it and the
  // reference can be resolved through the host alone.
  TButton* Outside = TButton::Create(nullptr);
  struct THost {
    TComponent* Instance;
    std::vector<String> Asked;
    void Get(TObject*, const String& AName, TComponent*& AInstance) {
      Asked.push_back(AName);
      // For other names AInstance is left untouched, which leaves the reference unresolved.
      if (AName == "Elsewhere") AInstance = Instance;
    }
  } Host{Outside, {}};
  Module->SetOnGetLoadingCompRef(TKVXOnGetLoadingCompRef::Bind<&THost::Get>(&Host));
  EXPECT_EQ(Read("object Form1: TForm\n"
                 "  object Label1: TLabel\n"
                 "    FocusControl = Elsewhere\n"
                 "  end\n"
                 "end\n"),
            "");
  auto* L = static_cast<TLabel*>(Root->FindComponent("Label1"));
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(L->GetFocusControl(), Outside);
  EXPECT_EQ(Host.Asked, (std::vector<String>{"Elsewhere"}));
  // The label goes first because its FocusControl still points at Outside, which the test owns and
  // frees itself.
  Root->DestroyComponents();
  Outside->Free();
}

TEST_F(DsgModuleBracketsTest, NestedBracketsKeepTheStateUntilTheOutermostCloses) {
  Module->BeginRead(Root, nullptr);
  // The inner call passes a null root on purpose: it raises the level but must not replace the
  // event owner set by the outermost call.
  Module->BeginRead(nullptr, nullptr);
  Module->EndRead();
  EXPECT_TRUE(Module->GetState().Contains(msReading));
  EXPECT_EQ(Module->GetReadingEventOwner(), Root);
  Module->EndRead();
  EXPECT_FALSE(Module->GetState().Contains(msReading));
  EXPECT_EQ(Module->GetReadingEventOwner(), nullptr);
  Module->EndRead();  // unbalanced: harmless
  EXPECT_EQ(Module->GetReadLevel(), 0);

  Module->BeginWrite(nullptr);
  Module->BeginWrite(nullptr);
  Module->EndWrite();
  EXPECT_TRUE(Module->GetState().Contains(msWriting));
  Module->EndWrite();
  EXPECT_FALSE(Module->GetState().Contains(msWriting));
}

TEST_F(DsgModuleBracketsTest, EmbeddedFramesAreWrittenAgainstTheirFrameModule) {
  TDerivedFrame* Frame = TDerivedFrame::Create(Root);
  Frame->SetName("Frame1");
  Frame->SetParent(Root);
  // An inline frame is stored under the "inline" keyword, which the text check below looks for.
  Frame->SetInline(true);
  // Owned by Frame and not by the root, so the writer must deal with a frame nested in another
  // frame and put back the flags of both.
  TFrame* Inner = TFrame::Create(Frame);
  Inner->SetName("Inner1");
  Inner->SetParent(Frame);
  Inner->SetInline(true);
  Module->SetFrameModuleName(Frame, "TPriceFrame");

  // No host: the shared empty ancestor, and the frame's class goes under its module's name.
  String Text;
  EXPECT_EQ(Write(&Text), "");
  EXPECT_NE(Text.find("inline Frame1: TPriceFrame"), String::npos) << Text;
  EXPECT_FALSE(Inner->GetComponentState().Contains(csAncestor)) << "flags are put back";
  EXPECT_FALSE(Frame->GetComponentState().Contains(csAncestor));

  // A frame module whose root class the frame descends from.
  TBaseFrame* ModuleRoot = TBaseFrame::Create(nullptr);
  TKVXModule* FrameModule = TKVXModule::Create(nullptr);
  FrameModule->SetRoot(ModuleRoot);
  TFrameHost Host;
  Host.FrameModule = FrameModule;
  Module->SetOnQueryFrameData(TKVXModuleOnQueryFrameData::Bind<&TFrameHost::Query>(&Host));
  EXPECT_EQ(Write(), "");
  // Both embedded frames are asked about, the outer before the inner. The outer goes by the module
  // name set above; the inner has none and goes by its class name, TFrame.
  EXPECT_EQ(Host.Trace, "0:TPriceFrame;0:TFrame;");

  // One it does not descend from: the write stops and the brackets are closed.
  FrameModule->SetRoot(nullptr);
  TForm* Unrelated = TForm::CreateNew(nullptr);
  FrameModule->SetRoot(Unrelated);
  EXPECT_EQ(Write(),
            "Frame-copy 'Frame1' is not inherits from provided frame module 'TPriceFrame' root "
            "class.");
  EXPECT_EQ(Module->GetWriteLevel(), 0);
  EXPECT_FALSE(Module->GetState().Contains(msWriting));
  // The write stopped halfway through the frames, yet the ancestor flag of the inner one must be
  // clear, since a flag left behind would colour later writes.
  EXPECT_FALSE(Inner->GetComponentState().Contains(csAncestor));
  // The module goes before the roots it was given. Both roots were created without an owner, so
  // the test frees them one by one.
  FrameModule->Free();
  Unrelated->Free();
  ModuleRoot->Free();
}

}  // namespace
