/*
 * Implements the test host's scripted dialogs and measures: each file dialog logs its request and
 * pops the next queued answer, chart pictures are logged and fail on demand, and text width is the
 * character count times a per-character pixel width.
 */
#include "support/fake_host.h"

namespace rod::testing {

namespace {
// An empty queue gives "", which the dialogs return as a cancel.
std::string Pop(std::deque<std::string>& answers) {
  if (answers.empty()) return {};
  std::string a = std::move(answers.front());
  answers.pop_front();
  return a;
}
}  // namespace

std::string FakeHost::OpenFileDialog(const app::FileDialogRequest& r) {
  dialogs.push_back(r);
  return Pop(openAnswers);
}

std::string FakeHost::SaveFileDialog(const app::FileDialogRequest& r) {
  dialogs.push_back(r);
  return Pop(saveAnswers);
}

std::optional<ui::Colour> FakeHost::ColourDialog(ui::Colour) {
  if (colourAnswers.empty()) return std::nullopt;
  const ui::Colour c = colourAnswers.front();
  colourAnswers.pop_front();
  return c;
}

bool FakeHost::SaveChartPicture(std::string_view chart, const std::string& path) {
  pictures.emplace_back(std::string(chart), path);
  return !pictureFails;
}

int FakeHost::TextWidth(std::string_view text) {
  // Count characters, not UTF-8 bytes.
  int n = 0;
  // A continuation byte has its top two bits 10, so a two-byte Cyrillic letter counts once: 6
  // pixels at the default width.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n * pixelsPerCharacter;
}

}  // namespace rod::testing
