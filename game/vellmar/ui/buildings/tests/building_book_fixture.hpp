// The building window's fixture: a kit scene with the window mounted at 1280 x 720, a village,
// and a scene stand-in that records what the window hands over to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

// The scene as the window reaches it: reach on a switch, and every hand-over written down.
struct BookHost : BuildingBookHost {
  // Borrowed from the test, which must set it before the window calls sim(), since that
  // dereferences it unchecked.
  Village* village = nullptr;
  // One switch answers both in_reach and can_trade_at_dock.
  bool reach = true;
  MapPoint avatar{0.0, 0.0};
  std::vector<std::string> calls, alerts;
  engine::Value walked;
  Village& sim() override { return *village; }
  ItemDetailCard* item_card() override { return nullptr; }
  void alert(const std::string& text) override { alerts.push_back(text); }
  void refresh_ui() override { calls.push_back("refresh_ui"); }
  // Unlike the plain recorders this one also changes the record: a missing "active" counts as
  // true, so the first call on a fresh building stores false. The site must hold a building.
  void work_action(int site) override {
    calls.push_back("work " + std::to_string(site));
    BuildingRecord& house = *village->house(site);
    house["active"] = !engine::get_bool(house, "active", true);
  }
  void open_register(const std::string& page, int site) override {
    calls.push_back("register " + page + " " + std::to_string(site));
  }
  void begin_relocate(int site) override { calls.push_back("relocate " + std::to_string(site)); }
  void prompt_demolish(int site) override { calls.push_back("demolish " + std::to_string(site)); }
  void begin_mill_chest_selection(int site, bool input) override {
    calls.push_back("chest " + std::to_string(site) + (input ? " in" : " out"));
  }
  void open_resident(std::int64_t id) override {
    calls.push_back("resident " + std::to_string(id));
  }
  bool in_reach(const std::string&, std::int64_t) override { return reach; }
  void open_storage(int site) override { calls.push_back("storage " + std::to_string(site)); }
  bool can_trade_at_dock() override { return reach; }
  void open_trade_desk(int site) override { calls.push_back("trade " + std::to_string(site)); }
  engine::Value storage_target(int site, const std::string& action,
                               const std::string& verb) override {
    const MapPoint p = Land::lot_point(site);
    return engine::Value{{"kind", action}, {"id", site}, {"point", engine::Value::array({p.x, p.y})},
                         {"verb", verb}, {"radius", 0.45}};
  }
  // The call list keeps only the target's kind; the whole target stays in `walked` for tests that
  // need its point, verb or radius.
  void walk_to(const engine::Value& target) override {
    walked = target;
    calls.push_back("walk " + engine::get_text(target, "kind"));
  }
  MapPoint avatar_point() override { return avatar; }
  double click_range() override { return 12.0; }
  void sync_world() override { calls.push_back("sync"); }
};

struct BookTest : KitTest {
  VillageScope config;
  std::unique_ptr<Village> village = std::make_unique<Village>(1);
  BookHost host;
  BuildingBook* book = nullptr;

  // The host gets its village before the window gets the host, because sim() hands out that
  // pointer's target.
  BookTest() {
    load_shipped_translations();
    gui.set_window_size({1280, 720});
    host.village = village.get();
    book = add(std::make_unique<BuildingBook>());
    book->game = &host;
    frame();
  }
  // A fresh village for the next case of a table.
  void renew() {
    // Closed while the old village still exists, as the next line destroys it. The host is then
    // reset by assignment, which clears its records and puts reach back to true while its address,
    // held by the window, stays the same.
    book->close(true);
    village = std::make_unique<Village>(1);
    host = BookHost{};
    host.village = village.get();
  }
  int build(int x, int y, const char* kind) {
    const int site = Land::index({x, y});
    village->add_house(site, kind);
    return site;
  }
  BuildingRecord& house(int site) { return *village->house(site); }
  // A failed ASSERT leaves only this helper, not the calling test, so the test goes on with the
  // goods missing.
  void store(int site, const char* item, int n) {
    ASSERT_TRUE(store_batch(*village, house(site), item, engine::Value::object(), n)) << item;
  }
  void open(int site, const char* page = "details") {
    book->open(&host, site, page);
    frame();
  }
  // Long enough for the sheet's slide and fade to end.
  void settle() {
    for (int i = 0; i < 90; ++i) frame();
  }
  template <class T = engine::ui::Control>
  T* named(std::string_view name) const {
    return book->find_named<T>(name);
  }
  // Tries a label, then a button, then a label inside some other control. If nothing matches it
  // returns a marker with the name, so a comparison fails readably instead of dereferencing null.
  std::string text_of(std::string_view name) const {
    if (auto* l = named<engine::ui::Label>(name)) return l->text();
    if (auto* b = named<engine::ui::Button>(name)) return b->text();
    // Badges and pills keep their words on a label inside.
    if (auto* c = named(name)) {
      for (const char* inner : {"AmountLabel", "Text"}) {
        if (auto* l = c->find_named<engine::ui::Label>(inner)) return l->text();
      }
    }
    return "<missing " + std::string(name) + ">";
  }
  // The names of the action grid's buttons in order.
  std::vector<std::string> actions() const {
    std::vector<std::string> out;
    // Without a grid the list is empty, the same result as a grid without buttons.
    if (!book->action_grid) return out;
    for (std::size_t i = 0; i < book->action_grid->child_count(); ++i) {
      out.push_back(book->action_grid->child(i)->name());
    }
    return out;
  }
  // Judged by the font colour alone; a null button counts as not primary.
  static bool primary(const engine::ui::Button* b) {
    return b && b->theme_color("font_color") == HudArt::PEARL;
  }
  // Emits the signal directly, without a pointer position or a look at the disabled state, so
  // tests check disabled() themselves. The frame afterwards lets the window react before the next
  // lookup.
  void press(std::string_view name) {
    auto* b = named<engine::ui::Button>(name);
    ASSERT_NE(b, nullptr) << name;
    b->pressed.emit();
    frame();
  }
};

}  // namespace vellmar::testing
