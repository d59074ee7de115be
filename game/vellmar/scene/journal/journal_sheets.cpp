// Four sheets of the quest journal: the accepted commissions, the village's stories with the
// raid card at their head, the letters, and the guide's ledger of the opening.
#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/ui/town/commission_sheet.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/settings/duvivo_notes.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

// The look of a story card by its state.
struct StoryColours {
  // colours() fills these by position, so their order matters. Tile and border dress the reward
  // tile, bar fills the progress bar and badge backs the main or side mark.
  Color tile, border, bar, badge;
};
// The ready edge also colours the progress bar and the count of a story that can be claimed.
constexpr Color READY_TILE = Color::rgb8(0xeaf2e4), READY_EDGE = Color::rgb8(0x589a5d);
constexpr Color MAIN_TILE = Color::rgb8(0xfbf0d2), MAIN_EDGE = Color::rgb8(0xcf9c3d);
constexpr Color MAIN_BAR = Color::rgb8(0xc99430), MAIN_BADGE = Color::rgb8(0xd89c2e);
// Main stories have a heading colour of their own; the heading of the side stories borrows
// SIDE_BADGE.
constexpr Color MAIN_HEADING = Color::rgb8(0x9a6518);
constexpr Color SIDE_TILE = Color::rgb8(0xf1ead8), SIDE_EDGE = Color::rgb8(0xd2c4a6);
constexpr Color SIDE_BAR = Color::rgb8(0x9a8b7a), SIDE_BADGE = Color::rgb8(0x5c8f79);
constexpr Color BAR_TRACK = Color::rgb8(0xe6dcc6);

// Being ready overrides tile, border and bar but not the badge, so a ready main story turns green
// and still carries the gold badge of its kind.
StoryColours colours(bool ready, bool main) {
  const Color badge = main ? MAIN_BADGE : SIDE_BADGE;
  if (ready) return {READY_TILE, READY_EDGE, READY_EDGE, badge};
  return main ? StoryColours{MAIN_TILE, MAIN_EDGE, MAIN_BAR, badge}
              : StoryColours{SIDE_TILE, SIDE_EDGE, SIDE_BAR, badge};
}

// A thin bar from 0 to the goal.
void progress_bar(ui::Control* parent, std::int64_t n, std::int64_t goal, Color fill) {
  auto* bar = parent->add_child(std::make_unique<ui::HBoxContainer>("ProgressBar"));
  // No gap, so the filled and the empty part read as one bar.
  bar->add_theme_constant_override("separation", 0);
  bar->set_custom_minimum_size({0, 6});
  // The goal must be at least 1, since it is the divisor; _journal_stories raises it to 1 before
  // calling. With 3 of 4 the parts are 0.75 and 0.25, and 6 of 4 is held at 1.0.
  const float done = float(std::clamp<std::int64_t>(n, 0, goal)) / float(goal);
  auto* lit = bar->add_child(std::make_unique<ui::ColorRect>("Done", fill));
  auto* rest = bar->add_child(std::make_unique<ui::ColorRect>("Left", BAR_TRACK));
  lit->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  rest->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // Both parts expand, and the stretch ratios share the width between them, so the bar follows the
  // card's width without being drawn again.
  lit->set_stretch_ratio(done);
  rest->set_stretch_ratio(1.0f - done);
  // At either end one part has a ratio of 0; it is hidden so that it takes no room.
  lit->set_visible(done > 0.0f);
  rest->set_visible(done < 1.0f);
}

}  // namespace

// Gathers the lanes that hold a commission, puts them in order and adds a card for each. When
// there are none, a single card says so.
void VillageScene::_journal_commissions(ui::Control* parent) {
  const engine::Value& book = Quests::state(*sim_);
  const engine::Value* active = engine::find(book, "active");
  std::vector<std::string> lanes;
  if (active && active->is_object())
    for (const auto& [lane, entry] : active->items())
      if (entry.is_object() && !engine::get_text(entry, "id").empty()) lanes.push_back(lane);
  if (lanes.empty()) {
    auto* card = SheetKit::card(parent, engine::tr("JOURNAL_MARKET_POSTS"));
    SheetKit::label(card, engine::tr("JOURNAL_NO_POSTS"), 14, HudArt::MUTED)->set_autowrap(true);
    return;
  }
  // Daily before weekly, whatever order the record keeps them in.
  std::stable_sort(lanes.begin(), lanes.end(), [](const std::string& a, const std::string& b) {
    // Any two lanes other than "daily" compare as equal, and the stable sort keeps them in the
    // record's order: weekly, daily becomes daily, weekly.
    return a == "daily" && b != "daily";
  });
  for (const std::string& lane : lanes) {
    // Here active cannot be null, because lanes is filled from it and the empty case has returned.
    // The lane names are its own keys, so the lookup finds an entry.
    const std::string id = engine::get_text((*active)[lane], "id");
    const CommissionSheet::Card c = CommissionSheet::order(parent, *sim_, lane, id, size().x > 680);
    // c.card is the inside of the card; the notice dot belongs on the frame around it, which is
    // its parent.
    if (auto* frame = dynamic_cast<ui::Control*>(c.card->parent()))
      set_notice(frame, commission_ready(lane));
    // Commissions are tracked by lane and not by their own id, so the tracked value is "daily" or
    // "weekly" whatever the commission is.
    track_button(c.actions, lane);
  }
}

// Adds the raid card at the head of the stories, or nothing when no raid is due. Away from the
// village the card stays but explains that the player must return, in place of the button.
void VillageScene::journal_defense(ui::Control* parent) {
  const engine::Value& defense = Defense::state(*sim_);
  const std::int64_t due = engine::get_int(defense, "due");
  if (due <= 0) return;
  auto* card = SheetKit::card(parent, engine::tr("GOV_WATCH"));
  // SheetKit::card returns the inner box, so the name goes on its parent, the whole card.
  dynamic_cast<ui::Control*>(card->parent())->set_name("RaidCard");
  SheetKit::label(card, engine::format(engine::tr("COAST_NEXT_ALARM"), {due}), 14);
  // Any one of these counts as being away: the town, the manor, the coastal watch, an open village
  // or expedition book, or the pause book opened over an activity.
  const bool away = visiting_town() || (manor_stage && manor_stage->visible()) ||
                    coastal_watch != nullptr || (village_book && village_book->visible()) ||
                    expedition_book_open() || (book_is_pause_ && pause_over_activity);
  if (away) {
    SheetKit::label(card, engine::tr("GOV_WATCH_RETURN_VILLAGE"), 13, HudArt::MUTED)
        ->set_autowrap(true);
    return;
  }
  auto* b = SheetKit::small_button(
      card, "GOV_VISIT_FORT", [this] { travel_to_battle(); }, "jade");
  b->set_name("VisitFort");
  b->set_custom_minimum_size(_quest_btn_size());
  b->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
}

// Shows the raid card, the tally of claimed stories, then the open main stories and the open side
// stories. Within a kind, the stories with a reward waiting come first.
void VillageScene::_journal_stories(ui::Control* parent) {
  const QuestBookRules& rules = quest_card->rules;
  Village& v = *sim_;
  journal_defense(parent);
  const Quests::Catalogue<Quests::StoryRow>& catalogue = Quests::STORIES();
  int claimed = 0;
  // Counts over the whole catalogue, so the tally includes claimed stories that no longer have a
  // card below.
  for (const Quests::StoryRow& row : catalogue) claimed += Quests::claimed(v, row.id);
  SheetKit::label(
      parent,
      engine::format(engine::tr("JOURNAL_STORY_COUNT"), {claimed, std::int64_t(catalogue.size())}),
      14, HudArt::MUTED);
  for (const char* kind : {"main", "side"}) {
    std::vector<std::string> ids = Quests::open_stories_by_kind(v, kind);
    if (ids.empty()) continue;
    // Stable, so the order within both groups survives: a, b, c, d with b and d ready becomes b,
    // d, a, c.
    std::stable_partition(ids.begin(), ids.end(),
                          [&](const std::string& id) { return story_ready(id); });
    const bool main = std::string_view(kind) == "main";
    SheetKit::label(parent, engine::tr(main ? "JOURNAL_MAIN_STORIES" : "JOURNAL_SIDE_STORIES"), 17,
                    main ? MAIN_HEADING : SIDE_BADGE);
    for (const std::string& id : ids) {
      // An id for which the rules have no story is skipped, without a card.
      const auto s = rules.story(id);
      if (!s) continue;
      // A target of 0 or less is treated as 1, which also keeps progress_bar from dividing by
      // zero.
      const std::int64_t goal = std::max<std::int64_t>(1, s->target);
      const std::int64_t n = rules.progress(v, s->counter);
      // Settles the colours, the notice dot, the colour of the count, and whether the card offers
      // a claim or a tracking button.
      const bool ready = n >= goal;
      const StoryColours c = colours(ready, main);
      auto* body = CommissionSheet::leaf(parent);
      auto* card = dynamic_cast<ui::Control*>(body->parent());
      card->set_name("Story_" + id);
      set_notice(card, ready);
      auto* row = body->add_child(std::make_unique<ui::HBoxContainer>("Row"));
      row->add_theme_constant_override("separation", 12);
      // The reward tile: the copper with its amount in the corner.
      auto* tile = row->add_child(std::make_unique<ui::PanelContainer>("RewardTile"));
      tile->add_theme_stylebox_override("panel",
                                        SheetKit::flat_box(c.tile, c.border, 8, {6, 4}, 2));
      tile->set_tooltip_text(engine::format(engine::tr("QUEST_CASH_REWARD"), {s->reward}));
      tile->set_custom_minimum_size({54, 54});
      auto* coin = tile->add_child(std::make_unique<ui::TextureRect>("Coin"));
      coin->set_texture(HudArt::item_icon("copper"));
      coin->set_custom_minimum_size({34, 34});
      // Lies in the same panel as the coin, so it is drawn over it; the two alignments push it
      // into the lower right corner.
      auto* amount = SheetKit::label(tile, std::to_string(s->reward), 12, HudArt::INK);
      amount->set_horizontal_alignment(ui::HAlign::RIGHT);
      amount->set_vertical_alignment(ui::VAlign::BOTTOM);
      auto* text = row->add_child(std::make_unique<ui::VBoxContainer>("Text"));
      text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      text->add_theme_constant_override("separation", 4);
      auto* head = text->add_child(std::make_unique<ui::HBoxContainer>("Head"));
      head->add_theme_constant_override("separation", 8);
      auto* badge = head->add_child(std::make_unique<ui::PanelContainer>("KindBadge"));
      badge->add_theme_stylebox_override("panel", SheetKit::flat_box(c.badge, c.badge, 6, {7, 2}));
      SheetKit::label(badge, engine::tr(main ? "QUEST_KIND_MAIN" : "QUEST_KIND_SIDE"), 12,
                      HudArt::PEARL);
      SheetKit::label(head, s->title, 16)->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      // The count stops at the goal: 7 of 5 is shown as "5 / 5".
      SheetKit::label(head, engine::format("%d / %d", {std::min(n, goal), goal}), 14,
                      ready ? READY_EDGE : HudArt::INK)
          ->set_name("Count");
      progress_bar(text, n, goal, c.bar);
      SheetKit::label(text, s->directions, 13, HudArt::MUTED)->set_autowrap(true);
      if (ready) {
        auto* claim = SheetKit::small_button(
            row, "JOURNAL_CLAIM_REWARD", [this, id] { claim_story(id); }, "jade");
        claim->set_name("Claim_" + id);
        claim->set_custom_minimum_size(_quest_btn_size());
        claim->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
      } else {
        track_button(row, id)->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
      }
    }
  }
}

// Lists the mailbox with a button for each letter. The button in the head opens the mailbox as a
// whole, while a letter's button passes its key.
void VillageScene::_journal_letters(ui::Control* parent) {
  Village& v = *sim_;
  const engine::Value& book = Quests::state(v);
  auto* head = SheetKit::card(parent, engine::tr("JOURNAL_RESIDENT_MAIL"));
  auto* open = SheetKit::small_button(
      head, "MAILBOX_TITLE", [this] { open_mailbox(); }, "jade");
  open->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  const std::vector<std::string> keys = Quests::sorted_mail_keys(v, "all");
  if (keys.empty()) SheetKit::label(parent, engine::tr("JOURNAL_NO_LETTERS"), 14, HudArt::MUTED);
  for (const std::string& key : keys) {
    const Quests::LetterRecord r = Quests::shown_letter(Quests::mail_entry(v, key));
    // The tests run in order: an expired letter shows as expired whether it was read or not, and
    // one that asks for action shows that only once it has been read.
    const char* status = !r.read && !r.expired ? "MAILBOX_STATUS_UNREAD"
                         : r.expired           ? "MAILBOX_STATUS_EXPIRED"
                         : r.actionable        ? "MAILBOX_STATUS_ACTION"
                                               : "MAILBOX_STATUS_READ";
    auto* row = SheetKit::row(parent, !r.read && !r.expired);
    auto* b = row->add_child(std::make_unique<ui::Button>("Letter_" + key));
    b->set_text("[" + engine::tr(status) + "] " + r.title);
    HudArt::dress_button(b, false, {10, 5});
    b->pressed.connect([this, key] { open_mailbox(key); });
    // The escape is a full-width space, setting the date apart from the sender.
    SheetKit::label(row, r.sender + "\u3000" + Calendar::date_text(r.day), 13, HudArt::MUTED)
        ->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    // For these two letters the mail key is also the quest id, so one string serves the claimed
    // test and the tracking button. Once claimed, the button goes.
    if ((key == "survey" || key == "ferry") && !Quests::claimed(v, key)) track_button(row, key);
  }
  if (engine::has(book, "survey_start") && !Quests::claimed(v, "survey")) {
    // "survey_start" holds the sea_perch count from which the survey is reckoned. A start of 5 and
    // a count of 6 give 1; a count of 9 is held at 2, and one below the start gives 0.
    const std::int64_t caught = std::clamp<std::int64_t>(
        quest_card->rules.progress(v, "sea_perch") - engine::get_int(book, "survey_start"), 0, 2);
    SheetKit::label(parent, engine::format(engine::tr("JOURNAL_SURVEY_LINE"), {caught}), 14)
        ->set_name("SurveyLine");
  }
  refresh_notices();
}

// Builds the ledger and leaves its objective and chapter labels in members. update_task_journal()
// therefore runs last, when both are in place.
void VillageScene::_journal_guide(ui::Control* parent) {
  Village& v = *sim_;
  auto* card = SheetKit::card(parent, engine::tr("ASK_PLANS"));
  journal_objective = SheetKit::label(card, "", 15);
  journal_objective->set_autowrap(true);
  // The tracking button sits in the card's title band, after its caption.
  ui::Control* band = card->child_count() ? dynamic_cast<ui::Control*>(card->child(0)) : nullptr;
  // Also catches a card without children: band is null then, the cast fails, and the button goes
  // into the card itself.
  if (!dynamic_cast<ui::HBoxContainer*>(band)) band = card;
  std::string track;
  // The running opening guide comes first. After it, a guided player is offered the first of four
  // stories that is open and not done: with woodcraft done and storehouse open, that is
  // storehouse. Otherwise track stays empty and no button is added.
  if (Quests::opening_guide_active(v)) {
    track = "guide";
  } else if (engine::get_text(v.player, "training") == "guided") {
    for (const char* id : {"woodcraft", "storehouse", "dock", "trade"})
      if (track.empty() && Quests::story_open(v, id) && !Quests::story_done(v, id)) track = id;
  }
  if (!track.empty()) {
    SheetKit::spacer(band);
    track_button(band, track);
  }
  auto* chapters = card->add_child(std::make_unique<ui::FlowContainer>("Chapters"));
  chapters->set_separation(15, 6);
  // Appended in the order of OPENING_CHAPTERS, so a label's index is its chapter's index. This
  // relies on show_quest_journal having emptied the list first.
  for (const std::string_view key : OPENING_CHAPTERS)
    journal_chapters.push_back(SheetKit::label(chapters, engine::tr(std::string(key)), 14));
  parent->add_child(std::make_unique<DuvivoNotes>());
  update_task_journal();
}

}  // namespace vellmar
