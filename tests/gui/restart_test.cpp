// The window restarts where it was closed: it is closed in a working directory and a new one
// is started there, as the operator closes the application in the evening and starts it in
// the morning.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <filesystem>

#include "app/main_window.h"
#include "app/shell.h"
#include "gui_input.h"
#include "platform/text_file.h"
#include "qt/form_window.h"
#include "qt/memo_view.h"
#include "qt/qt_host.h"
#include "qt/window_style.h"

namespace rod::qt {
namespace {

namespace fs = std::filesystem;

struct Session {
  Session() {
    app::StartUp(mw);
    window = std::make_unique<FormWindow>(mw);
    host.SetDialogParent(window.get());
    CentreOnScreen(*window);
    window->SyncAll();
    window->show();
  }
  template <class W>
  W* Widget(const char* name) {
    return qobject_cast<W*>(window->WidgetOf(name));
  }
  QtHost host;
  app::MainWindow mw{host};
  std::unique_ptr<FormWindow> window;
};

class RestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("rod_restart_" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    home_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  fs::path dir_, home_;
};

TEST_F(RestartTest, TheWindowComesBackAsItWasClosed) {
  const std::string raw = (dir_ / "cell-00000002.txt").string();
  ASSERT_TRUE(platform::WriteTextLines(raw, {"Прибор: ЗЕМБА IP10.0.0.2", "       2   CHCC"}));
  {
    Session first;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.window.get()));
    // The operator's changes through the widgets.
    first.Widget<QTabWidget>("PageControl")->setCurrentIndex(1);  // "Графики"
    first.window->resize(1000, 700);
    first.Widget<QCheckBox>("CheckBoxSvMFPstn")->click();
    first.window->move(120, 90);
    QApplication::processEvents();
    // What a test left: a step row, the results-saving controls, the results files.
    ui::Form& f = first.mw.form;
    f.StepRows[2].ComboBMd.itemIndex = 1;
    f.StepRows[2].EditVl.text = "0.2";
    f.Edit_ObjName.text = "Элемент №3";
    f.ComboB_TmFrmt.itemIndex = 2;
    first.mw.run.rawFile.name = raw;
    first.window->close();
  }
  Session second;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(second.window.get()));
  QApplication::processEvents();
  EXPECT_EQ(second.Widget<QTabWidget>("PageControl")->currentIndex(), 1);
  EXPECT_EQ(second.window->size(), QSize(1000, 700));
  EXPECT_EQ(second.window->pos(), QPoint(120, 90));
  // Not kept: the next close leaves the position as it was unless asked again.
  EXPECT_FALSE(second.Widget<QCheckBox>("CheckBoxSvMFPstn")->isChecked());
  EXPECT_EQ(second.Widget<QLineEdit>("EditPrgVlStp01")->text(), "0.2");
  EXPECT_EQ(second.Widget<QLineEdit>("Edit_ObjName")->text(), "Элемент №3");
  EXPECT_EQ(second.Widget<QComboBox>("ComboB_TmFrmt")->currentIndex(), 2);
  EXPECT_TRUE(second.Widget<MemoView>("Memo_Ch1RAWRz")->toPlainText().contains("       2   CHCC"));
}

}  // namespace
}  // namespace rod::qt
