// Result<T> and Status: what an operation that can fail returns, instead of an empty text meaning
// success. A failure always carries a reason, one phrase that names the problem ("truncated in the
// member names"); callers must look at the outcome, so both types are [[nodiscard]].
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

// Success, or the reason for a failure.
class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(); }
  // `reason` must not be empty.
  static Status Fail(std::string reason) {
    assert(!reason.empty() && "a failure says why");
    Status s;
    s.error_ = std::move(reason);
    return s;
  }
  bool IsOk() const { return error_.empty(); }
  explicit operator bool() const { return IsOk(); }
  const std::string& Error() const { return error_; }  // empty on success

 private:
  std::string error_;
};

// A value, or the reason there is none.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor): returned as is
  Result(Status failure) : error_(failure.Error()) {
    assert(!failure.IsOk() && "a Result without a value fails");
  }
  static Result Fail(std::string reason) { return Result(Status::Fail(std::move(reason))); }

  bool IsOk() const { return value_.has_value(); }
  explicit operator bool() const { return IsOk(); }
  const std::string& Error() const { return error_; }  // empty on success

  // The value; only on success.
  const T& Value() const& {
    assert(IsOk());
    return *value_;
  }
  T& Value() & {
    assert(IsOk());
    return *value_;
  }
  T&& Value() && {
    assert(IsOk());
    return std::move(*value_);
  }
  const T* operator->() const { return &Value(); }
  const T& operator*() const { return Value(); }
  // The value as an optional: none on failure.
  const std::optional<T>& Optional() const { return value_; }

 private:
  std::optional<T> value_;
  std::string error_;
};
