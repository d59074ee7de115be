// Typed reads of record members.
#include "engine/core/value.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/json.hpp"

namespace engine {

const Value* find(const Value& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

Value* find(Value& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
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
