// Stand-ins for the town's parts still to come (see stand_ins.hpp).
#include "game/vellmar/town/stage/stand_ins.hpp"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {

}  // namespace vellmar
