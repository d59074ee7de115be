// The village scene's answers to the hotbar lesson: its pack, belt, book, guide, sounds and pause.
#include "game/vellmar/scene/hotbar/hotbar_lesson_host.hpp"

#include "engine/scene/scene_tree.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_motion_layer.hpp"

namespace vellmar {

// Declared by hand here, so the parameter list must match the definition elsewhere in the
// namespace or the link fails.
std::string page_for_key(int command);

// Looked up in the scene on each call, so a replaced village is seen at once; the scene keeps
// ownership.
Village* SceneLessonHost::sim() const { return scene_.sim_.get(); }
PersonalPack* SceneLessonHost::pack() const { return scene_.pack_view; }
ActiveToolbar* SceneLessonHost::belt() const { return scene_.toolbar; }
bool SceneLessonHost::paused() const { return scene_.tree() && scene_.tree()->paused(); }

// A book open as the pause menu reads as no page, the same empty string that close_book() passes
// on to close it.
std::string SceneLessonHost::open_page() const {
  return scene_.book_is_pause() ? std::string() : scene_.tab;
}

void SceneLessonHost::close_book() { scene_.change_tab(""); }

// Only the "welcome" talk is dismissed; a guide showing another entry stays up.
void SceneLessonHost::dismiss_welcome() {
  framework::DialogueBox* guide = scene_.field_guide;
  if (guide && guide->visible() && guide->current_id() == "welcome") guide->dismiss();
}

void SceneLessonHost::play_cloth(double gain_db) { scene_.play_cue("cloth", gain_db); }
void SceneLessonHost::sync_world_pause() { scene_.sync_world_pause(); }
void SceneLessonHost::update_guide() { scene_.update_guide(); }

// Uses find, so asking for a page without a button gives null and adds no entry to the map.
engine::ui::Control* SceneLessonHost::tab_button(const std::string& page) const {
  const auto it = scene_.nav_buttons.find(page);
  return it == scene_.nav_buttons.end() ? nullptr : it->second;
}

bool SceneLessonHost::has_world_modal() const { return scene_.has_world_modal(); }
bool SceneLessonHost::visiting_town() const { return scene_.visiting_town(); }
bool SceneLessonHost::outdoor_blocked() const { return scene_.outdoor_blocked(); }

void SceneLessonHost::show_belt() {
  if (!scene_.toolbar) return;
  // A belt without a layer entry skips this and is simply shown.
  if (auto it = scene_.rest_hud_layers.find(scene_.toolbar); it != scene_.rest_hud_layers.end())
    it->second->suppress("wharf", false);
  scene_.toolbar->show();
}

std::string SceneLessonHost::page_for_key(int command) const {
  // The qualified name matters: a bare page_for_key would find this method and recurse without
  // end.
  return vellmar::page_for_key(command);
}

}  // namespace vellmar
