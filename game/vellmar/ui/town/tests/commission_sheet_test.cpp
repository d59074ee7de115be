// The commission card over the real quest book: its name, icon size, captions for an offered, an
// accepted fresh and a sea commission, the deadline's ink and the reward badge; the dark leaf.
#include "game/vellmar/ui/town/commission_sheet.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::Value;

// Builds cards from a real Village under the kit's root. The scope is declared before the village,
// so it is set up first and torn down last.
struct CommissionCardTest : testing::KitTest {
  testing::VillageScope config;
  Village v{7};

  // The captions are compared with translated text, so translations and locale are set before any
  // card is built. Day 5 is the base for the deadlines expected below.
  CommissionCardTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    v.day = 5;
  }
  // The locale is shared by the whole process; it is put back so that tests run later do not start
  // in English.
  ~CommissionCardTest() override { engine::set_locale("zh_CN"); }

  // Collects the texts of the labels directly under "Details", from top to bottom. The tests
  // address captions by index, so a line added to or moved on the card shifts their numbers.
  std::vector<std::string> captions(const CommissionSheet::Card& c) {
    std::vector<std::string> out;
    const auto* details = c.card->find_named<ui::VBoxContainer>("Details");
    for (std::size_t i = 0; i < details->child_count(); ++i) {
      if (auto* l = dynamic_cast<ui::Label*>(details->child(i))) out.push_back(l->text());
    }
    return out;
  }
};

// An offered fresh commission has four captions: title, delivery, fresh requirement and deadline.
// Once accepted it has five, as the carried line comes in at index 2 and pushes the fresh line to
// index 3.
TEST_F(CommissionCardTest, OfferedThenAcceptedWithFreshProgress) {
  const Quests::CommissionRow& row = *Quests::DAILY().find("daily_rock");
  const CommissionSheet::Card offered = CommissionSheet::order(root, v, "daily", "daily_rock");
  frame();
  ASSERT_NE(offered.card, nullptr);
  EXPECT_EQ(offered.card->parent()->name(), "CommissionCard_daily_daily_rock");
  const std::vector<std::string> before = captions(offered);
  // An assertion and not an expectation, because the lines after it index into the list.
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(before[0], row.title);
  EXPECT_EQ(before[2], engine::tr("COMMISSION_CARD_FRESH_REQUIRED"));
  // A daily commission offered on day 5 is due on day 6.
  EXPECT_EQ(before[3], engine::format(engine::tr("COMMISSION_CARD_DEADLINE"),
                                      {Calendar::date_text(6)}));
  ASSERT_NE(offered.actions->find_named<ui::PanelContainer>("CommissionReward"), nullptr);

  // Taking comes before recording, so that the 20 rocks count above the entry's start.
  ASSERT_TRUE(Quests::take(v, "daily", "daily_rock"));
  Quests::record(v, "fresh_rock", 20);  // more than asked: held at the quantity
  ItemGridRecord& bag = v.player["bag"];
  ASSERT_TRUE(Grid::add_units(bag, "rock", Value::object(), 3, Grid::next_id(bag)));
  // A card does not follow the village, so a second one is built to see the new state; the first
  // stays under the root beside it.
  const CommissionSheet::Card taken = CommissionSheet::order(root, v, "daily", "daily_rock", true);
  frame();
  const std::vector<std::string> after = captions(taken);
  ASSERT_EQ(after.size(), 5u);
  // The 3 rocks in the bag are shown as they are, while the fresh line below is held at the
  // quantity. This shows that the two figures come from different sources.
  EXPECT_EQ(after[2], engine::format(engine::tr("COMMISSION_CARD_CARRIED"), {3, row.quantity}));
  EXPECT_EQ(after[3], engine::format(engine::tr("COMMISSION_CARD_FRESH_PROGRESS"),
                                     {row.quantity, row.quantity}));
}

// The weekly commission has not been taken, so the sea note is checked behind the requirement
// wording, with no carried line.
TEST_F(CommissionCardTest, ASeaCatchSaysSoAndTheLeafTakesTheNightFrame) {
  const CommissionSheet::Card c = CommissionSheet::order(root, v, "weekly", "survey_catch");
  frame();
  const std::vector<std::string> lines = captions(c);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2],
            engine::tr("COMMISSION_CARD_FRESH_REQUIRED") + engine::tr("COMMISSION_SEA_ONLY"));
  // The weekly lane has its own due day: 7 when offered on day 5, against 6 for the daily one.
  EXPECT_EQ(lines[3], engine::format(engine::tr("COMMISSION_CARD_DEADLINE"),
                                     {Calendar::date_text(7)}));
  ui::VBoxContainer* dark = CommissionSheet::leaf(root, true);
  ui::VBoxContainer* light = CommissionSheet::leaf(root, false);
  // The frame belongs to the panel, while leaf returns the column inside it, hence the step up to
  // the parent.
  const auto* dark_panel = dynamic_cast<ui::PanelContainer*>(dark->parent());
  const auto* light_panel = dynamic_cast<ui::PanelContainer*>(light->parent());
  ASSERT_NE(dark_panel, nullptr);
  ASSERT_NE(light_panel, nullptr);
  // Compares the style objects by address, not by their look.
  EXPECT_NE(dark_panel->theme_stylebox("panel").get(), light_panel->theme_stylebox("panel").get());
}

}  // namespace
}  // namespace vellmar
