// The program the designer's end-to-end scenario drives: the real main window on the desktop back
// end, started the way the demonstration program starts it, with a watcher beside it.
//
//   e2e_designer COMMAND-FILE
//
// Lines on stdout, each at once, for the driving script to wait for:
//   ready palette X Y design X Y   the main window is shown; screen points of the palette's
//                                  TButton button and of a point on the design form
//   armed CLASS                    the palette's chosen class changed (none: the arrow)
//   component NAME CLASS L T W H   the design root gained a component (root client bounds)
//   selected NAME...               the designer's selection changed (none: empty)
//   pixels ...                     answer to the command "probe" (see LogPixels)
//   clipboard holds N              whether the clipboard holds the designer's registered form
//                                  changed (N: 1 or 0); not before the first change
//   copied N                       answer to "copy": the selection went to the system clipboard
//                                  (N: whether the designer allowed it)
//   clipboard registered N text N  before a paste: which of the designer's two forms are offered
//   pasted N NAME...               answer to "paste": whether the designer could paste, and the
//                                  selection afterwards (the pasted components)
//   exit N                         the program ends with status N
// The script writes a command ("probe", "copy", "paste" or "quit") into COMMAND-FILE; the program
// takes it away.

#include "controls/Application.h"
#include "designer/KVXDsgDesigner.h"
#include "ide/KVXIdeCompPltte.h"
#include "model/KVXDsgModule.h"
#include "model/KVXDsgObjects.h"
#include "shell/d_frmMainUnit.h"
#include "stdctrls/Button.h"
#include "win/Windows.h"
#include "win/qt/QtBackEnd.h"

#include "rtl/SysUtils.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The point on the design form the script clicks, in the root's client coordinates: off the
// grid on purpose, so that the placement shows the snap.
const POINT DesignPoint{45, 53};
// The program ends by itself after this long, whatever the driving script does.
const DWORD SafetyMs = 30000;
const UINT WatchMs = 20;

TfrmMain* GMain = nullptr;
std::string GCommandFile;
bool GReady = false;
String GArmed = "none";
String GSelected = "none";
bool GClipboardHolds = false;
std::set<TComponent*> GSeen;
DWORD GStart = 0;

void Log(const std::string& ALine) {
  std::fputs((ALine + "\n").c_str(), stdout);
  std::fflush(stdout);
}

TWinControl* Root() { return GMain ? GMain->KVXModule1->GetRoot() : nullptr; }

String Hex(QRgb AColor) { return Format("%.6x", {int(AColor & 0xFFFFFF)}); }

// Whatever the window system painted, and Qt still holds, reaches the X server before a grab.
void Settle() {
  RedrawWindow(GMain->GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The root as the X server shows it. The grid draws a dot on every multiple of 8 of the root's
// client area, so a covered grid point tells the new button's face from the grid:
//   pixels inner C dot C back C face C caption N edge C
// inner: the grid point (48, 56), inside the new button if it landed at (40, 48); dot: the grid
// point (16, 16) and back: (20, 20), both away from it; face: (51, 56), off the grid in inner's row
// of the button's face (the look decides the face's colours, a gradient from top to bottom, so
// the picture is its own reference); caption: how many pixels of the button's middle band (where
// its caption is) differ from the face at the band's left end in their row; edge: the button's
// bottom edge at one third of its width, clear of grab handles.
void LogPixels() {
  Settle();
  TWinControl* R = Root();
  RECT C{};
  GetClientRect(R->GetHandle(), &C);
  POINT O{0, 0};
  ClientToScreen(R->GetHandle(), &O);
  const QImage I =
      QGuiApplication::primaryScreen()->grabWindow(0, O.x, O.y, C.right, C.bottom).toImage();
  if (I.isNull()) {
    Log("pixels none");
    return;
  }
  auto At = [&I](int AX, int AY) { return I.pixel(AX, AY); };
  const QRgb Inner = At(48, 56);
  int Caption = 0;
  for (int Y = 48 + 8; Y <= 48 + 16; ++Y)
    for (int X = 40 + 14; X <= 40 + 60; ++X)
      if ((At(X, Y) & 0xFFFFFF) != (At(40 + 5, Y) & 0xFFFFFF)) ++Caption;
  Log("pixels inner " + Hex(Inner) + " dot " + Hex(At(16, 16)) + " back " + Hex(At(20, 20)) +
      " face " + Hex(At(51, 56)) + " caption " + std::to_string(Caption) + " edge " +
      Hex(At(40 + 25, 48 + 24)));
}

String SelectedNames();

// Reports what changed since the last look: the window shown, the palette's choice, new
// components on the root, the selection.
void Watch() {
  TWinControl* R = Root();
  if (!GReady) {
    if (!GMain->HandleAllocated() || !IsWindowVisible(GMain->GetHandle()) || !R ||
        !R->HandleAllocated() || !IsWindowVisible(R->GetHandle()))
      return;
    TKVXComponentPalette* P = GMain->KVXComponentPalette1;
    for (const TKVXCompPaletteBtnInfo& B : P->GetButtons()) {
      if (B.Kind != pbkComponent || B.PageItem->GetClass_() != TButton::StaticClass()) continue;
      POINT Btn{(B.Bounds.left + B.Bounds.right) / 2, (B.Bounds.top + B.Bounds.bottom) / 2};
      ClientToScreen(P->GetHandle(), &Btn);
      POINT Design = DesignPoint;
      ClientToScreen(R->GetHandle(), &Design);
      GReady = true;
      Log(Format("ready palette %d %d design %d %d",
                 {int(Btn.x), int(Btn.y), int(Design.x), int(Design.y)}));
      break;
    }
    if (!GReady) return;
  }
  const TClass Armed = GMain->KVXComponentPalette1->GetSelectedClass();
  const String Name = Armed ? Armed->ClassName() : String("none");
  if (Name != GArmed) {
    GArmed = Name;
    Log("armed " + Name);
  }
  for (Integer I = 0; I < R->GetComponentCount(); ++I) {
    TComponent* C = R->GetComponents(I);
    if (!GSeen.insert(C).second) continue;
    auto* Ctl = dynamic_cast<TControl*>(C);
    Log(Format("component %s %s %d %d %d %d",
               {C->GetName(), C->ClassName(), Ctl ? Ctl->GetLeft() : -1, Ctl ? Ctl->GetTop() : -1,
                Ctl ? Ctl->GetWidth() : -1, Ctl ? Ctl->GetHeight() : -1}));
  }
  // Ctrl+C reaches the designer as a key: what shows that it copied is the clipboard.
  const bool Holds = IsClipboardFormatAvailable(GMain->KVXDesigner1->ClipboardFormatId()) != FALSE;
  if (Holds != GClipboardHolds) {
    GClipboardHolds = Holds;
    Log(Format("clipboard holds %d", {int(Holds)}));
  }
  const String Selected = SelectedNames();
  if (Selected != GSelected) {
    GSelected = Selected;
    Log("selected " + Selected);
  }
}

String TakeCommand() {
  std::ifstream In(GCommandFile);
  if (!In) return String();
  std::string Line;
  std::getline(In, Line);
  In.close();
  std::remove(GCommandFile.c_str());
  return Line;
}

String SelectedNames() {
  const TKVXDesignObjects* Sel = GMain->KVXDesignObjects2;
  String Result;
  for (Integer I = 0; I < Sel->GetCount(); ++I) {
    auto* C = dynamic_cast<TComponent*>(Sel->GetItem(I));
    Result += (Result.empty() ? "" : " ") + (C ? C->GetName() : String("?"));
  }
  return Result.empty() ? String("none") : Result;
}

// The designer's own commands, as its menus and keys would call them.
void Copy() {
  TKVXDesigner* D = GMain->KVXDesigner1;
  const bool Can = D->CanCopyToClipboard();
  D->CopyToClipboard();
  Log(Format("copied %d", {int(Can)}));
}

void Paste() {
  TKVXDesigner* D = GMain->KVXDesigner1;
  // Onto the form itself.
  GMain->KVXDesignObjects2->SetOne(Root());
  Log(Format("clipboard registered %d text %d",
             {int(IsClipboardFormatAvailable(D->ClipboardFormatId()) != FALSE),
              int(IsClipboardFormatAvailable(CF_TEXT) != FALSE)}));
  const bool Can = D->CanPasteFromClipboard();
  D->PasteFromClipboard();
  Watch();
  Log(Format("pasted %d %s", {int(Can), SelectedNames()}));
}

void WatchTimer(HWND, UINT, UINT_PTR, DWORD) {
  try {
    Watch();
    const String Command = TakeCommand();
    if (Command == "probe")
      LogPixels();
    else if (Command == "copy")
      Copy();
    else if (Command == "paste")
      Paste();
    else if (Command == "quit" || GetTickCount() - GStart > SafetyMs)
      GMain->Close();
    else if (!Command.empty())
      Log("error: unknown command " + Command);
  } catch (const Exception& E) {
    Log("error: " + E.Message());
    GMain->Close();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Pixels are the window system's pixels: no scaling by the desktop.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication App(argc, argv);
  if (argc < 2) {
    Log("error: no command file");
    return 2;
  }
  GCommandFile = argv[1];
  int Result = 0;
  try {
    UseQtBackEnd();
    Application->Initialize();
    Application->CreateForm(GMain);
    if (GMain) {
      GStart = GetTickCount();
      SetTimer(nullptr, 0, WatchMs, WatchTimer);
      Application->Run();
    } else {
      Result = 1;
    }
    DoneApplication();
  } catch (const Exception& E) {
    Log("error: " + E.Message());
    Result = 1;
  }
  ReleaseQtBackEnd();
  Log(Format("exit %d", {Result}));
  return Result;
}
