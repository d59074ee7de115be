// The town's visit, frame and showcase, over its ground streaming and camera.
#include "game/vellmar/town/stage/town_stage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "game/vellmar/characters/actor/actor.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/label.hpp"
#include "framework/runtime/scene_tree_clock.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/figures/actor_gear.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/stage/street_pet.hpp"
#include "game/vellmar/town/stage/town_pets.hpp"
#include "game/vellmar/town/stage/terrain_sampler.hpp"
#include "game/vellmar/town/stage/town_ground.hpp"
#include "game/vellmar/town/stage/town_height.hpp"
#include "game/vellmar/town/stage/town_planting.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_world.hpp"
#include "game/vellmar/town/stage/town_intent_overlay.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_attire.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// The tree's frames for the town's background loads: a callback still queued on the tree when the
// town (and this clock with it) is gone is dropped, so a poll never reaches a clock or town that
// went away.
class TownFrames : public framework::FrameClock {
 public:
  explicit TownFrames(engine::SceneTree& tree) : frames_(tree) {}
  double now_seconds() const override { return frames_.now_seconds(); }
  void next_frame(std::function<void()> fn) override { frames_.next_frame(guarded(std::move(fn))); }
  void after(double seconds, std::function<void()> fn) override {
    frames_.after(seconds, guarded(std::move(fn)));
  }

 private:
  std::function<void()> guarded(std::function<void()> fn) const {
    return [alive = std::weak_ptr<const char>(alive_), fn = std::move(fn)] {
      if (alive.lock()) fn();
    };
  }
  framework::SceneTreeClock frames_;
  std::shared_ptr<const char> alive_ = std::make_shared<const char>(0);
};

}  // namespace

TownStage::TownStage(engine::ThreadPool& pool) : pool_(pool) {}

void TownStage::use_frames_of(engine::SceneTree& tree) {
  tree_clock_ = std::make_unique<TownFrames>(tree);
  frame_clock = tree_clock_.get();
}

TownStage::~TownStage() {
  // The stream joins its task before the ground and terrain it installs into go.
  streaming.reset();
  // Pets left in a layer that outlives the stage let go of the town's world first.
  for (StreetPet* pet : pets)
    if (pet->parent()) pet->forget_world();
  if (layer) layer->forget_stage();
  if (terrain) terrain->stage = nullptr;
}

void TownStage::show_layer(bool on) {
  visible = on;
  if (layer) layer->set_visible(on);
}

void TownStage::build_town() {
  layout = std::make_unique<TownLayout>();
  terrain = std::make_unique<Terrain>();
  configure_town_terrain(*terrain, *layout);
  terrain->clock_us = work_clock_us;
  for (const CellRect& g : TownLayout::GARDENS) {
    for (int y = g.position.y; y < g.position.y + g.size.y; ++y) {
      for (int x = g.position.x; x < g.position.x + g.size.x; ++x) {
        garden_cells.insert(layout->index({x, y}));
      }
    }
  }
  if (low_detail_) terrain->web_mesh = terrain->light_paving = true;
  ground = std::make_unique<TerrainGround>(*terrain);
  ground->grass = !low_detail_;
  streaming = std::make_unique<TownStream>(*ground, pool_);
  build_scene();
  residents = std::make_unique<TownResidents>(*layout);
  add_resident_figures();
  add_guide_actors();
}

void TownStage::first_start(bool spread) {
  if (touch_mode) zoom = TOUCH_ZOOM;
  if (!belt && belt_source && layer) {
    // The hotbar lays its slots out at the bottom left of the town's layer.
    belt = layer->add_child(std::make_unique<ActiveToolbar>(ActiveToolbar::Kind::TOWN));
    belt->set_name("TownBelt");
    belt->set_z_index(ActiveToolbar::LAYER);
    belt->mount(belt_source());
  }
  build_town();
  // The streets' navigation and the ground cover follow once the world is complete
  // (finish_outdoors), which a spread arrival reaches a few frames later.
  build_outdoors(*this, spread);
  for (int slot = 0; slot < 3; ++slot) {
    add_street_pet(*this, true, CAT_HOMES[std::size_t(slot)], slot, sim->day);
    add_street_pet(*this, false, DOG_HOMES[std::size_t(slot)], slot, sim->day);
  }
  initialized = true;
}

bool TownStage::finish_outdoors() {
  if (!advance_outdoors(*this)) return false;
  // The navigation is baked from the complete world's solids, then the grass keeps off the
  // solids, the door points and the gardens.
  if (!ground_cover_installed) {
    streets.build_streets(*layout, structures);
    install_town_ground_cover(*this);
  }
  return true;
}

void TownStage::add_resident_figures() {
  for (const TownResidentRecord& r : residents->people) {
    engine::Value record = engine::Value::object();
    record["id"] = r.id;
    record["sex"] = r.sex;
    resident_looks.push_back(TownAttire::look(record));
    engine::Node3D marker;
    marker.name = "Resident_" + r.id;
    marker.parent = space;
    const engine::NodeId at = world.add(std::move(marker));
    engine::Node3D centre;
    centre.name = "Centre";
    centre.parent = at;
    centre.transform = engine::translation({0.0f, float(HERO_CENTER) * 0.49f, 0.0f});
    resident_centres.push_back(world.add(std::move(centre)));
    resident_figures.push_back(at);
  }
}

void TownStage::sync_quest_props() {
  if (!sim) return;
  auto show = [this](engine::NodeId id, bool on) {
    if (engine::Node3D* n = world.node(id)) n->visible = on;
  };
  show(market_flag, showcase_mode || Quests::commons_ready(*sim));
  show(weekly_plaques, showcase_mode || Quests::count(*sim, "board_opening") > 0);
}

TownIntentOverlay* TownStage::intent_overlay() const {
  return layer ? layer->intent_overlay : nullptr;
}

void TownStage::start(Village& village, bool spread, bool at_mine_mouth) {
  click_walk.clear();
  home_asked = false;
  sim = &village;
  if (!initialized) first_start(spread);
  // A build left unfinished by a visit closed mid-arrival goes on in one call now, unless it
  // waits for a house still loading.
  if (outdoors_build && !spread) outdoors_build->spread = false;
  ++starts;
  if (layer) layer->set_showcase(false);
  sync_quest_props();
  _sync_board_guide_actor();
  _sync_gate_guide_actor();
  dress_hero();
  position_2d = at_mine_mouth ? MINE_MOUTH : ARRIVAL;
  camera_pose(true);
  show_layer(true);
  if (spread || !finish_outdoors()) {
    // The world's build and then the visible chunks come in over the next frames, behind the
    // travel transition; the ground is sampled only once the grass knows its exclusions.
    streaming->reset_bounds();
    if (!outdoors_build) stream();
    arriving_ = true;
    tick(0.0, clock_remainder);
    return;
  }
  stream(true);
  finish_arrival();
}

void TownStage::finish_arrival() {
  arriving_ = false;
  // A switch asked for while the town was not shown, or while it arrived, ends with the arrival.
  finish_quality_switch();
  set_exploration_hud_visible(true);
  tick(0.0, clock_remainder);
  if (std::function<void()> fn = std::exchange(on_arrived_, nullptr)) fn();
}

void TownStage::when_arrived(std::function<void()> fn) {
  if (!fn) return;
  if (!arriving_) return fn();
  on_arrived_ = std::move(fn);
}

void TownStage::end_conversation() {
  stop_speech();
  speaker_id = -1;
  speaker_shop.clear();
  active_shop.clear();
  selected_tackle_rod_id = -1;
  selected_tackle_rod_board.clear();
  traded = false;
  partner_point.reset();
  talk = {};
  talk_frame.reset();
  if (streaming) streaming->reset_bounds();
}

void TownStage::close() {
  end_conversation();
  stop_story_fade();
  if (layer) layer->stop_story_fade();
  stop_hero_motion(*this);
  clear_story_actors();
  clear_departing_actors();
  // A story cut short never finishes: its pages' end and its `on_done` are dropped.
  ++story_serial;
  if (story_finished.connected()) story_finished.disconnect();
  playing_story = false;
  story_points.clear();
  panel_id.clear();
  if (dialogue) dialogue->dismiss();
  // A room is left without its door's sound; the next visit begins outdoors.
  if (room) leave_room(false);
  arriving_ = false;
  show_layer(false);
  set_exploration_hud_visible(false);
  if (std::function<void()> fn = std::exchange(on_arrived_, nullptr)) fn();
}

void TownStage::frame(double width, double height) {
  if (width < 2.0 || height < 2.0) return;
  width_ = width;
  height_ = height;
  if (layer) layer->center_panel();
}

CameraTarget TownStage::camera_target() const {
  CameraTarget t;
  t.aspect = aspect();
  t.position_2d = position_2d;
  t.ground = height_at(position_2d);
  t.zoom = zoom;
  if (room && room_limit) t.room = room_limit;
  t.room_zoom = room_zoom;
  t.hero = {position_2d.x, t.ground, position_2d.y};
  if (speaker_id >= 0 && partner_point) t.partner = partner_point;
  if (playing_story) t.story_actors = story_points;
  return t;
}

bool TownStage::camera_pose(bool snap, double dt) {
  // A close-up at rest changes nothing, its cut-aways included.
  if (!camera.pose(camera_target(), snap, dt)) return false;
  if (!room) show_street_pets_in_view(*this);
  const bool close_up =
      camera.framing == TownCamera::Framing::TALK || camera.framing == TownCamera::Framing::STORY;
  if (close_up && !room) update_close_up_cutaways();
  return true;
}

void TownStage::update_close_up_cutaways() {
  const bool story = camera.framing == TownCamera::Framing::STORY;
  // The drawn residents (their markers shown), the cast, and the one speaking opened wider.
  std::vector<engine::NodeId> people;
  for (std::size_t i = 0; i < resident_figures.size() && i < resident_centres.size(); ++i) {
    const engine::Node3D* n = world.node(resident_figures[i]);
    if (n && n->visible) people.push_back(resident_centres[i]);
  }
  engine::NodeId speaker = 0;
  if (story) {
    for (const auto& [id, cast] : story_actors) {
      if (!cast.marker) continue;
      people.push_back(cast.marker);
      if (id == story_speaker_id) speaker = cast.marker;
    }
  } else if (speaker_id >= 0 && std::size_t(speaker_id) < resident_centres.size()) {
    speaker = resident_centres[std::size_t(speaker_id)];
  }
  occlusion.update(camera.lens, float(width_), float(height_), people, light.sun_energy,
                   hero_center, speaker);
  std::vector<engine::Vec3> centres;
  const auto centre_of = [this](engine::NodeId id) {
    return engine::translation_of(world.global_transform(id));
  };
  if (hero_center) centres.push_back(centre_of(hero_center));
  for (engine::NodeId id : people) centres.push_back(centre_of(id));
  if (!story && partner_point)
    centres.push_back({float(partner_point->x), float(partner_point->y), float(partner_point->z)});
  foliage_cutaway.update(camera.lens, float(width_), float(height_), centres,
                         story ? STORY_CUTAWAY : TALK_CUTAWAY);
  if (weather_shown) align_weather_to_camera();
}

void TownStage::stream(bool first) {
  if (!streaming) return;
  const MapPoint centre = first ? position_2d : MapPoint{camera.focus.x, camera.focus.z};
  const double span = first ? zoom : camera.span;
  streaming->stream(centre, span, aspect(), first, showcase_mode);
}

void TownStage::set_low_detail(bool low) {
  if (low == low_detail_) return;
  low_detail_ = low;
  // A switch back before the last one ended drops its unfinished merges (those done are kept).
  quality_work = std::make_unique<WorkSlices>();
  quality_work->spread = true;
  queue_quality_switch(*this, *quality_work);
  if (terrain && ground && streaming) {
    terrain->web_mesh = low || WEB_BUILD;
    terrain->light_paving = low;
    terrain->finish_rebuild();
    ground->grass = !low;
    streaming->resample();
  }
  // Before the build, or while an arrival builds behind the travel, the rest follows at once.
  if (!initialized || arriving_ || outdoors_build) finish_quality_switch();
}

bool TownStage::quality_switching() const {
  return quality_work || (streaming && streaming->resampling());
}

void TownStage::finish_quality_switch() {
  if (quality_work) {
    quality_work->spread = false;
    quality_work->run();
    quality_work.reset();
  }
  if (streaming && streaming->resampling() && initialized && !arriving_ && !outdoors_build) {
    // The chunks in view at once, the rest as the ground streams.
    stream(true);
  }
}

void TownStage::advance_quality_switch() {
  if (quality_work && quality_work->run()) quality_work.reset();
}

double TownStage::height_at(MapPoint p) const {
  if (!layout || !terrain) return 0.0;
  return town_height_at(*layout, *terrain, p);
}

void TownStage::update_conversation_view(double dt) {
  if (playing_story) {
    // The player faces the one speaking, the speaker the player, the rest the speaker.
    ConversationFigure me{{position_2d.x, 0.0, position_2d.y}, hero ? hero->yaw : 0.0};
    std::vector<ConversationFigure> cast;
    std::vector<Actor*> figures;
    std::optional<std::size_t> speaking;
    for (auto& [id, member] : story_actors) {
      if (!member.figure) continue;
      if (id == story_speaker_id) speaking = figures.size();
      cast.push_back({{member.figure->position.x, 0.0, member.figure->position.z},
                      member.figure->yaw});
      figures.push_back(member.figure.get());
    }
    turn_story_cast(me, cast, speaking, dt);
    for (std::size_t i = 0; i < figures.size(); ++i) {
      figures[i]->yaw = float(cast[i].facing);
      figures[i]->process(float(dt));
    }
    if (hero && !figures.empty()) {
      hero->yaw = float(me.facing);
      if (sim) sim->player["facing"] = me.facing;
    }
  } else if (speaker_id >= 0) {
    // The partner drawn this frame stands where its marker is.
    const auto drawn = actor_nodes.find(int(speaker_id));
    if (drawn != actor_nodes.end()) {
      const engine::Vec3 at = engine::translation_of(world.global_transform(drawn->second));
      partner_point = glm::dvec3{at.x, at.y, at.z};
    }
    if (partner_point) {
      talk_frame = talk.advance(dt);
      // The pair turn to face each other.
      const double k = 1.0 - std::exp(-TalkClock::TURN * dt);
      const glm::dvec3 me{position_2d.x, 0.0, position_2d.y};
      if (hero) {
        hero->yaw = float(turn_toward(hero->yaw, me, *partner_point, k));
        if (sim) sim->player["facing"] = double(hero->yaw);
      }
      if (engine::Node3D* n = drawn != actor_nodes.end() ? world.node(drawn->second) : nullptr) {
        const double yaw = std::atan2(n->transform.m[8], n->transform.m[10]);
        const double turned = turn_toward(yaw, *partner_point, me, k);
        const engine::Vec3 at = engine::translation_of(n->transform);
        world.set_transform(drawn->second,
                            engine::multiply(engine::translation(at),
                                             engine::rotation(float(turned), {0.0f, 1.0f, 0.0f})));
      }
      if (crowd && drawn != actor_nodes.end()) {
        const TalkClock::Frame f = talk_frame.value_or(TalkClock::Frame{});
        crowd->talk_pose(drawn->second, f.beat_time, f.mouth_open, {position_2d.x, position_2d.y},
                         dt);
      }
    }
  }
  sync_scene(dt);
  camera_pose(false, dt);
  if (!room) stream();
}

void TownStage::apply_light() {
  if (!sim) return;
  light = town_weather(*sim);
  if (terrain) terrain->set_pasture_weather(static_cast<int>(light.season), light.pasture_rain);
  apply_scene_light();
}

bool TownStage::street_triggers() {
  switch (town_story_trigger(*sim, position_2d)) {
    case TownTrigger::ARRIVAL_STORY:
      play_town_story(std::string(ARRIVAL_STORY));
      return true;
    case TownTrigger::BOARD_INTRO:
      play_town_story(std::string(BOARD_INTRO));
      return true;
    case TownTrigger::NONE:
      break;
  }
  if (board_opens(*sim, position_2d)) open_quest_board();
  return false;
}

void TownStage::tick(double dt, double remainder) {
  clock_remainder = remainder;
  if (!initialized || !visible || !sim) return;
  if (arriving_) {
    // The world's build first, a slice a frame.
    if (!finish_outdoors()) return;
    // Waiting for the visible ground: a chunk in view still being sampled, or next in line.
    stream();
    const ChunkBounds& seen = streaming->streamed_bounds();
    const bool waiting = (streaming->task_running() && seen.contains(streaming->pending_chunk())) ||
                         (!streaming->chunk_queue().empty() &&
                          seen.contains(streaming->chunk_queue().front()));
    if (!waiting) finish_arrival();
    return;
  }
  advance_quality_switch();
  const bool outside = !room;
  if (outside && !controls_blocked()) roam_street_pets(*this, dt);
  seconds += dt;
  if (message_time > 0.0) {
    message_time = std::max(0.0, message_time - dt);
    if (message_time == 0.0 && layer) layer->message->hide();
  }
  apply_light();
  set_exploration_hud_visible(!controls_blocked());
  move_hero(*this, dt);
  // The hunter at the camp gate follows the player with his eyes; inside, he looks at nothing.
  if (gate_hunter) {
    const float far = std::numeric_limits<float>::infinity();
    gate_hunter->glance_at(room ? engine::Vec2{far, far}
                                   : engine::Vec2{float(position_2d.x), float(position_2d.y)},
                           float(dt));
    gate_hunter->process(float(dt));
  }
  // The hero wears what the player record says now.
  if (engine::get_text(sim->player, "head") != hero_head ||
      engine::get_text(sim->player, "body") != hero_body)
    dress_hero();
  camera_pose(false, dt);
  sync_scene(dt);
  if (outside && !controls_blocked() && street_triggers()) return;
  // The weather laid over the picture follows the camera of this frame.
  show_screen_weather();
  if (outside) {
    stream();
    update_boat(*this, true);
    tick_departing_actors(dt);
    turn_wheel();
    // The way home last: the street the player leaves is complete on the frame it is left.
    if (take_east_exit(*this)) return;
  }
  refresh_residents(*this, dt);
  refresh_prompt();
}

void TownStage::start_showcase(Village& village) {
  showcase_mode = true;
  sim = &village;
  if (layer) layer->set_showcase(true);
  set_exploration_hud_visible(false);
  if (!initialized) {
    // The whole world at once and its ground cover, but no street navigation: nobody walks
    // behind the title.
    build_town();
    build_outdoors(*this, false);
    install_town_ground_cover(*this);
    initialized = true;
  }
  // No hunter at the camp gate behind the title; the guides stay hidden there too.
  if (gate_hunter)
    if (engine::Node3D* n = world.node(gate_hunter->root())) n->visible = false;
  _sync_board_guide_actor();
  _sync_gate_guide_actor();
  sync_quest_props();
  zoom = SHOWCASE_ZOOM;
  position_2d = SHOWCASE_SQUARE;
  stream(true);
  camera_pose(true);
  show_layer(true);
  tick_showcase(0.0);
}

void TownStage::tick_showcase(double dt) {
  if (!initialized || !visible || !sim) return;
  seconds += dt;
  advance_showcase_clock(*sim, dt);
  apply_light();
  position_2d = showcase_drift(seconds);
  advance_quality_switch();
  camera_pose(false, dt);
  sync_scene(dt);
  show_screen_weather();
  stream();
  update_boat(*this, false);
  turn_wheel();
  refresh_residents(*this, dt);
}

}  // namespace vellmar
