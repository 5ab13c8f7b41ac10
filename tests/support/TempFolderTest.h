// A fresh folder per test, removed with everything in it afterwards (also when a test took its
// permissions away), and the file helpers the tests of files share.
#pragma once

#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

// The folder itself, for fixtures that derive from another fixture.
class TTempFolder {
 public:
  TTempFolder() {
    char Template[] = "/tmp/fw-test-XXXXXX";
    if (::mkdtemp(Template)) FDir = Template;
  }
  ~TTempFolder() {
    if (FDir.empty()) return;
    namespace fs = std::filesystem;
    std::error_code Ignored;
    fs::permissions(FDir, fs::perms::owner_all, fs::perm_options::add, Ignored);
    fs::remove_all(FDir, Ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  String PathOf(const String& AName) const { return FDir + "/" + AName; }
  static void WriteFile(const String& APath, const String& AText) {
    std::ofstream(APath, std::ios::binary) << AText;
  }
  static String ReadFile(const String& APath) {
    std::ifstream In(APath, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  // The names in the folder.
  std::set<String> Entries() const {
    std::set<String> Result;
    for (const auto& E : std::filesystem::directory_iterator(FDir))
      Result.insert(E.path().filename().string());
    return Result;
  }

  String FDir;
};

class TTempFolderTest : public ::testing::Test, public TTempFolder {
 protected:
  void SetUp() override { ASSERT_FALSE(FDir.empty()) << "no temporary folder"; }
};
