// The calendar page of the book: the current season's days under weekday captions, the days on
// which something happens marked with icons, the selected day's events, and the crops in season.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/containers.hpp"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace vellmar {

class Village;

// The quest mark of the heads-up display: a rolled notice with a red seal.
class QuestIcon : public engine::ui::Control {
 public:
  QuestIcon();

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

class SeasonCalendar : public engine::ui::VBoxContainer {
 public:
  // One thing happening on a day: an icon id ("armory", "market", "inn", "sachet", "quest") and
  // its translated text.
  struct DayEvent {
    std::string icon;
    std::string text;
  };
  static constexpr float ROW_GAP = 6.0f;
  static constexpr float HEADER_HEIGHT = 54.0f;
  static constexpr float CELL_HEIGHT = 56.0f;
  static constexpr float EVENT_ICON = 34.0f;
  static constexpr float LEGEND_ICON = 24.0f;
  static constexpr float REACH_X = 8.0f;  // a day's button reaches past its cell by this much
  static constexpr float REACH_Y = 6.0f;
  // The drawer's scroll bar is drawn over the right edge of the page, this wide.
  static constexpr float SCROLL_GUTTER = 12.0f;

  SeasonCalendar();

  // The events of day `d`, in the order that decides which icon the day features: the raid
  // alarm, the fair, the inn's traveller day, town birthdays, the week's new commission.
  static std::vector<DayEvent> day_events(Village& sim, std::int64_t d);
  // The events' texts on lines when one or two, else joined by the list separator.
  static std::string tip_text(const std::vector<DayEvent>& events);
  // The village has an inn that is not in ruins.
  static bool has_inn(const Village& sim);
  // Adds the icon of an event id as a square of `size` pixels to `parent`.
  static engine::ui::Control* event_icon(engine::ui::Control* parent, std::string_view icon,
                                         float size);

  // Builds the whole page from the simulation as it is now.
  void mount(Village& sim);
  // Makes the day of `button` the selected one and shows its date (none for today) and texts.
  void select_day(engine::ui::Button* button, std::int64_t day, const std::string& tip);

  std::int64_t today = 0;
  engine::ui::Button* selected = nullptr;
  engine::ui::Label* date_label = nullptr;
  engine::ui::Label* details = nullptr;
  std::vector<std::string> legend;  // the legend's captions, in order
};

}  // namespace vellmar
