// The hand's field tools on a mountain floor: what stands in front, a swing's run to its moment
// of contact and what that contact does (digging, chopping, mining, breaking jars), the watering
// can, tap-and-hold mining, the day's dug cells, casting into ponds and the sea, and the flat
// marker on the cell the tool will work.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "engine/anim/anim_math.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/avatar_body.hpp"
#include "game/vellmar/characters/actor/field_action.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"
#include "game/vellmar/models/view/range/range_landscape_build.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/terrain/range_terrain.hpp"
#include "game/vellmar/ui/fishing/fishing_panel.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/range_vectors.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

using ToolCell = RangeExpedition::ToolCell;

// The terrain's own space lies under the floor shifted by this.
constexpr double TERRAIN_OFFSET = 48.0;
// The width in cells of the terrain's square grid. Casting clamps both coordinates to it and uses
// it as the row length when it folds a cell into a single number.
constexpr int TERRAIN_CELLS = RangeTerrain::FLOOR_CHUNK * 6;
// A bed has to lie more than this below the water line before its cell counts as water for
// digging, refilling and the marker. Casting compares with the bare water line, so it also accepts
// the thin rim in between.
constexpr double WET_MARGIN = 0.02;

using range_vectors::distance;
using range_vectors::dot;
using range_vectors::unit;
// The length is compared first, because a tail longer than the string would make the subtraction
// wrap round and substr throw.
bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
// Cells are centred on whole coordinates, so cell 3 runs from 2.5 to 3.5 and point_of gives its
// middle. lround sends halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
ToolCell cell_of(MapPoint p) { return {int(std::lround(p.x)), int(std::lround(p.y))}; }
MapPoint point_of(ToolCell c) { return {double(c.first), double(c.second)}; }

// An item missing from the catalogue is shown under its raw id, so a note never comes out blank
// for an unknown one.
std::string item_name(const std::string& item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it != names.end() ? it->second : item;
}

// The one shape in which targets travel from the search through the swing to the contact. The
// map's y is stored as "z", and an empty object stands for no target, which is why callers test
// empty() before reading it.
engine::Value target(std::string_view kind, int id, MapPoint p) {
  return engine::Value{{"kind", std::string(kind)}, {"id", id}, {"x", p.x}, {"z", p.y}};
}
int target_id(const engine::Value& t) { return int(engine::get_int(t, "id", -1)); }
// Builds the dig record's key, such as "7/12/-4" for floor 7, cell (12, -4). _restore_digs takes
// it apart again, so the order and the slashes must stay in step there.
std::string key3(int floor, int x, int y) {
  return std::to_string(floor) + "/" + std::to_string(x) + "/" + std::to_string(y);
}


// The flat target marker: a faint square with a bright frame, white, tinted by its material.
std::shared_ptr<engine::Mesh> marker_mesh() {
  engine::MeshData data;
  // Adds one flat quad as four corners and two triangles. The base index is taken before the
  // corners are pushed, so each rect's triangles point at its own corners.
  const auto rect = [&](double x0, double x1, double y0, double y1, float alpha) {
    const std::uint32_t base = std::uint32_t(data.positions.size());
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
      data.positions.push_back({float(x), 0.0f, float(y)});
      data.normals.push_back({0.0f, 1.0f, 0.0f});
      data.colors.push_back({1.0f, 1.0f, 1.0f, alpha});
    }
    for (const std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) data.indices.push_back(base + i);
  };
  // The faint fill comes first, then four frame strips. The side strips stop at 0.445, where the
  // top and bottom ones begin, so the translucent strips don't overlap and darken the corners.
  rect(-0.46, 0.46, -0.46, 0.46, 0.34);
  rect(-0.49, 0.49, -0.49, -0.445, 0.92);
  rect(-0.49, 0.49, 0.445, 0.49, 0.92);
  rect(-0.49, -0.445, -0.445, 0.445, 0.92);
  rect(0.445, 0.49, -0.445, 0.445, 0.92);
  return engine::Mesh::make(std::move(data));
}

}  // namespace

// --- What the hand holds and what stands in front ----------------------------------------------

bool RangeExpedition::_is_range_farm_tool(const std::string& item) {
  // Hoes, the watering can and scythes count at any tier, while picks and axes need a tier above
  // zero.
  if (Rural::is_hoe(item) || item == "watering_can" || ends_with(item, "scythe")) return true;
  return (ends_with(item, "_pick") || ends_with(item, "_axe")) && Rural::tier(item) > 0;
}

// Finds the cell the tool works by stepping 0.85 along the facing. From x = -0.4 facing +x that
// reaches 0.45, still the hero's own cell 0, so the longer step of 1.12 is tried and lands at
// 0.72, in cell 1. The longer step isn't checked again: on a diagonal it can still give the hero's
// own cell.
RangeExpedition::ToolCell RangeExpedition::_front_tool_cell() const {
  const ToolCell own = cell_of(pos);
  const ToolCell near = cell_of({pos.x + face.x * 0.85, pos.y + face.y * 0.85});
  if (near != own) return near;
  return cell_of({pos.x + face.x * 1.12, pos.y + face.y * 1.12});
}

bool RangeExpedition::_is_water_cell(MapPoint p) const {
  // A floor without built terrain has no water cells at all.
  if (!build || !build->terrain) return false;
  const double bed = build->terrain->bed_height({p.x + TERRAIN_OFFSET, p.y + TERRAIN_OFFSET}, true);
  return bed < WATER_LINE - WET_MARGIN;
}

// Picks the jar or crate nearest to the aimed point, not to the hero. It has to be within 2.15 of
// the hero, in plain view, and no more than about 81 degrees off the facing (a dot product of
// 0.15). Only one closer than 1.65 to the point qualifies, and the first found keeps a tie.
engine::Value RangeExpedition::_front_container(MapPoint point) const {
  const FloorContainerRecord* best = nullptr;
  double best_d = 1.65;
  for (const FloorContainerRecord& c : containers) {
    if (distance(pos, c.p) > 2.15 || land.occludes(pos, c.p)) continue;
    if (dot(face, unit({c.p.x - pos.x, c.p.y - pos.y})) < 0.15) continue;
    const double d = distance(point, c.p);
    if (d < best_d) {
      best = &c;
      best_d = d;
    }
  }
  return best ? target("box", best->id, best->p) : engine::Value::object();
}

// Scores each stone by its distance from the aimed point plus a quarter of its distance from the
// hero, lowest first. A stone 0.5 from the point and 1.2 from the hero scores 0.8, and a score of
// 2.4 or more is no target.
engine::Value RangeExpedition::_front_pick_target(MapPoint point) const {
  engine::Value best = engine::Value::object();
  double best_score = 2.4;
  const auto consider = [&](std::string_view kind, int id, MapPoint p) {
    if (land.occludes(pos, p) || distance(pos, p) >= PICK_REACH) return;
    if (dot(face, unit({p.x - pos.x, p.y - pos.y})) <= 0.1) return;
    const double score = distance(point, p) + 0.25 * distance(pos, p);
    // Only a strictly better score replaces: a lode keeps a tie against a boulder.
    if (score < best_score) {
      best_score = score;
      best = target(kind, id, p);
    }
  };
  for (const FloorLodeRecord& r : rocks) consider("lode", r.id, r.p);
  for (const FloorBoulderRecord& b : boulders) consider("boulder", b.id, b.p);
  // The container is chosen by its own narrower rules and then has to beat the best stone's score
  // outright, so a stone keeps a tie against it.
  const engine::Value box = _front_container(point);
  if (!box.empty()) {
    const MapPoint p{engine::get_real(box, "x"), engine::get_real(box, "z")};
    if (distance(point, p) + 0.25 * distance(pos, p) < best_score) return box;
  }
  return best;
}

// Decides whether a hoe may open a cell. The marker and the hoe's contact both ask here, so the
// colour shown and the blow's result follow the same rules, although the contact asks again later,
// when things may have changed.
bool RangeExpedition::_can_dig_cell(ToolCell cell) const {
  if (dug_cells.count(cell)) return false;
  const MapPoint p = point_of(cell);
  if (land.blocked(p, 0.18) || _is_water_cell(p)) return false;
  if (build && build->camp_hearth && distance(p, land.camp_point) <= 1.35) return false;
  // Clearance is measured from the cell's centre. A lode at (3.4, 4) rules out cells 3 and 4 in
  // that row, being 0.4 and 0.6 away, whereas one exactly on a centre leaves its neighbours at
  // distance 1 diggable.
  for (const FloorLodeRecord& r : rocks)
    if (distance(p, r.p) <= 0.78) return false;
  for (const FloorBoulderRecord& b : boulders)
    if (distance(p, b.p) <= 0.85) return false;
  return true;
}

// --- Swings ------------------------------------------------------------------------------------

void RangeExpedition::_start_tool_swing(const std::string& action, const std::string& track,
                                        double rate, ToolCell cell, MapPoint point,
                                        const engine::Value& lode, const engine::Value& boulder,
                                        const engine::Value& container) {
  // 1. The hero turns to the target it swings at.
  const engine::Value& aimed = !lode.empty() ? lode : !boulder.empty() ? boulder : container;
  // With no target at all the hero keeps the present facing and swings at the cell in front.
  if (!aimed.empty()) {
    const MapPoint at{engine::get_real(aimed, "x"), engine::get_real(aimed, "z")};
    // A target right under the hero gives no usable direction, so the facing is left alone.
    if (distance(pos, at) > 0.01) {
      face = unit({at.x - pos.x, at.y - pos.y});
      // With x as the first argument, a yaw of zero looks along the map's +y, which is the world's
      // +z.
      _facing_angle = std::atan2(face.x, face.y);
      if (hero_figure) hero_figure->yaw = float(_facing_angle);
    }
  }
  // 2.
  pending_tool_action = action;
  // Everything the contact needs is stored now and read by _resolve_tool_contact some time later.
  // Targets are kept by id and looked up again there, since a stone or jar may be gone by then.
  pending_tool_cell = cell;
  pending_tool_point = point;
  pending_lode = lode;
  pending_boulder = boulder;
  pending_container = container;
  active_tool_track = track;
  // 3. The clip's length and its "Contact" marker time the swing.
  const std::string clip = std::string(figure::WORK_LIBRARY) + "/" + track;
  // These stand in when there is no animator or no such clip: a one-second swing, and a negative
  // contact meaning that no marker was found.
  double length = 1.0, contact = -1.0;
  engine::ClipPlayer* player =
      hero_figure && hero_figure->animator() ? &hero_figure->animator()->player() : nullptr;
  // The field's work clips join the hero's fighting clips at the first swing of a floor.
  const std::string hammer = std::string(figure::WORK_LIBRARY) + "/BuildHammer";
  // A single clip is the test for the whole library: if BuildHammer is there, the rest is taken to
  // be loaded as well.
  if (player && !player->has(hammer))
    player->add_library(std::string(figure::WORK_LIBRARY), shared_work_clips());
  if (player)
    if (const auto found = player->find(clip)) {
      length = found->length;
      contact = found->marker_time(figure::CONTACT_MARKER);
    }
  tool_swing_rate = rate;
  // Clip times are divided by the rate to get real seconds. A 1.1 s clip at rate 2.2 lasts 0.5 s,
  // and a marker at 0.55 s lands after 0.25 s. Without a marker the contact falls at a fixed share
  // of the swing.
  pick_swing_time = tool_swing_total = length / rate;
  pick_contact_in = contact >= 0.0 ? contact / rate : TOOL_CONTACT_SHARE * pick_swing_time;
  // The hero stays busy a little beyond the swing itself, and a tap starts no new swing until this
  // has run out.
  attack = pick_swing_time + 0.16;
  // 4.
  if (hero_figure) hero_figure->show_carried("");
  // The order matters: sync_pick_tool poses the active tool and does nothing while pick_swing_time
  // is zero, so the times and the shown tool must both be set before it runs. That way the tool is
  // posed for the start of the clip.
  show_pick_tool(weapon);
  motion(clip, rate);
  sync_pick_tool();
}

void RangeExpedition::_start_pick_swing(const engine::Value& lode, const engine::Value& boulder,
                                        const engine::Value& container) {
  // The cell in front is stored even when a stone or jar is the real target, because the aim is
  // worked out before the hero turns to it.
  const ToolCell cell = _front_tool_cell();
  _start_tool_swing("pick", "BuildHammer", 2.2, cell, point_of(cell), lode, boulder, container);
}

// Swaps the tool model under the hero. Each item's node is built once, kept in pick_tool_nodes and
// hidden when another takes over; an empty item just hides the current one.
void RangeExpedition::show_pick_tool(const std::string& item) {
  if (!viewport3) return;
  engine::World& w = viewport3->world;
  if (item == active_pick_tool) return;
  if (const auto old = pick_tool_nodes.find(active_pick_tool); old != pick_tool_nodes.end())
    if (engine::Node3D* n = w.node(old->second)) n->visible = false;
  active_pick_tool = item;
  if (item.empty() || !hero || !w.alive(hero)) return;
  // Looking up a new item inserts an empty id, which the next line treats like a node that has
  // died: either way a new model is built under the hero.
  engine::NodeId& node = pick_tool_nodes[item];
  if (!node || !w.alive(node)) node = HandTools::make(HandTools::carry_key(item)).add_to(w, hero);
  if (engine::Node3D* n = w.node(node)) n->visible = true;
}

// Reads the tool's pose at a clip time from sampled tracks, falling back to the hammer track for
// an unknown name. Each sample holds three numbers of position and four of rotation. On false, the
// caller's position and rotation are untouched.
bool RangeExpedition::tool_track_pose(std::string_view track, double seconds,
                                      engine::Vec3& position, engine::Quat& rotation) {
  const auto& tracks = ToolTracks::shared().tracks;
  auto found = tracks.find(track);
  if (found == tracks.end()) found = tracks.find(std::string_view("BuildHammer"));
  if (found == tracks.end() || found->second.empty()) return false;
  const auto& samples = found->second;
  // Clamping holds the first or last pose outside the track and keeps both indexes valid. A value
  // of 4.25 blends samples 4 and 5 by a quarter; a whole number picks the same sample twice.
  const double s = std::clamp(seconds * ToolTracks::RATE, 0.0, double(samples.size() - 1));
  const auto& a = samples[std::size_t(std::floor(s))];
  const auto& b = samples[std::size_t(std::ceil(s))];
  const float f = float(s - std::floor(s));
  position = {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f};
  rotation = engine::slerp(engine::normalize(engine::Quat{a[3], a[4], a[5], a[6]}),
                           engine::normalize(engine::Quat{b[3], b[4], b[5], b[6]}), f);
  return true;
}

void RangeExpedition::sync_pick_tool() {
  if (pick_swing_time <= 0.0 || active_pick_tool.empty() || !viewport3) return;
  const auto node = pick_tool_nodes.find(active_pick_tool);
  if (node == pick_tool_nodes.end()) return;
  engine::Vec3 at;
  engine::Quat turn;
  // Turns the remaining real time back into clip time. With 0.3 s left of a 0.5 s swing at rate
  // 2.2, the clip stands at 0.44 s, so the tool keeps pace with the hero's animation.
  const double clip_time = (tool_swing_total - pick_swing_time) * tool_swing_rate;
  if (!tool_track_pose(active_tool_track, clip_time, at, turn)) return;
  viewport3->world.set_transform(node->second, engine::compose(at, engine::rotation_matrix(turn), {1.0f, 1.0f, 1.0f}));
}

// --- Contacts ----------------------------------------------------------------------------------

void RangeExpedition::contact_lode() {
  // The tapped stone's health before the blow tells whether the blow told.
  const auto stone_hp = [this]() -> int {
    const int id = target_id(tapped_stone);
    if (engine::get_text(tapped_stone, "kind") == "lode") {
      for (const FloorLodeRecord& r : rocks)
        if (r.id == id) return r.hp;
    } else {
      for (const FloorBoulderRecord& b : boulders)
        if (b.id == id) return b.hp;
    }
    // A stone no longer in its list reads as -1, which the test after the blow treats as broken.
    return -1;
  };
  const int before = tapped_stone.empty() ? 0 : stone_hp();
  _resolve_tool_contact();
  if (tapped_stone.empty() || !sim) return;
  const int after = stone_hp();
  // Tiredness stops the mining only if the hero was above the threshold when it was started by the
  // tap.
  const bool tired = stop_at_fatigue &&
                     engine::get_real(sim->player, "stamina") <= Homestead::tired_stamina();
  // Mining also ends when the blow took nothing off, for instance because the stone was out of
  // reach or the strike was refused; otherwise the hero would go on swinging in vain. The contact
  // has already cleared the pending action, so this cancel forgets the stone but lets the rest of
  // the swing play out.
  if (tired || after <= 0 || after >= before) _cancel_tapped_mining();
}

// Carries out what the swing was for. The pending action and container are copied and cleared
// first, so no early return leaves them to be resolved twice. Hoe, axe and scythe are dealt with
// first; what remains tries a container, then a boulder, then a lode, and last an empty pick
// swing.
void RangeExpedition::_resolve_tool_contact() {
  const std::string action = pending_tool_action;
  const ToolCell cell = pending_tool_cell;
  const MapPoint point = pending_tool_point;
  const engine::Value box = pending_container;
  pending_tool_action.clear();
  pending_container = engine::Value::object();
  if (!sim) return;
  engine::Value& player = sim->player;
  const int tier = Rural::tier(weapon);
  // A jar or crate breaks when it still stands within reach in plain view.
  const auto break_box = [&]() -> bool {
    if (box.empty()) return false;
    const int id = target_id(box);
    const auto it = std::find_if(containers.begin(), containers.end(),
                                 [&](const FloorContainerRecord& c) { return c.id == id; });
    // The reach of 2.4 is wider than the 2.15 used to choose the jar, so a hero who has shifted
    // slightly during the swing still hits it.
    if (it == containers.end() || distance(pos, it->p) > 2.4 || land.occludes(pos, it->p))
      return false;
    return break_container(id, face);
  };
  if (action == "hoe") {
    const double c = Rural::field_cost(3.0, tier);
    // The effort is spent before the outcome is known, so breaking a jar or hitting undiggable
    // ground costs as much as opening a cell.
    Homestead::exert(player, Skills::effort(player, "farm", c));
    pending_lode = pending_boulder = engine::Value::object();
    if (break_box()) return;
    if (!_can_dig_cell(cell)) {
      combat_sound("blade_swing", pos, 0.92);
      return;
    }
    // The cell is entered before the find is dropped, because the find's number is taken from the
    // set's size: the first dig on a floor gives 701.
    dug_cells.insert(cell);
    _spawn_dug_patch(cell);
    combat_sound("soil_hit", point,
                 effect_draws.range_real(0.94, 1.06));
    throw_soil(point, false, {-face.x, -face.y});
    debris.burst("soil", floor_point(point, 0.12));
    // The roll uses no running random state, so _restore_digs can ask for the same cell later in
    // the day and get the same item.
    const std::string item = _roll_dig_loot(cell);
    const std::string key = key3(depth, cell.first, cell.second);
    engine::Value& data = Mining::survey(*sim);
    // The record may be missing or hold something that isn't an object, and is started afresh in
    // both cases.
    if (!data.contains("digs") || !data["digs"].is_object()) data["digs"] = engine::Value::object();
    // True means the hole holds nothing, false that its find is still lying there. _restore_digs
    // drops an item again only for false.
    data["digs"][key] = item.empty();
    if (!item.empty()) {
      drop_icon(point, std::to_string(700 + int(dug_cells.size())), item, false, false, true, true);
      // This relies on drop_icon having just appended the find to the list. The key ties the find
      // to its hole's record.
      finds.back().dig_key = key;
      show_note(engine::format(engine::tr("RANGE_DIG_FOUND"), {item_name(item)}), 1.6);
    }
    return;
  }
  if (action == "axe") {
    // An axe breaks containers here and does nothing to stones, but its effort is spent even on a
    // swing through the air.
    Homestead::exert(player, Skills::effort(player, "wood", Rural::gathering_cost(tier)));
    pending_lode = pending_boulder = engine::Value::object();
    if (!break_box()) combat_sound("blade_swing", pos, 0.96);
    return;
  }
  if (action == "scythe") {
    pending_lode = pending_boulder = engine::Value::object();
    break_box();
    return;
  }
  // A swing aimed at a container never goes on to a stone, even if the container is gone or out of
  // reach by now.
  if (!box.empty()) {
    pending_lode = pending_boulder = engine::Value::object();
    break_box();
    return;
  }
  const double effort = trail_action ? trail_action->effort() : 1.0;
  // What the hotbar holds at the moment of contact must still be the tool in hand, or the stone
  // branches below return without a strike.
  const std::string held = engine::get_text(hotbar_item(*sim), "item");
  const auto stone_burst = [&](MapPoint at) {
    const MapPoint d = unit({pos.x - at.x, pos.y - at.y});
    debris.burst("stone", floor_point(at, 0.2),
                 engine::normalize(engine::Vec3{float(d.x), 0.9f, float(d.y)}));
  };
  // A stone hit that holds shrinks its model: flattened first, easing back up. A helper node
  // under the floor carries the easing and is freed with it.
  const auto shrink = [&](engine::NodeId node, double scale, double squash, double seconds) {
    engine::Node3D* n = viewport3 ? viewport3->world.node(node) : nullptr;
    if (!n || !world) return;
    // Position and rotation are kept and the scale is built anew, so the squash of an earlier hit
    // doesn't carry over into this one.
    const engine::Vec3 at = engine::translation_of(n->transform);
    const engine::Mat4 turn = engine::rotation_matrix(engine::normalize(engine::quat_from_matrix(n->transform)));
    const float s = float(scale), low = float(scale * squash);
    n->transform = engine::compose(at, turn, {s, low, s});
    engine::Node3D easing;
    easing.name = "StoneEase";
    easing.parent = world;
    // The easing frees the node it runs on when it ends, so it runs on a helper and the stone
    // itself survives.
    const engine::NodeId helper = viewport3->world.add(std::move(easing));
    viewport3->world.animate_and_free(helper, float(seconds), [=](engine::World& w, float t) {
      // A later blow may have broken the stone while this easing was still running.
      if (!w.alive(node)) return;
      // A back curve, easing out: a little past the size, then settling on it.
      const float k = 1.70158f, u = t - 1.0f;
      // The curve goes from 0 at the start to 1 at the end and overshoots in between: halfway
      // through it is already about 1.09, so the stone springs slightly taller before it settles.
      const float e = 1.0f + (k + 1.0f) * u * u * u + k * u * u;
      w.set_transform(node, engine::compose(at, turn, {s, low + (s - low) * e, s}));
    });
  };
  // A broken stone flashes, squashes flat and is gone.
  const auto crumble = [&](engine::NodeId node, double flat) {
    if (!viewport3 || !viewport3->world.alive(node)) return;
    set_actor_overlay(node, flash_white_mat);
    engine::Node3D* n = viewport3->world.node(node);
    const engine::Mat4 base = n->transform;
    // Here the animation runs on the stone's own node, which is therefore freed at the end. Its
    // height falls quickly at first: with a flat of 0.32 it is at 0.49 of its size by half time.
    viewport3->world.animate_and_free(node, 0.08f, [=](engine::World& w, float t) {
      const float e = 1.0f - (1.0f - t) * (1.0f - t);
      w.set_transform(node, engine::multiply(base, engine::scaling({1.0f, 1.0f - float(1.0 - flat) * e, 1.0f})));
    });
    _flash_meshes.erase(node);
  };
  if (!pending_boulder.empty()) {
    const int id = target_id(pending_boulder);
    // Both targets are cleared before the checks, so a strike that comes to nothing leaves no
    // stone behind for the next contact.
    pending_boulder = pending_lode = engine::Value::object();
    auto it = std::find_if(boulders.begin(), boulders.end(),
                           [&](const FloorBoulderRecord& b) { return b.id == id; });
    if (it == boulders.end() || held != weapon || distance(pos, it->p) > 2.55 ||
        land.occludes(pos, it->p))
      return;
    const engine::Value hit = Mining::strike_boulder(*sim, depth, id, weapon, it->hp, effort);
    if (!engine::get_bool(hit, "ok")) {
      show_note(engine::get_text(hit, "message"));
      return;
    }
    combat_sound("pick_rock", it->p, effect_draws.range_real(0.92, 1.04));
    stone_burst(it->p);
    // Taking the larger value keeps a light blow from cutting short a stronger shake already under
    // way.
    shake = std::max(shake, 0.032);
    shake_dir = face;
    if (!engine::get_bool(hit, "broken")) {
      it->hp = int(engine::get_int(hit, "left"));
      const int power = std::max(1, Mining::pick_power(weapon));
      // Rounds up to whole strikes: 7 health left at power 3 gives (7 + 2) / 3 = 3. The power is
      // held at 1 or more to keep the division defined.
      show_note(engine::format(engine::tr("TOOL_STRIKES_LEFT"), {(it->hp + power - 1) / power}), 1.2);
      // The size follows the remaining health and is taken from base_scale, not from the current
      // size, so hits don't compound. At half health a boulder shrinks to 0.76 + 0.12 = 0.88 of
      // its base.
      shrink(it->node, it->base_scale * (0.76 + 0.24 * double(it->hp) / std::max(1, it->max_hp)),
             0.8, 0.13);
      return;
    }
    const std::string item = engine::get_text(hit, "item");
    const MapPoint drop = move_point(it->p, {unit({pos.x - it->p.x, pos.y - it->p.y}).x * 0.22,
                                             unit({pos.x - it->p.x, pos.y - it->p.y}).y * 0.22});
    // The key comes from the boulder's own place, not the drop's, and has to be built while the
    // record still exists.
    const std::string key = _boulder_key(it->p);
    engine::Value& data = Mining::survey(*sim);
    if (!data.contains("boulders") || !data["boulders"].is_object())
      data["boulders"] = engine::Value::object();
    data["boulders"][key] = engine::Value{{"item", item}, {"x", drop.x}, {"z", drop.y}};
    // Erasing makes the iterator invalid, so the node id is copied out first for the crumbling at
    // the end.
    const engine::NodeId node = it->node;
    boulders.erase(it);
    // Boulder finds are numbered from 100 and dug ones from 700, while lodes use their bare slot,
    // which keeps the three kinds apart.
    drop_icon(drop, std::to_string(100 + id), item, false, false, true, true);
    finds.back().boulder_key = key;
    show_note(engine::format(engine::tr("RANGE_DROP"), {item_name(item)}));
    crumble(node, 0.32);
    return;
  }
  if (!pending_lode.empty()) {
    const int slot = target_id(pending_lode);
    pending_lode = engine::Value::object();
    auto it = std::find_if(rocks.begin(), rocks.end(),
                           [&](const FloorLodeRecord& r) { return r.id == slot; });
    if (it == rocks.end() || held != weapon || distance(pos, it->p) > 2.55 || land.occludes(pos, it->p))
      return;
    const engine::Value hit = Mining::strike_lode(*sim, depth, slot, weapon, it->hp, effort);
    if (!engine::get_bool(hit, "ok")) {
      show_note(engine::get_text(hit, "message"));
      return;
    }
    combat_sound("pick_rock", it->p, effect_draws.range_real(0.95, 1.06));
    stone_burst(it->p);
    shake = std::max(shake, 0.036);
    shake_dir = face;
    if (!engine::get_bool(hit, "broken")) {
      it->hp = int(engine::get_int(hit, "left"));
      const int power = std::max(1, Mining::pick_power(weapon));
      show_note(engine::format(engine::tr("TOOL_STRIKES_LEFT"), {(it->hp + power - 1) / power}), 1.4);
      // Lodes shrink further than boulders: half health gives 0.72 + 0.14 = 0.86 of the base size.
      shrink(it->node, it->base_scale * (0.72 + 0.28 * double(it->hp) / std::max(1, it->max_hp)),
             0.82, 0.14);
      return;
    }
    const std::string item = engine::get_text(hit, "item");
    const MapPoint toward = unit({pos.x - it->p.x, pos.y - it->p.y});
    const MapPoint drop = move_point(it->p, {toward.x * 0.26, toward.y * 0.26});
    engine::Value& data = Mining::survey(*sim);
    if (!data.contains("loot") || !data["loot"].is_object()) data["loot"] = engine::Value::object();
    // The record is keyed by floor and slot, such as "12/ore_3", and keeps the place where the
    // item fell.
    data["loot"][std::to_string(depth) + "/ore_" + std::to_string(slot)] =
        engine::Value{{"item", item}, {"x", drop.x}, {"z", drop.y}};
    const engine::NodeId node = it->node;
    rocks.erase(it);
    drop_icon(drop, std::to_string(slot), item, false, true, true, false);
    show_note(engine::format(engine::tr("RANGE_UI_MINED"), {item_name(item)}));
    crumble(node, 0.35);
    return;
  }
  // Reached when the pick was aimed at neither a container nor a stone. The effort is paid here
  // because both stone branches have returned by now.
  if (action == "pick") {
    Homestead::exert(player, Skills::effort(player, "stone", Rural::gathering_cost(tier)));
    combat_sound("blade_swing", pos, 0.9);
  }
}

// --- The watering can --------------------------------------------------------------------------

void RangeExpedition::_use_watering_can(ToolCell cell, MapPoint point) {
  if (!sim) return;
  // Water in the aimed cell means a refill, however much the can still holds. Anywhere else the
  // can must have something in it.
  const bool wet = _is_water_cell(point);
  const engine::Value piece = hotbar_item(*sim);
  if (!wet && engine::get_real(piece, "water") <= 0.0) {
    show_note(engine::tr("TOOL_REFILL_REQUIRED"), 1.6);
    return;
  }
  pending_tool_action = wet ? "refill" : "water";
  pending_tool_cell = cell;
  pending_tool_point = point;
  // A refill is aimed at the water's surface, not at the bed beneath it.
  const double height = wet && build && build->terrain ? WATER_LINE : land.elevation(point);
  if (hero_figure) hero_figure->show_carried("");
  const double length = FieldAction::play(hero_figure, wet ? "Refill" : "Water",
                                          engine::Vec3{float(point.x), float(height), float(point.y)});
  // A length of zero means that no field action was played; the hero is then still busy for 0.45
  // s, the least any use of the can takes.
  range_field_action = length > 0.0;
  attack = std::max(0.45, length);
}

void RangeExpedition::_contact_range_field_action() {
  const std::string action = pending_tool_action;
  const MapPoint point = pending_tool_point;
  pending_tool_action.clear();
  if (!sim) return;
  const engine::Value held = hotbar_item(*sim);
  // The hand may have changed since the action began, in which case nothing is poured or filled.
  if (engine::get_text(held, "item") != "watering_can") return;
  engine::Value& bar = sim->player["hotbar"];
  // The piece is found again by its id inside the player's own hotbar, since the change has to be
  // written there and not to the separate value read above.
  ItemPieceRecord* can = Grid::find_piece(bar, int(engine::get_int(held, "id", -1)));
  if (!can) return;
  if (action == "refill") {
    (*can)["water"] = Homestead::can_capacity();
    ++sim->inventory_revision;
    combat_sound("field_water", point, 1.0);
    show_note(engine::tr("FARM_CAN_FULL"), 1.2);
    if (belt) belt->refresh();
    return;
  }
  if (action != "water") return;
  // The level is read again at the contact, so the check made at the start isn't relied on here.
  const double water = engine::get_real(*can, "water");
  if (water <= 0.0) {
    show_note(engine::tr("TOOL_REFILL_REQUIRED"), 1.4);
    return;
  }
  Homestead::exert(sim->player, Skills::effort(sim->player, "farm", 1.0));
  (*can)["water"] = std::int64_t(std::max(0.0, water - 1.0));
  ++sim->inventory_revision;
  combat_sound("field_water", point, 1.0);
  debris.burst("spray", floor_point(point, 0.1));
  // This goes by the level before pouring: a can holding 1 pours its last and the note says so at
  // once.
  if (water - 1.0 <= 0.0) show_note(engine::tr("TOOL_WATERED_EMPTY"), 1.6);
  if (belt) belt->refresh();
}

// --- Tap-and-hold mining -----------------------------------------------------------------------

bool RangeExpedition::_tap_pick(vec2 pixel, bool held) {
  if (!sim) return false;
  // 1. The nearest stone or jar under the tap, each on its own ground.
  engine::Value hit = engine::Value::object();
  double best = 0.7;
  const auto consider = [&](std::string_view kind, int id, MapPoint p, double limit) {
    // The tap is projected on to the ground height of each candidate in turn, so a stone on a
    // slope is matched where it really stands and not where its spot would be on level ground.
    const std::optional<MapPoint> on = _ray_at_height(pixel, land.elevation(p));
    if (!on) return;
    const double d = distance(*on, p);
    // A candidate must beat both the best so far, starting at 0.7, and its own limit. Stones have
    // no limit beyond that 0.7, while jars must lie within 0.65 of the tap.
    if (d < best && d < limit) {
      best = d;
      hit = target(kind, id, p);
    }
  };
  for (const FloorLodeRecord& r : rocks) consider("lode", r.id, r.p, INF);
  for (const FloorBoulderRecord& b : boulders) consider("boulder", b.id, b.p, INF);
  for (const FloorContainerRecord& c : containers) consider("box", c.id, c.p, 0.65);
  // False leaves the tap to the caller; true means it is used up, even where nothing could be done
  // with it.
  if (hit.empty()) return false;
  const MapPoint at{engine::get_real(hit, "x"), engine::get_real(hit, "z")};
  const bool box = engine::get_text(hit, "kind") == "box";
  // 2. A far stone tapped on far ground is a walk there.
  const double d = distance(pos, at);
  if (!held && d > PICK_REACH) {
    // The ground under the tap is taken at the hero's own height. If that point is within reach,
    // the tap counts as meant for the stone and ends in the too-far tip instead of a walk.
    const std::optional<MapPoint> ground = _ray_at_height(pixel, land.elevation(pos));
    if (ground && distance(pos, *ground) > PICK_REACH) return false;
  }
  // 3.
  click_walk.clear();
  // Jars have a shorter reach of their own. A target hidden behind something gets the same tip as
  // a distant one.
  if (d >= PICK_REACH || (box && d > 2.15) || land.occludes(pos, at)) {
    if (belt) belt->show_tip("CLICK_TOO_FAR");
    return true;
  }
  // 4.
  if (ended || engine::get_bool(sim->player, "passed_out") ||
      engine::get_real(sim->player, "stamina") <= 0.0 || roll > 0.0 || hurt_anim_t > 0.0)
    return true;
  // 5.
  select_hand();
  // An action still waiting for its contact isn't replaced, but the tap is used up all the same.
  if (!pending_tool_action.empty()) return true;
  buffer = 0.0;
  // 6. A jar takes one swing.
  const engine::Value none = engine::Value::object();
  if (box) {
    if (attack <= 0.0) _start_pick_swing(none, none, hit);
    return true;
  }
  // 7. A stone is mined until something stops it.
  tapped_stone = hit;
  tapped_slot = int(engine::get_int(sim->player, "hotbar_slot", 0));
  tapped_pick = weapon;
  // A hero who is already tired when tapping may go on mining; one who starts fresh stops on
  // reaching the threshold.
  stop_at_fatigue = engine::get_real(sim->player, "stamina") > Homestead::tired_stamina();
  // While an earlier action is still running, the stone is only remembered and no swing starts
  // from here.
  if (attack <= 0.0) _swing_at_stone();
  return true;
}

void RangeExpedition::_swing_at_stone() {
  if (tapped_stone.empty()) return;
  const MapPoint at{engine::get_real(tapped_stone, "x"), engine::get_real(tapped_stone, "z")};
  // Reach and view are checked before every swing, so mining ends here if the hero has been moved
  // away or something now stands between.
  if (distance(pos, at) >= PICK_REACH || land.occludes(pos, at)) {
    _cancel_tapped_mining();
    return;
  }
  const MapPoint toward = unit({at.x - pos.x, at.y - pos.y});
  if (toward.x != 0.0 || toward.y != 0.0) face = toward;
  const engine::Value none = engine::Value::object();
  const bool lode = engine::get_text(tapped_stone, "kind") == "lode";
  const engine::Value stone = tapped_stone;
  _start_pick_swing(lode ? stone : none, lode ? none : stone, none);
}

// Says whether held mining must stop: on any movement, roll or hurt, an open overlay or tab,
// fatigue if that was set to count, or the stone having left its list.
bool RangeExpedition::_mining_interrupted(MapPoint dir) const {
  if (dir.x != 0.0 || dir.y != 0.0 || roll > 0.0 || hurt_anim_t > 0.0) return true;
  if (game && (game->atlas_overlay || !game->tab.empty())) return true;
  if (stop_at_fatigue && sim &&
      engine::get_real(sim->player, "stamina") <= Homestead::tired_stamina())
    return true;
  const int id = target_id(tapped_stone);
  if (engine::get_text(tapped_stone, "kind") == "lode")
    return std::none_of(rocks.begin(), rocks.end(), [&](const FloorLodeRecord& r) { return r.id == id; });
  return std::none_of(boulders.begin(), boulders.end(),
                      [&](const FloorBoulderRecord& b) { return b.id == id; });
}

void RangeExpedition::_cancel_tapped_mining() {
  // With no tapped stone this does nothing, so callers needn't check first, and an ordinary pick
  // swing isn't cut off by it.
  if (tapped_stone.empty()) return;
  tapped_stone = engine::Value::object();
  tapped_pick.clear();
  tapped_slot = -1;
  // Past the contact no pick action is pending, and the swing is left to finish. Before it, the
  // lines below wipe the swing so that the blow doesn't land.
  if (pending_tool_action != "pick") return;
  // The running swing at the stone is abandoned without its contact.
  pending_lode = pending_boulder = engine::Value::object();
  pending_tool_action.clear();
  pick_contact_in = -1.0;
  pick_swing_time = 0.0;
  // The hero is free at once, without serving out the rest of the abandoned swing.
  attack = 0.0;
  show_pick_tool("");
  if (hero_figure) hero_figure->show_carried(is_weapon(weapon) ? "" : weapon);
}

// --- Digs --------------------------------------------------------------------------------------

std::string RangeExpedition::_roll_dig_loot(ToolCell cell) const {
  if (!sim) return {};
  const std::int64_t seed = sim->weather_seed, today = sim->day;
  // The remainder is taken on unsigned values, so it can't be negative and can serve as an index.
  const auto reduce = [](std::uint32_t h, std::int64_t m) { return std::int64_t(h % std::uint32_t(m)); };
  // The day goes into this hash but not into the one that picks the item. A cell may therefore
  // hold a find on one day and none on the next, yet its kind of item stays the same for that
  // world and floor.
  const std::uint32_t whether = engine::stable_hash_of(
      {seed, today, depth, cell.first, cell.second, "range_dig"});
  // Remainders 0 to 33 give a find, about 34 cells in a hundred.
  if (reduce(whether, 100) >= 34) return {};
  static constexpr std::array<std::string_view, 10> POOL = {
      "seed_wild", "rock", "rock", "wood", "wild_fruit", "charcoal",
      "copper_ore", "tin_ore", "ore", "magnetite"};
  // Deeper floors open more of the list: the first six entries above floor 5, eight from 5 and all
  // ten from 15. Rock stands in it twice, so it makes up about a third of the shallow finds. The
  // largest size must not exceed the list's length.
  const std::int64_t size = depth >= 15 ? 10 : depth >= 5 ? 8 : 6;
  const std::uint32_t which =
      engine::stable_hash_of({seed, depth, cell.first, cell.second, "range_dig_pick"});
  return std::string(POOL[std::size_t(reduce(which, size))]);
}

void RangeExpedition::_restore_digs() {
  if (!sim) return;
  const engine::Value& data = Mining::survey(*sim);
  const auto digs = data.find("digs");
  if (digs == data.end() || !digs->is_object()) return;
  // The slash is part of the prefix, so floor 1 doesn't also pick up the records of floor 12.
  const std::string prefix = std::to_string(depth) + "/";
  for (auto it = digs->begin(); it != digs->end(); ++it) {
    const std::string& key = it.key();
    if (key.rfind(prefix, 0) != 0) continue;
    int x = 0, y = 0;
    // A key that doesn't hold two numbers after the floor is skipped, and the rest are still
    // restored.
    if (std::sscanf(key.c_str() + prefix.size(), "%d/%d", &x, &y) != 2) continue;
    const ToolCell cell{x, y};
    dug_cells.insert(cell);
    _spawn_dug_patch(cell);
    // The hole is back by now in either case; only a plain false goes on to put a find in it.
    if (!it.value().is_boolean() || it.value().get<bool>()) continue;
    // Its find still lies there: the roll gives the same item all day.
    const std::string item = _roll_dig_loot(cell);
    if (item.empty()) continue;
    drop_icon(point_of(cell), std::to_string(700 + int(dug_cells.size())), item, false, false,
              false, true);
    finds.back().dig_key = key;
  }
}

engine::NodeId RangeExpedition::_spawn_dug_patch(ToolCell cell) {
  if (!viewport3 || !world || !viewport3->world.alive(world)) return 0;
  // The slab and its material are built once and shared by the patches. At 0.76 wide, the slabs of
  // neighbouring cells leave a gap of 0.24 between them.
  static const std::shared_ptr<engine::Mesh> slab =
      engine::Mesh::make(engine::box_mesh({0.76f, 0.024f, 0.76f}, engine::Color::rgb8(0x5c4430)));
  static const std::shared_ptr<engine::Material> earth = [] {
    auto m = std::make_shared<engine::Material>();
    m->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
    m->roughness = 0.95f;
    return m;
  }();
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = "DugPatch";
  n.parent = world;
  n.mesh = slab;
  n.material_override = earth;
  n.shadow = engine::ShadowCasting::OFF;
  n.transform = engine::translation(floor_point(point_of(cell), 0.012));
  const engine::NodeId id = viewport3->world.add(std::move(n));
  dug_patches[cell] = id;
  return id;
}

// --- Casting -----------------------------------------------------------------------------------

bool RangeExpedition::cast_into_water(vec2 pixel) {
  if (!sim) return false;
  // 1.
  const std::optional<MapPoint> hit = _ray_at_height(pixel, WATER_LINE);
  if (!hit) return false;
  const MapPoint w = *hit;
  // 2.
  const bool under = build && build->terrain &&
                     build->terrain->bed_height({w.x + TERRAIN_OFFSET, w.y + TERRAIN_OFFSET}, true) <
                         WATER_LINE;
  // Water too far away and a spot that isn't under water give the same note.
  if (distance(pos, w) > Fishing::REACH() || !under) {
    show_note(engine::tr("FISH_NEAR_WATER"));
    return false;
  }
  // 3-4. The coast's sea starts half a cell short of the shoreline.
  const bool sea = _is_sea(w);
  // Moves the point into the terrain's space and keeps it on the grid: x = -3.4 becomes 44.6 and
  // then cell 45.
  const Cell local{std::clamp(int(std::lround(w.x + TERRAIN_OFFSET)), 0, TERRAIN_CELLS - 1),
                   std::clamp(int(std::lround(w.y + TERRAIN_OFFSET)), 0, TERRAIN_CELLS - 1)};
  const std::vector<std::string> fish =
      Fishing::compatible_fish(*sim, local, sea, TERRAIN_CELLS, !sea);
  // The cell is passed as one number, row times width plus column, so each cell has its own. An
  // "error" entry in the answer means that no cast took place.
  engine::Value offer =
      Fishing::cast_from_bank(*sim, std::int64_t(local.y) * TERRAIN_CELLS + local.x, fish, sea);
  // 5.
  if (offer.contains("error")) {
    show_note(engine::get_text(offer, "error"));
    return false;
  }
  const MapPoint toward = unit({w.x - pos.x, w.y - pos.y});
  if (toward.x != 0.0 || toward.y != 0.0) face = toward;
  offer["mountain_pool"] = !sea;
  if (!game || !game->fishing_panel || !viewport3) return false;
  FishingPanel::Stage stage;
  stage.world = &viewport3->world;
  stage.actor = hero_figure;
  stage.camera = &camera;
  // The panel turns the hero through this callback. It holds this screen, and the stage holds
  // pointers to its world and camera, so the screen has to outlive their use.
  stage.face = [this](float yaw) {
    _facing_angle = yaw;
    if (hero_figure) hero_figure->yaw = yaw;
  };
  game->fishing_panel->begin(offer, stage, {float(w.x), float(WATER_LINE), float(w.y)});
  return true;
}

bool RangeExpedition::_is_sea(MapPoint w) const {
  // Only coast floors have a sea. With the shoreline at x = 20, a point at 19.6 is sea and one at
  // 19.5 is not.
  return Encounters::coast(depth) && w.x > land.shore_x(w.y) - 0.5;
}

// --- The marker --------------------------------------------------------------------------------

void RangeExpedition::_ensure_tool_marker() {
  if (!viewport3 || !world) return;
  engine::World& w = viewport3->world;
  // The marker hangs under the floor's root, so it is made again whenever the old one has died,
  // and reused until then.
  if (tool_tile_marker && w.alive(tool_tile_marker)) return;
  static const std::shared_ptr<engine::Mesh> square = marker_mesh();
  // The mesh is shared, but each marker gets a material of its own, because _update_tool_marker
  // recolours it.
  tool_tile_mat = std::make_shared<engine::Material>();
  tool_tile_mat->mode = engine::ShadingMode::UNSHADED;
  tool_tile_mat->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
  tool_tile_mat->albedo = engine::Color::rgba8(0x63d18acc);
  tool_tile_mat->blend = engine::BlendMode::ALPHA;
  tool_tile_mat->depth_test = true;
  tool_tile_mat->depth_write = false;
  tool_tile_mat->cull = engine::CullMode::NONE;
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = "ToolMarker";
  n.parent = world;
  n.mesh = square;
  n.material_override = tool_tile_mat;
  n.shadow = engine::ShadowCasting::OFF;
  n.visible = false;
  tool_tile_marker = w.add(std::move(n));
}

void RangeExpedition::_update_tool_marker() {
  const Hand hand = hand_class(weapon);
  // The marker shows only on a live floor numbered above zero that hasn't ended, and for tools
  // that work a cell or a target; otherwise an existing one is hidden.
  const bool wanted = depth > 0 && !ended && viewport3 && world && viewport3->world.alive(world) &&
                      (hand == Hand::HOE || hand == Hand::PICK || hand == Hand::AXE ||
                       hand == Hand::CAN);
  if (!wanted) {
    if (viewport3)
      if (engine::Node3D* n = viewport3->world.node(tool_tile_marker)) n->visible = false;
    return;
  }
  _ensure_tool_marker();
  const ToolCell cell = _front_tool_cell();
  MapPoint at = point_of(cell);
  bool good = false;
  switch (hand) {
    case Hand::HOE:
      // Green for a hoe also when the ground can't be dug but a container stands in front, since
      // its contact breaks that first.
      good = _can_dig_cell(cell) || !_front_container(at).empty();
      break;
    case Hand::PICK:
      if (!tapped_stone.empty()) {
        // While a stone is being mined the marker leaves the front cell and sits on the stone
        // itself.
        at = {engine::get_real(tapped_stone, "x"), engine::get_real(tapped_stone, "z")};
        good = true;
      } else {
        good = !_front_pick_target(at).empty();
      }
      break;
    case Hand::AXE:
      good = !_front_container(at).empty();
      break;
    default:
      // The watering can is ready over water, where it fills, or anywhere while it still holds
      // some.
      good = _is_water_cell(at) || (sim && engine::get_real(hotbar_item(*sim), "water") > 0.0);
  }
  tool_tile_mat->albedo = engine::Color::rgba8(good ? 0x63d18acc : 0xd95f52b8);
  double ground = land.elevation(at);
  // Over water the marker floats on the surface; at the bed's height it would lie beneath it.
  if (_is_water_cell(at)) ground = std::max(ground, WATER_LINE);
  if (engine::Node3D* n = viewport3->world.node(tool_tile_marker)) {
    n->visible = true;
    // The small lift keeps the flat square from flickering against the ground it lies on.
    n->transform = engine::translation({float(at.x), float(ground + 0.035), float(at.y)});
  }
}

}  // namespace vellmar
