// The town behind the title on the desktop: the town scene in its showcase mode over the title's
// own village, its clock running 18 times faster than the game's day, lit and rained on by it.
#include "game/vellmar/scene/title/title_backdrop.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"

namespace vellmar {
namespace {

class TownShowcaseBackdrop final : public TitleBackdrop {
 public:
  TownShowcaseBackdrop() : town_(std::make_unique<TownStage>()) { layer_ = town_->make_layer(); }
  std::unique_ptr<engine::ui::Control> take_control() override { return std::move(layer_); }
  void start_showcase(Village& sim) override { town_->start_showcase(sim); }
  void tick_showcase(double dt) override {
    if (updating_) town_->tick_showcase(dt);
  }
  // Not updating, the picture is not drawn again: the last one stays under the settings card.
  void set_updating(bool on) override {
    updating_ = on;
    town_->render_always = on;
  }
  bool updating() const override { return updating_; }

 private:
  std::unique_ptr<TownStage> town_;
  std::unique_ptr<TownLayer> layer_;
  bool updating_ = false;
};

}  // namespace

std::unique_ptr<TitleBackdrop> town_showcase_backdrop() {
  return std::make_unique<TownShowcaseBackdrop>();
}

}  // namespace vellmar
