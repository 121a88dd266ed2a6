#pragma once

#include <QApplication>
#include <QWidget>

namespace rod::qt {

// The application's look: one compact font and a calm light palette for every window.
void ApplyWindowStyle(QApplication& application);

// Puts a window in the middle of its screen's available area.
void CentreOnScreen(QWidget& window);

}  // namespace rod::qt
