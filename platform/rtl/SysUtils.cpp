// Exceptions and assertions, Format, and the string and number helpers of the framework.

#include "rtl/SysUtils.h"

#include <cstring>

TVarRec::TVarRec(char16_t AValue) : Kind(vtChar) {
  // Encode one UTF-16 unit as UTF-8; a lone surrogate becomes U+FFFD.
  unsigned C = AValue;
  if (C >= 0xD800 && C <= 0xDFFF) C = 0xFFFD;
  if (C < 0x80) {
    VString.push_back(static_cast<char>(C));
  } else if (C < 0x800) {
    VString.push_back(static_cast<char>(0xC0 | (C >> 6)));
    VString.push_back(static_cast<char>(0x80 | (C & 0x3F)));
  } else {
    VString.push_back(static_cast<char>(0xE0 | (C >> 12)));
    VString.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
    VString.push_back(static_cast<char>(0x80 | (C & 0x3F)));
  }
}

void Abort() { throw EAbort("Operation aborted"); }

EAssertionFailed::EAssertionFailed(const String& AText, const String& AUnitName, Integer ALine)
    : Exception(Format("%s (%s, line %d)", {AText, AUnitName, ALine})),
      FText(AText),
      FUnitName(AUnitName),
      FLine(ALine) {}

void fw_detail::AssertFailed(const char* AFile, int ALine, const String& AText) {
  // The unit is the source file's base name without folders and extension.
  const char* Base = std::strrchr(AFile, '/');
  String Unit = Base ? Base + 1 : AFile;
  if (auto Dot = Unit.rfind('.'); Dot != String::npos) Unit.erase(Dot);
  throw EAssertionFailed(AText.empty() ? String("Assertion failure") : AText, Unit, ALine);
}
