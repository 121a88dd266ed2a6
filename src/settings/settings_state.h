#pragma once
// The settings file's own state, kept by the MainWindow as `mw.settings`. The line buffer is
// the hidden memo `Memo_Settings`.

#include <cstdint>
#include <string>
#include <vector>

#include "run_engine/point_ring.h"

namespace rod::settings {

inline constexpr int kSettingsLineCount = 546;
inline constexpr const char* kSettingsFileName = "Settings.bin";

// The run journal's PointRing lines as last written, with the entries they were made from:
// at the next write only the entries stored since are formatted again.
struct JournalRingCache {
  std::vector<engine::PointRingEntry> entries;
  std::vector<std::string> lines;
};

struct SettingsState {
  // SettingsDirectory: the working directory when the settings were loaded; saving always
  // writes there. Nothing is saved before the settings were loaded.
  bool loaded = false;
  std::string directory;
  // The run journal beside the settings file (see run_journal.h).
  std::uint64_t journalWrites = 0;
  bool journalFailed = false;  // the last write failed (the operator has been told once)
  JournalRingCache journalRing;
};

}  // namespace rod::settings
