// How the model factory routes a kind, level and variant: which builder makes it, with what,
// and in which material. `VillageMesh::make` follows this route; tests read it directly.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "game/vellmar/models/kit/village_materials.hpp"

namespace vellmar {

enum class ModelBuilder {
  LODE,         // the ore lode of `mineral` (its own mesh, the generator untouched)
  RUIN,         // the burnt ruin of a 1 x 1 lot (its own mesh)
  CROSSING,     // bridge or arch of `cells` cells
  WATERWORKS,   // a water machine's base, with its moving piece at `pivot` when `moving_piece`
  LOCKER,       // the chest with its lid
  LOCKER_BASE,  // the chest without lid
  LOCKER_LID,   // the lid alone
  GRANARY,      // the granary at the level
  HOUSE,        // a building of the catalogue at the level
  LANDSCAPE,    // everything else (unknown kinds become the stone well)
};

struct ModelRoute {
  ModelBuilder builder = ModelBuilder::LANDSCAPE;
  int step = 9;         // the first matching rule, 1 to 9
  bool seeded = true;   // the kit's generator is seeded with stable_hash(kind) + variant
  std::uint64_t seed = 0;
  std::string mineral;  // LODE
  int cells = 2;        // CROSSING
  bool arch = false;    // CROSSING
  bool moving_piece = false;  // WATERWORKS
  glm::vec3 pivot{0.0f};      // WATERWORKS
  MaterialDescription material;  // of the one surface (lodes and ruins bring their own)
};

// The route of a model. Level does not change the route's seed.
ModelRoute model_route(std::string_view kind, int level = 1, int variant = 0,
                       const MaterialDescription* grass_paint = nullptr);

// Where the live machines mount their moving piece.
inline constexpr glm::vec3 WATER_PESTLE_PIVOT{-0.1f, 0.253f, 0.0f};
inline constexpr glm::vec3 IRRIGATOR_PIVOT{0.39f, 0.224f, 0.0f};

}  // namespace vellmar
