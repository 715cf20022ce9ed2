// Civil-date arithmetic on the proleptic Gregorian calendar.
#include "profile/DateTime.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace {

// Days from 0001-01-01 to the given date (Howard Hinnant's days-from-civil,
// shifted to the year-1 epoch).
int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  static const std::chrono::sys_days kEpoch = std::chrono::year{1} / std::chrono::January / 1;
  return (std::chrono::sys_days(date) - kEpoch).count();
}

bool ReadDigits(std::string_view text, size_t offset, size_t count, int& value) {
  if (offset + count > text.size()) return false;
  for (size_t i = offset; i < offset + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const auto result = std::from_chars(text.data() + offset, text.data() + offset + count, value);
  return result.ec == std::errc();
}

}  // namespace

DateTime DateTime::FromTicks(int64_t ticks) { return DateTime(ticks < 0 ? 0 : ticks); }

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  static const int64_t kUnixEpochDays = DaysFromCivil(1970, 1, 1);
  return FromTicks(kUnixEpochDays * kTicksPerDay + seconds * kTicksPerSecond);
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return FromTicks(days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond);
}

std::string DateTime::ToText() const {
  static const std::chrono::sys_days kEpoch = std::chrono::year{1} / std::chrono::January / 1;
  const int64_t days = ticks_ / kTicksPerDay;
  const int64_t secondsOfDay = (ticks_ % kTicksPerDay) / kTicksPerSecond;
  const std::chrono::year_month_day date{kEpoch + std::chrono::days{days}};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()), static_cast<int>(secondsOfDay / 3600),
                static_cast<int>(secondsOfDay / 60 % 60), static_cast<int>(secondsOfDay % 60));
  return buffer;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // MM/dd/yyyy HH:mm:ss
  if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, 0, 2, month) || !ReadDigits(text, 3, 2, day) || !ReadDigits(text, 6, 4, year) ||
      !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second))
    return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return FromCivil(year, month, day, hour, minute, second);
}

int64_t DateTime::WholeDaysBetween(const DateTime& earlier, const DateTime& later) {
  return (later.ticks_ - earlier.ticks_) / kTicksPerDay;  // integer division truncates toward zero
}
