// The one-time load of the village rules, and the village scene in the program's scene library.
#include "game/app/village_rules.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/weather.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace game {

bool load_village_rules() {
  static const bool loaded = [] {
    std::string why;
    if (vellmar::ConfigDB::load(&why) != engine::Error::OK) {
      engine::log_error("CONFIG_LOAD: " + why);
      return false;
    }
    vellmar::Calendar::init();
    vellmar::Weather::init();  // after the calendar
    vellmar::Catalog::init();
    vellmar::Village::init();
    return true;
  }();
  return loaded;
}

void register_village() { vellmar::register_village_scene(FIRST_SCENE); }

}  // namespace game
