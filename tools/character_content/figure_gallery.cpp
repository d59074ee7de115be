// figure_gallery --offscreen --screenshot out.png --scene=hair|outfits|heads|motion: the
// figure's generated files loaded back, dressed, dyed, posed and drawn at 1280 x 720.
#include <cmath>
#include <cstdio>
#include <map>
#include <stb/stb_image.h>

#include "engine/anim/animator.hpp"
#include "engine/anim/gltf_model.hpp"
#include "engine/core/resources.hpp"
#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/skinning.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/characters/wardrobe_catalog.hpp"

namespace f = vellmar::figure;
using namespace engine;

namespace {

// Loads the generated models back and draws a chosen scene of dressed, posed figures into one
// frame. main fills a Library, scene turns a name into looks with places and aims the camera,
// add_figure poses a skeleton and picks the meshes to show, and add_part bakes dye, blend shapes
// and skinning into a plain mesh on the CPU. A default Look is already a complete figure, so a
// scene sets only what it varies. The models, catalogue and textures must be loaded before the
// first figure is added.
struct Look {
  std::string hair = "Hair_F01", outfit = "Outfit_F01", headwear;
  int palette = 0, eyes = 0, brows = 0, mouth = 0;
  float blink_left = 0, blink_right = 0;
  std::string clip = "Idle";
  float time = 0.0f;
  float yaw = 0.0f;
};

// Filled once by main, then passed to each figure by const reference. A texture id stays 0 if the
// model has no image for that material or the image does not decode.
struct Library {
  ModelAsset model, hood, gaits, motions;
  f::WardrobeCatalog catalog;
  TextureId face_texture = 0, eye_texture = 0;
};

// Asks stb for four channels whatever the PNG holds, so the upload is RGBA. The pixels are freed
// right after create_texture and are valid only during that call. Returns 0 when decoding fails.
TextureId texture_of(Renderer& r, const std::vector<std::uint8_t>& png) {
  int w, h, n;
  stbi_uc* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  if (!px) return 0;
  const TextureId id = r.create_texture(w, h, px);
  stbi_image_free(px);
  return id;
}

// One figure's part: its rest mesh dyed and posed, as a node.
void add_part(World& world, const ModelMesh& mesh, const Skin& skin, const Pose& pose, const Look& look,
              const Library& lib, const Mat4& at) {
  // A copy, because the same library mesh is dyed and posed differently for other figures.
  MeshData d = mesh.data;
  // Cloth channels take the palette's colours (vertices hold palette 0's).
  const f::OutfitRow* outfit = lib.catalog.outfit(look.outfit);
  if (!mesh.surface_codes.empty() && outfit && (mesh.name.starts_with("Outfit_") || mesh.name == f::HOOD_MESH)) {
    // The modulo wraps a palette number past the end: with three palettes, 3 gives palette 0. An
    // outfit must have at least one palette.
    const auto& pal = outfit->palettes[static_cast<std::size_t>(look.palette) % outfit->palettes.size()];
    for (std::size_t i = 0; i < d.colors.size(); ++i) {
      const float c = mesh.surface_codes[i];
      // A code below 1 is a cloth channel in quarters: 0.5 gives lround(2.0), the palette's third
      // colour. Rounding absorbs small float errors in the stored code. Vertices with codes of 1
      // or more keep their authored colour.
      if (c < 1.0f) d.colors[i] = Color::rgb8(pal.colors[static_cast<std::size_t>(std::lround(c * 4))]);
    }
  }
  // One weight for each shape, in the mesh's own order. Shapes are matched by name, so a mesh
  // lacking some of them needs no special case, and a shape not named below stays at 0.
  std::vector<float> weights(d.blend_shapes.size(), 0.0f);
  for (std::size_t s = 0; s < d.blend_shapes.size(); ++s) {
    const std::string& n = d.blend_shapes[s].name;
    const float l = look.blink_left, r = look.blink_right;
    if (n == "Phoenix") weights[s] = look.eyes == 1;
    if (n == "Round") weights[s] = look.eyes == 2;
    if (n == "BlinkLeft") weights[s] = l;
    if (n == "BlinkRight") weights[s] = r;
    // The corrections act only where an eye shape and a blink meet, and grow with the blink. With
    // eyes 1 and the left lid half closed, Phoenix is 1 while BlinkLeft and UnphoenixLeft are both
    // 0.5.
    if (n == "UnphoenixLeft") weights[s] = look.eyes == 1 ? l : 0;
    if (n == "UnphoenixRight") weights[s] = look.eyes == 1 ? r : 0;
    if (n == "UnroundLeft") weights[s] = look.eyes == 2 ? l : 0;
    if (n == "UnroundRight") weights[s] = look.eyes == 2 ? r : 0;
  }
  // Mouths sit side by side in quarters of the atlas width: mouth 2 shifts u by 0.5, and mouth 0
  // leaves the authored UVs alone.
  if (mesh.name == f::FACE)
    for (auto& uv : d.uvs) uv.x += 0.25f * static_cast<float>(look.mouth);
  std::vector<Mat4> joints;
  pose.skin_matrices(skin.joints, skin.inverse_binds, joints);
  std::vector<Vec3> p, n;
  skin_vertices(d, joints, weights, p, n);
  d.positions = p;
  d.normals = n;
  // The pose and shapes are now part of the positions and normals. Their source data is cleared so
  // that nothing can apply them a second time.
  d.blend_shapes.clear();
  d.joints.clear();
  d.weights.clear();
  // Drops the surfaces' own materials, leaving the override below as the node's one material.
  for (auto& s : d.surfaces) s.material = nullptr;
  Node3D node;
  node.kind = Node3D::Kind::MESH;
  node.name = mesh.name;
  node.transform = at;
  node.mesh = Mesh::make(std::move(d));
  auto mat = std::make_shared<Material>();
  mat->roughness = 0.85f;
  // Draws both sides of each triangle, so open cloth and hair do not vanish when seen from behind.
  mat->cull = CullMode::NONE;
  if (mesh.name == f::FACE || mesh.name == f::EYES) {
    mat->albedo_source = AlbedoSource::TEXTURE;
    mat->albedo_texture = mesh.name == f::FACE ? lib.face_texture : lib.eye_texture;
  }
  node.material_override = mat;
  world.add(std::move(node));
}

// Evaluates one pose and uses it for all of the figure's meshes, so body, clothes and hair move
// together.
void add_figure(World& world, const Library& lib, const Look& look, Vec3 where) {
  Animator anim(lib.model.skeleton);
  anim.player().add_library("", lib.gaits.clips);
  anim.player().add_library("work", lib.motions.clips);
  // Tries the gaits first, which have the empty library name, then the "work" library, and falls
  // back to Idle. The && chain stops at the first play that succeeds.
  if (!anim.player().play(look.clip) && !anim.player().play("work/" + look.clip)) anim.player().play("Idle");
  anim.player().seek(look.time);
  // A step of zero evaluates the pose at the sought time without moving past it.
  anim.update(0.0f);
  const Mat4 at = multiply(translation(where), rotation(look.yaw, {0, 1, 0}));
  const bool hooded = look.outfit == f::HOOD_OUTFIT_ID;
  std::string hair = look.hair;
  // Drops the five characters of "Hair_", so "Hair_F01" becomes "Covered_F01". The id must be at
  // least that long, or substr throws.
  if (!look.headwear.empty()) hair = "Covered_" + hair.substr(5);
  char brow[24];
  // Brow meshes are numbered from 1 with two digits, so brows 0 selects "Brow_01".
  std::snprintf(brow, sizeof brow, "Brow_%02d", look.brows + 1);
  for (const ModelMesh& m : lib.model.meshes) {
    const std::string& n = m.name;
    // These show in any look. For the hood outfit the last test finds nothing, since the wardrobe
    // model is written without it.
    bool show = n == f::FACE || n == f::LIDS || n == f::EYES || n == brow || n == look.outfit;
    if (!hooded) show = show || n == f::BODY || n == f::EARS || n == hair || (!look.headwear.empty() && n == look.headwear);
    if (show) add_part(world, m, lib.model.skins[0], anim.pose(), look, lib, at);
  }
  if (hooded) {
    // The pose was made for the wardrobe model's skeleton but is used with the hood's skin. This
    // works because both files are written from the same rest skeleton, so their bones have the
    // same order.
    for (const ModelMesh& m : lib.hood.meshes) add_part(world, m, lib.hood.skins[0], anim.pose(), look, lib, at);
    // Only the hands of the body show under the cloak.
    const ModelMesh* body = lib.model.mesh(f::BODY);
    ModelMesh hands = *body;
    std::vector<std::uint32_t> kept;
    const auto& pos = body->data.positions;
    for (std::size_t t = 0; t + 2 < body->data.indices.size(); t += 3) {
      // A triangle is kept when its centroid lies in a hand. The test uses rest positions, so the
      // same triangles are chosen in every clip.
      const Vec3 c = (pos[body->data.indices[t]] + pos[body->data.indices[t + 1]] + pos[body->data.indices[t + 2]]) * (1.0f / 3);
      if (f::in_hand({c.x, c.y, c.z})) kept.insert(kept.end(), {body->data.indices[t], body->data.indices[t + 1], body->data.indices[t + 2]});
    }
    hands.data.indices = kept;
    // One surface now spans the shortened index list, because the old ranges could reach past its
    // end.
    hands.data.surfaces = {{0, static_cast<std::uint32_t>(kept.size()), nullptr}};
    add_part(world, hands, lib.model.skins[0], anim.pose(), look, lib, at);
  }
}

// Returns the looks with their places and sets the camera on the way. Any name other than the
// three tested gets the motion scene.
std::vector<std::pair<Look, Vec3>> scene(const std::string& name, const Library& lib, Camera& cam) {
  std::vector<std::pair<Look, Vec3>> out;
  cam.projection = Camera::Projection::ORTHOGRAPHIC;
  cam.position = {0, 1.2f, 10};
  cam.target = {0, 0.75f, 0};
  if (name == "hair") {
    // Every hair, bare and covered, in two rows: women above, men below.
    int i = 0;
    for (const auto& h : lib.catalog.hair) {
      Look l;
      l.hair = h.id;
      l.outfit = h.sex == "F" ? "Outfit_F01" : "Outfit_M01";
      l.yaw = (i % 2) ? 0.6f : -0.5f;
      // Five columns, two units apart: i = 7 is column 2, at x = 0. The count runs on across both
      // sexes, so five women followed by five men fill columns 0 to 4 of each row.
      const float x = -4.0f + static_cast<float>(i % 5) * 2.0f;
      const float y = h.sex == "F" ? 1.6f : -0.2f;
      out.push_back({l, {x - 0.45f, y, 0}});
      l.headwear = "Headwear_H01";
      // The covered copy is turned to show its back: a yaw of -0.5 becomes about 3.64.
      l.yaw = 3.14159f - l.yaw;
      out.push_back({l, {x + 0.45f, y, 0}});
      ++i;
    }
    cam.ortho_height = 5.9f;
    cam.target = {0, 1.3f, 0};
    cam.position = {0, 1.8f, 10};
  } else if (name == "outfits") {
    int row = 0;
    for (const char* o : {"Outfit_F01", "Outfit_F02", "Outfit_M01", "Outfit_M02"}) {
      for (int p = 0; p < 4; ++p) {
        Look l;
        l.outfit = o;
        l.palette = p;
        // Character 7 of an id like "Outfit_F01" is the sex letter, which picks hair of the same
        // sex.
        l.hair = o[7] == 'F' ? "Hair_F0" + std::to_string(p + 1) : "Hair_M0" + std::to_string(p + 1);
        l.yaw = p % 2 ? 0.5f : -0.4f;
        // Two outfits share a line. Row 1 with palette 2 is place 6, at x = -5.95 + 6 * 1.7 =
        // 4.25, and rows 2 and 3 go to the lower line.
        out.push_back({l, {-5.95f + static_cast<float>((row % 2) * 4 + p) * 1.7f, row < 2 ? 1.65f : -0.1f, 0}});
      }
      ++row;
    }
    cam.ortho_height = 7.6f;
    cam.target = {0, 1.1f, 0};
    cam.position = {0, 1.6f, 10};
  } else if (name == "heads") {
    // Top row: hood front and back, the four hats; bottom: eye shapes, a blink, the mouths.
    Look hood;
    hood.outfit = std::string(f::HOOD_OUTFIT_ID);
    hood.hair = "Hair_M01";
    out.push_back({hood, {-2.9f, 1.55f, 0}});
    hood.yaw = 3.14159f;
    out.push_back({hood, {-1.95f, 1.55f, 0}});
    const char* hats[] = {"Headwear_H01", "Headwear_H02", "Headwear_H03", "Headwear_S01"};
    for (int i = 0; i < 4; ++i) {
      Look l;
      l.hair = i % 2 ? "Hair_M03" : "Hair_F03";
      l.outfit = i % 2 ? "Outfit_M02" : "Outfit_F02";
      l.headwear = hats[i];
      l.yaw = 0.35f;
      out.push_back({l, {-0.7f + static_cast<float>(i) * 1.05f, 1.55f, 0}});
    }
    for (int i = 0; i < 8; ++i) {
      Look l;
      l.hair = "Hair_F04";
      // Heads 0 to 2 go through the eye shapes, 3 closes both eyes, 4 only the left, and 5 to 7
      // show mouths 1 to 3.
      l.eyes = i < 3 ? i : 0;
      l.brows = i % 4;
      if (i == 3) l.blink_left = l.blink_right = 1;
      if (i == 4) l.blink_left = 1;
      if (i >= 5) l.mouth = i - 4;
      out.push_back({l, {-3.15f + static_cast<float>(i) * 0.9f, 0.0f, 0}});
    }
    cam.ortho_height = 4.0f;
    cam.target = {0.0f, 1.2f, 0};
    cam.position = {0.0f, 1.5f, 10};
  } else {
    // Each clip is paired with the time at which it is frozen.
    const std::pair<const char*, float> poses[] = {{"Walk", 0.22f},      {"Run", 0.15f},       {"BuildHammer", 0.55f},
                                                   {"SwordSlash", 0.45f}, {"BowShoot", 0.75f}, {"PickUp", 0.5f},
                                                   {"Hoe", 0.45f},        {"SitEat", 0.8f},    {"Hit", 0.12f},
                                                   {"Talk", 0.6f}};
    int i = 0;
    for (const auto& [clip, t] : poses) {
      Look l;
      l.clip = clip;
      l.time = t;
      l.hair = i % 2 ? "Hair_M02" : "Hair_F05";
      l.outfit = i % 2 ? "Outfit_M01" : "Outfit_F02";
      l.palette = i % 4;
      l.yaw = 1.2f;
      out.push_back({l, {-3.8f + static_cast<float>(i % 5) * 1.9f, i < 5 ? 1.7f : 0.0f, 0}});
      ++i;
    }
    cam.ortho_height = 4.9f;
    cam.target = {0, 1.45f, 0};
    cam.position = {0, 2.2f, 10};
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  OffscreenCheck check("figure_gallery");
  if (!check.parse(argc, argv)) return 2;
  const std::string which = check.argument("--scene=", "hair");
  if (!check.start()) return 1;
  const LaunchOptions& options = check.options;
  Renderer& r = check.renderer();
  std::string error;
  Library lib;
  const std::string dir = std::string(CONTENT_DIR) + "/";
  // The || chain stops at the first model that fails, so error describes that one.
  if (!load_model(dir + std::string(f::WARDROBE_MODEL), lib.model, &error) ||
      !load_model(dir + std::string(f::HOOD_MODEL), lib.hood, &error) ||
      !load_model(dir + std::string(f::GAITS), lib.gaits, &error) ||
      !load_model(dir + std::string(f::MOTIONS), lib.motions, &error)) {
    return check.fail(error, 1);
  }
  // load_wardrobe is given no path, so the source content folder is registered as a resource root
  // before the call.
  engine::add_resource_root(SOURCE_CONTENT_DIR);
  if (!f::load_wardrobe(lib.catalog, &error)) {
    return check.fail(error, 1);
  }
  for (const auto& mat : lib.model.materials) {
    if (mat.image < 0) continue;
    const TextureId t = texture_of(r, lib.model.images[static_cast<std::size_t>(mat.image)]);
    // The names must match those given to add_material when the wardrobe model is written, or the
    // texture stays 0.
    if (mat.name == "Face") lib.face_texture = t;
    if (mat.name == "Eyes") lib.eye_texture = t;
  }
  World world;
  world.environment.background = Color::rgb8(0xE8E4CC);
  world.environment.ambient_energy = 0.42f;
  DirectionalLight sun;
  sun.direction = normalize(Vec3{-0.4f, -0.8f, -0.6f});
  sun.energy = 0.85f;
  world.lights.push_back(sun);
  Camera cam;
  // scene runs once, before the first figure is added, so cam is already set when render_world
  // uses it.
  for (const auto& [look, at] : scene(which, lib, cam)) add_figure(world, lib, look, at);
  r.begin_frame(1280, 720);
  r.clear(world.environment.background);
  r.render_world(world, cam);
  if (!options.screenshot.empty() && r.save_screenshot(options.screenshot) != Error::OK) return 1;
  return 0;
}
