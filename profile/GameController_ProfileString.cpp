// The cloud profile string: 14 fields separated by "#".
//
//   0 leaderPoints  1 daysPlayed  2 dateSaved  3 whichDailyBonus  4 whichChest
//   5 rewardValue  6 dailyBonusCollected  7 titlesOwned (",")  8 isCharUnlocked
//   9 isWeaponUnlocked  10 totalKills  11 totalFFAWins  12 totalTDMWins  13 totalRPGWins
#include <cctype>
#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "profile/GameController.h"

namespace {

constexpr int64_t kMaxRollOverDays = 99998;

std::vector<std::string> Split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = s.find(separator, start);
    parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  auto equalsIgnoringCase = [&](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(word[i])))
        return false;
    }
    return true;
  };
  if (equalsIgnoringCase("True")) return true;
  if (equalsIgnoringCase("False")) return false;
  return std::nullopt;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Field access that treats a missing field like one that does not parse.
const std::string* Field(const std::vector<std::string>& fields, size_t index) {
  return index < fields.size() ? &fields[index] : nullptr;
}

bool ReadInt(const std::vector<std::string>& fields, size_t index, int& target) {
  const std::string* field = Field(fields, index);
  const std::optional<int> value = field ? ParseInt(*field) : std::nullopt;
  if (value) target = *value;
  return value.has_value();
}

bool ReadBool(const std::vector<std::string>& fields, size_t index, bool& target) {
  const std::string* field = Field(fields, index);
  const std::optional<bool> value = field ? ParseBool(*field) : std::nullopt;
  if (value) target = *value;
  return value.has_value();
}

bool ReadDate(const std::vector<std::string>& fields, size_t index, DateTime& target) {
  const std::string* field = Field(fields, index);
  const std::optional<DateTime> value = field ? DateTime::Parse(*field) : std::nullopt;
  if (value) target = *value;
  return value.has_value();
}

}  // namespace

std::string GameController::DataToString() const {
  std::string titles;
  for (size_t i = 0; i < titlesOwned.size(); ++i) {
    if (i > 0) titles += ",";
    titles += std::to_string(titlesOwned[i]);
  }
  return std::to_string(leaderPoints) + "#" + std::to_string(daysPlayed) + "#" + dateSaved.ToText() + "#" +
         std::to_string(whichDailyBonus) + "#" + std::to_string(whichChest) + "#" + std::to_string(rewardValue) + "#" +
         TrueFalse(dailyBonusCollected) + "#" + titles + "#" + TrueFalse(isCharUnlocked) + "#" +
         TrueFalse(isWeaponUnlocked) + "#" + std::to_string(totalKills) + "#" + std::to_string(totalFFAWins) + "#" +
         std::to_string(totalTDMWins) + "#" + std::to_string(totalRPGWins);
}

void GameController::DataFromString(const std::string& s) {
  const std::vector<std::string> fields = Split(s, '#');
  engine::Log::Info("all data" + s);
  for (const std::string& field : fields) engine::Log::Info(field);
  if (s.empty()) {
    engine::Log::Info("no data at all");
    loaded_ = true;  // nothing stored yet: the profile in memory becomes the first one
    SetData();
    return;
  }
  // A short or damaged profile stops at the first field that does not read. That
  // is safe: each field is applied only once it parsed, so every value held is a
  // well-formed one (the newest known for the fields before the break, the
  // previous one for the rest), no day is granted and nothing is saved: the
  // profile does not count as loaded, so no save replaces the stored copy with
  // this mixture.
  loaded_ = ApplyProfileFields(fields);
  if (!loaded_) return;
  RollOverDay(fields);
}

void GameController::RestoreProfileString(const std::string& s) { ApplyProfileFields(Split(s, '#')); }

bool GameController::ApplyProfileFields(const std::vector<std::string>& fields) {
  if (!ReadInt(fields, 0, leaderPoints) || !ReadInt(fields, 1, daysPlayed) || !ReadDate(fields, 2, dateSaved) ||
      !ReadInt(fields, 5, rewardValue) || !ReadBool(fields, 6, dailyBonusCollected))
    return false;
  titlesOwned.clear();
  const std::string* titles = Field(fields, 7);
  if (titles == nullptr) return false;
  if (!titles->empty()) {
    for (const std::string& title : Split(*titles, ',')) {
      const std::optional<int> index = ParseInt(title);
      if (!index) return false;
      titlesOwned.push_back(*index);
    }
  }
  return ReadBool(fields, 8, isCharUnlocked) && ReadBool(fields, 9, isWeaponUnlocked) &&
         ReadInt(fields, 10, totalKills) && ReadInt(fields, 11, totalFFAWins) && ReadInt(fields, 12, totalTDMWins) &&
         ReadInt(fields, 13, totalRPGWins);
}

void GameController::RollOverDay(const std::vector<std::string>& fields) {
  // Whole 24-hour periods, not calendar days. A negative count (the time service
  // has not answered yet, or a clock set back) and an absurd one (a profile never
  // rolled over, still at the minimum date) count as the same day.
  const int64_t days = DateTime::WholeDaysBetween(dateSaved, dateNow);
  if (days <= 0 || days > kMaxRollOverDays) {
    if (!ReadInt(fields, 3, whichDailyBonus) || !ReadInt(fields, 4, whichChest)) return;
  } else {
    daysPlayed += static_cast<int>(days);
    dateSaved = dateNow;
    dailyBonusCollected = false;
    SetData();
  }
  ShowInfo();
}
