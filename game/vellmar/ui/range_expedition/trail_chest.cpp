// The reward chest beside the exit gate: placing, hit test and taking.
#include "game/vellmar/ui/range_expedition/trail_chest.hpp"

#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace vellmar {

void TrailChest::reset() {
  point = {NONE, NONE};
  approaching = false;
  body = marker = 0;
}

bool TrailChest::available() const {
  return body != 0 && std::isfinite(point.x) && std::isfinite(point.y);
}

void TrailChest::spawn(RangeExpedition& stage) {
  if (available()) return;
  point = {stage.gate.x, stage.gate.y + 1.0};
}

bool TrailChest::hit(const RangeExpedition&, engine::ui::vec2) const { return false; }

void TrailChest::collect(RangeExpedition&) {
  if (!available()) return;
  reset();
}

}  // namespace vellmar
