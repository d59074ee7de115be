// pose_sheet_a --offscreen --screenshot out.png --scene=showroom|carry|rowing|nod [--focus=x,y,h]:
// the display, carry, rowing and dialogue poses drawn on the figure at 1280 x 720 (the showroom
// idle of a man, a woman and a hooded man; each carry style mid-walk; four phases of a stroke with
// oar handles at the grips; a nod at its deepest, from the front and the side).
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/checks/sheet_stage.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"

using namespace engine;
using vellmar::Actor;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

struct Sheet {
  World world;
  Camera camera;
  std::vector<std::unique_ptr<Actor>> actors;

  Actor& add(const Value& look, Vec3 at, float yaw) {
    auto a = std::make_unique<Actor>();
    a->apply_appearance(look);
    a->position = at;
    a->yaw = yaw;
    a->enter(world);
    actors.push_back(std::move(a));
    return *actors.back();
  }
  // A short oar handle across the grip, drawn in the figure's skeleton space.
  NodeId handle(Actor& a, Vec3 at, float side) {
    Node3D n;
    n.kind = Node3D::Kind::MESH;
    n.parent = a.skeleton_node();
    n.mesh = Mesh::make(cylinder_mesh(0.016f, 0.016f, 0.13f, 10));
    n.material_override = vellmar::HandTools::material(Color::rgb8(0x8A5A32));
    // The handle lies along x, reaching out past the hand toward the oarlock.
    n.transform =
        multiply(translation(at + Vec3{0.03f * side, 0.0f, 0.0f}), rotation(PI * 0.5f, {0, 0, 1}));
    return world.add(n);
  }
};

// Lets the pose hooks settle (fades and blends) and leaves the clip at `fraction` of its length.
void settle(Actor& a, float fraction) {
  for (int i = 0; i < 30; ++i) a.process(1.0f / 30.0f);
  a.animator()->player().seek(a.animator()->player().length() * fraction);
  a.process(0.0f);
}

void build(Sheet& s, const std::string& scene) {
  s.camera.projection = Camera::Projection::ORTHOGRAPHIC;
  s.camera.position = {0, 1.3f, 10};
  s.camera.target = {0, 0.8f, 0};
  s.camera.ortho_height = 2.0f;
  if (scene == "showroom") {
    // Front and three-quarter back of a man and a woman, and the hooded man.
    const Value man = {{"sex", "M"}, {"hair", "Hair_M02"}};
    const Value woman = {{"sex", "F"}, {"hair", "Hair_F03"}};
    const Value hooded = {{"sex", "M"}, {"outfit", "Outfit_M03"}};
    const struct {
      const Value* look;
      float x, yaw;
    } row[] = {{&man, -1.4f, 0.3f},
               {&man, -0.7f, 2.6f},
               {&woman, 0.0f, -0.3f},
               {&woman, 0.7f, 3.6f},
               {&hooded, 1.4f, 0.5f}};
    for (const auto& r : row) {
      Actor& a = s.add(*r.look, {r.x, 0, 0}, r.yaw);
      auto idle = std::make_shared<vellmar::DisplayPose>();
      idle->fit_appearance(a.appearance);
      a.animator()->add_hook(idle);
      settle(a, 0.3f);
    }
  } else if (scene == "carry") {
    // Long tool, rod, bow, bucket and a trailing sword, each mid-walk, seen from their right.
    const char* items[] = {"wood_hoe", "fishing_rod", "bow", "watering_can", "sword"};
    for (int i = 0; i < 5; ++i) {
      Actor& a =
          s.add({{"sex", i % 2 ? "F" : "M"}}, {-1.4f + 0.7f * static_cast<float>(i), 0, 0}, 1.1f);
      a.play_motion("Walk");
      a.show_carried(items[i]);
      if (i == 4) a.carry_pose()->configure("trail_sword", "Walk");
      settle(a, 0.25f);
    }
  } else if (scene == "rowing") {
    // A stroke at 0, π/2, π and 3π/2, the figures turned to show their profile.
    for (int i = 0; i < 4; ++i) {
      Actor& a =
          s.add({{"sex", i % 2 ? "F" : "M"}}, {-1.2f + 0.8f * static_cast<float>(i), 0, 0}, 1.15f);
      auto row = std::make_shared<vellmar::Rowing>();
      vellmar::Rowing::install(a, row);
      row->stroke = PI * 0.5f * static_cast<float>(i);
      // Grip markers where the stroke's path puts the handles, a handle drawn at each.
      const Vec3 left = row->grip_point(1.0f), right = row->grip_point(-1.0f);
      Node3D marker;
      marker.parent = a.skeleton_node();
      marker.transform = translation(left);
      row->left_grip = s.world.add(marker);
      marker.transform = translation(right);
      row->right_grip = s.world.add(marker);
      s.handle(a, left, 1.0f);
      s.handle(a, right, -1.0f);
      settle(a, 0.0f);
    }
  } else {
    // A spoken line's nod at its deepest and the arm's lift, front and side; a listener beside.
    const char* line = "今天的田，得赶在雨前种完。";
    const struct {
      float x, yaw;
      bool speaking;
      const char* sex;
    } row[] = {{-1.2f, 0.2f, true, "M"},
               {-0.4f, 1.4f, true, "M"},
               {0.4f, -0.2f, false, "F"},
               {1.2f, -1.4f, false, "F"}};
    for (const auto& r : row) {
      Actor& a = s.add({{"sex", r.sex}}, {r.x, 0, 0}, r.yaw);
      a.perform_dialogue_line(line, r.speaking, 4.0f);
      for (int i = 0; i < (r.speaking ? 12 : 19); ++i) a.process(1.0f / 30.0f);
    }
  }
  vellmar::light_sheet(s.world);
}

}  // namespace

int main(int argc, char** argv) {
  OffscreenCheck check("pose_sheet_a");
  if (!check.parse(argc, argv)) return 2;
  const std::string scene = check.argument("--scene=", "showroom");
  // --focus=x,y,height looks closer at one part of a sheet (for checking hands by eye).
  float fx = 0.0f, fy = 0.0f, fh = 0.0f;
  const std::string focus = check.argument("--focus=", "");
  if (!focus.empty()) std::sscanf(focus.c_str(), "%f,%f,%f", &fx, &fy, &fh);
  if (!check.start()) return 1;
  const LaunchOptions& options = check.options;
  Renderer& r = check.renderer();
  vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(r));
  Sheet sheet;
  build(sheet, scene);
  if (fh > 0.0f) {
    sheet.camera.position = {fx, fy + 0.5f, 10};
    sheet.camera.target = {fx, fy, 0};
    sheet.camera.ortho_height = fh;
  }
  r.begin_frame(1280, 720);
  r.clear(sheet.world.environment.background);
  r.render_world(sheet.world, sheet.camera);
  if (!options.screenshot.empty() && r.save_screenshot(options.screenshot) != Error::OK) return 1;
  return 0;
}
