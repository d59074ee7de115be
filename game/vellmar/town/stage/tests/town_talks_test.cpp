// Talks and stories on a real town stage over a real village: the talk page's choices and their
// order, the speech's timing, the letter errands, the first rod, gifts and deliveries, the
// acquaintances book, and stories staging, walking off and clearing their cast, with the village's
// clock standing still throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/story/system_stories.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::Value;

// A weekly twin of the first daily commission for a town resident: one resident asked on both
// lanes at once.
void twin_rows(std::string_view base, nlohmann::json& rows) {
  if (base != "vl_tbcommission") return;
  for (const nlohmann::json& row : rows) {
    if (row.value("lane", "") != "daily" || !row.value("recipient", "").starts_with("home")) continue;
    nlohmann::json twin = row;
    twin["id"] = "test_weekly_twin";
    twin["lane"] = "weekly";
    rows.push_back(twin);
    return;
  }
}

struct TownTalks : ::testing::Test {
  testing::VillageScope config{twin_rows};
  Village v{1};
  engine::ThreadPool pool{0};
  TownStage town{pool};
  engine::SceneTree tree;
  ui::Gui gui{tree};
  TownLayer* layer = nullptr;
  ActionDialogue* box = nullptr;
  std::vector<std::string> cues;

  TownTalks() {
    v.player["training"] = "guided";
    v.copper = 500;
    v.clock = 10.0 / 24.0;
    // The guides' own stories are behind the player: the streets are quiet.
    Quests::mark_story_seen(v, "S02");
    Quests::mark_story_seen(v, "board_intro");
    town.cue = [this](std::string_view id, engine::Vec3) { cues.emplace_back(id); };
    std::unique_ptr<TownLayer> made = town.make_layer();
    layer = made.get();
    tree.root()->add_child(std::move(made));
    layer->show();
    box = town.make_dialogue(*layer);
    gui.set_window_size({1280, 720});
    layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    town.frame(1280, 720);
    town.start(v, false, false);
  }
  int index_of(std::string_view id) const {
    const TownResidentRecord* r = town.residents->find(id);
    EXPECT_NE(r, nullptr) << id;
    return r ? r->index : -1;
  }
  std::vector<std::string> ids(std::int64_t who, bool pointer) const {
    bool offer = false;
    std::vector<std::string> out;
    for (const auto& c : town.talk_choices(who, pointer, offer)) out.push_back(c.id);
    return out;
  }
  void at_minute(double minute) { v.clock = std::floor(v.clock) + minute / 1440.0; }
  // Inside the fish shop at 10:00, its keeper drawn at the counter.
  void in_fish_shop() {
    at_minute(600);
    ASSERT_TRUE(town.enter_room("fish"));
    refresh_residents(town, 0.0);
    ASSERT_EQ(town.shopkeeper(), index_of("home02_0"));
  }
  void hold(const char* item) {
    ItemGridRecord& bar = v.player["hotbar"];
    ASSERT_TRUE(Grid::place(bar, item, Grid::next_id(bar), {0, 0}));
    v.player["hotbar_slot"] = 0;
  }
  // Every label's text under the node, depth first.
  static void texts(const engine::Node* n, std::vector<std::string>& out) {
    if (const auto* l = dynamic_cast<const ui::Label*>(n)) out.push_back(l->text());
    for (std::size_t i = 0; i < n->child_count(); ++i) texts(n->child(i), out);
  }
  static bool shows(const engine::Node* n, const std::string& part) {
    std::vector<std::string> all;
    texts(n, all);
    return std::any_of(all.begin(), all.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
  }
  // The dialogue's page words, once revealed.
  bool says(const std::string& part) {
    box->finish_reveal();
    return shows(box, part);
  }
  // Reads a story's pages to their end, as the player would, frame by frame.
  void play_through() {
    for (int i = 0; i < 400 && town.playing_story; ++i) {
      tree.process_frame(0.016);
      if (box->visible()) {
        box->finish_reveal();
        box->advance();
      }
    }
    ASSERT_FALSE(town.playing_story);
  }
};

TEST_F(TownTalks, APointerPickPutsTheGiftHighAndAKeyPickJustAboveTheBag) {
  hold("cloth");
  ASSERT_TRUE(TownSocial::gift_refusal(hotbar_item(v)).empty()) << "cloth may be given";
  // Two commissions for one resident: the later lane's first.
  const Quests::CommissionRow* twin = Quests::WEEKLY().find("test_weekly_twin");
  ASSERT_NE(twin, nullptr);
  std::string recipient = twin->recipient, daily, weekly = twin->id;
  for (const Quests::CommissionRow& d : Quests::DAILY())
    if (d.recipient == recipient) daily = d.id;
  ASSERT_FALSE(daily.empty());
  Value& active = Quests::state(v)["active"];
  active["daily"] = Value{{"id", daily}, {"due", 5}, {"start", 0}};
  active["weekly"] = Value{{"id", weekly}, {"due", 7}, {"start", 0}};
  const int who = index_of(recipient);
  EXPECT_EQ(ids(who, true), (std::vector<std::string>{"deliver_weekly", "deliver_daily", "give",
                                                       "market", "bag_gifts", "farewell"}));
  EXPECT_EQ(ids(who, false), (std::vector<std::string>{"deliver_weekly", "deliver_daily",
                                                        "market", "give", "bag_gifts", "farewell"}));
  // Without a giftable item the page has no give choice, but always the bag.
  v.player["hotbar"]["pieces"] = Value::array();
  EXPECT_EQ(ids(who, true), (std::vector<std::string>{"deliver_weekly", "deliver_daily", "market",
                                                       "bag_gifts", "farewell"}));
  // Errands head the page.
  Quests::state(v)["mail"]["ferry"] = "渡口";
  const std::vector<std::string> ferry = ids(index_of("home06_0"), true);
  ASSERT_FALSE(ferry.empty());
  EXPECT_EQ(ferry.front(), "ferry");
}

TEST_F(TownTalks, TheFishKeeperOffersTheRodCounterFromDayTwoAndNoBrowsingBeforeIt) {
  struct Case {
    std::int64_t day;
    bool counter;
  };
  for (const Case c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.day);
    v.day = c.day;
    in_fish_shop();
    const int keeper = index_of("home02_0");
    town.speak(keeper, false);
    EXPECT_EQ(town.speaker_id, keeper);
    EXPECT_TRUE(town.speaker_shop.empty()) << "no browsing before the first rod";
    const std::vector<std::string> choices = ids(keeper, false);
    EXPECT_EQ(std::count(choices.begin(), choices.end(), "first_rod"), c.counter ? 1 : 0);
    EXPECT_EQ(std::count(choices.begin(), choices.end(), "browse"), 0);
    if (c.counter) {
      EXPECT_EQ(town.bag_gift_page.text, engine::tr("TOWN_ROD_OFFER_AGAIN"))
          << "met on day 1 already";
      EXPECT_TRUE(town.rod_met_before);
    }
    town.dialogue_choice("farewell");
    EXPECT_EQ(town.speaker_id, -1);
    town.leave_room(false);
  }
}

TEST_F(TownTalks, ASpeechLastsByItsCharactersAndItsClausesBeginAfterPauseMarks) {
  const int who = index_of("home05_0");
  town.speaker_id = who;
  framework::DialoguePageRecord page;
  page.who = "home05_0";
  page.text = "早上好，今天集上人多。你要买点什么？好啊";  // 20 characters
  town.say(page);
  EXPECT_NEAR(town.talk.speech_seconds, 3.25, 1e-9);
  EXPECT_EQ(town.talk.speech_beats, (std::vector<double>{0.0, 4 * 0.145, 11 * 0.145, 18 * 0.145}));
  town.stop_speech();
  EXPECT_EQ(town.talk.speech_seconds, 0.0);
}

TEST_F(TownTalks, TheSurveyStoresItsStartRemindsAndPaysSixtyOnce) {
  v.day = 3;
  v.player["received_rod"] = true;
  Quests::state(v)["mail"]["survey"] = "鱼情";
  Quests::state(v)["tracked"] = "survey";
  in_fish_shop();
  const int keeper = index_of("home02_0");
  town.speak(keeper, false);
  Quests::set_count(v, "sea_perch", 3);
  town.dialogue_choice("survey");
  EXPECT_EQ(engine::get_int(Quests::state(v), "survey_start"), 3);
  const std::string habitat = Fishing::habitat("perch");
  ASSERT_FALSE(habitat.empty());
  EXPECT_TRUE(says(habitat)) << "the first ask ends with the habitat too";
  struct Step {
    std::int64_t perch;
    bool paid;
  };
  const std::int64_t copper = v.copper;
  for (const Step s : {Step{4, false}, Step{5, true}}) {
    SCOPED_TRACE(s.perch);
    Quests::set_count(v, "sea_perch", s.perch);
    town.dialogue_choice("survey");
    EXPECT_EQ(v.copper, copper + (s.paid ? 60 : 0));
    EXPECT_EQ(Quests::claimed(v, "survey"), s.paid);
    // While unclaimed the line ends with where perch are found.
    EXPECT_EQ(says(habitat), !s.paid);
  }
  EXPECT_FALSE(engine::has(Quests::state(v), "tracked")) << "the claimed errand is no longer tracked";
  // Asking again pays nothing more, and the choice is gone.
  Quests::set_count(v, "sea_perch", 9);
  town.dialogue_choice("survey");
  EXPECT_EQ(v.copper, copper + 60);
  const std::vector<std::string> choices = ids(keeper, false);
  EXPECT_EQ(std::count(choices.begin(), choices.end(), "survey"), 0);
}

TEST_F(TownTalks, TheAcquaintancesBookListsResidentsInTheirOrderWithTodaysGiftPill) {
  town.show_friends();
  ASSERT_EQ(town.panel_id, "friends");
  EXPECT_NE(layer->panel->find_named<ui::Control>("NoFriends"), nullptr) << "nobody met yet";
  town.close_panel();
  // Met out of resident order, with more points for the later one; one gift given today.
  const TownResidentRecord& first = town.residents->people[3];
  const TownResidentRecord& later = town.residents->people[9];
  Value& bonds = v.player["town_bonds"];
  bonds[later.id] = Value{{"points", 40}, {"gift_day", v.day}};
  bonds[first.id] = Value{{"points", 5}, {"gift_day", -1}};
  town.show_friends();
  const auto* grid = layer->panel->find_named<ui::GridContainer>("FriendCards");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->child_count(), 2u);
  EXPECT_EQ(grid->child(0)->name(), "Friend_" + first.id);
  EXPECT_EQ(grid->child(1)->name(), "Friend_" + later.id);
  EXPECT_EQ(grid->columns(), 2);
  EXPECT_TRUE(shows(grid->child(1), engine::tr("今日已赠")));
  EXPECT_TRUE(shows(grid->child(0), engine::tr("今日可赠")));
  EXPECT_TRUE(shows(grid->child(1), "40 / "));
  // Nothing opens while the controls are held.
  town.close_panel();
  town.speaker_id = 0;
  town.show_friends();
  EXPECT_TRUE(town.panel_id.empty());
}

// The first rod through the counter on the real rules: the story plays, the clock stands still.
TEST_F(TownTalks, ATownDayTakesTheRodGivesAGiftAndDeliversWhileTheClockStandsStill) {
  v.day = 2;
  in_fish_shop();
  const double clock = v.clock;
  const int keeper = index_of("home02_0");
  town.speak(keeper, false);
  town.dialogue_choice("first_rod");
  ASSERT_EQ(town.panel_id, "rod_counter");
  for (int i = 0; i < 30; ++i) town.update_conversation_view(1.0 / 60.0);
  auto* take = layer->panel->find_named<ui::Button>("TakeRod");
  ASSERT_NE(take, nullptr);
  take->pressed.emit();
  EXPECT_TRUE(engine::get_bool(v.player, "received_rod"));
  EXPECT_TRUE(Quests::story_seen(v, "S03")) << "the rod's story is marked as it begins";
  EXPECT_TRUE(town.playing_story) << "without a display the fade takes no time; the pages wait";
  EXPECT_TRUE(town.controls_blocked());
  EXPECT_FALSE(town.story_actors.empty());
  for (int i = 0; i < 30; ++i) town.update_conversation_view(1.0 / 60.0);
  play_through();
  EXPECT_TRUE(engine::has(v.player["town_bonds"], "home02_0"));
  EXPECT_EQ(town.speaker_id, -1);
  EXPECT_EQ(v.clock, clock);
  // A gift from the hotbar: one unit goes, the bond records the day.
  town.leave_room(false);
  hold("cloth");
  const int who = index_of("home05_0");
  town.speak(who, true);
  town.dialogue_choice("give");
  EXPECT_EQ(Grid::count(v.player["hotbar"], "cloth"), 0);
  EXPECT_EQ(engine::get_int(v.player["town_bonds"]["home05_0"], "gift_day"), v.day);
  EXPECT_GE(town.speaker_id, 0) << "the reply waits for its farewell";
  town.dialogue_choice("farewell");
  // A delivery to its recipient, paid with the coin.
  const Quests::CommissionRow* row = nullptr;
  for (const Quests::CommissionRow& d : Quests::DAILY())
    if (town.residents->find(d.recipient)) {
      row = &d;
      break;
    }
  ASSERT_NE(row, nullptr);
  Quests::state(v)["active"]["daily"] = Value{{"id", row->id}, {"due", v.day + 3}, {"start", 0}};
  ItemGridRecord& bag = v.player["bag"];
  ASSERT_TRUE(Grid::add_units(bag, row->item, Value::object(), int(row->quantity), Grid::next_id(bag)));
  Quests::set_count(v, Quests::fresh_key(row->id, Value::array({0, 0, row->item})), row->quantity);
  const std::int64_t copper = v.copper;
  town.speak(index_of(row->recipient), false);
  town.dialogue_choice("deliver_daily");
  EXPECT_GT(v.copper, copper) << town.talk.speech_seconds;
  EXPECT_EQ(cues.back(), "coin");
  EXPECT_EQ(v.clock, clock);
}

TEST_F(TownTalks, BadInputPlaysAndBreaksNothing) {
  // A resident index of no one.
  town.speak(9999, true);
  town.speak(-3, false);
  EXPECT_EQ(town.speaker_id, -1);
  // A bond key of no resident in the book.
  v.player["town_bonds"]["home99_9"] = Value{{"points", 3}, {"gift_day", -1}};
  town.show_friends();
  EXPECT_EQ(layer->panel->find_named<ui::Control>("Friend_home99_9"), nullptr);
  town.close_panel();
  // A story the catalogue cannot build: nothing marked, what follows runs once at once.
  int done = 0;
  town.play_town_story("S99_none", Value::object(), "", [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Quests::story_seen(v, "S99_none"));
  EXPECT_FALSE(town.playing_story);
  // A cast member for a resident key the town does not know walks to the market corner (62, 33),
  // off the lanes: to the lane cell nearest it.
  ASSERT_FALSE(town.layout->lanes.contains(Cell{62, 33}));
  const MapPoint from{86.0, 44.0};
  const std::vector<MapPoint> path = town._town_departure_path("stranger", "home99_9", from);
  ASSERT_GE(path.size(), 2u);
  EXPECT_EQ(path.front(), from);
  EXPECT_LE(std::hypot(path.back().x - 62.0, path.back().y - 33.0), 1.5);
  // A choice while no talk is open does nothing.
  town.dialogue_choice("survey");
  EXPECT_EQ(town.speaker_id, -1);
}

TEST_F(TownTalks, StoriesStandTheirCastAndWalkItOffOrClearIt) {
  // No cast still reserves one point; the end follows at once.
  EXPECT_EQ(town._place_story_actors("S11", 1).size(), 1u);
  const std::vector<MapPoint> ring = town._place_story_actors("S11", 5);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    EXPECT_GE(std::hypot(ring[i].x - town.position_2d.x, ring[i].y - town.position_2d.y), 0.55) << i;
  }
  // After the arrival story outdoors its resident walks toward where she is now, the guide east.
  v.player["stories_seen"] = Value::object();
  Value& seen = Quests::state(v)["stories_seen"];
  seen.erase("S02");
  town.position_2d = {81.0, 44.0};
  int done = 0;
  town.play_town_story("S02", Value::object(), "", [&] { ++done; });
  EXPECT_EQ(done, 0) << "the pages are read first";
  play_through();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Quests::story_seen(v, "S02"));
  EXPECT_FALSE(town.playing_story);
  EXPECT_TRUE(town.story_actors.empty());
  ASSERT_EQ(town.departing_actors.size(), 2u);
  for (const TownStage::Walker& w : town.departing_actors) {
    SCOPED_TRACE(w.aid);
    ASSERT_GE(w.path.size(), 2u);
    if (w.aid == "duvivo") {
      const MapPoint end = w.path.back();
      EXPECT_TRUE(end == TownStage::RETURN || end.x >= 86.0) << end.x << "," << end.y;
    } else {
      EXPECT_EQ(w.bond_id, "home11_1");
      EXPECT_TRUE(town.departing_hidden_bonds.contains("home11_1")) << "her crowd figure waits";
    }
  }
  // A walker out of view vanishes, and her resident shows again.
  town.position_2d = {20.0, 44.0};
  town.tick_departing_actors(1.0 / 60.0);
  EXPECT_TRUE(town.departing_actors.empty());
  EXPECT_TRUE(town.departing_hidden_bonds.empty());
  // In a room nobody walks off: the whole cast is cleared behind the closing fade.
  ASSERT_TRUE(town.enter_room("fish"));
  v.player["received_rod"] = true;
  done = 0;
  town.play_town_story("S19", Value::object(), "S19", [&] { ++done; });
  play_through();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(town.story_actors.empty());
  EXPECT_TRUE(town.departing_actors.empty());
  EXPECT_TRUE(town.story_hidden_bonds.empty());
  town.leave_room(false);
  // The board's introduction: on the guide's spot with the guide's facing, no cast member for the
  // player; the seen mark outlives closing the town.
  seen.erase("board_intro");
  town._sync_board_guide_actor();
  const auto guide = board_guide_point(town);
  ASSERT_TRUE(guide.has_value()) << "the guide stands until her story";
  const std::vector<MapPoint> spot = town._place_story_actors("board_intro", 1);
  EXPECT_NEAR(spot[0].x, guide->x, 1e-6);
  EXPECT_NEAR(spot[0].y, guide->z, 1e-6);
  town.position_2d = {TownLayout::NOTICE_BOARD.x, TownLayout::NOTICE_BOARD.y + 2.0};
  town.play_town_story("board_intro");
  ASSERT_TRUE(town.playing_story);
  ASSERT_EQ(town.story_actors.size(), 1u);
  const Actor& pei = *town.story_actors.begin()->second.figure;
  EXPECT_NEAR(pei.position.x, guide->x, 1e-4) << "the story figure takes the guide's place";
  EXPECT_NEAR(pei.position.z, guide->z, 1e-4);
  town.close();
  EXPECT_TRUE(Quests::story_seen(v, "board_intro"));
  EXPECT_FALSE(town.playing_story);
  EXPECT_FALSE(board_guide_point(town).has_value()) << "her story is seen";
  // A story cut short by closing the town never runs what was to follow it, not even when the
  // dialogue later ends other pages.
  town.start(v, false, false);
  done = 0;
  town.play_town_story("S15", Value::object(), "S15", [&] { ++done; });
  ASSERT_TRUE(town.playing_story);
  town.close();
  town.start(v, false, false);
  box->play({framework::DialoguePageRecord{}});
  for (int i = 0; i < 40 && box->visible(); ++i) {
    box->finish_reveal();
    box->advance();
    tree.process_frame(0.016);
  }
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(town.playing_story);
}

}  // namespace
}  // namespace vellmar
