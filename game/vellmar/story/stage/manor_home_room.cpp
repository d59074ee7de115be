// The manor room's furnishing on the story stage: the chest, the room lighting and the soft
// shadows under the furniture, and the hero's letter on the desk with its map of the way home.
#include <array>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/story/stage/manor_room_lighting.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"

namespace vellmar {

namespace {

// The contact shadows: centre (x, z) and size (w, d) in room units.
struct Shade {
  float x, z, w, d;
};
constexpr std::array<Shade, 5> SHADES{{
    {-1.3f, -0.78f, 0.97f, 1.32f},  // under the bed
    {0.04f, -0.96f, 1.19f, 0.62f},  // the desk
    {0.04f, -0.49f, 0.4f, 0.37f},   // the chair
    {1.32f, -1.08f, 0.98f, 0.53f},  // the workbench
    {1.33f, 0.14f, 0.56f, 0.44f},   // the chest
}};
constexpr float FLOOR = 0.007f;
const engine::Color PLAIN_SHEET = engine::Color::rgb8(0xECDBB5);

// A flat sheet of w by d lying face up, its uvs across it.
std::shared_ptr<engine::Mesh> flat_sheet(float w, float d) {
  engine::MeshData m = engine::quad_mesh(w, d);
  for (engine::Vec3& p : m.positions) p = {p.x, 0.0f, -p.y};
  for (engine::Vec3& n : m.normals) n = {0.0f, 1.0f, 0.0f};
  return engine::Mesh::make(std::move(m));
}

}  // namespace

void ManorStage::_furnish_room() {
  engine::World* w = world();
  if (!w) return;
  // 2. The chest by the wall.
  const engine::NodeId chest = prop("locker", {1.33f, FLOOR, 0.14f});
  // 3. The lit room of the home, the birth and an indoor rescue.
  const bool lit = mode == "home" || mode == "birth" || (mode == "rescue" && indoor_rescue);
  if (lit) {
    room_lighting = std::make_unique<ManorLighting>(
        *w, decor, paints_, [this](const std::string& key, const std::function<Mesh()>& build) {
          return _cached(key, build);
        });
    room_lighting->setup(decor_set_, chest, indoor_environment, has_sun ? 0 : -1);
    room_lighting->apply_clock(mode == "birth" ? 0.0 : village_clock);
    auto shade = paints_.program("indoor_shadow");
    shade->blend = engine::BlendMode::ALPHA;
    shade->depth_write = false;
    shade->cull = engine::CullMode::NONE;
    for (const Shade& s : SHADES) {
      engine::Node3D n;
      n.kind = engine::Node3D::Kind::MESH;
      n.name = "ContactShadow";
      n.parent = decor;
      n.mesh = flat_sheet(s.w, s.d);
      n.material_override = shade;
      n.shadow = engine::ShadowCasting::OFF;
      n.transform = engine::translation({s.x, FLOOR, s.z});
      w->add(std::move(n));
    }
  }
  // 4. The letter on the desk, but at the birth.
  if (mode != "birth") _build_letter();
}

ManorStage::LetterLook ManorStage::letter_look(
    const std::function<bool(std::string_view path)>& available) {
  if (available(LETTER_PICTURE)) return LetterLook::MAP;
  if (available(PAPER_PICTURE)) return LetterLook::PAPER;
  return LetterLook::PLAIN;
}

void ManorStage::_build_letter() {
  engine::World* w = world();
  if (!w) return;
  if (!letter_paint_) {
    // Unlit, fully rough paper; its picture comes with the first drawing.
    letter_paint_ = std::make_shared<engine::Material>();
    letter_paint_->mode = engine::ShadingMode::UNSHADED;
    letter_paint_->albedo_source = engine::AlbedoSource::COLOR;
    letter_paint_->albedo = PLAIN_SHEET;
    letter_paint_->roughness = 1.0f;
    letter_paint_->cull = engine::CullMode::NONE;
  }
  auto it = mesh_cache.find("letter");
  if (it == mesh_cache.end()) {
    ++meshes_built;
    it = mesh_cache.emplace("letter", flat_sheet(LETTER_W, LETTER_D)).first;
  }
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = "Letter";
  n.parent = decor;
  n.mesh = it->second;
  n.material_override = letter_paint_;
  n.shadow = engine::ShadowCasting::OFF;
  n.transform = engine::translation({0.06f, 0.368f, -0.93f});
  w->add(std::move(n));
}

void ManorStage::_resolve_letter(engine::Renderer& renderer) {
  if (letter_tried_ || !letter_paint_) return;
  letter_tried_ = true;
  engine::TextureId id = 0;
  const LetterLook look = letter_look([&](std::string_view path) {
    id = renderer.load_texture(std::string(path), engine::TextureFilter::MIPMAPPED);
    return id != 0;
  });
  if (look == LetterLook::PLAIN) {
    engine::log_error("STAGE the letter's map and the paper could not be read: a plain sheet");
    return;
  }
  letter_paint_->albedo_source = engine::AlbedoSource::TEXTURE;
  letter_paint_->albedo = engine::WHITE;
  letter_paint_->albedo_texture = id;
}

}  // namespace vellmar
