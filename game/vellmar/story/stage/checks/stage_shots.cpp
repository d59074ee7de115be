// Screenshots of the story stage in the village scene and the real renderer: the manor room at
// noon, at dusk and at midnight with its lamp, the caption at a mark in each input's words, the
// hero halfway into bed, the dawn save's status over the shut eyes, and the prologue's birth: its
// winter card, the father at the bedside, and the name prompt with the keyboard and with the
// pad's letter grid; and the court: the herald's summons, the walk, the gate cut away round the
// hero, the bows, the question, its reply and the sovereign's last words; the journey's woods and
// the river's four set-ups; one PNG each (the village's staged scenes are staged_scene_shots').
//
//   stage_shots --offscreen --window 1280x720 --lang zh_CN [--touch] --out=DIR
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/story/opening_beats.hpp"
#include "game/vellmar/story/stage/homecoming_name_prompt.hpp"
#include "game/vellmar/story/stage/homecoming_prologue.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::ManorStage;
using vellmar::NamePrompt;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

constexpr double K = ManorStage::ROOM_SCALE;

// The time of day in the room: the village's clock and the stage's lights.
void at_clock(VillageScene& s, double clock) {
  s.sim().clock = clock;
  if (s.manor_stage) s.manor_stage->set_village_clock(clock);
}

// The hero standing at a point of the room (room units), facing `yaw`.
void stand(VillageScene& s, double x, double z, double yaw) {
  ManorStage* st = s.manor_stage;
  if (!st || !st->hero) return;
  st->hero->position = {float(x * K), ManorStage::BEDSIDE.y, float(z * K)};
  st->hero->yaw = float(yaw);
  st->tick_home(0.0);
}

void at_mark(VillageScene& s, int mark, double yaw) {
  const ManorStage::Mark& m = ManorStage::MARKS[std::size_t(mark)];
  stand(s, m.x, m.z, yaw);
}

void input_mode(game::Controls::Mode mode) {
  game::Controls::state().mode = mode;
  game::Controls::changed().emit();
}

// The court's page id of the sovereign's last words in the hall: the inserted reply moves every
// beat after the question one place on.
std::string go_home_page() {
  const auto& court = vellmar::OpeningBeats::COURT;
  for (std::size_t i = 0; i < court.size(); ++i)
    if (court[i].text == "COURT_GO_HOME") return "opening_" + std::to_string(i + 1);
  return {};
}

// The dawn checkpoint's save over: its status gone and the stage no longer held.
void end_dawn_save(VillageScene& s) {
  s._show_dawn_saving(false);
  s.manor_stage->waiting_for_checkpoint = false;
}

// Reads the prologue's pages on (each with its first choice) until the page `id` shows; the
// walks and the dissolves between are waited out.
bool read_on_to(VillageScene& s, const std::string& id) {
  ManorStage* st = s.manor_stage;
  if (!st || !st->speech->visible() || st->speech->closing()) return false;
  if (st->speech->current_id() == id) return true;
  if (st->prologue.fading || st->speech->choice_count() == 0) return false;
  st->speech->select(st->speech->choice_button(0)->choice_id());
  return false;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "stage_shots"), touch_(args.has("--touch")) {
    VillageScene& made = mount_outdoor_village();
    made.sim().day = 4;
    made.sim().player["welcome_hint_seen"] = true;
    if (touch_) input_mode(game::Controls::TOUCH);
    // The terrain builds over the first frames; then into the room, by the bed.
    shots_.push_back({"", [](VillageScene&) {}, nullptr, nullptr, 240});
    shots_.push_back({"", [](VillageScene& s) {
                        at_clock(s, 0.5);
                        s.enter_manor(true);
                      },
                      nullptr, nullptr, 20});
    shots_.push_back({"room_noon", [](VillageScene& s) {
                        at_clock(s, 0.5);
                        stand(s, 0.15, 0.45, 2.4);
                      }});
    shots_.push_back({"room_dusk", [](VillageScene& s) { at_clock(s, 0.765); }});
    shots_.push_back({"room_midnight", [](VillageScene& s) { at_clock(s, 0.02); }});
    // The marks' captions: the pad's at the workbench, the keyboard's (or touch's) at the bed.
    shots_.push_back({"mark_workbench_pad", [](VillageScene& s) {
                        at_clock(s, 0.4);
                        input_mode(game::Controls::PAD);
                        at_mark(s, 0, 2.6);
                      }});
    shots_.push_back({touch_ ? "mark_bed_touch" : "mark_bed_keyboard", [this](VillageScene& s) {
                        input_mode(touch_ ? game::Controls::TOUCH : game::Controls::KEYBOARD);
                        at_mark(s, 2, -2.2);
                      }});
    // Halfway into bed: sitting on its edge, the camera closing in.
    shots_.push_back({"bed_rest", [](VillageScene& s) { s.manor_stage->begin_bed_rest(); },
                      nullptr, nullptr, 66});
    // The eyes shut, the night slept, and the morning's save under way over them.
    // Once the night was asked for, the waking holds for the save as the checkpoint has it.
    // The save done, the status goes and the stage wakes, as the checkpoint leaves them.
    shots_.push_back({"dawn_saving", [](VillageScene&) {}, end_dawn_save, nullptr, 20,
                      [](VillageScene& s) {
                        if (s.manor_stage->mode != "waking") return false;
                        if (!s.manor_stage->waiting_for_checkpoint) {
                          s.manor_stage->waiting_for_checkpoint = true;
                          s._show_dawn_saving(true);
                        }
                        return true;
                      }});
    // The prologue's birth as a new game plays it, by the stage's own director and frame: the
    // winter card 0.9 s in, the father at the bedside once he has walked there, the name
    // prompt with the keyboard and with the pad's letter grid.
    shots_.push_back({"birth_winter_card",
                      [](VillageScene& s) { s.manor_stage->play_birth(&s); }, nullptr, nullptr,
                      54});
    shots_.push_back({"birth_bedside", [](VillageScene&) {}, nullptr, nullptr, 30,
                      [](VillageScene& s) { return read_on_to(s, "opening_3"); }});
    shots_.push_back({"name_prompt_keyboard", [](VillageScene&) {}, nullptr, nullptr, 20,
                      [](VillageScene& s) {
                        if (s.manor_stage->prologue.naming) return true;
                        read_on_to(s, "");  // the birth read on to the prompt
                        return false;
                      }});
    shots_.push_back({"name_prompt_pad", [](VillageScene& s) {
                        input_mode(game::Controls::PAD);
                        if (NamePrompt* naming = s.manor_stage->prologue.naming) naming->toggle_grid();
                      }});
    // The court as the birth hands over to it: the name taken, the birth read to its end, and
    // the herald's summons at the entrance once the court has lifted from black; then the walk
    // past the gate (cut away round the hero) and the bows in the audience hall.
    shots_.push_back({"court_start",
                      [this](VillageScene& s) {
                        input_mode(touch_ ? game::Controls::TOUCH : game::Controls::KEYBOARD);
                        if (NamePrompt* naming = s.manor_stage->prologue.naming) naming->submit();
                      },
                      nullptr, nullptr, 20,
                      [](VillageScene& s) {
                        ManorStage* st = s.manor_stage;
                        if (st->mode != "court") {
                          read_on_to(s, "");  // the birth read to its end
                          return false;
                        }
                        return read_on_to(s, "opening_0") && !st->prologue.directing();
                      }});
    shots_.push_back({"court_walk", [](VillageScene& s) {
                        ManorStage* st = s.manor_stage;
                        st->speech->select("");  // the summons read: the walk begins
                      },
                      nullptr, nullptr, 30});
    shots_.push_back({"court_gate_cut", [](VillageScene& s) {
                        ManorStage* st = s.manor_stage;
                        st->prologue.walk.at = {0.0, -4.3};
                        st->prologue.movement_input = [] { return engine::Vec2{0.2f, -0.2f}; };
                      },
                      nullptr, nullptr, 6});
    shots_.push_back({"court_bows", [](VillageScene& s) {
                        ManorStage* st = s.manor_stage;
                        st->prologue.movement_input = [] {
                          return engine::Vec2{0.70710678f, -0.70710678f};
                        };
                      },
                      nullptr, nullptr, 200});
    // The sovereign's question with its three answers, the reply to the first, and the
    // sovereign's last words in the hall, which carry the hero's name.
    shots_.push_back({"court_question", [](VillageScene&) {}, nullptr, nullptr, 120,
                      [](VillageScene& s) { return read_on_to(s, "opening_court_9"); }});
    shots_.push_back({"court_reply",
                      [](VillageScene& s) { s.manor_stage->speech->select("A"); }, nullptr,
                      nullptr, 150, [](VillageScene& s) { return read_on_to(s, "opening_10"); }});
    shots_.push_back({"court_go_home", [](VillageScene&) {}, nullptr, nullptr, 240,
                      [](VillageScene& s) { return read_on_to(s, go_home_page()); }});
    // The journey south: the woods walk, then the river under each of its four set-ups.
    shots_.push_back({"journey_woods",
                      [](VillageScene& s) {
                        s.manor_stage->approach_coast = [st = s.manor_stage] { st->close_stage(); };
                        s.manor_stage->start_south();
                      },
                      nullptr, nullptr, 90});
    for (const auto& [name, frames] : {std::pair{"journey_river_1", 170}, {"journey_river_2", 175},
                                       {"journey_river_3", 175}, {"journey_river_4", 175}})
      shots_.push_back({name, [](VillageScene&) {}, nullptr, nullptr, frames});
  }


 private:
  bool touch_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "stage_shots", argc, argv, 5000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
