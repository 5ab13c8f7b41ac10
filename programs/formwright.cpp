// The demonstration program: the main window with the run-time form designer.
//
// The program entry is the one place outside the window system's desktop back end that names Qt:
// the desktop back end needs its QApplication made before any window exists.

#include "controls/Application.h"
#include "shell/d_frmMainUnit.h"
#include "win/qt/QtBackEnd.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
  // Pixels are the window system's pixels: no scaling by the desktop.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication App(argc, argv);
  int Result = 0;
  try {
    UseQtBackEnd();
    Application->Initialize();
    TfrmMain* frmMain = nullptr;
    Application->CreateForm(frmMain);
    // A main window that could not be made was reported already; there is nothing to run.
    if (frmMain) Application->Run();
    DoneApplication();
  } catch (const Exception& E) {
    std::fprintf(stderr, "formwright: %s\n", E.Message().c_str());
    Result = 1;
  }
  ReleaseQtBackEnd();
  return Result;
}
