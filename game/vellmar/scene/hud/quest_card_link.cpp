// The village scene's side of the tracked quest card and the quest waypoint.
#include "game/vellmar/scene/hud/quest_card_link.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/hud/quest_waypoint.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

bool shown(const ui::Control* c) { return c && c->is_visible_in_tree(); }

// Gives a rectangle relative to the frame's corner, and none for a null or hidden control, so the
// card has nothing to avoid there. A control at (110, 40) in a frame at (10, 0) gives (100, 40)
// with its size unchanged.
std::optional<ui::Rect2> rect_of(const ui::Control* c, const ui::Control& frame) {
  if (!shown(c)) return std::nullopt;
  const ui::Rect2 r = c->global_rect();
  return ui::Rect2{r.position - frame.global_rect().position, r.size};
}

}  // namespace

// Passes on the reference from Quests::state without a copy, so what the caller changes through it
// is changed in that same value.
engine::Value& QuestBookRules::state(Village& sim) const { return Quests::state(sim); }

std::string QuestBookRules::ensure_default_tracked(Village& sim) const {
  return Quests::ensure_default_tracked(sim);
}

std::vector<std::string> QuestBookRules::tracking_options(Village& sim) const {
  return Quests::tracking_options(sim);
}

void QuestBookRules::cycle_tracked_quest(Village& sim) const { Quests::cycle_tracked_quest(sim); }

int QuestBookRules::other_claimable_main_count(Village& sim, std::string_view excluded) const {
  return Quests::other_claimable_main_count(sim, excluded);
}

bool QuestBookRules::is_main_story(std::string_view id) const { return Quests::is_main_story(id); }

bool QuestBookRules::story_open(Village& sim, std::string_view id) const {
  return Quests::story_open(sim, id);
}

// Copies the row into the card's own type. The values are given by position, so their order has to
// match the fields of Story. An unknown id gives nullopt, which callers must expect.
std::optional<QuestRules::Story> QuestBookRules::story(std::string_view id) const {
  const Quests::StoryRow* row = Quests::STORIES().find(id);
  if (row == nullptr) return std::nullopt;
  return Story{row->title, row->prior, row->counter, row->target, row->directions, row->reward};
}

std::optional<QuestRules::Commission> QuestBookRules::commission(std::string_view id) const {
  const Quests::CommissionRow* row = Quests::DAILY().find(id);
  // The daily table is searched first, so an id found in both tables gives the daily row.
  if (row == nullptr) row = Quests::WEEKLY().find(id);
  if (row == nullptr) return std::nullopt;
  return Commission{row->title, row->recipient, row->item, row->quantity, row->reward, row->fresh};
}

std::int64_t QuestBookRules::progress(const Village& sim, std::string_view key) const {
  return Quests::progress(sim, key);
}

std::string QuestBookRules::recipient(const Commission& row) const {
  // "board" is no resident, so it is answered before the resident's name is looked up.
  if (row.recipient == "board") return engine::tr("COMMISSION_BOARD");
  const std::string key = ConfigDB::display_key("resident", row.recipient, "name");
  const std::string name = engine::tr(key);
  // A translation equal to its key means that no name was found; the plain recipient id is then
  // shown instead of the key.
  return name == key ? row.recipient : name;
}

std::string QuestBookRules::fresh_key(std::string_view id, const Commission& row) const {
  // The parentheses choose the prefix before the item is joined on: with item "cod",
  // "survey_catch" gives "sea_cod" and any other id "fresh_cod".
  return (id == "survey_catch" ? "sea_" : "fresh_") + row.item;
}

// The scene keeps ownership of the village. The pointer is null while the scene holds none, so the
// card has to test it.
Village* SceneQuestCard::quest_sim() { return scene_.sim_.get(); }

// Builds a fresh snapshot on each call, so the card reads plain values and not the scene's
// controls. Fields set under a condition keep the defaults of QuestCardScene when it fails.
QuestCardScene SceneQuestCard::quest_card_scene() const {
  const VillageScene& g = scene_;
  QuestCardScene s;
  s.opening_pending = g.play_opening_on_mount;
  s.opening_playing = g.opening_playing();
  s.ended = g.ended;
  s.book_open = !g.tab.empty();
  // A control counts here only if it and its parents are visible, and a control that does not
  // exist counts as not shown.
  s.fan_visible = shown(g.travel_fan);
  s.fishing = shown(g.fishing_panel);
  s.atlas = shown(g.atlas_overlay);
  // The battle report counts as soon as it exists, whether or not it is visible; the coastal watch
  // and the manor stage are treated alike.
  s.battle_report = g.battle_report != nullptr;
  s.fitting = shown(g.fitting);
  s.story_playing = g.story_playing();
  s.cinema = g.cinema_active();
  s.guest_fading = g.guest_fading;
  s.hotbar_tutorial = shown(g.hotbar_tutorial);
  s.full_guide = shown(g.full_guide);
  s.building_window = shown(g.building_book);
  s.ship_trade = shown(g.ship_trade);
  s.mailbox = shown(g.mailbox_view);
  s.pet_dialogue = shown(g.pet_dialogue);
  s.hunter_dialogue = shown(g.hunter_dialogue);
  s.merchant_dialogue = shown(g.merchant_dialogue);
  s.controls_guide = shown(g.control_guide);
  s.people_book = shown(g.people_book);
  s.coastal_watch = g.coastal_watch != nullptr;
  // The depth and road fields need the watch to exist, so they are read only inside this test.
  if (g.coastal_watch) {
    s.coast_z = g.coastal_watch->z_index();
    s.coast_road = g.coastal_watch->road != nullptr;
    // The road flag is tested first, so can_use_gear is not called on a null road.
    s.coast_gear = s.coast_road && g.coastal_watch->road->can_use_gear();
  }
  s.book_screen = g.village_book != nullptr && g.village_book->visible();
  // An open expedition book counts only while the village book itself is visible.
  s.expedition = s.book_screen && g.expedition_book_open();
  s.visiting_town = g.visiting_town();
  s.town_blocked = g.town && g.town->controls_blocked();
  // Over the town's layer, beside its shortcut dock.
  if (g.town && g.town->layer) s.town_z = g.town->layer->z_index();
  // Measured against the scene, like the vitals and the navigation dock below, so the rectangles
  // share the origin of s.size.
  s.town_dock = rect_of(g.town_dock, g);
  s.manor_stage = g.manor_stage != nullptr;
  // The village is tested first, so this reads false while none is loaded.
  s.inside_manor = g.sim_ && engine::get_bool(g.sim_->player, "inside_manor");
  // True only for a stage in "home" mode; with no stage, or in another mode, it is false.
  s.manor_home = g.manor_stage && g.manor_stage->mode == "home";
  if (g.manor_stage) s.manor_z = g.manor_stage->z_index();
  s.outdoor_blocked = g.outdoor_blocked();
  s.world_modal = g.has_world_modal();
  s.size = g.size();
  s.vitals = rect_of(g.vital_hud, g);
  s.nav_dock = rect_of(g.nav_dock, g);
  return s;
}

// The guided entry reads the opening guide's objective and the farming tutorial's step.
std::string SceneQuestCard::homestead_tutorial() const { return scene_.homestead_tutorial(); }
std::string SceneQuestCard::current_guide_objective() const {
  return scene_.current_guide_objective();
}

// The card's claim is the journal's.
void SceneQuestCard::claim_story(const std::string& id) { scene_.claim_story(id); }

void SceneQuestCard::change_tab(const std::string& page) { scene_.change_tab(page); }

// In the town the card's click is the town's own quest shortcut (held with the town's controls).
void SceneQuestCard::open_town_shortcut(const std::string& title) {
  // Without a town the click does nothing.
  if (scene_.town) scene_.town->open_shortcut(title);
}

}  // namespace vellmar
