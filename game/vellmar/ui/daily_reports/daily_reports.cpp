// The daily reports page: the date heading, the page navigation and the entry cards with their
// accent bars and reading chain.
#include "game/vellmar/ui/daily_reports/daily_reports.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// Fills the scene's content column with one page of the report log and links its controls for
// focus movement. populate() clamps the page number kept in the scene, adds a navigation row only
// when there is more than one page, and builds the cards from the end of the log backwards. The
// navigation buttons hold no page state of their own; they ask the scene for a neighbouring page.
// shown_text() strips the tech mark from an entry before it goes on its card.
constexpr std::string_view TECH_MARK = "\xE7\xA7\x91\xE6\x8A\x80\xE7\x82\xB9 +1";  // 科技点 +1
constexpr std::string_view IDEOGRAPHIC_SPACE = "\xE3\x80\x80";
constexpr engine::Color PALE_BAR = engine::Color::rgb8(0xE4D8BE);

// The search resumes where the cut was made. `what` must not be empty: find would match without
// advancing and the loop would not end.
void erase_all(std::string& text, const std::string& what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
}

bool blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Trims ASCII blanks and the ideographic space at both ends.
std::string trimmed(std::string text) {
  // One blank goes per pass until a pass cuts nothing, so mixed runs of both kinds are removed.
  // The ideographic space is three bytes in UTF-8, hence the 3 here and below. Text of blanks
  // alone ends up empty and skips the second loop.
  for (bool cut = true; cut && !text.empty();) {
    cut = false;
    if (blank(static_cast<unsigned char>(text.back()))) text.pop_back(), cut = true;
    else if (text.ends_with(IDEOGRAPHIC_SPACE)) text.resize(text.size() - 3), cut = true;
  }
  std::size_t from = 0;
  for (bool cut = true; cut && from < text.size();) {
    cut = false;
    if (blank(static_cast<unsigned char>(text[from]))) ++from, cut = true;
    else if (std::string_view(text).substr(from).starts_with(IDEOGRAPHIC_SPACE)) from += 3, cut = true;
  }
  return text.substr(from);
}

}  // namespace

int DailyReports::last_page(std::size_t count) {
  // Rounds up, so PAGE_SIZE + 1 entries make two pages and the last index is 1. An empty log gives
  // 0, the same as a single page.
  const std::size_t pages = (count + PAGE_SIZE - 1) / PAGE_SIZE;
  return pages == 0 ? 0 : int(pages) - 1;
}

std::string DailyReports::shown_text(std::string_view dated) {
  std::string text(dated);
  // The longer forms first, so that no stray separator is left behind.
  erase_all(text, std::string(IDEOGRAPHIC_SPACE) + std::string(TECH_MARK));
  erase_all(text, " " + std::string(TECH_MARK));
  // Catches a mark with no separator before it, such as one that opens the text.
  erase_all(text, std::string(TECH_MARK));
  return trimmed(std::move(text));
}

void DailyReports::populate(VillageScene& game) {
  ui::VBoxContainer* body = game.content;
  if (!body) return;
  Village& sim = game.sim();
  auto* page = body->add_child(std::make_unique<ui::VBoxContainer>("DailyReports"));
  page->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  page->add_theme_constant_override("separation", 8);

  // 1. Today's date.
  VillageScene::text_line(page, engine::format(engine::tr("REPORT_DATE"), {Calendar::date_text(sim.day)}), 17)
      ->set_name("ReportDate");

  const std::size_t n = sim.reports.is_array() ? sim.reports.size() : 0;
  // find() instead of indexing, so a missing tab gives null and adds no entry to the map.
  auto tab_it = game.page_tabs.find("日报");
  ui::Button* tab = tab_it != game.page_tabs.end() ? tab_it->second : nullptr;

  // 2. An empty log.
  if (n == 0) {
    auto* card = SheetKit::card(page);
    card->parent_control()->set_name("ReportsEmpty");
    VillageScene::text_line(card, "REPORT_EMPTY", 15, HudArt::MUTED);
    return;
  }

  // 3. The page shown.
  const int last = last_page(n);
  // The kept page may lie past the end of the log; the clamp also keeps the subtraction for `end`
  // below from wrapping.
  game.report_page = std::clamp(game.report_page, 0, last);
  const int shown = game.report_page;

  // 4. The navigation row.
  ui::Button* origin = tab;
  if (last > 0) {
    auto* nav = page->add_child(std::make_unique<ui::HBoxContainer>("ReportNavigation"));
    nav->add_theme_constant_override("separation", 12);
    VillageScene* host = &game;
    // The lambda outlives this call, so it copies the scene pointer and the page number instead of
    // referring to locals.
    ui::Button* recent = VillageScene::button(nav, "PAGE_PREVIOUS",
                                              [host, shown] { host->show_report_page(shown - 1); });
    recent->set_name("RecentReports");
    recent->set_disabled(shown == 0);
    auto* number = VillageScene::text_line(
        nav, engine::format(engine::tr("PAGE_NUMBER"), {shown + 1, last + 1}), 14, HudArt::MUTED);
    number->set_name("ReportPageNumber");
    number->set_auto_translate(false);
    number->set_autowrap(false);
    number->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    ui::Button* older = VillageScene::button(nav, "PAGE_NEXT",
                                             [host, shown] { host->show_report_page(shown + 1); });
    older->set_name("OlderReports");
    older->set_disabled(shown == last);
    // Focus must not start on a disabled button. With two pages or more, the last page has an
    // earlier one, so `recent` is enabled whenever `older` is not.
    origin = older->disabled() ? recent : older;
    if (tab) {
      tab->set_focus_neighbor_control(ui::SIDE_BOTTOM, origin);
      recent->set_focus_neighbor_control(ui::SIDE_TOP, tab);
      older->set_focus_neighbor_control(ui::SIDE_TOP, tab);
    }
  }

  // 5. The entries, newest first.
  const std::size_t end = n - std::size_t(shown) * PAGE_SIZE;
  // Indices count from the oldest entry. Were PAGE_SIZE 10 and n 23, page 0 would show 22 down to
  // 13, and page 2 would have end = 3 and begin = 0, where a plain subtraction would wrap.
  const std::size_t begin = end > std::size_t(PAGE_SIZE) ? end - PAGE_SIZE : 0;
  std::vector<ui::Control*> cards;
  cards.reserve(end - begin);
  // The test compares before the decrement, so the body sees end - 1 down to begin and the
  // unsigned index stops properly at 0.
  for (std::size_t i = end; i-- > begin;) {
    auto* shell = page->add_child(std::make_unique<ui::PanelContainer>("Report_" + std::to_string(i)));
    shell->add_theme_stylebox_override("panel", SheetKit::row_style(false, {10, 7}));
    shell->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    auto* row = shell->add_child(std::make_unique<ui::HBoxContainer>("Row"));
    row->add_theme_constant_override("separation", 10);
    row->set_mouse_filter(ui::MouseFilter::IGNORE);
    // The accent marks the newest entry of the whole log, so it appears on page 0 only.
    auto* bar = row->add_child(
        std::make_unique<ui::ColorRect>("AccentBar", i + 1 == n ? HudArt::ACCENT : PALE_BAR));
    bar->set_custom_minimum_size({4, 18});
    bar->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    bar->set_mouse_filter(ui::MouseFilter::IGNORE);
    auto* text = VillageScene::text_line(row, shown_text(News::dated(sim.reports[i])), 14);
    text->set_name("Text");
    text->set_auto_translate(false);
    text->set_autowrap(true);
    text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    text->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    cards.push_back(shell);
  }

  // 6. The reading chain from the origin through the cards.
  if (origin) SheetKit::reading_rows(origin, cards, true);
}

}  // namespace vellmar
