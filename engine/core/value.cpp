// Typed reads of record members.
#include "engine/core/value.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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
// so comparing in place is cheaper than a call to memcmp per tree node; the order is the same
// as std::string's (unsigned bytes, then length).
struct KeyRef {
  explicit KeyRef(std::string_view key)
      : text(key), first(key.empty() ? 0 : static_cast<unsigned char>(key[0])) {}
  std::string_view text;
  // The first byte, read once per lookup rather than at every tree node; 0 for the empty key.
  unsigned char first;
};

// The keys' order from byte `from` on, all bytes before it being equal: eight bytes at a time
// while both have that many left (read as big-endian numbers, so the first differing byte
// decides), then byte by byte, then the shorter key first.
int compare_keys(std::string_view a, std::string_view b, std::size_t from) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  std::size_t i = from;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little) {
        x = __builtin_bswap64(x);
        y = __builtin_bswap64(y);
      }
      return x < y ? -1 : 1;
    }
  }
  for (; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The first byte of a stored key: a std::string holds a terminating 0 after its bytes, so an
// empty key reads 0 like KeyRef's. Two keys whose first bytes differ are ordered by those
// bytes (an empty key has the lower one, as it should: it sorts first); only keys that start
// alike are compared further, from their second byte (where one is empty, no byte is
// compared and the lengths decide). Most tree nodes are passed on that one byte.
unsigned char first_byte(const std::string& key) { return static_cast<unsigned char>(key[0]); }

bool operator<(const std::string& a, const KeyRef& b) {
  const unsigned char x = first_byte(a);
  if (x != b.first) return x < b.first;
  return compare_keys(a, b.text, 1) < 0;
}

// Whether a stored key is the one looked up. Equality needs no order, so the bytes are read in
// a few wide pieces (for a key of 2 to 16 bytes its first and last piece, which may overlap)
// instead of one at a time.
template <class Word>
Word load(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof(Word));
  return w;
}

[[gnu::always_inline]] inline bool same_key(const std::string& stored, std::string_view key) {
  const std::size_t n = stored.size();
  if (n != key.size()) return false;
  const char* a = stored.data();
  const char* b = key.data();
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (load<std::uint64_t>(a + i) != load<std::uint64_t>(b + i)) return false;
    }
    return load<std::uint64_t>(a + n - 8) == load<std::uint64_t>(b + n - 8);
  }
  if (n >= 4) {
    return load<std::uint32_t>(a) == load<std::uint32_t>(b) &&
           load<std::uint32_t>(a + n - 4) == load<std::uint32_t>(b + n - 4);
  }
  if (n >= 2) {
    return load<std::uint16_t>(a) == load<std::uint16_t>(b) &&
           load<std::uint16_t>(a + n - 2) == load<std::uint16_t>(b + n - 2);
  }
  return n == 0 || a[0] == b[0];
}

// The member under `key`: the first key not below it is the key itself when it is there.
// get_ptr answers nullptr for a record that is not an object rather than throwing, so the
// search has no error path to set up: these run for nearly every read of a record.
template <class Members>
auto* member_of(Members* members, std::string_view key) {
  using Member = decltype(&members->begin()->second);
  if (members == nullptr) return Member{nullptr};
  const auto it = members->lower_bound(KeyRef{key});
  return it != members->end() && same_key(it->first, key) ? &it->second : Member{nullptr};
}

}  // namespace

const Value* find(const Value& record, std::string_view key) {
  return member_of(record.get_ptr<const Value::object_t*>(), key);
}

Value* find(Value& record, std::string_view key) {
  return member_of(record.get_ptr<Value::object_t*>(), key);
}

Value& slot(Value& record, std::string_view key) {
  if (Value* member = find(record, key)) return *member;
  return record[std::string(key)];
}

void find_sorted(Value& record, std::span<const std::string_view> keys, std::span<Value*> out) {
  for (Value*& member : out) member = nullptr;
  auto* members = record.get_ptr<Value::object_t*>();
  const std::size_t n = keys.size() < out.size() ? keys.size() : out.size();
  if (members == nullptr || n == 0) return;
  // The first key is searched for; the others are met walking on from it in key order. Each
  // member passed is first asked whether it is the key (mostly told by its length alone).
  auto it = members->lower_bound(KeyRef{keys[0]});
  for (std::size_t i = 0; i < n && it != members->end(); ++i) {
    const std::string_view key = keys[i];
    while (it != members->end()) {
      if (same_key(it->first, key)) {
        out[i] = &it->second;
        ++it;
        break;
      }
      if (!(it->first < KeyRef{key})) break;
      ++it;
    }
  }
}

void put_real(Value& member, double value) {
  if (auto* number = member.get_ptr<Value::number_float_t*>()) {
    *number = value;
  } else {
    member = value;
  }
}

void put_int(Value& member, std::int64_t value) {
  // get_ptr of an integer also answers for an unsigned one: the kind is checked first.
  if (member.type() == Value::value_t::number_integer) {
    *member.get_ptr<Value::number_integer_t*>() = value;
  } else {
    member = value;
  }
}

void put_unsigned(Value& member, std::uint64_t value) {
  if (auto* number = member.get_ptr<Value::number_unsigned_t*>()) {
    *number = value;
  } else {
    member = value;
  }
}

void put_bool(Value& member, bool value) {
  if (auto* flag = member.get_ptr<Value::boolean_t*>()) {
    *flag = value;
  } else {
    member = value;
  }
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

// The conversions read the number in place by its exact kind (get_ptr of an integer also
// answers for an unsigned one, so the kind is told by type() first).
std::int64_t to_int(const Value& v, std::int64_t fallback) {
  using Kind = Value::value_t;
  switch (v.type()) {
    case Kind::number_integer:
      return *v.get_ptr<const Value::number_integer_t*>();
    case Kind::number_unsigned: {
      const std::uint64_t u = *v.get_ptr<const Value::number_unsigned_t*>();
      return u > std::uint64_t(INT64_MAX) ? fallback : std::int64_t(u);
    }
    case Kind::number_float: {
      const double d = *v.get_ptr<const Value::number_float_t*>();
      if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return fallback;
      return std::int64_t(std::trunc(d));
    }
    default:
      return fallback;
  }
}

double to_real(const Value& v, double fallback) {
  using Kind = Value::value_t;
  switch (v.type()) {
    case Kind::number_float:
      return *v.get_ptr<const Value::number_float_t*>();
    case Kind::number_integer:
      return double(*v.get_ptr<const Value::number_integer_t*>());
    case Kind::number_unsigned:
      return double(*v.get_ptr<const Value::number_unsigned_t*>());
    default:
      return fallback;
  }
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
  const bool* b = v ? v->get_ptr<const Value::boolean_t*>() : nullptr;
  return b ? *b : fallback;
}

std::string get_text(const Value& record, std::string_view key, std::string_view fallback) {
  const Value* v = find(record, key);
  const std::string* text = v ? v->get_ptr<const Value::string_t*>() : nullptr;
  return text ? *text : std::string(fallback);
}

}  // namespace engine
