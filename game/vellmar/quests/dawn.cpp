// Quests: the quest book's dawn: the season's fair by post or its notice, commissions that ran
// out, the day's offers, career invitations and the letters the player's progress has earned.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Quests {
namespace {

using engine::Value;

// The words of a mentor to a player who reached rank 10, whichever line was chosen at rank 5.
constexpr std::string_view RANK_TEN_WORDS =
    "这门手艺如今已长进你骨子里了。顺着你选定的路数往下走，前头还有两门更深的功夫，"
    "练哪一门，由你自己拿主意。";

// A resident without a bond has 0 points.
std::int64_t bond_points(const Village& v, std::string_view npc) {
  const Value* bonds = engine::find(v.player, "town_bonds");
  const Value* bond = bonds != nullptr ? engine::find(*bonds, npc) : nullptr;
  return bond != nullptr ? engine::get_int(*bond, "points") : 0;
}

// Counts the residents the player has a bond with, whatever their points.
std::int64_t bond_count(const Village& v) {
  const Value* bonds = engine::find(v.player, "town_bonds");
  return bonds != nullptr && bonds->is_object() ? std::int64_t(bonds->size()) : 0;
}

std::int64_t residents(const Village& v) {
  return v.people.is_array() ? std::int64_t(v.people.size()) : 0;
}

bool standing(const Village& v, std::string_view kind) { return !v.sites(kind).empty(); }

// An id without a name is shown as it is.
std::string item_name(std::string_view id) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(id);
  return it != names.end() ? it->second : std::string(id);
}

// One progress letter: its key, whether it is earned at this dawn, its sender, title, track and
// body. The title of "season_champions" is translated when sent.
struct ProgressLetter {
  // The key is also the key in the mailbox, which is how a letter already sent is recognised. The
  // views point at string literals and the conditions are captureless functions, so the table owns
  // nothing.
  std::string_view key;
  bool (*earned)(const Village&);
  std::string_view sender, title, track, body;
};

// Letters earned at the same dawn go out in this order. The size must match the number of rows: a
// larger one would leave rows whose condition is a null function, which progress_letters() would
// call.
const std::array<ProgressLetter, 17> PROGRESS_LETTERS{{
    {"timber_trade", [](const Village& v) { return progress(v, "fresh_wood") > 0; }, "顾榫",
     "木作铺托话", "recipe",
     "顾榫托话：听说你砍下了头一批木料，纹理正，干得也匀。得空来镇上木作铺坐坐，"
     "斧子和镐头的做法，我抄一份给你。"},
    {"warehouse_plan",
     [](const Village& v) {
       // From day 2 on the letter no longer waits for wood, but a standing warehouse always holds
       // it back.
       return (progress(v, "fresh_wood") > 0 || v.day >= 2) && !standing(v, "warehouse");
     },
     "vuv", "仓房与渡口筹划", "storehouse",
     "vuv留笺：砍下的木料堆在露天，一场雨就要发霉。先盖一座遮雨的仓房把东西收好，"
     "再去看看渡口和屋基该落在哪里。"},
    {"canteen_plan",
     [](const Village& v) { return residents(v) >= 1 && !standing(v, "canteen"); }, "vuv",
     "兴建村中食堂", "canteen",
     "vuv留笺：头一位乡亲已经住下，得有个吃饭的地方。请在营造册的“生活”一栏建一座食堂，"
     "定好菜单和存量上限，往后大家饿了会自己去那里吃。"},
    {"gift_custom",
     [](const Village& v) { return bond_count(v) >= 2 && progress(v, "gift") == 0; }, "袁柳",
     "街坊走动礼数", "gift",
     "袁柳捎信：镇上街坊讲究礼数，说话时顺手送点合心意的东西，情分长得快。"
     "赶上谁的生辰再送，更是记在心上，生辰都记在历书里。"},
    {"hearth_invite",
     [](const Village& v) { return progress(v, "harvest") > 0 && progress(v, "cooked_once") == 0; },
     "任阿香", "灶头热饭邀约", "hearth_meal",
     "任阿香捎信：头茬收成到手了吧？来我食铺挑一道家常菜谱，回家在自家灶头上烧一顿热饭。"},
    {"waterworks_tip",
     [](const Village& v) {
       return progress(v, "harvest") > 0 && progress(v, "fresh_wood") > 0 &&
              progress(v, "site_waterworks") == 0;
     },
     "顾榫", "溪边槽碓与翻车", "waterworks",
     "顾榫托话：你家边上那条溪水别白白流走。我的图样里有水碓和翻车，舂米提水都省力。"},
    {"pasture_pack_tip",
     [](const Village& v) {
       // A pasture or a first resident is enough, as long as no pack has been made.
       return (standing(v, "pasture") || residents(v) >= 1) && progress(v, "made_pack") == 0;
     },
     "许素云", "养羊织布做大囊", "bigger_pack",
     "许素云来信：牧场里养羊得毛，织坊里纺毛成布。我有一张夹里行囊的纸样，"
     "做出来能多装一倍的东西。"},
    {"first_craft", [](const Village& v) { return progress(v, "recipes") > 0; }, "vuv",
     "新方落簿留笺", "work",
     "vuv留笺：买来的方子我已誊进村里的簿子。备齐材料，到对应的作坊台前做出头一件吧。"},
    {"initiation", [](const Village& v) { return progress(v, "depth") >= 5; }, "陆舟",
     "猎户山房入籍信", "hunter",
     "陆舟捎信：你已走到山里第五段了。再赶走十头野兽，来山房报个名，悬赏簿就向你打开。"},
    {"weekly_board", [](const Village& v) { return weekly_open(v); }, "裴明绣", "早市新立周榜",
     "order",
     "裴明绣来信：集上水井边新立了周榜，各家作坊把一周的订货汇在一处。"
     "提前备好的货也算数，只有注明鲜获的调查例外。"},
    {"copper_lesson",
     [](const Village& v) {
       // Ore in the pack also earns the letter, even while the counter is still 0.
       return progress(v, "first_copper") > 0 || Pack::carried(v.player, "copper_ore") > 0;
     },
     "邵铁生", "铁作辨矿来信", "copper_lesson",
     "邵铁生来信：带红纹的矿石别当石头卖了。拿到我铁作坊来，教你认铜、看火候。"},
    {"season_champions", [](const Village& v) { return Skills::level(v.player, "fish") >= 10; },
     "沈阿芹", "", "atlas_kings", ""},
    {"float_rod", [](const Village& v) { return Skills::level(v.player, "fish") >= 6; }, "沈阿芹",
     "三阶浮标钓竿", "coastal_atlas",
     "沈阿芹捎信：你的钓技长进了，鱼行新到一根带浮标的三阶钓竿，来看看合不合手。"},
    {"rod", [](const Village& v) { return v.day >= 2 && progress(v, "rod") == 0; }, "沈阿芹",
     "河埠赠竿之约", "rod",
     "沈阿芹捎信：河埠边的小屋里有一根旧竹竿，闲着也是闲着，来拿去钓鱼吧。"},
    {"bait", [](const Village& v) { return Skills::level(v.player, "fish") >= 2; }, "沈阿芹",
     "鱼行开售鱼饵", "coastal_atlas",
     "沈阿芹捎信：鱼行开始卖鱼饵了，配上二阶钓竿，能钓到更挑嘴的鱼。"},
    {"survey",
     [](const Village& v) {
       // All three are needed: a bond of 30 points without a delivery to this resident does not
       // bring the letter.
       return progress(v, "sea") > 0 && progress(v, "help_home02_0") > 0 &&
              bond_points(v, "home02_0") >= 30;
     },
     "沈阿芹", "近海海鲈调查", "survey",
     "沈阿芹想请你到她的鱼棚坐坐，说说这一季海堡外的海鲈。"},
    {"ferry", [](const Village& v) { return bond_points(v, "home06_0") >= 30; }, "金渡",
     "老渡口叙旧帖", "ferry",
     "金渡捎信：老汉备了一壶粗茶，想请你来渡口坐坐，讲讲当年大水里老渡口的旧事。"},
}};

// The fair by post on day 14 with a deposit waiting; true when it ran.
bool fair_by_post(Village& v, std::int64_t season, std::int64_t season_day) {
  // The deposit is counted per season number, so one left for season 2 does nothing in season 3.
  if (season_day != 14 || count(v, "fair_deposit_" + std::to_string(season)) <= 0) return false;
  // Read before attend() runs, so it tells of a visit earlier the same day and not of this one.
  const bool already = count(v, "fair_last") == v.day;
  attend(v);
  if (already) {
    v.log_key("NEWS_FAIR_ALREADY", Value::array({season}));
  } else {
    v.log_key("NEWS_FAIR_DELIVERY",
              Value::array({season, std::string(FAIR_GOODS[std::size_t(season)])}));
  }
  return true;
}

void fair_notice(Village& v, std::int64_t season, std::int64_t season_day) {
  const std::string good(FAIR_GOODS[std::size_t(season)]);
  v.log_key("NEWS_FAIR_NOTICE", Value::array({season, good}));
  // Days are counted from 1 and a year has four seasons, so the last day of the fourth season
  // still gives year 1 and the next day year 2.
  const std::int64_t year = 1 + (v.day - 1) / (4 * Calendar::SEASON_DAYS);
  const std::string fair = Calendar::fair_name(season);
  // Year and season make the key: the notices of season days 1 and 11 share it, and next year's
  // fair gets a new one.
  const std::string key = engine::format("fair_notice_%d_%d", {year, season});
  const std::string body = "裴明绣来信：" + fair + "定在本季十四日早市开集。带一份" +
                           item_name(good) + "便能入会；赶不上的，可先把" + item_name(good) +
                           "寄存在告示亭，当天由亭里代交。";
  // The expiry always falls on day 14 of the season: sent on season day 11, the letter lasts 3
  // more days.
  letter(v, key, body,
         Value{{"title", engine::format("%s会期预告", {fair})},
               {"sender", "裴明绣"},
               {"kind", "seasonal"},
               {"expire_day", v.day + 14 - season_day},
               {"track", "seasons"}});
}

// Invites the player to choose a line at ranks 5 and 10 of each career skill. The ranks are judged
// separately, so a skill at level 10 with no choice made can bring both letters at one dawn.
void career_letters(Village& v) {
  const auto mentors = Skills::MENTORS();
  for (const std::string_view skill : Skills::CAREER_SKILLS) {
    std::string skill_name(skill);
    for (const auto& [id, title] : Skills::NAMES()) {
      if (id == skill) skill_name = title;
    }
    const auto mentor = mentors.find(skill);
    const std::string mentor_name = mentor != mentors.end() ? mentor->second.name : "";
    for (const int rank : {5, 10}) {
      // A path of 0 or more is a choice already made, so only a negative one leaves the invitation
      // open.
      if (Skills::level(v.player, skill) < rank || Skills::path(v.player, skill, rank) >= 0) {
        continue;
      }
      const std::string key = Skills::invitation(skill, rank);
      // Without this test the letter would be sent again at every dawn until the player chooses.
      if (has_mail(v, key)) continue;
      // Keeps the day of the latest invitation only; several at one dawn write the same value.
      set_count(v, "path_notice", v.day);
      // The mentor's own line serves rank 5. Rank 10, or a skill without a mentor, gets the shared
      // words.
      const std::string words = rank == 5 && mentor != mentors.end() ? mentor->second.line
                                                                      : std::string(RANK_TEN_WORDS);
      const std::string body = mentor_name + "捎信：" + words + "（" + skill_name +
                               std::to_string(rank) + "级，详见任务簿“职业传承”）";
      letter(v, key, body,
             Value{{"title", engine::format("%s%d级传承来信", {skill_name, std::int64_t(rank)})},
                   {"sender", mentor_name},
                   {"kind", "permanent"},
                   {"action", "professions"}});
    }
  }
}

// A letter goes out at the first dawn its condition holds and is not withdrawn if the condition
// later fails.
void progress_letters(Village& v) {
  for (const ProgressLetter& l : PROGRESS_LETTERS) {
    if (has_mail(v, l.key) || !l.earned(v)) continue;
    // Notes where the hunt counter stands, so later progress can be measured from the letter: with
    // 4 hunts so far, "hunt_start" becomes 4.
    if (l.key == "initiation") set_count(v, "hunt_start", progress(v, "hunt"));
    // The table holds fixed text, so this letter's title and body are looked up now, in the
    // language in use when it is sent.
    const bool champions = l.key == "season_champions";
    const std::string title = champions ? engine::tr("FISH_CHAMPION_TITLE") : std::string(l.title);
    const std::string body = champions ? engine::tr("FISH_CHAMPION_LETTER") : std::string(l.body);
    letter(v, l.key, body,
           Value{{"title", title}, {"sender", l.sender}, {"kind", "permanent"}, {"track", l.track}});
  }
}

}  // namespace

// Runs the morning's steps for the new day; village.day must already be the day that begins. The
// fair by post falls on day 14 only, so it never displaces a notice of day 1 or 11.
void dawn(Village& village) {
  const std::int64_t season = Calendar::season(village.day);
  const std::int64_t season_day = Calendar::season_day(village.day);
  if (!fair_by_post(village, season, season_day) && (season_day == 1 || season_day == 11)) {
    fair_notice(village, season, season_day);
  }
  // Has to come before the offers: a lane still holding a commission that ran out would offer
  // nothing this morning.
  expire(village);
  // Called for its effect, which is to save the day's draw; the returned list isn't needed.
  offers(village, "daily");
  // True on days 1, 8 and 15, the first day of each weekly stamp.
  if ((village.day - 1) % 7 == 0) offers(village, "weekly");
  career_letters(village);
  progress_letters(village);
}

}  // namespace vellmar::Quests
