// Streams of bytes: the abstract TStream, streams over file descriptors and files, streams in
// memory, and saving a file so that a failure never loses its old contents.
//
// [SECTION] TStream
// [SECTION] THandleStream and TFileStream
// [SECTION] Memory streams
// [SECTION] Safe saving
#pragma once

#include "rtl/SysUtils.h"

#include <functional>
#include <type_traits>

// [SECTION] TStream
// --------------------------------------------------------------------------------

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position. Read and Write move as many bytes as they can and say how
// many; ReadBuffer and WriteBuffer move all of them or raise. Seeking to a position before the
// beginning fails: Seek returns -1 and the position stays.
class TStream : public TObject {
  DECLARE_CLASS(TStream, TObject)
 public:
  virtual Int64 Read(void* Buffer, Int64 Count) = 0;
  virtual Int64 Write(const void* Buffer, Int64 Count) = 0;
  // Returns the new position, or -1 when the stream cannot go there.
  virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

  Int64 GetPosition() { return Seek(0, soCurrent); }
  void SetPosition(Int64 Pos) { Seek(Pos, soBeginning); }
  Int64 Position() { return GetPosition(); }
  virtual Int64 GetSize();
  // Raises EStreamError unless the stream can change its size.
  virtual void SetSize(Int64 NewSize);
  Int64 Size() { return GetSize(); }

  // Raise EReadError "Stream read error" / EWriteError "Stream write error" when fewer than Count
  // bytes move (or Count is negative); a short transfer is retried until it makes no progress.
  void ReadBuffer(void* Buffer, Int64 Count);
  void WriteBuffer(const void* Buffer, Int64 Count);

  // Copies Count bytes from Source's position; Count 0 (or less) copies the whole of Source from
  // its beginning. Returns the bytes copied; raises when Source has fewer.
  Int64 CopyFrom(TStream* Source, Int64 Count);

  // Fixed-size values in the machine's byte order (little-endian). ReadData returns the bytes it
  // read; ReadBufferData and WriteBufferData raise as ReadBuffer and WriteBuffer do.
  template <class T>
  Int64 ReadData(T& Value) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values can be read as bytes");
    return Read(&Value, sizeof(T));
  }
  template <class T>
  Int64 WriteData(const T& Value) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values can be written as bytes");
    return Write(&Value, sizeof(T));
  }
  template <class T>
  void ReadBufferData(T& Value) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values can be read as bytes");
    ReadBuffer(&Value, sizeof(T));
  }
  template <class T>
  T ReadBufferData() {
    T Value{};
    ReadBufferData(Value);
    return Value;
  }
  template <class T>
  void WriteBufferData(const T& Value) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values can be written as bytes");
    WriteBuffer(&Value, sizeof(T));
  }
};

// [SECTION] THandleStream and TFileStream
// ----------------------------------------------------------

// Open modes: one access mode, optionally combined with one share mode (`fmOpenRead |
// fmShareDenyWrite`). fmCreate creates the file, or empties an existing one, for reading and
// writing; it may be combined with a share mode too (alone it is exclusive).
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

// A stream over a POSIX file descriptor, which it does not close. Read and Write return 0 when
// the system call fails; LastError() then holds the errno value.
class THandleStream : public TStream {
  DECLARE_CLASS(THandleStream, TStream)
 public:
  explicit THandleStream(int AHandle) : FHandle(AHandle) {}

  int Handle() const { return FHandle; }
  int GetHandle() const { return FHandle; }
  // The errno of the last failed Read, Write or SetSize, 0 when none failed.
  int LastError() const { return FLastError; }

  // TStream overrides
  Int64 Read(void* Buffer, Int64 Count) override;
  Int64 Write(const void* Buffer, Int64 Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  // Truncates or extends the file (the new bytes read as zeros) and leaves the position at
  // NewSize; raises EStreamError with the system's reason on failure.
  void SetSize(Int64 NewSize) override;

 protected:
  int FHandle;
  int FLastError = 0;
};

// A stream over a named file. The share mode is emulated with advisory locks (see the table in
// Streams.cpp); opens that the mode refuses raise EFOpenError (EFCreateError for fmCreate) with a
// sharing-violation text, and change nothing, not even an fmCreate's truncation.
class TFileStream : public THandleStream {
  DECLARE_CLASS(TFileStream, THandleStream)
 public:
  // ARights are the permission bits of a file that fmCreate makes (less the umask).
  TFileStream(const String& AFileName, Word AMode, Cardinal ARights = 0666);

  const String& FileName() const { return FFileName; }
  const String& GetFileName() const { return FFileName; }

 protected:
  ~TFileStream() override;

 private:
  String FFileName;
};

// [SECTION] Memory streams
// -------------------------------------------------------------------------

// A stream over a block of memory that it does not manage itself. The position may lie beyond the
// end: reading there returns 0 bytes.
class TCustomMemoryStream : public TStream {
  DECLARE_CLASS(TCustomMemoryStream, TStream)
 public:
  Pointer Memory() const { return FMemory; }
  Pointer GetMemory() const { return FMemory; }

  // Writes the whole contents (not only from the position) to AStream.
  void SaveToStream(TStream* AStream);
  // Replaces the file through SaveStreamToFileSafely: on failure the old file is untouched.
  void SaveToFile(const String& AFileName);

  // TStream overrides
  Int64 Read(void* Buffer, Int64 Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 GetSize() override { return FSize; }

 protected:
  void SetPointer(Pointer APtr, Int64 ASize) {
    FMemory = APtr;
    FSize = ASize;
  }

  Pointer FMemory = nullptr;
  Int64 FSize = 0;
  Int64 FPosition = 0;
};

// A memory stream that grows as it is written. Capacity grows geometrically, so writing a large
// stream a few bytes at a time costs amortised O(1) per write. Bytes that a write past the end or
// a larger SetSize exposes read as zeros.
class TMemoryStream : public TCustomMemoryStream {
  DECLARE_CLASS(TMemoryStream, TCustomMemoryStream)
 public:
  TMemoryStream() = default;

  // Frees the memory; size and position become 0.
  void Clear();
  // Replaces the contents with the whole of AStream (read from its beginning); on failure the
  // stream keeps its old contents.
  void LoadFromStream(TStream* AStream);
  void LoadFromFile(const String& AFileName);

  Int64 GetCapacity() const { return FCapacity; }
  Int64 Capacity() const { return FCapacity; }
  // Reserves exactly NewCapacity bytes, but never less than Size.
  void SetCapacity(Int64 NewCapacity);

  // TStream overrides
  Int64 Write(const void* Buffer, Int64 Count) override;
  // Keeps the position unless it lies beyond the new end, when it moves to the end.
  void SetSize(Int64 NewSize) override;

 protected:
  ~TMemoryStream() override;
  // Gives a block of NewCapacity bytes that keeps the first min(old, new) bytes of the current
  // one; nullptr for 0. Raises EStreamError when memory runs out. Descendants keep the memory
  // elsewhere (TBytesStream in its TBytes).
  virtual Pointer Realloc(Int64 NewCapacity);

  Int64 FCapacity = 0;

 private:
  void ChangeCapacity(Int64 NewCapacity);
};

// A memory stream whose memory is a TBytes.
class TBytesStream : public TMemoryStream {
  DECLARE_CLASS(TBytesStream, TMemoryStream)
 public:
  TBytesStream() = default;
  explicit TBytesStream(const TBytes& ABytes);

  // The contents, exactly Size bytes long (unlike the framework's, whose length is the capacity).
  const TBytes& Bytes();
  const TBytes& GetBytes() { return Bytes(); }

 protected:
  ~TBytesStream() override;
  // TMemoryStream overrides
  Pointer Realloc(Int64 NewCapacity) override;

  TBytes FBytes;
};

// A memory stream of text (String, UTF-8 bytes).
class TStringStream : public TBytesStream {
  DECLARE_CLASS(TStringStream, TBytesStream)
 public:
  TStringStream() = default;
  // The stream holds AString, positioned at the beginning.
  explicit TStringStream(const String& AString);

  // The whole contents as text.
  String DataString() const {
    return FMemory ? String(static_cast<const char*>(FMemory), size_t(FSize)) : String();
  }
  String GetDataString() const { return DataString(); }
  // Reads up to Count bytes from the position (fewer at the end).
  String ReadString(Int64 Count);
  // Writes the bytes of AString at the position.
  void WriteString(const String& AString);
};

// [SECTION] Safe saving
// ----------------------------------------------------------------------------

using TStreamWriteProc = std::function<void(TStream& ADest)>;

// Replaces AFileName with what AWrite writes, never losing the old file on failure: AWrite writes
// a new temporary file in the same folder, which is flushed to the disk (fsync) and then renamed
// over the old one (which keeps its permission bits; a symbolic link keeps pointing at the saved
// file). When anything fails, including AWrite raising, the temporary is removed, the old file is
// untouched and the exception goes on: EFCreateError when the temporary cannot be made or put in
// place, EWriteError with the system's reason when writing or flushing fails.
void SaveStreamToFileSafely(const String& AFileName, const TStreamWriteProc& AWrite);
// Saves the whole of ASource, read from its beginning.
void SaveStreamToFileSafely(const String& AFileName, TStream& ASource);
