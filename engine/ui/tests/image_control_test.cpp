// The image control: a picture (a render target's too) placed by its stretch mode and drawn
// through the control's own post-process material, in a batch of its own, while it has one.
#include <gtest/gtest.h>

#include "engine/render/font.hpp"
#include "engine/render/ui_geometry.hpp"
#include "engine/ui/tests/ui_fixture.hpp"

namespace engine::ui {
namespace {

using testing::placed;
using testing::UiTest;

std::vector<const DrawCommand*> textures(const DrawList& list) {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : list.commands())
    if (c.kind == DrawKind::TEXTURE) out.push_back(&c);
  return out;
}

TEST_F(UiTest, ImageControlDrawsThroughItsOwnMaterial) {
  auto post = std::make_shared<Material>();
  post->shader = 42;
  post->set("tone", ShaderParam::real(0.85f));
  auto* plain = add(placed(std::make_unique<TextureRect>("Plain"), 10, 10, 100, 50));
  plain->set_texture({7, {100, 50}});
  auto* shown = add(placed(std::make_unique<TextureRect>("Shown"), 200, 100, 300, 300));
  shown->set_texture({9, {200, 100}});
  shown->set_stretch_mode(StretchMode::KEEP_ASPECT_CENTERED);
  shown->set_material(post);
  frame();
  DrawList list;
  gui.draw(list);
  auto t = textures(list);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0]->texture, 7u);
  EXPECT_EQ(t[0]->post_material, nullptr);
  EXPECT_EQ(t[1]->texture, 9u);
  EXPECT_EQ(t[1]->post_material.get(), post.get());
  // 200 x 100 kept in shape inside 300 x 300: 300 x 150, centred.
  EXPECT_EQ(t[1]->rect.x, 200.0f);
  EXPECT_EQ(t[1]->rect.y, 175.0f);
  EXPECT_EQ(t[1]->rect.w, 300.0f);
  EXPECT_EQ(t[1]->rect.h, 150.0f);

  // The renderer's batches: the material's picture alone in a batch that carries it, the plain
  // one drawn as an ordinary texture.
  FontLibrary fonts;
  UiGeometry g;
  build_ui_geometry(list, {}, fonts, g);
  int with_post = 0, plain_batches = 0;
  for (const UiBatch& b : g.batches) {
    if (b.post) {
      ++with_post;
      EXPECT_EQ(b.post, post.get());
      EXPECT_EQ(b.texture, 9u);
      EXPECT_EQ(b.index_count, 6u);
    } else if (b.texture == 7) {
      ++plain_batches;
    }
  }
  EXPECT_EQ(with_post, 1);
  EXPECT_EQ(plain_batches, 1);

  // Without its material (the sun shafts gone at night) the picture is drawn plainly.
  shown->set_material(nullptr);
  list.clear();
  gui.draw(list);
  t = textures(list);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1]->post_material, nullptr);
}

}  // namespace
}  // namespace engine::ui
