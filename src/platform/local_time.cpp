/*
 * Formats a broken-down time as day.month.year and hour:minute:second texts; LocalDateTimeNow
 * feeds it the current local time.
 */
#include "platform/local_time.h"

#include <cstdio>

namespace rod::platform {

DateTimeTexts FormatDateTime(const std::tm& t) {
  char date[32];
  char time[32];
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  // The hour is not padded: hour 9, minute 5 and second 7 give "9:05:07".
  std::snprintf(time, sizeof time, "%d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return {date, time};
}

DateTimeTexts LocalDateTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return FormatDateTime(local);
}

}  // namespace rod::platform
