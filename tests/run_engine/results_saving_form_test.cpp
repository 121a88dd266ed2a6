// The results-saving controls as the form describes them, and the operator's events that
// reach the run engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <variant>

#include "app/events.h"
#include "engine_fixture.h"
#include "ui/form.h"

namespace rod::engine::test {
namespace {

// The form is built with its defaults and described once; the checks cover each control's starting
// text, item list, selected index and caption, then the placement of every child of GroupBoxSv and
// the captions of its labels.
TEST(ResultsSavingForm, ControlsStartAsTheOperatorFirstSeesThem) {
  ui::Form f;
  const ui::FormDescription d = ui::DescribeForm(f, {});

  EXPECT_EQ(f.Edit_ObjName.text, "");
  EXPECT_EQ(f.Edit_ObjName.maxLength, 60);
  EXPECT_EQ(f.ComboB_Ch1RAWPrd.items,
            (std::vector<std::string>{"По изм.", "Все", "0.1с.", "0.2с.", "0.5с.", "1с.", "2с.",
                                      "5с.", "10с.", "20с.", "1мин.", "2мин.", "5мин.", "10мин.",
                                      "20мин.", "1ч."}));
  EXPECT_EQ(f.ComboB_Ch1RAWPrd.itemIndex, 0);
  EXPECT_EQ(f.ComboB_TmFrmt.items,
            (std::vector<std::string>{"с", "мин", "ч", "сут", "ЧЧЧ:ММ:СС.0"}));
  EXPECT_EQ(f.ComboB_TmFrmt.itemIndex, 0);
  EXPECT_EQ(f.ComboBCLK.items, (std::vector<std::string>{"По каждому шагу", "За цикл"}));
  EXPECT_EQ(f.ComboBCLK.itemIndex, 0);
  EXPECT_EQ(f.ComboB_HdClk.items,
            (std::vector<std::string>{"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000",
                                      "2000", "5000", "10000"}));
  // This combo is checked through Text() rather than itemIndex; "10000" is the last of its 13
  // items.
  EXPECT_EQ(f.ComboB_HdClk.Text(), "10000");
  EXPECT_FALSE(f.CheckB_Ch1ResF.checked);
  EXPECT_EQ(f.CheckB_Ch1ResF.caption, "Файл по ЦЦ");
  EXPECT_FALSE(f.CheckB_RSvLg.checked);
  EXPECT_EQ(f.CheckB_RSvLg.caption, "Лгрфм.");
  EXPECT_EQ(f.B_Ch1File.caption, "Файл...");
  EXPECT_EQ(f.Label_Ch1RAWFName.caption, "Не задан!");
  EXPECT_EQ(f.Label_Ch1ClkFName.caption, "Не задан!");
  // All eight input controls start disabled; the labels are not in this list because they take no
  // input.
  for (const ui::Control* c : std::initializer_list<const ui::Control*>{
           &f.Edit_ObjName, &f.ComboB_Ch1RAWPrd, &f.ComboB_TmFrmt, &f.ComboBCLK, &f.ComboB_HdClk,
           &f.CheckB_Ch1ResF, &f.CheckB_RSvLg, &f.B_Ch1File})
    EXPECT_FALSE(c->enabled);

  // The captions beside them, all inside the group.
  std::vector<std::string> captions;
  // Children are compared with the group's width and height only, not its left and top, so their
  // geometry counts from the group's inner corner, with a margin of 4 on the right and bottom.
  const ui::Rect group = f.GroupBoxSv.geometry;
  for (const ui::FormEntry& e : d.Entries()) {
    if (e.parent != "GroupBoxSv") continue;
    // The entry holds a pointer to one of several control types; the generic lambda runs for
    // whichever it is, and if constexpr keeps the caption access to ui::Label, so the other types
    // need no caption member.
    std::visit(
        [&](auto* c) {
          EXPECT_LE(c->geometry.left + c->geometry.width, group.width - 4) << e.name;
          EXPECT_LE(c->geometry.top + c->geometry.height, group.height - 4) << e.name;
          if constexpr (std::is_same_v<std::remove_pointer_t<decltype(c)>, ui::Label>)
            captions.push_back(c->caption);
        },
        e.control);
  }
  // Each caption only has to appear somewhere among the collected label captions; their order and
  // any extra labels do not matter.
  for (const char* caption : {"Объект:", "Файлы RAW:", "Файл RAW:", "Сводный файл по ЦЦ:",
                              "Фрмт времени:", "Сохр. каждый", "цикл"})
    EXPECT_NE(std::find(captions.begin(), captions.end(), caption), captions.end()) << caption;
}

using RunEvents = EngineTest;

// The socket is opened first so that sent commands are recorded, and the single save answer serves
// the dialog opened by B_Ch1File; the handlers are then looked up by name and run in the order
// File, Start, Stop.
TEST_F(RunEvents, TheButtonsRunTheirHandlers) {
  host.socket.Open("10.0.0.2", 5003);
  host.saveAnswers.push_back(Path("cell.txt"));
  for (const char* name : {"B_Ch1File", "B_Ch1Start", "B_Ch1Stop"}) {
    const auto* handler = app::FindEventHandler(name, app::EventKind::kClick);
    // ASSERT ends the test here, so a missing handler is never dereferenced.
    ASSERT_NE(handler, nullptr) << name;
    loop.Event(*handler);
  }
  EXPECT_EQ(mw.run.rawFile.name, Path("cell-00000001.txt"));
  EXPECT_TRUE(Exists("cell-00000001.txt"));
  EXPECT_FALSE(mw.run.terminationLine.empty());
  // Three clicks give two sent messages, the first with 2 and the second with 1 at byte 498, so
  // choosing the file sends nothing.
  ASSERT_EQ(host.socket.sent.size(), 2u);
  EXPECT_EQ(host.socket.sent[0][498], 2);
  EXPECT_EQ(host.socket.sent[1][498], 1);
}

}  // namespace
}  // namespace rod::engine::test
