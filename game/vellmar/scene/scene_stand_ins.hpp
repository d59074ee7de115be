// Stand-ins for the services other subsystems give the village scene, each under its final name
// and marked with the subsystem that will build it: street pets and the town (town), the dock
// cut-scene and manor stage (story scenes), the building
// books (management pages), and the screens that stay hidden until opened.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/scene/click/village_click.hpp"
#include "game/vellmar/scene/hud/quest_target.hpp"
#include "game/vellmar/story/system_stories.hpp"
#include "game/vellmar/scene/stories/story_stand_ins.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/hud/tracked_quest_hud.hpp"

namespace framework {
class DialogueBox;
}

namespace vellmar {

class Village;
class VillageScene;
class World;
class IsometricView;

class ActiveToolbar;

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
  // Opens on a page about a subject (a site, a resident, a cell, a letter); the page and the
  // subject stay readable, as the real screen's own state would be.
  void open_on(std::string on_page, std::int64_t on_subject = -1, bool may_edit = false,
               std::string on_key = {}) {
    page = std::move(on_page), subject = on_subject, editable = may_edit, key = std::move(on_key);
    ++opens;
    show();
  }
  std::string page, key;
  std::int64_t subject = -1;
  bool editable = false;
  int opens = 0;
};

class VillageFigure;

// The dock arrival cut-scene (stand-in of the story scenes'): never playing, so no passenger
// ever lands; once set up, its wharf host (the guide) stands beside the dock merchant while she
// is ashore (opening/dock_host_stand_in.cpp).
struct DockArrival {
  static constexpr MapPoint HOST_OFFSET{0.8, 0.45};  // the host's mark from the merchant's
  bool active = false;
  bool ready = false;
  VillageScene* scene = nullptr;
  // The host's figure, none until the merchant is first ashore; the scene's view keeps it.
  VillageFigure* host = nullptr;
  std::weak_ptr<void> host_alive;
  void setup(VillageScene& village);
  void tick(double) {}
  // While not playing: the host at her mark and shown when the dock stands unruined and the
  // merchant is ashore, hidden otherwise.
  void sync_residents();
  // The host when she stands there, else none.
  VillageFigure* shown_host() const;
  bool ready_to_begin(double, bool) { return false; }
  bool start_arrival() { return false; }
  void turn_during_greeting(double) {}
  void start_greeting(const std::string&) {}
  void end_greeting() {}
};

// The market town (stand-in of the town's): shown or hidden, where the player arrived, and the
// way home it requests when the player stands on the east trail's last column.
struct TownStage {
  static constexpr MapPoint ARRIVAL{86.0, 44.0};
  static constexpr MapPoint MINE_MOUTH{55.0, -8.0};
  static constexpr MapPoint RETURN{87.0, 44.0};
  bool visible = false;
  bool blocked = false;
  std::int64_t speaker_id = -1;
  bool playing_story = false;
  int ticks = 0;
  int conversation_updates = 0;
  bool exploration_hud = true;
  bool in_room = false;
  double room_zoom = 1.0, zoom = 11.0;
  MapPoint position_2d;     // the player in town cells
  bool spread_arrival = false;
  int starts = 0, closes = 0;
  engine::Signal<> home_requested;
  bool controls_blocked() const { return blocked; }
  void update_conversation_view(double) { ++conversation_updates; }
  // Shows or hides the town's own controls: of them the stand-in has only the belt.
  void set_exploration_hud_visible(bool on);
  // The town's own clock-driven display: the stand-in only counts it, and brings its controls
  // back, as the town runs only while they are not blocked.
  void tick(double, double);
  // The town's own belt (town_belt_stand_in.cpp), mounted on the first start by `make_belt`
  // (the scene, which hosts every belt) and shown with the town's controls; none before.
  ActiveToolbar* belt = nullptr;
  std::function<ActiveToolbar*()> make_belt;
  // Shows the town with the player at the east gate's arrival point, or at the mine mouth.
  void start(bool spread, bool at_mine_mouth);
  // Ends conversations and stories and hides the town.
  void close();
  // The player stepped onto the east trail's last column.
  void request_home() { home_requested.emit(); }
  // The mine mouth and the town's dialogue, as the mine stop's gate asks them (coast hooks).
  bool near_mine_mouth = false;
  bool render_always = true;  // the town's picture updates; off under the expedition
  // The town's shortcut books ("乡识", ...): the one opened last.
  std::string opened_shortcut;
  void open_shortcut(const std::string& id) { opened_shortcut = id; }
  framework::DialogueBox* dialogue = nullptr;  // made on first use, in the scene
};

// The town's dialogue box on the scene (stand-in of the town's; made once, z-layer 24), playing
// one titled page whose choices dismiss it.
framework::DialogueBox* show_town_dialogue(VillageScene& scene, const std::string& title,
                                           const std::string& text,
                                           const std::vector<std::string>& choices);

// The village books of a building (stand-ins of the village management pages': the register
// and the field book), shown over the village with a back button that closes them.
class StandInVillageBook : public StandInScreen {
 public:
  explicit StandInVillageBook(std::string name) : StandInScreen(std::move(name)) {}
  // Opens on the page for the site (the screen's page and subject).
  void open(VillageScene& scene, const std::string& page_id, int at_site);

 protected:
  void _draw(engine::ui::Canvas& c) override;
};

}  // namespace vellmar
