// The battle report card: what it shows of a held and a breached raid, its fit to the screen,
// the entrance, and closing by pad, button and a press beside the card.
#include "game/vellmar/ui/militia/battle_report.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/button.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using nlohmann::json;

// Opens a report over a small real village, with English set so that item and building names can
// be compared as literal text.
struct BattleReportTest : testing::KitTest {
  testing::VillageScope config;
  Village village{1};
  // Initialised before the constructor body runs, so it holds the locale from before the switch to
  // English, and the destructor can restore it for later tests.
  std::string locale = engine::locale();
  // Counts calls of the close callback, so a test can tell one close from none or from two.
  int closed = 0;

  BattleReportTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
  }
  ~BattleReportTest() override { engine::set_locale(locale); }

  std::int64_t person(const char* name) {
    return engine::get_int(testing::add_resident(village, name), "id");
  }
  // The window is sized before the report opens, so the first layout already uses the wanted
  // screen. Only one frame runs, which leaves the entrance still under way when this returns.
  BattleReport* show(const json& outcome, glm::vec2 screen = {1280, 720}) {
    gui.set_window_size(screen);
    auto* r = add(std::make_unique<BattleReport>());
    r->open(village, outcome, [this] { ++closed; });
    frame();
    return r;
  }
  // The base outcome of a won raid: people maps a resident's id, as text, to a state. Breach tests
  // start from it too and override some keys.
  static json held(json people) {
    return {{"won", true},
            {"wave", 1},
            {"gate", 90},
            {"gate_max", 100},
            {"coins", 60},
            {"people", std::move(people)},
            {"sites", json::array()},
            {"rewards", {{"helm", 1}}}};
  }
  std::string tr_fmt(const char* key, std::initializer_list<engine::FormatArg> args) {
    return engine::format(engine::tr(key), args);
  }
};

TEST_F(BattleReportTest, AHeldRaidShowsEveryMemberSafeAndNoLosses) {
  const std::int64_t a = person("Lin Qiao"), b = person("Zhou Dan");
  show(held({{std::to_string(a), "safe"}, {std::to_string(b), "safe"}}));
  draw();
  EXPECT_EQ(drawn_texts(tr_fmt("BATTLE_REPORT_WAVE", {1})), 1);
  EXPECT_EQ(drawn_texts(engine::tr("BATTLE_REPORT_HELD")), 1);
  EXPECT_EQ(drawn_texts(tr_fmt("BATTLE_REPORT_PAY", {60})), 1);
  EXPECT_EQ(drawn_texts("Iron Helm ×1"), 1);
  EXPECT_EQ(drawn_texts(tr_fmt("FORT_BATTLE_DURABILITY", {90, 100})), 1);
  // One label for each of the two members, so a count of 2 shows that neither was dropped.
  EXPECT_EQ(drawn_texts(engine::tr("BATTLE_REPORT_SAFE")), 2);
  EXPECT_EQ(drawn_texts(engine::tr("BATTLE_REPORT_LOOT")), 0);
  EXPECT_EQ(drawn_texts(engine::tr("BATTLE_REPORT_RETURN")), 1);
}

TEST_F(BattleReportTest, ABreachGroupsTheWoundedAndListsRuinsEmptyOrLooted) {
  const std::int64_t fighter = person("Lin Qiao"), bystander = person("Zhou Dan");
  // No resident with this id is added, so it stands for somebody who has left the village since
  // the raid.
  const std::int64_t gone = 999;
  json outcome = held({{std::to_string(fighter), "light"},
                       {std::to_string(bystander), "serious"},
                       {std::to_string(gone), "serious"}});
  // update() replaces whole top-level keys, so wave and the gate values stay as held() set them
  // while rewards and sites are swapped out completely.
  outcome.update({{"won", false},
                  {"coins", 0},
                  {"rewards", json::object()},
                  {"sites",
                   {{{"site", 300}, {"kind", "warehouse"}, {"loot", {{"wood", 4}}}},
                    {{"site", 40}, {"kind", "home"}, {"loot", json::object()}}}}});
  // The serious wound comes first although the fighter was added first, and id 999 is dropped. The
  // raw outcome has three people, the tiles two.
  EXPECT_EQ(BattleReport::tiles(village, outcome),
            (std::vector<std::pair<std::int64_t, std::string>>{{bystander, "serious"},
                                                               {fighter, "light"}}));
  show(outcome);
  draw();
  EXPECT_EQ(drawn_texts(engine::tr("BATTLE_REPORT_BREACHED")), 1);
  EXPECT_EQ(drawn_texts(tr_fmt("BATTLE_REPORT_LOSS", {0})), 1);
  EXPECT_EQ(drawn_texts(engine::tr("BATTLE_REPORT_SERIOUS")), 1) << "the one gone has no tile";
  EXPECT_EQ(drawn_texts(engine::tr("BATTLE_REPORT_LIGHT")), 1);
  EXPECT_EQ(drawn_texts(engine::tr("BATTLE_REPORT_EMPTY")), 1);
  EXPECT_EQ(drawn_texts("Wood ×4"), 1);
  // The report names a ruin by its cell, so the expected line is built from the same conversion of
  // site 300.
  const Cell c = Land::cell(300);
  EXPECT_EQ(drawn_texts(tr_fmt("BATTLE_REPORT_REBUILD", {"Storehouse", c.x, c.y})), 1);
}

TEST_F(BattleReportTest, ABreachWithoutRuinsAndARaidWithoutPeopleSaySo) {
  json outcome = held(json::object());
  // The coins are negative here, and the loss line below expects the plain amount: -9 is shown as
  // 9.
  outcome.update({{"won", false}, {"coins", -9}, {"rewards", json::object()}});
  show(outcome);
  draw();
  EXPECT_EQ(drawn_texts(engine::tr("BATTLE_REPORT_NO_DAMAGE")), 1);
  EXPECT_EQ(drawn_texts(engine::tr("BATTLE_REPORT_NO_INJURY")), 1);
  EXPECT_EQ(drawn_texts(tr_fmt("BATTLE_REPORT_LOSS", {9})), 1);
}

TEST_F(BattleReportTest, ThePageFitsTheScreenAndSectionsStackWhenNarrow) {
  struct Case {
    glm::vec2 screen, page;
    bool side_by_side;
  };
  // The expected pages agree with the window less 90 on each axis, kept within 240 to 815 wide and
  // 180 to 430 high. 844x390 gives 754x300, while 300x200 would give 210x110 and is raised to
  // 240x180.
  for (const Case& c : {Case{{1280, 720}, {815, 430}, true}, Case{{850, 600}, {760, 430}, true},
                        Case{{844, 390}, {754, 300}, false}, Case{{300, 200}, {240, 180}, false}}) {
    EXPECT_EQ(BattleReport::page_size(c.screen), c.page) << c.screen.x;
    BattleReport* r = show(held(json::object()), c.screen);
    EXPECT_EQ(r->side_by_side(), c.side_by_side) << c.screen.x;
    // The old report is queued for removal and a frame is run, so that the next case starts
    // without it.
    r->queue_free();
    frame();
  }
  // The cases above open a new report for each size. This one keeps the same report and changes
  // the window under it.
  BattleReport* r = show(held(json::object()), {1280, 720});
  EXPECT_TRUE(r->side_by_side());
  gui.set_window_size({844, 390});
  frame();
  EXPECT_FALSE(r->side_by_side()) << "decided again on the resize";
}

TEST_F(BattleReportTest, TheCurtainClearsThenTheCardFadesIn) {
  BattleReport* r = show(held(json::object()));
  // After the single frame in show() the curtain is still nearly opaque and the card has not begun
  // to appear.
  EXPECT_GT(r->curtain_alpha(), 0.9f);
  EXPECT_EQ(r->card_alpha(), 0.0f);
  for (int i = 0; i < 30; ++i) frame();  // 0.5 s
  EXPECT_EQ(r->curtain_alpha(), 0.0f);
  // Half a second in, the curtain is gone and the card is partway. The two bounds catch a card
  // that pops in at once as well as one that never starts.
  EXPECT_GT(r->card_alpha(), 0.0f);
  EXPECT_LT(r->card_alpha(), 1.0f);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(r->card_alpha(), 1.0f);
}

TEST_F(BattleReportTest, ThePadScrollsClaimsEveryButtonAndCloses) {
  json people = json::object();
  // 24 residents on a low screen make the content overflow. The check below needs more than 48 of
  // scroll range, or one step down would stop short of 48.
  for (int i = 0; i < 24; ++i) people[std::to_string(person("Villager"))] = "safe";
  BattleReport* r = show(held(people), {844, 390});
  EXPECT_TRUE(r->pad_stick_navigation());
  ASSERT_GT(r->scroll()->max_scroll().y, 48.0f);
  EXPECT_TRUE(r->handle_pad_button(engine::PAD_BUTTON_DPAD_DOWN, true));
  EXPECT_EQ(r->scroll()->scroll_vertical(), 48.0f);
  EXPECT_TRUE(r->handle_pad_button(engine::PAD_BUTTON_DPAD_UP, true));
  EXPECT_EQ(r->scroll()->scroll_vertical(), 0.0f);
  // A button with no action here is still claimed, and it must not close the report.
  EXPECT_TRUE(r->handle_pad_button(engine::PAD_BUTTON_X, true));
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(r->handle_pad_button(engine::PAD_BUTTON_B, true));
  EXPECT_EQ(closed, 1);
  // Once closing has begun the report lets input pass, and the callback is not run a second time.
  EXPECT_FALSE(r->handle_pad_button(engine::PAD_BUTTON_A, true)) << "closing: nothing claimed";
  EXPECT_EQ(closed, 1);
}

TEST_F(BattleReportTest, APressOnTheCardKeepsItAPressBesideItCloses) {
  BattleReport* r = show(held(json::object()));
  // A full second lets the entrance finish, so the card's rectangle is read at rest.
  for (int i = 0; i < 60; ++i) frame();
  const engine::ui::Rect2 card = r->card()->global_rect();
  // The first press lands 20 pixels inside the card's corner, the second near the window's corner
  // and outside the card.
  press_at(card.position + glm::vec2{20, 20});
  EXPECT_EQ(closed, 0);
  press_at({10, 10});
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace vellmar
