// What both stream fuzz targets share: a failure that is not an exception of the framework is a
// finding, and so is a broken round trip.
#pragma once

#include "StreamTestSupport.h"

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void FuzzFinding(const char* AWhat,
                                     const std::string& ADetail = std::string()) {
  std::fprintf(stderr, "FUZZ FINDING: %s\n%s\n", AWhat, ADetail.c_str());
  std::abort();
}

// Reads ABinary into a fresh form, writes what was read, and frees everything: partial reads must
// leave nothing dangling.
inline void ReadIntoComponents(const TBytes& ABinary) {
  TStForm* Root = TStForm::Create(nullptr);
  try {
    ReadFromBytes(ABinary, Root);
  } catch (const Exception&) {
  }
  try {
    WriteToBytes(Root);
  } catch (const Exception&) {
  }
  Root->Free();
}
