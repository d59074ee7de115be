// The village scene as the title screen sees it.
#include <memory>

#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/scene/title/title_play.hpp"

namespace vellmar {
namespace {

// Forwards the title's questions to a scene it refers to but does not own, so the link must not
// outlive that scene. Nothing is cached: the stage is looked up on each call, and while there is
// no stage the mode is empty and no checkpoint is pending.
class VillagePlay final : public TitlePlay {
 public:
  explicit VillagePlay(VillageScene& scene) : scene_(scene) {}
  engine::Signal<>* opening_changed() override { return &scene_.opening_changed; }
  void set_opening_cover(engine::ui::Control* cover) override { scene_.opening_cover = cover; }
  bool opening_playing() const override { return scene_.opening_playing(); }
  void skip_opening() override { scene_.skip_opening(); }
  bool play_opening_on_mount() const override { return scene_.play_opening_on_mount; }
  std::string opening_mode() const override {
    return scene_.manor_stage ? scene_.manor_stage->mode : std::string();
  }
  bool waiting_for_checkpoint() const override {
    return scene_.manor_stage && scene_.manor_stage->waiting_for_checkpoint;
  }
  void show_alert(const std::string& text) override { scene_.set_alert(text); }
  bool text_focused() const override { return scene_.text_entry_focused(); }

 private:
  VillageScene& scene_;
};

}  // namespace

// A null `game` fails the cast just like a node of another kind, and both give an empty link. The
// caller owns the link.
std::unique_ptr<TitlePlay> link_village_scene(engine::Node* game) {
  auto* scene = dynamic_cast<VillageScene*>(game);
  if (!scene) return nullptr;
  return std::make_unique<VillagePlay>(*scene);
}

}  // namespace vellmar
