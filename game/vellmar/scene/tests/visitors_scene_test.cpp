// Visitors in the running village scene: on a traveller day the inn's first guest sets out from
// the manor at 7:00 and a town diner comes through the west gate at 17:30; the world layer lists
// them and the view's overlay shows what they say, in either language.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/translation.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"

namespace vellmar::testing {
namespace {

struct VisitorsInScene : InputTest {
  // Runs frames of 1/60 s until `done` holds or `most` frames ran.
  template <typename Done>
  bool frames_until(Done done, int most) {
    for (int i = 0; i < most && !done(); ++i) frame(1.0 / 60);
    return done();
  }
  // The world layer has a figure for the actor.
  bool listed(std::int64_t id) { return s->world->people.contains(id); }
  // The text the view's overlay shows over the speaker, or "" when none.
  std::string said(std::int64_t id) {
    auto* view = dynamic_cast<VillageView*>(s->view3d);
    if (view == nullptr || view->work_progress == nullptr) return "";
    for (const Bubble& b : view->work_progress->speech) {
      if (b.speaker == id) return b.text;
    }
    return "";
  }
};

TEST_F(VisitorsInScene, ATravellerAndADinerWalkAndSpeak) {
  start();
  if (s->guide && s->guide->visible()) s->guide->dismiss();
  frames(60);
  Village& v = sim();
  v.day = Inn::visit_day(v.day + 1);
  const int inn = Land::index({2, 10});
  v.add_house(inn, "inn");
  ASSERT_TRUE(v.visitor);
  v.clock = 6.99 / 24.0;
  const std::int64_t traveller = Village::inn_guest_id(inn, 0);
  ASSERT_TRUE(frames_until([&] { return v.inn_guests.contains(traveller); }, 600));
  frames(3);
  EXPECT_TRUE(listed(traveller));
  ASSERT_TRUE(frames_until([&] { return !said(traveller).empty(); }, 30));
  EXPECT_EQ(said(traveller), engine::tr("INN_ARRIVING"));
  engine::set_locale("en");
  EXPECT_TRUE(frames_until([&] { return said(traveller) == "Off to the inn for a room"; }, 120))
      << said(traveller);

  // A casual visitor this evening, walking to the manor.
  v.player["day_trip"] = {
      {"day", v.day}, {"npc", "home05_1"}, {"site", v.manor_site}, {"booked", false}};
  v.clock = 17.49 / 24.0;
  const std::int64_t diner = Village::town_visitor_id(0);
  ASSERT_TRUE(frames_until([&] { return v.town_guests.contains(diner); }, 600));
  ASSERT_TRUE(frames_until([&] { return !said(diner).empty(); }, 30));
  EXPECT_TRUE(listed(diner));
  EXPECT_EQ(said(diner), "Tian Ning · Visiting the village");
  // The name is the one it came with; what it says follows the language.
  engine::set_locale("zh_CN");
  EXPECT_TRUE(frames_until([&] { return said(diner).ends_with(" · 来村里逛逛"); }, 120))
      << said(diner);
}

}  // namespace
}  // namespace vellmar::testing
