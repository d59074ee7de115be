// The quest journal's "today" section: what is worth doing today, a line each with an icon, a
// heading, a short explanation and, where it helps, a button.
#pragma once

#include <string>
#include <vector>

namespace engine::ui {
class Control;
class HBoxContainer;
}  // namespace engine::ui

namespace vellmar {

class Village;

// What the page asks of the scene that shows the journal.
class TodayHost {
 public:
  virtual ~TodayHost() = default;
  virtual Village& today_sim() = 0;
  virtual void claim_story(const std::string& id) = 0;
  // Switches the journal to a section ("河海鱼志", "委托", ...).
  virtual void journal_select(const std::string& section) = 0;
  // The journal's track toggle for a story, added to `parent`.
  virtual void track_button(engine::ui::Control* parent, const std::string& id) = 0;
};

namespace TodayJournal {

// Adds the day's card ("TodaySuggestions") to `parent`.
void populate(TodayHost& host, engine::ui::Control* parent);
// One line: the icon of an item or building, the heading over the explanation; the row is
// returned so that a pill or a button can end it.
engine::ui::HBoxContainer* row(engine::ui::Control* parent, const std::string& icon,
                               const std::string& title, const std::string& description);
// A story's line: its title and directions, its progress over its target, and the claim or the
// track toggle.
void show_story(TodayHost& host, engine::ui::Control* parent, const std::string& id,
                const std::string& icon);
// The first fish of the journal's order not yet in the fish guide that can be hooked now; "".
std::string new_catch(const Village& sim);
// The key explaining the inn line, given the inn sites and whether the guests come today.
std::string guest_tip(Village& sim, const std::vector<int>& inns, bool today);

}  // namespace TodayJournal

}  // namespace vellmar
