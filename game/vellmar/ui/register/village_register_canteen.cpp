// The register's kitchen menu: how a canteen or restaurant chooses what to cook, how many meals
// it keeps, where its ingredients come from, the dishes of automatic cooking or a restaurant's
// stock per dish, the manual queue, and cooking one batch by hand.
#include <algorithm>
#include <memory>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/production_queue.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/register/register_parts.hpp"
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::get_bool;
using engine::get_int;
using engine::get_text;
using RegisterParts::line;
using RegisterParts::said;

namespace {

// Counts 0 when the people value is not an array, so the cap below falls to its minimum instead of
// failing.
std::int64_t residents(const Village& sim) {
  return sim.people.is_array() ? std::int64_t(sim.people.size()) : 0;
}

// The automatic cap the kitchen keeps for the village's residents.
std::int64_t auto_cap(const Village& sim) {
  // Two meals for each resident, held between 4 and 24: 1 resident gives 2, raised to 4; 7 give
  // 14; 15 give 30, cut to 24. Only the label of the automatic cap option uses this number. The
  // stock pill asks Canteen::effective_cap, so a change to the rule has to reach both or the sheet
  // shows two different caps.
  return std::clamp<std::int64_t>(std::max<std::int64_t>(4, 2 * residents(sim)), 4, 24);
}

// Expects text that is already translated, or a plain number, and therefore turns the button's own
// translation off. The name is the handle by which a button can be found again after a rebuild, so
// it has to be unique within its row.
ui::Button* choice(ui::Control* parent, const std::string& name, const std::string& text,
                   bool current, std::function<void()> action) {
  ui::Button* b = SheetKit::small_button(parent, text, std::move(action), current ? "jade" : "");
  b->set_name(name);
  b->set_auto_translate(false);
  return b;
}

// Returns the inner box, not the row: callers add their buttons to it so that they follow the
// label on one line.
ui::HBoxContainer* setting_row(ui::Control* parent, const std::string& name,
                               const std::string& label) {
  auto* row = parent->add_child(std::make_unique<ui::HFlowContainer>(name));
  row->add_theme_constant_override("h_separation", 6);
  row->add_theme_constant_override("v_separation", 4);
  auto* box = row->add_child(std::make_unique<ui::HBoxContainer>("Choices"));
  box->add_theme_constant_override("separation", 6);
  said(box, label, 14)->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  return box;
}

// Serves materials as well as dishes: the ingredient chips and their tooltips take their names
// from here too.
std::string dish_name(const std::string& id) { return Economy::result_name(id); }

}  // namespace

// Shared by the unlocked and the locked rows, so both show the same three figures. Fullness is
// rounded to the nearest whole number, halves away from zero: 12.5 shows as 13.
void VillageRegister::_dish_stats(ui::Control* info, const Canteen::MenuEntry& entry) {
  auto* stats = info->add_child(std::make_unique<ui::HBoxContainer>("DishStats"));
  stats->add_theme_constant_override("separation", 10);
  said(stats, line("REGISTER_YIELD", {entry.servings}), 13);
  said(stats, line("REGISTER_FULLNESS", {std::int64_t(std::lround(entry.hunger))}), 13,
       RegisterParts::AMBER_INK);
  said(stats, line("REGISTER_MOOD", {entry.mood}), 13, RegisterParts::JADE_INK);
}

// Builds the page from top to bottom and leaves in kitchen_ the pointers that cook_now later
// updates. It only appends to the lists of dish counts and chips, so kitchen_ has to be empty on
// entry; leftovers would point at controls of a page already retired.
void VillageRegister::canteen_menu_page(Village& sim, BuildingRecord& h) {
  // Has to come first: the mode, cap and source read below are keys of this record.
  Canteen::ensure_config(h);
  const bool restaurant = get_text(h, "kind") == "restaurant";
  const bool by_dish = Canteen::by_dish(h);
  // A record without the key counts as automatic. cook_now reads it with the same default, and the
  // two must agree for the queue card to be handled correctly.
  const bool automatic = get_bool(h, "auto_cook", true);
  const std::int64_t cap = get_int(h, "stock_cap");
  // 1. Settings, with the stock pill.
  ui::VBoxContainer* settings = SheetKit::card(list);
  ui::HBoxContainer* band = SheetKit::section_title(settings, engine::tr("CANTEEN_SETTINGS_TITLE"));
  const int meals = Canteen::ready_meals(h);
  // A kitchen that keeps stock per dish shows just its total, as it has no common cap to compare
  // with. Otherwise a negative cap reads as unlimited and any other value goes through
  // Canteen::effective_cap, which turns the stored setting into the number shown.
  const std::string pill_text =
      by_dish ? line("DINING_TOTAL", {meals})
              : line("CANTEEN_STOCK_PILL",
                     {meals, cap < 0 ? engine::tr("CANTEEN_CAP_UNLIMITED")
                                     : std::to_string(Canteen::effective_cap(sim, h))});
  kitchen_.stock_pill = SheetKit::pill(band, pill_text, meals > 0 ? "jade" : "amber");
  kitchen_.stock_pill->set_name("CanteenStock");
  // 2. The mode.
  ui::HBoxContainer* mode = setting_row(settings, "ModeRow", engine::tr("CANTEEN_MODE_LABEL"));
  // The press comes long after this function has returned, so the handler looks the record up
  // again instead of capturing h, and writes nothing if the building is gone. The other settings
  // do the same.
  choice(mode, "CanteenAutoBtn", engine::tr("CANTEEN_MODE_AUTO"), automatic, [this, restaurant] {
    if (BuildingRecord* house = record()) (*house)["auto_cook"] = true;
    describe(engine::tr(restaurant ? "DINING_AUTO_HINT" : "CANTEEN_AUTO_ON_MSG"));
  });
  choice(mode, "CanteenManualBtn", engine::tr("CANTEEN_MODE_MANUAL"), !automatic, [this] {
    if (BuildingRecord* house = record()) (*house)["auto_cook"] = false;
    describe(engine::tr("CANTEEN_MANUAL_ON_MSG"));
  });
  // 3. The cap, unless the stock is kept per dish.
  if (!by_dish) {
    ui::HBoxContainer* caps = setting_row(settings, "CapRow", engine::tr("CANTEEN_CAP_LABEL"));
    // The stored value is a code as well as a number: 0 means automatic, a negative one unlimited,
    // a positive one is the cap itself. The button whose value equals the stored cap is lit; a
    // stored 10 would light none.
    const struct {
      std::int64_t value;
      std::string text;
    } options[] = {
        {0, line("CANTEEN_CAP_AUTO", {auto_cap(sim)})},
        {6, "6"},
        {12, "12"},
        {20, "20"},
        {-1, engine::tr("CANTEEN_CAP_UNLIMITED")},
    };
    // The value is copied into each handler because the options array is local and no longer
    // exists when a button is pressed.
    for (const auto& o : options)
      choice(caps, "Cap_" + std::to_string(o.value), o.text, cap == o.value, [this, v = o.value] {
        if (BuildingRecord* house = record()) (*house)["stock_cap"] = v;
        refresh();
      });
  }
  // 4. The sources.
  const bool local = get_text(h, "source_mode") == "local";
  ui::HBoxContainer* source = setting_row(settings, "SourceRow", engine::tr("CANTEEN_SOURCE_LABEL"));
  // Runs with false first, so the button for all sources stands on the left.
  for (const bool here : {false, true}) {
    const std::string key = restaurant ? (here ? "DINING_LOCAL" : "DINING_ALL")
                                       : (here ? "CANTEEN_SOURCE_LOCAL" : "CANTEEN_SOURCE_ALL");
    choice(source, here ? "SourceLocal" : "SourceAll", engine::tr(key), local == here,
           [this, here] {
             if (BuildingRecord* house = record()) (*house)["source_mode"] = here ? "local" : "all";
             refresh();
           });
  }
  // 5. The tip.
  said(settings,
       engine::tr(!automatic   ? "CANTEEN_MANUAL_HINT"
                  : restaurant ? "DINING_AUTO_HINT"
                               : "CANTEEN_AUTO_HINT"),
       13, RegisterParts::MUTED_INK)
      ->set_autowrap(true);
  // 6. The manual queue.
  if (!automatic) {
    // Set in manual mode only. In automatic mode the pointer stays null, which cook_now checks
    // before it redraws the queue.
    kitchen_.queue_card = SheetKit::card(list);
    // The card helper hands out the inner content box; the name belongs on the shell around it,
    // hence the step to the parent.
    if (auto* shell = dynamic_cast<ui::Control*>(kitchen_.queue_card->parent()))
      shell->set_name("CanteenQueue");
    fill_canteen_queue(kitchen_.queue_card, sim, h);
  }
  // 7. The unlocked dishes.
  const auto unlocked = Canteen::unlocked_entries(sim);
  const auto& menu = Canteen::MENU();
  ui::VBoxContainer* dishes = SheetKit::card(list);
  ui::HBoxContainer* heading = SheetKit::section_title(dishes, engine::tr("CANTEEN_UNLOCKED_RECIPES"));
  SheetKit::pill(heading,
                 engine::format("%d/%d", {std::int64_t(unlocked.size()), std::int64_t(menu.size())}),
                 "jade");
  // Counted once for the whole page, so every add button below is enabled or disabled by the same
  // figure.
  const std::int64_t queued = std::int64_t(Economy::queue_entries(h).size());
  for (const Canteen::MenuEntry* entry : unlocked) {
    // A copy, so that the handlers below own their dish id and do not depend on the menu entry.
    const std::string id = entry->id;
    ui::HBoxContainer* row = SheetKit::row(dishes);
    if (auto* shell = dynamic_cast<ui::Control*>(row->parent())) shell->set_name("CanteenRecipe_" + id);
    SheetKit::icon_tile(row, id, 40, 30);
    auto* info = row->add_child(std::make_unique<ui::VBoxContainer>("Info"));
    info->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    auto* title = info->add_child(std::make_unique<ui::HBoxContainer>("Title"));
    title->add_theme_constant_override("separation", 6);
    said(title, dish_name(id), 15);
    // A dish has at most one tag: one without a recipe id is marked as built in even if it is also
    // precious.
    if (entry->recipe_id.empty())
      SheetKit::pill(title, engine::tr("CANTEEN_TAG_BUILTIN"), "jade");
    else if (entry->precious)
      SheetKit::pill(title, engine::tr("CANTEEN_TAG_PRECIOUS"), "amber");
    if (by_dish) {
      ui::Label* count = said(title, line("DINING_TOTAL", {stored(h, id)}), 13);
      count->set_name("DishCount_" + id);
      kitchen_.dish_counts.emplace_back(id, count);
    }
    _dish_stats(info, *entry);
    if (!entry->materials.empty()) {
      auto* chips = info->add_child(std::make_unique<ui::HFlowContainer>("Materials"));
      chips->add_theme_constant_override("h_separation", 4);
      // Each chip shows the units one batch needs, and its text the amount held; the last argument
      // marks a shortage, so needing 3 with 2 held is marked and holding exactly 3 is not. Dishes
      // can share a material, so kitchen_.chips may list the same one several times.
      for (const auto& [material, units] : entry->materials) {
        const int held = Canteen::available_count(sim, site, h, material, true);
        ui::Control* chip = SheetKit::chip(chips, material, int(units),
                                           engine::format("%s(%d)", {dish_name(material), held}),
                                           held < units);
        kitchen_.chips.emplace_back(material, chip);
      }
    }
    auto* actions = row->add_child(std::make_unique<ui::HBoxContainer>("Actions"));
    actions->add_theme_constant_override("separation", 4);
    actions->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    // Stock per dish is tested before the mode, so such a kitchen gets target steppers whatever
    // auto_cook says. Otherwise automatic cooking offers a permission toggle, and manual cooking a
    // button that adds to the queue.
    if (by_dish) {
      const int now = Canteen::target(h, id);
      // Both steppers start with no action: their shared handler needs the two buttons and the
      // label, so it can be connected only once all three exist.
      ui::Button* less = choice(actions, "Reduce_" + id, "−", false, {});
      ui::Label* amount = said(actions, line("DINING_TARGET", {now}), 14);
      amount->set_name("Target_" + id);
      amount->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
      ui::Button* more = choice(actions, "Increase_" + id, "+", false, {});
      less->set_disabled(now <= 0);
      more->set_disabled(now >= Canteen::MAX_TARGET);
      // Only the amount and the two buttons change: the list keeps its place and focus.
      const auto step = [this, id, less, more, amount](int by) {
        // Works from the record's present target, not from the number drawn at build time, because
        // the page is not rebuilt between presses.
        BuildingRecord* house = record();
        if (!house) return;
        Canteen::set_target(*house, id, Canteen::target(*house, id) + by);
        // Read back after writing, so the label and both buttons follow what Canteen::set_target
        // really stored, even if that differs from the sum.
        const int at = Canteen::target(*house, id);
        amount->set_text(line("DINING_TARGET", {at}));
        less->set_disabled(at <= 0);
        more->set_disabled(at >= Canteen::MAX_TARGET);
      };
      less->pressed.connect(less->tracker(), [step] { step(-1); });
      more->pressed.connect(more->tracker(), [step] { step(+1); });
    } else if (automatic) {
      const bool allowed = Canteen::auto_enabled(h, id);
      // The text and colour tell the present state, and a press flips it.
      choice(actions, "AutoToggle_" + id,
             engine::tr(allowed ? "CANTEEN_AUTO_ALLOW" : "CANTEEN_AUTO_BLOCK"), allowed, [this, id] {
               if (BuildingRecord* house = record()) Canteen::toggle_auto_dish(*house, id);
               refresh();
             });
    } else {
      // The jade look is given here for emphasis; nothing is selected.
      ui::Button* add = choice(actions, "Queue_" + id, engine::tr("REGISTER_ORDER_ADD"), true,
                               [this, id] {
                                 if (!game) return;
                                 // The kitchen's rule answers the message's key.
                                 describe(engine::tr(Canteen::append_order(game->sim(), site, id)));
                               });
      // With MAX_ORDERS at 5, a queue of four still accepts a dish and a queue of five disables
      // the button on every row.
      add->set_disabled(queued >= MAX_ORDERS);
    }
    // Offered in all modes, next to whichever control the row already has.
    choice(actions, "CookNow_" + id, engine::tr("CANTEEN_COOK_NOW"), false,
           [this, id] { cook_now(id); });
  }
  // 8. The locked dishes.
  const auto locked = Canteen::locked_entries(sim);
  if (locked.empty()) return;
  ui::VBoxContainer* shut = SheetKit::card(list);
  if (auto* shell = dynamic_cast<ui::Control*>(shut->parent())) shell->set_name("LockedDishes");
  ui::HBoxContainer* shut_band = SheetKit::section_title(shut, engine::tr("CANTEEN_LOCKED_RECIPES"));
  SheetKit::pill(shut_band, engine::tr("CANTEEN_SHOP_HINT"), "muted");
  for (const Canteen::MenuEntry* entry : locked) {
    ui::HBoxContainer* row = SheetKit::row(shut);
    if (auto* shell = dynamic_cast<ui::Control*>(row->parent())) {
      shell->set_name("LockedRecipe_" + entry->id);
      // Fades the whole row, icon and text included, to 62% opacity. Locked rows also carry no
      // buttons and no held amounts.
      shell->set_modulate({1, 1, 1, 0.62f});
    }
    SheetKit::icon_tile(row, entry->id, 40, 30);
    auto* info = row->add_child(std::make_unique<ui::VBoxContainer>("Info"));
    info->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    auto* title = info->add_child(std::make_unique<ui::HBoxContainer>("Title"));
    title->add_theme_constant_override("separation", 6);
    said(title, dish_name(entry->id), 15, RegisterParts::MUTED_INK);
    if (entry->precious) SheetKit::pill(title, engine::tr("CANTEEN_TAG_PRECIOUS"), "amber");
    _dish_stats(info, *entry);
    if (!entry->materials.empty()) {
      auto* chips = info->add_child(std::make_unique<ui::HFlowContainer>("Materials"));
      for (const auto& [material, units] : entry->materials)
        SheetKit::chip(chips, material, int(units), dish_name(material));
    }
  }
}

// Called both while the page is built and again by cook_now on the same card. The cooking buttons
// sit in the dishes' card, so clearing this one does not remove the button whose press is still
// being handled.
void VillageRegister::fill_canteen_queue(ui::VBoxContainer* card, Village& sim, BuildingRecord& h) {
  (void)sim;
  SheetKit::clear(card);
  const std::vector<std::string> queue = Economy::queue_entries(h);
  const auto n = std::int64_t(queue.size());
  ui::HBoxContainer* band = SheetKit::section_title(card, engine::tr("REGISTER_ORDER_QUEUE"));
  SheetKit::pill(band, engine::format("%d/%d", {n, MAX_ORDERS}), n >= MAX_ORDERS ? "amber" : "jade")
      ->set_name("QueueCount");
  // Has to return before the cursor is worked out: with n at 0 the remainder below would divide by
  // zero.
  if (queue.empty()) {
    SheetKit::empty_state(card, "steamed_rice", engine::tr("REGISTER_NO_ORDERS"),
                          engine::tr("CANTEEN_QUEUE_HINT"));
    return;
  }
  // Brings any stored cursor into 0 to n - 1. With three orders, 4 becomes 1; -1 leaves a
  // remainder of -1, which adding 3 turns into 2. The final remainder matters for cursors that are
  // not negative, where adding n overshoots.
  const std::int64_t cursor = ((Economy::queue_cursor(h) % n) + n) % n;
  for (std::int64_t i = 0; i < n; ++i) {
    const bool next = i == cursor;
    ui::HBoxContainer* row = SheetKit::row(card, next);
    // Names count from 0 like the queue's indexes, while the badge drawn next counts from 1 for
    // the player.
    if (auto* shell = dynamic_cast<ui::Control*>(row->parent())) shell->set_name("Order" + std::to_string(i));
    order_number(row, i + 1, next);
    SheetKit::icon_tile(row, queue[std::size_t(i)], 34, 26);
    said(row, dish_name(queue[std::size_t(i)]), 15)->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    // The first order has nothing before it, so it gets no button to move it earlier.
    if (i > 0) {
      ui::Button* up = SheetKit::small_button(row, engine::tr("REGISTER_ORDER_EARLIER"),
                                              [this, i] { edit_queue(i, true); });
      up->set_name("OrderEarlier" + std::to_string(i));
      up->set_auto_translate(false);
    }
    // The captured index fits the queue only as drawn here, so any change to the queue has to be
    // followed by a redraw of these rows.
    ui::Button* drop = SheetKit::small_button(row, engine::tr("REGISTER_ORDER_REMOVE"),
                                              [this, i] { edit_queue(i, false); }, "close");
    drop->set_name("OrderRemove" + std::to_string(i));
    drop->set_auto_translate(false);
  }
}

// The counterpart of canteen_menu_page: it changes only the parts kept in kitchen_. Any new figure
// on the page that cooking can alter has to be kept there and updated here too.
void VillageRegister::cook_now(const std::string& dish) {
  if (!game) return;
  Village& sim = game->sim();
  const Result done = Canteen::cook_manual(sim, site, dish);
  // The answer shows without a rebuild: the list keeps its place.
  if (note) SheetKit::set_banner(note, done.message());
  if (canteen_footer) canteen_footer->set_visible(true);
  if (!done.ok) return;
  // Looked up after cooking, so the figures below are those of the new state.
  BuildingRecord* house = record();
  if (!house) return;
  const bool by_dish = Canteen::by_dish(*house);
  const int meals = Canteen::ready_meals(*house);
  // Same wording and colour rule as when the page was built; the two places have to change
  // together.
  if (kitchen_.stock_pill) {
    const std::string text =
        by_dish ? line("DINING_TOTAL", {meals})
                : line("CANTEEN_STOCK_PILL",
                       {meals, get_int(*house, "stock_cap") < 0
                                   ? engine::tr("CANTEEN_CAP_UNLIMITED")
                                   : std::to_string(Canteen::effective_cap(sim, *house))});
    SheetKit::update_pill(kitchen_.stock_pill, text, meals > 0 ? "jade" : "amber");
  }
  // Only the cooked dish's label is rewritten, as the batch went into that dish's stock.
  if (by_dish)
    for (auto& [id, count] : kitchen_.dish_counts)
      if (id == dish) count->set_text(line("DINING_TOTAL", {stored(*house, id)}));
  // The highlighted row can move only when there are at least two orders, so shorter queues are
  // left as drawn. The default of true matches the one used when the page was built.
  if (!get_bool(*house, "auto_cook", true) && kitchen_.queue_card &&
      Economy::queue_entries(*house).size() > 1)
    fill_canteen_queue(kitchen_.queue_card, sim, *house);
  // Goes through all chips, not just those of the cooked dish, because other dishes may draw on
  // the same materials.
  for (auto& [material, chip] : kitchen_.chips)
    chip->set_tooltip_text(engine::format(
        "%s(%d)", {dish_name(material), Canteen::available_count(sim, site, *house, material, true)}));
}

}  // namespace vellmar
