// The hotbar lesson: the first time a guided player opens the starter locker it dims the screen
// around the pack's boards and asks for one tool on the belt, then for that belt slot to be
// selected; the same overlay points at a page button of the navigation dock for a tab guide.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/pad_context.hpp"
#include "game/vellmar/ui/hotbar/hotbar_tutorial_spotlight.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"

namespace vellmar {

class ActiveToolbar;
class ShortcutBadge;
class Village;

// What the lesson reads of and asks of the village scene.
class HotbarLessonHost {
 public:
  virtual ~HotbarLessonHost() = default;
  virtual Village* sim() const = 0;
  // The pack screen and the village's belt (none when they do not exist).
  virtual PersonalPack* pack() const = 0;
  virtual ActiveToolbar* belt() const = 0;
  // The whole game is paused (the lesson then stands still).
  virtual bool paused() const = 0;
  // The book page open outside the pause book, "" when none.
  virtual std::string open_page() const = 0;
  virtual void close_book() = 0;
  // The field guide's "welcome" page goes away if it shows.
  virtual void dismiss_welcome() = 0;
  virtual void play_cloth(double gain_db) = 0;
  virtual void sync_world_pause() = 0;
  virtual void update_guide() = 0;
  // The navigation dock's button of a page, none when it has none.
  virtual engine::ui::Control* tab_button(const std::string& page) const = 0;
  virtual bool has_world_modal() const = 0;
  virtual bool visiting_town() const = 0;
  virtual bool outdoor_blocked() const = 0;
  // Lifts the dock scene's hiding of the belt and shows the belt.
  virtual void show_belt() = 0;
  // The book page a key command opens, "" for none.
  virtual std::string page_for_key(int command) const = 0;
};

class HotbarTutorialOverlay : public engine::ui::Control,
                              public PackLesson,
                              public game::PadContext {
 public:
  enum Step { NONE, PLACE_IN_HOTBAR, SELECT_HOTBAR, OPEN_TAB };
  static constexpr int DRAW_ORDER = 95;
  static constexpr double TAB_GUIDE_SECONDS = 12.0;
  static constexpr double START_FADE = 0.22, TAB_FADE = 0.2, DONE_FADE = 0.18;
  static constexpr double HANDOVER_CLOTH_DB = -13.0, DONE_CLOTH_DB = -12.0;
  static constexpr engine::Color BADGE_FILL = engine::Color::rgb8(0xe8be63);

  // What step 1 asks to move: the pack's board view and the piece on it.
  struct Source {
    Board* board = nullptr;
    engine::Value piece;
    explicit operator bool() const { return board != nullptr; }
  };
  HotbarTutorialOverlay();
  // The command key of a belt column (1 to 9, 0, minus, equal), 0 outside the belt.
  static int belt_key(int column);

  // --- The host's side -------------------------------------------------------------------------
  void mount(HotbarLessonHost* host);
  bool maybe_start(PersonalPack& pack) override;
  void on_pack_changed() override { notify_pack_changed(); }
  void notify_pack_changed();
  void on_pack_hidden();
  Source designated_source(PersonalPack* pack) const;
  Cell designated_dest_cell() const override;
  bool blocks_pack_close() const override { return step == PLACE_IN_HOTBAR; }
  bool allows_drag(Board* board, const ItemPieceRecord* piece) const override;
  bool allows_drop(Board* from, int id, Board* dest, Cell cell) const override;
  bool allows_select(Board* board) const override;
  bool is_active() const { return step != NONE; }
  bool blocks_world() const { return step == SELECT_HOTBAR; }
  bool start_tab_guide(const std::string& tab, const std::string& title_key,
                       const std::string& body_key);
  void on_tab_opened(const std::string& tab);
  void cancel();
  bool handle_input(const engine::InputEvent& event);
  bool handle_pad_button(int button, bool pressed) override;
  void take_starter_tools();
  void skip_lesson();

  // --- Lesson state (not saved) ----------------------------------------------------------------
  Step step = NONE;
  int target_slot = -1;
  std::string target_item;
  std::string target_tab, tab_title_key, tab_body_key;
  double elapsed = 0.0;
  // The lit areas and where the pointer passes, in the overlay's coordinates.
  const HotbarTutorialSpotlight::Geometry& geometry() const { return spot_.geometry(); }

  // --- Read by tests and pictures ----------------------------------------------------------------
  SpotlightMask* mask() const { return mask_; }
  SpotlightDecorLayer* decor() const { return decor_; }
  engine::ui::PanelContainer* card() const { return card_; }
  engine::ui::Label* badge_label() const { return badge_; }
  engine::ui::Label* title_label() const { return title_; }
  engine::ui::Label* body_label() const { return body_; }
  engine::ui::Button* take_button() const { return take_; }
  engine::ui::Button* skip_button() const { return skip_; }
  ShortcutBadge* take_key() const { return take_key_; }
  ShortcutBadge* skip_key() const { return skip_key_; }
  bool fading() const { return fade_.running; }
  bool has_point(engine::ui::vec2 local) const override;

 protected:
  void _process(double dt) override;

 private:
  struct Fade {
    bool running = false;
    double from = 0.0, to = 1.0, seconds = 0.0, t = 0.0;
    bool cubic = true;  // else quadratic; both ease out
    bool hide_after = false;
  };

  void _build_card();
  void _update_prompt_text();
  void _sync_geometry();
  void _handover();
  void _complete();
  void _retarget();
  bool _pick_target_hotbar_piece(int& column, std::string& item) const;
  void _on_selection_changed();
  void _on_slot_pressed(int column);
  void _raise();
  void _set_opacity(double a);
  void _start_fade(double from, double to, double seconds, bool cubic, bool hide_after);
  void _stop_fade();
  void _finish_hide();
  void _take_pointer(bool outside_holes);
  void _focus_source(bool cursors_only);
  bool _drag_in_progress() const;
  bool _pad_carry() const;
  bool _on_pack_grid_focus() const;
  bool _tab_guide_ends() const;
  std::string _item_name(const std::string& item) const;
  PersonalPack* _pack() const;
  ActiveToolbar* _belt() const;
  Village* _sim() const;

  HotbarLessonHost* host_ = nullptr;
  HotbarTutorialSpotlight spot_;
  Fade fade_;
  Village* wired_ = nullptr;
  bool slots_wired_ = false;
  SpotlightMask* mask_ = nullptr;
  SpotlightDecorLayer* decor_ = nullptr;
  engine::ui::PanelContainer* card_ = nullptr;
  engine::ui::Label* badge_ = nullptr;
  engine::ui::Label* title_ = nullptr;
  engine::ui::Label* body_ = nullptr;
  engine::ui::Button* take_ = nullptr;
  engine::ui::Button* skip_ = nullptr;
  ShortcutBadge* take_key_ = nullptr;
  ShortcutBadge* skip_key_ = nullptr;
};

}  // namespace vellmar
