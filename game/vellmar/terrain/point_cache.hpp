// Memo tables of the terrain: values by exact ground point, in one flat open-addressed array
// (no allocation per entry, emptied without freeing), since a chunk asks each point many times.
// A bounded table stops growing at MAX_SLOTS: a full one is emptied instead, so a batch over the
// whole map keeps probing a table that stays in cache. Only values that are pure functions of
// the point may be bounded: they come out the same when worked out again.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace vellmar {

template <class T>
class PointCache {
 public:
  explicit PointCache(bool bounded = false) : bounded_(bounded) {}

  // The value at (x, z), or null when none is stored.
  const T* find(double x, double z) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t a = bits(x), b = bits(z);
    for (std::size_t i = slot_of(a, b);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.stamp != stamp_) return nullptr;
      if (s.x == a && s.z == b) return &s.value;
    }
  }
  static constexpr std::size_t MAX_SLOTS = std::size_t(1) << 17;

  void put(double x, double z, const T& value) {
    if ((count_ + 1) * 2 > slots_.size()) {
      if (bounded_ && slots_.size() >= MAX_SLOTS)
        clear();
      else
        grow();
    }
    insert(bits(x), bits(z), value);
  }
  // Empties the table; the array is kept for the next batch.
  void clear() {
    count_ = 0;
    if (++stamp_ == 0) {
      for (Slot& s : slots_) s.stamp = 0;
      stamp_ = 1;
    }
  }
  std::size_t size() const { return count_; }

 private:
  struct Slot {
    std::uint64_t x = 0, z = 0;
    std::uint32_t stamp = 0;
    T value{};
  };
  static std::uint64_t bits(double v) {
    std::uint64_t out = 0;
    if (v == 0.0) v = 0.0;  // one key for +0 and -0
    std::memcpy(&out, &v, sizeof out);
    return out;
  }
  std::size_t slot_of(std::uint64_t a, std::uint64_t b) const {
    std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
  }
  void insert(std::uint64_t a, std::uint64_t b, const T& value) {
    for (std::size_t i = slot_of(a, b);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[i];
      if (s.stamp != stamp_) {
        s = {a, b, stamp_, value};
        ++count_;
        return;
      }
      if (s.x == a && s.z == b) {
        s.value = value;
        return;
      }
    }
  }
  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    const std::uint32_t live = stamp_;
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    stamp_ = 1;
    count_ = 0;
    for (const Slot& s : old) {
      if (s.stamp == live) insert(s.x, s.z, s.value);
    }
  }
  bool bounded_ = false;
  std::vector<Slot> slots_;
  std::uint32_t stamp_ = 1;
  std::size_t count_ = 0;
};

}  // namespace vellmar
