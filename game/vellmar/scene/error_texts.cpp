// The translated names of the error codes a save or a removal can answer.
#include "game/vellmar/scene/error_texts.hpp"

#include <string_view>
#include <utility>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"

namespace vellmar {
namespace {

using engine::Error;

// Pairs error codes with translation keys, which error_text scans from the top. Several codes may
// share one key: ERR_LOCKED, ERR_ALREADY_IN_USE and ERR_FILE_ALREADY_IN_USE all read
// ERROR_TEXT_FILE_IN_USE.
constexpr std::pair<Error, std::string_view> NAMED[] = {
    {Error::FAILED, "ERROR_TEXT_FAILED"},
    {Error::ERR_UNAVAILABLE, "ERROR_TEXT_UNAVAILABLE"},
    {Error::ERR_OUT_OF_MEMORY, "ERROR_TEXT_OUT_OF_MEMORY"},
    {Error::ERR_FILE_NOT_FOUND, "ERROR_TEXT_FILE_NOT_FOUND"},
    {Error::ERR_FILE_NO_PERMISSION, "ERROR_TEXT_FILE_NO_PERMISSION"},
    {Error::ERR_FILE_ALREADY_IN_USE, "ERROR_TEXT_FILE_IN_USE"},
    {Error::ERR_FILE_CANT_OPEN, "ERROR_TEXT_FILE_CANT_OPEN"},
    {Error::ERR_FILE_CANT_WRITE, "ERROR_TEXT_FILE_CANT_WRITE"},
    {Error::ERR_FILE_CANT_READ, "ERROR_TEXT_FILE_CANT_READ"},
    {Error::ERR_FILE_UNRECOGNIZED, "ERROR_TEXT_FILE_UNRECOGNIZED"},
    {Error::ERR_FILE_CORRUPT, "ERROR_TEXT_FILE_CORRUPT"},
    {Error::ERR_CANT_OPEN, "ERROR_TEXT_FILE_CANT_OPEN"},
    {Error::ERR_CANT_CREATE, "ERROR_TEXT_CANT_CREATE"},
    {Error::ERR_ALREADY_IN_USE, "ERROR_TEXT_FILE_IN_USE"},
    {Error::ERR_LOCKED, "ERROR_TEXT_FILE_IN_USE"},
    {Error::ERR_TIMEOUT, "ERROR_TEXT_TIMEOUT"},
    {Error::ERR_INVALID_DATA, "ERROR_TEXT_INVALID_DATA"},
    {Error::ERR_INVALID_PARAMETER, "ERROR_TEXT_INVALID_PARAMETER"},
    {Error::ERR_ALREADY_EXISTS, "ERROR_TEXT_ALREADY_EXISTS"},
    {Error::ERR_DOES_NOT_EXIST, "ERROR_TEXT_FILE_NOT_FOUND"},
    {Error::ERR_BUSY, "ERROR_TEXT_BUSY"},
};

}  // namespace

// Error::OK has no entry, so it would come out as the "other" text; callers rule out success
// first, as the dawn checkpoint does.
std::string error_text(Error error) {
  for (const auto& [code, key] : NAMED)
    if (code == error) return engine::tr(std::string(key));
  // The code's own name is filled into the sentence, so an error without an entry can still be
  // told apart; a new code works before it gets a key.
  return engine::format(engine::tr("ERROR_TEXT_OTHER"), {std::string(engine::error_name(error))});
}

}  // namespace vellmar
