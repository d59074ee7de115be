// The resident roster: every resident as a card in a list with a search field and a filter,
// exactly one chosen, and the chosen one's detail beside the list. In the residents tab the
// detail is the dossier; mounted for one workplace (`PostRoster`) it is that workplace's posts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/value.hpp"
#include "engine/scene/frame_tasks.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/data/records.hpp"

namespace engine::ui {
class Button;
class Label;
class LineEdit;
class OptionButton;
}  // namespace engine::ui

namespace vellmar {

class PostSlots;
class ResidentCards;
class RosterHost;
class Village;

// What the roster and the post slots say of a resident.
namespace RosterTerms {
// The workplace: the contract, the guard post or the mine; -1 for none.
int job_site(const Village& village, const ResidentRecord& person);
// "MILITIA_REGULAR" on guard duty, the workplace's building title, else "ROSTER_IDLE".
std::string title_for(const Village& village, const ResidentRecord& person);
// At a mine: one of its candidates; elsewhere (and in the residents tab): no job and fit for duty.
bool available(Village& village, int site, const std::string& kind, const ResidentRecord& person);
// The card's tooltip by the page's kind.
std::string aptitude(const std::string& kind, const ResidentRecord& person);
// On the militia roster.
bool enlisted(const Village& village, std::int64_t id);
}  // namespace RosterTerms

class ResidentRoster : public engine::ui::VBoxContainer {
 public:
  // The filter's entries, in their order.
  static constexpr const char* FILTERS[4] = {"ROSTER_ALL", "ROSTER_IDLE", "ROSTER_EMPLOYED",
                                             "MILITIA_FILTER"};
  static constexpr float NARROW = 910.0f, LOW = 540.0f;
  static constexpr float LIST_LEAST = 180.0f;  // the list's height where little room is left

  ResidentRoster();
  ~ResidentRoster() override;

  // Builds the page and chooses a resident; with a site, the workplace's post roster.
  void mount(RosterHost& host, int site = -1, bool stacked = false);
  // Rebuilds the cards, the empty caption and the detail, keeping the list's scroll.
  void reload();
  // Shows the cards the search and the filter let through and moves the choice off a hidden one.
  void apply_filter();
  // Chooses a resident (-1: none).
  void choose(std::int64_t id);
  // The drag payload of a card (post mode): {"staff_site", "resident"}.
  engine::Value start_drag(engine::ui::vec2 at, std::int64_t id);
  void show_detail();

  RosterHost* host = nullptr;
  int site = -1;
  std::string kind;
  std::int64_t selected = -1;
  // Resident id -> card, in the order of the village's people.
  std::vector<std::pair<std::int64_t, engine::ui::Button*>> cards;
  ResidentCards* studio = nullptr;
  engine::ui::LineEdit* search = nullptr;
  engine::ui::OptionButton* filter = nullptr;
  engine::ui::ScrollContainer* list_scroll = nullptr;
  engine::ui::VBoxContainer* list = nullptr;
  engine::ui::VBoxContainer* detail = nullptr;
  engine::ui::Label* notice = nullptr;
  engine::ui::Label* empty_caption = nullptr;
  engine::ui::Button* organize = nullptr;
  bool organize_pending = false;
  PostSlots* slots = nullptr;
  // The view state of the dossier's militia controls; a new choice clears it.
  engine::Value duty_view = engine::Value::object();
  // The dossier's message banner, and the message the next dossier shows in it.
  engine::ui::Label* feedback = nullptr;
  std::string feedback_text;

  Village& sim();
  bool post_mode() const { return site >= 0; }
  // The card of a resident, null when none.
  engine::ui::Button* card_of(std::int64_t id) const;
  bool card_visible(std::int64_t id) const;
  // Scrolls the card into view when it is shown.
  void scroll_to(std::int64_t id);

 protected:
  void _layout_children() override;

 private:
  void build_arrival(engine::ui::Control* parent);
  // The residents tab's list ends where the book's page does, so that every card can be reached
  // by turning the list alone, with the dossier beside it in sight.
  void _fit_list_to_page();
  void _show_selection();
  engine::FrameTasks tasks_{*this};
  // The detail pane's previous content, kept to the end of the frame: a press inside it may be
  // what redraws it.
  std::vector<std::unique_ptr<engine::Node>> retired_;
  // What the search reads of each card (its label and trait), made with the cards.
  std::vector<std::string> search_texts_;
};

}  // namespace vellmar
