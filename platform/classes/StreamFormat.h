// The text form of component streams and the conversions between the forms, the format test,
// the resource header that binary form files carry, and the parser of the text form.
#pragma once

#include "classes/Filer.h"

#include <string_view>
#include <vector>

class TStream;

// The form a stream holds (TestStreamFormat) or was read from.
enum TStreamOriginalFormat { sofUnknown, sofBinary, sofText, sofUTF8Text };
DECLARE_TYPEINFO(TStreamOriginalFormat);

// One component record (the signature, then the root with everything it holds) from the binary
// form at AInput's position to the text form at AOutput's position; AInput is left right after
// the record. With sofUTF8Text the text starts with a byte-order mark. Every non-ASCII character
// of a string is written as #n, so the text itself is ASCII apart from names.
void ObjectBinaryToText(TStream* AInput, TStream* AOutput);
void ObjectBinaryToText(TStream* AInput, TStream* AOutput, TStreamOriginalFormat AOriginalFormat);
// One object of the text form (UTF-8, or Windows-1252 when it is not UTF-8; a byte-order mark is
// skipped) to the binary form; AInput is left right after the object's final "end".
// AOriginalFormat tells whether the text had a byte-order mark (sofUTF8Text) or not (sofText).
void ObjectTextToBinary(TStream* AInput, TStream* AOutput);
void ObjectTextToBinary(TStream* AInput, TStream* AOutput, TStreamOriginalFormat& AOriginalFormat);
// The same for binary form files, which start with a resource header.
void ObjectResourceToText(TStream* AInput, TStream* AOutput);
void ObjectResourceToText(TStream* AInput, TStream* AOutput, TStreamOriginalFormat AOriginalFormat);
// The resource header names the root's class, upper-cased.
void ObjectTextToResource(TStream* AInput, TStream* AOutput);

// What the stream holds from its position, which it keeps: sofBinary for the signature or a
// resource header, sofUTF8Text for a byte-order mark followed by the text form, sofText for the
// text form (a first word "object", "inherited" or "inline"), sofUnknown for anything else.
TStreamOriginalFormat TestStreamFormat(TStream* AStream);

// The 16-bit resource header of a binary form file: 0xFF, the type 10 (RCDATA) as a word, the
// name upper-cased (at most 63 characters) ending with a 0 byte, the flags word 0x1030 and the
// 32-bit size of the data. AFixupInfo receives the position where the data starts;
// FixupResourceHeader, called at the end of the data, fills in its size.
void WriteResourceHeader(TStream* AStream, const String& AResName, Int64& AFixupInfo);
void FixupResourceHeader(TStream* AStream, Int64 AFixupInfo);
// Skips a resource header; raises EInvalidImage ("Invalid stream format") when there is none.
void ReadResHeader(TStream* AStream);

// [SECTION] The parser of the text form -----------------------------------------------------------

// Token kinds; any other token is the character itself ('=', '(', ...).
constexpr char toEOF = 0;
constexpr char toSymbol = 1;
constexpr char toString = 2;
constexpr char toInteger = 3;
constexpr char toFloat = 4;
// A string with characters outside ASCII.
constexpr char toWString = 5;

// Splits the text form into tokens. Strings join their quoted runs and #n characters ('a'#13'b');
// integers are decimal (a leading minus) or hexadecimal after "$"; floats have a fraction or an
// exponent or one of the suffixes s, c, d. Errors raise EParserError "%s on line %d".
class TParser : public TObject {
  DECLARE_CLASS(TParser, TObject)
 public:
  // Takes the text from AStream's position to its end (at most MaxTextFormSize bytes).
  explicit TParser(TStream* AStream);

  // TObject overrides
  // Leaves the stream right after the last token taken.
  void Destroy() override;

  char NextToken();
  char Token() const { return FToken; }
  // EParserError naming the expected token unless the current token is AToken.
  void CheckToken(char AToken);
  // The same for a symbol, compared ignoring ASCII case.
  void CheckTokenSymbol(const String& AValue);
  bool TokenSymbolIs(const String& AValue) const;
  // EParserError "AMessage on line N": the current token's line, or ALine when given.
  [[noreturn]] void Error(const String& AMessage, Integer ALine = 0) const;
  // A symbol's or number's text; a string's value as UTF-8.
  String TokenString() const;
  // A string's value as UTF-16 (a lone surrogate written as #n is kept).
  WideString TokenWideString() const;
  // True when the string token holds a lone surrogate, which only TokenWideString keeps.
  bool TokenHasLoneSurrogate() const { return FTokenWide; }
  Int64 TokenInt() const { return FTokenInt; }
  Extended TokenFloat() const { return FTokenFloat; }
  // The suffix of a float token: 's', 'c', 'd', or 0.
  char FloatType() const { return FFloatType; }
  // For a float token: its digits hold an integer exactly (no fraction or exponent).
  bool FloatIsInteger() const { return FFloatIsInteger; }
  Integer SourceLine() const { return FTokenLine; }
  // The bytes of a binary value: call when the current token is '{'; reads hexadecimal digits
  // (blanks between them allowed) up to '}', then takes the next token.
  std::vector<Byte> ReadBinary();
  // The text started with a UTF-8 byte-order mark.
  bool HadByteOrderMark() const { return FBOM; }

 private:
  void SkipBlanks();
  void ScanNumber();
  void ScanString();
  void AddCodePoint(uint32_t ACp);
  void AddUnit(Char AUnit);
  void AddRawBytes(size_t AFrom, size_t ATo);

  TStream* FStream;
  Int64 FOrigin;
  String FText;
  bool FUtf8 = true;
  bool FBOM = false;
  size_t FPos = 0;
  size_t FTokenStart = 0;
  size_t FConsumed = 0;
  Integer FLine = 1;
  Integer FTokenLine = 1;
  char FToken = toEOF;
  String FTokenValue;
  WideString FTokenWideValue;
  bool FTokenWide = false;
  Int64 FTokenInt = 0;
  Extended FTokenFloat = 0;
  char FFloatType = 0;
  bool FFloatIsInteger = false;
};

// Text of an Extended as the text form writes it: fixed with 18 decimals when that reads back to
// the same value, otherwise the shortest exponent form that does. Non-finite values raise
// EReadError ("Invalid property value"): the text form has no spelling for them.
String ExtendedToStreamText(Extended AValue);
// The text form's reading of a float's digits (no suffix); false for malformed text or overflow.
bool StreamTextToExtended(std::string_view AText, Extended& AValue);
