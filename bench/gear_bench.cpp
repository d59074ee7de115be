// The worn-gear display each frame: 200 figures whose items did not change (budget 0.05 ms a
// frame), and the bow grip's late update on as many figures holding a bow.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/render/camera.hpp"
#include "game/vellmar/models/equipment/gear_display.hpp"

namespace {

using engine::NodeId;

// A figure of the three bones the display uses; attachments stand at the rest places.
class BenchFigure : public vellmar::GearFigure {
 public:
  // Stands the figure's root at x along the first axis. The world is kept as a bare pointer, so it
  // must outlive the figure.
  BenchFigure(engine::World& world, float x) : world_(&world) {
    engine::Node3D root;
    root.transform = engine::translation({x, 0, 0});
    root_ = world.add(root);
  }
  engine::World& world() override { return *world_; }
  // The numbers returned here index the table in bone_rest; a new name needs a new row there.
  // Unknown names give -1.
  int bone(std::string_view name) const override {
    return name == "Chest" ? 0 : name == "LeftHand" ? 1 : name == "RightHand" ? 2 : -1;
  }
  // Takes 0 to 2 only. The -1 that bone gives for an unknown name must not reach this lookup.
  engine::Mat4 bone_rest(int bone) const override {
    const engine::Vec3 at[] = {{0, 0.8f, 0}, {0.3f, 0.66f, 0.05f}, {-0.3f, 0.66f, 0.05f}};
    return engine::translation(at[bone]);
  }
  // The node hangs under the root, so its transform is relative to the figure: the right hand of
  // the figure at x = 5 stands at 4.7.
  NodeId attach(int bone) override {
    engine::Node3D n;
    n.parent = root_;
    n.transform = bone_rest(bone);
    return world_->add(n);
  }
  void detach(NodeId attachment) override { world_->remove(attachment); }
  std::string_view current_animation() const override { return "work/BowShoot"; }
  engine::Mat4 world_transform() const override { return world_->global_transform(root_); }

 private:
  engine::World* world_;
  NodeId root_ = 0;
};

// The world is declared first and so destroyed last, because the figures point into it; the gear
// goes before the figures it was displayed on.
struct Crowd {
  engine::World world;
  std::vector<std::unique_ptr<BenchFigure>> figures;
  std::vector<vellmar::GearDisplay> gear;
  explicit Crowd(const char* hand) : gear(200) {
    for (int i = 0; i < 200; ++i) {
      figures.push_back(std::make_unique<BenchFigure>(world, static_cast<float>(i)));
      // This first display happens before any timing, so the loops below measure only figures that
      // already wear their items.
      gear[static_cast<std::size_t>(i)].display(*figures.back(), "armor", hand);
    }
  }
};

// The names passed in the loop must match those the Crowd constructor displayed, or the first pass
// would time a change of items.
void BM_GearDisplayUnchanged(benchmark::State& state) {
  Crowd crowd("wood_axe");
  for (auto _ : state) {
    for (std::size_t i = 0; i < crowd.figures.size(); ++i)
      crowd.gear[i].display(*crowd.figures[i], "armor", "wood_axe");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GearDisplayUnchanged)->Unit(benchmark::kMicrosecond);

// No display call comes between the updates, so this times late_update alone, with every figure
// reporting the same animation name and standing still.
void BM_BowGripLateUpdate(benchmark::State& state) {
  Crowd crowd("bow");
  for (auto _ : state) {
    for (auto& g : crowd.gear) g.late_update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BowGripLateUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
