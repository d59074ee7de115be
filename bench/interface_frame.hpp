// One interface frame as the screen benchmarks run it (the tree's processing, the layout and the
// draw list), and the headless 1280×720 interface over a village that the camp's benchmarks share.
#pragma once

#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace bench {

// Processes the tree one step, lays the interface out and draws it into `list` afresh.
inline void interface_frame(engine::SceneTree& tree, engine::ui::Gui& gui, engine::DrawList& list,
                            double dt = 1.0 / 60) {
  tree.process_frame(dt);
  gui.layout();
  list.clear();
  gui.draw(list);
}

// The shipped translations and default controls over village 5, in a 1280×720 interface.
struct VillageInterface {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  vellmar::Village v{5};
  engine::DrawList list;

  VillageInterface() {
    vellmar::testing::load_shipped_translations();
    game::Controls::reset_state();
    gui.set_window_size({1280, 720});
  }
  void frame() { interface_frame(tree, gui, list); }
};

}  // namespace bench
