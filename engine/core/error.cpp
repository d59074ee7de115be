// Names of the shared error codes.
#include "engine/core/error.hpp"

#include <array>

namespace engine {

namespace {
// Translates between error codes and their names through one table indexed by the code's value.
// The order must therefore follow the enum exactly: a name inserted or moved here alone shifts
// every later one. For example, ERR_FILE_NOT_FOUND stands at index 7, so code 7 gets that name and
// the name gives back 7.
constexpr std::array<std::string_view, 49> NAMES = {
    "OK",
    "FAILED",
    "ERR_UNAVAILABLE",
    "ERR_UNCONFIGURED",
    "ERR_UNAUTHORIZED",
    "ERR_PARAMETER_RANGE_ERROR",
    "ERR_OUT_OF_MEMORY",
    "ERR_FILE_NOT_FOUND",
    "ERR_FILE_BAD_DRIVE",
    "ERR_FILE_BAD_PATH",
    "ERR_FILE_NO_PERMISSION",
    "ERR_FILE_ALREADY_IN_USE",
    "ERR_FILE_CANT_OPEN",
    "ERR_FILE_CANT_WRITE",
    "ERR_FILE_CANT_READ",
    "ERR_FILE_UNRECOGNIZED",
    "ERR_FILE_CORRUPT",
    "ERR_FILE_MISSING_DEPENDENCIES",
    "ERR_FILE_EOF",
    "ERR_CANT_OPEN",
    "ERR_CANT_CREATE",
    "ERR_QUERY_FAILED",
    "ERR_ALREADY_IN_USE",
    "ERR_LOCKED",
    "ERR_TIMEOUT",
    "ERR_CANT_CONNECT",
    "ERR_CANT_RESOLVE",
    "ERR_CONNECTION_ERROR",
    "ERR_CANT_ACQUIRE_RESOURCE",
    "ERR_CANT_FORK",
    "ERR_INVALID_DATA",
    "ERR_INVALID_PARAMETER",
    "ERR_ALREADY_EXISTS",
    "ERR_DOES_NOT_EXIST",
    "ERR_DATABASE_CANT_READ",
    "ERR_DATABASE_CANT_WRITE",
    "ERR_COMPILATION_FAILED",
    "ERR_METHOD_NOT_FOUND",
    "ERR_LINK_FAILED",
    "ERR_SCRIPT_FAILED",
    "ERR_CYCLIC_LINK",
    "ERR_INVALID_DECLARATION",
    "ERR_DUPLICATE_SYMBOL",
    "ERR_PARSE_ERROR",
    "ERR_BUSY",
    "ERR_SKIP",
    "ERR_HELP",
    "ERR_BUG",
    "ERR_PRINTER_ON_FIRE",
};
}  // namespace

std::string_view error_name(Error code) {
  // A negative value becomes a huge index here, so the single bound check below covers both ends.
  auto i = static_cast<std::size_t>(code);
  return i < NAMES.size() ? NAMES[i] : std::string_view("FAILED");
}

Error error_from_name(std::string_view name) {
  for (std::size_t i = 0; i < NAMES.size(); ++i)
    if (NAMES[i] == name) return static_cast<Error>(i);
  // An unknown name cannot be told apart from "FAILED" itself.
  return Error::FAILED;
}

}  // namespace engine
