// The village scene's answers to the regional map page: where the player is, the town's rooms
// and streets, the picture the map covers, the tracked quest's pin and the trips it starts.
#pragma once

#include <memory>

#include "game/vellmar/ui/map/settlement_map.hpp"

namespace vellmar {

class VillageScene;

class SceneMapHost final : public MapPageHost {
 public:
  // A trip the map asked for.
  struct Trip {
    std::string region;
    MapPoint point;
    bool landmark = false;
  };

  explicit SceneMapHost(VillageScene& scene);
  ~SceneMapHost() override;

  Village* sim() const override;
  bool visiting_town() const override;
  MapPoint manor_gate() const override;
  std::string town_room() const override;
  MapPoint town_position() const override;
  std::optional<MapPoint> plot_door(const std::string& plot) const override;
  std::vector<MapPoint> town_walk_route(MapPoint from, MapPoint to) const override;
  const TownLayout* town_layout() const override;
  game::WorldPicture* backdrop(const std::string& region) const override;
  engine::Value tracked_pin() const override;
  void start_atlas_trip(const std::string& region, MapPoint point, bool landmark) override;
  std::vector<view::RegionalAtlas::Model> village_models() const override;

  std::vector<Trip> trips;  // every trip asked for, in order

 private:
  VillageScene& scene_;
  std::unique_ptr<TownLayout> layout_;
};

}  // namespace vellmar
