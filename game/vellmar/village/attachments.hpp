// Working state the layers above keep with each village and never save (the drivers' claims, the
// strollers, the memos of the kitchens' shelves): the layer that owns a kind makes it on first use
// and it goes with the village, so the village needs to know none of their types.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace vellmar {

class Attachments {
 public:
  Attachments() = default;
  Attachments(const Attachments&) = delete;
  Attachments& operator=(const Attachments&) = delete;

  // The state of kind T, made with T's default constructor the first time it is asked for. It
  // is working state, so a const village hands it out too.
  template <class T>
  T& get() const {
    const std::size_t at = slot<T>();
    if (at >= held_.size()) held_.resize(at + 1);
    Held& state = held_[at];
    if (!state) state = Held(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(state.get());
  }

  // The state of kind T if it was made.
  template <class T>
  T* find() const {
    const std::size_t at = slot<T>();
    return at < held_.size() ? static_cast<T*>(held_[at].get()) : nullptr;
  }

 private:
  // Several kinds are asked for in every step and by every resident: each kind has its own
  // place, numbered in the order the kinds are first asked for in the program.
  struct Held : std::unique_ptr<void, void (*)(void*)> {
    Held() : std::unique_ptr<void, void (*)(void*)>(nullptr, [](void*) {}) {}
    Held(void* p, void (*drop)(void*)) : std::unique_ptr<void, void (*)(void*)>(p, drop) {}
  };
  static std::size_t next_slot() {
    static std::atomic<std::size_t> count{0};
    return count.fetch_add(1, std::memory_order_relaxed);
  }
  template <class T>
  static std::size_t slot() {
    static const std::size_t at = next_slot();
    return at;
  }
  mutable std::vector<Held> held_;
};

}  // namespace vellmar
