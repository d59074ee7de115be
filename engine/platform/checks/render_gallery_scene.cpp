// The render gallery's world, its panel and its pixel checks (see render_gallery_scene.hpp).
#include "engine/platform/checks/render_gallery_scene.hpp"

#include <cmath>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

namespace {

constexpr int W = 1280, H = 720;
const Color FOG = Color::rgb8(0xADC2B2);
const Color BOX = Color::rgb8(0xB04A30);
// Where the checked things stand (ground coordinates, one unit a map cell).
const Vec3 KIT_A{-3.0f, 0.5f, -1.0f}, KIT_NEAR{-1.5f, 0.5f, 3.5f}, KIT_FAR{-7.5f, 0.5f, -9.5f};
const Vec3 SHADOW_SPOT{3.0f, 0.0f, 4.0f};  // where the off-screen slab's shadow falls
const Vec3 SUN_DIR{-0.3f, -1.0f, -0.5f};
const Vec3 SPHERE{0.0f, 0.8f, 6.0f}, TORUS{2.0f, 0.5f, 7.5f}, CYLINDER{-2.2f, 0.6f, 6.8f};
const Vec3 GLASS{-6.0f, 1.2f, 2.0f};
const Vec3 BURST{4.0f, 0.6f, 2.0f};
const Vec3 LABEL_ZH{-4.0f, 2.4f, -4.0f}, LABEL_EN{0.5f, 2.6f, -5.0f};
const Vec3 CARDS_MIN{1.0f, 0.02f, -7.0f};
const Vec3 FLAG{-6.5f, 0.0f, 5.5f};
const Rect PANEL{940, 24, 316, 212};

// The mesh kit's boxes are clockwise: built so and marked so.
std::shared_ptr<Mesh> kit_box(Vec3 size, Color c) {
  MeshData d = box_mesh(size, c);
  for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3)
    std::swap(d.indices[i + 1], d.indices[i + 2]);
  d.winding = Winding::CLOCKWISE;
  return Mesh::make(std::move(d));
}

NodeId add_mesh(World& w, std::shared_ptr<Mesh> mesh, const Mat4& at,
                std::shared_ptr<const Material> m = nullptr, std::uint32_t layers = LAYER_MODELS) {
  Node3D n;
  n.kind = Node3D::Kind::MESH;
  n.mesh = std::move(mesh);
  n.transform = at;
  n.material_override = std::move(m);
  n.layers = layers;
  return w.add(std::move(n));
}

// Builds every packaged shader under the resource roots (a .vert with its .frag, or a lone
// .frag as a 2D post-process program); the reasons of those that fail.
std::vector<std::string> build_packaged_shaders(Renderer& r) {
  std::vector<std::string> fails;
  for (const std::string& root : resource_roots()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
      const std::filesystem::path p = entry.path();
      if (p.extension() != ".frag") continue;
      const std::string rel = std::filesystem::relative(p, root, ec).generic_string();
      std::string vertex, fragment, why;
      if (read_resource(rel, fragment) != Error::OK) continue;
      const std::string vert = rel.substr(0, rel.size() - 5) + ".vert";
      const ShaderId id = read_resource(vert, vertex) == Error::OK
                              ? r.create_shader(vertex, fragment, &why)
                              : r.create_post_shader(fragment, &why);
      if (!id) fails.push_back(rel + ": " + why);
    }
  }
  return fails;
}

float luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
float gap(Color a, Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

Color pixel(const Image& img, Vec2 p) {
  const int x = std::clamp(static_cast<int>(p.x), 0, img.width - 1);
  const int y = std::clamp(static_cast<int>(p.y), 0, img.height - 1);
  const std::uint8_t* q = img.pixel(x, y);
  return {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, q[3] / 255.0f};
}

// Pixels in a square of half-size r around p for which `test` holds.
template <typename F>
int count(const Image& img, Vec2 p, int r, F test) {
  int n = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) n += test(pixel(img, {p.x + dx, p.y + dy}));
  return n;
}

}  // namespace

RenderGallery::RenderGallery() {
  camera_.projection = Camera::Projection::ORTHOGRAPHIC;
  camera_.ortho_height = H / 45.2548f;  // the village view at zoom 1
  camera_.position = Vec3{0, 0, 0} + Vec3{20, 20, 20};
  camera_.target = {0, 0, 0};
  camera_.far_plane = 120.0f;
  // The panel's camera sees only the models layer of the same world (the mirror's way).
  panel_camera_.position = {-9.0f, 4.0f, 6.0f};
  panel_camera_.target = {-2.5f, 0.5f, 1.0f};
  panel_camera_.fov_y_degrees = 45.0f;
  panel_camera_.cull_mask = LAYER_MODELS;
  build();
}

Vec2 RenderGallery::screen(Vec3 p) const {
  Vec2 s;
  world_to_screen(camera_, p, W, H, s);
  return s;
}

void RenderGallery::build() {
  Environment& env = world_.environment;
  env.background = Color::rgb8(0xE8E4CC);
  env.ambient = Color::rgb8(0xCADCE9);
  env.ambient_energy = 0.57f;
  env.fog.enabled = true;
  env.fog.begin = 36.0f;
  env.fog.end = 47.0f;
  env.fog.curve = 1.45f;
  env.fog.density = 0.9f;
  env.fog.color = FOG;

  DirectionalLight sun;  // the daylight studio's colour, energy and shadow opacity
  sun.direction = SUN_DIR;
  sun.color = Color::rgb8(0xFFEFCC);
  sun.energy = 0.61f;
  sun.shadows = true;
  sun.shadow_opacity = 0.7f;
  DirectionalLight moon = sun;  // `add_moon`
  moon.direction = {0.5f, -1.0f, 0.3f};
  moon.color = Color::rgb8(0xC2D3F2);
  moon.energy = 0.23f;
  moon.shadow_opacity = 0.36f;
  world_.lights = {sun, moon};

  auto ground = std::make_shared<Material>();
  ground->albedo_source = AlbedoSource::COLOR;
  ground->albedo = Color::rgb8(0xB9AE88);
  add_mesh(world_, Mesh::make(box_mesh({60, 0.2f, 60})), translation({0, -0.1f, 0}), ground,
           LAYER_GROUND);

  // Kit boxes: near, middle and far (in the fog), and a stack.
  for (Vec3 p : {KIT_A, KIT_NEAR, KIT_FAR, Vec3{-5.0f, 0.5f, -6.5f}})
    add_mesh(world_, kit_box({1, 1, 1}, BOX), translation(p));
  add_mesh(world_, kit_box({0.8f, 1.6f, 0.8f}, Color::rgb8(0x6A8F4E)), translation({-3, 1.8f, -1}));
  // The caster outside the view: high above, its shadow falls on SHADOW_SPOT.
  const float up = 30.0f;
  const Vec3 slab = SHADOW_SPOT - normalize(SUN_DIR) * (up / -normalize(SUN_DIR).y);
  add_mesh(world_, kit_box({2.4f, 0.3f, 2.4f}, WHITE), translation(slab));

  // Standard-material primitives.
  auto metal = std::make_shared<Material>();
  metal->albedo_source = AlbedoSource::COLOR;
  metal->albedo = Color::rgb8(0x4060C0);
  metal->metallic = 0.6f;
  metal->roughness = 0.25f;
  add_mesh(world_, Mesh::make(sphere_mesh(0.8f, 24, 14)), translation(SPHERE), metal);
  auto glow = std::make_shared<Material>();
  glow->albedo_source = AlbedoSource::COLOR;
  glow->albedo = Color::rgb8(0xD8B040);
  glow->emission = Color::rgb8(0x402000);
  add_mesh(world_, Mesh::make(torus_mesh(0.6f, 0.2f, 24, 12)), translation(TORUS), glow);
  checker_ = std::make_shared<Material>();
  checker_->albedo_source = AlbedoSource::TEXTURE;
  add_mesh(world_, Mesh::make(cylinder_mesh(0.5f, 0.5f, 1.2f, 20)), translation(CYLINDER),
           checker_);

  // Ordered alpha: three panes facing the camera, farthest red, then green, nearest blue.
  const Mat4 facing = look_rotation(camera_forward(camera_));
  const Vec3 towards = -camera_forward(camera_), right = camera_right(camera_);
  const Color panes[3] = {
      {0.9f, 0.1f, 0.1f, 0.6f}, {0.1f, 0.8f, 0.1f, 0.6f}, {0.1f, 0.2f, 0.9f, 0.6f}};
  for (int i = 0; i < 3; ++i) {
    auto m = std::make_shared<Material>();
    m->mode = ShadingMode::UNSHADED;
    m->albedo_source = AlbedoSource::COLOR;
    m->albedo = panes[i];
    m->blend = BlendMode::ALPHA;
    m->depth_write = false;
    m->cull = CullMode::NONE;
    const Vec3 at = GLASS + towards * (2.0f * i) + right * (0.5f * i);
    // Added nearest first, so only the depth sort puts them right.
    (void)add_mesh;
    Node3D n;
    n.kind = Node3D::Kind::MESH;
    n.mesh = Mesh::make(quad_mesh(1.6f, 1.6f));
    n.transform = compose(at, facing, {1, 1, 1});
    n.material_override = m;
    n.shadow = ShadowCasting::OFF;
    world_.add(std::move(n));
  }

  // 1,000 instanced cards lying on the ground, coloured by custom data (hue, lightness, tilt).
  auto card = Mesh::make(quad_mesh(0.13f, 0.2f));
  auto cards = std::make_shared<MultiMesh>(card, 1000);
  const Mat4 flat = rotation(-1.5707963f, {1, 0, 0});
  for (int i = 0; i < 1000; ++i) {
    const float x = CARDS_MIN.x + (i % 40) * 0.15f, z = CARDS_MIN.z + (i / 40) * 0.24f;
    cards->set_transform(i, compose({x, CARDS_MIN.y, z}, flat, {1, 1, 1}));
    cards->set_custom(i, {(i % 40) / 40.0f, 0.95f, 0.1f * ((i / 40) % 3), 0});
  }
  cards_ = std::make_shared<Material>();
  cards_->mode = ShadingMode::SHADER;
  cards->material = cards_;
  Node3D batch;
  batch.kind = Node3D::Kind::MULTIMESH;
  batch.multimesh = cards;
  batch.shadow = ShadowCasting::OFF;
  world_.add(std::move(batch));

  // Labels in both languages, billboarded.
  for (auto [text, at] : {std::pair{"村庄", LABEL_ZH}, std::pair{"Village", LABEL_EN}}) {
    Node3D n;
    n.kind = Node3D::Kind::LABEL;
    n.label.text = text;
    n.label.font_size = 48.0f;
    n.label.pixel_size = 0.02f;
    n.label.color = Color::rgb8(0x1A1A1A);
    n.label.outline = 4.0f;
    n.label.outline_color = WHITE;
    n.transform = translation(at);
    n.layers = LAYER_OVERLAYS;
    world_.add(std::move(n));
  }
}

void RenderGallery::prepare(Renderer& r) {
  prepared_ = true;
  std::string vertex, fragment, post, why;
  const std::string base = "engine/render/gallery/";
  if (read_resource(base + "cards.vert", vertex) != Error::OK ||
      read_resource(base + "cards.frag", fragment) != Error::OK ||
      read_resource(base + "panel_post.frag", post) != Error::OK) {
    log_error("GALLERY: cannot read the gallery's shaders");
  }
  cards_->shader = r.create_shader(vertex, fragment, &why);
  if (!cards_->shader) shader_errors_.push_back("cards shader: " + why);
  r.set_global("village_leaf_tint", ShaderParam::vec4({1.0f, 0.95f, 0.85f, 0.3f}));
  post_ = std::make_shared<Material>();
  post_->shader = r.create_post_shader(post, &why);
  if (!post_->shader) shader_errors_.push_back("post shader: " + why);
  for (const std::string& e : build_packaged_shaders(r)) shader_errors_.push_back(e);
  for (const std::string& e : shader_errors_) log_error("GALLERY " + e);
  post_->set("tone", ShaderParam::real(0.85f));

  std::uint8_t check[8 * 8 * 4];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool dark = ((x / 2) + (y / 2)) % 2;
      std::uint8_t* p = check + (y * 8 + x) * 4;
      p[0] = dark ? 40 : 230, p[1] = dark ? 110 : 230, p[2] = dark ? 60 : 220, p[3] = 255;
    }
  }
  TextureDesc d;
  d.width = d.height = 8;
  d.filter = TextureFilter::NEAREST;
  d.repeat = true;
  checker_->albedo_texture = r.create_texture(d, check, sizeof(check));

  // A camera-facing sprite from an SVG picture, standing on its foot (not centred).
  Node3D flag;
  flag.kind = Node3D::Kind::SPRITE;
  flag.sprite.texture = r.load_texture("engine/render/gallery/flag.svg");
  if (!flag.sprite.texture) shader_errors_.push_back("the flag picture did not load");
  flag.sprite.texture_width = 64;
  flag.sprite.texture_height = 96;
  flag.sprite.pixel_size = 0.025f;
  flag.sprite.centered = false;
  flag.sprite.offset = {-6.0f, 0.0f};
  flag.transform = translation(FLAG);
  flag.layers = LAYER_OVERLAYS;
  world_.add(std::move(flag));

  RenderTargetSettings s;
  s.width = static_cast<int>(PANEL.w);
  s.height = static_cast<int>(PANEL.h);
  s.msaa = 4;
  s.transparent = true;
  panel_ = r.create_render_target(s);
  auto image = std::make_unique<ui::TextureRect>("RenderTargetPanel");
  image->set_offset(ui::SIDE_LEFT, PANEL.x);
  image->set_offset(ui::SIDE_TOP, PANEL.y);
  image->set_offset(ui::SIDE_RIGHT, PANEL.right());
  image->set_offset(ui::SIDE_BOTTOM, PANEL.bottom());
  image->set_mouse_filter(ui::MouseFilter::IGNORE);
  image->set_ignore_texture_size(true);
  image->set_texture(ui::render_target_picture(r, panel_));
  image->set_material(post_);
  panel_image_ = tree_.root()->add_child(std::move(image));
  gui_.set_window_size({static_cast<float>(W), static_cast<float>(H)});

  ParticleEmitter e;
  e.mesh = Mesh::make(box_mesh({0.12f, 0.12f, 0.12f}));
  e.count = 48;
  e.explosiveness = 0.95f;
  e.lifetime = 1.2f;
  e.spread_degrees = 40.0f;
  e.speed_min = 2.0f, e.speed_max = 3.2f;
  e.gravity = {0, -6.0f, 0};
  e.spin_min = 2.0f, e.spin_max = 6.0f;
  e.scale_min = 0.7f, e.scale_max = 1.4f;
  e.color = Color::rgb8(0xFF7A10);
  e.fade_out = false;
  e.seed = 77;
  burst_ = world_.emit(e, 0, translation(BURST));
}

void RenderGallery::frame(double dt) {
  time_ += dt;
  // The burst runs for its first 0.3 s, then holds still so every run shows the same picture.
  if (time_ <= 0.3) world_.update(static_cast<float>(dt));
}

void RenderGallery::draw(Renderer& r, int width, int height) {
  if (!prepared_) prepare(r);
  r.clear(world_.environment.background);
  // The panel's target first, then the main view, then the interface that shows the panel.
  r.render_world(world_, panel_camera_, panel_);
  r.set_viewport(0, 0, width, height);
  r.render_world(world_, camera_);
  ui_.clear();
  ui_.add_rect({PANEL.x - 6, PANEL.y - 6, PANEL.w + 12, PANEL.h + 40},
               RectStyle{Color::rgb8(0xF4EEDC), 6.0f, 2.0f, Color::rgb8(0x3A2E22)});
  TextStyle t;
  t.size = 18;
  t.color = Color::rgb8(0x3A2E22);
  ui_.add_text({PANEL.x, PANEL.bottom() + 6}, "渲染目标 · render target", t);
  t.size = 26;
  ui_.add_text({24, 20}, "渲染画廊  Render gallery", t);
  gui_.draw(ui_);  // the panel's image control, over its paper frame
  r.draw(ui_);
  if (++frames_ == capture_at_) captured_ = r.read_pixels();
  if (!r.world_programs_ok() && !builtins_failed_) {
    builtins_failed_ = true;
    shader_errors_.push_back("a built-in shader did not build (see the log)");
  }
}

std::vector<std::string> RenderGallery::check(const Image& img) const {
  std::vector<std::string> fails = shader_errors_;
  const auto expect = [&](bool ok, const std::string& what) {
    if (!ok) fails.push_back(what);
  };
  if (img.width != W || img.height != H) return {"the picture is not 1280 x 720"};
  const Vec3 ground_up{0, 0, 0};
  (void)ground_up;
  // Shadows: behind the kit box (away from the sun) the ground is darker than in the open.
  const Color open = pixel(img, screen({3.0f, 0.0f, 0.5f}));
  const Color behind = pixel(img, screen(KIT_A + Vec3{-0.35f, -0.5f, -0.75f}));
  expect(luma(behind) + 0.08f < luma(open), "the kit box casts a shadow");
  const Color spot = pixel(img, screen(SHADOW_SPOT));
  expect(luma(spot) + 0.08f < luma(open), "the caster outside the view casts a shadow");
  // Fog: the far box is nearer the fog's colour than the near one.
  const Color near_box = pixel(img, screen(KIT_NEAR + Vec3{0, 0.5f, 0}));
  const Color far_box = pixel(img, screen(KIT_FAR + Vec3{0, 0.5f, 0}));
  expect(gap(far_box, FOG) + 0.15f < gap(near_box, FOG), "fog covers the far box");
  expect(near_box.r > near_box.b + 0.2f, "the near box shows its own colour");
  // Cards: many hues in their field.
  const Vec2 c0 = screen(CARDS_MIN + Vec3{0.3f, 0, 3.0f}),
             c1 = screen(CARDS_MIN + Vec3{5.5f, 0, 3.0f});
  const Vec2 c2 = screen(CARDS_MIN + Vec3{2.6f, 0, 3.0f});
  const auto reddish = [](Color c) { return c.r > 0.6f && c.g < 0.45f && c.b < 0.45f; };
  const auto greenish = [](Color c) { return c.g > 0.6f && c.r < 0.5f; };
  const auto bluish = [](Color c) { return c.b > 0.6f && c.r < 0.6f && c.g < 0.6f; };
  expect(count(img, c0, 6, reddish) > 10, "red cards at the start of the rows");
  expect(count(img, c2, 8, greenish) + count(img, c1, 8, greenish) > 10, "green cards");
  expect(count(img, screen(CARDS_MIN + Vec3{4.1f, 0, 3.0f}), 8, bluish) > 10, "blue cards");
  // Primitives: lit and shaded (the sphere's top is brighter than its lower side).
  const Color sphere_top = pixel(img, screen(SPHERE + Vec3{0, 0.5f, 0}));
  const Color sphere_low = pixel(img, screen(SPHERE + Vec3{0.3f, -0.5f, 0.3f}));
  expect(sphere_top.b > sphere_top.r + 0.1f, "the metal sphere is blue");
  expect(gap(sphere_top, sphere_low) > 0.05f, "the sphere is shaded");
  const Color torus = pixel(img, screen(TORUS + Vec3{0.6f, 0.1f, 0}));
  expect(torus.r > 0.5f && torus.b < 0.4f, "the golden torus");
  expect(count(img, screen(CYLINDER + Vec3{0.2f, 0.0f, 0.4f}), 8,
               [](Color c) { return c.g > c.r + 0.15f; }) > 5,
         "the cylinder shows its checker texture");
  // Ordered alpha: where all three panes overlap the nearest (blue) leads.
  const Color glass = pixel(img, screen(GLASS + camera_right(camera_) * 0.5f));
  expect(glass.b > glass.g && glass.b > glass.r, "the nearest pane is on top");
  const Color red_only = pixel(img, screen(GLASS - camera_right(camera_) * 0.6f));
  expect(red_only.r > red_only.g + 0.2f, "the farthest pane shows alone at its edge");
  // Particles in the air above their emitter.
  const auto orange = [](Color c) {
    return c.r > 0.7f && c.g > 0.25f && c.g < 0.65f && c.b < 0.3f;
  };
  expect(count(img, screen(BURST + Vec3{0, 0.7f, 0}), 40, orange) > 20, "the particle burst");
  // Labels: ink and outline where each stands.
  const auto ink = [](Color c) { return luma(c) < 0.2f; };
  expect(count(img, screen(LABEL_ZH), 30, ink) > 40, "the Chinese label");
  expect(count(img, screen(LABEL_EN), 40, ink) > 40, "the English label");
  // The panel: the render target through the sepia post-process (warm tones everywhere).
  const Vec2 mid{PANEL.x + PANEL.w * 0.5f, PANEL.y + PANEL.h * 0.5f};
  const auto sepia = [](Color c) { return c.r > c.g + 0.02f && c.g > c.b + 0.02f; };
  expect(count(img, mid, 40, sepia) > 4000, "the panel is toned by its post-process");
  expect(count(img, {PANEL.x + 8, PANEL.y + 8}, 4, sepia) == 81, "the panel's paper corner");
  // The sprite: the pennant's teal beside its pole, upright above its foot.
  const auto teal = [](Color c) { return c.g > 0.35f && c.b > 0.4f && c.r < 0.25f; };
  const Vec2 foot = screen(FLAG);
  expect(count(img, {foot.x + 20, foot.y - 81}, 10, teal) > 40, "the sprite's pennant");
  // The 2D title still draws.
  expect(count(img, {120, 36}, 16, ink) > 20, "the interface text");
  return fails;
}

}  // namespace engine
