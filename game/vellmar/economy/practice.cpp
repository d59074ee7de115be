// Hand work and the first canteen.
#include "game/vellmar/economy/practice.hpp"

#include <nlohmann/json.hpp>
#include <string_view>

#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Economy {
namespace {

// The canteen letter, in the guide's voice.
constexpr std::string_view CANTEEN_LETTER =
    "乡亲们带来的干粮快吃完了。大家下了地、干完一天的活，总得有个遮风挡雨的地方，"
    "端上一碗热饭。请在营造册的“生活”一栏里建一座食堂，再定好菜单和存量上限。"
    "往后饿了的乡亲会自己去那里坐下吃饭，你库里那些稀罕的食材，也不会被人随手吃掉。";

}  // namespace

// A site without a building is ignored. Repeating the work is harmless, since the mark is simply
// set again and award keeps the first entry.
void practice(Village& village, int site) {
  BuildingRecord* house = village.house(site);
  if (house == nullptr) return;
  (*house)["practiced"] = true;
  // The key is made from the building's kind, so a "kiln" gives "hand_kiln". Renaming a kind
  // therefore changes the achievement it earns.
  award(village, "hand_" + engine::get_text(*house, "kind"));
}

void remind_canteen(Village& village) {
  // One canteen site is enough to stop the letter, and the test is made afresh on each call.
  if (!village.sites("canteen").empty()) return;
  Quests::letter(village, "canteen_plan", "兴建村中食堂", "vuv", CANTEEN_LETTER, "permanent",
                 "canteen");
}

}  // namespace vellmar::Economy
