// The coastal watch's gamepad layer: which buttons each view of the battle takes and what they
// do, the roster and the cell cursor of the deployment, the inspector stepped through the units
// in combat, and the dock, captions and focus kept in step with the input mode.
#include "game/vellmar/ui/coastal_watch/coastal_watch_pad.hpp"

#include <algorithm>
#include <map>
#include <numbers>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/primitives.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Vec3;
using game::Controls;

namespace {

// Turns pad buttons into actions on the watch and keeps its captions, marker and focus in step.
// handle_pad_button chooses by the state of the battle; in an active deployment the button goes to
// handle_roster while cell is -1 and to handle_formation otherwise. Both work on selected_id and
// cell, and sync then checks these against the dock's cards and shows the result.
// inspect_selection reads the same state to choose the inspected unit. open must come first, as it
// sets the watch and makes the captions that sync uses.
constexpr engine::Color MARKER_INK{1.0f, 0.77f, 0.22f, 0.82f};
constexpr int COLUMNS = int(Defense::WIDTH);
constexpr int ROWS = int(Defense::DEPLOY_ROWS);

// An empty object counts as no match, just like a value that is no object, and sends the buttons
// to the waiting view.
bool has_match(const engine::Value& board) { return board.is_object() && !board.empty(); }

// A missing side, or one that is not an array, counts as 0, so both sides can be added up without
// checks.
std::size_t count_of(const engine::Value& board, const char* side) {
  const engine::Value* list = engine::find(board, side);
  return list && list->is_array() ? list->size() : 0;
}

// The member standing in a deployment cell, or nullptr.
const engine::Value* member_in(const engine::Value& board, int cell) {
  const engine::Value* allies = engine::find(board, "allies");
  if (!allies || !allies->is_array()) return nullptr;
  // An ally without a cell reads as -1 and so cannot match a cell on the grid.
  for (const engine::Value& ally : *allies)
    if (engine::get_int(ally, "cell", -1) == cell) return &ally;
  return nullptr;
}

// Gives -1 both for a resident who is not on the board and for an ally without a cell;
// handle_roster then looks for a cell to propose.
int cell_of(const engine::Value& board, std::int64_t id) {
  const engine::Value* allies = engine::find(board, "allies");
  if (!allies || !allies->is_array()) return -1;
  for (const engine::Value& ally : *allies)
    if (engine::get_int(ally, "id") == id) return int(engine::get_int(ally, "cell", -1));
  return -1;
}

// Callers pass text that has already gone through tr, so automatic translation is off. Ignoring
// the mouse keeps a caption from catching clicks.
void style_caption(ui::Label* label) {
  label->set_auto_translate(false);
  label->set_horizontal_alignment(ui::HAlign::CENTER);
  label->set_vertical_alignment(ui::VAlign::CENTER);
  label->add_theme_constant_override("outline_size", CoastalWatchPad::OUTLINE);
  label->add_theme_color_override("font_outline_color", HudArt::SHADOW_INK);
  label->set_mouse_filter(ui::MouseFilter::IGNORE);
}

}  // namespace

CoastalWatchPad::CoastalWatchPad() : Control("CoastalWatchPad") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // The layer spans the whole screen, so it must let the pointer through to the controls of the
  // watch.
  set_mouse_filter(ui::MouseFilter::IGNORE);
}

void CoastalWatchPad::open(CoastalWatch& screen) {
  watch = &screen;
  add_to_group(game::PAD_CONTEXT_GROUP);
  // The marker lies on the deployment grid, so it hides whenever the grid does.
  if (screen.field && screen.field->grid) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = "PadCursor";
    n.parent = screen.field->grid;
    n.mesh = engine::Mesh::make(engine::quad_mesh(MARKER_SIZE, MARKER_SIZE));
    auto paint = std::make_shared<engine::Material>();
    paint->mode = engine::ShadingMode::UNSHADED;
    paint->albedo_source = engine::AlbedoSource::COLOR;
    paint->albedo = MARKER_INK;
    paint->blend = engine::BlendMode::ALPHA;
    // The marker is a see-through overlay, so it writes no depth that could hide what is drawn
    // after it.
    paint->depth_write = false;
    paint->cull = engine::CullMode::NONE;
    n.material_override = paint;
    n.shadow = engine::ShadowCasting::OFF;
    // Hidden until sync finds a cell under the cursor.
    n.visible = false;
    marker = screen.world3d.add(std::move(n));
  }
  hint = SheetKit::label(screen.deploy_dock, "", 16, HudArt::PEARL);
  hint->set_name("PadHint");
  style_caption(hint);
  screen.deploy_dock->move_child(hint, 0);
  hint->hide();
  combat_hint = SheetKit::label(this, engine::tr("COAST_PAD_COMBAT"), 17, HudArt::PEARL);
  combat_hint->set_name("PadCombatHint");
  style_caption(combat_hint);
  combat_hint->set_anchors_and_offsets_preset(ui::LayoutPreset::BOTTOM_WIDE);
  // Both offsets count from the bottom edge, which gives a strip 45 high along it.
  combat_hint->set_offset(ui::SIDE_TOP, -COMBAT_HINT_H);
  combat_hint->set_offset(ui::SIDE_BOTTOM, 0.0f);
  combat_hint->hide();
  Controls::watch(*this, [this] { sync(); });
}

bool CoastalWatchPad::pad_mode() const { return Controls::mode() == Controls::PAD; }

// Ids in card_order without a widget are left out, so an id taken from here can be looked up in
// card_widgets. sync relies on this when it focuses the selected card.
std::vector<std::int64_t> CoastalWatchPad::roster() const {
  std::vector<std::int64_t> ids;
  if (!watch) return ids;
  for (const std::int64_t id : watch->card_order)
    if (watch->card_widgets.count(id)) ids.push_back(id);
  return ids;
}

// Buttons queued for deletion are skipped, so the focus does not land on one that is about to go.
std::vector<ui::Button*> CoastalWatchPad::commands() const {
  std::vector<ui::Button*> out;
  if (!watch || !watch->command) return out;
  for (std::size_t i = 0; i < watch->command->child_count(); ++i) {
    auto* b = dynamic_cast<ui::Button*>(watch->command->child(i));
    if (b && !b->is_queued_for_deletion()) out.push_back(b);
  }
  return out;
}

bool CoastalWatchPad::selected_card_focused() const {
  auto it = watch->card_widgets.find(selected_id);
  return it != watch->card_widgets.end() && it->second.hit && it->second.hit->has_focus();
}

bool CoastalWatchPad::back_or_begin_focused() const {
  return (watch->back_button && watch->back_button->has_focus()) ||
         (watch->battle_button && watch->battle_button->has_focus());
}

// --- Keeping up with the screen ----------------------------------------------------------------

void CoastalWatchPad::sync() {
  // The input mode can change before a game is set or after the screen is freed; there is nothing
  // to update then.
  if (!watch || !watch->game || watch->freed) return;
  const Value& b = watch->board();
  // 1, 2: the cursor needs the pad and the dock; the combat inspection needs the pad.
  const bool pad = pad_mode();
  const bool dock = watch->deploy_dock && watch->deploy_dock->visible();
  // Losing the pad or the dock drops the cursor, so the deployment resumes in roster mode. The
  // inspected unit depends on the pad alone.
  if (!pad || !dock) cell = -1;
  if (!pad) inspected_index = -1;
  // 4: the captions.
  hint->set_visible(pad && dock);
  // Set again at each sync, so the caption follows the current translation.
  combat_hint->set_text(engine::tr("COAST_PAD_COMBAT"));
  combat_hint->set_visible(pad && has_match(b) && engine::get_text(b, "phase") == "combat");
  // 5: the first command takes the focus unless the row has it already.
  if (pad) {
    const std::vector<ui::Button*> row = commands();
    const ui::Gui* g = gui();
    const ui::Control* owner = g ? g->focus_owner() : nullptr;
    // Focus already inside the row stays where it is. Without this test a sync would pull it from
    // the second command back to the first.
    if (!row.empty() && !(owner && watch->command->is_ancestor_of(owner)))
      row.front()->grab_focus();
  }
  // 6, 7: the roster, and who is selected in it.
  if (hint->visible()) {
    const std::vector<std::int64_t> ids = roster();
    // A selection whose card has gone falls back to the first card, or to -1 when the roster is
    // empty.
    if (std::find(ids.begin(), ids.end(), selected_id) == ids.end())
      selected_id = ids.empty() ? -1 : ids.front();
    if (selected_id < 0) {
      // 8: nobody to choose.
      cell = -1;
      hint->hide();
      watch->battle_button->grab_focus();
    } else if (cell < 0) {
      // 9: roster mode.
      hint->set_text(engine::tr("COAST_PAD_ROSTER"));
      // Focus on the back or battle button is left alone. Otherwise it moves to the selected card,
      // which is how a step in handle_roster becomes visible.
      if (!back_or_begin_focused()) {
        const CoastalWatch::VillagerCardRecord& card = watch->card_widgets[selected_id];
        card.hit->grab_focus();
        watch->card_scroll->ensure_visible(card.card);
      }
    } else {
      // 10: formation mode: the marker on its cell, the hint naming cell and occupant.
      const int column = cell % COLUMNS, row = cell / COLUMNS;
      // The quarter turn about x lays the upright quad flat, and MARKER_LIFT raises it a little so
      // that it does not coincide with the grid.
      watch->world3d.set_transform(
          marker, engine::multiply(engine::translation({float(column), MARKER_LIFT, float(row)}),
                                   engine::rotation(-float(std::numbers::pi) / 2.0f, {1, 0, 0})));
      const Value* chosen = Residents::find_resident(watch->sim(), selected_id);
      std::string occupant = engine::tr("COAST_PAD_VACANT");
      if (const Value* member = member_in(b, cell)) {
        const std::int64_t id = engine::get_int(*member, "id");
        const Value* person = Residents::find_resident(watch->sim(), id);
        occupant = person ? engine::get_text(*person, "name") : "";
        // With someone else in the cell, the hint speaks of a swap if the selected resident
        // already has a place on the board, and of a replacement if not.
        if (id != selected_id)
          occupant = engine::format(
              engine::tr(CoastalWatch::occupant_for_id(b, selected_id) ? "COAST_PAD_SWAP"
                                                                       : "COAST_PAD_REPLACE"),
              {occupant});
      }
      // The hint counts from 1, with columns from the left of the screen. Cell 10, column 2 of row
      // 1, reads as row 2, column 6.
      hint->set_text(engine::format(
          engine::tr("COAST_PAD_CELL"),
          {chosen ? engine::get_text(*chosen, "name") : "", 1 + row, COLUMNS - column, occupant}));
    }
  }
  // 3: the cursor replaces the card strip and the action row.
  if (engine::Node3D* m = watch->world3d.node(marker)) m->visible = cell >= 0;
  watch->card_frame->set_visible(cell < 0);
  watch->action_row->set_visible(cell < 0);
  // Runs last, because the lines above have just shown or hidden parts of the dock.
  if (dock) watch->place_dock();
}

bool CoastalWatchPad::inspect_selection(const Value& board) {
  // 1: the pointer inspects outside pad mode.
  if (!watch || !pad_mode()) return false;
  // 2: the selected resident's card.
  if (watch->deploy_dock->visible() && selected_id >= 0) {
    auto card = watch->card_widgets.find(selected_id);
    const Value* person = Residents::find_resident(watch->sim(), selected_id);
    // In formation mode, or when the selected card is not focused, the inspector is hidden. The
    // answer is still true, so the pointer does not bring it back.
    if (cell >= 0 || card == watch->card_widgets.end() || !person || !selected_card_focused()) {
      watch->hide_inspector();
      return true;
    }
    const ui::Control* face = card->second.card;
    // The card's centre is measured from the watch's own corner, since the global position of both
    // may be shifted.
    const ui::vec2 centre =
        face->global_position() - watch->global_position() + face->size() / 2.0f;
    watch->show_unit_inspector("card" + std::to_string(selected_id), Defense::defender(*person, -1),
                               false, centre, true);
    return true;
  }
  // 3: the unit stepped to in combat, fallen ones included.
  const std::size_t allies = count_of(board, "allies"), foes = count_of(board, "foes");
  // The upper bound matters because the index is kept between frames while the board's lists may
  // shrink. An index past the end falls through to the pointer.
  if (has_match(board) && engine::get_text(board, "phase") == "combat" && inspected_index >= 0 &&
      std::size_t(inspected_index) < allies + foes) {
    // One index runs over both lists, allies first. With 3 allies, index 2 is allies[2] and index
    // 4 is foes[1].
    const bool enemy = std::size_t(inspected_index) >= allies;
    const std::size_t at =
        enemy ? std::size_t(inspected_index) - allies : std::size_t(inspected_index);
    const Value& piece = board[enemy ? "foes" : "allies"][at];
    const Defense::BoardPoint spot = Defense::position_of(piece);
    engine::Vec2 screen{0.0f, 0.0f};
    const ui::vec2 s = watch->size();
    // The inspector is placed by screen position, so a point 0.6 above the unit's spot is
    // projected through the watch's camera.
    engine::world_to_screen(watch->camera, Vec3{float(spot.x), 0.6f, float(spot.z)}, s.x, s.y,
                            screen);
    watch->show_unit_inspector(BattleShapes::troop_key(enemy, engine::get_int(piece, "id")), piece,
                               enemy, {screen.x, screen.y}, false);
    return true;
  }
  // 4: the pointer's turn.
  return false;
}

// --- Buttons ---------------------------------------------------------------------------------

bool CoastalWatchPad::handle_pad_button(int button, bool pressed) {
  // 1: hidden or going.
  if (!watch || !watch->game || watch->freed || !is_visible_in_tree() || is_queued_for_deletion() ||
      watch->is_queued_for_deletion())
    return false;
  // 2, 3: a trip covers the screen; releases.
  if (watch->game->travel_fan && watch->game->travel_fan->visible()) return true;
  // Releases are reported as handled too, though only presses do anything.
  if (!pressed) return true;
  Value& b = watch->board();
  // 4: the waiting view.
  if (!has_match(b)) {
    const std::vector<ui::Button*> row = commands();
    // Without a command to act on, the button is left to others.
    if (row.empty()) return false;
    // Stays 0 when no command has the focus, so A then presses the first one.
    std::size_t at = 0;
    for (std::size_t i = 0; i < row.size(); ++i)
      if (row[i]->has_focus()) at = i;
    // The ends of the row do not wrap: left on the first button or right on the last changes
    // nothing.
    if (button == engine::PAD_BUTTON_DPAD_LEFT && at > 0) row[at - 1]->grab_focus();
    if (button == engine::PAD_BUTTON_DPAD_RIGHT && at + 1 < row.size()) row[at + 1]->grab_focus();
    if (button == engine::PAD_BUTTON_A) row[at]->pressed.emit();
    if (button == engine::PAD_BUTTON_B) watch->return_home();
    return true;
  }
  // 5: the beacon, the reveal, the march home and the assembling only watch.
  if (watch->beacon_time >= 0.0 || watch->revealing || watch->parade || watch->starting_battle)
    return true;
  // 6: the landing.
  if (watch->intro_time >= 0.0) {
    if (button == engine::PAD_BUTTON_A) watch->end_intro();
    return true;
  }
  const std::string phase = engine::get_text(b, "phase");
  // 7: the report.
  if (phase == "report") return true;
  // 8: combat steps through the allies, then the raiders.
  if (phase == "combat") {
    const int count = int(count_of(b, "allies") + count_of(b, "foes"));
    const bool right = button == engine::PAD_BUTTON_DPAD_RIGHT;
    // The count must be above 0, as the wrapping below divides by it.
    if ((right || button == engine::PAD_BUTTON_DPAD_LEFT) && count > 0) {
      // The first press enters from the matching end: right at unit 0, left at the last. After
      // that the index wraps; with 5 units, left from 0 gives (-1 % 5 + 5) % 5 = 4. Adding the
      // count is needed because % keeps the minus sign.
      if (inspected_index < 0)
        inspected_index = right ? 0 : count - 1;
      else
        inspected_index = ((inspected_index + (right ? 1 : -1)) % count + count) % count;
    }
    // Back at -1, inspect_selection leaves the inspector to the pointer again.
    if (button == engine::PAD_BUTTON_B) inspected_index = -1;
    return true;
  }
  // 9, 10: the deployment, in the cursor's mode.
  if (!watch->active_deployment()) return true;
  if (cell >= 0)
    handle_formation(button, b);
  else
    handle_roster(button, b);
  return true;
}

// Only changes selected_id; the caller runs sync to move the focus. A selection that is not in the
// roster stays as it is.
void CoastalWatchPad::select_step(int by) {
  const std::vector<std::int64_t> ids = roster();
  const auto it = std::find(ids.begin(), ids.end(), selected_id);
  if (it == ids.end()) return;
  // Steps stop at the ends: with 3 cards, a step right from index 2 stays at 2. The roster is not
  // empty here, since the selection was found in it.
  const long at = std::clamp(long(it - ids.begin()) + by, 0L, long(ids.size()) - 1);
  selected_id = ids[std::size_t(at)];
}

void CoastalWatchPad::handle_roster(int button, Value& board) {
  if (button == engine::PAD_BUTTON_B) return watch->close();
  // With the focus on the back or battle button, or with no cards at all, the pad moves between
  // these two buttons, and up returns to the selected card.
  if (back_or_begin_focused() || roster().empty()) {
    if (button == engine::PAD_BUTTON_DPAD_UP && selected_id >= 0) {
      if (auto it = watch->card_widgets.find(selected_id); it != watch->card_widgets.end())
        it->second.hit->grab_focus();
    } else if (button == engine::PAD_BUTTON_DPAD_LEFT) {
      watch->back_button->grab_focus();
    } else if (button == engine::PAD_BUTTON_DPAD_RIGHT) {
      watch->battle_button->grab_focus();
    } else if (button == engine::PAD_BUTTON_A) {
      if (watch->back_button->has_focus())
        watch->close();
      else
        watch->begin();
    }
    return;
  }
  switch (button) {
    case engine::PAD_BUTTON_DPAD_LEFT:
    case engine::PAD_BUTTON_DPAD_RIGHT:
      select_step(button == engine::PAD_BUTTON_DPAD_LEFT ? -1 : 1);
      sync();
      break;
    case engine::PAD_BUTTON_DPAD_DOWN:
      // From here on the branch above takes the presses, until up leads back to the card.
      watch->battle_button->grab_focus();
      break;
    case engine::PAD_BUTTON_X:
      watch->toggle_villager(selected_id);
      break;
    case engine::PAD_BUTTON_A: {
      int at = cell_of(board, selected_id);
      const Value* person = Residents::find_resident(watch->sim(), selected_id);
      // The cursor starts on the resident's own cell, or on a proposed one if they have none. If
      // at is still -1, cell stays -1 and sync keeps the roster mode.
      if (at < 0 && person) at = CoastalWatch::pick_deploy_cell(board, *person);
      cell = at;
      sync();
      break;
    }
    default:
      break;
  }
}

void CoastalWatchPad::handle_formation(int button, Value& board) {
  // Needs cell to be 0 or more, which handle_pad_button checks before coming here.
  int column = cell % COLUMNS, row = cell / COLUMNS;
  switch (button) {
    // On screen the columns run from 7 at the left to 0 at the right, the sea at the top.
    case engine::PAD_BUTTON_DPAD_LEFT:
      column = std::min(column + 1, COLUMNS - 1);
      break;
    case engine::PAD_BUTTON_DPAD_RIGHT:
      column = std::max(column - 1, 0);
      break;
    case engine::PAD_BUTTON_DPAD_UP:
      row = std::min(row + 1, ROWS - 1);
      break;
    case engine::PAD_BUTTON_DPAD_DOWN:
      row = std::max(row - 1, 0);
      break;
    case engine::PAD_BUTTON_B:
      // Leaves the cursor for the roster, where a second B closes the watch.
      cell = -1;
      sync();
      return;
    case engine::PAD_BUTTON_A:
      place_selected(board);
      return;
    default:
      return;
  }
  // Left from cell 10 raises the column from 2 to 3 and gives cell 11. The clamps above keep the
  // cursor on the grid, so a press at the edge gives the same cell again.
  cell = row * COLUMNS + column;
  sync();
}

void CoastalWatchPad::place_selected(Value& board) {
  // 1: where the two figures stand now.
  std::map<std::int64_t, Vec3> from;
  // Must run before the rules change the board. A figure that is not in the field leaves no entry,
  // and its resident later counts as coming from the gate.
  const auto remember = [&](std::int64_t id) {
    auto fig = watch->field->troops.find(BattleShapes::troop_key(false, id));
    if (fig != watch->field->troops.end() && fig->second) from[id] = fig->second->actor.position;
  };
  const std::int64_t chosen = selected_id;
  if (CoastalWatch::occupant_for_id(board, chosen)) remember(chosen);
  // This may be the chosen resident again, in which case the same entry is simply written twice.
  if (const Value* member = member_in(board, cell)) remember(engine::get_int(*member, "id"));
  // 2: the rules place the resident.
  if (!Defense::deploy(watch->sim(), chosen, cell)) {
    watch->show_toast(engine::tr("COAST_FULL"));
    return;
  }
  // 3: straight from where they stood, or in through the gate.
  Value& b = watch->board();
  for (const Value& ally : b["allies"]) {
    const std::int64_t id = engine::get_int(ally, "id");
    const auto seen = from.find(id);
    // Only the chosen resident and the cell's former occupant run. An occupant who was replaced is
    // no longer among the allies and gets no run here.
    if (id != chosen && seen == from.end()) continue;
    const bool known = seen != from.end();
    // A resident with a remembered position goes straight to the cell; one without starts at
    // GATE_SPAWN and takes the curve through the gate.
    watch->start_run_in(id, known ? seen->second : CoastalWatch::GATE_SPAWN,
                        int(engine::get_int(ally, "cell")), 0.0, !known);
  }
  // 4, 5: no walk-off left behind; the cursor off.
  watch->retreaters.erase(chosen);
  cell = -1;
  watch->refresh();
}

}  // namespace vellmar
