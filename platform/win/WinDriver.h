// The back-end interface: what the window system asks of a desktop (top-level surfaces, showing
// changed areas, cursor, capture and confinement, the clipboard, waiting for events bounded by the
// next timer) and what a desktop reports to it (input, activation, closing, moves). A back end
// overrides the slots it supports; every slot has a do-nothing default, so a missing one degrades
// instead of failing. The core calls the slots; their names end in _sys.
#pragma once

#include "win/WinUser.h"

#include <vector>

// A top-level window's picture: 32-bit pixels 0xFFRRGGBB, row after row from the top.
struct TWinSurface {
  const uint32_t* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;  // pixels from one row to the next
};

// A cursor's picture for the desktop: straight (not premultiplied) 0xAARRGGBB pixels. Where the
// AND/XOR masks invert the screen, the pixel is opaque black with Inverted set for it.
struct TCursorImage {
  LPCSTR StandardId = nullptr;  // IDC_* for the system cursors, nil for others
  int Width = 0;
  int Height = 0;
  POINT HotSpot;
  std::vector<uint32_t> Pixels;
  std::vector<bool> Inverted;
};

class TWinDriver {
 public:
  virtual ~TWinDriver() = default;
  virtual const char* Name() const { return "null"; }

  // The screen and the clock.
  virtual RECT ScreenRect_sys() { return RECT{0, 0, 1920, 1080}; }
  virtual RECT WorkArea_sys() { return ScreenRect_sys(); }
  // Milliseconds; the default is the process's steady clock.
  virtual UInt64 TickCount_sys();

  // Top-level windows. The rectangle is the window rectangle: the area the window system draws;
  // a desktop frame (caption, sizing border) goes outside it.
  virtual void CreateSurface_sys(HWND /*AWnd*/) {}
  virtual void DestroySurface_sys(HWND /*AWnd*/) {}
  virtual void ShowSurface_sys(HWND /*AWnd*/, bool /*AVisible*/, bool /*AActivate*/) {}
  virtual void MoveSurface_sys(HWND /*AWnd*/, const RECT& /*AWindowRect*/) {}
  // AInsertAfter is the top-level window now directly above AWnd, or nil when it is the topmost.
  virtual void ZOrderSurface_sys(HWND /*AWnd*/, HWND /*AInsertAfter*/) {}
  virtual void SetSurfaceText_sys(HWND /*AWnd*/, const String& /*AText*/) {}
  virtual void SetSurfaceStyle_sys(HWND /*AWnd*/, DWORD /*AStyle*/, DWORD /*AExStyle*/) {}
  // The pixels in AChanged (window coordinates) are new and should be shown.
  virtual void Present_sys(HWND /*AWnd*/, const TWinSurface& /*ASurface*/,
                           const RECT& /*AChanged*/) {}
  virtual void SetActiveWindow_sys(HWND /*AWnd*/) {}

  // Input state the desktop follows.
  virtual void SetCursor_sys(HCURSOR /*ACursor*/, const TCursorImage* /*AImage*/) {}
  virtual void SetCursorPos_sys(POINT /*APoint*/) {}
  virtual void SetCapture_sys(HWND /*AWnd*/) {}
  virtual void ClipCursor_sys(const RECT* /*ARect*/) {}
  virtual void Beep_sys(UINT /*AType*/) {}

  // The clipboard: the window system's content changed (export it), or is about to be read
  // (import what another program put on the desktop's clipboard; true when the content changed).
  virtual void ClipboardChanged_sys() {}
  virtual bool ClipboardImport_sys() { return false; }

  // Events: move what the desktop has into the queue without waiting; wait until the desktop has
  // something or ATimeout milliseconds passed (INFINITE: no bound).
  virtual void ProcessEvents_sys() {}
  virtual void WaitForEvents_sys(DWORD ATimeout);
};

constexpr DWORD INFINITE = 0xFFFFFFFF;

// The installed back end (never nil: a null driver stands in). Installing does not take ownership.
TWinDriver* WinGetDriver();
void WinSetDriver(TWinDriver* ADriver);

// [SECTION] What a back end reports ---------------------------------------------------------------

enum TWinMouseButton { wmbLeft, wmbRight, wmbMiddle, wmbX1, wmbX2 };

// Each report becomes an input message in the queue, as the desktop's input does; the cursor
// position follows moves at once (confined by ClipCursor). Times are the back end's clock.
void WinEventMouseMove(POINT AScreen);
void WinEventMouseButton(TWinMouseButton AButton, bool ADown, POINT AScreen);
void WinEventMouseWheel(int ADelta, bool AHorizontal, POINT AScreen);
// AScanCode 0 takes the US layout's code for AVirtKey.
void WinEventKey(BYTE AVirtKey, bool ADown, WORD AScanCode = 0, bool AExtended = false);
// A character from an input method, delivered as WM_CHAR to the focus window.
void WinEventChar(char16_t AChar);
// The desktop activated or deactivated one of the top-level windows.
void WinEventActivate(HWND AWnd, bool AActive);
// The user asked the desktop frame to close the window (WM_SYSCOMMAND SC_CLOSE is posted).
void WinEventClose(HWND AWnd);
// The user moved or sized the window through the desktop frame.
void WinEventMoved(HWND AWnd, const RECT& AWindowRect);
// The desktop lost the picture of an area: it is presented again.
void WinEventExpose(HWND AWnd, const RECT& AArea);

// The picture of a top-level window (false for other windows).
bool WinGetSurface(HWND AWnd, TWinSurface& ASurface);
bool WinGetCursorImage(HCURSOR ACursor, TCursorImage& AImage);
