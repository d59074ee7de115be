// The commission card and its paper leaf.
#include "game/vellmar/ui/town/commission_sheet.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::CommissionSheet {
namespace {

namespace ui = engine::ui;

// The deadline's ink, a faded vermilion.
constexpr engine::Color DEADLINE_INK = engine::Color::rgb8(0x945338);

// Looks the id up in the catalog's names. An id without an entry is returned as it stands, so the
// caption still names something.
std::string item_name(std::string_view id) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(id);
  return it != names.end() ? it->second : std::string(id);
}

}  // namespace

// Builds a framed panel with one column inside and returns the column, not the panel. Callers
// reach the panel as the column's parent, which order relies on to rename it. The tree under
// parent owns both, so the returned pointer lasts only as long as they do.
ui::VBoxContainer* leaf(ui::Control* parent, bool dark) {
  auto* card = parent->add_child(std::make_unique<ui::PanelContainer>("LeafCard"));
  card->add_theme_stylebox_override("panel", HudArt::frame(dark ? HudArt::NIGHT : HudArt::LEAF,
                                                           {19, 15}));
  HudArt::card_shadow(card);
  card->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* column = card->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 8);
  return column;
}

// Draws the card once from the village's present state and changes nothing in it. Later progress
// does not reach a card already built, so the caller must build a new one. An id missing from the
// lane's catalog still gives a card, with the id as title, the deadline and a reward of 0, but no
// icon, delivery or progress lines.
Card order(ui::Control* parent, const Village& sim, std::string_view lane, std::string_view id,
           bool wide) {
  Card out;
  const Quests::CommissionRow* row = Quests::catalog(lane).find(id);
  const engine::Value entry = Quests::active_commission(sim, lane);
  // A lane may hold a different commission from the one drawn, so an active entry counts as
  // acceptance only when its id matches.
  const bool accepted = !entry.is_null() && engine::get_text(entry, "id") == id;
  // With no active entry the deadline is worked out from today; otherwise the day stored in the
  // entry is used, so it stays put as days pass.
  const std::int64_t due =
      entry.is_null() ? Quests::due_day(sim.day, lane) : engine::get_int(entry, "due");

  out.card = leaf(parent);
  // Every leaf starts out as "LeafCard"; the lane and id make this one findable, for example
  // "CommissionCard_daily_daily_rock".
  out.card->parent()->set_name(
      engine::format("CommissionCard_%s_%s", {std::string(lane), std::string(id)}));
  auto* head = out.card->add_child(std::make_unique<ui::HBoxContainer>("Head"));
  head->add_theme_constant_override("separation", 12);
  if (row != nullptr) {
    Materials::icon(head, row->item, wide ? 62 : 44)
        ->set_size_flags_vertical(ui::SIZE_SHRINK_BEGIN);
  }
  auto* details = head->add_child(std::make_unique<ui::VBoxContainer>("Details"));
  details->add_theme_constant_override("separation", 4);
  details->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  Materials::caption(details, row != nullptr ? row->title : std::string(id), 22);
  if (row != nullptr) {
    Materials::caption(details,
                              engine::format(engine::tr("COMMISSION_CARD_DELIVERY"),
                                             {item_name(row->item), row->quantity,
                                              Quests::recipient(*row)}),
                              16);
    if (accepted) {
      // Capped at the quantity asked: with 6 carried for a row that asks 5, the line reads 5 of 5.
      const std::int64_t carried =
          std::min<std::int64_t>(Pack::carried(sim.player, row->item), row->quantity);
      Materials::caption(
          details,
          engine::format(engine::tr("COMMISSION_CARD_CARRIED"), {carried, row->quantity}), 14,
          HudArt::MUTED);
    }
    if (row->fresh) {
      std::string fresh = engine::tr("COMMISSION_CARD_FRESH_REQUIRED");
      if (accepted) {
        // The row is passed to fresh_key as an array of title, recipient and item, in that order.
        const engine::Value row_value = engine::Value::array({row->title, row->recipient, row->item});
        // Fresh progress is a running count, so the entry's start is taken off to leave what was
        // gathered for this commission. The clamp keeps the figure between 0 and the quantity: 20
        // recorded after taking a row that asks 5 shows 5 of 5.
        const std::int64_t grown = std::clamp<std::int64_t>(
            Quests::progress(sim, Quests::fresh_key(id, row_value)) -
                engine::get_int(entry, "start"),
            0, row->quantity);
        fresh = engine::format(engine::tr("COMMISSION_CARD_FRESH_PROGRESS"),
                               {grown, row->quantity});
      }
      // Added to either wording, the requirement or the progress, with no space put between, so
      // the translated text has to bring its own.
      if (id == "survey_catch") fresh += engine::tr("COMMISSION_SEA_ONLY");
      Materials::caption(details, fresh, 14, HudArt::MUTED);
    }
  }
  // Outside the row check, so a card for an unknown id has a deadline too, and it is always the
  // last caption.
  Materials::caption(
      details, engine::format(engine::tr("COMMISSION_CARD_DEADLINE"), {Calendar::date_text(due)}),
      14, DEADLINE_INK);

  out.actions = out.card->add_child(std::make_unique<ui::FlowContainer>("Actions"));
  out.actions->set_separation(10, 8);
  // The badge goes in first, so buttons the caller adds to this row come after it.
  auto* badge = HudArt::money_badge(
      out.actions,
      engine::format(engine::tr("QUEST_CASH_REWARD"), {row != nullptr ? row->reward : 0}), 18, 14);
  badge->set_name("CommissionReward");
  badge->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  return out;
}

}  // namespace vellmar::CommissionSheet
