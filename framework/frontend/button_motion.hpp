// Tactile feedback for every button: it lifts while the pointer is over it and sinks and darkens
// while it is held; the buttons' own hover and pressed looks are flattened so the motion is the
// only state feedback, and a toggle keeps its committed look while it is held.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/render/types.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/style_box.hpp"
#include "framework/runtime/framework_module.hpp"

namespace engine {
class SceneTree;
class Node;
class Tween;
namespace ui {
class BaseButton;
}
}  // namespace engine

namespace framework {

// One button's motion state.
class Feedback {
 public:
  struct Visual {
    float offset = 0.0f;  // pixels added to the drawn vertical position; negative is up
    float shade = 1.0f;   // factor on the drawn red, green and blue
    bool operator==(const Visual&) const = default;
  };
  static constexpr Visual REST{0.0f, 1.0f};
  static constexpr Visual HOVER{-3.0f, 1.0f};
  static constexpr Visual PRESS{2.0f, 0.82f};
  static constexpr double PRESS_SECONDS = 0.09;
  static constexpr double HOVER_SECONDS = 0.16;
  static constexpr double REST_SECONDS = 0.13;
  // The tag under which a button keeps its feedback.
  static constexpr std::string_view TAG = "_button_motion";

  explicit Feedback(engine::ui::BaseButton* button);
  ~Feedback();
  Feedback(const Feedback&) = delete;
  Feedback& operator=(const Feedback&) = delete;

  // Resets, drops every subscription and forgets the button.
  void unbind();

  engine::ui::BaseButton* button() const { return button_; }
  const Visual& visual() const { return visual_; }
  const Visual& target() const { return target_; }
  bool inside() const { return inside_; }
  bool down() const { return down_; }
  bool moving() const;

  // The feedback kept on `button`, or nullptr.
  static Feedback* of(const engine::ui::BaseButton* button);

 private:
  struct HeldEntry {
    bool is_color = false;
    std::string name;
    engine::ui::StyleBoxRef previous_box;  // null: there was no override
    std::optional<engine::Color> previous_color;
    engine::ui::StyleBoxRef set_box;
    engine::Color set_color;
  };

  void _choose();
  void _reset();
  void _paint();
  void _animate_to(const Visual& to);
  void _schedule_sync();
  void _sync_styles();
  void _on_drawn();
  void _on_rect_changed();
  void _lock();
  void _unlock();
  void _hold_box(const std::string& name, engine::ui::StyleBoxRef value);
  void _hold_color(const std::string& name, engine::Color value);
  void _defer(std::function<void()> fn);

  engine::ui::BaseButton* button_ = nullptr;
  Visual visual_ = REST;
  Visual target_ = REST;
  bool inside_ = false;
  bool down_ = false;
  bool refresh_pending_ = false;
  bool was_disabled_ = false;
  bool texture_locked_ = false;
  engine::ui::TextureInfo saved_normal_, saved_pressed_;
  std::vector<HeldEntry> held_;
  std::shared_ptr<engine::Tween> motion_;
  std::vector<engine::ScopedConnection> connections_;
  engine::Tracker tracker_;
};

// The module "button_motion": gives every button that enters the running tree one Feedback.
class ButtonMotion : public FrameworkModule {
 public:
  explicit ButtonMotion(engine::SceneTree& tree) : tree_(tree) {}
  engine::Error start(const Services& services) override;
  void stop() override;
  // Gives `node` feedback when it is a button without one.
  static void attach(engine::Node* node);

 private:
  engine::SceneTree& tree_;
  engine::ScopedConnection added_;
  // Expires with the tree's root, so a stop after the tree is gone touches nothing.
  std::weak_ptr<void> root_alive_;
};

}  // namespace framework
