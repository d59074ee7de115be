// The running scene tree: the frame loop, input dispatch, pausing, time scale and deferred work.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"

namespace engine {

class Node;
class Tween;
class SceneTreeTimer;
struct InputEvent;

class SceneTree {
 public:
  SceneTree();
  // The whole tree leaves (callbacks run) before it is destroyed.
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  // The root node (named "root"); it is always in the tree and is never freed.
  Node* root() const { return root_.get(); }

  // Runs one frame of `real_dt` seconds (negative or non-finite counts as 0), in this order:
  // `frame_started`; timers then tweens; `_physics_process` at the fixed rate (at most
  // `MAX_PHYSICS_STEPS` steps, surplus time dropped); `_process`; deferred calls (including calls
  // they queue); then the nodes queued for freeing are freed.
  void process_frame(double real_dt);

  // Delivers an event: `_input` on every node that can process, the last in tree order first;
  // then, unless handled, the interface handler; then `_unhandled_input` in the same order.
  // Stops as soon as the event is handled. Returns whether it was.
  bool input(InputEvent& event);
  // Called from an input callback: the current event goes no further.
  void set_input_as_handled() { input_handled_ = true; }
  bool is_input_handled() const { return input_handled_; }
  // The interface layer's stage between `_input` and `_unhandled_input`; returns true when it took
  // the event. Empty by default.
  void set_gui_input_handler(std::function<bool(InputEvent&)> handler);

  // Queues `fn` to run at the end of this frame, after `_process`, in queue order.
  void call_deferred(std::function<void()> fn);

  // A one-shot timer. The tree keeps it until it fires `timeout`. It stops while the tree is
  // paused unless `process_always`; it counts scaled time unless `ignore_time_scale`.
  std::shared_ptr<SceneTreeTimer> create_timer(double seconds, bool process_always = false,
                                               bool ignore_time_scale = false);
  // A tween owned by the tree; it starts on the next timer-and-tween pass and follows the pause
  // (set a pause mode on it to change that).
  std::shared_ptr<Tween> create_tween();

  // Nodes of the group, in tree order (parents before children, children in order).
  std::vector<Node*> nodes_in_group(std::string_view group) const;
  Node* first_node_in_group(std::string_view group) const;

  bool paused() const { return paused_; }
  // Emits pause_changed when the value changes.
  void set_paused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    pause_changed.emit(paused);
  }
  // Factor on the time given to nodes, timers and tweens (not below 0).
  double time_scale() const { return time_scale_; }
  void set_time_scale(double scale);
  int physics_ticks_per_second() const { return physics_hz_; }
  void set_physics_ticks_per_second(int hz);
  static constexpr int MAX_PHYSICS_STEPS = 8;

  // Frames started so far (the first frame is 1) and fixed steps run so far.
  std::uint64_t frame() const { return frame_; }
  std::uint64_t physics_frame() const { return physics_frame_; }
  // This frame's time: as given, and scaled by the time scale.
  double real_delta() const { return real_dt_; }
  double process_delta() const { return scaled_dt_; }
  // Sums of all frames' real and scaled time (pausing does not stop them).
  double elapsed_real() const { return elapsed_real_; }
  double elapsed_scaled() const { return elapsed_scaled_; }

  // The program should end after this frame with `exit_code`.
  void quit(int exit_code = 0);
  bool quit_requested() const { return quit_requested_; }
  int exit_code() const { return exit_code_; }

  Signal<> frame_started;    // at the start of every frame
  Signal<bool> pause_changed;  // the tree was paused (true) or resumed (false)
  Signal<Node*> node_added;  // every node entering the tree, parents before children

 private:
  friend class Node;
  struct Entry {
    Node* node;
    std::weak_ptr<void> alive;  // expires when the node is destroyed
  };

  // Nodes in tree order, captured before a pass so changes during it cannot break the walk.
  std::vector<Entry> snapshot() const;
  void process_timers_and_tweens();
  void flush_deferred();
  void free_queued();
  void dispatch_input(InputEvent& event, bool unhandled, const std::vector<Entry>& order);

  std::unique_ptr<Node> root_;
  std::vector<std::shared_ptr<SceneTreeTimer>> timers_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::function<void()>> deferred_;
  std::vector<Entry> free_queue_;
  std::function<bool(InputEvent&)> gui_input_;
  bool paused_ = false;
  bool input_handled_ = false;
  bool quit_requested_ = false;
  int exit_code_ = 0;
  double time_scale_ = 1.0;
  int physics_hz_ = 60;
  double physics_accumulator_ = 0.0;
  std::uint64_t frame_ = 0;
  std::uint64_t physics_frame_ = 0;
  double real_dt_ = 0.0;
  double scaled_dt_ = 0.0;
  double elapsed_real_ = 0.0;
  double elapsed_scaled_ = 0.0;
};

}  // namespace engine
