// The debug statistics overlay's logic: what it shows, where, and how often it refreshes.
// framework/frontend/debug_overlay draws it; this part needs no display.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace framework {

class DebugStats {
 public:
  static constexpr std::string_view NAME = "DebugStats";
  static constexpr int LAYER = 100;
  static constexpr float LABEL_X = 18.0f;
  static constexpr float LABEL_Y = 0.0f;
  static constexpr int FONT_SIZE = 11;
  static constexpr int OUTLINE_SIZE = 4;
  static constexpr float OUTLINE_COLOR[4] = {0.05f, 0.06f, 0.06f, 0.9f};
  static constexpr double REFRESH_SECONDS = 0.25;

  // Frames per second and draw calls of the last rendered frame.
  struct Source {
    std::function<int()> fps;
    std::function<int()> draw_calls;
  };

  // Only debug builds with a real display, and not on Android, show the overlay.
  static bool wanted(bool debug_build, bool android, bool headless) {
    return debug_build && !android && !headless;
  }

  // Fills the text at once.
  explicit DebugStats(Source source);
  // Real seconds since the last frame (the overlay runs while paused and ignores the time scale).
  // Refreshes at most once per frame whenever a quarter second has gone by; answers whether it
  // refreshed.
  bool advance(double real_seconds);
  // Reads the figures again now.
  void refresh() { _refresh(); }
  // "FPS %d   Draw Calls %d".
  const std::string& text() const { return text_; }

 private:
  void _refresh();
  Source source_;
  double since_ = 0.0;
  std::string text_;
};

}  // namespace framework
