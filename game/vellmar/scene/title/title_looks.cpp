// The title's look screens: the character creator for a new village, sliding the menu away as it
// arrives, and the wardrobe workshop over the menu.
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/characters/creator/creator.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/scene/title/title_screen.hpp"

namespace vellmar {

using engine::ui::Control;
using engine::ui::MouseFilter;

// The loaded scene must instantiate to a Creator and the title must have a parent layer; otherwise
// _load_failed runs and nothing on the menu has changed yet. On success the menu column slides
// left while the whole title fades, and _clear_creator later undoes both.
void TitleScreen::_show_creator(const framework::PackedSceneRef& scene) {
  std::unique_ptr<engine::Node> made = scene && scene->can_instantiate() ? scene->instantiate() : nullptr;
  auto* look = dynamic_cast<Creator*>(made.get());
  Control* title = element("Title");
  if (!look || !title || !title->parent_control()) return _load_failed(engine::Error::ERR_INVALID_DATA);
  // look points into made, so ownership is let go here and taken up again under the Creator type;
  // the earlier return still frees the node through made.
  made.release();
  std::unique_ptr<Creator> owned(look);
  owned->closed.connect(alive_, [this] { _cancel_creation(); });
  owned->confirmed.connect(alive_, [this] { _confirm_creation(); });
  Control* layer = title->parent_control();
  creator_ = layer->add_child(std::move(owned));
  // Taking the title's index puts the creator just before it among the siblings, so the departing
  // menu is drawn over the creator.
  layer->move_child(creator_, title->index());
  _show(Screen::TITLE);
  Control* column = element("Column");
  if (!column) return;
  title_origin_ = column->position();
  column->set_mouse_filter(MouseFilter::IGNORE);
  title->set_mouse_filter(MouseFilter::IGNORE);
  transition_ = title->create_tween();
  transition_->set_parallel(true);
  const engine::ui::vec2 from = title_origin_;
  // A column 400 wide at x = 40 travels 448 and stops at x = -408, its right edge at -8.
  const float away = column->size().x + 48.0f;
  transition_
      ->tween_method([column, from](double x) { column->set_position({float(x), from.y}); },
                     double(from.x), double(from.x - away), SLIDE_SECONDS)
      .set_trans(engine::TRANS_CUBIC)
      .set_ease(engine::EASE_IN);
  transition_
      ->tween_method([title](double a) { title->set_modulate({1, 1, 1, float(a)}); }, 1.0, 0.0,
                     SLIDE_SECONDS)
      .set_trans(engine::TRANS_CUBIC)
      .set_ease(engine::EASE_IN);
  // The two tweens above run in parallel; chain makes the hide wait for both, where otherwise it
  // would fire as they start.
  transition_->chain();
  transition_->tween_callback([title] { title->hide(); });
}

void TitleScreen::_cancel_creation() {
  if (screen() != Screen::TITLE || !creator_) return;
  _clear_creator();
  _title();
}

void TitleScreen::_clear_creator() {
  // A cancel can come in mid-slide, so the tween is killed before the column and title are reset;
  // left running, it would move and fade them again and then hide the title.
  if (transition_) transition_->kill();
  transition_.reset();
  if (Control* column = element("Column")) {
    column->set_position(title_origin_);
    column->set_mouse_filter(MouseFilter::PASS);
  }
  if (Control* title = element("Title")) {
    title->set_modulate({1, 1, 1, 1});
    title->set_mouse_filter(MouseFilter::STOP);
  }
  if (!creator_) return;
  Creator* look = creator_;
  creator_ = nullptr;
  look->hide();
  // This can run inside the creator's own closed signal, so the node is queued for deletion rather
  // than destroyed while it is still emitting.
  look->queue_free();
}

void TitleScreen::_confirm_creation() {
  if (screen() != Screen::TITLE || !creator_) return;
  own_->slot.clear();
  own_->new_appearance = creator_->appearance();
  // The qualified call runs the shell's _begin directly, bypassing any override, once the slot is
  // emptied and the chosen look copied.
  GameMenuShell::_begin(false);
}

void TitleScreen::_open_workshop() {
  if (screen() != Screen::TITLE || workshop_ || creator_ || slot_page_) return;
  // The scene may arrive after this title is destroyed, so the callback tests the token before it
  // touches this.
  std::weak_ptr<void> alive = alive_.token();
  _load_scene(
      std::string(WORKSHOP_SCENE),
      [this, alive](const framework::PackedSceneRef& p) {
        if (!alive.expired()) _show_workshop(p);
      },
      engine::tr("LOADING_WORKSHOP"));
}

void TitleScreen::_show_workshop(const framework::PackedSceneRef& scene) {
  std::unique_ptr<engine::Node> made = scene && scene->can_instantiate() ? scene->instantiate() : nullptr;
  auto* look = dynamic_cast<Workshop*>(made.get());
  Control* title = element("Title");
  if (!look || !title || !title->parent_control()) return _load_failed(engine::Error::ERR_INVALID_DATA);
  made.release();
  std::unique_ptr<Workshop> owned(look);
  owned->closed.connect(alive_, [this] { _close_workshop(); });
  workshop_ = title->parent_control()->add_child(std::move(owned));
  _show(Screen::TITLE);
  title->hide();
}

void TitleScreen::_close_workshop() {
  if (!workshop_) return;
  Workshop* look = workshop_;
  // Cleared first, so a second close returns at the top and _open_workshop's guard lets the
  // workshop open again.
  workshop_ = nullptr;
  look->hide();
  look->queue_free();
  if (Control* title = element("Title")) title->show();
  _sync_title_town();
  if (workshop_button_) workshop_button_->grab_focus();
}

}  // namespace vellmar
