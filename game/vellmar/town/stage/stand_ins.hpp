// Stand-ins for what the town frame calls of the town's parts still to come, under their final
// names; each says what it stands in for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/value.hpp"
#include "engine/render/types.hpp"


namespace engine::ui {
class Control;
}

namespace vellmar {

class TownStage;


}  // namespace vellmar
