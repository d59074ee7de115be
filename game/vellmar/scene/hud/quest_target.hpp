// The tracked quest's map pin: where the player should go next for whatever quest is tracked,
// in the village, the market town or on the coast, with the text shown beside the marker.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class Village;

// The pin of the tracked quest (the empty optional: no pin).
struct QuestPin {
  MapPoint p;  // on the ground plane of its region: x and depth
  // The point before it was moved onto a model's centre; the regional map draws it here.
  std::optional<MapPoint> map_point;
  double height = 1.0;  // above the ground in the village: 0.18 lesson pins, 0.12 farm or weeds
  std::string title;
  std::string id;
  std::string region = "village";  // "village", "city" or "coast"
  std::string label;               // the marker's text (the title when empty)
  std::string npc;                 // the town resident to visit, "board", or ""
  std::string site;                // a village kind, a town plot id, "water", "riverbank" or ""
  bool range_pass = false;         // the mountain's east gate while the mountain is open
  std::optional<double> model_top;  // the top of the target's model plus 0.09, when moved onto it
};

// Where a town resident is at the town's current minute: the room (empty while walking) and the
// point in town layout coordinates.
struct TownWhereabouts {
  std::string room;
  MapPoint point;
};

// What the lookup reads of the running scene beyond the simulation: the player's surroundings,
// the 3D models it may stand the pin on, and the town's residents. The defaults answer from the
// simulation alone (no models, no town residents, every spot of the land's layout).
class QuestTargetHost {
 public:
  virtual ~QuestTargetHost() = default;
  virtual Village& sim() = 0;
  virtual bool visiting_town() const { return false; }
  // The manor's cell plus (0.5, 1.64).
  virtual MapPoint manor_gate();
  // The world's resource spots: the kind at a tile ("" for none).
  virtual std::string resource_at(int tile);
  // The strokes left at a resource tile.
  virtual int remaining(int tile);
  // World boxes of the models a pin may stand on: a site's building, a field's crop, a resource
  // tile's natural model; none when none stands.
  virtual std::optional<engine::Aabb> building_box(int) { return std::nullopt; }
  virtual std::optional<engine::Aabb> crop_box(int) { return std::nullopt; }
  virtual std::optional<engine::Aabb> resource_box(int) { return std::nullopt; }
  // A town resident's whereabouts now, while the player is in the town; none without a place.
  virtual std::optional<TownWhereabouts> resident_whereabouts(std::string_view) {
    return std::nullopt;
  }
};

// The host over a bare simulation: no view, no town (tests and headless callers).
class SimQuestTargetHost : public QuestTargetHost {
 public:
  explicit SimQuestTargetHost(Village& village) : village_(village) {}
  Village& sim() override { return village_; }

 private:
  Village& village_;
};

namespace QuestTarget {

// The farming lesson's pin for one lesson key: the pin, none, or (`weed_handoff`) a request to
// send the player to the weeds instead.
struct FarmPin {
  std::optional<QuestPin> pin;
  bool weed_handoff = false;
};
FarmPin farm_pin(Village& sim, std::string key);

// Where the nearest watering can is kept: its point, the site kind and the label.
struct CanPlace {
  MapPoint p;
  std::string site, label;
};
std::optional<CanPlace> can_location(const Village& sim, MapPoint origin);
// The grid, or a pocket inside one of its pieces, holds a watering can.
bool holds_can(const engine::Value& grid);

// The tracked quest's pin; none for every dead end.
std::optional<QuestPin> target(QuestTargetHost& host);

// The pin as the regional map reads it: {id, region, p, map_point, label, title, npc, site,
// height?, range_pass?, model_top?}; an empty dictionary for none.
engine::Value record(const std::optional<QuestPin>& pin);

}  // namespace QuestTarget

}  // namespace vellmar
