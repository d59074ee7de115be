// Stand-ins for the services other subsystems give the village scene, each under its final name
// and marked with the subsystem that will build it: the avatar and click-walk (player avatar),
// the belt, vital bars and sundial (heads-up display), street pets and the town
// (town), the dock cut-scene and manor stage (story scenes), the story director and its
// catalogue (quests and stories), and the screens that stay hidden until opened.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class Village;
class World;
class IsometricView;

// Player avatar (stand-in): walks the player record by the movement input.
class Pioneer {
 public:
  static constexpr double WALK = 0.88;  // cells a second
  static constexpr double FOOT_RADIUS = 0.105;
  static constexpr double FOCUS_RATE = 12.0;  // the focus follows with 1 - e^(-12 dt)

  Village* sim = nullptr;
  World* world = nullptr;
  // Movement input of this frame (screen directions, length at most 1); the scene fills it from
  // the input layer, tests set it.
  std::function<engine::ui::vec2()> movement;
  // Called after the focus moved, to refit the map.
  std::function<void()> refit;
  int field_target = -1;
  engine::Signal<std::string, std::string> tool_resolved;  // message, key

  MapPoint point() const;
  bool ready() const { return true; }
  // Moves the avatar by the movement input while `controls` holds (not while a click-walk
  // drives it) and moves the world layer's focus toward it.
  void step(double dt, bool controls = true, bool click_walking = false);
  void stop_travel() {}
  // The avatar can stand at the point: its cell and a ring of the foot around it walkable, no
  // bridge rail touched, no chest within 0.25.
  bool _fits(MapPoint p) const;
  // The nearest whole-cell point around the rounded point (clamped to the land) where the avatar
  // fits, searched in square rings; the point itself when none.
  MapPoint _free_near(MapPoint p) const;

 private:
  bool walkable_cell(Cell c) const;
  bool first_ = true;
};

class ActiveToolbar;

// Click-to-walk (stand-in of the player avatar's): walks the cached route to a clicked cell.
class VillageClick {
 public:
  Village* sim = nullptr;
  ActiveToolbar* toolbar = nullptr;
  engine::ui::Label* tip = nullptr;
  engine::ui::Control* marker = nullptr;
  int preview_tile = -1;
  bool preview_valid = false;

  // Adds the destination marker and the tip to the map frame, both hidden.
  void mount(engine::ui::Control& map_frame);
  // Starts walking to the cell; false with the tip "CLICK_UNREACHABLE" when no route leads there.
  bool walk_to(int cell);
  bool has_pending() const { return !route_.empty(); }
  bool tracks_press() const { return false; }
  bool tip_shown() const { return tip && tip->visible(); }
  void cancel();
  void tick(double dt);
  int pending_field() const { return -1; }

 private:
  std::vector<Cell> route_;
  std::size_t next_ = 0;
};

// The hotbar belt (stand-in of the heads-up display's): twelve slots and a toast above them.
class ActiveToolbar : public engine::ui::Control {
 public:
  static constexpr int SLOTS = 12;
  static constexpr double TIP_SECONDS = 1.9;
  static constexpr double REPEAT_GUARD = 1.8;

  ActiveToolbar();
  Village* sim = nullptr;
  engine::ui::Label* toast = nullptr;
  bool world_modal = false;

  void mount();
  // Shows the message above the belt for the duration; nothing for an empty message or for the
  // same text again within 1.8 s while it shows.
  void show_tip(const std::string& message, double seconds = TIP_SECONDS, bool notice = false);
  void show_notice(const std::string& message) { show_tip(message, TIP_SECONDS, true); }
  void set_world_modal(bool active) { world_modal = active; }
  void refresh() {}
  double tip_left() const { return left_; }
  std::vector<std::string> shown;  // every tip shown, in order

 protected:
  void _process(double dt) override;
  void _draw(engine::ui::Canvas& c) override;

 private:
  double left_ = 0.0, age_ = 0.0;
  bool notice_ = false;
};

// Health and stamina bars (stand-in of the heads-up display's).
class VitalHud : public engine::ui::Control {
 public:
  VitalHud();
  void update_state(const Village& sim);

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  double hp_ = 1.0, stamina_ = 1.0;
};

// Sundial clock with the date and the copper counter (stand-in of the heads-up display's).
class SundialClock : public engine::ui::Control {
 public:
  static constexpr float TOTAL_WIDTH = 228.0f;
  static constexpr float TOTAL_HEIGHT = 86.0f;
  SundialClock();
  engine::ui::Control* copper_icon = nullptr;
  engine::ui::Label* copper_label = nullptr;
  engine::ui::Label* date_label = nullptr;
  void update_state(const Village& sim);

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  double clock_ = 0.25;
};

// A street pet (stand-in of the town's): a figure that rests and roams near its home.
class StreetPet : public engine::ui::Control {
 public:
  StreetPet();
  bool is_cat = true;
  MapPoint home, position, target;
  int coat_slot = 0;
  std::int64_t coat_day = 1;
  std::function<bool(MapPoint)> walkable;
  std::function<double(MapPoint)> ground_height;
  IsometricView* view = nullptr;

  void setup(bool cat, MapPoint anchor, std::function<bool(MapPoint)> walkable_test,
             std::function<double(MapPoint)> height, int slot = 0, std::int64_t day = 1);
  void set_coat_day(std::int64_t day) { coat_day = day; }
  // Rests a while, then walks to a walkable point 0.4 to 2.6 from home (up to 8 tries).
  void roam(double dt);

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  double rest_ = 1.0;
  bool walking_ = false;
  std::mt19937 rng_{7};
};

// A screen that stays hidden and inactive until opened (stand-in of its own subsystem's).
class StandInScreen : public engine::ui::Control {
 public:
  explicit StandInScreen(std::string name);
  void open() { show(); }
  void close() { hide(); }
};

// The coastal watch (stand-in of the coast screen's): fights the raid board unseen as the watch
// does. Begin sets the board fighting; then one combat step runs per 0.05 s banked (at most
// 0.25 s banked a frame) until the report, the raid is settled and `settled` hands over to the
// battle report.
class StandInCoastalWatch : public engine::ui::Control {
 public:
  static constexpr double STEP = 0.05;
  static constexpr double MAX_FRAME = 0.25;
  StandInCoastalWatch(Village& sim, std::function<void()> settled);
  void begin();
  double banked() const { return bank_; }

 protected:
  void _process(double dt) override;

 private:
  Village& sim_;
  std::function<void()> settled_;
  double bank_ = 0.0;
  bool begun_ = false;
};

// The dock arrival cut-scene (stand-in of the story scenes'): never ready, never playing.
struct DockArrival {
  bool active = false;
  bool ready = false;
  void tick(double) {}
  void sync_residents() {}
  bool ready_to_begin(double, bool) { return false; }
  bool start_arrival() { return false; }
  void turn_during_greeting(double) {}
  void start_greeting(const std::string&) {}
  void end_greeting() {}
};

// The village story director (stand-in of the quests and stories'): plays only the turnback,
// by walking the player back from the exit into the village.
struct VillageStoryDirector {
  static constexpr double TURNBACK_SECONDS = 1.0;
  Village* sim = nullptr;
  bool active = false;
  bool fading = false;
  std::string turnback;            // the exit kind of the turnback playing
  std::function<void()> finished;  // the scene re-evaluates its world pause
  int turnbacks = 0;

  void tick(double dt);
  void tick_departing(double) {}
  bool depart_actor() { return false; }
  void start_turnback(const std::string& exit_kind, const engine::Value& story);

 private:
  double left_ = 0.0;
};

// The system story catalogue (stand-in of the quests and stories'): the guide's turnbacks.
namespace SystemStories {
// {id, title, tier, venue, priority, actors, lines} for "turnback_town" and "turnback_coast";
// an empty object for any other id.
engine::Value build(const std::string& id, const Village& sim);
}  // namespace SystemStories

// The manor stage (stand-in of the story scenes'): a mode and whether it covers the village.
struct ManorStage {
  std::string mode;  // "home", "rescue", ...
  bool covers_village = false;
  bool controls_enabled = false;
  bool rescue_indoors = false;
  int z_index = 30;
  double village_clock = 0.0;
  void set_village_clock(double clock) { village_clock = clock; }
  void sync_player_gear() {}
};

// The market town (stand-in of the town's).
struct TownStage {
  bool visible = false;
  bool blocked = false;
  std::int64_t speaker_id = -1;
  bool playing_story = false;
  int ticks = 0;
  int conversation_updates = 0;
  bool exploration_hud = true;
  bool controls_blocked() const { return blocked; }
  void update_conversation_view(double) { ++conversation_updates; }
  void set_exploration_hud_visible(bool on) { exploration_hud = on; }
  void tick(double, double) { ++ticks; }
};

}  // namespace vellmar
