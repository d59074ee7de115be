// The hero's walk through the town, the ferry, the counters' reach and the prompt's target.
#include "game/vellmar/town/stage/town_walk.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/anim/animator.hpp"
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/stage/town_pets.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_plan.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using namespace TownWalk;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// All four edges count as inside, unlike the structure test in `walkable`, which is strict.
bool holds(const MapRect& r, MapPoint p) {
  return p.x >= r.left() && p.x <= r.right() && p.y >= r.top() && p.y <= r.bottom();
}

// Zero inside the rectangle. On each axis at most one gap is positive: for x from 2 to 4 and a
// point at x 5, dx is max(-3, 0, 1) = 1.
double rect_distance(const MapRect& r, MapPoint p) {
  const double dx = std::max({r.left() - p.x, 0.0, p.x - r.right()});
  const double dy = std::max({r.top() - p.y, 0.0, p.y - r.bottom()});
  return std::hypot(dx, dy);
}

// A room without a counter has an empty rectangle. The counter functions below ask this first,
// since it also vouches for `town.room` before they read through it.
bool has_counter(const TownStage& town) {
  return town.room && town.room->counter_bounds.size.x > 0.0 &&
         town.room->counter_bounds.size.y > 0.0;
}

// Eases an angle toward another the short way round.
double ease_angle(double from, double to, double weight) {
  // std::remainder brings the difference into -pi to pi. From 3.0 to -3.0 the raw difference is
  // -6.0 and the remainder 0.283, so the figure turns 0.283 radians onward and not 6.0 back. The
  // result isn't wrapped, which does no harm because the next call reduces the difference again.
  return from + std::remainder(to - from, 2.0 * std::numbers::pi) * weight;
}

// Numbers the stalls row by row, four to a row, on the same origin and spacing that
// `market_square` builds with: index 5 is column 1 of row 1.
MapRect stall_rect(int index) {
  const MapPoint c{TownLayout::STALL_ORIGIN.x + (index % 4) * TownLayout::STALL_SPACING.x,
                   TownLayout::STALL_ORIGIN.y + (index / 4) * TownLayout::STALL_SPACING.y};
  return {{c.x - TownLayout::STALL_SIZE.x / 2.0, c.y - TownLayout::STALL_SIZE.y / 2.0},
          TownLayout::STALL_SIZE};
}

std::optional<MapPoint> drawn_point(const TownStage& town, int i) {
  const auto at = town.actor_points.find(i);
  if (at == town.actor_points.end()) return std::nullopt;
  return at->second;
}

InteractionTargetRecord target(std::string_view kind, const std::string& label) {
  InteractionTargetRecord t = engine::Value::object();
  t["kind"] = std::string(kind);
  t["label"] = label;
  return t;
}

// The nearest drawn resident closer than `reach` that passes `keep`, or -1.
template <class Keep>
int nearest_drawn(const TownStage& town, MapPoint p, double reach, Keep keep) {
  // The reach seeds the best distance, so a resident at exactly `reach` is not taken and the first
  // of two equally near ones stays. `keep` runs only for a resident nearer than the best so far.
  int best = -1;
  double best_d = reach;
  for (const auto& [i, q] : town.actor_points) {
    const double d = distance(p, q);
    if (d < best_d && keep(i)) best = i, best_d = d;
  }
  return best;
}

// `p` must be the hero's own position: it ranks the candidates, while `across_table_reach`
// measures from `town.position_2d` whatever is passed here.
int nearest_in_table_reach(const TownStage& town, MapPoint p) {
  int best = -1;
  double best_d = INF;
  for (const auto& [i, q] : town.actor_points) {
    const double d = distance(p, q);
    if (d < best_d && across_table_reach(town, i)) best = i, best_d = d;
  }
  return best;
}

// Needs `town.room` set. The numbered steps are a priority order and the first match returns, so
// moving one changes what the prompt names where reaches overlap.
InteractionTargetRecord indoor_interaction(const TownStage& town) {
  const TownRoom& room = *town.room;
  const MapPoint p = town.position_2d;
  // 1. The way out.
  if (distance(p, TownRoom::EXIT) <= TownRoom::EXIT_REACH)
    return target("exit", engine::tr("TOWN_LEAVE_ROOM"));
  // 2. A bedroom door.
  for (std::size_t b = 0; b < room.bedrooms.size(); ++b) {
    const BedroomRecord& bed = room.bedrooms[b];
    if (distance(p, bed.point) > 0.62) continue;
    // An open door offers closing, even if it is also marked locked. A locked one reads as locked
    // only from outside; from within the bedroom it can be opened.
    const char* action = bed.open                                             ? "TOWN_ROOM_CLOSE"
                         : bed.locked && !TownRoom::inside_bedroom(p, bed) ? "TOWN_ROOM_LOCKED"
                                                                           : "TOWN_ROOM_OPEN";
    InteractionTargetRecord t =
        target("bedroom", engine::format(engine::tr("TOWN_ROOM_ACTION"),
                                         {town.room_owner(int(b)), engine::tr(action)}));
    // The index into `room.bedrooms`, the same number `room_owner` was given for the label.
    t["id"] = std::int64_t(b);
    return t;
  }
  // 3-4. Someone to talk to: the direct partner unless the counter's is clearly nearer.
  const int direct = nearest_drawn(town, p, 0.84, [&](int i) {
    // Residents behind the counter are left out here because `counter_target` finds them by
    // another rule; otherwise they would count as direct partners too.
    return !behind_counter(town, i) && town.awake_and_accessible(i);
  });
  const bool at_counter = has_counter(town) && holds(room.counter_bounds.grown(0.74), p);
  const int across = at_counter ? counter_target(town, p) : -1;
  // The allowance of 0.18 favours the direct partner. With the counter 0.60 away, a partner at
  // 0.75 is still chosen, while one at 0.80 loses because 0.80 is more than 0.78.
  if (direct >= 0 &&
      (across < 0 || distance(p, town.actor_points.at(direct)) <= counter_distance(town, p) + 0.18))
    return town.talk_target(direct);
  if (across >= 0) return town.talk_target(across);
  // 5. Across a table.
  if (const int reach = nearest_in_table_reach(town, p); reach >= 0) return town.talk_target(reach);
  // 6. The room's notice.
  if (distance(p, room.notice_point) <= 0.55 || at_counter) {
    // Reaching this step at the counter means nobody could be talked to across it, so the whole
    // counter then answers with the notice.
    InteractionTargetRecord t = target("inside", "查看 " + room.notice);
    t["id"] = town.room_id;
    return t;
  }
  return InteractionTargetRecord::object();
}

// Also a priority order: the hunter, mine, lodge and board come before people, and people before
// signs, the well, doors and pets. `sim` may be null, so each use of it is guarded.
InteractionTargetRecord outdoor_interaction(const TownStage& town) {
  const MapPoint p = town.position_2d;
  const Village* sim = town.sim;
  // 1-4. The hunter, the mine, the lodge and the board.
  if (distance(p, Hunter::STAND) <= 1.0)
    return target("barter", engine::tr(sim && Hunter::unlocked(*sim) ? "TOWN_HUNTER_TRADE"
                                                                     : "TOWN_HUNTER_TALK"));
  if (near_mine_mouth(town)) return target("range", engine::tr("TOWN_MINE_PROMPT"));
  if (distance(p, TownLayout::HUNTER_LODGE_ENTRANCE) <= 1.2) {
    std::string label = engine::tr("TOWN_VISIT_LU");
    if (sim && Hunter::lodge_open(*sim))
      label = engine::tr(Quests::count(*sim, "hunter_member") > 0 ? "TOWN_COLLECT_LODGE"
                                                                   : "TOWN_JOIN_LODGE");
    return target("hunters", label);
  }
  if (distance(p, TownLayout::NOTICE_BOARD) <= 1.35)
    return target("quest_board", engine::tr("TOWN_BOARD_PROMPT"));
  // 5-7. People: the grain seller first while the stall is open.
  if (town.at_morning_stall() && town.stall_seller >= 0) return town.talk_target(town.stall_seller);
  if (const int near = nearest_drawn(town, p, 0.84, [](int) { return true; }); near >= 0)
    return town.talk_target(near);
  if (const int reach = nearest_in_table_reach(town, p); reach >= 0) return town.talk_target(reach);
  // 8. A signpost.
  for (const TownPlan::Waypost& w : TownPlan::WAYPOSTS) {
    if (distance(p, w.at) < 0.94) {
      InteractionTargetRecord t = target("sign", engine::tr("TOWN_READ_SIGN"));
      // A signpost is identified by its position, not by a name or number.
      t["id"] = engine::Value::array({w.at.x, w.at.y});
      return t;
    }
  }
  // 9. The well.
  if (distance(p, TownLayout::MARKET_WELL) <= 1.15)
    return target("water", engine::tr("TOWN_DRAW_WATER"));
  // 10. A plot's door, or the point inside its court, whichever is nearer; the first plot wins
  // a tie.
  if (town.layout) {
    const PlotRecord* best = nullptr;
    double best_d = 1.05;
    for (const PlotRecord& plot : town.layout->plots) {
      double d = distance(p, {double(plot.door.x), double(plot.door.y)});
      if (const auto at = town.thresholds.find(plot.id); at != town.thresholds.end())
        d = std::min(d, distance(p, at->second));
      // The second half lets in a first plot at exactly 1.05. After that only a strictly nearer
      // plot replaces it, which is how the first one wins a tie.
      if (d < best_d || (d == best_d && !best)) best = &plot, best_d = d;
    }
    if (best) {
      // A plot with an empty kind is an open place without a house, so it is viewed and not
      // entered.
      const bool building = !best->kind.empty();
      InteractionTargetRecord t =
          target("door", engine::format(engine::tr(building ? "TOWN_ENTER_PLOT" : "TOWN_VIEW_PLOT"),
                                        {plot_title(best->id)}));
      t["id"] = best->id;
      return t;
    }
  }
  // 11. A street pet.
  return pet_target(town);
}

}  // namespace

bool walkable(const TownStage& town, MapPoint p) {
  if (town.room) return town.room->accepts(p);
  if (!town.layout) return false;
  if (!town.layout->passable(TownLayout::cell_from(p.x, p.y))) return false;
  for (const MapRect& r : town.structures) {
    const MapRect g = r.grown(STRUCTURE_MARGIN);
    // The comparisons are strict, so a hero standing exactly on the grown edge is still on
    // walkable ground and can slide along it.
    if (p.x > g.left() && p.x < g.right() && p.y > g.top() && p.y < g.bottom()) return false;
  }
  return true;
}

void move_hero(TownStage& town, double dt) {
  const bool blocked = town.controls_blocked();
  const double rate = town.travel_rate();
  // A long frame is cut and a negative one counts as zero: a dt of 0.2 walks 0.075 seconds' worth,
  // which keeps a single step from leaping over a thin obstacle.
  const double step_time = std::min(LONGEST_STRIDE, std::max(0.0, dt));
  // 1. The screen direction turned into the town's: screen right walks +x -y, down +x +y.
  engine::ui::vec2 s = !blocked && town.movement ? town.movement() : engine::ui::vec2{0.0f};
  const double sl = std::hypot(double(s.x), double(s.y));
  MapPoint dir{0.0, 0.0};
  if (sl > 1e-6) {
    // Only the direction of the input survives; a half-tilted stick walks at the same pace as a
    // full one.
    const double sx = s.x / sl, sy = s.y / sl;
    // A turn by an eighth of a circle. Screen right (1, 0) gives (1, -1) and screen down (0, 1)
    // gives (1, 1); both are then brought back to length one.
    const double tx = sx + sy, ty = sy - sx, tl = std::hypot(tx, ty);
    dir = {tx / tl, ty / tl};
  }
  // 2. Walking or running, never further than LONGEST_STRIDE seconds' worth.
  bool running = !blocked && town.sprinting && town.sprinting();
  double pace = (running ? figure::RUN_PACE : figure::WALK_PACE) * rate;
  MapPoint stride{dir.x * pace * step_time, dir.y * pace * step_time};
  // 3. Input drops the click path; otherwise the path leads, at a run.
  bool on_path = false;
  // Blocked controls leave `s` at zero, so they neither drop the click path nor advance it. It
  // resumes once the controls are free.
  if (sl > 1e-6) {
    town.click_walk.clear();
  } else if (town.click_walk.active() && !blocked) {
    const MapPoint off = town.click_walk.advance(town.position_2d, dt, PATH_TOLERANCE);
    const double ol = std::hypot(off.x, off.y);
    if (ol > 1e-12) {
      on_path = true;
      running = true;
      pace = figure::RUN_PACE * rate;
      dir = {off.x / ol, off.y / ol};
      const double most = pace * step_time;
      // The offset is shortened without changing its direction: (0.3, 0.4) is 0.5 long, and with
      // 0.1 allowed it becomes (0.06, 0.08).
      stride = ol <= most ? off : MapPoint{off.x * most / ol, off.y * most / ol};
    }
  }
  // 4. A path's point is taken whole when walkable; otherwise the hero slides, x then y.
  const MapPoint from = town.position_2d;
  MapPoint to{from.x + stride.x, from.y + stride.y};
  if (!(on_path && walkable(town, to))) {
    to = from;
    if (stride.x != 0.0 && walkable(town, {from.x + stride.x, from.y})) to.x += stride.x;
    // Tested from the x already accepted, so the point finally reached has itself passed
    // `walkable`. Testing both axes from `from` could let the hero cut into a corner that blocks
    // only the diagonal.
    if (stride.y != 0.0 && walkable(town, {to.x, from.y + stride.y})) to.y += stride.y;
  }
  town.position_2d = to;
  // 5. The hero turns toward the direction.
  if (town.sim && (dir.x != 0.0 || dir.y != 0.0)) {
    const double now = engine::get_real(town.sim->player, "facing", 0.0);
    // Facing 0 looks along +y and a quarter turn along +x, hence x before y. The wished direction
    // is used, so the hero also turns toward a wall that stops him.
    const double want = std::atan2(dir.x, dir.y);
    // The exponential makes the turn independent of the frame rate: at 60 frames a second one
    // frame closes about 22 percent of the gap, and two half-length frames close the same.
    town.sim->player["facing"] = ease_angle(now, want, 1.0 - std::exp(-YAW_BLEND * dt));
  }
  // 6. The gait, its feet paced by the ground actually covered.
  const double moved = distance(from, to);
  if (town.hero && town.hero->entered()) {
    const std::string clip = running ? "ProjectWalk" : "Walk";
    // Ground covered decides, not input: a hero pushing against a wall idles.
    animate(*town.hero, town.hero_motion, clip, moved > 0.0001);
    if (moved > 0.0001 && dt > 0.0) {
      if (engine::Animator* a = town.hero->animator()) {
        engine::ClipPlayer& player = a->player();
        // A clip the player doesn't have falls back to a length and stride of 1, so the cadence
        // can still be worked out.
        const auto c = player.find(clip);
        const float length = c ? c->length : 1.0f;
        const float stride_units = c ? float(c->meta(figure::STRIDE_KEY, 1.0)) : 1.0f;
        float speed = 1.0f;
        if (stride_units > 0.0f && town.hero->scale > 0.0f)
          speed = figure::cadence(running, length, stride_units, town.hero->scale);
        // Scales the cadence by covered over expected distance: sliding at half pace slows the
        // feet to half. The divisor can't be zero, since dt is positive here and ground was
        // covered only with a positive pace.
        player.set_speed_scale(float(speed * moved / (pace * dt)));
      }
    }
    // 7. The hero carries the belt's item.
    if (town.sim) town.hero->show_carried(engine::get_text(hotbar_item(*town.sim), "item"));
  }
}

bool take_east_exit(TownStage& town) {
  if (town.room || town.home_asked) return false;
  const Cell c = TownLayout::cell_from(town.position_2d.x, town.position_2d.y);
  if (!TownLayout::EAST_TRAIL.contains(c) || c.x != HOME_COLUMN) return false;
  // Set before the request so that the following frames on the same column return false and don't
  // ask again.
  town.home_asked = true;
  town.click_walk.clear();
  town.request_home();
  return true;
}

std::vector<MapPoint> map_walk_route(const TownStage& town, MapPoint start, MapPoint destination) {
  std::vector<MapPoint> route = town.streets.path(start, destination, true);
  // The start goes in front only of a route that exists, so an empty result keeps meaning that
  // there is none.
  if (!route.empty()) route.insert(route.begin(), start);
  return route;
}

void update_boat(TownStage& town, bool play_foley) {
  if (!town.boat) return;
  Ferry& boat = *town.boat;
  engine::Node3D* node = town.world.node(boat.node);
  // 1. Afloat for the first 47 seconds of every period.
  const double trip = std::fmod(std::max(0.0, town.seconds), BOAT_PERIOD);
  const double progress = trip / BOAT_AFLOAT;
  const bool afloat = progress < 1.0;
  if (node) node->visible = afloat;
  if (boat.fisher && boat.fisher->entered()) {
    if (engine::Node3D* f = town.world.node(boat.fisher->root())) f->visible = afloat;
  }
  if (!afloat) {
    // Forgets the stroke while the ferry is away, so its return starts a new count without a
    // sound.
    town.last_oar_cycle = -1;
    return;
  }
  // 2. Down the river in even periods, back up it in odd ones.
  const bool back = std::int64_t(std::floor(town.seconds / BOAT_PERIOD)) % 2 == 1;
  double y = BOAT_NORTH + (BOAT_SOUTH - BOAT_NORTH) * progress;
  // 63 is the sum of the two ends, -3 and 66, so the mirrored run starts at 66 and ends at -3.
  if (back) y = 63.0 - y;
  const double ahead = y + (back ? -0.3 : 0.3);
  // 3. On the river's centre line at the waterline, bobbing, facing along the stream.
  const double x = TownLayout::river_center(y);
  const double bob = Terrain::WATERLINE + 0.016 * std::sin(trip * 3.2);
  boat.runs_cycle = false;
  boat.place({float(x), float(bob), float(y)},
             float(-std::atan2(ahead - y, TownLayout::river_center(ahead) - x)));
  // 4. The stroke.
  const double stroke = trip * BOAT_STROKE;
  boat.set_stroke(stroke, 1.0);
  if (boat.rowing) boat.rowing->stroke = float(stroke);
  // 5. Each new stroke is heard near the player; the stroke it reappears on never is.
  const int count = int(std::floor((stroke + 0.12 * std::numbers::pi) / (2.0 * std::numbers::pi)));
  // Only a step of exactly one is heard. A jump in the clock over several strokes stays silent.
  if (play_foley && town.last_oar_cycle >= 0 && count == town.last_oar_cycle + 1) {
    const double dx = x - town.position_2d.x, dy = y - town.position_2d.y;
    if (dx * dx + dy * dy < OAR_HEARD_SQUARED) {
      if (town.cue) town.cue("oar", {float(x), float(bob), float(y)});
      boat.water_rings();
    }
  }
  // Calls without foley keep the count at -1, so the first call with it only records the stroke.
  town.last_oar_cycle = play_foley ? count : -1;
}

void animate(Actor& figure, std::string& current, std::string_view moving_clip, bool moving) {
  const std::string want = moving ? std::string(moving_clip) : std::string("Idle");
  if (want == current) return;
  current = want;
  if (figure.entered()) figure.play_motion(want, float(CLIP_BLEND));
  // Walking leaves the player's speed scaled to the ground covered; without the reset the idle
  // clip would run at that speed.
  if (!moving) {
    if (engine::Animator* a = figure.animator()) a->player().set_speed_scale(1.0f);
  }
}

void stop_hero_motion(TownStage& town) {
  if (!town.hero) return;
  animate(*town.hero, town.hero_motion, "Idle", false);
  // Repeated here because `animate` returns early when "Idle" is already the current clip and
  // would leave the speed as it is.
  if (engine::Animator* a = town.hero->entered() ? town.hero->animator() : nullptr)
    a->player().set_speed_scale(1.0f);
}

bool near_mine_mouth(const TownStage& town) {
  if (town.room) return false;
  const MapPoint m = TownLayout::MINE_MOUTH, p = town.position_2d;
  return p.x >= m.x + MINE_CORNER_OFFSET.x && p.x < m.x + MINE_FAR_OFFSET.x &&
         p.y >= m.y + MINE_CORNER_OFFSET.y && p.y < m.y + MINE_FAR_OFFSET.y;
}

bool behind_counter(const TownStage& town, int resident) {
  if (!has_counter(town)) return false;
  const auto p = drawn_point(town, resident);
  if (!p) return false;
  const MapRect& c = town.room->counter_bounds;
  // Behind means the side of smaller y, with 0.05 to spare and half a unit past either end. With
  // the counter's top at 2.0, a resident at y 2.04 counts and one at 2.06 does not.
  return p->y <= c.top() + 0.05 && p->x >= c.left() - 0.5 && p->x <= c.right() + 0.5;
}

double counter_distance(const TownStage& town, MapPoint p) {
  if (!has_counter(town)) return INF;
  return rect_distance(town.room->counter_bounds, p);
}

int counter_target(const TownStage& town, MapPoint p) {
  if (!has_counter(town)) return -1;
  int best = -1;
  double best_d = INF;
  for (const auto& [i, q] : town.actor_points) {
    if (!behind_counter(town, i) || !town.awake_and_accessible(i)) continue;
    const double d = distance(p, q);
    if (d < best_d) best = i, best_d = d;
  }
  // The fallback has passed neither test above and need not have an entry in `actor_points`; look
  // its position up with care.
  return best >= 0 ? best : town.shopkeeper();
}

bool across_table_reach(const TownStage& town, int resident) {
  const auto q = drawn_point(town, resident);
  if (!q || !town.awake_and_accessible(resident)) return false;
  const MapPoint p = town.position_2d;
  if (town.room) {
    if (!town.room) return false;
    if (behind_counter(town, resident)) {
      if (!holds(town.room->counter_bounds.grown(0.95), p)) return false;
      // Along the counter, 1.65 sideways is enough whatever the depth between the two; otherwise
      // the straight distance must be within 2.35.
      return std::abs(p.x - q->x) <= 1.65 || distance(p, *q) <= 2.35;
    }
    if (town.room_id != "food" || distance(p, *q) > 1.85) return false;
    for (const double cx : {-DINING_X, DINING_X}) {
      // Grown by 0.85, the table at x 1.9 reaches from x 0.71 to 3.09 and from y -1.31 to 1.51.
      // Hero and resident must both be in the same table's rectangle, so nobody talks from one
      // table to the other.
      const MapRect table = MapRect{{cx - DINING_HALF, DINING_FRONT}, {2.0 * DINING_HALF, DINING_DEPTH}}
                                .grown(0.85);
      if (holds(table, p) && holds(table, *q)) return true;
    }
    return false;
  }
  // The open morning stall needs no distance check of its own; `at_morning_stall` decides.
  if (resident == town.stall_seller && town.at_morning_stall()) return true;
  if (distance(p, *q) > 2.25) return false;
  // Eight is the two rows of four that `market_square` sets up; a change there must be made here
  // and in `stall_rect` as well.
  for (int s = 0; s < 8; ++s) {
    const MapRect stall = stall_rect(s).grown(0.85);
    if (holds(stall, p) && holds(stall, *q)) return true;
  }
  return false;
}

InteractionTargetRecord current_interaction(const TownStage& town) {
  // Comes first so that neither branch can offer a target while the controls are held.
  if (town.controls_blocked()) return InteractionTargetRecord::object();
  if (town.room) {
    if (!town.room) return InteractionTargetRecord::object();
    return indoor_interaction(town);
  }
  return outdoor_interaction(town);
}

std::string plot_title(std::string_view plot_id) {
  return engine::tr(TownLayout::plot_title(plot_id));
}

}  // namespace vellmar
