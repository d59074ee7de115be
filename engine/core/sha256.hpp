// SHA-256 of a text, as lower-case hexadecimal (64 characters).
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string sha256_hex(std::string_view text);

}  // namespace engine
