// A mountain floor dressed in 3D: its terrain, the models of its landmarks, a raider camp with
// its burning hearth or the rest camp's furniture, the station cart, the railing around the
// walkable ground and the rocks and plants scattered in the band just outside it, merged into
// instanced batches. The build fills the floor's collision state (barriers, sites, cart) as it
// places what stands in the way.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/expedition/floors/range_landscape.hpp"
#include "game/vellmar/models/view/cutaway/foliage_cutaway.hpp"
#include "game/vellmar/models/view/model_view.hpp"
#include "game/vellmar/terrain/range_terrain.hpp"

namespace vellmar::view {

class RangeLandscapeBuild {
 public:
  // Kinds never made see-through, which the scatter may merge into instanced batches.
  static const std::array<std::string_view, 16> LOW_PROPS;
  // The railing's wood by biome; posts are this darkened by 0.13.
  static const std::array<std::string_view, 6> RAILING_COLORS;
  static constexpr double REGION = 12.0;  // side of the scatter's batching regions, in cells
  static constexpr int RING_PROPS = 60;   // a rest camp's ring of plants and rocks

  // The trip's floor state, world and materials: all outlive the build. The stage receives the
  // terrain's meshes.
  RangeLandscapeBuild(RangeLandscape& land, engine::World& world, ModelMaterials& materials,
                      TerrainStage& stage);

  static bool low_prop(std::string_view kind);
  // Where a station floor's cart stands: beside the entrance on the west, else on the east,
  // where the map's rock is at least 1.3 away, else behind the entrance whatever is there.
  static MapPoint station_cart(const MapGen::FloorMapRecord& map, MapPoint entry);

  // Lays the floor `depth` and builds it under `parent` (the floor's fresh root). The generator
  // is drawn by the scatter alone. camp: a rest camp floor; layout_depth: the floor whose map
  // archetype the day gives it.
  void surround(engine::NodeId parent, int biome, engine::Rng& generator, int season, bool camp,
                int depth, int layout_depth = 0);
  // One kit model at floor point p (on the ground there), uniformly scaled by `factor`; the
  // mesh is made once per kind and variant for the trip.
  engine::NodeId prop(engine::NodeId parent, std::string_view kind, MapPoint p, double factor,
                      int variant);
  // Shrinks a placed model in the ground plane to stay inside its cell.
  void fit(engine::NodeId node);
  // One landmark's models and barriers.
  void install_site(engine::NodeId parent, const FloorSiteRecord& site);
  // The covers (indices into the floor's sites) raised last: each that leaves a way from the
  // entrance to the gate, on either axis, is installed on that axis; the rest are removed from
  // the sites. Every barrier placed before takes part in the test.
  void raise_covers(engine::NodeId parent, const std::vector<std::size_t>& covers);

  // --- What the last build made -------------------------------------------------------------
  std::unique_ptr<RangeTerrain> terrain;
  engine::NodeId camp_hearth = 0;  // a raider camp's fire, 0 for none
  int hearth_light = -1;           // its light among the world's point lights, -1 for none
  engine::NodeId railing_posts = 0, railing_rails = 0;
  std::vector<engine::NodeId> batches;  // the scatter's instanced batches
  // Every model placed, in order: its kind and node (batched ones are gone from the world).
  struct Placed {
    std::string kind;
    int variant = 0;
    engine::NodeId node = 0;
    MapPoint p;
    bool scattered = false;  // by the scatter, not a landmark's or the furniture's
  };
  std::vector<Placed> placed;

  // --- The trip's caches --------------------------------------------------------------------
  std::map<std::string, std::shared_ptr<engine::Mesh>> scenery;  // by kind + variant
  int meshes_made = 0;
  FoliageCutaway cutaway;

 private:
  engine::NodeId place(engine::NodeId parent, std::string_view kind, MapPoint p, double factor,
                       int variant, double turn = 0.0);
  void railing(engine::NodeId parent, int biome);
  void scatter(engine::NodeId parent, int biome, engine::Rng& generator, bool camp,
               std::vector<engine::NodeId>& low);
  void batch(engine::NodeId parent, const std::vector<engine::NodeId>& low);
  void camp_furniture(engine::NodeId parent);
  void hearth(engine::NodeId camp, int tier, int depth);
  const std::shared_ptr<const engine::Material>& solid(std::string_view hex);

  RangeLandscape& land_;
  engine::World& world_;
  ModelMaterials& materials_;
  TerrainStage& stage_;
  std::shared_ptr<engine::Mesh> unit_box_;
  std::map<std::string, std::shared_ptr<const engine::Material>> solids_;
  std::map<engine::NodeId, std::string> kinds_;  // the scenery key of each placed node
};

}  // namespace vellmar::view
