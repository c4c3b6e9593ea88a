// Reading animation data files: a JSON value with its path in the file, typed accessors that
// reject wrong or missing fields, and the one error text (file, path, field) a bad file yields.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/json_depth.h"
#include "platform/base/math.h"

namespace anim_data {

// Raised inside the readers; caught at the file level and turned into a message.
struct DataError : std::runtime_error {
  DataError(const std::string& path, const std::string& message) : std::runtime_error(message), path(path) {}
  std::string path;  // JSON pointer into the file, e.g. "/states/2/clip"
};

// A value of a data file and where it sits ("" for the root).
class Node {
 public:
  Node(const nlohmann::json& value, std::string path) : value_(value), path_(std::move(path)) {}

  const nlohmann::json& Json() const { return value_; }
  const std::string& Path() const { return path_; }

  // A required member of an object; fails when the node is no object or the member is missing.
  Node Field(std::string_view name) const;
  // A member that may be absent.
  std::optional<Node> OptionalField(std::string_view name) const;
  bool Has(std::string_view name) const;
  // Fails on any member not listed (catches misspelt field names).
  void AllowOnly(std::initializer_list<std::string_view> names) const;

  size_t ArraySize() const;  // fails unless an array
  Node At(size_t index) const;

  float Float() const;  // any finite number
  int Int() const;      // an integer number
  bool Bool() const;
  std::string String() const;  // a non-empty string
  Vec3 Vector3() const;        // [x, y, z]

  [[noreturn]] void Fail(const std::string& message) const { throw DataError(path_, message); }

 private:
  const nlohmann::json& value_;
  std::string path_;
};

// Parses `text` (comments allowed) and runs `read` on the root; returns "" or the error text
// "<file>: <path>: <message>".
template <typename ReadFn>
std::string ReadFile(std::string_view text, const std::string& fileName, ReadFn&& read) {
  nlohmann::json root;
  if (std::string deep = JsonDepthProblem(text); !deep.empty()) return fileName + ": " + deep;
  try {
    root = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    // Parse errors, and numbers too large for any type (1e400).
    return fileName + ": not valid JSON (" + e.what() + ")";
  }
  try {
    read(Node(root, ""));
  } catch (const DataError& e) {
    return fileName + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.what();
  }
  return "";
}

}  // namespace anim_data
