// A stop card's picture: the trail vignette of the station's mountain region with the station
// drawn over it, the trailhead's gate pavilion or a cable-car station with its cabin.
#pragma once

#include <array>
#include <string_view>

#include "game/vellmar/ui/mine_stops/trail_scene.hpp"

namespace vellmar {

class StopVista : public TrailScene {
 public:
  // The vignette key of each mountain region, foot to summit.
  static constexpr std::array<std::string_view, 6> PALETTES = {"forest", "ore",     "camp",
                                                               "stride", "forest", "reach"};
  static constexpr int TRAILHEAD = 1, CABLE_CAR = 5;

  explicit StopVista(std::string name = "StopVista") : TrailScene(std::move(name)) {}

  // `section` 1 draws the trailhead, 5 a cable-car station; `biome` is the region (0 to 5).
  void station(int section, int biome);
  int section() const { return section_; }

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  int section_ = CABLE_CAR;
};

}  // namespace vellmar
