// The prologue director's court: the palace courtyard with its sets, plants, incense, lamps and
// people, the walk to the hall's door under the keys, the stick or a tapped route, the places
// read on the way, the audience hall with its bows and salutes, the question, the way back out
// and the dissolve to the journey south.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"
#include "game/vellmar/models/story_sets/west_garden_sets.hpp"
#include "game/vellmar/models/coast/coastal_beacon.hpp"
#include "game/vellmar/models/view/coast/beacon_view.hpp"
#include "game/vellmar/models/view/cutaway/actor_occlusion.hpp"
#include "game/vellmar/story/stage/audience_chamber.hpp"
#include "game/vellmar/story/stage/court_scene.hpp"
#include "game/vellmar/story/stage/homecoming_prologue.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/story/stage/manor_stage_view.hpp"
#include "game/vellmar/ui/hud/till_hand_guide.hpp"

namespace vellmar {

namespace ui = engine::ui;
namespace OB = OpeningBeats;
namespace CS = CourtScene;

namespace {

// Moves a control to the last child slot so it comes after its siblings. Null, or a control that
// isn't a direct child of the stage, is left alone.
void to_top(ManorStage& s, ui::Control* c) {
  if (c && c->parent() == &s) s.move_child(c, s.child_count() - 1);
}

// A "#rrggbb" colour.
engine::Color hex(std::string_view colour) {
  // The first character is dropped unread and the rest is parsed in base 16, so "#ff8000" becomes
  // 0xff8000. std::stoul throws when no hex digit follows, so the colour tables must hold
  // well-formed strings.
  return engine::Color::rgb8(std::uint32_t(std::stoul(std::string(colour.substr(1)), nullptr, 16)));
}

// A map point's y is the world's z; the height comes separately, usually from
// CourtWalk::floor_height.
engine::Vec3 floor_point(MapPoint p, double y) { return {float(p.x), float(y), float(p.y)}; }

// Builds the appearance value that person() takes. A caller may add further keys before passing it
// on, as enter_audience does with the sovereign's hair.
engine::Value wardrobe(std::string_view outfit, int palette) {
  engine::Value w = engine::Value::object();
  w["outfit"] = std::string(outfit);
  w["outfit_palette"] = palette;
  return w;
}

engine::PointLight warm_lamp(engine::Vec3 at, std::string_view colour, float range, float energy) {
  engine::PointLight l;
  l.position = at;
  l.color = hex(colour);
  l.range = range;
  l.energy = energy;
  l.attenuation = CS::LAMP_ATTENUATION;
  return l;
}

void set_sun(ManorStage& s, std::string_view colour, float energy) {
  if (engine::DirectionalLight* sun = s.stage_sun()) {
    sun->color = hex(colour);
    sun->energy = energy;
  }
}

// An incense column over a censer or the furnace, a pale and steady beacon smoke.
void incense(ManorStage& s, engine::Vec3 at, float factor, engine::NodeId parent) {
  engine::World* w = s.world();
  if (!w) return;
  engine::Node3D holder;
  holder.name = "Incense";
  holder.parent = parent;
  // The factor scales the position as well as the smoke: with a factor of 0.5 the column stands at
  // half its listed coordinates. The translation is on the left of the product, so SMOKE_SCALE
  // stretches only the column and doesn't move its foot.
  holder.transform = engine::multiply(
      engine::translation({at.x * factor, at.y * factor, at.z * factor}),
      engine::scaling({CS::SMOKE_SCALE.x * factor, CS::SMOKE_SCALE.y * factor,
                       CS::SMOKE_SCALE.z * factor}));
  const engine::NodeId id = w->add(std::move(holder));
  auto paint = std::make_shared<engine::Material>();
  paint->set(coastal_beacon::CONTINUOUS, engine::ShaderParam::real(1.0f));
  paint->set(coastal_beacon::PALE, engine::ShaderParam::real(CS::SMOKE_PALE));
  view::CoastalBeacon::make_smoke(*w, nullptr, std::move(paint), id);
}

// Moves a pose's influence toward a weight.
void weigh(const std::shared_ptr<StoryPose>& pose, double weight) {
  // The clamp is relied on by the callers: _hall_frame passes weights below 0 while the
  // sovereign's bow waits for its lag, and above 1 once a bow is complete.
  if (pose) pose->influence = float(std::clamp(weight, 0.0, 1.0));
}

void drop_pose(Actor* actor, std::shared_ptr<StoryPose>& pose) {
  // The hook can only be taken off an animator that exists, so an actor that is null or has left
  // is skipped. The shared pointer is released in either case.
  if (pose && actor && actor->entered() && actor->animator())
    actor->animator()->remove_hook(pose.get());
  pose.reset();
}

}  // namespace

// Maps a beat's role to the actor now playing it. The secretary also answers for the herald, and
// the minister is null until enter_audience gives the guard that part. Callers replace a null
// result with the hero or skip it.
Actor* HomecomingPrologue::_court_actor(std::string_view role) {
  if (role == "minister") return minister;
  if (role == "secretary") return secretary.get();
  if (role == "sovereign") return sovereign.get();
  if (role == "herald") return secretary.get();
  return nullptr;  // the hero: the stage's own actor
}

// Builds the whole scene before the first beat is shown: set and lights, then people, then hero
// and camera. Only the world's part depends on a world being there; people, beats and speech are
// set up regardless.
void HomecomingPrologue::court(ManorStage& s) {
  s.begin("court", s.staged_look());
  rain_at_window(CS::COURT_RAIN_DB);
  engine::World* w = s.world();
  walking = waiting = dismissed = false;
  walk = CourtWalk{};
  salutes.clear();
  // A negative time means that the bow isn't running; zero or more is the time since it began to
  // rise or fall.
  bow_time = bow_fall = -1.0;
  if (w) {
    engine::Node3D root;
    root.name = "CourtSet";
    root.parent = s.stage;
    s.decor = court_set = w->add(std::move(root));
    s.lay_court_terrain();
    for (std::string_view kind : CS::SETS) {
      const engine::NodeId id = s.mesh_piece(
          "palace/" + std::string(kind), [kind] { return WestGardenSets().build(kind); }, {},
          court_set, std::string(kind));
      // The glows are the one set that casts no shadow; all the others do.
      if (engine::Node3D* n = w->node(id))
        n->shadow = kind == "lantern_glows" ? engine::ShadowCasting::OFF
                                            : engine::ShadowCasting::ON;
      if (kind == "palace_gate") gate = id;
    }
    gate_cut = std::make_unique<view::ActorOcclusion>(*w);
    gate_cut->make_material = [&s](const std::string& shader) { return s.paint_program(shader); };
    // The gate's roof, cornice, brackets and plaque lie over one another in front of the hero:
    // opened without the wash, or the washes stack up and hide him again.
    gate_cut->player_veil = false;
    // The gate's id is known only after the loop over the sets has built it, so the cutaway is
    // made and given its blocker here.
    if (gate) gate_cut->register_blocker(gate);
    // Plants are collected into groups first and added in batches afterwards, instead of one node
    // for each plant.
    ManorStage::PlantGroups plants;
    for (const CS::Plant& p : CS::PLANTS)
      s.group_plant(plants, std::string(p.kind), {p.x, 0.0f, p.z}, p.variant, p.scale);
    s.add_plant_batches(plants);
    for (const CS::Smoke& smoke : CS::INCENSE) incense(s, smoke.at, smoke.factor, court_set);
    for (const CS::Lamp& l : CS::COURT_LAMPS)
      w->point_lights.push_back(warm_lamp(l.at, l.colour, l.range, l.energy));
    engine::Node3D mark;
    mark.name = "HeroCentre";
    mark.parent = s.stage;  // follows the hero, CENTRE_MARK above his feet (court_camera)
    centre_mark = w->add(std::move(mark));
  }
  herbalist = person(s, CS::HERBALIST.seed, "M", CS::HERBALIST.at,
                     wardrobe(CS::HERBALIST.outfit, CS::HERBALIST.palette), court_set);
  face(*herbalist, CS::HERBALIST_FACES);
  guard = person(s, CS::GUARD.seed, "M", CS::GUARD.at, wardrobe(CS::GUARD.outfit, CS::GUARD.palette),
                 court_set);
  secretary = person(s, CS::SECRETARY.seed, "M", CS::SECRETARY.at,
                     wardrobe(CS::SECRETARY.outfit, CS::SECRETARY.palette), court_set);
  // Both are borrowed pointers to actors that the director or the stage owns. They are cleared
  // because a former visit could have left them set.
  minister = nullptr;
  court_listener = nullptr;
  if (s.hero) {
    s.hero->position = CS::HERO_START;
    s.hero->yaw = float(std::numbers::pi);
  }
  // The walk keeps its own copy of the hero's place on the map, and _walk_frame writes the hero's
  // position from it. If the two differed here, the hero would jump on the first walking frame.
  walk.at = {CS::HERO_START.x, CS::HERO_START.z};
  set_sun(s, CS::COURT_SUN, CS::COURT_SUN_ENERGY);
  court_camera(s);
  beats.assign(OB::COURT.begin(), OB::COURT.end());
  cursor = 0;
  to_top(s, s.speech);
  _show_beat(s);
  if (s.opening_changed) s.opening_changed->emit();
}

// Puts the centre mark on the hero and the lens over him, and only then updates the gate's
// cutaway, which takes both. Called with an older lens, the opening in the gate would trail behind
// the hero.
void HomecomingPrologue::court_camera(ManorStage& s) {
  if (!s.hero) return;
  const engine::Vec3 at = s.hero->position;
  if (engine::World* w = s.world(); w && centre_mark)
    w->set_transform(centre_mark, engine::translation({at.x, at.y + CS::CENTRE_MARK, at.z}));
  s.iso_camera({at.x + CS::CAMERA_LEAD.x, at.y + CS::CAMERA_LEAD.y, at.z + CS::CAMERA_LEAD.z},
               float(CourtWalk::CAMERA_SIZE));
  if (gate_cut && s.scene && centre_mark) {
    const ui::vec2 view = s.scene->picture_size();
    gate_cut->update(s.lens, view.x, view.y, {}, 0.0, centre_mark);
  }
}

// Sorts a beat by kind first and by cue second. A walk or a choice is finished here; the remaining
// beats end in _speak, at once or after the minister's walk or the dissolve.
void HomecomingPrologue::_court_beat(ManorStage& s, const OB::BeatRecord& beat) {
  const std::string_view kind = OB::kind_of(beat);
  if (kind == "walk") {
    walking = true;
    walk.start(walk.at);
    s.caption->set_text(game::Controls::hint(engine::tr("COURT_MOVE_KEYS"),
                                             engine::tr("COURT_MOVE_PAD"),
                                             engine::tr("COURT_MOVE_TOUCH")));
    s.caption->show();
    if (s.hero) s.hero->play_motion("Idle");
    return;
  }
  if (kind == "choice") {
    // With no listener, _hall_frame stops turning the sovereign's glance, so the look at the hero
    // set below stays while the question is open.
    court_listener = nullptr;
    if (sovereign && s.hero) {
      face(*s.hero, sovereign->position);
      sovereign->glance_at({s.hero->position.x, s.hero->position.z}, 0.08f);
      sovereign->perform_dialogue_line(OB::plain_words(beat), true, float(CS::QUESTION_SECONDS));
    }
    s.speech->play({question(beat, "opening_court_" + std::to_string(cursor))});
    return;
  }
  if (beat.cue == "stand") {
    // The fall starts from the influence each pose has at this moment, so a bow that is cut short
    // doesn't jump. Cut at 0.6, the hero's bow passes 0.3 halfway through BOW_SECONDS.
    if (hero_bow || sovereign_bow) {
      bow_time = -1.0;
      bow_fall = 0.0;
      bow_fall_from = hero_bow ? hero_bow->influence : 0.0;
      sovereign_fall_from = sovereign_bow ? sovereign_bow->influence : 0.0;
    }
    _speak(s, beat);
  } else if (beat.cue == "minister_approaches" && minister) {
    // The callback holds its own copy of the beat, since it may run after this call has returned.
    // The stage is held by reference and has to outlive the walk.
    walk_to(s, *minister, {CS::MINISTER_BEFORE_THRONE}, [this, &s, beat] { _speak(s, beat); });
  } else if (beat.cue == "exit_audience") {
    // Set before the dissolve so that the line spoken in its callback is already staged outside,
    // with the minister and the hero facing each other.
    dismissed = true;
    dissolve(s, [this, &s, beat] {
      exit_audience(s);
      _speak(s, beat);
    });
  } else {
    _speak(s, beat);
  }
}

// Turns the people to one another and starts the acting for a line. In the hall it also decides
// who the sovereign looks at, and _hall_frame follows that choice on later frames.
void HomecomingPrologue::_court_speak(ManorStage& s, const OB::BeatRecord& beat, double acted) {
  Actor* hero = s.hero.get();
  const OB::BeatPage words = OB::line_page(beat, hero_of(s));
  if (beat.cue == "announce") {
    if (secretary && hero) {
      face(*secretary, hero->position);
      face(*hero, secretary->position);
      secretary->perform_dialogue_line(words.text, true, float(acted));
    }
    return;
  }
  if (!minister || !hero) return;
  const bool sovereign_line = beat.who == "sovereign";
  Actor* speaker = sovereign_line ? hero : _court_actor(beat.who);
  if (!speaker) speaker = hero;
  // This test has to come before the one for the sovereign, because that actor still exists after
  // exit_audience and would otherwise draw the faces toward the throne.
  if (dismissed) {
    face(*minister, hero->position);
    face(*hero, minister->position);
  } else if (sovereign) {
    face(*speaker, sovereign->position);
    if (sovereign_line) {
      // An empty or unknown listener keeps the former one, so consecutive lines from the throne
      // can go to the same person without naming them again.
      if (!beat.listener.empty()) {
        Actor* l = beat.listener == "hero" ? hero : _court_actor(beat.listener);
        if (l) court_listener = l;
      }
      if (court_listener) {
        sovereign->glance_at({court_listener->position.x, court_listener->position.z}, 0.08f);
        face(*court_listener, sovereign->position);
      }
      sovereign->perform_dialogue_line(words.text, true, float(acted));
      return;
    }
    // Whoever speaks to the throne becomes the listener, so a reply that names nobody goes back to
    // them.
    court_listener = speaker;
    sovereign->glance_at({speaker->position.x, speaker->position.z}, 0.08f);
  }
  speaker->perform_dialogue_line(words.text, true, float(acted));
  if (beat.salute) {
    // The gesture starts at zero weight and _hall_frame raises, holds and lowers it. The entry
    // keeps a plain pointer to the actor, which is why _court_left clears the list before
    // releasing the people.
    Salute salute{speaker, s.gesture(*speaker, "salute"), 0.0};
    weigh(salute.pose, 0.0);
    salutes.push_back(std::move(salute));
  }
}

void HomecomingPrologue::tap_floor(ManorStage& s, engine::Vec2 pixel) {
  if (!can_walk() || !s.scene) return;
  const ui::vec2 view = s.scene->picture_size();
  const engine::Ray ray = engine::screen_ray(s.lens, pixel, view.x, view.y);
  // A ray almost level with the floor would divide by nearly zero in on_plane, so it is dropped.
  if (std::abs(ray.direction.y) < 1e-6f) return;
  auto on_plane = [&ray](double height, MapPoint& out) {
    const double t = (height - ray.origin.y) / ray.direction.y;
    // Written as a negation so that NaN is refused together with planes behind the eye.
    if (!(t > 0.0)) return false;
    out = {ray.origin.x + ray.direction.x * t, ray.origin.z + ray.direction.z * t};
    return true;
  };
  MapPoint hit;
  if (!on_plane(CourtWalk::FLOOR_Y, hit)) return;
  // The floor's height depends on where the ray lands, so the hit is refined in steps. A ray from
  // height 10 and z 10, falling at 45 degrees toward smaller z, meets height 0 at z 0; if the
  // floor there is 0.5 high, the next hit is z 0.5, whose height is then looked up in turn.
  for (int i = 0; i < 4; ++i) {
    MapPoint refined;
    if (!on_plane(CourtWalk::floor_height(hit.y), refined)) break;
    hit = refined;
  }
  if (walk.tap(hit)) {
    s.court_marker->hide();
  } else {
    s.caption->set_text(engine::tr("CLICK_UNREACHABLE"));
    s.caption->show();
  }
}

void HomecomingPrologue::inspect(ManorStage& s) {
  // The waiting flag is set below, so a second press while a place is being read does nothing.
  if (s.mode != "court" || !walking || waiting) return;
  const std::optional<std::size_t> at = CourtWalk::place_in_reach(walk.at);
  if (!at) return;
  waiting = true;
  walk.route.clear();
  // Infinity is used because zero would be an ordinary point on the floor.
  walk.marker_goal = {std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::infinity()};
  s.court_marker->hide();
  s.caption->hide();
  s.speech->play({page(OB::place_page(OB::PLACES[*at]), "opening_place_" + std::to_string(*at))});
}

// One frame of the walk: input, the step in CourtWalk, the hero, the camera, then the marker. The
// marker is projected through the lens, so it must come after court_camera.
void HomecomingPrologue::_walk_frame(ManorStage& s, double dt) {
  if (!s.hero) return;
  const engine::Vec2 input =
      movement_input ? movement_input()
                     : [] {
                         const glm::vec2 m = game::Controls::movement(true);
                         return engine::Vec2{m.x, m.y};
                       }();
  const bool sprint = sprint_input ? sprint_input() : game::Controls::sprinting();
  const CourtWalk::Step step = walk.frame(input.x, input.y, sprint, dt);
  const double y = CourtWalk::floor_height(walk.at.y);
  s.hero->position = floor_point(walk.at, y);
  s.hero->yaw = float(walk.yaw);
  if (step.moved) {
    s.hero->play_travel(step.running);
  } else {
    s.hero->play_motion("Idle");
  }
  s.hero->sync_footfalls();
  court_camera(s);
  const double from_origin =
      std::hypot(walk.at.x - walk.guide_origin.x, walk.at.y - walk.guide_origin.y);
  // Only steering takes the caption away: the key hint after HINT_DISTANCE from the guide's
  // origin, the unreachable message at once.
  if (step.steered && (from_origin > CourtWalk::HINT_DISTANCE ||
                       s.caption->text() == engine::tr("CLICK_UNREACHABLE")))
    s.caption->hide();
  _marker(s);
  if (step.arrived) {
    // Walking ends before the dissolve starts, so inspect refuses input during it. The hall is
    // built inside the callback, and the cursor moves on only after that, so the next beat finds
    // its actors in place.
    walking = false;
    walk.route.clear();
    s.court_marker->hide();
    s.caption->hide();
    s.hero->play_motion("Idle");
    dissolve(s, [this, &s] {
      enter_audience(s);
      ++cursor;
      if (cursor < beats.size()) _show_beat(s);
    });
  }
}

void HomecomingPrologue::_marker(ManorStage& s) {
  if (!walk.has_marker_goal() || !s.scene) {
    s.court_marker->hide();
    return;
  }
  const ui::vec2 view = s.scene->picture_size(), panel = s.viewport_panel->size();
  engine::Vec2 at;
  const engine::Vec3 goal = floor_point(walk.marker_goal, CourtWalk::floor_height(walk.marker_goal.y));
  if (!engine::world_to_screen(s.lens, goal, view.x, view.y, at)) return;
  s.court_marker->show();
  // The projection gives picture pixels while the marker lives in panel pixels. With a picture of
  // 640 by 360 in a panel of 1280 by 720, the point 320, 90 becomes 640, 180.
  s.court_marker->point_at({at.x * panel.x / view.x, at.y * panel.y / view.y}, 1.0 / 60.0);
}

void HomecomingPrologue::enter_audience(ManorStage& s) {
  engine::World* w = s.world();
  if (!w) return;
  // The court is hidden and not removed, because exit_audience shows the same nodes again.
  if (engine::Node3D* n = w->node(court_set)) n->visible = false;
  hall_environment = true;
  court_background = w->environment.background;
  w->environment.background = {0, 0, 0, 1};
  set_sun(s, CS::HALL_SUN, CS::HALL_SUN_ENERGY);
  engine::Node3D root;
  root.name = "AudienceHall";
  root.parent = s.stage;
  hall = w->add(std::move(root));
  s.mesh_piece("story/audience_baked", [] { return audience_chamber(); }, {}, hall, "Chamber");
  s.set_piece(std::string(CS::HALL_GLOW), {}, hall);
  // The lamps are in a list of the world's own and not under the court's node, so hiding the court
  // doesn't remove them.
  w->point_lights.clear();
  w->point_lights.push_back(
      warm_lamp(CS::HALL_LAMP.at, CS::HALL_LAMP.colour, CS::HALL_LAMP.range, CS::HALL_LAMP.energy));
  for (float side : {-1.0f, 1.0f}) {
    const CS::Lamp& l = CS::HALL_SIDE_LAMP;
    w->point_lights.push_back(
        warm_lamp({side * l.at.x, l.at.y, l.at.z}, l.colour, l.range, l.energy));
    const CS::Smoke& smoke = CS::HALL_SIDE_SMOKE;
    incense(s, {side * smoke.at.x, smoke.at.y, smoke.at.z}, smoke.factor, hall);
  }
  // The people: the hero before the throne, the secretary and the guard, now the minister.
  if (s.hero) {
    s.hero->position = CS::HALL_HERO;
    s.hero->yaw = float(std::numbers::pi);
  }
  const auto move_into = [w](Actor& a, engine::Vec3 at, engine::NodeId parent) {
    // The actor leaves first because it enters again under another parent, the hall in place of
    // the court.
    a.leave();
    a.position = at;
    a.enter(*w, parent);
    a.play_motion("Idle");
  };
  if (secretary) move_into(*secretary, CS::HALL_SECRETARY, hall);
  if (guard) move_into(*guard, CS::HALL_MINISTER, hall);
  // The guard plays the minister from here on; the unique pointer in guard remains the owner.
  minister = guard.get();
  engine::Value look = wardrobe(CS::SOVEREIGN.outfit, CS::SOVEREIGN.palette);
  look["hair"] = std::string(CS::SOVEREIGN_HAIR);
  sovereign = person(s, CS::SOVEREIGN.seed, "M", CS::SOVEREIGN.at, look, hall);
  sovereign->yaw = 0.0f;
  if (secretary) face(*secretary, sovereign->position);
  if (minister) face(*minister, sovereign->position);
  if (s.hero) {
    hero_bow = s.gesture(*s.hero, "salute");
    weigh(hero_bow, 0.0);
  }
  sovereign_bow = s.gesture(*sovereign, "salute");
  weigh(sovereign_bow, 0.0);
  // Starts both bows. They rise in _hall_frame and then stay down until a "stand" beat turns them
  // into a fall.
  bow_time = 0.0;
  bow_fall = -1.0;
  court_listener = s.hero.get();
  if (s.hero) sovereign->glance_at({s.hero->position.x, s.hero->position.z}, 0.08f);
  s.lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  s.lens.ortho_height = CS::HALL_CAMERA_SIZE;
  s.camera_at({CS::HALL_FOCUS.x + CS::HALL_CAMERA_OFFSET.x, CS::HALL_FOCUS.y + CS::HALL_CAMERA_OFFSET.y,
               CS::HALL_FOCUS.z + CS::HALL_CAMERA_OFFSET.z},
              CS::HALL_FOCUS);
}

void HomecomingPrologue::exit_audience(ManorStage& s) {
  engine::World* w = s.world();
  if (!w) return;
  if (engine::Node3D* n = w->node(hall)) n->visible = false;
  // The flag tells that enter_audience saved a background; without it, court_background holds
  // nothing to restore.
  if (hall_environment) w->environment.background = court_background;
  hall_environment = false;
  set_sun(s, CS::COURT_SUN, CS::COURT_SUN_ENERGY);
  if (engine::Node3D* n = w->node(court_set)) n->visible = true;
  w->point_lights.clear();
  for (const CS::Lamp& l : CS::COURT_LAMPS)
    w->point_lights.push_back(warm_lamp(l.at, l.colour, l.range, l.energy));
  drop_pose(s.hero.get(), hero_bow);
  drop_pose(sovereign.get(), sovereign_bow);
  if (minister) {
    minister->leave();
    minister->position = CS::OUTSIDE_MINISTER;
    minister->enter(*w, court_set);
    minister->play_motion("Idle");
  }
  if (s.hero) s.hero->position = CS::OUTSIDE_HERO;
  // The walk is brought to the hero's new place too, so that its point and his agree again.
  walk.at = {CS::OUTSIDE_HERO.x, CS::OUTSIDE_HERO.z};
  court_camera(s);
}

void HomecomingPrologue::_hall_frame(double dt) {
  if (bow_time >= 0.0) {
    bow_time += dt;
    weigh(hero_bow, bow_time / CS::BOW_SECONDS);
    // The sovereign's bow uses the same clock, shifted by the lag. Until BOW_LAG has passed the
    // weight is negative and weigh holds it at 0.
    weigh(sovereign_bow, (bow_time - CS::BOW_LAG) / CS::BOW_SECONDS);
  } else if (bow_fall >= 0.0) {
    bow_fall += dt;
    const double u = std::min(1.0, bow_fall / CS::BOW_SECONDS);
    weigh(hero_bow, bow_fall_from * (1.0 - u));
    weigh(sovereign_bow, sovereign_fall_from * (1.0 - u));
    if (u >= 1.0) bow_fall = -1.0;
  }
  for (auto it = salutes.begin(); it != salutes.end();) {
    it->time += dt;
    const double t = it->time;
    // The weight rises to 1, holds and falls back to 0. With a rise of 0.5, a hold of 1 and a fall
    // of 0.5, a time of 1.75 gives 1 - 0.25 / 0.5 = 0.5.
    double weight = 1.0;
    if (t < CS::SALUTE_RISE) {
      weight = t / CS::SALUTE_RISE;
    } else if (t > CS::SALUTE_RISE + CS::SALUTE_HOLD) {
      weight = 1.0 - (t - CS::SALUTE_RISE - CS::SALUTE_HOLD) / CS::SALUTE_FALL;
    }
    weigh(it->pose, weight);
    if (t >= CS::SALUTE_RISE + CS::SALUTE_HOLD + CS::SALUTE_FALL) {
      drop_pose(it->actor, it->pose);
      // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
      it = salutes.erase(it);
    } else {
      ++it;
    }
  }
  if (sovereign && court_listener && hall)
    sovereign->glance_at({court_listener->position.x, court_listener->position.z}, float(dt));
}

void HomecomingPrologue::_court_left() {
  salutes.clear();
  hero_bow.reset();
  sovereign_bow.reset();
  gate_cut.reset();
  for (std::unique_ptr<Actor>* a : {&herbalist, &guard, &secretary, &sovereign}) {
    if (*a && (*a)->entered()) (*a)->leave();
    a->reset();
  }
  // These pointed at actors that the loop has just destroyed, or at the stage's hero, so they
  // mustn't outlive it.
  minister = court_listener = nullptr;
  walking = waiting = dismissed = false;
  hall_environment = false;
  // Zero stands for no node, as the tests on gate and centre_mark expect.
  court_set = hall = gate = centre_mark = 0;
  bow_time = bow_fall = -1.0;
}

}  // namespace vellmar
