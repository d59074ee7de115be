// What the player's interaction in the market town leads to: the targets carried out (doors,
// bedrooms, notices, desks, the gate, talks), whether the controls are held, the exploration
// display, the shortcut books, and the ways about (pace, click routes, who may be spoken to).
#include "game/vellmar/town/stage/town_stage.hpp"

#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_records.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/town/stage/town_intent_overlay.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_pets.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_plan.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Turns a chosen target into its effect: visit() reads the target's kind and passes it to the
// handler for a door, bedroom, notice, gate, desk or talk. Leaving a room, or entering one whose
// door is not refused, goes through travel_to(), which runs the arrival step at once when the host
// offers no travel. controls_blocked() joins the host's answers with the stage's own flags, and a
// host callback that is not set counts as no. The queries at the end take a null room to mean
// outdoors, and walk_to() leaves its route in click_walk.
bool asks(const std::function<bool()>& f) { return f && f(); }

}  // namespace

// --- Controls and the exploration display --------------------------------------------------------

bool TownStage::controls_blocked() const {
  // A dialogue already sliding away holds nothing.
  return asks(host.mailbox_shown) || asks(host.village_book_open) || asks(host.fishing_shown) ||
         blocked || speaker_id >= 0 || playing_story || _story_in_fade ||
         !panel_id.empty() || (layer && layer->panel->visible()) ||
         (dialogue && dialogue->visible() && !dialogue->closing()) || (host.book_page && !host.book_page().empty()) ||
         asks(host.travel_shown);
}

// Stores the request in exploration_hud as given, then derives each part from it. Showcase mode
// keeps the belt but hides the vitals, the sundial, the dock and the intent overlay, and the
// stage's own visible flag must be set for any of them to appear.
void TownStage::set_exploration_hud_visible(bool active) {
  exploration_hud = active;
  const bool play = active && !showcase_mode;
  if (belt) belt->set_visible(active && visible);
  // The belt is switched above this check, so it follows the request even while no layer exists.
  if (!layer) return;
  layer->vital_hud->set_visible(play && visible);
  layer->sundial->set_visible(play && visible);
  layer->shortcut_dock->set_visible(active && !showcase_mode && visible);
  layer->intent_overlay->set_visible(play && visible);
  // The heading and the prompt come back with the next refresh of the prompt.
  if (!active) {
    layer->heading->hide();
    layer->prompt->hide();
  }
}

// Stricter than the switch above, since blocked controls hide the overlay here too. Both methods
// write the same visibility, so the later call decides.
void TownStage::_sync_intent_visibility() {
  if (layer) layer->intent_overlay->set_visible(initialized && !showcase_mode && !controls_blocked());
}

// Titles are compared with the literal Chinese text, so callers must pass them untranslated. While
// the controls are blocked nothing happens and opened_shortcut keeps its old value. A title that
// is neither of the two special ones goes to the host as a tab name.
void TownStage::open_shortcut(const std::string& title) {
  if (controls_blocked()) return;
  opened_shortcut = title;
  if (title == "行囊") {
    if (host.open_pack) host.open_pack();
  } else if (title == "乡识") {
    show_friends();
  } else if (host.change_tab) {
    host.change_tab(title);
  }
}

// --- Carrying out a target -----------------------------------------------------------------------

namespace {

// The deepest floor of the mountain reached so far; 0 before the first expedition.
std::int64_t deepest_floor(const Village& v) {
  const engine::Value* survey = engine::find(v.player, "range_survey");
  return survey ? engine::get_int(*survey, "deepest", 0) : 0;
}

// Both the hunters' desk and the gate ask this before playing a story; with the guide skipped they
// go straight to the trade.
bool skipping_guide(const Village& v) { return engine::get_text(v.player, "training") == "skip"; }

// What a plot is for, in the player's language where the plot's use has a translation.
std::string plot_use(const PlotRecord& plot) {
  // The key is the prefix plus the plot's id in capitals, so yard looks up TOWN_PLOT_USE_YARD.
  std::string key = "TOWN_PLOT_USE_";
  // The cast matters because toupper() is undefined for negative values, which a plain char can
  // hold.
  for (const char c : plot.id) key += char(std::toupper(static_cast<unsigned char>(c)));
  const std::string text = engine::tr(key);
  // Getting the key itself back means there is no translation, and the plot's own text stands in.
  return text == key ? plot.use : text;
}

}  // namespace

// The target is an object with a kind and, for some kinds, an id whose type depends on the kind: a
// number for pet, bedroom and talk, a string for door, and a pair of coordinates for sign. A
// missing number is read as -1. An unknown kind does no more than clear the message below.
void TownStage::visit(const engine::Value& target) {
  if (!target.is_object() || target.empty()) return;
  if (layer && layer->message) {
    layer->message->hide();
    message_time = 0.0;
  }
  const std::string kind = engine::get_text(target, "kind");
  const engine::Value* id = engine::find(target, "id");
  if (kind == "pet") {
    stop_hero_motion(*this);
    greet_street_pet(*this, int(engine::get_int(target, "id", -1)));
  } else if (kind == "exit") {
    // The room is left in the arrival step, so it stays in place until the travel calls back.
    travel_to("market", [this] { leave_room(); });
  } else if (kind == "range") {
    open_mine_stops();
  } else if (kind == "hunters") {
    // The story comes first only when the guide is on, its mail has arrived and it has not been
    // seen. The desk is passed along as the follow-up, so both branches lead to it.
    if (sim && !skipping_guide(*sim) && Quests::has_mail(*sim, "initiation") &&
        !Quests::story_seen(*sim, "S21")) {
      play_town_story("S21", engine::Value::object(), "S21", [this] { hunter_desk(); });
    } else {
      hunter_desk();
    }
  } else if (kind == "barter") {
    visit_gate();
  } else if (kind == "quest_board") {
    open_quest_board();
  } else if (kind == "water") {
    fill_can();
  } else if (kind == "door") {
    visit_door(id && id->is_string() ? id->get<std::string>() : std::string());
  } else if (kind == "inside") {
    visit_notice();
  } else if (kind == "bedroom") {
    visit_bedroom(int(engine::get_int(target, "id", -1)));
  } else if (kind == "sign") {
    std::string text;
    if (id && id->is_array() && id->size() == 2) {
      // A sign is identified by its position, matched within 1e-6 on each axis instead of by exact
      // equality. When no waypost matches, the notice still opens with the heading and an empty
      // text.
      const MapPoint at{engine::to_real((*id)[0]), engine::to_real((*id)[1])};
      for (const TownPlan::Waypost& w : TownPlan::WAYPOSTS)
        if (std::abs(w.at.x - at.x) < 1e-6 && std::abs(w.at.y - at.y) < 1e-6) text = w.text;
    }
    read_notice(std::string(TownPlan::WAYPOST_HEADING), text);
  } else if (kind == "talk") {
    speak(engine::get_int(target, "id", -1), false);
  }
}

// The host takes over the arrival step and decides when it runs, so callers must not count on it
// having run when this returns. Without a host it runs before the return, and an empty step is
// then skipped.
void TownStage::travel_to(const std::string& destination, std::function<void()> arrive) {
  if (host.travel) {
    host.travel(destination, std::move(arrive));
  } else if (arrive) {
    arrive();
  }
}

void TownStage::visit_gate() {
  if (!sim) return;
  Village& v = *sim;
  // 1. From the hunters' day on, the first meeting hands over the sword.
  if (v.day >= Hunter::DAY && !Hunter::unlocked(v)) {
    // This meeting ends with the sword; the stories and the desk wait for a later visit.
    grant_hunter_sword_at_gate();
    return;
  }
  const auto desk = [this] { hunter_desk({}, true); };
  // 2-3. The deeper stories first, each once, unless the player skips the guide.
  const std::int64_t deepest = deepest_floor(v);
  if (!skipping_guide(v)) {
    // The deeper floor is tested first. With a deepest floor of 130 and neither story seen, S26
    // plays now, and S22 gets its turn on a later visit once S26 counts as seen. With 50 only S22
    // qualifies, and with 40 neither does.
    for (const auto& [floor, story] : {std::pair<std::int64_t, const char*>{120, "S26"},
                                       std::pair<std::int64_t, const char*>{41, "S22"}}) {
      if (deepest >= floor && !Quests::story_seen(v, story)) {
        play_town_story(story, engine::Value::object(), story, desk);
        return;
      }
    }
  }
  // 4.
  desk();
}

// A plot with a kind has an interior to enter. One without has only a text to read, except the
// yard, which opens the well's panel. An id that is not in the layout is ignored.
void TownStage::visit_door(const std::string& plot_id) {
  const PlotRecord* plot = layout ? layout->plots.find(plot_id) : nullptr;
  if (!plot) return;
  if (!plot->kind.empty()) {
    // A closed shop refuses at its door with its hours, under no transition.
    if (!plot->keeper.empty() && !shop_open(plot->id)) {
      enter_room(plot->id);
      return;
    }
    // The test for food stands first, so that plot gets the meal transition whether or not it has
    // a keeper.
    const char* fan = plot->id == "food" ? "meal" : !plot->keeper.empty() ? "market" : "room";
    // The arrival step captures its own copy of the id, because the host may run it after this
    // method has returned.
    const std::string id = plot->id;
    travel_to(fan, [this, id] { enter_room(id); });
    return;
  }
  if (plot->id == "yard") {
    open_well_yard(*plot);
    return;
  }
  read_notice(plot_title(plot->id), plot_use(*plot));
}

void TownStage::open_well_yard(const PlotRecord& plot) {
  if (!layer) return;
  const LedgerModal modal = _begin_ledger_modal(plot_title(plot.id), engine::tr("TOWN_YARD_SUBTITLE"),
                                                engine::tr("TOWN_YARD_CLOSE"), {540.0f, 270.0f}, true);
  if (!modal.body) return;
  engine::ui::VBoxContainer* card = SheetKit::card(modal.body);
  engine::ui::Label* use = SheetKit::label(card, plot_use(plot), 15);
  use->set_name("YardUse");
  // The text has already been through plot_use(), so the label must not translate it again.
  use->set_auto_translate(false);
  use->set_autowrap(true);
  engine::ui::Button* draw = SheetKit::small_button(
      card, engine::tr("TOWN_YARD_DRAW"),
      [this] {
        fill_can();
        close_panel();
      },
      "jade");
  draw->set_name("DrawWater");
  // Centred at once and again once the frame has laid it out.
  layer->center_panel();
  ledger_town().center_panel();
}

// In a room with a keeper the notice stands for the keeper: it starts the talk, or says the keeper
// is away when shopkeeper() finds nobody. Other rooms show the plot's use, and homes add their
// residents and ties.
void TownStage::visit_notice() {
  const PlotRecord* plot = layout && room ? layout->plots.find(room_id) : nullptr;
  if (!plot) return;
  if (!plot->keeper.empty()) {
    const int keeper = shopkeeper();
    if (keeper >= 0) {
      speak(keeper, false);
    } else {
      notice(engine::tr("TOWN_KEEPER_AWAY"));
    }
    return;
  }
  std::string note = plot_use(*plot);
  if (plot->kind == "home") note += "\n\n" + plot->residents + "。" + plot->ties + "。";
  read_notice(plot_title(plot->id), note);
}

// Toggles one bedroom door. The refusals come first, the bolt before the doorway, and an index
// outside the room's list is ignored.
void TownStage::visit_bedroom(int index) {
  if (!room || index < 0 || index >= int(room->bedrooms.size())) return;
  BedroomRecord& bed = room->bedrooms[std::size_t(index)];
  const bool inside = TownRoom::inside_bedroom(position_2d, bed);
  // 1. A bolted door opens only from within.
  if (bed.locked && !inside) {
    notice(engine::format(engine::tr("TOWN_ROOM_BOLTED"), {room_owner(index)}));
    return;
  }
  // 2. A door is not shut on the player standing in it.
  if (bed.open && std::abs(position_2d.y - bed.point.y) <= DOORWAY_CLEARANCE) {
    // Only the distance along y counts, and only for an open door, so standing close never
    // prevents opening one.
    notice(engine::tr("TOWN_DOORWAY_CLEAR"));
    return;
  }
  // 3.
  room->set_open(bed, !bed.open);
}

// The hero is stopped and the prompt hidden even when there is no dialogue to play. The notice is
// a single page whose title takes the speaker's place.
void TownStage::read_notice(const std::string& title, const std::string& text) {
  stop_hero_motion(*this);
  if (layer && layer->prompt) layer->prompt->hide();
  if (!dialogue) return;
  framework::DialoguePageRecord page;
  page.speaker = title;
  page.text = text;
  page.choices = std::vector<framework::DialogueChoiceRecord>{{"farewell", engine::tr("TOWN_NOTICE_DONE"), {}}};
  dialogue->play({page});
}

// --- Who keeps, who sleeps, who may be spoken to ------------------------------------------------

std::string TownStage::room_owner(int bedroom) const {
  // The name is looked up by room id and bedroom index, so bedroom 2 of a room called home asks
  // for home_2.
  return TownSocial::name_text(
      engine::Value{{"id", engine::format("%s_%d", {room_id, std::int64_t(bedroom)})}});
}

// Answers with the keeper's index in the residents' list, or -1. The search runs over actor_nodes,
// so a keeper who has no figure on the stage is not found even while the shop is open.
int TownStage::shopkeeper() const {
  if (!room || !layout || !shop_open()) return -1;
  const PlotRecord* plot = layout->plots.find(room_id);
  if (!plot || plot->keeper.empty() || !residents) return -1;
  for (const auto& [index, node] : actor_nodes) {
    (void)node;
    if (index >= 0 && index < int(residents->people.size()) &&
        residents->people[std::size_t(index)].id == plot->keeper)
      return index;
  }
  return -1;
}

// True only outdoors, with a seller present, during market hours and near the grain stall. The
// closing minute itself no longer counts.
bool TownStage::at_morning_stall() const {
  if (room || stall_seller < 0) return false;
  const double m = minute(*this);
  if (m < TownResidents::MARKET_START() || m >= TownResidents::MARKET_END()) return false;
  const MapPoint c = TownLayout::GRAIN_STALL, s = TownLayout::STALL_SIZE;
  // The stall's position is its centre, so half the size is taken off to get the corner before the
  // area is widened for reach.
  const MapRect r = MapRect{{c.x - s.x / 2.0, c.y - s.y / 2.0}, s}.grown(0.73);
  const MapPoint p = position_2d;
  return p.x >= r.left() && p.x < r.right() && p.y >= r.top() && p.y < r.bottom();
}

// Builds the same shape that visit() reads for a talk, plus the label of the prompt. An index
// outside the list still gives a target, with an empty name in its label.
engine::Value TownStage::talk_target(int resident) const {
  engine::Value t = engine::Value::object();
  t["kind"] = "talk";
  t["id"] = std::int64_t(resident);
  std::string name;
  if (residents && resident >= 0 && resident < int(residents->people.size()))
    name = TownSocial::name_text(engine::Value{{"id", residents->people[std::size_t(resident)].id}});
  t["label"] = engine::format(engine::tr("TOWN_TALK_PROMPT"), {name});
  return t;
}

// Outdoors nobody is ruled out. Indoors the limit applies only to a resident who lives in this
// room and whose slot names one of its bedrooms; visitors and residents without such a slot can be
// spoken to.
bool TownStage::awake_and_accessible(int resident) const {
  if (!room) return true;
  if (!residents || resident < 0 || resident >= int(residents->people.size())) return false;
  const TownResidentRecord& r = residents->people[std::size_t(resident)];
  if (r.home != room_id) return true;
  if (r.slot < 0 || r.slot >= int(room->bedrooms.size())) return true;
  const BedroomRecord& bed = room->bedrooms[std::size_t(r.slot)];
  if (!bed.locked) return true;
  // Behind a bolted door only a figure already out of its bedroom can be spoken to.
  const auto at = actor_points.find(resident);
  return at != actor_points.end() && !TownRoom::inside_bedroom(at->second, bed);
}

// --- The ways about --------------------------------------------------------------------------

double TownStage::travel_rate() const { return room ? 1.0 : rate_at(position_2d); }

// Looks for a bridge first, then the ground kind of the cell, and falls back to 1.0 when the kind
// has no entry in the speed table.
double TownStage::rate_at(MapPoint p) const {
  if (!layout) return 1.0;
  if (layout->cross_at(p).size.x > 0) return ConfigDB::cfg().bridge_speed;
  const Cell cell = TownLayout::cell_from(p.x, p.y);
  // A negative index means the cell lies outside the plan, where the ground kind is computed from
  // the cell instead of read from the layout.
  const int i = layout->index(cell);
  const int kind = i >= 0 ? layout->ground[std::size_t(i)] : TownLayout::outside_ground(cell);
  const auto at = Catalog::SPEED.find(kind);
  return at == Catalog::SPEED.end() ? 1.0 : at->second;
}

// The old route is dropped before any check, so a refused click also ends the walk in progress. A
// landmark may lie on unwalkable ground: it skips the test here, and the flag is passed on to the
// path search. True means that a route with at least one point was found.
bool TownStage::walk_to(MapPoint point, bool landmark) {
  click_walk.clear();
  if (!landmark && !walkable(*this, point)) return false;
  if (room && !interior) return false;
  const TownNavigation& nav = room ? *interior : streets;
  // The doors open now let the route through.
  if (room) interior->indoors(room->plan());
  std::vector<MapPoint> path = nav.path(position_2d, point, landmark);
  click_walk.points = std::move(path);
  return !click_walk.points.empty();
}

}  // namespace vellmar
