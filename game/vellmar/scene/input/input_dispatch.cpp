// The village's input handler: every event is offered first to the open screens, dialogues and
// modes in a fixed order, and only then do key presses become game commands (hotbar, pages, the
// pack, the tool, interacting, placing). Pad and touch buttons arrive as the same keys.
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/fields/field_book.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::InputEvent;
using engine::InputType;
using game::Controls;

namespace {

// Each event passes through _input, which first settles the pending click job and the release of
// held work, then asks _owners, and goes on to _key_commands only if no owner took it. In _owners
// the order of the checks is the priority, and returning true ends the handling here. Marking the
// event as handled for the rest of the tree is a separate step, _consume(), and many branches end
// the handling without it. The flag tool_held is shared: _tool_key sets it, and releases and
// hotbar changes clear it.
bool shown(const engine::ui::Control* c) { return c != nullptr && c->visible(); }

bool pack_key(int key) { return key == engine::KEY_E || key == engine::KEY_B; }

bool is_road(const std::string& tool) {
  return std::find(Village::ROAD_KINDS.begin(), Village::ROAD_KINDS.end(), tool) !=
         Village::ROAD_KINDS.end();
}

}  // namespace

// Compares the key with each bound key name in turn; the first match wins. An empty string means
// that the key opens no page, and callers test for that.
std::string page_for_key(int command) {
  for (const auto& [key, page] : VillageScene::PAGE_BINDINGS)
    if (int(engine::key_from_name(key)) == command) return page;
  return {};
}

// Slots count from 0 along the number row: 1 gives 0, 9 gives 8, then 0, minus and equals give 9,
// 10 and 11. Any other key gives -1, so callers test for 0 or more.
int hotbar_slot_for_key(int command) {
  if (command >= engine::KEY_1 && command <= engine::KEY_9) return command - engine::KEY_1;
  if (command == engine::KEY_0) return 9;
  if (command == engine::KEY_MINUS) return 10;
  if (command == engine::KEY_EQUAL) return 11;
  return -1;
}

void VillageScene::_consume() {
  // The scene may be outside a tree, and then there is nothing to mark.
  if (tree()) tree()->set_input_as_handled();
}

bool VillageScene::_is_cancel(const InputEvent& event) const { return is_cancel_command(event); }

void VillageScene::_input(InputEvent& event) {
  const bool key = event.type == InputType::KEY;
  const bool button = event.type == InputType::MOUSE_BUTTON;
  // Any key press or a press of another mouse button than the left drops the pending click job.
  if (village_click.has_pending() &&
      ((key && event.pressed) ||
       (button && event.pressed && event.button != engine::MOUSE_BUTTON_LEFT)))
    village_click.cancel();
  // The release of the key or button that holds work always reaches the hold, whoever owns the
  // event below.
  if (held_work_source != 0 && !event.pressed) {
    if (key)
      release_work_hold(Controls::command_key(event),
                        event.canceled || event.has_mark(game::MARK_COMMAND_CANCELED));
    else if (button)
      release_work_hold(event.button, event.canceled);
  }
  if (_owners(event)) return;
  _key_commands(event);
}

bool VillageScene::_owners(InputEvent& e) {
  const bool cancel = _is_cancel(e);
  const bool key = e.type == InputType::KEY;
  // Leaves out key repeats, so a key held down can't open and close a screen over and over.
  const bool press = key && e.pressed && !e.echo;
  const int command = key ? Controls::command_key(e) : 0;
  const bool fishing = shown(fishing_panel);
  // Lets a branch act, consume and return true in one statement through the comma operator.
  auto take = [this] {
    _consume();
    return true;
  };
  if (play_opening_on_mount) return true;  // 1
  if (shown(mailbox_view)) {               // 2
    // Cancel closes the open mailbox with its slide; a view merely shown hides at once.
    if (cancel) {
      if (mailbox_view->opened()) mailbox_view->dismiss();
      else mailbox_view->hide();
      _consume();
    }
    return true;
  }
  if (control_guide && control_guide->opened) {  // 3
    if (cancel || (press && command == engine::KEY_F1)) {
      control_guide->dismiss();
      _consume();
    } else if (key && !page_for_key(command).empty()) {
      _consume();  // the book must not open behind the guide
    }
    return true;
  }
  if (manor_stage && manor_stage->waiting_for_checkpoint) return true;  // 4
  // Unlike the modal checks around it, the lesson stops only the events it handles itself; the
  // others go on down the list.
  if (hotbar_tutorial && hotbar_tutorial->handle_input(e)) return take();
  if (demolish_modal) {  // 6
    if (cancel) _close_demolish_confirm(), _consume();
    return true;
  }
  if (order_modal) {  // 7
    if (cancel) _close_order_modal(), _consume();
    return true;
  }
  if (atlas_overlay) {  // 8
    if (cancel) close_atlas_overlay(), _consume();
    return true;
  }
  // Fishing is let through here and in the town check below, so that its own branch can take the
  // cancel.
  if (expedition_book_open() && !fishing) {  // 9
    if (shown(travel_fan) || expedition->depth <= 0 || expedition->dialogue_visible() ||
        game_paused())
      return true;
    // With a page open, cancel or a pack key closes it; with none open, a pack key opens the
    // expedition's own pack.
    if (!tab.empty()) {
      if (cancel || (press && pack_key(command))) change_tab(""), _consume();
    } else if (press && pack_key(command)) {
      expedition->open_personal_pack();
      _consume();
    }
    return true;
  }
  if (shown(travel_fan) || (visiting_town() && !fishing)) return true;  // 10
  // Keys typed into a text field must not turn into commands. Cancel is exempt, so the screen
  // around the field can still be closed.
  if (key && !cancel && text_entry_focused()) return true;              // 11
  // Doesn't return: letting go of the left button ends the held tool, and the event still goes on
  // to the owners below.
  if (e.type == InputType::MOUSE_BUTTON && !e.pressed && e.button == engine::MOUSE_BUTTON_LEFT)
    tool_held = false;  // 12
  // While the game is paused, fishing still owns the event but cancel doesn't end it.
  if (fishing) {        // 13
    if (cancel && !game_paused()) finish_fishing(engine::tr("FISH_CANCELLED")), _consume();
    return true;
  }
  if (battle_report) {  // 14
    if (cancel) close_battle_report(), _consume();
    return true;
  }
  if (coastal_watch && coastal_watch->road && press && _coast_road_keys(e, command))
    return true;  // 15
  bool road_cancel = false;
  if (coastal_watch && cancel) {  // 16
    // Cancel closes an open gate panel first; leaving the watch takes another press.
    if (coastal_watch->close_gate_panel()) return take();
    if (!coastal_watch->road) {
      // During combat the cancel is swallowed, so the player can't leave for home in the middle of
      // a match.
      if (engine::get_text(Defense::state(*sim_)["match"], "phase") == "combat") return true;
      // The watch is closed by the callback given to the travel, not by this branch itself.
      travel_fan->travel(
          "home", [this] { close_coastal_watch(); }, HOME_HOLD);
      return take();
    }
    road_cancel = true;  // the road's cancel goes on past the watch
  }
  // Everything else stops at the watch. Only a cancel on the road passes, so that the story,
  // dialogue and book checks below can still answer it.
  if (coastal_watch && !road_cancel) {  // 17
    if (coastal_watch->road && press && command == engine::KEY_C) {
      // The selected item is eaten if it can be; the tool is cast only when nothing was eaten.
      if (!toolbar->eat_selected()) coastal_watch->road->cast_tool();
      _consume();
    }
    return true;
  }
  if (stage_initial_terrain || cinema_active()) return true;  // 18
  if (story_director && story_director->active) {           // 19
    if (cancel) story_director->cancel_or_advance(), _consume();
    return true;
  }
  // A manor in "home" mode isn't an owner: its events go on, and _key_commands handles them.
  if (manor_stage && manor_stage->visible() && manor_stage->mode != "home") return true;
  if (shown(pet_dialogue)) {  // 21
    if (cancel) pet_dialogue->dismiss(), _consume();
    return true;
  }
  if (shown(hunter_dialogue)) {  // 22
    if (cancel) {
      // The first cancel finishes text that is still being revealed, and the next one moves the
      // talk on.
      if (!hunter_dialogue->finish_reveal()) hunter_dialogue->advance();
      _consume();
    }
    return true;
  }
  // From here on a branch takes only its own cancel or key and leaves other events to
  // _key_commands, while the dialogues above block everything.
  if (shown(merchant_dialogue) && cancel) return merchant_dialogue->dismiss(), take();
  if (village_book && cancel) {  // 24
    // An open field book steps back first, and the village book closes only when there was no step
    // to take.
    if (!(field_book() && field_book()->back())) close_village_book();
    return take();
  }
  if (press && command == engine::KEY_F1 && !game_paused()) return toggle_control_guide(), take();
  if (shown(people_book) && cancel) return close_people_book(), take();
  if (tab == "行囊" && shown(pack_view) && (cancel || (press && pack_key(command))))
    return change_tab(""), take();
  if (fitting && cancel) return close_fitting(), take();
  if (building_book && !building_book->mode.empty() && cancel) return building_book->go_back(), take();
  if (shown(ship_trade) && cancel) return ship_trade->dismiss(), take();
  // Last in the list, so cancel drops a placement only after every open screen has had its turn.
  if (!tool_.empty() && cancel) return cancel_placement(), take();  // 31
  return false;
}

// Returns true only for a key it has used. False sends the press back to _owners, where the watch
// deals with C and cancel.
bool VillageScene::_coast_road_keys(InputEvent& e, int key) {
  CoastRoad& road = *coastal_watch->road;
  const bool cancel = _is_cancel(e);
  const bool gear = road.can_use_gear();
  // Closing a page works without gear; opening the pack on the next line needs it.
  if (!tab.empty() && (pack_key(key) || cancel)) return change_tab(""), _consume(), true;
  if (tab.empty() && pack_key(key) && gear) return open_pack(), _consume(), true;
  if (key == engine::KEY_F1 && (gear || (control_guide && control_guide->opened)))
    return toggle_control_guide(), _consume(), true;
  // Everything below acts on the road or the pack, so it waits until gear may be used.
  if (!gear) return false;
  if (key == engine::KEY_X && road.near_gate) return road.rebuild(), _consume(), true;
  if (const std::string page = page_for_key(key); !page.empty())
    return change_tab(page), _consume(), true;
  if (const int slot = hotbar_slot_for_key(key); slot >= 0)
    return hotbar_select(*sim_, slot), _consume(), true;
  return false;
}

void VillageScene::_key_commands(InputEvent& e) {
  if (e.type != InputType::KEY || e.echo || !view3d) return;
  const int key = Controls::command_key(e);
  // C is the one key whose release matters here, because it may be holding a tool.
  if (!e.pressed) {
    if (key == engine::KEY_C) tool_held = false;
    return;
  }
  const bool cancel = _is_cancel(e);
  // Comes before the modal and pause checks, so an open page can always be closed.
  if (!tab.empty() && (pack_key(key) || cancel)) return change_tab(""), _consume();
  // With a page of the book open and nothing else over the village, a page key does what its
  // button beside the book does: it turns to its page, or closes the book on its own page.
  if (!tab.empty() && !game_paused() && !has_world_modal(false, true) &&
      !(manor_stage && manor_stage->visible())) {
    if (const std::string page = page_for_key(key); !page.empty())
      return change_tab(page), _consume();
  }
  if (manor_stage && manor_stage->visible()) {
    // With the manor on screen the pack is the only command, and only while the player is inside,
    // no rescue is running and nothing modal is open. The return below keeps village keys from
    // acting outside.
    if (pack_key(key) && player_inside_manor() && !rescue_in_progress && !has_world_modal())
      open_pack(), _consume();
    return;
  }
  const bool modal = has_world_modal();
  const bool paused = game_paused();
  // Enter confirms roads only. This and the flip keys must come before the check that stops every
  // command while a tool is chosen.
  if ((key == engine::KEY_ENTER || key == engine::KEY_KP_ENTER) && is_road(tool_) && !modal &&
      !paused)
    return _confirm_pending_placement(), _consume();
  if ((key == engine::KEY_F || key == engine::KEY_R) && !tool_.empty() && !modal && !paused)
    return _flip_placement(), _consume();
  // Past this point no tool is chosen, nothing modal is open and the game is running; the commands
  // below rely on that.
  if (modal || !tool_.empty() || paused) return;
  if (key == engine::KEY_DELETE && field_removal && field_removal->nearby() >= 0)
    return field_removal->begin(), _consume();
  if (key == engine::KEY_G && field_removal && field_removal->open_management()) return _consume();
  if (const int slot = hotbar_slot_for_key(key); slot >= 0) {
    // A held tool and a pending click job belong to the old slot, so both are dropped before the
    // selection changes.
    tool_held = false;
    village_click.cancel();
    hotbar_select(*sim_, slot);
    if (toolbar) toolbar->refresh();
    return _consume();
  }
  if (const std::string page = page_for_key(key); !page.empty())
    return change_tab(page), _consume();
  switch (key) {
    case engine::KEY_F: {
      // F has a fixed preference: something to pick up, then a craft station to work at, and with
      // neither in reach the quest page.
      const engine::Value pile = pioneer.nearest_target(-1, "pickup");
      if (pile.is_object() && !pile.empty()) {
        interact(pile, engine::KEY_F);
      } else if (const engine::Value station = pioneer.nearest_target(-1, "craft");
                 station.is_object() && !station.empty()) {
        begin_work_hold("station", int(engine::get_int(station, "id", -1)), engine::KEY_F, false);
      } else {
        change_tab("任务");
      }
      return _consume();
    }
    case engine::KEY_E:
    case engine::KEY_B:
      return open_pack(), _consume();
    case engine::KEY_C:
      return _tool_key(e);
    case engine::KEY_X:
      return interact(interaction_target("interact"), engine::KEY_X), _consume();
    default:
      return;
  }
}

void VillageScene::_tool_key(InputEvent& e) {
  village_click.cancel();
  const std::string item = equipped_item();
  // Without a map frame the pointer falls back to the origin.
  tool_pointer = map_frame ? Controls::local_pointer(*map_frame) : engine::ui::vec2{0.0f};
  engine::ui::vec2 cast = tool_pointer;
  // Aiming by facing works out the cast from the player's direction, an angle in radians. A facing
  // of 0 gives the direction (0, 1), straight along the map's y axis.
  if (item == "fishing_rod" && Controls::facing_aim(&e)) {
    const double facing = engine::get_real(sim_->player, "facing", 0.0);
    const MapPoint bank = pioneer.point();
    const Fishing::CastPoint water = Fishing::terrain_cast_point(
        {bank.x, 0.0, bank.y}, {std::sin(facing), std::cos(facing)}, cast_terrain());
    // The projection may give no point; the cast then stays at the pointer.
    if (const auto at = view3d->project({water.x, IsometricView::WATERLINE, water.z})) cast = *at;
  }
  const int plot = ground_tool_target(cast, item);
  const bool food = Rural::FOOD_ENERGY.contains(item);
  const int order = _nearby_build_order();
  // A build order in reach takes the key unless the item is a rod or food, or the tool has work on
  // the target plot. With plot at -1 the order is worked; with a plot the tool can be applied to,
  // the tool wins.
  if (order >= 0 && item != "fishing_rod" && !food && (plot < 0 || !can_apply_tool(plot, item))) {
    begin_work_hold("order", order, engine::KEY_C, false);
    return _consume();
  }
  // Must be set before the tool is used. Food never counts as held, so holding the key doesn't
  // mark it for repeating.
  tool_held = Homestead::tool_action(item) && !food;
  repeat_blocked_lot = -1;
  use_selected_tool(plot, true, cast);
  _consume();
}

void VillageScene::cancel_placement() {
  // The mill chest has its own way to finish, and returning here skips the resets below and the
  // cancel count.
  if (tool_ == "mill_chest") {
    _finish_mill_chest_selection();
    return;
  }
  // A drag still under way is called off before the tool is cleared, so it can't end in a drop for
  // a placement that is gone.
  if (engine::ui::Gui* gui = engine::ui::Gui::of(tree()); gui && gui->dragging())
    gui->cancel_drag();
  set_tool("");
  set_bridge_start(-1);
  // Here and for the bridge start, -1 means that no lot is chosen; a leftover value would carry
  // into the next placement.
  pending_build_lot = -1;
  pan = {0.0f, 0.0f};
  world->clear_relocate();
  world->preview("", -1);
  world->show_grid = false;
  _sync_placement_bar();
  // The label is given the translation key, not a translated text.
  if (hint) hint->set_text("WORLD_HELP_HINT");
  update_guide();
  ++placement_cancels;
}

}  // namespace vellmar
