// The march home as the watch drives it. Stand-in for the homecoming march (the coast's battle
// board scenes) until it lands: the missiles still in flight come down at the fixed-step rate,
// the board stands still, the screen fades to black and back, and after the march's length it
// fades out and is done; no figure walks.
#include <cmath>

#include "engine/ui/containers.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/ui/coastal_watch.hpp"

namespace vellmar {

namespace {

class MarchStandIn final : public WatchMarch {
 public:
  void start(CoastalWatch& host, engine::Value& board) override {
    host_ = &host;
    board_ = &board;
    won_ = Defense::held_gate(board);
    host.command->hide();
    host.status->hide();
    host.hide_inspector();
  }

  bool step(double delta) override {
    engine::Value& board = *board_;
    if (wait_clock_ == 0.0) {
      flight_clock_ += delta * 20.0;
      const double frames = std::floor(flight_clock_);
      flight_clock_ -= frames;
      bool any = false;
      if (engine::Value* missiles = engine::find(board, "missiles"); missiles && missiles->is_array())
        for (engine::Value& shot : *missiles) {
          if (!engine::get_bool(shot, "active")) continue;
          any = true;
          const std::int64_t duration = engine::get_int(shot, "duration");
          const std::int64_t age = std::min(duration, engine::get_int(shot, "age") + std::int64_t(frames));
          shot["age"] = age;
          shot["active"] = age < duration;
        }
      if (any) {
        if (host_->field) host_->field->display(board, host_->slots());
        return false;
      }
    }
    wait_clock_ += delta;
    if (wait_clock_ < 0.75) return false;
    clock_ += delta;
    const double cut = won_ ? 2.25 : 0.65;
    if (clock_ < cut + 0.8) {
      host_->curtain->show();
      curtain(ramp(cut, cut + 0.8, clock_));
      return false;
    }
    if (!staged_) {
      staged_ = true;
      if (host_->field) {
        if (engine::Node3D* grid = host_->world3d.node(host_->field->grid)) grid->visible = false;
      }
    }
    const double t = clock_ - cut - 0.8;
    const double end = won_ ? 7.1 : 7.8;
    curtain(t > end ? ramp(end, end + 0.72, t) : 1.0 - ramp(0.12, 0.87, t));
    return t >= end + 0.73;
  }

  void finish() override {}

 private:
  void curtain(double alpha) {
    host_->curtain_alpha = alpha;
    host_->curtain->set_color(engine::Color{0.0f, 0.0f, 0.0f, float(alpha)});
    host_->curtain->show();
  }
  CoastalWatch* host_ = nullptr;
  engine::Value* board_ = nullptr;
  bool won_ = true, staged_ = false;
  double clock_ = 0.0, wait_clock_ = 0.0, flight_clock_ = 0.0;
};

}  // namespace

std::unique_ptr<WatchMarch> make_march() { return std::make_unique<MarchStandIn>(); }

}  // namespace vellmar
