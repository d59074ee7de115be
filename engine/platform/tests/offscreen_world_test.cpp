// The retained 3D world on a real GL ES 3 context: a kit box seen from outside, culled from
// inside and seen from both sides with culling off; shadows; point lights; instancing below
// capacity; a render target shown through a post-process material; library pictures drawn
// through one, also as its second texture; failing shaders and bad input refused; the copies of
// meshes and batches gone freed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/render/world.hpp"

namespace engine {
namespace {

// A 4:3 frame whose centre pixel, (80, 60), is where many of the tests below sample.
constexpr int W = 160, H = 120;

class OffscreenWorld : public ::testing::Test {
 protected:
  // Opens a frame and sets up a world of full white ambient light over a blue background. Tests
  // that measure lights or shadows lower ambient_energy themselves, as this level would hide the
  // difference.
  void SetUp() override {
    PlatformConfig config;
    config.backend = Backend::OFFSCREEN;
    config.width = W;
    config.height = H;
    platform_ = make_platform(config);
    std::string error;
    if (!platform_->start(&error)) GTEST_SKIP() << "no GL ES 3 context here: " << error;
    r_ = platform_->renderer();
    r_->begin_frame(W, H);
    world_.environment.background = Color::rgb8(0x2040A0);
    world_.environment.ambient = WHITE;
    world_.environment.ambient_energy = 1.0f;
  }
  // Reads the whole frame back on each call, so it shows what has been drawn up to that moment. A
  // test must sample before it clears or draws again.
  Color at(int x, int y) {
    const Image img = r_->read_pixels();
    const std::uint8_t* p = img.pixel(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  // Compares red, green and blue only; alpha is ignored. The default of 0.03 allows about 7 steps
  // of 255 in each channel.
  static bool near(Color a, Color b, float tol = 0.03f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
           std::fabs(a.b - b.b) <= tol;
  }
  // Adds a mesh node with no transform set and returns its id, which tests use later to move, edit
  // or remove the node. Without a second argument the override stays null.
  NodeId add_mesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<const Material> m = nullptr) {
    Node3D n;
    n.kind = Node3D::Kind::MESH;
    n.mesh = std::move(mesh);
    n.material_override = std::move(m);
    return world_.add(std::move(n));
  }
  std::unique_ptr<Platform> platform_;
  Renderer* r_ = nullptr;
  // Declared after platform_, so it is destroyed first and its meshes go while the platform still
  // exists.
  World world_;
};

// The kit builds clockwise triangles: a box made clockwise and marked so.
std::shared_ptr<Mesh> kit_box(Color c) {
  // The swap and the mark belong together: a triangle (0, 1, 2) becomes (0, 2, 1) and the mesh
  // says it is clockwise. Doing just one of the two would turn the box inside out for culling.
  MeshData d = box_mesh({2, 2, 2}, c);
  // Written as i + 2 < size because size - 2 would wrap round to a huge number on an empty index
  // list.
  for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3)
    std::swap(d.indices[i + 1], d.indices[i + 2]);
  d.winding = Winding::CLOCKWISE;
  return Mesh::make(std::move(d));
}

// Unshaded, so the pixels can be compared with the box's exact colour without any lighting in
// between.
TEST_F(OffscreenWorld, KitBoxOutsideInsideAndBothFaces) {
  const Color red = Color::rgb8(0xC03020), sky = world_.environment.background;
  auto unshaded = std::make_shared<Material>();
  unshaded->mode = ShadingMode::UNSHADED;
  const NodeId box = add_mesh(kit_box(red), unshaded);
  Camera outside;
  outside.position = {0, 0, 6};
  r_->render_world(world_, outside);
  EXPECT_TRUE(near(at(W / 2, H / 2), red));
  EXPECT_TRUE(near(at(2, 2), sky));
  EXPECT_EQ(r_->world_stats().color.draw_calls, 1);
  // Six faces of two triangles each.
  EXPECT_EQ(r_->world_stats().color.triangles, 12u);

  Camera inside;
  // The box reaches from -1 to 1 on each axis, so z = 0.2 is inside it, looking at the back of the
  // far face.
  inside.position = {0, 0, 0.2f};
  inside.target = {0, 0, -1};
  r_->render_world(world_, inside);
  EXPECT_TRUE(near(at(W / 2, H / 2), sky)) << "back faces are culled from inside";

  // A copy that differs in its cull mode alone. The override is a pointer to a const Material, so
  // the node is given the new material instead of having its old one edited.
  auto both = std::make_shared<Material>(*unshaded);
  both->cull = CullMode::NONE;
  world_.node(box)->material_override = both;
  r_->render_world(world_, inside);
  EXPECT_TRUE(near(at(W / 2, H / 2), red)) << "cull none shows the inside";
  // The outside view must look the same with culling off: the near face still hides the far one.
  r_->render_world(world_, outside);
  EXPECT_TRUE(near(at(W / 2, H / 2), red));
}

// Shadow casters must be gathered for the light, not from what the camera sees. If they were
// culled by the view, the slab would be dropped and the ground under it would stay bright.
TEST_F(OffscreenWorld, ShadowFromACasterOutsideTheView) {
  auto ground = Mesh::make(box_mesh({20, 0.2f, 20}, WHITE));
  add_mesh(ground);
  // A slab high above the view volume, between the light and the ground.
  Node3D slab;
  slab.kind = Node3D::Kind::MESH;
  slab.mesh = Mesh::make(box_mesh({3, 0.2f, 3}, WHITE));
  slab.transform = translation({0, 30, 0});
  world_.add(slab);
  // Low ambient keeps the shadowed ground dark enough to stand out from the sunlit part.
  world_.environment.ambient_energy = 0.2f;
  DirectionalLight sun;
  // Almost straight down: over the 30 units from slab to ground the shadow drifts just 0.03 in z,
  // so it stays round the origin, where the centre pixel looks. The small z keeps the direction
  // from being exactly vertical.
  sun.direction = {0, -1, 0.001f};
  sun.shadows = true;
  sun.shadow_opacity = 1.0f;
  world_.lights = {sun};
  Camera cam;
  cam.projection = Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = 8;
  // From height 6, looking down, the slab at 30 is behind the camera. The 0.01 in z keeps the view
  // from being exactly vertical.
  cam.position = {0, 6, 0.01f};
  cam.target = {0, 0, 0};
  cam.far_plane = 20;  // the slab at 30 is outside the view
  r_->render_world(world_, cam);
  EXPECT_EQ(r_->world_stats().shadow_count, 1);
  EXPECT_GE(r_->world_stats().shadows[0].draw_calls, 1);
  // The slab's shadow reaches about 1.5 units to each side of the origin, so the centre pixel is
  // in it and the one at the left edge is in full sun.
  const Color centre = at(W / 2, H / 2), edge = at(4, H / 2);
  EXPECT_LT(centre.r + 0.3f, edge.r) << "the slab casts: " << r_->world_stats().shadows[0].objects
                                     << " objects " << r_->world_stats().shadows[0].draw_calls;
}

TEST_F(OffscreenWorld, InstancesBelowCapacity) {
  auto card = Mesh::make(quad_mesh(0.2f, 0.2f));
  auto batch = std::make_shared<MultiMesh>(card, 880);
  // A grid of 40 columns and 22 rows. Instance 41 has column 1 and row 1, so it lands at (-4.75,
  // -2.45).
  for (int i = 0; i < 880; ++i)
    batch->set_transform(i, translation({(i % 40) * 0.25f - 5, (i / 40) * 0.25f - 2.7f, 0}));
  // All 880 transforms are set, yet only 160 may be drawn. At two triangles a card that gives the
  // 320 expected below, still in a single draw call.
  batch->set_visible_count(160);
  Node3D n;
  n.kind = Node3D::Kind::MULTIMESH;
  n.multimesh = batch;
  world_.add(n);
  Camera cam;
  cam.position = {0, 0, 8};
  r_->render_world(world_, cam);
  EXPECT_EQ(r_->world_stats().color.draw_calls, 1);
  EXPECT_EQ(r_->world_stats().color.instances, 160);
  EXPECT_EQ(r_->world_stats().color.triangles, 320u);
}

// A model dropped and built anew (the map's, at each opening) must not leave its uploaded
// copies behind, also where nothing is drawn in between (an offscreen run's unseen frames),
// while what is still shown keeps its copy.
TEST_F(OffscreenWorld, CopiesOfMeshesAndBatchesGoneAreFreedEvenUnseen) {
  const Color red = Color::rgb8(0xC03020);
  auto unshaded = std::make_shared<Material>();
  unshaded->mode = ShadingMode::UNSHADED;
  add_mesh(kit_box(red), unshaded);
  Camera cam;
  cam.position = {0, 0, 6};
  r_->render_world(world_, cam);
  // The baseline: the box's mesh is uploaded and there is no batch yet. Each round below must come
  // back to these counts.
  const HeldObjects kept = r_->held();
  EXPECT_EQ(kept.meshes, 1);
  EXPECT_EQ(kept.batches, 0);
  // Ten models in turn, each a mesh and an instance batch of its own, drawn once and dropped,
  // with the unseen worlds of a walk after each.
  for (int model = 0; model < 10; ++model) {
    auto card = Mesh::make(quad_mesh(0.2f, 0.2f));
    auto batch = std::make_shared<MultiMesh>(card, 64);
    for (int i = 0; i < 64; ++i) batch->set_transform(i, translation({i * 0.1f - 3.2f, -2, 0}));
    Node3D n;
    n.kind = Node3D::Kind::MULTIMESH;
    n.multimesh = batch;
    // The world gets a copy of the node, so n still holds the batch afterwards and has to let go
    // of it too.
    const NodeId id = world_.add(n);
    r_->render_world(world_, cam);
    // While the model lives, its card adds one mesh and its batch is the only one held. This shows
    // the upload happened; without it the later check for freeing would prove nothing.
    EXPECT_EQ(r_->held().meshes, kept.meshes + 1) << model;
    EXPECT_EQ(r_->held().batches, 1) << model;
    // The world's node, n, batch and card each keep something alive. All of them must let go
    // before the renderer's copies count as gone.
    world_.remove(id);
    n.multimesh.reset();
    batch.reset();
    card.reset();
    // From here until the flag is cleared no frame is seen, so freeing that waits for a seen frame
    // would fail the checks that follow.
    r_->set_unseen(true);
    for (int frame = 0; frame < 60; ++frame) r_->render_world(world_, cam);
    r_->set_unseen(false);
    EXPECT_EQ(r_->held().meshes, kept.meshes) << model;
    EXPECT_EQ(r_->held().batches, 0) << model;
  }
  r_->render_world(world_, cam);
  EXPECT_TRUE(near(at(W / 2, H / 2), red)) << "the box still shown keeps its copy";
  // Ten rounds later the count is still the baseline: nothing has piled up, and the box's own copy
  // was not freed along with the others.
  EXPECT_EQ(r_->held().meshes, kept.meshes);
}

TEST_F(OffscreenWorld, RenderTargetThroughPostProcess) {
  auto unshaded = std::make_shared<Material>();
  unshaded->mode = ShadingMode::UNSHADED;
  add_mesh(Mesh::make(box_mesh({2, 2, 2}, Color::rgb8(0x20C040))), unshaded);
  RenderTargetSettings s;
  // Multisampling and a 3D scale below one are set together, so the picture has to come through
  // both before the post-process samples it.
  s.width = 64, s.height = 64, s.msaa = 4, s.scale_3d = 0.5f;
  const RenderTargetId target = r_->create_render_target(s);
  ASSERT_NE(target, 0u);
  Camera cam;
  cam.position = {0, 0, 5};
  // The world has to be rendered into the target before the draw list below samples the target's
  // texture.
  r_->render_world(world_, cam, target);
  std::string error;
  auto post = std::make_shared<Material>();
  // With swap at 1 the shader outputs (g, b, r). The box's 0x20C040, or (32, 192, 64), becomes
  // (192, 64, 32), so red is about 0.75 and green about 0.25, within the limits checked below.
  // Alpha is forced to 1, so the black corners come from the target's own texels and not from the
  // cleared frame behind.
  post->shader = r_->create_post_shader(R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform float swap;
in vec2 v_uv;
out vec4 o_color;
void main() { vec4 c = texture(u_texture, v_uv); o_color = vec4(mix(c.rgb, c.gbr, swap), 1.0); }
)",
                                        &error);
  ASSERT_NE(post->shader, 0u) << error;
  post->set("swap", ShaderParam::real(1.0f));
  r_->clear(BLACK);
  DrawList list;
  list.add_texture({0, 0, W, H}, r_->render_target_texture(target), post);
  r_->draw(list);
  // Green moved into red by the post-process; the transparent corners stay black.
  const Color c = at(W / 2, H / 2);
  EXPECT_GT(c.r, 0.6f);
  EXPECT_LT(c.g, 0.3f);
  EXPECT_TRUE(near(at(1, 1), BLACK));
  r_->destroy_render_target(target);
}

TEST_F(OffscreenWorld, LibraryPicturesReachAPostProcessMaterial) {
  // Two pictures of the library, never drawn before: the quad's own (red left, blue right) and a
  // second one the material names (all green).
  auto picture = [](std::uint32_t left, std::uint32_t right) {
    // Four pixels by two, with the left colour in columns 0 and 1 and the right one in columns 2
    // and 3. Both rows are the same, so the result does not depend on which row comes first.
    Image img;
    img.width = 4, img.height = 2;
    img.rgba.resize(4 * 2 * 4);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        const std::uint32_t c = x < 2 ? left : right;
        // Rows are packed with four bytes a pixel: pixel (2, 1) starts at byte (1 * 4 + 2) * 4 =
        // 24. The casts keep the low eight bits, so 0xFF0000 gives 255, 0, 0.
        std::uint8_t* p = &img.rgba[std::size_t((y * 4 + x) * 4)];
        p[0] = std::uint8_t(c >> 16), p[1] = std::uint8_t(c >> 8), p[2] = std::uint8_t(c),
        p[3] = 255;
      }
    return img;
  };
  const ImageTexture own = textures().add("test/post_own", picture(0xFF0000, 0x0000FF));
  const ImageTexture other = textures().add("test/post_other", picture(0x00FF00, 0x00FF00));
  // The test is about library ids, which are uploaded on demand; with an id from create_texture it
  // would prove nothing.
  ASSERT_TRUE(TextureLibrary::owns(own.id));
  std::string error;
  auto post = std::make_shared<Material>();
  post->shader = r_->create_post_shader(R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D other;
uniform float mixing;
in vec2 v_uv;
out vec4 o_color;
void main() { o_color = vec4(mix(texture(u_texture, v_uv).rgb, texture(other, v_uv).rgb, mixing), 1.0); }
)",
                                        &error);
  ASSERT_NE(post->shader, 0u) << error;
  // The key is the sampler's name in the shader above.
  post->textures["other"] = other.id;
  // At 0 the output is the quad's own picture alone; at 1 it is the second texture alone. Each
  // upload is therefore checked by itself.
  post->set("mixing", ShaderParam::real(0.0f));
  r_->clear(BLACK);
  DrawList list;
  list.add_texture({0, 0, W, H}, own.id, post);
  r_->draw(list);
  // The picture's own colours, not the white stand-in of a texture never uploaded.
  EXPECT_TRUE(near(at(W / 8, H / 2), Color::rgb8(0xFF0000))) << "left half";
  // Pixel 140 of 160 is about 0.88 across, near the centre of the last of four texels, and pixel
  // 20 is near the centre of the first. Filtering at the colour boundary does not reach either.
  EXPECT_TRUE(near(at(W - W / 8, H / 2), Color::rgb8(0x0000FF))) << "right half";
  // The material's second texture is uploaded too.
  post->set("mixing", ShaderParam::real(1.0f));
  r_->clear(BLACK);
  // The same list is drawn again without being rebuilt. It refers to the shared material, so the
  // new value of mixing takes effect at this draw.
  r_->draw(list);
  EXPECT_TRUE(near(at(W / 2, H / 2), Color::rgb8(0x00FF00)));
}

TEST_F(OffscreenWorld, ACopiedPictureKeepsWhatTheTargetShowedThen) {
  auto unshaded = std::make_shared<Material>();
  unshaded->mode = ShadingMode::UNSHADED;
  const NodeId box = add_mesh(kit_box(Color::rgb8(0xC03020)), unshaded);
  RenderTargetSettings s;
  s.width = 64, s.height = 48, s.msaa = 2;
  const RenderTargetId target = r_->create_render_target(s);
  ASSERT_NE(target, 0u);
  // A target that has never been drawn has no picture to copy, and an unknown id has none either;
  // both give 0.
  EXPECT_EQ(r_->copy_render_target(target), 0u) << "nothing drawn yet";
  EXPECT_EQ(r_->copy_render_target(target + 100), 0u);
  Camera cam;
  cam.position = {0, 0, 6};
  r_->render_world(world_, cam, target);
  // The copy is a texture of its own, destroyed separately from the target at the end of the test.
  const TextureId copy = r_->copy_render_target(target);
  ASSERT_NE(copy, 0u);
  // The target is drawn again without the box; the copy still shows it.
  world_.remove(box);
  // Overwrites the target's picture. If the copy shared the target's storage, the box would vanish
  // from it as well.
  r_->render_world(world_, cam, target);
  // Draws the texture over the whole frame, cleared to black first, and samples the middle. A
  // transparent picture therefore reads as black instead of showing what the last call drew.
  const auto centre = [&](TextureId id) {
    r_->clear(BLACK);
    DrawList list;
    list.add_texture({0, 0, W, H}, id);
    r_->draw(list);
    return at(W / 2, H / 2);
  };
  EXPECT_TRUE(near(centre(copy), Color::rgb8(0xC03020)));
  EXPECT_TRUE(near(centre(r_->render_target_texture(target)), BLACK)) << "transparent now";
  r_->destroy_texture(copy);
  r_->destroy_render_target(target);
}

TEST_F(OffscreenWorld, VertexStageFetchAndTargetUpdateModes) {
  // A batch whose vertex stage reads each instance's place from a float texture row.
  std::string error;
  auto fetch = std::make_shared<Material>();
  fetch->mode = ShadingMode::SHADER;
  // The position is the box's vertex plus a texel picked by gl_InstanceID. The shader reads no
  // instance transform, and the test sets none.
  fetch->shader = r_->create_shader(R"(#version 300 es
in vec3 a_position;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform highp sampler2D places;
void main() {
  vec4 p = texelFetch(places, ivec2(gl_InstanceID, 0), 0);
  gl_Position = u_projection * u_view * vec4(a_position + p.xyz, 1.0);
}
)",
                                    R"(#version 300 es
precision mediump float;
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
)",
                                    &error);
  ASSERT_NE(fetch->shader, 0u) << error;
  // Two RGBA texels in one row: instance 0 reads x = -2 and instance 1 reads x = 2. Their size in
  // bytes, 2 * 4 * 4 = 32, is what create_texture is given.
  const float places[8] = {-2.0f, 0, 0, 0, 2.0f, 0, 0, 0};
  TextureDesc d;
  d.format = TextureFormat::RGBA_FLOAT;
  d.width = 2, d.height = 1;
  fetch->textures["places"] = r_->create_texture(d, places, sizeof(places));
  auto batch = std::make_shared<MultiMesh>(Mesh::make(box_mesh({1, 1, 1})), 2);
  batch->material = fetch;
  // The places are known only to the shader, so bounds worked out from the instance transforms
  // would be wrong. The boxes reach from -2.5 to 2.5 in x, inside the bounds given here.
  batch->fixed_bounds = Aabb::of({-3, -1, -1}, {6, 2, 2});
  Node3D n;
  n.kind = Node3D::Kind::MULTIMESH;
  n.multimesh = batch;
  world_.add(n);
  Camera cam;
  cam.position = {0, 0, 8};
  r_->render_world(world_, cam);
  Vec2 left, right, mid;
  ASSERT_TRUE(world_to_screen(cam, {-2, 0, 0}, W, H, left));
  ASSERT_TRUE(world_to_screen(cam, {2, 0, 0}, W, H, right));
  ASSERT_TRUE(world_to_screen(cam, {0, 0, 0}, W, H, mid));
  const Color magenta{1, 0, 1, 1};
  EXPECT_TRUE(near(at(int(left.x), int(left.y)), magenta));
  EXPECT_TRUE(near(at(int(right.x), int(right.y)), magenta));
  // The gap between the boxes must stay empty. Had both instances read a zero texel, they would
  // sit here at the origin.
  EXPECT_FALSE(near(at(int(mid.x), int(mid.y)), magenta));

  // A target set to ONCE keeps its first picture, even when the world changes.
  RenderTargetSettings s;
  s.width = W, s.height = H;
  s.update = TargetUpdate::ONCE;
  const RenderTargetId once = r_->create_render_target(s);
  // Renders the world into the target, shows the target on a black frame and tells whether the
  // left box is in it. The render is requested each time; whether it happens is up to the target's
  // update mode.
  const auto shown = [&] {
    r_->render_world(world_, cam, once);
    r_->clear(BLACK);
    DrawList list;
    list.add_texture({0, 0, W, H}, r_->render_target_texture(once));
    r_->draw(list);
    return near(at(int(left.x), int(left.y)), magenta);
  };
  EXPECT_TRUE(shown());
  // Empties the picture without removing the node, so a fresh render would show no magenta at all.
  batch->set_visible_count(0);
  EXPECT_TRUE(shown()) << "drawn once only";
  s.update = TargetUpdate::ALWAYS;
  // Changes the settings of the existing target under the same id; the next call to shown() must
  // then draw the empty batch.
  ASSERT_TRUE(r_->set_render_target(once, s));
  EXPECT_FALSE(shown()) << "drawn again";
  batch->set_visible_count(-1);
  s.update = TargetUpdate::DISABLED;
  s.scale_3d = 0.5f;
  ASSERT_TRUE(r_->set_render_target(once, s));
  // The new settings are kept even though the target is disabled; nothing needs to be rendered
  // first.
  EXPECT_EQ(r_->render_target(once)->scale_3d, 0.5f);
  // An id that names no target is refused.
  EXPECT_FALSE(r_->set_render_target(once + 100, s));
}

TEST_F(OffscreenWorld, PointLightsReachTheirRangeInTheirColour) {
  // A white floor in the dark, looked straight down on, lit by a warm point light above its
  // left half: bright under the light, fading, black beyond the range; a disabled light and one
  // without energy add nothing.
  add_mesh(Mesh::make(box_mesh({12, 0.2f, 12}, WHITE)));
  // With no ambient and no directional lights, the point light is the only source, so black really
  // means out of reach.
  world_.environment.ambient_energy = 0.0f;
  world_.lights.clear();
  PointLight lamp;
  lamp.position = {-2.0f, 1.0f, 0.0f};
  lamp.color = Color::rgb8(0xFFC584);
  lamp.energy = 1.5f;
  // The lamp hangs 0.9 above the floor's top at 0.1. The floor at x = -2 is 0.9 away, at x = -0.2
  // about 2.0 away, which is dim but still in range, and at x = 2.5 about 4.6 away, past the
  // range.
  lamp.range = 2.5f;
  lamp.attenuation = 1.1f;
  PointLight off = lamp, dark = lamp;
  // Both idle lights sit right over the spot sampled as beyond, so any light from either would
  // show there.
  off.enabled = false, off.position = {2.5f, 0.5f, 0.0f};
  dark.energy = 0.0f, dark.position = {2.5f, 0.5f, 0.0f};
  // The idle ones come first: the renderer has to pass over them and still reach the lamp.
  world_.point_lights = {off, dark, lamp};
  Camera cam;
  cam.projection = Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = 8;
  cam.position = {0, 6, 0.01f};
  cam.target = {0, 0, 0};
  r_->render_world(world_, cam);
  // Finds the pixel for a point on the floor's top, which is at 0.1 because the slab is 0.2 thick
  // and centred on the origin.
  auto floor_at = [&](float x) {
    Vec2 p;
    EXPECT_TRUE(world_to_screen(cam, {x, 0.1f, 0.0f}, W, H, p));
    return at(int(p.x), int(p.y));
  };
  const Color under = floor_at(-2.0f), near_edge = floor_at(-0.2f), beyond = floor_at(2.5f);
  EXPECT_GT(under.r, 0.6f);
  EXPECT_GT(under.r, under.b + 0.2f) << "the lamp's warm colour";
  EXPECT_GT(under.r, near_edge.r + 0.2f) << "fading with distance";
  EXPECT_GT(near_edge.r, 0.01f);
  EXPECT_TRUE(near(beyond, BLACK, 0.01f)) << "nothing past the range, nothing from the others";
  EXPECT_NEAR(point_falloff(lamp, 0.0f), 1.0f, 1e-6);
  // Half the range leaves 0.5, raised to the attenuation of 1.1: about 0.47. At distance 0 the
  // factor is 1, and past the range it is exactly 0.
  EXPECT_NEAR(point_falloff(lamp, 1.25f), std::pow(0.5f, 1.1f), 1e-6);
  EXPECT_EQ(point_falloff(lamp, 3.0f), 0.0f);
}

TEST_F(OffscreenWorld, MaterialsSharingAShaderKeepTheirOwnValues) {
  // Two materials of one shader: the second sets no "tint", so it gets the shader's initialiser,
  // not the first one's value.
  std::string error;
  // The three i_row inputs carry the rows of the instance's transform. GLSL builds a matrix from
  // columns, hence the transpose. The fragment stage adds 1 to alpha, so a tint of zero still
  // gives opaque black.
  const ShaderId shader = r_->create_shader(R"(#version 300 es
in vec3 a_position;
in vec4 i_row0;
in vec4 i_row1;
in vec4 i_row2;
uniform mat4 u_view;
uniform mat4 u_projection;
void main() {
  mat4 m = transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  gl_Position = u_projection * u_view * m * vec4(a_position, 1.0);
}
)",
                                            R"(#version 300 es
precision mediump float;
uniform vec4 tint;
out vec4 o_color;
void main() { o_color = tint + vec4(0.0, 0.0, 0.0, 1.0); }
)",
                                            &error);
  ASSERT_NE(shader, 0u) << error;
  auto red = std::make_shared<Material>(), plain = std::make_shared<Material>();
  red->mode = plain->mode = ShadingMode::SHADER;
  red->shader = plain->shader = shader;
  // Alpha is 0 here because the shader adds the 1 itself.
  red->set("tint", ShaderParam::vec4({1, 0, 0, 0}));
  const NodeId a = add_mesh(Mesh::make(box_mesh({1, 1, 1})), red);
  const NodeId b = add_mesh(Mesh::make(box_mesh({1, 1, 1})), plain);
  world_.set_transform(a, translation({-1.5f, 0, 0}));
  world_.set_transform(b, translation({1.5f, 0, 0}));
  Camera cam;
  cam.position = {0, 0, 6};
  // A uniform keeps its value in the program between draws. If the plain box happened to be drawn
  // first, the red left over would show only in the second frame, so two are drawn.
  for (int frame = 0; frame < 2; ++frame) {
    r_->render_world(world_, cam);
    Vec2 pa, pb;
    ASSERT_TRUE(world_to_screen(cam, {-1.5f, 0, 0}, W, H, pa));
    ASSERT_TRUE(world_to_screen(cam, {1.5f, 0, 0}, W, H, pb));
    EXPECT_TRUE(near(at(int(pa.x), int(pa.y)), {1, 0, 0, 1}));
    EXPECT_TRUE(near(at(int(pb.x), int(pb.y)), BLACK)) << "frame " << frame;
  }
}

TEST_F(OffscreenWorld, SpritesThroughWallsAndLabels) {
  auto unshaded = std::make_shared<Material>();
  unshaded->mode = ShadingMode::UNSHADED;
  // The wall's faces are at z = -0.1 and 0.1, and the sprites stand behind it at z = -3. Seen from
  // z = 8, both sprite centres fall well within the wall's width of 6.
  add_mesh(Mesh::make(box_mesh({6, 3, 0.2f}, Color::rgb8(0x808080))), unshaded);
  std::uint8_t red[16 * 4];
  for (int i = 0; i < 16; ++i)
    red[i * 4] = 230, red[i * 4 + 1] = 20, red[i * 4 + 2] = 20, red[i * 4 + 3] = 255;
  const TextureId tex = r_->create_texture(4, 4, red, TextureFilter::NEAREST);
  for (int i = 0; i < 2; ++i) {
    Node3D n;
    n.kind = Node3D::Kind::SPRITE;
    n.sprite.texture = tex;
    n.sprite.texture_width = n.sprite.texture_height = 4;
    // Four texels at 0.2 units each make a sprite 0.8 units wide.
    n.sprite.pixel_size = 0.2f;
    n.sprite.depth_test = i == 0;  // the second shows through the wall
    n.transform = translation({i == 0 ? -1.5f : 1.5f, 0, -3});
    world_.add(n);
  }
  Node3D label;
  label.kind = Node3D::Kind::LABEL;
  label.label.text = "村A";
  label.label.billboard = false;
  label.label.font_size = 64;
  label.label.pixel_size = 0.01f;
  label.label.color = BLACK;
  // Above the wall, whose top is at y = 1.5.
  label.transform = translation({0, 2.2f, 0});
  world_.add(label);
  Camera cam;
  cam.position = {0, 0, 8};
  r_->render_world(world_, cam);
  Vec2 hidden, shown, text;
  ASSERT_TRUE(world_to_screen(cam, {-1.5f, 0, -3}, W, H, hidden));
  ASSERT_TRUE(world_to_screen(cam, {1.5f, 0, -3}, W, H, shown));
  ASSERT_TRUE(world_to_screen(cam, {0, 2.2f, 0}, W, H, text));
  // The sprite that tests depth is hidden, so the wall's grey is seen. The other one shows its own
  // colour: 230, 20, 20 is 0xE61414.
  EXPECT_TRUE(near(at(int(hidden.x), int(hidden.y)), Color::rgb8(0x808080)));
  EXPECT_TRUE(near(at(int(shown.x), int(shown.y)), Color::rgb8(0xE61414)));
  int ink = 0;
  const Image img = r_->read_pixels();
  for (int y = int(text.y) - 8; y <= int(text.y) + 8; ++y)
    for (int x = int(text.x) - 20; x <= int(text.x) + 20; ++x) ink += img.pixel(x, y)[0] < 60;
  EXPECT_GT(ink, 20) << "the fixed label's glyphs";
}

TEST_F(OffscreenWorld, BadInputIsRefusedAndDrawingGoesOn) {
  std::string error;
  auto broken = std::make_shared<Material>();
  broken->mode = ShadingMode::SHADER;
  // The message names the stage that failed, and the id is 0. The material below carries that id
  // into the world on purpose.
  broken->shader = r_->create_shader("#version 300 es\nvoid main() { oops; }", "", &error);
  EXPECT_EQ(broken->shader, 0u);
  EXPECT_NE(error.find("vertex"), std::string::npos) << error;
  auto unshaded = std::make_shared<Material>();
  unshaded->mode = ShadingMode::UNSHADED;
  add_mesh(Mesh::make(box_mesh({1, 1, 1}, WHITE)), broken);
  const NodeId ok = add_mesh(Mesh::make(box_mesh({1, 1, 1}, Color::rgb8(0xE0E020))), unshaded);
  // Moved aside so that the two boxes do not overlap: the broken one ends at x = 0.5 and this one
  // starts at 1.
  world_.set_transform(ok, translation({1.5f, 0, 0}));
  Camera cam;
  cam.position = {0, 0, 5};
  r_->render_world(world_, cam);
  Vec2 p;
  ASSERT_TRUE(world_to_screen(cam, {1.5f, 0, 0}, W, H, p));
  // A material without a usable shader must not stop the other nodes from being drawn.
  EXPECT_TRUE(near(at(int(p.x), int(p.y)), Color::rgb8(0xE0E020)));

  MeshData bad = box_mesh({1, 1, 1});
  // Three indices are added, so the list still divides into triangles and the index 999 is the
  // only thing wrong with it.
  bad.indices.push_back(999);
  bad.indices.push_back(0);
  bad.indices.push_back(1);
  EXPECT_EQ(Mesh::make(bad, &error), nullptr);
  EXPECT_NE(error.find("index"), std::string::npos);
  MeshData uneven = box_mesh({1, 1, 1});
  // One colour fewer than there are vertices: an attribute that is present must cover every
  // vertex.
  uneven.colors.pop_back();
  EXPECT_EQ(Mesh::make(uneven, &error), nullptr);

  const std::uint8_t px[16] = {};
  TextureDesc d;
  d.width = 2, d.height = 2;
  const TextureId tex = r_->create_texture(d, px, sizeof(px));
  ASSERT_NE(tex, 0u);
  // A full update must match the texture's own size, 2 by 2.
  EXPECT_FALSE(r_->update_texture(tex, 3, 2, px));
  // A region of 2 by 2 needs 16 bytes, and 12 are offered.
  EXPECT_FALSE(r_->update_texture_region(tex, 0, 0, 2, 2, px, 12));
  // Enough bytes this time, but starting at (1, 1) the region would reach past the edge. A single
  // texel at the same corner fits and is accepted.
  EXPECT_FALSE(r_->update_texture_region(tex, 1, 1, 2, 2, px, 16));
  EXPECT_TRUE(r_->update_texture_region(tex, 1, 1, 1, 1, px, 4));
  d.format = TextureFormat::R8;
  // With one byte a texel the picture needs 4 bytes. Too many are refused just as too few are: the
  // size has to match exactly.
  EXPECT_EQ(r_->create_texture(d, px, 16), 0u);
  EXPECT_NE(r_->create_texture(d, px, 4), 0u);
  d.format = TextureFormat::RGBA_FLOAT;
  // Sixteen floats are four texels of four channels, 64 bytes in all.
  const float f[16] = {};
  EXPECT_NE(r_->create_texture(d, f, sizeof(f)), 0u);
}

}  // namespace
}  // namespace engine
