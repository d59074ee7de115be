// The book's "科技" page: a column of tabs (one per town shop that sells recipes, then the
// village's technologies, the uses of the mine's ores and the ingredients still missing for
// meals never cooked) and the chosen tab's cards. Showing a tab marks its new entries seen,
// which is the only change it makes to the game.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/containers.hpp"

namespace engine::ui {
class Button;
}

namespace vellmar {

struct VlRecipe;

class Village;
class VillageScene;

class ResearchCompass : public engine::ui::HBoxContainer {
 public:
  // The fixed tabs' keys; a shop id never starts with "@".
  static constexpr std::string_view TAB_TECH = "@tech";
  static constexpr std::string_view TAB_ORES = "@ores";
  static constexpr std::string_view TAB_FOOD = "@food";
  // Items whose source is a fixed line.
  static const std::array<std::pair<std::string_view, std::string_view>, 10> SOURCE_KEYS;

  ResearchCompass();

  // Builds the page for the scene's village and shows its first tab.
  void mount(VillageScene& game);
  // Shows the tab of that key (a shop id or one of the fixed keys).
  void select_tab(const std::string& key);

  // The shop's translated title.
  static std::string shop_name(std::string_view shop);
  // Where the item comes from, in one line; the item's own name when nothing better is known.
  static std::string source_for(const Village& village, std::string_view item);
  // What the recipe's product is good for, in one line.
  static std::string effect_text(const Village& village, const VlRecipe& recipe);
  using Grouping = std::vector<std::pair<std::string, std::vector<const VlRecipe*>>>;
  // The recipe rows by the shop that sells them: shops in the order of their first recipe,
  // each shop's recipes in table order.
  static Grouping group(const std::vector<VlRecipe>& rows);
  // The tab a compass opens on: the first shop, or the ore uses when there are no recipes.
  static std::string first_tab(const Grouping& grouped);
  // Adds a mark to the player's seen list unless it is there.
  static void mark_seen(Village& village, const std::string& mark);

  Grouping grouped;  // of the recipe table, when mounted
  std::map<std::string, engine::ui::Button*, std::less<>> tab_buttons;
  std::string active_tab;
  engine::ui::Control* expanded = nullptr;  // the card whose details were opened last

  engine::ui::VBoxContainer* tab_column = nullptr;
  engine::ui::ScrollContainer* scroll = nullptr;
  engine::ui::VBoxContainer* cards = nullptr;

 protected:
  void _process(double dt) override;

 private:
  void draw_shop(const std::string& shop, std::vector<engine::ui::Control*>& chain);
  void draw_tech(std::vector<engine::ui::Control*>& chain);
  void draw_ores(std::vector<engine::ui::Control*>& chain);
  void draw_food(std::vector<engine::ui::Control*>& chain);
  void toggle_details(engine::ui::Control* card, engine::ui::Control* details,
                      engine::ui::Button* button, const std::string& title,
                      const std::string& label);
  std::string tab_label(const std::string& shop) const;

  VillageScene* game_ = nullptr;
  int reveal_in_ = 0;  // frames until `expanded` is scrolled into view, 0 for none
};

}  // namespace vellmar
