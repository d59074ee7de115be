// The shop page of a town counter: the recipes the shop teaches, the fishing hut's tackle, the
// stock and the fish market in one ledger modal, under tabs when there are several; and the parts
// every trade page shares (item slots, the copper badge, the remembered place, the actions and
// their affordable states).
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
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
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_sheet_parts.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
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
using town_sheet::plain;
using town_sheet::hbox;

namespace {

// Each section key does four jobs: it is the translation key of its tab, the suffix of the
// section's node name, the key in ShopPage's maps, and the value that open_shop takes as
// `section`. Changing one of these strings therefore also changes which translated text is looked
// up.
constexpr const char* RECIPES = "SHOP_RECIPES_TAB";
constexpr const char* TACKLE = "SHOP_TACKLE_TAB";
constexpr const char* STOCK = "SHOP_STOCK_TAB";
constexpr const char* FISH = "SHOP_FISH_TAB";
// The shop id that switches on the meal features: energy pills, the button for eating on the spot,
// the full notice, a single column of stock cards and a vitals refresh after each in-place answer.
constexpr const char* FOOD_SHOP = "food";
constexpr const char* ROD = "fishing_rod";
// Tackle cards two across from this stage width, stock cards from the next.
constexpr double TACKLE_TWO_ACROSS = 720.0, STOCK_TWO_ACROSS = 820.0;

// The colours that tell a state; the rest is plain styling.
constexpr Color GREEN_FILL = Color::rgb8(0xEDF4E7), GREEN_EDGE = Color::rgb8(0x6EA671);
constexpr Color PAPER_FILL = Color::rgb8(0xF8F3E6), PAPER_EDGE = Color::rgb8(0xD6C7A8);
constexpr Color OWNED_SLOT_EDGE = Color::rgb8(0x7CB07E), OWNED_SLOT_FILL = Color::rgb8(0xE5EEE0);
constexpr Color DONE_TAG = Color::rgb8(0x4D9157), WANT_TAG = Color::rgb8(0x9E7844);
constexpr Color QUIET_TAG = Color::rgb8(0x8A7E6E);
constexpr Color ROD_FILL = Color::rgb8(0xEDF4E7), ROD_EDGE = Color::rgb8(0x78A67A);
constexpr Color ROD_SLOT_FILL = Color::rgb8(0xE3EEE0);
constexpr Color NO_ROD_FILL = Color::rgb8(0xFAEEDD), NO_ROD_EDGE = Color::rgb8(0xCF9452);
constexpr Color NO_ROD_SLOT_FILL = Color::rgb8(0xF5E3C8);
constexpr Color BAIT_TAG = Color::rgb8(0xB07F34);
constexpr Color WIDE_TAG = Color::rgb8(0x3D7F63), STEADY_TAG = Color::rgb8(0x486787);
constexpr Color UPGRADE_EDGE = Color::rgb8(0xCAA45A), UPGRADE_FILL = Color::rgb8(0xFBF4E2);
constexpr Color IDLE_FILL = Color::rgb8(0xF5F0E5);
constexpr Color BAIT_EDGE = Color::rgb8(0xD2BC8A);
constexpr Color NAME_INK = Color::rgb8(0x3E3532);

// Looks a key up in the player's language. The template below does the same and then fills the
// placeholders, so translated patterns must accept the arguments in the order the callers pass
// them.
std::string text(const char* key) { return engine::tr(key); }
template <class... Args>
std::string text(const char* key, Args... args) {
  return engine::format(engine::tr(key), {args...});
}

// The tags a trade button carries: its copper, its meal, its tooltip while usable.
void tag(ui::Control* c, const char* name, std::string value) {
  // The value is stored without its type, and the readers below cast it straight back. A tag
  // written here must be read through tag_of, and "price" through price_of, because nothing checks
  // that the types agree.
  c->set_meta(name, std::make_shared<std::string>(std::move(value)));
}
void tag_price(ui::Control* c, std::int64_t price) {
  c->set_meta("price", std::make_shared<std::int64_t>(price));
}
// Returns null for a control without this tag, which callers take to mean that the rule does not
// apply. The pointer refers to the stored value, so use it at once and do not keep it past a
// change of the tag or the end of the control.
const std::string* tag_of(const ui::Control* c, const char* name) {
  return static_cast<const std::string*>(c->meta(name).get());
}
const std::int64_t* price_of(const ui::Control* c) {
  return static_cast<const std::int64_t*>(c->meta("price").get());
}

// Visits a control before its children, and children in index order. _trade_actions relies on this
// fixed order, since a remembered focus is just an index into the walk. A child that is not a
// Control casts to null, so it and everything beneath it are skipped.
void each_control(ui::Control* c, const std::function<void(ui::Control*)>& visit) {
  if (!c) return;
  visit(c);
  for (std::size_t i = 0; i < c->child_count(); ++i)
    each_control(dynamic_cast<ui::Control*>(c->child(i)), visit);
}

// Builds a framed panel but returns the column inside it, so callers can add rows directly.
// Whoever needs the frame itself must go through the column's parent().
ui::VBoxContainer* tinted_card(ui::Control* parent, const std::string& name, Color fill,
                               Color edge) {
  auto* card = parent->add_child(std::make_unique<ui::PanelContainer>(name));
  card->add_theme_stylebox_override("panel", SheetKit::flat_box(fill, edge, 10, {12, 10}));
  card->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* column = card->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 6);
  return column;
}

void tint(ui::Control* column, Color fill, Color edge) {
  if (auto* card = dynamic_cast<ui::PanelContainer*>(column->parent()))
    card->add_theme_stylebox_override("panel", SheetKit::flat_box(fill, edge, 10, {12, 10}));
}

// The column takes the spare width of its row, which pushes a button or pill added after it to the
// far edge.
ui::VBoxContainer* words(ui::Control* parent) {
  auto* column = parent->add_child(std::make_unique<ui::VBoxContainer>("Words"));
  column->add_theme_constant_override("separation", 3);
  column->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  return column;
}

ui::FlowContainer* flow(ui::Control* parent, const char* name) {
  auto* row = parent->add_child(std::make_unique<ui::FlowContainer>(name));
  row->set_separation(6, 4);
  row->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  return row;
}

// Brings the stored level into 1 to 3, the range the tackle cards are written for: a missing level
// counts as 1, a stored 0 becomes 1 and a stored 7 becomes 3. The clamp runs on the 64-bit value,
// so a huge number cannot wrap when it is narrowed to int.
int rod_level_of(const ItemPieceRecord& piece) {
  return int(std::clamp<std::int64_t>(engine::get_int(piece, "rod_level", 1), 1, 3));
}

// The fishing level a rod of this level needs before it can go one up.
int needed_skill(int level) { return level == 1 ? 2 : 6; }

// The parts of one build of the page its actions reach afterwards.
struct ShopPage {
  // Button callbacks share this struct through a shared_ptr, so it outlives the open_shop call
  // that filled it. The controls are kept as ControlRef and looked up again at each use, with a
  // null check, because the page may have been replaced in the meantime.
  ui::ControlRef scroll, strip, full_notice;
  // The maps below sort by key, so this vector is what remembers the build order. open_shop uses
  // its front as the default section and its size to decide whether tabs are needed.
  std::vector<std::string> built;  // section keys in list order
  std::map<std::string, ui::ControlRef> sections, tabs;
};

}  // namespace

// --- Shared parts of the trade pages ----------------------------------------------------------

std::unique_ptr<ui::Control> TownStage::_icon_slot(const std::string& item, float slot,
                                                   float icon, Color border, Color fill) {
  // The slot is handed back unattached, and the caller passes ownership on by adding it to a row.
  auto frame = std::make_unique<ui::PanelContainer>("IconSlot");
  frame->add_theme_stylebox_override("panel", SheetKit::flat_box(fill, border, 8, {0, 0}));
  frame->set_custom_minimum_size({slot, slot});
  // Shrinking on both axes keeps the frame at its minimum size, so it stays square when the text
  // beside it makes the row taller.
  frame->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  frame->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  // The frame and its centring child ignore the mouse, so a press on the picture is not caught by
  // these two decorative layers.
  frame->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* centre = frame->add_child(std::make_unique<ui::CenterContainer>("Centre"));
  centre->set_mouse_filter(ui::MouseFilter::IGNORE);
  Materials::icon(centre, item, icon)->set_name("Icon");
  return frame;
}

void TownStage::_recipe_materials(ui::Control* parent, const VlRecipe& row) {
  if (!parent) return;
  // A recipe without materials gets a sentence in place of an empty row, so the card does not look
  // unfinished.
  if (row.materials.empty()) {
    plain(parent, text("SHOP_CONSUMES_NOTHING"), "ConsumesNothing", 13, HudArt::MUTED);
    return;
  }
  ui::FlowContainer* chips = flow(parent, "Materials");
  for (const auto& [item, count] : row.materials)
    SheetKit::chip(chips, item, int(count), item_name(item))->set_name("Material_" + item);
}

// The amount label is found by its node name, so renaming "AmountLabel" where the badge is built
// would silently stop the updates. A badge that is gone is ignored, and without a sim the badge
// reads zero copper.
void TownStage::_set_money_badge(const ui::ControlRef& badge) {
  ui::Control* b = badge.get();
  if (!b) return;
  if (auto* amount = b->find_named<ui::Label>("AmountLabel"))
    amount->set_text(text("SAVE_COPPER", sim ? sim->copper : std::int64_t(0)));
}

// Lists the buttons the player could press now, in tree order. Buttons in hidden sections and
// disabled ones are left out, and the tabs are not found either because they sit outside the
// scroll area. _trade_position and _restore_trade_position must both use this list, or the saved
// index would mean different buttons.
std::vector<ui::Button*> TownStage::_trade_actions(ui::Control* scroll) const {
  std::vector<ui::Button*> out;
  if (!scroll) return out;
  each_control(scroll, [&](ui::Control* c) {
    auto* b = dynamic_cast<ui::Button*>(c);
    if (b && b->is_visible_in_tree() && !b->disabled()) out.push_back(b);
  });
  return out;
}

// Reads the scroll offset and the focused action from the panel now on screen, so it has to run
// before a new modal is begun. When no visible trade page is up it returns an empty object, which
// open_shop takes as nothing to restore.
TownStage::TradePositionRecord TownStage::_trade_position() const {
  TradePositionRecord out = engine::Value::object();
  if (!layer || !layer->panel || panel_id.empty()) return out;
  auto* scroll = layer->panel->find_named<ui::ScrollContainer>(TRADE_SCROLL);
  if (!scroll || !scroll->is_visible_in_tree()) return out;
  out["y"] = double(scroll->scroll_vertical());
  // -1 records that no action had the focus, for example when it was on a tab. The offset is still
  // worth restoring then.
  std::int64_t focus = -1;
  const std::vector<ui::Button*> actions = _trade_actions(scroll);
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (actions[i]->has_focus()) focus = std::int64_t(i);
  out["focus"] = focus;
  return out;
}

// Puts a remembered place onto a rebuilt page. The page must already be laid out and its section
// shown, because the offset needs real sizes and the action list holds just the visible buttons.
void TownStage::_restore_trade_position(const ui::ControlRef& scroll,
                                        const TradePositionRecord& position) {
  auto* area = dynamic_cast<ui::ScrollContainer*>(scroll.get());
  if (!area || !area->is_inside_tree() || !area->is_visible_in_tree()) return;
  if (!position.is_object()) return;
  area->set_scroll_vertical(float(engine::get_real(position, "y")));
  const std::int64_t focus = engine::get_int(position, "focus", -1);
  // Without a remembered action the offset alone is restored, and the focus stays where open_shop
  // put it.
  if (focus < 0) return;
  const std::vector<ui::Button*> actions = _trade_actions(area);
  // This check also protects the index below, where an empty list would make the upper bound -1.
  if (actions.empty()) return;
  // The list may have shrunk since the place was saved, so the index is capped at the last action.
  // With focus 4 and three actions left, min(4, 2) picks the third button.
  ui::Button* b = actions[std::size_t(std::min<std::int64_t>(focus, std::int64_t(actions.size()) - 1))];
  b->grab_focus();
  // Comes after the offset is set, so the focused button ends up in view even if the rebuilt page
  // has a different height.
  area->ensure_visible(b);
}

// Re-evaluates every button that carries a price tag, in hidden sections too, against the current
// copper. Buttons without the tag keep their state. It has to run again after anything that
// changes copper or the player's appetite.
void TownStage::_refresh_shop_actions(ui::Control* scroll) {
  if (!scroll) return;
  const std::int64_t copper = sim ? sim->copper : 0;
  int meals = 0, full_meals = 0;
  each_control(scroll, [&](ui::Control* c) {
    auto* b = dynamic_cast<ui::Button*>(c);
    const std::int64_t* price = b ? price_of(b) : nullptr;
    if (!price) return;
    const bool affordable = copper >= *price;
    bool full = false;
    // The meal tag sits on the eat-here button but not on the buy button beside it, so a full
    // player can still buy the dish to carry away.
    if (const std::string* meal = tag_of(b, "meal")) {
      ++meals;
      const engine::Value plan =
          sim ? Homestead::prepare_use(*sim, -1, engine::Value{{"item", *meal}, {"amount", 1}})
              : engine::Value::object();
      // Any planned effect other than "eat" counts as being full, including the empty plan used
      // when there is no sim.
      full = engine::get_text(plan, "effect") != "eat";
      if (full) ++full_meals;
    }
    b->set_disabled(!affordable || full);
    const std::string* help = tag_of(b, "help");
    // The copper shortage is named first, so a player who is both short and full reads about the
    // coins. A usable button gets its own help text back, or an empty tooltip that clears the
    // earlier reason.
    b->set_tooltip_text(!affordable ? text("TRADE_SHORT_COINS")
                        : full      ? text("FARM_FULL")
                        : help      ? *help
                                    : std::string());
  });
  // The notice needs at least one meal and all of them refused. With three dishes of which two are
  // refused it stays hidden; with three of three it shows. Affordability plays no part in this
  // count.
  if (layer && layer->panel)
    if (ui::Control* notice = layer->panel->find_named("FullNotice"))
      notice->set_visible(meals > 0 && full_meals == meals);
}

// --- The shop page ----------------------------------------------------------------------------

void TownStage::open_shop(const std::string& shop, const std::string& feedback,
                          const std::string& section) {
  // 1. The fish shop's counter hands out the first rod before it trades.
  if (!sim || !layer) return;
  // An unknown shop id returns before anything changes, so the current page and active_shop stay
  // as they were.
  const VlTownShop* row = ConfigDB::tables().tbTownShop.get_item(shop);
  if (!row) return;
  if (shop == FISH_HUT && !engine::get_bool(sim->player, "received_rod")) return;
  // Valid for this build. The button callbacks run later and go through the sim member again,
  // testing it where they use it directly.
  Village& v = *sim;
  // 2-3.
  const TradePositionRecord kept = active_shop == shop && !feedback.empty()
                                       ? _trade_position()
                                       : TradePositionRecord(engine::Value::object());
  // Set after the comparison above, which needs the previous shop to tell a rebuild from a first
  // opening. The place is kept just when the shop is the same and there is feedback to show; an
  // empty message, as from the rod switches, starts the page afresh.
  active_shop = shop;
  // 4.
  const auto [opens, closes] = shop_hours(shop);
  LedgerModal modal = _begin_ledger_modal(ConfigDB::display_text("townshop", *row, "title"),
                                          text("SHOP_HOURS", opens, closes),
                                          text("SHOP_CLOSE_LIST"), {880.0f, 620.0f}, true);
  if (!modal.body) return;
  shop_money_badge = modal.money_badge;
  auto page = std::make_shared<ShopPage>();
  // 5. The footer: the feedback strip, the discount, the close button.
  ui::Label* strip = SheetKit::banner(modal.footer);
  strip->set_name("FeedbackText");
  // The message arrives already translated, so it must not be looked up as a key again.
  strip->set_auto_translate(false);
  SheetKit::set_banner(strip, feedback);
  // The label sits inside a wrapper, and the wrapper is the footer's child, so it is the parent
  // that moves to the front.
  modal.footer->move_child(strip->parent(), 0);
  page->strip = strip;
  // A discount of 1 means the normal price and gets no pill; the small tolerance absorbs rounding
  // in the stored factor. llround matters for the percentage: 0.29 * 100 comes out just under 29
  // in floating point, and plain truncation would show 28.
  if (std::abs(row->discount - 1.0) > 1e-9) {
    ui::PanelContainer* pill =
        _pill_tag(modal.footer,
                  text("SHOP_DISCOUNT_PERCENT", std::int64_t(std::llround(row->discount * 100.0))),
                  WANT_TAG);
    pill->set_name("DiscountPill");
    // The pill was appended last and moves one place forward, ahead of the close button. With the
    // strip, the close button and the pill as children, 3 - 2 = 1 puts it in the middle.
    modal.footer->move_child(pill, modal.footer->child_count() - 2);
  }
  // 6. The tabs, then the scroll area with the sections.
  auto* tab_row = modal.body->add_child(std::make_unique<ui::FlowContainer>("ShopTabs"));
  tab_row->set_separation(8, 6);
  // _trade_position finds the area by this name, so the constant ties the remembered place to this
  // control.
  auto* scroll = modal.body->add_child(std::make_unique<ui::FollowScrollContainer>(TRADE_SCROLL));
  // With sideways scrolling off, the cards must fit the visible width, which is why long notes
  // wrap and pills sit in flow rows.
  scroll->set_horizontal_enabled(false);
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  auto* list = scroll->add_child(std::make_unique<ui::VBoxContainer>("ShopSections"));
  list->add_theme_constant_override("separation", 12);
  list->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  page->scroll = scroll;
  const bool touch = layer->touch();
  // Watches the stage's life without extending it. Every button callback tests it before touching
  // `this`, since a click or a deferred call may arrive after the stage is gone.
  std::weak_ptr<const char> alive = life_;
  const auto section_card = [&](const char* key) {
    // Returns the inner column for content but registers its parent, the whole card, so that
    // switching tabs hides the frame along with what is in it. The order of calls to this helper
    // becomes the order in `built`.
    ui::VBoxContainer* column = SheetKit::card(list);
    column->parent()->set_name(std::string("Section_") + key);
    page->built.emplace_back(key);
    page->sections[key] = static_cast<ui::Control*>(column->parent());
    return column;
  };
  // The in-place answer of an action: the message, the clock, the copper and what it affords.
  const auto answer_in_place = [this, alive, page, shop](const std::string& message) {
    // Used when an action leaves the set of cards unchanged, so scroll place and focus need no
    // restoring. The button refresh comes last and judges prices by the copper left after the
    // trade.
    if (alive.expired() || !layer) return;
    if (auto* l = dynamic_cast<ui::Label*>(page->strip.get())) SheetKit::set_banner(l, message);
    if (sim) {
      layer->sundial->update_state(*sim);
      if (shop == FOOD_SHOP) layer->vital_hud->update_state(*sim);
    }
    _set_money_badge(shop_money_badge);
    _refresh_shop_actions(page->scroll.get());
  };
  // Builds the whole page again, for actions that change which cards exist or how they look. `on`
  // is a bare pointer kept by no one, so pass one of the section constants, which live for the
  // whole program.
  const auto rebuild = [this, alive, shop](const std::string& message, const char* on) {
    if (!alive.expired()) open_shop(shop, message, on);
  };

  // 7. The sections, in list order.
  // Recipes the shop teaches and the player may buy now.
  {
    // Recipes the player already owns stay in the list if they have no open requirement, and are
    // drawn as known. The section appears as long as the list has one entry, bought or not.
    std::vector<const VlRecipe*> offered;
    for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list())
      if (Economy::seller(r) == shop && Economy::recipe_requirement(v, r).empty())
        offered.push_back(&r);
    if (!offered.empty()) {
      ui::VBoxContainer* section = section_card(RECIPES);
      ui::HBoxContainer* band = SheetKit::section_title(section, text(RECIPES));
      const auto owned = std::count_if(offered.begin(), offered.end(),
                                       [&](const VlRecipe* r) { return Economy::owns(v, r); });
      // The pill turns green when everything offered is owned: 3 of 5 keeps the wanted colour, 5
      // of 5 gets the done colour.
      _pill_tag(band, text("SHOP_RECIPE_COUNT", std::int64_t(owned), std::int64_t(offered.size())),
                owned == std::int64_t(offered.size()) ? DONE_TAG : WANT_TAG)
          ->set_name("RecipeCount");
      for (const VlRecipe* r : offered) {
        const bool has = Economy::owns(v, r);
        ui::VBoxContainer* card = tinted_card(section, "Recipe_" + r->id,
                                              has ? GREEN_FILL : PAPER_FILL,
                                              has ? GREEN_EDGE : PAPER_EDGE);
        ui::HBoxContainer* head = hbox(card, "Head", 10);
        head->add_child(has ? _icon_slot(r->output, 44, 30, OWNED_SLOT_EDGE, OWNED_SLOT_FILL)
                            : _icon_slot(r->output));
        ui::VBoxContainer* w = words(head);
        ui::HBoxContainer* title = hbox(w, "Title", 6);
        const std::string name = Economy::recipe_title(r);
        plain(title, name, "Name", 16, NAME_INK);
        const auto& builds = Catalog::BUILD();
        const auto kind = builds.find(r->station);
        // The station is shown by its building title, or by its raw id when the catalogue has no
        // entry or an empty title.
        _pill_tag(title, kind != builds.end() && !kind->second.title.empty() ? kind->second.title
                                                                              : r->station,
                  QUIET_TAG)
            ->set_name("Station");
        _recipe_materials(w, *r);
        // A known recipe ends here with a pill and no button, so there is nothing on its card for
        // _refresh_shop_actions to touch.
        if (has) {
          _pill_tag(head, text("SHOP_KNOWN"), DONE_TAG)->set_name("Known");
          continue;
        }
        const std::int64_t price = recipe_price(*r);
        // The callback keeps a copy of the id and fetches the row again on a click, so it does not
        // depend on pointers gathered during this build.
        const std::string id = r->id;
        ui::Button* b = add_button(head, text("SHOP_LEARN_RECIPE", price),
                                   [this, alive, shop, id, answer_in_place, rebuild] {
                                     if (alive.expired() || !sim) return;
                                     const VlRecipe* row = ConfigDB::tables().tbRecipe.get_item(id);
                                     if (!row) return;
                                     const std::string message = buy_recipe(shop, *row);
                                     // Ownership decides whether the purchase worked, not the
                                     // wording of the message. Success changes the card, the count
                                     // and the button, so the page is rebuilt; a refusal just
                                     // shows its message in place.
                                     if (Economy::owns(*sim, row)) {
                                       rebuild(message, RECIPES);
                                     } else {
                                       answer_in_place(message);
                                     }
                                   });
        b->set_name("Learn_" + id);
        HudArt::dress_button(b, true, {10, 5});
        if (touch) b->set_custom_minimum_size({0.0f, 44.0f});
        b->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
        // The tag puts the button under _refresh_shop_actions, which enables or disables it once
        // the page is complete and again after each in-place answer.
        tag_price(b, price);
        tag(b, "help", text("TOWN_RECIPE_OFFER", name, price));
      }
    }
  }
  // The fishing hut's tackle.
  if (shop == FISH_HUT) {
    ui::VBoxContainer* section = section_card(TACKLE);
    const int skill = Skills::level(v.player, "fish");
    ui::HBoxContainer* band = SheetKit::section_title(section, text("SHOP_ROD_TITLE"));
    _pill_tag(band, text("SHOP_FISH_RANK", std::int64_t(skill)), QUIET_TAG)->set_name("FishRank");
    const std::vector<RodEntry> rods = _player_rods();
    const std::optional<RodEntry> chosen = _resolve_player_rod();
    // The chosen piece must also be the rod item; any other piece is treated as having no rod.
    const bool has_rod = chosen && engine::get_text(chosen->piece, "item") == ROD;
    // Without a rod the level falls back to 1, so the first upgrade card is still shown, but
    // disabled because has_rod is false.
    const int level = has_rod ? rod_level_of(chosen->piece) : 1;
    const bool bait_mail = Quests::has_mail(v, "bait");
    const bool float_mail = Quests::has_mail(v, "float_rod");
    const std::string fitted = has_rod ? engine::get_text(chosen->piece, "float") : "";
    // The rod card.
    {
      ui::VBoxContainer* card = tinted_card(section, "RodCard", has_rod ? ROD_FILL : NO_ROD_FILL,
                                            has_rod ? ROD_EDGE : NO_ROD_EDGE);
      ui::HBoxContainer* head = hbox(card, "Head", 10);
      head->add_child(_tackle_icon_slot("rod", 48, has_rod ? GREEN_EDGE : NO_ROD_EDGE,
                                        has_rod ? ROD_SLOT_FILL : NO_ROD_SLOT_FILL));
      ui::VBoxContainer* w = words(head);
      plain(w, has_rod ? text("SHOP_ROD_TIERS", std::int64_t(level)) : text("SHOP_ROD_NONE"),
            "RodName", 16, NAME_INK);
      if (has_rod) {
        ui::FlowContainer* pills = flow(w, "RodPills");
        // Being in the hand takes precedence over the board the rod lies on; after that "hotbar"
        // means the belt, and any other board is shown as the bag.
        _pill_tag(pills,
                  text(chosen->held                 ? "SHOP_ROD_HELD"
                       : chosen->board == "hotbar" ? "SHOP_ROD_BELT"
                                                   : "SHOP_ROD_BAG"),
                  QUIET_TAG)
            ->set_name("RodPlace");
        // A negative bait count is shown as zero.
        const std::int64_t bait = std::max<std::int64_t>(0, engine::get_int(chosen->piece, "bait"));
        _pill_tag(pills, text("SHOP_ROD_BAIT", bait), bait > 0 ? BAIT_TAG : QUIET_TAG)
            ->set_name("RodBait");
        _pill_tag(pills,
                  text(fitted == "wide"     ? "SHOP_ROD_WIDE"
                       : fitted == "steady" ? "SHOP_ROD_STEADY"
                                            : "SHOP_ROD_FLOAT_NONE"),
                  fitted == "wide" ? WIDE_TAG : fitted == "steady" ? STEADY_TAG : QUIET_TAG)
            ->set_name("RodFloat");
        if (level >= 3) _pill_tag(pills, text("TOWN_ROD_MAX"), DONE_TAG)->set_name("RodMax");
      } else {
        plain(w, text("SHOP_ROD_REQUIRED"), "RodRequired", 13, HudArt::MUTED, true);
      }
      if (rods.size() > 1) {
        ui::FlowContainer* switches = flow(card, "RodSwitches");
        for (std::size_t i = 0; i < rods.size(); ++i) {
          const RodEntry& r = rods[i];
          // The id and board are copied for the callback because `rods` ends with this build. Both
          // are needed: the highlight below matches on the pair, not on the id alone.
          const std::int64_t id = r.id;
          const std::string board = r.board;
          ui::Button* b = add_button(
              switches,
              engine::format("#%d ", {std::int64_t(i + 1)}) +
                  text("SHOP_ROD_TIERS", std::int64_t(rod_level_of(r.piece))),
              [this, alive, id, board, rebuild] {
                if (alive.expired()) return;
                selected_tackle_rod_id = id;
                selected_tackle_rod_board = board;
                // The empty message means no place is kept, so the page for the newly selected rod
                // opens at the top of the tackle section.
                rebuild({}, TACKLE);
              });
          b->set_name("Rod_" + std::to_string(i + 1));
          HudArt::dress_button(b, chosen && chosen->id == id && chosen->board == board, {10, 5});
        }
      }
    }
    // The tackle cards.
    ui::GridContainer* grid = card_grid(section, "TackleCards", width_ >= TACKLE_TWO_ACROSS ? 2 : 1);
    // One card's data, gathered first so that a single loop can draw all kinds alike. An empty
    // `need` draws no requirement pill, and an empty `label` means the part is already fitted and
    // gets a pill in place of a button.
    struct Tackle {
      std::string kind, title, note, need, label;
      bool enabled = false;
      std::int64_t price = 0;
      // These have no initial value here, so each branch that fills a card must set all three.
      Color fill, edge, need_ink;
      int style = 0;  // 0 gold, 1 jade when enabled else amber
    };
    std::vector<Tackle> cards;
    // Going from level 1 to 2 takes fishing level 2 and one UPGRADE_PRICE; going from 2 to 3 takes
    // fishing level 6 and twice that price. With a level 2 rod and fishing level 4 the card names
    // level 6 and is disabled. A level 3 rod gets no upgrade card.
    if (level < 3) {
      const int need = needed_skill(level);
      Tackle t;
      t.kind = "rod";
      t.title = text(level == 1 ? "SHOP_ROD_UPGRADE_BAIT" : "SHOP_ROD_UPGRADE_FLOAT");
      t.note = text(level == 1 ? "SHOP_ROD_BAIT_DESC" : "SHOP_ROD_FLOAT_DESC");
      if (skill < need) t.need = text("SHOP_ROD_NEEDS_LEVEL", std::int64_t(need));
      t.price = UPGRADE_PRICE * level;
      t.label = text("TOWN_ROD_UPGRADE", std::int64_t(level + 1), t.price);
      t.enabled = has_rod && skill >= need;
      t.fill = t.enabled ? UPGRADE_FILL : IDLE_FILL;
      t.edge = t.enabled ? UPGRADE_EDGE : PAPER_EDGE;
      t.need_ink = WANT_TAG;
      cards.push_back(t);
    }
    // Either the letter or a level 2 rod reveals the card, but using it takes both. The letter
    // with a level 1 rod shows the tier requirement; a level 2 rod without the letter shows the
    // mail requirement.
    if (bait_mail || level >= 2) {
      Tackle t;
      t.kind = "bait";
      t.title = text("SHOP_ROD_BAIT_TITLE");
      t.note = text("SHOP_ROD_BAIT_NOTE");
      t.enabled = has_rod && level >= 2 && bait_mail;
      if (!t.enabled)
        t.need = level < 2 ? text("SHOP_ROD_NEEDS_TIER", std::int64_t(2)) : text("SHOP_ROD_NEEDS_MAIL");
      t.price = BAIT_PRICE;
      t.label = text("SHOP_ROD_APPLY_BAIT", t.price);
      t.price = BAIT_PRICE;
      t.fill = PAPER_FILL;
      t.edge = t.enabled ? BAIT_EDGE : PAPER_EDGE;
      t.need_ink = QUIET_TAG;
      t.style = 1;
      cards.push_back(t);
    }
    // Here the letter serves to reveal the cards early: at level 2 with the letter both appear,
    // disabled, with the tier 3 requirement. From level 3 on they appear and work without it.
    if (float_mail || level >= 3) {
      for (const char* kind : {"wide", "steady"}) {
        const bool on = fitted == kind;
        Tackle t;
        t.kind = kind;
        // The conversion to std::string makes this compare characters; comparing two char pointers
        // would compare addresses.
        t.title = text(std::string(kind) == "wide" ? "SHOP_ROD_WIDE" : "SHOP_ROD_STEADY");
        t.note = text(std::string(kind) == "wide" ? "SHOP_ROD_WIDE_NOTE" : "SHOP_ROD_STEADY_NOTE");
        if (level < 3) t.need = text("SHOP_ROD_NEEDS_TIER", std::int64_t(3));
        t.label = on ? std::string() : text("SHOP_ROD_EQUIP", FLOAT_PRICE);
        t.enabled = has_rod && level >= 3 && !on;
        t.price = FLOAT_PRICE;
        t.fill = on ? GREEN_FILL : PAPER_FILL;
        t.edge = on ? GREEN_EDGE : PAPER_EDGE;
        t.need_ink = QUIET_TAG;
        t.style = 1;
        cards.push_back(t);
      }
    }
    for (const Tackle& t : cards) {
      ui::VBoxContainer* card = tinted_card(grid, "TackleCard_" + t.kind, t.fill, t.edge);
      ui::HBoxContainer* head = hbox(card, "Head", 10);
      head->add_child(_tackle_icon_slot(t.kind, 48));
      ui::VBoxContainer* w = words(head);
      plain(w, t.title, "Title", 15, NAME_INK);
      if (!t.need.empty()) _pill_tag(w, t.need, t.need_ink)->set_name("Requirement");
      plain(card, t.note, "Note", 13, HudArt::MUTED, true);
      if (t.label.empty()) {
        _pill_tag(card, text("SHOP_ROD_INSTALLED"), DONE_TAG)->set_name("Installed");
        continue;
      }
      const std::string kind = t.kind;
      ui::Button* b = add_button(card, t.label, [this, alive, kind, rebuild] {
        if (alive.expired()) return;
        // The service runs first and its message becomes the rebuild's feedback, so the new page
        // already shows the changed rod and copper. The upgrade has its own service; bait and both
        // floats go through fit_rod by kind.
        rebuild(kind == "rod" ? rod_service(true) : fit_rod(kind), TACKLE);
      });
      b->set_name("Tackle_" + kind);
      if (t.style == 0) {
        HudArt::dress_gold_button(b, {10, 5});
      } else {
        HudArt::dress_button(b, t.enabled, {10, 5});
      }
      if (touch) b->set_custom_minimum_size({0.0f, 44.0f});
      b->set_disabled(!t.enabled);
      // A card disabled by its requirements must stay without a price tag. _refresh_shop_actions
      // looks at copper and not at rod level or mail, so a tagged button would be enabled again
      // for anyone who can pay.
      if (t.enabled) tag_price(b, t.price);
    }
  }
  // The stock.
  {
    const std::vector<std::string> stock = stock_for(shop);
    if (!stock.empty()) {
      const bool food = shop == FOOD_SHOP;
      ui::VBoxContainer* section = section_card(STOCK);
      SheetKit::section_title(section, text(STOCK));
      if (food) {
        // Created hidden; _refresh_shop_actions finds it by name and decides when it shows, so the
        // name must stay the same in both places.
        ui::PanelContainer* full = _pill_tag(section, text("FARM_FULL"), WANT_TAG);
        full->set_name("FullNotice");
        full->set_visible(false);
        page->full_notice = full;
      }
      // Two columns need a shop other than the food shop, at least two items and a wide enough
      // stage: three items at width 820 give two columns, a single item gives one. Food cards keep
      // the full width, as they can carry two buttons.
      ui::GridContainer* grid =
          card_grid(section, "StockCards",
                    !food && stock.size() >= 2 && width_ >= STOCK_TWO_ACROSS ? 2 : 1);
      for (const std::string& item : stock) {
        ui::VBoxContainer* card = tinted_card(grid, "Stock_" + item, PAPER_FILL, PAPER_EDGE);
        ui::HBoxContainer* head = hbox(card, "Head", 10);
        head->add_child(_icon_slot(item));
        ui::VBoxContainer* w = words(head);
        const std::string name = item_name(item);
        plain(w, name, "Name", 16, NAME_INK);
        ui::Label* carried = plain(w, text("SHOP_BAG_COUNT", std::int64_t(_carried_count(item))),
                                   "Carried", 13, HudArt::MUTED);
        if (food) {
          // Items without an energy entry get no vitals row, and a zero stamina or health value
          // gets no pill.
          if (const auto energy = Rural::FOOD_ENERGY.find(item); energy != Rural::FOOD_ENERGY.end()) {
            ui::HBoxContainer* vitals = hbox(w, "Vitals", 6);
            if (energy->second.stamina > 0)
              _pill_tag(vitals,
                        engine::format("%s +%d", {text("VITAL_STAMINA"),
                                                  std::int64_t(energy->second.stamina)}),
                        BAIT_TAG)
                  ->set_name("Stamina");
            if (energy->second.health > 0)
              _pill_tag(vitals,
                        engine::format("%s +%d", {text("VITAL_HEALTH"),
                                                  std::int64_t(energy->second.health)}),
                        DONE_TAG)
                  ->set_name("Health");
          }
        }
        const std::int64_t price = asking_price(shop, item);
        ui::HBoxContainer* actions = hbox(card, "Actions", 8);
        actions->set_alignment(ui::BoxAlign::END);
        const std::string buy_text = text(food ? "SHOP_PACK_MEAL" : "SHOP_BUY_ONE", price);
        // Lets the callback update this card's carried count without a rebuild, and do nothing if
        // the label is gone by then.
        ui::ControlRef count = carried;
        ui::Button* buy = add_button(
            actions, buy_text, [this, alive, shop, item, count, answer_in_place, rebuild] {
              if (alive.expired()) return;
              const std::string message = purchase(shop, item);
              // The hut's page also shows rods and fish read while it was built, which the
              // in-place answer does not redraw, so a purchase there rebuilds everything.
              if (shop == FISH_HUT) {
                rebuild(message, STOCK);
                return;
              }
              if (auto* l = dynamic_cast<ui::Label*>(count.get()))
                l->set_text(text("SHOP_BAG_COUNT", std::int64_t(_carried_count(item))));
              answer_in_place(message);
            });
        buy->set_name("Purchase_" + item);
        // The visible wording differs between cards by little more than the price, so the item's
        // name is put in front to tell the buttons apart.
        buy->set_accessible_name(name + "  " + buy_text);
        HudArt::dress_button(buy, !food, {10, 5});
        tag_price(buy, price);
        // Only a dish is served at the table (the same rule as eating there); the seeds and
        // grain on the food shop's shelf are sold to carry away only.
        if (food && Rural::FOOD_ENERGY.contains(item)) {
          // Eating here costs the same as buying to carry. The extra meal tag makes this button
          // depend on appetite as well as copper.
          ui::Button* dine = add_button(actions, text("SHOP_EAT_MEAL", price),
                                        [this, alive, item, answer_in_place] {
                                          if (alive.expired()) return;
                                          answer_in_place(eat_here(item));
                                        });
          dine->set_name("Dine_" + item);
          HudArt::dress_gold_button(dine, {10, 5});
          tag_price(dine, price);
          tag(dine, "meal", item);
        }
        if (touch)
          for (std::size_t i = 0; i < actions->child_count(); ++i)
            if (auto* b = dynamic_cast<ui::Button*>(actions->child(i)))
              b->set_custom_minimum_size({0.0f, 44.0f});
      }
    }
  }
  // The fish market, buying from the bag.
  if (shop == FISH_HUT) {
    // Built even when the bag holds no fish. Together with the tackle section this gives the
    // fishing hut at least two sections, and so it always has tabs.
    ui::VBoxContainer* section = section_card(FISH);
    std::vector<std::pair<std::string, FishQuote>> held;
    for (const VlFish& fish : ConfigDB::tables().tbFish.get_data_list()) {
      // Kinds the player has none of give a count of zero and are left out.
      const FishQuote q = fish_quote(fish.id);
      if (q.count > 0) held.emplace_back(fish.id, q);
    }
    if (held.empty()) {
      SheetKit::empty_state(section, "crucian", text("SHOP_NO_FISH"));
    } else {
      SheetKit::section_title(section, text(FISH));
      for (const auto& [kind, q] : held) {
        ui::VBoxContainer* card = tinted_card(section, "Fish_" + kind, PAPER_FILL, PAPER_EDGE);
        ui::HBoxContainer* head = hbox(card, "Head", 10);
        head->add_child(_icon_slot(kind));
        ui::VBoxContainer* w = words(head);
        plain(w, item_name(kind), "Name", 16, NAME_INK);
        plain(w, text("SHOP_FISH_COUNT", q.count), "Count", 13, HudArt::MUTED);
        const std::string id = kind;
        // Selling needs no copper, so these buttons carry no price tag and the affordability pass
        // leaves them enabled. A sale changes counts and quotes, hence the rebuild.
        ui::Button* one = add_button(head, text("SHOP_FISH_ONE", q.first), [this, alive, id, rebuild] {
          if (!alive.expired()) rebuild(sell_fish(id, false), FISH);
        });
        one->set_name("SellOne_" + kind);
        HudArt::dress_button(one, true, {10, 5});
        one->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
        // With a single fish the second button would do the same as the first, so it appears from
        // two up.
        if (q.count > 1) {
          ui::Button* all =
              add_button(head, text("SHOP_FISH_ALL", q.count, q.all), [this, alive, id, rebuild] {
                if (!alive.expired()) rebuild(sell_fish(id, true), FISH);
              });
          all->set_name("SellStack_" + kind);
          HudArt::dress_gold_button(all, {10, 5});
          all->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
        }
      }
    }
  }
  // 7. The section shown: the asked one when built, else the first.
  std::string current;
  // Build order and tab order differ: recipes are built before stock, but the stock tab comes
  // first. A shop with both that is opened without a section therefore starts on recipes, the
  // second tab.
  if (std::find(page->built.begin(), page->built.end(), section) != page->built.end()) {
    current = section;
  } else if (!page->built.empty()) {
    current = page->built.front();
  }
  // 8.
  _refresh_shop_actions(scroll);
  layer->sundial->update_state(v);
  // 9.
  std::function<void()> refit = fit_trade_sections(list, modal.body);
  // 10. Tabs for two sections or more, in the order the player looks for them.
  const auto show_section = [page](const std::string& key) {
    // Hides every section but the chosen one, then dresses the tabs to match. With one section the
    // tab map is empty and just the first loop has an effect.
    for (const auto& [k, ref] : page->sections)
      if (ui::Control* c = ref.get()) c->set_visible(k == key);
    for (const auto& [k, ref] : page->tabs)
      if (auto* b = dynamic_cast<ui::Button*>(ref.get())) HudArt::dress_button(b, k == key, {16, 7});
  };
  if (page->built.size() > 1) {
    for (const char* key : {STOCK, RECIPES, TACKLE, FISH}) {
      if (!page->sections.contains(key)) continue;
      const std::string k = key;
      ui::Button* tab = SheetKit::tab(tab_row, text(key), k == current,
                                      [this, alive, page, k, show_section, refit] {
                                        if (alive.expired() || !layer) return;
                                        show_section(k);
                                        // A newly chosen section starts at its top, because the
                                        // old offset belonged to other content.
                                        if (auto* s = dynamic_cast<ui::ScrollContainer*>(
                                                page->scroll.get()))
                                          s->set_scroll_vertical(0.0f);
                                        // The refit waits until the current call is over, after
                                        // the change of visibility, and runs at once when there is
                                        // no tree to defer to.
                                        if (engine::SceneTree* tree = layer->tree()) {
                                          tree->call_deferred(refit);
                                        } else {
                                          refit();
                                        }
                                      });
      tab->set_name(key);
      // Registered before show_section runs below, so the first call can already dress the tabs.
      page->tabs[key] = tab;
    }
  }
  tab_row->set_visible(page->built.size() > 1);
  if (!current.empty()) show_section(current);
  // 11.
  if (page->built.empty()) SheetKit::empty_state(list, "grain", text("SHOP_EMPTY_STOCK"));
  // 12. The focus.
  ui::Control* focus = nullptr;
  // With tabs the focus starts on the current one; `current` cannot be empty here because at least
  // two sections were built. With one section or none, the walk takes the first visible control
  // that accepts focus and is not a disabled button, and the close button is the fallback.
  if (page->built.size() > 1) {
    focus = page->tabs[current].get();
  } else {
    each_control(list, [&](ui::Control* c) {
      if (focus || c->focus_mode() == ui::FocusMode::NONE || !c->is_visible_in_tree()) return;
      if (auto* b = dynamic_cast<ui::BaseButton*>(c); b && b->disabled()) return;
      focus = c;
    });
  }
  if (!focus) focus = modal.close_btn;
  if (focus) focus->grab_focus();
  // 13.
  layer->center_panel();
  ui::ControlRef scroll_ref = scroll;
  // Runs after open_shop has returned. A fresh page is just centred again. A kept place needs the
  // layout pass first, and replaces the focus chosen above if an action was remembered.
  const auto settle = [this, alive, scroll_ref, kept] {
    if (alive.expired() || !layer) return;
    layer->center_panel();
    if (kept.empty()) return;
    // The new page has its sizes before the offset and the focus are placed on it.
    if (ui::Gui* gui = layer->gui()) layer->layout(gui->canvas_size());
    _restore_trade_position(scroll_ref, kept);
  };
  // Deferring gives the new controls time to settle into the tree; without a tree the same steps
  // run straight away.
  if (engine::SceneTree* tree = layer->tree()) {
    tree->call_deferred(settle);
  } else {
    settle();
  }
}

}  // namespace vellmar
