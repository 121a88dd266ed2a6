// The two chart pages with real data: a test program run on the virtual instrument's Li-ion
// cell (in-process, on the virtual clock), then the window built over that state, its
// QCustomPlot widgets checked against the chart models and pictured.

#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "app/shell.h"
#include "device_link/connection.h"
#include "display/chart_handlers.h"
#include "gui_input.h"
#include "qt/form_window.h"
#include "qt/qt_host.h"
#include "run_engine/results_choice.h"
#include "run_engine/test_run.h"
#include "sim/instrument.h"
#include "sim/object.h"
#include "sim/program_runner.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"
#include "test_program/program_file.h"

namespace rod::qt {
namespace {

class ChartPagesTest : public ::testing::Test {
 protected:
  // Start-up reads the settings and the run journal of the working directory: a fresh one,
  // so that what an earlier run left there is not resumed.
  void SetUp() override {
    home_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workDir_.path()));
  }
  void TearDown() override { QDir::setCurrent(home_); }

  // Runs the example program for two cycles on a small cell that starts a third charged.
  void RunCellTest() {
    app::StartUp(mw);
    sim::RunnerConfig runner;
    runner.speed = 200;
    sim::LiIonConfig cell;
    cell.capacityMah = 200;
    cell.stateOfCharge = 0.3;
    instrument = std::make_unique<sim::Instrument>(
        sim::InstrumentConfig{},
        std::make_unique<sim::ProgramRunner>(runner, std::make_unique<sim::LiIonCell>(cell)));
    host.socket.AttachInstrument(*instrument, [this] { return loop.NowMs(); });
    ui::Form& f = mw.form;
    loop.Event([](app::MainWindow& w) {
      w.form.Edit_Server_IP.text = "192.0.2.7";
      w.form.CheckBoxAutoConnect.checked = true;
      link::CheckBoxAutoConnectClick(w);
    });
    loop.Advance(3000);
    ASSERT_TRUE(f.B_PrgLoadCh1.enabled);
    host.openAnswers.push_back(ROD_EXAMPLES_DIR "/liion-cycle.prg");
    loop.Event(&program::B_PrgLoadCh1Click);
    host.saveAnswers.push_back(results.filePath("cell.txt").toStdString());
    loop.Event([](app::MainWindow& w) {
      w.form.Edit_ObjName.text = "Li-ion 200";
      w.form.Edit_Ch1ClkSt.text = "2";
      w.form.ComboB_Ch1RAWPrd.itemIndex = 5;  // a RAW row a second
      w.form.CheckB_Ch1ResF.checked = true;   // the cycle results too
      const std::pair<ui::Edit*, const char*> scales[] = {
          {&w.form.EditChartCHDCHUMin, "2.8"},  {&w.form.EditChartCHDCHUMax, "4.4"},
          {&w.form.EditChartCHDCHIMin, "-600"}, {&w.form.EditChartCHDCHIMax, "600"},
          {&w.form.Edit_AnQ1, "-250"},          {&w.form.Edit_AnQ2, "0"},
          {&w.form.Edit_AnEFq1, "95"},          {&w.form.Edit_AnEFq2, "101"}};
      for (const auto& [edit, text] : scales)
        edit->text = text;
      w.form.RadioBAnLQ.checked = w.form.RadioBAnREFq.checked = true;
      w.form.CheckB_AnChrtPnts.checked = true;
    });
    loop.Advance(1000);
    loop.Event(&engine::B_Ch1FileClick);
    loop.Advance(1000);
    ASSERT_TRUE(f.B_Ch1Start.enabled);
    loop.Event(&engine::B_Ch1StartClick);
    // Until the end of the test has closed the results files.
    for (int s = 0; s < 3600 && f.Label_Ch1RAWFName.caption != "Файл не выбран!"; ++s)
      loop.Advance(1000);
    ASSERT_EQ(f.Label_Ch1RAWFName.caption, "Файл не выбран!");
    loop.Advance(1000);
  }

  void Show(int page) {
    mw.form.PageControl.activePage = page;
    if (!window) {
      window = std::make_unique<FormWindow>(mw);
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    window->Run([](app::MainWindow& w) { app::PageControlChange(w); });
    QApplication::processEvents();
  }
  void Screenshot(const QString& file) {
    QDir().mkpath(ROD_SCREENSHOT_DIR);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QString(ROD_SCREENSHOT_DIR) + "/" + file));
  }
  QCustomPlot* Plot(const char* name) { return qobject_cast<QCustomPlot*>(window->WidgetOf(name)); }
  static QCPCurve* Curve(QCustomPlot* plot, int i) {
    return qobject_cast<QCPCurve*>(plot->plottable(i));
  }

  QTemporaryDir workDir_, results;
  QString home_;
  testing::FakeHost host;
  app::MainWindow mw{host};
  testing::VirtualLoop loop{mw};
  std::unique_ptr<sim::Instrument> instrument;
  std::unique_ptr<FormWindow> window;
};

TEST_F(ChartPagesTest, ACellTestIsDrawnOnBothChartPages) {
  RunCellTest();
  const ui::Chart& live = mw.form.ChartCHDCH;
  ASSERT_GT(live.leftSeries.Points().size(), 100u);
  EXPECT_EQ(live.leftSeries.Points().size(), live.rightSeries.Points().size());

  Show(ui::kPageCharts);
  QCustomPlot* plot = Plot("ChartCHDCH");
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(Curve(plot, 0)->dataCount(), static_cast<int>(live.leftSeries.Points().size()));
  EXPECT_EQ(Curve(plot, 1)->valueAxis(), plot->yAxis2);
  EXPECT_EQ(plot->yAxis->range(), QCPRange(2.8, 4.4));
  EXPECT_EQ(plot->xAxis->label().toStdString(), live.bottom.title);
  EXPECT_EQ(Curve(plot, 0)->pen().color(), QColor(0, 255, 0));
  EXPECT_FALSE(plot->legend->visible());
  EXPECT_EQ(plot->interactions(), QCP::Interactions());
  Screenshot("charts-page.png");

  // Another kind: the widget follows the redraw.
  window->Run([](app::MainWindow& w) {
    w.form.ComboBChartCHDCH.itemIndex = 9;  // U(I)
    display::ComboBChartCHDCHChange(w);
  });
  EXPECT_EQ(Curve(plot, 1)->dataCount(), 0);
  EXPECT_EQ(plot->xAxis->label(), "Ток, мА");
  EXPECT_EQ(plot->xAxis->range(), QCPRange(-600, 600));

  const ui::Chart& analysis = mw.form.ChartAn;
  ASSERT_GE(analysis.leftSeries.Points().size(), 2u);
  Show(ui::kPageAnalysis);
  QCustomPlot* an = Plot("ChartAn");
  ASSERT_NE(an, nullptr);
  EXPECT_EQ(Curve(an, 0)->dataCount(), static_cast<int>(analysis.leftSeries.Points().size()));
  EXPECT_EQ(Curve(an, 1)->dataCount(), static_cast<int>(analysis.rightSeries.Points().size()));
  // Markers: a circle in the series colour filled with the background, drawn once into a
  // pixmap at a device pixel ratio of 1 (else one by one).
  const QCPScatterStyle markers = Curve(an, 0)->scatterStyle();
  if (an->bufferDevicePixelRatio() == 1) {
    ASSERT_EQ(markers.shape(), QCPScatterStyle::ssPixmap);
    const QImage marker = markers.pixmap().toImage();
    const QColor ring = Curve(an, 0)->pen().color();
    EXPECT_EQ(marker.pixelColor(0, 0).alpha(), 0);  // outside the circle
    const ui::Colour back = analysis.background;
    EXPECT_EQ(marker.pixelColor(marker.width() / 2, marker.height() / 2),
              QColor(back.r, back.g, back.b));
    // The ring: the first pixel of the middle row that is mostly covered.
    const int middle = marker.height() / 2;
    int x = 0;
    while (x < middle && marker.pixelColor(x, middle).alpha() < 128)
      ++x;
    const QColor edge = marker.pixelColor(x, middle);
    EXPECT_LT(std::abs(edge.red() - ring.red()) + std::abs(edge.green() - ring.green()) +
                  std::abs(edge.blue() - ring.blue()),
              120);
  } else {
    EXPECT_EQ(markers.shape(), QCPScatterStyle::ssCircle);
  }
  EXPECT_EQ(an->xAxis->range(), QCPRange(0, 10));
  Screenshot("analysis-page.png");

  // Pictures of the chart as drawn, BMP by default, PNG by name.
  QTemporaryDir pictures;
  QtHost windowHost;
  windowHost.SetDialogParent(window.get());
  for (const char* name : {"live.bmp", "live.png"}) {
    const QString path = pictures.filePath(name);
    EXPECT_TRUE(windowHost.SaveChartPicture("ChartCHDCH", path.toStdString())) << name;
    QImage image(path);
    EXPECT_EQ(image.size(), plot->size()) << name;
  }
}

}  // namespace
}  // namespace rod::qt
