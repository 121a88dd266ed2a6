/*
 * Draws a read-only, scrollable, selectable view straight from the memo's lines, converting only
 * the rows in view at paint time. Sync compares the memo's generation and line count with what was
 * last taken in: appended lines are measured incrementally and followed at the bottom, a new
 * generation resets the measure and the selection. Columns and pixels convert through one fixed
 * character width, so At maps a mouse point to a line and column, and TextBetween turns two
 * positions into text for copying and for toPlainText.
 */
#include "qt/memo_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace rod::qt {

namespace {

constexpr int kMargin = 4;  // pixels left of the text, as a plain text edit keeps

// Characters of a UTF-8 line: every byte that does not continue a sequence.
std::size_t Characters(const std::string& line) {
  return static_cast<std::size_t>(
      std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

QString LineText(const std::string& line) {
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

}  // namespace

MemoView::MemoView(const ui::Memo& memo, QWidget* parent)
    : QAbstractScrollArea(parent), memo_(memo) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette p = viewport()->palette();
  p.setColor(QPalette::Window, p.color(QPalette::Base));
  viewport()->setPalette(p);
  viewport()->setAutoFillBackground(true);
  generation_ = memo_.Generation() + 1;  // the first Sync takes every line
}

void MemoView::Sync() {
  const auto& lines = memo_.Lines();
  // Same generation means the memo only appended, or shrank, since the last Sync.
  const bool sameText = generation_ == memo_.Generation();
  if (sameText && lines_ == lines.size()) return;
  // Appends wait for the interval; new lines (a reload, a clear) are shown at once.
  if (sameText && lastSync_.isValid() && lastSync_.elapsed() < intervalMs_) {
    // The flag keeps at most one timer pending, however many Syncs arrive within the interval.
    if (!deferred_) {
      deferred_ = true;
      // With the default 40 ms interval and 15 ms since the last sync the wait is 25 ms; the floor
      // of 1 keeps it positive.
      const int wait = intervalMs_ - static_cast<int>(lastSync_.elapsed());
      // The timer is tied to this widget as context, so it does not fire after the view is
      // destroyed.
      QTimer::singleShot(std::max(wait, 1), this, [this] {
        deferred_ = false;
        Sync();
      });
    }
    return;
  }
  // The interval is measured from each real sync, not from the deferred calls.
  lastSync_.start();
  // Only lines past those already measured are scanned; a shrink within the same generation falls
  // to the full re-measure.
  if (sameText && lines.size() > lines_) {
    Measure(lines_);
  } else {
    // Old positions may name lines that changed, so the selection and any drag are dropped.
    maxColumns_ = 0;
    hasSelection_ = selecting_ = false;
    Measure(0);
  }
  generation_ = memo_.Generation();
  lines_ = lines.size();
  syncing_ = true;  // one repaint below, not one per bar change
  UpdateBars();
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());  // the newest line in view
  syncing_ = false;
  viewport()->update();
}

// Painting reads the bar values directly, so any scroll is just a repaint; during Sync the single
// update at its end suffices.
void MemoView::scrollContentsBy(int, int) {
  if (!syncing_) viewport()->update();
}

void MemoView::Measure(std::size_t from) {
  const auto& lines = memo_.Lines();
  for (std::size_t i = from; i < lines.size(); ++i)
    maxColumns_ = std::max(maxColumns_, Characters(lines[i]));
}

std::size_t MemoView::Count() const {
  // Guards against a memo that shrank before the next Sync, so paint and At never index past its
  // end.
  return std::min(lines_, memo_.Lines().size());
}

int MemoView::LineHeight() const {
  // The floor of one keeps divisions in VisibleLines and At from dividing by zero.
  return std::max(1, fontMetrics().lineSpacing());
}

int MemoView::CharWidth() const {
  // Every character is taken to be as wide as a digit zero, so a column converts to pixels with
  // one multiplication.
  return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

std::size_t MemoView::VisibleLines() const {
  // Example: a 200-pixel viewport with 16-pixel lines shows 12 lines; never fewer than 1.
  return static_cast<std::size_t>(std::max(1, viewport()->height() / LineHeight()));
}

std::size_t MemoView::FirstVisibleLine() const {
  return static_cast<std::size_t>(verticalScrollBar()->value());
}

void MemoView::UpdateBars() {
  const auto visible = VisibleLines();
  // Example: 100 lines with 12 visible give a range of 0..88, so the maximum shows the last 12
  // lines.
  const std::size_t hidden = lines_ > visible ? lines_ - visible : 0;
  verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::size_t>(hidden, INT32_MAX)));
  verticalScrollBar()->setPageStep(static_cast<int>(visible));
  verticalScrollBar()->setSingleStep(1);
  // Example: a longest line of 50 characters at 8 pixels plus two 4-pixel margins is 408 pixels; a
  // 300-pixel viewport gives a range of 108.
  const long long width = static_cast<long long>(maxColumns_) * CharWidth() + 2 * kMargin;
  horizontalScrollBar()->setRange(
      0, static_cast<int>(std::clamp<long long>(width - viewport()->width(), 0, INT32_MAX)));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(CharWidth());
}

void MemoView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Read before UpdateBars changes the maximum, so a view that was following the newest line keeps
  // following it.
  const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
  UpdateBars();
  if (atEnd) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void MemoView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // A new font changes the line height and character width, so the ranges are recomputed.
  if (event->type() == QEvent::FontChange) UpdateBars();
}

void MemoView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const auto& lines = memo_.Lines();
  const std::size_t count = Count();
  const int h = LineHeight(), w = CharWidth();
  const int ascent = fontMetrics().ascent();
  const int x0 = kMargin - horizontalScrollBar()->value();
  // Ordered so a selection dragged upwards paints the same as one dragged downwards.
  const Position from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
  const QPalette& pal = palette();
  const QColor text =
      isEnabled() ? pal.color(QPalette::Text) : pal.color(QPalette::Disabled, QPalette::Text);
  const std::size_t first = FirstVisibleLine();
  // One row more than fits is drawn, so a partly visible last line still shows.
  for (std::size_t i = first, row = 0; i < count && row <= VisibleLines(); ++i, ++row) {
    const int y = static_cast<int>(row) * h;
    const QString line = LineText(lines[i]);
    if (hasSelection_ && i >= from.line && i <= to.line) {
      const std::size_t a = i == from.line ? from.column : 0;
      // On every selected line but the last, the highlight runs one column past the text to mark
      // the line break.
      const std::size_t b = i == to.line ? to.column : static_cast<std::size_t>(line.size()) + 1;
      if (b > a)
        painter.fillRect(x0 + static_cast<int>(a) * w, y, static_cast<int>(b - a) * w, h,
                         pal.color(QPalette::Highlight));
    }
    painter.setPen(text);
    painter.drawText(x0, y + ascent, line);
    if (hasSelection_ && i >= from.line && i <= to.line) {
      // The selected characters again, in the highlighted text colour.
      const std::size_t a = i == from.line ? from.column : 0;
      // Capped at the line's length so the overdrawn text never asks for characters past the end.
      const std::size_t b =
          i == to.line ? std::min<std::size_t>(to.column, line.size()) : line.size();
      if (b > a) {
        painter.setPen(pal.color(QPalette::HighlightedText));
        painter.drawText(x0 + static_cast<int>(a) * w, y + ascent,
                         line.mid(static_cast<qsizetype>(a), static_cast<qsizetype>(b - a)));
      }
    }
  }
}

MemoView::Position MemoView::At(QPoint p) const {
  Position at;
  const std::size_t count = Count();
  if (count == 0) return at;
  const long long row = p.y() < 0 ? -1 : p.y() / LineHeight();
  const long long line = static_cast<long long>(FirstVisibleLine()) + row;
  at.line =
      static_cast<std::size_t>(std::clamp<long long>(line, 0, static_cast<long long>(count) - 1));
  const int x = p.x() - kMargin + horizontalScrollBar()->value();
  // Rounds to the nearest boundary: x = 13 with 8-pixel characters gives (13 + 4) / 8 = 2, so a
  // click past the middle of a character lands after it.
  const long long column = (x + CharWidth() / 2) / CharWidth();
  const auto length = static_cast<long long>(Characters(memo_.Lines()[at.line]));
  // Clicking beyond the end of a line places the column at its end.
  at.column = static_cast<std::size_t>(std::clamp<long long>(column, 0, length));
  return at;
}

void MemoView::Select(Position anchor, Position cursor) {
  anchor_ = anchor;
  cursor_ = cursor;
  // Equal positions mean no selection, so a plain click clears any highlight.
  hasSelection_ = anchor_ != cursor_;
  viewport()->update();
}

void MemoView::SelectAll() {
  const std::size_t count = Count();
  if (count == 0) return;
  Select({0, 0}, {count - 1, Characters(memo_.Lines()[count - 1])});
}

void MemoView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Position at = At(event->position().toPoint());
  // Shift extends only an existing selection; otherwise the click starts a new, empty one at the
  // point.
  if (event->modifiers() & Qt::ShiftModifier && hasSelection_)
    Select(anchor_, at);
  else
    Select(at, at);
  // Mouse moves extend the selection only after a left press here.
  selecting_ = true;
}

void MemoView::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint p = event->position().toPoint();
  // Dragging past the edge scrolls, as a text edit does.
  if (p.y() < 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
  if (p.y() > viewport()->height()) verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
  Select(anchor_, At(p));
}

void MemoView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click takes the whole line.
  const Position at = At(event->position().toPoint());
  // At returns {0, 0} on an empty memo, so the count is checked before the line is indexed.
  if (Count() == 0) return;
  Select({at.line, 0}, {at.line, Characters(memo_.Lines()[at.line])});
}

QString MemoView::TextBetween(Position from, Position to) const {
  // Accepts the positions in either order.
  if (to < from) std::swap(from, to);
  const auto& lines = memo_.Lines();
  QString out;
  // Stops at Count, so a position past the memo's end yields only the lines that exist.
  for (std::size_t i = from.line; i <= to.line && i < Count(); ++i) {
    const QString line = LineText(lines[i]);
    const auto a = static_cast<qsizetype>(i == from.line ? from.column : 0);
    const qsizetype b = i == to.line ? static_cast<qsizetype>(to.column) : line.size();
    if (i > from.line) out += QLatin1Char('\n');
    // A start column past the end column gives an empty piece rather than a negative length.
    out += line.mid(a, std::max<qsizetype>(0, b - a));
  }
  return out;
}

QString MemoView::SelectedText() const {
  return hasSelection_ ? TextBetween(anchor_, cursor_) : QString();
}

QString MemoView::toPlainText() const {
  const std::size_t count = Count();
  if (count == 0) return {};
  return TextBetween({0, 0}, {count - 1, Characters(memo_.Lines()[count - 1])});
}

void MemoView::Copy() const {
  if (hasSelection_) QApplication::clipboard()->setText(SelectedText());
}

void MemoView::keyPressEvent(QKeyEvent* event) {
  // Copy, select-all and the document's start and end are handled here; everything else goes to
  // the base class.
  if (event->matches(QKeySequence::Copy)) {
    Copy();
  } else if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
    verticalScrollBar()->setValue(0);
  } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  } else {
    QAbstractScrollArea::keyPressEvent(event);  // arrows and pages move the bars
  }
}

void MemoView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  // The copy action is disabled without a selection; select-all is always offered.
  QAction* copy = menu.addAction("Копировать", [this] { Copy(); });
  copy->setEnabled(hasSelection_);
  menu.addAction("Выделить всё", [this] { SelectAll(); });
  menu.exec(event->globalPos());
}

}  // namespace rod::qt
