// The dialogue box as a small menu: a titled message over the caller's choices, four to a page,
// with a paging choice when there are more. Greeting a pet, the people book's talk, the town's
// desks and the trail panels all speak through it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/dialogue/dialogue_box.hpp"

// The browser build's C library defines PAGE_SIZE as a macro (the WebAssembly memory page); the
// dialogue's own page size keeps its name.
#ifdef PAGE_SIZE
#undef PAGE_SIZE
#endif

namespace vellmar {

class ActionDialogue : public framework::DialogueBox {
 public:
  static constexpr int PAGE_SIZE = 4;
  // Choice ids: ENTRY_PREFIX and the entry's index in the whole list, and MORE_ID for paging.
  static constexpr const char* ENTRY_PREFIX = "action_";
  static constexpr const char* MORE_ID = "action_more";

  // One choice: the label shown and what choosing it does. The action closes the box itself
  // (usually with `dismiss`), opens another conversation, or leaves the page showing.
  // `key` names what the entry stands for where a panel draws the choices itself (a room kind
  // of the route map; empty for cancel).
  struct Entry {
    std::string text;
    std::function<void()> action;
    std::string key;
  };

  explicit ActionDialogue(std::string name = "ActionDialogue");

  // Shows `message` under `title` with `options`, from the first page.
  void conversation(std::string title, std::string message, std::vector<Entry> options);
  // Replaces the entries without showing them: for a panel that draws its own choices in the
  // box over an empty page and picks them with `select`.
  void set_entries(std::vector<Entry> options) { entries_ = std::move(options); }
  // Shows the page that starts at `offset`.
  void show_choices();
  // What the choice buttons call, and what panels call to pick an entry by index: MORE_ID turns
  // the page (after the last it returns to the first), ENTRY_PREFIX with an index runs that
  // entry's action without advancing or closing the box; an index outside the entries does
  // nothing but log. Any other id is the box's own selection.
  void select(const std::string& id) override;

  const std::vector<Entry>& entries() const { return entries_; }
  const std::string& heading() const { return heading_; }
  const std::string& words() const { return words_; }
  // The index of the first entry on the shown page; a multiple of PAGE_SIZE.
  int offset() const { return offset_; }
  // 1-based number of the shown page, and the number of pages (at least one).
  int page() const { return 1 + offset_ / PAGE_SIZE; }
  int pages() const;

 private:
  std::vector<Entry> entries_;
  std::string heading_;
  std::string words_;
  int offset_ = 0;
};

}  // namespace vellmar
