// TReader: the binary component stream into live components.
//
// [SECTION] Buffer and position
// [SECTION] Values
// [SECTION] Skipping
// [SECTION] Properties
// [SECTION] Components
// [SECTION] References and Loaded
// [SECTION] String lists
//
// Recovery from a faulty property value does not depend on how far the value was read: the
// reader remembers where the value started, goes back there and skips the whole value, so a
// handled error never leaves the stream out of step.

#include "classes/Reader.h"

#include "classes/Filer_p.h"
#include "classes/Strings.h"
#include "rtl/Streams.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

using namespace fw_stream;

// Turns a binary component stream into live objects. Bytes pass through a buffer, values are
// decoded by their leading type byte, and property records are set on instances through type
// information. Components are made or found as their records come up, with their properties first
// and their children after them. References between components are only collected during the read
// and resolved at its end, before Loaded is called. The outermost read opens a bracket with
// BeginReferences and nested reads join it, sharing its fixups, item scopes and list of loaded
// components.
DEFINE_CLASS(TReader, "Classes") {}

namespace {

bool IsIntegerValue(TValueType AType) {
  return AType == vaInt8 || AType == vaInt16 || AType == vaInt32 || AType == vaInt64;
}

}  // namespace

// Reading starts where the stream stands now, not at 0, so the data may lie inside a larger
// stream. FBufOrigin is the stream position of the buffer's first byte.
TReader::TReader(TStream* AStream, Integer ABufSize) : TFiler(AStream, ABufSize) {
  FBufOrigin = AStream->GetPosition();
}

// Hands the stream back at the first byte not consumed, so a caller can go on reading after the
// reader is gone.
void TReader::Destroy() {
  FlushBuffer();
  inherited::Destroy();
}

// [SECTION] Buffer and position -------------------------------------------------------------------

void TReader::FlushBuffer() {
  // The stream is ahead of the reader by the unread part of the buffer. With origin 100, 50 bytes
  // buffered and 10 consumed it stands at 150 and goes back to 110. With nothing unread it already
  // stands right.
  if (FBufPos != FBufEnd) FStream->Seek(FBufOrigin + FBufPos, soBeginning);
  FBufOrigin += FBufPos;
  FBufPos = 0;
  FBufEnd = 0;
}

// Call it only when the buffer is used up: the origin moves on by all of FBufEnd, so unread bytes
// would be lost. A short read is fine and just sets a smaller FBufEnd; no bytes at all raises
// EReadError.
void TReader::FillBuffer() {
  // The stream stands at FBufOrigin + FBufEnd.
  FBufOrigin += FBufEnd;
  // Cleared before the stream is read, so that a failing read leaves an empty buffer whose
  // position is still right.
  FBufPos = 0;
  FBufEnd = 0;
  Int64 Count = FStream->Read(FBuffer.get(), FBufSize);
  if (Count <= 0) throw EReadError(SReadError);
  FBufEnd = static_cast<Integer>(Count);
}

Byte TReader::ReadByte() {
  if (FBufPos == FBufEnd) FillBuffer();
  return FBuffer[static_cast<size_t>(FBufPos++)];
}

// Delivers all ACount bytes or raises. With 100 bytes buffered, a buffer size of 4096 and 10000
// wanted, 100 are copied first and the other 9900 bypass the buffer; a remainder below the buffer
// size refills it instead.
void TReader::Read(void* ABuffer, Int64 ACount) {
  if (ACount < 0) throw EReadError(SReadError);
  auto* Dest = static_cast<Byte*>(ABuffer);
  while (ACount > 0) {
    if (FBufPos == FBufEnd) {
      if (ACount >= FBufSize) {
        // Large blocks go straight from the stream.
        FBufOrigin += FBufEnd;
        FBufPos = FBufEnd = 0;
        FStream->ReadBuffer(Dest, ACount);
        FBufOrigin += ACount;
        return;
      }
      FillBuffer();
    }
    Integer Count = static_cast<Integer>(std::min<Int64>(ACount, FBufEnd - FBufPos));
    std::memcpy(Dest, FBuffer.get() + FBufPos, static_cast<size_t>(Count));
    FBufPos += Count;
    Dest += Count;
    ACount -= Count;
  }
}

// Within the buffer only FBufPos moves, backwards too, which makes the return to a value's start
// cheap. The upper bound is inclusive: with origin 100 and 50 bytes buffered, 150 is the state
// after the last byte. Any other target seeks and drops the buffer.
void TReader::SetPosition(Int64 AValue) {
  if (AValue >= FBufOrigin && AValue <= FBufOrigin + FBufEnd) {
    FBufPos = static_cast<Integer>(AValue - FBufOrigin);
    return;
  }
  if (AValue < 0 || FStream->Seek(AValue, soBeginning) != AValue) throw EReadError(SReadError);
  FBufOrigin = AValue;
  FBufPos = FBufEnd = 0;
}

// The size is asked for once and kept; -1 means not known. The result never goes below 0, even if
// the position has passed a size that is out of date.
Int64 TReader::Remaining() {
  if (FStreamSize < 0) FStreamSize = FStream->GetSize();
  return std::max<Int64>(FStreamSize - GetPosition(), 0);
}

// Reads a four-byte count of units and checks it against the bytes left before the caller
// allocates, so a damaged length raises instead of claiming gigabytes. The product is taken in 64
// bits: 1073741824 units of 2 bytes would overflow an Integer. The result counts units, not bytes.
Integer TReader::ReadLength(Integer AUnitSize) {
  Integer Length = 0;
  Read(&Length, sizeof(Length));
  if (Length < 0) throw EReadError(SReadError);
  Int64 Bytes = Int64(Length) * AUnitSize;
  if (Bytes > Remaining()) {
    // The stream may have grown since its size was taken.
    FStreamSize = -1;
    if (Bytes > Remaining()) throw EReadError(SReadError);
  }
  return Length;
}

// The size is checked before moving, because a stream may accept a seek past its end, and the
// damage would then show only at some later read.
void TReader::SkipBytes(Int64 ACount) {
  if (ACount <= FBufEnd - FBufPos) {
    FBufPos += static_cast<Integer>(ACount);
    return;
  }
  if (ACount > Remaining()) {
    FStreamSize = -1;
    if (ACount > Remaining()) throw EReadError(SReadError);
  }
  SetPosition(GetPosition() + ACount);
}

// [SECTION] Values --------------------------------------------------------------------------------

void TReader::PropValueError() { throw EReadError(SInvalidPropertyValue); }

void TReader::PropertyError(const String& AName) {
  throw EReadError::CreateFmt(SUnknownProperty, {AName});
}

// Looks at the next type byte without consuming it. It may have to fill the buffer, so at the end
// of the stream it raises rather than reporting an end.
TValueType TReader::NextValue() {
  if (FBufPos == FBufEnd) FillBuffer();
  return static_cast<TValueType>(FBuffer[static_cast<size_t>(FBufPos)]);
}

TValueType TReader::ReadValue() { return static_cast<TValueType>(ReadByte()); }

void TReader::CheckValue(TValueType AValue) {
  if (ReadValue() != AValue) PropValueError();
}

// Only peeks at the end mark; ReadListEnd must still follow to consume it, or the next read would
// start on the mark.
bool TReader::EndOfList() { return NextValue() == vaNull; }
void TReader::ReadListBegin() { CheckValue(vaList); }
void TReader::ReadListEnd() { CheckValue(vaNull); }

void TReader::ReadSignature() {
  char Signature[4];
  Read(Signature, 4);
  if (std::memcmp(Signature, FilerSignature, 4) != 0) throw EReadError(SInvalidImage);
}

// The prefix is optional. A byte with high bits 0xF0 is one, and its low three bits are the flags:
// 0xF4 gives 4. Any other byte is the length of the class name and stays unread for ReadStr. The
// child position follows only when its flag is set.
void TReader::ReadPrefix(TFilerFlags& AFlags, Integer& AChildPos) {
  AFlags = {};
  AChildPos = 0;
  if ((NextValue() & 0xF0) == 0xF0) {
    Byte Prefix = ReadByte();
    AFlags = TFilerFlags::FromBits(Prefix & 0x07);
    if (AFlags.Contains(ffChildPos)) AChildPos = ReadInteger();
  }
}

bool TReader::ReadBoolean() {
  TValueType T = ReadValue();
  if (T == vaTrue) return true;
  if (T != vaFalse) PropValueError();
  return false;
}

// The type byte must be consumed already; only the bytes after it are read here. The signed locals
// extend the sign, so a vaInt8 byte of 0xFE returns -2.
Int64 TReader::ReadIntegerBody(TValueType AType) {
  switch (AType) {
    case vaInt8: {
      int8_t V;
      Read(&V, 1);
      return V;
    }
    case vaInt16: {
      int16_t V;
      Read(&V, 2);
      return V;
    }
    case vaInt32: {
      int32_t V;
      Read(&V, 4);
      return V;
    }
    case vaInt64: {
      Int64 V;
      Read(&V, 8);
      return V;
    }
    default:
      PropValueError();
  }
}

Integer TReader::ReadInteger() {
  Int64 V = ReadIntegerBody(ReadValue());
  // Unsigned 32-bit values (colours written by other writers as Int64) keep their bits.
  if (V < std::numeric_limits<Integer>::min() || V > Int64(0xFFFFFFFF)) PropValueError();
  // The way through uint32_t keeps the low 32 bits: 4294967295 becomes -1, while -5 stays -5.
  return static_cast<Integer>(static_cast<uint32_t>(V));
}

Int64 TReader::ReadInt64() { return ReadIntegerBody(ReadValue()); }

// Takes every numeric form, integers included, so a float property reads whichever of them the
// stream holds. Currency is stored as a scaled integer and is divided back here.
Extended TReader::ReadFloat() {
  switch (ReadValue()) {
    case vaExtended: {
      Byte Bytes[10];
      Read(Bytes, 10);
      return ExtendedFromBytes(Bytes);
    }
    case vaDouble:
    case vaDate: {
      Double V;
      Read(&V, 8);
      return V;
    }
    case vaSingle: {
      Single V;
      Read(&V, 4);
      return V;
    }
    case vaCurrency: {
      Int64 V;
      Read(&V, 8);
      return static_cast<Extended>(V) / Currency::Scale;
    }
    case vaInt8:
      return static_cast<Extended>(ReadIntegerBody(vaInt8));
    case vaInt16:
      return static_cast<Extended>(ReadIntegerBody(vaInt16));
    case vaInt32:
      return static_cast<Extended>(ReadIntegerBody(vaInt32));
    case vaInt64:
      return static_cast<Extended>(ReadIntegerBody(vaInt64));
    default:
      PropValueError();
  }
}

Single TReader::ReadSingle() { return ExtendedToSingle(ReadFloat()); }

// A vaCurrency value is taken over as its scaled integer, without a detour through floating point
// that could round it. Other forms are converted from ReadFloat.
Currency TReader::ReadCurrency() {
  if (NextValue() == vaCurrency) {
    ReadValue();
    Int64 V;
    Read(&V, 8);
    return Currency::FromValue(V);
  }
  return Currency::FromExtended(ReadFloat());
}

TDateTime TReader::ReadDate() { return ExtendedToDouble(ReadFloat()); }

// A bare short string without a type byte: one length byte, then up to 255 bytes, taken as they
// are. Names of classes, components, properties and set elements have this form, and an empty one
// ends a set.
String TReader::ReadStr() {
  Byte Length = ReadByte();
  String S(Length, '\0');
  Read(S.data(), Length);
  return S;
}

// Words with a type byte of their own are turned back into text, so callers handle all names
// alike: vaTrue reaches GetEnumValue as "True", and a component named Null can still be looked up.
String TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent:
      return ReadStr();
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      PropValueError();
  }
}

// Every string form comes out as UTF-8. The short form has a one-byte length, the others a
// four-byte count that ReadLength checks before memory is taken. Bytes declared as UTF-8 are
// refused when malformed rather than reinterpreted.
String TReader::ReadString() {
  TValueType T = ReadValue();
  switch (T) {
    case vaString:
    case vaLString:
    case vaUTF8String: {
      Integer Length = T == vaString ? ReadByte() : ReadLength(1);
      String S(static_cast<size_t>(Length), '\0');
      Read(S.data(), Length);
      if (T != vaUTF8String) return AnsiBytesToText(S);
      if (!IsValidUTF8(S)) throw EReadError(SInvalidImage);
      return S;
    }
    case vaWString: {
      Integer Units = ReadLength(2);
      std::vector<Byte> Bytes(static_cast<size_t>(Units) * 2);
      Read(Bytes.data(), Int64(Units) * 2);
      return WideToUTF8(WideFromLE(Bytes.data(), static_cast<size_t>(Units)));
    }
    default:
      PropValueError();
  }
}

// UTF-16 data is kept unit by unit instead of passing through ReadString, since a lone surrogate
// would not survive the conversion to UTF-8 and back.
WideString TReader::ReadWideString() {
  if (NextValue() == vaWString) {
    ReadValue();
    Integer Units = ReadLength(2);
    std::vector<Byte> Bytes(static_cast<size_t>(Units) * 2);
    Read(Bytes.data(), Int64(Units) * 2);
    return WideFromLE(Bytes.data(), static_cast<size_t>(Units));
  }
  return UTF8ToWide(ReadString());
}

// Accepts a character code or a string of exactly one UTF-16 unit. An empty string is refused, and
// so is a character past U+FFFF, which takes two units.
Char TReader::ReadChar() {
  if (IsIntegerValue(NextValue())) {
    Integer V = ReadInteger();
    if (V < 0 || V > 0xFFFF) PropValueError();
    return static_cast<Char>(V);
  }
  WideString W = ReadWideString();
  if (W.size() != 1) PropValueError();
  return W[0];
}

// Builds the set from element names up to an empty one. An element's ordinal is its bit number:
// ordinals 0 and 2 give 1 + 4 = 5. A repeated name changes nothing.
Integer TReader::ReadSet(PTypeInfo ASetType) {
  if (ReadValue() != vaSet) PropValueError();
  PTypeInfo Element = ASetType ? ASetType->CompType : nullptr;
  Cardinal Bits = 0;
  for (;;) {
    String Name = ReadStr();
    if (Name.empty()) break;
    Integer V = Element ? GetEnumValue(Element, Name) : -1;
    // Without an element type V is -1, and the first test ends the check before Element is
    // dereferenced. Bit 31 is the last one a Cardinal has.
    if (V < 0 || V > 31 || V < Element->MinValue || V > Element->MaxValue) PropValueError();
    Bits |= Cardinal(1) << V;
  }
  return static_cast<Integer>(Bits);
}

// [SECTION] Skipping ------------------------------------------------------------------------------

void TReader::SkipSetBody() {
  for (;;) {
    Byte Length = ReadByte();
    if (Length == 0) break;
    SkipBytes(Length);
  }
}

// Walks the same layout as ReadCollection: an optional order number, then a list of property
// records for each item, and an end mark for the whole. The two must change together, or recovery
// would lose its place in the stream.
void TReader::SkipCollectionBody() {
  while (!EndOfList()) {
    if (IsIntegerValue(NextValue())) SkipValue();
    ReadListBegin();
    while (!EndOfList()) {
      // The property name, which has no type byte; its value follows.
      SkipBytes(ReadByte());
      SkipValue();
    }
    ReadListEnd();
  }
  ReadListEnd();
}

// Steps over one whole value without creating anything. Lists and collections recurse, and the
// guard bounds their depth, so deeply nested damaged data raises an error instead of exhausting
// the stack.
void TReader::SkipValue() {
  TNestingGuard Guard(FDepth);
  switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      break;
    case vaList:
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    case vaInt8:
      SkipBytes(1);
      break;
    case vaInt16:
      SkipBytes(2);
      break;
    case vaInt32:
    case vaSingle:
      SkipBytes(4);
      break;
    case vaExtended:
      SkipBytes(10);
      break;
    case vaString:
    case vaIdent:
      SkipBytes(ReadByte());
      break;
    case vaBinary:
    case vaLString:
    case vaUTF8String:
      SkipBytes(ReadLength(1));
      break;
    case vaWString:
      // The count is in UTF-16 units, so the distance is twice as many bytes, in 64 bits to avoid
      // overflow.
      SkipBytes(Int64(ReadLength(2)) * 2);
      break;
    case vaSet:
      SkipSetBody();
      break;
    case vaCollection:
      SkipCollectionBody();
      break;
    case vaCurrency:
    case vaDate:
    case vaInt64:
    case vaDouble:
      SkipBytes(8);
      break;
    default:
      PropValueError();
  }
}

// [SECTION] Properties ----------------------------------------------------------------------------

template <class F>
void TReader::InBracket(F&& AFn) {
  // The outermost read runs here: collect, resolve, call Loaded, clean up. On an exception the
  // components lose their loading states and the fixups are dropped before the exception goes on,
  // since the caller may then free the objects they point to.
  BeginReferences();
  try {
    AFn();
    FixupAndLoad();
  } catch (...) {
    AbandonReferences();
    throw;
  }
  EndReferences();
}

// Offers the message to OnError. Handled starts as false, so an error is raised unless the handler
// sets it.
bool TReader::Error(const String& AMessage) {
  bool Handled = false;
  FOnError(this, AMessage, Handled);
  return Handled;
}

// Called on its own, a single property gets a bracket, so a reference in it is resolved before
// this returns. Inside a larger read it only joins in.
void TReader::ReadProperty(TPersistent* AInstance) {
  if (!FReferencesActive) {
    InBracket([&] { ReadPropertyRecord(AInstance); });
    return;
  }
  ReadPropertyRecord(AInstance);
}

void TReader::ReadPropertyRecord(TPersistent* AInstance) {
  // Declined errors are recognised by address. An old address must not stay, because a new
  // exception object could be placed there and would then never be offered to OnError.
  FDeclinedError = nullptr;
  String FullName = ReadStr();
  Int64 ValueStart = GetPosition();
  try {
    ReadPropertyValue(AInstance, FullName);
  } catch (const Exception& E) {
    // An error that an inner property offered and OnError declined is not offered again.
    if (&E == FDeclinedError || !Error(E.Message())) {
      // A rethrow passes on the same exception object. If a property of a collection item fails
      // and is declined, the record of the collection property catches that same address and lets
      // it through.
      FDeclinedError = &E;
      throw;
    }
    SetPosition(ValueStart);
    // An unknown type byte or a value cut short raises again here. Its length cannot be known, so
    // this record cannot recover and the error goes to the enclosing one.
    SkipValue();
  }
}

// Finds the object that owns the last name part, then reads the value into it. For "Font.Name" the
// getter of Font supplies the object and "Name" is looked up on it. A part that is no property,
// has no getter or holds nil makes the whole name unknown.
void TReader::ReadPropertyValue(TPersistent* AInstance, const String& AFullName) {
  TPersistent* Instance = AInstance;
  size_t Start = 0;
  for (;;) {
    size_t Dot = AFullName.find('.', Start);
    if (Dot == String::npos) break;
    // A dotted name walks into the persistent sub-objects of the instance: "Font.Name".
    PPropInfo P = GetPropInfo(Instance, AFullName.substr(Start, Dot - Start));
    TPersistent* Sub = nullptr;
    if (P && P->PropType->Kind == tkClass && P->HasGetter())
      Sub = dynamic_cast<TPersistent*>(GetObjectProp(Instance, P));
    if (!Sub) PropertyError(AFullName);
    Instance = Sub;
    Start = Dot + 1;
  }
  // This is also what DefineProperty and DefineBinaryProperty compare their names with, so it must
  // be set before DefineProperties is called.
  FPropName = AFullName.substr(Start);
  if (PPropInfo P = FindProperty(Instance, FPropName)) {
    ReadPropValue(Instance, P);
    return;
  }
  // Not published: the instance's DefineProperties may know it.
  FPropTaken = false;
  // The instance declares its names one after another. The call whose name matches FPropName reads
  // the value and sets FPropTaken; if none does, the property is unknown.
  Instance->DefineProperties(this);
  if (!FPropTaken) PropertyError(AFullName);
}

void TReader::ReadPropValue(TPersistent* AInstance, PPropInfo AProp) {
  TTypeKind Kind = AProp->PropType->Kind;
  // A property without a setter is refused, except for a collection: its items are read into the
  // object already there, so nothing is assigned.
  if (!AProp->HasSetter() && !(Kind == tkClass && NextValue() == vaCollection))
    throw EReadError(SReadOnlyProperty);
  switch (Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
      ReadOrdinalProp(AInstance, AProp);
      break;
    case tkInt64:
      SetInt64Prop(AInstance, AProp, ReadInt64());
      break;
    case tkFloat:
      switch (AProp->PropType->FloatType) {
        case ftSingle:
          SetFloatProp(AInstance, AProp, ReadSingle());
          break;
        case ftCurr:
          SetFloatProp(AInstance, AProp, ReadCurrency().ToExtended());
          break;
        case ftExtended:
          SetFloatProp(AInstance, AProp, ReadFloat());
          break;
        default:
          SetFloatProp(AInstance, AProp,
                       IsDateType(AProp->PropType) ? ReadDate() : ExtendedToDouble(ReadFloat()));
          break;
      }
      break;
    case tkString:
    case tkLString:
    case tkUString:
      SetStrProp(AInstance, AProp, ReadString());
      break;
    case tkWString:
      SetWideStrProp(AInstance, AProp, ReadWideString());
      break;
    case tkClass:
      ReadObjectProp(AInstance, AProp);
      break;
    case tkMethod:
      ReadMethodProp(AInstance, AProp);
      break;
    case tkVariant:
      SetVariantProp(AInstance, AProp, ReadVariant());
      break;
    default:
      PropValueError();
  }
}

// A variant property prescribes no type, so the type byte in the stream chooses it. vaNil gives
// Unassigned and vaNull gives Null, which are different values. An Extended is narrowed to double.
Variant TReader::ReadVariant() {
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      return Unassigned();
    case vaNull:
      ReadValue();
      return Null();
    case vaInt8:
    case vaInt16:
    case vaInt32:
      return Variant(static_cast<int>(ReadIntegerBody(ReadValue())));
    case vaInt64:
      return Variant(static_cast<long long>(ReadInt64()));
    case vaExtended:
    case vaDouble:
      return Variant(static_cast<double>(ReadFloat()));
    case vaSingle:
      return Variant(ReadSingle());
    case vaCurrency:
      return VarFromCurrency(ReadCurrency());
    case vaDate:
      return VarFromDateTime(ReadDate());
    case vaFalse:
    case vaTrue:
      return Variant(ReadBoolean());
    case vaWString:
      return Variant(ReadWideString());
    case vaString:
    case vaLString:
    case vaUTF8String:
      return Variant(ReadString());
    default:
      PropValueError();
  }
}

void TReader::ReadOrdinalProp(TPersistent* AInstance, PPropInfo AProp) {
  PTypeInfo Type = AProp->PropType;
  switch (Type->Kind) {
    case tkInteger: {
      Integer Value;
      if (NextValue() == vaIdent) {
        // A named value of a type with an identifier map (clRed, crHandPoint).
        String Ident = ReadIdent();
        TIdentToInt Convert = FindIdentToInt(Type);
        if (!Convert || !Convert(Ident, Value)) PropValueError();
      } else {
        Value = ReadInteger();
      }
      // A value outside the type's range (Cursor = 70000 for a 16-bit TCursor) is damage, not
      // something to wrap silently into another value.
      Int64 Wide = Type->OrdType == otULong ? Int64(static_cast<Cardinal>(Value)) : Int64(Value);
      // In an otULong type the 32 bits count as unsigned, so a Value of -1 is compared as
      // 4294967295; in other types it stays -1.
      if (Wide < Type->MinValue || Wide > Type->MaxValue) PropValueError();
      SetOrdProp(AInstance, AProp, NativeInt(Wide));
      break;
    }
    case tkChar:
    case tkWChar: {
      Char C = ReadChar();
      if (C < Type->MinValue || C > Type->MaxValue) PropValueError();
      SetOrdProp(AInstance, AProp, C);
      break;
    }
    case tkEnumeration: {
      // An unknown name gives -1, which the test for negative values catches. Boolean properties
      // work here too, since ReadIdent returns "False" and "True" as names.
      Integer Value = GetEnumValue(Type, ReadIdent());
      // The C++ enumeration must never hold a value outside its range.
      if (Value < 0 || Value < Type->MinValue || Value > Type->MaxValue) PropValueError();
      SetOrdProp(AInstance, AProp, Value);
      break;
    }
    case tkSet:
      SetOrdProp(AInstance, AProp, static_cast<Cardinal>(ReadSet(Type)));
      break;
    default:
      PropValueError();
  }
}

// Nil is assigned at once, a collection is filled in place, and a component name becomes a fixup.
// The fixup records the lookup root and item scope of this moment, because both change as the read
// goes on.
void TReader::ReadObjectProp(TPersistent* AInstance, PPropInfo AProp) {
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      SetObjectProp(AInstance, AProp, nullptr);
      break;
    case vaCollection: {
      ReadValue();
      // The instance must already hold its collection; the reader does not create one.
      auto* Collection = dynamic_cast<TCollection*>(GetObjectProp(AInstance, AProp));
      if (!Collection) PropValueError();
      ReadCollection(Collection);
      break;
    }
    case vaIdent:
    case vaFalse:
    case vaTrue:
    case vaNull: {
      // A component may be named True or Null: identifier forms other writers use for it.
      String Name = ReadIdent();
      FOnReferenceName(this, Name);
      // The class test works in both directions. A TPersistent property passes because a component
      // can be assigned to it, and a property of a TComponent descendant passes because the target
      // may be one. The target's actual class is checked when the fixup is resolved.
      TClass PropClass = AProp->PropType->ClassType;
      TClass Component = TComponent::StaticClass();
      if (!PropClass ||
          (!PropClass->InheritsFrom(Component) && !Component->InheritsFrom(PropClass)))
        PropValueError();
      // Resolved once every component of the read exists (forward references).
      FFixups.push_back({AInstance, AProp, FLookupRoot, std::move(Name), FCurrentScope});
      break;
    }
    default:
      PropValueError();
  }
}

// The root's own method is looked up first, then the event sees the result and may replace the
// address or change Failed. Clearing Failed while the address is nil accepts the name without a
// method.
void* TReader::FindMethod(TComponent* ARoot, const String& AMethodName) {
  void* Address = ARoot ? ARoot->MethodAddress(AMethodName) : nullptr;
  bool Failed = Address == nullptr;
  FOnFindMethod(this, AMethodName, Address, Failed);
  if (Failed) PropValueError();
  return Address;
}

void TReader::ReadMethodProp(TPersistent* AInstance, PPropInfo AProp) {
  if (NextValue() == vaNil) {
    ReadValue();
    SetMethodProp(AInstance, AProp, TMethod{});
    return;
  }
  String Name = ReadIdent();
  void* Address = FindMethod(FRoot, Name);
  // The name was accepted without an address: the property keeps its present value.
  if (!Address) return;
  TMethod Method;
  Method.Code = Address;
  // A handler id is a number, not code of the root: its data part stays nil.
  if (reinterpret_cast<uintptr_t>(Address) >= TMethod::MinCodeAddress && FRoot)
    Method.Data = static_cast<void*>(static_cast<TObject*>(FRoot));
  SetMethodProp(AInstance, AProp, Method);
}

// Replaces the content of the collection with the items in the stream. BeginUpdate and EndUpdate
// stay paired when an item fails, and items read up to then remain.
void TReader::ReadCollection(TCollection* ACollection) {
  if (!FReferencesActive) {
    InBracket([&] { ReadCollection(ACollection); });
    return;
  }
  TNestingGuard Guard(FDepth);
  ACollection->BeginUpdate();
  try {
    // The items read earlier into this collection go now; so do the references read in them.
    DropScopesOf(ACollection);
    ACollection->Clear();
    while (!EndOfList()) {
      // The order value of an item is not used.
      if (IsIntegerValue(NextValue())) ReadInteger();
      ReadListBegin();
      CountObject();
      TCollectionItem* Item = ACollection->Add();
      Integer Scope = static_cast<Integer>(FItemScopes.size());
      // A scope stands for one item, and its parent is the item around it. An item of an outer
      // collection gets scope 0 with parent -1; an item of a collection inside it gets scope 1
      // with parent 0.
      FItemScopes.push_back({ACollection, FCurrentScope, false});
      FScopesByCollection[ACollection].push_back(Scope);
      // Puts the scope back after each item, also on an exception, so that the next item becomes a
      // sibling and not a child of this one.
      TRestore<Integer> OuterScope(FCurrentScope);
      FCurrentScope = Scope;
      while (!EndOfList()) ReadPropertyRecord(Item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    ACollection->EndUpdate();
    throw;
  }
  ACollection->EndUpdate();
}

// Called back from DefineProperties for each name the instance declares; reads only when the name,
// compared without case, is the one being looked for.
void TReader::DefineProperty(const String& AName, TReaderProc AReadData, TWriterProc, bool) {
  if (!FPropName.empty() && AReadData.IsCallable() && SameText(AName, FPropName)) {
    // Cleared before the procedure runs, since it may read properties itself and would otherwise
    // meet this name again. Later declarations in the same pass then match nothing.
    FPropName.clear();
    FPropTaken = true;
    AReadData(this);
    // What the procedure read may have left a nested property's name behind.
    FPropName.clear();
  }
}

// The block is first copied whole into a memory stream. The procedure therefore cannot read past
// its value, and if it leaves bytes unread the reader still stands at the next record.
void TReader::DefineBinaryProperty(const String& AName, TStreamProc AReadData, TStreamProc, bool) {
  if (FPropName.empty() || !AReadData.IsCallable() || !SameText(AName, FPropName)) return;
  FPropName.clear();
  FPropTaken = true;
  CheckValue(vaBinary);
  Integer Count = ReadLength(1);
  TMemoryStream* Data = TMemoryStream::Create();
  try {
    Data->SetSize(Count);
    Read(Data->Memory(), Count);
    Data->SetPosition(0);
    AReadData(Data);
  } catch (...) {
    Data->Free();
    throw;
  }
  Data->Free();
}

// [SECTION] Components ----------------------------------------------------------------------------

void TReader::CountObject() {
  // Components and collection items share this count, which starts again with each bracket. It is
  // checked before an object is made, so a damaged stream cannot create objects without end.
  if (++FObjectCount > MaxReadObjects)
    throw EReadError::CreateFmt(STooManyObjects, {MaxReadObjects});
}

// Asks the cache first, then the published field classes of both roots and their ancestors, then
// the registry, and last the event. An answer from the event is not cached, so the event is asked
// each time.
TComponentClass TReader::FindComponentClass(const String& AClassName) {
  auto Cached = FClassCache.find(AClassName);
  if (Cached != FClassCache.end()) return Cached->second;
  TClass Found = nullptr;
  // The classes of the root's published fields need no registration.
  for (TComponent* Root : {FRoot, FLookupRoot}) {
    for (TClass C = Root ? Root->ClassType() : nullptr; C && !Found; C = C->ClassParent())
      for (const TPublishedField& Field : C->Fields())
        if (Field.FieldClass && SameText(Field.FieldClass->ClassName(), AClassName)) {
          Found = Field.FieldClass;
          break;
        }
    if (Found) break;
  }
  if (!Found) Found = GetClass(AClassName);
  // A class that is no component is dropped here, which still gives the event its chance to name
  // one.
  if (Found && !Found->InheritsFrom(TComponent::StaticClass())) Found = nullptr;
  if (Found) {
    FClassCache.emplace(AClassName, Found);
    return Found;
  }
  TComponentClass Result;
  FOnFindComponentClass(this, AClassName, Result);
  if (!Result) throw EClassNotFound::CreateFmt("Class %s not found", {AClassName});
  return Result;
}

// Serves records flagged as inherited, whose component must exist already. The lookup root is
// searched first, then the owner if it is another object; the event is the last resort before the
// error.
TComponent* TReader::FindExistingComponent(const String& AClassName, const String& AName) {
  TComponent* Result = nullptr;
  if (FLookupRoot) Result = FLookupRoot->FindComponent(AName);
  if (!Result && FOwner && FOwner != FLookupRoot) Result = FOwner->FindComponent(AName);
  if (!Result) {
    TClass Class = GetClass(AClassName);
    FOnAncestorNotFound(this, AName, TPersistentClass(Class), Result);
  }
  if (!Result) throw EReadError::CreateFmt(SAncestorNotFound, {AName});
  return Result;
}

// Keeps FLoaded free of duplicates, so that Loaded runs once per component. A component just made
// is surely new, so the set is built only when the first found one arrives. With A and B listed,
// finding A builds the set {A, B} and leaves the list unchanged.
void TReader::AddLoaded(TComponent* AComponent, bool ACreated) {
  if (ACreated && !FLoadedIndexed) {
    FLoaded.push_back(AComponent);
    return;
  }
  // A component found rather than made may be one that this read made or found before.
  if (!FLoadedIndexed) {
    FLoadedSet.insert(FLoaded.begin(), FLoaded.end());
    FLoadedIndexed = true;
  }
  if (FLoadedSet.insert(AComponent).second) FLoaded.push_back(AComponent);
}

PPropInfo TReader::FindProperty(TPersistent* AInstance, const String& AName) {
  TClass Class = AInstance->ClassType();
  const TPropList& Props = GetPropInfos(Class);
  // Properties tend to follow the order of the list, so the entry after the last match is tried
  // first: after a match at index 4, index 5. The index can equal the size after the last entry. A
  // wrong guess only costs the full search below.
  if (Class == FHintClass && FHintIndex < Props.size()) {
    const String& Hint = Props[FHintIndex]->Name;
    if (Hint == AName || SameText(Hint, AName)) return Props[FHintIndex++];
  }
  for (size_t I = 0; I < Props.size(); ++I)
    if (SameText(Props[I]->Name, AName)) {
      FHintClass = Class;
      FHintIndex = I + 1;
      return Props[I];
    }
  return nullptr;
}

// The outermost call opens the bracket and cleans up after a failure; nested calls go straight to
// the record. The caller gets the component with its references resolved and Loaded called.
TComponent* TReader::ReadComponent(TComponent* AComponent) {
  if (FReferencesActive) return ReadComponentRecord(AComponent);
  FOrphan = nullptr;
  TComponent* Result = nullptr;
  try {
    InBracket([&] { Result = ReadComponentRecord(AComponent); });
  } catch (...) {
    // A component without owner that this read made the root of its own tree would be lost.
    if (FOrphan) {
      if (FRoot == FOrphan) SetRoot(nullptr);
      // Freed only now: the bracket's AbandonReferences, which has already run, still had to
      // change the component's states.
      FOrphan->Free();
      FOrphan = nullptr;
    }
    throw;
  }
  FOrphan = nullptr;
  return Result;
}

// Reads one record: prefix, class name, name, then the content through ReadState. A component
// passed in is used as it is, an inherited one is searched for, and any other is supplied by the
// event or created.
TComponent* TReader::ReadComponentRecord(TComponent* AComponent) {
  TNestingGuard Guard(FDepth);
  TFilerFlags Flags;
  Integer ChildPos;
  ReadPrefix(Flags, ChildPos);
  String ClassName = ReadStr();
  String Name = ReadStr();

  TComponent* Result = AComponent;
  bool Created = false;
  if (!Result) {
    if (Flags.Contains(ffInherited)) {
      Result = FindExistingComponent(ClassName, Name);
    } else {
      TComponentClass Class = FindComponentClass(ClassName);
      // A component supplied by the event leaves Created false. It is then checked for duplicates
      // in AddLoaded and is not freed here when its name fails.
      FOnCreateComponent(this, Class, Result);
      if (!Result) {
        CountObject();
        Result = Class.Create(FOwner);
        Created = true;
      }
    }
  }
  if (!FRoot) {
    // A component read without a root is the root of what it holds.
    SetRoot(Result);
    if (Created && !Result->GetOwner()) FOrphan = Result;
  }
  AddLoaded(Result, Created);
  Result->IncludeState(csLoading);
  // An inherited component was found by this name, so it is not named again.
  if (!Flags.Contains(ffInherited)) {
    try {
      String NewName = Name;
      FOnSetName(this, Result, NewName);
      Result->SetName(NewName);
    } catch (...) {
      // Nothing refers to a component whose name failed: it goes.
      if (Created && Result != FOrphan && Result != FRoot) {
        // Taken off both lists before it is freed, because AbandonReferences goes through FLoaded
        // and would touch a dead object. An orphan is left to ReadComponent, and the root is not
        // freed here.
        if (FLoadedIndexed) FLoadedSet.erase(Result);
        if (!FLoaded.empty() && FLoaded.back() == Result) FLoaded.pop_back();
        Result->Free();
      }
      throw;
    }
  }
  if (Flags.Contains(ffInline)) Result->SetInline(true);

  // Ends the frame's role as lookup root with its record, so that the siblings after it resolve
  // their names in the outer root again.
  TRestore<TComponent*> OuterLookupRoot(FLookupRoot);
  // An inline frame is the lookup root of what it holds.
  if (Result->GetComponentState().Contains(csInline)) FLookupRoot = Result;
  // If ReadState raises, this state stays on until AbandonReferences removes it from everything in
  // FLoaded.
  Result->IncludeState(csReading);
  Result->ReadState(this);
  Result->ExcludeState(csReading);
  if (Flags.Contains(ffChildPos) && FParent) FParent->SetChildOrder(Result, ChildPos);
  return Result;
}

// Reads the property records up to an end mark, then the child components up to a second one.
// Owner and parent for the children come from AInstance and are restored afterwards, so its
// siblings get the outer ones.
void TReader::ReadData(TComponent* AInstance) {
  if (!FReferencesActive) {
    InBracket([&] { ReadData(AInstance); });
    return;
  }
  if (!FRoot) SetRoot(AInstance);
  TRestore<TComponent*> OuterOwner(FOwner);
  TRestore<TComponent*> OuterParent(FParent);
  FParent = AInstance->GetChildParent();
  FOwner = AInstance->GetChildOwner();
  // An instance that names no owner for its children leaves them to the root.
  if (!FOwner) FOwner = FRoot;
  while (!EndOfList()) ReadPropertyRecord(AInstance);
  ReadListEnd();
  while (!EndOfList()) ReadComponentRecord(nullptr);
  ReadListEnd();
}

// If Form1 and Form1_1 are taken, the loop tries both and returns Form1_2. A component found under
// the name that is FRoot itself is no conflict. An empty name is returned unchanged.
String TReader::FindUniqueName(const String& AName) {
  if (AName.empty()) return AName;
  String Result = AName;
  // Another root of this name (another form) keeps it; this one takes Name_1, Name_2, ...
  for (Integer I = 1; I <= MaxReadObjects; ++I) {
    TComponent* Other = FindGlobalComponent(Result);
    if (!Other || Other == FRoot) break;
    Result = AName + "_" + IntToStr(I);
  }
  return Result;
}

// Fills ARoot, or creates the root when ARoot is nil. For a given root the class name in the
// stream is read but not compared. A root created here is freed on failure; one passed in stays
// with the caller.
TComponent* TReader::ReadRootComponent(TComponent* ARoot) {
  ReadSignature();
  TComponent* Result = nullptr;
  BeginReferences();
  try {
    TFilerFlags Flags;
    Integer ChildPos;
    ReadPrefix(Flags, ChildPos);
    String ClassName = ReadStr();
    if (ARoot) {
      Result = ARoot;
      SetRoot(Result);
      // Passing true skips the duplicate check, which is right here because the list is still
      // empty.
      AddLoaded(Result, true);
      Result->IncludeState(csLoading);
      // Read even when a root in design keeps its own name, as the stream must move past it.
      String Name = ReadStr();
      if (!Result->IsDesigning()) Result->SetName(FindUniqueName(Name));
    } else {
      TClass Class = FindClass(ClassName);
      if (!Class->InheritsFrom(TComponent::StaticClass()))
        throw EClassNotFound::CreateFmt("Class %s not found", {ClassName});
      CountObject();
      Result = TComponentClass(Class).Create(nullptr);
      SetRoot(Result);
      AddLoaded(Result, true);
      Result->IncludeState(csLoading);
      Result->SetName(ReadStr());
    }
    FOwner = Result;
    Result->IncludeState(csReading);
    Result->ReadState(this);
    Result->ExcludeState(csReading);
    FixupAndLoad();
  } catch (...) {
    // This has to come before the root is freed, since it still changes the states of the
    // components in FLoaded.
    AbandonReferences();
    if (!ARoot && Result) {
      SetRoot(nullptr);
      Result->Free();
    }
    throw;
  }
  EndReferences();
  return Result;
}

// Reads a list of components, each with its own signature. AProc receives each one as soon as its
// record is read, when references are not yet resolved and Loaded has not been called; both follow
// after the whole list.
void TReader::ReadComponents(TComponent* AOwner, TComponent* AParent, TReadComponentsProc AProc) {
  Assert(AOwner != nullptr, "ReadComponents needs an owner.");
  SetRoot(AOwner);
  FOwner = AOwner;
  FParent = AParent;
  InBracket([&] {
    while (!EndOfList()) {
      ReadSignature();
      TComponent* Component = ReadComponentRecord(nullptr);
      AProc(Component);
    }
    ReadListEnd();
  });
}

// [SECTION] References and Loaded -----------------------------------------------------------------

void TReader::BeginReferences() {
  // Every read starts from an empty state, including the object count and class cache that
  // EndReferences leaves alone. A scope of -1 means outside any collection item.
  FLoadedIndexed = false;
  FReferencesActive = true;
  FFixups.clear();
  FLoaded.clear();
  FLoadedSet.clear();
  FItemScopes.clear();
  FScopesByCollection.clear();
  FCurrentScope = -1;
  FObjectCount = 0;
  FClassCache.clear();
}

// The lists hold plain pointers to instances and collections, so they are emptied before the
// caller can free those objects.
void TReader::EndReferences() {
  FLoadedIndexed = false;
  FReferencesActive = false;
  FFixups.clear();
  FLoaded.clear();
  FLoadedSet.clear();
  FItemScopes.clear();
  FScopesByCollection.clear();
  FCurrentScope = -1;
}

// Takes the loading states off without calling Loaded, so that components that outlive the failed
// read are not stuck in them. FLoaded must hold only live components at this point.
void TReader::AbandonReferences() {
  for (TComponent* C : FLoaded) {
    C->ExcludeState(csReading);
    C->ExcludeState(csLoading);
  }
  EndReferences();
}

// References are set first, so a component can use them in its Loaded. The loop goes by index, so
// an entry added to FLoaded meanwhile is still reached.
void TReader::FixupAndLoad() {
  DoFixupReferences();
  // Loaded in creation order: owners and parents before what they hold.
  for (size_t I = 0; I < FLoaded.size(); ++I) FLoaded[I]->Loaded();
}

// An item is gone if it or any item around it was dropped. With scope 1 inside scope 0, marking 0
// dead is enough to make 1 dead too. A scope of -1 ends the walk and counts as alive.
bool TReader::ScopeAlive(Integer AScope) const {
  for (Integer S = AScope; S >= 0; S = FItemScopes[static_cast<size_t>(S)].Parent)
    if (FItemScopes[static_cast<size_t>(S)].Dead) return false;
  return true;
}

// Marks only the collection's direct items; ScopeAlive finds the nested ones through their
// parents. The entry is removed so that the items read next start a new list.
void TReader::DropScopesOf(TCollection* ACollection) {
  auto It = FScopesByCollection.find(ACollection);
  if (It == FScopesByCollection.end()) return;
  for (Integer S : It->second) FItemScopes[static_cast<size_t>(S)].Dead = true;
  FScopesByCollection.erase(It);
}

namespace {

// Follows the rest of a dotted reference from AStart: "Owner" stays where it is (the writer's
// "Form2.Owner" names the root Form2 itself), any other segment is an owned component.
TComponent* FollowPath(TComponent* AStart, const String& AName, size_t AFrom) {
  // For "Form2.Panel1.Button1" with AFrom 6, Panel1 is looked up in the start component and
  // Button1 in Panel1. A segment that is not found gives nil and ends the walk, as does a nil
  // start.
  TComponent* C = AStart;
  while (C && AFrom <= AName.size()) {
    size_t Dot = AName.find('.', AFrom);
    String Segment = AName.substr(AFrom, Dot == String::npos ? String::npos : Dot - AFrom);
    if (!SameText(Segment, "Owner")) C = C->FindComponent(Segment);
    if (Dot == String::npos) break;
    AFrom = Dot + 1;
  }
  return C;
}

}  // namespace

// The first segment decides where to begin: "Owner" is the lookup root, then comes a component it
// owns, and only then its own name. An owned component thus wins over a root of the same name.
TComponent* TReader::ResolveReference(TComponent* ALookupRoot, const String& AName) {
  if (!ALookupRoot || AName.empty()) return nullptr;
  size_t Dot = AName.find('.');
  String First = AName.substr(0, Dot);
  TComponent* Start;
  if (SameText(First, "Owner"))
    Start = ALookupRoot;
  else if (TComponent* C = ALookupRoot->FindComponent(First))
    Start = C;
  else if (SameText(First, ALookupRoot->GetName()))
    Start = ALookupRoot;
  else
    return nullptr;
  return Dot == String::npos ? Start : FollowPath(Start, AName, Dot + 1);
}

// Tries the lookup root, then the event, then other roots for dotted names. A name that none of
// them resolves raises nothing: the property keeps the value it has.
void TReader::DoFixupReferences() {
  for (size_t I = 0; I < FFixups.size(); ++I) {
    const TFixup& F = FFixups[I];
    // A reference read in a collection item that a later read of the collection freed.
    if (F.Scope >= 0 && !ScopeAlive(F.Scope)) continue;
    TComponent* Target = ResolveReference(F.LookupRoot, F.Name);
    if (!Target) FOnFindComponentInstance(this, F.Name, Target);
    if (!Target) {
      // "Form2.Button1": a component of another root.
      size_t Dot = F.Name.find('.');
      if (Dot != String::npos)
        Target = FollowPath(FindGlobalComponent(F.Name.substr(0, Dot)), F.Name, Dot + 1);
    }
    if (!Target) continue;
    // While reading, the property only had to be able to hold some component; the actual target is
    // checked here. A mismatch or a failing setter goes to OnError, and when declined it ends the
    // bracket before any Loaded call.
    try {
      TClass PropClass = F.Prop->PropType->ClassType;
      if (PropClass && !Target->InheritsFrom(PropClass)) PropValueError();
      SetObjectProp(F.Instance, F.Prop, Target);
    } catch (const Exception& E) {
      if (!Error(E.Message())) throw;
    }
  }
}

// [SECTION] String lists --------------------------------------------------------------------------

void ReadStringsProperty(TStrings* AStrings, TReader* AReader) {
  // Checked before the list is cleared, so a value of another type raises while the old strings
  // are still in place.
  AReader->ReadListBegin();
  AStrings->BeginUpdate();
  try {
    AStrings->Clear();
    while (!AReader->EndOfList()) AStrings->Add(AReader->ReadString());
  } catch (...) {
    // Keeps the update count balanced when a string cannot be read; the strings added up to then
    // remain.
    AStrings->EndUpdate();
    throw;
  }
  AStrings->EndUpdate();
  AReader->ReadListEnd();
}
