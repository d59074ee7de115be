// Ties the sounds module to a scene tree: every button that joins it clicks when released, and
// every dialogue box speaks in blips and ducks the music while it is visible.
#pragma once

#include <map>
#include <vector>

#include "engine/core/signal.hpp"

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

namespace game {

class SoundsModule;

class SoundAttachments {
 public:
  // Attaches everything already in `tree` and whatever joins it later. Both must outlive this.
  SoundAttachments(SoundsModule& sounds, engine::SceneTree& tree);
  // Detaches every object, so no dialogue box stays in the music's visible set.
  ~SoundAttachments();
  SoundAttachments(const SoundAttachments&) = delete;
  SoundAttachments& operator=(const SoundAttachments&) = delete;

  // Objects attached now (buttons and dialogue boxes in the tree).
  std::size_t attached() const { return links_.size(); }

 private:
  struct Links {
    std::vector<engine::ScopedConnection> connections;
    bool dialogue = false;
  };
  void _attach_tree(engine::Node* node);
  void _attach(engine::Node* node);
  void _detach(engine::Node* node);

  SoundsModule& sounds_;
  std::map<engine::Node*, Links> links_;
  engine::ScopedConnection added_;
};

}  // namespace game
