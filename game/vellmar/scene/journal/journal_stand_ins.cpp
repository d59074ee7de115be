// Stand-ins for the letters, the commission card and today's suggestions that the quest journal
// calls; the issues that write those subsystems replace them.
#include "game/vellmar/scene/journal/journal_stand_ins.hpp"

#include <algorithm>
#include <tuple>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

// --- Today's suggestions (stand-in of the quest rules' day journal) ----------------------------

namespace TodayJournal {

// Fills one card, dated today, with up to three kinds of row: a fish to catch, the next story and
// the accepted commissions. A row with nothing to say is left out. The buttons capture the scene
// by reference, so it must outlive them.
void populate(VillageScene& scene, ui::Control* parent) {
  Village& sim = scene.sim();
  const QuestBookRules& rules = scene.quest_card->rules;
  auto* card = SheetKit::card(parent, Calendar::date_text(sim.day));
  // A fish biting now that the fish guide does not hold yet.
  const engine::Value order = Fishing::journal_order(sim);
  // A player record without "quests" leaves book null; the guide and the commissions below then
  // count as absent.
  const engine::Value* book = engine::find(sim.player, "quests");
  const engine::Value* guide = book ? engine::find(*book, "guide") : nullptr;
  const engine::Value* available = engine::find(order, "available");
  if (available && available->is_array())
    for (const engine::Value& id : *available) {
      const std::string fish = id.get<std::string>();
      // Without a guide no fish counts as known, so the first available one is suggested.
      if (guide && engine::find(*guide, fish)) continue;
      // A fish missing from the name table is shown by its id.
      const auto name = Catalog::NAMES().find(fish);
      auto* row = SheetKit::row(card);
      SheetKit::label(row,
                      engine::format(engine::tr("TODAY_NEW_FISH"),
                                     {name != Catalog::NAMES().end() ? name->second : fish}),
                      14)
          ->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      SheetKit::small_button(row, "JOURNAL_FISH", [&scene] { scene.journal_select("河海鱼志"); });
      // One suggestion is enough: if the first available fish is known and the next two are new,
      // the second is shown and the third is not.
      break;
    }
  // The next open story: the main line first.
  std::string next;
  // Keeps the first id and ignores the rest. Side stories are asked for only when no main story is
  // open.
  for (const std::string& id : Quests::open_stories_by_kind(sim, "main"))
    if (next.empty()) next = id;
  if (next.empty())
    for (const std::string& id : Quests::open_stories_by_kind(sim, "side"))
      if (next.empty()) next = id;
  if (const auto s = rules.story(next)) {
    auto* row = SheetKit::row(card);
    auto* text = row->add_child(std::make_unique<ui::VBoxContainer>("Story"));
    text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    SheetKit::label(text, s->title, 15);
    SheetKit::label(text, s->directions, 13, HudArt::MUTED)->set_autowrap(true);
    // A finished story offers its reward, any other a tracking button. The claim goes through the
    // scene's claim_story, so notice, sound and rebuild are the same as on the stories sheet.
    if (Quests::story_done(sim, next)) {
      auto* b = SheetKit::small_button(
          row, "JOURNAL_CLAIM_REWARD", [&scene, next] { scene.claim_story(next); }, "jade");
      b->set_custom_minimum_size(scene._quest_btn_size());
    } else {
      scene.track_button(row, next);
    }
  }
  // The accepted commissions.
  const engine::Value* active = book ? engine::find(*book, "active") : nullptr;
  // The row is left out when the record is missing, is not an object or has no entries; otherwise
  // it gives the number of entries.
  if (active && active->is_object() && !active->empty()) {
    auto* row = SheetKit::row(card);
    SheetKit::label(row, engine::format(engine::tr("TODAY_COMMISSIONS"), {active->size()}), 14)
        ->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    SheetKit::small_button(row, "JOURNAL_COMMISSIONS", [&scene] { scene.journal_select("委托"); });
  }
}

}  // namespace TodayJournal

}  // namespace vellmar
