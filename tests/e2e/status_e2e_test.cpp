// The status page against a whole test on rod-sim: what the API and the metrics give equals
// what the same process prints for the same moment, and the access rule holds on an address
// other than 127.0.0.1.

#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "../status_page/http_client.h"
#include "run_support.h"
#include "sim_process.h"

namespace rod::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory in the temporary folder, named by process id and test name, and
// a rod-sim modelling a 200 mAh Li-ion cell at 0.3 state of charge running at 1000 times speed.
class StatusPage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("rod-status-e2e-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing first keeps files left by an earlier run with the same process id and test name out
    // of this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(sim.Start(ROD_SIM_PATH, {"--object", "liion", "--capacity-mah", "200", "--soc",
                                         "0.3", "--speed", "1000"}));
  }
  void TearDown() override {
    // rod-sim is stopped before anything is printed; on failure rod-run's log is shown and the
    // directory kept for inspection.
    sim.Stop();
    if (HasFailure())
      std::printf("rod-run said:\n%s\nfiles kept in %s\n", ReadBytes(dir / "run.log").c_str(),
                  dir.string().c_str());
    else
      fs::remove_all(dir);
  }
  fs::path dir;
  SimProcess sim;
};

// The unescaped `text="..."` of a printed control line.
std::string PrintedText(const std::string& line) {
  const std::size_t at = line.find("text=\"");
  std::string out;
  // When the marker is missing the guard on `at` ends the loop at once and the result is empty;
  // otherwise copying stops at the first unescaped quote.
  for (std::size_t i = at + 6; at != std::string::npos && i < line.size() && line[i] != '"'; ++i) {
    // A backslash is dropped and the next character kept as it is, so `a\"b` gives a"b; only the
    // pair backslash-n becomes a newline.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    out += line[i] == 'n' && line[i - 1] == '\\' ? '\n' : line[i];
  }
  return out;
}

// The lines of `log` that start with `prefix`, in order.
std::vector<std::string> LinesStarting(const std::string& log, const std::string& prefix) {
  std::vector<std::string> out;
  // Lines are split on LF, and rfind from position 0 is a starts-with test.
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// A JSON string field's raw text (the texts compared here hold no escapes).
std::string JsonText(const std::string& json, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + name + "\":\"([^\"\\\\]*)\""))) return "<none>";
  return m[1];
}

std::string JsonNumberText(const std::string& json, const std::string& name) {
  std::smatch m;
  // The raw digits are kept as text because the same text must appear in the metrics and in the
  // printed labels.
  if (!std::regex_search(json, m, std::regex("\"" + name + "\":([-0-9.eE+]+|null|true|false)")))
    return "<none>";
  return m[1];
}

// As the script prints chart numbers: up to 9 significant digits.
std::string Nine(const std::string& jsonNumber) {
  double value = 0;
  // A text that does not parse leaves `value` at 0.
  std::from_chars(jsonNumber.data(), jsonNumber.data() + jsonNumber.size(), value);
  char buffer[32];
  // General format with precision 9 drops trailing zeros like %.9g: 3.14159265358 gives
  // "3.14159265", 12.50 gives "12.5".
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
  return std::string(buffer, end.ptr);
}

// The chart's points as "NAME x y" lines, from /api/chart's JSON, in the printed form.
std::vector<std::string> ChartPoints(const std::string& json) {
  std::vector<std::string> out;
  // Each `{"name":"` opens a series; the search resumes after that series' points, so series come
  // out in JSON order.
  for (std::size_t at = json.find("{\"name\":\""); at != std::string::npos;
       at = json.find("{\"name\":\"", at)) {
    at += 9;
    const std::string name = json.substr(at, json.find('"', at) - at);
    at = json.find("\"points\":[", at) + 10;
    // Points are read as `[x,y]` pairs until the next character is not `[`, so
    // `[[1.5,3.2],[2,3.3]]` gives two lines; the JSON must hold no spaces.
    while (json.compare(at, 1, "[") == 0) {
      const std::size_t comma = json.find(',', at), close = json.find(']', at);
      out.push_back(name + " " + Nine(json.substr(at + 1, comma - at - 1)) + " " +
                    Nine(json.substr(comma + 1, close - comma - 1)));
      at = close + 1;
      if (json.compare(at, 1, ",") == 0) ++at;
    }
  }
  return out;
}

TEST_F(StatusPage, ApiGivesWhatTheWindowShowsAtTheSameMoment) {
  const std::uint16_t port = FreeLoopbackPort();
  const std::vector<std::string> panel = {"LabelCh1Mode", "LabelCh1ClkNm", "LabelCh1U",
                                          "LabelCh1I"};
  std::string prints;
  for (const auto& name : panel)
    prints += "print " + name + "\n";
  // The panel is printed before and after the moment the API is read, the chart (which no
  // longer moves once the test has ended) just before it.
  std::ofstream(dir / "test.rod")
      << "connect 127.0.0.1:" << sim.Port() << "\n"
      << "until B_PrgLoadCh1 enabled=1 10000\npage 0\n"
      << "answer open " << ROD_EXAMPLES << "/liion-cycle.prg\nclick B_PrgLoadCh1\n"
      << "type Edit_ObjName Элемент 1\ntype Edit_Ch1ClkSt 1\n"
      << "answer save " << (dir / "r.txt").string() << "\nclick B_Ch1File\n"
      << "until B_Ch1Start enabled=1 5000\nclick B_Ch1Start\n"
      << "until Label_Ch1RAWFName text=\"Файл не выбран!\" 240000\nwait 1000\n"
      << prints << "print ChartCHDCH\nprint Edit_ObjName\nwait 3000\n"
      << prints << "close\n";

  std::string status, chart, metrics;
  // The API is read once, as soon as the log holds the Edit_ObjName line: that comes after the
  // first panel and chart prints and before the 3 s wait, so the fetches land between the two
  // panel prints.
  const int code = RunProcess(
      ROD_RUN_PATH,
      {"script", (dir / "test.rod").string(), "--serve", "127.0.0.1:" + std::to_string(port)}, dir,
      dir / "run.log", 300, [&] {
        // A non-empty status marks that the fetches were done; an empty body would make them run
        // again on the next poll.
        if (!status.empty() ||
            ReadBytes(dir / "run.log").find("Edit_ObjName ") == std::string::npos)
          return;
        status = Fetch("127.0.0.1", port, "/api/status").body;
        chart = Fetch("127.0.0.1", port, "/api/chart").body;
        metrics = Fetch("127.0.0.1", port, "/metrics").body;
      });
  ASSERT_EQ(code, 0);
  const std::string log = ReadBytes(dir / "run.log");
  EXPECT_NE(log.find("  Страница состояния: http://127.0.0.1:" + std::to_string(port) + "/\n"),
            std::string::npos);
  ASSERT_FALSE(status.empty());

  // Keys pair by index with the panel labels: mode, cycle, voltage, current.
  const std::vector<std::string> keys = {"mode", "cycle", "voltage", "current"};
  for (std::size_t i = 0; i < panel.size(); ++i) {
    const auto lines = LinesStarting(log, panel[i] + " ");
    ASSERT_EQ(lines.size(), 2u) << panel[i];
    // Equal prints before and after show the panel held still while the API was read, so either
    // print is the same moment.
    ASSERT_EQ(lines[0], lines[1]) << panel[i] << " moved while the API was read";
    EXPECT_EQ(JsonText(status, keys[i]), PrintedText(lines[0])) << panel[i];
  }
  // The numbers for tools agree with the texts the window shows.
  const std::string cycle = PrintedText(LinesStarting(log, "LabelCh1ClkNm ")[0]);
  EXPECT_EQ(JsonNumberText(status, "cycle"), cycle);
  const std::string volts = JsonNumberText(status, "voltage_v");
  char fixed[32];
  // The label shows the voltage with a leading space, three decimals and the unit, for example
  // 3.7421 gives " 3.742 В".
  std::snprintf(fixed, sizeof fixed, " %.3f В", std::stod(volts));
  EXPECT_EQ(fixed, PrintedText(LinesStarting(log, "LabelCh1U ")[0]));
  // The metric must carry exactly the JSON's digits; the leading newline means it is not the first
  // line of the metrics.
  EXPECT_NE(metrics.find("\nrod_voltage_volts " + volts + "\n"), std::string::npos) << metrics;
  EXPECT_NE(metrics.find("\nrod_cycle " + cycle + "\n"), std::string::npos) << metrics;
  // The script waited until the file label was reset, so the test had ended when the metrics were
  // read.
  EXPECT_NE(metrics.find("\nrod_test_running 0\n"), std::string::npos) << metrics;
  EXPECT_NE(metrics.find("\nrod_link_up 1\n"), std::string::npos) << metrics;
  EXPECT_EQ(JsonText(status, "object"), PrintedText(LinesStarting(log, "Edit_ObjName ")[0]));

  // The messages it printed, in order, with a kind and a time of this run.
  std::vector<std::string> printedMessages, apiMessages;
  for (const std::string& line : LinesStarting(log, "message: "))
    printedMessages.push_back(line.substr(9));
  const std::regex message(
      "\\{\"time_ms\":([0-9]+),\"kind\":\"(information|failure|question)\",\"text\":\"([^\"]*)"
      "\"\\}");
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  for (auto m = std::sregex_iterator(status.begin(), status.end(), message);
       m != std::sregex_iterator(); ++m) {
    apiMessages.push_back((*m)[3]);
    // A message's time must fall within the last 300 s, the limit rod-run was given.
    EXPECT_LT(now - std::stoll((*m)[1]), 300000) << (*m)[0];
  }
  EXPECT_FALSE(printedMessages.empty());
  EXPECT_EQ(apiMessages, printedMessages);

  // Every point of the live chart, in order, as the script prints them.
  std::vector<std::string> printed;
  for (const std::string& line : LinesStarting(log, "ChartCHDCH.point "))
    printed.push_back(line.substr(std::string("ChartCHDCH.point ").size()));
  // More than 100 points makes the equality below a check of a real chart, not two empty lists.
  EXPECT_GT(printed.size(), 100u);
  EXPECT_EQ(ChartPoints(chart), printed);
}

TEST_F(StatusPage, AnotherAddressAsksForTheToken) {
  const std::uint16_t port = FreeLoopbackPort();
  const std::string token = "e2e-token-0123456789";
  std::ofstream(dir / "token.txt") << token << "\n";
  std::vector<int> statuses;
  std::string page, cookie;
  const int code = RunProcess(
      ROD_RUN_PATH,
      {"test", "127.0.0.1:" + std::to_string(sim.Port()), "--program",
       std::string(ROD_EXAMPLES) + "/liion-cycle.prg", "--results", (dir / "r.txt").string(),
       "--object", "cell", "--stop-after", "3", "--quiet", "--serve",
       "127.0.0.2:" + std::to_string(port), "--serve-token-file", (dir / "token.txt").string()},
      dir, dir / "run.log", 120, [&] {
        // The server is probed once, after the log shows the test started.
        if (!statuses.empty() || ReadBytes(dir / "run.log").find("Пуск:") == std::string::npos)
          return;
        const std::string a = "127.0.0.2";
        // Expected in order: no token 401 for the API and the page, a wrong token 401, the token
        // in the query or a cookie 200, POST with the token 405, DELETE without a token 401, so
        // the token is checked before the method.
        statuses = {Fetch(a, port, "/api/status").status,
                    Fetch(a, port, "/").status,
                    Fetch(a, port, "/metrics?token=wrong-token-0123456").status,
                    Fetch(a, port, "/api/status?token=" + token).status,
                    Fetch(a, port, "/metrics", "GET", "Cookie: rod_token=" + token + "\r\n").status,
                    Fetch(a, port, "/api/status?token=" + token, "POST").status,
                    Fetch(a, port, "/api/status", "DELETE").status};
        // The page opened with the token must answer 303 and set the token cookie.
        const auto opened = Fetch(a, port, "/?token=" + token);
        page = opened.head;
      });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(statuses, (std::vector<int>{401, 401, 401, 200, 200, 405, 401}));
  EXPECT_NE(page.find("HTTP/1.1 303"), std::string::npos) << page;
  EXPECT_NE(page.find("Set-Cookie: rod_token=" + token + "; Path=/; HttpOnly; SameSite=Strict"),
            std::string::npos)
      << page;
  const std::string log = ReadBytes(dir / "run.log");
  // The URL with the token is printed once, and nothing else names the token.
  const std::string url = "http://127.0.0.2:" + std::to_string(port) + "/?token=" + token;
  // The token's first appearance must be the end of the printed URL, and no later text may hold
  // it.
  EXPECT_EQ(log.find(token), log.find(url) + url.size() - token.size());
  EXPECT_EQ(log.find(token, log.find(url) + url.size()), std::string::npos);
}

}  // namespace
}  // namespace rod::testing
