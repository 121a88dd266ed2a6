#include "app/messages.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"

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
    ShowMessage(w, "  Файл не удалось открыть!");
    // The handler goes on; nothing is on screen while it runs.
    seenInside.push_back(w.messages.shown.value_or("none"));
    ShowMessage(w, "  Второе");
  });
  EXPECT_EQ(seenInside, (std::vector<std::string>{"none"}));
  EXPECT_EQ(loop.MessagesShown(),
            (std::vector<std::string>{"  Файл не удалось открыть!", "  Второе"}));
}

TEST_F(MessageTest, AFailingFileRaisesOneBoxNotHundreds) {
  loop.autoCloseMessages = false;  // the operator has not closed the box yet
  for (int i = 0; i < 300; ++i)
    loop.Event([](MainWindow& w) { ShowMessage(w, "  Файл не удалось открыть!"); });
  EXPECT_EQ(loop.MessagesShown().size(), 1u);
  loop.Event([](MainWindow& w) { ShowMessage(w, "  Другое"); });
  loop.Event([](MainWindow& w) { ShowMessage(w, "  Другое"); });
  EXPECT_EQ(mw.messages.waiting.size(), 1u);  // waits behind the first, once
  loop.CloseMessage();
  EXPECT_EQ(loop.MessagesShown(),
            (std::vector<std::string>{"  Файл не удалось открыть!", "  Другое"}));
  loop.CloseMessage();
  // Once closed, the same failure may be reported again.
  loop.Event([](MainWindow& w) { ShowMessage(w, "  Файл не удалось открыть!"); });
  EXPECT_EQ(loop.MessagesShown().size(), 3u);
}

TEST_F(MessageTest, TimersGoOnWhileABoxIsOpen) {
  loop.autoCloseMessages = false;
  loop.recordFired = true;
  loop.Event([](MainWindow& w) { ShowMessage(w, "  Открыт"); });
  loop.Advance(50);
  EXPECT_EQ(std::count(loop.Fired().begin(), loop.Fired().end(), "Timer_100Hz"), 10);
  EXPECT_EQ(mw.messages.shown, "  Открыт");
}

}  // namespace
}  // namespace rod::app
