// The town's story scenes: the cast staged around the player behind a fade, the lines with their
// speaking and listening figures, the walk-off along the lanes, and the two standing guides.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/utf8.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/characters/actor/profession_gear_actor.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/models/village_view/figures/hunter_figure.hpp"
#include "game/vellmar/story/system_stories.hpp"
#include "game/vellmar/town/stage/cast_dress.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_attire.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

constexpr double ENTER_OUT = 0.44, ENTER_IN = 0.52, CLOSE_OUT = 0.4, CLOSE_IN = 0.48;
constexpr double FADE_HOLD = 0.14;
// The cast's points round the player: eight bearings first, then rings, then a column beside.
constexpr std::array<double, 8> PREFERRED_ANGLES = {-2.35, -1.65, -0.95, 2.35,
                                                    0.95,  1.65,  -0.35, 0.35};
// NEAREST keeps a preferred point off the player; SPACING is the gap a ring point must keep from
// the points already chosen.
constexpr double PREFERRED_RADIUS = 1.15, NEAREST = 0.55, SPACING = 0.62;
// Tried in this order, not by size, and the first ring with a fitting point wins. Even the
// smallest, 0.82, lies beyond NEAREST, so ring points need no check against the player.
constexpr std::array<double, 4> RINGS = {1.05, 1.35, 0.82, 1.65};
constexpr int RING_STEPS = 12;
// Seconds per character and the shortest time for a line: 40 characters give 5.2 s, while 10 would
// give 1.3 s and are raised to 2.0 s.
constexpr double LINE_SECONDS = 0.13, LINE_MIN = 2.0;
constexpr engine::Color DEFAULT_INK{0.95f, 0.9f, 0.78f, 1.0f};
// The cap limits only how far a walker moves in one tick; the turn rate works with the full dt.
constexpr double WALK_STEP_CAP = 0.075, WALK_TURN = 12.0;
// Where cast members go that have no better place: the smith's lane and, for a resident key the
// town does not know, a corner of the market street.
constexpr Cell LIU_WHARF_TILE{34, 22};
// A map x: when "liu" starts west of it she heads for the wharf tile, otherwise for RETURN.
constexpr double LIU_WEST_OF = 65.0;
constexpr Cell UNKNOWN_RESIDENT_TILE{62, 33};
// A resident whose present place is this close to the starting point would hardly walk at all, so
// a door is chosen instead.
constexpr double NEAR_START = 1.2;
constexpr MapPoint BOARD_GUIDE_FALLBACK{0.0, 1.05};  // from the notice board
// Absolute map coordinates, unlike the board fallback above, which is an offset.
constexpr MapPoint GATE_GUIDE_FALLBACK{79.8, 44.0};

// A cast member's dressing (cast_dress.hpp).
constexpr std::string_view SKIN_DARK = "b68a73", SKIN_LIGHT = "f8d9c8", SILVER = "c9c4bc";
constexpr std::array<std::string_view, 5> HAIR_TINTS = {"493833", "332926", "5a3629", "383447",
                                                        "634832"};
constexpr double SUN_TONE = 0.85;
constexpr std::string_view COVERING_CAP = "Headwear_H01", HELMET = "Headwear_H03";
constexpr std::int64_t LOOK_SEED = 17;

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Reads two hex digits from offset `at`: "b68a73" at 2 gives "8a", which is 138. A string too
// short for the pair gives 0, as does a pair that doesn't start with a number.
int hex_channel(std::string_view hex, std::size_t at) {
  if (hex.size() < at + 2) return 0;
  const std::string pair(hex.substr(at, 2));
  return int(std::strtol(pair.c_str(), nullptr, 16));
}

MapPoint centre_of(Cell c) { return {double(c.x), double(c.y)}; }

// Cells have their centres on whole coordinates, so rounding finds the cell a point lies in:
// (61.6, 33.2) becomes {62, 33}.
Cell rounded(MapPoint p) { return {int(std::lround(p.x)), int(std::lround(p.y))}; }

// Reads an optional colour array of three or four numbers. A missing or shorter array gives the
// default ink; a single element that is no number falls back alone, so [1, "x", 0.5] becomes (1,
// 0.9, 0.5, 1).
engine::Color ink_of(const Value& entry) {
  const Value* ink = engine::find(entry, "ink");
  if (!ink || !ink->is_array() || ink->size() < 3) return DEFAULT_INK;
  const auto at = [&](std::size_t i, double fallback) {
    return i < ink->size() && (*ink)[i].is_number() ? (*ink)[i].get<double>() : fallback;
  };
  return {float(at(0, 0.95)), float(at(1, 0.9)), float(at(2, 0.78)), float(at(3, 1.0))};
}

// The figure's hinge, the ground point it stands on, as a world point.
glm::dvec3 world_point(const Actor& a) { return {a.position.x, a.position.y, a.position.z}; }

}  // namespace

// Binds the wardrobe's three questions to TownAttire. dress_for() takes them as a parameter and
// copes with empty functions, so it can run with another wardrobe or none.
TownWardrobe TownWardrobe::town() {
  TownWardrobe w;
  w.knows = [](std::string_view bond) { return TownAttire::person(bond) != nullptr; };
  w.look = [](const Value& person) { return TownAttire::look(person); };
  w.keeps_full_hair = [](const Value& look) { return TownAttire::keeps_full_hair(look); };
  return w;
}

// Mixes two six-digit colours channel by channel. SKIN_DARK to SKIN_LIGHT at 0.85 gives red 182 +
// 66 * 0.85 = 238, green 205 and blue 187, so "eecdbb". The clamp keeps each channel at two digits
// when t lies outside 0 to 1, which the seven-byte buffer relies on.
std::string blend_hex(std::string_view from, std::string_view to, double t) {
  char out[7];
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    const int a = hex_channel(from, std::size_t(i) * 2), b = hex_channel(to, std::size_t(i) * 2);
    channels[i] = std::clamp(int(std::lround(a + (b - a) * t)), 0, 255);
  }
  std::snprintf(out, sizeof out, "%02x%02x%02x", channels[0], channels[1], channels[2]);
  return out;
}

// Picks the look from four sources in a fixed order, and the first that yields one wins. Only the
// third, the town's own people, also sets gear and the look that the gear is chosen by.
CastDress dress_for(const Value& spec, Village* sim, const TownWardrobe& town,
                    std::string_view unnamed) {
  CastDress dress;
  const std::string id = engine::get_text(spec, "id");
  const std::string sex = engine::get_text(spec, "sex");
  // 1. Its own look, whole.
  if (const Value* own = engine::find(spec, "appearance"); own && own->is_object() && !own->empty()) {
    dress.appearance = *own;
    return dress;
  }
  // 2. The wharf merchant as she is.
  if (id == "liu" && sim) {
    // A merchant record without a look object doesn't end the search: "liu" then falls through to
    // the town's people and finally to the look drawn from the name.
    const ResidentRecord& merchant = sim->wharf_merchant();
    if (merchant.is_object() && !merchant.empty()) {
      if (const Value* look = engine::find(merchant, "appearance"); look && look->is_object()) {
        dress.appearance = *look;
        return dress;
      }
    }
  }
  // 3. One of the town's people, as the town dresses them.
  const std::string bond = engine::get_text(spec, "bond_id");
  if (!bond.empty() && town.knows && town.look && town.knows(bond)) {
    Value look = town.look({{"id", bond}, {"sex", sex.empty() ? "M" : sex}});
    // The lines below read and write keys on the look, so anything but an object is replaced by an
    // empty one, which then takes the default sun tone, tint 1 and no silver.
    if (!look.is_object()) look = Value::object();
    const double sun = engine::get_real(look, "sun_tone", SUN_TONE);
    const std::int64_t tint = engine::get_int(look, "hair_tint", 1);
    const double silver = engine::get_real(look, "silver", 0.0);
    look["skin_color"] = blend_hex(SKIN_DARK, SKIN_LIGHT, sun);
    // C++ keeps the sign in a remainder, so the extra + 5 brings negative tints into range: 7
    // gives index 2, and -1 gives 4 instead of an index before the array. Silver 0 leaves the tint
    // unchanged.
    look["hair_color"] = blend_hex(HAIR_TINTS[std::size_t(((tint % 5) + 5) % 5)], SILVER, silver);
    const bool full_hair = !town.keeps_full_hair || town.keeps_full_hair(look);
    // The cap belongs to the applied look, yet wear() hides its node afterwards through
    // hide_headwear. The two must be set together, or the cap itself would be seen.
    if (!full_hair) look["headwear"] = COVERING_CAP;
    dress.appearance = look;
    dress.hide_headwear = !full_hair;
    dress.gear = true;
    dress.town_look = look;
    return dress;
  }
  // 4. A look drawn from the name, the same for the same name.
  std::string name = engine::get_text(spec, "name");
  // The fallback decides the hash, so nameless entries given the same `unnamed` text share one
  // look.
  if (name.empty()) name = unnamed.empty() ? id : std::string(unnamed);
  const std::int64_t h = std::int64_t(engine::stable_hash(name));
  Value look = Appearance::random_for_seed(std::llabs(h) + LOOK_SEED);
  // The sex is overwritten before normalising, so normalize() sees the final value. Anything but
  // "F" counts as "M".
  look["sex"] = sex == "F" ? "F" : "M";
  dress.appearance = Appearance::normalize(look);
  return dress;
}

// Puts a finished dress on an actor: the look first, then the hidden cap, then the gear. The gear
// comes as a function, and an empty one leaves the actor in its look alone.
void wear(Actor& actor, const CastDress& dress, const GearDressing& gear) {
  actor.apply_appearance(dress.appearance);
  actor.set_trim_covered_skin(true);
  // The cap is hidden through its node in the actor's world, so an actor that hasn't entered yet
  // skips this step. Enter the actor before dressing it, as _build_town_actor() does.
  if (dress.hide_headwear && actor.entered()) {
    if (engine::Node3D* cap = actor.world()->node(actor.slot("headwear").node)) cap->visible = false;
  }
  if (!dress.gear || !gear) return;
  // The part may be missing from the library; the gear function then receives a null mesh and must
  // accept it.
  const FigurePart* helmet = FigureLibrary::shared().part(HELMET);
  gear(actor, dress.town_look, helmet ? helmet->mesh : nullptr);
}

// --- Playing a story ---------------------------------------------------------------------------

void TownStage::play_town_story(const std::string& story_id, const engine::Value& ctx,
                                const std::string& seen_key, std::function<void()> on_done) {
  // 1. Nothing to play: nothing marked, and whatever follows the story follows at once.
  Value story = SystemStories::load(SystemStories::PATH)
                    ? SystemStories::build(story_id, sim, ctx.is_object() ? ctx : Value::object())
                    : Value::object();
  const Value* lines = engine::find(story, "lines");
  // One guard covers a missing village, a file that didn't load, an unknown story and one without
  // lines. It comes before any state changes, so returning here leaves the town as it was.
  if (!sim || !story.is_object() || story.empty() || !lines || !lines->is_array() ||
      lines->empty()) {
    if (on_done) on_done();
    return;
  }
  // 2. The mark comes first: closing the town mid-story keeps it.
  click_walk.clear();
  stop_hero_motion(*this);
  old_prompt = Value::object();
  if (layer) layer->sync_overlay();
  // A caller may have the story recorded under another key; without one its own id is used.
  Quests::mark_story_seen(*sim, seen_key.empty() ? story_id : seen_key);
  // 3.
  Value actors = Value::array();
  if (const Value* a = engine::find(story, "actors"); a && a->is_array()) actors = *a;
  // One point for each cast entry, matched by index, and found from where the player stands now.
  // An entry for the player uses up its point too, and that point stays empty.
  const std::vector<MapPoint> points =
      _place_story_actors(story_id, std::max(1, int(actors.size())));
  // 4.
  auto participants = std::make_shared<framework::DialogueParticipants>();
  std::string player_name = engine::get_text(sim->player, "name");
  if (player_name.empty()) player_name = engine::get_text(SystemStories::actor_spec("player"), "name");
  (*participants)["player"] = {player_name, {}, std::nullopt};
  // 5.
  const bool board_guide_standing =
      board_guide_actor && world.node(board_guide_actor->root()) &&
      world.node(board_guide_actor->root())->visible;
  // The board introduction skips the fade when its guide already stands there as the whole cast:
  // the story figure takes over her place and yaw, so there is no change to cover.
  const bool fade = !(story_id == "board_intro" && board_guide_standing && actors.size() == 1);
  const double board_guide_yaw = board_guide_actor ? board_guide_actor->yaw : 0.0;
  // 6.
  playing_story = true;
  // Each closure below keeps its own copy of this number. When a later story raises it, the
  // callbacks still pending from the earlier one see a mismatch and return without touching the
  // new scene.
  const std::uint64_t serial = ++story_serial;
  if (story_finished.connected()) story_finished.disconnect();
  std::vector<framework::DialoguePageRecord> turns;
  for (const Value& line : *lines) {
    if (!line.is_object()) continue;
    framework::DialoguePageRecord turn;
    turn.who = engine::get_text(line, "who");
    turn.text = engine::get_text(line, "text");
    turns.push_back(std::move(turn));
  }
  // Remembered from the start, because the player may be in a room by the time the story ends; the
  // finish tests both this and the current room.
  const bool outdoors_story = !room;
  const std::weak_ptr<const char> alive = life_;
  // 7. Staging.
  auto stage = [this, alive, serial, actors, points, participants, story_id,
                board_guide_standing, board_guide_yaw, fade, outdoors_story] {
    // The life token is tested first, since reading story_serial through a stage that is gone
    // would be invalid.
    if (alive.expired() || serial != story_serial) return;
    clear_story_actors();
    // Walkers from an earlier story are dropped as well, so nobody is seen walking off while
    // standing in the new cast.
    clear_departing_actors();
    // Both standing guides step aside for the cast. The sync calls at the end of the story show
    // them again if they are still due.
    if (board_guide_actor)
      if (engine::Node3D* n = world.node(board_guide_actor->root())) n->visible = false;
    if (gate_guide_actor)
      if (engine::Node3D* n = world.node(gate_guide_actor->root())) n->visible = false;
    story_points.clear();
    const glm::dvec3 hero_at{position_2d.x, outdoors_story ? height_at(position_2d) : 0.0,
                             position_2d.y};
    for (std::size_t i = 0; i < actors.size(); ++i) {
      const Value& entry = actors[i];
      if (!entry.is_object()) continue;
      const std::string aid = engine::get_text(entry, "id");
      std::string name = engine::get_text(entry, "name");
      if (name.empty()) name = aid;
      // The map is shared with talk_lines, so names added here reach the dialogue later. The
      // player is left out and keeps the entry made before staging.
      if (aid != "player") (*participants)[aid] = {name, {}, ink_of(entry)};
      const std::string bond = engine::get_text(entry, "bond_id");
      if (!bond.empty()) {
        Quests::register_town_bond(*sim, bond);
        // Keeps the resident's everyday figure from appearing beside the cast figure. It is set
        // before the player is skipped, so a bond on the player's entry counts too.
        story_hidden_bonds.insert(bond);
      }
      if (aid == "player") continue;
      std::unique_ptr<Actor> figure = _build_town_actor(entry);
      if (!figure) continue;
      const MapPoint at = i < points.size() ? points[i] : position_2d;
      if (!figure->entered()) figure->enter(world, room ? space : outdoors);
      figure->position = {float(at.x), float(outdoors_story ? height_at(at) : 0.0), float(at.y)};
      if (story_id == "board_intro" && board_guide_standing) {
        figure->yaw = float(board_guide_yaw);
      } else {
        // Yaw 0 looks along +z and grows towards +x: a player straight to the east gives atan2(1,
        // 0), a quarter turn.
        figure->yaw = float(std::atan2(hero_at.x - at.x, hero_at.z - at.y));
      }
      figure->process(0.0f);
      engine::Node3D mark;
      mark.name = "StoryCentre";
      mark.parent = room ? space : outdoors;
      // The marker sits at the height of the figure's middle. It is a node of its own under the
      // scene, not under the figure, so it has to be removed separately when the figure leaves.
      mark.transform = engine::translation(
          {figure->position.x, figure->position.y + float(HERO_CENTER * ResidentsView::FIGURE_HEIGHT),
           figure->position.z});
      StoryFigure cast;
      cast.marker = world.add(std::move(mark));
      // Must come before the next line, which moves the figure away and leaves the pointer null.
      story_points.push_back(world_point(*figure));
      cast.figure = std::move(figure);
      story_actors[aid] = std::move(cast);
      if (!bond.empty()) story_actor_bonds[aid] = bond;
    }
    // c. The player turns to the first of the cast.
    if (!story_actors.empty() && hero) {
      const Actor& first = *story_actors.begin()->second.figure;
      // story_actors is keyed by id, so its first element needn't be the first of the cast. The
      // loop looks for the lowest index that has a figure, which passes over the player and any
      // entry that got none.
      double best = std::numeric_limits<double>::infinity();
      const Actor* facing = &first;
      for (std::size_t i = 0; i < actors.size(); ++i) {
        const auto it = story_actors.find(engine::get_text(actors[i], "id"));
        if (it != story_actors.end() && double(i) < best) {
          best = double(i);
          facing = it->second.figure.get();
        }
      }
      const double yaw = std::atan2(facing->position.x - position_2d.x,
                                    facing->position.z - position_2d.y);
      hero->yaw = float(yaw);
      // The record follows the figure, so the saved facing agrees with what is shown.
      sim->player["facing"] = yaw;
    }
    // d.
    refresh_residents(*this, 0.0);
    camera_pose(fade);
  };
  // 8. and 9.
  auto finish = [this, alive, serial, on_done, outdoors_story] {
    // The playing flag makes a late call harmless once the story has been closed.
    if (alive.expired() || serial != story_serial || !playing_story) return;
    if (story_finished.connected()) story_finished.disconnect();
    if (hero) hero->end_dialogue_performance();
    const auto clean_up = [this] {
      clear_story_actors();
      // Has to be cleared before the two sync calls, because guide_due() refuses to show a guide
      // while a story plays.
      playing_story = false;
      story_points.clear();
      _sync_board_guide_actor();
      _sync_gate_guide_actor();
      refresh_residents(*this, 0.0);
      camera_pose(true);
    };
    // Outdoors the cast walks away in plain view and on_done follows at once, without waiting for
    // the walkers. If even one member has no path, nobody leaves this way and the closing fade
    // below is used.
    if (outdoors_story && !room && _start_departing_actors()) {
      playing_story = false;
      story_points.clear();
      _sync_board_guide_actor();
      _sync_gate_guide_actor();
      refresh_residents(*this, 0.0);
      if (on_done) on_done();
      return;
    }
    // With figures on stage the clean-up waits for full black and on_done for the end of the fade.
    // A story without figures has nothing to hide and ends directly.
    if (!story_actors.empty()) {
      _run_story_fade(clean_up, on_done, CLOSE_OUT, CLOSE_IN);
      return;
    }
    clean_up();
    if (on_done) on_done();
  };
  auto talk_lines = [this, alive, serial, participants, turns, finish] {
    if (alive.expired() || serial != story_serial) return;
    // Without a dialogue box the lines can't be shown, but the story must still close, or
    // playing_story would stay set and on_done would never run.
    if (!dialogue) {
      finish();
      return;
    }
    // Connected before the conversation starts, so an end signalled during play_conversation()
    // isn't missed.
    story_finished = dialogue->finished.connect(links_, finish);
    story_turns.clear();
    story_turn = 0;
    // Lines without a known speaker still go to the dialogue but are left out here.
    // _on_story_speaker_changed() steps through this list once per speaker, and an extra entry
    // would shift all later lines.
    for (const framework::DialoguePageRecord& t : turns)
      if (t.who && participants->contains(*t.who)) story_turns.push_back(t);
    dialogue->play_conversation(*participants, turns, false);
  };
  if (fade) {
    _run_story_fade(stage, talk_lines, ENTER_OUT, ENTER_IN);
  } else {
    stage();
    talk_lines();
  }
}

// --- Standing points ---------------------------------------------------------------------------

std::vector<MapPoint> TownStage::_place_story_actors(const std::string& story_id, int count) const {
  const MapPoint p = position_2d;
  std::vector<MapPoint> preferred;
  if (story_id == "S02" && !room) {
    // The guide's actual point is preferred, so the story figure appears where the guide was
    // standing. MapPoint's y is the world's z throughout.
    const auto g = gate_guide_point(*this);
    preferred.push_back(g ? MapPoint{g->x, g->z} : GATE_GUIDE_POS);
    preferred.push_back({p.x - 0.85, p.y + 0.7});
    preferred.push_back({p.x - 1.4, p.y + 0.28});
  } else if (story_id == "board_intro" && !room) {
    const auto g = board_guide_point(*this);
    const MapPoint board = TownLayout::NOTICE_BOARD;
    preferred.push_back(g ? MapPoint{g->x, g->z}
                          : MapPoint{board.x + BOARD_GUIDE_OFFSET.x, board.y + BOARD_GUIDE_OFFSET.y});
  } else {
    // Angle 0 points along +y. The bearing -2.35 puts the first member about 0.82 to the left and
    // 0.81 back along y. Neighbouring bearings are at least 0.6 rad apart, about 0.68 at this
    // radius, so these points keep SPACING among themselves without a test.
    for (const double a : PREFERRED_ANGLES)
      preferred.push_back({p.x + std::sin(a) * PREFERRED_RADIUS, p.y + std::cos(a) * PREFERRED_RADIUS});
  }
  std::vector<MapPoint> chosen;
  // Every pass adds exactly one point, which keeps the result in step with the cast. Members
  // beyond the preferred list go straight to the rings.
  for (int i = 0; i < count; ++i) {
    const std::size_t k = std::size_t(i);
    // 2. The preferred point, when free ground off the player.
    if (k < preferred.size() && walkable(*this, preferred[k]) && distance(preferred[k], p) >= NEAREST) {
      chosen.push_back(preferred[k]);
      continue;
    }
    // 3. The rings, each point clear of those already chosen.
    std::optional<MapPoint> found;
    for (const double r : RINGS) {
      for (int s = 0; s < RING_STEPS && !found; ++s) {
        // Twelve steps of 30 degrees starting at -135, with the start shifted by 0.45 rad per
        // member so that they don't all try the same bearing first.
        const double a = -0.75 * std::numbers::pi + 2.0 * std::numbers::pi * s / RING_STEPS + 0.45 * i;
        const MapPoint q{p.x + std::sin(a) * r, p.y + std::cos(a) * r};
        if (!walkable(*this, q)) continue;
        const bool spaced = std::all_of(chosen.begin(), chosen.end(),
                                        [&](MapPoint c) { return distance(c, q) >= SPACING; });
        if (spaced) found = q;
      }
      if (found) break;
    }
    // 4. Beside the player.
    chosen.push_back(found ? *found : MapPoint{p.x - 0.95, p.y + 0.25 * i});
  }
  // When the rings gave nothing the point comes from the column 0.95 to the left: member 0 level
  // with the player, member 2 at +0.5 along y.
  return chosen;
}

// --- The cast's figures ------------------------------------------------------------------------

std::unique_ptr<Actor> TownStage::_build_town_actor(const engine::Value& entry) {
  const std::string id = engine::get_text(entry, "id");
  const std::string role = engine::get_text(entry, "role");
  const std::string sex = engine::get_text(entry, "sex");
  std::unique_ptr<Actor> made;
  // The role is tested before the id, so an entry with this role becomes the guide whatever its
  // id.
  if (role == "duvivo") {
    auto guide = std::make_unique<GuideActor>();
    guide->village_lighting = true;
    guide->apply_appearance(GuideActor::look());
    guide->enter(world, room ? space : outdoors);
    made = std::move(guide);
  } else if (id == "lin") {
    // Made at the origin; the staging moves it to its chosen point afterwards.
    made = Hunter::figure(world, room ? space : outdoors, {0.0f, 0.0f, 0.0f});
  } else {
    made = std::make_unique<Actor>();
    made->village_lighting = true;
    made->scale = figure::WORLD_SCALE;
    // Entered before wear(), which needs the actor's world to hide the cap.
    made->enter(world, room ? space : outdoors);
    const CastDress dress = dress_for(entry, sim, TownWardrobe::town(), UNNAMED_NEIGHBOUR);
    wear(*made, dress, [](Actor& actor, const Value& look, std::shared_ptr<const engine::MeshData> helm) {
      ProfessionGear::apply_to_actor(actor, look, std::move(helm));
    });
  }
  if (made) made->play_motion("Idle");
  return made;
}

// --- Fades -------------------------------------------------------------------------------------

void TownStage::stop_story_fade() {
  // Ends a fade in progress along with its pending steps, then returns the flags and the rectangle
  // to rest. Calling it with no fade running does no harm.
  if (story_fade_tween) story_fade_tween->kill();
  story_fade_tween.reset();
  _story_in_fade = false;
  story_fade_alpha = 0.0;
  if (layer) layer->stop_story_fade();
}

// Fades to black, calls on_black while nothing can be seen, holds, fades back in and then calls
// on_done. A new fade replaces one still running.
void TownStage::_run_story_fade(std::function<void()> on_black, std::function<void()> on_done,
                                double fade_out, double fade_in) {
  // 1. Without a drawn frame the fade takes no time.
  stop_story_fade();
  // Both callbacks run inside this call and in the usual order, so a story also plays through
  // without a display.
  if (!game::has_display() || !layer || !layer->story_fade || !layer->is_inside_tree()) {
    if (on_black) on_black();
    if (on_done) on_done();
    return;
  }
  // 2. Just below the dialogue, so its pages draw over the black.
  _story_in_fade = true;
  engine::ui::ColorRect* rect = layer->story_fade;
  rect->set_z_index(DIALOGUE_LEVEL - 1);
  rect->set_color({0.05f, 0.06f, 0.08f, 0.0f});
  rect->show();
  story_fade_alpha = 0.0;
  // 3.
  const std::weak_ptr<const char> alive = life_;
  // Writes the same colour each time with only the alpha changed, and keeps that alpha in
  // story_fade_alpha.
  const auto set = [this, alive](double a) {
    if (alive.expired() || !layer) return;
    story_fade_alpha = a;
    layer->story_fade->set_color({0.05f, 0.06f, 0.08f, float(a)});
  };
  story_fade_tween = layer->create_tween();
  story_fade_tween->set_trans(engine::TRANS_SINE).set_ease(engine::EASE_IN_OUT);
  story_fade_tween->tween_method(set, 0.0, 1.0, fade_out);
  story_fade_tween->tween_callback([alive, on_black] {
    if (!alive.expired() && on_black) on_black();
  });
  // The hold comes after on_black, so the new scene has a moment to settle before it is revealed.
  story_fade_tween->tween_interval(FADE_HOLD);
  story_fade_tween->set_ease(engine::EASE_OUT);
  story_fade_tween->tween_method(set, 1.0, 0.0, fade_in);
  story_fade_tween->tween_callback([this, alive, on_done] {
    if (alive.expired()) return;
    if (layer) layer->stop_story_fade();
    _story_in_fade = false;
    story_fade_alpha = 0.0;
    story_fade_tween.reset();
    // Called last, after all fade state is reset: on_done may start the next fade, which a later
    // reset would wipe out. That happens when talk_lines finds no dialogue and finishes at once.
    if (on_done) on_done();
  });
}

// --- Speakers ----------------------------------------------------------------------------------

void TownStage::_on_story_speaker_changed(const std::string& aid) {
  if (!playing_story) return;
  story_speaker_id = aid;
  // The pages come in the order of the story's lines that have a speaker in the cast.
  std::string line;
  // Past the end of the list the line stays empty, and the figures then perform for the minimum of
  // 2 seconds.
  if (story_turn < story_turns.size()) line = engine::tr(story_turns[story_turn++].text);
  // Counts code points, not bytes, so accented or non-Latin text doesn't get a longer performance
  // for its encoding.
  const double seconds =
      std::max(LINE_MIN, LINE_SECONDS * double(engine::utf8_to_utf32(line).size()));
  // The whole cast receives the line, with a flag that tells the speaker from the listeners; the
  // player's figure below is treated the same way.
  for (auto& [id, cast] : story_actors)
    if (cast.figure) cast.figure->perform_dialogue_line(line, id == aid, float(seconds));
  if (hero) hero->perform_dialogue_line(line, aid == "player", float(seconds));
}

// --- Walking off -------------------------------------------------------------------------------

std::vector<MapPoint> TownStage::_town_departure_path(const std::string& aid,
                                                      const std::string& bond_id,
                                                      MapPoint start) const {
  // An empty path means that this member can't walk off. Rooms have no lanes, so they always give
  // one.
  if (room || !layout) return {};
  // 1. Where the cast member belongs.
  Cell goal = rounded(RETURN);
  if (aid == "duvivo") {
    goal = rounded(RETURN);
  } else if (aid == "liu") {
    // For example, starting at x = 50 she goes to the wharf lane, and at x = 70 to RETURN.
    goal = start.x < LIU_WEST_OF ? LIU_WHARF_TILE : rounded(RETURN);
  } else if (aid == "lin") {
    goal = rounded(Hunter::STAND);
  } else if (!bond_id.empty()) {
    const TownResidentRecord* who = residents ? residents->find(bond_id) : nullptr;
    if (!who) {
      goal = UNKNOWN_RESIDENT_TILE;
    } else {
      // Where the resident would be at this minute of the day. A pose outdoors gives its own
      // point; one inside a building gives that plot's door.
      const auto pose = TownResidents::position(*who, minute(*this));
      const auto door_of = [this](const std::string& plot) -> std::optional<Cell> {
        const PlotRecord* p = layout->plots.find(plot);
        if (!p) return std::nullopt;
        return p->door;
      };
      std::optional<Cell> at;
      if (pose && pose->room.empty()) at = rounded(pose->point);
      if (pose && !pose->room.empty()) at = door_of(pose->room);
      // With no place, or one within NEAR_START, the door of the job is tried and then that of the
      // home. If neither plot has a door, the goal stays at RETURN.
      if (!at || distance(centre_of(*at), start) <= NEAR_START) {
        at = door_of(who->job);
        if (!at) at = door_of(who->home);
      }
      if (at) goal = *at;
    }
  }
  // 2. A destination off the lanes (a door, the market corner) is reached at the nearest lane
  // cell, else no route could ever end there.
  if (!layout->lanes.contains(goal) && !layout->lanes.empty()) {
    Cell nearest = *layout->lanes.begin();
    double best = std::numeric_limits<double>::infinity();
    for (const Cell c : layout->lanes) {
      const double d = std::hypot(double(c.x - goal.x), double(c.y - goal.y));
      if (d < best) best = d, nearest = c;
    }
    goal = nearest;
  }
  const std::vector<MapPoint> route = layout->route(rounded(start), goal);
  // 3.
  if (route.size() < 2) {
    // Only this member has a way out without a route: a straight line east along y = 44. It runs
    // at least 6.5 and ends no nearer than x = 86, so a start at 78 ends at 86 and one at 82 ends
    // at 88.5.
    if (aid == "duvivo") return {start, {std::max(start.x + 6.5, 86.0), 44.0}};
    return {};
  }
  // 4.
  std::vector<MapPoint> path{start};
  // The route's first cell is left out in favour of the exact start, or the figure would first
  // step to the centre of its own cell.
  path.insert(path.end(), route.begin() + 1, route.end());
  return path;
}

bool TownStage::_start_departing_actors() {
  if (room || story_actors.empty()) return false;
  // All paths are found before anything is moved. A failure here returns with the cast untouched,
  // ready for the closing fade.
  std::map<std::string, std::vector<MapPoint>> paths;
  for (const auto& [aid, cast] : story_actors) {
    if (!cast.figure) return false;
    const auto bond = story_actor_bonds.find(aid);
    std::vector<MapPoint> path = _town_departure_path(
        aid, bond == story_actor_bonds.end() ? std::string() : bond->second,
        {cast.figure->position.x, cast.figure->position.z});
    if (path.size() < 2) return false;
    paths[aid] = std::move(path);
  }
  for (auto& [aid, cast] : story_actors) {
    const auto bond = story_actor_bonds.find(aid);
    const std::string key = bond == story_actor_bonds.end() ? std::string() : bond->second;
    cast.figure->end_dialogue_performance();
    cast.figure->play_travel(false, 1.0f);
    if (!key.empty()) {
      // The bond passes from one hidden set to the other, so the resident stays hidden while the
      // figure walks and reappears when tick_departing_actors() drops it.
      story_hidden_bonds.erase(key);
      departing_hidden_bonds.insert(key);
    }
    Walker w;
    w.figure = std::move(cast.figure);
    w.path = std::move(paths[aid]);
    w.aid = aid;
    w.bond_id = key;
    departing_actors.push_back(std::move(w));
    // The marker stays behind when the figure moves to its Walker, so it is removed here.
    if (cast.marker) world.remove(cast.marker);
  }
  story_actors.clear();
  story_actor_bonds.clear();
  story_hidden_bonds.clear();
  story_speaker_id.clear();
  return true;
}

// Sends any figure off along a path, outside a story as well. The stage takes ownership, and a
// null figure is ignored.
void TownStage::walk_off(std::unique_ptr<Actor> figure, std::vector<MapPoint> path,
                         const std::string& aid, const std::string& bond_id) {
  if (!figure) return;
  if (!figure->entered() && outdoors) figure->enter(world, outdoors);
  Walker w;
  // The tick walks from point `index` to `index + 1`, so the figure's present position has to be
  // the first point.
  w.path.push_back({figure->position.x, figure->position.z});
  w.path.insert(w.path.end(), path.begin(), path.end());
  w.figure = std::move(figure);
  w.aid = aid;
  w.bond_id = bond_id;
  if (!bond_id.empty()) departing_hidden_bonds.insert(bond_id);
  departing_actors.push_back(std::move(w));
}

void TownStage::tick_departing_actors(double dt) {
  // 1. and 2.
  const double step_length = WALK_OFF_SPEED * std::min(dt, WALK_STEP_CAP);
  // A distance from the player that grows with the zoom and, on wide screens, with the aspect.
  // Zoom 10 at aspect 1.6 gives 14.72 + 3.5 = 18.22.
  const double limit = zoom * std::max(1.0, aspect()) * 0.92 + 3.5;
  // Exponential easing makes the turn independent of the frame rate. At 60 frames a second k is 1
  // - exp(-0.2), about 0.18 of the remaining angle each frame.
  const double k = 1.0 - std::exp(-WALK_TURN * dt);
  bool shown_again = false;
  std::vector<Walker> kept;
  for (Walker& w : departing_actors) {
    // 3. A figure gone already, one arrived and one out of view leave; their residents show.
    const auto drop = [&] {
      // Releases only the bond; the figure itself goes when the list is replaced after the loop.
      if (!w.bond_id.empty()) departing_hidden_bonds.erase(w.bond_id);
      shown_again = true;
    };
    if (!w.figure) {
      drop();
      continue;
    }
    Actor& a = *w.figure;
    MapPoint at{a.position.x, a.position.z};
    double step = step_length;
    // Carries what is left of a step past a corner: with 0.3 to go and a point 0.1 away, the
    // walker reaches it and spends 0.2 on the next stretch. A point at distance 0 is taken here
    // too, so the division below never has a zero d.
    while (step > 0.0 && w.index + 1 < w.path.size()) {
      const MapPoint goal = w.path[w.index + 1];
      const double d = distance(at, goal);
      if (d <= step) {
        at = goal;
        ++w.index;
        step -= d;
        continue;
      }
      at = {at.x + (goal.x - at.x) / d * step, at.y + (goal.y - at.y) / d * step};
      step = 0.0;
    }
    if (w.index + 1 >= w.path.size() || distance(at, position_2d) > limit) {
      drop();
      continue;
    }
    const MapPoint next = w.path[w.index + 1];
    const glm::dvec3 from{at.x, 0.0, at.y}, to{next.x, 0.0, next.y};
    a.yaw = float(turn_toward(a.yaw, from, to, k));
    a.position = {float(at.x), float(height_at(at)), float(at.y)};
    // Restarts the walk only if another motion has taken over; doing it each tick would start the
    // stride afresh.
    if (a.motion != "Walk") a.play_travel(false, 1.0f);
    a.process(float(dt));
    kept.push_back(std::move(w));
  }
  departing_actors = std::move(kept);
  // One refresh after the loop serves all walkers that left in this tick, once their bonds are
  // released.
  if (shown_again && residents) refresh_residents(*this, 0.0);
}

void TownStage::clear_departing_actors() {
  for (const Walker& w : departing_actors)
    if (!w.bond_id.empty()) departing_hidden_bonds.erase(w.bond_id);
  // Destroys the walkers where they are. Residents aren't refreshed here, so the caller has to do
  // it, as the staging does at its end.
  departing_actors.clear();
  departing_hidden_bonds.clear();
}

void TownStage::clear_story_actors() {
  // Markers belong to the world and wouldn't disappear with the cast entries, so they go first,
  // while their handles are still known.
  for (auto& [aid, cast] : story_actors)
    if (cast.marker) world.remove(cast.marker);
  story_actors.clear();
  story_actor_bonds.clear();
  story_hidden_bonds.clear();
  story_speaker_id.clear();
}

// --- The standing guides -----------------------------------------------------------------------

namespace {

// Shows the guide on its spot (the fallback when the spot is no ground to stand on), turned as
// given and idling; or hides it.
void stand_guide(TownStage& town, Actor* guide, bool shown, MapPoint spot, MapPoint fallback,
                 double yaw) {
  // A guide that was never made or hasn't entered the world has no node to show, and the sync
  // calls then do nothing.
  if (!guide || !guide->entered()) return;
  engine::Node3D* n = town.world.node(guide->root());
  if (!n) return;
  n->visible = shown;
  if (!shown) return;
  const MapPoint at = walkable(town, spot) ? spot : fallback;
  guide->position = {float(at.x), float(town.height_at(at)), float(at.y)};
  guide->yaw = float(yaw);
  // The idle is started only when needed, so repeated syncs don't set it back to its beginning.
  if (guide->motion != "Idle") guide->play_motion("Idle");
  guide->process(0.0f);
}

// A guide stands only until her story has been seen. She is also absent in showcase mode, without
// a village, for a player who skipped training and while any story plays.
bool guide_due(const TownStage& town, std::string_view story) {
  return !town.showcase_mode && town.sim && engine::get_text(town.sim->player, "training") != "skip" &&
         !Quests::story_seen(*town.sim, story) && !town.playing_story;
}

}  // namespace

void TownStage::_sync_board_guide_actor() {
  const MapPoint board = TownLayout::NOTICE_BOARD;
  const MapPoint spot{board.x + BOARD_GUIDE_OFFSET.x, board.y + BOARD_GUIDE_OFFSET.y};
  // She faces the board.
  const double yaw = std::atan2(board.x - spot.x, board.y - spot.y);
  stand_guide(*this, board_guide_actor.get(), guide_due(*this, "board_intro"), spot,
              {board.x + BOARD_GUIDE_FALLBACK.x, board.y + BOARD_GUIDE_FALLBACK.y}, yaw);
}

void TownStage::_sync_gate_guide_actor() {
  // A yaw of half pi turns this guide towards +x, the east.
  stand_guide(*this, gate_guide_actor.get(), guide_due(*this, "S02"), GATE_GUIDE_POS,
              GATE_GUIDE_FALLBACK, std::numbers::pi / 2.0);
}

}  // namespace vellmar
