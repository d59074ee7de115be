// The cast's places and looks: the ring of spots round the player and the opening pair's, the
// figure made for a cast entry and how it is dressed, and the residents a cast member stands in
// for, hidden meanwhile.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/hash.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/story/director/village_story_director.hpp"
#include "game/vellmar/town/town_attire.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Angles are measured from +y toward +x, since ring_candidate uses the sine for x and the cosine
// for y. They alternate between the two sides, and with 1.55 just short of a quarter turn they all
// lie on the +y side of the player.
constexpr std::array<double, 5> RING_ANGLES = {0.45, -0.45, 1.05, -1.05, 1.55};
constexpr double RING_RADIUS = 1.05, RING_STEP = 0.16, RING_NEAREST = 0.55, RING_FALLBACK = 1.0;
// Tried in this order, so an earlier offset wins. On open ground the pair is {1.2, 0.2} and {0.1,
// 1.25}, whose x - y values of 1.0 and -1.15 put them on opposite sides of the player.
constexpr std::array<MapPoint, 11> OPENING_OFFSETS = {{{1.2, 0.2},
                                                       {0.1, 1.25},
                                                       {1.1, -0.6},
                                                       {-0.8, 1.0},
                                                       {-1.0, 0.0},
                                                       {0.0, -1.1},
                                                       {1.9, 0.6},
                                                       {1.8, 1.6},
                                                       {2.1, -0.4},
                                                       {-1.7, 0.2},
                                                       {-0.2, 1.8}}};
// Across the screen (x - y): a spot nearer the player's own column than this hides behind or in
// front of the player, and the second spot keeps this far from the first.
constexpr double OPENING_ACROSS = 0.55, OPENING_SPREAD = 0.85;

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// The radius grows with each second index because i / 2 is an integer division: 1.05 for 0 and 1,
// 1.21 for 2 and 3, 1.37 for 4 and 5. Index 5 starts the angles over at 0.45, kept apart from
// index 0 by the larger radius. The index must not be negative.
MapPoint VillageStoryDirector::ring_candidate(MapPoint p, int i) {
  const double a = RING_ANGLES[std::size_t(i % 5)];
  const double r = RING_RADIUS + RING_STEP * std::floor(i / 2);
  return {p.x + std::sin(a) * r, p.y + std::cos(a) * r};
}

// Prefers the avatar's own answer for the candidate and searches cell by cell when that answer is
// less than 0.5 from a taken spot. If the search finds nothing, the first answer is returned even
// though it is crowded.
MapPoint VillageStoryDirector::_free_spot(MapPoint candidate,
                                          const std::vector<MapPoint>& taken) const {
  const Pioneer& avatar = game_->pioneer;
  const auto free = [&taken](MapPoint q) {
    for (const MapPoint t : taken)
      if (distance(q, t) < 0.5) return false;
    return true;
  };
  const MapPoint first = avatar._free_near(candidate);
  if (free(first)) return first;
  // Two candidates may share their nearest free cell: the later one takes the next nearest, in
  // the same rings round its own cell.
  const Cell c{std::clamp(int(std::lround(candidate.x)), 0, Land::W - 1),
               std::clamp(int(std::lround(candidate.y)), 0, Land::H - 1)};
  // Ring 0 is the candidate's own cell, and each later ring is a square one cell farther out.
  for (int r = 0; r < Land::H; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        // Skips the inside of the square, which smaller rings have tested already. Within a ring
        // the lowest y wins, then the lowest x.
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const MapPoint q{double(c.x + dx), double(c.y + dy)};
        if (avatar._fits(q) && free(q)) return q;
      }
    }
  }
  return first;
}

// The kept spots are avoided but not returned. Each new spot joins the taken list at once, so
// later figures keep clear of earlier ones, and the result holds n spots in index order.
std::vector<MapPoint> VillageStoryDirector::_ring(MapPoint p, int n,
                                                  const std::vector<MapPoint>& kept) const {
  std::vector<MapPoint> spots, taken = kept;
  for (int i = 0; i < n; ++i) {
    MapPoint spot = _free_spot(ring_candidate(p, i), taken);
    // The nearest free place can be almost on top of the player. The figure then goes to a fixed
    // distance along its own angle, with no test of ground or neighbours: index 0 lands about
    // (0.43, 0.90) from p.
    if (distance(spot, p) < RING_NEAREST) {
      const double a = RING_ANGLES[std::size_t(i % 5)];
      spot = {p.x + std::sin(a) * RING_FALLBACK, p.y + std::cos(a) * RING_FALLBACK};
    }
    spots.push_back(spot);
    taken.push_back(spot);
  }
  return spots;
}

// Returns two spots, or one or none when the ground is too crowded, so a caller must check the
// size. A test left unset in the ground counts as passed.
std::vector<MapPoint> VillageStoryDirector::opening_spots(MapPoint p, const SpotGround& ground) {
  std::vector<MapPoint> spots;
  double first_across = 0.0;
  for (const MapPoint off : OPENING_OFFSETS) {
    const MapPoint q{p.x + off.x, p.y + off.y};
    if (ground.on_land && !ground.on_land(q)) continue;
    if (ground.fits && !ground.fits(q)) continue;
    if (ground.dry && !ground.dry(q)) continue;
    if (ground.bare && !ground.bare(q)) continue;
    const double across = off.x - off.y;
    if (std::abs(across) < OPENING_ACROSS) continue;
    // With the first spot at 1.0 across, {1.1, -0.6} at 1.7 is refused as a second because 0.7 is
    // within the spread, while {-0.8, 1.0} at -1.8 is accepted.
    if (spots.size() == 1 && std::abs(across - first_across) <= OPENING_SPREAD) continue;
    if (spots.empty()) first_across = across;
    spots.push_back(q);
    if (spots.size() == 2) break;
  }
  return spots;
}

// The role is tested before the id, so a guide entry stays a guide whatever its id. The returned
// pointer does not own the figure: the scene's figure parent does.
VillageFigure* VillageStoryDirector::_spawn_actor(const Value& spec, MapPoint at) {
  const std::string role = engine::get_text(spec, "role");
  const std::string id = engine::get_text(spec, "id");
  std::unique_ptr<VillageFigure> made;
  if (role == "duvivo") {
    made = std::make_unique<VillageFigure>("guide");
  } else if (id == "lin") {
    made = std::make_unique<VillageFigure>("hunter");
    made->look = Hunter::look();
  } else {
    const std::string name = engine::get_text(spec, "name");
    _hide_duplicate_resident(name.empty() ? std::string(UNNAMED_NEIGHBOUR) : name, id);
    const CastDress dress = dress_for(spec, &sim(), wardrobe);
    made = std::make_unique<VillageFigure>("story");
    made->look = dress.appearance;
    // Dress and gear are captured by value because the figure may run this after the function has
    // returned and the local dress is gone.
    made->dress = [dress, gear = gear](Actor& actor) { wear(actor, dress, gear); };
  }
  IsometricView* view = game_->view3d;
  made->view = view;
  made->ground = [view](MapPoint q) { return view ? view->actor_height(q) : 0.0; };
  made->place(at);
  made->play("Idle");
  return game_->figure_parent()->add_child(std::move(made));
}

// Hides all shown residents of that name and records them in hidden_residents, but the map from
// the cast id keeps just the last one, the one a departing visitor can be matched to.
void VillageStoryDirector::_hide_duplicate_resident(const std::string& name, const std::string& id) {
  IsometricView* view = game_->view3d;
  if (name.empty() || !view || !sim().people.is_array()) return;
  std::int64_t last = -1;
  for (const Value& person : sim().people) {
    if (engine::get_text(person, "name") != name) continue;
    const std::int64_t resident = engine::get_int(person, "id", -1);
    // A resident already out of sight is passed over, so it is not recorded as hidden by this
    // scene.
    if (!view->resident_figure_shown(resident)) continue;
    view->show_resident_figure(resident, false);
    hidden_residents.push_back(resident);
    last = resident;
  }
  if (last >= 0) hidden_resident_map[id] = last;
}

// A negative id means the visitor stood in for nobody, and the call then does nothing.
void VillageStoryDirector::_show_resident(std::int64_t resident) {
  if (resident >= 0 && game_->view3d) game_->view3d->show_resident_figure(resident, true);
}

}  // namespace vellmar
