// The notice board at the market square: the daily and the weekly commission lanes with their
// cards, taking a commission and handing one to the board, the delivery of any commission (the
// residents' talks use it too), and the weekly board's first opening.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/town/commission_sheet.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

// The board's story and its hours: by day from 08:00 up to 17:00.
constexpr const char* WEEKLY_STORY = "S15";
// Minutes since midnight: 8 × 60 = 480 and 17 × 60 = 1020.
constexpr double DAY_FROM = 480.0, DAY_UNTIL = 1020.0;
// Two cards a row from this layer width; a lone card wide from the next.
constexpr double TWO_ACROSS = 660.0, WIDE_CARD = 680.0;
// The lines here are kept untranslated and go through engine::tr where they are shown, so the
// wording itself is what gets looked up.
constexpr const char* TAKEN = "已接单，可随时翻看任务簿。";
constexpr const char* AFTER_STORY = "早市井边的新周榜已经钉牢，一周只揭一张，先看交期再动手备货。";
constexpr const char* AT_NIGHT = "井边已经挂好各家合托的新周榜，一周只揭一张，先看交期再备货。";
// The clerk nails the new board up and tells the two columns apart.
constexpr const char* CLERK =
    "告示亭的文书把新榜钉上木柱，拍了拍说：“旧的这栏照旧贴街坊的短活；新的这栏是几户人家合托的长单，"
    "一周只揭一张。先看交期，再备货。”";

constexpr Color DAILY_INK = Color::rgb8(0x3F7A4A);
constexpr Color WEEKLY_INK = Color::rgb8(0x8A5A32);
constexpr Color ACTIVE_TAG = Color::rgb8(0x4B9153);
constexpr Color OPEN_TAG = Color::rgb8(0xB07A36);
constexpr Color LOCKED_TAG = Color::rgb8(0x83786F);
constexpr Color TILE = Color::rgb8(0xF2ECDC), LOCKED_TILE = Color::rgb8(0xDCD2BE);
constexpr Color TILE_EDGE = Color::rgb8(0xC8B084);

constexpr std::string_view DAILY_ICON = "assets/vellmar/hud/quest";
constexpr std::string_view WEEKLY_ICON = "assets/vellmar/hud/build";

// Any setting other than "skip" passes, so a "guided" player counts as trained too.
bool trained(const Village& v) { return engine::get_text(v.player, "training") != "skip"; }

}  // namespace

// Builds the board afresh on each call; taking and delivering come back here with their result as
// the feedback line. The first call after the weekly lane opens also handles that opening, which
// either plays a story and returns early or puts its own line in place of the given one.
void TownStage::open_quest_board(const std::string& given) {
  if (!sim) return;
  Village& v = *sim;
  std::string feedback = given;
  const engine::Value& counts = Quests::state(v)["counts"];
  if (Quests::weekly_open(v) && !engine::has(counts, "board_opening")) {
    // Recorded before the story starts, because the story's callback calls this method again and
    // must find the opening done to get through to the board itself.
    Quests::set_count(v, "board_opening", 1);
    // The plaques already stand in the built world, only hidden, so they appear at once without a
    // rebuild.
    if (engine::Node3D* n = world.node(weekly_plaques)) n->visible = true;
    const double m = minute(*this);
    // The end is exclusive: minute 1019 is still day, while 1020 and 479 both count as night.
    const bool by_day = m >= DAY_FROM && m < DAY_UNTIL;
    if (by_day && trained(v) && !Quests::story_seen(v, WEEKLY_STORY)) {
      panel_id.clear();
      if (layer) layer->show_panel(false);
      // The callback holds a bare this and may run after the stage has gone; the weak token lets
      // it find that out before touching any member.
      std::weak_ptr<const char> alive = life_;
      play_town_story(WEEKLY_STORY, engine::Value::object(), WEEKLY_STORY,
                      [this, alive] {
                        if (!alive.expired()) open_quest_board(engine::tr(AFTER_STORY));
                      });
      // Leaves before the "board" count and the modal; the callback's second call sees to both.
      return;
    }
    // Reached at night, when training was skipped or when the story was already seen. At minute
    // 600 with the story seen the clerk speaks; at 1100 the night line shows.
    feedback = engine::tr(by_day ? CLERK : AT_NIGHT);
  }
  // Set to 1 rather than added to, so repeated visits leave the same count.
  Quests::set_count(v, "board", 1);
  ui::VBoxContainer* body =
      _begin_board_modal(engine::tr("SHOP_BOARD_TITLE"), {}, "board", feedback);
  if (!body) return;
  auto* scroll = body->add_child(std::make_unique<ui::FollowScrollContainer>("BoardScroll"));
  scroll->set_horizontal_enabled(false);
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  auto* lanes = scroll->add_child(std::make_unique<ui::VBoxContainer>("BoardLanes"));
  lanes->add_theme_constant_override("separation", 14);
  lanes->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);

  for (const std::string lane : {"daily", "weekly"}) {
    // A lane with a commission taken shows that one alone; its other offers stay off the board
    // until nothing is active.
    const engine::Value taken = Quests::active_commission(v, lane);
    const bool active = !taken.is_null();
    const std::vector<std::string> ids =
        active ? std::vector<std::string>{engine::get_text(taken, "id")} : Quests::offers(v, lane);
    // Only a lane with nothing taken can get here, since an active one always lists one id. Of the
    // two, only the weekly lane can be locked.
    if (ids.empty()) {
      _board_empty_card(lanes, lane, lane == "weekly" && !Quests::weekly_open(v));
      continue;
    }
    auto* section = lanes->add_child(std::make_unique<ui::VBoxContainer>("Lane_" + lane));
    section->add_theme_constant_override("separation", 8);
    auto* head = section->add_child(std::make_unique<ui::HBoxContainer>("LaneHead"));
    head->add_theme_constant_override("separation", 10);
    SheetKit::label(head, engine::tr(lane == "daily" ? "SHOP_BOARD_DAILY" : "SHOP_BOARD_WEEKLY"),
                    18, lane == "daily" ? DAILY_INK : WEEKLY_INK)
        ->set_name("LaneTitle");
    _pill_tag(head,
              active ? engine::tr("SHOP_BOARD_JOB_ACTIVE")
                     : engine::format(engine::tr("SHOP_BOARD_JOB_OPEN"),
                                      {std::int64_t(ids.size())}),
              active ? ACTIVE_TAG : OPEN_TAG)
        ->set_name("LaneTag");
    if (lane == "weekly" && !active) {
      ui::Label* hint = SheetKit::label(section, engine::tr("SHOP_BOARD_WEEKLY_TIP"), 14,
                                        HudArt::MUTED);
      hint->set_name("LaneHint");
      hint->set_autowrap(true);
    }
    // Both conditions must hold: three offers at width 659 stack in one column, and at 660 they
    // stand two to a row.
    const bool two = ids.size() >= 2 && width_ >= TWO_ACROSS;
    auto* grid = section->add_child(std::make_unique<ui::GridContainer>("LaneCards", two ? 2 : 1));
    grid->add_theme_constant_override("h_separation", 12);
    grid->add_theme_constant_override("v_separation", 12);
    grid->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    // A lone card between the two limits, say at width 670, gets a single column but keeps the
    // narrow form.
    const bool wide = ids.size() == 1 && width_ >= WIDE_CARD;
    for (const std::string& id : ids) {
      const CommissionSheet::Card card = CommissionSheet::order(grid, v, lane, id, wide);
      if (!active) {
        // Lane and id are captured by value, because the button is pressed long after this loop's
        // variables are gone.
        ui::Button* b = add_button(card.actions, engine::tr("SHOP_BOARD_ACCEPT"),
                                   [this, lane, id] { board_take(lane, id); });
        b->set_name("Accept");
        HudArt::dress_button(b, true, {10, 5});
        continue;
      }
      // Only a commission addressed to the board can be handed in here. One for a resident, or an
      // id the catalog doesn't know, gets the journal tag instead of a button.
      const Quests::CommissionRow* row = Quests::catalog(lane).find(id);
      if (row && row->recipient == "board") {
        ui::Button* b = add_button(card.actions, engine::tr("SHOP_BOARD_DELIVER"),
                                   [this, lane] { board_deliver(lane); });
        b->set_name("Deliver");
        HudArt::dress_gold_button(b, {10, 5});
      } else {
        _pill_tag(card.actions, engine::tr("SHOP_BOARD_OPEN_JOURNAL"), WEEKLY_INK)
            ->set_name("JournalTag");
      }
    }
  }
  layer->center_panel();
  if (engine::SceneTree* tree = layer->tree()) {
    std::weak_ptr<const char> alive = life_;
    // Centres once more in a deferred call, using whatever size the panel has by then. Stage and
    // layer are both checked again, as either may have gone in between.
    tree->call_deferred([this, alive] {
      if (!alive.expired() && layer) layer->center_panel();
    });
  }
}

// Fills a lane that has no cards, in one of three states: daily with nothing on offer, weekly
// still locked, or weekly open but empty. Locked changes the tile, the tag and the line of text.
void TownStage::_board_empty_card(ui::Control* parent, const std::string& lane, bool locked) {
  ui::VBoxContainer* column = CommissionSheet::leaf(parent);
  column->parent()->set_name("EmptyCard_" + lane);
  auto* row = column->add_child(std::make_unique<ui::HBoxContainer>("EmptyRow"));
  row->add_theme_constant_override("separation", 12);
  auto* tile = row->add_child(std::make_unique<ui::PanelContainer>("EmptyIcon"));
  tile->add_theme_stylebox_override(
      "panel", SheetKit::flat_box(locked ? LOCKED_TILE : TILE, TILE_EDGE, 9, {5, 5}));
  tile->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  tile->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* icon = tile->add_child(std::make_unique<ui::TextureRect>("Picture"));
  icon->set_texture(HudArt::texture(lane == "daily" ? DAILY_ICON : WEEKLY_ICON));
  // The picture's own size is ignored, so any icon is fitted into the 40 by 40 minimum with its
  // proportions kept.
  icon->set_ignore_texture_size(true);
  icon->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  icon->set_custom_minimum_size({40, 40});
  icon->set_mouse_filter(ui::MouseFilter::IGNORE);
  // Modulate multiplies the icon's colours, dimming red to 72% and blue to 66% while alpha stays
  // full.
  if (locked) icon->set_modulate(Color{0.72f, 0.70f, 0.66f, 1.0f});
  auto* text = row->add_child(std::make_unique<ui::VBoxContainer>("EmptyText"));
  text->add_theme_constant_override("separation", 5);
  text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* head = text->add_child(std::make_unique<ui::HBoxContainer>("EmptyHead"));
  head->add_theme_constant_override("separation", 10);
  SheetKit::label(head, engine::tr(lane == "daily" ? "SHOP_BOARD_DAILY" : "SHOP_BOARD_WEEKLY"),
                  18, lane == "daily" ? DAILY_INK : WEEKLY_INK)
      ->set_name("LaneTitle");
  _pill_tag(head, engine::tr(locked ? "SHOP_BOARD_UNLOCK" : "SHOP_BOARD_EMPTY"),
            locked ? LOCKED_TAG : OPEN_TAG)
      ->set_name("EmptyTag");
  const char* line = lane == "daily" ? "SHOP_BOARD_DAILY_TIP"
                     : locked        ? "SHOP_BOARD_WEEKLY_TIP"
                                     : "SHOP_BOARD_WEEKLY_NEXT";
  ui::Label* l = SheetKit::label(text, engine::tr(line), 14, HudArt::MUTED);
  l->set_name("EmptyLine");
  l->set_autowrap(true);
}

// A refused take leaves the open board as it is. After a successful one the redraw finds the lane
// active and shows just the taken card.
void TownStage::board_take(const std::string& lane, const std::string& id) {
  if (!sim || !Quests::take(*sim, lane, id)) return;
  open_quest_board(engine::tr(TAKEN));
}

void TownStage::board_deliver(const std::string& lane) {
  // The delivery runs first, as the argument, so the board is drawn from the state it leaves
  // behind.
  open_quest_board(deliver_commission(lane, "board"));
}

// Returns the report whether or not anything was paid, and an empty string without a village.
std::string TownStage::deliver_commission(const std::string& lane, const std::string& recipient) {
  if (!sim) return {};
  const std::int64_t before = sim->copper;
  std::string report = Quests::deliver(*sim, lane, recipient);
  // Payment is detected by comparing copper before and after: 120 to 150 sounds the coin, 120 to
  // 120 stays silent.
  if (sim->copper > before && cue) {
    // The map's y becomes the world's z, and the ground height at that point fills the vertical
    // axis.
    cue("coin", {float(position_2d.x), float(height_at(position_2d)), float(position_2d.y)});
  }
  return report;
}

}  // namespace vellmar
