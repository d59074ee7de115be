// The live picture at the head of a workplace's posts, as the post slots see it: a model
// thumbnail that points at the chosen worker. The village view draws it (its workers push the
// view's handcarts); the post slots only tell it whom to point at.
#pragma once

#include <cstdint>

#include "game/vellmar/ui/kit/model_thumbnail.hpp"

namespace vellmar {

class StaffPicture : public ModelThumbnail {
 public:
  // The resident the pointer stands over; -1 for none.
  std::int64_t selected_id = -1;
};

}  // namespace vellmar
