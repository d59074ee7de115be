// The field window on a real village: the empty block, paging through the blocks around the
// player, the crop plan's choices, the worker list and its confirmations, filling and tilling.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/fields/tests/field_window_fixture.hpp"
#include "game/vellmar/village/crops.hpp"

namespace vellmar::testing {
namespace {

using engine::get_int;
using engine::get_text;

// Drives the field window through the scene as a player would: each test prepares lots, residents
// or the held item, opens the window, presses buttons by name and then compares the labels shown
// with the village's own records. Controls are looked up by name again after a press, since an
// action can redraw the page and replace them. Expected texts come from the same translations and
// rules the game uses, so the tests do not depend on one language. The small readers give an empty
// result when a control is absent, which turns a missing card into a failed comparison and not a
// crash.
struct FieldBookTest : FieldWindowTest {
  void SetUp() override { start(); }
  std::string title_of(const char* card) {
    auto* c = in_book<engine::ui::Control>(card);
    if (!c) return {};
    auto* caption = c->find_named<engine::ui::Label>("Caption");
    return caption ? caption->text() : std::string();
  }
  std::string banner() { return book() && book()->banner ? book()->banner->text() : ""; }
  std::vector<std::string> crop_buttons() {
    std::vector<std::string> names;
    auto* flow = in_book<engine::ui::Control>("CropChoices");
    if (!flow) return names;
    for (std::size_t i = 0; i < flow->child_count(); ++i) names.push_back(flow->child(i)->name());
    return names;
  }
};

TEST_F(FieldBookTest, ATillableLotWithoutFieldsShowsTheEmptyBlockAndTheTillButtonOnly) {
  // A lot number is a cell index plus a multiple of CELL_COUNT, so the remainder used below gives
  // the block's cell back: (c + CELL_COUNT) % CELL_COUNT = c.
  const int lot = tillable_block() + Land::CELL_COUNT;
  place_player(4, 30);
  scene->open_village_book("管田", lot);
  ASSERT_NE(book(), nullptr);
  EXPECT_EQ(book()->site, lot % Land::CELL_COUNT) << "the window shows the lot's block";
  EXPECT_TRUE(book()->close_button->has_focus());
  EXPECT_EQ(title_of("GroupCard"), engine::format(tr("FARMS_GROUP"), {0}));
  ASSERT_NE(in_book("TillBlock"), nullptr);
  EXPECT_TRUE(in_book("TillBlock")->disabled()) << "no hoe in hand";
  EXPECT_NE(in_book<engine::ui::Label>("NeedHoe"), nullptr);
  EXPECT_NE(in_book<engine::ui::Control>("EmptyBlockCard"), nullptr);
  EXPECT_EQ(in_book<engine::ui::Control>("PlanCard"), nullptr);
  EXPECT_EQ(in_book<engine::ui::Control>("JobCard"), nullptr);
  EXPECT_EQ(in_book("FillBlock"), nullptr);
  EXPECT_EQ(in_book("FieldPrev"), nullptr) << "one block: no paging";
  for (const int each : Fields::lots(lot)) {
    auto* tile = in_book<engine::ui::Control>("Plot" + std::to_string(each));
    ASSERT_NE(tile, nullptr) << each;
    EXPECT_EQ(tile->find_named<engine::ui::Label>("Detail")->text(), tr("FARMS_IDLE"));
  }
  // With a hoe the same block can be tilled; its cost shows to one decimal.
  scene->close_village_book();
  // The hoe is taken while the window is closed, so the page opened next is drawn with it in hand.
  hold("hoe");
  scene->open_village_book("管田", lot);
  ASSERT_NE(in_book("TillBlock"), nullptr);
  EXPECT_FALSE(in_book("TillBlock")->disabled());
  // Read from the field rules and not written out, so a change of the tilling cost does not break
  // the test.
  const double cost = engine::get_real(Fields::info(sim(), lot), "cost");
  auto* pill = in_book<engine::ui::Control>("TillCost");
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->find_named<engine::ui::Label>("Text")->text(),
            engine::format(tr("FIELD_TILL_COST"), {cost}));
  // The comparison above would also pass if both sides showed a whole number, so the decimal point
  // is checked by itself.
  EXPECT_NE(pill->find_named<engine::ui::Label>("Text")->text().find('.'), std::string::npos)
      << "to one decimal";
  EXPECT_EQ(in_book<engine::ui::Label>("NeedHoe"), nullptr);
}

TEST_F(FieldBookTest, ThreeBlocksNearThePlayerPageRoundInBuildingOrder) {
  // Block b is built second but opened first, which separates "opened block first" from plain
  // building order. The fourth block is more than five cells from the player, far outside the
  // listing distance of 1.15.
  const int a = quarter(10, 20, 2), b = quarter(11, 20, 1), c = quarter(10, 21, 2);
  farms({a, b, c, quarter(16, 20, 1)});  // the last one is too far to be listed
  place_player(10.5, 20.0);
  scene->open_village_book("管田", b);
  ASSERT_NE(book(), nullptr);
  // Block b is near the player as well, yet it must appear only once, at the front.
  const std::vector<int> expected = {b % Land::CELL_COUNT, a % Land::CELL_COUNT,
                                     c % Land::CELL_COUNT};
  EXPECT_EQ(book()->blocks, expected) << "the opened block, then the near ones in order";
  for (int step = 1; step <= 3; ++step) {
    press("FieldNext");
    // Steps 1, 2 and 3 land on entries 1, 2 and 0, so the third press proves that paging wraps
    // round.
    EXPECT_EQ(book()->site, expected[std::size_t(step % 3)]) << step;
  }
  press("FieldPrev");
  EXPECT_EQ(book()->site, expected[2]) << "back from the first is the last";
  const Cell shown = Land::cell(expected[2]);
  EXPECT_EQ(book()->header->subtitle,
            engine::format(tr("FARMS_FIELD"), {std::int64_t(shown.x), std::int64_t(shown.y)}));
}

TEST_F(FieldBookTest, TheCropPlanListsTheSeasonKeepsAnOutOfSeasonChoiceAndIgnoresARepeat) {
  const int lot = quarter(10, 20, 1);
  farms({lot});
  const std::vector<std::string> season = Crops::available(sim().day);
  ASSERT_FALSE(season.empty());
  const std::string crop = season.front();
  // Sets the plan through the rules before the window opens, so that the crop pressed later is
  // already the current one.
  ASSERT_TRUE(Fields::configure(sim(), lot, crop, -1, false).ok);
  scene->open_village_book("管田", lot);
  ASSERT_NE(book(), nullptr);
  std::vector<std::string> names;
  for (const std::string& c : season) names.push_back("Crop_" + c);
  // The button with no crop id comes after all the season's crops, and the order is part of the
  // comparison.
  names.push_back("Crop_");
  EXPECT_EQ(crop_buttons(), names);
  // The chosen crop again: the same plan, no message.
  const engine::Value plan = (*sim().house(Fields::anchor(sim(), lot)))["farm_plan"];
  // The generation is kept besides the plan, because configuring the same values again would leave
  // the plan equal and could go unnoticed.
  const std::int64_t generation = Fields::plan_generation(sim(), lot);
  press("Crop_" + crop);
  EXPECT_EQ((*sim().house(Fields::anchor(sim(), lot)))["farm_plan"], plan);
  EXPECT_EQ(Fields::plan_generation(sim(), lot), generation) << "configure did not run";
  EXPECT_EQ(banner(), "");
  EXPECT_NE(in_book<engine::ui::Label>("FarmSeedCount"), nullptr);
  EXPECT_NE(in_book<engine::ui::Label>("FarmManualHint"), nullptr);

  // A current crop out of season today stays listed after the season's, disabled.
  std::string late;
  // Runs through all varieties and keeps the last one out of season; which one it is does not
  // matter.
  for (const Crops::Variety& v : Crops::VARIETIES())
    if (!Crops::in_season(v.id, sim().day)) late = v.id;
  // Without this stop an empty id would give the name "Crop_", and the checks below would look at
  // the wrong button.
  ASSERT_FALSE(late.empty());
  (*sim().house(Fields::anchor(sim(), lot)))["farm_plan"]["crop"] = late;
  // The record was changed behind the window's back, so the window is opened anew to draw it.
  scene->close_village_book();
  scene->open_village_book("管田", lot);
  // Goes in just before the last name: {Crop_a, Crop_b, Crop_} becomes {Crop_a, Crop_b, Crop_late,
  // Crop_}.
  names.insert(names.end() - 1, "Crop_" + late);
  EXPECT_EQ(crop_buttons(), names);
  EXPECT_TRUE(in_book("Crop_" + late)->disabled());
  EXPECT_FALSE(in_book("Crop_" + crop)->disabled());
  EXPECT_FALSE(in_book("Crop_")->disabled());
}

TEST_F(FieldBookTest, TwoWorkersAskBeforeAnyChangeAndTheWorkerListGoesBackNotOut) {
  const int first = quarter(10, 20, 1), second = quarter(10, 20, 2);
  farms({first, second});
  // The third resident gets no contract and stands for the free hand in the list.
  const std::int64_t one = resident(), two = resident(), idle = resident();
  // An older village: each lot of the group has a farmer of its own.
  Residents::find_resident(sim(), one)->operator[]("contract") = first;
  // The contracts are written straight into the residents' records, one per lot, to give a single
  // block two workers.
  Residents::find_resident(sim(), two)->operator[]("contract") = second;
  scene->open_village_book("管田", first);
  ASSERT_NE(book(), nullptr);
  EXPECT_NE(in_book<engine::ui::Label>("FarmOld"), nullptr);
  press("FarmStaff");
  EXPECT_TRUE(book()->subpage);
  EXPECT_EQ(book()->close_button->text(), tr("FARMS_BACK"));
  // Workers first, then the free resident; with two workers every button can be pressed.
  for (const std::int64_t id : {one, two, idle}) {
    ASSERT_NE(in_book("FarmHire" + std::to_string(id)), nullptr) << id;
    EXPECT_FALSE(in_book("FarmHire" + std::to_string(id))->disabled()) << id;
  }
  EXPECT_EQ(in_book("FarmRelease")->text(), tr("FARMS_REMOVE"));

  struct Case {
    const char* name;
    std::string button;
    std::string line;
  };
  // Keeping one of two farmers dismisses the other, so the question has to name the one who stays.
  const std::string keep_two =
      engine::format(tr("FARMS_KEEP"), {Militia::label(sim(), *Residents::find_resident(sim(), two))});
  const std::vector<Case> cases = {
      {"keep the second", "FarmHire" + std::to_string(two), keep_two},
      {"release everyone", "FarmRelease", tr("FARMS_RELEASE_ALL")},
  };
  for (const Case& c : cases) {
    // The first case starts on the worker list already; cancelling leads to the main page, so the
    // second has to open the list again.
    if (!book()->subpage) press("FarmStaff");
    press(c.button);
    ASSERT_NE(in_book("FarmConfirm"), nullptr) << c.name;
    EXPECT_EQ(in_book<engine::ui::Label>("ConfirmText")->text(), c.line) << c.name;
    // The focus starts on the button that changes nothing, so accepting at once by key does no
    // harm.
    EXPECT_TRUE(in_book("FarmCancel")->has_focus()) << c.name;
    press("FarmCancel");
    EXPECT_FALSE(book()->subpage) << c.name;
    // Compared with the farmer's own lot and not just with "has a contract", so a move to another
    // lot of the group would show as well.
    EXPECT_EQ(get_int(*Residents::find_resident(sim(), two), "contract", -1), second)
        << c.name << ": nothing changed";
  }
  // The cancel key on the worker list returns to the main page; on the main page it closes.
  press("FarmStaff");
  key(engine::KEY_ESCAPE);
  ASSERT_NE(book(), nullptr) << "the worker list went back, the window stays";
  EXPECT_FALSE(book()->subpage);
  EXPECT_TRUE(book()->close_button->has_focus());
  // Confirmed: the second farmer keeps the whole group.
  press("FarmStaff");
  press("FarmHire" + std::to_string(two));
  press("FarmConfirm");
  EXPECT_EQ(get_int(*Residents::find_resident(sim(), one), "contract", -1), -1);
  // Any lot will do here: what counts is that the second farmer still has a contract while the
  // first one's is gone.
  EXPECT_GE(get_int(*Residents::find_resident(sim(), two), "contract", -1), 0);
  EXPECT_EQ(banner(), tr("FARMS_DONE"));
  // Now the only worker's own button is flat and disabled.
  press("FarmStaff");
  EXPECT_TRUE(in_book("FarmHire" + std::to_string(two))->disabled());
  EXPECT_EQ(in_book("FarmHire" + std::to_string(two))->text(), tr("ROSTER_EMPLOYED"));
  EXPECT_EQ(in_book("FarmRelease")->text(),
            engine::format(tr("POST_RELEASE"),
                           {Militia::label(sim(), *Residents::find_resident(sim(), two))}));
  // The first key leaves the worker list, the second closes the window.
  key(engine::KEY_ESCAPE);
  key(engine::KEY_ESCAPE);
  EXPECT_EQ(scene->village_book, nullptr) << "the cancel key on the main page closes it";
}

TEST_F(FieldBookTest, AFillWithoutLossClosesAtOnceAndOneWithACropAsksFirst) {
  // The lots lie four cells apart and so in different blocks: filling the bare one leaves the sown
  // one for the second half.
  const int bare_lot = quarter(10, 20, 1), sown = quarter(14, 20, 1);
  farms({bare_lot, sown});
  (*sim().house(sown))["crop"] = Crops::available(sim().day).front();
  scene->open_village_book("管田", bare_lot);
  press("FillBlock");
  EXPECT_EQ(scene->village_book, nullptr) << "an empty warning: no question";
  // A filled field has no building record left, so the lookup gives null.
  EXPECT_EQ(sim().house(bare_lot), nullptr);
  EXPECT_EQ(scene->cues.back(), "soil_till");
  EXPECT_EQ(scene->toolbar->toast_log.back(), engine::format(tr("FARMS_FILLED"), {1}));
  frame(0.0);

  scene->open_village_book("管田", sown);
  press("FillBlock");
  ASSERT_NE(in_book("FarmConfirm"), nullptr);
  EXPECT_EQ(in_book<engine::ui::Label>("ConfirmText")->text(), tr("FARMS_WARN"));
  auto* question = in_book<engine::ui::Control>("FieldConfirm");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->find_named<engine::ui::Label>("Caption")->text(),
            engine::format(tr("FARMS_CONFIRM_TITLE"), {1}));
  // Checked between the question and the answer; after the confirmation below the same lookup must
  // give null.
  EXPECT_NE(sim().house(sown), nullptr) << "nothing removed before the answer";
  EXPECT_EQ(in_book("FarmConfirm")->text(), tr("FARMS_CONFIRM_FILL"));
  press("FarmConfirm");
  EXPECT_EQ(scene->village_book, nullptr);
  EXPECT_EQ(sim().house(sown), nullptr);
}

TEST_F(FieldBookTest, TillingWithAHoeMakesTheFieldsAtOnceAndRedrawsTheBlock) {
  const int lot = tillable_block() + Land::CELL_COUNT;
  hold("hoe");
  scene->open_village_book("管田", lot);
  // Counted before the tilling, which uses the free lots up; the banner is compared with this
  // number afterwards.
  const std::int64_t free_lots = std::int64_t(Fields::info(sim(), lot)["tillable"].size());
  // The later checks for four fields hold only if the whole block was free, so the test stops here
  // otherwise.
  ASSERT_EQ(free_lots, 4);
  press("TillBlock");
  EXPECT_EQ(Fields::plots(sim(), lot).size(), 4u);
  EXPECT_EQ(scene->cues.back(), "soil_till");
  EXPECT_EQ(banner(), engine::format(tr("FARMS_TILLED"), {free_lots}));
  EXPECT_EQ(title_of("GroupCard"), engine::format(tr("FARMS_GROUP"), {4}));
  EXPECT_EQ(in_book("TillBlock"), nullptr) << "nothing left to till";
  EXPECT_NE(in_book<engine::ui::Control>("PlanCard"), nullptr);
  EXPECT_NE(in_book<engine::ui::Control>("JobCard"), nullptr);
  EXPECT_NE(in_book("FillBlock"), nullptr);
  for (const int each : Fields::lots(lot)) {
    auto* tile = in_book<engine::ui::Control>("Plot" + std::to_string(each));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->find_named<engine::ui::Label>("Detail")->text(),
              Crops::status(*sim().house(each)))
        << "a bare field reads as the crop rules say";
  }
}

TEST_F(FieldBookTest, LotTilesTellRipeDryWateredAndGrowth) {
  const int lot = tillable_block() + Land::CELL_COUNT;
  const std::vector<int> block = Fields::lots(lot);
  // The fourth lot gets no farm and must read as idle among the other three.
  farms({block[0], block[1], block[2]});
  const std::string crop = Crops::available(sim().day).front();
  // Writes crop, growth and moisture directly into the record, so each state is exact and no days
  // have to pass. The first lot is ripe and dry at once, which shows that ripe takes precedence
  // over the water state.
  auto set = [&](int at, double growth, double moisture) {
    BuildingRecord& r = *sim().house(at);
    r["crop"] = crop;
    r["growth"] = growth;
    r["moisture"] = moisture;
  };
  set(block[0], 1.0, 0.0);
  set(block[1], 0.456, 0.0);
  set(block[2], 1.7, Crops::WATERED);  // growth past 1 is ripe
  scene->open_village_book("管田", lot);
  struct Case {
    int lot;
    std::string detail;
    std::string percent;  // "" when none shows
  };
  BuildingRecord wet = *sim().house(block[1]);
  wet["moisture"] = Crops::WATERED;
  const std::vector<Case> cases = {
      {block[0], tr("FARMS_RIPE"), ""},
      {block[1], tr(Crops::needs_water(*sim().house(block[1])) ? "FIELD_DRY" : "FIELD_WATERED"),
       "45%"},
      {block[2], tr("FARMS_RIPE"), ""},
      {block[3], tr("FARMS_IDLE"), ""},
  };
  // The growing lot has growth 0.456 and must show 45%: the 45.6 is cut off, where rounding would
  // give 46%. Ripe and idle lots show no number.
  for (const Case& c : cases) {
    auto* tile = in_book<engine::ui::Control>("Plot" + std::to_string(c.lot));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->find_named<engine::ui::Label>("Detail")->text(), c.detail) << c.lot;
    auto* percent = tile->find_named<engine::ui::Label>("Percent");
    EXPECT_EQ(percent ? percent->text() : std::string(), c.percent) << c.lot;
    // The growth bar and the percentage must appear together or not at all.
    EXPECT_EQ(tile->find_named<engine::ui::Control>("Growth") != nullptr, !c.percent.empty());
  }
  // A seed on its way takes the place of the status line.
  (*sim().house(block[1]))["crop"] = "";
  (*sim().house(block[1]))["seed_trip"] = {{"crop", crop}, {"source", block[0]}};
  // The seed trip was written into the record while the window was open, so it is opened again to
  // show it.
  scene->close_village_book();
  scene->open_village_book("管田", lot);
  EXPECT_EQ(in_book<engine::ui::Control>("Plot" + std::to_string(block[1]))
                ->find_named<engine::ui::Label>("Detail")
                ->text(),
            tr("FARMS_IN_TRANSIT"));
}

TEST_F(FieldBookTest, TheSheetFollowsTheWindowAndStacksItsColumnsWhenNarrow) {
  const int lot = tillable_block() + Land::CELL_COUNT;
  farms({lot});
  struct Case {
    engine::ui::vec2 window, sheet;
    bool stacked;
  };
  // The sheet is the window less 32 by 28, capped at 980 by 600. 1280 by 720 leaves 1248 by 692
  // and is capped; 900 by 500 gives 868 by 472, still at least 820 wide; 800 by 480 gives 768 by
  // 452, which is below 820 and stacks.
  const std::vector<Case> cases = {
      {{1280, 720}, {980, 600}, false},
      {{900, 500}, {868, 472}, false},
      {{800, 480}, {768, 452}, true},
  };
  scene->open_village_book("管田", lot);
  for (const Case& c : cases) {
    // The window stays open while its size changes. Layout runs before the frame and again after
    // it, so the sizes have settled when they are read.
    gui.set_window_size(c.window);
    gui.layout();
    frame(0.0);
    gui.layout();
    ASSERT_NE(book(), nullptr);
    EXPECT_EQ(book()->sheet->size(), c.sheet) << c.window.x;
    auto* columns = in_book<engine::ui::Control>("FieldColumns");
    ASSERT_NE(columns, nullptr);
    // The container keeps its name in both arrangements; only its type tells stacked columns from
    // columns side by side.
    EXPECT_EQ(dynamic_cast<engine::ui::VBoxContainer*>(columns) != nullptr, c.stacked)
        << c.window.x;
  }
}

}  // namespace
}  // namespace vellmar::testing
