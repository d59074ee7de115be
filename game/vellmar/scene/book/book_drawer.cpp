// The book drawer brought up to date: which page is open, which tabs are offered where, the
// drawer's stacking and veil, the page content, the dock's pressed state and the notice dots, and
// the pack screen kept in step with the "行囊" page.
#include <algorithm>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

constexpr int DRAWER_Z_HIGH = 85;  // inside the manor, on the expedition, over the coastal screen
constexpr int DRAWER_Z = 20;

// The pages the town offers, and those an activity's pause book hides.
bool town_page(std::string_view page) {
  for (std::string_view p : {"行囊", "科技", "任务", "地图", "操作", "设置", "退出"})
    if (p == page) return true;
  return false;
}
bool village_management_page(std::string_view page) { return page == "营造" || page == "乡民"; }

}  // namespace

void VillageScene::rebuild_drawer() { rebuild(); }

bool VillageScene::tab_offered(std::string_view page) const {
  if (page == "营造" && coast_hud_mounted) return false;
  if (book_is_pause_ && pause_over_activity) return !village_management_page(page);
  if (visiting_town()) return town_page(page);
  if (player_inside_manor()) return !village_management_page(page);
  return true;
}

void VillageScene::rebuild() {
  // 1. Entering a page scrolls it to the top.
  const bool entering = last_sheet_page != tab;
  last_sheet_page = tab;
  if (entering && page_scroll) page_scroll->set_scroll_vertical(0.0f);
  if (!drawer_panel) return;
  // 2-4.
  if (!tab.empty() || !drawer_panel->visible()) fit_management_sheet();
  if (dock_item_detail) dock_item_detail->hide();
  update_nav_selection();
  refresh_notices();
  // 5. Above every overlay of the same stacking level, unless the pause screen holds it.
  if (!tab.empty() && !drawer_panel->opened && drawer_panel->parent() == this) {
    move_child(drawer_backdrop, child_count() - 1);
    move_child(drawer_panel, child_count() - 1);
  }
  // 6. Stacking.
  const bool high = player_inside_manor() || expedition_book_open() || coastal_watch != nullptr;
  drawer_panel->set_z_index(high ? DRAWER_Z_HIGH : DRAWER_Z);
  drawer_backdrop->set_z_index(drawer_panel->z_index() - 1);
  // 7-9.
  drawer_panel->set_open(!tab.empty());
  drawer_backdrop->set_visible(!tab.empty() && !book_is_pause_);
  if (!tab.empty() && tab != "行囊" && pack_view && pack_view->visible()) pack_view->close();
  // 10. The journal sets the downward neighbours again to its selected section.
  for (const char* page : {"任务", "日报"})
    if (auto it = page_tabs.find(page); it != page_tabs.end())
      it->second->set_focus_neighbor_control(engine::ui::SIDE_BOTTOM, nullptr);
  // 11-12.
  if (map_page) map_page->set_visible(tab == "地图");
  if (!tab.empty() && page_scroll) {
    page_scroll->set_visible(tab != "行囊" && tab != "地图");
    page_scroll->set_vertical_enabled(tab != "任务");
  }
  // 13. The tabs: the open one dark, all 12 by 5 without shadow; offered by place.
  for (const auto& [page, b] : page_tabs) {
    HudArt::dress_button(b, page == tab, {12, 5}, false);
    b->set_visible(tab_offered(page));
  }
  // 14-15.
  if (control_guide) control_guide->set_z_index(100);
  sync_world_pause();
  update_guide();
  // 16-19.
  if (tab.empty()) return;
  SheetKit::clear(content);
  for (const BookPage& page : PAGES)
    if (page.id == tab && heading) heading->set_text(std::string(page.title));
  _build_page(tab, entering);
  // 20.
  cached_report_count = sim_->reports.is_array() ? sim_->reports.size() : 0;
  // 21. A gamepad focuses the open page's tab unless the focus already lies in the drawer.
  if (game::Controls::mode() != game::Controls::PAD || tab == "行囊") return;
  auto it = page_tabs.find(tab);
  if (it == page_tabs.end() || !it->second->visible()) return;
  engine::ui::Gui* gui = engine::ui::Gui::of(tree());
  engine::ui::Control* focus = gui ? gui->focus_owner() : nullptr;
  if (!focus || !drawer_panel->is_ancestor_of(focus)) it->second->grab_focus();
}

void VillageScene::update_nav_selection() {
  for (const auto& [page, b] : nav_buttons) b->set_pressed(page == tab, true);
}

void VillageScene::refresh_notices() {
  if (!sim_) return;
  Village& v = *sim_;
  // 乡民: a household waits with its visitor in the village, or the first resident is hired and
  // the player has not yet looked at the roster's work.
  bool people = household_visitor_waiting();
  if (!people && v.people.is_array() && !v.people.empty() &&
      !engine::has(v.player, "short_gather_receipt")) {
    const engine::Value* economy = engine::find(v.player, "economy");
    const engine::Value* achieved = economy ? engine::find(*economy, "achieved") : nullptr;
    people = !(achieved && engine::has(*achieved, "worker"));
  }
  // 任务: unread mail, a story to claim, a commission to deliver.
  bool quests = Quests::unread_mail_count(v) > 0;
  if (!quests)
    for (const Quests::StoryRow& row : Quests::STORIES())
      if ((quests = story_ready(row.id))) break;
  if (!quests)
    if (const engine::Value* active = engine::find(Quests::state(v), "active");
        active && active->is_object())
      for (const auto& [lane, entry] : active->items())
        if ((quests = commission_ready(lane))) break;
  // 科技: a learned technique or recipe not yet looked at.
  bool tech = !unseen_tech().empty();
  if (!tech) {
    const engine::Value* economy = engine::find(v.player, "economy");
    const engine::Value* bought = economy ? engine::find(*economy, "recipes") : nullptr;
    if (bought && bought->is_array())
      for (const engine::Value& id : *bought)
        if (id.is_string() && recipe_unread(id.get<std::string>())) {
          tech = true;
          break;
        }
  }
  notice_flags[0] = people, notice_flags[1] = quests, notice_flags[2] = tech;
  const std::pair<const char*, bool> flags[] = {{"乡民", people}, {"任务", quests}, {"科技", tech}};
  for (const auto& [page, on] : flags) {
    if (auto it = nav_buttons.find(page); it != nav_buttons.end()) set_notice(it->second, on);
    if (auto it = page_tabs.find(page); it != page_tabs.end()) set_notice(it->second, on);
    if (!visiting_town() || !town_dock) continue;
    for (std::size_t i = 0; i < town_dock->child_count(); ++i) {
      auto* b = dynamic_cast<engine::ui::Control*>(town_dock->child(i));
      auto tag = b ? std::static_pointer_cast<std::string>(b->meta("page")) : nullptr;
      if (tag && *tag == page) set_notice(b, on);
    }
  }
}

void VillageScene::_pack_visibility() {
  if (!pack_view) return;
  const bool shown = pack_view->is_visible_in_tree();
  if (!pack_view->visible() && hotbar_tutorial) hotbar_tutorial->on_pack_hidden();
  if (shown && drawer_panel && drawer_panel->opened && tab != "行囊") {
    tab = "行囊";
    rebuild();
  } else if (!pack_view->visible() && tab == "行囊") {
    tab.clear();
    rebuild();
  }
  sync_world_pause();
}

}  // namespace vellmar
