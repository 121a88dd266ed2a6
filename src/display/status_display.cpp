#include "app/main_window.h"
#include "app/timer_handlers.h"

namespace rod::app {

// The display tick: the one place where the window is brought up to date from the state.
void TimerRdrTimer(MainWindow& mw) {
  ui::Form& f = mw.form;
  f.MF.caption = "Qd1 АНАЛИЗАТОР ХИМИЧЕСКИХ ИСТОЧНИКОВ ТОКА ЗЕМБА";
  f.GroupB_RawView.visible = ui::ActivePageCaption(f) == "Графики";
  f.GroupBClkRzOpn.visible = ui::ActivePageCaption(f) == "Анализ";
}

}  // namespace rod::app
