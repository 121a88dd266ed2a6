// The "Задачи" page with a real program: rows show the controls of their modes, a wrong entry
// turns red and keeps "Пуск" disabled.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/main_window.h"
#include "app/shell.h"
#include "display/status_display.h"
#include "gui_input.h"
#include "platform/text_file.h"
#include "qt/form_window.h"
#include "qt/qt_host.h"
#include "qt/window_style.h"
#include "test_program/program_file.h"

namespace rod::qt {
namespace {

struct Entry {
  const char* text;
  int unit;
};

// One step: mode item, value, parameter 1, parameter 2 (unit positions of the mode's lists),
// ESR period and duration items (-1: leave), current range.
struct Step {
  int slot;
  int mode;
  Entry value, prm1, prm2;
  int esrPeriod = -1, esrDuration = -1;
};

class TasksPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::StartUp(mw, app::SettingsFile::kIgnore);
    mw.link.connection.connected = true;
    mw.link.connection.watchdogCount = 0;  // a frame just came: the link is not lost at once
    mw.link.status.modeCode = 1;           // idle
    mw.form.PageControl.activePage = ui::kPageTasks;
    window = std::make_unique<FormWindow>(mw);
    host.SetDialogParent(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void Tick() {
    window->Run([](app::MainWindow& w) { display::TimerRdrTimer(w); });
  }
  void Program(const std::vector<Step>& steps) {
    for (const Step& s : steps)
      mw.form.StepRows[s.slot].ComboBMd.itemIndex = s.mode;
    Tick();  // the modes' unit lists appear
    for (const Step& s : steps) {
      ui::StepRowControls& r = mw.form.StepRows[s.slot];
      r.EditVl.text = s.value.text;
      r.ComboBVl.itemIndex = s.value.unit;
      r.EditPrm1.text = s.prm1.text;
      r.ComboBPrm1.itemIndex = s.prm1.unit;
      r.EditPrm2.text = s.prm2.text;
      r.ComboBPrm2.itemIndex = s.prm2.unit;
      if (s.esrPeriod >= 0) r.ComboBESR.itemIndex = s.esrPeriod;
      if (s.esrDuration >= 0) r.ComboBESRMd.itemIndex = s.esrDuration;
    }
    Tick();
  }
  template <class W>
  W* Widget(const std::string& name) {
    auto* w = qobject_cast<W*>(window->WidgetOf(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  QtHost host;
  app::MainWindow mw{host};
  std::unique_ptr<FormWindow> window;
};

// A Li-ion cell: discharge and rest to start from empty, then each cycle a constant-current
// charge with ESR pulses, a constant-voltage top-up, rest, a constant-current discharge with
// ESR pulses and rest; finally a storage charge.
const std::vector<Step> kCellProgram = {
    {0, 4, {"0.5", 0}, {"3", 0}, {"3", 2}},          // Разряд CC 0.5 А до 3 В или 3 ч
    {1, 8, {"10", 1}, {"", 0}, {"", 0}},             // Релаксация 10 мин
    {2, 1, {"0.5", 0}, {"4.2", 0}, {"3", 2}, 6, 0},  // Заряд CC, ESR every minute, 0.1 s
    {3, 3, {"4.2", 0}, {"50", 1}, {"2", 2}},  // Дозаряд CV 4.2 В до 50 мА или 2 ч
    {4, 8, {"10", 1}, {"", 0}, {"", 0}},      // Релаксация 10 мин
    {5, 4, {"0.5", 0}, {"3", 0}, {"3", 2}, 6, 0},  // Разряд CC, ESR every minute
    {6, 8, {"10", 1}, {"", 0}, {"", 0}},           // Релаксация 10 мин
    {37, 1, {"0.25", 0}, {"3.8", 0}, {"2", 2}},    // storage charge
};

TEST_F(TasksPageTest, RowsShowTheirModesControlsAndAWrongEntryTurnsRed) {
  Program(kCellProgram);
  const ui::StepRowControls& charge = mw.form.StepRows[2];
  EXPECT_TRUE(charge.EditVl.visible);
  EXPECT_TRUE(charge.CheckBdU.visible);   // charges may end on -dU
  EXPECT_TRUE(charge.ComboBESR.visible);  // and measure ESR
  EXPECT_TRUE(charge.ComboBESRMd.visible);
  const ui::StepRowControls& rest = mw.form.StepRows[1];
  EXPECT_TRUE(rest.EditVl.visible);
  EXPECT_FALSE(rest.EditPrm1.visible);
  EXPECT_FALSE(rest.ComboBESR.visible);
  const ui::StepRowControls& cv = mw.form.StepRows[3];
  EXPECT_FALSE(cv.CheckBdU.visible);
  EXPECT_EQ(cv.EditVl.background, ui::kYellow);
  for (const Step& s : kCellProgram) {
    EXPECT_EQ(mw.form.StepRows[s.slot].EditVl.font, ui::kBlack) << s.slot;
    EXPECT_FALSE(mw.program.steps.Slots[s.slot].Description.empty()) << s.slot;
  }
  EXPECT_TRUE(Widget<QLineEdit>("EditPrgVlStp01")->isVisible());
  EXPECT_EQ(Widget<QComboBox>("ComboBPrgMdStp01")->currentText(), "Заряд CC");

  QDir().mkpath(ROD_SCREENSHOT_DIR);
  EXPECT_TRUE(window->grab().save(QString(ROD_SCREENSHOT_DIR) + "/tasks-program.png"));

  // The program as the application writes it ("Сохранить..."), three cycles: the example
  // program of the demo is this file.
  mw.form.Edit_Ch1ClkSt.text = "3";
  const auto lines = program::ProgramFileLines(mw.form);
  ASSERT_TRUE(platform::WriteTextLines(ROD_SCREENSHOT_DIR "/liion-cycle.prg", lines));
  ui::Form reloaded;
  const auto description = ui::DescribeForm(reloaded, {});
  EXPECT_EQ(program::ApplyProgramFileLines(reloaded, lines), lines.size());
  EXPECT_EQ(program::ProgramFileLines(reloaded), lines);

  // 5 V is beyond what the instrument can hold: red, and "Пуск" stays disabled.
  mw.form.StepRows[2].EditPrm1.text = "5";
  Tick();
  EXPECT_EQ(mw.form.StepRows[2].EditPrm1.font, ui::kRed);
  EXPECT_TRUE(mw.program.steps.Slots[2].Description.empty());
  EXPECT_FALSE(mw.form.B_Ch1Start.enabled);
  EXPECT_FALSE(Widget<QPushButton>("B_Ch1Start")->isEnabled());
  EXPECT_EQ(Widget<QLineEdit>("EditPrgPrm1Stp01")->palette().color(QPalette::Text),
            QColor(255, 0, 0));
}

}  // namespace
}  // namespace rod::qt
