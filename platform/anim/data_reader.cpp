/*
 * Walks a parsed JSON tree through Node views, each pairing a reference to a value with its path.
 * Field and At step down by building a child whose path is one segment longer, and the typed
 * getters check the JSON kind before converting. A mismatch leaves as a DataError carrying the
 * path, which ReadFile turns into text, so callers need no checks between steps. Nodes own no
 * JSON: the parsed document must outlive them.
 */
#include "platform/anim/data_reader.h"

#include <cmath>

namespace anim_data {

namespace {
const char* KindName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::boolean:
      return "a bool";
    default:
      return "a number";
  }
}
}  // namespace

Node Node::Field(std::string_view name) const {
  std::optional<Node> member = OptionalField(name);
  if (!member) Fail("missing field \"" + std::string(name) + "\"");
  return *member;
}

// A member holding null counts as present: for {"size": null} this returns a Node, and Vector3 on
// it then fails with "expected an array, found null".
std::optional<Node> Node::OptionalField(std::string_view name) const {
  if (!value_.is_object()) Fail(std::string("expected an object, found ") + KindName(value_));
  auto it = value_.find(name);
  if (it == value_.end()) return std::nullopt;
  return Node(*it, path_ + "/" + std::string(name));
}

// Unlike OptionalField, answers false for a non-object instead of failing.
bool Node::Has(std::string_view name) const { return value_.is_object() && value_.contains(name); }

void Node::AllowOnly(std::initializer_list<std::string_view> names) const {
  if (!value_.is_object()) Fail(std::string("expected an object, found ") + KindName(value_));
  for (auto it = value_.begin(); it != value_.end(); ++it) {
    bool known = false;
    for (std::string_view n : names) known = known || n == it.key();
    // Thrown directly because Fail would report the object's path, not the unknown member's.
    if (!known) throw DataError(path_ + "/" + it.key(), "unknown field \"" + it.key() + "\"");
  }
}

size_t Node::ArraySize() const {
  if (!value_.is_array()) Fail(std::string("expected an array, found ") + KindName(value_));
  return value_.size();
}

Node Node::At(size_t index) const {
  // ArraySize also rejects non-arrays, and the bound must be tested here because operator[] on a
  // const array does not test it.
  if (index >= ArraySize()) Fail("index " + std::to_string(index) + " out of range");
  return Node(value_[index], path_ + "/" + std::to_string(index));
}

float Node::Float() const {
  if (!value_.is_number()) Fail(std::string("expected a number, found ") + KindName(value_));
  double v = value_.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > 1e9) Fail("number out of range");
  return static_cast<float>(v);
}

int Node::Int() const {
  // 3.0 is parsed as floating point, so it is refused although its value is whole.
  if (!value_.is_number_integer()) Fail(std::string("expected a whole number, found ") + KindName(value_));
  long long v = value_.get<long long>();
  if (v < -2147483647LL || v > 2147483647LL) Fail("whole number out of range");
  return static_cast<int>(v);
}

bool Node::Bool() const {
  if (!value_.is_boolean()) Fail(std::string("expected true or false, found ") + KindName(value_));
  return value_.get<bool>();
}

std::string Node::String() const {
  if (!value_.is_string()) Fail(std::string("expected a string, found ") + KindName(value_));
  std::string s = value_.get<std::string>();
  if (s.empty()) Fail("empty string");
  return s;
}

Vec3 Node::Vector3() const {
  if (ArraySize() != 3) Fail("expected [x, y, z]");
  return {At(0).Float(), At(1).Float(), At(2).Float()};
}

}  // namespace anim_data
