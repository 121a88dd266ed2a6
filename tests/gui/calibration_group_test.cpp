// The calibration group in the window: the password field hides what is typed, a running step
// shows its connection picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

#include "app/main_window.h"
#include "app/shell.h"
#include "display/status_display.h"
#include "gui_input.h"
#include "qt/connection_picture.h"
#include "qt/form_window.h"
#include "qt/qt_host.h"

namespace rod::qt {
namespace {

TEST(CalibrationGroup, PasswordFieldShowsStarsAndStepsShowTheirPictures) {
  QtHost host;
  app::MainWindow mw{host};
  app::StartUp(mw);
  FormWindow window(mw);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  auto* password = qobject_cast<QLineEdit*>(window.WidgetOf("EditPASSWORD"));
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(password->maxLength(), 4);
  for (const char* name : {"PanelClUP", "PanelClUN", "PanelClIP"})
    EXPECT_NE(dynamic_cast<ConnectionPicture*>(window.WidgetOf(name)), nullptr) << name;

  window.Run([](app::MainWindow& w) {
    w.link.connection.connected = true;
    w.link.connection.watchdogCount = 0;  // the link holds for the rest of the test
    w.form.PageControl.activePage = ui::kPageSettings;
    w.calibration.CalibrationActive = true;
    w.calibration.CalibrationStep = 132;
    display::TimerRdrTimer(w);
  });
  EXPECT_TRUE(window.WidgetOf("PanelClUP")->isVisible());
  EXPECT_FALSE(window.WidgetOf("PanelClIP")->isVisible());
  QDir().mkpath(ROD_SCREENSHOT_DIR);
  QApplication::processEvents();
  EXPECT_TRUE(window.grab().save(QString(ROD_SCREENSHOT_DIR) + "/calibration-step.png"));
}

}  // namespace
}  // namespace rod::qt
