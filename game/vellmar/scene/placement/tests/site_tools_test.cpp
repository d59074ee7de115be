// Moving, pulling down and linking on a real village: relocation's picking and placing, the
// demolish card and its counts, filling fields, and picking a water mill's chests.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/construction/construction_relocate.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/tests/work_hold_fixture.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar::testing {
namespace {

// Runs the relocate, demolish, fill_field and mill_chest tools against buildings that the tests
// add straight to sim(), and checks the scene's state together with the village's. Each test calls
// start() before it touches either. SiteTools supplies the lookups for the demolish card, which
// can be read only while scene->demolish_modal is set, and MillChests extends it with a mill, its
// chests and pad presses. Sites are plain numbers: quarter adds q whole cell counts to a tile, so
// one cell has a different site for each q, and a lookup must use the same q the building was
// added with.
int quarter(int x, int y, int q) { return tile(x, y) + q * Land::CELL_COUNT; }

struct SiteTools : WorkHoldTest {
  BareLand bare;
  // Read by the member initializer before the constructor body switches to English, so the
  // destructor can put the earlier locale back.
  std::string locale = engine::locale();
  SiteTools() { engine::set_locale("en"); }
  ~SiteTools() override { engine::set_locale(locale); }

  std::string tr(const char* key) { return engine::tr(key); }
  // Counts toasts equal to the whole text; one that merely contains it does not count.
  int tips(const std::string& text) {
    const auto& shown = scene->toolbar->toast_log;
    return int(std::count(shown.begin(), shown.end(), text));
  }
  // Null when no card is open, and also when the child is missing or is not a Label, so tests
  // assert on it before they read the text.
  engine::ui::Label* prompt() {
    return scene->demolish_modal
               ? dynamic_cast<engine::ui::Label*>(scene->demolish_modal->find_child("Prompt"))
               : nullptr;
  }
  engine::ui::Button* card_button(const char* name) {
    return scene->demolish_modal
               ? dynamic_cast<engine::ui::Button*>(scene->demolish_modal->find_child(name))
               : nullptr;
  }
  // Gives the id of the first order anchored at that exact cell, or -1. An order without an anchor
  // reads as -1 and so matches no real cell.
  std::int64_t order_id_at(int anchor) {
    for (const engine::Value& o : sim().orders)
      if (engine::get_int(o, "anchor", -1) == anchor) return engine::get_int(o, "id");
    return -1;
  }
  // Adds a person living in home; a negative contract leaves them without a workplace. The
  // contract is written to the last entry of people, which relies on recruit_person having
  // appended the newcomer there.
  void resident(int home, int contract) {
    Residents::recruit_person(sim(), sim().take_serial(), home, home);
    if (contract >= 0) sim().people.back()["contract"] = contract;
  }
};

// --- Relocation ---------------------------------------------------------------------------------

TEST_F(SiteTools, PickingMovesBuildingsAndOneCellRoadsButKeepsLongProjectsInPlace) {
  start();
  const int home = tile(3, 13);
  sim().add_house(home, "home");
  // An empty plot keeps the pick going.
  scene->choose("relocate");
  scene->invest(tile(4, 20));
  EXPECT_EQ(scene->tool(), "relocate");
  EXPECT_EQ(scene->world->relocate_kind, "");
  EXPECT_EQ(scene->alert_text(), tr("RELOCATE_SELECT"));
  EXPECT_EQ(tips(tr("RELOCATE_SELECT")), 1);
  // The building's own site and rotation: unchanged, yet done.
  scene->invest(home);
  EXPECT_EQ(scene->world->relocate_kind, "home");
  EXPECT_EQ(scene->world->relocate_source_site, home);
  // The first press on the house picked it up; this second press on the same plot is the placing
  // step, which ends the tool even though nothing moves.
  scene->invest(home);
  EXPECT_EQ(scene->tool(), "");
  const std::string name = Catalog::building_name(*sim().house(home));
  EXPECT_EQ(scene->alert_text(), engine::format(tr("RELOCATE_UNCHANGED"), {name}));
  EXPECT_EQ(sim().building_at(home), home);
  // A refused plot (the river) keeps the tool and what is moved; a free plot takes it.
  scene->begin_relocate_building(home);
  // The pick survives the refusal, so the next press can place the same house without picking it
  // again.
  scene->invest(tile(5, 2));
  EXPECT_EQ(scene->tool(), "relocate");
  EXPECT_EQ(scene->world->relocate_source_site, home);
  EXPECT_EQ(sim().building_at(home), home);
  scene->invest(tile(3, 17));
  EXPECT_EQ(scene->tool(), "");
  EXPECT_EQ(sim().building_at(tile(3, 17)), tile(3, 17));
  EXPECT_EQ(sim().building_at(home), -1);
  EXPECT_EQ(scene->cues.back(), "place");
  EXPECT_EQ(scene->world->relocate_kind, "");

  // Orders: a one-cell road moves; a longer road and a bridge are fixed.
  ASSERT_TRUE(place_order(sim(), "earth", {tile(2, 22)}).ok);
  ASSERT_TRUE(place_order(sim(), "earth", {tile(2, 25), tile(3, 25)}).ok);
  // Both ids are taken before anything moves, because a lookup by anchor would no longer find the
  // short road once it lies at (2, 23).
  const std::int64_t short_road = order_id_at(tile(2, 22));
  const std::int64_t long_road = order_id_at(tile(2, 25));
  scene->choose("relocate");
  scene->invest(tile(2, 22));  // the plot's order is picked
  EXPECT_EQ(scene->world->relocate_order_id, short_road);
  scene->invest(tile(2, 23));
  EXPECT_EQ(scene->tool(), "");
  // The id is the same and only the anchor differs: the order was moved, not cancelled and placed
  // anew.
  EXPECT_EQ(engine::get_int(*find_order(sim(), short_road), "anchor"), tile(2, 23));
  for (const std::int64_t id : {long_road}) {
    scene->begin_relocate_order(id);
    EXPECT_EQ(scene->tool(), "") << id;
    EXPECT_EQ(scene->alert_text(), tr("RELOCATE_FIXED")) << id;
  }
  // The search below stops at the first bridge order that is accepted, so goods must be plentiful
  // or a shortage would turn down every span.
  sim().copper = 5000;
  carry("wood", 200);
  carry("rock", 200);
  int a = -1;
  // Each loop also tests a < 0, so all three end at the first success and just one bridge is
  // ordered. With e from x + 2 to x + 4, one to three cells lie between the banks.
  for (int y = 10; y < Land::H - 2 && a < 0; ++y)
    for (int x = 1; x < 12 && a < 0; ++x)
      for (int e = x + 2; e < x + 5 && a < 0; ++e)
        if (order_bridge(sim(), tile(x, y), tile(e, y), "bridge").ok) a = tile(x, y);
  ASSERT_GE(a, 0) << "a bridge order somewhere on the river";
  // Uses the village's latest serial as the bridge's id, so nothing may take another serial
  // between the order and this call.
  scene->begin_relocate_order(sim().serial);
  EXPECT_EQ(scene->tool(), "");
  EXPECT_EQ(scene->alert_text(), tr("RELOCATE_FIXED"));
}

TEST_F(SiteTools, OnTouchTheFirstConfirmPlacesWhatIsMoved) {
  start();
  game::Controls::state().mode = game::Controls::TOUCH;
  const int home = tile(3, 13);
  sim().add_house(home, "home");
  scene->begin_relocate_building(home);
  // Starting the move already marks the building's own site for both touch and pad, so the confirm
  // below has a plot without any tap.
  EXPECT_EQ(scene->pending_build_lot, home);
  EXPECT_EQ(scene->pad_build_lot, home);
  scene->_confirm_pending_placement();
  EXPECT_EQ(scene->tool(), "");
  EXPECT_EQ(sim().building_at(home), home);
}

// --- Demolition ---------------------------------------------------------------------------------

TEST_F(SiteTools, TheDemolishCardCountsResidentsAndWorkersAndABridgeCountsNone) {
  start();
  const int home = tile(3, 13), kiln = tile(3, 17);
  sim().add_house(home, "home");
  sim().add_house(kiln, "kiln");
  resident(home, -1);
  // This person and the next live in the house but work at the kiln, so they appear on both cards
  // in different columns.
  resident(home, kiln);
  resident(home, kiln);
  struct Case {
    int site;
    std::string name;
    std::int64_t homes, workers;
  };
  const std::string home_name = Catalog::building_name(*sim().house(home));
  const std::string kiln_name = Catalog::building_name(*sim().house(kiln));
  // All three people live in the house and none works there, giving 3 and 0; the kiln houses
  // nobody and employs two, giving 0 and 2.
  for (const Case& c : {Case{home, home_name, 3, 0}, Case{kiln, kiln_name, 0, 2}}) {
    scene->prompt_demolish_site(c.site);
    ASSERT_NE(prompt(), nullptr) << c.name;
    EXPECT_EQ(prompt()->text(),
              engine::format(tr("DEMOLISH_PROMPT"), {c.name, c.homes, c.workers}));
    EXPECT_EQ(scene->demolish_modal->name(), "DemolishConfirmModal");
    EXPECT_EQ(scene->demolish_modal->z_index(), 45);
    EXPECT_TRUE(scene->has_world_modal()) << "the world waits while the card stands";
    ASSERT_NE(card_button("Confirm"), nullptr);
    EXPECT_EQ(card_button("Confirm")->text(), tr("DEMOLISH_ACTION"));
    EXPECT_GE(card_button("Back")->custom_minimum_size().x, 108.0f);
  }
  // The village's own bridge: its first cell, no residents, no workers.
  const DemolitionTargetRecord bridge = demolition_target(sim(), tile(6, 7));
  // A non-empty span shows that the cell really belongs to a bridge before its prompt is compared.
  ASSERT_FALSE(bridge.span.empty());
  EXPECT_EQ(scene->demolish_prompt(bridge.site, bridge.kind),
            engine::format(tr("DEMOLISH_PROMPT"), {Catalog::building_name({{"kind", bridge.kind}}),
                                                   std::int64_t(0), std::int64_t(0)}));
}

TEST_F(SiteTools, BackBackdropAndCancelChangeNothingAndAChangedPlotIsRefused) {
  start();
  const int home = tile(3, 13);
  sim().add_house(home, "home");
  scene->choose("demolish");
  const std::size_t houses = sim().houses.size();
  // Each way out closes the card and leaves the house.
  const std::vector<std::pair<std::string, std::function<void()>>> ways = {
      {"back", [&] { card_button("Back")->pressed.emit(); }},
      {"backdrop", [&] { scene->_close_demolish_confirm(); }},
      {"cancel key", [&] {
         engine::InputEvent e = engine::InputEvent::key(engine::KEY_ESCAPE, true);
         // The key goes in through the tree, so this way out also covers the routing of input to
         // the open card.
         tree.input(e);
       }}};
  for (const auto& [what, leave] : ways) {
    // Each way starts by opening the card again, which works without a new choose because leaving
    // closes only the card and keeps the demolish tool.
    scene->invest(home);
    ASSERT_NE(scene->demolish_modal, nullptr) << what;
    leave();
    EXPECT_EQ(scene->demolish_modal, nullptr) << what;
    EXPECT_EQ(sim().houses.size(), houses) << what;
    EXPECT_EQ(scene->tool(), "demolish") << what;
    EXPECT_FALSE(scene->has_world_modal()) << what;
  }
  // The house moves away before the player confirms: the plot holds something else.
  scene->invest(home);
  ASSERT_NE(scene->demolish_modal, nullptr);
  // Moves the house through the construction call, not the scene, so the open card still refers to
  // the old plot when the kiln takes it.
  ASSERT_TRUE(relocate_building(sim(), home, tile(3, 17)).ok);
  sim().add_house(home, "kiln");
  card_button("Confirm")->pressed.emit();
  EXPECT_EQ(scene->alert_text(), tr("DEMOLISH_SELECT"));
  // Neither building may fall: the card asked about a house, which now stands elsewhere, and the
  // kiln was never asked about.
  EXPECT_EQ(sim().building_at(tile(3, 17)), tile(3, 17));
  EXPECT_EQ(sim().building_at(home), home);
  // Confirmed: the house comes down and placement ends.
  scene->choose("demolish");
  scene->invest(tile(3, 17));
  ASSERT_NE(card_button("Confirm"), nullptr);
  card_button("Confirm")->pressed.emit();
  EXPECT_EQ(sim().building_at(tile(3, 17)), -1);
  EXPECT_EQ(scene->tool(), "");
  // The house is gone by now, so its name is looked up from the kind alone; the alert only has to
  // start with it.
  EXPECT_EQ(scene->alert_text().rfind(Catalog::building_name({{"kind", "home"}}), 0), 0u)
      << scene->alert_text();
}

TEST_F(SiteTools, AnEmptyFieldFillsAtOnceAPlantedOneAsksAndMidSwingWaits) {
  start();
  const int bare_field = quarter(4, 20, 1), planted = quarter(8, 20, 1);
  sim().add_house(bare_field, "farm");
  sim().add_house(planted, "farm");
  (*sim().house(planted))["crop"] = "rice";
  scene->choose("fill_field");
  // Not a field: only the tip.
  scene->invest(tile(3, 26));
  // Pressing a plot that is no field adds the tip once and opens no card.
  EXPECT_EQ(tips(tr("FIELD_SELECT")), 1);
  EXPECT_EQ(scene->demolish_modal, nullptr);
  scene->invest(bare_field);
  EXPECT_EQ(scene->demolish_modal, nullptr) << "nothing on it: no card";
  EXPECT_EQ(sim().house(bare_field), nullptr);
  // The number is a running count: 1 after the bare field, then 2 after the planted one, as the
  // tool stays chosen in between.
  EXPECT_EQ(scene->alert_text(), engine::format(tr("FIELD_FILL_COUNT"), {std::int64_t(1)}));
  EXPECT_EQ(scene->cues.back(), "soil_till");
  EXPECT_EQ(scene->tool(), "fill_field") << "the tool stays for the next field";
  scene->invest(planted);
  ASSERT_NE(prompt(), nullptr);
  // The expected warning is built while the field still stands, since it is worked out from the
  // village and the site.
  EXPECT_EQ(prompt()->text(), field_removal_warning(sim(), planted));
  EXPECT_EQ(card_button("Confirm")->text(), tr("FILL_FIELD"));
  card_button("Confirm")->pressed.emit();
  EXPECT_EQ(sim().house(planted), nullptr);
  EXPECT_EQ(scene->alert_text(), engine::format(tr("FIELD_FILL_COUNT"), {std::int64_t(2)}));
  EXPECT_EQ(scene->tool(), "fill_field");

  // Mid-swing the field waits.
  const int anchor = order_beside_player();
  ASSERT_GE(anchor, 0);
  const int third = quarter(4, 24, 1);
  sim().add_house(third, "farm");
  scene->interact({{"kind", "order"}, {"id", anchor}}, 0);
  // Makes sure the swing is under way; with the tool ready, the press below would not exercise the
  // busy answer.
  ASSERT_FALSE(scene->pioneer.tool_ready());
  // Choosing a tool that is already held can switch it off, so it is chosen again only if the
  // interaction dropped it.
  if (scene->tool() != "fill_field") scene->choose("fill_field");
  scene->invest(third);
  EXPECT_EQ(scene->alert_text(), tr("DEMOLISH_BUSY"));
  EXPECT_NE(sim().house(third), nullptr);
}

// --- Mill chests --------------------------------------------------------------------------------

struct MillChests : SiteTools {
  int mill = tile(20, 20);
  std::vector<int> near;
  // Five columns east of the mill and outside its reach; it stands for the chest that must never
  // be offered.
  int far = quarter(25, 20, 1);
  // Takes 0 to 3 chests, the number of prepared spots; a larger count would index past the list.
  // The far locker is always added on top, so build(1) places two lockers but leaves only one in
  // near.
  void build(int chests) {
    for (int x = 14; x <= 28; ++x)
      for (int y = 14; y <= 26; ++y) sim().land.ground[tile(x, y)] = Land::GRASS;
    // Must follow the grass loop, which covers this cell and would wipe the water out again. It is
    // the one water cell in the cleared 15 by 13 area, directly east of the mill.
    sim().land.ground[tile(21, 20)] = Land::WATER;
    const std::vector<int> spots = {quarter(20, 21, 1), quarter(19, 20, 1), quarter(21, 19, 4)};
    for (int i = 0; i < chests; ++i) sim().add_house(spots[std::size_t(i)], "locker");
    sim().add_house(far, "locker");
    // The mill comes after the chests, and the cycling test expects it to have an output chest
    // without linking one itself.
    sim().add_house(mill, "water_pestle");
    // Keeps the order the village returns, which is the order the D-pad is measured against.
    near = waterworks_chests(sim(), mill);
  }
  int end(const char* role) { return int(engine::get_int(*sim().house(mill), role, -1)); }
  // Sends press and release but reports only whether the press was taken.
  bool pad(int button) {
    const bool took = scene->handle_pad_button(button, true);
    scene->handle_pad_button(button, false);
    return took;
  }
};

TEST_F(MillChests, TheDpadCyclesTheChestsInReachAndTheOtherRoleSwaps) {
  start();
  build(3);
  ASSERT_EQ(near.size(), 3u);
  ASSERT_EQ(std::count(near.begin(), near.end(), far), 0);
  const int input = end("input_site"), output = end("output_site");
  ASSERT_GE(output, 0);
  // True picks for the input end: the input chest gets the focus and the later A press changes
  // input_site.
  scene->begin_mill_chest_selection(mill, true);
  EXPECT_EQ(scene->tool(), "mill_chest");
  EXPECT_EQ(scene->world->mill_chest_focus, input) << "the linked chest first";
  EXPECT_DOUBLE_EQ(scene->world->focus.x, Land::lot_point(mill).x);
  // Right steps forward through the three in list order and wraps; left steps back.
  const auto at = [&] {
    // A focus that is not in the list gives 3, which none of the remainders below can equal, so a
    // stray focus fails the test.
    return int(std::find(near.begin(), near.end(), scene->world->mill_chest_focus) - near.begin());
  };
  const int first = at();
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(pad(engine::PAD_BUTTON_DPAD_RIGHT));
    // Starting at index 0 the presses give 1, 2 and 0, so the third one proves the wrap.
    EXPECT_EQ(at(), (first + i) % 3);
  }
  EXPECT_TRUE(pad(engine::PAD_BUTTON_DPAD_LEFT));
  // Adding 2 modulo 3 is one step back without going negative: from 0 the focus goes to 2.
  EXPECT_EQ(at(), (first + 2) % 3);
  EXPECT_FALSE(pad(engine::PAD_BUTTON_X)) << "other buttons pass";
  // The output chest chosen as input: the ends swap, and the mill's page comes back.
  for (int i = 0; i < 3 && scene->world->mill_chest_focus != output; ++i)
    pad(engine::PAD_BUTTON_DPAD_DOWN);
  EXPECT_TRUE(pad(engine::PAD_BUTTON_A));
  // The two ends trade chests, so one chest never serves as both input and output.
  EXPECT_EQ(end("input_site"), output);
  EXPECT_EQ(end("output_site"), input);
  EXPECT_EQ(scene->tool(), "");
  EXPECT_EQ(scene->world->mill_chest_site, -1);
  EXPECT_EQ(scene->selected, mill);
  EXPECT_EQ(scene->building_book->mode, "details");
  EXPECT_TRUE(scene->building_book->visible());
  // B leaves the pick the same way.
  scene->begin_mill_chest_selection(mill, false);
  EXPECT_TRUE(pad(engine::PAD_BUTTON_B));
  EXPECT_EQ(scene->tool(), "");
  // Leaving with B links nothing: input_site still holds the chest chosen before.
  EXPECT_EQ(end("input_site"), output);
}

TEST_F(MillChests, OneChestStaysFocusedAndNoneAnswersInvalid) {
  start();
  build(1);
  ASSERT_EQ(near.size(), 1u);
  scene->begin_mill_chest_selection(mill, false);
  for (const int b : {engine::PAD_BUTTON_DPAD_LEFT, engine::PAD_BUTTON_DPAD_RIGHT,
                      engine::PAD_BUTTON_DPAD_UP, engine::PAD_BUTTON_DPAD_DOWN}) {
    pad(b);
    // With a single entry every direction wraps to the same chest; the far locker is never
    // reached.
    EXPECT_EQ(scene->world->mill_chest_focus, near.front()) << b;
  }
  scene->_finish_mill_chest_selection();
  (*sim().house(near.front()))["ruined"] = true;
  scene->begin_mill_chest_selection(mill, true);
  // The only chest in reach is ruined and drops out, and the standing far locker does not take its
  // place, so there is nothing to focus.
  EXPECT_EQ(scene->world->mill_chest_focus, -1);
  pad(engine::PAD_BUTTON_DPAD_RIGHT);
  // Stepping through an empty list has to leave -1 alone.
  EXPECT_EQ(scene->world->mill_chest_focus, -1);
  pad(engine::PAD_BUTTON_A);
  EXPECT_EQ(scene->alert_text(), tr("BUILD_MILL_PICK_INVALID"));
  EXPECT_EQ(scene->tool(), "mill_chest") << "the pick goes on";
  // A chest out of reach cannot be chosen either.
  scene->_select_mill_chest(far);
  EXPECT_NE(end("output_site"), far);
  EXPECT_EQ(scene->tool(), "mill_chest");
}

TEST_F(MillChests, InTownTheMillOnlyTellsToComeOutdoors) {
  start();
  build(2);
  // The scene may not have a town stage yet, so one is made before its visibility is set.
  if (!scene->town) scene->town = std::make_unique<TownStage>();
  scene->town->visible = true;
  scene->begin_mill_chest_selection(mill, true);
  EXPECT_EQ(scene->tool(), "");
  EXPECT_EQ(scene->alert_text(), tr("BUILD_MILL_PICK_OUTDOORS"));
  // The town is hidden again so that the ruined mill is the only thing left to stop the pick.
  scene->town->visible = false;
  (*sim().house(mill))["ruined"] = true;
  // Clears the outdoors message; otherwise it would still be standing and the check for an empty
  // alert could not show that the ruined mill stays silent.
  scene->set_alert("");
  scene->begin_mill_chest_selection(mill, true);
  EXPECT_EQ(scene->tool(), "") << "a ruined mill links nothing";
  EXPECT_EQ(scene->alert_text(), "");
}

}  // namespace
}  // namespace vellmar::testing
