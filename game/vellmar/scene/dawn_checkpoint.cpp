// The dawn checkpoint: the save that follows every night's sleep and every rescue. While the
// storage has not confirmed it the room is frozen; a failure asks the player to retry or to go on
// unsaved, as often as the player retries; a good save shows the day's badge.
#include <algorithm>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/easing.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/scene/error_texts.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::ui::LayoutPreset;
using engine::ui::MouseFilter;
using engine::ui::vec2;

constexpr double BADGE_IN = 0.28, BADGE_STAY = 2.4, BADGE_OUT = 0.55;

// A line of pale text in a dark frame with the inner margins, ignoring the pointer.
engine::ui::PanelContainer* framed_line(engine::ui::Control& parent, std::string name,
                                        std::string text, float font_size, vec2 inner) {
  auto p = std::make_unique<engine::ui::PanelContainer>(std::move(name));
  p->set_mouse_filter(MouseFilter::IGNORE);
  p->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, inner));
  auto* l = p->add_child(std::make_unique<engine::ui::Label>("Text", std::move(text)));
  l->set_auto_translate(false);
  l->set_mouse_filter(MouseFilter::IGNORE);
  l->add_theme_font_size_override("font_size", font_size);
  l->add_theme_color_override("font_color", HudArt::PEARL);
  l->set_horizontal_alignment(engine::ui::HAlign::CENTER);
  return parent.add_child(std::move(p));
}

}  // namespace

void VillageScene::_show_dawn_saving(bool shown) {
  if (!shown) {
    if (dawn_status) dawn_status->hide();
    return;
  }
  if (!dawn_status && manor_stage) {
    dawn_status =
        framed_line(*manor_stage, "DawnSaving", engine::tr("DAWN_SAVING"), 16, {16, 8});
    dawn_status->set_anchors_preset(LayoutPreset::CENTER);
    dawn_status->set_grow(engine::ui::GrowDirection::BOTH, engine::ui::GrowDirection::BOTH);
  }
  if (dawn_status) dawn_status->show();
}

// The running checkpoint: its retry step and its end.
struct DawnRun {
  std::function<void()> attempt;
  std::function<void(bool saved)> finish;
};

void VillageScene::_confirm_dawn() {
  accounts_due = true;
  if (manor_stage) manor_stage->dawn_crow_pending = true;
  VillageProfile* profile = opening_profile;
  if (!profile || !profile->checkpoint_allowed() || !manor_stage) return;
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
    _show_dawn_saving(true);
    profile->save_confirmed(*this, [this, alive](engine::Error e) {
      if (alive.expired() || !dawn_run_) return;
      if (e == engine::Error::OK) return dawn_run_->finish(true);
      _show_dawn_saving(false);
      ConfirmDialog* d = HudArt::confirm_dialog(
          this, engine::format(engine::tr("DAWN_SAVE_FAILED"), {error_text(e)}),
          engine::tr("SAVE_RETRY"), engine::tr("SAVE_CONTINUE_UNSAVED"));
      d->set_name("DawnSaveError");
      d->set_z_index(ManorStage::DRAW_ORDER + 10);  // over the stage it was asked from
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
  if (!manor_stage) return;
  engine::ui::Control& stage = *manor_stage;
  if (engine::Node* old = stage.find_child("DawnSavedBadge", false)) {
    old->set_name("DawnSavedBadgeGone");
    old->queue_free();
  }
  engine::ui::PanelContainer* badge = framed_line(
      stage, "DawnSavedBadge", engine::format(engine::tr("DAWN_SAVED"), {sim_->day}), 15, {14, 6});
  badge->set_anchors_preset(LayoutPreset::CENTER_TOP);
  badge->set_offset(engine::ui::SIDE_TOP, 18);
  badge->set_offset(engine::ui::SIDE_BOTTOM, 52);
  badge->set_grow(engine::ui::GrowDirection::BOTH, engine::ui::GrowDirection::END);
  badge->set_modulate({1, 1, 1, 0});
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
