// rod: the operator's window.

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <clocale>
#include <exception>

#include "app/main_window.h"
#include "app/shell.h"
#include "qt/form_window.h"
#include "qt/qt_host.h"
#include "qt/window_style.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Dodurivova ROD");
  QApplication::setApplicationDisplayName("Dodurivova ROD");
  // Qt adopts the user's locale for the C library; numbers here are always written with ".".
  std::setlocale(LC_NUMERIC, "C");
  rod::qt::ApplyWindowStyle(application);

  try {
    rod::qt::QtHost host;
    rod::app::MainWindow mw(host);
    rod::app::StartUp(mw);
    rod::qt::FormWindow window(mw);
    host.SetDialogParent(&window);
    rod::qt::CentreOnScreen(window);
    window.SyncAll();
    window.show();
    return application.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "Dodurivova ROD", QString::fromUtf8(e.what()));
    return 1;
  }
}
