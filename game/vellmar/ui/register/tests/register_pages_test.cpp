// The register's pages over the real rules: a kitchen's menu (defaults, the automatic cap, a
// restaurant's stock per dish, cooking away from the kitchen), the muster's candidates, an
// armory's platforms and reserve devices, and the repair of a ruin.
#include <gtest/gtest.h>

#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/register/tests/register_fixture.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

using testing::RegisterTest;
using Pages = RegisterTest;

// The chosen option of a button pair is told by its pearl font colour. A null button gives false,
// so a missing name shows up as a failed EXPECT_TRUE and not as a crash.
bool dark(engine::ui::Button* b) { return b && b->theme_color("font_color") == HudArt::PEARL; }

// Moves the player 18 tiles from the site on both axes, towards the side with room: a site at x 30
// puts the player at 12, one at x 10 puts the player at 28. The frame afterwards lets the scene
// run once with the new position before a test presses anything.
void far_from(testing::RegisterTest& t, int site) {
  const Cell at = Land::cell(site);
  t.place_player(at.x > 20 ? at.x - 18.0 : at.x + 18.0, at.y > 20 ? at.y - 18.0 : at.y + 18.0);
  t.frame(0.05);
}

// Covers the defaults of a canteen's menu page, then the cap as residents are added, then a switch
// to manual and back. The steps share one register and one record, so their order matters.
TEST_F(Pages, ACanteenWithoutSettingsCooksAutomaticallyFromEverywhere) {
  own("meal_fish_soup");
  const int canteen = house_of("canteen");
  BuildingRecord& h = *sim().house(canteen);
  // With the four settings erased, what the page shows below comes from the defaults in the rules
  // and not from values the fixture's house was given.
  for (const char* key : {"auto_cook", "stock_cap", "source_mode", "auto_disabled"}) h.erase(key);
  VillageRegister* b = open("工位", canteen);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->tab, "orders");
  EXPECT_TRUE(dark(button("CanteenAutoBtn")));
  EXPECT_FALSE(dark(button("CanteenManualBtn")));
  EXPECT_TRUE(dark(button("Cap_0")));
  // With no residents added yet the cap is 4. Together with the table below this fits twice the
  // residents with a floor of four: 2 give 4, 5 give 10 and 12 give 24.
  EXPECT_EQ(button("Cap_0")->text(), line("CANTEEN_CAP_AUTO", {4}));
  EXPECT_TRUE(dark(button("SourceAll")));
  ASSERT_NE(button("AutoToggle_fish_soup"), nullptr);
  // No dish was blocked by hand, so the different texts of the two toggles come from the dishes
  // themselves: the fish soup starts out apart from the steamed rice.
  EXPECT_EQ(button("AutoToggle_fish_soup")->text(), tr("CANTEEN_AUTO_BLOCK")) << "precious";
  EXPECT_EQ(button("AutoToggle_steamed_rice")->text(), tr("CANTEEN_AUTO_ALLOW"));
  EXPECT_TRUE(b->canteen_footer->visible());
  // The automatic cap follows the residents.
  const struct {
    int residents;
    int cap;
  } caps[] = {{2, 4}, {5, 10}, {12, 24}};
  // The count carries over between the cases, so the village grows to 2, then by 3 to 5, then by 7
  // to 12, and each resident's name is used once.
  int added = 0;
  for (const auto& c : caps) {
    for (; added < c.residents; ++added) resident("Cook" + std::to_string(added));
    // The residents were added straight to the village, so the page has to be rebuilt before the
    // cap is read.
    b->refresh();
    EXPECT_EQ(button("Cap_0")->text(), line("CANTEEN_CAP_AUTO", {c.cap})) << c.residents;
  }
  // Manual mode: the queue card and the add buttons; back to automatic keeps the queue.
  press("CanteenManualBtn");
  EXPECT_EQ(banner(), tr("CANTEEN_MANUAL_ON_MSG"));
  press("Queue_steamed_rice");
  EXPECT_EQ(banner(), tr("ORDERS_ADDED"));
  EXPECT_NE(named("CanteenQueue"), nullptr);
  press("CanteenAutoBtn");
  EXPECT_EQ(named("CanteenQueue"), nullptr);
  EXPECT_EQ(h["queue"], (engine::Value{"steamed_rice"}));
}

// A restaurant in automatic mode sets a target for each dish in place of one cap. The test follows
// such a target to its upper end, tries to cook from afar, then switches to manual.
TEST_F(Pages, ARestaurantKeepsAStockPerDishChangedInPlace) {
  const int restaurant = house_of("restaurant");
  VillageRegister* b = open("工位", restaurant);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(named("CapRow"), nullptr) << "no cap by dish";
  EXPECT_TRUE(shows(line("DINING_TOTAL", {0})));
  EXPECT_EQ(named<engine::ui::Label>("Target_steamed_rice")->text(), line("DINING_TARGET", {2}));
  EXPECT_EQ(named<engine::ui::Label>("Target_millet_porridge")->text(), line("DINING_TARGET", {0}));
  EXPECT_TRUE(button("Reduce_millet_porridge")->disabled());
  // The target is set to 23 through the rules, so a single press reaches 24, where the increase
  // button shuts.
  Canteen::set_target(*sim().house(restaurant), "steamed_rice", 23);
  b->refresh();
  // Read after the refresh, which itself adds one to the counter. From here on an unchanged number
  // proves that the page was not rebuilt.
  const int rebuilt = b->rebuilds;
  press("Increase_steamed_rice");
  EXPECT_EQ(Canteen::target(*sim().house(restaurant), "steamed_rice"), 24);
  EXPECT_EQ(named<engine::ui::Label>("Target_steamed_rice")->text(), line("DINING_TARGET", {24}));
  EXPECT_TRUE(button("Increase_steamed_rice")->disabled());
  EXPECT_EQ(b->rebuilds, rebuilt) << "changed in place";
  // Cooking away from the kitchen says so and changes nothing else.
  far_from(*this, restaurant);
  // Taken before the press, so the comparison below shows that a refused cooking adds no meal.
  const int meals = Canteen::ready_meals(*sim().house(restaurant));
  press("CookNow_steamed_rice");
  EXPECT_EQ(banner(), Result(false, "WORK_NEAR_STATION").message());
  EXPECT_EQ(Canteen::ready_meals(*sim().house(restaurant)), meals);
  // The refusal reaches the banner without a rebuild. VillageRegister::describe() would not do
  // here, since it ends in refresh() and would raise the counter.
  EXPECT_EQ(b->rebuilds, rebuilt);
  // Switched to manual, the cap row, the queue card and the add buttons show.
  press("CanteenManualBtn");
  EXPECT_NE(named("CapRow"), nullptr);
  EXPECT_NE(named("CanteenQueue"), nullptr);
  EXPECT_NE(button("Queue_steamed_rice"), nullptr);
}

// Checks who can be pressed on the muster page and which reason each candidate shows, first with
// an empty team, then during a match, then with a full team.
TEST_F(Pages, TheMusterOffersOnlyThoseWhoMayJoin) {
  const int armory = house_of("armory");
  const std::int64_t child = resident("Child");
  const std::int64_t hurt = resident("Hurt");
  // Both conditions reach into the future, 30 days for the child and 3 for the hurt resident, so
  // they hold on the day the page is drawn.
  for (engine::Value& p : sim().people) {
    if (engine::get_int(p, "id") == child) p["young_until"] = sim().day + 30;
    if (engine::get_int(p, "id") == hurt) p["recover_day"] = sim().day + 3;
  }
  const std::int64_t fit = resident("Fit");
  VillageRegister* b = open("编队", armory);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(button("FillTeam"), nullptr) << "no members, no filling";
  // Each candidate has a control called MusterState, so the lookup starts from that candidate's
  // own button. The expected texts end in a newline because texts() returns the label's text with
  // one.
  const auto state = [&](std::int64_t id) {
    return texts(named("Muster" + std::to_string(id))->find_named<engine::ui::Control>("MusterState"));
  };
  EXPECT_TRUE(button("Muster" + std::to_string(child))->disabled());
  EXPECT_EQ(state(child), tr("RESIDENT_CHILD") + "\n");
  EXPECT_TRUE(button("Muster" + std::to_string(hurt))->disabled());
  EXPECT_EQ(state(hurt), tr("RESIDENT_RECOVERING") + "\n");
  EXPECT_FALSE(button("Muster" + std::to_string(fit))->disabled());
  // During a raid match the press changes nothing and says so.
  Defense::state(sim())["match"] = {{"wave", 1}};
  // The page was drawn before the match began and is not refreshed in between, so the button is
  // still enabled and the refusal has to come from the press itself.
  press("Muster" + std::to_string(fit));
  EXPECT_EQ(banner(), tr("MILITIA_CHANGED"));
  EXPECT_TRUE(Defense::state(sim())["roster"].empty());
  Defense::state(sim()).erase("match");
  // Ten members: the heading is full and every candidate is shut.
  for (int i = 0; i < 10; ++i) {
    const std::int64_t id = resident("Guard" + std::to_string(i));
    // The guards join through the rules and not through the page, which is why the refresh below
    // is needed before the heading is read.
    Defense::toggle(sim(), *Residents::find_resident(sim(), id));
  }
  b->refresh();
  EXPECT_NE(named("MilitiaFull"), nullptr);
  EXPECT_NE(button("FillTeam"), nullptr);
  for (const std::int64_t id : {child, hurt, fit}) {
    EXPECT_TRUE(button("Muster" + std::to_string(id))->disabled());
    // The full team takes precedence over the personal reasons: the child and the hurt resident,
    // who showed their own states above, now show the same text as the fit one.
    EXPECT_EQ(state(id), tr("MILITIA_FULL") + "\n");
  }
}

// Follows the platforms from one built and empty, through fitting a device and building the next,
// to all three built. Most steps write the defense state directly and then refresh.
TEST_F(Pages, ThePlatformsFitDevicesAndShowTheWorkOnTheNext) {
  const int armory = house_of("armory");
  VillageRegister* b = open("platforms", armory);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->tab, "platforms");
  EXPECT_TRUE(texts(named("Platform0")).find(tr("FORT_PLATFORM_EMPTY")) != std::string::npos);
  // The cards count from zero and this button from one: ExpandPlatform2 belongs to the card
  // Platform1, which shows the building text further down. Platform2 has to wait for it.
  EXPECT_NE(button("ExpandPlatform2"), nullptr);
  EXPECT_TRUE(texts(named("Platform2")).find(tr("REGISTER_PLATFORM_WAIT_HINT")) != std::string::npos);
  // A device only in the bag is offered with the bag's count and fitted from it.
  const std::string device = Defense::DEVICES().front();
  ASSERT_TRUE(player_add_item(sim(), device));
  b->refresh();
  // The button's name joins the platform's number and the device, so each pairing has its own
  // button.
  const std::string fit = "AssignPlatform0_" + device;
  ASSERT_NE(button(fit), nullptr);
  EXPECT_NE(button(fit)->text().find("1"), std::string::npos);
  // Under an alarm that can be answered, nothing changes.
  Defense::state(sim())["due"] = sim().day;
  // The refusal below applies only to an alarm that can be answered, so this condition is made
  // sure of first. Otherwise a fitted device would point to the wrong cause.
  ASSERT_TRUE(can_answer_alarm(sim()));
  press(fit);
  EXPECT_EQ(banner(), tr("ARMORY_CANNOT_CHANGE"));
  EXPECT_EQ(Defense::state(sim())["slots"], (engine::Value{""}));
  Defense::state(sim())["due"] = 0;
  press(fit);
  EXPECT_EQ(banner(), tr("ARMORY_READY"));
  EXPECT_EQ(Defense::state(sim())["slots"], (engine::Value{device}));
  // One device was added and one was fitted, so none is left in the bag: fitting moves the device
  // and does not copy it.
  EXPECT_EQ(Grid::count(sim().player["bag"], device), 0);
  EXPECT_EQ(button(fit), nullptr) << "the fitted device is not offered again";
  EXPECT_NE(button("WithdrawPlatform0"), nullptr);
  // The next platform under way: the remaining seconds upward and no build button.
  Defense::state(sim())["expansion"] = {{"site", armory}, {"remaining", 10.2}};
  b->refresh();
  ASSERT_NE(named<engine::ui::Label>("PlatformRemaining"), nullptr);
  // 10.2 seconds show as 11. Rounding to the nearest would give 10, so the value tells the two
  // apart.
  EXPECT_EQ(named<engine::ui::Label>("PlatformRemaining")->text(),
            line("REGISTER_PLATFORM_REMAINING", {11}));
  EXPECT_EQ(button("ExpandPlatform2"), nullptr);
  EXPECT_TRUE(texts(named("Platform1")).find(tr("REGISTER_PLATFORM_BUILDING")) != std::string::npos);
  // All three built.
  Defense::state(sim()).erase("expansion");
  // The slots hold one entry for each built platform. Three entries are the most, so the expansion
  // card gives way to the notice.
  Defense::state(sim())["slots"] = {device, "", ""};
  b->refresh();
  EXPECT_NE(named("PlatformsMaxed"), nullptr);
  EXPECT_EQ(named("PlatformExpansion"), nullptr);
}

// The walk to an armory's platform work: its station first, an entrance where the station has
// no room to stand, and the banner's "CLICK_UNREACHABLE" when neither can be reached.
TEST_F(Pages, TheWalkToThePlatformWorkTriesTheStationThenItsEntrances) {
  // An armory on the first lot of the village's middle that the player could build it on;
  // the avatar can stand on its station there.
  int armory = -1;
  // Searches the tiles from (10, 20) to (21, 31) row by row. Both loops also test armory, so the
  // search ends at the first lot that passes.
  for (int y = 20; y < 32 && armory < 0; ++y)
    for (int x = 10; x < 22 && armory < 0; ++x)
      if (check_placement(sim(), "armory", {Land::index({x, y})}, -1, -1, false, false).ok)
        armory = Land::index({x, y});
  ASSERT_GE(armory, 0);
  sim().add_house(armory, "armory");
  const int station = Economy::station(sim(), armory);
  const Cell at = Land::cell(station);
  ASSERT_TRUE(scene->pioneer._fits({double(at.x), double(at.y)})) << at.x << "," << at.y;
  const auto found = sim().land.entrances.find(Land::index(Land::cell(armory)));
  ASSERT_NE(found, sim().land.entrances.end());
  ASSERT_TRUE(found->second && !found->second->empty());
  std::vector<int> entrances;
  // The station may be among the entrances. It is left out so that closing the station and closing
  // the entrances stay separate steps.
  for (const int tile : *found->second)
    if (tile != station) entrances.push_back(tile);
  ASSERT_FALSE(entrances.empty());
  // Makes a tile solid on the footpaths and raises the land's revision by hand, since the map is
  // written directly. Nothing reopens a tile, so closures add up from case to case.
  const auto close_off = [&](int tile) {
    sim().land.footpaths.set_solid(Land::cell(tile), true);
    ++sim().land.revision;
  };
  const struct Case {
    const char* what;
    std::vector<int> closed;
    // A tile number asks for exactly that tile, while -2 asks for the first usable entrance, which
    // the loop at the end works out.
    int goes_to;  // -1: nowhere
  } cases[] = {
      {"the station first", {}, station},
      {"no room at the station", {station}, -2},  // an entrance, in their order
      {"no room anywhere",
       [&] {
         std::vector<int> all{station};
         all.insert(all.end(), entrances.begin(), entrances.end());
         return all;
       }(),
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const int tile : c.closed) close_off(tile);
    // Set again for each case, so every one starts with the same 30 seconds of work left on the
    // platform.
    Defense::state(sim())["expansion"] = {{"site", armory}, {"remaining", 30.0}};
    far_from(*this, armory);
    // A walk left pending by the case before would make the last case's check for no pending walk
    // fail.
    scene->village_click.cancel();
    VillageRegister* b = open("platforms", armory);
    ASSERT_NE(b, nullptr);
    press("WalkToPlatform");
    if (c.goes_to == -1) {
      EXPECT_EQ(banner(), tr("CLICK_UNREACHABLE"));
      EXPECT_EQ(scene->village_book, b) << "the register stays open";
      EXPECT_FALSE(scene->village_click.has_pending());
      continue;
    }
    EXPECT_EQ(scene->village_book, nullptr) << "the register closes for the walk";
    ASSERT_TRUE(scene->village_click.has_pending());
    const engine::Value& target = scene->village_click.pending;
    EXPECT_EQ(engine::get_text(target, "kind"), "walk");
    EXPECT_EQ(engine::get_text(target, "verb"), tr("BUDGET_PLATFORM_GO"));
    // A missing id becomes -1, which is neither the station nor in the list of entrances, so it
    // fails the checks in both branches.
    const int tile = int(engine::get_int(target, "id", -1));
    if (c.goes_to >= 0) {
      EXPECT_EQ(tile, c.goes_to);
    } else {
      // The first entrance a player may stand on near the armory.
      EXPECT_NE(tile, station);
      EXPECT_NE(std::find(entrances.begin(), entrances.end(), tile), entrances.end());
      for (const int before : entrances) {
        if (before == tile) break;
        // A copy of the player with only the position changed lets the rules judge each earlier
        // entrance without moving the real player. An entrance is rightly passed over if the
        // avatar does not fit there or the armory is not near from there.
        ResidentRecord there = sim().player;
        const Cell e = Land::cell(before);
        there["x"] = double(e.x), there["y"] = double(e.y);
        EXPECT_FALSE(scene->pioneer._fits({double(e.x), double(e.y)}) &&
                     Economy::near(sim(), there, armory))
            << "entrance " << before << " comes first and would do";
      }
    }
  }
}

// Claiming a reserve device must not lose it when there is nowhere to put it.
TEST_F(Pages, AReserveDeviceStaysWhenTheBagIsFull) {
  const int armory = house_of("armory");
  const std::string device = Defense::DEVICES().front();
  Defense::state(sim())["spares"] = {{device, 2}};
  VillageRegister* b = open("platforms", armory);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(named("SpareDevices"), nullptr);
  // A bag with no room at all.
  sim().player["bag"] = Grid::create(0, 0);
  // The bag and the hotbar both get a size of zero, so neither has a slot. The claim button was
  // drawn before this, so the press itself has to find out.
  sim().player["hotbar"] = Grid::create(0, 0);
  press("ClaimSpare_" + device);
  EXPECT_EQ(banner(), tr("ARMORY_BAG_FULL"));
  // Both devices are still in reserve: the count goes down only when the player has received one.
  EXPECT_EQ(Defense::state(sim())["spares"][device], 2);
}

// Takes a ruined home from a shut repair button, through gathering the goods, to the repaired
// building, all in one open register.
TEST_F(Pages, ARepairShortOfWoodWaitsThenRehousesTheVillage) {
  const int home = house_of("home");
  BuildingRecord& h = *sim().house(home);
  h["ruined"] = true;
  h["active"] = false;
  // With enough copper at hand the goods are what keeps the button shut, and adding them below is
  // enough to open it.
  sim().copper = 500;
  VillageRegister* b = open("详情", home);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(button("RepairRuin"), nullptr);
  EXPECT_TRUE(button("RepairRuin")->disabled()) << "no wood anywhere";
  EXPECT_NE(named("BudgetShortages"), nullptr);
  EXPECT_TRUE(shows(tr("BUDGET_REBUILD")));
  for (const char* good : {"wood", "rock"})
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(player_add_item(sim(), good));
  b->refresh();
  // Read after the goods are added, so the rise by exactly one belongs to the repair.
  const std::int64_t revision = sim().appearance_revision;
  press("RepairRuin");
  EXPECT_EQ(banner(), tr("REGISTER_REPAIRED"));
  // The repair removes the key and does not merely set it to false.
  EXPECT_FALSE(engine::has(*sim().house(home), "ruined"));
  EXPECT_TRUE(engine::get_bool(*sim().house(home), "active"));
  EXPECT_EQ(sim().appearance_revision, revision + 1);
  EXPECT_TRUE(b->tab_row->visible()) << "the building's tabs again";
  // The page word used at opening gives the posts tab. It stayed the current tab while the ruin
  // page was shown, so the rebuild after the repair lands there.
  EXPECT_EQ(b->tab, "posts");
}

}  // namespace
}  // namespace vellmar
