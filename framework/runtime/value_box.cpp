// Out-of-line parts of ValueBox, where the full JSON type is known.
#include "framework/runtime/value_box.hpp"

#include <nlohmann/json.hpp>

namespace framework {

// Keeps value_ pointing at a live value through construction, copying and moving, so the unchecked
// dereference operators stay valid. A box that is moved from by construction is left holding a
// fresh empty object.
ValueBox::ValueBox() : value_(std::make_unique<engine::Value>(engine::Value::object())) {}
ValueBox::ValueBox(const engine::Value& value) : value_(std::make_unique<engine::Value>(value)) {}
ValueBox::ValueBox(engine::Value&& value)
    : value_(std::make_unique<engine::Value>(std::move(value))) {}
ValueBox::ValueBox(const ValueBox& other) : value_(std::make_unique<engine::Value>(*other)) {}
ValueBox::ValueBox(ValueBox&& other) noexcept
    : value_(
          std::exchange(other.value_, std::make_unique<engine::Value>(engine::Value::object()))) {}
ValueBox& ValueBox::operator=(const ValueBox& other) {
  if (this != &other) *value_ = *other;
  return *this;
}
ValueBox& ValueBox::operator=(ValueBox&& other) noexcept {
  // Swapping hands the old value to the source, so neither box ends up with a null pointer.
  if (this != &other) std::swap(value_, other.value_);
  return *this;
}
ValueBox::~ValueBox() = default;

}  // namespace framework
