// The bubble layer over the town's picture: the residents' and guides' status bubbles of the last
// residents' pass, projected through the town's camera and kept clear of each other.
#pragma once

#include <vector>

#include "engine/ui/control.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"

namespace vellmar {

class TownStage;

class TownIntentOverlay : public engine::ui::Control {
 public:
  TownIntentOverlay();
  // Takes the pass's bubbles and advances the bobbing clock; redraws when there were bubbles
  // before or are now (so the last redraw clears them).
  void sync(TownStage& stage, std::vector<IntentEntryRecord> entries, double dt);
  // Whether the picture is drawn over now (for the pass's checks).
  bool draws() const;

  std::vector<IntentEntryRecord> entries;
  double clock = 0.0;
  TownStage* stage = nullptr;
  int redraws = 0;  // redraws asked, for checks

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

}  // namespace vellmar
