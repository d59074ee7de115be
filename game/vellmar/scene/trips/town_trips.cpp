// Trips between the village and the market town: the village is covered and the player parked
// at the mouth of the town path while the town shows, and comes back 2.6 cells west of the land
// facing east along the path.
#include <numbers>

#include "game/presentation/controls.hpp"
#include "game/presentation/sounds.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {
constexpr double RETURN_X = -2.6;
}  // namespace

bool VillageScene::visiting_town() const { return town && town->visible; }

void VillageScene::enter_town(bool at_mine_mouth) {
  Village& v = *sim_;
  // 1. Nothing carries over from the village.
  tool_held = false;
  clear_work_hold();
  if (story_director) story_director->clear_departing();
  v.player["visited_town"] = true;
  pioneer.stop_travel();
  if (world) world->tool_target = -1;
  if (action_label) action_label->hide();
  // 2. Parked at the mouth of the town path.
  v.player["x"] = 0.0;
  v.player["y"] = town_trail_row();
  // 3. The village is covered.
  set_homestead_covered(true);
  // 4. The town is made on the first visit and asks for the way home itself.
  if (!town) {
    town = std::make_unique<TownStage>();
    // A spread arrival loads the pre-baked houses in the background, polled on the tree's frames.
    if (tree()) town->use_frames_of(*tree());
    town->belt_source = [this] { return belt_host(); };
    // The mine mouth's desk sends the player on the expedition through the scene's books.
    town->open_village_book = [this](const std::string& page, int site) {
      open_village_book(page, site);
    };
    // What of the scene covers the town, and what the town opens in it.
    TownStage::SceneHooks& h = town->host;
    h.mailbox_shown = [this] { return mailbox_view && mailbox_view->visible(); };
    h.village_book_open = [this] { return village_book != nullptr; };
    h.fishing_shown = [this] { return fishing_panel && fishing_panel->visible(); };
    h.travel_shown = [this] { return travel_fan && travel_fan->visible(); };
    h.book_page = [this] { return tab; };
    h.change_tab = [this](const std::string& page) { change_tab(page); };
    h.open_pack = [this] { open_pack(); };
    h.cancel_atlas_trip = [this] { cancel_atlas_trip(); };
    h.item_card = [this] { return dock_item_detail; };
    h.travel = [this](const std::string& destination, std::function<void()> arrive) {
      if (travel_fan) {
        travel_fan->travel(destination, std::move(arrive));
      } else if (arrive) {
        arrive();
      }
    };
    h.begin_fishing = [this](const engine::Value& offer, engine::Vec3 water) {
      if (!fishing_panel || !town || !town->hero) return;
      FishingPanel::Stage stage;
      stage.world = &town->world;
      stage.actor = town->hero.get();
      stage.camera = &town->camera.lens;
      TownStage* t = town.get();
      stage.face = [t](float yaw) {
        if (t->hero) t->hero->yaw = yaw;
        if (t->sim) t->sim->player["facing"] = double(yaw);
      };
      fishing_panel->begin(offer, stage, water);
    };
    // The town walks by the scene's movement input and sprint key, and plays its cues here.
    town->movement = [this] { return movement ? movement() : engine::ui::vec2{0.0f}; };
    town->sprinting = [] { return game::Controls::sprinting(); };
    town->cue = [this](std::string_view id, engine::Vec3) { play_cue(std::string(id)); };
    town->footstep = [this](engine::Vec3, double db, double pitch) {
      ++town_footsteps;
      if (sounds)
        sounds->play_at(sounds->clip(game::SoundsModule::FOOTSTEP), game::NO_OBJECT, db, pitch);
    };
    // The town's layer over the covered village; its dock takes the books' notice dots.
    TownLayer* layer = add_child(town->make_layer());
    town_dock = layer->shortcut_dock;
    town->make_dialogue(*this);
    town->home_requested.connect(tracker(), [this] {
      if (travel_fan) {
        travel_fan->travel(
            "home", [this] { return_from_town(); }, HOME_HOLD);
      } else {
        return_from_town();
      }
    });
  }
  // 5. The tracked quest's card stays over the town.
  if (tracked_quest_hud) tracked_quest_hud->show();
  // 6. The town starts behind the fan, streaming its ground while the fan covers the screen.
  _finish_town_entry(at_mine_mouth);
}

void VillageScene::_finish_town_entry(bool at_mine_mouth) {
  const bool covered = travel_fan && travel_fan->visible();
  town->touch_mode = game::Controls::state().mode == game::Controls::TOUCH;
  town->start(*sim_, covered, at_mine_mouth);
}

void VillageScene::return_from_town() {
  if (town) town->close();
  Village& v = *sim_;
  v.player["x"] = RETURN_X;
  v.player["y"] = town_trail_row();
  v.player["facing"] = std::numbers::pi / 2.0;
  // The village view comes back framed on the player: a pan left from before the trip would
  // leave him off to a corner under the HUD.
  pan = {0.0f, 0.0f};
  if (world) {
    world->focus = pioneer.point();
    refit();
  }
  set_homestead_covered(false);
  if (world) world->display(0.0);
  if (view3d) view3d->sync(0.0, 0.0);
  update_guide();
}

VillageScene::TownWhereabouts VillageScene::town_whereabouts() const {
  TownWhereabouts w;
  w.notice_board = TownLayout::NOTICE_BOARD;
  if (!town) return w;
  const TownStage* t = town.get();
  w.minute = static_cast<int>(minute(*t));
  w.player = t->position_2d;
  const auto door_of = [t](const std::string& id) -> std::optional<MapPoint> {
    const PlotRecord* plot = t->layout ? t->layout->plots.find(id) : nullptr;
    if (!plot) return std::nullopt;
    return MapPoint{double(plot->door.x), double(plot->door.y)};
  };
  // Inside, the player stands at the room's door on the town's plane.
  if (t->room)
    if (const auto door = door_of(t->room_id)) w.player = *door;
  w.plot = [door_of](const std::string& id) -> std::optional<std::pair<MapPoint, std::string>> {
    const auto door = door_of(id);
    if (!door) return std::nullopt;
    return std::pair<MapPoint, std::string>{*door, plot_title(id)};
  };
  return w;
}

}  // namespace vellmar
