// The tracked quest card over seeded quest books: what it describes, when it hides, where it sits,
// its switch and its clicks, with the quest book's own rules behind it.
#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using engine::ui::Rect2;

// Runs the card over a village built from config rows, with a stub host that stands in for the
// scene. Tests write the quest book directly through book() and run(), then read the outcome
// either from describe(), which works the text out on the spot, or from the mounted card after
// sync(), which also settles visibility, colour and place. The host hands out its scene by value
// at each call, so a test changes host.scene and the card sees it the next time it asks. Commands
// from the card only land in the host's lists; waypoint starts at 9 so that a reset to 0 can be
// told from no call at all.
struct Host : QuestCardHost {
  Village& sim;
  QuestBookRules rules;
  QuestCardScene scene;
  std::vector<std::string> claims, tabs, shortcuts;
  double waypoint = 9.0;
  explicit Host(Village& v) : sim(v) { scene.size = {1280, 720}; }
  Village* quest_sim() override { return &sim; }
  const QuestRules& quest_rules() const override { return rules; }
  QuestCardScene quest_card_scene() const override { return scene; }
  std::string homestead_tutorial() const override { return {}; }
  std::string current_guide_objective() const override { return {}; }
  void claim_story(const std::string& id) override { claims.push_back(id); }
  void set_waypoint_time(double s) override { waypoint = s; }
  void open_town_shortcut(const std::string& t) override { shortcuts.push_back(t); }
  void change_tab(const std::string& page) override { tabs.push_back(page); }
};

// Member order matters: scope puts the config patch in place before sim is built, host keeps a
// reference to sim, and card is mounted on host. Destruction runs the other way, so the card goes
// before the things it points at.
struct CardTest : ::testing::Test {
  testing::VillageScope scope;
  Village sim;
  Host host{sim};
  TrackedQuestHud card;
  explicit CardTest(testing::Patch patch = {}) : scope(std::move(patch)) {
    testing::load_shipped_translations();
    engine::set_locale("en");
    sim.player["training"] = "free";
    // Day 10 is the base for the due days in the tests: a commission due on 10 is still live, and
    // moving to day 11 lets it expire.
    sim.day = 10;
    card.mount(host);
  }
  // The locale is global state, so it is put back for whatever test runs next in the same process.
  ~CardTest() override { engine::set_locale("zh_CN"); }
  Value& book() { return Quests::state(sim); }
  // Places a commission straight into a lane and tracks it by hand, without the acceptance step.
  // The start value is a reading of the gathering counter and not a day: with the counter at 7 and
  // a start of 4, progress is 3.
  void run(const char* lane, const char* id, std::int64_t due, std::int64_t start = 0) {
    book()["active"][lane] = {{"id", id}, {"due", due}, {"start", start}};
    book()["tracked"] = lane;
    book()["tracked_manual"] = true;
  }
  TrackedQuestHud::Description describe() { return TrackedQuestHud::describe(host, sim); }
  // Leaves no story for the card to fall back on, which is the only way these tests reach an empty
  // description.
  void claim_every_story() {
    for (const Quests::StoryRow& s : Quests::STORIES()) book()["claimed"][s.id] = sim.day;
  }
};

// Reads the name from the item's config row, so the expected texts follow the data and don't
// repeat it.
std::string item_name(const char* item) { return row_text(find_row("item", item)); }

TEST_F(CardTest, CommissionsShowUntilTheirDueDayThenTheDefaultQuestOrNothing) {
  run("daily", "timber", 10);
  TrackedQuestHud::Description d = describe();
  EXPECT_EQ(d.id, "daily");
  EXPECT_EQ(d.tag, engine::tr("QUEST_HUD_DAILY"));
  EXPECT_EQ(d.title, host.rules.commission("timber")->title);
  EXPECT_FALSE(d.main);
  sim.day = 11;
  EXPECT_EQ(describe().id, "seed");  // the first open story
  // Already a day late when it is set, since the village is on day 11. It must not show even
  // though it is tracked by hand.
  run("weekly", "weekly_iron", 10);
  claim_every_story();
  EXPECT_TRUE(describe().empty());
  // An empty description has to hide the mounted card too, not just leave it with blank labels.
  card.sync(0);
  EXPECT_FALSE(card.visible());
}

TEST_F(CardTest, FreshGoodsCountOnlyWhatWasGatheredSinceTheCommissionBegan) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(player_add_item(sim, "wood"));
  ASSERT_EQ(Pack::carried(sim.player, "wood"), 5);
  // The counter says 7 while the pack holds 5, so the two ways of counting can't give the same
  // answer by chance.
  Quests::set_count(sim, "fresh_wood", 7);
  const std::string board = engine::tr("COMMISSION_BOARD");
  // An unfinished commission has two lines: the progress, then where to hand the goods in.
  const auto progress = [&](int count, int need) {
    return engine::format(engine::tr("QUEST_HUD_PROGRESS"), {item_name("wood"), count, need}) +
           "\n" + engine::format(engine::tr("COMMISSION_HAND_IN_TO"), {board});
  };
  run("daily", "timber", 12, 4);  // fresh: 7 - 4 = 3 gathered since
  EXPECT_EQ(describe().body, progress(3, 10));
  run("daily", "relief_wood", 12);  // no fresh rule: all 5 held count
  // The quantity comes from the config, so the test holds for other values. Shown progress is
  // capped at it: with 5 held and a need of 4, the text would read 4 of 4.
  const int need = int(host.rules.commission("relief_wood")->quantity);
  EXPECT_EQ(describe().body, progress(std::min(5, need), need));
  // Tops the pack up to exactly the needed amount, the smallest holding that counts as ready.
  for (int i = 5; i < need; ++i) ASSERT_TRUE(player_add_item(sim, "wood"));
  const TrackedQuestHud::Description ready = describe();
  EXPECT_TRUE(ready.ready);
  // Once ready, a single delivery line takes the place of both progress lines.
  EXPECT_EQ(ready.body, engine::format(engine::tr("COMMISSION_CARD_DELIVERY"),
                                       {item_name("wood"), need, board}));
}

TEST_F(CardTest, StoriesShowTheirDirectionsAndCountsOrTheClaim) {
  // Nothing is tracked here, so this is the default choice. A story with target 1 shows its
  // directions with no count after them.
  TrackedQuestHud::Description d = describe();  // "seed", target 1
  ASSERT_EQ(d.id, "seed");
  EXPECT_EQ(d.body, host.rules.story("seed")->directions);
  EXPECT_TRUE(d.main);
  EXPECT_EQ(d.tag, engine::tr("QUEST_KIND_MAIN"));
  // Replaces the whole claimed table, so these two stories are the only finished ones.
  book()["claimed"] = {{"seed", 1}, {"woodcraft", 1}};
  book()["tracked"] = "fish";  // target 3, open once its prior "rod" is finished
  sim.player["received_rod"] = true;
  // One entry gives 1 of 3 although its number is 2: the count is of entries in the guide, not of
  // the values inside them.
  book()["guide"] = {{"crucian", {{"river", 2}}}};
  EXPECT_EQ(describe().body, host.rules.story("fish")->directions + " (1/3)");
  // A side story, open from fishing level 10.
  book()["guide"]["carp"] = {{"river", 1}};
  book()["guide"]["perch"] = {{"sea", 1}};
  // The last threshold is the top of the table, which meets the level gate without writing a
  // proficiency number here.
  sim.player["proficiency"]["fish"] = Skills::thresholds("fish").back();
  book()["tracked"] = "atlas_kings";
  book()["tracked_manual"] = true;
  d = describe();
  EXPECT_EQ(d.tag, engine::tr("QUEST_KIND_SIDE"));
  EXPECT_FALSE(d.main);
}

// Patches the "seed" row through the base constructor, so the changed counter and target are in
// place before the village and the card exist.
struct TargetFourCard : CardTest {
  TargetFourCard()
      : CardTest(testing::set_row("vl_tbstory", "seed", {{"counter", "catch"}, {"target", 4}})) {}
};

TEST_F(TargetFourCard, AStoryPastItsTargetIsReadyToClaim) {
  // 6 is past the target of 4. Readiness must hold for any count from the target up, not only for
  // an exact match.
  Quests::set_count(sim, "catch", 6);
  // shown(), accent and the label colours belong to the mounted card and change only through a
  // sync, unlike describe().
  card.sync(0);
  ASSERT_TRUE(card.visible());
  EXPECT_TRUE(card.shown().ready);
  EXPECT_TRUE(card.shown().claimable_story);
  EXPECT_EQ(card.shown().body, engine::tr("QUEST_HUD_CLAIMABLE"));
  EXPECT_EQ(card.accent, TrackedQuestHud::READY_GREEN);
  EXPECT_EQ(card.body_label->theme_color("font_color"), TrackedQuestHud::READY_GREEN);
  // Claiming by a click, also while visiting the town.
  host.scene.visiting_town = true;
  EXPECT_TRUE(card.click());
  // A claimable story sends the click to the claim, ahead of the town shortcut that a click would
  // otherwise open there.
  EXPECT_EQ(host.claims, std::vector<std::string>{"seed"});
}

TEST_F(CardTest, TheSwitchShowsWhenThereIsSomethingElseToTrack) {
  card.sync(0);
  ASSERT_EQ(card.shown().id, "seed");
  EXPECT_FALSE(card.switch_button->visible());  // the only option is the tracked one
  // The letter makes a second option beside the open story, which is what brings the switch button
  // out.
  book()["mail"]["survey"] = "Survey the shore.";
  book()["tracked"] = "survey";
  book()["tracked_manual"] = true;
  // A full second is well past the refresh interval, so the card picks up the new tracked quest. A
  // step of 0.1 could leave the old one showing.
  card.sync(1.0);
  ASSERT_EQ(card.shown().id, "survey");
  EXPECT_TRUE(card.switch_button->visible());
  EXPECT_EQ(card.shown().body, engine::tr("QUEST_HUD_MAIL_TASK"));
  book()["survey_start"] = 2;
  // Progress is measured from the survey's own start: 3 caught less the 2 at the start gives 1 of
  // 2.
  Quests::set_count(sim, "sea_perch", 3);
  EXPECT_EQ(describe().body, engine::format(engine::tr("QUEST_HUD_SURVEY_FISH"), {1, 2}));
  // The press moves on to the other option, writes it to the book, clears the waypoint time and
  // redraws the card at once; no sync follows before the checks.
  card.press_switch();
  EXPECT_EQ(engine::get_text(book(), "tracked"), "seed");
  EXPECT_DOUBLE_EQ(host.waypoint, 0.0);
  EXPECT_EQ(card.shown().id, "seed");
}

TEST_F(CardTest, RefreshesOnItsClockAndRebuildsOnlyOnAChange) {
  card.sync(0);
  // Baselines are taken after the first sync, so the work of showing the card for the first time
  // is not counted.
  const int asked = card.refreshes, built = card.rebuilds;
  card.sync(0.1);
  card.sync(0.1);
  EXPECT_EQ(card.refreshes, asked);
  // The third step brings the time to about 0.3 and triggers the refresh; 0.2 was not enough.
  card.sync(0.1);
  EXPECT_EQ(card.refreshes, asked + 1);
  // A refresh works the description out again, but the controls are rebuilt only when the result
  // differs.
  EXPECT_EQ(card.rebuilds, built);  // same texts
  // Hidden, then eligible again: refreshes at once.
  host.scene.book_open = true;
  card.sync(0.01);
  EXPECT_FALSE(card.visible());
  host.scene.book_open = false;
  card.sync(0.01);
  // Just one more refresh over both short syncs, though only 0.02 seconds passed: showing the card
  // again doesn't wait for the clock.
  EXPECT_EQ(card.refreshes, asked + 2);
  EXPECT_TRUE(card.visible());
}

TEST(TrackedQuestHudRules, EachHideRuleAlone) {
  using S = QuestCardScene;
  // A plain function pointer is enough because the lambdas capture nothing. The rule is the number
  // hide_rule returns, with 0 for a card that may show.
  struct Case {
    const char* name;
    void (*set)(S&);
    int rule;
  };
  // Cases that set several flags test the exceptions. The coastal watch alone hides the card by
  // rule 10, and so does its road without gear, but watch, road and gear together give 0.
  const Case cases[] = {
      {"opening pending", [](S& s) { s.opening_pending = true; }, 1},
      {"opening playing", [](S& s) { s.opening_playing = true; }, 1},
      {"ended", [](S& s) { s.ended = true; }, 2},
      {"book", [](S& s) { s.book_open = true; }, 2},
      {"fan", [](S& s) { s.fan_visible = true; }, 2},
      {"fishing", [](S& s) { s.fishing = true; }, 2},
      {"atlas", [](S& s) { s.atlas = true; }, 3},
      {"battle report", [](S& s) { s.battle_report = true; }, 3},
      {"fitting", [](S& s) { s.fitting = true; }, 3},
      {"story", [](S& s) { s.story_playing = true; }, 4},
      {"cinema", [](S& s) { s.cinema = true; }, 4},
      {"guest", [](S& s) { s.guest_fading = true; }, 4},
      {"hotbar lesson", [](S& s) { s.hotbar_tutorial = true; }, 5},
      {"full guide", [](S& s) { s.full_guide = true; }, 6},
      {"building window", [](S& s) { s.building_window = true; }, 6},
      {"trade desk", [](S& s) { s.ship_trade = true; }, 6},
      {"mailbox", [](S& s) { s.mailbox = true; }, 6},
      {"pet", [](S& s) { s.pet_dialogue = true; }, 7},
      {"hunter", [](S& s) { s.hunter_dialogue = true; }, 7},
      {"merchant", [](S& s) { s.merchant_dialogue = true; }, 7},
      {"controls", [](S& s) { s.controls_guide = true; }, 8},
      {"people", [](S& s) { s.people_book = true; }, 9},
      {"battle", [](S& s) { s.coastal_watch = true; }, 10},
      {"coast road, no gear", [](S& s) { s.coastal_watch = s.coast_road = true; }, 10},
      {"coast road", [](S& s) { s.coastal_watch = s.coast_road = s.coast_gear = true; }, 0},
      {"other book", [](S& s) { s.book_screen = true; }, 11},
      {"before a floor", [](S& s) { s.book_screen = s.expedition = true; }, 11},
      {"on a floor", [](S& s) { s.book_screen = s.expedition = true, s.depth = 2; }, 0},
      {"floor talk",
       [](S& s) { s.book_screen = s.expedition = s.expedition_dialogue = true, s.depth = 2; }, 11},
      {"low gate",
       [](S& s) {
         // The height is part of this case: a floor action hides the card on a screen only 480
         // high.
         s.book_screen = s.expedition = s.expedition_action = true, s.depth = 2, s.size.y = 480;
       },
       11},
      {"town", [](S& s) { s.visiting_town = true; }, 0},
      {"town blocked", [](S& s) { s.visiting_town = s.town_blocked = true; }, 12},
      {"manor home", [](S& s) { s.inside_manor = s.manor_home = true; }, 0},
      {"manor speech", [](S& s) { s.inside_manor = s.manor_home = s.manor_speech = true; }, 13},
      {"manor away", [](S& s) { s.inside_manor = true; }, 13},
      {"covered", [](S& s) { s.outdoor_blocked = true; }, 14},
      {"village", [](S&) {}, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh scene, so no flag leaks into the next. The size is set before
    // the case runs because a case may override it.
    S s;
    s.size = {1280, 720};
    c.set(s);
    EXPECT_EQ(TrackedQuestHud::hide_rule(s), c.rule) << c.name;
  }
}

TEST_F(CardTest, PlacementPerSceneAndTheCompactWidth) {
  struct Case {
    const char* name;
    void (*set)(QuestCardScene&);
    float x, y;
    int z;
  };
  // Each row gives the expected x, y and z. Without vitals, docks or overlays the card sits at 18,
  // 92 on layer 12.
  const Case cases[] = {
      {"village",
       [](QuestCardScene& s) {
         // The vitals end at 16 + 66 = 82, and the card sits 8 below them, at 90.
         s.vitals = Rect2{{18, 16}, {228, 66}};
       },
       18, 90, 12},
      {"no vitals", [](QuestCardScene&) {}, 18, 92, 12},
      {"dock",
       [](QuestCardScene& s) {
         s.vitals = Rect2{{18, 16}, {228, 66}};
         // The dock's right edge is at 14 + 44 = 58. The card would overlap it, so it moves to 16
         // past that edge, at 74.
         s.nav_dock = Rect2{{14, 120}, {44, 300}};
       },
       74, 90, 12},
      {"dock far below",
       [](QuestCardScene& s) {
         // This dock begins at 500, below the card, so it doesn't push the card sideways.
         s.nav_dock = Rect2{{14, 500}, {44, 200}};
       },
       18, 92, 12},
      {"coast road",
       [](QuestCardScene& s) {
         // The layer follows the overlay the card must stay above: 50 + 12 = 62 here, while the
         // town, manor and floor cases add 2 to theirs.
         s.coastal_watch = s.coast_road = s.coast_gear = true, s.coast_z = 50;
       },
       18, 92, 62},
      {"town",
       [](QuestCardScene& s) {
         s.visiting_town = true, s.town_z = 30;
         // The town's dock works like the village one: 10 + 50 = 60, plus 16 gives 76.
         s.town_dock = Rect2{{10, 100}, {50, 200}};
       },
       76, 92, 32},
      {"manor",
       [](QuestCardScene& s) {
         s.manor_stage = s.inside_manor = s.manor_home = true, s.manor_z = 30;
       },
       18, 18, 32},
      {"floor",
       [](QuestCardScene& s) {
         s.book_screen = s.expedition = true, s.depth = 1, s.expedition_z = 60;
         // The location card ends at 90 + 20 = 110, and the quest card starts 22 below that, at
         // 132. With no location card it starts at 140.
         s.location_card = Rect2{{18, 90}, {200, 20}};
       },
       18, 132, 62},
      {"floor without card",
       [](QuestCardScene& s) { s.book_screen = s.expedition = true, s.depth = 1; }, 18, 140, 2},
  };
  for (const Case& c : cases) {
    host.scene = QuestCardScene{};
    host.scene.size = {1280, 720};
    c.set(host.scene);
    // No time passes between cases, so placement has to follow the scene on every sync and not
    // wait for the text refresh.
    card.sync(0);
    ASSERT_TRUE(card.visible()) << c.name;
    EXPECT_EQ(card.position(), engine::ui::vec2(c.x, c.y)) << c.name;
    EXPECT_EQ(card.z_index(), c.z) << c.name;
    EXPECT_EQ(card.size().x, TrackedQuestHud::CARD_WIDTH) << c.name;
  }
  // Compact on a 1000-pixel-wide screen, and kept 10 px inside a tiny one.
  host.scene = QuestCardScene{};
  host.scene.size = {1000, 720};
  card.sync(0);
  EXPECT_EQ(card.size().x, TrackedQuestHud::CARD_WIDTH_COMPACT);
  // A low screen makes the card compact as well, even at the full width of 1280.
  host.scene.size = {1280, 560};
  card.sync(0);
  EXPECT_EQ(card.size().x, TrackedQuestHud::CARD_WIDTH_COMPACT);
  host.scene.size = {200, 120};
  card.sync(0);
  EXPECT_EQ(card.position().x, 10.0f);  // the left edge wins over the right
  // The bottom edge is held 10 px inside the screen: 120 - 10 = 110.
  EXPECT_FLOAT_EQ(card.position().y + card.size().y, 110.0f);
}

TEST_F(CardTest, ClicksOpenTheQuestPageWhereThePlayerMayAct) {
  card.sync(0);
  ASSERT_TRUE(card.visible());
  EXPECT_TRUE(card.click());
  // The page name is the book's own key and is passed as it stands, so it stays the same under the
  // English locale.
  EXPECT_EQ(host.tabs, std::vector<std::string>{"任务"});
  // There is no sync between this change and the click, so the click itself has to ask the host
  // for the current scene.
  host.scene.world_modal = true;
  EXPECT_FALSE(card.click());
  host.scene.world_modal = false;
  host.scene.visiting_town = true;
  EXPECT_TRUE(card.click());
  EXPECT_EQ(host.shortcuts, std::vector<std::string>{"任务"});
  host.scene.town_blocked = true;
  EXPECT_FALSE(card.click());  // a blocked town does nothing
  EXPECT_EQ(host.shortcuts.size(), 1u);
  EXPECT_TRUE(host.claims.empty());
  // On the coast road only while the tools may be used.
  host.scene = QuestCardScene{};
  host.scene.size = {1280, 720};
  host.scene.coastal_watch = host.scene.coast_road = true;
  host.scene.world_modal = true;
  EXPECT_FALSE(card.click());
  host.scene.coast_gear = true;
  // The modal flag is still set: on the coast road, gear alone decides whether a click counts.
  EXPECT_TRUE(card.click());
  // One click in the village and one on the road. The town click in between went to the shortcut
  // and added no tab.
  EXPECT_EQ(host.tabs.size(), 2u);
}

// The card in a running interface, its switch shown, with the mouse moving over it.
struct CardOnScreen : CardTest {
  // The tree comes before the interface that is built on it. The hud tested here is a second card,
  // apart from the fixture's own, which never enters this tree.
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  TrackedQuestHud* hud = nullptr;
  CardOnScreen() {
    // Controls keeps its mode in global state, so it is reset both before the test and in the
    // destructor.
    game::Controls::reset_state();
    game::Controls::drive_pointer_shape(gui);
    gui.set_window_size({1280, 720});
    // The tree owns the card; hud is a plain pointer, good for as long as the tree lives.
    hud = tree.root()->add_child(std::make_unique<TrackedQuestHud>());
    hud->mount(host);
    book()["mail"]["survey"] = "Survey the shore.";
    book()["tracked"] = "survey";
    book()["tracked_manual"] = true;
    // Syncing comes before layout, since it decides whether the switch is visible and what the
    // labels say, and the rectangles read later depend on both.
    hud->sync(0);
    gui.layout();
  }
  ~CardOnScreen() override { game::Controls::reset_state(); }
  // Sends a real mouse motion through the tree, so hover and cursor shape are settled the way they
  // are in play, and returns the shape that results.
  engine::CursorShape at(engine::ui::vec2 p) {
    auto m = engine::InputEvent::mouse_motion(p, {0, 0});
    tree.input(m);
    return gui.cursor_shape();
  }
};

TEST_F(CardOnScreen, TheSwitchShowsAPointingHandToTheMouseOnly) {
  using engine::CursorShape;
  ASSERT_TRUE(hud->visible());
  ASSERT_TRUE(hud->switch_button->visible());
  const engine::ui::vec2 on = hud->switch_button->global_drawn_rect().center();
  const engine::ui::vec2 body = hud->body_label->global_drawn_rect().center();
  EXPECT_EQ(at(on), CursorShape::POINTING_HAND);
  EXPECT_EQ(gui.hovered(), hud->switch_button);
  EXPECT_EQ(at(body), CursorShape::ARROW) << "the rest of the card takes clicks with the arrow";
  EXPECT_EQ(at({900, 600}), CursorShape::ARROW);
  EXPECT_EQ(at(on), CursorShape::POINTING_HAND);
  // Pressing it switches to the only other option: nothing else to switch to, so it hides
  // under the resting pointer, which gets the arrow back.
  hud->press_switch();
  EXPECT_FALSE(hud->switch_button->visible());
  // No motion is sent after the press: hiding the hovered button must itself make the interface
  // choose the cursor again.
  EXPECT_EQ(gui.cursor_shape(), CursorShape::ARROW);
  // In touch and pad mode there is no mouse pointer to shape.
  book()["tracked"] = "survey";
  // The book was changed behind the card's back, so a full second is passed to force a refresh,
  // and the layout is redone before the button is used again.
  hud->sync(1.0);
  gui.layout();
  ASSERT_TRUE(hud->switch_button->visible());
  for (game::Controls::Mode mode : {game::Controls::TOUCH, game::Controls::PAD}) {
    game::Controls::state().mode = mode;
    EXPECT_EQ(at(on), CursorShape::ARROW) << mode;
  }
  game::Controls::state().mode = game::Controls::KEYBOARD;
  // Going back to the keyboard mode brings the hand back at the same spot, so the arrow came from
  // the mode and not from a lost hover.
  EXPECT_EQ(at(on), CursorShape::POINTING_HAND);
}

}  // namespace
}  // namespace vellmar
