#include "settings/settings_file.h"

#include <vector>

#include "app/main_window.h"
#include "app/messages.h"
#include "platform/file_open.h"
#include "platform/text_file.h"
#include "settings/run_journal.h"
#include "settings/settings_lines.h"

namespace rod::settings {

namespace {

constexpr int kTopLine = 516;
constexpr int kLeftLine = 517;
constexpr int kUnusedLine = 473;

// CR, LF and CR LF all end a line.
std::vector<std::string> SplitAtCarriageReturns(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const std::string& line : lines) {
    std::size_t start = 0;
    for (std::size_t cr; (cr = line.find('\r', start)) != std::string::npos; start = cr + 1)
      out.push_back(line.substr(start, cr - start));
    out.push_back(line.substr(start));
  }
  return out;
}

}  // namespace

std::string SettingsPath(const app::MainWindow& mw, const std::string& name) {
  return mw.settings.directory.empty() ? name : platform::JoinPath(mw.settings.directory, name);
}

void LoadSettings(app::MainWindow& mw) {
  SettingsState& state = mw.settings;
  state.directory = platform::CurrentDirectory();
  state.loaded = true;
  mw.run.settingsDirectory = state.directory;

  ui::Memo& buffer = mw.form.Memo_Settings;
  auto read = platform::ReadTextLines(SettingsPath(mw, kSettingsFileName));
  if (read) {
    buffer.SetLines(SplitAtCarriageReturns(*read));
  } else {
    app::ShowMessage(mw, app::MessageKind::kFailure, kSettingsOpenFailed);
    SaveSettings(mw);
  }

  // The saved position is applied at the first activation only when it was read from a file.
  mw.shell.positionPending = false;
  SettingsLines table = DescribeSettingsLines(mw);
  const std::vector<std::string> lines = buffer.Lines();  // a failing save below refills it
  for (int n = 0; n < kSettingsLineCount; ++n) {
    if (n == kUnusedLine) continue;
    const std::string line = n < static_cast<int>(lines.size()) ? lines[n] : std::string();
    if (!table[static_cast<std::size_t>(n)].read(line)) {
      app::ShowMessage(mw, app::MessageKind::kFailure, kSettingsReadFailed);
      SaveSettings(mw);
      return;
    }
    if (n == kLeftLine) mw.shell.positionPending = read.has_value();
  }
  static_assert(kTopLine < kLeftLine);
}

void SaveSettings(app::MainWindow& mw) {
  if (!mw.settings.loaded) return;
  const SettingsLines table = DescribeSettingsLines(mw);
  std::vector<std::string> lines;
  lines.reserve(kSettingsLineCount);
  for (const SettingsLine& line : table)
    lines.push_back(line.write());
  mw.form.Memo_Settings.SetLines(std::move(lines));
  if (!platform::ReplaceTextLines(SettingsPath(mw, kSettingsFileName),
                                  mw.form.Memo_Settings.Lines(), platform::Durability::kSynced)) {
    app::ShowMessage(mw, app::MessageKind::kFailure, kSettingsWriteFailed);
    mw.settings.journalFailed = true;  // the same cause: one message is enough
  }
  // The journal follows the settings: a crash between the two leaves a journal that names
  // other files (not used) or the same files at an earlier moment, which its sizes describe.
  WriteRunJournal(mw);
}

}  // namespace rod::settings
