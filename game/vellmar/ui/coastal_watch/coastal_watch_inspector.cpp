// The unit inspector: what lies under the pointer (a card of the dock, a figure of the board by
// its screen segment, a device platform by its box), its portrait and its numbers, placed beside
// the pointer or above the dock.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/math3d.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_picture.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Vec3;

namespace {

// How far, in the units of size(), the pointer may be from a figure's screen segment and still
// pick it.
constexpr float PICK_PIXELS = 15.0f;
// Length of that segment in world units, measured up from the figure's foot.
constexpr float FIGURE_HEIGHT = 1.15f;

// Projects p on the line through a and b, then clamps t so that the nearest point stays between
// the ends. With a = (0,0), b = (0,2) and p = (3,6), t is 12 / 4 = 3, clamped to 1, and the
// distance to b is 5.
float segment_distance(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  // Both ends can land on the same screen point, for instance when the camera looks straight down
  // the figure. Then t = 0 measures to a instead of dividing by zero.
  float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + dx * t - p.x, ey = a.y + dy * t - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// The box of every mesh under `top`, in the space of `top`.
engine::Aabb subtree_box(const engine::World& world, engine::NodeId top) {
  engine::Aabb box;
  // Mesh transforms are global, so each is taken back through the inverse of top's own before its
  // corners are added.
  const engine::Mat4 into = engine::inverse(world.global_transform(top));
  world.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (!n.mesh) return;
    bool under = id == top;
    // Climbs the parents until top is met. Id 0 or a node that is gone ends the climb, and the
    // mesh does not count.
    for (engine::NodeId up = n.parent; !under && up != 0;) {
      under = up == top;
      const engine::Node3D* p = world.node(up);
      up = p ? p->parent : 0;
    }
    if (!under) return;
    const engine::Mat4 m = engine::multiply(into, world.global_transform(id));
    const engine::Aabb& b = n.mesh->bounds();
    if (b.empty()) return;
    // The bits of i choose a corner: i = 5 gives max.x, min.y, max.z. All eight are needed
    // because, after a rotation, any of them may be the outermost.
    for (int i = 0; i < 8; ++i)
      box.add(engine::transform_point(
          m, {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z}));
  });
  // With no mesh under top the box stays empty, which callers must test before using its bounds.
  return box;
}

}  // namespace

// Builds the panel once and leaves it hidden. The portrait has to exist before portrait_field,
// which is constructed on the portrait's world. The panel and its row ignore the mouse, since the
// panel is placed close to the pointer it follows.
void CoastalWatch::build_inspector() {
  auto panel = std::make_unique<ui::PanelContainer>("Inspector");
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {12, 10}));
  panel->set_mouse_filter(ui::MouseFilter::IGNORE);
  inspector = add_child(std::move(panel));
  HudArt::floating_shadow(inspector);
  ui::HBoxContainer* row = inspector->add_child(std::make_unique<ui::HBoxContainer>("Row"));
  row->add_theme_constant_override("separation", 10);
  row->set_mouse_filter(ui::MouseFilter::IGNORE);
  portrait = row->add_child(std::make_unique<WatchPortrait>());
  // The portrait's figures and devices are made by a board of its own world.
  portrait_field = std::make_unique<view::Battlefield>(portrait->world, materials);
  description = SheetKit::label(row, "", 15, HudArt::PEARL);
  // The text set later has already gone through engine::tr, so the label must not translate it
  // again.
  description->set_auto_translate(false);
  inspector->hide();
}

bool CoastalWatch::inspector_shown() const { return inspector && inspector->visible(); }

void CoastalWatch::hide_inspector() {
  if (!inspector) return;
  inspector->hide();
  // Forgetting the tag makes the next subject count as new, even if it is the same one. Without
  // this, show_unit_inspector would skip its rebuild and the portrait would stay stopped.
  inspected.clear();
  portrait->stop_rendering();
}

// Returns the key of the visible figure whose foot-to-head segment is nearest to the point on
// screen, or an empty string when none is within reach.
std::string CoastalWatch::pick(vec2 at) const {
  if (!field) return {};
  const vec2 s = size();
  std::string best;
  // Starting at the limit makes one test serve both as range check and as search for the minimum.
  // As the test is <=, a distance of exactly 15 still counts, and of two equal distances the later
  // figure wins.
  float nearest = PICK_PIXELS;
  for (const auto& [key, figure] : field->troops) {
    if (!figure || !world3d.visible_in_tree(figure->actor.root())) continue;
    const Vec3 foot = figure->actor.position;
    engine::Vec2 a, b;
    if (!engine::world_to_screen(camera, foot, s.x, s.y, a)) continue;
    if (!engine::world_to_screen(camera, foot + Vec3{0.0f, FIGURE_HEIGHT, 0.0f}, s.x, s.y, b))
      continue;
    const float d = segment_distance({at.x, at.y}, a, b);
    if (d <= nearest) nearest = d, best = key;
  }
  return best;
}

// Returns the slot and the index into Defense::DEVICES() of the first mount, in the order of
// mounts(), whose box the ray through the point meets.
std::optional<std::pair<int, int>> CoastalWatch::pick_device(vec2 at) const {
  if (!field) return std::nullopt;
  const vec2 s = size();
  const engine::Ray ray = engine::screen_ray(camera, {at.x, at.y}, s.x, s.y);
  for (const view::Battlefield::Mount& mount : field->mounts()) {
    engine::Aabb box = subtree_box(world3d, mount.node);
    if (box.empty()) continue;
    // The margin makes thin platforms easier to hit. It is added in the mount's own space, so it
    // scales with the mount.
    box.min = box.min - Vec3{0.12f, 0.12f, 0.12f};
    box.max = box.max + Vec3{0.12f, 0.12f, 0.12f};
    // The ray goes into the mount's space, where the box is aligned with the axes however the
    // mount is turned.
    const engine::Mat4 into = engine::inverse(world3d.global_transform(mount.node));
    engine::Ray local;
    local.origin = engine::transform_point(into, ray.origin);
    local.direction = engine::normalize(engine::transform_vector(into, ray.direction));
    if (engine::ray_box(local, box) < 0.0f) continue;
    const Value& devices = field->device_slots;
    // The slot is checked against the array before it is read, and anything but a string counts as
    // no item.
    const std::string item = devices.is_array() && mount.slot >= 0 &&
                                     std::size_t(mount.slot) < devices.size() &&
                                     devices[std::size_t(mount.slot)].is_string()
                                 ? devices[std::size_t(mount.slot)].get<std::string>()
                                 : "";
    const auto& kinds = Defense::DEVICES();
    const auto found = std::find(kinds.begin(), kinds.end(), item);
    // A mount whose item is not a known kind is passed over, and the search goes on to the next
    // one.
    if (found == kinds.end()) continue;
    return std::pair<int, int>{mount.slot, int(found - kinds.begin())};
  }
  return std::nullopt;
}

// Called from frame() with the current pointer, so it must be cheap when the subject is unchanged.
// A hovered card comes before a figure, and a figure before a device; when nothing is found the
// panel hides.
void CoastalWatch::inspect(vec2 at, const Value& b) {
  // 1: nothing to inspect while the landing, the reveal or the assembling runs.
  if (intro_time >= 0.0 || revealing || starting_battle) return hide_inspector();
  // 2: the card under the mouse.
  if (hovered_card_id >= 0 && deploy_dock->visible()) {
    // If the id no longer belongs to a resident, control falls through to the figures on the
    // board.
    if (const Value* person = Residents::find_resident(sim(), hovered_card_id)) {
      Value piece;
      bool on_board = false;
      if (const Value* allies = engine::find(b, "allies"); allies && allies->is_array())
        for (const Value& ally : *allies)
          if (engine::get_int(ally, "id") == hovered_card_id) piece = ally, on_board = true;
      // Someone not yet among the allies has no piece, so one is made from the resident just to
      // show their numbers.
      if (!on_board) piece = Defense::defender(*person, -1);
      // The "card" prefix keeps this tag apart from the key of the same person's figure, and
      // show_unit_inspector also reads it to decide on the note.
      show_unit_inspector("card" + std::to_string(hovered_card_id), piece, false, at, true);
      return;
    }
  }
  // 3: a figure.
  const std::string key = pick(at);
  if (key.empty()) {
    // 4: a device platform.
    if (const auto device = pick_device(at)) {
      const auto [slot, kind] = *device;
      const std::string item = Defense::DEVICES()[std::size_t(kind)];
      // The tag holds both slot and item, so a different device on the same platform also gets a
      // new portrait.
      const std::string tag = "device" + std::to_string(slot) + item;
      if (tag != inspected) {
        inspected = tag;
        portrait_actor.reset();
        if (portrait_device) portrait->world.remove(portrait_device);
        portrait_device = portrait_field->make_device(kind, "whole", 0);
        portrait->world.set_transform(portrait_device, engine::rotation(0.55f, {0, 1, 0}));
        // A device stands still, so one picture is enough; figures are posed by frame() and need
        // rendering every frame.
        portrait->render_once();
      }
      std::string title = item;
      if (auto row = Defense::DEVICE_ROWS().find(item); row != Defense::DEVICE_ROWS().end())
        title = ConfigDB::display_text("defenseunit", row->second, "title");
      const std::int64_t splash = Defense::DEVICE_SPLASH()[std::size_t(kind)];
      const std::string splash_text = splash > 0
                                          ? engine::format(engine::tr("COAST_SPLASH"), {splash})
                                          : engine::tr("COAST_SINGLE");
      description->set_text(
          engine::format(engine::tr("COAST_DEVICE"),
                         {title, Defense::DEVICE_DAMAGE()[std::size_t(kind)],
                          Defense::DEVICE_INTERVAL()[std::size_t(kind)], splash_text}));
      show_inspector(at, false);
      return;
    }
    return hide_inspector();
  }
  // 5: the figure's piece on its side of the board.
  const bool enemy = key.rfind("foes", 0) == 0;
  // Cuts the side's name off the key: "foes12" leaves 12 after four characters, while "allies"
  // takes six. std::stoll throws if no number follows, so this must keep in step with
  // BattleShapes::troop_key.
  const std::int64_t id = std::stoll(key.substr(enemy ? 4 : 6));
  const Value* list = engine::find(b, enemy ? "foes" : "allies");
  const Value* piece = nullptr;
  if (list && list->is_array())
    for (const Value& p : *list)
      if (engine::get_int(p, "id") == id) piece = &p;
  // A figure may be on screen without a piece in the list; there are no numbers to show then.
  if (!piece) return hide_inspector();
  show_unit_inspector(key, *piece, enemy, at, false);
}

// The portrait is rebuilt only when the tag changes, but the text is composed on every call, so
// hit points follow the fight while the pointer rests.
void CoastalWatch::show_unit_inspector(const std::string& tag, const Value& piece, bool enemy,
                                       vec2 at, bool above_dock) {
  // 1: a new subject gets a figure of its own in the portrait.
  if (tag != inspected) {
    inspected = tag;
    // Zeroing the id keeps a later change of subject from removing the same node twice.
    if (portrait_device) portrait->world.remove(portrait_device), portrait_device = 0;
    portrait_actor.reset();
    if (portrait_field) {
      portrait_actor = portrait_field->make_actor(piece, enemy, 0, false);
      if (engine::Node3D* label = portrait_actor->world().node(portrait_actor->health))
        label->visible = false;
    }
    portrait->render_every_frame();
  }
  // 2: the gear by name, head, body and weapon.
  const Value gear = Defense::equipment(piece, enemy);
  std::vector<std::string> names;
  for (const char* slot : {"head", "body", "weapon"}) {
    const std::string item = engine::get_text(gear, slot);
    // Items missing from the catalog are left out; one that is listed but has no name appears
    // under its key.
    if (item.empty() || !Catalog::ITEMS.count(item)) continue;
    const auto& all = Catalog::NAMES();
    auto it = all.find(item);
    names.push_back(it != all.end() ? it->second : item);
  }
  if (enemy && engine::get_int(piece, "role") == 1) names.push_back(engine::tr("COAST_BANNER"));
  std::string gear_text;
  for (const std::string& n : names) {
    if (!gear_text.empty()) gear_text += engine::tr("FARM_SEASON_JOIN");
    gear_text += n;
  }
  if (gear_text.empty()) gear_text = engine::tr("COAST_EMPTY_GEAR");
  // 3: the name; 4: the card's note.
  std::string name;
  if (enemy) {
    name = Defense::enemy_title(engine::get_int(piece, "role"));
  } else if (const Value* person = Residents::find_resident(sim(), engine::get_int(piece, "id"))) {
    name = Militia::label(sim(), *person);
  }
  std::string note;
  if (above_dock && tag.rfind("card", 0) == 0)
    note = engine::tr(occupant_for_id(board(), engine::get_int(piece, "id")) ? "COAST_DEPLOYED"
                                                                             : "COAST_SELECT");
  // 5: the nine values.
  const std::int64_t hp = engine::get_int(piece, "hp");
  const std::int64_t role = engine::get_int(piece, "role");
  const auto& reach = Defense::ROLE_REACH();
  // A piece without max_hp shows its current hp as the maximum, so 7 reads as 7 of 7. A role
  // outside the reach table shows 0.
  description->set_text(engine::format(
      engine::tr("COAST_UNIT"),
      {engine::tr(enemy ? "COAST_RAIDER" : "COAST_MILITIA"), name, note, hp,
       engine::get_int(piece, "max_hp", hp), Defense::protection(piece, enemy),
       engine::get_int(piece, "power"),
       role >= 0 && std::size_t(role) < reach.size() ? reach[std::size_t(role)] : 0, gear_text}));
  show_inspector(at, above_dock);
}

void CoastalWatch::show_inspector(vec2 at, bool above_dock) {
  inspector->show();
  // The text must be set before this call: the panel shrinks or grows to fit it, and the placement
  // below relies on the resulting size.
  inspector->set_size(inspector->combined_minimum_size());
  const vec2 s = size();
  const vec2 box = inspector->size();
  vec2 p;
  if (above_dock) {
    // Turns the strip's global top into this control's own coordinates, in which the panel is
    // placed.
    const float strip_top = card_frame->global_position().y - global_position().y;
    p = {at.x - box.x / 2.0f, strip_top - 12.0f - box.y};
    // std::max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow. For a 290 wide panel on a 300 wide screen the bound would be -6, and becomes 16.
    p.x = std::clamp(p.x, 16.0f, std::max(16.0f, s.x - box.x - 16.0f));
    p.y = std::clamp(p.y, 16.0f, std::max(16.0f, s.y - box.y - 16.0f));
  } else {
    p = at + vec2{18.0f, 16.0f};
    // Flips the panel above the pointer when it would run off the bottom. With s.y = 700, at.y =
    // 600 and a height of 120, 740 exceeds 700, so p.y becomes 466.
    if (at.y + box.y + 20.0f > s.y) p.y = at.y - (box.y + 14.0f);
    if (at.x + box.x + 20.0f > s.x) p.x = at.x - (box.x + 14.0f);
    // The flip can itself pass the left or top edge, so the position is clamped last; a panel
    // larger than the screen starts at 0.
    p.x = std::clamp(p.x, 0.0f, std::max(0.0f, s.x - box.x));
    p.y = std::clamp(p.y, 0.0f, std::max(0.0f, s.y - box.y));
  }
  inspector->set_position(p);
}

}  // namespace vellmar
