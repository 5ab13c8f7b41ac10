// Fuzz target: the binary component stream reader.
//
// Any input may fail, but only with an exception of the framework. A stream that converts to
// text must come back from that text, and the text of what comes back must be the same text.

#include "FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  TBytes Input(AData, AData + ASize);

  TBytesStream* Probe = TBytesStream::Create(Input);
  TestStreamFormat(Probe);
  if (Probe->GetPosition() != 0) FuzzFinding("TestStreamFormat moved the stream");
  Probe->Free();

  std::string Text;
  bool Converted = false;
  try {
    Text = BinaryToText(Input);
    Converted = true;
  } catch (const Exception&) {
  }
  if (Converted) {
    TBytes Back;
    try {
      Back = TextToBinary(Text);
    } catch (const Exception& E) {
      FuzzFinding("the text of a binary stream does not convert back", E.Message() + "\n" + Text);
    }
    std::string Again = BinaryToText(Back);
    if (Again != Text)
      FuzzFinding("binary -> text -> binary changed the text", Text + "\n----\n" + Again);
  }

  ReadIntoComponents(Input);
  return 0;
}
