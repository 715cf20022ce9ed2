// CallConversion: typed call handlers on top of the value arguments of a call.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "net/protocol/Value.h"

namespace net {

template <class T>
std::optional<T> FromValue(const Value& v) {
  if constexpr (std::is_same_v<T, Value>) {
    return v;
  } else if constexpr (std::is_same_v<T, bool>) {
    return v.AsBool() ? std::optional<T>(*v.AsBool()) : std::nullopt;
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return v.AsInt() ? std::optional<T>(*v.AsInt()) : std::nullopt;
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    double number = 0;
    return v.ToNumber(number) ? std::optional<T>(static_cast<T>(number)) : std::nullopt;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v.AsString() ? std::optional<T>(*v.AsString()) : std::nullopt;
  } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
    return v.AsIntArray() ? std::optional<T>(*v.AsIntArray()) : std::nullopt;
  } else if constexpr (std::is_same_v<T, engine::Vector3>) {
    return v.AsVector3() ? std::optional<T>(*v.AsVector3()) : std::nullopt;
  } else if constexpr (std::is_same_v<T, engine::Quaternion>) {
    return v.AsQuaternion() ? std::optional<T>(*v.AsQuaternion()) : std::nullopt;
  } else if constexpr (std::is_same_v<T, ActorRef>) {
    return v.AsActor() ? std::optional<T>(*v.AsActor()) : std::nullopt;
  } else {
    static_assert(sizeof(T) == 0, "no call argument of this type");
  }
}

// Converts every argument; nullopt when the count or a type does not match.
template <class... Args, size_t... I>
std::optional<std::tuple<Args...>> ArgsAs(const std::vector<Value>& args, std::index_sequence<I...>) {
  if (args.size() != sizeof...(Args)) return std::nullopt;
  std::tuple<std::optional<Args>...> converted{FromValue<Args>(args[I])...};
  if (!(std::get<I>(converted).has_value() && ...)) return std::nullopt;
  return std::tuple<Args...>{*std::get<I>(converted)...};
}

template <class... Args>
std::optional<std::tuple<Args...>> ArgsAs(const std::vector<Value>& args) {
  return ArgsAs<Args...>(args, std::index_sequence_for<Args...>{});
}

}  // namespace net
