// The title's slot page over three kept large villages: building the page's three cards (each
// reads its village's summary and makes a portrait of its keeper) is the work of the frame the
// page opens or turns in, and should take at most 10 ms; then a frame with the page shown.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/files.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "framework/frontend/menu_scene.hpp"
#include "framework/frontend/scene_library.hpp"
#include "framework/runtime/module_registry.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/characters/actor/document_looks.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/scene/title/title_screen.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

// The large village as the game that saves it.
struct KeptVillage : engine::Node, vellmar::VillageGame {
  KeptVillage() : Node("Kept"), village(std::make_unique<vellmar::Village>(5)) {
    vellmar::testing::build_large_village(*village);
    village->player["intro_seen"] = true;
  }
  vellmar::Village& sim() override { return *village; }
  // Takes ownership and destroys the village held before, so a reference obtained earlier from
  // sim() must not be used after this call.
  void install(std::unique_ptr<vellmar::Village> v) override { village = std::move(v); }
  std::unique_ptr<vellmar::Village> village;
};

// Besides returning the path, this points the engine's user data at it, so it has to run before
// anything resolves a user path. The process id keeps benchmarks running at the same time apart,
// and clearing the directory first stops a leftover from an earlier run with the same id from
// showing up as a save.
std::string temp_user_dir() {
  auto dir = std::filesystem::temp_directory_path() /
             ("village-title-bench-" + std::to_string(engine::process_id()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::set_user_data_dir(dir.string());
  return dir.string();
}

// Member order matters here: dir is initialised before store, because store's path is resolved
// against the user directory that temp_user_dir() sets. Objects passed by reference, such as
// slots, store and tree, are declared ahead of their users and so outlive them.
struct TitleOverVillages {
  vellmar::testing::VillageScope config;
  std::string dir = temp_user_dir();
  framework::DocumentStore store{engine::user_path("framework")};
  framework::FrameworkSettings settings{framework::MenuSettings::DEFAULTS()};
  framework::SaveSlots slots;
  framework::ModuleRegistry registry;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  framework::SceneLibrary scenes;
  vellmar::VillageProfile profile{slots};
  vellmar::DocumentLooks looks{store};
  // Borrowed: the tree owns the screen once the constructor has added it.
  vellmar::TitleScreen* title = nullptr;

  TitleOverVillages() {
    vellmar::testing::load_shipped_translations();
    gui.set_window_size({1280, 720});
    registry.register_module("storage", &store);
    registry.register_module("settings", &settings, {"storage"});
    registry.register_module("saves", &slots, {"storage"});
    registry.boot();
    profile.attach_application(&registry, &settings);
    profile.display_real = false;
    // Each key gets its own writer and a freshly built village, so three separate slots are filled
    // before the title screen exists to read them.
    for (const char* key : {"vellmar", "vellmar_2", "vellmar_3"}) {
      vellmar::VillageProfile writer(slots);
      writer.slot = key;
      KeptVillage kept;
      writer.save(kept);
    }
    auto t = std::make_unique<vellmar::TitleScreen>(profile, looks);
    t->scenes = &scenes;
    t->make_backdrop = [](bool) { return std::unique_ptr<vellmar::TitleBackdrop>(); };
    t->add_child(framework::build_menu_scene());
    title = tree.root()->add_child(std::move(t));
    // At 60 frames a second this is 1.5 s of title time before the slot page opens, then 0.5 s for
    // the page itself.
    frames(90);
    title->open_slots(false);
    frames(30);
  }
  // The title is removed by hand because it uses profile, looks and scenes, which are declared
  // after tree and so are destroyed before it. The directory goes last, after the registry has
  // shut down the storage and saves modules.
  ~TitleOverVillages() {
    tree.root()->remove_child(title);
    registry.shutdown();
    std::filesystem::remove_all(dir);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      tree.process_frame(1.0 / 60);
      engine::DrawList list;
      gui.draw(list);
    }
  }
};

void BM_TitleThreeVillageCards(benchmark::State& state) {
  TitleOverVillages t;
  // Without three cards the loop would time a different page, so the run ends with an error
  // instead of a misleading figure.
  if (!t.title->cards() || t.title->cards()->child_count() != 3) {
    state.SkipWithError("the slot page does not show three village cards");
    return;
  }
  for (auto _ : state) {
    // Page 0 is rendered anew in each iteration, and the layout of the new cards is counted in the
    // time.
    t.title->render_page(0);
    t.gui.layout();
    benchmark::DoNotOptimize(t.title->cards()->child_count());
  }
}
BENCHMARK(BM_TitleThreeVillageCards)->Unit(benchmark::kMillisecond);

void BM_TitleSlotPageFrame(benchmark::State& state) {
  TitleOverVillages t;
  for (auto _ : state) {
    t.tree.process_frame(1.0 / 60);
    engine::DrawList list;
    t.gui.draw(list);
    benchmark::DoNotOptimize(list.commands().size());
  }
}
BENCHMARK(BM_TitleSlotPageFrame)->Unit(benchmark::kMillisecond);

}  // namespace
