// The militia rows as the roster redraws them after a press: the large village's forty residents,
// ten of them enlisted and one guard posted, with the dossier's gear editor open on a full pack.
// A redraw happens once a press, not every frame; it should stay under 8 ms like the other book
// pages.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"

namespace {

struct Mounted : bench::MountedScene {
  Mounted()
      : MountedScene(bench::large_village_past_intro) {
    drop_view();
    vellmar::Village& v = scene->sim();
    engine::Value& roster = vellmar::Defense::state(v)["roster"];
    roster = engine::Value::array();
    for (std::size_t i = 0; i < v.people.size() && roster.size() < 10; ++i)
      roster.push_back(engine::get_int(v.people[i], "id"));
    for (const char* item : {"blade", "bow", "helm", "armor", "gear"})
      vellmar::Grid::store_piece(v.player["bag"], item, engine::Value::object(), 3);
    scene->selected_person = engine::get_int(v.people[0], "id");
    scene->change_tab("乡民");
    gui.layout();
    page = scene->content->find_named<vellmar::ResidentRoster>("ResidentRoster");
    page->duty_view = {{"editor", engine::get_int(v.people[0], "id")}, {"source", -1}};
  }
  // What a change in the dossier does: the page reloads with the editor still open.
  void rebuild() {
    page->reload();
    gui.layout();
    tree.process_frame(0.0);
  }
  vellmar::ResidentRoster* page = nullptr;
};

void BM_RosterMilitiaRowsRedraw(benchmark::State& state) {
  Mounted m;
  for (auto _ : state) m.rebuild();
  state.SetLabel(std::to_string(m.scene->sim().people.size()) + " residents");
}
BENCHMARK(BM_RosterMilitiaRowsRedraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
