// The village scene's side of the pack screen: opening it on a page and answering what the
// screen asks of the scene.
#include "game/vellmar/scene/hotbar/pack_link.hpp"

#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Opens the pack on the page asked: "" the personal view, "storage" a building's stock, "ground"
// the goods lying on a cell.
void VillageScene::open_pack_on(const std::string& page, int subject) {
  if (!pack_view || pack_view->visible() || !pack_link) return;
  if (page == "ground") return pack_view->open_ground(pack_link.get(), subject);
  if (page == "storage") return pack_view->open(pack_link.get(), subject);
  pack_view->open(pack_link.get());
}

Village& ScenePackGame::sim() { return *scene_.sim_; }
bool ScenePackGame::inside_manor() const { return scene_.player_inside_manor(); }
bool ScenePackGame::in_reach(const std::string& kind, std::int64_t id) const {
  return scene_.pioneer.in_reach(kind, id);
}

void ScenePackGame::show_pack_tab() {
  scene_.tab = "行囊";
  scene_.rebuild();
}

void ScenePackGame::close_pack_tab() { scene_.change_tab(""); }

engine::ui::Control* ScenePackGame::pack_tab_button() {
  const auto it = scene_.page_tabs.find("行囊");
  return it == scene_.page_tabs.end() ? nullptr : it->second;
}

void ScenePackGame::refresh_belt() {
  if (scene_.toolbar) scene_.toolbar->refresh();
}

void ScenePackGame::notice(const std::string& text) {
  if (scene_.toolbar) scene_.toolbar->show_notice(text);
}

void ScenePackGame::clock_changed() {
  if (scene_.sundial_hud) scene_.sundial_hud->update_state(*scene_.sim_);
}

void ScenePackGame::open_upgrade(int site) {
  scene_.selected = site;
  scene_.open_building_page("upgrade");
}

PackLesson* ScenePackGame::lesson() { return scene_.hotbar_tutorial; }

std::unique_ptr<engine::ui::Control> ScenePackGame::make_portrait() {
  auto portrait = std::make_unique<PlayerPortrait>();
  portrait->set_custom_minimum_size({112, 144});
  return portrait;
}

void ScenePackGame::show_portrait(engine::ui::Control* portrait, const engine::Value& player) {
  if (auto* p = dynamic_cast<PlayerPortrait*>(portrait)) p->show_player(player);
}

}  // namespace vellmar
