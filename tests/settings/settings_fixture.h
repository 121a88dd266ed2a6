#pragma once
// A window started in a scratch working directory, as the application starts in the lab's
// directory: the settings file and the run journal are read and written there. A restart
// is a new window in the same directory (the old one simply goes, as in a crash).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/shell.h"
#include "platform/text_file.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"

namespace rod::settings::test {

namespace fs = std::filesystem;

struct Window {
  testing::FakeHost host;
  app::MainWindow mw{host};
  testing::VirtualLoop loop{mw};
};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("rod_settings_") + std::to_string(::getpid()) +
                                        "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    home_ = fs::current_path();
    fs::current_path(dir_);
    w = std::make_unique<Window>();
  }
  void TearDown() override {
    w.reset();
    fs::current_path(home_);
    fs::remove_all(dir_);
  }

  // The window goes without closing (a crash); a new one starts in the same directory.
  void Restart() {
    w = std::make_unique<Window>();
    Start();
  }
  void Start() {
    w->loop.Event([](app::MainWindow& mw) { app::StartUp(mw); });
  }
  void Close() { w->loop.Event(app::FormClose); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> SettingsLines() const {
    return platform::ReadTextLines(Path("Settings.bin")).value_or(std::vector<std::string>{});
  }
  void WriteSettings(const std::vector<std::string>& lines) const {
    ASSERT_TRUE(platform::WriteTextLines(Path("Settings.bin"), lines));
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  const std::vector<std::string>& Messages() const { return w->loop.MessagesShown(); }
  app::MainWindow& mw() { return w->mw; }

  fs::path dir_;
  fs::path home_;
  std::unique_ptr<Window> w;
};

}  // namespace rod::settings::test
