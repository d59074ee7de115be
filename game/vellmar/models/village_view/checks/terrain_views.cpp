// The terrain pictures program: `terrain_views --offscreen --out=DIR` draws the village view of
// a new and of the large test village at 1280 x 720 in the four seasons, in rain, in snow, close
// up on a bank and on paving, out over the woods beyond the map, and on the beacon tower at the
// coast road's mouth, cold and then three seconds into its smoke signal, and writes
// DIR/<shot>.png. Exit 1 when a picture cannot be written or shows nothing, or when the beacon's
// smoke does not show above it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace {

using vellmar::Village;

struct Shot {
  const char* name;
  bool large;
  int season;    // 0 spring .. 3 winter
  bool wet;      // a day and hour with rain (snow in winter)
  double clock;  // fraction of the day
  double x, z;   // map point in the middle of the picture
  double scale;  // world layer zoom
};

constexpr Shot SHOTS[] = {
    {"new_spring", false, 0, false, 0.42, 14.0, 11.0, 1.0},
    {"large_spring", true, 0, false, 0.42, 14.0, 11.0, 1.0},
    {"large_summer", true, 1, false, 0.5, 14.0, 11.0, 1.0},
    {"large_autumn", true, 2, false, 0.6, 14.0, 11.0, 1.0},
    {"large_winter", true, 3, false, 0.45, 14.0, 11.0, 1.0},
    {"large_rain", true, 1, true, 0.45, 14.0, 11.0, 1.0},
    {"large_snow", true, 3, true, 0.45, 14.0, 11.0, 1.0},
    {"new_rain", false, 0, true, 0.45, 14.0, 11.0, 1.0},
    {"bank_closeup", true, 1, false, 0.42, 0.0, 0.0, 3.0},
    {"paving_closeup", true, 1, false, 0.42, 0.0, 0.0, 3.0},
    {"outer_woods", false, 1, false, 0.42, -10.0, 14.0, 0.6},
    {"fields_closeup", true, 1, false, 0.42, 6.0, 12.5, 2.5},
    {"beacon", true, 1, false, 0.5, 4.2, 46.6, 2.0},
    {"beacon_smoke", true, 1, false, 0.5, 4.2, 46.6, 2.0},
};

// A plot's soil level on the field mask: wet beside water, else dry.
std::map<int, int> field_levels(const Village& v) {
  std::map<int, int> out;
  if (!v.houses.is_object()) return out;
  for (const auto& [key, house] : v.houses.items()) {
    if (engine::get_text(house, "kind") != "farm") continue;
    const int site = std::stoi(key);
    out[site] = vellmar::rice_by_water(v, site) ? 251 : 64;
  }
  return out;
}

// The first cell of a ground kind next to another, for the close-ups.
vellmar::MapPoint cell_where(const Village& v, int kind, int beside) {
  using vellmar::Land;
  for (int z = 2; z < Land::H - 2; ++z)
    for (int x = 2; x < Land::W - 2; ++x) {
      if (v.land.ground[Land::index({x, z})] != kind) continue;
      for (const vellmar::Cell d : {vellmar::Cell{1, 0}, vellmar::Cell{0, 1}})
        if (v.land.ground[Land::index({x + d.x, z + d.y})] == beside) return {x + 0.5, z + 0.5};
    }
  return {14.0, 11.0};
}

}  // namespace

int main(int argc, char** argv) {
  engine::OffscreenCheck check("terrain_views");
  if (!check.parse(argc, argv)) return 2;
  const engine::LaunchOptions& options = check.options;
  std::string out = ".", only;
  for (const std::string& a : options.start_arguments) {
    if (a.rfind("--out=", 0) == 0)
      out = a.substr(6);
    else if (a.rfind("--shot=", 0) == 0)
      only = a.substr(7);
    else {
      return check.fail("unknown option " + a, 2);
    }
  }
  if (!check.start("地形")) return 1;
  engine::Platform& platform = *check.platform;
  engine::Renderer& r = check.renderer();
  vellmar::testing::VillageScope scope;
  bool failed = false;
  engine::Image cold_beacon;
  for (const Shot& shot : SHOTS) {
    if (!only.empty() && only != shot.name) continue;
    Village village(5);
    if (shot.large) vellmar::testing::build_large_village(village);
    village.day = 1 + shot.season * vellmar::Calendar::SEASON_DAYS + 3;
    village.clock = shot.clock;
    // Weather is drawn from the seed: take the first seed that rains (or stays dry) now.
    for (std::int64_t seed = 1; seed < 4000; ++seed) {
      village.weather_seed = seed;
      const double s = vellmar::precipitation_strength(village);
      if (shot.wet ? s > 0.7 : s < 0.01) break;
    }
    if (std::string(shot.name) == "paving_closeup") {
      // Neither village has paved roads yet: their earth paths are paved for the close-up.
      for (int& g : village.land.ground)
        if (g == vellmar::Land::EARTH) g = vellmar::Land::STONE;
      ++village.land.revision;
    }
    vellmar::World world;
    world.setup(village);
    world.display(0.0);
    auto view = std::make_unique<vellmar::VillageView>();
    view->start(world, true);
    view->set_size({1280.0f, 720.0f});
    view->terrain->update_fields(field_levels(village));
    vellmar::MapPoint aim{shot.x, shot.z};
    if (std::string(shot.name) == "bank_closeup")
      aim = cell_where(village, vellmar::Land::WATER, vellmar::Land::GRASS);
    if (std::string(shot.name) == "paving_closeup")
      aim = cell_where(village, vellmar::Land::STONE, vellmar::Land::GRASS);
    if (std::string(shot.name) == "outer_woods" || std::string(shot.name) == "fields_closeup")
      aim = {shot.x, shot.z};
    // Some seconds of the world, so the water has moved and the grass swayed; then the camera
    // over the shot's point.
    const bool smoke = std::string(shot.name) == "beacon_smoke";
    for (int frame = 0; frame < 90; ++frame) {
      world.display(1.0 / 30.0);
      view->sync(1.0 / 30.0);
      if (smoke) view->beacon.signal_at((frame + 1) / 30.0);
    }
    const vellmar::MapPoint iso = vellmar::Land::iso(aim);
    world.scale = shot.scale;
    world.position = {640.0 - iso.x * shot.scale, 360.0 - iso.y * shot.scale};
    view->sync_camera();
    r.begin_frame(1280, 720);
    view->render_picture(r);
    r.begin_frame(1280, 720);
    r.clear(engine::Color::rgb8(0xE9E1CC));  // the map's paper under the picture
    engine::DrawList list;
    // As the view shows it: a render target's first row is the picture's bottom.
    list.add_texture({0.0f, 0.0f, 1280.0f, 720.0f}, r.render_target_texture(view->scene_target),
                     {0.0f, 1.0f, 1.0f, -1.0f});
    r.draw(list);
    const engine::Image picture = r.read_pixels();
    const std::string path = out + "/" + shot.name + ".png";
    if (r.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "terrain_views: cannot write %s\n", path.c_str());
      failed = true;
    }
    platform.present();
    // A picture of one colour means the world was not drawn.
    int differing = 0;
    for (std::size_t i = 4; i < picture.rgba.size(); i += 4 * 97)
      if (picture.rgba[i] != picture.rgba[0] || picture.rgba[i + 1] != picture.rgba[1]) ++differing;
    if (differing < 100) {
      std::printf("FAIL %s: the picture is blank\n", path.c_str());
      failed = true;
    }
    if (std::string(shot.name) == "beacon") cold_beacon = picture;
    if (smoke && !cold_beacon.rgba.empty()) {
      // The same moment but for the column: it shows in the sky above the tower.
      const vellmar::MapPoint tower = vellmar::Land::iso({6.2, 49.1});
      const int cx = int(world.position.x + tower.x * shot.scale);
      const int cy = int(world.position.y + tower.y * shot.scale);
      int column = 0;
      for (int py = std::max(0, cy - 320); py < std::max(0, cy - 60); ++py) {
        for (int px = std::max(0, cx - 90); px < std::min(1280, cx + 90); ++px) {
          const std::uint8_t *a = picture.pixel(px, py), *b = cold_beacon.pixel(px, py);
          column += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
        }
      }
      std::printf("terrain_views: the beacon's smoke covers %d pixels\n", column);
      if (column < 4000) {
        std::printf("FAIL the beacon's smoke does not show above the tower\n");
        failed = true;
      }
    }
    std::printf("terrain_views: %s (%d draw calls, %llu triangles)\n", path.c_str(),
                r.world_stats().color.draw_calls,
                static_cast<unsigned long long>(r.world_stats().color.triangles));
  }
  return failed ? 1 : 0;
}
