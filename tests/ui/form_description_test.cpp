/*
 * Tests for the form description that DescribeForm builds, plus two small control tests. The first
 * two tests check that entry names are unique, that each parent is described before its children,
 * that Find returns pointers into the Form it was given, and that FormBuilder throws
 * std::logic_error on a repeated name or an unknown parent. The third pins down the window's start
 * state: the order of its pages, the active page, captions, disabled or hidden controls, minimum
 * size, and entries for the controls that the resize rules move.
 */
#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "ui/form.h"

namespace rod::ui {
namespace {

TEST(FormDescription, NamesAreUniqueAndParentsComeFirst) {
  Form form;
  const FormDescription d = DescribeForm(form, {});
  std::set<std::string> seen;
  for (const auto& e : d.Entries()) {
    // insert(...).second is false when the name is already in seen, so any repeated name fails
    // here.
    EXPECT_TRUE(seen.insert(e.name).second) << "twice: " << e.name;
    if (!e.parent.empty()) {
      // The parent must already be in seen, meaning it was described earlier; a later or absent
      // parent fails.
      EXPECT_TRUE(seen.count(e.parent)) << e.name << " before " << e.parent;
    }
  }
}

TEST(FormDescription, RowsPointIntoTheFormTheyDescribe) {
  Form form;
  const FormDescription d = DescribeForm(form, {});
  const FormEntry* start = d.Find("B_Ch1Start");
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(std::holds_alternative<Button*>(start->control));
  // Compares addresses, so the entry must point at this form's own member.
  EXPECT_EQ(std::get<Button*>(start->control), &form.B_Ch1Start);
  EXPECT_EQ(d.Find("NoSuchControl"), nullptr);
  FormDescription dummy;
  FormBuilder b(dummy);
  Label l;
  b.AddLabel(l, "L", "", {}, "");
  // A second "L" is rejected even with an empty parent.
  EXPECT_THROW(b.AddLabel(l, "L", "", {}, ""), std::logic_error);
  // "NotYet" was never added, so naming it as a parent throws.
  EXPECT_THROW(b.AddLabel(l, "M", "NotYet", {}, ""), std::logic_error);
}

TEST(FormDescription, MainWindowAsTheOperatorFirstSeesIt) {
  Form f;
  const FormDescription d = DescribeForm(f, {});
  // The five pages, in this order.
  std::vector<std::string> pages;
  for (const auto& e : d.Entries())
    if (auto* t = std::get_if<TabSheet*>(&e.control)) pages.push_back((*t)->caption);
  EXPECT_EQ(pages,
            (std::vector<std::string>{"Задачи", "Графики", "Результаты", "Анализ", "Настройки"}));
  EXPECT_EQ(ActivePageCaption(f), "Анализ");
  EXPECT_EQ(f.GroupBxCtrlCh1.caption, " Управление ");
  EXPECT_EQ(f.B_Ch1Start.caption, "Пуск");
  EXPECT_EQ(f.B_Ch1Stop.caption, "Стоп");
  EXPECT_FALSE(f.B_Ch1Start.enabled);
  EXPECT_FALSE(f.B_Ch1Stop.enabled);
  EXPECT_FALSE(f.GroupB_RawView.visible);
  EXPECT_FALSE(f.GroupBClkRzOpn.visible);
  EXPECT_FALSE(f.Memo_Settings.visible);
  EXPECT_FALSE(f.MemoPrgCh1.visible);
  EXPECT_EQ(f.MF.minWidth, 880);
  EXPECT_EQ(f.MF.minHeight, 621);
  EXPECT_EQ(f.Edit_Ch1ClkSt.text, "10");
  EXPECT_EQ(f.Edit_Ch1ClkSt.maxLength, 8);
  // Every control the resize rules move is in the description.
  for (const char* name :
       {"GroupBxCtrlCh1",   "PageControl",   "GroupBoxSv",          "GroupBoxEndCh1",
        "GroupBoxPrgCh1",   "Edit_Ch1ClkSt", "B_PrgLoadCh1",        "B_PrgSaveCh1",
        "LabelClkStCh1",    "LabelPrgCh1",   "Label_Ch1PrgFName",   "ScrollBoxPrgCh1",
        "GroupBChartCHDCH", "ChartCHDCH",    "ButtonChartCHDCHbmp", "GroupB_ChartCHDCHSt",
        "GroupB_RawView",   "Memo_Ch1RAWRz", "Memo_Ch1ClkRz",       "Label_RAWNm",
        "Label_CLKNm",      "GroupBoxAnSt",  "GroupBoxChartAn",     "ChartAn",
        "ButtonChartAnBmp", "GroupBAnSt",    "GroupBClkRzOpn",      "CheckBoxSvMFPstn"})
    EXPECT_NE(d.Find(name), nullptr) << name;
}

TEST(Memo, GenerationChangesOnReplaceButNotOnAppend) {
  Memo m;
  const auto g0 = m.Generation();
  m.Append("a");
  // Append must keep the generation, while SetLines and Clear must each change it.
  EXPECT_EQ(m.Generation(), g0);
  m.SetLines({"x", "y"});
  EXPECT_NE(m.Generation(), g0);
  const auto g1 = m.Generation();
  m.Clear();
  EXPECT_NE(m.Generation(), g1);
  EXPECT_TRUE(m.Lines().empty());
}

TEST(ComboBox, TextIsTheSelectedItem) {
  ComboBox c;
  c.items = {"В", "мВ"};
  EXPECT_EQ(c.Text(), "");
  c.itemIndex = 1;
  // Index 1 picks the second item; 5 is past both items, so Text() is empty, as it is at the
  // start.
  EXPECT_EQ(c.Text(), "мВ");
  c.itemIndex = 5;
  EXPECT_EQ(c.Text(), "");
}

}  // namespace
}  // namespace rod::ui
