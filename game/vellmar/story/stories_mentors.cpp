// The mentor's letter at a skill's rank 5 or 10, and the small firsts: the warehouse, the first
// pack made, the first daily commission and the first gift in town.
#include <array>
#include <string_view>

#include "game/vellmar/story/story_builders.hpp"

namespace vellmar::SystemStories {

using engine::Value;

namespace {

// A skill's mentor and what the mentor says: at rank 5 the trade entered and its two careers;
// at rank 10 the hailing of a grandmaster, the guide's word on what the skill has done for the
// village, and the mentor's declaration.
struct Mentor {
  std::string_view skill, mentor;
  std::string_view entered, careers;
  std::string_view hail, for_village, declared;
};

constexpr std::array<Mentor, 6> MENTORS{{
    {"farm", "chen_heniang", "你种的地我看过了，农事这一行，你算是入了门。",
     "往后的路有两条：做个省力的田师，或是做个会卖粮的庄稼行家。",
     "了不得！这一手好庄稼，镇上的老把式都得叫你一声宗师。",
     "村里的粮仓年年满着，大半是你田里打下来的。", "从今天起，农事这一行，你就是师傅了。"},
    {"wood", "gu", "你的斧子砍得稳了，伐木这一行，你已经入了门。",
     "再往下走，是做个少费力气的伐木师，还是做个懂行情的木商，你自己拿主意。",
     "好斧头！这样的手上功夫，够得上“宗师”两个字了。",
     "村里的房梁、仓房、码头，哪一根木头不是你砍回来的。",
     "伐木这一行，往后你就是师傅，我也得敬你三分。"},
    {"stone", "shao_tiesheng", "一镐下去，石头顺着纹路裂开，采石这门手艺，你入门了。",
     "往后可以做下镐省力的采矿师，也可以做会谈价钱的矿商。",
     "好家伙，石头在你手里跟豆腐似的，这是宗师的手艺！",
     "村里的墙基、堡门、窑炉，底下都压着你采来的石头。",
     "采石这一行，你已经是师傅了，不必再叫我师父。"},
    {"craft", "xu_suyun", "你做的东西有模有样了，手艺这一行，你已经进了门。",
     "接下来，是做手快的工师，还是做把货卖上价的行商，都看你。",
     "针脚、榫口、火候，样样拿得准，真有宗师的做派。",
     "村里作坊出的好货，有一半是照你定下的样子做的。",
     "手艺这一行，从此你就是能收徒的师傅了。"},
    {"fish", "shen_aqin", "你下竿、提竿都有了章法，垂钓这门本事，算是入门了。",
     "往后或是学辨潮，稳住海上的鱼线；或是去鱼市，把鱼卖个好价。",
     "连鱼王都上了你的钩，这一手钓技，称得上宗师！",
     "村里的饭桌上常年有鲜鱼，鱼市的账上也添了不少进项。",
     "垂钓这一行，你就是师傅了，往后我还得向你讨教。"},
    {"combat", "lin", "你的身手练出来了，武艺这一行，你算是入了门。",
     "往后是做冲在前头的先锋，还是做闪转灵活的游卫，你自己挑。",
     "刀快、步稳、眼准，你这身武艺，已是宗师的火候。",
     "堡门守得住，乡勇们肯跟着你，都是因为有你在前头。",
     "武艺这一行，你出师了，往后该你教别人了。"},
}};

}  // namespace

Value _s27(const Value& ctx) {
  const std::string skill = read_text(ctx, "skill", "farm");
  const bool master = read_whole(ctx, "rank", 5) >= 10;
  const Mentor* m = &MENTORS[0];  // farming, also for a skill outside the table
  for (const Mentor& row : MENTORS)
    if (row.skill == skill) m = &row;
  const Value cast = Value::array({m->mentor, "duvivo"});
  if (master) {
    return _pack("S27", "A", cast,
                 Value::array({
                     _line(m->mentor, m->hail),
                     _line("duvivo", m->for_village),
                     _line(m->mentor, m->declared),
                     _line("duvivo", "师傅的信已经收进村里的账簿，十级的路，你可以挑了。"),
                 }));
  }
  return _pack("S27", "A", cast,
               Value::array({
                   _line(m->mentor, m->entered),
                   _line(m->mentor, m->careers),
                   _line("duvivo", "师傅的信到了。去任务簿的“职业传承”里，挑一条你要走的路吧。"),
               }));
}

Value _s29() {
  return _pack("S29", "B", Value::array({"duvivo", "gu"}),
               Value::array({
                   _line("duvivo", "仓房立起来了。顾师傅，你给看看这梁。"),
                   _line("gu", "梁正柱直，榫卯咬得紧，再压几场大雪也不怕。"),
                   _line("duvivo", "东西总算有地方放了。下一步，就把河边码头和民居的图样翻出来。"),
               }));
}

Value _s30() {
  return _pack("S30", "B", Value::array({"xu_suyun", "xu_shu", "duvivo"}),
               Value::array({
                   _line("xu_shu", "这新行囊真好看，针脚密，背带也宽，背着不勒肩！"),
                   _line("xu_suyun", "比旧的能多装好些东西，进山出海都用得上。"),
                   _line("duvivo", "旧行囊放上架子就能拆了回收；只是换之前先腾出地方，把里头的东西挪过来。"),
               }));
}

Value _s31() {
  return _pack("S31", "B", Value::array({"pei_mingxiu", "yuan_liu", "duvivo"}),
               Value::array({
                   _line("pei_mingxiu", "托你送货的那户人家，让我替他们道声谢。"),
                   _line("yuan_liu", "这事在镇上都传开了，都说村里来的庄主办事牢靠。"),
                   _line("duvivo", "告示亭后头还有一本公簿；等到头一年夏天的第二天，或是打过头一仗，周榜也会贴出来。"),
               }));
}

Value _s32() {
  return _pack("S32", "B", Value::array({"duvivo", "yuan_liu"}),
               Value::array({
                   _line("yuan_liu", "你送的礼，那位街坊可高兴了，逢人就说。"),
                   _line("duvivo", "日历那页记着镇上三十位乡亲的生辰；赶上生辰送一份合心意的礼，能顶平日三份。"),
                   _line("yuan_liu", "交情深了，大家还会跟你讲些家里的故事，透些旁人不知道的门道。"),
               }));
}

}  // namespace vellmar::SystemStories
