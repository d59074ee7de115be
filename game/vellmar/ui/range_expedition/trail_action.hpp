// The day's trail button in the expedition's location card: how many boons are held today, the
// route kind of the floor, the guards in front of the trail's panels, and the boon-derived
// multipliers that movement, stamina and combat read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/value.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/ui/range_expedition/trail_choices.hpp"

namespace vellmar {

class RangeExpedition;
class ShortcutBadge;
class TrailMap;

class TrailAction final : public engine::ui::Button {
 public:
  static constexpr double BASE_REACH = 1.25;
  TrailAction();
  RangeExpedition* stage = nullptr;
  engine::Value levels = engine::Value::object();  // every boon key -> today's rank
  std::string route;                               // the current floor's route kind, or ""
  ShortcutBadge* badge = nullptr;

  void setup(RangeExpedition& owner_stage);
  // A floor was entered: take its route (only a floor visited today has one) and refresh.
  void enter(int depth);
  void refresh();
  // The floor's chest was already taken today (only while the trail is active).
  bool claimed(int depth) const;
  // The screen stands on today's floor and has not ended.
  bool active() const;
  // Nothing else is in front of the screen; cancels what the player was holding on the field.
  bool opening_guard();
  // A choice made in `panel`, opened at `depth`, may still be acted on.
  bool _still_open(const engine::ui::Control* panel, int depth) const;
  // --- The boon cards ---------------------------------------------------------------------
  // Opens the list of the boons held today (the trail button, Q, the d-pad right).
  void open_choices();
  // Opens the chest's offer of three cards (the chest button, F, Y, a tap, a walk's arrival).
  void open_chest();
  // An offered card's action: claims the boon for `depth` while the offer still stands.
  void _take(const std::string& key, int depth, TrailChoices* panel);
  BoonCardRecord _card(std::string_view key, int rank) const;
  // A boon's total as the cards write it: two decimals, trailing zeros and point dropped.
  static std::string total_text(double total);
  // The panel opened last (nullptr once freed), for the tests and pictures.
  TrailChoices* panel() const;

  // --- The route map (trail_action_map.cpp) ----------------------------------------------
  // Opens the route map at the open gate for every passage up; `travel` is the screen's passage,
  // bound to its depth and day, run once a room of the next floor was chosen and recorded.
  void open_for_descent(std::function<void()> travel);
  // The map's choice of `key` at `depth`: recorded as the floor's route, then the map closes and
  // `travel` runs; a refused route leaves the map open.
  void _choose_route(const std::string& key, const std::function<void()>& travel, int depth,
                     TrailMap* map);
  // --- End of the route map --------------------------------------------------------------

  // --- The boons' effects; neutral while the trail is inactive ---------------------------
  double bonus(std::string_view key) const;
  double speed() const;
  double effort() const;
  double reach() const;
  double dodge_delay() const;
  double dodge_safe() const;
  double hurt_safe() const;
  double stagger() const;
  double guard() const;
  double charge_rate() const;
  double melee_effort() const;
  double bow_effort() const;
  int hit_bonus(bool melee, bool finisher, bool dash, bool charged, bool boss) const;

 private:
  engine::ui::ControlRef panel_;
};

}  // namespace vellmar
