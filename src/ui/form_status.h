/*
 * Declares the caption and value labels and the progress bar that DescribeStatusControls places in
 * GroupBoxMemory.
 */
#pragma once
// The instrument's memory, clock and operating hours on the page "Настройки".

#include "ui/controls.h"

namespace rod::ui {

struct StatusControls {
  ui::Label LabelEEKpCaption, LabelEEKpCntCaption, LabelEEKpCntPntCaption;
  ui::Label LabelEEKpCnt, LabelEEKpCntPnt;
  ui::Label LabelFLASHKp80PntCaption, LabelFLASHKp80Pnt;
  ui::Label LabelFLASHKpOvfCaption, LabelFLASHKpOvf;
  ui::Label LabelFLASHKpBftOvfCaption, LabelFLASHKpBftOvf;
  ui::Label LabelFLASHAlCaption, LabelFLASHAl;
  // A caption label despite its name; it is placed left of ProgressBarEEKp in the same row.
  ui::Label ProgressBarEEKpCaption;
  ui::ProgressBar ProgressBarEEKp;
  ui::Label Label_DTimeCaption, Label_DTime;
  ui::Label LabelPntTmStpCaption, LabelPntTmStp;
  ui::Label Label_OPERTimeCaption, Label_OPERTime;
};

}  // namespace rod::ui
