// The model factory: one entry point from a kind, level and variant to a finished mesh, and
// the embankment under buildings on low ground.
#include "game/vellmar/models/kit/model_factory.hpp"

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/models/buildings/building_models.hpp"
#include "game/vellmar/models/buildings/granary_model.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"

namespace vellmar {

namespace {

// The remainder in C++ keeps the sign, so a plain -1 % 3 is -1; this form gives 2 and stays within
// 0 to 2.
int _mod3(int v) { return ((v % 3) + 3) % 3; }

// `grass_paint` matters to weeds only. Trees whose variant is a multiple of three, 0 included, are
// evergreen like bamboo, and the others share the bushes' seasonal foliage.
MaterialDescription _material(std::string_view kind, int variant,
                              const MaterialDescription* grass_paint) {
  if (kind == "weed") return grass_paint ? *grass_paint : grass_material();
  const bool tree = kind == "tree" || kind == "giant_tree";
  if (kind == "bush" || (tree && _mod3(variant) != 0)) return foliage_material();
  if (kind == "bamboo" || (tree && _mod3(variant) == 0)) return evergreen_foliage_material();
  return architecture_material();
}

}  // namespace

ModelRoute model_route(std::string_view kind, int, int variant,
                       const MaterialDescription* grass_paint) {
  ModelRoute route;
  // A kind shorter than five characters is compared whole, so it cannot match and the substr(5)
  // below never starts past the end.
  if (kind.substr(0, 5) == "lode_") {
    route.builder = ModelBuilder::LODE;
    route.step = 1;
    route.seeded = false;
    route.mineral = std::string(kind.substr(5));
    return route;
  }
  if (kind == "ruin") {
    route.builder = ModelBuilder::RUIN;
    route.step = 2;
    route.seeded = false;
    return route;
  }
  // The sum is signed, so variant -1 gives the seed just below that of variant 0 for the same
  // kind.
  route.seed = std::uint64_t(std::int64_t(engine::stable_hash(kind)) + variant);
  route.material = _material(kind, variant, grass_paint);
  if (kind == "bridge" || kind == "arch") {
    route.builder = ModelBuilder::CROSSING;
    route.step = 4;
    // For a crossing the variant is its length in cells; zero and negative variants fall back to
    // 2.
    route.cells = variant > 0 ? variant : 2;
    route.arch = kind == "arch";
  } else if (kind == "water_pestle" || kind == "irrigator") {
    route.builder = ModelBuilder::WATERWORKS;
    route.step = 5;
    // Only variant -1 adds the moving piece; for any other variant the mesh is the base alone, and
    // the piece is mounted separately at the pivot.
    route.moving_piece = variant == -1;
    route.pivot = kind == "water_pestle" ? WATER_PESTLE_PIVOT : IRRIGATOR_PIVOT;
  } else if (kind == "locker" || kind == "locker_base" || kind == "locker_lid") {
    route.builder = kind == "locker"        ? ModelBuilder::LOCKER
                    : kind == "locker_base" ? ModelBuilder::LOCKER_BASE
                                            : ModelBuilder::LOCKER_LID;
    // This rule must stay ahead of the catalogue rule, which looks at the kind only and would take
    // a listed kind whatever its variant.
    route.step = 6;
  } else if (kind == "warehouse" && variant == VillageMesh::GRANARY_VARIANT) {
    route.builder = ModelBuilder::GRANARY;
    route.step = 7;
  } else if (kind != "wall" && Catalog::BUILD().count(kind) > 0) {
    // A wall is kept out of this rule even if the catalogue lists it, and goes to the landscape
    // builder.
    route.builder = ModelBuilder::HOUSE;
    route.step = 8;
  } else {
    route.builder = ModelBuilder::LANDSCAPE;
    route.step = 9;
  }
  return route;
}

Mesh VillageMesh::make(std::string_view kind, int level, int variant,
                       const MaterialDescription* grass_paint) {
  const ModelRoute route = model_route(kind, level, variant, grass_paint);
  // Lodes and ruins leave before a kit exists, because their routes carry neither a seed nor a
  // material. A ruin ignores level and variant.
  if (route.builder == ModelBuilder::LODE) return mineral_lode(route.mineral, variant);
  if (route.builder == ModelBuilder::RUIN) return make_ruin({1.0f, 1.0f});
  VillageMesh kit;
  // The seed is set before any builder runs, so a kind and variant start from the same random
  // state on each call.
  kit.rng.set_seed(route.seed);
  kit.start();
  kit.surface.reserve(8192);  // a building is a few thousand vertices: grow the array once
  switch (route.builder) {
    case ModelBuilder::CROSSING:
      crossing(kit, route.cells, route.arch);
      break;
    case ModelBuilder::WATERWORKS:
      waterworks::base(kit, kind);
      if (route.moving_piece) {
        // The piece is built around its own zero point in a second kit, then moved to the pivot.
        // Its vertices join the kit's one surface and so take the route's material, not the
        // piece's own.
        VillageMesh piece_kit;
        const Mesh piece = waterworks::pieces(piece_kit, kind);
        const glm::mat4 at = glm::translate(glm::mat4(1.0f), route.pivot);
        for (const MeshSurface& s : piece.surfaces) kit.append(s, at);
      }
      break;
    case ModelBuilder::LOCKER:
      locker(kit, true);
      break;
    case ModelBuilder::LOCKER_BASE:
      locker(kit, false);
      break;
    case ModelBuilder::LOCKER_LID:
      locker_lid(kit);
      break;
    case ModelBuilder::GRANARY:
      granary_model::build(kit, level);
      break;
    case ModelBuilder::HOUSE:
      house(kit, kind, level);
      break;
    default:
      landscape(kit, kind, variant);
      break;
  }
  return kit.commit(route.material);
}

// Both forms reach from 0.48 below ground to 0.015 above it, so the top overlaps whatever stands
// at height 0.
Mesh VillageMesh::make_embankment(float w, float d, bool timber_pilings) {
  VillageMesh kit;
  kit.start();
  kit.origin = glm::vec3(0.0f);
  const float depth = 0.48f;
  if (timber_pilings) {
    // At least two pilings each way also keep the divisor n - 1 in `spread` above zero. A width of
    // 1 gives round(1.82) + 1 = 3 columns, at -0.42, 0 and 0.42.
    const int cols = std::max(2, nint(w / 0.55) + 1), rows = std::max(2, nint(d / 0.55) + 1);
    auto spread = [](float size, int i, int n) {
      return -(size - 0.16f) / 2.0f + (size - 0.16f) * float(i) / float(n - 1);
    };
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const float shade = (r + c) % 2 == 0 ? 0.16f : 0.22f;
        kit.box(spread(w, c, cols), -depth, spread(d, r, rows), 0.09f, depth + 0.015f, 0.09f,
                darken(TIMBER, shade));
      }
    }
    for (int r = 0; r < rows; ++r) {
      kit.box(0.0f, -0.15f, spread(d, r, rows), w - 0.08f, 0.055f, 0.065f, darken(TIMBER, 0.1f));
    }
    for (int c = 0; c < cols; ++c) {
      kit.box(spread(w, c, cols), -0.15f, 0.0f, 0.065f, 0.055f, d - 0.08f, darken(TIMBER, 0.12f));
    }
  } else {
    const float ew = w - 0.04f, ed = d - 0.04f;
    // The three courses meet exactly, at -0.1 and -0.26, and each is 0.024 wider than the one
    // above.
    kit.box(0, -0.1f, 0, ew, 0.115f, ed, darken(STONE, 0.12f));
    kit.box(0, -0.26f, 0, ew + 0.024f, 0.16f, ed + 0.024f, darken(STONE, 0.2f));
    kit.box(0, -depth, 0, ew + 0.048f, 0.22f, ed + 0.048f,
            mix(darken(STONE, 0.3f), color_hex("47584d"), 0.28f));
    for (float sx : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        // Each post stands out 0.03 past the top course and so still 0.006 past the widest one at
        // the bottom.
        kit.box(sx * (ew / 2.0f - 0.025f), -depth, sz * (ed / 2.0f - 0.025f), 0.11f,
                depth + 0.015f, 0.11f, darken(STONE, 0.16f));
      }
    }
  }
  return kit.commit(architecture_material());
}

}  // namespace vellmar
