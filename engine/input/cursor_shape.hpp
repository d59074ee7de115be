// The shapes of the mouse pointer the interface can ask the platform for.
#pragma once

namespace engine {

// ARROW is the system's ordinary pointer; POINTING_HAND marks something that acts on a click.
enum class CursorShape { ARROW, POINTING_HAND };

}  // namespace engine
