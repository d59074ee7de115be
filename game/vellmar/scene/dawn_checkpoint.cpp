// The dawn checkpoint: the save that follows every night's sleep and every rescue. While the
// storage has not confirmed it the room is frozen; a failure asks the player to retry or to go on
// unsaved, as often as the player retries; a good save shows the day's badge.
#include <algorithm>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/easing.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/scene/error_texts.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hud_art.hpp"
#include "game/vellmar/ui/hud_art_parts.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::ui::LayoutPreset;
using engine::ui::MouseFilter;

constexpr double BADGE_IN = 0.28, BADGE_STAY = 2.4, BADGE_OUT = 0.55;


engine::ui::Label* status_line(engine::ui::Control& stage) {
  auto l = std::make_unique<engine::ui::Label>("DawnSaving", "DAWN_SAVING");
  l->set_mouse_filter(MouseFilter::IGNORE);
  l->add_theme_stylebox_override("normal", HudArt::frame(HudArt::NIGHT, {16, 8}));
  l->add_theme_color_override("font_color", HudArt::PEARL);
  l->set_horizontal_alignment(engine::ui::HAlign::CENTER);
  l->set_anchors_preset(LayoutPreset::CENTER);
  l->set_grow(engine::ui::GrowDirection::BOTH, engine::ui::GrowDirection::BOTH);
  return stage.add_child(std::move(l));
}

}  // namespace

// The dawn_run_ checkpoint: its retry step and its end.
struct DawnRun {
  std::function<void()> attempt;
  std::function<void(bool saved)> finish;
};

void VillageScene::_confirm_dawn() {
  accounts_due = true;
  if (manor_stage) manor_stage->dawn_crow_pending = true;
  VillageProfile* profile = opening_profile;
  if (!profile || !profile->checkpoint_allowed() || !manor_stage || !manor_stage->layer) return;
  if (!dawn_choice_wired) {
    dawn_choice_wired = true;
    dawn_save_choice.connect(tracker(), [this](bool retry) {
      if (!dawn_dialog || !dawn_run_) return;
      ConfirmDialog* d = dawn_dialog;
      dawn_dialog = nullptr;
      d->hide();
      d->queue_free();
      const std::shared_ptr<DawnRun> run = dawn_run_;
      if (retry) {
        run->attempt();
      } else {
        run->finish(false);
      }
    });
  }
  manor_stage->waiting_for_checkpoint = true;
  dawn_status = status_line(*manor_stage->layer);
  auto run = std::make_shared<DawnRun>();
  dawn_run_ = run;
  const std::weak_ptr<void> alive = tracker().token();
  run->finish = [this, alive](bool saved) {
    dawn_run_.reset();
    if (alive.expired()) return;
    if (dawn_status) dawn_status->queue_free(), dawn_status = nullptr;
    if (manor_stage) manor_stage->waiting_for_checkpoint = false;
    if (saved) _show_dawn_saved_badge();
  };
  run->attempt = [this, alive, profile] {
    if (alive.expired()) return;
    ++dawn_saves;
    if (dawn_status) dawn_status->show();
    profile->save_confirmed(*this, [this, alive](engine::Error e) {
      if (alive.expired() || !dawn_run_) return;
      if (e == engine::Error::OK) return dawn_run_->finish(true);
      if (dawn_status) dawn_status->hide();
      ConfirmDialog* d = HudArt::confirm_dialog(
          this, engine::format(engine::tr("DAWN_SAVE_FAILED"), {error_text(e)}),
          engine::tr("SAVE_RETRY"), engine::tr("SAVE_CONTINUE_UNSAVED"));
      d->set_name("DawnSaveError");
      d->set_z_index(45);
      dawn_dialog = d;
      d->confirmed.connect(tracker(), [this] { dawn_save_choice.emit(true); });
      d->canceled.connect(tracker(), [this] { dawn_save_choice.emit(false); });
      // Closed any other way: the player goes on unsaved. The buttons hide the dialog just
      // before they answer, so the answer is looked for a frame later.
      d->visibility_changed.connect(tracker(), [this, d] {
        if (d->visible()) return;
        tasks.after_frames(1, [this, d] {
          if (dawn_dialog == d && !d->visible()) dawn_save_choice.emit(false);
        });
      });
      d->popup();
    });
  };
  run->attempt();
}

void VillageScene::_show_dawn_saved_badge() {
  if (!manor_stage || !manor_stage->layer) return;
  engine::ui::Control& stage = *manor_stage->layer;
  if (engine::Node* old = stage.find_child("DawnSavedBadge", false)) {
    old->set_name("DawnSavedBadgeGone");
    old->queue_free();
  }
  auto b = std::make_unique<engine::ui::Label>("DawnSavedBadge");
  b->set_auto_translate(false);
  b->set_text(engine::format(engine::tr("DAWN_SAVED"), {sim_->day}));
  b->set_mouse_filter(MouseFilter::IGNORE);
  b->add_theme_font_size_override("font_size", 15);
  b->add_theme_stylebox_override("normal", HudArt::frame(HudArt::NIGHT, {14, 6}));
  b->add_theme_color_override("font_color", HudArt::PEARL);
  b->set_horizontal_alignment(engine::ui::HAlign::CENTER);
  b->set_anchors_preset(LayoutPreset::CENTER_TOP);
  b->set_offset(engine::ui::SIDE_TOP, 18);
  b->set_offset(engine::ui::SIDE_BOTTOM, 52);
  b->set_grow(engine::ui::GrowDirection::BOTH, engine::ui::GrowDirection::END);
  b->set_modulate({1, 1, 1, 0});
  engine::ui::Label* badge = stage.add_child(std::move(b));
  const std::weak_ptr<void> token = badge->tracker().token();
  auto t = std::make_shared<double>(0.0);
  tasks.add([this, badge, token, t] {
    if (token.expired()) return true;
    *t += tree() ? tree()->process_delta() : 0.0;
    double a = 1.0;
    if (*t < BADGE_IN) {
      a = engine::ease(engine::TRANS_SINE, engine::EASE_OUT, *t / BADGE_IN);
    } else if (*t >= BADGE_IN + BADGE_STAY) {
      const double out = (*t - BADGE_IN - BADGE_STAY) / BADGE_OUT;
      a = 1.0 - engine::ease(engine::TRANS_SINE, engine::EASE_IN, std::min(1.0, out));
      if (out >= 1.0) {
        badge->queue_free();
        return true;
      }
    }
    badge->set_modulate({1, 1, 1, float(a)});
    return false;
  });
}

}  // namespace vellmar
