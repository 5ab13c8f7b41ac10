// Base services: the last error and its texts, global memory blocks, the atom table, the clock,
// the thread and the module handle, and rectangle arithmetic.

#include "win/Win_p.h"

#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// [SECTION] Errors --------------------------------------------------------------------------------

void SetLastError(DWORD ACode) { errno = static_cast<int>(ACode); }

// GetLastError is the runtime's (SysUtils): the thread's errno.

namespace {

// One row of the message table. Code is an Integer, so the lookups cast it to DWORD before
// comparing it with the caller's code.
struct TErrorText {
  Integer Code;
  const char* Text;
};

// Searched from the top by FormatMessage and WinErrorMessage, and the first match wins. A code
// without a row makes FormatMessage fail, while WinErrorMessage falls back to SysErrorMessage, so
// a new code needs a row here to get its text from both.
const TErrorText ErrorTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_NOT_LOCKED, "The segment is already unlocked."},
    {ERROR_NOACCESS, "Invalid access to memory location."},
    {ERROR_INVALID_FLAGS, "Invalid flags."},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
    {ERROR_INVALID_MENU_HANDLE, "Invalid menu handle."},
    {ERROR_INVALID_CURSOR_HANDLE, "Invalid cursor handle."},
    {ERROR_INVALID_HOOK_HANDLE, "Invalid hook handle."},
    {ERROR_INVALID_DWP_HANDLE, "Invalid handle to a multiple-window position structure."},
    {ERROR_TLW_WITH_WSCHILD, "Cannot create a top-level child window."},
    {ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class."},
    {ERROR_CLASS_ALREADY_EXISTS, "Class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, "Class does not exist."},
    {ERROR_CLASS_HAS_WINDOWS, "Class still has open windows."},
    {ERROR_INVALID_INDEX, "Invalid index."},
    {ERROR_INVALID_ICON_HANDLE, "Invalid icon handle."},
    {ERROR_CLIPBOARD_NOT_OPEN, "Thread does not have a clipboard open."},
    {ERROR_WINDOW_NOT_CHILD, "The window is not a child window."},
    {ERROR_INVALID_GW_COMMAND, "Invalid GW_* command."},
    {ERROR_INVALID_HOOK_FILTER, "Invalid hook procedure type."},
    {ERROR_INVALID_FILTER_PROC, "Invalid hook procedure."},
    {ERROR_INVALID_GDI_OBJECT, "Invalid drawing object handle."},
    {ERROR_INVALID_THREAD_ID, "Invalid thread identifier."},
    {ERROR_POPUP_ALREADY_ACTIVE, "Popup menu already active."},
    {ERROR_MENU_ITEM_NOT_FOUND, "A menu item was not found."},
    {ERROR_NO_SCROLLBARS, "The window does not have scroll bars."},
    {ERROR_INVALID_SCROLLBAR_RANGE, "Scroll bar range cannot be greater than MAXLONG."},
    {ERROR_INVALID_SHOWWIN_COMMAND, "Cannot show or remove the window in the way specified."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
    {ERROR_RESOURCE_NAME_NOT_FOUND,
     "The specified resource name cannot be found in the image file."},
};

}  // namespace

// Copies a table text into the caller's buffer and returns its length without the nul. Inserts,
// source modules and languages play no part: those parameters are ignored, and a call without
// FORMAT_MESSAGE_FROM_SYSTEM is refused.
DWORD FormatMessage(DWORD AFlags, LPCVOID /*ASource*/, DWORD AMessageId, DWORD /*ALanguageId*/,
                    LPSTR ABuffer, DWORD ASize, void* /*AArguments*/) {
  // ASize must be at least 1, because ASize - 1 below is unsigned and would wrap to a huge limit
  // for 0.
  if (!(AFlags & FORMAT_MESSAGE_FROM_SYSTEM) || !ABuffer || ASize == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  for (const TErrorText& E : ErrorTexts)
    if (static_cast<DWORD>(E.Code) == AMessageId) {
      // A long text is cut to leave room for the nul. With ASize 8, "Incorrect function." gives N
      // = 7, so the buffer holds "Incorre" and the call returns 7.
      size_t N = std::min<size_t>(std::strlen(E.Text), ASize - 1);
      std::memcpy(ABuffer, E.Text, N);
      ABuffer[N] = 0;
      return static_cast<DWORD>(N);
    }
  // The buffer is left as an empty string, so a caller that ignores the result of 0 does not read
  // stale bytes.
  ABuffer[0] = 0;
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return 0;
}

// Prefers the table's text. Codes that are not in it go to the runtime's SysErrorMessage, which
// suits plain errno values from system calls.
String WinErrorMessage(DWORD ACode) {
  for (const TErrorText& E : ErrorTexts)
    if (static_cast<DWORD>(E.Code) == ACode) return E.Text;
  return SysErrorMessage(static_cast<Integer>(ACode));
}

// Turns the thread's last error into an EOSError and does not return. Call it straight after the
// failed call, since errno is shared with the C library and a later call may overwrite it.
void RaiseLastWin32Error() {
  // Taken into a local first, because building the message below may itself change errno.
  DWORD Code = static_cast<DWORD>(errno);
  // With no error recorded there is no code to report, so the exception carries a general text
  // instead of a "success" message.
  if (Code == 0) throw EOSError("A call to an OS function failed");
  throw EOSError(
      Format("System Error.  Code: %d.\n%s", {static_cast<Integer>(Code), WinErrorMessage(Code)}),
      Code);
}

// Lets a call be wrapped in place: a true condition is passed through unchanged, and a false one
// leaves by exception, so the return is reached just for success.
BOOL Win32Check(BOOL ACondition) {
  if (!ACondition) RaiseLastWin32Error();
  return ACondition;
}

// [SECTION] Global memory -------------------------------------------------------------------------

namespace {

// The bookkeeping for one block. Data owns the bytes and Size is the length the caller asked for,
// which is 0 for an empty block even though one byte is allocated.
struct TGlobalBlock {
  std::unique_ptr<Byte[]> Data;
  SIZE_T Size = 0;
  UINT Flags = 0;
  // Counts the locks of a movable block; for a fixed block it stays 0, as GlobalLock does not
  // count there.
  UINT Locks = 0;
};

// Movable blocks by handle; fixed blocks are found by their address.
std::unordered_map<HGLOBAL, std::unique_ptr<TGlobalBlock>>& Blocks() {
  static std::unordered_map<HGLOBAL, std::unique_ptr<TGlobalBlock>> Map;
  return Map;
}

// The last movable handle given out. Handles are made up by adding 8, so the first is 0x0C0008 and
// the next 0x0C0010; they are keys into Blocks, not addresses to read through.
uintptr_t GNextGlobal = 0x0C0000;

// Looks a handle up without touching the last error, so each caller decides how to report a miss.
// The pointer stays good until the block is erased, since the map holds the block through a
// unique_ptr.
TGlobalBlock* FindBlock(HGLOBAL AMem, HGLOBAL* AKey = nullptr) {
  auto& M = Blocks();
  auto It = M.find(AMem);
  if (It != M.end()) {
    if (AKey) *AKey = It->first;
    return It->second.get();
  }
  return nullptr;
}

}  // namespace

// Creates a block and enters it in Blocks. A movable block gets a made-up handle and must be
// locked to reach its bytes; a fixed block's handle is the address of its bytes, so it can be used
// directly.
HGLOBAL GlobalAlloc(UINT AFlags, SIZE_T ABytes) {
  auto B = std::make_unique<TGlobalBlock>();
  B->Size = ABytes;
  B->Flags = AFlags;
  // Even an empty block has an address, so a lock of it is not nil.
  B->Data.reset(new (std::nothrow) Byte[ABytes ? ABytes : 1]);
  if (!B->Data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (AFlags & GMEM_ZEROINIT) std::memset(B->Data.get(), 0, ABytes ? ABytes : 1);
  HGLOBAL H;
  if (AFlags & GMEM_MOVEABLE) {
    GNextGlobal += 8;
    H = reinterpret_cast<HGLOBAL>(GNextGlobal);
  } else {
    H = B->Data.get();
  }
  // Moving the unique_ptr does not move the bytes, so the address taken above as a fixed handle
  // remains right.
  Blocks()[H] = std::move(B);
  return H;
}

// Resizes by allocating new bytes, copying the common part and swapping them in. On failure the
// old block is untouched and still belongs to the caller. On success pointers from earlier locks
// are dead, even when the handle stays the same.
HGLOBAL GlobalReAlloc(HGLOBAL AMem, SIZE_T ABytes, UINT AFlags) {
  HGLOBAL Key = nullptr;
  TGlobalBlock* B = FindBlock(AMem, &Key);
  if (!B) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (AFlags & GMEM_MODIFY) return AMem;
  bool Movable = (B->Flags & GMEM_MOVEABLE) != 0;
  // Growing a fixed block would change its handle, so the caller has to permit that with
  // GMEM_MOVEABLE. Shrinking is allowed without the flag but also yields a new address.
  if (!Movable && ABytes > B->Size && !(AFlags & GMEM_MOVEABLE)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::unique_ptr<Byte[]> Data(new (std::nothrow) Byte[ABytes ? ABytes : 1]);
  if (!Data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Copies the smaller of the two sizes. Going from 10 to 4 bytes keeps the first 4; going from 4
  // to 10 copies 4 and leaves the other 6 unset unless GMEM_ZEROINIT is given.
  std::memcpy(Data.get(), B->Data.get(), std::min(ABytes, B->Size));
  if (ABytes > B->Size && (AFlags & GMEM_ZEROINIT))
    std::memset(Data.get() + B->Size, 0, ABytes - B->Size);
  B->Data = std::move(Data);
  B->Size = ABytes;
  if (Movable) return AMem;
  // A fixed block has a new address, which is its new handle.
  auto Node = Blocks().extract(Key);
  // B still points at the block here, because the extracted node owns it. Changing the key in the
  // node keeps the block with its flags and saves building a new entry.
  HGLOBAL H = B->Data.get();
  Node.key() = H;
  Blocks().insert(std::move(Node));
  return H;
}

// Returns the address of the bytes and adds a lock to a movable block. Each successful lock of a
// movable block is to be paired with a GlobalUnlock.
LPVOID GlobalLock(HGLOBAL AMem) {
  TGlobalBlock* B = FindBlock(AMem);
  if (!B) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The count stops at GMEM_LOCKCOUNT, the mask through which GlobalFlags reports it, so it cannot
  // spill into the flag bits.
  if ((B->Flags & GMEM_MOVEABLE) && B->Locks < GMEM_LOCKCOUNT) ++B->Locks;
  return B->Data.get();
}

// Returns TRUE while locks remain. FALSE has two meanings that the last error tells apart:
// ERROR_SUCCESS when this call released the last lock, ERROR_NOT_LOCKED when there was none to
// release.
BOOL GlobalUnlock(HGLOBAL AMem) {
  TGlobalBlock* B = FindBlock(AMem);
  if (!B) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!(B->Flags & GMEM_MOVEABLE) || B->Locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  --B->Locks;
  if (B->Locks == 0) {
    SetLastError(ERROR_SUCCESS);
    return FALSE;
  }
  return TRUE;
}

SIZE_T GlobalSize(HGLOBAL AMem) {
  TGlobalBlock* B = FindBlock(AMem);
  if (!B) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return B->Size;
}

// Packs the lock count into the low bits beside the flags a caller may ask about. An unknown
// handle gives GMEM_INVALID_HANDLE, which SetClipboardData uses as its validity test.
UINT GlobalFlags(HGLOBAL AMem) {
  TGlobalBlock* B = FindBlock(AMem);
  if (!B) return GMEM_INVALID_HANDLE;
  return (B->Locks & GMEM_LOCKCOUNT) | (B->Flags & (GMEM_DDESHARE | GMEM_DISCARDABLE));
}

// The way back from a locked address to its handle, by a walk over all the blocks. The address
// must be the start of the block; one inside it is not found.
HGLOBAL GlobalHandle(LPCVOID AMem) {
  for (auto& [H, B] : Blocks())
    if (B->Data.get() == AMem) return H;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

// Returns null on success and the handle itself on failure, the reverse of the usual pattern.
// Freeing null succeeds and does nothing.
HGLOBAL GlobalFree(HGLOBAL AMem) {
  if (!AMem) return nullptr;
  auto& M = Blocks();
  auto It = M.find(AMem);
  if (It == M.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return AMem;
  }
  M.erase(It);
  return nullptr;
}

size_t GlobalBlockCount() { return Blocks().size(); }

// [SECTION] Atoms ---------------------------------------------------------------------------------

namespace {

// One named atom. An entry with Refs 0 is deleted but keeps its place, since the index is part of
// the atom's number and removing it would renumber the later ones.
struct TAtomEntry {
  String Name;
  int Refs = 0;
};

// Index i holds atom 0xC000 + i.
std::vector<TAtomEntry>& Atoms() {
  static std::vector<TAtomEntry> List;
  return List;
}

// "#123" names the integer atom 123.
bool IntegerAtomName(const String& AName, ATOM& AAtom) {
  if (AName.size() < 2 || AName[0] != '#') return false;
  unsigned long V = 0;
  for (size_t I = 1; I < AName.size(); ++I) {
    if (AName[I] < '0' || AName[I] > '9') return false;
    V = V * 10 + static_cast<unsigned long>(AName[I] - '0');
    // Tested after each digit, so V stays small however long the name is. "#49151" passes, while
    // "#49152" reaches 0xC000 and is treated as an ordinary name.
    if (V >= 0xC000) return false;
  }
  AAtom = static_cast<ATOM>(V);
  // Zero is not an atom, so "#0" is also handled as an ordinary name.
  return V != 0;
}

}  // namespace

// Returns the atom for a name, adding a reference if a live entry matches without regard to case.
// Integer names such as "#123" give 123 and take no place in the table.
ATOM AtomAdd(const String& AName) {
  ATOM A;
  if (IntegerAtomName(AName, A)) return A;
  auto& L = Atoms();
  for (size_t I = 0; I < L.size(); ++I)
    if (L[I].Refs > 0 && CompareText(L[I].Name, AName) == 0) {
      ++L[I].Refs;
      return static_cast<ATOM>(0xC000 + I);
    }
  // The atoms run from 0xC000 to 0xFFFF, which is 0x4000 places. One more would overflow the
  // 16-bit ATOM; deleted entries count too, as they keep their index.
  if (L.size() >= 0x4000) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  L.push_back(TAtomEntry{AName, 1});
  return static_cast<ATOM>(0xC000 + L.size() - 1);
}

ATOM AtomFind(const String& AName) {
  ATOM A;
  if (IntegerAtomName(AName, A)) return A;
  auto& L = Atoms();
  for (size_t I = 0; I < L.size(); ++I)
    if (L[I].Refs > 0 && CompareText(L[I].Name, AName) == 0) return static_cast<ATOM>(0xC000 + I);
  return 0;
}

// Gives the stored name, or "#" and the number for an integer atom. Zero and dead or unknown atoms
// give an empty string, which the callers read as not found.
String AtomName(ATOM AAtom) {
  if (AAtom < 0xC000) return AAtom ? "#" + std::to_string(AAtom) : String();
  auto& L = Atoms();
  size_t I = AAtom - 0xC000u;
  return I < L.size() && L[I].Refs > 0 ? L[I].Name : String();
}

// Accepts the Win32 convention that a name parameter is either a string or a small number in the
// pointer. The number is tested first, since reading it as a string would access a bad address.
String NameOrAtom(LPCSTR AName) {
  if (!AName) return String();
  if (IS_INTRESOURCE(AName)) {
    ATOM A = static_cast<ATOM>(reinterpret_cast<uintptr_t>(AName));
    String N = AtomName(A);
    // An atom that is not in the table still gets a text form, so two different unknown numbers do
    // not collapse into the same empty name.
    return N.empty() ? "#" + std::to_string(A) : N;
  }
  return AName;
}

ATOM GlobalAddAtom(LPCSTR AName) {
  if (!AName) return 0;
  if (IS_INTRESOURCE(AName)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(AName));
  if (!*AName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AtomAdd(AName);
}

ATOM GlobalFindAtom(LPCSTR AName) {
  if (!AName) return 0;
  if (IS_INTRESOURCE(AName)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(AName));
  return AtomFind(AName);
}

// Drops one reference, so a name added twice needs two calls before AtomFind misses it. Success is
// 0 and failure returns the atom; integer atoms are not counted and succeed at once.
ATOM GlobalDeleteAtom(ATOM AAtom) {
  if (AAtom < 0xC000) return 0;
  auto& L = Atoms();
  size_t I = AAtom - 0xC000u;
  if (I < L.size() && L[I].Refs > 0) {
    --L[I].Refs;
    return 0;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return AAtom;
}

UINT GlobalGetAtomName(ATOM AAtom, LPSTR ABuffer, int ASize) {
  if (!ABuffer || ASize <= 0) return 0;
  String N = AtomName(AAtom);
  if (N.empty()) {
    ABuffer[0] = 0;
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The name is cut to ASize - 1 characters so that the nul fits; the result is the length
  // actually copied.
  size_t K = std::min<size_t>(N.size(), static_cast<size_t>(ASize - 1));
  std::memcpy(ABuffer, N.data(), K);
  ABuffer[K] = 0;
  return static_cast<UINT>(K);
}

// [SECTION] Clock, thread and module --------------------------------------------------------------

DWORD GetTickCount() { return static_cast<DWORD>(Drv()->TickCount_sys()); }
// The driver's count in full. GetTickCount keeps its low 32 bits and so wraps to 0 at 2^32; its
// differences must be taken in unsigned arithmetic.
UInt64 GetTickCount64() { return Drv()->TickCount_sys(); }
// The kernel's thread id on Linux, not the pthread_t. In the main thread it equals the process id.
DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

// Null asks for the program itself and gets a fixed nonnull value to serve as an identifier. It is
// not the address of a loaded image. A lookup by name fails.
HMODULE GetModuleHandle(LPCSTR AModuleName) {
  if (!AModuleName) return reinterpret_cast<HMODULE>(uintptr_t(0x00400000));
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

// Multiplies in 64 bits, so the product of two ints cannot overflow before the division. A result
// of -1 reports a zero denominator or a quotient outside int, but may also be a true answer.
int MulDiv(int ANumber, int ANumerator, int ADenominator) {
  if (ADenominator == 0) return -1;
  Int64 P = static_cast<Int64>(ANumber) * ANumerator;
  // Rounded half away from zero, as Win32 does.
  Int64 Half = (ADenominator < 0 ? -ADenominator : ADenominator) / 2;
  bool Negative = (P < 0) != (ADenominator < 0);
  Int64 A = P < 0 ? -P : P;
  Int64 D = ADenominator < 0 ? -static_cast<Int64>(ADenominator) : ADenominator;
  // Works on magnitudes and puts the sign back afterwards, so both signs round alike. For 7 * 1 /
  // 2, Half is 1 and (7 + 1) / 2 gives 4; for -7 the same 4 becomes -4.
  Int64 R = (A + Half) / D;
  if (Negative) R = -R;
  if (R > 0x7FFFFFFF || R < -0x7FFFFFFF - 1) return -1;
  return static_cast<int>(R);
}

// [SECTION] Rectangles ----------------------------------------------------------------------------

BOOL SetRect(LPRECT ARect, int ALeft, int ATop, int ARight, int ABottom) {
  if (!ARect) return FALSE;
  *ARect = RECT{ALeft, ATop, ARight, ABottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT ARect) {
  if (!ARect) return FALSE;
  *ARect = RECT{};
  return TRUE;
}

BOOL CopyRect(LPRECT ADest, const RECT* ASource) {
  if (!ADest || !ASource) return FALSE;
  *ADest = *ASource;
  return TRUE;
}

// Moves each side outwards, so the width grows by twice ADX. Negative amounts shrink the rectangle
// and may turn its sides round, as nothing is clamped.
BOOL InflateRect(LPRECT ARect, int ADX, int ADY) {
  if (!ARect) return FALSE;
  ARect->left -= ADX;
  ARect->top -= ADY;
  ARect->right += ADX;
  ARect->bottom += ADY;
  return TRUE;
}

BOOL OffsetRect(LPRECT ARect, int ADX, int ADY) {
  if (!ARect) return FALSE;
  *ARect = RectOffset(*ARect, ADX, ADY);
  return TRUE;
}

// The result is written even when there is no overlap; the return value tells whether anything is
// left.
BOOL IntersectRect(LPRECT ADest, const RECT* A, const RECT* B) {
  if (!ADest || !A || !B) return FALSE;
  *ADest = RectIntersection(*A, *B);
  return RectEmpty(*ADest) ? FALSE : TRUE;
}

BOOL UnionRect(LPRECT ADest, const RECT* A, const RECT* B) {
  if (!ADest || !A || !B) return FALSE;
  *ADest = RectUnion(*A, *B);
  return RectEmpty(*ADest) ? FALSE : TRUE;
}

BOOL SubtractRect(LPRECT ADest, const RECT* A, const RECT* B) {
  if (!ADest || !A || !B) return FALSE;
  // Only a B that covers a whole side of A makes it smaller.
  RECT R = *A;
  RECT I = RectIntersection(*A, *B);
  if (!RectEmpty(I)) {
    // B spans the full height of A here, so a left or right strip can be cut off. From
    // {0,0,10,10}, a B of {0,0,4,10} leaves {4,0,10,10}; a B in the middle, {3,0,6,10}, touches
    // neither side and leaves A whole.
    if (I.top == R.top && I.bottom == R.bottom) {
      if (I.left == R.left)
        R.left = I.right;
      else if (I.right == R.right)
        R.right = I.left;
    } else if (I.left == R.left && I.right == R.right) {
      if (I.top == R.top)
        R.top = I.bottom;
      else if (I.bottom == R.bottom)
        R.bottom = I.top;
    }
  }
  *ADest = R;
  // Reached when B covers A completely or A was empty to begin with. The result is then set to all
  // zeros instead of a degenerate rectangle.
  if (RectEmpty(R)) {
    *ADest = RECT{};
    return FALSE;
  }
  return TRUE;
}

// A null on either side gives FALSE, even when both are null.
BOOL EqualRect(const RECT* A, const RECT* B) { return A && B && *A == *B ? TRUE : FALSE; }

BOOL PtInRect(const RECT* ARect, POINT APoint) {
  return ARect && RectContains(*ARect, APoint) ? TRUE : FALSE;
}

// A null rectangle counts as empty, so here a missing argument gives TRUE, unlike in the other
// tests.
BOOL IsRectEmpty(const RECT* ARect) { return !ARect || RectEmpty(*ARect) ? TRUE : FALSE; }
