// The paged action dialogue: the page's choices, paging and running the chosen entry.
#include "game/vellmar/ui/kit/action_dialogue.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"

namespace vellmar {

// Keeps one flat list of entries and shows a window of it, PAGE_SIZE long, as a dialogue page. A
// conversation stores its text and entries, returns to the first window and plays the page. The
// pressed choice comes back through select as an id, which moves the window, leads to an entry's
// action or goes on to the base box.
ActionDialogue::ActionDialogue(std::string name) : framework::DialogueBox(std::move(name)) {}

int ActionDialogue::pages() const {
  const int n = static_cast<int>(entries_.size());
  // Rounds up: 9 entries give (9 + 3) / 4 = 3 pages. An empty list gives 3 / 4 = 0, raised to 1.
  return std::max(1, (n + PAGE_SIZE - 1) / PAGE_SIZE);
}

void ActionDialogue::conversation(std::string title, std::string message,
                                  std::vector<Entry> options) {
  heading_ = std::move(title);
  words_ = std::move(message);
  entries_ = std::move(options);
  offset_ = 0;
  show_choices();
}

void ActionDialogue::show_choices() {
  const int n = static_cast<int>(entries_.size());
  // set_entries leaves the offset alone, so a shorter list can put it past the end.
  if (offset_ < 0 || offset_ >= n) offset_ = 0;
  std::vector<framework::DialogueChoiceRecord> choices;
  for (int i = offset_; i < std::min(n, offset_ + PAGE_SIZE); ++i)
    choices.push_back({ENTRY_PREFIX + std::to_string(i), entries_[i].text, {}});
  if (n > PAGE_SIZE)
    choices.push_back({MORE_ID, engine::format(engine::tr("TOWN_DIALOG_PAGE"), {page(), pages()}),
                       {}});
  framework::DialoguePageRecord p;
  p.id = "action_page";
  p.speaker = heading_;
  p.text = words_;
  p.choices = std::move(choices);
  play({std::move(p)});
}

void ActionDialogue::select(const std::string& id) {
  // Tested before the prefix: MORE_ID begins with ENTRY_PREFIX too and would be refused below as a
  // bad number.
  if (id == MORE_ID) {
    offset_ += PAGE_SIZE;
    if (offset_ >= static_cast<int>(entries_.size())) offset_ = 0;
    show_choices();
    return;
  }
  const std::string_view prefix = ENTRY_PREFIX;
  if (id.compare(0, prefix.size(), prefix) != 0) {
    framework::DialogueBox::select(id);
    return;
  }
  const std::string_view digits = std::string_view(id).substr(prefix.size());
  int index = -1;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // from_chars takes a minus sign and stops at the first character that is no digit: "3x" fails on
  // the end, "-1" on the range.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || index < 0 ||
      index >= static_cast<int>(entries_.size())) {
    engine::log_warning("ACTION_DIALOGUE no entry for choice " + id);
    return;
  }
  // A copy: the action may start another conversation, which replaces the entries.
  const std::function<void()> action = entries_[static_cast<std::size_t>(index)].action;
  if (action) action();
}

}  // namespace vellmar
