// Quests: the town's seasonal fairs (attending, deposits for a fair the player may miss) and the
// commons book's donations toward the market banner.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Quests {
namespace {

// An id missing from the catalogue is shown as it is, so the messages below still name something.
std::string item_name(std::string_view id) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(id);
  return it != names.end() ? it->second : std::string(id);
}

std::string deposit_key(std::int64_t season) { return "fair_deposit_" + std::to_string(season); }

// Erasing reads the same as zero to the count checks here, so deposit_fair accepts a new deposit
// for that season afterwards.
void drop_count(Village& v, std::string_view key) { state(v)["counts"].erase(std::string(key)); }

}  // namespace

bool fair_open(const Village& village) {
  // The test above zero keeps an absent makeup counter, which counts as 0, from matching a day
  // numbered 0.
  return Calendar::season_day(village.day) == 14 ||
         (count(village, "fair_makeup_day") > 0 && count(village, "fair_makeup_day") == village.day);
}

// Each refusal returns before anything is changed, so a player who came without the good can fetch
// it and try again the same day.
std::string attend(Village& village) {
  if (!fair_open(village)) return "集会在每季十四举行。";
  const std::int64_t season = Calendar::season(village.day);
  if (count(village, "fair_last") == village.day) return "今日已参会。";
  const std::string_view good = FAIR_GOODS[std::size_t(season)];
  // The deposit is used first; the carried good is only taken when none was left for this season.
  if (count(village, deposit_key(season)) > 0) {
    // A used deposit leaves no counter behind.
    drop_count(village, deposit_key(season));
  } else if (Pack::take_carried(village.player, good, 1) < 1) {
    return "请带一份" + item_name(good) + "参会。";
  }
  set_count(village, "fair_last", village.day);
  // The "fairs" counter in progress checks whether this key exists, not how large it is, so a
  // second visit in the same season adds nothing there.
  record(village, "fair_" + std::to_string(season));
  village.inventory_revision += 1;
  cash_change(village, "other", 24);
  return "街坊收下了" + item_name(good) + "，回赠二十四文。";
}

std::string deposit_fair(Village& village, std::int64_t season) {
  // This range check must come before FAIR_GOODS is indexed with the caller's number.
  if (season < 0 || season > 3) return "没有这场集会。";
  if (count(village, deposit_key(season)) > 0) return "已经寄存一份。";
  // On the day of that very fair the good is handed over at once through attend, with its reward,
  // and no deposit is stored.
  if (fair_open(village) && season == Calendar::season(village.day)) return attend(village);
  const std::string_view good = FAIR_GOODS[std::size_t(season)];
  if (Pack::take_carried(village.player, good, 1) < 1) return "需要" + item_name(good) + "一份。";
  set_count(village, deposit_key(season), 1);
  village.inventory_revision += 1;
  return "已寄存，集会当晨由告示亭代交。";
}

bool commons_ready(const Village& village) {
  return std::all_of(COMMONS.begin(), COMMONS.end(), [&](const CommonsQuota& q) {
    return count(village, "donated_" + std::string(q.item)) >= q.quota;
  });
}

std::string contribute(Village& village, std::string_view item) {
  const auto quota = std::find_if(COMMONS.begin(), COMMONS.end(),
                                  [&](const CommonsQuota& q) { return q.item == item; });
  if (quota == COMMONS.end()) return "公捐簿没有这一项。";
  const std::string key = "donated_" + std::string(item);
  // With a rock quota of 8 and 5 already given, 3 are lacking, so no more than 3 are asked of the
  // pack however many the player carries.
  const std::int64_t lacking = quota->quota - count(village, key);
  if (lacking <= 0) return "这一项已筹足。";
  const int taken = Pack::take_carried(village.player, item, int(lacking));
  if (taken <= 0) return "请随身带来" + item_name(item) + "。";
  record(village, key, taken);
  village.inventory_revision += 1;
  if (commons_ready(village)) return "市集已立起新商旗。";
  return engine::format("收讫 %s ×%d。", {item_name(item), std::int64_t(taken)});
}

}  // namespace vellmar::Quests
