// The message recorder and the comparison of recorded sequences with tables.

#include "MsgSeq.h"

#include <algorithm>
#include <sstream>

// Logs the messages that reach windows of one test class and compares the log with a table.
// SeqProc hands each message to the one shared recorder before Answer or DefWindowProc deals with
// it, while TestDispatch and the DefWindowProc depth give Record the context for its posted, sent
// and defwinproc flags. ExpectSequence walks table and log side by side, reports both when they
// differ and empties the log, so the next comparison sees only later messages. Roles, ignored
// messages and Answer stay in the recorder until ResetIgnored drops them.
TMsgRecorder& TMsgRecorder::Get() {
  static TMsgRecorder R;
  return R;
}

// Keeps one entry per window: Role returns the first match, so an appended duplicate would never
// be found.
void TMsgRecorder::SetRole(HWND AWnd, char AWho) {
  for (auto& P : FRoles)
    if (P.first == AWnd) {
      P.second = AWho;
      return;
    }
  FRoles.emplace_back(AWnd, AWho);
}

char TMsgRecorder::Role(HWND AWnd) const {
  for (const auto& P : FRoles)
    if (P.first == AWnd) return P.second;
  // A window without a role logs 0, which matches only table rows whose Who is 0.
  return 0;
}

// Drops the roles and Answer as well as the ignored messages, but leaves the log alone. Roles must
// be set again afterwards.
void TMsgRecorder::ResetIgnored() {
  FIgnored.clear();
  FRoles.clear();
  Answer = nullptr;
}

void TMsgRecorder::Record(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (std::find(FIgnored.begin(), FIgnored.end(), AMsg) != FIgnored.end()) return;
  TRecorded R;
  R.Wnd = AWnd;
  R.Who = Role(AWnd);
  R.Msg = AMsg;
  R.WParam = AWParam;
  R.LParam = ALParam;
  // lParam points to the sender's WINDOWPOS, which need not outlive the message, so the flags are
  // copied now.
  if ((AMsg == WM_WINDOWPOSCHANGING || AMsg == WM_WINDOWPOSCHANGED) && ALParam)
    R.PosFlags = reinterpret_cast<const WINDOWPOS*>(ALParam)->flags;
  // Only the first message with the dispatched window and number counts as posted. The same
  // message sent again from inside its handler is logged as sent.
  bool Posted =
      Dispatching && !DispatchSeen && Dispatching->hwnd == AWnd && Dispatching->message == AMsg;
  if (Posted) DispatchSeen = true;
  // The depth is counted over all recording windows, so a message that one window's default
  // processing sends to another is flagged too.
  R.Flags =
      (Posted ? unsigned(posted) : unsigned(sent)) | (DefDepth > 0 ? unsigned(defwinproc) : 0u);
  FLog.push_back(R);
}

const char* SeqClass() {
  // The static's initialiser registers the class once, on the first call; registering the same
  // name again would fail.
  static bool Done = [] {
    WNDCLASS C;
    C.style = CS_DBLCLKS;
    C.lpfnWndProc = SeqProc;
    C.hCursor = LoadCursor(nullptr, IDC_ARROW);
    C.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    C.lpszClassName = "SeqWnd";
    return RegisterClass(&C) != 0;
  }();
  (void)Done;
  return "SeqWnd";
}

LRESULT SeqProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TMsgRecorder& R = TMsgRecorder::Get();
  // Recording comes before Answer, so answered messages are in the log too.
  R.Record(AWnd, AMsg, AWParam, ALParam);
  LRESULT Result = 0;
  if (R.Answer && R.Answer(AWnd, AMsg, AWParam, ALParam, Result)) return Result;
  ++R.DefDepth;
  // The destructor runs after DefWindowProc has returned, so messages sent meanwhile see the
  // raised depth. Nested default processing raises it further, and each level takes back its own
  // step.
  struct TDown {
    ~TDown() { --TMsgRecorder::Get().DefDepth; }
  } Down;
  return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
}

LRESULT TestDispatch(const MSG& AMsg) {
  TMsgRecorder& R = TMsgRecorder::Get();
  // A handler may run its own message loop and dispatch again, so the outer message's state is
  // saved here and restored afterwards.
  const MSG* OldMsg = R.Dispatching;
  bool OldSeen = R.DispatchSeen;
  R.Dispatching = &AMsg;
  R.DispatchSeen = false;
  LRESULT Result = DispatchMessage(&AMsg);
  R.Dispatching = OldMsg;
  R.DispatchSeen = OldSeen;
  return Result;
}

// Returns the number of messages dispatched. A WM_QUIT is taken from the queue and ends the loop
// uncounted.
int TestPumpRecorded() {
  MSG M;
  int N = 0;
  while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
    if (M.message == WM_QUIT) break;
    TranslateMessage(&M);
    TestDispatch(M);
    // Stops a test that would hang, for instance when a handler never validates its window and
    // WM_PAINT keeps coming.
    if (++N > 100000) {
      ADD_FAILURE() << "the queue never ran dry";
      break;
    }
  }
  return N;
}

std::string MsgName(UINT AMsg) {
  static const std::pair<UINT, const char*> Names[] = {
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"},
      {WM_SETTEXT, "WM_SETTEXT"},
      {WM_GETTEXT, "WM_GETTEXT"},
      {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
      {WM_PAINT, "WM_PAINT"},
      {WM_CLOSE, "WM_CLOSE"},
      {WM_QUIT, "WM_QUIT"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
      {WM_CANCELMODE, "WM_CANCELMODE"},
      {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
      {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
      {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
      {WM_STYLECHANGING, "WM_STYLECHANGING"},
      {WM_STYLECHANGED, "WM_STYLECHANGED"},
      {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCHITTEST, "WM_NCHITTEST"},
      {WM_NCPAINT, "WM_NCPAINT"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
      {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
      {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
      {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
      {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_SYSCHAR, "WM_SYSCHAR"},
      {WM_COMMAND, "WM_COMMAND"},
      {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_TIMER, "WM_TIMER"},
      {WM_HSCROLL, "WM_HSCROLL"},
      {WM_VSCROLL, "WM_VSCROLL"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
      {WM_RBUTTONUP, "WM_RBUTTONUP"},
      {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
      {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
      {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"},
      {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"},
      {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
      {WM_RENDERFORMAT, "WM_RENDERFORMAT"},
      {WM_DESTROYCLIPBOARD, "WM_DESTROYCLIPBOARD"},
  };
  for (const auto& N : Names)
    if (N.first == AMsg) return N.second;
  // Unlisted messages come out as hex: 0x400 gives "0x400".
  std::ostringstream S;
  S << "0x" << std::hex << AMsg;
  return S.str();
}

namespace {

// Expected rows show only the values their flags check; recorded rows show them all. The row
// {WM_NCLBUTTONDOWN, posted | wparam, HTCLOSE, 0, 'f'} reads "WM_NCLBUTTONDOWN @f posted w=0x14".
std::string Describe(UINT AMsg, unsigned AFlags, WPARAM AW, LPARAM AL, char AWho, bool AWithValues,
                     UINT APos) {
  std::ostringstream S;
  S << MsgName(AMsg);
  if (AWho) S << " @" << AWho;
  S << ((AFlags & posted) ? " posted" : " sent");
  if (AFlags & defwinproc) S << "|defwinproc";
  if (AFlags & optional) S << "|optional";
  if (AWithValues || (AFlags & wparam)) S << " w=0x" << std::hex << AW;
  if (AWithValues || (AFlags & lparam)) S << " l=0x" << std::hex << AL;
  if ((AWithValues && (AMsg == WM_WINDOWPOSCHANGING || AMsg == WM_WINDOWPOSCHANGED)) ||
      (AFlags & posflags))
    S << " swp=0x" << std::hex << APos;
  return S.str();
}

bool Matches(const TMsgEntry& E, const TRecorded& R) {
  if (E.Msg != R.Msg) return false;
  if (E.Who && E.Who != R.Who) return false;
  // Record sets exactly one of sent and posted, so a row must name exactly one to match.
  if ((E.Flags & (sent | posted)) != (R.Flags & (sent | posted))) return false;
  // Compared both ways: a row without defwinproc rejects a message that came from default
  // processing.
  if ((E.Flags & defwinproc) != (R.Flags & defwinproc)) return false;
  if ((E.Flags & wparam) && E.WParam != R.WParam) return false;
  if ((E.Flags & lparam) && E.LParam != R.LParam) return false;
  if ((E.Flags & posflags) && E.PosFlags != R.PosFlags) return false;
  return true;
}

}  // namespace

// The walk is greedy and never goes back. With rows {A optional, A} and one recorded A, the
// optional row takes it and the required one fails; {A, A optional} passes.
void ExpectSequence(const TMsgSeq& ASeq) {
  TMsgRecorder& Rec = TMsgRecorder::Get();
  const auto& Log = Rec.Log();
  size_t I = 0, K = 0;
  bool Ok = true;
  while (K < ASeq.Entries.size()) {
    const TMsgEntry& E = ASeq.Entries[K];
    if (I < Log.size() && Matches(E, Log[I])) {
      ++I;
      ++K;
    } else if (E.Flags & optional) {
      ++K;
    } else {
      Ok = false;
      break;
    }
  }
  // Messages left over after the last row are a difference too, so an empty table demands an empty
  // log.
  if (I != Log.size()) Ok = false;
  if (!Ok) {
    std::ostringstream S;
    S << "sequence " << ASeq.Name << " differs (first difference at recorded #" << I
      << ")\n  expected:\n";
    for (const TMsgEntry& E : ASeq.Entries)
      S << "    " << Describe(E.Msg, E.Flags, E.WParam, E.LParam, E.Who, false, E.PosFlags) << "\n";
    S << "  recorded:\n";
    for (const TRecorded& R : Log)
      S << "    " << Describe(R.Msg, R.Flags, R.WParam, R.LParam, R.Who, true, R.PosFlags) << "\n";
    ADD_FAILURE() << S.str();
  }
  Rec.Clear();
}
