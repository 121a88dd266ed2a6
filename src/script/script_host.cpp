/*
 * Answers file and colour dialogs from queues that the script fills, taking the oldest answer
 * first, and prints a cancellation line when the matching queue is empty.
 */
#include "script/script_host.h"

namespace rod::script {

std::string ScriptHost::FileAnswer(std::deque<std::string>& answers, const std::string& title) {
  if (answers.empty()) {
    print_("dialog: " + title + " cancelled");
    return {};
  }
  // A queued empty path is returned as is; like an empty queue it cancels, but no line is printed.
  std::string answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

std::string ScriptHost::OpenFileDialog(const app::FileDialogRequest& request) {
  return FileAnswer(openAnswers, request.title);
}

std::string ScriptHost::SaveFileDialog(const app::FileDialogRequest& request) {
  return FileAnswer(saveAnswers, request.title);
}

std::optional<ui::Colour> ScriptHost::ColourDialog(ui::Colour) {
  if (colourAnswers.empty()) {
    print_(std::string("dialog: ") + kColourDialogTitle + " cancelled");
    return std::nullopt;
  }
  // A queued nullopt also cancels, again without printing.
  const auto answer = colourAnswers.front();
  colourAnswers.pop_front();
  return answer;
}

}  // namespace rod::script
