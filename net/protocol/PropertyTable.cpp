// PropertyTable: ordered key-value table with typed reads and merging updates.
#include "net/protocol/PropertyTable.h"

#include <algorithm>

namespace net {

// Stores the entries in a plain vector and finds keys by scanning it from the front, so each
// lookup costs time in proportion to the table's size. New entries are appended only by Set after
// its scan finds no match, which keeps keys unique; the constructor, Merge and Select all go
// through it. A key repeated in the initializer list therefore keeps its first place and takes its
// last value.
PropertyTable::PropertyTable(std::initializer_list<Entry> entries) {
  for (const auto& [key, value] : entries) Set(key, value);
}

void PropertyTable::Set(std::string_view key, Value value) {
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::string(key), std::move(value));
}

bool PropertyTable::Remove(std::string_view key) {
  return std::erase_if(entries_, [&](const Entry& e) { return e.first == key; }) > 0;
}

// The pointer leads into the vector: adding a key, Remove or Clear can leave it dangling, so use
// it before changing the table.
const Value* PropertyTable::Find(std::string_view key) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

std::optional<bool> PropertyTable::GetBool(std::string_view key) const {
  const Value* v = Find(key);
  if (v == nullptr || v->AsBool() == nullptr) return std::nullopt;
  return *v->AsBool();
}

std::optional<int32_t> PropertyTable::GetInt(std::string_view key) const {
  const Value* v = Find(key);
  if (v == nullptr || v->AsInt() == nullptr) return std::nullopt;
  return *v->AsInt();
}

std::optional<float> PropertyTable::GetFloat(std::string_view key) const {
  const Value* v = Find(key);
  double number = 0;
  if (v == nullptr || !v->ToNumber(number)) return std::nullopt;
  // Large ints lose precision here: 16777217 comes back as 16777216, while GetDouble keeps it
  // exact.
  return static_cast<float>(number);
}

std::optional<double> PropertyTable::GetDouble(std::string_view key) const {
  const Value* v = Find(key);
  double number = 0;
  if (v == nullptr || !v->ToNumber(number)) return std::nullopt;
  return number;
}

std::optional<std::string> PropertyTable::GetString(std::string_view key) const {
  const Value* v = Find(key);
  if (v == nullptr || v->AsString() == nullptr) return std::nullopt;
  return *v->AsString();
}

std::optional<std::vector<int32_t>> PropertyTable::GetIntArray(std::string_view key) const {
  const Value* v = Find(key);
  if (v == nullptr || v->AsIntArray() == nullptr) return std::nullopt;
  return *v->AsIntArray();
}

std::optional<ActorRef> PropertyTable::GetActor(std::string_view key) const {
  const Value* v = Find(key);
  // Actor number 0 counts as no member, so a stored reference to it reads as absent.
  if (v == nullptr || v->AsActor() == nullptr || v->AsActor()->actorNumber == 0) return std::nullopt;
  return *v->AsActor();
}

// Merging {a: null, b: 5, c: 3} into {a: 1, b: 2} leaves {b: 5, c: 3}. The update must be another
// table, since Remove would shift the entries being looped over.
void PropertyTable::Merge(const PropertyTable& update) {
  for (const auto& [key, value] : update.entries_) {
    if (value.isNull()) {
      Remove(key);
    } else {
      Set(key, value);
    }
  }
}

PropertyTable PropertyTable::Select(const std::vector<std::string>& keys) const {
  PropertyTable selected;
  for (const auto& key : keys) {
    // Absent keys are skipped, and a key listed twice appears once, at its first position.
    if (const Value* v = Find(key)) selected.Set(key, *v);
  }
  return selected;
}

std::string PropertyTable::Describe() const {
  std::string text = "{";
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i > 0) text += ", ";
    text += entries_[i].first + ": " + entries_[i].second.Describe();
  }
  return text + "}";
}

}  // namespace net
