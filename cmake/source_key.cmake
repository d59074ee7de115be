# Writes OUT, a header holding the constant NAME: the first 32 bits of a SHA-256 over the contents
# of SOURCES (paths separated by "|", taken in sorted order). WHAT names the sources in the
# header's first line. Baked files carry such a key, so a file baked by other code is refused.
string(REPLACE "|" ";" _files "${SOURCES}")
list(SORT _files)
set(_digests "")
foreach(f IN LISTS _files)
  file(SHA256 "${f}" _one)
  string(APPEND _digests "${_one}")
endforeach()
string(SHA256 _all "${_digests}")
string(SUBSTRING "${_all}" 0 8 _key)
set(_text "// Generated at build time from ${WHAT}; do not edit.\n#pragma once\n\n#include <cstdint>\n\nnamespace vellmar {\ninline constexpr std::uint32_t ${NAME} = 0x${_key}u;\n}  // namespace vellmar\n")
# Written only when it changes, so an unchanged key rebuilds nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" _old)
  if(_old STREQUAL _text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${_text}")
