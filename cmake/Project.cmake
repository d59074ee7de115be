# Helpers shared by every library folder.
#
# village_library(NAME [DIRS dir...] DEPS dep...) builds a static library from the *.cpp files of
# its folder (or of the listed sub-folders) and exposes the repository root as include root, so
# every header is included as "engine/core/json.hpp", "framework/storage/document_store.hpp", ...
# Both take EXCLUDE regex... to leave out sources of their folder (a back end another platform has).
# village_tests(NAME [DIR dir] [SOURCES file...] DEPS dep...) builds the *.cpp files of the folder's
# tests/ (or of DIR, or the listed SOURCES) into one GoogleTest program and registers its cases with
# CTest.

set(VILLAGE_SOURCE_CONTENT_DIR ${PROJECT_SOURCE_DIR}/content)
set(VILLAGE_BUILD_CONTENT_DIR ${PROJECT_BINARY_DIR}/content)
file(MAKE_DIRECTORY ${VILLAGE_BUILD_CONTENT_DIR})

# GCC 12 reports -Wrestrict inside libstdc++'s string concatenation when it inlines
# `"text" + std::string` (a known false positive); it says nothing about our code.
function(village_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

function(village_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;SOURCES;EXCLUDE" ${ARGN})
  set(srcs ${ARG_SOURCES})
  if(NOT ARG_DIRS AND NOT ARG_SOURCES)
    set(ARG_DIRS .)
  endif()
  foreach(d IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT srcs)
    # A folder with headers only (or not yet any sources) still gives its users the include root.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/include)
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/include)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  # The folders of its sources, relative to the repository, for the include check.
  set(dirs)
  foreach(d IN LISTS ARG_DIRS)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${d})
    list(APPEND dirs ${rel})
  endforeach()
  set_property(TARGET ${name} PROPERTY VILLAGE_SOURCE_DIRS "${dirs}")
  village_warnings(${name})
endfunction()

function(village_tests name)
  if(NOT VILLAGE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "DEPS;EXCLUDE;SOURCES" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR tests)
  endif()
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  endif()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(EMSCRIPTEN)
    target_link_options(${name} PRIVATE ${VILLAGE_WEB_TEST_LINK})
  endif()
  village_warnings(${name})
  if(EMSCRIPTEN)
    # Listing a WebAssembly program's cases runs it under node; done right after its link, it
    # could read the module while parallel links were still writing and fail at random. Listed
    # when CTest starts instead, the build never runs it.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# A picture test: PROGRAM runs offscreen at SIZE ("WxH") in LANG with ARGS, in a user data
# folder of the test's own beside the picture, and writes PNG; png_check then asks the picture
# for its size and for at least 1/LIGHT light and 1/DARK dark pixels.
function(village_picture_test name)
  cmake_parse_arguments(P "" "PROGRAM;PNG;SIZE;LANG;LIGHT;DARK" "ARGS" ${ARGN})
  string(REPLACE "x" ";" _wh ${P_SIZE})
  list(GET _wh 0 _w)
  list(GET _wh 1 _h)
  get_filename_component(_dir ${P_PNG} DIRECTORY)
  set(_user ${_dir}/user-${name})
  list(JOIN P_ARGS " " _args)
  add_test(NAME ${name}
           COMMAND sh -c "mkdir -p '${_dir}' && rm -rf '${P_PNG}' '${_user}' && \"$1\" --offscreen --window ${P_SIZE} --lang ${P_LANG} ${_args} --user-data '${_user}' --screenshot '${P_PNG}' && \"$2\" '${P_PNG}' ${_w} ${_h} ${P_LIGHT} ${P_DARK}"
                   sh $<TARGET_FILE:${P_PROGRAM}> $<TARGET_FILE:png_check>)
endfunction()
