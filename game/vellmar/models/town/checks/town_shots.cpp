// The town kits' gallery: `town_shots --offscreen --out=DIR [--shot=NAME]` draws at 1280 x 720,
// by day and by night under the village's outdoor light, the town's 22 houses where they stand,
// the homes, shops and civic buildings side by side and close up, the four market stalls, every
// frontage and yard, the notice pavilion with and without its plaques and the market's pieces,
// the well court, the east gate, wall runs, a river kerb with the landing quay, and the
// lanterns; writes DIR/<shot>_day.png and DIR/<shot>_night.png. No text is drawn. Exit 1 when a
// picture cannot be written or shows nothing.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/town/town_buildings.hpp"
#include "game/vellmar/models/village_view/village_lighting.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/town/town_footprint.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace {

using vellmar::Mesh;
using vellmar::TownBuildings;
using vellmar::TownFrontage;

// Kept as floats and cast to int where the frame is begun.
constexpr float W = 1280.0f, H = 720.0f;

// Holds one picture's scene. A new one is made for each shot and each time of day, so no node,
// light or camera carries over. The order matters: set `night`, call light(), let the shot place
// its pieces and camera, then resolve the paints before rendering.
struct Stage {
  engine::World world;
  // Every mesh placed is converted against this one store, which main resolves after the last of
  // them is in.
  vellmar::WorldPaints paints;
  engine::Camera camera;
  // Read by light(), so it must be set before that call.
  bool night = false;

  // Fills the environment and both lights. The studio setting comes first because the moon is set
  // up from the finished sun, and night is then laid over the two.
  void light() {
    engine::DirectionalLight sun, moon;
    vellmar::VillageLighting::studio(world.environment, sun);
    vellmar::VillageLighting::add_moon(moon, sun);
    // The widest shot puts its camera about 60 units from its aim, well inside this distance.
    sun.max_distance = moon.max_distance = 90.0f;
    if (night) {
      vellmar::VillageLighting::apply(vellmar::VillageLighting::light_at(0.93), 0.0, sun, moon,
                                      world.environment);
      // Set after apply, which is handed the same environment, so that this colour is the one that
      // stands at night. By day the background stays as the studio setting left it.
      world.environment.background = engine::Color::rgb8(0x1D2635);
    }
    // The world receives copies, so this comes last; later changes to sun or moon would not reach
    // the picture.
    world.lights = {sun, moon};
  }
  // Adds a mesh as a node of its own at `at`, turned about the vertical axis by `turn`. The mesh
  // keeps its own coordinates, so a piece built around the origin ends up centred on `at`.
  void place(const Mesh& mesh, engine::Vec3 at, float turn = 0.0f) {
    // A mesh without surfaces adds no node.
    if (mesh.surfaces.empty()) return;
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.mesh = vellmar::engine_mesh(mesh, paints);
    n.transform = engine::compose(at, engine::rotation(turn, {0.0f, 1.0f, 0.0f}), {1.0f, 1.0f, 1.0f});
    // The ground slabs go through here as well, so they cast shadows like the pieces on them.
    n.shadow = engine::ShadowCasting::ON;
    world.add(std::move(n));
  }
  // A plain ground under the pieces.
  void ground(engine::Vec3 centre, float w, float d, const char* hex = "a39a78") {
    vellmar::VillageMesh kit;
    // The slab is 0.06 thick and starts 0.06 down, which puts its top exactly at the centre's y.
    // Pieces placed at the same height therefore stand on it.
    kit.box(0.0f, -0.06f, 0.0f, w, 0.06f, d, vellmar::color_hex(hex));
    place(kit.commit(), centre);
  }
  // The orthographic camera from aim + `from`, `span` units tall.
  void iso(engine::Vec3 aim, float span, engine::Vec3 from = {7.0f, 7.5f, 9.0f}) {
    // With this projection the size on the picture depends on `span` alone, not on the length of
    // `from`. At 1280 x 720 a span of 13 shows about 23 units across.
    camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    camera.ortho_height = span;
    camera.position = aim + from;
    camera.target = aim;
    // The near and far planes must enclose the whole scene from wherever `from` puts the camera;
    // the default offset is about 13.7 units long.
    camera.near_plane = 0.05f;
    camera.far_plane = 200.0f;
  }
};

const vellmar::TownLayout& town() {
  // Built on first use and kept until the program ends, so plot references taken from it stay
  // valid.
  static const vellmar::TownLayout layout;
  return layout;
}

// Builds the plot's house around the origin with a kit of its own, leaving the position to the
// caller.
Mesh house_of(const vellmar::PlotRecord& p) {
  TownBuildings kit;
  return kit.street_house(vellmar::TownFootprint(p), p, TownBuildings::house_variant(p));
}

// Plots' houses side by side along x with their frontages, `gap` apart.
void row_of_houses(Stage& s, const std::vector<std::string>& ids, float z, float gap) {
  TownFrontage frontage;
  // Starts half the row's length to the left so that the row is centred: three houses 7 apart
  // stand at -7, 0 and 7. A single house stands at 0 whatever the gap.
  float x = -gap * float(ids.size() - 1) / 2.0f;
  for (const std::string& id : ids) {
    // Every id must name a plot of the layout, because the result is followed at once.
    const vellmar::PlotRecord& p = *town().plots.find(id);
    const vellmar::TownFootprint f(p);
    s.place(house_of(p), {x, 0.0f, z});
    // The door frame 0.49 inside the door, which lies 0.64 in front of the footprint.
    const float door = float(f.total_depth() / 2.0 + 0.64 - 0.49);
    // A plot without a keeper gets the plain frontage, and any other the one for its id, which
    // doubles as the trade's name. The view points into the static layout's text, so it outlives
    // the call.
    s.place(frontage.frontage(p.keeper.empty() ? "" : std::string_view(p.id)), {x, 0.0f, z + door});
    x += gap;
  }
}

// The name serves both as the value of --shot and as the stem of the two file names, so it has to
// be unique. The setup runs once by day and once by night, each time on a stage that is already
// lit, and must place everything and aim the camera.
struct Shot {
  const char* name;
  std::function<void(Stage&)> setup;
};

std::vector<Shot> shots() {
  // Shots are drawn in the order they are added here. The functions are only stored at this point
  // and run later from main.
  std::vector<Shot> out;
  out.push_back({"town", [](Stage& s) {
                   s.ground({39.5f, 0.0f, 31.5f}, 88.0f, 64.0f);
                   // The town's mesh already has each house on its plot, so it is placed at the
                   // origin and the ground and camera are moved to the town instead.
                   s.place(vellmar::town_houses(town()), {0.0f, 0.0f, 0.0f});
                   s.iso({40.0f, 0.0f, 32.0f}, 52.0f, {30.0f, 34.0f, 40.0f});
                 }});
  out.push_back({"homes_a", [](Stage& s) {
                   s.ground({0, 0, 0}, 40.0f, 20.0f);
                   // Two rows share the picture, one behind and one in front, and the span of 13
                   // is chosen with both in view.
                   row_of_houses(s, {"home01", "home02", "home03"}, -3.2f, 7.0f);
                   row_of_houses(s, {"home04", "home05", "home06"}, 3.6f, 7.0f);
                   s.iso({0.0f, 0.6f, 0.4f}, 13.0f);
                 }});
  out.push_back({"homes_b", [](Stage& s) {
                   s.ground({0, 0, 0}, 40.0f, 20.0f);
                   row_of_houses(s, {"home07", "home08", "home09"}, -3.2f, 7.0f);
                   row_of_houses(s, {"home10", "home11", "home12"}, 3.6f, 7.0f);
                   s.iso({0.0f, 0.6f, 0.4f}, 13.0f);
                 }});
  out.push_back({"shops_a", [](Stage& s) {
                   s.ground({0, 0, 0}, 40.0f, 20.0f);
                   row_of_houses(s, {"timber", "smith"}, -3.4f, 8.0f);
                   row_of_houses(s, {"fish", "cloth"}, 3.6f, 8.0f);
                   s.iso({0.0f, 0.7f, 0.4f}, 13.0f);
                 }});
  out.push_back({"shops_b", [](Stage& s) {
                   s.ground({0, 0, 0}, 40.0f, 20.0f);
                   row_of_houses(s, {"pottery", "seeds"}, -3.4f, 8.0f);
                   row_of_houses(s, {"food", "goods"}, 3.6f, 8.0f);
                   s.iso({0.0f, 0.7f, 0.4f}, 13.0f);
                 }});
  out.push_back({"civic", [](Stage& s) {
                   s.ground({0, 0, 0}, 30.0f, 14.0f);
                   row_of_houses(s, {"hall", "clinic"}, 0.0f, 8.0f);
                   s.iso({0.0f, 0.8f, 0.5f}, 8.0f);
                 }});
  // Close-ups of one house each, for the details.
  for (const char* id : {"home02", "home03", "cloth", "food", "goods", "smith", "seeds", "clinic"}) {
    // The id is captured by value because the setup runs long after this loop has ended; the text
    // it points to is a literal and remains.
    out.push_back({id, [id](Stage& s) {
                     s.ground({0, 0, 0}, 14.0f, 12.0f);
                     row_of_houses(s, {id}, 0.0f, 0.0f);
                     s.iso({0.0f, 0.9f, 0.5f}, 6.0f);
                   }});
  }
  out.push_back({"stalls", [](Stage& s) {
                   s.ground({0, 0, 0}, 16.0f, 8.0f);
                   TownBuildings kit;
                   const char* trades[] = {"fish", "seeds", "cloth", "pottery"};
                   // The remainder picks the column and the quotient the row: stall 3 stands at x
                   // 1.35, z 1.
                   for (int i = 0; i < 4; ++i)
                     s.place(kit.market_stall(trades[i]),
                             {2.7f * float(i % 2) - 1.35f, 0.0f, 2.0f * float(i / 2) - 1.0f});
                   s.iso({0.0f, 0.6f, 0.0f}, 4.6f);
                 }});
  out.push_back({"frontages", [](Stage& s) {
                   s.ground({0, 0, 0}, 16.0f, 10.0f);
                   TownFrontage kit;
                   const char* kinds[] = {"", "seeds", "fish", "cloth", "smith", "pottery",
                                          "food", "timber", "goods"};
                   // Nine frontages fill a grid of three by three around the origin; number 5
                   // lands at x 2, z 0. The empty kind is the plain frontage.
                   for (int i = 0; i < 9; ++i)
                     s.place(kit.frontage(kinds[i]),
                             {2.0f * float(i % 3 - 1), 0.0f, 1.3f * float(i / 3 - 1)});
                   s.iso({0.0f, 0.3f, 0.0f}, 4.4f);
                 }});
  out.push_back({"yards", [](Stage& s) {
                   s.ground({0, 0, 0}, 14.0f, 8.0f);
                   TownFrontage kit;
                   const char* kinds[] = {"food", "cloth", "pottery", "timber"};
                   // Laid out like the stalls, two by two: yard 2 stands at x -1.2, z 0.9.
                   for (int i = 0; i < 4; ++i)
                     s.place(kit.yard(kinds[i]),
                             {2.4f * float(i % 2) - 1.2f, 0.0f, 1.8f * float(i / 2) - 0.9f});
                   s.iso({0.0f, 0.4f, 0.0f}, 4.2f);
                 }});
  out.push_back({"market", [](Stage& s) {
                   s.ground({0, 0, 0}, 14.0f, 8.0f);
                   TownFrontage kit;
                   s.place(kit.notice_pavilion(), {-2.4f, 0.0f, -0.6f});
                   s.place(kit.notice_pavilion(), {-0.6f, 0.0f, -0.6f});
                   // The plaques are a mesh of their own, built in the pavilion's coordinates, so
                   // giving them the second pavilion's position hangs them there. The first
                   // pavilion stays bare for comparison.
                   s.place(kit.weekly_plaques(), {-0.6f, 0.0f, -0.6f});
                   s.place(kit.tree_planter(), {1.2f, 0.0f, -0.6f});
                   s.place(kit.market_banner(TownFrontage::MADDER), {2.4f, 0.0f, -0.8f});
                   s.place(kit.market_banner(vellmar::color_hex("5e7b5a")), {3.2f, 0.0f, -0.8f});
                   // The four crate variants stand one unit apart, from x -2.4 to 0.6.
                   for (int v = 0; v < 4; ++v)
                     s.place(kit.stall_crates(v), {-2.4f + 1.0f * float(v), 0.0f, 1.1f});
                   s.place(kit.well_apron(), {2.6f, 0.0f, 1.2f});
                   s.iso({0.3f, 0.5f, 0.2f}, 4.2f);
                 }});
  out.push_back({"well", [](Stage& s) {
                   s.ground({0, 0, 0}, 10.0f, 8.0f);
                   TownFrontage frontage;
                   TownBuildings kit;
                   // The apron and the well come from different kits but share one origin, so
                   // placing both at the same point centres one on the other.
                   s.place(frontage.well_apron(), {0, 0, 0});
                   s.place(kit.stone_well(), {0, 0, 0});
                   s.place(frontage.water_yoke(), {1.6f, 0.0f, 0.6f});
                   s.place(frontage.wash_trough(), {-1.7f, 0.0f, 0.7f});
                   s.iso({0.0f, 0.4f, 0.3f}, 3.2f);
                 }});
  out.push_back({"gate", [](Stage& s) {
                   s.ground({0, 0, 0}, 16.0f, 10.0f);
                   TownBuildings kit;
                   s.place(kit.east_gate(), {0, 0, 0});
                   // A segment is centred on its position, so this one covers x -6.65 to -3.65.
                   // The flags ask for a pier at the low-x end alone, away from the gate; the next
                   // segment mirrors it.
                   s.place(kit.wall_segment(3.0, true, false, true), {-5.15f, 0.0f, 0.0f});
                   s.place(kit.wall_segment(3.0, false, true, true), {5.15f, 0.0f, 0.0f});
                   s.iso({0.0f, 1.2f, 0.0f}, 6.0f);
                 }});
  out.push_back({"walls", [](Stage& s) {
                   s.ground({0, 0, 0}, 16.0f, 10.0f);
                   TownBuildings kit;
                   // Pieces of a run with piers at its ends, a whole run as the map draws it,
                   // and the shortest pieces (no merlon, one, two).
                   float x = -5.0f;
                   // The pieces are laid end to end from x -5 with centres at -3, 0.3 and 1.9.
                   // Only the first starts below -4, so it alone gets a pier.
                   for (double len : {4.0, 2.6, 0.6}) {
                     s.place(kit.wall_segment(len, x < -4.0f, false, true),
                             {x + float(len) / 2.0f, 0.0f, -1.5f});
                     x += float(len);
                   }
                   s.place(kit.wall_segment(9.5, false, false, true), {0.0f, 0.0f, 0.5f});
                   // Despite its name this holds an x position; the four short pieces stand 2.2
                   // apart from -4 to 2.6.
                   float y = -4.0f;
                   // The lengths straddle the steps of the merlon count: none at 0.49, one at 0.5
                   // and at 1.27, two at 1.275. They are doubles so that no rounding pushes one
                   // over a step.
                   for (double len : {0.49, 0.5, 1.27, 1.275}) {
                     s.place(kit.wall_segment(len, false, false, true), {y, 0.0f, 2.4f});
                     y += 2.2f;
                   }
                   s.iso({0.0f, 0.5f, 0.4f}, 5.5f);
                 }});
  out.push_back({"river", [](Stage& s) {
                   // The west bank ends at x = 0; the river runs north to south beyond it.
                   s.ground({-3.0f, 0.0f, 0.0f}, 6.0f, 10.0f, "8e8a6c");
                   // This slab and the next cover the same strip from x 0 to 5, with their tops at
                   // -0.5 and -0.18 below the bank's 0.
                   s.ground({2.5f, -0.5f, 0.0f}, 5.0f, 10.0f, "6f6552");
                   s.ground({2.5f, -0.18f, 0.0f}, 5.0f, 10.0f, "47635d");
                   TownFrontage kit;
                   // A kerb run along a gentle bend, dropping a little, mitred at its joints.
                   std::vector<glm::vec3> points;
                   // Nine points run from z -4.4 to -1.2 and drop 0.015 at each step, 0.12 in all.
                   for (int i = 0; i <= 8; ++i) {
                     const float z = -4.4f + 0.4f * float(i);
                     points.push_back({-0.1f + 0.3f * std::sin(0.6f * z), -0.015f * float(i), z});
                   }
                   // Gives the kerb's sideways direction at a point, in x and z, from the line
                   // between its two neighbours. Segments that meet there use the same normal, so
                   // their ends line up.
                   const auto normal_at = [&](std::size_t i) {
                     // At the two ends the point itself stands in for the neighbour it lacks; the
                     // test for 0 also keeps the unsigned index from wrapping.
                     const std::size_t a = i == 0 ? 0 : i - 1, b = std::min(points.size() - 1, i + 1);
                     const glm::vec3 d = points[b] - points[a];
                     // The run leads toward +z, and a step of (0, 0.8) in x and z turns into (1,
                     // 0), pointing east to the river.
                     return glm::normalize(glm::vec2(d.z, -d.x));
                   };
                   // Nine points make eight segments. The last two flags single out the ends of
                   // the run: the first is true at i 0, the second at i 7.
                   for (std::size_t i = 0; i + 1 < points.size(); ++i)
                     s.place(kit.embankment_segment(points[i], normal_at(i), points[i + 1],
                                                    normal_at(i + 1), i == 0, i + 2 == points.size()),
                             {0, 0, 0});
                   // The landing quay on the west bank, its steps leading east into the water.
                   s.place(kit.landing_quay(), {-0.06f, 0.0f, 1.4f});
                   for (float z : {-0.6f, 3.4f}) s.place(kit.bridge_bollard(), {-0.5f, 0.0f, z});
                   s.iso({0.0f, 0.0f, 0.0f}, 5.6f);
                 }});
  out.push_back({"courtyard", [](Stage& s) {
                   s.ground({0, 0, 0}, 12.0f, 8.0f);
                   TownFrontage kit;
                   s.place(kit.courtyard_gate(), {-1.6f, 0.0f, 0.6f});
                   s.place(kit.courtyard_wall(2.4f), {-1.6f, 0.0f, -1.0f});
                   s.place(kit.courtyard_prop("bench"), {0.6f, 0.0f, 0.2f});
                   s.place(kit.courtyard_prop("vat"), {1.5f, 0.0f, 0.2f});
                   for (float x : {-2.8f, 0.0f, 2.6f}) s.place(kit.street_lantern(), {x, 0.0f, 1.3f});
                   s.iso({0.0f, 0.5f, 0.2f}, 3.6f);
                 }});
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  engine::OffscreenCheck check("town_shots");
  // Exit code 2 is kept for a bad command line, 1 for a start or a picture that failed.
  if (!check.parse(argc, argv)) return 2;
  std::string out = ".", only;
  for (const std::string& a : check.options.start_arguments) {
    // Searching backwards from index 0 can match at the very start only, so this is a prefix test;
    // 6 and 7 below are the lengths of the prefixes cut off.
    if (a.rfind("--out=", 0) == 0)
      out = a.substr(6);
    else if (a.rfind("--shot=", 0) == 0)
      only = a.substr(7);
    else
      return check.fail("unknown option " + a, 2);
  }
  if (!check.start("town")) return 1;
  engine::Renderer& r = check.renderer();
  bool failed = false;
  for (const Shot& shot : shots()) {
    if (!only.empty() && only != shot.name) continue;
    // Both times of day are drawn for each chosen shot, day first.
    for (bool night : {false, true}) {
      Stage s;
      s.night = night;
      s.light();
      shot.setup(s);
      // Has to wait until the setup has placed its last mesh and must come before the world is
      // rendered.
      s.paints.resolve(r);
      r.set_global("village_leaf_tint", engine::ShaderParam::vec4({1.0f, 1.0f, 1.0f, 0.0f}));
      r.begin_frame(int(W), int(H));
      r.clear(s.world.environment.background);
      r.render_world(s.world, s.camera);
      // The pixels are read and the file is saved before present hands the frame on.
      const engine::Image picture = r.read_pixels();
      const std::string path = out + "/" + shot.name + (night ? "_night" : "_day") + ".png";
      if (r.save_screenshot(path) != engine::Error::OK) {
        std::fprintf(stderr, "town_shots: cannot write %s\n", path.c_str());
        // A failure is noted and the run goes on, so one unwritable file does not cost the
        // remaining pictures.
        failed = true;
      }
      check.platform->present();
      int differing = 0;
      // Every 97th pixel is compared with the first in red and green, about 9,500 samples in all.
      // As 97 does not divide the width of 1280, the samples wander across the columns instead of
      // following one.
      for (std::size_t i = 4; i < picture.rgba.size(); i += 4 * 97)
        if (picture.rgba[i] != picture.rgba[0] || picture.rgba[i + 1] != picture.rgba[1]) ++differing;
      // At least 100 samples, roughly one in a hundred, must differ from the corner pixel. The
      // picture has been saved by then, so a blank one can still be looked at.
      if (differing < 100) {
        std::printf("FAIL %s: the picture is blank\n", path.c_str());
        failed = true;
      }
      std::printf("town_shots: %s (%d draw calls, %llu triangles)\n", path.c_str(),
                  r.world_stats().color.draw_calls,
                  static_cast<unsigned long long>(r.world_stats().color.triangles));
    }
  }
  return failed ? 1 : 0;
}
