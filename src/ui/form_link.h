#pragma once
// The group " TCP " on the page "Настройки": the instrument's address and the connection
// buttons.

#include "ui/controls.h"

namespace rod::ui {

struct LinkControls {
  ui::Label Label_Server_IP;         // "IP Прибора:"
  ui::Edit Edit_Server_IP;           // the instrument's address, typed by the operator
  ui::Button BConnect;               // "Подключиться"
  ui::Button BDisconnect;            // "Разъединить"
  ui::CheckBox CheckBoxAutoConnect;  // "Подключаться автоматически"
  ui::Label Label_Client_IP;         // "IP ПК:" and this computer's address (display tick)
};

}  // namespace rod::ui
