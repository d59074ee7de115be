// What residents say when greeted: short spoken lines of village life, by who speaks and how they
// are, and the pool a greeting draws from.
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/ui/people/people_book.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

using Lines = std::vector<std::string_view>;

// The well, the bridge, washing by the river, the morning market.
const Lines COMMON = {
    "井台边的青苔又厚了一层，打水时可得当心脚下。",
    "新桥走着稳当多了，挑担子过河再也不晃。",
    "河边洗衣裳的石板被捶得发亮，一早就有人占着。",
    "早市上的豆腐最先卖完，去晚了只剩豆渣。",
};
// Fathers, brothers and neighbours.
const Lines MEN = {
    "我爹常说，犁地要看天，做人要看心。",
    "小时候跟我哥下河摸鱼，回家两个人都挨了揍。",
    "隔壁老张的锄头是我帮着修的，到现在还好使。",
};
// Sisters and grandmothers, small household tricks.
const Lines WOMEN = {
    "我姐出嫁那年给我留了一双绣花鞋，到今天还舍不得穿。",
    "外婆教过我，米缸里放几瓣蒜，就不招虫子。",
    "淘米水浇花最好，我奶奶那盆茉莉开了十几年。",
};
const std::vector<std::pair<std::string_view, std::string_view>> TRAITS = {
    {"farming", "种稻先看水，水足了，秧苗自己就会长。"},
    {"crafting", "手艺活急不得，一刀一刨都得顺着木纹走。"},
    {"hauling", "挑担子要换肩换得勤，腰才不吃亏。"},
    {"archery", "拉弓靠的是背，不是胳膊，这是老猎户教我的。"},
    {"sturdy", "我这身子骨结实，扛两袋谷子上坡也不喘。"},
};
const Lines CHILDREN = {
    "我在河边捡了一块圆石头，像个小鸡蛋！",
    "娘让我去喂鸡，鸡追着我跑了半个院子。",
    "我们在桥底下比赛打水漂，我打了五个！",
};
const Lines INJURED = {
    "伤口还疼得厉害，怕是得歇几天了。",
    "等我伤好了，一定多出把力气，不给村里拖后腿。",
};
const Lines HUNGRY = {
    "肚子饿得咕咕叫……要是村里有个食堂就好了。",
    "天天自己生火做饭，要是有个食堂该多省事。",
};
const Lines HUNGRY_CANTEEN = {
    "闻到食堂的饭香了，今天不知道是什么菜。",
    "再忍一会儿，食堂开饭了我头一个去。",
};

bool male(const ResidentRecord& person) {
  const engine::Value* look = engine::find(person, "appearance");
  if (look && look->is_object() && !look->empty()) return engine::get_text(*look, "sex") == "M";
  return engine::get_text(Crowd::resident_look(engine::get_int(person, "id", -1)), "sex") ==
         "M";
}

}  // namespace

std::vector<std::string_view> PeopleBook::chatter_pool(Village& sim,
                                                       const ResidentRecord& person) {
  if (engine::get_int(person, "young_until") > sim.day) return CHILDREN;
  if (engine::get_real(person, "hp", 100.0) < INJURED_BELOW) return INJURED;
  if (engine::get_real(person, "hunger", 100.0) <= HUNGRY_AT)
    return sim.sites("canteen").empty() ? HUNGRY : HUNGRY_CANTEEN;
  Lines pool = COMMON;
  const Lines& kin = male(person) ? MEN : WOMEN;
  pool.insert(pool.end(), kin.begin(), kin.end());
  const std::string trait = engine::get_text(person, "trait");
  for (const auto& [id, line] : TRAITS)
    if (id == trait) pool.push_back(line);
  return pool;
}

}  // namespace vellmar
