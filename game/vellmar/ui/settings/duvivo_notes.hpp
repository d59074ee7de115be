// The guide's notes: twenty-one fixed questions about how the village works, a grid of topic
// buttons and, for a chosen topic, the player's question and the guide's answer with a way back.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/containers.hpp"
#include "engine/ui/panel.hpp"

namespace engine::ui {
class BaseButton;
class Button;
}  // namespace engine::ui

namespace vellmar {

class DuvivoNotes : public engine::ui::VBoxContainer {
 public:
  // A topic: its key (the texts "ASK_" key "_TITLE", "_Q" and "_A") and its button's icon.
  struct Topic {
    std::string_view key, icon;
  };
  static const std::array<Topic, 21> TOPICS;
  // The guide's picture for the panel's title; none draws the title without it. The village
  // scene sets it once it can draw her.
  static std::function<engine::ui::TextureInfo()> guide_picture;

  // Builds the panel on the grid of topics.
  DuvivoNotes();

  // Recomputes the grid's columns (1 to 3, as many buttons as fit) and the up and down focus
  // links between the buttons; run after building and whenever the panel is resized.
  void layout_choices();
  // Shows the answer to the topic; the button is where the focus returns.
  void tell(std::string_view key, engine::ui::BaseButton* button);
  // Back from an answer to the grid, the focus on the topic just read.
  void back_to_topics();

  engine::ui::GridContainer* choices = nullptr;  // "Topics"
  engine::ui::VBoxContainer* answer = nullptr;   // hidden while the grid shows
  engine::ui::BaseButton* selected = nullptr;    // the topic button last pressed
  // The first topic button, for callers that move the focus onto the panel.
  engine::ui::BaseButton* first_topic() const;

 private:
  void build();
};

}  // namespace vellmar
