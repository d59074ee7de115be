// A village scene mounted in a headless 1280×720 tree the way the scene benchmarks measure it:
// its own processing off, no movement input, one frame run.
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace bench {

struct MountedScene {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  vellmar::VillageScene* scene = nullptr;

  // `prepare` sets the scene's village up before it enters the tree (the configuration patch
  // is already in force then).
  explicit MountedScene(const std::function<void(vellmar::VillageScene&)>& prepare,
                        vellmar::testing::Patch patch = {})
      : config(std::move(patch)) {
    vellmar::testing::load_shipped_translations();
    gui.set_window_size({1280, 720});
    auto made = std::make_unique<vellmar::VillageScene>();
    prepare(*made);
    made->set_process(false);
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    engine::Node* placed = tree.root()->add_child(std::move(host));
    scene = placed->add_child(std::move(made));
    gui.layout();
    tree.process_frame(0.0);
  }

  // Takes the 3D view out: it has a benchmark of its own.
  void drop_view() {
    scene->map_frame->remove_child(scene->view3d);
    scene->view3d = nullptr;
  }
};

// Builds the large test village into the scene's own, the opening behind it and the lessons left
// to the player (the page benchmarks' usual start).
inline void large_village_past_intro(vellmar::VillageScene& scene) {
  vellmar::testing::build_large_village(scene.sim());
  scene.sim().player["intro_seen"] = true;
  scene.sim().player["training"] = "free";
}

// Installs the large test village (seed 5) with the opening behind it and the given training.
inline void install_large_village(vellmar::VillageScene& scene, const char* training) {
  auto village = std::make_unique<vellmar::Village>(5);
  vellmar::testing::build_large_village(*village);
  village->player["intro_seen"] = true;
  village->player["training"] = training;
  scene.install(std::move(village));
}

}  // namespace bench
