// Finger numbers as touch screens count them: each new finger takes the lowest free number.
#pragma once

#include <algorithm>
#include <map>

namespace engine {

template <class Id>
class FingerNumbers {
 public:
  // The finger's number; a finger not seen before gets the lowest free one when `allocate`,
  // otherwise -1.
  int index(Id id, bool allocate) {
    if (auto it = numbers_.find(id); it != numbers_.end()) return it->second;
    if (!allocate) return -1;
    int number = 0;
    while (std::any_of(numbers_.begin(), numbers_.end(),
                       [&](const auto& f) { return f.second == number; })) {
      ++number;
    }
    numbers_[id] = number;
    return number;
  }
  // A lifted finger frees its number.
  void release(Id id) { numbers_.erase(id); }

 private:
  std::map<Id, int> numbers_;
};

}  // namespace engine
