// What the resident roster asks of the village scene that shows it: the village and its chosen
// resident, the scene's size, what the dossier leads to (the first household's home, the fitting
// window, the duty record, the book and the toolbar), and for a workplace's posts the player's
// reach, the walk to a mine, the scene's attached data and the register it lies in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/ui/geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/ui/residents/staff_picture.hpp"

namespace engine::ui {
class Control;
class ScrollContainer;
}  // namespace engine::ui

namespace vellmar {

class Village;

class RosterHost {
 public:
  virtual ~RosterHost() = default;
  virtual Village& sim() = 0;
  // The resident chosen in the residents tab; outlives the page.
  virtual std::int64_t& selected_person() = 0;
  virtual engine::ui::vec2 scene_size() const = 0;
  // The first household's visitor waits at the manor.
  virtual bool household_ready() = 0;
  // Starts placing a building of the kind, as choosing it in the catalogue does.
  virtual void choose_building(const std::string& kind) = 0;
  // Closes the book the page lies in.
  virtual void close_book() = 0;
  // The toolbar's short tip.
  virtual void show_tip(const std::string& text) = 0;
  // Opens the fitting window on the resident.
  virtual void show_fitting(std::int64_t id) = 0;
  // Opens the people book's duty record on the resident.
  virtual void open_duty_record(std::int64_t id) = 0;

  // Whether the player's avatar can act on the site (a mine is staffed in person).
  virtual bool in_reach(int site) = 0;
  // Closes the book and walks the avatar to the mine, whose posts open again with `id` chosen.
  virtual void visit_mine_post(int site, std::int64_t id) = 0;
  // Named data kept on the scene for as long as the scene lives, never saved; created empty.
  virtual engine::Value& attached(const std::string& name) = 0;
  // Inside the open register: shows the message in its banner and rebuilds its page (which
  // mounts a new post roster); false when the page lies in no register.
  virtual bool describe(const std::string& text) = 0;
  // The register's own scroll, when there is one.
  virtual engine::ui::ScrollContainer* register_scroll() = 0;
  // Where the register's page lives: the new post roster is looked up under it after a change.
  virtual engine::ui::Control* register_page() = 0;
  // Closes the register and opens the building window on the site's upgrade page.
  virtual void open_upgrade(int site) = 0;
  // The live picture of the workplace and its staff for the head of its posts: one occupant a
  // seat (an empty record for a vacant one), a miner's pick by id as text. None where the scene
  // draws no pictures of its own.
  virtual std::unique_ptr<StaffPicture> staff_stage(const std::string& kind, int level,
                                                    const std::vector<ResidentRecord>& occupants,
                                                    int today, const engine::Value& tools_by_id) {
    (void)kind, (void)level, (void)occupants, (void)today, (void)tools_by_id;
    return nullptr;
  }
};

}  // namespace vellmar
