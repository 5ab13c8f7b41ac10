// Helpers shared by the stream units (Filer, Reader, Writer, StreamFormat).
//
//  W A R N I N G
//  -------------
// This file is not part of the stream layer's interface. It may change from one version to the
// next without notice.
#pragma once

#include "classes/Filer.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string_view>

namespace fw_stream {

// /* Filer.cpp */

// True when AText is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUTF8(std::string_view AText);
// True when every byte is below 0x80.
bool IsPureAscii(std::string_view AText);
// The bytes of a vaString or vaLString value as text: the framework wrote them in its ANSI code
// page, so bytes that are not UTF-8 are taken as Windows-1252.
String AnsiBytesToText(std::string_view ABytes);
// Windows-1252 bytes as UTF-8.
String Windows1252ToUTF8(std::string_view ABytes);
// UTF-16 units from UTF-16LE bytes, and back.
WideString WideFromLE(const Byte* ABytes, size_t AUnits);
// True when AText holds no lone surrogate (so that it converts to UTF-8 without loss).
bool IsWellFormedUTF16(const WideString& AText);
// A dotted identifier ("Font.Name", "Form2.Button1"); no dot at either end and none doubled;
// characters past ASCII count as letters and must be well-formed UTF-8.
bool IsStreamIdent(std::string_view AText, bool AAllowDots);

// The 10-byte x87 form of an Extended.
inline void ExtendedToBytes(Extended AValue, Byte* ABytes) {
  static_assert(sizeof(Extended) >= 10, "Extended must be the x87 80-bit format");
  std::memcpy(ABytes, &AValue, 10);
}
inline Extended ExtendedFromBytes(const Byte* ABytes) {
  Extended Value = 0;
  std::memset(&Value, 0, sizeof(Value));
  std::memcpy(&Value, ABytes, 10);
  return Value;
}

// Narrowing out of range is undefined in C++; IEEE arithmetic gives the infinity.
inline Single ExtendedToSingle(Extended AValue) {
  if (std::isfinite(AValue) && std::fabs(AValue) > FLT_MAX)
    return std::signbit(AValue) ? -HUGE_VALF : HUGE_VALF;
  return static_cast<Single>(AValue);
}
inline Double ExtendedToDouble(Extended AValue) {
  if (std::isfinite(AValue) && std::fabs(AValue) > DBL_MAX)
    return std::signbit(AValue) ? -HUGE_VAL : HUGE_VAL;
  return static_cast<Double>(AValue);
}

// Counts one level of MaxStreamNesting for its lifetime; the constructor raises when the limit
// is passed (AWriting: EWriteError, otherwise EReadError).
class TNestingGuard {
 public:
  TNestingGuard(Integer& ADepth, bool AWriting = false);
  ~TNestingGuard() { --FDepth; }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;

 private:
  Integer& FDepth;
};

// Messages of the stream layer, as the framework words them.
extern const char* const SReadError;     // "Stream read error"
extern const char* const SInvalidImage;  // "Invalid stream format"
extern const char* const SInvalidPropertyValue;
extern const char* const SUnknownProperty;  // "Property %s does not exist"
extern const char* const SReadOnlyProperty;
extern const char* const SAncestorNotFound;  // "Ancestor for '%s' not found"
extern const char* const SNestingTooDeep;
extern const char* const STooManyObjects;

// The date types are floats that the stream writes as Date values.
inline bool IsDateType(PTypeInfo AType) {
  return AType == TypeInfo(TDateTime) || AType == TypeInfo(TDate) || AType == TypeInfo(TTime);
}

// Restores a value when the scope ends, also when an exception leaves it.
template <class T>
class TRestore {
 public:
  explicit TRestore(T& AVariable) : FVariable(AVariable), FValue(AVariable) {}
  ~TRestore() { FVariable = FValue; }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

 private:
  T& FVariable;
  T FValue;
};

}  // namespace fw_stream
