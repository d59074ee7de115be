// The service operations in a real village: the dock merchant's greetings and the ship ledger,
// consigning at the dock through its desk, the mailbox, the duty policy page, pausing
// production and the projects' captions.
#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/ui/trade/consignment_trays.hpp"
#include "game/vellmar/scene/tests/work_hold_fixture.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

using engine::tr;
using engine::Value;

// Shared steps for the dock, mailbox, policy and production tests. Each test calls start() first,
// because sim() and box() reach through the scene pointer, which is null until a scene is mounted.
// Tests that need the dock then call open_dock, which records its cell in `dock`.
struct SelectionTest : WorkHoldTest {
  // Stays -1 until open_dock has run.
  int dock = -1;
  framework::DialogueBox* box() { return scene->merchant_dialogue; }
  // Reads the first button without checking that there is one, so a page with a choice must be
  // showing.
  std::string choice() { return box()->choice_button(0)->text(); }

  // A dock at (9, 13) with its berth in the river below; a ship moored there when `ship`.
  void open_dock(bool ship) {
    Village& v = sim();
    dock = Land::index({9, 13});
    v.add_house(dock, "market");
    v.MARKET = dock;
    v.clock = 0.5;
    v.merchant_day = v.day;
    const int berth = Harbor::berth(v, dock);
    // Checked before the early return, so a dock without a ship needs a berth too. A failed
    // assertion here leaves only this helper; the calling test runs on.
    ASSERT_GE(berth, 0);
    if (!ship) return;
    const MapPoint at = Land::lot_point(berth);
    // The fleet is replaced by a single ship on a straight path three units long, ending at the
    // berth's point. No frames are needed to sail it in: complete_arrival is called on it
    // directly.
    v.fleet = Value::array({Value{
        {"site", dock},
        {"path", Value::array({Value::array({at.x - 3.0, at.y}), Value::array({at.x, at.y})})},
        {"phase", "inbound"},
        {"distance", 0.5},
        {"yaw", 0.0},
        {"delay", 0.0},
        {"held", false},
        {"mooring", berth},
        {"voyage_day", v.day}}});
    Harbor::complete_arrival(v, v.fleet[0]);
    ASSERT_TRUE(Harbor::merchant_at_dock(v));
  }
  // Walks the player onto a spot from which the avatar reaches the kind and id; false when none.
  bool stand_in_reach(const char* kind, int id, MapPoint around) {
    // Tries a 17 by 17 grid, from -2 to +2 in steps of 0.25 on both axes; 0.25 is exact in binary,
    // so +2 is included. Success leaves the player on the first spot that reaches, which later
    // steps rely on; failure leaves him at the last corner tried.
    for (double dy = -2.0; dy <= 2.0; dy += 0.25)
      for (double dx = -2.0; dx <= 2.0; dx += 0.25) {
        place_player(around.x + dx, around.y + dy);
        if (scene->pioneer.in_reach(kind, id)) return true;
      }
    return false;
  }
  void read_to_end() {
    // The bound of four keeps a dialogue that refuses to close from hanging the test; the checks
    // after the call then fail instead.
    for (int i = 0; i < 4 && box()->visible(); ++i) box()->select("");
  }
};

TEST_F(SelectionTest, TheMerchantGreetsTwiceUntilMetAndThenOnceAtRandom) {
  start();
  open_dock(true);
  scene->talk_to_dock_merchant(dock);
  ASSERT_TRUE(box()->visible());
  EXPECT_EQ(box()->current_id(), "merchant_0");
  EXPECT_EQ(box()->line()->text(), tr("MERCHANT_INTRO_BANK"));
  EXPECT_EQ(choice(), tr("DIALOG_NEXT"));
  // pending() holds the pages after the current one, so a single entry here means a greeting of
  // two pages.
  ASSERT_EQ(box()->pending().size(), 1u);
  EXPECT_EQ(box()->pending()[0].id, "merchant_1");
  EXPECT_EQ(box()->pending()[0].who, "liu");
  EXPECT_EQ(box()->pending()[0].speaker, tr("MERCHANT_NAME"));
  // Her portrait is made for her pages; the dialogue keeps the world, and her figure at the
  // dock, in view instead of showing it.
  ASSERT_NE(scene->merchant_portrait, nullptr);
  EXPECT_EQ(scene->merchant_portrait->who(), "liu");
  EXPECT_FALSE(box()->portrait_stage()->visible());
  // Dismissed with cancel: still unmet, and the ledger stays shut.
  box()->dismiss();
  // A reference into the houses, keyed by the cell number as text, so the checks further down see
  // the flags change without looking the dock up again.
  const Value& record = sim().houses[std::to_string(dock)];
  EXPECT_FALSE(engine::get_bool(record, "merchant_met"));
  EXPECT_FALSE(scene->ship_trade->visible());
  // A second passes for the tree alone; unlike frame(), this does not run the scene's own frame.
  tree.process_frame(1.0);
  scene->talk_to_dock_merchant(dock);
  EXPECT_EQ(box()->current_id(), "merchant_0") << "the first greeting again";
  EXPECT_EQ(box()->pending().size(), 1u);
  box()->select("");
  EXPECT_EQ(box()->current_id(), "merchant_1");
  EXPECT_EQ(box()->line()->text(), tr("MERCHANT_INTRO_SCALE"));
  EXPECT_EQ(choice(), tr("MERCHANT_TODAY_PRICES"));
  read_to_end();
  // Both flags and the ledger come from reading through to the last page, in contrast to the
  // cancelled talk above.
  EXPECT_TRUE(engine::get_bool(record, "merchant_met"));
  EXPECT_TRUE(engine::get_bool(record, "scale_explained"));
  EXPECT_TRUE(scene->ship_trade->visible());
  EXPECT_EQ(scene->selected, dock);
  scene->ship_trade->dismiss();
  tree.process_frame(1.0);
  // Met: one page drawn from the scene's generator, the same for the same seed.
  const std::vector<std::string> greetings = {tr("MERCHANT_GREETING_NEW_PRICES"),
                                              tr("MERCHANT_GREETING_REGISTER"),
                                              tr("MERCHANT_GREETING_WELCOME")};
  std::vector<std::string> lines;
  for (int round = 0; round < 2; ++round) {
    // Seeded again in each round, so both talks draw from the same generator state; seeding once
    // would let the second greeting differ.
    scene->greeting_random.seed(11);
    scene->talk_to_dock_merchant(dock);
    EXPECT_TRUE(box()->pending().empty());
    EXPECT_EQ(choice(), tr("MERCHANT_TODAY_PRICES"));
    lines.push_back(box()->line()->text());
    box()->dismiss();
    tree.process_frame(1.0);
  }
  EXPECT_EQ(lines[0], lines[1]);
  // Equal lines alone would also pass for a wrong text, so the line must be one of the three
  // greetings as well.
  EXPECT_NE(std::find(greetings.begin(), greetings.end(), lines[0]), greetings.end());
}

TEST_F(SelectionTest, WithoutAShipTheDockOpensItsLedgerOnlyInReach) {
  start();
  open_dock(false);
  EXPECT_FALSE(Harbor::merchant_at_dock(sim()));
  // Well away from the dock at (9, 13), so the first attempt has to be refused for distance.
  place_player(20, 30);
  scene->talk_to_dock_merchant(dock);
  EXPECT_EQ(scene->alert_text(), tr("TRADE_MOVE_CLOSER"));
  EXPECT_FALSE(scene->ship_trade->visible());
  EXPECT_FALSE(box()->visible());
  ASSERT_TRUE(stand_in_reach("site", dock, Land::lot_point(dock)));
  scene->talk_to_dock_merchant(dock);
  EXPECT_TRUE(scene->ship_trade->visible());
  EXPECT_EQ(scene->selected, dock);
  // Another site is not the dock.
  scene->ship_trade->dismiss();
  // The player still stands within reach of the dock, so it is the site passed in, not the
  // distance, that keeps the ledger shut.
  scene->talk_to_dock_merchant(Land::index({20, 30}));
  EXPECT_FALSE(scene->ship_trade->visible());
}

// The desk over the real ledger in the running scene: goods consigned at the dock sell when the
// next ship moors, and collecting the balance pays the copper in under "dock".
TEST_F(SelectionTest, ConsignedGoodsSellOnMooringAndTheBalanceIsCollected) {
  start();
  open_dock(false);
  ASSERT_TRUE(stand_in_reach("site", dock, Land::lot_point(dock)));
  Village& v = sim();
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "cloth", Value::object(), 3));
  scene->talk_to_dock_merchant(dock);
  ASSERT_TRUE(scene->ship_trade->visible());
  EXPECT_TRUE(scene->wharf_hidden());
  ConsignmentTrays* trays = scene->ship_trade->trays;
  ASSERT_NE(trays, nullptr);
  // Points into the bag's own list, so it is used only to read the id before the move changes that
  // list.
  const ItemPieceRecord* cloth = nullptr;
  for (const Value& p : v.player["bag"]["pieces"])
    if (engine::get_text(p, "item") == "cloth") cloth = &p;
  ASSERT_NE(cloth, nullptr);
  // The second argument names the tray the piece is taken from: the bag here, the crate in the
  // refused move at the end.
  trays->quick_move(int(engine::get_int(*cloth, "id")), trays->bag_tray);
  EXPECT_EQ(Grid::count(v.consignment["box"], "cloth"), 3);
  EXPECT_EQ(scene->cues.back(), "wood_tap");
  // Taken while the cloth is in the box and before the ship moors; the balance must later equal
  // this figure exactly.
  const std::int64_t worth = Consignment::estimate(v);
  ASSERT_GT(worth, 0);
  scene->ship_trade->dismiss();
  EXPECT_FALSE(scene->wharf_hidden());

  // A ship comes down the river and moors: the crate is sold into the balance.
  const int berth = Harbor::berth(v, dock);
  const MapPoint at = Land::lot_point(berth);
  // open_dock(false) returned before filling the fleet, so the ship is set up here, after the
  // goods are consigned.
  v.fleet = Value::array({Value{
      {"site", dock},
      {"path", Value::array({Value::array({at.x - 3.0, at.y}), Value::array({at.x, at.y})})},
      {"phase", "inbound"},
      {"distance", 0.5},
      {"yaw", 0.0},
      {"delay", 0.0},
      {"held", false},
      {"mooring", berth},
      {"voyage_day", v.day}}});
  Harbor::complete_arrival(v, v.fleet[0]);
  EXPECT_EQ(engine::get_int(v.consignment, "balance"), worth);
  EXPECT_EQ(Grid::count(v.consignment["box"], "cloth"), 0);

  scene->ship_trade->open();
  EXPECT_FALSE(trays->claim_button->disabled());
  // Both figures are read before the button is pressed, so the checks measure the payment and not
  // the totals.
  const std::int64_t copper = v.copper;
  const std::int64_t booked = engine::get_int(v.player["cash_today"], "dock");
  trays->claim_button->pressed.emit();
  EXPECT_EQ(v.copper, copper + worth);
  EXPECT_EQ(engine::get_int(v.player["cash_today"], "dock"), booked + worth);
  EXPECT_EQ(scene->cues.back(), "coin");
  // rfind with position 0 matches only at the start, so the label must begin with the new amount
  // and may carry more text after it.
  EXPECT_EQ(scene->sundial_hud->copper_label->text().rfind(std::to_string(v.copper), 0), 0u)
      << "the purse follows";
  EXPECT_TRUE(trays->claim_button->disabled());
  // Walked away, the desk refuses and the scene says why.
  place_player(20, 30);
  ASSERT_TRUE(Grid::store_piece(v.consignment["box"], "rock", Value::object(), 1));
  trays->refresh();
  // Bag and box are compared as one dumped text, so a change to either shows, not only a change in
  // the number of rocks.
  const std::string now = v.player["bag"].dump() + v.consignment["box"].dump();
  trays->quick_move(int(engine::get_int(v.consignment["box"]["pieces"][0], "id")),
                    trays->crate_tray);
  EXPECT_EQ(v.player["bag"].dump() + v.consignment["box"].dump(), now);
  EXPECT_EQ(scene->alert_text(), tr("TRADE_MOVE_CLOSER"));
}

TEST_F(SelectionTest, TheMailboxOpensOnceAndThePolicyPageOpensOnTheChosenResidentAnywhere) {
  start();
  scene->tab = "任务";
  Quests::letter(sim(), "letter_7", "A letter", "A neighbour", "Greetings.", "neighbor");
  scene->open_mailbox("letter_7");
  EXPECT_TRUE(scene->mailbox_view->visible());
  EXPECT_EQ(scene->mailbox_view->selected_key(), "letter_7");
  EXPECT_EQ(scene->mailbox_view->z_index(), 90);
  // The probe counts change_tab under "tab " plus the page name, so this key with nothing after it
  // counts calls with an empty page.
  EXPECT_EQ(scene->calls["tab "], 1) << "the open page closed first";
  scene->open_mailbox();
  EXPECT_EQ(scene->mailbox_view->selected_key(), "letter_7") << "not opened again";
  scene->mailbox_view->dismiss();

  scene->selected_person = 4;
  // Far from the manor first, then within reach of its gate below: the page must open on the
  // chosen resident in both places.
  place_player(20, 30);
  scene->open_work_policy();
  ASSERT_NE(scene->people_book, nullptr);
  EXPECT_EQ(scene->people_book->page, "policy");
  EXPECT_EQ(scene->people_book->actor_id, 4);
  EXPECT_TRUE(scene->people_book->visible());
  scene->people_book->close();
  ASSERT_TRUE(stand_in_reach("site", sim().manor_site, scene->manor_gate()));
  scene->selected_person = 5;
  scene->open_work_policy();
  EXPECT_EQ(scene->people_book->page, "policy");
  EXPECT_EQ(scene->people_book->actor_id, 5);
}

TEST_F(SelectionTest, PausingProductionIsRefusedForARuinAndFieldsWaitForTheCampaign) {
  start();
  Village& v = sim();
  const int yard = Land::index({20, 30});
  v.add_house(yard, "timber");
  scene->selected = yard;
  (*v.house(yard))["ruined"] = true;
  scene->act_on_selection("work");
  EXPECT_EQ(scene->alert_text(), tr("REBUILD_FIRST"));
  // The third argument is the value for a record without an "active" entry, so a building never
  // paused counts as working.
  EXPECT_TRUE(engine::get_bool(*v.house(yard), "active", true));
  (*v.house(yard))["ruined"] = false;
  scene->act_on_selection("work");
  EXPECT_EQ(scene->alert_text(), tr("PRODUCTION_PAUSED"));
  EXPECT_FALSE(engine::get_bool(*v.house(yard), "active", true));
  // The same action toggles: the second call undoes the pause made by the first.
  scene->act_on_selection("work");
  EXPECT_EQ(scene->alert_text(), tr("PRODUCTION_RESUMED"));
  // Adding CELL_COUNT puts the lot number beyond the plain cells; the remainder after dividing by
  // CELL_COUNT is the cell again.
  const int field = Land::CELL_COUNT + Land::index({22, 32});
  v.add_house(field, "farm");
  scene->selected = field;
  v.campaign_start = 0;
  scene->act_on_selection("work");
  EXPECT_EQ(scene->alert_text(), tr("NEED_LOCAL_RICE"));
}

TEST_F(SelectionTest, AProjectsCaptionCarriesItsStarNameAndProgress) {
  start();
  const int anchor = order_beside_player();
  ASSERT_GE(anchor, 0);
  // priority() takes the order's id, while order_at() looks it up by its anchor cell, so both are
  // kept.
  const std::int64_t id = engine::get_int(*order_at(anchor), "id");
  const std::string plain =
      Catalog::building_name(*order_at(anchor)) + "\u3000" + project_progress(*order_at(anchor));
  EXPECT_EQ(scene->project_label(*order_at(anchor)), plain);
  scene->priority(id);
  EXPECT_EQ(scene->project_label(*order_at(anchor)), "★ " + plain);
  // Calling it again with the same id takes the star off, and the caption must return to exactly
  // the plain text.
  scene->priority(id);
  EXPECT_EQ(scene->project_label(*order_at(anchor)), plain);
}

}  // namespace
}  // namespace vellmar::testing
