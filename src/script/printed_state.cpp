/*
 * Builds the printed state of controls. PrintControl dispatches on the control's kind through
 * std::visit and passes a Fields record to AddKeys. AddKeys appends KEY=VALUE pairs in one fixed
 * order, and enabled, visible and the four geometry keys are always among them. Texts go through
 * QuoteText, so a value never spans a line. Memos add their line count and, optionally, one extra
 * line per memo line; charts are handed whole to PrintChart. Lines() then joins the pairs after
 * the name to form the first line.
 */
#include "script/printed_state.h"

#include "base/number_text.h"
#include "script/chart_printer.h"
#include "script/script_parser.h"

namespace rod::script {

namespace {

// Merges the lambdas below into one visitor, so each variant alternative picks its own overload.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Booleans print as 1 or 0.
std::string Flag(bool b) {
  return b ? "1" : "0";
}

// Colours print as the integer that ColourValue builds, the same form that ParseColourValue reads
// back.
long long Value(ui::Colour c) {
  return ColourValue(c);
}

}  // namespace

// A linear search in printed order; the first pair with the key wins.
const std::string* PrintedControl::Find(std::string_view key) const {
  for (const auto& [k, v] : keys)
    if (k == key) return &v;
  return nullptr;
}

// Each pair is preceded by a space; for example, name B with enabled=1 and visible=0 gives "B
// enabled=1 visible=0".
std::vector<std::string> PrintedControl::Lines() const {
  std::string first = name;
  for (const auto& [k, v] : keys)
    first += " " + k + "=" + v;
  std::vector<std::string> lines{std::move(first)};
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

std::string QuoteText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Only backslash, quote, LF and CR are escaped; tabs and every other byte pass through
    // unchanged.
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

bool IsGeometryKey(std::string_view key) {
  return key == "left" || key == "top" || key == "width" || key == "height";
}

void AddKeys(PrintedControl& out, const Fields& f, const ui::Control& c) {
  // The order of these add calls is the printed order that tools read, so inserting a key shifts
  // every key after it.
  auto add = [&](const char* key, std::string value) { out.keys.emplace_back(key, value); };
  if (f.text) add("text", QuoteText(*f.text));
  if (f.hasIndex) add("index", IntText(f.index));
  if (f.hasItems) add("items", IntText(f.items));
  // checked, colour and fill use -1 for "absent" so that 0 stays a real value; hasIndex and
  // hasItems play the same role for index and items.
  if (f.checked >= 0) add("checked", IntText(f.checked));
  add("enabled", Flag(c.enabled));
  add("visible", Flag(c.visible));
  if (f.colour >= 0) add("colour", IntText(f.colour));
  if (f.fill >= 0) add("fill", IntText(f.fill));
  add("left", IntText(c.geometry.left));
  add("top", IntText(c.geometry.top));
  add("width", IntText(c.geometry.width));
  add("height", IntText(c.geometry.height));
}

PrintedControl PrintWindow(const ui::Window& w) {
  // The window is printed without an enabled key and from its own fields, not through AddKeys.
  PrintedControl out{kMainWindowName, {}, {}};
  out.keys = {{"text", QuoteText(w.caption)}, {"visible", Flag(w.visible)},
              {"left", IntText(w.left)},      {"top", IntText(w.top)},
              {"width", IntText(w.width)},    {"height", IntText(w.height)}};
  return out;
}

PrintedControl PrintControl(const ui::FormEntry& entry, bool withContent) {
  PrintedControl out{entry.name, {}, {}};
  std::visit(
      Overloaded{
          [&](const ui::Label* c) {
            AddKeys(out, Fields{.text = &c->caption, .colour = Value(c->font)}, *c);
          },
          [&](const ui::Edit* c) {
            // A password field prints what the window shows of it: a "*" per character.
            std::string stars;
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so each
            // character gives one star whatever its byte length.
            for (char ch : c->text)
              if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) stars += '*';
            AddKeys(out, Fields{.text = c->password ? &stars : &c->text, .colour = Value(c->font)},
                    *c);
          },
          [&](const ui::ComboBox* c) {
            // Combo boxes always print both index and items, whatever itemIndex holds.
            AddKeys(out,
                    Fields{.text = &c->Text(),
                           .index = c->itemIndex,
                           .items = static_cast<int>(c->items.size()),
                           .hasIndex = true,
                           .hasItems = true,
                           .colour = Value(c->font)},
                    *c);
          },
          [&](const ui::CheckBox* c) {
            AddKeys(out, Fields{.text = &c->caption, .checked = c->checked ? 1 : 0}, *c);
          },
          [&](const ui::RadioButton* c) {
            AddKeys(out, Fields{.text = &c->caption, .checked = c->checked ? 1 : 0}, *c);
          },
          [&](const ui::Button* c) { AddKeys(out, Fields{.text = &c->caption}, *c); },
          [&](const ui::ColourPanel* c) { AddKeys(out, Fields{.fill = Value(c->colour)}, *c); },
          [&](const ui::Memo* c) {
            const auto& lines = c->Lines();
            // lines is added before the common keys, so for a memo it is the first key.
            out.keys.emplace_back("lines", IntText(static_cast<std::int64_t>(lines.size())));
            AddKeys(out, Fields{}, *c);
            for (std::size_t k = 0; withContent && k < lines.size(); ++k)
              out.more.push_back(entry.name + ".line " + IntText(static_cast<std::int64_t>(k)) +
                                 " " + QuoteText(lines[k]));
          },
          [&](const ui::ProgressBar* c) { AddKeys(out, Fields{}, *c); },
          [&](const ui::GroupBox* c) { AddKeys(out, Fields{.text = &c->caption}, *c); },
          [&](const ui::ScrollBox* c) { AddKeys(out, Fields{}, *c); },
          [&](const ui::TabSheet* c) { AddKeys(out, Fields{.text = &c->caption}, *c); },
          [&](const ui::PageControl* c) {
            // Page controls print the active page as index but no items count.
            AddKeys(out, Fields{.index = c->activePage, .hasIndex = true}, *c);
          },
          [&](const ui::Chart* c) { out = PrintChart(entry.name, *c, withContent); },
          [&](const ui::Picture* c) { AddKeys(out, Fields{}, *c); },
      },
      entry.control);
  return out;
}

}  // namespace rod::script
