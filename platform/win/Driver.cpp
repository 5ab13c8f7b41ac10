// The back-end table: the null driver that stands in when no back end is installed, and the
// defaults of the slots that do something.

#include "win/Win_p.h"

#include <algorithm>
#include <chrono>
#include <thread>

UInt64 TWinDriver::TickCount_sys() {
  using namespace std::chrono;
  static const steady_clock::time_point Start = steady_clock::now();
  // Starts well above zero, as a desktop's tick count does, so "a long time ago" is representable.
  return 100000 +
         static_cast<UInt64>(duration_cast<milliseconds>(steady_clock::now() - Start).count());
}

void TWinDriver::WaitForEvents_sys(DWORD ATimeout) {
  // Without a desktop nothing can arrive but the next timer: sleep until then, in short steps.
  DWORD Step = ATimeout == INFINITE ? 50 : std::min<DWORD>(ATimeout, 50);
  std::this_thread::sleep_for(std::chrono::milliseconds(Step));
}

namespace {

TWinDriver* GDriver = nullptr;

TWinDriver& NullDriver() {
  static TWinDriver Driver;
  return Driver;
}

}  // namespace

TWinDriver* WinGetDriver() { return GDriver ? GDriver : &NullDriver(); }
void WinSetDriver(TWinDriver* ADriver) { GDriver = ADriver; }

TWinDriver* Drv() { return GDriver ? GDriver : &NullDriver(); }
DWORD DrvTick() { return static_cast<DWORD>(Drv()->TickCount_sys()); }

bool WinGetSurface(HWND AWnd, TWinSurface& ASurface) {
  TWnd* W = WndFind(AWnd);
  if (!W || !W->Surface) return false;
  ASurface.Pixels = W->Surface->Pixels.data();
  ASurface.Width = W->Surface->Width;
  ASurface.Height = W->Surface->Height;
  ASurface.Stride = W->Surface->Width;
  return true;
}
