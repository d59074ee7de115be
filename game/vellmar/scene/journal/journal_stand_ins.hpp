// Stand-ins for what the quest journal asks of the quest rules and the pages around it, each
// marked with the subsystem that will build it: the letters in the mailbox's order, the
// commission card and today's suggestions (quests, mail and story direction).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"

namespace engine::ui {
class Control;
class HBoxContainer;
class VBoxContainer;
}  // namespace engine::ui

namespace vellmar {

class Village;
class VillageScene;

// What the journal asks of the letters (stand-in of the quest rules' letters), in the
// mailbox's order.
namespace QuestBook {
// One letter as the mailbox shows it.
struct LetterRecord {
  std::string key, title, sender, body, kind, track, action;
  std::int64_t day = 1, seq = 0, expire_day = 0;
  bool read = false, expired = false, actionable = false;
};
LetterRecord mail_entry(const Village& sim, std::string_view key);
// "all", "unread" (unread and unexpired) or "action" (actionable): unread and unexpired first,
// then actionable, then read, then expired; within a rank the newer day, then the higher
// sequence number first.
std::vector<std::string> sorted_mail_keys(const Village& sim, std::string_view filter = "all");
}  // namespace QuestBook

// The commission sheet's card (stand-in of the quest rules' commission sheet).
namespace CommissionSheet {
struct Card {
  engine::ui::VBoxContainer* card = nullptr;
  engine::ui::HBoxContainer* actions = nullptr;
};
// The accepted commission of the lane: its item, title, delivery line, carried count, fresh
// progress, deadline and reward badge in the action row.
Card order(engine::ui::Control* parent, VillageScene& scene, std::string_view lane,
           std::string_view id, bool wide = false);
// A leaf-style card; the returned column's parent is the card.
engine::ui::VBoxContainer* leaf(engine::ui::Control* parent, bool dark = false);
}  // namespace CommissionSheet

// Today's suggestions (stand-in of the quest rules' day journal): the date, a new fish biting
// now with a link to the atlas, the next open story to claim or track, and the accepted
// commissions with a link to their sheet.
namespace TodayJournal {
void populate(VillageScene& scene, engine::ui::Control* parent);
}  // namespace TodayJournal

}  // namespace vellmar
