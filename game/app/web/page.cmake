# The browser build of the program: linked for a page (IDBFS, WebGL 2, content and fonts packaged
# into village.data), our own page beside it, and the check that runs it in headless Chromium.

# Only the faces the game draws with (engine/render/font_files.cpp).
set(_faces opentype/noto/NotoSansCJK-Regular.ttc opentype/noto/NotoSerifCJK-Regular.ttc
           truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf)
# All of it under /content, where the program looks (PAGE_CONTENT of web_page.hpp).
set(_package "--preload-file ${VILLAGE_SOURCE_CONTENT_DIR}@/content")
file(GLOB_RECURSE _packaged CONFIGURE_DEPENDS ${VILLAGE_SOURCE_CONTENT_DIR}/*)
if(EXISTS ${VILLAGE_BUILD_CONTENT_DIR})
  list(APPEND _package "--preload-file ${VILLAGE_BUILD_CONTENT_DIR}@/content")
  file(GLOB_RECURSE _generated CONFIGURE_DEPENDS ${VILLAGE_BUILD_CONTENT_DIR}/*)
  list(APPEND _packaged ${_generated})
else()
  message(WARNING "No generated content in ${VILLAGE_BUILD_CONTENT_DIR}: build the desktop "
                  "build first (./test does), or the page has no sounds and icons")
endif()
foreach(face IN LISTS _faces)
  get_filename_component(_name ${face} NAME)
  if(NOT EXISTS /usr/share/fonts/${face})
    message(FATAL_ERROR "/usr/share/fonts/${face} is missing: scripts/setup installs the fonts")
  endif()
  list(APPEND _package "--preload-file /usr/share/fonts/${face}@/content/fonts/${_name}")
  list(APPEND _packaged /usr/share/fonts/${face})
endforeach()
list(TRANSFORM _package PREPEND "SHELL:")

target_link_options(village PRIVATE
  -lidbfs.js -sFORCE_FILESYSTEM=1
  # A page compiles its module while it downloads, and keeps running after main() returns.
  -sWASM_ASYNC_COMPILATION=1 -sEXIT_RUNTIME=0
  ${_package})
set_property(TARGET village APPEND PROPERTY LINK_DEPENDS ${_packaged})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html
               COPYONLY)

if(VILLAGE_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # Both checks wait on the page's frames, never on the wall clock, so a busy machine (SwiftShader
  # then draws a frame or two a second) only makes them slower: their limits are half an hour.
  add_test(NAME village.browser
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/checks/browser_check.py
                   ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_BINARY_DIR}/test-out)
  set_tests_properties(village.browser PROPERTIES TIMEOUT 1800)
  # The desktop's keyboard-and-mouse journey played into the page in the desktop's own frames,
  # the page reloaded after the save and the village continued from IndexedDB. Its pictures go
  # beside the desktop journeys' (test-out/playthrough/browser of the desktop build): look at
  # them there.
  add_test(NAME village.browser_journey
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/checks/browser_journey.py
                   ${CMAKE_CURRENT_BINARY_DIR}
                   ${CMAKE_CURRENT_SOURCE_DIR}/checks/playthrough_desktop.txt
                   ${VILLAGE_HOST_BUILD_DIR}/test-out/playthrough/browser)
  set_tests_properties(village.browser_journey PROPERTIES TIMEOUT 1800)
endif()
