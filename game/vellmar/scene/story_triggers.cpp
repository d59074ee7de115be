// The village's story triggers: which system story or morning visit plays this frame, when the
// village is idle. Rows 5 to 10 play anywhere; rows 12 onward only near the manor gate, one a
// day, each using up the morning visit.
#include "game/vellmar/scene/story_triggers.hpp"

#include <cmath>
#include <string>

#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/player/pack.hpp"
#include "game/vellmar/player/skills.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

std::int64_t progress(VillageScene& s, std::string_view key) {
  // One static rule book serves every call; the village is handed to it with each question.
  static const QuestBookStandIn rules;
  return rules.progress(s.sim(), key);
}
bool has_site(VillageScene& s, std::string_view kind) { return !s.sim().sites(kind).empty(); }
bool seen(VillageScene& s, std::string_view key) { return Quests::story_seen(s.sim(), key); }
// Two rows read this, S26 from 120 and S22 from 41, with S26 higher in the table: at depth 130
// with neither seen, S26 plays first and S22 waits for another morning.
std::int64_t deepest(VillageScene& s) { return progress(s, "depth"); }

// A story row: nothing when its condition fails or its seen key is marked.
TriggerVerdict story(VillageScene& s, bool condition, const std::string& id,
                     const Value& ctx = Value::object(), const std::string& key = {},
                     bool consume = false) {
  // An empty `key` marks the story under its own id. The nullopt sends the walk on to the next
  // row, whereas a false from play_village_story becomes a verdict holding false, which ends the
  // walk for this frame.
  if (!condition || seen(s, key.empty() ? id : key)) return std::nullopt;
  return s.play_village_story(id, ctx, key, consume);
}
// Does not check that a visit is possible: its rows must stand below "away", which ends the walk
// when can_visit is false.
TriggerVerdict gate_story(VillageScene& s, bool condition, const std::string& id,
                          const Value& ctx = Value::object(), const std::string& key = {}) {
  return story(s, condition, id, ctx, key, true);
}

// The name, sex and look of a resident for the first-resident stories; "乡亲" for nobody.
Value villager(const Value* person) {
  if (!person)
    return {
        {"villager_name", "乡亲"}, {"villager_sex", "M"}, {"villager_appearance", Value::object()}};
  const Value* look = engine::find(*person, "appearance");
  const std::string sex = engine::get_text(*person, "sex");
  return {{"villager_name", engine::get_text(*person, "name")},
          {"villager_sex", sex.empty() ? "M" : sex},
          {"villager_appearance", look && look->is_object() ? *look : Value::object()}};
}

// Points into the village's own people array, so use it before that array changes; null when
// nobody lives there.
const Value* first_resident(VillageScene& s) {
  const Value& people = s.sim().people;
  return people.is_array() && !people.empty() ? &people[0] : nullptr;
}

const Value* first_contracted(VillageScene& s) {
  const Value& people = s.sim().people;
  if (!people.is_array()) return nullptr;
  for (const Value& p : people) {
    // A contract of 0 counts; a negative, missing or non-numeric one does not.
    const Value* c = engine::find(p, "contract");
    if (c && c->is_number() && engine::to_real(*c) >= 0) return &p;
  }
  return nullptr;
}

bool holds_wool(VillageScene& s) {
  return count_item(s.sim(), "wool") > 0 || Pack::carried(s.sim().player, "wool") > 0;
}

// The S27_10 and S27_rank5 rows walk the skills in the same order, and each gives way when the
// first story due belongs to the other. With a first skill at 6, a second at 10 and nothing seen,
// the rank-10 row stops at the first skill and the rank-5 row plays it; on a later visit the
// rank-10 row gets to the second. "S27_rank5" is one key for all skills, while rank 10 has a key
// for each.
TriggerVerdict skill_story(VillageScene& s, const TriggerFacts& f, bool rank_ten) {
  if (!f.can_visit) return std::nullopt;
  for (const std::string_view skill : Skills::CAREER_SKILLS) {
    const int level = Skills::level(s.sim().player, skill);
    const std::string ten = "S27_" + std::string(skill) + "_10";
    if (level >= 10 && !seen(s, ten)) {
      if (!rank_ten) return std::nullopt;  // the rank-10 row of this skill plays first
      return s.play_village_story("S27", {{"skill", skill}, {"rank", 10}}, ten, true);
    }
    if (level >= 5 && !seen(s, "S27_rank5")) {
      if (rank_ten) return std::nullopt;  // the rank-5 row comes next in the walk
      return s.play_village_story("S27", {{"skill", skill}, {"rank", 5}}, "S27_rank5", true);
    }
  }
  return std::nullopt;
}

// Order is priority: the first row to give a verdict ends the walk. nullopt passes to the next
// row, true means something was started, and false stops the frame with nothing played. A row that
// uses up the morning visit belongs below "away" or must test can_visit itself, as the two visits
// at the top do.
const std::array<StoryTriggerRow, 32> ROWS{{
    {"hunter_visit",
     [](VillageScene& s, const TriggerFacts& f) -> TriggerVerdict {
       // welcome_hunter returns nothing, even when it declines, so its day and unlock tests are
       // repeated here; without them this row would report true and hold back the rows below.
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
       // False rather than nullopt: with this training value no row further down gets a turn.
       if (engine::get_text(s.sim().player, "training") == "skip") return false;
       return std::nullopt;
     }},
    {"business_opening",
     [](VillageScene& s, const TriggerFacts&) -> TriggerVerdict {
       // A false from the call may just mean that no opening is pending, so it is turned into
       // nullopt and the walk goes on.
       if (s.try_business_opening()) return true;
       return std::nullopt;
     }},
    {"S28",
     [](VillageScene& s, const TriggerFacts&) {
       return story(s, s.sim().wave >= 3 && progress(s, "defense") > 0, "S28");
     }},
    {"S25",
     [](VillageScene& s, const TriggerFacts&) {
       // While a battle report is pending the story is held back. If both a win and a loss are on
       // record, the win is told.
       const bool reported = engine::find(Defense::state(s.sim()), "pending_report") != nullptr;
       const bool won = progress(s, "first_battle_won") > 0;
       return story(s,
                    s.sim().wave >= 1 && !reported && (won || progress(s, "first_battle_lost") > 0),
                    "S25", {{"won", won}});
     }},
    {"S29", [](VillageScene& s,
               const TriggerFacts&) { return story(s, has_site(s, "warehouse"), "S29"); }},
    {"S10",
     [](VillageScene& s, const TriggerFacts&) {
       const bool pestle = has_site(s, "water_pestle");
       return story(s, pestle || has_site(s, "irrigator"), "S10",
                    {{"kind", pestle ? "water_pestle" : "irrigator"}});
     }},
    {"S05",
     [](VillageScene& s, const TriggerFacts&) {
       // Arguments are evaluated before story() tests its condition, so villager() is called with
       // null in an empty village and has to accept it.
       const Value* first = first_resident(s);
       return story(s, first && has_site(s, "home"), "S05", villager(first));
     }},
    {"S06",
     [](VillageScene& s, const TriggerFacts&) {
       const Value* worker = first_contracted(s);
       // The "worker" progress can be set while nobody holds a contract; the first resident then
       // stands in, or the nameless villager. The empty verdict is spelled TriggerVerdict{}
       // because the lambda's return type is deduced and both returns must agree.
       if (!(progress(s, "worker") > 0 || worker)) return TriggerVerdict{};
       return story(s, true, "S06", villager(worker ? worker : first_resident(s)));
     }},
    {"away",
     [](VillageScene&, const TriggerFacts& f) -> TriggerVerdict {
       if (!f.can_visit) return false;
       return std::nullopt;
     }},
    {"S23",
     [](VillageScene& s, const TriggerFacts&) {
       const std::int64_t due = engine::get_int(Defense::state(s.sim()), "due");
       return gate_story(s, due > 0, "S23", {{"due", due}});
     }},
    {"S26",
     [](VillageScene& s, const TriggerFacts&) { return gate_story(s, deepest(s) >= 120, "S26"); }},
    {"S22",
     [](VillageScene& s, const TriggerFacts&) { return gate_story(s, deepest(s) >= 41, "S22"); }},
    {"S24", [](VillageScene& s,
               const TriggerFacts&) { return gate_story(s, has_site(s, "armory"), "S24"); }},
    {"S14_summer",
     [](VillageScene& s, const TriggerFacts&) {
       // Both S14 rows play the same story under keys of their own, so seeing one leaves the other
       // open. A season_day of 25 qualifies, 24 does not.
       const bool late =
           Calendar::season(s.sim().day) == 0 && Calendar::season_day(s.sim().day) >= 25;
       return gate_story(s, late, "S14", {{"season_hint", 0}}, "S14_summer");
     }},
    {"S14_winter",
     [](VillageScene& s, const TriggerFacts&) {
       const bool late =
           Calendar::season(s.sim().day) == 2 && Calendar::season_day(s.sim().day) >= 25;
       return gate_story(s, late, "S14", {{"season_hint", 2}}, "S14_winter");
     }},
    {"S12",
     [](VillageScene& s, const TriggerFacts&) {
       const bool clinic = has_site(s, "clinic");
       return gate_story(s, clinic || progress(s, "rescued_once") > 0, "S12",
                         {{"reason", clinic ? "clinic" : "rescue"}});
     }},
    {"S08",
     [](VillageScene& s, const TriggerFacts&) {
       // Bronze outranks the kiln: a player who has already made some gets the "smelt" stage, and
       // the shared S08 key then closes the "kiln" stage too.
       const bool bronze = progress(s, "made_bronze") > 0;
       return gate_story(s, has_site(s, "kiln") || bronze, "S08",
                         {{"stage", bronze ? "smelt" : "kiln"}});
     }},
    {"S09", [](VillageScene& s,
               const TriggerFacts&) { return gate_story(s, has_site(s, "smith"), "S09"); }},
    {"S07",
     [](VillageScene& s, const TriggerFacts&) {
       const bool weaver = has_site(s, "weaver");
       if (!(weaver || has_site(s, "pasture"))) return TriggerVerdict{};
       return gate_story(s, true, "S07", {{"has_weaver", weaver}, {"has_wool", holds_wool(s)}});
     }},
    {"S30", [](VillageScene& s,
               const TriggerFacts&) { return gate_story(s, progress(s, "made_pack") > 0, "S30"); }},
    {"S31", [](VillageScene& s,
               const TriggerFacts&) { return gate_story(s, progress(s, "daily") > 0, "S31"); }},
    {"S32", [](VillageScene& s,
               const TriggerFacts&) { return gate_story(s, progress(s, "gift") > 0, "S32"); }},
    {"S20",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, has_site(s, "mine") || progress(s, "miners") > 0, "S20");
     }},
    {"S01",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, Quests::has_mail(s.sim(), "timber_trade"), "S01");
     }},
    {"S04",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, Quests::has_mail(s.sim(), "first_craft"), "S04");
     }},
    {"S11",
     [](VillageScene& s, const TriggerFacts&) {
       return gate_story(s, progress(s, "cooked_once") > 0, "S11", {{"in_town", false}});
     }},
    {"S13",
     [](VillageScene& s, const TriggerFacts&) -> TriggerVerdict {
       const std::string kind = s.next_workplace_visit();
       if (kind.empty()) return std::nullopt;
       // The place's key is marked by the call and the bare "S13" only after it succeeds. "S13"
       // without a place key would make next_workplace_visit offer nothing more.
       if (!s.play_village_story("S13", {{"kind", kind}}, "S13_" + kind, true)) return false;
       Quests::mark_story_seen(s.sim(), "S13");
       return true;
     }},
    {"S27_10", [](VillageScene& s, const TriggerFacts& f) { return skill_story(s, f, true); }},
    {"S27_rank5", [](VillageScene& s, const TriggerFacts& f) { return skill_story(s, f, false); }},
    {"S19", [](VillageScene& s,
               const TriggerFacts&) { return gate_story(s, progress(s, "species") >= 7, "S19"); }},
}};

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

const std::array<StoryTriggerRow, 32>& story_trigger_rows() { return ROWS; }

bool VillageScene::try_village_special_story() {
  Village& v = *sim_;
  if (!engine::get_bool(v.player, "intro_seen") || !tab.empty() || !tool_.empty() ||
      drag_in_progress())
    return false;
  TriggerFacts facts;
  facts.near_gate = distance(pioneer.point(), manor_gate()) < GATE_REACH;
  facts.can_visit = facts.near_gate && Quests::can_morning_visit(v);
  for (const StoryTriggerRow& row : ROWS) {
    // The test asks whether a verdict exists, not whether it is true; a verdict of false also
    // returns here.
    if (const TriggerVerdict verdict = row.run(*this, facts)) return *verdict;
  }
  return false;
}

bool VillageScene::play_village_story(const std::string& story_id, const engine::Value& ctx,
                                      const std::string& seen_key, bool consume_morning) {
  // Both failure exits come before any mark, so a story that cannot be loaded or built stays
  // unseen, keeps the morning visit and can be tried again.
  if (!SystemStories::load(story_catalog_path)) return false;
  const engine::Value record = SystemStories::build(story_id, *sim_, ctx);
  if (!record.is_object() || record.empty()) return false;
  // Marked before the director stages it: a story the director declines stays seen.
  Quests::mark_story_seen(*sim_, seen_key.empty() ? story_id : seen_key);
  if (consume_morning) Quests::consume_morning_visit(*sim_);
  story_director.play_story(record);
  return true;
}

bool VillageScene::try_business_opening() {
  Village& v = *sim_;
  const engine::Value* pending = engine::find(v.player, "business_opening");
  // A busy director leaves the pending opening in place for a later frame.
  if (!pending || story_director.active) return false;
  const bool inn_seen = Quests::story_seen(v, "S13_inn");
  // The opening is dropped once the inn key is marked, or when "S13" is marked without the freight
  // key. After a freight visit alone it can still play.
  if (inn_seen || (Quests::story_seen(v, "S13") && !Quests::story_seen(v, "S13_freight"))) {
    v.player.erase("business_opening");
    return false;
  }
  // Copied out, since `pending` points into the player record and dies with the erase.
  std::string kind = pending->is_string() ? pending->get<std::string>() : std::string();
  if (v.sites(kind).empty()) {
    // Falls back to the other place: a pending "restaurant" with none standing becomes "inn", and
    // "inn" becomes "restaurant". With neither built the opening is discarded.
    kind = kind == "inn" ? "restaurant" : "inn";
    if (v.sites(kind).empty()) {
      v.player.erase("business_opening");
      return false;
    }
  }
  // Marked as "S13_inn" for a restaurant too, so next_workplace_visit will not offer the inn
  // afterwards. The morning visit is not used up, and on failure the opening stays pending.
  if (!play_village_story("S13", {{"kind", kind}}, "S13_inn")) return false;
  Quests::mark_story_seen(v, "S13");
  v.player.erase("business_opening");
  return true;
}

std::string VillageScene::next_workplace_visit() const {
  const Village& v = *sim_;
  const bool inn = Quests::story_seen(v, "S13_inn"), freight = Quests::story_seen(v, "S13_freight");
  // "S13" with no place key counts as the whole story seen. With the inn key marked the walk goes
  // on, so a freight site built later still gets its visit.
  if (Quests::story_seen(v, "S13") && !inn && !freight) return {};
  if (!inn && !v.sites("inn").empty()) return "inn";
  if (!freight && !v.sites("freight").empty()) return "freight";
  return {};
}

}  // namespace vellmar
