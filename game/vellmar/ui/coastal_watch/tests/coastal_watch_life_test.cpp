// The watch closed and reopened in each of its views, a fight that resumes exactly, a finished
// march's report reopened under the fan, the inspector's subjects and placement, and boards the
// watch must survive.
#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_picture.hpp"
#include "game/vellmar/ui/coastal_watch/tests/coastal_watch_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::WatchTest;

struct WatchLife : WatchTest {
  void start(int people = 3) {
    mount_watch_scene();
    add_people(people);
    enlist(people);
    open_battle();
  }
  void close_and_reopen() {
    watch->close();
    step();
    ASSERT_EQ(scene->coastal_watch, nullptr);
    reopen();
  }
  void fight_to_report() {
    for (int i = 0; i < 20000 && engine::get_text(board(), "phase") == "combat"; ++i) step(0.05);
    ASSERT_EQ(engine::get_text(board(), "phase"), "report");
  }
  bool has_button(const std::string& key) const {
    return watch->command->find_child(key, false) != nullptr;
  }
};

TEST_F(WatchLife, EachViewComesBackAsTheBoardSays) {
  mount_watch_scene();
  add_people(3);
  enlist(3);
  // Waiting: the muster only while the alarm can be answered.
  Defense::state(sim())["due"] = sim().day + 3;
  reopen();
  EXPECT_TRUE(has_button("COAST_RETURN"));
  EXPECT_FALSE(has_button("COAST_MUSTER"));
  EXPECT_EQ(lines()[0], engine::format(engine::tr("COAST_NEXT_ALARM"), {sim().day + 3}));
  Defense::state(sim())["due"] = sim().day;
  Defense::state(sim())["due_clock"] = 0.0;
  close_and_reopen();
  EXPECT_TRUE(has_button("COAST_MUSTER"));
  watch->prepare();
  EXPECT_DOUBLE_EQ(watch->intro_time, 0.0) << "the landing";
  EXPECT_TRUE(has_button("COAST_SKIP_LANDING"));
  // Landing, closed: it starts again from 0 (the beacon was never lit for this muster).
  for (int i = 0; i < 30; ++i) step(0.05);
  close_and_reopen();
  EXPECT_DOUBLE_EQ(watch->intro_time, 0.0);
  // Reveal, closed: back at the deployment view, no curtain.
  watch->end_intro();
  ASSERT_TRUE(watch->revealing);
  close_and_reopen();
  EXPECT_FALSE(watch->revealing);
  EXPECT_FALSE(watch->curtain_shown());
  EXPECT_TRUE(watch->deploy_dock->visible());
  EXPECT_EQ(watch->runners.size(), 3u) << "the opening run-in again";
  // Assembling, closed: still deployment, Begin to be pressed again.
  watch->begin();
  ASSERT_TRUE(watch->starting_battle);
  close_and_reopen();
  EXPECT_FALSE(watch->starting_battle);
  EXPECT_EQ(board()["phase"], "deployment");
  settle_runners();
  EXPECT_TRUE(watch->active_deployment());
  watch->begin();
  ASSERT_EQ(board()["phase"], "combat");
  // Homecoming, closed: the march plays again from its start.
  fight_to_report();
  ASSERT_NE(watch->parade, nullptr);
  for (int i = 0; i < 60; ++i) step(0.05);
  close_and_reopen();
  ASSERT_NE(watch->parade, nullptr);
  EXPECT_FALSE(engine::get_bool(board(), "ending_seen"));
  // Settling: a march that has ended goes straight home, settles and opens the report.
  for (int i = 0; i < 2000 && !engine::get_bool(board(), "ending_seen"); ++i) step(0.05);
  EXPECT_TRUE(engine::get_bool(board(), "ending_seen"));
  for (int i = 0; i < 200 && scene->coastal_watch; ++i) step(0.05);
  EXPECT_EQ(scene->coastal_watch, nullptr);
  EXPECT_NE(scene->battle_report, nullptr);
  EXPECT_TRUE(board().empty());
}

TEST_F(WatchLife, AFightResumesFromItsSavedStepExactly) {
  start(4);
  to_deployment();
  settle_runners();
  watch->begin();
  for (int i = 0; i < 37; ++i) step(0.05);
  ASSERT_EQ(board()["phase"], "combat");
  // The same fight stepped by the rules alone, from the board as it stands.
  Value reference = board();
  const Value slots = Defense::state(sim())["slots"];
  for (int i = 0; i < 200 && engine::get_text(reference, "phase") == "combat"; ++i)
    Defense::step(reference, slots);
  close_and_reopen();
  EXPECT_DOUBLE_EQ(watch->accumulator, 0.0) << "a new screen banks afresh";
  for (int i = 0; i < 200 && engine::get_text(board(), "phase") == "combat"; ++i) {
    watch->accumulator = 0.0;
    step(0.05);
  }
  EXPECT_EQ(board()["frame"], reference["frame"]);
  EXPECT_EQ(board()["allies"], reference["allies"]);
  EXPECT_EQ(board()["foes"], reference["foes"]);
  EXPECT_EQ(board()["gate"], reference["gate"]);
}

TEST_F(WatchLife, AReportWhoseMarchEndedSettlesOnceTheFanHasGone) {
  start(3);
  board()["beacon_seen"] = true;
  board()["introduced"] = true;
  board()["phase"] = "report";
  board()["result"] = "held";
  board()["ending_seen"] = true;
  watch->close();
  step();
  // The scene reopens the watch under its own trip's fan: the deferred finish does nothing
  // there, and it is tried again each frame until the fan has gone.
  scene->travel_fan->cover("river");
  reopen();
  for (int i = 0; i < 10; ++i) watch->frame(0.05);
  EXPECT_NE(scene->coastal_watch, nullptr);
  EXPECT_EQ(board()["phase"], "report");
  scene->travel_fan->reveal(0.0, 0.05);
  for (int i = 0; i < 200 && scene->coastal_watch; ++i) step(0.05);
  EXPECT_EQ(scene->coastal_watch, nullptr) << "settled after all";
  EXPECT_NE(scene->battle_report, nullptr);
}

TEST_F(WatchLife, TheInspectorShowsWhatLiesUnderThePointer) {
  mount_watch_scene();
  add_people(2, 2);
  enlist(1);
  const auto& devices = Defense::DEVICES();
  ASSERT_FALSE(devices.empty());
  Defense::state(sim())["slots"] = Value::array({devices[0]});
  Defense::state(sim())["due"] = sim().day + 2;
  reopen();
  ASSERT_FALSE(watch->field->mounts().empty());
  // A device in the waiting view: rendered once.
  const engine::Vec3 at =
      engine::translation_of(watch->world3d.global_transform(watch->field->mounts()[0].node));
  engine::Vec2 px;
  ASSERT_TRUE(engine::world_to_screen(watch->camera, at + engine::Vec3{0, 0.3f, 0}, watch->size().x,
                                      watch->size().y, px));
  watch->pointer = [px] { return engine::ui::vec2{px.x, px.y}; };
  step();
  ASSERT_TRUE(watch->inspector_shown());
  EXPECT_EQ(watch->inspected, "device0" + devices[0]);
  EXPECT_EQ(watch->portrait->picture_update, game::WorldPicture::Update::WHEN_ASKED);
  EXPECT_TRUE(watch->portrait->picture_requested());
  // Away from everything: hidden, not rendering.
  watch->pointer = [] { return engine::ui::vec2{3.0f, 3.0f}; };
  step();
  EXPECT_FALSE(watch->inspector_shown());
  EXPECT_EQ(watch->portrait->picture_update, game::WorldPicture::Update::DISABLED);
  // Cards: the deployed resident's own piece, another's fresh one.
  Defense::state(sim())["due"] = sim().day;
  Defense::state(sim())["due_clock"] = 0.0;
  watch->prepare();
  watch->end_intro();
  for (int i = 0; i < 30; ++i) step(0.05);
  settle_runners();
  const engine::ui::vec2 over{640.0f, 600.0f};
  watch->pointer = [over] { return over; };
  watch->hovered_card_id = 1;
  step();
  ASSERT_TRUE(watch->inspector_shown());
  EXPECT_NE(watch->description->text().find(engine::tr("COAST_DEPLOYED")), std::string::npos);
  EXPECT_EQ(watch->portrait->picture_update, game::WorldPicture::Update::ALWAYS)
      << "a figure renders every frame";
  watch->hovered_card_id = 2;
  step();
  EXPECT_EQ(watch->inspected, "card2");
  EXPECT_NE(watch->description->text().find(engine::tr("COAST_SELECT")), std::string::npos);
  EXPECT_LT(watch->inspector->position().y + watch->inspector->size().y,
            watch->card_frame->global_position().y)
      << "above the dock";
  // Near the bottom right corner it opens above and to the left of the pointer.
  watch->hovered_card_id = -1;
  const engine::ui::vec2 corner = watch->size() - engine::ui::vec2{6.0f, 6.0f};
  watch->show_unit_inspector("foes0", board()["foes"][0], true, corner, false);
  EXPECT_LT(watch->inspector->position().x + watch->inspector->size().x, corner.x);
  EXPECT_LT(watch->inspector->position().y + watch->inspector->size().y, corner.y);
  EXPECT_NE(watch->description->text().find(engine::tr("COAST_RAIDER")), std::string::npos);
}

TEST_F(WatchLife, BoardsWithMissingPeopleOrNoRaidersAndAnEmptyViewDoNotStopIt) {
  start(3);
  // Residents gone from the saved board.
  sim().people = Value::array();
  close_and_reopen();
  for (int i = 0; i < 100; ++i) step(0.05);
  watch->end_intro();
  watch->hovered_card_id = 2;
  watch->toggle_villager(2);
  for (int i = 0; i < 40; ++i) step(0.05);
  EXPECT_TRUE(watch->card_widgets.empty());
  // No raiders: the landing frames the boat and the fight ends at once.
  watch->close();
  step();
  board()["foes"] = Value::array();
  board()["introduced"] = false;
  reopen();
  for (int i = 0; i < 400 && watch->intro_time >= 0.0; ++i) step(0.05);
  EXPECT_TRUE(engine::get_bool(board(), "introduced"));
  for (int i = 0; i < 40; ++i) step(0.05);
  watch->begin();
  for (int i = 0; i < 100; ++i) step(0.05);
  EXPECT_NE(engine::get_text(board(), "phase"), "combat");
  // A watch laid out at no size at all.
  watch->close();
  step();
  board() = Value::object();
  Defense::prepare(sim());
  reopen();
  watch->set_size({0.0f, 0.0f});
  watch->pointer = [] { return engine::ui::vec2{0.0f, 0.0f}; };
  for (int i = 0; i < 400; ++i) watch->frame(0.05);
  watch->end_intro();
  watch->refresh();
  watch->frame(0.05);
  SUCCEED();
}

}  // namespace
}  // namespace vellmar
