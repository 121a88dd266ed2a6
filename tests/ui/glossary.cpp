// rod-glossary: the generated part of docs/glossary.md, read from the form description (every
// control, its kind, caption, page) and the event table (which handler a control runs).
//
//   rod-glossary FILE           prints FILE with its generated part made anew
//   rod-glossary --write FILE   writes that back to FILE
//   rod-glossary --check FILE   exit 1 when FILE's generated part is not what the form says now
//
// Everything above the marker line is hand-written and kept as it is; the table of name parts
// there (the rows "| `Part` | reads | ... |") gives the "Reads as" column.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/events.h"
#include "app/main_window.h"
#include "app/shell.h"
#include "calibration/calibration_wizard.h"
#include "device_link/connection.h"
#include "display/chart_handlers.h"
#include "review/cycle_file_open.h"
#include "review/raw_viewer.h"
#include "review/results_export_button.h"
#include "run_engine/results_choice.h"
#include "run_engine/test_run.h"
#include "test_program/program_file.h"
#include "ui/form.h"

namespace {

using namespace rod;
using Handler = void (*)(app::MainWindow&);

const std::string kMarker =
    "<!-- Generated below by rod-glossary (tests/ui/glossary.cpp) from the form description and "
    "the event table: do not edit by hand. -->";

const std::string kPartsHeading = "## The parts of the control names";

// The event table holds functions, not names: each handler is named here once. A handler
// missing from this list stops the tool, so the glossary cannot leave one out.
#define ROD_NAMED(f) \
  { &f, #f }
const std::map<Handler, std::string>& HandlerNames() {
  static const std::map<Handler, std::string> kNames = {
      ROD_NAMED(app::PageControlChange),
      ROD_NAMED(link::BConnectClick),
      ROD_NAMED(link::BDisconnectClick),
      ROD_NAMED(link::CheckBoxAutoConnectClick),
      ROD_NAMED(program::B_PrgLoadCh1Click),
      ROD_NAMED(program::B_PrgSaveCh1Click),
      ROD_NAMED(engine::B_Ch1FileClick),
      ROD_NAMED(engine::B_Ch1StartClick),
      ROD_NAMED(engine::B_Ch1StopClick),
      ROD_NAMED(review::ButtonRAWOpnClick),
      ROD_NAMED(review::ButtonRawViewM1000Click),
      ROD_NAMED(review::ButtonRawViewM100Click),
      ROD_NAMED(review::ButtonRawViewM10Click),
      ROD_NAMED(review::ButtonRawViewM1Click),
      ROD_NAMED(review::ButtonRawViewP1Click),
      ROD_NAMED(review::ButtonRawViewP10Click),
      ROD_NAMED(review::ButtonRawViewP100Click),
      ROD_NAMED(review::ButtonRawViewP1000Click),
      ROD_NAMED(review::BClkRzOpnClick),
      ROD_NAMED(review::ButtonRAWExpClick),
      ROD_NAMED(calibration::EditPASSWORDChange),
      ROD_NAMED(calibration::ButtonClStartClick),
      ROD_NAMED(calibration::ButtonClEnClick),
      ROD_NAMED(calibration::ButtonClAcptClick),
      ROD_NAMED(calibration::ButtonClNextClick),
      ROD_NAMED(calibration::ButtonClAbortClick),
      ROD_NAMED(display::Panel_ClrUCh1Click),
      ROD_NAMED(display::Panel_ClrICh1Click),
      ROD_NAMED(display::Panel_ClrPCh1Click),
      ROD_NAMED(display::Panel_ClrRCh1Click),
      ROD_NAMED(display::Panel_ClrEsrClick),
      ROD_NAMED(display::Panel_ClrGndClick),
      ROD_NAMED(display::Panel_ClrGridClick),
      ROD_NAMED(display::ComboBChartCHDCHChange),
      ROD_NAMED(display::CheckB_ChrtPntsClick),
      ROD_NAMED(display::Button_ChrtCh1ClrClick),
      ROD_NAMED(display::ButtonChartCHDCHbmpClick),
      ROD_NAMED(display::RadioBAnClick),
      ROD_NAMED(display::CheckB_AnClick),
      ROD_NAMED(display::Panel_ClrAnLCh1Click),
      ROD_NAMED(display::Panel_ClrAnRCh1Click),
      ROD_NAMED(display::Panel_ClrAnGndClick),
      ROD_NAMED(display::Panel_ClrAnGridClick),
      ROD_NAMED(display::ButtonChartAnBmpClick),
  };
  return kNames;
}
#undef ROD_NAMED

std::string Unqualified(const std::string& name) {
  const std::size_t at = name.rfind("::");
  return at == std::string::npos ? name : name.substr(at + 2);
}

// "click: Name", "change: Name" for each event the control has; empty when none.
std::string Events(const std::string& control, std::string& problem) {
  std::string text;
  for (const auto& [kind, word] :
       {std::pair{app::EventKind::kClick, "click"}, std::pair{app::EventKind::kChange, "change"}}) {
    const auto* handler = app::FindEventHandler(control, kind);
    if (!handler) continue;
    const Handler* target = handler->target<Handler>();
    const auto named = target ? HandlerNames().find(*target) : HandlerNames().end();
    if (named == HandlerNames().end()) {
      problem = "the " + std::string(word) + " handler of " + control +
                " has no name in tests/ui/glossary.cpp";
      continue;
    }
    if (!text.empty()) text += "; ";
    text += std::string(word) + ": `" + Unqualified(named->second) + "`";
  }
  return text;
}

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

std::string Kind(const ui::ControlRef& c) {
  return std::visit(
      Overloaded{
          [](ui::Label*) { return "Label"; }, [](ui::Edit*) { return "Edit"; },
          [](ui::ComboBox*) { return "ComboBox"; }, [](ui::CheckBox*) { return "CheckBox"; },
          [](ui::RadioButton*) { return "RadioButton"; }, [](ui::Button*) { return "Button"; },
          [](ui::ColourPanel*) { return "ColourPanel"; }, [](ui::Memo*) { return "Memo"; },
          [](ui::ProgressBar*) { return "ProgressBar"; }, [](ui::GroupBox*) { return "GroupBox"; },
          [](ui::ScrollBox*) { return "ScrollBox"; }, [](ui::TabSheet*) { return "TabSheet"; },
          [](ui::PageControl*) { return "PageControl"; }, [](ui::Chart*) { return "Chart"; },
          [](ui::Picture*) { return "Picture"; }},
      c);
}

std::string Quoted(const std::string& text) {
  return text.empty() ? std::string() : "«" + text + "»";
}

// What the operator sees on the control at start: its caption, text, title or list.
std::string Shown(const ui::ControlRef& c) {
  return std::visit(Overloaded{[](ui::Label* l) { return Quoted(l->caption); },
                               [](ui::Edit* e) { return Quoted(e->text); },
                               [](ui::ComboBox* b) {
                                 std::string items;
                                 for (const std::string& item : b->items) {
                                   if (item.empty()) continue;
                                   items += (items.empty() ? "" : ", ") + Quoted(item);
                                 }
                                 return items;
                               },
                               [](ui::CheckBox* b) { return Quoted(b->caption); },
                               [](ui::RadioButton* b) { return Quoted(b->caption); },
                               [](ui::Button* b) { return Quoted(b->caption); },
                               [](ui::GroupBox* g) { return Quoted(g->caption); },
                               [](ui::TabSheet* t) { return Quoted(t->caption); },
                               [](ui::Chart* chart) { return Quoted(chart->title); },
                               [](auto*) { return std::string(); }},
                    c);
}

std::string Cell(std::string text) {
  for (std::size_t at = 0; (at = text.find('|', at)) != std::string::npos; at += 2)
    text.replace(at, 1, "\\|");
  return text;
}

// The rows "| `Md` | mode | ... |" of the hand-written section on the parts of the names.
std::map<std::string, std::string> NameParts(const std::string& handWritten) {
  std::map<std::string, std::string> parts;
  static const std::regex kRow(R"(^\| `([A-Za-z0-9_]+)` \| ([^|]+?) \|)");
  const std::size_t from = handWritten.find(kPartsHeading);
  if (from == std::string::npos) return parts;
  std::istringstream in(handWritten.substr(from + kPartsHeading.size()));
  for (std::string line; std::getline(in, line) && !line.starts_with("## ");) {
    std::smatch m;
    if (std::regex_search(line, m, kRow)) parts[m[1]] = m[2];
  }
  return parts;
}

bool IsLower(char c) {
  return std::islower(static_cast<unsigned char>(c)) != 0;
}

bool StartsWithPart(const std::string& name, std::size_t at,
                    const std::map<std::string, std::string>& parts) {
  for (const auto& entry : parts)
    if (name.compare(at, entry.first.size(), entry.first) == 0) return true;
  return false;
}

// The name read part by part, the longest part first. A part ending in a small letter must not
// cut a word short ("An" is not the start of "Analysis"), unless another part follows it
// ("EditdU"). A stretch no part reads (a plain English word, a number) is kept as it is.
std::string ReadsAs(const std::string& name, const std::map<std::string, std::string>& parts) {
  std::vector<std::string> words;
  std::string unknown;
  const auto flush = [&] {
    if (!unknown.empty()) words.push_back(unknown);
    unknown.clear();
  };
  for (std::size_t at = 0; at < name.size();) {
    if (name[at] == '_') {
      flush();
      ++at;
      continue;
    }
    const std::pair<const std::string, std::string>* best = nullptr;
    for (const auto& entry : parts) {
      const std::string& part = entry.first;
      if ((best && part.size() <= best->first.size()) || name.compare(at, part.size(), part) != 0)
        continue;
      const std::size_t next = at + part.size();
      const bool cutsWord = next < name.size() && IsLower(part.back()) && IsLower(name[next]) &&
                            !StartsWithPart(name, next, parts);
      if (!cutsWord) best = &entry;
    }
    if (!best) {
      // A new capital after a small letter starts a new unknown word.
      if (!unknown.empty() && std::isupper(static_cast<unsigned char>(name[at])) &&
          IsLower(unknown.back()))
        flush();
      unknown += name[at++];
      continue;
    }
    flush();
    words.push_back(best->second);
    at += best->first.size();
  }
  flush();
  std::string text;
  for (const std::string& w : words)
    text += (text.empty() ? "" : " · ") + w;
  return text;
}

// A step row's control name ("ComboBPrgMdStp07") as its series ("ComboBPrgMdStpNN") and number.
bool StepRowSeries(const std::string& name, std::string& series, int& number) {
  static const std::regex kStep("^(.*Stp)([0-9][0-9])$");
  std::smatch m;
  if (!std::regex_match(name, m, kStep)) return false;
  series = m[1].str() + "NN";
  number = std::stoi(m[2]);
  return true;
}

struct Row {
  std::string name, kind, shown, events, reads;
  int first = 0, last = 0;  // step row numbers of a series; 0 for a single control
};

std::string Generated(const std::string& handWritten, std::string& problem) {
  auto form = std::make_unique<ui::Form>();
  const ui::FormDescription description = app::DescribeForm(*form);
  const auto parts = NameParts(handWritten);

  // Controls by page (the tab sheet they are on, through their parents), in described order.
  std::vector<std::string> pages;
  std::map<std::string, std::vector<Row>> rows;
  std::map<std::string, std::string> pageCaption;
  for (const ui::FormEntry& e : description.Entries()) {
    std::string page;
    for (const ui::FormEntry* p = &e; p;
         p = p->parent.empty() ? nullptr : description.Find(p->parent))
      if (std::holds_alternative<ui::TabSheet*>(p->control) && p != &e) {
        page = p->name;
        pageCaption[page] = std::get<ui::TabSheet*>(p->control)->caption;
        break;
      }
    if (!rows.contains(page)) pages.push_back(page);
    std::vector<Row>& list = rows[page];
    std::string series;
    int number = 0;
    if (StepRowSeries(e.name, series, number)) {
      auto same =
          std::find_if(list.begin(), list.end(), [&](const Row& r) { return r.name == series; });
      if (same != list.end()) {
        same->last = number;
        continue;
      }
      list.push_back({series, Kind(e.control), Shown(e.control), Events(e.name, problem),
                      ReadsAs(series, parts), number, number});
      continue;
    }
    list.push_back({e.name, Kind(e.control), Shown(e.control), Events(e.name, problem),
                    ReadsAs(e.name, parts)});
  }

  std::ostringstream out;
  out << "\n## The controls\n\n"
         "Every control of the window, page by page in the order the form describes them. "
         "\"Shown\" is what it shows at start (caption, text, title or list items); a step row's "
         "controls stand once for all their rows, NN being the row's number on its panel. "
         "\"Event\" is the handler the event table runs when the operator clicks the control or "
         "changes it; \"Reads as\" is the name read with the parts above.\n";
  for (const std::string& page : pages) {
    if (page.empty())
      out << "\n### On the window, outside the pages\n";
    else
      out << "\n### Page " << Quoted(pageCaption[page]) << " (`" << page << "`)\n";
    out << "\n| Control | Kind | Shown | Event | Reads as |\n|---|---|---|---|---|\n";
    for (const Row& r : rows[page]) {
      std::string name = "`" + r.name + "`";
      if (r.first != 0) {
        char range[32];
        std::snprintf(range, sizeof range, " (%02d ... %02d)", r.first, r.last);
        name += range;
      }
      out << "| " << name << " | " << r.kind << " | " << Cell(r.shown) << " | " << r.events << " | "
          << Cell(r.reads) << " |\n";
    }
  }
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool write = args.size() == 2 && args[0] == "--write";
  const bool check = args.size() == 2 && args[0] == "--check";
  if (args.size() != 1 && !write && !check) {
    std::cerr << "usage: rod-glossary [--write | --check] docs/glossary.md\n";
    return 2;
  }
  const std::string path = args.back();
  std::ifstream in(path, std::ios::binary);
  const std::string old{std::istreambuf_iterator<char>(in), {}};
  const std::size_t marker = old.find(kMarker);
  if (!in || marker == std::string::npos) {
    std::cerr << "rod-glossary: " << path << " is missing or has no marker line\n";
    return 2;
  }
  const std::string handWritten = old.substr(0, marker);
  std::string problem;
  const std::string text = handWritten + kMarker + "\n" + Generated(handWritten, problem);
  if (!problem.empty()) {
    std::cerr << "rod-glossary: " << problem << "\n";
    return 1;
  }
  if (check) {
    if (text == old) return 0;
    std::cerr << "rod-glossary: " << path
              << " is out of date; make it anew with rod-glossary --write " << path << "\n";
    return 1;
  }
  if (write) {
    std::ofstream(path, std::ios::binary) << text;
    return 0;
  }
  std::cout << text;
  return 0;
}
