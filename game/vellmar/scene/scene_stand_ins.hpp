// Stand-ins for the services other subsystems give the village scene, each under its final name
// and marked with the subsystem that will build it: street pets (town), the dock
// cut-scene and manor stage (story scenes), the expedition's
// book, and the screens that stay hidden until opened.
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
#include "game/vellmar/town/stage/town_stage.hpp"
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

}  // namespace vellmar
