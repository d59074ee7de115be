// The overlay over the village's 3D view: progress bars of work under way, the speech of the
// village's social life, a thirsty-crop mark over every dry field and the intent bubbles, all
// kept clear of one another on screen. The village is sampled a few times a second; the drawing
// repeats every frame in between so the bubbles bob.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/render/types.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/life/village_life.hpp"
#include "game/vellmar/models/village_view/overlays/intent_bubble.hpp"

namespace vellmar {

class VillageView;

class WorkProgress final : public engine::ui::Control {
 public:
  static constexpr double SAMPLE_SECONDS = 0.075;
  static constexpr std::string_view DRY_CROP_ICON = "assets/vellmar/hud/dry_crop";

  struct Bar {
    MapPoint point;
    double ratio = 0.0;
    std::string text;
    std::string icon;
  };
  struct Intent {
    MapPoint point;
    double lift = 0.0;    // the anchor's height above the walking height
    IntentRecord record;  // the bubble
    double seed = 0.0;
    int order_site = -1;  // the booked table's site
  };

  WorkProgress();

  // Keeps the view, advances the clocks and samples the village when the countdown runs out.
  void sync(VillageView& view, double dt);
  // A bar for a progress record {cell, ratio, kind} at its lot.
  void at_cell(const engine::Value& job);
  // The drawing pass (also what the control draws).
  void draw_overlay(engine::ui::Canvas& canvas);

  // Set by the scene: the newcomer household at the manor gate and the guide's figure, nodes of
  // the view's world (0 for none); and the avatar's gathering progress {cell, ratio, kind}.
  engine::NodeId household_node = 0;
  engine::NodeId duvivo_node = 0;
  std::function<engine::Value()> harvest_progress;

  VillageView* view = nullptr;
  std::vector<engine::Vec3> dry_crops;
  std::vector<Bubble> speech;
  std::vector<Bar> bars;
  std::vector<Intent> intents;
  double bubble_clock = 0.0;
  double sample_in = 0.0;
  int samples = 0;             // samples taken (tests)
  bool redraw_wanted = false;  // something is or was shown

 protected:
  void _draw(engine::ui::Canvas& canvas) override { draw_overlay(canvas); }

 private:
  void _sample();
  void _sample_people(const class Village& sim, std::vector<std::int64_t>& taken);
  void _sample_places(const class Village& sim, const std::vector<std::int64_t>& taken);
};

}  // namespace vellmar
