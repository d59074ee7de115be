// Working state the layers above keep with each village and never save (the drivers' claims, the
// strollers, the memos of the kitchens' shelves): the layer that owns a kind makes it on first use
// and it goes with the village, so the village needs to know none of their types.
#pragma once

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
    if (T* found = find<T>()) return *found;
    slots_.push_back({key<T>(), Held(new T(), [](void* p) { delete static_cast<T*>(p); })});
    return *static_cast<T*>(slots_.back().object.get());
  }

  // The state of kind T if it was made.
  template <class T>
  T* find() const {
    for (const Slot& slot : slots_) {
      if (slot.key == key<T>()) return static_cast<T*>(slot.object.get());
    }
    return nullptr;
  }

 private:
  using Held = std::unique_ptr<void, void (*)(void*)>;
  struct Slot {
    const void* key;
    Held object;
  };
  template <class T>
  static const void* key() {
    static const char tag = 0;
    return &tag;
  }
  mutable std::vector<Slot> slots_;
};

}  // namespace vellmar
