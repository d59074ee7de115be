// Stand-ins for the screens the coast hooks and the village books open: the coast road of the
// coastal watch's visits (walked, its traveller's figure standing on the coast), the town's
// dialogue and mine mouth, the mountain's departure rule and the building books. Each is replaced
// by its own subsystem.
#include <algorithm>
#include <cmath>

#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/village_view/coastal_battlefield.hpp"
#include "game/vellmar/player/player_items.hpp"
#include "game/vellmar/scene/militia_rows.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::Rect2;
using engine::ui::vec2;

namespace {

// The coast road is assembled here as a shared CoastRoad whose callbacks lead back into the scene:
// landing, arriving, moving and, on a visit, advancing the village and walking home. The road
// holds the traveller's position, and RoadTraveler reads it each frame to place, turn and animate
// the figure, then gives the road the figure's root node. Beside it stand three independent
// pieces: a town dialogue box made once and replayed, a depth rule for the mine, and a simple book
// page with a Back button.
constexpr Color VERMILION = Color::rgb8(0x8A4836);
constexpr Color INK = Color::rgb8(0x3E3532);

// The road's traveller: the player's figure standing on the coast scene where the road puts it,
// turned the way it last moved, walking while it moves and idle otherwise.
class RoadTraveler final : public engine::ui::Control {
 public:
  // Without a field or a game no figure is made, and place then returns at once. Placing with a
  // time step of zero puts the figure on the road before its first frame.
  explicit RoadTraveler(CoastalWatch& watch) : Control("RoadTraveler"), watch_(watch) {
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    if (!watch.field || !watch.game) return;
    engine::Value who{{"id", 0}, {"appearance", player_appearance_for_stage(watch.sim())}};
    figure_ = watch.field->make_actor(who, false, watch.field->root);
    if (engine::Node3D* label = watch.world3d.node(figure_->health)) label->visible = false;
    place(0.0);
  }
  ~RoadTraveler() override {
    if (watch_.road) watch_.road->figure_root = 0;
  }

 protected:
  void _process(double dt) override { place(dt); }

 private:
  // Onto the landing steps near the pier, level ground elsewhere.
  static float height(double x, double z) {
    const auto smooth = [](double a, double b, double t) {
      const double s = std::clamp((t - a) / (b - a), 0.0, 1.0);
      return s * s * (3.0 - 2.0 * s);
    };
    // The first factor rises with z from 7.8 to 8.2, the second falls to zero as x moves from 0.45
    // to 0.72 away from 3.5. At x 3.5 and z 8.0 the first is 0.5 and the second 1, so the height
    // is 0.0175; from z 8.2 on it is the full 0.035.
    return float(0.035 * smooth(7.8, 8.2, z) * (1.0 - smooth(0.45, 0.72, std::abs(x - 3.5))));
  }
  void place(double dt) {
    if (!figure_ || !watch_.road) return;
    const MapPoint p = watch_.road->traveler;
    const engine::Vec3 at{float(p.x), height(p.x, p.y), float(p.y)};
    const engine::Vec3 stride = at - figure_->actor.position;
    // Movement is judged by how far the road's position has left the figure's, not by input, so a
    // traveller who is held up stands idle. The threshold is a squared length, equal to 0.0001
    // units. A zero dt keeps the first placement from counting as a step.
    const bool moving = dt > 0.0 && stride.x * stride.x + stride.z * stride.z > 1e-8f;
    // Yaw 0 faces positive z and a quarter turn faces positive x. It is left alone at rest, so the
    // figure keeps its last direction.
    if (moving) figure_->actor.yaw = std::atan2(stride.x, stride.z);
    figure_->actor.position = at;
    figure_->play(moving ? "Walk" : "Idle", 0.15f, 1.0f);
    figure_->pose(float(dt));
    watch_.road->figure_root = figure_->actor.root();
  }

  CoastalWatch& watch_;
  std::unique_ptr<view::BoardFigure> figure_;
};

}  // namespace

// The callbacks hold the watch, the village and the scene by reference, so none may run after one
// of these is gone.
std::shared_ptr<CoastRoad> VillageScene::open_coast_road(CoastalWatch& watch) {
  VillageScene& scene = *this;
  Village& sim = *sim_;
  auto made = std::make_shared<CoastRoad>();
  made->arrival = scene.play_opening_on_mount;
  const engine::Value* at = engine::find(sim.player, "coast_position");
  // Anything but a pair is ignored, and the traveller keeps CoastRoad's own starting point.
  if (at && at->is_array() && at->size() == 2)
    made->traveler = {engine::to_real((*at)[0]), engine::to_real((*at)[1])};
  made->landed = [&scene] { scene.land_at_coast(); };
  made->retry = [&scene] { scene.land_at_coast(); };
  made->arrived = [&sim, &scene] {
    sim.player.erase("coast_position");
    scene.arrive_from_coast();
  };
  made->movement = [&scene] { return scene.movement ? scene.movement() : engine::ui::vec2{0.0f}; };
  // Only a visit gets a hint, an advance and a walk home from here; an arrival ends through the
  // arrived callback instead.
  if (!made->arrival) {
    made->hint = engine::tr("ROAD_TO_VILLAGE");
    // The position is read through watch.road: capturing made would let the road own itself and
    // never be freed. Writing it each advance keeps coast_position current, so a visit can be
    // resumed from there.
    made->advance = [&watch, &sim, &scene](double dt) {
      // The cap applies before the speed, so one long frame advances the village by at most
      // FRAME_CAP times the speed.
      scene.advance_village(std::min(dt, VillageScene::FRAME_CAP) * scene.speed);
      if (watch.road)
        sim.player["coast_position"] =
            engine::Value::array({watch.road->traveler.x, watch.road->traveler.y});
    };
    made->walked_home = [&scene] {
      // With no fan, or one already covering the screen, the player goes home at once without a
      // second trip.
      if (!scene.travel_fan || scene.travel_fan->visible()) return scene.return_from_coast();
      scene.travel_fan->travel(
          "home", [&scene] { scene.return_from_coast(); }, VillageScene::HOME_HOLD);
    };
  }
  // The road hides what belongs to a raid: the raid boat and the deployment grid; the gate's
  // doors stand, and the watch's status and commands give way to the road.
  if (watch.field) {
    for (const engine::NodeId node : {watch.field->boat, watch.field->spray, watch.field->grid})
      if (engine::Node3D* n = watch.world3d.node(node)) n->visible = false;
    if (engine::Node3D* doors = watch.world3d.node(watch.field->doors)) doors->visible = true;
  }
  if (watch.status) watch.status->hide();
  if (watch.command) watch.command->hide();
  // Has to precede the traveller, whose constructor takes its first position from watch.road and
  // would otherwise place nothing.
  watch.road = made;
  watch.add_child(std::make_unique<RoadTraveler>(watch));
  return made;
}

framework::DialogueBox* show_town_dialogue(VillageScene& scene, const std::string& title,
                                           const std::string& text,
                                           const std::vector<std::string>& choices) {
  if (!scene.town) return nullptr;
  // A reference to the town's own pointer, so the assignment below also stores the box there and
  // later calls reuse it.
  framework::DialogueBox*& box = scene.town->dialogue;
  if (!box) {
    auto made = std::make_unique<framework::DialogueBox>("TownDialogue");
    made->set_z_index(24);
    box = scene.add_child(std::move(made));
    // Connected only when the box is made, so replays add no further handlers. Any choice just
    // dismisses the box; the lambda copies the pointer because the reference is local.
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

// Departure depths are multiples of five down to the deepest one surveyed: with 12 reached, 0, 5
// and 10 pass while 7 and 15 do not. Without a survey only 0 passes. Negative depths need their
// own test, since -5 also divides evenly.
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
  // Only this page gets real content; the others show the bare card and the Back button.
  if (page_id == "编队") mount_muster_page(scene, *this, at_site);
  show();
}

void StandInVillageBook::_draw(engine::ui::Canvas& c) {
  const vec2 s = size();
  c.rect({{0, 0}, s}, Color::rgba8(0x1A141070));
  // Each side is limited separately: at 800 by 500 the card keeps its full 760 width but is only
  // 460 high.
  const vec2 card{std::min(760.0f, s.x - 40.0f), std::min(480.0f, s.y - 40.0f)};
  c.rect({0.5f * (s - card), card},
         engine::RectStyle{Color::rgb8(0xF0EAD7), 8.0f, 2.0f, Color::rgb8(0xA17744)});
}

}  // namespace vellmar
