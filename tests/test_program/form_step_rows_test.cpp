/*
 * Checks the form's step rows: the naming pattern of their controls, that the form description
 * lists every control of every row under its group and points at that very member, the values and
 * flags the controls start with, and their layout in the three groups. Rows 0 and 1 sit in the
 * preparation group, rows 2 to 36 in the program scroll box and rows 37 to 39 in the completion
 * group, as the tests' choice of parent shows.
 */
#include "ui/form_step_rows.h"

#include <gtest/gtest.h>

#include <variant>

#include "ui/form.h"

namespace rod::ui {
namespace {

class StepRowsForm : public ::testing::Test {
 protected:
  // f is declared before d, so the form is built before it is described; swapping the two members
  // would describe a form not yet constructed.
  StepRowsForm() : d(DescribeForm(f, {})) {}
  template <class C>
  const C* Described(const std::string& name, const std::string& parent) {
    // Finds the control by name, checks its parent, and returns it only when the variant holds the
    // expected kind; each miss adds a failure and returns nullptr, which then fails the pointer
    // comparison as well.
    const FormEntry* e = d.Find(name);
    if (!e) {
      ADD_FAILURE() << "not described: " << name;
      return nullptr;
    }
    EXPECT_EQ(e->parent, parent) << name;
    auto* const* c = std::get_if<C*>(&e->control);
    if (!c) ADD_FAILURE() << "wrong kind: " << name;
    return c ? *c : nullptr;
  }
  Form f;
  FormDescription d;
};

TEST_F(StepRowsForm, NamesFollowTheAreaRoleRowPattern) {
  // Numbers restart in each group: row 0 is preparation 01, row 2 program 01, row 36 program 35,
  // row 37 completion 01.
  EXPECT_EQ(StepRowControlName(0, "ComboB", "Md"), "ComboBPrpMdStp01");
  EXPECT_EQ(StepRowControlName(1, "Edit", "Vl"), "EditPrpVlStp02");
  EXPECT_EQ(StepRowControlName(2, "ComboB", "Md"), "ComboBPrgMdStp01");
  EXPECT_EQ(StepRowControlName(36, "CheckB", "dU"), "CheckBPrgdUStp35");
  EXPECT_EQ(StepRowControlName(37, "Label", "1"), "LabelEnd1Stp01");
  EXPECT_EQ(StepRowControlName(39, "ComboB", "IRng"), "ComboBEndIRngStp03");
}

TEST_F(StepRowsForm, EveryRowIsDescribedInItsGroupAndPointsToItsControls) {
  for (std::size_t k = 0; k < kStepRowCount; ++k) {
    SCOPED_TRACE(k);
    const std::string parent = k < 2    ? "GroupBoxPrpCh1"
                               : k < 37 ? "ScrollBoxPrgCh1"
                                        : "GroupBoxEndCh1";
    StepRowControls& r = f.StepRows[k];
    auto name = [k](const char* prefix, const char* role) {
      return StepRowControlName(k, prefix, role);
    };
    EXPECT_EQ(Described<ComboBox>(name("ComboB", "Md"), parent), &r.ComboBMd);
    EXPECT_EQ(Described<Edit>(name("Edit", "Vl"), parent), &r.EditVl);
    EXPECT_EQ(Described<ComboBox>(name("ComboB", "Vl"), parent), &r.ComboBVl);
    EXPECT_EQ(Described<Label>(name("Label", "1"), parent), &r.Label1);
    EXPECT_EQ(Described<Edit>(name("Edit", "Prm1"), parent), &r.EditPrm1);
    EXPECT_EQ(Described<ComboBox>(name("ComboB", "Prm1"), parent), &r.ComboBPrm1);
    EXPECT_EQ(Described<Label>(name("Label", "2"), parent), &r.Label2);
    EXPECT_EQ(Described<Edit>(name("Edit", "Prm2"), parent), &r.EditPrm2);
    EXPECT_EQ(Described<ComboBox>(name("ComboB", "Prm2"), parent), &r.ComboBPrm2);
    EXPECT_EQ(Described<Label>(name("Label", "3"), parent), &r.Label3);
    EXPECT_EQ(Described<CheckBox>(name("CheckB", "dU"), parent), &r.CheckBdU);
    EXPECT_EQ(Described<Label>(name("Label", "ESR"), parent), &r.LabelESR);
    EXPECT_EQ(Described<ComboBox>(name("ComboB", "ESR"), parent), &r.ComboBESR);
    EXPECT_EQ(Described<ComboBox>(name("ComboB", "ESRMd"), parent), &r.ComboBESRMd);
    EXPECT_EQ(Described<Label>(name("Label", "IRng"), parent), &r.LabelIRng);
    EXPECT_EQ(Described<ComboBox>(name("ComboB", "IRng"), parent), &r.ComboBIRng);
  }
  EXPECT_EQ(Described<Edit>("EditdU", "GroupBoxdU"), &f.EditdU);
  EXPECT_EQ(Described<ComboBox>("ComboBdU", "GroupBoxdU"), &f.ComboBdU);
}

TEST_F(StepRowsForm, RowsStartAsTheOperatorFirstSeesThem) {
  for (std::size_t k = 0; k < kStepRowCount; ++k) {
    SCOPED_TRACE(k);
    const StepRowControls& r = f.StepRows[k];
    EXPECT_EQ(r.ComboBMd.Text(), "Нет");
    EXPECT_EQ(r.ComboBMd.items.size(), 15u);
    EXPECT_TRUE(r.ComboBMd.visible);
    EXPECT_FALSE(r.ComboBMd.enabled);
    // The value and both parameter edits share the same first text, length limit and key filter,
    // and start hidden and disabled.
    for (const Edit* e : {&r.EditVl, &r.EditPrm1, &r.EditPrm2}) {
      EXPECT_EQ(e->text, "1");
      EXPECT_EQ(e->maxLength, 5);
      EXPECT_EQ(e->keyFilter, KeyFilter::kDigitsPointMinus);
      EXPECT_FALSE(e->visible);
      EXPECT_FALSE(e->enabled);
    }
    for (const ComboBox* c : {&r.ComboBVl, &r.ComboBPrm1, &r.ComboBPrm2}) {
      // Each unit list starts as four empty items with the first one selected.
      EXPECT_EQ(c->items, std::vector<std::string>(4));
      EXPECT_EQ(c->itemIndex, 0);
      EXPECT_FALSE(c->visible);
    }
    EXPECT_EQ(r.ComboBESR.Text(), "1с");
    EXPECT_EQ(r.ComboBESRMd.Text(), k == 5 ? "10мин" : "0.1с");  // program row 04
    EXPECT_EQ(r.ComboBIRng.Text(), "2.5А");
    EXPECT_EQ(r.CheckBdU.caption, "-dU");
    EXPECT_FALSE(r.CheckBdU.checked);
    EXPECT_EQ(r.Label3.caption, "или");
    EXPECT_EQ(r.LabelESR.caption, "ESR:");
    EXPECT_EQ(r.LabelIRng.caption, "Диапазон I:");
    EXPECT_FALSE(r.LabelIRng.visible);
  }
  EXPECT_EQ(f.StepRowNumbers[0].caption, "1.");
  EXPECT_EQ(f.StepRowNumbers[36].caption, "35.");
  EXPECT_EQ(f.StepRowNumbers[39].caption, "3.");
  EXPECT_EQ(f.EditdU.text, "25");
  EXPECT_EQ(f.EditdU.maxLength, 5);
  EXPECT_EQ(f.ComboBdU.items, (std::vector<std::string>{"В", "мВ"}));
  EXPECT_EQ(f.ComboBdU.Text(), "мВ");
}

TEST_F(StepRowsForm, RowsFitTheirGroupsAndTheProgramRowsScrollByOneRow) {
  auto bottom = [](const Control& c) { return c.geometry.top + c.geometry.height; };
  auto right = [](const Control& c) { return c.geometry.left + c.geometry.width; };
  for (std::size_t k = 0; k < kStepRowCount; ++k) {
    const StepRowControls& r = f.StepRows[k];
    // Program rows are measured in the scroll box's content coordinates: its width less 17 pixels
    // and its content height.
    const Rect& box = k < 2    ? f.GroupBoxPrpCh1.geometry
                      : k < 37 ? Rect{0, 0, f.ScrollBoxPrgCh1.geometry.width - 17,
                                      f.ScrollBoxPrgCh1.contentHeight}
                               : f.GroupBoxEndCh1.geometry;
    // These three combos of each row must end inside the box in both height and width.
    for (const Control* c :
         {static_cast<const Control*>(&r.ComboBMd), static_cast<const Control*>(&r.ComboBESRMd),
          static_cast<const Control*>(&r.ComboBIRng)}) {
      EXPECT_LE(bottom(*c), box.height) << k;
      EXPECT_LE(right(*c), box.width) << k;
    }
  }
  // Program row i sits 22 i pixels down, so the 35 rows fill exactly 770 pixels of content.
  for (std::size_t i = 0; i < 35; ++i)
    EXPECT_EQ(f.StepRows[2 + i].ComboBMd.geometry.top, 22 * static_cast<int>(i));
  EXPECT_EQ(f.ScrollBoxPrgCh1.contentHeight, 35 * 22);
  // The columns line up across the three groups.
  EXPECT_EQ(f.StepRows[0].EditVl.geometry.left,
            f.StepRows[2].EditVl.geometry.left + f.ScrollBoxPrgCh1.geometry.left);
  EXPECT_EQ(f.StepRows[0].EditVl.geometry.left, f.StepRows[39].EditVl.geometry.left);
}

}  // namespace
}  // namespace rod::ui
