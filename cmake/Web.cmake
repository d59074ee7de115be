# Web build (Emscripten): header-only host libraries come from a private include folder holding
# only them, since the host's /usr/include cannot be mixed with the Emscripten sysroot; GoogleTest
# is compiled from the sources Debian ships; test programs run under node.
set(VILLAGE_WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${VILLAGE_WEB_INCLUDE})
foreach(lib nlohmann stb glm)
  if(EXISTS /usr/include/${lib} AND NOT EXISTS ${VILLAGE_WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${VILLAGE_WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()
# tinygltf is one header (the figure's model files are read with it).
if(EXISTS /usr/include/tiny_gltf.h AND NOT EXISTS ${VILLAGE_WEB_INCLUDE}/tiny_gltf.h)
  file(CREATE_LINK /usr/include/tiny_gltf.h ${VILLAGE_WEB_INCLUDE}/tiny_gltf.h SYMBOLIC)
endif()
include_directories(SYSTEM ${VILLAGE_WEB_INCLUDE})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
# Debian ships stb's decoders as a host library; the web build compiles the one it links from it.
add_library(web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web_stb.c)
# WebGL 2 is OpenGL ES 3.0: the renderer and its shaders run unchanged.
add_library(web_gles INTERFACE)
target_link_options(web_gles INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# Emscripten's own OpenAL, on the browser's Web Audio.
add_library(web_openal INTERFACE)
target_link_libraries(web_openal INTERFACE openal)
# Built without threads: browsers allow them only on cross-origin-isolated pages, and every
# background job of the game has a same-thread fallback (engine::ThreadPool with no workers).
add_library(web_threads INTERFACE)
add_library(Threads::Threads ALIAS web_threads)
# The JSON library reports malformed input by exceptions; keep them working.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Programs run under node: compile synchronously (node 20 cannot fetch the wasm file by URL).
add_link_options(-sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                 -sNODERAWFS=0)

if(VILLAGE_TESTS)
  set(_gt /usr/src/googletest)
  add_library(web_gtest STATIC ${_gt}/googletest/src/gtest-all.cc ${_gt}/googlemock/src/gmock-all.cc
                               ${_gt}/googletest/src/gtest_main.cc)
  target_include_directories(web_gtest SYSTEM PUBLIC ${_gt}/googletest/include ${_gt}/googlemock/include
                                               PRIVATE ${_gt}/googletest ${_gt}/googlemock)
  add_library(GTest::gtest ALIAS web_gtest)
  add_library(web_gtest_none INTERFACE)
  add_library(GTest::gmock ALIAS web_gtest_none)
  add_library(GTest::gtest_main ALIAS web_gtest_none)
endif()

# Generated content (sounds, icons) is made by host tools, so the web build takes the desktop
# build's: ./test builds that first.
set(VILLAGE_HOST_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/release CACHE PATH
    "The desktop build whose content tools made the generated content")
set(VILLAGE_BUILD_CONTENT_DIR ${VILLAGE_HOST_BUILD_DIR}/content)
configure_file(${CMAKE_CURRENT_LIST_DIR}/web_test_mounts.js.in
               ${PROJECT_BINARY_DIR}/web_test_mounts.js @ONLY)
set(VILLAGE_WEB_TEST_LINK -lnodefs.js --pre-js ${PROJECT_BINARY_DIR}/web_test_mounts.js)

find_program(VILLAGE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VILLAGE_NODE})
