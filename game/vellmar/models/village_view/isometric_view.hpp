// What the village scene asks of the village view: start it on the world layer, mirror the
// village each frame, rebuild its props and terrain, pick what lies under the pointer, and
// project points of the land onto the screen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace game {
class WorldPicture;
}

namespace vellmar {

namespace view {
class CoastalBeacon;
}
class World;
class AvatarBody;
class Actor;

// A point of the village in the view's space: across, up and down the land.
struct ViewPoint {
  double x = 0.0;
  double height = 0.0;
  double depth = 0.0;
};

// A site under construction as the view shows it.
struct ConstructionEntry {
  int site = -1;
  std::int64_t order_id = -1;  // -1 when not an order (an upgrade)
  double finish = -1.0;        // -1 while building, else seconds of the completion effect left
  ViewPoint top;               // the top centre of the scaffold
};

// What the pointer lies on: a building site (-1 for none) or a resident (-1 for none; a resident
// hit clears the site).
struct ViewPick {
  int site = -1;
  std::int64_t person = -1;
};

// The kinds of model a point of the view can stand on: a site's building, a field's crop, a
// resource tile's tree, bush or rock.
enum class ViewModel { BUILDING, CROP, RESOURCE };

class IsometricView : public engine::ui::Control {
 public:
  static constexpr double WATERLINE = -0.18;

  explicit IsometricView(std::string name = "IsometricView") : Control(std::move(name)) {}

  // The land's ground kinds the terrain was built from.
  std::array<int, Land::CELL_COUNT> surface_state{};
  // Sites under construction, and whether any is.
  std::vector<ConstructionEntry> construction;
  bool construction_active = false;

  // Builds the view on the world layer; with `prepare_terrain` it syncs once at once, which
  // builds the terrain. Passes the pointer through.
  virtual void start(World& world, bool prepare_terrain = true) = 0;
  // Mirrors the village for this frame; `remainder` is the banked simulation time in seconds.
  virtual void sync(double dt = 0.0, double remainder = 0.0) = 0;
  // Redraws only the ground marks (the tool highlight, previews, chest picks) from the world
  // layer's tool state, for a frame that mirrors nothing else; a view without marks has none.
  virtual void update_overlay() {}
  // Fits the camera to the view's size and the world layer's scale and position.
  virtual void sync_camera() = 0;
  // Rebuilds the props of buildings and deposits; batched work yields between frames, so
  // `done` may come on a later frame.
  virtual void rebuild_props(bool batched, bool terrain_changed, std::function<void()> done) = 0;
  // Builds every terrain chunk of the land, across frames; `done` once it stands.
  virtual void rebuild_initial(std::function<void()> done) = 0;
  // What lies under a point of the view (view-local pixels).
  virtual ViewPick pick(engine::ui::vec2 point) const = 0;
  // The cell (or with `quarter` the quarter plot) under the point, -1 for none.
  virtual int pick_cell(engine::ui::vec2 point, bool quarter = false) const = 0;
  // The ground point under the point; not finite when the pointer meets no ground.
  virtual MapPoint pick_ground_point(engine::ui::vec2 point) const = 0;
  // The walking height of the ground at a point of the land.
  virtual double actor_height(MapPoint point) const = 0;
  // The world box of the model of a kind standing at a site or tile; none when none stands (or
  // it has no mesh).
  virtual std::optional<engine::Aabb> model_box(ViewModel kind, int at) const {
    (void)kind, (void)at;
    return std::nullopt;
  }
  // The camera: where a point of the village shows in the view (view-local pixels); none when it
  // lies behind the camera.
  virtual std::optional<engine::ui::vec2> project(ViewPoint point) const = 0;
  // A billboard sign with a translated text standing at the point.
  virtual void add_sign(std::string text, ViewPoint point) = 0;
  // The signs added, in order, and whether each is drawn (a sign under a panel of the HUD is
  // left out rather than read half hidden).
  virtual std::vector<ViewPoint> sign_points() const { return {}; }
  // Where a sign's words show in the view (view-local pixels); none when off the view.
  virtual std::optional<engine::ui::Rect2> sign_rect(std::size_t index) const {
    (void)index;
    return std::nullopt;
  }
  virtual void show_sign(std::size_t index, bool shown) { (void)index, (void)shown; }
  // The player's own posed figure for the avatar's controller; none while the view cannot show
  // one (before a renderer has drawn it, and always in a headless run).
  virtual AvatarBody* avatar_body() { return nullptr; }
  // The character standing in the view for a figure visiting the village ("guide", "resident",
  // "hunter", "smith"), under `key`: made on the first call once a renderer has drawn the view
  // (none before that, and never in a headless run), the guide in her own look, anyone else in
  // `look`. The caller places and animates it; the view keeps it until `release_visitor`.
  virtual Actor* visitor_actor(std::int64_t key, const std::string& role,
                               const engine::Value& look) {
    (void)key, (void)role, (void)look;
    return nullptr;
  }
  virtual void release_visitor(std::int64_t key) { (void)key; }
  // The node the view's own figures stand under (0: the world's root).
  virtual engine::NodeId scene_root() const { return 0; }
  // Takes over a character already standing in the view's world (a staged scene's guide handed
  // to the village) as the one for the figure under `key`, moving it out of `actor`; the view
  // keeps it until `release_visitor`. A view that shows no characters leaves it with the caller.
  virtual Actor* adopt_visitor(std::int64_t key, std::unique_ptr<Actor>& actor) {
    (void)key, (void)actor;
    return nullptr;
  }
  // The work overlay's two visitors, nodes of the view's world (0 for none): the household
  // waiting at the gate gets the quest tone's "!", the guide her intent bubble.
  virtual void set_overlay_visitors(engine::NodeId household, engine::NodeId guide) {
    (void)household, (void)guide;
  }
  // The visiting figure a dialogue speaks through (its character's node, 0: none): buildings in
  // front of it open wider around it.
  virtual void set_speaker(engine::NodeId figure) { (void)figure; }
  // Shows or hides the work-progress display over the view (the scene hides it under a modal).
  virtual void show_work_progress(bool shown) { (void)shown; }
  // The scene's ambience through the view's sounds: the level (0..1) of a looping bed, and a
  // one-shot call near the player at a point of the view's world. A view without sound has none.
  virtual void ambience_bed(std::string_view id, double amount) { (void)id, (void)amount; }
  virtual void ambience_call(std::string_view id, engine::Vec3 at) { (void)id, (void)at; }
  // A resident's own figure (by person id): whether it shows, showing or hiding it (false when the
  // view has no figure for that resident), and the ground point it stands on. A scene whose
  // cast stands in for a resident hides the resident meanwhile.
  virtual bool resident_figure_shown(std::int64_t id) const {
    (void)id;
    return false;
  }
  virtual bool show_resident_figure(std::int64_t id, bool shown) {
    (void)id, (void)shown;
    return false;
  }
  virtual std::optional<MapPoint> resident_figure_point(std::int64_t id) const {
    (void)id;
    return std::nullopt;
  }
  // The work-progress display drawn over the view, none in a view without one.
  virtual engine::ui::Control* progress_display() { return nullptr; }
  // Where the work overlay reads the avatar's gathering progress {cell, ratio, kind} (empty when
  // no bar shows); a view without the overlay ignores it.
  virtual void set_harvest_progress(std::function<engine::Value()> progress) { (void)progress; }
  // Every visible mesh of the buildings the view shows (the models and what hangs under them),
  // with its transform in land units and its material override: what the regional map copies.
  struct BuildingMesh {
    std::shared_ptr<engine::Mesh> mesh;
    engine::Mat4 transform;
    std::shared_ptr<const engine::Material> material_override;
  };
  virtual std::vector<BuildingMesh> building_meshes() const { return {}; }
  // Expires with the view, for figures that may outlive it.
  std::weak_ptr<void> lifetime() const { return lifetime_; }

  // --- What the coastal watch's beacon prelude borrows ---------------------------------------
  // The view's live picture (none before a renderer drew it, and always without a display).
  virtual engine::ui::TextureInfo texture() const { return {}; }
  // The beacon tower by the coast road's mouth, and the ground point it stands on; none in a
  // view without one.
  virtual view::CoastalBeacon* beacon_tower() { return nullptr; }
  virtual engine::Vec3 beacon_point() const { return {}; }
  // The camera the view draws with (the prelude moves it; `sync_camera` gives it back).
  virtual engine::Camera* view_camera() { return nullptr; }
  // The view as a picture the program draws, to pause while the coast covers it.
  virtual game::WorldPicture* picture() { return nullptr; }

  // --- What a story stage playing in the village's world borrows -------------------------------
  // The view's 3D world (none in a view without one).
  virtual engine::World* world_3d() { return nullptr; }
  // The node that shows the player's figure there (0 while none stands).
  virtual engine::NodeId player_figure() const { return 0; }
  // The centres of the village's shown figures, 0.22 above their feet.
  virtual std::vector<engine::Vec3> figure_centres() const { return {}; }
  // Opens the see-through foliage around those centres as another camera sees them.
  virtual void cut_away_for(const engine::Camera& camera, float width, float height,
                            const std::vector<engine::Vec3>& centres) {
    (void)camera, (void)width, (void)height, (void)centres;
  }

 private:
  std::shared_ptr<char> lifetime_ = std::make_shared<char>(0);
};

// The village view the scene creates.
std::unique_ptr<IsometricView> make_isometric_view();

}  // namespace vellmar
