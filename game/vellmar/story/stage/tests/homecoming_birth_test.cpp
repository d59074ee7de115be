// The prologue's birth on a real stage, played by a scripted player: the cards run their full
// time on their curves, the sounds start on the first frame, the father's call waits for his
// walk to the bed, the midwife is gone before the worry, the name is trimmed and spoken, the
// narration comes over black, and a cancelled walk never speaks its line.
#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "engine/ui/line_edit.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/story/stage/homecoming_name_prompt.hpp"
#include "game/vellmar/story/stage/homecoming_prologue.hpp"
#include "game/vellmar/story/stage/tests/manor_stage_fixture.hpp"
#include "game/vellmar/testing/translation_scope.hpp"

namespace vellmar {
namespace {

using P = HomecomingPrologue;

struct BirthTest : testing::StageTest {
  testing::KeysOnlyScope keys;
  P director;
  std::vector<std::string> heard;
  int courts = 0;

  BirthTest() {
    director.play_clip = [this](std::string_view path, double db) {
      heard.push_back(std::string(path) + " " + std::to_string(int(db)));
    };
    director.play_made = [this](std::string_view id, const std::vector<std::int16_t>& s,
                                double db) {
      heard.push_back(std::string(id) + " " + std::to_string(s.size()) + " " +
                      std::to_string(int(db)));
    };
    director.ambience = [this](std::string_view id, double amount) {
      heard.push_back(std::string(id) + " " + std::to_string(int(std::lround(amount * 100))));
    };
    director.court_begins = [this](ManorStage&) { ++courts; };
    engine::add_translation(engine::locale(), "OPENING_NAMED_BOY", "[{name}]");
    // The stage's own director must not run beside this one: the stage holds its birth while
    // it believes the loading cover shows.
    stage->loading_cover_shown = [] { return true; };
    stage->begin("birth", engine::Value::object());
    director.birth(*stage);
  }
  void play(double seconds) {
    const double dt = 1.0 / 60;
    for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) {
      frame(dt);
      director.tick(*stage, dt);
    }
  }
  ~BirthTest() override { director.stage_closed(); }
  std::string page() const { return stage->speech->visible() ? stage->speech->current_id() : ""; }
  double black() const {
    return stage->shot_black->visible() ? double(stage->shot_black->color().a) : 0.0;
  }
};

TEST_F(BirthTest, AScriptedPlayerGoesFromTheWinterCardToTheCourt) {
  ASSERT_NE(director.card, nullptr);
  EXPECT_DOUBLE_EQ(director.card_time, 2.0);
  EXPECT_DOUBLE_EQ(black(), 1.0);
  EXPECT_TRUE(heard.empty()) << "no sound before the first frame";
  director.advance(*stage);  // a card cannot be cut short
  EXPECT_EQ(director.cursor, 0u);

  play(0.42);
  EXPECT_NEAR(director.card->modulate().a, P::card_opacity(0.42), 0.02);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"amb_rain 79", "assets/vellmar/audio/pour_water -14"}));
  play(1.6);
  EXPECT_EQ(director.cursor, 1u);
  EXPECT_EQ(director.card, nullptr);
  EXPECT_FALSE(stage->shot_black->visible()) << "the room shows behind the winter card";
  EXPECT_EQ(heard.back(), "opening_cry 22050 -9");
  EXPECT_EQ(page(), "opening_1");

  director.advance(*stage);
  director.advance(*stage);  // the father's call waits for his walk to the bed
  EXPECT_EQ(director.cursor, 3u);
  play(1.2);
  EXPECT_NE(page(), "opening_3");
  play(0.6);
  EXPECT_EQ(page(), "opening_3");
  EXPECT_NEAR(director.father->position.x, P::TO_BED[1].x, 1e-4);
  EXPECT_NEAR(director.father->position.z, P::TO_BED[1].z, 1e-4);

  director.advance(*stage);
  director.advance(*stage);
  director.advance(*stage);  // the midwife leaves before the worry
  play(0.5);
  EXPECT_NE(page(), "opening_6");
  EXPECT_TRUE(director.elder->entered());
  play(2.5);
  EXPECT_EQ(page(), "opening_6");
  EXPECT_FALSE(director.elder->entered());

  for (int i = 0; i < 4; ++i) director.advance(*stage);
  ASSERT_EQ(director.cursor, 10u);
  ASSERT_NE(director.naming, nullptr);
  frame();
  director.naming->field->set_text("");
  director.naming->field->insert_text("  Qiu  ");
  director.naming->submit();
  frame();
  EXPECT_EQ(engine::get_text(village.player, "name"), "Qiu");
  EXPECT_EQ(director.naming, nullptr);
  EXPECT_EQ(director.cursor, 11u);
  EXPECT_EQ(page(), "opening_11");
  EXPECT_EQ(stage->speech->current_id(), "opening_11");
  EXPECT_EQ(stage->mode, "birth");

  director.advance(*stage);
  director.advance(*stage);  // the spare lamp goes out
  EXPECT_FALSE(stage->world()->node(director.wick)->visible);
  director.advance(*stage);  // the narration fades in the black first
  EXPECT_TRUE(director.fading);
  EXPECT_NE(page(), "opening_14");
  play(0.8);
  EXPECT_FALSE(director.fading);
  EXPECT_EQ(page(), "opening_14");
  EXPECT_DOUBLE_EQ(black(), 1.0);
  director.advance(*stage);
  EXPECT_EQ(page(), "opening_15") << "at once over the black";
  director.advance(*stage);
  EXPECT_EQ(page(), "opening_16");
  director.advance(*stage);
  ASSERT_NE(director.card, nullptr);
  for (int i = 0; i < 12; ++i) {
    play(1.0 / 6);
    EXPECT_GE(black(), 0.99) << "the last card keeps the screen black";
  }
  EXPECT_EQ(courts, 1);
  EXPECT_EQ(director.card, nullptr);
}

TEST_F(BirthTest, ACancelledWalkNeverSpeaksItsLine) {
  play(2.05);
  director.advance(*stage);
  director.advance(*stage);
  ASSERT_EQ(director.cursor, 3u);
  play(0.5);
  director.cancel_direction();
  const engine::Vec3 stopped = director.father->position;
  play(3.0);
  EXPECT_NE(page(), "opening_3");
  EXPECT_FLOAT_EQ(director.father->position.x, stopped.x);
  EXPECT_FALSE(director.directing());
}

TEST_F(BirthTest, DissolvesAndTheCourtsLiftFromBlack) {
  play(2.05);  // past the winter card
  int changes = 0;
  director.dissolve(*stage, [&] { ++changes; });
  EXPECT_TRUE(director.fading);
  play(0.29);
  EXPECT_NEAR(black(), 0.5, 0.03);
  EXPECT_EQ(changes, 0);
  play(0.31);
  EXPECT_EQ(changes, 1);
  EXPECT_GE(black(), 0.99);
  play(0.1);
  EXPECT_GE(black(), 0.99) << "held black";
  play(0.85);
  EXPECT_FALSE(stage->shot_black->visible());
  EXPECT_FALSE(director.fading);

  // Cancelled half way, the change never runs.
  director.dissolve(*stage, [&] { ++changes; });
  play(0.3);
  director.cancel_direction();
  play(1.0);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(director.fading);

  // The court rises out of the black in 0.78 s.
  director.stage_closed();  // as the stage's close will call it
  stage->begin("birth", engine::Value::object());
  director.birth(*stage);
  director.cursor = OpeningBeats::BIRTH.size() - 1;
  director.card_time = 0.0;
  director.card = nullptr;
  director.advance(*stage);
  EXPECT_EQ(courts, 1);
  EXPECT_DOUBLE_EQ(black(), 1.0);
  play(0.4);
  EXPECT_GT(black(), 0.0);
  EXPECT_LT(black(), 0.5);
  play(0.45);
  EXPECT_FALSE(stage->shot_black->visible());
  director.shore_audio();
  EXPECT_EQ(heard.back(), "amb_sea 86");
}

TEST_F(BirthTest, TheSwaddledBabysHeadLiesInTheCradlesHeadPlace) {
  engine::World* w = stage->world();
  ASSERT_TRUE(director.baby && director.baby->entered());
  engine::NodeId head = 0;
  w->each([&head](engine::NodeId id, const engine::Node3D& n) {
    if (n.name == "HeadMark") head = id;
  });
  ASSERT_NE(head, 0u);
  const engine::Vec3 at = engine::translation_of(w->global_transform(head));
  const engine::Vec3 cradle = engine::translation_of(w->global_transform(director.baby_pivot));
  EXPECT_NEAR(at.x, cradle.x, 1e-3);
  EXPECT_NEAR(at.y, cradle.y, 1e-3);
  EXPECT_NEAR(at.z, cradle.z, 1e-3);
  EXPECT_FALSE(director.baby->processing) << "swaddled, it does not move";
}

}  // namespace
}  // namespace vellmar
