// The town's counters and services: the status lines, going in and out of buildings, shop hours,
// stock and prices, buying goods and recipes, a meal at the food shop, the well's water and the
// panel's closing with the keeper's farewell.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_records.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// The stall is an open counter, not a room, so its id takes a path of its own: available_stock
// works out its goods from the village, purchase checks who is selling in place of the room and
// hours, and close_panel gives it its own farewell.
constexpr const char* MORNING_SHOP = "morning_grain";

// Callers must allow for a null row. They read it as no stock, a shop that is not open, hours of
// 00:00 to 00:00, and a discount of 1.0.
const VlTownShop* shop_row(std::string_view shop) {
  return ConfigDB::tables().tbTownShop.get_item(shop);
}

std::vector<std::string> listed_stock(std::string_view shop) {
  const VlTownShop* row = shop_row(shop);
  return row ? row->stock_items : std::vector<std::string>{};
}

// Keeps the order in which goods were first added, so a product reached by two routes keeps its
// earlier place.
void add_once(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Takes minutes counted from midnight: 545 gives 09:05. A closing minute of 1440 reads 24:00
// rather than wrapping to 00:00.
std::string hh_mm(std::int64_t minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", int(minute / 60), int(minute % 60));
  return text;
}

// A Result carries a translation key and arguments for success and refusal alike, so the trading
// methods can return either one as the text to show.
std::string shown(const Result& r) { return engine::format(engine::tr(r.key), r.arguments); }

}  // namespace

// --- Status lines -------------------------------------------------------------------------------

void TownStage::set_status(engine::ui::Label* label, const std::string& text) {
  if (!label) return;
  // The label's offsets stay collapsed at its anchor, so a shorter text shrinks it back.
  if (label->text() != text) label->set_text(text);
  label->show();
}

// Each notice restarts the countdown, even with the same text. tick takes the time off
// message_time and hides the label when it reaches zero.
void TownStage::notice(const std::string& text) {
  if (layer) set_status(layer->message, text);
  message_time = NOTICE_SECONDS;
}

void TownStage::refresh_prompt() {
  if (!layer || !sim) return;
  // 1-2. Where the player is.
  std::string area;
  if (room) {
    // Being in a room is tested first because position_2d then holds room coordinates, which would
    // give a false answer in the street tests below.
    area = plot_title(room_id);
  } else if (position_2d.y < 0.0) {
    area = engine::tr("TOWN_AREA_CAMP");
  } else if (position_2d.x >= TownLayout::river_center(position_2d.y)) {
    // The river's centre is looked up at the player's own y, so the border between market and
    // homes follows the river's bends instead of a fixed x.
    area = engine::tr("TOWN_AREA_MARKET");
  } else {
    area = engine::tr("TOWN_AREA_HOMES");
  }
  const bool shown_hud = !showcase_mode && exploration_hud;
  if (shown_hud) {
    set_status(layer->heading, engine::format(engine::tr("TOWN_LOCATION"), {area}));
  } else {
    layer->heading->hide();
  }
  // 3. The vitals and the sundial.
  layer->vital_hud->set_visible(shown_hud);
  layer->sundial->set_visible(shown_hud);
  if (shown_hud) {
    layer->vital_hud->update_state(*sim);
    layer->sundial->update_state(*sim);
  }
  // 4-5. The target and the prompt, hidden while the controls are held.
  old_prompt = shown_hud ? current_interaction(*this) : engine::Value::object();
  // With the HUD hidden, old_prompt is an empty object and the label is empty too. When only the
  // controls are blocked, old_prompt still holds the current target and just the label on screen
  // is hidden.
  const std::string label = engine::get_text(old_prompt, "label");
  if (!shown_hud || controls_blocked() || label.empty()) {
    layer->prompt->hide();
    return;
  }
  const auto mode = game::Controls::mode();
  const std::string hint = mode == game::Controls::PAD     ? std::string("A")
                           : mode == game::Controls::TOUCH ? engine::tr("INPUT_INTERACT_BUTTON")
                                                           : engine::tr("INPUT_RIGHT");
  set_status(layer->prompt, hint + "  " + label);
}

// --- Rooms --------------------------------------------------------------------------------------

bool TownStage::enter_room(const std::string& plot_id) {
  // 1-2.
  click_walk.clear();
  if (!layout || !paints) return false;
  const PlotRecord* plot = layout->plots.find(plot_id);
  if (!plot || plot->kind.empty()) return false;
  // 3. A shop is entered only in its hours.
  if (!plot->keeper.empty() && !shop_open(plot->id)) {
    // Only a plot with a keeper is held to hours. Homes and other plots without one skip this
    // check and can be entered at any time.
    const auto [opens, closes] = shop_hours(plot->id);
    notice(engine::format(engine::tr("SHOP_CLOSED_HOURS"), {opens, closes}));
    return false;
  }
  // 4.
  if (cue) cue("door_open", {float(position_2d.x), float(height_at(position_2d)),
                             float(position_2d.y)});
  clear_departing_actors();
  last_oar_cycle = -1;
  // 5.
  outdoors_position = position_2d;
  if (outdoors)
    if (engine::Node3D* n = world.node(outdoors)) n->visible = false;
  weather_shown = false;
  // 6. A home is furnished with its household, in timetable order; any other plot with nobody.
  std::vector<std::string> names;
  if (plot->kind == "home" && residents) {
    for (const TownResidentRecord& r : residents->people)
      if (r.home == plot->id) names.push_back(r.name);
  }
  // The old room is released before the new one is made. Assigning over it would build the new
  // room in the same world and space while the old one still stood there.
  room.reset();
  room_id = plot->id;
  room = std::make_unique<TownRoom>(world, space, *paints);
  room->furnish(*plot, names);
  room_limit = room->limit;
  // 7.
  interior = std::make_unique<TownNavigation>();
  // The walking plan comes from the furnished room, so furnish must run before this.
  interior->indoors(room->plan());
  // From here position_2d is in room coordinates. The street position was saved in
  // outdoors_position above for leave_room to restore, and the door cue had to be played earlier,
  // while position_2d and height_at still meant the street.
  position_2d = TownRoom::ENTRY;
  // Zeroing the timer does not hide the label, since tick hides it only when a running countdown
  // ends. The label is therefore hidden by hand.
  message_time = 0.0;
  if (layer && layer->message) layer->message->hide();
  // The camera snaps, as the jump from street to room coordinates would otherwise be shown as a
  // long glide.
  camera_pose(true);
  refresh_residents(*this, 0.0);
  refresh_prompt();
  return true;
}

// Undoes enter_room. close passes false for audible, so a visit that ends indoors makes no door
// sound.
void TownStage::leave_room(bool audible) {
  click_walk.clear();
  if (audible && cue)
    cue("door_close", {float(position_2d.x), 0.0f, float(position_2d.y)});
  // This also clears active_shop and traded, so walking out of a shop ends the trade without the
  // farewell that close_panel gives.
  end_conversation();
  panel_id.clear();
  if (layer) layer->show_panel(false);
  if (dialogue) dialogue->dismiss();
  interior.reset();
  room.reset();
  room_id.clear();
  room_limit.reset();
  if (outdoors)
    if (engine::Node3D* n = world.node(outdoors)) n->visible = true;
  // Restored only after the door cue, which is placed at the indoor position, and before the
  // camera snaps back to the street.
  position_2d = outdoors_position;
  message_time = 0.0;
  if (layer && layer->message) layer->message->hide();
  camera_pose(true);
  if (layer && visible) {
    refresh_residents(*this, 0.0);
    refresh_prompt();
  }
}

// --- Hours, stock and prices -------------------------------------------------------------------

bool TownStage::shop_open(const std::string& shop) const {
  // An empty argument asks about the room the player is in. With no room either, the answer is
  // false.
  const std::string& id = shop.empty() ? room_id : shop;
  if (id.empty()) return false;
  const VlTownShop* row = shop_row(id);
  if (!row) return false;
  const double m = minute(*this);
  // The opening minute counts as open and the closing minute does not. With hours of 480 to 1200,
  // minute 480 is open, 1199.5 is still open and 1200 is closed. The clock keeps its fraction, so
  // the comparison is made in doubles.
  return double(row->open_minute) <= m && m < double(row->close_minute);
}

std::pair<std::string, std::string> TownStage::shop_hours(const std::string& shop) const {
  const VlTownShop* row = shop_row(shop);
  if (!row) return {hh_mm(0), hh_mm(0)};
  return {hh_mm(row->open_minute), hh_mm(row->close_minute)};
}

std::vector<std::string> TownStage::stock_for(const std::string& shop) const {
  return sim ? available_stock(*sim, shop) : std::vector<std::string>{};
}

// Worked out afresh from the village on each call, so new sites, quest counts, skill levels and
// the day show up in the stock at once. It uses no stage state, and a shop without a special rule
// falls through to its table row.
std::vector<std::string> TownStage::available_stock(const Village& village,
                                                    const std::string& shop) {
  std::vector<std::string> out;
  if (shop == MORNING_SHOP) {
    // The stall sells only what the player's own village can already make.
    if (!village.sites("manor").empty()) {
      for (const char* item : {"grain", "ration"})
        if (manor_recipe_unlocked(village, item)) add_once(out, item);
    }
    // Two crops with the same product list it once, and a recipe that is not a crop variety is
    // passed over.
    if (!village.sites("farm").empty()) {
      for (const auto& [crop, materials] : Economy::recipes(village, "farm"))
        if (const Crops::Variety* v = Crops::variety(crop)) add_once(out, v->product);
    }
    return out;
  }
  if (shop == FISH_HUT) {
    // The hut's stock stays empty until the player record says the rod was received, so purchase
    // refuses all its goods until then.
    if (!engine::get_bool(village.player, "received_rod")) return out;
    return listed_stock(shop);
  }
  if (shop == "smith") {
    out = listed_stock(shop);
    // The plain scythe is offered whether or not the table lists it. The gold one needs a depth
    // count of 40 and the iridium one farm level 10, and neither depends on the other.
    add_once(out, "scythe");
    if (Quests::count(village, "depth") >= 40) add_once(out, "gold_scythe");
    if (Skills::level(village.player, "farm") >= 10) add_once(out, "iridium_scythe");
    return out;
  }
  if (shop == "seeds") {
    // The seed shop ignores the table's stock list. Its goods are the crops available on this day,
    // each named with the seed_ prefix.
    for (const std::string& crop : Crops::available(village.day)) add_once(out, "seed_" + crop);
    return out;
  }
  return listed_stock(shop);
}

// The price that purchase and eat_here charge. Fractions are dropped and the result is at least 1:
// a town price of 15 at 0.9 gives 13.5 and so 13, while 1 at 0.9 gives 0.9, which floors to 0 and
// is raised to 1.
std::int64_t TownStage::asking_price(const std::string& shop, const std::string& item) const {
  // Stands in for the village while no visit has set sim, so a price can still be worked out.
  static const Village none;
  const std::int64_t town = Economy::town_price(sim ? *sim : none, item, shop);
  const VlTownShop* row = shop_row(shop);
  const double discount = row ? row->discount : 1.0;
  // The same noise guard as the town price: 15 x 0.9 must stay 13, not fall to 12.
  return std::max<std::int64_t>(1, std::int64_t(std::floor(double(town) * discount + 1e-9)));
}

std::int64_t TownStage::recipe_price(const VlRecipe& row) const {
  static const Village none;
  return Economy::recipe_price(sim ? *sim : none, row);
}

// --- Trading ------------------------------------------------------------------------------------

std::string TownStage::purchase(const std::string& shop, const std::string& item) {
  if (!sim) return engine::tr("TRADE_UNAVAILABLE");
  // 1. At the counter, in its hours.
  if (shop == MORNING_SHOP) {
    // The stall has no room to check, so the player must be talking to its seller. The test for a
    // negative id matters because speaker_id is -1 when nobody speaks, and two unset ids would
    // otherwise match.
    if (active_shop != shop || stall_seller < 0 || speaker_id != stall_seller ||
        !at_morning_stall())
      return engine::tr("TRADE_STALL_CLOSED");
  } else if (room_id != shop || !room || !shop_open(shop)) {
    return engine::tr("TRADE_UNAVAILABLE");
  }
  // 2.
  const std::vector<std::string> stock = stock_for(shop);
  // The stock is worked out again at the moment of sale, so an item from a list drawn earlier is
  // refused if it is no longer offered.
  if (std::find(stock.begin(), stock.end(), item) == stock.end())
    return engine::tr("TRADE_OUT_OF_STOCK");
  // 3-4.
  const Result r = Economy::buy_item(*sim, item, asking_price(shop, item));
  if (r.ok) {
    // Remembered until end_conversation, so that close_panel thanks a customer who bought
    // something, even if a later purchase in the same talk was refused.
    traded = true;
    if (cue) cue("coin", {float(position_2d.x), 0.0f, float(position_2d.y)});
  }
  return shown(r);
}

std::string TownStage::buy_recipe(const std::string& shop, const VlRecipe& row) {
  // Stricter than buying goods in a room: the player must also be talking to this shop's keeper
  // with this shop's panel active.
  if (!sim || active_shop != shop || speaker_id < 0 || speaker_id != shopkeeper() ||
      room_id != shop || !room || !shop_open(shop))
    return engine::tr("TRADE_RECIPE_COUNTER");
  const Result r = Economy::buy_recipe(*sim, shop, row);
  if (r.ok) {
    traded = true;
    if (cue) cue("page", {float(position_2d.x), 0.0f, float(position_2d.y)});
  }
  return shown(r);
}

std::string TownStage::eat_here(const std::string& item) {
  // 1. Only a dish of the open food shop's menu; its seeds and grain are not eaten at the table.
  const std::vector<std::string> menu = listed_stock("food");
  if (!sim || room_id != "food" || !room || !shop_open("food") ||
      std::find(menu.begin(), menu.end(), item) == menu.end() || !Rural::FOOD_ENERGY.contains(item))
    return engine::tr("SHOP_NO_MEAL");
  // 2. The homestead's rule for eating now.
  const engine::Value plan =
      Homestead::prepare_use(*sim, -1, engine::Value{{"item", item}, {"amount", 1}});
  // A message in the plan is the reason eating is refused now, and it is shown as it is. A plan
  // without one must still have the effect eat before any money is taken.
  if (const std::string why = engine::get_text(plan, "message"); !why.empty()) return why;
  if (engine::get_text(plan, "effect") != "eat") return engine::tr("TRADE_UNAVAILABLE");
  // 3-4.
  const std::int64_t price = asking_price("food", item);
  // The last refusal, placed before the payment so that a refused meal costs nothing. With a price
  // of 13, 12 copper is turned away and 13 is enough.
  if (sim->copper < price) return engine::tr("TRADE_SHORT_COINS");
  cash_change(*sim, "cost", -price);
  Homestead::restore_food(sim->player, item);
  traded = true;
  // The story is only queued here, so it does not break in on the open panel; close_panel plays
  // it. Another meal before then just queues the same story again.
  if (engine::get_text(sim->player, "training") != "skip" && !Quests::story_seen(*sim, "S11"))
    pending_shop_story = ShopStory{"S11", engine::Value{{"in_town", true}}, "S11"};
  return engine::format(engine::tr("SHOP_DINED"), {Economy::result_name(item)});
}

void TownStage::fill_can() {
  if (!sim) return;
  engine::Value& bar = sim->player["hotbar"];
  const engine::Value held = hotbar_item(*sim);
  ItemPieceRecord* can = held.is_object() && engine::get_text(held, "item") == "watering_can"
                             ? Grid::find_piece(bar, int(engine::get_int(held, "id")))
                             : nullptr;
  // Covers an empty hand, another item in hand, and a can whose id is not found in the hotbar.
  if (!can) {
    notice(engine::tr("先把水壶放进快捷栏并选中。"));
    return;
  }
  (*can)["water"] = ConfigDB::cfg().water_can_capacity;
  // The can was changed in place through the pointer into the hotbar, so the revision is raised by
  // hand to mark the change.
  ++sim->inventory_revision;
  notice(engine::tr("已从井里打满水。"));
}

// --- Closing the panel ------------------------------------------------------------------------

void TownStage::close_panel() {
  // 1.
  panel_id.clear();
  if (layer) layer->show_panel(false);
  // 2. The gift picker goes back to the page that offered it.
  if (bag_gift_picker) {
    // This branch returns early, so closing the picker skips the shop clean-up and the farewell
    // below.
    forget_gift_picker();
    if (!bag_gift_return.empty()) panel_id = bag_gift_return;
    else if (speaker_id >= 0 && !bag_gift_page.text.empty()) say(bag_gift_page);
    return;
  }
  // 3.
  const bool shop_panel = !active_shop.empty();
  // Whether this was a shop's panel is noted just above, because the farewell still needs to know
  // after active_shop is cleared.
  active_shop.clear();
  selected_tackle_rod_id = -1;
  selected_tackle_rod_board.clear();
  // 4. A story the purchase unlocked plays now, in place of the farewell.
  if (pending_shop_story) {
    // The story is taken out and the slot emptied before it plays, so closing a panel again cannot
    // start it twice. The talk ends first, which also clears the speaker and the traded mark.
    const ShopStory story = std::move(*pending_shop_story);
    pending_shop_story.reset();
    end_conversation();
    play_town_story(story.id, story.ctx, story.seen_key);
    return;
  }
  // 5. The keeper's farewell.
  if (!shop_panel || speaker_id < 0 || !residents ||
      speaker_id >= std::int64_t(residents->people.size()))
    return;
  // speaker_id is an index into the residents' list, which is why both its ends are checked above.
  const TownResidentRecord& who = residents->people[std::size_t(speaker_id)];
  // The stall is recognised by speaker_shop, since active_shop has already been cleared by this
  // point.
  const char* line = !traded                        ? "随便看看不打紧，下个集日再来逛逛呀。"
                     : speaker_shop == MORNING_SHOP ? "多谢照顾！东西都给您包好了，路上拿稳。"
                                                    : "多谢惠顾，您慢走，欢迎再来！";
  const std::string text = engine::tr(line);
  say(text);
  if (dialogue) {
    framework::DialoguePageRecord page;
    page.who = who.id;
    page.speaker = TownSocial::name_text(engine::Value{{"id", who.id}});
    page.text = text;
    page.choices = std::vector<framework::DialogueChoiceRecord>{{"farewell", engine::tr("告辞"), {}}};
    dialogue->play({page});
  }
}

}  // namespace vellmar
