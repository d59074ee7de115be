// The register's building works: an armory's device platforms and the devices fitted on them,
// the work on the next platform (the wall expansion) and the walk to it, devices kept in reserve
// from older saves, and the repair page of a ruin.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/buildings/building_summary.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/ui/kit/part_bar.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/register/register_parts.hpp"
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/village/construction_budget.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::get_bool;
using engine::get_int;
using engine::get_real;
using engine::get_text;
using RegisterParts::line;
using RegisterParts::said;

namespace {

// The length of the result is the number of platforms built, and callers rely on that. State
// without a slots array gives an empty list, which means none built.
std::vector<std::string> platform_slots(Village& sim) {
  std::vector<std::string> out;
  const engine::Value& slots = Defense::state(sim)["slots"];
  // An entry that is not a string becomes "" instead of being dropped, since positions are
  // platform indexes. A device followed by null gives two slots, the second one empty.
  if (slots.is_array())
    for (const engine::Value& s : slots) out.push_back(s.is_string() ? s.get<std::string>() : "");
  return out;
}

// The expansion under way, or null.
const engine::Value* expansion(Village& sim) {
  // The result points into the defence state and is no copy, so it must not be kept across a
  // change to that state. A key that holds null counts as no expansion.
  const engine::Value* e = engine::find(Defense::state(sim), "expansion");
  return e && e->is_object() ? e : nullptr;
}

// The player has a hand batch or a craft job running.
bool player_busy(const Village& sim) {
  // An empty object under either key counts as no job. The answer decides whether the walk to the
  // platform is offered.
  for (const char* key : {"hand_batch", "craft_job"}) {
    const engine::Value* job = engine::find(sim.player, key);
    if (job && job->is_object() && !job->empty()) return true;
  }
  return false;
}

// Counts what the player carries, apart from the armory's own stock. A missing bag, or one that is
// not an object, counts as zero.
int bag_count(const Village& sim, const std::string& item) {
  const engine::Value* bag = engine::find(sim.player, "bag");
  return bag && bag->is_object() ? Grid::count(*bag, item) : 0;
}

std::string device_name(const std::string& id) { return Economy::result_name(id); }

void muted(ui::Control* parent, const std::string& text) {
  said(parent, text, 13, RegisterParts::MUTED_INK)->set_autowrap(true);
}

// The budget's shortage rows and the cost chips of a quote.
void cost_row(ui::Control* parent, Village& sim, const engine::Value& quote,
              const Budget::Plan& plan) {
  auto* row = parent->add_child(std::make_unique<ui::HFlowContainer>("CostRow"));
  row->add_theme_constant_override("h_separation", 6);
  // Looks the item up in the plan's missing list, the same list that disables the build button, so
  // a marked cost and a disabled button go together.
  auto short_of = [&plan](const std::string& item) {
    return std::any_of(plan.missing.begin(), plan.missing.end(),
                       [&item](const auto& m) { return m.first == item; });
  };
  ui::PanelContainer* money = HudArt::money_badge(
      row, engine::format(engine::tr("SAVE_COPPER"), {get_int(quote, "copper")}));
  money->set_name("CopperCost");
  // Red stays at full strength while green and blue drop to about 0.7, which tints the badge red.
  if (short_of("copper")) money->set_modulate({1.0f, 0.72f, 0.68f, 1.0f});
  for (const char* good : {"wood", "rock"})
    SheetKit::chip(row, good, int(get_int(quote, good)), Economy::result_name(good), short_of(good));
  (void)sim;
}

}  // namespace

// --- Platforms -------------------------------------------------------------------------------

void VillageRegister::armory_platforms(Village& sim, BuildingRecord& h) {
  muted(list, engine::tr("ARMORY_SOURCES"));
  auto* grid = list->add_child(std::make_unique<ui::GridContainer>("Platforms"));
  // A wide register sets three cards side by side; a narrow one stacks them in a single column.
  grid->set_columns(wide ? 3 : 1);
  grid->add_theme_constant_override("h_separation", 10);
  grid->add_theme_constant_override("v_separation", 10);
  grid->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  const std::vector<std::string> slots = platform_slots(sim);
  const int built = int(slots.size());
  const bool underway = expansion(sim) != nullptr;
  // The count of built platforms splits the cards in three. With two built, cards 0 and 1 handle
  // devices, card 2 holds the work on the next platform, and later cards wait.
  for (int i = 0; i < MAX_PLATFORMS; ++i) {
    ui::VBoxContainer* card =
        SheetKit::card(grid, line("REGISTER_PLATFORM_TITLE", {i + 1}), wide);
    auto* shell = dynamic_cast<ui::Control*>(card->parent());
    if (shell) {
      shell->set_name("Platform" + std::to_string(i));
      shell->set_custom_minimum_size({wide ? 0.0f : 0.0f, 0});
    }
    if (i < built) {
      const std::string& fitted = slots[std::size_t(i)];
      if (!fitted.empty()) SheetKit::pill(card, engine::tr("REGISTER_PLATFORM_FITTED"), "jade");
      auto* face = card->add_child(std::make_unique<ui::HBoxContainer>("Fitted"));
      face->add_theme_constant_override("separation", 8);
      SheetKit::icon_tile(face, fitted, 48, 34, fitted.empty());
      if (fitted.empty())
        said(face, engine::tr("FORT_PLATFORM_EMPTY"), 14, RegisterParts::MUTED_INK);
      else
        said(face, device_name(fitted), 15);
      bool any = false;
      for (const std::string& device : Defense::DEVICES()) {
        // The device already on this platform is not offered for it again.
        if (device == fitted) continue;
        // Stock in the building and items in the player's bag count together: one stored and two
        // carried put 3 on the button.
        const int held = stored(h, device) + bag_count(sim, device);
        if (held < 1) continue;
        any = true;
        // The device's icon beside its button.
        auto* offer = card->add_child(std::make_unique<ui::HBoxContainer>("Offer_" + device));
        offer->add_theme_constant_override("separation", 6);
        SheetKit::icon_tile(offer, device, 32, 24);
        // The callback copies the platform index and the device name, as both loop variables are
        // gone when the button is pressed.
        ui::Button* fit = SheetKit::small_button(
            offer, line("ARMORY_ASSIGN", {device_name(device), held}),
            [this, i, device] { fit_platform(i, device); });
        fit->set_name("AssignPlatform" + std::to_string(i) + "_" + device);
        fit->set_auto_translate(false);
        fit->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      }
      if (!fitted.empty()) {
        any = true;
        // Withdrawing uses the same call as fitting, with an empty device name.
        ui::Button* off = SheetKit::small_button(card, engine::tr("ARMORY_REMOVE"),
                                                 [this, i] { fit_platform(i, ""); }, "close");
        off->set_name("WithdrawPlatform" + std::to_string(i));
        off->set_auto_translate(false);
      }
      // A fitted platform can at least be cleared, so this hint is left for an empty platform when
      // no device is held.
      if (!any) muted(card, engine::tr("ARMORY_NEEDS_DEVICE"));
    } else if (i == built) {
      SheetKit::pill(card, engine::tr(underway ? "REGISTER_PLATFORM_BUILDING" : "REGISTER_PLATFORM_UNBUILT"),
                     underway ? "amber" : "muted");
      // In the single column the card with the next step moves above the platforms already built.
      // In the wide grid it keeps its place by number.
      if (!wide && shell) grid->move_child(shell, 0);
      wall_expansion(card);
    } else {
      SheetKit::pill(card, engine::tr("REGISTER_PLATFORM_UNBUILT"), "muted");
      // Fades the cards that cannot be worked on until the platform before them stands.
      if (shell) shell->set_modulate({1, 1, 1, 0.6f});
      muted(card, engine::tr("REGISTER_PLATFORM_WAIT_HINT"));
    }
  }
  // With every platform built the loop never meets i == built, so no card offers an expansion and
  // this note takes its place.
  if (built >= MAX_PLATFORMS) {
    ui::Label* maxed = said(list, engine::tr("REGISTER_PLATFORM_MAXED"), 13, RegisterParts::MUTED_INK);
    maxed->set_name("PlatformsMaxed");
  }
}

// An empty device name clears the platform. The boolean from fit_armory_device picks between two
// messages, so a refusal is reported without its reason.
void VillageRegister::fit_platform(int index, const std::string& device) {
  if (!game) return;
  const bool done = Defense::fit_armory_device(game->sim(), site, index, device);
  describe(engine::tr(done ? "ARMORY_READY" : "ARMORY_CANNOT_CHANGE"));
}

// Shows one of two states on the card: progress while an expansion runs, otherwise its price and
// the button to start it. It uses game without a test, so the caller must have a scene.
void VillageRegister::wall_expansion(ui::VBoxContainer* card) {
  Village& sim = game->sim();
  auto* box = card->add_child(std::make_unique<ui::VBoxContainer>("PlatformExpansion"));
  box->add_theme_constant_override("separation", 6);
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  // The tier counts from one and is the number of the next platform: with two built it is 3. Time
  // and price both depend on it.
  const std::int64_t tier = std::int64_t(platform_slots(sim).size()) + 1;
  if (const engine::Value* project = expansion(sim)) {
    const double total = double(tier) * cfg.expansion_seconds_per_tier;
    // A missing or negative remainder must not show as time below zero.
    const double remaining = std::max(0.0, get_real(*project, "remaining"));
    // Rounding up keeps a last fraction visible: 0.2 seconds left reads as 1, and 0 appears when
    // nothing is left.
    said(box, line("REGISTER_PLATFORM_REMAINING", {std::int64_t(std::ceil(remaining))}), 14)
        ->set_name("PlatformRemaining");
    // The share of the work finished: a total of 300 with 75 remaining gives 0.75. The divisor is
    // at least 1, so a total of zero cannot divide by zero.
    const double done = (total - remaining) / std::max(1.0, total);
    box->add_child(std::make_unique<PartBar>("PlatformProgress", done, 6.0f, 3.0f));
    // The project names the armory it belongs to, and the status and buttons below follow that
    // site instead of the one whose page is open.
    const int origin = int(get_int(*project, "site", -1));
    said(box, BuildingSummary::platform_status(sim, origin), 13)->set_autowrap(true);
    const BuildingRecord* armory = sim.house(origin);
    // A ruined armory offers its repair first, and the walk is not offered until it stands again.
    if (armory && get_bool(*armory, "ruined")) {
      ui::Button* mend = SheetKit::small_button(box, engine::tr("WORLD_SITE_REPAIR"),
                                                [this, origin] { _repair_origin(origin); });
      mend->set_name("RepairPlatformArmory");
      // The walk is offered when the player is not yet near that armory and has no batch or job in
      // hand.
      mend->set_auto_translate(false);
    } else if (armory && !Economy::near(sim, sim.player, origin) && !player_busy(sim)) {
      ui::Button* go = SheetKit::small_button(box, engine::tr("BUDGET_PLATFORM_GO"),
                                              [this, origin] { _walk_to_platform(origin); }, "jade");
      go->set_name("WalkToPlatform");
      go->set_auto_translate(false);
    }
    // This branch ends here, so no price or build button appears beside a running expansion.
    muted(box, engine::tr("BUDGET_PLATFORM_CLOSE"));
    return;
  }
  const engine::Value quote = Defense::platform_quote(tier);
  // A tier without a quote leaves the box empty instead of offering a build with no price.
  if (quote.empty()) return;
  // Planned against the same site that expand passes to start_platform.
  const Budget::Plan plan = Budget::plan(sim, quote, site);
  cost_row(box, sim, quote, plan);
  // The button keeps the tier it was drawn with, and expand hands it on for start_platform to
  // judge.
  ui::Button* build = SheetKit::small_button(box, engine::tr("REGISTER_PLATFORM_BUILD"),
                                             [this, tier] { expand(tier); }, "jade");
  build->set_name("ExpandPlatform" + std::to_string(tier));
  build->set_auto_translate(false);
  build->set_disabled(!plan.missing.empty());
  build->set_tooltip_text(line("ARMORY_EXPAND_PLATFORM", {tier, get_int(quote, "copper"),
                                                           get_int(quote, "wood"),
                                                           get_int(quote, "rock")}));
  Materials::shortages(box, sim, plan);
  muted(box, engine::tr("BUDGET_BARRACKS"));
  // The work time is the same product of tier and seconds used for the progress total, rounded to
  // whole seconds.
  muted(box, line("BUDGET_PLATFORM_WORK",
                  {std::int64_t(std::llround(double(tier) * cfg.expansion_seconds_per_tier)),
                   Economy::operating(sim, "armory")}));
}

// A refusal leaves the book open with the message in it. On success the message goes to the
// scene's alert, because the book is then closed.
void VillageRegister::expand(std::int64_t tier) {
  if (!game) return;
  const Result started = Defense::start_platform(game->sim(), site, tier);
  if (!started.ok) {
    describe(started.message());
    return;
  }
  VillageScene& scene = *game;
  scene.set_alert(started.message());
  scene.close_village_book();
}

// Looks for a spot from which the player counts as near the armory, then starts the walk there.
void VillageRegister::_walk_to_platform(int origin) {
  if (!game) return;
  Village& sim = game->sim();
  const engine::Value* project = expansion(sim);
  // The project is read again at the click: it may have ended, or belong to another site, since
  // the button was drawn.
  if (!project || get_int(*project, "site", -1) != origin) return;
  // Candidates are tried in this order, the station tile before the entrance tiles. Without an
  // entrance list the station is the single candidate.
  std::vector<int> tiles{Economy::station(sim, origin)};
  if (auto e = sim.land.entrances.find(Land::index(Land::cell(origin)));
      e != sim.land.entrances.end() && e->second)
    tiles.insert(tiles.end(), e->second->begin(), e->second->end());
  const int from = current(sim, sim.player);
  for (const int tile : tiles) {
    if (tile < 0) continue;
    const Cell c = Land::cell(tile);
    const MapPoint point{double(c.x), double(c.y)};
    // Cheap tests come before the route search: the tile must exist, the player must fit there,
    // and the spot must be near enough.
    if (!game->pioneer._fits(point)) continue;
    // Economy::near reads a position from a resident record, so a copy of the player is placed on
    // the tile and the real player stays put.
    ResidentRecord there = sim.player;
    there["x"] = point.x;
    there["y"] = point.y;
    if (!Economy::near(sim, there, origin)) continue;
    // With no valid starting tile all candidates fail here, and the loop ends in the unreachable
    // message.
    if (from < 0 || cached_route(sim, from, tile, true).empty()) continue;
    // After the book closes, the code uses just this reference and local values, so it does not
    // depend on the register's members.
    VillageScene& scene = *game;
    scene.close_village_book();
    // A trip already under way is cancelled before the new target is set.
    scene.cancel_atlas_trip();
    scene.village_click.begin(
        VillageClick::target("walk", tile, point, engine::tr("BUDGET_PLATFORM_GO"), 0.12));
    return;
  }
  // Reached when no candidate passed. The book is still open to show this, since it closes only
  // once a tile has been found.
  describe(engine::tr("CLICK_UNREACHABLE"));
}

// Takes the site by value and closes the current book before opening it again on the armory of the
// project, which need not be the building shown now.
void VillageRegister::_repair_origin(int origin) {
  if (!game) return;
  VillageScene& scene = *game;
  scene.close_village_book();
  scene.open_village_book("详情", origin);
}

// --- Reserve devices -------------------------------------------------------------------------

void VillageRegister::spare_devices(Village& sim) {
  const engine::Value* spares = engine::find(Defense::state(sim), "spares");
  if (!spares || !spares->is_object()) return;
  std::vector<std::pair<std::string, std::int64_t>> kept;
  // Entries that are not numbers or have fallen to zero are left out before anything is drawn, so
  // the card never appears without rows.
  for (auto it = spares->begin(); it != spares->end(); ++it)
    if (it->is_number() && engine::to_int(*it) > 0) kept.emplace_back(it.key(), engine::to_int(*it));
  if (kept.empty()) return;
  ui::VBoxContainer* card = SheetKit::card(list, engine::tr("REGISTER_SPARES"));
  if (auto* shell = dynamic_cast<ui::Control*>(card->parent())) shell->set_name("SpareDevices");
  for (const auto& [device, count] : kept) {
    ui::HBoxContainer* row = SheetKit::row(card);
    SheetKit::icon_tile(row, device, 40, 30);
    said(row, device_name(device), 15)->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    // The callback owns a copy of the name, as the kept list ends with this call.
    ui::Button* take = SheetKit::small_button(row, line("ARMORY_OLD_STOCK", {device_name(device), count}),
                                              [this, device = device] { claim_spare(device); });
    take->set_name("ClaimSpare_" + device);
    take->set_auto_translate(false);
  }
}

// Checks the stored count again at the click, because the button shows the count from when it was
// drawn.
void VillageRegister::claim_spare(const std::string& device) {
  if (!game) return;
  Village& sim = game->sim();
  engine::Value& spares = Defense::state(sim)["spares"];
  if (!spares.is_object()) return;
  engine::Value* count = engine::find(spares, device);
  if (!count || !count->is_number() || engine::to_int(*count) <= 0) return;
  // The item enters the bag before the reserve is reduced, so a full bag costs nothing. On success
  // a count of 2 becomes 1; a count of 1 becomes 0, and the entry stays but is no longer listed.
  if (!player_add_item(sim, device)) {
    describe(engine::tr("ARMORY_BAG_FULL"));
    return;
  }
  *count = engine::to_int(*count) - 1;
  refresh();
}

// --- Repair ------------------------------------------------------------------------------------

engine::Value VillageRegister::_rebuild_quote(const BuildingRecord& h) const {
  // The page and the payment both take their price from here, so the sum shown and the sum charged
  // come from the same table row. A kind without a row gives zeros under the same three keys.
  const VlBuilding* row = ConfigDB::tables().tbBuilding.get_item(get_text(h, "kind"));
  if (!row) return {{"copper", 0}, {"wood", 0}, {"rock", 0}};
  return {{"copper", row->repair_cost}, {"wood", row->repair_wood}, {"rock", row->repair_rock}};
}

void VillageRegister::ruined_page(BuildingRecord& h) {
  Village& sim = game->sim();
  const engine::Value quote = _rebuild_quote(h);
  // The plan draws on the manor site, as the payment in repair does, so the shortages shown match
  // what will be charged.
  const Budget::Plan plan = Budget::plan(sim, quote, sim.manor_site);
  ui::VBoxContainer* card = SheetKit::card(list, engine::tr("REGISTER_RUINED_TITLE"));
  if (auto* shell = dynamic_cast<ui::Control*>(card->parent())) shell->set_name("RuinCard");
  said(card,
       line("REGISTER_REBUILD_QUOTE",
            {get_int(quote, "copper"), get_int(quote, "wood"), get_int(quote, "rock")}),
       15)
      ->set_autowrap(true);
  // A repair that costs copper alone does not show the note.
  if (get_int(quote, "wood") > 0 || get_int(quote, "rock") > 0)
    muted(card, engine::tr("BUDGET_REBUILD"));
  Materials::shortages(card, sim, plan);
  ui::Button* mend = SheetKit::small_button(card, engine::tr("REGISTER_REPAIR"), [this] { repair(); },
                                            "jade");
  mend->set_name("RepairRuin");
  mend->set_auto_translate(false);
  mend->set_disabled(!plan.missing.empty());
}

void VillageRegister::repair() {
  if (!game) return;
  Village& sim = game->sim();
  BuildingRecord* house = record();
  // A building that is gone or no longer ruined is not charged, so a second press after a repair
  // does nothing.
  if (!house || !get_bool(*house, "ruined")) return;
  // Payment comes before any change to the building; if it fails, the ruin stays as it was and the
  // reason is shown.
  const Result paid = Budget::pay(sim, _rebuild_quote(*house), sim.manor_site);
  if (!paid.ok) {
    describe(paid.message());
    return;
  }
  // The record is fetched again because the payment worked on the village in between, and the
  // earlier pointer is not carried across it.
  house = record();
  ++sim.appearance_revision;
  house->erase("ruined");
  (*house)["active"] = true;
  // Runs after the ruin mark is gone and the building is active, so it works from the repaired
  // state.
  Work::homes(sim);
  describe(engine::tr("REGISTER_REPAIRED"));
}

}  // namespace vellmar
