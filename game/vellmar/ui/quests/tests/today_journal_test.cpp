// The journal's today page over seeded villages and the real quest rules: the fair's line, the
// inn's explanation, a story's progress and claim, the goals turning with the day and the
// commissions always last.
#include "game/vellmar/ui/quests/today_journal.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::Value;

// Checks the today page by filling a real control tree from a seeded village and reading names and
// texts back out of it. The fixture patches two village goals, builds the village on them and
// gives the page a recording host, so presses can be checked without a scene. Its helpers rebuild
// the page on each call: a test changes the village, asks again and sees the new state.
// guest_tip() is also called directly, with no page at all. Texts are found by searching down the
// tree, as this function does for an exact label.
bool holds_text(const engine::Node* n, const std::string& text) {
  if (auto* l = dynamic_cast<const ui::Label*>(n); l && l->text() == text) return true;
  for (std::size_t i = 0; i < n->child_count(); ++i)
    if (holds_text(n->child(i), text)) return true;
  return false;
}

// Stands in for the scene and writes down what the page asks of it. The village is held by
// reference, so it must outlive the host.
struct Host : TodayHost {
  Village& sim;
  std::vector<std::string> claims, sections, tracked;
  explicit Host(Village& v) : sim(v) {}
  Village& today_sim() override { return sim; }
  void claim_story(const std::string& id) override { claims.push_back(id); }
  void journal_select(const std::string& s) override { sections.push_back(s); }
  void track_button(ui::Control* parent, const std::string& id) override {
    tracked.push_back(id);
    // Adds a real button, as the page expects the host to place one in the line it passes.
    parent->add_child(std::make_unique<ui::Button>("Track", "track"));
  }
};

// Two village goals open from the start, one finished past its target.
testing::Patch goals() {
  // Each goal has a counter of its own, so a test can raise one and leave the other at zero.
  return testing::all_of({
      testing::set_row("vl_tbstory", "road_link",
                       {{"prior", ""}, {"counter", "goal_a"}, {"target", 3}}),
      testing::set_row("vl_tbstory", "workshop_link",
                       {{"prior", ""}, {"counter", "goal_b"}, {"target", 4}}),
  });
}

// The members' order counts: the patched rows are in place before the village is made and are
// lifted after it is gone, and the tree exists before the page is added to its root.
struct TodayTest : ::testing::Test {
  testing::VillageScope scope{goals()};
  Village sim;
  Host host{sim};
  engine::SceneTree tree;
  ui::VBoxContainer& page = *tree.root()->add_child(std::make_unique<ui::VBoxContainer>("Page"));
  TodayTest() {
    testing::load_shipped_translations();
    // The locale is shared by the whole process; the destructor sets it back to zh_CN so later
    // tests don't inherit English.
    engine::set_locale("en");
    sim.player["training"] = "free";
    sim.day = 10;
  }
  ~TodayTest() override { engine::set_locale("zh_CN"); }
  ui::VBoxContainer* build() {
    // Without this an earlier card of the same name would still be on the page, and the search
    // below could return it.
    SheetKitClear();
    TodayJournal::populate(host, &page);
    return dynamic_cast<ui::VBoxContainer*>(page.find_child("TodaySuggestions", true));
  }
  void SheetKitClear() {
    while (page.child_count() > 0) page.remove_child(page.child(0));
  }
  // The lines' names in order.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    ui::VBoxContainer* card = build();
    for (std::size_t i = 0; card && i < card->child_count(); ++i) {
      engine::Node* line = card->child(i);
      // A row is its shell's box; the names sit on the box.
      if (auto* box = dynamic_cast<ui::Control*>(line->child(0))) out.push_back(box->name());
    }
    return out;
  }
  std::string text_of(const char* line, const char* part) {
    ui::VBoxContainer* card = build();
    auto* row = card ? card->find_child(line, true) : nullptr;
    auto* label = row ? dynamic_cast<ui::Label*>(row->find_child(part, true)) : nullptr;
    return label ? label->text() : std::string("<none>");
  }
  // Adding one season's length puts the day in season 1, which is why the fair test uses the
  // second of the fair goods and the counter fair_deposit_1.
  std::int64_t day_of_season(std::int64_t season_day) { return Calendar::SEASON_DAYS + season_day; }
};

TEST_F(TodayTest, TheFairLineComesOnTheDayAndBeforeItUntilAttendedOrDeposited) {
  const std::string name = Catalog::NAMES().at(std::string(Quests::FAIR_GOODS[1]));
  struct Case {
    const char* why;
    std::int64_t season_day;
    std::function<void(Village&)> setup;
    std::string expected;  // "<none>": no fair line
  };
  const Case cases[] = {
      {"fair day", 14, [](Village&) {}, engine::format(engine::tr("TODAY_FAIR"), {name})},
      {"fair day, attended", 14, [](Village& v) { Quests::set_count(v, "fair_last", v.day); },
       "<none>"},
      {"the day before", 13, [](Village&) {},
       engine::format(engine::tr("TODAY_FAIR_SOON"), {1, name})},
      {"three days before", 11, [](Village&) {},
       engine::format(engine::tr("TODAY_FAIR_SOON"), {3, name})},
      {"the day before, deposited", 13,
       [](Village& v) { Quests::set_count(v, "fair_deposit_1", 1); }, "<none>"},
      {"too early", 10, [](Village&) {}, "<none>"},
  };
  for (const Case& c : cases) {
    // The cases share one village, so what an earlier one attended or deposited is wiped first.
    Quests::set_count(sim, "fair_last", 0);
    Quests::set_count(sim, "fair_deposit_1", 0);
    // Set before the case's own setup, because the attended case records v.day as the day of the
    // last fair.
    sim.day = day_of_season(c.season_day);
    c.setup(sim);
    EXPECT_EQ(text_of("Fair", "Explanation"), c.expected) << c.why;
  }
}

TEST_F(TodayTest, TheInnLineExplainsWhatTheGuestsFind) {
  const int site = testing::large_detail::find_lot(sim, "inn");
  ASSERT_GE(site, 0);
  sim.add_house(site, "inn");
  BuildingRecord& inn = *sim.house(site);
  const std::vector<int> inns{site};
  // An hour before closing time, so the calls below get past the first check in guest_tip() and
  // look at the inn.
  sim.clock = 0.5;
  inn["shop_open"] = false;
  const std::string closed_shop = TodayJournal::guest_tip(sim, inns, true);
  // Whether a route from the manor reaches the lot depends on the village's layout. With none the
  // answer is INN_NO_PATH whatever the shop does, so the shop checks would have nothing to show.
  if (closed_shop != "INN_NO_PATH") {
    EXPECT_EQ(closed_shop, "TODAY_SHOP") << "the shop closed and guests arriving";
    inn["shop_open"] = true;
    EXPECT_EQ(TodayJournal::guest_tip(sim, inns, true), "TODAY_STOCK");
    // Dated today, since stays of other days are ignored; the single room has goods above zero and
    // so counts as bought.
    inn["stay"] = {{"day", sim.day}, {"rooms", Value::array({{{"goods", 12}}})}};
    // With the shop closed the next two calls differ by the `today` flag alone: today's purchases
    // count for today's guests and not for tomorrow's.
    inn["shop_open"] = false;
    EXPECT_EQ(TodayJournal::guest_tip(sim, inns, true), "TODAY_BOUGHT") << "every room bought";
    EXPECT_EQ(TodayJournal::guest_tip(sim, inns, false), "TODAY_SHOP") << "tomorrow's guests";
  }
  // After eight in the evening of the visit day it is closed, whatever the inns.
  sim.clock = (double(Inn::SHOP_CLOSE) + 0.5) / 24.0;
  EXPECT_EQ(TodayJournal::guest_tip(sim, inns, true), "TODAY_CLOSED");
  EXPECT_NE(TodayJournal::guest_tip(sim, inns, false), "TODAY_CLOSED");
  inn["active"] = false;
  // Asked for tomorrow, because the clock is now past closing and today's answer would be
  // TODAY_CLOSED before any inn is looked at.
  EXPECT_EQ(TodayJournal::guest_tip(sim, inns, false), "TODAY_INN_PAUSED");
}

TEST_F(TodayTest, AStoryPastItsTargetShowsTargetOverTargetInJadeWithTheClaim) {
  // Seven against the patched target of 3: the page shows min(7, 3), thus "3 / 3".
  Quests::set_count(sim, "goal_a", 7);
  sim.day = 10;  // the first of the two open goals
  ui::VBoxContainer* card = build();
  ASSERT_NE(card, nullptr);
  auto* story = card->find_child("Story_road_link", true);
  ASSERT_NE(story, nullptr);
  auto* pill = dynamic_cast<ui::Control*>(story->find_child("Progress", true));
  ASSERT_NE(pill, nullptr);
  EXPECT_TRUE(holds_text(pill, "3 / 3")) << "capped at the target";
  auto* claim = dynamic_cast<ui::BaseButton*>(story->find_child("Claim", true));
  ASSERT_NE(claim, nullptr);
  // Emitted by hand in place of a mouse press; the host then records which story was claimed.
  claim->pressed.emit();
  EXPECT_EQ(host.claims, std::vector<std::string>{"road_link"});
}

TEST_F(TodayTest, TwoGoalsAlternateByDayAndTheCommissionsComeLast) {
  // With two goals open, 10 % 2 is 0 and picks the first, while 11 % 2 is 1 and picks the second.
  sim.day = 10;
  std::vector<std::string> shown = lines();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Story_road_link"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "Story_workshop_link"), shown.end());
  // Stops the test here if the page came out empty, as back() on an empty vector is undefined.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Commissions");
  EXPECT_EQ(text_of("Commissions", "Explanation"), engine::tr("TODAY_POSTS"));
  sim.day = 11;
  shown = lines();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Story_workshop_link"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "Story_road_link"), shown.end());
  EXPECT_EQ(shown.back(), "Commissions");
  // An accepted commission: finish it, with a way to the commissions.
  Quests::state(sim)["active"]["daily"] = {{"id", "timber"}, {"due", sim.day}, {"start", 0}};
  // One entry in the book's active object is enough to turn the line from the notice to the
  // reminder.
  EXPECT_EQ(text_of("Commissions", "Explanation"), engine::tr("TODAY_FINISH"));
}

}  // namespace
}  // namespace vellmar
