// The player's words for an error code, shown in the save messages ("SAVE_FAILED",
// "DAWN_SAVE_FAILED", "SAVE_DELETE_FAILED").
#pragma once

#include <string>

#include "engine/core/error.hpp"

namespace vellmar {

// The translated name of the code; codes without a text of their own read "ERROR_TEXT_OTHER"
// with the code's name.
std::string error_text(engine::Error error);

}  // namespace vellmar
