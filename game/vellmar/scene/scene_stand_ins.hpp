// Stand-ins for the services other subsystems give the village scene, each under its final name
// and marked with the subsystem that will build it: the dock cut-scene and manor stage (story
// scenes), the expedition's book, and the screens that stay hidden until opened.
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
