// The belt: the row of twelve quick-use slots at the bottom-left of the play screens, its meal
// button, and the toast line every heads-up message goes through.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "framework/frontend/panel_motion.hpp"

namespace vellmar {

class Village;
class ShortcutBadge;
class ActiveToolbar;

// The water meter under a watering can: a dark groove and a blue fill, no text.
class BeltMeter : public engine::ui::Control {
 public:
  BeltMeter();
  double max = 1.0, value = 0.0;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

// One slot: its piece's icon stretched into the frame, then the key caption, the count, the water
// meter and the selection ring (its children in that order).
class BeltSlot : public engine::ui::Button {
 public:
  explicit BeltSlot(int column);
  int column = 0;
  engine::ui::TextureInfo picture;
  engine::ui::Label* caption = nullptr;
  engine::ui::Label* count = nullptr;
  BeltMeter* meter = nullptr;
  engine::ui::Control* ring = nullptr;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

// The scene controller as a belt reaches it. Every hook may be left empty; the belt then acts as
// if the host had nothing to say (no meal belt, not in the village, nothing reading).
struct BeltHost {
  std::function<Village*()> sim;
  // The belt allowed to offer a meal right now, or none.
  std::function<const ActiveToolbar*()> meal_belt;
  // The host's touch context is "village" (held work and the avatar's swing apply).
  std::function<bool()> village_context;
  // The avatar's tool is not swinging nor cooling down.
  std::function<bool()> tool_ready;
  // Forgets held work and the held tool key before a meal.
  std::function<void()> drop_held_work;
  // The host's tool result channel (alert, and with `tip` the toast).
  std::function<void(const std::string& message, bool tip)> show_tool_result;
  std::function<void()> refresh_ui;
  std::function<bool()> visiting_town;
  std::function<void(const std::string& page)> change_tab;
  // Repaints the vitals panel that belongs to where the player is.
  std::function<void()> update_vitals;
  // The mailbox view and the book drawer: while either shows, the host is reading.
  engine::ui::Control* mailbox = nullptr;
  engine::ui::Control* book = nullptr;
};

class ActiveToolbar : public engine::ui::Control {
 public:
  using vec2 = engine::ui::vec2;
  enum class Kind { VILLAGE, TOWN, EXPEDITION };

  // Sizes of one input mode's belt.
  struct Sizes {
    vec2 slot;
    float gap = 0.0f;
    vec2 count_at, count_size;
    float count_font = 0.0f;
    vec2 meter_at, meter_size;
    float hint_font = 0.0f;
    float top = 0.0f;  // belt top edge above the screen bottom
  };
  static Sizes sizes(bool touch);
  float row_width() const { return row_width_; }

  static constexpr int SLOTS = 12;
  static constexpr int LAYER = 9;
  static constexpr int TOAST_LAYER = 96;  // over the belt's own
  static constexpr float LEFT = 18.0f;
  static constexpr float BASE_TOP = -70.0f;
  static constexpr double TIP_SECONDS = 1.9;
  static constexpr double ACTIONABLE_SECONDS = 5.0;
  static constexpr double REPEAT_GUARD_MS = 1800.0;
  static constexpr float TOAST_MIN_WIDTH = 80.0f;
  static constexpr float MEAL_MIN_HEIGHT = 44.0f;
  static constexpr float MEAL_ICON_WIDTH = 30.0f;
  static constexpr engine::Color RING = engine::Color::rgb8(0xffe58a);
  static constexpr engine::Color RING_GLOW{1.0f, 0.88f, 0.45f, 0.42f};
  static constexpr engine::Color OUTLINE = engine::Color::rgb8(0x393733);
  static constexpr engine::Color METER_BACK = engine::Color::rgb8(0x49483f);
  static constexpr engine::Color METER_FILL = engine::Color::rgb8(0x68b7c2);

  explicit ActiveToolbar(Kind kind = Kind::VILLAGE);
  ~ActiveToolbar() override;

  Kind kind() const { return kind_; }
  // Builds the belt for its host and draws it once.
  void mount(BeltHost host);
  // Redraws what changed since the last redraw: nothing, the two slots of a selection change,
  // or all twelve after a change of content or language. The meal button is re-synced always.
  void refresh();
  // Toasts a message; a repeat of the last shown text within 1.8 s of it, while it still shows,
  // is dropped.
  void show_tip(const std::string& message, double seconds = TIP_SECONDS, bool notice = false);
  void show_notice(const std::string& message) { show_tip(message, TIP_SECONDS, true); }
  // Eats the selected belt piece when it is food and this is the meal belt; true when it tried.
  bool eat_selected();
  void set_world_modal(bool active);
  bool world_modal() const { return world_modal_; }
  // Hides the toast and the meal button while the host reads mail or the book, and a notice
  // while a world modal is up; the toast's countdown waits while it is hidden.
  void sync_reading();
  // Registers every slot with the item detail card: `watch` (control, sim, resolve) shows the
  // card for the piece `resolve` names at a local point.
  using DetailWatch = std::function<void(engine::ui::Control& control, Village& sim,
                                         std::function<engine::Value(vec2)> resolve)>;
  void bind_item_details(const DetailWatch& watch, Village& sim);

  // --- Read by others ---------------------------------------------------------------------
  std::vector<BeltSlot*> slots;
  // The content fingerprint of the last full redraw; 0 forces the next one to redraw all.
  std::uint32_t stamp = 0;
  int selected_slot = -1;

  // --- Observable state (tests, screenshots and the benchmark read it) -------------------
  engine::ui::Label* hint = nullptr;  // the empty-can hint
  engine::ui::Control* meal_layer = nullptr;
  engine::ui::Control* toast_layer = nullptr;
  engine::ui::Button* meal = nullptr;
  ShortcutBadge* meal_badge = nullptr;
  engine::ui::Label* toast = nullptr;  // "ActionTip", framed
  const engine::Value& offered_meal() const { return offer_; }
  int slots_drawn = 0;  // slot redraws since mount
  // The toasts that entered, in order: the last TOAST_LOG_SIZE of them.
  static constexpr std::size_t TOAST_LOG_SIZE = 200;
  std::vector<std::string> toast_log;
  double toast_left() const { return toast_left_; }
  bool toast_actionable() const { return actionable_; }
  bool toast_notice() const { return notice_; }
  // The toast is up (entering or showing its countdown), whether or not its layer shows.
  bool toast_up() const { return toast_left_ > 0.0; }

 protected:
  void _process(double dt) override;

 private:
  void _build();
  void _sync_touch_scale();
  void _draw_slot(int i);
  void _sync_meal();
  void _place_toast();
  void _eat_meal();
  void _consume(const std::string& board, const engine::Value& piece);
  void _toast_input(const engine::InputEvent& event);
  void _end_toast();
  bool _is_meal_belt() const;
  bool _reading() const;
  double _now_ms() const;
  Village* _sim() const;
  const engine::Value* _grid() const;

  Kind kind_;
  BeltHost host_;
  Village* wired_ = nullptr;  // the village whose selection signal refreshes the belt
  bool mounted_ = false;
  bool world_modal_ = false;
  bool notice_ = false;
  bool actionable_ = false;
  bool leaving_ = false;
  engine::Value offer_;
  std::int64_t offer_revision_ = -1;
  std::string last_text_;
  double last_ms_ = -1.0e9;
  double toast_left_ = 0.0;
  double clock_ms_ = 0.0;
  bool touch_ = false;
  float row_width_ = 0.0f;  // the row of slots, as laid out at the next pass
  framework::PanelMotion toast_motion_;
};

}  // namespace vellmar
