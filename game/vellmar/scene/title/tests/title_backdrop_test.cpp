// The painted town behind the title under the title village's weather: dry, rain and snow drawn
// differently, the light greyer in the wet, and the still picture without any weather.
#include "game/vellmar/scene/title/title_backdrop.hpp"

#include <gtest/gtest.h>

#include "engine/render/draw_list.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/ui/tests/ui_fixture.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/scene/title/title_screen.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar::testing {
namespace {

// What one frame of the town drew: the picture's tint and the pieces of weather over it.
struct Drawn {
  engine::Color tint{0, 0, 0, 0};
  std::size_t triangles = 0;  // corners of drops (rain streaks, snow flakes)
};

class TitleBackdropTest : public engine::ui::testing::UiTest {
 protected:
  TitleBackdropTest() { load_shipped_translations(); }

  // A time of day on `day` whose weather is wet (or dry) for the village's seed.
  bool find_time(Village& v, std::int64_t from_day, bool wet) {
    for (std::int64_t day = from_day; day < from_day + 40; ++day)
      for (double clock = 0.30; clock < 0.70; clock += 0.01) {
        v.day = day;
        v.clock = clock;
        const double s = precipitation_strength(v);
        if (wet ? s > 0.5 : s == 0.0) return true;
      }
    return false;
  }
  Drawn draw_town(Village& v, bool still) {
    std::unique_ptr<TitleBackdrop> town = painted_town_backdrop(still);
    auto* shown = add(town->take_control());
    shown->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    town->start_showcase(v);
    town->set_updating(true);
    town->tick_showcase(0.5);
    frame();
    engine::DrawList list;
    gui.draw(list);
    root->remove_child(shown);
    Drawn d;
    for (const engine::DrawCommand& c : list.commands()) {
      if (c.kind == engine::DrawKind::TEXTURE) d.tint = c.tint;
      if (c.kind == engine::DrawKind::TRIANGLES) d.triangles += c.points.size();
    }
    return d;
  }
  VillageScope config;
};

TEST_F(TitleBackdropTest, RainAndSnowFallOverTheTownAndGreyItsLight) {
  if (!engine::textures().get(TitleScreen::TOWN_PICTURE).id)
    GTEST_SKIP() << "the painted town is not among the test's textures";
  Village v(7);
  const std::int64_t winter = 1 + 3 * Calendar::SEASON_DAYS;
  ASSERT_TRUE(find_time(v, 2, false));
  const Drawn dry = draw_town(v, false);
  ASSERT_TRUE(find_time(v, 2, true));
  const Drawn rain = draw_town(v, false);
  ASSERT_TRUE(find_time(v, winter, true));
  const Drawn snow = draw_town(v, false);
  const Drawn still = draw_town(v, true);

  EXPECT_EQ(dry.triangles, 0u);
  EXPECT_GT(rain.triangles, 100u);
  EXPECT_GT(snow.triangles, 100u);
  EXPECT_NE(rain.triangles, snow.triangles) << "streaks and flakes are drawn alike";
  EXPECT_EQ(still.triangles, 0u) << "the still picture has no weather";
  // Wet light is duller than dry light at a like hour: its colours lie closer together.
  auto spread = [](engine::Color c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
  };
  EXPECT_LT(rain.tint.r + rain.tint.g + rain.tint.b, 3.0f);
  EXPECT_LE(spread(rain.tint), spread(dry.tint) + 0.06f);
  EXPECT_EQ(still.tint, engine::WHITE);
}

}  // namespace
}  // namespace vellmar::testing
