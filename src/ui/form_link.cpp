/*
 * Places the six connection controls in GroupBoxTCP: the instrument address caption and edit,
 * connect and disconnect buttons, an unchecked auto-connect box and this computer's address label.
 */
#include "ui/form.h"

namespace rod::ui {

void DescribeLinkControls(Form& f, FormBuilder& b) {
  const std::string group = "GroupBoxTCP";
  b.AddLabel(f.Label_Server_IP, "Label_Server_IP", group, {12, 26, 72, 14}, "IP Прибора:");
  b.AddEdit(f.Edit_Server_IP, "Edit_Server_IP", group, {88, 22, 128, 21}, "");
  b.AddButton(f.BConnect, "BConnect", group, {12, 54, 134, 25}, "Подключиться");
  b.AddButton(f.BDisconnect, "BDisconnect", group, {154, 54, 134, 25}, "Разъединить");
  b.AddCheckBox(f.CheckBoxAutoConnect, "CheckBoxAutoConnect", group, {12, 88, 276, 18},
                "Подключаться автоматически", false);
  // Spans 12 to 288, the right edge of BDisconnect (154 + 134).
  b.AddLabel(f.Label_Client_IP, "Label_Client_IP", group, {12, 118, 276, 14}, "IP ПК:");
}

}  // namespace rod::ui
