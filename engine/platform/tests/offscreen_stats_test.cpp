// What a drawn frame reports (the debug overlay's draw calls): every interface draw and every
// pass of every world drawn since the frame began, shadow passes included, with the worlds'
// triangles and times summed by kind of pass.
#include <gtest/gtest.h>

#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"

namespace engine {
namespace {

TEST(OffscreenStats, AFrameCountsEveryPassOfEveryWorld) {
  PlatformConfig config;
  config.backend = Backend::OFFSCREEN;
  config.width = 160;
  config.height = 120;
  auto platform = make_platform(config);
  std::string error;
  if (!platform->start(&error)) GTEST_SKIP() << "no GL ES 3 context here: " << error;
  Renderer& r = *platform->renderer();

  World world;
  for (float x : {-2.0f, 2.0f}) {  // two meshes of their own: two draws a pass
    Node3D n;
    n.kind = Node3D::Kind::MESH;
    n.mesh = Mesh::make(box_mesh({1, 1, 1}, WHITE));
    n.transform = translation({x, 0.5f, 0});
    world.add(std::move(n));
  }
  DirectionalLight sun;
  sun.shadows = true;
  DirectionalLight moon = sun;
  moon.direction = {0.5f, -1.0f, 0.3f};
  world.lights = {sun, moon};
  Camera cam;
  cam.position = {0, 4, 8};
  RenderTargetSettings s;
  s.width = s.height = 64;
  const RenderTargetId target = r.create_render_target(s);
  ASSERT_NE(target, 0u);

  r.begin_frame(160, 120);
  EXPECT_EQ(r.stats().draw_calls, 0);
  r.render_world(world, cam, target);  // a render target's world first, as a frame does
  const WorldStats first = r.world_stats();
  r.render_world(world, cam);
  const WorldStats second = r.world_stats();
  DrawList ui;
  ui.add_rect({4, 4, 20, 10}, Color::rgb8(0x808080));
  r.draw(ui);
  const RenderStats st = r.stats();

  ASSERT_EQ(first.shadow_count, 2);
  EXPECT_EQ(first.color.draw_calls, 2);
  EXPECT_GE(first.shadows[0].draw_calls, 1);
  const int world_calls = first.color.draw_calls + first.shadows[0].draw_calls +
                          first.shadows[1].draw_calls;
  EXPECT_EQ(st.worlds, 2);
  EXPECT_EQ(st.draw_calls, 2 * world_calls + 1) << "both worlds' passes and the interface";
  EXPECT_EQ(st.color.draw_calls, first.color.draw_calls + second.color.draw_calls);
  EXPECT_EQ(st.color.triangles, first.color.triangles + second.color.triangles);
  EXPECT_EQ(st.color.triangles, 48u);  // 12 a box, two boxes, two worlds
  EXPECT_EQ(st.shadows.draw_calls, world_calls * 2 - st.color.draw_calls);
  EXPECT_EQ(st.shadows.triangles, first.shadows[0].triangles + first.shadows[1].triangles +
                                      second.shadows[0].triangles + second.shadows[1].triangles);
  EXPECT_GT(st.color.build_ms, 0.0);
  EXPECT_DOUBLE_EQ(st.color.build_ms, first.color.build_ms + second.color.build_ms);
  EXPECT_EQ(st.shadows.build_ms, 0.0) << "one build makes every pass; counted once";
  EXPECT_GE(st.shadows.submit_ms, 0.0);

  // The next frame starts from nothing.
  r.begin_frame(160, 120);
  EXPECT_EQ(r.stats().draw_calls, 0);
  EXPECT_EQ(r.stats().worlds, 0);
  EXPECT_EQ(r.stats().color.triangles, 0u);
}

}  // namespace
}  // namespace engine
