/*
 * Hosts the model's form as a Qt window. The constructor builds a widget for each form entry and
 * wires operator input back into the model. Every model change then goes through Run, which marks
 * the window busy while one handler runs, then calls AfterHandler to sync the controls, show
 * queued messages and replay deferred timer ticks. syncing_ is set while SyncAll writes to
 * widgets, so the resize, move and page-change signals it causes are not taken as operator input.
 * busy_ keeps handlers from nesting.
 */
#include "qt/form_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <map>

#include "app/layout.h"
#include "app/shell.h"
#include "qt/widget_factory.h"
#include "test_program/key_filters.h"

namespace rod::qt {

namespace {

template <class C>
C* ModelOf(const BoundControl& b) {
  // entry->control holds one pointer per control type; get_if on C* gives null when the entry is
  // of another type.
  auto* const* p = std::get_if<C*>(&b.entry->control);
  return p ? *p : nullptr;
}

}  // namespace

FormWindow::FormWindow(app::MainWindow& mw, QWidget* parent)
    : QWidget(parent), mw_(mw), timers_([this](app::TimerId id) { OnTimer(id); }, this) {
  setObjectName("MF");
  setMinimumSize(mw_.form.MF.minWidth, mw_.form.MF.minHeight);
  resize(mw_.form.MF.width, mw_.form.MF.height);
  BuildWidgets();
  // The first SyncAll applies every property, since all bound controls start fresh.
  SyncAll();
}

void FormWindow::BuildWidgets() {
  // Maps an entry's name to the widget its children go into. at() throws if an entry's parent was
  // not listed before it, so entries must come parent first.
  std::map<std::string, QWidget*> containers;
  for (const ui::FormEntry& entry : mw_.description.Entries()) {
    QWidget* parent = this;
    if (!entry.parent.empty()) parent = containers.at(entry.parent);
    const CreatedWidget made = CreateWidget(entry, parent);
    containers[entry.name] = made.container;
    bound_.push_back(BoundControl{&entry, made.widget, {}, true, 0, 0});
  }
  // Wiring waits until bound_ is complete. The handlers look up their control by index rather than
  // by reference.
  for (BoundControl& b : bound_)
    ConnectInput(b);
}

void FormWindow::ConnectInput(BoundControl& b) {
  const std::string name = b.entry->name;
  // The index is the control's position in bound_; the lambdas capture it instead of b.
  const std::size_t index = static_cast<std::size_t>(&b - bound_.data());
  if (auto* edit = qobject_cast<QLineEdit*>(b.widget)) {
    // The key filter is installed only on edits whose model declares one.
    if (ModelOf<ui::Edit>(b)->keyFilter != ui::KeyFilter::kNone) edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this, index, name](const QString& text) {
      BoundControl& bound = bound_[index];
      ModelOf<ui::Edit>(bound)->text = text.toStdString();
      // The model and the remembered copy are both updated, so the next sync sees no change and
      // does not write the text back and move the cursor.
      if (auto* last = LastAs<ui::Edit>(bound)) last->text = text.toStdString();
      OperatorEvent(name, app::EventKind::kChange);
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(b.widget)) {
    connect(combo, &QComboBox::activated, this, [this, index, name](int item) {
      BoundControl& bound = bound_[index];
      ModelOf<ui::ComboBox>(bound)->itemIndex = item;
      if (auto* last = LastAs<ui::ComboBox>(bound)) last->itemIndex = item;
      OperatorEvent(name, app::EventKind::kChange);
    });
  } else if (auto* check = qobject_cast<QCheckBox*>(b.widget)) {
    connect(check, &QCheckBox::clicked, this, [this, index, name](bool checked) {
      BoundControl& bound = bound_[index];
      ModelOf<ui::CheckBox>(bound)->checked = checked;
      if (auto* last = LastAs<ui::CheckBox>(bound)) last->checked = checked;
      OperatorEvent(name, app::EventKind::kClick);
    });
  } else if (auto* radio = qobject_cast<QRadioButton*>(b.widget)) {
    connect(radio, &QRadioButton::clicked, this, [this, index, name] {
      // The toolkit has unchecked the other buttons of the group: read them all back.
      const std::string& parent = bound_[index].entry->parent;
      for (BoundControl& other : bound_) {
        auto* model = ModelOf<ui::RadioButton>(other);
        if (!model || other.entry->parent != parent) continue;
        // The checked state of every radio with the same parent is copied into the model and the
        // copy, not just the clicked one.
        model->checked = static_cast<QRadioButton*>(other.widget)->isChecked();
        if (auto* last = LastAs<ui::RadioButton>(other)) last->checked = model->checked;
      }
      OperatorEvent(name, app::EventKind::kClick);
    });
  } else if (auto* button = qobject_cast<QPushButton*>(b.widget)) {
    connect(button, &QPushButton::clicked, this,
            [this, name] { OperatorEvent(name, app::EventKind::kClick); });
  } else if (auto* swatch = qobject_cast<ColourSwatch*>(b.widget)) {
    connect(swatch, &ColourSwatch::clicked, this,
            [this, name] { OperatorEvent(name, app::EventKind::kClick); });
  } else if (auto* tabs = qobject_cast<QTabWidget*>(b.widget)) {
    connect(tabs, &QTabWidget::currentChanged, this, [this, index, name](int page) {
      // Page changes that SyncAll itself causes are ignored; only the operator's count.
      if (syncing_) return;
      BoundControl& bound = bound_[index];
      ModelOf<ui::PageControl>(bound)->activePage = page;
      if (auto* last = LastAs<ui::PageControl>(bound)) last->activePage = page;
      OperatorEvent(name, app::EventKind::kChange);
    });
  }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only single printable characters are filtered. Keys such as Backspace or arrows have empty
    // or non-printable text and pass through.
    if (edit && text.size() == 1 && text[0].isPrint()) {
      for (const BoundControl& b : bound_) {
        if (b.widget != edit) continue;
        if (!program::TypedKeyAccepted(ModelOf<ui::Edit>(b)->keyFilter, text[0].unicode()))
          return true;
        break;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool FormWindow::Run(const std::function<void(app::MainWindow&)>& handler) {
  // A second handler is refused while one runs: it returns false, and nothing is synced.
  if (busy_) return false;
  busy_ = true;
  try {
    handler(mw_);
  } catch (...) {
    busy_ = false;
    throw;
  }
  busy_ = false;
  AfterHandler();
  return true;
}

void FormWindow::OperatorEvent(const std::string& control, app::EventKind kind) {
  const auto* handler = app::FindEventHandler(control, kind);
  // Even with no handler, the input already stored in the model is synced back and queued messages
  // are shown.
  if (handler)
    Run(*handler);
  else
    AfterHandler();
}

void FormWindow::OnTimer(app::TimerId id) {
  if (busy_) {
    // A dialog opened by a handler keeps the event loop running: the tick must not run
    // inside that handler. Periodic ticks simply come again; a one-shot redraw is kept.
    if (id == app::TimerId::kChrtTmr || id == app::TimerId::kChrtAnTmr) deferredTicks_.insert(id);
    return;
  }
  Run([id](app::MainWindow& mw) { app::FireTimer(mw, id); });
}

void FormWindow::AfterHandler() {
  SyncAll();
  ShowNextMessage();
  if (!deferredTicks_.empty() && !busy_) {
    // The set is emptied before replaying, so ticks deferred again during the replay land in a
    // fresh set. Each tick is replayed only if its timer is still enabled.
    const auto ticks = std::exchange(deferredTicks_, {});
    for (app::TimerId id : ticks)
      if (mw_.timers[id].enabled) OnTimer(id);
  }
  if (afterHandler_) afterHandler_();
}

void FormWindow::SyncAll() {
  syncing_ = true;
  SyncWindow();
  for (BoundControl& b : bound_)
    SyncControl(b);
  timers_.Sync(mw_.timers);
  syncing_ = false;
}

void FormWindow::SyncWindow() {
  const ui::Window& w = mw_.form.MF;
  // The title is also set when the widget has none, which covers the first sync when applied_ may
  // already match.
  if (applied_.caption != w.caption || windowTitle().isEmpty())
    setWindowTitle(QString::fromStdString(w.caption));
  if (applied_.minWidth != w.minWidth || applied_.minHeight != w.minHeight)
    setMinimumSize(w.minWidth, w.minHeight);
  // The window is resized only if the model's size changed and differs from the real size, so a
  // size already reported by resizeEvent is not reapplied.
  if ((applied_.width != w.width || applied_.height != w.height) &&
      (width() != w.width || height() != w.height))
    resize(w.width, w.height);
  // Moves wait for the first show, before which pos() has no settled value.
  if ((applied_.left != w.left || applied_.top != w.top) && shownOnce_ &&
      (pos().x() != w.left || pos().y() != w.top))
    move(w.left, w.top);
  // applied_ becomes the baseline for the next comparison.
  applied_ = w;
}

void FormWindow::ShowNextMessage() {
  // With a print hook, every queued message is printed and closed at once, and no dialog is shown.
  if (printMessage_) {
    while (const auto text = app::TakeMessageToShow(mw_)) {
      printMessage_(*text);
      app::MessageClosed(mw_);
    }
    return;
  }
  // One box at a time: the next message appears when this one finishes and AfterHandler runs
  // again.
  if (box_) return;
  const auto text = app::TakeMessageToShow(mw_);
  if (!text) return;
  // Shown without a nested event loop: the handler that raised it has already returned.
  box_ = new QMessageBox(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                         QString::fromStdString(*text), QMessageBox::Ok, this);
  box_->setObjectName("MessageBox");
  box_->setAttribute(Qt::WA_DeleteOnClose);
  box_->setWindowModality(Qt::ApplicationModal);
  connect(box_, &QMessageBox::finished, this, [this] {
    box_ = nullptr;
    // MessageClosed is reported before AfterHandler, so the model can queue a follow-up message
    // that this same call shows.
    app::MessageClosed(mw_);
    AfterHandler();
  });
  box_->open();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Size changes made by SyncAll are not written back to the model.
  if (syncing_) return;
  mw_.form.MF.width = width();
  mw_.form.MF.height = height();
  // The size is stored even if Run refuses FormResize because another handler is busy.
  Run([](app::MainWindow& mw) { app::FormResize(mw); });
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Moves before the first show, or made by SyncAll, do not reach the model.
  if (!shownOnce_ || syncing_) return;
  mw_.form.MF.left = applied_.left = pos().x();
  mw_.form.MF.top = applied_.top = pos().y();
}

void FormWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show records the position and runs FormActivate.
  if (shownOnce_) return;
  shownOnce_ = true;
  mw_.form.MF.left = applied_.left = pos().x();
  mw_.form.MF.top = applied_.top = pos().y();
  Run([](app::MainWindow& mw) { app::FormActivate(mw); });
}

void FormWindow::closeEvent(QCloseEvent* event) {
  Run([](app::MainWindow& mw) { app::FormClose(mw); });
  // The close is accepted even when Run refused FormClose because another handler was busy.
  event->accept();
}

QWidget* FormWindow::WidgetOf(const std::string& name) const {
  // Linear search; the first entry with that name wins, and an unknown name gives null.
  for (const BoundControl& b : bound_)
    if (b.entry->name == name) return b.widget;
  return nullptr;
}

}  // namespace rod::qt
