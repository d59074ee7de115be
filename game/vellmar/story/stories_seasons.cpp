// The stories of the town's year: the change of seasons, the first weekly board, the seasonal
// fairs, the commons completed, the better rods and the sea, and the fish register.
#include <algorithm>
#include <array>
#include <string_view>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/story/story_builders.hpp"

namespace vellmar::SystemStories {

using engine::Value;

// Picks between the end of spring and the end of autumn. A season_hint of 0 or more in ctx decides
// alone; otherwise the village's calendar does. With neither a hint nor a village the value stays
// -1 and the spring scene plays.
Value _s14(const Village* sim, const Value& ctx) {
  std::int64_t hint = read_whole(ctx, "season_hint", -1);
  // Folds four seasons into two scenes: seasons 0 and 1 give 0, seasons 2 and 3 give 1. A day in
  // season 2, for example, leads to the autumn lines below.
  if (hint < 0 && sim) hint = Calendar::season(day_of(sim)) >= 2 ? 1 : 0;
  const Value cast = Value::array({"chen_heniang", "chen_xiulan", "duvivo"});
  // Any positive hint counts as autumn, not just 1. The crop facts in both scenes are fixed text,
  // such as leeks and scallions growing all year, and must agree with what the fields really
  // allow.
  if (hint > 0) {
    return _pack("S14", "A", cast,
                 Value::array({
                     _line("chen_heniang", "秋天也快到头了。别看就要入冬，咱们这海边的地是不上冻的。"),
                     _line("chen_xiulan", "暖季的庄稼收完，就接着种冬天的青菜，地可不能空着。"),
                     _line("chen_heniang", "菠菜、冬白菜、芥菜，冬天的种子我都留着呢。"),
                     _line("duvivo", "那韭菜和葱呢？"),
                     _line("chen_xiulan", "韭菜和葱一年到头都能种，冬天也不例外。"),
                 }));
  }
  // Reached for 0 and for an undecided -1. It says that spring crops wither at the start of summer
  // while rice lasts through both seasons.
  return _pack("S14", "A", cast,
               Value::array({
                   _line("chen_heniang", "春天快过完了。一立夏，春天种下的庄稼就要枯了，熟了的赶紧收。"),
                   _line("chen_heniang", "稻子倒不怕，春夏两季都能长。"),
                   _line("chen_xiulan", "韭菜和葱一年四季都长得好，种下了就不用发愁。"),
                   _line("duvivo", "那夏天该种些什么，我记一笔。"),
                   _line("chen_heniang", "夏天的种子，铺子里已经备好了，过来挑就是。"),
               }));
}

Value _s15() {
  return _pack("S15", "S", Value::array({"pei_mingxiu", "lu_zhou", "duvivo"}),
               Value::array({
                   _line("pei_mingxiu", "周榜贴出来了！上头写的，是镇上这七天里要的大宗货。"),
                   _line("lu_zhou", "比亭子里那些零散的小告示，给的工钱可厚多了。"),
                   _line("pei_mingxiu", "每张都写着交货的日子，过了期就不作数，千万记着。"),
                   _line("duvivo", "货送到哪儿去？"),
                   _line("lu_zhou", "榜上写着哪位掌柜，就交到哪位掌柜手里。"),
                   _line("pei_mingxiu", "周榜一周一换，每逢新的一周，记得再来看看。"),
               }));
}

namespace {

// The fair of a season: its host, who speaks first and last, and its cast and lines.
struct Fair {
  // Points at a string literal in fair(), so the view outlives the struct. A host built from a
  // temporary string would leave it dangling.
  std::string_view host;
  Value cast;
  Value lines;
};

// Builds a fresh cast and line array on each call, which lets _s16 append to the result without
// the additions turning up at the next fair. Every cast includes both the host and duvivo, and the
// two closing lines in _s16 rely on that.
Fair fair(std::int64_t season) {
  switch (season) {
    case 0:
      return {"chen_heniang", Value::array({"chen_heniang", "duvivo"}),
              Value::array({
                  _line("chen_heniang", "春集挑秧苗，要挑叶色青绿、根须白净的，茎秆粗些的最好。"),
                  _line("duvivo", "听说来赶集的人，告示亭还会退几个铜钱？"),
                  _line("chen_heniang", "是有这回事。赶集图个热闹，也图个实惠。"),
              })};
    case 1:
      return {"shen_aqin", Value::array({"shen_aqin", "duvivo"}),
              Value::array({
                  _line("shen_aqin", "夏集是鱼集！你瞧，这都是今年头一批海货，刚从船上卸下来。"),
                  _line("duvivo", "这几天的潮水怎么样？"),
                  _line("shen_aqin", "早潮大，晚潮平。想下海，就趁早潮回落的时候去。"),
              })};
    case 2:
      return {"ren_axiang", Value::array({"ren_axiang", "yuan_shuping", "duvivo"}),
              Value::array({
                  _line("ren_axiang", "秋集上这锅粥，用的是今年的新米，大家都来尝一碗！"),
                  _line("yuan_shuping", "我带学生们来看秤，让他们学学斤两，也学学公道。"),
                  _line("duvivo", "有先生看着秤，谁家的粮都卖得放心。"),
                  _line("ren_axiang", "新米熬粥最香，喝完了别忘了再来添。"),
              })};
    // Winter is season 3, but as the default it also gives the function a return value for every
    // other number.
    default:
      return {"su_ping", Value::array({"su_ping", "chen_xiulan", "duvivo"}),
              Value::array({
                  _line("su_ping", "冬集到了，腌菜、干货、柴炭，过冬的东西这儿一样不缺。"),
                  _line("chen_xiulan", "霜打过的青菜最甜，炖上一锅，连汤都是甜的。"),
                  _line("duvivo", "那我们多备些，年前就不用再来回跑了。"),
                  _line("su_ping", "东西备足了，一冬都安心。"),
              })};
  }
}

}  // namespace

// A season given in ctx wins over the calendar, so a fair can be shown for a season other than the
// current one. Only a missing or negative value falls back to the village's day.
Value _s16(const Village* sim, const Value& ctx) {
  std::int64_t season = read_whole(ctx, "season", -1);
  if (season < 0) season = Calendar::season(day_of(sim));
  // Holds the number within the four fairs: a season of 7 becomes 3 and plays the winter fair.
  season = std::clamp<std::int64_t>(season, 0, 3);
  Fair held = fair(season);
  // The closing pair goes after the fair's own lines. Since each fair ends on its host, duvivo
  // speaks next and the host answers, so the turns still alternate; the winter fair grows from
  // four lines to six.
  if (read_flag(ctx, "all_four", false)) {
    held.lines.push_back(_line("duvivo", "春夏秋冬四场大集，咱们一场都没落下。"));
    held.lines.push_back(_line(held.host, "往后啊，镇上的人都把你们村当自家人了。"));
  }
  return _pack("S16", "B", held.cast, held.lines);
}

Value _s17() {
  return _pack("S17", "S", Value::array({"gu", "xu_suyun", "pei_mingxiu", "liu", "duvivo"}),
               Value::array({
                   _line("gu", "旗杆用的是你们村的木料，我亲手刨的，风再大也不怕。"),
                   _line("xu_suyun", "这面旗是我一针一线缝、一缸一缸染出来的，颜色经得起日晒。"),
                   _line("pei_mingxiu", "摆摊的规矩我已经抄好贴出去了，谁来都照着办。"),
                   _line("liu", "往后我的货也从这集上走，村里的东西能卖得更远了。"),
                   _line("duvivo", "大家凑的木头、石头和布，总算换来了这面常年不落的集旗。"),
                   _line("gu", "来，升旗喽！"),
               }));
}

// Three scenes under one id and one cast, chosen by an exact match on stage. A missing stage reads
// as sea, and an unknown word also falls through to the sea scene at the end.
Value _s18(const Value& ctx) {
  const std::string stage = read_text(ctx, "stage", "sea");
  const Value cast = Value::array({"shen_aqin", "shen_chao"});
  if (stage == "bait") {
    return _pack("S18", "B", cast,
                 Value::array({
                     _line("shen_aqin", "这根新竿比老竹竿硬朗多了，能挂饵了。"),
                     _line("shen_aqin", "饵要挂得严实，把钩尖藏进去，鱼才肯咬。"),
                     _line("shen_chao", "河边的石头底下翻一翻，就有现成的蚯蚓。"),
                     _line("shen_aqin", "挂了饵，大鱼上钩得多，记得常换新饵。"),
                 }));
  }
  if (stage == "float") {
    return _pack("S18", "B", cast,
                 Value::array({
                     _line("shen_aqin", "这根竿子配了浮漂，是我们家压箱底的好货。"),
                     _line("shen_aqin", "浮漂吃水深，海上浪再大，它也立得稳稳的。"),
                     _line("shen_chao", "我出海用的就是这种漂，看得清，浪也打不翻。"),
                     _line("shen_aqin", "漂一往下沉，就是鱼咬钩了，别犹豫。"),
                 }));
  }
  return _pack("S18", "B", cast,
               Value::array({
                   _line("shen_aqin", "头一回从海里钓上鱼来了？海鱼比河鱼卖得贵，拿到我这儿，价钱亏不了你。"),
                   _line("shen_chao", "海里的鱼也分时令：春夏靠岸的多，秋冬就得往深处去找。"),
                   _line("shen_aqin", "起风落雨的天，海鱼反倒爱咬钩，只是要当心浪头。"),
                   _line("shen_aqin", "每到换季就来我这儿问问，什么鱼正当时，我都告诉你。"),
               }));
}

// The numbers are spoken, not checked here: seven kinds of fish recorded, then skill level ten and
// a third-tier rod for the four fish kings. Change them together with the rules they describe.
Value _s19() {
  return _pack("S19", "B", Value::array({"shen_aqin", "jin_du", "duvivo"}),
               Value::array({
                   _line("shen_aqin", "七种鱼都记进鱼志了！什么天气、什么时辰钓什么鱼，翻开“河海鱼志”就看得见。"),
                   _line("shen_aqin", "四季各有一条鱼王。等你钓鱼的本事到了十级，换上三级的竿子，再去会会它们。"),
                   _line("jin_du", "要是想去远些的水面，我的渡船随时借你。"),
                   _line("duvivo", "最长的那几条我都记在账上了；今天能钓些什么鱼，我写在“今日去处”里。"),
                   _line("jin_du", "船桨就挂在渡口，自己来取就是。"),
               }));
}

}  // namespace vellmar::SystemStories
