// The window tests own their QApplication.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "qt/window_style.h"

int main(int argc, char** argv) {
  // Listing the tests (CTest does so before running them) needs no display.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
      ::testing::InitGoogleTest(&argc, argv);
      return RUN_ALL_TESTS();
    }
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName("Dodurivova ROD");
  rod::qt::ApplyWindowStyle(application);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
