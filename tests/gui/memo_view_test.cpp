// The results memo's view over the core's lines: what it shows, scrolling to the newest
// line, mouse selection and copying.

#include "qt/memo_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QScrollBar>

#include "gui_input.h"

namespace rod::qt {
namespace {

class MemoViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view.SetSyncInterval(0);
    view.resize(240, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  // The point on the viewport of a line's character boundary.
  QPoint PointAt(std::size_t line, std::size_t column) const {
    const QFontMetrics m(view.font());
    return {
        4 + static_cast<int>(column) * m.horizontalAdvance(QLatin1Char('0')),
        static_cast<int>(line - view.FirstVisibleLine()) * m.lineSpacing() + m.lineSpacing() / 2};
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &e);
  }

  ui::Memo memo;
  MemoView view{memo};
};

TEST_F(MemoViewTest, ShowsTheLinesAndKeepsTheNewestInView) {
  for (int i = 1; i <= 100; ++i)
    memo.Append("row " + std::to_string(i));
  view.Sync();
  QScrollBar* bar = view.verticalScrollBar();
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(view.FirstVisibleLine() + view.VisibleLines(), 100u);

  bar->setValue(0);  // the operator scrolls back; new lines bring the view down again
  memo.Append("row 101");
  view.Sync();
  EXPECT_EQ(view.FirstVisibleLine() + view.VisibleLines(), 101u);
  EXPECT_TRUE(view.toPlainText().endsWith("row 100\nrow 101"));

  memo.SetLines({"fresh", "Объект: ячейка"});  // another generation: nothing of the old stays
  view.Sync();
  EXPECT_EQ(view.toPlainText(), "fresh\nОбъект: ячейка");
  EXPECT_EQ(bar->maximum(), 0);
  memo.Clear();
  view.Sync();
  EXPECT_EQ(view.toPlainText(), "");
}

TEST_F(MemoViewTest, LinesStreamingInAreShownWithinTheSyncInterval) {
  view.SetSyncInterval(40);
  memo.Append("first");
  view.Sync();
  EXPECT_EQ(view.toPlainText(), "first");
  memo.Append("second");
  view.Sync();  // too soon: it follows once the interval has passed
  EXPECT_EQ(view.toPlainText(), "first");
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.toPlainText() == "first\nsecond"; }, 1000));
  // Lines replaced under the view before its next sync: it shows what the memo still holds.
  memo.SetLines({"only"});
  EXPECT_EQ(view.toPlainText(), "only");
  view.SelectAll();
  EXPECT_EQ(view.SelectedText(), "only");
}

TEST_F(MemoViewTest, HorizontalRangeFollowsTheLongestLine) {
  memo.Append("short");
  view.Sync();
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
  memo.Append(std::string(200, 'x'));
  view.Sync();
  const int w = QFontMetrics(view.font()).horizontalAdvance(QLatin1Char('0'));
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 200 * w + 8 - view.viewport()->width());
}

TEST_F(MemoViewTest, MouseSelectionIsCopiedAsText) {
  memo.SetLines({"  1.0 CHCC", "Заряд 0.5 А", "tail"});
  view.Sync();
  Mouse(QEvent::MouseButtonPress, PointAt(0, 2), Qt::LeftButton);
  Mouse(QEvent::MouseMove, PointAt(1, 5), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, PointAt(1, 5), Qt::NoButton);
  EXPECT_EQ(view.SelectedText(), "1.0 CHCC\nЗаряд");

  QApplication::clipboard()->clear();
  KeyClick(&view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "1.0 CHCC\nЗаряд");

  KeyClick(&view, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(view.SelectedText(), "  1.0 CHCC\nЗаряд 0.5 А\ntail");

  // Past the end of a line the selection stops at its last character.
  view.Select({2, 0}, {2, 99});
  EXPECT_EQ(view.SelectedText(), "tail");
  Mouse(QEvent::MouseButtonPress, PointAt(2, 40), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, PointAt(2, 40), Qt::NoButton);
  EXPECT_EQ(view.SelectedText(), "");
}

}  // namespace
}  // namespace rod::qt
