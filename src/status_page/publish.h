#pragma once
// The handlers that feed the status page from the MainWindow. Both do nothing while no
// server runs.

#include <string>

namespace rod::app {
struct MainWindow;
}

namespace rod::status_page {

// Called by the display tick after it brought the window up to date: copies what the page
// shows into a new snapshot and publishes it.
void Publish(const app::MainWindow& mw);

// Called where a message for the operator is queued.
void NoteMessage(const std::string& text, const char* kind = "");

}  // namespace rod::status_page
