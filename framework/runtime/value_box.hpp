// A JSON value held behind a pointer, so records can carry one while headers see only json_fwd.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/value.hpp"

namespace framework {

// Owns one engine::Value (an empty object unless given); copies are deep.
class ValueBox {
 public:
  ValueBox();
  ValueBox(const engine::Value& value);  // NOLINT: converts implicitly, like the value itself
  ValueBox(engine::Value&& value);       // NOLINT
  ValueBox(const ValueBox& other);
  ValueBox(ValueBox&& other) noexcept;
  ValueBox& operator=(const ValueBox& other);
  ValueBox& operator=(ValueBox&& other) noexcept;
  ~ValueBox();

  engine::Value& operator*() { return *value_; }
  const engine::Value& operator*() const { return *value_; }
  engine::Value* operator->() { return value_.get(); }
  const engine::Value* operator->() const { return value_.get(); }

 private:
  std::unique_ptr<engine::Value> value_;
};

}  // namespace framework
