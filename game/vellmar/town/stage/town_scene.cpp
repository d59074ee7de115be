// The town's 3D world: its roots and prop buckets, the terrain's drawn side, the studio light
// with the clock's sun and shadows, the crowd's box, the hero and the screen weather.
#include <cmath>
#include <numbers>

#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/figures/actor_gear.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/town/stage/terrain_sampler.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

engine::Node3D group(const char* name, engine::NodeId parent) {
  engine::Node3D n;
  n.name = name;
  n.parent = parent;
  return n;
}

engine::Color rgb(glm::vec3 c) { return {c.x, c.y, c.z, 1.0f}; }

}  // namespace

void TownStage::build_scene() {
  // The roots: everything under `space`, the streets under `outdoors`.
  space = world.add(group("TownSpace", 0));
  outdoors = world.add(group("Outdoors", space));
  paints = std::make_unique<WorldPaints>();
  street_weather = paints->post("town/street_weather");
  // The studio's light, then the town's reach of shadows.
  engine::DirectionalLight sun;
  view::studio_light(world.environment, sun);
  sun.shadows = true;
  sun.max_distance = SHADOW_DISTANCE;
  sun.pancake = SHADOW_PANCAKE;
  sun.bias = SHADOW_BIAS;
  world.lights = {sun};
  // The crowd over the whole plan and a margin, with a flat blot for each person's shadow.
  crowd = std::make_unique<Crowd>();
  crowd->bounds = engine::Aabb::of(CROWD_ORIGIN, CROWD_SIZE);
  crowd->setup(world, space, engine::Mesh::make(engine::quad_mesh(0.98f, 0.98f)),
               paints->program("villager_shadow"));
  // The terrain draws into the streets.
  terrain_nodes = std::make_unique<TerrainNodes>(world, world.add(group("Terrain", outdoors)),
                                                 *paints);
  terrain_nodes->part_cells = GROUND_PART_CELLS;
  terrain->stage = terrain_nodes.get();
  ground->show_chunk = [this](Cell chunk, bool on) { terrain_nodes->set_chunk_visible(chunk, on); };
  // The hero, lit like the village's people, at the world's scale.
  hero = std::make_unique<Actor>();
  hero->village_lighting = true;
  hero->scale = figure::WORLD_SCALE;
  hero_pivot = world.add(group("HeroPivot", space));
  hero->enter(world, hero_pivot);
  hero->footsteps = [this](engine::Vec3 at, double db, double pitch) {
    if (footstep) footstep(at, db, pitch);
  };
  hero_gear = std::make_unique<ActorGear>(*hero);
  hero_center = world.add(group("HeroCenter", space));
  // The ferry on the river, with its rower standing at the oars; hidden until it sets out.
  boat = std::make_unique<Ferry>(world, outdoors, Ferry::BLADE_Z, [this](const MaterialDescription& d) {
    return paints->model(d);
  });
  boat->embark_fisher(false, rower_look());
  boat->fisher->stretch = ROWER_STRETCH;
  if (engine::Node3D* n = world.node(boat->node)) n->visible = false;
}

void TownStage::add_guide_actors() {
  const auto made = [this](const char* resident, MapPoint at, float yaw) {
    auto guide = std::make_unique<Actor>();
    guide->village_lighting = true;
    guide->scale = figure::WORLD_SCALE;
    for (std::size_t i = 0; i < residents->people.size() && i < resident_looks.size(); ++i)
      if (residents->people[i].id == resident) guide->apply_appearance(resident_looks[i]);
    guide->enter(world, outdoors);
    guide->position = {float(at.x), float(height_at(at)), float(at.y)};
    guide->yaw = yaw;
    guide->process(0.0f);
    if (engine::Node3D* n = world.node(guide->root())) n->visible = false;
    return guide;
  };
  // The board's guide stands out from the board, facing the square; the gate's faces the gate.
  const MapPoint board = TownLayout::NOTICE_BOARD;
  board_guide_actor = made(BOARD_GUIDE, {board.x + BOARD_GUIDE_OFFSET.x, board.y + BOARD_GUIDE_OFFSET.y},
                           float(std::atan2(BOARD_GUIDE_OFFSET.x, BOARD_GUIDE_OFFSET.y)));
  gate_guide_actor = made(GATE_GUIDE, GATE_GUIDE_POS, float(std::numbers::pi / 2.0));
}

engine::Value TownStage::rower_look() {
  engine::Value look = engine::Value::object();
  look["sex"] = "M";
  look["palette"] = 2;
  look["headwear"] = "Headwear_S01";
  look["hair_color"] = "695447";
  look["skin_color"] = "bc8668";
  return look;
}

void TownStage::apply_scene_light() {
  if (world.lights.empty()) return;
  engine::DirectionalLight& sun = world.lights.front();
  sun.energy = float(light.sun_energy);
  sun.color = rgb(light.sun_color);
  if (terrain_nodes) {
    terrain_nodes->set_clock(seconds);
    terrain_nodes->globals["village_night"] = engine::ShaderParam::real(float(light.night));
    terrain_nodes->water_paint().set("rainfall", engine::ShaderParam::real(float(light.rainfall)));
  }
}

void TownStage::show_screen_weather() {
  // The screen weather while the low sun's shafts are lit or it rains or snows, outdoors in play.
  const bool lit = sim && shafts.update_light(sim->clock, light.precipitation);
  weather_shown = street_weather && !room && light.screen_weather(lit);
  if (!weather_shown) return;
  align_weather_to_camera();
  street_weather->set("shaft_strength", engine::ShaderParam::real(shafts.strength));
  street_weather->set("shaft_direction", engine::ShaderParam::vec2(shafts.direction));
  street_weather->set("snow", engine::ShaderParam::real(light.winter ? 1.0f : 0.0f));
  street_weather->set("intensity", engine::ShaderParam::real(float(light.precipitation)));
  street_weather->set("clock", engine::ShaderParam::real(float(seconds)));
}

void TownStage::align_weather_to_camera() {
  shafts.align_camera(camera.lens, float(aspect()),
                      {float(camera.focus.x), float(camera.focus.y), float(camera.focus.z)});
  if (!street_weather) return;
  street_weather->set("view_center", engine::ShaderParam::vec2(shafts.view_center));
  street_weather->set("view_span", engine::ShaderParam::vec2(shafts.view_span));
}

void TownStage::sync_scene(double dt) {
  if (!hero) return;
  if (outdoors) world.node(outdoors)->visible = !room;
  // Inside, the room's floor is the ground.
  const double ground_y = room ? 0.0 : height_at(position_2d);
  hero->position = {float(position_2d.x), float(ground_y), float(position_2d.y)};
  if (sim) hero->yaw = float(engine::get_real(sim->player, "facing", hero->yaw));
  if (engine::Node3D* pivot = world.node(hero_pivot)) pivot->visible = !showcase_mode;
  hero->process(float(dt));
  // The footsteps follow the walk and run clips, never in the showcase behind the title.
  if (!showcase_mode) hero->sync_footfalls();
  if (hero_gear) hero_gear->follow();
  world.set_transform(hero_center,
                      engine::translation({hero->position.x,
                                           hero->position.y + float(HERO_CENTER) * 0.49f,
                                           hero->position.z}));
  world.update(float(dt));
}

void TownStage::turn_wheel() {
  wheel_angle = std::fmod(seconds * WHEEL_TURN, 2.0 * std::numbers::pi);
  if (wheel && world.alive(wheel))
    world.set_transform(wheel, engine::multiply(wheel_rest, engine::rotation(float(wheel_angle),
                                                                             {1.0f, 0.0f, 0.0f})));
}

void TownStage::dress_hero() {
  if (!hero || !sim) return;
  hero->apply_appearance(player_appearance_for_stage(*sim));
  hero_head = engine::get_text(sim->player, "head");
  hero_body = engine::get_text(sim->player, "body");
  if (hero_gear && hero->entered()) hero_gear->gear.display(*hero_gear, hero_body, "");
}

std::unique_ptr<TownLayer> TownStage::make_layer() {
  auto made = std::make_unique<TownLayer>(*this);
  layer = made.get();
  return made;
}

ActionDialogue* TownStage::make_dialogue(engine::ui::Control& host) {
  if (dialogue) return dialogue;
  auto box = std::make_unique<ActionDialogue>("TownDialogue");
  // The streets stay in view behind the words: no backdrop, no portraits.
  box->show_world = true;
  box->styles = HudArt::dialogue_styles();
  box->set_z_index(DIALOGUE_LEVEL);
  box->chosen.connect(links_, [this](std::string id) { dialogue_choice(id); });
  box->speaker_changed.connect(links_,
                               [this](std::string who) { _on_story_speaker_changed(who); });
  box->visibility_changed.connect(links_, [this] {
    if (layer) layer->sync_overlay();
  });
  box->hide();
  dialogue = host.add_child(std::move(box));
  return dialogue;
}

engine::ui::Control* TownStage::map_view() const { return layer ? layer->map_view : nullptr; }

}  // namespace vellmar
