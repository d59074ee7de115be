// The march home as the watch drives it: the homecoming march over the watch's board, camera,
// panels and curtain.
#include "engine/ui/containers.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/models/village_view/coast/coastal_homecoming.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"

namespace vellmar {

namespace {

// Lets the watch drive the homecoming march through WatchMarch alone. start hands it the field,
// world, camera and sim by pointer with two callbacks into the watch, and step and finish pass
// straight on. The pointers and callbacks refer to the host itself, so it must outlive the march.
class HomecomingMarch final : public WatchMarch {
 public:
  void start(CoastalWatch& host, engine::Value& board) override {
    view::HomecomingHost to;
    to.field = host.field.get();
    to.world = &host.world3d;
    to.camera = &host.camera;
    to.sim = &host.sim();
    to.hide_panels = [&host] {
      host.command->hide();
      host.status->hide();
      host.hide_inspector();
    };
    // An alpha of 0 hides the curtain altogether, while 0.5 shows half-transparent black.
    to.curtain = [&host](float alpha) {
      host.curtain_alpha = alpha;
      host.curtain->set_color(engine::Color{0.0f, 0.0f, 0.0f, alpha});
      host.curtain->set_visible(alpha > 0.0f);
    };
    march_.start(std::move(to), board);
  }
  bool step(double delta) override { return march_.step(float(delta)); }
  void finish() override { march_.finish(); }

 private:
  view::CoastalHomecoming march_;
};

}  // namespace

std::unique_ptr<WatchMarch> make_march() { return std::make_unique<HomecomingMarch>(); }

}  // namespace vellmar
