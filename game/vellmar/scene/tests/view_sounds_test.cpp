// What the running village sounds like through the program's sounds module: the player's
// footsteps as the figure walks and runs, the fight's arrows and hits at the view's points, and the
// wind and rain beds of the weather, each on its bus at its level.
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/avatar_body.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/life/world_ambience.hpp"
#include "game/vellmar/scene/tests/heard_view.hpp"
#include "game/vellmar/scene/tests/offscreen_gl.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar::testing {
namespace {

struct ViewSoundsTest : SceneTest {
  VillageView* view() const { return dynamic_cast<VillageView*>(scene->view3d); }
  void stand_outside() {
    const MapPoint gate = Land::lot_point(sim().manor_site);
    place_player(gate.x + 1.5, gate.y + 3.0);
    sim().player["inside_manor"] = false;
  }
  // A weather seed under which it rains now (outside winter).
  void make_it_rain() {
    for (std::int64_t seed = 1; seed < 5000; ++seed) {
      sim().weather_seed = seed;
      if (precipitation_strength(sim()) > 0.3) return;
    }
    FAIL() << "no rain in 5000 seeds";
  }
};

TEST_F(ViewSoundsTest, StepsFightAndWeatherAreHeardOnTheirBusesAtTheirLevels) {
  OffscreenGl gl;
  if (!gl) GTEST_SKIP() << "no GL ES 3 context here: " << gl.error;
  engine::Renderer& renderer = gl.renderer();
  {
    mount();
    stand_outside();
    sim().clock = 0.5;
    ASSERT_NE(Calendar::season(sim().day), 3);
    make_it_rain();
    const double rain = precipitation_strength(sim());
    HeardView heard(tree, *view());
    frame(1.0 / 30);
    view()->render_picture(renderer);
    frame(1.0 / 30);
    ASSERT_NE(view()->avatar(), nullptr);

    // Walking: steps at the walking level, both feet.
    walk = {1.0f, 0.0f};
    for (int i = 0; i < 60; ++i) frame(1.0 / 30);
    std::optional<game::FoleyVoiceRecord> step = heard.last("run_step");
    ASSERT_TRUE(step) << "no footstep while walking";
    EXPECT_EQ(step->bus, "Foley");
    EXPECT_TRUE(step->positional);
    EXPECT_NEAR(HeardView::db(*step), Actor::STEP_DB_WALK, 1e-4);
    // Running: louder steps.
    scene->pioneer.sprinting = [] { return true; };
    walk = {-1.0f, 0.0f};
    for (int i = 0; i < 60; ++i) frame(1.0 / 30);
    step = heard.last("run_step");
    ASSERT_TRUE(step);
    EXPECT_NEAR(HeardView::db(*step), Actor::STEP_DB_RUN, 1e-4);
    walk = {0.0f, 0.0f};

    // The beds of the weather: rain at its strength, the wind dimmed by it, on the ambience bus.
    std::optional<game::FoleyVoiceRecord> bed = heard.last("amb_rain");
    ASSERT_TRUE(bed) << "no rain bed";
    EXPECT_EQ(bed->bus, "Ambience");
    EXPECT_TRUE(bed->looping);
    EXPECT_FALSE(bed->positional);
    EXPECT_NEAR(bed->target, scene->world_ambience->levels[3], 1e-9);
    EXPECT_NEAR(bed->target, precipitation_strength(sim()), 0.05);
    EXPECT_GT(rain, 0.3);
    bed = heard.last("amb_wind");
    ASSERT_TRUE(bed) << "no wind bed";
    EXPECT_EQ(bed->bus, "Ambience");
    const double water = scene->world_ambience->levels[1];
    EXPECT_NEAR(bed->target, (1.0 - 0.48 * water) * (1.0 - 0.6 * scene->world_ambience->levels[3]),
                1e-9);

    // A fight beside the player: the bow's release and the hit where the view draws them.
    const MapPoint p = scene->pioneer.point();
    engine::Value archer = engine::Value::object(), target = engine::Value::object();
    archer["x"] = p.x + 1.0, archer["y"] = p.y;
    target["x"] = p.x - 1.0, target["y"] = p.y + 0.5;
    sim().attack.emit(archer, target, true);
    sim().impact.emit(target, 7);
    archer["x"] = p.x + 0.5;
    sim().attack.emit(archer, target, false);
    for (const char* id : {"bow_release", "body_hit", "blade_swing"}) {
      const std::optional<game::FoleyVoiceRecord> v = heard.last(id);
      ASSERT_TRUE(v) << id;
      EXPECT_EQ(v->bus, "Combat") << id;
      EXPECT_TRUE(v->positional) << id;
      EXPECT_NEAR(HeardView::db(*v), heard.module->mixer()->rules().find(id)->second.db, 1e-4)
          << id;
    }
    tree.root()->remove_child(scene->parent());
  }
}

}  // namespace
}  // namespace vellmar::testing
