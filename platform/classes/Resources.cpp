// Named resources.

#include "classes/Resources.h"

#include <map>

namespace {

String Key(const String& AType, const String& AName) {
  String K = AType + '\x1f' + AName;
  for (char& C : K)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
  return K;
}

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
  for (auto It = Table().lower_bound(Prefix); It != Table().end(); ++It) {
    if (It->first.compare(0, Prefix.size(), Prefix) != 0) break;
    R.push_back(It->first.substr(Prefix.size()));
  }
  return R;
}
