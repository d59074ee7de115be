// The contact sheets' families, their studio-lit worlds and their pixel checks.
#include "game/vellmar/models/view/checks/model_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/format.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/models/view/checks/sheet_entries.hpp"

namespace vellmar::view {

namespace {

constexpr float W = 1280.0f, H = 720.0f;
const engine::Color BACKGROUND = engine::Color::rgb8(0xE8E4CC);
const engine::Color GROUND = engine::Color::rgb8(0xC9C2A4);
constexpr float PI = 3.14159265f;

// The daylight studio's sun turned (-54, -38, 0) degrees (yaw, then pitch, then roll) points
// along the turned -z axis.
engine::Vec3 studio_sun_direction() {
  const float x = -54.0f * PI / 180.0f, y = -38.0f * PI / 180.0f;
  const engine::Vec3 pitched{0.0f, std::sin(x), -std::cos(x)};
  return {std::sin(y) * pitched.z, pitched.y, std::cos(y) * pitched.z};
}

// The studio: plain background, ambient #cadce9 at 0.57, the sun #ffefcc at 0.61 with shadows
// (distance 36, pancake 12, bias 0.05, normal bias 4, opacity 0.7); the moon #c2d3f2 with the
// sun's shadow settings at opacity 0.36, where the day's light puts it at six in the morning
// (from (-1, 0.19, 0.43), energy 0.23 x half daylight), so both lights cast.
void studio(engine::World& w) {
  engine::Environment& env = w.environment;
  env.background = BACKGROUND;
  env.transparent_background = false;
  env.ambient = engine::Color::rgb8(0xCADCE9);
  env.ambient_energy = 0.57f;
  env.fog.enabled = false;
  engine::DirectionalLight sun;
  sun.direction = studio_sun_direction();
  sun.color = engine::Color::rgb8(0xFFEFCC);
  sun.energy = 0.61f;
  sun.shadows = true;
  sun.shadow_opacity = 0.7f;
  sun.max_distance = 36.0f;
  sun.pancake = 12.0f;
  sun.bias = 0.05f;
  sun.normal_bias = 4.0f;
  engine::DirectionalLight moon = sun;
  moon.direction = engine::normalize(engine::Vec3{1.0f, -0.19f, -0.43f});
  moon.color = engine::Color::rgb8(0xC2D3F2);
  moon.energy = 0.23f * 0.5f;
  moon.shadow_opacity = 0.36f;
  w.lights = {sun, moon};
}

// How high a model stands on the sheet: the footings reach 0.48 below the lot, which on the
// sheet would be under the ground, so they are lifted onto it.
// The farm's field quad lies at the ground's own height, where the slab would fight it for depth.
float lift(const SheetEntry& e) {
  if (e.kind == "embankment" || e.kind == "pilings") return 0.48f;
  return e.kind == "farm" ? 0.005f : 0.0f;
}

// The colours covering most of the faces turned toward `eye`, near-equal ones merged.
std::vector<engine::Color> main_colours(const Mesh& mesh, engine::Vec3 eye, std::size_t n) {
  std::map<std::uint32_t, double> area;
  for (const MeshSurface& s : mesh.surfaces) {
    for (std::size_t i = 0; i + 2 < s.vertices.size(); i += 3) {
      const glm::vec3 a = s.vertices[i].position, b = s.vertices[i + 1].position,
                      c = s.vertices[i + 2].position;
      const glm::vec3 cr = glm::cross(b - a, c - a);
      const glm::vec3 normal = s.vertices[i].normal;
      if (normal.x * eye.x + normal.y * eye.y + normal.z * eye.z <= 0.05f) continue;
      const glm::vec4 col = s.vertices[i].color;
      if (col.a < 0.99f) continue;  // glowing panes show their own colour, not a lit one
      const auto q = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 31.0f)); };
      area[(q(col.r) << 10) | (q(col.g) << 5) | q(col.b)] += 0.5 * glm::length(cr);
    }
  }
  std::vector<std::pair<double, std::uint32_t>> order;
  for (const auto& [key, a] : area) order.push_back({a, key});
  std::sort(order.rbegin(), order.rend());
  std::vector<engine::Color> out;
  for (std::size_t i = 0; i < order.size() && out.size() < n; ++i) {
    const std::uint32_t k = order[i].second;
    out.push_back({((k >> 10) & 31) / 31.0f, ((k >> 5) & 31) / 31.0f, (k & 31) / 31.0f, 1.0f});
  }
  return out;
}

engine::Color pixel(const engine::Image& img, float x, float y) {
  const int px = std::clamp(static_cast<int>(x), 0, img.width - 1);
  const int py = std::clamp(static_cast<int>(y), 0, img.height - 1);
  const std::uint8_t* p = img.pixel(px, py);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

float gap(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}
float luma(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// The same hue and saturation whatever the light's strength: each channel's share of the sum.
bool same_chroma(engine::Color pixel, engine::Color albedo, float tolerance) {
  const float sp = pixel.r + pixel.g + pixel.b, sa = albedo.r + albedo.g + albedo.b;
  if (sp < 0.06f || sa < 0.02f) return sp < 0.2f && sa < 0.1f;
  return std::fabs(pixel.r / sp - albedo.r / sa) + std::fabs(pixel.g / sp - albedo.g / sa) +
             std::fabs(pixel.b / sp - albedo.b / sa) <
         tolerance;
}

}  // namespace

ModelSheet::ModelSheet(const SheetFamily& family, bool behind, ModelMaterials& materials) {
  studio(world_);
  check_shadows_ = family.shadows;
  // The village view's corner, or the opposite one.
  const engine::Vec3 eye = behind ? engine::Vec3{-1, 1, -1} : engine::Vec3{1, 1, 1};
  const engine::Vec3 right = engine::normalize(engine::Vec3{eye.z, 0, -eye.x});
  const engine::Vec3 down = engine::normalize(engine::Vec3{eye.x, 0, eye.z});
  const int rows = (static_cast<int>(family.entries.size()) + family.columns - 1) / family.columns;
  engine::Aabb all;
  for (std::size_t i = 0; i < family.entries.size(); ++i) {
    const SheetEntry& e = family.entries[i];
    const Mesh kit = make_entry(e);
    const float col = static_cast<float>(i % family.columns) - (family.columns - 1) * 0.5f;
    const float row = static_cast<float>(i / family.columns) - (rows - 1) * 0.5f;
    // Rows further apart on the ground than columns: seen from above at 35 degrees, a step
    // toward the camera moves the picture only 0.58 of a step across.
    const engine::Vec3 at = right * (col * family.pitch) + down * (row * family.pitch * 1.45f);
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.mesh = materials.mesh(kit);
    n.transform = engine::translation(at + engine::Vec3{0.0f, lift(e), 0.0f});
    if (!n.mesh) continue;
    Placed p{e.caption, engine::transform_aabb(n.transform, n.mesh->bounds()),
             main_colours(kit, eye, 2)};
    all.add(p.bounds);
    placed_.push_back(p);
    if (e.kind == "weed") {
      // Tall grass is drawn as the village draws it: one instance of an instanced batch, which
      // its ground-cover program places and colours (its vertices are white, so only its
      // coverage is checked).
      placed_.back().colours.clear();
      auto batch = std::make_shared<engine::MultiMesh>(n.mesh, 1);
      batch->set_transform(0, n.transform);
      n.kind = engine::Node3D::Kind::MULTIMESH;
      n.multimesh = batch;
      n.transform = engine::Mat4{};
    }
    world_.add(std::move(n));
  }
  // The ground: a slab whose top is height 0 (the footings reach below it and hide there).
  auto ground = std::make_shared<engine::Material>();
  ground->albedo_source = engine::AlbedoSource::COLOR;
  ground->albedo = GROUND;
  engine::Node3D g;
  g.kind = engine::Node3D::Kind::MESH;
  g.mesh = engine::Mesh::make(engine::box_mesh({80, 1, 80}));
  g.transform = engine::translation({0, -0.5f, 0});
  g.material_override = ground;
  g.layers = engine::LAYER_GROUND;
  world_.add(std::move(g));

  // Orthographic like the village view, then fitted so the family fills the picture below
  // the title with room for the captions.
  camera_.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera_.far_plane = 120.0f;
  camera_.ortho_height = 20.0f;
  engine::Vec3 centre = (all.min + all.max) * 0.5f;
  for (int pass = 0; pass < 2; ++pass) {
    camera_.position = centre + eye * 20.0f;
    camera_.target = centre;
    float x0 = W, y0 = H, x1 = 0, y1 = 0;
    for (const Placed& p : placed_) {
      for (int c = 0; c < 8; ++c) {
        const engine::Vec3 q{c & 1 ? p.bounds.max.x : p.bounds.min.x,
                             c & 2 ? p.bounds.max.y : p.bounds.min.y,
                             c & 4 ? p.bounds.max.z : p.bounds.min.z};
        engine::Vec2 sp;
        engine::world_to_screen(camera_, q, W, H, sp);
        x0 = std::min(x0, sp.x), y0 = std::min(y0, sp.y), x1 = std::max(x1, sp.x),
        y1 = std::max(y1, sp.y);
      }
    }
    const float k = std::max((x1 - x0) / (W * 0.86f), (y1 - y0) / (H * 0.74f));
    const float units = camera_.ortho_height / H;  // ground units a pixel
    // Move the middle of the drawn box to the picture's middle (a little below, for the title).
    const engine::Vec3 up = engine::cross(right, engine::normalize(-1.0f * eye));
    centre = centre + right * (((x0 + x1) * 0.5f - W * 0.5f) * units) -
             up * (((y0 + y1) * 0.5f - H * 0.53f) * units);
    camera_.ortho_height *= k;
  }
  camera_.position = centre + eye * 20.0f;
  camera_.target = centre;
  open_ground_ = {W * 0.5f, H - 8.0f};

  engine::TextStyle t;
  t.size = 22;
  t.color = engine::Color::rgb8(0x3A2E22);
  captions_.add_text({20, 14}, family.title + (behind ? "  · 背面 from behind" : "  · 正面 front"),
                     t);
  t.size = 14;
  for (const Placed& p : placed_) {
    engine::Vec2 s;
    const engine::Vec3 foot{(p.bounds.min.x + p.bounds.max.x) * 0.5f, 0.0f,
                            (p.bounds.min.z + p.bounds.max.z) * 0.5f};
    if (!engine::world_to_screen(camera_, foot + down * (0.45f * family.pitch), W, H, s)) continue;
    captions_.add_text({s.x - 40.0f, s.y}, p.caption, t);
  }
}

std::vector<std::string> ModelSheet::check(const engine::Image& img) const {
  std::vector<std::string> fails;
  if (img.width != static_cast<int>(W) || img.height != static_cast<int>(H))
    return {"the picture is not 1280 x 720"};
  const engine::Color open = pixel(img, open_ground_.x, open_ground_.y);
  if (gap(open, GROUND) > 0.5f) fails.push_back("the open ground is not the ground's colour");
  int shaded = 0;
  for (const Placed& p : placed_) {
    // The model's screen rectangle: its bounds' corners projected.
    float x0 = W, y0 = H, x1 = 0, y1 = 0;
    for (int c = 0; c < 8; ++c) {
      const engine::Vec3 q{c & 1 ? p.bounds.max.x : p.bounds.min.x,
                           c & 2 ? p.bounds.max.y : std::max(p.bounds.min.y, 0.0f),
                           c & 4 ? p.bounds.max.z : p.bounds.min.z};
      engine::Vec2 s;
      engine::world_to_screen(camera_, q, W, H, s);
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x),
      y1 = std::max(y1, s.y);
    }
    int drawn = 0, total = 0;
    std::vector<int> found(p.colours.size(), 0);
    for (float y = y0; y <= y1; y += 1.0f) {
      for (float x = x0; x <= x1; x += 1.0f) {
        const engine::Color c = pixel(img, x, y);
        ++total;
        if (gap(c, open) < 0.1f || gap(c, BACKGROUND) < 0.06f) continue;
        ++drawn;
        for (std::size_t k = 0; k < p.colours.size(); ++k)
          found[k] += same_chroma(c, p.colours[k], 0.05f);
      }
    }
    if (drawn < total / 10)
      fails.push_back(engine::format("%s: only %d of %d pixels drawn", {p.caption, drawn, total}));
    for (std::size_t k = 0; k < p.colours.size(); ++k) {
      if (found[k] < 12)
        fails.push_back(engine::format("%s: its colour %d (%.2f %.2f %.2f) shows in %d pixels",
                                       {p.caption, int(k), p.colours[k].r, p.colours[k].g,
                                        p.colours[k].b, found[k]}));
    }
    // Its shadow: the ground a little past its foot, away from the sun, is darker than open
    // ground.
    const engine::Vec3 sun = studio_sun_direction();
    const engine::Vec3 away = engine::normalize(engine::Vec3{sun.x, 0, sun.z});
    // Out of the footprint along `away`, then a third of the way along the shadow's length
    // (the sun is 54 degrees up: a height h casts 0.73 h across the ground). A low, round model
    // (a rock, a machine) fills less of its box than a house, so its short shadow may end
    // before the box's edge does: a second probe looks just inside that edge.
    const engine::Vec3 half = (p.bounds.max - p.bounds.min) * 0.5f;
    const float out = std::min(half.x / std::max(std::fabs(away.x), 1e-3f),
                               half.z / std::max(std::fabs(away.z), 1e-3f));
    const float tall = std::max(p.bounds.max.y, 0.0f);
    const engine::Vec3 middle = (p.bounds.min + p.bounds.max) * 0.5f;
    bool dark = false;
    for (const float reach : {out + 0.25f * tall, 0.75f * out + 0.12f * tall}) {
      const engine::Vec3 spot = middle + away * reach;
      engine::Vec2 s;
      engine::world_to_screen(camera_, {spot.x, 0.0f, spot.z}, W, H, s);
      dark = dark || luma(pixel(img, s.x, s.y)) + 0.05f < luma(open);
    }
    shaded += dark;
  }
  if (check_shadows_ && shaded * 2 < static_cast<int>(placed_.size()))
    fails.push_back(engine::format("only %d of %d models cast a shadow beside them",
                                   {shaded, int(placed_.size())}));
  return fails;
}

}  // namespace vellmar::view
