// The headless back end: the driver that simulates the desktop for tests, and the test-facing
// screen with its clock, input, pictures, scripted steps and the leftover check.

#include "win/headless/HeadlessScreen.h"

#include "win/Win_p.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStyleFactory>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>

// [SECTION] Pictures ------------------------------------------------------------------------------

COLORREF TWinPicture::Pixel(int AX, int AY) const {
  // The right and bottom edges are exclusive, so in a 10 by 10 picture (9, 9) is the last valid
  // point and (10, 0) gives CLR_INVALID.
  if (AX < 0 || AY < 0 || AX >= Width || AY >= Height) return CLR_INVALID;
  return PixelToColor(Pixels[static_cast<size_t>(AY) * Width + AX]);
}

// The rectangle is clipped to the picture first, so the result can be smaller than asked. Cropping
// {-5, 0, 10, 10} from a 100 by 100 picture gives 10 by 10 pixels, and its column 0 is source
// column 0, not -5.
TWinPicture TWinPicture::Crop(const RECT& ARect) const {
  RECT R = RectIntersection(ARect, RECT{0, 0, Width, Height});
  TWinPicture P;
  P.Width = R.right - R.left;
  P.Height = R.bottom - R.top;
  if (P.Empty()) return TWinPicture{};
  P.Pixels.resize(static_cast<size_t>(P.Width) * P.Height);
  for (int Y = 0; Y < P.Height; ++Y)
    for (int X = 0; X < P.Width; ++X)
      P.Pixels[static_cast<size_t>(Y) * P.Width + X] =
          Pixels[static_cast<size_t>(Y + R.top) * Width + X + R.left];
  return P;
}

// The high byte of AColor is masked off before comparing, so flag bits in a COLORREF do not spoil
// the match. Parts of the rectangle outside the picture add nothing.
int TWinPicture::Count(const RECT& ARect, COLORREF AColor) const {
  RECT R = RectIntersection(ARect, RECT{0, 0, Width, Height});
  int N = 0;
  for (int Y = R.top; Y < R.bottom; ++Y)
    for (int X = R.left; X < R.right; ++X)
      if (Pixel(X, Y) == (AColor & 0xFFFFFF)) ++N;
  return N;
}

bool TWinPicture::SavePng(const String& AFileName) const {
  if (Empty()) return false;
  QImage Img(Width, Height, QImage::Format_RGB32);
  for (int Y = 0; Y < Height; ++Y) {
    // Rows are fetched through scanLine because QImage owns the buffer and decides its row layout.
    auto* Row = reinterpret_cast<uint32_t*>(Img.scanLine(Y));
    for (int X = 0; X < Width; ++X)
      Row[X] = Pixels[static_cast<size_t>(Y) * Width + X] | 0xFF000000u;
  }
  return Img.save(QString::fromUtf8(AFileName.c_str()), "PNG");
}

// [SECTION] The driver ----------------------------------------------------------------------------

struct THeadlessScreen::TState {
  // Milliseconds. Waiting does not move it: AdvanceClock adds to it and Reset puts it back to
  // 100000.
  UInt64 Clock = 100000;
  HCURSOR Cursor = nullptr;
  LPCSTR CursorId = nullptr;
  bool Clipped = false;
  // Meaningful only while Clipped is true; lifting the clip leaves the old rectangle here.
  RECT Clip;
  HWND Capture = nullptr;
  HWND Active = nullptr;
  int Beeps = 0;
  // For each window, the number of presents and the union of their changed areas, gathered until
  // the surface is destroyed or ResetPresented is called.
  std::map<HWND, std::pair<int, RECT>> Presented;
  std::deque<std::function<void()>> Steps;
  bool InStep = false;
  // Waits that found no step since a step last ran.
  int IdleTurns = 0;
  int IdleLimit = 10;
};

// Records what the window system asks of the desktop in the state shared with THeadlessScreen,
// which the screen's getters then read. It keeps a bare pointer to that state, so the state object
// must stay at the same address.
class THeadlessDriver : public TWinDriver {
 public:
  explicit THeadlessDriver(THeadlessScreen::TState* AState) : S(AState) {}
  const char* Name() const override { return "headless"; }
  UInt64 TickCount_sys() override { return S->Clock; }
  void Present_sys(HWND AWnd, const TWinSurface&, const RECT& AChanged) override {
    // The first present creates the entry with count 0 and a zero rectangle. Presenting {0, 0, 10,
    // 10} and then {20, 20, 30, 30} leaves count 2 and {0, 0, 30, 30}.
    auto& P = S->Presented[AWnd];
    ++P.first;
    P.second = RectUnion(P.second, AChanged);
  }
  void DestroySurface_sys(HWND AWnd) override { S->Presented.erase(AWnd); }
  void SetActiveWindow_sys(HWND AWnd) override { S->Active = AWnd; }
  void SetCursor_sys(HCURSOR ACursor, const TCursorImage* AImage) override {
    S->Cursor = ACursor;
    S->CursorId = AImage ? AImage->StandardId : nullptr;
  }
  void SetCapture_sys(HWND AWnd) override { S->Capture = AWnd; }
  void ClipCursor_sys(const RECT* ARect) override {
    S->Clipped = ARect != nullptr;
    if (ARect) S->Clip = *ARect;
  }
  void Beep_sys(UINT) override { ++S->Beeps; }
  // Runs at most one step per wait and returns, so the message loop can handle what the step
  // caused before the next one. The timeout is ignored, since no time passes by itself.
  void WaitForEvents_sys(DWORD /*ATimeout*/) override {
    // Nothing happens on the headless screen unless the test makes it happen: the next step.
    if (!S->Steps.empty()) {
      // The step leaves the queue before it runs. It may therefore push more steps or enter a
      // nested message loop, whose waits take the following step and not this one again.
      std::function<void()> Step = std::move(S->Steps.front());
      S->Steps.pop_front();
      S->IdleTurns = 0;
      // Restores the previous value even if the step throws. When a nested loop runs an inner
      // step, the flag stays true for the outer step afterwards.
      struct TInStep {
        bool& Flag;
        bool Old;
        explicit TInStep(bool& AFlag) : Flag(AFlag), Old(AFlag) { Flag = true; }
        ~TInStep() { Flag = Old; }
      } Guard(S->InStep);
      Step();
      return;
    }
    // With the limit at 10, nine waits without a step return quietly and the tenth throws. This
    // turns a test that would hang into a failure.
    if (++S->IdleTurns >= S->IdleLimit) {
      // Cleared before throwing, so code that catches the exception and waits again gets the full
      // allowance.
      S->IdleTurns = 0;
      throw EHeadlessIdle(Format(
          "A message loop waited for input %d times in a row with no scripted step left (it would "
          "wait for ever on a desktop)",
          {S->IdleLimit}));
    }
  }

 private:
  THeadlessScreen::TState* S;
};

namespace {

THeadlessDriver* GDriver = nullptr;

// Pixels are read from the top-level window's surface, so a child is looked up through its
// top-level window. Gives null for an unknown handle or a window whose top-level has no surface
// yet.
TSurface* SurfaceOf(HWND AWnd, TWnd*& ATop) {
  TWnd* W = WndFind(AWnd);
  ATop = W ? WndTopLevel(W) : nullptr;
  return ATop ? ATop->Surface.get() : nullptr;
}

TWinPicture FromSurface(const TSurface& ASurface, const RECT& ARect) {
  TWinPicture P;
  RECT R = RectIntersection(ARect, RECT{0, 0, ASurface.Width, ASurface.Height});
  P.Width = R.right - R.left;
  P.Height = R.bottom - R.top;
  if (P.Empty()) return TWinPicture{};
  P.Pixels.resize(static_cast<size_t>(P.Width) * P.Height);
  for (int Y = 0; Y < P.Height; ++Y)
    for (int X = 0; X < P.Width; ++X)
      P.Pixels[static_cast<size_t>(Y) * P.Width + X] =
          ASurface.Pixels[static_cast<size_t>(Y + R.top) * ASurface.Width + X + R.left] |
          0xFF000000u;
  return P;
}

// Painting comes first, so that presenting hands over finished pixels. This runs window
// procedures, so a capture that updates first can have side effects.
void UpdateAll() {
  RedrawWindow(nullptr, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  PaintPresentAll();
}

}  // namespace

// [SECTION] The screen ----------------------------------------------------------------------------

THeadlessScreen::THeadlessScreen() : S(new TState) {}

THeadlessScreen& THeadlessScreen::Get() {
  static THeadlessScreen Screen;
  return Screen;
}

void THeadlessScreen::Install() {
  THeadlessScreen& Screen = Get();
  // Created once and reused by later installs; Uninstall detaches it without deleting it.
  if (!GDriver) GDriver = new THeadlessDriver(Screen.S);
  WinSetDriver(GDriver);
}

void THeadlessScreen::Uninstall() {
  // Another driver set in the meantime is left in place.
  if (WinGetDriver() == GDriver) WinSetDriver(nullptr);
}

// The first test matters before any install: with no driver set either, two null pointers would
// compare equal.
bool THeadlessScreen::Installed() { return GDriver && WinGetDriver() == GDriver; }

// Assigns into the existing state object because the driver holds a pointer to it. The idle limit
// is a setting, not test residue, so it survives.
void THeadlessScreen::Reset() {
  int Limit = S->IdleLimit;
  *S = TState{};
  S->IdleLimit = Limit;
}

// The 64-bit clock is cut to 32 bits, so the value wraps after 2^32 milliseconds, about 49.7 days.
DWORD THeadlessScreen::Now() const { return static_cast<DWORD>(S->Clock); }
void THeadlessScreen::AdvanceClock(DWORD AMilliseconds) { S->Clock += AMilliseconds; }

void THeadlessScreen::MoveMouse(POINT AScreen) { WinEventMouseMove(AScreen); }
// Buttons and the wheel act at the current cursor position, so call MoveMouse first to choose the
// target.
void THeadlessScreen::PressButton(TWinMouseButton AButton) {
  WinEventMouseButton(AButton, true, InputCursorPos());
}
void THeadlessScreen::ReleaseButton(TWinMouseButton AButton) {
  WinEventMouseButton(AButton, false, InputCursorPos());
}
void THeadlessScreen::Wheel(int ADelta, bool AHorizontal) {
  WinEventMouseWheel(ADelta, AHorizontal, InputCursorPos());
}
POINT THeadlessScreen::MousePos() const { return InputCursorPos(); }

void THeadlessScreen::KeyDown(BYTE AVirtKey) { WinEventKey(AVirtKey, true); }
void THeadlessScreen::KeyUp(BYTE AVirtKey) { WinEventKey(AVirtKey, false); }
void THeadlessScreen::Key(BYTE AVirtKey) {
  KeyDown(AVirtKey);
  KeyUp(AVirtKey);
}

// Characters with a plain or shifted key are typed as key presses; the rest are delivered directly
// as characters. The text is walked in UTF-16 units, so a character outside the basic plane
// arrives as two.
void THeadlessScreen::TypeText(const String& AText) {
  WideString W = UTF8ToWide(AText);
  for (char16_t C : W) {
    SHORT Scan = C < 0x80 ? VkKeyScan(static_cast<char>(C)) : SHORT(-1);
    bool Printable = C >= 0x20 || C == '\r' || C == '\n' || C == '\t' || C == '\b';
    // The bits 0x600 mean Ctrl or Alt is needed, and such characters skip the keyboard route. For
    // 'A' on a US layout the scan is 0x141: key 0x41 with the Shift bit 0x100.
    if (Scan == -1 || !Printable || (Scan & 0x600)) {
      WinEventChar(C);
      continue;
    }
    BYTE Vk = static_cast<BYTE>(Scan & 0xFF);
    bool Shift = (Scan & 0x100) != 0;
    // Shift may already be held by an earlier KeyDown. It is changed only where the character
    // needs the opposite state, and put back after the key.
    bool Held = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    if (Shift && !Held) KeyDown(VK_SHIFT);
    if (!Shift && Held) KeyUp(VK_SHIFT);
    Key(Vk);
    if (Shift && !Held) KeyUp(VK_SHIFT);
    if (!Shift && Held) KeyDown(VK_SHIFT);
  }
}

HCURSOR THeadlessScreen::Cursor() const { return S->Cursor; }
LPCSTR THeadlessScreen::CursorId() const { return S->CursorId; }
RECT THeadlessScreen::CursorClip() const { return S->Clipped ? S->Clip : RECT{0, 0, 1920, 1080}; }
HWND THeadlessScreen::CaptureWindow() const { return S->Capture; }
HWND THeadlessScreen::ActiveWindow() const { return S->Active; }
int THeadlessScreen::Beeps() const { return S->Beeps; }

// Converts the window's screen rectangle to its top-level surface's coordinates. With the
// top-level at (100, 50), a child at {110, 80, 210, 110} is read from {10, 30, 110, 60}.
TWinPicture THeadlessScreen::Capture(HWND AWnd, bool AUpdateFirst) const {
  // Updating precedes the surface lookup because painting runs window code, which could change or
  // destroy what a pointer fetched earlier refers to.
  if (AUpdateFirst) UpdateAll();
  TWnd* Top;
  TSurface* Surf = SurfaceOf(AWnd, Top);
  if (!Surf) return TWinPicture{};
  TWnd* W = WndFind(AWnd);
  POINT TO = WndWindowOrigin(Top);
  RECT R = RectOffset(WndScreenWindowRect(W), -TO.x, -TO.y);
  return FromSurface(*Surf, R);
}

// Works as Capture does, but with the client rectangle, so the frame is left out.
TWinPicture THeadlessScreen::CaptureClient(HWND AWnd, bool AUpdateFirst) const {
  if (AUpdateFirst) UpdateAll();
  TWnd* Top;
  TSurface* Surf = SurfaceOf(AWnd, Top);
  if (!Surf) return TWinPicture{};
  TWnd* W = WndFind(AWnd);
  POINT TO = WndWindowOrigin(Top);
  RECT R = RectOffset(WndScreenClientRect(W), -TO.x, -TO.y);
  return FromSurface(*Surf, R);
}

TWinPicture THeadlessScreen::CaptureScreen(bool AUpdateFirst) const {
  if (AUpdateFirst) UpdateAll();
  RECT SR = Drv()->ScreenRect_sys();
  TWinPicture P;
  P.Width = SR.right - SR.left;
  P.Height = SR.bottom - SR.top;
  P.Pixels.assign(static_cast<size_t>(P.Width) * P.Height,
                  ColorToPixel(GetSysColor(COLOR_DESKTOP)));
  // Walks from the last sibling to the first, so windows nearer the front of the list overwrite
  // those behind them.
  for (TWnd* C = WndDesktop()->LastChild; C; C = C->Prev) {
    if (!C->Visible() || !C->Surface) continue;
    RECT WR = WndScreenWindowRect(C);
    for (int Y = 0; Y < C->Surface->Height; ++Y)
      for (int X = 0; X < C->Surface->Width; ++X) {
        int SX = WR.left + X - SR.left, SY = WR.top + Y - SR.top;
        // Skips pixels that fall off the screen. On a screen starting at 0, a window at left -20
        // loses its first 20 columns.
        if (SX < 0 || SY < 0 || SX >= P.Width || SY >= P.Height) continue;
        P.Pixels[static_cast<size_t>(SY) * P.Width + SX] =
            C->Surface->Pixels[static_cast<size_t>(Y) * C->Surface->Width + X] | 0xFF000000u;
      }
  }
  return P;
}

// Returns the full path written, or an empty string when a folder cannot be created or the picture
// is empty or cannot be saved. An empty environment variable counts as unset.
String THeadlessScreen::SaveArtifact(const TWinPicture& APicture, const String& AName) const {
  const char* Env = std::getenv("FW_TEST_ARTIFACTS");
  QString Dir =
      Env && *Env ? QString::fromUtf8(Env) : QDir::tempPath() + QStringLiteral("/fw-artifacts");
  if (!QDir().mkpath(Dir)) return String();
  QString Name = QString::fromUtf8(AName.c_str());
  if (!Name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) Name += QStringLiteral(".png");
  QString Full = Dir + QLatin1Char('/') + Name;
  // Names may carry sub-folders ("layer/picture.png"): create them.
  if (!QDir().mkpath(QFileInfo(Full).absolutePath())) return String();
  String Path = Full.toStdString();
  return APicture.SavePng(Path) ? Path : String();
}

int THeadlessScreen::PresentCount(HWND AWnd) const {
  auto It = S->Presented.find(AWnd);
  return It == S->Presented.end() ? 0 : It->second.first;
}

RECT THeadlessScreen::PresentedRect(HWND AWnd) const {
  auto It = S->Presented.find(AWnd);
  return It == S->Presented.end() ? RECT{} : It->second.second;
}

void THeadlessScreen::ResetPresented() { S->Presented.clear(); }

// Steps run in the order pushed, one for each time a message loop waits.
void THeadlessScreen::PushStep(std::function<void()> AStep) {
  S->Steps.push_back(std::move(AStep));
}
size_t THeadlessScreen::PendingSteps() const { return S->Steps.size(); }
void THeadlessScreen::ClearSteps() { S->Steps.clear(); }
bool THeadlessScreen::InStep() const { return S->InStep; }
// At least 1, in which case the first wait without a step throws.
void THeadlessScreen::SetIdleTurnLimit(int ATurns) { S->IdleLimit = std::max(1, ATurns); }
int THeadlessScreen::IdleTurnLimit() const { return S->IdleLimit; }

// [SECTION] The test main's entry points ----------------------------------------------------------

void HeadlessTestSetUp() { THeadlessScreen::Install(); }

void THeadlessScreen::InstallForTool() {
  if (!QCoreApplication::instance()) {
    // Qt reads these variables while the application object is built, so they must be set before
    // it.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    // QApplication keeps referring to argc and argv for its whole life, so they are static and not
    // locals.
    static int Argc = 1;
    static char Name[] = "formwright-tool";
    static char* Argv[] = {Name, nullptr};
    static QApplication* App = new QApplication(Argc, Argv);
    (void)App;
    QApplication::setStyle(QStyleFactory::create("Fusion"));
  }
  Install();
}

// Reset comes before TimerRestartAll, so timers of kept windows restart after the clock has gone
// back to its starting value.
void HeadlessTestStart() {
  THeadlessScreen::Install();
  THeadlessScreen::Get().Reset();
  MsgClearAll();
  InputReset();
  FocusReset();
  CursorReset();
  TimerRestartAll();
}

namespace {

std::function<bool(HWND)>& KeepAcrossTests() {
  static std::function<bool(HWND)> Keep;
  return Keep;
}

// A window is kept when the program keeps it or one of its ancestors.
bool IsKept(TWnd* AWnd) {
  auto& Keep = KeepAcrossTests();
  if (!Keep) return false;
  // Stops below the desktop, so the filter is not asked about the desktop itself.
  for (TWnd* W = AWnd; W && W != WndDesktop(); W = W->Parent)
    if (Keep(W->Handle)) return true;
  return false;
}

}  // namespace

void THeadlessScreen::SetKeepAcrossTests(std::function<bool(HWND)> AKeep) {
  KeepAcrossTests() = std::move(AKeep);
}

// Builds the report first and cleans up afterwards, so the counts show what the test left. An
// empty string means nothing was left over. The keep filter applies to windows and timers; hooks,
// menus and clipboard formats are counted without it.
String HeadlessTestEnd() {
  String Report;
  auto Add = [&](const String& AText) {
    if (!Report.empty()) Report += "; ";
    Report += AText;
  };
  auto Left = [] {
    std::vector<HWND> L;
    for (HWND H : WndAll())
      if (TWnd* W = WndFind(H); W && !IsKept(W)) L.push_back(H);
    return L;
  };
  std::vector<HWND> Windows = Left();
  if (!Windows.empty()) {
    String Names;
    int Shown = 0;
    // The count covers windows at every level, but names are given for at most five top-level
    // ones. A dialog with three buttons reads as 4 windows and one name.
    for (TWnd* C = WndDesktop()->FirstChild; C && Shown < 5; C = C->Next) {
      if (IsKept(C)) continue;
      if (!Names.empty()) Names += ", ";
      Names += "'" + (C->Class ? C->Class->Name : String("?")) + "'";
      if (!C->Text.empty()) Names += " \"" + C->Text + "\"";
      ++Shown;
    }
    Add(Format("%d window(s) left (top-level: %s)", {static_cast<int>(Windows.size()), Names}));
  }
  if (size_t N = HookCount()) Add(Format("%d hook(s) left", {static_cast<int>(N)}));
  if (size_t N = MenuCount()) Add(Format("%d menu(s) left", {static_cast<int>(N)}));
  // Kills and counts in one call, so the timers are already gone when the report line is added. A
  // timer whose window is not found counts as left.
  size_t TimersLeft = TimerKillAllExcept([](HWND H) {
    TWnd* W = WndFind(H);
    return W && IsKept(W);
  });
  if (TimersLeft) Add(Format("%d timer(s) left", {static_cast<int>(TimersLeft)}));
  if (size_t N = ClipboardFormatCount())
    Add(Format("%d clipboard format(s) left", {static_cast<int>(N)}));
  if (size_t N = THeadlessScreen::Get().PendingSteps())
    Add(Format("%d scripted step(s) not run", {static_cast<int>(N)}));

  // Clean up without running the test's code: the windows' procedures may refer to a test that
  // has ended.
  for (HWND H : Left())
    if (TWnd* W = WndFind(H)) W->Proc = nullptr;
  // Handles are collected first because destroying a window changes the sibling list being walked.
  std::vector<HWND> Tops;
  for (TWnd* C = WndDesktop()->FirstChild; C; C = C->Next)
    if (!IsKept(C)) Tops.push_back(C->Handle);
  // Destroying one window can take others with it, so each handle is looked up again before use.
  for (HWND H : Tops)
    if (WndFind(H)) DestroyWindow(H);
  for (HWND H : Left())
    if (WndFind(H)) DestroyWindow(H);
  MenuDestroyAll();
  HookRemoveAll();
  ClipboardClearAll();
  // Cleared after the windows are destroyed, so messages caused by their destruction do not reach
  // the next test.
  MsgClearAll();
  InputReset();
  FocusReset();
  CursorReset();
  ClipCursor(nullptr);
  THeadlessScreen::Get().ClearSteps();
  THeadlessScreen::Get().ResetPresented();
  return Report;
}
