// The stories of the first settling in: the first timber, the first walk into the town, the
// first rod, the first recipe, the first settler, the first hired hand and the first wool.
#include "game/vellmar/story/story_builders.hpp"

namespace vellmar::SystemStories {

using engine::Value;

Value _s01() {
  return _pack("S01", "A", Value::array({"gu", "duvivo"}),
               Value::array({
                   _line("gu", "老远就听见这边有斧子响，我还当是谁家在劈柴，原来是庄上开伐了。"),
                   _line("gu", "这几根料不错，就是还湿着。新伐的木头得先晾透了再上梁，不然一开春就裂。"),
                   _line("duvivo", "村里原先有座仓房，好些年前塌了，如今木料石料只能在院子里堆着。"),
                   _line("gu", "那就先多攒些木头和石头，等仓房立起来，再挪进去也不迟。"),
                   _line("gu", "得空到镇上的木作铺来找我，房子、仓房的图样，我那儿都有。"),
               }));
}

// The opening hours are fixed text: the market runs from daybreak until just past noon, and the
// shops close before dark. They need editing if the town's timetable changes.
Value _s02() {
  return _pack("S02", "A", Value::array({"yuan_liu", "duvivo"}),
               Value::array({
                   _line("yuan_liu", "哟，这不是村里管账的姐姐吗？身边这位，想必就是新来的庄主了。"),
                   _line("duvivo", "这是杂货铺的袁柳，铺子里记账、跑腿送信都是她。镇上的事，问她准没错。"),
                   _line("yuan_liu", "早市天一亮就开，过了晌午就散；街上的铺子辰时开门，天黑前关门。"),
                   _line("yuan_liu", "往里走，左手是种子铺和告示亭，鱼市挨着河埠头，再往前是木作铺和铁匠铺。"),
                   _line("duvivo", "记下了。往后村里缺什么，咱们就到这条街上来。"),
               }));
}

// Only the greeting depends on met_before; the other five lines are shared. Both greetings belong
// to shen_aqin, so the cast and the six-line length stay the same either way. Without the flag she
// greets a stranger.
Value _s03(const Value& ctx) {
  const bool met_before = read_flag(ctx, "met_before", false);
  return _pack(
      "S03", "A", Value::array({"shen_aqin", "shen_chao"}),
      Value::array({
          met_before ? _line("shen_aqin", "你可来了，我一早就估摸着你今天会过来。")
                     : _line("shen_aqin", "你就是村里管账的姑娘说的那位新庄主吧？快进来，别站在门口吹风。"),
          _line("shen_chao", "瞧瞧，今早刚起的网，鳞还亮着呢。看着眼馋吧？也去河边甩一竿试试。"),
          _line("shen_aqin", "这根老竹竿是我爹留下的，竿身还韧，你先拿去用。"),
          _line("shen_aqin", "浮子一沉就提竿，别猛拽；鱼往外冲就松一松，等它乏了再慢慢收。"),
          _line("shen_aqin", "钓上来的鱼拿到我这儿，按个头和鲜不鲜论价，我这杆秤从不短人斤两。"),
          _line("shen_chao", "还有一句：河湾那边下着我的网，甩竿可别甩到网上去，钩破了要赔的。"),
      }));
}

// Here player is a speaker as well as a cast member, so the player's character has a spoken line
// of its own.
Value _s04() {
  return _pack("S04", "B", Value::array({"duvivo", "player"}),
               Value::array({
                   _line("duvivo", "这张方子我看过了：要哪几样料，要费多少工夫，都写得明明白白。"),
                   _line("player", "光卖些木头石头，日子总是过得紧巴巴的。"),
                   _line("duvivo", "所以要攒方子。宅院里的工作台就能照方子做东西，往后起了作坊，方子越多，能做的就越多。"),
                   _line("duvivo", "做成的东西放进码头商人的寄售箱，比卖原料值钱得多。"),
               }));
}

// The settler is whoever villager() makes of ctx, with a title passed along for the role, while
// the lines use the fixed id villager. The text calls this the village's first new household, so
// it does not suit later arrivals.
Value _s05(const Value& ctx) {
  return _pack("S05", "S", Value::array({"duvivo", villager(ctx, "新迁乡邻", true)}),
               Value::array({
                   _line("villager", "庄主，我们原先住在海边，海寇来了好几回，家里实在待不下去了。"),
                   _line("villager", "听说这边的村子又有了人烟，就一路打听着寻过来了。"),
                   _line("duvivo", "来了就是自家人。我把你家记进名册，这是村里新添的头一户。"),
                   _line("villager", "我别的没有，一把力气还在。地里也好，工地上也好，用得着我的地方尽管说。"),
                   _line("duvivo", "先安顿下来吧，屋子已经给你们收拾好了。"),
                   _line("villager", "好，我这就去把灶火生起来。烟囱冒了烟，才像个家。"),
               }));
}

// Built like _s05, with a different title for the hired hand. The lines explain working rules as
// fixed text: wages paid daily, and materials taken from the workshop's rack, then fetched from
// the warehouse or a supplying workshop once it is empty.
Value _s06(const Value& ctx) {
  return _pack("S06", "A", Value::array({"duvivo", villager(ctx, "受雇乡邻", true)}),
               Value::array({
                   _line("duvivo", "从今天起你就在村里做工了，工钱从村里的账上支，一日一结。"),
                   _line("villager", "一日一结好，心里踏实。那我该做些什么？"),
                   _line("duvivo", "能出好几样货的作坊，要在生产计划里排好先做哪样；只出一样货的，有人在就能开工。"),
                   _line("villager", "做活用的料，从哪儿来呢？"),
                   _line("duvivo", "料放在作坊的工位架上；架上空了，你就去仓房或供料的作坊取。只有庄主自己动手做东西，才从行囊里拿。"),
               }));
}

// As in _s03, a flag swaps just the first line, and xu_suyun speaks it in both cases. Without
// has_wool she has come to see the pasture, so nothing claims that wool is already in hand. The
// later lines must therefore make sense with or without it; the recipe they quote is two wool to
// one cloth.
Value _s07(const Value& ctx) {
  const bool has_wool = read_flag(ctx, "has_wool", false);
  return _pack(
      "S07", "A", Value::array({"xu_suyun", "xu_shu", "duvivo"}),
      Value::array({
          has_wool ? _line("xu_suyun", "你这把羊毛我摸过了，绒长，不打结，纺成线准是好料。")
                   : _line("xu_suyun", "听说村里辟了草场，我特地带女儿过来，看看这片放羊的地。"),
          _line("xu_shu", "娘说，好羊毛织出来的布，冬天穿着最暖和。"),
          _line("duvivo", "织布的法子先得到镇上布庄去学；再派个织工，把羊毛放进去，两份羊毛织一匹布。"),
          _line("xu_suyun", "织工天亮上工，天黑收工，跟别的作坊是一样的钟点。"),
          _line("xu_shu", "羊毛用完了也不怕，织工自己会去仓房或者草场取。"),
      }));
}

}  // namespace vellmar::SystemStories
