// pose_sheet_b --offscreen --screenshot out.png --scene=field|story|collapse|small|mirror: the
// field work at contact, the story gestures, the collapse in four moments, the pet, guide, meal
// and clapping poses, and the hand mirror with its reflection, drawn at 1280 x 720. The mirror
// scene also fails when the mirror shows up in its own reflection.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/checks/sheet_stage.hpp"
#include "game/vellmar/characters/actor/field_action.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/characters/actor/hand_mirror.hpp"
#include "game/vellmar/characters/actor/small_poses.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"

using namespace engine;
using vellmar::Actor;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

struct Sheet {
  World world;
  Camera camera;
  std::vector<std::unique_ptr<Actor>> actors;
  std::vector<std::shared_ptr<vellmar::MirrorPose>> mirrors;

  Actor& add(std::unique_ptr<Actor> a, Vec3 at, float yaw) {
    a->position = at;
    a->yaw = yaw;
    a->enter(world);
    a->process(0.0f);
    actors.push_back(std::move(a));
    return *actors.back();
  }
  Actor& add(const Value& look, Vec3 at, float yaw) {
    auto a = std::make_unique<Actor>();
    a->apply_appearance(look);
    return add(std::move(a), at, yaw);
  }
  NodeId ball(Vec3 at, float radius, Color color) {
    Node3D n;
    n.kind = Node3D::Kind::MESH;
    n.name = "Marker";
    n.mesh = Mesh::make(sphere_mesh(radius, 16, 8, color));
    n.transform = translation(at);
    return world.add(std::move(n));
  }
};

float x_of(int i, int n) {
  return (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * 0.95f;
}
Value look(int i) {
  return {
      {"sex", i % 2 ? "M" : "F"}, {"palette", i % 4}, {"hair", i % 2 ? "Hair_M02" : "Hair_F03"}};
}

void build(Sheet& s, const std::string& scene, Renderer& r) {
  s.camera.projection = Camera::Projection::ORTHOGRAPHIC;
  s.camera.position = {0, 1.6f, 10};
  s.camera.target = {0, 0.9f, 0};
  s.camera.ortho_height = 2.7f;
  if (scene == "field") {
    // Sowing, watering and refilling at the contact frame, seen from the side and three-quarter.
    const char* motions[] = {"Sow", "Water", "Refill", "Sow", "Water"};
    for (int i = 0; i < 5; ++i) {
      Actor& a = s.add(look(i), {x_of(i, 5), 0, 0}, i < 3 ? 1.2f : 0.35f);
      vellmar::FieldAction::play(&a, motions[i]);
      vellmar::FieldAction::advance(&a, vellmar::FieldAction::CONTACT_TIME);
      if (i >= 3) vellmar::FieldAction::advance(&a, 0.12);  // later in the throw
    }
  } else if (scene == "story") {
    const char* gestures[] = {"passenger", "salute", "wave", "letter", "litter_grip"};
    for (int i = 0; i < 5; ++i) {
      Actor& a = s.add(look(i), {x_of(i, 5), i == 0 ? 0.3f : 0.0f, 0}, 0.45f);
      auto pose = vellmar::StoryPose::add_to(a, gestures[i]);
      pose->time = 0.3f;
      if (i == 4) {
        // Two litter poles running past the bearer at the height of the hands, a grip on each.
        const Mat4 sk = s.world.global_transform(a.skeleton_node());
        for (float side : {1.0f, -1.0f}) {
          const NodeId grip = s.ball(transform_point(sk, {0.22f * side, 0.6f, 0.12f}), 0.012f,
                                     Color::rgb8(0x8a5a2b));
          Node3D pole;
          pole.kind = Node3D::Kind::MESH;
          pole.name = "Pole";
          pole.parent = grip;
          pole.mesh = Mesh::make(box_mesh({0.035f, 0.035f, 1.1f}, Color::rgb8(0x8a5a2b)));
          pole.transform = rotation(a.yaw, {0, 1, 0});
          s.world.add(std::move(pole));
          (side > 0 ? pose->left_grip : pose->right_grip) = grip;
        }
      }
    }
  } else if (scene == "collapse") {
    const float times[] = {0.0f, 1.0f, 2.0f, 2.85f};
    for (int i = 0; i < 4; ++i) {
      Actor& a = s.add(look(i), {x_of(i, 4) * 1.1f - 0.25f, 0, 0}, 1.1f);
      vellmar::StoryPose::add_to(a, "collapse")->time = times[i];
    }
  } else if (scene == "small") {
    Actor& petter = s.add(look(0), {x_of(0, 5), 0, 0}, 0.5f);
    const Mat4 sk = s.world.global_transform(petter.skeleton_node());
    auto pet = vellmar::PetPose::add_to(petter);
    pet->head = s.ball(transform_point(sk, {-0.12f, 0.22f, 0.38f}), 0.07f, Color::rgb8(0xb07a45));
    pet->weight = 1.0f;
    pet->stroke = 0.4f;
    auto guide = std::make_unique<vellmar::GuideActor>();
    guide->scale = 1.0f;
    s.add(std::move(guide), {x_of(1, 5), 0, 0}, 0.6f);
    Actor& diner = s.add(look(2), {x_of(2, 5), 0, 0}, 0.9f);
    auto meal = std::make_shared<vellmar::SitEatPose>();
    meal->set_phase(0.47f);
    diner.animator()->add_hook(meal);
    for (int i = 3; i < 5; ++i) {
      Actor& a = s.add(look(i), {x_of(i, 5), 0, 0}, 0.5f);
      auto g = std::make_shared<vellmar::Gesture>();
      g->clap = i == 3;
      g->beat = i == 3 ? PI / 9.0f : 0.25f;
      a.animator()->add_hook(g);
    }
  } else if (scene == "mirror_close") {
    // The gripping hand and the glass, close up from the front and from over the shoulder.
    for (int i = 0; i < 2; ++i) {
      Actor& a = s.add(look(i), {i == 0 ? -0.35f : 0.35f, 0, 0}, i == 0 ? 0.2f : 2.5f);
      auto m = std::make_shared<vellmar::MirrorPose>();
      a.animator()->add_hook(m);
      m->create_mirror(a, &r);
      s.mirrors.push_back(m);
    }
    s.camera.target = {0, 0.95f, 0};
    s.camera.position = {0, 1.0f, 10};
    s.camera.ortho_height = 0.75f;
  } else {
    // Holding, greeting and lowering the mirror; the reflection is shown top right.
    s.camera.position = {0, 1.6f, 10};
    s.camera.target = {-0.3f, 1.0f, 0};
    s.camera.ortho_height = 2.6f;
    // The fourth is seen over the shoulder, the glass turned toward us.
    for (int i = 0; i < 4; ++i) {
      Actor& a =
          s.add(look(i), {-2.0f + 0.85f * static_cast<float>(i), 0, 0}, i == 3 ? 2.7f : 0.5f);
      auto m = std::make_shared<vellmar::MirrorPose>();
      a.animator()->add_hook(m);
      m->create_mirror(a, &r);
      m->greeting = i == 1 ? 1.0f : 0.0f;
      m->hold = i == 2 ? 0.3f : 1.0f;
      s.mirrors.push_back(m);
    }
  }
  vellmar::light_sheet(s.world);
}

bool same_picture(const Image& a, const Image& b) { return a.rgba == b.rgba; }

Image render(Renderer& r, const World& w, const Camera& c) {
  r.begin_frame(1280, 720);
  r.clear(w.environment.background);
  r.render_world(w, c);
  return r.read_pixels();
}

// The mirror must never be drawn into its own reflection: the reflection's camera renders the
// same with the mirror there or hidden, and so does a camera that faces the mirror with the
// reflection's layers (while with every layer that camera does see it).
bool reflection_is_clean(Sheet& s, Renderer& r) {
  vellmar::MirrorPose& m = *s.mirrors.front();
  Camera facing = m.eye();
  const Mat4 glass = s.world.global_transform(m.glass());
  facing.target = translation_of(glass);
  facing.position = m.eye().target;  // from the eyes toward the glass
  Camera facing_all = facing;
  facing_all.cull_mask = 0xFFFFFFFFu;
  const Image eye_with = render(r, s.world, m.eye()), facing_with = render(r, s.world, facing),
              all_with = render(r, s.world, facing_all);
  s.world.node(m.mirror())->visible = false;
  const Image eye_without = render(r, s.world, m.eye()),
              facing_without = render(r, s.world, facing);
  s.world.node(m.mirror())->visible = true;
  const bool ok = same_picture(eye_with, eye_without) &&
                  same_picture(facing_with, facing_without) &&
                  !same_picture(all_with, facing_without);
  if (!ok) std::fprintf(stderr, "pose_sheet_b: the mirror shows in its reflection\n");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  OffscreenCheck check("pose_sheet_b");
  if (!check.parse(argc, argv)) return 2;
  const std::string scene = check.argument("--scene=", "field");
  if (!check.start()) return 1;
  const LaunchOptions& options = check.options;
  Renderer& r = check.renderer();
  vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(r));
  Sheet sheet;
  build(sheet, scene, r);
  // Twice: the second frame places what follows a bone after the figures are placed.
  for (int pass = 0; pass < 2; ++pass)
    for (auto& a : sheet.actors) a->process(0.0f);
  bool ok = true;
  if (!sheet.mirrors.empty()) {
    ok = reflection_is_clean(sheet, r);
    for (auto& m : sheet.mirrors) m->draw_reflection();
  }
  r.begin_frame(1280, 720);
  r.clear(sheet.world.environment.background);
  r.render_world(sheet.world, sheet.camera);
  if (!sheet.mirrors.empty() && scene == "mirror") {
    DrawList list;
    const Rect frame{1280 - 320, 20, 300, 300};
    list.add_rect({frame.x - 4, frame.y - 4, frame.w + 8, frame.h + 8}, Color::rgb8(0x6b664a));
    // A target keeps its rows bottom first: read from the last row up.
    list.add_texture(frame, r.render_target_texture(sheet.mirrors.front()->reflection()),
                     {0.0f, 1.0f, 1.0f, -1.0f});
    r.draw(list);
  }
  if (!options.screenshot.empty() && r.save_screenshot(options.screenshot) != Error::OK) return 1;
  return ok ? 0 : 1;
}
