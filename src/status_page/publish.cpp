#include "status_page/publish.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "app/main_window.h"
#include "status_page/snapshot_store.h"

namespace rod::status_page {

namespace {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Hex(ui::Colour c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// The instrument's values are floats: as a double, the float's shortest decimal (3.4671874,
// not 3.4671874046325684), so tools read the value the instrument sent.
double Decimal(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value);
  double out = value;
  std::from_chars(text, end.ptr, out);
  return out;
}

constexpr std::size_t kMessagesShown = 20;

const char* KindName(app::MessageKind kind) {
  switch (kind) {
    case app::MessageKind::kInformation:
      return "information";
    case app::MessageKind::kFailure:
      return "failure";
    case app::MessageKind::kQuestion:
      return "question";
  }
  return "";
}

Flag FlagOf(const ui::Label& label) {
  return {label.caption, label.font == ui::kRed};
}

Series SeriesOf(const ui::ChartSeries& s) {
  Series out{s.Name(), Hex(s.colour), s.markers, {}};
  out.points.reserve(s.Points().size());
  for (const ui::ChartPoint& p : s.Points())
    out.points.push_back({p.x, p.y});
  return out;
}

Axis AxisOf(const ui::ChartAxis& a) {
  return {a.title, a.minimum, a.maximum};
}

ChartCopy ChartOf(const ui::Chart& c) {
  return {c.title,         AxisOf(c.bottom),       AxisOf(c.left),
          AxisOf(c.right), SeriesOf(c.leftSeries), SeriesOf(c.rightSeries)};
}

// What the display tick cannot read from the window: when the link came up and when the test
// started. Only the main thread touches it.
struct Watch {
  bool linkUp = false;
  std::uint64_t connections = 0;
  bool running = false;
  std::chrono::steady_clock::time_point started;
};
Watch gWatch;

}  // namespace

void Publish(const app::MainWindow& mw) {
  SnapshotStore* store = ActiveStore();
  if (!store) return;
  const ui::Form& f = mw.form;
  const link::DeviceStatus& st = mw.link.status;
  Snapshot s;
  s.publishedMs = NowMs();

  const bool up = mw.link.connection.connected;
  if (up && !gWatch.linkUp) ++gWatch.connections;
  gWatch.linkUp = up;
  s.linkUp = up;
  s.connections = gWatch.connections;
  s.address = f.Edit_Server_IP.text;

  s.modeText = f.LabelCh1Mode.caption;
  s.modeColour = Hex(f.LabelCh1Mode.font);
  s.cycleText = f.LabelCh1ClkNm.caption;
  s.voltageText = f.LabelCh1U.caption;
  s.currentRangeText = f.LabelICh1.caption;
  s.currentText = f.LabelCh1I.caption;
  s.esrText = f.LabelCh1ESR.caption;
  s.currentRange = st.currentRange;
  if (up) {
    s.voltage = Decimal(st.voltage);
    s.current = st.current;
    s.cycle = st.cycle;
    s.storedRecords = st.storedRecords;
    // The display's floor: below it the label shows "?".
    if (st.esr > 0.0009) s.esr = st.esr;
  }

  s.storedText = f.LabelEEKpCnt.caption;
  s.fillText = f.LabelEEKpCntPnt.caption;
  s.fetchedPercent = f.ProgressBarEEKp.position;
  s.fillOverHalf = FlagOf(f.LabelFLASHKp80Pnt);
  s.memoryOverflow = FlagOf(f.LabelFLASHKpOvf);
  s.bufferOverflow = FlagOf(f.LabelFLASHKpBftOvf);
  s.memoryFailure = FlagOf(f.LabelFLASHAl);

  s.object = f.Edit_ObjName.text;
  s.program = f.Label_Ch1PrgFName.caption;
  s.results = f.Label_Ch1RAWFName.caption;
  // The results files are open from "Пуск" to the end of the test.
  s.running = !mw.run.rawFile.name.empty();
  const auto now = std::chrono::steady_clock::now();
  if (s.running && !gWatch.running) gWatch.started = now;
  gWatch.running = s.running;
  if (s.running)
    s.elapsedS = std::chrono::duration_cast<std::chrono::seconds>(now - gWatch.started).count();
  s.cycles = mw.program.steps.Cycles;
  if (mw.run.pointsTaken > 0) s.testCycle = mw.run.intake.previousCycle;
  s.recordsTaken = mw.run.pointsTaken;

  // The last messages, their times moved from the front end's clock to the wall clock.
  const std::int64_t clockMs = mw.host.ClockMs();
  const auto& recent = mw.messages.recent;
  for (auto m = recent.size() > kMessagesShown ? recent.end() - kMessagesShown : recent.begin();
       m != recent.end(); ++m)
    s.messages.push_back({s.publishedMs - (clockMs - m->timeMs), KindName(m->kind), m->text});

  s.chart = ChartOf(f.ChartCHDCH);
  s.analysis = ChartOf(f.ChartAn);
  store->Publish(std::move(s));
}

}  // namespace rod::status_page
