// Node hierarchy, tree entry and exit, groups and process modes.
#include "engine/scene/node.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tween.hpp"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // A node is destroyed only after leaving its tree; its tweens must not outlive it either way.
  kill_bound_tweens();
}

Node* Node::add_child(std::unique_ptr<Node> child) {
  if (!child) {
    log_error("SCENE_ADD_CHILD: null child given to '" + name_ + "'");
    return nullptr;
  }
  if (child->parent_ != nullptr || child.get() == this || child->is_ancestor_of(this)) {
    // The node is owned elsewhere (or would own itself): keep the owner's copy alive rather than
    // destroying a node someone else still holds.
    log_error("SCENE_ADD_CHILD: '" + child->name_ + "' cannot become a child of '" + name_ + "'");
    (void)child.release();
    return nullptr;
  }
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  if (tree_) {
    raw->propagate_enter(tree_);
    // The child may have been removed again by an enter callback.
    if (raw->parent_ == this && raw->tree_) raw->propagate_ready();
  }
  return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (child == nullptr || it == children_.end()) return nullptr;
  if (child->tree_) {
    child_exiting.emit(child);
    child->propagate_exit();
    // An exit callback may already have moved the child elsewhere.
    it = std::find_if(children_.begin(), children_.end(),
                      [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
  }
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void Node::move_child(Node* child, std::size_t index) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (child == nullptr || it == children_.end()) return;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

std::size_t Node::index() const {
  if (!parent_) return 0;
  for (std::size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return i;
  return 0;
}

Node* Node::find_child(std::string_view name, bool recursive) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (recursive)
      if (Node* found = c->find_child(name, true)) return found;
  }
  return nullptr;
}

Node* Node::get_node(std::string_view path) const {
  Node* at = const_cast<Node*>(this);
  while (at && !path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    at = part == ".." ? at->parent_ : at->find_child(part, false);
  }
  return at;
}

bool Node::is_ancestor_of(const Node* other) const {
  for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

void Node::queue_free() {
  if (queued_free_) return;
  queued_free_ = true;
  if (tree_) tree_->free_queue_.push_back({this, tracker_.token()});
}

void Node::add_to_group(std::string_view group) {
  if (!is_in_group(group)) groups_.emplace_back(group);
}

void Node::remove_from_group(std::string_view group) {
  std::erase_if(groups_, [group](const std::string& g) { return g == group; });
}

bool Node::is_in_group(std::string_view group) const {
  return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

ProcessMode Node::effective_process_mode() const {
  for (const Node* n = this; n; n = n->parent_)
    if (n->process_mode_ != ProcessMode::INHERIT) return n->process_mode_;
  return ProcessMode::PAUSABLE;
}

bool Node::can_process() const {
  if (!tree_) return false;
  switch (effective_process_mode()) {
    case ProcessMode::ALWAYS:
      return true;
    case ProcessMode::DISABLED:
      return false;
    case ProcessMode::WHEN_PAUSED:
      return tree_->paused();
    default:
      return !tree_->paused();
  }
}

std::shared_ptr<Tween> Node::create_tween() {
  if (!tree_) {
    log_warning("SCENE_TWEEN: '" + name_ + "' is not in a tree; its tween will not run");
    auto dead = std::make_shared<Tween>();
    dead->kill();
    return dead;
  }
  auto tween = tree_->create_tween();
  tween->bind_node(this);
  return tween;
}

namespace {

// The children as they are now, each with a token that expires if the child is destroyed, so a
// walk survives callbacks that add, remove or free nodes.
std::vector<std::pair<Node*, std::weak_ptr<void>>> snapshot_children(const Node& node) {
  std::vector<std::pair<Node*, std::weak_ptr<void>>> kids;
  kids.reserve(node.child_count());
  for (std::size_t i = 0; i < node.child_count(); ++i)
    kids.emplace_back(node.child(i), node.child(i)->tracker().token());
  return kids;
}

}  // namespace

void Node::propagate_enter(SceneTree* tree) {
  tree_ = tree;
  if (queued_free_) tree_->free_queue_.push_back({this, tracker_.token()});
  auto alive = tracker_.token();
  _enter_tree();
  tree_entered.emit();
  if (parent_) parent_->child_entered.emit(this);
  tree->node_added.emit(this);
  if (alive.expired() || tree_ != tree) return;  // removed by a callback
  for (auto& [c, token] : snapshot_children(*this)) {
    // Children added by the callbacks above have entered already.
    if (!token.expired() && c->parent_ == this && c->tree_ == nullptr) c->propagate_enter(tree);
    if (tree_ != tree) return;
  }
}

void Node::propagate_ready() {
  SceneTree* tree = tree_;
  for (auto& [c, token] : snapshot_children(*this)) {
    if (!token.expired() && c->parent_ == this && c->tree_ == tree) c->propagate_ready();
    if (tree_ != tree) return;
  }
  if (!ready_done_) {
    ready_done_ = true;
    _ready();
    ready.emit();
  }
}

void Node::propagate_exit() {
  auto kids = snapshot_children(*this);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Node* c = it->first;
    if (it->second.expired() || c->parent_ != this || c->tree_ == nullptr) continue;
    child_exiting.emit(c);
    if (!it->second.expired() && c->parent_ == this && c->tree_) c->propagate_exit();
  }
  _exit_tree();
  tree_exiting.emit();
  // Children added by the exit callbacks leave too, so no node stays in a tree above it.
  for (bool again = true; again;) {
    again = false;
    for (auto& [c, token] : snapshot_children(*this)) {
      if (c->tree_) {
        c->propagate_exit();
        again = true;
      }
    }
  }
  kill_bound_tweens();
  tree_ = nullptr;
}

void Node::kill_bound_tweens() {
  for (auto& w : bound_tweens_)
    if (auto t = w.lock()) t->kill();
  bound_tweens_.clear();
}

}  // namespace engine
