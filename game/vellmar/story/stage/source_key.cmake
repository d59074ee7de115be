# Writes OUT, a header holding CHAMBER_SOURCE_KEY: the first 32 bits of a SHA-256 over the
# contents of SOURCES (paths separated by "|", taken in sorted order).
string(REPLACE "|" ";" _files "${SOURCES}")
list(SORT _files)
set(_digests "")
foreach(f IN LISTS _files)
  file(SHA256 "${f}" _one)
  string(APPEND _digests "${_one}")
endforeach()
string(SHA256 _all "${_digests}")
string(SUBSTRING "${_all}" 0 8 _key)
set(_text "// Generated at build time from the audience chamber's sources; do not edit.\n#pragma once\n\n#include <cstdint>\n\nnamespace vellmar {\ninline constexpr std::uint32_t CHAMBER_SOURCE_KEY = 0x${_key}u;\n}  // namespace vellmar\n")
file(WRITE "${OUT}" "${_text}")
