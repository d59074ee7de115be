// What the town does with the target the player acts on, on a real town stage over a real village:
// doors with their transitions and the closed shop, the well yard's sheet, notices, the counter
// whose keeper is away, bedroom doors, the camp gate's and the lodge's stories, the grain stall's
// hours and rectangle, click routes into buildings, the bridge's pace, what holds the controls and
// the shortcut books, and the exploration display hidden under the sheets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_intent_overlay.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/town/stage/tests/started_town.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::tr;
using engine::Value;

using TownDispatch = StartedTown;

TEST_F(TownDispatch, DoorsTakeTheirTransitionAndAClosedShopRefusesWithItsHours) {
  // A closed shop: its hours, no transition, still outdoors.
  const auto [opens, closes] = town.shop_hours("cloth");
  ASSERT_NE(opens, closes);
  at_minute(60.0);
  ASSERT_FALSE(town.shop_open("cloth"));
  town.visit(target("door", "cloth"));
  EXPECT_TRUE(fans.empty());
  EXPECT_FALSE(town.room);
  EXPECT_EQ(message(), engine::format(tr("SHOP_CLOSED_HOURS"), {opens, closes}));
  // Open doors: the eatery's meal fan, another shop's market fan, a home's room fan.
  const struct {
    const char* plot;
    const char* fan;
  } doors[] = {{"food", "meal"}, {"fish", "market"}, {"home01", "room"}};
  for (const auto& d : doors) {
    SCOPED_TRACE(d.plot);
    // An hour the shop trades (any hour for a home).
    for (double m = 480.0; m < 1440.0 && !town.shop_open(d.plot); m += 30.0) at_minute(m);
    fans.clear();
    town.visit(target("door", d.plot));
    EXPECT_EQ(fans, std::vector<std::string>{d.fan});
    EXPECT_EQ(town.room_id, d.plot);
    // The way out plays the market fan and leaves.
    fans.clear();
    town.visit(target("exit"));
    EXPECT_EQ(fans, std::vector<std::string>{"market"});
    EXPECT_FALSE(town.room);
  }
}

TEST_F(TownDispatch, TheWellYardFillsTheCanFromItsSheetAndOpenPlacesAreRead) {
  ItemGridRecord& bar = v.player["hotbar"];
  ASSERT_TRUE(Grid::place(bar, "watering_can", Grid::next_id(bar), Grid::empty_cell(bar)));
  hotbar_select(v, 0);
  town.visit(target("door", "yard"));
  frame();
  EXPECT_EQ(town.panel_id, "ledger");
  EXPECT_TRUE(layer->panel->visible());
  EXPECT_TRUE(town.controls_blocked());
  EXPECT_LE(layer->panel->size().x, 541.0f);
  ui::Button* draw = layer->panel->find_named<ui::Button>("DrawWater");
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->text(), "打水装满水壶");
  draw->pressed.emit();
  frame();
  EXPECT_TRUE(town.panel_id.empty()) << "the sheet closes once the can is full";
  EXPECT_GT(engine::get_real(hotbar_item(v), "water"), 0.0);
  // The landing has no building: its use is read in one page closed by "读完了".
  const PlotRecord* landing = town.layout->plots.find("landing");
  ASSERT_NE(landing, nullptr);
  town.visit(target("door", "landing"));
  ASSERT_TRUE(box->visible());
  EXPECT_EQ(box->speaker()->text(), plot_title("landing"));
  EXPECT_EQ(box->line()->text(), landing->use);
  ASSERT_EQ(box->choice_count(), 1);
  EXPECT_TRUE(town.controls_blocked());
  read_out();
  EXPECT_FALSE(box->visible() && !box->closing());
}

TEST_F(TownDispatch, TheCounterAndTheHomeNoticeAndBedroomDoors) {
  at_minute(720.0);
  // A shop's counter while its keeper is not drawn.
  ASSERT_TRUE(town.enter_room("cloth"));
  town.actor_nodes.clear();
  town.actor_points.clear();
  town.visit(target("inside", "cloth"));
  EXPECT_EQ(message(), "掌柜眼下不在柜前。");
  EXPECT_EQ(town.speaker_id, -1);
  town.leave_room(false);
  // A home's notice: its use, an empty line, who lives there and their ties.
  ASSERT_TRUE(town.enter_room("home01"));
  const PlotRecord& home = *town.layout->plots.find("home01");
  town.visit(target("inside", "home01"));
  ASSERT_TRUE(box->visible());
  EXPECT_EQ(box->line()->text(), home.use + "\n\n" + home.residents + "。" + home.ties + "。");
  read_out();
  // The first bedroom: bolted from outside, toggled from inside, not shut on the doorway.
  ASSERT_FALSE(town.room->bedrooms.empty());
  BedroomRecord& bed = town.room->bedrooms[0];
  const std::string owner = TownSocial::name_text(Value{{"id", "home01_0"}});
  EXPECT_EQ(town.room_owner(0), owner);
  bed.locked = true;
  bed.open = false;
  town.position_2d = {bed.point.x, bed.point.y + 0.6};
  ASSERT_FALSE(TownRoom::inside_bedroom(town.position_2d, bed));
  town.visit(target("bedroom", 0));
  EXPECT_EQ(message(), engine::format(tr("TOWN_ROOM_BOLTED"), {owner}));
  EXPECT_FALSE(bed.open);
  town.position_2d = bed.pillow;
  ASSERT_TRUE(TownRoom::inside_bedroom(town.position_2d, bed));
  town.visit(target("bedroom", 0));
  EXPECT_TRUE(bed.open) << "from inside the bolt slides back";
  bed.locked = false;
  town.position_2d = {bed.point.x, bed.point.y + 0.17};
  town.visit(target("bedroom", 0));
  EXPECT_EQ(message(), "先让开门槛。");
  EXPECT_TRUE(bed.open) << "the door stays open on the threshold";
  town.position_2d = {bed.point.x, bed.point.y + 0.3};
  town.visit(target("bedroom", 0));
  EXPECT_FALSE(bed.open);
}

TEST_F(TownDispatch, TargetsNamingNothingDoNothing) {
  const Value bad[] = {Value::object(),           Value::array({1, 2}),
                       target("nonsense"),        target("bedroom", 99),
                       target("bedroom", -1),     target("talk", 999),
                       target("talk", -4),        target("door", "no_such_plot"),
                       target("door"),            target("inside", "home01"),
                       target("pet", 42),         target("sign", "not a point")};
  for (const Value& t : bad) {
    SCOPED_TRACE(t.dump());
    town.visit(t);
    EXPECT_EQ(town.speaker_id, -1);
    EXPECT_TRUE(town.panel_id.empty());
    EXPECT_FALSE(town.room);
    box->dismiss();
  }
}

TEST_F(TownDispatch, TheGateHandsTheSwordFromDayFiveAndTellsTheDeepStoriesOnceEach) {
  // Day 4: the desk with its idle words; day 5: the sword.
  v.day = 4;
  town.visit(target("barter"));
  EXPECT_EQ(box->heading(), tr("HUNTER_UI_GATE"));
  EXPECT_FALSE(Hunter::unlocked(v));
  box->dismiss();
  v.day = 5;
  town.visit(target("barter"));
  EXPECT_TRUE(Hunter::unlocked(v));
  read_out();
  // 130 floors deep, in training: the deepest story first, then the other, then the desk.
  v.player["training"] = "guided";
  v.player["range_survey"] = {{"day", v.day}, {"deepest", 130}};
  town.visit(target("barter"));
  EXPECT_TRUE(Quests::story_seen(v, "S26"));
  EXPECT_FALSE(Quests::story_seen(v, "S22"));
  read_out();
  town.visit(target("barter"));
  EXPECT_TRUE(Quests::story_seen(v, "S22"));
  read_out();
  box->dismiss();
  town.visit(target("barter"));
  EXPECT_EQ(box->heading(), tr("HUNTER_UI_GATE")) << "both told: the desk at once";
}

TEST_F(TownDispatch, SkippingTheGuideOpensTheDesksWithoutTheirStories) {
  v.player["range_survey"] = {{"day", v.day}, {"deepest", 130}};
  Quests::set_count(v, "hunter_sword", 1);
  ASSERT_TRUE(Quests::letter(v, "initiation", "Lodge", "Lu", "Come and sign.", "story"));
  town.visit(target("barter"));
  EXPECT_EQ(box->heading(), tr("HUNTER_UI_GATE"));
  town.visit(target("hunters"));
  EXPECT_EQ(box->heading(), tr("HUNTER_UI_LODGE"));
  for (const char* s : {"S21", "S22", "S26"}) EXPECT_FALSE(Quests::story_seen(v, s)) << s;
  // In training the lodge's letter brings its story first.
  box->dismiss();
  v.player["training"] = "guided";
  town.visit(target("hunters"));
  EXPECT_TRUE(Quests::story_seen(v, "S21"));
}

TEST_F(TownDispatch, TheGrainStallSellsInItsHoursInsideItsGrownRectangle) {
  town.stall_seller = 0;
  const double end = TownResidents::MARKET_END();
  const struct {
    double minute;
    MapPoint at;
    bool open;
  } cases[] = {
      {end - 1.0, {62.4, 29.0}, true},
      {end, {62.4, 29.0}, false},
      {end - 1.0, {60.6, 29.0}, false},
      // The stall's 2.02 grown by 0.73 on each side reaches from 60.66 to 64.14.
      {double(TownResidents::MARKET_START()), {60.67, 29.0}, true},
      {end - 1.0, {64.13, 29.0}, true},
      {end - 1.0, {64.15, 29.0}, false},
      {end - 1.0, {62.4, 29.05 - 0.485 - 0.74}, false},
  };
  for (const auto& c : cases) {
    at_minute(c.minute);
    town.position_2d = c.at;
    EXPECT_EQ(town.at_morning_stall(), c.open) << c.minute << " at " << c.at.x;
  }
  town.stall_seller = -1;
  at_minute(end - 1.0);
  town.position_2d = {62.4, 29.0};
  EXPECT_FALSE(town.at_morning_stall()) << "no seller on duty";
}

TEST_F(TownDispatch, ClickRoutesStopAtBuildingsAndTheBridgeSetsThePace) {
  // A point inside a building: no route, unless walking to it as a landmark.
  ASSERT_FALSE(town.structures.empty());
  const MapRect& house = town.structures.front();
  const MapPoint inside{house.left() + 0.3, house.top() + house.size.y / 2.0};
  ASSERT_FALSE(walkable(town, inside));
  town.position_2d = TownStage::ARRIVAL;
  EXPECT_FALSE(town.walk_to(inside));
  EXPECT_FALSE(town.click_walk.active());
  EXPECT_TRUE(town.walk_to(inside, true));
  EXPECT_TRUE(town.click_walk.active());
  // On a bridge the pace is the bridge's, whatever lies beneath.
  ASSERT_FALSE(town.layout->bridges.empty());
  const CellRect& b = town.layout->bridges.front();
  const MapPoint span{b.position.x + b.size.x / 2.0, b.position.y + b.size.y / 2.0};
  ASSERT_GT(town.layout->cross_at(span).size.x, 0);
  EXPECT_DOUBLE_EQ(town.rate_at(span), ConfigDB::cfg().bridge_speed);
  town.position_2d = span;
  EXPECT_DOUBLE_EQ(town.travel_rate(), ConfigDB::cfg().bridge_speed);
}

TEST_F(TownDispatch, ADayInTownWalksUpToTheRecipientAndDeliversThroughTheTalk) {
  // A day whose daily commission goes to a resident standing outdoors at some hour.
  const Quests::CommissionRow* row = nullptr;
  const TownResidentRecord* who = nullptr;
  double when = 0.0;
  // Commissions come from residents the player has met.
  for (const TownResidentRecord& r : town.residents->people) Quests::register_town_bond(v, r.id);
  for (std::int64_t seed = 1; seed < 200 && !who; ++seed) {
    // Another weather seed draws other offers.
    v.weather_seed = seed;
    Quests::state(v)["offers"] = Value::object();
    const std::vector<std::string> offered = Quests::offers(v, "daily");
    if (offered.empty()) continue;
    row = Quests::DAILY().find(offered.front());
    if (!row || row->recipient == "board") continue;
    const TownResidentRecord* r = town.residents->find(row->recipient);
    for (double m = 480.0; r && m < 1080.0 && !who; m += 20.0) {
      const auto pose = TownResidents::position(*r, m);
      if (pose && pose->room.empty() && !pose->moving) who = r, when = m;
    }
  }
  ASSERT_NE(who, nullptr);
  ASSERT_TRUE(Quests::take(v, "daily", row->id));
  ItemGridRecord& bag = v.player["bag"];
  ASSERT_TRUE(Grid::add_units(bag, row->item, Value::object(), int(row->quantity), Grid::next_id(bag)));
  // Gathered by the player's own hand since taking it, as the gathering rules count it.
  if (row->fresh)
    Quests::record(v, Quests::fresh_key(row->id, Value::array({row->title, row->recipient, row->item})),
                   row->quantity);
  at_minute(when);
  const MapPoint there = TownResidents::position(*who, when)->point;
  // From a few steps off, a click route up to the recipient, walked frame by frame.
  MapPoint start = there;
  for (const MapPoint d : {MapPoint{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2, 2}, {-2, -2}})
    if (walkable(town, {there.x + d.x, there.y + d.y})) {
      start = {there.x + d.x, there.y + d.y};
      break;
    }
  town.position_2d = start;
  town.tick(0.016);
  ASSERT_TRUE(town.actor_points.contains(who->index)) << "drawn near the player";
  MapPoint goal = there;
  for (double k = 0.9; k > 0.0 && !town.walk_to(goal); k -= 0.1)
    goal = {start.x + (there.x - start.x) * k, start.y + (there.y - start.y) * k};
  ASSERT_TRUE(town.click_walk.active());
  for (int i = 0; i < 600 && town.click_walk.active(); ++i) town.tick(1.0 / 30.0);
  EXPECT_FALSE(town.click_walk.active()) << "arrived";
  town.tick(0.016);
  // The prompt offers the talk; carried out, the page offers the delivery.
  ASSERT_EQ(engine::get_text(town.old_prompt, "kind"), "talk");
  ASSERT_EQ(engine::get_int(town.old_prompt, "id"), who->index);
  const std::int64_t copper = v.copper;
  town.visit(town.old_prompt);
  EXPECT_EQ(town.speaker_id, who->index);
  EXPECT_TRUE(town.controls_blocked());
  ASSERT_TRUE(box->visible());
  box->select("deliver_daily");
  frame();
  EXPECT_EQ(v.copper, copper + row->reward);
  EXPECT_TRUE(Quests::active_commission(v, "daily").is_null());
}

TEST_F(TownDispatch, EachOfTheNineHoldsTheControlsAndTheShortcutsWaitForThem) {
  ASSERT_FALSE(town.controls_blocked());
  bool mailbox = false, book = false, fishing = false, fan = false;
  town.host.mailbox_shown = [&] { return mailbox; };
  town.host.village_book_open = [&] { return book; };
  town.host.fishing_shown = [&] { return fishing; };
  town.host.travel_shown = [&] { return fan; };
  const struct {
    const char* name;
    std::function<void(bool)> set;
  } holds[] = {
      {"mailbox", [&](bool on) { mailbox = on; }},
      {"village book", [&](bool on) { book = on; }},
      {"fishing panel", [&](bool on) { fishing = on; }},
      {"a talk", [&](bool on) { town.speaker_id = on ? 0 : -1; }},
      {"a story", [&](bool on) { town.playing_story = on; }},
      {"a story's fade", [&](bool on) { town._story_in_fade = on; }},
      {"the panel", [&](bool on) { town.panel_id = on ? "ledger" : ""; }},
      {"the dialogue", [&](bool on) { on ? box->show() : box->hide(); }},
      {"a book page", [&](bool on) { page = on ? "任务" : ""; }},
      {"the travel fan", [&](bool on) { fan = on; }},
  };
  town.position_2d = {TownLayout::NOTICE_BOARD.x, TownLayout::NOTICE_BOARD.y + 1.0};
  ASSERT_FALSE(current_interaction(town).empty());
  for (const auto& h : holds) {
    SCOPED_TRACE(h.name);
    h.set(true);
    EXPECT_TRUE(town.controls_blocked());
    EXPECT_TRUE(current_interaction(town).empty()) << "nothing offered";
    tabs.clear();
    packs = 0;
    town.open_shortcut("科技");
    town.open_shortcut("行囊");
    EXPECT_TRUE(tabs.empty());
    EXPECT_EQ(packs, 0);
    h.set(false);
    EXPECT_FALSE(town.controls_blocked());
  }
  // Free: the pack, a book page, the acquaintances book.
  town.open_shortcut("行囊");
  EXPECT_EQ(packs, 1);
  town.open_shortcut("任务");
  EXPECT_EQ(tabs, std::vector<std::string>{"任务"});
  page.clear();
  town.open_shortcut("乡识");
  EXPECT_EQ(town.panel_id, "friends");
}

TEST_F(TownDispatch, TheExplorationDisplayHidesUnderSheetsAndTalks) {
  town.tick(0.016);
  frame();
  ASSERT_TRUE(layer->vital_hud->visible());
  ASSERT_TRUE(layer->sundial->visible());
  ASSERT_TRUE(layer->shortcut_dock->visible());
  // The well yard's sheet: the village's frame calls it off while the controls are held.
  town.visit(target("door", "yard"));
  ASSERT_TRUE(town.controls_blocked());
  town.set_exploration_hud_visible(false);
  frame();
  for (const ui::Control* c :
       {static_cast<const ui::Control*>(layer->vital_hud), static_cast<const ui::Control*>(layer->sundial),
        static_cast<const ui::Control*>(layer->shortcut_dock),
        static_cast<const ui::Control*>(layer->prompt),
        static_cast<const ui::Control*>(layer->heading),
        static_cast<const ui::Control*>(layer->intent_overlay)})
    EXPECT_FALSE(c->visible()) << c->name();
  town.close_panel();
  town.tick(0.016);
  frame();
  EXPECT_TRUE(layer->vital_hud->visible());
  EXPECT_TRUE(layer->shortcut_dock->visible());
  EXPECT_TRUE(layer->intent_overlay->visible());
}

}  // namespace
}  // namespace vellmar
