// The window tests own their QApplication.

#include <gtest/gtest.h>

#include <QApplication>

#include "qt/window_style.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName("Dodurivova ROD");
  rod::qt::ApplyWindowStyle(application);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
