// Pictures of a mountain floor played by scripted input in the real renderer: the bow drawn with
// its sight, a dodge roll, snow at night, and a floor played with keys and the mouse, with a pad
// and by touch; the script's steps are run, then the moment is held for the picture.
//
//   range_play_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cmath>
#include <memory>
#include <string>

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;
using vellmar::MapPoint;
using vellmar::RangeExpedition;

constexpr double STEP = 1.0 / 60.0;

// The first floor of today's trip as the scene's book.
RangeExpedition& enter(vellmar::VillageScene& s) {
  if (s.expedition) s.close_village_book();
  game::Controls::state() = game::Controls::State{};
  vellmar::Village& v = s.sim();
  v.player["range_survey"] = {{"day", v.day}, {"deepest", 1}, {"layout_seed", 20270103}};
  v.player["stamina"] = 100.0;
  auto* screen = s.add_child(std::make_unique<RangeExpedition>());
  s.village_book = screen;
  s.expedition = screen;
  screen->open(s, "井下", 1);
  return *screen;
}

// The item in the last hotbar slot, in hand.
void hold(RangeExpedition& x, const std::string& item) {
  vellmar::Village& v = *x.sim;
  engine::Value& bar = v.player["hotbar"];
  if (vellmar::ItemPieceRecord* p = vellmar::Grid::at_cell(bar, {11, 0}))
    vellmar::Grid::remove(bar, int((*p)["id"]));
  v.player["hotbar_slot"] = 11;
  vellmar::Grid::put_at(bar, item, engine::Value::object(), 1, {11, 0}, 9001);
  x.select_hand();
}

// The program's input takes the event in (held keys and buttons), then the scene's tree gets it,
// as a device event reaches the game.
engine::SceneTree* tree_of_shots = nullptr;
void send(engine::InputEvent e) {
  engine::Input::current().dispatch(e);
  if (tree_of_shots) tree_of_shots->input(e);
}
void key(int code, bool down) { send(engine::InputEvent::key(code, down)); }

// Steps the screen by hand for `seconds`, then holds the moment for the picture.
void steps(RangeExpedition& x, double seconds) {
  for (double t = 0.0; t < seconds; t += STEP) {
    x.step(STEP);
    engine::Input::current().end_frame();
  }
}
void hold_moment(RangeExpedition& x) { x.set_physics_process(false); }

// A window point of the field over a floor point.
engine::ui::vec2 pixel_of(RangeExpedition& x, MapPoint p) {
  return x.world_to_overlay(x.floor_point(p, 0.0)) + x.field->global_position();
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "range_play_shots") {
    mount_outdoor_village();
    tree_of_shots = &tree_;
    settle_frames = 6;
    shots_.push_back({"bow_sight", [](vellmar::VillageScene& s) {
                        RangeExpedition& x = enter(s);
                        x.set_physics_process(false);
                        hold(x, "bow");
                        vellmar::player_add_item(s.sim(), "reed_arrow");
                        key(engine::KEY_C, true);  // a full draw, held
                        steps(x, 1.0);
                        hold_moment(x);
                      }});
    shots_.push_back({"roll", [](vellmar::VillageScene& s) {
                        RangeExpedition& x = enter(s);
                        key(engine::KEY_C, false);
                        x.set_physics_process(false);
                        hold(x, "sword");
                        x.face = {0.7071, -0.7071};
                        key(engine::KEY_SPACE, true);
                        key(engine::KEY_SPACE, false);
                        steps(x, 0.08);
                        hold_moment(x);
                      }});
    shots_.push_back({"played_keys_and_mouse", [](vellmar::VillageScene& s) {
                        RangeExpedition& x = enter(s);
                        x.set_physics_process(false);
                        hold(x, "sword");
                        key(engine::KEY_D, true);  // screen-right for a while
                        steps(x, 0.5);
                        key(engine::KEY_D, false);
                        steps(x, 0.3);
                        // A click ahead, then a cut while walking there.
                        const engine::ui::vec2 at = pixel_of(x, {x.pos.x - 1.2, x.pos.y - 1.2});
                        engine::InputEvent press = engine::InputEvent::mouse_button(
                            engine::MOUSE_BUTTON_LEFT, true, at);
                        press.button_mask = 1;
                        send(press);
                        send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, at));
                        steps(x, 0.3);
                        key(engine::KEY_C, true);
                        key(engine::KEY_C, false);
                        steps(x, 0.12);
                        hold_moment(x);
                      }});
    shots_.push_back({"played_pad", [](vellmar::VillageScene& s) {
                        RangeExpedition& x = enter(s);
                        x.set_physics_process(false);
                        game::Controls::state().mode = game::Controls::PAD;
                        game::Controls::state().pad = 0;
                        engine::Input::current().set_pad_connected(0, true);
                        hold(x, "bow");
                        vellmar::player_add_item(s.sim(), "reed_arrow");
                        send(engine::InputEvent::pad_axis(0, engine::PAD_AXIS_LEFT_Y, -1.0f));
                        steps(x, 0.6);
                        send(engine::InputEvent::pad_axis(0, engine::PAD_AXIS_LEFT_Y, 0.0f));
                        steps(x, 0.2);
                        x.use_hand();  // the pad's X, as the scene hands it on
                        steps(x, 0.5);
                        hold_moment(x);
                      }});
    shots_.push_back({"played_touch", [](vellmar::VillageScene& s) {
                        RangeExpedition& x = enter(s);
                        x.set_physics_process(false);
                        game::Controls::state().mode = game::Controls::TOUCH;
                        hold(x, "sword");
                        game::Controls::state().stick = {0.0f, -1.0f};  // the touch stick up
                        steps(x, 0.6);
                        game::Controls::state().stick = {0.0f, 0.0f};
                        // A tap on the field walks there.
                        const engine::ui::vec2 at = pixel_of(x, {x.pos.x + 1.5, x.pos.y - 0.5});
                        send(engine::InputEvent::touch(0, true, at));
                        send(engine::InputEvent::touch(0, false, at));
                        steps(x, 0.4);
                        hold_moment(x);
                      }});
    // Last: the winter night stays with the village.
    shots_.push_back({"snow_night", [](vellmar::VillageScene& s) {
                        vellmar::Village& v = s.sim();
                        // The first winter night of this village with snow falling hard.
                        for (int d = int(v.day); d < int(v.day) + 400; ++d) {
                          v.day = d;
                          if (int(vellmar::Calendar::season(d)) != 3) continue;
                          bool found = false;
                          for (const double c : {0.86, 0.9, 0.94, 0.98}) {
                            v.clock = c;
                            if (vellmar::precipitation_strength(v) >= 0.3) {
                              found = true;
                              break;
                            }
                          }
                          if (found) break;
                        }
                        RangeExpedition& x = enter(s);
                        x.set_physics_process(false);
                        steps(x, 0.5);
                        hold_moment(x);
                      }});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "range_play_shots", argc, argv, 2400,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
