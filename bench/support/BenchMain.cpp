// The main of every benchmark program: the same Qt set-up as the tests (with the headless screen
// of the window system when it is linked in), then Google Benchmark.

#include "Ratios.h"

#include "win/headless/HeadlessScreen.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStyleFactory>

#include <cstdlib>

// Programs without the window system leave it nil.
void HeadlessTestSetUp() __attribute__((weak));

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  QApplication App(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  if (HeadlessTestSetUp) HeadlessTestSetUp();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RunBenchmarksWithRatios();
  benchmark::Shutdown();
  return 0;
}
