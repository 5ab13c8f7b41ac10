// The main of every test program: one QApplication on Qt's offscreen platform for fonts and
// images, the Fusion style and no scaling, the headless screen of the window system, then every
// GoogleTest test of the program. When the window system is linked in, each test starts on a
// fresh headless screen and must end with no window, hook, timer, clipboard content or scripted
// step left over.

#include "win/headless/HeadlessScreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include <cstdlib>

// Programs that do not link the window system (test_rtl, test_classes) leave these nil.
void HeadlessTestSetUp() __attribute__((weak));
void HeadlessTestStart() __attribute__((weak));
String HeadlessTestEnd() __attribute__((weak));

namespace {

class TWindowSystemListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    if (HeadlessTestStart) HeadlessTestStart();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (!HeadlessTestEnd) return;
    String Left = HeadlessTestEnd();
    if (!Left.empty()) ADD_FAILURE() << "The test left behind: " << Left;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The environment a test runs in must not change what it draws or measures.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  setenv("QT_SCALE_FACTOR", "1", 1);
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  unsetenv("QT_FONT_DPI");

  ::testing::InitGoogleTest(&argc, argv);
  QApplication App(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  if (HeadlessTestSetUp) {
    HeadlessTestSetUp();
    // The leftover check goes before the result printer, so a failure it adds shows in the
    // test's own result line.
    auto& Listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* Printer = Listeners.Release(Listeners.default_result_printer());
    Listeners.Append(new TWindowSystemListener);
    if (Printer) Listeners.Append(Printer);
  }
  return RUN_ALL_TESTS();
}
