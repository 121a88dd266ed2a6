/*
 * Builds the whole window's description by running each area's Describe function, in a fixed
 * order, on one FormBuilder that records into a single FormDescription. It also maps PageControl's
 * selected page index to the caption of that page's tab.
 */
#include "ui/form.h"

namespace rod::ui {

FormDescription DescribeForm(Form& form, const InitialTexts& texts) {
  FormDescription description;
  FormBuilder b(description);
  // Order matters: the builder throws when a control names a parent not yet recorded, so an area
  // whose controls sit in another area's container must run after that area.
  DescribeShell(form, b);
  DescribeTasksPage(form, b);
  DescribeChartsPage(form, b);
  DescribeResultsPage(form, b, texts);
  DescribeAnalysisPage(form, b);
  DescribeSettingsPage(form, b);
  DescribeLinkControls(form, b);
  DescribeStepRows(form, b);
  DescribeResultsSaving(form, b);
  DescribeStatusControls(form, b);
  DescribeResultsReview(form, b);
  DescribeCalibrationControls(form, b);
  return description;
}

const std::string& ActivePageCaption(const Form& f) {
  // A static empty string, so the returned reference stays valid after return when activePage is
  // outside the five pages, for example -1.
  static const std::string kNone;
  switch (f.PageControl.activePage) {
    case kPageTasks:
      return f.TabSheet.caption;
    case kPageCharts:
      return f.TabSheet3.caption;
    case kPageResults:
      return f.TabSheet5.caption;
    case kPageAnalysis:
      return f.TabSheetAnalysis.caption;
    case kPageSettings:
      return f.TabSheetSettings.caption;
    default:
      return kNone;
  }
}

}  // namespace rod::ui
