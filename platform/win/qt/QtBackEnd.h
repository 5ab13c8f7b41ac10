// The desktop back end: every visible top-level window of the window system becomes a real window
// of the desktop through Qt, with its input, cursor, capture, confinement and clipboard. A program
// creates its QApplication first (no Qt type shows here), then calls UseQtBackEnd before it creates
// windows; tests keep the headless back end.
#pragma once

// Installs the desktop back end as the window system's driver. Raises Exception when no
// QGuiApplication exists yet. Calling it again changes nothing.
void UseQtBackEnd();
// Takes the back end out again (before the QApplication goes): the desktop windows that are left
// are closed and the null driver stands in.
void ReleaseQtBackEnd();
bool QtBackEndInstalled();
