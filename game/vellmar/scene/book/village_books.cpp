// The village books over the scene, one at a time: a building's register ("详情", "工位",
// "编队", "platforms"), the field book ("管田", or any book of a field) and the mountain
// expedition that leaves from the town's mine mouth ("井下") behind the hunter's gate.
#include "engine/core/translation.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/ui/fields/field_book.hpp"
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

constexpr double WOODS_HOLD = 0.48;  // the fan's hold on the way to the mountain

std::string site_kind(const Village& sim, int site) {
  const BuildingRecord* house = sim.house(site);
  return house ? engine::get_text(*house, "kind") : std::string();
}

bool passed_out(const Village& sim) { return engine::get_bool(sim.player, "passed_out"); }

}  // namespace

bool VillageScene::expedition_book_open() const { return village_book && expedition; }

FieldBook* VillageScene::field_book() const { return dynamic_cast<FieldBook*>(village_book); }

void VillageScene::open_village_book(const std::string& page, int site) {
  if (village_book || !sim_) return;
  if (page == "井下") {
    if (!visiting_town() || !near_mine_mouth(*town)) return;
    if (!Hunter::unlocked(*sim_)) {
      // The mine desk's own refusal, in the town's dialogue over the town.
      town->make_dialogue(*this);
      town->desk_notice("HUNTER_UI_GATE", "HUNTER_UI_PASS_CLOSED");
      return;
    }
    if ((travel_fan && travel_fan->visible()) || !Mining::can_depart(*sim_, site)) return;
    const std::int64_t day = sim_->day;
    travel_fan->travel(
        "woods", [this, page, site, day] { _show_village_book(page, site, day); }, WOODS_HOLD);
    return;
  }
  if (site_kind(*sim_, site) == "manor") return;
  // The research compass without a building is the book's own page.
  if (page == "科技" && site < 0) return change_tab("科技");
  _show_village_book(page, site);
}

void VillageScene::_show_village_book(const std::string& page, int site,
                                      std::int64_t departure_day) {
  if (village_book || !sim_) return;
  const bool descent = page == "井下";
  if (descent) {
    // The fan's cover took its time: the day, the place and the player may have moved on.
    if (departure_day >= 0 && sim_->day != departure_day) return;
    if (!visiting_town() || !near_mine_mouth(*town)) return;
    if (can_answer_alarm(*sim_) || passed_out(*sim_) || !Mining::can_depart(*sim_, site)) return;
  }
  if (building_book) building_book->close(true);
  if (!tab.empty()) change_tab("");
  if (descent) {
    // The expedition is the book: it lays itself over the window and enters the station.
    RangeExpedition* screen = add_child(std::make_unique<RangeExpedition>());
    village_book = screen;
    expedition = screen;
    screen->open(*this, page, site);
    // The town is not drawn under the expedition.
    town->render_always = false;
    sync_world_pause();
    if (field_removal) field_removal->sync();
    return;
  }
  engine::ui::Control* placed = nullptr;
  if (page == "管田" || site_kind(*sim_, site) == "farm") {
    auto book = std::make_unique<FieldBook>();
    book->set_z_index(40);
    FieldBook* field = add_child(std::move(book));
    village_book = placed = field;
    field->open(*this, page, site);
    field->close_button->grab_focus();
  } else {
    auto book = std::make_unique<VillageRegister>();
    book->set_z_index(VillageRegister::LAYER);
    VillageRegister* shown = add_child(std::move(book));
    village_book = placed = shown;
    shown->open(*this, page, site);
  }
  animate_window(placed, placed);
  sync_world_pause();
  // The field shortcuts hide under any book at once, not at the next refresh.
  if (field_removal) field_removal->sync();
}

void VillageScene::close_village_book() {
  if (!village_book) return;
  engine::ui::Control* leaving = village_book;
  village_book = nullptr;
  if (expedition) {
    expedition = nullptr;
    leaving->hide();
    leaving->queue_free();
    if (town) town->render_always = true;
  } else {
    close_animated_window(leaving);
  }
  sync_world_pause();
  rebuild_drawer();
  if (field_removal) field_removal->sync();
}

}  // namespace vellmar
