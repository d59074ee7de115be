// The village scene as the pack screen reaches it: reach, the manor, the book's pack tab, the
// belt, notices, the sundial, the locker's upgrade page, the hotbar lesson and the portrait.
#pragma once

#include <memory>
#include <string>

#include "game/vellmar/ui/pack/personal_pack.hpp"

namespace vellmar {

class VillageScene;

class ScenePackGame : public PackGame {
 public:
  explicit ScenePackGame(VillageScene& scene) : scene_(scene) {}
  Village& sim() override;
  bool inside_manor() const override;
  bool in_reach(const std::string& kind, std::int64_t id) const override;
  void show_pack_tab() override;
  void close_pack_tab() override;
  engine::ui::Control* pack_tab_button() override;
  void refresh_belt() override;
  void notice(const std::string& text) override;
  void clock_changed() override;
  void open_upgrade(int site) override;
  PackLesson* lesson() override;
  std::unique_ptr<engine::ui::Control> make_portrait() override;
  void show_portrait(engine::ui::Control* portrait, const engine::Value& player) override;

 private:
  VillageScene& scene_;
};

}  // namespace vellmar
