// The village's story triggers: which system story or morning visit plays this frame, when the
// village is idle. Rows 5 to 10 play anywhere; rows 12 onward only near the manor gate, one a
// day, each using up the morning visit.
#include "game/vellmar/scene/stories/story_triggers.hpp"

#include <cmath>
#include <string>

#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Chooses at most one story or visit per call by walking an ordered table of rows.
// try_village_special_story gathers the facts about the gate and the morning, then runs the rows
// until one gives a verdict: no value passes to the next row, true means something played, and
// false ends the walk with nothing played. Most rows go through the story helpers to
// play_village_story, which builds the record, marks the seen key, spends the morning visit if
// asked and hands the record to the director. The seen keys in the village are what stop a row
// from playing again.
std::int64_t progress(VillageScene& s, std::string_view key) {
  return Quests::progress(s.sim(), key);
}
bool has_site(VillageScene& s, std::string_view kind) { return !s.sim().sites(kind).empty(); }
bool seen(VillageScene& s, std::string_view key) { return Quests::story_seen(s.sim(), key); }
std::int64_t deepest(VillageScene& s) { return progress(s, "depth"); }

// A story row: nothing when its seen key is marked or its condition fails. The seen key is read
// first, so a village that has seen its stories walks the table cheaply.
template <class Cond, class Ctx>
TriggerVerdict story(VillageScene& s, const char* id, Cond condition, Ctx ctx, const char* key = "",
                     bool consume = false) {
  // An empty key means the id itself is the seen key. Rows that tell one story several times pass
  // their own keys.
  if (seen(s, *key ? key : id) || !condition()) return std::nullopt;
  // The bool becomes a verdict, so a story that fails to build returns false and ends the walk for
  // this call instead of letting later rows try.
  return s.play_village_story(id, ctx(), key, consume);
}
template <class Cond>
TriggerVerdict story(VillageScene& s, const char* id, Cond condition) {
  return story(s, id, condition, [] { return Value::object(); });
}
template <class Cond, class Ctx>
TriggerVerdict gate_story(VillageScene& s, const char* id, Cond condition, Ctx ctx,
                          const char* key = "") {
  // Always spends the morning visit but does not check that one is left; the "away" row earlier in
  // the table does that, so rows using this helper must stay below it.
  return story(s, id, condition, ctx, key, true);
}
template <class Cond>
TriggerVerdict gate_story(VillageScene& s, const char* id, Cond condition) {
  return story(
      s, id, condition, [] { return Value::object(); }, "", true);
}

// The name, sex and look of a resident for the first-resident stories; "乡亲" for nobody.
Value villager(const Value* person) {
  if (!person)
    return {
        {"villager_name", "乡亲"}, {"villager_sex", "M"}, {"villager_appearance", Value::object()}};
  const Value* look = engine::find(*person, "appearance");
  const std::string sex = engine::get_text(*person, "sex");
  // A missing sex reads as "M" and a look that is not an object becomes an empty one, so the story
  // gets all three fields in the expected form.
  return {{"villager_name", engine::get_text(*person, "name")},
          {"villager_sex", sex.empty() ? "M" : sex},
          {"villager_appearance", look && look->is_object() ? *look : Value::object()}};
}

const Value* first_resident(VillageScene& s) {
  const Value& people = s.sim().people;
  return people.is_array() && !people.empty() ? &people[0] : nullptr;
}

const Value* first_contracted(VillageScene& s) {
  const Value& people = s.sim().people;
  if (!people.is_array()) return nullptr;
  for (const Value& p : people) {
    const Value* c = engine::find(p, "contract");
    // A contract counts when it is a number of 0 or more; a missing, non-numeric or negative one
    // means no contract.
    if (c && c->is_number() && engine::to_real(*c) >= 0) return &p;
  }
  return nullptr;
}

bool late_in_season(VillageScene& s, std::int64_t season) {
  return Calendar::season(s.sim().day) == season && Calendar::season_day(s.sim().day) >= 25;
}

bool holds_wool(VillageScene& s) {
  return count_item(s.sim(), "wool") > 0 || Pack::carried(s.sim().player, "wool") > 0;
}

TriggerVerdict skill_story(VillageScene& s, const TriggerFacts& f, bool rank_ten) {
  if (!f.can_visit) return std::nullopt;
  // Two neighbouring rows share this walk, one call for rank 10 and one for rank 5, and the first
  // skill with something to tell decides which speaks. Say the first skill is at 6, the second at
  // 10 and nothing is seen: the rank-10 call stops at the first skill, and the rank-5 call plays
  // it. On a later visit the first skill is passed over and the second plays its rank-10 story.
  for (const std::string_view skill : Skills::CAREER_SKILLS) {
    const int level = Skills::level(s.sim().player, skill);
    const std::string ten = "S27_" + std::string(skill) + "_10";
    if (level >= 10 && !seen(s, ten)) {
      if (!rank_ten) return std::nullopt;  // the rank-10 row of this skill plays first
      return s.play_village_story("S27", {{"skill", skill}, {"rank", 10}}, ten, true);
    }
    // One key serves all skills, so the rank-5 story is told once, while rank 10 has a key for
    // each skill.
    if (level >= 5 && !seen(s, "S27_rank5")) {
      if (rank_ten) return std::nullopt;  // the rank-5 row comes next in the walk
      return s.play_village_story("S27", {{"skill", skill}, {"rank", 5}}, "S27_rank5", true);
    }
  }
  return std::nullopt;
}

// Position is priority: the first row with a verdict wins, so moving a row changes which story is
// told when several are due.
const std::array<StoryTriggerRow, 32> ROWS{{
    {"hunter_visit",
     [](VillageScene& s, const TriggerFacts& f) -> TriggerVerdict {
       // There is no seen key here; the row keeps asking until the hunter is unlocked or no
       // morning visit can be had.
       if (!f.can_visit || s.sim().day < Hunter::DAY || Hunter::unlocked(s.sim()))
         return std::nullopt;
       s.welcome_hunter();
       return true;
     }},
    {"smith_visit",
     [](VillageScene& s, const TriggerFacts& f) -> TriggerVerdict {
       if (!f.can_visit || !Quests::has_mail(s.sim(), "copper_lesson") ||
           Quests::count(s.sim(), "smith_lesson") > 0)
         return std::nullopt;
       s.welcome_smith();
       return true;
     }},
    {"skip",
     [](VillageScene& s, const TriggerFacts&) -> TriggerVerdict {
       // False ends the walk, so a player whose training is "skip" gets the hunter and smith rows
       // above but nothing from the rows below.
       if (engine::get_text(s.sim().player, "training") == "skip") return false;
       return std::nullopt;
     }},
    {"business_opening",
     [](VillageScene& s, const TriggerFacts&) -> TriggerVerdict {
       if (s.try_business_opening()) return true;
       return std::nullopt;
     }},
    {"S28",
     [](VillageScene& s, const TriggerFacts&) {
       return story(s, "S28", [&] { return s.sim().wave >= 3 && progress(s, "defense") > 0; });
     }},
    {"S25",
     [](VillageScene& s, const TriggerFacts&) {
       const auto won = [&] { return progress(s, "first_battle_won") > 0; };
       return story(
           s, "S25",
           [&] {
             // A battle report still pending holds the story back; the row passes and is asked
             // again on a later call.
             const bool reported =
                 engine::find(Defense::state(s.sim()), "pending_report") != nullptr;
             return s.sim().wave >= 1 && !reported &&
                    (won() || progress(s, "first_battle_lost") > 0);
           },
           [&] {
             return Value{{"won", won()}};
           });
     }},
    {"S29",
     [](VillageScene& s, const TriggerFacts&) {
       return story(s, "S29", [&] { return has_site(s, "warehouse"); });
     }},
    {"S10",
     [](VillageScene& s, const TriggerFacts&) {
       return story(
           s, "S10", [&] { return has_site(s, "water_pestle") || has_site(s, "irrigator"); },
           [&] {
             // With both buildings standing, the water pestle is the one named.
             return Value{{"kind", has_site(s, "water_pestle") ? "water_pestle" : "irrigator"}};
           });
     }},
    {"S05",
     [](VillageScene& s, const TriggerFacts&) {
       return story(
           s, "S05", [&] { return first_resident(s) && has_site(s, "home"); },
           [&] { return villager(first_resident(s)); });
     }},
    {"S06",
     [](VillageScene& s, const TriggerFacts&) {
       // The progress count alone can open this row with nobody under contract; the context then
       // falls back to the first resident, and to the nameless villager if there is none.
       return story(
           s, "S06", [&] { return progress(s, "worker") > 0 || first_contracted(s); },
           [&] {
             const Value* worker = first_contracted(s);
             return villager(worker ? worker : first_resident(s));
           });
     }},
    {"away",
     [](VillageScene&, const TriggerFacts& f) -> TriggerVerdict {
       // The divider of the table: without a morning visit at the gate, false stops the walk
       // before the rows that would spend one.
       if (!f.can_visit) return false;
       return std::nullopt;
     }},
    {"S23",
     [](VillageScene& s, const TriggerFacts&) {
       const auto due = [&] { return engine::get_int(Defense::state(s.sim()), "due"); };
       return gate_story(
           s, "S23", [&] { return due() > 0; },
           [&] {
             return Value{{"due", due()}};
           });
     }},
    {"S26",
     [](VillageScene& s, const TriggerFacts&) {
       // The deeper mark is tested first. At a depth of 130 both this row and S22 qualify; this
       // one plays, and S22, still unseen, is left for a later visit.
       return gate_story(s, "S26", [&] { return deepest(s) >= 120; });
     }},
    {"S22",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, "S22", [&] { return deepest(s) >= 41; });
     }},
    {"S24",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, "S24", [&] { return has_site(s, "armory"); });
     }},
    {"S14_summer",
     [](VillageScene& s, const TriggerFacts&) {
       // S14 is told up to twice, once for each season, so each row has its own seen key; under
       // the shared id the first telling would block the second.
       return gate_story(
           s, "S14", [&] { return late_in_season(s, 0); },
           [] {
             return Value{{"season_hint", 0}};
           },
           "S14_summer");
     }},
    {"S14_winter",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(
           s, "S14", [&] { return late_in_season(s, 2); },
           [] {
             return Value{{"season_hint", 2}};
           },
           "S14_winter");
     }},
    {"S12",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(
           s, "S12", [&] { return has_site(s, "clinic") || progress(s, "rescued_once") > 0; },
           [&] {
             return Value{{"reason", has_site(s, "clinic") ? "clinic" : "rescue"}};
           });
     }},
    {"S08",
     [](VillageScene& s, const TriggerFacts&) {
       const auto bronze = [&] { return progress(s, "made_bronze") > 0; };
       return gate_story(
           s, "S08", [&] { return has_site(s, "kiln") || bronze(); },
           [&] {
             // Both stages share the key S08, so one of them is told and the other never is;
             // bronze already made takes precedence over a kiln.
             return Value{{"stage", bronze() ? "smelt" : "kiln"}};
           });
     }},
    {"S09",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, "S09", [&] { return has_site(s, "smith"); });
     }},
    {"S07",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(
           s, "S07", [&] { return has_site(s, "pasture") || has_site(s, "weaver"); },
           [&] {
             return Value{{"has_weaver", has_site(s, "weaver")}, {"has_wool", holds_wool(s)}};
           });
     }},
    {"S30",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, "S30", [&] { return progress(s, "made_pack") > 0; });
     }},
    {"S31",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, "S31", [&] { return progress(s, "daily") > 0; });
     }},
    {"S32",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, "S32", [&] { return progress(s, "gift") > 0; });
     }},
    {"S20",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, "S20",
                         [&] { return has_site(s, "mine") || progress(s, "miners") > 0; });
     }},
    {"S01",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, "S01", [&] { return Quests::has_mail(s.sim(), "timber_trade"); });
     }},
    {"S04",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, "S04", [&] { return Quests::has_mail(s.sim(), "first_craft"); });
     }},
    {"S11",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(
           s, "S11", [&] { return progress(s, "cooked_once") > 0; },
           [] {
             return Value{{"in_town", false}};
           });
     }},
    {"S13",
     [](VillageScene& s, const TriggerFacts&) -> TriggerVerdict {
       const std::string kind = s.next_workplace_visit();
       if (kind.empty()) return std::nullopt;
       // The key carries the kind, so the inn and the freight house each get a visit. If the story
       // cannot be built, false ends the walk and S13 stays unmarked by this row.
       if (!s.play_village_story("S13", {{"kind", kind}}, "S13_" + kind, true)) return false;
       Quests::mark_story_seen(s.sim(), "S13");
       return true;
     }},
    {"S27_10", [](VillageScene& s, const TriggerFacts& f) { return skill_story(s, f, true); }},
    {"S27_rank5", [](VillageScene& s, const TriggerFacts& f) { return skill_story(s, f, false); }},
    {"S19",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, "S19", [&] { return progress(s, "species") >= 7; });
     }},
}};

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

const std::array<StoryTriggerRow, 32>& story_trigger_rows() { return ROWS; }

bool VillageScene::try_village_special_story() {
  Village& v = *sim_;
  // Nothing starts before the intro is seen, or while a tab is open, a tool is in hand or a drag
  // is under way.
  if (!engine::get_bool(v.player, "intro_seen") || !tab.empty() || !tool_.empty() ||
      drag_in_progress())
    return false;
  TriggerFacts facts;
  facts.near_gate = distance(pioneer.point(), manor_gate()) < GATE_REACH;
  // Worked out once and shared by all rows of this walk; can_morning_visit is asked only when the
  // player is within reach of the gate.
  facts.can_visit = facts.near_gate && Quests::can_morning_visit(v);
  for (const StoryTriggerRow& row : ROWS) {
    // The test is whether the verdict holds a value, not whether it is true, so a false verdict
    // also stops here.
    if (const TriggerVerdict verdict = row.run(*this, facts)) return *verdict;
  }
  return false;
}

bool VillageScene::play_village_story(const std::string& story_id, const engine::Value& ctx,
                                      const std::string& seen_key, bool consume_morning) {
  if (!SystemStories::load(story_catalog_path)) return false;
  const engine::Value record = SystemStories::build(story_id, sim_.get(), ctx);
  // The request is logged before the record is checked, so the list also holds stories that came
  // out empty. Those return false with their key unmarked and the morning unspent.
  story_requests.push_back({story_id, ctx, seen_key.empty() ? story_id : seen_key});
  if (!record.is_object() || record.empty()) return false;
  // Marked before the director stages it: a story the director declines stays seen.
  Quests::mark_story_seen(*sim_, seen_key.empty() ? story_id : seen_key);
  if (consume_morning) Quests::consume_morning_visit(*sim_);
  // Without a director the story still counts as played: it is marked seen and the result is true.
  if (story_director) story_director->play_story(record);
  return true;
}

bool VillageScene::try_business_opening() {
  Village& v = *sim_;
  const engine::Value* pending = engine::find(v.player, "business_opening");
  // While the director is busy the pending opening is kept, so it is tried again on a later call.
  if (!pending || (story_director && story_director->active)) return false;
  const bool inn_seen = Quests::story_seen(v, "S13_inn");
  // The opening is dropped if the inn's visit was told, or if S13 is marked without the freight
  // key. With S13 and S13_freight both seen but not S13_inn, it can still play.
  if (inn_seen || (Quests::story_seen(v, "S13") && !Quests::story_seen(v, "S13_freight"))) {
    v.player.erase("business_opening");
    return false;
  }
  // Copied into a string of its own because the entry it points to is erased further down.
  std::string kind = pending->is_string() ? pending->get<std::string>() : std::string();
  if (v.sites(kind).empty()) {
    // If the named building is gone, the other of the pair stands in: a pending "restaurant" with
    // only an inn standing becomes "inn". With neither standing, the opening is dropped.
    kind = kind == "inn" ? "restaurant" : "inn";
    if (v.sites(kind).empty()) {
      v.player.erase("business_opening");
      return false;
    }
  }
  // Inn and restaurant share the key S13_inn, so telling either also rules out the inn in
  // next_workplace_visit. On failure the pending entry stays for another try.
  if (!play_village_story("S13", {{"kind", kind}}, "S13_inn")) return false;
  Quests::mark_story_seen(v, "S13");
  v.player.erase("business_opening");
  return true;
}

std::string VillageScene::next_workplace_visit() const {
  const Village& v = *sim_;
  const bool inn = Quests::story_seen(v, "S13_inn"), freight = Quests::story_seen(v, "S13_freight");
  // S13 marked with neither of its two keys counts as both visits done. Otherwise the inn comes
  // before the freight house, and an empty result means no visit is due.
  if (Quests::story_seen(v, "S13") && !inn && !freight) return {};
  if (!inn && !v.sites("inn").empty()) return "inn";
  if (!freight && !v.sites("freight").empty()) return "freight";
  return {};
}

}  // namespace vellmar
