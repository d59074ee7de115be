// The fishing panel: one cast played as a short scene. The avatar casts, the float settles, the
// player strikes at the bite and keeps the fish inside a catch zone on a gauge until the meter
// fills; a landed fish swings to the hand and is shown to the camera. One instance, owned by the
// village scene and shared by every place with water; its visibility means fishing is under way.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/containers.hpp"
#include "game/presentation/pad_context.hpp"

namespace engine::ui {
class Button;
class Label;
class PanelContainer;
}  // namespace engine::ui

namespace vellmar {

class Actor;
class CastPose;
class Village;

class FishingPanel : public engine::ui::Control, public game::PadContext {
 public:
  using vec2 = engine::ui::vec2;
  using Vec3 = engine::Vec3;

  static constexpr double CAST_FLIGHT = 0.52;  // the float's flight
  static constexpr double HANDOFF = 1.16;      // the fish's swing to the hand
  static constexpr double BITE_WINDOW = 3.0;   // seconds to strike after the bite
  static constexpr double FIGHT_LIMIT = 30.0;  // hooked seconds before the fish breaks free
  static constexpr double DISPLAY_END = 4.05;  // seconds of the reveal's second phase
  static constexpr double METER_START = 0.28;
  static constexpr int LAYER = 65;
  static constexpr float CANCEL_MARGIN = 8.0f;
  static constexpr engine::Color BITE_GOLD = engine::Color::rgb8(0xffcf66);
  static constexpr engine::Color METER_IN = engine::Color::rgb8(0x6cc474);
  static constexpr engine::Color METER_OUT = engine::Color::rgb8(0xe8b853);

  // The scene controller as the panel reaches it: its village, its sounds (a clip path, level,
  // pitch and the world point to anchor it at the avatar, none for a plain sound), its foley
  // cues and its tool message.
  struct Host {
    std::function<Village*()> sim;
    std::function<void(std::string_view clip, double db, double pitch, std::optional<Vec3> at)>
        sound;
    std::function<void(std::string_view cue, std::optional<Vec3> at)> cue;
    std::function<void(const std::string& message, bool tip)> show_tool_result;
  };
  // The 3D side of a cast, all of it optional: the avatar's figure in its world, the view's
  // current camera (the panel's own shot stands in its place while the panel is open) with the
  // view's aspect, and where the figure's owner keeps its heading.
  struct Stage {
    engine::World* world = nullptr;
    Actor* actor = nullptr;
    engine::Camera* camera = nullptr;
    std::function<void(float yaw)> face;
  };
  // Sizes of the column's parts for one input mode.
  struct Sizes {
    vec2 column, gauge, meter, reel, cancel;
    float bottom = 0.0f;
  };
  static Sizes sizes(bool touch);

  FishingPanel();
  ~FishingPanel() override;

  // Once, after the scene added the panel: joins the pad context, builds the column, follows
  // input-mode and language changes, and stays hidden.
  void mount(Host host);
  // Starts the scene for an offer without an error; ignored while the panel is open. Without an
  // actor it runs as a bare overlay.
  void begin(const engine::Value& offer);
  void begin(const engine::Value& offer, Stage stage, Vec3 water);
  // Hooks the fish once the bite is due; before that a press costs nothing.
  void strike();
  // Any reel input held now.
  bool reeling() const;
  // B cancels; X and A strike and reel. Only while shown and processing.
  bool handle_pad_button(int button, bool pressed) override;
  // Ends the scene (during a reveal with the landed message) and hands the message to the host.
  void finish(const std::string& message);

  // --- State, read by the scene and by tests ---------------------------------------------------
  bool open() const { return visible(); }
  const engine::Value& cast() const { return cast_; }
  double age() const { return age_; }
  bool hooked() const { return hooked_; }
  bool bite_notified() const { return bite_notified_; }
  double position_on_line() const { return position_; }
  double velocity() const { return velocity_; }
  double zone_reach() const { return zone_reach_; }
  double fish_pos() const { return fish_pos_; }
  bool inside() const { return inside_; }
  double good_time() const { return good_time_; }
  double played() const { return played_; }
  double meter() const { return meter_; }
  double reveal_age() const { return reveal_age_; }
  const std::string& landed_message() const { return landed_message_; }
  engine::ui::Label* title() const { return title_; }
  engine::ui::Label* hint() const { return hint_; }
  engine::ui::Button* reel_button() const { return reel_; }
  engine::ui::Button* cancel_button() const { return cancel_; }
  engine::ui::Control* column() const { return column_; }
  engine::ui::Control* meter_bar() const { return meter_bar_; }
  engine::ui::Control* gauge() const { return gauge_; }
  // The panel's own camera while it is current, else null.
  const engine::Camera* shot() const { return shot_ ? &*shot_ : nullptr; }
  CastPose* pose() const { return pose_.get(); }
  engine::NodeId catch_model() const { return catch_model_; }
  // The line's ribbon: its points this frame (21 once drawn).
  const std::vector<Vec3>& line_points() const { return line_points_; }

  // The drawing of the gauge and of the reel button, for the child controls that show them.
  void draw_gauge(engine::ui::Canvas& canvas, vec2 size) const;
  void draw_reel(engine::ui::Canvas& canvas, vec2 size) const;

 protected:
  void _process(double dt) override;
  void _input(engine::InputEvent& event) override;

 private:
  friend struct FishingScene;
  void build();
  void refresh_hints();
  void apply_sizes();
  void play(std::string_view clip, double db, double pitch, std::optional<Vec3> at);
  void reel_frame(double dt, double t);
  void land();
  bool near_cancel(vec2 canvas_point) const;
  void clear_stage();

  Host host_;
  engine::Value cast_;
  double age_ = 0.0;
  bool hooked_ = false, bite_notified_ = false, held_ = false, screen_mouse_held_ = false;
  std::set<int> touch_fingers_, pad_buttons_;
  double position_ = 0.45, velocity_ = 0.0, zone_reach_ = 0.28, fish_pos_ = 0.5;
  bool inside_ = false;
  double good_time_ = 0.0, played_ = 0.0, meter_ = METER_START;
  double fight_phase_ = 0.0, reel_beat_ = 0.0;
  double reveal_age_ = -1.0;
  bool handed_off_ = false;
  std::string landed_message_;
  std::string previous_eyes_ = "open", previous_mouth_ = "rest";

  // The 3D stage of the running scene.
  Stage stage_;
  std::optional<engine::Camera> shot_, source_camera_;
  std::shared_ptr<CastPose> pose_;
  engine::NodeId rod_ = 0, bobber_ = 0, line_ = 0, catch_model_ = 0;
  std::shared_ptr<engine::Mesh> line_mesh_;
  std::vector<Vec3> line_points_;
  Vec3 hand_, target_, water_direction_{0, 0, 1}, sideways_{1, 0, 0}, bobber_at_;
  float water_yaw_ = 0.0f;
  float rod_angle_ = 0.0f;
  Vec3 lift_origin_, hook_offset_, handoff_position_;
  engine::Camera from_camera_;
  bool camera_saved_ = false;

  // The column and its parts.
  engine::ui::VBoxContainer* column_ = nullptr;
  engine::ui::PanelContainer* pill_ = nullptr;
  engine::ui::Label* title_ = nullptr;
  engine::ui::Control* gauge_ = nullptr;
  engine::ui::Control* meter_bar_ = nullptr;
  engine::ui::Label* hint_ = nullptr;
  engine::ui::Control* spacer_ = nullptr;
  engine::ui::Button* reel_ = nullptr;
  engine::ui::Button* cancel_ = nullptr;
};

}  // namespace vellmar
