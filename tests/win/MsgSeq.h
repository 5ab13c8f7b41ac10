// Message-sequence tables: a recorder logs what the test windows' procedures receive, and each test
// compares it with a named table of {message, flags, wParam, lParam, who}.
//
// Flags: sent (through SendMessage), posted (taken from the queue and dispatched), defwinproc (sent
// while DefWindowProc ran for the window), optional (may be missing), wparam / lparam (check the
// value). Who names the window by the role a test gave it ('p' parent, 'c' child, ...); 0 is any.
#pragma once

#include "win/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

enum TMsgFlag : unsigned {
  sent = 0x01,
  posted = 0x02,
  defwinproc = 0x04,
  optional = 0x08,
  wparam = 0x10,
  lparam = 0x20,
  posflags = 0x40,  // check the WINDOWPOS flags of WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED
};

struct TMsgEntry {
  UINT Msg = 0;
  unsigned Flags = sent;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  char Who = 0;
  UINT PosFlags = 0;
};

struct TMsgSeq {
  const char* Name;
  std::vector<TMsgEntry> Entries;
};

struct TRecorded {
  HWND Wnd = nullptr;
  char Who = 0;
  UINT Msg = 0;
  unsigned Flags = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  UINT PosFlags = 0;
};

class TMsgRecorder {
 public:
  static TMsgRecorder& Get();
  void Clear() { FLog.clear(); }
  void SetRole(HWND AWnd, char AWho);
  char Role(HWND AWnd) const;
  // Messages the recorder leaves out of the log (noise a test does not want to pin).
  void Ignore(std::initializer_list<UINT> AMsgs) { FIgnored.insert(FIgnored.end(), AMsgs); }
  void ResetIgnored();
  void Record(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  const std::vector<TRecorded>& Log() const { return FLog; }
  // The depth of DefWindowProc calls of the test windows, for the defwinproc flag.
  int DefDepth = 0;
  // The message being dispatched by TestDispatch, for the posted flag.
  const MSG* Dispatching = nullptr;
  bool DispatchSeen = false;
  // An extra behaviour of the test window procedure: return true with AResult to answer a message
  // instead of DefWindowProc.
  bool (*Answer)(HWND, UINT, WPARAM, LPARAM, LRESULT& AResult) = nullptr;

 private:
  std::vector<TRecorded> FLog;
  std::vector<std::pair<HWND, char>> FRoles;
  std::vector<UINT> FIgnored;
};

// The class of recording windows ("SeqWnd", CS_DBLCLKS, arrow cursor, window-coloured background).
const char* SeqClass();
LRESULT SeqProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
// Dispatches like DispatchMessage, marking what the procedure receives from it as posted.
LRESULT TestDispatch(const MSG& AMsg);
// Takes and dispatches everything queued, through TestDispatch.
int TestPumpRecorded();
// Compares the log with the table (then clears the log); the failure shows both sequences.
void ExpectSequence(const TMsgSeq& ASeq);
std::string MsgName(UINT AMsg);

// A fixture whose windows are recording windows; what a test makes it destroys at the end.
class TSeqTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMsgRecorder::Get().Clear();
    TMsgRecorder::Get().ResetIgnored();
  }
  void TearDown() override {
    // A test's answers may refer to its locals: they go first.
    TMsgRecorder::Get().ResetIgnored();
    for (auto It = FMade.rbegin(); It != FMade.rend(); ++It)
      if (IsWindow(*It)) DestroyWindow(*It);
    TMsgRecorder::Get().Clear();
    TMsgRecorder::Get().ResetIgnored();
  }
  HWND Make(DWORD AStyle, RECT ABounds, HWND AParent = nullptr, char AWho = 0, DWORD AExStyle = 0,
            const char* AText = "") {
    HWND H = CreateWindowEx(AExStyle, SeqClass(), AText, AStyle, ABounds.left, ABounds.top,
                            ABounds.right - ABounds.left, ABounds.bottom - ABounds.top, AParent,
                            nullptr, nullptr, nullptr);
    if (H) {
      FMade.push_back(H);
      if (AWho) TMsgRecorder::Get().SetRole(H, AWho);
    }
    return H;
  }
  void Forget() { TMsgRecorder::Get().Clear(); }

 private:
  std::vector<HWND> FMade;
};
