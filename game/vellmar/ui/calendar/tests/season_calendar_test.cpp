// The calendar page: which events each day holds and in what order, the week's commission mark
// before and after the weekly lane opens, the inn, birthdays through the years, and the page's
// cells, badges, buttons and selection.
#include "game/vellmar/ui/calendar/season_calendar.hpp"

#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using Events = std::vector<SeasonCalendar::DayEvent>;

std::vector<std::string> icons(const Events& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.icon);
  return out;
}

struct CalendarTest : testing::KitTest {
  testing::VillageScope config;
  Village v{1};
  CalendarTest() { testing::load_shipped_translations(); }

  void add_inn(bool ruined = false) {
    v.houses["700"] = engine::Value{{"kind", "inn"}, {"level", 1}, {"ruined", ruined}};
  }
  SeasonCalendar* page() {
    auto* p = add(std::make_unique<SeasonCalendar>());
    p->mount(v);
    frame();
    return p;
  }
};

TEST_F(CalendarTest, EventsComeInTheirOrderWithTheirTexts) {
  const std::string sep = engine::tr("UI_LIST_SEPARATOR");
  // Day 98, the winter fair, is a traveller day and nobody's birthday.
  add_inn();
  Events fair = SeasonCalendar::day_events(v, 98);
  EXPECT_EQ(icons(fair), (std::vector<std::string>{"market", "inn"}));
  EXPECT_EQ(SeasonCalendar::tip_text(fair), fair[0].text + "\n" + fair[1].text);
  EXPECT_NE(fair[0].text.find(Calendar::fair_name(3)), std::string::npos);
  EXPECT_EQ(fair[1].text, engine::format(engine::tr("CAL_GUEST"), {7, 20}));
  // Day 14 without an inn: the alarm, the spring fair and two residents sharing a birthday,
  // named in the resident table's order.
  v.houses.erase("700");
  Defense::state(v)["due"] = 14;
  Events busy = SeasonCalendar::day_events(v, 14);
  EXPECT_EQ(icons(busy), (std::vector<std::string>{"armory", "market", "sachet"}));
  EXPECT_EQ(SeasonCalendar::tip_text(busy), busy[0].text + sep + busy[1].text + sep + busy[2].text);
  const std::size_t first = busy[2].text.find(engine::tr("data.resident.home02_0.name"));
  const std::size_t second = busy[2].text.find(engine::tr("data.resident.home11_1.name"));
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  // No raid scheduled: no day shows the alarm.
  Defense::state(v)["due"] = 0;
  for (std::int64_t d = 1; d <= 120; ++d) {
    for (const auto& e : SeasonCalendar::day_events(v, d)) EXPECT_NE(e.icon, "armory") << d;
  }
}

TEST_F(CalendarTest, TheWeeklyMarkWaitsForTheLaneToOpen) {
  struct Case {
    std::int64_t day;
    bool open_early;
    bool marked;
  };
  const std::vector<Case> cases{
      {1, false, false},  {8, false, false}, {22, false, false},  // the first season
      {29, false, false},                                         // day 29: not open by date yet
      {36, false, true},  {50, false, true},                      // later weeks of season two
      {1, true, true},    {29, true, true},  {30, true, false},   // open early; not a week start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    v.player.erase("economy");
    if (c.open_early) Economy::award(v, "defense");  // the first coastal defence
    bool marked = false;
    for (const auto& e : SeasonCalendar::day_events(v, c.day)) marked |= e.icon == "quest";
    EXPECT_EQ(marked, c.marked);
  }
}

TEST_F(CalendarTest, WeeklyLaneOpensByDateDefenceOrTheQuestBook) {
  EXPECT_FALSE(Quests::weekly_open(v));
  v.day = Calendar::SEASON_DAYS + 2;
  EXPECT_TRUE(Quests::weekly_open(v));
  v.day = 3;
  Quests::state(v)["period"]["weekly"] = 0;
  EXPECT_TRUE(Quests::weekly_open(v));
  Quests::state(v)["period"].erase("weekly");
  Quests::state(v)["claimed"]["order"] = 2;
  EXPECT_TRUE(Quests::weekly_open(v));
}

TEST_F(CalendarTest, OnlyAStandingInnBringsTravellers) {
  const auto inn_days = [&] {
    int n = 0;
    for (std::int64_t d = 1; d <= 28; ++d) {
      for (const auto& e : SeasonCalendar::day_events(v, d)) n += e.icon == "inn";
    }
    return n;
  };
  EXPECT_EQ(inn_days(), 0);
  add_inn(true);
  EXPECT_EQ(inn_days(), 0);
  add_inn(false);
  EXPECT_GT(inn_days(), 0);
}

TEST_F(CalendarTest, BirthdaysComeBackEveryYear) {
  EXPECT_EQ(TownSocial::birthday("home05_1"), 72);
  EXPECT_EQ(TownSocial::birthday("home01_0"), 5);
  const std::string name = engine::tr("data.resident.home05_1.name");
  for (std::int64_t d : {72, 184, 296}) {
    const Events e = SeasonCalendar::day_events(v, d);
    ASSERT_FALSE(e.empty()) << d;
    EXPECT_EQ(e.back().icon, "sachet") << d;
    EXPECT_NE(e.back().text.find(name), std::string::npos) << d;
  }
  for (const auto& e : SeasonCalendar::day_events(v, 73)) EXPECT_NE(e.icon, "sachet");
}

TEST_F(CalendarTest, APageOfTheSeasonWithSelectableMarkedDays) {
  v.day = 10;  // spring, day 10: nothing happens today
  SeasonCalendar* p = page();
  EXPECT_EQ(p->today, 10);
  EXPECT_EQ(p->selected, nullptr);
  EXPECT_EQ(p->details->text(), "CAL_HINT");
  EXPECT_EQ(p->date_label->text(), "");
  EXPECT_EQ(p->find_named("CalendarDay10"), nullptr) << "a day without events has no button";
  // Day 14: the fair and two birthdays; the badge counts the one further event.
  auto* fair = p->find_named<engine::ui::Button>("CalendarDay14");
  ASSERT_NE(fair, nullptr);
  const engine::ui::Rect2 cell = fair->parent_control()->global_rect();
  EXPECT_FLOAT_EQ(fair->global_rect().position.x, cell.position.x - 8);
  EXPECT_FLOAT_EQ(fair->global_rect().position.y, cell.position.y - 6);
  EXPECT_FLOAT_EQ(fair->global_rect().size.x, cell.size.x + 16);
  EXPECT_FLOAT_EQ(fair->global_rect().size.y, cell.size.y + 12);
  EXPECT_GE(cell.size.y, SeasonCalendar::CELL_HEIGHT);
  auto* badge = fair->parent_control()->find_named<engine::ui::Label>("CalendarBadge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->text(), "+1");
  fair->pressed.emit();
  EXPECT_EQ(p->selected, fair);
  EXPECT_TRUE(fair->button_pressed());
  EXPECT_EQ(p->date_label->text(), Calendar::date_text(14));
  EXPECT_EQ(p->details->text(), SeasonCalendar::tip_text(SeasonCalendar::day_events(v, 14)));
  // Focus moving onto another marked day selects it and releases the first.
  auto* other = p->find_named<engine::ui::Button>("CalendarDay5");
  ASSERT_NE(other, nullptr);
  other->grab_focus();
  EXPECT_EQ(p->selected, other);
  EXPECT_FALSE(fair->button_pressed());
  // The legend of the first season has no weekly and no inn entry.
  EXPECT_EQ(p->legend, (std::vector<std::string>{"CAL_RALLY", "CAL_FAIR", "CAL_BIRTHDAY"}));
}

TEST_F(CalendarTest, EveryDayButtonStaysInsideThePageAndClearOfTheScrollBar) {
  // A busy season in English (its weekday captions are the widest) on a narrow page: the
  // buttons of the Monday and Sunday columns, focus rings and all, stay on the page.
  engine::set_locale("en");
  v.day = 14;
  add_inn();
  Defense::state(v)["due"] = 7;
  SeasonCalendar* p = page();
  const engine::ui::Rect2 sheet = p->global_rect();
  int buttons = 0;
  for (int day = 1; day <= Calendar::SEASON_DAYS; ++day) {
    const auto* b = p->find_named<engine::ui::Button>("CalendarDay" + std::to_string(day));
    if (!b) continue;
    ++buttons;
    const engine::ui::Rect2 r = b->global_rect();
    EXPECT_GE(r.position.x, sheet.position.x) << day;
    EXPECT_LE(r.end().x, sheet.end().x - SeasonCalendar::SCROLL_GUTTER) << day;
  }
  EXPECT_GE(buttons, 4);
  engine::set_locale("zh_CN");
}

TEST_F(CalendarTest, TodaysEventsAreSelectedAtOnceAndClearTheDate) {
  v.day = 14;
  add_inn();
  SeasonCalendar* p = page();
  auto* today = p->find_named<engine::ui::Button>("CalendarDay14");
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(p->selected, today);
  EXPECT_EQ(p->date_label->text(), "");
  p->find_named<engine::ui::Button>("CalendarDay5")->pressed.emit();
  EXPECT_EQ(p->date_label->text(), Calendar::date_text(5));
  today->pressed.emit();
  EXPECT_EQ(p->date_label->text(), "");
  EXPECT_EQ(p->legend.back(), "INN_TRAVELER");
  // Season two (days 29 to 56) has weekly commissions by its end.
  v.day = 40;
  SeasonCalendar* later = page();
  EXPECT_EQ(later->legend[3], "CAL_WEEKLY");
}

TEST_F(CalendarTest, MarkedDaysShowAPointingHandToTheMouseOnly) {
  using engine::CursorShape;
  v.day = 10;
  SeasonCalendar* p = page();
  auto* fair = p->find_named<engine::ui::Button>("CalendarDay14");
  ASSERT_NE(fair, nullptr);
  const engine::ui::Rect2 cell = fair->parent_control()->global_rect();
  const auto at = [&](engine::ui::vec2 point) {
    auto m = engine::InputEvent::mouse_motion(point, {0, 0});
    tree.input(m);
    return gui.cursor_shape();
  };
  EXPECT_EQ(at(cell.center()), CursorShape::POINTING_HAND);
  EXPECT_EQ(gui.hovered(), fair);
  // In the gap beside the cell the button's reach still holds the pointer.
  EXPECT_EQ(at({cell.position.x - 4, cell.center().y}), CursorShape::POINTING_HAND);
  EXPECT_EQ(gui.hovered()->name().rfind("CalendarDay", 0), 0u);
  // The details, and a day with nothing on it, take no click.
  EXPECT_EQ(at(p->details->global_rect().center()), CursorShape::ARROW);
  // Day 10's cell, after the seven weekday captions and days 1 to 9: nothing on it.
  ASSERT_EQ(p->find_named("CalendarDay10"), nullptr);
  const auto* ten =
      dynamic_cast<const engine::ui::Control*>(p->find_named("CalendarGrid")->child(16));
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(at(ten->global_rect().center()), CursorShape::ARROW);
  // Touch and pad modes have no mouse pointer: never the hand.
  for (game::Controls::Mode mode : {game::Controls::TOUCH, game::Controls::PAD}) {
    switch_to(mode);
    EXPECT_EQ(at(cell.center()), CursorShape::ARROW) << mode;
  }
  switch_to(game::Controls::KEYBOARD);
  EXPECT_EQ(at(cell.center()), CursorShape::POINTING_HAND);
}

}  // namespace
}  // namespace vellmar
