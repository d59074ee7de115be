// Interface controls that show a 3D world drawn into a picture of their own: the program draws
// each shown one into its render target before the interface pass that shows it. Pictures may
// be drawn every frame, only when asked, or not at all (frozen, showing their last picture), and
// screens may wait until a frame has been drawn.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class FrameTasks;
class Renderer;
class SceneTree;
}  // namespace engine

namespace game {

class WorldPicture {
 public:
  static constexpr const char* GROUP = "world_pictures";
  // ALWAYS: every frame while shown; WHEN_ASKED: on the next drawn frame after request_picture;
  // DISABLED: never (the last picture stays).
  enum class Update { ALWAYS, WHEN_ASKED, DISABLED };

  virtual ~WorldPicture() = default;
  // Draws the world into the picture.
  virtual void render_picture(engine::Renderer& renderer) = 0;

  Update picture_update = Update::ALWAYS;
  void request_picture() { picture_requested_ = true; }
  bool picture_requested() const { return picture_requested_; }
  // Pictures drawn so far.
  std::uint64_t pictures_drawn() const { return drawn_; }

 private:
  friend void render_world_pictures(engine::SceneTree&, engine::Renderer&);
  bool picture_requested_ = false;
  bool stale_ = false;  // its last drawing fell on an unseen frame (engine::Renderer::unseen)
  std::uint64_t drawn_ = 0;
};

// Stops a picture from being drawn and gives it its previous update mode back on thaw (or when
// it is destroyed). Freezing again while frozen keeps the first remembered mode.
class PictureFreeze {
 public:
  PictureFreeze() = default;
  PictureFreeze(const PictureFreeze&) = delete;
  PictureFreeze& operator=(const PictureFreeze&) = delete;
  ~PictureFreeze() { thaw(); }
  void freeze(WorldPicture* picture);
  void thaw();
  bool frozen() const { return picture_ != nullptr; }
  WorldPicture* picture() const { return picture_; }

 private:
  WorldPicture* picture_ = nullptr;
  WorldPicture::Update previous_ = WorldPicture::Update::ALWAYS;
};

// Draws the pictures of the tree's group whose control is visible in the tree and whose update
// mode asks for it, and remembers the renderer for the screens that build 3D content. On a frame
// nobody sees, pictures drawn every frame wait for the next kept frame, while a picture asked for
// is drawn at once (it is not asked again); a picture frozen before its wait was over is drawn
// once more on the next kept frame, so it never shows an older picture.
void render_world_pictures(engine::SceneTree& tree, engine::Renderer& renderer);

// The program calls this after each frame it drew (not at all without a display).
void note_frame_drawn();
// Frames drawn so far, and the renderer pictures were last drawn with (nullptr before that, and
// always without a display). A display is there once a renderer drew pictures or a frame was
// drawn.
std::uint64_t frames_drawn();
engine::Renderer* picture_renderer();
bool has_display();
// Forgets the renderer and the count (tests, a program shutting its renderer down).
void reset_display();
// Calls `then` once the next frame has been drawn; without a display on the next frame.
void when_frame_drawn(engine::FrameTasks& tasks, std::function<void()> then);

}  // namespace game
