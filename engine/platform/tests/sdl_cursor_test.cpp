// The pointer's shape on each back end: SDL's system hand and arrow on a desktop window (run in
// a virtual X session by the platform.desktop_cursor test), only remembered without a display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/platform.hpp"

namespace engine {
namespace {

// Starts a platform for a given back end, changes its cursor shape and compares what the platform
// reports with SDL_GetCursor(), the cursor SDL itself holds. A failed start() comes back as null
// with the reason in `error`, and the tests then skip or go on to the next back end. SDL's current
// cursor is shared by the whole process, so comparing pointers before and after set_cursor() shows
// whether the call reached SDL.
std::unique_ptr<Platform> started(Backend backend, std::string& error) {
  PlatformConfig config;
  config.backend = backend;
  config.width = 320;
  config.height = 200;
  config.vsync = false;
  auto platform = make_platform(config);
  if (!platform->start(&error)) return nullptr;
  return platform;
}

TEST(SdlCursor, TheDesktopWindowShowsTheSystemHandAndArrow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  std::string error;
  auto platform = started(Backend::SDL, error);
  if (!platform) GTEST_SKIP() << error;
  EXPECT_EQ(platform->cursor(), CursorShape::ARROW);
  // Read before any set_cursor(), so this is the cursor the window starts with; the later arrow is
  // compared with the hand only, as it may be another object.
  SDL_Cursor* const first = SDL_GetCursor();
  platform->set_cursor(CursorShape::POINTING_HAND);
  SDL_Cursor* const hand = SDL_GetCursor();
  EXPECT_NE(hand, first) << "the hand replaced the window's cursor";
  EXPECT_EQ(platform->cursor(), CursorShape::POINTING_HAND);
  platform->set_cursor(CursorShape::ARROW);
  SDL_Cursor* const arrow = SDL_GetCursor();
  EXPECT_NE(arrow, hand);
  platform->set_cursor(CursorShape::POINTING_HAND);
  EXPECT_EQ(SDL_GetCursor(), hand) << "each shape is made once";
  platform->set_cursor(CursorShape::POINTING_HAND);
  EXPECT_EQ(SDL_GetCursor(), hand);
}

TEST(SdlCursor, WithoutADisplayTheShapeIsOnlyRemembered) {
  for (Backend backend : {Backend::HEADLESS, Backend::OFFSCREEN}) {
    std::string error;
    auto platform = started(backend, error);
    if (!platform) continue;  // no offscreen video here
    // HEADLESS keeps nullptr, which is never compared: SDL's cursor is read for OFFSCREEN alone.
    SDL_Cursor* const before = backend == Backend::OFFSCREEN ? SDL_GetCursor() : nullptr;
    platform->set_cursor(CursorShape::POINTING_HAND);
    EXPECT_EQ(platform->cursor(), CursorShape::POINTING_HAND);
    if (backend == Backend::OFFSCREEN) {
      EXPECT_EQ(SDL_GetCursor(), before);
    }
    platform->set_cursor(CursorShape::ARROW);
    EXPECT_EQ(platform->cursor(), CursorShape::ARROW);
  }
}

}  // namespace
}  // namespace engine
