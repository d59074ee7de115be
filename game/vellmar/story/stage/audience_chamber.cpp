// Reads the baked audience chamber, falling back to building it.
#include "game/vellmar/story/stage/audience_chamber.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/models/story_sets/manor_sets.hpp"
#include "game/vellmar/models/view/baked_mesh.hpp"
#include "game/vellmar/story/stage/chamber_source_key.hpp"

namespace vellmar {

// The baked file must carry this same key to be accepted by audience_chamber().
std::uint32_t audience_source_key() { return CHAMBER_SOURCE_KEY; }

Mesh audience_chamber() {
  std::string bytes;
  // An absent file is only a warning, while one that is present but refused below is logged as an
  // error; both end in the same build.
  if (engine::read_resource(AUDIENCE_BAKED, bytes) != engine::Error::OK) {
    engine::log_warning(std::string("AUDIENCE_BAKED: ") + AUDIENCE_BAKED +
                        " is missing or unreadable; building the chamber now");
    return ManorSets().build("audience");
  }
  Mesh mesh;
  std::string why;
  // On refusal `why` supplies the logged reason and the local `mesh` is abandoned, so callers
  // never receive a partly decoded one.
  if (!view::decode_baked_mesh(bytes, audience_source_key(), mesh, &why)) {
    engine::log_error(std::string("AUDIENCE_BAKED: ") + AUDIENCE_BAKED + " refused (" + why +
                      "); building the chamber now");
    return ManorSets().build("audience");
  }
  return mesh;
}

}  // namespace vellmar
