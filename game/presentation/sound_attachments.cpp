// Button clicks, voice blips and dialogue ducking, connected node by node.
#include "game/presentation/sound_attachments.hpp"

#include <cstdint>

#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/presentation/sounds.hpp"

namespace game {

namespace {
// Follows nodes into and out of a tree and turns their signals into calls on the sounds module.
// Each attached node owns one entry in links_, whose scoped connections end when the entry is
// erased. A node's address serves as its sound id, so attaching and detaching name the same
// dialogue box.
ObjectId id_of(const engine::Node* node) {
  return static_cast<ObjectId>(reinterpret_cast<std::uintptr_t>(node));
}
}  // namespace

SoundAttachments::SoundAttachments(SoundsModule& sounds, engine::SceneTree& tree)
    : sounds_(sounds) {
  // Listens before walking the existing tree; a node met by both routes is attached once, since
  // _attach skips nodes already in links_.
  added_ = tree.node_added.connect([this](engine::Node* node) { _attach(node); });
  _attach_tree(tree.root());
}

SoundAttachments::~SoundAttachments() {
  // Stops new arrivals first, so the loop below empties a map that no longer grows.
  added_.disconnect();
  while (!links_.empty()) _detach(links_.begin()->first);
}

void SoundAttachments::_attach_tree(engine::Node* node) {
  _attach(node);
  for (std::size_t i = 0; i < node->child_count(); ++i) _attach_tree(node->child(i));
}

void SoundAttachments::_attach(engine::Node* node) {
  auto* button = dynamic_cast<engine::ui::BaseButton*>(node);
  auto* box = dynamic_cast<framework::DialogueBox*>(node);
  if ((!button && !box) || links_.count(node)) return;
  Links& links = links_[node];
  if (button) {
    links.connections.emplace_back(button->button_up.connect([this, button] {
      sounds_.button_released(!button->disabled(), button->pressed.size() > 0,
                              button->toggle_mode());
    }));
  }
  if (box) {
    links.dialogue = true;
    links.connections.emplace_back(
        box->letter_spoken.connect([this](const std::string& person, std::uint32_t letter) {
          sounds_.speak(person, letter);
        }));
    links.connections.emplace_back(box->visibility_changed.connect(
        [this, box] { sounds_.sync_dialogue(id_of(box), box->is_visible_in_tree()); }));
    // A box that is already visible sends no change signal on joining, so its present state is
    // reported once here.
    sounds_.sync_dialogue(id_of(box), box->is_visible_in_tree());
  }
  links.connections.emplace_back(node->tree_exiting.connect([this, node] { _detach(node); }));
}

void SoundAttachments::_detach(engine::Node* node) {
  auto it = links_.find(node);
  if (it == links_.end()) return;
  // Copied out because the erase destroys the entry that holds the flag.
  const bool dialogue = it->second.dialogue;
  links_.erase(it);
  if (dialogue) sounds_.forget_dialogue(id_of(node));
}

}  // namespace game
