// The quest journal page: its default sheet, the sheet list beside the shown sheet, the manor's
// repair under every sheet, choosing a sheet, the tracking buttons and the claim of a story.
#include <algorithm>
#include <set>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/quests/today_journal.hpp"
#include "game/vellmar/village/construction_budget.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/residence.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// The today sheet's view of the scene: its village, its claims, sheets and track toggles.
class SceneToday final : public TodayHost {
 public:
  // Holds a reference and no copy, so the scene has to outlive this host. show_quest_journal makes
  // one the first time the today sheet is shown and keeps it in today_host for later builds.
  explicit SceneToday(VillageScene& scene) : scene_(scene) {}
  Village& today_sim() override { return scene_.sim(); }
  void claim_story(const std::string& id) override { scene_.claim_story(id); }
  void journal_select(const std::string& section) override { scene_.journal_select(section); }
  void track_button(engine::ui::Control* parent, const std::string& id) override {
    scene_.track_button(parent, id);
  }

 private:
  VillageScene& scene_;
};

}  // namespace

namespace ui = engine::ui;

// These strings are the sheets' ids as well as their order in the list. sheet_entry,
// journal_default_section, journal_select and the dispatch in show_quest_journal compare them
// literally, so a changed string must change in those places too. The text on the buttons comes
// from the labels in sheet_entry.
const std::array<std::string_view, 7> VillageScene::JOURNAL_SHEETS = {
    "今日去处", "委托", "乡里纪事", "来信", "职业传承", "河海鱼志", "青禾的乡簿"};

namespace {

struct SheetEntry {
  // A translation key that also goes into the button's node name, as in
  // "JournalSheet_JOURNAL_FISH".
  std::string_view label;
  std::string_view icon;
  bool nav;  // a page symbol rather than an item
};

// The last return takes whatever no test matched, just as the final else in show_quest_journal
// builds the guide's ledger. A new sheet needs a branch in both, or it looks and opens like the
// ledger.
SheetEntry sheet_entry(std::string_view sheet) {
  if (sheet == "今日去处") return {"JOURNAL_TODAY", "sun", true};
  if (sheet == "委托") return {"JOURNAL_COMMISSIONS", "quest", true};
  if (sheet == "乡里纪事") return {"JOURNAL_STORIES", "build", true};
  if (sheet == "来信") return {"JOURNAL_LETTERS", "news", true};
  if (sheet == "职业传承") return {"JOURNAL_PATHS", "build", true};
  if (sheet == "河海鱼志") return {"JOURNAL_FISH", "crucian", false};
  // Her ledger shows her portrait once it is drawn (the residents' symbol until then).
  return {"JOURNAL_DUVIVO", "people", true};
}

// True as soon as one lane holds an entry with a non-empty id. _journal_commissions picks its
// lanes by the same test, so when this sends the player to that sheet there is a card to show.
bool any_commission(const engine::Value& book) {
  const engine::Value* active = engine::find(book, "active");
  if (!active || !active->is_object()) return false;
  for (const auto& [lane, entry] : active->items())
    if (entry.is_object() && !engine::get_text(entry, "id").empty()) return true;
  return false;
}

// Every button under `root` whose name begins with the prefix.
void collect_named(ui::Control* root, std::string_view prefix, std::vector<ui::Button*>& out) {
  // The root itself is not tested, and a null root adds nothing.
  if (!root) return;
  for (std::size_t i = 0; i < root->child_count(); ++i) {
    auto* c = dynamic_cast<ui::Control*>(root->child(i));
    // A child that is no Control is passed over together with whatever lies beneath it.
    if (!c) continue;
    // rfind from position 0 can match at index 0 alone, which makes it a "begins with" test:
    // "QuestTrack_daily" passes for "QuestTrack_", "MyQuestTrack_" does not.
    if (auto* b = dynamic_cast<ui::Button*>(c); b && b->name().rfind(prefix, 0) == 0)
      out.push_back(b);
    collect_named(c, prefix, out);
  }
}

}  // namespace

// Also sizes the claim buttons and the fort button, so they match the tracking buttons they stand
// among. Touch gets its own fixed size.
ui::vec2 VillageScene::_quest_btn_size() const {
  return game::Controls::mode() == game::Controls::TOUCH ? ui::vec2{118, 46}
                                                         : QUEST_ACTION_BUTTON_SIZE;
}

ui::vec2 VillageScene::_quest_btn_padding() const {
  return game::Controls::mode() == game::Controls::TOUCH ? ui::vec2{16, 10}
                                                         : QUEST_ACTION_BUTTON_PADDING;
}

// Picks the sheet for a player who has not chosen one; the first rule that fits wins. An accepted
// commission comes first, then the tracked opening guide, then the today sheet or the stories.
std::string VillageScene::journal_default_section() {
  const engine::Value& book = Quests::state(*sim_);
  if (any_commission(book)) return "委托";
  // All three must hold: a guided player at step 3 who tracks the guide still gets the ledger, and
  // at step 4 falls through to the rules below.
  if (engine::get_text(book, "tracked") == "guide" &&
      engine::get_text(sim_->player, "training") == "guided" &&
      engine::get_int(sim_->player, "guide_step") < 4)
    return "青禾的乡簿";
  bool ready = false;
  for (const Quests::StoryRow& row : Quests::STORIES()) ready = ready || story_ready(row.id);
  // On day 8 with no story ready the today sheet opens. On day 7, or on day 8 with a reward to
  // claim, the stories open instead.
  if (sim_->day >= 8 && !ready) return "今日去处";
  return "乡里纪事";
}

// Adds the page to content and removes nothing from it. Other methods find the parts by node name,
// so the names given here belong to the contract.
void VillageScene::show_quest_journal() {
  if (!quest_card || !content) return;
  engine::Value& book = Quests::state(*sim_);
  // Comes before the default sheet is chosen, because journal_default_section reads "tracked" from
  // the book.
  Quests::ensure_default_tracked(*sim_);
  // The default is not written back to journal_section, so it is worked out afresh at every build
  // until journal_select stores a choice. Taking a commission can therefore change which sheet
  // opens.
  const std::string shown = journal_section.empty() ? journal_default_section() : journal_section;

  auto* columns = content->add_child(std::make_unique<ui::HBoxContainer>("JournalColumns"));
  columns->add_theme_constant_override("separation", 16);
  columns->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  auto* left = columns->add_child(std::make_unique<ui::FollowScrollContainer>("JournalLeftScroll"));
  // The list has a minimum width and no horizontal expand flag, so the spare width goes to the
  // shown sheet.
  left->set_custom_minimum_size({148, 0});
  left->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  auto* list = left->add_child(std::make_unique<ui::VBoxContainer>("JournalSheets"));
  list->add_theme_constant_override("separation", 6);
  list->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* right =
      columns->add_child(std::make_unique<ui::FollowScrollContainer>("JournalRightScroll"));
  right->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  right->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  auto* column = right->add_child(std::make_unique<ui::VBoxContainer>("JournalSheet"));
  column->add_theme_constant_override("separation", 10);
  column->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);

  // The sheet list.
  ui::Button* marker = nullptr;
  // The button made just before, kept so neighbours in the list can be linked for focus.
  ui::Button* previous = nullptr;
  const bool mail_waiting = Quests::unread_mail_count(*sim_) > 0;
  bool story_waiting = false;
  for (const Quests::StoryRow& row : Quests::STORIES())
    story_waiting = story_waiting || story_ready(row.id);
  // Looks at the daily and weekly lanes alone; an entry under another lane name does not light the
  // dot in the list.
  bool commission_waiting = false;
  for (const char* lane : {"daily", "weekly"})
    commission_waiting = commission_waiting || commission_ready(lane);
  for (const std::string_view sheet : JOURNAL_SHEETS) {
    const SheetEntry entry = sheet_entry(sheet);
    // The shown sheet's button gets a fixed name, whichever sheet it is, so that journal_select
    // can find it after a rebuild and give it the focus.
    auto* b = list->add_child(std::make_unique<ui::Button>(
        sheet == shown ? "JournalSelected" : "JournalSheet_" + std::string(entry.label)));
    b->set_text(engine::tr(std::string(entry.label)));
    ui::TextureInfo icon = HudArt::item_icon(entry.icon, entry.nav);
    if (sheet == "青禾的乡簿")
      if (const ui::TextureInfo face = guide_picture(); face.size.x > 0.0f) {
        // Her head and shoulders: the top of the standing picture, at the list's icon size.
        icon = face;
        const auto& uv = face.uv;
        // Crops relative to the picture's own region, so it also works when the picture is part of
        // a larger texture. For a region of {0, 0, 1, 1} the result is {0.3, 0.02, 0.4, 0.27}: the
        // middle 40% of the width, from 2% to 29% of the height.
        icon.uv = {uv.x + 0.3f * uv.w, uv.y + 0.02f * uv.h, 0.4f * uv.w, 0.27f * uv.h};
        icon.size = {28.0f, 28.0f};
      }
    // Both sides shrink by one factor, so a 56 by 40 icon becomes 28 by 20. Narrower icons are not
    // enlarged, and height alone never causes shrinking.
    if (icon.size.x > 28.0f) icon.size *= 28.0f / icon.size.x;  // at most 28 wide
    b->set_icon(icon);
    b->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    HudArt::dress_button(b, sheet == shown, {12, 9});
    const std::string id(sheet);
    b->pressed.connect([this, id] { journal_select(id); });
    // Linked in both directions, so moving down and then up returns to the same button. The first
    // button gets no upper neighbour here and the last no lower one.
    if (previous) {
      previous->set_focus_neighbor_control(ui::SIDE_BOTTOM, b);
      b->set_focus_neighbor_control(ui::SIDE_TOP, previous);
    }
    previous = b;
    const bool dot = (sheet == "委托" && commission_waiting) ||
                     (sheet == "乡里纪事" && story_waiting) || (sheet == "来信" && mail_waiting);
    set_notice(b, dot);
    // Stays null if journal_section holds a string that is not in JOURNAL_SHEETS, which is why
    // marker is tested before use below.
    if (sheet == shown) marker = b;
  }
  // Moving down from the quest tab lands on the selected sheet, not on the first in the list.
  if (auto it = page_tabs.find("任务"); it != page_tabs.end() && marker)
    it->second->set_focus_neighbor_control(ui::SIDE_BOTTOM, marker);

  // These point at labels that _journal_guide puts on the page. They are reset before the sheet is
  // built, so another sheet does not leave them pointing at an earlier build's labels, and the
  // ledger does not append to an old list.
  journal_chapters.clear();
  journal_objective = nullptr;

  if (shown == "今日去处") {
    if (!today_host) today_host = std::make_unique<SceneToday>(*this);
    TodayJournal::populate(*today_host, column);
  } else if (shown == "委托") {
    _journal_commissions(column);
  } else if (shown == "乡里纪事") {
    _journal_stories(column);
  } else if (shown == "来信") {
    _journal_letters(column);
  } else if (shown == "职业传承") {
    journal_professions(column, book, marker);
  } else if (shown == "河海鱼志") {
    journal_atlas(column, book, marker);
  } else {
    _journal_guide(column);
  }
  _journal_repair(column);
}

// Null unless the quest tab is shown with its content in place, so callers must test the result.
// The pointer should not be kept across a rebuild; claim_story looks it up again for that reason.
ui::ScrollContainer* VillageScene::journal_right_scroll() const {
  if (tab != "任务" || !content) return nullptr;
  return dynamic_cast<ui::ScrollContainer*>(content->find_child("JournalRightScroll"));
}

// Adds nothing when there is no manor record or the manor is whole. A record without "integrity"
// reads as full, so it counts as whole too.
void VillageScene::_journal_repair(ui::Control* parent) {
  const BuildingRecord* manor = sim_->house(sim_->manor_site);
  const std::int64_t full = Residence::max_hp();
  if (!manor || engine::get_int(*manor, "integrity", full) >= full) return;
  const engine::Value quote = Residence::repair_quote();
  // One plan decides both whether the button is disabled and which shortages are listed, so the
  // two agree.
  const Budget::Plan plan = Budget::plan(*sim_, quote);
  auto* b = SheetKit::small_button(
      parent,
      engine::format(engine::tr("GOV_GATE_REPAIR"),
                     {engine::get_int(quote, "copper"), engine::get_int(quote, "wood")}),
      [this] { act_on_selection("repair"); }, "jade");
  b->set_name("ManorRepair");
  b->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  // A battle blocks the repair even when every material is at hand.
  b->set_disabled(!plan.missing.empty() || sim_->battle > 0.0);
  Materials::shortages(parent, *sim_, plan);
  SheetKit::label(parent, engine::tr("BUDGET_LOCAL"), 13, HudArt::MUTED);
}

// Stores the choice before the rebuild, then returns the focus to the page for players who steer
// by pad or keyboard. With touch, or a pad whose pointer is active, the focus is left alone.
void VillageScene::journal_select(const std::string& section) {
  ui::Gui* gui = ui::Gui::of(tree());
  // Read before rebuild(), which replaces the controls and could take the focus owner with them.
  const ui::Control* focus = gui ? gui->focus_owner() : nullptr;
  const bool navigating = (game::Controls::mode() == game::Controls::PAD &&
                           !game::Controls::state().pad_pointer_active) ||
                          (game::Controls::mode() == game::Controls::KEYBOARD && focus != nullptr);
  journal_section = section;
  rebuild();
  if (tab != "任务" || !navigating || !content) return;
  const std::string target = section == "河海鱼志" ? "FishSeasonFilter" : "JournalSelected";
  if (auto* c = dynamic_cast<ui::Control*>(content->find_child(target))) c->grab_focus();
}

// Sets caption, look, size and meta together, so it serves a new button and one already on the
// page. The gold look marks the quests that can be tracked; the tracked one gets the plain look.
void VillageScene::_set_track_style(ui::Button* b, bool tracked) {
  b->set_text(engine::tr(tracked ? "QUEST_UNTRACK" : "QUEST_TRACK"));
  if (tracked) {
    HudArt::dress_button(b, false, _quest_btn_padding());
  } else {
    HudArt::dress_gold_button(b, _quest_btn_padding());
  }
  b->set_custom_minimum_size(_quest_btn_size());
  b->set_size_flags_horizontal(ui::SIZE_SHRINK_END);
  b->set_meta("tracked", std::make_shared<bool>(tracked));
}

// The id may be a story, a commission lane such as "daily", or "guide". The node name carries it,
// and the handler below matches buttons by that name.
ui::Button* VillageScene::track_button(ui::Control* parent, const std::string& id) {
  // The test for an empty id keeps such a button from passing as tracked when nothing is tracked.
  const bool tracked = Quests::ensure_default_tracked(*sim_) == id && !id.empty();
  auto* b = parent->add_child(std::make_unique<ui::Button>("QuestTrack_" + id));
  _set_track_style(b, tracked);
  b->pressed.connect([this, id] {
    engine::Value& book = Quests::state(*sim_);
    // A second press untracks: with "dock" tracked, pressing "dock" stores an empty string, while
    // pressing "trade" stores "trade".
    const std::string next = engine::get_text(book, "tracked") == id ? "" : id;
    book["tracked"] = next;
    // Set on untracking as well, so the book shows that the empty choice was made by hand.
    book["tracked_manual"] = true;
    quest_card->set_waypoint_time(0.0);
    // The buttons are restyled where they stand, without a rebuild, so the page keeps its scroll
    // and focus. When next is empty they all return to the untracked look.
    std::vector<ui::Button*> buttons;
    collect_named(content, "QuestTrack_", buttons);
    for (ui::Button* other : buttons)
      _set_track_style(other, !next.empty() && other->name() == "QuestTrack_" + next);
  });
  return b;
}

void VillageScene::claim_story(const std::string& id) {
  if (!quest_card) return;
  // An id that is not in the catalogue still gets a notice, with the id as its title and a reward
  // of 0.
  const Quests::StoryRow* row = Quests::STORIES().find(id);
  const std::string title = row ? row->title : id;
  const std::int64_t reward = row ? row->reward : 0;
  // Taken before the claim, since claiming may open further stories; the difference afterwards
  // names the new ones.
  std::set<std::string> open_before;
  for (const Quests::StoryRow& s : Quests::STORIES())
    if (Quests::story_open(*sim_, s.id)) open_before.insert(s.id);
  // A refused claim leaves without a notice, a sound or a rebuild.
  if (!Quests::claim(*sim_, id)) return;
  // Accepting comes first and the default tracking second, so the choice of what to track can take
  // the newly accepted stories into account.
  Quests::auto_accept_main_stories(*sim_);
  Quests::ensure_default_tracked(*sim_);
  quest_card->set_waypoint_time(0.0);
  std::string opened;
  const std::string sep = engine::tr("UI_LIST_SEPARATOR");
  // With A open before and A, B and C open now, the notice names B and C with the separator
  // between them.
  for (const Quests::StoryRow& s : Quests::STORIES())
    if (!open_before.count(s.id) && Quests::story_open(*sim_, s.id))
      opened += (opened.empty() ? "" : sep) + s.title;
  const std::string tip =
      opened.empty() ? engine::format(engine::tr("QUEST_CLAIMED_TIP"), {title, reward})
                     : engine::format(engine::tr("QUEST_CLAIMED_NEXT"), {title, reward, opened});
  set_alert(tip);
  last_alert = tip;  // already shown: the frame loop must not repeat it as a tip
  // The journal is a village book, so the notice goes to the belt of the place the player is in
  // rather than to the one tips use.
  ActiveToolbar* belt = visiting_town() && town->belt ? town->belt : toolbar;
  if (belt) belt->show_notice(tip);
  play_cue("coin");
  ui::ScrollContainer* right = journal_right_scroll();
  // Read before the rebuild replaces the container. The position is put back in a deferred call,
  // on a container looked up anew, because the player may have left the tab by then. A scroll of 0
  // needs no restoring.
  const float scroll = right ? right->scroll_vertical() : 0.0f;
  rebuild();
  if (scroll > 0.0f && tree())
    tree()->call_deferred([this, scroll] {
      if (ui::ScrollContainer* now = journal_right_scroll()) now->set_scroll_vertical(scroll);
    });
}

}  // namespace vellmar
