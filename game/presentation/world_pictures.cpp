// Drawing the 3D pictures of the interface before the interface itself, freezing them, and the
// drawn-frame notice screens wait on.
#include "game/presentation/world_pictures.hpp"

#include "engine/render/renderer.hpp"
#include "engine/scene/frame_tasks.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/control.hpp"

namespace game {
namespace {

// Draws the shown world pictures and keeps one process-wide Display holding the renderer last used
// and the count of drawn frames. render_world_pictures stores the renderer, then decides picture
// by picture from its update mode, its request flag and its stale mark. note_frame_drawn advances
// the count that when_frame_drawn waits on. PictureFreeze touches none of this state and works
// only by switching a picture's mode.
struct Display {
  engine::Renderer* renderer = nullptr;
  std::uint64_t drawn = 0;
};

Display& display() {
  static Display d;
  return d;
}

}  // namespace

void PictureFreeze::freeze(WorldPicture* picture) {
  if (!picture || picture_) return;
  picture_ = picture;
  previous_ = picture->picture_update;
  picture->picture_update = WorldPicture::Update::DISABLED;
}

void PictureFreeze::thaw() {
  // Writes through the stored pointer, so a frozen picture must outlive its freeze or be thawed
  // first.
  if (!picture_) return;
  picture_->picture_update = previous_;
  picture_ = nullptr;
}

void render_world_pictures(engine::SceneTree& tree, engine::Renderer& renderer) {
  display().renderer = &renderer;
  const bool unseen = renderer.unseen();
  for (engine::Node* n : tree.nodes_in_group(WorldPicture::GROUP)) {
    auto* control = dynamic_cast<engine::ui::Control*>(n);
    auto* picture = dynamic_cast<WorldPicture*>(n);
    if (!picture || (control && !control->is_visible_in_tree())) continue;
    const WorldPicture::Update update = picture->picture_update;
    // A request counts only in this mode; one made under ALWAYS is simply cleared by the next
    // drawing.
    const bool asked = update == WorldPicture::Update::WHEN_ASKED && picture->picture_requested_;
    const bool catch_up = update == WorldPicture::Update::DISABLED && picture->stale_ && !unseen;
    if (update != WorldPicture::Update::ALWAYS && !asked && !catch_up) continue;
    picture->picture_requested_ = false;
    if (update == WorldPicture::Update::ALWAYS) {
      picture->stale_ = unseen;
      picture->render_picture(renderer);
    } else {
      picture->stale_ = false;
      // The unseen mark is lifted for this one drawing and put back, so later pictures in the loop
      // still see the frame's own state.
      renderer.set_unseen(false);
      picture->render_picture(renderer);
      renderer.set_unseen(unseen);
    }
    // A catch-up is not counted, because the unseen ALWAYS pass that left the picture stale
    // already was.
    if (!catch_up) ++picture->drawn_;
  }
}

void note_frame_drawn() { ++display().drawn; }
std::uint64_t frames_drawn() { return display().drawn; }
engine::Renderer* picture_renderer() { return display().renderer; }
bool has_display() { return display().renderer != nullptr || display().drawn > 0; }
void reset_display() { display() = Display{}; }

void when_frame_drawn(engine::FrameTasks& tasks, std::function<void()> then) {
  const std::uint64_t before = frames_drawn();
  // With 7 frames drawn at the call, this holds from the 8th; a reset in between also ends the
  // wait, as no display is left.
  tasks.when([before] { return !has_display() || frames_drawn() > before; }, std::move(then));
}

}  // namespace game
