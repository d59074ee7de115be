// The book's page content: the map, the construction catalogue, the season calendar, the
// residents, the research compass, the daily reports, the controls guide and the settings and
// exit pages.
#include <memory>
#include <string>

#include "engine/ui/button.hpp"
#include "game/vellmar/scene/book/map_page_host.hpp"
#include "game/vellmar/scene/book/settlement_catalog.hpp"
#include "game/vellmar/scene/book/roster_link.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/calendar/season_calendar.hpp"
#include "game/vellmar/ui/daily_reports/daily_reports.hpp"
#include "game/vellmar/ui/research_compass/research_compass.hpp"
#include "game/vellmar/ui/settings/control_guide.hpp"
#include "game/vellmar/ui/settings/settings_ui.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

void VillageScene::_build_page(const std::string& page, bool entering) {
  using engine::ui::Button;
  if (page == "行囊") return;  // the pack screen takes the scroll area's place
  if (page == "地图") {
    std::string region;
    int depth = 0;
    if (expedition_book_open()) {
      region = "mine";
      depth = expedition->depth;
    } else if (coastal_watch && coastal_watch->road) {
      region = "coast";
    }
    if (map_page) map_page->mount(map_host.get(), region, depth);
    return;
  }
  if (page == "历法") {
    content->add_child(std::make_unique<SeasonCalendar>())->mount(*sim_);
    return;
  }
  if (page == "任务") {
    show_quest_journal();
    return;
  }
  if (page == "营造") {
    content->add_child(std::make_unique<SettlementCatalog>())->mount(*this, category, entering);
    return;
  }
  if (page == "乡民") {
    mount_residents_tab(*this, content);
    return;
  }
  if (page == "科技") {
    content->add_child(std::make_unique<ResearchCompass>())->mount(*this);
    return;
  }
  if (page == "日报") {
    // Entering the page always starts on the newest entries.
    if (entering) report_page = 0;
    DailyReports::populate(*this);
    return;
  }
  if (page == "操作") return ControlGuide::populate(content);
  if (page == "设置") return SettingsUI::populate(_book_page_host(), content);
  if (page == "退出") return SettingsUI::populate_exit(_book_page_host(), content);
}

}  // namespace vellmar
