// The residents' pass of the town frame: timetable poses at the render minute, the crowd's
// bodies, the bubbles and the cut-aways.
#include "game/vellmar/town/stage/town_residents_view.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/math3d.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/overlays/intent_bubble.hpp"
#include "game/vellmar/town/stage/town_intent_overlay.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using namespace ResidentsView;

namespace {

constexpr double PI = std::numbers::pi;

int place_in(const std::vector<std::string>& list, const std::string& id) {
  const auto at = std::find(list.begin(), list.end(), id);
  return at == list.end() ? -1 : int(at - list.begin());
}

bool is_pupil(const TownResidentRecord& r) { return place_in(TownResidents::PUPILS(), r.id) >= 0; }

double yaw_of(const engine::Mat4& m) { return std::atan2(m.m[8], m.m[10]); }

IntentEntryRecord fixed_bubble(engine::Vec3 at, std::string_view icon, std::string_view badge,
                               std::string_view tone, std::int64_t priority, double seed) {
  IntentEntryRecord e;
  e.world_pos = at + engine::Vec3{0.0f, float(ADULT_BUBBLE * FIGURE_HEIGHT), 0.0f};
  e.spec = IntentBubble::make(icon, badge, tone, priority, "");
  e.seed = seed;
  return e;
}

// Where a resident is in a room that is not its home and which way it faces; true when it sits
// there (a diner at the eating house's tables, a pupil in the academy).
bool visitor_place(const TownStage& town, const TownResidentRecord& r, TownPoseRecord& pose) {
  if (town.room_id == "food" && pose.activity == "meal") {
    const int seat = std::max(0, place_in(TownResidents::BROWSERS(), r.id)) % 3;
    const double side = seat == 1 ? 1.0 : -1.0;
    pose.point = {1.36 * side, -0.25 + (seat == 2 ? 0.68 : 0.0)};
    pose.yaw = side * PI / 2.0;
    return true;
  }
  if (town.room_id == "hall") {
    if (const int p = place_in(TownResidents::PUPILS(), r.id); p >= 0) {
      pose.point = {-0.92 + 0.86 * (p % 3), -0.15 + 0.7 * (p / 3)};
      pose.yaw = PI;
      return true;
    }
  }
  pose.point = {-0.66 + 0.7 * r.slot, -1.76};
  return false;
}

std::optional<engine::Vec3> shown_at(const TownStage& town, const std::unique_ptr<Actor>& figure) {
  if (!figure || !figure->entered()) return std::nullopt;
  if (!town.world.visible_in_tree(figure->root())) return std::nullopt;
  return figure->position;
}

}  // namespace

std::optional<engine::Vec3> board_guide_point(const TownStage& town) {
  return shown_at(town, town.board_guide_actor);
}

std::optional<engine::Vec3> gate_guide_point(const TownStage& town) {
  return shown_at(town, town.gate_guide_actor);
}

double minute(const TownStage& town) {
  if (!town.sim) return 0.0;
  const double c = town.sim->clock;
  return (c - std::floor(c)) * 1440.0;
}

bool collects_bubbles(const TownStage& town) {
  if (town.showcase_mode || town.playing_story) return false;
  if (town.dialogue && town.dialogue->visible()) return false;
  if (!town.panel_id.empty()) return false;
  if (town.layer) {
    if (town.layer->panel && town.layer->panel->visible()) return false;
    if (town.layer->story_fade && town.layer->story_fade->visible()) return false;
  }
  return true;
}

void refresh_residents(TownStage& town, double dt) {
  // 1. A fresh drawn set, at the render minute: the clock moved on by the step's leftover.
  town.actor_nodes.clear();
  town.actor_points.clear();
  town.stall_seller = -1;
  if (!town.residents || !town.sim || !town.crowd) return;
  const double now = minute(town);
  const double render = std::fmod(now + town.clock_remainder * 1440.0 / Calendar::DAY, 1440.0);
  // 2. Bubbles only in play with nothing over the town.
  const bool bubbles = collects_bubbles(town);
  std::vector<IntentEntryRecord> entries;
  // 3. The crowd's frame through the town's camera.
  const engine::Camera& lens = town.camera.lens;
  town.crowd->begin(lens, float(town.view_width()), float(town.view_height()));
  const MapPoint me = town.position_2d;
  const double reach = town.zoom * std::max(1.0, town.aspect()) * CULL_SCALE + CULL_MARGIN;
  const bool board_guide = !town.room && board_guide_point(town).has_value();
  const bool gate_guide = !town.room && gate_guide_point(town).has_value();
  struct Placed {
    int index;
    TownPoseRecord pose;
    bool sleeping, seated;
  };
  std::vector<Placed> placed;
  placed.reserve(town.residents->people.size());
  // Markers show only for the residents drawn this frame (the close-ups' cut-aways read them).
  for (const engine::NodeId marker : town.resident_figures) {
    if (engine::Node3D* n = town.world.node(marker)) n->visible = false;
  }
  // 4. Each resident in timetable order.
  for (const TownResidentRecord& r : town.residents->people) {
    const int i = r.index;
    if (i < 0 || i >= int(town.resident_figures.size()) ||
        i >= int(town.resident_centres.size()))
      continue;
    const bool own_home = town.room && r.home == town.room_id;
    BedroomRecord* bed = own_home && r.slot < int(town.room->bedrooms.size())
                             ? &town.room->bedrooms[std::size_t(r.slot)]
                             : nullptr;
    // 4.1 Away in the village: never drawn, its bedroom shut.
    if (Visits::away(*town.sim, r.id)) {
      if (bed) town.room->update_lock(*bed, false, me);
      continue;
    }
    // 4.2 Hidden for a story, or standing in for a guide.
    if (town.story_hidden_bonds.contains(r.id) || town.departing_hidden_bonds.contains(r.id))
      continue;
    if ((board_guide && r.id == "home08_1") || (gate_guide && r.id == "home11_1")) continue;
    // 4.3 The timetable's pose.
    std::optional<TownPoseRecord> found = TownResidents::position(r, render);
    if (!found) continue;
    TownPoseRecord pose = *found;
    bool sleeping = false, seated = false;
    if (town.room) {
      // 4.4 Inside: at home by the waking hours, else seated or standing by the room's use.
      if (own_home) {
        const bool at_home = pose.room == town.room_id;
        const bool awake = now >= AWAKE_FROM && now < AWAKE_UNTIL;
        if (bed) town.room->update_lock(*bed, at_home && awake, me);
        if (!at_home) continue;
        pose.moving = false;
        if (!awake && bed) {
          sleeping = true;
          pose.point = bed->pillow;
        } else {
          pose.point = {-0.45 + 0.74 * r.slot, 0.24 + 0.24 * (r.slot % 2)};
        }
      } else {
        if (pose.room != town.room_id) continue;
        pose.moving = false;
        seated = visitor_place(town, r, pose);
      }
    } else {
      // 4.5 Outdoors: not while in a room, nor beyond the picture's reach.
      if (!pose.room.empty()) continue;
      if (std::hypot(pose.point.x - me.x, pose.point.y - me.y) > reach) continue;
    }
    placed.push_back({i, std::move(pose), sleeping, seated});
  }
  for (Placed& p : placed) {
    const TownResidentRecord& r = town.residents->people[std::size_t(p.index)];
    const engine::NodeId marker = town.resident_figures[std::size_t(p.index)];
    // 4.6 The marker's height.
    const double lift = town.room ? (p.sleeping ? PILLOW_HEIGHT : 0.0) : town.height_at(p.pose.point);
    // 4.7 A pupil chatting at the well turns to its partner, a little off the line.
    MapPoint glance = me;
    double facing = p.pose.yaw;
    if (!p.pose.moving && p.pose.activity == "well_chat") {
      const Placed* partner = nullptr;
      double best = std::numeric_limits<double>::infinity();
      for (const Placed& q : placed) {
        if (q.index == p.index || q.pose.moving || q.pose.activity != "well_chat") continue;
        const double d = std::hypot(q.pose.point.x - p.pose.point.x, q.pose.point.y - p.pose.point.y);
        if (d < best) best = d, partner = &q;
      }
      if (partner) {
        glance = partner->pose.point;
        const double dx = glance.x - p.pose.point.x, dy = glance.y - p.pose.point.y;
        facing = std::atan2(dx, dy) + (dx > 0.0 ? CHAT_TURN : -CHAT_TURN);
      }
    }
    // 4.8 The facing eases in, at once for a sleeper or a still frame.
    double yaw = facing;
    if (const engine::Node3D* n = town.world.node(marker); n && dt > 0.0 && !p.sleeping) {
      const double was = yaw_of(n->transform);
      yaw = was + std::remainder(facing - was, 2.0 * PI) * (1.0 - std::exp(-YAW_BLEND * dt));
    }
    const engine::Vec3 at{float(p.pose.point.x), float(lift), float(p.pose.point.y)};
    town.world.set_transform(marker, engine::multiply(engine::translation(at),
                                                      engine::rotation(float(yaw), {0.0f, 1.0f, 0.0f})));
    // 4.9 Drawn this frame.
    if (engine::Node3D* n = town.world.node(marker)) n->visible = true;
    town.actor_nodes[p.index] = marker;
    town.actor_points[p.index] = p.pose.point;
    if (!town.room && p.pose.activity == TownResidents::MARKET_DUTY) town.stall_seller = p.index;
    // 4.10 The crowd's body (a diner or a pupil on its stool); walkers keep step with the
    // village clock.
    const bool pupil = is_pupil(r);
    const double motion = p.pose.moving ? render * Calendar::DAY / 1440.0 : town.seconds;
    CrowdAnchor anchor;
    anchor.node = marker;
    anchor.head = town.resident_centres[std::size_t(p.index)];
    town.crowd->put_walker(anchor, p.index, town.resident_looks[std::size_t(p.index)],
                           p.pose.moving, pupil, motion, p.sleeping, glance, dt, p.seated);
    // 4.11 The bubble over the head.
    if (!bubbles) continue;
    const double dx = p.pose.point.x - me.x, dy = p.pose.point.y - me.y;
    engine::Value person = engine::Value::object();
    person["id"] = r.id;
    person["job"] = r.job;
    engine::Value pose = engine::Value::object();
    pose["activity"] = p.pose.activity;
    pose["next_activity"] = p.pose.next_activity;
    IntentSpecRecord spec = IntentBubble::for_town_resident(
        town.sim, person, pose, p.sleeping, bool(town.room), dx * dx + dy * dy <= NEAR_SQUARED);
    if (!IntentBubble::shown(spec)) continue;
    const double height = p.sleeping ? SLEEPER_BUBBLE
                          : pupil    ? PUPIL_BUBBLE * FIGURE_HEIGHT
                                     : ADULT_BUBBLE * FIGURE_HEIGHT;
    entries.push_back({at + engine::Vec3{0.0f, float(height), 0.0f}, std::move(spec),
                       p.index * SEED_STEP});
  }
  // 5. The bodies go up.
  town.crowd->finish();
  // 6. The guides' and the gate hunter's fixed bubbles.
  if (!town.room && bubbles) {
    if (const auto g = board_guide_point(town))
      entries.push_back(fixed_bubble(*g, "manor", "!", "quest", 96, 8.1));
    if (const auto g = gate_guide_point(town))
      entries.push_back(fixed_bubble(*g, "mine", "!", "quest", 96, 11.1));
    if (town.gate_hunter && town.gate_hunter->entered()) {
      const engine::Node3D* n = town.world.node(town.gate_hunter->root());
      const engine::Vec3 h = town.gate_hunter->position;
      const double dx = h.x - me.x, dy = h.z - me.y;
      if (n && n->visible && dx * dx + dy * dy <= NEAR_SQUARED)
        entries.push_back(fixed_bubble(h, "sword", "", "work", 55, 7.7));
    }
  }
  // 7. Higher priorities first, to the overlay.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return IntentBubble::priority(a.spec) > IntentBubble::priority(b.spec);
  });
  if (TownIntentOverlay* overlay = town.intent_overlay())
    overlay->sync(town, std::move(entries), dt);
  // 8. The cut-aways around the people outdoors.
  if (town.room) return;
  std::vector<engine::NodeId> centres;
  town.cutaway_used.clear();
  for (const auto& [i, marker] : town.actor_nodes) {
    const engine::NodeId centre = town.resident_centres[std::size_t(i)];
    centres.push_back(centre);
    town.cutaway_used.push_back(engine::translation_of(town.world.global_transform(centre)));
  }
  if (town.hero_center) {
    town.cutaway_used.insert(town.cutaway_used.begin(),
                             engine::translation_of(town.world.global_transform(town.hero_center)));
  }
  const float w = float(town.view_width()), h = float(town.view_height());
  town.occlusion.update(lens, w, h, centres, 0.0, town.hero_center);
  town.foliage_cutaway.update(lens, w, h, cutaway_centers(town), float(FOLIAGE_RADIUS));
}

std::vector<engine::Vec3> cutaway_centers(const TownStage& town) {
  // 1. What the building cut-away used last.
  std::vector<engine::Vec3> out = town.cutaway_used;
  // 2. The hero, unless already listed.
  if (town.hero_center && !town.showcase_mode) {
    const engine::Vec3 hero = engine::translation_of(town.world.global_transform(town.hero_center));
    const bool listed = std::any_of(out.begin(), out.end(), [&](const engine::Vec3& c) {
      const engine::Vec3 d = c - hero;
      return d.x * d.x + d.y * d.y + d.z * d.z < 0.0004f;
    });
    if (!listed) out.push_back(hero);
  }
  // 3. The story cast, at their cut-away markers.
  for (const auto& entry : town.story_actors) {
    const engine::NodeId marker = entry.second.marker;
    if (marker != 0 && town.world.node(marker) != nullptr && town.world.visible_in_tree(marker))
      out.push_back(engine::translation_of(town.world.global_transform(marker)));
  }
  // 4. The guides standing in view and the cast walking off, raised to their centres.
  const engine::Vec3 up{0.0f, float(0.6 * FIGURE_HEIGHT), 0.0f};
  if (const auto g = board_guide_point(town)) out.push_back(*g + up);
  if (const auto g = gate_guide_point(town)) out.push_back(*g + up);
  for (const TownStage::Walker& w : town.departing_actors) {
    if (w.figure && w.figure->root() != 0 && town.world.visible_in_tree(w.figure->root()))
      out.push_back(w.figure->position + up);
  }
  return out;
}

}  // namespace vellmar
