// A village scene with the real coastal watch, on the tree's frame clock: residents who can
// fight, the alarm answered, the watch opened in battle mode, and the landing got past.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

struct WatchTest : SceneTest {
  CoastalWatch* watch = nullptr;

  // Residents 1..n, grown and well; every `bow_every`-th one an archer.
  void add_people(int n, int bow_every = 0) {
    for (int i = 1; i <= n; ++i) {
      engine::Value person{{"id", i},   {"name", "乡勇" + std::to_string(i)},
                           {"hp", 100}, {"mood", 80},
                           {"job", -1}, {"appearance", {{"sex", i % 2 ? "M" : "F"}}}};
      if (bow_every > 0 && i % bow_every == 0) person["weapon"] = "bow";
      sim().people.push_back(person);
    }
  }
  // Enlists the first n residents, so the board is drawn up with them.
  void enlist(int n) {
    engine::Value& roster = Defense::state(sim())["roster"];
    roster = engine::Value::array();
    for (int i = 1; i <= n; ++i) roster.push_back(i);
  }
  void mount_watch_scene() { mount(std::make_unique<StageScene>()); }
  // The alarm answered, the watch opened in battle mode.
  void open_battle() {
    Defense::state(sim())["due"] = sim().day;
    Defense::state(sim())["due_clock"] = 0.0;
    Defense::prepare(sim());
    reopen();
  }
  // A new watch on the saved board, as the scene opens it.
  void reopen() {
    scene->VillageScene::open_coastal_watch(false);
    watch = scene->coastal_watch;
    ASSERT_NE(watch, nullptr);
    gui.layout();
  }
  void step(double dt = 1.0 / 60.0) { tree.process_frame(dt); }
  // Past the beacon and the landing to the deployment view.
  void to_deployment() {
    for (int i = 0; i < 400 && watch->beacon_time >= 0.0; ++i) step(0.05);
    watch->end_intro();
    for (int i = 0; i < 100 && watch->revealing; ++i) step(0.05);
  }
  // Runs frames until the runs have ended.
  void settle_runners() {
    for (int i = 0; i < 600 && (!watch->runners.empty() || !watch->retreaters.empty()); ++i) step();
  }
  engine::Value& board() { return Defense::state(sim())["match"]; }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < watch->list->child_count(); ++i)
      if (auto* label = dynamic_cast<engine::ui::Label*>(watch->list->child(i)))
        if (label->visible() && !label->is_queued_for_deletion()) out.push_back(label->text());
    return out;
  }
  std::vector<std::string> cues() const {
    std::vector<std::string> ids;
    for (const WatchSound& s : watch->sounds_played) ids.push_back(s.footstep ? "footstep" : s.id);
    return ids;
  }
  int count(const std::string& id) const {
    const auto all = cues();
    return int(std::count(all.begin(), all.end(), id));
  }
};

}  // namespace vellmar::testing
