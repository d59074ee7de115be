// The real village scene with its story director, for the director's tests: records made from
// the catalogue's cast, the director's ends logged, a display faked when a case needs the fades
// to take their time, and frames that check the village stands still while a story plays.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/vellmar/scene/tests/visit_fixture.hpp"
#include "game/vellmar/story/director/village_story_director.hpp"
#include "game/vellmar/story/system_stories.hpp"

namespace vellmar::testing {

inline double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

struct DirectorTest : VisitTest {
  std::vector<std::string> ended;  // the ids `finished` sent, in order
  bool clock_moved = false;        // the village stepped while the director played

  VillageStoryDirector& d() { return *visit->story_director; }
  // The scene mounted, one frame run (the guide's figure, the residents' figures).
  void start() {
    mount_visit();
    frame(0.05);
    d().finished.connect(visit->tracker(), [this](std::string id) { ended.push_back(id); });
  }
  // The fades take their time, as with a display.
  void display() {
    d().has_display = [] { return true; };
  }
  // A record of the catalogue's form; a text in `cast` is that member's entry.
  static engine::Value record(const std::string& id, const std::string& tier,
                              const engine::Value& cast, const engine::Value& lines) {
    return SystemStories::_pack(id, tier, cast, lines);
  }
  static engine::Value line(const std::string& who, const std::string& text) {
    return SystemStories::_line(who, text);
  }
  // One frame, noting whether the village stepped while the director played.
  void step(double dt = 0.05) {
    const bool playing = visit->story_playing();
    const std::int64_t steps = visit->steps_run;
    frame(dt);
    if (playing && visit->story_playing() && visit->steps_run != steps) clock_moved = true;
  }
  void run(double seconds, double dt = 0.05) {
    for (double t = 0.0; t < seconds - 1e-9; t += dt) step(dt);
  }
  // Reads every line (one press a frame) until the director is idle.
  void read_all(int frames = 400) {
    for (int i = 0; i < frames && visit->story_playing(); ++i) {
      d().cancel_or_advance();
      step();
    }
  }
  // The names of the interface layers that show now over the village: the scene's own and the
  // map frame's, but for the map itself (its frame, paper, view and boats) and the director.
  std::vector<std::string> shown_layers() const {
    std::vector<std::string> out;
    auto collect = [&out](const engine::ui::Control* of, const std::string& prefix) {
      if (!of) return;
      for (std::size_t i = 0; i < of->child_count(); ++i) {
        auto* c = dynamic_cast<const engine::ui::Control*>(of->child(i));
        if (c && c->visible()) out.push_back(prefix + c->name());
      }
    };
    collect(visit, "");
    collect(visit->map_frame, "map/");
    for (const char* world : {"VillageStoryDirector", "MapFrame", "map/PaperWash",
                              "map/IsometricView", "map/MerchantFleet"})
      std::erase(out, std::string(world));
    return out;
  }
};

}  // namespace vellmar::testing
