// The merchant ships of the village as rowing skiffs on the river: moved along their routes in
// step with the simulation, each arrival announced by a short notice, and a consign tag over each
// moored boat, kept clear of the heads-up display, that opens the ship's trade.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"

namespace vellmar {

class Village;
class VillageView;

class MerchantFleet : public engine::ui::Control {
 public:
  static constexpr float BLADE_DISTANCE = 0.6f;
  static constexpr std::uint32_t PICK_LAYER = 16;
  static constexpr double NOTICE_Y = 66.0, NOTICE_HOLD = 3.0, NOTICE_FADE = 0.35;
  static constexpr float TAG_RISE = 0.52f;  // the tag's anchor above the boat
  static constexpr std::string_view PENNANT = "assets/vellmar/hud/skipper_flag";

  struct Boat {
    std::unique_ptr<Ferry> model;
    engine::ui::Button* bubble = nullptr;  // the consign tag
  };

  MerchantFleet();
  ~MerchantFleet() override;

  // Binds to the view and its village, puts the boats' node under the view's root, covers the
  // parent over the view, and listens for ships mooring. `hud` is the scene whose other widgets
  // the tags keep clear of.
  void start(VillageView& view, engine::ui::Control& hud);
  // Every frame after the view: rebuilds when the fleet changed, places the boats at the
  // simulation's leftover `fraction` of a step and lays out the tags (shown only with
  // `show_labels`).
  void sync(bool show_labels, double fraction = 1.0);
  // The fleet index of the boat under a point of the layer, -1 for none.
  int boat_at(engine::ui::vec2 point) const;
  // Runs the notice's wait and fade and the rowers' poses.
  void advance(double dt);

  // Opens the ship's trade (the scene's).
  std::function<void(const ShipRecord&)> open_ship;

  Village* sim = nullptr;
  VillageView* view = nullptr;
  engine::ui::Control* hud = nullptr;
  engine::NodeId fleet_root = 0;
  std::vector<Boat> boats;
  engine::Value signature = engine::Value::array();
  // The arrival notice: the night frame and its text.
  engine::ui::PanelContainer* arrival_notice = nullptr;
  engine::ui::Label* arrival_label = nullptr;
  double notice_left = 0.0;  // seconds until the notice has faded; 0 when hidden

 protected:
  void _process(double dt) override { advance(dt); }

 private:
  void _show_arrival();
  void _rebuild();
  void _add_tag(Boat& boat, int index);
  std::vector<engine::ui::Rect2> _hud_rects() const;
  void _lay_out_tags(bool show_labels);
  engine::ui::vec2 _view_offset() const;
  engine::ui::StyleBoxRef pennant_;
  // Drops the boats while the view's world still stands.
  void _drop_boats();
  std::weak_ptr<bool> view_life_;
  engine::Tracker tracker_;
};

}  // namespace vellmar
