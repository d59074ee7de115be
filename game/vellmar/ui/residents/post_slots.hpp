// A workplace's posts beside the post roster's list: one slot per post, the assign and release
// buttons, at a mine the pick a new miner takes along, the wage and shift hours and the upgrade
// link. Every change goes through the contract rule or the mine's rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/containers.hpp"
#include "game/vellmar/data/records.hpp"

namespace engine::ui {
class Button;
class Label;
class OptionButton;
}  // namespace engine::ui

namespace vellmar {

class ResidentRoster;
class StaffPicture;
class Village;

class PostSlots : public engine::ui::VBoxContainer {
 public:
  explicit PostSlots(ResidentRoster& roster);

  // The staff in their order (at a mine its miners' table), and how many posts there are.
  static std::vector<std::int64_t> staff(const Village& village, int site, const std::string& kind);
  static int capacity(const Village& village, int site, const std::string& kind);
  // A mine's seat map: resident id as text -> seat, kept on the scene, never saved.
  static std::string seat_map_name(int site) { return "mine_seats_" + std::to_string(site); }

  void draw_slots();
  void _update_assign_button();
  void _update_seats();
  void slot_click(std::int64_t occupant, int seat);
  void _mine_action(int vacancy);
  void _release_selected();
  void upgrade();
  void assign(std::int64_t id, int seat);
  void change_job(std::int64_t id, bool release, int seat = 0, bool allow_exchange = false);

  // One entry per seat: the resident's record or an empty one.
  std::vector<ResidentRecord> occupants;
  std::vector<engine::ui::Button*> seat_buttons;
  std::vector<engine::Value> picks;  // the mine's pick options
  engine::ui::Button* assign_button = nullptr;
  engine::ui::Button* release_button = nullptr;
  engine::ui::OptionButton* pick_list = nullptr;
  // The live picture of the workplace and its staff; none where the scene draws none.
  StaffPicture* stage = nullptr;

 private:
  bool mine() const;
  std::int64_t seat_of(std::int64_t id) const;
  std::string current_pick(std::int64_t id) const;
  const engine::Value* chosen_pick() const;
  bool ready() const;
  ResidentRoster& roster_;
};

}  // namespace vellmar
