// The clipboard with registered formats and global memory blocks.

#include "MsgSeq.h"

#include <cstring>

namespace {

// Tests of global memory blocks and of the clipboard that carries them, run through the Win32
// calls and checked by return values, GetLastError and recorded window messages. Block copies
// bytes into a new movable block and returns it unlocked, and the tests pass that handle to
// SetClipboardData. From then on the clipboard owns the block, so a test frees only blocks that it
// never placed there. The clipboard is shared state, so the tests that open it leave it closed and
// empty.
HGLOBAL Block(const void* AData, SIZE_T ASize) {
  HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, ASize);
  void* P = GlobalLock(H);
  std::memcpy(P, AData, ASize);
  GlobalUnlock(H);
  return H;
}

class ClipboardTest : public TSeqTest {};

TEST_F(ClipboardTest, GlobalBlocksHaveTheirExactSizeAndCountLocks) {
  HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 13);
  ASSERT_TRUE(H);
  EXPECT_EQ(GlobalSize(H), 13u);
  auto* P = static_cast<char*>(GlobalLock(H));
  ASSERT_TRUE(P);
  EXPECT_NE(static_cast<void*>(P), H);  // a movable block's handle is not its address
  EXPECT_EQ(P[12], 0);
  EXPECT_EQ(GlobalFlags(H) & GMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(GlobalHandle(P), H);
  EXPECT_FALSE(GlobalUnlock(H));  // the last unlock reports no locks left
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // Both unlocks return false, and only the last error tells them apart: the first takes the count
  // from 1 to 0, the second finds it already at 0.
  EXPECT_FALSE(GlobalUnlock(H));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  H = GlobalReAlloc(H, 100, GMEM_ZEROINIT);
  EXPECT_EQ(GlobalSize(H), 100u);
  EXPECT_EQ(GlobalFree(H), nullptr);
  EXPECT_EQ(GlobalFree(H), H);  // not a block any more
  EXPECT_EQ(GlobalSize(H), 0u);
  EXPECT_EQ(GlobalFlags(H), GMEM_INVALID_HANDLE);
  // GPTR asks for fixed memory, whose handle is the address itself, so locking returns the same
  // value.
  HGLOBAL Fixed = GlobalAlloc(GPTR, 4);
  EXPECT_EQ(GlobalLock(Fixed), Fixed);
  GlobalFree(Fixed);
}

TEST_F(ClipboardTest, ARegisteredFormatCarriesOneMemoryBlock) {
  HWND Owner = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, 'o');
  UINT Format = RegisterClipboardFormat("KVX-Planboard Controls");
  ASSERT_GE(Format, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("kvx-planboard controls"), Format);
  // 14 bytes with the written zero and the literal's own terminator. The zeros belong to the data,
  // so size and content are compared with sizeof and memcmp, not as a string.
  const char Data[] = "TPF0\x07TButton\0";
  DWORD Seq = GetClipboardSequenceNumber();
  ASSERT_TRUE(OpenClipboard(Owner));
  EXPECT_FALSE(OpenClipboard(Owner));  // one opener at a time
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL H = Block(Data, sizeof(Data));
  EXPECT_EQ(SetClipboardData(Format, H), H);
  EXPECT_TRUE(CloseClipboard());
  // Emptying, setting and closing together count as one change.
  EXPECT_EQ(GetClipboardSequenceNumber(), Seq + 1);
  EXPECT_EQ(GetClipboardOwner(), Owner);
  EXPECT_TRUE(IsClipboardFormatAvailable(Format));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE Got = GetClipboardData(Format);
  ASSERT_EQ(Got, H);
  EXPECT_EQ(GlobalSize(Got), sizeof(Data));
  EXPECT_EQ(std::memcmp(GlobalLock(Got), Data, sizeof(Data)), 0);
  GlobalUnlock(Got);
  EXPECT_EQ(EnumClipboardFormats(0), Format);
  EXPECT_EQ(EnumClipboardFormats(Format), 0u);
  // Emptying frees the block and tells the owner.
  Forget();
  // The message goes to the window that owned the content, although the clipboard is now open with
  // no window.
  EmptyClipboard();
  ExpectSequence({"EmptySeq", {{WM_DESTROYCLIPBOARD, sent, 0, 0, 'o'}}});
  EXPECT_EQ(GlobalSize(H), 0u);
  CloseClipboard();
  EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST_F(ClipboardTest, TextFormatsAreMadeFromOneAnother) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The literal is split because \x9F followed directly by e would be read as one longer hex
  // escape.
  const char Text[] =
      "Gr\xC3\xBC\xC3\x9F"
      "e";  // Grüße
  SetClipboardData(CF_TEXT, Block(Text, sizeof(Text)));
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_EQ(CountClipboardFormats(), 3);  // CF_TEXT and the two made from it
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE W = GetClipboardData(CF_UNICODETEXT);
  ASSERT_TRUE(W);
  auto* U = static_cast<const char16_t*>(GlobalLock(W));
  EXPECT_EQ(std::u16string(U), u"Gr\u00FC\u00DFe");
  GlobalUnlock(W);
  // Setting a text format anew drops what was made from the old one.
  const char16_t Wide[] = u"Hello";
  SetClipboardData(CF_UNICODETEXT, Block(Wide, sizeof(Wide)));
  // CF_TEXT was set directly, not made from another format, so it keeps its old text beside the
  // new Unicode text.
  HANDLE A = GetClipboardData(CF_TEXT);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(A)),
               "Gr\xC3\xBC\xC3\x9F"
               "e");
  GlobalUnlock(A);
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(ClipboardTest, DelayedDataIsRenderedByTheOwnerWhenAskedFor) {
  HWND Owner = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, 'o');
  UINT Format = RegisterClipboardFormat("ClipboardTestDelayed");
  // Static, so that the lambda can read it without a capture.
  static UINT Asked;
  Asked = Format;
  TMsgRecorder::Get().Answer = [](HWND, UINT AMsg, WPARAM AW, LPARAM, LRESULT&) {
    // The owner supplies the data without opening the clipboard, which the asking side holds open.
    // The 5 bytes are four letters and the terminator.
    if (AMsg == WM_RENDERFORMAT && AW == Asked) SetClipboardData(Asked, Block("late", 5));
    return false;
  };
  OpenClipboard(Owner);
  EmptyClipboard();
  // A null handle only promises the format, so the null result is no failure here.
  EXPECT_EQ(SetClipboardData(Format, nullptr), nullptr);
  CloseClipboard();
  Forget();
  OpenClipboard(nullptr);
  HANDLE H = GetClipboardData(Format);
  ExpectSequence({"RenderSeq", {{WM_RENDERFORMAT, sent | wparam, Format, 0, 'o'}}});
  ASSERT_TRUE(H);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(H)), "late");
  GlobalUnlock(H);
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(ClipboardTest, ClosedClipboardRefusesChanges) {
  HGLOBAL H = GlobalAlloc(GHND, 4);
  EXPECT_EQ(SetClipboardData(CF_TEXT, H), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_FALSE(CloseClipboard());
  GlobalFree(H);
  // A block that is not a block is refused.
  OpenClipboard(nullptr);
  int NotABlock = 0;
  EXPECT_EQ(SetClipboardData(CF_TEXT, &NotABlock), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseClipboard();
  // Nothing was emptied after the refused calls, so a count of zero shows that neither added a
  // format.
  EXPECT_EQ(CountClipboardFormats(), 0);
}

}  // namespace
