/*
 * Turns command-line options into a scripted session of the main window. ParseDemoOptions lets
 * script::ParseOperatorOption take the shared options first, handles the demo-only ones itself,
 * then checks the options that depend on each other. DemoOperator is built once the window exists.
 * It arms an optional quit timer that saves screenshots before closing, and, when an address was
 * given, queues ActOut to run once the event loop starts. ActOut fills in blank chart settings and
 * runs the operator sequence through a WindowFrontEnd.
 */
#include "qt/demo_operator.h"

#include <QCoreApplication>
#include <QTimer>

#include "app/shell.h"
#include "base/number_text.h"
#include "qt/window_front_end.h"
#include "script/operator_sequence.h"

namespace rod::qt {

bool ParseDemoOptions(const std::vector<std::string>& args, DemoOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // value takes the argument after a and moves i past it. When a is the last argument, it sets
    // an error such as "--screenshot needs a value" and fails.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // The shared parser sees each argument first: kBad ends parsing with its error, kTaken moves
    // on, and anything else falls through to the options below.
    const auto parsed =
        script::ParseOperatorOption(args, i, script::OptionSet::kCommon, o.test, error);
    if (parsed == script::OptionParse::kBad) return false;
    if (parsed == script::OptionParse::kTaken) continue;
    std::string text;
    if (a == "--connect") {
      if (!value(text) || !script::ParseInstrumentAddress(text, o.test, error)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--screenshots") {
      if (!value(o.screenshots)) return false;
    } else if (a == "--quit-after") {
      if (!value(text)) return false;
      const auto n = ParseInteger(text);
      // An empty parse result or a value of 0 or less is rejected, so "abc", "0" and "-5" all
      // fail.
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
  const script::OperatorOptions& t = o.test;
  // These checks run after every argument is read, so the order of options on the command line
  // does not matter.
  if (t.address.empty() && (!t.program.empty() || !t.results.empty() || o.start)) {
    error = "--program, --results and --start need --connect";
    return false;
  }
  if (o.start && (t.program.empty() || t.results.empty() || t.object.empty())) {
    error = "--start needs --program, --results and --object";
    return false;
  }
  return true;
}

DemoOperator::DemoOperator(DemoOptions options, FormWindow& window, QtHost& host,
                           app::MainWindow& mw)
    : o_(std::move(options)), window_(window), host_(host), mw_(mw) {
  if (o_.quitAfterSeconds > 0) {
    // The delay is in milliseconds, so 5 seconds gives 5000. With window_ as the context, the
    // timer is dropped if the window goes first. Screenshots are saved before close() while the
    // window is still shown.
    QTimer::singleShot(o_.quitAfterSeconds * 1000, &window_, [this] {
      if (!o_.screenshot.empty()) window_.grab().save(QString::fromStdString(o_.screenshot));
      if (!o_.screenshots.empty()) SavePages();
      window_.close();
    });
  }
  // Without an address only the quit timer applies; no sequence runs.
  if (o_.test.address.empty()) return;
  // Once the window's event loop runs: the sequence waits in it.
  QTimer::singleShot(0, this, [this] { ActOut(); });
}

// The operator's sequence, with the charts set up for a fresh installation; the results are
// what there is to see once the test runs.
void DemoOperator::ActOut() {
  // The chart settings are filled in before the sequence starts, so they are in place when results
  // arrive.
  SetUpCharts();
  WindowFrontEnd frontEnd(window_, host_);
  script::SequenceParts parts{host_.scriptedOpenAnswers, host_.scriptedSaveAnswers,
                              std::chrono::milliseconds::max()};
  parts.start = o_.start;
  // When the test starts, the Results page is made active and synced at once so the results are in
  // view.
  parts.started = [this] {
    mw_.form.PageControl.activePage = ui::kPageResults;
    window_.SyncAll();
  };
  script::RunOperatorSequence(mw_, frontEnd, o_.test, parts);
}

// Scales and quantities as an operator sets them for a cell before the first test: a fresh
// installation has none, and the charts would stay blank.
void DemoOperator::SetUpCharts() {
  // Going through Run makes the window sync afterwards. Run does nothing if another handler is
  // busy.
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
    // Only blank edits are filled, so scales the operator already set are kept.
    for (const auto& [edit, text] : scales)
      if (edit->text.empty()) edit->text = text;
    auto anyChecked = [](std::initializer_list<const ui::RadioButton*> group) {
      for (const ui::RadioButton* r : group)
        if (r->checked) return true;
      return false;
    };
    // The left analysis axis defaults to the Q choice and the right one to EFq, each only when no
    // button in its group is checked.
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
    // Each switch goes through PageControlChange, so the form reacts as it would to a page click,
    // and Run syncs the widgets.
    window_.Run([page](app::MainWindow& w) {
      w.form.PageControl.activePage = page;
      app::PageControlChange(w);
    });
    // Pending events are processed so the new page is laid out and painted before grab() copies
    // it.
    QCoreApplication::processEvents();
    window_.grab().save(dir + "/" + file);
  }
}

}  // namespace rod::qt
