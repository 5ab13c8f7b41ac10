// The main of every test program: one QApplication on Qt's offscreen platform for fonts and
// images, the Fusion style and no scaling, then every GoogleTest test of the program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include <cstdlib>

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
  return RUN_ALL_TESTS();
}
