// Placeholder Format until the full implementation lands: %s and %d only.

#include "rtl/SysUtils.h"

String Format(const String& AFormat, std::initializer_list<TVarRec> AArgs) {
  String R;
  auto It = AArgs.begin();
  for (size_t I = 0; I < AFormat.size(); ++I) {
    if (AFormat[I] != '%' || I + 1 >= AFormat.size()) {
      R += AFormat[I];
      continue;
    }
    char K = AFormat[++I];
    if (K == '%') {
      R += '%';
    } else if (It != AArgs.end()) {
      if (It->Kind == TVarRec::vtString || It->Kind == TVarRec::vtChar)
        R += It->VString;
      else
        R += std::to_string(It->VInteger);
      ++It;
    }
  }
  return R;
}
