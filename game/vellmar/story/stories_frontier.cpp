// The stories of the mountain and the coast: the first mine, the hunters' lodge, the pirate camp
// on the mountain, the first raid announced, the armory, the first raid over, the summit, and
// peace after the third raid.
#include "game/vellmar/story/story_builders.hpp"

namespace vellmar::SystemStories {

using engine::Value;

// Like the other builders here, this hands _pack an id, a letter, the cast and the lines, which
// stand in speaking order. Every speaker named in a _line is also in the cast array, so keep the
// two in step when a line changes hands.
Value _s20() {
  return _pack("S20", "B", Value::array({"shao_tiesheng", "duvivo"}),
               Value::array({
                   _line("shao_tiesheng", "下矿的规矩我先说在前头：进洞前先看顶，头上有松石就别往里走。"),
                   _line("shao_tiesheng", "矿里潮，灯不能灭，人也不能一个人往深处钻。"),
                   _line("duvivo", "我按班次派矿工下去，每天收工时一个一个点清楚。"),
                   _line("shao_tiesheng", "这样最好。挖出来的矿石别堆在洞口，赶紧运走。"),
                   _line("duvivo", "矿石都送进村里的仓房，一块也落不下。"),
               }));
}

// The depths are fixed text: five floors walked to be enrolled, and a winch station every five
// floors. No context is read, so a change to the mountain's layout has to be made in these lines
// by hand.
Value _s21() {
  return _pack("S21", "A", Value::array({"lu_zhou", "lin"}),
               Value::array({
                   _line("lu_zhou", "这就是猎户会馆了。林茂，这位就是信里说的那位庄主。"),
                   _line("lin", "山里头五层你都走过了，够格了。我这就把你的名字记进会里的名册。"),
                   _line("lu_zhou", "墙上是悬赏板，猛兽也好，深处的矿也好，都有人出价。"),
                   _line("lin", "办成了悬赏，赏钱之外还有兵器，挑你顺手的。"),
                   _line("lu_zhou", "山里每五层有一座绞车站，累了、伤了，就从那儿下山。"),
               }));
}

// The forty-first floor is spoken as a literal, so the scene reads right only for a player who has
// got that far.
Value _s22() {
  return _pack("S22", "S", Value::array({"lin", "lu_zhou", "duvivo"}),
               Value::array({
                   _line("lin", "你到了第四十一层？那儿有人生过火，地上还丢着几截缆绳。"),
                   _line("lu_zhou", "那种缆绳是海船上用的。怕是海寇在山里扎了营。"),
                   _line("lin", "难怪这阵子山里的野兽总不安生，是被人从窝里撵出来的。"),
                   _line("duvivo", "海寇竟藏到山里去了……往后进山可得多加小心。"),
                   _line("lu_zhou", "我夜里打更时也多留个神，看看山口有没有生人。"),
                   _line("lin", "再往深处走，药和箭都带足，别一个人硬闯。"),
               }));
}

// The lines count on a few days being left before the raid, since they urge building a barracks
// and mending the fort gate in that time.
Value _s23() {
  return _pack("S23", "S", Value::array({"lu_zhou", "duvivo"}),
               Value::array({
                   _line("lu_zhou", "海上望见帆了，不是渔船，是海寇的船！"),
                   _line("lu_zhou", "堡上的烽火台已经挂起了警旗，怕是过不了几天就要来犯。"),
                   _line("duvivo", "别慌。村里可以盖一座营房，招些乡勇来守。"),
                   _line("duvivo", "兵器和甲也得备下，还要沿着南边的海堤走到堡门，把门修结实。"),
                   _line("lu_zhou", "镇上也会帮着盯梢，一有动静就来报信。"),
                   _line("duvivo", "那我们就趁这几天，把能做的都做了。"),
               }));
}

Value _s24() {
  return _pack("S24", "A", Value::array({"lin", "shao_tiesheng", "duvivo"}),
               Value::array({
                   _line("lin", "到了堡上你就知道了：墙头能架器械，台子都是现成的。"),
                   _line("shao_tiesheng", "堡门要加固，台上装弩，再备几样火器，海寇就不敢轻易靠近。"),
                   _line("duvivo", "开打之前，刀手和弓手各站哪儿，我会先排好，兵器甲胄也一并发下去。"),
                   _line("lin", "刀手守在门前，弓手站在后头，别乱了阵脚。"),
                   _line("shao_tiesheng", "打坏了的家伙都送到我这儿来，我给你们修。"),
               }));
}

// The outcome picks one of two scenes that share the id S25 but not the cast: a win brings liu and
// a militia villager, a loss brings lu_huairen and gu. Without a won value in ctx the default true
// plays the win. The villager's cast entry is built from ctx, while the lines name the speaker by
// the fixed id villager.
Value _s25(const Value& ctx) {
  if (read_flag(ctx, "won", true)) {
    return _pack("S25", "S", Value::array({"duvivo", "liu", villager(ctx, "守城乡勇", false)}),
                 Value::array({
                     _line("villager", "打退了！海寇的船掉头跑了！"),
                     _line("villager", "咱们村的人守住了自己的堡子，往后谁也不敢小看咱们！"),
                     _line("liu", "我带了两坛酒来，给守堡的弟兄们压压惊。"),
                     _line("liu", "仗打完了，往后的货单我也给你们留着，码头上的生意只会更好。"),
                     _line("duvivo", "我点过人了，一个不少，都平平安安的。"),
                     _line("duvivo", "下一步，把堡门再加厚一层，器械也换上更好的。"),
                 }));
  }
  // Reached only when won is false. Like the win, it says outright that nobody died, so neither
  // text fits a raid that costs lives.
  return _pack("S25", "S", Value::array({"duvivo", "lu_huairen", "gu"}),
               Value::array({
                   _line("lu_huairen", "受伤的人我都看过了，伤口也都包扎好了。"),
                   _line("lu_huairen", "万幸，没有一个人丢了性命。养上些日子，都能好起来。"),
                   _line("gu", "烧坏的房子别发愁，地基还在，我带人照着老样子再盖起来。"),
                   _line("gu", "木料我先从铺子里拉些过来，不够再说。"),
                   _line("duvivo", "这一回没守住，不是你一个人的错。"),
                   _line("duvivo", "人都在，村子就还在。我们从头再来。"),
               }));
}

// The summit is spoken of as floor 120, again a literal to keep in step with the mountain's real
// height.
Value _s26() {
  return _pack("S26", "A", Value::array({"lin", "duvivo"}),
               Value::array({
                   _line("lin", "一百二十层，这就是山顶了。往下看，海岸、堡子、你们村，都在眼底。"),
                   _line("duvivo", "从这儿看，村子小小的，炊烟倒看得真真切切。"),
                   _line("lin", "山里的猛兽除尽了，藏在林子里的营地也都拔掉了。"),
                   _line("duvivo", "往后乡亲们进山砍柴采药，总算不用提心吊胆了。"),
                   _line("lin", "这座山，算是太平了。"),
               }));
}

// Cast order is not speaking order: yuan_shuping stands last in the cast yet opens the scene.
Value _s28() {
  return _pack("S28", "S", Value::array({"duvivo", "liu", "lin", "lu_zhou", "yuan_shuping"}),
               Value::array({
                   _line("yuan_shuping", "三回海寇都挡回去了。我教学生们写“太平”两个字，总算有了着落。"),
                   _line("lu_zhou", "如今我夜里打更，一路上只听得见狗叫和潮声。"),
                   _line("lin", "山里太平，海上也太平，这样的年景可不多见。"),
                   _line("liu", "我的船进出码头，再也不用看天色、躲海寇了。"),
                   _line("duvivo", "还记得你刚下渡船那天，村里连一盏灯都没有。"),
                   _line("duvivo", "如今家家门口都亮着灯，账簿也一本接一本地写满了。"),
                   _line("yuan_shuping", "这些事，该写进村志里，让后来的人都知道。"),
                   _line("duvivo", "村里的账，还要一页一页记下去呢。"),
               }));
}

}  // namespace vellmar::SystemStories
