#include "qt/demo_operator.h"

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

}  // namespace rod::qt
