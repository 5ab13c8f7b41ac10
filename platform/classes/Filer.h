// The filer: the buffered base of the component stream reader and writer, and what
// TPersistent::DefineProperties talks to while a component stream is read or written. Also the
// vocabulary of the binary form (value types, prefix flags, the signature) and its limits.
#pragma once

#include "rtl/TypInfo.h"

#include <memory>

class TPersistent;
class TComponent;
class TReader;
class TWriter;
class TStream;
class TStrings;

using TReaderProc = TEvent<void(TReader* Reader)>;
using TWriterProc = TEvent<void(TWriter* Writer)>;
using TStreamProc = TEvent<void(TStream* Stream)>;

// The first byte of every value in the binary form. The numbers are the format's own.
enum TValueType : Byte {
  vaNull,  // end of a list (also the Null identifier)
  vaList,  // values up to a vaNull
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,  // 10 bytes, x87 80-bit
  vaString,    // length byte, bytes
  vaIdent,     // length byte, identifier
  vaFalse,
  vaTrue,
  vaBinary,   // 32-bit length, bytes
  vaSet,      // element names as short strings, then an empty one
  vaLString,  // 32-bit length, bytes
  vaNil,
  vaCollection,  // items (optional order value, vaList, properties, vaNull), then vaNull
  vaSingle,      // 4 bytes
  vaCurrency,    // 8 bytes: the value times 10,000 as a 64-bit integer
  vaDate,        // 8 bytes: a double
  vaWString,     // 32-bit count of UTF-16 units, UTF-16LE
  vaInt64,
  vaUTF8String,  // 32-bit length, UTF-8 bytes
  vaDouble       // 8 bytes; read, never written
};
constexpr Byte vaLastValueType = vaDouble;

// The flags of a component record's optional prefix byte (0xF0 | flags).
enum TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;

// The four bytes every binary component stream starts with.
constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

// Limits of the stream layer. Reading beyond them fails with EReadError (EParserError for the
// text form); writing a live structure that could not be read back fails with EWriteError.
//
// Nesting counts component records inside component records, lists inside lists, collections
// inside collection items, and nested persistent sub-objects, all together.
constexpr Integer MaxStreamNesting = 256;
// Components and collection items that one read may create.
constexpr Integer MaxReadObjects = 1000000;
// The largest text form the text converters accept (the whole text is held in memory).
constexpr Int64 MaxTextFormSize = Int64(1) << 30;
// Short strings (class, component and property names, identifiers, set elements).
constexpr Integer MaxShortString = 255;
// A class name's length byte must not look like a prefix byte (0xF0 and above).
constexpr Integer MaxClassNameLength = 239;

// The buffered base of TReader and TWriter. The filer owns its buffer, never the stream.
class TFiler : public TObject {
  DECLARE_CLASS(TFiler, TObject)
 public:
  // ABufSize: the size of the buffer between the filer and AStream (at least 16 is used).
  TFiler(TStream* AStream, Integer ABufSize);

  // A property that is not published but stored through the two procedures; AHasData says
  // whether the writer writes it. The reader calls AReadData when the property being read has
  // this name.
  virtual void DefineProperty(const String& AName, TReaderProc AReadData, TWriterProc AWriteData,
                              bool AHasData) = 0;
  // The same for a property whose value is a block of bytes (vaBinary).
  virtual void DefineBinaryProperty(const String& AName, TStreamProc AReadData,
                                    TStreamProc AWriteData, bool AHasData) = 0;
  // Reader: puts the stream at the position of the next unread byte. Writer: writes what the
  // buffer holds.
  virtual void FlushBuffer() = 0;

  TStream* GetStream() const { return FStream; }
  // The root of the form being read or written: names and method names are relative to it.
  TComponent* GetRoot() const { return FRoot; }
  // Setting the root also sets the lookup root.
  virtual void SetRoot(TComponent* AValue);
  // The component that names are resolved against: the root, or an inline frame while its
  // contents are read or written.
  TComponent* GetLookupRoot() const { return FLookupRoot; }
  // The object the current one is compared with while writing (nil when there is none).
  TPersistent* GetAncestor() const { return FAncestor; }
  void SetAncestor(TPersistent* AValue) { FAncestor = AValue; }
  // While set, the writer writes no child components.
  bool GetIgnoreChildren() const { return FIgnoreChildren; }
  void SetIgnoreChildren(bool AValue) { FIgnoreChildren = AValue; }

 protected:
  TStream* FStream;
  std::unique_ptr<Byte[]> FBuffer;
  Integer FBufSize;
  Integer FBufPos = 0;
  Integer FBufEnd = 0;
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
  bool FIgnoreChildren = false;
};

// The "Strings" defined property of a string list: a vaList of strings. TStrings'
// DefineProperties calls DefineStringsProperty(this, AFiler); the list is written when it differs
// from the writer's ancestor list (or, without one, when it is not empty).
void DefineStringsProperty(TStrings* AStrings, TFiler* AFiler);

// [SECTION] Identifier maps of integer types ------------------------------------------------------

// Integer types whose values have names (colours, cursors, character sets) register the two
// conversions here; the writer writes a named value as an identifier, the reader takes either
// the identifier or a number.
using TIdentToInt = bool (*)(const String& AIdent, Integer& AInt);
using TIntToIdent = bool (*)(Integer AInt, String& AIdent);

struct TIdentMapEntry {
  Integer Value;
  const char* Name;
};

// Registers the conversions for the integer type AIntegerType; a later registration for the same
// type takes precedence.
void RegisterIntegerConsts(PTypeInfo AIntegerType, TIdentToInt AIdentToInt,
                           TIntToIdent AIntToIdent);
void UnRegisterIntegerConsts(PTypeInfo AIntegerType, TIdentToInt AIdentToInt,
                             TIntToIdent AIntToIdent);
// The conversions registered for the type, or nullptr.
TIntToIdent FindIntToIdent(PTypeInfo AIntegerType);
TIdentToInt FindIdentToInt(PTypeInfo AIntegerType);
// Look-ups in a table of names: IdentToInt ignores ASCII case; IntToIdent takes the first entry
// with the value.
bool IdentToInt(const String& AIdent, Integer& AInt, const TIdentMapEntry* AMap, size_t ACount);
bool IntToIdent(Integer AInt, String& AIdent, const TIdentMapEntry* AMap, size_t ACount);
template <size_t N>
bool IdentToInt(const String& AIdent, Integer& AInt, const TIdentMapEntry (&AMap)[N]) {
  return IdentToInt(AIdent, AInt, AMap, N);
}
template <size_t N>
bool IntToIdent(Integer AInt, String& AIdent, const TIdentMapEntry (&AMap)[N]) {
  return IntToIdent(AInt, AIdent, AMap, N);
}

// [SECTION] Components of other roots -------------------------------------------------------------

// References such as "Form2.Button1" name a component of another root. The layers that keep
// roots (the screen's forms, data modules) register a finder; the stream layer asks every finder,
// newest first.
using TFindGlobalComponent = TComponent* (*)(const String& AName);
void RegisterFindGlobalComponent(TFindGlobalComponent AFinder);
void UnregisterFindGlobalComponent(TFindGlobalComponent AFinder);
TComponent* FindGlobalComponent(const String& AName);
