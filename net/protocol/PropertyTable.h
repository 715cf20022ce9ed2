// PropertyTable: a room's or a member's custom properties, string keys to typed
// values, kept in insertion order (the order a lobby-listed table was declared in).
//
// An update is itself a PropertyTable carrying only the keys it changes; Merge
// applies it, and a null value in an update removes the key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/protocol/Value.h"

namespace net {

class PropertyTable {
 public:
  using Entry = std::pair<std::string, Value>;

  PropertyTable() = default;
  PropertyTable(std::initializer_list<Entry> entries);

  // Sets or replaces a key (a replaced key keeps its place).
  void Set(std::string_view key, Value value);
  bool Remove(std::string_view key);
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  // The value of a key, or none when absent.
  const Value* Find(std::string_view key) const;

  // Typed reads; nullopt when absent or of another type (numbers convert between
  // int, float and double only where the target can hold them: GetFloat and
  // GetDouble accept ints, GetInt accepts no floats).
  std::optional<bool> GetBool(std::string_view key) const;
  std::optional<int32_t> GetInt(std::string_view key) const;
  std::optional<float> GetFloat(std::string_view key) const;
  std::optional<double> GetDouble(std::string_view key) const;
  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<std::vector<int32_t>> GetIntArray(std::string_view key) const;
  // A member reference; nullopt when absent, null or another type.
  std::optional<ActorRef> GetActor(std::string_view key) const;

  // Applies an update: null values remove keys, others set them.
  void Merge(const PropertyTable& update);
  // The entries of this table whose keys appear in keys, in the order of keys.
  PropertyTable Select(const std::vector<std::string>& keys) const;

  const std::vector<Entry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }
  std::string Describe() const;

  bool operator==(const PropertyTable& other) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace net
