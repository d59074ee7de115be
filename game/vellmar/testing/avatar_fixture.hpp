// Test helpers for the player's avatar: a stub clip library standing for the figure (clip
// lengths and markers of our choosing, a clip player that only counts time) and a village whose
// land around a patch of open grass the cases shape cell by cell.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

class StubBody : public AvatarBody {
 public:
  struct Clip {
    double length = 1.0;
    std::map<std::string, double> markers;
  };
  std::map<std::string, Clip> clips = {
      {"Idle", {2.0, {}}},
      {"travel/Walk", {1.0, {}}},
      {"travel/Run", {0.7, {}}},
      {"work/SwordSlash", {1.1, {{"Strike", 0.55}}}},
      {"work/BuildHammer", {1.1, {{"Contact", 0.6}}}},
      {"work/Hoe", {1.2, {{"Contact", 0.7}}}},
      {"work/PickUp", {1.3, {{"握稳起箱", 0.8}}}},
      {"work/Hit", {0.5, {}}},
  };
  std::string clip;
  double position = 0.0, rate = 1.0;
  double arm_left = 0.0, arm_elapsed = 0.0;
  std::string arm;
  std::string tool, carried;
  std::vector<double> posed_at;  // the clip position at every pose_tool
  double x = 0, height = 0, y = 0, yaw = 0;

  bool has_clip(const std::string& c) const override { return clips.contains(c); }
  double clip_length(const std::string& c) const override {
    const auto at = clips.find(c);
    return at == clips.end() ? 0.0 : at->second.length;
  }
  double marker_time(const std::string& c, const std::string& m) const override {
    const auto at = clips.find(c);
    if (at == clips.end()) return -1.0;
    const auto mark = at->second.markers.find(m);
    return mark == at->second.markers.end() ? -1.0 : mark->second;
  }
  void play(const std::string& c, double, double r) override {
    clip = c;
    position = 0.0;
    rate = r;
  }
  void set_rate(double r) override { rate = r; }
  std::string current_clip() const override { return clip; }
  double clip_position() const override { return position; }
  void advance(double seconds) override { position += seconds * rate; }
  void seek(double seconds) override { position = seconds; }
  void stop() override { clip.clear(); }
  double arm_play(const std::string& a, double, double, double) override {
    if (!arm.empty() || (a != "Sow" && a != "Water" && a != "Refill")) return 0.0;
    arm = a;
    arm_elapsed = 0.0;
    return 1.12;
  }
  bool arm_advance(double seconds) override {
    if (arm.empty()) return false;
    const bool before = arm_elapsed < 0.7;
    arm_elapsed += seconds;
    const bool landed = before && arm_elapsed >= 0.7;
    if (arm_elapsed >= 1.12) arm.clear();
    return landed;
  }
  void arm_cancel() override { arm.clear(); }
  void show_tool(const std::string& key) override { tool = key; }
  void pose_tool() override { posed_at.push_back(position); }
  void show_carried(const std::string& item) override { carried = item; }
  void place(double px, double ph, double py, double pyaw) override {
    x = px, height = ph, y = py, yaw = pyaw;
  }
  void apply_look(const engine::Value&, const std::string&) override {}
  void show_worn(const std::string&) override {}
  void footfalls() override {}
  double cadence(bool running) const override { return running ? 1.4 : 1.0; }
};

// A village with the avatar started on it: no natural spots except those a case sets, open grass
// over the east of the map (x 16 to 30, y 20 to 40) with no building on it, the player standing
// at (22, 30) facing +y with full stamina and an empty hotbar.
class AvatarVillage {
 public:
  VillageScope config;
  BareLand spots;
  Village v{1};
  StubBody body;
  Pioneer avatar;

  explicit AvatarVillage(Patch patch = {}) : config(std::move(patch)) {
    for (int y = 20; y <= 40; ++y)
      for (int x = 16; x <= 30; ++x) v.land.ground[Land::index({x, y})] = Land::GRASS;
    v.land.refresh();
    avatar.start(v, nullptr);
    avatar.body = &body;
    v.player["x"] = 22.0;
    v.player["y"] = 30.0;
    v.player["facing"] = 0.0;
    v.player["stamina"] = 100.0;
    v.player["hotbar_slot"] = 0;
  }
  void wall(Cell c) {
    v.land.walls.push_back(Land::index(c));
    v.land.refresh();
  }
  // Puts the item in hotbar column `slot` (with water for a can).
  void hold(const std::string& item, int slot = 0, int id = 1) {
    engine::Value source = engine::Value::object();
    if (item == "watering_can") source["water"] = 3;
    Grid::put_at(v.player["hotbar"], item, source, 1, {slot, 0}, id);
  }
  MapPoint at() const { return avatar.point(); }
  void put(MapPoint p) {
    v.player["x"] = p.x;
    v.player["y"] = p.y;
  }
  // Frames of `dt` with the movement vector held (in screen axes).
  void walk(MapPoint screen, double seconds, double dt = 1.0 / 60.0, bool sprint = false) {
    avatar.movement = [screen] { return screen; };
    avatar.sprinting = [sprint] { return sprint; };
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) avatar.step(dt);
    avatar.movement = nullptr;
  }
};

}  // namespace vellmar::testing
