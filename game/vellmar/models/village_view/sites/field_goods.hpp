// What lies on the village's ground in the 3D view: goods piles with their drop and bounce,
// construction parcels waiting at a store for a carrier, and the field plots' soil and crops.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

class Terrain;
class Village;
class WorldPaints;

class FieldGoods {
 public:
  // A pile still dropping: its cell's record as last read and the height it comes to rest at.
  struct Settling {
    engine::Value pile;
    double rest = 0.0;
    engine::Vec3 at;  // the resting point (the height is `rest`)
  };
  struct BankMesh {
    std::string key;
    std::shared_ptr<engine::Mesh> mesh;
  };

  FieldGoods(engine::World& world, engine::NodeId parent, WorldPaints& paints);
  ~FieldGoods();
  FieldGoods(const FieldGoods&) = delete;
  FieldGoods& operator=(const FieldGoods&) = delete;

  // Brings piles, parcels, plots and crops up to date; `remainder` is the simulation time not
  // yet stepped, which carries the drop animation between steps.
  void update(const Village& village, Terrain& terrain, double remainder = 0.0);
  // The crops' "rainfall": the rain's strength clamped to 0..1 (0 in snow).
  void set_rainfall(double wetness);
  // The breeze clock the crops sway by.
  void set_sway_time(double seconds);

  static int soil_shade(double moisture);
  static glm::vec3 crop_scale(int site, double growth);
  static Mesh crop_mesh(std::string_view crop, bool ripe, const Terrain* terrain = nullptr,
                        MapPoint centre = {}, double width = 1.0, double vertical_scale = 1.0);
  // The one material every crop mesh is drawn with (the "crop_foliage" program).
  static std::shared_ptr<engine::Material> crop_material();
  // A kit mesh of crops as a renderer mesh with the crop material; null when empty.
  static std::shared_ptr<engine::Mesh> crop_engine_mesh(const Mesh& kit);

  // The pile at a cell still settling: its scale and height this frame.
  struct Drop {
    glm::vec3 scale{1.0f};
    double lift = 0.0;
    double progress = 1.0;
  };
  static Drop settle_curve(double remaining);

  std::map<int, engine::NodeId> piles;  // cell index -> pile model
  std::map<int, Settling> falling;
  std::map<std::string, engine::NodeId> reserved_piles;  // order id|site|item -> parcel model
  std::map<int, engine::NodeId> ears;                    // plot site -> crop model
  std::map<std::string, std::shared_ptr<engine::Mesh>> crop_meshes;  // "crop|ripe"
  std::map<int, BankMesh> bank_crop_meshes;
  std::int64_t last_revision = -1;
  std::int64_t last_land_revision = -1;
  // What each pile model stands for, for tests: cell -> (item, resting height).
  std::map<int, std::pair<std::string, double>> shown;

 private:
  void update_piles(const Village& village, const Terrain& terrain);
  void update_settling(const Village& village, double remainder);
  void update_parcels(const Village& village, const Terrain& terrain);
  void update_plots(const Village& village, Terrain& terrain);
  std::shared_ptr<engine::Mesh> goods(const std::string& item, int amount);
  engine::NodeId add_node(const std::string& name, std::shared_ptr<engine::Mesh> mesh);
  void free_node(engine::NodeId id);

  engine::World& world_;
  engine::NodeId root_ = 0;
  WorldPaints& paints_;
  std::map<std::string, std::shared_ptr<engine::Mesh>> goods_;
};

}  // namespace vellmar
