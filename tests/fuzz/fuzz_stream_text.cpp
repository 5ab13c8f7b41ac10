// Fuzz target: the parser of the text form.
//
// Any input may fail, but only with an exception of the framework. The binary form of a text
// converts to text again (only non-finite floats have no spelling) and that text gives the same
// binary form back.

#include "FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  std::string Input(reinterpret_cast<const char*>(AData), ASize);
  TBytes Binary;
  try {
    Binary = TextToBinary(Input);
  } catch (const Exception&) {
    return 0;
  }
  std::string Text;
  try {
    Text = BinaryToText(Binary);
  } catch (const EReadError& E) {
    // A float too large for a Single or a Date becomes an infinity, which has no spelling.
    if (E.Message() != "Invalid property value")
      FuzzFinding("the binary of a text does not convert", E.Message());
    return 0;
  }
  TBytes Back;
  try {
    Back = TextToBinary(Text);
  } catch (const Exception& E) {
    FuzzFinding("canonical text does not parse", E.Message() + "\n" + Text);
  }
  if (Back != Binary) FuzzFinding("text -> binary -> text -> binary changed the binary", Text);

  ReadIntoComponents(Binary);
  return 0;
}
