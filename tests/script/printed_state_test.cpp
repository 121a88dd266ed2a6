/*
 * Checks how one control renders to the lines a script prints and waits on, and how typed text is
 * split and filtered. PrintControl takes a FormEntry and yields lines: a first line of "name
 * key=value ..." and, for memos and charts, further lines whose first word is the name, a dot and
 * a kind. Find looks a key up among the printed values. TypedTexts and Utf8Chars cover typing: the
 * text is cut into UTF-8 characters, and each one passes the key filter and the length limit on
 * its own.
 */
#include "script/printed_state.h"

#include <gtest/gtest.h>

#include "script/typing.h"

namespace rod::script {
namespace {

// Wraps a control in an entry with no parent and returns every printed line; the name defaults to
// "C".
std::vector<std::string> Print(ui::ControlRef control, const char* name = "C") {
  return PrintControl(ui::FormEntry{name, "", control}).Lines();
}

TEST(PrintedState, EachKindPrintsItsKeysInTheFixedOrder) {
  const ui::Rect r{1, 2, 30, 40};
  ui::Label label;
  label.geometry = r;
  label.caption = "U = 3.7 В";
  label.font = ui::kRed;
  ui::Edit edit;
  edit.geometry = r;
  edit.text = "12";
  edit.enabled = false;
  ui::ComboBox list;
  list.geometry = r;
  list.items = {"мА", "А"};
  list.itemIndex = 1;
  // Colour{0, 0, 128} prints 8388608, which is 128 × 65536. That is the same 0x00BBGGRR packing as
  // the panel's fill, 255 × 65536 + 128 × 256 = 16744448.
  list.font = ui::Colour{0, 0, 128};
  // A list that has items but no selection prints an empty text and index -1.
  ui::ComboBox none;
  none.items = {"x"};
  ui::CheckBox box;
  box.caption = "-dU";
  box.checked = true;
  ui::RadioButton radio;
  radio.caption = "Q";
  radio.visible = false;
  ui::Button button;
  button.caption = "Пуск";
  ui::ColourPanel panel;
  panel.colour = ui::Colour{0, 128, 255};
  ui::PageControl pages;
  pages.activePage = 3;
  ui::ProgressBar bar;

  // The keys come in this order: text, index, items, checked, then enabled, visible, colour or
  // fill, and the four geometry keys. Buttons, check boxes, radio buttons, pages and progress bars
  // print no colour key.
  const std::pair<ui::ControlRef, const char*> cases[] = {
      {&label,
       R"(C text="U = 3.7 В" enabled=1 visible=1 colour=255 left=1 top=2 width=30 height=40)"},
      {&edit, R"(C text="12" enabled=0 visible=1 colour=0 left=1 top=2 width=30 height=40)"},
      {&list,
       R"(C text="А" index=1 items=2 enabled=1 visible=1 colour=8388608 left=1 top=2 width=30 height=40)"},
      {&none,
       R"(C text="" index=-1 items=1 enabled=1 visible=1 colour=0 left=0 top=0 width=0 height=0)"},
      {&box, R"(C text="-dU" checked=1 enabled=1 visible=1 left=0 top=0 width=0 height=0)"},
      {&radio, R"(C text="Q" checked=0 enabled=1 visible=0 left=0 top=0 width=0 height=0)"},
      {&button, R"(C text="Пуск" enabled=1 visible=1 left=0 top=0 width=0 height=0)"},
      // 0x00BBGGRR: blue 255, green 128.
      {&panel, R"(C enabled=1 visible=1 fill=16744448 left=0 top=0 width=0 height=0)"},
      {&pages, R"(C index=3 enabled=1 visible=1 left=0 top=0 width=0 height=0)"},
      {&bar, R"(C enabled=1 visible=1 left=0 top=0 width=0 height=0)"},
  };
  for (const auto& [control, expected] : cases)
    EXPECT_EQ(Print(control), std::vector<std::string>{expected});
}

TEST(PrintedState, TextsAreEscapedAndMemosPrintTheirLinesAfterTheirFrame) {
  ui::Label label;
  label.caption = "a\"b\\c\nd";
  EXPECT_EQ(Print(&label)[0],
            R"(C text="a\"b\\c\nd" enabled=1 visible=1 colour=0 left=0 top=0 width=0 height=0)");

  ui::Memo memo;
  memo.geometry = {5, 6, 7, 8};
  memo.Append("  1  CHCC  3.700");
  memo.Append("");
  memo.Append("say \"hi\"");
  const std::vector<std::string> expected = {
      "Memo_X lines=3 enabled=1 visible=1 left=5 top=6 width=7 height=8",
      R"(Memo_X.line 0 "  1  CHCC  3.700")",
      R"(Memo_X.line 1 "")",
      R"(Memo_X.line 2 "say \"hi\"")",
  };
  // A memo's frame line counts its lines. Each line then follows as "name.line i" with its text
  // quoted and escaped, the empty line included.
  EXPECT_EQ(Print(&memo, "Memo_X"), expected);
  // Waiting on a key needs only the first line.
  EXPECT_EQ(PrintControl(ui::FormEntry{"Memo_X", "", &memo}, false).Lines().size(), 1u);
}

TEST(PrintedState, ChartsPrintTheirAxesThenEachSeriesWithItsPoints) {
  ui::Chart chart;
  chart.title = "Графики U(t), I(t).";
  chart.background = ui::kBlack;
  // Axis colours pack the same way: a grid of {64, 64, 64} prints 64 + 64 × 256 + 64 × 65536 =
  // 4210752.
  chart.bottom = {"Время, с", 0, 10, 0.5, 3, true, "", ui::Colour{64, 64, 64}};
  chart.left = {"Напряжение, В", 2.5, 4.2, (4.2 - 2.5) / 12, 4, true, "", ui::kBlack};
  chart.right = {"", 0, 0, 0, 4, false, "#,##0.#######", ui::kWhite};
  chart.leftSeries = ui::ChartSeries("SrsL");
  chart.leftSeries.colour = ui::Colour{0, 255, 0};
  chart.leftSeries.markers = true;
  chart.leftSeries.Add(0, 3.7f);  // a single-precision value prints as it is held
  chart.leftSeries.Add(1234567.5, -1e-12);
  chart.rightSeries = ui::ChartSeries("SrsR");
  // Numbers print with up to nine significant digits. 3.7f held as a float shows 3.70000005, and
  // (4.2 − 2.5) / 12 shows 0.141666667. The right axis's format string does not appear, and its
  // false labels flag prints labels=0.
  const std::vector<std::string> expected = {
      R"(ChartCHDCH title="Графики U(t), I(t)." background=0)",
      R"(ChartCHDCH.axis bottom title="Время, с" min=0 max=10 step=0.5 minor=3 labels=1 grid=4210752)",
      R"(ChartCHDCH.axis left title="Напряжение, В" min=2.5 max=4.2 step=0.141666667 minor=4 labels=1 grid=0)",
      R"(ChartCHDCH.axis right title="" min=0 max=0 step=0 minor=4 labels=0 grid=16777215)",
      "ChartCHDCH.series SrsL colour=65280 markers=1 count=2",
      "ChartCHDCH.point SrsL 0 3.70000005",
      "ChartCHDCH.point SrsL 1234567.5 -1e-12",
      "ChartCHDCH.series SrsR colour=0 markers=0 count=0",
  };
  EXPECT_EQ(Print(&chart, "ChartCHDCH"), expected);
}

TEST(PrintedState, KeysAreFoundByNameAndOnlyWhereTheKindHasThem) {
  ui::Edit edit;
  edit.text = "x y";
  const PrintedControl p = PrintControl(ui::FormEntry{"E", "", &edit});
  ASSERT_NE(p.Find("text"), nullptr);
  // Find returns the value exactly as printed, so a text keeps its quotes.
  EXPECT_EQ(*p.Find("text"), "\"x y\"");
  EXPECT_EQ(*p.Find("enabled"), "1");
  EXPECT_EQ(p.Find("checked"), nullptr);
  EXPECT_EQ(p.Find("index"), nullptr);
}

TEST(Typing, EachCharacterGoesThroughTheKeyFilterAndTheLengthLimit) {
  using V = std::vector<std::string>;
  struct Case {
    const char* typed;
    ui::KeyFilter filter;
    int maxLength;
    V texts;
  };
  // Each entry is the edit's text after one accepted keystroke, and a rejected key adds nothing.
  // So "-1.5e" under kDigits gives only "1" and "15", while the limit of 3 keeps three Cyrillic
  // characters, six bytes.
  const Case cases[] = {
      {"12", ui::KeyFilter::kNone, 0, V{"1", "12"}},
      {"1a2b", ui::KeyFilter::kDigits, 0, V{"1", "12"}},
      {"-1.5e", ui::KeyFilter::kDigits, 0, V{"1", "15"}},
      {"-1.5e", ui::KeyFilter::kDigitsPointMinus, 0, V{"-", "-1", "-1.", "-1.5"}},
      // Nothing gets through: the selected old text stays.
      {"abc", ui::KeyFilter::kDigits, 0, V{}},
      {"", ui::KeyFilter::kNone, 0, V{}},
      // The limit counts characters, not bytes.
      {"Объект", ui::KeyFilter::kNone, 3, V{"О", "Об", "Объ"}},
      {"12345", ui::KeyFilter::kDigits, 2, V{"1", "12"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypedTexts(c.typed, c.filter, c.maxLength), c.texts) << c.typed;
}

TEST(Typing, Utf8CharactersKeepTheirBytesAndBrokenBytesStandAlone) {
  // The euro sign's three bytes stay one character. The 0xFF byte, which starts no UTF-8 sequence,
  // becomes a character of its own, for four in all.
  const auto chars = Utf8Chars("aЖ\xE2\x82\xAC\xFF");
  ASSERT_EQ(chars.size(), 4u);
  EXPECT_EQ(chars[0].code, U'a');
  EXPECT_EQ(chars[1].code, U'Ж');
  EXPECT_EQ(chars[1].bytes, "Ж");
  EXPECT_EQ(chars[2].code, U'€');
  EXPECT_EQ(chars[3].bytes, "\xFF");
  // A lead byte without its continuation is a character of its own.
  EXPECT_EQ(Utf8Chars("\xD0").size(), 1u);
}

}  // namespace
}  // namespace rod::script
