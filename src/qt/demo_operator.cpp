#include "qt/demo_operator.h"

#include <QCoreApplication>

#include "app/shell.h"
#include "base/number_text.h"
#include "device_link/connection.h"
#include "run_engine/results_choice.h"
#include "run_engine/test_run.h"
#include "test_program/program_file.h"

namespace rod::qt {

bool ParseDemoOptions(const std::vector<std::string>& args, DemoOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--connect") {
      if (!value(o.address)) return false;
    } else if (a == "--program") {
      if (!value(o.program)) return false;
    } else if (a == "--results") {
      if (!value(o.results)) return false;
    } else if (a == "--object") {
      if (!value(o.object)) return false;
    } else if (a == "--cycles") {
      if (!value(o.cycles)) return false;
    } else if (a == "--raw-period") {
      std::string text;
      if (!value(text)) return false;
      const auto n = ParseInteger(text);
      if (!n || *n < 0 || *n > 15) {
        error = "--raw-period is an index from 0 to 15";
        return false;
      }
      o.rawPeriod = static_cast<int>(*n);
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--screenshots") {
      if (!value(o.screenshots)) return false;
    } else if (a == "--quit-after") {
      std::string text;
      if (!value(text)) return false;
      const auto n = ParseInteger(text);
      if (!n || *n <= 0) {
        error = "--quit-after takes whole seconds above 0";
        return false;
      }
      o.quitAfterSeconds = static_cast<int>(*n);
    } else if (a == "--start") {
      o.start = true;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (o.address.empty() && (!o.program.empty() || !o.results.empty() || o.start)) {
    error = "--program, --results and --start need --connect";
    return false;
  }
  if (o.start && (o.program.empty() || o.results.empty() || o.object.empty())) {
    error = "--start needs --program, --results and --object";
    return false;
  }
  return true;
}

DemoOperator::DemoOperator(DemoOptions options, FormWindow& window, QtHost& host,
                           app::MainWindow& mw)
    : o_(std::move(options)), window_(window), host_(host), mw_(mw) {
  if (o_.quitAfterSeconds > 0) {
    QTimer::singleShot(o_.quitAfterSeconds * 1000, &window_, [this] {
      if (!o_.screenshot.empty()) window_.grab().save(QString::fromStdString(o_.screenshot));
      if (!o_.screenshots.empty()) SavePages();
      window_.close();
    });
  }
  if (o_.address.empty()) return;
  connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
  timer_.start(250);
}

void DemoOperator::Step() {
  ui::Form& f = mw_.form;
  switch (stage_) {
    case 0: {
      std::string address;
      std::uint16_t port = 0;
      platform::SplitAddress(o_.address, address, port);
      host_.Redirect().port = port;
      window_.Run([&](app::MainWindow& w) {
        w.form.Edit_Server_IP.text = address;
        w.form.CheckBoxAutoConnect.checked = true;
        link::CheckBoxAutoConnectClick(w);
      });
      stage_ = 1;
      break;
    }
    case 1:
      // As an operator would: once the instrument is connected, idle and empty.
      if (!f.B_PrgLoadCh1.enabled || !f.B_Ch1File.enabled) return;
      if (!o_.program.empty()) {
        host_.scriptedOpenAnswers.push_back(o_.program);
        window_.Run(&program::B_PrgLoadCh1Click);
      }
      window_.Run([&](app::MainWindow& w) {
        if (!o_.object.empty()) w.form.Edit_ObjName.text = o_.object;
        if (!o_.cycles.empty()) w.form.Edit_Ch1ClkSt.text = o_.cycles;
        if (o_.rawPeriod >= 0) w.form.ComboB_Ch1RAWPrd.itemIndex = o_.rawPeriod;
        w.form.CheckB_Ch1ResF.checked = true;
      });
      SetUpCharts();
      if (!o_.results.empty()) {
        host_.scriptedSaveAnswers.push_back(o_.results);
        window_.Run(&engine::B_Ch1FileClick);
      }
      stage_ = o_.start ? 2 : 3;
      break;
    case 2:
      if (!f.B_Ch1Start.enabled) return;
      window_.Run(&engine::B_Ch1StartClick);
      f.PageControl.activePage = ui::kPageResults;  // the results are what there is to see
      window_.SyncAll();
      stage_ = 3;
      break;
    default:
      timer_.stop();
      break;
  }
}

// Scales and quantities as an operator sets them for a cell before the first test: a fresh
// installation has none, and the charts would stay blank.
void DemoOperator::SetUpCharts() {
  window_.Run([](app::MainWindow& w) {
    ui::Form& f = w.form;
    const std::pair<ui::Edit*, const char*> scales[] = {
        {&f.EditChartCHDCHUMin, "2.8"},   {&f.EditChartCHDCHUMax, "4.4"},
        {&f.EditChartCHDCHIMin, "-600"},  {&f.EditChartCHDCHIMax, "600"},
        {&f.EditChartCHDCHPMin, "-1000"}, {&f.EditChartCHDCHPMax, "1000"},
        {&f.EditChartCHDCHRMin, "0"},     {&f.EditChartCHDCHRMax, "50"},
        {&f.EditChartCHDCHEsrMin, "0"},   {&f.EditChartCHDCHEsrMax, "0.2"},
        {&f.Edit_AnQ1, "-250"},           {&f.Edit_AnQ2, "0"},
        {&f.Edit_AnEFq1, "95"},           {&f.Edit_AnEFq2, "101"},
    };
    for (const auto& [edit, text] : scales)
      if (edit->text.empty()) edit->text = text;
    auto anyChecked = [](std::initializer_list<const ui::RadioButton*> group) {
      for (const ui::RadioButton* r : group)
        if (r->checked) return true;
      return false;
    };
    if (!anyChecked({&f.RadioBAnLESRa, &f.RadioBAnLQ, &f.RadioBAnLE, &f.RadioBAnLC,
                     &f.RadioBAnLESRc, &f.RadioBAnLESRd, &f.RadioBAnLIlk, &f.RadioBAnLEFq,
                     &f.RadioBAnLEFe, &f.RadioBAnLNone}))
      f.RadioBAnLQ.checked = true;
    if (!anyChecked({&f.RadioBAnRESRa, &f.RadioBAnRQ, &f.RadioBAnRE, &f.RadioBAnRC,
                     &f.RadioBAnRESRc, &f.RadioBAnRESRd, &f.RadioBAnRIlk, &f.RadioBAnREFq,
                     &f.RadioBAnREFe, &f.RadioBAnRNone}))
      f.RadioBAnREFq.checked = true;
  });
}

// One picture per page, as the README shows them.
void DemoOperator::SavePages() {
  const QString dir = QString::fromStdString(o_.screenshots);
  const std::pair<int, const char*> pages[] = {{ui::kPageTasks, "tasks.png"},
                                               {ui::kPageCharts, "charts.png"},
                                               {ui::kPageResults, "results.png"},
                                               {ui::kPageAnalysis, "analysis.png"},
                                               {ui::kPageSettings, "settings.png"}};
  for (const auto& [page, file] : pages) {
    window_.Run([page](app::MainWindow& w) {
      w.form.PageControl.activePage = page;
      app::PageControlChange(w);
    });
    QCoreApplication::processEvents();
    window_.grab().save(dir + "/" + file);
  }
}

}  // namespace rod::qt
