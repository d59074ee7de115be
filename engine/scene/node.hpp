// The scene tree's node: owns its children, joins groups and receives per-frame and input calls.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"

namespace engine {

class SceneTree;
class Tween;
struct InputEvent;

// Who runs while the tree is paused. INHERIT takes the parent's mode (PAUSABLE at the root).
enum class ProcessMode { INHERIT, PAUSABLE, WHEN_PAUSED, ALWAYS, DISABLED };

class Node {
 public:
  explicit Node(std::string name = {});
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // --- Hierarchy --------------------------------------------------------------------------
  Node* parent() const { return parent_; }
  // Appends `child` as the last child and returns it. When this node is in a tree the child's
  // subtree enters it (and gets its first `_ready`) before this returns. A null child, or one that
  // would become its own ancestor, is refused with an error log and nullptr.
  Node* add_child(std::unique_ptr<Node> child);
  template <class T>
  T* add_child(std::unique_ptr<T> child) {
    return static_cast<T*>(add_child(std::unique_ptr<Node>(std::move(child))));
  }
  // Detaches a direct child (its subtree leaves the tree first) and hands its ownership back.
  // Returns nullptr when `child` is not a child of this node.
  std::unique_ptr<Node> remove_child(Node* child);
  // Moves a direct child to position `index` among its siblings (clamped); later siblings draw
  // over and get input before earlier ones.
  void move_child(Node* child, std::size_t index);
  std::size_t child_count() const { return children_.size(); }
  Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // Position among the parent's children (0 for the root).
  std::size_t index() const;
  // First descendant (depth first, in child order) with this name; direct children only when not
  // recursive. Names need not be unique.
  Node* find_child(std::string_view name, bool recursive = true) const;
  // Follows a relative path of child names separated by "/" ("a/b"); "." is this node and ".."
  // its parent. nullptr when any step is missing.
  Node* get_node(std::string_view path) const;
  bool is_ancestor_of(const Node* other) const;

  // Frees this node and its subtree at the end of the current frame, after the deferred calls.
  // Safe to call from the node's own callbacks and more than once. A node outside a tree is freed
  // at the end of the first frame after it enters one.
  void queue_free();
  bool is_queued_for_deletion() const { return queued_free_; }

  // --- Tree membership --------------------------------------------------------------------
  SceneTree* tree() const { return tree_; }
  bool is_inside_tree() const { return tree_ != nullptr; }
  bool is_ready() const { return ready_done_; }

  // --- Groups -----------------------------------------------------------------------------
  void add_to_group(std::string_view group);
  void remove_from_group(std::string_view group);
  bool is_in_group(std::string_view group) const;
  const std::vector<std::string>& groups() const { return groups_; }

  // --- Processing -------------------------------------------------------------------------
  ProcessMode process_mode() const { return process_mode_; }
  void set_process_mode(ProcessMode mode) { process_mode_ = mode; }
  // The mode after INHERIT is resolved through the ancestors.
  ProcessMode effective_process_mode() const;
  // Whether the node runs now: in a tree, and allowed by its mode and the tree's pause state.
  bool can_process() const;
  // Per-callback switches, all on by default.
  void set_process(bool on) { process_on_ = on; }
  void set_physics_process(bool on) { physics_on_ = on; }
  void set_process_input(bool on) { input_on_ = on; }
  bool is_processing() const { return process_on_; }
  bool is_physics_processing() const { return physics_on_; }
  bool is_processing_input() const { return input_on_; }

  // A tween bound to this node: it pauses with the node and is killed when the node leaves the
  // tree. Outside a tree it returns an already killed tween (and logs a warning).
  std::shared_ptr<Tween> create_tween();

  // Ends every signal connection made with this node as owner when the node is destroyed.
  const Tracker& tracker() const { return tracker_; }

  Signal<> tree_entered;        // after `_enter_tree`, parents before children
  Signal<> ready;               // after `_ready`, children before parents
  Signal<> tree_exiting;        // after `_exit_tree`, children before parents, still in the tree
  Signal<Node*> child_entered;  // a direct child entered the tree
  Signal<Node*> child_exiting;  // a direct child is about to leave the tree

 protected:
  // Called once per node, the first time it enters a tree, after all its children got theirs.
  virtual void _ready() {}
  virtual void _enter_tree() {}
  virtual void _exit_tree() {}
  // Once per frame with the frame's time (scaled by the tree's time scale).
  virtual void _process(double dt) { (void)dt; }
  // At the tree's fixed rate with the fixed step (scaled by the tree's time scale).
  virtual void _physics_process(double dt) { (void)dt; }
  // Input, last node in tree order first; call SceneTree::set_input_as_handled to stop it.
  virtual void _input(InputEvent& event) { (void)event; }
  // Input that neither `_input` nor the interface took, in the same order.
  virtual void _unhandled_input(InputEvent& event) { (void)event; }

 private:
  friend class SceneTree;
  friend class Tween;

  void propagate_enter(SceneTree* tree);
  void propagate_ready();
  void propagate_exit();
  void kill_bound_tweens();

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  SceneTree* tree_ = nullptr;
  std::vector<std::string> groups_;
  std::vector<std::weak_ptr<Tween>> bound_tweens_;
  ProcessMode process_mode_ = ProcessMode::INHERIT;
  bool ready_done_ = false;
  bool queued_free_ = false;
  bool process_on_ = true;
  bool physics_on_ = true;
  bool input_on_ = true;
  Tracker tracker_;
};

}  // namespace engine
