/*
 * Builds Qt mouse and key events by hand and delivers each one with QApplication::sendEvent, so
 * the widget has handled it before the call returns; the helpers need no Qt Test.
 */
#include "gui_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace rod::qt {

void MouseClick(QWidget* widget, QPoint at) {
  // The default point (-1, -1) stands for the centre; a 100×20 widget is clicked at (49, 9).
  if (at == QPoint(-1, -1)) at = widget->rect().center();
  // Only a widget that accepts click focus takes it, as with a real click.
  if (widget->focusPolicy() & Qt::ClickFocus) widget->setFocus(Qt::MouseFocusReason);
  const QPoint global = widget->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
  // Lets posted work caused by the click, such as repaints, run before the test checks.
  QApplication::processEvents();
}

namespace {
void SendKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(widget, &release);
}
}  // namespace

void KeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  // A key with Ctrl or Alt types no text; a lone letter key types its lower-case letter.
  QString text;
  if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)) && key >= Qt::Key_Space &&
      key <= Qt::Key_AsciiTilde)
    text = QChar(key).toLower();
  SendKey(widget, key, modifiers, text);
}

void KeyClicks(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    // Qt's key codes for ASCII are the upper-case characters' codes.
    const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
    SendKey(widget, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
  }
}

}  // namespace rod::qt
