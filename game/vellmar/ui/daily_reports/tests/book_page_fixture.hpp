// The village scene with the book's own page changes, for the pages the book drawer mounts (the
// research compass and the daily reports) and the statement the manor opens: named controls,
// the texts under a control and presses.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar::testing {

class BookScene : public ProbeScene {
 public:
  void change_tab(const std::string& page) override { VillageScene::change_tab(page); }
};

struct BookPageTest : SceneTest {
  BookScene* book = nullptr;

  void SetUp() override { book = static_cast<BookScene*>(mount(std::make_unique<BookScene>())); }

  template <class T = engine::ui::Control>
  T* named(const std::string& name, const engine::ui::Control* in = nullptr) const {
    const engine::ui::Control* root = in ? in : book;
    return dynamic_cast<T*>(root->find_child(name));
  }
  engine::ui::Button* button(const std::string& name) const {
    return named<engine::ui::Button>(name);
  }
  void press(const std::string& name) {
    engine::ui::Button* b = button(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_FALSE(b->disabled()) << name;
    b->pressed.emit();
  }
  // Every label's and button's text under the control, joined by new lines.
  static std::string texts(const engine::ui::Control* in) {
    std::string out;
    if (!in) return out;
    if (auto* l = dynamic_cast<const engine::ui::Label*>(in)) out += l->text() + "\n";
    if (auto* b = dynamic_cast<const engine::ui::Button*>(in)) out += b->text() + "\n";
    for (std::size_t i = 0; i < in->child_count(); ++i)
      out += texts(dynamic_cast<const engine::ui::Control*>(in->child(i)));
    return out;
  }
  static std::string tr(const std::string& key) { return engine::tr(key); }
  static std::string line(const std::string& key, std::initializer_list<engine::FormatArg> a) {
    return engine::format(engine::tr(key), a);
  }
};

}  // namespace vellmar::testing
