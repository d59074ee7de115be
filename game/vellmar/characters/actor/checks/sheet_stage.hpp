// The paper and the light the figure sheets are drawn under.
#pragma once

#include "engine/render/world.hpp"

namespace vellmar {

// Pale paper behind the figures, a cool sky fill and a warm sun from above the viewer's left.
void light_sheet(engine::World& world);

}  // namespace vellmar
