// The freight board of a post's window: the cart's load, the kind of workplace the drivers serve
// first, and a row per driver on the road and per job waiting for the next free driver.
#pragma once

#include <functional>
#include <string>

#include "engine/core/value.hpp"

namespace engine::ui {
class Control;
class VBoxContainer;
}  // namespace engine::ui

namespace vellmar {

class Village;

struct FreightBoard {
  // Adds the board "FreightBoard" to `parent`: the heading with the cart load of the post's
  // level, the priority list "FreightPriority" and one row per board row (as the dispatcher's
  // snapshot gives them). Choosing a priority entry sets or erases the post's "supply_first" and
  // then runs `refresh`, which rebuilds the window when its content changed.
  static engine::ui::VBoxContainer* build(engine::ui::Control* parent, Village& village,
                                          const engine::Value& rows, int post,
                                          std::function<void()> refresh);

  // The row's second line: where the goods go ("→ destination" on the way), else where they come
  // from ("FREIGHT_GROUND" when not from a building) and " → destination" when it is a building.
  static std::string route(const Village& village, const engine::Value& row);
  // The priority list's entries: "FREIGHT_AUTO", then each kind's display name.
  static std::string entry_title(std::string_view kind);
};

}  // namespace vellmar
