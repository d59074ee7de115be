// Entering a floor: the arrival, the floor left's wounds, the fresh scene and its population,
// what today's record and the screen remember, the hero, the exit's rule and beacon, the portal
// rings, the cart driver, the camp cache and the floor's note.
#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/carry_pose.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/actor/combat_motions.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/models/view/model_view.hpp"
#include "game/vellmar/models/village_view/figures/actor_gear.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/models/view/range/range_landscape_build.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/terrain/range_terrain.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/range_expedition/gate_action.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"

namespace vellmar {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double RING_HALF = 0.85;  // seconds of one half of a ring's pulse

engine::Color hex_colour(const std::string& hex, float alpha) {
  const auto part = [&](std::size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0f; };
  return {part(1), part(3), part(5), alpha};
}

}  // namespace

template <class Stone>
void RangeExpedition::_restore_stone(Stone& stone, const std::map<int, int>& stored,
                                     double minimum_scale) {
  const auto it = stored.find(stone.id);
  if (it == stored.end()) return;
  stone.hp = it->second;
  const double k = minimum_scale + (1.0 - minimum_scale) *
                                       (stone.max_hp > 0 ? double(stone.hp) / stone.max_hp : 1.0);
  if (engine::Node3D* n = viewport3->world.node(stone.node)) {
    // The same shrinking a pick strike gives: about the model's own origin.
    n->transform = engine::multiply(n->transform, engine::scaling({float(k), float(k), float(k)}));
  }
}

void RangeExpedition::_turn_and_fit(engine::NodeId node, double turn, double lower) {
  engine::Node3D* n = viewport3 ? viewport3->world.node(node) : nullptr;
  if (!n) return;
  if (turn != 0.0) n->transform = engine::multiply(n->transform, engine::rotation(float(turn), {0, 1, 0}));
  build->fit(node);
  if (lower != 0.0)
    n->transform = engine::multiply(engine::translation({0.0f, -float(lower), 0.0f}), n->transform);
}

void RangeExpedition::enter_range(int next, bool returning) {
  if (!sim) return;
  // 1. Nothing tapped or planned carries over.
  _cancel_tapped_mining();
  click_walk.clear();
  // 2. An alarm waiting for an answer or a faint holds the trip where it is.
  if (can_answer_alarm(*sim) || engine::get_bool(sim->player, "passed_out")) {
    show_note(engine::tr("RANGE_UI_BUSY"), 3.2);
    return;
  }
  // 3. Only arrivals the route graph allows; a refused one says nothing.
  if (!Mining::record_arrival(*sim, next)) return;
  // 4. The floor left keeps its wounds for the rest of the screen's life.
  if (depth > 0) {
    FloorWoundsRecord& w = floor_state[depth];
    w.rocks = _injuries(rocks);
    w.boulders = _injuries(boulders);
    w.enemies.clear();
    for (const FloorEnemyRecord& e : tracks)
      if (e.hp > 0) w.enemies[e.id] = EnemyWound{e.hp, e.p};
  }
  // 5. The floor becomes current.
  depth = next;
  day = sim->day;
  trail_action->enter(next);
  belt->show();
  pack_button->show();
  if (dialogue) dialogue->hide();
  // 6. The old scene goes at once, its figures first.
  engine::World& w = viewport3->world;
  clear_band_paints();
  raiders.clear();
  hero_gear.reset();  // it holds the old hero
  for (auto& [node, figure] : figures) {
    (void)node;
    figure->leave();
  }
  figures.clear();
  hero_figure = nullptr;
  if (world) {
    for (const FloorEnemyRecord& e : tracks) set_actor_overlay(e.node, nullptr);
    w.remove(world);
  }
  // 7. Empty lists and reset tools.
  clear_fx_overlay();
  boss_hud->hide();
  tracks.clear();
  rocks.clear();
  boulders.clear();
  containers.clear();
  finds.clear();
  reserved.clear();
  arrows.clear();
  rings.clear();
  decorations = 0;
  driver_actor = 0;
  driver_pos = cart_pos = {INF, INF};
  gate_beacon = 0;
  gate_unlocked = false;
  chest.reset();
  if (minimap) minimap->chest_waiting = false;
  pick_tool_nodes.clear();
  active_pick_tool.clear();
  active_tool_track = "BuildHammer";
  pending_tool_action.clear();
  pending_tool_cell = {0, 0};
  pending_tool_point = {0.0, 0.0};
  range_field_action = false;
  dug_cells.clear();
  tool_tile_marker = 0;
  pending_lode = pending_boulder = pending_container = engine::Value::object();
  pick_contact_in = -1.0;
  pick_swing_time = 0.0;
  // 8. A fresh root and orthographic camera (the sky follows once the trip's paints exist).
  engine::Node3D root;
  root.name = "Floor";
  world = w.add(std::move(root));
  debris.attach(w, world, camera, [this] {
    const vec2 view = viewport3->size();
    return engine::Vec2{view.x, view.y};
  });
  gear = 0;
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera.ortho_height = float(COMBAT_CAMERA_SPAN * camera_scale_);
  // 9. The floor's flags and generators, which depend only on the layout template.
  const int layout = Mining::layout_depth(*sim, next);
  const int biome = (next - 1) / 20;
  const int layout_template = ((layout > 0 ? layout : next) - 1) % 40;
  const bool camp = next % 10 == 0;
  const bool station = next >= 5 && next % 5 == 0;
  engine::Rng placement(std::uint64_t(17291 + 137 * layout_template));
  engine::Rng border(std::uint64_t(9823 + 149 * layout_template));
  (void)border.range_real(0.0, 2.0 * PI);
  if (!build) {
    materials = std::make_unique<view::ModelMaterials>();
    paints = std::make_unique<WorldPaints>();
    // The terrain's chunks are replaced in place floor after floor, under one node.
    engine::Node3D g;
    g.name = "Terrain";
    g.transform = engine::translation({RangeTerrain::ORIGIN.x, 0.0f, RangeTerrain::ORIGIN.z});
    ground = w.add(std::move(g));
    terrain = std::make_unique<TerrainNodes>(w, ground, *paints);
    build = std::make_unique<view::RangeLandscapeBuild>(land, w, *materials, *terrain);
    effects = std::make_unique<view::RangeEffects>(w, *materials);
    effects->seen = [this](engine::NodeId holder) {
      return in_view(engine::translation_of(viewport3->world.global_transform(holder)));
    };
    viewport3->resolve = [this](engine::Renderer& r) {
      if (materials->pending()) materials->resolve(r);
      if (paints->pending()) paints->resolve(r);
    };
  }
  // The village's daylight studio and moon over a fresh environment, a new rain field.
  _set_up_sky();
  // 10. The landscape.
  build->surround(world, biome, border, int(Calendar::season(sim->day)), camp, next, layout);
  gate = land.exit_point;
  retreat = land.entry_point;
  // 11. The cart and its driver on a station floor.
  if (station) {
    cart_pos = land.elevator_cart;
    driver_pos = {cart_pos.x + 0.64, cart_pos.y + 0.22};
    driver_actor = _spawn_driver(driver_pos);
    reserved.push_back(cart_pos);
    reserved.push_back(driver_pos);
  }
  // 12-17. What fills the floor.
  populate(placement, biome, camp, station);
  // 18. Cells dug today.
  _restore_digs();
  // 19. What the screen remembers of this floor.
  if (const auto it = floor_state.find(next); it != floor_state.end()) {
    for (FloorLodeRecord& r : rocks) _restore_stone(r, it->second.rocks, 0.72);
    for (FloorBoulderRecord& b : boulders) _restore_stone(b, it->second.boulders, 0.76);
    for (FloorEnemyRecord& e : tracks) {
      const auto wound = it->second.enemies.find(e.id);
      if (wound == it->second.enemies.end()) continue;
      e.p = wound->second.p;
      e.hp = wound->second.hp;
      e.hp_trail = e.hp;
      const engine::Vec3 at = floor_point(e.p, 0.0);
      if (const auto fig = figures.find(e.node); fig != figures.end()) {
        fig->second->position = at;
        fig->second->process(0.0f);
      } else if (engine::Node3D* n = w.node(e.node)) {
        n->transform.m[12] = at.x;
        n->transform.m[13] = at.y;
        n->transform.m[14] = at.z;
      }
      if (e.boss) boss_vitals->value = e.hp;
    }
  }
  // 20. The way back down, marked gold.
  build->prop(world, "trail_gate", retreat, 0.72, 0);
  portal_ring(retreat, "#dabc83");
  // 21. The exit's rule.
  const bool alive = std::any_of(tracks.begin(), tracks.end(),
                                 [](const FloorEnemyRecord& e) { return e.hp > 0; });
  if (camp) gate_unlocked = next < Mining::FLOOR_COUNT;
  else if (Encounters::is_infested(next)) gate_unlocked = !alive;
  else gate_unlocked = true;
  _sync_gate_beacon();
  _restore_chest();
  // 22. The hero.
  {
    auto figure = std::make_unique<Actor>();
    figure->village_lighting = true;
    figure->apply_appearance(player_appearance_for_stage(*sim));
    figure->enter(w, world);
    figure->scale = Stature::WORLD_SCALE;
    // The cuts, the bow and the roll play from the fighting clips ("combat/Slash1", ...).
    sword_carry.reset();
    if (engine::Animator* animator = figure->animator()) {
      CombatMotions::install(animator->player());
      sword_carry = std::make_shared<CarryPose>();
      animator->add_hook(sword_carry);
    }
    hero_figure = figure.get();
    hero = figure->root();
    figures[hero] = std::move(figure);
  }
  // 23. Where the hero starts.
  if (returning) {
    pos = {gate.x, gate.y + 1.7};
    face = {0.0, 1.0};
  } else {
    pos = {retreat.x, retreat.y - 1.9};
    face = {0.0, -1.0};
  }
  _facing_angle = std::atan2(face.x, face.y);
  _velocity = {0.0, 0.0};
  hero_figure->position = floor_point(pos, 0.0);
  hero_figure->yaw = float(_facing_angle);
  hero_figure->play_motion("Idle");
  hero_figure->process(0.0f);
  bow_sight = effects->bow_reticle(world);
  if (engine::Node3D* n = w.node(bow_sight)) n->visible = false;
  // 24. The action state.
  weapon = "?";
  freeze = shake = shake_phase = cooldown = roll = attack = buffer = dodge_buffer = 0.0;
  dash_trail_timer = hero_flash_t = hurt_blink_t = hurt_anim_t = hurt_vignette_t = 0.0;
  chain_time = 0.0;
  chain = 0;
  dash_strike_queued = dash_strike_active = false;
  lunge_vel = hurt_vel = {0.0, 0.0};
  bow_charged_notified = false;
  cam_focus = pos;
  cam_focus_ready = true;
  cam_lead = {0.0, 0.0};
  draw_time = -1.0;
  safe = 0.5;
  // 25. Hand, light and camera, at once.
  camera.far_plane = 200.0f;
  select_hand();
  update_light();
  follow_camera(0.0);
  // 26. The minimap: this floor's terrain and remembered fog, the state, and a first look.
  if (minimap) {
    minimap->setup_floor(next, biome, camp, land.map_data, land.trail_cells(), land.pools,
                         !camp && Encounters::coast(next),
                         [this](double y) { return land.shore_x(y); }, retreat,
                         gate, cart_pos);
    minimap->sync_state(0.0, pos, face, gate_unlocked, boulders, rocks, containers, finds, tracks);
    minimap->reveal_around(pos, true);
  }
  // 27. A camp's cache pays once per village.
  if (next % 10 == 0) {
    const std::string key = "cache_" + std::to_string(next);
    const engine::Value* book = engine::find(sim->player, "quests");
    const engine::Value* counts = book ? engine::find(*book, "counts") : nullptr;
    if (!counts || !engine::find(*counts, key)) {
      Quests::record(*sim, key);
      cash_change(*sim, "other", next + 15);
      sim->log_key("NEWS_TRAIL_COINS", engine::Value::array({next, next + 15}));
    }
  }
  // 28. The floor's note.
  const bool infested = Encounters::is_infested(next);
  if (next == Mining::FLOOR_COUNT) {
    show_note(engine::tr("RANGE_SUMMIT"), 4.5);
  } else if (camp) {
    show_note(engine::tr("RANGE_CAMP_VISIT"), 3.5);
  } else if (infested) {
    show_note(engine::tr("RANGE_UI_INFESTED_TIP"), 4.0);
  } else if (station && !engine::get_bool(Mining::route_info(*sim, next), "locked")) {
    show_note(engine::tr("RANGE_FORK_VISIT"), 3.5);
  } else if (station) {
    show_note(engine::format(engine::tr("RANGE_STOP_VISIT"), {next}), 3.5);
  } else if (next == 1) {
    show_note(engine::format(engine::tr("RANGE_FIRST_STEP"), {engine::tr("MINE_PICK_NEXT_ROUTE")}),
              4.5);
  } else {
    show_note("", 0.0);
  }
  // 29. The display.
  refresh_hud();
}

void RangeExpedition::populate(engine::Rng& placement, int biome, bool camp, bool station) {
  // 12-13. Rockfall, decorations, lodes, boulders and forage.
  if (!camp) {
    _place_rockfall(biome, station);
    _place_decorations(placement, biome, station);
  }
  _place_lodes(placement, biome, camp);
  if (!camp) {
    _place_boulders(placement, biome, station);
    _place_forageables(placement, biome);
  }
  // 14. The roster, with the boss last on an infested floor.
  std::vector<int> roster = Encounters::roster(depth, land.trail_count());
  if (Encounters::is_infested(depth)) roster.push_back(Encounters::boss_kind(depth));
  // 15. Today's untaken drops.
  {
    const engine::Value& data = Mining::survey(*sim);
    const auto loot = data.find("loot");
    if (loot != data.end() && loot->is_object()) {
      const auto lay = [&](const std::string& key, const std::string& id, bool ore) {
        const auto it = loot->find(key);
        if (it == loot->end() || !it->is_object()) return;
        drop_icon({engine::get_real(*it, "x"), engine::get_real(*it, "z")}, id,
                  engine::get_text(*it, "item"), !ore, ore, false);
      };
      for (int s = 0; s < Mining::MAX_ANIMALS; ++s)
        lay(std::to_string(depth) + "/" + std::to_string(s), std::to_string(s), false);
      for (int s = 0; s < Mining::ORE_COUNT; ++s)
        lay(std::to_string(depth) + "/ore_" + std::to_string(s), std::to_string(s), true);
    }
  }
  // 16. The enemies.
  _place_enemies(placement, roster);
  // 17. Containers, an ore route's two extra lodes, boulders broken today, the gate's marker.
  if (!camp) {
    place_containers();
    const int n = Mining::special_ore_count(depth);
    if (Mining::lode_count(*sim, depth) >= n + 2 && land.map_data) {
      _place_lode(n, land.map_data->alcove_a);
      _place_lode(n + 1, land.map_data->alcove_b);
    }
    _restore_boulders();
    build->prop(world, "trail_gate", gate, 0.72, 0);
  }
}

engine::NodeId RangeExpedition::_spawn_driver(MapPoint at) {
  auto figure = std::make_unique<Actor>();
  figure->village_lighting = true;
  figure->trim_covered_skin = true;
  figure->apply_appearance(Appearance::with_head(engine::Value{{"sex", "M"},
                                                               {"outfit", "Outfit_M01"},
                                                               {"palette", 1},
                                                               {"skin_color", "c49270"},
                                                               {"hair_color", "4a423c"},
                                                               {"brow_color", "3d3530"}},
                                                  "straw"));
  figure->enter(viewport3->world, world);
  figure->scale = 0.94f * Stature::WORLD_SCALE;
  figure->position = floor_point(at, 0.0);
  figure->play_motion("Idle");
  figure->process(0.0f);
  const engine::NodeId root = figure->root();
  figures[root] = std::move(figure);
  return root;
}

engine::NodeId RangeExpedition::portal_ring(MapPoint at, const std::string& tint) {
  engine::World& w = viewport3->world;
  static const std::shared_ptr<engine::Mesh> torus =
      engine::Mesh::make(engine::torus_mesh(0.52f, 0.03f, 32, 6));
  static const std::shared_ptr<engine::Mesh> mote =
      engine::Mesh::make(engine::ellipsoid_mesh(0.018f, 0.072f, 6, 3));
  auto paint = std::make_shared<engine::Material>();
  paint->mode = engine::ShadingMode::UNSHADED;
  paint->albedo_source = engine::AlbedoSource::COLOR;
  paint->albedo = hex_colour(tint, 0.68f);
  paint->blend = engine::BlendMode::ALPHA;
  paint->depth_write = false;
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = "PortalRing";
  n.parent = world;
  n.mesh = torus;
  n.material_override = paint;
  n.shadow = engine::ShadowCasting::OFF;
  n.transform = engine::translation(floor_point(at, 0.13));
  const engine::NodeId ring = w.add(std::move(n));
  engine::ParticleEmitter motes;
  motes.mesh = mote;
  motes.material = paint;
  motes.count = 12;
  motes.continuous = true;
  motes.explosiveness = 0.0f;
  motes.lifetime = 1.1f;
  motes.preprocess = 1.1f;
  motes.direction = {0.0f, 1.0f, 0.0f};
  motes.spread_degrees = 10.0f;
  motes.gravity = {0.0f, 0.0f, 0.0f};
  motes.speed_min = 0.32f;
  motes.speed_max = 0.72f;
  motes.shape = engine::ParticleEmitter::Shape::RING;
  motes.shape_radius = 0.47f;
  motes.world_space = false;
  w.emit(motes, ring, engine::Mat4{});
  rings.push_back({ring, paint, 0.0});
  return ring;
}

void RangeExpedition::tick_floor(double dt) {
  for (PortalRing& r : rings) {
    r.age += dt;
    // Out to 1.4 across while fading, then back, for ever.
    const double phase = std::fmod(r.age, 2.0 * RING_HALF) / RING_HALF;
    const double k = phase < 1.0 ? std::sin(0.5 * PI * phase) : std::sin(0.5 * PI * (2.0 - phase));
    const float across = float(1.0 + 0.4 * k);
    r.paint->albedo.a = float(0.68 - 0.44 * k);
    if (engine::Node3D* n = viewport3->world.node(r.node)) {
      const engine::Vec3 at = engine::translation_of(n->transform);
      n->transform = engine::compose(at, engine::Mat4{}, {across, 1.0f, across});
    }
  }
  chest.tick(*this, dt);
  if (effects) effects->advance_animals(float(dt));
  animate_raiders(dt);
  viewport3->world.update(float(dt));
  draw_band_by_paint();
}

bool RangeExpedition::in_view(engine::Vec3 at) const {
  const vec2 view = viewport3 ? viewport3->size() : vec2{0.0f, 0.0f};
  // Nothing drawn yet: every figure counts as seen.
  if (view.x <= 0.0f || view.y <= 0.0f) return true;
  engine::Vec2 out;
  if (!engine::world_to_screen(camera, at, view.x, view.y, out)) return false;
  // A quarter of the view's height round it: a figure's whole body, and the camera's glide of a
  // step, stay inside.
  const float margin = 0.25f * view.y;
  return out.x >= -margin && out.y >= -margin && out.x <= view.x + margin &&
         out.y <= view.y + margin;
}

void RangeExpedition::_sync_gate_beacon() {
  if (depth >= Mining::FLOOR_COUNT || !gate_unlocked || gate_beacon) return;
  if (sim) Mining::unlock_gate(*sim, depth);
  gate_beacon = portal_ring(gate, "#8eddad");
}

void RangeExpedition::_unlock_gate() {
  if (gate_unlocked) return;
  gate_unlocked = true;
  _sync_gate_beacon();
}

}  // namespace vellmar
