// The 3D model behind the regional map: the market town, the village and the coast with its fort
// side by side on a shared ground over a wider hinterland, seen from above at an angle by an
// orthographic camera. It keeps the named places the label layer writes and the map page offers,
// and maps a point of any region into the shared space. Built a step a frame, cancellable.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/kit/atlas_places.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar {

class Village;
class TownLayout;

namespace view {

class RegionalAtlas {
 public:
  static constexpr Cell HINTERLAND_ORIGIN{-128, -128};
  static constexpr Cell HINTERLAND_SIZE{384, 384};
  static constexpr const char* HINTERLAND_MASK = "assets/vellmar/terrain/atlas_hinterland.png";
  static constexpr float VILLAGE_SCALE = 1.35f;
  static constexpr float COAST_SCALE = 0.95f;
  static constexpr int COAST_ROWS = 9;  // the battle board's rows

  // What the atlas shows of the running game.
  struct Model {
    std::shared_ptr<engine::Mesh> mesh;
    engine::Mat4 transform;
    std::shared_ptr<const engine::Material> material_override;
  };
  struct Sources {
    const Village* village = nullptr;
    std::vector<Model> village_models;  // the village view's visible building meshes
    const TownLayout* town = nullptr;   // the running town's; a new one when null
    int fort_level = 1;
  };
  // Makes a texture of RGBA pixels, or loads a picture by resource path.
  using TextureMaker = std::function<engine::TextureId(int width, int height,
                                                       const std::vector<std::uint8_t>& rgba)>;
  using TextureLoader = std::function<engine::TextureId(const std::string& path)>;
  // The ground kind a region's sampler gives a cell.
  using Sampler = std::function<int(Cell)>;

  RegionalAtlas(ModelMaterials& materials, TextureMaker make_texture, TextureLoader load_texture);
  ~RegionalAtlas();

  // Builds everything. Without `still_open` the steps run back to back; with it, each step
  // waits for a frame (`advance`) and the build stops for good once it answers false.
  void build(const Sources& sources, std::function<bool()> still_open = {});
  // One frame of a stepped build; true once it has finished or stopped.
  bool advance();
  bool finished() const { return finished_; }

  void place_regions();
  engine::Vec3 world_point(engine::NodeId region, engine::Vec2 point, float height = 0.0f) const;
  void pin(engine::NodeId region, const std::string& title, engine::Vec2 point, bool major = false,
           float height = 0.5f, const std::string& kind = "",
           std::optional<engine::Vec2> map_point = std::nullopt);
  // The orthographic view height that shows the whole footprint on a screen of that shape.
  float fit_height(engine::Vec2 screen) const;
  engine::NodeId put(engine::NodeId parent, std::shared_ptr<engine::Mesh> mesh, engine::Vec2 point,
                     float yaw = 0.0f, float height = 0.0f);
  std::shared_ptr<engine::Mesh> kit_mesh(const std::string& kind, int level = 1, int variant = 0);
  // RGBA pixels (alpha 255), pixel (x, z) for cell origin + (x, z): water red, dry or earth
  // green, stone blue, else black.
  static std::vector<std::uint8_t> ground_mask(Cell origin, Cell extent, const Sampler& sampler);
  engine::NodeId ground(engine::NodeId region, Cell origin, Cell extent, const Sampler& sampler,
                        float height = 0.0f);
  engine::NodeId ground_plane(engine::NodeId region, Cell origin, Cell extent,
                              engine::TextureId mask, float height);
  // Where the village and the coast regions start (their scale applies from there).
  static engine::Vec3 village_origin();
  static engine::Vec3 coast_origin();
  // The atlas-space z of the sea's shore line.
  static double shore();
  // The hinterland's ground at an atlas cell.
  static int hinterland_sampler(const TownLayout& town, Cell p);
  // The hinterland's trees: group, place (x, z), turn and scale, the same every time.
  struct Tree {
    int group = 0;
    engine::Vec2 at;
    float turn = 0.0f, scale = 1.0f;
  };
  static std::vector<Tree> hinterland_trees(const TownLayout& town);
  // The region's nodes of one mesh, three or more, become one instanced batch.
  void batch_scenery(engine::NodeId region);
  // The region's name: "city", "village" or "coast" ("" for any other node).
  std::string region_name(engine::NodeId region) const;
  engine::NodeId region_named(const std::string& name) const;

  engine::World world;
  engine::NodeId city = 0, village = 0, coast = 0;
  engine::Camera camera;
  engine::Vec3 center;
  engine::Vec2 projected_span{1.0f, 1.0f};
  std::vector<AtlasPlaceRecord> places;

 private:
  void add_hinterland();
  void add_city();
  void add_village();
  void add_coast();
  void light_and_frame();
  void run_step(int step);

  ModelMaterials& materials_;
  TextureMaker make_texture_;
  TextureLoader load_texture_;
  std::map<std::tuple<std::string, int, int>, std::shared_ptr<engine::Mesh>> meshes_;
  Sources sources_;
  std::unique_ptr<TownLayout> own_town_;
  const TownLayout* town_ = nullptr;
  std::function<bool()> still_open_;
  int next_step_ = 0;
  bool finished_ = false;
};

}  // namespace view
}  // namespace vellmar
