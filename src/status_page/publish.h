#pragma once
// The handler that feeds the status page from the MainWindow; it does nothing while no
// server runs.

namespace rod::app {
struct MainWindow;
}

namespace rod::status_page {

// Called by the display tick after it brought the window up to date: copies what the page
// shows into a new snapshot and publishes it.
void Publish(const app::MainWindow& mw);

}  // namespace rod::status_page
