// TrackedQuestHud: the dark card under the vital bars naming the tracked quest and its next step;
// a click claims a finished story or opens the quest page. It reads the quest rules and the
// screens around it through narrow interfaces its owner gives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/style_box.hpp"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace vellmar {

class Village;

// What the card asks of the quest rules (the quest book in the player record).
class QuestRules {
 public:
  struct Story {
    std::string title, prior, counter;
    std::int64_t target = 1;
    std::string directions;
    std::int64_t reward = 0;
  };
  struct Commission {
    std::string title, recipient, item;
    std::int64_t quantity = 0;
    std::int64_t reward = 0;
    bool fresh = false;
  };
  virtual ~QuestRules() = default;
  // The quest book record: "tracked", "active" (lane -> {id, due, start}), "claimed", "mail",
  // "survey_start".
  virtual engine::Value& state(Village& sim) const = 0;
  virtual std::string ensure_default_tracked(Village& sim) const = 0;
  virtual std::vector<std::string> tracking_options(Village& sim) const = 0;
  virtual void cycle_tracked_quest(Village& sim) const = 0;
  virtual int other_claimable_main_count(Village& sim, std::string_view excluded) const = 0;
  virtual bool is_main_story(std::string_view id) const = 0;
  virtual bool story_open(Village& sim, std::string_view id) const = 0;
  virtual std::optional<Story> story(std::string_view id) const = 0;
  virtual std::optional<Commission> commission(std::string_view id) const = 0;
  virtual std::int64_t progress(const Village& sim, std::string_view key) const = 0;
  virtual std::string recipient(const Commission& row) const = 0;
  virtual std::string fresh_key(std::string_view id, const Commission& row) const = 0;
};

// Where the player is and what covers the screen, as the card's hide rules and placement read it.
struct QuestCardScene {
  bool opening_pending = false, opening_playing = false;
  bool ended = false, book_open = false, fan_visible = false, fishing = false;
  bool atlas = false, battle_report = false, fitting = false;
  bool story_playing = false, cinema = false, guest_fading = false;
  bool hotbar_tutorial = false;
  bool full_guide = false, building_window = false, ship_trade = false, mailbox = false;
  bool pet_dialogue = false, hunter_dialogue = false, merchant_dialogue = false;
  bool controls_guide = false, people_book = false;
  // The coastal watch (a battle, or a visit to the coast road when `coast_road`).
  bool coastal_watch = false, coast_road = false, coast_gear = false;
  int coast_z = 0;
  // A book screen over the village; `expedition` when it is the mountain expedition.
  bool book_screen = false, expedition = false;
  int depth = 0;
  bool expedition_dialogue = false, expedition_ended = false, expedition_action = false;
  int expedition_z = 0;
  std::optional<engine::ui::Rect2> location_card;
  bool visiting_town = false, town_blocked = false;
  int town_z = 0;
  std::optional<engine::ui::Rect2> town_dock;
  bool manor_stage = false, inside_manor = false, manor_home = false, manor_speech = false;
  int manor_z = 0;
  bool outdoor_blocked = false;
  bool world_modal = false;
  engine::ui::vec2 size{0.0f};
  std::optional<engine::ui::Rect2> vitals;
  std::optional<engine::ui::Rect2> nav_dock;
};

// The card's owner: the village scene.
class QuestCardHost {
 public:
  virtual ~QuestCardHost() = default;
  virtual Village* quest_sim() = 0;
  virtual const QuestRules& quest_rules() const = 0;
  virtual QuestCardScene quest_card_scene() const = 0;
  virtual std::string homestead_tutorial() const = 0;
  virtual std::string current_guide_objective() const = 0;
  virtual void claim_story(const std::string& id) = 0;
  virtual void set_waypoint_time(double seconds) = 0;
  virtual void open_town_shortcut(const std::string& title) = 0;
  virtual void change_tab(const std::string& page) = 0;
};

class TrackedQuestHud : public engine::ui::Control {
 public:
  static constexpr float CARD_WIDTH = 256.0f, CARD_WIDTH_COMPACT = 228.0f;
  static constexpr double REFRESH = 0.25;
  static constexpr engine::Color MAIN_GOLD = engine::Color::rgb8(0xf2c65e);
  static constexpr engine::Color SIDE_JADE = engine::Color::rgb8(0x7ec4a8);
  static constexpr engine::Color READY_GREEN = engine::Color::rgb8(0x9be8a4);
  static constexpr engine::Color TITLE_GOLD = engine::Color::rgb8(0xffe5a0);
  static constexpr engine::Color BODY_PEARL = engine::Color::rgb8(0xf7efdd);

  struct Description {
    std::string id, tag, title, body;
    bool ready = false, main = false, claimable_story = false;
    bool empty() const { return id.empty(); }
  };

  TrackedQuestHud();
  void mount(QuestCardHost& game);
  // The per-frame update: hide rules, the 0.25 s refresh, placement.
  void sync(double dt);
  // Why the card must not show now (the rules in order), or 0 when it may.
  static int hide_rule(const QuestCardScene& s);
  // The description of the tracked quest from the quest book; empty for nothing to show.
  static Description describe(QuestCardHost& game, Village& sim);
  // Presses of the switch button and left clicks on the card (tests call them too).
  void press_switch();
  // True when the click was taken.
  bool click();

  engine::ui::Button* switch_button = nullptr;
  engine::ui::Label* tag_label = nullptr;
  engine::ui::Label* title_label = nullptr;
  engine::ui::Label* body_label = nullptr;
  engine::ui::Label* more_label = nullptr;
  engine::Color accent = MAIN_GOLD;
  int rebuilds = 0;   // times the texts were rebuilt
  int refreshes = 0;  // times the quest book was asked
  const Description& shown() const { return shown_; }

 protected:
  void _draw(engine::ui::Canvas& c) override;
  void _gui_input(engine::InputEvent& e) override;

 private:
  void rebuild(const Description& d, bool show_switch, int more);
  void layout_card(float width);
  void place(const QuestCardScene& s);

  QuestCardHost* game_ = nullptr;
  engine::ui::StyleBoxRef frame_;
  double clock_ = 0.0;
  std::string tracked_;
  bool claimable_ = false;
  std::string key_;
  Description shown_;
  float width_ = CARD_WIDTH;
};

}  // namespace vellmar
