// The hunters' trade page at the camp gate and in the lodge: the gate's barter of gear for
// trophies, the purchase of trophies (and at the gate the raiders' goods) at their item price,
// and the return of trophies the hunters hold for the player, for a small fee. The page is built
// anew after every action, where it was scrolled and with the focus on the same action.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_sheet_parts.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using town_sheet::card_grid;
using town_sheet::plain;
using town_sheet::hbox;

namespace {

// Builds the hunters' trade page from the village's current state and carries out the deals behind
// its buttons. A press runs hunter_barter(), hunter_sell() or hunter_recover(), and the answer
// goes to rebuild(), which opens the whole page again with that text in the footer. A non-empty
// text also makes open_hunter_trade() note the old position first and bring it back after the
// layout. The deals test their conditions themselves and do not rely on what the buttons showed.
// Callbacks hold a weak reference to life_ and do nothing once it has expired.
constexpr ui::vec2 TRADE_SIZE{880.0f, 620.0f};
// Grids of cards run in two columns from this stage width.
constexpr double TWO_COLUMNS_FROM = 740.0;
// The cards' states: affordable in green, short in a warm grey, neutral on paper.
constexpr Color READY_FILL = Color::rgb8(0xE8F2E2), READY_EDGE = Color::rgb8(0x6E9F6A);
constexpr Color SHORT_FILL = Color::rgb8(0xF3ECE4), SHORT_EDGE = Color::rgb8(0xC9A58F);
constexpr Color PAPER_FILL = Color::rgb8(0xFFFBF2), PAPER_EDGE = Color::rgb8(0xD8C7A6);
constexpr Color NAME_INK = Color::rgb8(0x3A2E24);
constexpr Color COUNT_TAG = Color::rgb8(0x6E5B48);

// The village's counter for a trophy held by the hunters. The page and hunter_recover() must build
// the key in the same way to see the same count.
std::string lost_key(std::string_view drop) { return "lost_" + std::string(drop); }

bool is_drop(std::string_view item) {
  const auto& drops = view::RangeEffects::DROPS;
  return std::find(drops.begin(), drops.end(), item) != drops.end();
}

// A good that is not listed gives an empty text.
std::string source_text(std::string_view item) {
  for (const auto& [good, key] : Hunter::SOURCE_TEXT)
    if (good == item) return engine::tr(key);
  return {};
}

// The good's price in the item table; 0 when it has no row.
std::int64_t unit_price(std::string_view item) {
  const VlItem* row = ConfigDB::tables().tbItem.get_item(item);
  // A negative price is raised to 0, and a price of 0 keeps the good off the page and makes
  // hunter_sell() refuse it.
  return row ? std::max<std::int64_t>(0, row->price) : 0;
}

// Answers with the column inside the card, not the card itself, so callers add their rows straight
// to it.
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

// The order here is also the order of the cards on the page: trophies first, then the raiders'
// goods at the gate. hunter_sell() tests against the same list, so page and sale agree on what is
// bought.
std::vector<std::string> TownStage::hunter_buys(bool at_gate) {
  std::vector<std::string> out(view::RangeEffects::DROPS.begin(), view::RangeEffects::DROPS.end());
  if (at_gate) out.insert(out.end(), Hunter::RAID_GOODS.begin(), Hunter::RAID_GOODS.end());
  return out;
}

// --- The actions ------------------------------------------------------------------------------

std::string TownStage::hunter_barter(const std::string& gear) {
  // Hunter::trade() makes the exchange and its result decides the message; without a village the
  // player gets the same refusal.
  if (!sim || !Hunter::trade(*sim, gear)) return engine::tr("HUNTER_UI_SWAP_NEED");
  if (layer && layer->sundial) layer->sundial->update_state(*sim);
  return engine::format(engine::tr("HUNTER_UI_SWAPPED"), {Economy::result_name(gear)});
}

// An empty answer means that nothing was sold. The page then opens as if for the first time,
// without a message and without returning to its old position.
std::string TownStage::hunter_sell(const std::string& item, bool all, bool at_gate) {
  if (!sim) return {};
  Village& v = *sim;
  const std::vector<std::string> buys = hunter_buys(at_gate);
  // The place matters: a raiders' good that the gate would buy is refused in the lodge.
  if (std::find(buys.begin(), buys.end(), item) == buys.end()) return {};
  const std::int64_t price = unit_price(item);
  const int held = _carried_count(item);
  if (held <= 0 || price <= 0) return {};
  int taken = 0;
  if (all) {
    taken = Pack::take_carried(v.player, item, held);
  } else {
    // The bag first; the hotbar only when the bag holds none.
    taken = Pack::take(v.player["bag"], item, 1);
    if (taken == 0) taken = Pack::take(v.player["hotbar"], item, 1);
  }
  if (taken <= 0) return {};
  // Pays for the units really taken and not for the number asked. Three taken at a price of 20
  // bring 60.
  const std::int64_t paid = std::int64_t(taken) * price;
  cash_change(v, "sales", paid);
  ++v.inventory_revision;
  v.fit_cache.clear();
  if (layer && layer->sundial) layer->sundial->update_state(v);
  if (cue) cue("coin", {float(position_2d.x), 0.0f, float(position_2d.y)});
  const std::string sold = engine::format(engine::tr("HUNTER_UI_PAID"),
                                          {Economy::result_name(item), taken, paid});
  // The copper is read after cash_change(), so the message shows the new balance.
  return engine::format(engine::tr("TOWN_CHANGE"), {sold, v.copper});
}

// Brings back one trophy per call. An unknown item, or one with nothing held, gives an empty
// answer and changes nothing.
std::string TownStage::hunter_recover(const std::string& drop) {
  if (!sim || !is_drop(drop)) return {};
  Village& v = *sim;
  const std::string key = lost_key(drop);
  if (Quests::count(v, key) <= 0) return {};
  // The order is important: player_add_item() already puts the trophy in the pack, so it may run
  // only once the fee is known to be covered. The count and the copper change after it has
  // succeeded, and both refusals share one message.
  if (v.copper < RECOVERY_FEE || !player_add_item(v, drop))
    return engine::tr("HUNTER_UI_RECOVER_NEED");
  Quests::set_count(v, key, Quests::count(v, key) - 1);
  cash_change(v, "cost", -RECOVERY_FEE);
  ++v.inventory_revision;
  if (layer && layer->sundial) layer->sundial->update_state(v);
  const std::string back =
      engine::format(engine::tr("HUNTER_UI_RECOVERED"), {Economy::result_name(drop)});
  return engine::format(engine::tr("TOWN_CHANGE"), {back, v.copper});
}

// --- The page ---------------------------------------------------------------------------------

void TownStage::open_hunter_trade(bool at_gate, const std::string& feedback_msg) {
  if (!sim || !layer) return;
  Village& v = *sim;
  // 1. Where the page was, when an action rebuilds it.
  const TradePositionRecord kept =
      !feedback_msg.empty() ? _trade_position() : TradePositionRecord(engine::Value::object());
  // 2.
  const LedgerModal modal = _begin_ledger_modal(
      engine::tr(at_gate ? "HUNTER_UI_GATE" : "HUNTER_UI_LODGE"),
      engine::tr(at_gate ? "HUNTER_UI_TRADE_SUBTITLE" : "HUNTER_UI_LODGE_TRADE_SUBTITLE"),
      engine::tr("SHOP_CLOSE_LIST"), TRADE_SIZE, true);
  if (!modal.body) return;
  // Set only once the modal has a body. A non-empty panel_id also counts as a reason to hold the
  // controls.
  panel_id = at_gate ? "hunter_trade" : "lodge_trade";
  // 3. The footer's message box.
  ui::Label* strip = SheetKit::banner(modal.footer);
  strip->set_name("FeedbackText");
  // The message arrives translated and formatted, so the label must leave it alone.
  strip->set_auto_translate(false);
  SheetKit::set_banner(strip, feedback_msg);
  // The label sits inside the banner's box, so its parent is what moves to the front of the
  // footer.
  modal.footer->move_child(strip->parent(), 0);
  // 4. One vertical scroll that follows the focus.
  auto* scroll = modal.body->add_child(std::make_unique<ui::FollowScrollContainer>(TRADE_SCROLL));
  scroll->set_horizontal_enabled(false);
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  auto* list = scroll->add_child(std::make_unique<ui::VBoxContainer>("HunterSections"));
  list->add_theme_constant_override("separation", 12);
  list->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // The number of columns is chosen when the page is built; a change of width shows at the next
  // rebuild.
  const int columns = width_ >= TWO_COLUMNS_FROM ? 2 : 1;
  const bool touch = layer->touch();
  // The handlers and the deferred steps below can run after this method has returned, so they test
  // this before touching the stage.
  std::weak_ptr<const char> alive = life_;
  // The buttons keep their own copy of this, including at_gate, so every action leads back to the
  // page it was pressed on.
  const auto rebuild = [this, alive, at_gate](const std::string& message) {
    if (!alive.expired()) open_hunter_trade(at_gate, message);
  };
  // A section's card under its title band (answered in `band` when asked for).
  const auto section = [&](const char* name, const char* title,
                           ui::HBoxContainer** band = nullptr) {
    ui::VBoxContainer* column = SheetKit::card(list);
    // SheetKit::card() answers with the inner column, so the name goes on its parent, the card.
    column->parent()->set_name(name);
    ui::HBoxContainer* b = SheetKit::section_title(column, engine::tr(title));
    if (band) *band = b;
    return column;
  };
  const auto action = [&](ui::Control* parent, const std::string& name, const std::string& text,
                          bool gold, std::function<void()> press) {
    ui::Button* b = add_button(parent, text, std::move(press));
    b->set_name(name);
    if (gold) HudArt::dress_gold_button(b, {10, 5});
    // On touch screens a button is at least 44 high, to give a finger enough to hit.
    if (touch) b->set_custom_minimum_size({0.0f, 44.0f});
    b->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    return b;
  };

  // 5. The gate's barter: gear for trophies and goods, all or nothing.
  if (at_gate) {
    ui::HBoxContainer* band = nullptr;
    ui::VBoxContainer* barter = section("Section_Barter", "HUNTER_UI_BARTER_SECTION", &band);
    _pill_tag(band, std::to_string(Hunter::BARTER.size()), COUNT_TAG)->set_name("OfferCount");
    ui::GridContainer* cards = card_grid(barter, "BarterCards", columns);
    for (const Hunter::Barter& offer : Hunter::BARTER) {
      const std::string gear(offer.gives);
      bool affordable = true;
      bool fruit_short = false;
      for (const Hunter::Material& m : offer.takes) {
        const bool enough = _carried_count(std::string(m.item)) >= m.count;
        // One short material makes the whole offer short. The loop still runs to the end, because
        // the fruit needs its own test for the hint below.
        affordable = affordable && enough;
        if (m.item == "wild_fruit" && !enough) fruit_short = true;
      }
      ui::VBoxContainer* card =
          tinted_card(cards, "Barter_" + gear, affordable ? READY_FILL : SHORT_FILL,
                      affordable ? READY_EDGE : SHORT_EDGE);
      ui::HBoxContainer* head = hbox(card, "Head", 10);
      head->add_child(affordable ? _icon_slot(gear, 44, 30, READY_EDGE, READY_FILL)
                                 : _icon_slot(gear, 44, 30, SHORT_EDGE, SHORT_FILL));
      plain(head, Economy::result_name(gear), "Name", 16, NAME_INK)
          ->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      auto* needs = card->add_child(std::make_unique<ui::FlowContainer>("Needs"));
      needs->set_separation(6, 4);
      needs->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      for (const Hunter::Material& m : offer.takes) {
        const std::string item(m.item);
        const int held = _carried_count(item);
        // Each pill shows carried against needed: with 3 asked, 2/3 is red while 3/3 and 5/3 are
        // jade.
        SheetKit::pill(needs,
                       engine::format("%s %d/%d", {Economy::result_name(item), held, m.count}),
                       held >= m.count ? "jade" : "red", source_text(item))
            ->set_name("Need_" + item);
      }
      if (fruit_short)
        plain(card, engine::tr("HUNTER_SOURCE_FRUIT"), "FruitHint", 13, HudArt::MUTED, true);
      ui::Button* b = action(card, "Trade_" + gear, engine::tr("HUNTER_UI_TRADE_BTN"), false,
                             [this, alive, gear, rebuild] {
                               // Needed although rebuild() tests the same thing: the deal is its
                               // argument and would run before that test. The sell and recover
                               // buttons follow the same pattern.
                               if (alive.expired()) return;
                               rebuild(hunter_barter(gear));
                             });
      b->set_size_flags_horizontal(ui::SIZE_SHRINK_END);
      // An offer out of reach stays on the page with its button disabled, so the player can see
      // what is lacking.
      b->set_disabled(!affordable);
    }
  }

  // 6. What the desk buys, carried at least once, in order.
  {
    ui::VBoxContainer* sell = section("Section_Sell", "HUNTER_UI_SELL_SECTION");
    std::vector<std::string> goods;
    // Goods without a price are left out, since hunter_sell() would refuse them.
    for (const std::string& item : hunter_buys(at_gate))
      if (_carried_count(item) > 0 && unit_price(item) > 0) goods.push_back(item);
    if (goods.empty()) {
      plain(sell, engine::tr("HUNTER_UI_SELL_EMPTY"), "SellEmpty", 14, HudArt::MUTED, true);
    } else {
      // A single good gets the full width even on a wide stage.
      ui::GridContainer* cards =
          card_grid(sell, "SellCards", goods.size() >= 2 ? columns : 1);
      for (const std::string& item : goods) {
        const int held = _carried_count(item);
        const std::int64_t price = unit_price(item);
        ui::VBoxContainer* card = tinted_card(cards, "Sell_" + item, PAPER_FILL, PAPER_EDGE);
        ui::HBoxContainer* head = hbox(card, "Head", 10);
        head->add_child(_icon_slot(item));
        auto* words = head->add_child(std::make_unique<ui::VBoxContainer>("Words"));
        words->add_theme_constant_override("separation", 3);
        words->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
        plain(words, Economy::result_name(item), "Name", 16, NAME_INK);
        plain(words, engine::format(engine::tr("HUNTER_UI_CARRY_PRICE"), {held, price}),
              "CarryPrice", 13, HudArt::MUTED);
        ui::HBoxContainer* buttons = hbox(card, "Buttons", 8);
        SheetKit::spacer(buttons);
        // With only one carried, selling one and selling all would be the same, so only the second
        // button appears.
        if (held > 1)
          action(buttons, "SellOne_" + item, engine::tr("HUNTER_UI_SELL_ONE"), false,
                 [this, alive, item, at_gate, rebuild] {
                   if (alive.expired()) return;
                   rebuild(hunter_sell(item, false, at_gate));
                 });
        // The button names the whole sum, so 3 carried at 20 each read 60. The count is widened
        // before the multiplication to keep the product in 64 bits.
        action(buttons, "SellAll_" + item,
               engine::format(engine::tr("HUNTER_UI_SELL_ALL"), {std::int64_t(held) * price}), true,
               [this, alive, item, at_gate, rebuild] {
                 if (alive.expired()) return;
                 rebuild(hunter_sell(item, true, at_gate));
               });
      }
    }
  }

  // 7. The trophies the hunters hold for the player.
  {
    std::vector<std::string> lost;
    for (std::string_view drop : view::RangeEffects::DROPS)
      if (Quests::count(v, lost_key(drop)) > 0) lost.emplace_back(drop);
    // Unlike the sell section, which explains that it is empty, this one is left out when nothing
    // is held.
    if (!lost.empty()) {
      ui::VBoxContainer* recover = section("Section_Recover", "HUNTER_UI_RECOVER_SECTION");
      for (const std::string& drop : lost) {
        ui::HBoxContainer* row = hbox(recover, "Lost", 10);
        row->set_name("Lost_" + drop);
        row->add_child(_icon_slot(drop, 40, 28));
        plain(row,
              engine::format("%s ×%d", {Economy::result_name(drop),
                                        Quests::count(v, lost_key(drop))}),
              "Count", 15, NAME_INK)
            ->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
        // The button does not test the copper or the room in the pack. hunter_recover() does, and
        // its refusal appears in the footer.
        action(row, "Recover_" + drop,
               engine::format(engine::tr("HUNTER_UI_RECOVER"), {Economy::result_name(drop)}),
               false, [this, alive, drop, rebuild] {
                 if (alive.expired()) return;
                 rebuild(hunter_recover(drop));
               });
      }
    }
  }

  // 8. The height, the copper, the focus and the place.
  fit_trade_sections(list, modal.body);
  _set_money_badge(modal.money_badge);
  const std::vector<ui::Button*> actions = _trade_actions(scroll);
  // The first action gets the focus, or the close button when the page has none. After a rebuild
  // this holds only until the kept position is restored.
  ui::Control* focus = actions.empty() ? static_cast<ui::Control*>(modal.close_btn)
                                       : static_cast<ui::Control*>(actions.front());
  if (focus) focus->grab_focus();
  layer->center_panel();
  // The later steps keep this reference instead of the raw pointer, because the page can be
  // replaced again before they run.
  const ui::ControlRef scroll_ref = scroll;
  const auto settle = [this, alive, scroll_ref, kept] {
    if (alive.expired() || !layer) return;
    layer->center_panel();
    // A page opened without a message has no position to return to and is finished once it is
    // centred.
    if (kept.empty()) return;
    engine::SceneTree* tree = layer->tree();
    if (!tree) return _restore_trade_position(scroll_ref, kept);
    // The place comes back once the new page has been drawn, and so laid out: before that its
    // wrapped rows still have their first guess of a height and the focus would scroll too far.
    auto once = std::make_shared<engine::Connection>();
    *once = tree->frame_started.connect([this, alive, scroll_ref, kept, once] {
      // The restoring belongs to one frame only. Left connected, it would pull the page back on
      // each following frame and work against the player's scrolling.
      once->disconnect();
      if (!alive.expired()) _restore_trade_position(scroll_ref, kept);
    });
  };
  // Deferred while the layer is in a tree, so the second centring comes after the current call;
  // without a tree it runs at once.
  if (engine::SceneTree* tree = layer->tree()) {
    tree->call_deferred(settle);
  } else {
    settle();
  }
}

}  // namespace vellmar
