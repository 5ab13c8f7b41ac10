// The text form's parser and its errors, the format test, resource headers, and the formconv
// tool on the sample forms.

#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// __FILE__ is the path as it was given to the compiler, so the samples are found beside the test
// source. That path has to contain a slash, because the cut is made at the last one.
std::string DataDir() {
  std::string File = __FILE__;
  return File.substr(0, File.rfind('/')) + "/data/";
}

// A file that cannot be opened comes back as an empty string, not as an error, so a caller that
// depends on the content has to check for that. Binary mode keeps the CR LF pairs, which the
// comparisons need.
std::string ReadFile(const std::string& AName) {
  std::ifstream In(AName, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// The stream closes when the function returns, so the data is in the file before the tool is run
// on it.
void WriteFile(const std::string& AName, const std::string& AData) {
  std::ofstream Out(AName, std::ios::binary);
  Out << AData;
}

}  // namespace

TEST(StreamTextTest, ParserErrorsNameWhatWasExpectedAndWhere) {
  std::string Deep;
  for (int I = 0; I < 300; ++I) Deep += "object A: T ";
  struct TCase {
    std::string Text;
    const char* Message;
  } Cases[] = {
      {"", "OBJECT expected on line 1"},
      {"thing X: TX\r\nend", "OBJECT expected on line 1"},
      {"object 1X: TX\r\nend", "Identifier expected on line 1"},
      {"object X.Y: TX\r\nend", "Identifier expected on line 1"},
      {"object X: TX [a]\r\nend", "Number expected on line 1"},
      {"object X: TX [1\r\nend", "']' expected on line 2"},
      {"object X: TX\r\n  P 1\r\nend", "'=' expected on line 2"},
      {"object X: TX\n\n  P = 'abc\nend", "Invalid string constant on line 3"},
      {"object X: TX\r  P = #\rend", "Invalid string constant on line 2"},
      {"object X: TX\r\n  P = #1114112\r\nend", "Invalid string constant on line 2"},
      {"object X: TX\r\n  P = {0A1}\r\nend", "Invalid binary value on line 2"},
      {"object X: TX\r\n  P = {0A\r\n    zz}\r\nend", "Invalid binary value on line 3"},
      {"object X: TX\r\n  P = {0A", "Invalid binary value on line 2"},
      {"object X: TX\r\n  P = (1 2\r\nend", "Invalid property value on line 3"},
      {"object X: TX\r\n  P = =\r\nend", "Invalid property value on line 2"},
      {"object X: TX\r\n  P = 99999999999999999999\r\nend",
       "'99999999999999999999' is not a valid integer value on line 2"},
      {"object X: TX\r\n  P = 1e99999\r\nend",
       "'1e99999' is not a valid floating point value on line 2"},
      {"object X: TX\r\n  P = 1E30c\r\nend", "Invalid property value on line 2"},
      {"object X: TX\r\n  P = [a b]\r\nend", "',' expected on line 2"},
      {"object X: TX\r\n  P = <\r\n    thing\r\n  >\r\nend", "item expected on line 3"},
      {"object X: TX\r\n  P = 'a' +\r\n  1\r\nend", "String expected on line 3"},
      {"object X: TX\r\n  P = 1\r\n", "Identifier expected on line 3"},
      {"object X: T" + std::string(300, 'x') + "\r\nend", "Identifier too long on line 1"},
      {"\xEF\xBB\xBF"
       "object X: TX\r\n  P = '\xC3'\r\nend",
       "Invalid UTF-8 text on line 1"},
      {Deep, "Stream nesting is deeper than 256 levels on line 1"},
  };
  for (const TCase& C : Cases) {
    // The trace is cut to 60 characters because the deeply nested case is 3600 characters long.
    SCOPED_TRACE(C.Text.substr(0, 60));
    try {
      // The error is caught by hand instead of with EXPECT_THROW, so that its message can be
      // compared. An exception of another type leaves the loop and fails the test.
      TextToBinary(C.Text);
      ADD_FAILURE() << "no error";
    } catch (const EParserError& E) {
      EXPECT_EQ(String(C.Message), E.Message());
    }
  }
}

// Binary streams the text form cannot spell fail instead of giving text that reads back as
// something else (the first was found by fuzzing: a non-UTF-8 byte in an identifier).
TEST(StreamTextTest, BinaryTheTextFormCannotSpell) {
  // Builds a string with its length in one byte before it, so "TX" becomes 02 54 58. One byte
  // limits the length to 255.
  auto Short = [](const std::string& S) { return std::string(1, static_cast<char>(S.size())) + S; };
  // The shared start of a stream: signature, class name and component name. What a case adds
  // follows as the component's properties.
  const std::string Head = "TPF0" + Short("TX") + Short("X");
  // The zero bytes that close the lists are added as char values. Inside a string literal they
  // would be lost, since a literal is appended only up to its first zero.
  const std::string Cases[] = {
      Head + Short("P") + "\x07" + Short("Frame11Bu\xF5ton1Click") + '\0' + '\0',
      Head + Short("end") + "\x02\x01" + '\0' + '\0',
      Head + Short("Object.Name") + "\x02\x01" + '\0' + '\0',
      Head + Short("P") + "\x0B" + Short("007") + '\0' + '\0' + '\0',
      Head + Short("P") + "\x07" + Short("a b") + '\0' + '\0',
      "TPF0" + Short("") + Short("X") + '\0' + '\0',
      "TPF0" + Short("TX") + Short("X.Y") + '\0' + '\0',
  };
  for (const std::string& C : Cases) {
    SCOPED_TRACE(C);
    try {
      BinaryToText(ToBytes(C));
      ADD_FAILURE() << "no error";
    } catch (const EReadError& E) {
      EXPECT_EQ(String("Invalid stream format"), E.Message());
    }
  }
  // In a collection item only "end" ends the properties.
  std::string Item =
      Head + Short("P") + "\x0E\x01" + Short("object") + "\x02\x01" + '\0' + '\0' + '\0' + '\0';
  // The item has a property named "object", which must be read as a property and not as the start
  // of a child. Comparing the bytes after the way back proves it.
  std::string Text = BinaryToText(ToBytes(Item));
  EXPECT_EQ(Item, ToString(TextToBinary(Text)));
}

// Non-finite floats have no spelling in the text form.
TEST(StreamTextTest, NonFiniteFloatsDoNotConvert) {
  // The stream is built with TWriter because no text could be converted to give this value.
  TBytesStream* S = TBytesStream::Create();
  TWriter* W = TWriter::Create(S, 64);
  W->WriteSignature();
  W->WriteStr("TX");
  W->WriteStr("X");
  W->WriteStr("P");
  W->WriteSingle(std::numeric_limits<Single>::infinity());
  // The first list end closes the properties, the second the children.
  W->WriteListEnd();
  W->WriteListEnd();
  // The writer is freed before the bytes are taken and before S, the stream it writes to.
  W->Free();
  TBytes Binary = StreamBytes(S);
  S->Free();
  EXPECT_THROW(BinaryToText(Binary), EReadError);
}

TEST(StreamTextTest, ConversionsStopAfterOneObjectAndKeepTheByteOrderMark) {
  // The second object is indented, so the position check below also covers the blanks between two
  // objects.
  std::string Two = Lines({"object A: TA", "end", "  object B: TB", "end"});
  TStringStream* In = TStringStream::Create(Two);
  TBytesStream* First = TBytesStream::Create();
  TBytesStream* Second = TBytesStream::Create();
  ObjectTextToBinary(In, First);
  // The first conversion leaves the stream at the next object's first letter, past the line break
  // and the blanks. The second call can go on from there without a seek.
  EXPECT_EQ(static_cast<Int64>(Two.find("object B")), In->GetPosition());
  ObjectTextToBinary(In, Second);
  EXPECT_EQ(Lines({"object A: TA", "end"}), BinaryToText(StreamBytes(First)));
  EXPECT_EQ(Lines({"object B: TB", "end"}), BinaryToText(StreamBytes(Second)));

  // The binary reader also stops right after its record.
  TBytes Both = StreamBytes(First);
  TBytes B = StreamBytes(Second);
  // Two records back to back, with nothing between them to mark the border.
  Both.insert(Both.end(), B.begin(), B.end());
  TBytesStream* Binary = TBytesStream::Create(Both);
  TStringStream* Text = TStringStream::Create();
  ObjectBinaryToText(Binary, Text, sofUTF8Text);
  EXPECT_EQ(First->GetSize(), Binary->GetPosition());
  // Asking for sofUTF8Text puts the byte order mark in front of the text.
  EXPECT_EQ("\xEF\xBB\xBF" + Lines({"object A: TA", "end"}), Text->DataString());
  Text->SetPosition(0);
  // Starts as sofUnknown, so the value checked below must have been set by the conversion, which
  // recognizes the mark.
  TStreamOriginalFormat Format = sofUnknown;
  TBytesStream* Again = TBytesStream::Create();
  ObjectTextToBinary(Text, Again, Format);
  EXPECT_EQ(sofUTF8Text, Format);
  // The mark leaves no trace in the binary form.
  EXPECT_EQ(StreamBytes(First), StreamBytes(Again));
  // The element type is spelled out because the pointers have different types, from which a braced
  // list cannot deduce one.
  for (TObject* O : std::initializer_list<TObject*>{In, First, Second, Binary, Text, Again})
    O->Free();
}

TEST(StreamTextTest, TestStreamFormatLooksWithoutConsuming) {
  // The keyword may have any case and blanks before it, but must be a whole word: "objects" is not
  // recognized. The look ahead is bounded, as 600 blanks hide the keyword. Data is a std::string
  // with an explicit length where the bytes contain zeros.
  struct TCase {
    std::string Data;
    TStreamOriginalFormat Expected;
  } Cases[] = {
      {"TPF0\x07TStForm", sofBinary},
      {std::string("\xFF\x0A\x00TFORM1\x00", 10), sofBinary},
      {"object Form1: TForm1", sofText},
      {" \r\n\tINHERITED Form1: TForm2", sofText},
      {"inline Frame1: TFrame1", sofText},
      {"object", sofText},
      {"\xEF\xBB\xBF"
       "object X: TX",
       sofUTF8Text},
      {"\xEF\xBB\xBF"
       "hello",
       sofUnknown},
      {"objects X", sofUnknown},
      {"<xml/>", sofUnknown},
      {"", sofUnknown},
      {std::string(600, ' ') + "object", sofUnknown},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Data.substr(0, 20));
    // The two extra characters show that the test looks from the current position, not from the
    // start, and puts the position back there.
    TStringStream* S = TStringStream::Create("xx" + C.Data);
    S->SetPosition(2);
    EXPECT_EQ(C.Expected, TestStreamFormat(S));
    EXPECT_EQ(2, S->GetPosition());
    S->Free();
  }
}

TEST(StreamTextTest, ResourceHeaders) {
  TBytesStream* S = TBytesStream::Create();
  Int64 Fixup = 0;
  WriteResourceHeader(S, "tForm1", Fixup);
  // The data starts at 3 + 7 + 2 + 4 = 16: the three leading bytes, "TFORM1" with its zero, two
  // more bytes and the four of the size.
  EXPECT_EQ(16, Fixup);
  S->WriteBuffer("12345", 5);
  // The size is known only now: position 21 less 16 gives 5, which goes into the four bytes before
  // the data. The position then returns to the end, so writing could go on.
  FixupResourceHeader(S, Fixup);
  EXPECT_EQ(21, S->GetPosition());
  EXPECT_EQ(std::string("\xFF\x0A\x00TFORM1\x00\x30\x10\x05\x00\x00\x00"
                        "12345",
                        21),
            ToString(StreamBytes(S)));
  S->SetPosition(0);
  ReadResHeader(S);
  EXPECT_EQ(16, S->GetPosition());
  S->Free();

  // Names are cut to 63 characters.
  TBytesStream* Long = TBytesStream::Create();
  WriteResourceHeader(Long, std::string(100, 'a'), Fixup);
  // The 10 bytes around the name are 3 before it, its closing zero, 2 more and the 4 of the size.
  EXPECT_EQ(63 + 10, Long->GetSize());
  Long->Free();

  // In turn: a wrong first byte, an end after two bytes, a wrong second byte, a name without its
  // zero, and an end before the size. Lengths are given where a zero byte would otherwise cut the
  // string.
  for (std::string Damaged :
       {std::string("TPF0"), std::string("\xFF\x0A"), std::string("\xFF\x0B\x00X\x00", 5),
        std::string("\xFF\x0A\x00TFORM", 8), std::string("\xFF\x0A\x00X\x00\x30\x10", 7)}) {
    SCOPED_TRACE(Damaged);
    TStringStream* D = TStringStream::Create(Damaged);
    try {
      ReadResHeader(D);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidImage& E) {
      EXPECT_EQ(String("Invalid stream format"), E.Message());
    }
    D->Free();
  }

  // Text to a binary form file and back.
  std::string Text = ReadFile(DataDir() + "sample_form.dfm");
  TStringStream* In = TStringStream::Create(Text);
  TBytesStream* Res = TBytesStream::Create();
  ObjectTextToResource(In, Res);
  TBytes Bytes = StreamBytes(Res);
  // The first 15 bytes are 3, "TMAINFORM" with its zero (10) and 2.
  EXPECT_EQ(std::string("\xFF\x0A\x00TMAINFORM\x00\x30\x10", 15),
            ToString(TBytes(Bytes.begin(), Bytes.begin() + 15)));
  uint32_t Size;
  // Copied with memcpy because offset 15 is not aligned for a uint32_t. The comparison expects a
  // little-endian machine.
  std::memcpy(&Size, Bytes.data() + 15, 4);
  // 19 is the whole header: the 15 bytes above and the 4 of the size.
  EXPECT_EQ(Bytes.size() - 19, Size);
  Res->SetPosition(0);
  TStringStream* Back = TStringStream::Create();
  ObjectResourceToText(Res, Back);
  EXPECT_EQ(Text, Back->DataString());
  In->Free();
  Res->Free();
  Back->Free();
}

// The samples hold nested children, collections (with an order value and empty), sets, binary
// data, lists, child positions, inherited and inline components, events and references, also
// into another root.
TEST(StreamTextTest, SampleFormsConvert) {
  std::string Canonical = ReadFile(DataDir() + "sample_form.dfm");
  // ReadFile returns an empty string for a missing file, so this stops the test with a clear
  // cause.
  ASSERT_FALSE(Canonical.empty());
  TBytes Binary = TextToBinary(Canonical);
  // The sample is spelled exactly as the writer spells it, so any change to the output format
  // shows here.
  EXPECT_EQ(Canonical, BinaryToText(Binary));
  // The other spellings (LF line ends, $ numbers, '' quotes, exponent floats, one-line long
  // strings and binary) mean the same form.
  EXPECT_EQ(Binary, TextToBinary(ReadFile(DataDir() + "sample_other_spellings.dfm")));
}

TEST(StreamTextTest, FormconvTool) {
  char Exe[4096];
  // readlink adds no closing zero, so the string below is built from the returned length.
  ssize_t N = readlink("/proc/self/exe", Exe, sizeof(Exe) - 1);
  ASSERT_GT(N, 0);
  std::string Dir(Exe, static_cast<size_t>(N));
  Dir = Dir.substr(0, Dir.rfind('/'));
  std::string Tool = Dir + "/formconv";
  // The tool is looked for in the directory of the running test program. A build without it skips
  // the test instead of failing it.
  if (access(Tool.c_str(), X_OK) != 0) GTEST_SKIP() << "formconv is not built in " << Dir;
  // mkdtemp writes the final name over the X characters, so this has to be a writable array.
  char Temp[] = "/tmp/formconvXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(Temp));
  std::string T = Temp;
  // Each run overwrites the err file, so it holds the messages of the latest run only. The result
  // is the wait status from std::system, where exit code 1 appears as 1 << 8, that is 256.
  auto Run = [&](const std::string& AArgs) {
    return std::system((Tool + " " + AArgs + " 2>" + T + "/err").c_str());
  };
  std::string Sample = DataDir() + "sample_other_spellings.dfm";
  std::string Canonical = ReadFile(DataDir() + "sample_form.dfm");

  EXPECT_EQ(0, Run(Sample + " " + T + "/a.res"));
  // The cast matters where char is signed, since the byte would otherwise compare as -1. Indexing
  // an empty result gives a zero character, which fails the check cleanly.
  EXPECT_EQ(0xFF, static_cast<Byte>(ReadFile(T + "/a.res")[0]));
  EXPECT_EQ(0, Run(T + "/a.res " + T + "/a.dfm"));
  EXPECT_EQ(Canonical, ReadFile(T + "/a.dfm"));
  EXPECT_EQ(0, Run("--binary " + T + "/a.dfm " + T + "/a.bin"));
  EXPECT_EQ("TPF0", ReadFile(T + "/a.bin").substr(0, 4));
  EXPECT_EQ(0, Run("--resource " + T + "/a.bin " + T + "/b.res"));
  // Going through the bare binary form must give the same resource as converting the text
  // directly.
  EXPECT_EQ(ReadFile(T + "/a.res"), ReadFile(T + "/b.res"));
  EXPECT_EQ(0, Run("--text " + T + "/a.dfm " + T + "/b.dfm"));
  EXPECT_EQ(Canonical, ReadFile(T + "/b.dfm"));

  // Failures: exit 1 with the message, and the output is left alone.
  WriteFile(T + "/bad.dfm", "object X: TX\r\n  P = \r\n");
  // The old content shows whether a failed run touched its output file.
  WriteFile(T + "/keep", "old");
  EXPECT_EQ(1 << 8, Run(T + "/bad.dfm " + T + "/keep"));
  EXPECT_NE(std::string::npos, ReadFile(T + "/err").find("Invalid property value on line 3"));
  EXPECT_EQ("old", ReadFile(T + "/keep"));
  WriteFile(T + "/junk", "junk");
  EXPECT_EQ(1 << 8, Run(T + "/junk " + T + "/keep"));
  EXPECT_NE(std::string::npos, ReadFile(T + "/err").find("Invalid stream format"));
  EXPECT_EQ(1 << 8, Run("--text --binary a b"));
  EXPECT_EQ(1 << 8, Run(T + "/missing " + T + "/out"));
  EXPECT_EQ(0, std::system(("rm -rf " + T).c_str()));
}
