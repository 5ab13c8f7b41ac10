// formconv: converts a form file between the text form and the binary forms of component streams.
//
//   formconv [--load] [--text | --binary | --resource] IN OUT
//
// The input's form is detected (binary with or without a resource header, text with or without a
// byte-order mark). Without an option, binary input becomes text and text input becomes a binary
// form file (a resource header, then the binary stream); --text, --binary (a bare binary stream)
// and --resource (a binary form file) choose the output form. OUT is replaced only when the whole
// conversion succeeded. Exit status 0 on success, 1 with a message on failure.
//
// With --load the form goes through live components on the way: the root is read into a form of
// the framework (its stored class name is kept for writing), every other object into a
// component of its registered class, and the components are written back. What comes out is
// therefore what the classes publish, in their order, with their defaults left out; a class that
// is not registered fails with "Class X not found". Event handlers keep their names.

#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Writer.h"
#include "controls/Forms.h"
#include "rtl/Streams.h"
#include "stdctrls/StdCtrls.h"
#include "win/headless/HeadlessScreen.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum TTarget { ttDefault, ttText, ttBinary, ttResource };

int Usage(const char* AMessage) {
  std::fprintf(stderr,
               "formconv: %s\nusage: formconv [--load] [--text | --binary | --resource] IN OUT\n",
               AMessage);
  return 1;
}

// The binary stream (no header) of the input, whatever its form.
TMemoryStream* LoadBinary(TStream* AInput, TStreamOriginalFormat AFormat) {
  TMemoryStream* Binary = TMemoryStream::Create();
  try {
    if (AFormat == sofText || AFormat == sofUTF8Text) {
      ObjectTextToBinary(AInput, Binary);
    } else {
      Byte First = 0;
      Int64 Start = AInput->GetPosition();
      AInput->Read(&First, 1);
      AInput->SetPosition(Start);
      if (First == 0xFF) ReadResHeader(AInput);
      Binary->CopyFrom(AInput, AInput->GetSize() - AInput->GetPosition());
    }
    Binary->SetPosition(0);
  } catch (...) {
    Binary->Free();
    throw;
  }
  return Binary;
}

// The root's class name, for the resource header.
String RootClassName(TMemoryStream* ABinary) {
  ABinary->SetPosition(4);
  TReader* Reader = TReader::Create(ABinary, 256);
  String Name;
  try {
    TFilerFlags Flags;
    Integer ChildPos;
    Reader->ReadPrefix(Flags, ChildPos);
    Name = Reader->ReadStr();
  } catch (...) {
    Reader->Free();
    throw;
  }
  Reader->Free();
  ABinary->SetPosition(0);
  return Name;
}

// The handler names of a loaded form: each gets a small id that stands in for code, as the
// designer's handler ids do, and the form's class lists them as its methods while it is written.
struct THandlerNames {
  TMethodTable Table;
  void Find(TReader*, const String& AName, void*& AAddress, bool& AError) {
    for (const TPublishedMethod& M : Table)
      if (SameText(M.Name, AName)) {
        AAddress = M.Code;
        AError = false;
        return;
      }
    AAddress = reinterpret_cast<void*>(uintptr_t(Table.size() + 1));
    Table.push_back({AName, AAddress, nullptr});
    AError = false;
  }
};

// Reads the binary stream into live components and writes them back as a binary stream.
TMemoryStream* ThroughLiveComponents(TMemoryStream* ABinary) {
  String RootClass = RootClassName(ABinary);
  THandlerNames Handlers;
  TForm* Form = TForm::CreateNew(nullptr);
  TMemoryStream* Result = TMemoryStream::Create();
  TClass FormClass = TForm::StaticClass();
  const TMethodTable* Methods = nullptr;
  try {
    TReader* Reader = TReader::Create(ABinary, 4096);
    try {
      Reader->SetOnFindMethod(TFindMethodEvent::Bind<&THandlerNames::Find>(&Handlers));
      Reader->ReadRootComponent(Form);
    } catch (...) {
      Reader->Free();
      throw;
    }
    Reader->Free();
    TWriter* Writer = TWriter::Create(Result, 4096);
    try {
      Writer->SetClassNameOverride(FormClass, RootClass);
      TMethodTable Table = FormClass->MethodTable();
      Table.insert(Table.end(), Handlers.Table.begin(), Handlers.Table.end());
      Methods = FormClass->SetMethodTable(&Table);
      Writer->WriteDescendent(Form, nullptr);
      FormClass->SetMethodTable(Methods);
      Methods = nullptr;
    } catch (...) {
      if (Methods) FormClass->SetMethodTable(Methods);
      Writer->Free();
      throw;
    }
    Writer->Free();
  } catch (...) {
    Result->Free();
    Form->Free();
    throw;
  }
  Form->Free();
  Result->SetPosition(0);
  return Result;
}

void Convert(const String& AIn, const String& AOut, TTarget ATarget, bool ALoad) {
  TFileStream* Input = TFileStream::Create(AIn, fmOpenRead | fmShareDenyWrite);
  TMemoryStream* Binary = nullptr;
  TMemoryStream* Output = TMemoryStream::Create();
  TMemoryStream* Scratch = TMemoryStream::Create();
  try {
    TStreamOriginalFormat Format = TestStreamFormat(Input);
    if (Format == sofUnknown) throw EReadError("Invalid stream format");
    if (ATarget == ttDefault) ATarget = Format == sofBinary ? ttText : ttResource;
    Binary = LoadBinary(Input, Format);
    if (ALoad) {
      TMemoryStream* Live = ThroughLiveComponents(Binary);
      Binary->Free();
      Binary = Live;
    }
    if (ATarget == ttText) {
      // A text with a byte-order mark keeps it.
      ObjectBinaryToText(Binary, Output, Format == sofUTF8Text ? sofUTF8Text : sofText);
    } else {
      // The record is checked by converting it, and only the record is written.
      ObjectBinaryToText(Binary, Scratch);
      Int64 Length = Binary->GetPosition();
      Int64 Fixup = 0;
      if (ATarget == ttResource) WriteResourceHeader(Output, RootClassName(Binary), Fixup);
      Binary->SetPosition(0);
      Output->CopyFrom(Binary, Length);
      if (ATarget == ttResource) FixupResourceHeader(Output, Fixup);
    }
    SaveStreamToFileSafely(AOut, *Output);
  } catch (...) {
    if (Binary) Binary->Free();
    Scratch->Free();
    Output->Free();
    Input->Free();
    throw;
  }
  Binary->Free();
  Scratch->Free();
  Output->Free();
  Input->Free();
}

}  // namespace

int main(int argc, char** argv) {
  TTarget Target = ttDefault;
  bool Load = false;
  const char* Files[2] = {nullptr, nullptr};
  int FileCount = 0;
  for (int I = 1; I < argc; ++I) {
    TTarget Option = ttDefault;
    if (std::strcmp(argv[I], "--load") == 0) {
      Load = true;
      continue;
    }
    if (std::strcmp(argv[I], "--text") == 0)
      Option = ttText;
    else if (std::strcmp(argv[I], "--binary") == 0)
      Option = ttBinary;
    else if (std::strcmp(argv[I], "--resource") == 0)
      Option = ttResource;
    else if (argv[I][0] == '-' && argv[I][1] != '\0')
      return Usage((std::string("unknown option ") + argv[I]).c_str());
    if (Option != ttDefault) {
      if (Target != ttDefault) return Usage("only one of --text, --binary and --resource");
      Target = Option;
    } else {
      if (FileCount == 2) return Usage("too many file names");
      Files[FileCount++] = argv[I];
    }
  }
  if (FileCount != 2) return Usage("IN and OUT are needed");
  try {
    if (Load) THeadlessScreen::InstallForTool();
    Convert(Files[0], Files[1], Target, Load);
  } catch (const Exception& E) {
    std::fprintf(stderr, "formconv: %s: %s\n", Files[0], E.Message().c_str());
    return 1;
  }
  return 0;
}
