// A village scene whose guide, visitors, town trips, drags and story triggers are its own, for the
// tests of those operations, and helpers that seed a real village.
#pragma once

#include <string>

#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {

class VisitScene : public ProbeScene {
 public:
  bool try_village_special_story() override { return VillageScene::try_village_special_story(); }
  bool drag_in_progress() const override { return VillageScene::drag_in_progress(); }
  void enter_town(bool at_mine_mouth) override { VillageScene::enter_town(at_mine_mouth); }
  void start_field_conversation(bool automatic) override {
    ++calls["field_talk"];
    VillageScene::start_field_conversation(automatic);
  }
  engine::Value interaction_target(const std::string& action) override {
    return VillageScene::interaction_target(action);
  }
  // The plot a drop lands on: set by the test; -1 is off the land; PICKED asks the view.
  static constexpr int PICKED = -2;
  int drop_site = -1;
  int _drop_site(engine::ui::vec2 at, const std::string& kind) const override {
    return drop_site == PICKED ? VillageScene::_drop_site(at, kind) : drop_site;
  }
  int invests = 0;
  void invest(int plot) override {
    ++invests;
    VillageScene::invest(plot);
  }
};

struct VisitTest : SceneTest {
  VisitScene* visit = nullptr;
  VisitScene* mount_visit() {
    mount(std::make_unique<VisitScene>());
    visit = static_cast<VisitScene*>(scene);
    return visit;
  }
  MapPoint gate() const { return visit->manor_gate(); }
  void stand_at(MapPoint p) { place_player(p.x, p.y); }
  // Runs frames of dt until the test holds or the seconds run out; answers the seconds taken.
  template <class F>
  double run_until(F done, double seconds, double dt = 0.05) {
    double t = 0.0;
    while (t < seconds && !done()) {
      frame(dt);
      t += dt;
    }
    return t;
  }
};

}  // namespace vellmar::testing
