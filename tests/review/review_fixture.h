#pragma once
// RAW results files for review tests, written as the run engine writes them (Windows-1251,
// CR LF) into a scratch directory, and a main window on the tests' host to review them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/number_text.h"
#include "platform/text_file.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"

namespace rod::review::test {

namespace fs = std::filesystem;

// A RAW row in the seconds format, built field by field here (not by the writer under test):
// cycle 1..8, mnemonic 9..15, time 16..27, U 28..34, mA 35..43, ESR 44..51, Q 52..60, E 61..69.
inline std::string Row(std::int64_t cycle, double seconds, double u, double ma, double esr = 0,
                       const char* mnemonic = "   CHCC") {
  return PadLeft(IntText(cycle), 8) + mnemonic + PadLeft(Fixed(seconds, 2), 12) +
         PadLeft(Fixed(u, 3), 7) + PadLeft(Fixed(ma, 3), 9) + PadLeft(Fixed(esr, 5), 8) +
         "  0.00000  0.00000";
}

inline const char* kSecondsHeader =
    "   Cycle   Step      Time,s    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh";

// The header block of a RawFile with that object name and column header.
inline std::vector<std::string> Header(const std::string& object = "Cell-A",
                                       const std::string& columns = kSecondsHeader) {
  return {"Прибор: ЗЕМБА IP192.168.0.50",
          "Объект: " + object,
          "Программа:",
          "Заряд CC 0.5А до 4.1В или 1ч",
          "Заданное количество циклов: 2",
          "Период записи данных: По изм.",
          columns};
}

// A RawFile of one cycle: the header, then each step (an empty line and `rows` rows, one a
// second from 1 s).
inline std::vector<std::string> CycleFileLines(std::int64_t cycle, int steps = 2, int rows = 3) {
  std::vector<std::string> lines = Header();
  for (int s = 0; s < steps; ++s) {
    lines.push_back("");
    for (int k = 1; k <= rows; ++k)
      lines.push_back(Row(cycle, k, 3.5 + 0.01 * k, s % 2 ? -500 : 500, 0.05));
  }
  return lines;
}

class ReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("rod_review_") + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // <dir>/t-0000000N.txt
  std::string RawPath(std::int64_t cycle) const {
    std::string digits = IntText(cycle);
    digits.insert(0, 8 - digits.size(), '0');
    return Path("t-" + digits + ".txt");
  }
  void Write(const std::string& path, const std::vector<std::string>& lines) {
    ASSERT_TRUE(platform::WriteTextLines(path, lines)) << path;
  }
  void WriteCycles(std::initializer_list<std::int64_t> cycles) {
    for (std::int64_t c : cycles)
      Write(RawPath(c), CycleFileLines(c));
  }

  testing::FakeHost host;
  app::MainWindow mw{host};
  testing::VirtualLoop loop{mw};

 private:
  fs::path dir_;
};

}  // namespace rod::review::test
