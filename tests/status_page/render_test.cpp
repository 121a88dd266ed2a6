// The API's texts from a fixed snapshot, written out by hand.

#include <gtest/gtest.h>

#include "status_page/render.h"

namespace rod::status_page {
namespace {

// Every field is set, so each JSON key and each metric line appears with a known value. The flag
// pairs carry both a text and an alarm bit, and only memoryOverflow is raised.
Snapshot Fixed() {
  Snapshot s;
  s.sequence = 7;
  s.publishedMs = 1765800000123;
  s.modeText = "Заряд CC";
  s.modeColour = "#FF0000";
  s.cycleText = "3";
  s.voltageText = " 4.105 В";
  s.currentRangeText = "Ток, мА:";
  s.currentText = " 200.0 мА";
  s.esrText = " 0.050 Ом";
  s.voltage = 4.105;
  s.current = 0.2;
  s.esr = 0.05;
  s.cycle = 3;
  s.currentRange = 2;
  s.storedText = "12";
  s.fillText = "0.0";
  s.storedRecords = 12;
  s.fetchedPercent = 50;
  s.fillOverHalf = {"НЕТ", false};
  s.memoryOverflow = {"ПРОИЗОШЛО", true};
  s.bufferOverflow = {"НЕТ", false};
  s.memoryFailure = {"НОРМА", false};
  s.address = "127.0.0.1";
  s.linkUp = true;
  s.connections = 2;
  s.object = "Элемент \"1\"";
  s.program = "cell.prg";
  s.results = "cell.txt";
  s.running = true;
  s.testCycle = 3;
  s.cycles = 5;
  s.elapsedS = 61;
  s.recordsTaken = 1000;
  s.messages = {{1765800000000, "failure", "Файл не записан"}};
  s.chartVersion = 4;
  s.analysisVersion = 1;
  return s;
}

// Keys come in a fixed order: sequence and publish time, link, panel texts, raw values, memory,
// test, messages, and last the two chart versions. Texts are copied as given, and doubles are
// written short (4.105, 0.2, 0.05). storedRecords appears as records_waiting, and analysisVersion
// appears as cycles_version. The quote inside the object name is escaped.
TEST(Render, StatusJsonHoldsEveryField) {
  EXPECT_EQ(
      StatusJson(Fixed()),
      R"({"sequence":7,"published_ms":1765800000123,)"
      R"("link":{"up":true,"address":"127.0.0.1","connections":2},)"
      R"("panel":{"mode":"Заряд CC","mode_colour":"#FF0000","cycle":"3","voltage":" 4.105 В",)"
      R"("current_range":"Ток, мА:","current":" 200.0 мА","esr":" 0.050 Ом"},)"
      R"("values":{"voltage_v":4.105,"current_a":0.2,"esr_ohm":0.05,"cycle":3,"current_range":2,)"
      R"("records_waiting":12,"records_taken":1000},)"
      R"("memory":{"stored":"12","fill_percent":"0.0","fetched_percent":50,)"
      R"("fill_over_half":{"text":"НЕТ","alarm":false},)"
      R"("memory_overflow":{"text":"ПРОИЗОШЛО","alarm":true},)"
      R"("buffer_overflow":{"text":"НЕТ","alarm":false},)"
      R"("memory_failure":{"text":"НОРМА","alarm":false}},)"
      R"("test":{"object":"Элемент \"1\"","program":"cell.prg","results":"cell.txt",)"
      R"("running":true,"cycle":3,"cycles":5,"elapsed_s":61},)"
      R"("messages":[{"time_ms":1765800000000,"kind":"failure","text":"Файл не записан"}],)"
      R"("chart_version":4,"cycles_version":1})");
}

// A default snapshot gives null for each raw reading it lacks and for elapsed_s. current_range is
// written as 0, so that field stays a plain number even with no link.
TEST(Render, StatusJsonWritesNullForValuesNotKnown) {
  Snapshot s;  // the link never came up
  const std::string json = StatusJson(s);
  EXPECT_NE(json.find(R"("values":{"voltage_v":null,"current_a":null,"esr_ohm":null,)"
                      R"("cycle":null,"current_range":0,"records_waiting":null,)"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("elapsed_s":null)"), std::string::npos) << json;
}

// Each metric gets a HELP line, a TYPE line and a value line, in that order. Records taken and
// link connections are counters and the rest are gauges. The booleans linkUp and running are
// written as 1.
TEST(Render, MetricsInPrometheusTextFormat) {
  EXPECT_EQ(MetricsText(Fixed()),
            "# HELP rod_voltage_volts Voltage of the object (U).\n"
            "# TYPE rod_voltage_volts gauge\n"
            "rod_voltage_volts 4.105\n"
            "# HELP rod_current_amperes Current through the object (I), signed.\n"
            "# TYPE rod_current_amperes gauge\n"
            "rod_current_amperes 0.2\n"
            "# HELP rod_esr_ohms Equivalent series resistance of the latest pulse.\n"
            "# TYPE rod_esr_ohms gauge\n"
            "rod_esr_ohms 0.05\n"
            "# HELP rod_cycle Cycle the instrument is running.\n"
            "# TYPE rod_cycle gauge\n"
            "rod_cycle 3\n"
            "# HELP rod_records_taken_total Records taken into the results files since the "
            "process started.\n"
            "# TYPE rod_records_taken_total counter\n"
            "rod_records_taken_total 1000\n"
            "# HELP rod_instrument_records_waiting Records held by the instrument and not yet "
            "taken.\n"
            "# TYPE rod_instrument_records_waiting gauge\n"
            "rod_instrument_records_waiting 12\n"
            "# HELP rod_link_up 1 while the link to the instrument is up.\n"
            "# TYPE rod_link_up gauge\n"
            "rod_link_up 1\n"
            "# HELP rod_link_connections_total Times the link to the instrument came up since "
            "the process started.\n"
            "# TYPE rod_link_connections_total counter\n"
            "rod_link_connections_total 2\n"
            "# HELP rod_test_running 1 while a test runs (its results files are open).\n"
            "# TYPE rod_test_running gauge\n"
            "rod_test_running 1\n");
}

// With no reading, the voltage HELP and TYPE lines stay but its value line is dropped, so the TYPE
// line runs straight into the next HELP. rod_link_up is still written, as 0.
TEST(Render, MetricsLeaveOutValuesNotKnown) {
  const std::string text = MetricsText(Snapshot{});
  EXPECT_NE(text.find("# TYPE rod_voltage_volts gauge\n# HELP"), std::string::npos);
  EXPECT_EQ(text.find("\nrod_voltage_volts "), std::string::npos);
  EXPECT_NE(text.find("rod_link_up 0\n"), std::string::npos);
}

// ChartJson puts the given version first, then the title and each axis with its title, min and
// max, then the left and right series in that order. Points are [x,y] pairs, and an empty series
// still gets an empty points array.
TEST(Render, ChartJsonGivesTitlesLimitsAndPoints) {
  ChartCopy c;
  c.title = "U и I";
  c.bottom = {"t, ч", 0, 2.5};
  c.left = {"U, В", 2.5, 4.5};
  c.right = {"I, мА", -300, 300};
  c.leftSeries = {"U", "#0000FF", false, {{0, 3.7}, {0.5, 3.75}}};
  c.rightSeries = {"I", "#FF0000", true, {}};
  EXPECT_EQ(
      ChartJson(c, 9),
      R"({"version":9,"title":"U и I","bottom":{"title":"t, ч","min":0,"max":2.5},)"
      R"("left":{"title":"U, В","min":2.5,"max":4.5},)"
      R"("right":{"title":"I, мА","min":-300,"max":300},)"
      R"("series":[{"name":"U","colour":"#0000FF","markers":false,"points":[[0,3.7],[0.5,3.75]]},)"
      R"({"name":"I","colour":"#FF0000","markers":true,"points":[]}]})");
}

TEST(Render, JsonStringsAndNumbers) {
  const struct {
    std::string in, out;
  } strings[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nnext\r\t", R"("line\nnext\u000d\u0009")"},
      {"</script>", R"("\u003c/script>")"},
      {"Ток", "\"Ток\""},
      {"\xD0", "\"\xEF\xBF\xBD\""},  // a cut sequence
      {"a\xC0\xAF"
       "b",
       "\"a\xEF\xBF\xBD\xEF\xBF\xBD"
       "b\""},                                                       // overlong
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      {"\xF0\x9F\x94\x8B", "\"\xF0\x9F\x94\x8B\""},
  };
  for (const auto& s : strings)
    EXPECT_EQ(JsonString(s.in), s.out) << s.in;
  // 0.1 stays 0.1 and one third gets 16 digits; small values use an exponent with two digits, as
  // in -2.5e-07. Infinity and NaN have no JSON form, so they become null.
  EXPECT_EQ(JsonNumber(0.1), "0.1");
  EXPECT_EQ(JsonNumber(-2.5e-7), "-2.5e-07");
  EXPECT_EQ(JsonNumber(1.0 / 3.0), "0.3333333333333333");
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
}

}  // namespace
}  // namespace rod::status_page
