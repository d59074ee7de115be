// The renderer on a real GL ES 3 context without a display: colours land where they were drawn,
// batching shows in the draw-call count, and a lit cube renders with global parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {

constexpr int W = 320, H = 240;

class OffscreenRender : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformConfig config;
    config.backend = Backend::OFFSCREEN;
    config.width = W;
    config.height = H;
    platform_ = make_platform(config);
    std::string error;
    if (!platform_->start(&error)) GTEST_SKIP() << "no GL ES 3 context here: " << error;
    renderer_ = platform_->renderer();
    ASSERT_NE(renderer_, nullptr);
    renderer_->begin_frame(W, H);
  }

  // The colour at a pixel, top-left origin.
  Color at(const Image& img, int x, int y) {
    const std::uint8_t* p = img.pixel(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  static bool near(Color a, Color b, float tolerance = 2.5f / 255.0f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
  }
  // Pixels in a region darker than `threshold` in every channel.
  int dark_pixels(const Image& img, int x0, int y0, int x1, int y1, float threshold = 0.3f) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Color c = at(img, x, y);
        n += c.r < threshold && c.g < threshold && c.b < threshold;
      }
    }
    return n;
  }

  std::unique_ptr<Platform> platform_;
  Renderer* renderer_ = nullptr;
};

TEST_F(OffscreenRender, RectsTextAndClipsLandWhereDrawn) {
  const Color clear = Color::rgb8(0x204060), red = Color::rgb8(0xFF0000);
  const Color green = Color::rgb8(0x00C000), ink = Color::rgb8(0x101010);
  renderer_->clear(clear);
  DrawList list;
  list.add_rect({10, 10, 50, 30}, red);
  RectStyle framed;
  framed.fill = green;
  framed.corner_radius = 10;
  framed.border_width = 4;
  framed.border_color = WHITE;
  list.add_rect({100, 10, 80, 60}, framed);
  list.add_rect({10, 100, 140, 80}, WHITE);
  TextStyle text;
  text.size = 48;
  text.color = ink;
  list.add_text({20, 110}, "村A", text);
  list.push_clip({200, 100, 20, 20});
  list.add_rect({190, 90, 100, 100}, red);
  list.pop_clip();
  renderer_->draw(list);
  EXPECT_EQ(renderer_->draw_calls(), 1);

  const Image img = renderer_->read_pixels();
  ASSERT_EQ(img.width, W);
  ASSERT_EQ(img.height, H);
  EXPECT_TRUE(near(at(img, 5, 5), clear));
  EXPECT_TRUE(near(at(img, 35, 25), red));  // top row first: the rect is near the top
  EXPECT_TRUE(near(at(img, 140, 40), green));
  EXPECT_TRUE(near(at(img, 140, 11), WHITE));   // inside the border
  EXPECT_TRUE(near(at(img, 101, 11), clear));   // cut off by the rounded corner
  EXPECT_TRUE(near(at(img, 210, 110), red));    // inside the clip
  EXPECT_TRUE(near(at(img, 230, 110), clear));  // outside it
  EXPECT_TRUE(near(at(img, 195, 95), clear));
  // The glyphs put ink inside the white panel, and none outside their line.
  EXPECT_GT(dark_pixels(img, 10, 100, 150, 180), 300);
  EXPECT_EQ(dark_pixels(img, 10, 172, 150, 180), 0);

  // A glyph first seen in a later frame reaches the GPU too (the atlas uploads what changed).
  renderer_->begin_frame(W, H);
  renderer_->clear(WHITE);
  list.clear();
  list.add_text({200, 150}, "庄", text);
  renderer_->draw(list);
  const Image next = renderer_->read_pixels();
  EXPECT_GT(dark_pixels(next, 195, 145, 260, 215), 150);
}

TEST_F(OffscreenRender, TexturesScaleAndBatches) {
  renderer_->clear(BLACK);
  const std::uint8_t pixels[] = {255, 0, 0,   255, 0,   255, 0,   255,  // top: red, green
                                 0,   0, 255, 255, 255, 255, 255, 255};
  const TextureId tex = renderer_->create_texture(2, 2, pixels, TextureFilter::NEAREST);
  const TextureId other = renderer_->create_texture(2, 2, pixels, TextureFilter::NEAREST);
  ASSERT_NE(tex, 0u);
  DrawList list;
  list.add_texture({0, 0, 50, 50}, tex);
  list.add_texture({60, 0, 25, 25}, tex, {0.5f, 0.5f, 0.5f, 0.5f});  // white corner only
  list.push_modulate({1, 1, 1, 1});
  list.add_texture({0, 60, 50, 50}, other, {0, 0, 1, 1}, Color::rgb8(0x808080));
  list.pop_modulate();
  list.add_texture({60, 60, 20, 20}, tex);
  // Twice the size, shifted: design (0..50) lands on pixels (0..100) + offset.
  renderer_->draw(list, {2.0f, {10, 0}});
  EXPECT_EQ(renderer_->draw_calls(), 3);

  const Image img = renderer_->read_pixels();
  EXPECT_TRUE(near(at(img, 30, 20), Color::rgb8(0xFF0000)));
  EXPECT_TRUE(near(at(img, 90, 20), Color::rgb8(0x00FF00)));
  EXPECT_TRUE(near(at(img, 30, 80), Color::rgb8(0x0000FF)));
  EXPECT_TRUE(near(at(img, 5, 20), BLACK));  // left of the offset
  EXPECT_TRUE(near(at(img, 150, 20), WHITE));
  EXPECT_TRUE(near(at(img, 30, 140), Color::rgb8(0x800000), 3.0f / 255));
  renderer_->destroy_texture(tex);
  renderer_->destroy_texture(other);
  renderer_->begin_frame(W, H);
  renderer_->draw(list);  // destroyed textures draw as white quads, without errors
  EXPECT_EQ(renderer_->draw_calls(), 3);
}

MeshData cube() {
  MeshData m;
  const Color faces[6] = {Color::rgb8(0xE04030), Color::rgb8(0x30A050), Color::rgb8(0x3060D0),
                          Color::rgb8(0xE0C030), Color::rgb8(0xA040C0), Color::rgb8(0x30C0C0)};
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    const Vec3 n = normals[f];
    // Two axes spanning the face.
    const Vec3 u = n.x != 0 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 v{n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
    const std::uint32_t base = static_cast<std::uint32_t>(m.positions.size());
    for (int c = 0; c < 4; ++c) {
      const float su = (c == 1 || c == 2) ? 0.5f : -0.5f, sv = c >= 2 ? 0.5f : -0.5f;
      m.positions.push_back({n.x * 0.5f + u.x * su + v.x * sv, n.y * 0.5f + u.y * su + v.y * sv,
                             n.z * 0.5f + u.z * su + v.z * sv});
      m.normals.push_back(n);
      m.colors.push_back(faces[f]);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

TEST_F(OffscreenRender, LitCubeWithGlobalParameters) {
  const MeshId mesh = renderer_->create_mesh(cube());
  ASSERT_NE(mesh, 0u);
  Camera camera;
  camera.position = {2.0f, 1.6f, 2.4f};
  const Mat4 model = rotation(0.3f, {0, 1, 0});
  const Color sky = Color::rgb8(0xDDE8F0);

  renderer_->clear(sky);
  renderer_->draw_mesh(mesh, camera, model);
  EXPECT_EQ(renderer_->draw_calls(), 1);
  const Image day = renderer_->read_pixels();
  ASSERT_EQ(save_png("test-out/cube.png", day), Error::OK);
  EXPECT_TRUE(near(at(day, 3, 3), sky));
  const Color centre = at(day, W / 2, H / 2);
  EXPECT_FALSE(near(centre, sky));

  renderer_->set_global("village_night", ShaderParam::real(1.0f));
  renderer_->clear(sky);
  renderer_->draw_mesh(mesh, camera, model);
  const Color night = at(renderer_->read_pixels(), W / 2, H / 2);
  EXPECT_LT(night.r + night.g + night.b, 0.5f * (centre.r + centre.g + centre.b));
  renderer_->set_global("village_night", ShaderParam::real(0.0f));

  // Orthographic: the same cube, seen without perspective, still covers the centre.
  camera.projection = Camera::Projection::ORTHOGRAPHIC;
  camera.ortho_height = 3.0f;
  renderer_->clear(sky);
  renderer_->draw_mesh(mesh, camera, model);
  EXPECT_FALSE(near(at(renderer_->read_pixels(), W / 2, H / 2), sky));

  // A broken shader is refused with the compiler's reason; a bad mesh is refused outright.
  std::string error;
  EXPECT_EQ(renderer_->create_shader("#version 300 es\nvoid main() { nonsense; }", "", &error), 0u);
  EXPECT_NE(error.find("vertex"), std::string::npos);
  MeshData bad;
  bad.positions = {{0, 0, 0}};
  bad.indices = {0, 5, 0};
  EXPECT_EQ(renderer_->create_mesh(bad), 0u);
  renderer_->destroy_mesh(mesh);
}

}  // namespace
}  // namespace engine
