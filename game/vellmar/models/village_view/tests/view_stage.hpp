// A village with its world layer and 3D view, stepped a frame at a time, for the view's tests.
#pragma once

#include <gtest/gtest.h>

#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar::testing {

class ViewStage : public ConstructionTest {
 protected:
  ViewStage() {
    world.setup(village);
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
    view.sync(0.016);
  }
  // Steps the world layer and the view one frame of `dt` seconds.
  void frame(double dt = 0.016, double remainder = 0.0) {
    world.display(dt);
    view.sync(dt, remainder);
  }
  // Centres the camera on a map point at scale 1.
  void aim(MapPoint p) {
    const MapPoint iso = Land::iso(p);
    world.scale = 1.0;
    world.position = {640.0 - iso.x, 360.0 - iso.y};
    view.sync_camera();
  }
  // A dry cell at least `clear` cells from any water or channel.
  int dry_cell(int x0, int y0, double clear = 1.2) const {
    for (int r = 0; r < 30; ++r)
      for (int y = y0 - r; y <= y0 + r; ++y)
        for (int x = x0 - r; x <= x0 + r; ++x) {
          const int c = Land::index({x, y});
          if (c < 0) continue;
          bool ok = true;
          for (double dx = -clear; dx <= clear && ok; dx += 0.25)
            for (double dy = -clear; dy <= clear && ok; dy += 0.25)
              ok = view.terrain->bed_height({x + dx, y + dy}) >= -0.001;
          if (ok) return c;
        }
    return -1;
  }
  World world;
  VillageView view;
};

}  // namespace vellmar::testing
