// Stand-ins for the book's pages that the village management pages will write: the research
// compass and the daily reports, each doing what the drawer relies on until those pages are
// built.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {

namespace {

constexpr int REPORTS_PER_PAGE = 24;

void add_to_seen(Village& sim, const std::string& mark) {
  engine::Value& seen = sim.player["seen_tech"];
  if (!seen.is_array()) seen = engine::Value::array();
  for (const engine::Value& v : seen)
    if (v.is_string() && v.get<std::string>() == mark) return;
  seen.push_back(mark);
}

}  // namespace

bool VillageScene::_build_stand_in_page(const std::string& page, bool entering) {
  if (page == "科技") {
    // Stands in for the research compass (village management pages): the learned techniques and
    // bought recipes, each marked seen as it is shown.
    auto* list = SheetKit::card(content, "BOOK_RECIPES_TITLE");
    bool any = false;
    for (const VlTech& row : ConfigDB::tables().tbTech.get_data_list()) {
      if (!Economy::learned(*sim_, row.id)) continue;
      text_line(list, ConfigDB::display_text("tech", row, "title"), 15);
      add_to_seen(*sim_, row.id);
      any = true;
    }
    const engine::Value& economy = Economy::ledger(*sim_);
    for (const engine::Value& id : economy["recipes"]) {
      if (!id.is_string()) continue;
      const std::string recipe = id.get<std::string>();
      const VlRecipe* row = ConfigDB::tables().tbRecipe.get_item(recipe);
      const VlItem* item = row ? ConfigDB::tables().tbItem.get_item(row->output) : nullptr;
      text_line(list, item ? ConfigDB::display_text("item", *item, "title") : recipe, 15);
      add_to_seen(*sim_, "recipe_" + recipe);
      any = true;
    }
    if (!any) text_line(list, "BOOK_TECH_NONE", 14);
    return true;
  }
  if (page == "日报") {
    // Stands in for the daily reports (village management pages): 24 a page, newest first.
    if (entering) report_page = 0;
    std::vector<const engine::Value*> lines;
    if (sim_->reports.is_array())
      for (auto it = sim_->reports.rbegin(); it != sim_->reports.rend(); ++it)
        if (News::valid(*it)) lines.push_back(&*it);
    const int pages = std::max(1, int((lines.size() + REPORTS_PER_PAGE - 1) / REPORTS_PER_PAGE));
    report_page = std::clamp(report_page, 0, pages - 1);
    if (lines.empty()) {
      SheetKit::empty_state(content, "scroll", "BOOK_REPORTS_NONE");
      return true;
    }
    auto* list = SheetKit::card(content, {});
    const std::size_t from = std::size_t(report_page) * REPORTS_PER_PAGE;
    for (std::size_t i = from; i < lines.size() && i < from + REPORTS_PER_PAGE; ++i)
      text_line(list, News::dated(*lines[i]), 14)->set_auto_translate(false);
    auto* nav = content->add_child(std::make_unique<engine::ui::HBoxContainer>("ReportPages"));
    SheetKit::small_button(nav, "BOOK_REPORTS_PREV", [this] { --report_page, rebuild(); });
    text_line(nav, engine::format(engine::tr("BOOK_REPORTS_PAGE"), {report_page + 1, pages}), 14)
        ->set_auto_translate(false);
    SheetKit::small_button(nav, "BOOK_REPORTS_NEXT", [this] { ++report_page, rebuild(); });
    return true;
  }
  return false;
}

}  // namespace vellmar
