// The scene as the settings and exit pages see it, and the placement hint's road keys, which the
// controls guide words.
#include <memory>

#include "framework/settings/menu_settings.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/settings/control_guide.hpp"
#include "game/vellmar/ui/settings/settings_ui.hpp"

namespace vellmar {

namespace {

class SceneBookPages : public BookPageHost {
 public:
  explicit SceneBookPages(VillageScene& scene) : scene_(scene) {}
  engine::ui::vec2 game_size() const override { return scene_.size(); }
  // The application's settings module, which it hands the game's views once it has started.
  framework::FrameworkSettings* player_settings() const override {
    return game::viewport_settings();
  }
  bool window_rows() const override { return framework::MenuSettings::desktop_display(); }
  engine::ui::Label* page_text(engine::ui::Control* parent, std::string text, int size,
                               engine::Color colour) override {
    return VillageScene::text_line(parent, std::move(text), float(size), colour);
  }
  engine::ui::Button* page_button(engine::ui::Control* parent, std::string title,
                                  std::function<void()> action) override {
    return VillageScene::button(parent, std::move(title), std::move(action));
  }
  void close_book() override { scene_.change_tab(""); }
  void ask_leave(bool save_first, engine::ui::Label* feedback) override {
    scene_.leave_book.emit(save_first, feedback);
  }

 private:
  VillageScene& scene_;
};

}  // namespace

BookPageHost& VillageScene::_book_page_host() {
  if (!book_page_host) book_page_host = std::make_unique<SceneBookPages>(*this);
  return *book_page_host;
}

std::string VillageScene::road_keys() const { return ControlGuide::road_keys(); }

}  // namespace vellmar
