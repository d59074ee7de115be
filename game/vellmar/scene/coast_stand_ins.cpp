// Stand-ins for the screens the coast hooks and the village books open: the coastal watch (its
// road walked and drawn, its raid board fought and drawn), the town's dialogue and mine mouth, the
// mountain's departure rule and the building books. Each is replaced by its own subsystem.
#include <algorithm>
#include <cmath>

#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::Rect2;
using engine::ui::vec2;

namespace {

constexpr Color SAND = Color::rgb8(0xD9C49A);
constexpr Color GRASS = Color::rgb8(0x8FA36B);
constexpr Color SEA = Color::rgb8(0x4F7C8A);
constexpr Color FOAM = Color::rgb8(0xCFDCD6);
constexpr Color PATH = Color::rgb8(0xB89B6A);
constexpr Color INK = Color::rgb8(0x3E3532);
constexpr Color VERMILION = Color::rgb8(0x8A4836);

// The road's depth on screen: the north end at the top, the shore's exit at the bottom.
float road_y(double z, float h) {
  const double f = (z - CoastRoad::NORTH_END) / (CoastRoad::EXIT_Z - CoastRoad::NORTH_END);
  return float(h * (0.08 + 0.62 * f));
}

// The trail bends gently on its way to the village.
float road_x(double z, float w) { return float(w * (0.42 + 0.07 * std::sin(z * 0.11))); }

}  // namespace

void StandInCoastalWatch::open(VillageScene& scene, bool visit_mode) {
  scene_ = &scene;
  visit = visit_mode;
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  if (!visit_mode) {
    begin();
    return;
  }
  auto made = std::make_unique<CoastRoad>();
  made->arrival = scene.play_opening_on_mount;
  const engine::Value* at = engine::find(sim_.player, "coast_position");
  if (at && at->is_array() && at->size() == 2)
    made->traveler = {engine::to_real((*at)[0]), engine::to_real((*at)[1])};
  made->landed = [&scene] { scene.land_at_coast(); };
  made->retry = [&scene] { scene.land_at_coast(); };
  made->arrived = [this, &scene] {
    sim_.player.erase("coast_position");
    scene.arrive_from_coast();
  };
  made->movement = [&scene] { return scene.movement ? scene.movement() : engine::ui::vec2{0.0f}; };
  if (!made->arrival) {
    made->hint = engine::tr("ROAD_TO_VILLAGE");
    made->advance = [this, &scene](double dt) {
      scene.advance_village(std::min(dt, VillageScene::FRAME_CAP) * scene.speed);
      if (road)
        sim_.player["coast_position"] = engine::Value::array({road->traveler.x, road->traveler.y});
    };
    made->walked_home = [this, &scene] {
      if (!scene.travel_fan || scene.travel_fan->visible()) return scene.return_from_coast();
      scene.travel_fan->travel(
          "home", [&scene] { scene.return_from_coast(); }, VillageScene::HOME_HOLD);
    };
  }
  road = std::move(made);
}

void StandInCoastalWatch::close() {
  if (road) sim_.player.erase("coast_position");
  road.reset();
  if (scene_) scene_->close_coastal_watch();
}

void StandInCoastalWatch::_draw(engine::ui::Canvas& c) {
  const vec2 s = size();
  if (s.x <= 0.0f || s.y <= 0.0f) return;
  if (road) {
    // Grass inland, sand along the shore, the sea to the south-east, the trail up to the village.
    c.rect({{0, 0}, s}, GRASS);
    c.polygon({{0, s.y * 0.8f}, {s.x, s.y * 0.55f}, {s.x, s.y}, {0, s.y}}, SAND);
    c.polygon({{s.x * 0.35f, s.y}, {s.x, s.y * 0.66f}, {s.x, s.y}}, SEA);
    c.polyline({{s.x * 0.35f, s.y}, {s.x, s.y * 0.66f}}, FOAM, 3.0f);
    std::vector<vec2> trail;
    for (double z = CoastRoad::NORTH_END; z <= CoastRoad::EXIT_Z; z += 2.0)
      trail.push_back({road_x(z, s.x), road_y(z, s.y)});
    c.polyline(trail, PATH, std::max(18.0f, s.x * 0.035f));
    // The fort's gate on the headland, the village's gate at the north end.
    c.rect({{s.x * 0.7f, s.y * 0.3f}, {s.x * 0.12f, s.y * 0.14f}},
           engine::RectStyle{Color::rgb8(0x9A8F7E), 4.0f, 2.0f, INK});
    c.rect({{s.x * 0.75f, s.y * 0.37f}, {s.x * 0.02f, s.y * 0.07f}}, INK);
    c.rect({{road_x(CoastRoad::NORTH_END, s.x) - 30.0f, road_y(CoastRoad::NORTH_END, s.y) - 18.0f},
            {60.0f, 14.0f}},
           VERMILION);
    const vec2 at{road_x(road->traveler.y, s.x), road_y(road->traveler.y, s.y)};
    c.disc({at.x, at.y + 4.0f}, 9.0f, Color::rgba8(0x00000040));
    c.disc(at, 8.0f, VERMILION);
    c.ring(at, 8.0f, 2.0f, INK);
    return;
  }
  // The raid board: eight columns along the wall, nine rows out to sea; defenders and raiders.
  c.rect({{0, 0}, s}, SEA);
  const float cell = std::min(s.x / 12.0f, s.y / 11.0f);
  const vec2 origin{0.5f * (s.x - 8.0f * cell), 0.5f * (s.y - 9.0f * cell)};
  c.rect({origin - vec2{0.0f, cell * 0.6f}, {8.0f * cell, cell * 0.5f}}, Color::rgb8(0x9A8F7E));
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 8; ++col)
      c.rect({origin + vec2{float(col) * cell + 1.0f, float(row) * cell + 1.0f},
              {cell - 2.0f, cell - 2.0f}},
             row < 2 ? SAND : Color::rgba8(0xCFDCD640));
  const engine::Value& board = Defense::state(sim_)["match"];
  auto pieces = [&](const char* side, Color colour) {
    const engine::Value* list = engine::find(board, side);
    if (!list || !list->is_array()) return;
    for (const engine::Value& piece : *list) {
      const std::int64_t cellno = engine::get_int(piece, "cell");
      const double x = piece.contains("px") ? engine::get_real(piece, "px") : double(cellno % 8);
      const double z = piece.contains("pz") ? engine::get_real(piece, "pz") : double(cellno / 8);
      if (engine::get_int(piece, "hp") <= 0) continue;
      c.disc(origin + vec2{float(x + 0.5) * cell, float(z + 0.5) * cell}, cell * 0.32f, colour);
    }
  };
  pieces("allies", VERMILION);
  pieces("foes", INK);
}

framework::DialogueBox* show_town_dialogue(VillageScene& scene, const std::string& title,
                                           const std::string& text,
                                           const std::vector<std::string>& choices) {
  if (!scene.town) return nullptr;
  framework::DialogueBox*& box = scene.town->dialogue;
  if (!box) {
    auto made = std::make_unique<framework::DialogueBox>("TownDialogue");
    made->set_z_index(24);
    box = scene.add_child(std::move(made));
    box->chosen.connect(box->tracker(), [b = box](std::string) { b->dismiss(); });
  }
  framework::DialoguePageRecord page;
  page.id = "town_gate";
  page.speaker = engine::tr(title);
  page.text = engine::tr(text);
  page.featured = true;
  std::vector<framework::DialogueChoiceRecord> options;
  for (const std::string& key : choices) options.push_back({key, engine::tr(key), {}});
  page.choices = std::move(options);
  box->play({page});
  return box;
}

namespace Mining {

bool can_depart(const Village& sim, int depth) {
  if (depth < 0 || depth % 5 != 0) return false;
  const engine::Value* survey = engine::find(sim.player, "range_survey");
  const std::int64_t deepest = survey ? engine::get_int(*survey, "deepest") : 0;
  return depth <= deepest;
}

}  // namespace Mining

void StandInVillageBook::open(VillageScene& scene, const std::string& page_id, int at_site) {
  open_on(page_id, at_site);
  set_mouse_filter(engine::ui::MouseFilter::STOP);
  auto back = std::make_unique<engine::ui::Button>("Back");
  back->set_text(engine::tr("NAV_BACK"));
  back->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::CENTER_BOTTOM);
  back->set_offset(engine::ui::SIDE_LEFT, -60);
  back->set_offset(engine::ui::SIDE_RIGHT, 60);
  back->set_offset(engine::ui::SIDE_TOP, -90);
  back->set_offset(engine::ui::SIDE_BOTTOM, -50);
  add_child(std::move(back))->pressed.connect([&scene] { scene.close_village_book(); });
  show();
}

void StandInVillageBook::_draw(engine::ui::Canvas& c) {
  const vec2 s = size();
  c.rect({{0, 0}, s}, Color::rgba8(0x1A141070));
  const vec2 card{std::min(760.0f, s.x - 40.0f), std::min(480.0f, s.y - 40.0f)};
  c.rect({0.5f * (s - card), card},
         engine::RectStyle{Color::rgb8(0xF0EAD7), 8.0f, 2.0f, Color::rgb8(0xA17744)});
}

}  // namespace vellmar
