/*
 * Implements the command-line host. The clock counts milliseconds from the host's construction,
 * and each file dialog takes the next scripted answer from its queue. Text width is estimated from
 * a character count, and the local address is looked up on the first request and kept after that.
 */
#include "cli/cli_host.h"

#include "platform/local_address.h"

namespace rod::cli {

namespace {
std::string Pop(std::deque<std::string>& answers) {
  // An exhausted queue answers "", which stands for a cancelled dialog.
  if (answers.empty()) return {};
  std::string answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}
}  // namespace

platform::DateTimeTexts CliHost::Now() {
  return platform::LocalDateTimeNow();
}

std::int64_t CliHost::ClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

std::string CliHost::OpenFileDialog(const app::FileDialogRequest&) {
  return Pop(openAnswers);
}

std::string CliHost::SaveFileDialog(const app::FileDialogRequest&) {
  return Pop(saveAnswers);
}

int CliHost::TextWidth(std::string_view text) {
  constexpr int kAverageCharacterPixels = 6;
  int characters = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++characters;
  return characters * kAverageCharacterPixels;
}

std::string CliHost::LocalAddress() {
  // addressKnown_ is set whatever the lookup returned, so even an empty address is kept and never
  // looked up again.
  if (!addressKnown_) {
    address_ = platform::LocalIPv4Address();
    addressKnown_ = true;
  }
  return address_;
}

}  // namespace rod::cli
