// The journal's "today" section: the fair, the inn's guests, a new fish, the next ascent, a
// village goal and a side errand (both rotating with the day) and the commissions, in order.
#include "game/vellmar/ui/quests/today_journal.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::TodayJournal {

namespace ui = engine::ui;
using engine::Value;

namespace {

// Fills one card with suggestions for the day, each drawn from the village's present state and
// left out when it doesn't apply. populate() sets the order; row() lays out a line and returns it,
// so the caller can name it and append a pill or button, and show_story() does this for quest
// stories. guest_tip() and new_catch() decide what to say and build no controls. Button presses go
// back through the host, and nothing here writes to the quest book. An item without a catalogue
// name appears under its own id.
std::string item_name(std::string_view item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() ? std::string(item) : it->second;
}

// Of the ids, those open now; the one at the day's index among them, or "".
template <std::size_t N>
std::string rotating(const Village& sim, const std::array<std::string_view, N>& ids) {
  std::vector<std::string> open;
  for (const std::string_view id : ids)
    if (Quests::story_open(sim, id)) open.emplace_back(id);
  if (open.empty()) return {};
  // The index counts the open ids, not the whole array: with two open, day 10 gives 0 and day 11
  // gives 1. When an id opens or closes the same day can land on another one. The empty case must
  // return earlier, or this would divide by zero.
  return open[std::size_t(sim.day % std::int64_t(open.size()))];
}

constexpr std::array<std::string_view, 3> VILLAGE_GOALS = {"road_link", "workshop_link",
                                                           "inn_trade"};
// Matched to VILLAGE_GOALS by position, so both arrays must be reordered or extended together.
constexpr std::array<std::string_view, 3> GOAL_ICONS = {"stone", "freight", "inn"};
// The order here is the order of the daily turn among the errands that are open.
constexpr std::array<std::string_view, 14> SIDE_ERRANDS = {
    "hearth_meal", "gift",     "waterworks", "pasture_build", "bigger_pack",
    "miner",       "apprentice", "library",  "trade",         "commons",
    "errand",      "ridge_forage", "ridge_caches", "ridge_fish"};

}  // namespace

ui::HBoxContainer* row(ui::Control* parent, const std::string& icon, const std::string& title,
                       const std::string& description) {
  ui::HBoxContainer* line = SheetKit::row(parent);
  line->add_theme_constant_override("separation", 12);
  SheetKit::icon_tile(line, icon, 44, 36);
  auto* text = line->add_child(std::make_unique<ui::VBoxContainer>("Text"));
  // The text column takes the spare width, so whatever a caller appends lands at the right edge.
  text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  SheetKit::label(text, title, 16, SheetKit::TITLE_INK)->set_name("Heading");
  ui::Label* body = SheetKit::label(text, description, 14, HudArt::INK);
  body->set_name("Explanation");
  body->set_autowrap(true);
  return line;
}

// Adds nothing for an id the story table doesn't hold. Otherwise the line carries the progress and
// one button, to claim or to track.
void show_story(TodayHost& host, ui::Control* parent, const std::string& id,
                const std::string& icon) {
  const Quests::StoryRow* story = Quests::STORIES().find(id);
  if (story == nullptr) return;
  Village& sim = host.today_sim();
  ui::HBoxContainer* line = row(parent, icon, story->title, story->directions);
  line->set_name("Story_" + id);
  const std::int64_t target = story->target;
  // Held at the target, so a counter of 7 against 3 reads "3 / 3" and, being equal, turns the pill
  // jade.
  const std::int64_t progress = std::min(Quests::progress(sim, story->counter), target);
  SheetKit::pill(line, engine::format("%d / %d", {progress, target}),
                 progress >= target ? "jade" : "muted")
      ->set_name("Progress");
  if (Quests::story_done(sim, id)) {
    // The handler copies the id but refers to the host, which must therefore outlive the page's
    // buttons.
    SheetKit::small_button(line, engine::tr("JOURNAL_CLAIM_REWARD"),
                           [&host, id] { host.claim_story(id); }, "jade")
        ->set_name("Claim");
  } else {
    host.track_button(line, id);
  }
}

// Returns the first fish in the journal's order that is both missing from the guide and catchable
// now, or "" if there is none. With no quest book or no guide in it, each fish counts as new.
std::string new_catch(const Village& sim) {
  const Value order = Fishing::journal_order(sim);
  const Value* book = engine::find(sim.player, "quests");
  const Value* guide = book ? engine::find(*book, "guide") : nullptr;
  const Value* ids = engine::find(order, "ids");
  if (!ids || !ids->is_array()) return {};
  for (const Value& v : *ids) {
    const std::string fish = v.get<std::string>();
    if (guide && engine::find(*guide, fish)) continue;
    if (Fishing::can_catch(sim, fish)) return fish;
  }
  return {};
}

// Returns a translation key, not a text. It sums up all the inns in one answer: the first
// reachable one with its shop open and something left to sell decides at once, and the rest is
// settled after the loop from the counts.
std::string guest_tip(Village& sim, const std::vector<int>& inns, bool today) {
  // Closing time matters for today's visit alone; tomorrow's guests can still be prepared for at
  // night. The timeline is a fraction of the day, so 0.5 compares as hour 12.
  if (today && Calendar::timeline(sim.clock) * 24.0 >= Inn::SHOP_CLOSE) return "TODAY_CLOSED";
  int active = 0, reachable = 0;
  bool could_sell = false;
  for (const int site : inns) {
    const BuildingRecord* inn = sim.house(site);
    // An inn without an "active" entry counts as running.
    if (inn == nullptr || !engine::get_bool(*inn, "active", true)) continue;
    ++active;
    if (cached_route(sim, sim.manor_site, site, true).empty()) continue;
    ++reachable;
    if (today) {
      const Value* stay = engine::find(*inn, "stay");
      // A stay left from an earlier day says nothing about today's guests, so the inn is then
      // judged by its shop. If each room of today's stay has goods above zero the inn is skipped,
      // though it has already counted as active and reachable.
      if (stay && engine::get_int(*stay, "day") == sim.day) {
        bool all_bought = true;
        if (const Value* rooms = engine::find(*stay, "rooms"); rooms && rooms->is_array())
          for (const Value& room : *rooms) all_bought = all_bought && engine::get_real(room, "goods") > 0;
        if (all_bought) continue;
      }
    }
    if (engine::get_bool(*inn, "shop_open")) return "TODAY_STOCK";
    could_sell = true;
  }
  // From the broadest reason to the narrowest: no inn running, none that can be reached, then a
  // closed shop that could still sell. What remains is that each reachable inn is sold out.
  if (active == 0) return "TODAY_INN_PAUSED";
  if (reachable == 0) return "INN_NO_PATH";
  return could_sell ? "TODAY_SHOP" : "TODAY_BOUGHT";
}

void populate(TodayHost& host, ui::Control* parent) {
  Village& sim = host.today_sim();
  ui::VBoxContainer* card = SheetKit::card(parent, Calendar::date_text(sim.day));
  card->set_name("TodaySuggestions");
  card->add_theme_constant_override("separation", 14);
  // 1. The fair of the season: open today, or coming within three days with nothing deposited.
  const std::int64_t season = Calendar::season(sim.day), season_day = Calendar::season_day(sim.day);
  // Taking the remainder twice keeps the index within 0 to 3 even below zero: -1 % 4 is -1, plus 4
  // is 3.
  const std::string good(Quests::FAIR_GOODS[std::size_t(((season % 4) + 4) % 4)]);
  const std::string fair = Calendar::fair_name(season);
  // Once today's fair has been attended the line goes away: the branch below stops at day 13, and
  // the fair is held on day 14.
  if (Quests::fair_open(sim) && Quests::count(sim, "fair_last") != sim.day) {
    row(card, good, fair, engine::format(engine::tr("TODAY_FAIR"), {item_name(good)}))
        ->set_name("Fair");
  } else if (season_day >= 11 && season_day <= 13 &&
             Quests::count(sim, "fair_deposit_" + std::to_string(season)) == 0) {
    // Day 11 reads as 3 days ahead and day 13 as 1. The deposit is counted under the season's full
    // number, so last year's does not hide this year's line.
    row(card, good, fair,
        engine::format(engine::tr("TODAY_FAIR_SOON"), {14 - season_day, item_name(good)}))
        ->set_name("Fair");
  }
  // 2. The inn's guests, today or tomorrow.
  const std::vector<int> inns = sim.sites("inn");
  if (!inns.empty()) {
    const std::int64_t visit = Inn::visit_day(sim.day);
    // Visits further off than tomorrow get no line.
    if (visit == sim.day || visit == sim.day + 1) {
      const bool today = visit == sim.day;
      row(card, "inn", engine::tr(today ? "TODAY_GUEST" : "TOMORROW_GUEST"),
          engine::tr(guest_tip(sim, inns, today)))
          ->set_name("Guests");
    }
  }
  // 3. A fish the guide does not hold yet, biting now.
  if (const std::string fish = new_catch(sim); !fish.empty()) {
    ui::HBoxContainer* line = row(card, fish, engine::format(engine::tr("TODAY_FISH"),
                                                             {item_name(fish)}),
                                  Fishing::habitat(fish));
    line->set_name("NewFish");
    SheetKit::small_button(line, engine::tr("JOURNAL_FISH"),
                           [&host] { host.journal_select("河海鱼志"); });
  }
  // 4. The next ascent of the mountain.
  const std::string ascent = Quests::next_ascent(Quests::progress(sim, "depth"));
  if (!ascent.empty() && Quests::story_open(sim, ascent)) show_story(host, card, ascent, "wood_pick");
  // 5. A village goal and 6. a side errand, each turning with the day.
  if (const std::string goal = rotating(sim, VILLAGE_GOALS); !goal.empty()) {
    // The goal came out of this same array, so the search finds it and the position is valid for
    // the icons.
    const auto at = std::find(VILLAGE_GOALS.begin(), VILLAGE_GOALS.end(), goal);
    show_story(host, card, goal, std::string(GOAL_ICONS[std::size_t(at - VILLAGE_GOALS.begin())]));
  }
  if (const std::string errand = rotating(sim, SIDE_ERRANDS); !errand.empty())
    show_story(host, card, errand, "pack_cloth");
  // 7. The commissions, always last.
  const Value* book = engine::find(sim.player, "quests");
  const Value* active = book ? engine::find(*book, "active") : nullptr;
  // A missing, empty or non-object entry all mean that no commission is accepted.
  const bool accepted = active && active->is_object() && !active->empty();
  // Added without a condition, so the card has at least this line on a day when nothing else
  // applies.
  ui::HBoxContainer* line = row(card, "copper", engine::tr("JOURNAL_COMMISSIONS"),
                                engine::tr(accepted ? "TODAY_FINISH" : "TODAY_POSTS"));
  line->set_name("Commissions");
  if (accepted)
    SheetKit::small_button(line, engine::tr("JOURNAL_COMMISSIONS"),
                           [&host] { host.journal_select("委托"); });
}

}  // namespace vellmar::TodayJournal
