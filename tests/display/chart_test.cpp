// The charge-discharge chart: redraw per kind, time units and axis, scale edits, titles,
// colours, and the handlers of its page.

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/messages.h"
#include "display/chart_handlers.h"
#include "display/charts.h"
#include "display/status_display.h"
#include "support/fake_host.h"

namespace rod::display {
namespace {

// Tests put points into the buffer directly rather than through ChartBufferAdd. This skips its
// store test and cycle window, so each case sets exactly the points that are drawn.
class ChartTest : public ::testing::Test {
 protected:
  // Fields go in the order time, voltage, current in A, ESR, mode, cycle. The cycle is always 1,
  // and the default mode is the charge code. The chart shows current in mA, so 0.1 A is drawn as
  // 100.
  void Point(float t, float u, float i, double esr = 0, std::uint8_t mode = 0x42) {
    mw.chart.buffer.points.push_back({t, u, i, esr, mode, 1});
  }
  // This goes through the redraw tick, not ComboBChartCHDCHChange, which
  // ChoosingAKindRedrawsAtOnce tests on its own.
  void Kind(int index) {
    f.ComboBChartCHDCH.itemIndex = index;
    display::TimerRdrTimer(mw);  // applies the settings and redraws on the kind change
  }
  // Each call copies the series as they are now, so a check made after a redraw sees that redraw's
  // points.
  std::vector<ui::ChartPoint> Left() const { return f.ChartCHDCH.leftSeries.Points(); }
  std::vector<ui::ChartPoint> Right() const { return f.ChartCHDCH.rightSeries.Points(); }

  testing::FakeHost host;
  app::MainWindow mw{host};
  ui::Form& f = mw.form;
  ui::Chart& chart = mw.form.ChartCHDCH;
};

// With no points, the first tick still sets up the whole chart: the time axis, the default titles
// and empty series.
TEST_F(ChartTest, AnEmptyBufferShowsTenSecondsAtTheFirstTick) {
  display::TimerRdrTimer(mw);
  EXPECT_EQ(chart.bottom.title, "Время, с");
  EXPECT_EQ(chart.bottom.minimum, 0);
  EXPECT_EQ(chart.bottom.maximum, 10);
  EXPECT_EQ(chart.bottom.labelStep, 0.5);
  EXPECT_EQ(chart.bottom.minorTicks, 3);
  EXPECT_TRUE(Left().empty());
  EXPECT_TRUE(Right().empty());
  EXPECT_EQ(chart.title, "Графики U(t), I(t).");
  EXPECT_EQ(chart.left.title, "Напряжение, В");
  EXPECT_EQ(chart.right.title, "Ток, мА");
}

// Thresholds from the table: 599 s stays in seconds. 600 s becomes 10 min, with maximum 11 and
// step 1. 35999 s is about 599.98 min, with maximum 600 and step 50. 36000 s becomes 10 h. 2160000
// s becomes 25 days, with maximum 26 and step 2.
TEST_F(ChartTest, TheTimeUnitFollowsTheNewestPoint) {
  struct Case {
    float newest;
    const char* title;
    double x, maximum, step;
    int minor;
  };
  const Case cases[] = {
      {599, "Время, с", 599, 600, 50, 4},
      {600, "Время, м", 10, 11, 1, 4},
      {35999, "Время, м", 35999.0 / 60, 600, 50, 4},
      {36000, "Время, ч", 10, 11, 1, 4},
      {2160000, "Время, сут", 25, 26, 2, 4},
  };
  for (const Case& c : cases) {
    // Each case starts from two points, at 0 and at the newest time, so only the newest one
    // decides the unit.
    mw.chart.buffer.points.clear();
    Point(0, 3.0f, 0.1f);
    Point(c.newest, 3.5f, 0.1f);
    ChartRedraw(mw);
    EXPECT_EQ(chart.bottom.title, c.title) << c.newest;
    EXPECT_EQ(chart.bottom.maximum, c.maximum) << c.newest;
    EXPECT_EQ(chart.bottom.labelStep, c.step) << c.newest;
    EXPECT_EQ(chart.bottom.minorTicks, c.minor) << c.newest;
    ASSERT_EQ(Left().size(), 2u);
    EXPECT_NEAR(Left()[1].x, c.x, 1e-9) << c.newest;
    EXPECT_NEAR(Right()[1].y, 100.0, 1e-5) << c.newest;  // 0.1 A in mA
  }
}

TEST_F(ChartTest, BeyondSixHundredUnitsTheTimeAxisKeepsItsScale) {
  // The first redraw sets the seconds scale (maximum 600, step 50). Days are the largest unit, so
  // 600 days keeps that same maximum and step.
  Point(599, 3, 0);
  ChartRedraw(mw);
  mw.chart.buffer.points.clear();
  Point(600 * 86400.0f, 3, 0);  // 600 days
  ChartRedraw(mw);
  EXPECT_EQ(chart.bottom.title, "Время, сут");
  EXPECT_EQ(chart.bottom.maximum, 600);
  EXPECT_EQ(chart.bottom.labelStep, 50);
}

TEST_F(ChartTest, EachKindDrawsItsQuantitiesAndSkipsPointsWithoutThem) {
  // The middle point has zero current and zero ESR. Quantities that divide by current, or that
  // show ESR, drop it.
  Point(1, 4.0f, 0.5f, 0.02);
  Point(2, 3.0f, 0.0f, 0.0);
  Point(3, 2.0f, -0.25f, 0.03);
  using P = std::vector<ui::ChartPoint>;
  struct Case {
    int kind;
    P left, right;
  };
  const Case cases[] = {
      {0, {{1, 4}, {2, 3}, {3, 2}}, {{1, 500}, {2, 0}, {3, -250}}},
      {1, {{1, 4}, {2, 3}, {3, 2}}, {{1, 2000}, {2, 0}, {3, -500}}},
      {2, {{1, 4}, {2, 3}, {3, 2}}, {{1, 8}, {3, 8}}},
      {3, {{1, 4}, {2, 3}, {3, 2}}, {{1, 0.02}, {3, 0.03}}},
      {4, {{1, 500}, {2, 0}, {3, -250}}, {{1, 0.02}, {3, 0.03}}},
      {5, {{1, 2000}, {2, 0}, {3, -500}}, {{1, 500}, {2, 0}, {3, -250}}},
      {6, {{1, 8}, {3, 8}}, {{1, 500}, {2, 0}, {3, -250}}},
      {7, {}, {{4, 0.02}, {2, 0.03}}},
      {8, {}, {{500, 0.02}, {-250, 0.03}}},
      {9, {{500, 4}, {0, 3}, {-250, 2}}, {}},
      {10, {}, {{4, 500}, {3, 0}, {2, -250}}},
  };
  for (const Case& c : cases) {
    Kind(c.kind);
    // An empty expected list means that series is cleared for the kind.
    for (auto [got, want] : {std::pair{Left(), c.left}, std::pair{Right(), c.right}}) {
      ASSERT_EQ(got.size(), want.size()) << "kind " << c.kind;
      for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].x, want[k].x, 1e-5) << "kind " << c.kind;
        EXPECT_NEAR(got[k].y, want[k].y, 1e-5) << "kind " << c.kind;
      }
    }
  }
}

TEST_F(ChartTest, ScaleEditsGiveTheAxesTheirLimitsAndMarkBadTextRed) {
  // "abc" is not accepted, so that limit counts 0. With 5 typed as the minimum, the axis runs 0..5
  // with step 5/12. The current axis runs −100..1100 with step 1200/12 = 100.
  f.EditChartCHDCHUMax.text = "abc";
  f.EditChartCHDCHUMin.text = "5";
  f.EditChartCHDCHIMax.text = "-100";  // the limits may be typed in either order
  f.EditChartCHDCHIMin.text = "1100";
  display::TimerRdrTimer(mw);
  EXPECT_EQ(f.EditChartCHDCHUMax.font, ui::kRed);
  EXPECT_EQ(f.EditChartCHDCHUMin.font, ui::kBlack);
  EXPECT_EQ(chart.left.minimum, 0);
  EXPECT_EQ(chart.left.maximum, 5);
  EXPECT_DOUBLE_EQ(chart.left.labelStep, 5.0 / 12);
  EXPECT_EQ(chart.right.minimum, -100);
  EXPECT_EQ(chart.right.maximum, 1100);
  EXPECT_DOUBLE_EQ(chart.right.labelStep, 100);

  // The limits are swapped again, and the axis still goes from the smaller to the larger.
  f.EditChartCHDCHUMin.text = "4.2";
  f.EditChartCHDCHUMax.text = "2.5";
  display::TimerRdrTimer(mw);
  EXPECT_EQ(chart.left.minimum, 2.5);
  EXPECT_EQ(chart.left.maximum, 4.2);

  // Accepted ranges, bounds included; empty edits (the start) are red and count 0.
  struct Case {
    ui::Edit* edit;
    const char* text;
    bool accepted;
  };
  // The voltage edits accept −9999..99999, R takes up to 999999, and ESR takes down to −999999. A
  // comma as the decimal separator is rejected.
  const Case cases[] = {
      {&f.EditChartCHDCHUMax, "99999", true},     {&f.EditChartCHDCHUMax, "100000", false},
      {&f.EditChartCHDCHUMax, "-9999", true},     {&f.EditChartCHDCHUMax, "-10000", false},
      {&f.EditChartCHDCHRMax, "999999", true},    {&f.EditChartCHDCHRMax, "-100000", false},
      {&f.EditChartCHDCHEsrMax, "-999999", true}, {&f.EditChartCHDCHEsrMax, "-1000000", false},
      {&f.EditChartCHDCHPMax, "", false},         {&f.EditChartCHDCHPMax, "1,5", false},
  };
  for (const Case& c : cases) {
    c.edit->text = c.text;
    display::TimerRdrTimer(mw);
    EXPECT_EQ(c.edit->font, c.accepted ? ui::kBlack : ui::kRed) << c.text;
  }
  // The rejected ESR maximum counts as 0, so with −3 as the minimum the ESR axis of kind 3 runs
  // −3..0.
  f.EditChartCHDCHEsrMax.text = "-1000000";
  f.EditChartCHDCHEsrMin.text = "-3";
  Kind(3);
  EXPECT_EQ(chart.right.minimum, -3);
  EXPECT_EQ(chart.right.maximum, 0);
}

TEST_F(ChartTest, KindsAgainstAQuantityScaleTheBottomAxisFromItsEdits) {
  f.EditChartCHDCHIMin.text = "-500";
  f.EditChartCHDCHIMax.text = "700";
  f.EditChartCHDCHUMin.text = "2";
  f.EditChartCHDCHUMax.text = "4.4";
  Kind(9);  // U(I)
  EXPECT_EQ(chart.bottom.title, "Ток, мА");
  EXPECT_EQ(chart.bottom.minimum, -500);
  EXPECT_EQ(chart.bottom.maximum, 700);
  EXPECT_DOUBLE_EQ(chart.bottom.labelStep, 100);
  EXPECT_EQ(chart.left.minimum, 2);
  EXPECT_EQ(chart.right.maximum, 4.4);
  EXPECT_EQ(chart.right.title, "Напряжение, В");
}

// With an object name the title gets a prefix and always ends in a period. Without one, the kinds
// against U (7 and 10) have no final period.
TEST_F(ChartTest, TitlesNameTheObjectWhenThereIsOne) {
  struct Case {
    int kind;
    const char* object;
    const char* title;
  };
  const Case cases[] = {
      {0, "", "Графики U(t), I(t)."},
      {0, "Cell 7", "Объект: Cell 7. Графики U(t), I(t)."},
      {6, "", "Графики R(t), I(t)."},
      {7, "", "График ESR(U)"},
      {7, "Cell 7", "Объект: Cell 7. График ESR(U)."},
      {10, "", "График I(U)"},
  };
  for (const Case& c : cases) {
    mw.shell.chartObjectName = c.object;
    Kind(c.kind);
    EXPECT_EQ(chart.title, c.title);
  }
}

// Kind 1 colours U and P, and the points checkbox turns on markers. Kind 7 recolours only the ESR
// series. A plain tick after unchecking removes the markers again.
TEST_F(ChartTest, SeriesTakeTheColoursOfTheirQuantitiesAndTheBackgroundAndGrid) {
  f.CheckB_ChrtPnts.checked = true;
  Kind(1);
  EXPECT_EQ(chart.leftSeries.colour, (ui::Colour{0, 255, 0}));
  EXPECT_EQ(chart.rightSeries.colour, (ui::Colour{0, 128, 0}));
  EXPECT_TRUE(chart.leftSeries.markers);
  EXPECT_EQ(chart.background, ui::kBlack);
  EXPECT_EQ(chart.left.grid, (ui::Colour{64, 64, 64}));
  // Against U or I only the drawn series is coloured: the other keeps its colour.
  Kind(7);
  EXPECT_EQ(chart.rightSeries.colour, (ui::Colour{255, 0, 255}));
  EXPECT_EQ(chart.leftSeries.colour, (ui::Colour{0, 255, 0}));
  f.CheckB_ChrtPnts.checked = false;
  display::TimerRdrTimer(mw);
  EXPECT_FALSE(chart.rightSeries.markers);
}

// Each colour dialog takes the next queued host answer. For the background none is queued, which
// counts as cancelled. A confirmed colour reaches the stored colours, the swatch panel and the
// drawn series.
TEST_F(ChartTest, AConfirmedColourIsStoredShownAndDrawnACancelledOneChangesNothing) {
  display::TimerRdrTimer(mw);
  host.colourAnswers.push_back({10, 20, 30});
  Panel_ClrUCh1Click(mw);
  EXPECT_EQ(mw.chart.colours.u, (ui::Colour{10, 20, 30}));
  EXPECT_EQ(f.Panel_ClrUCh1.colour, (ui::Colour{10, 20, 30}));
  EXPECT_EQ(chart.leftSeries.colour, (ui::Colour{10, 20, 30}));
  Panel_ClrGndClick(mw);  // cancelled
  EXPECT_EQ(mw.chart.colours.background, ui::kBlack);
  host.colourAnswers.push_back({200, 200, 200});
  Panel_ClrGridClick(mw);
  EXPECT_EQ(chart.bottom.grid, (ui::Colour{200, 200, 200}));
}

// The change handler redraws at once, without waiting for a tick, and records the kind it showed.
// Kind 8 draws the single point's ESR against current.
TEST_F(ChartTest, ChoosingAKindRedrawsAtOnce) {
  display::TimerRdrTimer(mw);
  Point(1, 4.0f, 0.5f, 0.02);
  f.ComboBChartCHDCH.itemIndex = 8;
  ComboBChartCHDCHChange(mw);
  EXPECT_EQ(Right().size(), 1u);
  EXPECT_EQ(chart.title, "График ESR(I)");
  EXPECT_EQ(mw.chart.shownKind, 8);
}

// A stored point arms the redraw timer. Firing it draws the buffer and disables the timer. The
// clear button empties both the series and the buffer.
TEST_F(ChartTest, TheRedrawTimerRedrawsOnceAndStops) {
  ChartAddPoint(mw, 1, 0x42, 0, 0.1f, 3.6f, 0);
  ASSERT_TRUE(mw.timers[app::TimerId::kChrtTmr].enabled);
  app::FireTimer(mw, app::TimerId::kChrtTmr);
  EXPECT_FALSE(mw.timers[app::TimerId::kChrtTmr].enabled);
  EXPECT_EQ(Left().size(), 1u);
  Button_ChrtCh1ClrClick(mw);
  EXPECT_TRUE(Left().empty());
  EXPECT_TRUE(mw.chart.buffer.points.empty());
}

TEST_F(ChartTest, PicturesAreWrittenWhereTheOperatorSaysOnlyByAWindow) {
  // Without drawsCharts, no dialog opens and a message is queued instead. Closing the message lets
  // the later checks start with none pending.
  ButtonChartCHDCHbmpClick(mw);
  EXPECT_TRUE(host.dialogs.empty());
  EXPECT_EQ(app::TakeMessageToShow(mw),
            "  Изображение графиков сохраняется только в окне программы!");
  app::MessageClosed(mw);

  host.drawsCharts = true;
  // Each click takes one save answer. The first answer is cancelled, the other two are written
  // under the chart's name with the path as given, png included.
  host.saveAnswers = {"", "/tmp/u.bmp", "/tmp/cycles.png"};
  ButtonChartCHDCHbmpClick(mw);  // cancelled: nothing written
  ButtonChartCHDCHbmpClick(mw);
  ButtonChartAnBmpClick(mw);
  ASSERT_EQ(host.dialogs.size(), 3u);
  EXPECT_EQ(host.dialogs[0].title, "Выбор файла для сохранения графиков");
  EXPECT_EQ(host.dialogs[0].filter.rfind("Рисунок (*.bmp)|*.bmp", 0), 0u);
  EXPECT_EQ(host.dialogs[0].defaultExtension, "bmp");
  using Written = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(host.pictures, (Written{{"ChartCHDCH", "/tmp/u.bmp"}, {"ChartAn", "/tmp/cycles.png"}}));
  EXPECT_FALSE(app::TakeMessageToShow(mw));

  // When the host fails to write, the picture handler queues its failure message.
  host.pictureFails = true;
  host.saveAnswers = {"/nowhere/x.bmp"};
  ButtonChartAnBmpClick(mw);
  EXPECT_EQ(app::TakeMessageToShow(mw), "  Изображение графиков сохранить не удалось!");
}

}  // namespace
}  // namespace rod::display
