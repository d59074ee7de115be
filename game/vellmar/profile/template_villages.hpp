// TemplateVillages: the six packaged template villages, built through the simulation's rules.
#pragma once

#include <string_view>

#include "engine/core/value.hpp"

namespace vellmar::TemplateVillages {

// The section map of a template ({"village": section with its summary}) for one of the
// profile's template ids; an empty object for any other key. Needs the configuration loaded.
// The same key always gives the same bytes.
engine::Value build(std::string_view key);

}  // namespace vellmar::TemplateVillages
