// The village scene as the hotbar lesson reaches it.
#pragma once

#include "game/vellmar/ui/hotbar/hotbar_tutorial_overlay.hpp"

namespace vellmar {

// A forward declaration is enough while the header only holds a reference; the .cpp includes the
// full scene.
class VillageScene;

// Keeps no lesson state: apart from page_for_key, each answer is read from or passed on to the
// scene at the moment of the call.
class SceneLessonHost final : public HotbarLessonHost {
 public:
  explicit SceneLessonHost(VillageScene& scene) : scene_(scene) {}
  Village* sim() const override;
  PersonalPack* pack() const override;
  ActiveToolbar* belt() const override;
  bool paused() const override;
  std::string open_page() const override;
  void close_book() override;
  void dismiss_welcome() override;
  void play_cloth(double gain_db) override;
  void sync_world_pause() override;
  void update_guide() override;
  engine::ui::Control* tab_button(const std::string& page) const override;
  bool has_world_modal() const override;
  bool visiting_town() const override;
  bool outdoor_blocked() const override;
  void show_belt() override;
  std::string page_for_key(int command) const override;

 private:
  // Borrowed, so the scene must outlive this host.
  VillageScene& scene_;
};

}  // namespace vellmar
