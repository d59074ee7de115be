// The small resident cards the management pages list residents with: a photographed portrait
// beside the name, trait, workplace, duty and skill. Portraits are taken one at a time on a
// hidden bust studio and kept as still pictures, so a list costs one render per resident.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/frame_tasks.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/records.hpp"

namespace engine {
class Renderer;
}
namespace engine::ui {
class Button;
}

namespace vellmar {

class ResidentPreview;
class Village;

class ResidentCards : public engine::ui::Control {
 public:
  static constexpr engine::ui::vec2 PORTRAIT_SIZE{44, 50};

  ResidentCards();
  ~ResidentCards() override;

  // Keeps the village and adds a filler, out of the player's sight, under `parent`, with which it
  // lives.
  static ResidentCards* mount(engine::ui::Control* parent, Village& village);

  // Adds a picture of at least `pixels` under `parent` that gets the resident's portrait: at once
  // when taken, else once photographed; never without a display.
  engine::ui::TextureRect* add_portrait(engine::ui::Control* parent, std::int64_t person,
                                        engine::ui::vec2 pixels);
  // Fills a card's row: the framed portrait, then the name with its trait, the workplace and
  // duty, the skill and the militia badge.
  void fill(engine::ui::Control* row, const ResidentRecord& person, const std::string& status,
            const std::string& skill, bool selected = false, const std::string& post = "",
            bool volunteer = false);
  // Restyles a filled card as selected or not.
  static void set_selected(engine::ui::Button* card, bool chosen);
  // Drops a resident's portrait, so that the next request photographs the current look.
  void forget(std::int64_t person);

  // Finished portraits by resident, the residents waiting in the order first asked for, and
  // whether the photographing loop runs.
  std::map<std::int64_t, engine::ui::TextureInfo> portraits;
  struct Waiting {
    engine::ui::TextureRect* control = nullptr;
    std::weak_ptr<void> alive;
  };
  std::vector<std::pair<std::int64_t, std::vector<Waiting>>> portrait_queue;
  bool taking_portraits = false;
  // Residents put on the studio so far (one render each).
  int photographed = 0;

  // The studio, made on first use; null before.
  ResidentPreview* studio() const { return studio_; }
  // Copies the studio's picture into a texture of its own: none when the studio has no picture,
  // an empty one when the copy is empty. The renderer's copy unless replaced.
  std::function<std::optional<engine::ui::TextureInfo>(ResidentPreview&)> copy_picture;

 private:
  void start();
  void next();
  void photograph(std::int64_t id);
  void stop();
  bool on_stage() const;

  Village* sim_ = nullptr;
  ResidentPreview* studio_ = nullptr;
  engine::FrameTasks tasks_{*this};
  std::vector<engine::TextureId> owned_;
  engine::Renderer* renderer_ = nullptr;
};

}  // namespace vellmar
