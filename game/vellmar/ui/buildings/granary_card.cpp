// The village granary card: meals ready, still to be cooked, stored and milled, the diners and
// how many days the food lasts, under a granary's details.
#include <cmath>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/kitchen/granary_stock.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar::GranaryCard {

namespace ui = engine::ui;

// Rounds to tenths before testing for a whole number, so the test sees the digit that would be
// shown: 1.96 becomes 20 tenths and prints "2", not "2.0".
std::string one_decimal(double value) {
  const double tenths = std::round(value * 10.0);
  if (std::fmod(tenths, 10.0) == 0.0) return engine::format("%d", {std::int64_t(tenths / 10.0)});
  return engine::format("%.1f", {tenths / 10.0});
}

// Everything on the card comes from one estimate, so the pills, the lines and the summary cannot
// disagree within a build.
void describe(ui::Control* parent, const Village& sim) {
  const Granary::Estimate e = Granary::estimate(sim);
  ui::VBoxContainer* card = SheetKit::card(parent, "GRAIN_VILLAGE");
  // The name goes on the control around the returned box, so a lookup of "GranaryReserve" yields
  // the whole card.
  card->parent_control()->set_name("GranaryReserve");
  auto* supply = card->add_child(std::make_unique<ui::HFlowContainer>("GranarySupply"));
  supply->add_theme_constant_override("h_separation", 6);
  supply->add_theme_constant_override("v_separation", 4);
  SheetKit::pill(supply, engine::format(engine::tr("GRAIN_READY"), {e.ready}), "jade");
  SheetKit::pill(supply, engine::format(engine::tr("GRAIN_POTENTIAL"), {e.potential}), "amber");
  // Stored and paddy pills appear only above zero; ready and potential are shown even at 0.
  if (e.held > 0) SheetKit::pill(supply, engine::format(engine::tr("GRAIN_STORED"), {e.held}), "muted");
  if (e.paddy > 0) SheetKit::pill(supply, engine::format(engine::tr("GRAIN_PADDY"), {e.paddy}), "muted");
  auto* lines = card->add_child(std::make_unique<ui::HFlowContainer>("GranaryLines"));
  lines->add_theme_constant_override("h_separation", 14);
  lines->add_theme_constant_override("v_separation", 4);
  SheetKit::label(lines, engine::format(engine::tr("GRAIN_DINERS"), {e.people}), 14);
  std::string summary;
  // Diners are tested first: with nobody to feed, the summary is "GRAIN_EMPTY" even when meals lie
  // in store.
  if (e.people == 0) {
    summary = "GRAIN_EMPTY";
  } else if (e.days > 0.0) {
    SheetKit::label(lines, engine::format(engine::tr("GRAIN_DAY_MEALS"), {one_decimal(e.daily)}), 14);
    summary = engine::format(engine::tr("GRAIN_LEFT_DAYS"), {one_decimal(e.days)});
  } else {
    SheetKit::label(lines,
                    engine::format(engine::tr("GRAIN_DEMAND"), {std::int64_t(std::lround(e.demand))}),
                    14);
    // Without a kitchen the missing kitchen is named before any missing food.
    summary = e.kitchen ? "GRAIN_NO_FOOD" : "GRAIN_KITCHEN";
  }
  // Under one full day the ink turns red, so 0.9 days is red and 1.0 is not.
  ui::Label* days = SheetKit::label(card, summary, 15,
                                    e.days >= 1.0 ? SheetKit::TITLE_INK
                                                  : engine::Color::rgb8(0xA23B2C));
  days->set_name("GranaryDays");
  days->set_autowrap(true);
}

}  // namespace vellmar::GranaryCard
