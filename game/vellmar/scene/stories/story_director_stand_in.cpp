// The village story director's stand-in: turnbacks, system stories read line by line, the dark
// fade between two moments of a welcome visit, and the guests it sends walking away.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ui/control.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {
// Seconds a departing guest walks toward the town path before it is gone.
constexpr double DEPART_SECONDS = 3.0;
constexpr MapPoint TOWN_MOUTH{-3.5, 7.5};
}  // namespace

// A call made while a story or turnback runs, or with an empty record, is dropped and its done
// callback never runs. Otherwise tick() counts left_ down and steps the lines through
// cancel_or_advance().
void VillageStoryDirector::play_story(const engine::Value& record, std::function<void()> done) {
  if (active || !record.is_object() || record.empty()) return;
  active = true;
  story = record;
  line = 0;
  left_ = LINE_SECONDS;
  done_ = std::move(done);
  played.push_back(engine::get_text(record, "id"));
}

void VillageStoryDirector::cancel_or_advance() {
  ++advances;
  // A turnback sets active without a story, so the null test keeps a key press from ending it
  // early.
  if (!active || story.is_null()) return;
  ++line;
  left_ = LINE_SECONDS;
  const engine::Value* lines = engine::find(story, "lines");
  // A record without lines still lasts until the first advance, then ends here.
  if (!lines || line >= lines->size()) _end_story();
}

void VillageStoryDirector::_end_story() {
  // The story is moved out and active cleared before any callback runs, so a callback may start
  // the next story at once.
  const engine::Value record = std::exchange(story, nullptr);
  const std::string id = engine::get_text(record, "id");
  line = 0;
  active = false;
  // The cast's town bonds are known from now on.
  if (const engine::Value* actors = engine::find(record, "actors"); sim && actors) {
    for (const engine::Value& actor : *actors) {
      const std::string bond = engine::get_text(actor, "bond_id");
      if (!bond.empty()) Quests::register_town_bond(*sim, bond);
    }
  }
  // Emptying done_ before the call keeps a new done_, set by a story started inside it, from being
  // lost.
  if (auto done = std::exchange(done_, {})) done();
  if (story_finished) story_finished(id);
  if (finished) finished();
}

void VillageStoryDirector::tick(double dt) {
  // A negative fade_t_ means no fade. The fade runs before the active test, so it needs no story.
  // With fade_out_ at 1.0, a fade_t_ of 0.25 gives a curtain of 0.25.
  if (fade_t_ >= 0.0) {
    fade_t_ += dt;
    if (fade_t_ < fade_out_) {
      curtain = fade_t_ / fade_out_;
    } else {
      curtain = 1.0;
      // The flag makes the black callback run once, on the first tick at or past full dark, even
      // if a long dt skips the hold.
      if (!fade_black_) {
        fade_black_ = true;
        if (auto cb = std::exchange(on_black_, {})) cb();
      }
      const double back = fade_t_ - fade_out_ - FADE_HOLD;
      // With fade_in_ at 0.5, 0.1 seconds after the hold gives 1 - 0.1 / 0.5 = 0.8.
      if (back >= 0.0) curtain = std::max(0.0, 1.0 - back / fade_in_);
      if (back >= fade_in_) {
        fade_t_ = -1.0;
        fading = false;
        curtain = 0.0;
        if (auto cb = std::exchange(on_fade_done_, {})) cb();
      }
    }
  }
  if (!active) return;
  // A turnback uses left_ for its whole length and ends with finished alone; done_ and
  // story_finished belong to stories.
  if (!turnback.empty()) {
    left_ -= dt;
    if (left_ > 0) return;
    active = false;
    turnback.clear();
    if (finished) finished();
    return;
  }
  left_ -= dt;
  if (left_ <= 0.0) cancel_or_advance();
}

void VillageStoryDirector::fade_transition(std::function<void()> on_black,
                                           std::function<void()> on_done, double out, double in) {
  on_black_ = std::move(on_black);
  on_fade_done_ = std::move(on_done);
  // The floor keeps tick() from dividing by zero when a length of 0 is asked for.
  fade_out_ = std::max(1e-6, out);
  fade_in_ = std::max(1e-6, in);
  fade_t_ = 0.0;
  fade_black_ = false;
  fading = true;
  curtain = 0.0;
}

bool VillageStoryDirector::depart_actor(engine::ui::Control* figure) {
  auto* walker = dynamic_cast<VillageFigure*>(figure);
  if (!walker) return false;
  walker->face(TOWN_MOUTH);
  walker->play("Walk");
  // departing and departed_ are parallel lists: entry i of one times entry i of the other, so both
  // must grow and shrink together.
  departing.push_back(figure);
  departed_.push_back(0.0);
  return true;
}

void VillageStoryDirector::tick_departing(double dt) {
  // The index moves on only when a guest stays, because an erase brings the next guest into slot
  // i.
  for (std::size_t i = 0; i < departing.size();) {
    auto* walker = dynamic_cast<VillageFigure*>(departing[i]);
    departed_[i] += dt;
    if (walker) {
      const MapPoint at = walker->point;
      const double dx = TOWN_MOUTH.x - at.x, dy = TOWN_MOUTH.y - at.y;
      const double d = std::hypot(dx, dy), step = VillageFigure::WALK * dt;
      // Within one step of the mouth the guest stops moving, which also avoids dividing by a zero
      // distance; it still waits out its time.
      if (d > step) walker->place({at.x + dx / d * step, at.y + dy / d * step});
    }
    if (departed_[i] < DEPART_SECONDS) {
      ++i;
      continue;
    }
    if (departing[i]->parent()) departing[i]->queue_free();
    departing.erase(departing.begin() + std::ptrdiff_t(i));
    departed_.erase(departed_.begin() + std::ptrdiff_t(i));
  }
}

void VillageStoryDirector::clear_departing() {
  for (engine::ui::Control* c : departing)
    if (c->parent()) c->queue_free();
  departing.clear();
  departed_.clear();
}

void VillageStoryDirector::start_turnback(const std::string& exit_kind,
                                          const engine::Value& record) {
  if (active || !record.is_object() || record.empty() || !sim) return;
  active = true;
  turnback = exit_kind;
  left_ = TURNBACK_SECONDS;
  ++turnbacks;
  // The guide walks the player back into the village, a cell inside the exit.
  if (exit_kind == "coast") {
    sim->player["y"] = 45.8;
  } else {
    sim->player["x"] = -1.6;
  }
}

}  // namespace vellmar
