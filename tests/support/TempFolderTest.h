// A fresh folder per test, removed with everything in it afterwards (also when a test took its
// permissions away), and the file helpers the tests of files share.
#pragma once

#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdlib.h>

class TTempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char Template[] = "/tmp/fw-test-XXXXXX";
    ASSERT_NE(::mkdtemp(Template), nullptr);
    FDir = Template;
  }
  void TearDown() override {
    namespace fs = std::filesystem;
    std::error_code Ignored;
    fs::permissions(FDir, fs::perms::owner_all, fs::perm_options::add, Ignored);
    fs::remove_all(FDir, Ignored);
  }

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
