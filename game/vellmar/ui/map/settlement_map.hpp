// The regional map page of the book: the atlas diorama in a picture of its own under the ink
// label layer, opened from behind a fan while it builds a step a frame; zoom, pan and a focus
// on the quest route with mouse, touch and pad; and picking a place or ground point to walk to.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/scene/frame_tasks.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/pad_context.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"
#include "game/vellmar/ui/map/atlas_labels.hpp"

namespace engine {
class Mesh;
class Tween;
namespace ui {
class Button;
class Label;
class PanelContainer;
}  // namespace ui
}  // namespace engine

namespace vellmar {

class Village;
class TownLayout;

// What the map page reads of the village scene and asks of it.
class MapPageHost {
 public:
  virtual ~MapPageHost() = default;
  virtual Village* sim() const = 0;
  virtual bool visiting_town() const = 0;
  // The manor site's cell + (0.5, 1.64).
  virtual MapPoint manor_gate() const = 0;
  // In the town: the plot id of the room the player is in ("" outdoors), the player's town
  // position, a plot's door, and the street walk between two town points (beginning with the
  // start; empty when there is none).
  virtual std::string town_room() const = 0;
  virtual MapPoint town_position() const = 0;
  virtual std::optional<MapPoint> plot_door(const std::string& plot) const = 0;
  virtual std::vector<MapPoint> town_walk_route(MapPoint from, MapPoint to) const = 0;
  virtual const TownLayout* town_layout() const = 0;
  // The scene picture the map covers for the region ("mine", "coast" or ""); none inside the
  // manor.
  virtual game::WorldPicture* backdrop(const std::string& region) const = 0;
  // The tracked quest's pin {region, p, map_point?, title, label}, empty when none.
  virtual engine::Value tracked_pin() const = 0;
  virtual void start_atlas_trip(const std::string& region, MapPoint point, bool landmark) = 0;
  // The village view's visible building meshes in land units; empty where no view shows the
  // village (a run without a display), and the map then stands the kit's models on the lots.
  virtual std::vector<view::RegionalAtlas::Model> village_models() const { return {}; }
};

// The atlas's own picture: drawn only when asked, at the graphics quality's 3D scale and
// multisampling.
class AtlasPicture final : public engine::ui::Control, public game::WorldPicture {
 public:
  AtlasPicture();
  ~AtlasPicture() override;
  void render_picture(engine::Renderer& renderer) override;
  // What the picture's render target is (re)made with at the control's present size.
  engine::RenderTargetSettings target_settings() const;
  const game::ViewportQuality& quality() const { return viewport_.quality(); }
  // The render target once a picture was drawn (0 before).
  std::uint32_t target() const { return target_; }
  view::RegionalAtlas* atlas = nullptr;
  std::optional<engine::Camera> camera;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  engine::Renderer* renderer_ = nullptr;
  std::uint32_t target_ = 0;
  game::WorldViewport viewport_;
};

class SettlementMap : public engine::ui::Control, public game::PadContext {
 public:
  using vec2 = engine::ui::vec2;
  static constexpr float MIN_ZOOM = 1.0f, MAX_ZOOM = 8.0f, FOCUS_MAX_ZOOM = 5.0f;
  static constexpr float ZOOM_STEP = 1.35f;
  static constexpr float TAP_SLOP = 9.0f;
  static constexpr float BACK = 240.0f;  // the camera stands this far back along its view
  static constexpr double REVEAL_SECONDS = 0.42;
  static constexpr float CARD_WIDTH = 248.0f, CARD_MARGIN = 12.0f;
  static constexpr float ZOOM_BUTTON = 44.0f;
  static constexpr vec2 UNSIZED{800.0f, 460.0f};
  static constexpr float NO_TAP = std::numeric_limits<float>::infinity();
  // Kit meshes are made behind the fan until this much of a frame is spent.
  static constexpr std::chrono::milliseconds MESH_BUDGET{5};

  SettlementMap();
  ~SettlementMap() override;

  // Builds the page for the scene: "" the village, manor or town by the scene's state, "mine"
  // the expedition at `depth`, "coast" the coast road.
  void mount(MapPageHost* host, const std::string& region = "", int depth = 0);

  // Zooms by `factor` about a point given relative to the page centre.
  void zoom_at(float factor, vec2 point);
  // Frames the quest route (or the goal alone).
  void focus_goal();
  // Picks the place or ground point under a page point and starts the trip there.
  void pick_at(vec2 point);
  // Puts the camera where zoom and pan say and has the picture and the labels drawn once.
  void frame_camera();

  // --- Pad context -------------------------------------------------------------------------
  bool handle_pad_button(int button, bool pressed) override;
  bool pan_with_stick(glm::vec2 offset) override;
  std::optional<glm::vec2> pad_click_position() override;
  // Raw touch contacts that began on the page, in page coordinates.
  void direct_touch(engine::InputEvent& event);

  // What the page shows (the label layer reads it).
  AtlasHost shown;
  float zoom = 1.0f;
  vec2 pan{0.0f};
  bool dragging = false;
  vec2 tap_origin{NO_TAP};
  std::map<int, vec2> touches;
  engine::Value goal;      // the tracked quest's pin, empty when none
  std::string next_step;   // the route's next step, "" for none
  std::string quest_text;  // the card's text
  int mount_token = 0;
  int camera_frames = 0;  // framings so far: each asks for one picture and one label layout

  AtlasPicture* picture = nullptr;
  AtlasLabels* labels = nullptr;
  engine::ui::Control* fan = nullptr;
  engine::ui::PanelContainer* quest_card = nullptr;
  engine::ui::Label* quest_label = nullptr;
  engine::ui::Button* focus_button = nullptr;
  engine::ui::Button* zoom_out_button = nullptr;
  engine::ui::Button* zoom_in_button = nullptr;
  game::PictureFreeze backdrop;
  view::RegionalAtlas* atlas() const { return atlas_.get(); }
  bool built() const { return shown.camera.has_value(); }
  // The fan's openness (1 covers the page).
  float fan_openness = 0.0f;

 protected:
  void _gui_input(engine::InputEvent& event) override;
  void _ready() override;
  void _exit_tree() override;

 private:
  // Frees the atlas shown and the textures made for it.
  void drop_atlas();
  // The regional atlas with the page's check; false when it stopped.
  void build(std::function<bool()> still_open, std::function<void()> then);
  void finish_build();
  // What the atlas shows of the running game, with the kit meshes made so far.
  view::RegionalAtlas::Sources sources() const;
  void place_player_and_goal();
  void work_out_route();
  void reveal();
  void fan_preview(vec2 page);
  void bound_pan(bool stick = false);
  void thaw();
  float pixels_per_unit() const;
  engine::Vec3 region_point(const std::string& region, MapPoint p) const;
  // A ground point of the atlas in a region's own coordinates.
  MapPoint local_point(const std::string& region, engine::Vec3 p) const;
  void show_zoom_buttons();

  MapPageHost* host_ = nullptr;
  std::string region_;
  int depth_ = 0;
  std::unique_ptr<view::ModelMaterials> materials_;
  bool materials_made_with_renderer_ = false;
  std::map<std::pair<std::string, int>, std::shared_ptr<engine::Mesh>> kit_meshes_;
  std::unique_ptr<view::RegionalAtlas> atlas_;
  // The atlas's ground pictures, made anew with each atlas, and the renderer that made them.
  std::vector<engine::TextureId> atlas_textures_;
  engine::Renderer* textures_renderer_ = nullptr;
  std::shared_ptr<engine::Tween> fan_tween_;
  engine::FrameTasks tasks_{*this};
};

}  // namespace vellmar
