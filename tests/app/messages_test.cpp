#include "app/messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "run_engine/results_choice.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"
#include "test_program/program_file.h"

namespace rod::app {
namespace {

class MessageTest : public ::testing::Test {
 protected:
  testing::FakeHost host;
  MainWindow mw{host};
  testing::VirtualLoop loop{mw};
};

TEST_F(MessageTest, ShownAfterTheHandlerNeverInsideIt) {
  std::vector<std::string> seenInside;
  loop.Event([&](MainWindow& w) {
    ShowMessage(w, MessageKind::kFailure, "  Файл не удалось открыть!");
    // The handler goes on; nothing is on screen while it runs.
    seenInside.push_back(w.messages.shown ? w.messages.shown->text : "none");
    ShowMessage(w, MessageKind::kInformation, "  Второе");
  });
  EXPECT_EQ(seenInside, (std::vector<std::string>{"none"}));
  EXPECT_EQ(loop.MessagesShown(),
            (std::vector<std::string>{"  Файл не удалось открыть!", "  Второе"}));
}

TEST_F(MessageTest, AFailingFileRaisesOneBoxNotHundreds) {
  loop.autoCloseMessages = false;  // the operator has not closed the box yet
  for (int i = 0; i < 300; ++i)
    loop.Event(
        [](MainWindow& w) { ShowMessage(w, MessageKind::kFailure, "  Файл не удалось открыть!"); });
  EXPECT_EQ(loop.MessagesShown().size(), 1u);
  loop.Event([](MainWindow& w) { ShowMessage(w, MessageKind::kInformation, "  Другое"); });
  loop.Event([](MainWindow& w) { ShowMessage(w, MessageKind::kInformation, "  Другое"); });
  EXPECT_EQ(mw.messages.waiting.size(), 1u);  // waits behind the first, once
  loop.CloseMessage();
  EXPECT_EQ(loop.MessagesShown(),
            (std::vector<std::string>{"  Файл не удалось открыть!", "  Другое"}));
  loop.CloseMessage();
  // Once closed, the same failure may be reported again.
  loop.Event(
      [](MainWindow& w) { ShowMessage(w, MessageKind::kFailure, "  Файл не удалось открыть!"); });
  EXPECT_EQ(loop.MessagesShown().size(), 3u);
}

TEST_F(MessageTest, TimersGoOnWhileABoxIsOpen) {
  loop.autoCloseMessages = false;
  loop.recordFired = true;
  loop.Event([](MainWindow& w) { ShowMessage(w, MessageKind::kInformation, "  Открыт"); });
  loop.Advance(50);
  EXPECT_EQ(std::count(loop.Fired().begin(), loop.Fired().end(), "Timer_100Hz"), 10);
  ASSERT_TRUE(mw.messages.shown);
  EXPECT_EQ(mw.messages.shown->text, "  Открыт");
}

TEST_F(MessageTest, EachQueuedMessageKeepsItsKindTimeAndNumber) {
  std::vector<Message> told;
  mw.messages.onQueued = [&](const Message& m) { told.push_back(m); };
  loop.autoCloseMessages = false;
  loop.Advance(250);
  loop.Event([](MainWindow& w) { ShowMessage(w, MessageKind::kFailure, "  Сбой"); });
  loop.Advance(1000);
  loop.Event([](MainWindow& w) {
    ShowMessage(w, MessageKind::kFailure, "  Сбой");  // on screen still: dropped, told nobody
    ShowMessage(w, MessageKind::kQuestion, "  Вопрос");
  });
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].kind, MessageKind::kFailure);
  EXPECT_EQ(told[0].timeMs, 250);
  EXPECT_EQ(told[0].number, 1u);
  EXPECT_EQ(told[1].kind, MessageKind::kQuestion);
  EXPECT_EQ(told[1].text, "  Вопрос");
  EXPECT_EQ(told[1].timeMs, 1250);
  EXPECT_EQ(told[1].number, 2u);
  ASSERT_EQ(mw.messages.recent.size(), 2u);
  EXPECT_EQ(mw.messages.recent[1].text, "  Вопрос");
  // The front end takes the message with its kind.
  loop.CloseMessage();
  ASSERT_TRUE(mw.messages.shown);
  EXPECT_EQ(mw.messages.shown->kind, MessageKind::kQuestion);
}

TEST_F(MessageTest, OnlyTheLastMessagesAreKept) {
  for (std::size_t i = 0; i < kRecentMessages + 5; ++i)
    loop.Event([i](MainWindow& w) {
      ShowMessage(w, MessageKind::kInformation, "  " + std::to_string(i));
    });
  ASSERT_EQ(mw.messages.recent.size(), kRecentMessages);
  EXPECT_EQ(mw.messages.recent.front().text, "  5");
  EXPECT_EQ(mw.messages.recent.back().number, kRecentMessages + 5);
}

// The kind is said where the message is raised: a file that cannot be opened is a failure, a
// results file that would overwrite data asks the operator to choose.
TEST_F(MessageTest, HandlersRaiseTheirMessagesWithTheirKinds) {
  const auto dir = std::filesystem::temp_directory_path() / "rod_messages_test";
  std::filesystem::create_directories(dir);
  host.openAnswers.push_back((dir / "missing.prg").string());
  loop.Event(&program::B_PrgLoadCh1Click);
  ASSERT_EQ(mw.messages.recent.size(), 1u);
  EXPECT_EQ(mw.messages.recent.back().kind, MessageKind::kFailure);

  std::ofstream(dir / "used-00000001.txt") << "data\n";  // the first RawFile of "used.txt"
  host.saveAnswers.push_back((dir / "used.txt").string());
  loop.Event(&engine::B_Ch1FileClick);
  ASSERT_EQ(mw.messages.recent.size(), 2u);
  EXPECT_EQ(mw.messages.recent.back().kind, MessageKind::kQuestion);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rod::app
