// A terrain over a village map of plain grass, with the stand-in stage, for the terrain tests.
#pragma once

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/terrain/tests/recording_terrain_stage.hpp"

namespace vellmar::testing {

struct GrassLand {
  Land land;
  RecordingTerrainStage stage;
  Terrain terrain;

  GrassLand() {
    land.ground.fill(Land::GRASS);
    land.bridges.clear();
    land.refresh();
    terrain.land = &land;
    terrain.stage = &stage;
  }
  // A size x size block of one kind from `first`; the land's revision moves on.
  void fill(Cell first, int size, int kind) {
    for (int z = first.y; z < first.y + size; ++z) {
      for (int x = first.x; x < first.x + size; ++x) land.ground[Land::index({x, z})] = kind;
    }
    land.refresh();
  }
  void set(Cell c, int kind) {
    land.ground[Land::index(c)] = kind;
    land.refresh();
  }
};

}  // namespace vellmar::testing
