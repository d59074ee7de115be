// The mailbox: the quest book's letters in a filtered list beside the chosen letter, with one
// action per letter (track the errand it speaks of, or open the professions page).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"

namespace engine::ui {
class BaseButton;
class Button;
class ColorRect;
class HBoxContainer;
class Label;
class PanelContainer;
class ScrollContainer;
class VBoxContainer;
}  // namespace engine::ui

namespace framework {
class PanelMotion;
}

namespace vellmar {

class Village;

// What the mailbox asks of the scene that opens it.
class MailboxHost {
 public:
  virtual ~MailboxHost() = default;
  virtual Village& mail_sim() = 0;
  // The scene's notice dots (the unread mark among them).
  virtual void refresh_notices() = 0;
  // The quest journal on its professions section ("职业传承") on the book page "任务".
  virtual void open_professions() = 0;
  // The waypoint looks its target up again on the next frame.
  virtual void retrack_waypoint() = 0;
  virtual void cue(const std::string& id) = 0;
};

class MailboxView : public engine::ui::Control {
 public:
  static constexpr engine::ui::vec2 MARGIN{32.0f, 28.0f};
  static constexpr engine::ui::vec2 MAX_SHEET{960.0f, 600.0f};
  static constexpr float ROW_HEIGHT = 66.0f, LIST_WIDTH = 280.0f;

  MailboxView();
  ~MailboxView() override;

  // Opens on a letter (empty: none chosen), the filter back on "all", the focus on the close
  // button.
  void open(MailboxHost& host, const std::string& initial_key = {});
  // Slides the sheet out, then hides and emits `closed`; nothing unless open.
  void dismiss();
  // Rebuilds the badge, the filters, the list and the letter from the quest book.
  void refresh();
  engine::Signal<> closed;

  bool opened() const { return opened_; }
  const std::string& filter_mode() const { return filter_; }
  const std::string& selected_key() const { return selected_; }
  // Shows the letters of one filter ("all", "unread", "action"), the selection cleared and the
  // list at its top.
  void set_filter(const std::string& mode);
  // Chooses a letter as a press on its row does.
  void select(const std::string& key);
  // The sheet's size for a screen.
  static engine::ui::vec2 sheet_size(engine::ui::vec2 screen);

  // The parts, for the scene's focus and the tests.
  engine::ui::PanelContainer* sheet = nullptr;
  engine::ui::PanelContainer* header_badge = nullptr;
  engine::ui::Button* close_btn = nullptr;
  engine::ui::Button* mark_all_btn = nullptr;
  std::map<std::string, engine::ui::Button*> filter_buttons;
  engine::ui::VBoxContainer* list = nullptr;
  engine::ui::ScrollContainer* list_scroll = nullptr;
  engine::ui::Label* detail_title = nullptr;
  engine::ui::Label* detail_meta = nullptr;
  engine::ui::PanelContainer* expiry_pill = nullptr;
  engine::ui::Label* detail_body = nullptr;
  engine::ui::ScrollContainer* body_scroll = nullptr;
  engine::ui::HBoxContainer* action_row = nullptr;

 private:
  void build();
  void fit_sheet();
  void render_detail();
  void mark_read(const std::string& key);

  MailboxHost* host_ = nullptr;
  bool opened_ = false;
  std::string filter_ = "all";
  std::string selected_;
  std::unique_ptr<framework::PanelMotion> motion_;
};

}  // namespace vellmar
