/*
 * Renders a Snapshot as the JSON the status page reads and as Prometheus text metrics. Every text
 * goes through JsonString, which escapes what JSON needs and replaces invalid UTF-8. Every double
 * goes through JsonNumber, which writes the shortest form that reads back to the same value, or
 * null when the value is not finite. StatusJson, ChartJson and MetricsText build whole documents
 * by string concatenation in a fixed key order.
 */
#include "status_page/render.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace rod::status_page {

namespace {

// The length of the UTF-8 sequence at `s[i]`, 0 when it is not a valid one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n = 0;
  // lo and hi bound the second byte, and certain lead bytes narrow them: E0 and F0 refuse overlong
  // forms, ED refuses surrogates, and F4 refuses code points past U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong two-byte forms, so two-byte leads begin at 0xC2.
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid. Its lead byte and then each stray
  // continuation byte get one replacement each.
  if (i + n > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return n;
}

std::string Int(std::int64_t v) {
  return std::to_string(v);
}

std::string Bool(bool v) {
  return v ? "true" : "false";
}

template <typename T>
std::string Maybe(const std::optional<T>& v) {
  if (!v) return "null";
  // Floating values go through JsonNumber, so NaN or infinity becomes null, like an empty
  // optional. Integers are written in full.
  if constexpr (std::is_floating_point_v<T>)
    return JsonNumber(*v);
  else
    return Int(*v);
}

std::string FlagJson(const Flag& f) {
  return "{\"text\":" + JsonString(f.text) + ",\"alarm\":" + Bool(f.alarm) + "}";
}

std::string AxisJson(const Axis& a) {
  return "{\"title\":" + JsonString(a.title) + ",\"min\":" + JsonNumber(a.minimum) +
         ",\"max\":" + JsonNumber(a.maximum) + "}";
}

std::string SeriesJson(const Series& s) {
  std::string out = "{\"name\":" + JsonString(s.name) + ",\"colour\":" + JsonString(s.colour) +
                    ",\"markers\":" + Bool(s.markers) + ",\"points\":[";
  // Each point is written as a two-element array [x,y], with commas only between points.
  bool first = true;
  for (const Point& p : s.points) {
    if (!first) out += ',';
    first = false;
    out += '[' + JsonNumber(p.x) + ',' + JsonNumber(p.y) + ']';
  }
  return out + "]}";
}

// Prometheus' text format writes numbers as Go's ParseFloat reads them.
std::string MetricNumber(double v) {
  // Unlike JSON, the metrics text can carry NaN and infinities, so they are spelt out rather than
  // dropped.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  return JsonNumber(v);
}

void Metric(std::string& out, const char* name, const char* type, const char* help,
            std::optional<double> value) {
  out += std::string("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n';
  // A missing value leaves only the HELP and TYPE lines, declaring the metric with no sample.
  if (value) out += std::string(name) + ' ' + MetricNumber(*value) + '\n';
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t n = Utf8Length(text, i);
    if (n == 0) {
      // Each byte that does not start a valid UTF-8 sequence becomes U+FFFD and the scan moves on
      // one byte, so the output is always valid UTF-8.
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (n > 1) {
      out.append(text.substr(i, n));
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else if (c == '<') {
      out += "\\u003c";  // a text can never close a script element the JSON lands in
    } else {
      out += static_cast<char>(c);
    }
    i += n;
  }
  return out + '"';
}

std::string JsonNumber(double value) {
  // JSON has no NaN or infinity, so those values become null.
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  // to_chars without a format gives the shortest text that reads back to the same double, so 0.1
  // is written "0.1".
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end.ptr);
}

std::string StatusJson(const Snapshot& s) {
  std::string messages;
  for (const Message& m : s.messages) {
    // Messages are joined by commas; a non-empty string means one has already been written.
    if (!messages.empty()) messages += ',';
    messages += "{\"time_ms\":" + Int(m.unixMs) + ",\"kind\":" + JsonString(m.kind) +
                ",\"text\":" + JsonString(m.text) + "}";
  }
  return "{\"sequence\":" + Int(static_cast<std::int64_t>(s.sequence)) +
         ",\"published_ms\":" + Int(s.publishedMs) + ",\"link\":{\"up\":" + Bool(s.linkUp) +
         ",\"address\":" + JsonString(s.address) +
         ",\"connections\":" + Int(static_cast<std::int64_t>(s.connections)) + "}" +
         ",\"panel\":{\"mode\":" + JsonString(s.modeText) +
         ",\"mode_colour\":" + JsonString(s.modeColour) + ",\"cycle\":" + JsonString(s.cycleText) +
         ",\"voltage\":" + JsonString(s.voltageText) +
         ",\"current_range\":" + JsonString(s.currentRangeText) +
         ",\"current\":" + JsonString(s.currentText) + ",\"esr\":" + JsonString(s.esrText) + "}" +
         ",\"values\":{\"voltage_v\":" + Maybe(s.voltage) + ",\"current_a\":" + Maybe(s.current) +
         ",\"esr_ohm\":" + Maybe(s.esr) + ",\"cycle\":" + Maybe(s.cycle) +
         ",\"current_range\":" + Int(s.currentRange) +
         ",\"records_waiting\":" + Maybe(s.storedRecords) +
         ",\"records_taken\":" + Int(static_cast<std::int64_t>(s.recordsTaken)) + "}" +
         ",\"memory\":{\"stored\":" + JsonString(s.storedText) +
         ",\"fill_percent\":" + JsonString(s.fillText) +
         ",\"fetched_percent\":" + Int(s.fetchedPercent) +
         ",\"fill_over_half\":" + FlagJson(s.fillOverHalf) +
         ",\"memory_overflow\":" + FlagJson(s.memoryOverflow) +
         ",\"buffer_overflow\":" + FlagJson(s.bufferOverflow) +
         ",\"memory_failure\":" + FlagJson(s.memoryFailure) + "}" +
         ",\"test\":{\"object\":" + JsonString(s.object) + ",\"program\":" + JsonString(s.program) +
         ",\"results\":" + JsonString(s.results) + ",\"running\":" + Bool(s.running) +
         ",\"cycle\":" + Int(s.testCycle) + ",\"cycles\":" + Int(s.cycles) +
         ",\"elapsed_s\":" + Maybe(s.elapsedS) + "}" + ",\"messages\":[" + messages + "]" +
         ",\"chart_version\":" + Int(static_cast<std::int64_t>(s.chartVersion)) +
         ",\"cycles_version\":" + Int(static_cast<std::int64_t>(s.analysisVersion)) + "}";
}

// Both series are always written, left first and then right, so series[0] and series[1] keep fixed
// places.
std::string ChartJson(const ChartCopy& c, std::uint64_t version) {
  return "{\"version\":" + Int(static_cast<std::int64_t>(version)) +
         ",\"title\":" + JsonString(c.title) + ",\"bottom\":" + AxisJson(c.bottom) +
         ",\"left\":" + AxisJson(c.left) + ",\"right\":" + AxisJson(c.right) + ",\"series\":[" +
         SeriesJson(c.leftSeries) + ',' + SeriesJson(c.rightSeries) + "]}";
}

std::string MetricsText(const Snapshot& s) {
  // Turns any optional into an optional double for Metric and keeps it empty when it was empty, so
  // a missing reading prints no sample.
  const auto number = [](auto v) -> std::optional<double> {
    if (!v) return std::nullopt;
    return static_cast<double>(*v);
  };
  std::string out;
  Metric(out, "rod_voltage_volts", "gauge", "Voltage of the object (U).", number(s.voltage));
  Metric(out, "rod_current_amperes", "gauge", "Current through the object (I), signed.",
         number(s.current));
  Metric(out, "rod_esr_ohms", "gauge", "Equivalent series resistance of the latest pulse.",
         number(s.esr));
  Metric(out, "rod_cycle", "gauge", "Cycle the instrument is running.", number(s.cycle));
  // Counters are plain values, never empty, so they always get a sample line, even when it is 0.
  Metric(out, "rod_records_taken_total", "counter",
         "Records taken into the results files since the process started.",
         static_cast<double>(s.recordsTaken));
  Metric(out, "rod_instrument_records_waiting", "gauge",
         "Records held by the instrument and not yet taken.", number(s.storedRecords));
  Metric(out, "rod_link_up", "gauge", "1 while the link to the instrument is up.",
         s.linkUp ? 1.0 : 0.0);
  Metric(out, "rod_link_connections_total", "counter",
         "Times the link to the instrument came up since the process started.",
         static_cast<double>(s.connections));
  Metric(out, "rod_test_running", "gauge", "1 while a test runs (its results files are open).",
         s.running ? 1.0 : 0.0);
  return out;
}

}  // namespace rod::status_page
