/*
 * Applies one model control to its Qt widget. It compares the control field by field with the copy
 * kept in BoundControl::last from the previous sync and calls a setter only for the fields that
 * differ. SyncControl picks a branch by the type of control pointer held in entry->control. Each
 * branch gets the earlier copy through Previous, shares geometry, visibility and enabled handling
 * through SyncCommon, then stores the new copy. Memos and charts keep only their Control base as
 * the copy: their content is tracked separately, by generation and line count or by the
 * ChartMirror.
 */
#include "qt/control_sync.h"

#include <qcustomplot.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include "qt/memo_view.h"
#include "qt/widget_factory.h"

namespace rod::qt {

namespace {

// These helpers convert model strings (read as UTF-8 by fromStdString) and RGB colours into Qt
// types.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
QColor Q(ui::Colour c) {
  return QColor(c.r, c.g, c.b);
}

// The usual visitor idiom: it merges the lambdas into one callable, and the deduction guide lets
// Overloaded{...} be built without naming their types.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The palette is copied, one role is changed, and the palette is set back, so the widget's other
// roles are kept.
void SetColour(QWidget* w, QPalette::ColorRole role, ui::Colour c) {
  QPalette p = w->palette();
  p.setColor(role, Q(c));
  w->setPalette(p);
}

// A null last means all three properties are applied unconditionally, as on a control's first
// sync.
void SyncCommon(const ui::Control& now, ui::Control* last, QWidget* w) {
  if (!last || last->geometry != now.geometry) {
    const ui::Rect& r = now.geometry;
    w->setGeometry(r.left, r.top, r.width, r.height);
  }
  if (!last || last->visible != now.visible) w->setVisible(now.visible);
  if (!last || last->enabled != now.enabled) w->setEnabled(now.enabled);
}

template <class C>
C* Previous(BoundControl& b) {
  // Returns null while the control is fresh, or if the copy holds another type. Each branch then
  // treats the control as changed in every field.
  return b.fresh ? nullptr : std::get_if<C>(&b.last);
}

void SyncMemo(BoundControl& b, const ui::Memo& m, QPlainTextEdit* w) {
  const auto& lines = m.Lines();
  const bool sameText = !b.fresh && b.memoGeneration == m.Generation();
  // Same generation and same line count: the widget already shows this text.
  if (sameText && b.memoLines == lines.size()) return;
  QScrollBar* bar = w->verticalScrollBar();
  if (sameText && lines.size() > b.memoLines) {
    // Appended lines: add just the tail, as an operator would see a log grow.
    QStringList tail;
    for (std::size_t i = b.memoLines; i < lines.size(); ++i)
      tail << Q(lines[i]);
    // appendPlainText starts a new paragraph after the existing text, so the joined tail follows
    // on line by line.
    w->appendPlainText(tail.join('\n'));
  } else {
    QStringList all;
    all.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines)
      all << Q(line);
    w->setPlainText(all.join('\n'));
  }
  // Both paths scroll to the bottom so the newest line is in view.
  bar->setValue(bar->maximum());
  // These values are the baseline the next call compares against.
  b.memoGeneration = m.Generation();
  b.memoLines = lines.size();
}

}  // namespace

void SyncControl(BoundControl& b) {
  std::visit(
      Overloaded{
          [&](ui::Label* c) {
            auto* w = static_cast<QLabel*>(b.widget);
            auto* last = Previous<ui::Label>(b);
            // Whole-control equality lets an unchanged label skip every setter.
            if (last && *last == *c) return;  // unchanged: nothing to touch
            SyncCommon(*c, last, w);
            if (!last || last->caption != c->caption) w->setText(Q(c->caption));
            if (!last || last->font != c->font) SetColour(w, QPalette::WindowText, c->font);
            if (!last || last->bold != c->bold || last->fontPixels != c->fontPixels) {
              QFont f = w->font();
              f.setBold(c->bold);
              // A fontPixels of 0 or less keeps the widget's current size; only the bold setting
              // is applied.
              if (c->fontPixels > 0) f.setPixelSize(c->fontPixels);
              w->setFont(f);
            }
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::Edit* c) {
            auto* w = static_cast<QLineEdit*>(b.widget);
            auto* last = Previous<ui::Edit>(b);
            if (last && *last == *c) return;  // unchanged: nothing to touch
            SyncCommon(*c, last, w);
            if (!last || last->maxLength != c->maxLength)
              w->setMaxLength(c->maxLength > 0 ? c->maxLength : 32767);
            if (!last || last->text != c->text) w->setText(Q(c->text));
            if (!last || last->font != c->font) SetColour(w, QPalette::Text, c->font);
            if (!last || last->background != c->background)
              SetColour(w, QPalette::Base, c->background);
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::ComboBox* c) {
            auto* w = static_cast<QComboBox*>(b.widget);
            auto* last = Previous<ui::ComboBox>(b);
            if (last && *last == *c) return;  // unchanged: nothing to touch
            SyncCommon(*c, last, w);
            // The blocker holds until the lambda returns, so clearing, refilling and reselecting
            // raise no change signals from this combo.
            const QSignalBlocker block(w);
            if (!last || last->items != c->items) {
              w->clear();
              for (const auto& item : c->items)
                w->addItem(Q(item));
              // The index is set after the refill because adding items to the empty box makes the
              // first item current.
              w->setCurrentIndex(c->itemIndex);
            } else if (last->itemIndex != c->itemIndex) {
              w->setCurrentIndex(c->itemIndex);
            }
            if (!last || last->font != c->font) {
              SetColour(w, QPalette::Text, c->font);
              SetColour(w, QPalette::ButtonText, c->font);
            }
            if (!last || last->background != c->background)
              SetColour(w, QPalette::Base, c->background);
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::CheckBox* c) {
            auto* w = static_cast<QCheckBox*>(b.widget);
            auto* last = Previous<ui::CheckBox>(b);
            if (last && *last == *c) return;  // unchanged: nothing to touch
            SyncCommon(*c, last, w);
            if (!last || last->caption != c->caption) w->setText(Q(c->caption));
            if (!last || last->checked != c->checked) w->setChecked(c->checked);
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::RadioButton* c) {
            auto* w = static_cast<QRadioButton*>(b.widget);
            auto* last = Previous<ui::RadioButton>(b);
            // The widget's own state is compared as well: with auto-exclusion, Qt unchecks this
            // button when a sibling is clicked, so last alone may not match what is shown.
            if (last && *last == *c && w->isChecked() == c->checked) return;
            SyncCommon(*c, last, w);
            if (!last || last->caption != c->caption) w->setText(Q(c->caption));
            if (!last || last->checked != c->checked || w->isChecked() != c->checked) {
              // Exclusive buttons cannot be unchecked directly; the core checks the other one.
              w->setAutoExclusive(false);
              w->setChecked(c->checked);
              w->setAutoExclusive(true);
            }
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::Button* c) {
            auto* w = static_cast<QPushButton*>(b.widget);
            auto* last = Previous<ui::Button>(b);
            if (last && *last == *c) return;  // unchanged: nothing to touch
            SyncCommon(*c, last, w);
            if (!last || last->caption != c->caption) w->setText(Q(c->caption));
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::ColourPanel* c) {
            auto* last = Previous<ui::ColourPanel>(b);
            if (last && *last == *c) return;  // unchanged: nothing to touch
            // A colour panel has no typed widget; its colour is the palette's Window role.
            SyncCommon(*c, last, b.widget);
            if (!last || last->colour != c->colour)
              SetColour(b.widget, QPalette::Window, c->colour);
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::Memo* c) {
            auto* last = Previous<ui::Memo>(b);
            // A memo has no early return because its lines are not part of the copy. Every sync
            // reaches the view or SyncMemo, and each of those does its own change test.
            SyncCommon(*c, last, b.widget);
            if (auto* view = qobject_cast<MemoView*>(b.widget))
              view->Sync();
            else
              SyncMemo(b, *c, static_cast<QPlainTextEdit*>(b.widget));
            // Only the frame is remembered: the lines are tracked by generation and count.
            ui::Memo frame;
            // Only the Control base is assigned; the memo's own fields in frame keep their
            // defaults.
            static_cast<ui::Control&>(frame) = *c;
            b.last = frame;
          },
          [&](ui::ProgressBar* c) {
            auto* w = static_cast<QProgressBar*>(b.widget);
            auto* last = Previous<ui::ProgressBar>(b);
            if (last && *last == *c) return;  // unchanged: nothing to touch
            SyncCommon(*c, last, w);
            if (!last || last->minimum != c->minimum || last->maximum != c->maximum)
              w->setRange(c->minimum, c->maximum);
            if (!last || last->position != c->position) w->setValue(c->position);
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::GroupBox* c) {
            auto* w = static_cast<QGroupBox*>(b.widget);
            auto* last = Previous<ui::GroupBox>(b);
            if (last && *last == *c) return;  // unchanged: nothing to touch
            SyncCommon(*c, last, w);
            if (!last || last->caption != c->caption) w->setTitle(Q(c->caption).trimmed());
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::ScrollBox* c) {
            auto* w = static_cast<QScrollArea*>(b.widget);
            auto* last = Previous<ui::ScrollBox>(b);
            if (last && *last == *c) return;  // unchanged: nothing to touch
            SyncCommon(*c, last, w);
            if (!last || last->contentHeight != c->contentHeight ||
                last->geometry.width != c->geometry.width) {
              // The content width leaves room for the vertical scroll bar: a 400-wide box with a
              // 17-pixel bar gives 383-wide content.
              const int bar = w->verticalScrollBar()->sizeHint().width();
              w->widget()->resize(c->geometry.width - bar, c->contentHeight);
            }
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::TabSheet* c) {
            auto* last = Previous<ui::TabSheet>(b);
            if (last && *last == *c) return;  // unchanged: nothing to touch
            // A tab page sits inside the QTabWidget's internal stack, so the tab widget is two
            // parents up. Visibility and enabled state go to the tab rather than through
            // SyncCommon. With no tab widget found, only the copy is updated.
            auto* tabs = qobject_cast<QTabWidget*>(
                b.widget->parentWidget() ? b.widget->parentWidget()->parentWidget() : nullptr);
            if (tabs) {
              const int index = tabs->indexOf(b.widget);
              if (!last || last->caption != c->caption) tabs->setTabText(index, Q(c->caption));
              if (!last || last->visible != c->visible) tabs->setTabVisible(index, c->visible);
              if (!last || last->enabled != c->enabled) tabs->setTabEnabled(index, c->enabled);
            }
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::PageControl* c) {
            auto* w = static_cast<QTabWidget*>(b.widget);
            auto* last = Previous<ui::PageControl>(b);
            // The current index is compared too, because the operator can change pages on the
            // widget directly.
            if (last && *last == *c && w->currentIndex() == c->activePage) return;
            SyncCommon(*c, last, w);
            if (!last || last->activePage != c->activePage || w->currentIndex() != c->activePage) {
              // Blocking currentChanged keeps a programmatic page switch from reaching the form's
              // page handler.
              const QSignalBlocker block(w);
              w->setCurrentIndex(c->activePage);
            }
            if (!last || !(*last == *c)) b.last = *c;
          },
          [&](ui::Chart* c) {
            auto* last = Previous<ui::Chart>(b);
            SyncCommon(*c, last, b.widget);
            // The chart compares itself against b.chart, so no early return is taken here.
            SyncChartView(static_cast<QCustomPlot*>(b.widget), *c, b.chart);
            // Only the frame is remembered here: the chart keeps its own mirror.
            ui::Chart frame;
            static_cast<ui::Control&>(frame) = *c;
            b.last = frame;
          },
          [&](ui::Picture* c) {
            auto* last = Previous<ui::Picture>(b);
            if (last && *last == *c) return;  // unchanged: nothing to touch
            SyncCommon(*c, last, b.widget);
            if (!last || !(*last == *c)) b.last = *c;
          },
      },
      b.entry->control);
  // This runs after every branch, including the early returns, because those only leave the
  // lambda.
  b.fresh = false;
}

}  // namespace rod::qt
