// Shader rectangles of the interface and content pictures: batches of their own with a plain
// fallback, and ids handed out without a renderer.
#include <gtest/gtest.h>

#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/render/ui_geometry.hpp"

namespace engine {
namespace {

TEST(UiGeometry, ShaderRectIsABatchOfItsOwnWithAFallbackFill) {
  FontLibrary fonts;
  DrawList list;
  list.add_rect({0, 0, 10, 10}, Color{1, 0, 0, 1});
  list.push_modulate({1, 1, 1, 0.5f});
  std::vector<UiShaderParam> params(1);
  params[0].name = "corner_radius";
  params[0].v[0] = 13;
  list.add_shader_rect({10, 10, 200, 72}, 7, params, Color{0.2f, 0.4f, 0.3f, 1});
  list.pop_modulate();
  list.add_rect({0, 0, 10, 10}, Color{0, 1, 0, 1});
  UiGeometry g;
  build_ui_geometry(list, {2.0f, {0, 0}}, fonts, g);
  // Red, shader, green: shader_rect() opens a batch for its quad, and use_texture() opens another
  // when the last batch has a shader, hence 3.
  ASSERT_EQ(g.batches.size(), 3u) << "the rectangles after it do not join it";
  const UiBatch& b = g.batches[1];
  EXPECT_EQ(b.shader, 7u);
  // The command is a pointer into the draw list, so the list must stay alive and unchanged while
  // the batches are read.
  ASSERT_TRUE(b.command);
  EXPECT_EQ(b.command->shader_params[0].name, "corner_radius");
  EXPECT_EQ(b.index_count, 6u);
  // Its quad: the fallback colour (modulated) and uv across the whole rectangle.
  const UiVertex& first = g.vertices[4];
  // The modulate halves the alpha: 1 * 0.5 * 255 = 127.5, which lround takes to 128.
  EXPECT_EQ(first.color[3], 128);
  EXPECT_FLOAT_EQ(first.u, 0.0f);
  // Vertex 6 is the third corner of the second quad, its bottom right; x there is (10 + 200) * 2 =
  // 420.
  EXPECT_FLOAT_EQ(g.vertices[6].u, 1.0f);
  EXPECT_FLOAT_EQ(g.vertices[6].v, 1.0f);
  EXPECT_FLOAT_EQ(g.vertices[6].x, 420.0f);
  EXPECT_EQ(g.batches[2].shader, 0u);
}

TEST(TextureLibrary, IdsComeAtOnceAndMissingPicturesGiveNone) {
  TextureLibrary lib;
  Image img;
  img.width = 2, img.height = 1;
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255};
  const ImageTexture a = lib.add("made", img);
  EXPECT_TRUE(TextureLibrary::owns(a.id));
  EXPECT_EQ(a.width, 2);
  // Starts at a value no revision has, so the 0 below proves that pixels() wrote it.
  int rev = -1;
  ASSERT_TRUE(lib.pixels(a.id, &rev));
  EXPECT_EQ(rev, 0);
  const ImageTexture again = lib.add("made", img);
  EXPECT_EQ(again.id, a.id) << "replacing keeps the id";
  lib.pixels(a.id, &rev);
  EXPECT_EQ(rev, 1) << "so a renderer uploads again";
  EXPECT_EQ(lib.get("assets/no/such/picture").id, 0u);
  // The second ask is answered from the id 0 entry the first one stored under this path.
  EXPECT_EQ(lib.get("assets/no/such/picture").id, 0u);
  EXPECT_EQ(ui_shaders().get("game/no/such_shader"), 0u);
}

}  // namespace
}  // namespace engine
