// The town's full-screen layer: the picture of its 3D world drawn through the town's lens, the
// bubble layer over it, the status texts, the shortcut dock, the panel with its backdrop and the
// story fade.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/renderer.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"

namespace engine::ui {
class Button;
class ColorRect;
class Label;
class PanelContainer;
class VBoxContainer;
}  // namespace engine::ui

namespace vellmar {

class SundialClock;
class TownIntentOverlay;
class TownStage;
class VitalHud;

// The town's picture (`map_view`): the world rendered into a picture of its own at the graphics
// quality's scale, stretched over the layer, through the street weather while it shows.
class TownPicture : public engine::ui::Control, public game::WorldPicture {
 public:
  explicit TownPicture(TownStage& town);
  ~TownPicture() override;
  void render_picture(engine::Renderer& renderer) override;
  const game::ViewportQuality& quality() const { return viewport_.quality(); }
  // Render pixels per picture pixel.
  float render_scale() const { return render_scale_; }
  void forget_stage() { town_ = nullptr; }
  // Figures of the last frame drawn.
  int draw_calls = 0;
  std::uint64_t triangles = 0;
  int pictures = 0;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
  // The pointer on the picture that no control above it took goes to the town.
  void _gui_input(engine::InputEvent& event) override;

 private:
  TownStage* town_;
  engine::Renderer* renderer_ = nullptr;
  engine::RenderTargetId target_ = 0;
  game::WorldViewport viewport_;
  float render_scale_ = 1.0f;
  int msaa_ = 0;
};

// One of the town's five shortcut books.
struct TownShortcut {
  const char* page;
  const char* key;
  const char* caption;  // translation key
};
inline constexpr std::array<TownShortcut, 5> TOWN_SHORTCUTS{{{"行囊", "E", "BOOK_PACK"},
                                                             {"任务", "J", "BOOK_QUESTS"},
                                                             {"乡识", "H", "BOOK_CONTACTS"},
                                                             {"科技", "T", "BOOK_RECIPES"},
                                                             {"地图", "M", "BOOK_MAP"}}};

// The dock's and its buttons' sizes in one input mode.
struct DockSizes {
  float button_w, button_h, icon, dock_w, top;
};
DockSizes dock_sizes(bool touch);

class TownLayer : public engine::ui::Control {
 public:
  static constexpr int LEVEL = 18, SHOWCASE_LEVEL = 0;
  static constexpr float HEADING_SIZE = 18, PROMPT_SIZE = 16, MESSAGE_SIZE = 15;
  static constexpr float TOUCH_TEXT = 3;  // status texts grow by this much in touch mode
  static constexpr float DOCK_LEFT = 15;

  explicit TownLayer(TownStage& town);
  ~TownLayer() override;

  // Dresses a status text: pearl ink on the night frame, anchored by `preset` and moved by
  // `offset`, `size` (3 more in touch mode), hidden, ignoring the pointer.
  void status_label(engine::ui::Label* label, engine::ui::LayoutPreset preset,
                    engine::ui::vec2 offset, float size);
  // Sizes of the dock and status texts for the input mode; again whenever it changes.
  void apply_input_mode(bool touch);
  bool touch() const { return touch_; }
  // The panel at the centre of the layer.
  void center_panel();
  // The layer's level and pointer use: the title's backdrop draws at 0 and takes no input.
  void set_showcase(bool on);
  // The bubble layer shows only in play with the controls free.
  void sync_overlay();
  // The story fade back to clear and hidden.
  void stop_story_fade();
  // Shows the panel and its backdrop together (hiding both when off).
  void show_panel(bool on);
  // The stage is going: nothing of it is read again.
  void forget_stage() {
    town_ = nullptr;
    map_view->forget_stage();
  }

  TownPicture* map_view = nullptr;
  TownIntentOverlay* intent_overlay = nullptr;
  VitalHud* vital_hud = nullptr;
  SundialClock* sundial = nullptr;
  engine::ui::Label* heading = nullptr;
  engine::ui::Label* prompt = nullptr;
  engine::ui::Label* message = nullptr;
  engine::ui::ColorRect* panel_backdrop = nullptr;
  engine::ui::PanelContainer* panel = nullptr;
  engine::ui::VBoxContainer* panel_box = nullptr;
  engine::ui::VBoxContainer* shortcut_dock = nullptr;
  std::array<engine::ui::Button*, 5> shortcuts{};
  engine::ui::ColorRect* story_fade = nullptr;

 protected:
  void _process(double dt) override;
  void _layout_children() override;
  // Every event reaches the town's keys before the controls see it.
  void _input(engine::InputEvent& event) override;

 private:
  struct Status {
    engine::ui::Label* label;
    float size;
  };
  TownStage* town_;
  bool touch_ = false;
  std::array<Status, 3> statuses_{};
  int status_count_ = 0;
  engine::ui::vec2 last_size_{0.0f};
};

}  // namespace vellmar
