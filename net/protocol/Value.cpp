// Value: type names, numeric reads and log descriptions.
#include "net/protocol/Value.h"

#include <sstream>

namespace net {

const char* ToString(ValueType type) {
  switch (type) {
    case ValueType::Null: return "null";
    case ValueType::Bool: return "bool";
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::Double: return "double";
    case ValueType::String: return "string";
    case ValueType::IntArray: return "int array";
    case ValueType::Vector3: return "vector3";
    case ValueType::Quaternion: return "quaternion";
    case ValueType::Actor: return "member";
  }
  return "unknown";
}

bool Value::ToNumber(double& out) const {
  if (const int32_t* i = AsInt()) {
    out = *i;
  } else if (const float* f = AsFloat()) {
    out = *f;
  } else if (const double* d = AsDouble()) {
    out = *d;
  } else {
    return false;
  }
  return true;
}

std::string Value::Describe() const {
  std::ostringstream out;
  out << ToString(type());
  if (const bool* b = AsBool()) out << ' ' << (*b ? "true" : "false");
  if (const int32_t* i = AsInt()) out << ' ' << *i;
  if (const float* f = AsFloat()) out << ' ' << *f;
  if (const double* d = AsDouble()) out << ' ' << *d;
  if (const std::string* s = AsString()) out << " \"" << *s << '"';
  if (const auto* a = AsIntArray()) {
    out << " [";
    for (size_t i = 0; i < a->size(); ++i) out << (i ? "," : "") << (*a)[i];
    out << ']';
  }
  if (const auto* v = AsVector3()) out << " (" << v->x << ',' << v->y << ',' << v->z << ')';
  if (const auto* q = AsQuaternion()) out << " (" << q->x << ',' << q->y << ',' << q->z << ',' << q->w << ')';
  if (const ActorRef* r = AsActor()) out << ' ' << r->actorNumber;
  return out.str();
}

}  // namespace net
