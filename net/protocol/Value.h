// Value: one typed value of a property table or a call argument, from the closed
// set of types the wire protocol carries (Codec.h encodes them).
//
// A member reference (ActorRef) holds an actor number; the client library reads it
// back as the room member, or as none once that member has left the room.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Math.h"

namespace net {

// Wire tags of the value types; never renumber (the codec writes them).
enum class ValueType : uint8_t {
  Null = 0,
  Bool = 1,
  Int = 2,
  Float = 3,
  Double = 4,
  String = 5,
  IntArray = 6,
  Vector3 = 7,
  Quaternion = 8,
  Actor = 9,
};
const char* ToString(ValueType type);

// A reference to a room member by actor number; 0 is "no member".
struct ActorRef {
  int32_t actorNumber = 0;
  bool operator==(const ActorRef&) const = default;
};

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : data_(v) {}
  Value(int32_t v) : data_(v) {}
  Value(float v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::vector<int32_t> v) : data_(std::move(v)) {}
  Value(const engine::Vector3& v) : data_(v) {}
  Value(const engine::Quaternion& v) : data_(v) {}
  Value(ActorRef v) : data_(v) {}

  ValueType type() const { return static_cast<ValueType>(data_.index()); }
  bool isNull() const { return type() == ValueType::Null; }

  // Typed reads: the pointer is none when the value has another type.
  const bool* AsBool() const { return std::get_if<bool>(&data_); }
  const int32_t* AsInt() const { return std::get_if<int32_t>(&data_); }
  const float* AsFloat() const { return std::get_if<float>(&data_); }
  const double* AsDouble() const { return std::get_if<double>(&data_); }
  const std::string* AsString() const { return std::get_if<std::string>(&data_); }
  const std::vector<int32_t>* AsIntArray() const { return std::get_if<std::vector<int32_t>>(&data_); }
  const engine::Vector3* AsVector3() const { return std::get_if<engine::Vector3>(&data_); }
  const engine::Quaternion* AsQuaternion() const { return std::get_if<engine::Quaternion>(&data_); }
  const ActorRef* AsActor() const { return std::get_if<ActorRef>(&data_); }

  // Numeric read that accepts Int, Float and Double; false for any other type.
  bool ToNumber(double& out) const;
  // Text for log lines ("int 3", "string \"FFA\"").
  std::string Describe() const;

  bool operator==(const Value& other) const = default;

 private:
  // The index of each alternative equals its ValueType.
  std::variant<std::monostate, bool, int32_t, float, double, std::string, std::vector<int32_t>, engine::Vector3,
               engine::Quaternion, ActorRef>
      data_;
};

}  // namespace net
