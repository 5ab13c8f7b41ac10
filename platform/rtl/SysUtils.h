// Exceptions and assertions, Format, and the string and number helpers of the framework.
#pragma once

#include "rtl/System.h"

#include <exception>
#include <initializer_list>

// [SECTION] Format arguments -----------------------------------------------------------------------

// One argument of Format (the framework's `array of const` element).
struct TVarRec {
  enum TKind { vtInteger, vtInt64, vtExtended, vtString, vtChar, vtPointer, vtBoolean, vtCurrency };
  TKind Kind = vtInteger;
  Int64 VInteger = 0;
  Extended VExtended = 0;
  String VString;
  const void* VPointer = nullptr;

  TVarRec(int AValue) : Kind(vtInteger), VInteger(AValue) {}
  TVarRec(unsigned AValue) : Kind(vtInt64), VInteger(AValue) {}
  TVarRec(long AValue) : Kind(vtInt64), VInteger(AValue) {}
  TVarRec(unsigned long AValue) : Kind(vtInt64), VInteger(static_cast<Int64>(AValue)) {}
  TVarRec(long long AValue) : Kind(vtInt64), VInteger(AValue) {}
  TVarRec(unsigned long long AValue) : Kind(vtInt64), VInteger(static_cast<Int64>(AValue)) {}
  TVarRec(short AValue) : Kind(vtInteger), VInteger(AValue) {}
  TVarRec(unsigned short AValue) : Kind(vtInteger), VInteger(AValue) {}
  TVarRec(signed char AValue) : Kind(vtInteger), VInteger(AValue) {}
  TVarRec(unsigned char AValue) : Kind(vtInteger), VInteger(AValue) {}
  TVarRec(bool AValue) : Kind(vtBoolean), VInteger(AValue) {}
  TVarRec(double AValue) : Kind(vtExtended), VExtended(AValue) {}
  TVarRec(float AValue) : Kind(vtExtended), VExtended(AValue) {}
  TVarRec(long double AValue) : Kind(vtExtended), VExtended(AValue) {}
  TVarRec(const String& AValue) : Kind(vtString), VString(AValue) {}
  TVarRec(String&& AValue) : Kind(vtString), VString(std::move(AValue)) {}
  TVarRec(const char* AValue) : Kind(vtString), VString(AValue ? AValue : "") {}
  TVarRec(char AValue) : Kind(vtChar), VString(1, AValue) {}
  TVarRec(char16_t AValue);
  TVarRec(const void* AValue) : Kind(vtPointer), VPointer(AValue) {}
  TVarRec(std::nullptr_t) : Kind(vtPointer), VPointer(nullptr) {}
};

// The framework's Format: %s %d %u %x %X %f %g %e %n %m %p with index (`%1:s`), left alignment
// (`%-8s`), width and precision (`%.8X`, `%*d`), and `%%`. Numbers use the fixed FormatSettings.
// Raises EConvertError ("Format '%s' invalid or incompatible with argument") on a bad format.
String Format(const String& AFormat, std::initializer_list<TVarRec> AArgs);

// [SECTION] Exceptions -----------------------------------------------------------------------------

// The base of every failure: a message text. Thrown by value, caught by reference.
class Exception : public std::exception {
 public:
  explicit Exception(const String& AMessage) : FMessage(AMessage) {}
  static Exception CreateFmt(const String& AFormat, std::initializer_list<TVarRec> AArgs) {
    return Exception(Format(AFormat, AArgs));
  }
  const String& Message() const { return FMessage; }
  void SetMessage(const String& AMessage) { FMessage = AMessage; }
  virtual const char* ClassName() const { return "Exception"; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  String FMessage;
};

// Declares an exception class E derived from Base, with the constructors of Base, CreateFmt and
// ClassName. One line per class: `DECLARE_EXCEPTION(EConvertError, Exception);`
#define DECLARE_EXCEPTION(E, Base)                                                       \
  class E : public Base {                                                                \
   public:                                                                               \
    using Base::Base;                                                                    \
    static E CreateFmt(const String& AFormat, std::initializer_list<TVarRec> AArgs) {    \
      return E(Format(AFormat, AArgs));                                                  \
    }                                                                                    \
    const char* ClassName() const override { return #E; }                                \
  }

// The silent exception: handlers that show errors ignore it.
DECLARE_EXCEPTION(EAbort, Exception);
DECLARE_EXCEPTION(EConvertError, Exception);
DECLARE_EXCEPTION(EListError, Exception);
DECLARE_EXCEPTION(EInvalidCast, Exception);
DECLARE_EXCEPTION(EInvalidOperation, Exception);
DECLARE_EXCEPTION(EOutOfMemory, Exception);
DECLARE_EXCEPTION(EInOutError, Exception);
DECLARE_EXCEPTION(EOSError, Exception);
DECLARE_EXCEPTION(EIntError, Exception);
DECLARE_EXCEPTION(ERangeError, EIntError);
DECLARE_EXCEPTION(EMathError, Exception);
DECLARE_EXCEPTION(EVariantError, Exception);
DECLARE_EXCEPTION(EPropertyError, Exception);
DECLARE_EXCEPTION(EPropertyConvertError, Exception);
DECLARE_EXCEPTION(EStreamError, Exception);
DECLARE_EXCEPTION(EFCreateError, EStreamError);
DECLARE_EXCEPTION(EFOpenError, EStreamError);
DECLARE_EXCEPTION(EFilerError, EStreamError);
DECLARE_EXCEPTION(EReadError, EFilerError);
DECLARE_EXCEPTION(EWriteError, EFilerError);
DECLARE_EXCEPTION(EClassNotFound, EFilerError);
DECLARE_EXCEPTION(EMethodNotFound, EFilerError);
DECLARE_EXCEPTION(EInvalidImage, EFilerError);
DECLARE_EXCEPTION(EResNotFound, Exception);
DECLARE_EXCEPTION(EParserError, Exception);

// Raises EAbort, the exception that unwinds without a message box.
[[noreturn]] void Abort();

// An assertion failure: the text, the unit (the source file's base name) and the line.
class EAssertionFailed : public Exception {
 public:
  EAssertionFailed(const String& AText, const String& AUnitName, Integer ALine);
  const char* ClassName() const override { return "EAssertionFailed"; }
  const String& Text() const { return FText; }
  const String& UnitName() const { return FUnitName; }
  Integer Line() const { return FLine; }

 private:
  String FText;
  String FUnitName;
  Integer FLine;
};

namespace fw_detail {
void AssertFailed(const char* AFile, int ALine, const String& AText);
inline void AssertImpl(const char* AFile, int ALine, bool ACondition, const String& AText = {}) {
  if (!ACondition) AssertFailed(AFile, ALine, AText);
}
}  // namespace fw_detail

// Assert(Condition) or Assert(Condition, "Text."): raises EAssertionFailed naming this unit and
// line; without a text the message is "Assertion failure".
#define Assert(...) ::fw_detail::AssertImpl(__FILE__, __LINE__, __VA_ARGS__)
