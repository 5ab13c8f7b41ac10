// The clipboard: formats with movable memory blocks (or drawing objects for CF_BITMAP), registered
// formats, text formats made from one another, delayed rendering, and the back end's desktop
// clipboard behind it.

#include "win/Win_p.h"

#include <algorithm>
#include <cstring>

namespace {

// One format on the clipboard. The entry owns Data, which FreeData releases by the kind of format.
struct TEntry {
  UINT Format = 0;
  HANDLE Data = nullptr;  // nil while the owner renders it on request
  // Set when GetClipboardData made this text from another one. Such an entry is dropped once a
  // real text format is set, and it does not serve as a source for further conversions.
  bool Synthesized = false;
};

// The whole clipboard state, shared by the functions below. OpenWnd is the window that has it open
// now, while Owner is the one that last emptied it and answers for delayed formats.
struct TClipboard {
  bool Open = false;
  HWND OpenWnd = nullptr;
  HWND Owner = nullptr;
  // Collects the changes of one open session, so that CloseClipboard raises Sequence and tells the
  // driver once, however many formats were set.
  bool Changed = false;
  DWORD Sequence = 1;
  std::vector<TEntry> Entries;
} GClip;

// Tells which release call a handle needs: drawing objects go to DeleteObject, the rest are global
// memory. It also exempts drawing objects from the memory check in SetClipboardData.
bool IsGdiFormat(UINT AFormat) {
  return AFormat == CF_BITMAP || AFormat == CF_PALETTE ||
         (AFormat >= CF_GDIOBJFIRST && AFormat <= CF_GDIOBJLAST);
}

void FreeData(UINT AFormat, HANDLE AData) {
  if (!AData) return;
  if (IsGdiFormat(AFormat))
    DeleteObject(AData);
  else
    GlobalFree(AData);
}

// The pointer leads into the Entries vector, so adding or erasing an entry makes it invalid. Look
// the format up again after anything that may do so, such as a message to the owner.
TEntry* Find(UINT AFormat) {
  for (TEntry& E : GClip.Entries)
    if (E.Format == AFormat) return &E;
  return nullptr;
}

bool IsText(UINT AFormat) {
  return AFormat == CF_TEXT || AFormat == CF_OEMTEXT || AFormat == CF_UNICODETEXT;
}

// A text format that can be made from another text format on the clipboard.
TEntry* TextSource(UINT AFormat) {
  if (!IsText(AFormat)) return nullptr;
  // Unicode is tried first. The source may still be waiting for its owner to render it, so the
  // caller has to check Data.
  for (UINT F : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
    if (F != AFormat)
      if (TEntry* E = Find(F); E && !E->Synthesized) return E;
  return nullptr;
}

// Builds a new movable block with the converted text and its nul; the caller owns it. Narrow text
// is treated as UTF-8, so CF_TEXT and CF_OEMTEXT are copied to each other byte for byte.
HGLOBAL MakeText(UINT AFormat, HANDLE ASource, UINT ASourceFormat) {
  SIZE_T N = GlobalSize(ASource);
  const char* P = static_cast<const char*>(GlobalLock(ASource));
  if (!P) return nullptr;
  HGLOBAL H = nullptr;
  if (ASourceFormat == CF_UNICODETEXT) {
    // UTF-16 up to its nul, then UTF-8.
    const char16_t* W = reinterpret_cast<const char16_t*>(P);
    // Counts whole UTF-16 units within the block, stopping at the nul if there is one. With N = 5
    // and two letters, Len stops at 2, because the third unit would need a sixth byte.
    size_t Len = 0;
    while (Len * 2 + 1 < N && W[Len]) ++Len;
    String U = WideToUTF8(WideString(W, Len));
    H = GlobalAlloc(GMEM_MOVEABLE, U.size() + 1);
    if (H) {
      std::memcpy(GlobalLock(H), U.c_str(), U.size() + 1);
      GlobalUnlock(H);
    }
  } else {
    // Bounded by the block size, as the data may lack a nul.
    size_t Len = strnlen(P, N);
    String U(P, Len);
    if (AFormat == CF_UNICODETEXT) {
      WideString W = UTF8ToWide(U);
      H = GlobalAlloc(GMEM_MOVEABLE, (W.size() + 1) * 2);
      if (H) {
        std::memcpy(GlobalLock(H), W.c_str(), (W.size() + 1) * 2);
        GlobalUnlock(H);
      }
    } else {
      H = GlobalAlloc(GMEM_MOVEABLE, U.size() + 1);
      if (H) {
        std::memcpy(GlobalLock(H), U.c_str(), U.size() + 1);
        GlobalUnlock(H);
      }
    }
  }
  GlobalUnlock(ASource);
  return H;
}

void ClearEntries() {
  for (TEntry& E : GClip.Entries) FreeData(E.Format, E.Data);
  GClip.Entries.clear();
}

// The formats as EnumClipboardFormats gives them: those set, then those that can be made.
std::vector<UINT> AllFormats() {
  std::vector<UINT> R;
  for (const TEntry& E : GClip.Entries) R.push_back(E.Format);
  // Formats already converted have an entry of their own and were listed above, so the Find test
  // keeps them from appearing twice.
  for (UINT F : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
    if (!Find(F) && TextSource(F)) R.push_back(F);
  return R;
}

}  // namespace

BOOL OpenClipboard(HWND ANewOwner) {
  if (ANewOwner && !WndFromHandle(ANewOwner)) return FALSE;
  if (GClip.Open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // What another program put on the desktop's clipboard comes in first.
  Drv()->ClipboardImport_sys();
  GClip.Open = true;
  GClip.OpenWnd = ANewOwner;
  // Cleared after the import, so that just the changes made while the clipboard is open count when
  // it is closed.
  GClip.Changed = false;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!GClip.Open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  GClip.Open = false;
  GClip.OpenWnd = nullptr;
  // A session that merely read the clipboard leaves the sequence number alone and does not bother
  // the driver.
  if (GClip.Changed) {
    GClip.Changed = false;
    ++GClip.Sequence;
    Drv()->ClipboardChanged_sys();
  }
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!GClip.Open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  // Rule: the previous owner hears that its data is gone.
  HWND Old = GClip.Owner;
  // Sent before the entries are freed and the owner is replaced. The old owner may have been
  // destroyed since, hence the lookup.
  if (Old && WndFind(Old)) SendMessage(Old, WM_DESTROYCLIPBOARD, 0, 0);
  ClearEntries();
  // Ownership passes to the window named in OpenClipboard. If that was null, the clipboard has no
  // owner and SetClipboardData refuses delayed formats.
  GClip.Owner = GClip.OpenWnd;
  GClip.Changed = true;
  return TRUE;
}

// Takes over the handle on success: the clipboard frees it later, so the caller must not. On
// failure the caller still owns it. A null handle announces a format that the owner will render on
// request.
HANDLE SetClipboardData(UINT AFormat, HANDLE AMem) {
  if (!GClip.Open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (AFormat == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (AMem && !IsGdiFormat(AFormat) && GlobalFlags(AMem) == GMEM_INVALID_HANDLE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!AMem && !GClip.Owner) {
    // Delayed rendering needs an owner to ask.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  TEntry* E = Find(AFormat);
  if (E) {
    // Setting the same handle again must not free it, or the entry would be left holding a dead
    // block.
    if (E->Data != AMem) FreeData(E->Format, E->Data);
  } else {
    GClip.Entries.push_back(TEntry{AFormat, nullptr, false});
    E = &GClip.Entries.back();
  }
  E->Data = AMem;
  E->Synthesized = false;
  // A text format set anew replaces what was made from another one.
  if (IsText(AFormat))
    GClip.Entries.erase(
        std::remove_if(GClip.Entries.begin(), GClip.Entries.end(),
                       [&](const TEntry& X) {
                         // The entry just set has had its Synthesized mark cleared, so it
                         // survives. The erase may shift entries, and E is not used after it.
                         if (X.Synthesized && IsText(X.Format) && X.Format != AFormat) {
                           FreeData(X.Format, X.Data);
                           return true;
                         }
                         return false;
                       }),
        GClip.Entries.end());
  GClip.Changed = true;
  return AMem;
}

// Returns a handle that stays the clipboard's property. It tries the stored entry, then rendering
// by the owner, then conversion from another text format.
HANDLE GetClipboardData(UINT AFormat) {
  if (!GClip.Open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  TEntry* E = Find(AFormat);
  if (E && !E->Data && GClip.Owner && WndFind(GClip.Owner)) {
    // Rule: delayed data is rendered by its owner when it is asked for.
    SendMessage(GClip.Owner, WM_RENDERFORMAT, AFormat, 0);
    // The owner answers the message with SetClipboardData, which may reallocate or shrink Entries,
    // so the old pointer cannot be trusted. The same holds for the source below.
    E = Find(AFormat);
  }
  if (E) return E->Data;
  if (TEntry* S = TextSource(AFormat)) {
    if (!S->Data && GClip.Owner && WndFind(GClip.Owner))
      SendMessage(GClip.Owner, WM_RENDERFORMAT, S->Format, 0);
    S = TextSource(AFormat);
    if (!S || !S->Data) return nullptr;
    HGLOBAL H = MakeText(AFormat, S->Data, S->Format);
    if (!H) return nullptr;
    // The converted text is kept, so a second request returns the same handle and ClearEntries
    // frees it. Changed is not set, because the content is the same.
    GClip.Entries.push_back(TEntry{AFormat, H, true});
    return H;
  }
  return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT AFormat) {
  if (!GClip.Open) Drv()->ClipboardImport_sys();
  return Find(AFormat) || TextSource(AFormat) ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT AFormat) {
  if (!GClip.Open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  std::vector<UINT> All = AllFormats();
  // Zero is returned both at the end of the list and on failure; a cleared last error marks the
  // former.
  SetLastError(ERROR_SUCCESS);
  if (AFormat == 0) return All.empty() ? 0 : All.front();
  auto It = std::find(All.begin(), All.end(), AFormat);
  // A format that is not in the list ends the walk just as the last one does.
  if (It == All.end() || ++It == All.end()) return 0;
  return *It;
}

int CountClipboardFormats() { return static_cast<int>(AllFormats().size()); }

// Registered formats share the atom table, so the same name gives the same number throughout,
// whatever its letter case.
UINT RegisterClipboardFormat(LPCSTR AName) {
  if (!AName || IS_INTRESOURCE(AName) || !*AName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AtomAdd(AName);
}

int GetClipboardFormatName(UINT AFormat, LPSTR ABuffer, int AMaxCount) {
  if (AFormat < 0xC000 || !ABuffer || AMaxCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  String N = AtomName(static_cast<ATOM>(AFormat));
  if (N.empty()) return 0;
  int K = std::min<int>(static_cast<int>(N.size()), AMaxCount - 1);
  std::memcpy(ABuffer, N.data(), static_cast<size_t>(K));
  ABuffer[K] = 0;
  return K;
}

HWND GetClipboardOwner() { return GClip.Owner && WndFind(GClip.Owner) ? GClip.Owner : nullptr; }
HWND GetOpenClipboardWindow() { return GClip.Open ? GClip.OpenWnd : nullptr; }
DWORD GetClipboardSequenceNumber() { return GClip.Sequence; }

int GetPriorityClipboardFormat(UINT* AFormats, int ACount) {
  if (GClip.Entries.empty()) return 0;
  for (int I = 0; I < ACount && AFormats; ++I)
    if (IsClipboardFormatAvailable(AFormats[I])) return static_cast<int>(AFormats[I]);
  return -1;
}

size_t ClipboardFormatCount() { return GClip.Entries.size(); }

// Drops everything without notifying the owner or the driver, unlike EmptyClipboard followed by
// CloseClipboard.
void ClipboardClearAll() {
  ClearEntries();
  GClip.Open = false;
  GClip.OpenWnd = nullptr;
  GClip.Owner = nullptr;
  GClip.Changed = false;
}

// Has to run while the window can still handle messages. The formats are rendered before a
// clipboard left open is closed, so the driver is told once the data is there.
void ClipboardWindowGone(TWnd* AWnd) {
  if (GClip.Owner == AWnd->Handle) {
    // Rule: an owner that goes renders its delayed formats first.
    bool Delayed = std::any_of(GClip.Entries.begin(), GClip.Entries.end(),
                               [](const TEntry& E) { return !E.Data; });
    if (Delayed) {
      WndSend(AWnd, WM_RENDERALLFORMATS, 0, 0);
      // What the window did not render can no longer be supplied, so those entries go and their
      // formats stop being offered.
      GClip.Entries.erase(std::remove_if(GClip.Entries.begin(), GClip.Entries.end(),
                                         [](const TEntry& E) { return !E.Data; }),
                          GClip.Entries.end());
    }
    GClip.Owner = nullptr;
  }
  if (GClip.Open && GClip.OpenWnd == AWnd->Handle) CloseClipboard();
}
