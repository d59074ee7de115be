// The village scene with the register opened on a building of a kind, and lookups of the
// register's named controls.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

// Drives the register through its named controls in a freshly mounted scene. A test puts buildings
// and residents straight into the simulation, calls open for a page, then presses buttons and
// reads texts. Lookups start from scene->village_book each time, so a press that closes or
// replaces the book leaves no old pointer here.
struct RegisterTest : SceneTest {
  void SetUp() override { mount(); }

  // A building of the kind on the first free lot that takes it.
  int house_of(const std::string& kind) {
    // Skips built lots and the manor's, then looks each new house up again, since a lot may refuse
    // the kind; -1 means none took it.
    for (int site = 0; site < Land::CELL_COUNT; ++site) {
      if (sim().house(site) || site == sim().manor_site) continue;
      sim().add_house(site, kind);
      if (sim().house(site)) return site;
    }
    return -1;
  }
  std::int64_t resident(const std::string& name) {
    return engine::get_int(add_resident(sim(), name), "id");
  }
  void own(const std::string& recipe) { Economy::ledger(sim())["recipes"].push_back(recipe); }

  VillageRegister* open(const std::string& page, int site) {
    scene->close_village_book();
    // Frames pass after closing and again after the layout, so the old book has time to go and the
    // new page is laid out before a test reads it.
    for (int i = 0; i < 2; ++i) frame(0.05);
    scene->open_village_book(page, site);
    gui.layout();
    frame(0.05);
    return book();
  }
  VillageRegister* book() const { return dynamic_cast<VillageRegister*>(scene->village_book); }
  template <class T = engine::ui::Control>
  T* named(const std::string& name) const {
    // Null can mean no register, no such name or a control of another type.
    VillageRegister* b = book();
    return b ? dynamic_cast<T*>(b->find_child(name)) : nullptr;
  }
  engine::ui::Button* button(const std::string& name) const {
    return named<engine::ui::Button>(name);
  }
  // A failed ASSERT leaves only this helper; the calling test runs on.
  void press(const std::string& name) {
    engine::ui::Button* b = button(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_FALSE(b->disabled()) << name;
    b->pressed.emit();
  }
  std::string banner() const { return book() && book()->note ? book()->note->text() : "?"; }
  // Every label's text under the control, joined by new lines.
  static std::string texts(const engine::ui::Control* in) {
    std::string out;
    if (!in) return out;
    if (auto* l = dynamic_cast<const engine::ui::Label*>(in)) out += l->text() + "\n";
    if (auto* b = dynamic_cast<const engine::ui::Button*>(in)) out += b->text() + "\n";
    // A child that is not a Control casts to null and adds nothing.
    for (std::size_t i = 0; i < in->child_count(); ++i)
      out += texts(dynamic_cast<const engine::ui::Control*>(in->child(i)));
    return out;
  }
  bool shows(const std::string& text) const {
    // Matches part of a text too: "6" is found in "16".
    return book() && texts(book()).find(text) != std::string::npos;
  }
  static std::string tr(const std::string& key) { return engine::tr(key); }
  static std::string line(const std::string& key, std::initializer_list<engine::FormatArg> a) {
    return engine::format(engine::tr(key), a);
  }
};

}  // namespace vellmar::testing
