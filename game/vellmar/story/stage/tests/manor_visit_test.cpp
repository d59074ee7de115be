// The guide's field visits on the story stage in a village world: where she stops or runs in,
// how long each line is acted and what its choice says, the welcome's widening, and the input
// the visit ignores before its first line and during the glide back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/translation.hpp"

#include "engine/input/keys.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/story/stage/tests/manor_stage_fixture.hpp"

namespace vellmar::testing {
namespace {

struct VisitStage : StageTest {
  WorldOnlyView view;
  // A visit with the guide starting at an offset from the player (at map (12, 20)).
  void visit_from(MapPoint offset, std::vector<std::string> lines) {
    stage->play_field_visit(engine::Value::object(), &view, std::move(lines),
                            MapPoint{12.0 + offset.x, 20.0 + offset.y});
  }
  double guide_distance() const {
    const engine::Vec3 p = stage->visit.guide->position;
    return std::hypot(p.x, p.z);
  }
  std::string choice_label() const {
    return stage->speech->choice_count() > 0 ? stage->speech->choice_button(0)->text() : "";
  }
};

TEST_F(VisitStage, ANearGuideStopsWhereSheIsAFarOneRunsInToTheStop) {
  struct Case {
    double start;
    double stands_at;
    bool runs;
  };
  const Case cases[] = {{0.5, 0.5, false}, {1.0, 0.78, false}, {3.0, 0.78, true}};
  for (const Case& c : cases) {
    visit_from({c.start, 0.0}, {"一句话"});
    ASSERT_NE(stage->visit.guide, nullptr);
    EXPECT_NEAR(guide_distance(), c.start, 1e-5) << c.start;
    EXPECT_EQ(stage->visit.running, c.runs) << c.start;
    run(3.0);
    EXPECT_NEAR(guide_distance(), c.stands_at, 1e-4) << c.start;
    EXPECT_EQ(stage->visit.line_index, 0) << "the first line once she stands";
    stage->close_stage();
  }
}

// The village's foliage opens round the stage's own guide as well as round the village's people
// and the hero: as she runs in to a visit and as she waves at the arrival.
TEST_F(VisitStage, TheVillageOpensRoundTheStagesGuideAsSheComesAndWaves) {
  auto holds = [this](engine::Vec3 point) {
    for (const engine::Vec3& c : view.cut_centres)
      if (engine::length(c - point) < 1e-4f) return true;
    return false;
  };
  auto above_feet = [this](const Actor& a) {
    return engine::translation_of(view.world.global_transform(a.root())) +
           engine::Vec3{0.0f, 0.22f, 0.0f};
  };
  visit_from({3.0, 0.0}, {"一"});
  for (const double t : {0.3, 1.2, 2.5}) {
    run(t - stage->seconds);
    ASSERT_NE(stage->visit.guide, nullptr);
    EXPECT_TRUE(holds(above_feet(*stage->visit.guide))) << "visit at " << t;
    EXPECT_TRUE(holds(above_feet(*stage->hero))) << "visit at " << t;
  }
  stage->close_stage();
  stage->fits = [](MapPoint) { return true; };
  stage->arrival_view = &view;
  stage->begin("intro", engine::Value::object(), &view);
  stage->start_village_arrival();
  run(1.0);
  ASSERT_NE(stage->arrival.guide, nullptr);
  EXPECT_TRUE(holds(above_feet(*stage->arrival.guide))) << "arrival";
  EXPECT_TRUE(holds(above_feet(*stage->hero))) << "arrival";
  stage->close_stage();
}

TEST_F(VisitStage, EachLineIsActedForItsLengthAndTheLastChoiceSaysNotedDown) {
  if (engine::translation_locales().empty()) engine::load_translations();
  const std::string was = engine::locale();
  engine::set_locale("zh_CN");
  const std::string four = "四个字呀";
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "字";
  visit_from({0.5, 0.0}, {four, forty});
  run(0.1);
  ASSERT_EQ(stage->visit.line_index, 0);
  EXPECT_DOUBLE_EQ(stage->visit.line_duration, 1.5);
  EXPECT_EQ(choice_label(), "继续");
  EXPECT_TRUE(stage->speech->visible());
  stage->advance_line();
  EXPECT_EQ(stage->visit.line_index, 1);
  EXPECT_DOUBLE_EQ(stage->visit.line_duration, 6.0);
  EXPECT_EQ(choice_label(), "记下了");
  // A one-line visit labels its only choice the same.
  stage->close_stage();
  visit_from({0.5, 0.0}, {"好"});
  run(0.1);
  EXPECT_EQ(choice_label(), "记下了");
  // The labels are the player's language.
  stage->close_stage();
  engine::set_locale("en");
  visit_from({0.5, 0.0}, {four, "好"});
  run(0.1);
  EXPECT_EQ(choice_label(), "Continue");
  stage->advance_line();
  EXPECT_EQ(choice_label(), "Noted");
  engine::set_locale(was);
}

TEST_F(VisitStage, InputBeforeTheFirstLineAndDuringTheReturnIsIgnored) {
  std::vector<std::string> done;
  stage->finished.connect([&](std::string s) { done.push_back(s); });
  visit_from({3.0, 0.0}, {"一", "二"});
  run(0.2);
  ASSERT_EQ(stage->visit.line_index, -1) << "still running in";
  stage->advance_line();
  EXPECT_EQ(stage->visit.line_index, -1);
  run(3.0);
  ASSERT_EQ(stage->visit.line_index, 0);
  stage->advance_line();
  stage->advance_line();  // after the last: the glide back
  ASSERT_TRUE(stage->visit.returning);
  EXPECT_TRUE(!stage->speech->visible() || stage->speech->closing()) << "the page is dismissed";
  stage->advance_line();
  key(engine::KEY_E);
  EXPECT_TRUE(stage->visit.returning);
  EXPECT_EQ(stage->mode, "field_visit");
  run(ManorStage::RETURN_TIME * 0.5);
  EXPECT_EQ(stage->mode, "field_visit");
  run(ManorStage::RETURN_TIME * 0.5 + 0.05);
  EXPECT_EQ(stage->mode, "");
  EXPECT_EQ(done, std::vector<std::string>{"field_visit"});
  EXPECT_TRUE(stage->has_last_guide_transform);
}

TEST_F(VisitStage, TheReturnEndsOnTheVillageCamerasFraming) {
  visit_from({0.5, 0.0}, {"一"});
  run(1.2);
  stage->advance_line();
  // A frame short of the end the lens all but stands where the village camera does.
  run(ManorStage::RETURN_TIME - 1.0 / 60);
  const engine::Vec3 fv = engine::normalize(view.camera.target - view.camera.position);
  const engine::Vec3 fl = engine::normalize(stage->lens.target - stage->lens.position);
  EXPECT_GT(engine::dot(fv, fl), 0.9999f);
}

TEST_F(VisitStage, TheWelcomeWidensOverItsThirdLineAndNarrowsAfter) {
  stage->play_field_visit(engine::Value::object(), &view,
                          {"一", "二", "三", "四", "五", "六"}, MapPoint{12.6, 20.0},
                          &view.camera, ManorStage::ARRIVAL_SIZE);
  ASSERT_TRUE(stage->visit.welcoming);
  run(ManorStage::WELCOME_GLIDE + 0.05);
  ASSERT_EQ(stage->visit.line_index, 0);
  EXPECT_NEAR(guide_distance(), 0.6, 1e-5) << "at the welcome she waits where she stands";
  stage->advance_line();
  stage->advance_line();
  ASSERT_EQ(stage->visit.line_index, 2);
  run(ManorStage::WIDEN_TIME * 0.5);
  EXPECT_NEAR(stage->visit.widening, 0.5, 0.02);
  run(ManorStage::WIDEN_TIME * 0.5 + 0.02);
  EXPECT_DOUBLE_EQ(stage->visit.widening, 1.0);
  EXPECT_NEAR(stage->lens.ortho_height, 2.55 + 2.3, 1e-4);
  // No chest model in this village: the fourth line is said at once, with no walk.
  stage->advance_line();
  EXPECT_EQ(stage->visit.line_index, 3);
  EXPECT_FALSE(stage->visit.chest_walk);
  EXPECT_TRUE(stage->speech->visible());
  run(ManorStage::WIDEN_TIME * 0.5);
  EXPECT_NEAR(stage->visit.widening, 0.5, 0.02);
  run(ManorStage::WIDEN_TIME * 0.5 + 0.02);
  EXPECT_DOUBLE_EQ(stage->visit.widening, 0.0);
}

TEST(VisitLines, EveryLineOfTheGuidesTablesReadsInBothLanguages) {
  if (engine::translation_locales().empty()) engine::load_translations();
  std::vector<std::string_view> keys(ManorStage::WELCOME.begin(), ManorStage::WELCOME.end());
  keys.insert(keys.end(), ManorStage::CITY_DIRECTIONS.begin(), ManorStage::CITY_DIRECTIONS.end());
  keys.insert(keys.end(), ManorStage::CITY_DIRECTIONS_VISITED.begin(),
              ManorStage::CITY_DIRECTIONS_VISITED.end());
  EXPECT_EQ(keys.size(), 12u);
  for (const char* language : {"zh_CN", "en"})
    for (std::string_view key : keys)
      EXPECT_TRUE(engine::has_translation(language, key)) << language << " " << key;
}

}  // namespace
}  // namespace vellmar::testing
