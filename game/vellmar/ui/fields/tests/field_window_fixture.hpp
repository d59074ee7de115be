// A running village scene on open grass for the field window and the field shortcuts: keys and
// clicks go through the input layer as in the program, fields and farmers are put down by hand,
// and the window's controls are found by name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/ui/fields/field_book.hpp"
#include "game/vellmar/ui/fields/field_shortcuts.hpp"

namespace vellmar::testing {

inline int quarter(int x, int y, int q) { return Land::index({x, y}) + q * Land::CELL_COUNT; }

struct FieldWindowTest : SceneTest {
  BareLand bare;
  engine::Input input;
  engine::Input::Scope scope{input};
  game::ControlsOverlay* overlay = nullptr;
  std::string locale = engine::locale();

  FieldWindowTest() {
    engine::set_locale("en");
    input.set_sink([this](engine::InputEvent& e) { tree.input(e); });
  }
  ~FieldWindowTest() override {
    if (overlay) tree.root()->remove_child(overlay);
    engine::set_locale(locale);
  }

  void start() {
    auto made = std::make_unique<ProbeScene>();
    made->install(std::make_unique<Village>(1));
    mount(std::move(made));
    overlay = tree.root()->add_child(std::make_unique<game::ControlsOverlay>());
    sim().clock = 0.4;
    sim().player["stamina"] = 100.0;
    sim().player["inside_manor"] = false;
    gui.layout();
    frame(0.0);
  }
  std::string tr(const char* key) { return engine::tr(key); }
  FieldShortcut& shortcut() { return *scene->field_removal; }
  FieldBook* book() { return scene->field_book(); }
  template <class T = engine::ui::Button>
  T* in_book(const std::string& name) {
    return book() ? book()->find_named<T>(name) : nullptr;
  }
  // Presses a button of the window, as a click would (nothing for a disabled one).
  void press(const std::string& name) {
    engine::ui::Button* b = in_book(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_FALSE(b->disabled()) << name;
    b->pressed.emit();
  }
  void key(int code) {
    input.dispatch(engine::InputEvent::key(code, true));
    input.dispatch(engine::InputEvent::key(code, false));
  }
  // The item in the selected hotbar slot (the last one), "" for an empty hand.
  void hold(const std::string& item) {
    engine::Value& bar = sim().player["hotbar"];
    if (ItemPieceRecord* p = Grid::at_cell(bar, {11, 0})) Grid::remove(bar, int((*p)["id"]));
    sim().player["hotbar_slot"] = 11;
    if (!item.empty()) {
      ASSERT_TRUE(Grid::put_at(bar, item, engine::Value::object(), 1, {11, 0}, 9001));
    }
  }
  void face(double x, double y, double facing) {
    place_player(x, y);
    sim().player["facing"] = facing;
  }
  // A resident living at the manor, free for work; answers the id.
  std::int64_t resident() {
    const std::int64_t id = sim().take_serial();
    Residents::recruit_person(sim(), id, sim().manor_site, sim().manor_site);
    return id;
  }
  // The first cell from (x, y) on, row by row, whose four quarter lots can all be tilled.
  int tillable_block(int x0 = 8, int y0 = 14) {
    for (int y = y0; y < 40; ++y) {
      for (int x = x0; x < 28; ++x) {
        const int cell = Land::index({x, y});
        bool all = true;
        for (int q = 1; q <= 4 && all; ++q) all = till_error(sim(), cell + q * Land::CELL_COUNT).empty();
        if (all) return cell;
      }
    }
    ADD_FAILURE() << "no open block";
    return -1;
  }
  void unbuild(int site) {
    sim().houses.erase(std::to_string(site));
    sim().land.register_lots(sim().houses);
  }
  void farms(std::initializer_list<int> lots) {
    for (const int lot : lots) sim().add_house(lot, "farm");
  }
};

}  // namespace vellmar::testing
