// Pioneer: the player's avatar in the village: motion and collision, what it can act on, its
// swings and the uses of the hotbar piece. Headless: the figure is reached through AvatarBody.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class Village;
class World;

// What the avatar's controller asks of its figure: the clip player of the posed character (work
// clips under "work/", the gaits under "travel/", "Idle"), the arm actions of field work, and what
// it shows in hand. The view's actor answers in the game; tests answer with a stub library.
class AvatarBody {
 public:
  virtual ~AvatarBody() = default;
  virtual bool has_clip(const std::string& clip) const = 0;
  virtual double clip_length(const std::string& clip) const = 0;
  // Seconds of the named marker in the clip; negative when the clip has none.
  virtual double marker_time(const std::string& clip, const std::string& marker) const = 0;
  virtual void play(const std::string& clip, double blend, double rate) = 0;
  virtual void set_rate(double rate) = 0;
  virtual std::string current_clip() const = 0;
  virtual double clip_position() const = 0;
  virtual void advance(double seconds) = 0;
  virtual void seek(double seconds) = 0;
  virtual void stop() = 0;
  // The sow, water or refill arm action toward the point (map x, height, map y): its duration,
  // 0 when refused; advance answers true in the call in which it reaches its contact.
  virtual double arm_play(const std::string& action, double x, double height, double y) = 0;
  virtual bool arm_advance(double seconds) = 0;
  virtual void arm_cancel() = 0;
  // The hand tool shown ("" none), placed for the current pose; the piece carried ("" none).
  virtual void show_tool(const std::string& key) = 0;
  virtual void pose_tool() = 0;
  virtual void show_carried(const std::string& item) = 0;
  // Placement, look and worn gear, footsteps.
  virtual void place(double x, double height, double y, double yaw) = 0;
  virtual void apply_look(const engine::Value& appearance, const std::string& head) = 0;
  virtual void show_worn(const std::string& body_item) = 0;
  virtual void footfalls() = 0;
  // The gait clip's playback rate at which the feet keep pace (cadence of the gait rule).
  virtual double cadence(bool running) const = 0;
};

// One thing the avatar could act on now.
using InteractionOfferRecord = engine::Value;  // {kind, id, tile, point [x, y], text, score}
using ProgressBarRecord = engine::Value;       // {cell, ratio, kind}
// What a contact tells: nothing (""), a translated text, or a Result.
using ToolOutcome = std::variant<std::string, Result>;

class Pioneer {
 public:
  static constexpr double RANGE = 1.24;
  static constexpr double TOOL_RECOVERY = 0.16;
  static constexpr double FOOT_RADIUS = 0.105;
  static constexpr double WALK_SPEED = 0.88;
  static constexpr double RUN_SPEED = 0.88 * 1.05 / 0.52;
  static constexpr double ACCELERATION = 9.0;
  static constexpr double BRAKING = 15.0;
  static constexpr double FOCUS_RATE = 12.0;
  static constexpr double FIELD_ACTION_SECONDS = 1.12;
  static constexpr double LINGER = 0.65;
  static constexpr double INFINITE = std::numeric_limits<double>::infinity();

  Village* sim = nullptr;
  World* world = nullptr;
  AvatarBody* body = nullptr;  // the figure; none before the view made it
  // The input layer and the view as the avatar reads them: the movement vector in screen axes
  // (length at most 1), the sprint flag, whether a text field holds the keyboard, the walking
  // height at a map point, and the refit of the map after the focus moved.
  std::function<MapPoint()> movement;
  std::function<bool()> sprinting;
  std::function<bool()> text_focused;
  std::function<double(MapPoint)> walk_height;
  std::function<void()> refit;

  int field_target = -1;
  engine::Signal<std::string, std::string> tool_resolved;  // message, key
  engine::Signal<std::string> tool_contact;                // tool key

  // Stores the village and its world layer and listens to its impacts and hotbar changes.
  void start(Village& village, World* layer);

  // ---- Motion and collision ----
  MapPoint point() const;
  int remaining(int tile) const;
  void step(double delta, bool controls = true, bool click_walking = false);
  bool move_input(MapPoint screen_direction, double delta, bool sprint = false,
                  double limit = INFINITE);
  void stop_travel();
  void stop_for_story();
  void face(MapPoint target);
  bool tool_ready() const { return action_time_ <= 0.0 && cooldown_ <= 0.0; }
  bool ready() const { return tool_ready(); }
  bool _walkable(MapPoint p) const;
  bool _fits(MapPoint p) const;
  MapPoint _free_near(MapPoint p) const;
  MapPoint _nearest_exit(MapPoint p) const;
  bool _step_out_of_obstacle(double delta);
  // The craft job, hand batch or fort expansion the player works at now, or empty.
  engine::Value _active_work_job() const;
  // The gait the figure shows while a scene walks the player itself (the avatar's own movement
  // rules do not run then): its travel speed, run or walk, and step fraction.
  void show_gait(double travel_speed, bool running, double step_fraction);
  // Chooses the figure's clip, places and dresses it (nothing without a body or a position).
  void sync_figure(double world_delta = 0.0);

  MapPoint velocity() const { return velocity_; }
  double travel_speed() const { return travel_speed_; }
  bool running() const { return running_; }
  double step_fraction() const { return step_fraction_; }

  // ---- Interaction targets ----
  std::vector<InteractionOfferRecord> targets(bool include_falling = false) const;
  InteractionOfferRecord nearest_target(int preferred_tile = -1, const std::string& action = "any",
                                        bool needs_resource_tool = false) const;
  bool in_reach(const std::string& kind, std::int64_t id) const;
  std::string resource_action(int tile) const;
  std::string resource_tool(int tile) const;
  static bool matches_resource_tool(const std::string& item, const std::string& required);
  bool can_use_resource(int tile, const std::string& item) const;
  std::string resource_tool_warning(int tile, const std::string& item) const;
  std::string giant_barrier(int tile, int tier) const;
  bool can_apply_tool(int site, const engine::Value& selected) const;
  bool _clear_path(MapPoint to, int body_site = -1, int work_cell = -1) const;
  bool _clear_path(MapPoint to, int body_site, int work_cell, MapPoint from) const;

  // ---- Actions ----
  using Contact = std::function<ToolOutcome()>;
  double perform(const std::string& action, double rate = 1.0, const std::string& prop = "",
                 bool combat = false);
  bool start_swing(const std::string& action, double rate, const std::string& prop, Contact contact,
                   int resource_tile = -1);
  bool _start_field_action(const std::string& action, double x, double height, double y,
                           Contact contact);
  void _advance_action(double time);
  void cancel_resource_swing(int tile);
  void _on_slot_changed();
  void _on_impact(const engine::Value& target, int amount);
  ProgressBarRecord harvest_progress() const;
  const std::string& action() const { return action_; }
  double action_time() const { return action_time_; }
  double cooldown() const { return cooldown_; }
  bool contact_pending() const { return static_cast<bool>(contact_); }
  double impact_in() const { return impact_in_; }

  // ---- Using the hotbar piece ----
  ToolOutcome begin_tool(int site);
  void pick_ripe_field(int site);
  bool in_sweep(MapPoint origin, MapPoint p, MapPoint forward, double radius) const;

 private:
  // The snapshot a contact checks: where the use began, the hotbar slot and the very piece held
  // there (told by its record stamp; 0 for an empty hand).
  struct Using {
    MapPoint origin;
    std::int64_t slot = 0;
    std::int64_t stamp = 0;
    std::string item;
  };
  Using snapshot();
  bool still_using(const Using& u) const;
  ToolOutcome _collect(int tile, bool sweeping, int power);
  ToolOutcome _resolve_resource(int tile, MapPoint target, const Using& u, std::int64_t day,
                                bool was_stump);
  ToolOutcome _reap(const Using& u, std::int64_t day, int field_site, std::int64_t field_stamp);
  ToolOutcome _resolve_field(int site, MapPoint target, const Using& u, const std::string& effect,
                             std::int64_t record_stamp);
  ToolOutcome _resolve_whiff(const Using& u, const std::string& skill, double cost,
                             const std::string& reason);
  ToolOutcome _resolve_water_whiff(const Using& u, int site);
  bool whiff_swing(const std::string& item, int tier, const std::string& reason);
  void _resolve_contact();
  void offer(std::vector<InteractionOfferRecord>& out, MapPoint at, const std::string& kind,
             std::int64_t id, int tile, const std::string& text, double priority,
             int body_site = -1, int work_cell = -1) const;
  double height_at(MapPoint p) const;

  MapPoint velocity_{0.0, 0.0};
  double travel_speed_ = 0.0;
  bool running_ = false;
  double step_fraction_ = 0.0;
  MapPoint evacuating_to_{INFINITE, INFINITE};
  bool first_view_ = true;

  std::string action_;
  double rate_ = 1.0;
  double action_time_ = 0.0;
  bool combat_ = false;
  double cooldown_ = 0.0;
  Contact contact_;
  bool field_playing_ = false;
  double impact_in_ = 0.0;
  double impact_duration_ = 0.0;
  int progress_tile_ = -1;
  std::int64_t swing_day_ = -1;
  double progress_linger_ = 0.0;
  std::string tool_name_;
  std::string look_key_;
  engine::ScopedConnection impact_link_, slot_link_;
};

}  // namespace vellmar
