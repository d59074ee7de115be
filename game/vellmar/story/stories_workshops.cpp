// The stories of the first workshops: the kiln and its first bronze, the smithy, the first water
// mill, the first meal, the clinic or the first rescue, and the first business or workplace visit.
#include "game/vellmar/story/story_builders.hpp"

namespace vellmar::SystemStories {

using engine::Value;

// The stage picks one of two scenes that share the id, the tier and the cast, so a caller can tell
// them apart by their lines alone. Only the exact text "smelt" gives the bronze scene; a missing
// or null stage, or another word such as "Smelt", gives the scene of the new kiln.
Value _s08(const Value& ctx) {
  // These are ids, not names: _pack turns each into a full cast entry through actor_spec. An id
  // that is not in the cast table raises no error but comes back as a default visitor named by the
  // raw id, so the spelling must match the table, and so must the speakers given to _line.
  const Value cast = Value::array({"tao_zian", "tao_xing", "duvivo"});
  if (read_text(ctx, "stage", "kiln") == "smelt") {
    return _pack("S08", "A", cast,
                 Value::array({
                     _line("tao_xing", "快看这块铜，颜色正，边上一个砂眼都没有！"),
                     _line("tao_zian", "头一回就炼成这样，难得。往后还照这个火候烧。"),
                     _line("duvivo", "窑里的炭也得常备着吧？"),
                     _line("tao_xing", "对，炭千万不能断。火一灭，一窑的料就废了。"),
                     _line("tao_zian", "邵铁匠要是听说了，过不了几天准会上门来看。"),
                 }));
  }
  return _pack("S08", "A", cast,
               Value::array({
                   _line("tao_zian", "这窑垒得周正，窑壁厚薄匀称，是座好窑。"),
                   _line("tao_xing", "新窑头几天别急着烧旺，先用小火慢慢烘干，火候再一点点往上提。"),
                   _line("duvivo", "记下了。那炭该怎么添？"),
                   _line("tao_xing", "添炭要匀，一回别塞太多，火才稳。"),
                   _line("tao_zian", "等炼出第一块铜，记得拿来让我们瞧瞧成色。"),
               }));
}

// Has a single scene and reads no context, so it stands in the `plain` slot of the builder table.
// Giving it a context means changing its declaration and moving it to another slot as well.
Value _s09() {
  return _pack("S09", "A", Value::array({"shao_tiesheng", "shao_you", "duvivo"}),
               Value::array({
                   _line("shao_tiesheng", "我先敲敲这砧子。……嗯，声音脆，底下垫得实，用得。"),
                   _line("shao_you", "师父，您看这把新打的刀，刃口亮得能照见人影！"),
                   _line("shao_tiesheng", "农具要的是刃口耐磨，兵器要的是淬火得当。刚里带柔，这里头学问大着呢。"),
                   _line("duvivo", "往后村里的农具和兵器，都能在自家的铁匠铺里打了。"),
                   _line("shao_tiesheng", "炉子和砧子都有了，就看打铁的人肯不肯下力气。"),
               }));
}

Value _s10(const Value& ctx) {
  const Value cast = Value::array({"gu", "chen_musheng", "duvivo"});
  // "water_pestle" is never compared; it just has to differ from "irrigator". Any kind that is not
  // "irrigator" therefore plays the pestle scene at the end.
  if (read_text(ctx, "kind", "water_pestle") == "irrigator") {
    return _pack("S10", "S", cast,
                 Value::array({
                     _line("gu", "这架水车一转，河里的水就顺着木槽流进田里去了。"),
                     _line("chen_musheng", "真流进去了！我还当得一桶一桶地挑呢。"),
                     _line("gu", "近旁这几块田，往后都靠它来浇。"),
                     _line("chen_musheng", "那这些田，就不用再拎着水壶一垄一垄地浇了？"),
                     _line("duvivo", "正是。省下的工夫，可以去多开几块地。"),
                     _line("gu", "只是木轴要常上油，转起来才顺当。"),
                 }));
  }
  return _pack("S10", "S", cast,
               Value::array({
                   _line("gu", "水碓立起来了！河水一冲，碓头就一起一落地舂，不用人出力气。"),
                   _line("chen_musheng", "往后舂米可省事了，我家那口石臼总算能歇歇了。"),
                   _line("gu", "稻谷倒进进料箱，舂好的米从出料箱里出来。"),
                   _line("duvivo", "那就得常来照看：进料箱要装满，出料箱要腾空。"),
                   _line("chen_musheng", "要是出料箱满了呢？"),
                   _line("gu", "满了，碓就停下不舂了，所以得勤着往外取。"),
               }));
}

Value _s11(const Value& ctx) {
  // The flag decides the closing line and also the cast. As read_flag takes most texts for true, a
  // caller passing the text "no" would get the town version; "false", "0" and "" give the other.
  const bool in_town = read_flag(ctx, "in_town", false);
  // The opening both versions share, left non-const so that the ending can be appended. Its
  // speakers are the two cooks alone, which is what lets the town version leave duvivo out of the
  // cast; a line of hers added here would have no matching actor there.
  Value lines = Value::array({
      _line("ren_axiang", "头一顿热饭吃下去，人就有精神了吧？往后出门，记得在快捷栏里揣上一碗。"),
      _line("ren_guixia", "干活累了、腿发软的时候，就吃上几口，比硬撑着强。"),
      _line("ren_axiang", "拍黄瓜少了葱花，总差那么一口味道。"),
      _line("ren_axiang", "野种子里是长不出葱来的，得去镇上的种子铺，买写明了是葱的种子。"),
  });
  // Closing line and cast must change together: ren_guixia closes the town version with two
  // actors, duvivo the other with three.
  if (in_town) {
    lines.push_back(_line("ren_guixia", "听我一句：种子铺要早上去，新到的种子最全。"));
    return _pack("S11", "B", Value::array({"ren_axiang", "ren_guixia"}), lines);
  }
  lines.push_back(_line("duvivo", "葱种我记在采买单上了，下回进镇就去种子铺买。"));
  return _pack("S11", "B", Value::array({"ren_axiang", "ren_guixia", "duvivo"}), lines);
}

Value _s12(const Value& ctx) {
  const Value cast = Value::array({"lu_huairen", "zhou_jing", "duvivo"});
  // Only "clinic" gives the scene of the new clinic. A missing reason reads as "rescue", and so
  // does any unknown one in effect, since the last return takes all the rest.
  if (read_text(ctx, "reason", "rescue") == "clinic") {
    return _pack("S12", "A", cast,
                 Value::array({
                     _line("lu_huairen", "医馆盖得敞亮，也通风，病人躺着不闷。"),
                     _line("zhou_jing", "药材我分好了：柜子上层是治风寒的，下层是止血生肌的。"),
                     _line("duvivo", "有了医馆，大家头疼脑热就不用往镇上跑了。"),
                     _line("lu_huairen", "药能治病，歇息才养人。累了就歇，这句话比什么方子都灵。"),
                     _line("zhou_jing", "我再留几包备用的药，用完了捎个信来。"),
                 }));
  }
  return _pack("S12", "A", cast,
               Value::array({
                   _line("lu_huairen", "听说你在地里累倒了，是被人抬回来的？这可不是闹着玩的。"),
                   _line("zhou_jing", "这是我熬的补汤，趁热喝了，晚上早些睡。"),
                   _line("duvivo", "都怪我，只顾着记账，没留意你累成那样。"),
                   _line("lu_huairen", "这几日把活计减一减。人是铁，饭是钢，觉也一样少不得。"),
                   _line("duvivo", "往后天一擦黑，我就催你回宅院歇着。"),
               }));
}

Value _s13(const Value& ctx) {
  // The kind chooses the tier too: "S" with two actors for an inn or a restaurant, "B" with three
  // for all else. "hauling" is not tested for, so a kind added elsewhere without a branch here
  // plays the hauling scene.
  const std::string kind = read_text(ctx, "kind", "hauling");
  if (kind == "inn" || kind == "restaurant") {
    // Five of the six lines serve both kinds and only the greeting differs. Within this branch a
    // kind other than "restaurant" can only be "inn", so the conditional needs no third case. The
    // four-day round of the guests is written into the text, not read from a value.
    return _pack(
        "S13", "S", Value::array({"yuan_liu", "duvivo"}),
        Value::array({
            kind == "restaurant"
                ? _line("yuan_liu", "老远就瞧见你们村挂起了酒食幌子，我赶紧过来道个喜！")
                : _line("yuan_liu", "客栈门口的灯笼点起来了，远远望着就暖和，我特地来道个喜！"),
            _line("duvivo", "镇上的客人，往后会常来吗？"),
            _line("yuan_liu", "过路的客商每隔四天来一回，要住店；到了饭点，就跟着幌子找吃的。"),
            _line("duvivo", "那得先派个厨子，在菜单和上菜那页定好每样菜做几份；哪样卖完了，厨子自己去取料，再做一锅。"),
            _line("duvivo", "客栈里还能摆上熟食、鱼和布匹卖。房价可以往上调，只是定得太高，客人就不肯住了。"),
            _line("yuan_liu", "第二天早上的账目里看得见进项，扣掉厨子的工钱，就是净赚的。"),
        }));
  }
  return _pack("S13", "B", Value::array({"su_ping", "yuan_liu", "duvivo"}),
               Value::array({
                   _line("su_ping", "这货栈的推车结实，轮子也是新箍的，拉上百斤不成问题。"),
                   _line("yuan_liu", "派个车夫在这儿，哪家作坊缺了料，他头一个就往哪家送。"),
                   _line("duvivo", "那作坊里的工匠，自己还用跑腿吗？"),
                   _line("su_ping", "急用的时候，工匠也能去别家作坊的货架上取，两头都不耽误。"),
               }));
}

}  // namespace vellmar::SystemStories
