// The touch marks kept as tags of the interface element.
#include "game/presentation/touch_marks.hpp"

#include <memory>

#include "engine/ui/control.hpp"

namespace game {

namespace {

// Stores each callback on its element as a type-erased shared pointer under a fixed name, and
// casts it back to the same type on reading.
template <class Fn>
void set_mark(engine::ui::Control& element, const char* name, Fn fn) {
  // Setting an empty function removes the mark, so a stored mark can be called without a further
  // check.
  if (!fn) {
    element.remove_meta(name);
    return;
  }
  element.set_meta(name, std::make_shared<Fn>(std::move(fn)));
}

template <class Fn>
const Fn* get_mark(const engine::ui::Control& element, const char* name) {
  // The cast is unchecked: a name must be read with the type it was stored under. The pointer
  // lasts only while the mark stays on the element.
  return static_cast<const Fn*>(element.meta(name).get());
}

}  // namespace

void set_direct_touch(engine::ui::Control& e, DirectTouch fn) {
  set_mark(e, "direct_touch", std::move(fn));
}
void set_inspect_item(engine::ui::Control& e, InspectItem fn) {
  set_mark(e, "inspect_item", std::move(fn));
}
void set_dismiss_item(engine::ui::Control& e, DismissItem fn) {
  set_mark(e, "dismiss_item", std::move(fn));
}
const DirectTouch* direct_touch(const engine::ui::Control& e) {
  return get_mark<DirectTouch>(e, "direct_touch");
}
const InspectItem* inspect_item(const engine::ui::Control& e) {
  return get_mark<InspectItem>(e, "inspect_item");
}
const DismissItem* dismiss_item(const engine::ui::Control& e) {
  return get_mark<DismissItem>(e, "dismiss_item");
}

}  // namespace game
