#pragma once
// The two chart pages: "Графики" (the charge-discharge chart, its kind, colours and scales)
// and "Анализ" (the per-cycle chart, its quantities, colours and scales).

#include "ui/controls.h"

namespace rod::ui {

// Start colours of the charts, before any settings file is read.
inline constexpr Colour kChartUColour{0, 255, 0};
inline constexpr Colour kChartIColour{255, 0, 0};
inline constexpr Colour kChartPColour{0, 128, 0};
inline constexpr Colour kChartRColour{0, 0, 255};
inline constexpr Colour kChartEsrColour{255, 0, 255};
inline constexpr Colour kChartBackground{0, 0, 0};
inline constexpr Colour kChartGrid{64, 64, 64};
inline constexpr Colour kAnalysisLeftColour{0, 255, 0};
inline constexpr Colour kAnalysisRightColour{255, 0, 0};

// The items of ComboBChartCHDCH, in the order of their indices.
inline constexpr const char* kChartKinds[] = {
    "U(t), I(t)", "U(t), P(t)", "U(t), R(t)", "U(t), ESR(t)", "I(t), ESR(t)", "P(t), I(t)",
    "R(t), I(t)", "ESR(U)",     "ESR(I)",     "U(I)",         "I(U)"};

struct ChartsPageControls {
  ui::GroupBox GroupBChartCHDCH;  // " Графики заряда-разряда / развертки "
  ui::Chart ChartCHDCH;
  ui::Button ButtonChartCHDCHbmp;  // ".bmp"

  ui::ComboBox ComboBChartCHDCH;  // the chart kind
  // Colour panels and their captions, in the order U, I, P, R, ESR, grid, background.
  ui::Label LabelClrUCh1, LabelClrICh1, LabelClrPCh1, LabelClrRCh1, LabelClrEsr, LabelClrGrid,
      LabelClrGnd;
  ui::ColourPanel Panel_ClrUCh1, Panel_ClrICh1, Panel_ClrPCh1, Panel_ClrRCh1, Panel_ClrEsr,
      Panel_ClrGrid, Panel_ClrGnd;
  // The scale limits, one group per quantity.
  ui::GroupBox GroupB_ChrtU, GroupB_ChrtI, GroupB_ChrtP, GroupB_ChrtR, GroupB_ChrtEsr;
  ui::Edit EditChartCHDCHUMax, EditChartCHDCHUMin, EditChartCHDCHIMax, EditChartCHDCHIMin,
      EditChartCHDCHPMax, EditChartCHDCHPMin, EditChartCHDCHRMax, EditChartCHDCHRMin,
      EditChartCHDCHEsrMax, EditChartCHDCHEsrMin;
  ui::GroupBox GroupB_ChartCHDCHSt;
  ui::CheckBox CheckB_ChrtPnts;  // "Точки"
  ui::Button Button_ChrtCh1Clr;  // "Очистить"
};

struct AnalysisPageControls {
  ui::GroupBox GroupBoxChartAn;
  ui::Chart ChartAn;
  ui::Button ButtonChartAnBmp;  // ".bmp"

  ui::GroupBox GroupBAnL;  // " Шкала слева "
  ui::RadioButton RadioBAnLESRa, RadioBAnLQ, RadioBAnLE, RadioBAnLC, RadioBAnLESRc, RadioBAnLESRd,
      RadioBAnLIlk, RadioBAnLEFq, RadioBAnLEFe, RadioBAnLNone;
  ui::GroupBox GroupBAnR;  // " Шкала справа "
  ui::RadioButton RadioBAnRESRa, RadioBAnRQ, RadioBAnRE, RadioBAnRC, RadioBAnRESRc, RadioBAnRESRd,
      RadioBAnRIlk, RadioBAnREFq, RadioBAnREFe, RadioBAnRNone;

  ui::GroupBox GroupBAnSt;  // colours, markers, hidden cycles
  ui::Label LabelClrAn, LabelClrAnGnd, LabelClrAnGrid;
  ui::ColourPanel Panel_ClrAnLCh1, Panel_ClrAnRCh1, Panel_ClrAnGnd, Panel_ClrAnGrid;
  ui::CheckBox CheckB_AnChrtPnts;  // "Точки"
  ui::CheckBox CheckB_Clk0Hd;      // "Скрыть Ц0"
  ui::CheckBox CheckB_Clk1Hd;      // "Скрыть Ц1"

  ui::GroupBox GroupBoxAnSt;  // " Настройка вертикальных шкал "
  ui::Label LabelAnESR, LabelAnQ, LabelAnE, LabelAnC, LabelAnIlk, LabelAnEFq, LabelAnEFe;
  ui::Edit Edit_AnESR1, Edit_AnESR2, Edit_AnQ1, Edit_AnQ2, Edit_AnE1, Edit_AnE2, Edit_AnC1,
      Edit_AnC2, Edit_AnIlk1, Edit_AnIlk2, Edit_AnEFq1, Edit_AnEFq2, Edit_AnEFe1, Edit_AnEFe2;
};

}  // namespace rod::ui
