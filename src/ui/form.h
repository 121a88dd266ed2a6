#pragma once
// Every control of the main window, as typed fields: form.LabelCh1Mode, form.B_Ch1Start, ...
// Each area of the window is its own struct, described in its own file.

#include "ui/form_calibration.h"
#include "ui/form_description.h"
#include "ui/form_link.h"
#include "ui/form_pages.h"
#include "ui/form_results_saving.h"
#include "ui/form_review.h"
#include "ui/form_shell.h"
#include "ui/form_status.h"
#include "ui/form_step_rows.h"

namespace rod::ui {

struct Form : ShellControls,
              TasksPageControls,
              ChartsPageControls,
              ResultsPageControls,
              AnalysisPageControls,
              SettingsPageControls,
              LinkControls,
              StatusControls,
              StepRowsControls,
              ResultsSavingControls,
              ResultsReviewControls,
              CalibrationControls {};

// Page indices of PageControl, in the order of the tabs.
enum PageIndex : int { kPageTasks = 0, kPageCharts, kPageResults, kPageAnalysis, kPageSettings };

// The initial texts that other subsystems own.
struct InitialTexts {
  std::string rawHeader;    // Label_RAWNm: the RAW columns' header
  std::string cycleHeader;  // Label_CLKNm: the cycle columns' header
};

// Sets every control of `form` to its initial value and returns the description rows
// (pointing into `form`), parents before children.
FormDescription DescribeForm(Form& form, const InitialTexts& texts);

// The caption of the selected page ("" if none).
const std::string& ActivePageCaption(const Form& form);

// Parts of DescribeForm, one per area of the window.
void DescribeShell(Form& f, FormBuilder& b);
void DescribeTasksPage(Form& f, FormBuilder& b);
void DescribeChartsPage(Form& f, FormBuilder& b);
void DescribeResultsPage(Form& f, FormBuilder& b, const InitialTexts& texts);
void DescribeAnalysisPage(Form& f, FormBuilder& b);
void DescribeSettingsPage(Form& f, FormBuilder& b);
void DescribeLinkControls(Form& f, FormBuilder& b);
void DescribeStatusControls(Form& f, FormBuilder& b);
void DescribeCalibrationControls(Form& f, FormBuilder& b);

}  // namespace rod::ui
