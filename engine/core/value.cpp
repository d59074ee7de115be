// Typed reads of record members.
#include "engine/core/value.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "engine/core/json.hpp"
#include "engine/core/value_slot.hpp"

namespace engine {
namespace {

static_assert(std::is_same_v<Value::object_t::key_compare, std::less<>>,
              "record lookups rely on a transparent key order");

// A key looked up in a record. Record keys are short and mostly differ in their first bytes,
// so comparing byte by byte in place is cheaper than a call to memcmp per tree node; the order
// is the same as std::string's (unsigned bytes, then length).
struct KeyRef {
  std::string_view text;
};

int compare_keys(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool operator<(const std::string& a, KeyRef b) { return compare_keys(a, b.text) < 0; }
bool operator<(KeyRef a, const std::string& b) { return compare_keys(a.text, b) < 0; }

}  // namespace

const Value* find(const Value& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  const auto& members = record.get_ref<const Value::object_t&>();
  const auto it = members.find(KeyRef{key});
  return it == members.end() ? nullptr : &it->second;
}

Value* find(Value& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  auto& members = record.get_ref<Value::object_t&>();
  const auto it = members.find(KeyRef{key});
  return it == members.end() ? nullptr : &it->second;
}

Value& slot(Value& record, std::string_view key) {
  if (Value* member = find(record, key)) return *member;
  return record[std::string(key)];
}

bool has(const Value& record, std::string_view key) { return find(record, key) != nullptr; }

bool is_number(const Value& v) { return v.is_number(); }

bool is_whole(const Value& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t(MAX_SAFE_INTEGER);
    auto n = v.get<std::int64_t>();
    return n >= -MAX_SAFE_INTEGER && n <= MAX_SAFE_INTEGER;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= double(MAX_SAFE_INTEGER);
  }
  return false;
}

std::int64_t to_int(const Value& v, std::int64_t fallback) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    return u > std::uint64_t(INT64_MAX) ? fallback : std::int64_t(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return fallback;
    return std::int64_t(std::trunc(d));
  }
  return fallback;
}

double to_real(const Value& v, double fallback) {
  if (v.is_number_unsigned()) return double(v.get<std::uint64_t>());
  if (v.is_number_integer()) return double(v.get<std::int64_t>());
  if (v.is_number_float()) return v.get<double>();
  return fallback;
}

std::int64_t get_int(const Value& record, std::string_view key, std::int64_t fallback) {
  const Value* v = find(record, key);
  return v ? to_int(*v, fallback) : fallback;
}

double get_real(const Value& record, std::string_view key, double fallback) {
  const Value* v = find(record, key);
  return v ? to_real(*v, fallback) : fallback;
}

bool get_bool(const Value& record, std::string_view key, bool fallback) {
  const Value* v = find(record, key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string get_text(const Value& record, std::string_view key, std::string_view fallback) {
  const Value* v = find(record, key);
  return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

}  // namespace engine
