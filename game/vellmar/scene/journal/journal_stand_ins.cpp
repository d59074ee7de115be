// Stand-ins for the letters, the commission card and today's suggestions that the quest journal
// calls; the issues that write those subsystems replace them.
#include "game/vellmar/scene/journal/journal_stand_ins.hpp"

#include <algorithm>
#include <tuple>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

// --- Commission card (stand-in of the quest rules' commission sheet) ---------------------------

namespace CommissionSheet {

ui::VBoxContainer* leaf(ui::Control* parent, bool dark) {
  auto* card = parent->add_child(std::make_unique<ui::PanelContainer>("LeafCard"));
  card->add_theme_stylebox_override("panel", dark ? HudArt::frame(HudArt::NIGHT, {14, 11})
                                                  : HudArt::frame(HudArt::LEAF, {14, 11}));
  card->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* column = card->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 6);
  return column;
}

Card order(ui::Control* parent, VillageScene& scene, std::string_view lane, std::string_view id,
           bool wide) {
  Card out;
  Village& sim = scene.sim();
  const QuestBookRules& rules = scene.quest_card->rules;
  out.card = leaf(parent);
  const auto row = rules.commission(id);
  auto* head = out.card->add_child(std::make_unique<ui::HBoxContainer>("Head"));
  head->add_theme_constant_override("separation", 10);
  if (row) SheetKit::icon_tile(head, row->item, wide ? 62 : 44, wide ? 46 : 32);
  auto* text = head->add_child(std::make_unique<ui::VBoxContainer>("Text"));
  text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  SheetKit::label(text, row ? row->title : std::string(id), 16);
  const engine::Value entry = Quests::active_commission(sim, lane);
  if (row) {
    const auto name = Catalog::NAMES().find(row->item);
    const std::string item = name != Catalog::NAMES().end() ? name->second : row->item;
    SheetKit::label(text,
                    engine::format(engine::tr("COMMISSION_DELIVER_LINE"),
                                   {rules.recipient(*row), item, row->quantity}),
                    13, HudArt::MUTED);
    if (row->fresh && !entry.is_null()) {
      const std::int64_t grown =
          rules.progress(sim, rules.fresh_key(id, *row)) - engine::get_int(entry, "start");
      SheetKit::label(text,
                      engine::format(engine::tr("COMMISSION_FRESH_PROGRESS"),
                                     {std::min(grown, row->quantity), row->quantity}),
                      13);
    }
  }
  if (!entry.is_null())
    SheetKit::label(text,
                    engine::format(engine::tr("COMMISSION_DUE"),
                                   {Calendar::date_text(engine::get_int(entry, "due"))}),
                    13, HudArt::MUTED);
  out.actions = out.card->add_child(std::make_unique<ui::HBoxContainer>("Actions"));
  out.actions->add_theme_constant_override("separation", 8);
  if (row) HudArt::money_badge(out.actions, std::to_string(row->reward));
  SheetKit::spacer(out.actions);
  return out;
}

}  // namespace CommissionSheet

// --- Today's suggestions (stand-in of the quest rules' day journal) ----------------------------

namespace TodayJournal {

void populate(VillageScene& scene, ui::Control* parent) {
  Village& sim = scene.sim();
  const QuestBookRules& rules = scene.quest_card->rules;
  auto* card = SheetKit::card(parent, Calendar::date_text(sim.day));
  // A fish biting now that the fish guide does not hold yet.
  const engine::Value order = Fishing::journal_order(sim);
  const engine::Value* book = engine::find(sim.player, "quests");
  const engine::Value* guide = book ? engine::find(*book, "guide") : nullptr;
  const engine::Value* available = engine::find(order, "available");
  if (available && available->is_array())
    for (const engine::Value& id : *available) {
      const std::string fish = id.get<std::string>();
      if (guide && engine::find(*guide, fish)) continue;
      const auto name = Catalog::NAMES().find(fish);
      auto* row = SheetKit::row(card);
      SheetKit::label(row,
                      engine::format(engine::tr("TODAY_NEW_FISH"),
                                     {name != Catalog::NAMES().end() ? name->second : fish}),
                      14)
          ->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      SheetKit::small_button(row, "JOURNAL_FISH", [&scene] { scene.journal_select("河海鱼志"); });
      break;
    }
  // The next open story: the main line first.
  std::string next;
  for (const std::string& id : Quests::open_stories_by_kind(sim, "main"))
    if (next.empty()) next = id;
  if (next.empty())
    for (const std::string& id : Quests::open_stories_by_kind(sim, "side"))
      if (next.empty()) next = id;
  if (const auto s = rules.story(next)) {
    auto* row = SheetKit::row(card);
    auto* text = row->add_child(std::make_unique<ui::VBoxContainer>("Story"));
    text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    SheetKit::label(text, s->title, 15);
    SheetKit::label(text, s->directions, 13, HudArt::MUTED)->set_autowrap(true);
    if (Quests::story_done(sim, next)) {
      auto* b = SheetKit::small_button(
          row, "JOURNAL_CLAIM_REWARD", [&scene, next] { scene.claim_story(next); }, "jade");
      b->set_custom_minimum_size(scene._quest_btn_size());
    } else {
      scene.track_button(row, next);
    }
  }
  // The accepted commissions.
  const engine::Value* active = book ? engine::find(*book, "active") : nullptr;
  if (active && active->is_object() && !active->empty()) {
    auto* row = SheetKit::row(card);
    SheetKit::label(row, engine::format(engine::tr("TODAY_COMMISSIONS"), {active->size()}), 14)
        ->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    SheetKit::small_button(row, "JOURNAL_COMMISSIONS", [&scene] { scene.journal_select("委托"); });
  }
}

}  // namespace TodayJournal

}  // namespace vellmar
