// Streams: memory stream semantics, buffer errors, copying, file streams and their share modes,
// and saving files so that a failure keeps the old contents.

#include <gtest/gtest.h>
#include "support/ErrorTestSupport.h"
#include "support/TempFolderTest.h"

#include "rtl/Streams.h"
#include "rtl/TypInfo.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Frees a stream at the end of a scope, also when an assertion returns early.
template <class T>
struct TFreeAtEnd {
  T* Obj;
  ~TFreeAtEnd() {
    if (Obj) Obj->Free();
  }
  T* operator->() const { return Obj; }
  operator T*() const { return Obj; }
};

String Contents(TMemoryStream* AStream) {
  return String(static_cast<const char*>(AStream->Memory()), size_t(AStream->Size()));
}

// A stream over a string that moves at most 3 bytes per call and, when FailAt is set, fails
// (moves nothing) once that many bytes have gone through.
class TTrickleStream : public TStream {
  DECLARE_CLASS(TTrickleStream, TStream)
 public:
  String Data;
  Int64 Pos = 0;
  Int64 FailAt = -1;

  Int64 Read(void* Buffer, Int64 Count) override {
    Int64 N = std::min<Int64>({Count, 3, Int64(Data.size()) - Pos});
    if (FailAt >= 0) N = std::min(N, FailAt - Pos);
    if (N <= 0) return 0;
    std::memcpy(Buffer, Data.data() + Pos, size_t(N));
    Pos += N;
    return N;
  }
  Int64 Write(const void* Buffer, Int64 Count) override {
    Int64 N = std::min<Int64>(Count, 3);
    if (FailAt >= 0) N = std::min(N, FailAt - Pos);
    if (N <= 0) return 0;
    if (Int64(Data.size()) < Pos + N) Data.resize(size_t(Pos + N));
    std::memcpy(Data.data() + Pos, Buffer, size_t(N));
    Pos += N;
    return N;
  }
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
    Int64 Target = (Origin == soBeginning ? 0
                    : Origin == soCurrent ? Pos
                                          : Int64(Data.size())) +
                   Offset;
    if (Target < 0) return -1;
    return Pos = Target;
  }
};

class StreamsFileTest : public TTempFolderTest {
 protected:
  static int OpenDescriptors() {
    int N = 0;
    for ([[maybe_unused]] const auto& E : fs::directory_iterator("/proc/self/fd")) ++N;
    return N;
  }
};

}  // namespace

DEFINE_CLASS(TTrickleStream, "Tests") {}

// [SECTION] Memory streams
// -------------------------------------------------------------------------

TEST(StreamsTest, MemoryStreamReadWriteSeek) {
  TFreeAtEnd<TMemoryStream> S{TMemoryStream::Create()};
  EXPECT_EQ(S->Write("hello", 5), 5);
  EXPECT_EQ(S->Position(), 5);
  EXPECT_EQ(S->Size(), 5);

  struct TSeek {
    Int64 Offset;
    TSeekOrigin Origin;
    Int64 Result;  // -1: refused, the position stays
    Int64 Position;
  };
  const TSeek Seeks[] = {
      {1, soBeginning, 1, 1}, {2, soCurrent, 3, 3},     {-1, soEnd, 4, 4},
      {-5, soCurrent, -1, 4}, {-1, soBeginning, -1, 4}, {-6, soEnd, -1, 4},
      {0, soBeginning, 0, 0}, {10, soEnd, 15, 15},
  };
  for (const TSeek& C : Seeks) {
    SCOPED_TRACE(std::to_string(C.Offset) + " from " + std::to_string(int(C.Origin)));
    EXPECT_EQ(S->Seek(C.Offset, C.Origin), C.Result);
    EXPECT_EQ(S->Position(), C.Position);
  }

  // Beyond the end a read moves nothing, and a write fills the gap with zeros.
  char Buffer[16] = {};
  EXPECT_EQ(S->Read(Buffer, 4), 0);
  EXPECT_EQ(S->Size(), 5);
  S->SetPosition(7);
  EXPECT_EQ(S->Write("!", 1), 1);
  EXPECT_EQ(Contents(S), String("hello\0\0!", 8));

  // A read near the end returns the bytes that are there.
  S->SetPosition(3);
  EXPECT_EQ(S->Read(Buffer, sizeof Buffer), 5);
  EXPECT_EQ(String(Buffer, 5), String("lo\0\0!", 5));
  EXPECT_EQ(S->Read(Buffer, -1), 0);

  // SetSize keeps the position unless it lies beyond the new end; new bytes are zeros.
  S->SetPosition(2);
  S->SetSize(3);
  EXPECT_EQ(S->Position(), 2);
  S->SetSize(1);
  EXPECT_EQ(S->Position(), 1);
  S->SetSize(4);
  EXPECT_EQ(Contents(S), String("h\0\0\0", 4));
  EXPECT_THROW(S->SetSize(-1), EStreamError);
  EXPECT_EQ(S->Size(), 4);

  S->Clear();
  EXPECT_EQ(S->Size(), 0);
  EXPECT_EQ(S->Position(), 0);
  EXPECT_EQ(S->Capacity(), 0);
  EXPECT_EQ(S->Memory(), nullptr);
}

// Writing a megabyte a byte at a time reallocates only a few dozen times.
TEST(StreamsTest, MemoryStreamGrowsGeometrically) {
  TFreeAtEnd<TMemoryStream> S{TMemoryStream::Create()};
  std::set<Int64> Capacities;
  for (Integer I = 0; I < (1 << 20); ++I) {
    Byte B = Byte(I * 7);
    ASSERT_EQ(S->Write(&B, 1), 1);
    Capacities.insert(S->Capacity());
  }
  EXPECT_LT(Capacities.size(), 40u);
  EXPECT_EQ(static_cast<Byte*>(S->Memory())[12345], Byte(12345 * 7));

  // SetCapacity reserves exactly, but never below the size.
  S->SetSize(100);
  S->SetCapacity(1000);
  EXPECT_EQ(S->Capacity(), 1000);
  S->SetCapacity(10);
  EXPECT_EQ(S->Capacity(), 100);
  EXPECT_EQ(S->Size(), 100);

  // Writing the stream's own memory survives the reallocation that the write causes.
  S->SetSize(0);
  S->Write("abcd", 4);
  S->SetCapacity(4);
  S->Write(S->Memory(), 4);
  EXPECT_EQ(Contents(S), "abcdabcd");
}

TEST(StreamsTest, BufferErrorsAndShortTransfers) {
  TFreeAtEnd<TMemoryStream> S{TMemoryStream::Create()};
  S->WriteBuffer("abc", 3);
  S->SetPosition(1);
  char Buffer[8];
  EXPECT_EQ(MessageOf<EReadError>([&] { S->ReadBuffer(Buffer, 3); }), "Stream read error");
  EXPECT_EQ(MessageOf<EReadError>([&] { S->ReadBuffer(Buffer, -1); }), "Stream read error");
  S->SetPosition(0);
  S->ReadBuffer(Buffer, 0);
  S->ReadBuffer(Buffer, 3);
  EXPECT_EQ(String(Buffer, 3), "abc");

  // A stream that moves a few bytes per call still completes whole buffers, and a stream that
  // stops moving raises.
  TFreeAtEnd<TTrickleStream> T{TTrickleStream::Create()};
  T->WriteBuffer("0123456789", 10);
  EXPECT_EQ(T->Data, "0123456789");
  T->SetPosition(0);
  T->ReadBuffer(Buffer, 8);
  EXPECT_EQ(String(Buffer, 8), "01234567");
  T->FailAt = 12;
  EXPECT_EQ(MessageOf<EWriteError>([&] { T->WriteBuffer("abcdef", 6); }), "Stream write error");
  EXPECT_EQ(T->Size(), 12);

  // The base class cannot change a size.
  EXPECT_THROW(T->SetSize(0), EStreamError);
}

TEST(StreamsTest, TypedValues) {
  TFreeAtEnd<TMemoryStream> S{TMemoryStream::Create()};
  S->WriteBufferData(Integer(-2));
  S->WriteBufferData(Int64(1) << 40);
  EXPECT_EQ(S->WriteData(Double(2.5)), 8);
  EXPECT_EQ(S->Size(), 20);
  EXPECT_EQ(static_cast<Byte*>(S->Memory())[0], 0xFE);  // little-endian
  S->SetPosition(0);
  EXPECT_EQ(S->ReadBufferData<Integer>(), -2);
  EXPECT_EQ(S->ReadBufferData<Int64>(), Int64(1) << 40);
  Double D = 0;
  EXPECT_EQ(S->ReadData(D), 8);
  EXPECT_EQ(D, 2.5);
  EXPECT_EQ(S->ReadData(D), 0);
  EXPECT_THROW(S->ReadBufferData<Word>(), EReadError);
}

TEST(StreamsTest, CopyFrom) {
  String Text(200000, '\0');
  for (size_t I = 0; I < Text.size(); ++I) Text[I] = char('a' + I % 23);
  TFreeAtEnd<TStringStream> Source{TStringStream::Create(Text)};
  TFreeAtEnd<TMemoryStream> Dest{TMemoryStream::Create()};

  // Count 0: the whole source from its beginning, wherever its position was.
  Source->SetPosition(1234);
  EXPECT_EQ(Dest->CopyFrom(Source, 0), Int64(Text.size()));
  EXPECT_EQ(Contents(Dest), Text);
  EXPECT_EQ(Source->Position(), Int64(Text.size()));

  // A count copies from the source's position.
  Dest->Clear();
  Source->SetPosition(5);
  EXPECT_EQ(Dest->CopyFrom(Source, 3), 3);
  EXPECT_EQ(Contents(Dest), Text.substr(5, 3));

  // More than the source holds raises.
  Source->SetPosition(Int64(Text.size()) - 2);
  EXPECT_THROW(Dest->CopyFrom(Source, 3), EReadError);

  // An empty source copies nothing.
  TFreeAtEnd<TMemoryStream> Empty{TMemoryStream::Create()};
  EXPECT_EQ(Dest->CopyFrom(Empty, 0), 0);
}

TEST(StreamsTest, BytesAndStringStreams) {
  TFreeAtEnd<TBytesStream> B{TBytesStream::Create(TBytes{1, 2, 3})};
  EXPECT_EQ(B->Size(), 3);
  EXPECT_EQ(B->Position(), 0);
  B->SetPosition(3);
  for (Byte I = 4; I <= 40; ++I) B->WriteBuffer(&I, 1);
  // Bytes is exactly the contents, not the capacity.
  const TBytes& Bytes = B->Bytes();
  ASSERT_EQ(Bytes.size(), 40u);
  EXPECT_EQ(Bytes[0], 1);
  EXPECT_EQ(Bytes[39], 40);
  B->WriteBufferData(Byte(41));
  EXPECT_EQ(B->Bytes().size(), 41u);

  TFreeAtEnd<TStringStream> S{TStringStream::Create(String("h\xC3\xA9llo"))};
  EXPECT_EQ(S->Position(), 0);
  EXPECT_EQ(S->Size(), 6);
  EXPECT_EQ(S->ReadString(3), "h\xC3\xA9");  // counts bytes
  S->WriteString("LL");
  EXPECT_EQ(S->DataString(), "h\xC3\xA9LLo");
  EXPECT_EQ(S->ReadString(10), "o");
  EXPECT_EQ(S->ReadString(10), "");
  S->WriteString(" world");
  EXPECT_EQ(S->DataString(), "h\xC3\xA9LLo world");

  TFreeAtEnd<TStringStream> Empty{TStringStream::Create()};
  EXPECT_EQ(Empty->DataString(), "");
}

// A load that fails midway leaves the stream's old contents.
TEST(StreamsTest, LoadFromStreamIsAllOrNothing) {
  TFreeAtEnd<TMemoryStream> S{TMemoryStream::Create()};
  S->WriteBuffer("old", 3);
  TFreeAtEnd<TTrickleStream> Source{TTrickleStream::Create()};
  Source->Data = "new contents";
  Source->FailAt = 7;
  EXPECT_THROW(S->LoadFromStream(Source), EReadError);
  EXPECT_EQ(Contents(S), "old");
  Source->FailAt = -1;
  Source->Pos = 4;
  S->LoadFromStream(Source);
  EXPECT_EQ(Contents(S), "new contents");
}

// [SECTION] File streams
// ---------------------------------------------------------------------------

TEST_F(StreamsFileTest, CreateWriteOpenRead) {
  String Name = PathOf("data.bin");
  {
    TFreeAtEnd<TFileStream> F{TFileStream::Create(Name, fmCreate)};
    EXPECT_EQ(F->FileName(), Name);
    F->WriteBuffer("0123456789", 10);
    EXPECT_EQ(F->Size(), 10);
    F->SetSize(4);
    EXPECT_EQ(F->Position(), 4);
    F->WriteBuffer("xy", 2);
    EXPECT_EQ(F->Seek(-1, soBeginning), -1);
    EXPECT_EQ(F->Position(), 6);
  }
  EXPECT_EQ(ReadFile(Name), "0123xy");
  {
    TFreeAtEnd<TFileStream> F{TFileStream::Create(Name, fmOpenRead | fmShareDenyNone)};
    char Buffer[8];
    EXPECT_EQ(F->Read(Buffer, 8), 6);
    EXPECT_EQ(F->Read(Buffer, 8), 0);
    EXPECT_THROW(F->ReadBuffer(Buffer, 1), EReadError);
    // Opened for reading only: writes fail.
    EXPECT_EQ(F->Write("z", 1), 0);
    EXPECT_NE(F->LastError(), 0);
    EXPECT_EQ(MessageOf<EWriteError>([&] { F->WriteBuffer("z", 1); }), "Stream write error");
  }
  {
    TFreeAtEnd<TFileStream> F{TFileStream::Create(Name, fmOpenReadWrite)};
    F->SetPosition(F->Size());
    F->WriteBuffer("!", 1);
  }
  EXPECT_EQ(ReadFile(Name), "0123xy!");
  {
    // fmCreate empties an existing file.
    TFreeAtEnd<TFileStream> F{TFileStream::Create(Name, fmCreate)};
    EXPECT_EQ(F->Size(), 0);
  }
  EXPECT_EQ(ReadFile(Name), "");

  TFreeAtEnd<TMemoryStream> M{TMemoryStream::Create()};
  M->WriteBuffer("saved", 5);
  M->SaveToFile(Name);
  EXPECT_EQ(ReadFile(Name), "saved");
  TFreeAtEnd<TMemoryStream> Loaded{TMemoryStream::Create()};
  Loaded->LoadFromFile(Name);
  EXPECT_EQ(Contents(Loaded), "saved");
}

// Failed opens say why, in the framework's words, and leave no descriptor open.
TEST_F(StreamsFileTest, OpenErrors) {
  WriteFile(PathOf("exists"), "x");
  ::mkdir(PathOf("folder").c_str(), 0755);
  const int Before = OpenDescriptors();
  struct TCase {
    String Name;
    Word Mode;
    bool Create;
    String Reason;
  };
  const TCase Cases[] = {
      {PathOf("missing"), fmOpenRead, false, "No such file or directory"},
      {PathOf("missing/new"), fmCreate, true, "No such file or directory"},
      {PathOf("folder"), fmOpenRead, false, "Is a directory"},
      {PathOf("folder"), fmCreate, true, "Is a directory"},
      {PathOf("exists/x"), fmOpenReadWrite, false, "Not a directory"},
      {PathOf("exists"), fmOpenReadWrite | 3, false, "Invalid argument"},
      {PathOf("exists"), fmOpenRead | 0x50, false, "Invalid argument"},
      {"", fmOpenRead, false, "No such file or directory"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name + " " + std::to_string(C.Mode));
    if (C.Create) {
      EXPECT_EQ(MessageOf<EFCreateError>([&] { TFileStream::Create(C.Name, C.Mode)->Free(); }),
                "Cannot create file \"" + C.Name + "\". " + C.Reason);
    } else {
      EXPECT_EQ(MessageOf<EFOpenError>([&] { TFileStream::Create(C.Name, C.Mode)->Free(); }),
                "Cannot open file \"" + C.Name + "\". " + C.Reason);
    }
  }
  EXPECT_EQ(OpenDescriptors(), Before);
  EXPECT_EQ(ReadFile(PathOf("exists")), "x");
}

// Each row opens the file once and holds it; every column tries a second open meanwhile. The
// expected results are the table in Streams.cpp.
TEST_F(StreamsFileTest, ShareModes) {
  const String Name = PathOf("shared");
  WriteFile(Name, "contents");
  const Word Second[] = {
      fmOpenRead | fmShareDenyWrite,
      fmOpenRead | fmShareDenyNone,
      fmOpenWrite | fmShareDenyNone,
      fmOpenReadWrite | fmShareDenyNone,
      fmOpenRead | fmShareExclusive,
      fmOpenWrite | fmShareDenyWrite,
      fmOpenRead,
  };
  struct TRow {
    const char* Name;
    Word First;
    const char* Opens;  // one letter per column of Second: y opens, n is refused
  };
  const TRow Rows[] = {
      {"read, compat (exclusive)", fmOpenRead | fmShareCompat, "nnnnnnn"},
      {"read, exclusive", fmOpenRead | fmShareExclusive, "nnnnnnn"},
      {"read-write, exclusive", fmOpenReadWrite | fmShareExclusive, "nnnnnnn"},
      {"read, deny read", fmOpenRead | fmShareDenyRead, "nnnnnnn"},
      {"read, deny write", fmOpenRead | fmShareDenyWrite, "yynnnnn"},
      {"write, deny write", fmOpenWrite | fmShareDenyWrite, "nnnnnnn"},
      {"read, deny none", fmOpenRead | fmShareDenyNone, "yyyyyyy"},
      {"write, deny none", fmOpenWrite | fmShareDenyNone, "yyyyyyy"},
      {"read-write, deny none", fmOpenReadWrite | fmShareDenyNone, "yyyyyyy"},
  };
  const int Before = OpenDescriptors();
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    TFreeAtEnd<TFileStream> First{TFileStream::Create(Name, Row.First)};
    for (size_t I = 0; I < std::size(Second); ++I) {
      SCOPED_TRACE("second open " + std::to_string(Second[I]));
      if (Row.Opens[I] == 'y') {
        EXPECT_NO_THROW(TFileStream::Create(Name, Second[I])->Free());
      } else {
        EXPECT_EQ(MessageOf<EFOpenError>([&] { TFileStream::Create(Name, Second[I])->Free(); }),
                  "Cannot open file \"" + Name +
                      "\". The process cannot access the file because it is being used by "
                      "another process.");
      }
    }
  }
  // Freeing the first open released its lock.
  for (Word Mode : Second) EXPECT_NO_THROW(TFileStream::Create(Name, Mode)->Free());
  EXPECT_EQ(OpenDescriptors(), Before);
  EXPECT_EQ(ReadFile(Name), "contents");
}

// fmCreate takes its share lock before it empties the file: a refused create loses nothing, and
// the create itself denies what its share mode says.
TEST_F(StreamsFileTest, RefusedCreateKeepsTheContents) {
  const String Name = PathOf("kept");
  WriteFile(Name, "precious");
  {
    TFreeAtEnd<TFileStream> Reader{TFileStream::Create(Name, fmOpenRead | fmShareDenyWrite)};
    for (Word Mode :
         {fmCreate, Word(fmCreate | fmShareDenyNone), Word(fmCreate | fmShareDenyWrite)}) {
      SCOPED_TRACE(Mode);
      EXPECT_EQ(MessageOf<EFCreateError>([&] { TFileStream::Create(Name, Mode)->Free(); }),
                "Cannot create file \"" + Name +
                    "\". The process cannot access the file because it is being used by another "
                    "process.");
    }
  }
  EXPECT_EQ(ReadFile(Name), "precious");
  {
    TFreeAtEnd<TFileStream> Creator{TFileStream::Create(Name, fmCreate)};
    EXPECT_THROW(TFileStream::Create(Name, fmOpenRead | fmShareDenyNone)->Free(), EFOpenError);
  }
  {
    TFreeAtEnd<TFileStream> Creator{TFileStream::Create(Name, fmCreate | fmShareDenyNone)};
    EXPECT_NO_THROW(TFileStream::Create(Name, fmOpenRead | fmShareDenyWrite)->Free());
  }
}

// [SECTION] Safe saving
// ----------------------------------------------------------------------------

TEST_F(StreamsFileTest, SafeSaveReplacesAndKeepsPermissions) {
  const String Name = PathOf("form.txt");
  WriteFile(Name, "old");
  ::chmod(Name.c_str(), 0640);
  TFreeAtEnd<TStringStream> Source{TStringStream::Create(String("new contents"))};
  Source->SetPosition(4);  // the whole source is saved, whatever its position
  SaveStreamToFileSafely(Name, *Source);
  EXPECT_EQ(ReadFile(Name), "new contents");
  struct stat St;
  ASSERT_EQ(::stat(Name.c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), std::set<String>{"form.txt"});

  // A file name near the length limit still leaves room for the temporary's name.
  const String Long = PathOf(String(250, 'n'));
  WriteFile(Long, "old");
  SaveStreamToFileSafely(Long, [](TStream& D) { D.WriteBuffer("long", 4); });
  EXPECT_EQ(ReadFile(Long), "long");

  // Saving through a symbolic link replaces the file it points at and keeps the link.
  ::symlink("form.txt", PathOf("link").c_str());
  SaveStreamToFileSafely(PathOf("link"), [](TStream& D) { D.WriteBuffer("via link", 8); });
  EXPECT_TRUE(fs::is_symlink(PathOf("link")));
  EXPECT_EQ(ReadFile(Name), "via link");
}

// Every way a save can fail keeps the old file as it was and leaves no temporary behind.
TEST_F(StreamsFileTest, FailedSavesKeepTheOldFile) {
  const String Name = PathOf("form.txt");
  const String Old = "old contents";
  auto Expect = [&](const char* AWhat, const std::set<String>& AEntries) {
    SCOPED_TRACE(AWhat);
    EXPECT_EQ(ReadFile(Name), Old);
    EXPECT_EQ(Entries(), AEntries);
  };
  WriteFile(Name, Old);

  // The writer raises midway.
  EXPECT_THROW(SaveStreamToFileSafely(Name,
                                      [](TStream& D) {
                                        D.WriteBuffer("partial", 7);
                                        throw EConvertError("midway");
                                      }),
               EConvertError);
  Expect("writer raised", {"form.txt"});

  // The temporary cannot be created: the process has no descriptor left.
  {
    rlimit Limit;
    ::getrlimit(RLIMIT_NOFILE, &Limit);
    rlimit Low = Limit;
    Low.rlim_cur = 64;
    ::setrlimit(RLIMIT_NOFILE, &Low);
    std::vector<int> Filler;
    for (int Fd; (Fd = ::open("/dev/null", O_RDONLY)) >= 0;) Filler.push_back(Fd);
    String Message = MessageOf<EFCreateError>(
        [&] { SaveStreamToFileSafely(Name, [](TStream& D) { D.WriteBuffer("new", 3); }); });
    for (int Fd : Filler) ::close(Fd);
    ::setrlimit(RLIMIT_NOFILE, &Limit);
    EXPECT_EQ(Message, "Cannot create file \"" + Name + "\". Too many open files");
  }
  Expect("no descriptor", {"form.txt"});

  // The disk refuses the data (the file size limit stands in for a full disk).
  {
    rlimit Limit;
    ::getrlimit(RLIMIT_FSIZE, &Limit);
    rlimit Low = Limit;
    Low.rlim_cur = 4096;
    auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &Low);
    String Message = MessageOf<EWriteError>([&] {
      SaveStreamToFileSafely(Name, [](TStream& D) {
        String Big(10000, 'b');
        D.WriteBuffer(Big.data(), Int64(Big.size()));
      });
    });
    ::setrlimit(RLIMIT_FSIZE, &Limit);
    std::signal(SIGXFSZ, OldHandler);
    EXPECT_EQ(Message, "Cannot write file \"" + Name + "\". File too large");
  }
  Expect("file too large", {"form.txt"});

  // The temporary cannot be put in place: the name is a folder's.
  const String Folder = PathOf("folder");
  ::mkdir(Folder.c_str(), 0755);
  WriteFile(Folder + "/inside", "x");
  EXPECT_EQ(MessageOf<EFCreateError>([&] {
              SaveStreamToFileSafely(Folder, [](TStream& D) { D.WriteBuffer("new", 3); });
            }),
            "Cannot create file \"" + Folder + "\". Is a directory");
  Expect("target is a folder", {"form.txt", "folder"});
  EXPECT_EQ(ReadFile(Folder + "/inside"), "x");

  // The folder does not exist.
  EXPECT_THROW(SaveStreamToFileSafely(PathOf("missing/form.txt"), [](TStream&) {}), EFCreateError);

  // TCustomMemoryStream::SaveToFile goes the same way.
  TFreeAtEnd<TMemoryStream> M{TMemoryStream::Create()};
  M->WriteBuffer("x", 1);
  EXPECT_THROW(M->SaveToFile(Folder), EFCreateError);
  Expect("memory stream into a folder", {"form.txt", "folder"});
}
