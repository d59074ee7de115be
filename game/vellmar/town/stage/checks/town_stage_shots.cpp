// Screenshots of the market town in the village scene and the real renderer: the arrival at the
// east gate at noon, at dusk and at night, in rain and in snow, the market at eight with its
// residents, their bubbles and the prompt, the pupils chatting at the well, rooms (the eatery's
// diners and the academy's pupils seated), a shop closed
// and a shop's prompt, the well yard's sheet, shop pages (the fishing hut's tackle and fish
// market, the general store, the eatery), a talk, a story with its cast, the acquaintances book,
// and the title's showcase over its own village at three hours of its fast day; one PNG each,
// with the draw calls and triangles of the town's picture printed for each.
//
//   town_stage_shots --offscreen --window 1280x720 --lang zh_CN [--touch] --out=DIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/hud/quest_target.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace {

using vellmar::TownStage;
using vellmar::Village;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// The first day from `from` (and a clock near noon) that is dry, or wet, in the wanted season.
void find_weather(Village& v, std::int64_t from, bool wet, bool winter) {
  for (std::int64_t day = from; day < from + 400; ++day) {
    if ((vellmar::Calendar::season(day) == 3) != winter) continue;
    for (double clock = 0.42; clock < 0.62; clock += 0.01) {
      v.day = day;
      v.clock = clock;
      const double s = vellmar::precipitation_strength(v);
      if (wet ? s > 0.55 : s == 0.0) return;
    }
  }
}

// A minute when at least two pupils stand chatting in the well yard.
double well_chat_minute() {
  const vellmar::TownLayout layout;
  const vellmar::TownResidents residents(layout);
  for (double m = 360.0; m < 1260.0; m += 5.0) {
    int chatting = 0;
    for (const std::string& id : vellmar::TownResidents::PUPILS()) {
      const auto pose = vellmar::TownResidents::position(*residents.find(id), m);
      if (pose && !pose->moving && pose->activity == "well_chat") ++chatting;
    }
    if (chatting >= 2) return m + 2.0;
  }
  return 900.0;
}

// The minute of the day when most pupils sit at their lessons in the academy.
double lesson_minute() {
  const vellmar::TownLayout layout;
  const vellmar::TownResidents residents(layout);
  double best = 600.0;
  int most = 0;
  for (double m = 360.0; m < 1260.0; m += 5.0) {
    int seated = 0;
    for (const std::string& id : vellmar::TownResidents::PUPILS()) {
      const auto pose = vellmar::TownResidents::position(*residents.find(id), m);
      if (pose && !pose->moving && pose->room == "hall") ++seated;
    }
    if (seated > most) most = seated, best = m + 2.0;
  }
  return best;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "town_stage_shots"), touch_(args.has("--touch")) {
    VillageScene& made = mount_outdoor_village();
    made.sim().day = 4;
    made.sim().clock = 0.5;
    made.sim().player["welcome_hint_seen"] = true;
    made.sim().player["training"] = "skip";  // the arrival's story would cover the street
    if (touch_) {
      game::Controls::state().mode = game::Controls::TOUCH;
      game::Controls::changed().emit();
    }
    shots_.push_back({"", [](VillageScene&) {}, nullptr, nullptr, 60});
    shots_.push_back({"", [](VillageScene& s) { s.enter_town(false); }, nullptr, nullptr, 30});
    auto arrival = [this](const char* name, double clock, bool wet, bool winter) {
      shots_.push_back({name, [clock, wet, winter](VillageScene& s) {
                          find_weather(s.sim(), 4, wet, winter);
                          if (!wet) s.sim().clock = clock;
                          TownStage& t = *s.town;
                          t.position_2d = TownStage::ARRIVAL;
                          t.position_2d.x -= 3.0;  // a few steps into the street
                          t.camera_pose(true);
                          t.layer->heading->set_text(engine::tr("PIN_WENZHOU"));
                          t.layer->heading->show();
                        },
                        nullptr, nullptr, 12});
    };
    arrival("arrival_noon", 0.5, false, false);
    arrival("arrival_dusk", 0.76, false, false);
    arrival("arrival_night", 0.02, false, false);
    arrival("arrival_rain", 0.5, true, false);
    arrival("arrival_snow", 0.5, true, true);
    // The residents on view: the market at eight beside the grain stall, and the pupils' chat at
    // the well yard.
    auto street = [](const char* name, double minute, vellmar::MapPoint at) {
      return vellmar::checks::SceneShot{name, [minute, at](VillageScene& s) {
                                          find_weather(s.sim(), 4, false, false);
                                          s.sim().clock = std::floor(s.sim().clock) + minute / 1440.0;
                                          TownStage& t = *s.town;
                                          t.position_2d = at;
                                          t.camera_pose(true);
                                          t.stream(true);
                                          t.layer->heading->hide();
                                        },
                                        nullptr, nullptr, 20};
    };
    shots_.push_back(street("market_0800", 480.0,
                            {vellmar::TownLayout::GRAIN_STALL.x,
                             vellmar::TownLayout::GRAIN_STALL.y + 0.95}));
    shots_.push_back(street("pupils_at_well", well_chat_minute(), {17.5, 33.4}));
    // Inside: a home at night with its sleepers, a shop's counter and stock in the morning, the
    // eatery at the noon meal with its diners, the academy with its pupils at their lesson.
    auto room = [](const char* name, const char* plot, double minute, vellmar::MapPoint at) {
      return vellmar::checks::SceneShot{
          name,
          [plot, minute, at](VillageScene& s) {
            s.sim().clock = std::floor(s.sim().clock) + minute / 1440.0;
            TownStage& t = *s.town;
            t.enter_room(plot);
            t.position_2d = at;
            t.camera_pose(true);
          },
          [](VillageScene& s) {
            s.town->leave_room(false);
          },
          nullptr, 20};
    };
    shots_.push_back(room("home_night", "home01", 1380.0, {0.2, 0.9}));
    shots_.push_back(room("shop_counter", "cloth", 600.0, {0.0, -0.5}));
    shots_.push_back(room("eatery_diners", "food", 780.0, {0.0, 0.9}));
    shots_.push_back(room("school_pupils", "hall", lesson_minute(), {0.0, 0.9}));
    // The smith's door before opening time: the prompt names the shop and going in tells its
    // hours in the message line; inside once open, the heading and the keeper's prompt.
    shots_.push_back({"shop_closed", [](VillageScene& s) {
                        // No quest pin, looked up at once: its marker would sit on the
                        // message line.
                        s.quest_target = [](Village&) { return std::optional<vellmar::QuestPin>{}; };
                        if (s.quest_card) s.quest_card->waypoint_time = 0.0;
                        find_weather(s.sim(), 4, false, false);
                        s.sim().clock = std::floor(s.sim().clock) + 420.0 / 1440.0;
                        TownStage& t = *s.town;
                        const vellmar::PlotRecord* smith = t.layout->plots.find("smith");
                        t.position_2d = {double(smith->door.x), double(smith->door.y) + 0.3};
                        t.camera_pose(true);
                        t.stream(true);
                        t.enter_room("smith");
                      },
                      nullptr, nullptr, 12});
    shots_.push_back(room("shop_prompt", "smith", 600.0, {0.0, -0.6}));
    // The well yard's door at its court: the small sheet that fills the watering can, over the
    // street with the vitals, the sundial and the prompt put away.
    shots_.push_back({"well_yard", [](VillageScene& s) {
                        find_weather(s.sim(), 4, false, false);
                        s.sim().clock = std::floor(s.sim().clock) + 600.0 / 1440.0;
                        TownStage& t = *s.town;
                        const vellmar::PlotRecord* yard = t.layout->plots.find("yard");
                        t.position_2d = {double(yard->door.x), double(yard->door.y) + 0.4};
                        t.camera_pose(true);
                        t.stream(true);
                        t.visit(engine::Value{{"kind", "door"}, {"id", "yard"}});
                      },
                      [](VillageScene& s) { s.town->close_panel(); }, nullptr, 12});
    // Shop pages at the counter: the fishing hut's tackle with a level-2 rod on the belt and
    // two others in the bag, its fish market with the day's catch, and the general store's
    // stock with its discount and the message of a purchase.
    auto page = [](const char* name, const char* plot, double minute, const char* section,
                   const char* bought) {
      return vellmar::checks::SceneShot{
          name,
          [plot, minute, section, bought](VillageScene& s) {
            Village& v = s.sim();
            v.clock = std::floor(v.clock) + minute / 1440.0;
            v.copper = 260;
            v.player["received_rod"] = true;
            TownStage& t = *s.town;
            t.enter_room(plot);
            t.position_2d = {0.0, -0.6};
            t.camera_pose(true);
            vellmar::refresh_residents(t, 0.0);
            t.speaker_id = t.shopkeeper();
            t.speaker_shop = plot;
            std::string said;
            if (*bought) {
              t.active_shop = plot;
              said = t.purchase(plot, bought);
            }
            t.open_shop(plot, said, section);
          },
          [](VillageScene& s) {
            s.town->close_panel();
            s.town->end_conversation();
            s.town->leave_room(false);
          },
          nullptr, 12};
    };
    shots_.push_back({"", [](VillageScene& s) {
                        Village& v = s.sim();
                        vellmar::player_add_item(v, "fishing_rod");
                        vellmar::player_add_item(v, "fishing_rod");
                        for (const char* fish : {"crucian", "crucian", "crucian", "carp"})
                          vellmar::player_add_item(v, fish);
                        engine::Value& bar = v.player["hotbar"];
                        const int id = vellmar::Grid::next_id(bar);
                        vellmar::Grid::place(bar, "fishing_rod", id, vellmar::Grid::empty_cell(bar));
                        (*vellmar::Grid::find_piece(bar, id))["rod_level"] = std::int64_t(2);
                        (*vellmar::Grid::find_piece(bar, id))["bait"] = std::int64_t(4);
                        v.player["proficiency"]["fish"] = vellmar::Skills::thresholds("fish")[1];
                      },
                      nullptr, nullptr, 1});
    shots_.push_back(page("shop_page_fish_tackle", "fish", 400.0, "SHOP_TACKLE_TAB", ""));
    shots_.push_back(page("shop_page_fish_market", "fish", 400.0, "SHOP_FISH_TAB", ""));
    shots_.push_back(page("shop_page_goods", "goods", 600.0, "SHOP_STOCK_TAB", "watering_can"));
    shots_.push_back(page("shop_page_food", "food", 720.0, "SHOP_STOCK_TAB", ""));
    // A talk at the market square: the nearest resident drawn, picked with the pointer while a
    // gift is held, the page with every choice; a story there with its cast of three; the
    // acquaintances book with three neighbours met, one given a gift today.
    shots_.push_back({"talk", [](VillageScene& s) {
                        Village& v = s.sim();
                        find_weather(v, 4, false, false);
                        v.clock = std::floor(v.clock) + 600.0 / 1440.0;
                        v.player["hotbar"]["pieces"] = engine::Value::array();
                        vellmar::Grid::place(v.player["hotbar"], "cloth",
                                             vellmar::Grid::next_id(v.player["hotbar"]), {0, 0});
                        v.player["hotbar_slot"] = 0;
                        TownStage& t = *s.town;
                        t.position_2d = {vellmar::TownLayout::NOTICE_BOARD.x + 1.5,
                                         vellmar::TownLayout::NOTICE_BOARD.y + 2.5};
                        t.camera_pose(true);
                        t.stream(true);
                        vellmar::refresh_residents(t, 0.0);
                        int nearest = -1;
                        double best = 1e9;
                        for (const auto& [i, at] : t.actor_points) {
                          const double d = std::hypot(at.x - t.position_2d.x, at.y - t.position_2d.y);
                          if (d < best) best = d, nearest = i;
                        }
                        if (nearest < 0) return;
                        // A step from the partner, so the talk's close-up holds the pair.
                        const vellmar::MapPoint at = t.actor_points[nearest];
                        t.position_2d = {at.x + 0.8, at.y + 0.6};
                        t.camera_pose(true);
                        t.speak(nearest, true);
                      },
                      [](VillageScene& s) {
                        if (s.town->dialogue) s.town->dialogue->dismiss();
                        s.town->end_conversation();
                      },
                      nullptr, 40});
    shots_.push_back({"story_cast", [](VillageScene& s) {
                        TownStage& t = *s.town;
                        t.position_2d = {vellmar::TownLayout::NOTICE_BOARD.x + 1.5,
                                         vellmar::TownLayout::NOTICE_BOARD.y + 2.5};
                        t.camera_pose(true);
                        t.play_town_story("S15", engine::Value::object(), "shots_S15");
                      },
                      [](VillageScene& s) {
                        TownStage& t = *s.town;
                        t.stop_story_fade();
                        if (t.dialogue) t.dialogue->dismiss();
                        t.clear_story_actors();
                        t.clear_departing_actors();
                        t.playing_story = false;
                        t.story_points.clear();
                      },
                      nullptr, 110});
    // The story's dialogue closes before the book may open.
    shots_.push_back({"", [](VillageScene&) {}, nullptr, nullptr, 40});
    shots_.push_back({"acquaintances", [](VillageScene& s) {
                        Village& v = s.sim();
                        TownStage& t = *s.town;
                        engine::Value& bonds = v.player["town_bonds"];
                        const auto& people = t.residents->people;
                        bonds[people[1].id] = engine::Value{{"points", 12}, {"gift_day", v.day}};
                        bonds[people[4].id] = engine::Value{{"points", 40}, {"gift_day", -1}};
                        bonds[people[7].id] = engine::Value{{"points", 100}, {"gift_day", -1}};
                        t.show_friends();
                      },
                      [](VillageScene& s) { s.town->close_panel(); }, nullptr, 12});
    // The title's showcase: a town of its own over the village it alone drives.
    shots_.push_back({"", [this](VillageScene& s) {
                        s.return_from_town();
                        showcase_sim_ = std::make_unique<Village>();
                        showcase_sim_->clock = 0.42;
                        showcase_sim_->day = 3;
                        showcase_ = std::make_unique<TownStage>();
                        s.add_child(showcase_->make_layer());
                        showcase_->start_showcase(*showcase_sim_);
                        // Over the village's display, which the title's page would cover.
                        showcase_->layer->set_z_index(200);
                      },
                      nullptr, nullptr, 10});
    for (const auto& [name, clock] : {std::pair{"showcase_morning", 0.42},
                                      std::pair{"showcase_dusk", 0.77},
                                      std::pair{"showcase_night", 0.95}}) {
      const double c = clock;
      shots_.push_back({name, [this, c](VillageScene&) { showcase_sim_->clock = c; }, nullptr,
                        nullptr, 8});
    }
  }

  void frame(double dt) override {
    SceneShots::frame(dt);
    if (showcase_) showcase_->tick_showcase(dt);
  }

  void before_picture(const vellmar::checks::SceneShot& shot) override {
    const TownStage* t = showcase_ ? showcase_.get() : (scene_ ? scene_->town.get() : nullptr);
    if (!t || !t->layer) return;
    std::printf("%s: %d draw calls, %llu triangles\n", shot.name.c_str(),
                t->layer->map_view->draw_calls,
                static_cast<unsigned long long>(t->layer->map_view->triangles));
  }

 private:
  bool touch_ = false;
  std::unique_ptr<Village> showcase_sim_;
  std::unique_ptr<TownStage> showcase_;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "town_stage_shots", argc, argv, 3000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
