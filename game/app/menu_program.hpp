// The running program: the scene tree with its interface, the application shell and the menu
// shell, driven by the platform's frame loop.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/main_loop.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/app/app.hpp"

namespace engine {
class Platform;
}

namespace framework {
class AudioBuses;
class BrowserStorage;
class GameMenuShell;
}  // namespace framework

namespace vellmar {
class DocumentLooks;
class TitleScreen;
class VillageProfile;
}  // namespace vellmar

namespace game {

class PlatformDisplay;

class MenuProgram final : public engine::FrameClient {
 public:
  // `lang`, when given (--lang), wins over the saved language until the player picks another.
  // `debug_build` says whether the shell takes this for a debug build (tests of the debug overlay
  // set it in any build).
  MenuProgram(engine::Platform& platform, const std::string& lang = {},
              bool debug_build = AppPlatform{}.debug_build);
  ~MenuProgram() override;

  void input(engine::InputEvent& event) override;
  void window_event(const engine::WindowEvent& event) override;
  void frame(double dt) override;
  void draw(engine::Renderer& renderer, int width, int height) override;
  void frame_drawn(const engine::FrameFigures& figures) override { drawn_ = figures; }
  bool wants_quit() const override;
  void checkpoint(engine::CheckpointRecord& out) override;
  bool holds_script() const override;

  // The figures of the last drawn frame, as the debug overlay shows them.
  const engine::FrameFigures& drawn() const { return drawn_; }
  App* app() const { return app_.get(); }

  engine::SceneTree& tree() { return tree_; }
  framework::GameMenuShell* shell() const { return shell_; }
  vellmar::VillageProfile* profile() const { return profile_.get(); }

 private:
  void _fit_window();
  engine::Platform& platform_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  std::unique_ptr<PlatformDisplay> display_;
  std::unique_ptr<framework::AudioBuses> buses_;
  std::unique_ptr<framework::BrowserStorage> browser_;  // the web's indexed database
  std::unique_ptr<App> app_;
  std::unique_ptr<vellmar::VillageProfile> profile_;
  std::unique_ptr<vellmar::DocumentLooks> looks_;
  framework::GameMenuShell* shell_ = nullptr;
  vellmar::TitleScreen* title_ = nullptr;
  engine::DrawList list_;
  engine::FrameFigures drawn_;
};

}  // namespace game
