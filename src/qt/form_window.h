#pragma once
// The main window: widgets built from the form description, kept in step with the model.

#include <QWidget>
#include <functional>
#include <set>
#include <vector>

#include "app/events.h"
#include "app/main_window.h"
#include "qt/control_sync.h"
#include "qt/timer_driver.h"

class QMessageBox;

namespace rod::qt {

class FormWindow : public QWidget {
 public:
  explicit FormWindow(app::MainWindow& mw, QWidget* parent = nullptr);

  // Runs a handler of the core unless one is already running; then brings the window, the
  // timers and the message boxes up to date. Returns false when it had to refuse.
  bool Run(const std::function<void(app::MainWindow&)>& handler);

  // Brings every widget and timer in line with the model.
  void SyncAll();

  // The widget of a control, by its name (nullptr when there is none).
  QWidget* WidgetOf(const std::string& name) const;

  // The message box on screen, if any (for tests).
  QMessageBox* MessageBoxShown() const { return box_; }

  // For scripts: messages go to `printer` and count as acknowledged at once, with no box.
  void PrintMessagesTo(std::function<void(const std::string&)> printer) {
    printMessage_ = std::move(printer);
  }
  // For scripts: called after every handler, once the window is up to date.
  void SetAfterHandler(std::function<void()> hook) { afterHandler_ = std::move(hook); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWidgets();
  void ConnectInput(BoundControl& bound);
  void OperatorEvent(const std::string& control, app::EventKind kind);
  void OnTimer(app::TimerId id);
  void AfterHandler();
  void ShowNextMessage();
  void SyncWindow();

  app::MainWindow& mw_;
  std::vector<BoundControl> bound_;
  TimerDriver timers_;
  bool busy_ = false;
  bool syncing_ = false;
  bool shownOnce_ = false;
  std::set<app::TimerId> deferredTicks_;
  QMessageBox* box_ = nullptr;
  ui::Window applied_;
  std::function<void(const std::string&)> printMessage_;
  std::function<void()> afterHandler_;
};

}  // namespace rod::qt
