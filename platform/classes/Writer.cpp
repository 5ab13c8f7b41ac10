// TWriter: live components into the binary component stream.
//
// [SECTION] Buffer
// [SECTION] Values
// [SECTION] Properties
// [SECTION] Components
// [SECTION] String lists

#include "classes/Writer.h"

#include "classes/Filer_p.h"
#include "classes/Strings.h"
#include "rtl/Streams.h"

#include <cstring>
#include <limits>

using namespace fw_stream;

// Serialises a component tree as tagged binary values, leaving out properties that equal their
// default or, where an ancestor is given, the ancestor's value. WriteDescendent sets the roots and
// signature and starts WriteComponent, which pairs a component with its ancestor and calls its
// WriteState; WriteData puts out header, properties and children, handing the children back to
// WriteComponent. FAncestor, FRootAncestor, FLookupRoot, FAncestorList and FPropPath hold the
// context of the current level, so code that changes them for a nested level restores them
// afterwards. Bytes collect in FBuffer, so the stream is complete only after FlushBuffer,
// SetPosition or Destroy.
DEFINE_CLASS(TWriter, "Classes") {}

namespace {

// UTF-16 units of well-formed UTF-8: one per code point, two past U+FFFF.
size_t Utf16Units(const String& AText) {
  size_t Units = 0;
  for (char Ch : AText) {
    auto C = static_cast<unsigned char>(Ch);
    // Continuation bytes (10xxxxxx) add nothing, and a lead byte of 0xF0 or more starts a
    // four-byte sequence, which needs a surrogate pair. C3 A9 counts 1; F0 9F 98 80 counts 2.
    if ((C & 0xC0) != 0x80) Units += C >= 0xF0 ? 2 : 1;
  }
  return Units;
}

// Cuts at a character boundary.
String CutUTF8(const String& AText, size_t AMax) {
  if (AText.size() <= AMax) return AText;
  // AText[N] is the first byte to be dropped. While it is a continuation byte the cut would split
  // a character, so N moves back to the lead byte: "aé" (61 C3 A9) cut at 2 steps back to 1 and
  // gives "a".
  size_t N = AMax;
  while (N > 0 && (static_cast<unsigned char>(AText[N]) & 0xC0) == 0x80) --N;
  return AText.substr(0, N);
}

}  // namespace

TWriter::TWriter(TStream* AStream, Integer ABufSize) : TFiler(AStream, ABufSize) {
  // Stream offset of the buffer's first byte. It grows by whatever is handed to the stream, so
  // FBufOrigin + FBufPos is where the next byte will land.
  FBufOrigin = AStream->GetPosition();
}

void TWriter::Destroy() {
  // Bytes still in the buffer reach the stream here, so the stream must outlive the writer.
  FlushBuffer();
  inherited::Destroy();
}

// [SECTION] Buffer --------------------------------------------------------------------------------

void TWriter::WriteBuffer() {
  if (FBufPos == 0) return;
  Integer Count = FBufPos;
  // Emptied first: a failing stream must not see the same bytes again from Destroy.
  FBufPos = 0;
  FStream->WriteBuffer(FBuffer.get(), Count);
  FBufOrigin += Count;
}

void TWriter::FlushBuffer() { WriteBuffer(); }

void TWriter::Write(const void* ABuffer, Int64 ACount) {
  if (ACount <= 0) return;
  // The buffer is emptied before a large block bypasses it, which keeps the bytes in order. With a
  // 4096-byte buffer filled to 4000, 200 bytes do not fit in the 96 left: the buffer is flushed
  // and the 200 are copied to its start, while a block of 5000 would go straight to the stream.
  if (ACount > FBufSize - FBufPos) {
    WriteBuffer();
    if (ACount >= FBufSize) {
      FStream->WriteBuffer(ABuffer, ACount);
      FBufOrigin += ACount;
      return;
    }
  }
  std::memcpy(FBuffer.get() + FBufPos, ABuffer, static_cast<size_t>(ACount));
  FBufPos += static_cast<Integer>(ACount);
}

void TWriter::SetPosition(Int64 AValue) {
  // Pending bytes belong at the old position, so they must go out before the seek.
  WriteBuffer();
  if (AValue < 0 || FStream->Seek(AValue, soBeginning) != AValue)
    throw EWriteError("Stream write error");
  FBufOrigin = AValue;
}

// [SECTION] Values --------------------------------------------------------------------------------

void TWriter::WriteValue(TValueType AValue) { WriteByte(AValue); }

void TWriter::WriteSignature() { Write(FilerSignature, 4); }

void TWriter::WritePrefix(TFilerFlags AFlags, Integer AChildPos) {
  // Without flags no byte is written at all, and the class name's length byte then stands in this
  // place. A prefix is told apart by its high nibble, F, with the flags in the low bits.
  if (AFlags.Empty()) return;
  WriteByte(static_cast<Byte>(0xF0 | AFlags.Bits()));
  if (AFlags.Contains(ffChildPos)) WriteInteger(AChildPos);
}

void TWriter::WriteInteger(Int64 AValue) {
  // The value alone picks the shortest form, whatever the property's type: 127 takes vaInt8 and
  // one byte, 128 takes vaInt16, 40000 takes vaInt32 and 3000000000 takes vaInt64.
  if (AValue >= -128 && AValue <= 127) {
    WriteByte(vaInt8);
    WriteByte(static_cast<Byte>(static_cast<int8_t>(AValue)));
  } else if (AValue >= -32768 && AValue <= 32767) {
    WriteByte(vaInt16);
    int16_t V = static_cast<int16_t>(AValue);
    Write(&V, 2);
  } else if (AValue >= std::numeric_limits<Integer>::min() &&
             AValue <= std::numeric_limits<Integer>::max()) {
    WriteByte(vaInt32);
    int32_t V = static_cast<int32_t>(AValue);
    Write(&V, 4);
  } else {
    WriteByte(vaInt64);
    Write(&AValue, 8);
  }
}

void TWriter::WriteFloat(Extended AValue) {
  Byte Bytes[10];
  // The stream form has ten bytes, so the value is converted and not copied from memory, where its
  // size may differ.
  ExtendedToBytes(AValue, Bytes);
  WriteByte(vaExtended);
  Write(Bytes, 10);
}

void TWriter::WriteSingle(Single AValue) {
  WriteByte(vaSingle);
  Write(&AValue, 4);
}

void TWriter::WriteCurrency(Currency AValue) {
  WriteByte(vaCurrency);
  Write(&AValue.Value, 8);
}

void TWriter::WriteDate(TDateTime AValue) {
  Double V = AValue;
  WriteByte(vaDate);
  Write(&V, 8);
}

void TWriter::WriteStr(const String& AValue) {
  // The length has a single byte to go in and counts bytes, not characters. The check comes before
  // any output, so a refused name leaves nothing behind.
  if (AValue.size() > static_cast<size_t>(MaxShortString))
    throw EWriteError::CreateFmt("Name too long for a component stream: %s...",
                                 {AValue.substr(0, 64)});
  WriteByte(static_cast<Byte>(AValue.size()));
  Write(AValue.data(), static_cast<Int64>(AValue.size()));
}

void TWriter::WriteIdent(const String& AIdent) {
  // These words have value tags of their own and are written as that tag alone, in any letter
  // case. An enumeration value named True, coming from WriteOrdinalProp, thus takes one byte and
  // no text.
  if (SameText(AIdent, "False"))
    WriteValue(vaFalse);
  else if (SameText(AIdent, "True"))
    WriteValue(vaTrue);
  else if (SameText(AIdent, "Null"))
    WriteValue(vaNull);
  else if (SameText(AIdent, "nil"))
    WriteValue(vaNil);
  else {
    WriteValue(vaIdent);
    WriteStr(AIdent);
  }
}

void TWriter::WriteLength(Int64 ALength) {
  // The length field is a signed 32-bit number, so 2147483647 is the largest that fits.
  if (ALength > std::numeric_limits<Integer>::max())
    throw EWriteError("Value too long for a component stream");
  Integer Length = static_cast<Integer>(ALength);
  Write(&Length, 4);
}

void TWriter::WriteUTF8Str(const String& AValue) {
  WriteByte(vaUTF8String);
  WriteLength(static_cast<Int64>(AValue.size()));
  Write(AValue.data(), static_cast<Int64>(AValue.size()));
}

namespace {

void WriteWideUnits(TWriter* AWriter, const WideString& AValue) {
  AWriter->WriteValue(vaWString);
  if (AValue.size() > static_cast<size_t>(std::numeric_limits<Integer>::max()))
    throw EWriteError("Value too long for a component stream");
  // The count is in UTF-16 units, not bytes: three units are announced as 3 and followed by 6
  // bytes.
  Integer Units = static_cast<Integer>(AValue.size());
  AWriter->Write(&Units, 4);
  std::vector<Byte> Bytes(AValue.size() * 2);
  for (size_t I = 0; I < AValue.size(); ++I) {
    // Low byte first, whatever the machine's byte order: U+20AC becomes AC 20.
    Bytes[2 * I] = static_cast<Byte>(AValue[I] & 0xFF);
    Bytes[2 * I + 1] = static_cast<Byte>(AValue[I] >> 8);
  }
  AWriter->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
}

}  // namespace

void TWriter::WriteString(const String& AValue) {
  // ASCII text needs no choice of encoding, only of length field: one byte up to MaxShortString,
  // four bytes beyond it.
  if (IsPureAscii(AValue)) {
    if (AValue.size() <= static_cast<size_t>(MaxShortString)) {
      WriteByte(vaString);
      WriteByte(static_cast<Byte>(AValue.size()));
    } else {
      WriteByte(vaLString);
      WriteLength(static_cast<Int64>(AValue.size()));
    }
    Write(AValue.data(), static_cast<Int64>(AValue.size()));
    return;
  }
  // Malformed UTF-8 is repaired by a round trip through UTF-16, because Utf16Units counts
  // correctly only on well-formed text. The stream then holds the repaired text, not the original
  // bytes.
  const String Text = IsValidUTF8(AValue) ? AValue : WideToUTF8(UTF8ToWide(AValue));
  // UTF-8 is chosen only when strictly shorter than two bytes per unit. "aé" is 3 bytes against 4
  // and goes as UTF-8; "é" alone is 2 against 2 and goes as UTF-16, as does "€" with 3 against 2.
  if (Text.size() < 2 * Utf16Units(Text))
    WriteUTF8Str(Text);
  else
    WriteWideUnits(this, UTF8ToWide(Text));
}

void TWriter::WriteWideString(const WideString& AValue) {
  // An unpaired surrogate has no UTF-8 form, so such text keeps its raw units; anything else
  // shares WriteString's choice of the compact form.
  if (IsWellFormedUTF16(AValue))
    WriteString(WideToUTF8(AValue));
  else
    WriteWideUnits(this, AValue);
}

// A character travels as a string of length one, so 'A' becomes vaString, 1, 'A', and a lone
// surrogate takes the raw UTF-16 route.
void TWriter::WriteChar(Char AValue) { WriteWideString(WideString(1, AValue)); }

void TWriter::WriteSet(PTypeInfo ASetType, Integer AValue) {
  PTypeInfo Element = ASetType ? ASetType->CompType : nullptr;
  WriteValue(vaSet);
  // Unsigned, so that element 31 can be tested like the others. A value of 5 has bits 0 and 2 set
  // and writes the names of those two elements.
  auto Bits = static_cast<Cardinal>(AValue);
  for (Integer I = 0; I < 32; ++I)
    if (Bits & (Cardinal(1) << I)) {
      String Name = GetEnumName(Element, I);
      // A bit past the element type has no name and cannot be stored.
      if (!Name.empty()) WriteStr(Name);
    }
  // The empty name, a single zero byte, ends the set; an empty set is just the tag and this byte.
  WriteStr(String());
}

void TWriter::WriteBinary(const void* AData, Int64 ACount) {
  WriteValue(vaBinary);
  WriteLength(ACount);
  Write(AData, ACount);
}

// [SECTION] Properties ----------------------------------------------------------------------------

void TWriter::DefineProperty(const String& AName, TReaderProc, TWriterProc AWriteData,
                             bool AHasData) {
  // Without data not even the name is written, since a name must be followed by a value.
  if (!AHasData || !AWriteData.IsCallable()) return;
  WritePropName(AName);
  AWriteData(this);
}

void TWriter::DefineBinaryProperty(const String& AName, TStreamProc, TStreamProc AWriteData,
                                   bool AHasData) {
  if (!AHasData || !AWriteData.IsCallable()) return;
  // The length precedes the bytes in the stream, so the data is gathered in memory first. The name
  // is written after AWriteData has returned, so a callback that raises leaves no name without a
  // value.
  TMemoryStream* Data = TMemoryStream::Create();
  try {
    AWriteData(Data);
    WritePropName(AName);
    WriteBinary(Data->Memory(), Data->GetSize());
  } catch (...) {
    Data->Free();
    throw;
  }
  Data->Free();
}

void TWriter::WritePropName(const String& AName) { WriteStr(FPropPath + AName); }

// Decides whether FAncestor can serve as the base of comparison for AProp. When it cannot,
// WriteProperty compares with the default instead.
bool TWriter::AncestorValidFor(TPersistent* AInstance, PPropInfo AProp) const {
  if (!FAncestor) return false;
  // The root is compared with an ancestor of its parent class (an inherited form), anything else
  // only with an ancestor of its own class. The property must exist on the ancestor too.
  if (FAncestor->ClassType() != AInstance->ClassType() && AInstance != FRoot &&
      AInstance != FLookupRoot)
    return false;
  return AProp->Owner && FAncestor->InheritsFrom(AProp->Owner);
}

void TWriter::WriteProperties(TPersistent* AInstance) {
  for (PPropInfo P : GetPropInfos(AInstance->ClassType()))
    if (P->HasGetter() && IsStoredProp(AInstance, P)) WriteProperty(AInstance, P);
  // Comes after the published properties; the object calls back into DefineProperty and
  // DefineBinaryProperty for data that has no published property.
  AInstance->DefineProperties(this);
}

void TWriter::WriteProperty(TPersistent* AInstance, PPropInfo AProp) {
  TPersistent* Ancestor = AncestorValidFor(AInstance, AProp) ? FAncestor : nullptr;
  switch (AProp->PropType->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
      // A property that cannot be set could not be loaded again, so it is skipped. Objects are
      // passed on without this test, because a sub-object's own properties may still be settable.
      if (AProp->HasSetter()) WriteOrdinalProp(AInstance, AProp, Ancestor);
      break;
    case tkInt64: {
      if (!AProp->HasSetter()) break;
      Int64 V = GetInt64Prop(AInstance, AProp);
      // Without a default, an Int64 property is at its default when 0.
      Int64 Default = AProp->Default != NoDefault ? AProp->Default : 0;
      if (Ancestor ? V == GetInt64Prop(Ancestor, AProp) : V == Default) break;
      WritePropName(AProp->Name);
      WriteInteger(V);
      break;
    }
    case tkFloat:
      if (AProp->HasSetter()) WriteFloatProp(AInstance, AProp, Ancestor);
      break;
    case tkString:
    case tkLString:
    case tkUString: {
      if (!AProp->HasSetter()) break;
      String V = GetStrProp(AInstance, AProp);
      // Empty is the default only when there is no ancestor. If the ancestor holds "OK" and this
      // instance "", the empty string is written to override the inherited text.
      if (Ancestor ? V == GetStrProp(Ancestor, AProp) : V.empty()) break;
      WritePropName(AProp->Name);
      WriteString(V);
      break;
    }
    case tkWString: {
      if (!AProp->HasSetter()) break;
      WideString V = GetWideStrProp(AInstance, AProp);
      if (Ancestor ? V == GetWideStrProp(Ancestor, AProp) : V.empty()) break;
      WritePropName(AProp->Name);
      WriteWideString(V);
      break;
    }
    case tkClass:
      WriteObjectProp(AInstance, AProp, Ancestor);
      break;
    case tkMethod:
      if (AProp->HasSetter()) WriteMethodProp(AInstance, AProp, Ancestor);
      break;
    case tkVariant: {
      if (!AProp->HasSetter()) break;
      Variant V = GetVariantProp(AInstance, AProp);
      if (Ancestor ? V == GetVariantProp(Ancestor, AProp) : V.IsEmpty()) break;
      WritePropName(AProp->Name);
      WriteVariant(V);
      break;
    }
    default:
      break;
  }
}

void TWriter::WriteVariant(const Variant& AValue) {
  switch (VarType(AValue) & varTypeMask) {
    case varEmpty:
      WriteValue(vaNil);
      break;
    case varNull:
      WriteValue(vaNull);
      break;
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64:
      WriteInteger(AValue.AsInt64());
      break;
    case varSingle:
      WriteSingle(static_cast<Single>(AValue.AsDouble()));
      break;
    case varDouble:
      WriteFloat(AValue.AsExtended());
      break;
    case varCurrency:
      WriteCurrency(AValue.AsCurrency());
      break;
    case varDate:
      WriteDate(AValue.AsDateTime());
      break;
    case varBoolean:
      WriteBoolean(AValue.AsBoolean());
      break;
    case varOleStr:
      WriteWideString(AValue.AsWideString());
      break;
    case varString:
    case varUString:
      WriteString(AValue.AsString());
      break;
    default:
      throw EWriteError::CreateFmt("Invalid variant type for %s",
                                   {FPropPath.empty() ? String("a property") : FPropPath});
  }
}

void TWriter::WriteOrdinalProp(TPersistent* AInstance, PPropInfo AProp, TPersistent* AAncestor) {
  PTypeInfo Type = AProp->PropType;
  // Ordinal values travel as 32 bits (sets as their low 32 bits).
  auto Value = static_cast<Integer>(GetOrdProp(AInstance, AProp));
  // With an ancestor the declared default plays no part: ancestor 3, value 0 and default 0 still
  // writes 0. With neither ancestor nor default the value is always written, even 0, unlike Int64
  // and floating-point properties.
  if (AAncestor) {
    if (Value == static_cast<Integer>(GetOrdProp(AAncestor, AProp))) return;
  } else if (AProp->Default != NoDefault && Value == AProp->Default) {
    return;
  }
  switch (Type->Kind) {
    case tkInteger: {
      String Ident;
      // An integer type may have a converter to names. A value the converter does not know is
      // written as a number.
      TIntToIdent Convert = FindIntToIdent(Type);
      WritePropName(AProp->Name);
      if (Convert && Convert(Value, Ident))
        WriteIdent(Ident);
      else
        WriteInteger(Value);
      break;
    }
    case tkChar:
    case tkWChar:
      WritePropName(AProp->Name);
      WriteChar(static_cast<Char>(Value));
      break;
    case tkEnumeration: {
      String Name = GetEnumName(Type, Value);
      // A value outside the enumeration has no name and cannot be stored.
      if (Name.empty()) return;
      WritePropName(AProp->Name);
      WriteIdent(Name);
      break;
    }
    case tkSet:
      WritePropName(AProp->Name);
      WriteSet(Type, Value);
      break;
    default:
      break;
  }
}

void TWriter::WriteFloatProp(TPersistent* AInstance, PPropInfo AProp, TPersistent* AAncestor) {
  Extended Value = GetFloatProp(AInstance, AProp);
  // The comparison is exact, without a tolerance, so the smallest difference from the ancestor is
  // stored.
  if (AAncestor ? Value == GetFloatProp(AAncestor, AProp) : Value == 0) return;
  WritePropName(AProp->Name);
  switch (AProp->PropType->FloatType) {
    case ftSingle:
      WriteSingle(ExtendedToSingle(Value));
      break;
    case ftCurr:
      WriteCurrency(Currency::FromExtended(Value));
      break;
    default:
      if (IsDateType(AProp->PropType))
        WriteDate(ExtendedToDouble(Value));
      else
        WriteFloat(Value);
      break;
  }
}

String TWriter::ReferenceName(TComponent* AComponent, TComponent* ALookupRoot) {
  // Builds the name by which a reader can find the component, seen from ALookupRoot. An empty
  // result means it cannot be named, and WriteObjectProp then leaves the property out.
  if (AComponent == ALookupRoot) return "Owner";
  TComponent* Owner = AComponent->GetOwner();
  if (Owner && Owner == ALookupRoot) return AComponent->GetName();
  if (AComponent->GetName().empty()) return String();
  if (!Owner) return AComponent->GetName() + ".Owner";
  if (Owner->GetName().empty()) return String();
  // For Button1 in inline Frame1 on Form2, seen from Form1, the recursion first yields
  // "Form2.Frame1" and the result is "Form2.Frame1.Button1". When Form2 is itself the lookup root,
  // it is "Frame1.Button1".
  if (Owner->GetComponentState().Contains(csInline)) {
    // A component of an inline frame: the frame's own name first.
    String OwnerName = ReferenceName(Owner, ALookupRoot);
    return OwnerName.empty() ? String() : OwnerName + "." + AComponent->GetName();
  }
  return Owner->GetName() + "." + AComponent->GetName();
}

void TWriter::WriteObjectProp(TPersistent* AInstance, PPropInfo AProp, TPersistent* AAncestor) {
  TObject* Value = GetObjectProp(AInstance, AProp);
  TObject* AncestorValue = AAncestor ? GetObjectProp(AAncestor, AProp) : nullptr;
  auto* Component = dynamic_cast<TComponent*>(Value);
  // Only a subcomponent owned by this very instance is written out in place. One that belongs to
  // another component is treated as a reference, like any other component.
  bool SubComponent = Component && Component->GetComponentStyle().Contains(csSubComponent) &&
                      Component->GetOwner() == AInstance;
  if (Component && !SubComponent) {
    // A reference to another component, by name.
    if (!AProp->HasSetter()) return;
    auto* AncestorComponent = dynamic_cast<TComponent*>(AncestorValue);
    // A reference also counts as unchanged when it points to the counterpart of the ancestor's
    // target: Button1 owned by this root matches Button1 owned by the ancestor root, though they
    // are two objects.
    if (AAncestor && (Component == AncestorComponent ||
                      (AncestorComponent && Component->GetOwner() == FLookupRoot &&
                       AncestorComponent->GetOwner() == FRootAncestor &&
                       SameText(Component->GetName(), AncestorComponent->GetName()))))
      return;
    String Name = ReferenceName(Component, FLookupRoot);
    if (Name.empty()) return;
    WritePropName(AProp->Name);
    // Always vaIdent, also for a component named True or nil.
    WriteValue(vaIdent);
    WriteStr(Name);
  } else if (auto* Collection = dynamic_cast<TCollection*>(Value)) {
    auto* AncestorCollection = dynamic_cast<TCollection*>(AncestorValue);
    if (AAncestor ? CollectionsEqual(Collection, AncestorCollection) : Collection->GetCount() == 0)
      return;
    WritePropName(AProp->Name);
    WriteCollection(Collection);
  } else if (auto* Sub = dynamic_cast<TPersistent*>(Value)) {
    // A persistent sub-object: its properties under dotted names ("Font.Name").
    TNestingGuard Guard(FDepth, true);
    TRestore<String> OuterPath(FPropPath);
    TRestore<TPersistent*> OuterAncestor(FAncestor);
    FPropPath += AProp->Name + ".";
    // Each sub-property is compared with the same one of the ancestor's sub-object, or with its
    // default when there is none. If nothing differs, the sub-object leaves no trace in the
    // stream.
    FAncestor = dynamic_cast<TPersistent*>(AncestorValue);
    WriteProperties(Sub);
  } else if (!Value && AncestorValue && AProp->HasSetter()) {
    // The ancestor has an object here and this instance has none, so an explicit nil must undo the
    // inherited one.
    WritePropName(AProp->Name);
    WriteValue(vaNil);
  }
}

void TWriter::WriteMethodProp(TPersistent* AInstance, PPropInfo AProp, TPersistent* AAncestor) {
  TMethod Method = GetMethodProp(AInstance, AProp);
  void* AncestorCode = AAncestor ? GetMethodProp(AAncestor, AProp).Code : nullptr;
  // Only the code address is compared; the Data part belongs to the particular instance and
  // differs between a form and its ancestor. No handler on either side also ends here.
  if (Method.Code == AncestorCode) return;
  // Reached only when the ancestor has a handler, which the nil clears.
  if (!Method.Code) {
    WritePropName(AProp->Name);
    WriteValue(vaNil);
    return;
  }
  String Name = FRoot ? FRoot->MethodName(Method.Code) : String();
  FOnFindMethodName(this, Method, Name);
  // Code that is no published method of the root has no name in a stream.
  if (Name.empty()) return;
  WritePropName(AProp->Name);
  WriteValue(vaIdent);
  WriteStr(Name);
}

bool TWriter::CollectionsEqual(TCollection* A, TCollection* B) {
  // A missing collection counts as an empty one.
  if (!A || !B) return (A ? A->GetCount() : 0) == (B ? B->GetCount() : 0);
  if (A->GetCount() != B->GetCount()) return false;
  // Equal when they stream to the same bytes, each against its own root.
  auto Stream = [](TCollection* AValue, TComponent* ARoot, TComponent* ALookupRoot) {
    TMemoryStream* M = TMemoryStream::Create();
    TWriter* W = TWriter::Create(M, 1024);
    try {
      W->SetRoot(ARoot);
      W->FLookupRoot = ALookupRoot;
      W->WriteCollection(AValue);
      // Freeing the writer flushes its buffer into M; before that, M's size and contents would
      // lack the tail.
      W->Free();
    } catch (...) {
      W->Free();
      M->Free();
      throw;
    }
    return M;
  };
  TMemoryStream* SA = Stream(A, FRoot, FLookupRoot);
  TMemoryStream* SB = nullptr;
  try {
    // Names in B are resolved from the ancestor's root, so that an item referring to Button1 gives
    // the same bytes in both collections although the two buttons are different objects.
    SB = Stream(B, FRootAncestor, FRootAncestor);
  } catch (...) {
    SA->Free();
    throw;
  }
  bool Equal = SA->GetSize() == SB->GetSize() &&
               std::memcmp(SA->Memory(), SB->Memory(), static_cast<size_t>(SA->GetSize())) == 0;
  SA->Free();
  SB->Free();
  return Equal;
}

void TWriter::WriteCollection(TCollection* AValue) {
  TNestingGuard Guard(FDepth, true);
  WriteValue(vaCollection);
  // A null collection is written like an empty one: the tag and the closing list end.
  if (AValue) {
    // Items are written in full: they have no ancestor.
    TRestore<TPersistent*> OuterAncestor(FAncestor);
    TRestore<String> OuterPath(FPropPath);
    FAncestor = nullptr;
    // Property names inside an item start at the item, so an enclosing path such as "Grid." must
    // not be put before them.
    FPropPath.clear();
    for (Integer I = 0; I < AValue->GetCount(); ++I) {
      WriteListBegin();
      WriteProperties(AValue->GetItem(I));
      WriteListEnd();
    }
  }
  WriteListEnd();
}

// [SECTION] Components ----------------------------------------------------------------------------

void TWriter::SetClassNameOverride(TClass AClass, const String& AName) {
  // Cut to what WriteStr's length byte can hold; WriteData still applies its own class name limit.
  FClassNames[AClass] = CutUTF8(AName, MaxShortString);
}

void TWriter::ClearClassNameOverride(TClass AClass) { FClassNames.erase(AClass); }

String TWriter::StreamedClassName(TClass AClass) const {
  auto It = FClassNames.find(AClass);
  return It != FClassNames.end() ? It->second : AClass->ClassName();
}

void TWriter::AddAncestorChild(void* AData, TComponent* AChild) {
  static_cast<TAncestorList*>(AData)->Items.push_back(AChild);
}

TComponent* TWriter::TAncestorList::Find(const String& AName) {
  if (AName.empty()) return nullptr;
  // Below this many children a search beats building an index.
  constexpr size_t IndexThreshold = 16;
  if (Items.size() < IndexThreshold) {
    for (TComponent* C : Items)
      if (SameText(C->GetName(), AName)) return C;
    return nullptr;
  }
  // Built at the first lookup and not updated later, so Items must be complete by then. emplace
  // keeps the first of several equal names, and upper case ignores letter case, so the result
  // matches that of the short search above.
  if (Index.empty())
    for (TComponent* C : Items)
      if (!C->GetName().empty()) Index.emplace(UpperCase(C->GetName()), C);
  auto It = Index.find(UpperCase(AName));
  return It == Index.end() ? nullptr : It->second;
}

void TWriter::WriteDescendent(TComponent* ARoot, TComponent* AAncestor) {
  // WriteComponent keeps this FAncestor for the root as long as no FAncestorList is set. A null
  // AAncestor makes the properties compare with their defaults.
  FRootAncestor = AAncestor;
  FAncestor = AAncestor;
  SetRoot(ARoot);
  WriteSignature();
  WriteComponent(ARoot);
}

namespace {

void MarkWriting(TComponent* AComponent, bool AValue) {
  auto Mark = [AValue](TComponent* C) {
    if (AValue)
      C->IncludeState(csWriting);
    else
      C->ExcludeState(csWriting);
  };
  Mark(AComponent);
  // Subcomponents are written as part of their owner and do not pass through WriteComponent as
  // references do, so they are marked here. Other owned components are left alone.
  for (Integer I = 0; I < AComponent->GetComponentCount(); ++I) {
    TComponent* Owned = AComponent->GetComponents(I);
    if (Owned->GetComponentStyle().Contains(csSubComponent)) Mark(Owned);
  }
}

}  // namespace

void TWriter::WriteComponent(TComponent* AComponent) {
  TNestingGuard Guard(FDepth, true);
  TRestore<TPersistent*> OuterAncestor(FAncestor);
  TRestore<TComponent*> OuterRootAncestor(FRootAncestor);
  MarkWriting(AComponent, true);
  try {
    // The ancestor of a child is the ancestor's child of the same name.
    if (FAncestorList) FAncestor = FAncestorList->Find(AComponent->GetName());
    // The handler deals in components, so it is skipped when FAncestor is some other persistent
    // object; this test is also what makes the cast below valid. FRootAncestor is handed over too,
    // hence its restore on leaving.
    if (FOnFindAncestor.IsCallable() && (!FAncestor || dynamic_cast<TComponent*>(FAncestor))) {
      TComponent* Ancestor = static_cast<TComponent*>(FAncestor);
      FOnFindAncestor(this, AComponent, AComponent->GetName(), Ancestor, FRootAncestor);
      FAncestor = Ancestor;
    }
    AComponent->WriteState(this);
  } catch (...) {
    // The writing state must not outlast a failed write.
    MarkWriting(AComponent, false);
    throw;
  }
  MarkWriting(AComponent, false);
}

void TWriter::WriteData(TComponent* AInstance) {
  auto* Ancestor = dynamic_cast<TComponent*>(FAncestor);
  TComponentState State = AInstance->GetComponentState();
  TFilerFlags Flags;
  if (State.Contains(csInline)) {
    // An inline frame that comes from an ancestor form is inherited; written against its frame
    // module it is inline.
    if (Ancestor && State.Contains(csAncestor) && FAncestorList)
      Flags.Include(ffInherited);
    else
      Flags.Include(ffInline);
  } else if (Ancestor) {
    Flags.Include(ffInherited);
  }
  // FAncestorPos is the next ancestor child expected, FChildPos the place among the children
  // written. With ancestor children A, B and children A, New, B, C: A matches, New is flagged with
  // position 1, and B matches because New did not advance FAncestorPos. C comes after the
  // ancestor's list is used up and needs no position.
  bool InAncestorList =
      FAncestorList && FAncestorPos < static_cast<Integer>(FAncestorList->Items.size());
  if (InAncestorList &&
      (!Ancestor || FAncestorList->Items[static_cast<size_t>(FAncestorPos)] != Ancestor))
    Flags.Include(ffChildPos);
  WritePrefix(Flags, FChildPos);
  // Advanced only after the prefix is written, which needs this child's own position.
  if (InAncestorList) {
    if (Ancestor) ++FAncestorPos;
    ++FChildPos;
  }
  String ClassName = StreamedClassName(AInstance->ClassType());
  // With no prefix the length byte comes first, and a length of 240 (0xF0) or more would read as a
  // prefix.
  if (ClassName.size() > static_cast<size_t>(MaxClassNameLength))
    throw EWriteError::CreateFmt("Class name too long for a component stream: %s...",
                                 {ClassName.substr(0, 64)});
  WriteStr(ClassName);
  WriteStr(AInstance->GetName());
  WriteProperties(AInstance);
  // Ends the properties; a second list end at the bottom ends the children.
  WriteListEnd();

  // The children get a list and counters of their own, and the restores let this component's next
  // sibling go on where its level stopped.
  TRestore<TAncestorList*> OuterList(FAncestorList);
  TRestore<Integer> OuterPos(FAncestorPos);
  TRestore<Integer> OuterChildPos(FChildPos);
  TRestore<TComponent*> OuterLookupRoot(FLookupRoot);
  TRestore<TComponent*> OuterRootAncestor(FRootAncestor);
  TAncestorList AncestorChildren;
  FAncestorList = nullptr;
  if (Ancestor) {
    // Children of an inline ancestor are looked up from that frame, just as FLookupRoot moves to
    // the frame on this side.
    if (Ancestor->GetComponentState().Contains(csInline)) FRootAncestor = Ancestor;
    Ancestor->GetChildren(TGetChildProc::Bind(&AddAncestorChild, &AncestorChildren), FRootAncestor);
    FAncestorList = &AncestorChildren;
  }
  FAncestorPos = 0;
  FChildPos = 0;
  TComponent* ChildRoot = FRoot;
  if (State.Contains(csInline)) {
    // Names inside an inline frame are relative to the frame, which lists its own components.
    FLookupRoot = AInstance;
    ChildRoot = AInstance;
  }
  // Even when children are ignored, the list end below is still written, so the component keeps
  // its form with an empty child list.
  if (!FIgnoreChildren)
    AInstance->GetChildren(TGetChildProc::Bind<&TWriter::WriteComponent>(this), ChildRoot);
  WriteListEnd();
}

// [SECTION] String lists --------------------------------------------------------------------------

void WriteStringsProperty(TStrings* AStrings, TWriter* AWriter) {
  // Only the strings are stored, in index order; the objects beside them are not. An empty list is
  // just the two markers.
  AWriter->WriteListBegin();
  for (Integer I = 0; I < AStrings->GetCount(); ++I) AWriter->WriteString(AStrings->Get(I));
  AWriter->WriteListEnd();
}
