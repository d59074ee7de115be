// The desks of the hunters' camp beyond the town wall: the mine mouth's desk and its departure
// picker, the gate hunter's first meeting, the gate's and the lodge's desks in the dialogue and
// the lodge's bounty board, all in the town's one panel and dialogue.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "framework/dialogue/dialogue_records.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/ledger/ledger_town.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/mine_stops/mine_stops.hpp"
#include "game/vellmar/ui/town/hunter_bounties.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// The picker's size on a stage that has room for it.
constexpr ui::vec2 MINE_STOPS_SIZE{924.0f, 628.0f};
constexpr ui::vec2 BOUNTIES_SIZE{790.0f, 340.0f};
// The lodge's trial: hunts counted since its letter came.
constexpr std::int64_t TRIAL_HUNTS = 10;

// The town stage as a paged card list sees it.
class TownLedgerHost final : public LedgerTown {
 public:
  explicit TownLedgerHost(TownStage& town) : town_(town), alive_(town.life()) {
    if (town.layer) resized_ = town.layer->resized.connect([this] { stage_resized.emit(); });
  }
  Village& sim() override { return *town_.sim; }
  ui::vec2 stage_size() const override {
    return {float(town_.view_width()), float(town_.view_height())};
  }
  ui::PanelContainer* modal_panel() override { return town_.layer ? town_.layer->panel : nullptr; }
  void center_panel() override {
    TownLayer* layer = town_.layer;
    engine::SceneTree* tree = layer ? layer->tree() : nullptr;
    if (!tree) return;
    // Once the frame has laid the panel out at its new size.
    tree->call_deferred([alive = alive_, layer] {
      if (!alive.expired()) layer->center_panel();
    });
  }
  void close_panel() override { town_.close_panel(); }
  bool travel_showing() const override {
    const engine::SceneTree* tree = town_.layer ? town_.layer->tree() : nullptr;
    const auto* fan =
        tree ? dynamic_cast<const TravelFan*>(tree->root()->find_child("TravelFan", true)) : nullptr;
    return fan && fan->is_visible_in_tree();
  }

 private:
  TownStage& town_;
  std::weak_ptr<const char> alive_;
  engine::ScopedConnection resized_;
};

bool passed_out(const Village& sim) { return engine::get_bool(sim.player, "passed_out"); }

framework::DialoguePageRecord hunter_page(const std::string& speaker, const std::string& text) {
  framework::DialoguePageRecord p;
  p.who = speaker;
  p.speaker = speaker;
  p.text = text;
  return p;
}

}  // namespace

LedgerTown& TownStage::ledger_town() {
  if (!ledger_town_) ledger_town_ = std::make_unique<TownLedgerHost>(*this);
  return *ledger_town_;
}

void TownStage::desk_notice(const std::string& title, const std::string& text) {
  if (!dialogue) return;
  ActionDialogue* box = dialogue;
  box->conversation(engine::tr(title), engine::tr(text),
                    {{engine::tr("HUNTER_UI_ACK"), [box] { box->dismiss(); }}});
}

// --- The mine mouth ---------------------------------------------------------------------------

MineStops* TownStage::open_mine_stops() {
  if (!sim) return nullptr;
  Village& v = *sim;
  // 1. The pass opens with the hunter.
  if (!Hunter::unlocked(v)) {
    desk_notice("HUNTER_UI_GATE", "HUNTER_UI_PASS_CLOSED");
    return nullptr;
  }
  // 2. An alarm the player can answer, or a player who has passed out, keeps him in the valley.
  if (can_answer_alarm(v) || passed_out(v)) {
    desk_notice("RANGE_UI_DESK", "RANGE_UI_BUSY");
    return nullptr;
  }
  if (!layer) return nullptr;
  // 3. The picker in a ledger modal, on the day it opened.
  if (dialogue) dialogue->dismiss();
  const int deepest = int(engine::get_int(Mining::survey(v), "deepest", 1));
  const LedgerModal m = _begin_ledger_modal(
      engine::tr("MINE_STOPS_TITLE"), engine::format(engine::tr("MINE_DEEPEST"), {deepest}),
      engine::tr("RANGE_UI_CANCEL"), MINE_STOPS_SIZE, false);
  if (!m.body) return nullptr;
  panel_id = "mine_stops";
  mine_stops_day = v.day;
  auto* picker = m.body->add_child(std::make_unique<MineStops>());
  picker->setup(ledger_town(), m);
  // 4. A station chosen: the trip, unless the day or the trip rules changed under the picker.
  const ui::ControlRef shown = picker;
  const std::int64_t day = v.day;
  picker->departed.connect(picker->tracker(), [this, shown, day](int depth) {
    ui::Control* still = shown.get();
    if (!still || !still->is_visible_in_tree() || !layer || !layer->panel->is_visible_in_tree() ||
        !sim)
      return;
    const bool valid = sim->day == day && Mining::can_depart(*sim, depth);
    close_panel();
    if (!valid) {
      open_mine_stops();
      return;
    }
    if (open_village_book) open_village_book("井下", depth);
  });
  return picker;
}

// --- The gate hunter --------------------------------------------------------------------------

void TownStage::grant_hunter_sword_at_gate() {
  if (!sim) return;
  Village& v = *sim;
  // 1.
  stop_hero_motion(*this);
  Quests::set_count(v, "mountain_visit", 1);
  Quests::set_count(v, "hunter_sword", 1);
  // 2. The sword in the bag, or waiting at the manor.
  const bool packed = player_add_item(v, "sword");
  if (!packed) {
    int cell = Economy::station(v, v.manor_site);
    if (cell < 0) cell = v.manor_site;
    drop_goods(v, cell, "sword", 1, v.manor_site);
  }
  ++v.inventory_revision;
  // 3.
  std::vector<framework::DialoguePageRecord> pages;
  const std::string speaker = engine::tr("HUNTER_UI_SPEAKER");
  for (std::string_view key : Hunter::VISIT) pages.push_back(hunter_page(speaker, engine::tr(key)));
  if (!packed)
    pages.push_back(hunter_page(engine::tr("HUNTER_UI_NAME"), engine::tr("HUNTER_UI_SWORD_TOWN")));
  if (!dialogue) return;
  // 4. The town's controls stay held until the last page closes.
  playing_story = true;
  auto once = std::make_shared<engine::Connection>();
  std::weak_ptr<const char> alive = life_;
  *once = dialogue->finished.connect(links_, [this, once, alive] {
    once->disconnect();
    if (!alive.expired()) playing_story = false;
  });
  dialogue->play(std::move(pages));
  if (layer && layer->prompt) layer->prompt->hide();
}

// --- The desks --------------------------------------------------------------------------------

void TownStage::hunter_desk(const std::string& feedback, bool at_gate) {
  if (!sim || !dialogue) return;
  Village& v = *sim;
  ActionDialogue* box = dialogue;
  const std::string title = engine::tr(at_gate ? "HUNTER_UI_GATE" : "HUNTER_UI_LODGE");
  const bool open = at_gate ? Hunter::unlocked(v) : Hunter::lodge_open(v);
  const auto leave = ActionDialogue::Entry{engine::tr("HUNTER_UI_LEAVE"), [box] { box->dismiss(); }};
  if (!open) {
    box->conversation(title, engine::tr(at_gate ? "HUNTER_UI_GATE_IDLE" : "HUNTER_UI_LODGE_IDLE"),
                      {leave});
    return;
  }
  const bool member = Quests::count(v, "hunter_member") > 0;
  const char* greeting = at_gate  ? "HUNTER_UI_TRADE_INTRO"
                         : member ? "HUNTER_UI_MEMBER_INTRO"
                                  : "HUNTER_UI_TRIAL_INTRO";
  std::vector<ActionDialogue::Entry> options;
  // 1.
  options.push_back({engine::tr("HUNTER_UI_BROWSE_GOODS"), [this, box, at_gate] {
                       box->dismiss();
                       open_hunter_trade(at_gate);
                     }});
  // 2. The lodge's sign-up, once its letter came.
  if (!at_gate && !member && Quests::has_mail(v, "initiation")) {
    const std::int64_t progress = std::min(TRIAL_HUNTS, Quests::progress(v, "initiation"));
    options.push_back({engine::format(engine::tr("HUNTER_UI_SIGN"), {progress}), [this, progress] {
                         if (progress < TRIAL_HUNTS || !sim) {
                           hunter_desk(engine::tr("HUNTER_UI_TRIAL_MORE"));
                           return;
                         }
                         Quests::set_count(*sim, "hunter_member", 1);
                         hunter_desk(engine::tr("HUNTER_UI_REGISTERED"));
                       }});
  }
  // 3.
  if (!at_gate && member)
    options.push_back({engine::tr("HUNTER_BOARD"), [this] { open_bounties(); }});
  // 4.
  options.push_back(leave);
  box->conversation(title, feedback.empty() ? engine::tr(greeting) : feedback, std::move(options));
}

// --- The bounty board -------------------------------------------------------------------------

HunterBounties* TownStage::open_bounties(int page) {
  if (!sim || !layer) return nullptr;
  if (dialogue) dialogue->dismiss();
  const LedgerModal m =
      _begin_ledger_modal(engine::tr("HUNTER_BOARD"), engine::tr("HUNTER_BOARD_HINT"),
                          engine::tr("HUNTER_CLOSE_BOARD"), BOUNTIES_SIZE, true);
  if (!m.body) return nullptr;
  HunterBounties* board = HunterBounties::setup(ledger_town(), m, page);
  if (!board) return nullptr;
  panel_id = "bounties";
  // A paid bounty: the sheet again, on the page it was on, with the new copper in its header.
  board->claimed.connect(board->tracker(), [this, board](int) { open_bounties(board->page); });
  return board;
}

}  // namespace vellmar
