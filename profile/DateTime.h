// A calendar date and time of day with one-second text precision, counted in
// 100-nanosecond ticks from 0001-01-01 00:00:00 (the minimum date), as the profile
// stores dates. The text form is fixed, "MM/dd/yyyy HH:mm:ss", whatever the
// device's language, so a profile written on one device reads back on any other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;

  constexpr DateTime() = default;
  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime FromTicks(int64_t ticks);
  static DateTime FromUnixSeconds(int64_t seconds);
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  int64_t ticks() const { return ticks_; }
  DateTime AddSeconds(int64_t seconds) const { return FromTicks(ticks_ + seconds * kTicksPerSecond); }
  DateTime AddHours(int64_t hours) const { return AddSeconds(hours * 3600); }

  // "MM/dd/yyyy HH:mm:ss"; the minimum date is "01/01/0001 00:00:00".
  std::string ToText() const;
  // Reads exactly the ToText form; none for anything else or an impossible date.
  static std::optional<DateTime> Parse(std::string_view text);

  // Whole 24-hour periods from earlier to later, truncated toward zero (negative
  // when later is before earlier).
  static int64_t WholeDaysBetween(const DateTime& earlier, const DateTime& later);

  bool operator==(const DateTime&) const = default;

 private:
  explicit constexpr DateTime(int64_t ticks) : ticks_(ticks) {}
  int64_t ticks_ = 0;
};
