// The director's layers and its stories: staging the cast round the player, the lines and who
// speaks them, the frame that keeps everyone turned to the speaker, the story camera, and the end
// with its bonds, walk offs and everything hidden given back.
#include "game/vellmar/story/director/village_story_director.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/tween.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/characters/actor/profession_gear_actor.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using engine::ui::LayoutPreset;
using engine::ui::MouseFilter;

constexpr engine::Color BAR_INK = engine::Color::rgb8(0x12171B);
// Starts fully transparent. A fade takes this colour and changes only its alpha, from 0 to 1 and
// back.
constexpr engine::Color CURTAIN{0.05f, 0.06f, 0.08f, 0.0f};
constexpr engine::Color CAST_INK{0.95f, 0.9f, 0.78f, 1.0f};
constexpr double PLAYER_WEIGHT = 1.2;             // the player's share of the story camera
constexpr MapPoint CAMERA_OFFSET{0.36, 0.36};     // toward the lower screen, above the box
// A line is performed for 0.13 s a character but never under 2 s: 10 characters give 1.3 and are
// raised to 2.0, 20 characters give 2.6.
constexpr double LINE_SECONDS = 2.0, SECONDS_A_CHARACTER = 0.13;

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The yaw from a toward b; 0 for points closer than 0.01.
double facing(MapPoint a, MapPoint b) {
  // x goes first into atan2, so yaw 0 looks along +y and a quarter turn (pi/2) along +x.
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (std::hypot(dx, dy) < 0.01) return 0.0;
  return std::atan2(dx, dy);
}

// An angle turned toward a target along the shorter arc by the factor 1 - e^(-k delta).
double blend_angle(double from, double to, double k, double delta) {
  // fmod leaves a difference within one full turn and the two checks below bring it within half a
  // turn. From 3.0 to -3.0 the raw -6.0 becomes about 0.28, a short turn across pi. The result is
  // not wrapped, which does no harm because the next call reduces the difference again.
  double d = std::fmod(to - from, 2.0 * std::numbers::pi);
  if (d > std::numbers::pi) d -= 2.0 * std::numbers::pi;
  if (d < -std::numbers::pi) d += 2.0 * std::numbers::pi;
  return from + d * (1.0 - std::exp(-k * delta));
}

// Counts the code points of UTF-8 text by skipping continuation bytes (10xxxxxx). A Chinese
// character of three bytes counts once, so a line's timing follows what is read and not its byte
// length.
std::size_t characters(const std::string& text) {
  std::size_t n = 0;
  for (const unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Needs an "ink" array of at least three parts, else the fallback is used whole. A missing fourth
// part gives alpha 1.
engine::Color ink_of(const Value& entry, engine::Color fallback) {
  const Value* ink = engine::find(entry, "ink");
  if (!ink || !ink->is_array() || ink->size() < 3) return fallback;
  const auto part = [&](std::size_t i, double d) {
    return i < ink->size() ? float(engine::to_real((*ink)[i], d)) : float(d);
  };
  return {part(0, fallback.r), part(1, fallback.g), part(2, fallback.b), part(3, 1.0)};
}

// An entry without an id is named by its place in the cast, so the third becomes "npc_2". The
// index must be the one in the full actors list.
std::string id_of(const Value& entry, std::size_t i) {
  const std::string id = engine::get_text(entry, "id");
  return id.empty() ? "npc_" + std::to_string(i) : id;
}

// Returns a reference into the record, which must outlive its use. A missing key or a value that
// is no array gives one shared empty array, so callers can loop without checks.
const Value& list_of(const Value& record, std::string_view key) {
  static const Value none = Value::array();
  const Value* list = engine::find(record, key);
  return list && list->is_array() ? *list : none;
}

// The parent owns the rectangle; the returned pointer is only for later access. It starts hidden
// and takes no mouse input.
engine::ui::ColorRect* layer(engine::ui::Control& parent, const char* name, engine::Color color) {
  auto rect = std::make_unique<engine::ui::ColorRect>(name, color);
  rect->set_mouse_filter(MouseFilter::IGNORE);
  rect->hide();
  return parent.add_child(std::move(rect));
}

framework::GameMenuShell* menu_shell_above(engine::Node* node) {
  for (engine::Node* n = node ? node->parent() : nullptr; n; n = n->parent())
    if (auto* shell = dynamic_cast<framework::GameMenuShell*>(n)) return shell;
  return nullptr;
}

}  // namespace

// Takes the figure's life token along with the pointer. A null figure gets an empty token, which
// counts as expired.
HeldFigure::HeldFigure(VillageFigure* figure)
    : node(figure), alive(figure ? figure->tracker().token() : std::weak_ptr<void>()) {}

// The token is tested before the pointer is followed, since the figure may already be destroyed.
// One queued for deletion counts as gone although its memory is still there.
bool HeldFigure::exists() const {
  return node && !alive.expired() && !node->is_queued_for_deletion();
}

VillageStoryDirector::VillageStoryDirector() : Control("VillageStoryDirector") {
  set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  set_mouse_filter(MouseFilter::IGNORE);
  set_z_index(DRAW_ORDER);
  // Both hooks are plain function members, so they can be replaced before a story is played.
  has_display = [] { return game::has_display(); };
  gear = [](Actor& actor, const Value& look, std::shared_ptr<const engine::MeshData> helm) {
    ProfessionGear::apply_to_actor(actor, look, std::move(helm));
  };
}

VillageStoryDirector::~VillageStoryDirector() = default;

// Must run before any other use that touches the layers. Children are added from back to front:
// bars, dialogue box, then the curtain, so that the curtain can cover the rest.
void VillageStoryDirector::setup(VillageScene& owner_game) {
  game_ = &owner_game;
  top_bar_ = layer(*this, "LetterboxTop", BAR_INK);
  top_bar_->set_anchors_preset(LayoutPreset::TOP_WIDE);
  bottom_bar_ = layer(*this, "LetterboxBottom", BAR_INK);
  bottom_bar_->set_anchors_preset(LayoutPreset::BOTTOM_WIDE);
  // Needs both bars to exist, as it writes the offsets of the two together.
  _set_bar_height(0.0f);
  auto box = std::make_unique<framework::DialogueBox>("StoryDialogue");
  box->show_world = true;
  box->styles = HudArt::dialogue_styles();
  box->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  box->hide();
  dialogue_ = add_child(std::move(box));
  // Both connections carry this node's tracker. The box's signals drive the story from here: each
  // speaker change starts a performance, and the end of the talk leads to the finish.
  dialogue_->speaker_changed.connect(tracker(), [this](std::string id) { _on_speaker(id); });
  dialogue_->finished.connect(tracker(), [this] { _on_finished(); });
  curtain_ = layer(*this, "StoryCurtain", CURTAIN);
  curtain_->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  hide();
}

Village& VillageStoryDirector::sim() const { return game_->sim(); }

MapPoint VillageStoryDirector::player_point() const { return game_->pioneer.point(); }

// The player's yaw lives in the simulation's player record and not in a field here, so the setter
// below writes the same key.
double VillageStoryDirector::player_facing() const {
  return engine::get_real(sim().player, "facing");
}

void VillageStoryDirector::set_player_facing(double yaw) { sim().player["facing"] = yaw; }

std::string VillageStoryDirector::_player_name() const {
  const std::string name = engine::get_text(sim().player, "name");
  return name.empty() ? std::string(DEFAULT_PLAYER_NAME) : name;
}

// Moves the director behind all its siblings in child order, which puts it on top among nodes of
// equal z index.
void VillageStoryDirector::_raise() {
  if (parent()) parent()->move_child(this, parent()->child_count() - 1);
}

// A figure freed meanwhile gives null just as an unknown id does, so callers need one check.
VillageFigure* VillageStoryDirector::figure(const std::string& id) const {
  for (const auto& [key, held] : spawned)
    if (key == id) return held.get();
  return nullptr;
}

void VillageStoryDirector::_remember(const std::string& id, VillageFigure* made) {
  for (auto& [key, held] : spawned) {
    if (key != id) continue;
    // A second entry of one id takes the name; the first figure goes.
    if (VillageFigure* old = held.get()) old->queue_free();
    // Replaced in its old slot, so the staging order of the list stays as it was.
    held = HeldFigure(made);
    return;
  }
  spawned.emplace_back(id, HeldFigure(made));
}

// --- Playing a story -----------------------------------------------------------------------------

void VillageStoryDirector::play_story(const Value& story, std::function<void()> done) {
  // A refused call drops `done` without calling it.
  if (!game_ || active || !story.is_object() || story.empty()) return;
  // Set before the fade begins, so a second call during the transition is refused. No branch of
  // tick knows the transition mode, so until the first line the frame only animates figures.
  active = true;
  mode = "story_transition";
  current_id = engine::get_text(story, "id");
  // Copied because staging and the first line may run from the fade, long after the caller's
  // record has gone.
  current_story = story;
  on_complete = std::move(done);
  active_speaker.clear();
  _clear_spawned();
  game_->stop_duvivo_return();
  game_->pioneer.stop_for_story();
  // 2. The spots round the player.
  const MapPoint p = player_point();
  const Value& cast = list_of(story, "actors");
  // The guide standing near keeps her place (staging, below): no spot is given on it.
  std::vector<MapPoint> kept;
  VillageFigure* own = game_->field_duvivo;
  for (const Value& entry : cast) {
    if (engine::get_text(entry, "role") != "duvivo" || !own || !own->visible()) continue;
    const MapPoint q = game_->duvivo_current_point();
    // The guide keeps her place only between 0.65 and 2.4 from the player. At 1.5 her point is
    // reserved; at 0.4 or 3.0 she is given a spot like the others.
    if (distance(q, p) >= GUIDE_CLOSE && distance(q, p) <= GUIDE_NEAR) kept.push_back(q);
  }
  std::vector<MapPoint> spots;
  // This story with exactly two cast members chooses its spots by the tests on the ground set up
  // here; every other cast uses the ring.
  if (current_id == "S13" && cast.size() == 2) {
    const Land& land = sim().land;
    const World* world = game_->world.get();
    SpotGround ground;
    // A point belongs to the cell its coordinates round to, so (4.6, 7.2) is tested as cell (5,
    // 7). A negative index means off the land.
    const auto cell = [](MapPoint q) { return Land::index({int(std::lround(q.x)), int(std::lround(q.y))}); };
    ground.on_land = [cell](MapPoint q) { return cell(q) >= 0; };
    ground.fits = [this](MapPoint q) { return game_->pioneer._fits(q); };
    ground.dry = [&land](MapPoint q) { return land.bank_height(q) >= -0.04; };
    // Without a world there are no resource spots to avoid, so each point counts as bare.
    ground.bare = [world, cell](MapPoint q) {
      return !world || !world->resource_spots.contains(cell(q));
    };
    spots = opening_spots(p, ground);
    // One spot or none cannot hold the pair, so both are placed again on the ring.
    if (spots.size() < 2) spots = _ring(p, 2, kept);
  } else {
    // One spot for each entry, the player's included, because staging pairs spots and entries by
    // index. An empty cast still asks for one.
    spots = _ring(p, std::max<int>(1, int(cast.size())), kept);
  }
  // 3. The player's own entry.
  participants.clear();
  // The name and ink here are defaults; a cast entry with the id "player" overwrites them in
  // staging.
  participants["player"] = {_player_name(), {}, std::nullopt};
  // 4. No fade only for the guide standing near.
  bool fade = false;
  for (const Value& entry : cast) {
    if (engine::get_text(entry, "id") == "player") continue;
    const bool guide_near = engine::get_text(entry, "role") == "duvivo" && game_->field_duvivo &&
                            game_->field_duvivo->visible() &&
                            distance(game_->duvivo_current_point(), p) <= GUIDE_NEAR;
    // One visitor who must appear out of nowhere is enough to need the dark. With only the player,
    // or the guide already near, staging happens in plain view.
    if (!guide_near) fade = true;
  }
  // 5.
  show();
  _raise();
  game_->sync_world_pause();
  // 6.
  auto stage = [this, p, spots] { _stage(p, spots); };
  auto first = [this] { _first_line(); };
  if (fade) {
    // Staging runs at full black and the first line only after the picture is back. Without a fade
    // the same two steps run in the same order at once.
    fade_transition(stage, first, FADE_OUT, FADE_IN);
  } else {
    stage();
    first();
  }
}

void VillageStoryDirector::_stage(MapPoint p, const std::vector<MapPoint>& spots) {
  if (!active) return;
  // Visitors still walking off from an earlier scene are removed before the new cast is placed.
  clear_departing();
  const Value& cast = list_of(current_story, "actors");
  for (std::size_t i = 0; i < cast.size(); ++i) {
    const Value& entry = cast[i];
    const std::string id = id_of(entry, i);
    const std::string name = engine::get_text(entry, "name");
    if (id == "player") {
      participants["player"] = {name.empty() ? _player_name() : name, {},
                                ink_of(entry, CAST_INK)};
      continue;
    }
    // An entry beyond the spots found stands at the player's own point.
    MapPoint at = i < spots.size() ? spots[i] : p;
    VillageFigure* own = game_->field_duvivo;
    if (engine::get_text(entry, "role") == "duvivo" && own && own->visible()) {
      const MapPoint q = game_->duvivo_current_point();
      const double d = distance(q, p);
      // The same range as in play_story, measured again now, so the point kept free there is the
      // one used here.
      if (d >= GUIDE_CLOSE && d <= GUIDE_NEAR) at = q;
      // The guide's own figure is hidden because a spawned one plays her part; both together would
      // show her twice. The flag tells the clean up to bring her back.
      _show_guide(false);
      hidden_duvivo = true;
    }
    VillageFigure* made = _spawn_actor(entry, at);
    made->yaw = facing(at, p);
    _remember(id, made);
    participants[id] = {name.empty() ? id : name, {}, ink_of(entry, CAST_INK)};
  }
  // The player turns to the first spot.
  if (!spots.empty()) {
    set_player_facing(facing(p, spots.front()));
    // A step of zero applies the new yaw without advancing the animation.
    game_->pioneer.sync_figure(0.0);
  }
  // Comes after the cast is remembered, since each figure counts in the camera's target. It snaps,
  // so the first frame already shows the whole group.
  _camera(0.0, true);
  show();
  _hide_hud();
  _raise();
  // Only stories of tier "S" get the letterbox; for others this call closes bars left open.
  _set_bars(engine::get_text(current_story, "tier") == "S");
  _sync_figures(0.0);
}

void VillageStoryDirector::_first_line() {
  if (!active) return;
  // Set before the conversation starts, because the end of the dialogue is acted on only in this
  // mode and tick turns the figures only in it.
  mode = "story";
  const Value& lines = list_of(current_story, "lines");
  // A story without lines never opens the box, so no finished signal would come; it ends here
  // directly.
  if (lines.empty()) {
    _finish_all();
    return;
  }
  std::vector<framework::DialoguePageRecord> turns;
  for (const Value& line : lines) {
    if (!line.is_object()) continue;
    framework::DialoguePageRecord turn;
    turn.who = engine::get_text(line, "who");
    turn.text = engine::get_text(line, "text");
    turns.push_back(std::move(turn));
  }
  dialogue_->play_conversation(participants, turns, false);
}

void VillageStoryDirector::_on_speaker(const std::string& id) {
  if (!active) return;
  active_speaker = id;
  const std::string text = dialogue_->line() ? dialogue_->line()->text() : std::string();
  const double seconds = std::max(LINE_SECONDS, SECONDS_A_CHARACTER * double(characters(text)));
  // Every figure gets the line, with a flag that is true for the speaker alone, so listeners can
  // react for the same length of time. If the box has no line, the text is empty and the time is 2
  // s.
  for (const auto& [key, held] : spawned)
    if (VillageFigure* f = held.get()) f->perform_dialogue_line(text, key == id, seconds);
}

void VillageStoryDirector::_on_finished() {
  if (!active) return;
  // The box serves both the story and the turnback, so the mode decides what follows. In a
  // transition the signal is ignored.
  if (mode == "turnback_talk") {
    _begin_retreat();
  } else if (mode == "story") {
    _finish_all();
  }
}

void VillageStoryDirector::cancel_or_advance() {
  if (!active || !dialogue_ || !dialogue_->visible()) return;
  // finish_reveal returns true when it completed the typing, and that press is then used up. Only
  // a false result moves to the next line.
  if (!dialogue_->finish_reveal()) dialogue_->advance();
}

// --- The frame -----------------------------------------------------------------------------------

void VillageStoryDirector::tick(double delta) {
  if (!active) return;
  if (mode == "story") {
    _tick_story(delta);
  } else if (mode == "turnback_approach") {
    _tick_approach(delta);
  } else if (mode == "turnback_talk") {
    _tick_talk(delta);
  } else if (mode == "turnback_retreat") {
    _tick_retreat(delta);
  }
  // The figures move and animate although the world stands still.
  _sync_figures(delta);
}

void VillageStoryDirector::_tick_story(double delta) {
  const MapPoint p = player_point();
  VillageFigure* speaker = figure(active_speaker);
  // When the player speaks, or the speaker's figure is gone, there is no figure to face and the
  // player keeps the present yaw.
  if (speaker) set_player_facing(blend_angle(player_facing(), facing(p, speaker->point), 6, delta));
  // The avatar's figure keeps its breath and its turn while the world is stopped.
  game_->pioneer.sync_figure(delta);
  for (const auto& [key, held] : spawned) {
    VillageFigure* f = held.get();
    if (!f) continue;
    // Listeners face the speaker and the speaker faces the player. Without a speaking figure all
    // face the player.
    const MapPoint target = speaker && f != speaker ? speaker->point : p;
    f->yaw = blend_angle(f->yaw, facing(f->point, target), 5, delta);
  }
  _camera(delta, false);
}

void VillageStoryDirector::_sync_figures(double delta) {
  for (const auto& [key, held] : spawned)
    if (VillageFigure* f = held.get()) f->sync_actor(delta);
}

void VillageStoryDirector::_camera(double delta, bool snap) {
  IsometricView* view = game_->view3d;
  World* world = game_->world.get();
  if (!view || !world) return;
  const MapPoint p = player_point();
  // The target is a weighted mean: the player counts 1.2 and each living figure 1. With the player
  // at (10, 10) and one visitor at (12, 10), x is 24 / 2.2 = 10.91, and the offset makes the
  // target about (11.27, 10.36).
  double x = PLAYER_WEIGHT * p.x, y = PLAYER_WEIGHT * p.y, weight = PLAYER_WEIGHT;
  for (const auto& [key, held] : spawned) {
    if (VillageFigure* f = held.get()) {
      x += f->point.x, y += f->point.y;
      weight += 1.0;
    }
  }
  const MapPoint target{x / weight + CAMERA_OFFSET.x, y / weight + CAMERA_OFFSET.y};
  if (snap) {
    world->focus = target;
  } else {
    // Exponential easing keeps the pace independent of the frame rate: 1/60 s covers about 12% of
    // the way left, and two half steps cover as much as one whole.
    const double k = 1.0 - std::exp(-8.0 * delta);
    world->focus = {world->focus.x + (target.x - world->focus.x) * k,
                    world->focus.y + (target.y - world->focus.y) * k};
  }
  // A view not laid out yet has almost no width, so the map frame's size is used when there is
  // one.
  const engine::ui::vec2 area =
      view->size().x > 1.0f || !game_->map_frame ? view->size() : game_->map_frame->size();
  // The fit follows the new focus, and the view's camera is synced last so that it takes up both.
  world->fit({area.x, area.y});
  view->sync_camera();
}

// --- The end -------------------------------------------------------------------------------------

void VillageStoryDirector::_finish_all() {
  // 1. Every bond of the cast, with or without a figure.
  for (const Value& entry : list_of(current_story, "actors")) {
    const std::string bond = engine::get_text(entry, "bond_id");
    if (!bond.empty()) Quests::register_town_bond(sim(), bond);
  }
  // 2. The guide's last placement.
  std::optional<std::pair<MapPoint, double>> guide;
  // Read before the clean up frees her figure, since her way home starts from this point and yaw.
  if (VillageFigure* g = figure("duvivo")) guide = std::make_pair(g->point, g->yaw);
  // 3. The visitors leave, in staging order.
  std::vector<std::int64_t> handed;
  bool stuck = false;
  // The index moves on only when nothing is erased, because an erase shifts the next figure into
  // the same place.
  for (std::size_t i = 0; i < spawned.size();) {
    auto& [key, held] = spawned[i];
    VillageFigure* f = held.get();
    if (key == "duvivo" || !f) {
      ++i;
      continue;
    }
    const auto found = hidden_resident_map.find(key);
    const std::int64_t resident = found != hidden_resident_map.end() ? found->second : -1;
    if (depart_actor(f, key, resident)) {
      // The departure now answers for this resident, so the clean up must not show it while its
      // visitor is still walking.
      if (resident >= 0) handed.push_back(resident);
      // Leaves the list so that _clear_spawned does not free a figure that is walking off.
      spawned.erase(spawned.begin() + std::ptrdiff_t(i));
      continue;
    }
    stuck = true;
    ++i;
  }
  // 4. Everything the scene hid comes back.
  auto clean_up = [this, guide, handed] {
    _clear_spawned();
    for (const std::int64_t r : hidden_residents)
      if (std::find(handed.begin(), handed.end(), r) == handed.end()) _show_resident(r);
    hidden_residents.clear();
    hidden_resident_map.clear();
    _show_hud();
    VillageFigure* own = game_->field_duvivo;
    if (hidden_duvivo && own) {
      if (guide) {
        const MapPoint e = guide->first;
        if (distance(e, game_->duvivo_idle_point()) > HANDOVER) {
          if (e.y > NORTH_ROW) {
            game_->recede_duvivo_north(e, guide->second);
          } else {
            game_->walk_duvivo_home(e, guide->second);
          }
        } else {
          own->place(e);
          own->yaw = guide->second;
          own->play("Idle", 0.14);
        }
      }
      _show_guide(true);
    }
    hidden_duvivo = false;
    _set_bars(false);
  };
  // 5. The story is over.
  auto complete = [this] {
    // Cleared before the pause is synced and before anyone is told, so `done` may start the next
    // story.
    active = false;
    mode.clear();
    // A fade still running needs the director visible for its curtain; the end of that fade hides
    // it.
    if (!fading) hide();
    game_->sync_world_pause();
    // The slot is emptied before the call, so the callback runs once and a new one can be stored
    // from inside it.
    if (auto done = std::exchange(on_complete, {})) done();
    finished.emit(current_id);
  };
  // 6. A visitor without a way off is taken away in the dark.
  if (stuck) {
    // Stops the story's ticking and makes a further finished signal from the box harmless while
    // the screen darkens.
    mode = "story_transition";
    fade_transition(clean_up, complete, END_FADE_OUT, END_FADE_IN);
  } else {
    // Both steps run in the same call here, so the story has ended when _finish_all returns.
    clean_up();
    complete();
  }
}

// Figures are queued for deletion, not destroyed at once, and the handles are dropped right away.
// The runner's handle is cleared too, so it cannot keep pointing at a freed figure.
void VillageStoryDirector::_clear_spawned() {
  for (auto& [key, held] : spawned) {
    if (VillageFigure* f = held.get()) {
      f->end_dialogue_performance();
      f->queue_free();
    }
  }
  spawned.clear();
  duvivo_runner = HeldFigure();
}

void VillageStoryDirector::_show_guide(bool shown) {
  VillageFigure* own = game_->field_duvivo;
  if (!own) return;
  own->set_visible(shown);
  // The view's character follows at once: the frame that would mirror it does not run now.
  own->sync_actor(0.0);
}

// --- The interface hidden for a scene ------------------------------------------------------------

void VillageStoryDirector::_hide_hud() {
  // Gives back what an earlier hide took and empties the list, so controls still hidden from then
  // are seen as visible and recorded again.
  _show_hud();
  std::vector<engine::ui::Control*> candidates;
  if (game_->view3d)
    if (engine::ui::Control* progress = game_->view3d->progress_display())
      candidates.push_back(progress);
  const auto children = [&candidates](engine::ui::Control* of,
                                      std::initializer_list<const engine::ui::Control*> kept) {
    if (!of) return;
    // Only direct children are taken; what lies inside them disappears with its parent.
    for (std::size_t i = 0; i < of->child_count(); ++i) {
      auto* c = dynamic_cast<engine::ui::Control*>(of->child(i));
      if (c && std::find(kept.begin(), kept.end(), c) == kept.end()) candidates.push_back(c);
    }
  };
  // The map frame must stay, as the world is drawn inside it, and so must the director itself.
  children(game_, {game_->map_frame, this});
  // The map frame's own world stays: the view with its figures, the paper wash, the boats.
  children(game_->map_frame, {game_->view3d, game_->wash, game_->fleet_view});
  if (framework::GameMenuShell* shell = menu_shell_above(game_))
    if (auto* pause = dynamic_cast<engine::ui::Control*>(shell->find_child("PauseButton")))
      candidates.push_back(pause);
  for (engine::ui::Control* c : candidates) {
    // Controls already hidden are not recorded, so the later restore does not open a panel that
    // was closed before the scene. It also drops a control listed twice.
    if (!c->visible()) continue;
    c->hide();
    // The token lets the restore skip a control that was freed during the scene.
    hidden_hud.emplace_back(c, c->tracker().token());
  }
}

void VillageStoryDirector::_show_hud() {
  for (auto& [c, alive] : hidden_hud)
    if (!alive.expired()) c->show();
  hidden_hud.clear();
}

// --- The letterbox -------------------------------------------------------------------------------

void VillageStoryDirector::_set_bar_height(float h) {
  bar_height_ = h;
  top_bar_->set_offset(engine::ui::SIDE_TOP, 0.0f);
  top_bar_->set_offset(engine::ui::SIDE_BOTTOM, h);
  // The bottom bar hangs on the lower edge, so its top goes up by a negative offset: height 36
  // gives -36 to 0.
  bottom_bar_->set_offset(engine::ui::SIDE_TOP, -h);
  bottom_bar_->set_offset(engine::ui::SIDE_BOTTOM, 0.0f);
}

void VillageStoryDirector::_set_bars(bool shown) {
  // A movement still running is stopped first, else two tweens would write the height in turn.
  if (bars_tween_) bars_tween_->kill();
  bars_tween_.reset();
  if (shown) {
    _set_bar_height(0.0f);
    top_bar_->show();
    bottom_bar_->show();
    bars_tween_ = create_tween();
    bars_tween_
        ->tween_method([this](double h) { _set_bar_height(float(h)); }, 0.0, BAR_HEIGHT, BARS_IN)
        .set_trans(engine::TRANS_SINE)
        .set_ease(engine::EASE_OUT);
    return;
  }
  if (!top_bar_->visible() && !bottom_bar_->visible()) return;
  bars_tween_ = create_tween();
  // Closing starts from the present height, so bars stopped at 20 while opening shrink from 20
  // without a jump to 36.
  bars_tween_
      ->tween_method([this](double h) { _set_bar_height(float(h)); }, bar_height_, 0.0, BARS_OUT)
      .set_trans(engine::TRANS_SINE)
      .set_ease(engine::EASE_IN_OUT);
  // The bars are hidden only once the height has reached 0.
  bars_tween_->tween_callback([this] {
    top_bar_->hide();
    bottom_bar_->hide();
  });
}

// --- The screen fade -----------------------------------------------------------------------------

void VillageStoryDirector::fade_transition(std::function<void()> on_black,
                                           std::function<void()> on_done, double fade_out_sec,
                                           double fade_in_sec) {
  if (fade_tween_) fade_tween_->kill();
  fade_tween_.reset();
  // Here both callbacks run before the call returns, so callers must have their state ready
  // beforehand.
  if (!has_display || !has_display()) {
    if (on_black) on_black();
    if (on_done) on_done();
    return;
  }
  fading = true;
  show();
  _raise();
  // Moved last among the children so that it covers the bars and the dialogue box.
  move_child(curtain_, child_count() - 1);
  curtain_->set_color(CURTAIN);
  curtain_->show();
  const auto alpha = [this](double a) {
    engine::Color c = CURTAIN;
    c.a = float(a);
    curtain_->set_color(c);
  };
  fade_tween_ = create_tween();
  fade_tween_->tween_method(alpha, 0.0, 1.0, fade_out_sec)
      .set_trans(engine::TRANS_SINE)
      .set_ease(engine::EASE_IN_OUT);
  // Runs at alpha 1, before the hold, so what it changes is never seen happening. With the default
  // times it comes after 0.44 s and the whole fade takes 0.44 + 0.14 + 0.52 = 1.10 s.
  fade_tween_->tween_callback([black = std::move(on_black)] {
    if (black) black();
  });
  fade_tween_->tween_interval(FADE_HOLD);
  fade_tween_->tween_method(alpha, 1.0, 0.0, fade_in_sec)
      .set_trans(engine::TRANS_SINE)
      .set_ease(engine::EASE_OUT);
  fade_tween_->tween_callback([this, done = std::move(on_done)] {
    curtain_->hide();
    // Cleared before `done`, because the end of a story reads it to decide whether to hide the
    // director.
    fading = false;
    // A fade outside a story showed the director only for the curtain. During a story it must stay
    // visible for the dialogue.
    if (!active) hide();
    if (done) done();
  });
}

}  // namespace vellmar
