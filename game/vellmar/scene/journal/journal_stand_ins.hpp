// Stand-ins for what the quest journal asks of the quest rules and the pages around it, each
// marked with the subsystem that will build it: the story catalogue, claims, the letters in the
// mailbox's order (quests, mail and story direction), the commission card and today's
// suggestions (quests, mail and story direction).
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
class QuestBookStandIn;

// The quest rules the journal calls (stand-in of the quest rules'), over the story table and
// the quest book; "claimed" is kept as the list of claimed ids the other screens read.
namespace QuestBook {
// A story of the catalogue: title, prior story, counter key, target, directions, reward.
struct StoryRow {
  std::string id, title, prior, counter;
  std::int64_t target = 1;
  std::string directions;
  std::int64_t reward = 0;
};
// The catalogue in table order, texts in the current language.
std::vector<StoryRow> STORIES();
// The claimed ids, whether the book keeps them as a list or as id -> day.
bool claimed(const engine::Value& book, std::string_view id);
std::vector<std::string> claimed_ids(const engine::Value& book);
// The story's counter has reached its target (at least 1); false for an id not in the catalogue.
bool story_done(Village& sim, const QuestBookStandIn& rules, std::string_view id);
// Training "guided", guide step below 4 and no first sale yet.
bool opening_guide_active(const Village& sim, const QuestBookStandIn& rules);
// Refuses a story outside the catalogue, not open or whose counter is below its target (a target
// of 0 is met at once); otherwise records the claim, pays the reward as income "other", stops
// tracking it (a manually tracked depth story moves on to the next open one) and settles the
// tracked id.
bool claim(Village& sim, const QuestBookStandIn& rules, std::string_view id);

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
