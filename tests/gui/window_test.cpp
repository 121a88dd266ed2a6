// The real window under a display (Xvfb in the test script): built from the form description,
// kept in step with the model, laid out by the resize rules, messages shown after handlers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "app/main_window.h"
#include "app/messages.h"
#include "app/shell.h"
#include "gui_input.h"
#include "qt/form_window.h"
#include "qt/memo_view.h"
#include "qt/qt_host.h"
#include "qt/window_style.h"

namespace rod::qt {
namespace {

// Each test starts the model with SettingsFile::kIgnore and shows a fresh window, so the expected
// default size and page below do not depend on an earlier run.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::StartUp(mw, app::SettingsFile::kIgnore);
    window = std::make_unique<FormWindow>(mw);
    // Dialogs the host opens get this window as their parent.
    host.SetDialogParent(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  template <class W>
  W* Widget(const char* name) {
    auto* w = qobject_cast<W*>(window->WidgetOf(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Screenshot(const QString& file) {
    QDir().mkpath(ROD_SCREENSHOT_DIR);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QString(ROD_SCREENSHOT_DIR) + "/" + file));
  }

  QtHost host;
  app::MainWindow mw{host};
  std::unique_ptr<FormWindow> window;
};

TEST_F(WindowTest, OpensWithItsPagesControlPanelTitleAndMinimumSize) {
  EXPECT_EQ(QApplication::applicationDisplayName(), "Dodurivova ROD");
  // The window opens at its minimum size, 880 × 621.
  EXPECT_EQ(window->minimumSize(), QSize(880, 621));
  EXPECT_EQ(window->size(), QSize(880, 621));
  auto* pages = Widget<QTabWidget>("PageControl");
  ASSERT_NE(pages, nullptr);
  QStringList captions;
  for (int i = 0; i < pages->count(); ++i)
    captions << pages->tabText(i);
  EXPECT_EQ(captions, (QStringList{"Задачи", "Графики", "Результаты", "Анализ", "Настройки"}));
  // The window opens on the fourth page, "Анализ", not the first one.
  EXPECT_EQ(pages->tabText(pages->currentIndex()), "Анализ");
  auto* panel = Widget<QGroupBox>("GroupBxCtrlCh1");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->title(), "Управление");
  auto* start = Widget<QPushButton>("B_Ch1Start");
  auto* stop = Widget<QPushButton>("B_Ch1Stop");
  ASSERT_TRUE(start && stop);
  EXPECT_EQ(start->text(), "Пуск");
  EXPECT_EQ(stop->text(), "Стоп");
  // Right after start-up, with nothing else done to the model, neither Start nor Stop is enabled.
  EXPECT_FALSE(start->isEnabled());
  EXPECT_FALSE(stop->isEnabled());
  // Every row of the description became a widget with the control's name.
  for (const auto& entry : mw.description.Entries())
    EXPECT_NE(window->WidgetOf(entry.name), nullptr) << entry.name;
  // Exactly one widget has this name, so a lookup by name cannot hit a duplicate.
  EXPECT_EQ(window->findChildren<QWidget*>("GroupB_RawView").size(), 1);

  // Each page is made current before it is grabbed, since a hidden tab's widgets are not painted;
  // files are numbered from 1.
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    Screenshot(QString("window-page%1.png").arg(i + 1));
  }
  pages->setCurrentIndex(3);
  Screenshot("window.png");
}

TEST_F(WindowTest, ResizingFollowsTheLayoutRules) {
  window->resize(1280, 1000);
  QApplication::processEvents();
  EXPECT_EQ(mw.form.MF.height, 1000);
  // The worked numbers: from height 1000 to 621 the panel's y goes from 896 to 517 and the page
  // control's height from 898 to 519, each by 379, the same as the window's own change, so the
  // panel keeps its distance from the bottom and the pages stretch. The width 1264 is 16 less than
  // the window's 1280.
  EXPECT_EQ(Widget<QGroupBox>("GroupBxCtrlCh1")->y(), 896);
  EXPECT_EQ(Widget<QTabWidget>("PageControl")->height(), 898);
  EXPECT_EQ(Widget<QTabWidget>("PageControl")->width(), 1264);
  window->resize(880, 621);
  QApplication::processEvents();
  EXPECT_EQ(Widget<QGroupBox>("GroupBxCtrlCh1")->y(), 517);
  EXPECT_EQ(Widget<QTabWidget>("PageControl")->height(), 519);
}

TEST_F(WindowTest, TheModelIsMirroredAndInputWrittenBack) {
  auto* memo = Widget<MemoView>("Memo_Ch1RAWRz");
  ASSERT_NE(memo, nullptr);
  memo->SetSyncInterval(0);  // each append shown at once (its own tests cover the interval)
  // Run applies the handler to the model and mirrors the result into the widgets before it
  // returns, which the checks just after it rely on.
  window->Run([](app::MainWindow& w) {
    w.form.LabelCh1Mode.caption = "ПРОСТОЙ";
    w.form.LabelCh1Mode.font = ui::kGreen;
    w.form.Memo_Ch1RAWRz.Append("line 1");
    w.form.Memo_Ch1RAWRz.Append("line 2");
    w.form.Edit_Ch1ClkSt.enabled = true;
  });
  EXPECT_EQ(Widget<QLabel>("LabelCh1Mode")->text(), "ПРОСТОЙ");
  // The model's kGreen shows as QColor(0, 128, 0) in the label's palette.
  EXPECT_EQ(Widget<QLabel>("LabelCh1Mode")->palette().color(QPalette::WindowText),
            QColor(0, 128, 0));
  window->Run([](app::MainWindow& w) { w.form.Memo_Ch1RAWRz.Append("line 3"); });
  EXPECT_EQ(memo->toPlainText(), "line 1\nline 2\nline 3");
  window->Run([](app::MainWindow& w) { w.form.Memo_Ch1RAWRz.SetLines({"fresh"}); });
  EXPECT_EQ(memo->toPlainText(), "fresh");

  // Typed keys go through the edit's filter; what passes reaches the model.
  auto* cycles = Widget<QLineEdit>("Edit_Ch1ClkSt");
  cycles->selectAll();
  // The edit's filter drops the "x", so typing over the selection leaves "25" in both the widget
  // and the model.
  KeyClicks(cycles, "2x5");
  EXPECT_EQ(mw.form.Edit_Ch1ClkSt.text, "25");
  EXPECT_EQ(cycles->text(), "25");

  // Choosing a page runs the page switch.
  auto* pages = Widget<QTabWidget>("PageControl");
  // A real click on the second tab, not setCurrentIndex, so the page switch handler runs and shows
  // the viewer group.
  MouseClick(pages->tabBar(), pages->tabBar()->tabRect(1).center());
  EXPECT_EQ(mw.form.PageControl.activePage, 1);
  EXPECT_TRUE(mw.form.GroupB_RawView.visible);
  EXPECT_TRUE(Widget<QGroupBox>("GroupB_RawView")->isVisible());
}

TEST_F(WindowTest, MessagesOpenAfterTheHandlerOneAtATime) {
  // Starts true, so the check below passes only if the handler really found no box open.
  bool boxOpenInside = true;
  window->Run([&](app::MainWindow& w) {
    app::ShowMessage(w, app::MessageKind::kInformation, "  Первое");
    // The repeated "Первое" is shown once: after the first box is accepted the next one is
    // "Второе".
    app::ShowMessage(w, app::MessageKind::kInformation, "  Первое");
    app::ShowMessage(w, app::MessageKind::kInformation, "  Второе");
    boxOpenInside = window->MessageBoxShown() != nullptr;
  });
  EXPECT_FALSE(boxOpenInside);
  QMessageBox* box = window->MessageBoxShown();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "  Первое");
  // The event loop runs on while the box is open: the timers still tick.
  QTest::qWait(50);
  EXPECT_EQ(window->MessageBoxShown(), box);
  box->accept();
  QApplication::processEvents();
  ASSERT_NE(window->MessageBoxShown(), nullptr);
  EXPECT_EQ(window->MessageBoxShown()->text(), "  Второе");
  window->MessageBoxShown()->accept();
  QApplication::processEvents();
  EXPECT_EQ(window->MessageBoxShown(), nullptr);
  // Once the last box is accepted, the model holds no shown message.
  EXPECT_FALSE(mw.messages.shown.has_value());
}

TEST_F(WindowTest, AHandlerNeverRunsInsideAnother) {
  int depth = 0, deepest = 0;
  window->Run([&](app::MainWindow&) {
    ++depth;
    deepest = std::max(deepest, depth);
    // A nested event loop (as a dialog would run) must not start another handler.
    EXPECT_FALSE(window->Run([&](app::MainWindow&) { ++depth; }));
    QTest::qWait(30);
    --depth;
  });
  // The outer handler ran at depth 1, and no nesting raised that maximum.
  EXPECT_EQ(deepest, 1);
}

}  // namespace
}  // namespace rod::qt
