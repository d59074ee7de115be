// SHA-256 through OpenSSL's libcrypto on desktop; our own implementation where it is absent.
#include "engine/core/sha256.hpp"

#include "engine/core/sha256_portable.hpp"

#if !defined(__EMSCRIPTEN__)
#include <openssl/evp.h>
#endif

namespace engine {

std::string sha256_hex(std::string_view text) {
#if defined(__EMSCRIPTEN__)
  return sha256_hex_portable(text);
#else
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
#endif
}

}  // namespace engine
