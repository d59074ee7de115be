// The three stories that never change: the guide's turnbacks at the town path and the coast
// road while the first bed is still unsown, and the copyist's introduction of the notice board.
#include "game/vellmar/story/story_builders.hpp"

namespace vellmar::SystemStories {

using engine::Value;

Value _turnback_town() {
  return _pack("turnback_town", "A", Value::array({"duvivo"}),
               Value::array({
                   _line("duvivo", "等一等！往西这条山路通到镇子的东门，一来一回，路可远着呢。"),
                   _line("duvivo", "宅院旁边那块荒地还没播种、没浇水，日头一晒就板结了，又得重新翻一遍。"),
                   _line("duvivo", "先回去把头一垄地翻好、种下、浇透；趁着苗子长的工夫，我再带你认去镇上的路。"),
               }));
}

Value _turnback_coast() {
  return _pack("turnback_coast", "A", Value::array({"duvivo"}),
               Value::array({
                   _line("duvivo", "呼……可算追上你了。这条海堤小路再往南，就是通往堡门的路。"),
                   _line("duvivo", "那边风大，离村子又远；海湾上也没见烽烟，用不着急着过去。"),
                   _line("duvivo", "宅院前那块地还光着呢。咱们一起走回去，把头一茬庄稼种下、浇上水，海堤的路以后再认。"),
               }));
}

Value _board_intro() {
  return _pack("board_intro", "A", Value::array({"pei_mingxiu"}),
               Value::array({
                   _line("pei_mingxiu", "是从村里来的客人吧？我刚把新告示贴上，墨还没干透呢。"),
                   _line("pei_mingxiu", "我看管这座早市告示亭，也替大家誊抄告示。街坊们缺什么、要什么，都贴在这儿。"),
                   _line("pei_mingxiu", "等你跟镇上的人熟了，他们会贴些街坊小告示；揭下来把东西送到，就能换铜钱，也换人情。"),
                   _line("pei_mingxiu", "到了头一年夏天的第二天，或是村里为堡子打过头一仗，每逢周一还会贴周榜：两张合办的长单，挑一张，七天内交齐，工钱厚得多。"),
                   _line("pei_mingxiu", "告示亭背面是公簿：大家凑木头、石头和布，在井边立一面常年不落的集旗。还有四季大集，每季第十四天开，礼物可以提前寄存在亭子里。"),
                   _line("pei_mingxiu", "常来看看吧，走近了就能看清告示。要是哪张的字太小看不清，跟我说一声。"),
               }));
}

}  // namespace vellmar::SystemStories
