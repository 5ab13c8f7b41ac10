// Form files through live components (formconv --load): a file written the way the framework
// writes its forms comes back unchanged, which holds every class's published properties, their
// order, defaults and stored tests against the framework's; an unknown class is refused.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string DataDir() {
  std::string File = __FILE__;
  return File.substr(0, File.rfind('/')) + "/data/";
}

std::string ReadFile(const std::string& AName) {
  std::ifstream In(AName, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

void WriteFile(const std::string& AName, const std::string& AData) {
  std::ofstream Out(AName, std::ios::binary);
  Out << AData;
}

// The tool next to this test program, and a scratch folder for its files.
class FormFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char Exe[4096];
    ssize_t N = readlink("/proc/self/exe", Exe, sizeof(Exe) - 1);
    ASSERT_GT(N, 0);
    std::string Dir(Exe, static_cast<size_t>(N));
    Tool = Dir.substr(0, Dir.rfind('/')) + "/formconv";
    if (access(Tool.c_str(), X_OK) != 0) GTEST_SKIP() << "formconv is not built next to " << Dir;
    char Temp[] = "/tmp/formfileXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(Temp));
    Scratch = Temp;
  }
  void TearDown() override {
    if (!Scratch.empty()) std::filesystem::remove_all(Scratch);
  }
  int Run(const std::string& AArgs) {
    return std::system((Tool + " " + AArgs + " 2>" + Scratch + "/err").c_str());
  }

  std::string Tool;
  std::string Scratch;
};

TEST_F(FormFileTest, EveryReferenceFormComesBackUnchanged) {
  int Files = 0;
  for (const auto& Entry : std::filesystem::directory_iterator(DataDir())) {
    if (Entry.path().extension() != ".dfm") continue;
    ++Files;
    std::string In = Entry.path().string();
    std::string Out = Scratch + "/" + Entry.path().filename().string();
    SCOPED_TRACE(In);
    ASSERT_EQ(0, Run("--load --text " + In + " " + Out)) << ReadFile(Scratch + "/err");
    EXPECT_EQ(ReadFile(In), ReadFile(Out));
    // The binary form file of the same components reads back to the same text.
    ASSERT_EQ(0, Run("--load " + In + " " + Scratch + "/form.res"));
    ASSERT_EQ(0, Run("--load --text " + Scratch + "/form.res " + Out));
    EXPECT_EQ(ReadFile(In), ReadFile(Out));
  }
  EXPECT_GT(Files, 0);
}

// Files a user may hand the tool: each is refused with the reader's message, and the output file
// keeps what it held.
TEST_F(FormFileTest, AFormFileThatCannotBeReadIsRefusedAndTheOutputLeftAlone) {
  struct TCase {
    const char* What;
    const char* Text;
    const char* Message;
  };
  const TCase Cases[] = {
      {"an unknown class", "object Form1: TForm1\n  object Gadget1: TGadget\n  end\nend\n",
       "Class TGadget not found"},
      {"an unknown property",
       "object Form1: TForm1\n  object Button1: TButton\n    Colour = clRed\n  end\nend\n",
       "Property Colour does not exist"},
      {"a value of the wrong type",
       "object Form1: TForm1\n  object Button1: TButton\n    Default = 12\n  end\nend\n",
       "Invalid property value"},
      {"two components of one name",
       "object Form1: TForm1\n  object Button1: TButton\n  end\n  object Button1: TButton\n"
       "  end\nend\n",
       "A component named Button1 already exists"},
      {"a file that ends early", "object Form1: TForm1\n  object Button1: TButton\n    Left = 8\n",
       "Identifier expected"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    WriteFile(Scratch + "/in.dfm", C.Text);
    WriteFile(Scratch + "/keep", "old");
    EXPECT_EQ(1 << 8, Run("--load " + Scratch + "/in.dfm " + Scratch + "/keep"));
    EXPECT_NE(std::string::npos, ReadFile(Scratch + "/err").find(C.Message))
        << ReadFile(Scratch + "/err");
    EXPECT_EQ("old", ReadFile(Scratch + "/keep"));
  }
}

}  // namespace
