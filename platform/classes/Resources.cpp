// Named resources.

#include "classes/Resources.h"

#include "rtl/TypInfo.h"

#include <map>

namespace {

// Keeps one sorted map from an upper-cased type-and-name key to a data pointer and size.
// Registration fills it, FindResource looks up one entry, and ResourceNames walks the run of keys
// that share a type prefix. The stream class looks up its entry once, when it is constructed, and
// then reads that memory directly.
String Key(const String& AType, const String& AName) { return UpperCase(AType + '\x1f' + AName); }

// A function-local static: the resources library registers from its own static initialiser.
std::map<String, TResourceData>& Table() {
  static std::map<String, TResourceData> T;
  return T;
}

}  // namespace

void RegisterResource(const String& AType, const String& AName, const unsigned char* AData,
                      size_t ASize) {
  Table()[Key(AType, AName)] = TResourceData{AData, ASize};
}

const TResourceData* FindResource(const String& AType, const String& AName) {
  auto It = Table().find(Key(AType, AName));
  return It == Table().end() ? nullptr : &It->second;
}

std::vector<String> ResourceNames(const String& AType) {
  std::vector<String> R;
  String Prefix = Key(AType, "");
  // The separator is part of the prefix, so listing PNG does not catch a type PNGX; the first key
  // without the prefix ends the run.
  for (auto It = Table().lower_bound(Prefix); It != Table().end(); ++It) {
    if (It->first.compare(0, Prefix.size(), Prefix) != 0) break;
    R.push_back(It->first.substr(Prefix.size()));
  }
  return R;
}

DEFINE_CLASS(TResourceStream, "Classes") {}

TResourceStream::TResourceStream(const String& AName, const String& AType) {
  const TResourceData* Data = FindResource(AType, AName);
  if (!Data) throw EResNotFound::CreateFmt("Resource %s not found", {AName});
  // The data lives for the whole run and is never written through this pointer.
  SetPointer(const_cast<unsigned char*>(Data->Data), static_cast<Int64>(Data->Size));
}

Int64 TResourceStream::Write(const void*, Int64) {
  throw EStreamError("Can't write to a read-only resource stream");
}
