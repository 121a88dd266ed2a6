/*
 * Builds the script-printed form of a chart. PrintChart always fills the first line's keys (title
 * and background). When asked, it also appends to `more` three axis lines in bottom, left, right
 * order, then each series' header line followed by one line per point. Every number goes through
 * Number, so the text does not depend on the locale.
 */
#include "script/chart_printer.h"

#include <charconv>

#include "base/number_text.h"
#include "script/script_parser.h"

namespace rod::script {

namespace {

// Up to 9 significant digits with "." whatever the locale, as printf's %.9g writes them.
std::string Number(double x) {
  char buffer[32];
  // Nine significant digits with sign, point and exponent fit in 32 characters; for example 1.0/3
  // prints as 0.333333333 and 1e10 as 1e+10.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 9);
  return std::string(buffer, end.ptr);
}

std::string Colour(ui::Colour c) {
  return IntText(ColourValue(c));
}

std::string AxisLine(const std::string& name, const char* which, const ui::ChartAxis& a) {
  return name + ".axis " + which + " title=" + QuoteText(a.title) + " min=" + Number(a.minimum) +
         " max=" + Number(a.maximum) + " step=" + Number(a.labelStep) +
         " minor=" + IntText(a.minorTicks) + " labels=" + (a.labelsVisible ? "1" : "0") +
         " grid=" + Colour(a.grid);
}

void AddSeries(PrintedControl& out, const std::string& name, const ui::ChartSeries& s) {
  const auto& points = s.Points();
  // The count tells a reader of the script output how many ".point" lines follow for this series.
  out.more.push_back(name + ".series " + s.Name() + " colour=" + Colour(s.colour) +
                     " markers=" + (s.markers ? "1" : "0") +
                     " count=" + IntText(static_cast<std::int64_t>(points.size())));
  for (const ui::ChartPoint& p : points)
    out.more.push_back(name + ".point " + s.Name() + " " + Number(p.x) + " " + Number(p.y));
}

}  // namespace

PrintedControl PrintChart(const std::string& name, const ui::Chart& chart, bool withContent) {
  PrintedControl out{name, {}, {}};
  out.keys = {{"title", QuoteText(chart.title)}, {"background", Colour(chart.background)}};
  // A waiting script only compares first-line keys, so the axis, series and point lines are
  // skipped.
  if (!withContent) return out;
  out.more.push_back(AxisLine(name, "bottom", chart.bottom));
  out.more.push_back(AxisLine(name, "left", chart.left));
  out.more.push_back(AxisLine(name, "right", chart.right));
  // The left series is printed before the right one, as the header's line list promises.
  AddSeries(out, name, chart.leftSeries);
  AddSeries(out, name, chart.rightSeries);
  return out;
}

}  // namespace rod::script
