// Shows the village scene's manor night and the guide's welcome in the real renderer, for
// screenshots: the dawn save under way, its failure dialog (the slot's file made to fail), the
// saved badge after a good night, and the welcome card with the keyboard's or the touch controls.
//
//   manor_gallery --offscreen --window 1280x720 --lang zh_CN|en
//                 --look=saving|failed|saved|welcome|welcome_touch --screenshot F.png
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/files.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "game/app/gallery_client.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::ui::vec2;

class Gallery final : public game::GalleryClient {
 public:
  Gallery(engine::Platform& platform, std::string look) : GalleryClient(platform), look_(look) {
    fit();
    slots_.attach(&store_);
    profile_.slot = "vellmar";
    if (look_ == "welcome_touch") game::Controls::state().mode = game::Controls::TOUCH;
    auto root = std::make_unique<engine::ui::Control>("Gallery");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root->set_theme(vellmar::HudArt::theme());
    root_ = tree_.root()->add_child(std::move(root));
    auto scene = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = scene->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "guided";
    v.player["welcome_hint_seen"] = look_.rfind("welcome", 0) != 0;
    v.day = 6;
    v.clock = 0.9;
    scene_ = root_->add_child(std::move(scene));
  }
  ~Gallery() override { engine::set_file_fault(nullptr); }

  void frame(double dt) override {
    fit();
    tree_.process_frame(dt);
    if (++frames_ != 3 || look_.rfind("welcome", 0) == 0) return;
    // The stage stands from the second frame on: into the room, and to bed.
    profile_.save(*scene_);
    scene_->opening_profile = &profile_;
    scene_->enter_manor(true);
    if (look_ == "saving") {
      scene_->manor_stage->waiting_for_checkpoint = true;
      scene_->_show_dawn_saving(true);
      return;
    }
    if (look_ == "failed")
      engine::set_file_fault([](std::string_view step, const std::string& path) {
        return step == "rename" && path.find("slot_vellmar.json") != std::string::npos
                   ? engine::Error::ERR_FILE_NO_PERMISSION
                   : engine::Error::OK;
      });
    scene_->manor_stage->begin_bed_rest();
  }


 private:

  std::string look_;
  framework::DocumentStore store_;
  framework::SaveSlots slots_;
  vellmar::VillageProfile profile_{slots_};
  engine::ui::Control* root_ = nullptr;
  vellmar::VillageScene* scene_ = nullptr;
  int frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("manor_gallery", argc, argv, start); code >= 0) return code;
  std::string look = "saved";
  for (const std::string& a : start.options.start_arguments) {
    if (a.rfind("--look=", 0) == 0) {
      look = a.substr(7);
    } else {
      std::fprintf(stderr, "manor_gallery: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (look != "saving" && look != "failed" && look != "saved" && look != "welcome" &&
      look != "welcome_touch") {
    std::fprintf(stderr, "manor_gallery: unknown look %s\n", look.c_str());
    return 2;
  }
  // The night's save is asked for 2.66 s after lying down and the badge is fully in 0.28 s
  // later; the status line and the welcome card stand within a few frames.
  const int frames = look == "saved" || look == "failed" ? 200 : 40;
  return game::run_gallery(start, frames, [&](engine::Platform& platform) {
    return std::make_unique<Gallery>(platform, look);
  });
}
