// The controls guide's tables, the rows every mode adds, and the caption rule that turns a key
// group into the labels of the keys the player has bound.
#include "game/vellmar/ui/settings/control_guide.hpp"

#include <cstdint>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"

namespace vellmar {

using game::Controls;

namespace {

// These keys must match the group keys in the tables below, because groups_for finds its targets
// by comparing the text. A group whose key has no match simply gets no added rows.
constexpr std::string_view WORK = "CONTROL_GROUP_WORK";
constexpr std::string_view BUILD = "CONTROL_GROUP_BUILD";
constexpr std::string_view PACK = "CONTROL_GROUP_PACK";
constexpr std::string_view COMBAT = "PAD_COMBAT_FISH";
constexpr std::string_view QUESTIONS = "ASK_DUVIVO";

// The twelve hotbar commands: 1 to 9, 0, minus and equal.
constexpr int HOTBAR_COMMANDS[] = {engine::KEY_1, engine::KEY_2,     engine::KEY_3,
                                   engine::KEY_4, engine::KEY_5,     engine::KEY_6,
                                   engine::KEY_7, engine::KEY_8,     engine::KEY_9,
                                   engine::KEY_0, engine::KEY_MINUS, engine::KEY_EQUAL};

// The pointer reaches into the vector, so it holds only until a group is erased or appended.
// groups_for therefore finishes adding rows before it reorders the groups. A missing key gives
// null, which each caller tests.
ControlGuide::Group* group_of(ControlGuide::Groups& groups, std::string_view key) {
  for (ControlGuide::Group& g : groups)
    if (g.key == key) return &g;
  return nullptr;
}

}  // namespace

// The codes are commands named by a key, not necessarily the keys now bound to them:
// _control_caption asks Controls::key_label for each one. The order within a group is the order in
// which the labels are shown.
const std::vector<ControlGuide::KeyGroup>& ControlGuide::KEY_GROUPS() {
  static const std::vector<KeyGroup> groups = {
      {"BIND_MOVE", {engine::KEY_W, engine::KEY_A, engine::KEY_S, engine::KEY_D}},
      {"BIND_SPRINT", {engine::KEY_SHIFT}},
      {"BIND_QUICK", {engine::KEY_F}},
      {"BIND_EAT", {engine::KEY_C}},
      {"BIND_JOURNAL_MAP", {engine::KEY_J, engine::KEY_M}},
      {"BIND_PAGES", {engine::KEY_N, engine::KEY_H, engine::KEY_T, engine::KEY_R}},
      {"BIND_PACK_BOOK", {engine::KEY_E, engine::KEY_B}},
      {"BIND_HELP", {engine::KEY_F1}},
  };
  return groups;
}

// The first column mixes three kinds of value, which _control_caption tells apart by text alone:
// entries of KEY_GROUPS, values it handles by name such as INPUT_TOOL, and everything else, which
// goes to translation.
const ControlGuide::Groups& ControlGuide::GROUPS() {
  static const Groups groups = {
      {"CONTROL_GROUP_WORK",
       {{"BIND_MOVE", "CONTROL_MOVE"},
        {"BIND_SPRINT", "CONTROL_RUN"},
        {"INPUT_INTERACT", "CONTROL_INTERACT"},
        {"INPUT_TOOL", "CONTROL_USE_TOOL"},
        {"INPUT_HELP", "CONTROL_HELP_BUILD"}}},
      {"CONTROL_GROUP_BUILD",
       {{"INPUT_RIGHT", "CONTROL_INSPECT"},
        {"INPUT_WHEEL", "CONTROL_ZOOM"},
        {"INPUT_PLACE", "CONTROL_PLACE"},
        {"BIND_QUICK", "CONTROL_FLIP"},
        {"INPUT_PAN", "CONTROL_PAN"},
        {"INPUT_CANCEL", "CONTROL_CANCEL"}}},
      {"CONTROL_GROUP_PACK",
       {{"BIND_QUICK", "CONTROL_PICKUP"},
        {"BIND_HOTBAR", "CONTROL_HOTBAR"},
        {"BIND_JOURNAL_MAP", "CONTROL_MAP"},
        {"BIND_PAGES", "CONTROL_TABS"},
        {"BIND_PACK_BOOK", "CONTROL_LEDGER"},
        {"INPUT_LEFT", "CONTROL_TRADE"},
        {"INPUT_RIGHT", "CONTROL_ITEM_INFO"},
        {"INPUT_DRAG", "CONTROL_DRAG"},
        {"INPUT_GROUP", "CONTROL_SELECT_GROUP"},
        {"INPUT_SPLIT", "CONTROL_SPLIT"},
        {"Esc", "CONTROL_CLOSE_ITEM"}}},
      {"CONTROL_GROUP_MENU",
       {{"INPUT_FOCUS", "CONTROL_FOCUS"},
        {"INPUT_ACCEPT", "CONTROL_CONFIRM"},
        {"Esc", "CONTROL_BACK"},
        {"BIND_HELP", "CONTROL_HELP"}}},
  };
  return groups;
}

const ControlGuide::Groups& ControlGuide::PAD_GROUPS() {
  static const Groups groups = {
      {"CONTROL_GROUP_WORK",
       {{"INPUT_PAD_MOVE", "CONTROL_PAD_MOVE"},
        {"A / Y", "CONTROL_PAD_INTERACT"},
        {"X", "PAD_WORLD_TOOL"},
        {"LB / RB", "CONTROL_PAD_ZOOM"},
        {"L3", "PAD_TOWN_ZOOM"}}},
      {"CONTROL_GROUP_BUILD",
       {{"PAD_PLACE_INPUT", "PAD_PLACE_ACTION"},
        {"INPUT_PAD_PAN", "CONTROL_PAD_PAN"},
        {"LB / RB", "PAD_MAP_INPUT"},
        {"B", "CONTROL_CANCEL"}}},
      {"CONTROL_GROUP_PACK",
       {{"Back", "CONTROL_PAD_PACK"},
        {"LB / RB", "PAD_BOOK_TABS"},
        {"PAD_GRID_INPUT", "PAD_GRID_ACTION"},
        {"Y / B", "PAD_GRID_SWITCH"},
        {"L3 + RT", "PAD_GROUP_DRAG"}}},
      {"PAD_COMBAT_FISH",
       {{"X", "PAD_COMBAT_ATTACK"},
        {"PAD_ROLL_MAP", "PAD_COMBAT_MAP"},
        {"X / A / B", "PAD_FISH_SEQUENCE"},
        {"X / A", "PAD_DEFENSE_FORMATION"}}},
      {"CONTROL_GROUP_MENU",
       {{"PAD_SHORTCUTS_INPUT", "PAD_SHORTCUTS_ACTION"},
        {"PAD_POINTER_INPUT", "PAD_POINTER_ACTION"},
        {"INPUT_PAD_NAV", "CONTROL_PAD_CONFIRM"},
        {"Start / B", "CONTROL_OPEN_PANEL"}}},
  };
  return groups;
}

const ControlGuide::Groups& ControlGuide::TOUCH_GROUPS() {
  static const Groups groups = {
      {"CONTROL_GROUP_WORK",
       {{"INPUT_TOUCH_STICK", "CONTROL_TOUCH_MOVE"},
        {"INPUT_TOUCH_ACTION", "CONTROL_TOUCH_ACTION"},
        {"INPUT_TOUCH_INTERACT", "CONTROL_TOUCH_INTERACT"},
        {"INPUT_ROLL", "CONTROL_TOUCH_ROLL"}}},
      {"CONTROL_GROUP_BUILD",
       {{"INPUT_TOUCH_BUILD_BAR", "CONTROL_TOUCH_PLACE"},
        {"INPUT_CANCEL_BUTTON", "CONTROL_CANCEL"},
        {"− / +", "CONTROL_TOUCH_ZOOM"}}},
      {"CONTROL_GROUP_PACK",
       {{"INPUT_TAP", "CONTROL_TOUCH_PACK"}, {"INPUT_TOUCH_MODE", "CONTROL_TOUCH_MODE"}}},
      {"CONTROL_GROUP_MENU",
       {{"INPUT_TAP", "CONTROL_TOUCH_CONFIRM"}, {"INPUT_PANEL", "CONTROL_OPEN_PANEL"}}},
  };
  return groups;
}

// Works on a copy, so the insertions below never reach the static tables and a repeated call
// doesn't pile up rows. In each mode the result is WORK, BUILD, PACK, CONTROL_GROUP_MENU,
// QUESTIONS, COMBAT, so a group keeps its index when the mode changes.
ControlGuide::Groups ControlGuide::groups_for(Controls::Mode mode) {
  const bool pad = mode == Controls::PAD;
  const bool touch = mode == Controls::TOUCH;
  Groups groups = pad ? PAD_GROUPS() : touch ? TOUCH_GROUPS() : GROUPS();
  auto by_mode = [mode](const char* keyboard, const char* gamepad, const char* finger) {
    return std::string(mode == Controls::PAD     ? gamepad
                       : mode == Controls::TOUCH ? finger
                                                 : keyboard);
  };
  if (Group* work = group_of(groups, WORK)) {
    // The gamepad has no counterpart to this row and skips it. The WORK group thus grows from 5
    // rows to 8 for the keyboard, from 4 to 7 for touch and from 5 to 7 for the gamepad.
    if (!pad) work->rows.emplace_back(touch ? "INPUT_TAP" : "INPUT_LEFT", "GUIDE_TAP_TARGET");
    work->rows.emplace_back(by_mode("BIND_EAT", "X", "INPUT_EAT_MEAL"), "MEAL_GUIDE");
    work->rows.emplace_back("GUIDE_TRAVEL", "RUN_ROADS");
  }
  if (Group* build = group_of(groups, BUILD)) {
    // Here the mode's text is in the description column. For the keyboard it is ROAD_KEYBOARD,
    // which _control_caption passes to road_keys so that the description names the bound key.
    build->rows.insert(build->rows.begin(),
                       {"GUIDE_PAVE", by_mode("ROAD_KEYBOARD", "ROAD_PAD", "ROAD_TOUCH")});
    // begin() is taken afresh because the insertion above may have moved the rows. Position 1 puts
    // FILL_FIELD straight after GUIDE_PAVE and before the table's own rows.
    build->rows.insert(
        build->rows.begin() + 1,
        {"FILL_FIELD", by_mode("GUIDE_FILL_KEYS", "GUIDE_FILL_PAD", "GUIDE_FILL_TOUCH")});
  }
  if (Group* pack = group_of(groups, PACK)) {
    pack->rows.insert(pack->rows.begin(), {"GUIDE_SUPPLY", "GUIDE_SHELF"});
    pack->rows.insert(pack->rows.begin() + 1, {"GUIDE_RESELL", "GUIDE_RECOVER"});
  }
  // Tabs in one order for every mode: the combat group last, an empty one where it has no rows.
  Group combat{std::string(COMBAT), {}};
  // Only the gamepad table has this group. There it is moved out of its place ahead of the menu
  // group and replaces the empty stand-by; for keyboard and touch the loop finds nothing and the
  // empty group is used.
  for (auto it = groups.begin(); it != groups.end(); ++it)
    if (it->key == COMBAT) {
      combat = std::move(*it);
      // Erasing invalidates the iterator, so the loop has to end right here.
      groups.erase(it);
      break;
    }
  // This group has no rows in any mode: GuideColumn::show_group recognises its key and shows the
  // notes instead.
  groups.push_back({std::string(QUESTIONS), {}});
  groups.push_back(std::move(combat));
  return groups;
}

// The tests run from special to general: key groups first, then the captions built from bound
// keys, and last plain translation. A value that should name a bound key must be caught before the
// final return, or its text appears without the label.
std::string ControlGuide::_control_caption(const std::string& value) {
  for (const KeyGroup& group : KEY_GROUPS()) {
    if (group.key != value) continue;
    // Movement labels are joined by spaces, the others by slashes. With the labels W, A, S and D
    // the caption is "W A S D", while J and M give "J / M".
    const char* joint = value == "BIND_MOVE" ? " " : " / ";
    std::string text;
    for (std::size_t i = 0; i < group.commands.size(); ++i) {
      if (i) text += joint;
      text += Controls::key_label(group.commands[i]);
    }
    return text;
  }
  if (value == "BIND_HOTBAR") {
    // The short form is correct only while all twelve commands sit on their own keys. If the
    // command of key 3 alone is bound elsewhere, own_keys turns false and the caption lists all
    // twelve labels, joined by slashes, in the order of HOTBAR_COMMANDS.
    bool own_keys = true;
    std::string labels;
    for (int command : HOTBAR_COMMANDS) {
      own_keys = own_keys && Controls::bound_key(command) == command;
      if (!labels.empty()) labels += " / ";
      labels += Controls::key_label(command);
    }
    return own_keys ? "1–9 / 0 / - / =" : labels;
  }
  // Both texts take one argument, the label of the key bound to the X command, so a rebinding
  // changes the two captions together.
  if (value == "INPUT_INTERACT" || value == "INPUT_HELP")
    return engine::format(engine::tr(value), {Controls::key_label(engine::KEY_X)});
  // Uses the same command as BIND_EAT, so both rows follow a rebinding of C.
  if (value == "INPUT_TOOL")
    return engine::tr("INPUT_LEFT") + " / " + Controls::key_label(engine::KEY_C);
  if (value == "ROAD_KEYBOARD") return road_keys();
  return engine::tr(value);  // a plain label ("A / Y", "Esc") has none and shows as it is
}

std::string ControlGuide::road_keys() {
  return engine::format(engine::tr("ROAD_KEYBOARD"), {Controls::key_label(engine::KEY_R)});
}

}  // namespace vellmar
