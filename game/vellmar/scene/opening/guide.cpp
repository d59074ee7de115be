// The village clerk's guidance: her pages in the two guide boxes, the player's training choice,
// the one-time welcome, the opening chapters and their objective lines in the journal, the
// farming tutorial's hint, where the guide card sits, and keeping the map's centre over the land.
#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_motion_layer.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Works out from the simulation's own records what the player should do next and writes it to a
// guide box and the journal. update_guide is the entry: it refreshes the journal, then may open
// the one-time welcome. Opening progress is not stored but derived on each call from houses,
// market and first sale, so the journal follows the village state. guide_stage, shared with the
// field talk, names the page in force and keeps guide_page from replaying it. The camera half is
// separate: refit and clamp_camera keep the map's position and pan in step.
const std::array<std::string_view, 3> VillageScene::OPENING_CHAPTERS = {
    "JOURNAL_CHAPTER_STORE", "JOURNAL_CHAPTER_DOCK", "JOURNAL_CHAPTER_FIRST_SALE"};

namespace {

// A ruined house does not count, so a village whose one warehouse is ruined is back at the first
// chapter.
bool standing(const Village& v, std::string_view kind) {
  for (const auto& [site, house] : v.houses.items())
    if (engine::get_text(house, "kind") == kind && !engine::get_bool(house, "ruined")) return true;
  return false;
}

bool ordered(const Village& v, std::string_view kind) {
  if (!v.orders.is_array()) return false;
  for (const engine::Value& order : v.orders)
    if (engine::get_text(order, "kind") == kind) return true;
  return false;
}

// Looks through the whole hotbar, not just the selected item; a missing hotbar or piece list means
// no hoe.
bool hotbar_has_hoe(const Village& v) {
  const engine::Value* bar = engine::find(v.player, "hotbar");
  const engine::Value* pieces = bar ? engine::find(*bar, "pieces") : nullptr;
  if (!pieces || !pieces->is_array()) return false;
  for (const engine::Value& piece : *pieces)
    if (Rural::is_hoe(engine::get_text(piece, "item"))) return true;
  return false;
}

}  // namespace

// Asking again for the page in force does nothing, so callers may repeat a request without
// restarting the text. To replay a page, guide_stage must be cleared first, as restore_guide does.
void VillageScene::guide_page(const std::string& id, const std::string& words,
                              std::vector<framework::DialogueChoiceRecord> options) {
  if (guide_stage == id) return;
  guide_stage = id;
  const bool featured = id == "choice" || id == "done";
  framework::DialogueBox* box = featured ? full_guide : field_guide;
  if (!box) return;
  // The two boxes never hold a page together: switching to the other one dismisses the old box
  // before guide points to the new.
  if (guide && guide != box) guide->dismiss();
  guide = box;
  engine::ui::Control* top = box;
  // A box listed in rest_hud_layers is represented among its siblings by the mapped control, so
  // that control is moved to the end instead of the box.
  if (auto it = rest_hud_layers.find(box); it != rest_hud_layers.end()) top = it->second;
  if (engine::Node* p = top->parent()) p->move_child(top, p->child_count());
  framework::DialoguePageRecord page;
  page.id = id;
  page.speaker = engine::tr("GUIDE_CLERK");
  page.portrait = guide_picture();
  page.text = words;
  page.featured = featured;
  page.choices = std::move(options);
  box->play({page});
}

// An id other than these two leaves the training state alone and just refreshes the guide.
void VillageScene::guide_choice(const std::string& id) {
  if (id == "read") {
    mark_trained();
  } else if (id == "skip") {
    sim_->player["training"] = "skip";
  }
  update_guide();
}

void VillageScene::on_guide_choice(const std::string& id) { guide_choice(id); }

void VillageScene::mark_trained() { sim_->player["training"] = "done"; }

void VillageScene::restore_guide() {
  if (!assembled_ || !guide) return;
  guide_stage.clear();
  // A choice left unanswered becomes guided training, the state the journal needs before it marks
  // a chapter active.
  if (engine::get_text(sim_->player, "training") == "choice") sim_->player["training"] = "guided";
  update_guide();
}

void VillageScene::_show_welcome() {
  const std::string mode_hint = game::Controls::hint(
      engine::tr("WELCOME_KEYBOARD"), engine::tr("WELCOME_PAD"), engine::tr("WELCOME_TOUCH"));
  guide_page("welcome", engine::format(engine::tr("WELCOME_LEDGER"), {mode_hint}));
}

void VillageScene::update_guide() {
  update_task_journal();
  // While the opening is still to play the welcome waits; finish_manor_sequence clears that flag
  // and calls here again. The seen mark is set before the page opens, so later calls stop at this
  // test.
  if (play_opening_on_mount || engine::get_bool(sim_->player, "welcome_hint_seen")) return;
  sim_->player["welcome_hint_seen"] = true;
  _show_welcome();
  // The elapsed time is shared with the task so that it lasts between the task's runs; a false
  // result keeps the task waiting, and time stands still without a tree.
  auto t = std::make_shared<double>(0.0);
  tasks.add([this, t] {
    *t += tree() ? tree()->process_delta() : 0.0;
    if (*t < WELCOME_SECONDS) return false;
    // Another page may have taken the box meanwhile, so it is dismissed only if it still shows the
    // welcome.
    if (field_guide && field_guide->visible() && field_guide->current_id() == "welcome")
      field_guide->dismiss();
    return true;
  });
}

int VillageScene::opening_stage() const {
  const Village& v = *sim_;
  // The market is asked before the warehouse: with a market the stage is 2 or 3 even if no
  // warehouse stands. Otherwise a standing warehouse gives 1, and none gives 0.
  if (v.MARKET >= 0) return Economy::achieved(v, "first_sale") ? 3 : 2;
  return standing(v, "warehouse") ? 1 : 0;
}

std::string VillageScene::current_guide_objective(int stage) const {
  const Village& v = *sim_;
  // A negative stage means the caller wants the present one.
  if (stage < 0) stage = opening_stage();
  if (stage <= 1) {
    const std::string_view kind = stage == 0 ? "warehouse" : "market";
    // A placed order comes before the stock test, so the player is not sent gathering for a
    // building already ordered.
    if (ordered(v, kind)) return engine::tr("JOURNAL_WORK_SITE");
    const ConstructionQuoteRecord quote = construction_quote(v, kind);
    const std::int64_t wood = construction_stock(v, "wood"), rock = construction_stock(v, "rock");
    // Either shortage shows the gathering text. Held amounts are capped at the need: with 35 wood
    // against a quote of 20 and too little rock, the wood line reads 20 of 20.
    if (wood < quote.wood || rock < quote.rock) {
      std::string text = engine::format(engine::tr("JOURNAL_GATHER_TIMBER"),
                                        {std::min(wood, quote.wood), quote.wood});
      if (quote.rock > 0)
        text += "\n" + engine::format(engine::tr("JOURNAL_GATHER_STONE"),
                                      {std::min(rock, quote.rock), quote.rock});
      return text;
    }
    return engine::tr(stage == 0 ? "JOURNAL_PLACE_STORE" : "JOURNAL_PLACE_DOCK");
  }
  if (stage == 2) {
    // Money waiting to be claimed goes ahead of goods still in the box.
    if (engine::get_int(v.consignment, "balance") > 0) return engine::tr("JOURNAL_CLAIM");
    const engine::Value* box = engine::find(v.consignment, "box");
    if (box && Grid::used_cells(*box) > 0) return engine::tr("JOURNAL_WAIT");
    return engine::tr("JOURNAL_CONSIGN");
  }
  return {};
}

std::string VillageScene::homestead_tutorial() const {
  Village& v = *sim_;
  if (play_opening_on_mount && !engine::get_bool(v.player, "intro_seen")) return {};
  std::string key = Homestead::tutorial_key(v);
  // Only the tilling hint depends on the hoe: in hand it says ready, elsewhere in the hotbar it
  // asks to equip it, and with none the original hint stays.
  if (key == "GUIDE_TILL") {
    const engine::Value piece = hotbar_item(v);
    if (piece.is_object() && Rural::is_hoe(engine::get_text(piece, "item"))) {
      key = "GUIDE_HOE_READY";
    } else if (hotbar_has_hoe(v)) {
      key = "TUTORIAL_TILL_EQUIP_HOE";
    }
  }
  return key.empty() ? std::string() : engine::tr(key);
}

void VillageScene::update_task_journal() {
  const int stage = opening_stage();
  const std::string objective = current_guide_objective(stage);
  const std::string farming = homestead_tutorial();
  if (task_hint) task_hint->hide();
  if (tab != "任务" || !journal_objective) return;
  const std::string training = engine::get_text(sim_->player, "training");
  std::string line;
  if (training == "skip") {
    line = engine::tr("GUIDE_SELF_DIRECTED");
  } else if (stage >= 3 && farming.empty()) {
    line = engine::tr("GUIDE_COMPLETED") + engine::tr(OPENING_CHAPTERS.back());
  } else {
    // A farming hint takes the place of the chapter objective, even after the last chapter.
    line = engine::tr("GUIDE_IN_PROGRESS") + (farming.empty() ? objective : farming);
  }
  journal_objective->set_text(line);
  for (std::size_t i = 0; i < journal_chapters.size() && i < OPENING_CHAPTERS.size(); ++i) {
    if (!journal_chapters[i]) continue;
    const int chapter = int(i);
    std::string status = "JOURNAL_STATUS_LOCKED";
    // At stage 1 in guided training without a farming hint, the chapters read done, active,
    // locked. With a farming hint the second reads locked too.
    if (chapter < stage || training == "done") status = "JOURNAL_STATUS_DONE";
    if (chapter == stage && training == "guided" && farming.empty())
      status = "JOURNAL_STATUS_ACTIVE";
    journal_chapters[i]->set_text(engine::tr(status) + "\u3000\u3000" +
                                  engine::tr(OPENING_CHAPTERS[i]));
  }
}

void VillageScene::fit_field_guide() {
  if (!field_guide) return;
  const float scene_w = size().x;
  const bool drawer_open = drawer_panel && drawer_panel->visible() && drawer_panel->opened;
  float w = std::clamp(scene_w * 0.32f, 240.0f, 384.0f);
  // This cap comes after the clamp and may go below its minimum: a scene 700 wide gives 240, but
  // 210 with the drawer open.
  if (drawer_open) w = std::min(w, scene_w * 0.3f);
  if (game::Controls::mode() == game::Controls::TOUCH && !drawer_open) {
    w = std::clamp(scene_w * 0.34f, 260.0f, 416.0f);
    field_guide->set_anchors_preset(engine::ui::LayoutPreset::CENTER_TOP);
    field_guide->set_offset(engine::ui::SIDE_LEFT, -w / 2);
    field_guide->set_offset(engine::ui::SIDE_RIGHT, w / 2);
    field_guide->set_offset(engine::ui::SIDE_TOP, 18);
    field_guide->set_offset(engine::ui::SIDE_BOTTOM, 134);
    return;
  }
  field_guide->set_anchors_preset(engine::ui::LayoutPreset::BOTTOM_RIGHT);
  // Offsets count from the bottom right corner, hence negative: the card is w wide and 100 high,
  // 18 from the right edge.
  field_guide->set_offset(engine::ui::SIDE_LEFT, -18 - w);
  field_guide->set_offset(engine::ui::SIDE_RIGHT, -18);
  field_guide->set_offset(engine::ui::SIDE_TOP, -154);
  field_guide->set_offset(engine::ui::SIDE_BOTTOM, -54);
}

void VillageScene::refit() {
  if (!map_frame || !world) return;
  world->fit({map_frame->size().x, map_frame->size().y});
  // The pan is added to the position after fitting, and clamping comes last because the sum may
  // lie off the land.
  world->position = {world->position.x + pan.x, world->position.y + pan.y};
  clamp_camera();
}

void VillageScene::clamp_camera() {
  // The scale is a divisor below, so an unfitted map must stop here.
  if (!map_frame || !world || world->scale <= 0.0) return;
  const MapPoint half{map_frame->size().x * 0.5, map_frame->size().y * 0.5};
  const double s = world->scale;
  const MapPoint before = world->position;
  const MapPoint offset{(half.x - before.x) / s, (half.y - before.y) / s};
  // Inverts the isometric projection for the point at the frame's centre. An offset of 2 HALF_X
  // across and 4 HALF_Y down gives x = 3, y = 1.
  const double x = 0.5 * (offset.y / Land::HALF_Y + offset.x / Land::HALF_X);
  const double y = 0.5 * (offset.y / Land::HALF_Y - offset.x / Land::HALF_X);
  // The town path runs off the land's west edge: the centre follows the player out along it, so
  // the way home from town comes back with him in the middle of the view.
  const double west = sim_ ? std::min(0.0, engine::get_real(sim_->player, "x")) : 0.0;
  // With the player at x = -5 the centre may go west to -5; with him at 10 the limit is 0.
  const MapPoint clamped{std::clamp(x, west, double(Land::W - 1)),
                         std::clamp(y, 0.0, double(Land::H - 1))};
  // A centre over the land stays exactly where it is (the round trip would move it by rounding).
  if (clamped.x == x && clamped.y == y) return;
  const MapPoint at = Land::iso(clamped);
  world->position = {half.x - at.x * s, half.y - at.y * s};
  // The correction goes into pan as well, so the next refit, which adds pan to the fitted
  // position, arrives at the same place.
  pan.x += float(world->position.x - before.x);
  pan.y += float(world->position.y - before.y);
}

}  // namespace vellmar
