// The guide's idle remarks: a pool for where the village stands (a raid pending, raids behind it,
// residents, a market, the first bare days), the season's two remarks after it, and a cursor per
// stage so that repeated talks go round the pool instead of repeating one remark.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/story/story_builders.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::SystemStories {
namespace {

using engine::Value;
using Pool = std::vector<std::string_view>;

const Value& empty_record() {
  static const Value empty = Value::object();
  return empty;
}

const Pool ALARM = {
    "警旗还在海湾上头飘着，趁潮水没涨满，去看看堡门和器械台吧。",
    "箭和干粮我又点了一遍，乡勇们都在营房里候着。",
    "别慌，地照样种；只是兵器和甲胄要备在手边。",
    "打更的陆舟捎话来，说镇上的铁匠铺给咱们村留着铁料。",
};
const Pool PEACE = {
    "三回海寇都挡住了。翻到账簿头一页记的那些荒地，倒像是好多年前的事了。",
    "柳掌柜说，如今镇上提起咱们村，人人都竖大拇指。",
    "堡上安安静静的，孩子们傍晚都跑到河湾边看晚霞。",
    "账簿越写越厚了。一季接一季，村子会稳稳当当地过下去。",
};
const Pool AFTER_LOSS = {
    "受伤的人喝着卢郎中的草药，都在慢慢好起来；房子也会在原地重新盖起来。",
    "吃了这回亏才知道，堡门厚一分有多要紧。攒些木头石头，把堡子再升一级吧。",
    "顾师傅捎话来问，村里缺不缺做木工的好料。街坊们都惦记着咱们。",
};
const Pool AFTER_HOLD = {
    "守住了头一仗，乡亲们干起活来都格外有劲。",
    "柳掌柜战后的周单给价不低，趁着太平，多发些货出去。",
    "堡门是守住了，可器械和箭得时时添补。",
};
const Pool VILLAGERS = {
    "傍晚家家冒起炊烟，我记账的时候也不觉得冷清了。",
    "作坊的单子排好了，也得隔一两天看看原料够不够。",
    "新来的乡亲，多跟他们说说话，就知道他们家里缺些什么。",
    "井边的告示亭每周都贴新单子，手头有余货就去接。",
};
const Pool DOCK = {
    "每天天一亮，柳掌柜的船灯就从河口进来了。",
    "寄售箱的价钱要看当天的价牌，镇上的行情天天在变。",
    "木头石头攒够了，就盘算盖头一座民居吧。有了屋顶，来的人才留得住。",
};
const Pool EARLY = {
    "地还润着。趁苗子长的时候，去砍些杉木、捡些石头，留着修仓房和渡口。",
    "镇子在西边，进了东门就是；种子铺有当季的种子，早市上的粮去得早才便宜。",
    "院里的储物箱能放些零碎东西，别都塞在行囊里。",
    "头几天累得快，早些歇下，第二天才有力气。",
};
// For a request without a village.
const Pool GENERAL = {
    "荒地也认人，用心待它，秋后自有好收成。",
    "要对账、修房子，或是想打听镇上集市的消息，就到村口来找我。",
};
// Two per season, spring to winter.
constexpr std::array<std::array<std::string_view, 2>, 4> SEASONS{{
    {"春天了，春麦和青菜都该下种了。", "这几天细雨不断，地里用不着怎么浇水。"},
    {"天一热，稻子长得飞快，浅滩上的鲻鱼也跳得欢。", "雷雨过后，我把仓里的木料和布都翻看了一遍，没受潮。"},
    {"晒谷场上一股新粮的香味。", "镇上的早市这阵子正热闹，家里有余粮余货，正好拿去卖。"},
    {"海边的地冬天不上冻，青菜经了霜反倒更甜。", "灶边温着一壶热茶，冷了就进屋暖暖手。"},
}};

// Stage key to the index of the remark last given, for the program's whole run.
std::map<std::string, std::int64_t, std::less<>>& idle_cursor() {
  static std::map<std::string, std::int64_t, std::less<>> cursor;
  return cursor;
}

// The last battle was lost: a battle entry whose battle was not won, or a text telling of a
// breach.
bool lost(const Value& last_report) {
  if (last_report.is_object()) {
    const Value* battle = engine::find(last_report, "battle");
    return !engine::get_bool(battle ? *battle : empty_record(), "won", false);
  }
  if (last_report.is_string()) {
    const std::string text = last_report.get<std::string>();
    return text.find("失守") != std::string::npos || text.find("breached") != std::string::npos;
  }
  return false;
}

// Where the village stands, and that stage's pool.
std::pair<std::string_view, const Pool*> stage_of(const Village& sim) {
  const Value* found = engine::find(sim.player, "defense");
  const Value& defense = found && found->is_object() ? *found : empty_record();
  const std::int64_t due = engine::get_int(defense, "due", 0);
  const Value* report = engine::find(defense, "last_report");
  if (due > 0 && due >= sim.day) return {"alarm", &ALARM};
  if (sim.wave >= 3) return {"peace", &PEACE};
  if (sim.wave >= 1)
    return {"post_battle", report && lost(*report) ? &AFTER_LOSS : &AFTER_HOLD};
  if (sim.people.is_array() && !sim.people.empty()) return {"villagers", &VILLAGERS};
  if (sim.MARKET >= 0) return {"dock", &DOCK};
  return {"early", &EARLY};
}

}  // namespace

std::string duvivo_idle_line(const Village* sim) {
  const std::int64_t day = day_of(sim);
  const auto [stage, base] = sim ? stage_of(*sim) : std::pair{std::string_view("early"), &GENERAL};
  Pool pool = *base;
  const auto& season = SEASONS[std::size_t(sim ? Calendar::season(day) : 0)];
  pool.insert(pool.end(), season.begin(), season.end());
  const auto n = static_cast<std::int64_t>(pool.size());
  auto& cursor = idle_cursor();
  const auto at = cursor.find(stage);
  const std::int64_t index = at == cursor.end() ? (((day - 1) % n) + n) % n : (at->second + 1) % n;
  cursor[std::string(stage)] = index;
  return std::string(pool[std::size_t(index)]);
}

void reset_idle_cursor() { idle_cursor().clear(); }

}  // namespace vellmar::SystemStories
