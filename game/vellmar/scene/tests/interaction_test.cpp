// Interacting with each kind of target in a real village: the pages and talks it opens, goods
// picked up from the ground, sites, chests and stations, held work begun, and targets that
// vanished or are not ours changing nothing.
#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/scene/tests/avatar_stand.hpp"
#include "game/vellmar/scene/tests/heard_sounds.hpp"
#include "game/vellmar/scene/tests/work_hold_fixture.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"

namespace vellmar::testing {
namespace {

using engine::tr;
using engine::Value;

// The targets are built by hand with only a kind and an id, so a test can name something the
// village does not hold. Each test passes one to scene->interact with a source, then reads the
// outcome from the scene's own state.
struct InteractTest : WorkHoldTest {
  static Value target(const char* kind, std::int64_t id) { return {{"kind", kind}, {"id", id}}; }
  // Nothing opened, held, said or played.
  void expect_untouched(const std::string& what) {
    // The alert must be exactly empty here, so a caller clears any earlier message before it
    // interacts. These are EXPECT checks, so one failure still lets the rest run, and `what` tells
    // which target caused it.
    EXPECT_EQ(scene->alert_text(), "") << what;
    EXPECT_EQ(scene->held_work_kind, "") << what;
    EXPECT_FALSE(scene->building_book->visible()) << what;
    EXPECT_FALSE(scene->ship_trade->visible()) << what;
    EXPECT_FALSE(scene->pack_view->visible()) << what;
    EXPECT_EQ(scene->village_book, nullptr) << what;
    EXPECT_TRUE(scene->cues.empty()) << what;
  }
};

TEST_F(InteractTest, EachKindOpensItsPageOrTalkOrSaysWhatToDo) {
  start();
  // An object with no kind stands for nothing in reach, and the answer is advice to approach
  // something, not silence.
  scene->interact(Value::object(), engine::KEY_X);
  EXPECT_EQ(scene->alert_text(), tr("WORLD_APPROACH_TARGET"));
  scene->interact(target("resource", 40), engine::KEY_X);
  EXPECT_EQ(scene->alert_text(), tr("TOOL_SELECT_TO_GATHER"));
  // The count must be exactly 1, so a page asked for twice by one press fails as well as one never
  // asked for.
  scene->interact(target("household_visitor", 0), engine::KEY_X);
  EXPECT_EQ(scene->calls["tab 乡民"], 1);
  scene->interact(target("duvivo", 0), engine::KEY_X);
  EXPECT_EQ(scene->calls["field_talk"], 1);
  scene->interact(target("person", 7777), engine::KEY_X);
  EXPECT_EQ(scene->alert_text(), tr("RESIDENT_MOVE_CLOSER"));
  // The selected person is set to 3 while the official's target carries id 0. The check on
  // actor_id therefore shows that the policy page takes its person from the selection, not from
  // the target.
  scene->selected_person = 3;
  scene->interact(target("official", 0), engine::KEY_X);
  ASSERT_NE(scene->people_book, nullptr);
  EXPECT_EQ(scene->people_book->page, "policy");
  EXPECT_EQ(scene->people_book->actor_id, 3);
  scene->people_book->close();
  scene->interact(target("mailbox", 0), engine::KEY_X);
  EXPECT_TRUE(scene->mailbox_view->visible());
  scene->mailbox_view->dismiss();
  scene->interact(target("manor_entry", 0), engine::KEY_X);
  EXPECT_TRUE(scene->travel_fan->visible());
  EXPECT_EQ(scene->travel_fan->destination, "room");
}

TEST_F(InteractTest, APileComesIntoTheBagOrOpensTheGroundOrSaysThePackIsFull) {
  start(0.9, false);
  // Goods that fit: picked up, with the cloth cue and the count.
  const int cell = pile_at_player(sim());
  scene->interact(target("pile", cell), engine::KEY_F);
  EXPECT_EQ(scene->alert_text(), engine::format(tr("TOOL_PICKED_UP"), {1}));
  // The name of the cue and its level are noted in two lists. Each is compared whole, so a second
  // cue, or the right one at another level, fails.
  EXPECT_EQ(scene->cues, (std::vector<std::string>{"cloth"}));
  EXPECT_EQ(scene->heard, (std::vector<ProbeScene::Heard>{{"cloth", -13.0}}));
  EXPECT_EQ(Grid::count(sim().player["bag"], "wood"), 1);
  // A full bag: nothing comes in.
  while (Grid::store_piece(sim().player["bag"], "rock", Value::object(), 1)) {
  }
  // The first pile went into the bag, so the same cell gets new goods by hand. They are ore, not
  // the rock that the loop above filled the bag with.
  sim().ground_piles.push_back(
      {{"cell", cell}, {"item", "ore"}, {"amount", 1}, {"destination", -1}, {"settle", 0.0}});
  scene->set_alert("");
  scene->interact(target("pile", cell), engine::KEY_F);
  EXPECT_EQ(scene->alert_text(), tr("TOOL_PACK_FULL"));
  EXPECT_FALSE(scene->pack_view->visible());
  // A pack lying there: the ground view opens on that cell instead.
  sim().ground_piles.push_back({{"cell", cell},
                                {"item", Pack::PACKS().begin()->first},
                                {"amount", 1},
                                {"destination", -1},
                                {"settle", 0.0}});
  // The alert still says that the pack is full. Without this reset the last check, that opening
  // the ground view says nothing, would read that old text.
  scene->set_alert("");
  // The ore still lies in this cell and the bag is still full, so only the added pack can turn the
  // refusal into an open ground view. The first entry of PACKS is taken, so the test leans on no
  // particular pack.
  scene->interact(target("pile", cell), engine::KEY_F);
  EXPECT_TRUE(scene->pack_view->visible());
  EXPECT_EQ(scene->pack_view->ground_cell, cell);
  EXPECT_EQ(scene->alert_text(), "");
}

TEST_F(InteractTest, APickupIsHeardThroughTheProgramsSoundsModule) {
  HeardSounds sounds;
  start(0.9, false);
  const int cell = pile_at_player(sim());
  scene->interact(target("pile", cell), engine::KEY_F);
  EXPECT_EQ(sounds.ids(), (std::vector<std::string>{"cloth"}));
  // This is the same -13 dB that the probe noted in the test before, now read back from the sounds
  // module, with a small tolerance in place of exact equality.
  EXPECT_NEAR(sounds.offset_db("cloth"), -13.0, 1e-6);
}

TEST_F(InteractTest, SitesOpenTheirPagesAndStationsHoldWorkOnlyWithAQueueAndAHeldSource) {
  start(0.9, false);
  Village& v = sim();
  const int kiln = station_beside_player("kiln");
  ASSERT_GE(kiln, 0);
  // An empty queue: the details at once, whatever holds.
  scene->interact(target("station", kiln), engine::KEY_X);
  EXPECT_EQ(scene->held_work_kind, "");
  EXPECT_TRUE(scene->building_book->visible());
  EXPECT_EQ(scene->building_book->mode, "details");
  EXPECT_EQ(scene->selected, kiln);
  // The book must be closed before the next step, which expects it to stay hidden while the hold
  // is waiting.
  scene->building_book->close(true);
  // With a queue: a held X holds with the details as its tap; a finished tap job opens them.
  v.player["economy"]["recipes"].push_back("kiln_charcoal");
  (*v.house(kiln))["queue"] = Value::array({"charcoal"});
  // The target and key are the same as before; only the known recipe and the queued charcoal
  // differ. The press now begins a hold and puts the details off until the release shows whether
  // it was a tap.
  scene->interact(target("station", kiln), engine::KEY_X);
  EXPECT_EQ(scene->held_work_kind, "station");
  EXPECT_DOUBLE_EQ(scene->held_work_delay, VillageScene::WORK_HOLD_DELAY);
  EXPECT_FALSE(scene->building_book->visible());
  scene->release_work_hold(engine::KEY_X, false);
  EXPECT_TRUE(scene->building_book->visible()) << "a quick release taps the details";
  scene->building_book->close(true);
  // Source 0 means that no key or button is down, so no release could ever end a hold. The details
  // open at once even though the queue still has work.
  scene->interact(target("station", kiln), 0);
  EXPECT_EQ(scene->held_work_kind, "");
  EXPECT_TRUE(scene->building_book->visible());
  scene->building_book->close(true);
  // A chest opens its storage in the pack; a ruined site the register's details; a market the
  // dock (here out of reach); any other building its page.
  const int chest = Land::CELL_COUNT + Land::index({20, 30});
  // The chest's site number is a cell index plus CELL_COUNT, which puts it past the numbers of the
  // ground cells. Land::lot_point below still turns it into a place on the map.
  v.add_house(chest, "locker");
  // The pack opens a chest's storage only while the player stands in reach of it.
  const engine::Value where = {v.player["x"], v.player["y"]};
  scene->interact(target("site", chest), engine::KEY_X);
  EXPECT_FALSE(scene->pack_view->visible());
  const MapPoint lot = Land::lot_point(chest);
  // The player is put 0.6 south of the chest's lot, and the same interact that was refused a
  // moment ago now opens the storage. Distance is the only thing changed between the two calls.
  place_player(lot.x, lot.y + 0.6);
  scene->interact(target("site", chest), engine::KEY_X);
  EXPECT_TRUE(scene->pack_view->visible());
  EXPECT_EQ(scene->pack_view->site, chest);
  // The player goes back to the spot saved before the chest steps, which is the one beside the
  // kiln.
  place_player(where[0].get<double>(), where[1].get<double>());
  (*v.house(kiln))["ruined"] = true;
  scene->interact(target("site", kiln), engine::KEY_X);
  ASSERT_NE(scene->village_book, nullptr);
  // village_book can hold different kinds of book, so the cast proves that this one is the
  // register before its page and site are read.
  const auto* register_book = dynamic_cast<VillageRegister*>(scene->village_book);
  ASSERT_NE(register_book, nullptr) << "a ruined kiln opens its register";
  EXPECT_EQ(register_book->page, "详情");
  EXPECT_EQ(register_book->site, kiln);
  EXPECT_NE(register_book->find_child("RepairRuin"), nullptr) << "on its repair page";
  scene->close_village_book();
  const int store = Land::index({22, 34});
  v.add_house(store, "warehouse");
  scene->interact(target("site", store), engine::KEY_X);
  // The mode could be left over from the kiln's details, so the selection is what ties the open
  // book to the warehouse. The book was closed before the chest steps, so its being visible is new
  // too.
  EXPECT_EQ(scene->selected, store);
  EXPECT_EQ(scene->building_book->mode, "details");
  EXPECT_TRUE(scene->building_book->visible());
}

TEST_F(InteractTest, OrdersAreStruckOnceOrHeldByTheirSource) {
  start();
  const int anchor = order_beside_player();
  ASSERT_GE(anchor, 0);
  // Source 0 again means nothing is held: the order gets a single swing, and no hold is left
  // behind.
  scene->interact(target("order", anchor), 0);
  EXPECT_EQ(scene->held_work_kind, "");
  EXPECT_FALSE(scene->pioneer.tool_ready()) << "one stroke swings";
  // Time passes here so that the held press does not land on top of the first swing.
  frames(1.5);
  scene->interact(target("order", anchor), engine::MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(scene->held_work_kind, "order");
  EXPECT_EQ(scene->held_work_source, engine::MOUSE_BUTTON_RIGHT);
  EXPECT_DOUBLE_EQ(scene->held_work_delay, 0.0) << "no tap: work starts at once";
}

TEST_F(InteractTest, VanishedTargetsAndOthersKindsChangeNothing) {
  start();
  // expect_untouched wants an empty alert, so anything said while the village started is cleared
  // first.
  scene->set_alert("");
  const Value gone[] = {target("site", Land::index({30, 40})),
                        target("station", Land::index({30, 41})),
                        target("order", Land::index({30, 42})),
                        target("pile", Land::index({30, 43})),
                        target("ship", 5),
                        target("coast_road", 0)};
  for (const Value& t : gone) {
    scene->interact(t, engine::KEY_X);
    // A frame of no length runs the scene once without moving time, so a change that shows only on
    // the next frame is caught as well.
    frame(0.0);
    // Nothing is reset between targets, so a leftover from one is reported again for those after
    // it. The first failing message names the real cause.
    expect_untouched(t.dump());
  }
  // With source 0 an order is struck instead of held, which is a different path from the loop's
  // KEY_X, so the missing order is tried on it too.
  scene->interact(target("order", Land::index({30, 42})), 0);
  expect_untouched("a finished order struck once");
}

}  // namespace
}  // namespace vellmar::testing
