// A town started over the real layout with its layer and dialogue in a tree, for the dispatch
// and input tests; the scene's transitions, pack and book pages are recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// The town at ten in the morning of day 6, the player skipping the guide.
struct StartedTown : ::testing::Test {
  testing::VillageScope config;
  Village v{1};
  engine::ThreadPool pool{0};
  TownStage town{pool};
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  TownLayer* layer = nullptr;
  ActionDialogue* box = nullptr;
  std::vector<std::string> fans, tabs;
  int packs = 0;
  std::string page;  // the scene's open book page
  std::string locale = engine::locale();

  StartedTown() {
    testing::load_shipped_translations();
    engine::set_locale("zh_CN");
    game::Controls::reset_state();
    v.player["training"] = "skip";
    v.day = 6;
    v.clock = 10.0 / 24.0;
    std::unique_ptr<TownLayer> made = town.make_layer();
    layer = made.get();
    tree.root()->add_child(std::move(made));
    box = town.make_dialogue(*layer);
    gui.set_window_size({1280, 720});
    layer->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    town.host.travel = [this](const std::string& to, std::function<void()> arrive) {
      fans.push_back(to);
      arrive();
    };
    town.host.change_tab = [this](const std::string& p) {
      tabs.push_back(p);
      page = p;
    };
    town.host.book_page = [this] { return page; };
    town.host.open_pack = [this] { ++packs; };
    town.start(v, false, false);
    frame();
  }
  ~StartedTown() override {
    engine::set_locale(locale);
    game::Controls::reset_state();
  }
  void frame() {
    tree.process_frame(0.016);
    gui.layout();
  }
  void at_minute(double m) { v.clock = m / 1440.0; }
  engine::Value target(const char* kind, engine::Value id = nullptr) {
    engine::Value t = {{"kind", kind}};
    if (!id.is_null()) t["id"] = id;
    return t;
  }
  std::string message() const {
    return layer->message->visible() ? layer->message->text() : std::string();
  }
  // Ends whatever story or page shows, page by page.
  void read_out() {
    for (int i = 0; i < 40 && box->visible() && !box->closing(); ++i) {
      box->finish_reveal();
      box->select("farewell");
      frame();
    }
  }
};

}  // namespace vellmar
