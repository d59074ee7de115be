// A fake village view for the click controller's tests: flat ground seen through a real
// orthographic camera, so that screen points, ground points and the camera's rays agree, and a
// building or character under the pointer that the case chooses.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/scene/click/village_click.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

class FlatClickView final : public IsometricView {
 public:
  engine::Camera camera;
  ViewPick under;          // what the pointer lies on, wherever it is
  bool has_ground = true;  // false: the pointer meets no ground anywhere

  FlatClickView() : IsometricView("FlatClickView") {
    camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    camera.ortho_height = 9.0f;
    camera.near_plane = 0.1f;
    camera.far_plane = 200.0f;
    look_at({12.0, 20.0});
    set_size({1280.0f, 720.0f});
  }
  // Centres the camera on a ground point, looking down from the south at 45 degrees.
  void look_at(MapPoint p) {
    camera.target = {float(p.x), 0.0f, float(p.y)};
    camera.position = {float(p.x), 30.0f, float(p.y) + 30.0f};
  }
  // The screen point of a ground point (at a height above it).
  engine::ui::vec2 screen_of(MapPoint p, double height = 0.0) const {
    return project({p.x, height, p.y}).value_or(engine::ui::vec2{-1.0f, -1.0f});
  }

  void start(World&, bool) override {}
  void sync(double, double) override {}
  void sync_camera() override {}
  void rebuild_props(bool, bool, std::function<void()> done) override { done(); }
  void rebuild_initial(std::function<void()> done) override { done(); }
  ViewPick pick(engine::ui::vec2) const override { return under; }
  int pick_cell(engine::ui::vec2 at, bool quarter) const override {
    const MapPoint p = pick_ground_point(at);
    if (!std::isfinite(p.x)) return -1;
    return quarter ? Land::quarter_at(p) : Land::index(click_geo::cell_of(p));
  }
  MapPoint pick_ground_point(engine::ui::vec2 at) const override {
    if (!has_ground) return {NAN, NAN};
    const engine::Ray ray = engine::screen_ray(camera, {at.x, at.y}, size().x, size().y);
    if (std::abs(ray.direction.y) < 1e-6f) return {NAN, NAN};
    const float t = -ray.origin.y / ray.direction.y;
    const engine::Vec3 hit = ray.at(t);
    return {hit.x, hit.z};
  }
  double actor_height(MapPoint) const override { return 0.0; }
  std::optional<engine::ui::vec2> project(ViewPoint p) const override {
    engine::Vec2 out;
    if (!engine::world_to_screen(camera, {float(p.x), float(p.height), float(p.depth)}, size().x,
                                 size().y, out))
      return std::nullopt;
    return engine::ui::vec2{out.x, out.y};
  }
  void add_sign(std::string, ViewPoint) override {}
  engine::Camera* view_camera() override { return &camera; }
};

// An open grass cell centre, from row `from_row` on, with no resource on it, no building beside
// it and no tree or rock within two cells, where the avatar fits; none when the land has no such
// place.
inline std::optional<MapPoint> open_ground(const Village& v, const Pioneer& avatar,
                                           int from_row = 12) {
  for (int y = from_row; y < Land::H - 3; ++y)
    for (int x = 3; x < Land::W - 3; ++x) {
      bool clear = avatar._fits({double(x), double(y)});
      for (int dy = -2; dy <= 2 && clear; ++dy)
        for (int dx = -2; dx <= 2 && clear; ++dx) {
          const int c = Land::index({x + dx, y + dy});
          const std::string tool = c >= 0 ? avatar.resource_tool(c) : "";
          clear = c >= 0 && tool != "axe" && tool != "pick";
          if (std::abs(dx) > 1 || std::abs(dy) > 1 || !clear) continue;
          clear = v.building_at(c) < 0 &&
                  (dx != 0 || dy != 0 || (tool.empty() && v.land.ground[c] == Land::GRASS));
          for (int q = 1; q <= 4 && clear; ++q) clear = v.building_at(q * Land::CELL_COUNT + c) < 0;
        }
      if (clear) return MapPoint{double(x), double(y)};
    }
  return std::nullopt;
}

// A walk target to the centre of a cell of the land.
inline ClickTargetRecord walk_target(int cell) {
  const Cell c = Land::cell(cell);
  return VillageClick::target("walk", cell, {double(c.x), double(c.y)}, engine::tr("CLICK_WALK"),
                              0.12);
}

}  // namespace vellmar::testing
