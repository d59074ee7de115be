// Goods hand-offs: pick-up and drop poses and the parcels reserved by supply runs.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;

// Tracks, per village, the gestures of residents handing goods over and the goods carriers have
// set out to fetch, so that two carriers neither share a standing place nor count the same goods
// twice. One per village, never saved: after a load nothing is posed or reserved.
class GoodsHandoff {
 public:
  // Length of one pick-up or drop gesture and the moment within it when goods change hands.
  static constexpr double SECONDS = 0.65;
  static constexpr double CONTACT = SECONDS * 0.5;

  // Resident id -> HandoffPoseRecord {"site", "tile", "slot", "offset" [x, y], "action", "item",
  // "pile", "bench", "elapsed", "yaw", "tick"}.
  std::map<std::int64_t, engine::Value> poses;
  // Resident id -> SupplyRunRecord {"site", "parcels" [{"site", "item", "amount"}], "tick"}.
  std::map<std::int64_t, engine::Value> runs;
  // Number of the current update step.
  std::int64_t tick = 0;

  // Walks the resident to its standing place at the tile and plays the gesture there; true once
  // the goods may change hands. The caller moves the goods on the first true answer and lets
  // finishing() play the rest from the next step on. `pile` is the ground pile's id, -1 for none.
  bool contact(Village& village, ResidentRecord& resident, double dt, std::string_view action,
               std::string_view item, int site, int tile, bool bench = false,
               const GroundPileRecord* pile = nullptr, bool shore_only = true);
  // A pick-up from a ground pile; false when no route leads to it.
  bool ground(Village& village, ResidentRecord& resident, double dt, const GroundPileRecord& pile);
  // Plays the rest of a gesture past its contact moment; true while it does.
  bool finishing(ResidentRecord& resident, double dt);
  // Records the resident's run toward its contract's workplace.
  void reserve(const ResidentRecord& resident, const engine::Value& parcels);
  // Goods of the item at the source promised to workplaces other than `own_site` and the source.
  int reserved(int source, std::string_view item, int own_site = -1) const;
  void cancel(std::int64_t resident_id);
  // Drops poses and runs not used in this step; called once after all residents.
  void end_tick();

 private:
  void play(engine::Value& pose, ResidentRecord& resident, double dt);
  int free_slot(std::int64_t id, int tile) const;
};

}  // namespace vellmar
