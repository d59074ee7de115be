// The staff stage drawn on a real GL ES 3 context without a display: a staffed freight yard is
// drawn every frame and its picture changes as the carters walk, an empty one is drawn once.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/models/village_view/figures/staff_stage.hpp"

namespace vellmar {
namespace {

// Two stages stand side by side in one offscreen window, the left one with three filled worker
// records and the right one with three empty objects. Each pass through the frame lambda advances
// the tree, renders the stages' pictures, draws the GUI and reads the pixels back. The read-back
// is reduced to one number, so two frames can be compared without keeping either image.
constexpr int W = 900, H = 264;
using engine::Value;

TEST(StaffStageGl, AStaffedYardIsDrawnEveryFrameAndAnEmptyOneOnce) {
  engine::PlatformConfig config;
  config.backend = engine::Backend::OFFSCREEN;
  config.width = W;
  config.height = H;
  std::unique_ptr<engine::Platform> platform = engine::make_platform(config);
  std::string error;
  if (!platform->start(&error)) GTEST_SKIP() << "no GL ES 3 context here: " << error;
  engine::Renderer* renderer = platform->renderer();
  ASSERT_NE(renderer, nullptr);
  game::reset_display();

  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  gui.set_window_size({float(W), float(H)});
  auto staffed = std::make_unique<StaffStage>();
  staffed->set_size({450, 264});
  std::vector<ResidentRecord> carters;
  for (int id = 1; id <= 3; ++id) carters.push_back(Value{{"id", id}, {"name", "C"}, {"trait", "farmer"}});
  staffed->mount("freight", 3, carters, 4);
  auto empty = std::make_unique<StaffStage>();
  empty->set_size({450, 264});
  empty->set_position({450, 0});
  empty->mount("freight", 3, {Value::object(), Value::object(), Value::object()}, 4);
  // The tree owns both stages from here on; the raw pointers are kept only for the expectations
  // below.
  StaffStage* yard = tree.root()->add_child(std::move(staffed));
  StaffStage* idle = tree.root()->add_child(std::move(empty));

  // The stage's half of the screen, summed, after a frame.
  const auto frame = [&](double dt) {
    tree.process_frame(dt);
    game::render_world_pictures(tree, *renderer);
    renderer->begin_frame(W, H);
    renderer->clear(engine::WHITE);
    engine::DrawList list;
    gui.draw(list);
    renderer->draw(list);
    const engine::Image img = renderer->read_pixels();
    // Weighting red by x + y makes the sum depend on where a pixel lies, not just on how many
    // there are. It needs 64 bits: an all-white half comes to about 10.8 billion.
    std::uint64_t sum = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < 450; ++x) sum += std::uint64_t(img.pixel(x, y)[0]) * std::uint64_t(x + y);
    game::note_frame_drawn();
    return sum;
  };
  const std::uint64_t first = frame(1.0 / 60.0);
  std::uint64_t later = first;
  for (int i = 0; i < 60; ++i) later = frame(1.0 / 60.0);
  // One frame before the loop and 60 inside it.
  EXPECT_EQ(yard->pictures_drawn(), 61u);
  EXPECT_EQ(idle->pictures_drawn(), 1u);
  EXPECT_NE(first, later) << "the carters walked";
  // 61 steps of 1/60 s make about 1.02 s.
  EXPECT_GT(yard->elapsed, 0.9);
}

}  // namespace
}  // namespace vellmar
