// Which page of the book is open (`change_tab`), the drawer lent to the pause screen, the red
// notice dots and the tests behind them, and the scene's answers to the platform's notifications.
#include <algorithm>
#include <memory>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hud/quest_waypoint.hpp"
#include "game/vellmar/ui/hud/tracked_quest_hud.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// The dot a button with a notice draws: #d94b40, radius 5, centred 6 px in from its top-right
// corner. It only shows or hides when the flag changes, so the refresh every 0.4 s costs nothing.
class NoticeDot final : public engine::ui::Control {
 public:
  NoticeDot() : Control("NoticeDot") {
    // The control covers its whole button, so without this it would take the clicks meant for the
    // button.
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    // Starts hidden and is shown only through `set_notice`, which looks the dot up by its name.
    hide();
  }

 protected:
  void _draw(engine::ui::Canvas& c) override {
    c.disc({size().x - 6.0f, 6.0f}, 5.0f, engine::Color::rgb8(0xD94B40));
  }
};

// A missing or non-array list counts as holding nothing, so before `seen_tech` exists every
// learned technique reads as unseen.
bool in_list(const engine::Value* list, std::string_view id) {
  if (!list || !list->is_array()) return false;
  return std::any_of(list->begin(), list->end(), [id](const engine::Value& v) {
    return v.is_string() && v.get<std::string>() == id;
  });
}

}  // namespace

// Asking for the page already open closes it, and an empty name closes whatever is open. The early
// returns come before any state changes, so a refused request leaves the page, the tool and a
// placement in progress as they were.
void VillageScene::change_tab(const std::string& page) {
  // 1. The pack page opens the pack screen, which then opens the page.
  if (page == "行囊" && tab != "行囊") {
    open_pack();
    return;
  }
  // 2-3.
  if (page == "营造" && coast_hud_mounted) return;
  // An empty name differs from the pack page too, so this also refuses to close the book while the
  // tutorial holds it. The pause book is exempt.
  if (!book_is_pause_ && hotbar_tutorial && hotbar_tutorial->blocks_pack_close() && page != "行囊")
    return;
  // 4.
  if (!page.empty() && hotbar_tutorial) hotbar_tutorial->on_tab_opened(page);
  // 5. The village's own pages go back to play first and then open in the village.
  if (book_is_pause_ && (page == "营造" || page == "乡民") && !pause_over_activity)
    resume_book.emit();
  // 6.
  if (book_is_pause_ && (page.empty() || page == tab)) {
    // `tab` is left alone here; it is `close_pause_book` that clears it and rebuilds the drawer.
    resume_book.emit();
    return;
  }
  // 7. Toggle.
  tab = page == tab ? std::string() : page;
  // 8. Placement ends, a road's pending end too.
  if (world) {
    world->clear_relocate();
    world->preview("", -1);
  }
  set_tool("");
  set_bridge_start(-1);
  pending_build_lot = -1;
  sync_placement_grid();
  _sync_placement_bar();
  // 9.
  rebuild();
}

void VillageScene::close_page() { change_tab(""); }

// Moves the one drawer under `host` instead of building a second, and opens it on the settings
// page. `close_pause_book` undoes this.
bool VillageScene::open_pause_book(engine::ui::Control* host) {
  if (hotbar_tutorial) hotbar_tutorial->cancel();
  // Read by `change_tab`: while it holds, the catalogue and residents pages open without resuming
  // play first.
  pause_over_activity = has_world_modal() || visiting_town() || outdoor_blocked() || return_choice_;
  book_is_pause_ = true;
  // The world stands still under the pause book: the tracked card and the waypoint's plate,
  // which only a running frame would take away, would be left dimmed around it.
  card_before_pause_ = tracked_quest_hud && tracked_quest_hud->visible();
  if (tracked_quest_hud) tracked_quest_hud->hide();
  if (waypoint) waypoint->clear_marker();
  if (host && drawer_panel && drawer_panel->parent() != host) {
    // `remove_child` hands back ownership, so the node survives the move and the raw
    // `drawer_panel` pointer stays valid. A drawer already under `host` is not moved.
    std::unique_ptr<engine::Node> owned = drawer_panel->parent()->remove_child(drawer_panel);
    host->add_child(std::move(owned));
    pause_host = host;
  }
  // Set directly: with the pause flag up, `change_tab` would take a request for the page already
  // open as a wish to resume.
  tab = "设置";
  rebuild();
  if (auto it = page_tabs.find("设置"); it != page_tabs.end()) it->second->grab_focus();
  return true;
}

void VillageScene::bind_book(BookAnswers answers) {
  // Both handlers hold the same copy of the answers, which lives as long as either of them.
  auto shared = std::make_shared<BookAnswers>(std::move(answers));
  resume_book.connect(tracker(), [shared] {
    if (shared->resume) shared->resume();
  });
  leave_book.connect(tracker(), [shared](bool save_first, engine::ui::Label* feedback) {
    if (!shared->leave) return;
    // The reply may arrive after the label has been destroyed. The weak token tells whether it
    // still exists before the raw pointer is used.
    std::weak_ptr<void> alive = feedback ? feedback->tracker().token() : std::weak_ptr<void>();
    shared->leave(save_first, [feedback, alive](const std::string& text) {
      if (!feedback || alive.expired()) return;
      feedback->set_text(text);
      feedback->show();
    });
  });
}

void VillageScene::close_pause_book() {
  book_is_pause_ = false;
  // The card returns only if it was showing when the pause book opened. The flag is then cleared,
  // so a second close cannot show it again.
  if (tracked_quest_hud && card_before_pause_) tracked_quest_hud->show();
  card_before_pause_ = false;
  if (drawer_panel && drawer_panel->parent() != this && drawer_panel->parent()) {
    std::unique_ptr<engine::Node> owned = drawer_panel->parent()->remove_child(drawer_panel);
    add_child(std::move(owned));
  }
  pause_host = nullptr;
  tab.clear();
  rebuild();
}

// The flag is kept on the button itself as metadata, so repeated calls with the same value return
// before touching the dot.
void VillageScene::set_notice(engine::ui::Control* button, bool active) {
  if (!button) return;
  auto flag = std::static_pointer_cast<bool>(button->meta("notice"));
  if (!flag) {
    button->add_child(std::make_unique<NoticeDot>());
    // Starts as the opposite of the wanted value so that the first call passes the comparison
    // below and sets the dot.
    flag = std::make_shared<bool>(!active);
    button->set_meta("notice", flag);
  }
  if (*flag == active) return;
  *flag = active;
  if (auto* dot = button->find_named<NoticeDot>("NoticeDot")) dot->set_visible(active);
  // Counts real changes, the first call included: true, true, false gives 2.
  auto redraws = std::static_pointer_cast<int>(button->meta("notice_redraws"));
  if (!redraws) button->set_meta("notice_redraws", redraws = std::make_shared<int>(0));
  ++*redraws;
}

// A null button, or one `set_notice` never touched, has no notice.
bool VillageScene::notice(const engine::ui::Control* button) {
  auto flag = button ? std::static_pointer_cast<bool>(button->meta("notice")) : nullptr;
  return flag && *flag;
}

bool VillageScene::story_ready(const std::string& id) {
  if (!quest_card) return false;
  const QuestRules& rules = quest_card->quest_rules();
  const auto row = rules.story(id);
  if (!row || !rules.story_open(*sim_, id)) return false;
  // As the claim itself asks: the row's own target, so a story of target 0 is ready at once.
  return rules.progress(*sim_, row->counter) >= row->target;
}

// Ready means in time, with enough fresh progress where the row asks for it, and with the goods
// carried.
bool VillageScene::commission_ready(const std::string& lane) {
  if (!quest_card) return false;
  const QuestRules& rules = quest_card->quest_rules();
  const engine::Value* active = engine::find(rules.state(*sim_), "active");
  const engine::Value* entry = active ? engine::find(*active, lane) : nullptr;
  if (!entry || !entry->is_object()) return false;
  const std::string id = engine::get_text(*entry, "id");
  const auto row = rules.commission(id);
  if (!row) return false;
  // The due day itself still counts: with due 8, day 8 passes and day 9 fails. A missing due reads
  // as 0.
  if (sim_->day > engine::get_int(*entry, "due", 0)) return false;
  if (row->fresh) {
    // Only progress since the commission's start counts. With start 12, a counter at 15 and
    // quantity 5, grown is 3, so it is not ready even with 5 in the pack.
    const std::int64_t grown =
        rules.progress(*sim_, rules.fresh_key(id, *row)) - engine::get_int(*entry, "start", 0);
    if (grown < row->quantity) return false;
  }
  return Pack::carried(sim_->player, row->item) >= row->quantity;
}

std::vector<std::string> VillageScene::unseen_tech() const {
  std::vector<std::string> out;
  const engine::Value* seen = engine::find(sim_->player, "seen_tech");
  for (const VlTech& row : ConfigDB::tables().tbTech.get_data_list())
    if (Economy::learned(*sim_, row.id) && !in_list(seen, row.id)) out.push_back(row.id);
  return out;
}

bool VillageScene::recipe_unread(const std::string& id) const {
  // Recipes share the `seen_tech` list with techniques; the prefix keeps their ids apart and must
  // match the one used when marking them seen.
  return !in_list(engine::find(sim_->player, "seen_tech"), "recipe_" + id);
}

void VillageScene::refresh_translated_ui() {
  // A shown duty record and the guide's welcome are drawn again in the new language.
  if (people_book && people_book->visible() && people_book->page == "policy")
    people_book->draw_page();
  if (field_guide && field_guide->visible() && guide_stage == "welcome") {
    guide_stage.clear();
    _show_welcome();
  }
  refresh_ui();
}

void VillageScene::on_translation_changed() {
  // Before assembly the change is dropped; afterwards the redraw waits one frame.
  if (!assembled_) return;
  tasks.after_frames(1, [this] { refresh_translated_ui(); });
}

void VillageScene::_connect_notifications() {
  engine::locale_changed().connect(tracker(), [this] { on_translation_changed(); });
  engine::Input::current().focus_changed.connect(tracker(), [this](bool focused) {
    if (!focused) on_focus_lost();
  });
  // Outside a tree only the language and focus handlers are connected, so pausing and drag ends
  // would go unanswered.
  if (!tree()) return;
  tree()->pause_changed.connect(tracker(), [this](bool paused) {
    if (paused) on_tree_paused();
  });
  if (engine::ui::Gui* gui = engine::ui::Gui::of(tree()))
    gui->drag_ended.connect(tracker(), [this, gui] { on_drag_ended(gui->last_drag_successful()); });
}

void VillageScene::on_tree_paused() {
  if (view3d) pioneer.stop_travel();
  clear_work_hold();
}

// A key or button released while the window is unfocused may never be reported, so held work ends
// here.
void VillageScene::on_focus_lost() { clear_work_hold(); }

// A refused drop cancels the placement and brings back the drawer if a page is open. An accepted
// one with a tool still in hand changes nothing here, so `pending_build_lot` survives.
void VillageScene::on_drag_ended(bool accepted) {
  if (!drawer_panel) return;
  if (!accepted) {
    set_tool("");
    pending_build_lot = -1;
    if (world) world->clear_relocate(), world->preview("", -1);
    // The backdrop stays hidden in the pause book.
    if (!tab.empty()) drawer_panel->set_open(true), drawer_backdrop->set_visible(!book_is_pause_);
    sync_placement_grid();
    _sync_placement_bar();
    sync_world_pause();
  } else if (tool_.empty()) {
    // Accepted with no tool in hand: the leftover lot and preview are cleared, but the drawer is
    // left as it is.
    pending_build_lot = -1;
    if (world) world->clear_relocate(), world->preview("", -1);
    sync_placement_grid();
    _sync_placement_bar();
  }
}

}  // namespace vellmar
