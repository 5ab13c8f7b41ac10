// formconv: converts a form file between the text form and the binary forms of component streams.
//
//   formconv [--text | --binary | --resource] IN OUT
//
// The input's form is detected (binary with or without a resource header, text with or without a
// byte-order mark). Without an option, binary input becomes text and text input becomes a binary
// form file (a resource header, then the binary stream); --text, --binary (a bare binary stream)
// and --resource (a binary form file) choose the output form. OUT is replaced only when the whole
// conversion succeeded. Exit status 0 on success, 1 with a message on failure.

#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "rtl/Streams.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum TTarget { ttDefault, ttText, ttBinary, ttResource };

int Usage(const char* AMessage) {
  std::fprintf(stderr, "formconv: %s\nusage: formconv [--text | --binary | --resource] IN OUT\n",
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

void Convert(const String& AIn, const String& AOut, TTarget ATarget) {
  TFileStream* Input = TFileStream::Create(AIn, fmOpenRead | fmShareDenyWrite);
  TMemoryStream* Binary = nullptr;
  TMemoryStream* Output = TMemoryStream::Create();
  TMemoryStream* Scratch = TMemoryStream::Create();
  try {
    TStreamOriginalFormat Format = TestStreamFormat(Input);
    if (Format == sofUnknown) throw EReadError("Invalid stream format");
    if (ATarget == ttDefault) ATarget = Format == sofBinary ? ttText : ttResource;
    Binary = LoadBinary(Input, Format);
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
  const char* Files[2] = {nullptr, nullptr};
  int FileCount = 0;
  for (int I = 1; I < argc; ++I) {
    TTarget Option = ttDefault;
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
    Convert(Files[0], Files[1], Target);
  } catch (const Exception& E) {
    std::fprintf(stderr, "formconv: %s: %s\n", Files[0], E.Message().c_str());
    return 1;
  }
  return 0;
}
