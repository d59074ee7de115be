// The expedition's hit feedback: overlay tints on figures, damage numbers, enemy health bars,
// glints, wind streaks and the two text pills.
#include <cmath>
#include <cstdio>

#include "engine/core/hash.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/primitives.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// Length picks the format: "#f48d73" has seven characters and is read as RGB, anything longer as
// RGBA. Text that is not hexadecimal leaves the value at zero.
engine::Color hex(const std::string& text) {
  std::uint32_t v = 0;
  std::sscanf(text.c_str() + (text.empty() || text[0] != '#' ? 0 : 1), "%x", &v);
  return text.size() > 7 ? engine::Color::rgba8(v) : engine::Color::rgb8(v);
}

// The parent owns the new rectangle; the pointer returned is only for further set-up. Mouse events
// pass through it, so bars do not swallow taps meant for the floor.
ui::ColorRect* filled(ui::Control& parent, const char* name, engine::Color colour, ui::vec2 at,
                      ui::vec2 size) {
  auto* r = parent.add_child(std::make_unique<ui::ColorRect>(name, colour));
  r->set_mouse_filter(ui::MouseFilter::IGNORE);
  r->set_position(at);
  r->set_size(size);
  return r;
}

}  // namespace

// Depth is tested but not written: the tint stays hidden behind nearer things, yet does not itself
// hide what is drawn after it. wind_streaks uses the same material for its particles.
std::shared_ptr<engine::Material> RangeExpedition::_make_flash_mat(engine::Color colour) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::UNSHADED;
  m->albedo_source = engine::AlbedoSource::COLOR;
  m->albedo = colour;
  m->blend = engine::BlendMode::ALPHA;
  m->depth_test = true;
  m->depth_write = false;
  return m;
}

// Tints a figure by setting the overlay on each of its mesh nodes; a null material takes the tint
// off. The list of nodes is gathered on the first call for a figure and reused afterwards.
void RangeExpedition::set_actor_overlay(engine::NodeId figure,
                                        std::shared_ptr<const engine::Material> material) {
  if (!viewport3) return;
  engine::World& w = viewport3->world;
  if (!figure || !w.alive(figure)) return;
  auto parts = _flash_meshes.find(figure);
  if (parts == _flash_meshes.end()) {
    // Every mesh part below the figure, at any depth, collected once.
    std::vector<engine::NodeId> found;
    w.each([&](engine::NodeId id, const engine::Node3D& n) {
      if (n.kind != engine::Node3D::Kind::MESH && n.kind != engine::Node3D::Kind::MULTIMESH) return;
      // The climb to the root ends at parent 0 or at a node that no longer exists.
      for (engine::NodeId up = id; up; up = w.node(up) ? w.node(up)->parent : 0) {
        if (up == figure) {
          found.push_back(id);
          return;
        }
      }
    });
    // The list stays until its entry is erased. A mesh hung on the figure later is found only
    // after that.
    parts = _flash_meshes.emplace(figure, std::move(found)).first;
  }
  for (const engine::NodeId id : parts->second) {
    engine::Node3D* n = w.node(id);
    // Nodes freed since the list was made are passed over, and parts that already have this
    // overlay do not mark the band stale.
    if (!n || n->material_overlay == material) continue;
    n->material_overlay = material;
    // Raiders are drawn through merged meshes grouped by overlay as well as material, so a change
    // of tint means grouping them again.
    if (raiders.contains(figure)) band_stale = true;
  }
}

void RangeExpedition::clear_fx_overlay() {
  // Popup records point at labels inside the overlay, so they are cleared before the labels are
  // freed.
  popups.clear();
  if (!fx_overlay) return;
  while (fx_overlay->child_count() > 0) fx_overlay->remove_child(fx_overlay->child(0));
}

engine::Vec3 RangeExpedition::floor_point(MapPoint at, double height) const {
  // Without a floor number there is no relief to ask, and height is counted from zero. The map's y
  // becomes the world's z.
  const double ground = land.floor_number > 0 ? land.elevation(at) : 0.0;
  return {float(at.x), float(ground + height), float(at.y)};
}

RangeExpedition::vec2 RangeExpedition::world_to_overlay(engine::Vec3 point) const {
  if (!viewport3) return OFF_SCREEN;
  const vec2 view = viewport3->size();
  // A viewport not yet laid out would bring a division by zero further down.
  if (view.x <= 0.0f || view.y <= 0.0f) return OFF_SCREEN;
  engine::Vec2 out;
  if (!engine::world_to_screen(camera, point, view.x, view.y, out)) return OFF_SCREEN;
  const vec2 area = field ? field->size() : view;
  // The projection is in viewport pixels and the overlay in the field's units: with a view 640
  // wide and a field 1280 wide, x 100 becomes 200.
  return {out.x * area.x / view.x, out.y * area.y / view.y};
}

void RangeExpedition::spawn_damage_popup(MapPoint at, int amount, bool heavy, bool is_player) {
  // A field one unit wide or less has not been laid out, and no number could be placed on it.
  if (!fx_overlay || !field || field->size().x <= 1.0f) return;
  std::string text;
  float font = 18.0f, outline = 4.0f;
  engine::Color colour = engine::Color::rgb8(0xfff7e2);
  double life = 0.52;
  if (is_player) {
    text = "-" + std::to_string(amount);
    font = 20.0f;
    colour = engine::Color::rgb8(0xff5b4a);
    // The record carries this flag too, so a blow to the player is kept from being treated as a
    // heavy hit.
    heavy = false;
  } else if (heavy) {
    text = std::to_string(amount) + "!";
    font = 24.0f, outline = 5.0f, life = 0.62;
    colour = engine::Color::rgb8(0xffde66);
  } else {
    text = std::to_string(amount);
  }
  auto* label = fx_overlay->add_child(std::make_unique<ui::Label>("DamagePopup", text));
  // The text is a number, not a key to be looked up for translation.
  label->set_auto_translate(false);
  label->set_horizontal_alignment(ui::HAlign::CENTER);
  label->set_mouse_filter(ui::MouseFilter::IGNORE);
  label->add_theme_font_size_override("font_size", font);
  label->add_theme_color_override("font_color", colour);
  label->add_theme_constant_override("outline_size", outline);
  label->add_theme_color_override("font_outline_color", engine::Color::rgba8(0x1f1612e6));
  // Each number lands a little apart from the last on the same point.
  engine::Rng& roll = effect_draws;
  DamagePopupRecord r;
  r.label = label;
  // The point is kept in world space, raised by POPUP_RISE, so its place on screen can be worked
  // out again for a moved camera.
  r.world = floor_point(at, POPUP_RISE);
  r.offset = {float(roll.range_real(-16.0, 16.0)), float(roll.range_real(-8.0, 4.0))};
  r.life = life;
  r.heavy = heavy;
  r.font = font;
  const vec2 p = world_to_overlay(r.world);
  // Half the label's minimum size is taken off so that the number is centred on the point.
  label->set_position(p + r.offset - label->combined_minimum_size() * 0.5f);
  popups.push_back(r);
}

ui::Control* RangeExpedition::make_enemy_hp_bar() {
  if (!fx_overlay) return nullptr;
  auto* bar = fx_overlay->add_child(std::make_unique<ui::Control>("EnemyHpBar"));
  bar->set_mouse_filter(ui::MouseFilter::IGNORE);
  bar->set_size({44.0f, 7.0f});
  // Children are drawn in the order they are added: the fill covers the trail and both lie on the
  // back. Being inset by 1, they leave a thin rim of it: 42 by 5 inside 44 by 7.
  filled(*bar, "Back", engine::Color::rgba8(0x1c1714cc), {0.0f, 0.0f}, {44.0f, 7.0f});
  filled(*bar, "Trail", engine::Color::rgb8(0xf3d284), {1.0f, 1.0f}, {42.0f, 5.0f});
  filled(*bar, "Fill", engine::Color::rgb8(0xd9483b), {1.0f, 1.0f}, {42.0f, 5.0f});
  bar->hide();
  return bar;
}

void RangeExpedition::spawn_glint(MapPoint at, double height, const std::string& colour) {
  if (!viewport3 || !world) return;
  engine::World& w = viewport3->world;
  if (!w.alive(world)) return;
  // The blade's star paint: style 0 is the default gold, style 1 any other colour (the colour
  // only chooses the style).
  const bool style_one = colour != "#ffe27a";
  static const std::shared_ptr<engine::Mesh> square =
      engine::Mesh::make(engine::quad_mesh(0.62f, 0.62f));
  auto paint = Slash::material(style_one ? 1 : 0, true);
  engine::Node3D n;
  n.name = "Glint";
  // Under the floor's root from the start, so it leaves with the floor.
  n.parent = world;
  n.kind = engine::Node3D::Kind::MESH;
  n.mesh = square;
  n.material_override = paint;
  n.shadow = engine::ShadowCasting::OFF;
  // Turned to the camera, then rolled about its view axis.
  engine::Mat4 facing = engine::inverse(engine::view_matrix(camera));
  // The inverse view matrix is the camera's own placement. Clearing its translation leaves only
  // its turn, and the position comes from floor_point.
  facing.m[12] = facing.m[13] = facing.m[14] = 0.0f;
  // Read from right to left: the square rolls in its own plane, turns to the camera, then moves to
  // its point.
  n.transform = engine::multiply(engine::translation(floor_point(at, height)),
                                 engine::multiply(facing, engine::rotation(0.25f, {0, 0, 1})));
  const engine::NodeId id = w.add(std::move(n));
  ++glints;
  Slash::fade(w, id, paint, 0.19);
}

void RangeExpedition::wind_streaks(MapPoint at, MapPoint dir, const std::string& tint) {
  if (!viewport3 || !world) return;
  engine::World& w = viewport3->world;
  if (!w.alive(world)) return;
  static const std::shared_ptr<engine::Mesh> spindle =
      engine::Mesh::make(engine::cylinder_mesh(0.021f, 0.021f, 0.16f, 5, 2));
  engine::ParticleEmitter e;
  e.mesh = spindle;
  e.material = _make_flash_mat(hex(tint));
  e.count = 6;
  e.explosiveness = 0.94f;
  e.lifetime = 0.22f;
  e.shape = engine::ParticleEmitter::Shape::SPHERE;
  e.shape_radius = 0.07f;
  // The small upward part also gives normalize something to work on when dir is zero.
  e.direction = engine::normalize(engine::Vec3{float(dir.x), 0.15f, float(dir.y)});
  e.spread_degrees = 22.0f;
  e.gravity = {0.0f, 0.0f, 0.0f};
  e.speed_min = 1.6f, e.speed_max = 3.4f;
  e.scale_curve = {{0.0f, 1.0f}, {1.0f, 0.0f}};
  e.fade_out = false;
  // A new seed for each burst, so that streaks following one another do not look the same.
  e.seed = std::uint32_t(++streak_bursts);
  const MapPoint from{at.x + dir.x * 0.14, at.y + dir.y * 0.14};
  w.emit(e, world, engine::translation(floor_point(from, 0.12)));
}

void RangeExpedition::_style_hud_pill(ui::Label* label, ui::LayoutPreset anchor, vec2 offset,
                                      float font_size) {
  label->set_mouse_filter(ui::MouseFilter::IGNORE);
  label->add_theme_font_size_override("font_size", font_size);
  label->add_theme_color_override("font_color", HudArt::PEARL);
  label->add_theme_stylebox_override("normal", HudArt::frame(HudArt::NIGHT, {12, 6}));
  HudArt::compact_shadow(label);
  label->set_anchors_preset(anchor);
  // Equal left and right offsets, and equal top and bottom ones, give the pill no size of its own:
  // it grows from that point to fit its text.
  label->set_offset(ui::SIDE_LEFT, offset.x);
  label->set_offset(ui::SIDE_RIGHT, offset.x);
  label->set_offset(ui::SIDE_TOP, offset.y);
  label->set_offset(ui::SIDE_BOTTOM, offset.y);
  // A pill at the bottom centre widens to both sides and grows upwards, so it stays on the screen;
  // the other grows right and down.
  if (anchor == ui::LayoutPreset::CENTER_BOTTOM) {
    label->set_grow(ui::GrowDirection::BOTH, ui::GrowDirection::BEGIN);
  } else {
    label->set_grow(ui::GrowDirection::END, ui::GrowDirection::END);
  }
  label->hide();
}

// Empty text hides the note and stops its timer. A new note replaces the one showing and starts
// the time afresh.
void RangeExpedition::show_note(const std::string& text, double duration) {
  if (!note) return;
  note->set_text(text);
  note->set_visible(!text.empty());
  note_timer = text.empty() ? 0.0 : duration;
}

}  // namespace vellmar
