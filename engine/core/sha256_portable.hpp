// SHA-256 without OpenSSL; the web build uses it for save checksums.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string sha256_hex_portable(std::string_view text);

}  // namespace engine
