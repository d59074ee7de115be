// A stand-in for the village scene the map page reads: a village, an empty town layout, a
// backdrop picture to freeze, a tracked pin and the trips the page starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/ui/map/settlement_map.hpp"

namespace vellmar::testing {

struct Backdrop final : game::WorldPicture {
  void render_picture(engine::Renderer&) override {}
};

struct FakeMapHost final : MapPageHost {
  Village* village = nullptr;
  TownLayout layout;
  Backdrop view;
  bool town = false;
  engine::Value pin = engine::Value::object();
  struct Trip {
    std::string region;
    MapPoint p;
    bool landmark;
  };
  std::vector<Trip> trips;

  Village* sim() const override { return village; }
  bool visiting_town() const override { return town; }
  MapPoint manor_gate() const override { return {10.5, 11.64}; }
  std::string town_room() const override { return {}; }
  MapPoint town_position() const override { return {70, 40}; }
  std::optional<MapPoint> plot_door(const std::string&) const override { return std::nullopt; }
  std::vector<MapPoint> town_walk_route(MapPoint a, MapPoint b) const override { return {a, b}; }
  const TownLayout* town_layout() const override { return &layout; }
  game::WorldPicture* backdrop(const std::string&) const override {
    return const_cast<Backdrop*>(&view);
  }
  engine::Value tracked_pin() const override { return pin; }
  void start_atlas_trip(const std::string& region, MapPoint p, bool landmark) override {
    trips.push_back({region, p, landmark});
  }
};

}  // namespace vellmar::testing
