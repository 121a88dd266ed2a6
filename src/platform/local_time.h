#pragma once
// The local date and time as the operator's system writes them in short form: the texts that
// go into the results files' "Начало тестирования: " and termination lines.

#include <ctime>
#include <string>

namespace rod::platform {

struct DateTimeTexts {
  std::string date;  // short date, "dd.MM.yyyy"
  std::string time;  // long time, "H:mm:ss"
};

DateTimeTexts FormatDateTime(const std::tm& local);
DateTimeTexts LocalDateTimeNow();

}  // namespace rod::platform
