// Named resources: binary data found at run time by type and name, as the framework finds form
// layouts and bitmaps. The resources library registers its files at start-up.
#pragma once

#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

struct TResourceData {
  const unsigned char* Data = nullptr;
  size_t Size = 0;
};

// Resource types as the resources library names them.
constexpr const char* RT_BITMAP_NAME = "BITMAP";
constexpr const char* RT_RCDATA_NAME = "RCDATA";
constexpr const char* RT_PNG_NAME = "PNG";
constexpr const char* RT_CURSOR_NAME = "CURSOR";

// Registers data that lives for the whole run under a type and a name (both compared ignoring
// case). Registering a name twice replaces the earlier data.
void RegisterResource(const String& AType, const String& AName, const unsigned char* AData,
                      size_t ASize);
// The data of that type and name, or nullptr.
const TResourceData* FindResource(const String& AType, const String& AName);
// The names of every resource of a type, sorted.
std::vector<String> ResourceNames(const String& AType);

// A read-only stream over a registered resource (the framework's TResourceStream). The module
// instance of the framework is not needed: every resource of the process is in one table.
// Raises EResNotFound ("Resource %s not found") when there is no such resource.
class TResourceStream : public TCustomMemoryStream {
  DECLARE_CLASS(TResourceStream, TCustomMemoryStream)
 public:
  TResourceStream(const String& AName, const String& AType);
  // Resources are read-only: writing raises EStreamError.
  Int64 Write(const void* ABuffer, Int64 ACount) override;
};
