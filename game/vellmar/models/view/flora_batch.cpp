// Grass tufts into an instanced batch of the card.
#include "game/vellmar/models/view/flora_batch.hpp"

#include <cstdio>

namespace vellmar::view {

// Copies each tuft's pose and ink into one instance of the batch, matched by index, so the
// instance count equals the pose count.
std::shared_ptr<engine::MultiMesh> flora_batch(std::shared_ptr<engine::Mesh> card,
                                               const FloraSample& tufts) {
  if (!card || tufts.poses.empty()) return nullptr;
  auto batch = std::make_shared<engine::MultiMesh>(std::move(card), int(tufts.poses.size()));
  for (std::size_t i = 0; i < tufts.poses.size(); ++i) {
    engine::Mat4 m;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m.m[c * 4 + r] = tufts.poses[i][c][r];
    batch->set_transform(int(i), m);
    // The inks may be fewer than the poses: with 5 poses and 3 inks, instances 3 and 4 get zeros
    // instead of a read past the end.
    const glm::vec4 ink = i < tufts.inks.size() ? tufts.inks[i] : glm::vec4(0.0f);
    batch->set_custom(int(i), {ink.x, ink.y, ink.z, ink.w});
  }
  return batch;
}

std::string flora_batch_name(Cell chunk) {
  char text[64];
  std::snprintf(text, sizeof text, "GroundFlora_%d_%d", chunk.x, chunk.y);
  return text;
}

}  // namespace vellmar::view
