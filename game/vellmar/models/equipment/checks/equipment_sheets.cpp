// The equipment sheets: `equipment_sheets --offscreen --out DIR` draws at 1280 x 720 every
// hand-held model (front and back turns), the caught fish and driftwood, and figures wearing the
// armour with a bow (shooting and walking) and an axe; writes DIR/equipment_*.png and checks that
// every cell shows its model (exit 1 on a failure).
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/resources.hpp"
#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/models/equipment/checks/equipment_figure.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"
#include "game/vellmar/models/equipment/hand_tools_parts.hpp"
#include "game/vellmar/models/goods/landed_fish.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace {

using namespace vellmar;
using engine::Vec3;

// The size is used for the window, the camera's fit and the pixel positions in `check_cells`, so
// all three stay in step when it changes.
constexpr int W = 1280, H = 720;
// `check_cells` compares pixels with the same three bytes, E8, E4 and CC, written out there. A new
// background colour has to be changed in both places, or empty cells would count as filled.
const engine::Color BACKGROUND = engine::Color::rgb8(0xE8E4CC);

// Each sheet builds its own world and calls this once. A warm main light comes from above, and a
// fill at a third of its energy comes from nearly the opposite side to keep the shaded faces
// readable.
void light(engine::World& world) {
  world.environment.background = BACKGROUND;
  world.environment.ambient = engine::Color::rgb8(0xCADCE9);
  world.environment.ambient_energy = 0.5f;
  engine::DirectionalLight sun;
  sun.direction = engine::normalize(Vec3{-0.45f, -0.75f, -0.5f});
  sun.color = engine::Color::rgb8(0xFFEFCC);
  sun.energy = 0.9f;
  world.lights.push_back(sun);
  engine::DirectionalLight fill;
  fill.direction = engine::normalize(Vec3{0.6f, -0.3f, 0.4f});
  fill.energy = 0.3f;
  world.lights.push_back(fill);
}

// A model placed in a grid cell: its bounds centred on the cell and scaled to fit, turned.
struct Cell {
  ModelGroup model;
  int column = 0, row = 0;
};

// Joins the boxes of the parts that have a mesh, each moved by its own part transform. The group's
// transform is left out, since `place` sets it from this result.
engine::Aabb bounds(const ModelGroup& g) {
  engine::Aabb box;
  for (const ModelPart& p : g.parts) {
    if (!p.node.mesh) continue;
    const engine::Aabb b = engine::transform_aabb(p.node.transform, p.node.mesh->bounds());
    box.add(b.min);
    box.add(b.max);
  }
  return box;
}

// World units: a cell is 1 wide; the camera looks from +z slightly above.
void place(engine::World& world, Cell& c, int columns, int rows, float yaw, float cell_w,
           const KitMaterialResolver& resolve) {
  const engine::Aabb b = bounds(c.model);
  const Vec3 size = b.max - b.min, centre = (b.min + b.max) * 0.5f;
  // The floor of 0.01 keeps the division below finite for a model with no size.
  const float extent = std::max({size.x, size.y, size.z, 0.01f});
  // The longest side becomes 0.8 of a unit, leaving a margin in a cell 1 wide: a model 2 units
  // long is scaled by 0.4.
  const float s = 0.8f / extent;
  const float x =
      (static_cast<float>(c.column) - (static_cast<float>(columns) - 1) * 0.5f) * cell_w;
  // Rows count downwards while y points up, hence the reversed sign: with 5 rows, row 0 lies at y
  // 2 and row 4 at y -2. Columns run left to right, from -3.5 to 3.5 for 8 of them.
  const float y = ((static_cast<float>(rows) - 1) * 0.5f - static_cast<float>(c.row)) * cell_w;
  // Applied from the innermost: centre the model on the origin, scale it, tilt it about x, turn
  // it, then move it to its cell. Centring has to come first, or the scale and the turns would
  // swing the model out of its cell.
  c.model.transform = engine::multiply(
      engine::translation({x, y, 0}),
      engine::multiply(engine::rotation(yaw, {0, 1, 0}),
                       engine::multiply(engine::rotation(-0.35f, {1, 0, 0}),
                                        engine::multiply(engine::scaling({s, s, s}),
                                                         engine::translation(-1.0f * centre)))));
  c.model.add_to(world, 0, resolve);
}

// An orthographic view makes one world unit the same number of pixels at any depth: the frame
// height divided by `height`. `check_cells` depends on that to find the cells.
engine::Camera front_camera(float height) {
  engine::Camera cam;
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  cam.position = {0, 0, 20};
  cam.target = {0, 0, 0};
  cam.ortho_height = height;
  cam.far_plane = 60.0f;
  return cam;
}

// Each cell's centre shows something other than the background.
std::vector<std::string> check_cells(const engine::Image& img, int columns, int rows, int count,
                                     float cell_px) {
  std::vector<std::string> failures;
  for (int i = 0; i < count; ++i) {
    // Repeats the layout of `place` in pixels. On the full tool sheet a cell is 720 / 5.2, about
    // 138.5 pixels, so cell 0 is centred at x 155 and y 83. Image rows run downwards, so y needs
    // no sign change here.
    const int cx = static_cast<int>(
        W * 0.5f + (static_cast<float>(i % columns) - (columns - 1) * 0.5f) * cell_px);
    const int cy = static_cast<int>(
        H * 0.5f + (static_cast<float>(i / columns) - (rows - 1) * 0.5f) * cell_px);
    int inked = 0;
    // Samples a square of 21 by 21 points, 3 pixels apart, around the centre. The clamp keeps the
    // samples inside the image for cells near its edge.
    for (int dy = -30; dy <= 30; dy += 3)
      for (int dx = -30; dx <= 30; dx += 3) {
        const int px = std::clamp(cx + dx, 0, img.width - 1),
                  py = std::clamp(cy + dy, 0, img.height - 1);
        const std::uint8_t* p = img.pixel(px, py);
        // Sums the difference over three channels, so slight shifts in the background do not
        // count: 8 off in each gives 24 and is ignored, 9 off in each gives 27 and is counted.
        const int gap = std::abs(p[0] - 0xE8) + std::abs(p[1] - 0xE4) + std::abs(p[2] - 0xCC);
        inked += gap > 24;
      }
    // Four of the 441 samples are enough, so that thin models such as a rod still pass.
    if (inked < 4) failures.push_back("cell " + std::to_string(i) + " is empty");
  }
  (void)rows;
  return failures;
}

// The picture is written before `present` hands the frame on. Failures passed in are printed and
// turn the result false, but the picture is written all the same, so a failing sheet can be looked
// at.
bool save(engine::Renderer& r, engine::Platform& platform, const std::string& path,
          const std::vector<std::string>& failures) {
  bool ok = r.save_screenshot(path) == engine::Error::OK;
  if (!ok) std::fprintf(stderr, "equipment_sheets: cannot write %s\n", path.c_str());
  platform.present();
  for (const std::string& f : failures) {
    std::printf("FAIL %s: %s\n", path.c_str(), f.c_str());
    ok = false;
  }
  std::printf("equipment_sheets: %s (%llu triangles)\n", path.c_str(),
              static_cast<unsigned long long>(r.world_stats().color.triangles));
  return ok;
}

// Gives 0 when the image cannot be decoded. The pixels belong to stb and are freed once the
// texture has been created.
engine::TextureId texture_of(engine::Renderer& r, const std::vector<std::uint8_t>& png) {
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  if (!px) return 0;
  const engine::TextureId id = r.create_texture(w, h, px);
  stbi_image_free(px);
  return id;
}

}  // namespace

int main(int argc, char** argv) {
  engine::OffscreenCheck check("equipment_sheets");
  // Bad arguments end with exit code 2, while a failed start, load or sheet ends with 1.
  if (!check.parse(argc, argv)) return 2;
  const engine::LaunchOptions& options = check.options;
  std::string error, out = ".", only;
  for (const std::string& a : options.start_arguments) {
    if (a.rfind("--out=", 0) == 0) {
      out = a.substr(6);
    } else if (a.rfind("--only=", 0) == 0) {  // a few kinds, large, to look at closely
      only = a.substr(7);
    } else {
      return check.fail("unknown option " + a, 2);
    }
  }
  // The platform and renderer are taken from `check` only after this succeeds.
  if (!check.start("", W, H)) return 1;
  engine::Platform& platform = *check.platform;
  engine::Renderer& r = check.renderer();
  Catalog::init();
  Goods::init();
  view::ModelMaterials materials(r);
  // Captures `materials` by reference and is also handed to `GearDisplay` below, so `materials`
  // has to stay alive for as long as gear is drawn.
  const KitMaterialResolver resolve = [&](const MaterialDescription& d) {
    return materials.material(d);
  };
  view::FigureLibrary library;
  if (!library.load(std::string(CONTENT_DIR) + "/", &error)) {
    return check.fail(error, 1);
  }
  for (const auto& mat : library.model.materials) {
    // A material without an image has index -1 or lower and cannot index the image list.
    if (mat.image < 0) continue;
    const engine::TextureId t =
        texture_of(r, library.model.images[static_cast<std::size_t>(mat.image)]);
    // These two ids are what `PosedFigure::pose` puts on the face and eyes, so this loop must run
    // before the figures are made.
    if (mat.name == "Face") library.face_texture = t;
    if (mat.name == "Eyes") library.eye_texture = t;
  }
  // Hats come from the figure's head parts, in their rest place on the head.
  auto hat_material = std::make_shared<engine::Material>();
  hat_material->roughness = 0.85f;
  hat_material->cull = engine::CullMode::NONE;
  // Looks a part up by name and returns null when the model has none. It refers to `library` and
  // `hat_material` in this function, so it may be called only while main is running.
  HandTools::use_part_library([&](std::string_view part) -> std::shared_ptr<engine::Mesh> {
    const engine::ModelMesh* m = library.model.mesh(part);
    if (!m) return nullptr;
    engine::MeshData d = m->data;
    // Without skinning data the part is a plain mesh in its rest shape. The clearing is done on a
    // copy, since the figures still need the joints in the library.
    d.joints.clear();
    d.weights.clear();
    d.blend_shapes.clear();
    for (auto& s : d.surfaces) s.material = hat_material;
    return engine::Mesh::make(std::move(d));
  });
  GearDisplay::use_kit_materials(resolve);

  // Gathers the result of each sheet. A failure in one does not stop the later ones from being
  // drawn and checked.
  bool ok = true;
  // 1. Every hand-held kind, front and back.
  const std::vector<std::string> tools = {"wood_hoe",
                                          "iron_hoe",
                                          "bronze_hoe",
                                          "steel_hoe",
                                          "wood_axe",
                                          "iron_axe",
                                          "bronze_axe",
                                          "steel_axe",
                                          "wood_pick",
                                          "iron_pick",
                                          "bronze_pick",
                                          "steel_pick",
                                          "scythe",
                                          "hammer",
                                          "watering_can",
                                          "fishing_rod",
                                          "fishing_rod:bare",
                                          "stone",
                                          "iron_ore",
                                          "copper_ore",
                                          "tin_ore",
                                          "coal",
                                          "iron",
                                          "bronze",
                                          "steel",
                                          "brick",
                                          "cap",
                                          "helm",
                                          "crest_helm",
                                          "straw",
                                          "wood",
                                          "hay",
                                          "pouch",
                                          "armor",
                                          "blade",
                                          "bronze_blade",
                                          "steel_blade",
                                          "sword",
                                          "bow"};
  std::vector<std::string> shown = tools;
  if (!only.empty()) {
    shown.clear();
    // Splits at commas: "hammer,bow" gives "hammer" from position 0, then "bow" from 7, and ends
    // when `at` reaches 11, past the length of 10. Taking the smaller of the find result and the
    // size handles the last name, which has no comma after it.
    for (std::size_t at = 0; at <= only.size();) {
      const std::size_t comma = std::min(only.find(',', at), only.size());
      shown.push_back(only.substr(at, comma - at));
      at = comma + 1;
    }
  }
  // The full list has 39 entries in 8 by 5 cells, so one more fits; beyond 40 the grid needs
  // another row or the extra models fall below the picture. A chosen list gets a single row of its
  // own length.
  const int columns = only.empty() ? 8 : static_cast<int>(shown.size()),
            rows = only.empty() ? 5 : 1;
  // Takes the larger of the height the rows need and the height that makes the columns fit the
  // width. The full sheet gives max(5.2, 4.61); three chosen kinds give max(1.2, 1.8), so each
  // cell is 400 pixels.
  const float view_h =
      std::max(static_cast<float>(rows) + 0.2f, (static_cast<float>(columns) + 0.2f) * H / W);
  const float cell_w = 1.0f, cell_px = static_cast<float>(H) / view_h;
  // The second pass adds half a turn to the yaw and writes the back view.
  for (int turn = 0; turn < 2; ++turn) {
    engine::World world;
    light(world);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // The suffix is a marker of this list, not a kind: the model is still "fishing_rod", made
      // with the second argument false.
      const bool bare = shown[i] == "fishing_rod:bare";
      Cell c{HandTools::make(bare ? "fishing_rod" : shown[i], !bare), static_cast<int>(i) % columns,
             static_cast<int>(i) / columns};
      place(world, c, columns, rows, 0.6f + 3.14159265f * static_cast<float>(turn), cell_w,
            resolve);
    }
    r.begin_frame(W, H);
    r.clear(BACKGROUND);
    r.render_world(world, front_camera(view_h));
    // The pixels are read while the frame is still current, because `save` presents it.
    const engine::Image picture = r.read_pixels();
    ok &=
        save(r, platform, out + (turn ? "/equipment_tools_back.png" : "/equipment_tools_front.png"),
             check_cells(picture, columns, rows, static_cast<int>(shown.size()), cell_px));
  }
  // 2. The caught fish and driftwood, side on and a little from above.
  {
    engine::World world;
    light(world);
    std::vector<std::string> fish;
    for (const auto& [id, s] : FishModel::SPECIES) fish.emplace_back(id);
    fish.push_back("wood");
    // 7 by 4 leaves 28 cells, and the driftwood takes one, so up to 27 species fit on the sheet.
    const int fc = 7, fr = 4;
    for (std::size_t i = 0; i < fish.size(); ++i) {
      Cell c{FishModel::make(fish[i]), static_cast<int>(i) % fc, static_cast<int>(i) / fc};
      place(world, c, fc, fr, -0.45f, 1.0f, resolve);
    }
    r.begin_frame(W, H);
    r.clear(BACKGROUND);
    r.render_world(world, front_camera(static_cast<float>(fr) + 0.3f));
    const engine::Image picture = r.read_pixels();
    ok &= save(r, platform, out + "/equipment_fish.png",
               check_cells(picture, fc, fr, static_cast<int>(fish.size()), H / (fr + 0.3f)));
  }
  // 3. Figures wearing the armour: shooting the bow, walking with it, and holding an axe.
  {
    engine::World world;
    light(world);
    struct Pose {
      const char* clip;
      float seconds, yaw;
      const char* hand;
    };
    const Pose poses[] = {{"work/BowShoot", 0.75f, 1.1f, "bow"},
                          {"Walk", 0.22f, 0.5f, "bow"},
                          {"work/BuildHammer", 0.55f, 0.7f, "iron_axe"},
                          {"Idle", 0.0f, 2.9f, "wood_axe"}};
    // Each figure keeps a fixed address while the vector grows. The figures are declared after the
    // world they point to, so they are destroyed before it.
    std::vector<std::unique_ptr<view::PosedFigure>> figures;
    std::vector<GearDisplay> gear(4);
    for (int i = 0; i < 4; ++i) {
      // The four stand 1.04 apart, at x -1.56, -0.52, 0.52 and 1.56, which centres the row.
      figures.push_back(std::make_unique<view::PosedFigure>(
          world, library, Vec3{-1.56f + 1.04f * static_cast<float>(i), -0.75f, 0.0f}, poses[i].yaw,
          1.0f, poses[i].clip, poses[i].seconds));
      // The order matters: the first pose sets the bones and builds the body, `display` then hangs
      // the gear on them, and the second pose moves the attachments without rebuilding the body.
      // `late_update` comes last, when the attachments are in place.
      figures.back()->pose();
      gear[static_cast<std::size_t>(i)].display(*figures.back(), "armor", poses[i].hand);
      figures.back()->pose(false);
      gear[static_cast<std::size_t>(i)].late_update();
    }
    r.begin_frame(W, H);
    r.clear(BACKGROUND);
    engine::Camera cam = front_camera(2.3f);
    // Raised by 0.9 at a distance of 20, the camera looks down by about 2.6 degrees.
    cam.position = {0, 0.9f, 20};
    cam.target = {0, 0.0f, 0};
    r.render_world(world, cam);
    const engine::Image picture = r.read_pixels();
    // The figures do not stand in grid cells, so no cell check is made and this sheet can fail
    // only when its picture cannot be written.
    ok &= save(r, platform, out + "/equipment_figures.png", {});
    (void)picture;
  }
  return ok ? 0 : 1;
}
