// Codec: values, tables and argument lists on the wire.
#include "net/protocol/Codec.h"

namespace net {

// Turns values, property tables, key lists and argument lists into bytes and back. The writer and
// reader methods of the same name handle the same fields in the same order, so a change of layout
// must be made on both sides. The writer notes a passed limit in ok_ and keeps writing, so the
// bytes alone do not show it. The reader's failure is sticky: decoding code can run through a
// group of fields and let Finish name the cause at the end.
const char* ToString(DecodeError error) {
  switch (error) {
    case DecodeError::None: return "none";
    case DecodeError::Truncated: return "truncated";
    case DecodeError::Oversized: return "oversized";
    case DecodeError::BadVersion: return "bad protocol version";
    case DecodeError::UnknownType: return "unknown type";
    case DecodeError::WrongDirection: return "wrong direction";
    case DecodeError::BadValue: return "bad value";
    case DecodeError::TrailingBytes: return "trailing bytes";
  }
  return "unknown";
}

// --- writer -------------------------------------------------------------------

void WireWriter::Text(const std::string& s, size_t maxBytes) {
  if (s.size() > maxBytes) ok_ = false;
  // An overlong string is cut to maxBytes and still written; only ok_ tells that it was cut.
  w_.String(s.size() > maxBytes ? std::string_view(s).substr(0, maxBytes) : std::string_view(s));
}

void WireWriter::Blob(std::span<const uint8_t> b, size_t maxBytes) {
  if (b.size() > maxBytes) ok_ = false;
  w_.Bytes(b);
}

void WireWriter::Rest(std::span<const uint8_t> b, size_t maxBytes) {
  if (b.size() > maxBytes) ok_ = false;
  w_.Append(b);
}

namespace {
// Small ints of either sign in a byte or two: 0, -1, 1, -2, 2, ... as 0, 1, 2, 3, 4, ...
uint32_t ZigZag(int32_t v) { return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31); }
// The low bit carries the sign: for 3, u >> 1 is 1 and the mask from the low bit is all ones, so
// the xor gives -2. For 4 the mask is 0 and the result is 2.
int32_t UnZigZag(uint32_t u) { return static_cast<int32_t>((u >> 1) ^ (~(u & 1) + 1)); }
}  // namespace

void WireWriter::Ints(const std::vector<int32_t>& v, size_t maxCount) {
  if (v.size() > maxCount) ok_ = false;
  w_.U16(static_cast<uint16_t>(v.size()));
  for (int32_t i : v) w_.I32(i);
}

void WireWriter::Keys(const std::vector<std::string>& keys) {
  if (keys.size() > WireLimits::kMaxLobbyKeys) ok_ = false;
  w_.U8(static_cast<uint8_t>(keys.size()));
  for (const auto& key : keys) Text(key, WireLimits::kMaxKeyBytes);
}

void WireWriter::Vec3(const engine::Vector3& v) {
  w_.F32(v.x);
  w_.F32(v.y);
  w_.F32(v.z);
}

void WireWriter::Quat(const engine::Quaternion& q) {
  w_.F32(q.x);
  w_.F32(q.y);
  w_.F32(q.z);
  w_.F32(q.w);
}

// The type tag goes first because the reader picks the decoding by it; a null is the tag alone. An
// Int varies in size: -64 becomes 127 and takes one byte after the tag, 64 becomes 128 and takes
// two.
void WireWriter::Val(const Value& v) {
  w_.U8(static_cast<uint8_t>(v.type()));
  switch (v.type()) {
    case ValueType::Null: break;
    case ValueType::Bool: w_.Bool(*v.AsBool()); break;
    case ValueType::Int: w_.VarU64(ZigZag(*v.AsInt())); break;
    case ValueType::Float: w_.F32(*v.AsFloat()); break;
    case ValueType::Double: w_.F64(*v.AsDouble()); break;
    case ValueType::String: Text(*v.AsString()); break;
    case ValueType::IntArray: Ints(*v.AsIntArray(), WireLimits::kMaxArrayLength); break;
    case ValueType::Vector3: Vec3(*v.AsVector3()); break;
    case ValueType::Quaternion: Quat(*v.AsQuaternion()); break;
    case ValueType::Actor: Id(v.AsActor()->actorNumber); break;
  }
}

// Measures by encoding the whole table and discarding the bytes, so the cost grows with the table.
// An empty table counts 2 bytes for its entry count; one entry of key "a" and a Bool adds 3 for
// the key and 2 for the value, 7 in all.
size_t TableWireBytes(const PropertyTable& table) {
  WireWriter w;
  w.Table(table);
  return w.raw().size();
}

void WireWriter::Table(const PropertyTable& t) {
  if (t.size() > WireLimits::kMaxTableEntries) ok_ = false;
  w_.U16(static_cast<uint16_t>(t.size()));
  for (const auto& [key, value] : t.entries()) {
    Text(key, WireLimits::kMaxKeyBytes);
    Val(value);
  }
}

void WireWriter::Args(const std::vector<Value>& args) {
  if (args.size() > WireLimits::kMaxCallArgs) ok_ = false;
  w_.U8(static_cast<uint8_t>(args.size()));
  for (const Value& arg : args) Val(arg);
}

// --- reader -------------------------------------------------------------------

void WireReader::Ints(std::vector<int32_t>& v, size_t maxCount) {
  const size_t count = r_.U16();
  // Elements have a fixed width of 4 bytes, so the bytes left can be checked before resize: a
  // count of 10 needs 40. Without this a tiny message could claim a long array and have it
  // allocated.
  if (!CheckCount(count, maxCount) || r_.remaining() < count * 4) return r_.MarkFailed();
  v.resize(count);
  for (auto& i : v) i = r_.I32();
}

void WireReader::Keys(std::vector<std::string>& keys) {
  const size_t count = r_.U8();
  if (!CheckCount(count, WireLimits::kMaxLobbyKeys)) return;
  keys.clear();
  for (size_t i = 0; i < count && r_.ok(); ++i) keys.push_back(r_.String(WireLimits::kMaxKeyBytes));
}

void WireReader::Vec3(engine::Vector3& v) {
  v.x = r_.F32();
  v.y = r_.F32();
  v.z = r_.F32();
}

void WireReader::Quat(engine::Quaternion& q) {
  q.x = r_.F32();
  q.y = r_.F32();
  q.z = r_.F32();
  q.w = r_.F32();
}

void WireReader::Val(Value& v) {
  const uint8_t tag = r_.U8();
  // A failed U8 returns 0, which must not be taken for a tag; v keeps its old value here.
  if (!r_.ok()) return;
  switch (static_cast<ValueType>(tag)) {
    case ValueType::Null: v = Value(); return;
    case ValueType::Bool: v = Value(r_.Bool()); return;
    // The limit of 32 bits makes the cast lossless: a fifth byte above 15 fails the reader.
    case ValueType::Int: v = Value(UnZigZag(static_cast<uint32_t>(r_.VarU64(32)))); return;
    case ValueType::Float: v = Value(r_.F32()); return;
    case ValueType::Double: v = Value(r_.F64()); return;
    case ValueType::String: v = Value(r_.String(WireLimits::kMaxStringBytes)); return;
    case ValueType::IntArray: {
      std::vector<int32_t> ints;
      Ints(ints, WireLimits::kMaxArrayLength);
      v = Value(std::move(ints));
      return;
    }
    case ValueType::Vector3: {
      engine::Vector3 vec;
      Vec3(vec);
      v = Value(vec);
      return;
    }
    case ValueType::Quaternion: {
      engine::Quaternion q;
      Quat(q);
      v = Value(q);
      return;
    }
    case ValueType::Actor: {
      int32_t actor = 0;
      Id(actor);
      v = Value(ActorRef{actor});
      return;
    }
  }
  // Reached only by a tag that matches no case. The flag lets Finish tell this from a message that
  // is merely too short.
  unknownTag_ = true;
  r_.MarkFailed();
}

void WireReader::Table(PropertyTable& t) {
  const size_t count = r_.U16();
  if (!CheckCount(count, WireLimits::kMaxTableEntries)) return;
  t.Clear();
  for (size_t i = 0; i < count && r_.ok(); ++i) {
    std::string key = r_.String(WireLimits::kMaxKeyBytes);
    Value value;
    Val(value);
    // A half-read entry never enters the table, but the entries before it stay, so t is usable
    // only if the whole decode succeeds.
    if (!r_.ok()) return;
    // A key may appear once; a second one ends the read as a bad value before it reaches Set.
    if (t.Has(key)) return BadValue();
    t.Set(key, std::move(value));
  }
}

void WireReader::Args(std::vector<Value>& args) {
  const size_t count = r_.U8();
  if (!CheckCount(count, WireLimits::kMaxCallArgs)) return;
  args.clear();
  // Each value is decoded in place, so after a failure args also holds the element that failed.
  for (size_t i = 0; i < count && r_.ok(); ++i) Val(args.emplace_back());
}

// The order matters because several flags can be set together. An overlong varint, an unknown tag
// and an oversized field also mark the reader failed, so testing ok() first would report them all
// as Truncated. Trailing bytes are looked for last, once every read has succeeded.
DecodeError WireReader::Finish() const {
  if (badValue_ || r_.badValue()) return DecodeError::BadValue;
  if (unknownTag_) return DecodeError::UnknownType;
  if (r_.oversized()) return DecodeError::Oversized;
  if (!r_.ok()) return DecodeError::Truncated;
  if (!r_.atEnd()) return DecodeError::TrailingBytes;
  return DecodeError::None;
}

std::vector<uint8_t> EncodeValue(const Value& value) {
  WireWriter w;
  w.Val(value);
  return w.raw().Take();
}

// The buffer must hold exactly one value, with nothing after it. On an error value may already be
// overwritten: a Float tag with too few bytes behind it stores 0 and returns Truncated.
DecodeError DecodeValue(std::span<const uint8_t> bytes, Value& value) {
  WireReader r(bytes);
  r.Val(value);
  return r.Finish();
}

}  // namespace net
