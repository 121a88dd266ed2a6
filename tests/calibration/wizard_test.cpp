/*
 * Drives the calibration wizard of app::MainWindow against a FakeHost, calling its handlers as the
 * form's buttons would. It then reads back both the form's widgets and each CommandFrame written
 * to the fake socket. SetUp writes a known access code into the test's configuration folder, opens
 * the socket and marks the instrument connected, idle and ready for calibration, so every test
 * starts where Start can be enabled. Tick runs the display timer, where the form catches up with
 * state changes, so most checks follow a Tick. Decode turns each sent frame into a Sent, so whole
 * sequences of commands compare at once.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "calibration/access_code.h"
#include "calibration/calibration_wizard.h"
#include "config_dir_fixture.h"
#include "device_link/command_frame.h"
#include "device_link/connection.h"
#include "display/status_display.h"
#include "run_engine/test_run.h"
#include "support/fake_host.h"

namespace rod::calibration {
namespace {

constexpr const char* kCode = "4721";

// What a sent CommandFrame says to the instrument, besides the program.
struct Sent {
  int channel, runCommand, calStep, calValue;
  std::uint32_t cycleCount;
  int rawPeriod;
  // Defaulted equality lets vectors of Sent compare in one EXPECT_EQ, and the operator<< below
  // prints them readably on failure.
  friend bool operator==(const Sent&, const Sent&) = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& s) {
  return out << "{channel " << s.channel << ", run " << s.runCommand << ", step " << s.calStep
             << ", value " << s.calValue << ", cycles " << s.cycleCount << ", raw " << s.rawPeriod
             << "}";
}

// Checks the length and kind byte without stopping the test. It reads the value as two
// little-endian bytes and the cycle count as three; for example, bytes 0xA2 0x0F give 0x0FA2 =
// 4002.
Sent Decode(const std::vector<std::uint8_t>& f) {
  EXPECT_EQ(f.size(), link::kCommandFrameLength);
  EXPECT_EQ(f[0], link::kCommandKind);
  return {
      f[1],
      f[link::kRunCommandOffset],
      f[link::kCalStepOffset],
      f[link::kCalValueOffset] | f[link::kCalValueOffset + 1] << 8,
      static_cast<std::uint32_t>(f[link::kCycleCountOffset] | f[link::kCycleCountOffset + 1] << 8 |
                                 f[link::kCycleCountOffset + 2] << 16),
      f[link::kRawPeriodOffset]};
}

// A wizard step on channel 1, with no run command and zero cycles and raw period. A frame that
// copied the program's 7 and 12 from SetUp would not equal it.
Sent Step(int step, int value = 0) {
  return {1, link::kRunNone, step, value, 0, 0};
}
// The stop frame, expected both after the last step and after an abort.
const Sent kStop{1, link::kRunStop, 0, 0, 0, 0};

class WizardTest : public testing::ConfigDirTest {
 protected:
  void SetUp() override {
    ConfigDirTest::SetUp();
    ASSERT_EQ(WriteAccessCode(AccessFile().string(), kCode, CheapestCost()), "");
    host.socket.Open("10.0.0.2", 5003);
    mw.link.connection.connected = true;
    mw.link.status.modeCode = 1;
    // Mode 1 and bit 0 of calibrationStatus are what Start needs; the first test shows that mode 2
    // or a clear bit 0 disable it.
    mw.link.status.calibrationStatus = 0x01;
    // Something other than the defaults, so a command that takes them from the program shows.
    mw.program.RawPeriod = 7;
    mw.program.steps.Cycles = 12;
  }
  void Tick() { display::TimerRdrTimer(mw); }
  // Sets the text, then calls the change handler as typing would, and Ticks so the Start button
  // follows.
  void TypePassword(const std::string& text) {
    f.EditPASSWORD.text = text;
    EditPASSWORDChange(mw);
    Tick();
  }
  // A failed ASSERT here only returns from Begin; the test goes on, already marked failed.
  void Begin() {
    TypePassword(kCode);
    ASSERT_TRUE(f.ButtonClStart.enabled);
    ButtonClStartClick(mw);
    Tick();
  }
  // The wizard running at `step`, as the buttons would have brought it there.
  void At(int step) {
    Begin();
    // Setting the step directly skips the buttons in between, so afterwards only what the display
    // derives from the step is checked.
    mw.calibration.CalibrationStep = static_cast<std::uint8_t>(step);
    Tick();
  }
  // Decodes only the frames from index from onward, leaving out those sent before the test's own
  // actions.
  std::vector<Sent> SentSince(std::size_t from) const {
    std::vector<Sent> out;
    for (std::size_t k = from; k < host.socket.sent.size(); ++k)
      out.push_back(Decode(host.socket.sent[k]));
    return out;
  }
  Sent Last() const { return Decode(host.socket.sent.back()); }
  std::string Item(int k) const {
    // Items are numbered from 1, as the wizard lists them.
    return f.CalibrationItems[static_cast<std::size_t>(k - 1)].caption;
  }

  testing::FakeHost host;
  // Declared after host, so host is constructed before mw uses it; f is bound once mw exists.
  app::MainWindow mw{host};
  ui::Form& f = mw.form;
};

TEST_F(WizardTest, StartNeedsTheExactCodeTheLinkAndAnIdleInstrumentThatAcceptsCalibration) {
  Tick();
  EXPECT_TRUE(f.EditPASSWORD.enabled);
  EXPECT_TRUE(f.EditPASSWORD.password);
  EXPECT_EQ(f.EditPASSWORD.maxLength, 4);
  EXPECT_FALSE(f.LabelClNoCode.visible);
  // Each wrong entry is a near miss of 4721: short, long, one digit off, reordered, padded or with
  // a letter.
  for (const char* wrong : {"", "472", "47210", "4722", "1247", " 472", "472a"}) {
    TypePassword(wrong);
    EXPECT_FALSE(f.ButtonClStart.enabled) << "'" << wrong << "'";
  }
  TypePassword(kCode);
  EXPECT_TRUE(f.ButtonClStart.enabled);
  EXPECT_FALSE(f.ButtonClAbort.enabled);

  // The mode and status are checked again on each Tick, so Start follows them without the code
  // being retyped.
  mw.link.status.modeCode = 2;
  Tick();
  EXPECT_FALSE(f.ButtonClStart.enabled) << "not idle";
  mw.link.status.modeCode = 1;
  mw.link.status.calibrationStatus = 0x02;
  Tick();
  EXPECT_FALSE(f.ButtonClStart.enabled) << "calibration status bit 0 clear";
  mw.link.status.calibrationStatus = 0x01;
  Tick();
  EXPECT_TRUE(f.ButtonClStart.enabled);

  // A wrong code pressed anyway (a front end that ignored the disabled state) starts nothing.
  TypePassword("4722");
  // Counting the frames before the click shows that the refused click sent none.
  const std::size_t before = host.socket.sent.size();
  ButtonClStartClick(mw);
  EXPECT_FALSE(mw.calibration.CalibrationActive);
  EXPECT_EQ(host.socket.sent.size(), before);
}

TEST_F(WizardTest, WithoutTheAccessFileTheGroupSaysSoAndNothingStarts) {
  std::filesystem::remove(AccessFile());
  TypePassword(kCode);
  EXPECT_TRUE(f.LabelClNoCode.visible);
  EXPECT_EQ(f.LabelClNoCode.caption, "Код доступа не задан при установке.");
  EXPECT_FALSE(f.ButtonClStart.enabled);
  // A file that holds the code in clear is no hash: still no code.
  { std::ofstream(AccessFile()) << kCode << "\n"; }
  // Emptying the field first makes the next entry a change, which makes the handler read the file
  // again.
  TypePassword("");
  TypePassword(kCode);
  EXPECT_TRUE(f.LabelClNoCode.visible);
  EXPECT_FALSE(f.ButtonClStart.enabled);
  // Set while the window is open: the next change of the field finds it.
  ASSERT_EQ(WriteAccessCode(AccessFile().string(), kCode, CheapestCost()), "");
  TypePassword("");
  TypePassword(kCode);
  EXPECT_FALSE(f.LabelClNoCode.visible);
  EXPECT_TRUE(f.ButtonClStart.enabled);
}

TEST_F(WizardTest, StartAndConnectSendTheirStepsAndTheFieldIsLockedWhileRunning) {
  const std::size_t before = host.socket.sent.size();
  Begin();
  // Start sends only step 130; the next step waits for the connect button.
  EXPECT_EQ(SentSince(before), std::vector<Sent>{Step(130)});
  EXPECT_FALSE(f.EditPASSWORD.enabled);
  EXPECT_FALSE(f.ButtonClStart.enabled);
  EXPECT_TRUE(f.ButtonClAbort.enabled);
  EXPECT_EQ(f.ButtonClAbort.caption, "Прервать");
  // Step 130: connect the voltmeter on (+) and the supply.
  EXPECT_EQ(Item(1), "> Калибровка датчика напряжения на клемме (+)");
  EXPECT_EQ(f.CalibrationItems[0].font, ui::kFuchsia);
  EXPECT_EQ(Item(2), "-  Калибровка датчика напряжения на клемме (-)");
  EXPECT_TRUE(f.LabelExtPS.visible);
  EXPECT_EQ(f.LabelExtPSPrm.caption, "Уставки БП: 5В, 1А.");
  EXPECT_EQ(f.LabelTrueAV.caption, "Подключите образцовый вольтметр.");
  EXPECT_EQ(f.LabelTrueAVRng.caption, "Измеряемое значение напряжения: 5В");
  EXPECT_TRUE(f.PanelClUP.visible);
  EXPECT_FALSE(f.PanelClUN.visible || f.PanelClIP.visible);
  EXPECT_TRUE(f.ButtonClEn.visible);
  EXPECT_FALSE(f.ButtonClAcpt.visible || f.EditClVlTrue.visible || f.ButtonClNext.visible);

  // The connect button sends the following step, 131, with a zero value.
  ButtonClEnClick(mw);
  EXPECT_EQ(Last(), Step(131));
  mw.link.status.voltage = 4.98765f;
  Tick();
  EXPECT_FALSE(f.EditPASSWORD.enabled);
  EXPECT_EQ(f.LabelClRslt.caption, "Результат измерения:");
  // The measured 4.98765 V is shown with three decimals, as 4.988.
  EXPECT_EQ(f.LabelClVl.caption, "4.988");
  EXPECT_EQ(f.LabelClRsltUnts.caption, "В");
  EXPECT_EQ(f.LabelClRsltTrue.caption, "Показания образцового вольтметра:");
  EXPECT_EQ(f.LabelClRsltTrueUnts.caption, "В");
  EXPECT_TRUE(f.ButtonClAcpt.visible && f.EditClVlTrue.visible);
  EXPECT_FALSE(f.ButtonClNext.visible || f.LabelVlSt.visible) << "only after Принять";
  EXPECT_FALSE(f.ButtonClEn.visible || f.LabelExtPS.visible);

  f.EditClVlTrue.text = "5.003";
  Tick();
  // 5.003 typed gives 4002 counts; the black font means the value is within this step's range.
  EXPECT_EQ(mw.calibration.CalibrationReference, 4002);
  EXPECT_EQ(f.EditClVlTrue.font, ui::kBlack);
  ButtonClAcptClick(mw);
  EXPECT_EQ(Last(), Step(131, 4002));
  Tick();
  EXPECT_TRUE(f.ButtonClNext.visible && f.LabelVlSt.visible);
  ButtonClNextClick(mw);
  EXPECT_EQ(Last(), Step(132));
  Tick();
  // Step 132 is a connect step, which puts the reference field back to 0.
  EXPECT_EQ(f.EditClVlTrue.text, "0") << "a connect step resets the reference";
  EXPECT_FALSE(f.ButtonClNext.visible);
}

struct ReferenceCase {
  int step;
  const char* typed;
  bool accepted;
  int counts;
};

// A rejected text turns the field red and is sent as 0 counts, and an accepted one is sent in
// counts. The limits depend on the step: at 133, 0.39 passes and 0.4 fails; at 172, 0.099 passes
// and 0.1 fails; at 137, -5 and 5 both give 4000.
TEST_F(WizardTest, TheReferenceIsCheckedInSinglePrecisionAndSentInCounts) {
  // Counts worked out apart: trunc(float(typed) x unit x factor).
  const ReferenceCase cases[] = {
      {131, "5.003", true, 4002}, {131, "8", false, 0},      {131, "abc", false, 0},
      {131, "", false, 0},        {137, "-5", true, 4000},   {137, "5", true, 4000},
      {135, "-0.25", true, 200},  {135, "0", false, 0},      {133, "0.4", false, 0},
      {133, "0.39", true, 312},   {133, "-0.25", false, 0},  {172, "0.01", false, 0},
      {172, "0.1", false, 0},     {172, "0.099", true, 396}, {139, "2.5", true, 4000},
      {142, "0.075", true, 120},  {145, "500", true, 4000},  {181, "62.5", true, 5000},
  };
  Begin();
  for (const ReferenceCase& c : cases) {
    // Ticks after setting the step, so the form shows that step's fields before the text is typed.
    mw.calibration.CalibrationStep = static_cast<std::uint8_t>(c.step);
    Tick();
    f.EditClVlTrue.text = c.typed;
    Tick();
    EXPECT_EQ(f.EditClVlTrue.font, c.accepted ? ui::kBlack : ui::kRed)
        << c.step << " '" << c.typed << "'";
    ButtonClAcptClick(mw);
    EXPECT_EQ(Last(), Step(c.step, c.counts)) << "'" << c.typed << "'";
  }
}

TEST_F(WizardTest, AcceptSendsWhatIsTypedEvenBeforeTheNextTick) {
  // No Tick between typing and Accept, so the click itself must read the field.
  At(145);
  f.EditClVlTrue.text = "500";
  ButtonClAcptClick(mw);
  EXPECT_EQ(Last(), Step(145, 4000));
}

TEST_F(WizardTest, CurrentStepsShowTheirRangeUnitsAndItems) {
  // Set before the step is reached, so step 175 shows 0.00020004 as 200.0 in microamperes.
  mw.link.status.current = 0.00020004;
  At(174);
  EXPECT_EQ(f.LabelTrueAV.caption, "Подключите образцовый амперметр.");
  EXPECT_EQ(f.LabelTrueAVRng.caption, "Измеряемое значение тока: 200мкА");
  EXPECT_TRUE(f.PanelClIP.visible);
  EXPECT_FALSE(f.LabelExtPS.visible);

  mw.calibration.CalibrationStep = 175;
  Tick();
  EXPECT_EQ(f.LabelClVl.caption, "200.0");
  EXPECT_EQ(f.LabelClRsltUnts.caption, "мкА");      // Cyrillic А
  EXPECT_EQ(f.LabelClRsltTrueUnts.caption, "мкA");  // Latin A
  EXPECT_EQ(f.LabelClRsltTrue.caption, "Показания образцового амперметра:");

  mw.link.status.current = 0.4996;
  // Step 146 shows a setpoint and a measurement with Next, but no reference entry.
  mw.calibration.CalibrationStep = 146;
  Tick();
  EXPECT_EQ(f.LabelClSt.caption, "Заданное значение:");
  EXPECT_EQ(f.LabelClStVl.caption, "500.0");
  EXPECT_EQ(f.LabelClStVlUnts.caption, "мА");
  EXPECT_EQ(f.LabelClVl.caption, "499.6");
  EXPECT_TRUE(f.ButtonClNext.visible && f.LabelVlSt.visible);
  EXPECT_FALSE(f.ButtonClAcpt.visible || f.EditClVlTrue.visible);

  // The low point of the 2.5 A sensor: the range's setter item is pending again.
  mw.calibration.CalibrationStep = 142;
  Tick();
  EXPECT_EQ(Item(2), "+ Калибровка датчика напряжения на клемме (-)");
  EXPECT_EQ(Item(3), "> Калибровка датчика тока +2.5 А");
  EXPECT_EQ(Item(4), "-  Калибровка задатчика тока +2.5 А");
  EXPECT_EQ(f.CalibrationItems[3].font, ui::kBlack);

  // The low voltage point keeps the supply and the meter in view.
  mw.calibration.CalibrationStep = 133;
  Tick();
  EXPECT_TRUE(f.LabelExtPS.visible && f.LabelExtPSPrm.visible && f.LabelTrueAV.visible);
  EXPECT_EQ(f.LabelExtPSPrm.caption, "Уставки БП: 0.25В, 1А");
  EXPECT_FALSE(f.LabelTrueAVRng.visible);
  EXPECT_TRUE(f.ButtonClAcpt.visible);
}

// Each step is reached by its own button, in order; the last one stops the instrument.
TEST_F(WizardTest, TheWholeProcedureVisitsEveryStepOnceAndEndsWithTheStop) {
  const std::size_t before = host.socket.sent.size();
  Begin();
  std::vector<Sent> expected = {Step(130)};
  // At each step the loop presses whichever button is visible, following the wizard's own choice
  // of Connect, Accept then Next, or Next alone.
  for (int step = 130; step <= 185; ++step) {
    ASSERT_EQ(mw.calibration.CalibrationStep, step);
    if (f.ButtonClEn.visible) {
      ButtonClEnClick(mw);
    } else if (f.ButtonClAcpt.visible) {
      ButtonClAcptClick(mw);
      expected.push_back(Step(step, 0));  // "0" typed: red, sent as 0
      Tick();
      ASSERT_TRUE(f.ButtonClNext.visible) << step;
      ButtonClNextClick(mw);
    } else {
      ASSERT_TRUE(f.ButtonClNext.visible) << step;
      ButtonClNextClick(mw);
    }
    // Each step's advance sends the following step, and after 185 the stop command instead.
    expected.push_back(step < 185 ? Step(step + 1) : kStop);
    Tick();
  }
  EXPECT_EQ(SentSince(before), expected);
  // The step ends one past the last, at 186, where the finished label shows.
  EXPECT_EQ(mw.calibration.CalibrationStep, 186);
  EXPECT_TRUE(f.LabelClEnd.visible);
  EXPECT_EQ(f.LabelClEnd.caption, "Калибровка выполнена!");
  EXPECT_EQ(f.ButtonClAbort.caption, "Завершить");
  EXPECT_TRUE(f.ButtonClAbort.enabled);
  // All 18 items are marked done with a leading plus.
  for (int k = 1; k <= 18; ++k)
    EXPECT_EQ(Item(k).substr(0, 2), "+ ") << k;
  EXPECT_FALSE(f.ButtonClNext.visible || f.ButtonClAcpt.visible || f.PanelClIP.visible);

  // The finishing press sends stop again and puts the wizard back at step 130, with its items
  // pending.
  ButtonClAbortClick(mw);
  EXPECT_EQ(Last(), kStop);
  Tick();
  EXPECT_FALSE(mw.calibration.CalibrationActive);
  EXPECT_EQ(mw.calibration.CalibrationStep, 130);
  EXPECT_EQ(Item(18), "-  Калибровка задатчика тока +50 мкА");
  EXPECT_FALSE(f.LabelClEnd.visible);
  EXPECT_TRUE(f.EditPASSWORD.enabled);
  EXPECT_TRUE(f.ButtonClStart.enabled);
}

TEST_F(WizardTest, LosingTheLinkResetsTheWizardClearsTheCodeAndSendsNothing) {
  At(150);
  const std::size_t before = host.socket.sent.size();
  // No frame for the watchdog's time-out.
  for (int k = 0; k < 30 && mw.link.connection.connected; ++k)
    link::WatchdogTick(mw);
  // WatchdogTick runs up to 30 times and stops as soon as the link drops; this ASSERT fails if 30
  // ticks were not enough.
  ASSERT_FALSE(mw.link.connection.connected);
  Tick();
  EXPECT_FALSE(mw.calibration.CalibrationActive);
  EXPECT_EQ(mw.calibration.CalibrationStep, 130);
  // The code field is emptied, so after the link returns the code must be typed again.
  EXPECT_EQ(f.EditPASSWORD.text, "");
  EXPECT_FALSE(f.EditPASSWORD.enabled);
  EXPECT_FALSE(f.ButtonClStart.enabled || f.ButtonClAbort.enabled);
  EXPECT_FALSE(f.ButtonClEn.visible || f.PanelClIP.visible);
  EXPECT_EQ(Item(7), "-  Калибровка датчика тока +100 мА");
  // No stop frame is sent when the link is lost.
  EXPECT_EQ(host.socket.sent.size(), before);
  // Back again: the code must be typed anew.
  mw.link.connection.connected = true;
  Tick();
  EXPECT_TRUE(f.EditPASSWORD.enabled);
  EXPECT_FALSE(f.ButtonClStart.enabled);
}

TEST_F(WizardTest, AbortAndTheTestStopButtonEndTheWizardWithTheStopCommand) {
  At(160);
  ButtonClAbortClick(mw);
  EXPECT_EQ(Last(), kStop);
  Tick();
  EXPECT_FALSE(mw.calibration.CalibrationActive);

  At(140);
  // The channel's test stop handler also ends the wizard and sends stop.
  engine::B_Ch1StopClick(mw);
  EXPECT_FALSE(mw.calibration.CalibrationActive);
  EXPECT_EQ(mw.run.terminationLine, "") << "a calibration leaves no termination line";
  EXPECT_EQ(Last().runCommand, link::kRunStop);
}

}  // namespace
}  // namespace rod::calibration
