// The watch's pictures: the board's 3D view under the sun shafts (or, during the beacon prelude,
// the village view's live picture laid over it), and the inspector's portrait, drawn only while
// the inspector shows: once for a device, every frame for a figure.
#pragma once

#include <functional>
#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/sound_scene.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/models/village_view/village_lighting.hpp"

namespace vellmar {

class CoastalWatch;
class WorldPaints;
class ViewSoundScene;

class WatchPicture final : public engine::ui::Control, public game::WorldPicture {
 public:
  explicit WatchPicture(CoastalWatch& watch);
  ~WatchPicture() override;
  void render_picture(engine::Renderer& renderer) override;
  // Aligns the shafts to the watch's camera and focus (every frame outside the prelude).
  void align_shafts();
  // The village view's live picture over the board's (the beacon prelude).
  void show_village(bool on) { village_ = on; }
  bool showing_village() const { return village_; }
  const game::ViewportQuality& quality() const { return viewport_.quality(); }
  SunShafts shafts;
  bool shafts_on = false;
  // The board's sounds are heard in this picture's own view, under the watch's camera: the
  // program's sound scene takes the world in (`hear_in`) and answers the sound object of a node
  // of it. Without one the watch's sounds go to the program's sounds unanchored.
  std::function<game::ObjectId(engine::NodeId)> sound_anchor;
  void hear_in(ViewSoundScene& scene);
  std::weak_ptr<bool> life() const { return alive_; }

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  CoastalWatch& watch_;
  engine::Renderer* renderer_ = nullptr;
  std::uint32_t target_ = 0, sky_ = 0;
  bool village_ = false, sky_tried_ = false;
  game::WorldViewport viewport_;
  std::unique_ptr<WorldPaints> paints_;
  std::shared_ptr<engine::Material> shaft_paint_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The inspector's portrait: a transparent 160 x 196 view of its own world with the portrait
// lights, shown as a 96 x 118 picture.
class WatchPortrait final : public engine::ui::Control, public game::WorldPicture {
 public:
  static constexpr int WIDTH = 160, HEIGHT = 196;
  WatchPortrait();
  ~WatchPortrait() override;
  void render_picture(engine::Renderer& renderer) override;
  // Rendering by what is shown: every frame for a figure, once for a device, never when hidden.
  void render_every_frame();
  void render_once();
  void stop_rendering();
  engine::World world;
  engine::Camera camera;

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  engine::Renderer* renderer_ = nullptr;
  std::uint32_t target_ = 0;
};

}  // namespace vellmar
