// What the village scene's picture programs share: the scene mounted as the menu shell mounts
// it, a list of shots each set up, let settle and saved as a PNG, and the program loop that runs
// them offscreen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/main_loop.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace engine {
class Platform;
class Renderer;
}  // namespace engine

namespace framework {
class DocumentStore;
class FrameworkSettings;
}  // namespace framework

namespace vellmar {
class VillageScene;
}

namespace vellmar::checks {

struct SceneShot {
  std::string name;  // the picture's file name without ".png"; empty: set up, settle, no picture
  std::function<void(VillageScene&)> set_up;
  std::function<void(VillageScene&)> tear_down = nullptr;  // runs before the next shot's set-up
  // Runs `late_frames` frames after the set-up (the camera has come round by then).
  std::function<void(VillageScene&)> late = nullptr;
  int settle = -1;  // frames drawn before the picture; -1: the program's `settle_frames`
  // While it does not hold the shot waits, and only the frames it holds on count towards the
  // settle: for a picture that waits on the scene (a march under way, a report come up) rather
  // than on a time. None: every frame counts.
  std::function<bool(VillageScene&)> ready = nullptr;
};

// The run's own arguments: the folder the pictures go to (--out=DIR) and the rest.
struct ShotArgs {
  std::string out = ".";
  std::vector<std::string> arguments;
  bool has(const std::string& flag) const;
};

class SceneShots : public engine::FrameClient {
 public:
  SceneShots(engine::Platform& platform, ShotArgs args, std::string program);
  ~SceneShots() override;

  // Done when every shot is saved (or the run failed).
  bool wants_quit() const override;
  bool failed() const { return failed_; }

  // Steps the tree and the scene, then sets up the next shot once the last one is saved.
  void frame(double dt) override;
  // Draws the frame and, once the shot has settled, saves it.
  void draw(engine::Renderer& renderer, int width, int height) override;

 protected:
  // Mounts the scene under a host of its own, as the menu shell does (a scene at the root would
  // wrap itself in a standalone menu). Not processed by the tree and not walked by keys: the
  // shots drive it.
  VillageScene& mount(std::unique_ptr<VillageScene> scene);
  // Loads the village rules and mounts a new village past its opening, the player outdoors in
  // the morning (clock 0.4): where most pictures of the village start.
  VillageScene& mount_outdoor_village();
  // The player's settings as the game keeps them (in the run's user data folder), in the run's
  // language, handed to the game's views as the program hands them: the pause book's settings
  // pages read them.
  void use_player_settings();
  // Lays the interface out for the window's drawable size.
  void fit();
  // The tree's world pictures, then the paper backdrop and the interface over the window. A frame
  // not `seen` is stepped and laid out but not drawn: that is all a later picture depends on, and
  // the software renderer takes far longer to draw a frame than to step it.
  void draw_frame(engine::Renderer& renderer, int width, int height, bool seen = true);
  // Writes the renderer's picture as `name`.png into the output folder.
  bool save(engine::Renderer& renderer, const std::string& name);
  void fail(const std::string& why);
  // Ends the run after this frame.
  void stop() { stopped_ = true; }
  bool stopped() const { return stopped_; }
  // Just before a shot's picture is saved.
  virtual void before_picture(const SceneShot&) {}

  engine::Platform& platform_;
  ShotArgs args_;
  std::string program_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  VillageScene* scene_ = nullptr;
  std::vector<SceneShot> shots_;
  int settle_frames = 20;  // the drawer's and the windows' motions settle
  int warm_frames = 0;     // frames laid out at the window's size before the first shot
  int late_frames = 0;     // with a late phase, the frames before it; the settle follows
  bool scene_frames = true;  // the scene's own frame runs (else only the tree's motions)

 private:
  engine::DrawList list_;
  std::unique_ptr<framework::DocumentStore> settings_store_;
  std::unique_ptr<framework::FrameworkSettings> settings_;
  std::size_t next_ = 0;
  int waiting_ = 0, late_ = 0, warmed_ = 0;
  bool counts_ = false;  // this frame counts towards the shot's settle
  bool failed_ = false, stopped_ = false;
};

// Puts the player at `player` with the camera on `focus`. The view follows at once, also under a
// world modal that holds the scene's frame back.
void stand_and_look(VillageScene& scene, MapPoint player, MapPoint focus);

// Moves the player beside the site, within reach of it as a building or a station; false when no
// spot tried is.
bool stand_by(VillageScene& scene, int site);

// Closes the open book page and the pack screen, so that the next shot opens on a closed book.
void close_book_and_pack(VillageScene& scene);

// A picture program's main: starts the program, builds `make`'s client from the run's arguments,
// runs it at a fixed 1/60 s without pacing for at most `frames` frames and ends the program.
// The figures take their programs from this renderer for the run, as in the game.
// Answers the exit code, which is also nonzero when the client failed.
int run_scene_shots(
    const char* program, int argc, char** argv, int frames,
    const std::function<std::unique_ptr<SceneShots>(engine::Platform&, const ShotArgs&)>& make);

}  // namespace vellmar::checks
