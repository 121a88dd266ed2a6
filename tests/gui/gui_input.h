#pragma once
// The operator's mouse and keys, delivered to a widget as press and release events through
// the application's event dispatch. Needs only Qt Widgets, so the window tests build wherever
// the window does (the Windows toolkit is built without Qt Test); the waits for a window and
// for a condition are Qt's own (Widgets and Core).

#include <qtestsupport_core.h>     // IWYU pragma: export (QTest::qWait, QTest::qWaitFor)
#include <qtestsupport_widgets.h>  // IWYU pragma: export (QTest::qWaitForWindowExposed)
#include <QPoint>
#include <QString>
#include <QWidget>

namespace rod::qt {

// A left click at `at` (the widget's centre when not given); the widget takes the focus as a
// click gives it.
void MouseClick(QWidget* widget, QPoint at = QPoint(-1, -1));

// One key with modifiers, pressed and released.
void KeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Text typed key by key (ASCII: digits, letters, punctuation).
void KeyClicks(QWidget* widget, const QString& text);

}  // namespace rod::qt
