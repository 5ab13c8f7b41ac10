// Streams of bytes over file descriptors, files and memory, and saving files safely.
//
// [SECTION] TStream
// [SECTION] THandleStream
// [SECTION] TFileStream and the share modes
// [SECTION] Memory streams
// [SECTION] Safe saving

#include "rtl/Streams.h"

#include "rtl/TypInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

DEFINE_CLASS(TStream, "Classes") {}
DEFINE_CLASS(THandleStream, "Classes") {}
DEFINE_CLASS(TFileStream, "Classes") {}
DEFINE_CLASS(TCustomMemoryStream, "Classes") {}
DEFINE_CLASS(TMemoryStream, "Classes") {}
DEFINE_CLASS(TBytesStream, "Classes") {}
DEFINE_CLASS(TStringStream, "Classes") {}

namespace {

const char* const SReadError = "Stream read error";
const char* const SWriteError = "Stream write error";
const char* const SFCreateError = "Cannot create file \"%s\". %s";
const char* const SFOpenError = "Cannot open file \"%s\". %s";
const char* const SFWriteError = "Cannot write file \"%s\". %s";
const char* const SMemoryStreamError = "Out of memory while expanding memory stream";
// The system text that the framework's users know for a refused share mode.
const char* const SSharingViolation =
    "The process cannot access the file because it is being used by another process.";

// Linux moves at most this many bytes in one read or write call.
constexpr Int64 MaxTransfer = 0x7FFFF000;
// The chunk CopyFrom moves at a time.
constexpr Int64 MaxCopyBuffer = 0xF000;

String SysErrorText(int AError) { return std::strerror(AError); }

[[noreturn]] void RaiseFileError(bool ACreate, const String& AFileName, const String& AReason) {
  if (ACreate) throw EFCreateError(Format(SFCreateError, {AFileName, AReason}));
  throw EFOpenError(Format(SFOpenError, {AFileName, AReason}));
}

// The position Origin + Offset, or -1 when it lies before the beginning or overflows.
Int64 SeekTarget(Int64 ABase, Int64 AOffset) {
  Int64 Result;
  if (__builtin_add_overflow(ABase, AOffset, &Result) || Result < 0) return -1;
  return Result;
}

}  // namespace

// [SECTION] TStream
// --------------------------------------------------------------------------------

Int64 TStream::GetSize() {
  Int64 Pos = Seek(0, soCurrent);
  Int64 Result = Seek(0, soEnd);
  Seek(Pos, soBeginning);
  return Result;
}

void TStream::SetSize(Int64) { throw EStreamError("The size of this stream cannot be changed"); }

void TStream::ReadBuffer(void* Buffer, Int64 Count) {
  if (Count < 0) throw EReadError(SReadError);
  auto* Pos = static_cast<Byte*>(Buffer);
  for (Int64 Done = 0; Done < Count;) {
    Int64 Moved = Read(Pos + Done, Count - Done);
    if (Moved <= 0) throw EReadError(SReadError);
    Done += Moved;
  }
}

void TStream::WriteBuffer(const void* Buffer, Int64 Count) {
  if (Count < 0) throw EWriteError(SWriteError);
  auto* Pos = static_cast<const Byte*>(Buffer);
  for (Int64 Done = 0; Done < Count;) {
    Int64 Moved = Write(Pos + Done, Count - Done);
    if (Moved <= 0) throw EWriteError(SWriteError);
    Done += Moved;
  }
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
  Assert(Source != nullptr, "CopyFrom needs a source stream.");
  if (Count <= 0) {
    Source->SetPosition(0);
    Count = Source->GetSize();
  }
  if (Count <= 0) return 0;
  const Int64 Result = Count;
  std::vector<Byte> Buffer(size_t(std::min(Count, MaxCopyBuffer)));
  while (Count > 0) {
    Int64 Chunk = std::min(Count, MaxCopyBuffer);
    Source->ReadBuffer(Buffer.data(), Chunk);
    WriteBuffer(Buffer.data(), Chunk);
    Count -= Chunk;
  }
  return Result;
}

// [SECTION] THandleStream
// --------------------------------------------------------------------------

Int64 THandleStream::Read(void* Buffer, Int64 Count) {
  if (Count <= 0) return 0;
  ssize_t Moved;
  do Moved = ::read(FHandle, Buffer, size_t(std::min(Count, MaxTransfer)));
  while (Moved < 0 && errno == EINTR);
  if (Moved < 0) {
    FLastError = errno;
    return 0;
  }
  return Moved;
}

Int64 THandleStream::Write(const void* Buffer, Int64 Count) {
  if (Count <= 0) return 0;
  ssize_t Moved;
  do Moved = ::write(FHandle, Buffer, size_t(std::min(Count, MaxTransfer)));
  while (Moved < 0 && errno == EINTR);
  if (Moved < 0) {
    FLastError = errno;
    return 0;
  }
  return Moved;
}

Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  int Whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t Result = ::lseek(FHandle, Offset, Whence);
  if (Result < 0) FLastError = errno;
  return Result < 0 ? -1 : Int64(Result);
}

void THandleStream::SetSize(Int64 NewSize) {
  int Result;
  do Result = ::ftruncate(FHandle, NewSize);
  while (Result < 0 && errno == EINTR);
  if (Result < 0) {
    FLastError = errno;
    throw EStreamError(
        Format("Cannot change the size of the stream. %s", {SysErrorText(FLastError)}));
  }
  Seek(NewSize, soBeginning);
}

// [SECTION] TFileStream and the share modes
// --------------------------------------------------------

// Share modes are emulated with flock(2) locks. A flock lock belongs to the open file description,
// so two opens of one file conflict even inside one process, and a lock goes when its descriptor
// is closed. An open either holds a lock for as long as it is open, or, when it denies nothing,
// holds none and only tries one without waiting (and drops it at once) to learn whether an open
// that is already there denies what it is about to do. Every try is non-blocking; a refused lock
// is a sharing violation.
//
//   share mode               access           holds     tries at open   later opens that fail
//   ------------------------ ---------------- --------- --------------- --------------------------
//   fmShareCompat            any              LOCK_EX   -               all
//   fmShareExclusive         any              LOCK_EX   -               all
//   fmShareDenyRead          any              LOCK_EX   -               all (1)
//   fmShareDenyWrite         read             LOCK_SH   -               writers; exclusive, deny-
//                                                                       read and writing deny-
//                                                                       write opens
//   fmShareDenyWrite         write, create    LOCK_EX   -               all (2)
//   fmShareDenyNone          read             none      LOCK_SH         none (3)
//   fmShareDenyNone          write, create    none      LOCK_EX         none (3)
//
// So a reader that denies writing lets in readers that deny writing or nothing, and keeps out
// every open that writes; an exclusive open keeps out every other open; an open that denies
// nothing fails only while another open denies what it does (LOCK_SH fails while an exclusive
// lock is held, LOCK_EX while any lock is held, and every lock holder denies writing).
//
// (1) flock has no lock that keeps readers out but lets writers in, so deny-read is exclusive.
// (2) The open writes, so another open that denies writing must fail; that needs LOCK_EX, which
//     also keeps out readers that deny nothing.
// (3) An open that holds no lock cannot be seen by later opens: an exclusive open still succeeds
//     while a deny-none open is there. The framework refuses it; advisory locks cannot.
// A file system that does not support flock (an errno other than EWOULDBLOCK) opens without the
// lock rather than refusing every file on it.
namespace {

enum TShareLock { slNone, slShared, slExclusive };

struct TSharePlan {
  TShareLock Hold = slNone;
  TShareLock Try = slNone;
};

TSharePlan PlanFor(Word AShare, bool AWrites) {
  switch (AShare) {
    case fmShareDenyWrite:
      return {AWrites ? slExclusive : slShared, slNone};
    case fmShareDenyNone:
      return {slNone, AWrites ? slExclusive : slShared};
    default:  // fmShareCompat, fmShareExclusive, fmShareDenyRead
      return {slExclusive, slNone};
  }
}

// False only when another open holds a conflicting lock.
bool TryLock(int AFd, TShareLock ALock) {
  int Op = (ALock == slExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  int Result;
  do Result = ::flock(AFd, Op);
  while (Result < 0 && errno == EINTR);
  return Result == 0 || errno != EWOULDBLOCK;
}

// Closes a descriptor unless it is released to its owner.
struct TFdGuard {
  int Fd = -1;
  ~TFdGuard() {
    if (Fd >= 0) ::close(Fd);
  }
  int Release() { return std::exchange(Fd, -1); }
};

}  // namespace

TFileStream::TFileStream(const String& AFileName, Word AMode, Cardinal ARights)
    : THandleStream(-1), FFileName(AFileName) {
  const bool Create = (AMode & fmCreate) == fmCreate;
  const Word Access = AMode & 0x0003;
  const Word Share = AMode & 0x00F0;
  if (Share > fmShareDenyNone || (!Create && (Access > fmOpenReadWrite || (AMode & 0xFF0C) != 0)))
    RaiseFileError(Create, AFileName, SysErrorText(EINVAL));
  const bool Writes = Create || Access != fmOpenRead;

  int Flags = O_CLOEXEC;
  if (Create)
    Flags |= O_RDWR | O_CREAT;  // emptied only once the share lock is granted
  else
    Flags |= Access == fmOpenWrite ? O_WRONLY : Access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  TFdGuard Fd;
  do Fd.Fd = ::open(AFileName.c_str(), Flags, mode_t(ARights));
  while (Fd.Fd < 0 && errno == EINTR);
  if (Fd.Fd < 0) RaiseFileError(Create, AFileName, SysErrorText(errno));

  // A directory opens for reading, but is no file to stream.
  struct stat St;
  if (::fstat(Fd.Fd, &St) == 0 && S_ISDIR(St.st_mode))
    RaiseFileError(Create, AFileName, SysErrorText(EISDIR));

  TSharePlan Plan = PlanFor(Share, Writes);
  if (Plan.Try != slNone) {
    if (!TryLock(Fd.Fd, Plan.Try)) RaiseFileError(Create, AFileName, SSharingViolation);
    ::flock(Fd.Fd, LOCK_UN);
  }
  if (Plan.Hold != slNone && !TryLock(Fd.Fd, Plan.Hold))
    RaiseFileError(Create, AFileName, SSharingViolation);

  if (Create) {
    int Result;
    do Result = ::ftruncate(Fd.Fd, 0);
    while (Result < 0 && errno == EINTR);
    if (Result < 0) RaiseFileError(Create, AFileName, SysErrorText(errno));
  }
  FHandle = Fd.Release();
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

// [SECTION] Memory streams
// -------------------------------------------------------------------------

Int64 TCustomMemoryStream::Read(void* Buffer, Int64 Count) {
  if (Count <= 0 || FPosition < 0 || FPosition >= FSize) return 0;
  Int64 Moved = std::min(Count, FSize - FPosition);
  std::memcpy(Buffer, static_cast<const Byte*>(FMemory) + FPosition, size_t(Moved));
  FPosition += Moved;
  return Moved;
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  Int64 Base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : FSize;
  Int64 Target = SeekTarget(Base, Offset);
  if (Target >= 0) FPosition = Target;
  return Target;
}

void TCustomMemoryStream::SaveToStream(TStream* AStream) {
  if (FSize != 0) AStream->WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const String& AFileName) {
  SaveStreamToFileSafely(AFileName, [this](TStream& ADest) { SaveToStream(&ADest); });
}

TMemoryStream::~TMemoryStream() { std::free(FMemory); }

Pointer TMemoryStream::Realloc(Int64 NewCapacity) {
  if (NewCapacity == 0) {
    std::free(FMemory);
    return nullptr;
  }
  void* Result = std::realloc(FMemory, size_t(NewCapacity));
  if (!Result) throw EStreamError(SMemoryStreamError);
  return Result;
}

void TMemoryStream::ChangeCapacity(Int64 NewCapacity) {
  // Realloc raises before anything changes, so a failed growth keeps the contents.
  FMemory = Realloc(NewCapacity);
  FCapacity = NewCapacity;
}

void TMemoryStream::SetCapacity(Int64 NewCapacity) {
  NewCapacity = std::max(NewCapacity, FSize);
  if (NewCapacity != FCapacity) ChangeCapacity(NewCapacity);
}

Int64 TMemoryStream::Write(const void* Buffer, Int64 Count) {
  if (Count <= 0 || FPosition < 0) return 0;
  Int64 End;
  if (__builtin_add_overflow(FPosition, Count, &End)) return 0;
  auto* Source = static_cast<const Byte*>(Buffer);
  if (End > FCapacity) {
    // A write of the stream's own memory (doubling its contents, say) must survive the move.
    auto Own = reinterpret_cast<uintptr_t>(FMemory);
    auto From = reinterpret_cast<uintptr_t>(Source);
    bool Inside = FMemory && From >= Own && From < Own + uintptr_t(FCapacity);
    Int64 Grown =
        FCapacity > std::numeric_limits<Int64>::max() / 2 ? End : FCapacity + FCapacity / 2;
    ChangeCapacity(std::max({End, Grown, Int64(64)}));
    if (Inside) Source = static_cast<const Byte*>(FMemory) + (From - Own);
  }
  auto* Memory = static_cast<Byte*>(FMemory);
  if (FPosition > FSize) std::memset(Memory + FSize, 0, size_t(FPosition - FSize));
  std::memmove(Memory + FPosition, Source, size_t(Count));
  FSize = std::max(FSize, End);
  FPosition = End;
  return Count;
}

void TMemoryStream::SetSize(Int64 NewSize) {
  if (NewSize < 0) throw EStreamError(Format("Invalid stream size (%d)", {NewSize}));
  if (NewSize > FCapacity) ChangeCapacity(NewSize);
  if (NewSize > FSize) std::memset(static_cast<Byte*>(FMemory) + FSize, 0, size_t(NewSize - FSize));
  FSize = NewSize;
  if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
  FSize = 0;
  FPosition = 0;
  ChangeCapacity(0);
}

void TMemoryStream::LoadFromStream(TStream* AStream) {
  // Read into a separate block first: a source that fails midway leaves this stream as it was.
  AStream->SetPosition(0);
  Int64 Count = AStream->GetSize();
  if (Count < 0) throw EReadError(SReadError);
  std::vector<Byte> Data(static_cast<size_t>(Count));
  AStream->ReadBuffer(Data.data(), Count);
  SetSize(Count);
  if (Count != 0) std::memcpy(FMemory, Data.data(), size_t(Count));
}

void TMemoryStream::LoadFromFile(const String& AFileName) {
  TFileStream* Stream = TFileStream::Create(AFileName, fmOpenRead | fmShareDenyWrite);
  try {
    LoadFromStream(Stream);
  } catch (...) {
    Stream->Free();
    throw;
  }
  Stream->Free();
}

TBytesStream::TBytesStream(const TBytes& ABytes) : FBytes(ABytes) {
  FCapacity = Int64(FBytes.size());
  SetPointer(FBytes.data(), FCapacity);
}

TBytesStream::~TBytesStream() {
  // The memory is FBytes's; TMemoryStream's destructor must not free it.
  SetPointer(nullptr, 0);
  FCapacity = 0;
}

Pointer TBytesStream::Realloc(Int64 NewCapacity) {
  if (NewCapacity == 0) {
    TBytes().swap(FBytes);  // resize(0) would keep the memory
    return nullptr;
  }
  try {
    FBytes.resize(size_t(NewCapacity));
  } catch (const std::exception&) {
    throw EStreamError(SMemoryStreamError);
  }
  return FBytes.data();
}

const TBytes& TBytesStream::Bytes() {
  // Shrinking a vector keeps its storage, so this never moves the memory.
  if (FCapacity != FSize) SetCapacity(FSize);
  return FBytes;
}

TStringStream::TStringStream(const String& AString)
    : TBytesStream(TBytes(AString.begin(), AString.end())) {}

String TStringStream::ReadString(Int64 Count) {
  if (Count <= 0 || FPosition >= FSize) return String();
  Int64 Moved = std::min(Count, FSize - FPosition);
  String Result(static_cast<const char*>(FMemory) + FPosition, size_t(Moved));
  FPosition += Moved;
  return Result;
}

void TStringStream::WriteString(const String& AString) {
  WriteBuffer(AString.data(), Int64(AString.size()));
}

// [SECTION] Safe saving
// ----------------------------------------------------------------------------

namespace {

// The longest part of the file's name that goes into the temporary's, so that the temporary's name
// stays within NAME_MAX (255 bytes) however long the file's is.
constexpr size_t MaxTempStem = 200;

String FolderOf(const String& APath) {
  size_t Slash = APath.rfind('/');
  if (Slash == String::npos) return ".";
  return Slash == 0 ? String("/") : APath.substr(0, Slash);
}

String TempNameFor(const String& AFileName, unsigned ATry) {
  size_t Slash = AFileName.rfind('/');
  String Stem = Slash == String::npos ? AFileName : AFileName.substr(Slash + 1);
  if (Stem.size() > MaxTempStem) {
    size_t Cut = MaxTempStem;
    while (Cut > 0 && (Byte(Stem[Cut]) & 0xC0) == 0x80) --Cut;  // not inside a UTF-8 sequence
    Stem.resize(Cut);
  }
  String Folder = Slash == String::npos ? String() : AFileName.substr(0, Slash + 1);
  return Folder + "." + Stem + ".~" + std::to_string(::getpid()) + "-" + std::to_string(ATry) +
         ".tmp";
}

// Saving through a symbolic link replaces the file it points at and keeps the link.
String ResolvedTarget(const String& AFileName) {
  struct stat St;
  if (::lstat(AFileName.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) return AFileName;
  char* Real = ::realpath(AFileName.c_str(), nullptr);
  if (!Real) return AFileName;
  String Result = Real;
  std::free(Real);
  return Result;
}

// The temporary file: closed and removed when the save does not get to rename it.
struct TTempFile {
  String Name;
  int Fd = -1;
  bool Renamed = false;
  ~TTempFile() {
    if (Fd >= 0) ::close(Fd);
    if (!Renamed && !Name.empty()) ::unlink(Name.c_str());
  }
};

void SyncFolder(const String& AFolder) {
  // The rename is durable only once the folder is flushed; a failure here loses nothing.
  int Fd = ::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  ::fsync(Fd);
  ::close(Fd);
}

}  // namespace

void SaveStreamToFileSafely(const String& AFileName, const TStreamWriteProc& AWrite) {
  const String Target = ResolvedTarget(AFileName);
  TTempFile Temp;
  for (unsigned Try = 0; Temp.Fd < 0; ++Try) {
    String Name = TempNameFor(Target, Try);
    int Fd = ::open(Name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (Fd >= 0) {
      Temp.Name = Name;
      Temp.Fd = Fd;
    } else if (int Error = errno; Error != EEXIST && Error != EINTR) {
      throw EFCreateError(Format(SFCreateError, {AFileName, SysErrorText(Error)}));
    } else if (Try >= 100) {
      throw EFCreateError(Format(SFCreateError, {AFileName, SysErrorText(EEXIST)}));
    }
  }

  // The new file takes the old one's permission bits (and owner, where the system allows).
  struct stat Old;
  if (::stat(Target.c_str(), &Old) == 0 && S_ISREG(Old.st_mode)) {
    ::fchmod(Temp.Fd, Old.st_mode & 07777);
    if (::fchown(Temp.Fd, Old.st_uid, Old.st_gid) != 0) {
      // Only the owner's group or root may hand a file over; the file is then the saver's own.
    }
  }

  THandleStream* Dest = THandleStream::Create(Temp.Fd);
  try {
    AWrite(*Dest);
  } catch (const EWriteError&) {
    int Error = Dest->LastError();
    Dest->Free();
    // "Stream write error" alone does not say that the disk is full.
    if (Error != 0) throw EWriteError(Format(SFWriteError, {AFileName, SysErrorText(Error)}));
    throw;
  } catch (...) {
    Dest->Free();
    throw;
  }
  Dest->Free();

  if (::fsync(Temp.Fd) != 0) {
    int Error = errno;
    throw EWriteError(Format(SFWriteError, {AFileName, SysErrorText(Error)}));
  }
  if (::close(std::exchange(Temp.Fd, -1)) != 0 && errno != EINTR) {
    int Error = errno;
    throw EWriteError(Format(SFWriteError, {AFileName, SysErrorText(Error)}));
  }
  if (::rename(Temp.Name.c_str(), Target.c_str()) != 0) {
    int Error = errno;
    throw EFCreateError(Format(SFCreateError, {AFileName, SysErrorText(Error)}));
  }
  Temp.Renamed = true;
  SyncFolder(FolderOf(Target));
}

void SaveStreamToFileSafely(const String& AFileName, TStream& ASource) {
  SaveStreamToFileSafely(AFileName, [&ASource](TStream& ADest) { ADest.CopyFrom(&ASource, 0); });
}
