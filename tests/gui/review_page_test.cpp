// Reviewing a test's results in the real window: "Открыть..." of the RAW viewer with the
// files of a test, the viewed cycle beside the control panel, the results page's two memos.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>
#include "gui_input.h"
#include "qt/memo_view.h"

#include "app/main_window.h"
#include "app/shell.h"
#include "base/number_text.h"
#include "display/status_display.h"
#include "platform/text_file.h"
#include "qt/form_window.h"
#include "qt/qt_host.h"

namespace rod::qt {
namespace {

namespace fs = std::filesystem;

// A cycle of a RawFile: a charge and a discharge step, a row every 30 s.
std::vector<std::string> RawCycle(int cycle) {
  // Eight header lines come first, ending with the column titles; the object name Cell-A is what
  // the viewer test later expects in the chart's object name.
  std::vector<std::string> lines = {
      "Прибор: ЗЕМБА IP192.168.0.50",
      "Объект: Cell-A",
      "Программа:",
      "Заряд CC 0.5А до 4.1В или 1ч",
      "Разряд CC 0.5А до 3.0В или 1ч",
      "Заданное количество циклов: 10",
      "Период записи данных: По изм.",
      "   Cycle   Step      Time,s    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh"};
  // Two steps, each opened by an empty line and followed by 60 rows, so each cycle file holds 8 +
  // 2 × 61 = 130 lines.
  for (int step = 0; step < 2; ++step) {
    lines.emplace_back();
    for (int k = 1; k <= 60; ++k) {
      // Charge voltage rises 0.01 V a row, from 3.51 to 4.1 V; discharge voltage falls 0.015 V a
      // row, from 4.085 to 3.2 V.
      const double u = step == 0 ? 3.5 + 0.01 * k : 4.1 - 0.015 * k;
      const double ma = step == 0 ? 500 : -500;
      // Every column is right-aligned to a fixed width, so cycle 4 becomes seven spaces and "4",
      // the "       4   CHCC" the tests look for. Charge is ma·k/120 mAh because k rows of 30 s
      // make k/120 hours: at k = 60 and 500 mA that is 250 mAh.
      lines.push_back(PadLeft(IntText(cycle), 8) + (step == 0 ? "   CHCC" : "  DCHCC") +
                      PadLeft(Fixed(30.0 * k, 2), 12) + PadLeft(Fixed(u, 3), 7) +
                      PadLeft(Fixed(ma, 3), 9) + " 0.05000" + PadLeft(Fixed(ma * k / 120.0, 5), 9) +
                      PadLeft(Fixed(ma * u * k / 120.0, 4), 9));
    }
  }
  return lines;
}

class ReviewPageTest : public ::testing::Test {
 protected:
  // Only cycles 1, 2 and 4 are written, leaving a gap at 3 for the viewer test to step over; the
  // window is built only after the model has started up.
  void SetUp() override {
    // Tests run in parallel: a directory of each test's own.
    dir = fs::temp_directory_path() /
          (std::string("rod_gui_review_") +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an earlier run of the same test left before the files are written anew.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int c : {1, 2, 4})
      ASSERT_TRUE(platform::WriteTextLines(RawPath(c), RawCycle(c)));
    app::StartUp(mw);
    window = std::make_unique<FormWindow>(mw);
    host.SetDialogParent(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override { fs::remove_all(dir); }
  // Only one-digit cycles are used here, so the name keeps eight digits, e.g. cell-00000004.txt; a
  // cycle of 10 would give nine.
  std::string RawPath(int cycle) const {
    return (dir / ("cell-0000000" + std::to_string(cycle) + ".txt")).string();
  }
  template <class W>
  W* Widget(const char* name) {
    // A missing or differently typed widget fails the test with its name but still returns null,
    // so callers that go on to use it assert first.
    auto* w = qobject_cast<W*>(window->WidgetOf(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Runs the display timer's handler once, as the window's own timer would, so enabled states,
  // labels and memos follow what the clicks changed.
  void Tick() { window->Run(display::TimerRdrTimer); }
  void Screenshot(const QString& file) {
    QDir().mkpath(ROD_SCREENSHOT_DIR);
    // Lets pending layout and painting finish before the window is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QString(ROD_SCREENSHOT_DIR) + "/" + file));
  }

  fs::path dir;
  QtHost host;
  app::MainWindow mw{host};
  std::unique_ptr<FormWindow> window;
};

TEST_F(ReviewPageTest, ViewerStepsThroughTheCyclesBesideTheControlPanel) {
  auto* pages = Widget<QTabWidget>("PageControl");
  pages->setCurrentIndex(1);  // "Графики": the viewer's group is shown
  auto* open = Widget<QPushButton>("ButtonRAWOpn");
  auto* next = Widget<QPushButton>("ButtonRawViewP1");
  ASSERT_TRUE(open && next);
  EXPECT_TRUE(window->WidgetOf("GroupB_RawView")->isVisible());
  EXPECT_FALSE(window->WidgetOf("GroupBClkRzOpn")->isVisible());
  // Before the first timer tick the open button is still disabled.
  EXPECT_FALSE(open->isEnabled());
  Tick();
  EXPECT_TRUE(open->isEnabled());
  // No file is open yet, so there is nothing to step on to.
  EXPECT_FALSE(next->isEnabled());

  // The host answers the next open-file dialog with this path instead of waiting for the operator.
  host.scriptedOpenAnswers.push_back(RawPath(1));
  MouseClick(open);
  Tick();
  EXPECT_TRUE(next->isEnabled());
  EXPECT_EQ(Widget<QLabel>("LabelRawViewClkNm")->text(), "1");
  MouseClick(next);
  // From cycle 1 the first click shows 2; the second skips the absent 3 and lands on 4.
  MouseClick(next);  // 3 is missing: on to 4
  Tick();
  EXPECT_EQ(Widget<QLabel>("LabelRawViewClkNm")->text(), "4");
  EXPECT_EQ(mw.shell.chartObjectName, "Cell-A. Цикл: 4");
  EXPECT_TRUE(Widget<MemoView>("Memo_Ch1RAWRz")->toPlainText().contains("       4   CHCC"));
  Screenshot("review-charts.png");
}

TEST_F(ReviewPageTest, ResultsPageShowsEitherMemoUnderItsHeader) {
  auto* pages = Widget<QTabWidget>("PageControl");
  Tick();
  host.scriptedOpenAnswers.push_back(RawPath(2));
  MouseClick(Widget<QPushButton>("ButtonRAWOpn"));
  pages->setCurrentIndex(3);  // "Анализ": " Файл по ЦЦ "
  EXPECT_TRUE(window->WidgetOf("GroupBClkRzOpn")->isVisible());
  // The results group's own open button reads a golden cycles file, from which the analysis takes
  // its object name.
  host.scriptedOpenAnswers.push_back(ROD_GOLDEN_DATA "/short_test/expected/cell-CLK.txt");
  MouseClick(Widget<QPushButton>("BClkRzOpn"));
  EXPECT_EQ(mw.shell.analysisObjectName, "Cell-A");

  pages->setCurrentIndex(2);
  Tick();
  auto* raw = Widget<MemoView>("Memo_Ch1RAWRz");
  auto* cycles = Widget<MemoView>("Memo_Ch1ClkRz");
  // With the RAW preview chosen its memo has the wide place and the cycles memo shrinks to 20
  // pixels; choosing the other radio button swaps the two widths.
  EXPECT_EQ(raw->width(), 830);
  EXPECT_EQ(cycles->width(), 20);
  EXPECT_TRUE(Widget<QLabel>("Label_RAWNm")->isVisible());
  EXPECT_TRUE(raw->toPlainText().startsWith("Прибор: ЗЕМБА IP192.168.0.50"));
  EXPECT_TRUE(cycles->toPlainText().contains("       2   GNRL"));
  Screenshot("review-results-raw.png");

  MouseClick(Widget<QRadioButton>("RadioB_ClkRzPreview"));
  EXPECT_TRUE(mw.form.RadioB_ClkRzPreview.checked);
  EXPECT_FALSE(mw.form.RadioB_RAWRzPreview.checked);
  Tick();
  EXPECT_EQ(raw->width(), 20);
  EXPECT_EQ(cycles->width(), 830);
  EXPECT_TRUE(Widget<QLabel>("Label_CLKNm")->isVisible());
  EXPECT_FALSE(Widget<QLabel>("Label_RAWNm")->isVisible());
  Screenshot("review-results-cycles.png");
}

}  // namespace
}  // namespace rod::qt
