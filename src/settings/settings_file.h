#pragma once
// The settings file "Settings.bin": read once at start-up, before the window is shown, and
// rewritten whole at the saving moments. Beside it the run journal keeps what a restart needs
// to go on with a running test (run_journal.h).

#include <string>

namespace rod::app {
struct MainWindow;
}

namespace rod::settings {

inline constexpr const char* kSettingsOpenFailed =
    "  Файл настроек не удалось открыть! Значения всех параметров будут установлены по "
    "умолчанию!";
inline constexpr const char* kSettingsReadFailed =
    "  Не удалось прочитать файл настроек! Значения всех параметров будут установлены по "
    "умолчанию!";
inline constexpr const char* kSettingsWriteFailed = "  Файл настроек не удалось перезаписать!";

// Captures the working directory as the settings directory, reads the file into the line
// buffer and applies its lines in order. A file that cannot be read leaves every initial
// value; a line that does not convert stops the reading there (the lines before it stay
// applied). Either failure is reported once and the file is rewritten from what stands.
void LoadSettings(app::MainWindow& mw);

// Rebuilds the 546 lines from the controls and state and replaces the file with them (a
// temporary file renamed over the old one), then brings the run journal up to date. Does
// nothing before the settings were loaded.
void SaveSettings(app::MainWindow& mw);

// "<settings directory>/<name>".
std::string SettingsPath(const app::MainWindow& mw, const std::string& name);

}  // namespace rod::settings
