// Click-to-act on the village map: what a click or tap means, the tip and destination marker that
// show it, and the walk and repeated work that carry it out through the player's avatar.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/avatar/village_navigation.hpp"

namespace vellmar {

// The plane geometry of the click controller: the cell a point lies in (cells are centred on
// whole coordinates) and the straight distance between two points.
namespace click_geo {
inline Cell cell_of(MapPoint p) { return {int(std::lround(p.x)), int(std::lround(p.y))}; }
inline double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace click_geo

class Village;
class VillageScene;
class ActiveToolbar;
class IsometricView;

// One click target: {kind, id, point [x, y], verb, radius} and the optional keys frontage,
// body, order_id, work_cell, select_slot, required_tool, gather_day, repeat_gather, effect and
// plot; a pending target also carries the job keys slot, item, piece, stop_on_fatigue,
// work_started and before_hit. Empty when nothing can be done.
using ClickTargetRecord = engine::Value;

// Where the avatar is walking: two rings for a cast, else two small footprints.
class DestinationMarker : public engine::ui::Control {
 public:
  static constexpr float INNER_RING = 10.0f, OUTER_RING = 15.0f;
  DestinationMarker();
  bool fishing = false;

 protected:
  void _draw(engine::ui::Canvas& c) override;
};

class VillageClick {
 public:
  static constexpr float TAP_SLOP = 10.0f;   // screen pixels a tap may drift
  static constexpr double PASS_STEP = 0.12;  // sample spacing of `passable`
  static constexpr double REACH = 1.24;      // the avatar's reach
  static constexpr double INF = std::numeric_limits<double>::infinity();
  // The walking budget of every target but a plain walk (`click_interaction_range`).
  static double LIMIT();

  VillageScene* game = nullptr;
  Village* sim = nullptr;
  ActiveToolbar* toolbar = nullptr;
  // The 3D view asked what lies under the pointer; none: the scene's own view.
  IsometricView* view = nullptr;
  // The village navigation surface the walks are routed on.
  mutable VillageNavigation navigation;

  ClickTargetRecord pending = engine::Value::object();
  std::vector<MapPoint> path;
  double remaining = 0.0;
  engine::ui::vec2 pressed_at{std::numeric_limits<float>::infinity()};
  ClickTargetRecord pressed_target = engine::Value::object();
  std::function<void()> cancel_swing;
  int preview_tile = -1;
  bool preview_valid = false;
  engine::ui::Label* tip = nullptr;
  DestinationMarker* marker = nullptr;

  // Adds the marker and the tip to the map frame, both hidden.
  void mount(engine::ui::Control& map_frame);
  // Pointer motion and left press and release on the map frame (`at` in its local space).
  void input(const engine::InputEvent& event, engine::ui::vec2 at);
  // Resolves and previews a press (also a touch-down).
  void press(engine::ui::vec2 at);
  // What a tap at the point would do, or an empty record.
  ClickTargetRecord resolve(engine::ui::vec2 at);
  // Starts a target, from a tap or from another page.
  void begin(const ClickTargetRecord& target);
  // One frame of the pending job (the frame time capped at 0.25 s).
  void tick(double seconds);
  void stop_job();
  void cancel();

  static ClickTargetRecord target(const std::string& kind, std::int64_t id, MapPoint point,
                                  const std::string& verb, double radius = 0.8);
  // A walk target for opening a storage building: "locker" for a chest, else of kind `action`.
  ClickTargetRecord storage_target(int site, const std::string& action,
                                   const std::string& verb) const;
  static int action_lot(const ClickTargetRecord& target);
  int pending_field() const;

  // Whether the stance counts as arrived at the target.
  bool reached(MapPoint stance, const ClickTargetRecord& target) const;
  // Every sample of a to b, 0.12 apart (the start excluded), fits the avatar.
  bool passable(MapPoint a, MapPoint b) const;
  // The path to a stance of the target within the budget; empty when none.
  std::vector<MapPoint> route(const ClickTargetRecord& target, double budget) const;

  bool has_pending() const { return pending.is_object() && !pending.empty(); }
  bool tracks_press() const { return pressed_at.x < std::numeric_limits<float>::infinity(); }
  bool tip_shown() const { return tip && tip->visible(); }

 private:
  IsometricView* lens() const;
  void preview(const ClickTargetRecord& target, engine::ui::vec2 at);
  void show_tip_at(const std::string& text, engine::ui::vec2 at);
  void fail();
  void finish();
  void finish_gathering();
  void finish_work();
  void act_on_arrival(const ClickTargetRecord& done);
  bool gathering_stale(const ClickTargetRecord& t) const;
  void place_marker();
  MapPoint avatar() const;
  // Resolve's rules 10 to 16: the ground of the land under the point.
  ClickTargetRecord resolve_ground(engine::ui::vec2 at, MapPoint ground);
  ClickTargetRecord resolve_lot(MapPoint ground, int cell, bool tilling);
  int treetop_hit(engine::ui::vec2 at, int cell, MapPoint ground) const;
  ClickTargetRecord with_tool(ClickTargetRecord target, int slot, const engine::Value& piece) const;
  std::vector<int> tool_slots() const;
  engine::Value slot_piece(int slot) const;
  int selected_slot() const;
};

}  // namespace vellmar
