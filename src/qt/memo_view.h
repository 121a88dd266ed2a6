#pragma once
// A results memo that shows the core's lines where they are: nothing is copied into the
// widget, each paint turns only the visible lines into text. The operator scrolls (wheel,
// bars, keys), selects with the mouse (Shift+click extends, Ctrl+A takes all) and copies
// (Ctrl+C or the context menu); while lines arrive the newest stays in view.

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <cstddef>
#include <cstdint>

#include "ui/controls.h"

namespace rod::qt {

class MemoView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit MemoView(const ui::Memo& memo, QWidget* parent = nullptr);

  // Brings the view up to the memo's lines: appended lines scroll the newest into view, new
  // lines (another generation) start afresh. While lines stream in (a backlog drains at 200
  // ticks a second) the view follows at most every `interval` ms, which the eye cannot tell
  // from every tick but which spares the painting of each.
  void Sync();
  void SetSyncInterval(int ms) { intervalMs_ = ms; }

  struct Position {
    std::size_t line = 0;
    std::size_t column = 0;  // characters (not bytes) into the line
    friend auto operator<=>(const Position&, const Position&) = default;
  };

  // The text between two positions, lines joined by "\n".
  QString TextBetween(Position from, Position to) const;
  QString SelectedText() const;
  QString toPlainText() const;  // every line
  void SelectAll();
  void Select(Position anchor, Position cursor);
  void Copy() const;
  // The first line shown.
  std::size_t FirstVisibleLine() const;
  std::size_t VisibleLines() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateBars();
  void Measure(std::size_t from);
  Position At(QPoint viewportPoint) const;
  // The lines shown: those taken into account, as far as the memo still holds them.
  std::size_t Count() const;
  int LineHeight() const;
  int CharWidth() const;

  const ui::Memo& memo_;
  std::uint64_t generation_ = 0;
  std::size_t lines_ = 0;       // lines of the memo taken into account
  std::size_t maxColumns_ = 0;  // characters of the longest line
  bool selecting_ = false;
  bool hasSelection_ = false;
  Position anchor_, cursor_;
  int intervalMs_ = 40;
  QElapsedTimer lastSync_;
  bool deferred_ = false;  // a Sync is due when the interval has passed
  bool syncing_ = false;
};

}  // namespace rod::qt
