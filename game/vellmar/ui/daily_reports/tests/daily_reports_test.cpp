// The daily reports page: the empty log, the pages of 24 newest first and their navigation, the
// tech-point mark dropped from a line, the accent on the newest entry as reports arrive, the
// first page on entering, and the reading chain from the tab.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/panel.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/ui/daily_reports/daily_reports.hpp"
#include "game/vellmar/ui/daily_reports/tests/book_page_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar::testing {
namespace {

using nlohmann::json;

// The tests swap the sim's log directly and then go in through the book's own tab change, reading
// the result back from controls found by name. Changing the log does not build the page, so a fill
// is followed by enter() before anything on the page is checked.
struct Reports : BookPageTest {
  // Entries "entry 1" (the oldest) to "entry n", as stored text lines.
  void fill(int n) {
    // Replaces the log, so a second fill in one test starts again at "entry 1". The array index is
    // one below the number in the text: "entry 25" sits at index 24.
    sim().reports = json::array();
    for (int i = 1; i <= n; ++i) sim().reports.push_back("entry " + std::to_string(i));
  }
  void enter() {
    // Going through the empty page name first makes the second call a real change of page even
    // when the reports are already open.
    book->change_tab("");
    book->change_tab("日报");
  }
  // The entry texts on the page, top to bottom.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    auto* page = named("DailyReports");
    if (!page) return out;
    for (std::size_t i = 0; i < page->child_count(); ++i) {
      auto* c = dynamic_cast<engine::ui::Control*>(page->child(i));
      // Comparing rfind at position 0 with 0 is a starts-with test. The underscore keeps out the
      // page's other controls, such as ReportDate, ReportsEmpty and ReportNavigation.
      if (!c || c->name().rfind("Report_", 0) != 0) continue;
      if (auto* t = named<engine::ui::Label>("Text", c)) out.push_back(t->text());
    }
    return out;
  }
  // Both ends are included, so entries(25, 2) gives 24 lines; a `from` below `to` gives none.
  static std::vector<std::string> entries(int from, int to) {  // from down to to
    std::vector<std::string> out;
    for (int i = from; i >= to; --i) out.push_back("entry " + std::to_string(i));
    return out;
  }
};

TEST_F(Reports, AnEmptyLogShowsTheDateAndTheEmptyCardWithoutNavigation) {
  sim().reports = json::array();
  enter();
  auto* date = named<engine::ui::Label>("ReportDate");
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->text(), line("REPORT_DATE", {Calendar::date_text(sim().day)}));
  EXPECT_NE(named("ReportsEmpty"), nullptr);
  // The empty card's text holds the translation key itself, so the key is searched for, while the
  // date above is compared in its translated form.
  EXPECT_NE(texts(named("ReportsEmpty")).find("REPORT_EMPTY"), std::string::npos);
  EXPECT_EQ(named("ReportNavigation"), nullptr);
}

TEST_F(Reports, PagesHoldTwentyFourNewestFirstAndTheButtonsTurnThem) {
  EXPECT_EQ(DailyReports::PAGE_SIZE, 24);
  const struct {
    int count;
    int last;
  } lasts[] = {{0, 0}, {1, 0}, {24, 0}, {25, 1}, {48, 1}, {49, 2}, {5000, 208}};
  // A full page must not open another: 24 entries end at page 0 and the 25th starts page 1. For
  // 5000 entries, 4999 / 24 gives 208.
  for (const auto& c : lasts) EXPECT_EQ(DailyReports::last_page(std::size_t(c.count)), c.last) << c.count;

  fill(24);
  enter();
  EXPECT_EQ(shown(), entries(24, 1));
  EXPECT_EQ(named("ReportNavigation"), nullptr) << "one page needs no navigation";

  fill(25);
  enter();
  EXPECT_EQ(shown(), entries(25, 2));
  ASSERT_NE(button("OlderReports"), nullptr);
  press("OlderReports");
  EXPECT_EQ(book->report_page, 1);
  EXPECT_EQ(shown(), entries(1, 1)) << "the second page holds the oldest report";

  // Fifty entries make pages of 24, 24 and 2. The page label counts from 1 while report_page
  // counts from 0, so the first page reads as 1 of 3.
  fill(50);
  enter();
  EXPECT_EQ(shown(), entries(50, 27));
  EXPECT_TRUE(button("RecentReports")->disabled());
  EXPECT_EQ(named<engine::ui::Label>("ReportPageNumber")->text(), line("PAGE_NUMBER", {1, 3}));
  press("OlderReports");
  EXPECT_EQ(shown(), entries(26, 3));
  // The button is looked up by name again after a press, because turning the page builds its
  // controls anew.
  EXPECT_TRUE(button("OlderReports")->has_focus()) << "turning focuses the older pages' button";
  press("OlderReports");
  EXPECT_EQ(shown(), entries(2, 1));
  EXPECT_EQ(named<engine::ui::Label>("ReportPageNumber")->text(), line("PAGE_NUMBER", {3, 3}));
  EXPECT_TRUE(button("OlderReports")->disabled());
  EXPECT_TRUE(button("RecentReports")->has_focus()) << "the last page focuses the way back";
  press("RecentReports");
  EXPECT_EQ(shown(), entries(26, 3));

  // Entering again starts on the newest page.
  enter();
  // The last press left report_page at 1, so a 0 here can come only from entering again.
  EXPECT_EQ(book->report_page, 0);
  EXPECT_EQ(shown(), entries(50, 27));
}

TEST_F(Reports, TheTechPointMarkIsDroppedInEachForm) {
  const std::string mark = "科技点 +1";
  const struct {
    std::string stored, shown;
  } cases[] = {
      {"第3日　造好了仓库　" + mark, "第3日　造好了仓库"},
      {"第3日　造好了仓库 " + mark, "第3日　造好了仓库"},
      {"第3日　造好了仓库" + mark, "第3日　造好了仓库"},
      {"第3日　" + mark + "　仓库落成", "第3日　仓库落成"},
      {"  第4日　没有标记  ", "第4日　没有标记"},
      {mark, ""},
  };
  // A mark at the end takes the wide or plain space before it along; one in the middle leaves a
  // single separator between its neighbours. A line that is nothing but the mark becomes empty.
  for (const auto& c : cases) EXPECT_EQ(DailyReports::shown_text(c.stored), c.shown) << c.stored;
  // On the page.
  sim().reports = json::array({"第2日　田里种下了稻子　" + mark});
  enter();
  EXPECT_EQ(shown(), std::vector<std::string>{"第2日　田里种下了稻子"});
}

TEST_F(Reports, ANewReportWhileOpenRebuildsWithTheAccentOnIt) {
  fill(3);
  enter();
  // Cards are named by their index in the log, not by their place on the page. A missing card or
  // bar yields a default colour, so the check reports a mismatch and does not read through null.
  const auto bar = [this](int index) {
    auto* card = named("Report_" + std::to_string(index));
    auto* rect = card ? named<engine::ui::ColorRect>("AccentBar", card) : nullptr;
    return rect ? rect->color() : engine::Color{};
  };
  EXPECT_EQ(bar(2), HudArt::ACCENT);
  EXPECT_NE(bar(1), HudArt::ACCENT);
  // The fourth entry gets index 3, and the accent has to move there from index 2, which was the
  // newest until now.
  sim().log_event("新来的消息");
  book->refresh_ui();
  ASSERT_EQ(shown().front(), News::day_line(sim().day, "新来的消息"));
  EXPECT_EQ(bar(3), HudArt::ACCENT);
  EXPECT_NE(bar(2), HudArt::ACCENT);
}

TEST_F(Reports, ThePadReadsFromTheTabOrThePageButtonsThroughTheCards) {
  fill(3);
  enter();
  // The tab belongs to the book and not to the page body, so this pointer is used across the page
  // builds below, while cards and page buttons are fetched again.
  engine::ui::Button* tab = book->page_tabs.at("日报");
  auto* first = named("Report_2");
  auto* last = named("Report_0");
  ASSERT_TRUE(first && last);
  EXPECT_EQ(tab->focus_neighbor_control(engine::ui::SIDE_BOTTOM), first);
  EXPECT_EQ(first->focus_neighbor_control(engine::ui::SIDE_LEFT), tab);
  // The bottom card names itself as its lower neighbour, which stops the focus there.
  EXPECT_EQ(last->focus_neighbor_control(engine::ui::SIDE_BOTTOM), last);

  fill(30);
  enter();
  engine::ui::Button* older = button("OlderReports");
  // With navigation present, the tab leads to the page button that can be pressed: the older one
  // on the first page, the recent one on the last.
  EXPECT_EQ(tab->focus_neighbor_control(engine::ui::SIDE_BOTTOM), older);
  EXPECT_EQ(older->focus_neighbor_control(engine::ui::SIDE_TOP), tab);
  EXPECT_EQ(older->focus_neighbor_control(engine::ui::SIDE_BOTTOM), named("Report_29"));
  press("OlderReports");
  engine::ui::Button* recent = button("RecentReports");
  EXPECT_EQ(tab->focus_neighbor_control(engine::ui::SIDE_BOTTOM), recent);
  EXPECT_EQ(recent->focus_neighbor_control(engine::ui::SIDE_TOP), tab);
  // Thirty entries have indices 29 to 0; the first page takes 29 to 6, so the second begins at 5.
  EXPECT_EQ(recent->focus_neighbor_control(engine::ui::SIDE_BOTTOM), named("Report_5"));
}

}  // namespace
}  // namespace vellmar::testing
