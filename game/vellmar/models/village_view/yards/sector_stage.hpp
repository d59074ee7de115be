// The sector yard stage: the live 3D picture of one building sector's small yard behind the
// construction catalogue, drawn into a picture of its own with its own world. Every offered kind
// stands at its spot (muted when it cannot be paid for) among the yard's paving, beds, props and
// fences; the stage also answers the outline of each offered kind in its own pixels. Terrain,
// models and outlines are cached for the whole run, so a sector seen before builds quickly.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/scenery/sector_yards.hpp"

namespace vellmar {

class Terrain;
class TerrainNodes;
class Waterworks;
class WorldPaints;

class SectorStage : public engine::ui::Control, public game::WorldPicture {
 public:
  using vec2 = engine::ui::vec2;
  // Ground works with no model of their own: the yard's paving shows them.
  static const std::vector<std::string>& SURFACES();
  static bool is_surface(std::string_view kind);
  // Framing margins across and up, and the camera's distance from what it looks at.
  static constexpr float MARGIN_ACROSS = 2.18f, MARGIN_UP = 2.24f;
  static constexpr engine::Vec3 EYE_OFFSET{8.0f, 8.0f, 8.0f};
  static constexpr float EYE_HEIGHT = 0.17f;
  static constexpr float OUTLINE_DEPTH = 8.0f;

  // A world-space box.
  struct Box {
    glm::vec3 lo{0.0f}, hi{0.0f};
  };

  SectorStage();
  ~SectorStage() override;

  // Builds the whole stage but the offered sites.
  void build(const std::string& sector);
  // Places one offered kind at its spot; called once per offer, in offer order, after build.
  void add_site(const std::string& kind, bool affordable);
  // Sizes the picture to the stage and fits the camera; nothing below 2 by 2 pixels.
  void frame();
  // The kind's outline in stage pixels; empty for a kind not placed.
  std::vector<vec2> hit_polygon(const std::string& kind) const;

  // The yard position p (cells from the centre) on the ground: (centre + p, bed height there).
  glm::vec3 feet(MapPoint p) const;
  // The camera's right and up axes (world units).
  static glm::vec3 right_axis();
  static glm::vec3 up_axis();
  // A world point in camera-plane coordinates (x right, y up) from the eye target.
  glm::vec2 camera_plane(glm::vec3 world) const;

  std::string district;
  const YardRecord* preset = nullptr;
  engine::World world;
  engine::Camera camera;
  glm::vec3 eye_target{0.0f};
  std::map<std::string, Box> bounds;
  std::map<std::string, std::vector<glm::vec2>> outlines;
  // Quarter-lot site -> its bed's crop, growth and moisture.
  struct Bed {
    std::string crop;
    double growth = 0.0, moisture = 0.0;
  };
  std::map<int, Bed> fields;
  double clock = 0.0;
  int picture_width = 0, picture_height = 0;

  // What the stage placed, by name, for tests and pictures.
  engine::NodeId terrain_root = 0, sites_root = 0, props_root = 0;
  std::map<std::string, engine::NodeId> site_nodes;
  std::vector<Waterworks*> machines;
  std::vector<engine::NodeId> crop_nodes, muted_patches;
  std::shared_ptr<const engine::Material> muted_material() const { return muted_; }
  // This stage's own water (the terrain's water surfaces draw with it).
  std::shared_ptr<engine::Material> water_material() const;

  // Chunks meshed by every stage so far (the first build of a sector pays for them).
  static int chunks_built();

  void render_picture(engine::Renderer& renderer) override;
  engine::RenderTargetId target() const { return target_; }

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
  void _process(double dt) override;

 private:
  void assemble_terrain();
  void add_prop(const YardProp& prop);
  void plant_crop(int site, const Bed& bed);
  void add_rail(const YardRail& rail);
  void mute_ground(MapPoint p);
  engine::NodeId place(const std::string& key, const Mesh& mesh, const glm::mat4& at,
                       engine::NodeId parent);
  std::vector<glm::vec2> model_outline(const std::string& kind, const glm::mat4& at,
                                       const std::vector<std::pair<const Mesh*, glm::mat4>>& parts) const;
  std::unique_ptr<WorldPaints> paints_;  // this stage's water
  std::shared_ptr<const engine::Material> muted_;
  struct Machine {
    Waterworks* machine = nullptr;
    engine::NodeId piece = 0;
  };
  std::vector<Machine> machine_pieces_;
  // The graphics-quality setting's scale and multisampling, as every world view follows it.
  game::WorldViewport viewport_;
  game::ViewportQuality quality_;
  engine::Renderer* renderer_ = nullptr;
  engine::RenderTargetId target_ = 0;
  int target_w_ = 0, target_h_ = 0;
};

// The meshes of the whole run, keyed "<kind><variant>", "<crop>true|false", "dye_line",
// "logpile": the mesh kit's model of a kind at level 1.
const Mesh& yard_model_mesh(const std::string& kind, int variant);

}  // namespace vellmar
