// The filer base, the string list's defined property, identifier maps of integer types, finders
// of other roots, and the text helpers that the stream units share.
//
// TFiler's class description lives with TPersistent's (Persistent.cpp).

#include "classes/Filer.h"

#include "classes/Filer_p.h"
#include "classes/Reader.h"
#include "classes/Strings.h"
#include "classes/Writer.h"

#include <algorithm>
#include <vector>

// Holds what the stream reader and writer share, in three groups. A string list hands its content
// to a filer as a pair of callbacks plus a flag saying whether there is anything to write. Two
// process-wide lists, one of integer-type conversions and one of component finders, are filled by
// registration and searched from the newest entry back, so a later registration hides an earlier
// one until it is removed. The rest are stateless checks and conversions of text bytes, apart from
// the nesting guard, which counts in a variable its caller owns.
DEFINE_CLASS(TFiler, "Classes") {}

// [SECTION] TFiler --------------------------------------------------------------------------------

TFiler::TFiler(TStream* AStream, Integer ABufSize)
    : FStream(AStream), FBufSize(std::max<Integer>(ABufSize, 16)) {
  // FBufSize is already raised to at least 16 here, so a zero or negative ABufSize still gives a
  // usable buffer.
  FBuffer = std::make_unique<Byte[]>(static_cast<size_t>(FBufSize));
}

// Any narrower lookup root set before this call is lost, so an inline frame's lookup root has to
// be set afterwards.
void TFiler::SetRoot(TComponent* AValue) {
  FRoot = AValue;
  FLookupRoot = AValue;
}

// [SECTION] The "Strings" property of string lists ------------------------------------------------

namespace {

void ReadStringsData(void* AData, TReader* AReader) {
  ReadStringsProperty(static_cast<TStrings*>(static_cast<TObject*>(AData)), AReader);
}

void WriteStringsData(void* AData, TWriter* AWriter) {
  WriteStringsProperty(static_cast<TStrings*>(static_cast<TObject*>(AData)), AWriter);
}

}  // namespace

void DefineStringsProperty(TStrings* AStrings, TFiler* AFiler) {
  bool HasData;
  if (TPersistent* Ancestor = AFiler->GetAncestor()) {
    auto* AncestorStrings = dynamic_cast<TStrings*>(Ancestor);
    // An ancestor that is not a string list cannot be compared, so the list is written. A list
    // that is empty while its ancestor's is not also counts as different and is written, which
    // keeps the emptying from being lost.
    HasData = !AncestorStrings || !AStrings->Equals(AncestorStrings);
  } else {
    HasData = AStrings->GetCount() > 0;
  }
  // The callbacks cast this pointer back through TObject*, so it must be stored as a TObject*. A
  // void* made from another base or from TStrings* directly need not hold the same address.
  void* Data = static_cast<void*>(static_cast<TObject*>(AStrings));
  AFiler->DefineProperty("Strings", TReaderProc::Bind(&ReadStringsData, Data),
                         TWriterProc::Bind(&WriteStringsData, Data), HasData);
}

// [SECTION] Identifier maps of integer types ------------------------------------------------------

namespace {

struct TIntConsts {
  PTypeInfo Type;
  TIdentToInt IdentToInt;
  TIntToIdent IntToIdent;
};

// The list is created on first use, so registrations made by static initialisers of other units
// find it ready.
std::vector<TIntConsts>& IntConstList() {
  static std::vector<TIntConsts> List;
  return List;
}

// The result points into the vector and is valid only until the next registration or removal; the
// callers copy the function pointer out at once.
const TIntConsts* FindIntConsts(PTypeInfo AType) {
  const auto& List = IntConstList();
  for (auto It = List.rbegin(); It != List.rend(); ++It)
    if (It->Type == AType) return &*It;
  return nullptr;
}

}  // namespace

void RegisterIntegerConsts(PTypeInfo AIntegerType, TIdentToInt AIdentToInt,
                           TIntToIdent AIntToIdent) {
  // Duplicates are kept: registering the same triple twice takes two removals to undo.
  IntConstList().push_back({AIntegerType, AIdentToInt, AIntToIdent});
}

void UnRegisterIntegerConsts(PTypeInfo AIntegerType, TIdentToInt AIdentToInt,
                             TIntToIdent AIntToIdent) {
  auto& List = IntConstList();
  for (auto It = List.begin(); It != List.end(); ++It)
    if (It->Type == AIntegerType && It->IdentToInt == AIdentToInt &&
        It->IntToIdent == AIntToIdent) {
      // Erasing invalidates the iterator, so the loop must end here. One call removes one entry,
      // and an earlier registration for the type may take effect again.
      List.erase(It);
      return;
    }
}

TIntToIdent FindIntToIdent(PTypeInfo AIntegerType) {
  const TIntConsts* C = FindIntConsts(AIntegerType);
  return C ? C->IntToIdent : nullptr;
}

TIdentToInt FindIdentToInt(PTypeInfo AIntegerType) {
  const TIntConsts* C = FindIntConsts(AIntegerType);
  return C ? C->IdentToInt : nullptr;
}

// AInt is left untouched when no name matches, so callers must test the result before using it.
bool IdentToInt(const String& AIdent, Integer& AInt, const TIdentMapEntry* AMap, size_t ACount) {
  for (size_t I = 0; I < ACount; ++I)
    if (SameText(AMap[I].Name, AIdent)) {
      AInt = AMap[I].Value;
      return true;
    }
  return false;
}

bool IntToIdent(Integer AInt, String& AIdent, const TIdentMapEntry* AMap, size_t ACount) {
  for (size_t I = 0; I < ACount; ++I)
    if (AMap[I].Value == AInt) {
      AIdent = AMap[I].Name;
      return true;
    }
  return false;
}

// [SECTION] Components of other roots -------------------------------------------------------------

namespace {

std::vector<TFindGlobalComponent>& GlobalFinders() {
  static std::vector<TFindGlobalComponent> List;
  return List;
}

}  // namespace

void RegisterFindGlobalComponent(TFindGlobalComponent AFinder) {
  auto& List = GlobalFinders();
  // A finder that is already listed keeps its old place; registering it again does not make it the
  // newest.
  if (std::find(List.begin(), List.end(), AFinder) == List.end()) List.push_back(AFinder);
}

void UnregisterFindGlobalComponent(TFindGlobalComponent AFinder) {
  auto& List = GlobalFinders();
  List.erase(std::remove(List.begin(), List.end(), AFinder), List.end());
}

TComponent* FindGlobalComponent(const String& AName) {
  const auto& List = GlobalFinders();
  // The first finder with a result ends the search. A finder must not register or unregister
  // finders while it runs, because that can invalidate these iterators.
  for (auto It = List.rbegin(); It != List.rend(); ++It)
    if (TComponent* C = (*It)(AName)) return C;
  return nullptr;
}

// [SECTION] Shared helpers ------------------------------------------------------------------------

namespace fw_stream {

const char* const SReadError = "Stream read error";
const char* const SInvalidImage = "Invalid stream format";
const char* const SInvalidPropertyValue = "Invalid property value";
const char* const SUnknownProperty = "Property %s does not exist";
const char* const SReadOnlyProperty = "Property is read-only";
const char* const SAncestorNotFound = "Ancestor for '%s' not found";
const char* const SNestingTooDeep = "Stream nesting is deeper than %d levels";
const char* const STooManyObjects = "Stream holds more than %d objects";

TNestingGuard::TNestingGuard(Integer& ADepth, bool AWriting) : FDepth(ADepth) {
  if (++FDepth > MaxStreamNesting) {
    // A constructor that throws gets no destructor call, so the count is taken back here. With the
    // limit of 256, the 257th level raises and leaves the depth at 256.
    --FDepth;
    if (AWriting) throw EWriteError::CreateFmt(SNestingTooDeep, {MaxStreamNesting});
    throw EReadError::CreateFmt(SNestingTooDeep, {MaxStreamNesting});
  }
}

bool IsPureAscii(std::string_view AText) {
  for (char C : AText)
    if (static_cast<unsigned char>(C) >= 0x80) return false;
  return true;
}

bool IsValidUTF8(std::string_view AText) {
  const auto* P = reinterpret_cast<const unsigned char*>(AText.data());
  const auto* End = P + AText.size();
  while (P < End) {
    unsigned char C = *P;
    if (C < 0x80) {
      ++P;
      continue;
    }
    size_t Len;
    uint32_t Min;
    uint32_t Cp;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms of ASCII, and those above 0xF4 only
    // values past 0x10FFFF, so both fall through to the rejection.
    if (C >= 0xC2 && C <= 0xDF) {
      Len = 2, Min = 0x80, Cp = C & 0x1F;
    } else if (C >= 0xE0 && C <= 0xEF) {
      Len = 3, Min = 0x800, Cp = C & 0x0F;
    } else if (C >= 0xF0 && C <= 0xF4) {
      Len = 4, Min = 0x10000, Cp = C & 0x07;
    } else {
      return false;
    }
    // Must come before the continuation bytes are read, or a sequence cut off at the end would be
    // read past the text.
    if (static_cast<size_t>(End - P) < Len) return false;
    for (size_t I = 1; I < Len; ++I) {
      if ((P[I] & 0xC0) != 0x80) return false;
      Cp = (Cp << 6) | (P[I] & 0x3F);
    }
    // Min catches overlong forms: E0 80 80 decodes to 0, below 0x800, and is refused. Surrogate
    // values are refused too.
    if (Cp < Min || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) return false;
    P += Len;
  }
  return true;
}

namespace {

// Windows-1252 at 0x80..0x9F; the five bytes the code page leaves undefined become the C1
// controls of the same number, as the system's own conversion does.
constexpr uint16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Covers code points up to 0xFFFF only, which is enough for the values passed here. For example,
// 0x20AC becomes E2 82 AC.
void AppendUTF8(String& AOut, uint32_t ACp) {
  if (ACp < 0x80) {
    AOut += static_cast<char>(ACp);
  } else if (ACp < 0x800) {
    AOut += static_cast<char>(0xC0 | (ACp >> 6));
    AOut += static_cast<char>(0x80 | (ACp & 0x3F));
  } else {
    AOut += static_cast<char>(0xE0 | (ACp >> 12));
    AOut += static_cast<char>(0x80 | ((ACp >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (ACp & 0x3F));
  }
}

}  // namespace

String Windows1252ToUTF8(std::string_view ABytes) {
  String Result;
  Result.reserve(ABytes.size() + ABytes.size() / 2);
  for (char Ch : ABytes) {
    auto C = static_cast<unsigned char>(Ch);
    // Only 0x80 to 0x9F need the table; from 0xA0 up the byte equals its code point, so E9 becomes
    // C3 A9.
    if (C < 0x80)
      Result += Ch;
    else if (C < 0xA0)
      AppendUTF8(Result, Cp1252High[C - 0x80]);
    else
      AppendUTF8(Result, C);
  }
  return Result;
}

String AnsiBytesToText(std::string_view ABytes) {
  // UTF-8 wins whenever the bytes allow it: C3 A9 stays one letter, while a lone E9 is not valid
  // UTF-8 and is converted from Windows-1252.
  if (IsPureAscii(ABytes) || IsValidUTF8(ABytes)) return String(ABytes);
  return Windows1252ToUTF8(ABytes);
}

// ABytes must hold 2 * AUnits bytes. Joining single bytes makes the result independent of the
// host's byte order and of alignment: AC 20 gives 0x20AC.
WideString WideFromLE(const Byte* ABytes, size_t AUnits) {
  WideString Result(AUnits, u'\0');
  for (size_t I = 0; I < AUnits; ++I)
    Result[I] = static_cast<Char>(ABytes[2 * I] | (ABytes[2 * I + 1] << 8));
  return Result;
}

bool IsWellFormedUTF16(const WideString& AText) {
  for (size_t I = 0; I < AText.size(); ++I) {
    Char C = AText[I];
    if (C >= 0xD800 && C <= 0xDBFF) {
      if (I + 1 >= AText.size() || AText[I + 1] < 0xDC00 || AText[I + 1] > 0xDFFF) return false;
      // Steps over the low half just checked; otherwise the next round would reject it as
      // unpaired.
      ++I;
    } else if (C >= 0xDC00 && C <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

bool IsStreamIdent(std::string_view AText, bool AAllowDots) {
  // Letters past ASCII are UTF-8 sequences.
  if (!IsPureAscii(AText) && !IsValidUTF8(AText)) return false;
  auto IsStart = [](unsigned char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_' || C >= 0x80;
  };
  auto IsPart = [&](unsigned char C) { return IsStart(C) || (C >= '0' && C <= '9'); };
  // True at the start and after each dot, where a digit or another dot is not allowed. With dots
  // enabled "A.B1" passes, while "A..B" and "A.1" fail.
  bool AtStart = true;
  for (char Ch : AText) {
    auto C = static_cast<unsigned char>(Ch);
    if (AtStart) {
      if (!IsStart(C)) return false;
      AtStart = false;
    } else if (C == '.' && AAllowDots) {
      AtStart = true;
    } else if (!IsPart(C)) {
      return false;
    }
  }
  // Still at a start means the text was empty or ended in a dot, and neither is an identifier.
  return !AtStart;
}

}  // namespace fw_stream
