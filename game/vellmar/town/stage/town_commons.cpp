// The commons book beside the notice board: donations of wood, stone and cloth toward the
// market's standing flag, and the four seasons' fairs with their gift deposits and attendance.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_sheet_parts.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using town_sheet::card_grid;
using town_sheet::item_name;

namespace {

constexpr const char* COMMONS_STORY = "S17";
constexpr const char* FAIR_STORY = "S16";
// Quota cards three across from this layer width, fair cards two across from the next.
constexpr double THREE_ACROSS = 720.0, TWO_ACROSS = 660.0;

constexpr Color GREEN = Color::rgb8(0x4B9153);
constexpr Color AMBER = Color::rgb8(0xC0812F);
constexpr Color MUTED_TAG = Color::rgb8(0x8A7D6E);
constexpr Color BAR_FILL = Color::rgb8(0xF6E3BD), BAR_EDGE = Color::rgb8(0xD9A95A);
// The cards' tints: done or deposited, today's fair, the rest.
constexpr Color DONE_FILL = Color::rgb8(0xE8F1E1), DONE_EDGE = Color::rgb8(0x95B98A);
constexpr Color TODAY_FILL = Color::rgb8(0xF8EACB), TODAY_EDGE = Color::rgb8(0xD8A550);
constexpr Color PAPER_FILL = Color::rgb8(0xFBF6EA), PAPER_EDGE = Color::rgb8(0xE0D3B8);
// The seasons' tags and slot edges: spring green, summer teal, autumn amber, winter slate.
constexpr std::array<Color, 4> SEASON_TINTS{Color::rgb8(0x5E9A4E), Color::rgb8(0x3C8C8A),
                                            Color::rgb8(0xC98A2E), Color::rgb8(0x5E6A7C)};
constexpr std::array<const char*, 4> SEASON_TAGS{"春", "夏", "秋", "冬"};

// Guards the story scenes below: a player whose training is set to "skip" gets the sheet straight
// away with the same report.
bool trained(const Village& v) { return engine::get_text(v.player, "training") != "skip"; }

// The book's own texts are written in Chinese; the tables give them in the other languages.
std::string text(const char* words) { return engine::tr(words); }
// The words are translated before the arguments go in, so each table entry must keep the
// placeholders in a form that fits these arguments.
template <class... Args>
std::string text(const char* words, Args... args) {
  return engine::format(engine::tr(words), {args...});
}

// Returns the inner column, not the panel: callers add their rows to it, while the name and the
// tint belong to the panel around it.
ui::VBoxContainer* tinted_card(ui::Control* parent, const std::string& name, Color fill,
                               Color edge) {
  auto* card = parent->add_child(std::make_unique<ui::PanelContainer>(name));
  card->add_theme_stylebox_override("panel", SheetKit::flat_box(fill, edge, 10, {12, 10}));
  card->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* column = card->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 6);
  return column;
}

}  // namespace

// Builds the whole sheet from the village's current state. Nothing on it is updated in place: the
// donation, deposit and fair handlers change the state and then call this again with their report
// as the feedback.
void TownStage::open_commons(const std::string& feedback) {
  if (!sim) return;
  Village& v = *sim;
  ui::VBoxContainer* body = _begin_board_modal(
      text("早市公捐簿"), text("捐足木、石与布，井边将立起新商旗。"), "commons", feedback);
  if (!body) return;
  auto* scroll = body->add_child(std::make_unique<ui::FollowScrollContainer>("CommonsScroll"));
  scroll->set_horizontal_enabled(false);
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  auto* sections = scroll->add_child(std::make_unique<ui::VBoxContainer>("CommonsSections"));
  sections->add_theme_constant_override("separation", 10);
  sections->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);

  // The commons: one card per quota toward the flag.
  {
    ui::VBoxContainer* section = SheetKit::card(sections);
    section->parent()->set_name("CommonsSection");
    ui::HBoxContainer* band = SheetKit::section_title(section, text("公捐筹立常设商旗"));
    int met = 0;
    for (const Quests::CommonsQuota& q : Quests::COMMONS) {
      // Counted with the same comparison that marks a card as done, so the number in the tag
      // agrees with the cards below. A total above the quota still counts as one item.
      if (Quests::count(v, "donated_" + std::string(q.item)) >= q.quota) ++met;
    }
    // The flag's state is asked of Quests, not derived from met; met only feeds the text shown
    // while the flag is still to come.
    const bool ready = Quests::commons_ready(v);
    _pill_tag(band,
              ready ? text("商旗已立")
                    : text("已筹 %d / %d 项", std::int64_t(met),
                           std::int64_t(Quests::COMMONS.size())),
              ready ? GREEN : AMBER)
        ->set_name("CommonsTag");
    ui::Label* line = SheetKit::label(
        section, text("三项物料筹齐后，早市井边将升起常设商旗。材料可随身携带、分次交纳。"), 14,
        HudArt::MUTED);
    line->set_autowrap(true);
    // The column count is picked from the width at the time of building: 720 and up gives three
    // cards in a row, anything narrower stacks them.
    ui::GridContainer* grid = card_grid(section, "QuotaCards", width_ >= THREE_ACROSS ? 3 : 1);
    for (const Quests::CommonsQuota& q : Quests::COMMONS) {
      const std::string item(q.item);
      const std::int64_t goal = q.quota;
      const std::int64_t given = Quests::count(v, "donated_" + item);
      const bool done = given >= goal;
      const int carried = _carried_count(item);
      ui::VBoxContainer* card = tinted_card(grid, "Quota_" + item, done ? DONE_FILL : PAPER_FILL,
                                            done ? DONE_EDGE : PAPER_EDGE);
      auto* head = card->add_child(std::make_unique<ui::HBoxContainer>("Head"));
      head->add_theme_constant_override("separation", 10);
      Materials::icon(head, item, 40);
      auto* words = head->add_child(std::make_unique<ui::VBoxContainer>("Words"));
      words->add_theme_constant_override("separation", 2);
      words->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      SheetKit::label(words, item_name(item), 16)->set_name("Name");
      // The shown amount stops at the goal, so 23 given toward 20 reads 20 / 20.
      SheetKit::label(words, engine::format("%d / %d", {std::min(given, goal), goal}), 14)
          ->set_name("Amount");
      SheetKit::label(words,
                      done ? text("已筹足") : text("随身现有 ×%d", std::int64_t(carried)), 13,
                      HudArt::MUTED)
          ->set_name("Carried");
      card->add_child(_styled_progress(double(given), double(goal), done));
      if (done) {
        auto* centre = card->add_child(std::make_unique<ui::CenterContainer>("DoneRow"));
        _pill_tag(centre, text("✓ 已筹足"), GREEN)->set_name("DoneTag");
        // A filled quota ends its card here, so it gets no donate button and the subtraction below
        // always leaves at least one to give.
        continue;
      }
      const std::int64_t still = goal - given;
      ui::Button* b = add_button(
          card,
          carried > 0 ? text("捐献 ×%d", std::min<std::int64_t>(carried, still))
                      : text("捐%s（随身不足）", item_name(item)),
          [this, item] { donate_goods(item); });
      b->set_name("Donate");
      // Only the look depends on what is carried. The plain button still calls donate_goods, and
      // the resulting report appears on the redrawn sheet.
      if (carried > 0) HudArt::dress_button(b, true, {10, 5});
    }
  }

  // The fairs: the season's fair, today's bar, one card per season.
  {
    ui::VBoxContainer* section = SheetKit::card(sections);
    section->parent()->set_name("FairSection");
    ui::HBoxContainer* band = SheetKit::section_title(section, text("四季集会与会礼寄存"));
    // Used as an index into FAIR_GOODS and compared with the card numbers below, so it has to lie
    // between 0 and 3.
    const std::int64_t season = Calendar::season(v.day);
    const bool open = Quests::fair_open(v);
    const std::string fair = Calendar::fair_name(season);
    _pill_tag(band, open ? text("今日正值 %s！", fair) : text("当季：%s（每季十四）", fair),
              open ? AMBER : MUTED_TAG)
        ->set_name("FairTag");
    ui::Label* line = SheetKit::label(
        section,
        text("每季十四早市开会，备一份应季会礼参会可领街坊回赠二十四文。提前寄存一份，集会当晨由告示亭代交。"),
        14, HudArt::MUTED);
    line->set_autowrap(true);
    // The bar exists only on a fair day. Its button and the one on today's card both lead to
    // join_fair.
    if (open) {
      auto* bar = section->add_child(std::make_unique<ui::PanelContainer>("FairBar"));
      bar->add_theme_stylebox_override("panel",
                                       SheetKit::flat_box(BAR_FILL, BAR_EDGE, 8, {12, 6}));
      auto* row = bar->add_child(std::make_unique<ui::HBoxContainer>("Row"));
      row->add_theme_constant_override("separation", 10);
      ui::Label* say = SheetKit::label(
          row,
          text("今日 %s 会期已至，需备一份 %s。", fair,
               item_name(Quests::FAIR_GOODS[std::size_t(season)])),
          14);
      say->set_autowrap(true);
      say->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      ui::Button* join = add_button(row, text("交物参会"), [this] { join_fair(); });
      join->set_name("JoinFair");
      HudArt::dress_gold_button(join, {10, 5});
    }
    ui::GridContainer* grid = card_grid(section, "FairCards", width_ >= TWO_ACROSS ? 2 : 1);
    for (std::int64_t i = 0; i < 4; ++i) {
      const std::string gift(Quests::FAIR_GOODS[std::size_t(i)]);
      const std::string index = std::to_string(i);
      // Deposits and attendance are separate counters, each ending in the season's number, for
      // example fair_deposit_2 and fair_2.
      const bool kept = Quests::count(v, "fair_deposit_" + index) > 0;
      const bool attended = Quests::count(v, "fair_" + index) > 0;
      // The season alone is not enough: its card counts as today's only while the fair is open,
      // and on other days it falls back to the deposit state.
      const bool today = open && i == season;
      const int carried = _carried_count(gift);
      // Today's fair comes before a deposit in both the tint and the controls below. A season
      // already deposited for therefore turns amber on its fair day and shows the join button in
      // place of the deposit tag.
      ui::VBoxContainer* card = tinted_card(
          grid, "Fair_" + index, today ? TODAY_FILL : kept ? DONE_FILL : PAPER_FILL,
          today ? TODAY_EDGE : kept ? DONE_EDGE : PAPER_EDGE);
      auto* head = card->add_child(std::make_unique<ui::HBoxContainer>("Head"));
      head->add_theme_constant_override("separation", 10);
      head->add_child(_icon_slot(gift, 44, 30, SEASON_TINTS[std::size_t(i)], PAPER_FILL));
      auto* words = head->add_child(std::make_unique<ui::VBoxContainer>("Words"));
      words->add_theme_constant_override("separation", 3);
      words->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      auto* title = words->add_child(std::make_unique<ui::HBoxContainer>("Title"));
      title->add_theme_constant_override("separation", 6);
      _pill_tag(title, text(SEASON_TAGS[std::size_t(i)]), SEASON_TINTS[std::size_t(i)])
          ->set_name("SeasonTag");
      SheetKit::label(title, Calendar::fair_name(i), 16)->set_name("FairName");
      // Stands apart from the three-way choice below, so a fair attended before can carry this tag
      // and still offer a deposit.
      if (attended) _pill_tag(title, text("曾赴会"), GREEN)->set_name("AttendedTag");
      SheetKit::label(words, text("%s ×1（随身 %d）", item_name(gift), std::int64_t(carried)), 13,
                      HudArt::MUTED)
          ->set_name("Gift");
      if (today) {
        ui::Button* join = add_button(card, text("交物参会"), [this] { join_fair(); });
        join->set_name("JoinFair");
        HudArt::dress_gold_button(join, {10, 5});
      } else if (kept) {
        _pill_tag(card, text("✓ 已寄存"), GREEN)->set_name("KeptTag");
      } else {
        // The season number is captured by value, since i has moved on by the time the button is
        // pressed.
        ui::Button* b = add_button(card, text("寄存一份"), [this, i] { deposit_fair(i); });
        b->set_name("Deposit");
        if (carried > 0) HudArt::dress_button(b, true, {10, 5});
      }
    }
  }
  // Centres with the sizes known now; the deferred call below repeats it once the new cards have
  // been laid out.
  layer->center_panel();
  if (engine::SceneTree* tree = layer->tree()) {
    std::weak_ptr<const char> alive = life_;
    // This runs after the function has returned, so the life token is tested first. Only when it
    // still holds may layer be read through this, and layer itself may have gone in the meantime.
    tree->call_deferred([this, alive] {
      if (!alive.expired() && layer) layer->center_panel();
    });
  }
}

void TownStage::donate_goods(const std::string& item) {
  if (!sim) return;
  Village& v = *sim;
  // Has to be read before contribute changes the totals. The story below belongs to the step from
  // not ready to ready, and afterwards that step could no longer be told from a flag that already
  // stood.
  const bool was_ready = Quests::commons_ready(v);
  std::string report = Quests::contribute(v, item);
  const bool ready = Quests::commons_ready(v);
  // The flag stands by the well from the donation that met the last quota.
  if (engine::Node3D* flag = world.node(market_flag)) flag->visible = ready || showcase_mode;
  // All four conditions must hold. A donation that leaves a quota open, or a story already seen,
  // goes straight to the redrawn sheet.
  if (!was_ready && ready && trained(v) && !Quests::story_seen(v, COMMONS_STORY)) {
    panel_id.clear();
    if (layer) layer->show_panel(false);
    std::weak_ptr<const char> alive = life_;
    // The sheet is closed for the scene and comes back when it ends. The report is captured by
    // value so that the donation's message outlives this call and still appears then.
    play_town_story(COMMONS_STORY, engine::Value::object(), COMMONS_STORY,
                    [this, alive, report] {
                      if (!alive.expired()) open_commons(report);
                    });
    return;
  }
  open_commons(report);
}

void TownStage::deposit_fair(std::int64_t season) {
  if (!sim) return;
  // The deposit is made while the argument is evaluated, before the sheet is built, so the redrawn
  // card already shows the new state.
  open_commons(Quests::deposit_fair(*sim, season));
}

void TownStage::join_fair() {
  if (!sim) return;
  Village& v = *sim;
  const std::int64_t season = Calendar::season(v.day);
  const std::string counter = "fair_" + std::to_string(season);
  // attend hands back only a message, so success is read from the counter: 0 before and 1 after
  // means the fair was joined, while an unchanged count means the report explains why not.
  const std::int64_t before = Quests::count(v, counter);
  std::string report = Quests::attend(v);
  // The season is part of the key, S16_0 to S16_3, so each season's fair has its own first-time
  // scene although they share one story id.
  const std::string seen = std::string(FAIR_STORY) + "_" + std::to_string(season);
  if (Quests::count(v, counter) > before && trained(v) && !Quests::story_seen(v, seen)) {
    panel_id.clear();
    if (layer) layer->show_panel(false);
    engine::Value context = engine::Value::object();
    context["season"] = season;
    // Read after attend, so the fair joined a moment ago can be the one that completes the four.
    context["all_four"] = Quests::progress(v, "fairs") >= 4;
    std::weak_ptr<const char> alive = life_;
    // As with a donation, the sheet waits for the scene to end and then opens with the saved
    // report, provided the stage still lives.
    play_town_story(FAIR_STORY, context, seen, [this, alive, report] {
      if (!alive.expired()) open_commons(report);
    });
    return;
  }
  open_commons(report);
}

}  // namespace vellmar
