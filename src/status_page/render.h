#pragma once
// The snapshot as the API gives it: JSON for the page and tools, the Prometheus text format
// for /metrics. Pure functions of the snapshot; docs/status-page.md describes every field.

#include <string>
#include <string_view>

#include "status_page/snapshot.h"

namespace rod::status_page {

// /api/status (also every Server-Sent Event's data): one line of JSON.
std::string StatusJson(const Snapshot& s);
// /api/chart and /api/cycles: the chart's titles, limits and both series' points.
std::string ChartJson(const ChartCopy& chart, std::uint64_t version);
// /metrics
std::string MetricsText(const Snapshot& s);

// A JSON string literal; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(std::string_view text);
// A JSON number: the shortest text that reads back as the same double; null when not finite.
std::string JsonNumber(double value);

}  // namespace rod::status_page
