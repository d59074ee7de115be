// Stand-ins for what the scene's tips ask of other subsystems: the hotbar lesson's tab guide (an
// arrow at a page's button with a small card, heads-up display) and the main line's automatic
// acceptance over the story table (quests and stories).
#include <algorithm>
#include <cmath>

#include "engine/core/translation.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/scene/screen_services.hpp"
#include "game/vellmar/ui/hud_art.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::vec2;

namespace {

constexpr float CARD_W = 260.0f;
constexpr float ARROW_GAP = 10.0f;

}  // namespace

// Returns false, changing nothing, while a lesson is active or when the page's button is absent or
// hidden.
bool HotbarLesson::start_tab_guide(const std::string& page, const std::string& title_key,
                                   const std::string& body_key) {
  if (is_active()) return false;
  engine::ui::Control* button = tab_button ? tab_button(page) : nullptr;
  if (!button || !button->is_visible_in_tree()) return false;
  step = OPEN_TAB;
  target_tab = page;
  title = title_key;
  body = body_key;
  // The card and its labels are built on the first start and reused; later starts change only the
  // texts.
  if (!card_) {
    auto card = std::make_unique<engine::ui::Control>("TabGuideCard");
    card->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    card_ = add_child(std::move(card));
    auto label = [this](const char* name, float size) {
      auto l = std::make_unique<engine::ui::Label>(name);
      l->set_autowrap(true);
      l->add_theme_font_size_override("font_size", size);
      l->add_theme_color_override("font_color", Color::rgb8(0x3E3532));
      l->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
      return card_->add_child(std::move(l));
    };
    title_label_ = label("Title", 17);
    body_label_ = label("Body", 14);
  }
  // Texts go in before _layout_guide, which measures the labels to size the card.
  title_label_->set_text(title);
  body_label_->set_text(body);
  bob_ = 0.0;
  show();
  _layout_guide();
  set_process(true);
  return true;
}

void HotbarLesson::_process(double dt) {
  if (step != OPEN_TAB) return;
  bob_ += dt;
  _layout_guide();
}

void HotbarLesson::_layout_guide() {
  engine::ui::Control* button = tab_button ? tab_button(target_tab) : nullptr;
  // Without a button the last layout stays.
  if (!button || !card_) return;
  const engine::ui::Rect2 own = global_rect();
  const engine::ui::Rect2 b = button->global_rect();
  // Global positions are made local to this control. The sine sways the tip 4 either way, so it
  // stands 6 to 14 right of the button, one sway taking about 1.26 seconds.
  tip_ = {b.position.x + b.size.x - own.position.x + ARROW_GAP + float(4.0 * std::sin(bob_ * 5.0)),
          b.position.y + 0.5f * b.size.y - own.position.y};
  const float x = tip_.x + 44.0f;
  // Keeps 12 free at the right edge but never goes below 120: in a control 400 wide, x = 100 gives
  // 260, x = 200 gives 188 and x = 300 gives 120.
  const float width = std::max(120.0f, std::min(CARD_W, size().x - x - 12.0f));
  // The width must be set before the heights are read, because wrapped text grows taller as it
  // narrows.
  title_label_->set_size({width - 24.0f, 0.0f});
  body_label_->set_size({width - 24.0f, 0.0f});
  const float title_h = title_label_->combined_minimum_size().y;
  const float body_h = body_label_->combined_minimum_size().y;
  const float height = 20.0f + title_h + 6.0f + body_h;
  // The inner max keeps the upper bound from falling below 8, as std::clamp requires, when the
  // card is taller than the control.
  const float top = std::clamp(tip_.y - 0.5f * height, 8.0f, std::max(8.0f, size().y - height - 8));
  title_label_->set_position({x + 12.0f, top + 10.0f});
  body_label_->set_position({x + 12.0f, top + 16.0f + title_h});
  card_rect_ = {{x, top}, {width, height}};
}

void HotbarLesson::_draw(engine::ui::Canvas& c) {
  if (step != OPEN_TAB || !card_) return;
  // The arrow points left at the button; the card sits to its right.
  const Color vermilion = Color::rgb8(0x8A4836);
  c.triangle(tip_, {tip_.x + 18.0f, tip_.y - 12.0f}, {tip_.x + 18.0f, tip_.y + 12.0f}, vermilion);
  // The shaft starts 2 inside the 18-long head, so no gap shows, and ends at 38, 6 short of the
  // card.
  c.rect({{tip_.x + 16.0f, tip_.y - 4.0f}, {22.0f, 8.0f}}, vermilion);
  c.rect(card_rect_, engine::RectStyle{Color::rgba8(0xF0EAD7F4), 8.0f, 2.0f, vermilion});
}

namespace MainStories {

// Both the sequence of the main line and its definition: a story whose id is not listed here
// counts as a side story below.
const std::vector<std::string>& ORDER() {
  static const std::vector<std::string> order = {
      "seed",    "plant_crop",    "woodcraft",  "storehouse",  "market", "dock",   "first_home",
      "canteen", "rod",           "fish",       "sale",        "recipe", "work",   "mine",
      "lift",    "copper_lesson", "kiln_build", "bronze_work", "muster", "defend", "rebuild",
      "harvest", "trade",         "homes",      "apprentice"};
  return order;
}

std::vector<std::string> open_stories_by_kind(Village& sim, const QuestBookStandIn& rules,
                                              std::string_view kind) {
  std::vector<std::string> out;
  if (kind == "main") {
    // Main stories come in ORDER's sequence, skipping ids the table lacks. Any other `kind` gives
    // the unlisted stories in table order.
    for (const std::string& id : ORDER())
      if (ConfigDB::tables().tbStory.get_item(id) && rules.story_open(sim, id)) out.push_back(id);
    return out;
  }
  const auto& order = ORDER();
  for (const VlStory& row : ConfigDB::tables().tbStory.get_data_list())
    if (std::find(order.begin(), order.end(), row.id) == order.end() &&
        rules.story_open(sim, row.id))
      out.push_back(row.id);
  return out;
}

std::vector<std::string> auto_accept_main_stories(Village& sim, const QuestBookStandIn& rules) {
  // Read before the loop marks anything, so the tracking step goes by the state at entry.
  const bool guide = rules.guide_running(sim);
  std::vector<std::string> accepted;
  for (const std::string& id : open_stories_by_kind(sim, rules, "main")) {
    // The "auto_" key is separate from the story's own seen key and lets a story be accepted here
    // once; a repeat call returns only newly opened ones.
    if (Quests::story_seen(sim, "auto_" + id)) continue;
    Quests::mark_story_seen(sim, "auto_" + id);
    accepted.push_back(id);
  }
  if (!guide) rules.ensure_default_tracked(sim);
  return accepted;
}

}  // namespace MainStories

}  // namespace vellmar
